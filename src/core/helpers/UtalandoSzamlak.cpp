/*
 * Holds the fixed table of accounts to be paid and derives from it the set of pay-item codes that
 * count for employees other than the sole trader. UtalandoSzamlak builds its vector once, on its
 * first call, as a function-local static. UtalandoJogcimek walks that vector once, also on its
 * first call. It splits each part's blank-separated codes and keeps only those of parts for
 * others, adding "328" wherever a part follows the allowance rule. Both return references to data
 * that lives until the program ends.
 */
#include "core/helpers/UtalandoSzamlak.h"

#include <sstream>

namespace {

// Short local names keep each table row readable; kSzja lets the two personal income tax rows
// share one code list.
const char* const kSzja = kSzjaJogcimek;
constexpr UtalasKinek Masok = UtalasKinek::Masok, Egyeni = UtalasKinek::Egyeni,
                      SzhaKedv = UtalasKinek::SzhaKedv;

}  // namespace

// The rows keep the list's printing order. The same code may stand in several parts, for example
// "342" under both Masok and Egyeni of IR_003.
const std::vector<UtalasSor>& UtalandoSzamlak() {
    // clang-format off
    static const std::vector<UtalasSor> kSzamlak = {
        {"IR_001", "SZJA",       "103", "10032000-06056353", "NAV Személyi jövedelemadó",
         {{Egyeni, kSzja}, {Masok, "334A 334B"}}},
        {"IR_002", "EVA",        "115", "10032000-01076033", "NAV Egyszerűsített vállalkozói adó bevételi számla",
         {{Masok, "360"}}},
        {"IR_003", "EÜ szolg",   "124", "10032000-06056229", "NAV Egészségbiztosítási Alapot megillető bevételek",
         {{Masok, "342"}, {Egyeni, "342"}}},
        {"IR_004", "NYJ EV",     "125", "10032000-06056236", "NAV Nyugdíjbiztosítási Alapot megillető bevételek",
         {{Egyeni, "300 301"}, {Masok, "300A"}}},
        {"IR_006", "Szakkép",    "182", "10032000-06056061", "NAV Szakképzési hozzájárulás",
         {{Masok, "351"}}},
        {"IR_008", "EB MPJ EV",  "188", "10032000-06057749", "NAV Egészségbiztosítási és munkaerő-piaci járulék",
         {{Egyeni, "306 307 304"}}},
        {"IR_009", "E. fog.",    "239", "10032000-06057763",
         "NAV Egyszerűsített foglalkoztatásból eredő közteher befizetések beszedési számla",
         {{Masok, "281B"}}},
        {"IR_010", "SZHA",       "258", "10032000-06055912", "NAV Szociális hozzájárulási adó beszedési számla",
         {{Masok, "330"}, {SzhaKedv, ""}, {Egyeni, "330"}, {Masok, "341A 341B 326"}}},
        {"IR_011", "SZJA",       "290", "10032000-06055950", "NAV Személyi jövedelemadó beszedési számla",
         {{Masok, kSzja}}},
        {"IR_012", "NYJ",        "291", "10032000-06055974",
         "NAV Nyugdíjbiztosítási alapot megillető bevételek beszedési számla",
         {{Masok, "300 301"}}},
        {"IR_013", "EB MPJ",     "293", "10032000-06055981",
         "NAV Egészségbiztosítási és munkaerő-piaci járulék beszedési számla",
         {{Masok, "306 307 304"}}},
        {"IR_015", "Különadó",   "305", "10032000-01076222", "NAV Magánszemélyek különadója bevételi számla",
         {{Masok, "416"}}},
        {"IR_016", "EKHO",       "190", "10032000-06056360", "NAV Kifizetőt terhelő ekho beszedési számla",
         {{Masok, "340B"}}},
        {"IR_017", "EKHO 11,1%", "193", "10032000-06056391", "NAV Nyugdíjas esetén fizetendő ekho beszedési számla",
         {{Masok, "340C"}}},
        {"IR_018", "EKHO 15%",   "191", "10032000-06056377", "NAV Magánszemélyt terhelő ekho beszedési számla",
         {{Masok, "320A 320B 320C"}}},
    };
    // clang-format on
    return kSzamlak;
}

const std::set<std::string>& UtalandoJogcimek() {
    // An immediately invoked lambda fills the set exactly once, after the table exists, and leaves
    // it const.
    static const std::set<std::string> kodok = [] {
        std::set<std::string> k;
        for (const UtalasSor& s : UtalandoSzamlak())
            for (const UtalasResz& r : s.reszek) {
                // The allowance-rule part has an empty code list, so it adds only "328" and
                // nothing from its text.
                if (r.kinek == UtalasKinek::SzhaKedv) k.insert("328");
                // A code enters only through a Masok part. "300 301" of IR_004 is for the sole
                // trader alone, and it gets in only because IR_012 lists it for Masok.
                if (r.kinek != UtalasKinek::Masok) continue;
                std::istringstream kodok(r.jogcimek);
                // `>>` splits on any whitespace and skips runs of blanks. The set drops duplicates
                // such as "330", which IR_010 lists twice.
                for (std::string kod; kodok >> kod;) k.insert(kod);
            }
        return k;
    }();
    return kodok;
}

/*
 * Holds the table of yearly numeric parameters, each with its value-set code, its display name,
 * and either the value shipped for the year or nullptr where the company must set it. Parameters()
 * exposes the table read-only. MissingMessage looks a code up in the table to name the parameter
 * in the error shown when the value set lacks it.
 */
#include "core/helpers/ParameterCodes.h"

namespace param {
namespace {

// In the units the calculation reads them: percent, forints a month, or a
// plain factor. The payday, the union fee rate and the rate of formula kind
// 9 are each company's own and are not shipped.
// clang-format off
const Parameter kParameters[] = {
    {"17",            "Nyugdíjjárulék %",                         "10"},
    {"18",            "Nyugdíjjárulék kiegészítő része %",        "0"},
    {"19",            "Természetbeni egészségbizt. járulék %",    "4"},
    {"19p",           "Pénzbeli egészségbizt. járulék %",         "3"},
    {"20",            "Munkaerő-piaci járulék %",                 "1.5"},
    {kUnionFeeRate,   "Érdekképviseleti tagdíj %",                nullptr},
    {"23a",           "SZHA kedvezmény \"a\" mértéke %",          "50"},
    {"23b",           "SZHA kedvezmény \"b\" mértéke %",          "100"},
    {"23s",           "Természetbeni juttatás alapszorzója",      "1.18"},
    {"28",            "Egészségügyi szolgáltatási járulék (Ft)",  "7500"},
    {kPayday,         "Fizetésnap (a hónap napja)",               nullptr},
    {"31",            "Súlyosan fogyatékos kedvezménye (Ft)",     "7450"},
    {"32",            "Minimálbér (Ft)",                          "149000"},
    {"32a",           "Garantált bérminimum (Ft)",                "195000"},
    {"33",            "Családi kedvezmény, 1 eltartott (Ft)",     "66670"},
    {"34",            "Családi kedvezmény, 2 eltartott (Ft)",     "133330"},
    {"35",            "Családi kedvezmény, 3+ eltartott (Ft)",    "220000"},
    {"43",            "Januári minimálbér (Ft)",                  "149000"},
    {"44",            "Szakképzési hozzájárulás %",               "1.5"},
    {"45",            "Egyszerűsített vállalkozói adó %",         "37"},
    {kFormula9Rate,   "9-es számítási képlet mértéke %",          nullptr},
    {"58",            "Természetbeni juttatás szja %",            "15"},
};
// clang-format on

}  // namespace

// The array converts to a span over all its entries, and since the table has static storage
// duration the span stays valid.
std::span<const Parameter> Parameters() { return kParameters; }

std::string MissingMessage(const std::string& code) {
    std::string name;
    // A code not in the table, such as kUserName, leaves name empty, so the message names only the
    // code; "32" adds " (Minimálbér (Ft))".
    for (const Parameter& p : kParameters)
        if (code == p.code) name = std::string(" (") + p.name + ")";
    // The message points the user to the menu where a type-0 row with this code is added.
    return "Hiányzik az értékkészlet \"" + code + "\" kódú évi paramétere" + name +
           "! Adja meg a „Szerviz/Értékkészlet karbantartás” menüpontban (0 típusú, \"" + code +
           "\" értékű sor).";
}

}  // namespace param

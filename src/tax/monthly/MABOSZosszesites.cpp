/*
 * Builds the monthly summary of the 1908M returns and checks a stored summary against a fresh one.
 * MABOSZTablakNyitasa borrows every table the work needs, and MABOSZTablakZarasa gives them back;
 * the form holds them open for its lifetime. Inside one transaction, MABOSZOsszesit deletes the
 * month's old summary and writes a header row plus one empty row per summary sheet.
 * FejekHozzaadasa then adds the pages of every matching header into those rows through the
 * Hozzaadasok term table, and Befejezes rounds the cells to thousands and forms the totals.
 * MABOSZElteresek runs the same two steps on in-memory copies and lists every cell whose stored
 * value differs.
 */
#include "tax/monthly/MABOSZosszesites.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

#include "controls/MemDataSet.h"
#include "core/DataModule1.h"
#include "core/LatePayments.h"
#include "core/ListaKeret.h"
#include "core/TableLoan.h"
#include "core/helpers/Azonositok.h"
#include "core/helpers/ParameterCodes.h"
#include "core/helpers/SegedUnit.h"
#include "platform/db/Locks.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/os/ScopeGuard.h"
#include "platform/os/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtString.h"
#include "tax/monthly/MABEVNev.h"
#include "tax/monthly/MABLapok.h"
#include "tax/monthly/MABLapszamitas.h"
#include "tax/monthly/MABOsszesit.h"
#include "tax/monthly/MABTablak.h"

namespace {

// Collects the summary sheet tables in MABOSZLapok order, so a Lap value used as an index picks
// its sheet from the result.
std::vector<db::Table*> OszTablak() {
    std::vector<db::Table*> t;
    for (const MABOSZLap& l : MABOSZLapok()) t.push_back(l.tabla);
    return t;
}
// The sheets in the order of MABOSZLapok.
enum Lap { L01, L01b, L01c, L02, L02b, L02c };

// Tables the summary only reads; MABOSZTablakNyitasa borrows them read-only.
std::vector<db::Table*> OlvasottTablak() { return {DM1->TableDolgozo, DM1->TableCegek, DM1->TableMAB00}; }

// How a term of an addition picks its pages.
enum class Feltetel { Nincs, DolgozoEgyenlo, DolgozoKulonbozo, Adokedv };

// One term of an addition: the sheet cell `cella` whose page values are added, and the condition a
// page must meet. For DolgozoEgyenlo and DolgozoKulonbozo, `kodok` is matched against the
// employee's DG_ALKMINADATSZ field. For Adokedv, it is matched against the page's own ADOKEDVJOGC
// field. Nincs counts every page.
struct Tag {
    const char* cella;
    Feltetel feltetel = Feltetel::Nincs;
    std::vector<std::string> kodok = {};
};

// The summary sheet `lap` and its cell `cel`, which receives the sum of all `tagok` over every
// header of the month.
struct Hozzaadas {
    Lap lap;
    const char* cel;
    std::vector<Tag> tagok;
};

// S120C takes the pages whose employee has none of these codes, while S121C and S122C each take
// three of them, so together the three cells cover every page with a found employee.
const std::vector<std::string> kKozfoglalkoztatas = {"25", "42", "81", "83", "92", "93"};
const std::vector<std::string> kKod46 = {"46"};

// A term counted only for pages whose employee is found and whose field equals one of `kodok`.
Tag Dg(const char* cella, const std::vector<std::string>& kodok) {
    return {cella, Feltetel::DolgozoEgyenlo, kodok};
}
// A term counted only for pages whose employee is found and whose field matches none of `kodok`. A
// page whose employee is missing counts for neither Dg nor DgNem.
Tag DgNem(const char* cella, const std::vector<std::string>& kodok) {
    return {cella, Feltetel::DolgozoKulonbozo, kodok};
}
// A term counted only for pages whose ADOKEDVJOGC field is `kod`. For example, S95C takes S678C
// from pages marked "02", and S96C takes it from pages marked "05".
Tag Jogc(const char* cella, const char* kod) { return {cella, Feltetel::Adokedv, {kod}}; }

// What each 1908M header adds to the summary cells.
const std::vector<Hozzaadas>& Hozzaadasok() {
    // clang-format off
    static const std::vector<Hozzaadas> t = {
        {L01,  "S2C",   {{"L09_TERMJUTADONKEDV"}}},
        {L01,  "S3C",   {{"L09_TERMJUTADOKEDV"}}},
        {L01,  "S14C",  {{"L09_SZHATERMKEDV"}, {"L09_SZHATERMNKEDV"}}},
        {L01b, "S30C",  {{"L09_SZAKKEPZESIALAP"}, {"L04_SZAKKEPZESIALAP"}, {"S674A"}}},
        {L01b, "S31C",  {{"S674A"}}},
        {L01b, "S33C",  {{"L09_SZAKKEPZESI"}, {"L04_SZAKKEPZESI"}}},
        {L02,  "S70C",  {{"S331B"}}},
        {L02,  "S71C",  {{"S369E"}}},
        {L02,  "S72C",  {{"S398A"}}},
        {L02,  "S73C",  {{"S406A"}}},
        {L02,  "S86C",  {{"S386C"}, {"S645C"}, {"S680C"}, {"S696C"}}},
        {L02,  "S92C",  {{"S665C"}}},
        {L02,  "S93C",  {{"S668C"}}},
        {L02,  "S94C",  {{"S679C"}}},
        {L02,  "S95C",  {Jogc("S678C", "02")}},
        {L02,  "S96C",  {Jogc("S678C", "05")}},
        {L02b, "S97C",  {Jogc("S678C", "07")}},
        {L02b, "S98C",  {Jogc("S678C", "08")}},
        {L02b, "S99C",  {Jogc("S678C", "09"), Jogc("S695C", "09")}},
        {L02b, "S100C", {Jogc("S678C", "10"), Jogc("S695C", "10")}},
        {L02b, "S101C", {Jogc("S678C", "11"), Jogc("S695C", "11")}},
        {L02b, "S102C", {Jogc("S678C", "13")}},
        {L02b, "S103C", {Jogc("S678C", "15")}},
        {L02b, "S104C", {Jogc("S678C", "16")}},
        {L02b, "S105C", {Jogc("S678C", "18")}},
        {L02b, "S106C", {Jogc("S678C", "19")}},
        {L02b, "S107C", {Jogc("S678C", "23")}},
        {L02b, "S108C", {Jogc("S678C", "25")}},
        {L02b, "S120C", {DgNem("S579C", kKozfoglalkoztatas), DgNem("S605C", kKozfoglalkoztatas)}},
        {L02b, "S121C", {Dg("S605C", {"25", "42", "81"})}},
        {L02b, "S122C", {Dg("S605C", {"83", "92", "93"})}},
        {L02b, "S124C", {{"S557C"}}},
        {L02b, "S125C", {{"S559C"}}},
        {L02b, "S135C", {{"S555C"}}},
        {L02b, "S136C", {{"S416C"}, {"S418C"}}},
        {L02b, "S137C", {{"S585C"}}},
        {L02b, "S138C", {{"S586C"}}},
        {L02c, "S150C", {{"S567C"}}},
        {L02c, "S151C", {{"S571C"}}},
        {L02c, "S152C", {{"S573C"}}},
        {L02c, "S154C", {{"S620C"}}},
        {L02c, "S155C", {{"S621C"}}},
        {L02c, "S156C", {{"S622C"}}},
        {L02c, "S157C", {{"S623C"}}},
        {L02c, "S158C", {{"S625C"}}},
        {L02c, "S159C", {{"S626C"}}},
        {L02c, "S160C", {{"S716F"}}},
        {L02c, "S170B", {{"S566C"}}},
        {L02c, "S171B", {{"S570C"}}},
        {L02c, "S172B", {{"S578C"}, {"S604C"}}},
        {L02c, "S176B", {{"S386A"}}},
        {L02c, "S177B", {Dg("S579C", kKod46), Dg("S605C", kKod46)}},
        {L02c, "S178B", {Dg("S567C", kKod46)}},
        {L02c, "S179B", {Dg("S571C", kKod46)}},
    };
    // clang-format on
    return t;
}

// The totals the finishing makes of those sums alone. The other totals
// (S1C, S7C, S25C, S43C, S109C) also add cells the user fills in the summary
// editor, which no 1908M sheet holds.
const std::vector<std::pair<Lap, const char*>>& LapokbolSzamoltak() {
    // clang-format off
    static const std::vector<std::pair<Lap, const char*>> t = {
        {L01b, "S32C"},
        {L02,  "S74C"},  {L02,  "S74D"},
        {L02b, "S123C"}, {L02b, "S123D"}, {L02b, "S124D"}, {L02b, "S125D"}, {L02b, "S135D"},
        {L02b, "S139C"}, {L02b, "S139D"},
        {L02c, "S153C"}, {L02c, "S153D"}, {L02c, "S154D"}, {L02c, "S155D"}, {L02c, "S156D"},
        {L02c, "S157D"}, {L02c, "S173B"}, {L02c, "S173C"}, {L02c, "S175A"},
    };
    // clang-format on
    return t;
}

// Both the value and each code pass through os::TrimUpToBlank before they are compared, so a
// stored value and a listed code of the same form compare equal. An empty code list gives false.
bool Egyik(const std::string& ertek, const std::vector<std::string>& kodok) {
    const std::string e = os::TrimUpToBlank(ertek);
    for (const std::string& k : kodok)
        if (e == os::TrimUpToBlank(k)) return true;
    return false;
}

// Walks the header's pages of every sheet with the cell; `szamit` decides
// for a page whether it counts.
long long LapokOsszege(const MABKulcs& fej, const std::string& cella,
                       const std::function<bool(db::Table&)>& szamit) {
    // Sheets without the cell are skipped, so a cell that no sheet has sums to 0. A cell found on
    // several sheets adds up the pages of each.
    long long osszeg = 0;
    for (db::Table* lap : MABLapTablak()) {
        if (!lap->FindField(cella)) continue;
        for (bool ok = ElsoLap(*lap, fej); ok; ok = KovetkezoLap(*lap, fej))
            if (szamit(*lap)) osszeg += Osszeg(*lap, cella);
    }
    return osszeg;
}

// Every query here reuses the one DM1->Query1 object. Whatever it held is closed, and it is
// pointed at the database of MAB00. The caller opens and closes the returned reference and must be
// done with it before the next Lekerdezes call.
db::Query& Lekerdezes(const std::string& sql) {
    db::Query& q = *DM1->Query1;
    q.Close();
    q.DatabaseName = DM1->TableMAB00->DatabaseName;
    q.SetSQL(sql);
    return q;
}

// Runs a counting query; a failure is shown with `uzenet` and raised again.
template <class Fn>
auto Szamlalas(const QString& uzenet, Fn&& fn) {
    TableLoan lekerdezes;  // Query1, given back however the count ends
    lekerdezes.Borrow(*DM1->Query1);
    try {
        // The result type is whatever `fn` returns, so the same wrapper serves both int counts and
        // long long sums.
        return fn();
    } catch (const std::exception& e) {
        lekerdezes.GiveBack();
        // Shown once the summary's transaction is rolled back.
        db::WhenUnlocked([text = uzenet + "\r" + QString::fromUtf8(e.what())] {
            ui::MessageBox(QStringLiteral("Üzenet"), text, ui::Icon::Error, ui::Ok);
        });
        // Rethrown, so MABOSZOsszesit leaves before its Commit; Inditas then reports the failure
        // as well.
        throw;
    }
}

// The table's name in SQL form, spliced directly into the query strings built below.
std::string Nev(const db::Table* t) { return db::SqlName(t->TableName); }

// Appends the summary's header row. Month and nature are always written, and so are the two
// counts. Company data is written only when LocateCompany finds the company. A company with
// CG_EVADOAZ set is treated as an individual, whose owner's name goes into the three MAG fields
// instead of CEGNEV.
void Fejlec(db::Table& osz, const MABOSZKellekek& k, int bevszam, int nyugbevszam) {
    osz.Append();
    osz.FieldByName("HONAP").SetAsInteger(k.honap);
    osz.FieldByName("JELLEG").SetAsString(k.jelleg);
    db::Table& cegek = *DM1->TableCegek;
    if (LocateCompany()) {
        const auto ceg = [&cegek](const char* f) { return cegek.FieldByName(f).AsString(); };
        const bool egyeni = !cegek.FieldByName("CG_EVADOAZ").IsNull();
        if (egyeni) {
            const EVNev nev = EVTulajdonosNeve();
            // A name warning reaches the caller only when it supplied `k.uzenet`; otherwise it is
            // dropped.
            if (const std::string uzenet = EVNevUzenet(nev); !uzenet.empty() && k.uzenet) k.uzenet(uzenet);
            osz.FieldByName("MAGTITULUS").SetAsString(nev.titulus);
            osz.FieldByName("MAGNEV").SetAsString(nev.family);
            osz.FieldByName("MAGUTONEV").SetAsString(nev.given);
        } else {
            osz.FieldByName("CEGNEV").SetAsString(ceg("CG_NEV"));
        }
        // clang-format off
        const char* const kMezok[][2] = {
            {"CEGADOSZAM", "CG_ADOSZAM"}, {"CEGADOAZ", "CG_EVADOAZ"}, {"CEGJOGELADOSZ", "CG_JOGELADOSZ"},
            {"CEGCSALGAZDNYILVSZAM", "CG_CSALGAZDNYILVSZAM"},
            {"CEGIRSZ", "CG_IRSZ"}, {"CEGVAROS", "CG_VAROS"}, {"CEGKOZTER", "CG_KOZTER"},
            {"CEGKOZTERJEL", "CG_KOZTERJEL"}, {"CEGHAZSZ", "CG_HAZSZ"}, {"CEGEPULET", "CG_EPULET"},
            {"CEGLEPCSOHAZ", "CG_LEPCSOHAZ"}, {"CEGEMELET", "CG_EMELET"}, {"CEGAJTO", "CG_AJTO"},
            {"CEGLEVIRSZ", "CG_LEVIRSZ"}, {"CEGLEVVAROS", "CG_LEVVAROS"}, {"CEGLEVKOZTER", "CG_LEVKOZTER"},
            {"CEGLEVKOZTERJEL", "CG_LEVKOZTERJEL"}, {"CEGLEVHAZSZ", "CG_LEVHAZSZ"},
            {"CEGLEVEPULET", "CG_LEVEPULET"}, {"CEGLEVLEPCSOHAZ", "CG_LEVLEPCSOHAZ"},
            {"CEGLEVEMELET", "CG_LEVEMELET"}, {"CEGLEVAJTO", "CG_LEVAJTO"},
            {"CEGUGYINTTEL", "CG_TEL"}, {"CEGUGYINT", "CG_UGYINT"},
        };
        // clang-format on
        for (const auto& [cel, forras] : kMezok) osz.FieldByName(cel).SetAsString(ceg(forras));
        // KIVA gets "X" only when CG_KIVA is exactly "I"; any other value leaves it empty.
        osz.FieldByName("KIVA").SetAsString(ceg("CG_KIVA") == "I" ? "X" : "");
    }
    osz.FieldByName("BEVSZAM").SetAsInteger(bevszam);
    osz.FieldByName("NYUGBEVSZAM").SetAsInteger(nyugbevszam);
    osz.Post();
}

// Deletes the month's summary of the nature; true when there was one.
bool RegiTorlese(const MABOSZKellekek& k) {
    // Loops on Locate so that duplicate rows of the same month and nature are all removed, from
    // the header table and from every sheet table. The result is true if any of them lost a row.
    db::Table& osz = *DM1->TableMABOSZ;
    const std::vector<db::Variant> kulcs = {db::Variant(k.honap), db::Variant(k.jelleg)};
    bool volt = false;
    while (osz.Locate("HONAP;JELLEG", kulcs)) {
        osz.Delete();
        volt = true;
    }
    for (db::Table* t : OszTablak())
        while (t->Locate("HONAP;JELLEG", kulcs)) {
            t->Delete();
            volt = true;
        }
    return volt;
}

// The finishing conversions of the sheets, each row edited and posted once.
void Befejezes(const std::vector<db::Dataset*>& lapok, int honap, const std::string& jelleg) {
    // K(x): a cell's forints in thousands, half away from zero, when not 0.
    const auto K = [](db::Dataset& l, const char* c) {
        // For example, 12 499 forints become 12 and 12 500 become 13; a zero cell is left as it
        // is.
        if (Osszeg(l, c) != 0) EzerBeir(l, c, Osszeg(l, c));
    };
    // The D cell of a row (or `cel`) in thousands when the C cell is not 0.
    const auto KD = [](db::Dataset& l, const std::string& c, const std::string& cel) {
        // The C cell stays in forints while the thousands go to `cel`. For example, S74C 12 500
        // writes S74D 13. When C is 0, the target cell is not touched.
        if (Osszeg(l, c) != 0) EzerBeir(l, cel, Osszeg(l, c));
    };
    // Adds in __int128, so a sum of large cells cannot overflow before OsszegBeir stores it.
    const auto Sum = [](db::Dataset& l, std::initializer_list<const char*> cellak) {
        __int128 s = 0;
        for (const char* c : cellak) s += Osszeg(l, c);
        return s;
    };
    // Each sheet's current row, its row of the month, is edited and posted exactly once, with
    // every change made inside `fn`.
    const auto szerkeszt = [](db::Dataset& t, const std::function<void(db::Dataset&)>& fn) {
        t.Edit();
        fn(t);
        t.Post();
    };
    db::Dataset& l02 = *lapok[L02];
    // L02 must be finished first: the L02b block reads its S86C–S96C, which are still in forints
    // because this block only writes S74C and S74D.
    szerkeszt(l02, [&](db::Dataset& l) {
        OsszegBeir(l, "S74C", Sum(l, {"S70C", "S71C", "S72C", "S73C"}));
        KD(l, "S74C", "S74D");
    });
    szerkeszt(*lapok[L02b], [&](db::Dataset& l) {
        __int128 s = 0;
        // Rows 86–96 lie on L02 and rows 97–108 on L02b, hence the two loops over two datasets to
        // form S109C.
        for (int sor = 86; sor <= 96; ++sor) s += Osszeg(l02, "S" + std::to_string(sor) + "C");
        for (int sor = 97; sor <= 108; ++sor) s += Osszeg(l, "S" + std::to_string(sor) + "C");
        OsszegBeir(l, "S109C", s);
        KD(l, "S109C", "S109D");
        OsszegBeir(l, "S123C", Sum(l, {"S120C", "S121C", "S122C"}));
        KD(l, "S123C", "S123D");
        for (const char* sor : {"S124", "S125", "S135"})
            KD(l, std::string(sor) + "C", std::string(sor) + "D");
        OsszegBeir(l, "S139C", Sum(l, {"S136C", "S137C", "S138C"}));
        KD(l, "S139C", "S139D");
    });
    szerkeszt(*lapok[L02c], [&](db::Dataset& l) {
        OsszegBeir(l, "S153C", Sum(l, {"S150C", "S151C", "S152C"}));
        KD(l, "S153C", "S153D");
        for (const char* sor : {"S154", "S155", "S156", "S157"})
            KD(l, std::string(sor) + "C", std::string(sor) + "D");
        OsszegBeir(l, "S173B", Sum(l, {"S170B", "S171B", "S172B"}));
        KD(l, "S173B", "S173C");
    });
    szerkeszt(*lapok[L01b], [&](db::Dataset& l) {
        // The month's sums in forints; in December the year's of the nature.
        __int128 s30 = Osszeg(l, "S30C"), s31 = Osszeg(l, "S31C"), s33 = Osszeg(l, "S33C");
        // In December, the three sums come from EvesOsszeg, whose query has no month filter, so
        // they cover every row of the nature. S30C includes S31C, just as the monthly S30C term
        // list includes S674A.
        if (honap == 12) {
            const std::string t04 = Nev(DM1->TableMAB04), t09 = Nev(DM1->TableMAB09),
                              t12 = Nev(DM1->TableMAB12);
            s31 = EvesOsszeg(t12, "S674A", jelleg);
            s30 = __int128(EvesOsszeg(t09, "L09_SZAKKEPZESIALAP", jelleg)) +
                  EvesOsszeg(t04, "L04_SZAKKEPZESIALAP", jelleg) + s31;
            s33 = __int128(EvesOsszeg(t09, "L09_SZAKKEPZESI", jelleg)) +
                  EvesOsszeg(t04, "L04_SZAKKEPZESI", jelleg);
        }
        // Written once, in thousands: the forints of a year need not fit the cell.
        const auto ezerben = [&l](const char* c, __int128 forint) {
            if (forint != 0)
                EzerBeir(l, c, forint);
            else
                OsszegBeir(l, c, 0);
        };
        // S32C is taken from the already rounded cells. For example, S30C 2 600 becomes 3 and S31C
        // 1 400 becomes 1, giving S32C = 2.
        ezerben("S30C", s30);
        ezerben("S31C", s31);
        OsszegBeir(l, "S32C", __int128(Osszeg(l, "S30C")) - Osszeg(l, "S31C"));
        ezerben("S33C", s33);
        // S34C has no term in Hozzaadasok; whatever value the row holds is converted to thousands.
        K(l, "S34C");
        OsszegBeir(l, "S43C", __int128(Osszeg(l, "S33C")) - Osszeg(l, "S34C"));
        // Reads the vocational rate parameter of type "0" from TableErtekkeszlet.
        const db::Variant p44 = DM1->TableErtekkeszlet->Lookup(
            "EK_TIPUS;EK_ERTEK", {db::Variant("0"), db::Variant(param::kVocationalRate)}, "EK_ERTEKNUM");
        // A missing or non-zero rate sets the return's reason ("2" in December, "1" otherwise) and
        // KISVALLALKOZAS. Only a rate of exactly 0 empties the zero cells of this block instead.
        if (p44.IsNull() || p44.ToDouble() != 0) {
            l.FieldByName("BEVALLASOKA").SetAsString(honap == 12 ? "2" : "1");
            l.FieldByName("KISVALLALKOZAS").SetAsString("I");
        } else {
            for (const char* c : {"S30C", "S31C", "S32C", "S33C", "S34C", "S43C"})
                if (Osszeg(l, c) == 0) Urit(l, c);
        }
    });
    szerkeszt(*lapok[L01], [&](db::Dataset& l) {
        // Like K, but a zero cell is emptied rather than left at 0.
        const auto KU = [&l](const char* c) {
            if (Osszeg(l, c) != 0)
                EzerBeir(l, c, Osszeg(l, c));
            else
                Urit(l, c);
        };
        const auto SumU = [&](const char* cel, std::initializer_list<const char*> cellak) {
            const __int128 s = Sum(l, cellak);
            if (s != 0)
                OsszegBeir(l, cel, s);
            else
                Urit(l, cel);
        };
        // Converted before S1C and S7C are summed, so those totals add thousands. For example, S2C
        // 1 400 and S3C 1 400 become 1 and 1, so S1C = 2, where the forints alone (2 800) would
        // round to 3.
        for (const char* c : {"S2C", "S3C", "S4C", "S5C", "S6C", "S8C", "S9C", "S10C", "S11C", "S12C", "S13C",
                              "S13A", "S14C"})
            KU(c);
        SumU("S1C", {"S2C", "S3C", "S4C", "S5C", "S6C"});
        SumU("S7C", {"S8C", "S9C", "S10C", "S11C", "S12C", "S13C"});
        KU("S21B");
        // Tested after rounding, so S21B of 400 forints becomes 0, is emptied, and leaves S20A
        // unmarked.
        if (Osszeg(l, "S21B") > 0) l.FieldByName("S20A").SetAsString("X");
        KU("S22B");
        // S26C–S28C are not converted in this block, so S25C is their sum as stored, which KU then
        // rounds or empties.
        OsszegBeir(l, "S25C", Sum(l, {"S26C", "S27C", "S28C"}));
        KU("S25C");
    });
}

// Whether MAB00's current row is a header of the month and nature.
bool HonapFeje(db::Dataset& mab00, int honap, const std::string& jelleg) {
    return mab00.FieldByName("HONAP").AsInteger() == honap &&
           mab00.FieldByName("JELLEG").AsString() == jelleg;
}

// The number of rows a query of the month and nature (:Phonap, :Pjelleg) gives.
int HonapSorai(const std::string& sql, int honap, const std::string& jelleg) {
    // The caller must already hold Query1: BevallasokSzama borrows it itself, and the others get
    // it through Szamlalas.
    db::Query& q = Lekerdezes(sql);
    q.ParamByName("Phonap").SetAsInteger(honap);
    q.ParamByName("Pjelleg").SetAsString(jelleg);
    q.Open();
    const int n = q.RecordCount();
    q.Close();
    return n;
}

// The number of distinct employee tax ids among the month's 1908M headers.
int BevallasokSzama(int honap, const std::string& jelleg) {
    TableLoan lekerdezes;
    lekerdezes.Borrow(*DM1->Query1);
    // DISTINCT counts each tax id once, so three headers of two ids give 2.
    return HonapSorai("SELECT DISTINCT ADOSZAM FROM " + Nev(DM1->TableMAB00) +
                          " WHERE HONAP = :Phonap AND JELLEG = :Pjelleg",
                      honap, jelleg);
}

// The field of the page's employee; none when the employee is not found.
std::optional<std::string> DolgozoMezo(db::Table& lap, const std::string& mezo) {
    // Moves TableDolgozo's current row to the page's employee, matching the page's TORZSSZAM
    // against DG_TORZSSZAM. An employee who is found but has an empty field gives an empty string,
    // not nullopt.
    db::Table& dg = *DM1->TableDolgozo;
    if (!dg.Locate("DG_TORZSSZAM", db::Variant(lap.FieldByName("TORZSSZAM").AsString()))) return std::nullopt;
    return dg.FieldByName(mezo).AsString();
}

// Whether the employee's field is one of the codes ("=") or none of them ("#").
bool DolgozoFeltetel(const std::string& ertek, const std::vector<std::string>& kodok,
                     const std::string& muvelet) {
    const bool egyik = Egyik(ertek, kodok);
    // Only "=" means a match; any other `muvelet`, not just "#", means no match.
    return muvelet == "=" ? egyik : !egyik;
}

bool AdokedvFeltetel(db::Table& lap, const std::vector<std::string>& kodok, const std::string& lapMezo) {
    const db::Field* f = lap.FindField(lapMezo);
    // False when the page's table has no such field, so those pages never count.
    return f && Egyik(f->AsString(), kodok);
}

// A sheet table and the terms whose cell it has, each with the index of its
// addition in Hozzaadasok.
struct LapTetelei {
    // A sheet table of the 1908M return.
    db::Table* lap;
    // The terms this table can supply, each paired with the index of its addition in Hozzaadasok,
    // which is also its slot in `sums`.
    std::vector<std::pair<size_t, const Tag*>> tetelek;
};

// Found once per run. A table that supplies no term is dropped, so FejOsszegei never walks its
// pages.
std::vector<LapTetelei> LapokTetelei() {
    const std::vector<Hozzaadas>& hozzaadasok = Hozzaadasok();
    std::vector<LapTetelei> out;
    for (db::Table* lap : MABLapTablak()) {
        LapTetelei l{lap, {}};
        for (size_t h = 0; h < hozzaadasok.size(); ++h)
            for (const Tag& t : hozzaadasok[h].tagok)
                if (lap->FindField(t.cella)) l.tetelek.emplace_back(h, &t);
        if (!l.tetelek.empty()) out.push_back(std::move(l));
    }
    return out;
}

// Adds what the header's pages give to each summary cell (`sums`, by the
// index of Hozzaadasok), each sheet's pages walked once and each page's
// employee looked up once: cell by cell, a company's header of 5 000 pages
// was walked again for every term.
void FejOsszegei(const MABKulcs& fej, const std::vector<LapTetelei>& lapok, std::vector<__int128>& sums) {
    for (const LapTetelei& l : lapok) {
        db::Table& lap = *l.lap;
        for (bool ok = ElsoLap(lap, fej); ok; ok = KovetkezoLap(lap, fej)) {
            // The employee's field, looked up when a term first asks for it.
            std::optional<std::optional<std::string>> alkmin;
            for (const auto& [hozzaadas, tag] : l.tetelek) {
                bool szamit = true;
                if (tag->feltetel == Feltetel::Adokedv) {
                    szamit = AdokedvFeltetel(lap, tag->kodok, "ADOKEDVJOGC");
                } else if (tag->feltetel != Feltetel::Nincs) {
                    if (!alkmin) alkmin = DolgozoMezo(lap, "DG_ALKMINADATSZ");
                    // A page whose employee is missing never counts, whichever of the two employee
                    // conditions the term has.
                    szamit =
                        *alkmin && DolgozoFeltetel(**alkmin, tag->kodok,
                                                   tag->feltetel == Feltetel::DolgozoEgyenlo ? "=" : "#");
                }
                // `sums` keeps growing across calls, so after the header loop it holds the total
                // of every header.
                if (szamit) sums[hozzaadas] += Osszeg(lap, tag->cella);
            }
        }
    }
}

// Adds the 1908M headers of the month and nature into the summary sheets
// (`lapok`, in the order of Lap, each on its row of the month); `fejenkent`
// runs for each header. The sums of all the headers are written at the end,
// each sheet edited once: a sheet edited for each of 5 000 headers cost more
// than the sums.
void FejekHozzaadasa(const std::vector<db::Dataset*>& lapok, int honap, const std::string& jelleg,
                     const std::function<void(const MABKulcs&)>& fejenkent) {
    db::Table& mab00 = *DM1->TableMAB00;
    const std::vector<LapTetelei> tetelek = LapokTetelei();
    std::vector<__int128> sums(Hozzaadasok().size());
    bool volt = false;
    {
        // Its scope covers only the header walk and ends before the sheets are edited.
        const ElsoLapTar tar;
        // Walks every MAB00 row and keeps those that HonapFeje accepts.
        for (mab00.First(); !mab00.Eof(); mab00.Next()) {
            if (!HonapFeje(mab00, honap, jelleg)) continue;
            const MABKulcs fej = KulcsOlvas(mab00);
            if (fejenkent) fejenkent(fej);
            FejOsszegei(fej, tetelek, sums);
            volt = true;
        }
    }
    // With no header, the rows are left untouched and S175A is not written.
    if (!volt) return;
    // Relies on `lapok` being in Lap order, so `i` both indexes the sheet and matches
    // `Hozzaadas::lap`.
    for (int i = L01; i <= L02c; ++i) {
        db::Dataset& lap = *lapok[i];
        lap.Edit();
        for (size_t h = 0; h < sums.size(); ++h) {
            const Hozzaadas& ha = Hozzaadasok()[h];
            // Adds to what the row already holds. A fresh row of the month therefore ends up with
            // the sums alone.
            if (ha.lap == i) OsszegBeir(lap, ha.cel, Osszeg(lap, ha.cel) + sums[h]);
        }
        // Only L02c receives the count from DarabszamMegallapit.
        if (i == L02c) OsszegBeir(lap, "S175A", DarabszamMegallapit(honap, jelleg));
        lap.Post();
    }
}

// What MABOSZTablakNyitasa borrowed, until MABOSZTablakZarasa.
TableLoan& OszKolcson() {
    // A function-local static, so the borrow made by MABOSZTablakNyitasa lives until
    // MABOSZTablakZarasa gives it back.
    static TableLoan loan;
    return loan;
}

}  // namespace

// Borrows every table at once: the parameter table, the summary header and the summary sheets
// writable, and the read tables and the 1908M sheets read-only, the sheets in the kMABKulcs order.
void MABOSZTablakNyitasa() {
    MABKolcsonzes(OszKolcson(), [](TableLoan& loan) {
        loan.Borrow(*DM1->TableErtekkeszlet);
        for (db::Table* t : OlvasottTablak()) loan.Borrow(*t, {LoanAccess::ReadOnly});
        loan.Borrow(*DM1->TableMABOSZ);
        for (db::Table* t : OszTablak()) loan.Borrow(*t);
        for (db::Table* lap : MABLapTablak())
            loan.Borrow(*lap, {.access = LoanAccess::ReadOnly, .order = kMABKulcs});
    });
}

// Gives back every table borrowed by MABOSZTablakNyitasa in one step.
void MABOSZTablakZarasa() { OszKolcson().GiveBack(); }

long long SzurtCellaOsszeg(const MABKulcs& fej, const std::string& cella,
                           const std::vector<std::string>& kodok, const std::string& mezo,
                           const std::string& muvelet) {
    // With no field or no operator, every page of the header counts; otherwise only pages whose
    // employee is found and meets the condition.
    if (mezo.empty() || muvelet.empty()) return LapokOsszege(fej, cella, [](db::Table&) { return true; });
    return LapokOsszege(fej, cella, [&](db::Table& lap) {
        const std::optional<std::string> ertek = DolgozoMezo(lap, mezo);
        return ertek && DolgozoFeltetel(*ertek, kodok, muvelet);
    });
}

long long AdokedvCellaOsszeg(const MABKulcs& fej, const std::string& cella,
                             const std::vector<std::string>& kodok, const std::string& lapMezo) {
    // Counts the pages whose own field `lapMezo` holds one of `kodok`; a table lacking that field
    // contributes nothing.
    return LapokOsszege(fej, cella, [&](db::Table& lap) { return AdokedvFeltetel(lap, kodok, lapMezo); });
}

// SUM ignores NULLs, so an employee counts once when any of their MAB06 rows has an S386A. A zero
// counts too: rows of NULL and 0 sum to 0, which is not NULL.
int DarabszamMegallapit(int honap, const std::string& jelleg) {
    return Szamlalas(QStringLiteral("HIBA történt a darabszám megállapításakor!"), [&] {
        return HonapSorai("SELECT TORZSSZAM FROM " + Nev(DM1->TableMAB06) +
                              " WHERE HONAP = :Phonap AND JELLEG = :Pjelleg GROUP BY TORZSSZAM"
                              " HAVING SUM(S386A) IS NOT NULL",
                          honap, jelleg);
    });
}

int NyugdijMellettDarab(int honap, const std::string& jelleg) {
    return Szamlalas(
        QStringLiteral("HIBA történt a nyugdíj mellett foglalkoztatottak számának megállapításakor!"), [&] {
            // The tax ids of the month's pages that say pensioner, each sheet
            // read through its month once: joined to the headers, a sheet's
            // month would be read again for every header.
            std::string nyugdijasok;
            // Joins the seven sheets' tax ids with UNION ALL; duplicates are harmless because the
            // outer query counts distinct ids.
            for (db::Table* t : {DM1->TableMAB08, DM1->TableMAB09, DM1->TableMAB09a, DM1->TableMAB10,
                                 DM1->TableMAB11, DM1->TableMAB12, DM1->TableMAB13})
                nyugdijasok += std::string(nyugdijasok.empty() ? "" : " UNION ALL ") +
                               "SELECT ADOSZAM FROM " + Nev(t) +
                               " WHERE HONAP = :Phonap AND JELLEG = :Pjelleg AND ALKMIN1 IN ('7', '8')";
            // Counts the headers' distinct tax ids that appear on any of those sheets, so an id
            // found on two sheets counts once.
            const std::string sql =
                "SELECT COUNT(DISTINCT ADOSZAM) AS NYUGDARAB FROM " + Nev(DM1->TableMAB00) +
                " WHERE HONAP = :Phonap AND JELLEG = :Pjelleg AND ADOSZAM IN (" + nyugdijasok + ")";
            db::Query& q = Lekerdezes(sql);
            q.ParamByName("Phonap").SetAsInteger(honap);
            q.ParamByName("Pjelleg").SetAsString(jelleg);
            q.Open();
            const int n = int(q.FieldByName("NYUGDARAB").AsInteger());
            q.Close();
            return n;
        });
}

// Sums the field over every row of the nature in the table, with no month filter. An empty table
// gives a NULL SUM, which is returned as 0. The table and field names are spliced into the SQL as
// given.
long long EvesOsszeg(const std::string& tabla, const std::string& mezo, const std::string& jelleg) {
    return Szamlalas(QStringLiteral("HIBA történt az éves összesítéskor!\r") + Q(tabla) + "\r" + Q(mezo),
                     [&] {
                         db::Query& q = Lekerdezes("SELECT SUM(" + mezo + ") AS OSSZESEN FROM " + tabla +
                                                   " AS T09 WHERE T09.JELLEG = :Pjelleg");
                         q.ParamByName("Pjelleg").SetAsString(jelleg);
                         q.Open();
                         const long long s =
                             q.FieldByName("OSSZESEN").IsNull() ? 0 : q.FieldByName("OSSZESEN").AsInteger();
                         q.Close();
                         return s;
                     });
}

MABOSZEredmeny MABOSZOsszesit(const MABOSZKellekek& k) {
    // Does nothing when the caller passed no callback; a `max` of -1 leaves the bar's maximum
    // unchanged.
    const auto halad = [&k](int bar, int pos, int max = -1) {
        if (k.halad) k.halad(bar, pos, max);
    };
    // Resets both bars to 0 on every way out, including a thrown error.
    os::ScopeGuard nullaz([&h = k.halad] {
        if (!h) return;
        h(1, 0, -1);
        h(2, 0, -1);
    });
    halad(2, 0, 10);

    std::vector<db::Table*> tablak{DM1->TableMABOSZ};
    for (db::Table* t : OszTablak()) tablak.push_back(t);
    // The 1908M tables are held too, though nothing of them is written: the
    // headers counted and the sheets summed are read at one moment, so a
    // 1908M run or edit elsewhere lands before the summary or after it.
    const std::vector<std::unique_ptr<db::Table>> tartott = MABTartottTablak();
    for (const auto& t : tartott) tablak.push_back(t.get());
    // Spans the summary tables and the held 1908M tables, so the deletes, appends and edits below
    // are committed together or not at all.
    db::Transaction tx(tablak);
    const int bevszam = BevallasokSzama(k.honap, k.jelleg);
    if (bevszam == 0) {
        // An old summary of a month that has no 1908M left would go into the
        // declaration file as if it were the month's.
        const bool volt = RegiTorlese(k);
        // Committed even when there is no data, so that the deletion of the old summary is kept.
        tx.Commit();
        return volt ? MABOSZEredmeny::NincsAdatRegiTorolve : MABOSZEredmeny::NincsAdat;
    }
    // Counted before anything is written, because Fejlec stores both counts on the header row.
    const int nyugbevszam = NyugdijMellettDarab(k.honap, k.jelleg);
    halad(2, 1);

    RegiTorlese(k);
    halad(2, 2);
    db::Table& osz = *DM1->TableMABOSZ;
    Fejlec(osz, k, bevszam, nyugbevszam);
    // One empty row per sheet; it is the current row that FejekHozzaadasa and Befejezes go on to
    // edit.
    for (db::Table* t : OszTablak()) {
        t->Append();
        t->FieldByName("HONAP").SetAsInteger(k.honap);
        t->FieldByName("JELLEG").SetAsString(k.jelleg);
        t->Post();
    }
    halad(2, 3);

    const std::vector<db::Table*> oszTablak = OszTablak();
    const std::vector<db::Dataset*> lapok(oszTablak.begin(), oszTablak.end());
    db::Table& mab00 = *DM1->TableMAB00;
    int fejek = 0;
    // Counts the month's headers only to set the maximum of bar 1.
    for (mab00.First(); !mab00.Eof(); mab00.Next())
        if (HonapFeje(mab00, k.honap, k.jelleg)) ++fejek;
    halad(1, 0, fejek);
    // The earliest and latest date of the headers, written with the sums.
    double tol = osz.FieldByName("TOL").AsDateTime(), ig = osz.FieldByName("IG").AsDateTime();
    int sorszam = 0;
    FejekHozzaadasa(lapok, k.honap, k.jelleg, [&](const MABKulcs& fej) {
        // An empty date of a header counts as neither the earliest nor the latest.
        tol = KisebbDatum(tol, fej.tol);
        ig = NagyobbDatum(ig, fej.ig);
        halad(1, ++sorszam);
    });
    // The header row is edited only when at least one header was walked.
    if (sorszam > 0) {
        osz.Edit();
        osz.FieldByName("TOL").SetAsDateTime(tol);
        osz.FieldByName("IG").SetAsDateTime(ig);
        osz.Post();
    }
    halad(2, 4);
    // Must follow the sums: it rounds and totals the cells that FejekHozzaadasa has just filled.
    Befejezes(lapok, k.honap, k.jelleg);
    halad(2, 5);
    tx.Commit();
    return MABOSZEredmeny::Kesz;
}

std::vector<MABOSZElteres> MABOSZElteresek(int honap, const std::string& jelleg) {
    db::Table& osz = *DM1->TableMABOSZ;
    const std::vector<db::Variant> kulcs = {db::Variant(honap), db::Variant(jelleg)};
    std::vector<MABOSZElteres> elteresek;
    // Records a difference only when the stored and recomputed values differ, giving the place,
    // the stored value and the recomputed one.
    const auto hasonlit = [&elteresek](std::string hely, long long osszesites, long long lapokbol) {
        if (osszesites != lapokbol) elteresek.push_back({std::move(hely), osszesites, lapokbol});
    };
    const bool van = osz.Locate("HONAP;JELLEG", kulcs);
    // A missing stored header reads as 0 for both counts.
    const auto fejMezo = [&](const char* mezo) { return van ? Osszeg(osz, mezo) : 0; };
    const int bevallasok = BevallasokSzama(honap, jelleg);
    hasonlit("Bevallásban szereplők száma", fejMezo("BEVSZAM"), bevallasok);
    hasonlit("Foglalkoztatott nyugdíjasok száma", fejMezo("NYUGBEVSZAM"), NyugdijMellettDarab(honap, jelleg));

    // The summary made anew in memory, as the run would store it.
    const std::vector<MABOSZLap> tablak = MABOSZLapok();
    // `ujak` owns the in-memory sheets, and `lapok` points into them in MABOSZLapok order, which
    // is Lap order.
    std::vector<std::unique_ptr<TMemoryData>> ujak;
    std::vector<db::Dataset*> lapok;
    for (const MABOSZLap& l : tablak) {
        auto uj = std::make_unique<TMemoryData>();
        uj->Name = l.tabla->Name;  // its cells named as the stored sheet's
        uj->CopyFieldLayout(*l.tabla);
        uj->Open();
        uj->Append();
        uj->FieldByName("HONAP").SetAsInteger(honap);
        uj->FieldByName("JELLEG").SetAsString(jelleg);
        uj->Post();
        lapok.push_back(uj.get());
        ujak.push_back(std::move(uj));
    }
    // With no header, the in-memory sheets keep their empty month rows and every cell compares
    // against 0.
    if (bevallasok > 0) {
        // No per-header callback: the dates and progress steps of a real run are not needed here.
        FejekHozzaadasa(lapok, honap, jelleg, {});
        Befejezes(lapok, honap, jelleg);
    }

    std::vector<std::pair<Lap, std::string>> cellak;
    for (const Hozzaadas& h : Hozzaadasok()) cellak.emplace_back(h.lap, h.cel);
    for (const auto& [lap, cella] : LapokbolSzamoltak()) cellak.emplace_back(lap, cella);
    // Stable sort by sheet, so within a sheet the Hozzaadasok cells keep their order and come
    // before the LapokbolSzamoltak ones.
    std::stable_sort(cellak.begin(), cellak.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<bool> sor(tablak.size());
    // Positions each stored sheet on its month row; a sheet without such a row compares as 0.
    for (size_t i = 0; i < tablak.size(); ++i) sor[i] = tablak[i].tabla->Locate("HONAP;JELLEG", kulcs);
    for (const auto& [lap, cella] : cellak) {
        db::Table& tarolt = *tablak[size_t(lap)].tabla;
        // The place reads like "<caption> lap 74C", the cell name with its leading S dropped.
        hasonlit(std::string(tablak[size_t(lap)].felirat) + " lap " + cella.substr(1),
                 sor[size_t(lap)] ? Osszeg(tarolt, cella) : 0, Osszeg(*lapok[size_t(lap)], cella));
    }
    return elteresek;
}

TMABOSZosszesitesForm::TMABOSZosszesitesForm(QWidget* parent)
    : TMABKeretForm(
          {"MABOSZosszesitesForm", QStringLiteral("Havi adó/Havi adóbevallás összesített adatok összesítés"),
           QStringLiteral("Összesítés"), false, 2},
          parent) {
    // Held for the form's whole life and given back in the destructor.
    MABOSZTablakNyitasa();
}

TMABOSZosszesitesForm::~TMABOSZosszesitesForm() {
    // Gives the tables back only while DM1 still exists.
    if (DM1) MABOSZTablakZarasa();
}

void TMABOSZosszesitesForm::Inditas() {
    MABOSZKellekek k;
    k.honap = std::stoi(Szoveg(MaskEdit1));
    k.jelleg = Jelleg();
    k.halad = [this](int bar, int pos, int max) {
        QProgressBar* p = bar == 1 ? ProgressBar1 : ProgressBar2;
        // A maximum of 0 is raised to 1, so an empty run never sets a zero maximum.
        if (max >= 0) p->setMaximum(std::max(max, 1));
        // The position is clamped to the maximum; bar 2's progress is clamped this way as well.
        p->setValue(std::min(pos, p->maximum()));
    };
    QStringList uzenetek;
    // Warnings are collected during the run and shown together in one box afterwards.
    k.uzenet = [&uzenetek](const std::string& sor) { uzenetek << QString::fromStdString(sor); };
    try {
        const MABOSZEredmeny e = MABOSZOsszesit(k);
        if (e == MABOSZEredmeny::NincsAdat) {
            ui::ShowMessage(QStringLiteral("Nincs összesíthető adat!"));
            return;
        }
        if (e == MABOSZEredmeny::NincsAdatRegiTorolve) {
            ui::ShowMessage(QStringLiteral("Nincs összesíthető adat! A hónap korábbi összesítése törölve."));
            return;
        }
        // The sheets it sums leave out the rows of another year's income.
        TellLatePayments(LatePayments(k.honap));
        if (!uzenetek.isEmpty())
            ui::MessageBox(QStringLiteral("Üzenet"), uzenetek.join(QLatin1Char('\n')), ui::Icon::Warning,
                           ui::Ok);
        // The declarant's own number goes into the summary and every return.
        if (const QString bevallo = Q(EVAdoazonositoHiba(CegEVAdoazonosito())); !bevallo.isEmpty())
            ui::MessageBox(
                QStringLiteral("Üzenetkezelő"),
                QStringLiteral("Az összesítés befejeződött, de hibás a bevalló adóazonosító jele!\n\n") +
                    bevallo,
                ui::Icon::Warning, ui::Ok);
        else
            ui::MessageBox(QStringLiteral("Üzenetkezelő"), QStringLiteral("Az összesítés befejeződött!"),
                           ui::Icon::Information, ui::Ok);
    } catch (const std::exception& e) {
        // Catches every std::exception from the run, including a count that Szamlalas has already
        // reported and rethrown.
        ui::MessageBox(QStringLiteral("Üzenetkezelő"),
                       QStringLiteral("HIBA történt az összesítéskor! \r") + QString::fromUtf8(e.what()),
                       ui::Icon::Error, ui::Ok);
    }
}

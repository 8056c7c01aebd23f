/*
 * Writes the monthly declaration's data-provision XML file: first one 1908A summary form for the
 * month and nature, then one 1908M form for each MAB00 header of that month and nature.
 * AdatszolgaltatasIras checks the summary against the sheets, collects the header bookmarks, and
 * puts the stale-form and overwrite questions to the caller's callbacks. It then holds the tables
 * in a transaction and repeats its checks before anything is written, and after writing it reports
 * employees left out and claims without proof through the same callbacks. TMABadatszForm fills
 * those callbacks with reason lists and message boxes, runs the writing through FajlIras and shows
 * the closing box.
 */
#include "tax/monthly/MABadatsz.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "core/DataModule1.h"
#include "core/Feluliras.h"
#include "core/Kimaradasok.h"
#include "core/LatePayments.h"
#include "core/ListLayout.h"
#include "core/StartValues.h"
#include "core/SzamfejtettHonapok.h"
#include "core/helpers/Azonositok.h"
#include "core/helpers/FormXml.h"
#include "core/helpers/KimenetiMappa.h"
#include "core/helpers/SegedUnit.h"
#include "masterdata/DolgozoMezok.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/QtString.h"
#include "tax/monthly/MABDolgozo.h"
#include "tax/monthly/MABIgazolasok.h"
#include "tax/monthly/MABOSZosszesites.h"
#include "tax/monthly/MABTablak.h"

namespace {

// The cells the form shows also when they hold 0.
const std::set<std::string>& Kotelezok() {
    // Built once, on the first call. LapMezoiIr writes a cell named here as its integer value with
    // Cell's third argument set, skipping only a null field; every other cell goes through MezoIr.
    static const std::set<std::string> s = {
        "S301D", "S302D", "S305D", "S306D", "S310D", "S311D", "S301C", "S302C", "S305C", "S306C", "S310C",
        "S311C", "S315D", "S330B", "S331B", "S562C", "S567C", "S570C", "S571C", "S574C", "S576C", "S577C",
        "S578C", "S579C", "S605C", "S642C", "S645A", "S645C", "S664A", "S677C", "S680A", "S680C", "S694C",
        "S696A", "S696C",
        // the summary's
        "S30C", "S32C", "S33C", "S43C", "S74D", "S109D", "S123D", "S124D", "S125D", "S135D", "S139D", "S153D",
        "S154D", "S155D", "S156D", "S157D", "S173C"};
    return s;
}

// True only for a five-character name of 'S', three digits from 700 to 715, and 'B' or 'C'. For
// example "S703B" gives row 703 and true, while "S716C" and "S703A" give false. Non-digit middle
// characters give atoi 0, so false.
bool EgyszerusitettDatum(const std::string& mezo) {
    if (mezo.size() != 5 || mezo[0] != 'S' || (mezo[4] != 'B' && mezo[4] != 'C')) return false;
    const int sor = std::atoi(mezo.substr(1, 3).c_str());
    return sor >= 700 && sor <= 715;
}

// "YYYYMMDD", or "" for the empty date (never the zero date "18991230").
std::string Datum(double d) { return d == 0 ? std::string() : FixDatum(8, d); }

// Works on any dataset, so it reads the table rows and the employee query in Kimaradtak alike.
std::string Szoveg(db::Dataset& t, const char* mezo) { return t.FieldByName(mezo).AsString(); }
std::string Trim(const std::string& s) { return os::TrimWhitespace(s); }

// The employer as it appears in the adozo block of every form and in the head cells of the 1908A
// rows and the 1908M pages.
struct Munkaltato {
    std::string nev, adoszam, adoaz;
};

// The employee of one MAB00 header, read once per form and used both in the munkavallalo block and
// in every B head cell of that employee's sheets.
struct Dolgozo {
    std::string adoaz, adoszam, titulus, nev, utonev;
};

// Leaves the "mezok" tag open, so Zaras must follow once the cells are written. A null verzio
// omits the version element, and the 1908M call passes null. A null d omits the employee block, as
// for the 1908A. The name joins title, family and given name with spaces and trims the result, so
// an empty title gives "Kiss Anna" rather than " Kiss Anna".
void Azonositas(FormXmlWriter& xml, const char* azonosito, const char* verzio, const Munkaltato& m,
                const Dolgozo* d, double tol, double ig) {
    xml.Tag("nyomtatvany");
    xml.Tag("nyomtatvanyinformacio");
    xml.Element("nyomtatvanyazonosito", azonosito);
    if (verzio) xml.Element("nyomtatvanyverzio", verzio);
    xml.Tag("adozo");
    xml.Element("nev", m.nev);
    xml.Element("adoszam", m.adoszam);
    xml.Element("adoazonosito", m.adoaz);
    xml.Tag("/adozo");
    if (d) {
        xml.Tag("munkavallalo");
        xml.Element("nev", Trim(d->titulus + " " + d->nev + " " + d->utonev));
        xml.Element("adoazonosito", d->adoaz);
        xml.Tag("/munkavallalo");
    }
    xml.Tag("idoszak");
    // A zero period date writes an empty element, never the zero date.
    xml.Element("tol", Datum(tol));
    xml.Element("ig", Datum(ig));
    xml.Tag("/idoszak");
    xml.Tag("/nyomtatvanyinformacio");
    xml.Tag("mezok");
}

// Closes the two tags that Azonositas left open, in reverse order.
void Zaras(FormXmlWriter& xml) {
    xml.Tag("/mezok");
    xml.Tag("/nyomtatvany");
}

// Writes the 1908A's 0A page from the current MABOSZ row, so osz must stand on the month's
// summary. Cells C001 to C037 are the stored text of their fields.
void OszFejMezok(FormXmlWriter& xml, db::Table& osz) {
    // clang-format off
    const char* const kMezok[][2] = {
        {"0A0001C001A", "VONALKOD"},        {"0A0001C002A", "CEGADOSZAM"},
        {"0A0001C003A", "CEGJOGELADOSZ"},   {"0A0001C004A", "CEGADOAZ"},
        {"0A0001C005A", "CEGAZONSZAM"},     {"0A0001C006A", "CEGKULFOLDIALLAM"},
        {"0A0001C007A", "CEGCSALGAZDNYILVSZAM"},
        {"0A0001C008A", "MAGTITULUS"},      {"0A0001C009A", "MAGNEV"},
        {"0A0001C010A", "MAGUTONEV"},       {"0A0001C011A", "MAGELOZOTITULUS"},
        {"0A0001C012A", "MAGELOZONEV"},     {"0A0001C013A", "MAGELOZOUTONEV"},
        {"0A0001C014A", "CEGNEV"},          {"0A0001C015A", "CEGKULFOLDI"},
        {"0A0001C016A", "CEGORSZAG"},       {"0A0001C017A", "CEGIRSZ"},
        {"0A0001C018A", "CEGVAROS"},        {"0A0001C019A", "CEGKOZTER"},
        {"0A0001C020A", "CEGKOZTERJEL"},    {"0A0001C021A", "CEGHAZSZ"},
        {"0A0001C022A", "CEGEPULET"},       {"0A0001C023A", "CEGLEPCSOHAZ"},
        {"0A0001C024A", "CEGEMELET"},       {"0A0001C025A", "CEGAJTO"},
        {"0A0001C026A", "CEGLEVKULFOLDI"},  {"0A0001C027A", "CEGLEVORSZAG"},
        {"0A0001C028A", "CEGLEVIRSZ"},      {"0A0001C029A", "CEGLEVVAROS"},
        {"0A0001C030A", "CEGLEVKOZTER"},    {"0A0001C031A", "CEGLEVKOZTERJEL"},
        {"0A0001C032A", "CEGLEVHAZSZ"},     {"0A0001C033A", "CEGLEVEPULET"},
        {"0A0001C034A", "CEGLEVLEPCSOHAZ"}, {"0A0001C035A", "CEGLEVEMELET"},
        {"0A0001C036A", "CEGLEVAJTO"},      {"0A0001C037A", "CEGUGYINT"},
    };
    // clang-format on
    for (const auto& [eazon, mezo] : kMezok) xml.Cell(eazon, Szoveg(osz, mezo));
    // The contact telephone goes through CsakSzam before it is written.
    xml.Cell("0A0001C038A", CsakSzam(Szoveg(osz, "CEGUGYINTTEL")));
    xml.Cell("0A0001C039A", Datum(osz.FieldByName("TOL").AsDateTime()));
    xml.Cell("0A0001C040A", Datum(osz.FieldByName("IG").AsDateTime()));
    // The nature is trimmed and only its first character is written. For example "O" writes "O",
    // while "E" or an empty nature writes no C041 cell at all.
    const std::string jelleg = Trim(Szoveg(osz, "JELLEG"));
    if (!jelleg.empty() && jelleg != "E") xml.Cell("0A0001C041A", jelleg.substr(0, 1));
    xml.Cell("0A0001C042A", Szoveg(osz, "TIPUS"));
    xml.Cell("0A0001C043A", Szoveg(osz, "FAJTA"));
    xml.Cell("0A0001C044A", Szoveg(osz, "BEVSZAM"));
    // C045 is written only when the field's integer value is positive.
    if (osz.FieldByName("NYUGBEVSZAM").AsInteger() > 0) xml.Cell("0A0001C045A", Szoveg(osz, "NYUGBEVSZAM"));
    // The six flags are written as stored text, in cells C046 to C051.
    const char* const kJelek[][2] = {{"0A0001C046A", "KIVA"},  {"0A0001C047A", "HIVATAL"},
                                     {"0A0001C048A", "MAK"},   {"0A0001C049A", "TBJ56"},
                                     {"0A0001C050A", "AJBEV"}, {"0A0001C051A", "EFOBEV"}};
    for (const auto& [eazon, mezo] : kJelek) xml.Cell(eazon, Szoveg(osz, mezo));
}

// The fixed cells each 1908A sheet row begins with.
void OszLapFejek(FormXmlWriter& xml, db::Table& lap, const std::string& lapKod, const Munkaltato& m) {
    // Numbers the B head cells from 1, built from the sheet code, "0001B", the item through
    // FixEgesz(…, 3), and "A". On 1908-01-03 the first item is the constant "1", so there the tax
    // number and tax id shift to items 2 and 3.
    int tetel = 1;
    const auto fej = [&](const std::string& ertek) {
        xml.Cell(lapKod + "0001B" + FixEgesz(tetel++, 3) + "A", ertek);
    };
    // Compares object addresses, so lap must be the data module's own table object and not another
    // table on the same file.
    if (&lap == DM1->TableMABOSZ01c) fej("1");
    fej(m.adoszam);
    fej(m.adoaz);
    // Only 1908-01-02 carries these four C cells, and they are written through MezoIr according to
    // each field's kind.
    if (&lap == DM1->TableMABOSZ01b) {
        const char* const kMezok[][2] = {{"0C0001C001A", "BEVALLASOKA"},
                                         {"0C0001C002A", "KISVALLALKOZAS"},
                                         {"0C0001C003A", "FELTETELKOD"},
                                         {"0C0001C004A", "JOGUTODLAS"}};
        for (const auto& [eazon, mezo] : kMezok) MezoIr(xml, lap.FieldByName(mezo), eazon);
    }
}

// Writes the 0A page of a 1908M form from the current MAB00 header. The employer's tax number and
// tax id come from the summary through m, not from the header.
void FejMezok(FormXmlWriter& xml, db::Table& fej, const Munkaltato& m) {
    xml.Cell("0A0001C001A", m.adoszam);
    xml.Cell("0A0001C002A", m.adoaz);
    // clang-format off
    const char* const kMezok[][2] = {
        {"0A0001C003A", "CEGNEV"},           {"0A0001C004A", "CEGTITULUS"},
        {"0A0001C005A", "CEGCSALADINEV"},    {"0A0001C006A", "CEGUTONEV"},
        {"0A0001C007A", "DOLGADOAZ"},        {"0A0001C008A", "DOLGNEM"},
        {"0A0001C009A", "DOLGALLAMP"},       {"0A0001C010A", "DOLGADOSZAM"},
        {"0A0001C011A", "DOLGTULKOZADOSZAM"},{"0A0001C012A", "DOLGKULFOLDI"},
        {"0A0001C013A", "DOLGOSTERMIGSZAM"}, {"0A0001C014A", "DOLGKULFOLDIALLAM"},
        {"0A0001C015A", "DOLGCSALGAZDNYILVSZAM"},
    };
    // The three employee name fields are the only ones here that are trimmed before they are
    // written.
    const char* const kNevek[][2] = {
        {"0A0001C016A", "DOLGTITULUS"},      {"0A0001C017A", "DOLGNEV"},
        {"0A0001C018A", "DOLGUTONEV"},
    };
    const char* const kTovabbiak[][2] = {
        {"0A0001C019A", "DOLGELOZOTITULUS"}, {"0A0001C020A", "DOLGELOZONEV"},
        {"0A0001C021A", "DOLGELOZOUTONEV"},  {"0A0001C022A", "DOLGSZULNEV"},
        {"0A0001C023A", "DOLGSZULUTONEV"},   {"0A0001C024A", "DOLGANYJASZULNEV"},
        {"0A0001C025A", "DOLGANYJASZULUTONEV"}, {"0A0001C026A", "DOLGSZULHELY"},
    };
    // clang-format on
    for (const auto& [eazon, mezo] : kMezok) xml.Cell(eazon, Szoveg(fej, mezo));
    for (const auto& [eazon, mezo] : kNevek) xml.Cell(eazon, Trim(Szoveg(fej, mezo)));
    for (const auto& [eazon, mezo] : kTovabbiak) xml.Cell(eazon, Szoveg(fej, mezo));
    // A zero birth date writes an empty cell.
    xml.Cell("0A0001C027A", Datum(fej.FieldByName("DOLGSZULDAT").AsDateTime()));
    xml.Cell("0A0001D001A", Szoveg(fej, "DOLGTBAZON"));
    xml.Cell("0A0001D002A", Szoveg(fej, "DOLGKULFTBNELKUL"));
    xml.Cell("0A0001E001A", Datum(fej.FieldByName("TOL").AsDateTime()));
    xml.Cell("0A0001E002A", Datum(fej.FieldByName("IG").AsDateTime()));
    xml.Cell("0A0001E003A", Szoveg(fej, "HELYESBITES"));
    xml.Cell("0A0001E004A", Szoveg(fej, "BEVKOT"));
    xml.Cell("0A0001E005A", Szoveg(fej, "TBJ56"));
    xml.Cell("0A0001F001A", Szoveg(fej, "TVADOSZAM"));
    xml.Cell("0A0001F002A", Szoveg(fej, "TVNEV"));
}

// The member pointer lets the list be static while DM1's table is resolved only when the sheet is
// written. The component name gives the sheet code through TablaLapKod.
struct LapTabla {
    db::Table* TDM1::*tabla;
    const char* komponens;
    bool sorszammal;                    // the page heads begin with the page number
    std::vector<const char*> lapMezok;  // after the page's period and employment header
    bool alkalmazas = true;             // BIZTOL, BIZIG and ALKMIN1 to ALKMIN4
};

// The sheets of a 1908M form in their order.
const std::vector<LapTabla>& LapTablak() {
    // clang-format off
    static const std::vector<LapTabla> t = {
        {&TDM1::TableMAB04,  "TableMAB04",  false, {}, false},
        {&TDM1::TableMAB06,  "TableMAB06",  false, {}, false},
        {&TDM1::TableMAB07,  "TableMAB07",  false, {}, false},
        {&TDM1::TableMAB08,  "TableMAB08",  true,  {"NEMBIZTOSITOTT"}},
        {&TDM1::TableMAB09,  "TableMAB09",  true,  {"CSALJARKEDV"}},
        {&TDM1::TableMAB10,  "TableMAB10",  true,  {"EKHOERTHAT", "EKHOVALTELJ", "EKHOSPORTOLO"}},
        {&TDM1::TableMAB11,  "TableMAB11",  true,  {"KARTYATIPUS", "ERTMEGORZADOKEDV"}},
        {&TDM1::TableMAB12,  "TableMAB12",  true,  {"ADOKEDVJOGC"}},
        {&TDM1::TableMAB13,  "TableMAB13",  true,  {"MASHOLBIZT"}},
        {&TDM1::TableMAB09a, "TableMAB09a", true,  {"TBKIFHELY", "CSALJARKEDV"}},
        {&TDM1::TableMAB05,  "TableMAB05",  true,  {}, false},
    };
    // clang-format on
    return t;
}

// Collects the header's pages as bookmarks first, because the writes below move the cursor. A
// header without pages on this sheet writes nothing for it. Pages are numbered 1 to n in key
// order, and each cell id is the sheet code, the page as four places, the group letter, the item
// as three places, and "A".
void LapIras(FormXmlWriter& xml, const LapTabla& lt, const MABKulcs& fej, const Munkaltato& m,
             const Dolgozo& d) {
    db::Table& lap = *(DM1->*lt.tabla);
    std::vector<db::Bookmark> lapok;
    for (bool ok = ElsoLap(lap, fej); ok; ok = KovetkezoLap(lap, fej)) lapok.push_back(lap.GetBookmark());
    if (lapok.empty()) return;
    const std::string kod = TablaLapKod(lt.komponens);
    const int n = int(lapok.size());
    const auto azon = [&](int lapSzam, char csoport, int tetel) {
        return kod + FixEgesz(lapSzam, 4) + csoport + FixEgesz(tetel, 3) + "A";
    };
    std::vector<std::function<std::string(int)>> fejek;
    // With sorszammal the page number becomes item 1 and the seven identity items shift by one.
    // The lambdas keep pointers into m and d, which outlive the loop.
    if (lt.sorszammal) fejek.push_back([](int i) { return std::to_string(i); });
    for (const std::string* v : {&m.adoszam, &m.adoaz, &d.adoaz, &d.adoszam, &d.titulus, &d.nev, &d.utonev})
        fejek.push_back([v](int) { return *v; });
    // Written head field by head field, each across all pages. With two numbered pages the order
    // is B001 of page 1, B001 of page 2, then B002 of page 1, and so on.
    for (size_t t = 0; t < fejek.size(); ++t)
        for (int i = 1; i <= n; ++i) xml.Cell(azon(i, 'B', int(t) + 1), fejek[t](i));

    // Sheet 13 keeps the ALKMIN cells but not BIZTOL and BIZIG. Sheet 08 gives C001 BIZTOL, C002
    // BIZIG, C003 to C006 ALKMIN1 to ALKMIN4, and C007 NEMBIZTOSITOTT, while sheet 13 gives C001
    // to C004 ALKMIN and C005 MASHOLBIZT. Sheets 04, 05, 06 and 07 write no C cells here.
    const bool k13 = lt.tabla == &TDM1::TableMAB13;
    for (int i = 1; i <= n; ++i) {
        lap.GotoBookmark(lapok[size_t(i - 1)]);
        int tetel = 1;
        if (lt.alkalmazas && !k13) {
            // An empty period date writes nothing rather than the zero date.
            xml.Cell(azon(i, 'C', tetel++), Datum(lap.FieldByName("BIZTOL").AsDateTime()));
            xml.Cell(azon(i, 'C', tetel++), Datum(lap.FieldByName("BIZIG").AsDateTime()));
        }
        if (lt.alkalmazas)
            for (const char* f : {"ALKMIN1", "ALKMIN2", "ALKMIN3", "ALKMIN4"})
                xml.Cell(azon(i, 'C', tetel++), Szoveg(lap, f));
        for (const char* f : lt.lapMezok) xml.Cell(azon(i, 'C', tetel++), Szoveg(lap, f));
    }
    // Then the S fields of every page, under the M family and with copy numbers matching the page
    // numbers above.
    LapMezoiIr(xml, lap, lapok, MABCsalad::M);
}

// The employees paid in the month (within the year: a row paid outside it is
// another year's income, which the 1908M run named) whom no header of the file
// carries, by number or by the tax id the 1908M run put under another
// number. Only an original declaration owes everyone: a correction or a
// self-revision carries the employees it corrects.
void Kimaradtak(const MABadatszKellekek& k, const std::vector<db::Bookmark>& fejek) {
    // The headers' numbers and ADOSZAM values, used to skip every employee the file already
    // carries.
    db::Table& mab00 = *DM1->TableMAB00;
    std::set<std::string> szamok, adoszamok;
    for (const db::Bookmark& b : fejek) {
        mab00.GotoBookmark(b);
        szamok.insert(Szoveg(mab00, "TORZSSZAM"));
        adoszamok.insert(Szoveg(mab00, "ADOSZAM"));
    }
    // Each mandatory master field is added to the select list as ", tDolg.<field>", so each
    // employee row can be checked for empty ones.
    std::string mezok;
    for (const MABKotelezoMezo& m : MABKotelezoMezok()) mezok += std::string(", tDolg.") + m.mezo;
    db::Query q;
    q.DatabaseName = mab00.DatabaseName;
    // EXISTS keeps each employee once however many payroll rows the month holds. The ORDER BY
    // makes the reports come in employee number order.
    q.SetSQL("SELECT tDolg.DG_TORZSSZAM" + mezok + " FROM " + db::SqlName(DM1->TableDolgozo->TableName) +
             " tDolg WHERE EXISTS (SELECT 1 FROM " + db::SqlName(DM1->TableSzamfejt->TableName) +
             " tSzamf WHERE tSzamf.SF_DGTORZSSZAM = tDolg.DG_TORZSSZAM AND tSzamf.SF_HONAP = :honap AND " +
             InYearCondition("tSzamf.SF_KIFIZDAT") + ") ORDER BY tDolg.DG_TORZSSZAM");
    q.ParamByName("honap").SetAsInteger(k.honap);
    BindInYear(q);
    q.Open();
    const std::string evAdoaz = CegEVAdoazonosito();
    for (; !q.Eof(); q.Next()) {
        const std::string torzsszam = Szoveg(q, "DG_TORZSSZAM");
        const std::string adoaz = Szoveg(q, "DG_ADOAZ");
        // An empty tax id never matches, so an employee without one is recognised only by number.
        if (szamok.count(torzsszam) || (!adoaz.empty() && adoszamok.count(adoaz))) continue;
        if (EVTulajdonos(adoaz, evAdoaz)) continue;  // the owner's own return declares him
        // Each empty mandatory field is reported under its own reason, so one employee may appear
        // in several lists. Only an employee with none empty goes to the list of those without a
        // 1908M.
        bool hianyos = false;
        for (const MABKotelezoMezo& m : MABKotelezoMezok())
            if (Szoveg(q, m.mezo).empty()) {
                hianyos = true;
                k.kimaradt(m.hiany, torzsszam);
            }
        if (!hianyos) k.kimaradt(std::nullopt, torzsszam);
    }
    q.Close();
}

// The employees of the month's headers at `fejek` whose 1908M the payroll
// has left since it was built: no payroll row of the month is left for the
// header (under its number, or under the number of another employee of its
// tax id, which the 1908M run merged into it), or such an employee's month
// is marked to compute again. Rows before the company used the program
// (codes "800" to "999") declare nobody, as in the 1908M run; a row paid
// outside the year is another year's income.
void Elavultak(int honap, const std::vector<db::Bookmark>& fejek, std::vector<std::string>& sorNelkul,
               std::vector<std::string>& ujraszamolando) {
    // Rows paid outside the year are left out by InYearCondition. The code test compares strings:
    // ':' follows '9', so everything from "800" through any code starting with '9' is dropped.
    db::Query q;
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    q.SetSQL("SELECT DISTINCT tSzamf.SF_DGTORZSSZAM, tDolg.DG_ADOAZ FROM " +
             db::SqlName(DM1->TableSzamfejt->TableName) + " tSzamf LEFT JOIN " +
             db::SqlName(DM1->TableDolgozo->TableName) +
             " tDolg ON tDolg.DG_TORZSSZAM = tSzamf.SF_DGTORZSSZAM WHERE tSzamf.SF_HONAP = :honap"
             " AND (tSzamf.SF_JCKOD < '800' OR tSzamf.SF_JCKOD >= ':') AND " +
             InYearCondition("tSzamf.SF_KIFIZDAT"));
    q.ParamByName("honap").SetAsInteger(honap);
    BindInYear(q);
    // Keyed by number, so the map is sorted. A second row of the same number overwrites the tax
    // id.
    std::map<std::string, std::string> adoazok;  // the employees paid: number -> tax id
    q.EachRow([&adoazok](const db::Record& r) { adoazok[r[0].ToString()] = Trim(r[1].ToString()); });
    db::Table& mab00 = *DM1->TableMAB00;
    std::vector<std::pair<std::string, std::string>> fejSzamok;  // number, tax id
    for (const db::Bookmark& b : fejek) {
        mab00.GotoBookmark(b);
        fejSzamok.emplace_back(Szoveg(mab00, "TORZSSZAM"), Trim(Szoveg(mab00, "ADOSZAM")));
    }
    // Lets a header count as paid when its tax id was paid under another number, the merge the
    // 1908M run makes.
    std::set<std::string> fizetettAdoazok;
    for (const auto& [szam, adoaz] : adoazok)
        if (!adoaz.empty()) fizetettAdoazok.insert(adoaz);
    // The marked employees by number and by tax id.
    std::set<std::string> jeloltek;
    std::multimap<std::string, std::string> jeloltAdoazok;
    // Asks for the marked employees only when someone was paid, within the smallest and largest
    // paid numbers of the sorted map. jeloltAdoazok maps a tax id to the marked numbers paid under
    // it.
    if (!adoazok.empty())
        for (const std::string& t :
             UjraszamolandoDolgozok(honap, adoazok.begin()->first, adoazok.rbegin()->first)) {
            jeloltek.insert(t);
            const auto it = adoazok.find(t);
            if (it != adoazok.end() && !it->second.empty()) jeloltAdoazok.emplace(it->second, t);
        }
    // Adds a number once, keeping the order in which it is first found.
    const auto nevez = [&ujraszamolando](const std::string& t) {
        if (std::find(ujraszamolando.begin(), ujraszamolando.end(), t) == ujraszamolando.end())
            ujraszamolando.push_back(t);
    };
    for (const auto& [szam, adoaz] : fejSzamok) {
        // For example, header 12 with tax id X, paid only under number 15 with tax id X, is not
        // without rows. If 15 is marked, the equal_range below names 15. A header with no row
        // under its number and an empty or unpaid tax id goes to sorNelkul and is not checked for
        // marks.
        if (!adoazok.count(szam) && (adoaz.empty() || !fizetettAdoazok.count(adoaz))) {
            sorNelkul.push_back(szam);
            continue;
        }
        if (jeloltek.count(szam)) nevez(szam);
        if (adoaz.empty()) continue;
        for (auto [it, end] = jeloltAdoazok.equal_range(adoaz); it != end; ++it) nevez(it->second);
    }
}

// The refusal of a summary that does not add up to the sheets: what
// differs, and what to do.
QString ElteresSzoveg(const std::vector<MABOSZElteres>& elteresek) {
    // Lists at most 20 differences. With 23 of them, 20 lines are followed by one saying 3 more.
    constexpr size_t kSorok = 20;
    const auto szam = [](long long x) { return Q(os::FormatFloat("#,##0", double(x), ",", " ")); };
    QStringList sorok;
    for (size_t i = 0; i < std::min(elteresek.size(), kSorok); ++i) {
        const MABOSZElteres& e = elteresek[i];
        sorok << Q(e.hely) + QStringLiteral(": az 1908A-ban ") + szam(e.osszesites) +
                     QStringLiteral(", az 1908M bevallások szerint ") + szam(e.lapokbol);
    }
    if (elteresek.size() > kSorok)
        sorok << QStringLiteral("... és további %1 eltérés").arg(elteresek.size() - kSorok);
    return QStringLiteral(
               "Az 1908A összesítés nem egyezik a hónap 1908M bevallásaival, az adatszolgáltatás "
               "fájl nem készült el!\n\n") +
           sorok.join('\n') + QStringLiteral("\n\nFuttassa újra az 1908A összesítést!");
}

}  // namespace

// The company code, the month filled to two places with "0" by FixKitolt, and the nature, joined
// by underscores, with ".xml" after them.
std::string MABadatszFajlNev(const std::string& cegKod, const std::string& honap, const std::string& jelleg) {
    return cegKod + "_" + FixKitolt(honap, 2, "0", 1) + "_" + jelleg + ".xml";
}

// Empty when there is no company code or no regular file under the year's MAB folder. The
// error_code overload keeps a missing folder from throwing.
std::string MABadatszMeglevoFajl(int honap, const std::string& jelleg) {
    const std::string kod = CegKod();
    if (kod.empty()) return {};
    const std::string fajl =
        AdatszolgMappaUtja(FeldolgozasiEv, "MAB") + MABadatszFajlNev(kod, std::to_string(honap), jelleg);
    std::error_code ec;
    return std::filesystem::is_regular_file(fajl, ec) ? fajl : std::string();
}

// True with no file yet. Otherwise the user must answer Yes, and No is the default button.
bool MABUjraOsszesitheto(int honap, const std::string& jelleg) {
    const std::string fajl = MABadatszMeglevoFajl(honap, jelleg);
    if (fajl.empty()) return true;
    const QString kerdes =
        QStringLiteral("A hónap \"") + Q(jelleg) +
        QStringLiteral("\" jellegű bevallásából már készült adatszolgáltatás fájl:\r") + Q(fajl) +
        QStringLiteral(
            "\r\rAz összesítés a hónap mostani számfejtéséből újra elkészíti ezt a bevallást. A már beadott "
            "bevallás javítását \"O\" (önellenőrzés) vagy \"H\" (helyesbítés) jelleggel készítse!\r\r"
            "Valóban újra elkészíti a bevallást?");
    return ui::MessageBox(QStringLiteral("Üzenetkezelő"), kerdes, ui::Icon::Question, ui::Yes | ui::No,
                          ui::No) == ui::Yes;
}

// Goes field by field and, inside each field, page by page, so every copy of one S field is
// written together. Only fields whose names start with 'S' are written. Copies are numbered from 1
// in the order of lapok. Each field's case is decided once, before its pages are read.
void LapMezoiIr(FormXmlWriter& xml, db::Table& lap, const std::vector<db::Bookmark>& lapok,
                MABCsalad csalad) {
    for (int f = 0; f < lap.FieldCount(); ++f) {
        const std::string mezo = lap.Fields(f).FieldName();
        if (mezo.empty() || mezo[0] != 'S') continue;
        const bool datum = EgyszerusitettDatum(mezo);
        const bool kotelezo = Kotelezok().count(mezo) > 0;
        const bool kulon = !KulonEazon(mezo).empty();
        for (size_t i = 0; i < lapok.size(); ++i) {
            lap.GotoBookmark(lapok[i]);
            // Taken after GotoBookmark, so it holds that page's value.
            const db::Field& field = lap.Fields(f);
            const int copy = int(i) + 1;
            // The 700 to 715 date cells go to MezoIr with 4. Null mandatory and separately
            // identified cells are skipped. Every other field goes to MezoIr with 0 and no id of
            // its own.
            if (datum) {
                MezoIr(xml, field, "", copy, 4, csalad);
            } else if (kotelezo) {
                if (field.IsNull()) continue;
                if (const auto eazon = CellaEazon(mezo, csalad, copy, kulon))
                    xml.Cell(*eazon, std::to_string(field.AsInteger()), true);
            } else if (kulon) {
                if (field.IsNull()) continue;
                if (const auto eazon = CellaEazon(mezo, csalad, copy, true)) MezoIr(xml, field, *eazon);
            } else {
                MezoIr(xml, field, "", copy, 0, csalad);
            }
        }
    }
}

// Returns before opening the file whenever a check or a question stops the run, so those results
// leave any file that was already there untouched.
MABadatszEredmeny AdatszolgaltatasIras(const MABadatszKellekek& k) {
    db::Table& osz = *DM1->TableMABOSZ;
    const std::vector<db::Variant> kulcs = {db::Variant(k.honap), db::Variant(k.jelleg)};
    // Without a summary of the month and nature nothing is checked or written, and no callback is
    // called.
    if (!osz.Locate("HONAP;JELLEG", kulcs)) return MABadatszEredmeny::NincsOsszesites;
    // The claims are checked against the record as the month's version holds it.
    const MABDolgozoHonap dolgozoHonap(k.honap);

    db::Table& mab00 = *DM1->TableMAB00;
    // Headers are found by walking all of MAB00 and testing the current row's month and nature.
    const auto honapFeje = [&] {
        return mab00.FieldByName("HONAP").AsInteger() == k.honap &&
               mab00.FieldByName("JELLEG").AsString() == k.jelleg;
    };
    // The 1908A goes out only with the sheets it adds up to, however they
    // changed since it was made.
    const std::vector<MABOSZElteres> elteresek = MABOSZElteresek(k.honap, k.jelleg);
    // The differences reach the caller even when empty, so the form can list them for the
    // ElteroOsszesites result.
    if (k.elteresek) *k.elteresek = elteresek;
    if (!elteresek.empty()) return MABadatszEredmeny::ElteroOsszesites;
    // Located again so the fields read below come from the month's summary, whatever the check did
    // with the cursor.
    osz.Locate("HONAP;JELLEG", kulcs);

    std::vector<db::Bookmark> fejek;
    for (mab00.First(); !mab00.Eof(); mab00.Next())
        if (honapFeje()) fejek.push_back(mab00.GetBookmark());

    // When the summary has no company name, the family and given name of the first header are used
    // instead.
    Munkaltato m{Trim(Szoveg(osz, "CEGNEV")), Szoveg(osz, "CEGADOSZAM"), Szoveg(osz, "CEGADOAZ")};
    if (m.nev.empty() && !fejek.empty()) {
        mab00.GotoBookmark(fejek.front());
        m.nev = Trim(Szoveg(mab00, "CEGCSALADINEV") + " " + Szoveg(mab00, "CEGUTONEV"));
    }

    std::vector<std::string> sorNelkul, ujraszamolando;
    // Only when the caller gives elavult. Stale forms found and the answer No give Megtartva.
    if (k.elavult) {
        Elavultak(k.honap, fejek, sorNelkul, ujraszamolando);
        if ((!sorNelkul.empty() || !ujraszamolando.empty()) && !k.elavult(sorNelkul, ujraszamolando))
            return MABadatszEredmeny::Megtartva;
    }
    // The overwrite question comes only after every check above has passed.
    if (k.irhato && !k.irhato()) return MABadatszEredmeny::Megtartva;
    // The questions were answered from what the tables held then. The file
    // is written from the 1908A, the sheets and the payroll held at one
    // moment (nothing of them written), and only when they still give what
    // was checked and asked: another workstation's 1908M run, edit or
    // payroll change since refuses it.
    std::vector<db::Table*> tartando{DM1->TableMABOSZ, DM1->TableSzamfejt};
    // The summary, the payroll and the six 1908A sheets are held too, besides the 1908M files that
    // MABTartottTablak adds. tartas lives to the end of the function, so all reading for the file
    // happens while they are held.
    for (const MABOSZLap& l : MABOSZLapok()) tartando.push_back(l.tabla);
    const std::vector<std::unique_ptr<db::Table>> tartott = MABTartottTablak(tartando);
    std::vector<db::Table*> tablak;
    for (const auto& t : tartott) tablak.push_back(t.get());
    const db::Transaction tartas(tablak);
    {
        // Repeats every earlier check from the held tables. Headers at other positions, different
        // stale lists, a vanished summary, or any new difference gives KozbenValtozott, before the
        // file is opened.
        std::vector<db::Bookmark> most;
        for (mab00.First(); !mab00.Eof(); mab00.Next())
            if (honapFeje()) most.push_back(mab00.GetBookmark());
        std::vector<std::string> sorNelkulMost, ujraszamolandoMost;
        if (k.elavult) Elavultak(k.honap, most, sorNelkulMost, ujraszamolandoMost);
        if (!osz.Locate("HONAP;JELLEG", kulcs) || most != fejek || sorNelkulMost != sorNelkul ||
            ujraszamolandoMost != ujraszamolando || !MABOSZElteresek(k.honap, k.jelleg).empty())
            return MABadatszEredmeny::KozbenValtozott;
        // Located again so the 1908A is written from the summary row, after the checks have moved
        // the cursor.
        osz.Locate("HONAP;JELLEG", kulcs);
    }
    FormXmlWriter xml(k.fajl);
    xml.Begin();
    // The 1908A carries version "2.0", no employee block, and the summary's period.
    Azonositas(xml, "1908A", "2.0", m, nullptr, osz.FieldByName("TOL").AsDateTime(),
               osz.FieldByName("IG").AsDateTime());
    OszFejMezok(xml, osz);
    // The six summary sheets with their cell-id prefixes, written in this order.
    const std::pair<db::Table*, const char*> oszLapok[] = {
        {DM1->TableMABOSZ01, "0B"}, {DM1->TableMABOSZ01b, "0C"}, {DM1->TableMABOSZ01c, "0D"},
        {DM1->TableMABOSZ02, "0E"}, {DM1->TableMABOSZ02b, "0F"}, {DM1->TableMABOSZ02c, "0G"}};
    for (const auto& [lap, kod] : oszLapok) {
        std::vector<db::Bookmark> sorok;
        // The month's rows are collected first because writing moves the cursor. Each row is then
        // written as a form of one copy, so its S cells always have copy 1.
        for (lap->First(); !lap->Eof(); lap->Next())
            if (lap->FieldByName("HONAP").AsInteger() == k.honap &&
                lap->FieldByName("JELLEG").AsString() == k.jelleg)
                sorok.push_back(lap->GetBookmark());
        for (const db::Bookmark& sor : sorok) {
            lap->GotoBookmark(sor);
            OszLapFejek(xml, *lap, kod, m);
            LapMezoiIr(xml, *lap, {sor}, MABCsalad::A);
        }
    }
    Zaras(xml);

    // The first call sets the bar's maximum to the number of headers. Later calls pass -1 so that
    // only the position moves.
    if (k.halad) k.halad(0, int(fejek.size()));
    int kesz = 0;
    for (const db::Bookmark& b : fejek) {
        mab00.GotoBookmark(b);
        const MABKulcs fej = KulcsOlvas(mab00);
        const Dolgozo d{Szoveg(mab00, "DOLGADOAZ"), Szoveg(mab00, "DOLGADOSZAM"),
                        Trim(Szoveg(mab00, "DOLGTITULUS")), Trim(Szoveg(mab00, "DOLGNEV")),
                        Trim(Szoveg(mab00, "DOLGUTONEV"))};
        // Each employee's form is written inside ForEmployee, under a label built from tax id and
        // name.
        ForEmployee(Trim(d.adoaz + " " + d.nev + " " + d.utonev), [&] {
            // The 1908M period comes from the header's key rather than from the summary.
            Azonositas(xml, "1908M", nullptr, m, &d, fej.tol, fej.ig);
            FejMezok(xml, mab00, m);
            for (const LapTabla& lt : LapTablak()) LapIras(xml, lt, fej, m, d);
            Zaras(xml);
        });
        if (k.halad) k.halad(++kesz, -1);
    }
    xml.Finish();
    // Only an original declaration reports employees missing from the file, after the file is
    // finished.
    if (k.kimaradt && k.jelleg == "E") Kimaradtak(k, fejek);
    // Whatever the nature, a form of the file that claims an allowance
    // without its proof is named.
    if (k.hianyos)
        for (const db::Bookmark& b : fejek) {
            // Missing proofs are reported for every header by its number, whatever the
            // declaration's nature.
            mab00.GotoBookmark(b);
            const MABKulcs fej = KulcsOlvas(mab00);
            for (const MABIgazolasHiany& h : MABIgazolasHianyok(fej)) k.hianyos(h.mi, fej.torzsszam);
        }
    return MABadatszEredmeny::Kesz;
}

// Opens the summary tables for the form's whole life. The destructor closes them only while DM1
// still exists.
TMABadatszForm::TMABadatszForm(QWidget* parent)
    : TMABKeretForm({"MABadatszForm", QStringLiteral("Havi adó/Havi adóbevallás adatszolgáltatás"),
                     QStringLiteral("Adatszolg."), true},
                    parent) {
    MABOSZTablakNyitasa();
}

TMABadatszForm::~TMABadatszForm() {
    if (DM1) MABOSZTablakZarasa();
}

std::string TMABadatszForm::FajlNev(const std::string& cegKod) {
    return MABadatszFajlNev(cegKod, Szoveg(MaskEdit1), Jelleg());
}

// Fills the callbacks that AdatszolgaltatasIras uses. The month is read from MaskEdit1 and the
// output path from Edit4.
void TMABadatszForm::Inditas() {
    MABadatszKellekek k;
    k.honap = std::stoi(Szoveg(MaskEdit1));
    k.jelleg = Jelleg();
    k.fajl = S(Edit4->text());
    k.halad = [this](int pos, int max) {
        // The maximum is kept at 1 or more, so a month without headers still gives a valid range,
        // and the value is clamped to the maximum.
        if (max >= 0) ProgressBar1->setMaximum(std::max(max, 1));
        ProgressBar1->setValue(std::min(pos, ProgressBar1->maximum()));
    };
    std::vector<MABOSZElteres> elteresek;
    // Points into this frame, so the differences are there for the message in the default case
    // below.
    k.elteresek = &elteresek;
    // The reasons of the closing box: the master fields in their order, then
    // the employees without a 1908M.
    std::vector<Kimaradas> kimaradtak;
    // Index i holds the i-th mandatory master field, and index elso - 1 holds the employees
    // without a 1908M. From elso on, the proof reasons follow in MABIgazolasFajtak order. With
    // three mandatory fields elso is 4, so nullopt goes to 3 and MABHiany::Eltartottak goes to 4.
    for (const MABKotelezoMezo& m : MABKotelezoMezok())
        kimaradtak.push_back({QStringLiteral("%1 dolgozó nem szerepel a fájlban, mert ") +
                                  Q(DolgozoMezoje(m.mezo, true)) + QStringLiteral(" nincs kitöltve:"),
                              {}});
    kimaradtak.push_back(
        {QStringLiteral("%1 dolgozónak van a hónapban kifizetése, de nincs 1908M bevallása:"), {}});
    const size_t elso = kimaradtak.size();
    k.kimaradt = [&kimaradtak, elso](std::optional<MABHiany> mi, const std::string& torzsszam) {
        // Uses the MABHiany value itself as the index, so the mandatory fields' values must run
        // from 0 in MABKotelezoMezok order.
        kimaradtak[mi ? static_cast<size_t>(*mi) : elso - 1].Dolgozo(torzsszam);
    };
    // Then the employees in it whose claims lack their proof.
    for (MABHiany mi : MABIgazolasFajtak()) kimaradtak.push_back({Q(MABIgazolasOka(mi)), {}});
    k.hianyos = [&kimaradtak, elso](MABHiany mi, const std::string& torzsszam) {
        // Counts proof reasons from MABHiany::Eltartottak, so MABIgazolasFajtak must list
        // consecutive values starting there.
        kimaradtak[elso + size_t(mi) - size_t(MABHiany::Eltartottak)].Dolgozo(torzsszam);
    };
    // 1908M forms the payroll has left since they were built are named and
    // written only when the user agrees.
    k.elavult = [](const std::vector<std::string>& sorNelkul,
                   const std::vector<std::string>& ujraszamolando) {
        std::vector<Kimaradas> okok = {
            {QStringLiteral("%1 dolgozónak van 1908M bevallása, de a hónapban már nincs számfejtése:"), {}},
            {QStringLiteral("%1 dolgozó hónapját újra kell számfejteni, 1908M bevallása a korábbi "
                            "számfejtésből készült:"),
             {}}};
        for (const std::string& t : sorNelkul) okok[0].Dolgozo(t);
        for (const std::string& t : ujraszamolando) okok[1].Dolgozo(t);
        return ui::MessageBox(QStringLiteral("Üzenet"),
                              QStringLiteral("Az alábbi 1908M bevallások nem a hónap mostani számfejtését "
                                             "tartalmazzák:\n\n") +
                                  KimaradasSzoveg(okok) +
                                  QStringLiteral("\n\nA hónap számfejtése után futtassa újra az 1908M és az "
                                                 "1908A összesítést! Ennek ellenére elkészíti az "
                                                 "adatszolgáltatás fájlt?"),
                              ui::Icon::Question, ui::Yes | ui::No, ui::No) == ui::Yes;
    };
    // A file already there is replaced only when the user agrees; asked once
    // the declaration is known to go out.
    bool megtartva = false;
    // Captures k by reference, and AdatszolgaltatasIras calls it only after every check and the
    // stale question have passed.
    k.irhato = [&k] { return FelulirasJovahagyva({k.fajl}); };
    // The writer gives an empty text for Kesz and Megtartva and a message for every other result.
    // The second lambda builds the closing box.
    FajlIras(
        k.fajl,
        [&] {
            switch (AdatszolgaltatasIras(k)) {
                case MABadatszEredmeny::Kesz:
                    return QString();
                case MABadatszEredmeny::Megtartva:
                    megtartva = true;
                    return QString();
                case MABadatszEredmeny::NincsOsszesites:
                    return QStringLiteral("Nem létezik ilyen összesítés!");
                case MABadatszEredmeny::KozbenValtozott:
                    return QStringLiteral(
                        "A hónap 1908M vagy 1908A adatait, illetve számfejtését közben egy másik "
                        "munkaállomás módosította, ezért a fájl nem készült el. Indítsa újra az "
                        "adatszolgáltatást!");
                // Reached by ElteroOsszesites, with the list that k.elteresek filled.
                default:
                    return ElteresSzoveg(elteresek);
            }
        },
        [&kimaradtak, elso, &megtartva, &k] {
            // Megtartva shows no closing box.
            if (megtartva) return true;  // the question said that nothing was written
            // The sheets it writes leave out the rows of another year's income.
            TellLatePayments(LatePayments(k.honap));
            // True when any reason in [tol, ig) holds an employee. The first group is the
            // master-field and no-1908M reasons, the second the proof reasons.
            const auto van = [&kimaradtak](size_t tol, size_t ig) {
                return std::any_of(kimaradtak.begin() + long(tol), kimaradtak.begin() + long(ig),
                                   [](const Kimaradas& ok) { return !ok.dolgozok.empty(); });
            };
            const bool kimaradt = van(0, elso), hianyos = van(elso, kimaradtak.size());
            // The declarant's own number, as the file carries it from the 1908A, is in every return of it.
            const QString bevallo = Q(EVAdoazonositoHiba(
                DM1->TableMABOSZ
                    ->Lookup("HONAP;JELLEG", {db::Variant(k.honap), db::Variant(k.jelleg)}, "CEGADOAZ")
                    .ToString()));
            QStringList de;
            if (kimaradt)
                de << QStringLiteral(
                    "a hónapban kifizetést kapott dolgozók közül nem mindenki szerepel benne");
            // The file goes out incomplete only until the records are typed
            // and the declaration built again.
            if (hianyos)
                de << QStringLiteral(
                    "hiányzó törzsadatok miatt nem minden bevallás teljes benne: rögzítse a hiányzó "
                    "adatokat, majd futtassa újra az 1908M és az 1908A összesítést");
            if (!bevallo.isEmpty()) de << QStringLiteral("hibás benne a bevalló adóazonosító jele");
            // The clauses are joined with ", és ". A missing employee and a bad tax id give "...,
            // de <first>, és <third>!".
            const QString kesz = QStringLiteral("Az adatszolgáltatás fájl elkészült, de ") +
                                 de.join(QStringLiteral(", és ")) + QStringLiteral("!");
            return KimaradasJelzes(QStringLiteral("Üzenet"), kesz, kimaradtak, {bevallo});
        });
}

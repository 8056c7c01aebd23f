/*
 * Builds the monthly sole trader data return for one owner over a range of months of the
 * processing year, together with the dialog that starts it. EVAdatszolgaltatasIras checks the
 * months, locates the company and the owner, and sums the owner's payroll items through
 * Lekerdezes. It then writes the XML header, the cells of sheets 0A and 0C and, when there are
 * periods without contribution, sheet 0E. In the dialog, HonapBetoltes fills in the owner and his
 * latest month, and Inditas settles the missing months with the user before the write. The lines
 * returned, periods and late payments left out, go to ListBox1.
 */
#include "tax/monthly/MABEVadatsz.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <set>
#include <stdexcept>

#include "core/DataModule1.h"
#include "core/Feluliras.h"
#include "core/LatePayments.h"
#include "core/ListaKeret.h"
#include "core/StartValues.h"
#include "core/helpers/Azonositok.h"
#include "core/helpers/FormXml.h"
#include "core/helpers/ParameterCodes.h"
#include "core/helpers/PaymentYear.h"
#include "core/helpers/SegedUnit.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/DayNumber.h"
#include "platform/os/Text.h"
#include "platform/ui/ControlKinds.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/QtString.h"
#include "tax/monthly/MABEVNev.h"
#include "tax/monthly/MABOsszesit.h"

namespace {

using F = TMABEVadatszForm;
// clang-format off
const ui::ControlRow<F> kSorok[] = {
//   member          kind        name         caption                   cell     tag
    {&F::Label2,     ui::Label,  "Label2",    "-tól",                   {0, 2}},
    {&F::MaskEdit2,  ui::Edit,   "MaskEdit2", "",                       {1, 1},  2},
    {&F::Label3,     ui::Label,  "Label3",    "-ig",                    {1, 2}},
    {&F::Label4,     ui::Label,  "Label4",    "Dolgozó :",              {2, 0}},
    {&F::MaskEdit3,  ui::Edit,   "MaskEdit3", "",                       {2, 1}},
    {&F::Label5,     ui::Label,  "Label5",    "",                       {2, 2}},
    {&F::Label10,    ui::Label,  "Label10",   "EV adóazon. :",          {11, 0}},
    {&F::Edit5,      ui::Edit,   "Edit5",     "",                       {11, 1}},
    {&F::Label11,    ui::Label,  "Label11",   "Adatsz. Alk. min. :",    {12, 0}},
    {&F::Edit6,      ui::Edit,   "Edit6",     "",                       {12, 1}},
    {&F::Label12,    ui::Label,  "Label12",   "TEAOR :",                {13, 0}},
    {&F::Edit7,      ui::Edit,   "Edit7",     "",                       {13, 1}},
    {&F::Label13,    ui::Label,  "Label13",   "Fő tevékenység :",       {14, 0}},
    {&F::Edit8,      ui::Edit,   "Edit8",     "",                       {14, 1}},
};
// clang-format on

std::vector<db::Table*> Tablak() {
    // The constructor borrows these tables with ReadOnly access: the form only reads them.
    return {DM1->TableJogcim, DM1->TableDolgozo, DM1->TableSzamfejt, DM1->TableCegek, DM1->TableNyugP};
}

// Pads a month number to two characters with "0" for the file name.
std::string Ketjegyu(const std::string& honap) { return FixKitolt(honap, 2, "0", 1); }

// Day 0 means no date and leaves the cell empty.
std::string Datum(double d) { return d == 0 ? std::string() : FixDatum(8, d); }

// A query over the owner's rows of the months paid within the year, after
// `elso` (its select and joins); the payroll table is tSzamf.
db::Query& Lekerdezes(db::Query& q, const EVKellekek& k, const std::string& elso,
                      const std::string& tobbi = {}) {
    // The caller's select and joins must name the payroll table tSzamf; the query is returned
    // unopened so callers can bind their own parameters, such as :jogcim, before Open.
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    q.SetSQL(elso +
             " WHERE tSzamf.SF_DGTORZSSZAM = :torzsszam AND tSzamf.SF_HONAP >= :m1 AND tSzamf.SF_HONAP <= :m2"
             " AND " +
             InYearCondition("tSzamf.SF_KIFIZDAT") + tobbi);
    q.ParamByName("torzsszam").SetAsString(k.torzsszam);
    q.ParamByName("m1").SetAsInteger(k.m1);
    q.ParamByName("m2").SetAsInteger(k.m2);
    BindInYear(q);
    return q;
}

std::string Szamfejt() { return db::SqlName(DM1->TableSzamfejt->TableName) + " tSzamf"; }
std::string JogcimJoin() {
    return " INNER JOIN " + db::SqlName(DM1->TableJogcim->TableName) +
           " tJogc ON tJogc.JC_KOD = tSzamf.SF_JCKOD";
}

// A zero amount leaves the cell empty instead of writing 0.
std::string Szoveg(long long v) { return v == 0 ? std::string() : std::to_string(v); }

std::string EvJogcimDatum(const EVKellekek& k, const std::string& jogcim, const std::string& mezo) {
    db::Query q;
    Lekerdezes(
        q, k, "SELECT tSzamf." + mezo + " AS DATUM FROM " + Szamfejt(),
        " AND tSzamf.SF_JCKOD = :jogcim ORDER BY tSzamf.SF_HONAP, tSzamf.SF_KIFIZDAT, tSzamf.SF_SORSZAM");
    q.ParamByName("jogcim").SetAsString(jogcim);
    q.Open();
    // Takes the first row by month, payment date and number; with no row the date is empty.
    return q.Eof() ? std::string() : Datum(q.FieldByName("DATUM").AsDateTime());
}

bool EvKiesoNapNincs(const EVKellekek& k) {
    db::Query q;
    Lekerdezes(q, k, "SELECT COUNT(tSzamf.SF_JCKOD) AS DARAB FROM " + Szamfejt() + JogcimJoin(),
               " AND tJogc.JC_JARULKOD > '00'");
    q.Open();
    // True when the owner has no row of an item without contribution in the months, so sheet 0E
    // can be skipped.
    return q.FieldByName("DARAB").AsInteger() == 0;
}

}  // namespace

std::string EVFajlNev(const std::string& cegKod, const std::string& m1, const std::string& m2,
                      const std::string& jelleg) {
    // Joins the company code, "EV_", both months at two characters each and the kind into the file
    // name.
    return cegKod + "EV_" + Ketjegyu(m1) + "_" + Ketjegyu(m2) + "_" + jelleg + ".xml";
}

const char* const kEVForditottIdoszak = "A kezdő hónap nem lehet későbbi, mint a záró hónap!";

std::vector<int> EVSzamfejtesNelkuliHonapok(const EVKellekek& k) {
    db::Query q;
    Lekerdezes(q, k, "SELECT DISTINCT tSzamf.SF_HONAP AS HONAP FROM " + Szamfejt());
    q.Open();
    std::set<int> vannak;
    // Months that have at least one row paid in the year.
    for (; !q.Eof(); q.Next()) vannak.insert(int(q.FieldByName("HONAP").AsInteger()));
    std::vector<int> nincsenek;
    // Example: months 1 to 3 with rows only in month 2 give {1, 3}, in rising order.
    for (int honap = k.m1; honap <= k.m2; ++honap)
        if (!vannak.count(honap)) nincsenek.push_back(honap);
    return nincsenek;
}

std::string EVSzamfejtesNelkuliSzoveg(const std::vector<int>& honapok) {
    std::string s = "A vállalkozónak nincs számfejtése a következő hónapokban: ";
    // Months are joined with ", " and written by FixEgesz at width 2, and the text ends in a
    // period.
    for (size_t i = 0; i < honapok.size(); ++i) s += (i ? ", " : "") + FixEgesz(honapok[i], 2);
    return s + ".";
}

double EvJogcimOsszeg(const EVKellekek& k, const std::string& jogcim, const std::string& mezo) {
    db::Query q;
    Lekerdezes(q, k, "SELECT SUM(tSzamf." + mezo + ") AS OSSZESEN FROM " + Szamfejt(),
               " AND tSzamf.SF_JCKOD = :jogcim");
    q.ParamByName("jogcim").SetAsString(jogcim);
    q.Open();
    // The SUM over the owner's rows of the item in the months.
    return q.FieldByName("OSSZESEN").AsFloat();
}

namespace {

// The owner's sums of the months that the return's cells are made of.
struct EVOsszegek {
    double s706 = 0, s707 = 0, s70x = 0;  // income of the business (706A, 707A, 700A and 701A)
    double s306 = 0, s307 = 0, s30x = 0;  // its contributions (306, 307, 300 and 301)
    double s146 = 0;
    long double eredmeny = 0;  // income less contributions
    bool pozitiv = false;      // the cells of the allowance count only then
};

EVOsszegek EVOsszegekSzamitasa(const EVKellekek& k) {
    const auto osszeg = [&k](const char* jogcim) { return EvJogcimOsszeg(k, jogcim, "SF_OSSZEG"); };
    EVOsszegek o;
    o.s706 = osszeg("706A"), o.s707 = osszeg("707A"), o.s70x = osszeg("700A") + osszeg("701A");
    o.s306 = osszeg("306"), o.s307 = osszeg("307"), o.s30x = osszeg("300") + osszeg("301");
    o.s146 = osszeg("146");
    // Income less contributions per pair, in long double: 706A of 1000 and 306 of 300 with nothing
    // else give 700, so pozitiv is true; zero or a loss makes it false.
    o.eredmeny = (static_cast<long double>(o.s706) - o.s306) + (static_cast<long double>(o.s707) - o.s307) +
                 (static_cast<long double>(o.s70x) - o.s30x);
    o.pozitiv = o.eredmeny > 0;
    return o;
}

// The company and the owner, located; the minimum wage of the value set.
double EVMinimalber(const EVKellekek& k) {
    // Locating moves the company and employee cursors, which CegMezo, EVCellak and the caller's
    // header then read, so this must run before them; each failure throws with its own message.
    if (!LocateCompany()) throw std::runtime_error("Ilyen cég nem létezik!");
    if (!DM1->TableDolgozo->Locate("DG_TORZSSZAM", db::Variant(k.torzsszam)))
        throw std::runtime_error("Ilyen törzsszám nem létezik!");
    // The guaranteed minimum wage is the value set row of type "0" with the parameter's code, and
    // its numeric value is returned.
    const db::Variant minber = DM1->TableErtekkeszlet->Lookup(
        "EK_TIPUS;EK_ERTEK", {db::Variant("0"), db::Variant(param::kGuaranteedMinimumWage)}, "EK_ERTEKNUM");
    if (minber.IsNull()) throw std::runtime_error("Hiányzik az értékkészlet 0 típusú, 32a értékű sora!");
    return minber.ToDouble();
}

// A field of the company located in the register, trimmed.
std::string CegMezo(const char* mezo) {
    // Reads whichever company row is current, so LocateCompany must have run first.
    return os::TrimWhitespace(DM1->TableCegek->FieldByName(mezo).AsString());
}

// One cell of the return: its id, its text and whether it is written.
struct EVCella {
    const char* eazon;
    std::string ertek;
    // False leaves the cell out of the file.
    bool feltetel = true;
};

// What the return's sheets 0A and 0C hold.
struct EVFej {
    std::string adoszam, evAdoaz, alkMin;  // the company's
    std::string tol, ig;                   // the first and the last day of the months
    // The owner's name as SplitName divides DG_NEV.
    NameParts nev;
};

std::vector<EVCella> EVCellak(const EVKellekek& k, const EVFej& fej, const EVOsszegek& o, double minber) {
    // Reads the located employee row, which EVMinimalber has placed.
    db::Table& dg = *DM1->TableDolgozo;
    const auto dgMezo = [&dg](const char* f) { return dg.FieldByName(f).AsString(); };
    // A one-word name is kept whole as the family name.
    const NameParts leany = SplitName(dgMezo("DG_LEANYKNEV")), anyja = SplitName(dgMezo("DG_ANYJANEV"));
    // Kerekit rounds, and the result is written as decimal text.
    const auto kerek = [](long double x) { return std::to_string(Kerekit(x)); };
    const auto szoveg = [&k](const char* jogcim, const char* mezo) {
        return Szoveg(Kerekit(static_cast<long double>(EvJogcimOsszeg(k, jogcim, mezo))));
    };
    // An empty text (a zero sum) becomes "0" for cells that must always hold a number.
    const auto nulla = [](const std::string& s) { return s.empty() ? std::string("0") : s; };
    const double csalkedv = dg.FieldByName("DG_CSALKEDV").AsFloat();
    const std::string s330 = szoveg("330", "SF_OSSZEG");
    // The two bases are added before rounding, so the cell holds one rounded total rather than two
    // rounded halves.
    const std::string s300301 =
        Szoveg(Kerekit(static_cast<long double>(EvJogcimOsszeg(k, "300", "SF_JARALAP")) +
                       EvJogcimOsszeg(k, "301", "SF_JARALAP")));
    // Cells carrying pozitiv as their third element are written only when the result is above
    // zero.
    const bool pozitiv = o.pozitiv;
    // clang-format off
    return {
        {"0A0001C001A", fej.adoszam},
        {"0A0001C002A", fej.evAdoaz},
        {"0A0001C004A", dgMezo("DG_OSTERMIGSZAM")},
        {"0A0001C005A", dgMezo("DG_CSALGAZDNYILVSZAM")},
        {"0A0001C006A", os::TrimWhitespace(dgMezo("DG_TITULUS"))},
        {"0A0001C007A", fej.nev.family},
        {"0A0001C008A", fej.nev.given},
        // Two letters in the file's own code page.
        {"0A0001C009A", FixKitolt(os::UpperAscii(os::TrimWhitespace(dgMezo("DG_ALLAMP"))), 2, " ", 0)},
        {"0A0001C013A", leany.family},
        {"0A0001C014A", leany.given},
        {"0A0001C015A", dgMezo("DG_NEM")},
        {"0A0001C016A", anyja.family},
        {"0A0001C017A", anyja.given},
        {"0A0001C018A", dgMezo("DG_SZULHELY")},
        {"0A0001C019A", Datum(dg.FieldByName("DG_SZULDAT").AsDateTime())},
        {"0A0001C020A", CegMezo("CG_IRSZ")},
        {"0A0001C021A", CegMezo("CG_VAROS")},
        {"0A0001C022A", CegMezo("CG_KOZTER")},
        {"0A0001C023A", CegMezo("CG_KOZTERJEL")},
        {"0A0001C024A", CegMezo("CG_HAZSZ")},
        {"0A0001C025A", CegMezo("CG_EPULET")},
        {"0A0001C026A", CegMezo("CG_LEPCSOHAZ")},
        {"0A0001C027A", CegMezo("CG_EMELET")},
        {"0A0001C028A", CegMezo("CG_AJTO")},
        {"0A0001C040A", CegMezo("CG_UGYINT")},
        {"0A0001C041A", CsakSzam(CegMezo("CG_TEL"))},
        {"0A0001D001A", fej.tol},
        {"0A0001D002A", fej.ig},
        {"0A0001D004A", k.egyHonap ? "H" : "N"},
        {"0A0001E001A", "X"},
        {"0A0001E006A", dgMezo("DG_TAJSZ")},
        {"0C0001B001A", fej.adoszam},
        {"0C0001B002A", fej.evAdoaz},
        {"0C0001B003A", "1"},
        {"0C0001B004A", fej.tol},
        {"0C0001B005A", fej.ig},
        {"0C0001B006A", dgMezo("DG_NYUGALKMIN2")},
        {"0C0001B007A", fej.alkMin},
        {"0C0001B008A", "01"},
        {"0C0001C001A", pozitiv ? "I" : "N"},
        {"0C0001C002A", dg.FieldByName("DG_VALLALKMINBER").AsFloat() < minber ? "N" : "I"},
        {"0C0001D0001CA", nulla(szoveg("330", "SF_JARALAP"))},
        {"0C0001D0002CA", s330},
        {"0C0001D0005CA", s330},
        {"0C0001D0010CA", kerek(csalkedv), pozitiv},
        {"0C0001D0011AA", kerek(o.s146), pozitiv},
        {"0C0001D0011CA", "0", pozitiv},
        {"0C0001D0012AA", kerek(static_cast<long double>(csalkedv) - o.s146), pozitiv},
        {"0C0001D0012CA", kerek((static_cast<long double>(csalkedv) - o.s146) * 0.15L), pozitiv},
        {"0C0001D0013CA", kerek(o.eredmeny), pozitiv},
        {"0C0001D0014CA", nulla(szoveg("306", "SF_JARALAP"))},
        {"0C0001D0015CA", kerek(o.s706)},
        {"0C0001D0016CA", kerek(static_cast<long double>(o.s706) - o.s306), pozitiv},
        {"0C0001D0017CA", kerek(o.s306)},
        {"0C0001D0018CA", kerek(o.s707)},
        {"0C0001D0019CA", kerek(static_cast<long double>(o.s707) - o.s307), pozitiv},
        {"0C0001D0020CA", kerek(o.s307)},
        {"0C0001D0021CA", szoveg("304", "SF_OSSZEG")},
        // The bases of 300 and 301 in the one cell, once.
        {"0C0001D0022CA", nulla(s300301)},
        {"0C0001D0023CA", kerek(o.s70x)},
        {"0C0001D0024CA", kerek(static_cast<long double>(o.s70x) - o.s30x), pozitiv},
        {"0C0001D0025CA", kerek(o.s30x)},
        {"0C0001D0026CA", kerek(o.eredmeny), pozitiv},
    };
    // clang-format on
}

void EVFejlecIras(FormXmlWriter& xml, const EVFej& fej) {
    // The header names form 1958 and the declarant by the owner's name; trimming leaves no stray
    // blank when one part of the name is empty.
    xml.Tag("nyomtatvanyinformacio");
    xml.Element("nyomtatvanyazonosito", "1958");
    xml.Tag("adozo");
    xml.Element("nev", os::TrimWhitespace(fej.nev.family + " " + fej.nev.given));
    xml.Element("adoszam", fej.adoszam);
    xml.Element("adoazonosito", fej.evAdoaz);
    xml.Tag("/adozo");
    xml.Tag("idoszak");
    xml.Element("tol", fej.tol);
    xml.Element("ig", fej.ig);
    xml.Tag("/idoszak");
    xml.Tag("/nyomtatvanyinformacio");
}

// Sheet 0E: the periods without contribution, fourteen rows and the child
// care periods beside work. Returns a line for each period left out.
std::vector<std::string> EVKiesoIdoszakokIras(FormXmlWriter& xml, const EVKellekek& k, const EVFej& fej) {
    std::vector<std::string> kimaradt;
    const std::string nyugAlkMin = DM1->TableDolgozo->FieldByName("DG_NYUGALKMIN2").AsString();
    int tetel = 1;
    // The sheet's eight head cells repeat the ids, the period and the two minimum-wage fields,
    // numbered 001 to 008.
    for (const std::string& v : {fej.adoszam, fej.evAdoaz, std::string("1"), fej.tol, fej.ig, nyugAlkMin,
                                 fej.alkMin, std::string("01")})
        xml.Cell("0E0001B" + FixEgesz(tetel++, 3) + "A", v);
    // Values 1 and 3 move the 205 periods, and 2 and 3 the 210 periods, out of the numbered rows
    // into rows 15 and 16.
    const std::string gyed = DM1->TableDolgozo->FieldByName("DG_GYEDGYESMELLETTI").AsString();
    db::Query q;
    Lekerdezes(q, k,
               "SELECT tSzamf.SF_JCKOD, tJogc.JC_KOD, tJogc.JC_NEV, tJogc.JC_JARULKOD, tSzamf.SF_TOL, "
               "tSzamf.SF_IG"
               " FROM " +
                   Szamfejt() + JogcimJoin(),
               " AND tJogc.JC_JARULKOD > '00' ORDER BY tSzamf.SF_HONAP, tSzamf.SF_TOL, tSzamf.SF_JCKOD");
    q.Open();
    int n = 1;
    for (; !q.Eof(); q.Next()) {
        const std::string kod = q.FieldByName("SF_JCKOD").AsString();
        // A 205 or 210 row goes into the numbered rows only when this flag does not move it to
        // rows 15 and 16; any other item always does.
        const bool beir = (kod != "205" && kod != "210") || (kod == "205" && gyed != "1" && gyed != "3") ||
                          (kod == "210" && gyed != "2" && gyed != "3");
        // Rows 1 to 14 are filled in the query's order by month, start and item; from the
        // fifteenth on nothing is written.
        if (n >= 15) {
            // The form has fourteen rows: say which period is left out.
            if (beir)
                kimaradt.push_back("A(z) " + kod + " jogcím " +
                                   DatumSzoveg(q.FieldByName("SF_TOL").AsDateTime()) + " - " +
                                   DatumSzoveg(q.FieldByName("SF_IG").AsDateTime()) +
                                   " időszaka nem fér el a 14 soron, kimaradt az adatszolgáltatásból.");
            continue;
        }
        if (beir) {
            // Row ids have four digits: row 3 gives 0E0001C0003, whose cells AA, BA and CA hold
            // the contribution code and the two days.
            const std::string sor = "0E0001C" + FixEgesz(n, 4);
            xml.Cell(sor + "AA", q.FieldByName("JC_JARULKOD").AsString());
            xml.Cell(sor + "BA", Datum(q.FieldByName("SF_TOL").AsDateTime()));
            xml.Cell(sor + "CA", Datum(q.FieldByName("SF_IG").AsDateTime()));
        }
        ++n;
    }
    if (gyed == "1" || gyed == "3") {
        // Row 15 holds the first 205 period of the months by month, payment date and number, and
        // row 16 the first 210 period in the same way.
        xml.Cell("0E0001C0015BA", EvJogcimDatum(k, "205", "SF_TOL"));
        xml.Cell("0E0001C0015CA", EvJogcimDatum(k, "205", "SF_IG"));
    }
    if (gyed == "2" || gyed == "3") {
        xml.Cell("0E0001C0016BA", EvJogcimDatum(k, "210", "SF_TOL"));
        xml.Cell("0E0001C0016CA", EvJogcimDatum(k, "210", "SF_IG"));
    }
    return kimaradt;
}

}  // namespace

std::vector<std::string> EVAdatszolgaltatasIras(const EVKellekek& k) {
    if (k.m1 > k.m2) throw std::invalid_argument(kEVForditottIdoszak);
    // A month without the owner's rows would go out as a nil return.
    const std::vector<int> nincs = EVSzamfejtesNelkuliHonapok(k);
    // Fails when no month has rows, or when the months without rows differ from those the caller
    // agreed to leave out in kihagyottHonapok; the message lists the months without rows.
    if (int(nincs.size()) == k.m2 - k.m1 + 1 || nincs != k.kihagyottHonapok)
        throw std::invalid_argument(EVSzamfejtesNelkuliSzoveg(nincs));
    // Locates the company and the owner first, because the header fields and cells below read
    // their current rows.
    const double minber = EVMinimalber(k);
    const int ev = std::stoi(FeldolgozasiEv);
    // The period runs from the first day of m1 to the last day of m2 in the processing year.
    const EVFej fej{CegMezo("CG_ADOSZAM"),
                    CegMezo("CG_EVADOAZ"),
                    CegMezo("CG_ALKMINADATSZ"),
                    FixDatum(8, os::EncodeDate(ev, k.m1, 1)),
                    FixDatum(8, os::EncodeDate(ev, k.m2, os::DaysInMonth(ev, k.m2))),
                    SplitName(DM1->TableDolgozo->FieldByName("DG_NEV").AsString())};
    const EVOsszegek osszegek = EVOsszegekSzamitasa(k);

    FormXmlWriter xml(k.fajl);
    xml.Begin();
    xml.Tag("nyomtatvany");
    EVFejlecIras(xml, fej);
    xml.Tag("mezok");
    // Cells whose feltetel is false, the allowance cells when the result is not positive, are not
    // written.
    for (const EVCella& cella : EVCellak(k, fej, osszegek, minber))
        if (cella.feltetel) xml.Cell(cella.eazon, cella.ertek);
    std::vector<std::string> kimaradt;
    // Sheet 0E is written only when the owner has a row without contribution in the months.
    if (!EvKiesoNapNincs(k)) kimaradt = EVKiesoIdoszakokIras(xml, k, fej);
    xml.Tag("/mezok");
    xml.Tag("/nyomtatvany");
    xml.Finish();
    // Late payments of the months, for this owner alone, are reported as left out after the file
    // is finished.
    for (const LatePayment& p : LatePaymentsOfMonths(k.m1, k.m2, EmployeesBetween(k.torzsszam, k.torzsszam)))
        kimaradt.push_back(LatePaymentLeftOut(p.employee, p.date, ev));
    return kimaradt;
}

TMABEVadatszForm::TMABEVadatszForm(QWidget* parent)
    : TMABKeretForm({"MABEVadatszForm", QStringLiteral("Havi adó/EV havi adóbevallás adatszolgáltatás"),
                     QStringLiteral("Adatszolg."), true, 2},
                    parent) {
    ui::ControlBuilder b;
    b.Build(*this, this, kSorok);
    // The end month takes two digits only; the disabled fields just show the owner and the
    // company's data.
    MaskEdit2->setInputMask("99");
    MaskEdit2->setMaximumWidth(40);
    for (QLineEdit* e : {MaskEdit3, Edit5, Edit6, Edit7, Edit8}) e->setEnabled(false);
    setTabOrder(MaskEdit1, MaskEdit2);
    setTabOrder(MaskEdit2, ComboBox1);
    MaskEdit2->installEventFilter(this);
    // Each change of the end month renames the file and checks again whether the run may start.
    connect(MaskEdit2, &QLineEdit::textChanged, this, [this] {
        FajlnevBeallit();
        NyomtatasMehet();
    });
    connect(MaskEdit2, &QLineEdit::editingFinished, this, [this] { HonapElhagyas(MaskEdit2); });
    // The list of left-out periods and messages spans the grid's four columns below the controls.
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    Racs()->addWidget(ListBox1, 33, 0, 1, 4);
    // The value set table is borrowed without the ReadOnly option that the other tables get.
    Tables().Borrow(*DM1->TableErtekkeszlet);
    for (db::Table* t : Tablak()) Tables().Borrow(*t, {LoanAccess::ReadOnly});
}

TMABEVadatszForm::~TMABEVadatszForm() = default;

void TMABEVadatszForm::HonapBetoltes() {
    Label5->clear();
    MaskEdit3->clear();
    // Without the company located the owner stays empty, and Indithato then refuses the run.
    if (!LocateCompany()) return;
    db::Table& ceg = *DM1->TableCegek;
    Edit5->setText(Q(ceg.FieldByName("CG_EVADOAZ").AsString()));
    Edit6->setText(Q(ceg.FieldByName("CG_ALKMINADATSZ").AsString()));
    Edit7->setText(Q(ceg.FieldByName("CG_TEAOR").AsString()));
    Edit8->setText(Q(ceg.FieldByName("CG_FOTEV").AsString()));
    const std::string adoaz = CegEVAdoazonosito();
    if (!adoaz.empty()) {
        // The owner as the 1908M run tells him apart (EVTulajdonos), so that
        // he is declared on this return whenever that one leaves him out.
        db::Query q;
        // Only owners with payroll rows; the first row in number order names him, and a missing
        // owner is reported in the list.
        EVTulajdonosRekordjai(q, adoaz, true);
        if (q.Eof()) {
            ListBox1->addItem(QStringLiteral("Nem található egyéni vállalkozó a számfejtésben."));
        } else {
            MaskEdit3->setText(Q(q.FieldByName("DG_TORZSSZAM").AsString()));
            Label5->setText(Q(q.FieldByName("DG_NEV").AsString()));
        }
    }
    const std::string tulaj = Szoveg(MaskEdit3);
    if (tulaj.empty()) return;
    db::Query q;
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    // Months with rows of any payment year; they come in month order, so Last gives the latest,
    // which becomes both start and end month.
    q.SetSQL("SELECT DISTINCT SF_HONAP FROM " + db::SqlName(DM1->TableSzamfejt->TableName) +
             " WHERE SF_DGTORZSSZAM = :t ORDER BY SF_HONAP");
    q.ParamByName("t").SetAsString(tulaj);
    q.Open();
    if (q.Eof()) return;
    q.Last();
    const QString honap = Q(q.FieldByName("SF_HONAP").AsString());
    MaskEdit1->setText(honap);
    MaskEdit2->setText(honap);
}

std::string TMABEVadatszForm::FajlNev(const std::string& cegKod) {
    return EVFajlNev(cegKod, Szoveg(MaskEdit1), Szoveg(MaskEdit2), Jelleg());
}

// A run needs an end month and an owner; the start month is not checked here.
bool TMABEVadatszForm::Indithato() { return !Szoveg(MaskEdit2).empty() && !Szoveg(MaskEdit3).empty(); }

void TMABEVadatszForm::Inditas() {
    EVKellekek k;
    k.m1 = std::stoi(Szoveg(MaskEdit1));
    k.m2 = std::stoi(Szoveg(MaskEdit2));
    // Equal months mark the return as one of a single month, which the 0A0001D004A cell writes as
    // "H".
    k.egyHonap = Szoveg(MaskEdit1) == Szoveg(MaskEdit2);
    k.torzsszam = Szoveg(MaskEdit3);
    k.fajl = S(Edit4->text());
    const QString uzenet = QStringLiteral("Üzenet");
    // Checked here so that a reversed range is told to the user instead of reaching
    // EVAdatszolgaltatasIras, which would throw the same text.
    if (k.m1 > k.m2) {
        ui::MessageBox(uzenet, Q(kEVForditottIdoszak), ui::Icon::Warning, ui::Ok);
        return;
    }
    // Every month of the period is declared, or the user is told which is not.
    const std::vector<int> nincs = EVSzamfejtesNelkuliHonapok(k);
    const QString nincsSzoveg = Q(EVSzamfejtesNelkuliSzoveg(nincs));
    // With no month having rows there is nothing to declare, so the run stops.
    if (int(nincs.size()) == k.m2 - k.m1 + 1) {
        ui::MessageBox(uzenet, nincsSzoveg + QStringLiteral("\nAz adatszolgáltatás fájl nem készült el."),
                       ui::Icon::Warning, ui::Ok);
        return;
    }
    if (!nincs.empty()) {
        // The default answer is No; on Yes the missing months are passed on, so the check in
        // EVAdatszolgaltatasIras accepts them.
        if (ui::MessageBox(
                uzenet,
                nincsSzoveg +
                    QStringLiteral("\nElkészüljön az adatszolgáltatás fájl a többi hónap adataival?"),
                ui::Icon::Question, ui::Yes | ui::No, ui::No) != ui::Yes)
            return;
        k.kihagyottHonapok = nincs;
    }
    // The run stops if the user refuses to overwrite an existing file.
    if (!FelulirasJovahagyva({k.fajl})) return;
    FajlIras(
        k.fajl,
        [&] {
            // Every line the writer returns, left-out periods and late payments, is added to the
            // list.
            for (const std::string& sor : EVAdatszolgaltatasIras(k)) ListBox1->addItem(Q(sor));
            return QString();
        },
        [&] {
            // The declarant's own number is the return's.
            if (const QString bevallo = Q(EVAdoazonositoHiba(CegEVAdoazonosito())); !bevallo.isEmpty()) {
                ui::MessageBox(uzenet,
                               QStringLiteral("Az adatszolgáltatás fájl elkészült, de hibás benne a bevalló "
                                              "adóazonosító jele!\n\n") +
                                   bevallo +
                                   (nincs.empty() ? QString() : QStringLiteral("\n\n") + nincsSzoveg),
                               ui::Icon::Warning, ui::Ok);
                return true;
            }
            if (nincs.empty()) return false;
            ui::ShowMessage(QStringLiteral("Az adatszolgáltatás fájl elkészült. ") + nincsSzoveg);
            return true;
        });
}

/*
 * Lays out the declaration helper as a single title band holding the company and parameter lines,
 * one line per kSorok entry with its rounded total, and the headcount line. Before printing,
 * QRBand1BeforePrint walks the payroll rows the form left in DM1->Query1 and adds each row into
 * every line whose pay items include its code. A line may count only domestic or only foreign
 * employees, and may scale the amount by the income tax rate or by two value-set percentages. The
 * form sets m1, m2, KifizDat and Allomany before Preview, and the computed cells read them, and
 * the Decimal sums, at print time.
 */
#include "lists/summary/List_BevalSegQR.h"

#include <algorithm>
#include <initializer_list>

#include "core/DataModule1.h"
#include "core/Nyomtatas.h"
#include "core/helpers/ParameterCodes.h"
#include "core/helpers/TaxRate.h"
#include "platform/ui/QtString.h"

namespace {

using report::Align;

// This selects which employees a line counts: all of them, those without a foreign postcode, or
// those with one.
enum class Kulf { Mind, Belfoldi, Kulfoldi };

// A line: its caption, its pay items and how a row's amount counts.
struct Sor {
    const char* caption;
    // A row counts in every line that lists its code, so one row can feed several lines, e.g. 306
    // feeds both the total health contribution line and its "term." line.
    std::initializer_list<const char*> kodok;
    // The rate used is kIncomeTaxRate.
    bool tizenot = false;  // 15 % of the amount
    Kulf kulf = Kulf::Mind;
    bool gyed = false;  // × the two pension contribution rates of child-care pay
};

// clang-format off
const Sor kSorok[TList_BevalSegQRForm::kSorok] = {
    {"Munkáltatói személyi jövedelemadó :",          {"320", "321", "322"}},
    {"Osztalékelőleg adója :",                       {"150"}, true},
    {"Magánszemély osztaléka utáni adó :",           {"152"}, true},
    {"Belföldi magánszemély osztaléka utáni adó :",  {"152"}, true, Kulf::Belfoldi},
    {"15%-os forrásadó :",                           {"150", "152"}, true},
    {"Külföldi magánszemély osztaléka utáni adó :",  {"152"}, true, Kulf::Kulfoldi},
    {"Munkaerő piaci járulék dolgozói :",            {"304"}},
    {"Szociális hozzájárulási adó :",                {"330"}},
    {"SZHA kedvezmények :",                          {"328"}},
    {"Nyugdíjjárulék :",                             {"300", "301"}},
    {"GYED, GYES, GYET nyugdíjjáruléka :",           {"205", "210"}, false, Kulf::Mind, true},
    {"Egészségbiztosítási járulék :",                {"306", "307"}},
    {"Egészségbiztosítási járulék term. :",          {"306"}},
    {"Egészségbiztosítási járulék pénz. :",          {"307"}},
    {"Egészségügyi szolgáltatási járulék :",         {"342"}},
    {"SZHA levonás :",                               {"326"}},
    {"Szakképzési hozz. 1,5% :",                     {"351"}},
    {"Egyszerűsített foglalkoztatás közterhe :",     {"281B"}},
    {"SZHA összesen :",                              {"334A", "334B", "341A", "341B"}},
    {"Term. jut. adó kedv. :",                       {"334A"}},
    {"Term. jut. adó. nem kedv. :",                  {"334B"}},
    {"SZHA term. kedv. :",                           {"341A"}},
    {"SZHA term. nem kedv. :",                       {"341B"}},
};
// clang-format on

Decimal Szazadresz(double value) {
    // Raising the scale by two shifts the decimal point two places, turning a percentage into a
    // fraction, e.g. 10 becomes 0.10.
    Decimal d = ToDecimal(value);
    d.scale += 2;
    return d;
}

// This is the numeric value of the type-0 value-set row; the form refuses to preview when "17" or
// "18" is needed but missing.
double ErtekNum(const char* ertek) {
    return DM1->TableErtekkeszlet
        ->Lookup("EK_TIPUS;EK_ERTEK", {db::Variant("0"), db::Variant(ertek)}, "EK_ERTEKNUM")
        .ToDouble();
}

QString Ceg(const char* field) { return Q(DM1->TableCegek->FieldByName(field).AsString()); }

}  // namespace

TList_BevalSegQRForm::TList_BevalSegQRForm() : QuickRep1(QStringLiteral("List_BevalSegQRForm")) {
    QuickRep1.BeforePrint = [this](bool&) { QRBand1BeforePrint(); };
    QuickRep1.OnPreview = [this] { ShowReportPreview(QuickRep1, QStringLiteral("List_BevalSegQRForm")); };

    // The whole report is this one 270-high band, so it prints once, not once per record.
    auto& band = QuickRep1.AddTitle(270);
    QRBand1 = AddListHeader(band, QStringLiteral("0001. összesítő bevallási segédlet"));
    double y = QRBand1.bottom + 2;
    const ParamLines line(band, y, 60, 190);
    line.Add(QStringLiteral("Bank :"), [] { return Ceg("CG_BANKSZLA"); });
    line.Add(QStringLiteral("Hónap :"), [this] { return m1 + " - " + m2; });
    line.Add(QStringLiteral("Kifiz. dát. :"), [this] { return KifizDat; });
    // This prints the EK_ERTEKCHAR of the type-0 row for the processing-year parameter, followed
    // by "/" and the first month.
    line.Add(QStringLiteral("Bevallási időszak :"), [this] {
        return Q(DM1->TableErtekkeszlet
                     ->Lookup("EK_TIPUS;EK_ERTEK", {db::Variant("0"), db::Variant(param::kProcessingYear)},
                              "EK_ERTEKCHAR")
                     .ToString()) +
               "/" + m1;
    });
    y += 2;
    band.Label(0, y, 190, QStringLiteral("A bevallásra kötelezett adatai:")).Bold();
    y += 6;
    line.Add(
        QStringLiteral("Adószáma :"), [] { return Ceg("CG_ADOSZAM"); }, 5);
    line.Add(
        QStringLiteral("Neve :"), [] { return Ceg("CG_NEV"); }, 5);
    line.Add(
        QStringLiteral("Levelezési címe :"),
        [] {
            // The address is joined from the company's nine address fields in this order.
            return CimOsszefuz(*DM1->TableCegek,
                               {"CG_IRSZ", "CG_VAROS", "CG_KOZTER", "CG_KOZTERJEL", "CG_HAZSZ", "CG_EPULET",
                                "CG_LEPCSOHAZ", "CG_EMELET", "CG_AJTO"});
        },
        5);
    line.Add(
        QStringLiteral("Ügyintéző :"), [] { return Ceg("CG_UGYINT"); }, 5);
    band.Label(0, y, 190, QStringLiteral("A bevallást ezer forintra kerekítve kell elvégezni!")).Size(7);
    y += 6;
    // Inside the class, kSorok is the line count, while ::kSorok is the table of captions and
    // codes.
    for (int i = 0; i < kSorok; ++i) {
        band.Label(0, y, 90, QString::fromUtf8(::kSorok[i].caption));
        band.Computed(
            90, y, 40, [this, i] { return QString::number(Kerekit(Osszegek[i])); }, Align::Right);
        y += 5;
    }
    band.Computed(0, y + 2, 130, [this] { return LetszamSor(); });
}

QString TList_BevalSegQRForm::LetszamSor() const {
    // The width of 10 right-aligns the figure after the caption.
    const QString szam = QString::asprintf("%10.2f", Allomany);
    if (m1 == "1" && m2 == "12") return QStringLiteral("Éves statisztikai állományi létszám:") + szam;
    if (m1 == m2) return QStringLiteral("Statisztikai állományi létszám:") + szam;
    // Other month ranges print no headcount line.
    return {};
}

void TList_BevalSegQRForm::QRBand1BeforePrint() {
    db::Query& q = *DM1->Query1;
    // The sums are cleared before each print, so a second preview does not add to the first.
    Osszegek.fill(Decimal{});
    const Decimal tizenot = ToDecimal(kIncomeTaxRate);
    for (q.First(); !q.Eof(); q.Next()) {
        const std::string jc = q.FieldByName("SF_JCKOD").AsString();
        const Decimal osszeg = ToDecimal(q.FieldByName("SF_OSSZEG").AsFloat());
        const std::string torzsszam = q.FieldByName("SF_DGTORZSSZAM").AsString();
        for (int i = 0; i < kSorok; ++i) {
            const Sor& s = ::kSorok[i];
            if (std::find_if(s.kodok.begin(), s.kodok.end(), [&](const char* k) { return jc == k; }) ==
                s.kodok.end())
                continue;
            Decimal ertek = osszeg;
            // A foreign employee is one whose DG_KULFIRSZ is not blank after trimming; it is
            // looked up for each row of each filtered line.
            if (s.kulf != Kulf::Mind) {
                const bool kulfoldi =
                    !LookupText(*DM1->TableDolgozo, "DG_TORZSSZAM", torzsszam, "DG_KULFIRSZ")
                         .trimmed()
                         .isEmpty();
                if (kulfoldi != (s.kulf == Kulf::Kulfoldi)) continue;
            }
            // Both adjustments replace the amount rather than add to it. For example, with rates
            // of 10 and 0.5, a 100000 child-care row counts as 100000 × 0.105 = 10500.
            if (s.tizenot) ertek = Multiply(osszeg, tizenot);
            if (s.gyed) ertek = Multiply(osszeg, Add(Szazadresz(ErtekNum("17")), Szazadresz(ErtekNum("18"))));
            Osszegek[i] = Add(Osszegek[i], ertek);
        }
    }
    // Query1 is rewound after the pass, leaving it at its first row.
    q.First();
    LocateCompany();
}

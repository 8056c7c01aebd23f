/*
 * Lays out the printed master sheet of one employee, reading every value from the shared query
 * DM1->Query1. The page header carries the title, and a single detail band holds captions and
 * values in two columns, taken in turn from kTetelek: even entries go left, odd ones right. A row
 * steps down by kSor, or by twice that when either of its items is one of the long texts drawn on
 * two lines. Entries with no field name are built from several fields instead. Before each print
 * the query goes back to its first row.
 */
#include "masterdata/List_TorzslapQR.h"

#include <functional>
#include <string>

#include "core/DataModule1.h"
#include "core/Nyomtatas.h"
#include "masterdata/DolgozoLapok.h"
#include "platform/db/Query.h"

namespace {

constexpr double kSor = 5.5;  // mm a row
// The two columns of captions and values.
constexpr double kFelirat[2] = {0, 97};
// A caption's box runs from its column's start to its value: 48 mm wide in both columns (0→48,
// 97→145).
constexpr double kErtek[2] = {48, 145};
// The right column's values, starting at 145, end at 190: the width of the closing rule.
constexpr double kErtekSzeles = 45;

// One entry of the sheet. A null field sends the entry down a composed path, picked by its
// caption.
struct Tetel {
    const char* felirat;
    const char* mezo;  // nullptr: the value is the row's own
};

// Left and right of each row, in order.
// clang-format off
const Tetel kTetelek[] = {
    {"Törzsszám :",               "DG_TORZSSZAM"},      {"Név :",                     "DG_NEV"},
    {"Születési név :",           "DG_LEANYKNEV"},      {"Anyja neve :",              "DG_ANYJANEV"},
    {"Születési hely :",          "DG_SZULHELY"},       {"Születési idő :",           "DG_SZULDAT"},
    {"Adóazonosító jel :",        "DG_ADOAZ"},          {"TAj szám :",                "DG_TAJSZ"},
    {"Munkahely :",               "DG_MHKOD"},          {"FEOR :",                    "DG_FEOR"},
    {"Alk. min. :",               "DG_ALKMIN"},         {"Alk. min. adatszolg :",     "DG_ALKMINADATSZ"},
    {"Bérforma :",                "DG_BERFORM"},        {"Napi köt. óra :",           "DG_NAPIKOTORA"},
    {"Heti köt. óra :",           "DG_HETIKOTORA"},     {"Belépés dátuma:",           "DG_BELEPDAT"},
    {"Kilépés dátuma:",           "DG_KILEPDAT"},       {"Szabadság keret:",          "DG_SZABKER"},
    {"Bet. szab. :",              "DG_BETEGSZABKER"},   {"Munkakör :",                "DG_MUNKAKOR"},
    {"Alapbér :",                 "DG_ALAPBER"},        {"Nyugdíjas :",               "DG_NYUGDIJAS"},
    {"Nyug. törzsszám :",         "DG_NYUGTORZSSZ"},    {"NYJ von :",                 "DG_NYUGJAR"},
    {"EBJ term. von :",           "DG_EGBIZJARTERM"},   {"EBJ pénz. von :",           "DG_EGBIZJARPENZ"},
    {"Munkaerő piaci jár. d. :",  "DG_MPJDOLG"},        {"Érdekképviselet :",         "DG_ERDKEPV"},
    {"MNYP :",                    "DG_MNYP"},           {"MNYP azon :",               "DG_MNYPAZON"},
    {"MNYP belépés :",            "DG_MNYPBEDAT"},      {"Előző MNYP :",              "DG_ELOZOMNYP"},
    {"Előző MNYP belép. dát. :",  "DG_ELOZOMNYPBEDAT"}, {"Előző MNYP kilép. dát. :",  "DG_ELOZOMNYPKIDAT"},
    {"Napi átlagbér :",           "DG_NAPIATL"},        {"Gyermekek száma :",         "DG_GYERMSZAM"},
    {"Beszámító gy. sz. :",       "DG_BESZAMGYERM"},    {"Családi kedvezmény :",      "DG_CSALKEDV"},
    {"Családi járulékkedv. :",    "DG_CSJARKEDVERV"},   {"Fogyatékos kedv. :",        "DG_FOGYKEDV"},
    {"Fogy. :",                   nullptr},             {"Önkéntes EP tagság :",      "DG_ONKEPTTAGS"},
    {"Önkéntes NYP tagság :",     "DG_ONKPTTAGS"},      {"Munkav. megsz. mód. :",     "DG_MEGSZMOD"},
    {"Átlagkereset :",            "DG_ATLAGKER"},       {"Utolsó munkakör :",         "DG_UTMUNKAKOR"},
    {"Vegkielégítés hó (TV) :",   "DG_VEGKIHOTV"},      {"Végki. hó (TV felett) :",   "DG_VEGKIHOTVFEL"},
    {"Felmentési idő kezdete :",  "DG_FELMIDOKEZD"},    {"Felmentési idő vége :",     "DG_FELMIDOVEG"},
    {"Utolsó munkanap :",         "DG_UTMUNKNAP"},      {"Lakhely :",                 nullptr},
    {"Tel. :",                    "DG_TELSZ"},
};
// clang-format on

}  // namespace

TList_TorzslapQRForm::TList_TorzslapQRForm() : QuickRep1(QStringLiteral("List_TorzslapQRForm")) {
    db::Query& q = *DM1->Query1;
    QuickRep1.DataSet = &q;
    QuickRep1.BeforePrint = [this](bool&) { QuickRep1BeforePrint(); };
    QuickRep1.OnPreview = [this] { ShowReportPreview(QuickRep1, QStringLiteral("List_TorzslapQRForm")); };

    auto& header = QuickRep1.AddPageHeader(30);
    QRBand1 = AddListHeader(header, QStringLiteral("Dolgozó törzslapja"));
    header.Height = QRBand1.bottom + 2;

    auto& detail = QuickRep1.AddDetail(0);
    // Builds a getter that reads the field when each record prints, not while the band is laid
    // out.
    auto mezo = [&q](const char* field) { return [&q, field] { return LapMezo(q, field); }; };
    // A value wider than its box shrinks; the long texts (a job, the way the
    // employment ended, the address line) take two lines in a smaller size,
    // and their row two rows' height; in capitals more, moving the rows below.
    auto ketSoros = [&detail](double x, double y, std::function<QString()> value) {
        // Two lines fit the row only because the text is drawn smaller (size 8) and wraps.
        report::Control& c = detail.Computed(x, y, kErtekSzeles, std::move(value)).Size(8).Wrap(true);
        c.Height = report::LinesHeight(c.Font, 2);
    };
    // Accepts a null field (the composed entries) and answers false for it.
    auto hosszu = [](const char* field) {
        for (const char* f : {"DG_MUNKAKOR", "DG_MEGSZMOD", "DG_UTMUNKAKOR"})
            if (field && std::string(field) == f) return true;
        return false;
    };
    double y = 1;
    bool ketSor = false;
    int i = 0;
    for (const Tetel& t : kTetelek) {
        // Entry 0 goes left and entry 1 right, and so on; with 53 entries the last one, "Tel. :",
        // sits alone on the left.
        const int oszlop = i++ % 2;
        const QString felirat = QString::fromUtf8(t.felirat);
        detail.Label(kFelirat[oszlop], y, kErtek[oszlop] - kFelirat[oszlop], felirat);
        if (hosszu(t.mezo)) {
            ketSoros(kErtek[oszlop], y, mezo(t.mezo));
            ketSor = true;
        } else if (t.mezo) {
            detail.Computed(kErtek[oszlop], y, kErtekSzeles, mezo(t.mezo)).Shrink();
        } else if (felirat == QStringLiteral("Fogy. :")) {
            detail.Computed(kErtek[oszlop], y, kErtekSzeles,
                            [&q] { return LapMezo(q, "DG_FOGYKEZD") + "-" + LapMezo(q, "DG_FOGYVEG"); });
        } else {
            // The town, below it the address line, below that the postcode.
            detail.Computed(kErtek[oszlop], y, kErtekSzeles, mezo("DG_VAROS")).Shrink();
            // The town takes one row, the two-line address the next two, and the postcode the
            // fourth (y + 3·kSor).
            ketSoros(kErtek[oszlop], y + kSor, [&q] { return DolgozoCimSor(q); });
            detail.Computed(kErtek[oszlop], y + 3 * kSor, kErtekSzeles, mezo("DG_IRSZ"));
        }
        if (oszlop == 1) {
            // A long text in either column makes the whole row taller. For example, "Bet. szab."
            // with "Munkakör" steps 11 mm rather than 5.5.
            y += ketSor ? 2 * kSor : kSor;
            ketSor = false;
        }
    }
    // The address's further lines end below "Tel. :".
    y += 3 * kSor;
    // "Tel." is a left item, so the loop never stepped past its row. The postcode, started one row
    // above it, ends 3 rows below the top of that row, which is where the rule is drawn.
    detail.HLine(0, y, 190);
    // The band ends 2 mm under the rule.
    detail.Height = y + 2;
}

// Runs before printing. The shared query goes back to its first row, wherever an earlier use left
// it, and only then is LocateCompany called.
void TList_TorzslapQRForm::QuickRep1BeforePrint() {
    DM1->Query1->First();
    LocateCompany();
}

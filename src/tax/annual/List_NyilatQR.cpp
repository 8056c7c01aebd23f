/*
 * Builds a printable declaration form, one page per record of Query1, in which an employee either
 * asks the employer to assess the annual personal income tax or declines it. The constructor lays
 * out three bands. The page header shows the current employee's data from Query1 and the
 * employer's data from DM1->TableCegek. The detail band holds the two declaration boxes, and the
 * page footer holds the employer's receipt. The date line and the retention sentence are closures
 * over datum_ and megorzes_, which QuickRep1BeforePrint fills from FeldolgozasiEv just before
 * printing, so those values are read only at print time.
 */
#include "tax/annual/List_NyilatQR.h"

#include "core/DataModule1.h"
#include "core/ListaKeret.h"
#include "core/Nyomtatas.h"
#include "core/StartValues.h"
#include "platform/db/Table.h"
#include "platform/ui/QtString.h"

namespace {

using report::Align;

// Dotted signature line shared by both declarations in the detail band and by the employer's
// receipt in the footer.
const QString kAlairas = QStringLiteral("...................................");

}  // namespace

TList_NyilatQRForm::TList_NyilatQRForm() : QuickRep1(QStringLiteral("List_NyilatQRForm")) {
    QuickRep1.DataSet = &Query1;
    QuickRep1.Font.size = 9;
    QuickRep1.FirstPageHeader = true;
    QuickRep1.LastPageFooter = true;
    // The bool flag the report hands in is left unchanged, so this hook only prepares the data and
    // the texts and never cancels the print.
    QuickRep1.BeforePrint = [this](bool&) { QuickRep1BeforePrint(); };
    QuickRep1.OnPreview = [this] { ShowReportPreview(QuickRep1, QStringLiteral("List_NyilatQRForm")); };
    // Full usable width; full-width elements take w, and value columns take w minus their left
    // offset, e.g. 190 - 45 = 145 for the employee rows.
    const double w = 190;

    // The page header: the current employee's and the employer's data.
    auto& header = QuickRep1.AddPageHeader(100);
    header
        .Memo(0, 0, w, 14,
              QStringLiteral("Nyilatkozat\nA 2016. évi személyi jövedelemadó munkáltató (társas vállalkozás) "
                             "által történő megállapítás kérésére, vagy arról, hogy a magánszemély nem kér "
                             "megállapítást"))
        .Bold()
        .Alignment = Align::Center;
    // Running vertical cursor for the header band; every element below is placed at y, and y is
    // then advanced.
    double y = 16;
    header.Label(0, y, 60, QStringLiteral("A dolgozó")).Bold();
    y += 5;
    // Captures y by reference, so each call adds a caption/value row and moves the cursor 4.5
    // down: the employee rows land at 21, 25.5, 30 … 52.5, which leaves y at 57.
    auto dolgozo = [&](const QString& caption, std::function<QString()> value) {
        header.Label(5, y, 40, caption);
        header.Computed(45, y, w - 45, std::move(value)).Shrink();  // a long name or address
        y += 4.5;
    };
    // Returns a closure rather than a string, so the field is read from Query1's current record
    // each time the band prints, and each page shows its own employee.
    auto mezo = [this](const char* field) {
        return [this, field] { return report::FieldText(Query1, QString::fromUtf8(field)); };
    };
    dolgozo(QStringLiteral("neve :"), mezo("DG_NEV"));
    dolgozo(QStringLiteral("törzsszáma :"), mezo("DG_TORZSSZAM"));
    dolgozo(QStringLiteral("születési neve :"), mezo("DG_LEANYKNEV"));
    dolgozo(QStringLiteral("anyja neve :"), mezo("DG_ANYJANEV"));
    dolgozo(QStringLiteral("adóazonosító jele :"), mezo("DG_ADOAZ"));
    dolgozo(QStringLiteral("születési ideje :"), mezo("DG_SZULDAT"));
    dolgozo(QStringLiteral("születési helye :"), mezo("DG_SZULHELY"));
    // City first, then the street parts joined by CimOsszefuz, then the postal code, separated by
    // three spaces; the employer's address below starts with the postal code instead.
    dolgozo(QStringLiteral("címe :"), [this] {
        return Q(Query1.FieldByName("DG_VAROS").AsString()) + "   " +
               CimOsszefuz(Query1,
                           {"DG_KOZTER", "DG_KOZTERJEL", "DG_HAZSZ", "DG_EPULET", "DG_EMELET", "DG_AJTO"}) +
               "   " + Q(Query1.FieldByName("DG_IRSZ").AsString());
    });
    y += 2;
    header.Label(0, y, 60, QStringLiteral("A munkáltató")).Bold();
    y += 5;
    // The employer rows read whatever record TableCegek is on when the page prints;
    // QuickRep1BeforePrint calls LocateCompany before the first page.
    dolgozo(QStringLiteral("neve :"), [] { return Q(DM1->TableCegek->FieldByName("CG_NEV").AsString()); });
    dolgozo(QStringLiteral("címe :"), [] {
        return CimOsszefuz(*DM1->TableCegek, {"CG_IRSZ", "CG_VAROS", "CG_KOZTER", "CG_KOZTERJEL", "CG_HAZSZ",
                                              "CG_EPULET", "CG_LEPCSOHAZ", "CG_EMELET", "CG_AJTO"});
    });
    dolgozo(QStringLiteral("adószáma :"),
            [] { return Q(DM1->TableCegek->FieldByName("CG_ADOSZAM").AsString()); });
    y += 2;
    header
        .Memo(
            0, y, w, 40,
            QStringLiteral(
                "Figyelem: Ha a 2016. év végén a magánszemélynek felróható okból keletkezik 10 ezer forintot "
                "meghaladó befizetendő adókülönbözete /pl.: az adóévben a munkáltatónak  a  fennálló  "
                "körülmények  ellenére  családi  kedvezmény, adókedvezmény érvényesítését jogalap nélkül "
                "kérte/,  akkor nem kérheti a munkáltatói adómegállapítást,  mert  a fizetendő emelt összegű "
                "adó miatt 16SZJA bevallást kell benyújtania, vagy részére a NAV adóbevallási tervezetet "
                "készít. 16SZJA bevallást kell benyújtania továbbá az egyéni vállalkozónak is, kivéve a "
                "tevékenységét az adóév egészében szüneteltető egyéni vállalkozót.\n"
                "Nem  kérheti  a munkáltatói adómegállapítást az a magánszemély sem,  aki a családi "
                "járulékkedvezmény havi vagy negyedéves összegét úgy érvényesítette, hogy arra nem volt "
                "jogosult, és így befizetési kötelezettsége keletkezett.\n"
                "Felhívjuk a figyelmet, hogy a fenti felsorolás nem teljeskörű."))
        .Size(8);
    // Worked through: y reaches 79.5 when the 40-high notice is placed, so the band is set to
    // 120.5, one unit below the notice, replacing the 100 passed to AddPageHeader.
    header.Height = y + 41;

    // The two declarations, a page per employee.
    auto& detail = QuickRep1.AddDetail(110);
    // Every record starts a new page, so each employee gets a separate sheet with the header
    // above.
    detail.ForceNewPage = true;
    // The date field is also a closure over datum_, so the year set in QuickRep1BeforePrint is
    // used even though the band is built here.
    auto datumSor = [this](report::Band& band, double x, double yy) {
        band.Computed(x, yy, 90, [this] { return datum_; });
    };
    // Puts the dotted line and its caption 4.5 below it in the right column, from x = 110 to 190,
    // which matches w.
    auto alairas = [&detail](double yy, const QString& caption) {
        detail.Label(110, yy, 80, kAlairas, Align::Center);
        detail.Label(110, yy + 4.5, 80, caption, Align::Center);
    };
    // The detail band has its own coordinates, so the cursor restarts near its top.
    y = 2;
    // First box spans y 2 to 54; its date row sits at 44 and the signature line at 42, with the
    // caption at 46.5, all inside the box.
    detail.Rectangle(0, y, w, 52);
    detail
        .Memo(2, y + 2, w - 4, 9,
              QStringLiteral("16NY29\nNyilatkozat a személyi jövedelemadó munkáltató által történő "
                             "megállapításához"))
        .Bold()
        .Alignment = Align::Center;
    detail.Memo(
        2, y + 12, w - 4, 26,
        QStringLiteral("Kijelentem, hogy 2016. évben csak olyan jövedelmem volt, amelyre nézve kérhetem "
                       "a munkáltatómat /társaságomat/ a személyi jövedelemadóm megállapítására és ezzel "
                       "összefüggő elszámolásra.\n"
                       "Az ehhez szükséges igazolásokat,  nyilatkozatokat - amennyiben munkáltatóm "
                       "/társaságom/ vállalja az adómegállapítást - 2017. március 20-áig részére  átadom.  "
                       "Tudomásul  veszem,  hogy a 2016. évre vonatkozó adóbevallási kötelezettségem más "
                       "módon nem teljesítem.\n"
                       "\n"
                       "A  nyilatkozat a BEVALLÁSSAL egyenértékű."));
    datumSor(detail, 4, y + 42);
    alairas(y + 40, QStringLiteral("A munkavállaló aláírása"));
    // Moves to 58, leaving a gap of 2 below the first box; the second box then spans 58 to 98.
    y += 56;
    detail.Rectangle(0, y, w, 40);
    detail.Memo(2, y + 2, w - 4, 5, QStringLiteral("16NY30 ")).Bold().Alignment = Align::Center;
    detail.Memo(2, y + 9, w - 4, 14,
                QStringLiteral("Kijelentem, hogy nem kérem a 2016. évi jövedelmeim utáni munkáltatói (az "
                               "adóbevallással egyenértékű) adómegállapítást."));
    datumSor(detail, 4, y + 30);
    alairas(y + 28, QStringLiteral("A munkavállaló aláírása"));
    // The footnote goes at 100 and the band height becomes 106, just below it.
    y += 42;
    detail.Label(0, y, w, QStringLiteral("* A nyilatkozatok közül csak az egyik írható alá!")).Bold();
    detail.Height = y + 6;

    // The receipt.
    auto& footer = QuickRep1.AddPageFooter(30);
    footer.Label(0, 2, 80, QStringLiteral("A nyilatkozatot átvettem :"));
    datumSor(footer, 0, 8);
    footer.Label(110, 8, 80, kAlairas, Align::Center);
    footer.Label(110, 12.5, 80, QStringLiteral("A munkáltató aláírása"), Align::Center);
    // The retention text can run past one line, so it wraps within a fixed height of 9.
    footer.Computed(0, 20, w, [this] { return megorzes_; }).Wrap().Height = 9;
}

// Rewinds Query1 so printing starts with the first employee, then sets the two year-dependent
// texts. FeldolgozasiEv must hold a number that std::stoi accepts, otherwise std::stoi throws.
// Example: "2016" gives the date line "……… 2017. …hó …nap" and a retention deadline of 2022.
// december 31.
void TList_NyilatQRForm::QuickRep1BeforePrint() {
    Query1.First();
    LocateCompany();
    const int ev = std::stoi(FeldolgozasiEv);
    datum_ = QStringLiteral("......................... ") + QString::number(ev + 1) +
             QStringLiteral(". ............hó ......nap");
    megorzes_ = QStringLiteral(
                    "A munkáltató által aláírt, az átvételt igazoló másolati példányt a magánszemélynek ") +
                QString::number(ev + 6) + QStringLiteral(". december 31-éig kell megőriznie.");
}

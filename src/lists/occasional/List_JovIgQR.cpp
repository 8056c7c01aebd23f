/*
 * Lays out the income certificate over the rows of DM1->Table1, one detail band per row with the
 * fields M01 to M08. The SOR column steers each row: a "CIM" row widens and bolds the first
 * column, a "LAB" row shows the rule line, and the row after a "VEGE" row starts a new page. The
 * page header locates the row's employee in TableDolgozo by DOLGOZO_KOD, and its lambdas read that
 * record when printed. QuickRep1BeforePrint clears the page-break flag and rewinds Table1 before
 * the first band.
 */
#include "lists/occasional/List_JovIgQR.h"

#include "core/DataModule1.h"
#include "core/ListaKeret.h"
#include "core/Nyomtatas.h"
#include "lists/occasional/Igazolasok.h"
#include "platform/db/Table.h"

namespace {

using report::Align;

// kSzeles is the full width, used for header lines and for the first column of a "CIM" row.
constexpr double kKod = 12;  // mm: the code column
constexpr double kSzeles = 190;

// Reads SOR from Table1's current row; the detail band's handlers use it to tell row kinds apart.
QString Sor() { return MezoSzoveg(*DM1->Table1, "SOR"); }

}  // namespace

TList_JovIgQRForm::TList_JovIgQRForm() : QuickRep1(QStringLiteral("List_JovIgQRForm")) {
    // Unlike the other certificates here, no NeedData or Next call is set up; the rows come from
    // DataSet.
    QuickRep1.DataSet = DM1->Table1;
    QuickRep1.BeforePrint = [this](bool&) { QuickRep1BeforePrint(); };
    QuickRep1.OnPreview = [this] { ShowReportPreview(QuickRep1, QStringLiteral("List_JovIgQRForm")); };

    auto& header = QuickRep1.AddPageHeader(100);
    header.BeforePrint = [this](bool&) { QRBand1BeforePrint(); };
    header.Label(0, 0, kSzeles, QStringLiteral("Jövedelemigazolás"), Align::Center).Size(14).Bold();
    header.Label(0, 8, kSzeles, QStringLiteral("Egészségbiztosítási ellátás megállapításához"), Align::Center)
        .Bold();
    double y = 16;
    auto sor = [&](const QString& cim, std::function<QString()> ertek) {
        header.Label(5, y, 45, cim);
        header.Computed(50, y, kSzeles - 50, std::move(ertek)).Shrink();  // a long name or address
        y += 5;
    };
    // Each call returns a lambda that reads the field when printed, so the header shows whichever
    // employee QRBand1BeforePrint has located.
    auto dolgozo = [](const char* field) {
        return [field] { return MezoSzoveg(*DM1->TableDolgozo, field); };
    };
    header.Label(0, y, kSzeles, QStringLiteral("A munkáltató adatai")).Bold();
    y += 6;
    sor(QStringLiteral("Neve :"), [] { return CegMezo("CG_NEV"); });
    sor(QStringLiteral("Címe :"), [] { return CegCime(); });
    sor(QStringLiteral("Adószáma :"), [] { return CegMezo("CG_ADOSZAM"); });
    y += 2;
    header.Label(0, y, kSzeles, QStringLiteral("A munkavállaló adatai")).Bold();
    y += 6;
    sor(QStringLiteral("Neve :"), dolgozo("DG_NEV"));
    sor(QStringLiteral("Születési neve :"), dolgozo("DG_LEANYKNEV"));
    sor(QStringLiteral("Anyja neve :"), dolgozo("DG_ANYJANEV"));
    sor(QStringLiteral("Állandó lakcíme :"), [] { return DolgozoCime(); });
    sor(QStringLiteral("TAJ :"), dolgozo("DG_TAJSZ"));
    sor(QStringLiteral("Születési helye :"), dolgozo("DG_SZULHELY"));
    sor(QStringLiteral("Születési ideje :"), dolgozo("DG_SZULDAT"));
    sor(QStringLiteral("Munkaviszony kezdete :"), dolgozo("DG_BELEPDAT"));
    sor(QStringLiteral("Munkaviszony vége :"), dolgozo("DG_KILEPDAT"));
    header.Height = y + 4;

    auto& detail = QuickRep1.AddDetail(5);
    detail.BeforePrint = [this](bool&) { DetailBeforePrint(); };
    // Set after a row prints, so the flag applies to the next row's band: the row after "VEGE"
    // opens a new page, and any other row clears it.
    detail.AfterPrint = [this] { vegeUtan_ = Sor() == "VEGE"; };
    // M01 to M08: code, pay item, month, from, to, amount, payment date, spare.
    const struct {
        const char* field;
        double left, width;
        Align align;
    } oszlopok[] = {{"M01", 0, kKod, Align::Left}, {"M02", 13, 55, Align::Left},
                    {"M03", 69, 14, Align::Right}, {"M04", 85, 22, Align::Left},
                    {"M05", 108, 22, Align::Left}, {"M06", 131, 26, Align::Right},
                    {"M07", 159, 22, Align::Left}, {"M08", 182, 8, Align::Left}};
    for (const auto& o : oszlopok) {
        report::Control& c = detail.Field(o.left, 0, o.width, o.field, o.align);
        // Only the first pass sets Oszlop1, so it holds the M01 control; DetailBeforePrint resizes
        // it per row.
        if (!Oszlop1) Oszlop1 = &c;
        if (std::string_view(o.field) == "M02") c.Shrink();  // the pay item's name
    }
    Vonal = &detail.HLine(0, 2.5, kSzeles);
}

void TList_JovIgQRForm::QuickRep1BeforePrint() {
    vegeUtan_ = false;
    DM1->Table1->First();
    LocateCompany();
}

void TList_JovIgQRForm::QRBand1BeforePrint() {
    DM1->TableDolgozo->Locate("DG_TORZSSZAM", DM1->Table1->FieldByName("DOLGOZO_KOD").AsString());
}

void TList_JovIgQRForm::DetailBeforePrint() {
    const QString sor = Sor();
    QuickRep1.Detail()->ForceNewPage = vegeUtan_;
    // The one M01 control serves every row, so width and bold are set for each row in both
    // directions: a "CIM" row spans 190, any other goes back to 12.
    Oszlop1->Width = sor == "CIM" ? kSzeles : kKod;
    if (sor == "CIM")
        Oszlop1->Font.style |= report::Bold;
    else
        Oszlop1->Font.style &= ~report::Bold;
    Vonal->Enabled = sor == "LAB";
}

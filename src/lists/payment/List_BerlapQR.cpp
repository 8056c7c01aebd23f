/*
 * Builds the payslip layout over DM1->Table1, which holds one row per work-table line. A page
 * header shows the employee's workplace, payment place, code, name, month and payment date. A
 * detail band prints each row's code, text and six value columns. Two child bands close each
 * employee: the receipt signature lines, then the banknote split of the payable. Beallit must run
 * before the preview, because the row band reads havi_. QuickRep1BeforePrint resolves the fields
 * and resets the per-print state. Per row, the band carries Kifizetendo from the KIF row to the
 * VEGE row, and after VEGE it forces a new page.
 */
#include "lists/payment/List_BerlapQR.h"

#include "core/DataModule1.h"
#include "core/Nyomtatas.h"
#include "core/helpers/SegedUnit.h"

namespace {

using report::Align;

// With 96 pixels to the inch, 16 px is 16 × 25.4 / 96 ≈ 4.23 mm, 233 px ≈ 61.65 mm and 673 px ≈
// 178.07 mm.
constexpr double kPx = 25.4 / 96;  // the layout's pixel sizes in millimetres
// One detail row, which is also the band height QRBand2BeforePrint restores for each row.
constexpr double kSor = 16 * kPx;
// The text column runs from 11 to about 72.65 mm, ending just before the first value column at 73.
constexpr double kSzoveg = 233 * kPx;
// On a CIM row the text widens to about 178.07 mm, from 11 to about 189.07 mm, over the value
// columns and within the 190 mm line.
constexpr double kCim = 673 * kPx;
// The six value columns start at 73, 92.5 … 170.5 mm; the last box of 17.5 mm ends at 188.
constexpr double kOszlop = 73;  // left edge of the value columns
constexpr double kOszlopSzel = 19.5;
// A value's box leaves a 10 pt digit to the next column, so two amounts
// never run together; a wider amount or head is printed smaller.
constexpr double kErtekSzel = kOszlopSzel - 2;

// Every value is printed as the field's text form.
QString Mezo(const db::Field& field) { return QString::fromStdString(field.AsString()); }
// Looks the field up by name on each call, so it is used only for header values read once per
// page.
QString Mezo(const char* field) { return Mezo(DM1->Table1->FieldByName(field)); }

}  // namespace

// The report walks DM1->Table1. Each band's callbacks fill its controls just before it prints.
TList_BerlapQRForm::TList_BerlapQRForm() : QuickRep1(QStringLiteral("List_BerlapQRForm")) {
    QuickRep1.DataSet = DM1->Table1;
    QuickRep1.BeforePrint = [this](bool&) { QuickRep1BeforePrint(); };
    QuickRep1.OnPreview = [this] { ShowReportPreview(QuickRep1, QStringLiteral("List_BerlapQRForm")); };

    // The header controls sit below the list header: the first line at Fejlec.bottom + 1, the
    // second 5 mm lower and the rule 11 mm lower.
    QRBand1 = &QuickRep1.AddPageHeader(37);
    Fejlec = AddListHeader(*QRBand1, QStringLiteral("Bérlap"), true);
    const double y = Fejlec.bottom + 1;
    QRBand1->Label(0, y, 28, QStringLiteral("Munkahely :"));
    Munkahely = &QRBand1->Label(28, y, 70, {}).Shrink();
    QRBand1->Label(100, y, 28, QStringLiteral("Kifizető hely :"));
    KifizetoHely = &QRBand1->Label(128, y, 62, {}).Shrink();
    DolgozoKod = &QRBand1->Label(0, y + 5, 28, {}).Bold();
    DolgozoNev = &QRBand1->Label(28, y + 5, 70, {}).Bold().Shrink();
    QRBand1->Label(100, y + 5, 16, QStringLiteral("Hónap :"));
    Honap = &QRBand1->Label(116, y + 5, 10, {});
    KifizDatCimke = &QRBand1->Label(130, y + 5, 22, QStringLiteral("Kifiz. dát. :"));
    KifizDat = &QRBand1->Label(152, y + 5, 38, {});
    QRBand1->HLine(0, y + 11, 190);
    QRBand1->BeforePrint = [this](bool&) { QRBand1BeforePrint(); };

    QRBand2 = &QuickRep1.AddDetail(kSor);
    // The code sits at 0–10 mm and the text starts at 11 mm, so they never touch.
    ThJc = &QRBand2->Label(0, 0, 10, {});
    ThMegn = &QRBand2->Label(11, 0, kSzoveg, {}).Shrink();
    for (int i = 0; i < 6; ++i)
        Th[i] = &QRBand2->Label(kOszlop + i * kOszlopSzel, 0, kErtekSzel, {}, Align::Right).Shrink();
    // The line runs mid-row and is enabled only on LAB rows, where it closes a block.
    Vonal = &QRBand2->HLine(0, kSor / 2, 190);
    QRBand2->BeforePrint = [this](bool&) { QRBand2BeforePrint(); };
    QRBand2->AfterPrint = [this] { QRBand2AfterPrint(); };

    // The receipt band hangs off the detail band and is enabled only on a VEGE row, so it prints
    // once per employee.
    QRChildBand1 = &QRBand2->AddChild(30);
    auto& r = *QRChildBand1;
    r.Label(0, 3, 30, QStringLiteral("Számfejtette :"));
    r.HLine(0, 11, 55);
    r.Label(0, 11.5, 55, QStringLiteral("Aláírás"), Align::Center);
    r.Label(65, 3, 30, QStringLiteral("Ellenőrizte :"));
    r.HLine(65, 11, 55);
    r.Label(65, 11.5, 55, QStringLiteral("Aláírás"), Align::Center);
    // Its caption is chosen on the KIF row, and its top is moved by Beallit.
    Atvetel = &r.Label(0, 17, 120, {});
    AtvetelDatumCimke = &r.Label(0, 23, 15, QStringLiteral("Dátum :"));
    AtvetelDatumVonal = &r.HLine(15, 27, 45);
    // Above the band's end, clear of the denominations below.
    r.HLine(130, 25, 60);
    r.Label(130, 25.5, 60, QStringLiteral("Aláírás"), Align::Center);

    // The denomination band is 60 px ≈ 15.9 mm high: captions at 1 mm, counts at 6 mm.
    QRChildBand2 = &QRChildBand1->AddChild(60 * kPx);
    auto& c = *QRChildBand2;
    c.Label(0, 1, 18, QStringLiteral("Címlet :"));
    const char* captions[] = {"20e", "10e", "5000", "2000", "1000", "500", "200",
                              "100", "50",  "20",   "10",   "5",    "2",   "1"};
    for (int i = 0; i < 14; ++i) {
        // The 14 columns step by 12 mm from 20 mm; the last starts at 20 + 13 × 12 = 176 and ends
        // at 187.
        CimletCimke[i] = &c.Label(20 + i * 12, 1, 11, captions[i], Align::Right);
        CimletDarab[i] = &c.Label(20 + i * 12, 6, 11, {}, Align::Right);
    }
    // A payable rounded to 5 forints leaves nothing for the 2 and the 1.
    for (int i : {12, 13}) CimletCimke[i]->Enabled = CimletDarab[i]->Enabled = false;
}

// Monthly mode collapses the denomination band to height 0 and hides the payment date and the
// third value column. Without the date line, the receipt text drops from 17 to 23 mm, taking the
// place the date label would use.
void TList_BerlapQRForm::Beallit(bool havi, bool atvetelDatuma, bool listaDatum) {
    havi_ = havi;
    atvetelDatuma_ = atvetelDatuma;
    QRChildBand2->Height = havi ? 0 : 60 * kPx;
    KifizDatCimke->Enabled = KifizDat->Enabled = Th[2]->Enabled = !havi;
    AtvetelDatumCimke->Enabled = AtvetelDatumVonal->Enabled = atvetelDatuma;
    Atvetel->Top = atvetelDatuma ? 17 : 23;
    Fejlec.DatumMutat(listaDatum);
}

// Runs at the start of each print. The field pointers are found once here, for TH_1 … TH_6 as i +
// 1. Kifizetendo and the lazily loaded employee data are reset so that nothing carries over from
// an earlier print.
void TList_BerlapQRForm::QuickRep1BeforePrint() {
    db::Table& t = *DM1->Table1;
    blokk_ = &t.FieldByName("BLOKK");
    sor_ = &t.FieldByName("SOR");
    thJc_ = &t.FieldByName("TH_JC");
    thMegn_ = &t.FieldByName("TH_MEGN");
    for (size_t i = 0; i < th_.size(); ++i) th_[i] = &t.FieldByName("TH_" + std::to_string(i + 1));
    t.First();
    Kifizetendo = 0;
    LocateCompany();
    valtozatok_.reset();
    dolgozok_.reset();
}

// Loads the history and a separate employee table on the first call of a print. Each call then
// locates the employee by DG_TORZSSZAM and returns the version for the month.
payroll::FieldValues TList_BerlapQRForm::Dolgozo(const std::string& kod, int honap) {
    if (!valtozatok_) {
        valtozatok_.emplace();
        dolgozok_ = SajatDolgozoTabla();
    }
    // An unknown code gives empty values, so the header prints blank texts instead of failing.
    if (!dolgozok_->Locate("DG_TORZSSZAM", db::Variant(kod))) return {};
    return valtozatok_->Honapja(*dolgozok_, honap);
}

// Runs for each page header from the current Table1 row, which is the first row of the employee's
// page.
void TList_BerlapQRForm::QRBand1BeforePrint() {
    // Lookups that find nothing print empty texts.
    const std::string kod = DM1->Table1->FieldByName("DOLGOZO_KOD").AsString();
    const payroll::FieldValues dolgozo = Dolgozo(kod, Mezo("HONAP").toInt());
    const std::string mhKod = dolgozo.Text("DG_MHKOD");
    Munkahely->Caption = LookupText(*DM1->TableMhely, "MH_KOD", mhKod, "MH_NEV");
    // The payment place is reached through the workplace: the employee's DG_MHKOD gives the
    // workplace row, its MH_KHKOD gives the Kifhely row.
    const std::string khKod = LookupText(*DM1->TableMhely, "MH_KOD", mhKod, "MH_KHKOD").toStdString();
    KifizetoHely->Caption = LookupText(*DM1->TableKifhely, "KH_KOD", khKod, "KH_NEV");
    DolgozoKod->Caption = QString::fromStdString(kod);
    // With an empty title, " " + name would start with a space; trimmed() removes it.
    DolgozoNev->Caption =
        QString::fromStdString(dolgozo.Text("DG_TITULUS") + " " + dolgozo.Text("DG_NEV")).trimmed();
    Honap->Caption = Mezo("HONAP");
    KifizDat->Caption = Mezo("KIFIZDAT");
}

// The band is reused for every row, so the height and all captions are reset first; otherwise a
// row would keep the previous row's texts.
void TList_BerlapQRForm::QRBand2BeforePrint() {
    QRBand2->Height = kSor;
    ThJc->Caption.clear();
    ThMegn->Caption.clear();
    for (report::Control* c : Th) c->Caption.clear();
    // Each field read once.
    const QString blokk = Mezo(*blokk_);
    const QString sor = Mezo(*sor_);
    const QString thJc = Mezo(*thJc_);
    const QString thMegn = Mezo(*thMegn_);
    // Only B blocks print data, and not on their LAB and VEGE rows. Other rows print blank, but
    // they still take a row and can draw the line.
    if (blokk.startsWith('B') && sor != "LAB" && sor != "VEGE") {
        ThJc->Caption = thJc;
        ThMegn->Caption = thMegn;
        for (size_t i = 0; i < th_.size(); ++i) Th[i]->Caption = Mezo(*th_[i]);
    }
    Vonal->Enabled = sor == "LAB";
    // A CIM row with text gets the wide box; an empty CIM row or any other row keeps the narrow
    // one.
    ThMegn->Width = sor == "CIM" && !thMegn.isEmpty() ? kCim : kSzoveg;
    // The KIF row carries the payable in its sixth value column (th_[5]). It is rounded with
    // Kerekit, kept in Kifizetendo until the VEGE row, and split into the 14 banknote counts.
    if (thJc == "KIF") {
        ThJc->Caption.clear();
        Kifizetendo = Kerekit(Mezo(*th_[5]).toDouble());
        // A zero payable prints the receipt for the payslip only; any other amount also
        // acknowledges the sum.
        Atvetel->Caption = Kifizetendo == 0 ? QStringLiteral("A bérlap 1 példányát átvettem.")
                                            : QStringLiteral("A fenti összeget és a bérlapot átvettem.");
        const auto darab = CimletBontas(Kifizetendo);
        for (int i = 0; i < 14; ++i) CimletDarab[i]->Caption = QString::number(darab[i]);
    }
    const bool vege = sor == "VEGE";
    // The receipt bands are enabled on the VEGE row only, so they follow the employee's last row.
    QRChildBand1->Enabled = vege;
    // A negative payable is not paid out in cash: no split to print.
    QRChildBand2->Enabled = vege && Kifizetendo > 0 && !havi_;
}

// Set after every row: true only after a VEGE row, so the next employee starts on a new page.
void TList_BerlapQRForm::QRBand2AfterPrint() { QRBand2->ForceNewPage = Mezo(*sor_) == "VEGE"; }

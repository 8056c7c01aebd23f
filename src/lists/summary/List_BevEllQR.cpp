/*
 * Lays out the work table DM1->Table1 on a landscape page, one detail band per record: a page
 * header with month captions, a group header on BLOKK, a detail with name, tax type and thirteen
 * amount columns, a child band with the thousands for account rows, and a second child with
 * account number and text. Each column's three controls are kept in oszlopok_ so that Beallit can
 * switch them by mode and ticked months. The first child's BeforePrint fills ezrek_ from the
 * current record before its computed cells read it. The detail's AfterPrint sets the group's page
 * break after an end row, and Beallit clears it.
 */
#include "lists/summary/List_BevEllQR.h"

#include "core/DataModule1.h"
#include "core/Nyomtatas.h"
#include "lists/summary/List_BevEll.h"
#include "platform/db/Table.h"

namespace {

using report::Align;

// Thirteen columns of a company's ten-digit amounts, negative ones too, in
// 7 pt a digit apart: a page on its side, with narrower side margins than
// the other lists'.
constexpr double kMargo = 5, kSzelesseg = 287;  // mm
constexpr double kNev = 0, kAnem = 17.5, kSzeles = 19.5;
// The left edge of month `m`'s column (12: the total), the last ending at the right margin.
double Oszlop(int m) { return kSzelesseg - (13 - m) * kSzeles; }

// A null field prints as an empty cell rather than as whatever AsString returns for null.
QString Mezo(const std::string& field) {
    const db::Field& f = DM1->Table1->FieldByName(field);
    return f.IsNull() ? QString() : QString::fromStdString(f.AsString());
}
// A null amount stays blank instead of printing as zero.
QString Osszeg(const std::string& field) {
    const db::Field& f = DM1->Table1->FieldByName(field);
    return f.IsNull() ? QString() : SzamSzoveg(f.AsFloat());
}
// A row of the accounts block (not its heading or end).
bool SzamlaSor() {
    // Heading (FEJ) and end (VEGE) rows of the block are excluded, so only real account rows get
    // the thousands line.
    const QString sor = Mezo("SOR");
    return Mezo("BLOKK") == QLatin1String("B002") && sor != QLatin1String("FEJ") &&
           sor != QLatin1String("VEGE");
}

}  // namespace

TList_BevEllQRForm::TList_BevEllQRForm() : QuickRep1(QStringLiteral("List_BevEllQRForm")) {
    QuickRep1.Page.orientation = report::Orientation::Landscape;
    QuickRep1.Page.leftMargin = QuickRep1.Page.rightMargin = kMargo;
    QuickRep1.DataSet = DM1->Table1;
    QuickRep1.BeforePrint = [](bool&) { LocateCompany(); };
    QuickRep1.OnPreview = [this] { ShowReportPreview(QuickRep1, QStringLiteral("List_BevEllQRForm")); };

    // There are thirteen captions, and index 12 is the total column, matching Oszlop(12) and the
    // SUM_OSSZEG field.
    const char* const honapok[] = {"Január", "Február", "Március", "Április", "Május", "Június",  "Július",
                                   "Aug.",   "Szept.",  "Október", "Nov.",    "Dec.",  "Összesen"};
    // The height is only provisional and is reset below to end just under the caption row.
    auto& header = QuickRep1.AddPageHeader(40);
    Fejlec = AddListHeader(header, QStringLiteral("Bevallás ellenőrző"), false, kSzelesseg);
    const double y = Fejlec.bottom + 1;
    header.Label(kNev, y, kAnem - kNev, QStringLiteral("Megnevezés")).Size(8);
    header.Label(kAnem, y, 9.5, QStringLiteral("Adónem")).Size(7);
    // The headings are stored as oszlopok_[m][0] so that transfer mode can hide the columns of
    // unticked months.
    for (int m = 0; m < 13; ++m)
        oszlopok_[m][0] =
            &header.Label(Oszlop(m), y, kSzeles, QString::fromUtf8(honapok[m]), Align::Right).Size(8);
    header.Height = y + 5;

    // A block starts on a new page once the previous one has ended.
    QRGroup1 = &QuickRep1.AddGroupHeader(2, QStringLiteral("BLOKK"));
    QRGroup1->HLine(0, 1, kSzelesseg);

    auto& detail = QuickRep1.AddDetail(4);
    detail.Computed(kNev, 0, kAnem - kNev, [] { return Mezo("NEV"); }).Size(7);
    detail.Computed(kAnem, 0, 9.5, [] { return Mezo("ANEM"); }).Size(7);
    for (int m = 0; m < 13; ++m) {
        // Month index m reads field "m+1_OSSZEG", e.g. m = 0 reads "1_OSSZEG", and m = 12 reads
        // the year's SUM_OSSZEG.
        const std::string field = m < 12 ? std::to_string(m + 1) + "_OSSZEG" : "SUM_OSSZEG";
        // The field name is captured by value because the lambda is called at print time, long
        // after the loop has ended.
        oszlopok_[m][1] = &detail
                               .Computed(
                                   Oszlop(m), 0, kSzeles, [field] { return Osszeg(field); }, Align::Right)
                               .Size(7);
    }
    // The flag is set after an end row, so the next BLOKK group starts on a new page; after any
    // other row it is cleared, so there is no break inside a block.
    detail.AfterPrint = [this] { QRGroup1->ForceNewPage = Mezo("SOR") == QLatin1String("VEGE"); };

    ChildBand1 = &detail.AddChild(5);
    // This runs before the band's computed cells, so ezrek_ already holds the current record's
    // thousands when they read it; other rows skip the band entirely.
    ChildBand1->BeforePrint = [this](bool& print) {
        print = SzamlaSor();
        if (!print) return;
        std::array<double, 12> h{};
        for (int m = 0; m < 12; ++m)
            h[m] = DM1->Table1->FieldByName(std::to_string(m + 1) + "_OSSZEG").AsFloat();
        ezrek_ = EzerForintok(h);
    };
    utalando_ = &ChildBand1->Label(kNev, 0.5, kAnem - kNev, QStringLiteral("Utalandó")).Size(7);
    ChildBand1->Label(kAnem, 0.5, 9.5, QStringLiteral("ezer Ft")).Size(7);
    for (int m = 0; m < 13; ++m)
        oszlopok_[m][2] =
            &ChildBand1
                 ->Computed(
                     Oszlop(m), 0.5, kSzeles, [this, m] { return QString::number(ezrek_[m]); }, Align::Right)
                 .Size(7);

    ChildBand2 = &ChildBand1->AddChild(8);
    ChildBand2->Computed(kNev, 0.5, 40, [] { return Mezo("BANKSZLA"); }).Size(7);
    ChildBand2->Computed(40, 0.5, kSzelesseg - 40, [] { return Mezo("SZOVEG"); }).Size(7);
    ChildBand2->HLine(0, 6, kSzelesseg);
}

void TList_BevEllQRForm::Beallit(bool utalando, const std::array<bool, 12>& honapok) {
    Fejlec.Title->Caption =
        utalando ? QStringLiteral("Utalandó tételek") : QStringLiteral("Bevallás ellenőrző");
    // The "Utalandó" caption shows only in transfer mode.
    utalando_->Enabled = utalando;
    bool mind = true;
    // In check mode every column prints. In transfer mode only ticked months print, and mind stays
    // true only if all twelve are ticked.
    for (int m = 0; m < 12; ++m) {
        mind = mind && honapok[m];
        for (report::Control* c : oszlopok_[m]) c->Enabled = !utalando || honapok[m];
    }
    // The total column is shown in transfer mode only when every month is ticked, e.g. ticking
    // January to March hides "Összesen", which would include unticked months.
    for (report::Control* c : oszlopok_[12]) c->Enabled = !utalando || mind;
    // This clears the page break that the last end row of a previous run may have left set.
    QRGroup1->ForceNewPage = false;
}

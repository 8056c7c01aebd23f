/*
 * Prints the payment list from DM1->Query1. Each of its records drives a zero-height detail band
 * that forces a new page and, before printing, reopens Sorok with KifizetendoSorokNyitas and
 * zeroes Osszesen. The sub-detail band then prints a line for each Sorok row and adds that row's
 * SF_OSSZEG to Osszesen, and the footer sub-detail prints the total. The page header names the
 * place from SF_DGKHKOD of DM1->Query1's current record.
 */
#include "lists/payment/List_KifizQR.h"

#include "core/DataModule1.h"
#include "core/Nyomtatas.h"
#include "lists/payment/List_Kifiz.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace {

using report::Align;

// The dotted line printed at 140 mm, 50 mm wide, after each payable and again after the place's
// total.
constexpr char kAlairas[] = "...................................";

// clang-format off
const std::vector<ListColumn> kOszlopok = {
    {"Dolgozó",     "SF_DGTORZSSZAM", 0,   24, Align::Left,  ColumnFormat::Text},
    {"",            "SF_DGNEV",       24,  60, Align::Left,  ColumnFormat::Text},
    {"Kif. dát.",   "SF_KIFIZDAT",    86,  22, Align::Left,  ColumnFormat::Date},
    {"Kifizetendő", "SF_OSSZEG",      110, 28, Align::Right, ColumnFormat::Amount},
};
// clang-format on

}  // namespace

TList_KifizQRForm::TList_KifizQRForm() : QuickRep1(QStringLiteral("List_KifizQRForm")) {
    QuickRep1.DataSet = DM1->Query1;
    QuickRep1.BeforePrint = [this](bool&) { QuickRep1BeforePrint(); };
    QuickRep1.OnPreview = [this] { ShowReportPreview(QuickRep1, QStringLiteral("List_KifizQRForm")); };

    auto& header = QuickRep1.AddPageHeader(40);
    Fejlec = AddListHeader(header, QStringLiteral("Kifizetési lista"));
    const double y = Fejlec.bottom + 1;
    header.Label(0, y, 30, QStringLiteral("Kifizető hely :"));
    // A page belongs to the place whose detail band started it.
    header
        .Computed(30, y, 160,
                  [] {
                      return LookupText(*DM1->TableKifhely, "KH_KOD",
                                        DM1->Query1->FieldByName("SF_DGKHKOD").AsString(), "KH_NEV");
                  })
        .Shrink();
    header.Height = y + 6;

    auto& columns = QuickRep1.AddColumnHeader(6);
    // One per payment place: it only starts the page and the place's total.
    auto& detail = QuickRep1.AddDetail(0);
    detail.ForceNewPage = true;
    detail.BeforePrint = [this](bool&) { DetailBeforePrint(); };

    auto& rows = QuickRep1.AddSubDetail(5, Sorok);
    AddColumns(columns, 0, rows, Sorok, kOszlopok);
    columns.HLine(0, 5.5, 190);
    rows.Label(140, 0, 50, QString::fromLatin1(kAlairas));
    // Summed as each line prints, so the footer that follows holds exactly this place's lines.
    rows.BeforePrint = [this](bool&) { Osszesen += Sorok.FieldByName("SF_OSSZEG").AsFloat(); };

    // Printed once after the place's rows.
    auto& footer = QuickRep1.AddSubDetail(8, std::function<bool()>());
    footer.HLine(0, 1, 190);
    footer.Label(40, 2, 60, QStringLiteral("Kifizetőhely összesen :")).Bold();
    footer
        .Computed(
            100, 2, 38, [this] { return SzamSzoveg(Osszesen); }, Align::Right)
        .Bold();
    footer.Label(140, 2, 50, QString::fromLatin1(kAlairas));
}

void TList_KifizQRForm::QuickRep1BeforePrint() {
    // Each print run starts at the first record with a zero total.
    DM1->Query1->First();
    Osszesen = 0;
    LocateCompany();
}

void TList_KifizQRForm::DetailBeforePrint() {
    // Zeroed after the place's rows are opened and before any of them prints.
    KifizetendoSorokNyitas(Sorok, Kifizetendok::Kifizetettek);
    Osszesen = 0;
}

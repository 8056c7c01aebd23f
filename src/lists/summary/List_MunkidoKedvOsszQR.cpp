/*
 * Prints a two-line entry per Query1 row, where each row is an employee and a payment date. The
 * top line holds the number, name and date, and the bottom line holds the summed base and employer
 * pension amount; their totals come at the end. The detail band's BeforePrint fills sor_ from the
 * payroll table and adds into AlapOssz and OsszegOssz, which the summary prints.
 * QuickRep1BeforePrint rewinds Query1 and clears both totals before each run.
 */
#include "lists/summary/List_MunkidoKedvOsszQR.h"

#include "core/DataModule1.h"
#include "core/Nyomtatas.h"
#include "platform/db/Table.h"

namespace {

using report::Align;

constexpr double kAlap = 90, kOsszeg = 125, kDatum = 160;  // mm

// A line's payroll rows: those of its employee and payment date, whatever
// their month.
std::string Kulcs(db::Dataset& ds) { return FilterKey(ds, {"SF_DGTORZSSZAM", "SF_KIFIZDAT"}); }

}  // namespace

TList_MunkidoKedvOsszQRForm::TList_MunkidoKedvOsszQRForm()
    : QuickRep1(QStringLiteral("List_MunkidoKedvOsszQRForm")) {
    QuickRep1.DataSet = DM1->Query1;
    QuickRep1.BeforePrint = [this](bool&) { QuickRep1BeforePrint(); };
    QuickRep1.OnPreview = [this] {
        ShowReportPreview(QuickRep1, QStringLiteral("List_MunkidoKedvOsszQRForm"));
    };

    auto& header = QuickRep1.AddPageHeader(40);
    QRBand1 = AddListHeader(header, QStringLiteral("Munkaidő kedvezmény összesítő"));
    const double y = QRBand1.bottom + 1;
    header.Label(0, y, 35, QStringLiteral("Bevallási időszak :"));
    header.Computed(35, y, 100, [this] { return Idoszak; });
    header.Height = y + 6;

    auto& columns = QuickRep1.AddColumnHeader(12);
    columns.HLine(0, 0.5, 190);
    columns.Label(0, 1, 30, QStringLiteral("Törzsszám")).Bold();
    columns.Label(30, 1, 60, QStringLiteral("Név")).Bold();
    columns.Label(kDatum, 1, 30, QStringLiteral("Kifiz. dat."), Align::Right).Bold();
    // The amount headings sit on the second line (y 6), under the names, matching the detail's
    // amounts at y 5.
    columns.Label(kAlap, 6, 30, QStringLiteral("Összeg"), Align::Right).Bold();
    columns.Label(kOsszeg, 6, 30, QStringLiteral("Váll. NYB jár."), Align::Right).Bold();
    columns.HLine(0, 11.5, 190);

    auto& detail = QuickRep1.AddDetail(10);
    detail.BeforePrint = [this](bool&) { DetailBeforePrint(); };
    detail.Computed(0, 0, 30, [this] { return sor_.torzsszam; });
    detail.Computed(30, 0, 100, [this] { return sor_.nev; });
    detail.Computed(
        kDatum, 0, 30, [this] { return sor_.kifizDat; }, Align::Right);
    detail.Computed(
        kAlap, 5, 30, [this] { return SzamSzoveg(sor_.alap); }, Align::Right);
    detail.Computed(
        kOsszeg, 5, 30, [this] { return SzamSzoveg(sor_.osszeg); }, Align::Right);

    auto& summary = QuickRep1.AddSummary(9);
    summary.HLine(0, 0.5, 190);
    summary.Label(0, 2, 30, QStringLiteral("Összesen :")).Bold();
    summary
        .Computed(
            kAlap, 2, 30, [this] { return SzamSzoveg(AlapOssz); }, Align::Right)
        .Bold();
    summary
        .Computed(
            kOsszeg, 2, 30, [this] { return SzamSzoveg(OsszegOssz); }, Align::Right)
        .Bold();
    summary.HLine(0, 8, 190);
}

void TList_MunkidoKedvOsszQRForm::QuickRep1BeforePrint() {
    DM1->Query1->First();
    // Cleared here so that a second preview starts from zero instead of from the first run's
    // totals.
    AlapOssz = OsszegOssz = 0;
    LocateCompany();
}

void TList_MunkidoKedvOsszQRForm::DetailBeforePrint() {
    // The line's rows among its employee's, read through the payroll table's
    // key: a line costs what its employee's rows cost.
    db::Query& q = *DM1->Query1;
    const std::string kulcs = Kulcs(q);
    PayrollRowsOf(q.FieldByName("SF_DGTORZSSZAM").AsString());
    // Cleared first so that a line with no matching row prints empty texts and zero sums, not the
    // previous line's values.
    sor_ = {};
    bool elso = true;
    db::Table& sorok = *DM1->TableSzamfejt;
    // Walks the table from where PayrollRowsOf leaves it to its end, skipping rows of other
    // payment dates. Only the first matching row supplies the texts.
    for (; !sorok.Eof(); sorok.Next()) {
        if (Kulcs(sorok) != kulcs) continue;
        if (elso) {
            sor_.torzsszam = QString::fromStdString(sorok.FieldByName("SF_DGTORZSSZAM").AsString());
            sor_.nev = QString::fromStdString(sorok.FieldByName("SF_DGNEV").AsString());
            sor_.kifizDat = QString::fromStdString(sorok.FieldByName("SF_KIFIZDAT").AsString());
            elso = false;
        }
        // Only item 390 rows add to the amounts; the line's other rows only supply the texts.
        if (sorok.FieldByName("SF_JCKOD").AsString() == "390") {
            sor_.alap += sorok.FieldByName("SF_JARALAP").AsFloat();
            sor_.osszeg += sorok.FieldByName("SF_OSSZEG").AsFloat();
        }
    }
    AlapOssz += sor_.alap;
    OsszegOssz += sor_.osszeg;
}

/*
 * Builds a landscape contributions summary from three chained queries: kinds in Query1, each
 * kind's employees in Query2 and each employee's payroll rows in Query3. Before each employee line
 * prints, DolgozoBeforePrint reopens Query3 and sums the base and amount of every column whose
 * code list holds a row's item code. It then rounds each cell and adds it to the kind's totals and
 * to the grand totals. The report's BeforePrint clears both sets of totals, and each kind's detail
 * band clears the kind totals again. Beallit must set the statements and open Query1 before the
 * preview, and Bezar closes and clears the queries afterward.
 */
#include "lists/summary/List_JarulOsszQR.h"

#include <algorithm>

#include "core/DataModule1.h"
#include "core/Nyomtatas.h"
#include "core/helpers/SegedUnit.h"
#include "platform/db/Table.h"

namespace {

using report::Align;

constexpr double kNev = 22;                   // mm
constexpr double kSzeles = 16.25;             // mm: a column, its 7 pt bold head apart from the next
// 277 − 13 × 16.25 = 65.75 mm, so column 12 starts at 65.75 + 12 × 16.25 = 260.75 and ends at
// exactly 277.
constexpr double kElso = 277 - 13 * kSzeles;  // mm: the first column; the last ends at the right margin
// mm: an amount's box ends with its head and starts an 8 pt digit after the
// column's left edge, so two amounts never run together; a company's total
// of ten digits is printed smaller to fit it.
constexpr double kOsszeg = kSzeles - 1.6;

double OszlopX(size_t i) { return kElso + i * kSzeles; }
// Shifts the box right by kSzeles − kOsszeg = 1.6 mm, so its right edge meets the column's right
// edge: for i = 0 the box runs from 67.35 to 82.0, which is OszlopX(1).
double OsszegX(size_t i) { return OszlopX(i) + kSzeles - kOsszeg; }

// The kind's name of the value set; empty when the set has none.
QString FajtaNev(const std::string& kod) {
    db::Table& t = *DM1->TableErtekkeszlet;
    // A missing row gives an empty name, which the detail band then prints as blank.
    if (!t.Locate("EK_TIPUS;EK_ERTEK", {db::Variant(std::string("2")), db::Variant(kod)})) return {};
    return QString::fromStdString(t.FieldByName("EK_ERTEKNEV").AsString());
}

}  // namespace

// clang-format off
const std::array<TList_JarulOsszQRForm::Oszlop, 13> TList_JarulOsszQRForm::Oszlopok = {{
    {"SZJA",          false, {"320", "321", "322"}},
    {"NYJ",           true,  {"300", "301"}},
    {"EBJ term",      true,  {"306"}},
    {"EBJ pénz",      true,  {"307"}},
    {"MPJ dolg.",     true,  {"304"}},
    {"SZHA",          true,  {"330"}},
    {"SZHA lev.",     true,  {"326"}},
    {"Termadó",       true,  {"334A", "334B"}},
    {"SZHA term.",    true,  {"341A", "341B"}},
    {"Szakkép.",      true,  {"351"}},
    {"EÜ szolg.jár.", true,  {"342"}},
    {"SZHA kedv.",    false, {"328"}, true},
    {"EFO közteher",  false, {"281B"}},
}};
// clang-format on

TList_JarulOsszQRForm::TList_JarulOsszQRForm() : QuickRep1(QStringLiteral("List_JarulOsszQRForm")) {
    for (db::Query* q : {&Query1, &Query2, &Query3}) q->SetSession(&Kapcsolat);
    QuickRep1.Page.orientation = report::Orientation::Landscape;
    QuickRep1.DataSet = &Query1;
    QuickRep1.BeforePrint = [this](bool&) {
        // Both sets of totals are cleared so that a second print or preview of the same report
        // does not add onto the first run's sums.
        for (auto* totals : {&fajta_, &mind_})
            for (auto& cell : *totals)
                for (AmountTotal& t : cell) t.Reset();
        Query1.First();
        // Unticked, the employees are still summed but take no room.
        QRSubDetail1->Height = tetelesen_ ? 10 : 0;
        LocateCompany();
    };
    QuickRep1.OnPreview = [this] { ShowReportPreview(QuickRep1, QStringLiteral("List_JarulOsszQRForm")); };

    auto& header = QuickRep1.AddPageHeader(40);
    QRBand1 =
        AddListHeader(header, QStringLiteral("Járulék összesítő"), false, PrintableWidth(QuickRep1.Page));
    double y = QRBand1.bottom + 1;
    const ParamLines line(header, y, 24, 174);
    line.Add(QStringLiteral("Hónap :"), Parameterek, &Parameterek::honap);
    line.Add(QStringLiteral("Munkahely :"), Parameterek, &Parameterek::munkahely);
    line.Add(QStringLiteral("Dolgozó :"), Parameterek, &Parameterek::dolgozo);
    header.Height = y + 1;

    auto& columns = QuickRep1.AddColumnHeader(12);
    columns.HLine(0, 0.5, 277);
    columns.Label(0, 1, kNev, QStringLiteral("Törzsszám")).Bold();
    columns.Label(kNev, 1, 45, QStringLiteral("Név")).Bold();
    // The small "alap" label on the upper line appears only for columns whose base is printed,
    // matching the cells lambda below.
    for (size_t i = 0; i < Oszlopok.size(); ++i) {
        if (Oszlopok[i].alap)
            columns.Label(OszlopX(i), 1, kSzeles, QStringLiteral("alap"), Align::Right).Bold();
        columns.Label(OszlopX(i), 6, kSzeles, QString::fromUtf8(Oszlopok[i].cim), Align::Right)
            .Size(7)
            .Bold();
    }
    columns.HLine(0, 11.5, 277);

    // Two lines of cells: the bases above, the amounts below.
    auto cells = [](report::Band& band, double top, std::function<long long(size_t, int)> value) {
        for (size_t i = 0; i < Oszlopok.size(); ++i) {
            if (Oszlopok[i].alap)
                band.Computed(
                        OsszegX(i), top, kOsszeg, [value, i] { return QString::number(value(i, 0)); },
                        Align::Right)
                    .Size(8);  // an employee's year fits a column only at this size
            band.Computed(
                    OsszegX(i), top + 5, kOsszeg, [value, i] { return QString::number(value(i, 1)); },
                    Align::Right)
                .Size(8);
        }
    };

    auto& detail = QuickRep1.AddDetail(6);
    detail.BeforePrint = [this](bool&) {
        // The kind's name is fetched and its totals are cleared before Query2 is reopened with the
        // current Query1 row, so the footer shows only this kind's sums.
        fajtaNev_ = FajtaNev(Query1.FieldByName("pALKMIN").AsString());
        for (auto& cell : fajta_)
            for (AmountTotal& t : cell) t.Reset();
        ReopenChained(Query2, Query1);
    };
    detail.Label(0, 0.5, 40, QStringLiteral("Alkalmazási minőség :")).Bold();
    detail.Field(40, 0.5, 10, "pALKMIN").From(Query1).Bold();
    detail.Computed(50, 0.5, 120, [this] { return fajtaNev_; }).Bold();

    // The band pointer is kept so that the report's BeforePrint can set its height from
    // tetelesen_.
    QRSubDetail1 = &QuickRep1.AddSubDetail(10, Query2);
    QRSubDetail1->BeforePrint = [this](bool&) { DolgozoBeforePrint(); };
    QRSubDetail1->Field(0, 0, kNev, "pDOLGOZO").From(Query2);
    QRSubDetail1->Field(kNev, 0, kElso - kNev - 1, "DG_NEV").From(Query2).Shrink();
    // Reads dolgozo_, which DolgozoBeforePrint has just filled for the current Query2 row.
    cells(*QRSubDetail1, 0, [this](size_t i, int s) { return dolgozo_[i][s]; });

    // Printed once after the kind's employees.
    auto& footer = QuickRep1.AddSubDetail(11, std::function<bool()>());
    footer.Label(kNev, 0.5, 40, QStringLiteral("Összesen :")).Bold();
    cells(footer, 0.5, [this](size_t i, int s) { return fajta_[i][s].Value(); });

    auto& summary = QuickRep1.AddSummary(12);
    summary.HLine(0, 0.5, 277);
    summary.Label(kNev, 1.5, 40, QStringLiteral("Összesen :")).Bold();
    cells(summary, 1.5, [this](size_t i, int s) { return mind_[i][s].Value(); });
}

void TList_JarulOsszQRForm::DolgozoBeforePrint() {
    ReopenChained(Query3, Query2);
    // The sums are zeroed for each employee; they are held as double and rounded only at the end.
    std::array<std::array<double, 2>, 13> osszeg{};
    for (Query3.First(); !Query3.Eof(); Query3.Next()) {
        const std::string kod = Query3.FieldByName("SF_JCKOD").AsString();
        for (size_t i = 0; i < Oszlopok.size(); ++i) {
            const auto& kodok = Oszlopok[i].kodok;
            // In Oszlopok each code appears in exactly one column, so a row feeds at most one pair
            // of cells.
            if (std::find(kodok.begin(), kodok.end(), kod) == kodok.end()) continue;
            osszeg[i][0] += Query3.FieldByName("SF_JARALAP").AsFloat();
            osszeg[i][1] += Query3.FieldByName("SF_OSSZEG").AsFloat();
        }
    }
    // Each cell is rounded per employee, then enters the totals.
    for (size_t i = 0; i < Oszlopok.size(); ++i)
        for (int s = 0; s < 2; ++s) {
            // Columns without a printed base keep 0 in the base cell and add nothing to either
            // total.
            if (s == 0 && !Oszlopok[i].alap) {
                dolgozo_[i][s] = 0;
                continue;
            }
            // Only "SZHA kedv." has levonas set; its sum, say 1500, is negated to −1500 before
            // rounding.
            const double v = Oszlopok[i].levonas ? -osszeg[i][s] : osszeg[i][s];
            dolgozo_[i][s] = static_cast<long long>(Kerekit(v));
            // Totals take the rounded value, so a footer equals the sum of the employee cells
            // printed above it. The same holds when the employee band has zero height.
            fajta_[i][s].Add(dolgozo_[i][s]);
            mind_[i][s].Add(dolgozo_[i][s]);
        }
}

// Only Query1 is opened here; Query2 and Query3 are opened through ReopenChained while the report
// prints.
void TList_JarulOsszQRForm::Beallit(const ListSql& fajtak, const ListSql& dolgozok, const ListSql& sorok,
                                    bool tetelesen, bool listaDatum) {
    tetelesen_ = tetelesen;
    for (db::Query* q : {&Query1, &Query2, &Query3}) {
        q->Close();
        q->DatabaseName = DM1->TableSzamfejt->DatabaseName;
    }
    fajtak.Apply(Query1);
    dolgozok.Apply(Query2);
    sorok.Apply(Query3);
    Query1.Open();
    QRBand1.DatumMutat(listaDatum);
}

// Closes the innermost query first. A close that throws is swallowed, so its statement is still
// cleared and the remaining queries are still closed.
void TList_JarulOsszQRForm::Bezar() {
    for (db::Query* q : {&Query3, &Query2, &Query1}) {
        try {
            q->Close();
        } catch (const std::exception&) {
            // Closing a read-only query loses nothing.
        }
        q->SetSQL("");
    }
}

// Payslips of 1,000 employees with about 25 payroll rows each: the fill that
// builds the work table and the recording of every page, then 500 of those
// pages exported to PDF beside Qt's PDF printer drawing the same pages. Each
// is run in turn with its yardstick, medians compared: the plain 500-page
// layout of bench_report (30 rows a page, no data behind it) recorded and
// exported, and Qt's printer.
#include "BenchCompany.h"
#include "InTurn.h"
#include "PlainPayslips.h"
#include "QtBench.h"
#include "QtPdfPrinter.h"

#include <cstdio>
#include <filesystem>

#include "core/ExportQR.h"
#include "core/SegedUnitDb.h"
#include "lists/payment/List_Berlap.h"
#include "lists/payment/List_BerlapQR.h"
#include "platform/db/Transaction.h"
#include "platform/os/DayNumber.h"
#include "platform/os/TempDir.h"
#include "platform/report/Report.h"
#include "support/CompanyFixture.h"

namespace {

using bench::Kod;
using bench::WriteTable;

// The employee count is also the fewest pages the benchmark accepts: one payslip each.
constexpr int kEmployees = 1000;
// The PDF comparison uses as many payslip pages as the plain layout has, so both exports write the
// same number of pages.
constexpr int kPdfPages = plain::kPages;
constexpr int kRounds = 3;

// A year folder with company "001", its pay items, employees and payroll rows.
struct Company : bench::CompanyBase {
    Company() {
        dm->SetCompanyTableNames("001");
        // 22 benefits and deductions, 3 employer's charges.
        std::vector<std::pair<std::string, std::string>> items;
        // 14 codes from 100 to 165 in steps of 5 get type "1"; 8 codes from 300 to 314 get type
        // "3", except 310, which gets "4"; 330, 340 and 350 get "C". That is 25 items, so 25 rows
        // per employee and 25,000 rows in all.
        for (int i = 0; i < 14; ++i) items.push_back({std::to_string(100 + i * 5), "1"});
        for (int i = 0; i < 8; ++i) items.push_back({std::to_string(300 + i * 2), i == 5 ? "4" : "3"});
        for (const char* c : {"330", "340", "350"}) items.push_back({c, "C"});
        WriteTable("Jogcim_001", [&](db::Table& t) {
            for (auto& [kod, tipus] : items) {
                // Codes the table already holds are skipped, so a code is never added twice.
                if (t.Locate("JC_KOD", kod)) continue;
                t.Append();
                t.FieldByName("JC_KOD").SetAsString(kod);
                t.FieldByName("JC_NEV").SetAsString("Jogcím " + kod + " őűŐŰ");
                t.FieldByName("JC_TIPUS").SetAsString(tipus);
                t.FieldByName("JC_SZJAKOT").SetAsString("I");
                t.FieldByName("JC_ELKULADO").SetAsString("N");
                testsupport::FillRequired(t);
                t.Post();
            }
        });
        WriteTable("Dolgozo_001", [&](db::Table& t) {
            for (int e = 1; e <= kEmployees; ++e) {
                t.Append();
                t.FieldByName("DG_TORZSSZAM").SetAsString(Kod(e));
                t.FieldByName("DG_NEV").SetAsString("Dolgozó Ödön " + std::to_string(e));
                t.FieldByName("DG_MHKOD").SetAsString("000001");
                t.FieldByName("DG_ALAPBER").SetAsFloat(300000);
                testsupport::FillRequired(t);
                t.Post();
            }
        });
        bench::FileEarlierYears(AktualisAlias, "001");
        WriteTable("Szamfejt_001", [&](db::Table& t) {
            // n runs from 1 to 25,000 across all employees, so SF_SORSZAM is unique. The amounts
            // 1000 + n % 977 fall between 1,000 and 1,976.
            int n = 0;
            for (int e = 1; e <= kEmployees; ++e)
                for (auto& [kod, tipus] : items) {
                    t.Append();
                    t.FieldByName("SF_DGTORZSSZAM").SetAsString(Kod(e));
                    // Month 3, paid on 2019.03.05, with both place codes 000001: the same values
                    // Parameterek asks for, so every row falls within the payslip selection.
                    t.FieldByName("SF_HONAP").SetAsInteger(3);
                    t.FieldByName("SF_KIFIZDAT").SetAsString("2019.03.05");
                    t.FieldByName("SF_JCKOD").SetAsString(kod);
                    t.FieldByName("SF_SORSZAM").SetAsInteger(++n);
                    t.FieldByName("SF_RJSORSZAM").SetAsInteger(0);
                    t.FieldByName("SF_NAP").SetAsInteger(21);
                    t.FieldByName("SF_ORA").SetAsFloat(168);
                    t.FieldByName("SF_OSSZEG").SetAsFloat(1000 + n % 977);
                    t.FieldByName("SF_ADOALAP").SetAsFloat(1000 + n % 977);
                    t.FieldByName("SF_JARALAP").SetAsFloat(1000 + n % 977);
                    t.FieldByName("SF_DGMHKOD").SetAsString("000001");
                    t.FieldByName("SF_DGKHKOD").SetAsString("000001");
                    t.Post();
                }
        });
        for (db::Table* t : {DM1->TableErtekkeszlet, DM1->TableKifhely, DM1->TableMhely, DM1->TableJogcim,
                             DM1->TableDolgozo, DM1->TableSzamfejt, DM1->TableCegek}) {
            // Every table is opened read-only except TableErtekkeszlet, which stays writable.
            t->ReadOnly = t != DM1->TableErtekkeszlet;
            t->Open();
        }
    }
};

// The company is built on the first call only, and both benchmarks share it.
Company& TheCompany() {
    static Company c;
    return c;
}

BerlapParameterek Parameterek() {
    BerlapParameterek p;
    p.honap = 3;
    p.kifizDat = os::EncodeDate(2019, 3, 5);
    p.mhTol = p.khTol = "000001";
    p.mhIg = p.khIg = "000001";
    // The employee range runs from Kod(1) to Kod(1000), so it covers all employees.
    p.dgTol = QString::fromStdString(Kod(1));
    p.dgIg = QString::fromStdString(Kod(kEmployees));
    return p;
}

// FillAndRecord sets both. BM_BerlapPdf500 reads the recorded pages from g_layout and fills it
// itself when it is still empty.
std::unique_ptr<TList_BerlapQRForm> g_layout;
int g_pages = 0;

void FillAndRecord() {
    const BerlapParameterek p = Parameterek();
    // The work table is created and filled row by row, then DM1->Table1 is pointed at it for the
    // layout to read. Prepare records every page, and the count is taken before the table is
    // closed. Each round replaces the layout of the round before.
    const WorkTable tabla = BerlapTabla(false);
    tabla.Create();
    tabla.WriteEach([&p](const WorkTable::RowSink& sor) { BerlapSorokEgyenkent(p, sor); });
    db::Table& t = *DM1->Table1;
    t.TableName = tabla.TableName();
    t.Open();
    g_layout = std::make_unique<TList_BerlapQRForm>();
    g_layout->QuickRep1.Prepare();
    g_pages = g_layout->QuickRep1.PagePrinter().PageCount();
    t.Close();
}

// The payslips filled and recorded, beside the plain layout recorded, in turn.
void BM_BerlapFillAndRecord(benchmark::State& state) {
    TheCompany();
    std::unique_ptr<plain::Payslips> plainPages;
    const auto plainRecord = [&] {
        plainPages = std::make_unique<plain::Payslips>();
        plainPages->r.Prepare();
    };
    for (auto _ : state) {
        const bench::InTurnResult r = bench::InTurn(kRounds, FillAndRecord, plainRecord);
        state.SetIterationTime(r.ours);
        // Each employee should yield at least one page, so fewer pages than employees means
        // someone was dropped.
        if (g_pages < kEmployees) state.SkipWithError("too few pages");
        char what[160];
        std::snprintf(what, sizeof what, "Payslips of %d employees filled and %d pages recorded", kEmployees,
                      g_pages);
        bench::PrintInTurn(what, "plain 500-page layout recorded", kRounds, r);
        std::printf(
            "Payslips of %d employees: processor %.3f s, wall %.3f s (goal under 1 s of processor time: "
            "%s)\n",
            kEmployees, r.oursProcessor, r.ours, r.oursProcessor < 1.0 ? "met" : "NOT MET");
    }
    state.counters["pages"] = g_pages;
}
BENCHMARK(BM_BerlapFillAndRecord)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The first 500 payslip pages, as a page printer of their own.
const report::PagePrinter& First500() {
    static report::PagePrinter first;
    // The pages are built once, on the first call. Pages 1 up to min(500, the recorded count) are
    // copied, so a later re-recording of g_layout leaves them unchanged.
    if (first.PageCount() == 0) {
        first.Begin();
        const report::PagePrinter& all = g_layout->QuickRep1.PagePrinter();
        for (int i = 1; i <= kPdfPages && i <= all.PageCount(); ++i)
            first.AddPage(std::make_unique<report::Page>(*all.GetPage(i)));
        first.End();
    }
    return first;
}

// Our export (every thread's processor time counted) against Qt's printer
// drawing the same pages as vector text, and against the plain layout's 500
// pages exported, each pair in turn.
void BM_BerlapPdf500(benchmark::State& state) {
    if (!g_layout) {
        TheCompany();
        FillAndRecord();
    }
    const report::PagePrinter& pages = First500();
    plain::Payslips plainPages;
    plainPages.r.Prepare();
    os::TempDir dir;
    const auto ours = [&] { ExportPagesToPdf(pages, false, dir.File("berlap.PDF"), 1, true, 96); };
    const auto qt = [&] { bench::PrintWithQtPdfPrinter(pages, dir.File("qt.pdf")); };
    const auto plainPdf = [&] {
        ExportPagesToPdf(plainPages.r.PagePrinter(), false, dir.File("plain.PDF"), 1, true, 96);
    };
    for (auto _ : state) {
        const bench::InTurnResult r = bench::InTurn(kRounds, ours, qt);
        state.SetIterationTime(r.ours);
        // Unlike the first benchmark, this ratio compares processor times.
        state.counters["ratio"] = r.ProcessorRatio();
        char what[160];
        std::snprintf(what, sizeof what, "%d payslip pages to PDF (%.1f MB; Qt's %.1f MB)", pages.PageCount(),
                      std::filesystem::file_size(dir.File("berlap.PDF")) / 1e6,
                      std::filesystem::file_size(dir.File("qt.pdf")) / 1e6);
        bench::PrintInTurn(what, "Qt's PDF printer", kRounds, r, 2.0, "", bench::Limit::Processor);
        // For example, 500 pages in 2.5 s gives 200 pages/s, ratio 2.00 against the goal of 100.
        // The processor time per page is oursProcessor × 1000 / 500 ms.
        std::printf(
            "%d payslip pages to PDF: %.0f pages/s (goal 100: ratio %.2f), %.1f ms of processor a page\n",
            pages.PageCount(), pages.PageCount() / r.ours, pages.PageCount() / r.ours / 100,
            r.oursProcessor * 1e3 / pages.PageCount());
        // The second pairing, against the plain layout's export, is printed only and sets no
        // counter.
        const bench::InTurnResult p = bench::InTurn(kRounds, ours, plainPdf);
        bench::PrintInTurn(std::to_string(pages.PageCount()) + " payslip pages to PDF", "plain 500 pages",
                           kRounds, p);
    }
}
BENCHMARK(BM_BerlapPdf500)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }

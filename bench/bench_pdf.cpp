// Exporting a 100-page list to PDF as page images beside Qt's own PDF printer
// drawing the same pages as vector text (what a Qt program would otherwise
// save PDFs with), the two in turn; then the same pages page by page on one
// thread, with the share of that time spent in Flate compression.
#include "InTurn.h"
#include "QtBench.h"
#include "QtPdfPrinter.h"

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ExportQR.h"
#include "core/PrintPDF.h"
#include "platform/os/TempDir.h"
#include "platform/report/Report.h"

namespace {

constexpr int kPages = 100;
constexpr int kRounds = 5;

struct List {
    report::Report r{QStringLiteral("List_KifizQRForm")};
    int row = 0;
    List() {
        auto& header = r.AddPageHeader(20);
        header.Label(0, 0, 100, "Kifizetési lista").SetFont("Arial", 14, report::Bold);
        header.SysData(100, 0, 90, report::SysKind::PageOfPages, report::Align::Right, "Lapszám : ");
        header.HLine(0, 15, 190);
        auto& detail = r.AddDetail(report::Px(32));
        detail.Computed(0, 0, 20, [this] { return QString::number(10000 + row); });
        detail.Computed(22, 0, 90, [this] { return QString("Dolgozó Őrző Űrsula %1").arg(row); });
        detail.Computed(
            120, 0, 30, [this] { return QString::number(row * 3517 % 900000); }, report::Align::Right);
        r.NeedData = [this] { return ++row <= kPages * 30; };
        r.Prepare();
    }
};

List& Pages() {
    static List list;
    return list;
}

double g_serial = 0, g_deflate = 0;

// Our export (every thread's processor time counted) and Qt's printer, in turn.
void BM_ExportPdfVsQtPrinter(benchmark::State& state) {
    os::TempDir dir;
    const report::PagePrinter& pages = Pages().r.PagePrinter();
    const auto ours = [&] { ExportPagesToPdf(pages, false, dir.File("lista.PDF"), 1, true, 96); };
    const auto qt = [&] { bench::PrintWithQtPdfPrinter(pages, dir.File("qt.pdf")); };
    for (auto _ : state) {
        const bench::InTurnResult r = bench::InTurn(kRounds, ours, qt);
        state.SetIterationTime(r.ours);
        state.counters["ratio"] = r.ProcessorRatio();
        char what[160];
        std::snprintf(what, sizeof what, "Exporting %d list pages to PDF (%.0f kB; Qt's %.0f kB)", kPages,
                      std::filesystem::file_size(dir.File("lista.PDF")) / 1e3,
                      std::filesystem::file_size(dir.File("qt.pdf")) / 1e3);
        bench::PrintInTurn(what, "Qt's PDF printer", kRounds, r);
    }
}
BENCHMARK(BM_ExportPdfVsQtPrinter)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// One page after the other on this thread, and the Flate compression of the
// same pages' pixels alone: its share of a page's work. (Without compression
// the file is ten times larger and its writing outweighs the saving.)
void BM_SerialPdf(benchmark::State& state) {
    os::TempDir dir;
    const report::PagePrinter& pages = Pages().r.PagePrinter();
    for (auto _ : state) {
        TPrintPDF pdf;
        pdf.FileName = dir.File("lista.PDF");
        pdf.BeginDoc();
        for (int i = 1; i <= pages.PageCount(); ++i) {
            pdf.DrawPageImage(52, 0, pages.GetPage(i)->Render(96, pages.PageCount(), QImage::Format_RGB888));
            if (i < pages.PageCount()) pdf.NewPage();
        }
        pdf.EndDoc();
    }
}
BENCHMARK(BM_SerialPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeflateOnly(benchmark::State& state) {
    const report::PagePrinter& pages = Pages().r.PagePrinter();
    // The pages as 8-bit pictures, which the encoder takes as they are: what
    // it does then is their compression.
    std::vector<QImage> indexed;
    for (int i = 1; i <= pages.PageCount(); ++i)
        indexed.push_back(pages.GetPage(i)
                              ->Render(96, pages.PageCount(), QImage::Format_RGB888)
                              .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither));
    IndexedImageEncoder encoder(true);
    for (auto _ : state)
        for (const QImage& page : indexed) benchmark::DoNotOptimize(encoder.Encode(page));
}
BENCHMARK(BM_DeflateOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const double s = run.GetAdjustedRealTime() / 1e3;
            const std::string name = run.benchmark_name();
            if (name.find("DeflateOnly") != std::string::npos)
                g_deflate = s;
            else if (name.find("SerialPdf") != std::string::npos)
                g_serial = s;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf(
            "\nThe same %d pages page by page on one thread: %.3f s (%.1f ms a page), compression share "
            "about "
            "%.0f %% (%.3f s of it)\n",
            kPages, g_serial, g_serial * 1000 / kPages, g_serial > 0 ? 100 * g_deflate / g_serial : 0.0,
            g_deflate);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Reporter reporter;
    return RunQtBenchmarks(argc, argv, reporter);
}

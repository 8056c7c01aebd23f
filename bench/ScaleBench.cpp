// A company of a real employer's size (bench/ScaleCompany.h: 5 000
// employees and their year of 2019, last year's too), made once, and what a
// bookkeeper does with it, each beside its peer, rounds in turn, medians of
// processor time (user and system, every thread):
// - one employee's documents (the employer's certificates, the pay card)
//   opened, filled and previewed at 5 000 employees, against the same at 50,
//   the two on one processor (goal: within 1.5 times, and under 1 s each);
// - the company's lists of December ("Kifizetési lista", "Jogcím összesítő"
//   with and without its rows, "Járulék összesítő" with its employees) and
//   the year's payment list, from the click to the preview, against the PDF
//   export of their own pages (goal: under twice the export; "Jogcím
//   összesítő" without its rows, a page of sums, is weighed against the
//   sqlite3 shell in ScaleRunsBench.cpp instead); the opening of each list's
//   form is told beside it;
// - the group payroll of December of a workplace with eleven months saved,
//   against March of the same employees on an empty table (goal: within 1.5
//   times an employee).
// The runs over the whole company are weighed in ScaleRunsBench.cpp.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QThreadPool>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "InTurn.h"
#include "QtBench.h"
#include "ScaleCompany.h"
#include "ScaleHarness.h"
#include "core/CegKival.h"
#include "core/ExportQR.h"
#include "core/Nyomtatas.h"
#include "lists/occasional/List_Berkarton.h"
#include "lists/occasional/List_Foglig.h"
#include "lists/occasional/List_Munkig.h"
#include "lists/payment/List_Kifiz.h"
#include "lists/payment/List_KifizJarul.h"
#include "lists/summary/List_JarulOssz.h"
#include "lists/summary/List_JogcimOssz.h"
#include "platform/os/ScopeGuard.h"
#include "platform/os/TempDir.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"

namespace {

using bench::Execute;
using bench::Figure;
using bench::GroupRun;
using bench::Hook;
using bench::Idoszak;
using bench::Scale;
using bench::ScaleYear;

constexpr int kRounds = 3;

// One document: its form opened as the menu opens it (its tables, the
// defaults of its fields), the employee typed, the button clicked, the
// preview produced; then the form closed.
template <class Form>
bench::Sample Document(const std::string& company, const std::string& employee, const char* button) {
    CegAtallas(company);
    return Hook().Until([&] {
        Form form;
        form.show();
        form.SetValue("MaskEdit5", db::Variant(employee));
        form.SetValue("MaskEdit6", db::Variant(employee));
        form.Frissit();
        QPushButton* b = form.template findChild<QPushButton*>(button);
        b->click();
        form.reject();
    });
}

void BM_OneEmployeesDocuments(benchmark::State& state) {
    Scale();
    // An employee of the same profile in both companies: the same rows.
    const int small = 35,
              big = small + ScaleYear::kProfiles * (ScaleYear::Employees() / 2 / ScaleYear::kProfiles);
    struct Doc {
        const char* what;
        std::function<bench::Sample(const std::string&, const std::string&)> run;
    };
    const std::vector<Doc> docs = {
        {"\"Foglalkoztatói igazolás\"",
         [](auto& c, auto& e) { return Document<TList_FogligForm>(c, e, "BitBtn1"); }},
        {"\"Munkáltatói igazolás\": \"Munkaviszony megszünése\"",
         [](auto& c, auto& e) { return Document<TList_MunkigForm>(c, e, "BitBtn11"); }},
        {"\"Munkáltatói igazolás\": \"Birósági kötelezettségek\"",
         [](auto& c, auto& e) { return Document<TList_MunkigForm>(c, e, "BitBtn12"); }},
        {"\"Munkáltatói igazolás\": \"Álláskeresési járadék\"",
         [](auto& c, auto& e) { return Document<TList_MunkigForm>(c, e, "BitBtn13"); }},
        {"\"Munkáltatói igazolás\": \"Jövedelemigazolás\"",
         [](auto& c, auto& e) { return Document<TList_MunkigForm>(c, e, "BitBtn14"); }},
        {"\"Bérkarton\"", [](auto& c, auto& e) { return Document<TList_BerkartonForm>(c, e, "BitBtn1"); }},
        {"\"Bérkarton\": \"Távollétek\"",
         [](auto& c, auto& e) { return Document<TList_BerkartonForm>(c, e, "BitBtn3"); }},
    };
    // The application's pool takes its size from the processors the process
    // may use when it is made: made on one, it would stay one thread.
    QThreadPool::globalInstance();
    for (auto _ : state) {
        for (const Doc& d : docs)
            Figure(d.what, [&] {
                const bench::OneProcessor sameProcessor;
                const bench::InTurnResult r = bench::InTurnSamples(
                    kRounds, [&] { return d.run("001", ScaleYear::Id(big)); },
                    [&] { return d.run("002", ScaleYear::Id(small)); });
                bench::PrintInTurn(std::string(d.what) + " of one employee at " +
                                       std::to_string(ScaleYear::Employees()) + " employees",
                                   "at 50", kRounds, r, 1.5, "", bench::Limit::Processor);
                std::printf("%s of one employee at %d employees: processor %.3f s (goal under 1 s: %s)\n",
                            d.what, ScaleYear::Employees(), r.oursProcessor,
                            r.oursProcessor < 1 ? "met" : "NOT MET");
                Hook().Tell();
            });
    }
}
BENCHMARK(BM_OneEmployeesDocuments)->Unit(benchmark::kMillisecond)->Iterations(1);

// A company list from the click to the preview, against the PDF export of
// the pages it printed; the form is opened and its fields set beforehand.
template <class Form>
void CompanyListOf(const char* what, const std::function<void(Form&)>& fields, const char* button,
                   double goal) {
    CegAtallas("001");
    os::TempDir dir;
    double opened = 0;
    const auto ours = [&] {
        Form form;
        opened = bench::Measure([&] { form.show(); }).processor;
        fields(form);
        form.Frissit();
        QPushButton* b = form.template findChild<QPushButton*>(button);
        const bench::Sample s = Hook().Until([&] { b->click(); });
        form.reject();
        return s;
    };
    const auto pdf = [&] {
        // A list that failed showed no pages: its failure is told, not exported.
        if (!Hook().pages) return bench::Sample{};
        return bench::Measure([&] {
            const report::Page* first = Hook().pages->GetPage(1);
            ExportPagesToPdf(*Hook().pages, first && first->Width() > first->Height(), dir.File("lista.PDF"),
                             1, false, 96);
        });
    };
    const bench::InTurnResult r = bench::InTurnSamples(kRounds, ours, pdf);
    const int pages = Hook().pages ? Hook().pages->PageCount() : 0;
    bench::PrintInTurn(
        std::string(what) + " (" + std::to_string(pages) + " pages) from the click to the preview",
        "its PDF export", kRounds, r, goal, "", bench::Limit::Processor);
    std::printf("%s: the form opened (tables and defaults) in %.3f s of processor\n", what, opened);
    Hook().Tell();
}

// A list with no goal against its export (a page of sums, weighed against the
// sqlite3 shell instead) is told beside it all the same.
template <class Form>
void CompanyList(const char* what, const std::function<void(Form&)>& fields, const char* button = "BitBtn1",
                 double goal = 2.0) {
    Figure(what, [&] { CompanyListOf<Form>(what, fields, button, goal); });
}

void BM_CompanyLists(benchmark::State& state) {
    Scale();
    const double december = ScaleYear::PaymentDate(12);
    for (auto _ : state) {
        CompanyList<TList_KifizForm>("\"Kifizetési lista\" of December",
                                     [&](TList_KifizForm& f) { f.SetValue("DateEdit1", december); });
        for (const bool rows : {false, true})
            CompanyList<TList_JogcimOsszForm>(
                rows ? "\"Jogcím összesítő\" of December, \"Tételes\"" : "\"Jogcím összesítő\" of December",
                [&](TList_JogcimOsszForm& f) {
                    Idoszak(f, 12, 12);
                    f.SetValue("CheckBox1", rows);
                },
                "BitBtn1", rows ? 2.0 : 0);
        CompanyList<TList_JarulOsszForm>("\"Járulék összesítő\" of December, \"Tételes\"",
                                         [&](TList_JarulOsszForm& f) {
                                             Idoszak(f, 12, 12);
                                             f.SetValue("CheckBox1", true);
                                         });
        CompanyList<TList_KifizJarulForm>("\"Kifizetési lista levonásokkal\" of the year",
                                          [&](TList_KifizJarulForm& f) { Idoszak(f, 1, 12); });
    }
}
BENCHMARK(BM_CompanyLists)->Unit(benchmark::kMillisecond)->Iterations(1);

// The employees of workplace 000001 employed in March and in December.
std::vector<std::string> Group() {
    std::vector<std::string> ids;
    for (int e = 1; e <= ScaleYear::Employees(); ++e) {
        const bench::Profile p(ScaleYear::ProfileOf(e));
        if (ScaleYear::Workplace(e) == "000001" && p.Employed(e, 3) && p.Employed(e, 12))
            ids.push_back(ScaleYear::Id(e));
    }
    return ids;
}

void BM_GroupPayroll(benchmark::State& state) {
    Scale();
    const std::vector<std::string> ids = Group();
    std::string in;
    for (const std::string& id : ids) in += (in.empty() ? "'" : ", '") + id + "'";
    const auto december = [&] {
        // The group's December goes; the eleven months before it stay.
        Execute("DELETE FROM \"Szamfejt_001\" WHERE SF_HONAP = 12 AND SF_DGTORZSSZAM IN (" + in + ")");
        return bench::Measure([&] { GroupRun("001", 12, ids); });
    };
    const auto march = [&] {
        Execute("DELETE FROM \"Szamfejt_003\"");
        return bench::Measure([&] { GroupRun("003", 3, ids); });
    };
    for (auto _ : state)
        Figure("Group payroll", [&] {
            const bench::InTurnResult r = bench::InTurnSamples(kRounds, december, march);
            const double n = static_cast<double>(ids.size());
            std::printf(
                "Group payroll of %zu employees (workplace 000001 of %d), median of %d rounds in turn: "
                "December with "
                "eleven months saved %.1f ms an employee (processor %.2f ms), March on an empty table %.1f "
                "ms "
                "(processor %.2f ms); ratio %.2f, processor %.2f (goal: processor ratio <= 1.50: %s)\n",
                ids.size(), ScaleYear::Employees(), kRounds, r.ours * 1e3 / n, r.oursProcessor * 1e3 / n,
                r.peer * 1e3 / n, r.peerProcessor * 1e3 / n, r.Ratio(), r.ProcessorRatio(),
                r.ProcessorRatio() <= 1.5 ? "met" : "NOT MET");
        });
}
BENCHMARK(BM_GroupPayroll)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Windows shown offscreen say so for each one; nothing else is dropped.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.contains(QLatin1String("propagateSizeHints"))) return;
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    });
    return RunQtBenchmarks(argc, argv);
}

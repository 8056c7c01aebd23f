// A company of a real employer's size (bench/ScaleCompany.h: 5 000
// employees and their year of 2019, last year's too), made once, and what a
// bookkeeper does with it, each beside its peer, rounds in turn, medians of
// processor time (user and system, every thread):
// - one employee's documents (the employer's certificates, the pay card)
//   opened, filled and previewed at 5 000 employees, against the same at 50
//   (goal: within 1.5 times, and under 1 s each);
// - the company's lists of December ("Kifizetési lista", "Jogcím összesítő"
//   with and without its rows, "Járulék összesítő" with its employees) and
//   the year's payment list, from the click to the preview, against the PDF
//   export of their own pages (goal: under twice the export); the opening of
//   each list's form is told beside it;
// - the group payroll of December of a workplace with eleven months saved,
//   against March of the same employees on an empty table (goal: within 1.5
//   times an employee);
// - the 1908M totals run and the 1908A summary of December (goals: under 4 s
//   and 2 s of processor time).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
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
#include "tax/monthly/MABOSZosszesites.h"
#include "tax/monthly/MABOsszesit.h"

namespace {

using bench::ScaleYear;

constexpr int kRounds = 3;

std::string LoadAverage() {
    char buf[64] = {};
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (!std::fgets(buf, sizeof buf, f)) buf[0] = 0;
        std::fclose(f);
    }
    return buf;
}

ScaleYear& Scale() {
    static std::unique_ptr<ScaleYear> scale;
    if (!scale) {
        const bench::Sample made = bench::Measure([] { scale = std::make_unique<ScaleYear>(); });
        db::Query q;
        q.DatabaseName = AktualisAlias;
        q.SetSQL("SELECT COUNT(*) AS N FROM \"Szamfejt_001\"");
        q.Open();
        std::printf(
            "Companies made in %.1f s (processor %.1f s): 001 of %d employees, %lld payroll rows of 2019 "
            "(and "
            "as many of 2018); 002 of 50 employees; load average %s",
            made.seconds, made.processor, ScaleYear::Employees(), q.FieldByName("N").AsInteger(),
            LoadAverage().c_str());
    }
    return *scale;
}

// Answers what a list shows: its preview is produced as the window produces
// it (the wait dialog's loop included) and then closed, the moment the pages
// are there taken as the end of the run, and the pages kept for their PDF;
// a message box is answered with its first button and kept to be told.
class Previews : public ui::DialogHook {
public:
    Previews() { previous_ = ui::SetDialogHook(this); }
    ~Previews() override { ui::SetDialogHook(previous_); }

    ui::DialogAnswer Show(const ui::DialogRequest& r) override {
        if (r.kind != ui::DialogKind::Modal) {
            messages.push_back((r.caption + " | " + r.text).toStdString());
            for (int b : {ui::Ok, ui::Yes, ui::Retry})
                if (r.buttons & b) return {b, r.value, 0};
            return {ui::Ok, r.value, 0};
        }
        auto* preview = qobject_cast<TNyomtatasForm*>(r.form);
        if (!preview) {  // the wait dialog: the pages are produced in its loop
            QCoreApplication::processEvents();
            return {};
        }
        preview->show();
        QCoreApplication::processEvents();
        readyCpu = bench::ProcessorSeconds();
        readyAt = std::chrono::steady_clock::now();
        const report::PagePrinter& p = preview->QuickRep->PagePrinter();
        pages = std::make_unique<report::PagePrinter>();
        pages->Begin();
        for (int i = 1; i <= p.PageCount(); ++i)
            pages->AddPage(std::make_unique<report::Page>(*p.GetPage(i)));
        pages->End();
        return {};
    }

    // Runs `work`, which shows one preview: wall and processor time from its
    // start to the preview's pages.
    bench::Sample Until(const std::function<void()>& work) {
        readyCpu = -1;
        pages.reset();  // a list that fails leaves no earlier list's pages behind
        const double cpu0 = bench::ProcessorSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        work();
        if (readyCpu < 0) {
            std::printf("NOT MET: no preview was shown\n");
            return {};
        }
        return {std::chrono::duration<double>(readyAt - t0).count(), readyCpu - cpu0};
    }

    // The messages shown since the last call, printed once each.
    void Tell() {
        for (const std::string& m : messages)
            if (told_.insert(m).second) std::printf("  message shown: %s\n", m.c_str());
        messages.clear();
    }

    std::unique_ptr<report::PagePrinter> pages;
    std::vector<std::string> messages;
    double readyCpu = -1;
    std::chrono::steady_clock::time_point readyAt;

private:
    ui::DialogHook* previous_ = nullptr;
    std::set<std::string> told_;
};

// Runs one figure's work; a failure is told as the figure's goal not met,
// and the others go on.
void Figure(const std::string& what, const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        std::printf("%s failed (goal: NOT MET): %s\n", what.c_str(), e.what());
    }
    std::fflush(stdout);
}

Previews& Hook() {
    static Previews hook;
    return hook;
}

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
    // The same template's employee in both companies: the same rows.
    const int big = ScaleYear::Employees() / 2 + 25, small = 25 + 10;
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
    for (auto _ : state) {
        for (const Doc& d : docs)
            Figure(d.what, [&] {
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
void CompanyListOf(const char* what, const std::function<void(Form&)>& fields, const char* button) {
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
        "its PDF export", kRounds, r, 2.0, "", bench::Limit::Processor);
    std::printf("%s: the form opened (tables and defaults) in %.3f s of processor\n", what, opened);
    Hook().Tell();
}

template <class Form>
void CompanyList(const char* what, const std::function<void(Form&)>& fields, const char* button = "BitBtn1") {
    Figure(what, [&] { CompanyListOf<Form>(what, fields, button); });
}

// A list's months, and its payment dates from the first month's first day
// to December's payment (a form of one month has no second month field).
void Idoszak(ListForm& f, int from, int to) {
    f.SetValue("CurrencyEdit1", from);
    if (f.findChild<QWidget*>("CurrencyEdit2")) f.SetValue("CurrencyEdit2", to);
    f.SetValue("DateEdit1", os::EncodeDate(2019, from, 1));
    f.SetValue("DateEdit2", ScaleYear::PaymentDate(12));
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
                });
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

// The employees of workplace 000001.
std::vector<std::string> Group() {
    std::vector<std::string> ids;
    for (int e = 1; e <= ScaleYear::Employees(); ++e)
        if (ScaleYear::Workplace(e) == "000001") ids.push_back(ScaleYear::Id(e));
    return ids;
}

// A group payroll of the month: each employee computed and saved, through one
// loader and one open payroll table, as the payroll form keeps them.
void GroupRun(const std::string& company, int month, const std::vector<std::string>& ids) {
    payroll::RunLoader loader({AktualisAlias, ElozoEviAlias, company, 2019});
    db::Table table;
    table.DatabaseName = AktualisAlias;
    table.TableName = "Szamfejt_" + company;
    table.Open();
    for (const std::string& id : ids) {
        payroll::RunContext ctx = loader.Load(id, month, ScaleYear::PaymentDate(month));
        ctx.HonapSzamfejtve = payroll::MonthAlreadyComputed(ctx);
        payroll::PayrollRun run(ctx);
        payroll::Szamf(run);
        payroll::SaveRun(run, table, nullptr);
    }
}

void Execute(const std::string& sql) {
    db::Query q;
    q.DatabaseName = AktualisAlias;
    q.SetSQL(sql);
    q.ExecSQL();
}

void BM_GroupPayroll(benchmark::State& state) {
    Scale();
    const std::vector<std::string> ids = Group();
    const auto december = [&] {
        // The group's December goes; the eleven months before it stay.
        Execute("DELETE FROM \"Szamfejt_001\" WHERE SF_HONAP = 12 AND SF_DGMHKOD = '000001'");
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

void Osszesit(int month) {
    MABOsszesitKellekek k;
    k.honap = month;
    k.tol = ScaleYear::Id(1);
    k.ig = ScaleYear::Id(ScaleYear::Employees());
    k.jelleg = "E";
    MABOsszesit(k);
}

void BM_MonthlyDeclaration(benchmark::State& state) {
    Scale();
    CegAtallas("001");
    for (auto _ : state) {
        Figure("1908M of December", [] {
            MABTablakNyitasa();
            const os::ScopeGuard zar([] { MABTablakZarasa(); });
            // The earlier months' declarations, as the year's runs left them.
            for (int month = 1; month <= 11; ++month) Osszesit(month);
            std::vector<double> cpu;
            for (int i = 0; i < kRounds; ++i) cpu.push_back(bench::Measure([] { Osszesit(12); }).processor);
            const double m = bench::Median(cpu);
            std::printf(
                "1908M of December at %d employees, median of %d runs: processor %.3f s (goal under 4 s: "
                "%s)\n",
                ScaleYear::Employees(), kRounds, m, m < 4 ? "met" : "NOT MET");
        });
        Figure("1908A of December", [] {
            MABOSZTablakNyitasa();
            const os::ScopeGuard zar([] { MABOSZTablakZarasa(); });
            std::vector<double> cpu;
            for (int i = 0; i < kRounds; ++i)
                cpu.push_back(bench::Measure([] {
                                  MABOSZKellekek k;
                                  k.honap = 12;
                                  k.jelleg = "E";
                                  MABOSZOsszesit(k);
                              }).processor);
            const double m = bench::Median(cpu);
            std::printf(
                "1908A of December at %d employees, median of %d runs: processor %.3f s (goal under 2 s: "
                "%s)\n",
                ScaleYear::Employees(), kRounds, m, m < 2 ? "met" : "NOT MET");
        });
    }
}
BENCHMARK(BM_MonthlyDeclaration)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Windows shown offscreen say so for each one; nothing else is dropped.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.contains(QLatin1String("propagateSizeHints"))) return;
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    });
    return RunQtBenchmarks(argc, argv);
}

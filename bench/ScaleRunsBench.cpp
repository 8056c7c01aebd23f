// The runs over a whole company (bench/ScaleCompany.h), each at 5 000
// employees weighed an employee against the same run at 500 of the same
// design, rounds in turn, medians of processor time: a run over the company
// costs in proportion to its employees, whatever else the company holds
// (goal: within 1.5 times an employee), and each but the group payroll at
// 5 000 also within its processor time (kGoal, 2.5 s). The runs: the 1908M
// totals and the 1908A summary of December, "NYENYI 2019" and "M30 lista",
// "M30 összesítés" and "K30,32 összesítés" (its K30 and its K32 run), the
// group payroll of December of the whole company. The first run at 5 000 of
// the 1908M, the M30, K30 and K32 totals and NYENYI also tells its peak
// memory above the resident before it (goal: at most 20 kB an employee). And "Jogcím összesítő" of December
// without "Tételes", a page of sums, against the sqlite3 shell running the
// same grouped statement over the same file (goal: within 1.5 times).
//
// A run at 5 000 many times over its goal is told from one round (kBudget),
// so the bench ends in minutes even where the runs are slow.
#include <benchmark/benchmark.h>

#include <QPushButton>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "InTurn.h"
#include "Memory.h"
#include "ScaleCompany.h"
#include "ScaleHarness.h"
#include "core/CegKival.h"
#include "core/DataModule1.h"
#include "core/SegedUnitDb.h"
#include "lists/occasional/List_NYENYI.h"
#include "lists/summary/List_JogcimOssz.h"
#include "platform/db/Table.h"
#include "platform/os/DayNumber.h"
#include "platform/os/ScopeGuard.h"
#include "tax/annual/Ado_K30ossz.h"
#include "tax/annual/Ado_M30ossz.h"
#include "tax/annual/List_M30.h"
#include "tax/monthly/MABOSZosszesites.h"
#include "tax/monthly/MABOsszesit.h"

namespace {

using bench::Figure;
using bench::Hook;
using bench::Memory;
using bench::Sample;
using bench::ScaleYear;

constexpr int kRounds = 3;
// Processor seconds past which a run at 5 000 employees is not run again.
constexpr double kBudget = 30;
// Processor seconds a run over the whole company at 5 000 employees stays
// under, but the group payroll.
constexpr double kGoal = 2.5;

const std::string kBig = "001";
const std::string kSmall = ScaleYear::kSmall;

// `work` timed; with `memory`, its resident memory taken around it too.
Sample Timed(Memory* memory, const std::function<Sample()>& work) {
    Sample s;
    if (memory)
        *memory = Memory::Of([&] { s = work(); });
    else
        s = work();
    return s;
}

// One run over a company: its company chosen, its tables opened, the run
// measured (with its memory when asked for).
using Run = std::function<Sample(const std::string& code, Memory* memory)>;

// Weighs `run` at 5 000 employees against 500, an employee, in turn; the
// memory of the first run at 5 000 when `memory`. Returns the medians.
bench::InTurnResult PerEmployee(const std::string& what, const Run& run, bool memory = false) {
    const int big = ScaleYear::EmployeesOf(kBig), small = ScaleYear::EmployeesOf(kSmall);
    Memory first;
    bool measured = false;
    const bench::InTurnResult r = bench::InTurnSamples(
        kRounds,
        [&] {
            const bool now = memory && !measured;
            measured = true;
            return run(kBig, now ? &first : nullptr);
        },
        [&] { return run(kSmall, nullptr); }, kBudget);
    const double a = r.oursProcessor / big, b = r.peerProcessor / small, ratio = b > 0 ? a / b : 0;
    std::printf(
        "%s, median of %d rounds in turn: at %d employees processor %.3f s (%.2f ms an employee; wall %.3f "
        "s), at %d processor %.3f s (%.2f ms an employee; wall %.3f s); ratio an employee %.2f (goal: "
        "processor an employee at %d within 1.50 times that at %d: %s)\n",
        what.c_str(), r.rounds, big, r.oursProcessor, a * 1e3, r.ours, small, r.peerProcessor, b * 1e3,
        r.peer, ratio, big, small, ratio > 0 && ratio <= 1.5 ? "met" : "NOT MET");
    if (memory) first.Print(what + " at " + std::to_string(big) + " employees", big);
    Hook().Tell();
    std::fflush(stdout);
    return r;
}

// The goal of a run's processor time at 5 000 employees, beside its goal an employee.
void Within(const std::string& what, const bench::InTurnResult& r, double seconds) {
    std::printf("%s at %d employees: processor %.3f s (goal under %.1f s: %s)\n", what.c_str(),
                ScaleYear::Employees(), r.oursProcessor, seconds,
                r.oursProcessor < seconds ? "met" : "NOT MET");
    std::fflush(stdout);
}

// --- The monthly declaration ----------------------------------------------------------------

void Osszesit(const std::string& code, int month) {
    MABOsszesitKellekek k;
    k.honap = month;
    k.tol = ScaleYear::Id(1);
    k.ig = ScaleYear::Id(ScaleYear::EmployeesOf(code));
    k.jelleg = "E";
    MABOsszesit(k);
}

Sample Mab(const std::string& code, int month, Memory* memory) {
    CegAtallas(code);
    MABTablakNyitasa();
    const os::ScopeGuard zar([] { MABTablakZarasa(); });
    return Timed(memory, [&] { return bench::Measure([&] { Osszesit(code, month); }); });
}

// The earlier months' declarations, as the year's runs left them. Where
// January alone takes a third of the budget, the other months are built
// with the dependants set aside, which the bench says: built in full they
// would take many minutes before December is measured.
void EarlierMonths(const std::string& code) {
    const Sample january = Mab(code, 1, nullptr);
    const bool aside = january.processor > kBudget / 3;
    const std::string dependants = "Hozzatartozo_" + code, kept = "HozzatartozoFelre_" + code;
    if (aside) {
        std::printf(
            "1908M of January at %d employees took %.1f s of processor: months 2 to 11 are built with the "
            "dependants set aside\n",
            ScaleYear::EmployeesOf(code), january.processor);
        db::CopyTable(AktualisAlias, dependants, kept);
        bench::Execute("DELETE FROM \"" + dependants + "\"");
    }
    const os::ScopeGuard back([&] {
        if (!aside) return;
        db::CopyTable(AktualisAlias, kept, dependants);
        db::DeleteTable(AktualisAlias, kept);
    });
    CegAtallas(code);
    MABTablakNyitasa();
    const os::ScopeGuard zar([] { MABTablakZarasa(); });
    for (int month = 2; month <= 11; ++month) Osszesit(code, month);
}

Sample Mabosz(const std::string& code) {
    CegAtallas(code);
    MABOSZTablakNyitasa();
    const os::ScopeGuard zar([] { MABOSZTablakZarasa(); });
    return bench::Measure([] {
        MABOSZKellekek k;
        k.honap = 12;
        k.jelleg = "E";
        MABOSZOsszesit(k);
    });
}

void BM_Declarations(benchmark::State& state) {
    bench::Scale();
    for (auto _ : state) {
        Figure("1908M of December", [] {
            for (const std::string& code : {kBig, kSmall}) EarlierMonths(code);
            Within(
                "1908M of December",
                PerEmployee(
                    "1908M of December", [](const std::string& c, Memory* m) { return Mab(c, 12, m); }, true),
                kGoal);
        });
        Figure("1908A of December", [] {
            Within("1908A of December",
                   PerEmployee("1908A of December", [](const std::string& c, Memory*) { return Mabosz(c); }),
                   kGoal);
        });
    }
}
BENCHMARK(BM_Declarations)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- The company's forms ------------------------------------------------------------------

// The ranges a bookkeeper gives a run over the whole company: every
// workplace, every employee.
void WholeCompany(ListForm& form, const std::string& code) {
    form.SetValue("MaskEdit1", db::Variant("000001"));
    form.SetValue("MaskEdit2", db::Variant("000010"));
    form.SetValue("MaskEdit5", db::Variant(ScaleYear::Id(1)));
    form.SetValue("MaskEdit6", db::Variant(ScaleYear::Id(ScaleYear::EmployeesOf(code))));
    form.Frissit();
}

// A totals form opened on the company, its ranges given, its button clicked:
// the click measured, up to the message that the run ended.
template <class Form>
Sample Totals(const std::string& code, const char* button, Memory* memory) {
    CegAtallas(code);
    Form form;
    form.show();
    WholeCompany(form, code);
    QPushButton* b = form.template findChild<QPushButton*>(button);
    if (!b || !b->isEnabled())
        throw std::runtime_error(std::string("the button ") + button + " is not enabled");
    const Sample s = Timed(memory, [&] { return bench::Measure([&] { b->click(); }); });
    form.reject();
    return s;
}

// A list opened on the company, its ranges given: from the click to the
// preview.
template <class Form>
Sample Preview(const std::string& code, Memory* memory) {
    CegAtallas(code);
    Form form;
    form.show();
    WholeCompany(form, code);
    QPushButton* b = form.template findChild<QPushButton*>("BitBtn1");
    Hook().keepPages = false;
    const os::ScopeGuard keep([] { Hook().keepPages = true; });
    const Sample s = Timed(memory, [&] { return Hook().Until([&] { b->click(); }); });
    form.reject();
    return s;
}

// The records a totals run left in the company's table.
void Records(const std::string& what, const std::string& table) {
    std::printf("  %s: %lld records at %s, %lld at %s\n", what.c_str(), bench::Count(table + "_" + kBig),
                kBig.c_str(), bench::Count(table + "_" + kSmall), kSmall.c_str());
}

// Every employee of the company employed in December.
std::vector<std::string> December(const std::string& code) {
    std::vector<std::string> ids;
    for (int e = 1; e <= ScaleYear::EmployeesOf(code); ++e)
        if (bench::Profile(ScaleYear::ProfileOf(e)).Employed(e, 12)) ids.push_back(ScaleYear::Id(e));
    return ids;
}

void BM_CompanyRuns(benchmark::State& state) {
    bench::Scale();
    for (auto _ : state) {
        Figure("\"NYENYI 2019\"", [] {
            Within("\"NYENYI 2019\"",
                   PerEmployee("\"NYENYI 2019\" of the whole company", Preview<TList_NYENYIForm>, true),
                   kGoal);
            std::printf("  \"NYENYI 2019\": %d pages at %s\n", Hook().pageCount, kSmall.c_str());
        });
        Figure("\"M30 összesítés\"", [] {
            Within(
                "\"M30 összesítés\"",
                PerEmployee(
                    "\"M30 összesítés\"",
                    [](const std::string& c, Memory* m) { return Totals<TAdo_M30osszForm>(c, "BitBtn1", m); },
                    true),
                kGoal);
            Records("\"M30 összesítés\"", "M30");
        });
        Figure("\"M30 lista\"", [] {
            Within("\"M30 lista\"", PerEmployee("\"M30 lista\" of the whole company", Preview<TList_M30Form>),
                   kGoal);
            std::printf("  \"M30 lista\": %d pages at %s\n", Hook().pageCount, kSmall.c_str());
        });
        for (const bool k30 : {true, false}) {
            const std::string what =
                k30 ? "\"K30,32 összesítés\": \"K30 összesít\"" : "\"K30,32 összesítés\": \"K32 összesít\"";
            Figure(what, [&] {
                Within(what,
                       PerEmployee(
                           what,
                           [k30](const std::string& c, Memory* m) {
                               return Totals<TAdo_K30osszForm>(c, k30 ? "BitBtn1" : "BitBtn4", m);
                           },
                           true),
                       kGoal);
                Records(what, k30 ? "K30" : "K32");
            });
        }
        Figure("Group payroll of December of the whole company", [] {
            PerEmployee("Group payroll of December of the whole company", [](const std::string& c, Memory*) {
                const std::vector<std::string> ids = December(c);
                // December goes; the eleven months before it stay.
                bench::Execute("DELETE FROM \"Szamfejt_" + c + "\" WHERE SF_HONAP = 12");
                return bench::Measure([&] { bench::GroupRun(c, 12, ids); });
            });
        });
    }
}
BENCHMARK(BM_CompanyRuns)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- A page of sums against the sqlite3 shell ------------------------------------------------

// "Jogcím összesítő" of December without "Tételes" over every employee,
// workplace, payment place and pay item, and the same grouped statement in
// the shell. The program's collation is the shell's binary one for these
// codes (digits and capitals), which the shell is told.
void BM_SumListAgainstShell(benchmark::State& state) {
    bench::Scale();
    const std::string last = ScaleYear::Id(ScaleYear::Employees());
    const double from = os::EncodeDate(2019, 12, 1), to = ScaleYear::PaymentDate(12);
    const auto text = [](const std::string& field, const std::string& a, const std::string& b) {
        return field + " COLLATE BINARY >= '" + a + "' AND " + field + " COLLATE BINARY <= '" + b + "'";
    };
    const std::string statement =
        "SELECT SF_JCKOD AS pJOGCIM, SF_JCKOD, SUM(SF_OSSZEG) AS Osszeg, SUM(SF_NAP) AS Nap, SUM(SF_ORA) AS "
        "Ora "
        "FROM Szamfejt_001 WHERE " +
        text("SF_DGTORZSSZAM", ScaleYear::Id(1), last) + " AND SF_HONAP = 12 AND " +
        text("SF_MHKOD", "000001", "000010") + " AND " + text("SF_DGKHKOD", "000101", "000105") + " AND " +
        text("SF_JCKOD", "0000", "9999") + " AND SF_KIFIZDAT >= '" + os::DayNumberToIso(from) +
        "' AND SF_KIFIZDAT <= '" + os::DayNumberToIso(to) +
        "' GROUP BY SF_JCKOD COLLATE BINARY ORDER BY SF_JCKOD COLLATE BINARY;";
    const std::string command =
        "cd '" + EvKonyvtar() + "' && sqlite3 Szamfejt_001.DB \"" + statement + "\" > /dev/null";
    for (auto _ : state)
        Figure("\"Jogcím összesítő\" of December against the sqlite3 shell", [&] {
            const auto ours = [&] {
                CegAtallas(kBig);
                TList_JogcimOsszForm form;
                form.show();
                bench::Idoszak(form, 12, 12);
                form.SetValue("CheckBox1", false);
                form.SetValue("MaskEdit1", db::Variant("000001"));
                form.SetValue("MaskEdit2", db::Variant("000010"));
                form.SetValue("MaskEdit3", db::Variant("000101"));
                form.SetValue("MaskEdit4", db::Variant("000105"));
                form.SetValue("MaskEdit5", db::Variant(ScaleYear::Id(1)));
                form.SetValue("MaskEdit6", db::Variant(last));
                form.SetValue("MaskEdit7", db::Variant("0000"));
                form.SetValue("MaskEdit8", db::Variant("9999"));
                form.Frissit();
                QPushButton* b = form.findChild<QPushButton*>("BitBtn1");
                const Sample s = Hook().Until([&] { b->click(); });
                form.reject();
                return s;
            };
            const auto shell = [&] {
                Sample s;
                bool ok = true;
                s = bench::Measure([&] { ok = bench::Shell(command); });
                if (!ok) throw std::runtime_error("the sqlite3 shell failed");
                return s;
            };
            const bench::InTurnResult r = bench::InTurnSamples(kRounds, ours, shell);
            bench::PrintInTurn("\"Jogcím összesítő\" of December without \"Tételes\" (" +
                                   std::to_string(Hook().pageCount) + " pages) from the click to the preview",
                               "the sqlite3 shell", kRounds, r, 1.5, "", bench::Limit::Processor);
            Hook().Tell();
        });
}
BENCHMARK(BM_SumListAgainstShell)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

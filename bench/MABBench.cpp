// The 1908M totals run of December for 300 employees (BENCH_EMPLOYEES) with
// 25 payroll rows each, months 1 to 11 already built in the declaration
// tables: the run, its commit included, median of three in wall and in
// processor time (goals: under 0.3 s of processor time for 300 employees,
// under 4 s for 5 000), beside the sqlite3 shell reading the month's joined
// payroll rows, as a ratio; and the memory of the process's first run
// (January) and of the first December run: resident before it, its peak and
// what stays resident after it (goal: the peak at most 20 kB an employee
// above the resident before it).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchCompany.h"
#include "Memory.h"
#include "core/CegKival.h"
#include "core/SegedUnitDb.h"
#include "platform/db/Transaction.h"
#include "platform/os/DayNumber.h"
#include "support/CompanyFixture.h"
#include "tax/monthly/MABOsszesit.h"

namespace {

using bench::Kod;
using bench::Memory;
using bench::WriteTable;

const int kEmployees = std::getenv("BENCH_EMPLOYEES") ? std::atoi(std::getenv("BENCH_EMPLOYEES")) : 300;
constexpr int kRows = 25;

// Processor seconds (user and system) of this process so far, every thread's.
double ProcessorSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Company : bench::CompanyBase {
    Memory january;  // the process's first run

    Company() {
        CegAtallas("001");
        // Items placed in the cells of four sheets, two absences, item 136.
        const char* const cells[] = {"301B", "302B", "305B", "306B", "307B", "310B", "363B", "367B",
                                     "386D", "396A", "557C", "567C", "571C", "573C", "558C", "559C",
                                     "639C", "640C", "662C", "415C", "416C", "300D"};
        WriteTable("Jogcim_001", [&](db::Table& t) {
            for (int i = 0; i < kRows; ++i) {
                const std::string kod = "B" + std::to_string(10 + i);
                t.Append();
                t.FieldByName("JC_KOD").SetAsString(kod);
                t.FieldByName("JC_NEV").SetAsString("Jogcím " + kod);
                if (i < 22) {
                    const std::string c = cells[i];
                    t.FieldByName("JC_HAVIBEVSOR").SetAsString(c.substr(0, 3));
                    t.FieldByName("JC_HAVIBEVOSZL").SetAsString(c.substr(3));
                    t.FieldByName("JC_JARULKOD").SetAsString("00");
                } else {
                    t.FieldByName("JC_JARULKOD").SetAsString("1" + std::to_string(i - 22));
                }
                testsupport::FillRequired(t);
                t.Post();
            }
        });
        WriteTable("Dolgozo_001", [&](db::Table& t) {
            for (int e = 1; e <= kEmployees; ++e) {
                t.Append();
                t.FieldByName("DG_TORZSSZAM").SetAsString(Kod(e));
                t.FieldByName("DG_NEV").SetAsString("Dolgozó Ödön " + std::to_string(e));
                t.FieldByName("DG_ADOAZ").SetAsString(std::to_string(8000000000LL + e));
                t.FieldByName("DG_ALKMINADATSZ").SetAsString(e % 10 == 0 ? "30" : "20");
                t.FieldByName("DG_JSORSZADATSZ").SetAsInteger(1);
                testsupport::FillRequired(t);
                t.Post();
            }
        });
        bench::FileEarlierYears(AktualisAlias, "001");
        WriteTable("Szamfejt_001", [&](db::Table& t) {
            int n = 0;
            for (int ho = 1; ho <= 12; ++ho)
                for (int e = 1; e <= kEmployees; ++e)
                    for (int i = 0; i < kRows; ++i) {
                        t.Append();
                        t.FieldByName("SF_DGTORZSSZAM").SetAsString(Kod(e));
                        t.FieldByName("SF_HONAP").SetAsInteger(ho);
                        t.FieldByName("SF_KIFIZDAT").SetAsDateTime(os::EncodeDate(2019, ho, 5));
                        t.FieldByName("SF_JCKOD").SetAsString("B" + std::to_string(10 + i));
                        t.FieldByName("SF_SORSZAM").SetAsInteger(++n);
                        t.FieldByName("SF_RJSORSZAM").SetAsInteger(0);
                        t.FieldByName("SF_OSSZEG").SetAsFloat(1000 + n % 977);
                        t.FieldByName("SF_ADOALAP").SetAsFloat(900 + n % 977);
                        t.FieldByName("SF_JARALAP").SetAsFloat(800 + n % 977);
                        if (i >= 22) {
                            t.FieldByName("SF_TOL").SetAsDateTime(os::EncodeDate(2019, ho, 2));
                            t.FieldByName("SF_IG").SetAsDateTime(os::EncodeDate(2019, ho, 3));
                        }
                        t.Post();
                    }
        });
        MABTablakNyitasa();
        january = Memory::Of([] { Run(1); });
        for (int ho = 2; ho <= 11; ++ho) Run(ho);
    }
    ~Company() {
        MABTablakZarasa();
        DM1 = nullptr;
    }

    static void Run(int ho) {
        MABOsszesitKellekek k;
        k.honap = ho;
        k.tol = Kod(1);
        k.ig = Kod(kEmployees);
        k.jelleg = "E";
        MABOsszesit(k);
    }
};

Company& TheCompany() {
    static Company c;
    return c;
}

double ShellSeconds() {
    const std::string folder = EvKonyvtar();
    // The columns are declared with the program's own collation, which the
    // shell lacks: its comparisons are made binary.
    const std::string cmd =
        "cd '" + folder +
        "' && sqlite3 Szamfejt_001.DB \"ATTACH 'Jogcim_001.DB' AS j; ATTACH 'Dolgozo_001.DB' AS d;"
        " SELECT s.SF_DGTORZSSZAM, s.SF_OSSZEG, jc.JC_HAVIBEVSOR FROM Szamfejt_001 s JOIN j.Jogcim_001 jc ON "
        "jc.JC_KOD COLLATE BINARY = s.SF_JCKOD COLLATE BINARY JOIN d.Dolgozo_001 dg ON "
        "dg.DG_TORZSSZAM COLLATE BINARY = s.SF_DGTORZSSZAM COLLATE BINARY WHERE s.SF_HONAP = 12;\" > "
        "/dev/null";
    const auto t0 = std::chrono::steady_clock::now();
    if (std::system(cmd.c_str()) != 0) return 0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// December run three times (the later ones over the month's own sheets, as
// a run again does), the median taken: one run swings with the machine.
void BM_DecemberTotals(benchmark::State& state) {
    const Memory january = TheCompany().january;
    std::vector<double> runs, cpus;
    Memory december;
    for (auto _ : state) {
        const double cpu0 = ProcessorSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        if (runs.empty())
            december = Memory::Of([] { Company::Run(12); });
        else
            Company::Run(12);
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        cpus.push_back(ProcessorSeconds() - cpu0);
    }
    std::sort(runs.begin(), runs.end());
    std::sort(cpus.begin(), cpus.end());
    const double run = runs[runs.size() / 2];
    const double cpu = cpus[cpus.size() / 2];
    const double shell = ShellSeconds();
    state.counters["run_s"] = run;
    state.counters["cpu_s"] = cpu;
    state.counters["sqlite3_s"] = shell;
    state.counters["ratio"] = shell > 0 ? run / shell : 0;
    std::printf(
        "1908M December, %d employees x %d rows, median of 3 runs: %.3f s, processor %.3f s (%.2f ms an "
        "employee); sqlite3 shell query %.3f s; ratio %.0f\n",
        kEmployees, kRows, run, cpu, cpu * 1000 / kEmployees, shell, shell > 0 ? run / shell : 0);
    // The goals are set for 300 and for 5 000 employees.
    const double goal = kEmployees == 300 ? 0.3 : kEmployees == 5000 ? 4.0 : 0;
    if (goal > 0)
        std::printf("processor time goal under %.1f s for %d employees: %s\n", goal, kEmployees,
                    cpu < goal ? "met" : "NOT MET");
    january.Print("the first run (January, empty declaration tables)", kEmployees);
    december.Print("the first December run (months 1 to 11 built)", kEmployees);
}
BENCHMARK(BM_DecemberTotals)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

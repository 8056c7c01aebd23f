// A group payroll: 1,000 employees (BENCH_EMPLOYEES) with three standing
// items each, every month computed by the engine and saved one transaction
// per employee, beside the sqlite3 shell appending the same rows to a copy of
// the table the same way, at the durability our connections use (synchronous
// EXTRA), the two in turn for three rounds. Prints the ratio of the medians
// (goal: under 2 s for 1,000 and within 1.2 times the shell), the processor
// time of each, the syncs each side makes (counted with strace when it is there),
// and the disk's time for one write and fdatasync in the same folder: a
// durable commit of a table file with its rollback journal costs several of
// them; even one a save bounds any one-transaction-per-employee save from
// below.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BenchCompany.h"
#include "InTurn.h"
#include "platform/os/DayNumber.h"
#include "support/TestCompany.h"
#include "support/TestSupport.h"

namespace {

const int kEmployees = std::getenv("BENCH_EMPLOYEES") ? std::atoi(std::getenv("BENCH_EMPLOYEES")) : 1000;
std::map<std::string, double> seconds;

std::string Id(int i) {
    char id[12];
    std::snprintf(id, sizeof id, "%05d", i + 1);
    return id;
}

testsupport::TempHome& Home() {
    static testsupport::TempHome home{testsupport::TempHome::Syncs::Keep};
    return home;
}

void Prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    Home();
    const std::string folder = Home().Path() + "/Tavrina/2019";
    std::filesystem::create_directories(folder);
    db::Engine::AddStandardAlias("TR19", folder);
    enginetest::MakeTestCompany("TR19");
    enginetest::Lines employees = {{"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD", "DG_BELEPDAT", "DG_BERFORM",
                                    "DG_ALKMIN", "DG_ALAPBER", "DG_NAPIKOTORA", "DG_NYUGJAR",
                                    "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_SZHA", "DG_SZABKER",
                                    "DG_BETEGSZABKER"}};
    enginetest::Lines standing = {
        {"RJ_DGTORZSSZAM", "RJ_JCKOD", "RJ_SORSZAM", "RJ_DGNEV", "RJ_OSSZEG", "RJ_SZAZ"}};
    for (int i = 0; i < kEmployees; ++i) {
        const std::string id = Id(i);
        employees.push_back({id, "Dolgozó " + id, "000001", "2015.01.01", "1", "1",
                             std::to_string(200000 + i * 100), "8", "I", "I", "I", "I", "20", "15"});
        standing.push_back({id, "120", "1", "Dolgozó", "25000", ""});
        standing.push_back({id, "275", "1", "Dolgozó", "8000", ""});
        standing.push_back({id, "400", "1", "Dolgozó", "", "10"});
    }
    enginetest::WriteRows("TR19", "Dolgozo_001", employees);
    bench::FileEarlierYears("TR19", "001");
    enginetest::WriteRows("TR19", "RJogcim_001", standing);
}

// fsync and fdatasync calls, counted by strace; -1 when it cannot count.
long SyncsIn(const std::string& straceOutput) {
    std::ifstream in(straceOutput);
    if (!in) return -1;
    long calls = 0;
    bool seen = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (w.size() >= 5 && (w.back() == "fsync" || w.back() == "fdatasync")) {
            calls += std::atol(w[3].c_str());
            seen = true;
        }
    }
    return seen ? calls : 0;
}

bool HaveStrace() { return std::system("strace -V > /dev/null 2>&1") == 0; }

// Counts the syncs this process makes while `work` runs: strace attaches to
// it and is stopped when the work is done.
template <class Work>
long CountOwnSyncs(Work work) {
    if (!HaveStrace()) return -1;
    const std::string out = Home().Path() + "/strace-own.txt";
    const std::string pid = std::to_string(::getpid());
    const char* argv[] = {"strace", "-f",        "-c", "-e",        "trace=fsync,fdatasync",
                          "-o",     out.c_str(), "-p", pid.c_str(), nullptr};
    pid_t tracer = 0;
    if (posix_spawnp(&tracer, "strace", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return -1;
    // Attached once the kernel names a tracer.
    for (int i = 0; i < 2000; ++i) {
        std::ifstream status("/proc/self/status");
        std::string line;
        bool traced = false;
        while (std::getline(status, line))
            if (line.rfind("TracerPid:", 0) == 0) traced = std::atol(line.c_str() + 10) != 0;
        if (traced) break;
        ::usleep(1000);
    }
    work();
    ::kill(tracer, SIGINT);
    int st = 0;
    ::waitpid(tracer, &st, 0);
    return SyncsIn(out);
}

std::map<std::string, long> syncs;

void Empty(const std::string& table) {
    db::Table t;
    t.DatabaseName = "TR19";
    t.TableName = table;
    t.Open();
    t.EmptyTable();
}

void Group() {
    payroll::RunLoader loader({"TR19", "TR18", "001", 2019});
    db::Table table;
    table.DatabaseName = "TR19";
    table.TableName = "Szamfejt_001";
    for (int i = 0; i < kEmployees; ++i)
        enginetest::RunAndSave(loader, table, Id(i), 3, os::EncodeDate(2019, 4, 10));
}

// The rows the engine saved, as the shell's statements: one transaction per
// employee, as the engine's save does.
void WriteShellScript(const std::string& script) {
    db::Table t;
    t.DatabaseName = "TR19";
    t.TableName = "Szamfejt_001";
    t.Open();
    std::ofstream out(script);
    // Our connections' durability: the journal's folder is synced too.
    out << "PRAGMA synchronous = EXTRA;\n";
    std::string employee;
    for (t.First(); !t.Eof(); t.Next()) {
        const std::string id = t.FieldByName("SF_DGTORZSSZAM").AsString();
        if (id != employee) {
            if (!employee.empty()) out << "COMMIT;\n";
            out << "BEGIN;\n";
            employee = id;
        }
        std::ostringstream values;
        values.precision(17);
        values << "'" << id << "', 3, '2019-04-10', '" << t.FieldByName("SF_JCKOD").AsString() << "', "
               << t.FieldByName("SF_SORSZAM").AsInteger() << ", '" << t.FieldByName("SF_DGNEV").AsString()
               << "', '" << t.FieldByName("SF_JCNEV").AsString() << "', "
               << t.FieldByName("SF_OSSZEG").AsFloat();
        out << "INSERT INTO Szamfejt_copy (SF_DGTORZSSZAM, SF_HONAP, SF_KIFIZDAT, SF_JCKOD, SF_SORSZAM, "
               "SF_DGNEV, SF_JCNEV, SF_OSSZEG) VALUES ("
            << values.str() << ");\n";
    }
    if (!employee.empty()) out << "COMMIT;\n";
}

// The engine and the shell in turn, round by round, so a change of the
// machine's load or of the disk's speed falls on both; medians compared.
void BM_GroupPayrollVsSqlite3Shell(benchmark::State& state) {
    Prepare();
    const std::string script = Home().Path() + "/append.sql";
    // A first group, untimed: its rows are the shell's statements.
    Empty("Szamfejt_001");
    Group();
    WriteShellScript(script);
    const std::string file = db::TableFilePath("TR19", "Szamfejt_copy");
    const std::string shell = "sqlite3 " + file + " < " + script;
    const int rounds = 3;
    std::vector<double> own, peer, ownCpu, peerCpu;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            Empty("Szamfejt_001");
            const bench::Sample engine = bench::Measure(Group);
            own.push_back(engine.seconds);
            ownCpu.push_back(engine.processor);
            db::CopyTable("TR19", "Szamfejt", "Szamfejt_copy");
            const bench::Sample sqlite = bench::Measure([&] {
                if (std::system(shell.c_str()) != 0) std::fprintf(stderr, "sqlite3 failed\n");
            });
            peer.push_back(sqlite.seconds);
            peerCpu.push_back(sqlite.processor);
        }
        state.SetIterationTime(bench::Median(own));
    }
    seconds["engine"] = bench::Median(own);
    seconds["shell"] = bench::Median(peer);
    seconds["engine cpu"] = bench::Median(ownCpu);
    seconds["shell cpu"] = bench::Median(peerCpu);
    // Once more, untimed, to count the syncs of each.
    Empty("Szamfejt_001");
    syncs["engine"] = CountOwnSyncs(Group);
    if (HaveStrace()) {
        db::CopyTable("TR19", "Szamfejt", "Szamfejt_copy");
        const std::string out = Home().Path() + "/strace-shell.txt";
        if (std::system(("strace -f -c -e trace=fsync,fdatasync -o " + out + " " + shell).c_str()) == 0)
            syncs["shell"] = SyncsIn(out);
    }
}

// One page written and synced, as a commit's steps do.
void BM_DiskSync(benchmark::State& state) {
    Prepare();
    const std::string file = Home().Path() + "/Tavrina/2019/sync.tmp";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT, 0644);
    const std::string page(4096, 'x');
    const int rounds = 200;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i)
            if (::pwrite(fd, page.data(), page.size(), (i % 8) * 4096) < 0 || ::fdatasync(fd) != 0)
                state.SkipWithError("write or fdatasync failed");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / rounds;
    }
    ::close(fd);
    ::unlink(file.c_str());
    seconds["sync"] = total / static_cast<double>(state.iterations());
}

BENCHMARK(BM_DiskSync)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GroupPayrollVsSqlite3Shell)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (seconds.count("engine") && seconds.count("shell")) {
        std::printf(
            "Group payroll of %d employees computed and saved, median of 3 rounds in turn: engine %.0f ms "
            "(%.2f ms an employee; goal under 2 s for 1,000), sqlite3 shell appending the rows at "
            "synchronous EXTRA %.0f ms, ratio engine/shell %.2f (goal 1.2 or less: %s)\n",
            kEmployees, seconds["engine"] * 1000, seconds["engine"] * 1000 / kEmployees,
            seconds["shell"] * 1000, seconds["engine"] / seconds["shell"],
            seconds["engine"] / seconds["shell"] <= 1.2 ? "met" : "NOT MET");
        std::printf("Processor time (user and system), medians: engine %.0f ms, sqlite3 shell %.0f ms\n",
                    seconds["engine cpu"] * 1000, seconds["shell cpu"] * 1000);
    }
    if (syncs.count("engine") || syncs.count("shell")) {
        const auto perSave = [](long n) { return n < 0 ? 0.0 : static_cast<double>(n) / kEmployees; };
        std::printf(
            "Syncs (fsync and fdatasync): engine %ld (%.1f a save), sqlite3 shell %ld (%.1f a save)\n",
            syncs.count("engine") ? syncs["engine"] : -1L, perSave(syncs["engine"]),
            syncs.count("shell") ? syncs["shell"] : -1L, perSave(syncs["shell"]));
        // A save without a sync is not durable: the figures above compare nothing.
        if (syncs.count("engine") && syncs["engine"] >= 0 && syncs["engine"] < kEmployees)
            std::printf("NOT MET: the engine's saves were not all synced; the comparison does not hold\n");
    }
    if (seconds.count("sync")) {
        std::printf(
            "One 4 KiB write and fdatasync: %.2f ms; for %d saves at least %.0f ms at one sync a save",
            seconds["sync"] * 1000, kEmployees, seconds["sync"] * kEmployees * 1000);
        // At the syncs a save was counted making, where strace could count them.
        if (syncs.count("engine") && syncs["engine"] > 0) {
            const double perSave = static_cast<double>(syncs["engine"]) / kEmployees;
            std::printf(", %.0f ms at the %.1f of the engine's durable commit",
                        seconds["sync"] * perSave * kEmployees * 1000, perSave);
        }
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}

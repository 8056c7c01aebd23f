// Ours against a peer tool on a shared machine, whose load changes from
// second to second: the two run in turn, round by round, and the medians are
// compared, so a change of load falls on both. Beside the wall time each run's
// processor time is taken: the work done, which the load changes far less.
#pragma once

#include <sched.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Seconds a call takes.
inline double Seconds(const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Processor seconds (user and system) of every thread of this process and of
// its waited-for children so far: a peer run as a command is a child.
inline double ProcessorSeconds() {
    double total = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage u{};
        ::getrusage(who, &u);
        total += static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                 static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

// One run: wall and processor seconds.
struct Sample {
    double seconds = 0, processor = 0;
};

inline Sample Measure(const std::function<void()>& work) {
    const double cpu0 = ProcessorSeconds();
    const double seconds = Seconds(work);
    return {seconds, ProcessorSeconds() - cpu0};
}

// Runs a shell command; says so on stderr when it fails.
inline bool Shell(const std::string& command) {
    if (std::system(command.c_str()) == 0) return true;
    std::fprintf(stderr, "failed: %s\n", command.c_str());
    return false;
}

struct InTurnResult {
    double ours = 0, peer = 0;                    // medians, wall seconds
    double oursProcessor = 0, peerProcessor = 0;  // medians, processor seconds
    int rounds = 0;                               // the rounds run
    double Ratio() const { return peer > 0 ? ours / peer : 0; }
    double ProcessorRatio() const { return peerProcessor > 0 ? oursProcessor / peerProcessor : 0; }
};

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// For runs that measure themselves (a window timed until it shows). With a
// budget, no further round is run once ours took more processor seconds than
// that: a run many times over its goal is told from one round.
inline InTurnResult InTurnSamples(int rounds, const std::function<Sample()>& ours,
                                  const std::function<Sample()>& peer, double budget = 0) {
    std::vector<double> o, p, oc, pc;
    for (int i = 0; i < rounds; ++i) {
        const Sample a = ours();
        o.push_back(a.seconds);
        oc.push_back(a.processor);
        const Sample b = peer();
        p.push_back(b.seconds);
        pc.push_back(b.processor);
        if (budget > 0 && a.processor > budget) break;
    }
    return {Median(o), Median(p), Median(oc), Median(pc), static_cast<int>(o.size())};
}

inline InTurnResult InTurn(int rounds, const std::function<void()>& ours, const std::function<void()>& peer) {
    return InTurnSamples(
        rounds, [&] { return Measure(ours); }, [&] { return Measure(peer); });
}

// Keeps the calling thread, and the peers it starts (a child takes its
// mask), on the processor it is on until the end of the scope. The
// processors of a shared machine differ in speed, one of them at times at
// half the others' for minutes: two single-threaded runs compared in turn
// must run on the same one, or the ratio tells which processor each got.
// A run on several threads has them all on that one: its processor time
// stays what it is, its wall time does not (not for a goal on wall time).
class OneProcessor {
public:
    OneProcessor() {
        const int cpu = ::sched_getcpu();
        if (cpu < 0 || ::sched_getaffinity(0, sizeof was_, &was_) != 0) return;
        before_ = Threads();
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        pinned_ = ::sched_setaffinity(0, sizeof one, &one) == 0;
    }
    // The threads started meanwhile (a pool a run started) inherited the one
    // processor: they get the old mask back too, or every later run of the
    // process would have its pool on one processor.
    ~OneProcessor() {
        if (!pinned_) return;
        ::sched_setaffinity(0, sizeof was_, &was_);
        for (const pid_t tid : Threads())
            if (!std::binary_search(before_.begin(), before_.end(), tid))
                ::sched_setaffinity(tid, sizeof was_, &was_);
    }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

private:
    // The process's threads, in order.
    static std::vector<pid_t> Threads() {
        std::vector<pid_t> tids;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("/proc/self/task", ec))
            tids.push_back(static_cast<pid_t>(std::atol(e.path().filename().c_str())));
        std::sort(tids.begin(), tids.end());
        return tids;
    }
    cpu_set_t was_{};
    std::vector<pid_t> before_;
    bool pinned_ = false;
};

// Which ratio a goal limits.
enum class Limit { Wall, Processor };

// "<what>, median of N rounds in turn: ours X ms (processor P ms), <peer> Y ms
// (processor Q ms); ratio ours/<peer> R, processor S (goal: ... <= G: met)";
// the goal is a limit on one of the ratios, or none.
inline void PrintInTurn(const std::string& what, const std::string& peer, int rounds, const InTurnResult& r,
                        double goal = 0, const std::string& goalNote = {}, Limit on = Limit::Wall) {
    std::printf(
        "%s, median of %d rounds in turn: ours %.1f ms (processor %.1f ms), %s %.1f ms (processor %.1f ms); "
        "ratio ours/%s %.2f, processor %.2f",
        what.c_str(), rounds, r.ours * 1e3, r.oursProcessor * 1e3, peer.c_str(), r.peer * 1e3,
        r.peerProcessor * 1e3, peer.c_str(), r.Ratio(), r.ProcessorRatio());
    if (goal > 0) {
        const double ratio = on == Limit::Wall ? r.Ratio() : r.ProcessorRatio();
        std::printf(" (goal: %s ratio <= %.2f%s: %s)", on == Limit::Wall ? "wall" : "processor", goal,
                    goalNote.c_str(), ratio <= goal ? "met" : "NOT MET");
    }
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace bench

// The resident memory of this process around a run: before it, its peak (the
// high-water mark started again from the resident size before the run) and
// after it, in MB; the goal is a limit on the peak above the resident before,
// an employee.
#pragma once

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace bench {

// A line of /proc/self/status in MB ("VmRSS", "VmHWM"); 0 when not there.
inline double StatusMb(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::stod(line.substr(key.size() + 1)) / 1024;
    return 0;
}

// Starts the peak resident size again from the present one.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Memory {
    double before = 0, peak = 0, after = 0;

    template <class Work>
    static Memory Of(Work work) {
        Memory m;
        // What earlier runs freed goes back first: kept resident, it would
        // take this run's peak and hide it.
        ::malloc_trim(0);
        m.before = StatusMb("VmRSS");
        ResetPeak();
        work();
        m.peak = StatusMb("VmHWM");
        m.after = StatusMb("VmRSS");
        return m;
    }
    double KbAnEmployee(int employees) const { return (peak - before) * 1024 / employees; }
    bool Met(int employees) const { return KbAnEmployee(employees) <= 20; }
    // "memory of <what>: resident X MB before, peak Y MB, resident Z MB after; ..."
    void Print(const std::string& what, int employees) const {
        std::printf(
            "memory of %s: resident %.0f MB before, peak %.0f MB, resident %.0f MB after; peak %.1f kB an "
            "employee above the resident before (goal at most 20 kB: %s)\n",
            what.c_str(), before, peak, after, KbAnEmployee(employees), Met(employees) ? "met" : "NOT MET");
        std::fflush(stdout);
    }
};

}  // namespace bench

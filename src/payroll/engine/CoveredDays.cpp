/*
 * Keeps the union of the whole-day stretches added so far in held_, as ordered pairs that neither
 * overlap nor touch. Each Add first reports the parts of the new stretch that the union lacks,
 * then merges the stretch in.
 */
#include "payroll/engine/CoveredDays.h"

#include <algorithm>
#include <cmath>

namespace payroll {

std::vector<CoveredDays::Stretch> CoveredDays::Add(double first, double last) {
    first = std::floor(first);
    last = std::floor(last);
    std::vector<Stretch> added;
    if (last < first) return added;
    double from = first;
    for (const auto& [a, b] : held_) {
        if (b < from) continue;
        if (a > last) break;
        // Example: with held {[5,10]}, Add(1,20) records [1,4] here and [11,20] after the loop,
        // and held_ becomes {[1,20]}.
        if (a > from) added.push_back({from, a - 1});
        from = std::max(from, b + 1);
        if (from > last) break;
    }
    if (from <= last) added.push_back({from, last});

    // Merge the new stretch into the held ones, touching ones joined.
    std::vector<Stretch> merged;
    Stretch uj{first, last};
    bool placed = false;
    for (const Stretch& s : held_) {
        if (s.second + 1 < uj.first) {
            merged.push_back(s);
        } else if (uj.second + 1 < s.first) {
            if (!placed) merged.push_back(uj), placed = true;
            merged.push_back(s);
        } else {
            uj = {std::min(uj.first, s.first), std::max(uj.second, s.second)};
        }
    }
    if (!placed) merged.push_back(uj);
    held_ = std::move(merged);
    return added;
}

}  // namespace payroll

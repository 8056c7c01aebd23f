// The days a person's dated rows cover, each counted once.
#pragma once

#include <utility>
#include <vector>

namespace payroll {

// A day two dated rows hold (a row lengthened over the next month's own, a
// sick pay typed over a CSED) suspends once: the first row added takes it.
class CoveredDays {
public:
    using Stretch = std::pair<double, double>;  // first and last day, both included

    // Adds the whole days `first` to `last` and returns, in order, the
    // stretches of them no earlier call held; none when `last` < `first`.
    std::vector<Stretch> Add(double first, double last);

private:
    std::vector<Stretch> held_;  // in order, apart and not touching
};

}  // namespace payroll

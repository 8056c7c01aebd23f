// The days of dated rows counted once: rows added in any order, overlapping,
// touching or apart, hand out each day to the first row that holds it.
#include "payroll/engine/CoveredDays.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

using payroll::CoveredDays;

TEST(CoveredDaysTest, EachDayGoesToTheFirstRowThatHoldsIt) {
    CoveredDays c;
    using S = std::vector<CoveredDays::Stretch>;
    EXPECT_EQ(c.Add(110, 120), (S{{110, 120}}));
    EXPECT_EQ(c.Add(100, 130), (S{{100, 109}, {121, 130}}));  // around the first
    EXPECT_EQ(c.Add(105, 125), S{});                          // wholly held
    EXPECT_EQ(c.Add(131.7, 131.2), (S{{131, 131}}));          // a time of day is no other day
    EXPECT_EQ(c.Add(140, 139), S{});                          // no days
}

// Random rows against a plain set of days: the stretches handed out are
// inside their row, apart, new, and together the rows' days.
TEST(CoveredDaysTest, RandomRowsHandOutTheirUnionOnce) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> day(0, 60), len(-2, 20);
        CoveredDays c;
        std::set<int> held;
        for (int row = 0; row < 8; ++row) {
            const int first = day(rng), last = first + len(rng);
            std::set<int> expected;
            for (int d = first; d <= last; ++d)
                if (!held.count(d)) expected.insert(d);
            std::set<int> got;
            double previous = -100;
            for (const auto& [a, b] : c.Add(first, last)) {
                ASSERT_GT(a, previous + 1);  // apart, in order: touching stretches are one
                ASSERT_LE(a, b);
                for (int d = static_cast<int>(a); d <= static_cast<int>(b); ++d) got.insert(d);
                previous = b;
            }
            EXPECT_EQ(got, expected);
            held.insert(expected.begin(), expected.end());
        }
    }
}

}  // namespace

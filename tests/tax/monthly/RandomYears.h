// What the random years of 2019 share: the working days of the calendar and
// the seeds they are built from.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/StartValues.h"
#include "platform/db/Table.h"
#include "platform/os/DayNumber.h"

namespace mabtest {

// The working days of the employees' schedule ("1"): the year's calendar, and
// outside it Monday to Friday but the public holidays.
class Days {
public:
    Days() {
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = "Naptar";
        t.Open();
        for (; !t.Eof(); t.Next()) {
            const std::string value = t.FieldByName("NT_ERTEK1").AsString();
            working_[t.FieldByName("NT_DATUM").AsDateTime()] = value == "1";
            if (value == "2") holidays_.insert(t.FieldByName("NT_DATUM").AsDateTime());
        }
    }
    // A paid holiday of the calendar's year.
    bool Holiday(double d) const { return holidays_.count(d) > 0; }
    bool Working(double d) const {
        const auto it = working_.find(d);
        if (it != working_.end()) return it->second;
        const os::YMD ymd = os::DecodeDate(d);
        const int wd = os::DayOfWeek(d);
        return wd != 1 && wd != 7 && !(ymd.month == 1 && ymd.day == 1);
    }
    int Between(double from, double to) const {
        int n = 0;
        for (double d = from; d <= to; ++d) n += Working(d);
        return n;
    }
    // The days a monthly wage is divided by (the company pays the working
    // days alone).
    int OfMonth(double anyDay) const {
        const os::YMD y = os::DecodeDate(anyDay);
        return Between(os::EncodeDate(y.year, y.month, 1),
                       os::EncodeDate(y.year, y.month, os::DaysInMonth(y.year, y.month)));
    }

private:
    std::map<double, bool> working_;
    std::set<double> holidays_;
};

// A handful of seeds by default; TAVRINA_YEAR_SEEDS=<n> runs n of them.
inline std::vector<unsigned> Seeds() {
    const char* n = std::getenv("TAVRINA_YEAR_SEEDS");
    const unsigned count = n ? unsigned(std::max(1, std::atoi(n))) : 4;
    std::vector<unsigned> seeds;
    for (unsigned s = 1; s <= count; ++s) seeds.push_back(s);
    return seeds;
}

}  // namespace mabtest

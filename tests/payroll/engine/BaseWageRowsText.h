// The base-wage rows of a run as text, for comparing with a table of
// expected rows: "code days hours amount", with "from-to" when dated.
#pragma once

#include <string>
#include <vector>

#include "payroll/engine/ResultRows.h"
#include "platform/db/Field.h"
#include "platform/os/DayNumber.h"

namespace enginetest {

inline std::vector<std::string> BaseWageRowsText(const payroll::PayrollRun& run) {
    std::vector<std::string> out;
    for (const payroll::SzamfejtRow& r : run.rows.Rows()) {
        if (r.SF_JCKOD != "100" && r.SF_JCKOD != "101" && r.SF_JCKOD != "102" && r.SF_JCKOD != "102F")
            continue;
        std::string line = r.SF_JCKOD + " " + std::to_string(r.SF_NAP.value_or(-1)) + " " +
                           db::Variant(r.SF_ORA.value_or(-1)).ToString() + " " +
                           db::Variant(r.Osszeg()).ToString();
        if (r.SF_TOL != 0) line += " " + os::DateToText(r.SF_TOL) + "-" + os::DateToText(r.SF_IG);
        out.push_back(line);
    }
    return out;
}

}  // namespace enginetest

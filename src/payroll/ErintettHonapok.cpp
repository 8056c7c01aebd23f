#include "payroll/ErintettHonapok.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <tuple>

#include "core/SzamfejtettHonapok.h"
#include "payroll/engine/WageDays.h"

namespace payroll {
namespace {

// What of a row decides the days it takes: its code, dates and days.
using Nyom = std::tuple<std::string, double, double, long long>;

Nyom NyomOf(const SzamfejtRow& r) { return {r.SF_JCKOD, r.SF_TOL, r.SF_IG, r.SF_NAP.value_or(0)}; }

}  // namespace

std::vector<int> ErintettMentettHonapok(const PayrollRun& run, const std::vector<SzamfejtRow>& startedFrom) {
    const RunContext& ctx = run.Context();
    const std::string employee = ctx.employee.Text("DG_TORZSSZAM");
    std::set<int> mentett;
    for (const SzamfejtRow& r : ctx.savedRows)
        if (r.SF_DGTORZSSZAM == employee && r.SF_HONAP && *r.SF_HONAP != ctx.month && r.SF_JCKOD < "800")
            mentett.insert(int(*r.SF_HONAP));
    // The rows on one side only: added, changed (both sides) or dropped.
    std::multiset<Nyom> elotte, utana;
    for (const SzamfejtRow& r : startedFrom) elotte.insert(NyomOf(r));
    for (const SzamfejtRow& r : run.rows.Rows()) utana.insert(NyomOf(r));
    std::vector<Nyom> valtozott;
    std::set_symmetric_difference(elotte.begin(), elotte.end(), utana.begin(), utana.end(),
                                  std::back_inserter(valtozott));
    std::set<int> erintett;
    for (const auto& [code, tol, ig, nap] : valtozott) {
        if (tol == 0 || ig == 0 || !IsAbsence(ctx, code)) continue;
        for (int h = HonapNapja(tol); h <= std::min(HonapNapja(ig), 12); ++h)
            if (h != ctx.month && mentett.count(h)) erintett.insert(h);
    }
    return {erintett.begin(), erintett.end()};
}

}  // namespace payroll

// The other months a payroll save touches: an absence row dated into a
// month already saved for the employee pays or excuses days of that month,
// which was computed without the row as it now stands; a later saved month
// summed the saved rows into its year's totals (the pension's catch-up on
// the year's base among them) and its leave's supplement. The run's own
// month's other payments were settled with the payment a save deletes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "payroll/engine/ResultRows.h"

namespace db {
class Table;
}

namespace payroll {

class RunLoader;

// What a save does to the employee's other saved months.
struct ErintettJeloles {
    // The months to mark (and name at the save), in order, each with what
    // it was computed with ("" when that is not known): what it reads of the
    // other payments' rows, as a short hash of it.
    std::vector<int> honapok;
    std::map<int, std::string> alapok;
    // Marked months that read again what they were computed with: their
    // mark is taken back.
    std::vector<int> visszavont;
    // The run deletes its saved payment: the month's other payments are
    // marked (ToroltKifizetesJeloles). Or it saves a payment of a date
    // whose deletion marked them, and takes those marks back.
    bool torolt = false, visszaveszi = false;
    // The run's own month read rows of other months (`valtozott`) that
    // another workstation changed between the run's load and its save, so
    // that what it reads of them differs: it is marked, keeping what it was
    // computed with (`alapok`), as that save would have marked it had this
    // one come first. Named apart from the other months.
    bool sajatHonap = false;
    std::vector<int> valtozott;
};

// The months other than the run's own, with saved rows of the employee,
// whose days an absence row covers (by its "Tól" and "Ig") that the run adds,
// changes or drops against `startedFrom`, the rows the run started from, and
// the later months that sum the run's rows. A month is marked when what it
// reads of the other payments' rows (the rows that reach into it: code,
// dates, days; the year's and the month's totals of each of its payments;
// the sums its leave's supplement is made from) differs from what it was
// computed with: for a month without the mark the saved rows as they stand,
// for a marked one what its mark keeps (`jeloltek`: the marked months, each
// with what it was computed with, "" when that is not known). A marked month
// the save leaves as it was keeps its mark unnamed.
ErintettJeloles ErintettHonapokJelolese(const PayrollRun& run, const std::vector<SzamfejtRow>& startedFrom,
                                        const std::map<int, std::string>& jeloltek);
// The same from `saved`, the employee's saved rows as they stand (a load
// reads them so: RunLoader::SavedRows), in place of those the run's load
// read: under the save's lock, a month another workstation saved since the
// load is marked as if the two saves had followed each other, and so is the
// run's own month when a month it read was saved meanwhile (`sajatHonap`).
ErintettJeloles ErintettHonapokJelolese(const PayrollRun& run, const std::vector<SzamfejtRow>& startedFrom,
                                        const std::vector<SzamfejtRow>& saved,
                                        const std::map<int, std::string>& jeloltek);

// Writes what `jeloles` decided of the run's employee's months through
// `szamfejt`, inside the save's transaction (SaveRun's `alsoSaves`).
void JelolesekIrasa(db::Table& szamfejt, const RunContext& ctx, const ErintettJeloles& jeloles);

// Saves the run through `szamfejt` (SaveRun, refused when its month was
// saved since its load) in one transaction with the marks on the employee's
// months, decided under the save's lock from his saved rows as `loader`
// reads them then; every payroll save of a run goes through here, so either
// order of two saves ends with the same marks. Gives what it marked.
ErintettJeloles MentesJelolesekkel(const PayrollRun& run, db::Table& szamfejt, const RunLoader& loader);

// The marks a save of the employee's brought-forward rows (from "800") of
// `month` paid on `date` puts on his saved months, which read them into
// their year's totals, as a payroll save's would be: `uj`, the rows it
// saves, beside those of the set, or in their place when `torli`. Decided
// under the caller's transaction over `szamfejt`, from the rows as they
// stand before it writes, and written through it. Gives the months marked.
std::vector<int> HozottJelolese(db::Table& szamfejt, const std::string& employee, int month, double date,
                                const std::vector<SzamfejtRow>& uj, bool torli);

// What the save tells of the run's own month it marked (`sajatHonap`).
std::string SajatHonapUzenet(const ErintettJeloles& jeloles);

// The same months to mark, every month taken as computed with the saved rows.
std::vector<int> ErintettMentettHonapok(const PayrollRun& run, const std::vector<SzamfejtRow>& startedFrom);

}  // namespace payroll

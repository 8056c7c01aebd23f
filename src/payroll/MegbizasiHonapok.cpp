/*
 * Decides, for one year, which employees may hold a commission contract and in which months such
 * an employee was not insured. The two Lehet overloads answer from the employee's versions passed
 * in, or from a set of history-table employees read on the first call. NemBiztositott first checks
 * Lehet, then builds a minimal run context and hands it with the employee's rows to
 * payroll::UninsuredCommissionMonths. That context holds the pension-liable pay items and the
 * minimum wage, read once into mutable caches. All caches are filled lazily inside const methods.
 */
#include "payroll/MegbizasiHonapok.h"

#include <algorithm>

#include "core/DataModule1.h"
#include "core/ListSql.h"
#include "payroll/engine/EmployeeVersions.h"
#include "payroll/engine/InsuredDays.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/DayNumber.h"

namespace {

// A record marks a commission contract when DG_ALKMINADATSZ reads "41".
bool Megbizasi(const payroll::FieldValues& v) { return v.Text("DG_ALKMINADATSZ") == "41"; }

}  // namespace

MegbizasiHonapok::MegbizasiHonapok(int ev) : ev_(ev) {}

bool MegbizasiHonapok::Lehet(const payroll::FieldValues& most,
                             const std::vector<payroll::FieldValues>* elozmenyek) const {
    if (Megbizasi(most)) return true;
    // When CurrentValidFrom holds for January 1 of the year, the earlier versions are not looked
    // at.
    if (!elozmenyek || payroll::CurrentValidFrom(most, os::EncodeDate(ev_, 1, 1))) return false;
    return std::any_of(elozmenyek->begin(), elozmenyek->end(), Megbizasi);
}

bool MegbizasiHonapok::Lehet(const payroll::FieldValues& most, const std::string& torzsszam) const {
    if (Megbizasi(most)) return true;
    if (payroll::CurrentValidFrom(most, os::EncodeDate(ev_, 1, 1))) return false;
    // The history is read once per object. With no history table name, or no such table, the set
    // stays empty, and every later answer rests on the current record alone.
    if (!korabbiak_) {
        korabbiak_.emplace();
        const db::Table& regi = *DM1->TableDolgRegi;
        const std::string& adatbazis = DM1->TableDolgozo->DatabaseName;
        if (!regi.TableName.empty() && db::TableExists(adatbazis, regi.TableName)) {
            db::Query q;
            q.DatabaseName = adatbazis;
            q.SetSQL("Select DG_TORZSSZAM, DG_ALKMINADATSZ From " + db::SqlName(regi.TableName));
            q.EachRow([this](const db::Record& r) {
                if (Megbizasi({{"DG_ALKMINADATSZ", r[1]}})) korabbiak_->insert(r[0].ToString());
            });
        }
    }
    return korabbiak_->count(torzsszam) > 0;
}

std::array<bool, 13> MegbizasiHonapok::NemBiztositott(const payroll::FieldValues& most,
                                                      const std::vector<payroll::FieldValues>* elozmenyek,
                                                      const std::vector<payroll::SzamfejtRow>& sorok) const {
    // An employee who cannot have a commission contract gets all thirteen flags false.
    if (!Lehet(most, elozmenyek)) return {};
    // Pay items and minimum wage are read on the first call only and reused by later ones.
    if (!jogcimek_) {
        // Only whether an item is liable to the pension contribution is
        // asked, and the minimum wage (none: the judgement names it).
        db::Query q;
        q.DatabaseName = DM1->TableJogcim->DatabaseName;
        q.SetSQL("Select JC_KOD From " + ListSql::Table(*DM1->TableJogcim) + " Where JC_NYJKOT = 'I'");
        payroll::CopyOnWrite<payroll::Catalogue> jogcimek;
        payroll::Catalogue& c = jogcimek.Edit();
        q.EachRow([&c](const db::Record& r) { c[r[0].ToString()] = {{"JC_NYJKOT", db::Variant("I")}}; });
        auto parameterek = std::make_shared<payroll::ValueParameters>();
        q.SetSQL("Select EK_ERTEKNUM From " + ListSql::Table(*DM1->TableErtekkeszlet) +
                 " Where EK_TIPUS = '0' And EK_ERTEK = '" + param::kMinimumWage + "'");
        q.EachRow([&parameterek](const db::Record& r) {
            if (!r[0].IsBlank()) parameterek->Set(param::kMinimumWage, {r[0].ToDouble(), ""});
        });
        parameterek_ = std::move(parameterek);
        jogcimek_ = std::move(jogcimek);
    }
    payroll::RunContext ctx;
    ctx.employee = most;
    ctx.year = ev_;
    ctx.month = 12;
    ctx.catalogue = *jogcimek_;
    ctx.parameters = parameterek_;
    // No versions given counts as an empty version list.
    payroll::SetEmployeeVersions(ctx, elozmenyek ? *elozmenyek : std::vector<payroll::FieldValues>());
    return payroll::UninsuredCommissionMonths(ctx, sorok);
}

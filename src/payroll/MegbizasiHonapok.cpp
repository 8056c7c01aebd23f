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

bool Megbizasi(const payroll::FieldValues& v) { return v.Text("DG_ALKMINADATSZ") == "41"; }

}  // namespace

MegbizasiHonapok::MegbizasiHonapok(int ev)
    : ev_(ev), parameterek_(std::make_shared<payroll::DatasetParameters>(*DM1->TableErtekkeszlet)) {}

bool MegbizasiHonapok::Lehet(const payroll::FieldValues& most,
                             const std::vector<payroll::FieldValues>* elozmenyek) const {
    if (Megbizasi(most)) return true;
    if (!elozmenyek || payroll::CurrentValidFrom(most, os::EncodeDate(ev_, 1, 1))) return false;
    return std::any_of(elozmenyek->begin(), elozmenyek->end(), Megbizasi);
}

std::array<bool, 13> MegbizasiHonapok::NemBiztositott(const payroll::FieldValues& most,
                                                      const std::vector<payroll::FieldValues>* elozmenyek,
                                                      const std::vector<payroll::SzamfejtRow>& sorok) const {
    if (!Lehet(most, elozmenyek)) return {};
    if (!jogcimek_) {
        // Only whether an item is liable to the pension contribution is asked.
        jogcimek_.emplace();
        payroll::Catalogue& c = jogcimek_->Edit();
        db::Query q;
        q.DatabaseName = DM1->TableJogcim->DatabaseName;
        q.SetSQL("Select JC_KOD From " + ListSql::Table(*DM1->TableJogcim) + " Where JC_NYJKOT = 'I'");
        q.EachRow([&c](const db::Record& r) { c[r[0].ToString()] = {{"JC_NYJKOT", db::Variant("I")}}; });
    }
    payroll::RunContext ctx;
    ctx.employee = most;
    ctx.year = ev_;
    ctx.month = 12;
    ctx.catalogue = *jogcimek_;
    ctx.parameters = parameterek_;
    payroll::SetEmployeeVersions(ctx, elozmenyek ? *elozmenyek : std::vector<payroll::FieldValues>());
    return payroll::UninsuredCommissionMonths(ctx, sorok);
}

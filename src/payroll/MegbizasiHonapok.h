// A paper about the year (the pension record sheet and data supply, the
// K32) judges a commission contract's months as the payroll run did: a
// month whose income stayed below the insurance limit was not insured
// (payroll::UninsuredCommissionMonths), whatever the boxes say.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "payroll/engine/RunContext.h"

class MegbizasiHonapok {
public:
    // For the year `ev`; the pay items liable to the pension contribution
    // and the minimum wage are read once, when first needed.
    explicit MegbizasiHonapok(int ev);

    // Whether a version of the employee valid in the year may be a
    // commission contract: his current record `most` is one, or it started
    // within the year and one of his earlier versions `elozmenyek` (none:
    // nullptr) is. Only such an employee's rows are worth keeping.
    bool Lehet(const payroll::FieldValues& most, const std::vector<payroll::FieldValues>* elozmenyek) const;
    // The same judged without his versions: whether employee `torzsszam`'s
    // current record `most` is one, or it started within the year and the
    // history holds a commission contract of his (the history's are listed
    // once, when first asked). Only where it is may Lehet say so: a run over
    // the company reads the versions of those employees alone.
    bool Lehet(const payroll::FieldValues& most, const std::string& torzsszam) const;
    // The months (1 to 12) of the year in which that employee was not
    // insured; `sorok` are his rows of the year (number, month, code and
    // contribution base read).
    std::array<bool, 13> NemBiztositott(const payroll::FieldValues& most,
                                        const std::vector<payroll::FieldValues>* elozmenyek,
                                        const std::vector<payroll::SzamfejtRow>& sorok) const;

private:
    int ev_;
    mutable std::optional<payroll::CopyOnWrite<payroll::Catalogue>> jogcimek_;
    mutable std::shared_ptr<const payroll::ParameterSource> parameterek_;
    mutable std::optional<std::set<std::string>>
        korabbiak_;  // employees with a commission contract in the history
};

#include "payroll/engine/RunContext.h"

namespace payroll {

const FieldValues* RunContext::PayItem(const std::string& code) const {
    auto it = catalogue->find(code);
    return it == catalogue->end() ? nullptr : &it->second;
}

std::string TheEmployee(const RunContext& ctx) {
    return "A(z) " + ctx.employee.Text("DG_TORZSSZAM") + " törzsszámú dolgozó (" +
           ctx.employee.Text("DG_NEV") + ") ";
}

}  // namespace payroll

/*
 * Looks up pay items by code in a run's catalogue. When the context carries a PayItemsRead, each
 * code and the item it found (or nullptr) are noted, so the save can compare just those codes.
 */
#include "payroll/engine/RunContext.h"

namespace payroll {
namespace {

const FieldValues* Lookup(const Catalogue& catalogue, const std::string& code) {
    auto it = catalogue.find(code);
    return it == catalogue.end() ? nullptr : &it->second;
}

}  // namespace

const FieldValues* PayItemsRead::Find(const CopyOnWrite<Catalogue>& catalogue, const std::string& code) {
    // Compares the addresses of the catalogues themselves. A refreshed catalogue, or one copied by
    // Edit, is a different object, so every noted code is looked up again in it.
    if (&*catalogue != &*catalogue_) {
        catalogue_ = catalogue;
        for (auto& [read, item] : read_) item = Lookup(*catalogue_, read);
    }
    // try_emplace means each code is looked up in the catalogue only the first time it is asked
    // for.
    auto [it, added] = read_.try_emplace(code, nullptr);
    if (added) it->second = Lookup(*catalogue_, code);
    return it->second;
}

const FieldValues* RunContext::PayItem(const std::string& code) const {
    return payItemsRead ? payItemsRead->Find(catalogue, code) : Lookup(*catalogue, code);
}

std::string TheEmployee(const RunContext& ctx) {
    return "A(z) " + ctx.employee.Text("DG_TORZSSZAM") + " törzsszámú dolgozó (" +
           ctx.employee.Text("DG_NEV") + ") ";
}

}  // namespace payroll

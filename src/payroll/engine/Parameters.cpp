/*
 * Reads the calculation's yearly parameters in one of two ways. DatasetParameters looks each one
 * up live in the value set, keyed on type "0" and the code. ValueParameters reads them from
 * in-memory maps. ErtekkeszletSzam reaches the source through the run context and raises
 * CalculationError when a number is absent.
 */
#include "payroll/engine/Parameters.h"

#include "payroll/engine/RunContext.h"

namespace payroll {

std::optional<double> DatasetParameters::Number(const std::string& code) const {
    const db::Variant v =
        valueSet_.Lookup("EK_TIPUS;EK_ERTEK", {db::Variant("0"), db::Variant(code)}, "EK_ERTEKNUM");
    // A row whose EK_ERTEKNUM is empty counts as missing, like no row, so a stored 0 still comes
    // back as a value.
    if (v.IsBlank()) return std::nullopt;
    return v.ToDouble();
}

std::string DatasetParameters::Text(const std::string& code) const {
    return valueSet_.Lookup("EK_TIPUS;EK_ERTEK", {db::Variant("0"), db::Variant(code)}, "EK_ERTEKCHAR")
        .ToString();
}

bool DatasetParameters::HasCode(const std::string& type, const std::string& value) const {
    return !valueSet_.Lookup("EK_TIPUS;EK_ERTEK", {db::Variant(type), db::Variant(value)}, "EK_ERTEK")
                .IsBlank();
}

std::optional<double> ValueParameters::Number(const std::string& code) const {
    auto it = rows_.find(code);
    return it == rows_.end() ? std::nullopt : it->second.number;
}

std::string ValueParameters::Text(const std::string& code) const {
    auto it = rows_.find(code);
    return it == rows_.end() ? std::string() : it->second.text;
}

bool ValueParameters::HasCode(const std::string& type, const std::string& value) const {
    auto it = codes_.find(type);
    // A type never given to SetCodes accepts every value; a type given an empty set accepts none.
    return it == codes_.end() || it->second.count(value) > 0;
}

double ErtekkeszletSzam(const RunContext& ctx, const std::string& code) {
    // A context without a parameter source makes every code missing, so this throws rather than
    // returning 0.
    const std::optional<double> v = ctx.parameters ? ctx.parameters->Number(code) : std::nullopt;
    if (!v) throw CalculationError(param::MissingMessage(code));
    return *v;
}

}  // namespace payroll

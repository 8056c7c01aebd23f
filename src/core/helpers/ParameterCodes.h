// The codes of the yearly parameters (value-set rows of type "0") that the
// program reads, with their units and names.
#pragma once

#include <span>
#include <string>

namespace param {
// clang-format off
inline constexpr char kUserName[]                = "02";   // printed in list headers
inline constexpr char kProcessingYear[]          = "04";   // the year, as text
inline constexpr char kPayday[]                  = "30";   // day of the month, the company's own
inline constexpr char kPensionRate[]             = "17";   // %
inline constexpr char kPensionSupplementRate[]   = "18";   // %, without a private fund
inline constexpr char kHealthInKindRate[]        = "19";   // %
inline constexpr char kHealthInCashRate[]        = "19p";  // %
inline constexpr char kLabourMarketRate[]        = "20";   // %
inline constexpr char kUnionFeeRate[]            = "21";   // %
inline constexpr char kSzhaAllowanceRateA[]      = "23a";  // %
inline constexpr char kSzhaAllowanceRateB[]      = "23b";  // %
inline constexpr char kFringeBenefitFactor[]     = "23s";  // the increased base's factor
inline constexpr char kHealthServiceFee[]        = "28";   // forints a month
inline constexpr char kDisabledAllowance[]       = "31";   // forints a month
inline constexpr char kMinimumWage[]             = "32";   // forints a month
inline constexpr char kGuaranteedMinimumWage[]   = "32a";  // forints a month
inline constexpr char kJanuaryMinimumWage[]      = "43";   // forints a month
inline constexpr char kVocationalRate[]          = "44";   // %
inline constexpr char kEvaRate[]                 = "45";   // %
inline constexpr char kFormula9Rate[]            = "46";   // %, of the pay items' formula kind 9
inline constexpr char kFringeBenefitTaxRate[]    = "58";   // %
// clang-format on

// A yearly parameter: its code, its name in the value set, and the number
// shipped for the year, or nullptr for one each company sets for itself.
struct Parameter {
    const char* code;
    const char* name;
    const char* shipped;
};
// The numeric parameters the calculation reads, shipped or not.
std::span<const Parameter> Parameters();

// The message of a parameter the value set lacks: named by its name and
// code, and where the user sets it.
std::string MissingMessage(const std::string& code);
}  // namespace param

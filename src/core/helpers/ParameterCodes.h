// The codes of the yearly parameters (value-set rows of type "0") that the
// program reads, with their units.
#pragma once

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
}  // namespace param

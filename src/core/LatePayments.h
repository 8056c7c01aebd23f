// The payroll rows a paper of the processing year leaves out: those paid
// outside its payment dates (core/helpers/PaymentYear.h), before 1 January or
// after 10 January of the next year, saved by an earlier release that took
// such a date. A paper keeps its rows to the year with one bound condition
// and names the rest at the end of its run. (Late: outside the year, on
// either side.)
#pragma once

#include <QString>
#include <compare>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ListSql.h"

// The processing year's first and last payment dates.
double FirstPaymentDateOfYear();
double LastPaymentDateOfYear();

// The parameters InYearCondition names, bound by BindInYear or InYear.
inline constexpr char kFirstPaymentParam[] = "elsoKifizetes";
inline constexpr char kLastPaymentParam[] = "utolsoKifizetes";
// "<column> BETWEEN :elsoKifizetes AND :utolsoKifizetes", written so that the
// planner never takes the payment date's index for it: a paper reads an
// employee's or a month's rows through the key, and the year's rows are
// nearly all within the bounds.
std::string InYearCondition(const std::string& column = "SF_KIFIZDAT");
void BindInYear(db::Query& query);
// The condition added to a list statement, with its value bound.
ListSql& InYear(ListSql& sql, const std::string& column = "SF_KIFIZDAT");

struct LatePayment {
    std::string employee;
    double date = 0;
    auto operator<=>(const LatePayment&) const = default;
};
// The employees and payment dates of the payroll rows outside the year's
// payment dates (of the month, when given), each pair once, in that order, of
// the employees `of` takes (all without it). Read through the index of the
// payment date or the month: those rows alone, never the year's.
std::vector<LatePayment> LatePayments(std::optional<int> month = std::nullopt,
                                      const std::function<bool(const std::string& employee)>& of = {});
// Likewise of the months `fromMonth` to `toMonth`, each read as one month
// is (a range of months would let the planner read the months whole).
std::vector<LatePayment> LatePaymentsOfMonths(
    int fromMonth, int toMonth, const std::function<bool(const std::string& employee)>& of = {});
// An `of` for the employees numbered `from` to `to` (trimmed codes).
std::function<bool(const std::string& employee)> EmployeesBetween(const std::string& from,
                                                                  const std::string& to);

// A sentence for each, one a line; empty without any.
QString LatePaymentsText(const std::vector<LatePayment>& late);
// The sentences in a message box ("Üzenet"), when there are any.
void TellLatePayments(const std::vector<LatePayment>& late);

// The year's edges: wages of a tax year are the income of the year they are
// paid in, and those paid up to 10 January of the next year are still the
// tax year's. The processing year's payroll takes no payment date outside
// 1 January to that day, and none of its papers counts a row saved with one
// (by an earlier release, or a slip of the year it took).
#pragma once

#include <string>

// The first payment date of the processing year `year`: its 1 January.
double FirstPaymentDate(int year);
// The last payment date of the processing year `year`: 10 January of the next.
double LastPaymentDate(int year);
// Whether a payment dated `date` (a day number) is income of `year`; a row
// without a date (0) is counted.
bool PaidInYear(double date, int year);

// Why the payroll forms refuse a payment date outside the year: the bound it
// passes; "" for a date of the year.
std::string PaymentDateRefusal(double date, int year);
// What a paper of `year` says of an employee's rows paid on `date` outside
// it, which it leaves out.
std::string LatePaymentLeftOut(const std::string& employee, double date, int year);

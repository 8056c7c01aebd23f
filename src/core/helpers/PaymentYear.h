// The year's edge: wages of a tax year paid after 10 January of the next
// year are the next year's income. The processing year's payroll takes no
// later payment date, and none of its papers counts a row saved with one
// (by an earlier release).
#pragma once

#include <string>

// The last payment date of the processing year `year`: 10 January of the next.
double LastPaymentDate(int year);
// Whether a payment dated `date` (a day number) is income of `year`.
bool PaidInYear(double date, int year);

// Why the payroll forms refuse a later payment date.
std::string LatePaymentRefusal(int year);
// What a paper of `year` says of an employee's rows paid on `date`, which it
// leaves out.
std::string LatePaymentLeftOut(const std::string& employee, double date, int year);

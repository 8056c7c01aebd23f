/*
 * Sets the processing year's payment window in day numbers from os::EncodeDate, and words the
 * messages for dates outside it.
 */
#include "core/helpers/PaymentYear.h"

#include "core/helpers/SegedUnit.h"
#include "platform/os/DayNumber.h"

double FirstPaymentDate(int year) { return os::EncodeDate(year, 1, 1); }

// For year Y the window ends on 10 January of Y+1, inclusive, since PaidInYear compares with <=.
double LastPaymentDate(int year) { return os::EncodeDate(year + 1, 1, 10); }

bool PaidInYear(double date, int year) {
    // A row without a date (the payroll never saves one) is not told apart.
    return date == 0 || (date >= FirstPaymentDate(year) && date <= LastPaymentDate(year));
}

std::string PaymentDateRefusal(double date, int year) {
    const std::string y = std::to_string(year);
    if (date < FirstPaymentDate(year))
        return "A " + y + ". január 1. előtti kifizetés nem a " + y + ". év jövedelme, a " + y +
               ". évi feldolgozásban nem számfejthető!";
    if (date > LastPaymentDate(year)) {
        const std::string next = std::to_string(year + 1);
        return "A " + next + ". január 10. utáni kifizetés a " + next + ". év jövedelme, a " + y +
               ". évi feldolgozásban nem számfejthető!";
    }
    // Empty means the date lies inside the window, with both edges included.
    return "";
}

std::string LatePaymentLeftOut(const std::string& employee, double date, int year) {
    const std::string y = std::to_string(year);
    // An early date is described as "not" the year's income; a late one as the next year's income,
    // named by its number.
    const std::string whose = date < FirstPaymentDate(year) ? "nem a " + y : "a " + std::to_string(year + 1);
    return "A(z) \"" + employee + "\" törzsszámú dolgozó " + DatumSzoveg(date) + " kifizetési dátumú sorai " +
           whose + ". év jövedelmei, a " + y + ". évi összesítésbe nem kerültek be!";
}

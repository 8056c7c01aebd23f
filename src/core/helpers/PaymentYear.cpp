#include "core/helpers/PaymentYear.h"

#include "core/helpers/SegedUnit.h"
#include "platform/os/DayNumber.h"

double LastPaymentDate(int year) { return os::EncodeDate(year + 1, 1, 10); }

bool PaidInYear(double date, int year) { return date <= LastPaymentDate(year); }

std::string LatePaymentRefusal(int year) {
    const std::string next = std::to_string(year + 1);
    return "A " + next + ". január 10. utáni kifizetés a " + next + ". év jövedelme, a " +
           std::to_string(year) + ". évi feldolgozásban nem számfejthető!";
}

std::string LatePaymentLeftOut(const std::string& employee, double date, int year) {
    return "A(z) \"" + employee + "\" törzsszámú dolgozó " + DatumSzoveg(date) +
           " kifizetési dátumú sorai a " + std::to_string(year + 1) + ". év jövedelmei, a " +
           std::to_string(year) + ". évi összesítésbe nem kerültek be!";
}

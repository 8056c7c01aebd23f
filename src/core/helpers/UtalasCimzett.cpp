/*
 * Converts a payee between the separate fields of the form and the three text fields a payroll row
 * keeps. CimzettTarolasa trims and joins the fields on the way in, and CimzettBeolvasasa splits
 * the place back at its first blank.
 */
#include "core/helpers/UtalasCimzett.h"

#include "platform/os/Text.h"

namespace {

// Strips spaces only, not tabs; an empty or all-space text gives "".
std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string UnlessBlank(std::string s) { return os::TrimWhitespace(s).empty() ? std::string() : s; }

}  // namespace

std::string NevCim(std::initializer_list<std::string> parts) {
    std::string out;
    bool first = true;
    for (const std::string& p : parts) {
        if (!first) out += ' ';
        out += Trim(p);
        first = false;
    }
    return out;
}

TaroltCimzett CimzettTarolasa(const std::string& nev, const std::string& irsz, const std::string& varos,
                              const std::string& utca, const std::string& hazsz) {
    // Example: an empty postcode and town join to " ", which UnlessBlank stores as "".
    return {UnlessBlank(Trim(nev)), UnlessBlank(NevCim({irsz, varos})), UnlessBlank(NevCim({utca, hazsz}))};
}

Cimzett CimzettBeolvasasa(const std::string& nev, const std::string& hely, const std::string& utca) {
    Cimzett c{nev, {}, {}, utca};
    // "1234 Town" gives postcode "1234" and town "Town". Without a blank, the whole text is the
    // postcode and the town stays empty.
    const auto blank = hely.find(' ');
    c.irsz = hely.substr(0, blank);
    if (blank != std::string::npos) c.varos = hely.substr(blank + 1);
    return c;
}

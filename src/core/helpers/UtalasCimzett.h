// The payee a payroll row of a standing item keeps beside its account
// (SF_SZAMLA): the one the row was computed for, so a bank transfer of the
// row names him after the item is changed or deleted. Name, postcode and
// town, street and house number, each in a spare text field of the row.
#pragma once

#include <initializer_list>
#include <string>

inline constexpr char kCimzettNevMezo[] = "SF_TSTR3";
inline constexpr char kCimzettHelyMezo[] = "SF_TSTR4";  // postcode and town
inline constexpr char kCimzettUtcaMezo[] = "SF_TSTR5";  // street and house number

// The parts with their blanks removed, joined by single blanks (an empty
// part keeps its blank).
std::string NevCim(std::initializer_list<std::string> parts);

// A payee as the row keeps it: each value empty when all of its parts are.
struct TaroltCimzett {
    std::string nev, hely, utca;
};
TaroltCimzett CimzettTarolasa(const std::string& nev, const std::string& irsz, const std::string& varos,
                              const std::string& utca, const std::string& hazsz);

// A kept payee read back: the postcode is what comes before the first blank.
struct Cimzett {
    std::string nev, irsz, varos, utcaHazsz;
};
Cimzett CimzettBeolvasasa(const std::string& nev, const std::string& hely, const std::string& utca);

// A payroll month whose 1908M declaration is already built: a change of its
// rows reaches the declaration only when the 1908M is run again, so the save
// that changes them says so.
#pragma once

#include <string>

// Whether the 1908M headers (the data module's MAB00) hold one of the month
// for the employee: under his number, or under another one his tax id was
// merged into.
bool BevallottHonap(const std::string& torzsszam, const std::string& adoaz, int honap);

inline constexpr char kBevallottHonapUzenet[] =
    "A hónap 1908M összesítése már elkészült: a változás az 1908M újbóli futtatásával kerül a bevallásba.";

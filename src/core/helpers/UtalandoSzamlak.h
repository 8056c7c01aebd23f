// The tax authority's accounts that "Bevallás ellenőrző - Utalandó tételek"
// asks a company to pay for a month, each with the pay items whose payroll
// rows it counts. The list prints them; the 1908M run names a counted row
// that its declaration does not hold.
#pragma once

#include <set>
#include <string>
#include <vector>

// Whose payroll rows a part of a row takes: everybody but the sole trader,
// the sole trader alone, or the allowance rule (minus 328).
enum class UtalasKinek { Masok, Egyeni, SzhaKedv };
struct UtalasResz {
    UtalasKinek kinek;
    const char* jogcimek;  // blank-separated
};
struct UtalasSor {
    const char* sor;
    const char* nev;
    const char* anem;
    const char* bankszla;
    const char* szoveg;
    std::vector<UtalasResz> reszek;
};

// The pay items of the personal income tax.
inline constexpr char kSzjaJogcimek[] = "320 321 322 415 520";

// The accounts, in the list's order.
const std::vector<UtalasSor>& UtalandoSzamlak();

// The pay items whose rows of an employee other than the sole trader the
// accounts count ("328" of the allowance rule among them).
const std::set<std::string>& UtalandoJogcimek();

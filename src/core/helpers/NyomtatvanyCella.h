// The amounts of the tax forms' cells (1908A and 1908M, M30, M29, K30, K32):
// summed in 64 bits, kept whole in the unit of their cell (forints, or
// thousands of forints where the form says so), and refused only where the
// cell of the form cannot hold them, with a message that names the cell as
// the form labels it.
#pragma once

#include <concepts>
#include <stdexcept>
#include <string>

// The digits an amount cell of a form holds. On its way to the cell an
// amount passes through floating point (rates, rounding, the printed text of
// 15 significant digits), which keeps every forint up to 15 digits; a
// company's year is not half as wide.
inline constexpr int kCellaJegyek = 15;

// Where a cell stands, for the message that refuses its value.
struct NyomtatvanyCella {
    std::string nyomtatvany;  // "1908A bevallás", "M30 igazolás", ...
    std::string lap;          // the sheet as its tab reads ("1908-01-02"); empty on a form of one sheet
    std::string cella;        // as the form labels it: "30. sor c oszlop"
    std::string dolgozo;      // "00000000001 Kiss Anna"; empty for a cell of the company
    std::string teendo;       // what the user does about it; empty: correct the payroll and run again
};

// A value that no cell of its form holds; what() is the message for the user.
class CellaTulcsordulas : public std::overflow_error {
public:
    CellaTulcsordulas(const NyomtatvanyCella& hely, __int128 forint);
};

// Whether a whole number has no more digits than a cell holds.
bool CellaElfer(__int128 ertek);
// Forints in thousands, half away from zero (1500 gives 2, 1499 gives 1,
// -1500 gives -2), exact for every amount.
__int128 EzerForint(__int128 forint);

// `ertek` (whole forints) as its cell stores it; when it has more digits
// than the cell, CellaTulcsordulas naming the place `hely()` gives (asked
// only then: it may look up the employee).
template <std::invocable Hely>
long long CellaErtek(__int128 ertek, Hely&& hely) {
    if (!CellaElfer(ertek)) throw CellaTulcsordulas(hely(), ertek);
    return static_cast<long long>(ertek);
}
// The thousands of `forint` for a cell the form keeps in thousands; the
// refusal names the amount in forints.
template <std::invocable Hely>
long long EzerCellaErtek(__int128 forint, Hely&& hely) {
    const __int128 ezer = EzerForint(forint);
    if (!CellaElfer(ezer)) throw CellaTulcsordulas(hely(), forint);
    return static_cast<long long>(ezer);
}

// "30. sor c oszlop": a cell as the forms label it, by its row number and
// column letter; from a field name "S30C" or "M30_S913A" (the part after the
// last "S"); the name itself when it is no such cell.
std::string SorOszlop(const std::string& mezo);
// A whole number with its thousands grouped by blanks ("5 529 972 092").
std::string TagoltSzam(__int128 ertek);

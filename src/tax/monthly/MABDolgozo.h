// The employee record the 1908M of a month reads: the current row of
// TableDolgozo as the version valid in the month holds it (HonapDolgozoja),
// so a month declared after later versions were filed comes out as before.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "payroll/engine/FieldValues.h"

class HonapDolgozoja;

// The month the 1908M routines read the employee for, while it lives (the
// innermost one); without one they read the record as it stands. The
// history of versions is read by the outermost one.
class MABDolgozoHonap {
public:
    explicit MABDolgozoHonap(int honap);
    ~MABDolgozoHonap();
    MABDolgozoHonap(const MABDolgozoHonap&) = delete;
    MABDolgozoHonap& operator=(const MABDolgozoHonap&) = delete;

private:
    std::unique_ptr<HonapDolgozoja> valtozatok_;
    const HonapDolgozoja* elozo_;
    int elozoHonap_;
};

// While it lives (the innermost one), the routines read the employee as the
// version valid on day `nap` holds him: a page of a part of the month
// declares that part's version. A day of 0 reads the month's.
class MABDolgozoNap {
public:
    explicit MABDolgozoNap(double nap);
    ~MABDolgozoNap();
    MABDolgozoNap(const MABDolgozoNap&) = delete;
    MABDolgozoNap& operator=(const MABDolgozoNap&) = delete;

private:
    double elozo_;
};

// The contribution boxes of the employee record; with "SZHA" they decide
// what a pensioner is charged.
inline constexpr const char* kJarulekDobozok[] = {"DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ",
                                                  "DG_MPJDOLG"};

// The days after `tol` up to `ig` on which the current employee's version
// differs from the day before's in one of `mezok` (HonapDolgozoja::Valtozasai).
std::vector<double> MABValtozasok(double tol, double ig, const std::vector<std::string>& mezok);

// A part of the month over which the employee's insurance is one.
struct MABResz {
    double tol = 0, ig = 0;
    // The part has a 1908-09 page of its own: its version bears a
    // contribution or keeps its page (MegorzottLapKod), and no other part's
    // does. The month's contributions are saved in one sum: with two such
    // parts they cannot be told apart, and 1908-09 stays one page for the
    // month, read with the month's version.
    bool jarulekos = false;
};
// The days `tol`..`ig` of the current employee cut where his version's
// insurance fields change (payroll::InsuranceFields), in day
// order; one part when they do not (or no day lies between).
std::vector<MABResz> MABBiztositasiReszek(double tol, double ig);
// Whether the version read (MABDolgozo) bears a contribution or keeps its
// 1908-09 page (MegorzottLapKod).
bool MABJarulekos();
// The number of parts of `reszek` whose version bears a contribution.
int MABJarulekosReszek(const std::vector<MABResz>& reszek);

// The day whose version a page of the part holding day `nap` reads: the
// part's last, as a month's is its last; 0 (the month's version) when the
// month is one part.
double MABReszNapja(const std::vector<MABResz>& reszek, double nap);

// The record of the current row of TableDolgozo for the month.
const payroll::FieldValues& MABDolgozo();
// A field of it as text ("" for null).
std::string MABDg(const char* mezo);

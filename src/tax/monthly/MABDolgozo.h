// The employee record the 1908M of a month reads: the current row of
// TableDolgozo as the version valid in the month holds it (HonapDolgozoja),
// so a month declared after later versions were filed comes out as before.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "payroll/engine/FieldValues.h"
#include "payroll/engine/InsuredDays.h"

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
inline constexpr const auto& kJarulekDobozok = payroll::kContributionBoxes;

// The days after `tol` up to `ig` on which the current employee's version
// differs from the day before's in one of `mezok` (HonapDolgozoja::Valtozasai).
std::vector<double> MABValtozasok(double tol, double ig, const std::vector<std::string>& mezok);

// The fields of the version a part of the month declares on its own 1908-08
// page: those of its insurance (payroll::InsuranceFields), the employment
// kind and the weekly hours.
const std::vector<std::string>& MABReszMezok();

// A part of the month over which the employee's insurance is one.
struct MABResz {
    double tol = 0, ig = 0;
    // The part bears contributions: its version bears one or keeps its
    // 1908-09 page (MegorzottLapKod), and (but for a kept page) not every
    // day of it is a day without contribution.
    bool koteles = false;
    // The part has a 1908-09 page of its own: it bears contributions and no
    // other part does. The month's contributions are saved in one sum: with
    // two such parts they cannot be told apart, and 1908-09 stays one page
    // for the month, read with the month's version.
    bool jarulekos = false;
};
// The days `tol`..`ig` of the current employee cut where his version's
// MABReszMezok change, in day order; one part when they do not (or no day
// lies between). Whether a part's days are all without contribution is read
// from the employee's dated rows without contribution, of any month, each
// day by its own version (MABSzunetelesNapjai). Inside a MABDolgozoHonap
// they are computed once for the employee and the days, however many steps
// of the run ask.
std::vector<MABResz> MABBiztositasiReszek(double tol, double ig);
// Whether the version read (MABDolgozo) bears a contribution or keeps its
// 1908-09 page (MegorzottLapKod).
bool MABJarulekos();
// The number of parts of `reszek` that bear contributions.
int MABJarulekosReszek(const std::vector<MABResz>& reszek);

// The days `tol`..`ig` of a dated row of pay item `kod` without
// contribution that suspend the insurance: each day by the version valid on
// it (a child-care benefit drawn beside work suspends none), `reszek` being
// the month's parts; a month of one part reads the version read now
// (MABDolgozo).
long long MABSzunetelesNapjai(const std::string& kod, double tol, double ig,
                              const std::vector<MABResz>& reszek);

// Whether the current employee's month `honap` was saved with a base-wage
// row across a day from which his insurance changes, as the payroll form
// judges it (payroll::SavedAcrossAnInsuranceChange): a month to compute
// anew. It reads the month's rows: ask it only of a month whose insurance
// changes inside it.
bool MABEgybenMentve(int honap, double tol, double ig);

// The part of a dated row's contribution base `alap` (pay item `kod`, days
// `tol`..`ig`, of month `honap`, paid on `kifizdat`, its number `sorszam`)
// that the payroll run charged the pension contribution on, when the current
// employee's versions differ in DG_NYUGJAR: each day's share by the version
// valid on it (payroll::ShareOfVersions). Empty when they do not, or the row
// has no dates: the version of the row's part then says it of the whole.
std::optional<double> MABNyugdijjarulekAlap(const std::string& kod, double tol, double ig, int honap,
                                            double kifizdat, long long sorszam, double alap);

// The day whose version a page of the part holding day `nap` reads: the
// part's last, as a month's is its last; 0 (the month's version) when the
// month is one part.
double MABReszNapja(const std::vector<MABResz>& reszek, double nap);

// The record of the current row of TableDolgozo for the month.
const payroll::FieldValues& MABDolgozo();
// A field of it as text ("" for null).
std::string MABDg(const char* mezo);

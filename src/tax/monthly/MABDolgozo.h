// The employee record the 1908M of a month reads: the current row of
// TableDolgozo as the version valid in the month holds it (HonapDolgozoja),
// so a month declared after later versions were filed comes out as before.
#pragma once

#include <memory>
#include <string>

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

// The record of the current row of TableDolgozo for the month.
const payroll::FieldValues& MABDolgozo();
// A field of it as text ("" for null).
std::string MABDg(const char* mezo);

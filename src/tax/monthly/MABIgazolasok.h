// What a 1908M declaration claims without its proof: an allowance its sheets
// declare whose dependants, spouse, period or legal title the master records
// do not give it. Read from the header's pages as they stand (after the sheet
// pass, or as the editor left them), so the 1908M run and the data supply
// name the same employees, and a correction by hand counts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tax/monthly/MABOsszesit.h"
#include "tax/monthly/MABTablak.h"

struct MABIgazolasHiany {
    MABHiany mi;      // from MABHiany::Eltartottak on
    std::string sor;  // the line of the run's message list, naming the employee
};

// The claims of the header's pages that lack their proof, in the order of
// MABHiany: a family allowance (1908-04 row 314 D or 1908-09-01 row 604 C)
// with fewer beneficiary or counted dependants on 1908-05 than the employee
// record gives, or shared (less claimed than computed) without the spouse
// or partner in row 346; a first-marriage allowance (row 313 D) without the
// spouse in rows 338-339; a relative declared without tax id or a dependant
// without entitlement; a disability allowance (row 333 A) without the start
// of the disability, or in a month its period does not touch; a social
// contribution tax allowance on 1908-12 without its legal title, or under
// one the payroll's allowance table lacks; the
// employee's tax id or TAJ number on the header (its current record in
// TableMAB00), or a relative's tax id on the sheets, that fails its check
// digit. The sheet
// tables are walked by the header's key; the employee is located in
// TableDolgozo by the header's number (an employee who is gone is checked
// on his sheets alone).
// `azonositok`, when given, are the header's DOLGADOAZ and DOLGTBAZON as
// the caller read them: the header's record is then not read.
struct MABFejAzonositok {
    std::string adoaz, taj;
};
std::vector<MABIgazolasHiany> MABIgazolasHianyok(const MABKulcs& fej,
                                                 const std::optional<MABFejAzonositok>& azonositok = {});

// The kinds MABIgazolasHianyok reports: MABHiany from Eltartottak to the last.
const std::vector<MABHiany>& MABIgazolasFajtak();
// The closing box's reason of one of them, "%1" standing for the number of
// employees ("%1 dolgozó családi kedvezményt érvényesít, de ...:").
std::string MABIgazolasOka(MABHiany mi);

// A sole trader's owner as the monthly papers find him, and his name on the
// 1908 headers (the 1908M's and the 1908A's): a natural person is declared by
// his family and given name, not by his business name with its legal form.
#pragma once

#include <string>

#include "core/helpers/SegedUnit.h"

namespace db {
class Query;
}

// Opens `q` on the owner's employee records (DG_TORZSSZAM, DG_NEV) in number
// order: those whose DG_ADOAZ, blanks around it aside, is `evAdoaz`
// (CegEVAdoazonosito), as EVTulajdonos tells him; with `szamfejtett` only
// those with payroll rows, a row for each.
void EVTulajdonosRekordjai(db::Query& q, const std::string& evAdoaz, bool szamfejtett);

// `cegNev` without the business-form words at its end ("egyéni vállalkozó",
// "e.v.", accented or not, in any case, after a comma or not), split into
// family and given name (SplitName).
NameParts EVNevCegnevbol(const std::string& cegNev);

// The name of the sole trader whose company is located in TableCegek
// (LocateCompany): that of the owner's own employee record (the smallest
// number of several) where the company has one; otherwise EVNevCegnevbol of
// CG_NEV. It queries the employee table: a run asks it once.
NameParts EVTulajdonosNeve();

// A sole trader's name on the 1908 headers (the 1908M's and the 1908A's): a
// natural person is declared by his family and given name, not by his
// business name with its legal form.
#pragma once

#include <string>

#include "core/helpers/SegedUnit.h"

// `cegNev` without the business-form words at its end ("egyéni vállalkozó",
// "e.v.", accented or not, in any case, after a comma or not), split into
// family and given name (SplitName).
NameParts EVNevCegnevbol(const std::string& cegNev);

// The name of the sole trader whose company is located in TableCegek
// (LocateCompany): that of the owner's own employee record, whose DG_ADOAZ is
// the company's CG_EVADOAZ (the smallest number of several), where the
// company has one; otherwise EVNevCegnevbol of CG_NEV. It queries the
// employee table: a run asks it once.
NameParts EVTulajdonosNeve();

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

// A sole trader's name on the 1908 headers: his title (CEGTITULUS on the
// 1908M, MAGTITULUS on the 1908A), family and given name.
struct EVNev : NameParts {
    std::string titulus;
    // Taken from the company name with more than two words left (an
    // activity, a double family name): the runs name it for checking.
    bool ellenorzendo = false;
};

// `cegNev` without the business-form words ("egyéni vállalkozó", "e.v.",
// accented or not, in any case, after a comma or not) and every word after
// them (an activity: "Kiss János e.v. Autójavító"), a leading title ("Dr.",
// "Ifj.", "id.", "özv.") taken off into `titulus`, the rest split into family
// and given name (SplitName).
EVNev EVNevCegnevbol(const std::string& cegNev);

// The name of the sole trader whose company is located in TableCegek
// (LocateCompany): that of the owner's own employee record (the smallest
// number of several) where the company has one; otherwise EVNevCegnevbol of
// CG_NEV. It queries the employee table: a run asks it once.
EVNev EVTulajdonosNeve();

// What a run says of a name to check ("A vállalkozó nevét a cég nevéből
// vettük: Kiss / János autószerelő – ellenőrizze!"); empty for any other.
std::string EVNevUzenet(const EVNev& nev);

// How a message of any subsystem names a field of the employee record or of
// a dependant: as its form labels it and with where it stands, so the user
// finds it there. Read from the forms' own page tables
// (TorzskezDolgozo.cpp, TorzskezDolgozoHozzatartozo.cpp).
#pragma once

#include <set>
#include <string>
#include <vector>

// "\"Alk. min.\" mezője (\"Kötelezettségek\" fül)": the field's caption on the
// form without "(F2)" and the colon, and its tab (none for the fields above
// the tabs). With `nevelo` the Hungarian article ("a" or "az") leads.
// std::out_of_range for a field the form does not show.
std::string DolgozoMezoje(const std::string& field, bool nevelo = false);

// "\"Adóazonosító jel\" mezője (\"Hozzátartozók\", \"Adatok\" fül)": a field
// of the dependants form, which the employee form's "Hozzátartozók" opens.
// std::out_of_range for a field the form does not show.
std::string HozzatartozoMezoje(const std::string& field, bool nevelo = false);

// The two parts of both: a field's caption in `table`'s layout without
// "(F2)" and the colon, and "\"caption\" mezője (where)", led by the
// article when `nevelo` (no parenthesis when `hely` is empty).
std::string MezoCime(const char* table, const std::string& field);
std::string MezoMegnevezese(const std::string& cim, const std::string& hely, bool nevelo);

// A field of the employee form that holds a code of a value set: the field,
// the value set's type ("G") and how a message names it (DolgozoMezoje; the
// caption alone for a field the form keeps hidden). `futasOlvassa`: the
// payroll run reads the code by its value (wage form, employment code,
// allowance code, work schedule, pensioner, beside child-care fee), so a code
// the set lacks has to be changed, as adding it to the set teaches the run
// nothing; the others are passed on to the returns as they stand.
struct KodoltMezo {
    std::string field;
    std::string tipus;
    std::string megnevezes;
    bool futasOlvassa = false;
};
// Every such field, in the order of the form's table.
std::vector<KodoltMezo> DolgozoKodoltMezok();
// The dependant's fields that hold a code: the relation and the entitlement.
std::vector<KodoltMezo> HozzatartozoKodoltMezok();

// The fields the employee form shows as check boxes, hidden ones too: each
// holds "I" or "N".
std::set<std::string> DolgozoJeloloMezok();

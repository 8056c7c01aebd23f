// Taking a company over from the other program's dBASE files: its company
// list, the company row from its parameters, the tables the conversion table
// names and the employees brought to this year's rules.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "masterdata/ElozoEviMasolas.h"

namespace db {
class Dataset;
class Table;
}  // namespace db

// Every blank of a company number as "0" ("   12" -> "00012").
std::string SzokozNulla(const std::string& text);
// The company number at the head of a list item ("00012   Név" -> 12); 0 when none.
int CegSorszam(const std::string& item);

// The default folder: ~/Dravik/<last year>/.
std::string DravikAlapKonyvtar();
// The company's subfolder: the number without leading zeros.
std::string DravikCegKonyvtar(const std::string& folder, int number);
// The path of a dBASE table in a folder, its name in any case ("cegek" ->
// ".../CEGEK.DBF" when that is how it is stored).
std::string DbfUtvonal(const std::string& folder, const std::string& table);

// The items of the company list: number with zeros, three blanks, the name.
// Throws when the folder holds no readable cegek.dbf.
std::vector<std::string> DravikCegLista(const std::string& folder);

// A text the take-over carried cut to its field: the table, the employee,
// the record and the field ("... DG_NEV mező (30 karakter)"), and the whole text.
struct VagottSzoveg {
    std::string hely;
    std::string szoveg;
};

// The company's tax number from its kparam.dbf: the digits of ADOSZAM, or
// "00000000000" when it has none.
std::string DravikAdoszam(const db::Dataset& kparam);

// Fills the new company row (being inserted) from the company's row of
// cegek.dbf and its kparam.dbf; returns the texts carried cut to their field.
std::vector<VagottSzoveg> DravikCegRekord(const db::Dataset& ceg, const db::Dataset& kparam,
                                          db::Dataset& cegek, double today);

// The allowance code of a copied employee row: the code the row holds
// (DG_SZHAKEDVKOD as the mapping stored it, so every spelling of SZHAKTIP
// converts alike) with the source row's SZHAKVEGE and SZHAKVALT. A change or
// end date before the row's
// entry (DG_BELEPDAT) throws, ", <field> mező" added to `hely`, unless the
// employee left before the year.
void DravikSzhakAtalakit(const db::Dataset& source, db::Dataset& target, int year, std::string& hely);

// Deletes the employees who left before the year, each named in
// `maradek.kilepettek`, and brings the others to this year's rules, each row
// saved at once; an employee whose last year's leave (DG_ELOSZAB) was cleared
// and who has a leave frame this year is named in `maradek.szabadsagok`, the
// days to be typed again. Returns the numbers of the employees deleted,
// each with the place of its line in `maradek.kilepettek`.
std::map<std::string, size_t> DravikDolgozoUtofeldolgozas(db::Table& dolgozo, int year, double today,
                                                          ElozoEviMaradek& maradek);

// True when no row of the conversion table names a source table to copy.
bool DravikKonvUres(db::Dataset& konDV);

// A field the take-over fills: the target field, the source field ("" when
// only the default fills it) and the default written for a blank value. A
// number into a text field is written as its digits, and digits get leading
// zeros up to `szamjegy` digits (0: none; the two-digit codes from a number
// or a text, the TAJ numbers from a number). A code (`kod`: of a value set
// or of the padding list) of digits wider than its field loses its leading
// zeros, so a code is stored as its value whatever its spelling. A box
// (`jelolo`) takes "I" or "N", a lower-case "i" or "n" as meant; a field
// masked as digits (`szamjegyek`) digits only. A key that links tables
// (`kulcs`: an employee number, a pay-item, workplace or payment-place
// code) of digits only is written as its number ("00001" is "1"), as a
// dBASE number arrives. A TAJ number (`taj`) is its nine digits, blanks
// and hyphens left out; anything else is refused.
struct DravikKonvMezo {
    std::string cel, forras, alapert;
    int szamjegy = 0;
    bool jelolo = false;
    bool szamjegyek = false;
    bool kulcs = false;
    bool taj = false;
    bool kod = false;
};
// A source table and the one table of ours it fills, with its fields.
struct DravikKonvTabla {
    std::string forras, cel;
    std::vector<DravikKonvMezo> mezok;
};

// Why the conversion table cannot be applied: each row and its fault, a
// source file's fault once for the rows reading it. `forrasHiba`: a source
// file or the company's folder is at fault, not only the table's rows.
struct DravikKonvHiba : std::runtime_error {
    DravikKonvHiba(const std::string& what, bool forrasHiba)
        : std::runtime_error(what), forrasHiba(forrasHiba) {}
    bool forrasHiba;
};

// The conversion table checked before anything is made, as the copy will
// apply it: the source tables in the order of their rows. Rows of "Cegek" and
// blank rows are ignored; every column is read trimmed, and a source table's
// name without a trailing ".dbf". Every other row must name a company table
// and a field of it, a source table of the company's folder with the field
// and a type that converts, or only a default the field can store whole for
// a table a source table fills (as DravikKonvMezo says, and no date before
// 1900); the rows of one pair of tables stand
// together, a source table fills one table and a table is filled from one
// source table, and no field is filled twice. A row naming a table we do not
// have or a source table that is not there is named on its own, no row of a
// pair. Throws DravikKonvHiba naming each row that breaks this.
std::vector<DravikKonvTabla> DravikKonvTerv(db::Dataset& konDV, const std::string& companyFolder);

// What a take-over reports after its tables: the texts carried cut; the
// standing items whose pay item the company's catalogue lacks (the payroll
// run skips them until it is added); the rows whose link to another table
// (an employee number, a workplace or payment-place code) finds no row
// there; the codes the company's value set lacks, those of a field the run
// reads by its value (to be changed) apart; values most likely
// wrong (a birth more than 100 years before the year, a tax number not of
// 11 digits); and what this year's rules did not carry over (the employees
// who left before the year, each with his rows the copy kept, last year's
// leave). Nothing of a leaver's rows is named among the others.
struct DravikEredmeny {
    std::vector<VagottSzoveg> vagott;
    std::vector<std::string> jogcimNelkul;
    std::vector<std::string> parNelkul;
    std::vector<std::string> kodNelkul;
    std::vector<std::string> kodJavitando;
    std::vector<std::string> ellenorizendo;
    ElozoEviMaradek maradek;
};

// Copies every source table of the plan from the company's folder into the
// company's tables of the year's alias. `progress` hears (row count) at
// each table's start and (-1) after each row. Each table is copied and
// post-processed in one transaction. A value the field does not hold (as
// DravikKonvMezo says, a date before 1900, an employee's exit before his
// entry or either before his birth, an allowance's change or end before
// his entry unless he left before the year) ends the copy. The employees get the
// post-processing's defaults before their rows are saved; a row the target
// still refuses (a duplicate key, an empty required field) ends the copy
// naming each such row with its employee, unless he left before the year.
// Once every table is copied, the rows whose link key finds no row, the
// codes the company's value set (Ertekkeszlet_<code>) lacks, the births
// more than 100 years before the year and a company tax number not of 11
// digits are collected in the result. A failure throws with the text followed by
// "\rA hiba helye: " and the table, record (the file's own number, deleted
// records counted) and field; the caller removes the company.
DravikEredmeny DravikTablakMasol(const std::vector<DravikKonvTabla>& terv, const std::string& companyFolder,
                                 const std::string& code, int year, double today,
                                 const std::function<void(int)>& progress = {});

// The closing message of a take-over: "sikeresen" only when it names
// nothing to correct (what this year's rules did not carry over only
// informs); otherwise "Az adatátvitel befejeződött, de" and each group
// of DravikEredmeny with its lines, then what was not carried over, as last
// year's copy lists it.
std::string DravikZaroUzenet(const DravikEredmeny& eredmeny);

// Carrying a company over from last year's folder: the rules every copied
// row follows, without the register form.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace db {
class Dataset;
class Field;
class Table;
}  // namespace db

// Spare fields ("_TNUM", "_TINT", "_TSTR", "_TDAT" in the name) stay behind.
bool TartalekMezo(const std::string& fieldName);

// A value of last year's row left out of this year's: the field and the value as text.
struct KimaradtErtek {
    std::string field;
    std::string value;
};

// Copies one field's value; false, the target untouched, when the target
// cannot store it whole (a text longer than the field, a value of another kind).
bool MezoMasol(const db::Field& from, db::Field& to);

// Fills the target's current (appended) record from the source's current
// record by field name. Spare fields and fields the source lacks are
// skipped; the values MezoMasol leaves out are returned.
std::vector<KimaradtErtek> MezonkentMasol(const db::Dataset& source, db::Dataset& target);

// "12 törzsszámú dolgozó (Kiss Anna)", of an employee number and name, or of
// the current row of a table that names an employee; "" for one that does not.
std::string DolgozoMegnevezes(const std::string& id, const std::string& name);
std::string DolgozoMegnevezes(const db::Dataset& t);

// "<table> tábla, <record>, <field> mező: "<value>"", a line of a closing message.
std::string KimaradtSor(const std::string& table, const std::string& record, const KimaradtErtek& k);

// True when the exit date is set and its "YYYY.MM.DD" text sorts before the
// processing year's first day.
bool KilepettEvElott(const db::Field& kilepdat, int year);
// "12 törzsszámú dolgozó (Kiss Anna), kilépett 2018.12.31": a line of the
// closing list naming an employee row left out as one who left before the year.
std::string KilepettSor(const db::Dataset& dolgozo);

// Brings a copied employee row (target, being inserted) to this year's rules,
// reading last year's fields that only the old row (source) has.
void DolgozoAtalakit(const db::Dataset& old, db::Dataset& target, int year, double today);

// Rules both carry-overs apply to an employee row: the wage form of kind 6,
// the default work schedule and legal-relation number, the new minimum wages,
// and the leave frame by age (kinds 1, 2, 5) or no leave at all.
void DolgozoBerforma(db::Dataset& t);
void DolgozoAlapertekek(db::Dataset& t);
void VallalkoziMinimalber(db::Dataset& t);
void DolgozoSzabadsag(db::Dataset& t, int year);

// Opens table `name` of `alias`, read-only or writable.
void TablaNyit(db::Table& t, const std::string& alias, const std::string& name, bool readOnly);
// The values of `field` in table `name` of `alias`, trimmed (the codes of a catalogue).
std::set<std::string> Kulcsok(const std::string& alias, const std::string& name, const char* field);

// The employees of last year's employee table still employed in `year`.
std::set<std::string> MaradoDolgozok(db::Dataset& dolgozo, int year);

// Hears where a copy stands: a table's label ("Dolgozó") with its source row
// count at the table's start, then (nullptr, -1) after each source row.
using ElozoEviHaladas = std::function<void(const char* label, int rows)>;

// What the copy changed and what this year's rules did not carry over, one
// line each: standing items whose "Eddig levont" got last year's
// withholdings (with the three figures, so a figure already kept by hand
// can be put back); last year's withholdings of a deduction added to no
// item (paid before the item's "Kezdete", or under a number no copied item
// has), each with its sum; standing items whose pay item this year's
// template lacks, last year's other pay items this year's template lacks,
// codes this year's value sets lack that a copied employee or dependant
// holds (those of a field the run reads by its value apart, to be
// changed), allowances of last year's tax-advance declaration, last year's
// leave to type, values left empty, and the employees left out as having
// left before the year.
struct ElozoEviMaradek {
    std::vector<std::string> eddigLevontak;
    std::vector<std::string> kulonLevontak;
    std::vector<std::string> rendszeresJogcimek;
    std::vector<std::string> sajatJogcimek;
    std::vector<std::string> javitandoKodok;
    std::vector<std::string> ertekkeszletKodok;
    std::vector<std::string> kedvezmenyek;
    std::vector<std::string> szabadsagok;
    std::vector<std::string> uresMezok;
    std::vector<std::string> kilepettek;
};

// The (type, code) pairs of value-set table `table` of `alias`; none when the
// table is not there.
std::set<std::pair<std::string, std::string>> ErtekkeszletKodok(const std::string& alias,
                                                                const std::string& table);

// Last year's payroll of company `oldCode` (of last year's alias), read for
// the standing items carried over. The run's total check reads a deduction's
// "Eddig levont" as what was withheld before the year, so the copy brings
// last year's withholdings of the item's own order into it.
class TavalyLevonasok {
public:
    TavalyLevonasok(const std::string& oldCode, int year);
    // Adds to the standing item being copied (`target`, a row of RJogcim
    // being inserted) what last year's payroll withheld on it: the rows of
    // the same employee, pay item and standing-item number, in every month
    // and payment, paid on or after its "Kezdete" when it has one (an
    // earlier order of the same number is another debt). Returns the line
    // naming the three figures ("2 törzsszámú dolgozó (Csurgó Ilona), 401/1:
    // eddig levont 90 000 + 2018-ban levont 68 030 = 158 030, teljes összeg
    // 160 000"), "" when nothing changed.
    std::string Hozzaad(db::Dataset& target, const std::string& name);
    // A deduction's item this year's table already holds (not copied again):
    // last year's rows of its number are no one else's.
    void Megvan(const std::string& id, const std::string& jc, long long sorszam);
    // The withholdings added to no item, into `m.kulonLevontak`: of each item
    // copied, those paid before its "Kezdete" (with what was added), and
    // of each employee and deduction an item was copied of, those under a
    // number no item has, with their sum.
    void Maradek(ElozoEviMaradek& m);

private:
    // Of an employee and pay item: his name and the item numbers this
    // year's table holds; `masolt` when an item of them was copied.
    struct Tetelek {
        std::string nev;
        std::set<long long> szamok;
        bool masolt = false;
    };
    Tetelek& Tetel(const std::string& id, const std::string& jc);

    std::unique_ptr<db::Table> szamfejt_;  // none without last year's payroll table
    int year_;
    std::map<std::pair<std::string, std::string>, Tetelek> tetelek_;
    std::vector<std::pair<std::string, std::string>> sorrend_;  // of tetelek_, as met
    std::vector<std::string> kezdetElott_;                      // lines of Hozzaad
};

// Copies company `oldCode` of last year's alias into the new company `code`
// of this year's, whose table set is made and empty: payment places,
// workplaces, the employees still employed (converted), the history, the
// standing items of those employees whose pay item this year's template
// knows (with last year's withholdings, TavalyLevonasok), and their
// dependants. Each table is filled in one transaction; the caller removes
// the company when the copy fails part-way. Returns what was changed and
// what was left behind.
ElozoEviMaradek ElozoEviTablakMasol(const std::string& oldCode, const std::string& code, int year,
                                    double today, const ElozoEviHaladas& progress = {});

// "12 törzsszámú dolgozó (Kiss Anna): <mi> 4,5 nap", a line of last year's
// leave the user has to type, of the employee row `t`.
std::string SzabadsagSor(const db::Dataset& t, const std::string& mi, double nap);

// The message after "Cég létrehozva...": each group of what was left
// behind under its heading; "" when nothing was.
std::string ElozoEviMaradekSzoveg(const ElozoEviMaradek& m);

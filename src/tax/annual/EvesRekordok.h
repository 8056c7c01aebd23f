// What the annual totals runs share about their ranges: a run rebuilds the
// records of the employee range, but an employee whose payroll rows all lie
// outside the workplace range keeps the record an earlier run (of another
// workplace range) made.
#pragma once

#include <QString>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/helpers/NyomtatvanyCella.h"

namespace payroll {
struct SzamfejtRow;
}
namespace db {
class Dataset;
class Field;
class Table;
}  // namespace db
class ListSql;

// Deletes the records of `table` whose employee code (`codeField`) lies in
// the trimmed employee range, but those of employees who have payroll rows
// in the employee range and none with SF_DGMHKOD in the workplace range,
// and those of `megtart` (records the run leaves as they are).
void TartomanyRekordjaiTorol(db::Table& table, const std::string& codeField, const QString& dgTol,
                             const QString& dgIg, const QString& mhTol, const QString& mhIg,
                             const std::set<std::string>& megtart = {});

// The rows of a totals run one employee at a time: `sql(select)` is the
// run's statement over the payroll table with that select line and no
// order. `dolgozo` gets each employee it gives, in code order, with his rows
// of it (the columns `oszlopok`, SF_DGTORZSSZAM among them; the others read
// empty) in `sorrend` (SF_DGTORZSSZAM first), read in one pass through the
// payroll table's key: a run holds one employee's rows, not the year's.
void DolgozonkentSorok(
    const std::function<ListSql(const std::string& select)>& sql, const std::string& oszlopok,
    const std::string& sorrend,
    const std::function<void(const std::string& kod, std::span<const payroll::SzamfejtRow> sorok)>& dolgozo);

// The fields of a pay item that the totals runs read on each of its rows.
struct EvesJogcim {
    std::string adoelsor, adoelosz, adoelktg;  // JC_ADOELSOR, JC_ADOELOSZ, JC_ADOELKTG
    std::string nyjkot, jarulkod, ebjkot;      // JC_NYJKOT, JC_JARULKOD, JC_EBJKOT
};

// The company's pay items by code, read once for a run: a join would read
// the pay item again on each of the year's payroll rows.
class EvesJogcimek {
public:
    EvesJogcimek();
    // The pay item of `kod`; an error asking for the run again where it was
    // deleted since the run read them.
    const EvesJogcim& operator()(const std::string& kod) const;

private:
    std::unordered_map<std::string, EvesJogcim> jogcimek_;
};

// The condition that keeps the payroll rows of the pay items meeting
// `feltetel` (over the pay item table's fields). It is judged on the key's
// entry, so a row of another pay item is never read from the table.
std::string JogcimFeltetel(const std::string& feltetel);
// The same for the employees whose record meets `feltetel` (any record:
// empty), as a join of the employee table kept them.
std::string DolgozoFeltetel(const std::string& feltetel = "");

// Positions `dolgozok` (an employee table) on employee `kod`, whom the run's
// statement found there; an error asking for the run again where another
// workstation deleted him since.
void DolgozoraAll(db::Table& dolgozok, const std::string& kod);

// Where a cell of an annual form's record (M30, M29, K30, K32, by the
// prefix of its field name) stands, for the refusal of a value its form
// cannot hold: the form, the cell as the printed form labels it, and the
// record's employee. `teendo` is what the user does about it.
NyomtatvanyCella EvesCellaHelye(const db::Field& cell, const std::string& teendo);
// What to do about such a value met by a totals run and by an editor's save.
std::string EvesFutasTeendo(const std::string& futas);
inline constexpr const char* kSzerkesztoTeendo = "Javítsa az elírt összeget a rekordban, majd rögzítse újra!";

// `v` (whole forints) as a cell of an annual form's record stores it;
// CellaTulcsordulas naming the cell (EvesCellaHelye) when its form cannot
// hold it.
long long EvesCellaErtek(const db::Field& cell, __int128 v, const std::string& teendo);

// The amount cells of one M30 or M29 record by row and column ("1D" is
// "<elotag>_S1D"): an empty cell reads 0, sums are made in 64 bits and more,
// and a value is written when the form's cell holds it.
class EvesCellak {
public:
    EvesCellak(db::Dataset& rekord, std::string elotag, std::string teendo);
    long long operator()(const std::string& cell) const;
    void Set(const std::string& cell, __int128 v);

private:
    db::Dataset& rekord_;
    std::string elotag_, teendo_;
};

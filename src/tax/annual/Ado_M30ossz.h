// "M30 összesítés": the income certificate's cells. One payroll row placed
// into the M30 record it belongs to, the derived cells of a record, and the
// totals run that rebuilds the records of a range from the year's payroll
// rows are plain functions over the data module's tables (the editor calls
// the derived cells too); the form gives the ranges and the two buttons.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/LatePayments.h"
#include "core/ListaKeret.h"

class QPushButton;
class QShowEvent;
struct EvesJogcim;
namespace payroll {
struct SzamfejtRow;
}

// A payroll row whose pay item names a cell the record does not have.
class M30PlacementError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Adds the payroll row (the current record of `row`: SF_ amounts) of pay
// item `jc` (its JC_ADOELSOR/JC_ADOELOSZ/JC_ADOELKTG) into the cells of the
// current M30 record, which is in edit or insert state; `alkmin` is the
// employment kind of the row's month (DG_ALKMIN of the version valid in it).
// Cell names compare without regard to case. A missing cell raises
// M30PlacementError; what was added before it stays.
void MapRowsToM30Cells(const payroll::SzamfejtRow& row, const EvesJogcim& jc, const std::string& alkmin,
                       db::Dataset& m30);

struct M30TotalsOptions {
    // Steps that correct S1D and S610B in place: a freshly built record
    // takes them once; a record saved again in the editor does not.
    bool inPlaceCorrections = true;
    // The yearly cap of S45B; none: uncapped.
    std::optional<long long> s45Cap;
};

// The derived cells of the current M30 record (in edit or insert state).
// Sums and differences are 64-bit; a cell the certificate cannot hold
// raises CellaTulcsordulas naming the cell and the employee.
void ComputeM30Totals(db::Dataset& m30, const M30TotalsOptions& options);

// Twelve times the monthly disability allowance (value set "0"/"31") of the
// value-set table; none when the row is missing.
std::optional<long long> M30S45Cap(db::Table& ertekkeszlet);

// The ranges of a totals run, as typed.
struct M30Ranges {
    std::string workplaceFrom, workplaceTo;
    std::string employeeFrom, employeeTo;
};

// The totals run over the data module's M30 table (open for writing) in one
// transaction: the range's records are rebuilt from the year's payroll rows
// of employees still employed on the last day of `year`. A record of an
// employee whose payroll rows all lie outside the workplace range is kept as
// it was. Rows paid outside the year's payment dates are left out and
// returned, for the form to name. Placement errors are named once per
// payroll row (a plain message) and the run goes on; any other error rolls
// the run back and reaches the caller. The records changed by hand
// (M30KeziModositasok) are read under the run's transaction: it rebuilds
// only those of `jovahagyott` (the ones the user agreed to), and their marks
// go in the same transaction; any other, corrected after the user was asked,
// is kept as it is and named in `megtartott`.
std::vector<LatePayment> M30osszesit(const M30Ranges& ranges, const std::string& year,
                                     const std::vector<std::string>& jovahagyott = {},
                                     std::vector<std::string>* megtartott = nullptr);

// The records changed by hand in "M30 módosítás", which a totals run asks
// about before it rebuilds them. The mark is the record's own (a spare field
// the editor does not show), so it stays while the employee's payroll rows
// are deleted and computed anew, and goes with the M30 table into a backup
// and back; the run that rebuilds the record makes it afresh, unmarked. A
// mark an earlier release kept on the employee's payroll rows (SF_TSTR2)
// still counts, and that run takes it off.
inline constexpr char kM30KeziJelMezo[] = "M30_TSTR1";
// Marks the current M30 record (in edit state) as changed by hand.
void M30KeziModositasJeloles(db::Dataset& m30);
// Takes the earlier release's marks of the employees off their payroll rows
// through `szamfejt` (the payroll table, writable), inside the caller's
// transaction over it and the M30 table.
void M30KeziModositasTorles(db::Table& szamfejt, const std::vector<std::string>& torzsszamok);
// The marked employees whose record a run of the ranges rebuilds or deletes:
// in the employee range, with a payroll row in the workplace range or with
// none at all; in order. The records of the range are read through their
// key (one per employee), the rows' marks through their index alone.
std::vector<std::string> M30KeziModositasok(const M30Ranges& ranges);
// The question before a run that rebuilds them (their names from
// DM1->TableDolgozo).
QString M30KeziModositasKerdes(const std::vector<std::string>& torzsszamok);
// The employee number and tax id (from his record) of each M30 record in
// the employee range, in order: the run names those that fail their check.
std::vector<std::pair<std::string, std::string>> M30Adoazonositok(const M30Ranges& ranges);

// The totals form: workplace and employee ranges, "Összesít" and
// "Összesítő kódok feltöltése".
class TAdo_M30osszForm : public ListForm {
    Q_OBJECT
public:
    explicit TAdo_M30osszForm(QWidget* parent = nullptr);
    ~TAdo_M30osszForm() override;

    QPushButton* BitBtn3 = nullptr;  // "Összesítő kódok feltöltése"

    // Copies the pay items' certificate placement from the year's pay-item table.
    void JogcimFeltolt();

protected:
    void BitBtn1Click() override;
    void StartButtonClick(int index) override;
    void showEvent(QShowEvent* event) override;

private:
    bool placementChecked_ = false;
};

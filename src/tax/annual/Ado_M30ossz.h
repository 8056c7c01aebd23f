// "M30 összesítés": the income certificate's cells. One payroll row placed
// into the M30 record it belongs to, the derived cells of a record, and the
// totals run that rebuilds the records of a range from the year's payroll
// rows are plain functions over the data module's tables (the editor calls
// the derived cells too); the form gives the ranges and the two buttons.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "core/LatePayments.h"
#include "core/ListaKeret.h"

class QPushButton;
class QShowEvent;

// A payroll row whose pay item names a cell the record does not have.
class M30PlacementError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Adds the payroll row (the current record of `row`: SF_ amounts, the pay
// item's JC_ADOELSOR/JC_ADOELOSZ/JC_ADOELKTG, DG_ALKMIN) into the cells of
// the current M30 record, which is in edit or insert state. Cell names
// compare without regard to case. A missing cell raises M30PlacementError;
// what was added before it stays. `alkmin`, when given, is the employment
// kind of the row's month (the version valid in it) read instead of DG_ALKMIN.
void MapRowsToM30Cells(db::Dataset& row, db::Dataset& m30, const std::string* alkmin = nullptr);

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
// the run back and reaches the caller. The marks of the records changed by
// hand that it rebuilds (M30KeziModositasok) go in the same transaction.
std::vector<LatePayment> M30osszesit(const M30Ranges& ranges, const std::string& year);

// The records changed by hand in "M30 módosítás", which a totals run asks
// about before it rebuilds them. The mark is kept on the employee's payroll
// rows (a spare field nothing else fills), not in the M30 table: the editor
// shows every M30 field, and an older company's table would lack a new
// one. The payroll table goes wherever the M30 table goes (a backup, a
// restore; last year's copy takes neither), and a company whose rows carry
// no mark reads as unmarked.
//
// Marks the employee's rows through `szamfejt` (the payroll table,
// writable), inside the caller's transaction over it and the M30 table.
void M30KeziModositasJeloles(db::Table& szamfejt, const std::string& torzsszam);
// Takes the marks of the employees off, likewise.
void M30KeziModositasTorles(db::Table& szamfejt, const std::vector<std::string>& torzsszamok);
// The marked employees whose record a run of the ranges rebuilds: in the
// employee range, with a payroll row in the workplace range; in order.
// Read through the index of the mark: the marked rows alone.
std::vector<std::string> M30KeziModositasok(const M30Ranges& ranges);
// The question before a run that rebuilds them (their names from
// DM1->TableDolgozo).
QString M30KeziModositasKerdes(const std::vector<std::string>& torzsszamok);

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

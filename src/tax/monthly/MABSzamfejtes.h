// The payroll rows of the declaration month into the cells of the current
// header's pages: the special rules of absences, insured periods, allowances
// and casual employment, then the pay item's own cell with its companion
// cells. The current employee is the current row of TableDolgozo, read as
// the month's version holds it (MABDolgozo).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/db/Dataset.h"
#include "platform/db/Table.h"
#include "tax/monthly/MABDolgozo.h"

// What one employee's rows carry from row to row.
struct MABDolgozoAllapot {
    // Set by a row of pay item 136: later cells of the insured-period sheets
    // go to the first page whose cell is still empty.
    bool kod136 = false;
    // The payment date of the rows last read, and whether it has a row 309
    // (the tax base before the family allowance, which sorts before 314A).
    double kifizdat = 0;
    bool van309 = false;
    // The family allowance set against the month's tax base: the base before
    // it (rows 309) less the base after it (rows 320, which sort after 314A)
    // of the payments read so far, as the month settles it over all of its
    // payments; the part of it placed so far in the cells of row 314A, and
    // those cells. What of the allowance the base could not take lowered the
    // contributions and is declared with them.
    double alapElotte = 0, alapUtana = 0, csaladiElhelyezve = 0;
    struct Cella {
        db::Table* lap;
        std::string cella;
        bool lapJelzo;
    };
    std::vector<Cella> csaladiCellak;
    // What of the rows the declaration does not hold, for the run to name:
    // the rows whose amount reached no cell or whose item is placed on a
    // cell the sheet pass computes (`felulirtCella`), and the simplified
    // employment rows (281A) left off 1908-13 for want of a date.
    struct Sor {
        std::string kod;
        double kifizdat = 0;
        double osszeg = 0;
        std::string felulirtCella = {};
    };
    std::vector<Sor> elhelyezetlenek;
    std::vector<Sor> datumNelkuliek;
    bool ekhoAlap = false;  // a 282A row with an amount
    // A commission contract in a month its income part does not insure
    // (payroll::MegbizasiHonap): no base of it is liable to the pension.
    bool nemBiztositott = false;
    // The parts of the month over which the employee's insurance is one
    // (MABBiztositasiReszek), read at his first row. With more than one,
    // each part has its 1908-08 page and, when it alone bears contributions,
    // its 1908-09 page: a dated row's amounts on these sheets go to the
    // pages of the part its first day falls in, read with that part's
    // version, its days without contribution or beside work (526-538, 544,
    // 545) to the page of each part they lie in, read with that part's; a
    // row without dates (the contributions of the month) to the last part
    // bearing a contribution, read with the month's version.
    std::optional<std::vector<MABResz>> reszek;
};

// Distributes the current row of `sor` (payroll fields SF_ and pay-item
// fields JC_). A day without contribution goes to sheet 1908-08 with the
// days of the current header's month only. The pages the row writes are
// posted when it is done; while a MABLapTartas is there they are left in
// edit state for the employee's next row instead.
void SzamfejtesiSorFeltoltes(db::Dataset& sor, MABDolgozoAllapot& allapot);

// Holds the pages an employee's rows write (SzamfejtesiSorFeltoltes) from
// row to row, or a header's sheet steps (LapModosit) from step to step: a
// page is posted when a later write moves off it, and at last by Rogzit, so
// it is written once for the rows or steps that fill it, not once each. What
// is still held when it goes (a row or step failed) is cancelled, so
// nothing of his is posted later by a move outside the run. A hold inside
// another leaves what it still holds to the outer one.
class MABLapTartas {
public:
    MABLapTartas();
    ~MABLapTartas();
    MABLapTartas(const MABLapTartas&) = delete;
    MABLapTartas& operator=(const MABLapTartas&) = delete;
    void Rogzit();
};
// Whether a MABLapTartas holds the pages.
bool MABLapokTartva();

// A row of another month whose period reaches into the current header's
// month: its day without contribution or child-care benefit beside work,
// with the days of this month; its amounts and bases stay in its own
// month's declaration.
void MasHonapSzunetelese(db::Dataset& sor);
// The condition (on tJogc) of the rows that can be days without
// contribution, which MasHonapSzunetelese reads of other months.
const char* MABMasHonapFeltetel();

// The columns SzamfejtesiSorFeltoltes reads, of a payroll row (tSzamf) and
// its pay item (tJogc), as a select list: the rows of a large month are read
// without their other hundred and fifty columns.
const char* MABSorOszlopok();

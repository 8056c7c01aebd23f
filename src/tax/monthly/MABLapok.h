// The cell writer and the page helpers of the 1908M totals run. They work on
// the pages of the current header (the current row of TableMAB00) and the
// current employee (the current row of TableDolgozo); the sheet tables are
// open in header-key order (MABTablak.h).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/helpers/NyomtatvanyCella.h"
#include "platform/db/Dataset.h"
#include "platform/db/Table.h"
#include "tax/monthly/MABDolgozo.h"
#include "tax/monthly/MABTablak.h"

namespace db {
class Session;
}

// The run's month and its first and last day, which the re-keying and the
// service days read.
struct MABHonap {
    int honap = 0;
    double elsoNap = 0, utolsoNap = 0;
};

// The value a cell of the sheet `lap` stores: whole forints, summed in 64
// bits; CellaTulcsordulas naming the sheet, the cell and the employee when
// the form's cell cannot hold it.
long long CellaErtek(const db::Dataset& lap, const std::string& mezo, __int128 ertek);

// Adds (operation "+"), subtracts ("-") or sets ("") a value in the cell of
// the current header's first page, or with `lapJelzo` of the first page whose
// cell is empty; a new page when none is taken. A number (a value of an
// integer, real or date field) is Kerekit(value × factor), the cell a whole
// number the form's cell holds (CellaErtek). A value
// of any other type is stored as it is. A null value or a cell the sheet
// lacks writes nothing.
void MezoFeltolt(const std::string& mezo, db::Table& lap, const db::Variant& ertek, db::FieldType tipus,
                 const std::string& muvelet, double szorzo, bool lapJelzo);
// The same for the header `fej`, the page left in edit or insert state for
// the caller to post or cancel (a caller writing several cells of one page
// posts it once); false when nothing was written.
bool MezoBeir(const MABKulcs& fej, const std::string& mezo, db::Table& lap, const db::Variant& ertek,
              db::FieldType tipus, const std::string& muvelet, double szorzo, bool lapJelzo);

// The same on the current page of `lap`, whichever it is.
bool CellaBeir(const std::string& mezo, db::Table& lap, const db::Variant& ertek, db::FieldType tipus,
               const std::string& muvelet, double szorzo);
// The proportional service days of the current 1908-09 page; 0 when the days
// of the page less the days without contribution are none, and 0 after a
// failure, which is shown. The month's payroll rows are read through
// `kapcsolat` when given (a pass over many employees connects once), else
// through a connection of their own.
// With more than one of `reszek` (a page of a month in parts, MABResz) a
// dated day without contribution counts only its days in the page's period.
// A child-care benefit counts the days that suspend the insurance by the
// version valid on each (MABSzunetelesNapjai).
int AranyosSzolgIdo(db::Table& lap, const MABHonap& ho, db::Session* kapcsolat = nullptr,
                    const std::vector<MABResz>& reszek = {});

// Whether the current page holds anything in its "S" fields (and, for the
// second, also in the fields whose names contain `elotag`).
bool LapKitoltott(db::Dataset& lap);
bool LapKitoltottElotag(db::Dataset& lap, const std::string& elotag);
// The employee's name, maiden name and mother's name, each split into its
// family and given name (a name without a blank whole in the family name),
// into `elotag` + DOLGNEV/DOLGUTONEV, DOLGSZULNEV/DOLGSZULUTONEV and
// DOLGANYJASZULNEV/DOLGANYJASZULUTONEV of the current record.
void DolgozoNevei(db::Dataset& lap, const std::string& elotag);
// Empties every "S" field of the current record (in edit state).
void LapCellakTorlese(db::Dataset& lap);

// Puts every record of the month whose tax id one employee employed in the
// month holds under that employee's smallest registration number. A record
// that would then repeat a header key is deleted; a record without tax id is
// left alone. `halad` gets (position, count).
void AdoszamraOsszevon(db::Table& table, const MABHonap& ho, const std::function<void(int, int)>& halad = {});
// The same with the registration number of each tax id found once for the
// header and all its sheets (AdoszamCelok).
using AdoszamCel = std::map<std::string, std::string>;
AdoszamCel AdoszamCelok(const MABHonap& ho);
void AdoszamraOsszevon(db::Table& table, const MABHonap& ho, const AdoszamCel& cel,
                       const std::function<void(int, int)>& halad = {});

// Merges the current header's pages of a single-page sheet into its first:
// amounts summed (CellaErtek), the first value found of every other cell.
void LapokOsszevonasa(db::Table& lap);

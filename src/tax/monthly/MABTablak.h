// What every routine of the monthly declaration shares about its tables: the
// natures, the order in which the sheets are deleted and gone through, the
// kind of a field, and a header's pages. A sheet table is kept in the order
// of the header key (ties in the order the pages were written), so a
// header's pages are one run of rows found by the key instead of a filter
// that reads the whole year for every page.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/helpers/NyomtatvanyCella.h"
#include "platform/db/Dataset.h"
#include "platform/db/Table.h"

class TableLoan;

// The 21 natures of a declaration, in the order of the nature lists.
const std::vector<std::string>& MABJellegek();

// The 1908M sheet tables of the data module: in deletion order (04, 05, 06,
// 07, 08, 09, 09a, 10 to 13) and in component order (04, 06, 07, 08, 09, 10
// to 13, 09a, 05).
std::vector<db::Table*> MABTorlesiSorrend();
std::vector<db::Table*> MABLapTablak();
// The 1908M header and sheet files, and those of `tovabbiak`, on tables of
// their own, for a transaction to hold while nothing of them is written:
// what a run reads of them is read at one moment, and a 1908M run or edit
// elsewhere waits for it.
std::vector<std::unique_ptr<db::Table>> MABTartottTablak(const std::vector<db::Table*>& tovabbiak = {});

// The six 1908A sheet tables in the data module's order, each with the
// caption of its page ("1908-01-01" ...) and whether its rows are captioned
// from table MAB (1908-01-03 holds blocks of its own).
struct MABOSZLap {
    const char* felirat;
    db::Table* tabla;
    bool sorFeliratok;
};
std::vector<MABOSZLap> MABOSZLapok();
// The eleven 1908M sheets in the editor's tab order, each with the caption
// of its tab ("1908-04" ... "1908-13") and its data-module component.
struct MABMLap {
    const char* felirat;
    const char* komponens;
};
const std::vector<MABMLap>& MABMLapok();

// Where a cell of a sheet stands, for the message that refuses its value:
// the form (1908M or 1908A), the sheet's caption by its component
// (`lap.Name`), the cell by row and column, and on a 1908M page its
// employee. `teendo` is what the user does about it; empty: the payroll
// corrected and the totals run again.
NyomtatvanyCella MABCellaHelye(const db::Dataset& lap, const std::string& cella,
                               const std::string& teendo = {});

// The tables a run of the declaration keeps open between its form's opening
// and closing: a loan of the unit's own that `borrow` fills. When a borrowing
// fails, all the loan holds is given back before the error goes on (a form
// that fails to open never closes).
void MABKolcsonzes(TableLoan& loan, const std::function<void(TableLoan&)>& borrow);

// The insured categories (DG_ALKMINADATSZ) whose 1908-09 page is kept even
// without contribution rows.
bool MegorzottLapKod(const std::string& kod);

// The order of a sheet table during the run: pages of one header together.
inline constexpr const char* kMABKulcs = "TORZSSZAM;HONAP;JELLEG;TOL;IG";
// The same with the month first, so a sheet can be ranged to one month: within
// a month its pages stand as in kMABKulcs.
inline constexpr const char* kMABHonapKulcs = "HONAP;TORZSSZAM;JELLEG;TOL;IG";

// The kind of a field as the generic routines dispatch on it.
enum class MezoFajta { Szoveg, Egesz, Valos, Datum, Egyeb };
MezoFajta MezoFajtaja(const db::Field& field);
// The message shown for a field of any other kind.
std::string MezoTipusHiba(const db::Field& field);

// The key of a 1908M header: its pages carry the same five values.
struct MABKulcs {
    std::string torzsszam;
    int honap = 0;
    std::string jelleg;
    double tol = 0, ig = 0;

    std::vector<db::Variant> Ertekek() const;
    bool operator<(const MABKulcs& o) const {
        return std::tie(torzsszam, honap, jelleg, tol, ig) <
               std::tie(o.torzsszam, o.honap, o.jelleg, o.tol, o.ig);
    }
};
// The key of the current row of `mab00` (a header or a page).
MABKulcs KulcsOlvas(db::Dataset& table);
// The key fields in the order of kMABKulcs, to be read without the record
// (Table::StoredValues, Table::EachStoredValues).
inline const std::vector<std::string> kMABKulcsMezok = {"TORZSSZAM", "HONAP", "JELLEG", "TOL", "IG"};
// The key of stored values read in that order (other fields may follow), as
// KulcsOlvas gives it of the record.
MABKulcs KulcsErtekekbol(const db::Record& ertekek);

// The records of `table` that may be of the month, in the table's order:
// found by the keys when its order has HONAP and no filter hides rows (no
// record is read, a year's table is not walked), else every record.
std::vector<db::Bookmark> HonapJeloltjei(db::Table& table, int honap);

// Whether the current row of `lap` is a page of the header.
bool FejLapja(db::Table& lap, const MABKulcs& fej);
// While one lives, ElsoLap remembers each header's first page it found, so
// the writes of the payroll rows do not search for it again. Only for a
// phase that neither deletes pages nor changes their keys: a page appended
// later never comes before a header's first.
class ElsoLapTar {
public:
    ElsoLapTar();
    ~ElsoLapTar();
    ElsoLapTar(const ElsoLapTar&) = delete;
    ElsoLapTar& operator=(const ElsoLapTar&) = delete;
};

// Positions `lap` on the header's first page; false when it has none.
bool ElsoLap(db::Table& lap, const MABKulcs& fej);
// Moves to the header's next page; false (past its last one) when none. In
// the order of the keys the cursor then stays on the header's last page.
bool KovetkezoLap(db::Table& lap, const MABKulcs& fej);
int LapokSzama(db::Table& lap, const MABKulcs& fej);
// Appends a page of the header (left in insert state, keys and tax id set).
void UjLap(db::Table& lap, const MABKulcs& fej, const std::string& adoszam);

// The pass that completes every page of the month's 1908M headers after the
// payroll rows were distributed: which headers it visits, the employee and
// the employment window of each, the sheet steps in their fixed order, the
// page employment header the steps write, and the deletion of the pages that
// stayed empty.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "payroll/engine/InsuredDays.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "tax/monthly/MABDolgozo.h"
#include "tax/monthly/MABLapok.h"
#include "tax/monthly/MABTablak.h"

// The run's choice: month, nature and the range of registration numbers.
struct MABFutas {
    MABHonap ho;
    std::string jelleg;
    std::string tol, ig;  // registration numbers, compared as texts
};

// The days of the month the employee was employed (the payroll engine's,
// which also sets a commission contract's insurance limit by them).
using payroll::FoglalkoztatasiAblak;
inline FoglalkoztatasiAblak FoglalkoztatasiAblakSzamit(double belepDat, double kilepDat, const MABHonap& ho) {
    return payroll::FoglalkoztatasiAblakSzamit(belepDat, kilepDat, ho.elsoNap, ho.utolsoNap);
}

class MABHozzatartozok;

// What a sheet step sees of the header it completes; the employee is the
// current row of TableDolgozo.
struct MABFejMunka {
    const MABFutas& futas;
    MABKulcs fej;
    FoglalkoztatasiAblak ablak;
    bool szhaAlap = false;  // set by the 1908-11 and 1908-12 steps
    // The parts of the window over which the employee's insurance is one
    // (MABBiztositasiReszek): with more than one, each 1908-08 and 1908-09
    // page reads the version of its own part.
    std::vector<MABResz> reszek = {};
    // The pass's connection for the employee's own rows beside the sheets
    // (payroll rows, dependants); none: each read connects on its own.
    db::Session* kapcsolat = nullptr;
    // The pass's dependants read ahead (MABLap05.h); none: read for the
    // employee alone.
    MABHozzatartozok* hozzatartozok = nullptr;
};
using MABLepes = std::function<void(MABFejMunka&)>;

// The sheet steps in the order the pass runs them; an empty slot is skipped.
struct MABLepesek {
    MABLepes lap04;
    MABLepes csaladi;  // only when the employee claims a family or first-marriage allowance
    MABLepes lap06, lap07;
    MABLepes lap09a, lap09;
    MABLepes lap08Letrehozas, lap08;
    MABLepes lap10;
    MABLepes lap11, lap12, lap06Atdolgozas;
    MABLepes lap13;
};
// The steps the totals run uses.
const MABLepesek& MABSzamitasiLepesek();

// The idioms of the sheet steps on a page in edit state: an empty amount
// reads as 0; amounts are summed in 64 bits and an amount written must fit
// the form's cell (CellaErtek); emptying a cell sets it to null, which is
// not 0. EzerBeir writes the thousands of an amount in forints, half away
// from zero, to a cell the form keeps in thousands.
long long Osszeg(db::Dataset& lap, const std::string& cella);
void OsszegBeir(db::Dataset& lap, const std::string& cella, __int128 ertek);
void EzerBeir(db::Dataset& lap, const std::string& cella, __int128 forint);
void Urit(db::Dataset& lap, const std::string& cella);
// The name of a cell: "S" + row + column.
std::string Cella(int sor, char oszlop);
// Edits the current page of `lap`: `modosit`, then posted, or left in edit
// while a MABLapTartas holds the pages; an exception cancels the edit.
void LapModosit(db::Table& lap, const std::function<void(db::Table&)>& modosit);
// A rule that writes another sheet: edits the header's first page of `lap`
// (LapModosit); false, with nothing done, when the sheet has none.
bool ElsoLapModosit(db::Table& lap, const MABKulcs& fej, const std::function<void(db::Table&)>& modosit);
// Walks the header's pages of a sheet: each in edit state, `lepes`, posted
// as LapModosit posts (an exception cancels the page's edit and ends the
// walk).
void LapokSzamitasa(db::Table& lap, const MABKulcs& fej, const std::function<void(db::Table&)>& lepes);
// A value-set row of type "0": its number; a missing row ends the run.
double ErtekkeszletSzam(const std::string& kod);

// Fills the page employment header of the current page of `lap` (in edit
// state) as its sheet does: 1908-09-01, -10, -11 and -12 overwrite all six
// fields; 1908-09 takes its insured period from L09_BIZTOL/L09_BIZIG when
// set; 1908-08 fills only empty fields, its period from L08_; 1908-13 has
// the two codes and zeros. An employee without entry date gets "000000".
void AlkalmazasFejKitolt(db::Table& lap, const FoglalkoztatasiAblak& ablak);
// The day whose version the current 1908-08 or 1908-09 page of `lap` reads
// (MABReszNapja of the period AlkalmazasFejKitolt gives it); 0: the month's.
double LapReszNapja(db::Dataset& lap, const MABFejMunka& m);
// ALKMIN3 of the current employee: the entry date as "yymmdd", "000000" without one.
std::string BelepesKod();

// Completes the headers of the run's month, nature and range. `halad` is
// called after each row of MAB00. Raises when a header's employee is gone.
void MABLapszamitas(const MABFutas& futas, const MABLepesek& lepesek,
                    const std::function<void()>& halad = {});
// Whether the pass completes the header: the run's month, nature and range.
bool MABFutasFejlece(const MABFutas& futas, const MABKulcs& fej);
// Completes one header's pages: its employee (TableDolgozo, located when
// not current), the steps, then the pages that stayed empty deleted. The
// pages are held from step to step (MABLapTartas) and posted at the end,
// with what a hold around the call left in edit. `kapcsolat` reads the
// employee's own rows beside the sheets, `hozzatartozok` his dependants.
void MABFejLapszamitasa(const MABFutas& futas, const MABLepesek& lepesek, const MABKulcs& fej,
                        db::Session& kapcsolat, MABHozzatartozok* hozzatartozok = nullptr);

// Deletes the current header's pages that stayed empty.
void UresLapokTorlese(const MABKulcs& fej);

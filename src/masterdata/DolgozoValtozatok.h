// The versions of an employee record as the employee form saves a change.
// The record is valid from its DG_ERVENYKEZD (always, without one), each
// earlier version filed into the history (DolgRegi) from its DG_ERVENYKEZD
// to its DG_ERVENYVEG. A change with a later start files the record as it
// was; one with the same or an earlier start corrects it, taking over the
// days it now covers from the versions before. Either way the versions cover
// each day once, and a version that loses all its days is replaced: the
// form asks before that.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Field.h"

namespace db {
class Table;
}

// A record's values field by field, as the form's snapshot holds them.
using DolgozoAllapot = std::vector<std::pair<std::string, db::Variant>>;

// The values of `t`'s current record, every stored field in order.
DolgozoAllapot RekordAllapot(const db::Table& t);
// The employee's rows of the history table `dolgRegi` as the file holds them
// now, in the table's order: what the form saw of the versions when the
// change began.
std::vector<DolgozoAllapot> ElozmenyAllapot(db::Table& dolgRegi, const std::string& torzsszam);

// The stored record or its history rows are no longer those the change began
// from: another workstation saved the employee (or deleted it) meanwhile.
class DolgozoValtozottKozben : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A version of the record: the current one (sorszam 0, no end) or a history row.
struct DolgozoValtozat {
    long long sorszam = 0;
    double kezd = 0;  // 0: none
    double veg = 0;   // 0: none (a history row without an end covers no day)
    double alapber = 0;
};

// What saving a change does to the versions.
struct ValtozatTerv {
    // The record as it was is filed into the history, ending the day before
    // the new start.
    bool iktat = false;
    // History rows whose days reach `elsoNap` (from the first day when
    // `mindenNap`) are cut back to the day before; those starting on it or
    // later lose every day and are removed.
    bool vag = false;
    bool mindenNap = false;
    double elsoNap = 0;
    // The versions replaced wholly, in the order of their days: the
    // history rows removed, then the current record when it is corrected.
    std::vector<DolgozoValtozat> felulirt;
};

// The plan for the current version `jelenlegi` changed to start on `ujKezd`
// (0: none); `valtozott` when any of its values changed; `elozmenyek` the
// employee's history rows.
ValtozatTerv ValtozatTervez(const DolgozoValtozat& jelenlegi, double ujKezd, bool valtozott,
                            const std::vector<DolgozoValtozat>& elozmenyek);

// The question before the save, naming the versions replaced: "A(z)
// 2019.07.01-től érvényes adatok (alapbér 340 000) felülíródnak. Valóban
// módosítja?".
std::string FelulirasKerdes(const std::vector<DolgozoValtozat>& felulirt);

// The plan for saving `dolgozo` (the employee table in edit state) changed
// from `elozo`, with the employee's rows of `dolgRegi`.
ValtozatTerv ValtozasTerve(const db::Table& dolgozo, db::Table& dolgRegi, const DolgozoAllapot& elozo);

// Saves the change in one transaction: the record, the history (filed, cut
// back or removed as ValtozasTerve plans it under the transaction's lock)
// and the marks of the employee's saved months among `erintett` (ascending),
// which it returns. The record as stored must still be `elozo` and the
// history rows `elozmenyek` (ElozmenyAllapot when the change began), else
// DolgozoValtozottKozben and nothing is written. The record's post runs the
// table's own check under the transaction, after those
// (db::Table::WhilePostLocked). Raises the database layer's error or the
// check's, leaving all of it as it was (the record's values are the table's
// to restore).
std::vector<int> ValtozasMentese(db::Table& dolgozo, db::Table& dolgRegi, const DolgozoAllapot& elozo,
                                 const std::vector<DolgozoAllapot>& elozmenyek,
                                 const std::vector<int>& erintett);

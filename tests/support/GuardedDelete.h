// Another workstation deleting a master record (a pay item, a workplace, a
// payment place, an employee) as its maintenance form does, beside a save of
// this one that stores its code, at a chosen moment.
// Header-only: it needs the core library, which tests/support does not link.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/StartValues.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "support/NoSyncVfs.h"
#include "support/TestSupport.h"

namespace testsupport {

// A record's delete as its maintenance form makes it: in one transaction
// over the rows that go with the record, the record's table, then the tables
// whose rows name it; refused while one of `naming` does, the rows of `kept`
// left as they are.
struct GuardedDelete {
    std::string table, keyField;
    std::string rowsTable, rowsField;                         // none: no rows go with it
    std::vector<std::pair<std::string, std::string>> naming;  // table, field
    std::string databaseName = AktualisAlias;
    std::vector<std::string> kept = {};

    // "deleted", or "in use"; `held` runs while the transaction holds the
    // tables, the record and its rows deleted.
    std::string Run(const std::string& code, const std::function<void()>& held = {}) const {
        const auto table = [this](const std::string& name) {
            auto t = std::make_unique<db::Table>();
            t->DatabaseName = databaseName;
            t->TableName = name;
            return t;
        };
        std::vector<std::unique_ptr<db::Table>> tables;
        if (!rowsTable.empty()) tables.push_back(table(rowsTable));
        tables.push_back(table(this->table));
        for (const auto& [name, field] : naming) tables.push_back(table(name));
        for (const std::string& name : kept) tables.push_back(table(name));
        std::vector<db::Table*> locked;
        for (const auto& t : tables) locked.push_back(t.get());
        db::Transaction tx(locked);
        for (const auto& [name, field] : naming) {
            db::Query q;
            q.DatabaseName = databaseName;
            q.SetSQL("Select 1 From " + db::SqlName(name) + " Where " + db::SqlName(field) +
                     " = :kod Limit 1");
            q.ParamByName("kod").SetAsString(code);
            q.Open();
            if (!q.Eof()) return "in use";
        }
        if (!rowsTable.empty()) {
            db::Table& rows = *tables.front();
            rows.Open();
            for (rows.First(); !rows.Eof();)
                if (rows.FieldByName(rowsField).AsString() == code)
                    rows.Delete();
                else
                    rows.Next();
        }
        db::Table& record = *tables[rowsTable.empty() ? 0 : 1];
        record.Open();
        if (!record.Locate(keyField, db::Variant(code))) return "not there";
        record.Delete();
        if (held) held();
        tx.Commit();
        return "deleted";
    }
};

// When another workstation's delete meets this one's save.
enum class DeleteMoment {
    BeforeTheSave,             // committed after the record was typed, before Rögzítés
    WhileTheSaveWaits,         // commits while the save waits for the delete's locks
    WhileTheSaveHoldsItsLock,  // begins while the save holds the lock on `saved`, then waits
};

// Runs `save` (Rögzítés pressed) beside another workstation, a process of
// its own, deleting `code` with `del` at `moment`; gives what the delete
// said ("deleted", "in use"), or why it could not be run. The process is made
// before the save takes any lock, so it inherits none.
inline std::string SaveBesideDelete(const GuardedDelete& del, const std::string& code, db::Table& saved,
                                    DeleteMoment moment, const std::function<void()>& save) {
    PausedProcess deleting([&](const std::function<void()>& pause) {
        pause();
        if (moment == DeleteMoment::WhileTheSaveHoldsItsLock) WhenWaitingForALock(pause);
        return del.Run(code, moment == DeleteMoment::WhileTheSaveWaits ? pause : std::function<void()>());
    });
    if (!deleting.Paused()) return "the delete did not start";
    std::string said;
    switch (moment) {
        case DeleteMoment::BeforeTheSave:
            said = deleting.Go();
            save();
            break;
        case DeleteMoment::WhileTheSaveWaits:
            if (!deleting.GoOn()) return "the delete ended before the save: " + deleting.Go();
            WhenWaitingForALock([&] { said = deleting.Go(); });
            save();
            WhenWaitingForALock(nullptr);
            if (said.empty()) said = "the save never waited: " + deleting.Go();
            break;
        case DeleteMoment::WhileTheSaveHoldsItsLock: {
            const std::function<void()> was = saved.WhilePostLocked;
            bool waited = false;
            saved.WhilePostLocked = [&] {
                if (was) was();
                if (!waited) waited = deleting.GoOn();
            };
            save();
            saved.WhilePostLocked = was;
            said = deleting.Go();
            if (!waited) said = "the delete never waited: " + said;
            break;
        }
    }
    return said;
}

}  // namespace testsupport

// Another workstation's payroll save, made in a process of its own while this
// one stands at a chosen moment (a message box left open): a row written into
// the company's payroll table in one transaction over it, with the folder's
// gate, as the payroll save takes them. It waits for a lock of this process
// as long as the engine waits (db::LockWait), then fails.
// Header-only: it needs the db library, which tests/support does not link.
#pragma once

#include <functional>
#include <string>

#include "core/StartValues.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/os/DayNumber.h"
#include "support/TestSupport.h"

namespace testsupport {

// "saved", or "error: " and what refused the save.
inline std::string PayrollSavedElsewhere(const std::string& employee = "99999999999",
                                         const std::string& table = "Szamfejt_001") {
    PausedProcess other([&](const std::function<void()>&) {
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = table;
        db::Transaction tx({&t}, "", db::Transaction::Gate::Always);
        t.Open();
        t.Append();
        t.FieldByName("SF_DGTORZSSZAM").SetAsString(employee);
        t.FieldByName("SF_HONAP").SetAsInteger(12);
        t.FieldByName("SF_KIFIZDAT").SetAsDateTime(os::EncodeDate(2019, 12, 31));
        t.FieldByName("SF_JCKOD").SetAsString("100");
        t.FieldByName("SF_SORSZAM").SetAsInteger(999);
        t.FieldByName("SF_RJSORSZAM").SetAsInteger(0);
        t.FieldByName("SF_OSSZEG").SetAsFloat(1);
        t.Post();
        tx.Commit();
        return std::string("saved");
    });
    return other.Go();
}

}  // namespace testsupport

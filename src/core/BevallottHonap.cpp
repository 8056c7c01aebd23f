/*
 * Answers with a single existence query on the company's MAB00 table, after checking that the
 * table is named and exists.
 */
#include "core/BevallottHonap.h"

#include "core/DataModule1.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Text.h"

bool BevallottHonap(const std::string& torzsszam, const std::string& adoaz, int honap) {
    const db::Table& fejek = *DM1->TableMAB00;
    // A company whose declaration tables were never made has declared nothing.
    if (fejek.TableName.empty() || !db::TableExists(fejek.DatabaseName, fejek.TableName)) return false;
    db::Query q;
    q.DatabaseName = fejek.DatabaseName;
    // The ":adoaz <> ''" guard keeps an empty tax id, including one of blanks only since it is
    // trimmed, from matching rows by ADOSZAM.
    q.SetSQL("SELECT 1 FROM " + db::SqlName(fejek.TableName) +
             " WHERE HONAP = :honap AND (TORZSSZAM = :torzsszam OR (:adoaz <> '' AND ADOSZAM = :adoaz))"
             " LIMIT 1");
    q.ParamByName("honap").SetAsInteger(honap);
    q.ParamByName("torzsszam").SetAsString(torzsszam);
    q.ParamByName("adoaz").SetAsString(os::TrimWhitespace(adoaz));
    q.Open();
    return !q.Eof();
}

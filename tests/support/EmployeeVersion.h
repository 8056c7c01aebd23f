// The employee form's change with a new "Rekord érvényesség kezdete", as it
// saves it: the record as it stood filed whole into the history (DolgRegi),
// the changed fields and the new start written to the record. For test
// executables that link the master data.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/StartValues.h"
#include "masterdata/DolgozoValtozatok.h"
#include "platform/db/Table.h"

namespace testsupport {

// `erintett`: the months the form takes the version to touch, of which it
// marks those saved to be computed anew.
inline void FileVersion(const std::string& id, double from,
                        const std::vector<std::pair<std::string, db::Variant>>& changes,
                        const std::string& company = "001", const std::vector<int>& erintett = {}) {
    db::Table dg, regi;
    dg.DatabaseName = regi.DatabaseName = AktualisAlias;
    dg.TableName = "Dolgozo_" + company;
    regi.TableName = "DolgRegi_" + company;
    dg.Open();
    regi.Open();
    ASSERT_TRUE(dg.Locate("DG_TORZSSZAM", db::Variant(id))) << id;
    const DolgozoAllapot elozo = RekordAllapot(dg);
    const std::vector<DolgozoAllapot> elozmenyek = ElozmenyAllapot(regi, id);
    dg.Edit();
    dg.FieldByName("DG_ERVENYKEZD").SetAsDateTime(from);
    for (const auto& [field, value] : changes) dg.FieldByName(field).SetValue(value);
    ValtozasMentese(dg, regi, elozo, elozmenyek, erintett);
}

}  // namespace testsupport

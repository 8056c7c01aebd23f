// What a form may change on the data module's shared components, one line of
// text per component, so a test compares the module before and after a form
// and names what was not given back.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/DataModule1.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace testsupport {

using DataModuleState = std::map<std::string, std::string>;

// A dataset's state: open or closed, read-only, filter, and for a table its
// name, database, order, range and read-only fields; for a query its SQL.
inline std::string SetState(const db::Dataset& s) {
    std::string text = s.Active() ? "open" : "closed";
    if (s.ReadOnly) text += ", read-only";
    if (!s.Filter().empty()) text += ", filter \"" + s.Filter() + "\"";
    if (s.OnFilterRecord) text += ", filter handler";
    if (s.Filtered()) text += ", filtered";
    if (const auto* t = dynamic_cast<const db::Table*>(&s)) {
        text += ", table \"" + t->TableName + "\" in \"" + t->DatabaseName + "\"";
        if (!t->IndexFieldNames.empty()) text += ", order " + t->IndexFieldNames;
        if (!t->Range().empty()) {
            text += ", range";
            for (const db::Variant& v : t->Range()) text += " \"" + v.ToString() + "\"";
        }
        // Lookup fields are read-only by make; only data fields tell.
        for (int i = 0; i < t->FieldCount(); ++i)
            if (t->Fields(i).Kind() == db::FieldKind::Data && t->Fields(i).ReadOnly)
                text += ", read-only field " + t->Fields(i).FieldName();
    }
    if (const auto* q = dynamic_cast<const db::Query*>(&s))
        text += ", SQL \"" + q->SQL() + "\" in \"" + q->DatabaseName + "\"";
    return text;
}

inline DataModuleState StateOf(const TDM1& dm) {
    DataModuleState state;
    for (const db::Table* t : dm.Tables()) state[t->Name] = SetState(*t);
    for (const db::Dataset* s :
         {static_cast<const db::Dataset*>(dm.Query1), static_cast<const db::Dataset*>(dm.MemoryData1),
          static_cast<const db::Dataset*>(dm.MemoryData2)})
        state[s->Name] = SetState(*s);
    return state;
}

// "TableJogcim: closed -> open, read-only" for each component that differs.
inline std::vector<std::string> StateChanges(const DataModuleState& before, const DataModuleState& after) {
    std::vector<std::string> changes;
    for (const auto& [name, was] : before) {
        const auto now = after.find(name);
        if (now != after.end() && now->second != was)
            changes.push_back(name + ": " + was + " -> " + now->second);
    }
    return changes;
}

}  // namespace testsupport

// The per-workstation work tables of the lists: created anew, written in one
// transaction through DM1->Table1; the list frame opens them there for the
// layout to walk (ListForm::OpenWorkTable).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"

struct WorkField {
    const char* name;
    db::FieldType type;
    int size = 0;  // text fields
};

// A per-workstation work table: "List_" + name + GepNevUtotag() in the
// year's alias.
struct WorkTable {
    std::string name;  // "List_Berlap"
    std::vector<WorkField> fields;
    std::string key;  // "DOLGOZO_KOD; BLOKK; SOR; TH_JC"
    // The workstation's suffix; unset: GepNevUtotag().
    std::optional<std::string> suffix;

    std::string TableName() const;
    // Creates it anew (ParadoxTablaLetrehoz: false after its error box).
    bool Create() const;
    // Writes the rows (values by field position) in one transaction
    // through DM1->Table1, which is given back as it was. A text longer than
    // its field raises std::length_error: nothing is written cut.
    void Write(const std::vector<db::Record>& rows) const;
    // A fill that hands its rows (values by field position) one at a time.
    using RowSink = std::function<void(const db::Record&)>;
    // The same for the rows `fill` hands to its sink, each written as it
    // comes: a fill of many rows never holds them all. `fill` runs inside
    // the transaction; what it throws leaves the table as it was.
    void WriteEach(const std::function<void(const RowSink&)>& fill) const;
};

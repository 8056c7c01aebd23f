/*
 * Names, creates and fills a list's work table in the year's alias. Create passes the fields as
 * three parallel lists. Write hands a ready list of rows to WriteEach, which borrows DM1->Table1
 * pointed at this table, opens it inside a transaction, appends one row per record and commits
 * only once the whole fill has returned.
 */
#include "core/WorkTable.h"

#include <stdexcept>

#include "core/DataModule1.h"
#include "core/SegedUnitDb.h"
#include "core/StartValues.h"
#include "core/TableLoan.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/os/Text.h"

// With suffix "_2", name "List_Berlap" gives "List_Berlap_2"; a suffix set to an empty string
// gives the bare name.
std::string WorkTable::TableName() const { return name + (suffix ? *suffix : GepNevUtotag()); }

bool WorkTable::Create() const {
    std::vector<std::string> names;
    std::vector<db::FieldType> types;
    std::vector<int> sizes;
    for (const WorkField& f : fields) {
        names.push_back(f.name);
        types.push_back(f.type);
        sizes.push_back(f.size);
    }
    return ParadoxTablaLetrehoz(AktualisAlias, TableName(), names, key, types, sizes);
}

void WorkTable::Write(const std::vector<db::Record>& rows) const {
    WriteEach([&rows](const RowSink& sink) {
        for (const db::Record& rec : rows) sink(rec);
    });
}

void WorkTable::WriteEach(const std::function<void(const RowSink&)>& fill) const {
    TableLoan loan;
    db::Table& t =
        loan.Borrow(*DM1->Table1, {.tableName = TableName(), .databaseName = AktualisAlias, .open = false});
    db::Transaction tx{&t};
    t.Open();
    fill([this, &t](const db::Record& rec) {
        t.Append();
        // Values go by position: a shorter record leaves the remaining fields as Append left them,
        // and surplus values are ignored.
        for (int i = 0; i < t.FieldCount() && i < int(rec.size()); ++i) {
            if (rec[i].IsNull()) continue;
            db::Field& f = t.Fields(i);
            // A text the field would cut prints wrong (a house number losing
            // digits): a field too narrow for what the list builds is a fault.
            if (f.DataType() == db::FieldType::String && f.Size() > 0 &&
                rec[i].kind() == db::Variant::Kind::Text && os::Utf8Length(rec[i].Text()) > size_t(f.Size()))
                throw std::length_error("A(z) " + TableName() + " munkatábla " + f.FieldName() + " mezője " +
                                        std::to_string(f.Size()) +
                                        " karakteres, nem fér el benne: " + rec[i].Text());
            f.SetValue(rec[i]);
        }
        t.Post();
    });
    tx.Commit();
}

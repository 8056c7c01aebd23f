// A form's loan of the data module's shared components. A form (or its
// family's base) declares which tables, the shared query, the work table and
// the scratch sets it borrows, and how; the loan opens them in that order and
// gives each back exactly as it found it: open or closed, read-only or not,
// its filter text, filter handler and Filtered, its range, its order, its table name
// and database, its fields' read-only flags, and its current record when it
// had to be reopened. Nothing else changes these on a component of DM1, so
// one form can never leave a filter or a read-only flag to the next.
//
// Giving back runs in the reverse order of borrowing. A loan records a
// component the first time it meets it; a later change through the same loan
// (a filter for one pass, the code fields while inserting) is given back with
// the rest. A loan inside another (one operation of a form) gives back to the
// state the outer one left.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/DataModule1.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

// How a table is borrowed: as it is, read-only or writable.
enum class LoanAccess { AsItIs, ReadOnly, Writable };

// How a table is borrowed; what is left unset stays as the table has it.
struct LoanTerms {
    LoanAccess access = LoanAccess::AsItIs;
    // Another order of the rows (IndexFieldNames; "" the primary index).
    std::optional<std::string> order = {};
    // A range (Table::SetRange) set before the table opens: it finds its
    // first record once, in the range.
    std::optional<std::vector<db::Variant>> range = {};
    // A filter text and a filter handler; either switches filtering on.
    std::optional<std::string> filter = {};
    db::Dataset::FilterHandler onFilter = {};
    // The table it reads (Table1's work table) and where.
    std::optional<std::string> tableName = {};
    std::optional<std::string> databaseName = {};
    // False: only the settings; the borrower opens it when it needs to.
    bool open = true;
};

// One row of a form's declaration: a component of DM1 and its terms.
struct LoanItem {
    db::Table* TDM1::*table;
    LoanTerms terms = {};
};

class TableLoan {
public:
    using Access = LoanAccess;
    using Terms = LoanTerms;
    using Item = LoanItem;

    TableLoan();
    // Gives everything back; an error on the way is dropped (the components
    // are closed whatever happens, and a post is on disk already).
    ~TableLoan();
    TableLoan(const TableLoan&) = delete;
    TableLoan& operator=(const TableLoan&) = delete;

    // Borrows the rows in order. When one fails to open, what this call
    // borrowed is given back before the error is raised.
    void Borrow(std::span<const Item> items);
    void Borrow(std::initializer_list<Item> items) {
        Borrow(std::span<const Item>(items.begin(), items.size()));
    }
    // Borrows one table; one found open is read again, as opening it would
    // be. The tables its lookup fields read are given back too: opening it
    // opens them. When it fails to open, it is given back
    // before the error is raised.
    db::Table& Borrow(db::Table& table, const Terms& terms = {});
    // The shared query or a scratch set, for the borrower to fill and open:
    // given back closed (or as it was), the query with the SQL it had.
    db::Query& Borrow(db::Query& query);
    db::Dataset& Borrow(db::Dataset& set);

    // A borrowed set's filter while the loan lasts: a filter text, a filter
    // handler (either switches filtering on), or none at all.
    void Filter(db::Dataset& set, const std::string& text);
    void Filter(db::Dataset& set, db::Dataset::FilterHandler handler);
    void Unfilter(db::Dataset& set);
    // A borrowed table's range (Table::SetRange) while the loan lasts; the
    // borrower may set others, the table is given back with the one it had.
    void Range(db::Table& table, std::vector<db::Variant> values);
    // Runs the set's filter again (what a handler compares with changed).
    static void Refilter(db::Dataset& set);
    // The read-only flag of some of a borrowed set's fields.
    void FieldsReadOnly(db::Dataset& set, const std::vector<std::string>& fields, bool on);

    // Gives everything back in reverse order; after all of it, the first
    // error met is raised.
    void GiveBack();
    bool Holds(const db::Dataset& set) const;

private:
    struct Entry;
    Entry& Record(db::Dataset& set);
    void GiveBackTo(size_t count);

    std::vector<std::unique_ptr<Entry>> entries_;
};

// SQL over table files: the statement names its tables as identifiers, the
// layer attaches their files for the statement, binds the `:name`
// parameters (never pasted into the text) and hands a SELECT's rows back as a
// read-only dataset. Dates bound with SetAsDate match the stored ISO dates.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/ListDataset.h"

namespace db {

namespace sql {
class Statement;
}
class Table;

// A table or field name quoted for SQL ("NyugP.DB" names the table "NyugP").
std::string SqlName(const std::string& name);

// Whether the file of `table` holds a row whose `field` is `value`, as the
// file holds them now (not as the table's rows were read): one row is
// sought, through the table's key or index (a year's payroll rows of a large
// company are many), and compared as a Locate compares: texts as they are,
// an empty value with an empty one.
bool StoredRowWith(const Table& table, const std::string& field, const Variant& value);

class Param {
public:
    explicit Param(std::string name = {}) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    void SetAsString(const std::string& s) { value_ = Variant(s), type_ = FieldType::String; }
    void SetAsInteger(long long v) { value_ = Variant(v), type_ = FieldType::Integer; }
    void SetAsFloat(double v) { value_ = Variant(v), type_ = FieldType::Float; }
    void SetAsDate(double day) { value_ = day == 0 ? Variant() : Variant(day), type_ = FieldType::Date; }
    void SetAsDateTime(double v) { value_ = v == 0 ? Variant() : Variant(v), type_ = FieldType::DateTime; }
    void SetAsBoolean(bool v) { value_ = Variant(v), type_ = FieldType::Boolean; }
    void Clear() { value_ = Variant(), type_ = FieldType::Unknown; }
    const Variant& Value() const { return value_; }
    FieldType DataType() const { return type_; }
    std::string AsString() const { return value_.ToString(); }

private:
    std::string name_;
    Variant value_;
    FieldType type_ = FieldType::Unknown;
};

// One connection kept for a run of queries (a group of employees read one by
// one): their table files stay attached and their statements prepared from
// one Open to the next. A file made anew meanwhile (a table recreated on
// another workstation) is attached afresh; a changed structure is read again
// by the engine itself.
class Session {
public:
    // `cacheKib`: the page cache of each attached file; a run that reads each
    // page once needs no more than SQLite's own 2 MiB.
    explicit Session(int cacheKib = kQueryCacheKib);
    ~Session();
    // What a query's connection caches of each file it attaches (KiB).
    static constexpr int kQueryCacheKib = 65536;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    friend class Query;
    struct Impl;
    std::unique_ptr<Impl> d_;
};

class Query : public ListDataset {
public:
    Query() { ReadOnly = true; }
    ~Query() override;

    // Opens through the session (nullptr: a connection of its own for each
    // Open); the session must outlive the query's opens.
    void SetSession(Session* session) { session_ = session; }

    std::string DatabaseName;  // alias or folder
    // The statement(s); changing it closes the query and forgets its
    // schemas. Parameters keep their values by name.
    void SetSQL(const std::string& sql);
    // Tables of another database (alias or folder) in the statement, after
    // SetSQL: `schema.Table` or `schema."Table"` names the table file of that
    // database's folder, so a table whose name this database also has can be
    // joined with it (an unqualified name stays this database's).
    void AddSchema(const std::string& schema, const std::string& databaseName);
    const std::string& SQL() const { return sql_; }
    // "Nincs ilyen paraméter: x" when the SQL has no :x.
    Param& ParamByName(const std::string& name);
    // Runs every statement of the SQL (ALTER TABLE, INSERT, DELETE ...).
    void ExecSQL();
    int RowsAffected() const { return rowsAffected_; }
    // Runs the SELECT and hands each row's values to `row` as it is read,
    // one slot per column, keeping none: a large result read once (a year's
    // rows summed) costs no record of each. The query is left closed.
    void EachRow(const std::function<void(const Record&)>& row);
    // EachRow for a reader that takes each row's columns from the statement
    // itself, in the order of Columns(), making no values of them.
    void EachStatementRow(const std::function<void(const sql::Statement&)>& row);
    // Runs the SELECT once and hands its rows to `group` a run at a time:
    // each run of consecutive rows with the same value in column `column`
    // (an order that keeps an employee's rows together) is the query's
    // records, open on the first, while `group` runs. One run's rows are
    // kept at a time: a year's rows read employee by employee in one pass,
    // not a statement for each. `group` must not open the query again. The
    // statement holds its read lock until the last run; the query is left
    // closed.
    void EachGroup(const std::string& column, const std::function<void()>& group);
    // The columns of the last run (Open or EachRow), as its rows give them.
    const FieldDefs& Columns() const { return columnDefs_; }

protected:
    void InternalOpen() override;
    bool InternalCanModify() const override { return false; }
    void Unpack(const char* packed, Record& values) const override;

private:
    // Prepares, binds and takes the first step; then `rows` reads on from
    // it, its columns known in columnDefs_.
    void Run(const std::function<void(sql::Statement&, bool more)>& rows);
    // The rows from the current one on: every one, kept packed, or (`group`
    // a column, read at once) those up to the first whose value in it
    // differs from the first's. Returns whether a row is left.
    bool Keep(sql::Statement& st, bool more, int group = -1);
    std::string sql_;
    std::map<std::string, Param> params_;         // upper-case name
    std::map<std::string, std::string> schemas_;  // folded schema name -> database
    Session* session_ = nullptr;
    int rowsAffected_ = 0;
    // While EachGroup runs: the statement an open takes its next run from.
    struct Groups {
        sql::Statement* st = nullptr;
        bool more = false;
        int column = -1;
    } groups_;
    // The columns of the last open and their fields.
    struct Column {
        std::string name;
        bool declared;  // a table column, of the type `type` (else an expression)
        std::string type;
    };
    std::vector<Column> columns_;
    FieldDefs columnDefs_;
};

}  // namespace db

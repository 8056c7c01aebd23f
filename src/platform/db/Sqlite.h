// SQLite underneath the tables and queries: connections with the collations
// registered, statements, the mapping of field types to column types and of
// values to stored values (dates as ISO text, empty text as NULL), and engine
// errors that name the table.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <string>
#include <string_view>

#include "platform/db/Dataset.h"

namespace db::sql {

// Engine error for a failed SQLite call: 9729 for a key violation, 9732 for a
// missing required field, a damaged table named as such (SQLite's code kept),
// else SQLite's text; prefixed with `context`.
EngineError MakeError(sqlite3* db, int rc, const std::string& context);
// "<name>: A tábla nem létezik (<path>)", for a table file that is not there.
EngineError NoSuchTable(const std::string& name, const std::string& path);
// The text of a key violation, after its context.
inline constexpr const char* kKeyViolation = "Ismétlődő kulcs: a rekord már szerepel a táblában";

// Counters of this process by table file (its device and inode): the
// writes through its tables, and the rows they read of it or stepped over
// to find those of their order and range.
enum class FileCount { Writes, Visits };
std::atomic<unsigned long long>* FileCounter(FileCount kind, const std::string& path);
// The rows of a table file this process's tables read since it started: a
// test tells a read through a key from a walk of the file.
inline unsigned long long RowsVisited(const std::string& path) {
    return FileCounter(FileCount::Visits, path)->load();
}

class Connection {
public:
    // Opens a database file (":memory:" for none); `create` makes a missing one.
    Connection(const std::string& path, bool readOnly, bool create, const std::string& context);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* get() const { return db_; }
    void Exec(const std::string& sql, const std::string& context) const;
    // ATTACH a table file under a schema name.
    void Attach(const std::string& path, const std::string& schema, const std::string& context) const;

private:
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(sqlite3* db, const std::string& sql, const std::string& context);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return st_; }
    // True while a row is available; throws EngineError.
    bool Step();
    void Reset();
    // Runs a statement that returns no rows, then resets it (also on failure);
    // its values stay bound, as the next run binds every one anew.
    void Execute();
    void Bind(int index, const Variant& v, FieldType type);
    // Bind for a value that outlives the statement's next run (a record being
    // written): its text is not copied. The statement must not run again
    // before every such value is bound anew.
    void BindKept(int index, const Variant& v, FieldType type);
    Variant Column(int index, FieldType type) const;
    // What the column's stored value gives a field of the type, in the one
    // order Column and PackColumn follow: a reader that fills typed members
    // without a Variant (a year of rows read for each employee) takes an
    // Integer, Float or Text cell with the calls below, as Column would, and
    // any other through Column.
    enum class Cell : char { Null, DateText, Integer, Boolean, Float, Blob, Text };
    Cell CellAs(int index, FieldType type) const;
    long long Integer(int index) const;
    double Float(int index) const;
    std::string_view Text(int index) const;
    // The column's value appended to `out` in a packed form that
    // UnpackColumn spells as Column would have: a row kept to be read later
    // costs its bytes, not a record of values (a number takes nine bytes).
    void PackColumn(int index, FieldType type, std::string& out) const;
    // The value packed at `p`, which moves past it; `type` as packed.
    static Variant UnpackColumn(const char*& p, FieldType type);
    const char* Tail() const { return tail_; }

private:
    void Bind(int index, const Variant& v, FieldType type, void (*lifetime)(void*));
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
    std::string context_;
    const char* tail_ = nullptr;
};

// Resets a kept statement when the scope ends, however it ends: a statement
// left stepped would hold its read lock.
class ResetAfter {
public:
    explicit ResetAfter(Statement& st) : st_(st) {}
    ~ResetAfter() { st_.Reset(); }
    ResetAfter(const ResetAfter&) = delete;
    ResetAfter& operator=(const ResetAfter&) = delete;

private:
    Statement& st_;
};

// "name" quoted as an identifier.
std::string Quote(const std::string& ident);
// Column type of a field in the table file ("VARCHAR(30)", "DATE" ...).
std::string ColumnType(const FieldDef& def);
// The field type a declared column type stands for.
FieldDef FieldDefFromColumn(const std::string& name, const std::string& declared, bool notNull);

// Registers the collations "HU" (Hungarian) and "HU_CI" (case-insensitive).
void RegisterCollations(sqlite3* db);

}  // namespace db::sql

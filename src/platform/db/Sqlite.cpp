#include "platform/db/Sqlite.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/db/Collation.h"
#include "platform/db/Engine.h"
#include "platform/os/DayNumber.h"
#include "platform/os/SystemError.h"
#include "platform/os/Text.h"

namespace db::sql {
namespace {

// SQLite counts its memory under one mutex of the process unless told not
// to: threads checking tables side by side (a restore) waited on it for
// most of their time. Set before SQLite starts, so at load.
[[maybe_unused]] const int kNoMemoryCounts = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
// Nor to give each file's page cache a block of twenty pages at its first
// read: a declaration run opens a cache for each of its tables, and again
// in its transaction, and reads a few pages of most.
[[maybe_unused]] const int kNoBulkPages = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);

// A non-null `ci` selects case-insensitive comparison: RegisterCollations passes a pointer for
// HU_CI and null for HU. The lengths are SQLite's byte counts, so the texts need no terminating
// NUL.
int CollateHuCallback(void* ci, int na, const void* a, int nb, const void* b) {
    return CollateHu(std::string_view(static_cast<const char*>(a), na),
                     std::string_view(static_cast<const char*>(b), nb), ci != nullptr);
}

// The tables on a connection that fail SQLite's quick check, by file name.
// Raw calls only: a failing statement here must not come back through
// MakeError.
std::vector<std::string> DamagedTables(sqlite3* db) {
    // Every file is collected before any check, so the database_list statement is finalized before
    // the quick checks run on the same connection.
    std::vector<std::pair<std::string, std::string>> files;  // schema, file
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA database_list", -1, &list, nullptr) == SQLITE_OK)
        while (sqlite3_step(list) == SQLITE_ROW) {
            const char* schema = reinterpret_cast<const char*>(sqlite3_column_text(list, 1));
            const char* file = reinterpret_cast<const char*>(sqlite3_column_text(list, 2));
            // A schema with an empty file name (temp, in-memory) has no file to name and is not
            // checked.
            if (schema && file && *file) files.emplace_back(schema, file);
        }
    sqlite3_finalize(list);
    std::vector<std::string> damaged;
    for (const auto& [schema, file] : files) {
        sqlite3_stmt* check = nullptr;
        // quick_check(1) stops at the first problem found. The schema is quoted as an identifier,
        // so a name holding a double quote still gives valid SQL.
        const std::string sql = "PRAGMA " + Quote(schema) + ".quick_check(1)";
        // Any failure counts the file as damaged: a prepare that fails, no row, a NULL text, or
        // any result other than "ok".
        const bool sound =
            sqlite3_prepare_v2(db, sql.c_str(), -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW && sqlite3_column_text(check, 0) &&
            std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
        sqlite3_finalize(check);
        if (sound) continue;
        // With no slash, npos + 1 wraps to 0 and the whole path is kept. Example: "/data/NyugP.DB"
        // gives "NyugP".
        std::string name = file.substr(file.find_last_of('/') + 1);
        // The ".DB" suffix is dropped in any case, but only when something is left before it:
        // "x.db" gives "x", while ".DB" alone stays.
        if (name.size() > 3 && os::UpperAscii(name.substr(name.size() - 3)) == ".DB")
            name.resize(name.size() - 3);
        damaged.push_back(name);
    }
    return damaged;
}

// The system's errno behind a failed read or write: the connection's, or,
// when the engine has lost it, the one a file of the connection kept.
int LastErrno(sqlite3* db) {
    // The errno of the connection's last failed call wins; only zero falls back to the errno each
    // file kept.
    if (const int err = sqlite3_system_errno(db)) return err;
    sqlite3_stmt* list = nullptr;
    int err = 0;
    // Schemas are asked in turn until one gives a non-zero errno; a file control that fails leaves
    // `err` at 0 and the walk goes on.
    if (sqlite3_prepare_v2(db, "PRAGMA database_list", -1, &list, nullptr) == SQLITE_OK)
        while (err == 0 && sqlite3_step(list) == SQLITE_ROW)
            if (const char* schema = reinterpret_cast<const char*>(sqlite3_column_text(list, 1)))
                sqlite3_file_control(db, schema, SQLITE_FCNTL_LAST_ERRNO, &err);
    sqlite3_finalize(list);
    return err;
}

// Why a read-only table refuses a write: the first file on the connection
// that cannot be written, or whose folder (where the journal of a write goes)
// cannot, named with the system's reason; "" when no file says why (the
// connection was opened read-only). Raw calls, as above.
std::string ReadOnlyReason(sqlite3* db) {
    sqlite3_stmt* list = nullptr;
    std::string reason;
    if (sqlite3_prepare_v2(db, "PRAGMA database_list", -1, &list, nullptr) == SQLITE_OK)
        while (reason.empty() && sqlite3_step(list) == SQLITE_ROW) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(list, 2));
            if (!text || !*text) continue;
            const std::string file = text;
            std::string name = file.substr(file.find_last_of('/') + 1);
            if (name.size() > 3 && os::UpperAscii(name.substr(name.size() - 3)) == ".DB")
                name.resize(name.size() - 3);
            const std::string folder = file.substr(0, file.find_last_of('/') + 1);
            // The file is checked before its folder, so a writable file in an unwritable folder is
            // reported through the folder. errno is read right after the failed access, and the
            // loop stops at the first schema that gives a reason.
            if (::access(file.c_str(), W_OK) != 0)
                reason = name + ": A tábla csak olvasható, nem írható! (" + os::ErrorText(errno) + ")";
            else if (::access(folder.c_str(), W_OK) != 0)
                reason =
                    name + ": A tábla csak olvasható, nem írható! (a mappája: " + os::ErrorText(errno) + ")";
        }
    sqlite3_finalize(list);
    return reason;
}

}  // namespace

// Every caller whose path reaches the same file, by any spelling or link, gets the same counter. A
// path that fails stat maps to a zeroed device and inode, so all such paths share one counter of
// each kind. Counters are never freed, so the pointer stays valid for the life of the process.
std::atomic<unsigned long long>* FileCounter(FileCount kind, const std::string& path) {
    static std::mutex m;
    static std::map<std::tuple<FileCount, dev_t, ino_t>, std::unique_ptr<std::atomic<unsigned long long>>>
        counters;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) st = {};
    // The mutex guards only the map; callers use the returned atomic without it.
    const std::lock_guard<std::mutex> lock(m);
    auto& c = counters[{kind, st.st_dev, st.st_ino}];
    if (!c) c = std::make_unique<std::atomic<unsigned long long>>(0);
    return c.get();
}

EngineError NoSuchTable(const std::string& name, const std::string& path) {
    return EngineError(SQLITE_CANTOPEN, name + ": A tábla nem létezik (" + path + ")");
}

// The engine's code for a replaced file is SQLite's extended code, so MakeError can compare `ext`
// with it directly.
static_assert(EngineError::FileReplaced == SQLITE_READONLY_DBMOVED);

// The order of the checks matters: constraint codes first, then a damaged file, then replaced,
// busy, read-only, full and I/O errors. Most of these are tested on the primary code, which is the
// low byte of the extended code. With no connection, `rc` stands in as the extended code and its
// text comes from sqlite3_errstr.
EngineError MakeError(sqlite3* db, int rc, const std::string& context) {
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const std::string prefix = context.empty() ? "" : context + ": ";
    if (ext == SQLITE_CONSTRAINT_PRIMARYKEY || ext == SQLITE_CONSTRAINT_UNIQUE)
        return EngineError(EngineError::KeyViolation, prefix + kKeyViolation);
    if (ext == SQLITE_CONSTRAINT_NOTNULL) {
        // A NOT NULL message ends in "table.column", so the text after the last dot names the
        // column. Example: "NOT NULL constraint failed: T.NEV" appends ": NEV"; with no dot, no
        // name is appended.
        const size_t dot = msg.rfind('.');
        return EngineError(
            EngineError::RequiredFieldMissing,
            prefix + "Üres kötelező mező" + (dot == std::string::npos ? "" : ": " + msg.substr(dot + 1)));
    }
    // A damaged file is neither a duplicate nor a full disk: the bookkeeper
    // is told which table it is, also when the connection reads several
    // files (a query, a transaction).
    if ((ext & 0xff) == SQLITE_CORRUPT || (ext & 0xff) == SQLITE_NOTADB) {
        std::string names;
        if (db)
            for (const std::string& n : DamagedTables(db)) names += (names.empty() ? "" : ", ") + n;
        // When no file fails its check (or there is no connection), the context prefix stands in
        // for the table names.
        return EngineError(ext, (names.empty() ? prefix : names + ": ") + "A tábla megsérült! (" + msg + ")");
    }
    // A failed write says why in the system's words (a full disk, a file too
    // large, a read-only file).
    const int sysErr = db && ((ext & 0xff) == SQLITE_IOERR || ext == SQLITE_FULL) ? LastErrno(db) : 0;
    // Another workstation's work, said as such: a table replaced under this
    // connection (a restore renamed its new file over it, or removed it) is
    // no read-only table, and a locked one is no fault of the table.
    if (ext == EngineError::FileReplaced)
        return EngineError(ext, prefix +
                                    "A céget egy másik munkaállomás visszatöltése lecserélte. Válassza ki "
                                    "újra a céget!");
    // This also takes BUSY's extended codes, since only the low byte is compared.
    if ((ext & 0xff) == SQLITE_BUSY)
        return EngineError(ext,
                           prefix +
                               "A táblát éppen egy másik munkaállomás (vagy a program egy másik példánya) "
                               "használja, ezért most nem érhető el. Kérem, várjon egy kicsit, és "
                               "ismételje meg!");
    if ((ext & 0xff) == SQLITE_READONLY) {
        // A reason from ReadOnlyReason already starts with the table's name, so it replaces the
        // context prefix instead of following it.
        const std::string reason = db ? ReadOnlyReason(db) : "";
        return EngineError(ext, reason.empty() ? prefix + "A tábla csak olvasható, nem írható!" : reason);
    }
    // When no errno was kept, ENOSPC gives the system's text for a full disk.
    if (ext == SQLITE_FULL)
        return EngineError(ext,
                           prefix + "A tábla nem írható: " + os::ErrorText(sysErr ? sysErr : ENOSPC) + "!");
    if ((ext & 0xff) == SQLITE_IOERR)
        return EngineError(ext, prefix + "A tábla olvasása vagy írása nem sikerült" +
                                    (sysErr ? ": " + os::ErrorText(sysErr) : std::string()) + "!");
    // Any other failure keeps its extended code and SQLite's own text after the context.
    return EngineError(ext, prefix + msg);
}

Connection::Connection(const std::string& path, bool readOnly, bool create, const std::string& context) {
    // With NOMUTEX the handle has no mutex of its own, so one connection must not be used by two
    // threads at once.
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (create && !readOnly) flags |= SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    // sqlite3_open_v2 usually gives a handle even when it fails, so MakeError can read the
    // handle's message; the handle must still be closed before the throw.
    if (rc != SQLITE_OK) {
        EngineError e = MakeError(db_, rc, context);
        sqlite3_close(db_);
        db_ = nullptr;
        throw e;
    }
    // Extended codes must be on before any later failure, because MakeError tells errors apart by
    // them.
    sqlite3_extended_result_codes(db_, 1);
    // Another workstation in the middle of a write: wait a little, then say so.
    sqlite3_busy_timeout(db_, Engine::LockWait());
    // The collations are registered before any statement, because a schema whose columns name HU
    // cannot be read without them.
    RegisterCollations(db_);
    // A commit is the journal's removal: sync its folder too, or a power loss
    // right after a save could bring the journal back and undo the save. The
    // pragma reads the file: on one that is no table it throws, and no
    // destructor would close the handle.
    try {
        if (!readOnly) Exec("PRAGMA synchronous = EXTRA", context);
    } catch (...) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

Connection::~Connection() {
    // sqlite3_close_v2 defers the close while any Statement on the handle is still unfinalized.
    if (db_) sqlite3_close_v2(db_);
}

void Connection::Exec(const std::string& sql, const std::string& context) const {
    char* err = nullptr;
    // sqlite3_exec runs each statement of `sql` in turn and stops at the first failure. Its error
    // text is freed unread, because MakeError takes the message from the connection.
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) throw MakeError(db_, rc, context);
}

void Connection::Attach(const std::string& path, const std::string& schema,
                        const std::string& context) const {
    // The path is bound as a parameter and needs no quoting; a schema name cannot be bound, so it
    // is quoted into the text.
    Statement st(db_, "ATTACH DATABASE ? AS " + Quote(schema), context);
    sqlite3_bind_text(st.get(), 1, path.c_str(), -1, SQLITE_TRANSIENT);
    // ATTACH gives no row, so Step returns false; a failure throws.
    st.Step();
    // Each attached file is synced as fully as the main one in the constructor.
    Exec("PRAGMA " + Quote(schema) + ".synchronous = EXTRA", context);
}

Statement::Statement(sqlite3* db, const std::string& sql, const std::string& context)
    : db_(db), context_(context) {
    // Passing the size lets SQLite stop at the string's end. Only the first statement is prepared;
    // `tail_` points past it, and Tail() exposes it.
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st_, &tail_);
    if (rc != SQLITE_OK) throw MakeError(db, rc, context);
}

Statement::~Statement() { sqlite3_finalize(st_); }

// MakeError reads the connection's message before the reset; the reset then ends the statement so
// it holds no lock while the exception travels.
bool Statement::Step() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    EngineError e = MakeError(db_, rc, context_);
    sqlite3_reset(st_);
    throw e;
}

// Unlike Reset, Execute keeps the bound values, which is what lets BindRecord skip fields already
// bound null.
void Statement::Execute() {
    // Clearing the bound values costs a sixth of what a row's insert costs.
    try {
        Step();
    } catch (...) {
        sqlite3_reset(st_);
        throw;
    }
    sqlite3_reset(st_);
}

// Clearing the bindings means every parameter not bound again runs as NULL.
void Statement::Reset() {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
}

// With SQLITE_TRANSIENT, SQLite copies text and blob bytes at bind time.
void Statement::Bind(int index, const Variant& v, FieldType type) { Bind(index, v, type, SQLITE_TRANSIENT); }

// With SQLITE_STATIC, SQLite uses the Variant's own buffer, which must stay unchanged until the
// parameter is bound again or the statement is finalized.
void Statement::BindKept(int index, const Variant& v, FieldType type) { Bind(index, v, type, SQLITE_STATIC); }

// A blank value binds NULL whatever the field type, so an empty text is stored as NULL. After
// that, dates and times bind as text and blob types as blobs. Integer and Boolean fields bind as
// integers, Float, Currency and BCD as doubles, and every other type by the value's own kind.
void Statement::Bind(int index, const Variant& v, FieldType type, void (*lifetime)(void*)) {
    if (v.IsBlank()) {
        sqlite3_bind_null(st_, index);
        return;
    }
    switch (type) {
        case FieldType::Date:
            // The floor drops any time of day: day 45000.75 binds as the ISO text of day 45000.
            // The converted string is a temporary, so it is always bound TRANSIENT whatever
            // `lifetime` asks.
            sqlite3_bind_text(st_, index, os::DayNumberToIso(std::floor(v.ToDouble())).c_str(), -1,
                              SQLITE_TRANSIENT);
            return;
        case FieldType::DateTime:
            // DateTime keeps the fraction of the day, which the true argument asks to be written.
            sqlite3_bind_text(st_, index, os::DayNumberToIso(v.ToDouble(), true).c_str(), -1,
                              SQLITE_TRANSIENT);
            return;
        case FieldType::Time:
            sqlite3_bind_text(st_, index, os::TimeToText(v.ToDouble()).c_str(), -1, SQLITE_TRANSIENT);
            return;
        case FieldType::Blob:
        case FieldType::Graphic:
        case FieldType::Bytes:
        case FieldType::VarBytes: {
            const std::string& s = v.Text();
            // The blob binds with the caller's lifetime, so with BindKept the Variant's bytes must
            // outlive the statement's run.
            sqlite3_bind_blob(st_, index, s.data(), static_cast<int>(s.size()), lifetime);
            return;
        }
        default:
            break;
    }
    if (IsIntegerType(type) || type == FieldType::Boolean) {
        sqlite3_bind_int64(st_, index, v.ToInt());
    } else if (type == FieldType::Float || type == FieldType::Currency || type == FieldType::BCD) {
        sqlite3_bind_double(st_, index, v.ToDouble());
    } else {
        // For text-like and untyped fields, a number or Boolean value binds as a number and
        // everything else binds as text.
        switch (v.kind()) {
            case Variant::Kind::Int:
                sqlite3_bind_int64(st_, index, v.ToInt());
                break;
            case Variant::Kind::Float:
                sqlite3_bind_double(st_, index, v.ToDouble());
                break;
            case Variant::Kind::Bool:
                sqlite3_bind_int(st_, index, v.ToBool() ? 1 : 0);
                break;
            default: {
                const std::string& s = v.Text();
                // The explicit byte length keeps any embedded NUL bytes.
                sqlite3_bind_text(st_, index, s.data(), static_cast<int>(s.size()), lifetime);
            }
        }
    }
}

namespace {

using Cell = Statement::Cell;

// Decision order: NULL first, then stored text in a date field (DateText). Next the field type
// alone decides for integer, Boolean, float and date types, so a date stored as a number reads as
// Float. Only other types look at the stored type: Unknown with an INTEGER gives Integer, String
// with an INTEGER gives Text.
Cell CellOf(sqlite3_stmt* st, int i, FieldType type) {
    const int t = sqlite3_column_type(st, i);
    if (t == SQLITE_NULL) return Cell::Null;
    if (t == SQLITE_TEXT && IsDateType(type)) return Cell::DateText;
    if (IsIntegerType(type)) return Cell::Integer;
    if (type == FieldType::Boolean) return Cell::Boolean;
    if (type == FieldType::Float || type == FieldType::Currency || type == FieldType::BCD || IsDateType(type))
        return Cell::Float;
    switch (t) {
        case SQLITE_INTEGER:
            if (type == FieldType::Unknown) return Cell::Integer;
            break;
        case SQLITE_FLOAT:
            if (type == FieldType::Unknown) return Cell::Float;
            break;
        // A stored blob stays a Blob for every field type not decided above.
        case SQLITE_BLOB:
            return Cell::Blob;
    }
    return Cell::Text;
}

// A date field's stored text: its day number, or the text when it is none.
Variant DateText(std::string s, FieldType type) {
    // "HH:MM" or "HH:MM:SS" is read by its parts, and seconds that are missing stay 0: "08:30"
    // gives EncodeTime(8, 30, 0).
    if (type == FieldType::Time && s.size() >= 5 && s[2] == ':') {
        int h = 0, m = 0, sec = 0;
        std::sscanf(s.c_str(), "%d:%d:%d", &h, &m, &sec);
        return os::EncodeTime(h, m, sec);
    }
    double d;
    // Any other text is tried as an ISO date, and text that is none comes back unchanged.
    if (os::IsoToDayNumber(s, d)) return d;
    return Variant(std::move(s));
}

std::string_view Bytes(sqlite3_stmt* st, int i, Cell c) {
    // The pointer first, then the length of what it points to.
    const void* p = c == Cell::Blob ? sqlite3_column_blob(st, i) : sqlite3_column_text(st, i);
    return {static_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(st, i))};
}

template <typename T>
void Put(std::string& out, T v) {
    // The bytes are written in the host's byte order and layout, so Take must read them back on a
    // machine of the same layout.
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <typename T>
T Take(const char*& p) {
    T v;
    // memcpy is used because `p` points into a byte string with no alignment for T.
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
}

}  // namespace

// The cases follow CellOf, the same split PackColumn and UnpackColumn use, so both paths give
// equal Variants.
Variant Statement::Column(int i, FieldType type) const {
    const Cell c = CellOf(st_, i, type);
    switch (c) {
        case Cell::Null:
            return {};
        case Cell::Integer:
            return Variant(static_cast<long long>(sqlite3_column_int64(st_, i)));
        case Cell::Boolean:
            return Variant(sqlite3_column_int(st_, i) != 0);
        case Cell::Float:
            return Variant(sqlite3_column_double(st_, i));
        case Cell::DateText:
            return DateText(std::string(Bytes(st_, i, c)), type);
        case Cell::Blob:
        case Cell::Text:
            break;
    }
    // Blob and text cells both become text Variants.
    return Variant(std::string(Bytes(st_, i, c)));
}

Statement::Cell Statement::CellAs(int i, FieldType type) const { return CellOf(st_, i, type); }

long long Statement::Integer(int i) const { return sqlite3_column_int64(st_, i); }

double Statement::Float(int i) const { return sqlite3_column_double(st_, i); }

std::string_view Statement::Text(int i) const { return Bytes(st_, i, Cell::Text); }

// Layout: one Cell byte, then nothing for Null, an 8-byte integer or double, one byte for a
// Boolean, or a 4-byte length followed by the bytes. Example: the text "AB" takes 1 + 4 + 2 = 7
// bytes.
void Statement::PackColumn(int i, FieldType type, std::string& out) const {
    const Cell c = CellOf(st_, i, type);
    out += static_cast<char>(c);
    switch (c) {
        case Cell::Null:
            return;
        case Cell::Integer:
            return Put(out, static_cast<long long>(sqlite3_column_int64(st_, i)));
        case Cell::Boolean:
            out += static_cast<char>(sqlite3_column_int(st_, i) != 0);
            return;
        case Cell::Float:
            return Put(out, sqlite3_column_double(st_, i));
        case Cell::DateText:
        case Cell::Blob:
        case Cell::Text:
            break;
    }
    const std::string_view bytes = Bytes(st_, i, c);
    Put(out, static_cast<int>(bytes.size()));
    out.append(bytes);
}

Variant Statement::UnpackColumn(const char*& p, FieldType type) {
    // `p` must point at bytes PackColumn wrote. `type` must match the one packed, because a
    // DateText cell is parsed by it.
    const Cell c = static_cast<Cell>(*p++);
    switch (c) {
        case Cell::Null:
            return {};
        case Cell::Integer:
            return Variant(Take<long long>(p));
        case Cell::Boolean:
            return Variant(*p++ != 0);
        case Cell::Float:
            return Variant(Take<double>(p));
        case Cell::DateText:
        case Cell::Blob:
        case Cell::Text:
            break;
    }
    const int n = Take<int>(p);
    std::string bytes(p, static_cast<size_t>(n));
    // `p` is left just past the value, so the columns of a packed row unpack one after another.
    p += n;
    return c == Cell::DateText ? DateText(std::move(bytes), type) : Variant(std::move(bytes));
}

// Embedded double quotes are doubled: a"b becomes "a""b".
std::string Quote(const std::string& ident) {
    std::string out = "\"";
    for (char c : ident) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// A size of zero or less takes the default: 255 for variable text, 1 for CHAR. Names outside
// SQLite's own (WORD, AUTOINC, MONEY, BCD) let FieldDefFromColumn read the field type back, though
// CHAR and NVARCHAR columns come back as String. The trailing TEXT or BLOB gives memo and binary
// columns SQLite's text or blob affinity.
std::string ColumnType(const FieldDef& d) {
    switch (d.type) {
        case FieldType::String:
        case FieldType::Unknown:
        case FieldType::Variant:
            return "VARCHAR(" + std::to_string(d.size > 0 ? d.size : 255) + ")";
        case FieldType::FixedChar:
            return "CHAR(" + std::to_string(d.size > 0 ? d.size : 1) + ")";
        case FieldType::WideString:
            return "NVARCHAR(" + std::to_string(d.size > 0 ? d.size : 255) + ")";
        case FieldType::Guid:
            return "GUIDCHAR(38)";
        case FieldType::SmallInt:
            return "SMALLINT";
        case FieldType::Integer:
            return "INTEGER";
        case FieldType::Word:
            return "WORD";
        case FieldType::AutoInc:
            return "AUTOINC";
        case FieldType::LargeInt:
            return "BIGINT";
        case FieldType::Boolean:
            return "BOOLEAN";
        case FieldType::Float:
            return "FLOAT";
        case FieldType::Currency:
            return "MONEY";
        case FieldType::BCD:
            return "BCD";
        case FieldType::Date:
            return "DATE";
        case FieldType::Time:
            return "TIME";
        case FieldType::DateTime:
            return "TIMESTAMP";
        case FieldType::Memo:
            return "MEMO TEXT";
        case FieldType::FmtMemo:
            return "FMTMEMO TEXT";
        case FieldType::Blob:
            return "BLOB";
        case FieldType::Graphic:
            return "GRAPHIC BLOB";
        case FieldType::Bytes:
            return "BYTES BLOB";
        case FieldType::VarBytes:
            return "VARBYTES BLOB";
    }
    // This is reached only for a type value outside the listed cases.
    return "VARCHAR(255)";
}

// Matching is by prefix of the upper-cased declaration, so the order of tests matters: FMTMEMO
// before MEMO, BIGINT before INT, TIMESTAMP and DATETIME before DATE, and DATE before TIME. Tested
// the other way, "DATETIME" would match DATE. An unrecognized declaration becomes String of size
// 255, and an empty one becomes Unknown of size 0.
FieldDef FieldDefFromColumn(const std::string& name, const std::string& declared, bool notNull) {
    const std::string t = os::UpperAscii(declared);
    FieldDef d{name, FieldType::String, 0, notNull};
    auto size = [&] {
        const size_t p = t.find('(');
        // The number after the first parenthesis: "VARCHAR(30)" gives 30, and a declaration with
        // no parenthesis gives 255.
        return p == std::string::npos ? 255 : std::atoi(t.c_str() + p + 1);
    };
    // rfind from position 0 matches only at the start, so this is a starts-with test.
    auto starts = [&](const char* p) { return t.rfind(p, 0) == 0; };
    if (starts("GUIDCHAR"))
        d.type = FieldType::Guid, d.size = 38;
    else if (starts("NVARCHAR") || starts("VARCHAR") || starts("CHAR") || starts("CHARACTER") ||
             starts("NCHAR"))
        d.type = FieldType::String, d.size = size();
    else if (starts("FMTMEMO"))
        d.type = FieldType::FmtMemo;
    else if (starts("MEMO") || starts("TEXT") || starts("CLOB"))
        d.type = FieldType::Memo;
    else if (starts("SMALLINT"))
        d.type = FieldType::SmallInt;
    else if (starts("WORD"))
        d.type = FieldType::Word;
    else if (starts("AUTOINC"))
        d.type = FieldType::AutoInc;
    else if (starts("BIGINT") || starts("LARGEINT"))
        d.type = FieldType::LargeInt;
    else if (starts("INT"))
        d.type = FieldType::Integer;
    else if (starts("BOOL"))
        d.type = FieldType::Boolean;
    else if (starts("MONEY") || starts("CURRENCY"))
        d.type = FieldType::Currency;
    else if (starts("BCD"))
        d.type = FieldType::BCD;
    else if (starts("FLOAT") || starts("DOUBLE") || starts("REAL") || starts("NUMERIC") ||
             starts("DECIMAL") || starts("NUMBER"))
        d.type = FieldType::Float;
    else if (starts("TIMESTAMP") || starts("DATETIME"))
        d.type = FieldType::DateTime;
    else if (starts("DATE"))
        d.type = FieldType::Date;
    else if (starts("TIME"))
        d.type = FieldType::Time;
    else if (starts("GRAPHIC"))
        d.type = FieldType::Graphic;
    else if (starts("BYTES"))
        d.type = FieldType::Bytes;
    else if (starts("VARBYTES"))
        d.type = FieldType::VarBytes;
    else if (starts("BLOB"))
        d.type = FieldType::Blob;
    else if (t.empty())
        d.type = FieldType::Unknown;
    else
        d.size = 255;
    return d;
}

void RegisterCollations(sqlite3* db) {
    // The value is static so its address stays valid for every connection the collation is
    // registered on; the callback only tests that the pointer is non-null.
    static int ci = 1;
    sqlite3_create_collation(db, "HU", SQLITE_UTF8, nullptr, CollateHuCallback);
    sqlite3_create_collation(db, "HU_CI", SQLITE_UTF8, &ci, CollateHuCallback);
}

}  // namespace db::sql

#include "platform/db/Table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/db/Collation.h"
#include "platform/db/Engine.h"
#include "platform/db/Locks.h"
#include "platform/db/RowIndex.h"
#include "platform/db/Sqlite.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/DayNumber.h"
#include "platform/os/Ownership.h"
#include "platform/os/SystemError.h"
#include "platform/os/Text.h"

namespace fs = std::filesystem;

namespace db {
namespace {

// "NyugP.DB" and "NyugP" name the same table.
std::string BaseName(const std::string& tableName) {
    std::string n = tableName;
    while (!n.empty() && n.back() == ' ') n.pop_back();
    if (n.size() > 3 && os::UpperAscii(n.substr(n.size() - 3)) == ".DB") n.resize(n.size() - 3);
    return n;
}

constexpr char kTempMark[] = ".DB.tmp";
constexpr char kJournal[] = "-journal";

// The file a table is written into before it takes the table's place, owned
// by this process until then: a sweep removes only those of killed ones.
std::unique_ptr<os::OwnedFile> TempBeside(const std::string& path, const std::string& name) {
    try {
        return std::make_unique<os::OwnedFile>(path + ".tmp", os::OwnedFile::Naming::Digits);
    } catch (const os::FileError& e) {
        throw EngineError(SQLITE_CANTOPEN, name + ": " + e.what());
    }
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Moves a finished temporary file over the target (atomic on one file system).
// A rollback journal left beside the old file by a writer that died would be
// replayed into the new one, so it goes first.
void Replace(const std::string& temp, const std::string& target, const std::string& context) {
    std::error_code ec;
    fs::remove(target + "-journal", ec);
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw EngineError(SQLITE_CANTOPEN, context + ": " + target + ": " + os::ErrorText(ec.value()));
    }
    SyncFolder(fs::path(target).parent_path().string());
}

// The name of the one table a table file holds.
std::string InnerTableName(const sql::Connection& c, const std::string& context) {
    sql::Statement st(
        c.get(),
        "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
        "ORDER BY rowid LIMIT 1",
        context);
    if (!st.Step()) throw EngineError(SQLITE_NOTADB, context + ": A fájl nem tartalmaz táblát");
    return reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
}

FieldDefs ReadStructure(sqlite3* db, const std::string& schema, const std::string& table,
                        std::vector<std::string>* pk, const std::string& context) {
    sql::Statement st(db, "PRAGMA " + sql::Quote(schema) + ".table_info(" + sql::Quote(table) + ")", context);
    FieldDefs defs;
    std::vector<std::pair<int, std::string>> keys;
    while (st.Step()) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
        const char* type = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2));
        defs.push_back(sql::FieldDefFromColumn(name, type ? type : "", sqlite3_column_int(st.get(), 3) != 0));
        if (int k = sqlite3_column_int(st.get(), 5); k > 0) keys.emplace_back(k, name);
    }
    std::sort(keys.begin(), keys.end());
    if (pk)
        for (auto& k : keys) pk->push_back(k.second);
    return defs;
}

// Text columns outside the primary key sort in Hungarian order (ORDER BY
// DG_NEV needs no COLLATE); key columns keep the byte order in which codes
// compare, so the index needs no collation and the sqlite3 shell can write
// the file too.
std::string CreateSql(const std::string& name, const FieldDefs& defs, const std::vector<std::string>& pk) {
    std::string sql = "CREATE TABLE " + sql::Quote(name) + " (";
    for (size_t i = 0; i < defs.size(); ++i) {
        sql += (i ? ", " : "") + sql::Quote(defs[i].name) + " " + sql::ColumnType(defs[i]);
        if (defs[i].required) sql += " NOT NULL";
        const bool key = std::any_of(pk.begin(), pk.end(), [&](const std::string& k) {
            return FoldCase(k) == FoldCase(defs[i].name);
        });
        if (!key && IsTextType(defs[i].type) && defs[i].type != FieldType::Guid) sql += " COLLATE HU";
    }
    if (!pk.empty()) {
        sql += ", PRIMARY KEY (";
        for (size_t i = 0; i < pk.size(); ++i) sql += (i ? ", " : "") + sql::Quote(pk[i]);
        sql += ")";
    }
    return sql + ")";
}

}  // namespace

// --- Table files ---------------------------------------------------------------

std::string TableFilePath(const std::string& databaseName, const std::string& tableName) {
    const std::string folder = Engine::ResolveFolder(databaseName);
    const std::string base = BaseName(tableName);
    if (base.empty()) throw EngineError(SQLITE_CANTOPEN, "Nincs megadva a tábla neve");
    const std::string exact = folder + "/" + base + ".DB";
    std::error_code ec;
    if (fs::exists(exact, ec)) return exact;
    const std::string wanted = FoldCase(base + ".db");
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string f = it->path().filename().string();
        if (f.size() != base.size() + 3 && os::IsAscii(f)) continue;  // cannot match: no folding needed
        if (FoldCase(f) == wanted) return it->path().string();
    }
    return exact;
}

bool TableExists(const std::string& databaseName, const std::string& tableName) {
    std::error_code ec;
    return fs::is_regular_file(TableFilePath(databaseName, tableName), ec);
}

void CreateTable(const std::string& databaseName, const std::string& tableName, const FieldDefs& defs,
                 const std::string& primaryIndex) {
    const std::string name = BaseName(tableName);
    const std::string path = TableFilePath(databaseName, tableName);
    if (defs.empty()) throw DatabaseError(name + ": Nincsenek megadva a tábla mezői");
    std::vector<std::string> pk = Dataset::SplitFieldNames(primaryIndex);
    for (const std::string& k : pk) {
        if (std::none_of(defs.begin(), defs.end(),
                         [&](const FieldDef& d) { return FoldCase(d.name) == FoldCase(k); }))
            throw DatabaseError(name + ": Nincs ilyen mező: " + k);
    }
    std::error_code ec;
    if (!fs::is_directory(fs::path(path).parent_path(), ec))
        throw EngineError(SQLITE_CANTOPEN,
                          name + ": " + fs::path(path).parent_path().string() + ": A mappa nem létezik");
    const auto temp = TempBeside(path, name);
    {
        sql::Connection c(temp->Path(), false, true, name);
        c.Exec(CreateSql(name, defs, pk), name);
    }
    Replace(temp->Path(), path, name);
    temp->Keep();
}

namespace {

bool HasFigures(const sql::Connection& c, const std::string& context) {
    sql::Statement st(c.get(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_stat1'",
                      context);
    return st.Step();
}

}  // namespace

void EnsureIndexes(const std::string& databaseName, const std::string& tableName,
                   const std::vector<IndexSpec>& indexes, const std::string& keyFigures) {
    const std::string path = TableFilePath(databaseName, tableName);
    const std::string context = BaseName(tableName);
    sql::Connection c(path, false, false, context);
    const std::string inner = InnerTableName(c, context);
    const auto existing = [&](const std::string& sql, const std::string& a, const std::string& b) {
        sql::Statement st(c.get(), sql, context);
        st.Bind(1, Variant(a), FieldType::String);
        if (!b.empty()) st.Bind(2, Variant(b), FieldType::String);
        return st.Step() ? std::string(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0))) : "";
    };
    // What is missing: the statements that make it.
    std::vector<std::string> make;
    std::vector<std::pair<std::string, std::string>> figures;  // index, figures
    bool hasFigures = HasFigures(c, context);
    for (const IndexSpec& index : indexes) {
        if (existing("SELECT name FROM sqlite_master WHERE type = 'index' AND name = ?", index.name, "")
                .empty()) {
            // In byte order, whatever a text column's own collation: the
            // sqlite3 shell, which lacks the Hungarian one, can still write and
            // check the file.
            std::string list;
            for (const std::string& f : index.fields)
                list += (list.empty() ? "" : ", ") + sql::Quote(f) + " COLLATE BINARY";
            std::string sql =
                "CREATE INDEX " + sql::Quote(index.name) + " ON " + sql::Quote(inner) + " (" + list + ")";
            if (index.setOnly && !index.fields.empty())
                sql += " WHERE " + sql::Quote(index.fields.front()) + " IS NOT NULL";
            make.push_back(sql);
        }
        if (!index.figures.empty()) figures.emplace_back(index.name, index.figures);
    }
    if (!keyFigures.empty()) {
        const std::string key = existing(
            "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND name LIKE "
            "'sqlite\\_autoindex\\_%' ESCAPE '\\' ORDER BY name LIMIT 1",
            inner, "");
        if (!key.empty()) figures.emplace_back(key, keyFigures);
    }
    std::erase_if(figures, [&](const auto& f) {
        return hasFigures && existing("SELECT stat FROM sqlite_stat1 WHERE tbl = ? AND idx = ?", inner,
                                      f.first) == f.second;
    });
    if (make.empty() && figures.empty()) return;
    c.Exec("BEGIN IMMEDIATE", context);
    try {
        for (const std::string& sql : make) c.Exec(sql, context);
        // Analysing the schema table alone makes the planner's table, not
        // reading a row of ours.
        if (!figures.empty() && !hasFigures) c.Exec("ANALYZE sqlite_master", context);
        for (const auto& [index, stat] : figures) {
            sql::Statement del(c.get(), "DELETE FROM sqlite_stat1 WHERE tbl = ? AND idx = ?", context);
            del.Bind(1, Variant(inner), FieldType::String);
            del.Bind(2, Variant(index), FieldType::String);
            del.Execute();
            sql::Statement ins(c.get(), "INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES (?, ?, ?)",
                               context);
            ins.Bind(1, Variant(inner), FieldType::String);
            ins.Bind(2, Variant(index), FieldType::String);
            ins.Bind(3, Variant(stat), FieldType::String);
            ins.Execute();
        }
        c.Exec("COMMIT", context);
    } catch (...) {
        try {
            c.Exec("ROLLBACK", context);
        } catch (...) {
        }
        throw;
    }
}

void CopyTable(const std::string& databaseName, const std::string& source, const std::string& target) {
    const std::string from = TableFilePath(databaseName, source);
    const std::string to = TableFilePath(databaseName, target);
    const std::string name = BaseName(target);
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) throw sql::NoSuchTable(BaseName(source), from);
    const auto temp = TempBeside(to, name);
    {
        {
            sql::Connection src(from, true, false, BaseName(source));
            sql::Connection dst(temp->Path(), false, true, name);
            sqlite3_backup* b = sqlite3_backup_init(dst.get(), "main", src.get(), "main");
            if (!b) throw sql::MakeError(dst.get(), sqlite3_errcode(dst.get()), name);
            const int rc = sqlite3_backup_step(b, -1);
            sqlite3_backup_finish(b);
            if (rc != SQLITE_DONE) throw sql::MakeError(dst.get(), rc, name);
            const std::string inner = InnerTableName(dst, name);
            if (FoldCase(inner) != FoldCase(name)) {
                dst.Exec("ALTER TABLE " + sql::Quote(inner) + " RENAME TO " + sql::Quote(name), name);
                // The planner's figures name the table and its key's index.
                if (HasFigures(dst, name)) {
                    sql::Statement st(
                        dst.get(),
                        "UPDATE sqlite_stat1 SET tbl = ?1, idx = CASE WHEN idx = "
                        "'sqlite_autoindex_' || ?2 || '_1' THEN 'sqlite_autoindex_' || ?1 || '_1' "
                        "ELSE idx END WHERE tbl = ?2",
                        name);
                    st.Bind(1, Variant(name), FieldType::String);
                    st.Bind(2, Variant(inner), FieldType::String);
                    st.Execute();
                }
            }
        }
        Replace(temp->Path(), to, name);
        temp->Keep();
    }
}

void SnapshotTableFile(const std::string& from, const std::string& to) {
    const std::string name = fs::path(from).filename().string();
    std::error_code ec;
    struct stat st {};
    if (::stat(from.c_str(), &st) != 0) throw sql::NoSuchTable(name, from);
    fs::remove(to, ec);
    fs::remove(to + "-journal", ec);
    try {
        // The pages as one state: read under one read transaction, through the
        // engine's own handle of the file (a descriptor of ours, once closed,
        // would drop the locks this process holds on it). A writer holding its
        // lock is waited for as a read waits.
        sql::Connection src(from, true, false, name);
        // A writer that commits in a loop (a payroll run on another
        // workstation) leaves a reader short gaps between its commits; the
        // engine's growing sleeps between tries miss them, so this read tries
        // again every millisecond for as long as a read waits.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(Engine::LockWait());
        sqlite3_busy_handler(
            src.get(),
            [](void* deadline, int) {
                if (std::chrono::steady_clock::now() >=
                    *static_cast<std::chrono::steady_clock::time_point*>(deadline))
                    return 0;
                ::usleep(1000);
                return 1;
            },
            &until);
        src.Exec("BEGIN", name);
        struct Commit {
            sql::Connection& c;
            ~Commit() { sqlite3_exec(c.get(), "COMMIT", nullptr, nullptr, nullptr); }
        } commit{src};
        // A pragma that takes the read lock (a journal left by a killed writer
        // handled as any read) without parsing the schema; the size comes from
        // the file's header.
        sql::Statement lock(src.get(), "PRAGMA schema_version", name);
        lock.Step();
        sqlite3_file* file = nullptr;
        if (sqlite3_file_control(src.get(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
            !file->pMethods)
            throw EngineError(SQLITE_IOERR, name + ": a tábla fájlja nem olvasható");
        unsigned char head[100];
        if (const int rc = file->pMethods->xRead(file, head, sizeof head, 0); rc != SQLITE_OK)
            throw sql::MakeError(src.get(), rc, name);
        auto be32 = [&](int at) {
            return sqlite3_int64(head[at]) << 24 | sqlite3_int64(head[at + 1]) << 16 |
                   sqlite3_int64(head[at + 2]) << 8 | sqlite3_int64(head[at + 3]);
        };
        const sqlite3_int64 pageSize = head[16] == 0 && head[17] == 1 ? 65536 : head[16] << 8 | head[17];
        if (pageSize < 512) throw EngineError(SQLITE_NOTADB, name + ": A fájl nem tábla");
        sqlite3_int64 count = be32(28);
        if (count == 0 || be32(92) != be32(24)) {
            // A header whose page count is not kept: the file's length.
            sqlite3_int64 bytes = 0;
            if (const int rc = file->pMethods->xFileSize(file, &bytes); rc != SQLITE_OK)
                throw sql::MakeError(src.get(), rc, name);
            count = bytes / pageSize;
        }
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(to.c_str(), "wb"), &std::fclose);
        if (!out) throw EngineError(SQLITE_CANTOPEN, name + ": " + to + ": " + os::ErrorText(errno));
        std::vector<char> buf(static_cast<size_t>(std::max<sqlite3_int64>(pageSize, 1)) * 64);
        const sqlite3_int64 total = count * pageSize;
        for (sqlite3_int64 at = 0; at < total;) {
            const int n =
                static_cast<int>(std::min<sqlite3_int64>(static_cast<sqlite3_int64>(buf.size()), total - at));
            const int rc = file->pMethods->xRead(file, buf.data(), n, at);
            if (rc != SQLITE_OK) throw sql::MakeError(src.get(), rc, name);
            if (std::fwrite(buf.data(), 1, static_cast<size_t>(n), out.get()) != static_cast<size_t>(n))
                throw EngineError(SQLITE_IOERR, name + ": " + to + ": " + os::ErrorText(errno));
            at += n;
        }
        if (std::fclose(out.release()) != 0)
            throw EngineError(SQLITE_IOERR, name + ": " + to + ": " + os::ErrorText(errno));
    } catch (...) {
        fs::remove(to, ec);
        throw;
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, to.c_str(), times, 0);
}

bool TableFileSound(const std::string& path) {
    // Raw calls: the verdict is the answer, a failing call is "not sound".
    sqlite3* db = nullptr;
    bool sound =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK;
    if (sound) {
        // The indexes name our collations: without them the schema is not read.
        sql::RegisterCollations(db);
        sqlite3_stmt* check = nullptr;
        sound = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr) == SQLITE_OK &&
                sqlite3_step(check) == SQLITE_ROW && sqlite3_column_text(check, 0) &&
                std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
        sqlite3_finalize(check);
    }
    sqlite3_close_v2(db);
    return sound;
}

void DeleteTable(const std::string& databaseName, const std::string& tableName) {
    const std::string path = TableFilePath(databaseName, tableName);
    std::error_code ec;
    if (!fs::remove(path, ec)) throw sql::NoSuchTable(BaseName(tableName), path);
    fs::remove(path + "-journal", ec);
    SyncFolder(fs::path(path).parent_path().string());
}

bool IsTempTableFile(const std::string& name) {
    std::string_view n = name;
    if (n.ends_with(kJournal)) n.remove_suffix(sizeof kJournal - 1);
    const size_t at = n.rfind(kTempMark);
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view digits = n.substr(at + sizeof kTempMark - 1);
    return !digits.empty() &&
           std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool IsSuperJournal(const std::string& name) {
    constexpr std::string_view kMark = "-mj";
    const size_t at = name.rfind(kMark);
    if (at == std::string::npos || at == 0 || name.size() != at + kMark.size() + 9) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(at + kMark.size()), name.end(),
                       [](unsigned char c) { return std::isxdigit(c); });
}

std::vector<std::string> RemoveAbandonedTempTables(const std::string& folder) {
    std::vector<std::string> removed = os::RemoveAbandoned(folder, [](std::string_view name) {
        return !name.ends_with(kJournal) && IsTempTableFile(std::string(name));
    });
    // A journal outlives its temporary table only when its writer died.
    std::error_code ec;
    for (const std::string& name : os::RemoveAbandoned(folder, [&](std::string_view name) {
             return name.ends_with(kJournal) && IsTempTableFile(std::string(name)) &&
                    !fs::exists(
                        folder + "/" + std::string(name.substr(0, name.size() - (sizeof kJournal - 1))), ec);
         }))
        removed.push_back(name);
    return removed;
}

FieldDefs ReadTableStructure(const std::string& databaseName, const std::string& tableName,
                             std::string* primaryIndex) {
    const std::string name = BaseName(tableName);
    std::string path;
    try {
        path = TableFilePath(databaseName, tableName);
    } catch (const EngineError& e) {
        throw EngineError(e.Code(), name + ": " + e.what());  // an unknown alias, named as Open names it
    }
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) throw sql::NoSuchTable(name, path);
    sql::Connection c(path, true, false, name);
    std::vector<std::string> pk;
    FieldDefs defs = ReadStructure(c.get(), "main", InnerTableName(c, name), &pk, name);
    if (primaryIndex) {
        primaryIndex->clear();
        for (size_t i = 0; i < pk.size(); ++i) *primaryIndex += (i ? ";" : "") + pk[i];
    }
    return defs;
}

// --- Table ---------------------------------------------------------------------

namespace {

// Writes through this process's tables, by table file. A transaction's
// tables share one connection, so a table object sees another one's write to
// the same file only here.
std::atomic<unsigned long long>* WriteCounter(const std::string& path) {
    return sql::FileCounter(sql::FileCount::Writes, path);
}

// The steps a statement took in scans of a whole table or index (a
// condition no index serves walks the file).
unsigned long long ScanSteps(sql::Statement& st) {
    return static_cast<unsigned long long>(sqlite3_stmt_status(st.get(), SQLITE_STMTSTATUS_FULLSCAN_STEP, 1));
}

// Turns `rec`, just written, into the record a read of the file gives back:
// an empty text is stored as NULL, a date as its day. False for a value whose
// stored form is not this plain (a time of day, a value of another kind than
// its field's), with `rec` then of no use; such a record is read again when
// asked for.
bool ToStoredForm(Record& rec, const FieldDefs& defs) {
    for (size_t i = 0; i < rec.size(); ++i) {
        Variant& v = rec[i];
        if (v.IsNull()) continue;
        if (v.IsBlank()) {
            v = Variant();
            continue;
        }
        const FieldType t = defs[i].type;
        const Variant::Kind k = v.kind();
        if (IsTextType(t) || IsBlobType(t) || t == FieldType::Bytes || t == FieldType::VarBytes) {
            if (k != Variant::Kind::Text) return false;
        } else if (IsIntegerType(t)) {
            if (k != Variant::Kind::Int) return false;
        } else if (t == FieldType::Boolean) {
            if (k != Variant::Kind::Bool) return false;
        } else if (t == FieldType::Float || t == FieldType::Currency || t == FieldType::BCD) {
            if (k != Variant::Kind::Float || !std::isfinite(v.ToDouble())) return false;
        } else if (t == FieldType::Date || t == FieldType::DateTime) {
            // Day 0 is stored as an empty text; a time of day is left to a read.
            if (k != Variant::Kind::Float) return false;
            const double d = v.ToDouble();
            const double day = t == FieldType::Date ? std::floor(d) : d;
            if (day != std::floor(day) || day == 0 || !os::IsValidDayNumber(day)) return false;
            if (day != d) v = Variant(day);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

// What it keeps of the file, and when each part stands: RowIndex.h.
struct Table::Impl {
    std::string path;     // the file, as opened
    std::string context;  // the table's name in messages
    std::string inner;    // table name inside the file
    std::shared_ptr<sql::Connection> own;
    // Which file the own connection has open, once a stamp has seen it: a
    // descriptor's file never changes, so later stamps need not ask the path.
    std::weak_ptr<sql::Connection> stampedOwn;
    FileStamp ownFile;
    sqlite3* db = nullptr;        // own connection or the transaction's
    std::string schema = "main";  // schema of the file on `db`
    std::string target;           // "schema"."table"
    std::vector<std::string> keyNames;
    std::vector<int> keySlots;
    // The fields of keySlots, found by name once an opening made them: a
    // header's pages are sought by key some thirty times an employee.
    std::vector<Field*> keyFields;
    std::vector<int> primarySlots;  // fields of the primary key
    std::unique_ptr<sql::Statement> selectSameKey;
    bool hungarianOrder = false;  // IndexFieldNames: texts in Hungarian order
    using Entry = RowIndex::Entry;
    RowIndex rows;
    std::unique_ptr<sql::Statement> selectRow, insertRow, updateRow, deleteRow;
    // The fields bound null on insertRow and updateRow, which only
    // BindRecord binds: a null stays bound from one post to the next.
    std::vector<char> insertNulls, updateNulls;
    // The record last read or posted, and a window of records read ahead.
    long long cachedRowid = 0;
    Record cached;
    bool cacheValid = false;
    unsigned long long cachedWrites = 0;  // this process's writes to the file when cached
    static constexpr int kWindow = 64;
    // Rows read near a jump (a Locate, a bookmark, a post that moved the
    // cursor): the one asked for and its neighbours (a step back to see
    // whether it is a header's first page, one on to its next page), not a
    // window of which one row is used.
    static constexpr int kJumpRows = 3;
    // Rows read ahead at a time: fewer of a wide table (a declaration sheet
    // of hundreds of cells), whose every value is converted as it is read.
    static int WindowRows(size_t fields) {
        return std::clamp(4096 / std::max<int>(1, static_cast<int>(fields)), 8, kWindow);
    }
    int winStart = -1;
    bool readOne = false;  // the next read is of one record (set by an edit)
    // ... unless the record was read ahead inside a transaction, whose locks
    // keep other connections' writes out.
    bool readAheadStands = false;
    std::vector<Record> win;
    int lastPos = -1;
    bool steppedBack = false;  // the read before the last one went backwards
    int steps = 0;             // reads one row on from the one before, since the last jump
    std::unique_ptr<sql::Statement> selectWindow, selectFew, dataVersion;
    // The selects of the first record and of the row ids and keys, kept
    // prepared with the text they were made of: a range set for one
    // employee after another prepares them once, and so does a range set
    // and given back for each save (the whole order's text kept beside it).
    struct KeptSelects {
        static constexpr size_t kKept = 4;
        std::vector<std::pair<std::string, std::unique_ptr<sql::Statement>>> made;  // the latest last
        void Reset() {
            for (auto& [sql, st] : made) sqlite3_reset(st->get());
        }
    };
    KeptSelects selectFirst, selectKeys;
    // What the window was read after: the file's version on the table's own
    // connection (other connections' commits change it) and this process's
    // writes to the file.
    long long winVersion = 0;
    unsigned long long winWrites = 0;
    // The same for the row ids and keys, read at the last refresh.
    bool rowsRead = false;
    // The row ids and keys are read when first needed (LoadRows); till then
    // the first record of the order is found on its own.
    bool rowsPending = false;
    bool firstKnown = false;
    long long firstRowid = 0;  // 0: the table (its range) holds no record
    Record firstKey;
    // SetRange: values of the order's first fields.
    std::vector<Variant> range;
    long long rowsVersion = 0;
    unsigned long long rowsWrites = 0;
    long long contentVersion = 0;  // ContentVersion()
    std::atomic<unsigned long long>* writes = nullptr;
    std::atomic<unsigned long long>* visits = nullptr;  // rows read (sql::RowsVisited)
    // Set by an active transaction, and which one it is (0: none).
    sqlite3* txDb = nullptr;
    std::string txSchema;
    unsigned long long txSerial = 0;
    // The record as the file held it when the edit began, which a post of
    // the edit compares with what the file holds under the post's lock:
    // what another workstation saved meanwhile is refused, never written
    // over. An edit begun inside a transaction whose locks kept others out
    // since, with no write of another table of this process, needs no look.
    Record editBase;
    long long editRowid = 0;
    unsigned long long editTx = 0;
    unsigned long long editWrites = 0;

    void ResetStatements() {
        selectRow.reset();
        selectSameKey.reset();
        selectWindow.reset();
        selectFew.reset();
        dataVersion.reset();
        selectFirst.made.clear();
        selectKeys.made.clear();
        DropWindow();
        insertRow.reset();
        updateRow.reset();
        deleteRow.reset();
        cacheValid = false;
    }
    bool InWindow(int pos) const {
        return winStart >= 0 && pos >= winStart && pos < winStart + int(win.size());
    }
    void DropWindow() {
        winStart = -1;
        win.clear();
    }
    long long DataVersion() {
        if (!dataVersion)
            dataVersion = std::make_unique<sql::Statement>(
                db, "PRAGMA " + sql::Quote(schema) + ".data_version", context);
        long long v = 0;
        try {
            if (dataVersion->Step()) v = sqlite3_column_int64(dataVersion->get(), 0);
        } catch (...) {
            dataVersion->Reset();
            throw;
        }
        dataVersion->Reset();
        return v;
    }
    // Keeps the window only while it still holds what the file holds: no
    // other table object of this process wrote the file since it was read,
    // and (outside a transaction, whose locks keep others out) no other
    // connection committed to it. Before an own write only the first can be
    // asked; the commit's check follows the write.
    bool KeepWindow(bool askFile) {
        if (winStart < 0) return false;
        if (writes->load() != winWrites || (askFile && OnOwn() && DataVersion() != winVersion)) {
            DropWindow();
            return false;
        }
        return true;
    }
    // After an own write: the window stays valid when nobody else wrote
    // the file meanwhile (`kept`: it was still valid before the write).
    bool KeepWindowAfterWrite(bool kept) {
        const unsigned long long n = ++*writes;
        if (!kept || (OnOwn() && !txDb && DataVersion() != winVersion)) {
            DropWindow();
            return false;
        }
        winWrites = n;
        return true;
    }
    // The window's slot for a row inserted at `at` (-1: outside it); the
    // rows after it move down one place.
    int WindowInsert(int at) {
        if (winStart < 0) return -1;
        const int size = static_cast<int>(win.size());
        if (at < winStart) {
            ++winStart;
            return -1;
        }
        if (at > winStart + size) return -1;
        win.insert(win.begin() + (at - winStart), Record());
        int slot = at - winStart;
        if (static_cast<int>(win.size()) > 2 * kWindow) {
            if (slot < kWindow) {
                win.pop_back();
            } else {
                win.erase(win.begin());
                ++winStart;
                --slot;
            }
        }
        return slot;
    }
    void WindowErase(int pos) {
        if (winStart < 0) return;
        if (pos < winStart) {
            --winStart;
        } else if (InWindow(pos)) {
            win.erase(win.begin() + (pos - winStart));
            if (win.empty()) DropWindow();
        }
    }
    // One record by its row id (all fields null when it is gone).
    void ReadRow(long long rowid, Record& rec, const FieldDefs& defs) {
        if (!selectRow)
            selectRow =
                std::make_unique<sql::Statement>(db, "SELECT * FROM " + target + " WHERE rowid = ?", context);
        sql::Statement& st = *selectRow;
        sqlite3_bind_int64(st.get(), 1, rowid);
        rec.assign(defs.size(), Variant());
        try {
            if (st.Step())
                for (size_t i = 0; i < defs.size(); ++i)
                    rec[i] = st.Column(static_cast<int>(i), defs[i].type);
        } catch (...) {
            st.Reset();
            throw;
        }
        st.Reset();  // releases the read lock
    }
    // The same, telling whether the row is there.
    bool ReadRowIfThere(long long rowid, Record& rec, const FieldDefs& defs) {
        ReadRow(rowid, rec, defs);
        if (std::any_of(rec.begin(), rec.end(), [](const Variant& v) { return !v.IsNull(); })) return true;
        sql::Statement there(db, "SELECT 1 FROM " + target + " WHERE rowid = ?", context);
        sqlite3_bind_int64(there.get(), 1, rowid);
        return there.Step();
    }
    // On the table's own connection others may commit between its
    // statements (but while it holds a transaction's locks).
    bool OnOwn() const { return own && db == own->get(); }
    // The row index holds what the file holds as far as this process knows:
    // read on the own connection, and no other table object wrote the file
    // since. The table's own writes keep it so (they keep the index in step).
    bool IndexCurrent() const { return rowsRead && writes->load() == rowsWrites; }
    void UseLink() {
        sqlite3* next = txDb ? txDb : own->get();
        const std::string nextSchema = txDb ? txSchema : "main";
        // The same connection (a transaction over the table's own): the
        // prepared statements and the records read ahead stay.
        if (next == db && nextSchema == schema) return;
        ResetStatements();
        db = next;
        schema = nextSchema;
        target = sql::Quote(schema) + "." + sql::Quote(inner);
    }
    // Statements left prepared but holding no cursor, as a commit wants them.
    void ResetCursors() {
        for (auto* st : {&selectRow, &selectSameKey, &selectWindow, &selectFew, &dataVersion, &insertRow,
                         &updateRow, &deleteRow})
            if (*st) sqlite3_reset((*st)->get());
        selectFirst.Reset();
        selectKeys.Reset();
    }

    int Compare(const Entry& a, const Entry& b, const FieldDefs& defs) const {
        const int c = CompareKeys(a.key, b.key, keySlots.size(), defs);
        if (c != 0) return c;
        return a.rowid < b.rowid ? -1 : a.rowid > b.rowid ? 1 : 0;
    }

    // The order of the first `count` key values.
    int CompareKeys(const Record& a, const Record& b, size_t count, const FieldDefs& defs) const {
        for (size_t i = 0; i < count; ++i) {
            const Variant& x = a[i];
            const Variant& y = b[i];
            if (x.IsNull() || y.IsNull()) {
                if (x.IsNull() != y.IsNull()) return x.IsNull() ? -1 : 1;
                continue;
            }
            int c;
            if (IsTextType(defs[keySlots[i]].type)) {
                c = hungarianOrder ? CollateHu(x.Text(), y.Text()) : x.Text().compare(y.Text());
            } else {
                const double dx = x.ToDouble(), dy = y.ToDouble();
                c = dx < dy ? -1 : dx > dy ? 1 : 0;
            }
            if (c != 0) return c < 0 ? -1 : 1;
        }
        return 0;
    }

    // " WHERE ..." of the range, its values bound from `first` on.
    std::string RangeWhere(const FieldDefs& defs) const {
        std::string where;
        for (size_t i = 0; i < range.size(); ++i) {
            const FieldDef& f = defs[keySlots[i]];
            where += (i ? " AND " : " WHERE ") + sql::Quote(f.name) +
                     (range[i].IsNull()    ? std::string(" IS NULL")
                      : IsTextType(f.type) ? std::string(" = ? COLLATE BINARY")
                                           : std::string(" = ?"));
        }
        return where;
    }
    void BindRange(sql::Statement& st, const FieldDefs& defs) const {
        int at = 0;
        for (size_t i = 0; i < range.size(); ++i)
            if (!range[i].IsNull()) st.Bind(++at, range[i], defs[keySlots[i]].type);
    }
    bool InRange(const Record& key, const FieldDefs& defs) const {
        for (size_t i = 0; i < range.size(); ++i) {
            const Variant& v = key[i];
            if (v.IsNull() != range[i].IsNull()) return false;
            if (v.IsNull()) continue;
            if (IsTextType(defs[keySlots[i]].type) ? v.Text() != range[i].Text()
                                                   : v.ToDouble() != range[i].ToDouble())
                return false;
        }
        return true;
    }
    std::string OrderBy(const FieldDefs& defs) const {
        std::string order;
        for (int s : keySlots) {
            order += sql::Quote(defs[s].name);
            if (hungarianOrder && IsTextType(defs[s].type)) order += " COLLATE HU";
            order += ", ";
        }
        return " ORDER BY " + order + "rowid";
    }
    // The row ids and keys of the range in the order, its values to be
    // bound by BindRange.
    std::string KeySelect(const FieldDefs& defs) const {
        std::string cols = "rowid";
        for (int s : keySlots) cols += ", " + sql::Quote(defs[s].name);
        return "SELECT " + cols + " FROM " + target + RangeWhere(defs) + OrderBy(defs);
    }
    // A statement prepared from `sql`, kept with the few texts used last.
    sql::Statement& Kept(KeptSelects& kept, const std::string& sql) {
        auto& made = kept.made;
        const auto same = [&sql](const auto& m) { return m.first == sql; };
        if (auto it = std::find_if(made.begin(), made.end(), same); it != made.end()) {
            std::rotate(it, it + 1, made.end());
            return *made.back().second;
        }
        auto st = std::make_unique<sql::Statement>(db, sql, context);
        if (made.size() >= KeptSelects::kKept) made.erase(made.begin());
        made.emplace_back(sql, std::move(st));
        return *made.back().second;
    }
    // Reading starts again from the first record.
    void Pending() {
        rowsPending = true;
        rowsRead = false;
        firstKnown = false;
        rows.clear();
        cacheValid = false;
        DropWindow();
        lastPos = -1;
        ++contentVersion;
    }

    // Ends the own connection's transaction a failed write began, if the
    // failure left it open; the write's error is the one to report.
    void RollbackOwn() {
        if (sqlite3_get_autocommit(db)) return;
        try {
            own->Exec("ROLLBACK", context);
        } catch (...) {
        }
    }
    // Refuses the post of an edit whose record the file no longer holds as
    // it was when the edit began; called under the post's lock.
    void RefuseChangedSinceEdit(long long rowid, const Record& orderKey, const FieldDefs& defs) {
        if (rowid != editRowid) return;
        if (editTx != 0 && editTx == txSerial && writes->load() == editWrites) return;
        Record now;
        const bool there = ReadRowIfThere(rowid, now, defs);
        if (there && now.size() == editBase.size() && std::equal(now.begin(), now.end(), editBase.begin()))
            return;
        // Named by its key as the edit read it, or as the table last knew it
        // when it was gone already then.
        std::string key;
        const bool read =
            std::any_of(editBase.begin(), editBase.end(), [](const Variant& v) { return !v.IsNull(); });
        if (read)
            for (int s : primarySlots) key += (key.empty() ? "" : ", ") + editBase[s].ToString();
        else
            for (const Variant& v : orderKey) key += (key.empty() ? "" : ", ") + v.ToString();
        const std::string which = context + ": A rekordot" + (key.empty() ? "" : " (" + key + ")");
        DropWindow();
        cacheValid = false;
        if (!there)
            throw EngineError(EngineError::RecordDeleted,
                              which +
                                  " közben egy másik munkaállomás törölte, ezért a módosítása nem "
                                  "került rögzítésre! Kérem, lépjen ki a módosításból (Mégsem)!");
        throw EngineError(EngineError::RecordChanged,
                          which +
                              " közben egy másik munkaállomás módosította, ezért a módosítása nem került "
                              "rögzítésre! Kérem, lépjen ki a módosításból (Mégsem), és kezdje újra a "
                              "rekord tárolt adataival!");
    }

    Record KeyOf(const Record& rec) const {
        Record key;
        for (int s : keySlots) key.push_back(rec[s].IsBlank() ? Variant() : rec[s]);
        return key;
    }
};

Table::Table() : d_(std::make_unique<Impl>()) {}
Table::~Table() {
    try {
        Close();
    } catch (...) {
    }
}

std::string Table::KeyFieldNames() const {
    if (!IndexFieldNames.empty()) return IndexFieldNames;
    std::string out;
    for (size_t i = 0; i < d_->keyNames.size(); ++i) out += (i ? ";" : "") + d_->keyNames[i];
    return out.empty() ? PrimaryIndexFields : out;
}

bool Table::InternalCanModify() const { return !ReadOnly; }

void Table::InternalOpen() {
    Impl& d = *d_;
    std::string path;
    try {
        path = FilePath();
    } catch (const EngineError& e) {
        throw EngineError(e.Code(), BaseName(TableName) + ": " + e.what());  // an unknown alias
    }
    d.context = BaseName(fs::path(path).filename().string());
    d.path = path;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) throw sql::NoSuchTable(d.context, path);
    d.own = std::make_shared<sql::Connection>(path, ReadOnly, false, d.context);
    d.writes = WriteCounter(path);
    d.visits = sql::FileCounter(sql::FileCount::Visits, path);
    try {
        d.inner = InnerTableName(*d.own, d.context);
        d.UseLink();
        std::vector<std::string> pk;
        fieldDefs_ = ReadStructure(d.db, d.schema, d.inner, &pk, d.context);
        d.keyNames = pk;
        d.primarySlots.clear();
        for (const std::string& k : pk)
            for (size_t i = 0; i < fieldDefs_.size(); ++i)
                if (FoldCase(fieldDefs_[i].name) == FoldCase(k))
                    d.primarySlots.push_back(static_cast<int>(i));
        d.hungarianOrder = !IndexFieldNames.empty();
        const std::vector<std::string> order = d.hungarianOrder ? SplitFieldNames(IndexFieldNames) : pk;
        d.keySlots.clear();
        d.keyFields.clear();
        for (const std::string& k : order) {
            auto it = std::find_if(fieldDefs_.begin(), fieldDefs_.end(),
                                   [&](const FieldDef& f) { return FoldCase(f.name) == FoldCase(k); });
            if (it == fieldDefs_.end()) throw DatabaseError(d.context + ": Nincs ilyen mező: " + k);
            d.keySlots.push_back(static_cast<int>(it - fieldDefs_.begin()));
        }
        if (d.range.size() > d.keySlots.size())
            throw DatabaseError(d.context + ": Több tartományérték, mint ahány mezője a rendezésnek van");
        d.Pending();
    } catch (...) {
        d.ResetStatements();
        d.own.reset();
        throw;
    }
}

void Table::InternalClose() {
    ++d_->contentVersion;
    d_->ResetStatements();
    d_->rowsRead = false;
    d_->rowsPending = false;
    d_->rows.clear();
    d_->keyFields.clear();
    d_->own.reset();
    d_->db = nullptr;
    d_->schema.clear();
}

void Table::InternalRefresh() {
    Impl& d = *d_;
    if (d.rowsPending) {
        d.Pending();
        return;
    }
    // Nobody wrote the file since the rows were read, this process included:
    // they, the record read last and those read ahead are what a new read
    // would give (a loader refreshes its value set for every employee).
    if (d.OnOwn() && d.rowsRead && d.DataVersion() == d.rowsVersion && d.writes->load() == d.rowsWrites)
        return;
    LoadRows();
}

void Table::LoadRows() {
    Impl& d = *d_;
    // The first record was shown before the order was read: the order starts
    // with it, as though they had been read together (a cursor on it moves on
    // to the record after it); rows others put before it since are seen at
    // the next refresh, as they would have been.
    const bool anchored = d.rowsPending && d.firstKnown;
    if (d.OnOwn()) {
        d.rowsVersion = d.DataVersion();
        d.rowsWrites = d.writes->load();
    }
    ++d.contentVersion;
    d.rowsRead = false;
    d.rowsPending = false;
    d.cacheValid = false;
    d.DropWindow();
    sql::Statement& st = d.Kept(d.selectKeys, d.KeySelect(fieldDefs_));
    const sql::ResetAfter reset(st);
    d.BindRange(st, fieldDefs_);
    d.rows.clear();
    while (st.Step()) {
        Impl::Entry e{sqlite3_column_int64(st.get(), 0), {}};
        e.key.reserve(d.keySlots.size());
        for (size_t i = 0; i < d.keySlots.size(); ++i) {
            Variant v = st.Column(static_cast<int>(i) + 1, fieldDefs_[d.keySlots[i]].type);
            e.key.push_back(v.IsBlank() ? Variant() : std::move(v));
        }
        d.rows.push_back(std::move(e));
    }
    *d.visits += d.rows.size() + ScanSteps(st);
    bool dropped = false;  // the next refresh reads them
    if (anchored) {
        if (d.firstRowid == 0) {
            dropped = d.rows.size() > 0;
            d.rows.clear();
        } else {
            Impl::Entry first{d.firstRowid, d.firstKey};
            const int before = d.rows.PartitionPoint(
                [&](const Impl::Entry& e) { return d.Compare(e, first, fieldDefs_) < 0; });
            dropped = before > 0;
            for (int i = 0; i < before; ++i) d.rows.erase(0);
            if (d.rows.size() == 0 || d.rows[0].rowid != d.firstRowid) d.rows.insert(0, std::move(first));
        }
    }
    d.rowsRead = d.OnOwn() && !dropped;
}

void Table::EnsureRows() {
    if (d_->rowsPending) LoadRows();
}

bool Table::HasStored() {
    Impl& d = *d_;
    if (!d.rowsPending) return d.rows.size() > 0;
    if (!d.firstKnown) {
        sql::Statement& st = d.Kept(d.selectFirst, d.KeySelect(fieldDefs_) + " LIMIT 1");
        const sql::ResetAfter reset(st);
        d.BindRange(st, fieldDefs_);
        d.firstRowid = 0;
        d.firstKey.clear();
        if (st.Step()) {
            d.firstRowid = sqlite3_column_int64(st.get(), 0);
            for (size_t i = 0; i < d.keySlots.size(); ++i) {
                Variant v = st.Column(static_cast<int>(i) + 1, fieldDefs_[d.keySlots[i]].type);
                d.firstKey.push_back(v.IsBlank() ? Variant() : std::move(v));
            }
        }
        *d.visits += ScanSteps(st);
        d.firstKnown = true;
    }
    return d.firstRowid != 0;
}

void Table::SetRange(std::vector<Variant> values) {
    Impl& d = *d_;
    if (values.empty() && d.range.empty()) return;
    if (Active()) {
        CheckBrowseMode();
        if (values.size() > d.keySlots.size())
            throw DatabaseError(d.context + ": Több tartományérték, mint ahány mezője a rendezésnek van");
    }
    for (Variant& v : values)
        if (v.IsBlank()) v = Variant();
    d.range = std::move(values);
    if (!Active()) return;
    d.Pending();
    Resync(0);
}

const std::vector<Variant>& Table::Range() const { return d_->range; }

ScopedRange::ScopedRange(Table& table, std::vector<Variant> values) : table_(table), before_(table.Range()) {
    table_.SetRange(std::move(values));
}

ScopedRange::~ScopedRange() {
    try {
        if (table_.State() != DatasetState::Browse) table_.Cancel();
        table_.SetRange(std::move(before_));
    } catch (const std::exception&) {
        // The range is given back all the same (SetRange sets it first); the
        // cursor finds its record at the next move.
    }
}

long long Table::ContentVersion() const { return d_->contentVersion; }

int Table::StoredCount() {
    EnsureRows();
    return static_cast<int>(d_->rows.size());
}

Bookmark Table::StoredBookmark(int pos) {
    if (d_->rowsPending && pos == 0 && HasStored()) return d_->firstRowid;
    EnsureRows();
    return d_->rows[pos].rowid;
}

int Table::FindBookmark(const Bookmark& b) {
    if (!b) return -1;
    if (d_->rowsPending && HasStored() && *b == d_->firstRowid) return 0;
    EnsureRows();
    const long long id = *b;
    const auto same = [id](const Impl::Entry& e) { return e.rowid == id; };
    // A bookmark is mostly of a record near the last one read: look there first.
    const int n = d_->rows.size();
    if (n == 0) return -1;
    const int from = std::clamp(d_->lastPos - Impl::kWindow, 0, n - 1);
    if (const int p = d_->rows.FindIn(from, 2 * Impl::kWindow, same); p >= 0) return p;
    return d_->rows.Find(same);
}

void Table::ReadStored(int pos, Record& rec) {
    Impl& d = *d_;
    if (d.rowsPending && pos == 0 && HasStored()) {
        // The first record alone, as an opening shows it.
        if (!d.cacheValid || d.cachedRowid != d.firstRowid) {
            d.ReadRow(d.firstRowid, d.cached, fieldDefs_);
            d.cachedRowid = d.firstRowid;
            d.cacheValid = true;
            d.cachedWrites = d.writes->load();
        }
        rec = d.cached;
        return;
    }
    EnsureRows();
    const long long rowid = d.rows[pos].rowid;
    // A scan backwards is told by two steps back in a row: one alone (back
    // to a header's first page, then on) goes on forwards.
    const bool back = pos < d.lastPos;
    const bool backwards = back && d.steppedBack;
    const bool jump = d.lastPos < 0 || pos > d.lastPos + 1 || pos < d.lastPos - 1;
    if (jump)
        d.steps = 0;
    else if (pos != d.lastPos)
        ++d.steps;
    d.steppedBack = back;
    d.lastPos = pos;
    const bool readOne = d.readOne;
    const bool readAheadStands = d.readAheadStands;
    d.readOne = d.readAheadStands = false;
    if (d.cacheValid && d.cachedRowid == rowid) {
        rec = d.cached;
        return;
    }
    if (!readOne && !d.InWindow(pos)) ReadWindow(pos, backwards);
    // A record written since the window was read is read when it is asked
    // for (an empty slot).
    if ((!readOne || readAheadStands) && d.InWindow(pos) && !d.win[pos - d.winStart].empty()) {
        rec = d.win[pos - d.winStart];
        return;
    }
    d.ReadRow(rowid, rec, fieldDefs_);
    if (d.InWindow(pos)) d.win[pos - d.winStart] = rec;
    d.cached = rec;
    d.cachedRowid = rowid;
    d.cacheValid = true;
    d.cachedWrites = d.writes->load();
}

// Reads the records around `pos` in one statement: moving through a table
// row by row costs one lookup per row inside SQLite, not one statement.
void Table::ReadWindow(int pos, bool backwards) {
    Impl& d = *d_;
    const int n = static_cast<int>(d.rows.size());
    const int rows = Impl::WindowRows(fieldDefs_.size());
    // Some records of the other side come along: a step back and forth over
    // the window's edge (a header's first page looked for) reads nothing.
    const int behind = d.steppedBack ? rows / 4 : 1;
    // Near a jump a few rows do: a scan reads whole windows once it has gone
    // past the rows read at the jump.
    const bool few = d.steps < Impl::kJumpRows;
    const int start = few         ? std::max(0, pos - (d.steppedBack ? Impl::kJumpRows - 1 : 1))
                      : backwards ? std::max(0, std::min(n, pos + 2) - rows)
                                  : std::max(0, pos - behind);
    const int marks = few ? Impl::kJumpRows : rows;
    const int end = std::min(n, start + std::min(rows, marks));
    std::unique_ptr<sql::Statement>& select = few ? d.selectFew : d.selectWindow;
    if (!select) {
        std::string list;
        for (int i = 0; i < marks; ++i) list += i ? ", ?" : "?";
        select = std::make_unique<sql::Statement>(
            d.db, "SELECT rowid, * FROM " + d.target + " WHERE rowid IN (" + list + ")", d.context);
    }
    sql::Statement& st = *select;
    for (int i = 0; i < marks; ++i) {
        if (start + i < end)
            sqlite3_bind_int64(st.get(), i + 1, d.rows[start + i].rowid);
        else
            sqlite3_bind_null(st.get(), i + 1);
    }
    // Taken before the read: a commit in between makes the window look older
    // than it is, never newer.
    if (!ReadOnly && d.OnOwn()) d.winVersion = d.DataVersion();
    d.winWrites = d.writes->load();
    std::unordered_map<long long, int> slot;
    for (int p = start; p < end; ++p) slot[d.rows[p].rowid] = p - start;
    d.win.assign(end - start, Record(fieldDefs_.size()));
    try {
        while (st.Step()) {
            auto it = slot.find(sqlite3_column_int64(st.get(), 0));
            if (it == slot.end()) continue;
            Record& r = d.win[it->second];
            for (size_t i = 0; i < fieldDefs_.size(); ++i)
                if (sqlite3_column_type(st.get(), static_cast<int>(i) + 1) != SQLITE_NULL)
                    r[i] = st.Column(static_cast<int>(i) + 1, fieldDefs_[i].type);
        }
    } catch (...) {
        st.Reset();
        d.DropWindow();
        throw;
    }
    st.Reset();  // releases the read lock
    d.winStart = start;
}

namespace {

// Binds a record to a write statement without copying its texts; a field
// bound null already is left: most fields of a payroll row are empty.
void BindRecord(sql::Statement& st, std::vector<char>& nulls, const Record& rec, const FieldDefs& defs) {
    for (size_t i = 0; i < defs.size(); ++i) {
        const bool null = rec[i].IsBlank();
        if (null && nulls[i]) continue;
        st.BindKept(static_cast<int>(i) + 1, rec[i], defs[i].type);
        nulls[i] = null;
    }
}

}  // namespace

int Table::InternalPost(Record& rec, bool inserting, int pos) {
    EnsureRows();
    Impl& d = *d_;
    if (!d.range.empty() && !d.InRange(d.KeyOf(rec), fieldDefs_))
        throw DatabaseError(d.context + ": A rekord kívül esik a tábla szűrt tartományán");
    // An edit that changed nothing, inside the transaction it began in and
    // with no other write to the file since: the file holds the record as it
    // stands, and a sheet pass that leaves most pages as they are writes none.
    if (!inserting && d.txDb && !WhilePostLocked && d.editTx != 0 && d.editTx == d.txSerial &&
        d.writes->load() == d.editWrites && d.rows[pos].rowid == d.editRowid &&
        d.editBase.size() == fieldDefs_.size() && rec.size() >= fieldDefs_.size() &&
        std::equal(d.editBase.begin(), d.editBase.end(), rec.begin()))
        return pos;
    // Outside a transaction an update's look at the stored row, and the
    // post's own check, go under one lock with the write.
    const bool ownLock = !d.txDb && sqlite3_get_autocommit(d.db) && (!inserting || WhilePostLocked);
    if (ownLock) d.own->Exec("BEGIN IMMEDIATE", d.context);
    const int n = static_cast<int>(fieldDefs_.size());
    bool kept = false, indexCurrent = false;
    Record key;
    long long rowid = 0;
    try {
        if (WhilePostLocked) WhilePostLocked();
        ++d.contentVersion;
        d.cacheValid = false;
        kept = d.KeepWindow(false);
        for (int i = 0; i < n; ++i) {
            if (fieldDefs_[i].type == FieldType::AutoInc && rec[i].IsNull() && inserting) {
                sql::Statement st(
                    d.db,
                    "SELECT COALESCE(MAX(" + sql::Quote(fieldDefs_[i].name) + "), 0) + 1 FROM " + d.target,
                    d.context);
                st.Step();
                rec[i] = Variant(static_cast<long long>(sqlite3_column_int64(st.get(), 0)));
            }
        }
        RefuseBlankKeyTwice(rec, inserting ? nullptr : &d.rows[pos].rowid);
        indexCurrent = d.IndexCurrent();
        key = d.KeyOf(rec);
        if (inserting) {
            if (!d.insertRow) {
                std::string cols, marks;
                for (int i = 0; i < n; ++i) {
                    cols += (i ? ", " : "") + sql::Quote(fieldDefs_[i].name);
                    marks += i ? ", ?" : "?";
                }
                d.insertRow = std::make_unique<sql::Statement>(
                    d.db, "INSERT INTO " + d.target + " (" + cols + ") VALUES (" + marks + ")", d.context);
                d.insertNulls.assign(n, 1);  // a new statement's parameters are null
            }
            sql::Statement& st = *d.insertRow;
            BindRecord(st, d.insertNulls, rec, fieldDefs_);
            st.Execute();
            rowid = sqlite3_last_insert_rowid(d.db);
        } else {
            if (!d.updateRow) {
                std::string sets;
                for (int i = 0; i < n; ++i) sets += (i ? ", " : "") + sql::Quote(fieldDefs_[i].name) + " = ?";
                d.updateRow = std::make_unique<sql::Statement>(
                    d.db, "UPDATE " + d.target + " SET " + sets + " WHERE rowid = ?", d.context);
                d.updateNulls.assign(n, 1);
            }
            sql::Statement& st = *d.updateRow;
            rowid = d.rows[pos].rowid;
            d.RefuseChangedSinceEdit(rowid, d.rows[pos].key, fieldDefs_);
            BindRecord(st, d.updateNulls, rec, fieldDefs_);
            sqlite3_bind_int64(st.get(), n + 1, rowid);
            st.Execute();
            if (sqlite3_changes(d.db) == 0) {
                d.DropWindow();
                throw EngineError(SQLITE_NOTFOUND, d.context + ": A rekordot egy másik felhasználó törölte");
            }
        }
        if (ownLock) d.own->Exec("COMMIT", d.context);
    } catch (...) {
        if (ownLock) d.RollbackOwn();
        throw;
    }
    bool samePlace = false;  // an update that left the order keys as they were
    if (!inserting) {
        samePlace = d.CompareKeys(d.rows[pos].key, key, d.keySlots.size(), fieldDefs_) == 0;
        if (samePlace)
            d.rows[pos].key = std::move(key);
        else
            d.rows.erase(pos);
    }
    // The window follows the write: the row leaves its old place and takes
    // a slot at its new one, holding what a read would give back (empty, so
    // read when asked for, where that is not plain), so the neighbours need
    // no new read.
    const bool keep = d.KeepWindowAfterWrite(kept);
    if (indexCurrent) d.rowsWrites = d.writes->load();
    const FieldDefs& defs = fieldDefs_;
    // The record itself becomes what is kept of it: it is not needed as it was.
    Record& stored = rec;
    const bool plain = ToStoredForm(stored, defs);
    int at = pos;
    if (samePlace) {
        if (keep && d.InWindow(pos)) d.win[pos - d.winStart] = plain ? stored : Record();
    } else {
        if (keep && !inserting) d.WindowErase(pos);
        Impl::Entry e{rowid, std::move(key)};
        at = d.rows.UpperBound(
            e, [&](const Impl::Entry& a, const Impl::Entry& b) { return d.Compare(a, b, defs) < 0; });
        d.rows.insert(at, std::move(e));
        if (keep) {
            const int slot = d.WindowInsert(at);
            if (slot >= 0 && plain) d.win[slot] = stored;
        }
    }
    d.cacheValid = plain;
    if (plain) {
        d.cached = std::move(stored);
        d.cachedRowid = rowid;
        d.cachedWrites = d.writes->load();
    }
    return at;
}

// An empty key field is NULL in the file, and SQLite's key takes no two NULLs
// for equal, so a second row with the same key and an empty key field (a
// payroll row without a standing item, SF_RJSORSZAM) would slip in. The key
// index of the shared tables treats an empty value as a value: refuse it as a
// key violation, as every other duplicate is refused.
void Table::RefuseBlankKeyTwice(const Record& rec, const long long* ownRowid) {
    Impl& d = *d_;
    if (std::none_of(d.primarySlots.begin(), d.primarySlots.end(), [&](int s) { return rec[s].IsBlank(); }))
        return;
    if (!d.selectSameKey) {
        std::string where;
        for (int s : d.primarySlots) where += sql::Quote(fieldDefs_[s].name) + " IS ? AND ";
        d.selectSameKey = std::make_unique<sql::Statement>(
            d.db, "SELECT 1 FROM " + d.target + " WHERE " + where + "rowid IS NOT ? LIMIT 1", d.context);
    }
    sql::Statement& st = *d.selectSameKey;
    int i = 0;
    for (int s : d.primarySlots) st.BindKept(++i, rec[s], fieldDefs_[s].type);
    if (ownRowid)
        sqlite3_bind_int64(st.get(), ++i, *ownRowid);
    else
        sqlite3_bind_null(st.get(), ++i);
    bool found;
    try {
        found = st.Step();
    } catch (...) {
        st.Reset();
        throw;
    }
    st.Reset();
    if (found) throw EngineError(EngineError::KeyViolation, d.context + ": " + sql::kKeyViolation);
}

void Table::InternalDelete(int pos) {
    EnsureRows();
    Impl& d = *d_;
    ++d.contentVersion;
    d.cacheValid = false;
    const bool kept = d.KeepWindow(false);
    if (!d.deleteRow)
        d.deleteRow =
            std::make_unique<sql::Statement>(d.db, "DELETE FROM " + d.target + " WHERE rowid = ?", d.context);
    sql::Statement& st = *d.deleteRow;
    sqlite3_bind_int64(st.get(), 1, d.rows[pos].rowid);
    const bool indexCurrent = d.IndexCurrent();
    st.Execute();
    d.rows.erase(pos);
    if (d.KeepWindowAfterWrite(kept)) d.WindowErase(pos);
    if (indexCurrent) d.rowsWrites = d.writes->load();
}

void Table::DeleteRecords(const std::vector<Bookmark>& marks) {
    CheckActive();
    CheckBrowseMode();
    if (!CanModify()) throw DatabaseError("Az adatok csak olvashatók, nem módosíthatók");
    if (marks.empty()) return;
    EnsureRows();
    Impl& d = *d_;
    ++d.contentVersion;
    d.cacheValid = false;
    const bool indexCurrent = d.IndexCurrent();
    const bool ownLock = !d.txDb && sqlite3_get_autocommit(d.db);
    std::unordered_set<long long> gone;  // those deleted
    // The row index and the cursor follow what was deleted, also when a
    // delete fails inside a transaction (an own lock rolls back them all).
    const auto follow = [&] {
        ++*d.writes;
        d.DropWindow();
        if (!gone.empty()) {
            std::vector<Impl::Entry> left;
            left.reserve(static_cast<size_t>(d.rows.size()));
            d.rows.ForEach([&](const Impl::Entry& e) {
                if (!gone.count(e.rowid)) left.push_back(e);
            });
            d.rows.clear();
            for (Impl::Entry& e : left) d.rows.push_back(std::move(e));
        }
        if (indexCurrent) d.rowsWrites = d.writes->load();
        Resync(0);
    };
    try {
        if (ownLock) d.own->Exec("BEGIN IMMEDIATE", d.context);
        if (!d.deleteRow)
            d.deleteRow = std::make_unique<sql::Statement>(
                d.db, "DELETE FROM " + d.target + " WHERE rowid = ?", d.context);
        sql::Statement& st = *d.deleteRow;
        for (const Bookmark& b : marks) {
            if (!b || gone.count(*b)) continue;
            sqlite3_bind_int64(st.get(), 1, *b);
            st.Execute();
            gone.insert(*b);
        }
        if (ownLock) d.own->Exec("COMMIT", d.context);
    } catch (...) {
        if (ownLock) d.RollbackOwn();
        if (ownLock) gone.clear();
        follow();
        throw;
    }
    follow();
}

void Table::InternalEdit() {
    // Inside a transaction nobody else writes the file: the record last read
    // or posted stands unless another table of this process wrote it since.
    if (!d_->txDb || d_->writes->load() != d_->cachedWrites) d_->cacheValid = false;
    d_->KeepWindow(true);
    // The record is read again on its own (what another workstation saved
    // meanwhile); an edit that moves on to another record (page by page)
    // must not pay for a window of its neighbours.
    d_->readOne = true;
    d_->readAheadStands = d_->txDb && d_->winStart >= 0;
}

void Table::InternalEditBegun(const Record& stored) {
    Impl& d = *d_;
    d.editBase.assign(stored.begin(), stored.begin() + static_cast<long>(fieldDefs_.size()));
    d.editRowid = *StoredBookmark(CurrentPos());
    d.editTx = d.txSerial;
    d.editWrites = d.writes->load();
}

// Exact search on leading fields of the order: a binary search on the keys.
int Table::FindMatching(const std::vector<Field*>& keys, const std::vector<Variant>& values,
                        LocateOptions opt) {
    EnsureRows();
    Impl& d = *d_;
    if (opt.caseInsensitive || opt.partialKey || keys.empty() || keys.size() > d.keySlots.size()) return -2;
    Record target(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        size_t k = 0;
        while (k < keys.size() &&
               !(keys[k]->Kind() == FieldKind::Data && keys[k]->FieldNo() == d.keySlots[i]))
            ++k;
        if (k == keys.size()) return -2;
        const Variant v = keys[k]->Convert(values[k]);
        target[i] = v.IsBlank() ? Variant() : v;
    }
    const FieldDefs& defs = fieldDefs_;
    const size_t n = keys.size();
    const int p = d.rows.PartitionPoint(
        [&](const Impl::Entry& e) { return d.CompareKeys(e.key, target, n, defs) < 0; });
    if (p >= d.rows.size() || d.CompareKeys(d.rows[p].key, target, n, defs) != 0) return -1;
    return p;
}

std::vector<Bookmark> Table::KeyMatches(const std::string& field, const Variant& value) {
    CheckActive();
    EnsureRows();
    Impl& d = *d_;
    const Field& f = FieldByName(field);
    size_t k = 0;
    while (k < d.keySlots.size() && !(f.Kind() == FieldKind::Data && f.FieldNo() == d.keySlots[k])) ++k;
    if (k == d.keySlots.size())
        throw DatabaseError(d.context + ": A(z) " + field + " mező nem része a rendezésnek");
    // Compared as Locate compares: blank with blank, texts as they are.
    const bool text = IsTextType(f.DataType());
    const Variant want = value.IsBlank() ? Variant() : text ? Variant(value.ToString()) : f.Convert(value);
    std::vector<Bookmark> out;
    d.rows.ForEach([&](const Impl::Entry& e) {
        const Variant& v = e.key[k];
        if (v.IsNull() || want.IsNull() ? v.IsNull() && want.IsNull() : v == want) out.emplace_back(e.rowid);
    });
    return out;
}

Record Table::OrderKeyAt(int recNo) {
    CheckActive();
    if (FilterActive())
        throw DatabaseError(d_->context + ": Szűrt táblán a kulcs szerinti sorszám nem kérhető");
    EnsureRows();
    if (recNo < 1 || recNo > static_cast<int>(d_->rows.size())) return {};
    return d_->rows[recNo - 1].key;
}

std::vector<Record> Table::OrderKeys() {
    CheckActive();
    EnsureRows();
    std::vector<Record> out;
    out.reserve(d_->rows.size());
    d_->rows.ForEach([&](const Impl::Entry& e) { out.push_back(e.key); });
    return out;
}

int Table::KeyRecNo(const std::vector<Variant>& values) {
    CheckActive();
    Impl& d = *d_;
    if (FilterActive())
        throw DatabaseError(d.context + ": Szűrt táblán a kulcs szerinti sorszám nem kérhető");
    if (d.keyFields.size() != d.keySlots.size()) {
        d.keyFields.clear();
        for (int slot : d.keySlots) d.keyFields.push_back(FindField(fieldDefs_[slot].name));
    }
    std::vector<Field*> keys;
    for (size_t i = 0; i < values.size() && i < d.keyFields.size(); ++i) {
        if (!d.keyFields[i])
            throw DatabaseError(d.context + ": Nincs ilyen mező: " + fieldDefs_[d.keySlots[i]].name);
        keys.push_back(d.keyFields[i]);
    }
    if (keys.size() != values.size())
        throw DatabaseError(d.context + ": Több kulcsérték, mint ahány mezője a rendezésnek van");
    const int p = FindMatching(keys, values, {});
    return p >= 0 ? p + 1 : 0;
}

namespace {

// The stored columns of `fields` ("A", "B" quoted, comma separated; "" for
// none) and their types; a calculated or lookup field throws.
std::string StoredColumns(const Table& t, const FieldDefs& defs, const std::vector<std::string>& fields,
                          const std::string& context, std::vector<FieldType>& types) {
    std::string cols;
    for (const std::string& name : fields) {
        const Field& f = t.FieldByName(name);
        if (f.Kind() != FieldKind::Data)
            throw DatabaseError(context + ": A(z) " + name + " mező nincs tárolva a táblában");
        cols += (cols.empty() ? "" : ", ") + sql::Quote(defs[f.FieldNo()].name);
        types.push_back(f.DataType());
    }
    return cols;
}

}  // namespace

std::vector<Record> Table::StoredValues(const std::vector<std::string>& fields,
                                        const std::vector<Bookmark>& marks) {
    CheckActive();
    CheckBrowseMode();
    Impl& d = *d_;
    std::vector<FieldType> types;
    const std::string stored = StoredColumns(*this, fieldDefs_, fields, d.context, types);
    const std::string cols = stored.empty() ? "rowid" : "rowid, " + stored;
    std::vector<Record> out(marks.size(), Record(fields.size()));
    constexpr size_t kChunk = 256;
    for (size_t from = 0; from < marks.size(); from += kChunk) {
        const size_t n = std::min(kChunk, marks.size() - from);
        std::string list;
        for (size_t i = 0; i < n; ++i) list += i ? ", ?" : "?";
        sql::Statement st(d.db, "SELECT " + cols + " FROM " + d.target + " WHERE rowid IN (" + list + ")",
                          d.context);
        std::unordered_multimap<long long, size_t> at;
        for (size_t i = 0; i < n; ++i) {
            const Bookmark& b = marks[from + i];
            if (b) {
                sqlite3_bind_int64(st.get(), static_cast<int>(i) + 1, *b);
                at.emplace(*b, from + i);
            } else {
                sqlite3_bind_null(st.get(), static_cast<int>(i) + 1);
            }
        }
        while (st.Step()) {
            const auto [first, last] = at.equal_range(sqlite3_column_int64(st.get(), 0));
            if (first == last) continue;
            Record& r = out[first->second];
            for (size_t c = 0; c < fields.size(); ++c)
                if (sqlite3_column_type(st.get(), static_cast<int>(c) + 1) != SQLITE_NULL)
                    r[c] = st.Column(static_cast<int>(c) + 1, types[c]);
            for (auto it = std::next(first); it != last; ++it) out[it->second] = r;
        }
    }
    return out;
}

void Table::EachStoredValues(const std::vector<std::string>& fields,
                             const std::function<void(const Record&)>& row) {
    CheckActive();
    CheckBrowseMode();
    const LockHold hold;  // the statement's read lock, while `row` runs
    Impl& d = *d_;
    std::vector<FieldType> types;
    const std::string cols = StoredColumns(*this, fieldDefs_, fields, d.context, types);
    sql::Statement st(d.db, "SELECT " + (cols.empty() ? "NULL" : cols) + " FROM " + d.target, d.context);
    Record values(fields.size());
    while (st.Step()) {
        for (size_t c = 0; c < fields.size(); ++c) values[c] = st.Column(static_cast<int>(c), types[c]);
        row(values);
    }
}

void Table::UpdateFieldDefs() {
    if (!Active()) fieldDefs_ = ReadTableStructure(DatabaseName, TableName);
}

void Table::UseTransaction(void* sqliteDb, const std::string& schema) {
    d_->txDb = static_cast<sqlite3*>(sqliteDb);
    d_->txSchema = schema;
    static std::atomic<unsigned long long> serials{0};
    d_->txSerial = sqliteDb ? ++serials : 0;
    // What was read before the transaction took its locks may be older.
    if (sqliteDb) d_->cacheValid = false;
    if (Active()) {
        d_->UseLink();
        d_->KeepWindow(true);
    }
}

std::shared_ptr<sql::Connection> Table::OwnConnection() const {
    return Active() && !ReadOnly && !d_->txDb ? d_->own : nullptr;
}

bool Table::FileReplaced() const {
    if (!Active() || !d_->own) return false;
    int moved = 0;
    return sqlite3_file_control(d_->own->get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved;
}

std::optional<FileStamp> Table::Stamp() const {
    if (!Active() || !d_->own) return std::nullopt;
    sqlite3* db = d_->own->get();
    const bool known = d_->stampedOwn.lock() == d_->own;
    struct stat st {};
    if (!known && ::stat(d_->path.c_str(), &st) != 0) return std::nullopt;
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return std::nullopt;
    unsigned char b[4] = {};
    if (file->pMethods->xRead(file, b, sizeof b, 24) != SQLITE_OK) return std::nullopt;
    // Asked after the path: a file put in its place since is not the one
    // read. Not replaced, the path named the open file when it was stat'ed.
    if (FileReplaced()) return std::nullopt;
    if (!known) {
        d_->ownFile = {static_cast<unsigned long long>(st.st_dev),
                       static_cast<unsigned long long>(st.st_ino)};
        d_->stampedOwn = d_->own;
    }
    FileStamp stamp = d_->ownFile;
    stamp.counter = std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 |
                    std::uint32_t(b[3]);
    return stamp;
}

void Table::ReleaseStatements() { d_->ResetCursors(); }

void Table::ReadAgain() {
    d_->rowsRead = false;
    if (Active()) Refresh();
}

void Table::CreateTable() {
    CheckInactive();
    FieldDefs defs = fieldDefs_;
    if (HasPersistentFields() || defs.empty()) {
        defs.clear();
        for (int i = 0; i < FieldCount(); ++i)
            if (Fields(i).Kind() == FieldKind::Data)
                defs.push_back(
                    {Fields(i).FieldName(), Fields(i).DataType(), Fields(i).Size(), Fields(i).Required});
    }
    db::CreateTable(DatabaseName, TableName, defs, PrimaryIndexFields);
}

void Table::DeleteTable() {
    CheckInactive();
    db::DeleteTable(DatabaseName, TableName);
}

void Table::EmptyTable() {
    if (Active()) {
        CheckBrowseMode();
        sql::Statement st(d_->db, "DELETE FROM " + d_->target, d_->context);
        st.Step();
        ++*d_->writes;
        InternalRefresh();
        Resync(0);
        return;
    }
    const std::string path = FilePath();
    sql::Connection c(path, false, false, BaseName(TableName));
    c.Exec("DELETE FROM " + sql::Quote(InnerTableName(c, BaseName(TableName))), BaseName(TableName));
}

}  // namespace db

// Tables: one SQLite file <folder>/<Name>.DB per table, holding one table of
// that name whose primary key is the table's primary index. Rows are read in
// key order (or in the order of IndexFieldNames); every Post and Delete is
// written through to the file and durable when it returns. Table names
// resolve case-insensitively. The post of an edit whose record the file no
// longer holds as it was when the edit began (another workstation saved or
// deleted it meanwhile) is refused, writing nothing: EngineError
// RecordChanged or RecordDeleted, naming the record.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Dataset.h"

namespace db {

namespace sql {
class Connection;
}

// A table file as it stood: which file (a restore puts another one in its
// place) and the change counter SQLite keeps in its header, which every
// commit to the file moves. Two equal stamps mean nobody committed to the
// file between them.
struct FileStamp {
    unsigned long long device = 0, inode = 0;
    std::uint32_t counter = 0;
    bool operator==(const FileStamp&) const = default;
};

// --- Table files ------------------------------------------------------------
// `databaseName` is an alias or a folder path.

// The table's file; an existing file whose name differs only in case is
// found; a missing one gives <folder>/<Name>.DB.
std::string TableFilePath(const std::string& databaseName, const std::string& tableName);
bool TableExists(const std::string& databaseName, const std::string& tableName);
// Creates the table from field definitions with a primary index on the fields
// of `primaryIndex` (";"-separated, blanks allowed; blank: no index). An
// existing table of that name is replaced whole. Throws DatabaseError.
void CreateTable(const std::string& databaseName, const std::string& tableName, const FieldDefs& defs,
                 const std::string& primaryIndex);
// A secondary index: its fields in order (texts in byte order: a statement
// uses it for a text compared COLLATE BINARY); `setOnly`, only the rows whose
// first field is set; the query planner's figures of it ("rows, then rows per
// value of its first field, of its first two, ...", sqlite_stat1), so a
// statement uses the index its conditions narrow most, not the one with the
// most of them.
struct IndexSpec {
    std::string name;
    std::vector<std::string> fields;
    bool setOnly = false;
    std::string figures;
};
// Gives the table the indexes it lacks, and the figures of them and of its
// primary key (`keyFigures`, none when empty) that it does not hold, in one
// transaction; a table that has them all is not written. A copy of the table
// keeps them. Throws DatabaseError (a table another connection holds locked).
void EnsureIndexes(const std::string& databaseName, const std::string& tableName,
                   const std::vector<IndexSpec>& indexes, const std::string& keyFigures);
// Copies a table (a consistent snapshot) over `target`, replacing it.
void CopyTable(const std::string& databaseName, const std::string& source, const std::string& target);
void DeleteTable(const std::string& databaseName, const std::string& tableName);
// Copies a table file to `to` as one consistent state, read under the engine's
// shared lock while other connections and processes go on writing it (their
// locks stay intact). `to` is created or replaced and gets the source's
// modification time. Throws DatabaseError (also for a file that is no table).
void SnapshotTableFile(const std::string& from, const std::string& to);
// Whether a table file passes the engine's quick check of its pages and
// records; a file that cannot be opened as a table is not sound. Meant for
// copies no other connection writes (a backup's or a restore's).
bool TableFileSound(const std::string& path);
// Whether a file name is that of a temporary table, "<table>.DB.tmp<digits>",
// which a copy or creation writes before it takes the table's place, or of
// such a file's journal.
bool IsTempTableFile(const std::string& name);
// Whether a file name is that of the super-journal SQLite writes beside a
// table file while it commits over several attached ones ("<table>.DB-mj" and
// nine characters).
bool IsSuperJournal(const std::string& name);
// Removes the temporary tables (and their journals) of a folder that a killed
// copy or creation left; those a live process still writes stay. Returns the
// names removed.
std::vector<std::string> RemoveAbandonedTempTables(const std::string& folder);
// The stored structure and the primary index fields of a table file.
FieldDefs ReadTableStructure(const std::string& databaseName, const std::string& tableName,
                             std::string* primaryIndex = nullptr);

class Table : public Dataset {
public:
    Table();
    ~Table() override;

    std::string DatabaseName;  // alias or folder
    std::string TableName;     // "Szamfejt_001", also "NyugP.DB"
    // Another order of the rows (";"-separated fields, texts in Hungarian
    // order); empty: the primary index.
    std::string IndexFieldNames;
    // The primary index CreateTable() gives the table.
    std::string PrimaryIndexFields;

    std::string FilePath() const { return TableFilePath(DatabaseName, TableName); }
    // Whether the file the open table reads was replaced or removed since it
    // was opened (another workstation's restore): its rows are not the file's.
    bool FileReplaced() const;
    // The stamp of the file the open table reads; none when it is closed or
    // its file was replaced. Taken without a lock: taken before the rows it
    // vouches for are read, it is never newer than they are; taken under a
    // transaction's lock, it is the file's as committed.
    std::optional<FileStamp> Stamp() const;
    bool Exists() const { return TableExists(DatabaseName, TableName); }
    // Creates the table from the field definitions (or the persistent fields)
    // and PrimaryIndexFields; the table must be closed.
    void CreateTable();
    void DeleteTable();
    // Deletes every row.
    void EmptyTable();
    // Run by every post once the table's file is locked for it (by the
    // post's own transaction, or by the Transaction the table writes
    // through), before the row is written. What it throws refuses the post:
    // nothing is written and the record stays in insert or edit state. A
    // check of another table there excludes that table's writers that take
    // this file too, before their commit (a delete guarded by this table's
    // rows).
    std::function<void()> WhilePostLocked;
    // Posts and deletes are already on disk when they return; these keep the
    // callers' flush-and-save step meaningful and cheap.
    void FlushBuffers() {}
    void SaveChanges() {}

    std::string KeyFieldNames() const override;
    void UpdateFieldDefs() override;
    // Bookmarks, in the table's order, of the stored records whose `field`,
    // one of the fields of the order, equals `value` as Locate compares; the
    // keys of the order are at hand, so no record is read (a month's rows of
    // a year table ordered by employee first). Throws DatabaseError for a
    // field outside the order.
    std::vector<Bookmark> KeyMatches(const std::string& field, const Variant& value);
    // The values of the order's fields of every stored record, in the table's
    // order (an empty value is null); no record is read.
    std::vector<Record> OrderKeys();
    // The values of the order's fields of the record at `recNo` (RecNo), as
    // OrderKeys gives them, read without the record: whether the next record
    // still belongs to a group is told without reading it. Empty past the
    // last record. Throws DatabaseError while a filter is active.
    Record OrderKeyAt(int recNo);
    // The record number (RecNo) of the first record whose leading fields of
    // the order equal `values`, as Locate compares, found by a binary search
    // on the order's keys without reading a record; 0 when there is none.
    // Throws DatabaseError while a filter is active.
    int KeyRecNo(const std::vector<Variant>& values);
    // Deletes the stored records with these bookmarks (one already gone is
    // passed over) in one pass, reading none of them and none of the rest:
    // a run clearing a month's pages. Outside a transaction under one lock.
    // The cursor goes to the first record; the delete events do not run.
    void DeleteRecords(const std::vector<Bookmark>& marks);
    // Some fields of the records with these bookmarks, as the file holds them
    // (posted changes included), read without their other fields: a month's
    // tax ids of a year's wide declaration sheet. One record per bookmark, in
    // the order of `fields`; a gone record's values are null.
    std::vector<Record> StoredValues(const std::vector<std::string>& fields,
                                     const std::vector<Bookmark>& marks);
    // Hands `row` some fields of every record the file holds (posted changes
    // included), the range and the filter aside, in no particular order: one
    // pass over the file that holds none of its keys (a year's sheet pages
    // counted by header).
    void EachStoredValues(const std::vector<std::string>& fields,
                          const std::function<void(const Record&)>& row);
    // Shows only the records whose first fields of the order equal `values`
    // (each of its field's kind; a blank value: an empty field; texts
    // compared as they are), read
    // through the table's key: an employee's rows of a year's payroll table
    // cost what his rows cost. Empty: every record. The cursor goes to the
    // range's first record. Posting a record outside the range is refused.
    void SetRange(std::vector<Variant> values);
    void CancelRange() { SetRange({}); }
    const std::vector<Variant>& Range() const;
    // Changes whenever what the table gives may have changed: its rows read
    // again from the file (a refresh after a commit), a post or a delete of
    // its own, a close. Values drawn from the table are read again only then.
    long long ContentVersion() const;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    int StoredCount() override;
    bool HasStored() override;
    int AppendPosition() override { return 0; }
    void ReadStored(int pos, Record& rec) override;
    Bookmark StoredBookmark(int pos) override;
    int FindBookmark(const Bookmark& b) override;
    int InternalPost(Record& rec, bool inserting, int pos) override;
    void InternalDelete(int pos) override;
    bool InternalCanModify() const override;
    void InternalRefresh() override;
    void InternalEdit() override;
    void InternalEditBegun(const Record& stored) override;
    int FindMatching(const std::vector<Field*>& keys, const std::vector<Variant>& values,
                     LocateOptions opt) override;

private:
    friend class Transaction;
    void RefuseBlankKeyTwice(const Record& rec, const long long* ownRowid);
    // Routes the table's reads and writes through a transaction's connection
    // (nullptr: back to its own).
    void UseTransaction(void* sqliteDb, const std::string& schema);
    // The table's own connection while it is open for writing, for a
    // transaction over its file alone; shared, so a Close inside the
    // transaction leaves it to the transaction.
    std::shared_ptr<sql::Connection> OwnConnection() const;
    void ReleaseStatements();
    // Reads the rows again even where the file looks unchanged: after a
    // rollback the row index still holds the writes rolled back.
    void ReadAgain();
    void ReadWindow(int pos, bool backwards);
    // The row ids and keys of the order (of the range), read at the first
    // need after an opening: a table opened and read no further than its
    // first record costs no more than that record.
    void LoadRows();
    void EnsureRows();
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// A range for a scope (Table::SetRange): the table shows it until the scope
// ends, and then what it showed before; a record left in insert or edit
// state by a failure is cancelled first.
class ScopedRange {
public:
    ScopedRange(Table& table, std::vector<Variant> values);
    ~ScopedRange();
    ScopedRange(const ScopedRange&) = delete;
    ScopedRange& operator=(const ScopedRange&) = delete;

private:
    Table& table_;
    std::vector<Variant> before_;
};

}  // namespace db

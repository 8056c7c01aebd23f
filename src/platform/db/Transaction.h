// One transaction over the files of several tables: every write of those
// tables goes through it, and either all of it reaches the disk (Commit) or
// none (Rollback, also when an exception leaves the scope, or the process
// dies before the commit).
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/Table.h"

namespace db {

class Transaction {
public:
    // The tables need not be open; their DatabaseName and TableName must name
    // existing files. Throws EngineError (a table locked by another process, a
    // missing file). `work` names what the transaction saves, for the message
    // of a recovery (RecoverTransactions).
    //
    // One connection holds at most eleven files (SQLite's attach limit); more
    // tables are spread over several connections, the largest files on the
    // last one. The files of the others are copied when the transaction
    // starts, into a recovery folder beside the last connection's first file
    // that holds a mark of the transaction; the commit completes the mark,
    // then commits the connections in order. When a later one fails the files
    // already committed are put back from their copies; when the process dies
    // between the commits, the next start's RecoverTransactions does it (or
    // keeps the whole when the last one got committed).
    //
    // Over several files it first takes each folder's gate (FolderGate,
    // Commit); an open table whose file a restore replaced before that is
    // refused (EngineError, "A céget egy másik munkaállomás visszatöltése
    // lecserélte..."): nothing is written.
    //
    // Gate::Always takes the gate over one file too: a save made of several
    // one-file transactions (the payroll save) holds it from the first to
    // the end of the last, so a swap never lands between its write and its
    // commit. A transaction begun while another of this process holds its
    // folder's gate shares that gate: the folder is locked once.
    enum class Gate { SeveralFiles, Always };
    explicit Transaction(std::vector<Table*> tables, std::string work = {}, Gate gate = Gate::SeveralFiles);
    Transaction(std::initializer_list<Table*> tables) : Transaction(std::vector<Table*>(tables)) {}
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();
    // Undoes every change; open tables re-read their rows.
    void Rollback();
    bool Active() const { return active_; }

    // Called between the commits of several connections and after the last,
    // before the mark goes, with the number of those committed (tests stop
    // the process there).
    static void SetCommitCheckpoint(void (*checkpoint)(size_t committed));

private:
    void Detach();
    void ReleaseGates();
    void RollbackFrom(size_t group, std::exception_ptr& failed);
    void PutBackBefore(size_t group);
    std::vector<Table*> tables_;
    struct Link;
    std::unique_ptr<Link> link_;
    bool active_ = false;
};

// A transaction over several table files and a copy of a whole folder's
// tables (a backup) exclude each other, in every process on every
// workstation: a copy never holds a part of such a transaction's commit, and
// a swap never replaces its files under it. The lock is the system's on the
// folder itself, shared by the commits (which never meet one another: each
// holds its own tables) and exclusive for the copy; it goes with the process.
// A commit over one file needs none: the engine keeps it whole for a copy.
// Work of several commits that must not be copied half done (a company being
// made) holds a Commit gate from its start to its end. A swap of the
// folder's tables (a restore) holds it exclusive as a copy does, so no
// commit, company being made or backup meets it.
class FolderGate {
public:
    enum Kind { Commit, Copy, Swap };
    // Names what holds the folder while a gate waits, as a sentence without
    // its full stop ("Ebben az adatkönyvtárban egy visszatöltés folyamatban
    // van (...)"); the caller knows the marks its holders leave. Told whether
    // the folder is held exclusive (a backup, or a swap) or shared (commits).
    // Without one, or when it names none (""): a backup, or several tables
    // being saved.
    using Holder = std::function<std::string(bool exclusive)>;
    // Waits for the other kind's holders (at most Wait() milliseconds), then
    // throws EngineError saying who holds the folder and what to do; the
    // waiter (SetWaiter) may stop the wait sooner: GateCancelled. A folder
    // that cannot be opened (none, or no right to it) is not locked: nothing
    // is committed in it either.
    // Without a holder, the one the program registered (SetHolder) names it.
    FolderGate(const std::string& folder, Kind kind, const Holder& holder = {});
    ~FolderGate();
    FolderGate(const FolderGate&) = delete;
    FolderGate& operator=(const FolderGate&) = delete;

    // How long a commit waits for a copy and a copy for the commits (60 s by default).
    static void SetWait(int ms);
    static int Wait();

    // Told, in this process, what a gate waits for once it has waited a
    // moment (kFirstWord ms), then about every kWordEvery ms: who holds the
    // folder (as Holder gives it), what waits (kind) and for how long so far,
    // and told once more with -1 when the wait is over, however it ended.
    // Returns false to stop waiting. The user interface shows it and keeps
    // its windows painted meanwhile. Returns the previous one.
    using Waiter = std::function<bool(const std::string& holder, Kind kind, int waitedMs)>;
    static Waiter SetWaiter(Waiter waiter);
    // Names the holder of `folder` for a gate made without one (the program
    // knows the marks a restore leaves). Returns the previous one.
    using FolderHolder = std::function<std::string(const std::string& folder, bool exclusive)>;
    static FolderHolder SetHolder(FolderHolder holder);
    static constexpr int kFirstWord = 200, kWordEvery = 50;

    // The sentences naming a backup and several tables being saved as the
    // holder, as a waiter is told them.
    static const char* const kBackupHolder;
    static const char* const kSaveHolder;

private:
    int fd_ = -1;
};

// A wait for the gate the waiter stopped: nothing was done.
class GateCancelled : public EngineError {
public:
    using EngineError::EngineError;
};

// A transaction over several connections that a process left between its
// commits, as RecoverTransactions found it.
struct RecoveredTransaction {
    std::string work;                 // as the transaction was given it
    std::vector<std::string> tables;  // the tables' names
    // True: every connection had committed, so the whole stands; false: the
    // files committed first were put back, so none of it stands.
    bool completed = false;
};

// Completes or undoes the transactions left half-committed in `folder` by a
// process that died (a live process's are left alone), and removes their
// recovery folders; a transaction that had committed nothing leaves no trace
// and is not reported. A file another process wrote since is left as it is.
// Also removes the super-journals of commits over several attached files
// that no file needs any more (a process killed at the end of such a
// commit leaves one). Throws EngineError when a file cannot be put back: its
// mark stays for the next try.
std::vector<RecoveredTransaction> RecoverTransactions(const std::string& folder);

// Whether a process that died between the commits of a transaction left it
// in `folder` for RecoverTransactions: its files may hold part of it. Throws
// EngineError when a mark cannot be opened.
bool HasInterruptedTransaction(const std::string& folder);

}  // namespace db

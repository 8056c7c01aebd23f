#include "platform/db/Transaction.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>

#include "platform/db/Engine.h"
#include "platform/db/Locks.h"
#include "platform/db/Sqlite.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/Ownership.h"
#include "platform/os/ScopeGuard.h"
#include "platform/os/SystemError.h"

namespace fs = std::filesystem;

namespace db {

namespace {

// The recovery folders of transactions over several connections, beside the
// last connection's first file; each holds the file "mark" and the copies.
constexpr const char* kRecoveryPrefix = ".tavrina-tx-";
constexpr const char* kMarkFile = "mark";
constexpr const char* kMarkEnd = "end";

void (*commitCheckpoint)(size_t) = nullptr;

// The files one connection holds: its main database and SQLite's limit of
// attached ones.
size_t FilesPerConnection() {
    static const size_t n = [] {
        sql::Connection c(":memory:", false, true, "SQL");
        return static_cast<size_t>(sqlite3_limit(c.get(), SQLITE_LIMIT_ATTACHED, -1)) + 1;
    }();
    return n;
}

// Copies every page of `from` over `to` in one step of SQLite's backup, which
// writes `to` under its own journal; waits for a reader of `to` as a post does.
void CopyPages(sql::Connection& from, sql::Connection& to, const std::string& context) {
    sqlite3_backup* b = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!b) throw sql::MakeError(to.get(), sqlite3_errcode(to.get()), context);
    int rc = SQLITE_OK;
    for (int waited = 0;; waited += 5) {
        rc = sqlite3_backup_step(b, -1);
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || waited >= Engine::LockWait()) break;
        ::usleep(5000);
    }
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) throw sql::MakeError(to.get(), rc, context);
}

// The file change counter of a database of the connection, which every
// commit that changes the file raises by one. Read through the engine's own
// handle of the file: a descriptor of ours, once closed, would drop the locks
// this process holds on it. The connection must hold at least a read lock.
uint32_t ChangeCounter(sqlite3* db, const std::string& schema, const std::string& context) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, schema.c_str(), SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        throw EngineError(SQLITE_IOERR, context + ": a tábla fájlja nem olvasható");
    unsigned char b[4] = {};
    const int rc = file->pMethods->xRead(file, b, sizeof b, 24);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) throw sql::MakeError(db, rc, context);
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

// The counter of a file as it stands once a journal a dead writer left is
// dealt with.
uint32_t StoredChangeCounter(const std::string& path, bool readOnly, const std::string& context) {
    sql::Connection c(path, readOnly, false, context);
    c.Exec("BEGIN", context);
    struct End {
        sql::Connection& c;
        ~End() { sqlite3_exec(c.get(), "COMMIT", nullptr, nullptr, nullptr); }
    } end{c};
    sql::Statement lock(c.get(), "PRAGMA schema_version", context);
    lock.Step();
    return ChangeCounter(c.get(), "main", context);
}

void Sync(const std::string& path, bool folder) {
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) throw EngineError(SQLITE_IOERR, path + ": " + os::ErrorText(errno));
    const int rc = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    if (rc != 0) throw EngineError(SQLITE_IOERR, path + ": " + os::ErrorText(err));
}

// Holds a transaction's recovery folder or its mark (Ownership.h); the
// engine's error when it cannot be opened.
int Hold(const std::string& path, bool folder, bool create) {
    try {
        return folder ? os::HoldFolder(path) : os::HoldFile(path, create);
    } catch (const os::FileError& e) {
        throw EngineError(SQLITE_CANTOPEN, e.what());
    }
}

std::string OneLine(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '\n' ? ' ' : c;
    return out;
}

void RemoveRecoveryFolder(const std::string& folder) {
    std::error_code ec;
    // The mark first: a folder without one holds nothing to recover.
    fs::remove(folder + "/" + kMarkFile, ec);
    fs::remove_all(folder, ec);
}

}  // namespace

namespace {
int gateWaitMs = 60000;
FolderGate::Waiter gateWaiter;
FolderGate::FolderHolder gateHolder;
// The gates those transactions hold, by folder: a transaction begun while
// another of this process holds its folder's gate shares it (a save made of
// several one-file transactions takes the folder once, not once a file).
std::map<std::string, std::weak_ptr<FolderGate>> gatesByFolder;

std::shared_ptr<FolderGate> CommitGate(const std::string& folder) {
    std::weak_ptr<FolderGate>& held = gatesByFolder[folder];
    if (std::shared_ptr<FolderGate> gate = held.lock()) return gate;
    auto gate = std::make_shared<FolderGate>(folder, FolderGate::Commit);
    held = gate;
    return gate;
}
}  // namespace

const char* const FolderGate::kBackupHolder =
    "Az adatkönyvtár mentése folyamatban van (ezen vagy egy másik munkaállomáson)";
const char* const FolderGate::kSaveHolder =
    "Ebben az adatkönyvtárban több tábla rögzítése folyamatban van (ezen vagy egy másik munkaállomáson)";

void FolderGate::SetWait(int ms) { gateWaitMs = ms; }
int FolderGate::Wait() { return gateWaitMs; }

FolderGate::Waiter FolderGate::SetWaiter(Waiter waiter) {
    std::swap(gateWaiter, waiter);
    return waiter;
}

FolderGate::FolderHolder FolderGate::SetHolder(FolderHolder holder) {
    std::swap(gateHolder, holder);
    return holder;
}

FolderGate::FolderGate(const std::string& folder, Kind kind, const Holder& given) {
    const Holder holder =
        given || !gateHolder ? given : [folder](bool exclusive) { return gateHolder(folder, exclusive); };
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    const int how = (kind == Commit ? LOCK_SH : LOCK_EX) | LOCK_NB;
    // Who holds the folder: a commit waits for a copy or a swap only; those
    // wait for each other when not even a shared lock is to be had.
    const auto holderNow = [&]() -> std::string {
        bool exclusive = true;
        if (kind != Commit && ::flock(fd, LOCK_SH | LOCK_NB) == 0) {
            ::flock(fd, LOCK_UN);
            exclusive = false;
        }
        std::string named = holder ? holder(exclusive) : std::string();
        if (named.empty()) named = exclusive ? kBackupHolder : kSaveHolder;
        return named;
    };
    // Tried every millisecond: a commit holds it for the moment of its
    // commits only, and a loop of them leaves short gaps.
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now(), until = start + std::chrono::milliseconds(gateWaitMs);
    std::string named;
    auto namedAt = start;
    int nextWord = kFirstWord;
    // A waiter that was told of the wait is told of its end, however it ends.
    struct Told {
        const std::string& named;
        Kind kind;
        bool told = false;
        ~Told() {
            if (!told || !gateWaiter) return;
            try {
                gateWaiter(named, kind, -1);
            } catch (...) {
            }
        }
    } told{named, kind};
    while (::flock(fd, how) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            // No lock to be had on this file system: nothing to wait for.
            ::close(fd);
            return;
        }
        const auto now = Clock::now();
        const int waited =
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count());
        try {
            if (now >= until) {
                const std::string who = holderNow();
                throw EngineError(
                    SQLITE_BUSY,
                    who + (kind == Commit
                               ? std::string(", ezért a rögzítés nem történt meg: a táblák a korábbi "
                                             "állapotukban vannak. Kérem, várja meg a ") +
                                     (who == kBackupHolder ? "mentés végét" : "végét") + ", és ismételje meg!"
                           : kind == Copy ? ", ezért a mentés nem készült el. Kérem, várjon egy kicsit, "
                                            "és ismételje meg!"
                                          : ", ezért a visszatöltés most nem végezhető el. Kérem, várja meg "
                                            "a végét, és ismételje meg!"));
            }
            if (gateWaiter && waited >= nextWord) {
                // The holder looked up again each second: it may change hands.
                if (named.empty() || now - namedAt >= std::chrono::seconds(1)) {
                    named = holderNow();
                    namedAt = now;
                }
                told.told = true;
                if (!gateWaiter(named, kind, waited))
                    throw GateCancelled(
                        SQLITE_INTERRUPT,
                        kind == Commit ? "A várakozás megszakítva, ezért a rögzítés nem történt "
                                         "meg: a táblák a korábbi állapotukban vannak."
                        : kind == Copy ? "A várakozás megszakítva, ezért a mentés nem készült el."
                                       : "A várakozás megszakítva, ezért a visszatöltés most "
                                         "nem végezhető el.");
                nextWord = waited + kWordEvery;
            }
        } catch (...) {
            ::close(fd);
            throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    fd_ = fd;
}

FolderGate::~FolderGate() {
    if (fd_ >= 0) ::close(fd_);
}

struct Transaction::Link {
    struct Group {
        std::shared_ptr<sql::Connection> conn;
        std::string context;               // the first table's name in messages
        std::vector<std::string> files;    // main first, then the attached ones
        std::vector<std::string> schemas;  // of each file on the connection
        std::vector<uint32_t> counters;    // each file's change counter at the start
        bool open = false;                 // BEGIN done, neither COMMIT nor ROLLBACK yet
    };
    std::vector<Group> groups;
    // Over several files: each folder's gate, until the commit or rollback ended.
    std::vector<std::shared_ptr<FolderGate>> gates;
    // From the start until the commit or rollback ended, gates let go.
    std::optional<LockHold> hold;
    std::string work;
    // The recovery folder (several groups only): the files of every group but
    // the last as they were at the start, and the mark.
    std::string folder;
    int markFd = -1;
    bool keepFolder = false;  // a failed put-back leaves it to the next start

    off_t markSize = 0;

    static std::string CopyName(size_t k, size_t f) {
        return std::to_string(k) + "_" + std::to_string(f) + ".DB";
    }
    std::string Copy(size_t k, size_t f) const { return folder + "/" + CopyName(k, f); }
    // Adds lines to the mark and puts them on the disk.
    void Append(const std::string& lines) {
        if (::pwrite(markFd, lines.data(), lines.size(), markSize) != static_cast<ssize_t>(lines.size()) ||
            ::fsync(markFd) != 0)
            throw EngineError(SQLITE_IOERR, folder + ": " + os::ErrorText(errno));
        markSize += static_cast<off_t>(lines.size());
    }
    // After group k's commit: its files' counters, so that a recovery puts
    // back only a file nobody wrote since.
    void MarkCommitted(size_t k) {
        const Group& g = groups[k];
        std::string lines;
        for (size_t f = 0; f < g.files.size(); ++f)
            lines += "committed\t" + CopyName(k, f) + "\t" +
                     std::to_string(ChangeCounter(g.conn->get(), g.schemas[f], g.context)) + "\n";
        Append(lines);
    }
    void DropFolder() {
        if (folder.empty()) return;
        if (!keepFolder) RemoveRecoveryFolder(folder);
        if (markFd >= 0) ::close(markFd);
        markFd = -1;
        folder.clear();
    }
};

void Transaction::SetCommitCheckpoint(void (*checkpoint)(size_t)) { commitCheckpoint = checkpoint; }

void Transaction::ReleaseGates() {
    if (link_->gates.empty()) return;
    link_->gates.clear();
}

Transaction::Transaction(std::vector<Table*> tables, std::string work, Gate gate)
    : tables_(std::move(tables)), link_(std::make_unique<Link>()) {
    link_->work = std::move(work);
    if (tables_.empty()) return;
    // Each file once, with the first table naming it.
    std::vector<std::string> files;
    std::vector<size_t> namer, fileOf(tables_.size());
    for (size_t i = 0; i < tables_.size(); ++i) {
        // Found once: finding the file reads the alias settings.
        std::string path = tables_[i]->FilePath();
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) throw sql::NoSuchTable(tables_[i]->TableName, path);
        const auto seen = std::find(files.begin(), files.end(), path);
        fileOf[i] = static_cast<size_t>(seen - files.begin());
        if (seen == files.end()) {
            files.push_back(std::move(path));
            namer.push_back(i);
        }
    }
    // Before any file is opened: a swap either waits for the whole
    // transaction, or came before it and its files are the swapped ones.
    if (files.size() > 1 || gate == Gate::Always) {
        std::vector<std::string> folders;
        for (const std::string& f : files) folders.push_back(fs::path(f).parent_path().string());
        std::sort(folders.begin(), folders.end());
        folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
        for (const std::string& folder : folders) link_->gates.push_back(CommitGate(folder));
    }
    // Once the gate is taken (a wait for it holds nothing of the files).
    link_->hold.emplace();
    struct Release {
        Transaction& tx;
        bool armed = true;
        ~Release() {
            if (armed) tx.ReleaseGates();
        }
    } release{*this};
    // The first file of a group is its main database, so the commit over its
    // files is atomic (SQLite's super-journal needs a named main database).
    auto& groups = link_->groups;
    std::vector<std::pair<size_t, std::string>> where(files.size());  // group, schema of each file
    const auto add = [&](size_t file) {
        Link::Group& g = groups.back();
        const std::string schema = g.files.empty() ? "main" : "t" + std::to_string(g.files.size());
        if (!g.files.empty()) g.conn->Attach(files[file], schema, tables_[namer[file]]->TableName);
        g.files.push_back(files[file]);
        g.schemas.push_back(schema);
        where[file] = {groups.size() - 1, schema};
    };
    const auto newGroup = [&](size_t file, std::shared_ptr<sql::Connection> conn) {
        Link::Group g;
        g.context = tables_[namer[file]]->TableName;
        g.conn =
            conn ? std::move(conn) : std::make_shared<sql::Connection>(files[file], false, false, g.context);
        groups.push_back(std::move(g));
        add(file);
    };
    const size_t perGroup = FilesPerConnection();
    if (files.size() <= perGroup) {
        std::shared_ptr<sql::Connection> first;
        // A transaction over one file goes through the connection of a table
        // open on it: no second connection to open, and its statements and
        // the records it read ahead stay valid.
        if (files.size() == 1)
            for (Table* t : tables_)
                if (!first) first = t->OwnConnection();
        newGroup(0, std::move(first));
        for (size_t f = 1; f < files.size(); ++f) add(f);
    } else {
        // The files of the groups before the last are copied: the smallest
        // ones go there.
        std::vector<size_t> bySize(files.size());
        std::vector<uintmax_t> size(files.size());
        for (size_t f = 0; f < files.size(); ++f) {
            std::error_code ec;
            bySize[f] = f;
            size[f] = fs::file_size(files[f], ec);
        }
        std::stable_sort(bySize.begin(), bySize.end(), [&](size_t a, size_t b) { return size[a] < size[b]; });
        const size_t early = files.size() - perGroup;
        for (size_t n = 0; n < files.size(); ++n) {
            const size_t f = bySize[n];
            const bool starts = n == 0 || n == early || (n < early && n % perGroup == 0);
            if (starts)
                newGroup(f, nullptr);
            else
                add(f);
        }
    }
    try {
        for (Link::Group& g : groups) {
            // Changes stay in memory until the commit: a page written early
            // would lock its file against readers, and a backup that waits
            // for the commit could never copy it.
            if (files.size() > 1) g.conn->Exec("PRAGMA cache_spill = OFF", g.context);
            g.conn->Exec("BEGIN IMMEDIATE", g.context);
            g.open = true;
        }
        // A table read from a file a swap replaced before the gate was taken
        // would write its rows into the new one.
        if (!link_->gates.empty())
            for (const Table* t : tables_)
                if (t->FileReplaced())
                    throw EngineError(EngineError::FileReplaced,
                                      "A céget egy másik munkaállomás visszatöltése lecserélte. Válassza ki "
                                      "újra a céget!");
        if (groups.size() > 1) {
            // The reserved locks taken, the files hold what was last committed.
            for (Link::Group& g : groups)
                for (const std::string& schema : g.schemas)
                    g.counters.push_back(ChangeCounter(g.conn->get(), schema, g.context));
            // Under the reserved locks nobody else writes these files, so the
            // copies are the state a failed commit must put back.
            const std::string parent = fs::path(groups.back().files[0]).parent_path().string();
            // The folder is held until its mark is: a recovery takes a
            // folder without one for a removal broken off.
            int folderFd = os::kNotThere;
            try {
                folderFd = os::MakeHeldFolder(parent + "/" + kRecoveryPrefix, link_->folder);
            } catch (const os::FileError& e) {
                throw EngineError(SQLITE_CANTOPEN, parent + ": " + os::ErrorText(e.SystemError()));
            }
            // The mark is held while the transaction lives: a recovery leaves it alone.
            try {
                link_->markFd = Hold(link_->folder + "/" + kMarkFile, false, true);
            } catch (...) {
                ::close(folderFd);
                throw;
            }
            ::close(folderFd);
            if (link_->markFd < 0) {
                const int err = errno;
                link_->markFd = -1;
                throw EngineError(SQLITE_CANTOPEN, link_->folder + ": " + os::ErrorText(err));
            }
            for (size_t k = 0; k + 1 < groups.size(); ++k)
                for (size_t f = 0; f < groups[k].files.size(); ++f) {
                    SnapshotTableFile(groups[k].files[f], link_->Copy(k, f));
                    Sync(link_->Copy(k, f), false);
                }
            Sync(link_->folder, true);
            Sync(parent, true);
        }
    } catch (...) {
        for (Link::Group& g : groups)
            if (g.open) {
                try {
                    g.conn->Exec("ROLLBACK", g.context);
                } catch (...) {
                }
            }
        link_->DropFolder();
        throw;
    }
    release.armed = false;
    active_ = true;
    for (size_t i = 0; i < tables_.size(); ++i) {
        const auto& [group, schema] = where[fileOf[i]];
        tables_[i]->UseTransaction(groups[group].conn->get(), schema);
    }
}

Transaction::~Transaction() {
    if (active_) {
        try {
            Rollback();
        } catch (...) {
        }
    }
    link_->DropFolder();
    ReleaseGates();
    link_->hold.reset();
}

void Transaction::Detach() {
    for (Table* t : tables_) t->UseTransaction(nullptr, {});
}

void Transaction::RollbackFrom(size_t group, std::exception_ptr& failed) {
    for (size_t k = group; k < link_->groups.size(); ++k) {
        Link::Group& g = link_->groups[k];
        if (!g.open) continue;
        g.open = false;
        // A failed commit (a full disk) may have rolled back already.
        if (sqlite3_get_autocommit(g.conn->get())) continue;
        try {
            g.conn->Exec("ROLLBACK", g.context);
        } catch (...) {
            if (!failed) failed = std::current_exception();
        }
    }
}

void Transaction::PutBackBefore(size_t group) {
    for (size_t k = 0; k < group; ++k) {
        Link::Group& g = link_->groups[k];
        for (size_t f = 0; f < g.files.size(); ++f) {
            sql::Connection copy(link_->Copy(k, f), true, false, g.context);
            sql::Connection live(g.files[f], false, false, g.context);
            CopyPages(copy, live, g.context);
        }
    }
}

void Transaction::Commit() {
    if (!active_) return;
    for (Table* t : tables_)
        if (t->Active()) t->CheckBrowseMode();
    // Statements of the tables hold no open cursors between calls.
    for (Table* t : tables_) t->ReleaseStatements();
    Link& link = *link_;
    if (!link.folder.empty()) {
        // The mark, complete and on the disk before the first commit: which
        // files to put back from which copy, and the counters by which a
        // recovery tells whether the last group got committed.
        std::ostringstream mark;
        mark << "work\t" << OneLine(link.work) << '\n';
        for (Table* t : tables_) mark << "table\t" << OneLine(t->TableName) << '\n';
        for (size_t k = 0; k < link.groups.size(); ++k) {
            const Link::Group& g = link.groups[k];
            const bool last = k + 1 == link.groups.size();
            for (size_t f = 0; f < g.files.size(); ++f) {
                if (last)
                    mark << "last\t" << g.counters[f] << '\t' << g.files[f] << '\n';
                else
                    mark << "early\t" << k << '\t' << g.counters[f] << '\t' << link.CopyName(k, f) << '\t'
                         << g.files[f] << '\n';
            }
        }
        mark << kMarkEnd << '\n';
        link.Append(mark.str());
    }
    for (size_t k = 0; k < link.groups.size(); ++k) {
        Link::Group& g = link.groups[k];
        try {
            if (k > 0) {
                link.MarkCommitted(k - 1);
                if (commitCheckpoint) commitCheckpoint(k);
            }
            g.conn->Exec("COMMIT", g.context);
            g.open = false;
        } catch (...) {
            std::exception_ptr commitFailed = std::current_exception();
            std::exception_ptr ignored;
            RollbackFrom(k, ignored);
            active_ = false;
            Detach();
            try {
                PutBackBefore(k);
            } catch (...) {
                // Left to the next start's recovery.
                link.keepFolder = k > 0;
            }
            link.DropFolder();
            os::ScopeGuard released([this] {
                ReleaseGates();
                link_->hold.reset();
            });
            for (Table* t : tables_) t->ReadAgain();
            std::rethrow_exception(commitFailed);
        }
    }
    if (!link.folder.empty() && commitCheckpoint) commitCheckpoint(link.groups.size());
    active_ = false;
    link.DropFolder();
    Detach();
    ReleaseGates();
    link.hold.reset();
}

void Transaction::Rollback() {
    if (!active_) return;
    for (Table* t : tables_) {
        if (t->Active()) t->Cancel();
        t->ReleaseStatements();
    }
    active_ = false;
    std::exception_ptr failed;
    RollbackFrom(0, failed);
    link_->DropFolder();
    Detach();
    // Either way the tables show what the files hold afterwards.
    {
        os::ScopeGuard released([this] {
            ReleaseGates();
            link_->hold.reset();
        });
        for (Table* t : tables_) t->ReadAgain();
    }
    if (failed) std::rethrow_exception(failed);
}

namespace {

struct MarkFile {
    struct Entry {
        uint32_t counter = 0;  // at the start
        std::string copy, path;
        bool after = false;  // the counter after its group's commit is known
        uint32_t committed = 0;
    };
    bool complete = false;
    RecoveredTransaction report;
    std::vector<Entry> early, last;
};

// The mark's whole lines (one cut short by the process's death is left out).
MarkFile ParseMark(const std::string& text) {
    MarkFile m;
    const auto number = [](const std::string& s) { return static_cast<uint32_t>(std::stoul(s)); };
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        std::vector<std::string> f;
        const std::string line = text.substr(at, end - at);
        for (size_t from = 0;;) {
            const size_t tab = line.find('\t', from);
            f.push_back(line.substr(from, tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        try {
            if (f[0] == kMarkEnd) {
                m.complete = true;
            } else if (f[0] == "work" && f.size() == 2) {
                m.report.work = f[1];
            } else if (f[0] == "table" && f.size() == 2) {
                m.report.tables.push_back(f[1]);
            } else if (f[0] == "last" && f.size() == 3) {
                m.last.push_back({number(f[1]), {}, f[2]});
            } else if (f[0] == "early" && f.size() == 5) {
                m.early.push_back({number(f[2]), f[3], f[4]});
            } else if (f[0] == "committed" && f.size() == 3) {
                for (MarkFile::Entry& e : m.early)
                    if (e.copy == f[1]) e.after = true, e.committed = number(f[2]);
            }
        } catch (const std::exception&) {
        }
    }
    return m;
}

// Removes the super-journals of `folder` that no commit needs any more.
// SQLite removes one only while it rolls back a file whose journal names it,
// so a commit killed once its files had committed (or before they named it)
// leaves it for good. One is taken only with every file it names, found in
// `folder` by name, held for writing: no commit of a live process is then on
// its way over them, and their journals are replayed; a file that cannot be
// held or found keeps it.
void RemoveStaleSuperJournals(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (IsSuperJournal(it->path().filename().string()) && it->is_regular_file(ec))
            found.push_back(it->path().string());
    constexpr std::string_view kJournal = "-journal";
    for (const std::string& path : found) {
        std::string text;
        try {
            text = os::ReadFile(path);
        } catch (const os::FileError&) {
            continue;
        }
        std::vector<std::unique_ptr<sql::Connection>> held;
        bool free = true;
        for (size_t at = 0; free && at < text.size();) {
            const size_t nul = std::min(text.find('\0', at), text.size());
            const std::string journal = text.substr(at, nul - at);
            at = nul + 1;
            if (journal.size() <= kJournal.size() || !journal.ends_with(kJournal)) continue;
            const std::string name = fs::path(journal.substr(0, journal.size() - kJournal.size())).filename();
            const std::string file = folder + "/" + name;
            try {
                if (!fs::is_regular_file(file, ec)) throw EngineError(SQLITE_CANTOPEN, name);
                auto c = std::make_unique<sql::Connection>(file, false, false, name);
                sqlite3_busy_timeout(c->get(), 0);
                c->Exec("BEGIN IMMEDIATE", name);
                held.push_back(std::move(c));
            } catch (const std::exception&) {
                free = false;
            }
        }
        if (free && ::unlink(path.c_str()) == 0) {
            try {
                Sync(folder, true);
            } catch (const EngineError&) {
                // Gone all the same; at worst it comes back for the next start.
            }
        }
        for (const auto& c : held) {
            try {
                c->Exec("ROLLBACK", "");
            } catch (const std::exception&) {
            }
        }
    }
}

}  // namespace

bool HasInterruptedTransaction(const std::string& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind(kRecoveryPrefix, 0) != 0 || !it->is_directory(ec)) continue;
        const int fd = Hold(it->path().string() + "/" + kMarkFile, false, false);
        if (fd < 0) continue;
        std::string text;
        char buf[4096];
        for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
        ::close(fd);
        if (ParseMark(text).complete) return true;
    }
    return false;
}

std::vector<RecoveredTransaction> RecoverTransactions(const std::string& folder) {
    std::vector<RecoveredTransaction> out;
    std::error_code ec;
    std::vector<std::string> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(kRecoveryPrefix, 0) == 0 && it->is_directory(ec))
            found.push_back(it->path().string());
    std::sort(found.begin(), found.end());
    for (const std::string& dir : found) {
        const std::string markPath = dir + "/" + kMarkFile;
        const int fd = Hold(markPath, false, false);
        if (fd == os::kHeldElsewhere) continue;  // its transaction is alive
        if (fd == os::kNotThere) {
            // A removal broken off after its mark went, unless its
            // transaction holds the folder before it makes the mark.
            const int folderFd = Hold(dir, true, false);
            if (folderFd == os::kHeldElsewhere) continue;
            RemoveRecoveryFolder(dir);
            if (folderFd >= 0) ::close(folderFd);
            continue;
        }
        struct Close {
            int fd;
            ~Close() { ::close(fd); }
        } closeMark{fd};
        std::string text;
        char buf[4096];
        for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
        MarkFile mark = ParseMark(text);
        if (!mark.complete) {
            // Stopped before its first commit: nothing of it reached the files.
            RemoveRecoveryFolder(dir);
            continue;
        }
        // The last group commits last and whole: when one of its files was
        // committed since the start, every group was.
        bool committed = false;
        for (const MarkFile::Entry& e : mark.last) {
            const std::string name = fs::path(e.path).filename().string();
            if (!fs::is_regular_file(e.path, ec) || StoredChangeCounter(e.path, false, name) != e.counter)
                committed = true;
        }
        if (!committed) {
            // Put back as a commit over these files would write them.
            FolderGate gate(folder, FolderGate::Commit);
            for (const MarkFile::Entry& e : mark.early) {
                const std::string name = fs::path(e.path).filename().string();
                if (!fs::is_regular_file(e.path, ec)) continue;
                // As this transaction's commit left it: put back. What
                // another process wrote since stays. Without the counter
                // after the commit (a death right after it), one change
                // since the start is this transaction's.
                const uint32_t now = StoredChangeCounter(e.path, false, name);
                if (now == e.counter || now != (e.after ? e.committed : e.counter + 1)) continue;
                sql::Connection copy(dir + "/" + e.copy, true, false, name);
                sql::Connection live(e.path, false, false, name);
                CopyPages(copy, live, name);
            }
        }
        mark.report.completed = committed;
        out.push_back(std::move(mark.report));
        RemoveRecoveryFolder(dir);
    }
    RemoveStaleSuperJournals(folder);
    return out;
}

}  // namespace db

#include "backup/DataFolderBackup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "backup/zip/UnZipper.h"
#include "backup/zip/ZipSupport.h"
#include "backup/zip/Zipper.h"
#include "core/CegTablak.h"
#include "core/helpers/RestoreStaging.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/DayNumber.h"
#include "platform/os/Ownership.h"
#include "platform/os/System.h"
#include "platform/os/SystemError.h"
#include "platform/os/TempDir.h"
#include "platform/os/Text.h"
#include "platform/os/Volume.h"

namespace fs = std::filesystem;

std::function<void(const char* step)> RestoreCheckpoint;
std::string BackupMemoryFolder = "/dev/shm";

namespace {

// The folder a backup copies the tables into: "tavrina-mentes-" + six characters.
constexpr char kSnapshotPrefix[] = "tavrina-mentes";

bool EndsWithNoCase(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() &&
           os::LowerAscii(s.substr(s.size() - tail.size())) == os::LowerAscii(tail);
}

// Files beside a table that belong to the engine's own bookkeeping.
bool EngineSideFile(const std::string& name) {
    return EndsWithNoCase(name, "-journal") || EndsWithNoCase(name, "-wal") || EndsWithNoCase(name, "-shm") ||
           db::IsSuperJournal(name);
}

bool IsTableFile(const std::string& path) {
    static const char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
    char head[16] = {};
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return got == sizeof head && std::equal(head, head + sizeof head, kMagic);
}

// Files that are no data of the folder: a table being copied or created, an
// archive being written, a file being written whole.
bool TemporaryFile(const std::string& name) {
    return db::IsTempTableFile(name) || IsTempFileName(name) || os::IsWriteTemporary(name);
}

// Visible entries directly in a folder, by name: its plain files, or (not
// `plain`) the entries that are no plain file (a folder, a link to nothing).
std::vector<std::string> VisibleEntries(const std::string& folder, bool plain) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        std::error_code fec;
        if (name.empty() || name[0] == '.' || e.is_regular_file(fec) != plain) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> PlainFiles(const std::string& folder) { return VisibleEntries(folder, true); }

void SyncPath(const std::string& path, bool folder) {
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Commits the named files of a folder to disk on several threads: the
// waits of one file's sync overlap the others' and the file system joins
// them in fewer journal commits, where one after the other each waits its
// own. Returns "name: reason" of the first file in order that failed, or "".
std::string SyncFiles(const std::string& folder, const std::vector<std::string>& names) {
    std::vector<int> errors(names.size(), 0);
    std::atomic<size_t> next{0};
    auto sync = [&] {
        for (size_t i; (i = next++) < names.size();) {
            const int fd = ::open((folder + "/" + names[i]).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::fsync(fd) != 0) errors[i] = errno;
            if (fd >= 0) ::close(fd);
        }
    };
    const size_t threads = std::clamp<size_t>(names.size() / 8, 1, 8);
    std::vector<std::thread> workers;
    for (size_t t = 1; t < threads; ++t) workers.emplace_back(sync);
    sync();
    for (std::thread& w : workers) w.join();
    for (size_t i = 0; i < names.size(); ++i)
        if (errors[i]) return names[i] + ": " + os::ErrorText(errors[i]);
    return {};
}

// A restore stages its extracted tables in a folder of its own in the data
// folder (RestoreStaging.h). The restore holds it (Ownership.h) from its
// making to its removal, so a start-up or another restore, on this computer
// or another, leaves it alone. Once every table is staged, the record of the
// swap is written into it; once the swap is done, the folder is renamed with
// kDone appended and removed. So what a kill leaves tells its state: a folder
// without a record did not touch the tables, one with a record is swapped
// part-way, a done one was swapped whole.
constexpr char kDone[] = ".kesz";
constexpr char kRecord[] = "csere.lst";
// Put beside the record when the restore's own swap failed: the start-up
// that completes it then says so, not that the program stopped.
constexpr char kFailed[] = "hiba";

// One line per step: "R\t<staged name>\t<target name>" renames a staged file
// over its target, "D\t<target name>" removes a table the archive lacks,
// "S\t<table>" names a damaged table left as it was.
struct SwapStep {
    char kind;
    std::string staged, target;
};

struct SwapRecord {
    std::vector<SwapStep> steps;
    std::vector<std::string> skipped;
};

std::string FormatSwap(const SwapRecord& record) {
    std::string text;
    for (const SwapStep& s : record.steps)
        text += s.kind == 'R' ? "R\t" + s.staged + "\t" + s.target + "\n" : "D\t" + s.target + "\n";
    for (const std::string& name : record.skipped) text += "S\t" + name + "\n";
    return text;
}

SwapRecord ParseSwap(const std::string& text) {
    SwapRecord record;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> parts;
        size_t start = 0;
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            parts.push_back(line.substr(start, tab - start));
        parts.push_back(line.substr(start));
        if (parts.size() == 3 && parts[0] == "R") record.steps.push_back({'R', parts[1], parts[2]});
        if (parts.size() == 2 && parts[0] == "D") record.steps.push_back({'D', {}, parts[1]});
        if (parts.size() == 2 && parts[0] == "S") record.skipped.push_back(parts[1]);
    }
    return record;
}

// Who runs a swap: the restore itself, or a completion after it was killed
// or failed, which finds the files it swapped in before already gone.
enum class SwapRun { Own, Completion };

// Carries out a recorded swap; a completion passes over a step already done,
// so a swap broken off anywhere can be run again. In the restore's own run
// nothing but itself takes a staged file from the folder it holds: one that
// is missing is an error, never a shorter success.
std::vector<std::string> RunSwap(const std::string& dataFolder, const std::string& staging,
                                 const std::vector<SwapStep>& steps, SwapRun run, int* renamed) {
    std::vector<std::string> undeletable;
    std::error_code ec;
    for (const SwapStep& s : steps) {
        const std::string target = dataFolder + "/" + s.target;
        if (s.kind == 'R') {
            const std::string staged = staging + "/" + s.staged;
            if (!fs::exists(staged, ec)) {
                if (run == SwapRun::Completion) continue;
                SyncPath(dataFolder, true);
                throw RestoreError(s.target + ": a kicsomagolt tábla eltűnt a visszatöltés mappájából!");
            }
            // The old file's rollback journal would be replayed into the new one.
            fs::remove(target + "-journal", ec);
            if (::rename(staged.c_str(), target.c_str()) != 0) {
                const std::string reason = os::ErrorText(errno);
                SyncPath(dataFolder, true);
                throw RestoreError(s.target + ": " + reason);
            }
            if (renamed) ++*renamed;
            if (RestoreCheckpoint) RestoreCheckpoint("renamed");
        } else {
            fs::remove(target + "-journal", ec);
            if (::unlink(target.c_str()) != 0 && errno != ENOENT) undeletable.push_back(target);
        }
    }
    SyncPath(dataFolder, true);
    return undeletable;
}

// A staging folder this process holds; removed when the object goes, while
// still held, unless kept for the start-up to complete (its swap recorded).
class HeldStaging {
public:
    HeldStaging(std::string dataFolder, std::string path, int fd)
        : dataFolder_(std::move(dataFolder)), path_(std::move(path)), fd_(fd) {}
    ~HeldStaging() {
        std::error_code ec;
        if (!keep_) fs::remove_all(path_, ec);
        ::close(fd_);
    }
    HeldStaging(const HeldStaging&) = delete;
    HeldStaging& operator=(const HeldStaging&) = delete;

    const std::string& Path() const { return path_; }
    void Keep() { keep_ = true; }
    // The swap is done: marked so by the folder's new name before anything
    // of it goes, so a kill during the removal leaves a done restore.
    void Done() {
        if (!path_.ends_with(kDone)) {
            const std::string done = path_ + kDone;
            if (::rename(path_.c_str(), done.c_str()) == 0) path_ = done;
            SyncPath(dataFolder_, true);
            if (RestoreCheckpoint) RestoreCheckpoint("swapped");
        }
        keep_ = false;
    }

private:
    std::string dataFolder_, path_;
    int fd_;
    bool keep_ = false;
};

// A company being made in the data folder, as the holder of its gate.
std::string CreationHolder(const std::string& code) {
    return "Ebben az adatkönyvtárban a(z) " + code +
           " kódú cég létrehozása folyamatban van (ezen vagy egy másik munkaállomáson)";
}

// Why a backup or a restore refuses a folder with a creation mark (`what`
// did not happen; `again` is to be repeated): a company still being made
// waits for its end, one a killed program left for the start-up.
std::string CreationRefusal(const CegLetrehozasJel& mark, const std::string& what, const std::string& again) {
    return mark.el ? CreationHolder(mark.code) + ", ezért " + what +
                         ". Kérem, várja meg a végét, és ismételje meg!"
                   : "Az adatkönyvtárban a(z) " + mark.code + " kódú cég létrehozása félbeszakadt, ezért " +
                         what +
                         ". Kérem, indítsa újra a programot (az indulás eltávolítja a félbemaradt céget), és "
                         "ismételje meg " +
                         again + "!";
}

// The staging folders in the data folder but the one named `own`, by name.
std::vector<std::string> StagingFolders(const std::string& dataFolder, const std::string& own) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kRestoreStagingPrefix, 0) == 0 && name != own && it->is_directory(ec) &&
            !it->is_symlink(ec))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string GateHolder(const std::string& dataFolder, bool exclusive);

// Completes or drops each restore no live process holds but the one whose
// folder is named `own`; `busy` tells whether another one is at work.
std::vector<InterruptedRestore> Recover(const std::string& dataFolder, const std::string& own, bool& busy) {
    std::vector<InterruptedRestore> found;
    for (const std::string& name : StagingFolders(dataFolder, own)) {
        const std::string path = dataFolder + "/" + name;
        const int fd = os::HoldFolder(path);
        if (fd == os::kHeldElsewhere) busy = true;
        if (fd < 0) continue;
        HeldStaging staging(dataFolder, path, fd);
        InterruptedRestore r;
        std::error_code ec;
        const std::string record = path + "/" + kRecord;
        r.failed = fs::exists(path + "/" + kFailed, ec);
        r.completed = name.ends_with(kDone) || fs::exists(record, ec);
        if (r.completed) {
            if (fs::exists(record, ec)) {
                // A record that cannot be read, or a rename still refused,
                // keeps the folder for the next start.
                staging.Keep();
                const SwapRecord swap = ParseSwap(os::ReadFile(record));
                r.skipped = swap.skipped;
                if (!name.ends_with(kDone)) {
                    db::FolderGate gate(dataFolder, db::FolderGate::Swap, [&dataFolder](bool exclusive) {
                        return GateHolder(dataFolder, exclusive);
                    });
                    r.undeletable = RunSwap(dataFolder, path, swap.steps, SwapRun::Completion, nullptr);
                }
            }
            staging.Done();
        }
        found.push_back(std::move(r));
    }
    return found;
}

// Whether a restore that no live process holds was left recorded but not
// done: the folder may hold its tables part old, part new.
bool HasInterruptedRestore(const std::string& dataFolder) {
    std::error_code ec;
    for (const std::string& name : StagingFolders(dataFolder, {})) {
        if (name.ends_with(kDone)) continue;
        const std::string path = dataFolder + "/" + name;
        const int fd = os::HoldFolder(path);
        if (fd < 0) continue;
        const bool recorded = fs::exists(path + "/" + kRecord, ec);
        ::close(fd);
        if (recorded) return true;
    }
    return false;
}

// Who holds the data folder's gate while a backup or a restore waits, from
// the marks its holders leave: a restore in its swap (its record written);
// held shared, a company being made; "" for the gate's own words (a backup,
// or a save over several tables).
std::string GateHolder(const std::string& dataFolder, bool exclusive) {
    for (const std::string& name : StagingFolders(dataFolder, {})) {
        const std::string path = dataFolder + "/" + name;
        std::error_code ec;
        if (name.ends_with(kDone) || !fs::exists(path + "/" + kRecord, ec)) continue;
        int fd = os::kNotThere;
        try {
            fd = os::HoldFolder(path);
        } catch (const os::FileError&) {
            continue;
        }
        if (fd >= 0) ::close(fd);
        if (fd == os::kHeldElsewhere)
            return "Ebben az adatkönyvtárban egy visszatöltés folyamatban van (ezen vagy egy másik "
                   "munkaállomáson)";
    }
    if (exclusive) return {};
    for (const CegLetrehozasJel& mark : CegLetrehozasJelek(dataFolder))
        if (mark.el) return CreationHolder(mark.code);
    return {};
}

// Whether each table file of a folder is a table and passes the engine's
// quick check (which takes an empty file for an empty table); on a few
// threads, as a restore stages thousands of small tables.
std::vector<char> CheckTables(const std::string& folder, const std::vector<std::string>& names) {
    std::vector<char> sound(names.size(), 0);
    std::atomic<size_t> next{0};
    auto check = [&] {
        for (size_t i; (i = next++) < names.size();) {
            const std::string path = folder + "/" + names[i];
            sound[i] = IsTableFile(path) && db::TableFileSound(path);
        }
    };
    const size_t threads = std::min<size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u),
                                            std::max<size_t>(names.size() / 16, 1));
    std::vector<std::thread> workers;
    for (size_t t = 1; t < threads; ++t) workers.emplace_back(check);
    check();
    for (std::thread& w : workers) w.join();
    return sound;
}

}  // namespace

std::string MentesiNevKepez(double dateTime) { return os::FormatDateTime(dateTime, "yy-MM-dd_hh-mm-ss"); }

bool BackupNameValid(const std::string& fileName, const std::string& alias) {
    const size_t n = alias.size();
    if (fileName.size() != n + 22 || fileName.compare(0, n, alias) != 0) return false;
    // What follows the alias, "d" standing for any digit.
    static const char kShape[] = "_dd-dd-dd_dd-dd-dd.zip";
    for (size_t i = 0; i < 22; ++i) {
        const char c = fileName[n + i];
        if (kShape[i] == 'd' ? (c < '0' || c > '9') : c != kShape[i]) return false;
    }
    return true;
}

std::string StoredDataFolder(const std::string& dataFolder) {
    const fs::path base = fs::path(os::BaseFolder()).lexically_normal();
    const fs::path parent = base.parent_path();
    const fs::path data = fs::path(dataFolder).lexically_normal();
    const fs::path rel = data.lexically_relative(parent);
    std::string stored = !rel.empty() && *rel.begin() != ".." ? rel.generic_string() : data.generic_string();
    while (!stored.empty() && stored.front() == '/') stored.erase(0, 1);
    while (!stored.empty() && stored.back() == '/') stored.pop_back();
    return stored;
}

std::string SnapshotParent(const std::string& memoryRoot, std::uintmax_t bytes) {
    struct statvfs vfs {};
    if (::access(memoryRoot.c_str(), W_OK | X_OK) != 0 || ::statvfs(memoryRoot.c_str(), &vfs) != 0) return {};
    // Room to spare: tables grow while they are copied, and other programs
    // share the memory file system.
    const std::uintmax_t room = static_cast<std::uintmax_t>(vfs.f_bavail) * vfs.f_frsize;
    const std::uintmax_t needed = bytes + bytes / 8 + (std::uintmax_t{1} << 20);
    return needed <= room ? memoryRoot : std::string();
}

std::vector<std::string> RemoveBackupLeftovers(const std::string& archiveFolder) {
    std::vector<std::string> removed;
    auto sweep = [&](const std::string& folder, const std::vector<std::string>& names) {
        for (const std::string& name : names) removed.push_back(folder + "/" + name);
    };
    for (const std::string& folder : {BackupMemoryFolder, os::TempFolder()})
        sweep(folder, os::RemoveAbandonedTempDirs(kSnapshotPrefix, folder));
    for (const std::string& folder : {archiveFolder, os::TempFolder()})
        if (!folder.empty()) sweep(folder, RemoveAbandonedTempFiles(folder));
    return removed;
}

std::vector<std::string> RemoveLeftovers(const std::string& dataFolder) {
    std::vector<std::string> removed = RemoveBackupLeftovers(dataFolder + "/Ment");
    for (const std::string& name : db::RemoveAbandonedTempTables(dataFolder))
        removed.push_back(dataFolder + "/" + name);
    // An archive written into the data folder itself.
    for (const std::string& name : RemoveAbandonedTempFiles(dataFolder))
        removed.push_back(dataFolder + "/" + name);
    // A file written whole into it (a list exported there).
    for (std::string& path : os::RemoveAbandonedWrites(dataFolder, {.ownFolder = true}))
        removed.push_back(std::move(path));
    return removed;
}

int BackupDataFolder(TZipper& zipper, const std::string& dataFolder, const std::string& zipName,
                     std::vector<std::string>* damaged) {
    std::error_code ec;
    const fs::path archive = fs::absolute(zipName, ec).lexically_normal();
    RemoveBackupLeftovers(archive.parent_path().string());
    // The archive is one moment of the folder: no commit over several tables
    // lands while its tables are copied, and a folder holding part of one (or
    // of a restore) is not archived.
    std::optional<db::FolderGate> gate(
        std::in_place, dataFolder, db::FolderGate::Copy,
        [&dataFolder](bool exclusive) { return GateHolder(dataFolder, exclusive); });
    if (db::HasInterruptedTransaction(dataFolder) || HasInterruptedRestore(dataFolder))
        throw std::runtime_error(
            "Az adatkönyvtárban egy félbeszakadt rögzítés vagy visszatöltés vár befejezésre, ezért a mentés "
            "nem készült el. Kérem, indítsa újra a programot (az indulás befejezi), és ismételje meg a "
            "mentést!");
    // Nor a company half made: one a killed program left waits for the
    // start-up to remove it; one still being made without the gate (a file
    // system without locks) for its end.
    for (const CegLetrehozasJel& mark : CegLetrehozasJelek(dataFolder))
        throw std::runtime_error(CreationRefusal(mark, "a mentés nem készült el", "a mentést"));
    std::vector<std::string> names;
    std::uintmax_t bytes = 0;
    for (const std::string& name : PlainFiles(dataFolder)) {
        const std::string from = dataFolder + "/" + name;
        if (EngineSideFile(name) || TemporaryFile(name)) continue;
        if (fs::absolute(from, ec).lexically_normal() == archive) continue;
        if (EndsWithNoCase(name, ".zfc") && fs::absolute(ChangeFileExt(from, ".zip"), ec) == archive)
            continue;
        names.push_back(name);
        const std::uintmax_t size = fs::file_size(from, ec);
        if (!ec) bytes += size;
    }
    // The archive reads copies: a table taken as one consistent state while
    // this program and other workstations keep writing it, without the
    // engine's journals, and no descriptor of ours ever touches a live table
    // (closing one would drop the engine's locks on it).
    // In memory where the system offers a memory file system and the copies
    // fit in it: thousands of small files created on disk would all be
    // flushed with the archive.
    os::TempDir snapshots(kSnapshotPrefix, SnapshotParent(BackupMemoryFolder, bytes));
    const std::string folder = snapshots.Path() + "/" + StoredDataFolder(dataFolder);
    if (std::error_code made; !fs::create_directories(folder, made) && made)
        throw os::FileError(folder + " mappa nem hozható létre: " + os::ErrorText(made.value()),
                            made.value());
    // A year folder holds thousands of small tables: the copies are made on a
    // few threads, each table on its own connection. The first failing file
    // in name order is the error reported, as a copy one by one would.
    std::vector<std::exception_ptr> errors(names.size());
    // A damaged table is archived all the same (kept is better than lost),
    // and named to the user.
    std::vector<char> unsound(names.size(), 0);
    std::atomic<size_t> next{0};
    auto copy = [&] {
        for (size_t i; (i = next++) < names.size();) {
            const std::string from = dataFolder + "/" + names[i];
            const std::string to = folder + "/" + names[i];
            try {
                const bool table = EndsWithNoCase(names[i], ".DB");
                if (table && IsTableFile(from)) {
                    db::SnapshotTableFile(from, to);
                    unsound[i] = !db::TableFileSound(to);
                } else {
                    std::error_code fec;
                    if (!fs::copy_file(from, to, fec)) {
                        fs::remove(to, fec);
                        // Gone since the listing (another workstation's work
                        // table) is not ours to save; a table that cannot be
                        // read is missing from the archive, and named.
                        unsound[i] = table && fs::exists(from, fec);
                        continue;
                    }
                    fs::last_write_time(to, fs::last_write_time(from, fec), fec);
                    // A table file the engine cannot read (its header lost, or
                    // empty) is kept as it is, and named like any damaged one.
                    unsound[i] = table;
                }
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    const size_t threads = std::min<size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u),
                                            std::max<size_t>(names.size() / 16, 1));
    std::vector<std::thread> workers;
    for (size_t t = 1; t < threads; ++t) workers.emplace_back(copy);
    copy();
    for (std::thread& w : workers) w.join();
    gate.reset();
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
    if (damaged) {
        damaged->clear();
        for (size_t i = 0; i < names.size(); ++i)
            if (unsound[i]) damaged->push_back(names[i].substr(0, names[i].size() - 3));
        // A table no archive can hold is missing from it.
        for (const std::string& name : VisibleEntries(dataFolder, false))
            if (EndsWithNoCase(name, ".DB")) damaged->push_back(name.substr(0, name.size() - 3));
        std::sort(damaged->begin(), damaged->end());
    }

    zipper.SetZipName(zipName);
    zipper.FilesList = {folder + "/*.*"};
    zipper.SetRootDir(snapshots.Path() + "/");
    zipper.SetRelativePaths(true);
    zipper.Recurse = false;  // relative paths switch it on
    if (os::IsRemovableVolume(zipName)) {
        zipper.MultiZipInfo.MultiMode = mmSpan;
        zipper.MultiZipInfo.SaveZipInfoOnFirstDisk = true;
        zipper.MultiZipInfo.WriteDiskLabels = true;
    } else {
        zipper.MultiZipInfo.MultiMode = mmNone;
    }
    return zipper.CompressFiles();
}

RestoreResult RestoreDataFolder(TUnZipper& unzipper, const std::string& dataFolder,
                                const std::string& zipName, RestoreScope scope,
                                const std::string& companyCode, const GoOnWithout& goOnWithout) {
    std::string path;
    int fd = -1;
    try {
        fd = os::MakeHeldFolder(dataFolder + "/" + kRestoreStagingPrefix + os::ComputerName() + "-", path);
    } catch (const os::FileError& e) {
        throw RestoreError("A visszatöltés mappája nem hozható létre a(z) " + dataFolder +
                           " mappában: " + os::ErrorText(e.SystemError()));
    }
    HeldStaging held(dataFolder, path, fd);
    // Another workstation completes it should this program die.
    ::fchmod(fd, os::DefaultFolderMode());
    const std::string& staging = held.Path();
    // Two swaps at once would mix their tables: another restore at work on
    // the folder refuses this one. One a killed or failed program left is
    // completed first, so that it is never completed over this one later.
    bool busy = false;
    Recover(dataFolder, fs::path(staging).filename().string(), busy);
    if (busy)
        throw RestoreError(
            "Egy másik visszatöltés folyamatban van ebben az adatkönyvtárban (ezen vagy egy másik "
            "munkaállomáson)! Kérem, várja meg a végét, és ismételje meg!");
    std::error_code ec;

    std::string stored = StoredDataFolder(dataFolder);
    UnixToDosSlashes(stored);
    // Entries directly in the folder only: a plain "*" or "?" would take the
    // separator too, and an entry of a subfolder would land on the table of
    // its name.
    const std::string any = "*<^\\>", one = "<^\\>";
    const std::string pattern = scope == RestoreScope::Full           ? any
                                : scope == RestoreScope::AllCompanies ? any + "_" + one + one + one
                                                                      : any + "_" + companyCode;
    unzipper.ClearZip();  // the disks in the drive may be another set of that name
    unzipper.SetZipName(zipName);
    unzipper.FilesList = {stored + "\\" + pattern + ".DB"};
    unzipper.SetDestDir(staging);
    unzipper.OverwriteMode = Always;
    if (os::IsRemovableVolume(zipName)) {
        unzipper.SetMultiMode(mmSpan);
        unzipper.SetCheckDiskLabels(true);
    } else {
        unzipper.SetMultiMode(mmNone);
    }
    unzipper.ExtractFiles();

    // Every selected entry must have arrived whole; one that is no table is
    // put to the user below as a damaged one.
    std::vector<std::string> staged, failed;
    for (int i = 0; i < unzipper.Count(); ++i) {
        const TZipHeaderInfo& e = unzipper.Entry(i);
        if (!e.Selected) continue;
        if (fs::is_regular_file(staging + "/" + e.FileName(), ec))
            staged.push_back(e.FileName());
        else
            failed.push_back(e.FileName());
    }
    if (!failed.empty()) {
        std::string names;
        for (const std::string& f : failed) names += (names.empty() ? "" : "\r") + f;
        throw RestoreError(names);
    }

    // A damaged table must not replace a sound one unasked.
    RestoreResult result;
    const std::vector<char> sound = CheckTables(staging, staged);
    std::vector<std::string> kept;
    for (size_t i = 0; i < staged.size(); ++i)
        if (sound[i])
            kept.push_back(staged[i]);
        else
            result.skipped.push_back(staged[i].substr(0, staged[i].size() - 3));
    if (!result.skipped.empty()) {
        if (!goOnWithout || !goOnWithout(result.skipped)) {
            std::string names;
            for (const std::string& n : result.skipped)
                names += (names.empty() ? "" : "\r") + ("Sérült tábla: " + n);
            throw RestoreError(names);
        }
        staged = kept;
    }
    if (staged.empty()) return result;
    // A table not known to be on the disk is never swapped in.
    if (const std::string failure = SyncFiles(staging, staged); !failure.empty()) throw RestoreError(failure);
    SyncPath(staging, true);

    // No backup copies the tables while they are swapped, and no company is
    // being made meanwhile: what the swap replaces and removes is listed
    // under the gate. One that keeps them too long leaves the restore
    // undone, before its record.
    db::FolderGate gate(dataFolder, db::FolderGate::Swap,
                        [&dataFolder](bool exclusive) { return GateHolder(dataFolder, exclusive); });
    // A company made without the gate (a file system without locks), or one
    // a killed program left half made, which the next start-up removes: the
    // restore would cross it, or bring it back only for that start-up to
    // remove it.
    for (const CegLetrehozasJel& mark : CegLetrehozasJelek(dataFolder))
        if (scope != RestoreScope::Company || mark.code == companyCode)
            throw RestoreError(CreationRefusal(
                mark, "a visszatöltés nem történt meg: a táblák a korábbi állapotukban vannak",
                "a visszatöltést"));

    // Targets are found ignoring letter case, as the database opens tables.
    std::map<std::string, std::string> existing;
    for (const std::string& name : PlainFiles(dataFolder))
        if (EndsWithNoCase(name, ".DB")) existing.emplace(os::LowerAscii(name), name);
    // A damaged table left out keeps the folder's own, also in a full restore.
    for (const std::string& name : result.skipped) existing.erase(os::LowerAscii(name + ".DB"));
    SwapRecord record;
    record.skipped = result.skipped;
    for (const std::string& name : staged) {
        auto it = existing.find(os::LowerAscii(name));
        record.steps.push_back({'R', name, it != existing.end() ? it->second : name});
        if (it != existing.end()) existing.erase(it);
    }
    if (scope == RestoreScope::Full)
        for (const auto& [lower, name] : existing) record.steps.push_back({'D', {}, name});
    os::WriteFileAtomic(staging + "/" + kRecord, FormatSwap(record));
    held.Keep();  // from here the record owns the staging folder
    if (RestoreCheckpoint) RestoreCheckpoint("recorded");
    try {
        result.undeletable = RunSwap(dataFolder, staging, record.steps, SwapRun::Own, &result.files);
    } catch (...) {
        // Left for the start-up, which completes it and names the failure.
        if (std::FILE* f = std::fopen((staging + "/" + kFailed).c_str(), "wb")) std::fclose(f);
        SyncPath(staging, true);
        throw;
    }
    held.Done();
    return result;
}

std::string DataFolderGateHolder(const std::string& dataFolder, bool exclusive) {
    return GateHolder(dataFolder, exclusive);
}

std::vector<InterruptedRestore> CompleteInterruptedRestore(const std::string& dataFolder) {
    bool busy = false;
    return Recover(dataFolder, {}, busy);
}

std::string InterruptedRestoreText(const InterruptedRestore& r) {
    if (!r.completed)
        return "A visszatöltés a program leállása miatt nem fejeződött be, ezért nem történt meg: a táblák a "
               "korábbi állapotukban vannak. Kérem, ismételje meg!";
    std::string text = r.failed ? "A hiba miatt félbeszakadt visszatöltés befejeződött: a táblák a mentés "
                                  "szerinti állapotukban vannak."
                                : "A program leállása miatt félbeszakadt visszatöltés befejeződött: a táblák "
                                  "a mentés szerinti állapotukban vannak.";
    for (const std::string& name : r.skipped) text += "\rKimaradt sérült tábla: " + name;
    return text;
}

std::string ArchiveErrorText(const std::exception& e) {
    const auto* zip = dynamic_cast<const EZipperException*>(&e);
    // The system's reason of a failed write, or `otherwise`.
    auto reason = [&](const std::string& what, const std::string& otherwise) {
        const int err = zip ? zip->SystemError() : 0;
        return what + (err ? ": " + os::ErrorText(err) : otherwise) + "!";
    };
    if (dynamic_cast<const ENotEnoughRoom*>(&e))
        return reason("Az archívum írása nem sikerült", ": nincs elég hely a lemezen");
    if (dynamic_cast<const ECantWriteUCF*>(&e)) return reason("A kicsomagolt fájl írása nem sikerült", "");
    if (dynamic_cast<const EIncompleteZip*>(&e))
        return "Az archívum hiányos: a vége hiányzik (félbeszakadt mentés, csonka fájl, vagy egy "
               "többlemezes mentés nem az utolsó lemeze)!";
    if (dynamic_cast<const ENotAZipFile*>(&e) || dynamic_cast<const EBadZipFile*>(&e))
        return "A fájl nem zip archívum, vagy a tartalomjegyzéke megsérült!";
    if (dynamic_cast<const EFatalUnzipError*>(&e))
        return "Az archívum csonka: a fájl a vártnál korábban véget ér!";
    if (dynamic_cast<const EBiggerThanUncompressed*>(&e) || dynamic_cast<const EZLibError*>(&e))
        return "Az archívum tömörített adatai megsérültek!";
    if (dynamic_cast<const EConfigFileSaveError*>(&e))
        return "A többlemezes mentés tartalomjegyzéke nem írható!";
    if (dynamic_cast<const EUserCanceled*>(&e) || dynamic_cast<const ECanceledUnzipToBuffer*>(&e))
        return "A műveletet a felhasználó megszakította!";
    // Any other of the component's: its own words after what it is.
    if (zip) return std::string("Az archívum kezelése nem sikerült!\r") + e.what();
    return e.what();
}

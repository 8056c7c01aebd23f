// The work behind the backup form: the data folder into one zip archive, and
// back from it. A backup archives consistent copies of the tables while they
// stay open; a restore extracts into a staging folder of its own, held while
// it works, and then swaps the files in one recorded step, so a damaged
// archive, a process killed halfway or another copy of the program starting
// meanwhile never leaves a half-restored folder.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class TUnZipper;
class TZipper;

// The proposed backup name without extension: "YY-MM-DD_HH-NN-SS".
std::string MentesiNevKepez(double dateTime);

// Whether a file name (no folder) is a backup name of the alias:
// alias + "_" + "99-99-99_99-99-99" + ".zip", checked letter by letter.
bool BackupNameValid(const std::string& fileName, const std::string& alias);

// The data folder as a backup stores it ("Tavrina/2019"): relative to the
// base folder's parent, or the whole path without its leading "/" when the
// folder lies elsewhere.
std::string StoredDataFolder(const std::string& dataFolder);

// Writes every plain file directly in the data folder into the archive
// `zipName` (an existing archive is updated); returns the number of files
// compressed. Temporary files (a table being copied, an archive being
// written) are never archived. Spans removable disks when the archive lies on
// a removable volume. Tables whose copy fails the engine's quick check, and
// ".DB" files that are no table, are archived all the same and named in
// `damaged` (without ".DB", in name order); so are ".DB" entries that cannot
// be archived (a folder, an unreadable file), which the archive lacks.
// Removes first what killed backups left (RemoveBackupLeftovers). Throws the
// zip component's exceptions (EUserCanceled ...).
int BackupDataFolder(TZipper& zipper, const std::string& dataFolder, const std::string& zipName,
                     std::vector<std::string>* damaged = nullptr);

// The memory file system a backup makes its copies in when they fit
// ("/dev/shm"); tests point it at a folder of their own.
extern std::string BackupMemoryFolder;

// Where a backup makes its copies of `bytes` bytes of files: `memoryRoot`
// (a memory file system) when it is writable and they fit in its free space
// with room to spare, else "" (the temporary folder).
std::string SnapshotParent(const std::string& memoryRoot, std::uintmax_t bytes);

// Removes what killed backups left and no live process owns: their copies of
// the tables (in the memory file system or the temporary folder) and their
// unfinished archives in `archiveFolder` and the temporary folder. Returns
// the paths removed.
std::vector<std::string> RemoveBackupLeftovers(const std::string& archiveFolder);

// At start-up: what killed backups, table copies and file writes left in the
// data folder, its backup folder ("Ment") and the temporary folders, unless
// a live process still owns it. Returns the paths removed.
std::vector<std::string> RemoveLeftovers(const std::string& dataFolder);

// The user's cause of an archive error, in Hungarian from its first line
// (a full disk, an incomplete or damaged archive), in place of the
// component's own English message; any other error's message as it is.
std::string ArchiveErrorText(const std::exception& e);

enum class RestoreScope { Company, AllCompanies, Full };

struct RestoreResult {
    int files = 0;                         // tables swapped in; 0: no entry matched
    std::vector<std::string> undeletable;  // full restore: tables that could not be removed
    std::vector<std::string> skipped;      // damaged in the archive, left as they were (no ".DB")
};

// Asked when staged tables fail the engine's quick check (names without
// ".DB"): true goes on without them, false stops the restore.
using GoOnWithout = std::function<bool(const std::vector<std::string>& damaged)>;

// A restore that failed before the folder was touched, or whose swap was
// refused; what() is the reason shown after "Hiba történt a kicsomagoláskor!".
class RestoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Restores the tables of one company (`companyCode`), of every company, or
// every table (Full: tables the archive lacks are removed) from `zipName`.
// Every extracted table is checked before anything is swapped: damaged ones
// (entries that are no table too) are put to `goOnWithout`; going on leaves
// their tables as they are (also in a full restore), stopping (or no
// question) throws RestoreError naming them. Another restore at work on the
// folder (another copy of the program, here or on another workstation)
// refuses this one with RestoreError; one a killed program left is completed
// or dropped first. A staged table missing at the swap is a RestoreError.
// The data module's tables must be closed. Throws RestoreError, or the zip
// component's exceptions (the folder is then unchanged).
RestoreResult RestoreDataFolder(TUnZipper& unzipper, const std::string& dataFolder,
                                const std::string& zipName, RestoreScope scope,
                                const std::string& companyCode = {}, const GoOnWithout& goOnWithout = {});

// A restore a killed or failed program left, as the start-up found it.
struct InterruptedRestore {
    bool completed = false;                // its swap is finished; else dropped: the tables are as before
    bool failed = false;                   // its swap stopped on an error, not with the program
    std::vector<std::string> undeletable;  // full restore: tables that could not be removed
    std::vector<std::string> skipped;      // damaged in the archive, left as they were (no ".DB")
};

// At start-up, before any table opens: finishes the swap of every restore a
// killed or failed program left recorded, drops the tables one staged
// before its record, and leaves alone one a live process holds (a restore at
// work, also of another copy of the program on this computer). Throws
// RestoreError when a recorded rename is still refused (the record stays for
// the next start), os::FileError when a staging folder cannot be read.
std::vector<InterruptedRestore> CompleteInterruptedRestore(const std::string& dataFolder);

// Who holds the data folder's gate, from the marks its holders leave: a
// restore in its swap; held shared, a company being made; "" for the gate's
// own words. The program registers it with db::FolderGate::SetHolder.
std::string DataFolderGateHolder(const std::string& dataFolder, bool exclusive);

// What the start-up says of one.
std::string InterruptedRestoreText(const InterruptedRestore& restore);

// Called by a restore after the swap record is written ("recorded"), after
// each file swapped in ("renamed") and once the swap is marked done, before
// the staging folder goes ("swapped"), so tests can stop a restore there.
extern std::function<void(const char* step)> RestoreCheckpoint;

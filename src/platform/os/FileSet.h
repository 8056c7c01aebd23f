// Writing several files as one set: all of them take their targets' places
// or none does, also when the process is killed at any step. A record of the
// set, held while the writer works (Ownership.h), lets the next start-up
// finish a set whose every file was ready, or undo one that was not.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace os {

class FileSetWriter {
public:
    // Makes the record of the set in `recordFolder` (made when missing;
    // empty: FileSetFolder()), naming `targets` and whether each has an old
    // file, after removing what killed writes left in the targets' folders
    // (RemoveAbandonedWrites). Throws FileError.
    explicit FileSetWriter(std::vector<std::string> targets, std::string recordFolder = {});
    // Without Commit() the temporaries and the record go, the targets stay.
    ~FileSetWriter();
    FileSetWriter(const FileSetWriter&) = delete;
    FileSetWriter& operator=(const FileSetWriter&) = delete;

    // The whole new content of the file `index`, written beside its target
    // and flushed to disk; throws FileError.
    void Write(size_t index, std::string_view bytes);
    // Every file written takes its target's place (an old one is moved aside
    // first and removed at the end). A failure puts back every target as it
    // was before it throws FileError; FailedTarget() names the file.
    void Commit();
    const std::string& FailedTarget() const { return failed_; }

    // Called at each step of a set (the record made, each file written,
    // the set marked whole, each old file moved aside and each new one
    // landed, all landed, the old files removed, the record file removed,
    // its marks removed), counted from 1 in each set; tests stop the
    // process there, or throw to make that step fail (once all landed, the
    // set stands whatever is thrown).
    static void SetStepCheckpoint(void (*checkpoint)(int step));

private:
    struct File {
        std::string target, temp, old;
        bool hadOld = false;
        bool written = false;
    };
    void Step();
    void Drop();
    std::vector<File> files_;
    std::string record_;  // the held folder of the set's record
    int recordFd_ = -1;
    std::string failed_;
    int steps_ = 0;
};

// The folder of the records of the sets this user's copies of the program
// write: the start-up recovers them.
std::string FileSetFolder();

// A set killed before its end, as RecoverFileSets left it.
struct RecoveredFileSet {
    std::vector<std::string> targets;
    // True: every file was ready, so the set was finished and all targets
    // are new; false: it was undone and all are as before.
    bool completed = false;
};

// Finishes or undoes the sets in `recordFolder` (empty: FileSetFolder())
// that no live process holds, and removes their records; a set killed
// before its record was whole touched nothing and is not reported. Throws
// FileError when a file cannot be put in place: its record stays for the
// next try.
std::vector<RecoveredFileSet> RecoverFileSets(const std::string& recordFolder = {});

// Whether a file name is one of a set's own files beside its target (a new
// file not yet in place, or an old one moved aside): only the set's record
// decides about them, never a sweep.
bool IsFileSetPart(std::string_view name);

}  // namespace os

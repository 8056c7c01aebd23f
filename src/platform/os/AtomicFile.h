// Writing a file whole or not at all: the bytes go to a temporary file in the
// target's folder, are flushed to disk, and only then renamed over the target.
// A failure at any point leaves the old file as it was and no temporary behind;
// the temporaries killed processes left go with the next write into that
// folder, and at start-up from the folders the program writes into. Every
// temporary carries the program's mark in its name, and a sweep takes only
// such names: a file of the user's is never taken for one.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace os {

class OwnedFile;

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // With the system's errno behind it, for a caller that words it its way.
    FileError(const std::string& what, int systemError)
        : std::runtime_error(what), systemError_(systemError) {}
    int SystemError() const { return systemError_; }

private:
    int systemError_ = 0;
};

// What the program puts after a target's name to name a file of its own
// beside it: "<target>.~tavrina-" + six letters and digits (+ more for the
// files of a set, FileSet.h).
inline constexpr char kProgramMark[] = ".~tavrina-";

class AtomicFileWriter {
public:
    // Opens the temporary file beside `target`, "<target>" + kProgramMark +
    // six characters, held while the object lives (Ownership.h), after removing
    // those of the folder no live process holds; throws FileError.
    explicit AtomicFileWriter(std::string target);
    // Without Commit() the temporary file is removed and the target untouched.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(std::string_view bytes);  // throws FileError (disk full ...)
    void Write(const void* data, size_t size);
    // Bytes written so far.
    unsigned long long Size() const { return size_; }
    // Flushes, syncs and renames over the target; throws FileError.
    void Commit();
    // Drops the temporary file now.
    void Abort();

    const std::string& Target() const { return target_; }
    // The temporary file, for a writer that writes it by name; "" once
    // committed or aborted.
    std::string TempPath() const;

private:
    std::string target_;
    std::unique_ptr<OwnedFile> temp_;
    unsigned long long size_ = 0;
};

// The whole file in one call.
void WriteFileAtomic(const std::string& target, std::string_view bytes);

// Whether a file name is that of a temporary an AtomicFileWriter writes
// ("<target>" + kProgramMark + six letters and digits).
bool IsWriteTemporary(std::string_view name);

// Where a sweep looks.
struct WriteSweep {
    bool tree = false;  // every folder below too, links not followed
    // A folder of the program's own (the output folders, the data folder,
    // the configuration): there the temporaries of earlier versions,
    // "<target>.tmp" + six letters and digits, go as well, but only beside
    // their target, the one sign that such a name is not the user's.
    bool ownFolder = false;
};
// Removes the temporaries of `folder` that no live process holds: what
// killed writes left. Returns their paths.
std::vector<std::string> RemoveAbandonedWrites(const std::string& folder, WriteSweep sweep = {});

// Reads a whole file; throws FileError.
std::string ReadFile(const std::string& path);

}  // namespace os

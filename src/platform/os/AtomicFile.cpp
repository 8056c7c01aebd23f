/*
 * Writes a file so that readers see either its old content or the whole new one: the bytes go to a
 * temporary named from the target and kProgramMark, which Commit syncs, renames over the target
 * and then syncs the folder for. Each writer first sweeps its folder for temporaries left by
 * writers that never committed. Abort, the destructor or any failed step drops the temporary and
 * leaves the target untouched. RemoveAbandonedWrites does the sweep, optionally over a whole tree
 * and for an older naming too; ReadFile reads a file back whole.
 */
#include "platform/os/AtomicFile.h"

#include "platform/os/Ownership.h"
#include "platform/os/SystemError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace os {
namespace {

// "a/b" gives "a", "/x" gives "/", and a bare "x" gives ".".
std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
    throw FileError(what + ": " + path + " (" + ErrorText(err) + ")");
}

}  // namespace

// A FileError carrying a system error is thrown again with the target's name; one without passes
// through unchanged.
AtomicFileWriter::AtomicFileWriter(std::string target) : target_(std::move(target)) {
    RemoveAbandonedWrites(FolderOf(target_));
    try {
        temp_ = std::make_unique<OwnedFile>(target_ + kProgramMark);
    } catch (const FileError& e) {
        if (!e.SystemError()) throw;
        Fail("A fájl nem hozható létre", target_, e.SystemError());
    }
}

AtomicFileWriter::~AtomicFileWriter() { Abort(); }

std::string AtomicFileWriter::TempPath() const { return temp_ ? temp_->Path() : std::string(); }

void AtomicFileWriter::Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }

// write may take fewer bytes than asked, so the loop goes on until all are written; an interrupted
// call is retried. Any other error drops the temporary, so later calls throw.
void AtomicFileWriter::Write(const void* data, size_t size) {
    if (!temp_) throw FileError("A fájl már le van zárva: " + target_);
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(temp_->Fd(), p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            Abort();
            Fail("A fájl írása nem sikerült", target_, err);
        }
        p += n;
        size -= static_cast<size_t>(n);
        size_ += static_cast<unsigned long long>(n);
    }
}

void AtomicFileWriter::Commit() {
    if (!temp_) throw FileError("A fájl már le van zárva: " + target_);
    // The data is synced before the rename, so a crash never leaves the target name on unwritten
    // bytes.
    if (::fsync(temp_->Fd()) != 0) {
        const int err = errno;
        Abort();
        Fail("A fájl írása nem sikerült", target_, err);
    }
    // Renamed while still held, so no sweep takes it meanwhile.
    if (::rename(temp_->Path().c_str(), target_.c_str()) != 0) {
        const int err = errno;
        Abort();
        Fail("A fájl nem nevezhető át", target_, err);
    }
    temp_->Keep();
    temp_.reset();
    // The rename itself must reach the disk too.
    const int dir = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// temp_ stays empty afterwards, so Write and Commit throw; the destructor calls this, so an
// uncommitted writer never touches the target.
void AtomicFileWriter::Abort() { temp_.reset(); }

void WriteFileAtomic(const std::string& target, std::string_view bytes) {
    AtomicFileWriter w(target);
    w.Write(bytes);
    w.Commit();
}

bool IsWriteTemporary(std::string_view name) {
    // The name must be longer than the mark plus its six-character suffix, so a name with nothing
    // before the mark is not counted.
    const size_t mark = std::string_view(kProgramMark).size() + 6;
    return name.size() > mark && HasUniqueSuffix(name.substr(name.size() - mark), kProgramMark);
}

namespace {

// An earlier version's temporary beside its target in `folder`.
bool IsOldWriteTemporary(const std::string& folder, std::string_view name) {
    // "pay.dat" followed by ".tmp" and six characters counts only while "pay.dat" is a regular
    // file in that folder.
    constexpr std::string_view kOldMark = ".tmp";
    const size_t mark = kOldMark.size() + 6;
    if (name.size() <= mark || !HasUniqueSuffix(name.substr(name.size() - mark), kOldMark)) return false;
    struct stat st {};
    return ::stat((folder + "/" + std::string(name.substr(0, name.size() - mark))).c_str(), &st) == 0 &&
           S_ISREG(st.st_mode);
}

}  // namespace

std::vector<std::string> RemoveAbandonedWrites(const std::string& folder, WriteSweep sweep) {
    std::vector<std::string> folders = {folder}, removed;
    std::error_code ec;
    // Symlinked folders are not entered; an iteration error ends the walk with the folders
    // gathered so far.
    if (sweep.tree)
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec)) folders.push_back(it->path().string());
    for (const std::string& f : folders) {
        // Files only: a folder of that name is none of a writer's.
        const auto leftover = [&f, &sweep](std::string_view name) {
            struct stat st {};
            // lstat, not stat, so a symlink named like a temporary is left alone.
            return (IsWriteTemporary(name) || (sweep.ownFolder && IsOldWriteTemporary(f, name))) &&
                   ::lstat((f + "/" + std::string(name)).c_str(), &st) == 0 && S_ISREG(st.st_mode);
        };
        for (const std::string& name : RemoveAbandoned(f, leftover)) removed.push_back(f + "/" + name);
    }
    return removed;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Both a failed open and a failed read throw FileError with the path.
    if (!in) Fail("A fájl nem olvasható", path, errno);
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) Fail("A fájl nem olvasható", path, errno);
    return ss.str();
}

}  // namespace os

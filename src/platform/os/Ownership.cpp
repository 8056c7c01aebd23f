#include "platform/os/Ownership.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <random>

#include "platform/os/AtomicFile.h"
#include "platform/os/SystemError.h"
#include "platform/os/TempDir.h"

namespace fs = std::filesystem;

namespace os {
namespace {

// Locks by open file (not by process, so a sweep in the same process sees an
// owner too), on the first byte only: the database engine locks bytes far
// beyond it on the table files it writes, and the two never meet.
bool LockFirstByte(int fd, short type) {
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = 0;
    l.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &l) == 0;
}

bool SameFile(int fd, const std::string& path) {
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

std::string FolderOf(const std::string& prefix) {
    const size_t slash = prefix.find_last_of('/');
    return slash == std::string::npos ? "." : prefix.substr(0, slash);
}

// Removes one entry when nobody owns it: a sweep's lock (a read lock on a
// file, the folder's own lock on a folder) keeps a new owner out while it
// goes, and an owner that finds its file gone starts again elsewhere.
bool RemoveIfAbandoned(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    const bool folder = S_ISDIR(st.st_mode);
    if (!folder && !S_ISREG(st.st_mode)) return false;
    const int fd =
        ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    bool removed = false;
    if ((folder ? LockOwnerFolder(fd) : LockFirstByte(fd, F_RDLCK)) && SameFile(fd, path)) {
        std::error_code ec;
        removed = folder ? fs::remove_all(path, ec) > 0 && !ec : ::unlink(path.c_str()) == 0;
    }
    ::close(fd);
    return removed;
}

}  // namespace

bool LockOwner(int fd) { return LockFirstByte(fd, F_WRLCK); }

bool LockOwnerFolder(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

OwnedFile::OwnedFile(const std::string& prefix, Naming naming) {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path;
        int fd;
        if (naming == Naming::Random) {
            fd = OpenTempFile(prefix, path);
        } else {
            path = prefix + std::to_string(rd() % 1000000);
            fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno == EEXIST) continue;
        }
        if (fd < 0)
            throw FileError("Nem hozható létre ideiglenes fájl a(z) " + FolderOf(prefix) +
                            " mappában: " + ErrorText(errno));
        // A sweep may have taken the new file before its lock: it removes
        // it, and the next name is tried.
        struct stat st {};
        if (LockOwner(fd) && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            path_ = path;
            fd_ = fd;
            return;
        }
        ::close(fd);
    }
    throw FileError("Nem hozható létre ideiglenes fájl a(z) " + FolderOf(prefix) + " mappában");
}

OwnedFile::~OwnedFile() {
    // Removed while still locked: no sweep can take it for abandoned meanwhile.
    if (!keep_) ::unlink(path_.c_str());
    ::close(fd_);
}

std::vector<std::string> RemoveAbandoned(const std::string& folder,
                                         const std::function<bool(std::string_view name)>& leftover) {
    std::vector<std::string> names, removed;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (std::string name = it->path().filename().string(); leftover(name))
            names.push_back(std::move(name));
    for (const std::string& name : names)
        if (RemoveIfAbandoned(folder + "/" + name)) removed.push_back(name);
    return removed;
}

bool HasUniqueSuffix(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) return false;
    for (char c : name.substr(prefix.size()))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace os

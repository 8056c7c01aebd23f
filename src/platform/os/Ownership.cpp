#include "platform/os/Ownership.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/os/AtomicFile.h"
#include "platform/os/SystemError.h"
#include "platform/os/TempDir.h"

namespace fs = std::filesystem;

namespace os {
namespace {

// The lock, by open file and never waiting. On a file it covers the first
// byte only: the database engine locks bytes far beyond it on the table files
// it writes, and the two never meet. A sweep, which may only read, takes a
// shared lock, which a holder's excludes all the same. A folder cannot be
// opened for writing: it takes flock's lock.
bool Lock(int fd, bool folder, bool shared) {
    if (folder) return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    struct flock l {};
    l.l_type = shared ? F_RDLCK : F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = 0;
    l.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &l) == 0;
}

// Whether `path` still names the open file: a holder removes what it holds
// before it lets go, so a lock got once the name went, or names another,
// holds nothing.
bool SameFile(int fd, const std::string& path) {
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// OpenHeld's answer when the entry cannot be opened, errno set.
constexpr int kNotOpened = -3;

// Opens `path` and locks it: the descriptor, or kNotOpened, kHeldElsewhere or
// kNotThere (it went or was replaced meanwhile).
int OpenHeld(const std::string& path, int flags, bool folder, bool shared) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) return kNotOpened;
    if (!Lock(fd, folder, shared)) {
        ::close(fd);
        return kHeldElsewhere;
    }
    if (!SameFile(fd, path)) {
        ::close(fd);
        return kNotThere;
    }
    return fd;
}

int Hold(const std::string& path, int flags, bool folder) {
    const char* what = folder ? "A mappa nem nyitható meg: " : "A fájl nem nyitható meg: ";
    const bool create = flags & O_CREAT;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int fd = OpenHeld(path, flags, folder, false);
        if (fd == kNotThere && create) continue;  // made again under its name
        if (fd != kNotOpened) return fd;
        if (errno == EINTR) continue;
        const int err = errno;
        if (err == ENOENT && !create) return kNotThere;
        throw FileError(what + path + " (" + ErrorText(err) + ")", err);
    }
    throw FileError(what + path);
}

std::string FolderOf(const std::string& prefix) {
    const size_t slash = prefix.find_last_of('/');
    return slash == std::string::npos ? "." : prefix.substr(0, slash);
}

// Removes one entry when nobody holds it; the sweep's own lock keeps a new
// holder out while it goes, and an owner that finds its new file gone starts
// again under another name.
bool RemoveIfAbandoned(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    const bool folder = S_ISDIR(st.st_mode);
    if (!folder && !S_ISREG(st.st_mode)) return false;
    const int fd = OpenHeld(path, (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_NOFOLLOW, folder, true);
    if (fd < 0) return false;
    std::error_code ec;
    const bool removed = folder ? fs::remove_all(path, ec) > 0 && !ec : ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

}  // namespace

int HoldFile(const std::string& path, bool create) {
    return Hold(path, O_RDWR | (create ? O_CREAT : 0), false);
}

int HoldFolder(const std::string& path) { return Hold(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW, true); }

int MakeHeldFolder(const std::string& prefix, std::string& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string pattern = prefix + "XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            const int err = errno;
            throw FileError("A mappa nem hozható létre: " + pattern + " (" + ErrorText(err) + ")", err);
        }
        // A sweep may have taken the new folder before its lock: it removes
        // it, and another is made.
        int fd = kNotThere;
        try {
            fd = HoldFolder(pattern);
        } catch (const FileError&) {
            ::rmdir(pattern.c_str());
            throw;
        }
        if (fd >= 0) {
            path = pattern;
            return fd;
        }
        if (fd == kHeldElsewhere) ::rmdir(pattern.c_str());
    }
    throw FileError("A mappa nem hozható létre: " + prefix + "XXXXXX", EEXIST);
}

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
        if (fd < 0) {
            const int err = errno;
            throw FileError(
                "Nem hozható létre ideiglenes fájl a(z) " + FolderOf(prefix) + " mappában: " + ErrorText(err),
                err);
        }
        // A sweep may have taken the new file before its lock: it removes
        // it, and the next name is tried.
        if (Lock(fd, false, false) && SameFile(fd, path)) {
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

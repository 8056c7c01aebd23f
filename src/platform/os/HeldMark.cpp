#include "platform/os/HeldMark.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/os/AtomicFile.h"

namespace os {

bool HoldFile(int fd) {
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &l) == 0;
}

int HoldMark(const std::string& path, bool create) {
    // A holder removes its mark before it lets go: a mark held once the
    // lock is ours but no longer under its name is gone, and a new one may
    // stand there already.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
        if (fd < 0) {
            if (errno == EINTR) continue;
            if (errno == ENOENT && !create) return kNoMark;
            throw FileError("A fájl nem nyitható meg: " + path + " (" + std::strerror(errno) + ")");
        }
        if (!HoldFile(fd)) {
            ::close(fd);
            return kMarkHeldElsewhere;
        }
        struct stat opened {
        }, named{};
        if (::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino)
            return fd;
        ::close(fd);
        if (!create) return kNoMark;
    }
    throw FileError("A fájl nem nyitható meg: " + path);
}

}  // namespace os

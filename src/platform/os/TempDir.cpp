/*
 * Creates and cleans up temporary folders and files. TempDir builds a name pattern under the
 * parent folder and has MakeHeldFolder create the folder, keeping the returned descriptor that
 * holds the owner's lock. The destructor removes the whole tree before closing that descriptor.
 * RemoveAbandonedTempDirs passes RemoveAbandoned a matcher built from the same prefix-and-dash
 * pattern. OpenTempFile creates a single uniquely named file with mkostemp.
 */
#include "platform/os/TempDir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/os/AtomicFile.h"
#include "platform/os/Ownership.h"
#include "platform/os/System.h"
#include "platform/os/SystemError.h"

namespace os {

std::string TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, so it also falls back to /tmp.
    return tmp && *tmp ? tmp : "/tmp";
}

int OpenTempFile(const std::string& prefix, std::string& path) {
    std::string pattern = prefix + "XXXXXX";
    // Closed on exec: a child process would hold the owner's lock on with it.
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // mkostemp creates the file with mode 0600, so it is widened here to the default mode.
    fchmod(fd, DefaultFileMode());
    path = pattern;
    return fd;
}

namespace {
std::string Parent(const std::string& parent) { return parent.empty() ? TempFolder() : parent; }
}  // namespace

TempDir::TempDir(const std::string& prefix, const std::string& parent) {
    // For example, prefix "tavrina" with no parent and TMPDIR unset gives "/tmp/tavrina-", and six
    // random characters are added to that.
    const std::string base = Parent(parent) + "/" + prefix + "-";
    try {
        fd_ = MakeHeldFolder(base, path_);
    } catch (const FileError& e) {
        // Rethrows with the full pattern in the message, keeping the system error code.
        throw FileError(
            "Az ideiglenes mappa nem hozható létre: " + base + "XXXXXX (" + ErrorText(e.SystemError()) + ")",
            e.SystemError());
    }
}

std::vector<std::string> RemoveAbandonedTempDirs(const std::string& prefix, const std::string& parent) {
    // Matches names the way the constructor makes them, as the prefix followed by a dash.
    const std::string named = prefix + "-";
    return RemoveAbandoned(Parent(parent),
                           [&named](std::string_view name) { return HasUniqueSuffix(name, named); });
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing. The lock is still held while the
    // tree is removed.
    std::filesystem::remove_all(path_, ec);
    ::close(fd_);
}

void TempDir::Write(const std::string& name, std::string_view bytes) const {
    const std::string path = File(name);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw FileError("A fájl nem hozható létre: " + path + " (" + ErrorText(errno) + ")");
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // errno is saved before fclose can change it. A failed write reports its own error, and
    // otherwise the error from fclose is reported.
    const int err = errno;
    if (std::fclose(f) != 0 || !ok)
        throw FileError("A fájl írása nem sikerült: " + path + " (" + ErrorText(ok ? errno : err) + ")");
}

}  // namespace os

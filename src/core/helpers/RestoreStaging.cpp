/*
 * Looks through the data folder for directories whose names start with kRestoreStagingPrefix and
 * tries to hold each one. A folder reported as held elsewhere means a restore is at work.
 */
#include "core/helpers/RestoreStaging.h"

#include <unistd.h>

#include <filesystem>

#include "platform/os/Ownership.h"

namespace fs = std::filesystem;

const char kRestoreStagingPrefix[] = ".visszatoltes-";

bool RestoreAtWork(const std::string& dataFolder) {
    std::error_code ec;
    // Any error while listing the folder ends the loop, and the answer is then false.
    for (fs::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind(kRestoreStagingPrefix, 0) != 0 || !it->is_directory(ec))
            continue;
        int fd = os::kNotThere;
        try {
            fd = os::HoldFolder(it->path().string());
        } catch (const std::exception&) {
            continue;
        }
        // A folder this check managed to hold is closed again at once, so the check itself leaves
        // nothing held; a folder that raises while being held is skipped.
        if (fd == os::kHeldElsewhere) return true;
        if (fd >= 0) ::close(fd);
    }
    return false;
}

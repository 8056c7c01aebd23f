/*
 * Reads where the program's folders lie and which permissions new files get, from the environment,
 * the user database and the umask, anew at each call.
 */
#include "platform/os/System.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace os {

std::string ComputerName() {
    char name[256] = {};
    // One byte short of the buffer, so the zeroed last byte still ends a truncated name.
    if (gethostname(name, sizeof name - 1) != 0) return "localhost";
    return name;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

std::string BaseFolder() { return HomeFolder() + "/Tavrina"; }

std::string ConfigFolder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/tavrina";
    return HomeFolder() + "/.config/tavrina";
}

namespace {
mode_t Umask() {
    // umask can only be read by setting it; put it straight back.
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}
}  // namespace

unsigned DefaultFileMode() { return 0666 & ~Umask(); }

unsigned DefaultFolderMode() { return 0777 & ~Umask(); }

bool ForceDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Success is judged by a folder standing afterwards: an existing folder counts, and a file of
    // that name gives false.
    return std::filesystem::is_directory(path, ec);
}

}  // namespace os

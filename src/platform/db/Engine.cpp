/*
 * Keeps the engine's settings as an ordered list of sections, each with name=value entries. Load
 * parses the configuration file, or returns built-in defaults when there is no file, and caches
 * the result per process. Every change runs the same steps: take ConfigLock, Load, edit the
 * sections in memory, then Save, which formats the whole list and replaces the file atomically.
 * Nodes are matched through NodeKey, so letter case and trailing backslashes do not matter.
 * Aliases are sections named "\ALIASES\<name>" whose entries include PATH.
 */
#include "platform/db/Engine.h"
#include "platform/db/Collation.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "platform/db/Dataset.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/System.h"
#include "platform/os/Text.h"

namespace db::Engine {
namespace {

// The name is kept as written in the file, and entries stay in file order. Sections with the same
// name are all kept; lookups find the first of them.
struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
};
using Config = std::vector<Section>;

// "\SYSTEM\INIT\" and "\system\init" name the same node.
std::string NodeKey(std::string node) {
    while (!node.empty() && (node.back() == '\\' || node.back() == ' ')) node.pop_back();
    if (node.empty() || node[0] != '\\') node = "\\" + node;
    return os::UpperAscii(node);
}

const std::string kAliasNode = "\\ALIASES\\";

Config Defaults() {
    return {{"\\SYSTEM\\INIT",
             {{"VERSION", "1.0"}, {"LOCAL SHARE", "FALSE"}, {"SHARE FOLDER", os::ConfigFolder()}}}};
}

// Lines are trimmed, and blank lines or lines starting with ";" or "#" are skipped. A key=value
// line belongs to the last "[...]" header above it. Such lines before the first header, and lines
// with no "=", are dropped.
Config Parse(const std::string& text) {
    Config cfg;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = os::TrimWhitespace(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            cfg.push_back({line.substr(1, line.size() - 2), {}});
        } else if (size_t eq = line.find('='); eq != std::string::npos && !cfg.empty()) {
            cfg.back().entries.emplace_back(os::TrimWhitespace(line.substr(0, eq)),
                                            os::TrimWhitespace(line.substr(eq + 1)));
        }
    }
    return cfg;
}

// The file is written from scratch each time, so comments from a hand-edited file are lost and
// only the fixed header comment remains.
std::string Format(const Config& cfg) {
    std::string out = "; Tavrina database engine configuration\n";
    for (const Section& s : cfg) {
        out += "\n[" + s.name + "]\n";
        for (const auto& [k, v] : s.entries) out += k + "=" + v + "\n";
    }
    return out;
}

// Holds the configuration's lock file for a read-modify-write.
class ConfigLock {
public:
    // The lock is an exclusive flock on "engine.cfg.lock" beside the configuration, and this call
    // blocks until no other holder remains. Closing the descriptor in the destructor releases it.
    ConfigLock() {
        os::ForceDirectories(os::ConfigFolder());
        fd_ = ::open((ConfigFilePath() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~ConfigLock() {
        if (fd_ >= 0) ::close(fd_);
    }

private:
    int fd_ = -1;
};

// Every alias lookup reads the configuration; the parsed file is kept until
// the file changes (a save replaces it, so another inode or time or size),
// and another process's new alias is still seen at once.
Config Load() {
    const std::string path = ConfigFilePath();
    struct stat st {};
    // With no file, the defaults are returned and not cached, so the file is looked up again on
    // every call until one exists.
    if (::stat(path.c_str(), &st) != 0) return Defaults();
    static std::mutex mutex;
    static struct {
        std::string path;
        ino_t inode = 0;
        timespec mtime{};
        off_t size = -1;
        Config config;
    } cache;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Path, inode, size and nanosecond mtime must all match the cached ones. On a hit a copy
        // of the cached sections is returned, so callers can edit it freely.
        if (cache.path == path && cache.inode == st.st_ino && cache.size == st.st_size &&
            cache.mtime.tv_sec == st.st_mtim.tv_sec && cache.mtime.tv_nsec == st.st_mtim.tv_nsec)
            return cache.config;
    }
    Config config;
    try {
        config = Parse(os::ReadFile(path));
    } catch (const os::FileError& e) {
        throw EngineError(0, std::string("Az adatbázis-beállítások nem olvashatók: ") + e.what());
    }
    // Kept only when the file did not change while it was read.
    struct stat after {};
    if (::stat(path.c_str(), &after) == 0 && after.st_ino == st.st_ino && after.st_size == st.st_size &&
        after.st_mtim.tv_sec == st.st_mtim.tv_sec && after.st_mtim.tv_nsec == st.st_mtim.tv_nsec) {
        std::lock_guard<std::mutex> lock(mutex);
        cache.path = path;
        cache.inode = st.st_ino;
        cache.mtime = st.st_mtim;
        cache.size = st.st_size;
        cache.config = config;
    }
    return config;
}

// Save always writes every section, so callers must pass the full list they got from Load.
void Save(const Config& cfg) {
    if (!os::ForceDirectories(os::ConfigFolder()))
        throw EngineError(0, os::ConfigFolder() + " mappa nem hozható létre.");
    try {
        os::WriteFileAtomic(ConfigFilePath(), Format(cfg));
    } catch (const os::FileError& e) {
        throw EngineError(0, std::string("Az adatbázis-beállítások nem írhatók: ") + e.what());
    }
}

Section* FindSection(Config& cfg, const std::string& node) {
    const std::string key = NodeKey(node);
    for (Section& s : cfg)
        if (NodeKey(s.name) == key) return &s;
    return nullptr;
}

Section* FindAlias(Config& cfg, const std::string& alias) { return FindSection(cfg, kAliasNode + alias); }

std::string ValueOf(const Section& s, const std::string& entry) {
    for (const auto& [k, v] : s.entries)
        if (os::UpperAscii(k) == os::UpperAscii(entry)) return v;
    return {};
}

}  // namespace

std::string ConfigFilePath() { return os::ConfigFolder() + "/engine.cfg"; }

std::vector<std::string> AliasNames() {
    Config cfg = Load();
    std::vector<std::string> out;
    const std::string prefix = os::UpperAscii(kAliasNode);
    for (const Section& s : cfg) {
        const std::string key = NodeKey(s.name);
        // The key must be longer than the prefix, so a bare "\ALIASES" section is not an alias.
        // The name returned is the text after the last backslash, in its written case.
        if (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0)
            out.push_back(s.name.substr(s.name.rfind('\\') + 1));
    }
    return out;
}

bool IsAlias(const std::string& alias) {
    if (os::TrimWhitespace(alias).empty()) return false;
    Config cfg = Load();
    return FindAlias(cfg, alias) != nullptr;
}

void AddStandardAlias(const std::string& alias, const std::string& path, const std::string& driver) {
    // These characters would break the "[...]" header or the node path when the file is read back,
    // so such names are refused before anything is locked or read.
    if (os::TrimWhitespace(alias).empty() || alias.find_first_of("\\[]=\n") != std::string::npos)
        throw EngineError(0, "Érvénytelen adatbázisnév (alias): " + alias);
    // The lock is taken before Load so that no other process can save between this read and the
    // Save below.
    ConfigLock lock;
    Config cfg = Load();
    Section s{kAliasNode + alias, {{"PATH", path}, {"TYPE", "STANDARD"}, {"DRIVER", driver}}};
    // An existing alias is overwritten in place and keeps its position in the file, while a new
    // alias is appended at the end.
    if (Section* old = FindAlias(cfg, alias))
        *old = s;
    else
        cfg.push_back(s);
    Save(cfg);
}

void DeleteAlias(const std::string& alias) {
    ConfigLock lock;
    Config cfg = Load();
    const std::string key = NodeKey(kAliasNode + alias);
    // Every section matching the alias is removed, duplicates included. An unknown alias removes
    // nothing, but the file is still rewritten.
    cfg.erase(
        std::remove_if(cfg.begin(), cfg.end(), [&](const Section& s) { return NodeKey(s.name) == key; }),
        cfg.end());
    Save(cfg);
}

std::vector<std::string> AliasParams(const std::string& alias) {
    Config cfg = Load();
    Section* s = FindAlias(cfg, alias);
    if (!s) throw EngineError(0, "Ismeretlen adatbázis (alias): " + alias);
    // The PATH line comes first even when the alias has no PATH entry; it is then "PATH=", which
    // AliasPath turns into "".
    std::vector<std::string> out{"PATH=" + ValueOf(*s, "PATH")};
    for (const auto& [k, v] : s->entries)
        if (os::UpperAscii(k) != "PATH") out.push_back(k + "=" + v);
    return out;
}

// substr(5) drops the "PATH=" prefix that AliasParams always puts on the first line.
std::string AliasPath(const std::string& alias) { return AliasParams(alias).front().substr(5); }

std::vector<std::pair<std::string, std::string>> ConfigParams(const std::string& node) {
    Config cfg = Load();
    Section* s = FindSection(cfg, node);
    if (!s) return {};
    return s->entries;
}

bool SetConfigValue(const std::string& node, const std::string& entry, const std::string& value) {
    ConfigLock lock;
    Config cfg = Load();
    Section* s = FindSection(cfg, node);
    if (!s) return false;
    for (auto& [k, v] : s->entries) {
        // Unlike ValueOf, the entry name must match in letter case. Only the first matching entry
        // is changed, and the file is saved only when one is found.
        if (k == entry) {
            v = value;
            Save(cfg);
            return true;
        }
    }
    return false;
}

EngineVersion Version() {
    // The packed number is major*1000000 + minor*1000 + patch, so 3040001 gives 3*100 + 40 = 340.
    const int n = sqlite3_libversion_number();  // 3040001
    return {n / 1000000 * 100 + n / 1000 % 1000, sqlite3_libversion()};
}

namespace {
int lockWaitMs = 3000;
}
void SetLockWait(int ms) { lockWaitMs = ms; }
int LockWait() { return lockWaitMs; }

std::string PrivateDir() { return os::ConfigFolder() + "/private"; }

std::string NetDir() {
    Config cfg = Load();
    // An empty or missing SHARE FOLDER falls back to the configuration folder itself.
    if (Section* s = FindSection(cfg, "\\SYSTEM\\INIT")) {
        std::string v = ValueOf(*s, "SHARE FOLDER");
        if (!v.empty()) return v;
    }
    return os::ConfigFolder();
}

std::string ResolveFolder(const std::string& databaseName) {
    const std::string name = os::TrimWhitespace(databaseName);
    if (name.empty()) throw EngineError(0, "Nincs megadva az adatbázis (alias).");
    Config cfg = Load();
    // An alias wins over a path: a name is taken as a folder only when no alias matches it and it
    // contains "/".
    if (Section* s = FindAlias(cfg, name)) return ValueOf(*s, "PATH");
    if (name.find('/') != std::string::npos) return name;
    throw EngineError(0, "Ismeretlen adatbázis (alias): " + name);
}

}  // namespace db::Engine

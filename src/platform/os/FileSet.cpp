#include "platform/os/FileSet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>

#include "platform/os/AtomicFile.h"
#include "platform/os/Ownership.h"
#include "platform/os/System.h"
#include "platform/os/SystemError.h"

namespace fs = std::filesystem;

namespace os {
namespace {

// The record's folder is "tavrina-fajlkeszlet-" + six characters, its id;
// beside each target the set keeps target + kProgramMark + id + "-uj" (the
// new file) and + "-regi" (the old one moved aside). The record file names
// the targets, each with whether it had an old file; the mark files say how
// far the set got: "csere" once every new file is whole (from then on the set
// is finished), "vissza" once a failure began to undo it.
constexpr char kRecordPrefix[] = "tavrina-fajlkeszlet-";
constexpr char kRecordFile[] = "keszlet";
constexpr char kLanding[] = "csere";
constexpr char kUndoing[] = "vissza";
constexpr char kHeader[] = "tavrina fajlkeszlet 1";
constexpr std::string_view kNew = "-uj", kOld = "-regi";

void (*stepCheckpoint)(int) = nullptr;

[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
    throw FileError(what + ": " + path + " (" + ErrorText(err) + ")", err);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Paths are one a line, so a line break or a tab in a name is escaped.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

std::string Unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return out;
}

struct Entry {
    std::string target, temp, old;
    bool hadOld = false;
};

Entry MakeEntry(const std::string& target, const std::string& id) {
    const std::string base = target + kProgramMark + id;
    return {target, base + std::string(kNew), base + std::string(kOld), false};
}

std::string IdOf(const std::string& recordFolder) { return recordFolder.substr(recordFolder.size() - 6); }

// The record's entries; false when it is not whole (a writer killed before
// it was, which then touched no target).
bool ReadRecord(const std::string& recordFolder, std::vector<Entry>& entries) {
    const std::string path = recordFolder + "/" + kRecordFile;
    if (!Exists(path)) return false;
    const std::string text = ReadFile(path);
    size_t at = text.find('\n');
    if (at == std::string::npos || text.substr(0, at) != kHeader) return false;
    const std::string id = IdOf(recordFolder);
    for (++at; at < text.size();) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) return false;
        const std::string_view line(text.data() + at, end - at);
        if (line.size() < 3 || line[1] != '\t') return false;
        Entry e = MakeEntry(Unescape(line.substr(2)), id);
        e.hadOld = line[0] == '1';
        entries.push_back(std::move(e));
        at = end + 1;
    }
    return true;
}

void SyncFolders(const std::vector<Entry>& entries) {
    std::set<std::string> folders;
    for (const Entry& e : entries) folders.insert(FolderOf(e.target));
    for (const std::string& f : folders) SyncFolder(f);
}

// Puts one target back as it was: its old file moved back, or a new file
// that had no old one removed; its new file goes. The words of a failure, or
// nothing. Each step can be taken again after a kill.
std::string PutBack(const Entry& e) {
    std::string trouble;
    if (Exists(e.old)) {
        if (::rename(e.old.c_str(), e.target.c_str()) != 0)
            trouble = "\rA(z) " + e.target + " fájl korábbi állapota nem állítható vissza (" +
                      ErrorText(errno) + ")";
    } else if (!e.hadOld && !Exists(e.temp) && ::unlink(e.target.c_str()) != 0 && errno != ENOENT) {
        trouble = "\rA(z) " + e.target + " fájl nem törölhető (" + ErrorText(errno) + ")";
    }
    ::unlink(e.temp.c_str());
    return trouble;
}

// In the order a recovery reads right after a kill at any point: the record
// file first (a folder without one touched nothing), then the marks (a mark
// left alone would say how far a set got that no record names), then the
// folder. `step` runs after each of the first two.
void RemoveRecord(const std::string& recordFolder, int& fd, const std::function<void()>& step = {}) {
    ::unlink((recordFolder + "/" + kRecordFile).c_str());
    SyncFolder(recordFolder);
    if (step) step();
    for (const char* mark : {kLanding, kUndoing}) ::unlink((recordFolder + "/" + mark).c_str());
    if (step) step();
    std::error_code ec;
    fs::remove_all(recordFolder, ec);
    SyncFolder(FolderOf(recordFolder));
    ::close(fd);
    fd = -1;
}

void MarkRecord(int recordFd, const std::string& recordFolder, const char* mark) {
    const std::string path = recordFolder + "/" + mark;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) Fail("A fájl nem hozható létre", path, errno);
    const bool synced = ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (!synced || ::fsync(recordFd) != 0) Fail("A fájl írása nem sikerült", path, synced ? errno : err);
}

}  // namespace

std::string FileSetFolder() { return ConfigFolder(); }

FileSetWriter::FileSetWriter(std::vector<std::string> targets, std::string recordFolder) {
    if (recordFolder.empty()) recordFolder = FileSetFolder();
    if (!ForceDirectories(recordFolder)) Fail("A mappa nem hozható létre", recordFolder, errno);
    // Like every write into a folder, it takes what killed writes left there.
    std::set<std::string> folders;
    for (const std::string& target : targets) folders.insert(FolderOf(target));
    for (const std::string& folder : folders) RemoveAbandonedWrites(folder);
    recordFd_ = MakeHeldFolder(recordFolder + "/" + kRecordPrefix, record_);
    const std::string id = IdOf(record_);
    std::string text = std::string(kHeader) + "\n";
    for (const std::string& target : targets) {
        const Entry e = MakeEntry(target, id);
        struct stat st {};
        const bool hadOld = ::lstat(target.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
        files_.push_back({e.target, e.temp, e.old, hadOld, false});
        text += std::string(hadOld ? "1" : "0") + "\t" + Escape(target) + "\n";
    }
    try {
        WriteFileAtomic(record_ + "/" + kRecordFile, text);
        SyncFolder(FolderOf(record_));
        Step();
    } catch (...) {
        Drop();
        throw;
    }
}

FileSetWriter::~FileSetWriter() {
    if (recordFd_ >= 0) Drop();
}

void FileSetWriter::Drop() {
    for (const File& f : files_)
        if (f.written) ::unlink(f.temp.c_str());
    RemoveRecord(record_, recordFd_);
}

void FileSetWriter::SetStepCheckpoint(void (*checkpoint)(int step)) { stepCheckpoint = checkpoint; }

void FileSetWriter::Step() {
    if (stepCheckpoint) stepCheckpoint(++steps_);
}

void FileSetWriter::Write(size_t index, std::string_view bytes) {
    File& f = files_.at(index);
    const int fd = ::open(f.temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) Fail("A fájl nem hozható létre", f.target, errno);
    f.written = true;
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            Fail("A fájl írása nem sikerült", f.target, err);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        Fail("A fájl írása nem sikerült", f.target, err);
    }
    ::close(fd);
    Step();
}

void FileSetWriter::Commit() {
    std::vector<Entry> entries;
    for (const File& f : files_) entries.push_back({f.target, f.temp, f.old, f.hadOld});
    try {
        for (const File& f : files_) {
            failed_ = f.target;
            if (!f.written) throw FileError("A fájl nem készült el: " + f.target);
            // A folder of the target's name is not replaced.
            struct stat st {};
            if (::lstat(f.target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                Fail("A fájl nem nevezhető át", f.target, EISDIR);
        }
        failed_.clear();
        SyncFolders(entries);
        MarkRecord(recordFd_, record_, kLanding);
    } catch (...) {
        Drop();
        throw;
    }
    try {
        Step();
        for (const File& f : files_) {
            failed_ = f.target;
            if (::rename(f.target.c_str(), f.old.c_str()) != 0 && errno != ENOENT)
                Fail("A fájl nem nevezhető át", f.target, errno);
            Step();
            if (::rename(f.temp.c_str(), f.target.c_str()) != 0)
                Fail("A fájl nem nevezhető át", f.target, errno);
            Step();
        }
        failed_.clear();
        SyncFolders(entries);
        Step();
    } catch (const std::exception& e) {
        std::string trouble;
        try {
            MarkRecord(recordFd_, record_, kUndoing);
        } catch (const std::exception&) {
            // Put back all the same: this process is alive to finish it.
        }
        for (const Entry& entry : entries) trouble += PutBack(entry);
        SyncFolders(entries);
        if (trouble.empty()) {
            RemoveRecord(record_, recordFd_);
        } else {
            // The record stays for the start-up to finish putting back.
            ::close(recordFd_);
            recordFd_ = -1;
        }
        const auto* fileError = dynamic_cast<const FileError*>(&e);
        throw FileError(e.what() + trouble, fileError ? fileError->SystemError() : 0);
    }
    for (const File& f : files_) ::unlink(f.old.c_str());
    SyncFolders(entries);
    // The set stands: what follows only tidies up, and a failure there is
    // no failure of the set's.
    const auto tidied = [this] {
        try {
            Step();
        } catch (...) {
        }
    };
    tidied();
    RemoveRecord(record_, recordFd_, tidied);
}

std::vector<RecoveredFileSet> RecoverFileSets(const std::string& recordFolder) {
    const std::string folder = recordFolder.empty() ? FileSetFolder() : recordFolder;
    std::vector<std::string> records;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code dec;
        if (HasUniqueSuffix(name, kRecordPrefix) && it->is_directory(dec) && !it->is_symlink(dec))
            records.push_back(folder + "/" + name);
    }
    std::vector<RecoveredFileSet> recovered;
    for (const std::string& record : records) {
        int fd = HoldFolder(record);
        if (fd < 0) continue;  // a live writer's, or gone meanwhile
        std::vector<Entry> entries;
        bool whole = false;
        try {
            whole = ReadRecord(record, entries);
        } catch (...) {
            ::close(fd);
            throw;
        }
        if (!whole) {
            // Killed before its record was whole: no new file was written yet.
            RemoveRecord(record, fd);
            continue;
        }
        RecoveredFileSet set;
        for (const Entry& e : entries) set.targets.push_back(e.target);
        std::string trouble;
        if (!Exists(record + "/" + kUndoing) && Exists(record + "/" + kLanding)) {
            // Every new file was whole: the set is finished.
            for (const Entry& e : entries)
                if (Exists(e.temp) && ::rename(e.temp.c_str(), e.target.c_str()) != 0)
                    trouble += "\rA(z) " + e.target + " fájl nem nevezhető át (" + ErrorText(errno) + ")";
            if (trouble.empty()) {
                SyncFolders(entries);
                for (const Entry& e : entries) ::unlink(e.old.c_str());
            }
            set.completed = true;
        } else if (Exists(record + "/" + kUndoing)) {
            for (const Entry& e : entries) trouble += PutBack(e);
        } else {
            // Killed while its files were written: no target was touched.
            for (const Entry& e : entries) ::unlink(e.temp.c_str());
        }
        SyncFolders(entries);
        if (!trouble.empty()) {
            ::close(fd);
            throw FileError("A félbeszakadt fájlírás nem fejezhető be:" + trouble);
        }
        RemoveRecord(record, fd);
        recovered.push_back(std::move(set));
    }
    return recovered;
}

bool IsFileSetPart(std::string_view name) {
    for (const std::string_view tail : {kNew, kOld}) {
        if (!name.ends_with(tail)) continue;
        const std::string_view rest = name.substr(0, name.size() - tail.size());
        const size_t mark = std::string_view(kProgramMark).size() + 6;
        if (rest.size() > mark && HasUniqueSuffix(rest.substr(rest.size() - mark), kProgramMark)) return true;
    }
    return false;
}

}  // namespace os

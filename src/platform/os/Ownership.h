// What a live process owns: an open-file lock it holds on a file or folder
// while it works on it, which the system drops when the process dies. A sweep
// of what killed processes left takes a lock of its own first and so never
// removes what a live process (this program, another workstation's, a test
// running beside it) still works on.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// Takes the owner's lock on a file open for writing; false when another open
// file holds a lock on it. Never waits. The lock goes with the last
// descriptor of this open file, or with the process.
bool LockOwner(int fd);
// The same for a folder open for reading (TempDir holds one on its folder).
bool LockOwnerFolder(int fd);

// A new file of a unique name, owned while the object lives: created with the
// user's default permissions and locked at once. The object closes it (the
// lock goes) and removes it, unless Keep() said it has taken its place.
class OwnedFile {
public:
    enum class Naming { Random, Digits };
    // `prefix` + six random characters ("dir/QJZ" gives "dir/QJZx8Tq2a"), or
    // + up to six decimal digits ("x.DB.tmp" gives "x.DB.tmp40213"). Throws
    // FileError naming the folder.
    explicit OwnedFile(const std::string& prefix, Naming naming = Naming::Random);
    ~OwnedFile();
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;

    const std::string& Path() const { return path_; }
    // The file was renamed into place: it stays when the object goes.
    void Keep() { keep_ = true; }

private:
    std::string path_;
    int fd_ = -1;
    bool keep_ = false;
};

// Removes the entries of `folder` that `leftover` picks by name and that no
// live process owns: a file without the owner's lock, a folder without the
// lock of the TempDir that made it. Entries that cannot be looked at are left
// alone. Returns the names removed.
std::vector<std::string> RemoveAbandoned(const std::string& folder,
                                         const std::function<bool(std::string_view name)>& leftover);

// Whether a name is `prefix` followed by exactly six letters and digits: the
// unique names OwnedFile and TempDir give.
bool HasUniqueSuffix(std::string_view name, std::string_view prefix);

}  // namespace os

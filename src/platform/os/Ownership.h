// What a live process owns: an open-file lock it holds on a file or folder
// while it works on it, which the system drops when the process dies. One
// lock serves every owner: the mark of a transaction or of a company being
// made, a temporary file or folder. Whoever finds the thing takes the same
// lock first, so a recovery or a sweep of what killed processes left never
// takes what a live process (this program, another workstation's, a test
// running beside it) still works on. The lock belongs to the opening, not to
// the process: a second opening in the same process is refused as well, so a
// recovery never takes the work of its own process.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// HoldFile's and HoldFolder's answers besides a descriptor.
constexpr int kNotThere = -1;       // none, also when its holder removed it meanwhile
constexpr int kHeldElsewhere = -2;  // a live opening holds it

// Opens the file `path` (read-write, closed on exec) and holds it; returns the
// descriptor, which the caller closes to let the file go. With `create` a
// missing file is made, empty. A holder removes its file before it lets go,
// so a file found under another name than the one opened is not there.
// Throws FileError when the file cannot be opened for another reason.
int HoldFile(const std::string& path, bool create);
// The same for an existing folder (open for reading).
int HoldFolder(const std::string& path);
// Makes a new folder named `prefix` + six random characters (mode 0700) and
// holds it; returns the descriptor and sets `path`. Throws FileError carrying
// the system's error.
int MakeHeldFolder(const std::string& prefix, std::string& path);

// A new file of a unique name, owned while the object lives: created with the
// user's default permissions and held at once. The object closes it (the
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
    // Open for reading and writing; closed with the object.
    int Fd() const { return fd_; }
    // The file was renamed into place: it stays when the object goes.
    void Keep() { keep_ = true; }

private:
    std::string path_;
    int fd_ = -1;
    bool keep_ = false;
};

// Removes the entries of `folder` that `leftover` picks by name and that no
// live process holds (files and folders alike). Entries that cannot be looked
// at are left alone. Returns the names removed.
std::vector<std::string> RemoveAbandoned(const std::string& folder,
                                         const std::function<bool(std::string_view name)>& leftover);

// Whether a name is `prefix` followed by exactly six letters and digits: the
// unique names OwnedFile and TempDir give.
bool HasUniqueSuffix(std::string_view name, std::string_view prefix);

}  // namespace os

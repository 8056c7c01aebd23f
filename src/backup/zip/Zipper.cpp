/*
 * Builds a ZIP archive from a list of files and folders, either as one archive that replaces its
 * target through a temporary file, or as a set spread over removable disks or fixed-size part
 * files. CompressFiles drives one run, and that run's state lives in a Run. PrepareRun opens any
 * archive being updated and expands the list, OpenOutput opens the first output file,
 * MergeExistingEntries copies or replaces the old entries, and CompressListedFiles adds the
 * remaining files. WriteCentralDirectory, FinishOutput, DisposeFiles and AdoptWritten then close
 * the output and make it the loaded archive. In a single archive each local header is written
 * before its data and rewritten once the sizes are known; in a set each entry is first compressed
 * into a temporary file and then copied across disks behind its final header.
 */
#include "backup/zip/Zipper.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "platform/os/AtomicFile.h"
#include "platform/os/Clock.h"
#include "platform/os/CodePage.h"
#include "platform/os/SystemError.h"
#include "platform/os/TempDir.h"
#include "platform/os/Text.h"
#include "platform/os/Volume.h"

namespace {

// Chunk size, in bytes, for copying compressed data from a temporary file or an old archive into
// the output.
constexpr std::int64_t CopyBlock = 16384;

// A write to `s` fell short: the writer's error, with the system's reason.
[[noreturn]] void NoRoom(const TLFNFileStream& s) { throw ENotEnoughRoom(ZipMessage(204), s.LastError()); }

// Moves a stream being written: its buffered bytes reach the file first, and
// a disk that is full then is the writer's error, not the stream's.
void SeekWritten(TLFNFileStream& s, std::int64_t position) {
    if (!s.Flush()) NoRoom(s);
    s.Seek(position);
}

}  // namespace

namespace {

// A file deflated ahead on a worker thread: an archive of many files is
// compressed on several cores while the entries are still written one after
// the other, the bytes the same as deflating them in turn.
struct Deflated {
    // False when the worker could not read or deflate the file whole; the caller then compresses
    // the file itself, streaming.
    bool ok = false;
    std::int64_t size = 0;
    std::uint32_t crc = 0xFFFFFFFF;  // running form, as Run::crc
    std::string bytes;
};

// Reads a regular file of at most `limit` bytes into memory and deflates it in a single call. Any
// failure returns a Deflated with ok false rather than throwing, so a worker thread never ends
// with an exception.
Deflated DeflateWhole(const std::string& path, int level, std::int64_t limit) {
    // Each worker keeps its buffers from file to file: fresh ones for every
    // table were zeroed and faulted in page by page, and handed back to the
    // system, which costs more than deflating the tables itself.
    thread_local std::vector<unsigned char> data, out;
    Deflated d;
    struct stat st {};
    // Anything that is not a regular file is rejected here, such as a folder path like "dir/" that
    // is listed for an entry, and so is a file over the limit.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit) return d;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return d;
    const size_t size = static_cast<size_t>(st.st_size);
    if (data.size() < size) data.resize(size);
    const size_t read = std::fread(data.data(), 1, size, f);
    // The extra fgetc proves the file did not grow between stat and read; a file that shrank gives
    // a short read. In either case the result is refused.
    const bool whole = read == size && std::fgetc(f) == EOF;
    std::fclose(f);
    if (!whole) return d;
    z_stream zs{};
    // Negative window bits ask for raw deflate with no zlib header or trailer, which is the form a
    // ZIP entry stores.
    if (deflateInit2(&zs, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return d;
    // deflateBound is zlib's worst case for this input size, so an output buffer of that size lets
    // the single Z_FINISH call below finish with Z_STREAM_END.
    const size_t bound = deflateBound(&zs, static_cast<uLong>(size));
    if (out.size() < bound) out.resize(bound);
    zs.next_in = data.data();
    zs.avail_in = static_cast<uInt>(size);
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(bound);
    const int ret = deflate(&zs, Z_FINISH);
    deflateEnd(&zs);
    if (ret != Z_STREAM_END) return d;
    d.bytes.assign(reinterpret_cast<const char*>(out.data()), zs.total_out);
    d.size = st.st_size;
    // The CRC is left in its running, uninverted form, as Run::crc is; CompressEntry inverts it
    // when it fills in the header.
    d.crc = UpdateCRC(0xFFFFFFFF, data.data(), size);
    d.ok = true;
    return d;
}

// A pool of worker threads that claim files in list order and deflate each one whole. Take hands
// the results back in that same order. The window keeps workers from running too far ahead of the
// entry being written, which bounds the memory held in finished results.
class DeflateAhead {
public:
    DeflateAhead(std::vector<std::string> files, int level) : files_(std::move(files)), level_(level) {
        // At most four threads and never more than there are files; an empty list starts no thread
        // at all.
        const size_t threads = std::min<size_t>(
            std::clamp<unsigned>(std::thread::hardware_concurrency(), 1u, 4u), files_.size());
        done_.resize(files_.size());
        ready_.assign(files_.size(), false);
        // With 4 threads the window is 16: while entry 0 is being taken, workers may claim entries
        // 0 to 16 (next_ <= taken_ + window_), and no further until taken_ moves on.
        window_ = 4 * threads;
        for (size_t t = 0; t < threads; ++t) workers_.emplace_back([this] { Work(); });
    }
    ~DeflateAhead() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& w : workers_) w.join();
    }
    // The deflated file of entry `index`, waiting for its worker; entries are
    // taken in order.
    Deflated Take(size_t index) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Moving taken_ forward widens the window, so sleeping workers are woken to claim more
        // files.
        taken_ = index;
        wake_.notify_all();
        // Each index must be taken once only: the result is moved out of done_, which leaves an
        // empty Deflated behind.
        done_cv_.wait(lock, [&] { return ready_[index]; });
        return std::move(done_[index]);
    }

private:
    void Work() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            // Stop takes priority: the destructor makes a worker return at its next wait, even
            // when files remain unclaimed.
            wake_.wait(lock, [&] { return stop_ || (next_ < files_.size() && next_ <= taken_ + window_); });
            if (stop_) return;
            const size_t i = next_++;
            lock.unlock();
            // Deflation runs outside the lock so that workers compress in parallel; the lock only
            // guards claiming a file and publishing its result.
            Deflated d = DeflateWhole(files_[i], level_, kLimit);
            lock.lock();
            done_[i] = std::move(d);
            ready_[i] = true;
            done_cv_.notify_all();
        }
    }
    // Larger files are deflated in turn, without holding them in memory.
    static constexpr std::int64_t kLimit = 16 << 20;
    std::vector<std::string> files_;
    int level_;
    std::vector<Deflated> done_;
    std::vector<bool> ready_;
    size_t next_ = 0, taken_ = 0, window_ = 0;
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable wake_, done_cv_;
    std::vector<std::thread> workers_;
};

}  // namespace

// State for one CompressFiles call. outName holds the name of the file still owned by the run,
// which is deleted if the run fails; it is cleared once a disk or the final archive no longer
// belongs to the run.
struct TZipper::Run {
    std::unique_ptr<TLFNFileStream> out;
    std::string outName;                  // the temporary archive, or the current disk or part
    std::unique_ptr<os::OwnedFile> temp;  // the temporary archive's ownership
    bool single = true, updating = false;
    std::unique_ptr<TSortedZip> physical;
    std::set<std::string> storedNames;  // lower case, for duplicate stored paths
    TEndCentral end;
    int disk = 0;
    // Bytes the current disk or part may still hold, counted from its start; RoomLeft subtracts
    // the bytes written so far.
    std::int64_t capacity = 0;
    // For a set, totalBytes is doubled by OpenOutput, because each byte is read once while
    // compressing and copied once more onto a disk.
    std::int64_t totalBytes = 0, bytesDone = 0;
    int compressed = 0;
    // Source files to delete after a successful run when Dispose is set.
    std::vector<std::string> dispose;
    // Used only to estimate the central directory's size for the reserve kept on the first disk.
    std::int64_t pathLengthSum = 0, averagePath = 0;
    // Current entry.
    std::uint32_t crc = 0xFFFFFFFF;
    std::int64_t entryRead = 0, entrySize = 0;
    bool encrypt = false;
    TZipKeys keys;
    std::vector<unsigned char> cryptBuf;
    std::unique_ptr<DeflateAhead> ahead;  // plain single archives only
    Deflated current;                     // the entry's deflated file, when done ahead
};

TZipper::TZipper() = default;
TZipper::~TZipper() = default;

// Turning stored paths off also turns off the two options that only make sense with paths, so
// relative or volume storage always implies storePaths_.
void TZipper::SetStorePaths(bool v) {
    storePaths_ = v;
    if (!v) storeVolumes_ = relativePaths_ = false;
}

// Relative paths need both stored paths and recursion, so enabling them forces both on.
void TZipper::SetRelativePaths(bool v) {
    relativePaths_ = v;
    if (v) storePaths_ = Recurse = true;
}

void TZipper::SetStoreVolumes(bool v) {
    storeVolumes_ = v;
    if (v) storePaths_ = true;
}

// The stored folder ("\" separators, ending in "\" or empty) of a folder of
// this system ("/" separators, ending in "/").
std::string TZipper::StoredFolderOf(const std::string& folder) const {
    // Example: after the slash conversion, "C:\data\" without storeVolumes loses "C:" and then its
    // leading "\" and is stored as "data\"; a path that reduces to just "\" is stored as the empty
    // folder.
    std::string f = folder;
    UnixToDosSlashes(f);
    if (relativePaths_ && !RelativePathList.empty()) f = StripRootDir(f);
    if (!storeVolumes_) {
        if (f.size() >= 2 && f[1] == ':') f.erase(0, 2);
        if (!f.empty() && f[0] == '\\') f.erase(0, 1);
    }
    while (f.size() >= 2 && f.compare(f.size() - 2, 2, "\\\\") == 0) f.pop_back();
    return f == "\\" ? std::string() : f;
}

namespace {

// What the search attribute mask lets through.
struct Mask {
    bool hidden, system, readOnly;
    // The entry is checked, and each flag that is off removes one kind of entry.
    bool Passes(const std::string& path, const struct stat& st) const {
        const std::string name = ExtractName(StripTrailingSlash(path));
        // Hidden means a name that starts with a dot.
        if (!hidden && !name.empty() && name[0] == '.') return false;
        // "System" means anything that is neither a regular file nor a folder. Walk uses lstat, so
        // this includes symbolic links and device files.
        if (!system && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return false;
        // A read-only file is a regular file with none of its three write permission bits set.
        if (!readOnly && S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return false;
        return true;
    }
};

// Sorted so that archive order does not depend on the order the file system lists entries in. A
// folder that cannot be opened yields an empty list.
std::vector<std::string> SortedListing(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The folder walker: a folder is reported (name + "/") before its contents;
// files whose name (with "." added when it has none) matches the pattern.
void Walk(const std::string& folder, const std::string& pattern, bool recurse, const Mask& mask, int depth,
          const std::function<void(const std::string&)>& found) {
    // Entries that vanish before lstat, or that the mask rejects, are passed over silently.
    for (const std::string& n : SortedListing(folder)) {
        const std::string path = folder + "/" + n;
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !mask.Passes(path, st)) continue;
        if (S_ISDIR(st.st_mode)) {
            // Without recursion, folders are neither reported nor entered. The depth cap of 64
            // stops descent through very deep or looping trees.
            if (recurse && depth < 64) {
                found(path + "/");
                Walk(path, pattern, recurse, mask, depth + 1, found);
            }
        } else if (WildcardMatch(pattern, n.find('.') == std::string::npos ? n + "." : n)) {
            found(path);
        }
    }
}

// A search folder holding wildcards: each wild component selects folders.
void WalkWild(const std::string& base, const std::vector<std::string>& parts, size_t i,
              const std::string& pattern, bool recurse, const Mask& mask,
              const std::function<void(const std::string&)>& found) {
    // Once every component has been consumed, the normal walk runs in the folder that was reached.
    if (i == parts.size()) return Walk(base, pattern, recurse, mask, 0, found);
    if (!HasWildcards(parts[i]))
        return WalkWild(base + "/" + parts[i], parts, i + 1, pattern, recurse, mask, found);
    for (const std::string& n : SortedListing(base)) {
        const std::string path = base + "/" + n;
        if (DirExists(path) && WildcardMatch(parts[i], n))
            WalkWild(path, parts, i + 1, pattern, recurse, mask, found);
    }
}

}  // namespace

// Replaces FilesList with concrete paths and adds their sizes to totalBytes. Kept entries are
// explicit folders (ending in "/"), named files that exist and pass the mask, and files found by
// wildcard searches. Exclusions, freshen misses and missing files are reported through the
// callbacks.
void TZipper::ExpandFilesList(Run& r) {
    const Mask mask{IncludeHiddenFiles, IncludeSysFiles, IncludeReadOnlyFiles};
    // The root folder is prefixed only when it ends in "/", and only to names that carry no folder
    // of their own.
    const std::string root = !rootDir_.empty() && rootDir_.back() == '/' ? rootDir_ : std::string();
    std::set<std::string> inArchive;
    // Freshen only updates names that are already in the archive, compared in lower case by stored
    // name.
    if (ZipAction == zaFreshen && entries_)
        for (const TZipHeaderInfo* e : entries_->Items()) inArchive.insert(os::LowerAscii(e->FullName()));
    auto excluded = [&](const std::string& name) {
        for (const std::string& p : ExcludeList)
            if (WildcardMatch(p, name) || WildcardMatch(p, ExtractName(name))) return true;
        return false;
    };
    auto skip = [&](TSkipReason reason, const std::string& name) {
        bool retry = false;
        if (OnSkippingFile) OnSkippingFile(this, reason, name, -1, retry);
    };
    auto freshenMissing = [&](const std::string& name) {
        return ZipAction == zaFreshen && !inArchive.count(os::LowerAscii(
                                             StoredFolderOf(ExtractFolder(name) + "/") + ExtractName(name)));
    };
    std::vector<std::string> kept, wild;
    for (const std::string& entry : FilesList) {
        if (!entry.empty() && entry.back() == '/') {
            kept.push_back(entry);
            continue;
        }
        if (HasWildcards(entry)) {
            wild.push_back(entry);
            continue;
        }
        // Example: with rootDir_ "/home/u/", "notes.txt" becomes "/home/u/notes.txt", while
        // "docs/a.txt" is used as given.
        const std::string name = entry.find('/') == std::string::npos ? root + entry : entry;
        struct stat st {};
        if (excluded(name)) {
            skip(srExcludeList, name);
        } else if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !mask.Passes(name, st)) {
            if (OnNoSuchFile) OnNoSuchFile(this, name);
        } else if (freshenMissing(name)) {
            skip(srNoFileToFreshen, name);
        } else {
            r.totalBytes += st.st_size;
            kept.push_back(name);
        }
    }
    // A leading "|" forces a non-recursive search and a leading ">" a recursive one, overriding
    // Recurse for that entry only.
    for (std::string entry : wild) {
        bool recurse = Recurse;
        if (entry[0] == '|')
            recurse = false, entry.erase(0, 1);
        else if (entry[0] == '>')
            recurse = true, entry.erase(0, 1);
        std::string folder =
            entry.find('/') == std::string::npos ? StripTrailingSlash(root) : ExtractFolder(entry);
        std::string pattern = ExtractName(entry);
        if (pattern == "*.*") pattern = "*";
        if (folder.empty()) folder = ".";
        auto found = [&](const std::string& name) {
            if (OnRecursingFile) OnRecursingFile(this, name);
            if (name.back() == '/') {
                if (recurse && AddDirEntriesOnRecurse) kept.push_back(name);
                return;
            }
            if (excluded(name)) return skip(srExcludeList, name);
            ProcessMessages();
            // The archive being written is never added to itself, even when a wildcard search
            // finds it; the comparison ignores case.
            if (os::LowerAscii(name) == os::LowerAscii(zipName_)) return;
            if (freshenMissing(name)) return skip(srNoFileToFreshen, name);
            r.totalBytes += FileSize64(name);
            kept.push_back(name);
        };
        if (HasWildcards(folder)) {
            std::vector<std::string> parts;
            std::string base;
            size_t start = folder[0] == '/' ? 1 : 0;
            bool wildSeen = false;
            while (start <= folder.size()) {
                size_t end = folder.find('/', start);
                if (end == std::string::npos) end = folder.size();
                const std::string part = folder.substr(start, end - start);
                wildSeen = wildSeen || HasWildcards(part);
                if (wildSeen)
                    parts.push_back(part);
                else
                    base += (base.empty() && folder[0] != '/' ? "" : "/") + part;
                start = end + 1;
            }
            WalkWild(base.empty() ? "." : base, parts, 0, pattern, recurse, mask, found);
        } else if (DirExists(folder)) {
            Walk(folder, pattern, recurse, mask, 0, found);
        } else if (OnNoSuchFile) {
            OnNoSuchFile(this, entry);
        }
    }
    // Only a set that keeps a copy of the directory on its first disk needs the average path
    // length. It is derived as the sum of (length − 2) over kept names, divided by their count.
    if (MultiMode() != mmNone && MultiZipInfo.SaveZipInfoOnFirstDisk && storePaths_) {
        for (const std::string& n : kept) r.pathLengthSum += static_cast<std::int64_t>(n.size()) - 2;
        if (r.pathLengthSum > 0 && !kept.empty())
            r.averagePath = r.pathLengthSum / static_cast<std::int64_t>(kept.size());
    }
    FilesList = std::move(kept);
}

// This is negative once a disk is overfull; callers test it as <= 0.
std::int64_t TZipper::RoomLeft(Run& r) const { return r.capacity - r.out->Size(); }

// Opens disk 1 of a spanned set, after asking for the disk, or part 1 of a block set. It also sets
// that disk's capacity, less room reserved for the directory copy.
void TZipper::OpenFirstDisk(Run& r) {
    std::string name;
    if (MultiMode() == mmSpan) {
        name = zipName_;
        AskForDisk(1, name);
        if (name.empty()) throw EUserCanceled(ZipMessage(187));
        if (FileExists(name)) ::unlink(name.c_str());
        if (OnPrepareNextDisk) OnPrepareNextDisk(this, 1);
    } else {
        name = partBase_;
        PartFileName(name, 1, spFirst);
    }
    // The reserve is 46 bytes of fixed central header plus the average path per file, the 22-byte
    // end record, the comment and 2048 bytes of slack. Example: 100 files averaging 30 characters
    // give 7600 + 22 + 2048 = 9670 bytes, plus one cluster on a spanned disk.
    if (MultiZipInfo.SaveZipInfoOnFirstDisk) {
        std::int64_t reserve = static_cast<std::int64_t>(FilesList.size()) * (r.averagePath + 46) + 22 +
                               end_.CommentLength + 2048;
        if (MultiMode() == mmSpan) {
            const std::int64_t cluster = os::VolumeClusterSize(name);
            reserve += cluster > 0 ? cluster : 4096;
        }
        MultiZipInfo.SaveOnFirstDisk += reserve;
    }
    r.outName = name;
    r.out = std::make_unique<TLFNFileStream>(name, TLFNFileStream::fmCreate, 65536, FlushFilesOnClose);
    if (MultiMode() == mmSpan) {
        // Capacity is the free space the volume reports, less the reserve. On a block set it is
        // the first block size (or the block size) less the same reserve.
        r.capacity = os::VolumeFreeBytes(name) - MultiZipInfo.SaveOnFirstDisk;
        // A disk without room beyond the directory's reserve would hold an
        // empty archive that reads as one without entries: another disk 1.
        while (r.capacity <= 0) {
            r.out.reset();
            ::unlink(name.c_str());
            r.outName.clear();
            name = zipName_;
            AskForDisk(1, name);
            if (name.empty()) throw EUserCanceled(ZipMessage(187));
            if (FileExists(name)) ::unlink(name.c_str());
            r.outName = name;
            r.out =
                std::make_unique<TLFNFileStream>(name, TLFNFileStream::fmCreate, 65536, FlushFilesOnClose);
            r.capacity = os::VolumeFreeBytes(name) - MultiZipInfo.SaveOnFirstDisk;
        }
    } else
        r.capacity = (MultiZipInfo.FirstBlockSize ? MultiZipInfo.FirstBlockSize : MultiZipInfo.BlockSize) -
                     MultiZipInfo.SaveOnFirstDisk;
}

// Labels only removable volumes, and only when WriteDiskLabels is set. The number in the label
// counts disks from 1.
void TZipper::WriteDiskLabel(Run& r) {
    if (MultiMode() != mmSpan || !MultiZipInfo.WriteDiskLabels) return;
    const std::string folder = ExtractFolder(r.outName).empty() ? "." : ExtractFolder(r.outName);
    if (!os::IsRemovableVolume(folder)) return;
    char label[32];
    // snprintf truncates to the 32-byte buffer and always terminates it.
    std::snprintf(label, sizeof label, "PKBACK# %03d", r.disk + 1);
    os::SetVolumeLabel(folder, "");
    os::SetVolumeLabel(folder, label);
}

// Closes the full disk or part and opens the next. A close that fails, for example when buffered
// bytes hit a full disk, is thrown as ENotEnoughRoom with the close's own error.
void TZipper::StartNextDisk(Run& r) {
    if (r.single) return;
    // Closing before reset keeps both the result and LastError, which are lost once the stream is
    // destroyed.
    const bool closed = r.out->Close();
    const int error = r.out->LastError();
    r.out.reset();
    if (!closed) throw ENotEnoughRoom(ZipMessage(204), error);
    std::string name = r.outName;
    if (MultiMode() == mmSpan) {
        WriteDiskLabel(r);
        // The finished disk keeps its file: it is no longer ours to delete.
        r.outName.clear();
        AskForDisk(r.disk + 2, name);
        if (name.empty()) throw EUserCanceled(ZipMessage(187));
        ++r.disk;
        if (FileExists(name)) ::unlink(name.c_str());
        if (OnPrepareNextDisk) OnPrepareNextDisk(this, r.disk + 1);
    } else {
        // On a block set the closed part is kept too. Middle parts are named by their 1-based
        // number, disk + 2 before the increment.
        r.outName.clear();
        name = partBase_;
        PartFileName(name, r.disk + 2, spMiddle);
        ++r.disk;
    }
    r.outName = name;
    r.out = std::make_unique<TLFNFileStream>(name, TLFNFileStream::fmCreate, 65536, FlushFilesOnClose);
    // Later disks get no reserve: only the first one holds room for the directory copy.
    r.capacity = MultiMode() == mmSpan ? os::VolumeFreeBytes(name) : MultiZipInfo.BlockSize;
}

// Every byte of entry data passes through here, so encryption applies to whatever is written while
// r.encrypt is set, the 12-byte encryption header included.
void TZipper::WriteOutput(Run& r, TLFNFileStream& to, const void* data, std::int64_t count) {
    const void* bytes = data;
    // The data is encrypted in a copy, so the caller's buffer, which may be a deflated-ahead
    // result, stays unchanged.
    if (r.encrypt) {
        r.cryptBuf.assign(static_cast<const unsigned char*>(data),
                          static_cast<const unsigned char*>(data) + count);
        if (OnEncrypt)
            OnEncrypt(this, r.cryptBuf.data(), static_cast<int>(count), Password);
        else
            r.keys.EncryptBuffer(r.cryptBuf.data(), r.cryptBuf.size());
        bytes = r.cryptBuf.data();
    }
    if (to.Write(bytes, count) != count) NoRoom(to);
    ProcessMessages();
}

// Reads input for the current entry and keeps its CRC, its byte count and the run's progress up to
// date. A failed or finished read returns 0, which every caller treats as end of data.
std::int64_t TZipper::ReadInput(Run& r, TLFNFileStream& in, void* data, std::int64_t count) {
    const std::int64_t n = in.Read(data, count);
    if (n <= 0) return 0;
    r.crc = UpdateCRC(r.crc, data, static_cast<size_t>(n));
    r.entryRead += n;
    r.bytesDone += n;
    if (OnFilePercentDone) {
        const int p = Percentage(r.entryRead, r.entrySize);
        // In a set, reading is the first half of an entry's work, so file progress is halved here;
        // SpanCopy reports the second half.
        OnFilePercentDone(this, r.single ? p : p / 2);
    }
    if (OnTotalPercentDone) OnTotalPercentDone(this, Percentage(r.bytesDone, r.totalBytes));
    return n;
}

// Copies an entry's compressed temporary file onto the disks. Each piece fills the room left on
// the current disk, and a new disk follows after each piece while bytes remain.
void TZipper::SpanCopy(Run& r, TZipHeaderInfo& h, TLFNFileStream& temp) {
    const std::int64_t size = temp.Size();
    if (OnStartSpanCopy) OnStartSpanCopy(this, h.FileName(), size);
    if (RoomLeft(r) <= 0) StartNextDisk(r);
    const auto uncompressed = static_cast<std::int64_t>(h.UncompressedSize());
    // The estimate counted the copy pass at the uncompressed size. Example: 1000 bytes that
    // compress to 400 lower totalBytes by 600.
    r.totalBytes -= uncompressed - size;
    SeekWritten(temp, 0);
    std::vector<unsigned char> buf(CopyBlock);
    std::int64_t remaining = size, copied = 0;
    // Example: with 300 bytes left on the disk and 1000 to copy, pieces of 300 and then 700 are
    // written, with a new disk between them.
    std::int64_t piece = std::min(remaining, RoomLeft(r));
    while (remaining > 0) {
        // A freshly opened disk with no room would loop forever, so it ends the run as out of
        // space.
        if (piece <= 0) throw ENotEnoughRoom(ZipMessage(204), ENOSPC);
        for (std::int64_t left = piece; left > 0;) {
            const std::int64_t n = std::min(left, CopyBlock);
            if (temp.Read(buf.data(), n) != n) NoRoom(temp);
            if (r.out->Write(buf.data(), n) != n) NoRoom(*r.out);
            left -= n, copied += n, r.bytesDone += n;
            if (OnFilePercentDone)
                OnFilePercentDone(this, Percentage(uncompressed + copied, uncompressed + size));
            if (OnTotalPercentDone) OnTotalPercentDone(this, Percentage(r.bytesDone, r.totalBytes));
            ProcessMessages();
        }
        remaining -= piece;
        // A disk filled exactly to the end is also closed, so that the next header starts on a new
        // disk.
        if (remaining > 0 || RoomLeft(r) <= 0) StartNextDisk(r);
        piece = std::min(remaining, RoomLeft(r));
    }
}

// A folder entry holds no data. Its stored name is the folder path with a trailing "\" and an
// empty file name.
void TZipper::FolderHeader(TZipHeaderInfo& h, const std::string& name) {
    const std::string path = StripTrailingSlash(name);
    const std::int64_t stamp = FileDosDateTime(path);
    // A folder whose time cannot be read is stamped with the current time.
    h.LastMod = stamp < 0 ? UnixTimeToDosDateTime(os::NowUnixTime()) : static_cast<std::uint32_t>(stamp);
    h.SetCompressedSize(0);
    h.SetUncompressedSize(0);
    h.Method = 0;
    h.CRC32 = 0;
    // 0x10 is the DOS directory attribute, used when the listed folder does not exist on disk.
    h.ExternalAttributes = DirExists(path) ? FileDosAttributes(path) : 0x10;
    // A listed folder keeps its path even without StorePaths.
    const bool saved = storePaths_;
    storePaths_ = true;
    h.SetDirectory(StoredFolderOf(name));
    storePaths_ = saved;
    h.SetFileName("");
}

// Opens a file for reading. A missing file is reported through OnNoSuchFile; an open error is
// offered to OnSkippingFile, which may ask for another try any number of times. nullptr means the
// file is skipped.
std::unique_ptr<TLFNFileStream> TZipper::OpenEntryFile(const std::string& name) {
    if (!FileExists(name)) {
        if (OnNoSuchFile) OnNoSuchFile(this, name);
        return nullptr;
    }
    while (true) {
        try {
            return std::make_unique<TLFNFileStream>(name, TLFNFileStream::fmOpenRead, 8192);
        } catch (const os::FileError&) {
            bool retry = false;
            if (OnSkippingFile) OnSkippingFile(this, srFileOpenError, name, -1, retry);
            if (!retry) return nullptr;
        }
    }
}

// Fills the header from the file's attributes, time and size. The stored folder is used only when
// paths are stored.
void TZipper::FileHeader(TZipHeaderInfo& h, const std::string& name, std::int64_t size) {
    h.ExternalAttributes = FileDosAttributes(name);
    h.LastMod = static_cast<std::uint32_t>(std::max<std::int64_t>(0, FileDosDateTime(name)));
    h.SetUncompressedSize(static_cast<std::uint64_t>(size));
    // Decided before any data is written, as the local header keeps its
    // size: room for deflate's worst expansion and the encryption header.
    h.LocalZip64 = size + (size >> 10) + 65536 >= 0xFFFFFFFF;
    // 20 bytes is the Zip64 extra field's 4-byte header plus two 8-byte sizes.
    h.LocalExtraLength = h.LocalZip64 ? 20 : 0;
    h.SetDirectory(storePaths_ ? StoredFolderOf(ExtractFolder(name) + "/") : std::string());
    h.SetFileName(ExtractName(name));
}

// A name the OEM code page cannot hold is stored in UTF-8 and marked so.
void TZipper::MarkUtf8Name(TZipHeaderInfo& h) {
    // Names made only of ASCII bytes keep their flags as they are.
    const std::string full = h.FullName();
    if (std::none_of(full.begin(), full.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return;
    // Even with OEM names chosen, a name the CP852 conversion rejects still falls back to UTF-8.
    bool oemOk = h.OEMNames;
    if (oemOk) try {
            os::Utf8ToCp852(full);
        } catch (const os::CodePageError&) {
            oemOk = false;
        }
    // 0x800 is the general-purpose flag bit that marks the name as UTF-8.
    if (!oemOk) h.Flags |= 0x800;
    h.SetFileName(h.FileName());
}

// The header's check byte is the high byte of the CRC, known only after a
// pass over the file.
void TZipper::WriteEncryptionHeader(Run& r, TLFNFileStream& dst, TLFNFileStream& in, TZipHeaderInfo& h) {
    // The whole file is read once here just for its CRC and then rewound, so the data pass reads
    // it a second time.
    std::uint32_t crc = 0xFFFFFFFF;
    std::vector<unsigned char> buf(8192);
    for (std::int64_t n; (n = in.Read(buf.data(), 8192)) > 0;)
        crc = UpdateCRC(crc, buf.data(), static_cast<size_t>(n));
    in.Seek(0);
    crc = ~crc;
    h.CRC32 = crc;
    r.keys.InitKeys(Password);
    r.encrypt = true;
    static std::mt19937 random(static_cast<unsigned>(std::time(nullptr)));
    unsigned char header[12];
    // Ten random header bytes come from bits 7 to 14 of each generator output. The generator is
    // seeded once per process from the clock.
    for (int i = 0; i < 10; ++i) header[i] = static_cast<unsigned char>((random() & 0x7FFF) >> 7);
    // The last two header bytes are the top two bytes of the CRC.
    header[10] = static_cast<unsigned char>(crc >> 16);
    header[11] = static_cast<unsigned char>(crc >> 24);
    WriteOutput(r, dst, header, 12);
}

// Picks the method and writes the data. Data is stored when PackLevel is 0 or the file name
// matches NoCompressList. A result deflated ahead is used only when its size still matches the
// size of the file opened now; otherwise the file is deflated as it is read.
void TZipper::WriteEntryData(Run& r, TLFNFileStream& dst, TLFNFileStream& in, TZipHeaderInfo& h,
                             std::int64_t size) {
    r.crc = 0xFFFFFFFF;
    bool store = PackLevel == 0;
    // Patterns are tested against the name alone, without the folder.
    for (const std::string& p : NoCompressList) store = store || WildcardMatch(p, h.FileName());
    h.Method = store ? 0 : 8;
    if (store)
        StoreData(r, dst, in);
    else if (r.current.ok && r.current.size == size)
        WriteDeflatedAhead(r, dst, size);
    else
        DeflateData(r, dst, in);
}

void TZipper::StoreData(Run& r, TLFNFileStream& dst, TLFNFileStream& in) {
    std::vector<unsigned char> buf(65536);
    for (std::int64_t n; (n = ReadInput(r, in, buf.data(), 32768)) > 0;) WriteOutput(r, dst, buf.data(), n);
}

// The worker already read the file, so the CRC and the counts are taken from its result and file
// progress jumps straight to 100.
void TZipper::WriteDeflatedAhead(Run& r, TLFNFileStream& dst, std::int64_t size) {
    constexpr std::int64_t block = 65536;
    r.crc = r.current.crc;
    r.entryRead = size;
    r.bytesDone += size;
    if (OnFilePercentDone) OnFilePercentDone(this, 100);
    if (OnTotalPercentDone) OnTotalPercentDone(this, Percentage(r.bytesDone, r.totalBytes));
    const std::string& bytes = r.current.bytes;
    for (size_t at = 0; at < bytes.size(); at += block)
        WriteOutput(r, dst, bytes.data() + at, std::min<std::int64_t>(block, bytes.size() - at));
}

// Streams the input through raw deflate into the output. Input is refilled only when the previous
// chunk is used up. Once input runs out, Z_FINISH is repeated until zlib reports the stream's end.
void TZipper::DeflateData(Run& r, TLFNFileStream& dst, TLFNFileStream& in) {
    std::vector<unsigned char> inBuf(65536), outBuf(65536);
    z_stream zs{};
    if (deflateInit2(&zs, PackLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EZCompressionError("error");
    // The guard releases zlib's state on every way out, including exceptions thrown by
    // WriteOutput.
    struct Guard {
        z_stream& s;
        ~Guard() { deflateEnd(&s); }
    } guard{zs};
    int flush = Z_NO_FLUSH;
    while (true) {
        // After the final read, avail_in is 0, and no more reads are made while deflate drains its
        // pending output.
        if (zs.avail_in == 0 && flush != Z_FINISH) {
            const std::int64_t n = ReadInput(r, in, inBuf.data(), static_cast<std::int64_t>(inBuf.size()));
            if (n == 0) flush = Z_FINISH;
            zs.next_in = inBuf.data();
            zs.avail_in = static_cast<uInt>(n);
        }
        zs.next_out = outBuf.data();
        zs.avail_out = static_cast<uInt>(outBuf.size());
        const int ret = deflate(&zs, flush);
        // Z_BUF_ERROR only means no progress was possible on this call, so the loop simply tries
        // again.
        if (ret < 0 && ret != Z_BUF_ERROR) throw EZCompressionError("error");
        const std::int64_t produced = static_cast<std::int64_t>(outBuf.size() - zs.avail_out);
        if (produced > 0) WriteOutput(r, dst, outBuf.data(), produced);
        if (ret == Z_STREAM_END) break;
    }
}

// The local header with the entry's sizes: rewritten in place in a single
// archive; on a disk of a set written now, with the data copied after it
// from the entry's temporary file.
void TZipper::WriteFinalLocalHeader(Run& r, TZipHeaderInfo& h, TLFNFileStream* temp) {
    // The file position is saved and restored around the rewrite, so the next entry follows this
    // entry's data.
    if (r.single) {
        const std::int64_t after = r.out->Position();
        SeekWritten(*r.out, static_cast<std::int64_t>(h.RelativeOffset()));
        if (!h.WriteLocalHeader(*r.out)) NoRoom(*r.out);
        SeekWritten(*r.out, after);
    } else {
        // The header moves to a new disk when it does not fit, so it always sits on the same disk
        // as the start of its data.
        if (RoomLeft(r) <= h.LocalHeaderSize()) StartNextDisk(r);
        h.SetDiskNumberStart(static_cast<std::uint32_t>(r.disk));
        if (!h.WriteLocalHeader(*r.out)) NoRoom(*r.out);
        SpanCopy(r, h, *temp);
    }
}

// Writes one folder or file as an entry into h and returns false when it was skipped. A duplicate
// stored name, a refusal from OnStartZip and an unreadable file are all skips. A dropped file's
// size is taken off the progress total.
bool TZipper::CompressEntry(Run& r, TZipHeaderInfo& h, const std::string& name) {
    const bool folder = !name.empty() && name.back() == '/';
    std::unique_ptr<TLFNFileStream> in;
    std::int64_t size = 0;
    if (folder) {
        FolderHeader(h, name);
    } else {
        in = OpenEntryFile(name);
        if (!in) return false;
        size = in->Size();
        FileHeader(h, name, size);
    }
    MarkUtf8Name(h);
    h.InternalAttributes = 0;
    // This is set again after the header possibly moves to a new disk below.
    h.SetDiskNumberStart(static_cast<std::uint32_t>(r.disk));

    auto dropped = [&](TSkipReason reason) {
        r.totalBytes -= size;
        bool retry = false;
        if (OnSkippingFile) OnSkippingFile(this, reason, name, -1, retry);
        return false;
    };
    // Names are compared in lower case, so "A.txt" and "a.txt" cannot both be stored.
    if (r.storedNames.count(os::LowerAscii(h.FullName()))) return dropped(srNoOverwrite);
    bool skip = false;
    if (OnStartZip) OnStartZip(this, name, h, skip);
    if (skip) return dropped(srSkippedInStartZip);

    // A set needs room for at least the header; otherwise the entry starts on the next disk.
    if (!r.single && RoomLeft(r) <= h.LocalHeaderSize()) StartNextDisk(r);
    h.SetDiskNumberStart(static_cast<std::uint32_t>(r.disk));
    // The local header is written now, with sizes not yet known, only in a single archive or for a
    // folder. A file in a set gets its header when it is copied from the temporary file.
    if (r.single || folder) {
        if (!h.WriteLocalHeader(*r.out)) NoRoom(*r.out);
    }
    if (folder) {
        if (OnEndZip) OnEndZip(this, name, 0, 0, 0);
        return true;
    }

    // A disk of a set gets the entry whole: it is compressed into a
    // temporary file first, as its compressed size decides where it goes.
    std::unique_ptr<os::OwnedFile> tempName;
    std::unique_ptr<TLFNFileStream> temp;
    if (!r.single) {
        const std::string tempFolder = !TempPath.empty() && DirExists(TempPath) ? TempPath : os::TempFolder();
        tempName = TempFileName(tempFolder);
        temp = std::make_unique<TLFNFileStream>(tempName->Path(), TLFNFileStream::fmOpenReadWrite, 65536);
    }
    TLFNFileStream& dst = r.single ? *r.out : *temp;
    // start is taken before the encryption header, so the compressed size counts its 12 bytes.
    const std::int64_t start = dst.Position();
    r.entryRead = 0;
    r.entrySize = size;
    r.encrypt = false;
    if (!Password.empty()) WriteEncryptionHeader(r, dst, *in, h);
    WriteEntryData(r, dst, *in, h, size);
    r.encrypt = false;
    // A file that ended early is reported, and the header records the bytes actually read.
    if (r.entryRead < size) {
        HandleMessage(208, ZipMessage(208) + name, name, mbOK);
    }
    h.SetUncompressedSize(static_cast<std::uint64_t>(r.entryRead));
    // With a password the CRC was already set by WriteEncryptionHeader.
    if (Password.empty()) h.CRC32 = ~r.crc;
    // Flag bits 1 and 2 record the deflate level: bit 2 (4) for levels up to 2, bit 1 (2) for
    // levels of 8 and up. Bit 0 (1) marks encrypted data.
    if (PackLevel <= 2) h.Flags |= 4;
    if (PackLevel >= 8) h.Flags |= 2;
    if (!Password.empty()) h.Flags |= 1;
    const std::int64_t compressed = dst.Position() - start;
    h.SetCompressedSize(static_cast<std::uint64_t>(compressed));
    WriteFinalLocalHeader(r, h, temp.get());
    in.reset();
    if (OnEndZip) OnEndZip(this, name, r.entryRead, compressed, r.out->Size());
    return true;
}

// Takes ownership of h into the run's entry list and counts it both as a new entry and in the end
// record's total. Only files, never folders, are queued for disposal.
void TZipper::RegisterEntry(Run& r, TZipHeaderInfo* h, const std::string& name) {
    r.storedNames.insert(os::LowerAscii(h->FullName()));
    r.physical->Add(h);
    ++r.compressed;
    r.end.SetTotalEntries(r.end.TotalEntries() + 1);
    if (Dispose && !name.empty() && name.back() != '/') r.dispose.push_back(name);
}

// Copies an old entry's extra field and compressed data unchanged from the open archive, behind a
// freshly written local header.
void TZipper::CopyExistingEntry(Run& r, TZipHeaderInfo& h, int index) {
    const TZipHeaderInfo& e = Entry(index);
    TLFNFileStream& old = *stream_;
    old.Seek(static_cast<std::int64_t>(e.RelativeOffset()));
    unsigned char lh[30];
    // The local header must start with the "PK\3\4" signature, or the archive is treated as
    // damaged.
    if (!old.ReadExact(lh, 30) || lh[0] != 'P' || lh[1] != 'K' || lh[2] != 3 || lh[3] != 4) BadZip();
    // The name and extra lengths are the 16-bit little-endian fields at offsets 26 and 28 of the
    // 30-byte local header.
    const int nameLength = lh[26] | lh[27] << 8, extraLength = lh[28] | lh[29] << 8;
    old.Seek(static_cast<std::int64_t>(e.RelativeOffset()) + 30 + nameLength);
    h.LocalExtraLength = static_cast<std::uint16_t>(extraLength);
    // Only the extra field and the compressed data are copied, never a trailing data descriptor,
    // so bit 3 is cleared.
    h.Flags &= static_cast<std::uint16_t>(~8u);
    h.SetDiskNumberStart(0);
    if (!h.WriteLocalHeader(*r.out)) NoRoom(*r.out);
    // The old extra field is copied straight after the new header, together with the data.
    const std::int64_t length = extraLength + static_cast<std::int64_t>(e.CompressedSize());
    std::vector<unsigned char> buf(CopyBlock);
    for (std::int64_t copied = 0; copied < length;) {
        const std::int64_t n = std::min(CopyBlock, length - copied);
        if (old.Read(buf.data(), n) != n) throw EFatalUnzipError(ZipMessage(194));
        if (r.out->Write(buf.data(), n) != n) NoRoom(*r.out);
        copied += n;
        r.bytesDone += n;
        if (OnFilePercentDone) OnFilePercentDone(this, Percentage(copied, length));
        if (OnTotalPercentDone) OnTotalPercentDone(this, Percentage(r.bytesDone, r.totalBytes));
        ProcessMessages();
    }
}

// Walks the old entries in their order. Each one is either copied as it is or replaced in place by
// the listed file of the same stored name. Matched files leave FilesList, so CompressListedFiles
// does not add them a second time.
void TZipper::MergeExistingEntries(Run& r) {
    r.end.Assign(end_);
    r.end.SetTotalEntries(0);
    r.end.SetEntriesThisDisk(0);
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        ProcessMessages();
        const TZipHeaderInfo& e = Entry(i);
        std::unique_ptr<TZipHeaderInfo> h(NewHeaderInfo());
        h->Assign(e);
        if (e.FileCommentLength && !e.FileComment) h->SetFileCommentText(FileComment(i));
        const std::string stored = os::LowerAscii(e.FullName());
        // A listed folder is compared by its stored folder name, and a file by its stored folder
        // (when paths are stored) plus its name.
        auto match = std::find_if(FilesList.begin(), FilesList.end(), [&](const std::string& f) {
            const bool folder = !f.empty() && f.back() == '/';
            const std::string path =
                folder ? StoredFolderOf(f)
                       : (storePaths_ ? StoredFolderOf(ExtractFolder(f) + "/") : "") + ExtractName(f);
            return os::LowerAscii(path) == stored;
        });
        if (match != FilesList.end()) {
            const std::string file = *match;
            const std::int64_t fileStamp = FileDosDateTime(StripTrailingSlash(file));
            // Freshen and update replace only when the file is newer than the archived copy;
            // zaReplace always replaces.
            const bool replace =
                ZipAction == zaReplace || static_cast<std::int64_t>(ValidDosDateTime(e.LastMod)) < fileStamp;
            FilesList.erase(match);
            if (replace) {
                if (OnUpdate) OnUpdate(this, uaReplacing, i);
                std::unique_ptr<TZipHeaderInfo> n(NewHeaderInfo());
                if (CompressEntry(r, *n, file)) {
                    RegisterEntry(r, n.release(), file);
                    continue;
                }
                // The file was not added (it could not be read, or was
                // skipped): the archive keeps the copy it had.
                if (r.storedNames.count(stored)) continue;
            } else {
                if (Dispose && file.back() != '/') r.dispose.push_back(file);
                // A kept entry is copied at its compressed size, so the file size the expansion
                // counted is swapped for that size.
                r.totalBytes += static_cast<std::int64_t>(e.CompressedSize()) -
                                std::max<std::int64_t>(0, FileSize64(file));
            }
        }
        if (OnUpdate) OnUpdate(this, uaKeeping, i);
        // Kept entries, and those whose replacement failed while the name is still unused, are
        // copied from the old archive.
        CopyExistingEntry(r, *h, i);
        r.storedNames.insert(os::LowerAscii(h->FullName()));
        r.physical->Add(h.release());
        r.end.SetTotalEntries(r.end.TotalEntries() + 1);
    }
}

// Writes the central headers and end records into a ".zfc" file named after the archive. Any
// failure, out of space included, becomes EConfigFileSaveError.
void TZipper::WriteConfigFile(Run& r) {
    try {
        TLFNFileStream zfc(ChangeFileExt(zipName_, ".zfc"), TLFNFileStream::fmCreate, 65536,
                           FlushFilesOnClose);
        bool ok = true;
        for (TZipHeaderInfo* h : r.physical->Items()) ok = ok && h->WriteCentralHeader(zfc);
        TEndCentral end;
        end.Assign(r.end);
        end.Zip64End = r.end.Zip64End;
        ok = ok && end.WriteEndRecords(zfc) && zfc.Close();
        if (!ok) NoRoom(zfc);
    } catch (const std::exception&) {
        throw EConfigFileSaveError(ZipMessage(205));
    }
}

// The archive to update is opened and checked, the list expanded to files,
// and the run's totals announced.
void TZipper::PrepareRun(Run& r) {
    // Only a single archive is ever updated in place; a set is always written from scratch.
    r.single = MultiMode() == mmNone;
    r.updating = r.single && FileExists(zipName_);
    // Freshen also opens an existing archive for a set, since ExpandFilesList needs its names.
    if (r.updating || ZipAction == zaFreshen) {
        if (FileExists(zipName_)) OpenZip();
    }
    // Kept entries are copied with their local extra fields: a damaged
    // archive is refused rather than rewritten into one that reads as
    // damaged, and so is the last part of a set, which is not one file.
    if (r.updating) {
        if (numberOfDisks_ > 1) BadZip();
        ValidateLocalHeaders();
    }
    ExpandFilesList(r);
    if (!FilesList.empty() && OnStartZipInfo) {
        bool stop = false;
        OnStartZipInfo(this, static_cast<int>(FilesList.size()), r.totalBytes, end_, stop);
        if (stop) throw EUserCanceled(ZipMessage(187));
    }
    // Room is reserved for every listed file plus every old entry when updating.
    r.physical = std::make_unique<TSortedZip>(ByNone, TSortedZip::dupError, true);
    r.physical->Reserve(FilesList.size() + static_cast<size_t>(r.updating ? Count() : 0));
}

// A single archive is written to a temporary file, which is deleted on failure unless FinishOutput
// keeps it.
void TZipper::OpenOutput(Run& r) {
    if (r.single) {
        // Beside the target, so that the finished archive replaces it in one rename.
        const std::string folder = ExtractFolder(zipName_);
        r.temp = TempFileName(folder.empty() ? "." : folder);
        r.outName = r.temp->Path();
        r.out = std::make_unique<TLFNFileStream>(r.outName, TLFNFileStream::fmCreate, 65536, true);
    } else {
        OpenFirstDisk(r);
        // The doubling reflects the two passes of a set: compressing into a temporary file, then
        // copying onto the disks.
        r.totalBytes *= 2;
    }
}

void TZipper::CompressListedFiles(Run& r) {
    const std::vector<std::string> files = FilesList;
    // Work is deflated ahead only for plain single archives: encryption and set output use the
    // streaming path.
    if (r.single && Password.empty() && !OnEncrypt && PackLevel > 0)
        r.ahead = std::make_unique<DeflateAhead>(files, PackLevel);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& name = files[i];
        // Take is called for every index in order, folders too, whose results are simply not ok.
        if (r.ahead) r.current = r.ahead->Take(i);
        std::unique_ptr<TZipHeaderInfo> h(NewHeaderInfo());
        if (CompressEntry(r, *h, name)) RegisterEntry(r, h.release(), name);
        // Clearing the result frees its bytes before the next entry is taken.
        r.current = {};
    }
    r.ahead.reset();
}

// The central directory and the end records; in a set no header is split
// over two disks.
void TZipper::WriteCentralDirectory(Run& r) {
    // The directory begins where the entry data ends, on the current disk.
    r.end.SetCentralOffset(static_cast<std::uint64_t>(r.out->Position()));
    r.end.SetStartDisk(static_cast<std::uint32_t>(r.disk));
    std::int64_t directorySize = 0, startOnDisk = r.out->Position();
    std::uint64_t onDisk = 0;
    bool first = true;
    for (TZipHeaderInfo* h : r.physical->Items()) {
        // 46 bytes of fixed central header, the name, 32 bytes of Zip64 extra when needed and the
        // comment: each header is moved whole to the next disk when it does not fit.
        const std::int64_t need = 46 + static_cast<std::int64_t>(h->StoredName().size()) +
                                  (h->Zip64 ? 32 : 0) + (h->FileComment ? h->FileCommentLength : 0);
        if (!r.single && need > RoomLeft(r)) {
            directorySize += r.out->Position() - startOnDisk;
            StartNextDisk(r);
            startOnDisk = 0;
            onDisk = 0;
            // When even the first header moves, the directory starts at offset 0 of the new disk.
            if (first) {
                r.end.SetCentralOffset(0);
                r.end.SetStartDisk(static_cast<std::uint32_t>(r.disk));
            }
        }
        if (!h->WriteCentralHeader(*r.out)) NoRoom(*r.out);
        ++onDisk;
        first = false;
    }
    directorySize += r.out->Position() - startOnDisk;
    r.end.SetCentralSize(static_cast<std::uint64_t>(directorySize));
    // 76 bytes are the Zip64 end record and its locator, written before the classic end record.
    const std::int64_t endSize = r.end.EndRecordSize() + (r.end.Zip64End ? 76 : 0);
    if (!r.single && endSize > RoomLeft(r)) {
        StartNextDisk(r);
        onDisk = 0;
    }
    r.end.SetThisDisk(static_cast<std::uint32_t>(r.disk));
    // Entries this disk: the central headers on the disk of the end record.
    r.end.SetEntriesThisDisk(r.single ? r.end.TotalEntries() : onDisk);
    if (!r.end.WriteEndRecords(*r.out)) NoRoom(*r.out);
}

// Closes the last file written and gives it its name: a single archive
// replaces its target, the last part of a set gets the last part's name.
void TZipper::FinishOutput(Run& r) {
    if (MultiMode() == mmSpan) WriteDiskLabel(r);
    // Close is checked before the rename, so a full disk cannot leave a truncated archive under
    // the target's name.
    const bool closed = r.out->Close();
    const int error = r.out->LastError();
    r.out.reset();
    if (!closed) throw ENotEnoughRoom(ZipMessage(204), error);

    if (r.single) {
        // The old archive's stream is released before the rename replaces that file.
        stream_.reset();
        if (::rename(r.outName.c_str(), zipName_.c_str()) != 0)
            throw os::FileError("A(z) " + zipName_ + " fájl nem írható felül: " + os::ErrorText(errno));
        // Once renamed, the temporary file is the archive and must not be deleted when its owner
        // goes away.
        r.temp->Keep();
        r.temp.reset();
        r.outName.clear();
    } else if (MultiMode() == mmBlocks) {
        std::string last = partBase_;
        PartFileName(last, r.disk + 1, spLast);
        if (::rename(r.outName.c_str(), last.c_str()) != 0)
            throw os::FileError("A(z) " + last + " fájl nem hozható létre: " + os::ErrorText(errno));
        r.outName.clear();
        // From now on the archive's name is that of the last part, which is the part holding the
        // directory.
        zipName_ = last;
    } else {
        r.outName.clear();
    }
}

// OnDisposeFile may keep a file by setting skip.
void TZipper::DisposeFiles(Run& r) {
    for (const std::string& f : r.dispose) {
        bool skip = false;
        if (OnDisposeFile) OnDisposeFile(this, f, skip);
        if (!skip) ::unlink(f.c_str());
    }
}

// The new archive is the loaded one now.
void TZipper::AdoptWritten(Run& r) {
    // The entries written become the loaded list, and the end record is copied field by field with
    // its Zip64 parts.
    sorted_.reset();
    entries_ = std::move(r.physical);
    end_.Clear();
    end_.Assign(r.end);
    end_.Zip64End = r.end.Zip64End;
    end_.Locator = r.end.Locator;
    rebuilt_ = false;
    // numberOfDisks_ counts from 1, while disk and currentDisk_ count from 0.
    numberOfDisks_ = r.disk + 1;
    currentDisk_ = r.disk;
    RecordArchiveStamp(zipName_);
}

// A set whose directory ended on a later disk keeps a copy of it beside the
// first disk's archive.
void TZipper::SaveDirectoryOnFirstDisk(Run& r) {
    // A spanned set asks for disk 1 again before the directory copy is written.
    if (MultiMode() == mmSpan) OpenDisk(1);
    stream_.reset();
    // The list is refilled with the headers that entries_ now holds.
    r.physical = std::make_unique<TSortedZip>(ByNone, TSortedZip::dupError, false);
    for (TZipHeaderInfo* h : entries_->Items()) r.physical->Add(h);
    WriteConfigFile(r);
}

// Runs one compression of FilesList into zipName_ and returns the number of files added. Copied
// old entries are not counted. On any exception the output file still owned by the run is deleted,
// settings are restored and the exception is rethrown.
int TZipper::CompressFiles() {
    Cancel = false;
    if (zipName_.empty()) return 0;
    const bool prevBusy = SetBusy(true);
    const TZipSortMode savedSort = sortMode_;
    const bool savedKeep = KeepZipOpen;
    // The archive stays open for the whole run, and kept entries rely on it being readable.
    KeepZipOpen = true;
    // Entries are processed in physical order, so any sorting is undone for the run and restored
    // at the end.
    if (sortMode_ != ByNone) SortEntries(ByNone);
    Run r;
    auto restore = [&] {
        if (sortMode_ != savedSort) SortEntries(savedSort);
        KeepZipOpen = savedKeep;
        CloseZip();
        SetBusy(prevBusy);
        FilesList.clear();
    };
    try {
        PrepareRun(r);
        OpenOutput(r);
        // Old entries are merged first, so the files they replace take their places and only new
        // files are appended.
        if (r.updating) MergeExistingEntries(r);
        CompressListedFiles(r);
        WriteCentralDirectory(r);
        FinishOutput(r);
        DisposeFiles(r);
        AdoptWritten(r);
        if (OnTotalPercentDone) OnTotalPercentDone(this, 100);
        // A copy of the directory is saved only when the directory did not end on the first disk.
        if (!r.single && MultiZipInfo.SaveZipInfoOnFirstDisk && r.end.ThisDisk() != 0)
            SaveDirectoryOnFirstDisk(r);
    } catch (...) {
        // The stream is closed before unlinking, and outName is empty for disks that are already
        // finished and belong to the user.
        r.out.reset();
        if (!r.outName.empty()) ::unlink(r.outName.c_str());
        restore();
        throw;
    }
    restore();
    if (OnZipComplete) OnZipComplete(this, r.compressed);
    return r.compressed;
}

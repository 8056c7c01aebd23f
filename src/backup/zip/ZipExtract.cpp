// Extraction of the reader: selection, overwrite rules, password check, the
// input and output paths of the decoders with their CRC and size checks. Each entry is
// written under a temporary name beside its target and renamed over it only
// after its CRC matched, so a damaged entry never replaces a good file.
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <limits>

#include "backup/zip/UnZipper.h"
#include "backup/zip/ZipDecompress.h"
#include "platform/os/AtomicFile.h"

namespace {

// The entry's data cannot be decoded (corrupt deflate stream, data ending
// early, more or fewer bytes than declared): the entry fails, the run goes on.
struct EntryDataError {};

// This is the size of each read from the archive and of each output flush; in_ and out_ each hold
// one byte more.
constexpr std::int64_t BlockSize = 32768;

// Absolute, drive-qualified or climbing out with "..": never written. A
// component of dots alone ("...") counts as "..", as trailing dots and blanks
// are dropped on the file systems the archives come from.
bool UnsafeName(const std::string& name) {
    if (name.empty()) return false;
    if (name[0] == '\\' || name[0] == '/') return true;
    // A drive letter, as in "C:x", is refused just like a leading separator.
    if (name.size() >= 2 && name[1] == ':') return true;
    size_t start = 0;
    // The loop uses <= so the part after the last separator is checked too: for "a/..", start
    // reaches 2 and the final part is "..".
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        while (!part.empty() && part.back() == ' ') part.pop_back();
        // Once trailing blanks are gone, both ".. " and "..." count as climbing out, while "."
        // alone (size 1) is allowed.
        if (part.size() >= 2 && part.find_first_not_of('.') == std::string::npos) return true;
        start = end + 1;
    }
    return false;
}

// Declared sizes as signed values (a rebuilt directory's come unchecked from
// local headers), and totals that saturate instead of overflowing.
std::int64_t Size64(std::uint64_t v) {
    // Values above INT64_MAX clamp to it, so 0xFFFFFFFFFFFFFFFF becomes 0x7FFFFFFFFFFFFFFF.
    return static_cast<std::int64_t>(std::min<std::uint64_t>(v, std::numeric_limits<std::int64_t>::max()));
}
std::int64_t Plus(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // On overflow the sum sticks at the end that b pushes towards. SkipEntry passes a negative b,
    // so a total can fall to INT64_MIN but never wraps.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

bool ReadOnlyFile(const std::string& path) {
    struct stat st {};
    // The file has no write bit for owner, group or others; a path that stat cannot read counts as
    // writable.
    return stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

// The state of one extraction run.
class TZipExtractor : public TDecoderIo {
public:
    explicit TZipExtractor(TUnZipper& z) : z_(z), in_(BlockSize + 1), out_(BlockSize + 1) {}
    int Run();

private:
    void ExtractEntry(int index, bool& retry);
    std::string DestinationDir(const TZipHeaderInfo& e) const;
    void SkipEntry(const TZipHeaderInfo& e);
    // Tells the skip, then leaves the entry out of the totals.
    void Skip(const TZipHeaderInfo& e, TSkipReason reason, const std::string& name, int index);
    // Where the entry's data starts, after its local header is checked.
    std::int64_t LocateData(const TZipHeaderInfo& e);
    // The prompt may give the entry another target.
    bool MayOverwrite(const TZipHeaderInfo& e, int index, std::string& dest);
    // Decodes the entry into `out`; false when its data is damaged or its
    // method unknown. The CRC is left for the caller to check.
    bool DecodeEntry(const TZipHeaderInfo& e, std::int64_t dataStart, TLFNFileStream& out);
    void EntryFailed(const TZipHeaderInfo& e, int index, std::uint32_t crc, bool& retry);
    bool PasswordPasses(const TZipHeaderInfo& e, std::int64_t dataStart);
    std::int64_t ReadBlock(unsigned char* buf);
    int ReadInputByte(std::uint8_t& b) override;
    void FlushOutput(const unsigned char* data, std::int64_t count) override;
    void OutOfMemory() override;
    void CopyStored();
    void InflateEntry();
    TDecodeWorkArea& WorkArea();

    TUnZipper& z_;
    std::vector<unsigned char> in_, out_;
    std::unique_ptr<TDecodeWorkArea> work_;  // the first old-method entry makes it
    // totalBytes_ is the uncompressed size of the selected entries, less those skipped, and drives
    // the total percentage; totalWritten_ is what has been flushed so far.
    std::int64_t totalBytes_ = 0, totalWritten_ = 0;
    int filesToDo_ = 0, extracted_ = 0;

    // Current entry.
    const TZipHeaderInfo* entry_ = nullptr;
    TLFNFileStream* target_ = nullptr;
    std::int64_t remaining_ = 0, expected_ = 0, written_ = 0;
    std::int64_t inPos_ = 0, inCount_ = 0;
    // This is the running CRC-32 register; the entry's CRC is its complement once decoding ends.
    std::uint32_t crc_ = 0xFFFFFFFF;
    bool encrypted_ = false;
    TZipKeys keys_;
};

int TUnZipper::ExtractFiles() {
    // SetBusy returns the previous state, which is restored on every exit below, and Cancel is
    // cleared on every exit as well.
    const bool prev = SetBusy(true);
    Cancel = false;
    int count = 0;
    try {
        // "?" ends the call before the archive is even read, returning 0 files.
        if (destDir_ == "?") {
            SetBusy(prev);
            return 0;
        }
        ReadZip();
        OpenZip();
        count = ExtractEntries();
        CloseZip();
    } catch (...) {
        SetBusy(prev);
        Cancel = false;
        throw;
    }
    SetBusy(prev);
    Cancel = false;
    return count;
}

int TUnZipper::ExtractEntries() {
    TZipExtractor x(*this);
    return x.Run();
}

void TUnZipper::ValidateLocalHeaders() {
    // Only a single file can be checked without asking for disks.
    if (numberOfDisks_ != 1 || rebuilt_ || !entries_) return;
    const std::int64_t size = stream_->Size();
    const auto& items = entries_->Items();
    for (size_t i = 0; i < items.size(); ++i) {
        const TZipHeaderInfo& c = *items[i];
        TZipHeaderInfo l;
        l.OEMNames = c.OEMNames;
        stream_->Seek(static_cast<std::int64_t>(c.RelativeOffset()));
        if (!l.ReadLocalHeader(*stream_)) BadZip();
        // The name, method and encryption flag must agree for every entry.
        bool agree = l.RawName == c.RawName && l.Method == c.Method && l.Encrypted() == c.Encrypted();
        // CRC and sizes are compared only when neither header uses a data descriptor, because such
        // a local header carries them after the data instead.
        if (agree && !l.HasDataDescriptor() && !c.HasDataDescriptor()) {
            // Sizes escaped in the local header without a Zip64 block of their
            // own (an entry of 4 GiB or more) are known from the central one.
            const bool localSizes =
                l.Zip64 || (l.CompressedSizeField != 0xFFFFFFFF && l.UncompressedSizeField != 0xFFFFFFFF);
            agree = l.CRC32 == c.CRC32 && (!localSizes || (l.CompressedSize() == c.CompressedSize() &&
                                                           l.UncompressedSize() == c.UncompressedSize()));
        }
        if (!agree) BadZip();
        // The data ends after the fixed 30-byte local header, its name, its extra field and the
        // compressed data; the sum is computed in 128 bits so it cannot wrap. For example, offset
        // 0, name 8, extra 0 and data 100 give 138.
        const unsigned __int128 dataEnd = static_cast<unsigned __int128>(c.RelativeOffset()) + 30 +
                                          l.FileNameLength + l.LocalExtraLength + c.CompressedSize();
        // The last entry's data must end before the central directory.
        const std::uint64_t limit =
            i + 1 < items.size() ? items[i + 1]->RelativeOffset() : end_.CentralOffset();
        if (dataEnd > limit || dataEnd > static_cast<std::uint64_t>(size)) BadZip();
    }
}

int TZipExtractor::Run() {
    TUnZipper& z = z_;
    // The whole archive is checked before the first file is written.
    z.ValidateLocalHeaders();
    z.extracting_ = true;
    z.Cancel = false;
    const bool savedKeep = z.KeepZipOpen;
    // The archive stays open across entries; the caller's setting and the sort mode come back in
    // cleanup.
    z.KeepZipOpen = true;
    const TZipSortMode savedSort = z.sortMode_;
    // This runs on normal and exceptional exits alike: FilesList is emptied so the next run
    // selects afresh, and OnUnZipComplete always receives the count.
    auto cleanup = [&] {
        z.FilesList.clear();
        if (z.sortMode_ != savedSort) z.SortEntries(savedSort);
        if (z.OnUnZipComplete) z.OnUnZipComplete(&z, extracted_);
        z.KeepZipOpen = savedKeep;
        z.extracting_ = false;
    };
    try {
        if (!z.destDir_.empty() && !DirExists(z.destDir_)) ForceDirs(z.destDir_);
        // A spanned set is read in physical order so its disks are asked for in sequence.
        if (z.numberOfDisks_ > 1 && z.sortMode_ != ByNone) z.SortEntries(ByNone);

        const int count = z.Count();
        filesToDo_ = count;
        for (int i = 0; i < count; ++i) {
            TZipHeaderInfo& e = *(*z.View())[i];
            e.Selected = false;
            if (z.DoAll) {
                // DoAll takes every entry with a file name, and folder entries only when
                // RecreateDirs is set.
                e.Selected = !e.FileName().empty() || z.RecreateDirs;
            } else if (!e.FileName().empty() || z.RecreateDirs) {
                for (const std::string& p : z.FilesList)
                    if (WildcardMatch(p, e.FullName())) {
                        e.Selected = true;
                        break;
                    }
            }
            if (e.Selected)
                totalBytes_ = Plus(totalBytes_, Size64(e.UncompressedSize()));
            else
                --filesToDo_;
            if ((i & 255) == 0) z.ProcessMessages();
        }
        bool stop = false;
        // The host sees the file count and byte total and may stop before anything is written.
        if (z.OnStartUnZipInfo) z.OnStartUnZipInfo(&z, filesToDo_, totalBytes_, stop);
        if (filesToDo_ > 0 && !stop) {
            for (int i = 0; i < count; ++i) {
                if (!z.DoAll && !(*z.View())[i]->Selected) continue;
                bool retry = false;
                // Retry is set only after a new password, so the loop ends once a password stays
                // the same.
                do ExtractEntry(i, retry);
                while (retry);
            }
        }
    } catch (...) {
        cleanup();
        throw;
    }
    cleanup();
    return extracted_;
}

std::string TZipExtractor::DestinationDir(const TZipHeaderInfo& e) const {
    // Without RecreateDirs every file lands flat in the destination. With it, destination "/tmp/x"
    // and stored folder "a\\b\\" give "/tmp/x/a/b/".
    const std::string base = z_.destDir_.empty() ? std::string(".") : z_.destDir_;
    if (!z_.RecreateDirs || e.Directory().empty()) return base + "/";
    std::string folder = e.Directory();
    // The matching RelativePathList line is taken off the stored folder before its separators are
    // converted.
    if (!z_.RelativePathList.empty()) folder = z_.StripRootDir(folder);
    DosToUnixSlashes(folder);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return base + "/" + folder;
}

void TZipExtractor::SkipEntry(const TZipHeaderInfo& e) {
    // This removes the entry's share of the totals added during selection, so the total percentage
    // is measured against what will actually be written.
    totalBytes_ = Plus(totalBytes_, -Size64(e.UncompressedSize()));
    --filesToDo_;
}

bool TZipExtractor::PasswordPasses(const TZipHeaderInfo& e, std::int64_t dataStart) {
    unsigned char header[12];
    while (true) {
        z_.stream_->Seek(dataStart);
        if (!z_.stream_->ReadExact(header, 12)) throw EFatalUnzipError(ZipMessage(194));
        keys_.InitKeys(z_.Password);
        unsigned char h[12];
        std::copy(header, header + 12, h);
        keys_.DecryptBuffer(h, 12);
        // The last decrypted header byte must equal the high byte of the CRC, or a byte taken from
        // LastMod when a data descriptor follows the data.
        const std::uint8_t check = e.HasDataDescriptor() ? static_cast<std::uint8_t>(e.LastMod >> 8)
                                                         : static_cast<std::uint8_t>(e.CRC32 >> 24);
        if (h[11] == check) return true;
        std::string password = z_.Password;
        // Without a handler, or when the handler returns the same password, the entry is refused;
        // a new password loops back and is tried.
        if (!z_.OnBadPassword) return false;
        const int index = z_.View()->IndexOf(&e);
        z_.OnBadPassword(&z_, index, password);
        if (password == z_.Password) return false;
        z_.Password = password;
    }
}

void TZipExtractor::Skip(const TZipHeaderInfo& e, TSkipReason reason, const std::string& name, int index) {
    bool retry = false;
    if (z_.OnSkippingFile) z_.OnSkippingFile(&z_, reason, name, index, retry);
    SkipEntry(e);
}

std::int64_t TZipExtractor::LocateData(const TZipHeaderInfo& e) {
    TUnZipper& z = z_;
    if (z.numberOfDisks_ > 1 && static_cast<int>(e.DiskNumberStart()) != z.currentDisk_)
        z.OpenDisk(static_cast<int>(e.DiskNumberStart()) + 1);
    z.stream_->Seek(static_cast<std::int64_t>(e.RelativeOffset()));
    TZipHeaderInfo local;
    local.OEMNames = e.OEMNames;
    // The local header's name and method must match the central header, or the archive is bad.
    if (!local.ReadLocalHeader(*z.stream_) || local.RawName != e.RawName || local.Method != e.Method)
        z.BadZip();
    // The local extra field may differ in length from the central one, so the data start is taken
    // from the local header.
    return static_cast<std::int64_t>(e.RelativeOffset()) + 30 + local.FileNameLength + local.LocalExtraLength;
}

bool TZipExtractor::MayOverwrite(const TZipHeaderInfo& e, int index, std::string& dest) {
    TUnZipper& z = z_;
    switch (z.OverwriteMode) {
        case Always:
            return true;
        case Prompt: {
            bool overwrite = false;
            if (z.OnPromptForOverwrite) {
                z.OnPromptForOverwrite(&z, overwrite, index, dest);
            } else {
                const std::string text = (ZipMessage(195) + z.Filename(index) + "?").substr(0, 300);
                overwrite = z.HandleMessage(196, text, ZipMessage(196), mbYesNo) == idYes;
            }
            return overwrite;
        }
        case ifNewer:
            // This compares DOS date-times; ifOlder below works the same way with the order
            // reversed.
            return ValidDosDateTime(e.LastMod) > static_cast<std::uint32_t>(FileDosDateTime(dest));
        case ifOlder:
            return ValidDosDateTime(e.LastMod) < static_cast<std::uint32_t>(FileDosDateTime(dest));
        default:
            return false;
    }
}

bool TZipExtractor::DecodeEntry(const TZipHeaderInfo& e, std::int64_t dataStart, TLFNFileStream& out) {
    TUnZipper& z = z_;
    target_ = &out;
    // A size no file can have fails the entry (below) like a short one.
    remaining_ = e.CompressedSize() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                     ? -1
                     : Size64(e.CompressedSize()) - (encrypted_ ? 12 : 0);
    expected_ = Size64(e.UncompressedSize());
    written_ = 0;
    inPos_ = inCount_ = 0;
    crc_ = 0xFFFFFFFF;
    bool ok = true;
    try {
        z.stream_->Seek(dataStart + (encrypted_ ? 12 : 0));
        if (remaining_ < 0) throw EntryDataError();
        switch (e.Method) {
            case 0:
                CopyStored();
                break;
            case 1:
                Unshrink(*this, WorkArea());
                break;
            case 2:
            case 3:
            case 4:
            case 5:
                Unreduce(*this, WorkArea(), e.Method - 1, expected_);
                break;
            case 6:
                Explode(*this, WorkArea(), e.Flags, expected_, remaining_);
                break;
            case 8:
                InflateEntry();
                break;
            default:
                // An unknown method is reported in a message box, and the entry fails without its
                // data being read.
                z.HandleMessage(197, ZipMessage(197), ZipMessage(198), mbOK);
                ok = false;
        }
        // A stream that ends early leaves written_ short, which fails the entry as a damaged one.
        if (written_ != expected_) ok = false;
        // A close failure is fatal for the whole run, unlike the decode errors caught below, which
        // fail only this entry.
        if (!out.Close()) throw ECantWriteUCF(ZipMessage(207), out.LastError());
    } catch (const EBiggerThanUncompressed&) {
        ok = false;
    } catch (const EntryDataError&) {
        ok = false;
    } catch (const EDecodeError&) {
        ok = false;
    }
    return ok;
}

// An entry that failed its check: a new password tries it again, else the
// failure is told.
void TZipExtractor::EntryFailed(const TZipHeaderInfo& e, int index, std::uint32_t crc, bool& retry) {
    TUnZipper& z = z_;
    if (encrypted_) {
        std::string password = z.Password;
        if (z.OnBadPassword) z.OnBadPassword(&z, index, password);
        if (password != z.Password) {
            z.Password = password;
            retry = true;
        } else {
            bool r = false;
            if (z.OnSkippingFile) z.OnSkippingFile(&z, srBadPassword, e.FullName(), index, r);
        }
    } else if (z.OnBadCRC) {
        z.OnBadCRC(&z, crc, e.CRC32, index);
    }
    // An entry that is being retried stays in the count; any other failure drops it.
    if (!retry) --filesToDo_;
}

void TZipExtractor::ExtractEntry(int index, bool& retry) {
    retry = false;
    TUnZipper& z = z_;
    const TZipHeaderInfo& e = *(*z.View())[index];
    entry_ = &e;

    // This is checked before anything else, folder entries included, so no folder is ever made
    // from an unsafe name.
    if (UnsafeName(e.FullName())) return Skip(e, srUnsafePath, e.FullName(), index);
    if (e.FileName().empty()) {
        if (z.RecreateDirs) {
            const std::string dir = DestinationDir(e);
            if (!DirExists(dir)) ForceDirs(dir);
        }
        // Folder entries count as extracted even when RecreateDirs is off.
        ++extracted_;
        return;
    }
    // The local header is checked before OnStartUnZip, so a bad one ends the run even for an entry
    // the host would skip.
    const std::int64_t dataStart = LocateData(e);

    std::string dest = DestinationDir(e) + e.FileName();
    bool skip = false;
    if (z.OnStartUnZip) z.OnStartUnZip(&z, index, dest, skip);
    // A skip by the host leaves the totals as they are and fires no OnSkippingFile.
    if (skip) return;
    const std::string folder = ExtractFolder(dest);
    if (!folder.empty() && !DirExists(folder)) ForceDirs(folder);

    encrypted_ = e.Encrypted();
    if (encrypted_ && !PasswordPasses(e, dataStart)) return Skip(e, srBadPassword, e.FullName(), index);

    struct stat st {};
    // lstat looks at a link itself, not its target, and the rename below replaces the name, not
    // what it points to.
    const bool exists = lstat(dest.c_str(), &st) == 0;
    if (exists && !MayOverwrite(e, index, dest)) return Skip(e, srNoOverwrite, dest, index);
    if (exists && (S_ISDIR(st.st_mode) || (ReadOnlyFile(dest) && !z.ReplaceReadOnly)))
        return Skip(e, srCreateError, dest, index);

    // Removed when it goes, unless it took the destination's place.
    std::unique_ptr<os::OwnedFile> owned;
    std::unique_ptr<TLFNFileStream> out;
    try {
        // The temporary file sits in the destination's folder so the rename below stays on one
        // file system.
        owned = TempFileName(folder.empty() ? "." : folder);
        // A file that replaces one is on the disk before the rename, so that
        // a crash leaves the old file or the new one, never an empty one.
        out = std::make_unique<TLFNFileStream>(owned->Path(), TLFNFileStream::fmOpenReadWrite, 8192,
                                               z.FlushFilesOnClose || exists);
    } catch (const os::FileError&) {
        return Skip(e, srCreateError, dest, index);
    }
    const std::string& temp = owned->Path();
    bool ok = false;
    try {
        ok = DecodeEntry(e, dataStart, *out);
    } catch (...) {
        // The stream is closed before the exception goes on, and owned then removes the temporary
        // file.
        out.reset();
        target_ = nullptr;
        throw;
    }
    out.reset();
    target_ = nullptr;

    const std::uint32_t crc = ~crc_;
    if (!ok || crc != e.CRC32) return EntryFailed(e, index, crc, retry);
    // The time and attributes are set on the temporary file, so the target appears complete in one
    // rename.
    SetFileDosDateTime(temp, e.LastMod);
    if (z.RetainAttributes) SetFileDosAttributes(temp, e.ExternalAttributes);
    if (::rename(temp.c_str(), dest.c_str()) != 0) return Skip(e, srCreateError, dest, index);
    owned->Keep();
    if (z.OnEndUnZip) z.OnEndUnZip(&z, index, dest);
    ++extracted_;
}

std::int64_t TZipExtractor::ReadBlock(unsigned char* buf) {
    // Messages are pumped for each block, so Cancel and Pause take effect between blocks.
    z_.ProcessMessages();
    const std::int64_t want = std::min(BlockSize, remaining_);
    std::int64_t got = z_.stream_->Read(buf, want);
    while (got < want) {
        // In a single archive a short read is fatal for the whole run.
        if (z_.numberOfDisks_ <= 1) throw EFatalUnzipError(ZipMessage(194));
        // The data goes on at the start of the next disk or part.
        const std::int64_t more = z_.NextDisk()->Read(buf + got, want - got);
        if (more <= 0) throw EFatalUnzipError(ZipMessage(194));
        got += more;
    }
    remaining_ -= got;
    // The block is decrypted after it is fully read, by the host's OnDecrypt when one is set.
    if (encrypted_) {
        if (z_.OnDecrypt)
            z_.OnDecrypt(&z_, buf, static_cast<int>(got), z_.Password);
        else
            keys_.DecryptBuffer(buf, static_cast<size_t>(got));
    }
    return got;
}

TDecodeWorkArea& TZipExtractor::WorkArea() {
    if (!work_) work_ = std::make_unique<TDecodeWorkArea>();
    return *work_;
}

int TZipExtractor::ReadInputByte(std::uint8_t& b) {
    if (inPos_ == inCount_) {
        // Returning 0 tells the decoder the entry's data has ended, while 8 means eight bits were
        // delivered.
        if (remaining_ <= 0) return 0;
        inCount_ = ReadBlock(in_.data());
        inPos_ = 0;
    }
    b = in_[static_cast<std::size_t>(inPos_++)];
    return 8;
}

void TZipExtractor::OutOfMemory() { z_.HandleMessage(193, ZipMessage(193), ZipMessage(203), mbOK); }

void TZipExtractor::FlushOutput(const unsigned char* data, std::int64_t count) {
    if (count <= 0) return;
    // Output beyond the declared size fails the entry, since DecodeEntry catches it; a short write
    // ends the run with the system error.
    if (written_ + count > expected_) throw EBiggerThanUncompressed(ZipMessage(199));
    if (target_->Write(data, count) != count) throw ECantWriteUCF(ZipMessage(207), target_->LastError());
    crc_ = UpdateCRC(crc_, data, static_cast<size_t>(count));
    written_ += count;
    totalWritten_ = Plus(totalWritten_, count);
    if (z_.OnFilePercentDone) z_.OnFilePercentDone(&z_, Percentage(written_, expected_));
    if (z_.OnTotalPercentDone) z_.OnTotalPercentDone(&z_, Percentage(totalWritten_, totalBytes_));
}

void TZipExtractor::CopyStored() {
    while (remaining_ > 0) {
        const std::int64_t n = ReadBlock(out_.data());
        FlushOutput(out_.data(), n);
    }
}

void TZipExtractor::InflateEntry() {
    z_stream zs{};
    // Negative window bits select raw deflate with no zlib header, which is how zip entries are
    // stored.
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) throw EZCompressionError("error");
    struct Guard {
        z_stream& s;
        ~Guard() { inflateEnd(&s); }
    } guard{zs};
    zs.next_out = out_.data();
    zs.avail_out = BlockSize;
    while (true) {
        if (zs.avail_in == 0) {
            // The deflate stream must end inside the entry's compressed data.
            if (remaining_ <= 0) throw EntryDataError();
            zs.avail_in = static_cast<uInt>(ReadBlock(in_.data()));
            zs.next_in = in_.data();
        }
        const int ret = inflate(&zs, Z_NO_FLUSH);
        if (ret == Z_DATA_ERROR || ret == Z_NEED_DICT) throw EntryDataError();
        // Z_BUF_ERROR only means no progress was possible on this call and is passed over; other
        // errors, such as Z_MEM_ERROR, end the run.
        if (ret < 0 && ret != Z_BUF_ERROR) throw EZCompressionError("error");
        // The output is flushed when the buffer fills or the stream ends, so the last partial
        // block is written too.
        if (zs.avail_out == 0 || ret == Z_STREAM_END) {
            FlushOutput(out_.data(), BlockSize - zs.avail_out);
            zs.next_out = out_.data();
            zs.avail_out = BlockSize;
        }
        if (ret == Z_STREAM_END) return;
    }
}

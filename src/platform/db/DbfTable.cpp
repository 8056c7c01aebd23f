#include "platform/db/DbfTable.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/os/AtomicFile.h"
#include "platform/os/CodePage.h"
#include "platform/os/DayNumber.h"
#include "platform/os/Text.h"

namespace db {
namespace {

namespace fs = std::filesystem;

unsigned U16(const std::string& b, size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
unsigned long U32(const std::string& b, size_t at) {
    return U16(b, at) | static_cast<unsigned long>(U16(b, at + 2)) << 16;
}

struct DbfField {
    FieldDef def;
    char type;
    size_t offset, length;
};

// The memo file beside a .dbf: the same name with ".dbt", in any letter case
// (files copied from DOS are often in capitals).
std::string MemoFilePath(const std::string& dbf) {
    const fs::path p(dbf);
    const std::string stem = p.stem().string();
    std::error_code ec;
    const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (os::SameAsciiName(name, stem + ".dbt")) return e.path().string();
    }
    return (dir / (stem + ".dbt")).string();
}

// The texts of a memo file: dBASE III blocks of 512 bytes ending at the first
// 0x1A, or dBASE IV blocks that start with FF FF 08 00 and their length.
class MemoFile {
public:
    MemoFile(std::string path, bool dBase3) : path_(std::move(path)), dBase3_(dBase3) {}

    std::string Read(unsigned long block) {
        Load();
        const size_t at = static_cast<size_t>(block) * blockSize_;
        if (block == 0 || at >= data_.size() || at / blockSize_ != block)
            Fail("a(z) " + std::to_string(block) + ". blokk a fájlon kívül esik");
        if (data_.compare(at, 4, "\xff\xff\x08\x00", 4) == 0 && data_.size() - at >= 8) {
            const unsigned long length = U32(data_, at + 4);
            if (length < 8 || length - 8 > data_.size() - at - 8)
                Fail("a(z) " + std::to_string(block) + ". blokk sérült");
            return data_.substr(at + 8, length - 8);
        }
        const size_t end = data_.find('\x1a', at);
        return data_.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }

private:
    [[noreturn]] void Fail(const std::string& why) const { throw EngineError(0, path_ + ": " + why); }

    void Load() {
        if (loaded_) return;
        try {
            data_ = os::ReadFile(path_);
        } catch (const std::exception& e) {
            throw EngineError(0, path_ + ": a memófájl nem olvasható (" + e.what() + ")");
        }
        if (data_.size() < 512) Fail("nem memófájl (túl rövid)");
        const unsigned size = U16(data_, 20);
        blockSize_ = dBase3_ || size == 0 ? 512 : size;
        loaded_ = true;
    }

    std::string path_;
    bool dBase3_;
    bool loaded_ = false;
    std::string data_;
    size_t blockSize_ = 512;
};

// A file's fault, named with the file.
[[noreturn]] void Fail(const std::string& file, const std::string& why) {
    throw EngineError(0, file + ": " + why);
}

struct DbfHeader {
    unsigned char version;
    unsigned long count;  // records, deleted ones too
    size_t headerLength, recordLength;
};

DbfHeader ReadHeader(const std::string& file, const std::string& data) {
    if (data.size() < 32) Fail(file, "nem dBASE-állomány (túl rövid)");
    const DbfHeader h{static_cast<unsigned char>(data[0]), U32(data, 4), U16(data, 8), U16(data, 10)};
    if ((h.version & 0x07) != 0x03 && h.version != 0x04) Fail(file, "nem dBASE III/IV állomány");
    if (h.headerLength < 33 || h.headerLength > data.size() || h.recordLength < 1)
        Fail(file, "sérült fejléc");
    return h;
}

// The code page of the texts: the one asked for, or the file's language
// driver's.
DbfCodePage TextCodePage(DbfCodePage asked, const std::string& data) {
    if (asked != DbfCodePage::Auto) return asked;
    // 0xC8 marks the Windows Central European page; DOS programs leave 0x64
    // or nothing, and a mark of any other page is no page of Hungarian text.
    return static_cast<unsigned char>(data[29]) == 0xC8 ? DbfCodePage::Cp1250 : DbfCodePage::Cp852;
}

std::string DecodeText(const std::string& file, DbfCodePage cp, const std::string& raw) {
    try {
        switch (cp) {
            case DbfCodePage::Cp1250:
                return os::Cp1250ToUtf8(raw);
            case DbfCodePage::Cp852:
                return os::Cp852ToUtf8(raw);
            default:
                return raw;
        }
    } catch (const os::CodePageError& e) {
        Fail(file, e.what());
    }
}

// The field descriptors up to the 0x0D terminator, with their place in a record.
std::vector<DbfField> ReadFieldList(const std::string& file, const std::string& data, size_t headerLength) {
    std::vector<DbfField> fields;
    size_t offset = 1;  // after the deletion flag
    for (size_t at = 32; at + 32 <= headerLength && data[at] != '\r'; at += 32) {
        const char* raw = data.data() + at;
        const std::string fname(raw, strnlen(raw, 11));
        const char type = os::UpperAscii(data[at + 11]);
        const size_t len = static_cast<unsigned char>(data[at + 16]);
        const int dec = static_cast<unsigned char>(data[at + 17]);
        if (fname.empty()) Fail(file, "sérült mezőlista");
        // Both fields would read as the first one: the file is not what it says.
        for (const DbfField& other : fields)
            if (os::SameAsciiName(other.def.name, fname))
                Fail(file, "sérült mezőlista (" + fname + " kétszer)");
        FieldDef d{fname, FieldType::String, 0};
        switch (type) {
            case 'C':
                d.type = FieldType::String, d.size = static_cast<int>(len);
                break;
            case 'N':
            case 'F':
                d.type = dec > 0 || len > 9 ? FieldType::Float : FieldType::Integer;
                d.size = static_cast<int>(len);  // the digits a code kept as a number was written with
                break;
            case 'D':
                d.type = FieldType::Date;
                break;
            case 'L':
                d.type = FieldType::Boolean;
                break;
            case 'M':
                d.type = FieldType::Memo;
                break;
            default:
                Fail(file, "a(z) " + fname + " mező típusa ismeretlen ('" + std::string(1, type) + "')");
        }
        fields.push_back({d, type, offset, len});
        offset += len;
    }
    if (fields.empty()) Fail(file, "nincs benne mező");
    return fields;
}

// A header length a byte off would shift every value into its neighbour: the
// field list must end where the header says, and every record must start
// with its deletion flag.
void CheckLayout(const std::string& file, const std::string& data, const DbfHeader& h,
                 const std::vector<DbfField>& fields) {
    const size_t terminator = 32 + 32 * fields.size();
    if (terminator >= h.headerLength || data[terminator] != '\r')
        Fail(file,
             "sérült fejléc (a mezőlista nem a(z) " + std::to_string(terminator) + ". bájtnál ér véget)");
    // What dBASE writes after the terminator is zeros: a first record's flag
    // (a blank or "*") there means the stated length runs into the records.
    for (size_t at = terminator + 1; at < h.headerLength; ++at)
        if (data[at] != '\0')
            Fail(file, "sérült fejléc (a mezőlista utáni " + std::to_string(at) + ". bájt nem kitöltés)");
    const DbfField& last = fields.back();
    if (last.offset + last.length != h.recordLength) Fail(file, "sérült fejléc (rekordhossz)");
    const size_t end = h.headerLength + h.count * h.recordLength;
    if (end > data.size()) Fail(file, "a fájl csonka");
    // A header not updated after a crash counts fewer records than the file
    // holds: those after its count would be lost without a word. A tail
    // shorter than a record (some writers pad) is no record.
    const size_t tail = data.size() - end - (end < data.size() && data[end] == '\x1a' ? 1 : 0);
    if (tail >= h.recordLength)
        Fail(file, "sérült fejléc (a fejléc " + std::to_string(h.count) +
                       " rekordot jelez, de a fájlban utána még legalább " +
                       std::to_string(tail / h.recordLength) + " teljes rekord áll)");
    for (unsigned long r = 0; r < h.count; ++r) {
        const char flag = data[h.headerLength + r * h.recordLength];
        if (flag != ' ' && flag != '*')
            Fail(file, "a(z) " + std::to_string(r + 1) +
                           ". rekord sérült (nem szóközzel és nem \"*\" jellel kezdődik)");
    }
}

// One value of a record (record numbers from 1 in messages); a blank value is
// null.
Variant ReadValue(const std::string& file, const std::string& raw, const DbfField& f, unsigned long record,
                  MemoFile& memo, DbfCodePage cp) {
    auto bad = [&](const std::string& s, const char* what) {
        Fail(file, "a(z) " + std::to_string(record) + ". rekord " + f.def.name + " mezője: '" + s + "' nem " +
                       what);
    };
    switch (f.type) {
        case 'C': {
            const std::string s = os::TrimRightSpacesAndNuls(raw);
            return s.empty() ? Variant() : Variant(DecodeText(file, cp, s));
        }
        case 'N':
        case 'F': {
            const std::string s = os::TrimSpacesAndNuls(raw);
            if (s.empty()) return Variant();
            // dBASE writes asterisks where a number did not fit its width.
            if (s.find_first_not_of('*') == std::string::npos)
                bad(s, "szám (a dBASE nem tudta beírni, mert nem fért el a mezőben)");
            char* end = nullptr;
            const double v = std::strtod(s.c_str(), &end);
            if (!end || *end) bad(s, "szám");
            // A whole number stays whole, whatever its width: written as text,
            // a 16-digit one keeps its digits and takes no exponent.
            if (s.find_first_not_of("+-0123456789") == std::string::npos && std::fabs(v) < 9e18)
                return Variant(std::strtoll(s.c_str(), nullptr, 10));
            return f.def.type == FieldType::Integer ? Variant(static_cast<long long>(std::llround(v)))
                                                    : Variant(v);
        }
        case 'D': {
            const std::string s = os::TrimSpacesAndNuls(raw);
            if (s.empty() || s == "00000000") return Variant();
            double day;
            if (s.size() != 8 || s.find_first_not_of("0123456789") != std::string::npos ||
                !os::TryEncodeDate(std::atoi(s.substr(0, 4).c_str()), std::atoi(s.substr(4, 2).c_str()),
                                   std::atoi(s.substr(6, 2).c_str()), day))
                bad(s, "dátum");
            return Variant(day);
        }
        case 'L': {
            const char c = raw.empty() ? '?' : os::UpperAscii(raw[0]);
            if (c == 'T' || c == 'Y') return Variant(true);
            if (c == 'F' || c == 'N') return Variant(false);
            return Variant();
        }
        case 'M': {
            // The block number as digits, or 4 binary bytes in the later variants.
            unsigned long block = 0;
            if (f.length == 4) {
                block = U32(raw, 0);
            } else {
                const std::string s = os::TrimSpacesAndNuls(raw);
                if (s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos)
                    bad(s, "memóblokk");
                block = s.empty() ? 0 : std::stoul(s);
            }
            if (block == 0) return Variant();
            std::string s = memo.Read(block);
            // A soft return (0x8D 0x0A) is where the editor wrapped a line,
            // no break the user typed: a blank. A lone 0x8D is a letter.
            for (size_t at = s.find("\x8d\n"); at != std::string::npos; at = s.find("\x8d\n", at))
                s.replace(at, 2, " ");
            return s.empty() ? Variant() : Variant(DecodeText(file, cp, s));
        }
        default:
            return Variant();
    }
}

}  // namespace

int DbfTable::FileRecNo() const {
    const int pos = CurrentPos();
    return pos < 0 || pos >= static_cast<int>(fileRecNos_.size()) ? 0 : fileRecNos_[static_cast<size_t>(pos)];
}

void DbfTable::InternalOpen() {
    ClearStored();
    fileRecNos_.clear();
    const std::string file = FileName;
    std::string data;
    try {
        data = os::ReadFile(FileName);
    } catch (const std::exception& e) {
        throw EngineError(0, e.what());
    }
    const DbfHeader h = ReadHeader(file, data);
    const DbfCodePage cp = TextCodePage(CodePage, data);
    const std::vector<DbfField> fields = ReadFieldList(file, data, h.headerLength);
    CheckLayout(file, data, h, fields);

    MemoFile memo(MemoFilePath(FileName), h.version == 0x83);
    fieldDefs_.clear();
    for (const DbfField& f : fields) fieldDefs_.push_back(f.def);
    for (unsigned long r = 0; r < h.count; ++r) {
        const size_t at = h.headerLength + r * h.recordLength;
        if (data[at] == '*') continue;  // deleted
        Record rec(fields.size());
        for (size_t i = 0; i < fields.size(); ++i)
            rec[i] = ReadValue(file, data.substr(at + fields[i].offset, fields[i].length), fields[i], r + 1,
                               memo, cp);
        AddStored(std::move(rec));
        fileRecNos_.push_back(static_cast<int>(r + 1));
    }
}

}  // namespace db

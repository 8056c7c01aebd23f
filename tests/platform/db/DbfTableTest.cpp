// dBASE files written by an independent tool read back with their values;
// damaged copies fail cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/db/DbfTable.h"
#include "platform/db/ListDataset.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/DayNumber.h"
#include "platform/os/TempDir.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(DbfTable, ReadsAFileOfShapelibAndRejectsDamagedCopies) {
    os::TempDir dir;
    const std::string f = dir.File("DOLGOZO.dbf");
    // "Kovács Ödön" in code page 852: á = 0xA0, Ö = 0x99, ö = 0x94.
    ASSERT_EQ(testsupport::RunCommand("dbfcreate '" + f + "' -s NEV 20 -n OSSZEG 10 2 -n KOD 5 0"), 0);
    ASSERT_EQ(
        testsupport::RunCommand("dbfadd '" + f + "' \"$(printf 'Kov\\240cs \\231d\\224n')\" 1234.50 17"), 0);
    ASSERT_EQ(testsupport::RunCommand("dbfadd '" + f + "' '' 0 0"), 0);

    db::DbfTable t;
    t.FileName = f;
    t.CodePage = db::DbfCodePage::Cp852;
    t.Open();
    ASSERT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.FieldByName("NEV").AsString(), "Kovács Ödön");
    EXPECT_EQ(t.FieldByName("NEV").Size(), 20);
    EXPECT_DOUBLE_EQ(t.FieldByName("OSSZEG").AsFloat(), 1234.5);
    EXPECT_EQ(t.FieldByName("KOD").DataType(), db::FieldType::Integer);
    EXPECT_EQ(t.FieldByName("KOD").AsInteger(), 17);
    t.Next();
    EXPECT_TRUE(t.FieldByName("NEV").IsNull());
    EXPECT_EQ(t.FieldByName("KOD").AsString(), "0");
    EXPECT_THROW(t.Edit(), db::DatabaseError);
    t.Close();
    const std::string whole = os::ReadFile(f);

    // This tool's empty number is the asterisks dBASE writes where a number
    // overflowed: no value to take as blank.
    ASSERT_EQ(testsupport::RunCommand("dbfadd '" + f + "' '' 0 ''"), 0);
    EXPECT_THROW(t.Open(), db::EngineError);

    // Truncated in the records, in the header, and a file that is no dBASE file.
    for (size_t cut : {whole.size() - 5, size_t{40}, size_t{10}}) {
        os::WriteFileAtomic(f, whole.substr(0, cut));
        EXPECT_THROW(t.Open(), db::EngineError) << cut;
        EXPECT_FALSE(t.Active());
    }
    os::WriteFileAtomic(f, std::string(200, 'x'));
    try {
        t.Open();
        FAIL();
    } catch (const db::EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("DOLGOZO.dbf"), std::string::npos);
    }
}

// A dBASE III file of the given field descriptors and records.
std::string DbfFile(const std::vector<std::string>& fields, const std::vector<std::string>& records) {
    std::string h(32, '\0');
    h[0] = 0x03;
    size_t headerLength = 33, recordLength = records.empty() ? 1 : records.front().size();
    for (const std::string& f : fields) headerLength += f.size();
    h[4] = static_cast<char>(records.size());
    h[8] = static_cast<char>(headerLength);
    h[10] = static_cast<char>(recordLength);
    std::string data = h;
    for (const std::string& f : fields) data += f;
    data += "\r";
    for (const std::string& r : records) data += r;
    return data;
}

std::string FieldDescriptor(const char* name, char type, int len) {
    std::string d(32, '\0');
    std::memcpy(d.data(), name, std::strlen(name));
    d[11] = type;
    d[16] = static_cast<char>(len);
    return d;
}

// The same file with the header length in its header changed by `delta`.
std::string HeaderLengthOff(std::string file, int delta) {
    file[8] = static_cast<char>(file[8] + delta);
    return file;
}

TEST(DbfTable, DamagedFieldsAreRefusedNamingTheFile) {
    const std::vector<std::string> amountAndName = {FieldDescriptor("OSSZEG", 'N', 6),
                                                    FieldDescriptor("NEV", 'C', 3)};
    // clang-format off
    const struct { const char* why; std::string file; const char* error; } cases[] = {
        {"a field named twice: both would read the first one's value",
         DbfFile({FieldDescriptor("NEV", 'C', 14), FieldDescriptor("NEV", 'C', 14)},
                 {" Kiss Anna     Nagy Béla    "}), "sérült mezőlista (NEV kétszer)"},
        {"the same name in other letters",
         DbfFile({FieldDescriptor("Nev", 'C', 4), FieldDescriptor("NEV", 'C', 4)}, {" abcdefgh"}),
         "sérült mezőlista (NEV kétszer)"},
        {"a letter among the date's digits", DbfFile({FieldDescriptor("BELEP", 'D', 8)}, {" 2019013a"}),
         "'2019013a' nem dátum"},
        {"a month that does not exist", DbfFile({FieldDescriptor("BELEP", 'D', 8)}, {" 20191301"}),
         "'20191301' nem dátum"},
        {"a sign inside the date", DbfFile({FieldDescriptor("BELEP", 'D', 8)}, {" 2019-1-1"}),
         "'2019-1-1' nem dátum"},
        // Read a byte early or late, 250000 would become 25000 and "Egy" "0Egy".
        {"a header one byte short", HeaderLengthOff(DbfFile(amountAndName, {" 250000Egy"}) + "\x1a", -1),
         "sérült fejléc (a mezőlista nem a(z) 96. bájtnál ér véget)"},
        {"a header one byte long", HeaderLengthOff(DbfFile(amountAndName, {" 250000Egy"}) + "\x1a", 1),
         "sérült fejléc (a mezőlista utáni 97. bájt nem kitöltés)"},
        // A right-aligned code first: its blank passes for the deletion flag,
        // and "  12" with "Egy" would read " 12E" with "gy".
        {"a header one byte long before a right-aligned code",
         HeaderLengthOff(DbfFile({FieldDescriptor("KOD", 'C', 4), FieldDescriptor("NEV", 'C', 3)}, {"   12Egy"}) + "\x1a", 1),
         "sérült fejléc (a mezőlista utáni 97. bájt nem kitöltés)"},
        {"a record without its deletion flag", DbfFile(amountAndName, {"*250000Egy", "x100000Ket"}),
         "a(z) 2. rekord sérült"},
    };
    // clang-format on
    os::TempDir dir;
    EXPECT_EQ(cases[0].file.size(), 126u);
    for (const auto& c : cases) {
        os::WriteFileAtomic(dir.File("a.dbf"), c.file);
        db::DbfTable t;
        t.FileName = dir.File("a.dbf");
        try {
            t.Open();
            ADD_FAILURE() << c.why << ": opened";
        } catch (const db::EngineError& e) {
            EXPECT_NE(std::string(e.what()).find(dir.File("a.dbf") + ": "), std::string::npos) << c.why;
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.why << ": " << e.what();
        }
        EXPECT_FALSE(t.Active()) << c.why;
    }
}

// A number no 64-bit integer holds reads as a float and never as a wrapped
// integer or a date.
TEST(DbfTable, AHugeNumberIsAnErrorAsIntegerOrDate) {
    os::TempDir dir;
    os::WriteFileAtomic(dir.File("a.dbf"),
                        DbfFile({FieldDescriptor("OSSZEG", 'N', 20)}, {" 11111111111111111111"}));
    db::DbfTable t;
    t.FileName = dir.File("a.dbf");
    t.Open();
    EXPECT_DOUBLE_EQ(t.FieldByName("OSSZEG").AsFloat(), 1.1111111111111111e19);
    EXPECT_THROW(t.FieldByName("OSSZEG").AsInteger(), db::DatabaseError);

    db::ListDataset dates;
    dates.SetFieldDefs({{"BELEP", db::FieldType::Date}});
    dates.Open();
    dates.Append();
    for (double bad : {t.FieldByName("OSSZEG").AsFloat(), -1e19, 3e6, std::nan("")})
        EXPECT_THROW(dates.FieldByName("BELEP").SetAsFloat(bad), db::DatabaseError) << bad;
    dates.FieldByName("BELEP").SetAsFloat(os::EncodeDate(9999, 12, 31));
    EXPECT_EQ(dates.FieldByName("BELEP").AsString(), "9999.12.31");
}

// A header whose count lags the records the file holds (not updated after a
// crash) would lose the records after its count: refused once a whole record
// stands past the count and the end-of-file byte. A shorter tail is padding.
TEST(DbfTable, AHeaderCountShortOfTheFileByARecordIsRefused) {
    const std::vector<std::string> fields = {FieldDescriptor("NEV", 'C', 4)};
    const std::vector<std::string> records = {" Egy ", " Ket ", " Har "};
    const auto withCount = [&](int count, const std::string& tail) {
        std::string file = DbfFile(fields, records) + tail;
        file[4] = static_cast<char>(count);
        return file;
    };
    const struct {
        const char* why;
        std::string file;
        int rows;  // -1: refused
    } cases[] = {
        {"the count of the file", withCount(3, "\x1a"), 3},
        {"no end-of-file byte", withCount(3, ""), 3},
        {"a few bytes of padding after the end", withCount(3, std::string("\x1a\0\0\0", 4)), 3},
        {"one record past the count", withCount(2, "\x1a"), -1},
        {"one record past the count, no end-of-file byte", withCount(2, ""), -1},
        {"two records past the count", withCount(1, "\x1a"), -1},
    };
    os::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        os::WriteFileAtomic(dir.File("a.dbf"), c.file);
        db::DbfTable t;
        t.FileName = dir.File("a.dbf");
        if (c.rows >= 0) {
            t.Open();
            EXPECT_EQ(t.RecordCount(), c.rows);
            continue;
        }
        try {
            t.Open();
            ADD_FAILURE() << "opened";
        } catch (const db::EngineError& e) {
            EXPECT_NE(std::string(e.what()).find(dir.File("a.dbf") + ": sérült fejléc (a fejléc "),
                      std::string::npos)
                << e.what();
        }
    }
}

// Numbers as dBASE writes them: a whole one of any width keeps its digits
// (never an exponent), and the asterisks
// dBASE writes where a number did not fit are refused naming the record and
// field, never read as blank.
TEST(DbfTable, NumbersKeepTheirDigitsAndAnOverflowIsRefused) {
    const std::vector<std::string> fields = {FieldDescriptor("AZON", 'N', 16), FieldDescriptor("KOD", 'N', 4),
                                             FieldDescriptor("OSSZEG", 'N', 9)};
    os::TempDir dir;
    os::WriteFileAtomic(
        dir.File("a.dbf"),
        DbfFile(fields, {" 1177300212345678 280     1234", "               -7  12       -3"}) + "\x1a");
    db::DbfTable t;
    t.FileName = dir.File("a.dbf");
    t.Open();
    EXPECT_EQ(t.FieldByName("AZON").AsString(), "1177300212345678");
    EXPECT_EQ(t.FieldByName("KOD").AsString(), "280");
    EXPECT_EQ(t.FieldByName("OSSZEG").AsString(), "1234");
    t.Next();
    EXPECT_EQ(t.FieldByName("AZON").AsString(), "-7");
    EXPECT_EQ(t.FieldByName("OSSZEG").AsFloat(), -3);
    t.Close();

    os::WriteFileAtomic(
        dir.File("a.dbf"),
        DbfFile(fields, {" 1177300212345678 280     1234", "                1  12*********"}) + "\x1a");
    try {
        t.Open();
        ADD_FAILURE() << "opened";
    } catch (const db::EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("a(z) 2. rekord OSSZEG mezője: '*********' nem szám"),
                  std::string::npos)
            << e.what();
    }
}

// The header's language mark chooses the texts' code page: 0xC8 the Windows
// Central European page, any other mark (or none) the DOS one.
TEST(DbfTable, TheHeadersCodePageMarkChoosesThePage) {
    const struct {
        unsigned char mark;
        std::string bytes;  // "Őszi Ödön" in the page the mark names
    } cases[] = {
        {0xC8,
         "\xd5szi \xd6"
         "d\xf6n"},
        {0x64,
         "\x8aszi \x99"
         "d\x94n"},
        {0x00,
         "\x8aszi \x99"
         "d\x94n"},
        {0x57,
         "\x8aszi \x99"
         "d\x94n"},
    };
    os::TempDir dir;
    for (const auto& c : cases) {
        std::string file = DbfFile({FieldDescriptor("NEV", 'C', 9)}, {" " + c.bytes}) + "\x1a";
        file[29] = static_cast<char>(c.mark);
        os::WriteFileAtomic(dir.File("a.dbf"), file);
        db::DbfTable t;
        t.FileName = dir.File("a.dbf");
        t.Open();
        EXPECT_EQ(t.FieldByName("NEV").AsString(), "Őszi Ödön") << int(c.mark);
    }
}

TEST(DbfTable, DatesLogicalsAndDeletedRecords) {
    // A dBASE III file built byte by byte: D and L fields, one deleted record.
    std::string h(32, '\0');
    h[0] = 0x03;
    auto field = [](const char* name, char type, int len) {
        std::string d(32, '\0');
        std::memcpy(d.data(), name, std::strlen(name));
        d[11] = type;
        d[16] = static_cast<char>(len);
        return d;
    };
    const std::string fields = field("BELEPES", 'D', 8) + field("AKTIV", 'L', 1);
    const int headerLength = 32 + static_cast<int>(fields.size()) + 1, recordLength = 10;
    h[4] = 3;
    h[8] = static_cast<char>(headerLength);
    h[10] = static_cast<char>(recordLength);
    const std::string data = h + fields + "\r" + " 20190131T" + "*20180101F" + "         ?" + "\x1a";
    os::TempDir dir;
    os::WriteFileAtomic(dir.File("a.dbf"), data);
    db::DbfTable t;
    t.FileName = dir.File("a.dbf");
    t.Open();
    ASSERT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.FieldByName("BELEPES").AsDateTime(), os::EncodeDate(2019, 1, 31));
    EXPECT_TRUE(t.FieldByName("AKTIV").AsBoolean());
    EXPECT_EQ(t.FileRecNo(), 1);
    t.Next();
    EXPECT_TRUE(t.FieldByName("BELEPES").IsNull());
    EXPECT_TRUE(t.FieldByName("AKTIV").IsNull());
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_EQ(t.FileRecNo(), 3);  // the deleted second still counts
}

TEST(DbfTable, MemoTextsOfDBase3AndDBase4) {
    os::TempDir dir;
    // Written by Perl's XBase module: "Kovács" in code page 852 (á = 0xA0),
    // an empty memo, a memo over three blocks.
    const std::string script =
        "use XBase;"
        "my $t = XBase->create(name => '" +
        dir.File("m3.dbf") +
        "', field_names => ['NEV', 'MEGJ'],"
        " field_types => ['C', 'M'], field_lengths => [10, 10], field_decimals => [undef, undef]) or die;"
        "$t->set_record(0, 'A', \"Kov\\xa0cs\\r\\nm\\xa0sodik sor\");"
        "$t->set_record(1, 'B', '');"
        "$t->set_record(2, 'C', 'x' x 1200);"
        // Wrapped by the editor (a soft return, 0x8D 0x0A), and a lone 0x8D: "Ź".
        "$t->set_record(3, 'D', \"Kiss\\x8d\\nAnna \\x8d\");"
        "$t->close;"
        "my $u = XBase->create(name => '" +
        dir.File("m4.dbf") +
        "', version => 4,"
        " field_names => ['NEV', 'MEGJ'], field_types => ['C', 'M'], field_lengths => [10, 10],"
        " field_decimals => [undef, undef]) or die;"
        "$u->set_record(0, 'A', 'y' x 700);"
        "$u->close;";
    os::WriteFileAtomic(dir.File("make.pl"), script);
    ASSERT_EQ(testsupport::RunCommand("perl '" + dir.File("make.pl") + "'"), 0);
    std::string iv = os::ReadFile(dir.File("m4.dbf"));
    iv[0] = static_cast<char>(0x8B);  // the version byte dBASE IV gives a file with memos
    os::WriteFileAtomic(dir.File("m4.dbf"), iv);
    fs::rename(dir.File("m4.dbt"), dir.File("M4.DBT"));  // the memo file is found in any letter case

    db::DbfTable t;
    t.FileName = dir.File("m3.dbf");
    t.CodePage = db::DbfCodePage::Cp852;
    t.Open();
    EXPECT_EQ(t.FieldByName("MEGJ").DataType(), db::FieldType::Memo);
    EXPECT_EQ(t.FieldByName("MEGJ").AsString(), "Kovács\r\nmásodik sor");
    t.Next();
    EXPECT_TRUE(t.FieldByName("MEGJ").IsNull());
    t.Next();
    EXPECT_EQ(t.FieldByName("MEGJ").AsString(), std::string(1200, 'x'));
    t.Next();
    EXPECT_EQ(t.FieldByName("MEGJ").AsString(), "Kiss Anna Ź");
    t.Close();
    t.FileName = dir.File("m4.dbf");
    t.Open();
    EXPECT_EQ(t.FieldByName("MEGJ").AsString(), std::string(700, 'y'));
    t.Close();

    // A memo file cut short, or missing: an error naming it, never an over-read.
    const std::string memo = os::ReadFile(dir.File("m3.dbt"));
    t.FileName = dir.File("m3.dbf");
    for (const std::string& damaged : {memo.substr(0, 700), std::string("gone")}) {
        if (damaged == "gone")
            fs::remove(dir.File("m3.dbt"));
        else
            os::WriteFileAtomic(dir.File("m3.dbt"), damaged);
        try {
            t.Open();
            FAIL();
        } catch (const db::EngineError& e) {
            EXPECT_NE(std::string(e.what()).find("m3.dbt"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(t.Active());
    }
    std::string iv4 = os::ReadFile(dir.File("M4.DBT"));
    iv4[512 + 7] = '\x7f';  // a block length far past the end
    os::WriteFileAtomic(dir.File("M4.DBT"), iv4);
    t.FileName = dir.File("m4.dbf");
    EXPECT_THROW(t.Open(), db::EngineError);
}

}  // namespace

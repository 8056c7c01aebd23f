// Tables on SQLite files, aliases, queries and the transaction guard, checked
// against real files, second processes and the sqlite3 shell.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string_view>

#include "platform/db/Engine.h"
#include "platform/db/Locks.h"
#include "platform/db/Query.h"
#include "platform/db/Sqlite.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/DayNumber.h"
#include "platform/os/Ownership.h"
#include "support/TestSupport.h"

namespace {

using db::FieldType;
using db::Variant;
namespace fs = std::filesystem;

// Runs `child` in a forked process; returns its exit status.
template <typename F>
int InChild(F child) {
    const pid_t pid = fork();
    if (pid == 0) {
        int rc = 99;
        try {
            rc = child();
        } catch (...) {
        }
        _exit(rc);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Shell(const std::string& file, const std::string& sql) {
    std::string out;
    testsupport::RunCommand("sqlite3 '" + file + "' \"" + sql + "\"", &out);
    return out;
}

class TableTest : public testsupport::HomeTest {
protected:
    void SetUp() override {
        folder = home.Path() + "/Tavrina/2019";
        fs::create_directories(folder);
        db::Engine::AddStandardAlias("TR19", folder);
        db::CreateTable("TR19", "Szamfejt_001",
                        {{"SF_DGTORZSSZAM", FieldType::String, 6, true},
                         {"SF_HONAP", FieldType::SmallInt, 0, true},
                         {"SF_JCKOD", FieldType::String, 4, true},
                         {"SF_OSSZEG", FieldType::Float},
                         {"SF_KIFIZDAT", FieldType::Date},
                         {"SF_MEGJ", FieldType::String, 20}},
                        "SF_DGTORZSSZAM; SF_HONAP; SF_JCKOD");
    }

    static void Put(db::Table& t, const std::string& id, int month, const std::string& code, double amount) {
        t.Append();
        t.FieldByName("SF_DGTORZSSZAM").SetAsString(id);
        t.FieldByName("SF_HONAP").SetAsInteger(month);
        t.FieldByName("SF_JCKOD").SetAsString(code);
        t.FieldByName("SF_OSSZEG").SetAsFloat(amount);
        t.Post();
    }

    // The payroll table ordered by employee and month, with three employees'
    // three months in it, posted out of order.
    static void OpenByEmployeeAndMonth(db::Table& t) {
        t.DatabaseName = "TR19";
        t.TableName = "Szamfejt_001";
        t.IndexFieldNames = "SF_DGTORZSSZAM;SF_HONAP";
        t.Open();
        for (const char* id : {"000003", "000001", "000002"})
            for (int m : {12, 3, 1}) Put(t, id, m, "100", m);
    }

    void OpenPayroll(db::Table& t) {
        t.DatabaseName = "TR19";
        t.TableName = "szamfejt_001";  // names resolve case-insensitively
        t.Open();
    }

    std::string folder;
};

TEST_F(TableTest, AliasSeenByASecondProcessAndConfigEntries) {
    EXPECT_EQ(InChild([] { return db::Engine::IsAlias("tr19") && !db::Engine::IsAlias("TR18") ? 0 : 1; }), 0);
    EXPECT_EQ(db::Engine::AliasPath("TR19"), folder);
    EXPECT_EQ(db::Engine::AliasParams("TR19").front(), "PATH=" + folder);
    EXPECT_THROW(db::Engine::AliasPath("NINCS"), db::EngineError);

    auto localShare = [] {
        for (auto& [k, v] : db::Engine::ConfigParams("\\SYSTEM\\INIT"))
            if (k == "LOCAL SHARE") return v;
        return std::string("?");
    };
    EXPECT_EQ(localShare(), "FALSE");
    EXPECT_TRUE(db::Engine::SetConfigValue("\\SYSTEM\\INIT\\", "LOCAL SHARE", "TRUE"));
    EXPECT_FALSE(db::Engine::SetConfigValue("\\SYSTEM\\INIT", "NO SUCH ENTRY", "x"));
    EXPECT_EQ(InChild([&] { return localShare() == "TRUE" ? 0 : 1; }), 0);
    EXPECT_EQ(db::Engine::AliasNames(), std::vector<std::string>{"TR19"});
    EXPECT_GT(db::Engine::Version().engineVersion, 300);
}

TEST_F(TableTest, KeyOrderKeyViolationRequiredFieldAndDurability) {
    db::Table t;
    OpenPayroll(t);
    std::vector<std::tuple<std::string, int, std::string>> keys;
    for (const char* id : {"000002", "000010", "000001"})
        for (int m : {12, 3, 1})
            for (const char* code : {"300", "102F", "102", "750"}) keys.emplace_back(id, m, code);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
    for (auto& [id, m, code] : keys) Put(t, id, m, code, m * 10);
    std::sort(keys.begin(), keys.end());
    std::vector<std::tuple<std::string, int, std::string>> read;
    for (t.First(); !t.Eof(); t.Next())
        read.emplace_back(t.FieldByName("SF_DGTORZSSZAM").AsString(), t.FieldByName("SF_HONAP").AsInteger(),
                          t.FieldByName("SF_JCKOD").AsString());
    EXPECT_EQ(read, keys);  // "102" < "102F" < "300" < "750": byte order

    // Locate and Lookup on leading key fields search the keys, in any field order.
    EXPECT_TRUE(
        t.Locate("SF_JCKOD;SF_HONAP;SF_DGTORZSSZAM", {Variant("102F"), Variant(3), Variant("000010")}));
    EXPECT_EQ(t.RecNo(), 30);
    EXPECT_TRUE(t.Locate("SF_DGTORZSSZAM", Variant("000002")));
    EXPECT_EQ(t.RecNo(), 13);  // the first row of that employee
    EXPECT_FALSE(t.Locate("SF_DGTORZSSZAM;SF_HONAP", {Variant("000002"), Variant(2)}));
    EXPECT_EQ(t.RecNo(), 13);
    EXPECT_EQ(t.Lookup("SF_DGTORZSSZAM;SF_HONAP;SF_JCKOD", {Variant("000001"), Variant(12), Variant("750")},
                       "SF_OSSZEG")
                  .ToDouble(),
              120);
    EXPECT_TRUE(t.Locate("SF_OSSZEG", Variant(30)));  // not a key field: a scan
    EXPECT_EQ(t.FieldByName("SF_HONAP").AsInteger(), 3);

    int code = 0;
    t.OnPostError = [&](db::Dataset&, const db::DatabaseError& e, db::DataAction& a) {
        code = dynamic_cast<const db::EngineError&>(e).Code();
        a = db::DataAction::Abort;
    };
    t.Append();
    t.FieldByName("SF_DGTORZSSZAM").SetAsString("000001");
    t.FieldByName("SF_HONAP").SetAsInteger(3);
    t.FieldByName("SF_JCKOD").SetAsString("300");
    EXPECT_THROW(t.Post(), db::AbortError);
    EXPECT_EQ(code, 9729);
    EXPECT_EQ(t.State(), db::DatasetState::Insert);  // the user's values stay
    t.FieldByName("SF_JCKOD").SetAsString("");       // empty text is NULL: required field missing
    EXPECT_THROW(t.Post(), db::AbortError);
    EXPECT_EQ(code, 9732);
    t.Cancel();
    EXPECT_EQ(t.RecordCount(), 36);

    // A posted row is on disk at once: another process sees it without a close.
    Put(t, "000003", 5, "100", 1.5);
    t.Edit();
    t.FieldByName("SF_KIFIZDAT").SetAsDateTime(os::EncodeDate(2019, 6, 10));
    t.Post();
    EXPECT_EQ(InChild([&] {
                  db::Table other;
                  OpenPayroll(other);
                  return other.RecordCount() == 37 &&
                                 other.Locate("SF_DGTORZSSZAM;SF_HONAP", {Variant("000003"), Variant(5)})
                             ? 0
                             : 1;
              }),
              0);
    // Dates are ISO text in the file, empty texts NULL.
    const std::string file = t.FilePath();
    EXPECT_EQ(fs::path(file).filename(), "Szamfejt_001.DB");
    EXPECT_EQ(
        Shell(file, "SELECT SF_KIFIZDAT, SF_MEGJ IS NULL FROM Szamfejt_001 WHERE SF_DGTORZSSZAM='000003'"),
        "2019-06-10|1\n");
    EXPECT_DOUBLE_EQ(t.FieldByName("SF_KIFIZDAT").AsDateTime(), os::EncodeDate(2019, 6, 10));
    // Edit starts from what another workstation saved meanwhile.
    Shell(file, "UPDATE Szamfejt_001 SET SF_MEGJ = 'máshol' WHERE SF_DGTORZSSZAM = '000003'");
    t.Edit();
    EXPECT_EQ(t.FieldByName("SF_MEGJ").AsString(), "máshol");
    t.Cancel();
    // A changed key moves the row to its place; the row stays current.
    t.Edit();
    t.FieldByName("SF_DGTORZSSZAM").SetAsString("000000");
    t.Post();
    EXPECT_EQ(t.RecNo(), 1);
    t.Delete();
    EXPECT_EQ(t.RecordCount(), 36);
    EXPECT_EQ(Shell(file, "SELECT count(*) FROM Szamfejt_001"), "36\n");
}

TEST_F(TableTest, EmptyKeyFieldsCountAsEqualValues) {
    // A payroll row made without a standing item leaves SF_RJSORSZAM empty.
    db::CreateTable("TR19", "Szamfejt_002",
                    {{"SF_DGTORZSSZAM", FieldType::String, 11, true},
                     {"SF_SORSZAM", FieldType::Integer},
                     {"SF_RJSORSZAM", FieldType::SmallInt},
                     {"SF_OSSZEG", FieldType::Float}},
                    "SF_DGTORZSSZAM;SF_SORSZAM;SF_RJSORSZAM");
    db::Table t;
    t.DatabaseName = "TR19";
    t.TableName = "Szamfejt_002";
    t.Open();
    int code = 0;
    t.OnPostError = [&](db::Dataset&, const db::DatabaseError& e, db::DataAction& a) {
        code = dynamic_cast<const db::EngineError&>(e).Code();
        a = db::DataAction::Abort;
    };
    auto post = [&](int sorszam, std::optional<int> rj) {
        code = 0;
        t.Append();
        t.FieldByName("SF_DGTORZSSZAM").SetAsString("00000000001");
        t.FieldByName("SF_SORSZAM").SetAsInteger(sorszam);
        if (rj) t.FieldByName("SF_RJSORSZAM").SetAsInteger(*rj);
        try {
            t.Post();
        } catch (const db::AbortError&) {
            t.Cancel();
        }
        return code;
    };
    EXPECT_EQ(post(1, std::nullopt), 0);
    EXPECT_EQ(post(1, std::nullopt), 9729);  // same key, both empty
    EXPECT_EQ(post(1, 1), 0);
    EXPECT_EQ(post(2, std::nullopt), 0);
    EXPECT_EQ(post(1, 1), 9729);
    EXPECT_EQ(t.RecordCount(), 3);
    // Changing a row's other fields is no duplicate of itself; moving it onto
    // another row's key with an empty field is.
    ASSERT_TRUE(t.Locate("SF_SORSZAM;SF_RJSORSZAM", {Variant(2), Variant()}));
    t.Edit();
    t.FieldByName("SF_OSSZEG").SetAsFloat(5);
    t.Post();
    t.Edit();
    t.FieldByName("SF_SORSZAM").SetAsInteger(1);
    EXPECT_THROW(t.Post(), db::AbortError);
    EXPECT_EQ(code, 9729);
    t.Cancel();
    EXPECT_EQ(Shell(t.FilePath(), "SELECT count(*) FROM Szamfejt_002 WHERE SF_SORSZAM = 2"), "1\n");
}

TEST_F(TableTest, FilterAndHandlerOnATable) {
    db::Table t;
    OpenPayroll(t);
    for (int m = 1; m <= 4; ++m)
        for (const char* code : {"100", "299", "300", "301", "750"}) Put(t, "000001", m, code, 1);
    t.SetFilter("SF_HONAP = 3 and SF_JCKOD >= '300'");
    t.SetFiltered(true);
    EXPECT_EQ(t.RecordCount(), 3);
    t.SetOnFilterRecord(
        [](db::Dataset& d, bool& accept) { accept = d.FieldByName("SF_JCKOD").AsString() != "301"; });
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_FALSE(t.Locate("SF_JCKOD", Variant("301")));
    EXPECT_TRUE(t.Locate("SF_JCKOD", Variant("750")));
    EXPECT_EQ(t.FieldByName("SF_HONAP").AsInteger(), 3);
    EXPECT_TRUE(t.FindKey({Variant("000001"), Variant(3), Variant("300")}));
}

TEST_F(TableTest, TableFiles) {
    EXPECT_TRUE(db::TableExists("TR19", "SZAMFEJT_001"));
    db::CopyTable("TR19", "Szamfejt_001", "Szamfejt_002");
    {
        db::Table t;
        t.DatabaseName = "TR19";
        t.TableName = "Szamfejt_002.DB";
        t.Open();
        Put(t, "1", 1, "100", 1);
    }
    // The copy holds a table of its own name, so queries find it.
    EXPECT_EQ(Shell(folder + "/Szamfejt_002.DB", "SELECT count(*) FROM Szamfejt_002"), "1\n");
    db::CopyTable("TR19", "Szamfejt_001", "Szamfejt_002");  // overwrite
    EXPECT_EQ(Shell(folder + "/Szamfejt_002.DB", "SELECT count(*) FROM Szamfejt_002"), "0\n");
    std::string pk;
    const db::FieldDefs defs = db::ReadTableStructure("TR19", "Szamfejt_002", &pk);
    EXPECT_EQ(pk, "SF_DGTORZSSZAM;SF_HONAP;SF_JCKOD");
    ASSERT_EQ(defs.size(), 6u);
    EXPECT_EQ(defs[5].type, FieldType::String);
    EXPECT_EQ(defs[5].size, 20);
    EXPECT_EQ(defs[4].type, FieldType::Date);
    EXPECT_TRUE(defs[0].required);
    // A blank index text: no primary index, rows in insertion order.
    db::CreateTable("TR19", "List_Proba_PC", {{"A", FieldType::String, 5}}, "  ");
    EXPECT_EQ(db::ReadTableStructure("TR19", "List_Proba_PC", &pk).size(), 1u);
    EXPECT_EQ(pk, "");
    db::DeleteTable("TR19", "szamfejt_002");
    EXPECT_FALSE(db::TableExists("TR19", "Szamfejt_002"));
    EXPECT_THROW(db::DeleteTable("TR19", "Szamfejt_002"), db::EngineError);
    EXPECT_THROW(db::CreateTable("TR19", "X", {{"A", FieldType::String, 5}}, "B"), db::DatabaseError);
    EXPECT_FALSE(db::TableExists("TR19", "X"));
}

TEST_F(TableTest, ATableMadeAnewIgnoresTheJournalOfAKilledWriter) {
    // A writer killed mid-transaction leaves its rollback journal beside the
    // file; a table created or copied over that file must not get it replayed.
    for (const bool copy : {false, true}) {
        db::CreateTable("TR19", "List_Berlap_PC", {{"A", FieldType::String, 5}, {"M", FieldType::Memo}}, "A");
        const int rc = InChild([&] {
            db::Table t;
            t.DatabaseName = "TR19";
            t.TableName = "List_Berlap_PC";
            t.Open();
            db::Transaction tx{&t};
            // Enough to spill the page cache, so the journal is synced with its records.
            for (int i = 0; i < 300; ++i) {
                t.Append();
                t.FieldByName("A").SetAsString(std::to_string(i));
                t.FieldByName("M").SetAsString(std::string(40000, 'x'));
                t.Post();
            }
            kill(getpid(), SIGKILL);
            return 0;
        });
        ASSERT_EQ(rc, -1);
        ASSERT_TRUE(fs::exists(folder + "/List_Berlap_PC.DB-journal")) << copy;
        if (copy)
            db::CopyTable("TR19", "Szamfejt_001", "List_Berlap_PC");
        else
            db::CreateTable("TR19", "List_Berlap_PC",
                            {{"B", FieldType::Integer}, {"C", FieldType::Float}, {"D", FieldType::Date}},
                            "B");
        EXPECT_EQ(Shell(folder + "/List_Berlap_PC.DB",
                        "PRAGMA integrity_check; SELECT count(*) FROM List_Berlap_PC"),
                  "ok\n0\n")
            << copy;
        EXPECT_EQ(db::ReadTableStructure("TR19", "List_Berlap_PC").size(), copy ? 6u : 3u);
    }
}

TEST_F(TableTest, BadFilesGiveEngineErrorsNamingTheTable) {
    // Not a database: a clear error and the file left as it was.
    const std::string junk = folder + "/Cegek.DB";
    os::WriteFileAtomic(junk, std::string(3000, 'x'));
    db::Table t;
    t.DatabaseName = "TR19";
    t.TableName = "Cegek";
    try {
        t.Open();
        FAIL();
    } catch (const db::EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("Cegek"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(t.Active());
    EXPECT_EQ(os::ReadFile(junk), std::string(3000, 'x'));
    // Each failed open gives its file back: a form retried on the bad file
    // must not run out of descriptors.
    const auto openFiles = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
    };
    const auto filesBefore = openFiles();
    for (int i = 0; i < 200; ++i) EXPECT_THROW(t.Open(), db::EngineError);
    EXPECT_EQ(openFiles(), filesBefore);
    // A missing alias and a missing table name the table too, whether the
    // table is opened or only its fields are read.
    for (const auto& [alias, table] : {std::pair{"NINCSILYEN", "Cegek"}, std::pair{"TR19", "Hianyzik"}})
        for (const bool fieldsOnly : {false, true}) {
            t.DatabaseName = alias;
            t.TableName = table;
            try {
                fieldsOnly ? t.UpdateFieldDefs() : t.Open();
                FAIL() << alias;
            } catch (const db::EngineError& e) {
                EXPECT_EQ(std::string(e.what()).rfind(std::string(table) + ": ", 0), 0u) << e.what();
            }
        }

    // Locked by another process mid-write: the post fails naming the table
    // and saying what to do, the row stays in insert state.
    db::Engine::SetLockWait(100);
    db::Table p;
    OpenPayroll(p);
    sqlite3* other = nullptr;
    sqlite3_open((folder + "/Szamfejt_001.DB").c_str(), &other);
    sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    p.Append();
    p.FieldByName("SF_DGTORZSSZAM").SetAsString("9");
    p.FieldByName("SF_HONAP").SetAsInteger(1);
    p.FieldByName("SF_JCKOD").SetAsString("1");
    try {
        p.Post();
        FAIL();
    } catch (const db::EngineError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Szamfejt_001: A táblát éppen egy másik munkaállomás (vagy a program egy másik példánya) "
                  "használja, ezért most nem érhető el. Kérem, várjon egy kicsit, és ismételje meg!");
    }
    EXPECT_EQ(p.State(), db::DatasetState::Insert);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    p.Post();
    EXPECT_EQ(p.RecordCount(), 1);
    db::Engine::SetLockWait(3000);
}

// Each error path of the tables says what went wrong in Hungarian after the
// table's name; a copy of the whole text, not a prefix.
TEST_F(TableTest, ErrorsOfTheTablesAreHungarian) {
    const std::string missing = folder + "/Hianyzik.DB";
    const auto payroll = [this](db::Table& t) { OpenPayroll(t); };
    const auto put = [](db::Table& t, const char* id, const char* code) {
        t.Append();
        t.FieldByName("SF_DGTORZSSZAM").SetAsString(id);
        t.FieldByName("SF_HONAP").SetAsInteger(1);
        t.FieldByName("SF_JCKOD").SetAsString(code);
        t.Post();
    };
    const struct {
        const char* name;
        std::function<void()> fails;
        std::string message;
    } cases[] = {
        {"open",
         [] {
             db::Table t;
             t.DatabaseName = "TR19";
             t.TableName = "Hianyzik";
             t.Open();
         },
         "Hianyzik: A tábla nem létezik (" + missing + ")"},
        {"fields",
         [] {
             db::Table t;
             t.DatabaseName = "TR19";
             t.TableName = "Hianyzik";
             t.UpdateFieldDefs();
         },
         "Hianyzik: A tábla nem létezik (" + missing + ")"},
        {"copy", [] { db::CopyTable("TR19", "Hianyzik", "Masik"); },
         "Hianyzik: A tábla nem létezik (" + missing + ")"},
        {"transaction",
         [] {
             db::Table t;
             t.DatabaseName = "TR19";
             t.TableName = "Hianyzik";
             db::Transaction tx{&t};
         },
         "Hianyzik: A tábla nem létezik (" + missing + ")"},
        {"no name", [] { db::TableFilePath("TR19", ""); }, "Nincs megadva a tábla neve"},
        {"no fields", [] { db::CreateTable("TR19", "Ures", {}, ""); },
         "Ures: Nincsenek megadva a tábla mezői"},
        {"key of no field",
         [] {
             db::CreateTable("TR19", "Ures", {{"A", FieldType::String, 2}}, "B");
         },
         "Ures: Nincs ilyen mező: B"},
        {"duplicate key",
         [&] {
             db::Table t;
             payroll(t);
             put(t, "1", "100");
             put(t, "1", "100");
         },
         "Szamfejt_001: Ismétlődő kulcs: a rekord már szerepel a táblában"},
        {"required field",
         [&] {
             db::Table t;
             payroll(t);
             put(t, "2", "");
         },
         "Szamfejt_001: Üres kötelező mező: SF_JCKOD"},
    };
    for (const auto& c : cases) {
        try {
            c.fails();
            ADD_FAILURE() << c.name;
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.what(), c.message) << c.name;
        }
    }
}

// A page of the payroll table zeroed: whatever reaches it, a read, a save
// that replaces an employee's rows or a query, reports the table as damaged
// by its name, and never as a duplicate key.
TEST_F(TableTest, ADamagedTableIsNamedAsDamagedNeverAsADuplicate) {
    {
        db::Table t;
        OpenPayroll(t);
        db::Transaction tx{&t};
        for (int e = 1; e <= 40; ++e)
            for (int m = 1; m <= 12; ++m) {
                Put(t, std::to_string(100000 + e), m, "100", 1000);
                t.Edit();
                t.FieldByName("SF_MEGJ").SetAsString(std::string(20, 'a' + m));
                t.Post();
            }
        tx.Commit();
    }
    const std::string file = folder + "/Szamfejt_001.DB";
    const std::string sound = os::ReadFile(file);
    const size_t pageSize = 4096;
    ASSERT_EQ(Shell(file, "PRAGMA page_size"), std::to_string(pageSize) + "\n");
    int damaged = 0;
    for (size_t page = 1; page < sound.size() / pageSize; ++page) {
        std::string bytes = sound;
        std::fill_n(bytes.begin() + static_cast<long>(page * pageSize), pageSize, '\0');
        os::WriteFileAtomic(file, bytes);
        const auto check = [&](const char* what, const std::function<void()>& run) {
            try {
                run();
            } catch (const db::EngineError& e) {
                ++damaged;
                EXPECT_NE(e.Code(), db::EngineError::KeyViolation) << what << ", page " << page;
                EXPECT_EQ(std::string(e.what()).rfind("Szamfejt_001: A tábla megsérült! (", 0), 0u)
                    << what << ", page " << page << ": " << e.what();
            }
        };
        check("a re-save", [&] {
            db::Table t;
            OpenPayroll(t);
            db::Transaction tx{&t};
            const std::string employee = std::to_string(100000 + page % 40 + 1);
            bool found = t.Locate("SF_DGTORZSSZAM", Variant(employee));
            while (found && !t.Eof() && t.FieldByName("SF_DGTORZSSZAM").AsString() == employee) t.Delete();
            for (int m = 1; m <= 12; ++m) Put(t, employee, m, "100", 2000);
            tx.Commit();
        });
        check("a query", [&] {
            db::Query q;
            q.DatabaseName = "TR19";
            q.SetSQL("SELECT SF_HONAP, SUM(SF_OSSZEG) FROM Szamfejt_001 GROUP BY SF_MEGJ, SF_HONAP");
            q.Open();
        });
    }
    EXPECT_GT(damaged, 0);
}

// The quick check of a table file at rest: sound as written, not sound with
// records garbled or a page zeroed, nor when it is no table at all.
TEST_F(TableTest, QuickCheckOfATableFile) {
    {
        db::Table t;
        OpenPayroll(t);
        db::Transaction tx{&t};
        for (int e = 1; e <= 40; ++e)
            for (int m = 1; m <= 12; ++m) Put(t, std::to_string(100000 + e), m, "100", 1000);
        tx.Commit();
    }
    const std::string file = folder + "/Szamfejt_001.DB";
    const std::string sound = os::ReadFile(file);
    ASSERT_GT(sound.size(), 3 * 4096u);
    std::string garbled = sound;
    for (size_t i = garbled.size() - 1500; i < garbled.size(); ++i)
        garbled[i] = static_cast<char>(0xA5 ^ (i * 31));
    std::string zeroed = sound;
    std::fill_n(zeroed.begin() + 2 * 4096, 4096, '\0');
    struct Case {
        const char* what;
        std::string bytes;
        bool sound;
    };
    const Case cases[] = {{"as written", sound, true},
                          {"last 1500 bytes garbled", garbled, false},
                          {"third page zeroed", zeroed, false},
                          {"no table", "an older program's file", false}};
    for (const Case& c : cases) {
        os::WriteFileAtomic(file, c.bytes);
        EXPECT_EQ(db::TableFileSound(file), c.sound) << c.what;
    }
    EXPECT_FALSE(db::TableFileSound(folder + "/Nincs.DB"));
}

// A table that cannot be written says so, in Hungarian, and why when the
// system knows: opened read-only, a file without write permission, a folder
// without it (where the journal of a write goes; not for the superuser, who
// writes anyway).
TEST_F(TableTest, ReadOnlyTableSaysWhyItRefusesAWrite) {
    db::CreateTable("TR19", "Kifhely_001", {{"KH_KOD", FieldType::String, 6, true}}, "KH_KOD");
    const std::string file = folder + "/Kifhely_001.DB";
    try {
        db::sql::Connection c(file, true, false, "Kifhely_001");
        c.Exec("INSERT INTO Kifhely_001 VALUES ('000001')", "Kifhely_001");
        ADD_FAILURE() << "written";
    } catch (const db::EngineError& e) {
        EXPECT_EQ(std::string(e.what()), "Kifhely_001: A tábla csak olvasható, nem írható!");
    }
    if (geteuid() == 0) return;
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {file, " (nincs jogosultság a fájlhoz vagy a mappához)"},
        {folder, " (a mappája: nincs jogosultság a fájlhoz vagy a mappához)"},
    };
    const auto writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        fs::permissions(c.path, writable, fs::perm_options::remove);
        db::Table t;
        t.DatabaseName = "TR19";
        t.TableName = "Kifhely_001";
        t.Open();
        t.Append();
        t.FieldByName("KH_KOD").SetAsString("000001");
        try {
            t.Post();
            ADD_FAILURE() << "posted";
        } catch (const db::EngineError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("Kifhely_001: A tábla csak olvasható, nem írható!") + c.reason);
        }
        t.Cancel();
        t.Close();
        fs::permissions(c.path, fs::perms::owner_write, fs::perm_options::add);
    }
}

TEST_F(TableTest, FullDiskLeavesTheTableAsItWas) {
    db::CreateTable("TR19", "Megjegyzes", {{"KOD", FieldType::Integer}, {"SZOVEG", FieldType::Memo}}, "KOD");
    auto put = [](db::Table& t, int code) {
        t.Append();
        t.FieldByName("KOD").SetAsInteger(code);
        t.FieldByName("SZOVEG").SetAsString(std::string(40000, 'a' + code));
        t.Post();
    };
    {
        db::Table t;
        t.DatabaseName = "TR19";
        t.TableName = "Megjegyzes";
        t.Open();
        put(t, 1);
    }
    const std::string file = folder + "/Megjegyzes.DB";
    const std::string before = os::ReadFile(file);
    const std::string report = folder + "/error.txt";
    struct Case {
        const char* why;
        rlimit limit;
        bool transaction;
    };
    // The file size limit of the writing process stands for a full disk: a
    // write past it fails as a write on a full disk does.
    const Case cases[] = {
        {"the rollback journal cannot be written", {1024, 1024}, false},
        {"the table file cannot grow", {before.size(), before.size()}, false},
        {"a transaction's commit cannot be written", {before.size(), before.size()}, true},
    };
    for (const Case& c : cases) {
        const int rc = InChild([&] {
            signal(SIGXFSZ, SIG_IGN);
            setrlimit(RLIMIT_FSIZE, &c.limit);
            db::Table t;
            t.DatabaseName = "TR19";
            t.TableName = "Megjegyzes";
            t.Open();
            if (c.transaction) {
                db::Transaction tx{&t};
                put(t, 2);
                try {
                    tx.Commit();
                } catch (const db::EngineError& e) {
                    std::ofstream(report) << e.what();
                    // Rolled back at once: the table shows the rows of the file again.
                    return t.RecordCount() == 1 ? 0 : 2;
                }
                return 1;
            }
            try {
                put(t, 2);
            } catch (const db::EngineError& e) {
                std::ofstream(report) << e.what();
                return t.State() == db::DatasetState::Insert ? 0 : 2;
            }
            return 1;
        });
        EXPECT_EQ(rc, 0) << c.why;
        const std::string message = os::ReadFile(report);
        EXPECT_EQ(message.rfind("Megjegyzes: ", 0), 0u) << c.why << ": " << message;
        // The system's reason, in the user's language.
        EXPECT_NE(message.find("a fájl túl nagy"), std::string::npos) << c.why << ": " << message;
        EXPECT_EQ(Shell(file, "PRAGMA integrity_check; SELECT count(*) FROM Megjegyzes"), "ok\n1\n") << c.why;
        EXPECT_EQ(os::ReadFile(file), before) << c.why;
        fs::remove(report);
    }
}

// Every record as the file holds it, in key order, fields as text.
std::vector<std::string> FreshRows(const std::string& alias, const std::string& table) {
    db::Table fresh;
    fresh.DatabaseName = alias;
    fresh.TableName = table;
    fresh.ReadOnly = true;
    fresh.Open();
    std::vector<std::string> rows;
    for (fresh.First(); !fresh.Eof(); fresh.Next()) {
        std::string r;
        for (int f = 0; f < fresh.FieldCount(); ++f) r += fresh.Fields(f).AsString() + "|";
        rows.push_back(r);
    }
    return rows;
}

// Posts, appends and deletes keep the records read ahead around them: what the
// table shows afterwards, moving either way from where it stands, is what a
// table opened anew reads. The table is large enough for its rows to be kept
// in several blocks.
TEST_F(TableTest, RecordsAroundOwnChangesReadAsTheFileHoldsThem) {
    db::Table t;
    OpenPayroll(t);
    const int rows = 1300;
    {
        db::Transaction tx{&t};
        for (int i = 0; i < rows; ++i) Put(t, "00" + std::to_string(1000 + i * 3), 1 + i % 12, "100", i);
        tx.Commit();
    }
    t.OnPostError = [](db::Dataset&, const db::DatabaseError&, db::DataAction& a) {
        a = db::DataAction::Abort;
    };
    std::mt19937 rng(11);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto put = [&](const std::string& id, int month, const std::string& code, double amount) {
        try {
            Put(t, id, month, code, amount);
        } catch (const db::AbortError&) {  // a key drawn twice
            t.Cancel();
        }
    };
    auto id = [&] { return "00" + std::to_string(1000 + pick(3 * rows)); };
    for (int step = 0; step < 80; ++step) {
        SCOPED_TRACE(step);
        // Somewhere to stand, read ahead from there.
        switch (pick(4)) {
            case 0:
                t.MoveBy(pick(160) - 80);
                break;
            case 1:
                t.Locate("SF_DGTORZSSZAM", Variant(id()));
                break;
            case 2:
                t.Last();
                t.MoveBy(-pick(70));
                break;
            default:
                t.First();
                t.MoveBy(pick(70));
                break;
        }
        const db::Bookmark stood = t.GetBookmark();
        // A change of one's own, inside a transaction or on its own.
        std::optional<db::Transaction> tx;
        if (pick(2)) tx.emplace(std::initializer_list<db::Table*>{&t});
        switch (pick(5)) {
            case 0:
                put(id(), 1 + pick(12), std::to_string(100 + pick(5)), pick(1000));
                break;
            case 1:
                if (!t.IsEmpty()) t.Delete();
                break;
            case 2:  // a new key moves the row
                t.Edit();
                t.FieldByName("SF_DGTORZSSZAM").SetAsString(id());
                t.FieldByName("SF_MEGJ").SetAsString("áthelyezve " + std::to_string(step));
                try {
                    t.Post();
                } catch (const db::AbortError&) {
                    t.Cancel();
                }
                break;
            case 3:  // a duplicate key is refused and changes nothing
                t.Edit();
                t.FieldByName("SF_HONAP").SetAsInteger(t.FieldByName("SF_HONAP").AsInteger());
                t.FieldByName("SF_OSSZEG").SetAsFloat(pick(1000) + 0.5);
                t.Post();
                if (t.RecNo() > 1) {
                    const std::string key = t.FieldByName("SF_DGTORZSSZAM").AsString();
                    const int month = t.FieldByName("SF_HONAP").AsInteger();
                    const std::string code = t.FieldByName("SF_JCKOD").AsString();
                    t.Prior();
                    t.Edit();
                    t.FieldByName("SF_DGTORZSSZAM").SetAsString(key);
                    t.FieldByName("SF_HONAP").SetAsInteger(month);
                    t.FieldByName("SF_JCKOD").SetAsString(code);
                    EXPECT_THROW(t.Post(), db::AbortError);
                    t.Cancel();
                }
                break;
            default:  // appended at the end
                put("009999", 12, std::to_string(900 + step), step);
                break;
        }
        if (tx) tx->Commit();
        const std::vector<std::string> want = FreshRows("TR19", "Szamfejt_001");
        ASSERT_EQ(t.RecordCount(), static_cast<int>(want.size()));
        const db::Bookmark here = t.GetBookmark();
        const int at = t.RecNo();
        auto row = [&] {
            std::string r;
            for (int f = 0; f < t.FieldCount(); ++f) r += t.Fields(f).AsString() + "|";
            return r;
        };
        // Where the change was made (the rows read ahead before it) and where
        // it left the table, each way, then all of it.
        if (stood && t.BookmarkValid(stood)) {
            t.GotoBookmark(stood);
            const int from = t.RecNo();
            for (int n = from; !t.Eof() && n < from + 80; ++n, t.Next())
                ASSERT_EQ(row(), want[n - 1]) << "row " << n;
            t.GotoBookmark(stood);
            for (int n = from; n >= 1 && n > from - 80; --n, t.Prior())
                ASSERT_EQ(row(), want[n - 1]) << "row " << n;
        }
        if (here) t.GotoBookmark(here);
        for (int n = at; n >= 1 && n > at - 80; --n, t.Prior()) ASSERT_EQ(row(), want[n - 1]) << "row " << n;
        int n = 1;
        for (t.First(); !t.Eof(); t.Next(), ++n) ASSERT_EQ(row(), want[n - 1]) << "row " << n;
        if (here) t.GotoBookmark(here);
    }
}

// What others committed meanwhile is read after one's own post as before: the
// records read ahead are read again once another connection, or another table
// of this process sharing a transaction, wrote the file.
TEST_F(TableTest, OthersWritesAreSeenAfterOwnPostsAndDeletes) {
    db::Table t;
    OpenPayroll(t);
    for (int i = 1; i <= 10; ++i) Put(t, "00000" + std::to_string(i - 1), 1, "100", i);
    const std::string file = t.FilePath();
    auto note = [&] {
        EXPECT_TRUE(t.Locate("SF_DGTORZSSZAM", Variant("000004")));
        return t.FieldByName("SF_MEGJ").AsString();
    };
    struct Case {
        const char* what;
        std::function<void()> ownChange;
    };
    const std::vector<Case> cases = {
        {"post",
         [&] {
             t.First();
             t.Edit();
             t.FieldByName("SF_OSSZEG").SetAsFloat(5);
             t.Post();
         }},
        {"append", [&] { Put(t, "000000", 2, "100", 1); }},
        {"delete",
         [&] {
             t.Last();
             t.Delete();
         }},
        {"edit",
         [&] {
             t.First();
             t.Edit();
             t.Cancel();
         }},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string other = "máshol " + std::to_string(++round);
        t.First();
        EXPECT_NE(note(), other);  // the records from there on are read ahead
        Shell(file, "UPDATE Szamfejt_001 SET SF_MEGJ = '" + other + "' WHERE SF_DGTORZSSZAM = '000004'");
        c.ownChange();
        EXPECT_EQ(note(), other);
    }

    // Two tables on one file in one transaction share its connection.
    db::Table second;
    OpenPayroll(second);
    {
        db::Transaction tx{&t, &second};
        t.First();
        EXPECT_EQ(note(), "máshol 4");
        second.Locate("SF_DGTORZSSZAM", Variant("000004"));
        second.Edit();
        second.FieldByName("SF_MEGJ").SetAsString("a másik");
        second.Post();
        t.First();
        t.Edit();
        t.FieldByName("SF_OSSZEG").SetAsFloat(6);
        t.Post();
        EXPECT_EQ(note(), "a másik");
        tx.Commit();
    }
}

// What one workstation saved stays saved until a user who saw it changes it:
// the post of an edit whose record another process changed or deleted since
// the edit began (also inside a transaction begun later) is refused, naming
// the record and what happened to it, and writes nothing; an edit begun after
// the other's save, and the table's own edit after its own post, are saved.
TEST_F(TableTest, AnEditsPostIsRefusedWhenAnotherProcessSavedItsRecordSinceTheEditBegan) {
    db::Table t;
    OpenPayroll(t);
    for (int i = 0; i < 5; ++i) Put(t, "00000" + std::to_string(i), 1, "100", 100 + i);
    const auto stored = [&](const std::string& id) -> std::optional<std::pair<double, std::string>> {
        const std::string out = Shell(t.FilePath(),
                                      "SELECT SF_OSSZEG, SF_MEGJ FROM Szamfejt_001 WHERE "
                                      "SF_DGTORZSSZAM = '" +
                                          id + "'");
        if (out.empty()) return std::nullopt;
        const size_t bar = out.find('|');
        return std::pair{std::stod(out.substr(0, bar)), out.substr(bar + 1, out.find('\n') - bar - 1)};
    };
    std::mt19937 random(111);
    for (int trial = 0; trial < 20; ++trial) {
        const std::string id = "00000" + std::to_string(random() % 5);
        const bool deletes = random() % 4 == 0;
        const bool beforeEdit = random() % 2 == 0;
        const bool inTransaction = random() % 3 == 0;
        const double theirs = 1000 + trial;
        const std::string ours = "A" + std::to_string(trial);
        SCOPED_TRACE(id + (deletes ? " deleted " : " changed ") + (beforeEdit ? "before" : "after") +
                     " the edit began" + (inTransaction ? ", posted in a transaction" : ""));
        t.Refresh();
        if (!t.Locate("SF_DGTORZSSZAM", Variant(id))) Put(t, id, 1, "100", 1);
        const std::string before = stored(id)->second;
        // The other workstation: a process of its own on the same file.
        const auto other = [&] {
            ASSERT_EQ(InChild([&] {
                          db::Table b;
                          OpenPayroll(b);
                          if (!b.Locate("SF_DGTORZSSZAM", Variant(id))) return 1;
                          if (deletes) {
                              b.Delete();
                          } else {
                              b.Edit();
                              b.FieldByName("SF_OSSZEG").SetAsFloat(theirs);
                              b.Post();
                          }
                          return 0;
                      }),
                      0);
        };
        if (beforeEdit) other();
        t.Edit();
        t.FieldByName("SF_MEGJ").SetAsString(ours);
        if (!beforeEdit) other();
        std::optional<db::Transaction> tx;
        if (inTransaction) tx.emplace(std::vector<db::Table*>{&t});
        std::optional<db::EngineError> refused;
        try {
            t.Post();
            if (tx) tx->Commit();
        } catch (const db::EngineError& e) {
            refused = e;
        }
        tx.reset();
        if (deletes) {
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->Code(), db::EngineError::RecordDeleted);
            EXPECT_EQ(std::string(refused->what()),
                      "Szamfejt_001: A rekordot (" + id +
                          ", 1, 100) közben egy másik munkaállomás törölte, ezért a módosítása nem került "
                          "rögzítésre! Kérem, lépjen ki a módosításból (Mégsem)!");
            EXPECT_FALSE(stored(id));
        } else if (!beforeEdit) {
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->Code(), db::EngineError::RecordChanged);
            EXPECT_EQ(
                std::string(refused->what()),
                "Szamfejt_001: A rekordot (" + id +
                    ", 1, 100) közben egy másik munkaállomás módosította, ezért a módosítása nem került "
                    "rögzítésre! Kérem, lépjen ki a módosításból (Mégsem), és kezdje újra a rekord "
                    "tárolt adataival!");
            EXPECT_EQ(stored(id), std::pair(theirs, before));
        } else {
            // Begun after the other's save: both changes stand, and the own
            // edit after the own post is no other workstation's.
            ASSERT_FALSE(refused) << refused->what();
            EXPECT_EQ(stored(id), std::pair(theirs, ours));
            t.Edit();
            t.FieldByName("SF_OSSZEG").SetAsFloat(theirs + 0.5);
            t.Post();
            EXPECT_EQ(stored(id), std::pair(theirs + 0.5, ours));
        }
        if (t.State() != db::DatasetState::Browse) t.Cancel();
    }
}

// A post's own check runs while the post holds the file's lock, before the
// row is written, for a new record and a changed one; what it throws refuses
// the post: nothing written, the record still typed.
TEST_F(TableTest, APostsOwnCheckRunsUnderTheFilesLockAndRefusesThePost) {
    db::Table t;
    OpenPayroll(t);
    Put(t, "000001", 1, "100", 1);
    const auto stored = [&] {
        return Shell(t.FilePath(), "SELECT SF_DGTORZSSZAM, SF_OSSZEG FROM Szamfejt_001 ORDER BY 1");
    };
    double amount = 1;
    for (bool inserting : {true, false})
        for (bool refuses : {false, true}) {
            SCOPED_TRACE(std::string(inserting ? "new" : "changed") + (refuses ? ", refused" : ""));
            std::string othersWrite;
            t.WhilePostLocked = [&] {
                othersWrite = Shell(t.FilePath(), "BEGIN IMMEDIATE; ROLLBACK;");
                if (refuses) throw std::runtime_error("Nem létezik!");
            };
            const std::string before = stored();
            if (inserting) {
                t.Append();
                t.FieldByName("SF_DGTORZSSZAM").SetAsString("000002");
                t.FieldByName("SF_HONAP").SetAsInteger(1);
                t.FieldByName("SF_JCKOD").SetAsString("100");
            } else {
                ASSERT_TRUE(t.Locate("SF_DGTORZSSZAM", Variant("000001")));
                t.Edit();
            }
            t.FieldByName("SF_OSSZEG").SetAsFloat(++amount);
            if (refuses) {
                EXPECT_THROW(t.Post(), std::runtime_error);
                EXPECT_EQ(t.State(), inserting ? db::DatasetState::Insert : db::DatasetState::Edit);
                EXPECT_EQ(stored(), before);
                t.Cancel();
            } else {
                t.Post();
                EXPECT_NE(stored(), before);
            }
            EXPECT_NE(othersWrite.find("locked"), std::string::npos) << othersWrite;
            t.WhilePostLocked = nullptr;
            if (inserting && !refuses) t.Delete();
        }
}

// A range shows the rows of leading values of the order, read through the
// key, as a walk of the whole table picks them out; posting outside it is
// refused, and the rows others add to it are seen after a refresh.
TEST_F(TableTest, ARangeShowsTheRowsOfLeadingValuesOfTheOrder) {
    db::Table t;
    OpenPayroll(t);
    for (const char* id : {"000003", "000001", "000002"})
        for (int m : {12, 3, 1})
            for (const char* code : {"300", "100"}) Put(t, id, m, code, m);
    using Row = std::tuple<std::string, long long, std::string>;
    const auto walk = [&t] {
        std::vector<Row> rows;
        for (t.First(); !t.Eof(); t.Next())
            rows.emplace_back(t.FieldByName("SF_DGTORZSSZAM").AsString(),
                              t.FieldByName("SF_HONAP").AsInteger(), t.FieldByName("SF_JCKOD").AsString());
        return rows;
    };
    t.First();
    const std::vector<Row> all = walk();
    const std::vector<std::vector<Variant>> cases = {
        {Variant("000002")},
        {Variant("000002"), Variant(3)},
        {Variant("000002"), Variant(3), Variant("300")},
        {Variant("000004")},
        {Variant("00000")},  // a prefix is no value
    };
    for (const auto& values : cases) {
        SCOPED_TRACE(values.size() > 1 ? values[0].ToString() + "/" + values[1].ToString()
                                       : values[0].ToString());
        std::vector<Row> expected;
        for (const Row& r : all)
            if (std::get<0>(r) == values[0].ToString() &&
                (values.size() < 2 || std::get<1>(r) == values[1].ToInt()) &&
                (values.size() < 3 || std::get<2>(r) == values[2].ToString()))
                expected.push_back(r);
        t.SetRange(values);
        EXPECT_EQ(t.Eof(), expected.empty());  // on the range's first row
        EXPECT_EQ(t.RecordCount(), static_cast<int>(expected.size()));
        EXPECT_EQ(walk(), expected);
        EXPECT_EQ(t.Locate("SF_JCKOD", Variant("300")), !expected.empty());
    }

    t.SetRange({Variant("000002"), Variant(3)});
    Put(t, "000002", 3, "750", 1);
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_THROW(Put(t, "000002", 4, "100", 1), db::DatabaseError);
    t.Cancel();
    EXPECT_EQ(Shell(t.FilePath(), "SELECT count(*) FROM Szamfejt_001"), "19\n");
    Shell(t.FilePath(),
          "INSERT INTO Szamfejt_001 (SF_DGTORZSSZAM, SF_HONAP, SF_JCKOD) VALUES ('000002', 3, '200')");
    t.Refresh();
    EXPECT_EQ(t.RecordCount(), 4);
    t.CancelRange();
    EXPECT_EQ(t.RecordCount(), 20);

    // Set before the opening, and given to a table ordered otherwise.
    db::Table u;
    u.SetRange({Variant("000001")});
    OpenPayroll(u);
    EXPECT_EQ(u.RecordCount(), 6);
    db::Table v;
    v.IndexFieldNames = "SF_HONAP;SF_DGTORZSSZAM";
    v.SetRange({Variant(12)});
    OpenPayroll(v);
    EXPECT_EQ(v.RecordCount(), 6);
    EXPECT_EQ(v.FieldByName("SF_DGTORZSSZAM").AsString(), "000001");

    // What reading a range costs of the file: through the key, its own rows;
    // through a field no index serves, and without a range, the file's.
    const auto visited = [](db::Table& x, std::vector<Variant> range) {
        const unsigned long long before = db::sql::RowsVisited(x.FilePath());
        x.SetRange(std::move(range));
        for (x.First(); !x.Eof(); x.Next()) {
        }
        return db::sql::RowsVisited(x.FilePath()) - before;
    };
    EXPECT_EQ(visited(u, {Variant("000002")}), 8u);  // with its 750 and 200 of March
    EXPECT_GE(visited(v, {Variant(3)}), 20u);
    EXPECT_GE(visited(u, {}), 20u);
}

// An opening reads the first record alone; the order is read at the first
// move, as though with it: a move goes on to the record after it, rows others
// put before it are seen after a refresh, and one they added after it at once.
TEST_F(TableTest, AnOpenedTableReadsItsOrderAtTheFirstMove) {
    {
        db::Table w;
        OpenPayroll(w);
        for (const char* id : {"000002", "000004", "000006"}) Put(w, id, 1, "100", 1);
    }
    const std::string file = folder + "/Szamfejt_001.DB";
    const auto insert = [&](const char* id) {
        Shell(file, std::string("INSERT INTO Szamfejt_001 (SF_DGTORZSSZAM, SF_HONAP, SF_JCKOD) VALUES ('") +
                        id + "', 1, '100')");
    };
    const auto ids = [](db::Table& t) {
        std::string out;
        for (; !t.Eof(); t.Next()) out += t.FieldByName("SF_DGTORZSSZAM").AsString().substr(4) + " ";
        return out;
    };
    db::Table t;
    OpenPayroll(t);
    EXPECT_EQ(t.FieldByName("SF_DGTORZSSZAM").AsString(), "000002");
    insert("000001");
    insert("000005");
    EXPECT_EQ(ids(t), "02 04 05 06 ");
    t.Refresh();
    t.First();
    EXPECT_EQ(ids(t), "01 02 04 05 06 ");

    // The first record gone meanwhile: the move goes to the one after it.
    db::Table gone;
    OpenPayroll(gone);
    Shell(file, "DELETE FROM Szamfejt_001 WHERE SF_DGTORZSSZAM = '000001'");
    gone.Next();
    EXPECT_EQ(gone.FieldByName("SF_DGTORZSSZAM").AsString(), "000002");

    // Empty when opened: so until a refresh.
    Shell(file, "DELETE FROM Szamfejt_001");
    db::Table empty;
    OpenPayroll(empty);
    EXPECT_TRUE(empty.Eof());
    insert("000003");
    EXPECT_EQ(empty.RecordCount(), 0);
    empty.Refresh();
    EXPECT_EQ(empty.RecordCount(), 1);
    EXPECT_EQ(empty.FieldByName("SF_DGTORZSSZAM").AsString(), "000003");
}

// A transaction over one table runs on the table's own connection, whose
// writes keep the row index in step without reading it again: a rollback
// reads the rows again, and another connection's commit after own writes is
// seen.
TEST_F(TableTest, RowsAfterOwnTransactionsRolledBackOrCommitted) {
    db::Table t;
    OpenPayroll(t);
    Put(t, "1", 1, "100", 1);
    try {
        db::Transaction tx{&t};
        Put(t, "2", 1, "100", 1);
        ASSERT_TRUE(t.Locate("SF_DGTORZSSZAM", Variant("1")));
        t.Delete();
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    t.Refresh();
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_TRUE(t.Locate("SF_DGTORZSSZAM", Variant("1")));
    {
        db::Transaction tx{&t};
        Put(t, "3", 1, "100", 1);
        tx.Commit();
    }
    t.Refresh();
    EXPECT_EQ(t.RecordCount(), 2);
    Shell(t.FilePath(), "DELETE FROM Szamfejt_001 WHERE SF_DGTORZSSZAM = '1'");
    t.Refresh();
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_FALSE(t.Locate("SF_DGTORZSSZAM", Variant("1")));
}

// A file's stamp vouches for its rows: it stays while only reads and
// transactions rolled back pass, and moves with every commit, whoever makes
// it (the table itself, another table of the process, another process); a
// file put in the table's place, or a closed table, has none.
TEST_F(TableTest, AStampMovesWithEveryCommitToTheFile) {
    db::Table t, other;
    OpenPayroll(t);
    OpenPayroll(other);
    Put(t, "1", 1, "100", 1);
    const std::string file = t.FilePath();
    std::optional<db::FileStamp> before = t.Stamp();
    ASSERT_TRUE(before);
    EXPECT_EQ(other.Stamp(), before) << "two tables on one file";
    const auto stays = [&](const char* what, const std::function<void()>& act) {
        act();
        EXPECT_EQ(t.Stamp(), before) << what;
    };
    const auto moves = [&](const char* what, const std::function<void()>& act) {
        act();
        const std::optional<db::FileStamp> now = t.Stamp();
        ASSERT_TRUE(now) << what;
        EXPECT_NE(now, before) << what;
        before = now;
    };
    stays("reads", [&] {
        t.Refresh();
        t.First();
        other.Locate("SF_DGTORZSSZAM", Variant("1"));
    });
    stays("a transaction rolled back", [&] {
        db::Transaction tx{&t};
        Put(t, "2", 1, "100", 1);
    });
    moves("own post", [&] { Put(t, "2", 1, "100", 1); });
    moves("another table's post", [&] { Put(other, "3", 1, "100", 1); });
    moves("another process", [&] { Shell(file, "UPDATE Szamfejt_001 SET SF_MEGJ = 'x'"); });
    moves("a transaction committed", [&] {
        db::Transaction tx{&t};
        Put(t, "4", 1, "100", 1);
        tx.Commit();
    });
    fs::copy_file(file, file + ".new");
    fs::rename(file + ".new", file);
    EXPECT_FALSE(t.Stamp()) << "a file put in its place";
    t.Close();
    EXPECT_FALSE(t.Stamp()) << "closed";
    t.Open();
    const std::optional<db::FileStamp> reopened = t.Stamp();
    ASSERT_TRUE(reopened);
    EXPECT_NE(reopened, before) << "opened again: the file now in its place, same counter";
    EXPECT_EQ(reopened->counter, before->counter);
}

// A record one posted reads, before and after an edit inside a transaction,
// as the file gives it back: an empty text is null, a date a whole day, a
// time of day as stored.
TEST_F(TableTest, PostedRecordsReadAsTheFileGivesThemBack) {
    db::CreateTable("TR19", "Ertekek",
                    {{"KOD", FieldType::String, 6, true},
                     {"SZOVEG", FieldType::String, 20},
                     {"DARAB", FieldType::SmallInt},
                     {"OSSZEG", FieldType::Float},
                     {"NAP", FieldType::Date},
                     {"IDOPONT", FieldType::DateTime},
                     {"JELZO", FieldType::Boolean}},
                    "KOD");
    struct Case {
        const char* what;
        std::function<void(db::Table&)> set;
    };
    const double day = os::EncodeDate(2019, 3, 4);
    const std::vector<Case> cases = {
        {"empty text", [](db::Table& t) { t.FieldByName("SZOVEG").SetAsString(""); }},
        {"text and number",
         [](db::Table& t) {
             t.FieldByName("SZOVEG").SetAsString("Őrség");
             t.FieldByName("DARAB").SetAsInteger(7);
             t.FieldByName("OSSZEG").SetAsFloat(1234.5);
         }},
        {"date with a time of day", [&](db::Table& t) { t.FieldByName("NAP").SetAsDateTime(day + 0.75); }},
        {"date and time", [&](db::Table& t) { t.FieldByName("IDOPONT").SetAsDateTime(day + 0.5); }},
        {"whole day as date and time", [&](db::Table& t) { t.FieldByName("IDOPONT").SetAsDateTime(day); }},
        {"day zero", [](db::Table& t) { t.FieldByName("NAP").SetAsDateTime(0); }},
        {"flag", [](db::Table& t) { t.FieldByName("JELZO").SetAsBoolean(true); }},
    };
    auto row = [](db::Dataset& t) {
        std::string r;
        for (int f = 0; f < t.FieldCount(); ++f)
            r += t.Fields(f).IsNull() ? std::string("null|") : "'" + t.Fields(f).AsString() + "'|";
        return r;
    };
    auto fresh = [&](const std::string& kod) {
        db::Table f;
        f.DatabaseName = "TR19";
        f.TableName = "Ertekek";
        f.ReadOnly = true;
        f.Open();
        EXPECT_TRUE(f.Locate("KOD", Variant(kod)));
        return row(f);
    };
    db::Table t;
    t.DatabaseName = "TR19";
    t.TableName = "Ertekek";
    t.Open();
    int n = 0;
    for (bool inTransaction : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (inTransaction ? ", in a transaction" : ""));
            const std::string kod = "K" + std::to_string(++n);
            std::optional<db::Transaction> tx;
            if (inTransaction) tx.emplace(std::initializer_list<db::Table*>{&t});
            t.Append();
            t.FieldByName("KOD").SetAsString(kod);
            c.set(t);
            t.Post();
            if (tx) tx->Commit();
            EXPECT_EQ(row(t), fresh(kod));
            // An edit of the record just posted, and the neighbours around it.
            if (inTransaction) tx.emplace(std::initializer_list<db::Table*>{&t});
            t.Edit();
            EXPECT_EQ(row(t), fresh(kod));
            t.FieldByName("DARAB").SetAsInteger(n);
            t.Post();
            t.Prior();
            t.Next();
            t.Edit();
            t.FieldByName("SZOVEG").SetAsString(t.FieldByName("SZOVEG").AsString());
            t.Post();
            if (tx) tx->Commit();
            EXPECT_EQ(row(t), fresh(kod));
        }
}

// The rows of a month in a table ordered by employee first are found from
// the keys of the order, in that order, with what one posted included.
TEST_F(TableTest, KeyMatchesFindTheRowsOfAFieldOfTheOrder) {
    db::Table t;
    OpenByEmployeeAndMonth(t);
    Put(t, "000002", 3, "200", 3);
    auto scan = [&](const std::function<bool()>& match) {
        std::vector<db::Bookmark> out;
        for (t.First(); !t.Eof(); t.Next())
            if (match()) out.push_back(t.GetBookmark());
        return out;
    };
    struct Case {
        const char* field;
        Variant value;
        std::function<bool()> match;
    };
    const std::vector<Case> cases = {
        {"SF_HONAP", Variant(3), [&] { return t.FieldByName("SF_HONAP").AsInteger() == 3; }},
        {"SF_HONAP", Variant("12"), [&] { return t.FieldByName("SF_HONAP").AsInteger() == 12; }},
        {"SF_HONAP", Variant(5), [] { return false; }},
        {"SF_DGTORZSSZAM", Variant("000002"),
         [&] { return t.FieldByName("SF_DGTORZSSZAM").AsString() == "000002"; }},
        {"sf_dgtorzsszam", Variant("00000"), [] { return false; }},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.field) + " " + c.value.ToString() + " round " + std::to_string(round));
            EXPECT_EQ(t.KeyMatches(c.field, c.value), scan(c.match));
        }
        // A row moved to another employee and month by one's own post.
        ASSERT_TRUE(t.Locate("SF_DGTORZSSZAM;SF_HONAP", {Variant("000003"), Variant(round == 0 ? 1 : 12)}));
        t.Edit();
        t.FieldByName("SF_DGTORZSSZAM").SetAsString("000001");
        t.FieldByName("SF_HONAP").SetAsInteger(3 + round);
        t.FieldByName("SF_JCKOD").SetAsString("300");
        t.Post();
    }
    EXPECT_THROW(t.KeyMatches("SF_JCKOD", Variant("100")), db::DatabaseError);
}

// The first record of leading order values found by the keys, and a few
// fields of some records read on their own, as the table's own posts left
// them inside a transaction.
TEST_F(TableTest, KeyRecNoAndStoredValuesOfSomeRecords) {
    db::Table t;
    OpenByEmployeeAndMonth(t);
    Put(t, "000002", 3, "200", 33);
    // The first record of the values, as a walk finds it (0: none).
    const auto walk = [&](const std::vector<Variant>& values) {
        for (t.First(); !t.Eof(); t.Next()) {
            bool same = t.FieldByName("SF_DGTORZSSZAM").AsString() == values[0].ToString();
            if (values.size() > 1) same = same && t.FieldByName("SF_HONAP").AsInteger() == values[1].ToInt();
            if (same) return t.RecNo();
        }
        return 0;
    };
    const std::vector<std::vector<Variant>> cases = {
        {Variant("000002")},
        {Variant("000002"), Variant(3)},
        {Variant("000002"), Variant("12")},
        {Variant("000002"), Variant(5)},
        {Variant("000004")},
        {Variant("00000")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0].ToString() + (c.size() > 1 ? "/" + c[1].ToString() : ""));
        EXPECT_EQ(t.KeyRecNo(c), walk(c));
    }
    // Each record's keys of the order as the record holds them; none past the ends.
    const int count = t.RecordCount();
    for (int recNo = 1; recNo <= count; ++recNo) {
        const db::Record key = t.OrderKeyAt(recNo);
        t.SetRecNo(recNo);
        ASSERT_GE(key.size(), 2u);
        EXPECT_EQ(key[0].ToString(), t.FieldByName("SF_DGTORZSSZAM").AsString()) << recNo;
        EXPECT_EQ(key[1].ToInt(), t.FieldByName("SF_HONAP").AsInteger()) << recNo;
    }
    EXPECT_TRUE(t.OrderKeyAt(0).empty());
    EXPECT_TRUE(t.OrderKeyAt(count + 1).empty());

    db::Transaction tx{&t};
    ASSERT_TRUE(
        t.Locate("SF_DGTORZSSZAM;SF_HONAP;SF_JCKOD", {Variant("000002"), Variant(3), Variant("200")}));
    const db::Bookmark changed = t.GetBookmark();
    t.Edit();
    t.FieldByName("SF_OSSZEG").SetAsFloat(44);
    t.Post();
    ASSERT_TRUE(t.Locate("SF_DGTORZSSZAM;SF_HONAP", {Variant("000001"), Variant(1)}));
    const db::Bookmark gone = t.GetBookmark();
    t.Delete();
    t.First();
    const db::Bookmark first = t.GetBookmark();
    const std::vector<db::Record> values =
        t.StoredValues({"SF_OSSZEG", "SF_JCKOD", "SF_MEGJ"}, {changed, gone, first, changed});
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0], (db::Record{Variant(44.0), Variant("200"), Variant()}));
    EXPECT_EQ(values[1], (db::Record{Variant(), Variant(), Variant()}));
    EXPECT_EQ(values[2][1], Variant("100"));
    EXPECT_EQ(values[3], values[0]);
    tx.Commit();
    t.SetFilter("SF_HONAP = 3");
    t.SetFiltered(true);
    EXPECT_THROW(t.KeyRecNo({Variant("000002")}), db::DatabaseError);
    EXPECT_THROW(t.OrderKeyAt(1), db::DatabaseError);
}

// Records deleted together by their bookmarks: the row index, the cursor and
// the file agree after it, in a range and inside a transaction, and a
// bookmark twice, a gone record's or none deletes nothing more.
TEST_F(TableTest, DeleteRecordsDeletesThoseBookmarkedAtOnce) {
    const auto stored = [] {
        db::Table other;
        other.DatabaseName = "TR19";
        other.TableName = "Szamfejt_001";
        other.IndexFieldNames = "SF_DGTORZSSZAM;SF_HONAP";
        other.Open();
        std::vector<std::string> out;
        for (other.First(); !other.Eof(); other.Next())
            out.push_back(other.FieldByName("SF_DGTORZSSZAM").AsString() + "/" +
                          other.FieldByName("SF_HONAP").AsString());
        return out;
    };
    const auto shown = [](db::Table& t) {
        std::vector<std::string> out;
        for (t.First(); !t.Eof(); t.Next())
            out.push_back(t.FieldByName("SF_DGTORZSSZAM").AsString() + "/" +
                          t.FieldByName("SF_HONAP").AsString());
        return out;
    };
    db::Table t;
    OpenByEmployeeAndMonth(t);
    // Outside a transaction: the month 3 rows, one twice, and no bookmark.
    std::vector<db::Bookmark> marks = t.KeyMatches("SF_HONAP", Variant(3));
    ASSERT_EQ(marks.size(), 3u);
    marks.push_back(marks[1]);
    marks.push_back(std::nullopt);
    t.Last();
    t.DeleteRecords(marks);
    EXPECT_EQ(t.RecNo(), 1);
    const std::vector<std::string> left = {"000001/1",  "000001/12", "000002/1",
                                           "000002/12", "000003/1",  "000003/12"};
    EXPECT_EQ(shown(t), left);
    EXPECT_EQ(stored(), left);
    EXPECT_EQ(t.KeyRecNo({Variant("000002"), Variant(12)}), 4);
    // A gone record's bookmark deletes nothing; inside a transaction, in a
    // range, the others' deletes are committed with it.
    {
        db::Transaction tx{&t};
        t.SetRange({Variant("000002")});
        t.DeleteRecords({marks[0], t.KeyMatches("SF_HONAP", Variant(12)).front()});
        EXPECT_EQ(shown(t), (std::vector<std::string>{"000002/1"}));
        tx.Commit();
    }
    t.CancelRange();
    const std::vector<std::string> after = {"000001/1", "000001/12", "000002/1", "000003/1", "000003/12"};
    EXPECT_EQ(shown(t), after);
    EXPECT_EQ(stored(), after);
    // A read-only table deletes nothing.
    db::Table readOnly;
    readOnly.DatabaseName = "TR19";
    readOnly.TableName = "Szamfejt_001";
    readOnly.ReadOnly = true;
    readOnly.Open();
    EXPECT_THROW(readOnly.DeleteRecords({readOnly.GetBookmark()}), db::DatabaseError);
    EXPECT_EQ(stored(), after);
}

// Some fields of every record of the file in one pass, whatever the range and
// the filter show, with the writes of the transaction the table is in.
TEST_F(TableTest, EachStoredValuesReadsTheWholeFile) {
    db::Table t;
    OpenByEmployeeAndMonth(t);
    t.SetRange({Variant("000002")});
    t.SetFilter("SF_HONAP = 3");
    t.SetFiltered(true);
    const auto all = [&t] {
        std::vector<std::string> out;
        t.EachStoredValues({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT"}, [&out](const db::Record& r) {
            out.push_back(r[0].ToString() + "/" + r[1].ToString() + (r[2].IsNull() ? "" : "/dated"));
        });
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(all(), (std::vector<std::string>{"000001/1", "000001/12", "000001/3", "000002/1", "000002/12",
                                               "000002/3", "000003/1", "000003/12", "000003/3"}));
    db::Transaction tx{&t};
    t.First();
    t.Edit();
    t.FieldByName("SF_KIFIZDAT").SetAsDateTime(os::EncodeDate(2019, 3, 10));
    t.Post();
    t.CancelRange();
    ASSERT_TRUE(t.Locate("SF_DGTORZSSZAM;SF_HONAP", {Variant("000003"), Variant(3)}));
    t.Delete();
    EXPECT_EQ(all(), (std::vector<std::string>{"000001/1", "000001/12", "000001/3", "000002/1", "000002/12",
                                               "000002/3/dated", "000003/1", "000003/12"}));
    tx.Commit();
    EXPECT_THROW(t.EachStoredValues({"SF_NINCS"}, [](const db::Record&) {}), db::DatabaseError);
}

// A session keeps its connection from one Open to the next, and still reads
// what the files hold: rows others added, a column others added, a table
// made anew, a table gone.
TEST_F(TableTest, QueriesOfASessionReadTheFilesAsTheyAreNow) {
    db::Table t;
    OpenPayroll(t);
    Put(t, "000001", 1, "100", 10);
    Put(t, "000002", 1, "100", 20);
    const std::string file = t.FilePath();
    t.Close();
    db::CreateTable("TR19", "Dolgozo_001", {{"DG_TORZSSZAM", FieldType::String, 6}}, "DG_TORZSSZAM");
    db::Session session;
    db::Query rows, employees;
    for (db::Query* q : {&rows, &employees}) {
        q->DatabaseName = "TR19";
        q->SetSession(&session);
    }
    rows.SetSQL("SELECT * FROM Szamfejt_001 WHERE SF_DGTORZSSZAM = :e ORDER BY SF_JCKOD");
    employees.SetSQL("SELECT COUNT(*) AS N FROM dolgozo_001");
    auto read = [&](const std::string& id) {
        rows.Close();
        rows.ParamByName("e").SetAsString(id);
        rows.Open();
        std::string out;
        for (; !rows.Eof(); rows.Next())
            out += rows.FieldByName("SF_JCKOD").AsString() + "=" + rows.FieldByName("SF_OSSZEG").AsString() +
                   ";";
        return out;
    };
    EXPECT_EQ(read("000001"), "100=10;");
    employees.Open();
    EXPECT_EQ(employees.FieldByName("N").AsInteger(), 0);
    EXPECT_EQ(read("000002"), "100=20;");

    Shell(file,
          "INSERT INTO Szamfejt_001 (SF_DGTORZSSZAM, SF_HONAP, SF_JCKOD, SF_OSSZEG) VALUES "
          "('000001', 1, '200', 5)");
    EXPECT_EQ(read("000001"), "100=10;200=5;");

    Shell(file, "ALTER TABLE Szamfejt_001 ADD COLUMN SF_UJ INTEGER; UPDATE Szamfejt_001 SET SF_UJ = 7");
    read("000001");
    ASSERT_NE(rows.FindField("SF_UJ"), nullptr);
    rows.First();
    EXPECT_EQ(rows.FieldByName("SF_UJ").AsInteger(), 7);

    // Made anew: another file under the same name.
    db::CreateTable("TR19", "Szamfejt_001",
                    {{"SF_DGTORZSSZAM", FieldType::String, 6, true},
                     {"SF_JCKOD", FieldType::String, 4, true},
                     {"SF_OSSZEG", FieldType::Float}},
                    "SF_DGTORZSSZAM;SF_JCKOD");
    Shell(file, "INSERT INTO Szamfejt_001 VALUES ('000001', '300', 1.5)");
    EXPECT_EQ(read("000001"), "300=1.5;");
    EXPECT_EQ(rows.FindField("SF_HONAP"), nullptr);
    employees.Close();
    employees.Open();
    EXPECT_EQ(employees.FieldByName("N").AsInteger(), 0);

    // More texts than the session keeps prepared: each still reads its rows,
    // and so does the first query after them.
    db::Query other;
    other.DatabaseName = "TR19";
    other.SetSession(&session);
    for (int i = 0; i < 100; ++i) {
        // Each text its own (the number a no-op), the rows of three kinds.
        other.SetSQL("SELECT SF_JCKOD FROM Szamfejt_001 WHERE SF_OSSZEG > " + std::to_string(i % 3 * 2) +
                     " AND " + std::to_string(i) + " = " + std::to_string(i));
        other.Open();
        ASSERT_EQ(other.RecordCount(), i % 3 == 0 ? 1 : 0) << i;
    }
    EXPECT_EQ(read("000001"), "300=1.5;");

    // Gone: a text not run before does not find the file still attached.
    db::DeleteTable("TR19", "Szamfejt_001");
    other.SetSQL("SELECT COUNT(*) AS N FROM Szamfejt_001");
    EXPECT_THROW(other.Open(), db::DatabaseError);
    rows.Close();
    EXPECT_THROW(rows.Open(), db::DatabaseError);
}

// A year's rows read employee by employee in one pass: each run of rows
// with the same value of the column is the query's records, alone, while the
// handler runs; computed columns are typed by the run's values; the
// statement's lock goes with the last run or a failure.
TEST_F(TableTest, EachGroupHandsOverTheRunsOfOneValueInTurn) {
    db::Table t;
    OpenPayroll(t);
    for (const auto& [id, month] : std::vector<std::pair<const char*, int>>{
             {"000003", 12}, {"000001", 3}, {"000003", 1}, {"000002", 1}, {"000001", 1}, {"000003", 2}})
        Put(t, id, month, "100", month * 1.5);
    db::Session session;
    db::Query q;
    q.DatabaseName = "TR19";
    q.SetSession(&session);
    const auto groups = [&](const std::string& sql, const std::string& column) {
        q.SetSQL(sql);
        std::string out;
        q.EachGroup(column, [&] {
            out += q.Fields(0).AsString() + "(" + std::to_string(q.RecordCount()) + "):";
            for (int pass = 0; pass < 2; ++pass)  // read again from the first
                for (q.First(); !q.Eof(); q.Next()) out += pass ? "" : q.Fields(1).AsString() + ",";
            out += ";";
        });
        EXPECT_FALSE(q.Active());
        return out;
    };
    EXPECT_EQ(groups("SELECT SF_DGTORZSSZAM, SF_HONAP FROM Szamfejt_001 ORDER BY SF_DGTORZSSZAM, SF_HONAP",
                     "sf_dgtorzsszam"),
              "000001(2):1,3,;000002(1):1,;000003(3):1,2,12,;");
    EXPECT_EQ(
        groups("SELECT SF_DGTORZSSZAM, SF_OSSZEG * 2 AS D FROM Szamfejt_001 ORDER BY 1, 2", "SF_DGTORZSSZAM"),
        "000001(2):3,9,;000002(1):3,;000003(3):3,6,36,;");
    EXPECT_EQ(
        groups("SELECT SF_DGTORZSSZAM, SF_HONAP FROM Szamfejt_001 WHERE SF_HONAP > 12", "SF_DGTORZSSZAM"),
        "");
    EXPECT_THROW(groups("SELECT SF_HONAP FROM Szamfejt_001", "SF_DGTORZSSZAM"), db::DatabaseError);

    q.SetSQL("SELECT SF_DGTORZSSZAM FROM Szamfejt_001 ORDER BY 1");
    int seen = 0;
    EXPECT_THROW(q.EachGroup("SF_DGTORZSSZAM",
                             [&] {
                                 if (++seen == 2) throw std::runtime_error("stop");
                             }),
                 std::runtime_error);
    EXPECT_EQ(seen, 2);
    EXPECT_FALSE(q.Active());
    Put(t, "000004", 1, "100", 1);
    t.Refresh();
    EXPECT_EQ(t.RecordCount(), 7);
}

// A message meant for the user waits while this process holds a table: a
// transaction (of one file too) until its commit or rollback, a statement
// while its rows are handed over; told in order once nothing is held, at
// once when nothing was.
TEST_F(TableTest, AMessageWaitsUntilNoTableIsHeld) {
    db::Table t;
    OpenPayroll(t);
    Put(t, "000001", 1, "100", 1);
    Put(t, "000002", 1, "100", 1);
    std::vector<std::string> told;
    const auto tell = [&told](const std::string& what) {
        db::WhenUnlocked([&told, what] { told.push_back(what); });
    };
    tell("free");
    EXPECT_EQ(told, std::vector<std::string>{"free"});
    told.clear();
    {
        db::Transaction tx({&t});
        db::Query q;
        q.DatabaseName = "TR19";
        q.SetSQL("SELECT SF_DGTORZSSZAM FROM Szamfejt_001 ORDER BY 1");
        q.EachGroup("SF_DGTORZSSZAM", [&] { tell(q.Fields(0).AsString()); });
        EXPECT_EQ(db::LocksHeld(), 1);
        tell("commit");
        EXPECT_TRUE(told.empty());
        tx.Commit();
        EXPECT_EQ(told, (std::vector<std::string>{"000001", "000002", "commit"}));
    }
    told.clear();
    try {
        db::Transaction tx({&t});
        tell("rolled back");
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
        EXPECT_EQ(told, std::vector<std::string>{"rolled back"});
    }
    EXPECT_EQ(db::LocksHeld(), 0);
}

// A session's query that runs again keeps its fields while the columns stay
// as they were, and takes a column's new type when the table is made anew
// with it (same names, same statement).
TEST_F(TableTest, SessionQueryTakesTheNewTypeOfAColumn) {
    const auto make = [](FieldType amount, const std::string& value) {
        db::CreateTable(
            "TR19", "Adat",
            {{"KOD", FieldType::String, 6, true}, {"ERTEK", amount, amount == FieldType::Float ? 0 : 10}},
            "KOD");
        Shell(db::TableFilePath("TR19", "Adat"), "INSERT INTO Adat VALUES ('1', " + value + ")");
    };
    db::Session session;
    db::Query q;
    q.DatabaseName = "TR19";
    q.SetSession(&session);
    q.SetSQL("SELECT * FROM Adat WHERE KOD = :k");
    q.ParamByName("k").SetAsString("1");
    const auto read = [&] {
        q.Close();
        q.Open();
        return std::pair{q.FieldByName("ERTEK").DataType(), q.FieldByName("ERTEK").AsString()};
    };
    make(FieldType::Float, "1.5");
    EXPECT_EQ(read(), std::pair(FieldType::Float, std::string("1.5")));
    q.FieldByName("ERTEK").DisplayLabel = "Érték";
    EXPECT_EQ(read(), std::pair(FieldType::Float, std::string("1.5")));
    EXPECT_EQ(q.FieldByName("ERTEK").DisplayName(), "ERTEK") << "an open makes its fields anew";
    make(FieldType::String, "'sok'");
    EXPECT_EQ(read(), std::pair(FieldType::String, std::string("sok")));
}

// A query keeps its rows packed and spells each when it is first read: every
// kind of stored value comes out as the table gives it, read in any order.
TEST_F(TableTest, AQueryGivesEveryStoredValueAsTheTableDoes) {
    db::CreateTable("TR19", "Vegyes",
                    {{"KOD", FieldType::String, 6, true},
                     {"SZOVEG", FieldType::String, 40},
                     {"DARAB", FieldType::SmallInt},
                     {"OSSZEG", FieldType::Float},
                     {"NAP", FieldType::Date},
                     {"IDO", FieldType::Time},
                     {"IDOPONT", FieldType::DateTime},
                     {"JELZO", FieldType::Boolean},
                     {"ADAT", FieldType::Blob}},
                    "KOD");
    // clang-format off
    const char* rows[] = {
    //   KOD   SZOVEG                        DARAB  OSSZEG  NAP            IDO         IDOPONT                  JELZO  ADAT
        "'1',  'Őrző Dolgozó, hosszú szöveg', 7,    1234.5, '2019-03-04',  '07:30:15', '2019-03-04 12:00:00',   1,     X'00FF41'",
        "'2',  '',                            '12', 3,      'nem dátum',   '2019-03-04', '2019-03-04 06:00:00.250', 0,  X''",
        "'3',  NULL,                          NULL, NULL,   NULL,          NULL,       NULL,                    NULL,  NULL",
        "'4',  12,                            2.75, '8.5',  43528,         0.25,       43528.5,                 'x',   'szöveg'",
    };
    // clang-format on
    const std::string file = db::TableFilePath("TR19", "Vegyes");
    for (const char* row : rows) Shell(file, std::string("INSERT INTO Vegyes VALUES (") + row + ")");
    db::Table t;
    t.DatabaseName = "TR19";
    t.TableName = "Vegyes";
    t.ReadOnly = true;
    t.Open();
    db::Query q;
    q.DatabaseName = "TR19";
    q.SetSQL("SELECT * FROM Vegyes ORDER BY KOD");
    q.Open();
    ASSERT_EQ(q.RecordCount(), static_cast<int>(std::size(rows)));
    ASSERT_EQ(q.FieldCount(), t.FieldCount());
    // Last first: a record far from the one read before is spelled alone.
    for (q.Last(); !q.Bof(); q.Prior()) {
        ASSERT_TRUE(t.Locate("KOD", q.FieldByName("KOD").Value()));
        for (int f = 0; f < t.FieldCount(); ++f) {
            const Variant& expected = t.Fields(f).Value();
            const Variant& got = q.Fields(f).Value();
            EXPECT_TRUE(got == expected && got.kind() == expected.kind())
                << t.Fields(f).FieldName() << " of " << t.FieldByName("KOD").AsString() << ": '"
                << got.ToString() << "' for '" << expected.ToString() << "'";
        }
    }
    // Read as they come and kept nowhere, the rows give the same values.
    size_t n = 0;
    q.EachRow([&](const db::Record& r) {
        ++n;
        ASSERT_EQ(r.size(), static_cast<size_t>(t.FieldCount()));
        ASSERT_TRUE(t.Locate("KOD", r[0]));
        for (int f = 0; f < t.FieldCount(); ++f) {
            const Variant& expected = t.Fields(f).Value();
            EXPECT_TRUE(r[f] == expected && r[f].kind() == expected.kind())
                << t.Fields(f).FieldName() << " of " << r[0].ToString() << ": '" << r[f].ToString()
                << "' for '" << expected.ToString() << "'";
        }
    });
    EXPECT_EQ(n, std::size(rows));
    EXPECT_FALSE(q.Active());
}

// Posts one after another write each record's own values: a field empty in
// one record and filled in the one before (or after) is stored as it is, by
// an insert and by an update alike.
TEST_F(TableTest, EachPostWritesItsOwnEmptyAndFilledFields) {
    db::Table t;
    OpenPayroll(t);
    struct Row {
        const char* id;
        const char* note;  // nullptr: empty
        double amount;     // 0: empty
    };
    const Row rows[] = {{"000001", "első", 10},  {"000002", nullptr, 0},   {"000003", "harmadik", 0},
                        {"000004", nullptr, 40}, {"000005", "ötödik", 50}, {"000006", nullptr, 0}};
    const auto fill = [&](const Row& r) {
        if (r.note)
            t.FieldByName("SF_MEGJ").SetAsString(r.note);
        else
            t.FieldByName("SF_MEGJ").Clear();
        if (r.amount)
            t.FieldByName("SF_OSSZEG").SetAsFloat(r.amount);
        else
            t.FieldByName("SF_OSSZEG").Clear();
    };
    for (const Row& r : rows) {
        t.Append();
        t.FieldByName("SF_DGTORZSSZAM").SetAsString(r.id);
        t.FieldByName("SF_HONAP").SetAsInteger(1);
        t.FieldByName("SF_JCKOD").SetAsString("100");
        fill(r);
        t.Post();
    }
    const auto stored = [&] {
        return Shell(t.FilePath(),
                     "SELECT SF_DGTORZSSZAM, IFNULL(SF_MEGJ, '-'), IFNULL(SF_OSSZEG, '-') FROM Szamfejt_001 "
                     "ORDER BY SF_DGTORZSSZAM");
    };
    EXPECT_EQ(stored(),
              "000001|első|10.0\n000002|-|-\n000003|harmadik|-\n000004|-|40.0\n000005|ötödik|50.0\n"
              "000006|-|-\n");
    // Updated in the reverse order, each row taking the values of its mirror.
    for (int i = 5; i >= 0; --i) {
        ASSERT_TRUE(t.Locate("SF_DGTORZSSZAM", Variant(rows[i].id)));
        t.Edit();
        fill(rows[5 - i]);
        t.Post();
    }
    EXPECT_EQ(stored(),
              "000001|-|-\n000002|ötödik|50.0\n000003|-|40.0\n000004|harmadik|-\n000005|-|-\n"
              "000006|első|10.0\n");
}

// Values drawn from a table are read again when what it gives may have
// changed: its rows read again after a commit, or a write of its own.
TEST_F(TableTest, ContentVersionChangesWhenTheRowsMayHave) {
    db::Table t;
    OpenPayroll(t);
    Put(t, "000001", 1, "100", 10);
    long long seen = t.ContentVersion();
    const auto changed = [&] {
        const bool c = t.ContentVersion() != seen;
        seen = t.ContentVersion();
        return c;
    };
    t.Refresh();  // reads once after its own post
    changed();
    t.Refresh();
    EXPECT_FALSE(changed()) << "nobody wrote the file";
    Shell(t.FilePath(), "UPDATE Szamfejt_001 SET SF_OSSZEG = 11");
    t.Refresh();
    EXPECT_TRUE(changed()) << "another connection's commit";
    db::Table other;
    OpenPayroll(other);
    Put(other, "000002", 1, "100", 20);
    t.Refresh();
    EXPECT_TRUE(changed()) << "another table of the process";
    Put(t, "000003", 1, "100", 30);
    EXPECT_TRUE(changed()) << "its own post";
    t.Last();
    t.Delete();
    EXPECT_TRUE(changed()) << "its own delete";
}

// Inside a transaction the post of an edit that changed nothing writes
// nothing (the table's content stands); a changed one, one begun outside the
// transaction, and one after another table object wrote the file still write.
TEST_F(TableTest, AnUnchangedEditsPostInsideATransactionWritesNothing) {
    db::Table t, other;
    OpenPayroll(t);
    Put(t, "000001", 1, "100", 10);
    Put(t, "000002", 1, "100", 20);
    OpenPayroll(other);
    const auto stored = [&t] {
        return Shell(t.FilePath(), "SELECT SF_DGTORZSSZAM, SF_OSSZEG FROM Szamfejt_001");
    };
    const auto post = [&](double amount) {
        const long long before = t.ContentVersion();
        t.Edit();
        t.FieldByName("SF_OSSZEG").SetAsFloat(amount);
        t.Post();
        return t.ContentVersion() != before;
    };
    {
        db::Transaction tx{&t, &other};
        t.First();
        EXPECT_FALSE(post(10)) << "the same value";
        EXPECT_TRUE(post(15)) << "a new value";
        EXPECT_FALSE(post(15)) << "the value just posted";
        // Another table object wrote the file meanwhile: the post is written.
        t.Edit();
        ASSERT_TRUE(other.Locate("SF_DGTORZSSZAM", Variant("000002")));
        other.Edit();
        other.FieldByName("SF_OSSZEG").SetAsFloat(99);
        other.Post();
        const long long before = t.ContentVersion();
        t.Post();
        EXPECT_NE(t.ContentVersion(), before);
        tx.Commit();
    }
    EXPECT_EQ(stored(), "000001|15.0\n000002|99.0\n");
    t.Refresh();
    t.First();
    EXPECT_TRUE(post(15)) << "outside a transaction the post is written";
}

TEST_F(TableTest, QueryJoinGroupNotInAndBoundParameters) {
    db::CreateTable("TR19", "Dolgozo_001",
                    {{"DG_TORZSSZAM", FieldType::String, 6}, {"DG_NEV", FieldType::String, 30}},
                    "DG_TORZSSZAM");
    db::Table d, s;
    d.DatabaseName = "TR19";
    d.TableName = "Dolgozo_001";
    d.Open();
    for (auto [id, name] :
         {std::pair{"1", "Zoltán Ödön"}, {"2", "Ábel Anna"}, {"3", "Csaba O'Brien"}, {"4", "Cecil Éva"}}) {
        d.Append();
        d.FieldByName("DG_TORZSSZAM").SetAsString(id);
        d.FieldByName("DG_NEV").SetAsString(name);
        d.Post();
    }
    OpenPayroll(s);
    Put(s, "1", 1, "100", 1000);
    Put(s, "1", 2, "100", 500);
    Put(s, "2", 1, "100", 700);
    Put(s, "3", 1, "300", 50);
    s.Edit();
    s.FieldByName("SF_KIFIZDAT").SetAsDateTime(os::EncodeDate(2019, 2, 5));
    s.Post();

    db::Query q;
    q.DatabaseName = "TR19";
    q.SetSQL(
        "SELECT d.DG_NEV, SUM(s.SF_OSSZEG) AS OSSZ, COUNT(*) AS DB FROM Dolgozo_001 d JOIN Szamfejt_001 s "
        "ON s.SF_DGTORZSSZAM = d.DG_TORZSSZAM WHERE s.SF_JCKOD < :kod GROUP BY d.DG_NEV ORDER BY d.DG_NEV "
        "COLLATE HU");
    q.ParamByName("kod").SetAsString("300");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.FieldByName("DG_NEV").AsString(), "Ábel Anna");  // Hungarian order: Á before Z
    EXPECT_EQ(q.FieldByName("OSSZ").AsFloat(), 700);
    q.Next();
    EXPECT_EQ(q.FieldByName("OSSZ").AsFloat(), 1500);
    EXPECT_EQ(q.FieldByName("DB").AsInteger(), 2);
    EXPECT_THROW(q.Edit(), db::DatabaseError);

    // NOT IN subselect; a parameter with an apostrophe is bound, not pasted.
    q.SetSQL(
        "SELECT DG_NEV FROM Dolgozo_001 WHERE DG_TORZSSZAM NOT IN (SELECT SF_DGTORZSSZAM FROM Szamfejt_001) "
        "OR DG_NEV = :nev ORDER BY DG_NEV");
    q.ParamByName("nev").SetAsString("Csaba O'Brien");
    q.Open();
    std::vector<std::string> names;
    for (; !q.Eof(); q.Next()) names.push_back(q.FieldByName("DG_NEV").AsString());
    EXPECT_EQ(names,
              (std::vector<std::string>{"Cecil Éva", "Csaba O'Brien"}));  // "Cs" is one letter after "C"

    q.SetSQL("SELECT SF_KIFIZDAT FROM Szamfejt_001 WHERE SF_KIFIZDAT = :datum");
    q.ParamByName("datum").SetAsDate(os::EncodeDate(2019, 2, 5));
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("SF_KIFIZDAT").AsString(), "2019.02.05");
    EXPECT_THROW(q.ParamByName("nincs"), db::DatabaseError);

    q.SetSQL("ALTER TABLE Dolgozo_001 ADD DG_UJ INT");
    q.ExecSQL();
    d.Close();
    d.Open();
    EXPECT_EQ(d.FieldByName("DG_UJ").DataType(), FieldType::Integer);
}

TEST_F(TableTest, QueryJoinsTheSameTableNameOfASecondAlias) {
    // Last year's folder: a path the SQL could not carry, tables of the same names.
    const std::string old = home.Path() + "/Tavrina/O'Brien 2018";
    fs::create_directories(old);
    db::Engine::AddStandardAlias("TR18", old);
    db::CreateTable("TR18", "Szamfejt_001",
                    {{"SF_DGTORZSSZAM", FieldType::String, 6}, {"SF_OSSZEG", FieldType::Float}},
                    "SF_DGTORZSSZAM");
    for (const char* alias : {"TR19", "TR18"})
        db::CreateTable(alias, "Dolgozo_001",
                        {{"DG_TORZSSZAM", FieldType::String, 6}, {"DG_ADOAZ", FieldType::String, 10}},
                        "DG_TORZSSZAM");
    db::Table s, d, olds, oldd;
    OpenPayroll(s);
    Put(s, "1", 1, "100", 1000);
    auto open = [](db::Table& t, const char* alias, const char* name) {
        t.DatabaseName = alias;
        t.TableName = name;
        t.Open();
    };
    auto row = [](db::Table& t, std::vector<std::pair<const char*, Variant>> values) {
        t.Append();
        for (auto& [f, v] : values) t.FieldByName(f).SetValue(v);
        t.Post();
    };
    open(d, "TR19", "Dolgozo_001");
    open(olds, "TR18", "Szamfejt_001");
    open(oldd, "TR18", "Dolgozo_001");
    row(d, {{"DG_TORZSSZAM", Variant("1")}, {"DG_ADOAZ", Variant("8888")}});
    row(oldd, {{"DG_TORZSSZAM", Variant("7")}, {"DG_ADOAZ", Variant("8888")}});
    row(olds, {{"SF_DGTORZSSZAM", Variant("7")}, {"SF_OSSZEG", Variant(70.0)}});

    db::Query q;
    q.DatabaseName = "TR19";
    // An unqualified name stays this year's table, the schema's name last year's,
    // in either spelling; the same name joined with itself across the years.
    q.SetSQL(
        "Select d.DG_TORZSSZAM, s.SF_OSSZEG From Szamfejt_001 s Inner Join Dolgozo_001 d "
        "On s.SF_DGTORZSSZAM = d.DG_TORZSSZAM Union All "
        "Select d.DG_TORZSSZAM, os.SF_OSSZEG From ELOZO.szamfejt_001 os "
        "Inner Join Elozo.\"Dolgozo_001\" od On os.SF_DGTORZSSZAM = od.DG_TORZSSZAM "
        "Inner Join Dolgozo_001 d On d.DG_ADOAZ = od.DG_ADOAZ And od.DG_ADOAZ = :adoaz "
        "Order By 2");
    q.AddSchema("Elozo", "TR18");
    q.ParamByName("adoaz").SetAsString("8888");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.FieldByName("DG_TORZSSZAM").AsString(), "1");
    EXPECT_EQ(q.FieldByName("SF_OSSZEG").AsFloat(), 70);
    q.Next();
    EXPECT_EQ(q.FieldByName("SF_OSSZEG").AsFloat(), 1000);

    // A column named through its schema and table.
    q.SetSQL("Select Elozo.Szamfejt_001.SF_OSSZEG From Elozo.Szamfejt_001");
    q.AddSchema("elozo", "TR18");
    q.Open();
    EXPECT_EQ(q.FieldByName("SF_OSSZEG").AsFloat(), 70);

    // A new statement forgets the schema; a missing file of the schema is
    // the engine's error naming the table.
    q.SetSQL("Select * From Elozo.Szamfejt_001");
    EXPECT_THROW(q.Open(), db::DatabaseError);
    q.SetSQL("Select * From Elozo.Jogcim_001");
    q.AddSchema("Elozo", "TR18");
    try {
        q.Open();
        ADD_FAILURE() << "no error";
    } catch (const db::DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("Jogcim_001"), std::string::npos) << e.what();
    }
}

TEST_F(TableTest, TransactionOverTwoTables) {
    db::CreateTable("TR19", "Dolgozo_001", {{"DG_TORZSSZAM", FieldType::String, 6}}, "DG_TORZSSZAM");
    {
        db::Table s, d;
        OpenPayroll(s);
        Put(s, "1", 1, "100", 1);
        d.DatabaseName = "TR19";
        d.TableName = "Dolgozo_001";
        d.Open();
        // An exception inside the guard rolls both back.
        try {
            db::Transaction tx{&s, &d};
            Put(s, "1", 2, "100", 1);
            d.Append();
            d.FieldByName("DG_TORZSSZAM").SetAsString("1");
            d.Post();
            throw std::runtime_error("stop");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(s.RecordCount(), 1);
        EXPECT_EQ(d.RecordCount(), 0);
        {
            db::Transaction tx{&s, &d};
            s.First();
            s.Delete();
            d.Append();
            d.FieldByName("DG_TORZSSZAM").SetAsString("2");
            d.Post();
            tx.Commit();
        }
        EXPECT_EQ(Shell(folder + "/Szamfejt_001.DB", "SELECT count(*) FROM Szamfejt_001"), "0\n");
        EXPECT_EQ(Shell(folder + "/Dolgozo_001.DB", "SELECT count(*) FROM Dolgozo_001"), "1\n");
    }
    // A process killed inside the transaction leaves both files as they were.
    const int rc = InChild([&] {
        db::Table s, d;
        OpenPayroll(s);
        d.DatabaseName = "TR19";
        d.TableName = "Dolgozo_001";
        d.Open();
        db::Transaction tx{&s, &d};
        for (int i = 0; i < 2000; ++i) Put(s, std::to_string(i), 1, "100", i);
        d.First();
        d.Delete();
        kill(getpid(), SIGKILL);
        return 0;
    });
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(Shell(folder + "/Szamfejt_001.DB", "PRAGMA integrity_check; SELECT count(*) FROM Szamfejt_001"),
              "ok\n0\n");
    EXPECT_EQ(
        Shell(folder + "/Dolgozo_001.DB", "PRAGMA integrity_check; SELECT DG_TORZSSZAM FROM Dolgozo_001"),
        "ok\n2\n");
}

// Twelve tables of one field each, more files than one SQLite connection
// may attach ("Lap0_001" ... "Lap11_001"), opened.
class TwelveTablesTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        for (int i = 0; i < 12; ++i)
            db::CreateTable("TR19", Name(i), {{"K", FieldType::String, 6}, {"V", FieldType::Integer}}, "K");
        tables = Open();
        for (auto& t : tables) all.push_back(t.get());
    }

    static std::string Name(int i) { return "Lap" + std::to_string(i) + "_001"; }
    static std::vector<std::unique_ptr<db::Table>> Open() {
        std::vector<std::unique_ptr<db::Table>> out;
        for (int i = 0; i < 12; ++i) {
            auto t = std::make_unique<db::Table>();
            t->DatabaseName = "TR19";
            t->TableName = Name(i);
            t->Open();
            out.push_back(std::move(t));
        }
        return out;
    }
    static void AddRow(const std::vector<db::Table*>& tables, const std::string& key) {
        for (db::Table* t : tables) {
            t->Append();
            t->FieldByName("K").SetAsString(key);
            t->FieldByName("V").SetAsInteger(1);
            t->Post();
        }
    }
    void AddRow(const std::string& key) { AddRow(all, key); }
    // Each table's row count as the sqlite3 shell gives it.
    std::string Counts() const {
        std::string out;
        for (int i = 0; i < 12; ++i)
            out += Shell(folder + "/" + Name(i) + ".DB", "SELECT count(*) FROM " + Name(i));
        return out;
    }
    static std::string Same(const std::string& line) {
        std::string out;
        for (int i = 0; i < 12; ++i) out += line;
        return out;
    }
    // The recovery folders a transaction over several connections keeps.
    int RecoveryFolders() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(folder)) n += e.path().filename().string()[0] == '.';
        return n;
    }

    std::vector<std::unique_ptr<db::Table>> tables;
    std::vector<db::Table*> all;
};

// The guard still makes or undoes the writes of twelve tables together, also
// when the commit of the last ones fails after the first ones were committed.
TEST_F(TwelveTablesTest, MadeOrUndoneTogether) {
    const auto addRow = [this](const std::string& key) { AddRow(key); };
    const auto counts = [this] { return Counts(); };
    const auto same = &TwelveTablesTest::Same;
    try {
        db::Transaction tx(all);
        addRow("a");
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(counts(), same("0\n"));
    for (db::Table* t : all) EXPECT_EQ(t->RecordCount(), 0);
    {
        db::Transaction tx(all);
        addRow("b");
        tx.Commit();
    }
    EXPECT_EQ(counts(), same("1\n"));

    // A reader of the last table keeps its file from being committed.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open((folder + "/Lap11_001.DB").c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM Lap11_001", nullptr, nullptr, nullptr),
              SQLITE_OK);
    db::Engine::SetLockWait(50);
    {
        db::Transaction tx(all);
        addRow("c");
        EXPECT_THROW(tx.Commit(), db::EngineError);
    }
    db::Engine::SetLockWait(3000);
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    EXPECT_EQ(counts(), same("1\n"));
    for (db::Table* t : all) EXPECT_EQ(t->RecordCount(), 1);
    EXPECT_EQ(Shell(folder + "/Lap0_001.DB", "PRAGMA integrity_check"), "ok\n");
}

// A commit over several tables and a copy of the whole folder (a backup,
// here another process holding the folder as one does) exclude each other:
// the commit waits for the copy and, when it must give up, says why and
// leaves every table as it was; a write of one table never waits; commits do
// not wait for one another; the lock of a killed copy goes with it.
TEST_F(TwelveTablesTest, ACommitOverSeveralTablesWaitsForACopyOfTheFolder) {
    const std::string copying =
        "Az adatkönyvtár mentése folyamatban van (ezen vagy egy másik munkaállomáson), ezért a rögzítés nem "
        "történt meg: a táblák a korábbi állapotukban vannak. Kérem, várja meg a mentés végét, és ismételje "
        "meg!";
    const int wait = db::FolderGate::Wait();
    db::FolderGate::SetWait(100);
    {
        testsupport::OtherProcess backup([&](const std::function<void()>& ready) {
            db::FolderGate copy(folder, db::FolderGate::Copy);
            ready();
            ::pause();
        });
        ASSERT_TRUE(backup.Ready());
        for (const auto& tables : {all, std::vector<db::Table*>{all[0], all[1]}}) {
            SCOPED_TRACE(tables.size());
            // Refused as it starts: it takes the gate before its files.
            try {
                db::Transaction tx(tables);
                AddRow(tables, "a");
                tx.Commit();
                ADD_FAILURE() << "committed";
            } catch (const db::EngineError& e) {
                EXPECT_EQ(std::string(e.what()), copying);
            }
            EXPECT_EQ(Counts(), Same("0\n"));
            for (db::Table* t : tables) EXPECT_EQ(t->RecordCount(), 0);
        }
        {
            db::Transaction one{all[0]};
            AddRow({all[0]}, "b");
            one.Commit();
        }
        EXPECT_EQ(Shell(folder + "/" + Name(0) + ".DB", "SELECT count(*) FROM " + Name(0)), "1\n");
        try {
            db::FolderGate second(folder, db::FolderGate::Copy);
            ADD_FAILURE() << "two copies at once";
        } catch (const db::EngineError& e) {
            EXPECT_NE(std::string(e.what()).find("ezért a mentés nem készült el"), std::string::npos)
                << e.what();
        }
    }
    // The copy's process killed: the commit goes at once. The transaction
    // holds the gate from its start to its end: a copy meanwhile waits.
    {
        db::Transaction tx(all);
        AddRow("c");
        EXPECT_THROW((db::FolderGate{folder, db::FolderGate::Copy}), db::EngineError);
        tx.Commit();
    }
    EXPECT_NO_THROW((db::FolderGate{folder, db::FolderGate::Copy}));
    EXPECT_EQ(Counts(), "2\n" + Same("1\n").substr(2));
    {
        testsupport::OtherProcess committer([&](const std::function<void()>& ready) {
            db::FolderGate commit(folder, db::FolderGate::Commit);
            ready();
            ::pause();
        });
        ASSERT_TRUE(committer.Ready());
        EXPECT_THROW((db::FolderGate{folder, db::FolderGate::Copy}), db::EngineError);
        db::Transaction tx(all);
        AddRow("d");
        tx.Commit();
    }
    EXPECT_NO_THROW((db::FolderGate{folder, db::FolderGate::Copy}));
    // One-file transactions that take the gate share it: it is held until
    // the last of them has ended, whichever took it first.
    {
        constexpr auto kGate = db::Transaction::Gate::Always;
        std::optional<db::Transaction> first, second;
        first.emplace(std::vector<db::Table*>{all[0]}, std::string(), kGate);
        second.emplace(std::vector<db::Table*>{all[1]}, std::string(), kGate);
        first->Commit();
        first.reset();
        EXPECT_THROW((db::FolderGate{folder, db::FolderGate::Copy}), db::EngineError);
        second->Commit();
    }
    EXPECT_NO_THROW((db::FolderGate{folder, db::FolderGate::Copy}));
    db::FolderGate::SetWait(wait);
}

// A commit over attached files killed once they had committed leaves
// SQLite's super-journal, which SQLite never removes: the next start's
// recovery does, but not while a file it names is held for writing by a live
// process (a commit may be on its way), nor when a file it names is not there.
TEST_F(TableTest, ASuperJournalNoFileNeedsGoesAtTheNextStart) {
    for (const char* name : {"Lap1_001", "Lap2_001"})
        db::CreateTable("TR19", name, {{"K", FieldType::String, 6}}, "K");
    // As SQLite writes it: the journals of its files, each ending in a NUL.
    const auto journals = [&](std::initializer_list<const char*> tables) {
        std::string text;
        for (const char* t : tables) text += folder + "/" + t + ".DB-journal" + '\0';
        return text;
    };
    const std::string stale = folder + "/Lap1_001.DB-mj26738A9E0";
    const std::string lost = folder + "/Lap1_001.DB-mj0A1B2C9D3";
    testsupport::WriteBytes(stale, journals({"Lap1_001", "Lap2_001"}));
    testsupport::WriteBytes(lost, journals({"Lap1_001", "Nincs_001"}));
    {
        testsupport::OtherProcess writer([&](const std::function<void()>& ready) {
            sqlite3* db = nullptr;
            sqlite3_open((folder + "/Lap2_001.DB").c_str(), &db);
            if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) ready();
        });
        ASSERT_TRUE(writer.Ready());
        EXPECT_TRUE(db::RecoverTransactions(folder).empty());
        EXPECT_TRUE(fs::exists(stale));
    }
    EXPECT_TRUE(db::RecoverTransactions(folder).empty());
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(lost));
    for (const char* name : {"Lap1_001", "Lap2_001"})
        EXPECT_EQ(Shell(folder + "/" + name + ".DB", "PRAGMA integrity_check"), "ok\n") << name;
}

// A recovery folder without its mark is one whose removal broke off, unless
// a live transaction holds it: made, its mark not yet. That one stays.
TEST_F(TableTest, ARecoveryFolderWithoutItsMarkIsLeftWhileATransactionHoldsIt) {
    const std::string made = folder + "/.tavrina-tx-Ab12Cd";
    fs::create_directories(made);
    const int held = os::HoldFolder(made);
    ASSERT_GE(held, 0);
    EXPECT_TRUE(db::RecoverTransactions(folder).empty());
    EXPECT_TRUE(fs::exists(made));
    ::close(held);
    EXPECT_TRUE(db::RecoverTransactions(folder).empty());
    EXPECT_FALSE(fs::exists(made));
}

// A process that dies between the commits of the two connections leaves its
// mark: the next start's recovery puts back the files committed first, or
// keeps the whole when every part got committed. A live transaction's mark,
// and what another process wrote since, are left alone.
size_t stopAfter = 0;

TEST_F(TwelveTablesTest, KilledBetweenItsCommitsWholeOrAbsentAfterTheRecovery) {
    AddRow("a");
    {
        db::Transaction tx(all, "Próba");
        AddRow("b");
        EXPECT_TRUE(db::RecoverTransactions(folder).empty());
        EXPECT_EQ(RecoveryFolders(), 1);
        tx.Commit();
    }
    EXPECT_EQ(RecoveryFolders(), 0);
    EXPECT_EQ(Counts(), Same("2\n"));
    const std::string before = Counts();
    struct Case {
        size_t stop;       // connections committed when the process dies
        bool othersWrite;  // another process writes the first file meanwhile
        bool completed;
        const char* first;  // rows of Lap0_001, committed first (the files are of one size)
        const char* rest;
    };
    const Case cases[] = {
        {1, false, false, "2\n", "2\n"},
        {2, false, true, "3\n", "3\n"},
        {1, true, false, "4\n", "2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop);
        for (int i = 0; i < 12; ++i)
            Shell(folder + "/" + Name(i) + ".DB", "DELETE FROM " + Name(i) + " WHERE K > 'b'");
        ASSERT_EQ(Counts(), before);
        stopAfter = c.stop;
        EXPECT_EQ(InChild([] {
                      auto own = Open();
                      std::vector<db::Table*> ptrs;
                      for (auto& t : own) ptrs.push_back(t.get());
                      db::Transaction tx(ptrs, "Próba");
                      AddRow(ptrs, "c");
                      db::Transaction::SetCommitCheckpoint([](size_t n) {
                          if (n == stopAfter) kill(getpid(), SIGKILL);
                      });
                      tx.Commit();
                      return 0;
                  }),
                  -1);
        if (c.othersWrite) Shell(folder + "/Lap0_001.DB", "INSERT INTO Lap0_001 VALUES ('x', 1)");
        const std::vector<db::RecoveredTransaction> done = db::RecoverTransactions(folder);
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0].work, "Próba");
        EXPECT_EQ(done[0].tables.size(), 12u);
        EXPECT_EQ(done[0].completed, c.completed);
        std::string expected = c.first;
        for (int i = 1; i < 12; ++i) expected += c.rest;
        EXPECT_EQ(Counts(), expected);
        EXPECT_EQ(RecoveryFolders(), 0);
        EXPECT_TRUE(db::RecoverTransactions(folder).empty());
    }
}

// SQLite's file system with the super-journal's steps made visible: a
// transaction over several files of one connection writes and syncs the
// super-journal, names it in each file's journal, and commits by removing it.
// `superStep` is called after its sync and around its removal.
enum class SuperStep { Synced, Removing, Removed };
void (*superStep)(SuperStep) = nullptr;
sqlite3_vfs* realVfs = nullptr;

struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
};
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }
// A file method passed on to the real file.
template <auto Method, typename... Args>
int Forward(sqlite3_file* f, Args... args) {
    return (Real(f)->pMethods->*Method)(Real(f), args...);
}
int ShimClose(sqlite3_file* f) {
    sqlite3_file* real = Real(f);
    const int rc = real->pMethods->xClose(real);
    sqlite3_free(real);
    return rc;
}
int SuperSync(sqlite3_file* f, int flags) {
    const int rc = Forward<&sqlite3_io_methods::xSync>(f, flags);
    if (superStep) superStep(SuperStep::Synced);
    return rc;
}
sqlite3_io_methods Methods(bool super) {
    using M = sqlite3_io_methods;
    M m{};
    m.iVersion = 1;
    m.xClose = ShimClose;
    m.xRead = Forward<&M::xRead, void*, int, sqlite3_int64>;
    m.xWrite = Forward<&M::xWrite, const void*, int, sqlite3_int64>;
    m.xTruncate = Forward<&M::xTruncate, sqlite3_int64>;
    m.xSync = super ? SuperSync : Forward<&M::xSync, int>;
    m.xFileSize = Forward<&M::xFileSize, sqlite3_int64*>;
    m.xLock = Forward<&M::xLock, int>;
    m.xUnlock = Forward<&M::xUnlock, int>;
    m.xCheckReservedLock = Forward<&M::xCheckReservedLock, int*>;
    m.xFileControl = Forward<&M::xFileControl, int, void*>;
    m.xSectorSize = Forward<&M::xSectorSize>;
    m.xDeviceCharacteristics = Forward<&M::xDeviceCharacteristics>;
    return m;
}
const sqlite3_io_methods kShimMethods = Methods(false);
const sqlite3_io_methods kSuperMethods = Methods(true);

int ShimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
    auto* s = reinterpret_cast<ShimFile*>(f);
    s->base.pMethods = nullptr;
    s->real = static_cast<sqlite3_file*>(sqlite3_malloc(realVfs->szOsFile));
    if (!s->real) return SQLITE_NOMEM;
    const int rc = realVfs->xOpen(realVfs, name, s->real, flags, out);
    if (rc != SQLITE_OK || !s->real->pMethods) {
        sqlite3_free(s->real);
        return rc;
    }
    s->base.pMethods = (flags & SQLITE_OPEN_SUPER_JOURNAL) ? &kSuperMethods : &kShimMethods;
    return SQLITE_OK;
}
int ShimDelete(sqlite3_vfs*, const char* name, int syncDir) {
    const bool super = std::string_view(name).find("-mj") != std::string_view::npos;
    if (super && superStep) superStep(SuperStep::Removing);
    const int rc = realVfs->xDelete(realVfs, name, syncDir);
    if (super && superStep) superStep(SuperStep::Removed);
    return rc;
}

// Makes the shim the default file system of this (child) process.
void UseSuperJournalShim() {
    static sqlite3_vfs shim;
    realVfs = sqlite3_vfs_find(nullptr);
    shim = *realVfs;
    shim.szOsFile = sizeof(ShimFile);
    shim.zName = "tavrina-test-superjournal";
    shim.xOpen = ShimOpen;
    shim.xDelete = ShimDelete;
    sqlite3_vfs_register(&shim, 1);
}

SuperStep stopAt = SuperStep::Synced;

// The super-journals in the folder.
int SuperJournals(const std::string& folder) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        n += e.path().filename().string().find("-mj") != std::string::npos;
    return n;
}

// A process killed at any step of a commit over three files of one
// connection: the recovery leaves no super-journal, and the files all as
// before or all as after.
TEST_F(TwelveTablesTest, KilledAtTheSuperJournalNothingLeftAndWholeOrAbsent) {
    AddRow("a");
    const std::string before = Counts();
    struct Case {
        SuperStep stop;
        const char* rows;  // of the three tables written, after the recovery
    };
    const Case cases[] = {
        {SuperStep::Synced, "1\n"},    // no journal names it yet: nothing leads to it
        {SuperStep::Removing, "1\n"},  // the journals name it: rolled back
        {SuperStep::Removed, "2\n"},   // committed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stop));
        for (int i = 0; i < 12; ++i)
            Shell(folder + "/" + Name(i) + ".DB", "DELETE FROM " + Name(i) + " WHERE K > 'a'");
        ASSERT_EQ(Counts(), before);
        stopAt = c.stop;
        EXPECT_EQ(InChild([] {
                      UseSuperJournalShim();
                      superStep = [](SuperStep s) {
                          if (s == stopAt) kill(getpid(), SIGKILL);
                      };
                      auto own = Open();
                      std::vector<db::Table*> three = {own[0].get(), own[1].get(), own[2].get()};
                      db::Transaction tx(three, "Próba");
                      AddRow(three, "b");
                      tx.Commit();
                      return 0;
                  }),
                  -1);
        EXPECT_TRUE(db::RecoverTransactions(folder).empty());
        EXPECT_EQ(SuperJournals(folder), 0);
        std::string expected;
        for (int i = 0; i < 12; ++i) expected += i < 3 ? c.rows : "1\n";
        EXPECT_EQ(Counts(), expected);
    }
}

// Another process's commit in progress keeps its super-journal: the recovery
// of a start-up meanwhile leaves it, and removes it once that process died.
TEST_F(TwelveTablesTest, ALiveCommitsSuperJournalIsLeftAlone) {
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        static int readyFd, goFd;
        readyFd = ready[1];
        goFd = go[0];
        UseSuperJournalShim();
        superStep = [](SuperStep s) {
            if (s != SuperStep::Synced) return;
            char b = 1;
            (void)!write(readyFd, &b, 1);
            (void)!read(goFd, &b, 1);  // until killed
        };
        auto own = Open();
        std::vector<db::Table*> three = {own[0].get(), own[1].get(), own[2].get()};
        db::Transaction tx(three, "Próba");
        AddRow(three, "b");
        tx.Commit();
        _exit(0);
    }
    char b = 0;
    ASSERT_EQ(read(ready[0], &b, 1), 1);
    const int wait = db::Engine::LockWait();
    db::Engine::SetLockWait(100);  // the files stay locked: no use waiting
    EXPECT_TRUE(db::RecoverTransactions(folder).empty());
    db::Engine::SetLockWait(wait);
    EXPECT_EQ(SuperJournals(folder), 1);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    EXPECT_TRUE(db::RecoverTransactions(folder).empty());
    EXPECT_EQ(SuperJournals(folder), 0);
    EXPECT_EQ(Counts(), Same("0\n"));
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

}  // namespace

#include "backup/DataFolderBackup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "BackupFixture.h"
#include "backup/zip/UnZipper.h"
#include "core/CegTablak.h"
#include "platform/db/Transaction.h"
#include "platform/os/DayNumber.h"
#include "platform/os/Ownership.h"
#include "platform/os/ScopeGuard.h"
#include "platform/os/System.h"
#include "platform/os/TempDir.h"
#include "support/Golden.h"
#include "support/RestoreHeld.h"

using namespace backuptest;

TEST(BackupNames, ProposedNameAndNameCheck) {
    EXPECT_EQ(MentesiNevKepez(os::EncodeDate(2019, 5, 2) + os::EncodeTime(14, 30, 5)), "19-05-02_14-30-05");
    EXPECT_EQ(MentesiNevKepez(os::EncodeDate(2020, 12, 31) + os::EncodeTime(23, 59, 59)),
              "20-12-31_23-59-59");
    struct Case {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"TR19_19-05-02_14-30-05.zip", true},
        {"TR19_99-99-99_99-99-99.zip", true},   // the digits are no date
        {"tr19_19-05-02_14-30-05.zip", false},  // the alias as written
        {"TR19_19-05-02_14-30-05.ZIP", false},  // the extension in lower case
        {"TR19-19-05-02_14-30-05.zip", false},  // separator after the alias
        {"TR19_19-05-02_14-30-0a.zip", false},  // a letter for a digit
        {"TR19_19-05-02-14-30-05.zip", false},  // "_" between date and time
        {"TR19_19-05-02_14-30-05.zi", false},   // another length
    };
    for (const Case& c : cases) EXPECT_EQ(BackupNameValid(c.name, "TR19"), c.valid) << c.name;
}

// The copies go into the memory file system only when they fit in its free
// space with room to spare; else (or when it cannot be written) into the
// temporary folder.
TEST(BackupStaging, MemoryFileSystemOnlyWhenTheCopiesFit) {
    os::TempDir root("tavrina-shm");
    struct statvfs vfs {};
    ASSERT_EQ(statvfs(root.Path().c_str(), &vfs), 0);
    const std::uintmax_t free = static_cast<std::uintmax_t>(vfs.f_bavail) * vfs.f_frsize;
    struct Case {
        std::string memoryRoot;
        std::uintmax_t bytes;
        std::string parent;
    };
    const Case cases[] = {
        {root.Path(), 1 << 20, root.Path()},
        {root.Path(), free, ""},
        {root.Path(), free - free / 16, ""},
        {root.Path() + "/missing", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapshotParent(c.memoryRoot, c.bytes), c.parent) << c.memoryRoot << " " << c.bytes;
}

TEST_F(BackupTest, StoredFolderIsRelativeToTheBaseFoldersParent) {
    EXPECT_EQ(StoredDataFolder(data), "Tavrina/2019");
    EXPECT_EQ(StoredDataFolder("/srv/data/2019/"), "srv/data/2019");
}

// The archive is a valid zip of every plain file of the folder, stored as
// "Tavrina/2019/...", while another process commits to a table in a loop;
// every table in it is whole.
TEST_F(BackupTest, BackupWhileAnotherProcessWritesIsWholeAndReadable) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        // The writer runs until it is killed and never returns into the test
        // runner: a post refused while the backup reads is tried again, and a
        // writer that cannot go on leaves, so the read below fails at once.
        try {
            db::Table t;
            t.DatabaseName = AktualisAlias;
            t.TableName = "Szamfejt_001";
            t.Open();
            for (int i = 1, refused = 0; refused < 1000;) {
                try {
                    t.Append();
                    t.FieldByName("SF_DGTORZSSZAM").SetAsString("11111111111");
                    t.FieldByName("SF_SORSZAM").SetAsInteger(i);
                    t.FieldByName("SF_JCNEV").SetAsString(std::string(200, 'x'));
                    testsupport::FillRequired(t);
                    t.Post();
                } catch (...) {
                    ++refused;
                    if (t.State() != db::DatasetState::Browse) t.Cancel();
                    usleep(2000);
                    continue;
                }
                if (i++ == 20) (void)!write(ready[1], "x", 1);
            }
        } catch (...) {
        }
        _exit(1);
    }
    close(ready[1]);  // the writer's end alone: its exit ends the read
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // A journal beside a table is never archived.
    Put(data + "/Dolgozo_002.DB-journal", "");
    const std::string archive = Archive();
    TZipper z;
    const int n = BackupDataFolder(z, data, archive);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);

    std::string out;
    ASSERT_EQ(testsupport::RunCommand("unzip -t '" + archive + "'", &out), 0) << out;
    ASSERT_EQ(testsupport::RunCommand("unzip -Z1 '" + archive + "'", &out), 0) << out;
    std::istringstream names(out);
    int entries = 0;
    for (std::string line; std::getline(names, line); ++entries) {
        EXPECT_EQ(line.rfind("Tavrina/2019/", 0), 0u) << line;
        EXPECT_EQ(line.find("-journal"), std::string::npos) << line;
    }
    size_t plain = 0;
    for (const auto& e : fs::directory_iterator(data))
        if (e.is_regular_file() && e.path().filename().string().find("-journal") == std::string::npos)
            ++plain;
    EXPECT_EQ(entries, n);
    EXPECT_EQ(static_cast<size_t>(n), plain);

    const std::string out2 = home.Path() + "/x";
    ASSERT_EQ(testsupport::RunCommand("unzip -q -d '" + out2 + "' '" + archive + "'"), 0);
    for (const auto& [name, bytes] : Tables(out2 + "/Tavrina/2019")) {
        std::string check;
        testsupport::RunCommand("sqlite3 '" + out2 + "/Tavrina/2019/" + name + "' 'PRAGMA integrity_check'",
                                &check);
        EXPECT_EQ(check, "ok\n") << name;
    }
    // The open tables of this program were left open.
    EXPECT_TRUE(fs::exists(archive));
}

// Only the company's tables come back; the other company and the shared
// tables keep their later state; a stale journal beside a restored table goes.
TEST_F(BackupTest, RestoreOfOneCompanyReplacesOnlyItsTables) {
    const std::string archive = Backup();
    const auto atBackup = ArchivedTables(archive);
    AddEmployee("001", "33333333333", "Új Ede");
    AddEmployee("002", "44444444444", "Új Feri");
    testsupport::MakeCompany("003", "Harmadik Zrt", "Harmadik");
    Put(data + "/Dolgozo_001.DB-journal", "stale");
    const auto changed = Tables(data);

    TUnZipper u;
    const RestoreResult r = RestoreDataFolder(u, data, archive, RestoreScope::Company, "001");
    int expected = 0;
    for (const auto& [name, bytes] : Tables(data)) {
        if (name.size() > 7 && name.compare(name.size() - 7, 7, "_001.DB") == 0) {
            ++expected;
            EXPECT_EQ(bytes, atBackup.at(name)) << name;
        } else {
            EXPECT_EQ(bytes, changed.at(name)) << name;
        }
    }
    EXPECT_EQ(r.files, expected);
    EXPECT_FALSE(fs::exists(data + "/Dolgozo_001.DB-journal"));
    EXPECT_TRUE(r.undeletable.empty());
}

// A full restore brings back every table and removes those made since;
// other files (the log) stay.
TEST_F(BackupTest, FullRestoreReturnsTheWholeSetOfTables) {
    const std::string archive = Backup();
    const auto atBackup = ArchivedTables(archive);
    testsupport::MakeCompany("003", "Harmadik Zrt", "Harmadik");
    AddEmployee("002", "44444444444", "Új Feri");
    Put(data + "/Tavrina19.log", "log");
    TUnZipper u;
    const RestoreResult r = RestoreDataFolder(u, data, archive, RestoreScope::Full);
    EXPECT_EQ(Tables(data), atBackup);
    EXPECT_EQ(r.files, static_cast<int>(atBackup.size()));
    EXPECT_EQ(Get(data + "/Tavrina19.log"), "log");
}

// A damaged or foreign archive leaves the folder byte-identical and no
// staging folder, whatever the kind of restore.
TEST_F(BackupTest, FailedRestoresLeaveTheFolderUntouched) {
    const std::string good = Backup();
    const std::string bytes = Get(good);

    // One entry's data with a byte flipped.
    std::string flipped = bytes;
    const std::string entry = "Tavrina/2019/Dolgozo_001.DB";
    const size_t name = flipped.find(entry);
    ASSERT_NE(name, std::string::npos);
    const size_t header = name - 30;
    const size_t extra = static_cast<unsigned char>(flipped[header + 28]) |
                         static_cast<unsigned char>(flipped[header + 29]) << 8;
    flipped[name + entry.size() + extra + 5] ^= 0x55;
    const std::string flippedPath = Archive("TR19_19-05-02_14-30-06.zip");
    Put(flippedPath, flipped);

    const std::string truncated = Archive("TR19_19-05-02_14-30-07.zip");
    Put(truncated, bytes.substr(0, bytes.size() / 2));

    // Another year's folder: no entry matches.
    const std::string other = os::BaseFolder() + "/2018";
    fs::create_directories(other);
    for (const auto& [n, b] : Tables(data)) Put(other + "/" + n, b);
    TZipper z;
    const std::string foreign = Archive("TR19_19-05-02_14-30-08.zip");
    ASSERT_GT(BackupDataFolder(z, other, foreign), 0);

    AddEmployee("001", "33333333333", "Új Ede");
    const auto before = Folder(data);
    struct Case {
        std::string archive;
        std::string error;  // "" when nothing matched
    };
    const Case cases[] = {
        {flippedPath, "Dolgozo_001.DB"},
        {truncated, "Incomplete Zip File"},
        {foreign, ""},
    };
    for (const Case& c : cases)
        for (RestoreScope scope : {RestoreScope::Company, RestoreScope::AllCompanies, RestoreScope::Full}) {
            SCOPED_TRACE(c.archive + " scope " + std::to_string(static_cast<int>(scope)));
            TUnZipper u;
            try {
                const RestoreResult r = RestoreDataFolder(u, data, c.archive, scope, "001");
                EXPECT_EQ(c.error, "");
                EXPECT_EQ(r.files, 0);
            } catch (const std::exception& e) {
                EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
                EXPECT_NE(c.error, "");
            }
            EXPECT_EQ(Folder(data), before);
        }
}

// An archive entry that is no table (an older program's file of that name)
// is refused before anything is swapped.
TEST_F(BackupTest, AnEntryThatIsNoTableIsRefused) {
    const std::string archive = Archive();
    const std::string dir = home.Path() + "/old/Tavrina/2019";
    fs::create_directories(dir);
    Put(dir + "/Dolgozo_001.DB", "an older program's table");
    ASSERT_EQ(testsupport::RunCommand("cd '" + home.Path() + "/old' && zip -q '" + archive +
                                      "' Tavrina/2019/Dolgozo_001.DB"),
              0);
    const auto before = Folder(data);
    TUnZipper u;
    EXPECT_THROW(RestoreDataFolder(u, data, archive, RestoreScope::Company, "001"), RestoreError);
    EXPECT_EQ(Folder(data), before);
}

// A payroll table with its last 1500 bytes garbled is archived as it is, and
// named; a sound folder names none.
TEST_F(BackupTest, DamagedTableIsArchivedAndNamed) {
    AddPayrollRows("001", 40);
    AddPayrollRows("002", 40);
    std::vector<std::string> damaged = {"left over"};
    TZipper sound;
    ASSERT_GT(BackupDataFolder(sound, data, Archive("TR19_19-05-02_14-30-01.zip"), &damaged), 0);
    EXPECT_TRUE(damaged.empty());

    GarbleTail(data + "/Szamfejt_001.DB", 1500);
    const std::string archive = Archive();
    TZipper z;
    ASSERT_GT(BackupDataFolder(z, data, archive, &damaged), 0);
    EXPECT_EQ(damaged, std::vector<std::string>{"Szamfejt_001"});
    EXPECT_EQ(ArchivedTables(archive).at("Szamfejt_001.DB"), Digest(data + "/Szamfejt_001.DB"));
}

// An archive holding a damaged table: by default (no answer, or No) nothing
// changes and the error names the table; going on without it restores the
// rest and keeps the folder's own table, also in a full restore.
TEST_F(BackupTest, RestoreAsksBeforeLeavingOutADamagedTable) {
    AddPayrollRows("001", 40);
    const std::string sound = Get(data + "/Szamfejt_001.DB");
    GarbleTail(data + "/Szamfejt_001.DB", 1500);
    const std::string archive = Backup();
    const auto archived = ArchivedTables(archive);
    Put(data + "/Szamfejt_001.DB", sound);
    AddEmployee("001", "33333333333", "Új Ede");
    testsupport::MakeCompany("003", "Harmadik Zrt", "Harmadik");
    const auto before = Folder(data);
    std::map<std::string, std::string> tables;
    for (const auto& [name, digest] : Tables(data)) tables[name] = Get(data + "/" + name);

    struct Case {
        RestoreScope scope;
        int answer;  // -1: no question given, 0: No, 1: Yes
    };
    const Case cases[] = {{RestoreScope::Company, -1},     {RestoreScope::Company, 0},
                          {RestoreScope::AllCompanies, 0}, {RestoreScope::Full, 0},
                          {RestoreScope::Company, 1},      {RestoreScope::Full, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scope " + std::to_string(static_cast<int>(c.scope)) + " answer " +
                     std::to_string(c.answer));
        std::vector<std::string> asked;
        GoOnWithout ask;
        if (c.answer >= 0)
            ask = [&](const std::vector<std::string>& damaged) {
                asked = damaged;
                return c.answer == 1;
            };
        TUnZipper u;
        if (c.answer != 1) {
            try {
                RestoreDataFolder(u, data, archive, c.scope, "001", ask);
                ADD_FAILURE() << "restored";
            } catch (const RestoreError& e) {
                EXPECT_EQ(std::string(e.what()), "Sérült tábla: Szamfejt_001");
            }
            EXPECT_EQ(Folder(data), before);
        } else {
            const RestoreResult r = RestoreDataFolder(u, data, archive, c.scope, "001", ask);
            EXPECT_EQ(r.skipped, std::vector<std::string>{"Szamfejt_001"});
            const auto now = Tables(data);
            EXPECT_EQ(Get(data + "/Szamfejt_001.DB"), sound);
            EXPECT_EQ(now.at("Dolgozo_001.DB"), archived.at("Dolgozo_001.DB"));
            EXPECT_EQ(now.count("Dolgozo_003.DB"), c.scope == RestoreScope::Full ? 0u : 1u);
            // Back to the state before for the next case.
            for (const auto& [name, bytes] : tables) Put(data + "/" + name, bytes);
            EXPECT_EQ(Folder(data), before);
        }
        if (c.answer >= 0) {
            EXPECT_EQ(asked, std::vector<std::string>{"Szamfejt_001"});
        }
    }
}

namespace {

// Runs a company restore in a child process that kills itself at `step`
// ("extracting": after the first extracted entry), then the start-up's
// completion in this process.
void KilledRestore(const std::string& data, const std::string& archive, const std::string& step, int at) {
    const pid_t child = fork();
    if (child == 0) {
        int count = 0;
        RestoreCheckpoint = [&](const char* s) {
            if (step == s && ++count == at) raise(SIGKILL);
        };
        TUnZipper u;
        u.OnEndUnZip = [&](TUnZipper*, int, const std::string&) {
            if (step == "extracting" && ++count == at) raise(SIGKILL);
        };
        try {
            RestoreDataFolder(u, data, archive, RestoreScope::AllCompanies);
        } catch (...) {
        }
        _exit(0);  // never back into the test runner
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << step << " " << at;
}

}  // namespace

// A restore killed anywhere, or whose swap is refused halfway, leaves after
// the next start the old or the new complete set, and nothing of its own;
// what the start-up says of it is what the tables hold.
TEST_F(BackupTest, InterruptedRestoreEndsWithTheOldOrTheNewSet) {
    const ChangedSinceBackup sets = ChangeAfterBackup();
    const std::string& archive = sets.archive;
    const auto &oldSet = sets.oldSet, &newSet = sets.newSet;
    const auto oldFolder = Folder(data);
    const std::string done =
        "A program leállása miatt félbeszakadt visszatöltés befejeződött: a táblák a mentés szerinti "
        "állapotukban vannak.";
    const std::string notDone =
        "A visszatöltés a program leállása miatt nem fejeződött be, ezért nem történt meg: a táblák a "
        "korábbi állapotukban vannak. Kérem, ismételje meg!";
    struct Case {
        const char* step;
        int at;
        bool completes;
    };
    // "swapped": every table swapped in, the staging folder not yet gone.
    const Case cases[] = {{"extracting", 1, false},
                          {"recorded", 1, true},
                          {"renamed", 1, true},
                          {"renamed", 3, true},
                          {"swapped", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step) + " " + std::to_string(c.at));
        KilledRestore(data, archive, c.step, c.at);
        const std::vector<InterruptedRestore> found = CompleteInterruptedRestore(data);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].completed, c.completes);
        EXPECT_TRUE(found[0].undeletable.empty());
        EXPECT_EQ(InterruptedRestoreText(found[0]), c.completes ? done : notDone);
        EXPECT_EQ(Tables(data), c.completes ? newSet : oldSet);
        EXPECT_TRUE(CompleteInterruptedRestore(data).empty());  // said once
        sets.PutBack(data);                                     // the old state for the next case
        EXPECT_EQ(Folder(data), oldFolder);
    }

    // A rename refused halfway keeps the record; the next start finishes it
    // and names the error, not a stopped program.
    fs::remove(data + "/Dolgozo_002.DB");
    fs::create_directories(data + "/Dolgozo_002.DB/in-the-way");
    TUnZipper u;
    EXPECT_THROW(RestoreDataFolder(u, data, archive, RestoreScope::AllCompanies), RestoreError);
    EXPECT_THROW(CompleteInterruptedRestore(data), RestoreError);
    fs::remove_all(data + "/Dolgozo_002.DB");
    const std::vector<InterruptedRestore> found = CompleteInterruptedRestore(data);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(InterruptedRestoreText(found[0]),
              "A hiba miatt félbeszakadt visszatöltés befejeződött: a táblák a mentés szerinti állapotukban "
              "vannak.");
    EXPECT_EQ(Tables(data), newSet);
    for (const auto& [name, bytes] : Folder(data)) {
        EXPECT_EQ(name.find("-journal"), std::string::npos) << name;
        EXPECT_NE(name[0], '.') << name;
    }
}

// A folder holding part of a restore or of a commit over several tables that
// a killed program left is not archived: the backup says why and what to
// do, and archives it whole once a start-up has finished what was left.
TEST_F(BackupTest, AFolderHoldingPartOfAKilledWorkIsNotArchived) {
    const ChangedSinceBackup sets = ChangeAfterBackup();
    const std::string refused =
        "Az adatkönyvtárban egy félbeszakadt rögzítés vagy visszatöltés vár befejezésre, ezért a mentés nem "
        "készült el. Kérem, indítsa újra a programot (az indulás befejezi), és ismételje meg a mentést!";
    const std::string halfMade =
        "Az adatkönyvtárban a(z) 003 kódú cég létrehozása félbeszakadt, ezért a mentés nem készült el. "
        "Kérem, "
        "indítsa újra a programot (az indulás eltávolítja a félbemaradt céget), és ismételje meg a mentést!";
    const auto killed = [&](const std::string& what) {
        if (what == "restore") {
            KilledRestore(data, sets.archive, "renamed", 1);
        } else if (what == "commit") {
            // A transaction's mark, complete: it died between its commits.
            fs::create_directories(data + "/.tavrina-tx-Ab12Cd");
            Put(data + "/.tavrina-tx-Ab12Cd/mark", "work\tAz 1908M összesítés\nend\n");
        } else {
            // A company whose creation died after its row and a table.
            testsupport::AbandonedCreationMark("003");
            testsupport::AddCompanyRow("003", "Félbe Kft.", "Félbe");
            db::CopyTable(AktualisAlias, "Dolgozo", "Dolgozo_003");
        }
    };
    for (const std::string what : {"restore", "commit", "company"}) {
        SCOPED_TRACE(what);
        killed(what);
        TZipper z;
        const std::string archive = Archive("TR19_19-05-02_14-31-00.zip");
        try {
            BackupDataFolder(z, data, archive);
            ADD_FAILURE() << "archived";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), what == "company" ? halfMade : refused);
        }
        EXPECT_FALSE(fs::exists(archive));
        CompleteInterruptedRestore(data);
        db::RecoverTransactions(data);
        FelbeszakadtCegekTorlese();
        EXPECT_GT(BackupDataFolder(z, data, archive), 0);
        fs::remove(archive);
        sets.PutBack(data);
    }
}

// A restore and a company being made never cross. The restore waits for a
// company being made on another workstation and says for what; a creation
// still marked without the gate, or one a killed program left (which the
// next start-up would remove after the restore brought the company back),
// refuses it with its cause; a restore of another company goes on. A
// creation waits for a restore's swap and says for what. Once the start-up
// has removed what a killed creation left, the restore brings the company
// back and the next start-up keeps it.
TEST_F(BackupTest, ARestoreAndACompanyBeingMadeNeverCross) {
    testsupport::MakeCompany("003", "Harmadik Zrt", "Harmadik");
    const std::string archive = Backup();
    CegTablakTorlese("003");
    {
        db::Table cegek;
        cegek.DatabaseName = AktualisAlias;
        cegek.TableName = "Cegek";
        cegek.Open();
        ASSERT_TRUE(cegek.Locate("CG_KOD", "003"));
        cegek.Delete();
    }
    const auto rowAndTable = [] {
        testsupport::AddCompanyRow("003", "Félbe Kft.", "Félbe");
        db::CopyTable(AktualisAlias, "Dolgozo", "Dolgozo_003");
    };
    const std::string untouched = "a visszatöltés nem történt meg: a táblák a korábbi állapotukban vannak. ";
    const std::string inTheMaking =
        "Ebben az adatkönyvtárban a(z) 003 kódú cég létrehozása folyamatban van (ezen vagy egy másik "
        "munkaállomáson)";
    const int wait = db::FolderGate::Wait();
    db::FolderGate::SetWait(300);
    os::ScopeGuard waitBack([wait] { db::FolderGate::SetWait(wait); });
    struct Case {
        const char* what;
        std::function<void()> more;  // in the creating process, after its mark; none: no such process
        RestoreScope scope;
        std::string said;  // the restore's refusal; empty: it restores
    };
    const Case cases[] = {
        {"being made", rowAndTable, RestoreScope::Full,
         inTheMaking +
             ", ezért a visszatöltés most nem végezhető el. Kérem, várja meg a végét, és ismételje meg!"},
        {"marked without the gate",
         [&] {
             rowAndTable();
             CegLetrehozasJelHiba("003");
         },
         RestoreScope::AllCompanies,
         inTheMaking + ", ezért " + untouched + "Kérem, várja meg a végét, és ismételje meg!"},
        {"killed",
         {},
         RestoreScope::Full,
         "Az adatkönyvtárban a(z) 003 kódú cég létrehozása félbeszakadt, ezért " + untouched +
             "Kérem, indítsa újra a programot (az indulás eltávolítja a félbemaradt céget), és ismételje meg "
             "a "
             "visszatöltést!"},
        {"killed, another company restored", {}, RestoreScope::Company, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<testsupport::CompanyInTheMaking> other;
        if (c.more) {
            other.emplace("003", c.more);
            ASSERT_TRUE(other->Ready());
        } else {
            testsupport::AbandonedCreationMark("003");
            rowAndTable();
        }
        const auto before = Tables(data);
        TUnZipper u;
        if (c.said.empty()) {
            EXPECT_GT(RestoreDataFolder(u, data, archive, c.scope, "001").files, 0);
            EXPECT_EQ(Tables(data).count("Dolgozo_003.DB"), 1u);
        } else {
            try {
                RestoreDataFolder(u, data, archive, c.scope, "001");
                ADD_FAILURE() << "restored";
            } catch (const std::exception& e) {
                EXPECT_EQ(std::string(e.what()), c.said);
            }
            EXPECT_EQ(Tables(data), before);
        }
        other.reset();
        EXPECT_EQ(FelbeszakadtCegekTorlese().size(), 1u);
    }

    // A creation waits for a restore in its swap, and names it.
    testsupport::PausedProcess restore([&](const std::function<void()>& pause) -> std::string {
        RestoreCheckpoint = [&](const char* step) {
            if (std::string(step) == "recorded") pause();
        };
        TUnZipper u;
        return std::to_string(RestoreDataFolder(u, data, archive, RestoreScope::Full).files);
    });
    ASSERT_TRUE(restore.Paused());
    try {
        CegLetrehozasJelIr("004");
        ADD_FAILURE() << "marked";
    } catch (const std::exception& e) {
        EXPECT_EQ(
            std::string(e.what()),
            "Ebben az adatkönyvtárban egy visszatöltés folyamatban van (ezen vagy egy másik munkaállomáson), "
            "ezért a rögzítés nem történt meg: a táblák a korábbi állapotukban vannak. Kérem, várja meg a "
            "végét, és ismételje meg!");
    }
    EXPECT_FALSE(CegLetrehozasJelVan("004"));
    EXPECT_NE(restore.Go().rfind("error", 0), 0u);
    // The company the restore brought back stays at the next start-up.
    EXPECT_TRUE(FelbeszakadtCegekTorlese().empty());
    EXPECT_EQ(Tables(data), ArchivedTables(archive));
}

// A backup that waits for the folder says what it waits for before it
// gives up, named from what the holder leaves in the folder (a restore's
// record, a company's creation mark, else a save; another backup), and
// stops at the first word when told to: nothing archived. The other side's work is not
// disturbed: the restore still swaps its tables in.
TEST_F(BackupTest, ABackupWaitingForTheFolderSaysForWhatAndCanBeStopped) {
    const ChangedSinceBackup sets = ChangeAfterBackup();
    const std::string others = " folyamatban van (ezen vagy egy másik munkaállomáson)";
    struct Case {
        const char* holder;
        std::string said;
    };
    const Case cases[] = {
        {"restore", "Ebben az adatkönyvtárban egy visszatöltés" + others},
        {"company", "Ebben az adatkönyvtárban a(z) 003 kódú cég létrehozása" + others},
        {"save", "Ebben az adatkönyvtárban több tábla rögzítése" + others},
        {"backup", "Az adatkönyvtár mentése" + others},
    };
    struct Told {
        std::vector<std::string> holders;
        std::vector<int> waited;
    };
    static Told* told = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        const std::string holder = c.holder;
        testsupport::PausedProcess other([&](const std::function<void()>& pause) -> std::string {
            if (holder == "restore") {
                RestoreCheckpoint = [&](const char* step) {
                    if (std::string(step) == "recorded") pause();
                };
                TUnZipper u;
                return std::to_string(
                    RestoreDataFolder(u, data, sets.archive, RestoreScope::AllCompanies).files);
            }
            if (holder == "company") {
                CegLetrehozasJelIr("003");
                pause();
                CegLetrehozasJelTorol("003");
                return "made";
            }
            db::FolderGate gate(data, holder == "save" ? db::FolderGate::Commit : db::FolderGate::Copy);
            pause();
            return "held";
        });
        ASSERT_TRUE(other.Paused());
        Told seen;
        told = &seen;
        const auto previous =
            db::FolderGate::SetWaiter([](const std::string& h, db::FolderGate::Kind, int ms) {
                told->holders.push_back(h);
                told->waited.push_back(ms);
                return ms < 0;  // stopped at the first word
            });
        TZipper z;
        const std::string archive = Archive("TR19_19-05-02_14-32-00.zip");
        EXPECT_THROW(BackupDataFolder(z, data, archive), db::GateCancelled);
        db::FolderGate::SetWaiter(previous);
        told = nullptr;
        ASSERT_EQ(seen.holders.size(), 2u);
        EXPECT_EQ(seen.holders[0], c.said);
        EXPECT_GE(seen.waited[0], db::FolderGate::kFirstWord);
        EXPECT_EQ(seen.waited[1], -1);  // told the wait is over
        EXPECT_FALSE(fs::exists(archive));
        const std::string done = other.Go();
        if (holder == "restore") {
            EXPECT_EQ(done, std::to_string(sets.companyTables));
            sets.PutBack(data);
        }
    }
}

// A save over several tables that meets a restore in its swap waits for it,
// naming it; its tables read before the swap, it is refused and nothing of
// it is in the folder. A save started after the swap lands in the restored
// files.
class SaveBesideRestoreTest : public BackupTest {
protected:
    // One transaction over both files; or, as the payroll save takes them,
    // a one-file transaction for each that holds the gate all the same.
    void SaveMeetsARestore(bool oneFileEach) {
        const ChangedSinceBackup sets = ChangeAfterBackup();
        const auto holder = db::FolderGate::SetHolder(DataFolderGateHolder);
        os::ScopeGuard holderBack([holder] { db::FolderGate::SetHolder(holder); });
        const auto table = [](const char* name) {
            auto t = std::make_unique<db::Table>();
            t->DatabaseName = AktualisAlias;
            t->TableName = name;
            t->Open();
            return t;
        };
        auto employees = table("Dolgozo_001");
        auto history = table("DolgRegi_001");
        const std::string number = oneFileEach ? "66666666666" : "55555555555";
        const auto save = [&] {
            std::optional<db::Transaction> first, second;
            if (oneFileEach) {
                constexpr auto kGate = db::Transaction::Gate::Always;
                first.emplace(std::vector<db::Table*>{history.get()}, std::string(), kGate);
                second.emplace(std::vector<db::Table*>{employees.get()}, std::string(), kGate);
            } else {
                first.emplace(std::vector<db::Table*>{employees.get(), history.get()});
            }
            testsupport::AddEmployees(*employees, {{number.c_str(), "Kiss Géza"}});
            if (second) second->Commit();
            first->Commit();
        };
        testsupport::RestoreHeldAtItsSwap restore(data, sets.archive, RestoreScope::AllCompanies);
        ASSERT_TRUE(restore.Paused());
        try {
            save();
            ADD_FAILURE() << "saved";
        } catch (const db::EngineError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "A céget egy másik munkaállomás visszatöltése lecserélte. Válassza ki újra a céget!");
        }
        ASSERT_FALSE(restore.told.empty());
        EXPECT_EQ(
            restore.told[0],
            "Ebben az adatkönyvtárban egy visszatöltés folyamatban van (ezen vagy egy másik munkaállomáson)");
        EXPECT_EQ(restore.restored, std::to_string(sets.companyTables));
        EXPECT_EQ(Tables(data), sets.newSet);
        employees = table("Dolgozo_001");
        history = table("DolgRegi_001");
        save();
        EXPECT_TRUE(table("Dolgozo_001")->Locate("DG_TORZSSZAM", db::Variant(number)));
    }
};

TEST_F(SaveBesideRestoreTest, ASaveOverSeveralTablesWaitsForARestoreAndIsRefusedWhenItsFilesWereReplaced) {
    SaveMeetsARestore(false);
}

TEST_F(SaveBesideRestoreTest, OneFileTransactionsHoldingTheGateAreRefusedAsOne) { SaveMeetsARestore(true); }

// A table another workstation's restore replaced under an open table of this
// program refuses a write, and says what happened and what to do.
TEST_F(BackupTest, AWriteToATableARestoreReplacedSaysSo) {
    const ChangedSinceBackup sets = ChangeAfterBackup();
    db::Table open;
    open.DatabaseName = AktualisAlias;
    open.TableName = "Dolgozo_001";
    open.Open();
    {
        testsupport::PausedProcess other([&](const std::function<void()>&) {
            TUnZipper u;
            return std::to_string(
                RestoreDataFolder(u, data, sets.archive, RestoreScope::Company, "001").files);
        });
        EXPECT_NE(other.Go().rfind("error", 0), 0u);
    }
    try {
        testsupport::AddEmployees(open, {{"55555555555", "Kiss Géza"}});
        ADD_FAILURE() << "written";
    } catch (const db::EngineError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Dolgozo_001: A céget egy másik munkaállomás visszatöltése lecserélte. Válassza ki újra a "
                  "céget!");
    }
}

// A restore at work in another copy of the program on this computer (one
// computer name) is left alone by a start-up, which says nothing of it, and
// refuses a second restore, which changes nothing; it then swaps in every
// table it staged. Held while it extracts, after it recorded its swap, and
// part-way through the swap.
TEST_F(BackupTest, ARestoreAtWorkIsLeftAloneAndASecondOneIsRefused) {
    const ChangedSinceBackup sets = ChangeAfterBackup();
    const std::string& archive = sets.archive;
    struct Case {
        const char* step;
        int at;
    };
    const Case cases[] = {{"extracting", 2}, {"recorded", 1}, {"renamed", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step) + " " + std::to_string(c.at));
        testsupport::PausedProcess other([&](const std::function<void()>& pause) {
            int count = 0;
            const auto reached = [&](const char* step) {
                if (c.step == std::string(step) && ++count == c.at) pause();
            };
            RestoreCheckpoint = reached;
            TUnZipper u;
            u.OnEndUnZip = [&](TUnZipper*, int, const std::string&) { reached("extracting"); };
            return std::to_string(RestoreDataFolder(u, data, archive, RestoreScope::AllCompanies).files);
        });
        ASSERT_TRUE(other.Paused());
        const auto atWork = Folder(data);

        // The start-up of another copy of the program.
        EXPECT_TRUE(CompleteInterruptedRestore(data).empty());
        RemoveLeftovers(data);
        EXPECT_EQ(Folder(data), atWork);
        TUnZipper u;
        try {
            RestoreDataFolder(u, data, archive, RestoreScope::Company, "001");
            ADD_FAILURE() << "restored";
        } catch (const RestoreError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Egy másik visszatöltés folyamatban van ebben az adatkönyvtárban (ezen vagy egy másik "
                      "munkaállomáson)! Kérem, várja meg a végét, és ismételje meg!");
        }
        EXPECT_EQ(Folder(data), atWork);

        EXPECT_EQ(other.Go(), std::to_string(sets.companyTables));
        EXPECT_EQ(Tables(data), sets.newSet);
        EXPECT_TRUE(CompleteInterruptedRestore(data).empty());
        for (const auto& [name, digest] : Folder(data)) EXPECT_NE(name[0], '.') << name;
        sets.PutBack(data);
    }
}

// A data folder the restore cannot make its staging folder in names the
// cause in Hungarian, and nothing changes.
TEST_F(BackupTest, AFolderTheRestoreCannotWriteNamesItsCause) {
    const std::string archive = Backup();
    struct Case {
        const char* what;
        std::string folder;
        std::function<void()> make, undo;
        const char* cause;
    };
    const std::string file = home.Path() + "/fajl";
    const Case cases[] = {
        {"a file in the folder's place", file, [&] { Put(file, "x"); }, [&] { fs::remove(file); },
         "az útvonal egyik tagja nem mappa"},
        // The superuser writes into a read-only folder all the same.
        {"read-only data folder", data,
         [&] { fs::permissions(data, fs::perms::owner_write, fs::perm_options::remove); },
         [&] { fs::permissions(data, fs::perms::owner_write, fs::perm_options::add); },
         "nincs jogosultság a fájlhoz vagy a mappához"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.folder == data && geteuid() == 0) continue;
        c.make();
        const auto before = Folder(data);
        TUnZipper u;
        try {
            RestoreDataFolder(u, c.folder, archive, RestoreScope::Full);
            ADD_FAILURE() << "restored";
        } catch (const RestoreError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "A visszatöltés mappája nem hozható létre a(z) " + c.folder + " mappában: " + c.cause);
        }
        c.undo();
        EXPECT_EQ(Folder(data), before);
    }
}

// The archive of a small year folder byte for byte: two tables as the engine
// writes them and a plain file, all with one fixed modification time.
TEST_F(BackupTest, ArchiveMatchesTheGoldenFile) {
    const std::string folder = home.Path() + "/Tavrina/2018";
    fs::create_directories(folder);
    const db::FieldDefs defs = {{"KH_KOD", db::FieldType::String, 6, true},
                                {"KH_NEV", db::FieldType::String, 30, false}};
    for (const char* name : {"Kifhely_001", "Kifhely_002"}) {
        db::CreateTable(folder, name, defs, "KH_KOD");
        db::Table t;
        t.DatabaseName = folder;
        t.TableName = name;
        t.Open();
        for (const char* row : {"000001", "000002"}) {
            t.Append();
            t.FieldByName("KH_KOD").SetAsString(row);
            t.FieldByName("KH_NEV").SetAsString(std::string("Pénztár ") + row);
            t.Post();
        }
    }
    Put(folder + "/Naplo.txt", "2019.05.02 14:30:04 Mentés\r\n");
    tm local{};
    local.tm_year = 119, local.tm_mon = 4, local.tm_mday = 2, local.tm_hour = 14, local.tm_min = 30;
    local.tm_sec = 4, local.tm_isdst = -1;
    const timespec times[2] = {{mktime(&local), 0}, {mktime(&local), 0}};
    for (const char* name : {"Kifhely_001.DB", "Kifhely_002.DB", "Naplo.txt"})
        ASSERT_EQ(utimensat(AT_FDCWD, (folder + "/" + name).c_str(), times, 0), 0) << name;

    const std::string archive = home.Path() + "/TR18_19-05-02_14-30-05.zip";
    TZipper z;
    EXPECT_EQ(BackupDataFolder(z, folder, archive), 3);
    std::string out;
    EXPECT_EQ(testsupport::RunCommand("unzip -t '" + archive + "'", &out), 0) << out;
    // Each table is archived as the very bytes of its file.
    const std::string unpacked = home.Path() + "/unpacked";
    ASSERT_EQ(testsupport::RunCommand("unzip -q -d '" + unpacked + "' '" + archive + "'", &out), 0) << out;
    for (const char* name : {"Kifhely_001.DB", "Kifhely_002.DB", "Naplo.txt"})
        EXPECT_EQ(Get(unpacked + "/Tavrina/2018/" + name), Get(folder + "/" + name)) << name;
    EXPECT_TRUE(testsupport::MatchesGolden("backup/golden/DataFolderBackup", "small-year-folder",
                                           Get(archive), testsupport::Encoding::Utf8, "expected.zip"));
}

namespace {

// The names in a folder that start with `prefix`.
std::vector<std::string> Named(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A backup in a child process that stops after its first archived file:
// killed there, or (live) waiting there until `go` is written to or closed.
pid_t StoppedBackup(const std::string& data, const std::string& archive, bool killed, int* go = nullptr) {
    int ready[2], wait[2];
    EXPECT_EQ(pipe(ready), 0);
    EXPECT_EQ(pipe(wait), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        close(wait[1]);
        TZipper z;
        bool first = true;
        z.OnEndZip = [&](TZipper*, const std::string&, std::int64_t, std::int64_t, std::int64_t) {
            if (!std::exchange(first, false)) return;
            if (killed) raise(SIGKILL);
            (void)!write(ready[1], "x", 1);
            char c;
            (void)!read(wait[0], &c, 1);
        };
        try {
            BackupDataFolder(z, data, archive);
        } catch (...) {
            _exit(1);
        }
        _exit(0);  // never back into the test runner
    }
    close(ready[1]);
    close(wait[0]);
    if (killed) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        close(wait[1]);
    } else {
        char c;
        EXPECT_EQ(read(ready[0], &c, 1), 1);
        *go = wait[1];
    }
    close(ready[0]);
    return child;
}

}  // namespace

// A killed backup leaves its copies of the tables and its unfinished archive;
// the next backup and the next start remove them, but never those of a
// backup still running in another process.
TEST_F(BackupTest, WhatAKilledBackupLeftGoesAtTheNextBackupOrStart) {
    const std::string memory = BackupMemoryFolder;
    struct Case {
        const char* way;
        std::function<void()> sweep;
    };
    const Case cases[] = {
        {"the next backup", [&] { Backup("TR19_19-05-02_14-30-09.zip"); }},
        {"the next start", [&] { RemoveLeftovers(data); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        int go = -1;
        pid_t live = StoppedBackup(data, Archive("TR19_19-05-02_14-30-01.zip"), false, &go);
        // However the case ends, the live backup does not outlive it.
        const auto end = [&] {
            if (live <= 0) return;
            kill(live, SIGKILL);
            waitpid(live, nullptr, 0);
            close(go);
        };
        const os::ScopeGuard<decltype(end)> ended(end);
        const auto liveCopies = Named(memory, "tavrina-mentes-");
        const auto liveArchives = Named(data + "/Ment", "QJZ");
        ASSERT_EQ(liveCopies.size(), 1u);
        ASSERT_EQ(liveArchives.size(), 1u);
        StoppedBackup(data, Archive("TR19_19-05-02_14-30-02.zip"), true);
        EXPECT_EQ(Named(memory, "tavrina-mentes-").size(), 2u);
        EXPECT_EQ(Named(data + "/Ment", "QJZ").size(), 2u);

        c.sweep();
        EXPECT_EQ(Named(memory, "tavrina-mentes-"), liveCopies);
        EXPECT_EQ(Named(data + "/Ment", "QJZ"), liveArchives);

        // The live backup goes on to a sound archive.
        (void)!write(go, "x", 1);
        close(go);
        int status = 0;
        waitpid(live, &status, 0);
        live = 0;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::string out;
        EXPECT_EQ(testsupport::RunCommand("unzip -tqq '" + Archive("TR19_19-05-02_14-30-01.zip") + "'", &out),
                  0)
            << out;
        EXPECT_TRUE(Named(memory, "tavrina-mentes-").empty());
        EXPECT_TRUE(Named(data + "/Ment", "QJZ").empty());
        EXPECT_FALSE(fs::exists(Archive("TR19_19-05-02_14-30-02.zip")));
        fs::remove(Archive("TR19_19-05-02_14-30-01.zip"));
    }
}

// A table being copied (a killed company switch's), its journal, an archive
// being written and a file being written whole are no data of the folder:
// never archived, and removed at the next start unless a live process owns
// them.
TEST_F(BackupTest, TemporaryFilesAreNeverArchivedAndGoAtTheNextStart) {
    const std::string table = Get(data + "/Dolgozo_001.DB");
    // A restore's swap record and a list exported into the folder, both
    // killed while written, are among them.
    const char* const temporary[] = {"Nyilat_001.DB.tmp40213",
                                     "Nyilat_001.DB.tmp40213-journal",
                                     "M30_002.DB.tmp7",
                                     "QJZa1B2c3",
                                     ".visszatoltes-gep.lst.~tavrina-Ab12Cd",
                                     "Lista.PDF.~tavrina-Ef34Gh"};
    for (const char* name : temporary) Put(data + "/" + name, table);
    const std::string archive = Backup();
    std::string listing;
    ASSERT_EQ(testsupport::RunCommand("unzip -Z1 '" + archive + "'", &listing), 0) << listing;
    for (const char* name : temporary) EXPECT_EQ(listing.find(name), std::string::npos) << name;

    os::OwnedFile live(data + "/Nyilat_002.DB.tmp", os::OwnedFile::Naming::Digits);
    const auto removed = RemoveLeftovers(data);
    EXPECT_EQ(removed.size(), std::size(temporary));
    for (const char* name : temporary) EXPECT_FALSE(fs::exists(data + "/" + name)) << name;
    EXPECT_TRUE(fs::exists(live.Path()));
    EXPECT_EQ(Get(data + "/Dolgozo_001.DB"), table);
}

// A table the archive cannot hold (a folder or a link to nothing in its
// place) is named as damaged: the archive lacks it, and the backup is no
// success.
TEST_F(BackupTest, ATableTheArchiveCannotHoldIsNamed) {
    const std::string table = data + "/Szamfejt_001.DB";
    const std::string sound = Get(table);
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a folder", [&] { fs::create_directories(table + "/in-the-way"); }},
        {"a link to nothing", [&] { fs::create_symlink(data + "/nincs.DB", table); }},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(table);
        c.make();
        std::vector<std::string> damaged;
        TZipper z;
        const std::string archive = Archive("TR19_19-05-02_14-30-0" + std::to_string(++run) + ".zip");
        ASSERT_GT(BackupDataFolder(z, data, archive, &damaged), 0);
        EXPECT_EQ(damaged, std::vector<std::string>{"Szamfejt_001"});
        EXPECT_EQ(ArchivedTables(archive).count("Szamfejt_001.DB"), 0u);
        fs::remove_all(table);
        Put(table, sound);
    }
}

// Entries in a subfolder of the data folder's path are not the folder's
// tables: a restore takes only those directly in it, whatever the scope.
TEST_F(BackupTest, EntriesOfASubfolderAreNotRestored) {
    const std::string archive = Archive();
    const std::string root = home.Path() + "/old";
    const std::string dir = root + "/Tavrina/2019";
    fs::create_directories(dir + "/sub");
    fs::create_directories(dir + "/Dolgozo_0");
    AddEmployee("001", "33333333333", "Új Ede");
    const std::string wanted = Get(data + "/Dolgozo_001.DB");
    Put(dir + "/Dolgozo_001.DB", wanted);
    Put(dir + "/sub/Dolgozo_001.DB", Get(data + "/Dolgozo_002.DB"));
    // "*_???" would take "Dolgozo" + "_" + "0/1".
    Put(dir + "/Dolgozo_0/1.DB", Get(data + "/Dolgozo_002.DB"));
    ASSERT_EQ(testsupport::RunCommand("cd '" + root + "' && zip -q '" + archive +
                                      "' Tavrina/2019/Dolgozo_001.DB Tavrina/2019/sub/Dolgozo_001.DB "
                                      "Tavrina/2019/Dolgozo_0/1.DB"),
              0);
    for (RestoreScope scope : {RestoreScope::Company, RestoreScope::AllCompanies, RestoreScope::Full}) {
        SCOPED_TRACE("scope " + std::to_string(static_cast<int>(scope)));
        Put(data + "/Dolgozo_001.DB", Get(data + "/Dolgozo_002.DB"));
        TUnZipper u;
        const RestoreResult r = RestoreDataFolder(u, data, archive, scope, "001");
        EXPECT_EQ(r.files, 1);
        EXPECT_EQ(Get(data + "/Dolgozo_001.DB"), wanted);
        EXPECT_FALSE(fs::exists(data + "/1.DB"));
    }
}

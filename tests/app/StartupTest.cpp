#include <gtest/gtest.h>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Fomenu.h"
#include "backup/DataFolderBackup.h"
#include "backup/zip/UnZipper.h"
#include "backup/zip/Zipper.h"
#include "controls/DBControls.h"
#include "core/CegTablak.h"
#include "core/DataModule1.h"
#include "core/SegedUnitDb.h"
#include "core/StartValues.h"
#include "core/TableCatalog.h"
#include "core/TableLayouts.h"
#include "masterdata/TorzskezCegek.h"
#include "platform/db/Engine.h"
#include "platform/db/Sqlite.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSet.h"
#include "platform/os/Ownership.h"
#include "platform/os/ScopeGuard.h"
#include "platform/os/System.h"
#include "platform/os/TempDir.h"
#include "support/CompanyFixture.h"
#include "support/DialogTest.h"
#include "support/TestSupport.h"
#include "support/Waits.h"

namespace {

// A machine with an empty home: no alias, no base folder.
class StartupTest : public testsupport::HomeTest {
protected:
    StartupTest() { DM1 = dm.get(); }
    ~StartupTest() override { DM1 = nullptr; }

    // The value-set template open on its user name row.
    struct UserNameRow {
        UserNameRow() {
            table.DatabaseName = AktualisAlias;
            table.TableName = "Ertekkeszlet";
            table.Open();
            EXPECT_TRUE(table.Locate("EK_TIPUS;EK_ERTEK", std::vector<db::Variant>{"0", "02"}));
        }
        db::Table table;
    };
    std::string UserName() { return UserNameRow().table.FieldByName("EK_ERTEKCHAR").AsString(); }

    // Without a company the start-up opens the company register: closed unused.
    static void CloseRegister(testsupport::ScriptedDialogs& dialogs) {
        dialogs.AnswerModal([](QDialog& d) {
            EXPECT_EQ(d.objectName(), "TorzskezCegekForm");
            return 0;
        });
    }

    // A first start, answered with a user name, by a program run of its own.
    void FirstStart() {
        TDM1 firstRun;
        DM1 = &firstRun;
        {
            testsupport::ScriptedDialogs dialogs;
            dialogs.AnswerText("Minta Iroda");
            CloseRegister(dialogs);
            TFomenuForm form;
            EXPECT_EQ(form.FormShow(), StartState::NoCompany);
        }
        DM1 = dm.get();
    }

    std::unique_ptr<TDM1> dm = std::make_unique<TDM1>();
};

TEST_F(StartupTest, FreshMachineGetsAliasFolderAndUserName) {
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerText("  Kft  ");
    CloseRegister(dialogs);
    TFomenuForm form;
    EXPECT_EQ(form.windowTitle(), "Tavrina 2019     Selvo Studio     v.: 19.087");
    EXPECT_EQ(form.FormShow(), StartState::NoCompany);

    ASSERT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_EQ(dialogs.Caption(0), "Felhasználó");
    EXPECT_EQ(dialogs.Shown()[0].text, "Felhasználó neve :");
    EXPECT_EQ(db::Engine::AliasPath(AktualisAlias), home.Path() + "/Tavrina/2019");
    EXPECT_TRUE(LocalShareEllenoriz());
    for (const char* table : {"Cegek", "Dolgozo", "Szamfejt", "NyugP", "MAB12"})
        EXPECT_TRUE(db::TableExists(AktualisAlias, table)) << table;
    EXPECT_EQ(UserName(), "  Kft  ");  // stored as typed

    // No company: only the items that need none are wanted.
    EXPECT_FALSE(form.IsReduced());
    EXPECT_EQ(form.Label2->text(), "");
    EXPECT_TRUE(form.Item("MNU_Torzsk_CegKival")->isEnabled());
    EXPECT_FALSE(form.ItemWanted("MNU_Torzsk_DG"));
    EXPECT_EQ(dm->TableSzamfejt->TableName, "");
    EXPECT_EQ(dm->TableErtekkeszlet->TableName, "");
    EXPECT_EQ(dm->TableMAB04->TableName, "MAB04");
}

TEST_F(StartupTest, BlankUserNameEndsTheProgram) {
    FirstStart();
    {
        UserNameRow row;  // blank the name again
        row.table.Edit();
        row.table.FieldByName("EK_ERTEKCHAR").SetAsString("   ");
        row.table.Post();
    }
    for (bool cancel : {true, false}) {
        testsupport::ScriptedDialogs dialogs;
        if (cancel)
            dialogs.AnswerText("", false);
        else
            dialogs.AnswerText("    ");
        TDM1 run;
        DM1 = &run;
        TFomenuForm form;
        EXPECT_EQ(form.FormShow(), StartState::Ended) << cancel;
        EXPECT_FALSE(run.TableErtekkeszlet->Active());
        DM1 = dm.get();
    }
}

TEST_F(StartupTest, MissingUserNameRowEndsTheProgram) {
    FirstStart();
    UserNameRow().table.Delete();
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(ui::Ok);
    TFomenuForm form;
    EXPECT_EQ(form.FormShow(), StartState::Ended);
    EXPECT_EQ(dialogs.Text(0), "Ertekkeszlet -ből hiányzik a felhsználó!");
}

TEST_F(StartupTest, DamagedTemplateStartsTheReducedMode) {
    FirstStart();
    testsupport::WriteBytes(db::TableFilePath(AktualisAlias, "Dolgozo"), "this is no table");
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(ui::Ok);
    TFomenuForm form;
    form.show();
    EXPECT_EQ(form.FormShow(), StartState::Reduced);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Caption(0), "Üzenet");
    EXPECT_EQ(dialogs.Shown()[0].icon, ui::Icon::Error);
    EXPECT_EQ(
        dialogs.Text(0).rfind("Hiba az adatállományban!\rA program csökkentett módban fog elindulni!\r", 0),
        0u);
    EXPECT_TRUE(form.Label16->isVisible());
    EXPECT_FALSE(form.BitBtn1->isVisible());
    for (const char* name : {"MNU_Torzsk_Kilep", "MNU_Szerviz_Ment", "MNU_Segits_Sugo", "MNU_ProgParam"})
        EXPECT_TRUE(form.ItemWanted(name)) << name;
    for (const char* name : {"MNU_Szerviz_Naptar", "MNU_Torzsk_CegKival", "MNU_Torzsk_CG"})
        EXPECT_FALSE(form.ItemWanted(name)) << name;
    form.close();
}

TEST_F(StartupTest, OneCompanyIsSelectedAtOnce) {
    FirstStart();
    testsupport::MakeCompany("001", "Minta Kft", "Minta");
    testsupport::ScriptedDialogs dialogs;
    TFomenuForm form;
    EXPECT_EQ(form.FormShow(), StartState::CompanySelected);
    EXPECT_EQ(form.Label2->text(), "001");
    EXPECT_EQ(form.Label4->text(), "Minta Kft");
    EXPECT_EQ(form.Label6->text(), "Minta");
    EXPECT_EQ(dm->TableSzamfejt->TableName.substr(9, 3), "001");
    EXPECT_TRUE(form.ItemWanted("MNU_Torzsk_DG"));
    EXPECT_TRUE(form.ItemWanted("MNU_MAdo"));
    EXPECT_TRUE(form.Item("MNU_MAdo")->isEnabled());
    EXPECT_TRUE(form.Item("MNU_Ado_M30ossz")->isVisible());
    EXPECT_FALSE(dm->TableCegek->Active());
}

TEST_F(StartupTest, SeveralCompaniesOpenTheSelectionDialog) {
    FirstStart();
    testsupport::MakeCompany("001", "Első Kft", "Első");
    testsupport::MakeCompany("002", "Második Bt", "Második");
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerModal([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Törzskezelés/Cég kiválasztása");
        dialog.findChild<QToolButton*>("BitBtn2")->click();  // next company
        dialog.findChild<QPushButton*>("BitBtn6")->click();
        return dialog.result();
    });
    TFomenuForm form;
    EXPECT_EQ(form.FormShow(), StartState::CompanySelected);
    EXPECT_EQ(form.Label2->text(), "002");
}

}  // namespace

namespace {

TEST_F(StartupTest, UncaughtErrorIsLoggedWithTheSenderClassAndShown) {
    FirstStart();
    testsupport::ScriptedDialogs dialogs;
    CloseRegister(dialogs);
    TFomenuForm form;
    ASSERT_EQ(form.FormShow(), StartState::NoCompany);
    dialogs.Answer(ui::Ok);
    form.Guarded(form.Item("MNU_Szerviz_Naptar"), [] { throw db::DatabaseError("Valami elromlott"); });
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_EQ(dialogs.Text(1), "Valami elromlott");
    EXPECT_EQ(dialogs.Shown()[1].icon, ui::Icon::Error);
    const std::string log = testsupport::ReadBytes(home.Path() + "/Tavrina/2019/test_app.log");
    const std::string firstLine = log.substr(0, log.find("\r\n"));
    EXPECT_EQ(firstLine.substr(firstLine.size() - 27), " Valami elromlott-->QAction") << firstLine;

    // The note asked for by the menu item; a cancelled note logs none.
    dialogs.AnswerText("", false);
    form.Item("MNU_ProgNaploz")->trigger();
    const std::string after = testsupport::ReadBytes(home.Path() + "/Tavrina/2019/test_app.log");
    EXPECT_NE(after.find(os::Utf8ToCp1250(" Felhasználó által kért naplózás. \r\n   Cég\r\n")),
              std::string::npos);
}

TEST_F(StartupTest, UnwritableLogStillShowsTheOriginalError) {
    FirstStart();
    // A folder where the log file should be: the log cannot be opened.
    std::filesystem::create_directories(home.Path() + "/Tavrina/2019/test_app.log");
    testsupport::ScriptedDialogs dialogs;
    CloseRegister(dialogs);
    TFomenuForm form;
    ASSERT_EQ(form.FormShow(), StartState::NoCompany);
    dialogs.Answer(ui::Ok);
    form.Guarded(form.BitBtn1, [] { throw std::runtime_error("Eredeti hiba"); });
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_EQ(dialogs.Text(1), "Eredeti hiba");
    // The program goes on.
    EXPECT_TRUE(form.Item("MNU_Torzsk_Kilep")->isEnabled());
}

}  // namespace

// A restore stopped after it recorded its swap, or killed once its swap was
// done, is finished by the next start before any table opens, so the
// company's tables come back whole; one killed while it extracts is dropped,
// leaving the tables as they were. The start-up says which, and nothing of a
// restore another copy of the program is still at work on, which ends whole.
TEST_F(StartupTest, AnInterruptedRestoreIsFinishedOrDroppedAndNamedAtTheNextStart) {
    FirstStart();
    testsupport::MakeCompany("001", "Minta Kft", "Minta");
    const std::string data = AliasUtvonal(AktualisAlias);
    const std::string archive = data + "/TR19_19-05-02_14-30-05.zip";
    TZipper z;
    ASSERT_GT(BackupDataFolder(z, data, archive), 0);
    int tables = 0;
    for (const auto& e : std::filesystem::directory_iterator(data))
        tables += e.path().filename().string().ends_with("_001.DB");
    const auto employees = [] {
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = "Dolgozo_001";
        t.Open();
        return t.RecordCount();
    };
    // A restore of company 001 that runs `at` when it reaches `step`
    // ("extracting": its first table extracted).
    const auto restore = [&](const std::string& step, const std::function<void()>& at) {
        RestoreCheckpoint = [&](const char* s) {
            if (step == s) at();
        };
        TUnZipper u;
        u.OnEndUnZip = [&](TUnZipper*, int, const std::string&) {
            if (step == "extracting") at();
        };
        const os::ScopeGuard reset([] { RestoreCheckpoint = nullptr; });
        return std::to_string(RestoreDataFolder(u, data, archive, RestoreScope::Company, "001").files);
    };
    const std::string notDone =
        "A visszatöltés a program leállása miatt nem fejeződött be, ezért nem történt meg: a táblák a "
        "korábbi állapotukban vannak. Kérem, ismételje meg!";
    const std::string done =
        "A program leállása miatt félbeszakadt visszatöltés befejeződött: a táblák a mentés szerinti "
        "állapotukban vannak.";
    enum class Stop { Thrown, Killed, AtWork };
    struct Case {
        const char* step;
        Stop stop;
        int employees;  // afterwards: as archived (none) or as before (one)
        const std::string* message;
    };
    const Case cases[] = {
        {"extracting", Stop::Killed, 1, &notDone},
        {"recorded", Stop::Thrown, 0, &done},
        {"swapped", Stop::Killed, 0, &done},
        {"recorded", Stop::AtWork, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step + std::string(c.stop == Stop::AtWork ? " at work" : ""));
        if (employees() == 0) {
            db::Table t;
            t.DatabaseName = AktualisAlias;
            t.TableName = "Dolgozo_001";
            t.Open();
            testsupport::AddEmployees(t, {{"11111111111", "Új Ede"}});
        }
        std::unique_ptr<testsupport::PausedProcess> atWork;
        if (c.stop == Stop::Thrown) {
            struct Stopped {};
            EXPECT_THROW(restore(c.step, [] { throw Stopped{}; }), Stopped);
        } else if (c.stop == Stop::Killed) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                try {
                    restore(c.step, [] { raise(SIGKILL); });
                } catch (...) {
                }
                _exit(0);  // never back into the test runner
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        } else {
            atWork = std::make_unique<testsupport::PausedProcess>(
                [&](const std::function<void()>& pause) { return restore(c.step, pause); });
            ASSERT_TRUE(atWork->Paused());
        }

        TDM1 run;  // a program run of its own
        DM1 = &run;
        {
            testsupport::ScriptedDialogs dialogs;
            if (c.message) dialogs.Answer(ui::Ok);
            TFomenuForm form;
            EXPECT_EQ(form.FormShow(), StartState::CompanySelected);
            if (c.message) {
                EXPECT_EQ(dialogs.Text(0), *c.message);
                EXPECT_EQ(dialogs.Caption(0), "Üzenetkezelő");
            }
        }
        DM1 = dm.get();
        // The restore at work was left alone: it swaps in every table it staged.
        if (atWork) {
            EXPECT_EQ(atWork->Go(), std::to_string(tables));
        }
        EXPECT_EQ(employees(), c.employees);
        for (const auto& e : std::filesystem::directory_iterator(data))
            EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
    }
}

// What killed runs left and no live process owns is gone after the next
// start: a switch's temporary table and its journal, a backup's copies of the
// tables (in the memory folder and the temporary folder) and its unfinished
// archive, an export's page pictures, a search's copy of a dBASE file, the
// temporaries of files written whole (a restore's record, a 1908 file, a
// bank or fund file, a PDF, the engine's configuration; an earlier version's
// beside its target). A table another workstation is making, a live
// export's pictures and a bank file being written stay, and so do the user's
// files that only look like temporaries, also after a write into their
// folder, whether the program's or one the user chose.
TEST_F(StartupTest, TheStartRemovesWhatKilledRunsLeft) {
    FirstStart();
    testsupport::MakeCompany("001", "Minta Kft", "Minta");
    const std::string data = AliasUtvonal(AktualisAlias);
    const std::string memory = home.Path() + "/shm";
    const std::string savedMemory = BackupMemoryFolder;
    BackupMemoryFolder = memory;
    const std::string temp = os::TempFolder();
    const std::string base = os::BaseFolder();
    const std::vector<std::string> left = {data + "/Nyilat_001.DB.tmp55",
                                           data + "/Nyilat_001.DB.tmp55-journal",
                                           data + "/Ment/QJZx8Tq2a",
                                           data + "/.visszatoltes-gep.lst.~tavrina-Qr90St",
                                           memory + "/tavrina-mentes-Ab12Cd/Tavrina/2019/Cegek.DB",
                                           temp + "/tavrina-mentes-Ef34Gh/Tavrina/2019/Cegek.DB",
                                           temp + "/tavrina-pdf-Ij56Kl/~tmpim1",
                                           temp + "/tblsearch-Mn78Op/cegek.DB",
                                           base + "/ADATSZLG/2019/MAB/MAB_1903_E.xml.~tavrina-Uv12Wx",
                                           base + "/ADATSZLG/2019/BankiUtOTP/Ut190410.txt.~tavrina-Yz34Ab",
                                           base + "/ADATSZLG/2019/MNYP_0001/03/Tetel.txt.~tavrina-Cd56Ef",
                                           base + "/PDF/2019/001/Berlap.PDF.tmpGh78Ij",
                                           os::ConfigFolder() + "/engine.cfg.tmpKl90Mn"};
    for (const std::string& path : left) testsupport::WriteBytes(path, "left");
    testsupport::WriteBytes(base + "/PDF/2019/001/Berlap.PDF", "the list");
    const std::string chosen = home.Path() + "/sajat-mappa";
    const std::vector<std::string> users = {base + "/PDF/2019/jelentes.tmpABCDEF",
                                            base + "/ADATSZLG/2019/UTAL/sajat.tmp123456",
                                            data + "/feljegyzes.tmpAb12Cd", chosen + "/berlista.tmp2019AB"};
    for (const std::string& path : users) testsupport::WriteBytes(path, "the user's");
    const os::OwnedFile making(data + "/M30_002.DB.tmp", os::OwnedFile::Naming::Digits);
    const os::TempDir exporting("tavrina-pdf");
    // Another copy of the program writing a bank file.
    const os::AtomicFileWriter sending(base + "/ADATSZLG/2019/BankiUtOTP/Ut190411.txt");

    testsupport::ScriptedDialogs dialogs;
    TFomenuForm form;
    EXPECT_EQ(form.FormShow(), StartState::CompanySelected);
    BackupMemoryFolder = savedMemory;
    for (const std::string& path : left) EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const std::string& folder : {memory + "/tavrina-mentes-Ab12Cd", temp + "/tavrina-mentes-Ef34Gh",
                                      temp + "/tavrina-pdf-Ij56Kl", temp + "/tblsearch-Mn78Op"})
        EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
    EXPECT_TRUE(std::filesystem::exists(making.Path()));
    EXPECT_TRUE(std::filesystem::exists(exporting.Path()));
    EXPECT_TRUE(std::filesystem::exists(sending.TempPath()));
    // A file written into each of the user's folders.
    for (const std::string& path : users) {
        const std::string folder = std::filesystem::path(path).parent_path().string();
        os::WriteFileAtomic(folder + "/Ut190412.txt", "written");
        EXPECT_EQ(os::ReadFile(path), "the user's") << path;
    }
}

namespace {

// Runs `work` in a child process, which `work` kills, and waits for it.
void KilledChild(const std::function<void()>& work) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        work();
        _exit(0);  // never back into the test runner
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// The next start, with the company selected, every box answered Ok: the
// first box it shows.
ui::DialogRequest FirstMessageOfTheNextStart() {
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(ui::Ok);
    TFomenuForm form;
    EXPECT_EQ(form.FormShow(), StartState::CompanySelected);
    EXPECT_FALSE(dialogs.Shown().empty());
    return dialogs.Shown().empty() ? ui::DialogRequest{} : dialogs.Shown().front();
}

}  // namespace

// Two files written as one set into a folder of the user's, killed before
// both were whole and after: the next start puts both back or lands both,
// before any sweep, and says which in a box.
TEST_F(StartupTest, AFileSetKilledPartWayIsUndoneOrFinishedAndNamedAtTheNextStart) {
    FirstStart();
    testsupport::MakeCompany("001", "Minta Kft", "Minta");
    const std::string folder = home.Path() + "/kimenet";
    const std::vector<std::string> files = {folder + "/F0.txt", folder + "/F1.txt"};
    struct Case {
        int killAt;  // the step of the set (FileSetWriter::SetStepCheckpoint)
        const char* content;
        std::string message;
        ui::Icon icon;
    };
    const Case cases[] = {
        {2, "old",
         "A(z) " + files[0] + ", " + files[1] +
             " fájlok írása a program leállása miatt nem fejeződött be, ezért visszavonásra került: a "
             "fájlok a korábbi állapotukban vannak. Kérem, ismételje meg!",
         ui::Icon::Warning},
        {6, "new",
         "A(z) " + files[0] + ", " + files[1] +
             " fájlok írása a program leállása miatt félbeszakadt, de most befejeződött: mindegyik fájl "
             "az új tartalmával elkészült.",
         ui::Icon::Information},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        std::filesystem::create_directories(folder);
        for (const std::string& f : files) os::WriteFileAtomic(f, "old");
        static int killAt;
        killAt = c.killAt;
        KilledChild([&files] {
            os::FileSetWriter::SetStepCheckpoint([](int step) {
                if (step == killAt) raise(SIGKILL);
            });
            os::FileSetWriter set(files);
            for (size_t i = 0; i < files.size(); ++i) set.Write(i, "new");
            set.Commit();
        });
        const ui::DialogRequest said = FirstMessageOfTheNextStart();
        EXPECT_EQ(said.text.toStdString(), c.message);
        EXPECT_EQ(said.icon, c.icon);
        for (const std::string& f : files) EXPECT_EQ(os::ReadFile(f), c.content) << f;
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
        EXPECT_EQ(n, files.size());
    }
}

// A save over twelve tables (two connections) killed between its two
// commits is undone by the next start before any table opens, and the user
// is told so.
TEST_F(StartupTest, ASaveKilledBetweenItsCommitsIsUndoneAndNamedAtTheNextStart) {
    FirstStart();
    testsupport::MakeCompany("001", "Minta Kft", "Minta");
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        names.push_back("Lap" + std::to_string(i) + "_001");
        db::CreateTable(AktualisAlias, names.back(), {{"K", db::FieldType::String, 6}}, "K");
    }
    KilledChild([&names] {
        std::vector<std::unique_ptr<db::Table>> tables;
        std::vector<db::Table*> all;
        for (const std::string& name : names) {
            tables.push_back(std::make_unique<db::Table>());
            tables.back()->DatabaseName = AktualisAlias;
            tables.back()->TableName = name;
            tables.back()->Open();
            all.push_back(tables.back().get());
        }
        db::Transaction tx(all, "Az 1908M összesítés");
        for (db::Table* t : all) {
            t->Append();
            t->FieldByName("K").SetAsString("új");
            t->Post();
        }
        db::Transaction::SetCommitCheckpoint([](size_t) { raise(SIGKILL); });
        tx.Commit();
    });
    EXPECT_EQ(FirstMessageOfTheNextStart().text.toStdString(),
              "Az 1908M összesítés a program leállása miatt nem fejeződött be, ezért visszavonásra került: a "
              "táblák a korábbi állapotukban vannak. Kérem, ismételje meg!");
    for (const std::string& name : names) {
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = name;
        t.Open();
        EXPECT_EQ(t.RecordCount(), 0) << name;
    }
}

TEST_F(StartupTest, MaintenanceItemsOpenTheirFormsOnTheSelectedCompany) {
    FirstStart();
    testsupport::MakeCompany("001", "Minta Kft", "Minta");
    testsupport::ScriptedDialogs dialogs;
    TFomenuForm form;
    ASSERT_EQ(form.FormShow(), StartState::CompanySelected);
    struct Case {
        const char* item;
        const char* form;
        db::Table* table;
    };
    const Case cases[] = {
        {"MNU_Torzsk_KH", "TorzskezKifhelyForm", dm->TableKifhely},
        {"MNU_Torzsk_MH", "TorzskezMhelyForm", dm->TableMhely},
        {"MNU_Szerviz_EK", "SzervizErtekkeszletForm", dm->TableErtekkeszlet},
        {"MNU_Szerviz_Naptar", "SzervizNaptarForm", dm->TableNaptar},
        {"MNU_Torzsk_JC", "TorzskezJogcimForm", dm->TableJogcim},
        {"MNU_Torzsk_RJ", "TorzskezRJogcimForm", dm->TableRJogcim},
        {"MNU_Torzsk_DG", "TorzskezDolgozoForm", dm->TableDolgozo},
    };
    for (const Case& c : cases) {
        dialogs.AnswerModal([&c](QDialog& d) {
            EXPECT_EQ(d.objectName(), c.form);
            EXPECT_TRUE(c.table->Active()) << c.form;
            return int(QDialog::Rejected);
        });
        form.Item(c.item)->trigger();
        // Freed without closing, the form still puts its tables back.
        EXPECT_FALSE(c.table->Active()) << c.form;
        for (db::Table* t : {dm->TableKifhely, dm->TableJogcim, dm->TableDolgozo}) {
            EXPECT_FALSE(t->ReadOnly) << c.form << " " << t->Name;
            EXPECT_FALSE(t->Active()) << c.form << " " << t->Name;
        }
        EXPECT_TRUE(dm->TableErtekkeszlet->ReadOnly) << c.form;
        EXPECT_FALSE(dm->TableErtekkeszlet->Active()) << c.form;
    }
    EXPECT_EQ(dm->TableKifhely->TableName, "KifHely_001");
    // The employees' speed button opens the same form.
    dialogs.AnswerModal([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "TorzskezDolgozoForm");
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(form.BitBtn2->isEnabled());
    form.BitBtn2->click();
}

namespace {

TEST_F(StartupTest, ANewUserCreatesTheFirstCompanyAtStartUp) {
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerText("Minta Iroda");
    dialogs.AnswerModal([&dialogs](QDialog& d) {
        auto& reg = static_cast<TTorzskezCegekForm&>(d);
        reg.show();
        reg.BitBtn5->click();  // Felvitel
        EXPECT_EQ(reg.CG_KOD->Text(), "001");
        QTest::keyClicks(reg.CG_NEV, "Minta Kft");
        QTest::keyClicks(reg.CG_RNEV, "Minta");
        QTest::keyClicks(reg.CG_ADOSZAM, "12345678142");
        dialogs.Answer(ui::Yes);  // "Valóban végrehajtja a rögzítést?"
        reg.BitBtn11->click();
        EXPECT_TRUE(reg.UjCegKesz);
        return 0;
    });
    TFomenuForm form;
    EXPECT_EQ(form.FormShow(), StartState::CompanySelected);
    EXPECT_EQ(form.Label2->text(), "001");
    EXPECT_EQ(form.Label4->text(), "Minta Kft");
    for (const char* table : {"Ertekkeszlet_001", "Dolgozo_001", "DolgRegi_001", "Szamfejt_001"})
        EXPECT_TRUE(db::TableExists(AktualisAlias, table)) << table;
    EXPECT_TRUE(form.ItemWanted("MNU_Torzsk_KH"));
}

}  // namespace

namespace {

// The year folder's table files with their contents.
std::map<std::string, std::string> TableFiles() {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(AliasUtvonal(AktualisAlias)))
        if (e.path().extension() == ".DB")
            files[e.path().filename().string()] = testsupport::ReadBytes(e.path().string());
    return files;
}

TEST_F(StartupTest, ALostCompanyRegisterIsNotMadeAgainWhereCompaniesAreButALostCalendarIs) {
    FirstStart();
    testsupport::MakeCompany("001", "Első Kft", "Első");
    testsupport::MakeCompany("002", "Második Bt", "Második");
    const std::string cegek = db::TableFilePath(AktualisAlias, "Cegek");
    const std::string register_ = testsupport::ReadBytes(cegek);
    std::filesystem::remove(cegek);
    const auto before = TableFiles();
    {
        TDM1 run;  // a program run of its own
        DM1 = &run;
        testsupport::ScriptedDialogs dialogs;
        dialogs.Answer(ui::Ok);
        TFomenuForm form;
        EXPECT_EQ(form.FormShow(), StartState::Reduced);
        EXPECT_EQ(dialogs.Text(0).rfind("Hiba az adatállományban!\r", 0), 0u) << dialogs.Text(0);
        form.close();
        DM1 = dm.get();
    }
    EXPECT_EQ(TableFiles(), before);  // nothing made, nothing changed

    // The register back and the calendar lost instead: the calendar is made
    // again and the start-up goes on to the company selection.
    testsupport::WriteBytes(cegek, register_);
    std::filesystem::remove(db::TableFilePath(AktualisAlias, "Naptar"));
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerModal([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Törzskezelés/Cég kiválasztása");
        dialog.findChild<QPushButton*>("BitBtn6")->click();
        return dialog.result();
    });
    TFomenuForm form;
    EXPECT_EQ(form.FormShow(), StartState::CompanySelected);
    EXPECT_TRUE(db::TableExists(AktualisAlias, "Naptar"));
}

}  // namespace

namespace {

// Where the child making company 002 is killed.
enum class KillPoint { AfterRow, AfterFourthCopy };

// Makes company 002 as the register does (mark, row, table set, mark
// cleared) in a child process, killed with SIGKILL at `point`.
void KilledCreation(KillPoint point) {
    // The copy after the fourth waits on this lock until the kill.
    std::optional<db::sql::Connection> lock;
    if (point == KillPoint::AfterFourthCopy) {
        lock.emplace(db::TableFilePath(AktualisAlias, "Jogcim"), false, false, "Jogcim");
        lock->Exec("BEGIN EXCLUSIVE", "Jogcim");
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        db::Engine::SetLockWait(60000);
        try {
            testsupport::RegisterNewCompany("002", "Félbe", [point] {
                if (point == KillPoint::AfterRow) raise(SIGKILL);
            });
        } catch (...) {
        }
        _exit(0);  // never back into the test runner
    }
    if (point == KillPoint::AfterFourthCopy) {
        // The copy of Jogcim writes into a temporary file beside its target
        // and then waits on the lock: once that file stands, the child waits.
        const std::string target = db::TableFilePath(AktualisAlias, "Jogcim_002");
        auto copyWaits = [&target] {
            std::error_code ec;
            for (const auto& e :
                 std::filesystem::directory_iterator(std::filesystem::path(target).parent_path(), ec))
                if (e.path().string().rfind(target + ".tmp", 0) == 0) return true;
            return false;
        };
        EXPECT_TRUE(QTest::qWaitFor(copyWaits, testsupport::kPatienceMs));
        EXPECT_TRUE(db::TableExists(AktualisAlias, "Dolgozo_002"));
        EXPECT_FALSE(db::TableExists(AktualisAlias, "Jogcim_002"));
        kill(child, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    if (lock) lock->Exec("ROLLBACK", "Jogcim");
}

TEST_F(StartupTest, ACreationKilledPartWayIsGoneOrCompleteAtTheNextStart) {
    FirstStart();
    testsupport::MakeCompany("001", "Első Kft", "Első");
    // A program run of its own, which selects 001 (the only company) after
    // it says which company it removed, if one.
    auto start = [this](bool removes) {
        TDM1 run;
        DM1 = &run;
        testsupport::ScriptedDialogs dialogs;
        if (removes) dialogs.Answer(ui::Ok);
        TFomenuForm form;
        EXPECT_EQ(form.FormShow(), StartState::CompanySelected);
        EXPECT_EQ(form.Label2->text(), "001");
        if (removes) {
            EXPECT_EQ(
                dialogs.Text(0),
                "A(z) 002 kódú cég (Félbe, adószám: 1_______-_-__) létrehozása a program leállása miatt "
                "nem fejeződött be, ezért a cég törlésre került. Kérem, ismételje meg!");
        }
        form.close();
        DM1 = dm.get();
    };
    start(false);
    const auto first = TableFiles();
    for (KillPoint point : {KillPoint::AfterRow, KillPoint::AfterFourthCopy}) {
        KilledCreation(point);
        start(true);
        db::Table cegek;
        cegek.DatabaseName = AktualisAlias;
        cegek.TableName = "Cegek";
        cegek.Open();
        const bool row = cegek.Locate("CG_KOD", db::Variant("002"));
        cegek.Close();
        for (const TableComponent& c : TableComponents()) {
            if (c.set != ComponentSet::Core) continue;
            const std::string table = CompanyTableName(c.baseName, "002");
            if (!row) {
                EXPECT_FALSE(db::TableExists(AktualisAlias, table)) << table;
                continue;
            }
            db::Table t;  // a complete company: every table opens
            t.DatabaseName = AktualisAlias;
            t.TableName = table;
            EXPECT_NO_THROW(t.Open()) << table;
        }
        for (const auto& [name, bytes] : first) {
            if (name.find("_001.") != std::string::npos) {
                EXPECT_EQ(TableFiles()[name], bytes) << name;
            }
        }
    }
}

// A creation the program stopped on an error it could not clean up after (it
// noted so in the mark) and that the user left: the next start removes the
// company and names the error, not a stopped program.
TEST_F(StartupTest, ACreationAnErrorCutShortIsNamedForTheError) {
    FirstStart();
    testsupport::MakeCompany("001", "Első Kft", "Első");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            testsupport::RegisterNewCompany("002", "Félbe", [] {
                CegLetrehozasJelHiba("002");
                _exit(0);  // the user quits the program
            });
        } catch (...) {
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(ui::Ok);
    TFomenuForm form;
    EXPECT_EQ(form.FormShow(), StartState::CompanySelected);
    EXPECT_EQ(dialogs.Text(0),
              "A(z) 002 kódú cég (Félbe, adószám: 1_______-_-__) létrehozása hiba miatt nem fejeződött be, "
              "ezért a cég törlésre került. Kérem, ismételje meg!");
    EXPECT_FALSE(CegLetrehozasJelVan("002"));
}

}  // namespace

namespace {

// Two workstations on one data folder: while one makes company 002, the
// other starts. Its start-up leaves that company alone, and the code cannot
// be taken for a company of its own meanwhile; once the maker is gone (killed
// part-way) the next start-up removes the company and says which it was.
TEST_F(StartupTest, ACompanyStillBeingMadeOnAnotherWorkstationIsLeftAlone) {
    FirstStart();
    testsupport::MakeCompany("001", "Első Kft", "Első");
    // The register's steps up to the filling of the tables, which waits.
    testsupport::CompanyInTheMaking other("002", [] {
        testsupport::AddCompanyRow("002", "Készülő Kft", "Készülő", "12345678142");
        CegTablakLetrehozasa("002");
    });
    ASSERT_TRUE(other.Ready());

    auto cegek = [] {
        std::vector<std::string> codes;
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = "Cegek";
        t.Open();
        for (t.First(); !t.Eof(); t.Next()) codes.push_back(t.FieldByName("CG_KOD").AsString());
        return codes;
    };
    {
        TDM1 run;
        DM1 = &run;
        testsupport::ScriptedDialogs dialogs;
        dialogs.AnswerModal([](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Törzskezelés/Cég kiválasztása");
            return int(QDialog::Rejected);
        });
        TFomenuForm form;
        EXPECT_EQ(form.FormShow(), StartState::NoCompany);
        form.close();
        DM1 = dm.get();
    }
    EXPECT_EQ(cegek(), (std::vector<std::string>{"001", "002"}));
    EXPECT_TRUE(CegLetrehozasJelVan("002"));
    for (const char* t : {"Dolgozo_002", "Hozzatartozo_002"})
        EXPECT_TRUE(db::TableExists(AktualisAlias, t)) << t;
    EXPECT_THROW(CegLetrehozasJelIr("002"), CegLetrehozasFolyamatban);
    CegLetrehozasJelTorol("002");  // not this workstation's to remove
    EXPECT_TRUE(CegLetrehozasJelVan("002"));

    other.Kill();
    {
        TDM1 run;
        DM1 = &run;
        testsupport::ScriptedDialogs dialogs;
        dialogs.Answer(ui::Ok);
        TFomenuForm form;
        EXPECT_EQ(form.FormShow(), StartState::CompanySelected);
        EXPECT_EQ(dialogs.Text(0),
                  "A(z) 002 kódú cég (Készülő Kft, adószám: 12345678-1-42) létrehozása a program leállása "
                  "miatt nem fejeződött be, ezért a cég törlésre került. Kérem, ismételje meg!");
        EXPECT_EQ(dialogs.Shown()[0].icon, ui::Icon::Warning);
        EXPECT_EQ(form.Label2->text(), "001");
        form.close();
        DM1 = dm.get();
    }
    EXPECT_EQ(cegek(), std::vector<std::string>{"001"});
    EXPECT_FALSE(CegLetrehozasJelVan("002"));
    EXPECT_FALSE(db::TableExists(AktualisAlias, "Dolgozo_002"));
}

}  // namespace

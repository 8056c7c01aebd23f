/*
 * Drives the backup and restore form end to end through its buttons, keys and dialogs, against the
 * data folder the BackupTest fixture prepares. Dialogs are answered in one of two ways. A
 * ScriptedDialogs queue is read back by index. Operator replaces the process-wide dialog hook
 * while it lives and answers by the kind and wording of each request. Each test checks the texts,
 * captions, icons and default buttons shown, then compares the folder's files, table digests or
 * dumps with snapshots taken beforehand, so a failed or stopped operation is shown to leave the
 * folder as it was. Failures are provoked from outside: bytes changed in archives, damaged tables,
 * file size limits, folder permissions, a simulated removable volume and a second process holding
 * the folder's gate.
 */
#include "backup/MentesZip.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <regex>

#include "BackupFixture.h"
#include "core/Kivalaszt.h"
#include "platform/db/Transaction.h"
#include "platform/os/Clock.h"
#include "platform/os/DayNumber.h"
#include "platform/os/SystemError.h"
#include "platform/os/Volume.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtString.h"
#include "support/DialogTest.h"
#include "support/Waits.h"

using namespace backuptest;

namespace {

// Answers every dialog: the disk prompts by putting the asked disk into the
// drive, the file dialogs with a path, the rest with OK or Yes; records all.
class Operator : public ui::DialogHook {
public:
    // Installs this object as the dialog hook at once and keeps the hook it replaced. With a null
    // drive, disk prompts are still answered Ok, but no disk is inserted.
    explicit Operator(os::SimulatedVolume* drive = nullptr)
        : drive_(drive), previous_(ui::SetDialogHook(this)) {}
    // Restores the hook that was active at construction, so nested Operators have to end in
    // reverse order of creation.
    ~Operator() override { ui::SetDialogHook(previous_); }
    // Records every request before answering. Disk prompts are recognised by their wording, not by
    // their kind, so that test comes first.
    ui::DialogAnswer Show(const ui::DialogRequest& r) override {
        shown.push_back(r);
        ui::DialogAnswer a;
        std::smatch m;
        const std::string text = r.text.toStdString();
        // For a prompt containing "a(z) 2. lemezt" the group captures "2", so disk is 2.
        if (std::regex_search(text, m, std::regex("a\\(z\\) (\\d+)\\. lemezt"))) {
            const int disk = std::stoi(m[1]);
            disks.push_back(disk);
            // The canceled disk is still recorded in disks. With the default cancelAtDisk of 0, a
            // prompt is canceled only if it asks for disk 0.
            if (disk == cancelAtDisk) {
                a.button = ui::Cancel;
                return a;
            }
            if (drive_) drive_->InsertDisk(disk);
            a.button = ui::Ok;
        } else if (r.kind == ui::DialogKind::OpenFile || r.kind == ui::DialogKind::SaveFile) {
            a.button = ui::Ok;
            a.text = Q(path);
        } else {
            // Prefers Yes whenever the request offers it, so confirmation questions let the
            // operation go on. Otherwise the answer is Ok.
            a.button = r.buttons & ui::Yes ? ui::Yes : ui::Ok;
        }
        return a;
    }
    // Returns the message boxes in the order shown, leaving out any whose text mentions "lemezt",
    // so disk prompts are not counted among the messages.
    std::vector<QString> Messages() const {
        std::vector<QString> out;
        for (const auto& r : shown)
            if (r.kind == ui::DialogKind::Message && r.text.indexOf(QStringLiteral("lemezt")) < 0)
                out.push_back(r.text);
        return out;
    }

    // Path given to every open or save dialog.
    std::string path;
    // Disk number whose prompt is answered with Cancel; 0 cancels none unless disk 0 is asked for.
    int cancelAtDisk = 0;
    // Each disk number asked for, in order, including a canceled one.
    std::vector<int> disks;
    // Every request seen, including file dialogs and disk prompts.
    std::vector<ui::DialogRequest> shown;

private:
    // Not owned; may be null.
    os::SimulatedVolume* drive_;
    ui::DialogHook* previous_;
};

class MentesZipTest : public BackupTest {};

}  // namespace

// The backup proposes alias + date-time in "Ment"; a chosen name that is not
// of that form starts nothing.
TEST_F(MentesZipTest, BackupNameIsProposedAndChecked) {
    // The fixed time 2019-05-02 14:30:05 makes the proposed name TR19_19-05-02_14-30-05.
    os::FixedClock clock(os::EncodeDate(2019, 5, 2) + os::EncodeTime(14, 30, 5));
    TMentesZipForm form;
    struct Case {
        const char* chosen;
        std::vector<const char*> boxes;
    };
    // The checks are case-sensitive: a lowercase alias and an uppercase extension are each refused
    // with #01. A four-digit year with no time fails the length check as well, and that warning
    // comes before #01.
    const Case cases[] = {
        {"tr19_19-05-02_14-30-05.zip", {"A kiválasztott fájlnév nem felel meg az előírásoknak! (#01)"}},
        {"TR19_19-05-02_14-30-05.ZIP", {"A kiválasztott fájlnév nem felel meg az előírásoknak! (#01)"}},
        {"TR19_2019-05-02.zip",
         {"A kiválasztott fájlnév hossza nem megfelelő! (#03)",
          "A kiválasztott fájlnév nem felel meg az előírásoknak! (#01)"}},
    };
    for (const Case& c : cases) {
        testsupport::ScriptedDialogs script;
        script.AnswerText(Q(data + "/Ment/" + c.chosen));
        // One Ok is queued for each expected warning, after the answer to the save dialog.
        for (size_t i = 0; i < c.boxes.size(); ++i) script.Answer(ui::Ok);
        form.BitBtn1->click();
        // The save dialog plus one box per warning. Any further box, such as a success message,
        // would break this count.
        ASSERT_EQ(script.Shown().size(), c.boxes.size() + 1) << c.chosen;
        const ui::DialogRequest& save = script.Shown()[0];
        EXPECT_EQ(save.caption, "Célkönyvtár kiválasztása");
        // The proposed value has no extension; the extension is added elsewhere, as the next test
        // shows.
        EXPECT_EQ(save.value, Q(data + "/Ment/TR19_19-05-02_14-30-05"));
        EXPECT_EQ(save.fileOptions, ui::DontConfirmOverwrite);
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(script.Text(i + 1), c.boxes[i]);
            EXPECT_EQ(script.Shown()[i + 1].icon, ui::Icon::Warning);
        }
    }
    // Ment exists after the refused attempts, yet the first refused name left no archive behind.
    EXPECT_TRUE(fs::is_directory(data + "/Ment"));
    EXPECT_FALSE(fs::exists(data + "/Ment/tr19_19-05-02_14-30-05.zip"));
}

// Accepting the proposed name as it stands: the dialog's default extension
// makes it the archive's name, and the backup runs.
TEST_F(MentesZipTest, AcceptedProposedNameGetsTheZipExtension) {
    os::FixedClock clock(os::EncodeDate(2019, 5, 2) + os::EncodeTime(14, 30, 5));
    TMentesZipForm form;
    testsupport::ScriptedDialogs script;
    // The save dialog is answered by echoing back its own proposed value, which has no extension.
    // The queued Ok closes the closing message.
    script.Then([](const ui::DialogRequest& r) { return ui::DialogAnswer{ui::Ok, r.value, 0}; });
    script.Answer(ui::Ok);
    form.BitBtn1->click();
    ASSERT_EQ(script.Shown().size(), 2u);
    const std::string archive = data + "/Ment/TR19_19-05-02_14-30-05.zip";
    std::string listing;
    // unzip -Z1 prints one entry name per line and wc -l counts them. The form's packed-file count
    // must equal that number.
    ASSERT_EQ(testsupport::RunCommand("unzip -Z1 '" + archive + "' | wc -l", &listing), 0);
    EXPECT_EQ(script.Text(1), std::to_string(std::stoi(listing)) + " Fájl sikeresen becsomagolva!");
    EXPECT_EQ(script.Shown()[1].icon, ui::Icon::None);
}

// Backup, then a restore of company 001 through the form: the counts in the
// messages, and the company table open again afterwards.
TEST_F(MentesZipTest, BackupAndRestoreOfACompanyThroughTheForm) {
    TMentesZipForm form;
    Operator op;
    // Archive() with no argument gives the default archive path in Ment.
    op.path = Archive();
    form.BitBtn1->click();
    std::string listing;
    ASSERT_EQ(testsupport::RunCommand("unzip -Z1 '" + op.path + "' | wc -l", &listing), 0);
    ASSERT_EQ(op.Messages().size(), 1u);
    EXPECT_EQ(op.Messages()[0],
              QString::number(std::stoi(listing)) + QStringLiteral(" Fájl sikeresen becsomagolva!"));
    EXPECT_EQ(op.shown.back().icon, ui::Icon::None);
    EXPECT_EQ(op.shown.back().caption, "Üzenetkezelő");

    // Digests of the tables inside the archive, taken before the live tables are changed.
    const auto archived = ArchivedTables(op.path);
    // Both companies change after the backup. Restoring 001 must revert only 001's tables, while
    // 002's change has to survive.
    AddEmployee("001", "33333333333", "Új Ede");
    AddEmployee("002", "44444444444", "Új Feri");
    const auto changed = Tables(data);
    // Index 1 is the page holding the restore controls. Frissit refreshes the company labels from
    // the code typed in.
    form.PageControl1->setCurrentIndex(1);
    form.MaskEdit1->setText("001");
    form.Frissit();
    EXPECT_EQ(form.Label4->text(), "Első Kft");
    EXPECT_EQ(form.Label5->text(), "Első");
    // Cleared so that index 0 is the restore's first request.
    op.shown.clear();
    form.BitBtn6->click();
    ASSERT_GE(op.shown.size(), 3u);
    EXPECT_EQ(op.shown[0].text, "Biztos benne, hogy a(z) 001 céget szeretné visszatölteni?");
    EXPECT_EQ(op.shown[0].defaultButton, ui::No);
    EXPECT_EQ(op.shown[0].icon, ui::Icon::Question);
    EXPECT_EQ(op.shown[1].caption, "Visszatöltendő mentés kiválasztása");
    EXPECT_EQ(op.shown[1].filter, "Zip File (TR19_\?\?-\?\?-\?\?_\?\?-\?\?-\?\?.zip)");
    EXPECT_EQ(op.shown[1].value, Q(data + "/Ment"));
    int restored = 0;
    // The "_001.DB" suffix marks a company table. For example, Dolgozo_001.DB must match the
    // archive, while Cegek.DB must keep its changed digest. at() throws if a table is missing from
    // either snapshot.
    for (const auto& [name, digest] : Tables(data)) {
        const bool company = name.size() > 7 && name.compare(name.size() - 7, 7, "_001.DB") == 0;
        restored += company;
        EXPECT_EQ(digest, company ? archived.at(name) : changed.at(name)) << name;
    }
    ASSERT_EQ(op.Messages().size(), 2u);
    // The reported count must equal the number of company tables found above.
    EXPECT_EQ(op.Messages()[1], QString::number(restored) + QStringLiteral(" Fájl sikeresen kicsomagolva!"));
    EXPECT_TRUE(DM1->TableCegek->Active());
    EXPECT_TRUE(form.BitBtn6->isEnabled() && form.PageControl1->isEnabled());
}

// A damaged entry or a canceled disk prompt is reported as the form words it
// and changes nothing.
TEST_F(MentesZipTest, FailedRestoresAreReportedAndChangeNothing) {
    const std::string good = Backup();
    std::string bytes = Get(good);
    const std::string entry = "Tavrina/2019/Dolgozo_002.DB";
    const size_t name = bytes.find(entry);
    ASSERT_NE(name, std::string::npos);
    // By the zip local header layout, the byte two before an entry's name is the low byte of its
    // extra-field length. This index therefore lands five bytes into Dolgozo_002.DB's stored data,
    // so only that entry is damaged.
    bytes[name + entry.size() + static_cast<unsigned char>(bytes[name - 2]) + 5] ^= 0x55;
    // The seconds differ from the good archive, so the name still fits the required pattern.
    const std::string flipped = Archive("TR19_19-05-02_14-30-06.zip");
    Put(flipped, bytes);
    const auto before = Folder(data);

    TMentesZipForm form;
    Operator op;
    op.path = flipped;
    form.BitBtn6->click();
    ASSERT_EQ(op.Messages().size(), 2u);
    // The first message is the confirmation. The error names only the damaged entry's file name,
    // without its folder.
    EXPECT_EQ(op.Messages()[1], "Hiba történt a kicsomagoláskor!\rDolgozo_002.DB");
    EXPECT_EQ(op.shown.back().icon, ui::Icon::Error);
    EXPECT_EQ(Folder(data), before);
}

// A damaged payroll table (its tail garbled, its head zeroed, or empty): the
// backup's closing message names it; restoring the company from that archive
// asks first, and No (the default) stops it with the sound table in place;
// Yes restores the rest without it.
TEST_F(MentesZipTest, DamagedTableIsNamedAndNotRestoredUnasked) {
    // Company 001 gets payroll rows so that its payroll table has content to damage.
    AddPayrollRows("001", 40);
    const std::string sound = Get(data + "/Szamfejt_001.DB");
    const struct {
        const char* why;
        std::function<void(const std::string&)> damage;
    } damages[] = {
        {"tail garbled", [](const std::string& f) { GarbleTail(f, 1500); }},
        {"head zeroed", [](const std::string& f) { ZeroHead(f, 100); }},
        {"empty", [](const std::string& f) { Put(f, ""); }},
    };
    TMentesZipForm form;
    int run = 0;
    for (const auto& d : damages) {
        SCOPED_TRACE(d.why);
        // The live table is damaged before the backup, so the archive holds the damaged copy.
        d.damage(data + "/Szamfejt_001.DB");
        // Rounds 1 to 3 give names ending -01, -02 and -03, each distinct and each within the
        // pattern.
        const std::string archive = Archive("TR19_19-05-02_14-30-0" + std::to_string(++run) + ".zip");
        {
            testsupport::ScriptedDialogs script;
            script.AnswerText(Q(archive));
            script.Answer(ui::Ok);
            form.BitBtn1->click();
            ASSERT_EQ(script.Shown().size(), 2u);
            // regex_match must cover the whole text. Any count is accepted, but the warning must
            // name the damaged table after the \r.
            EXPECT_TRUE(std::regex_match(script.Text(1),
                                         std::regex("\\d+ Fájl becsomagolva!\rSérült tábla: Szamfejt_001")))
                << script.Text(1);
            EXPECT_EQ(script.Shown()[1].icon, ui::Icon::Warning);
        }
        // The sound table is put back and an employee added, so a restore would show up as a
        // change to either file.
        Put(data + "/Szamfejt_001.DB", sound);
        AddEmployee("001", "33333333333", "Új Ede");
        const auto before = Folder(data);
        form.MaskEdit1->setText("001");
        {
            testsupport::ScriptedDialogs script;
            // The answers are Yes to the confirmation, the archive path, No to going on without
            // the damaged table, then Ok to the error box.
            script.Answer(ui::Yes).AnswerText(Q(archive)).Answer(ui::No).Answer(ui::Ok);
            form.BitBtn6->click();
            ASSERT_EQ(script.Shown().size(), 4u);
            EXPECT_EQ(script.Text(2),
                      "Sérült tábla: Szamfejt_001\rFolytatja a visszatöltést a sérült táblák nélkül?");
            EXPECT_EQ(script.Shown()[2].defaultButton, ui::No);
            EXPECT_EQ(script.Text(3), "Hiba történt a kicsomagoláskor!\rSérült tábla: Szamfejt_001");
            EXPECT_EQ(script.Shown()[3].icon, ui::Icon::Error);
            // Answering No stops the restore before any file is written, so the added employee
            // stays as well.
            EXPECT_EQ(Folder(data), before);
        }
        {
            testsupport::ScriptedDialogs script;
            // This time Yes is given at the damaged-table question, so the restore goes on without
            // that table.
            script.Answer(ui::Yes).AnswerText(Q(archive)).Answer(ui::Yes).Answer(ui::Ok);
            form.BitBtn6->click();
            ASSERT_EQ(script.Shown().size(), 4u);
            EXPECT_TRUE(std::regex_match(script.Text(3), std::regex("\\d+ Fájl sikeresen kicsomagolva!\r"
                                                                    "Kimaradt sérült tábla: Szamfejt_001")))
                << script.Text(3);
            // The skipped table is left as it was on disk.
            EXPECT_EQ(Get(data + "/Szamfejt_001.DB"), sound);
            // Dolgozo_001 comes back from the archive, so the employee added after the backup is
            // gone.
            EXPECT_EQ(Dump(data + "/Dolgozo_001.DB").find("Új Ede"), std::string::npos);
        }
        form.MaskEdit1->clear();
    }
}

// A backup onto a removable volume of 1.44 MB disks spans it: it asks for
// the disks, numbers the later ones' files, and a restore from it (asking
// for the disks it needs) gives the same tables; Cancel at a disk prompt
// stops a restore with the folder unchanged.
TEST_F(MentesZipTest, SpannedBackupOnRemovableDisks) {
    // A table large enough that the archive cannot fit on one disk, so the backup has to span.
    AddBigTable(data + "/Adat_001.DB", 2000000);
    const std::string mount = home.Path() + "/floppy";
    // 1440 × 1024 = 1457664 bytes, the capacity of one disk.
    os::SimulatedVolume drive(mount, 1457664);
    const std::string archive = mount + "/TR19_19-05-02_14-30-05.zip";
    {
        TMentesZipForm form;
        Operator op(&drive);
        op.path = archive;
        form.BitBtn1->click();
        ASSERT_FALSE(op.Messages().empty());
        EXPECT_NE(op.Messages().back().indexOf(QStringLiteral("Fájl sikeresen becsomagolva!")), -1)
            << op.Messages().back().toStdString();
        EXPECT_GE(op.disks.size(), 2u);
        EXPECT_EQ(op.disks[0], 1);
        EXPECT_EQ(op.disks[1], 2);
        EXPECT_TRUE(fs::exists(drive.DiskFilePath(1, "TR19_19-05-02_14-30-05.zip")));
        // Disk 2 holds the archive's next part under the same name with the extension .002.
        EXPECT_TRUE(fs::exists(drive.DiskFilePath(2, "TR19_19-05-02_14-30-05.002")));
    }
    const std::string employees = Dump(data + "/Dolgozo_001.DB");
    const std::string big = Dump(data + "/Adat_001.DB");
    AddEmployee("001", "33333333333", "Új Ede");
    // The big table is removed so that only a restore from every disk can bring it back. The
    // snapshot is taken after these changes.
    fs::remove(data + "/Adat_001.DB");
    const auto before = Folder(data);
    {
        TMentesZipForm form;
        Operator op(&drive);
        op.path = archive;
        // The prompt for disk 2 is answered with Cancel, so the restore stops partway through the
        // archive.
        op.cancelAtDisk = 2;
        form.MaskEdit1->setText("001");
        form.BitBtn6->click();
        ASSERT_FALSE(op.Messages().empty());
        EXPECT_EQ(op.Messages().back(), "A Felhasználó megszakította a kicsomagolást!");
        EXPECT_EQ(Folder(data), before);
    }
    {
        TMentesZipForm form;
        Operator op(&drive);
        op.path = archive;
        form.MaskEdit1->setText("001");
        form.BitBtn6->click();
        ASSERT_FALSE(op.Messages().empty());
        EXPECT_NE(op.Messages().back().indexOf(QStringLiteral("Fájl sikeresen kicsomagolva!")), -1)
            << op.Messages().back().toStdString();
    }
    // Written as EXPECT_TRUE so that a failure does not print the two large dumps.
    EXPECT_TRUE(Dump(data + "/Adat_001.DB") == big);
    EXPECT_EQ(Dump(data + "/Dolgozo_001.DB"), employees);
}

// A company code that does not exist is refused and emptied; F2 fills in
// the code chosen from the pick list.
TEST_F(MentesZipTest, CompanyCodeField) {
    TMentesZipForm form;
    {
        testsupport::ScriptedDialogs script;
        script.Answer(ui::Ok);
        form.MaskEdit1->setText("009");
        // Called directly, in place of focus leaving the field.
        form.MaskEdit1Exit();
        EXPECT_EQ(script.Text(0), "Ilyen cég nem létezik!");
        EXPECT_EQ(form.MaskEdit1->text(), "");
        EXPECT_EQ(form.Label4->text(), "");
    }
    {
        testsupport::ScriptedDialogs script;
        // The pick list is a modal dialog. The callback types the code into its grid, which starts
        // on the first row, and Return closes it.
        script.AnswerModal([](QDialog& list) {
            auto* grid = list.findChild<QTableView*>("DBGrid1");
            EXPECT_EQ(grid->currentIndex().row(), 0);
            QTest::keyClicks(grid, "002");
            QTest::keyClick(grid, Qt::Key_Return);
            return list.result();
        });
        // The register cursor is placed on 001 first. The check below shows that picking 002 did
        // not move it.
        DM1->TableCegek->First();
        form.MaskEdit1KeyDown(Qt::Key_F2);
        EXPECT_EQ(form.MaskEdit1->text(), "002");
        EXPECT_EQ(form.Label4->text(), "Második Bt");
        EXPECT_EQ(DM1->TableCegek->FieldByName("CG_KOD").AsString(), "001");
    }
    // Only when the variable is set, saves a picture of the restore page to the path it holds.
    if (const char* shot = std::getenv("TAVRINA_VISSZATOLTES_SHOT")) {
        form.PageControl1->setCurrentWidget(form.TabSheet2);
        form.show();
        QTest::qWait(100);
        form.grab().save(shot);
    }
}

// The code field by its keys, as a user reaches it: F2 opens the pick list,
// Enter goes on to the restore button, and leaving it with a code that does
// not exist is refused, the field emptied and focused again.
TEST_F(MentesZipTest, CompanyCodeFieldByKeys) {
    TMentesZipForm form;
    form.PageControl1->setCurrentWidget(form.TabSheet2);
    form.show();
    // Key events reach the field only once the window is active; the assertion waits for that.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.MaskEdit1->setFocus();
    {
        testsupport::ScriptedDialogs script;
        script.AnswerModal([](QDialog& list) {
            auto* grid = list.findChild<QTableView*>("DBGrid1");
            QTest::keyClicks(grid, "002");
            QTest::keyClick(grid, Qt::Key_Return);
            return list.result();
        });
        QTest::keyClick(form.MaskEdit1, Qt::Key_F2);
        EXPECT_EQ(form.MaskEdit1->text(), "002");
        EXPECT_EQ(form.Label4->text(), "Második Bt");
        QTest::keyClick(form.MaskEdit1, Qt::Key_Return);
        // Enter moves focus to the restore button and keeps the code.
        EXPECT_EQ(QApplication::focusWidget(), form.BitBtn6);
        // Lets any handling queued by the focus change run before the code is checked again.
        QApplication::processEvents();
        EXPECT_EQ(form.MaskEdit1->text(), "002");
    }
    {
        testsupport::ScriptedDialogs script;
        script.Answer(ui::Ok);
        form.MaskEdit1->setFocus();
        form.MaskEdit1->clear();
        // Puts the cursor at the start so the typed digits fill the field from its first position.
        form.MaskEdit1->home(false);
        QTest::keyClicks(form.MaskEdit1, "009");
        // Tab leaves the field, which triggers the existence check.
        QTest::keyClick(form.MaskEdit1, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(script.Shown().size(), 1u);
        EXPECT_EQ(script.Text(0), "Ilyen cég nem létezik!");
        EXPECT_EQ(form.MaskEdit1->text(), "");
        EXPECT_EQ(form.Label4->text(), "");
        // After the refusal, focus is back in the emptied field.
        EXPECT_EQ(QApplication::focusWidget(), form.MaskEdit1);
    }
}

// A full restore ends the program whatever its outcome, after saying so.
TEST_F(MentesZipTest, FullRestoreEndsTheProgram) {
    // Backup() and Archive() are used together here, so the archive chosen is the one just
    // written.
    Backup();
    Operator op;
    op.path = Archive();
    TMentesZipForm form;
    // The click is queued into the event loop because the full restore ends the program by
    // quitting that loop, which makes exec return 0.
    QTimer::singleShot(0, &form, [&] { form.BitBtn2->click(); });
    // If the restore hangs, this timer quits with 1 after kPatienceMs, so the test fails instead
    // of blocking.
    QTimer::singleShot(testsupport::kPatienceMs, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    // Expected in order: the confirmation, the unpacking count, then the shutdown notice.
    ASSERT_GE(op.Messages().size(), 3u);
    EXPECT_EQ(op.Messages()[0], "Biztos benne, hogy a mentésen lévő állapotot szeretné visszaállítani?");
    EXPECT_NE(op.Messages()[1].indexOf(QStringLiteral("Fájl sikeresen kicsomagolva!")), -1);
    EXPECT_EQ(op.Messages()[2],
              "A program most automatikusan le fogja magát állítani!\rA program leállása után "
              "indítsa újra a számítógépet!");
    EXPECT_EQ(op.shown.back().icon, ui::Icon::Warning);
}

// A company register that cannot be read: the form opens on the full
// restore alone with the damage named, the register given back, and the full
// restore brings the register back.
TEST_F(MentesZipTest, DamagedRegisterLeavesTheFullRestoreUsable) {
    const std::string archive = Backup();
    const std::string cegek = data + "/Cegek.DB";
    const std::string sound = Get(cegek);
    std::string bytes = sound;
    // Every page after the first (the schema's) overwritten.
    for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
    Put(cegek, bytes);
    {
        TMentesZipForm form;
        // The register is left closed, but not marked read-only.
        EXPECT_FALSE(DM1->TableCegek->Active());
        EXPECT_FALSE(DM1->TableCegek->ReadOnly);
        EXPECT_FALSE(form.PageControl1->isTabEnabled(0));
        EXPECT_FALSE(form.PageControl1->isTabEnabled(1));
        EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet3);
        ASSERT_NE(form.Label6, nullptr);
        // rfind with position 0 returns 0 only when the text starts with the given words.
        EXPECT_EQ(form.Label6->text().toStdString().rfind("Cegek: A tábla megsérült!", 0), 0u)
            << form.Label6->text().toStdString();
        EXPECT_TRUE(form.BitBtn2->isEnabled());
    }
    Operator op;
    op.path = archive;
    TMentesZipForm form;
    QTimer::singleShot(0, &form, [&] { form.BitBtn2->click(); });
    QTimer::singleShot(testsupport::kPatienceMs, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    ASSERT_GE(op.Messages().size(), 2u);
    EXPECT_NE(op.Messages()[1].indexOf(QStringLiteral("Fájl sikeresen kicsomagolva!")), -1);
    // The full restore brings back the register's bytes as they were before the damage.
    EXPECT_EQ(Get(cegek), sound);
}

// A backup folder that cannot be made (a read-only data folder, a file in
// its way) is named with the system's reason, and nothing is written.
TEST_F(MentesZipTest, BackupFolderThatCannotBeMadeIsNamed) {
    const std::string ment = data + "/Ment";
    struct Case {
        const char* what;
        std::function<void()> make, undo;
    };
    const Case cases[] = {
        {"a file in the way", [&] { Put(ment, "in the way"); }, [&] { fs::remove(ment); }},
        // The superuser writes into a read-only folder all the same.
        {"read-only data folder",
         [&] { fs::permissions(data, fs::perms::owner_write, fs::perm_options::remove); },
         [&] { fs::permissions(data, fs::perms::owner_write, fs::perm_options::add); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no Ment of any kind.
        fs::remove_all(ment);
        c.make();
        std::error_code why;
        // Probes with the same call. If the folder can be made anyway, as the superuser can, the
        // case is skipped. Otherwise why holds the system error that the form's message must
        // quote.
        if (fs::create_directories(ment, why) || !why) {
            fs::remove_all(ment);
            c.undo();
            continue;
        }
        const auto before = Folder(data);
        {
            TMentesZipForm form;
            testsupport::ScriptedDialogs script;
            script.AnswerText(Q(ment + "/TR19_19-05-02_14-30-05.zip"));
            script.Answer(ui::Ok);
            form.BitBtn1->click();
            ASSERT_EQ(script.Shown().size(), 2u);
            // The expected text embeds the system text for the same error number the probe got.
            EXPECT_EQ(script.Text(1), "Hiba történt a becsomagoláskor!\r" + ment +
                                          ": A mappa nem hozható létre! (" + os::ErrorText(why.value()) +
                                          ")");
            EXPECT_EQ(script.Shown()[1].icon, ui::Icon::Error);
        }
        EXPECT_EQ(Folder(data), before);
        // Undone only after the folder comparison, so the next case starts clean.
        c.undo();
    }
}

// An archive error names its cause in Hungarian from its first line, in
// place of the component's own English message: an archive cut short, one
// whose directory is damaged, a full disk while the archive or a restored
// table is written (a file size limit stands for it).
TEST_F(MentesZipTest, ArchiveErrorsNameTheirCause) {
    // Two big tables make the archive large enough for half of it to lose the end, and for the
    // size limits below to be reached.
    AddBigTable(data + "/Adat_001.DB", 150000);
    AddBigTable(data + "/Adat_002.DB", 150000);
    const std::string good = Backup();
    const std::string bytes = Get(good);
    const std::string truncated = Archive("TR19_19-05-02_14-30-06.zip");
    // The first half of the archive lacks its end-of-central-directory record.
    Put(truncated, bytes.substr(0, bytes.size() / 2));
    std::string miscounted = bytes;
    // The last "PK\x05\x06" marks the end-of-central-directory record. Offsets 8 and 10 hold its
    // two entry counts, and adding 5 to each makes them disagree with the directory.
    const size_t end = miscounted.rfind(std::string("PK\x05\x06", 4));
    ASSERT_NE(end, std::string::npos);
    miscounted[end + 8] = static_cast<char>(miscounted[end + 8] + 5);
    miscounted[end + 10] = static_cast<char>(miscounted[end + 10] + 5);
    const std::string damaged = Archive("TR19_19-05-02_14-30-07.zip");
    Put(damaged, miscounted);

    struct Case {
        const char* what;
        bool backup;
        std::string archive;
        rlim_t limit;
        const char* text;
    };
    // The backup case writes a new archive under a 200000-byte limit. The last case restores the
    // good archive under a 100000-byte limit.
    const Case cases[] = {
        {"cut short", false, truncated, RLIM_INFINITY,
         "Hiba történt a kicsomagoláskor!\rAz archívum hiányos: a vége hiányzik "
         "(félbeszakadt mentés, csonka fájl, vagy egy többlemezes mentés nem az utolsó lemeze)!"},
        {"directory damaged", false, damaged, RLIM_INFINITY,
         "Hiba történt a kicsomagoláskor!\r"
         "A fájl nem zip archívum, vagy a tartalomjegyzéke megsérült!"},
        {"full while backing up", true, Archive("TR19_19-05-02_14-30-08.zip"), 200000,
         "Hiba történt a becsomagoláskor!\r"
         "Az archívum írása nem sikerült: a fájl túl nagy!"},
        {"full while restoring", false, good, 100000,
         "Hiba történt a kicsomagoláskor!\r"
         "A kicsomagolt fájl írása nem sikerült: a fájl túl nagy!"},
    };
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    TMentesZipForm form;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = Folder(data);
        Operator op;
        op.path = c.archive;
        // The soft limit cannot exceed the hard one, so it is capped at old.rlim_max.
        // RLIM_INFINITY therefore becomes the hard maximum. The hard limit is left unchanged, so
        // the old limit can be set again.
        const rlimit small{std::min(c.limit, old.rlim_max), old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
        (c.backup ? form.BitBtn1 : form.BitBtn6)->click();
        // Restored straight after the click, so the following checks and cases write without the
        // limit.
        setrlimit(RLIMIT_FSIZE, &old);
        ASSERT_FALSE(op.Messages().empty());
        EXPECT_EQ(op.Messages().back().toStdString(), c.text);
        EXPECT_EQ(op.shown.back().icon, ui::Icon::Error);
        // Each failure leaves the folder as it was, including any partly written archive or table.
        EXPECT_EQ(Folder(data), before);
    }
}

// A backup or a restore that waits for another workstation's work says in a
// window of its own what it waits for, and "Mégse" stops it: the form says
// the user stopped it, and nothing changes.
TEST_F(MentesZipTest, AWaitForAnotherWorkstationSaysForWhatAndCanBeStopped) {
    const std::string good = Backup();
    const auto before = Folder(data);
    struct Case {
        const char* what;
        db::FolderGate::Kind held;  // by the other workstation
        const char* waitsFor;
        const char* said;
    };
    const Case cases[] = {
        {"backup beside a save", db::FolderGate::Commit, db::FolderGate::kSaveHolder,
         "A Felhasználó megszakította a becsomagolást!"},
        {"restore beside a backup", db::FolderGate::Copy, db::FolderGate::kBackupHolder,
         "A Felhasználó megszakította a kicsomagolást!"},
    };
    // Makes a wait on the folder gate show the WaitNotice window that the cases below look for.
    ui::InstallGateWaitNotice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The other process takes the gate on data, reports ready, then blocks in pause while
        // holding it.
        testsupport::OtherProcess other([&](const std::function<void()>& ready) {
            db::FolderGate gate(data, c.held);
            ready();
            ::pause();
        });
        ASSERT_TRUE(other.Ready());
        TMentesZipForm form;
        Operator op;
        // A held Commit gate is the backup case. A held Copy gate is the restore case, which uses
        // the good archive.
        const bool backup = c.held == db::FolderGate::Commit;
        op.path = backup ? Archive("TR19_19-05-02_14-30-09.zip") : good;
        QString waited;
        // When the notice appears, its text is recorded and Stop is clicked, which ends the wait.
        testsupport::WhenWindowShows("WaitNotice", [&waited](QWidget& w) {
            waited = w.findChild<QLabel*>("Text")->text();
            w.findChild<QPushButton*>("Stop")->click();
        });
        (backup ? form.BitBtn1 : form.BitBtn6)->click();
        // The notice starts with the holder's name followed by a period.
        EXPECT_TRUE(waited.startsWith(QString::fromUtf8(c.waitsFor) + ".")) << waited.toStdString();
        ASSERT_FALSE(op.Messages().empty());
        EXPECT_EQ(op.Messages().back(), QString::fromUtf8(c.said));
        EXPECT_EQ(Folder(data), before);
    }
    // Clears the gate's waiter so the notice does not outlast this test.
    db::FolderGate::SetWaiter({});
}

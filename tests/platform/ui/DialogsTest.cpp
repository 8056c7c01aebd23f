#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <QDialog>
#include <QDir>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/db/Transaction.h"
#include "platform/os/TempDir.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowSize.h"
#include "support/ActiveWindow.h"
#include "support/DialogTest.h"
#include "support/Waits.h"

using namespace ui;

TEST(Dialogs, ScriptAnswersAQuestionAndRecordsIt) {
    testsupport::ScriptedDialogs script;
    script.Answer(No);
    const int pressed =
        MessageBox("Üzenet", "Valóban törölni szeretné a rekordot?", Icon::Question, Yes | No, No);
    EXPECT_EQ(pressed, No);
    ASSERT_EQ(script.Shown().size(), 1u);
    const DialogRequest& r = script.Shown()[0];
    EXPECT_EQ(r.caption, "Üzenet");
    EXPECT_EQ(r.text, "Valóban törölni szeretné a rekordot?");
    EXPECT_EQ(r.buttons, Yes | No);
    EXPECT_EQ(r.defaultButton, No);
    EXPECT_EQ(r.icon, Icon::Question);
}

TEST(Dialogs, DefaultButtonIsTheFirstOfferedWhenNotNamed) {
    testsupport::ScriptedDialogs script;
    script.Answer(Yes);
    MessageBox("Üzenet", "Kérdés", Icon::Question, Yes | No);
    EXPECT_EQ(script.Shown()[0].defaultButton, Yes);
}

TEST(Dialogs, InputModalAndFileDialogsGoThroughTheScript) {
    testsupport::ScriptedDialogs script;
    script.AnswerText("  Kft  ")
        .AnswerText("", false)
        .AnswerModal([](QDialog& d) {
            EXPECT_EQ(d.objectName(), "ProbaForm");
            return int(QDialog::Accepted);
        })
        .AnswerText("/tmp/x.zip");

    QString name = "régi";
    EXPECT_TRUE(InputQuery("Felhasználó", "Név:", name));
    EXPECT_EQ(name, "  Kft  ");
    EXPECT_FALSE(InputQuery("Felhasználó", "Név:", name));
    EXPECT_EQ(name, "  Kft  ");  // a cancelled box leaves the value alone

    QDialog form;
    form.setObjectName("ProbaForm");
    EXPECT_EQ(ShowModal(form), QDialog::Accepted);
    EXPECT_EQ(OpenFileName("Megnyitás", "/tmp", "*.zip"), "/tmp/x.zip");
    EXPECT_EQ(script.Shown()[0].value, "régi");
}

TEST(Dialogs, UnscriptedDialogFailsAtOnceWithItsText) {
    ui::DialogScript script;
    try {
        ShowMessage("Nem létező Alias!");
        FAIL() << "the dialog was not refused";
    } catch (const UnscriptedDialog& e) {
        EXPECT_TRUE(e.description.contains("Nem létező Alias!"));
    }
    ASSERT_EQ(script.Unexpected().size(), 1u);
}

// A short message keeps its title whole: the box is as wide as the title needs.
TEST(Dialogs, MessageBoxIsWideEnoughForItsTitle) {
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("Tavrina19 - Figyelmeztetés"));
    box.setText("OK");
    box.addButton(QMessageBox::Ok);
    ui::WidenForTitle(box);
    box.show();
    QFont bold = box.font();
    bold.setBold(true);
    EXPECT_GT(box.width(), QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 100);
    box.close();
}

// A message of many lines (a list of faults) scrolls inside its box: the box
// and its OK stay on the screen, and the box says the text asked. A short
// one is shown as ever.
TEST(Dialogs, ALongMessageScrollsWithItsButtonOnTheScreen) {
    QString hosszu;
    for (int i = 1; i <= 64; ++i)
        hosszu += QStringLiteral(
                      "%1. sor (Dolgozo, DG_MEZO%1, DOLGOZO, MEZO%1): a(z) DOLGOZO forrástábla nincs "
                      "a cég mappájában (/home/berszamfejto/Dravik/2018/12)\r")
                      .arg(i);
    for (const QString& text : {QStringLiteral("A cég nem jött létre."), hosszu}) {
        SCOPED_TRACE(text.left(20).toStdString());
        bool seen = false, onScreen = false, scrolls = false;
        QString shown;
        testsupport::WhenFound([] { return QApplication::activeModalWidget(); },
                               [&](QWidget& w) {
                                   auto* box = qobject_cast<QMessageBox*>(&w);
                                   if (!box) return;
                                   seen = true;
                                   const QRect screen = w.screen()->availableGeometry();
                                   QAbstractButton* ok = box->buttons().value(0);
                                   onScreen = ok && ok->isVisible() && screen.contains(w.frameGeometry()) &&
                                              screen.contains(QRect(ok->mapToGlobal(QPoint()), ok->size()));
                                   scrolls = w.findChild<QScrollArea*>("ScrolledText") != nullptr;
                                   shown = box->text();
                                   if (ok) ok->click();
                               });
        EXPECT_EQ(MessageBox("Üzenet", text, Icon::Error, Ok), Ok);
        ASSERT_TRUE(seen);
        EXPECT_TRUE(onScreen);
        EXPECT_EQ(scrolls, text == hosszu);
        EXPECT_EQ(shown, text);
    }
}

// A message, an input box and a file or folder box open modal to the window
// they open over, not to the whole program, so a window standing apart (the
// manual) stays usable beside them; once closed, the window they opened over
// has the activation again, though the manual was the last one active.
TEST(Dialogs, BoxesAreModalToTheirOwnerAndGiveItTheActivationBack) {
    QWidget owner, manual;
    owner.setObjectName("Owner");
    StandApart(manual);
    manual.show();
    const std::vector<std::pair<const char*, std::function<void()>>> boxes = {
        {"message", [] { MessageBox("Üzenet", "Kész.", Icon::Information, Ok); }},
        {"input",
         [] {
             QString name;
             InputQuery("Felhasználó", "Felhasználó neve :", name);
         }},
        {"file", [] { OpenFileName("Megnyitás", QDir::tempPath(), "Minden fájl (*)"); }},
        {"folder", [] { ExistingFolder("Mappa", QDir::tempPath()); }},
    };
    for (const auto& [name, open] : boxes) {
        SCOPED_TRACE(name);
        testsupport::Activate(owner);
        Qt::WindowModality modality = Qt::NonModal;
        testsupport::WhenFound([] { return QApplication::activeModalWidget(); },
                               [&](QWidget& w) {
                                   modality = w.windowModality();
                                   QApplication::setActiveWindow(&manual);  // F1 or Alt+Tab
                                   static_cast<QDialog&>(w).reject();
                               });
        open();
        EXPECT_EQ(modality, Qt::WindowModal);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &owner; },
                                    testsupport::kPatienceMs));
    }
}

// A name filled in after the form was shown does not widen the form.
TEST(KeepShownSize, LongerTextLeavesTheWindowAsItWas) {
    QDialog form;
    auto* layout = new QGridLayout(&form);
    auto* name = new QLabel("Iroda", &form);
    layout->addWidget(new QLabel("Munkahely :", &form), 0, 0);
    layout->addWidget(name, 0, 1);
    ui::KeepShownSize(&form);
    form.show();
    QApplication::processEvents();
    const QSize shown = form.size();
    name->setText(QString(80, u'W'));
    QApplication::processEvents();
    EXPECT_EQ(form.size(), shown);
    form.close();
}

// A wait for the data folder's gate says what it waits for in a window of
// its own, answering while it waits: "Mégse" stops the wait, and the window
// goes with it.
TEST(Dialogs, AWaitForTheFolderGateSaysForWhatAndStopsOnCancel) {
    os::TempDir home("tavrina-gate");
    const std::string folder = home.Path() + "/2019";  // the temporary folder itself is held
    std::filesystem::create_directory(folder);
    InstallGateWaitNotice();
    db::FolderGate backup(folder, db::FolderGate::Copy);
    QString said;
    testsupport::WhenWindowShows("WaitNotice", [&said](QWidget& w) {
        said = w.findChild<QLabel*>("Text")->text();
        w.findChild<QPushButton*>("Stop")->click();
    });
    EXPECT_THROW((db::FolderGate{folder, db::FolderGate::Commit}), db::GateCancelled);
    db::FolderGate::SetWaiter({});
    EXPECT_TRUE(said.startsWith(QString::fromUtf8(db::FolderGate::kBackupHolder) + ".\n"))
        << said.toStdString();
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "WaitNotice");
}

// The real main window under a real X server and window manager, driven
// through its own menu actions as a user drives it: every form it opens must
// become the active window, raise no error and close again. The offscreen
// platform activates windows at once; a window manager does it later, which
// is where forms that wait for focus events go wrong. Every form must also
// fit the screen (1024 x 768) with nothing cut. Run by with-desktop.sh;
// TAVRINA_FORM_SHOTS=<folder> saves a picture of the screen with each form
// and each of its pages.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>

#include "app/Fomenu.h"
#include "app/Program.h"
#include "controls/DBControls.h"
#include "controls/DBDateEdits.h"
#include "controls/NumEdits.h"
#include "core/DataModule1.h"
#include "core/Naplo.h"
#include "core/Nyomtatas.h"
#include "core/PickList.h"
#include "core/SegedUnitDb.h"
#include "core/StartValues.h"
#include "masterdata/TorzskezDolgozo.h"
#include "payroll/Szamfejt.h"
#include "payroll/UjJogcim.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/os/DayNumber.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/TabRows.h"
#include "support/ActiveWindow.h"
#include "support/CompanyFixture.h"
#include "support/TestCompany.h"

namespace {

using enginetest::WriteRows;

// Items that open no form of their own: the end, the help file (a message),
// the parameters box and the log note.
bool OpensAForm(const QString& item) {
    return item != "MNU_Torzsk_Kilep" && item != "MNU_Segits_Sugo" && item != "MNU_ProgParam" &&
           item != "MNU_ProgNaploz";
}

QString ShotFolder() {
    const char* folder = std::getenv("TAVRINA_FORM_SHOTS");
    return folder && *folder ? QString::fromLocal8Bit(folder) : QString();
}

// A picture of the whole screen, title bars and all, when asked for.
void Shot(const QString& name) {
    const QString folder = ShotFolder();
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(folder + "/" + name + ".png");
}

// A control as a finding names it: its object name (else its class) and text.
QString Where(const QWidget& w) {
    const QString name =
        w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
    if (auto* label = qobject_cast<const QLabel*>(&w)) return name + " \"" + label->text() + "\"";
    if (auto* box = qobject_cast<const QCheckBox*>(&w)) return name + " \"" + box->text() + "\"";
    return name;
}

// A caption or check box of the form tables (or a caption the builder put
// beside a bound control).
bool TableText(const QWidget& w) {
    if (ui::TablePlaceOf(&w).builder == 0 &&
        !(qobject_cast<const QLabel*>(&w) && static_cast<const QLabel&>(w).buddy()))
        return false;
    return qobject_cast<const QLabel*>(&w) || qobject_cast<const QCheckBox*>(&w);
}

// The text of a label or check box does not fit it: wider than the control
// or, wrapped, a word wider or the lines taller than the label.
bool TextCut(const QWidget& w) {
    auto* label = qobject_cast<const QLabel*>(&w);
    if (!label || !label->wordWrap()) return w.sizeHint().width() > w.width();
    const QRect room = label->contentsRect();
    const QRect needs = label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                                          Qt::TextWordWrap, label->text());
    return needs.width() > room.width() || needs.height() > room.height();
}

// Where a label's text ends, in its parent.
int TextRight(const QLabel& label) {
    const QRect room = label.contentsRect();
    const int width = label.fontMetrics()
                          .boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                        label.wordWrap() ? Qt::TextWordWrap : 0, label.text())
                          .width();
    return label.x() + room.left() + std::min(width, room.width());
}

// A label whose text comes closer than two digits' width to the next label
// of its row reads as one text with it. A caption's colon keeps it apart
// from the value that follows.
void LookForTouches(const QLabel& label, QStringList& problems) {
    const QString text = label.text().trimmed();
    if (text.isEmpty() || text.endsWith(u':') || label.alignment() & (Qt::AlignRight | Qt::AlignHCenter))
        return;
    const QLabel* next = nullptr;
    for (QLabel* other : label.parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (other == &label || !other->isVisible() || other->text().isEmpty() || other->x() <= label.x())
            continue;
        if (other->geometry().bottom() < label.y() || other->y() > label.geometry().bottom()) continue;
        if (!next || other->x() < next->x()) next = other;
    }
    if (next && next->x() - TextRight(label) < label.fontMetrics().horizontalAdvance(QStringLiteral("00")))
        problems << Where(label) + " touches " + Where(*next);
}

// A line of a list wider than the list, or wrapped onto more lines than its
// row shows.
void LookForCutLines(const QListView& list, QStringList& problems) {
    if (list.horizontalScrollBar()->maximum() > 0) problems << Where(list) + " scrolls sideways";
    const QFontMetrics fm = list.fontMetrics();
    for (int row = 0; row < list.model()->rowCount(); ++row) {
        const QModelIndex index = list.model()->index(row, 0);
        const QString text = index.data().toString();
        const QRect rect = list.visualRect(index);
        // The line unwrapped: one line's height, the text and its margins.
        const QSize line = list.sizeHintForIndex(index);
        if (line.width() <= rect.width() && line.height() <= rect.height()) continue;
        const int room = rect.width() - (line.width() - fm.horizontalAdvance(text));
        const int lines =
            fm.boundingRect(QRect(0, 0, std::max(1, room), 1 << 20), Qt::TextWordWrap, text).height() /
            fm.height();
        if (!list.wordWrap() || rect.right() >= list.viewport()->width() ||
            rect.height() < lines * line.height())
            problems << Where(list) + " cuts its line \"" + text + "\"";
    }
}

// What a user sees cut among the visible controls of `form`.
void LookForCuts(QDialog& form, QStringList& problems) {
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        if (auto* list = qobject_cast<QListView*>(w)) LookForCutLines(*list, problems);
        if (!TableText(*w)) continue;
        if (TextCut(*w))
            problems << QStringLiteral("%1 needs %2 px, its cell gives %3")
                            .arg(Where(*w))
                            .arg(w->sizeHint().width())
                            .arg(w->width());
        if (auto* label = qobject_cast<QLabel*>(w)) LookForTouches(*label, problems);
        // Nor may a parent clip it.
        for (QWidget* p = w->parentWidget(); p && p != &form; p = p->parentWidget()) {
            if (!p->rect().contains(QRect(w->mapTo(p, QPoint(0, 0)), w->size()))) {
                problems << Where(*w) + " is clipped by " + Where(*p);
                break;
            }
        }
    }
}

// The form on the screen and nothing cut on any page of its page controls;
// each page is pictured.
QStringList FitProblems(QDialog& form, const QString& shot) {
    QStringList problems;
    const QRect screen = form.screen()->availableGeometry();
    if (!screen.contains(form.frameGeometry()))
        problems << QStringLiteral("the form (%1, %2, %3 x %4) does not fit the screen (%5 x %6)")
                        .arg(form.frameGeometry().x())
                        .arg(form.frameGeometry().y())
                        .arg(form.frameGeometry().width())
                        .arg(form.frameGeometry().height())
                        .arg(screen.width())
                        .arg(screen.height());
    LookForCuts(form, problems);
    for (QTabWidget* pages : form.findChildren<QTabWidget*>()) {
        if (!pages->isVisible()) continue;
        const int current = pages->currentIndex();
        for (int i = 0; i < pages->count(); ++i) {
            if (i == current) continue;
            pages->setCurrentIndex(i);
            QTest::qWait(50);
            Shot(shot + "-" + pages->objectName() + "-" + QString::number(i));
            LookForCuts(form, problems);
        }
        pages->setCurrentIndex(current);
    }
    problems.removeDuplicates();
    return problems;
}

// Drives the modal windows that come up while a menu action runs: it waits
// for the form to become the active window, lets `inside` work in it, answers
// every message box with its first positive button, then closes the form with
// Esc (its own "Kilépés" path), more forcefully if that does not close it.
class Robot : public QObject {
public:
    struct Result {
        QString form;          // object name of the form that opened
        bool active = false;   // it became the active window
        bool closed = false;   // it closed again
        QStringList messages;  // every message box, "icon: text"
        QStringList errors;    // message boxes with the error icon
    };

    Robot(QString name, std::function<void(QDialog&)> inside = {})
        : name_(std::move(name)), inside_(std::move(inside)) {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
        timer_.start();
        clock_.start();
    }

    Result result;
    // The form opened and is gone again.
    bool FormClosed() const { return !result.form.isEmpty() && (!form_ || !form_->isVisible()); }

private:
    void Tick() {
        if (busy_) return;  // a step that opened a nested loop is still running
        busy_ = true;
        Step();
        busy_ = false;
    }

    void Step() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            Answer(*box);
            return;
        }
        if (!form_) {
            if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && result.form.isEmpty()) {
                form_ = dialog;
                result.form = dialog->objectName();
                since_ = clock_.elapsed();
            }
            return;
        }
        const qint64 waited = clock_.elapsed() - since_;
        if (!result.active) {
            if (QApplication::activeWindow() == form_) {
                result.active = true;
                QTest::qWait(150);  // painted, for the picture
                Shot(name_);
                if (inside_) {
                    // A step that opens a modal window runs from a fresh call, so
                    // this tick returns and the robot keeps answering.
                    QTimer::singleShot(0, form_, [this] {
                        if (form_) inside_(*form_);
                        insideDone_ = true;
                    });
                } else {
                    insideDone_ = true;
                }
                since_ = clock_.elapsed();
            } else if (waited > testsupport::kPatienceMs) {
                Close(false);
            }
            return;
        }
        if (!insideDone_) return;
        if (!escSent_) {
            escSent_ = true;
            since_ = clock_.elapsed();
            // Posted: the question it may ask is answered by a later tick.
            QTimer::singleShot(0, form_, [this] { QTest::keyClick(form_, Qt::Key_Escape); });
        } else if (waited > 3000) {
            Close(true);
        }
    }

    void Answer(QMessageBox& box) {
        QString icon;
        switch (box.icon()) {
            case QMessageBox::Critical:
                icon = "error";
                break;
            case QMessageBox::Warning:
                icon = "warning";
                break;
            case QMessageBox::Question:
                icon = "question";
                break;
            default:
                icon = "information";
                break;
        }
        const QString seen = icon + ": " + box.text();
        result.messages << seen;
        if (box.icon() == QMessageBox::Critical) result.errors << seen;
        QTest::qWait(100);
        Shot(name_ + "-message" + QString::number(result.messages.size()));
        QAbstractButton* press = nullptr;
        for (QAbstractButton* b : box.buttons()) {
            const auto role = box.buttonRole(b);
            if (!press && (role == QMessageBox::YesRole || role == QMessageBox::AcceptRole)) press = b;
        }
        if (press)
            press->click();
        else
            box.reject();
    }

    // The form did not do what a user would see it do: it is closed anyway.
    void Close(bool force) {
        if (!form_) return;
        QTimer::singleShot(0, form_, [this, force] {
            if (force)
                form_->QDialog::done(QDialog::Rejected);  // past the form's own questions
            else
                form_->close();
        });
        since_ = clock_.elapsed();
    }

    QString name_;
    std::function<void(QDialog&)> inside_;
    QTimer timer_;
    QElapsedTimer clock_;
    QPointer<QDialog> form_;
    qint64 since_ = 0;
    bool busy_ = false, insideDone_ = false, escSent_ = false;
};

// The program's own start on a machine with a company, a workplace and an
// employee, the clock in February 2019.
class Desktop : public testing::Test {
protected:
    void SetUp() override {
        AliasLetrehoz(AktualisAlias, EvKonyvtar());
        PrepareYearFolder(AktualisAlias);
        {
            db::Table names;
            names.DatabaseName = AktualisAlias;
            names.TableName = "Ertekkeszlet";
            names.Open();
            ASSERT_TRUE(names.Locate("EK_TIPUS;EK_ERTEK", std::vector<db::Variant>{"0", "02"}));
            names.Edit();
            names.FieldByName("EK_ERTEKCHAR").SetAsString("Minta Iroda");
            names.Post();
        }
        testsupport::MakeCompany("001", "Próba Kft", "Próba");
        WriteRows(AktualisAlias, "MHely_001",
                  {{"MH_KOD", "MH_NEV", "MH_KHKOD"}, {"000001", "Iroda", "000100"}});
        // clang-format off
        WriteRows(AktualisAlias, "Dolgozo_001", {
            {"DG_TORZSSZAM", "DG_NEV",    "DG_MHKOD", "DG_BELEPDAT", "DG_BERFORM", "DG_ALKMIN", "DG_ALAPBER", "DG_NAPIKOTORA", "DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_SZHA", "DG_SZABKER", "DG_BETEGSZABKER"},
            {"00001",        "Havi Anna", "000001",   "2015.01.01",  "1",          "1",         "300000",     "8",             "I",          "I",               "I",               "I",          "I",       "20",         "15"},
        });
        // clang-format on
        DM1 = &dm;
        window = std::make_unique<TFomenuForm>();
        static_cast<TApplication*>(QCoreApplication::instance())->mainWindow = window.get();
        window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        window->showMaximized();
        ASSERT_EQ(window->FormShow(), StartState::CompanySelected);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), testsupport::kPatienceMs));
    }
    void TearDown() override {
        static_cast<TApplication*>(QCoreApplication::instance())->mainWindow = nullptr;
        window.reset();
        DM1 = nullptr;
    }

    // Errors that reached the application's handler: the log lines it wrote.
    static QStringList HandlerErrors() {
        QStringList lines;
        const std::string log = testsupport::ReadBytes(NaploFajl());
        for (const QString& line : QString::fromLatin1(log).split('\n'))
            if (line.contains("-->")) lines << line.trimmed();
        return lines;
    }

    // Runs the menu item's action, its form driven by a robot.
    Robot::Result Run(QAction* item, std::function<void(QDialog&)> inside = {}) {
        Robot robot(item->objectName(), std::move(inside));
        item->trigger();
        robot.result.closed = robot.FormClosed();
        return robot.result;
    }

    testsupport::TempHome home;
    os::FixedClock clock{os::EncodeDate(2019, 2, 15) + os::EncodeTime(10, 0, 0)};
    TDM1 dm;
    std::unique_ptr<TFomenuForm> window;
};

TEST_F(Desktop, EveryMenuFormOpensActiveAndClosesWithoutAnError) {
    std::vector<QAction*> items;
    for (QAction* a : window->MainMenu1->findChildren<QAction*>())
        if (!a->objectName().isEmpty() && !a->menu() && a->isVisible() && a->isEnabled() &&
            OpensAForm(a->objectName()))
            items.push_back(a);
    ASSERT_GT(items.size(), 40u);
    for (QAction* item : items) {
        SCOPED_TRACE(item->objectName().toStdString());
        QStringList cuts;
        const Robot::Result r =
            Run(item, [&](QDialog& form) { cuts = FitProblems(form, item->objectName()); });
        EXPECT_FALSE(r.form.isEmpty()) << "no form opened";
        EXPECT_TRUE(r.active) << r.form.toStdString() << " never became the active window";
        EXPECT_TRUE(r.closed) << r.form.toStdString() << " did not close";
        EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join("\n").toStdString();
        EXPECT_TRUE(cuts.isEmpty()) << r.form.toStdString() << ":\n" << cuts.join("\n").toStdString();
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_TRUE(HandlerErrors().isEmpty()) << HandlerErrors().join("\n").toStdString();
}

// F2 in the payroll form's employee edit, a choice in the real pick list,
// and the month runs: no Enter, whenever the window manager hands the focus
// back to the form.
TEST_F(Desktop, PayrollPickRunsTheChosenEmployeesMonth) {
    bool running = false;
    QString employee;
    const Robot::Result r = Run(window->Item("MNU_Szamf_Egyedi"), [&](QDialog& d) {
        auto& form = dynamic_cast<TSzamfejtForm&>(d);
        // Once the pick list is up, the employee's row is chosen with Enter.
        testsupport::WhenFound(
            [] { return qobject_cast<PickListDialog*>(QApplication::activeModalWidget()); },
            [](QWidget& w) {
                Shot("MNU_Szamf_Egyedi-F2");
                QTest::keyClick(static_cast<PickListDialog&>(w).DBGrid1, Qt::Key_Return);
            });
        form.MaskEdit4->setFocus();
        QTest::keyClick(form.MaskEdit4, Qt::Key_F2);
        running = QTest::qWaitFor([&form] { return form.SzamfejtesFolyamatban; }, testsupport::kPatienceMs);
        employee = form.MaskEdit4->text().trimmed();
    });
    EXPECT_EQ(r.form, "SzamfejtForm");
    EXPECT_TRUE(r.active);
    EXPECT_TRUE(running) << "the pick did not start the run";
    EXPECT_EQ(employee, "00001");
    EXPECT_TRUE(r.closed);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join("\n").toStdString();
    EXPECT_TRUE(HandlerErrors().isEmpty()) << HandlerErrors().join("\n").toStdString();
}

// A new employee: a click into the middle of the empty tax id, then ten
// digits. All ten reach the record, none is dropped at the mask's end.
TEST_F(Desktop, DigitsTypedAfterAClickIntoTheEmptyTaxIdAreAllKept) {
    QString shown, stored;
    const Robot::Result r = Run(window->Item("MNU_Torzsk_DG"), [&](QDialog& d) {
        auto& form = dynamic_cast<TTorzskezDolgozoForm&>(d);
        form.BitBtn5->click();  // Felvitel
        TDBEdit* taxId = form.DG_ADOAZ;
        QTest::mouseClick(taxId, Qt::LeftButton, {}, taxId->rect().center());
        QTest::keyClicks(taxId, "8123456789");
        shown = taxId->displayText();
        QTest::keyClick(taxId, Qt::Key_Tab);  // leaving writes the field
        stored = QString::fromStdString(DM1->TableDolgozo->FieldByName("DG_ADOAZ").AsString());
        form.BitBtn9->click();  // Mégsem
    });
    EXPECT_EQ(r.form, "TorzskezDolgozoForm");
    EXPECT_EQ(shown.toStdString(), "8123456789_");
    EXPECT_EQ(stored.toStdString(), "8123456789");
    EXPECT_TRUE(r.closed);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join("\n").toStdString();
    EXPECT_TRUE(HandlerErrors().isEmpty()) << HandlerErrors().join("\n").toStdString();
}

// The focus widget, once the form has the activation back from the window
// manager (after a message box).
QWidget* FocusAfterMessage(QDialog& form) {
    if (!QTest::qWaitFor([&form] { return QApplication::activeWindow() == &form; }, testsupport::kPatienceMs))
        return nullptr;
    return QApplication::focusWidget();
}

// A new employee typed as a user types him, the clock in another year than
// the data's: Felvitel, the number, Tab, "t" for today in "Rekord érvényesség
// kezdete", Tab, the name; a date of entry typed again after its refusal
// message; the base wage typed after a click into the "0" it shows. The
// stored record holds what was typed, and today's day within 2019.
TEST_F(Desktop, ANewEmployeeIsStoredAsTyped) {
    os::FixedClock later{os::EncodeDate(2026, 12, 12) + os::EncodeTime(10, 0, 0)};
    QStringList focusSeen;
    const Robot::Result r = Run(window->Item("MNU_Torzsk_DG"), [&](QDialog& d) {
        auto& form = dynamic_cast<TTorzskezDolgozoForm&>(d);
        const auto typeInFocus = [&](const char* text) {
            QWidget* w = QApplication::focusWidget();
            focusSeen << (w ? w->objectName() : QString());
            if (w) QTest::keyClicks(w, QString::fromUtf8(text));
        };
        const auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
        form.BitBtn5->click();  // Felvitel
        typeInFocus("00002");
        tab();
        typeInFocus("t");
        tab();
        typeInFocus("Toth Bela");
        form.DG_BELEPDAT->setFocus();
        typeInFocus("20191340");  // no such day: refused, emptied, focused again
        tab();
        QWidget* back = FocusAfterMessage(form);
        focusSeen << (back ? back->objectName() : QString());
        typeInFocus("20190301");
        tab();
        typeInFocus("81234567890");
        form.DG_MHKOD->setFocus();
        typeInFocus("000001");
        form.PageControl1->setCurrentIndex(1);  // Munkaszerződési adatok
        form.DG_BERFORM->setFocus();
        typeInFocus("1");
        form.DG_ALKMIN->setFocus();
        typeInFocus("1");
        TDBEdit* wage = form.DG_ALAPBER;
        QTest::mouseClick(wage, Qt::LeftButton, {}, QPoint(wage->width() - 4, wage->height() / 2));
        typeInFocus("412 345");
        tab();
        form.BitBtn11->click();  // Rögzítés, and the robot says yes
    });
    EXPECT_EQ(r.form, "TorzskezDolgozoForm");
    EXPECT_EQ(focusSeen,
              QStringList({"DG_TORZSSZAM", "DG_ERVENYKEZD", "DG_NEV", "DG_BELEPDAT", "DG_BELEPDAT",
                           "DG_BELEPDAT", "DG_ADOAZ", "DG_MHKOD", "DG_BERFORM", "DG_ALKMIN", "DG_ALAPBER"}));
    EXPECT_TRUE(r.messages.contains("information: Ilyen dátum nem létezik!"))
        << r.messages.join("\n").toStdString();
    db::Table t;
    t.DatabaseName = AktualisAlias;
    t.TableName = "Dolgozo_001";
    t.Open();
    ASSERT_TRUE(t.Locate("DG_TORZSSZAM", db::Variant("00002")));
    EXPECT_EQ(t.FieldByName("DG_NEV").AsString(), "Toth Bela");
    EXPECT_EQ(os::DateToText(t.FieldByName("DG_ERVENYKEZD").AsDateTime()), "2019.12.12");
    EXPECT_EQ(os::DateToText(t.FieldByName("DG_BELEPDAT").AsDateTime()), "2019.03.01");
    EXPECT_EQ(t.FieldByName("DG_ADOAZ").AsString(), "81234567890");
    EXPECT_EQ(t.FieldByName("DG_ALAPBER").AsFloat(), 412345.0);
    EXPECT_TRUE(r.closed);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join("\n").toStdString();
    EXPECT_TRUE(HandlerErrors().isEmpty()) << HandlerErrors().join("\n").toStdString();
}

// A click, and the events it sets off handled.
void Click(QWidget* w, QPoint at = {}) {
    QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
    QTest::qWait(50);
}

// The object name of the focus widget once `form` is the active window again.
QString FocusIn(QDialog& form) {
    QWidget* w = FocusAfterMessage(form);
    return w ? w->objectName() : QString();
}

// Waits until `done` holds (a loaded machine may take a while).
bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, testsupport::kPatienceMs); }

// Types the employee into "Törzsszám" after a click, presses Enter and waits
// for the run to open.
bool StartRun(TSzamfejtForm& form, const char* employee) {
    Click(form.MaskEdit4);
    QTest::keyClicks(form.MaskEdit4, employee);
    QTest::keyClick(form.MaskEdit4, Qt::Key_Return);
    return WaitFor([&] { return form.SzamfejtesFolyamatban; });
}

// What a user did in the manual called by F1 from a form.
struct ManualUse {
    bool active = false;      // it came forward as the active window
    int scrolled = 0;         // where PageDown took it
    bool searching = false;   // Ctrl+F: the search field shown, with the focus
    QString found;            // the text Enter found
    bool left = false;        // Esc, Esc: the manual closed
    bool formActive = false;  // and the form the active window again
};

// F1 from the form, then PageDown, Ctrl+F, a word, Enter and Esc twice in the
// manual, each key through the window system, which gives a window a modal
// form blocks nothing.
ManualUse UseTheManual(QDialog& form) {
    ManualUse use;
    QTest::keyClick(form.windowHandle(), Qt::Key_F1);
    QPointer<QWidget> help;
    use.active = WaitFor([&] {
        help = QApplication::activeWindow();
        return help && help->objectName() == "SugoForm";
    });
    if (!use.active) return use;
    Shot("Sugo-beside-" + form.objectName());
    auto* text = help->findChild<QTextBrowser*>("TextBrowser1");
    QTest::keyClick(help->windowHandle(), Qt::Key_PageDown);
    use.scrolled = text->verticalScrollBar()->value();
    QTest::keyClick(help->windowHandle(), Qt::Key_F, Qt::ControlModifier);
    auto* search = help->findChild<QLineEdit*>("Edit1");
    use.searching = search->isVisible() && search->hasFocus();
    for (char c : std::string("Rendszeres")) QTest::keyClick(help->windowHandle(), c);
    QTest::keyClick(help->windowHandle(), Qt::Key_Return);
    use.found = text->textCursor().selectedText();
    QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
    QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
    use.left = WaitFor([&] { return help.isNull() || !help->isVisible(); });
    use.formActive = WaitFor([&] { return QApplication::activeWindow() == &form; });
    return use;
}

// The manual by F1 beside the employee form with a new employee half typed,
// and beside the payroll run with a month open: it comes forward, scrolls,
// searches and goes by keys while the form waits, modal still, with what was
// typed.
TEST_F(Desktop, TheManualByF1IsReadBesideAnOpenFormThatKeepsWhatWasTyped) {
    const auto used = [](const ManualUse& use) {
        EXPECT_TRUE(use.active) << "the manual did not come forward";
        EXPECT_GT(use.scrolled, 0) << "PageDown did not reach it";
        EXPECT_TRUE(use.searching) << "Ctrl+F did not open the search";
        EXPECT_EQ(use.found.toStdString(), "Rendszeres");
        EXPECT_TRUE(use.left);
        EXPECT_TRUE(use.formActive);
    };
    QString typed;
    bool stillModal = false;
    Robot::Result r = Run(window->Item("MNU_Torzsk_DG"), [&](QDialog& d) {
        auto& form = dynamic_cast<TTorzskezDolgozoForm&>(d);
        form.BitBtn5->click();  // Felvitel: the number has the focus
        QTest::keyClicks(form.DG_TORZSSZAM, "00002");
        used(UseTheManual(form));
        typed = form.DG_TORZSSZAM->text().trimmed();
        stillModal = QApplication::activeModalWidget() == &form;
        form.BitBtn9->click();  // Mégsem
    });
    EXPECT_EQ(r.form, "TorzskezDolgozoForm");
    EXPECT_EQ(typed.toStdString(), "00002");
    EXPECT_TRUE(stillModal);
    EXPECT_TRUE(r.closed);

    bool running = false;
    r = Run(window->Item("MNU_Szamf_Egyedi"), [&](QDialog& d) {
        auto& form = dynamic_cast<TSzamfejtForm&>(d);
        if (!StartRun(form, "00001")) return;
        used(UseTheManual(form));
        running = form.SzamfejtesFolyamatban && form.MaskEdit4->text().trimmed() == "00001";
    });
    EXPECT_EQ(r.form, "SzamfejtForm");
    EXPECT_TRUE(running);
    EXPECT_TRUE(r.closed);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join("\n").toStdString();
    EXPECT_TRUE(HandlerErrors().isEmpty()) << HandlerErrors().join("\n").toStdString();
}

// The modal form in front, as the active window (no message box), or nullptr.
QWidget* FormInFront() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!qobject_cast<QDialog*>(modal) || qobject_cast<QMessageBox*>(modal)) return nullptr;
    return QApplication::activeWindow() == modal ? modal : nullptr;
}

// The message box in front, as the active window, or nullptr.
QWidget* BoxInFront() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && QApplication::activeWindow() == box ? box : nullptr;
}

// Three maintenance forms opened by keys from "Törzskezelés" (Alt+T and the
// item's letter) and left by Esc and Enter on "Valóban kilép …?", each eight
// times over, the last one with the manual open behind the main window:
// after each the main window is the active window again, so Alt+T opens the
// menu. Where the keys were lost, the finding names the form and the try.
TEST_F(Desktop, AFormLeftByItsQuestionGivesTheKeysBackToTheMainWindow) {
    struct Case {
        const char* item;
        char letter;
        bool manualOpen;
    };
    const Case cases[] = {
        {"MNU_Torzsk_JC", 'j', false}, {"MNU_Torzsk_KH", 'i', false}, {"MNU_Torzsk_MH", 'm', true}};
    QMenu* torzsk = window->Item("MNU_Torzsk")->menu();
    QStringList lost, questions;
    int closed = 0;
    for (const Case& c : cases) {
        if (c.manualOpen) {
            QTest::keyClick(window->windowHandle(), Qt::Key_F1);
            WaitFor([] {
                return QApplication::activeWindow() &&
                       QApplication::activeWindow()->objectName() == "SugoForm";
            });
            window->activateWindow();  // as Alt+Tab does
            WaitFor([&] { return QApplication::activeWindow() == window.get(); });
        }
        for (int t = 1; t <= 8; ++t) {
            const QString where = QStringLiteral("%1, try %2").arg(c.item).arg(t);
            QTest::keyClick(window->windowHandle(), Qt::Key_T, Qt::AltModifier);
            if (QApplication::activePopupWidget() != torzsk) {
                lost << where + ": Alt+T opened no menu";
                break;
            }
            testsupport::WhenFound(
                FormInFront, [](QWidget& form) { QTest::keyClick(form.windowHandle(), Qt::Key_Escape); });
            testsupport::WhenFound(BoxInFront, [&](QWidget& box) {
                questions << static_cast<QMessageBox&>(box).text();
                QTest::keyClick(box.windowHandle(), Qt::Key_Return);
            });
            QTest::keyClick(torzsk, c.letter);  // returns once the form is closed
            ++closed;
            // The window manager may pass the activation through another
            // window first: a user's pause before the next key lets it settle.
            const auto mainActive = [&] { return QApplication::activeWindow() == window.get(); };
            if (!WaitFor(mainActive) || (QTest::qWait(250), !WaitFor(mainActive))) {
                QWidget* active = QApplication::activeWindow();
                lost << where + ": the active window is " +
                            (active ? active->objectName() : QStringLiteral("none"));
                window->activateWindow();
                WaitFor([&] { return QApplication::activeWindow() == window.get(); });
                break;
            }
        }
    }
    EXPECT_TRUE(lost.isEmpty()) << lost.join("\n").toStdString();
    EXPECT_EQ(closed, 24);
    questions.removeDuplicates();
    EXPECT_EQ(questions, QStringList({"Valóban kilép a törzskezelésből?"}));
    EXPECT_TRUE(HandlerErrors().isEmpty()) << HandlerErrors().join("\n").toStdString();
}

// The manual in front, as the active window, or nullptr.
QWidget* ManualInFront() {
    QWidget* w = QApplication::activeWindow();
    return w && w->objectName() == "SugoForm" ? w : nullptr;
}

// The manual read to its third page from the main window and left by Esc:
// F1 brings the same window back at that page.
TEST_F(Desktop, TheManualLeftByEscComesBackByF1WhereItWasRead) {
    QTest::keyClick(window->windowHandle(), Qt::Key_F1);
    ASSERT_TRUE(WaitFor([] { return ManualInFront() != nullptr; }));
    QPointer<QWidget> help = ManualInFront();
    auto* text = help->findChild<QTextBrowser*>("TextBrowser1");
    for (int page = 0; page < 3; ++page) QTest::keyClick(help->windowHandle(), Qt::Key_PageDown);
    const int third = text->verticalScrollBar()->value();
    EXPECT_GT(third, 0);
    QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] { return !help->isVisible() && QApplication::activeWindow() == window.get(); }));
    QTest::keyClick(window->windowHandle(), Qt::Key_F1);
    ASSERT_TRUE(WaitFor([] { return ManualInFront() != nullptr; }));
    EXPECT_EQ(ManualInFront(), help.data());
    EXPECT_EQ(text->verticalScrollBar()->value(), third);
}

// F1 in the payroll form's employee pick list: the manual comes forward and
// the list stays open behind it; Esc in the manual gives the list the keys
// back, and its Enter chooses the employee and starts the run.
TEST_F(Desktop, APickListStaysOpenBesideTheManual) {
    bool listOpenBesideManual = false, listBack = false, running = false;
    const Robot::Result r = Run(window->Item("MNU_Szamf_Egyedi"), [&](QDialog& d) {
        auto& form = dynamic_cast<TSzamfejtForm&>(d);
        testsupport::WhenFound(
            [] {
                auto* list = qobject_cast<PickListDialog*>(QApplication::activeModalWidget());
                return list && QApplication::activeWindow() == list ? list : nullptr;
            },
            [&](QWidget& w) {
                QPointer<PickListDialog> list = &static_cast<PickListDialog&>(w);
                QTest::keyClick(list->DBGrid1, Qt::Key_F1);
                if (!WaitFor([] { return ManualInFront() != nullptr; })) return;
                QTest::qWait(200);  // a list that closes on losing the keys has done so
                listOpenBesideManual = list && list->isVisible();
                Shot("PickList-beside-Sugo");
                QTest::keyClick(ManualInFront()->windowHandle(), Qt::Key_Escape);
                listBack = WaitFor([&] { return list && QApplication::activeWindow() == list; });
                if (listBack) QTest::keyClick(list->DBGrid1, Qt::Key_Return);
            });
        form.MaskEdit4->setFocus();
        QTest::keyClick(form.MaskEdit4, Qt::Key_F2);
        running = WaitFor([&form] { return form.SzamfejtesFolyamatban; });
    });
    EXPECT_EQ(r.form, "SzamfejtForm");
    EXPECT_TRUE(listOpenBesideManual) << "the manual closed the pick list";
    EXPECT_TRUE(listBack) << "Esc in the manual did not give the list the keys back";
    EXPECT_TRUE(running) << "Enter in the list did not start the run";
    EXPECT_TRUE(r.closed);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join("\n").toStdString();
    EXPECT_TRUE(HandlerErrors().isEmpty()) << HandlerErrors().join("\n").toStdString();
}

// A payment date typed for the next employee after a save: the save puts the
// focus back into "Hónap", and the click into "Törzsszám" leaves it with the
// month unchanged. The date stays as typed, and the run is of that date.
TEST_F(Desktop, APaymentDateTypedAfterASaveStaysAsTyped) {
    QString date;
    bool running = false;
    const Robot::Result r = Run(window->Item("MNU_Szamf_Egyedi"), [&](QDialog& d) {
        auto& form = dynamic_cast<TSzamfejtForm&>(d);
        if (!StartRun(form, "00001")) return;
        Click(form.BitBtn11);  // Rögzítés
        if (FocusIn(form) != "CurrencyEdit1") return;
        Click(form.DateEdit1);
        testsupport::Erase(form.DateEdit1);
        QTest::keyClicks(form.DateEdit1, "20190310");
        Click(form.CurrencyEdit1);
        Click(form.MaskEdit4);
        date = form.DateEdit1->Text();
        running = StartRun(form, "00001");
        Click(form.BitBtn9);  // Mégsem
    });
    EXPECT_EQ(r.form, "SzamfejtForm");
    EXPECT_EQ(date.toStdString(), "2019.03.10");
    EXPECT_TRUE(running);
    EXPECT_TRUE(r.closed);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join("\n").toStdString();
    EXPECT_TRUE(HandlerErrors().isEmpty()) << HandlerErrors().join("\n").toStdString();
}

// Enter in the group run's empty "Munkahely" asks for the workplace, and the
// code typed after the message lands in "Munkahely" and starts the run.
TEST_F(Desktop, EnterInAnEmptyWorkplaceAsksForIt) {
    QString back, typed;
    bool running = false;
    const Robot::Result r = Run(window->Item("MNU_Szamf_Csop"), [&](QDialog& d) {
        auto& form = dynamic_cast<TSzamfejtForm&>(d);
        Click(form.MaskEdit3);
        QTest::keyClick(form.MaskEdit3, Qt::Key_Return);
        back = FocusIn(form);
        if (QWidget* w = QApplication::focusWidget()) QTest::keyClicks(w, "000001");
        typed = form.MaskEdit3->text().trimmed();
        if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Return);
        running = WaitFor([&] { return form.SzamfejtesFolyamatban; });
        Click(form.BitBtn9);  // Mégsem: the next employee, none
    });
    EXPECT_EQ(r.form, "SzamfejtForm");
    EXPECT_TRUE(r.messages.contains("information: Adja meg a munkahelyet!"))
        << r.messages.join("\n").toStdString();
    EXPECT_EQ(back.toStdString(), "MaskEdit3");
    EXPECT_EQ(typed.toStdString(), "000001");
    EXPECT_TRUE(running);
    EXPECT_TRUE(r.closed);
    EXPECT_TRUE(HandlerErrors().isEmpty()) << HandlerErrors().join("\n").toStdString();
}

// The employee form as the audit typed it: a click on the contract page's
// tab after the daily hours were used there, and the occupation code typed;
// the date of birth, Tab, and the workplace typed. Each lands in its field.
TEST_F(Desktop, TypedTextLandsInThePagesFirstFieldAndAfterADateInTheNext) {
    QStringList focusSeen;
    QString feor, napi, mhkod;
    const Robot::Result r = Run(window->Item("MNU_Torzsk_DG"), [&](QDialog& d) {
        auto& form = dynamic_cast<TTorzskezDolgozoForm&>(d);
        auto* tabs = form.findChild<ui::TabRows*>("PageControl1Tabs");
        if (!tabs) return;
        const auto seen = [&] {
            QWidget* w = QApplication::focusWidget();
            focusSeen << (w ? w->objectName() : QString());
            return w;
        };
        Click(form.BitBtn5);  // Felvitel
        Click(tabs, tabs->TabRect(1).center());
        Click(form.DG_NAPIKOTORA);
        Click(tabs, tabs->TabRect(0).center());
        Click(tabs, tabs->TabRect(1).center());
        if (QWidget* w = seen()) QTest::keyClicks(w, "7223");
        feor = form.DG_FEOR->Text().trimmed();
        napi = form.DG_NAPIKOTORA->Text().trimmed();
        Click(tabs, tabs->TabRect(0).center());
        Click(form.DG_SZULDAT);
        testsupport::Erase(form.DG_SZULDAT);
        QTest::keyClicks(form.DG_SZULDAT, "19800101");
        QTest::keyClick(form.DG_SZULDAT, Qt::Key_Tab);
        QTest::qWait(50);
        if (QWidget* w = seen()) QTest::keyClicks(w, "000001");
        mhkod = form.DG_MHKOD->Text().trimmed();
        Click(form.BitBtn9);  // Mégsem
    });
    EXPECT_EQ(r.form, "TorzskezDolgozoForm");
    EXPECT_EQ(focusSeen, QStringList({"DG_FEOR", "DG_MHKOD"}));
    EXPECT_EQ(feor.toStdString(), "7223");
    EXPECT_EQ(napi.toStdString(), "8");
    EXPECT_EQ(mhkod.toStdString(), "000001");
    EXPECT_TRUE(r.closed);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join("\n").toStdString();
    EXPECT_TRUE(HandlerErrors().isEmpty()) << HandlerErrors().join("\n").toStdString();
}

// The row dialog on the real screen: a note of several lines shows whole
// above the buttons; the period check refuses "OK", and Esc then leaves
// whatever the period holds.
TEST_F(Desktop, RowDialogShowsItsNoteWholeAndEscAlwaysLeaves) {
    QStringList problems;
    QString note;
    bool closedAfterEsc = false;
    const Robot::Result r = Run(window->Item("MNU_Szamf_Egyedi"), [&](QDialog& d) {
        auto& form = dynamic_cast<TSzamfejtForm&>(d);
        if (!StartRun(form, "00001")) return;
        const auto rowDialog = [] { return qobject_cast<TUjJogcimForm*>(QApplication::activeModalWidget()); };
        const auto typeDays = [](TUjJogcimForm& dialog, const char* days) {
            Click(dialog.DBEdit3);
            dialog.DBEdit3->selectAll();
            QTest::keyClicks(dialog.DBEdit3, days);
            Click(dialog.DBEdit4);
        };
        // The base wage's row paid for 19 days.
        if (!DM1->MemoryData1->Locate("SF_JCKOD", db::Variant("100"))) return;
        QTimer::singleShot(0, [&] {
            if (!WaitFor([&] { return rowDialog() && QApplication::activeWindow() == rowDialog(); })) return;
            TUjJogcimForm& dialog = *rowDialog();
            typeDays(dialog, "19");
            Click(dialog.BitBtn1);
        });
        Click(form.BitBtn6);  // Módosít
        // A leave of 3 days: the note says which days are paid twice.
        QTimer::singleShot(0, [&] {
            if (!WaitFor([&] { return rowDialog() && QApplication::activeWindow() == rowDialog(); })) return;
            TUjJogcimForm& dialog = *rowDialog();
            QTest::keyClicks(dialog.Edit1, "109");
            QTest::keyClick(dialog.Edit1, Qt::Key_Return);
            typeDays(dialog, "3");
            QTest::qWait(150);
            Shot("UjJogcim-note");
            note = dialog.Label17->text();
            const QRect screen = dialog.screen()->availableGeometry();
            if (!screen.contains(dialog.frameGeometry())) problems << "the dialog leaves the screen";
            if (dialog.Label17->visibleRegion().boundingRect().height() <
                dialog.Label17->heightForWidth(dialog.Label17->width()))
                problems << "the note is cut";
            const QRect buttons(dialog.BitBtn1->mapTo(&dialog, QPoint(0, 0)), dialog.BitBtn1->size());
            if (!dialog.rect().contains(buttons)) problems << "the buttons are cut";
            // Tól typed, Ig empty: OK refused, then Esc from "Tól".
            Click(dialog.DBDateEdit1);
            testsupport::Erase(dialog.DBDateEdit1);
            QTest::keyClicks(dialog.DBDateEdit1, "20190204");
            Click(dialog.DBEdit8);
            Click(dialog.BitBtn1);
            if (FocusIn(dialog) != "DBDateEdit1") problems << "OK left the focus elsewhere";
            QPointer<TUjJogcimForm> still(&dialog);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            closedAfterEsc = WaitFor([&] { return !still || !still->isVisible(); });
        });
        Click(form.BitBtn5);  // Felvitel
        Click(form.BitBtn9);  // Mégsem of the run
    });
    EXPECT_EQ(r.form, "SzamfejtForm");
    EXPECT_TRUE(note.startsWith("Kétszer fizetett munkanapok")) << note.toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
    EXPECT_EQ(r.messages.count("information: A 'Tól' mezőnek kisebbnek kel lennie mint az 'Ig' mezőnek!"), 1)
        << r.messages.join("\n").toStdString();
    EXPECT_TRUE(closedAfterEsc);
    EXPECT_TRUE(r.closed);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join("\n").toStdString();
    EXPECT_TRUE(HandlerErrors().isEmpty()) << HandlerErrors().join("\n").toStdString();
}

// One control of a form's tab order: what is typed into it, and what its
// field holds afterwards (nullptr: as typed). A check box gets Space, and
// holds the opposite of what it showed.
struct Typed {
    const char* field;
    const char* typed = " ";
    const char* stored = nullptr;
};
using TypedPage = std::vector<Typed>;

// Types the values of the head and of each page into the field the focus is
// on, in order: Tab after each field, and `pageKey` after the last of a page.
// Tab after the last field reaches Rögzítés, pressed with Enter. Fills
// `stored` with what each bound field is to hold; returns where the focus left
// the order ("DG_BELEPDAT: the focus is on DG_NEV").
QString TypeTheForm(const std::vector<TypedPage>& parts, QKeyCombination pageKey,
                    std::map<std::string, std::string>& stored) {
    const auto key = [](QKeyCombination k) {
        if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, k.key(), k.keyboardModifiers());
        QTest::qWait(20);
    };
    const auto focusIs = [](const char* name) -> QString {
        QWidget* w = QApplication::focusWidget();
        const QString at = w ? w->objectName() : QStringLiteral("nothing");
        return at == name ? QString() : QString::fromUtf8(name) + ": the focus is on " + at;
    };
    for (size_t part = 0; part < parts.size(); ++part) {
        for (size_t i = 0; i < parts[part].size(); ++i) {
            const Typed& t = parts[part][i];
            if (QString wrong = focusIs(t.field); !wrong.isEmpty()) return wrong;
            QWidget* w = QApplication::focusWidget();
            std::string& held = stored[ui::BoundFieldOf(w).field];
            if (auto* box = qobject_cast<QCheckBox*>(w)) {
                held = box->isChecked() ? "N" : "I";
                QTest::keyClick(w, Qt::Key_Space);
            } else {
                QTest::keyClicks(w, QString::fromUtf8(t.typed));
                held = t.stored ? t.stored : t.typed;
            }
            const bool pageEnd = part > 0 && part + 1 < parts.size() && i + 1 == parts[part].size();
            key(pageEnd ? pageKey : QKeyCombination(Qt::Key_Tab));
        }
    }
    if (QString wrong = focusIs("BitBtn11"); !wrong.isEmpty()) return wrong;
    key(Qt::Key_Return);  // Rögzítés, and the robot says yes
    return {};
}

// The fields of the record `key` of `table` that do not hold what was typed.
QStringList StoredOtherwise(const std::string& table, const char* keyField, const char* key,
                            const std::map<std::string, std::string>& stored) {
    db::Table t;
    t.DatabaseName = AktualisAlias;
    t.TableName = table;
    t.Open();
    if (!t.Locate(keyField, db::Variant(key))) return {QStringLiteral("no record %1").arg(key)};
    QStringList wrong;
    for (const auto& [field, value] : stored) {
        const db::Field& f = t.FieldByName(field);
        const std::string held = db::IsDateType(f.DataType()) ? os::DateToText(f.AsDateTime()) : f.AsString();
        if (held != value)
            wrong << QString::fromStdString(field + ": holds \"" + held + "\", typed \"" + value + "\"");
    }
    return wrong;
}

// A new employee by the keys alone, as a user types him from a list: Ins, a
// value in every field the form lets him type into, Tab after each, from
// the head through the twelve pages, Tab to "Rögzítés" and Enter. Each value
// is stored in its field.
TEST_F(Desktop, ANewEmployeeTypedWithTabAloneIsStoredFieldByField) {
    WriteRows(AktualisAlias, "NyugP", {{"NP_KOD", "NP_NEV"}, {"0001", "Minta Pénztár"}});
    WriteRows(AktualisAlias, "Ertekkeszlet_001",
              {{"EK_TIPUS", "EK_ERTEK", "EK_ERTEKNEV"}, {"K", "01", "Belépés"}, {"8", "01", "Kiegészítő"}});
    // clang-format off
    const std::vector<TypedPage> parts = {
        {{"DG_TORZSSZAM", "00002"}, {"DG_ERVENYKEZD", "2019.01.01"}, {"DG_NEV", "Aranyi Anna"}},
        // Személyi adatok: the TAJ number leaves no room for a passport number.
        {{"DG_BELEPDAT", "2015.03.01"}, {"DG_ADOAZ", "81234567890"}, {"DG_TAJSZ", "111111110"},
         {"DG_NEM", "2"}, {"DG_LEANYKNEV", "Kovacs Anna"}, {"DG_ANYJANEV", "Kiss Maria"},
         {"DG_SZULHELY", "Szeged"}, {"DG_SZULDAT", "1985.04.12"}, {"DG_MHKOD", "000001"},
         {"DG_TITULUS", "dr."}, {"DG_ALLAMP", "HU"}, {"DG_NYUGDIJAS"}, {"DG_NYUGTORZSSZ", "1234567890"},
         {"DG_JOGIALL"}, {"DG_OSTERMIGSZAM", "1234567"}, {"DG_CSALGAZDNYILVSZAM", "12345678"},
         {"DG_MEZGAZDTERMSZAM", "1234567890"}},
        // Munkaszerződési adatok: the job title follows the occupation code.
        {{"DG_FEOR", "7223"}, {"DG_MUNKAKOR", "Asztalos", "Bútorasztalos"}, {"DG_BERFORM", "1"},
         {"DG_ALKMIN", "1"}, {"DG_ALAPBER", "300000"}, {"DG_NAPIKOTORA", "8"}, {"DG_HETIKOTORA", "36"},
         {"DG_MUNKAIDOKERKEZD", "2019.01.01"}, {"DG_MUNKAIDOKERHO", "3"}, {"DG_MUNKAREND", "2"},
         {"DG_KORKEDVMKORKOD", "12345"}, {"DG_KORKEDVMKORTOL", "2019.01.01"},
         {"DG_KORKEDVMKORIG", "2019.12.31"}, {"DG_BESOROL", "A1"}},
        // Kötelezettségek
        {{"DG_NYUGJAR"}, {"DG_EGBIZJARTERM"}, {"DG_EGBIZJARPENZ"}, {"DG_ERDEKTAGD"}, {"DG_MPJDOLG"},
         {"DG_SZHA"}, {"DG_BALJAR"}, {"DG_GYEDGYESMELLETTI", "1"}, {"DG_ALKMINADATSZ", "41"},
         {"DG_FOGLJELL", "10"}, {"DG_NYUGALKMIN2", "7"}, {"DG_JSORSZADATSZ", "2"},
         {"DG_NYENYIJOGVKOD", "21"}, {"DG_SZOCSZOVTAGSKEZD", "2019.01.01"}, {"DG_VALLALKMINBER", "149000"}},
        // Elérhetőség
        {{"DG_VAROS", "Szeged"}, {"DG_KOZTER", "Petofi"}, {"DG_KOZTERJEL", "utca"}, {"DG_HAZSZ", "12"},
         {"DG_EPULET", "A"}, {"DG_LEPCSOHAZ", "2"}, {"DG_EMELET", "3"}, {"DG_AJTO", "4"}, {"DG_HRSZ", "1234"},
         {"DG_IRSZ", "6720"}, {"DG_KULFIRSZ", "12345"}, {"DG_TELSZ", "0612345678"}},
        {{"DG_NAPIATL", "15000"}, {"DG_TAVDIJKORR", "100"}},                    // Bérezés
        {{"DG_MUNKSZAM", "000001"}, {"DG_GYUJTO", "000002"}},                   // Bérfeladás
        // Szabadság keret: the frame typed last stays as typed.
        {{"DG_ELOSZAB", "2"}, {"DG_EVISZAB", "21"}, {"DG_POTSZAB", "3"}, {"DG_SZABKER", "25"},
         {"DG_BETEGSZABKER", "15"}},
        // Tagságok
        {{"DG_MNYP", "0001"}, {"DG_MNYPAZON", "ABC123"}, {"DG_MNYPBEDAT", "2010.01.01"},
         {"DG_ELOZOMNYP", "0001"}, {"DG_ELOZOMNYPBEDAT", "2005.01.01"}, {"DG_ELOZOMNYPKIDAT", "2009.12.31"},
         {"DG_MNYPFORGKOD", "01"}, {"DG_MNYPJOGVKOD", "20"}, {"DG_TAJKIEGKOD", "01"},
         {"DG_ERDKEPV", "Szakszervezet"}, {"DG_ONKEPTTAGS", "Penztar"}, {"DG_ONKPTTAGS", "Nyugdijpenztar"}},
        // Nyilatkozatok
        {{"DG_KTGHANYAD", "10"}, {"DG_KTGKULF", "1"}, {"DG_KTGNYIL", "1"}, {"DG_EVA"}, {"DG_OKPKIEG1"},
         {"DG_PIACIERT", "1000"}, {"DG_TARSASZ", "12345678901"}, {"DG_TARSNEV", "Minta Bt"}, {"DG_SZHALEV"},
         {"DG_EKHOERTHAT", "2"}, {"DG_EKHOVALTELJ"}, {"DG_MEGJEGYZES", "Megjegyzes"}},
        // Kedvezmények: the allowance typed after the children stays as typed.
        {{"DG_GYERMSZAM", "1"}, {"DG_BESZAMGYERM", "0"}, {"DG_CSALKEDV", "50000"}, {"DG_CSJARKEDVERV"},
         {"DG_ELSOHAZASOSSZ", "5000"}, {"DG_ELSOHAZASVEGE", "2019.12.31"}, {"DG_FOGYKEDV"},
         {"DG_FOGYKEZD", "2018.01.01"}, {"DG_FOGYVEG", "2020.12.31"}, {"DG_JOVNYIL"}},
        // SZHA kedv.
        {{"DG_SZHAKEDVKOD", "18"}, {"DG_SZHAKEDVKEZD", "2019.01.01"}, {"DG_SZHAKEDVVALT", "2020.01.01"},
         {"DG_SZHAKEDVVEG", "2021.01.01"}},
        // Kilépés
        {{"DG_KILEPDAT", "2020.06.30"}, {"DG_MEGSZMOD", "Felmondas"}, {"DG_ATLAGKER", "200000"},
         {"DG_ATLAGKEZD", "2019.01.01"}, {"DG_ATLAGHONAP", "6"}, {"DG_UTMUNKAKOR", "Asztalos"},
         {"DG_VEGKIHOTV", "3"}, {"DG_FELMIDOKEZD", "2020.05.01"}, {"DG_FELMIDOVEG", "2020.06.30"},
         {"DG_VEGKIKEZD", "2020.07.01"}, {"DG_VEGKIVEG", "2020.09.30"}, {"DG_UTMUNKNAP", "2020.06.30"}},
    };
    // clang-format on
    QString walk = QStringLiteral("not typed");
    std::map<std::string, std::string> stored;
    const Robot::Result r = Run(window->Item("MNU_Torzsk_DG"), [&](QDialog&) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);  // Felvitel
        walk = TypeTheForm(parts, Qt::Key_Tab, stored);
    });
    EXPECT_EQ(r.form, "TorzskezDolgozoForm");
    EXPECT_EQ(walk.toStdString(), "");
    EXPECT_EQ(
        r.messages.join("\n").toStdString(),
        "question: Valóban hozzá szeretné adni a rekordot?\nquestion: Valóban kilép a törzskezelésből?");
    const QStringList wrong = StoredOtherwise("Dolgozo_001", "DG_TORZSSZAM", "00002", stored);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join("\n").toStdString();
    EXPECT_TRUE(r.closed);
    EXPECT_TRUE(HandlerErrors().isEmpty()) << HandlerErrors().join("\n").toStdString();
}

// A new company by the keys alone: the head with Tab, then each page's fields
// with Tab and Ctrl+Tab to the next page, Tab to "Rögzítés" and Enter. Each
// value is stored in its field: the postcode in the postcode, the town in
// the town.
TEST_F(Desktop, ANewCompanyTypedWithTabAndCtrlTabIsStoredFieldByField) {
    // clang-format off
    const std::vector<TypedPage> parts = {
        {{"CG_NEV", "Minta Bt"}, {"CG_RNEV", "Minta"}, {"CG_ADOSZAM", "12345678242"},
         {"CG_JOGELADOSZ", "87654321142"}, {"CG_TBTORZSSZAM", "1234567890"}},
        {{"CG_IRSZ", "1051"}, {"CG_VAROS", "Budapest"}, {"CG_KOZTER", "Nador"}, {"CG_KOZTERJEL", "utca"},
         {"CG_HAZSZ", "7"}, {"CG_EPULET", "B"}, {"CG_LEPCSOHAZ", "1"}, {"CG_EMELET", "2"}, {"CG_AJTO", "3"}},
        {{"CG_LEVIRSZ", "1245"}, {"CG_LEVVAROS", "Budapest"}, {"CG_LEVKOZTER", "Postafiok"},
         {"CG_LEVKOZTERJEL", "pf."}, {"CG_LEVHAZSZ", "1000"}, {"CG_LEVEPULET", "C"},
         {"CG_LEVLEPCSOHAZ", "4"}, {"CG_LEVEMELET", "5"}, {"CG_LEVAJTO", "6"}},
        {{"CG_KULFMNEV", "Muster GmbH"}, {"DBEdit16", "at", "AT"}, {"CG_KULFMIRSZ", "1010"},
         {"CG_KULFMVAROS", "Wien"}, {"CG_KULFMKOZTER", "Ring"}, {"CG_KULFMKOZTERJEL", "Strasse"},
         {"CG_KULFMHAZSZ", "9"}, {"CG_KULFMEPULET", "D"}, {"CG_KULFMLEPCSOHAZ", "7"},
         {"CG_KULFMEMELET", "8"}, {"CG_KULFMAJTO", "10"}},
        {{"CG_BANKSZLA", "11773003-12345678"}, {"CG_KSH", "12345678-6201-113-01"},
         {"CG_CSALGAZDNYILVSZAM", "87654321"}, {"CG_MEZGAZDTERMSZAM", "1122334455"}, {"CG_KIVA"},
         {"CG_TAVDIJ"}, {"CG_POTLSZAMFIX"}},
        {{"CG_UGYINT", "Kiss Anna"}, {"CG_TEL", "0612345678"}, {"CG_ASZOLG", "Konyvelo Kft"},
         {"CG_ASZOLGADOSZ", "11112222333"}, {"CG_ASZOLGTEL", "0687654321"}},
        {{"CG_EVADOAZ", "8123456786"}, {"CG_ALKMINADATSZ", "20"}, {"CG_TEAOR", "692000"},
         {"CG_FOTEV", "Konyveles"}},
    };
    // clang-format on
    QString walk = QStringLiteral("not typed");
    QString opened;
    std::map<std::string, std::string> stored;
    const Robot::Result r = Run(window->Item("MNU_Torzsk_CG"), [&](QDialog&) {
        if (QWidget* w = QApplication::focusWidget()) opened = w->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);  // Felvitel
        walk = TypeTheForm(parts, QKeyCombination(Qt::ControlModifier, Qt::Key_Tab), stored);
    });
    EXPECT_EQ(r.form, "TorzskezCegekForm");
    EXPECT_EQ(opened.toStdString(), "BitBtn5") << "the register opens on Felvitel, not in a field";
    EXPECT_EQ(walk.toStdString(), "");
    EXPECT_EQ(r.messages.join("\n").toStdString(),
              "question: Valóban végrehajtja a rögzítést?\nquestion: Valóban kilép a törzskezelésből?");
    const QStringList wrong = StoredOtherwise("Cegek", "CG_KOD", "002", stored);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join("\n").toStdString();
    EXPECT_TRUE(r.closed);
    EXPECT_TRUE(HandlerErrors().isEmpty()) << HandlerErrors().join("\n").toStdString();
}

// Presses `key` in the focus widget until the focus is on `name`, `most`
// times at most; true when it got there.
bool KeyTo(Qt::Key key, const char* name, int most = 20) {
    for (int i = 0; i < most; ++i) {
        QWidget* w = QApplication::focusWidget();
        if (w && w->objectName() == name) return true;
        if (!w) return false;
        QTest::keyClick(w, key);
        QTest::qWait(20);
    }
    QWidget* w = QApplication::focusWidget();
    return w && w->objectName() == name;
}

// The modal dialog of `T` once it is the active window, or nullptr.
template <class T>
T* ActiveModal() {
    T* found = nullptr;
    WaitFor([&] {
        found = qobject_cast<T*>(QApplication::activeModalWidget());
        return found && QApplication::activeWindow() == found;
    });
    return found;
}

// A new dependant of the employee by the keys alone: Tab to "Hozzátartozók"
// and Enter, Ins, a value in every field with Tab after each across both
// pages, Tab to "Rögzítés" and Enter. Each value is stored in its field.
TEST_F(Desktop, ANewDependantTypedWithTabAloneIsSavedByEnter) {
    // clang-format off
    const std::vector<TypedPage> parts = {
        {},
        {{"HT_KAPCSOLAT", "3"}, {"HT_NEV", "Havi Bence"}, {"HT_ADOAZ", "8456789011"},
         {"HT_TAJSZ", "111111110"}, {"HT_SZULDAT", "2012.05.14"}, {"HT_SZULHELY", "Pecs"},
         {"HT_ANYJANEV", "Havi Anna"}, {"HT_ELTMIN", "1"}, {"HT_JOGOSULTJOGC", "1"},
         {"HT_KAPCSTOL", "2012.05.14"}, {"HT_KAPCSIG", "2030.05.14"}},
        {{"HT_ORSZAG", "HU"}, {"HT_VAROS", "Pecs"}, {"HT_KOZTER", "Fo"}, {"HT_KOZTERJEL", "utca"},
         {"HT_HAZSZ", "1"}, {"HT_EPULET", "A"}, {"HT_LEPCSOHAZ", "2"}, {"HT_EMELET", "3"}, {"HT_AJTO", "4"},
         {"HT_IRSZ", "7621"}, {"HT_KULFOLDI", "X"}},
    };
    // clang-format on
    QString walk = QStringLiteral("not typed"), reached;
    std::map<std::string, std::string> stored;
    const Robot::Result r = Run(window->Item("MNU_Torzsk_DG"), [&](QDialog&) {
        if (!KeyTo(Qt::Key_Tab, "BitBtn16", 300)) return;  // "Hozzátartozók"
        reached = "BitBtn16";
        QTimer::singleShot(0, [&] {
            QDialog* dependants = nullptr;
            if (!WaitFor([&] {
                    dependants = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                    return dependants && dependants->objectName() == "TorzskezDolgozoHozzatartozoForm" &&
                           QApplication::activeWindow() == dependants && QApplication::focusWidget();
                }))
                return;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);  // Felvitel
            walk = TypeTheForm(parts, Qt::Key_Tab, stored);
            if (QWidget* w = FocusAfterMessage(*dependants)) QTest::keyClick(w, Qt::Key_Escape);  // Kilépés
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(r.form, "TorzskezDolgozoForm");
    EXPECT_EQ(reached.toStdString(), "BitBtn16");
    EXPECT_EQ(walk.toStdString(), "");
    EXPECT_TRUE(r.messages.contains("question: Valóban hozzá szeretné adni a rekordot?"))
        << r.messages.join("\n").toStdString();
    const QStringList wrong = StoredOtherwise("Hozzatartozo_001", "HT_NEV", "Havi Bence", stored);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join("\n").toStdString();
    EXPECT_TRUE(r.closed);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join("\n").toStdString();
    EXPECT_TRUE(HandlerErrors().isEmpty()) << HandlerErrors().join("\n").toStdString();
}

// A month's rows typed by the keys alone: the employee and Enter, then for
// each row Ins, the code and Enter, Enter on to "Összeg", the amount, Enter on
// to "OK" and Enter there; Tab from the grid to "Rögzítés" and Enter. Every
// row is in the grid and the month is saved with them.
TEST_F(Desktop, AMonthsRowsTypedByKeysAloneAreSavedByEnter) {
    struct Row {
        const char* code;
        const char* amount;
    };
    const Row rows[] = {{"120", "40000"}, {"280", "2500"}};
    QStringList steps;
    bool running = false, saved = false;
    const Robot::Result r = Run(window->Item("MNU_Szamf_Egyedi"), [&](QDialog& d) {
        auto& form = dynamic_cast<TSzamfejtForm&>(d);
        if (!KeyTo(Qt::Key_Return, "MaskEdit4")) return;
        QTest::keyClicks(form.MaskEdit4, "00001");
        QTest::keyClick(form.MaskEdit4, Qt::Key_Return);
        running = WaitFor([&] { return form.SzamfejtesFolyamatban; });
        if (!running) return;
        for (const Row& row : rows) {
            QWidget* focus = FocusAfterMessage(form);
            if (!focus) return;
            QTimer::singleShot(0, [&] {
                auto* dialog = ActiveModal<TUjJogcimForm>();
                if (!dialog) return;
                // Where the keys went astray, and the dialog given up.
                const auto astray = [&](const char* step) {
                    QWidget* w = QApplication::focusWidget();
                    steps << QString::fromUtf8(step) + ": " +
                                 (w ? w->objectName() : QStringLiteral("nothing"));
                    dialog->reject();
                };
                QTest::keyClicks(dialog->Edit1, row.code);
                QTest::keyClick(dialog->Edit1, Qt::Key_Return);
                if (!KeyTo(Qt::Key_Return, "DBEdit2")) return astray("Összeg");
                QTest::keyClick(dialog->DBEdit2, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(dialog->DBEdit2, row.amount);
                if (!KeyTo(Qt::Key_Return, "BitBtn1")) return astray("OK");
                steps << QString::fromUtf8(row.code);
                QTest::keyClick(dialog->BitBtn1, Qt::Key_Return);  // OK
                if (dialog->isVisible()) astray("after OK");
            });
            QTest::keyClick(focus, Qt::Key_Insert);  // Felvitel
        }
        if (!FocusAfterMessage(form) || !KeyTo(Qt::Key_Tab, "BitBtn11")) return;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // Rögzítés
        saved = WaitFor([&] { return !form.SzamfejtesFolyamatban; });
    });
    EXPECT_EQ(r.form, "SzamfejtForm");
    EXPECT_TRUE(running);
    EXPECT_EQ(steps, QStringList({"120", "280"}));
    EXPECT_TRUE(saved);
    db::Query q;
    q.DatabaseName = AktualisAlias;
    q.SetSQL(
        "SELECT SF_JCKOD, SF_OSSZEG FROM \"Szamfejt_001\" WHERE SF_DGTORZSSZAM = '00001' AND SF_JCKOD IN "
        "('120', '280') ORDER BY SF_SORSZAM");
    q.Open();
    QStringList savedRows;
    for (; !q.Eof(); q.Next())
        savedRows << QString::fromStdString(
            q.FieldByName("SF_JCKOD").AsString() + " " +
            std::to_string(std::lround(q.FieldByName("SF_OSSZEG").AsFloat())));
    savedRows.sort();
    EXPECT_EQ(savedRows, QStringList({"120 40000", "280 2500"}));
    EXPECT_TRUE(r.closed);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join("\n").toStdString();
    EXPECT_TRUE(HandlerErrors().isEmpty()) << HandlerErrors().join("\n").toStdString();
}

// By the keys alone under the window manager: F10 and Down open the first
// menu; Alt+Z opens "Szerviz" and its letter N chooses "Naptár". The
// calendar opens with the focus on "Kilépés", drawn there: the button looks
// otherwise once the focus has gone to "Feltöltés".
TEST_F(Desktop, TheCalendarByKeysOpensWithKilepesDrawnFocused) {
    QTest::keyClick(window.get(), Qt::Key_F10);
    QTest::qWait(150);
    Shot("menu-F10");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::qWait(150);
    Shot("menu-F10-Down");
    EXPECT_EQ(QApplication::activePopupWidget(), window->Item("MNU_Torzsk")->menu());
    while (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
    if (QApplication::focusWidget() == window->MainMenu1) QTest::keyClick(window->MainMenu1, Qt::Key_Escape);

    QString focus;
    bool drawn = false;
    Robot robot(QStringLiteral("MNU_Szerviz_Naptar"), [&](QDialog& d) {
        auto* exit = d.findChild<QPushButton*>("BitBtn2");
        auto* fill = d.findChild<QPushButton*>("BitBtn3");
        if (!exit || !fill) return;
        if (QWidget* w = QApplication::focusWidget()) focus = w->objectName();
        const QImage focused = exit->grab().toImage();
        fill->setFocus();
        QTest::qWait(50);
        drawn = exit->grab().toImage() != focused;
        exit->setFocus();
    });
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::AltModifier);  // "Szerviz"
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_EQ(menu, window->Item("MNU_Szerviz")->menu());
    QTest::keyClick(menu, 'n');  // "Naptár"
    robot.result.closed = robot.FormClosed();
    EXPECT_EQ(robot.result.form, "SzervizNaptarForm");
    EXPECT_TRUE(robot.result.active);
    EXPECT_EQ(focus, "BitBtn2");
    EXPECT_TRUE(drawn) << "the focus on Kilépés is not drawn";
    EXPECT_TRUE(robot.result.closed);
    EXPECT_EQ(robot.result.messages, QStringList({"question: Menti a módosításokat?"}));
    EXPECT_TRUE(HandlerErrors().isEmpty()) << HandlerErrors().join("\n").toStdString();
}

// "Kifizetési lista levonásokkal" by the keys alone: Enter walks the fields to
// "Lekérdezés" and runs the list; Esc closes the preview; once the window
// manager hands the form back, the focus is on "Lekérdezés" again, so Enter
// runs the list once more rather than closing the form.
TEST_F(Desktop, EscFromAListsPreviewThenEnterRunsTheListAgain) {
    WriteRows(AktualisAlias, "Szamfejt_001",
              {{"SF_DGTORZSSZAM", "SF_DGNEV", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_SORSZAM",
                "SF_OSSZEG", "SF_MHKOD"},
               {"00001", "Havi Anna", "1", "2019.01.31", "100", "1", "300000", "000001"}});
    int previews = 0;
    QPointer<QWidget> escaped;
    // Esc to the preview whenever it is the window in front, until it goes.
    QTimer esc;
    esc.setInterval(20);
    QObject::connect(&esc, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<TNyomtatasForm*>(QApplication::activeModalWidget());
        if (!preview || QApplication::activeWindow() != preview) return;
        if (escaped != preview) ++previews;
        escaped = preview;
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    esc.start();
    QStringList after;
    const Robot::Result r = Run(window->Item("MNU_LIST_Kifiz_KifizJarul"), [&](QDialog& form) {
        if (!KeyTo(Qt::Key_Return, "BitBtn1")) return;
        for (int run = 0; run < 2; ++run) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            WaitFor([&] { return QApplication::activeWindow() == &form; });
            QTest::qWait(100);
            QWidget* w = QApplication::focusWidget();
            after << (w ? w->objectName() : QStringLiteral("nothing"));
        }
    });
    EXPECT_EQ(r.form, "List_KifizJarulForm");
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(after.join(", ").toStdString(), "BitBtn1, BitBtn1");
    EXPECT_TRUE(r.closed);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join("\n").toStdString();
    EXPECT_TRUE(HandlerErrors().isEmpty()) << HandlerErrors().join("\n").toStdString();
}

// The names the Tab key visits from the page control's tabs until it comes
// back to them, on the page control's current page. The tabs stand for their
// page control.
QStringList TabWalk(QTabWidget& pages) {
    QStringList names;
    pages.setFocus(Qt::TabFocusReason);
    QTest::qWait(50);
    for (int i = 0; i < 12; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus) break;
        names << (focus->parentWidget() == &pages ? pages.objectName() : focus->objectName());
        if (i > 0 && names.back() == names.front()) break;
        QTest::keyClick(focus, Qt::Key_Tab);
        QTest::qWait(50);
    }
    return names;
}

// The backup form from its menu item: on each page Tab goes through the
// page's controls in their tables' order, then to the closing button and
// back to the tabs; Esc closes the form.
TEST_F(Desktop, BackupFormTabsInOrderOnEachPage) {
    std::vector<QStringList> walks;
    const Robot::Result r = Run(window->Item("MNU_Szerviz_Ment"), [&](QDialog& d) {
        auto* pages = d.findChild<QTabWidget*>("PageControl1");
        if (!pages) return;
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            walks.push_back(TabWalk(*pages));
        }
    });
    EXPECT_EQ(r.form, "MentesZipForm");
    EXPECT_TRUE(r.active);
    const std::vector<QStringList> expected = {
        {"PageControl1", "Memo1", "BitBtn1", "BitBtn5", "PageControl1"},
        {"PageControl1", "MaskEdit1", "Memo2", "BitBtn6", "BitBtn5", "PageControl1"},
        {"PageControl1", "Memo3", "BitBtn2", "BitBtn5", "PageControl1"},
    };
    EXPECT_EQ(walks, expected);
    EXPECT_TRUE(r.closed);
    EXPECT_TRUE(r.messages.isEmpty()) << r.messages.join("\n").toStdString();
    EXPECT_TRUE(HandlerErrors().isEmpty()) << HandlerErrors().join("\n").toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    // with-desktop.sh starts the X server and the window manager.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::cout << "SKIPPED: no X display (run through tests/desktop/with-desktop.sh)" << std::endl;
        return 77;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    TApplication app(argc, argv);
    ProgramSetup(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

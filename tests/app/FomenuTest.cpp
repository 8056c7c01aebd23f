#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "app/Fomenu.h"
#include "app/FormList.h"
#include "platform/ui/KeyboardCues.h"
#include "support/ActiveWindow.h"
#include "support/TestSupport.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A menu caption as the user reads it: without the mark of its access letter.
QString Caption(const QAction* a) { return a->text().remove(u'&'); }

// The access letter of a caption, upper case; empty when it has none.
QChar AccessLetter(const QAction* a) {
    const qsizetype at = a->text().indexOf(u'&');
    return at < 0 || at + 1 >= a->text().size() ? QChar() : a->text().at(at + 1).toUpper();
}

// How much of the title's place on the bar is painted in the colour of a
// selection, from 0 to 1.
double SelectedShare(QMenuBar& bar, QAction* title) {
    const QImage image = bar.grab().toImage();
    const QRect r = bar.actionGeometry(title).intersected(image.rect());
    const QRgb selection = bar.palette().color(QPalette::Highlight).rgb();
    int painted = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) painted += image.pixel(x, y) == selection;
    return r.isEmpty() ? 0 : double(painted) / (r.width() * r.height());
}

// Names of the menu items (not titles) whose rules want them enabled.
QStringList WantedItems(const TFomenuForm& form) {
    QStringList names;
    for (QAction* a : form.MainMenu1->findChildren<QAction*>()) {
        if (a->objectName().isEmpty() || a->menu()) continue;
        if (form.ItemWanted(a->objectName())) names << a->objectName();
    }
    names.sort();
    return names;
}

}  // namespace

TEST(Fomenu, CaptionAndYearBoundMenuTexts) {
    TFomenuForm form;
    EXPECT_EQ(form.windowTitle(), "Tavrina 2019     Selvo Studio     v.: 19.087");
    EXPECT_TRUE(form.Label2->text().isEmpty());
    const std::pair<const char*, const char*> cases[] = {
        {"MNU_LIST_Ossz_BevalSeg", "Bevallás 2019. segédlet"},
        {"MNU_LIST_Eseti_NYENYI", "NYENYI 2019"},
        {"MNU_MAdo_MABosszesites", "1908M összesítés"},
        {"MNU_MAdo_MABmod", "1908M módosítás"},
        {"MNU_MAdo_MABOSZosszesites", "1908A összesítés"},
        {"MNU_MAdo_MABOSZmod", "1908A módosítás"},
        {"MNU_Segits_Sugo", "Súgó"},
        {"MNU_Szerviz_BankiUt", "Banki utalás - OTP"},
    };
    for (auto [name, caption] : cases) {
        ASSERT_NE(form.Item(name), nullptr) << name;
        EXPECT_EQ(Caption(form.Item(name)), QString::fromUtf8(caption)) << name;
    }
    // The menus in the designer's order.
    QStringList titles;
    for (QAction* a : form.MainMenu1->actions()) titles << Caption(a);
    EXPECT_EQ(titles, QStringList({"Törzskezelés", "Számfejtés", "Kifizetési listák", "Összesítő listák",
                                   "Eseti listák", "Szerviz", "Adó", "Havi adó", "Segítség"}));
}

// The menus by keys: F10 marks the first title and Enter opens its menu;
// Alt and each title's access letter, one of its own on the bar, opens that
// title's menu.
TEST(Fomenu, F10AndTheAccessLettersOpenTheMenus) {
    TFomenuForm form;
    testsupport::Activate(form);
    const QList<QAction*> titles = form.MainMenu1->actions();
    ASSERT_FALSE(titles.isEmpty());
    const auto closeMenus = [&form] {
        while (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
        if (QApplication::focusWidget() == form.MainMenu1) QTest::keyClick(form.MainMenu1, Qt::Key_Escape);
    };

    QTest::keyClick(&form, Qt::Key_F10);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_EQ(QApplication::focusWidget(), form.MainMenu1);
    EXPECT_EQ(form.MainMenu1->activeAction(), titles.front());
    QTest::keyClick(form.MainMenu1, Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), titles.front()->menu());
    closeMenus();

    QString letters;
    for (QAction* title : titles) {
        const QString text = title->text();
        SCOPED_TRACE(text.toStdString());
        ASSERT_EQ(text.count(u'&'), 1);
        const QChar letter = text.at(text.indexOf(u'&') + 1).toUpper();
        EXPECT_FALSE(letters.contains(letter)) << "twice: " << QString(letter).toStdString();
        letters += letter;
        ASSERT_TRUE(letter >= u'A' && letter <= u'Z');
        title->setEnabled(true);  // "Havi adó" waits for a company
        QTest::keyClick(&form, Qt::Key(Qt::Key_A + (letter.unicode() - u'A')), Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), title->menu());
        closeMenus();
    }
}

// F10 or Alt alone marks the first title on the bar, drawn as selected, and
// Down opens its menu; Esc out of the bar leaves no title marked.
TEST(Fomenu, TheMenuKeysDrawTheFirstTitleSelected) {
    ui::InstallKeyboardCues(*qApp);
    TFomenuForm form;
    testsupport::Activate(form);
    QAction* first = form.MainMenu1->actions().at(0);
    QAction* second = form.MainMenu1->actions().at(1);
    ASSERT_EQ(SelectedShare(*form.MainMenu1, first), 0);
    const std::pair<const char*, std::function<void()>> keys[] = {
        {"F10", [&] { QTest::keyClick(&form, Qt::Key_F10); }},
        {"Alt",
         [&] {
             QTest::keyPress(&form, Qt::Key_Alt, Qt::AltModifier);
             QTest::keyRelease(&form, Qt::Key_Alt);
         }},
    };
    for (const auto& [name, press] : keys) {
        SCOPED_TRACE(name);
        press();
        ASSERT_EQ(QApplication::focusWidget(), form.MainMenu1);
        EXPECT_GT(SelectedShare(*form.MainMenu1, first), 0.5);
        EXPECT_EQ(SelectedShare(*form.MainMenu1, second), 0);
        QTest::keyClick(form.MainMenu1, Qt::Key_Down);
        EXPECT_EQ(QApplication::activePopupWidget(), first->menu());
        EXPECT_GT(SelectedShare(*form.MainMenu1, first), 0.5);
        while (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
        if (QApplication::focusWidget() == form.MainMenu1) QTest::keyClick(form.MainMenu1, Qt::Key_Escape);
        EXPECT_NE(QApplication::focusWidget(), form.MainMenu1);
        EXPECT_EQ(SelectedShare(*form.MainMenu1, first), 0);
    }
}

// Every item has an access letter, one of its own among the items its menu
// shows, and typing it in the open menu chooses that item. What the items
// do is cut off first: the check hears the choice only.
TEST(Fomenu, ALetterInAnOpenMenuChoosesItsItem) {
    TFomenuForm form;
    testsupport::Activate(form);
    for (QAction* title : form.MainMenu1->actions()) {
        title->setEnabled(true);  // "Havi adó" waits for a company
        std::map<QChar, QString> shown;
        for (QAction* item : title->menu()->actions()) {
            if (item->isSeparator()) continue;
            const std::string name = item->objectName().toStdString();
            const QChar letter = AccessLetter(item);
            EXPECT_EQ(item->text().count(u'&'), 1) << name;
            ASSERT_TRUE(letter.unicode() < 128 && letter.isLetterOrNumber()) << name;
            if (!item->isVisible()) continue;
            const auto [other, own] = shown.emplace(letter, item->objectName());
            EXPECT_TRUE(own) << name << " has the letter of " << other->second.toStdString();

            item->setEnabled(true);
            QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
            int chosen = 0;
            QObject::connect(item, &QAction::triggered, [&chosen] { ++chosen; });
            form.MainMenu1->setActiveAction(title);
            ASSERT_EQ(QApplication::activePopupWidget(), title->menu()) << name;
            QTest::keyClick(title->menu(), letter.toLower().toLatin1());
            EXPECT_EQ(chosen, 1) << name << ": " << letter.toLatin1();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << name;
            while (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
            QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
        }
    }
}

TEST(Fomenu, HiddenItemsStayHidden) {
    TFomenuForm form;
    QStringList hidden;
    for (QAction* a : form.MainMenu1->findChildren<QAction*>())
        if (!a->objectName().isEmpty() && !a->isVisible()) hidden << a->objectName();
    hidden.sort();
    QStringList expected = {
        "MNU_Ado_Adost",
        "MNU_Ado_AdatszolgK",
        "MNU_Ado_AdatszolgM",
        "MNU_Ado_Gyerm",
        "MNU_Ado_K30mod",
        "MNU_Ado_K30ossz",
        "MNU_Ado_K32mod",
        "MNU_Ado_LIST_K30",
        "MNU_Ado_LIST_M29",
        "MNU_Ado_M29mod",
        "MNU_Ado_M29ossz",
        "MNU_Ado_Nyil",
        "MNU_Ado_NyilRog",
        "MNU_LIST_Eseti_PenztarVal",
        "MNU_LIST_Kifiz_EVMNYPbevall",
        "MNU_LIST_Kifiz_MNYP",
        "MNU_LIST_Kifiz_MNYPbevall",
        "MNU_LIST_Ossz_KoltsFel",
        "MNU_LIST_Ossz_UtalTetel",
        "MNU_MAdo_MABadatszSzakkepzesi",
        "MNU_Szerviz_Jav",
        "MNU_Szerviz_MNYPadatszolg",
        "MNU_Szerviz_NYENYIadatszolg",
        "MNU_Szerviz_NyugPKarb",
    };
    expected.sort();
    EXPECT_EQ(hidden, expected);
}

// The README says which items the program ships hidden, by their captions.
TEST(Fomenu, TheReadmeNamesEveryItemHiddenAsShipped) {
    TFomenuForm form;
    const QString readme =
        QString::fromStdString(testsupport::ReadBytes(testsupport::SourceDir() + "/README.md")).simplified();
    ASSERT_FALSE(readme.isEmpty());
    for (QAction* a : form.MainMenu1->findChildren<QAction*>()) {
        if (a->objectName().isEmpty() || a->isVisible() || a->text().isEmpty()) continue;
        EXPECT_TRUE(readme.contains("\"" + Caption(a) + "\"")) << Caption(a).toStdString();
    }
}

TEST(Fomenu, ReducedModeLeavesOnlyTheServiceItems) {
    TFomenuForm form;
    form.show();
    EXPECT_FALSE(form.IsReduced());
    form.CsokkentettMod();
    EXPECT_TRUE(form.IsReduced());
    EXPECT_TRUE(form.Label16->isVisible());
    EXPECT_EQ(form.Label16->text(), "Csökkentett mód");
    for (QToolButton* b :
         {form.BitBtn1, form.BitBtn2, form.BitBtn3, form.BitBtn4, form.BitBtn5, form.BitBtn6})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    EXPECT_EQ(WantedItems(form),
              QStringList({"MNU_ProgParam", "MNU_Segits_Sugo", "MNU_Szerviz_Ment", "MNU_Torzsk_Kilep"}));
    // Items that need no form of their own are usable at once.
    EXPECT_TRUE(form.Item("MNU_Torzsk_Kilep")->isEnabled());
    EXPECT_TRUE(form.Item("MNU_Segits_Sugo")->isEnabled());
    EXPECT_FALSE(form.Item("MNU_Szerviz_Naptar")->isEnabled());
    EXPECT_FALSE(form.Item("MNU_Torzsk_CegKival")->isEnabled());
    form.close();
}

TEST(Fomenu, CompanySwitchEnablesItemsByTheirRule) {
    TFomenuForm form;
    EXPECT_FALSE(form.ItemWanted("MNU_Torzsk_KH"));
    EXPECT_FALSE(form.ItemWanted("MNU_MAdo"));
    EXPECT_TRUE(form.ItemWanted("MNU_Ado"));

    CompanyTables tables;
    tables.M30 = true;
    tables.Nyilat = true;
    form.EnableCompanyItems(tables);
    const std::pair<const char*, bool> afterSuccess[] = {
        {"MNU_Torzsk_KH", true},
        {"MNU_Szerviz_EK", true},
        {"MNU_LIST_Kifiz_KifizJarul", true},
        {"MNU_LIST_Kifiz_MNYP", false},
        {"MNU_Szerviz_NyugPKarb", false},
        {"MNU_Ado", true},
        {"MNU_Ado_Nyil", false},
        {"MNU_Ado_NyilRog", true},
        {"MNU_Ado_M30ossz", true},
        {"MNU_Ado_LIST_M30", true},
        {"MNU_Ado_M29ossz", false},
        {"MNU_Ado_K30ossz", false},
        {"MNU_Ado_AdatszolgM", false},
        {"MNU_MAdo", false},
        {"MNU_Szerviz_Naptar", true},
        {"MNU_MAdo_MABmod", true},
    };
    for (auto [name, wanted] : afterSuccess) EXPECT_EQ(form.ItemWanted(name), wanted) << name;

    tables.HaviAdo = tables.K30K32 = true;
    tables.M30 = false;
    form.EnableCompanyItems(tables);
    EXPECT_TRUE(form.ItemWanted("MNU_MAdo"));
    EXPECT_TRUE(form.ItemWanted("MNU_Ado_K32mod"));
    EXPECT_FALSE(form.ItemWanted("MNU_Ado_M30mod"));

    form.DisableCompanyItems();
    for (const char* name : {"MNU_Torzsk_KH", "MNU_Ado", "MNU_Ado_K32mod", "MNU_Ado_NyilRog", "MNU_MAdo",
                             "MNU_Szamf_Egyedi", "MNU_LIST_Eseti_EFO"})
        EXPECT_FALSE(form.ItemWanted(name)) << name;
    for (QToolButton* b : {form.BitBtn2, form.BitBtn3, form.BitBtn4, form.BitBtn5})
        EXPECT_FALSE(b->isEnabled());
    // Items that need no company are left alone.
    EXPECT_TRUE(form.ItemWanted("MNU_Torzsk_CG"));
    EXPECT_TRUE(form.ItemWanted("MNU_MAdo_MABmod"));
}

TEST(Fomenu, ItemWhoseFormIsNotBuiltStaysDisabled) {
    TFomenuForm form;
    form.EnableCompanyItems(CompanyTables{});
    // The first of these shown items whose form is not built yet.
    const std::pair<const char*, const char*> items[] = {
        {"MNU_Szerviz_UtTetKarb", "TUtalModForm"},
        {"MNU_LIST_Eseti_Adatlap", "TList_AdatlapForm"},
        {"MNU_Szerviz_AdoelolegKedvNyil", "TList_AdoelolegKedvNyilForm"}};
    const char* item = nullptr;
    for (const auto& [name, formName] : items)
        if (!item && !FindForm(formName)) item = name;
    if (!item) GTEST_SKIP() << "every listed item's form is built";
    EXPECT_TRUE(form.ItemWanted(item));
    EXPECT_FALSE(form.Item(item)->isEnabled());
    // A built one is usable.
    EXPECT_TRUE(form.Item("MNU_LIST_Kifiz_Berlap")->isEnabled());
}

TEST(Fomenu, MaintenanceFormsFollowTheMenuRules) {
    TFomenuForm form;
    form.EnableCompanyItems(CompanyTables{});
    for (const char* name : {"MNU_Torzsk_KH", "MNU_Torzsk_MH", "MNU_Szerviz_EK", "MNU_Szerviz_Naptar"})
        EXPECT_TRUE(form.Item(name)->isEnabled()) << name;
    form.DisableCompanyItems();
    for (const char* name : {"MNU_Torzsk_KH", "MNU_Torzsk_MH", "MNU_Szerviz_EK"})
        EXPECT_FALSE(form.Item(name)->isEnabled()) << name;
    EXPECT_TRUE(form.Item("MNU_Szerviz_Naptar")->isEnabled());  // one calendar for every company
}

TEST(Fomenu, StatusPanelShowsTheCompany) {
    TFomenuForm form;
    form.ShowCompany("001", "Minta Kft", "Minta");
    EXPECT_EQ(form.Label2->text(), "001");
    EXPECT_EQ(form.Label4->text(), "Minta Kft");
    EXPECT_EQ(form.Label6->text(), "Minta");
    EXPECT_EQ(SelectedCompanyCode(), "001");
    form.ShowCompany({}, {}, {});
    EXPECT_EQ(SelectedCompanyCode(), "");
}

TEST(Fomenu, ResizeKeepsExitButtonRightAndPictureSquare) {
    TFomenuForm form;
    form.resize(1000, 700);
    form.show();
    const int width = form.Panel3->width();
    ASSERT_GT(width, 676);
    EXPECT_EQ(form.BitBtn6->x(), width - 108);
    EXPECT_EQ(form.Image3->width(), form.Image3->height());
    EXPECT_EQ(form.Image3->height(), std::min(form.Panel4->height(), 600));
    EXPECT_EQ(form.Image3->x(), (form.Panel4->width() - form.Image3->width()) / 2);
    form.resize(660, 700);
    QApplication::processEvents();
    if (form.Panel3->width() <= 676) {
        EXPECT_EQ(form.BitBtn6->x(), 568);
    }
    form.close();
}

TEST(Fomenu, ExitButtonClosesTheWindow) {
    TFomenuForm form;
    form.show();
    form.BitBtn6->click();
    EXPECT_FALSE(form.isVisible());
}

// "Súgó" shows the manual the program ships in a window of its own, the
// main window usable beside it (the manual beside an open form: the desktop
// test); Esc hides it, and it comes back where it was read. Every menu item the manual names ("Title →
// Item") is one the menu shows under that title, and its first steps come
// in the order the work goes.
TEST(Fomenu, SugoShowsTheShippedManualWhoseMenuItemsAreTheMenus) {
    TFomenuForm form;
    form.show();
    form.Item("MNU_Segits_Sugo")->trigger();
    QPointer<QWidget> help;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "SugoForm") help = w;
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(help->windowTitle(), "Súgó");
    const QString html = QString::fromStdString(testsupport::ReadBytes(
        testsupport::SourceDir() + "/src/app/data/TAVRINA19_FELHASZNALOI_KEZIKONYV.html"));
    QTextDocument shipped;
    shipped.setHtml(html);
    const auto* text = help->findChild<QTextBrowser*>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->toPlainText().startsWith("Tavrina 2019 – Felhasználói kézikönyv"));
    EXPECT_EQ(text->toPlainText(), shipped.toPlainText());

    QStringList named;
    const QRegularExpression marked(R"(<span\s+class="menu">(.*?)</span>)",
                                    QRegularExpression::DotMatchesEverythingOption);
    for (auto m = marked.globalMatch(html); m.hasNext();) {
        const QString path = m.next().captured(1).simplified();
        named << path;
        const QStringList parts = path.split(" → ");
        ASSERT_LE(parts.size(), 2) << path.toStdString();
        QAction* title = nullptr;
        for (QAction* a : form.MainMenu1->actions())
            if (Caption(a) == parts[0]) title = a;
        ASSERT_NE(title, nullptr) << path.toStdString();
        if (parts.size() == 1) continue;
        const QList<QAction*> items = title->menu()->actions();
        EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](QAction* a) {
            return a->isVisible() && Caption(a) == parts[1];
        })) << path.toStdString();
    }
    const char* const steps[] = {
        "Törzskezelés → Cégek karbantartása",
        "Törzskezelés → Cég kiválasztása",
        "Törzskezelés → Kifizetőhely",
        "Törzskezelés → Munkahely",
        "Törzskezelés → Dolgozó",
        "Törzskezelés → Rendszeres jogcím",
        "Számfejtés → Egyedi",
        "Számfejtés → Csoportos",
        "Kifizetési listák → Bérlap",
        "Havi adó → 1908M összesítés",
        "Havi adó → 1908A összesítés",
        "Havi adó → Adatszolgáltatás",
        "Szerviz → Banki utalás - OTP",
        "Adó → M30 összesítés",
        "Szerviz → Mentés",
    };
    qsizetype before = -1;
    for (const char* step : steps) {
        const qsizetype at = named.indexOf(QString::fromUtf8(step));
        EXPECT_GT(at, before) << step;
        before = std::max(before, at);
    }

    // Left by Esc, it is only hidden: the next call brings the same window
    // back at the place where it was read.
    QScrollBar* bar = text->verticalScrollBar();
    bar->setValue(bar->maximum() / 3);
    const int place = bar->value();
    ASSERT_GT(place, 0);
    QTest::keyClick(help, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(help.isNull());
    EXPECT_FALSE(help->isVisible());
    form.Item("MNU_Segits_Sugo")->trigger();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(bar->value(), place);
}

// F1 opens the manual, and again brings the same one forward; it is no
// child of the main window (a form modal to the main window would block it),
// yet it goes with the main window.
TEST(Fomenu, F1OpensOneManualThatGoesWithTheMainWindow) {
    const auto manuals = [] {
        std::vector<QWidget*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "SugoForm" && w->isVisible()) found.push_back(w);
        return found;
    };
    QPointer<QWidget> help;
    {
        TFomenuForm form;
        form.show();
        testsupport::Activate(form);
        for (int i = 0; i < 2; ++i) QTest::keyClick(&form, Qt::Key_F1);
        ASSERT_EQ(manuals().size(), 1u);
        help = manuals().front();
        EXPECT_EQ(help->parentWidget(), nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(help.data()));
    }
    EXPECT_TRUE(help.isNull());
}

TEST(Fomenu, MaximizedWindowLeavesAnAutoHiddenTaskBarReachable) {
    EXPECT_EQ(MaximizedGeometry(QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768)), QRect(0, 0, 1024, 767));
    EXPECT_EQ(MaximizedGeometry(QRect(0, 0, 1024, 738), QRect(0, 0, 1024, 768)), QRect(0, 0, 1024, 738));
}

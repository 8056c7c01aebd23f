#include "app/Program.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <QTranslator>

#include "controls/ComboEdits.h"
#include "core/StartValues.h"
#include "platform/os/DayNumber.h"
#include "platform/ui/Dialogs.h"

// The program block's settings: the task-bar title, the toolkit's own texts
// (input box buttons, edit menus) in Hungarian, and the day the date edits
// propose for today: its month and day in the processing year, whatever year
// the clock shows.
TEST(Program, SetupGivesTitleHungarianToolkitTextsAndTheYearsToday) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    const QString oldName = app->applicationName(), oldTitle = ui::ApplicationTitle();
    ProgramSetup(*app);
    EXPECT_EQ(app->applicationName(), "Tavrina19");
    EXPECT_EQ(ui::ApplicationTitle(), "Tavrina19");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Mégse");
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), "&Másolás");
    const std::pair<double, const char*> days[] = {
        {os::EncodeDate(2026, 12, 12), "2019.12.12"},
        {os::EncodeDate(2020, 2, 29), "2019.02.28"},
        {os::EncodeDate(2019, 5, 2), "2019.05.02"},
    };
    for (const auto& [today, shown] : days) {
        os::FixedClock clock(today + os::EncodeTime(10, 0, 0));
        TDateEdit date;
        QTest::keyClick(&date, Qt::Key_T);
        EXPECT_EQ(date.Text(), shown);
        date.SetDateValue(0);
        QTest::keyClick(&date, Qt::Key_Plus, Qt::KeypadModifier);  // tomorrow
        EXPECT_EQ(date.DateValue(), FeldolgozasiMaiNap() + 1);
    }
    SetDateEditToday(nullptr);
    // Leave the test program as it was.
    for (QTranslator* t : app->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    app->setApplicationName(oldName);
    ui::SetApplicationTitle(oldTitle);
}

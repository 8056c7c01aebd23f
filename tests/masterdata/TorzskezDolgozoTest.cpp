// The employee form driven the way a user drives it: a new record's
// defaults and derived values, the checks on leaving a field, the history
// copy of a change and the delete rule.
#include "masterdata/TorzskezDolgozo.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <set>

#include "controls/DBControls.h"
#include "controls/DBDateEdits.h"
#include "core/Kivalaszt.h"
#include "core/ReferenceData.h"
#include "core/SzamfejtettHonapok.h"
#include "masterdata/DolgozoMezok.h"
#include "masterdata/DolgozoValtozatok.h"
#include "masterdata/uTblSearch.h"
#include "payroll/engine/Pipeline.h"
#include "payroll/engine/RunLoader.h"
#include "platform/db/Transaction.h"
#include "platform/os/DayNumber.h"
#include "platform/os/ScopeGuard.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/TabRows.h"
#include "support/ActiveWindow.h"
#include "support/CompanyFixture.h"
#include "support/DialogTest.h"
#include "support/GuardedDelete.h"
#include "support/ListFixture.h"
#include "support/TestCompany.h"

namespace {

class DolgozoTest : public testsupport::CompanyTest {
protected:
    void AddWorkplace() {
        db::Table& mh = *dm->TableMhely;
        mh.Open();
        mh.Append();
        mh.FieldByName("MH_KOD").SetAsString("000001");
        mh.FieldByName("MH_NEV").SetAsString("Központ");
        testsupport::FillRequired(mh);
        mh.Post();
        mh.Close();
    }
    // An employee as an earlier save left it, valid from 2019.01.01.
    void AddEmployee(const char* id, const char* name) {
        db::Table& t = *dm->TableDolgozo;
        t.Open();
        testsupport::AddEmployees(t, {{id, name}});
        t.Locate("DG_TORZSSZAM", db::Variant(id));
        t.Edit();
        t.FieldByName("DG_ERVENYKEZD").SetAsDateTime(os::EncodeDate(2019, 1, 1));
        t.FieldByName("DG_GYERMSZAM").SetAsInteger(1);
        t.FieldByName("DG_BESZAMGYERM").SetAsInteger(0);
        t.FieldByName("DG_CSALKEDV").SetAsInteger(66670);
        t.Post();
        t.Close();
    }
    std::unique_ptr<TTorzskezDolgozoForm> Open() { return testsupport::OpenActive<TTorzskezDolgozoForm>(); }
    // Types into a control on its tab (over what it holds) and leaves it.
    void Type(TTorzskezDolgozoForm& form, QWidget* w, const char* text) {
        if (w->parentWidget() != form.PageControl1->currentWidget() &&
            form.PageControl1->indexOf(w->parentWidget()) >= 0)
            form.PageControl1->setCurrentWidget(w->parentWidget());
        testsupport::Erase(w);
        QTest::keyClicks(w, text);
        form.DG_NEV->setFocus();
    }
    QWidget* Control(TTorzskezDolgozoForm& form, const char* name) { return form.findChild<QWidget*>(name); }
    std::string Value(const char* field) { return dm->TableDolgozo->FieldByName(field).AsString(); }
    // Felvitel and the required fields the defaults leave empty.
    void StartNew(TTorzskezDolgozoForm& form, const char* id) {
        form.BitBtn5->click();
        ASSERT_EQ(form.Mode(), 1);
        Type(form, form.DG_TORZSSZAM, id);
        Type(form, form.DG_NEV, "Kiss Anna");
        Type(form, form.DG_BELEPDAT, "20190102");
        Type(form, form.DG_ADOAZ, "81234567890");
        Type(form, form.DG_MHKOD, "000001");
        Type(form, form.DG_BERFORM, "1");
        Type(form, form.DG_ALKMIN, "1");
    }
    // Rögzítés, Yes to its question and, when the change `replaces` a
    // version, to the question naming it; `then` answers the next dialog.
    void Save(TTorzskezDolgozoForm& form, int then = -1, bool replaces = false) {
        ASSERT_TRUE(form.BitBtn11->isEnabled());
        dialogs.Answer(ui::Yes);
        if (replaces) dialogs.Answer(ui::Yes);
        if (then >= 0) dialogs.Answer(then);
        form.BitBtn11->click();
    }
    // The history table as another reader sees it, on its last row.
    std::unique_ptr<db::Table> History() {
        auto h = std::make_unique<db::Table>();
        h->DatabaseName = AktualisAlias;
        h->TableName = "DolgRegi_001";
        h->Open();
        h->Last();
        return h;
    }
    int HistoryRows() { return History()->RecordCount(); }

    // Employee 1 paid 300 000 a month from 2015, the record valid from
    // 2019.01.01; the company pays a monthly wage for the working days.
    void AddMonthlyEmployee() {
        AddWorkplace();
        AddEmployee("1", "Kiss Anna");
        // clang-format off
        enginetest::WriteRows(AktualisAlias, "Dolgozo_001", {
            {"DG_TORZSSZAM", "DG_MHKOD", "DG_BELEPDAT", "DG_BERFORM", "DG_ALKMIN", "DG_ALAPBER", "DG_NAPIKOTORA"},
            {"1",            "000001",   "2015.01.01",  "1",          "1",         "300000",     "8"}});
        // clang-format on
        enginetest::WriteRows(AktualisAlias, "Cegek", {{"CG_KOD", "CG_TAVDIJ"}, {"001", "I"}});
    }
    // Saved payroll rows of employee 1 in the months.
    void SavedMonths(std::initializer_list<int> months) {
        db::Table& payroll = *dm->TableSzamfejt;
        payroll.Open();
        for (int month : months) {
            payroll.Append();
            payroll.FieldByName("SF_DGTORZSSZAM").SetAsString("1");
            payroll.FieldByName("SF_HONAP").SetAsInteger(month);
            payroll.FieldByName("SF_JCKOD").SetAsString("100");
            testsupport::FillRequired(payroll);
            payroll.Post();
        }
        payroll.Close();
    }
    // Employee 1's versions as the files hold them, in the order of their
    // days: "start-end wage" for a history row, "start- wage" for the record.
    std::vector<std::string> Versions() {
        std::vector<std::string> out;
        const auto line = [](const db::Table& t, const std::string& end) {
            return t.FieldByName("DG_ERVENYKEZD").AsString() + "-" + end + " " +
                   t.FieldByName("DG_ALAPBER").AsString();
        };
        auto h = History();
        for (h->First(); !h->Eof(); h->Next())
            if (h->FieldByName("DG_TORZSSZAM").AsString() == "1")
                out.push_back(line(*h, h->FieldByName("DG_ERVENYVEG").AsString()));
        std::sort(out.begin(), out.end());
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = "Dolgozo_001";
        t.Open();
        t.Locate("DG_TORZSSZAM", db::Variant("1"));
        out.push_back(line(t, ""));
        return out;
    }
    // The base wage a run of the month pays employee 1: "amount", or
    // "amount from-to" for each part of a month whose wage changes.
    std::vector<std::string> BaseWage(int month) {
        payroll::RunLoader loader({AktualisAlias, ElozoEviAlias, "001", 2019});
        const payroll::RunContext ctx = loader.Load("1", month, os::EncodeDate(2019, month + 1, 10));
        payroll::PayrollRun run(ctx);
        payroll::Szamf(run);
        std::vector<std::string> out;
        for (const payroll::SzamfejtRow& r : run.rows.Rows()) {
            if (r.SF_JCKOD != "100") continue;
            out.push_back(db::Variant(r.Osszeg()).ToString());
            if (r.SF_TOL != 0) out.back() += " " + os::DateToText(r.SF_TOL) + "-" + os::DateToText(r.SF_IG);
        }
        return out;
    }

    // Employee 1 at 205 000 from 2019.04.01, at 300 000 before (a history
    // row to 2019.03.31), named Kiss Anna; no month saved.
    void TwoVersions() {
        db::Table t, h, payroll;
        t.DatabaseName = h.DatabaseName = payroll.DatabaseName = AktualisAlias;
        t.TableName = "Dolgozo_001";
        h.TableName = "DolgRegi_001";
        payroll.TableName = "Szamfejt_001";
        t.Open();
        h.Open();
        payroll.Open();
        while (!payroll.IsEmpty()) payroll.Delete();
        while (!h.IsEmpty()) h.Delete();
        t.Locate("DG_TORZSSZAM", db::Variant("1"));
        t.Edit();
        t.FieldByName("DG_ERVENYKEZD").SetAsDateTime(os::EncodeDate(2019, 4, 1));
        t.FieldByName("DG_ALAPBER").SetAsInteger(205000);
        t.FieldByName("DG_NEV").SetAsString("Kiss Anna");
        t.Post();
        h.Append();
        for (const auto& [name, value] : RekordAllapot(t))
            if (db::Field* f = h.FindField(name)) f->SetValue(value);
        h.FieldByName("DG_SORSZAM").SetAsInteger(1);
        h.FieldByName("DG_ERVENYKEZD").SetAsDateTime(os::EncodeDate(2019, 1, 1));
        h.FieldByName("DG_ERVENYVEG").SetAsDateTime(os::EncodeDate(2019, 3, 31));
        h.FieldByName("DG_ALAPBER").SetAsInteger(300000);
        h.Post();
    }
    // Another workstation, a process of its own, files 212 000 from
    // 2019.03.15 for employee 1 as its employee form saves a change.
    void OtherFilesACorrection() {
        const pid_t pid = fork();
        if (pid == 0) {
            int rc = 1;
            try {
                db::Table t, h;
                t.DatabaseName = h.DatabaseName = AktualisAlias;
                t.TableName = "Dolgozo_001";
                h.TableName = "DolgRegi_001";
                t.Open();
                h.Open();
                t.Locate("DG_TORZSSZAM", db::Variant("1"));
                t.Edit();
                const DolgozoAllapot elozo = RekordAllapot(t);
                const std::vector<DolgozoAllapot> elozmenyek = ElozmenyAllapot(h, "1");
                t.FieldByName("DG_ERVENYKEZD").SetAsDateTime(os::EncodeDate(2019, 3, 15));
                t.FieldByName("DG_ALAPBER").SetAsInteger(212000);
                ValtozasMentese(t, h, elozo, elozmenyek, {});
                rc = 0;
            } catch (...) {
            }
            _exit(rc);  // never back into the test runner
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // What the other workstation's correction leaves.
    const std::vector<std::string> correctedThere = {"2019.01.01-2019.03.14 300000", "2019.03.15- 212000"};

    testsupport::ScriptedDialogs dialogs;
};

}  // namespace

TEST(SzabadsagNapok, LeaveDaysByAgeInTheProcessingYear) {
    const struct {
        int born, days;
    } cases[] = {{0, 20},    {2020, 20}, {1995, 20}, {1994, 21}, {1992, 21}, {1991, 22},
                 {1988, 23}, {1986, 24}, {1984, 25}, {1978, 28}, {1974, 30}, {1950, 30}};
    for (const auto& c : cases) EXPECT_EQ(SzabadsagNapok(c.born, 2019), c.days) << c.born;
}

TEST(EvekkelKesobb, TwentyNinthOfFebruaryBecomesTheTwentyEighthInACommonYear) {
    EXPECT_EQ(os::DateToText(EvekkelKesobb(os::EncodeDate(2020, 2, 29), 2)), "2022.02.28");
    EXPECT_EQ(os::DateToText(EvekkelKesobb(os::EncodeDate(2020, 2, 29), 4)), "2024.02.29");
    EXPECT_EQ(os::DateToText(EvekkelKesobb(os::EncodeDate(2019, 3, 1), 5)), "2024.03.01");
}

// A message of another subsystem names an employee field as the form labels
// it and the tab it stands on: the label beside the field on that tab reads
// so. These are the fields the 1908M run, the NYENYI runs and the labour
// statistics name.
TEST_F(DolgozoTest, MessagesNameFieldsByTheirLabelAndTab) {
    auto form = Open();
    const auto title = [](QString caption) {
        caption.remove(QStringLiteral("(F2)"));
        caption = caption.trimmed();
        if (caption.endsWith(u':')) caption.chop(1);
        return caption.trimmed();
    };
    for (const char* field : {"DG_ADOAZ", "DG_ALKMINADATSZ", "DG_JSORSZADATSZ", "DG_NYUGALKMIN2", "DG_FEOR",
                              "DG_NYENYIJOGVKOD", "DG_MNYPBEDAT", "DG_JOGIALL"}) {
        SCOPED_TRACE(field);
        QWidget* control = form->findChild<QWidget*>(field);
        ASSERT_NE(control, nullptr);
        const int tab = form->PageControl1->indexOf(control->parentWidget());
        ASSERT_GE(tab, 0);
        const QLabel* label = ui::CaptionOf(control);
        const QString caption = label ? label->text() : static_cast<QAbstractButton*>(control)->text();
        EXPECT_EQ(QString::fromStdString(DolgozoMezoje(field)),
                  "\"" + title(caption) + "\" mezője (\"" + form->PageControl1->tabText(tab) + "\" fül)");
    }
    EXPECT_EQ(DolgozoMezoje("DG_ALKMINADATSZ", true), "az \"Alk. min.\" mezője (\"Kötelezettségek\" fül)");
    EXPECT_EQ(DolgozoMezoje("DG_NEV"), "\"Dolgozó neve\" mezője");  // above the tabs
    EXPECT_THROW(DolgozoMezoje("DG_EADOTERH"), std::out_of_range);  // hidden
}

TEST_F(DolgozoTest, FelvitelWithoutAWorkplaceIsRefused) {
    auto form = Open();
    EXPECT_FALSE(form->BitBtn6->isEnabled());
    EXPECT_FALSE(form->BitBtn8->isEnabled());
    dialogs.Answer(ui::Ok);
    form->BitBtn5->click();
    EXPECT_EQ(dialogs.Text(0), "Nincs Munkahely! Nem tud Dolgozót felvinni!\rVigyen fel Munkahely-et!");
    EXPECT_EQ(form->Mode(), 0);
}

// The names beside the codes wrap within the room the pages leave: the form
// opens as wide on an employee with the longest names as on an empty table,
// and every name reads in full.
TEST_F(DolgozoTest, LongNamesKeepTheFormsWidthAndReadInFull) {
    AddWorkplace();
    const int empty = Open()->width();
    AddEmployee("00000000001", "Kiss Anna");
    db::Table& t = *dm->TableDolgozo;
    t.Open();
    t.Edit();
    const struct {
        const char* field;
        const char* code;
    } codes[] = {{"DG_MHKOD", "000001"},   {"DG_FEOR", "1339"},       {"DG_BERFORM", "0"},
                 {"DG_ALKMIN", "8"},       {"DG_ALKMINADATSZ", "30"}, {"DG_NYENYIJOGVKOD", "64"},
                 {"DG_SZHAKEDVKOD", "19"}, {"DG_MUNKAREND", "1"}};
    for (const auto& c : codes) t.FieldByName(c.field).SetAsString(c.code);
    t.Post();
    t.Close();

    auto form = Open();
    EXPECT_EQ(form->width(), empty);
    // The longest occupation name the table holds.
    EXPECT_EQ(form->findChild<QLabel*>("LabelDG_FEOR")->text().size(), 60);
    for (int page = 0; page < form->PageControl1->count(); ++page) {
        form->PageControl1->setCurrentIndex(page);
        QApplication::processEvents();
        for (QLabel* name : form->PageControl1->widget(page)->findChildren<QLabel*>()) {
            if (!name->objectName().startsWith("LabelDG_") || !name->isVisible()) continue;
            const QRect room = name->contentsRect();
            const QRect needs = name->fontMetrics().boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                                                 Qt::TextWordWrap, name->text());
            EXPECT_LE(needs.width(), room.width()) << name->text().toStdString();
            EXPECT_LE(needs.height(), room.height()) << name->text().toStdString();
        }
    }
}

TEST_F(DolgozoTest, NewEmployeeGetsItsDefaultsTheOccupationsJobTitleAndAUniqueNumber) {
    AddWorkplace();
    auto form = Open();
    // Without employees the searches still open; the dependants do not.
    for (QPushButton* b : {form->BitBtn12, form->BitBtn13})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    for (QPushButton* b : {form->BitBtn14, form->BitBtn15, form->BitBtn16})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    form->BitBtn5->click();
    for (TDBCheckBox* box : form->findChildren<TDBCheckBox*>()) {
        const bool yes = box->objectName() == "DG_SZHALEV" || box->objectName() == "DG_CSJARKEDVERV";
        EXPECT_EQ(box->isChecked(), yes) << box->objectName().toStdString();
    }
    form->BitBtn9->click();
    StartNew(*form, "123");
    EXPECT_FALSE(form->DG_NYUGTORZSSZ->isEnabled());
    EXPECT_EQ(form->findChild<QLabel*>("LabelDG_MHKOD")->text(), "Központ");
    Type(*form, form->DG_FEOR, "2142");
    Type(*form, form->DG_MUNKAKOR, "Programozo");
    // A TAJ number shuts the passport number out.
    Type(*form, form->DG_TAJSZ, "123456788");
    EXPECT_FALSE(form->DG_UTLEVELSZ->isEnabled());
    EXPECT_TRUE(form->DG_TAJSZ->isEnabled());
    Save(*form);
    ASSERT_EQ(form->Mode(), 0);

    const struct {
        const char* field;
        const char* value;
    } saved[] = {{"DG_TORZSSZAM", "123"},
                 {"DG_NAPIKOTORA", "8"},
                 {"DG_HETIKOTORA", "40"},
                 {"DG_BETEGSZABKER", "15"},
                 {"DG_ALAPBER", "0"},
                 {"DG_NAPIATL", "0"},
                 {"DG_MUNKAREND", "1"},
                 {"DG_JSORSZADATSZ", "1"},
                 {"DG_EVISZAB", "20"},
                 {"DG_SZABKER", "20"},
                 {"DG_NYITMOD", "M"},
                 {"DG_SZHALEV", "I"},
                 {"DG_CSJARKEDVERV", "I"},
                 {"DG_NYUGDIJAS", "N"},
                 {"DG_NYUGJAR", "I"},
                 {"DG_SZHA", "I"},
                 {"DG_EKHOVALTELJ", "N"},
                 {"DG_TV5", "N"},
                 {"DG_MUNKAKOR", "Szoftverfejlesztő"}};
    for (const auto& s : saved) EXPECT_EQ(Value(s.field), s.value) << s.field;

    // The same number again: the data module refuses it and the record stays typed.
    StartNew(*form, "123");
    Save(*form, ui::Ok);
    EXPECT_EQ(dialogs.Shown().back().text, "Ez a rekord már szerepel a nyilvántartásban!");
    EXPECT_EQ(form->Mode(), 1);
    form->BitBtn9->click();
    EXPECT_EQ(dm->TableDolgozo->RecordCount(), 1);
}

// A tax id or TAJ number whose check digit fails is named before the save,
// Nem by default: Nem leaves the record typed, Igen saves it as typed. Sound
// numbers are saved without a word.
TEST_F(DolgozoTest, ANumberFailingItsCheckDigitIsAskedAboutBeforeSaving) {
    AddWorkplace();
    auto form = Open();
    StartNew(*form, "7");
    Type(*form, form->DG_ADOAZ, "8412861044");
    Type(*form, form->DG_TAJSZ, "123490033");
    const std::string adoaz = "Az adóazonosító jel ellenőrző számjegye hibás. Így rögzíti?";
    const std::string taj = "A TAJ szám ellenőrző számjegye hibás. Így rögzíti?";
    Save(*form, ui::No);
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_EQ(dialogs.Text(1), adoaz);
    EXPECT_EQ(dialogs.Shown()[1].defaultButton, ui::No);
    EXPECT_EQ(form->Mode(), 1) << "still typed";
    EXPECT_EQ(dm->TableDolgozo->RecordCount(), 0);

    dialogs.Answer(ui::Yes);
    Save(*form, ui::Yes);
    ASSERT_EQ(dialogs.Shown().size(), 5u);
    EXPECT_EQ(dialogs.Text(3), adoaz);
    EXPECT_EQ(dialogs.Text(4), taj);
    EXPECT_EQ(dialogs.Shown()[4].defaultButton, ui::No);
    ASSERT_EQ(form->Mode(), 0);
    EXPECT_EQ(Value("DG_ADOAZ"), "8412861044");
    EXPECT_EQ(Value("DG_TAJSZ"), "123490033");

    form->BitBtn6->click();
    Type(*form, form->DG_ADOAZ, "8412861043");
    Type(*form, form->DG_TAJSZ, "123490032");
    Save(*form);
    ASSERT_EQ(form->Mode(), 0);
    EXPECT_EQ(dialogs.Shown().size(), 6u) << "only the saving question";
    EXPECT_EQ(Value("DG_ADOAZ"), "8412861043");
    EXPECT_EQ(Value("DG_TAJSZ"), "123490032");
}

TEST_F(DolgozoTest, DerivedValuesFollowTheFieldsLeft) {
    AddWorkplace();
    auto form = Open();
    StartNew(*form, "1");
    const struct {
        const char* control;
        const char* typed;
        const char* field;
        const char* expected;
    } cases[] = {
        {"DG_ALAPBER", "250 000", "DG_ALAPBER", "250000"},  // thousands grouped as shown
        {"DG_SZULDAT", "19940510", "DG_EVISZAB", "21"},
        {"DG_SZULDAT", "19910101", "DG_EVISZAB", "22"},
        {"DG_POTSZAB", "3", "DG_SZABKER", "25"},
        {"DG_NAPIKOTORA", "6", "DG_HETIKOTORA", "30"},
        {"DG_ALKMIN", "6", "DG_NAPIKOTORA", "0"},
        {"DG_ALKMIN", "6", "DG_HETIKOTORA", "0"},
        {"DG_GYERMSZAM", "1", "DG_CSALKEDV", "66670"},
        {"DG_GYERMSZAM", "1", "DG_CSALKEDVSZAM", "66670"},
        {"DG_BESZAMGYERM", "2", "DG_CSALKEDV", "220000"},
        {"DG_SZHAKEDVKOD", "21", "DG_SZHAKEDVKOD", "21"},
        {"DG_SZHAKEDVKEZD", "20190301", "DG_SZHAKEDVVALT", "2022.03.01"},
        {"DG_SZHAKEDVKEZD", "20190301", "DG_SZHAKEDVVEG", "2024.03.01"},
    };
    for (const auto& c : cases) {
        Type(*form, Control(*form, c.control), c.typed);
        EXPECT_EQ(Value(c.field), c.expected) << c.control << " " << c.typed;
    }
    EXPECT_TRUE(dialogs.Shown().empty());
    form->BitBtn9->click();
}

// The contributions an insured employment pays are ticked on a new record
// once its kind is known, and another relation's social contribution tax;
// a stored employee keeps his.
TEST_F(DolgozoTest, NewRecordOfAnInsuredEmploymentPaysItsContributions) {
    AddWorkplace();
    AddEmployee("00001", "Régi Rita");
    auto form = Open();
    const char* const contributions[] = {"DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG",
                                         "DG_SZHA"};
    auto ticked = [&](const char* field) {
        return static_cast<TDBCheckBox*>(Control(*form, field))->isChecked();
    };
    auto boxes = [&] {
        std::string s;
        for (const char* f : contributions) s += ticked(f) ? "I" : "N";
        return s;
    };
    auto click = [&](const char* field) {
        QWidget* box = Control(*form, field);
        form->PageControl1->setCurrentWidget(box->parentWidget());
        static_cast<TDBCheckBox*>(box)->click();
    };
    const struct {
        const char* alkmin;
        bool pensioner;
        const char* expected;  // the boxes in the order above
    } cases[] = {
        {"1", false, "IIIII"},
        {"2", false, "IIIII"},
        {"5", false, "IIIII"},
        {"6", false, "IIIII"},
        {"8", false, "IIIII"},
        {"9", false, "NNNNI"},  // insured above a limit only, its payer's tax whatever
                                // the limit
        {"1", true, "NNNNN"},   // a working pensioner pays none, his payer none
        {"9", true, "NNNNN"},
    };
    for (const auto& c : cases) {
        form->BitBtn5->click();
        ASSERT_EQ(form->Mode(), 1);
        if (c.pensioner) click("DG_NYUGDIJAS");
        Type(*form, form->DG_ALKMIN, c.alkmin);
        EXPECT_EQ(boxes(), c.expected) << c.alkmin << (c.pensioner ? " pensioner" : "");
        form->BitBtn9->click();
    }

    // A box the user set stays while its default stays the same; a
    // pensioner clears them all, and ceasing to be one ticks them again.
    form->BitBtn5->click();
    Type(*form, form->DG_ALKMIN, "1");
    click("DG_SZHA");
    Type(*form, form->DG_ALKMIN, "2");
    EXPECT_EQ(boxes(), "IIIIN");
    Type(*form, form->DG_ALKMIN, "9");
    EXPECT_EQ(boxes(), "NNNNN");
    click("DG_NYUGJAR");  // insured above the limit, as the user knows
    Type(*form, form->DG_ALKMIN, "9");
    EXPECT_EQ(boxes(), "INNNN");
    click("DG_NYUGDIJAS");
    EXPECT_EQ(boxes(), "INNNN");
    click("DG_NYUGDIJAS");
    EXPECT_EQ(boxes(), "INNNI");
    Type(*form, form->DG_ALKMIN, "1");
    EXPECT_EQ(boxes(), "IIIII");
    click("DG_NYUGDIJAS");
    EXPECT_EQ(boxes(), "NNNNN");
    form->BitBtn9->click();

    // A stored employee's kind changed: his contributions are his own.
    ASSERT_TRUE(dm->TableDolgozo->Locate("DG_TORZSSZAM", db::Variant("00001")));
    form->BitBtn6->click();
    ASSERT_EQ(form->Mode(), 2);
    Type(*form, form->DG_ALKMIN, "2");
    for (const char* f : contributions) EXPECT_EQ(Value(f), "") << f;
    form->BitBtn9->click();
}

// The data-supply codes follow the employment kind on a new record, as the
// pensioner code follows the pensioner box; what the user typed stays, and
// a stored employee keeps his codes.
TEST_F(DolgozoTest, NewRecordTakesTheDataSupplyCodesOfItsKind) {
    AddWorkplace();
    AddEmployee("00001", "Régi Rita");
    auto form = Open();
    auto click = [&](const char* field) {
        QWidget* box = Control(*form, field);
        form->PageControl1->setCurrentWidget(box->parentWidget());
        static_cast<TDBCheckBox*>(box)->click();
    };
    auto codes = [&] {
        return Value("DG_ALKMINADATSZ") + "/" + Value("DG_NYENYIJOGVKOD") + "/" + Value("DG_NYUGALKMIN2");
    };
    const struct {
        const char* alkmin;
        bool pensioner;
        const char* expected;  // DG_ALKMINADATSZ / DG_NYENYIJOGVKOD / DG_NYUGALKMIN2
    } cases[] = {
        {"1", false, "20/20/"}, {"2", false, "20/20/"},
        {"5", false, "20/20/"}, {"6", false, "30/30/"},  // a member working in the partnership
        {"7", false, "//"},     {"9", false, "//"},      // left to the user
        {"1", true, "20/20/7"},                          // a working pensioner
    };
    for (const auto& c : cases) {
        form->BitBtn5->click();
        ASSERT_EQ(form->Mode(), 1);
        if (c.pensioner) click("DG_NYUGDIJAS");
        Type(*form, form->DG_ALKMIN, c.alkmin);
        EXPECT_EQ(codes(), c.expected) << c.alkmin << (c.pensioner ? " pensioner" : "");
        form->BitBtn9->click();
    }

    // Another kind takes its codes; a code the user typed stays; leaving the
    // pensioners takes the code back. The record is saved with them.
    StartNew(*form, "00002");
    EXPECT_EQ(codes(), "20/20/");
    EXPECT_EQ(form->findChild<QLabel*>("LabelDG_ALKMINADATSZ")->text(),
              "Munkaviszony, bedolgozói munkaviszony");
    Type(*form, Control(*form, "DG_NYENYIJOGVKOD"), "64");
    Type(*form, form->DG_ALKMIN, "9");
    EXPECT_EQ(codes(), "/64/");
    Type(*form, form->DG_ALKMIN, "2");
    EXPECT_EQ(codes(), "20/64/");
    click("DG_NYUGDIJAS");
    EXPECT_EQ(codes(), "20/64/7");
    click("DG_NYUGDIJAS");
    EXPECT_EQ(codes(), "20/64/");
    Save(*form);
    ASSERT_EQ(form->Mode(), 0);
    EXPECT_EQ(testsupport::TableRecords("Dolgozo_001").at("00002").at("DG_ALKMINADATSZ"), "20");

    // A stored employee's kind changed: his codes are his own.
    ASSERT_TRUE(dm->TableDolgozo->Locate("DG_TORZSSZAM", db::Variant("00001")));
    form->BitBtn6->click();
    ASSERT_EQ(form->Mode(), 2);
    Type(*form, form->DG_ALKMIN, "2");
    EXPECT_EQ(codes(), "//");
    form->BitBtn9->click();
}

// Ticking "Nyugdíjas" unticks the contribution boxes and "SZHA" and offers
// the pensioner code, on a new record and on a change of a stored one: a
// code typed stays, a box ticked back by hand is saved as typed, and
// unticking gives back only what the tick took. A change from a later day
// files the record as it was, untouched.
TEST_F(DolgozoTest, TickingNyugdijasTakesTheContributionsAndOffersThePensionerCode) {
    const char* const fields[] = {"DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG",
                                  "DG_SZHA"};
    // "boxes/pensioner/code", the boxes in the order above.
    const auto state = [&](const std::function<std::string(const char*)>& value) {
        std::string s;
        for (const char* f : fields) s += value(f);
        return s + "/" + value("DG_NYUGDIJAS") + "/" + value("DG_NYUGALKMIN2");
    };
    const struct {
        bool insert;                    // a new record of an employment, else a change from 2019.07.01
        const char* stored;             // the record before the change
        std::vector<const char*> keys;  // a box Space is pressed on, or "8" typed into "Nyugdíjas (F2)"
        const char* expected;
    } cases[] = {
        {false, "IIIII/N/", {"DG_NYUGDIJAS"}, "NNNNN/I/7"},
        {false, "IIIII/N/8", {"DG_NYUGDIJAS"}, "NNNNN/I/8"},
        {false, "IIIII/N/", {"8", "DG_NYUGDIJAS"}, "NNNNN/I/8"},
        // A survivor's pensioner below the retirement age stays insured.
        {false,
         "IIIII/N/",
         {"DG_NYUGDIJAS", "DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG"},
         "IIIIN/I/7"},
        {false, "IIIII/N/", {"DG_NYUGDIJAS", "DG_NYUGDIJAS"}, "IIIII/N/"},
        // A contract insured above the limit gets back what it held, not
        // its kind's boxes; a box the user set after the tick and a code he
        // typed stay.
        {false, "INNNI/N/", {"DG_NYUGDIJAS", "DG_NYUGDIJAS"}, "INNNI/N/"},
        {false, "INNNI/N/", {"DG_NYUGDIJAS", "DG_EGBIZJARTERM", "8", "DG_NYUGDIJAS"}, "IINNI/N/8"},
        // A stored pensioner unticked: nothing is ticked back blindly.
        {false, "INNNN/I/7", {"DG_NYUGDIJAS"}, "INNNN/N/7"},
        {false, "INNNN/I/", {"DG_NYUGDIJAS", "DG_NYUGDIJAS"}, "NNNNN/I/7"},
        {true, "", {"DG_NYUGDIJAS"}, "NNNNN/I/7"},
        {true, "", {"8", "DG_NYUGDIJAS"}, "NNNNN/I/8"},
        {true, "", {"DG_NYUGDIJAS", "DG_NYUGJAR"}, "INNNN/I/7"},
        {true, "", {"DG_NYUGDIJAS", "DG_NYUGDIJAS"}, "IIIII/N/"},
    };
    AddWorkplace();
    db::Table& t = *dm->TableDolgozo;
    for (size_t i = 0; i < std::size(cases); ++i) {
        if (cases[i].insert) continue;
        const std::string id = std::to_string(i + 1);
        AddEmployee(id.c_str(), "Kiss Anna");
        t.Open();
        ASSERT_TRUE(t.Locate("DG_TORZSSZAM", db::Variant(id)));
        t.Edit();
        const std::string stored = cases[i].stored;
        for (size_t b = 0; b < std::size(fields); ++b)
            t.FieldByName(fields[b]).SetAsString(stored.substr(b, 1));
        t.FieldByName("DG_NYUGDIJAS").SetAsString(stored.substr(6, 1));
        t.FieldByName("DG_NYUGALKMIN2").SetAsString(stored.substr(8));
        t.Post();
        t.Close();
    }
    auto form = Open();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const std::string id = std::to_string(i + 1);
        if (c.insert) {
            StartNew(*form, id.c_str());
        } else {
            ASSERT_TRUE(t.Locate("DG_TORZSSZAM", db::Variant(id)));
            form->BitBtn6->click();
            ASSERT_EQ(form->Mode(), 2);
            Type(*form, form->DG_ERVENYKEZD, "20190701");
        }
        for (const char* key : c.keys) {
            if (std::string(key) == "8") {
                Type(*form, Control(*form, "DG_NYUGALKMIN2"), key);
                continue;
            }
            QWidget* box = Control(*form, key);
            form->PageControl1->setCurrentWidget(box->parentWidget());
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
            form->DG_NEV->setFocus();
        }
        EXPECT_EQ(state([&](const char* f) { return Value(f); }), c.expected) << i + 1;
        Save(*form);
        ASSERT_EQ(form->Mode(), 0) << i + 1;
        const auto saved = testsupport::TableRecords("Dolgozo_001").at(id);
        EXPECT_EQ(state([&](const char* f) { return saved.at(f); }), c.expected) << i + 1;
        if (c.insert) continue;
        auto filed = History();
        ASSERT_EQ(filed->FieldByName("DG_TORZSSZAM").AsString(), id);
        EXPECT_EQ(filed->FieldByName("DG_ERVENYVEG").AsString(), "2019.06.30") << i + 1;
        EXPECT_EQ(state([&](const char* f) { return filed->FieldByName(f).AsString(); }), c.stored) << i + 1;
    }
}

// A bookkeeper finds each shipped insurance relation of the monthly
// declaration by its name: F2 on the code, a click on the names' title, the
// name typed and Enter; the code goes into the field, its name beside it.
TEST_F(DolgozoTest, EveryShippedInsuranceRelationIsPickedByItsName) {
    AddWorkplace();
    auto form = Open();
    StartNew(*form, "1");
    QWidget* edit = Control(*form, "DG_ALKMINADATSZ");
    auto* label = form->findChild<QLabel*>("LabelDG_ALKMINADATSZ");
    std::set<std::string> picked;
    for (const SeedRow& row : ShippedValueSets()) {
        if (*row.Value("EK_TIPUS") != "G") continue;
        const QString name = QString::fromStdString(*row.Value("EK_ERTEKNEV"));
        // A name that says what the code is, not its number again.
        EXPECT_FALSE(name.contains(QString::fromStdString(*row.Value("EK_ERTEK")))) << name.toStdString();
        dialogs.AnswerModal([&name](QDialog& d) {
            auto& pick = static_cast<TKivalasztForm&>(d);
            testsupport::Activate(pick);
            QHeaderView* titles = pick.DBGrid1->horizontalHeader();
            QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                              QPoint(titles->sectionViewportPosition(1) + 5, titles->height() / 2));
            for (const QChar c : name)  // letters beyond ASCII as the keyboard sends them
                QTest::sendKeyEvent(QTest::Click, pick.DBGrid1, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::keyClick(pick.DBGrid1, Qt::Key_Return);
            return 0;
        });
        form->PageControl1->setCurrentWidget(edit->parentWidget());
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F2);
        EXPECT_EQ(Value("DG_ALKMINADATSZ"), *row.Value("EK_ERTEK")) << name.toStdString();
        EXPECT_EQ(label->text(), name);
        picked.insert(Value("DG_ALKMINADATSZ"));
    }
    // The commission contract among them, which sheet 1908-08 tests.
    EXPECT_TRUE(picked.count("41"));
    form->BitBtn9->click();
}

// A sole trader is on his own return, not on the monthly declaration: his
// kind gives him no code there.
TEST_F(DolgozoTest, SoleTradersOwnKindTakesNoCode) {
    AddWorkplace();
    testsupport::AddRows("Cegek", {"CG_KOD", "CG_EVADOAZ"}, {{"001", "8123456789"}});
    auto form = Open();
    form->BitBtn5->click();
    Type(*form, form->DG_ALKMIN, "6");
    EXPECT_EQ(Value("DG_ALKMINADATSZ"), "");
    EXPECT_EQ(Value("DG_NYENYIJOGVKOD"), "");
    form->BitBtn9->click();
}

TEST_F(DolgozoTest, MissingFamilyAllowanceRateIsNamedAndLeavesTheAllowance) {
    AddWorkplace();
    db::Table ek;
    ek.DatabaseName = AktualisAlias;
    ek.TableName = dm->TableErtekkeszlet->TableName;
    ek.Open();
    ASSERT_TRUE(ek.Locate("EK_TIPUS;EK_ERTEK", std::vector<db::Variant>{"0", "34"}));
    ek.Delete();
    ek.Close();
    auto form = Open();
    StartNew(*form, "1");
    Type(*form, Control(*form, "DG_CSALKEDV"), "5000");
    dialogs.Answer(ui::Ok);
    Type(*form, form->DG_GYERMSZAM, "2");
    EXPECT_EQ(dialogs.Text(0),
              "Hiányzik az értékkészlet 0 típusú, 34 értékű sora, a családi kedvezmény nem számítható!");
    EXPECT_EQ(Value("DG_CSALKEDV"), "5000");
    form->BitBtn9->click();
}

TEST_F(DolgozoTest, ChecksOnLeavingAFieldShowTheirMessagesAndKeepTheFocus) {
    AddWorkplace();
    auto form = Open();
    StartNew(*form, "1");
    const char* const leaving = "Csak adott évi és az adott évet követő dátum adható meg!";
    const char* const range = "Ellenőrizze le helyesen írta-e be a dátumot!";
    const char* const day = "A 'Napi kötelező óra' értéke legfeljebb 24 lehet!";
    const char* const week = "A 'Heti kötelező óra' értéke legfeljebb 168 lehet!";
    const struct {
        const char* control;
        const char* typed;
        std::vector<std::string> messages;
        const char* weekly = nullptr;  // the weekly hours afterwards, where they matter
    } cases[] = {
        {"DG_KILEPDAT", "20210105", {leaving}},
        {"DG_KILEPDAT", "20201231", {}},
        {"DG_KILEPDAT", "20310101", {range, leaving}},
        {"DG_KILEPDAT", "20190101", {}},  // a kept text asks again on every leaving
        {"DG_SZULDAT", "18991231", {range}},
        {"DG_SZULDAT", "20301231", {}},
        {"DG_SZULDAT", "20190231", {"Ilyen dátum nem létezik!"}},
        {"DG_ELSOHAZASOSSZ", "33336", {"0 és 33335 közötti érték adható meg!"}},
        {"DG_ELSOHAZASOSSZ", "33335", {}},
        {"DG_MUNKAIDOKERHO", "13", {"Üres, 1..12 érték adható meg!"}},
        {"DG_MUNKAIDOKERHO", "12", {}},
        {"DG_EKHOERTHAT", "4", {"Üres, 1..3 érték adható meg!"}},
        {"DG_EKHOERTHAT", "", {}},
        {"DG_KTGKULF", "3", {}},
        {"DG_MHKOD", "000009", {"Munkahely nem létezik!"}},
        {"DG_BERFORM", "7", {"Ez a kód nem létezik!"}},
        {"DG_MNYP", "9999", {"Ez a kód nem létezik!"}},
        // Hours no day or week holds, refused before the week is made of them.
        {"DG_NAPIKOTORA", "7223", {day}, "40"},
        {"DG_NAPIKOTORA", "24.5", {day}, "40"},
        {"DG_NAPIKOTORA", "24", {}, "120"},
        {"DG_NAPIKOTORA", "6", {}, "30"},
        {"DG_HETIKOTORA", "169", {week}, "169"},
        {"DG_HETIKOTORA", "168", {}, "168"},
    };
    for (const auto& c : cases) {
        const size_t before = dialogs.Shown().size();
        for (size_t i = 0; i < c.messages.size(); ++i) dialogs.Answer(ui::Ok);
        Type(*form, Control(*form, c.control), c.typed);
        std::vector<std::string> shown;
        for (size_t i = before; i < dialogs.Shown().size(); ++i)
            shown.push_back(dialogs.Shown()[i].text.toStdString());
        EXPECT_EQ(shown, c.messages) << c.control << " " << c.typed;
        if (!c.messages.empty()) {
            EXPECT_EQ(QApplication::focusWidget(), Control(*form, c.control)) << c.control;
        }
        if (c.weekly) {
            EXPECT_EQ(Value("DG_HETIKOTORA"), c.weekly) << c.control << " " << c.typed;
        }
    }
    form->BitBtn9->click();
}

TEST_F(DolgozoTest, ALaterValidityStartFilesTheOldVersionUnderTheNextFreeNumber) {
    AddWorkplace();
    AddEmployee("1", "Kiss Anna");
    // Another employee's versions numbered 1 and 3: counting them would give
    // 3 again.
    db::Table& h = *dm->TableDolgRegi;
    h.Open();
    for (int n : {1, 3}) {
        h.Append();
        h.FieldByName("DG_SORSZAM").SetAsInteger(n);
        h.FieldByName("DG_TORZSSZAM").SetAsString("2");
        h.Post();
    }
    h.Close();

    auto form = Open();
    auto change = [&](const char* start, const char* name, bool replaces = false) {
        form->BitBtn6->click();
        ASSERT_EQ(form->Mode(), 2);
        Type(*form, form->DG_ERVENYKEZD, start);
        Type(*form, form->DG_NEV, name);
        Save(*form, -1, replaces);
        ASSERT_EQ(form->Mode(), 0);
    };
    change("20190601", "Nagy Anna");
    ASSERT_EQ(HistoryRows(), 3);
    auto filed = History();
    EXPECT_EQ(filed->FieldByName("DG_SORSZAM").AsString(), "4");
    EXPECT_EQ(filed->FieldByName("DG_TORZSSZAM").AsString(), "1");
    EXPECT_EQ(filed->FieldByName("DG_NEV").AsString(), "Kiss Anna");
    EXPECT_EQ(filed->FieldByName("DG_ERVENYKEZD").AsString(), "2019.01.01");
    EXPECT_EQ(filed->FieldByName("DG_ERVENYVEG").AsString(), "2019.05.31");
    EXPECT_EQ(filed->FieldByName("DG_CSALKEDV").AsString(), "66670");
    EXPECT_EQ(Value("DG_NEV"), "Nagy Anna");

    change("20190601", "Nagy Anna Maria", true);  // the same start
    change("20190301", "Nagy Anna", true);        // an earlier one
    EXPECT_EQ(HistoryRows(), 3);
    change("20190901", "Kovacs Anna");
    EXPECT_EQ(HistoryRows(), 4);
    filed = History();
    EXPECT_EQ(filed->FieldByName("DG_SORSZAM").AsString(), "5");
    EXPECT_EQ(filed->FieldByName("DG_NEV").AsString(), "Nagy Anna");
    EXPECT_EQ(filed->FieldByName("DG_ERVENYVEG").AsString(), "2019.08.31");
}

// Versions filed in every order, typed as a user types them: a later start
// files the record as it was; the same or an earlier one corrects it, and the
// save first names each version it replaces (No saves nothing and leaves the
// record typed). After each the versions cover each day once, and a run pays
// every wage kept on its days.
TEST_F(DolgozoTest, VersionsFiledInAnyOrderCoverEachDayOnceAndPayEveryWageKept) {
    AddMonthlyEmployee();
    const std::string replaced =
        "A(z) 2019.07.01-től érvényes adatok (alapbér 340 000) felülíródnak. Valóban módosítja?";
    struct Case {
        const char* start;
        const char* wage;
        const char* asked;  // "": no question
        int answer;
        std::vector<std::string> versions;
        std::vector<std::pair<int, std::vector<std::string>>> pay;  // month, its base wage
    };
    // June 2019 has 19 working days, 9 before the 17th; May 22, 2 before the
    // 6th. 360 000 × 10 / 19 = 189 473.68, 380 000 × 20 / 22 = 345 454.55.
    // clang-format off
    const Case cases[] = {
        {"20190701", "340000", "", 0,  // later
         {"2019.01.01-2019.06.30 300000", "2019.07.01- 340000"},
         {{6, {"300000"}}, {7, {"340000"}}}},
        {"20190617", "360000", replaced.c_str(), ui::No,  // earlier, not agreed
         {"2019.01.01-2019.06.30 300000", "2019.07.01- 340000"},
         {{6, {"300000"}}, {7, {"340000"}}}},
        {"20190617", "360000", replaced.c_str(), ui::Yes,  // earlier, agreed: June's history cut back
         {"2019.01.01-2019.06.16 300000", "2019.06.17- 360000"},
         {{6, {"142105 2019.06.01-2019.06.16", "189474 2019.06.17-2019.06.30"}}, {7, {"360000"}}}},
        {"20190617", "365000", "A(z) 2019.06.17-től érvényes adatok (alapbér 360 000) felülíródnak. Valóban módosítja?", ui::Yes,  // the same day
         {"2019.01.01-2019.06.16 300000", "2019.06.17- 365000"},
         {{7, {"365000"}}}},
        {"20190902", "400000", "", 0,
         {"2019.01.01-2019.06.16 300000", "2019.06.17-2019.09.01 365000", "2019.09.02- 400000"},
         {{7, {"365000"}}, {10, {"400000"}}}},
        {"20190506", "380000",  // before the history's last rows: one of them replaced whole
         "A(z) 2019.06.17-től érvényes adatok (alapbér 365 000) és a(z) 2019.09.02-tól érvényes adatok "
         "(alapbér 400 000) felülíródnak. Valóban módosítja?", ui::Yes,
         {"2019.01.01-2019.05.05 300000", "2019.05.06- 380000"},
         {{4, {"300000"}}, {5, {"27273 2019.05.01-2019.05.05", "345454 2019.05.06-2019.05.31"}}, {10, {"380000"}}}},
    };
    // clang-format on
    auto form = Open();
    for (const Case& c : cases) {
        form->BitBtn6->click();
        ASSERT_EQ(form->Mode(), 2);
        Type(*form, form->DG_ERVENYKEZD, c.start);
        Type(*form, Control(*form, "DG_ALAPBER"), c.wage);
        const size_t before = dialogs.Shown().size();
        dialogs.Answer(ui::Yes);
        if (*c.asked) dialogs.Answer(c.answer);
        form->BitBtn11->click();
        ASSERT_EQ(dialogs.Shown().size(), before + (*c.asked ? 2 : 1)) << c.start;
        if (*c.asked) {
            EXPECT_EQ(dialogs.Text(before + 1), c.asked);
            EXPECT_EQ(dialogs.Shown()[before + 1].defaultButton, ui::No);
        }
        if (*c.asked && c.answer == ui::No) {
            // Nothing saved, the record still typed.
            EXPECT_EQ(form->Mode(), 2);
            EXPECT_EQ(Value("DG_ALAPBER"), c.wage);
            form->BitBtn9->click();
        }
        ASSERT_EQ(form->Mode(), 0) << c.start;
        EXPECT_EQ(Versions(), c.versions) << c.start;
        for (const auto& [month, wage] : c.pay) EXPECT_EQ(BaseWage(month), wage) << c.start << " " << month;
    }
}

// What one workstation saved stays saved until a user who saw it changes
// it. The form is one workstation, a process of its own the other, which
// files a correction at a random moment of the form's change (a new version
// or a retyped name): before the form opens the record or after it, and the
// form's change, begun after it, is saved over it; after the change began,
// the form's save is refused naming the employee and whom to reload, and
// writes nothing. Every day stays in one version, April at the wage stored.
TEST_F(DolgozoTest, AChangeSavedOnAnotherWorkstationMeanwhileIsNeverSavedOver) {
    AddMonthlyEmployee();
    const std::string refused =
        "A(z) 1 törzsszámú dolgozó (Kiss Anna) adatait a módosítás megkezdése óta egy másik munkaállomás "
        "módosította, ezért semmi sem került rögzítésre! Kérem, lépjen ki a módosításból (Mégsem), és "
        "kezdje újra a dolgozó tárolt adataival!";
    // 0: before the form opens, 1: before Módosítás, 2: before the typing, 3: before Rögzítés.
    std::vector<int> moments;
    for (int i = 0; i < 20; ++i) moments.push_back(i % 4);
    std::mt19937 random(111);
    std::shuffle(moments.begin(), moments.end(), random);
    for (int moment : moments) {
        const bool version = random() % 2 == 0;
        SCOPED_TRACE(std::to_string(moment) + (version ? " a version" : " a name"));
        TwoVersions();
        if (moment == 0) OtherFilesACorrection();
        auto form = Open();
        if (moment == 1) OtherFilesACorrection();
        form->BitBtn6->click();
        ASSERT_EQ(form->Mode(), 2);
        if (moment == 2) OtherFilesACorrection();
        if (version) {
            Type(*form, form->DG_ERVENYKEZD, "20190501");
            Type(*form, Control(*form, "DG_ALAPBER"), "220000");
        } else {
            Type(*form, form->DG_NEV, "Nagy Anna");
        }
        if (moment == 3) OtherFilesACorrection();
        const bool saves = moment < 2;
        Save(*form, saves ? -1 : ui::Ok, !version);
        if (saves) {
            EXPECT_EQ(form->Mode(), 0);
            const std::vector<std::string> filedOver = {"2019.01.01-2019.03.14 300000",
                                                        "2019.03.15-2019.04.30 212000", "2019.05.01- 220000"};
            EXPECT_EQ(Versions(), version ? filedOver : correctedThere);
            EXPECT_EQ(Value("DG_NEV"), version ? "Kiss Anna" : "Nagy Anna");
        } else {
            EXPECT_EQ(dialogs.Shown().back().text.toStdString(), refused);
            EXPECT_EQ(Versions(), correctedThere);
            ASSERT_EQ(form->Mode(), 2);  // still typed
            form->BitBtn9->click();
            EXPECT_EQ(form->Mode(), 0);
            EXPECT_EQ(Value("DG_ALAPBER"), "212000");
        }
        EXPECT_EQ(BaseWage(4), std::vector<std::string>{"212000"});
    }

    // Deleted there after the change began: said, and the form browses.
    TwoVersions();
    auto form = Open();
    form->BitBtn6->click();
    Type(*form, form->DG_NEV, "Nagy Anna");
    const pid_t pid = fork();
    if (pid == 0) {
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = "Dolgozo_001";
        t.Open();
        t.Delete();
        _exit(0);
    }
    ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
    Save(*form, ui::Ok, true);
    EXPECT_EQ(
        dialogs.Shown().back().text.toStdString(),
        "A(z) 1 törzsszámú dolgozó (Kiss Anna) adatait a módosítás megkezdése óta egy másik munkaállomás "
        "törölte, ezért semmi sem került rögzítésre!");
    EXPECT_EQ(form->Mode(), 0);
}

// A month is never saved at a wage another workstation changed after the run
// read the employee: the other workstation files a correction at a random
// moment of April's run (before it loads, after it loaded, after it
// computed); the save of a run that read the record before is refused,
// naming that change, and writes nothing; one loaded after it pays 212 000.
TEST_F(DolgozoTest, AMonthIsNeverSavedAtAWageChangedSinceItsRunReadTheEmployee) {
    AddMonthlyEmployee();
    const auto aprilWage = [] {
        std::vector<std::string> out;
        for (const payroll::SzamfejtRow& r : payroll::ReadPayrollRows(AktualisAlias, "Szamfejt_001", "1"))
            if (r.SF_HONAP == 4 && r.SF_JCKOD == "100") out.push_back(db::Variant(r.Osszeg()).ToString());
        return out;
    };
    std::vector<int> moments;
    for (int i = 0; i < 20; ++i) moments.push_back(i % 3);
    std::mt19937 random(112);
    std::shuffle(moments.begin(), moments.end(), random);
    for (int moment : moments) {
        SCOPED_TRACE(moment);
        TwoVersions();
        if (moment == 0) OtherFilesACorrection();
        payroll::RunLoader loader({AktualisAlias, ElozoEviAlias, "001", 2019});
        const payroll::RunContext ctx = loader.Load("1", 4, os::EncodeDate(2019, 5, 10));
        if (moment == 1) OtherFilesACorrection();
        payroll::PayrollRun run(ctx);
        payroll::Szamf(run);
        if (moment == 2) OtherFilesACorrection();
        const std::vector<payroll::SzamfejtRow> startedFrom = payroll::SavedMonthRows(ctx);
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = "Szamfejt_001";
        if (moment == 0) {
            payroll::SaveRun(run, t, &startedFrom);
            EXPECT_EQ(aprilWage(), std::vector<std::string>{"212000"});
        } else {
            try {
                payroll::SaveRun(run, t, &startedFrom);
                ADD_FAILURE() << "saved";
            } catch (const payroll::EmployeeChangedMeanwhileError& e) {
                EXPECT_EQ(std::string(e.what()),
                          "A(z) 1 törzsszámú dolgozó (Kiss Anna) adatait a számfejtés megkezdése óta egy "
                          "másik munkaállomás módosította, ezért a számfejtés nem került rögzítésre!");
                EXPECT_FALSE(e.Deleted());
            }
            EXPECT_TRUE(aprilWage().empty());
        }
        EXPECT_EQ(BaseWage(4), std::vector<std::string>{"212000"});
    }
}

// The plan of the versions with plain values: what a change of the current
// version starting on `uj` files, cuts back and replaces, and the question
// naming what it replaces.
TEST(ValtozatTervez, CutsBackWhatTheChangeCoversAndNamesWhatLosesEveryDay) {
    const auto d = [](int m, int day) { return os::EncodeDate(2019, m, day); };
    const DolgozoValtozat jelenlegi{0, d(7, 1), 0, 340000};
    const std::vector<DolgozoValtozat> elozmenyek = {{1, d(1, 1), d(3, 31), 300000},
                                                     {2, d(4, 1), d(6, 30), 320000},
                                                     {3, d(2, 1), 0, 1}};  // no end: no day
    struct Case {
        const char* why;
        double uj;
        bool valtozott;
        bool iktat;
        double elsoNap;                   // -1: every day
        std::vector<long long> felulirt;  // history numbers, 0 the record
    };
    // clang-format off
    const Case cases[] = {
        {"later",                     d(9, 1),  true,  true,  d(7, 1),  {}},
        {"the same start, unchanged", d(7, 1),  false, false, d(7, 1),  {}},
        {"the same start, changed",   d(7, 1),  true,  false, d(7, 1),  {0}},
        {"into the last history row", d(6, 17), true,  false, d(6, 17), {0}},
        {"before the last one",       d(3, 15), true,  false, d(3, 15), {2, 0}},
        {"before every one",          d(1, 1),  true,  false, d(1, 1),  {1, 2, 0}},
        {"the start emptied",         0,        true,  false, -1,       {1, 2, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const ValtozatTerv t = ValtozatTervez(jelenlegi, c.uj, c.valtozott, elozmenyek);
        EXPECT_EQ(t.iktat, c.iktat) << c.why;
        EXPECT_TRUE(t.vag) << c.why;
        EXPECT_EQ(t.mindenNap, c.elsoNap < 0) << c.why;
        if (c.elsoNap >= 0) {
            EXPECT_EQ(t.elsoNap, c.elsoNap) << c.why;
        }
        std::vector<long long> felulirt;
        for (const DolgozoValtozat& v : t.felulirt) felulirt.push_back(v.sorszam);
        EXPECT_EQ(felulirt, c.felulirt) << c.why;
    }
    // An undated record is corrected with no version to name; dated at
    // last, it files the record that covered every day.
    const DolgozoValtozat datumNelkul{0, 0, 0, 300000};
    EXPECT_TRUE(ValtozatTervez(datumNelkul, 0, true, elozmenyek).felulirt.empty());
    const ValtozatTerv datumos = ValtozatTervez(datumNelkul, d(7, 1), true, elozmenyek);
    EXPECT_TRUE(datumos.iktat);
    EXPECT_FALSE(datumos.vag);
    EXPECT_EQ(FelulirasKerdes({{1, 0, d(3, 31), 300000}, {2, d(4, 2), d(6, 30), 320000}, jelenlegi}),
              "A(z) 2019.03.31-ig érvényes adatok (alapbér 300 000), a(z) 2019.04.02-tól érvényes adatok "
              "(alapbér 320 000) és a(z) 2019.07.01-től érvényes adatok (alapbér 340 000) felülíródnak. "
              "Valóban módosítja?");
}

// A failure in the save, or a kill, between the record and its history row
// or the marks of the saved months leaves all of them as they were; the
// failure says nothing was saved and keeps the record typed, so the save can
// be repeated.
TEST_F(DolgozoTest, AFailureOrAKillInTheSaveLeavesTheRecordItsHistoryAndItsMarksAsTheyWere) {
    AddMonthlyEmployee();
    SavedMonths({6, 7});
    const std::vector<std::string> before = Versions();
    const std::vector<std::string> after = {"2019.01.01-2019.06.30 300000", "2019.07.01- 340000"};

    // A kill after the history row's post, before the commit.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        db::Table& t = *dm->TableDolgozo;
        t.Open();
        t.Locate("DG_TORZSSZAM", db::Variant("1"));
        const DolgozoAllapot elozo = RekordAllapot(t);
        const std::vector<DolgozoAllapot> elozmenyek = ElozmenyAllapot(*dm->TableDolgRegi, "1");
        t.Edit();
        t.FieldByName("DG_ERVENYKEZD").SetAsDateTime(os::EncodeDate(2019, 7, 1));
        t.FieldByName("DG_ALAPBER").SetAsInteger(340000);
        dm->TableDolgRegi->AfterPost = [](db::Dataset&) { raise(SIGKILL); };
        try {
            ValtozasMentese(t, *dm->TableDolgRegi, elozo, elozmenyek, {7, 8, 9, 10, 11, 12});
        } catch (...) {
        }
        _exit(0);  // never back into the test runner
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(Versions(), before);
    EXPECT_TRUE(UjraszamolandoHonapok("1").empty());

    // The history row's post fails.
    auto form = Open();
    form->BitBtn6->click();
    Type(*form, form->DG_ERVENYKEZD, "20190701");
    Type(*form, Control(*form, "DG_ALAPBER"), "340000");
    dm->TableDolgRegi->BeforePost = [](db::Dataset&) { throw db::DatabaseError("A lemez megtelt"); };
    Save(*form, ui::Ok);
    const std::string said = dialogs.Shown().back().text.toStdString();
    EXPECT_EQ(
        said.rfind("HIBA történt a dolgozó adatainak rögzítésekor, ezért semmi sem került rögzítésre", 0), 0u)
        << said;
    EXPECT_NE(said.find("A lemez megtelt"), std::string::npos) << said;
    EXPECT_EQ(Versions(), before);
    EXPECT_TRUE(UjraszamolandoHonapok("1").empty());
    ASSERT_EQ(form->Mode(), 2);
    EXPECT_EQ(Value("DG_ALAPBER"), "340000");
    EXPECT_EQ(Value("DG_ERVENYKEZD"), "2019.07.01");

    // Repeated: the record, its history row and July's mark.
    dm->TableDolgRegi->BeforePost = nullptr;
    Save(*form, ui::Ok);
    EXPECT_EQ(dialogs.Shown().back().text.toStdString(),
              "A módosítás már számfejtett hónapot érint: július. A hónapot újra kell számfejteni!");
    EXPECT_EQ(form->Mode(), 0);
    EXPECT_EQ(Versions(), after);
    EXPECT_EQ(UjraszamolandoHonapok("1"), std::vector<int>{7});
}

// March, June and September saved, March with a leave of 28 March - 2 April:
// each change, typed as a user types it, names the saved months whose pay it
// touches, and marks them to compute again; a change from April touches
// March's leave of April's days. A change the run does not read names none.
TEST_F(DolgozoTest, AChangeNamesTheSavedMonthsItTouches) {
    AddWorkplace();
    AddEmployee("1", "Kiss Anna");
    db::Table& t = *dm->TableDolgozo;
    t.Open();
    t.Locate("DG_TORZSSZAM", db::Variant("1"));
    t.Edit();
    t.FieldByName("DG_BELEPDAT").SetAsDateTime(os::EncodeDate(2019, 1, 2));
    t.Post();
    t.Close();
    SavedMonths({3, 6, 9});
    db::Table& payroll = *dm->TableSzamfejt;
    payroll.Open();
    payroll.Append();
    payroll.FieldByName("SF_DGTORZSSZAM").SetAsString("1");
    payroll.FieldByName("SF_HONAP").SetAsInteger(3);
    payroll.FieldByName("SF_JCKOD").SetAsString("109");
    payroll.FieldByName("SF_NAP").SetAsInteger(4);
    payroll.FieldByName("SF_TOL").SetAsDateTime(os::EncodeDate(2019, 3, 28));
    payroll.FieldByName("SF_IG").SetAsDateTime(os::EncodeDate(2019, 4, 2));
    testsupport::FillRequired(payroll);
    payroll.Post();
    payroll.Close();

    struct Case {
        std::vector<std::pair<const char*, const char*>> typed;  // field, text
        bool replaces;      // the version's own start: the save names the version it corrects
        const char* named;  // "": no message
    };
    // clang-format off
    const Case cases[] = {
        {{{"DG_NEV", "Nagy Anna"}, {"DG_ERVENYKEZD", "20190601"}}, false, ""},  // a new version of the name alone
        {{{"DG_ALAPBER", "250000"}},                               true,  "június, szeptember"},  // in the version from June
        {{{"DG_ALAPBER", "260000"}, {"DG_ERVENYKEZD", "20190910"}}, false, "szeptember"},
        {{{"DG_KILEPDAT", "20191020"}},                            true,  ""},            // after every saved month
        {{{"DG_KILEPDAT", "20190515"}},                            true,  "június, szeptember"},
        {{{"DG_BELEPDAT", "20190401"}},                            true,  "március"},
        {{{"DG_ERVENYKEZD", "20190301"}},                          true,  "március, június, szeptember"},  // days it covers now
        {{{"DG_TELSZ", "123456"}},                                 true,  ""},
        {{{"DG_ALAPBER", "270000"}, {"DG_ERVENYKEZD", "20190401"}}, false, "március, június, szeptember"},
        {{{"DG_ALAPBER", "280000"}, {"DG_ERVENYKEZD", "20190403"}}, false, "június, szeptember"},  // after the leave
    };
    // clang-format on
    auto form = Open();
    for (const Case& c : cases) {
        form->BitBtn6->click();
        ASSERT_EQ(form->Mode(), 2);
        for (const auto& [field, text] : c.typed) Type(*form, Control(*form, field), text);
        const size_t before = dialogs.Shown().size() + c.replaces;
        Save(*form, *c.named ? ui::Ok : -1, c.replaces);
        ASSERT_EQ(form->Mode(), 0) << c.typed[0].second;
        if (!*c.named) {
            EXPECT_EQ(dialogs.Shown().size(), before + 1) << c.typed[0].second;
            continue;
        }
        ASSERT_EQ(dialogs.Shown().size(), before + 2) << c.typed[0].second;
        EXPECT_EQ(dialogs.Text(before + 1), std::string("A módosítás már számfejtett hónapot érint: ") +
                                                c.named + ". A hónapot újra kell számfejteni!");
    }
    EXPECT_EQ(UjraszamolandoHonapok("1"), (std::vector<int>{3, 6, 9}));
}

TEST_F(DolgozoTest, FamilyAllowanceOfAChangedRecordKeepsATypedAmountOnlyWhenBothCountsChanged) {
    AddWorkplace();
    AddEmployee("1", "Kiss Anna");
    auto form = Open();
    form->BitBtn6->click();
    Type(*form, form->DG_GYERMSZAM, "2");  // one count changed: recomputed
    EXPECT_EQ(Value("DG_CSALKEDV"), "266660");
    Type(*form, Control(*form, "DG_CSALKEDV"), "1000");
    Type(*form, form->DG_BESZAMGYERM, "1");  // both changed: the typed amount stays
    EXPECT_EQ(Value("DG_CSALKEDV"), "1000");
    EXPECT_EQ(Value("DG_CSALKEDVSZAM"), "440000");
    form->BitBtn9->click();
}

TEST_F(DolgozoTest, DeleteIsRefusedWithPayrollRowsAndTakesTheStandingItemsInOneTransaction) {
    AddWorkplace();
    AddEmployee("1", "Kiss Anna");
    AddEmployee("2", "Nagy Béla");
    db::Table& items = *dm->TableRJogcim;
    items.Open();
    for (int n : {1, 2, 3}) {
        items.Append();
        items.FieldByName("RJ_DGTORZSSZAM").SetAsString("2");
        items.FieldByName("RJ_JCKOD").SetAsString("210");
        items.FieldByName("RJ_SORSZAM").SetAsInteger(n);
        testsupport::FillRequired(items);
        items.Post();
    }
    items.Close();
    // A dependant neither refuses the delete nor goes with it.
    enginetest::WriteRows(AktualisAlias, dm->TableHozzatartozo->TableName,
                          {{"HT_DGTORZSSZAM", "HT_NEV"}, {"2", "Nagy Ede"}});
    db::Table& payroll = *dm->TableSzamfejt;
    payroll.Open();
    payroll.Append();
    payroll.FieldByName("SF_DGTORZSSZAM").SetAsString("1");
    payroll.FieldByName("SF_JCKOD").SetAsString("110");
    testsupport::FillRequired(payroll);
    payroll.Post();
    payroll.Close();

    auto form = Open();
    db::Table& t = *dm->TableDolgozo;
    ASSERT_EQ(Value("DG_TORZSSZAM"), "1");
    dialogs.Answer(ui::Ok);
    form->BitBtn7->click();
    EXPECT_EQ(dialogs.Text(0), "A dolgozó nem törölhető! A számfejtett állományban szerepel!");
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_FALSE(payroll.Active());
    EXPECT_FALSE(payroll.ReadOnly);

    // A delete failing at the second standing item leaves the employee and all three.
    t.Next();
    int deletes = 0;
    items.BeforeDelete = [&deletes](db::Dataset&) {
        if (++deletes == 2) throw db::DatabaseError("A lemez megtelt");
    };
    std::vector<std::string> errors;
    testsupport::CollectApplicationErrors(errors);
    dialogs.Answer(ui::Yes);
    form->BitBtn7->click();
    EXPECT_EQ(dialogs.Shown()[1].defaultButton, ui::No);
    EXPECT_EQ(errors, std::vector<std::string>{"A lemez megtelt"});
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(items.RecordCount(), 3);

    items.BeforeDelete = nullptr;
    db::SetApplicationExceptionHandler(nullptr);
    ASSERT_TRUE(t.Locate("DG_TORZSSZAM", db::Variant("2")));
    dialogs.Answer(ui::Yes);
    form->BitBtn7->click();
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(items.RecordCount(), 0);
    db::Table dependants;
    dependants.DatabaseName = AktualisAlias;
    dependants.TableName = dm->TableHozzatartozo->TableName;
    dependants.Open();
    EXPECT_EQ(dependants.RecordCount(), 1);
}

// Another workstation (a table object on its own connection) saves the
// employee's April while the delete question is open: the delete, checked
// again under its transaction, is refused and leaves the employee, his
// standing items and April.
TEST_F(DolgozoTest, APayrollSavedWhileTheDeleteQuestionIsOpenRefusesTheDelete) {
    AddWorkplace();
    AddEmployee("1", "Kiss Anna");
    db::Table& items = *dm->TableRJogcim;
    items.Open();
    items.Append();
    items.FieldByName("RJ_DGTORZSSZAM").SetAsString("1");
    items.FieldByName("RJ_JCKOD").SetAsString("210");
    items.FieldByName("RJ_SORSZAM").SetAsInteger(1);
    testsupport::FillRequired(items);
    items.Post();
    items.Close();

    auto form = Open();
    ASSERT_EQ(Value("DG_TORZSSZAM"), "1");
    dialogs.onShow = [this](const ui::DialogRequest& r) {
        if (r.text != "Valóban törölni szeretné a rekordot?") return;
        db::Table b;
        b.DatabaseName = AktualisAlias;
        b.TableName = dm->TableSzamfejt->TableName;
        b.Open();
        b.Append();
        b.FieldByName("SF_DGTORZSSZAM").SetAsString("1");
        b.FieldByName("SF_HONAP").SetAsInteger(4);
        b.FieldByName("SF_JCKOD").SetAsString("110");
        testsupport::FillRequired(b);
        b.Post();
    };
    dialogs.Answer(ui::Yes);
    dialogs.Answer(ui::Ok);
    form->BitBtn7->click();
    dialogs.onShow = nullptr;
    EXPECT_EQ(dialogs.Text(1), "A dolgozó nem törölhető! A számfejtett állományban szerepel!");
    EXPECT_EQ(dm->TableDolgozo->RecordCount(), 1);
    EXPECT_EQ(Value("DG_TORZSSZAM"), "1");
    EXPECT_EQ(items.RecordCount(), 1);
    db::Table payroll;
    payroll.DatabaseName = AktualisAlias;
    payroll.TableName = dm->TableSzamfejt->TableName;
    payroll.Open();
    EXPECT_EQ(payroll.RecordCount(), 1);
}

// A post refused under a save over several tables is told once the save is
// rolled back and the folder's gate is free: a backup on another
// workstation does not wait for the user to read it.
TEST_F(DolgozoTest, APostRefusedUnderASaveOverSeveralTablesIsToldAfterItsRollback) {
    AddWorkplace();
    db::Table& mh = *dm->TableMhely;
    mh.Open();
    const int wait = db::FolderGate::Wait();
    db::FolderGate::SetWait(100);
    os::ScopeGuard waitBack([wait] { db::FolderGate::SetWait(wait); });
    const std::string folder = std::filesystem::path(mh.FilePath()).parent_path().string();
    bool backupRan = false;
    dialogs.onShow = [&](const ui::DialogRequest&) {
        db::FolderGate backup(folder, db::FolderGate::Copy);
        backupRan = true;
    };
    dialogs.Answer(ui::Ok);
    try {
        db::Transaction tx{&mh, dm->TableDolgozo};
        mh.Append();
        mh.FieldByName("MH_KOD").SetAsString("000001");
        testsupport::FillRequired(mh);
        mh.Post();
        ADD_FAILURE() << "posted";
    } catch (const db::AbortError&) {
    }
    dialogs.onShow = nullptr;
    EXPECT_EQ(dialogs.Text(0), "Ez a rekord már szerepel a nyilvántartásban!");
    EXPECT_TRUE(backupRan);
    EXPECT_EQ(mh.RecordCount(), 1);
}

// An employee is never stored on a workplace another workstation deleted
// meanwhile (his rows would carry no payment place), new or changed,
// whenever the delete comes: either Rögzítés is refused as leaving the field
// would refuse the code, the record still typed and then saved on another
// workplace, or the delete is refused. A code the record held already is not
// looked up again: an employee left on a workplace that is gone is saved.
TEST_F(DolgozoTest, AnEmployeeIsNeverSavedOnAWorkplaceDeletedMeanwhile) {
    AddWorkplace();
    AddEmployee("1", "Kiss Anna");
    enginetest::WriteRows(AktualisAlias, "MHely_001", {{"MH_KOD", "MH_NEV"}, {"000003", "Raktár"}});
    const testsupport::GuardedDelete deleteWorkplace{
        "MHely_001", "MH_KOD", "", "", {{"Dolgozo_001", "DG_MHKOD"}}};
    using Moment = testsupport::DeleteMoment;
    int n = 0;
    for (bool changed : {false, true})
        for (Moment moment :
             {Moment::BeforeTheSave, Moment::WhileTheSaveWaits, Moment::WhileTheSaveHoldsItsLock}) {
            SCOPED_TRACE(std::to_string(++n) + (changed ? " changed" : " new"));
            // A workplace of its own: one an earlier case saved stays in use.
            const std::string workplace = "00002" + std::to_string(n);
            enginetest::WriteRows(AktualisAlias, "MHely_001",
                                  {{"MH_KOD", "MH_NEV"}, {workplace, "Telephely"}});
            enginetest::WriteRows(AktualisAlias, "Dolgozo_001",
                                  {{"DG_TORZSSZAM", "DG_MHKOD"}, {"1", "000001"}});
            const std::string id = changed ? "1" : "10" + std::to_string(n);
            auto form = Open();
            if (changed) {
                ASSERT_TRUE(dm->TableDolgozo->Locate("DG_TORZSSZAM", db::Variant("1")));
                form->BitBtn6->click();
            } else {
                StartNew(*form, id.c_str());
            }
            Type(*form, form->DG_MHKOD, workplace.c_str());  // checked on leaving, and there
            const bool refused = moment != Moment::WhileTheSaveHoldsItsLock;
            const std::string said =
                testsupport::SaveBesideDelete(deleteWorkplace, workplace, *dm->TableDolgozo, moment,
                                              [&] { Save(*form, refused ? ui::Ok : -1, changed); });
            EXPECT_EQ(said, refused ? "deleted" : "in use");
            if (refused) {
                EXPECT_EQ(dialogs.Shown().back().text, "Munkahely nem létezik!");
                EXPECT_EQ(form->Mode(), changed ? 2 : 1);
                EXPECT_EQ(form->PageControl1->currentWidget(), form->DG_MHKOD->parentWidget());
                EXPECT_EQ(QApplication::focusWidget(), form->DG_MHKOD);
                EXPECT_EQ(form->DG_MHKOD->Text().toStdString(), workplace);
                EXPECT_EQ(Value("DG_NEV"), "Kiss Anna");
                // Saved once another workplace is typed.
                Type(*form, form->DG_MHKOD, "000003");
                Save(*form, -1, changed);
            }
            EXPECT_EQ(form->Mode(), 0);
            db::Table t;
            t.DatabaseName = AktualisAlias;
            t.TableName = "Dolgozo_001";
            t.Open();
            ASSERT_TRUE(t.Locate("DG_TORZSSZAM", db::Variant(id)));
            EXPECT_EQ(t.FieldByName("DG_MHKOD").AsString(), refused ? "000003" : workplace);
        }

    enginetest::WriteRows(AktualisAlias, "Dolgozo_001", {{"DG_TORZSSZAM", "DG_MHKOD"}, {"1", "000009"}});
    auto form = Open();
    ASSERT_TRUE(dm->TableDolgozo->Locate("DG_TORZSSZAM", db::Variant("1")));
    form->BitBtn6->click();
    Type(*form, form->DG_NEV, "Kiss Anna Maria");
    Save(*form, -1, true);
    EXPECT_EQ(form->Mode(), 0);
    EXPECT_EQ(Value("DG_NEV"), "Kiss Anna Maria");
    EXPECT_EQ(Value("DG_MHKOD"), "000009");
}

TEST_F(DolgozoTest, EnterWalksTheTabsByTag) {
    AddWorkplace();
    auto form = Open();
    form->BitBtn5->click();
    const struct {
        const char* from;
        int tab;
        const char* focus;
    } steps[] = {{"DG_NEV", 0, "DG_BELEPDAT"},         {"DG_MEZGAZDTERMSZAM", 1, "DG_FEOR"},
                 {"DG_BESOROL", 2, "DG_NYUGJAR"},      {"DG_VALLALKMINBER", 3, "DG_VAROS"},
                 {"DG_TELSZ", 4, "DG_NAPIATL"},        {"DG_TAVDIJKORR", 5, "DG_MUNKSZAM"},
                 {"DG_GYUJTO", 6, "DG_ELOSZAB"},       {"DG_BETEGSZABKER", 7, "DG_MNYP"},
                 {"DG_ONKPTTAGS", 8, "DG_KTGHANYAD"},  {"DG_MEGJEGYZES", 9, "DG_GYERMSZAM"},
                 {"DG_JOVNYIL", 10, "DG_SZHAKEDVKOD"}, {"DG_SZHAKEDVVEG", 11, "DG_KILEPDAT"}};
    for (const auto& s : steps) {
        QWidget* from = Control(*form, s.from);
        if (form->PageControl1->indexOf(from->parentWidget()) >= 0)
            form->PageControl1->setCurrentWidget(from->parentWidget());
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(form->PageControl1->currentIndex(), s.tab) << s.from;
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), s.focus) << s.from;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(form->Mode(), 0);
}

// A page opens at its first field however it is reached: a click on its
// tab with the focus on another page (where Qt would go back to the field
// used last on it) or above the pages, Ctrl+Tab from the page before, or the
// form's own change of the page. What is typed next lands there.
TEST_F(DolgozoTest, APageOpensAtItsFirstFieldHoweverItIsReached) {
    AddWorkplace();
    auto form = Open();
    form->BitBtn5->click();  // Felvitel
    auto* tabs = form->findChild<ui::TabRows*>("PageControl1Tabs");
    ASSERT_TRUE(tabs);
    QTabWidget* pages = form->PageControl1;
    const char* const first[] = {"DG_BELEPDAT",  "DG_FEOR",      "DG_NYUGJAR",     "DG_VAROS",
                                 "DG_NAPIATL",   "DG_MUNKSZAM",  "DG_ELOSZAB",     "DG_MNYP",
                                 "DG_KTGHANYAD", "DG_GYERMSZAM", "DG_SZHAKEDVKOD", "DG_KILEPDAT"};
    const auto click = [](QWidget* w, QPoint at) { QTest::mouseClick(w, Qt::LeftButton, {}, at); };
    const auto clickTab = [&](int page) { click(tabs, tabs->TabRect(page).center()); };
    const auto focusName = [] {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName().toStdString() : std::string();
    };
    // The audit's case: the daily hours used last on the contract page, the
    // occupation code typed after a click on its tab.
    clickTab(1);
    click(form->DG_NAPIKOTORA, form->DG_NAPIKOTORA->rect().center());
    clickTab(0);
    clickTab(1);
    EXPECT_EQ(focusName(), "DG_FEOR");
    QTest::keyClicks(QApplication::focusWidget(), "7223");
    EXPECT_EQ(form->DG_FEOR->Text().trimmed().toStdString(), "7223");
    EXPECT_EQ(form->DG_NAPIKOTORA->Text().trimmed().toStdString(), "8");

    for (int page = 0; page < pages->count(); ++page) {
        SCOPED_TRACE(first[page]);
        // A field other than the first used last on the page.
        clickTab(page);
        QWidget* last = nullptr;
        for (QWidget* w : pages->widget(page)->findChildren<QWidget*>())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() &&
                w->objectName().startsWith("DG_"))
                last = w;
        ASSERT_TRUE(last);
        last->setFocus(Qt::MouseFocusReason);
        const int other = page == 0 ? 1 : 0;
        clickTab(other);
        clickTab(page);
        EXPECT_EQ(focusName(), first[page]) << "a click, from another page";
        form->DG_NEV->setFocus(Qt::MouseFocusReason);
        clickTab(other);
        EXPECT_EQ(focusName(), first[other]) << "a click, from above the pages";
        if (page > 0) {
            pages->setCurrentIndex(page - 1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            EXPECT_EQ(pages->currentIndex(), page);
            EXPECT_EQ(focusName(), first[page]) << "Ctrl+Tab";
        }
        pages->setCurrentIndex(page);
        last->setFocus(Qt::MouseFocusReason);
        pages->setCurrentIndex(other);
        EXPECT_EQ(focusName(), first[other]) << "the form's own change";
        pages->setCurrentIndex(page);
        EXPECT_EQ(focusName(), first[page]) << "the form's own change";
    }
    form->BitBtn9->click();
}

// Tab goes from a date edit to the next field of its table, never onto the
// date edit's calendar button nor past the fields after it to the buttons:
// what is typed after a date lands in the next field.
TEST_F(DolgozoTest, TabFromADateEditGoesToTheNextField) {
    AddWorkplace();
    auto form = Open();
    form->BitBtn5->click();
    const auto place = [](QWidget* w) {
        const ui::TablePlace p = ui::TablePlaceOf(w);
        return std::pair(p.builder, p.row);
    };
    int checked = 0;
    for (TDBDateEdit* date : form->findChildren<TDBDateEdit*>()) {
        QWidget* page = date->parentWidget();
        if (!date->isVisibleTo(page) || !date->isEnabled()) continue;
        SCOPED_TRACE(date->objectName().toStdString());
        if (form->PageControl1->indexOf(page) >= 0) form->PageControl1->setCurrentWidget(page);
        // The field after it in its table, on its page.
        QWidget* next = nullptr;
        for (QWidget* w : page->findChildren<QWidget*>())
            if (w->parentWidget() == page && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
                w->isVisible() && place(w) > place(date) && (!next || place(w) < place(next)))
                next = w;
        if (!next) continue;
        date->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(date, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 10);
    // Born 1980, then the workplace typed after Tab.
    form->PageControl1->setCurrentIndex(0);
    testsupport::Erase(form->DG_SZULDAT);
    QTest::keyClicks(form->DG_SZULDAT, "19800101");
    QTest::keyClick(form->DG_SZULDAT, Qt::Key_Tab);
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "DG_MHKOD");
    QTest::keyClicks(QApplication::focusWidget(), "000001");
    EXPECT_EQ(form->DG_MHKOD->Text().trimmed().toStdString(), "000001");
    form->BitBtn9->click();
}

TEST_F(DolgozoTest, SideViewsLookUpRowsWithoutMovingTheCurrentEmployee) {
    AddWorkplace();
    AddEmployee("1", "Kiss Anna");
    AddEmployee("2", "Nagy Béla");
    testsupport::AddRows("Szamfejt_001",
                         {"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_SORSZAM"},
                         {{"1", "01", "2019.02.05", "100", 1},
                          {"2", "01", "2019.02.05", "100", 1},
                          {"1", "02", "2019.03.05", "100", 1}});
    // Filed in the order 1, 2, 3; the first employee's are 1 and 3.
    testsupport::AddRows("DolgRegi_001", {"DG_SORSZAM", "DG_TORZSSZAM", "DG_NEV"},
                         {{3, "1", "Kiss Anna"}, {2, "2", "Nagy Béla"}, {1, "1", "Kis Anna"}});
    auto form = Open();
    ASSERT_EQ(Value("DG_TORZSSZAM"), "1");

    const struct {
        const char* name;
        std::function<void()> open;
        int columns;
        std::vector<std::string> firstColumn;  // the rows, in the window's order
        std::vector<std::pair<int, const char*>> titles;
    } views[] = {
        {"F3",
         [&] { QTest::keyClick(form->BitBtn5, Qt::Key_F3); },
         39,
         {"1", "2"},
         {{0, "Törzsszám"}, {29, "Családi járulékkedv."}, {38, "SZHA kedv. vége"}}},
        {"F4",
         [&] { QTest::keyClick(form->BitBtn5, Qt::Key_F4); },
         19,
         {"1", "1", "2"},
         {{1, "Név"}, {8, "EHO száz. lev."}, {18, "Számla"}}},
        {"Számfejtések lekérdezése", [&] { form->BitBtn12->click(); }, 19, {"1", "1"}, {{0, "Törzsszám"}}},
        // Titles from the form's captions, but for the named exceptions.
        {"Előzmények",
         [&] { form->BitBtn13->click(); },
         123,
         {"1", "3"},
         {{0, "Sorszám"},
          {1, "Rekord érvényesség kezdete"},
          {9, "Nem"},
          {21, "Családi gazd. száma"},
          {38, "Adatsz. NYENYI jogv. kód."},
          {61, "Irányítószám"},
          {75, "Előző MNYP"},
          {122, "Utolsó munkanap"}}},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        dialogs.AnswerModal([&v](QDialog& d) {
            auto& f = static_cast<TfrmTblSearch&>(d);
            f.show();
            EXPECT_FALSE(f.MNU_Sugo_Nevjegy->isVisible());
            QAbstractItemModel& m = *f.DBGrid1->model();
            EXPECT_EQ(m.columnCount(), v.columns);
            for (const auto& [column, title] : v.titles)
                EXPECT_EQ(m.headerData(column, Qt::Horizontal).toString(), QString::fromUtf8(title))
                    << column;
            std::vector<std::string> first;
            for (int row = 0; row < m.rowCount(); ++row)
                first.push_back(m.index(row, 0).data().toString().toStdString());
            EXPECT_EQ(first, v.firstColumn);
            QTest::keyClick(f.DBGrid1, Qt::Key_End);
            QTest::keyClick(f.DBGrid1, Qt::Key_Return);  // a row chosen
            return f.result();
        });
        v.open();
        EXPECT_EQ(Value("DG_TORZSSZAM"), "1");
        EXPECT_EQ(form->Mode(), 0);
    }

    // Dead while a record is typed.
    form->BitBtn6->click();
    ASSERT_EQ(form->Mode(), 2);
    for (QPushButton* b : {form->BitBtn12, form->BitBtn13, form->BitBtn14, form->BitBtn15, form->BitBtn16})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    QTest::keyClick(form->DG_NEV, Qt::Key_F3);
    QTest::keyClick(form->DG_NEV, Qt::Key_F4);
    QTest::keyClick(form->DG_NEV, Qt::Key_Escape);
    EXPECT_EQ(form->Mode(), 0);
    EXPECT_TRUE(form->BitBtn12->isEnabled());
    EXPECT_TRUE(form->BitBtn16->isEnabled());
}

// The employee form driven the way a user drives it: a new record's
// defaults and derived values, the checks on leaving a field, the history
// copy of a change and the delete rule.
#include "masterdata/TorzskezDolgozo.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <set>

#include "controls/DBControls.h"
#include "controls/DBDateEdits.h"
#include "core/Kivalaszt.h"
#include "core/ReferenceData.h"
#include "core/SzamfejtettHonapok.h"
#include "masterdata/DolgozoMezok.h"
#include "masterdata/uTblSearch.h"
#include "platform/os/DayNumber.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/TabRows.h"
#include "support/ActiveWindow.h"
#include "support/CompanyFixture.h"
#include "support/DialogTest.h"
#include "support/ListFixture.h"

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
    void Save(TTorzskezDolgozoForm& form, int then = -1) {
        ASSERT_TRUE(form.BitBtn11->isEnabled());
        dialogs.Answer(ui::Yes);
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
    Type(*form, form->DG_TAJSZ, "123456789");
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
    auto change = [&](const char* start, const char* name) {
        form->BitBtn6->click();
        ASSERT_EQ(form->Mode(), 2);
        Type(*form, form->DG_ERVENYKEZD, start);
        Type(*form, form->DG_NEV, name);
        Save(*form);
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

    change("20190601", "Nagy Anna Maria");  // the same start
    change("20190301", "Nagy Anna");        // an earlier one
    EXPECT_EQ(HistoryRows(), 3);
    change("20190901", "Kovacs Anna");
    EXPECT_EQ(HistoryRows(), 4);
    filed = History();
    EXPECT_EQ(filed->FieldByName("DG_SORSZAM").AsString(), "5");
    EXPECT_EQ(filed->FieldByName("DG_NEV").AsString(), "Nagy Anna");
    EXPECT_EQ(filed->FieldByName("DG_ERVENYVEG").AsString(), "2019.08.31");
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
    db::Table& payroll = *dm->TableSzamfejt;
    payroll.Open();
    for (int month : {3, 6, 9}) {
        payroll.Append();
        payroll.FieldByName("SF_DGTORZSSZAM").SetAsString("1");
        payroll.FieldByName("SF_HONAP").SetAsInteger(month);
        payroll.FieldByName("SF_JCKOD").SetAsString("100");
        testsupport::FillRequired(payroll);
        payroll.Post();
    }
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
        const char* named;                                       // "": no message
    };
    // clang-format off
    const Case cases[] = {
        {{{"DG_NEV", "Nagy Anna"}, {"DG_ERVENYKEZD", "20190601"}}, ""},  // a new version of the name alone
        {{{"DG_ALAPBER", "250000"}},                               "június, szeptember"},  // in the version from June
        {{{"DG_ALAPBER", "260000"}, {"DG_ERVENYKEZD", "20190910"}}, "szeptember"},
        {{{"DG_KILEPDAT", "20191020"}},                            ""},            // after every saved month
        {{{"DG_KILEPDAT", "20190515"}},                            "június, szeptember"},
        {{{"DG_BELEPDAT", "20190401"}},                            "március"},
        {{{"DG_ERVENYKEZD", "20190301"}},                          "március, június, szeptember"},  // days it covers now
        {{{"DG_TELSZ", "123456"}},                                 ""},
        {{{"DG_ALAPBER", "270000"}, {"DG_ERVENYKEZD", "20190401"}}, "március, június, szeptember"},
        {{{"DG_ALAPBER", "280000"}, {"DG_ERVENYKEZD", "20190403"}}, "június, szeptember"},  // after the leave
    };
    // clang-format on
    auto form = Open();
    for (const Case& c : cases) {
        form->BitBtn6->click();
        ASSERT_EQ(form->Mode(), 2);
        for (const auto& [field, text] : c.typed) Type(*form, Control(*form, field), text);
        const size_t before = dialogs.Shown().size();
        Save(*form, *c.named ? ui::Ok : -1);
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

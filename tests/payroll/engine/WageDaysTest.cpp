// A month pays each working day once: an absence row added, changed or
// deleted by hand takes its working days off the base-wage row the run
// computed, or gives them back; what it cannot, the save asks about. On a
// company made by the register's own code with the shipped 2019 catalogue;
// the figures are worked out by hand.
#include <gtest/gtest.h>

#include "payroll/engine/ItemAmounts.h"
#include "payroll/engine/WageDays.h"
#include "platform/os/DayNumber.h"
#include "support/TestCompany.h"

using namespace payroll;
using namespace enginetest;

namespace {

double Date(const char* text) {
    double d = 0;
    if (*text) {
        EXPECT_TRUE(os::TextToDate(text, d)) << text;
    }
    return d;
}

// May 2019 has 22 working days and the 1 May holiday. The company pays a
// monthly wage for the working days alone ("Munkaidő számítás az MT
// szerint"), so 264 000 a month is 12 000 a day; 1 500 an hour over 8 hours
// is 12 000 a day too.
class WageDaysTest : public testsupport::HomeTest {
protected:
    void SetUp() override {
        MakeShippedCompany(home.Path());
        WriteRows("TR19", "Cegek", {{"CG_KOD", "CG_TAVDIJ"}, {"001", "I"}});
        // An unpaid leave of the company's own: a time without contribution
        // that pays nothing.
        WriteRows("TR19", "Jogcim_001",
                  {{"JC_KOD", "JC_NEV", "JC_TIPUS", "JC_SZAMKEP", "JC_SZAZ", "JC_SZABTIP", "JC_JARULKOD"},
                   {"140", "Fizetés nélküli szabadság", "0", "08", "100", "0", "23"}});
        // clang-format off
        WriteRows("TR19", "Dolgozo_001", {
            {"DG_TORZSSZAM", "DG_NEV",          "DG_MHKOD", "DG_BELEPDAT", "DG_BERFORM", "DG_ALKMIN", "DG_ALAPBER", "DG_NAPIKOTORA", "DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_SZHA", "DG_SZABKER", "DG_BETEGSZABKER", "DG_GYEDGYESMELLETTI"},
            {"00001",        "Havi Anna",       "000001",   "2015.01.01",  "1",          "1",         "264000",     "8",             "I",          "I",               "I",               "I",          "I",       "25",         "15",              ""},
            {"00002",        "Órabéres Béla",   "000001",   "2015.01.01",  "2",          "1",         "1500",       "8",             "I",          "I",               "I",               "I",          "I",       "25",         "15",              ""},
            {"00003",        "Kevés Cecília",   "000001",   "2015.01.01",  "1",          "1",         "97500",      "8",             "I",          "I",               "I",               "I",          "I",       "25",         "15",              ""},
            {"00004",        "GYED-es Dóra",    "000001",   "2015.01.01",  "1",          "1",         "264000",     "8",             "I",          "I",               "I",               "I",          "I",       "25",         "15",              "1"},
        });
        // clang-format on
        loader = std::make_unique<RunLoader>(RunLoaderSettings{"TR19", "TR18", "001", 2019});
    }

    // The month's run of the employee, computed.
    PayrollRun& Run(const char* employee, int month = 5, double paid = os::EncodeDate(2019, 6, 10)) {
        ctx = loader->Load(employee, month, paid);
        ctx.HonapSzamfejtve = MonthAlreadyComputed(ctx);
        ctx.message = [](MessageKind, const std::string&) {};
        run = std::make_unique<PayrollRun>(ctx);
        Szamf(*run);
        return *run;
    }

    // A row as the row dialog fills it: the days with their hours, the dates,
    // the amount by the item's formula (a typed one for a typed-amount
    // item), both bases equal to it.
    SzamfejtRow Absence(const std::string& code, int days, const char* from, const char* to,
                        double typed = 50000) const {
        SzamfejtRow row = NewResultRow(*run);
        const FieldValues* item = ctx.PayItem(code);
        EXPECT_NE(item, nullptr) << code;
        row.SF_JCKOD = code;
        row.SF_JCTIPUS = item->Text("JC_TIPUS");
        row.SF_JCNEV = item->Text("JC_NEV");
        row.SF_NAP = days;
        row.SF_ORA = days * 8.0;
        row.SF_TOL = Date(from);
        row.SF_IG = Date(to);
        row.SF_OSSZEG = typed;
        row.SF_OSSZEG =
            ItemAmountByFormula(*run, row, *item, SumItemsAndBases(*run, *item, code, std::nullopt));
        row.SF_ADOALAP = row.SF_JARALAP = row.SF_OSSZEG;
        return row;
    }

    // The hand changes of the payroll form, each followed by the recalculation.
    void Add(const SzamfejtRow& row) {
        ctx.ModositottKod = row.SF_JCKOD;
        UjraSzamol(*run, [&row](WorkingSet& ws) { ws.Post(-1, row); });
    }
    void Change(const SzamfejtRow& row) {
        const int at = run->rows.FindFirst(row.SF_JCKOD);
        ASSERT_GE(at, 0) << row.SF_JCKOD;
        SzamfejtRow changed = row;
        changed.SF_SORSZAM = run->rows[at].SF_SORSZAM;
        ctx.ModositottKod = row.SF_JCKOD;
        UjraSzamol(*run, [at, &changed](WorkingSet& ws) { ws.Post(at, changed); });
    }
    void Delete(const std::string& code) {
        const int at = run->rows.FindFirst(code);
        ASSERT_GE(at, 0) << code;
        ctx.ModositottKod = code;
        UjraSzamol(*run, [at](WorkingSet& ws) { ws.Delete(at); });
    }

    // "days hours amount tax base contribution base" of every row of the code.
    std::vector<std::string> Rows(const std::string& code) const {
        std::vector<std::string> out;
        for (const SzamfejtRow& r : run->rows.Rows())
            if (r.SF_JCKOD == code)
                out.push_back(std::to_string(r.SF_NAP.value_or(-1)) + " " + Db::Text(r.SF_ORA) + " " +
                              Db::Text(r.SF_OSSZEG) + " " + Db::Text(r.SF_ADOALAP) + " " +
                              Db::Text(r.SF_JARALAP));
        return out;
    }
    double Amount(const std::string& code) const {
        const int at = run->rows.FindFirst(code);
        return at < 0 ? -1 : run->rows[at].Osszeg();
    }
    struct Db {
        static std::string Text(const std::optional<double>& v) {
            return v ? db::Variant(*v).ToString() : std::string("null");
        }
    };
    // A base-wage row of `days` days at 12 000 a day.
    static std::vector<std::string> Paying(int days) {
        const std::string a = std::to_string(days * 12000);
        return {std::to_string(days) + " " + std::to_string(days * 8) + " " + a + " " + a + " " + a};
    }

    std::unique_ptr<RunLoader> loader;
    RunContext ctx;
    std::unique_ptr<PayrollRun> run;
};

// The shipped items that pay or excuse days the base wage pays, by their own
// flags: the leaves (sick leave, leave) and the times without contribution
// (the health insurance benefits and the flat-rate child care).
TEST_F(WageDaysTest, TheShippedAbsencesAreKnownByTheirFlags) {
    Run("00001");
    std::vector<std::string> absences;
    for (const auto& [code, item] : *ctx.catalogue)
        if (IsAbsence(ctx, code)) absences.push_back(code);
    std::sort(absences.begin(), absences.end());
    EXPECT_EQ(absences,
              (std::vector<std::string>{"103", "109", "140", "200", "204", "205", "210", "230", "232"}));
    // A child-care benefit drawn beside work excuses no working day.
    Run("00004");
    EXPECT_FALSE(IsAbsence(ctx, "205"));
    EXPECT_TRUE(IsAbsence(ctx, "210"));
}

// Every absence of the catalogue, on a monthly and on an hourly wage: added,
// shortened and deleted, the base-wage row pays the working days it leaves.
// A leave counts working days; a time without contribution counts calendar
// days, and its dates say which (6 to 12 May: 5 working days; 2 to 5 May
// over the weekend: 2).
TEST_F(WageDaysTest, AnAbsenceTakesItsWorkingDaysOffTheBaseWageRowAndGivesThemBack) {
    struct Days {
        int days;
        const char* from;
        const char* to;
        int working;
    };
    struct Case {
        const char* code;
        Days added, changed;
    };
    // clang-format off
    const Case cases[] = {
        {"103", {5, "",           "",           5}, {3, "",           "",           3}},
        {"103", {5, "2019.05.06", "2019.05.10", 5}, {2, "2019.05.06", "2019.05.07", 2}},
        {"109", {5, "",           "",           5}, {3, "",           "",           3}},
        {"200", {7, "2019.05.06", "2019.05.12", 5}, {3, "2019.05.06", "2019.05.08", 3}},
        {"204", {7, "2019.05.06", "2019.05.12", 5}, {3, "2019.05.06", "2019.05.08", 3}},
        {"205", {7, "2019.05.06", "2019.05.12", 5}, {3, "2019.05.06", "2019.05.08", 3}},
        {"210", {7, "2019.05.06", "2019.05.12", 5}, {3, "2019.05.06", "2019.05.08", 3}},
        {"230", {7, "2019.05.06", "2019.05.12", 5}, {3, "2019.05.06", "2019.05.08", 3}},
        {"232", {7, "2019.05.06", "2019.05.12", 5}, {3, "2019.05.06", "2019.05.08", 3}},
        {"140", {4, "2019.05.02", "2019.05.05", 2}, {1, "2019.05.02", "2019.05.02", 1}},
    };
    // clang-format on
    for (const auto& [employee, wageRow] : {std::pair("00001", "100"), std::pair("00002", "101")})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(employee) + " " + c.code + " " + c.added.from);
            Run(employee);
            ASSERT_EQ(Rows(wageRow), Paying(22));
            Add(Absence(c.code, c.added.days, c.added.from, c.added.to));
            EXPECT_EQ(Rows(wageRow), Paying(22 - c.added.working));
            EXPECT_TRUE(DaysToConfirm(*run).empty());
            Change(Absence(c.code, c.changed.days, c.changed.from, c.changed.to));
            EXPECT_EQ(Rows(wageRow), Paying(22 - c.changed.working));
            Delete(c.code);
            EXPECT_EQ(Rows(wageRow), Paying(22));
            EXPECT_TRUE(DaysToConfirm(*run).empty());
        }
}

// The audits' figures. Five days of leave in May: 17 days of wage and the
// leave at 12 000 a day, 264 000 in all, net 264 000 × 0.665 = 175 560 (not
// 215 460); the hourly wage adds the holiday's 12 000: net 183 540 (not
// 223 440). Three days of sick leave at 70 % in February (20 working days)
// on 97 500: 17 × 4 875 = 82 875 and 3 × 4 875 × 0.7 = 10 238, income
// 93 113; pension 9 311, labour 1 397, health 3 725 + 2 793, tax 13 967:
// net 61 920 (not 71 645).
TEST_F(WageDaysTest, TheAuditedMonthsPayEachDayOnce) {
    Run("00001");
    Add(Absence("109", 5, "", ""));
    EXPECT_EQ(Amount("100"), 204000);
    EXPECT_EQ(Amount("109"), 60000);
    EXPECT_EQ(Amount("750"), 175560);

    Run("00002");
    Add(Absence("109", 5, "", ""));
    EXPECT_EQ(Amount("101"), 204000);
    EXPECT_EQ(Amount("102F"), 12000);
    EXPECT_EQ(Amount("750"), 183540);

    Run("00003", 2, os::EncodeDate(2019, 3, 10));
    Add(Absence("103", 3, "", ""));
    EXPECT_EQ(Amount("100"), 82875);
    EXPECT_EQ(Amount("103"), 10238);
    EXPECT_EQ(Amount("300"), 9311);
    EXPECT_EQ(Amount("320"), 13967);
    EXPECT_EQ(Amount("750"), 61920);
}

// A base-wage row set by hand stays as it is; the save asks only when the
// month then pays a day twice, and names the rows. So it does when the
// absences hold more working days than the month, and when the base wage of
// the days was paid under another payment date of the month.
TEST_F(WageDaysTest, WhatTheRunCannotSettleTheSaveAsksNamingTheDays) {
    // The days of the base-wage row typed over, its amount by the day.
    const auto byHand = [this](int days) {
        SzamfejtRow hand = run->rows[run->rows.FindFirst("100")];
        hand.SF_NAP = days;
        hand.SF_ORA = days * 8.0;
        hand.SF_OSSZEG = hand.SF_ADOALAP = hand.SF_JARALAP = days * 12000.0;
        Change(hand);
    };
    Run("00001");
    byHand(17);
    Add(Absence("109", 5, "", ""));
    EXPECT_EQ(Rows("100"), Paying(17));
    EXPECT_TRUE(DaysToConfirm(*run).empty());

    // The other order: the leave first, then the whole month typed back.
    Run("00001");
    Add(Absence("109", 5, "", ""));
    EXPECT_EQ(Rows("100"), Paying(17));
    byHand(22);
    EXPECT_EQ(DaysToConfirm(*run).size(), 1u);
    Delete("109");
    EXPECT_EQ(Rows("100"), Paying(22));
    EXPECT_TRUE(DaysToConfirm(*run).empty());

    Run("00001");
    byHand(20);
    Add(Absence("109", 5, "", ""));
    EXPECT_EQ(Rows("100"), Paying(20));
    EXPECT_EQ(
        DaysToConfirm(*run),
        std::vector<std::string>{"Kétszer fizetett munkanapok, 2019.05.01 - 2019.05.31: 22 munkanapra 25 "
                                 "nap jut (100 jogcím: 20 nap, 109 jogcím: 5 nap)."});
    EXPECT_EQ(
        AbsenceNote(*run, run->rows.Rows(), run->rows.Rows()),
        "Kétszer fizetett munkanapok, 2019.05.01 - 2019.05.31: 22 munkanapra 25 nap jut (100 jogcím: 20 "
        "nap, 109 jogcím: 5 nap).\nRögzítéskor a program rákérdez.");

    // Sick the whole month, and two days of leave on top.
    Run("00001");
    Add(Absence("200", 31, "2019.05.01", "2019.05.31"));
    EXPECT_EQ(Rows("100"), Paying(0));
    Add(Absence("109", 2, "", ""));
    EXPECT_EQ(Rows("100"), Paying(0));
    EXPECT_EQ(
        DaysToConfirm(*run),
        std::vector<std::string>{"Kétszer fizetett munkanapok, 2019.05.01 - 2019.05.31: 22 munkanapra 24 "
                                 "nap jut (100 jogcím: 0 nap, 109 jogcím: 2 nap, 200 jogcím: 22 munkanap)."});
    Delete("109");
    EXPECT_TRUE(DaysToConfirm(*run).empty());

    // The month saved on 10 June with its whole base wage; a second payment
    // on 20 June pays five days of leave.
    db::Table table;
    table.DatabaseName = "TR19";
    table.TableName = "Szamfejt_001";
    RunAndSave(*loader, table, "00001", 5, os::EncodeDate(2019, 6, 10));
    Run("00001", 5, os::EncodeDate(2019, 6, 20));
    EXPECT_TRUE(Rows("100").empty());
    Add(Absence("109", 5, "", ""));
    EXPECT_EQ(
        DaysToConfirm(*run),
        std::vector<std::string>{"Kétszer fizetett munkanapok, 2019.05.01 - 2019.05.31: 22 munkanapra 27 "
                                 "nap jut (109 jogcím: 5 nap, 100 jogcím: 22 nap (kifizetés: 2019.06.10))."});
}

// Sick pay over the 1 May holiday: an hourly wage pays the holiday on a row
// of its own (102F), which gives the day up as the working-days row gives up
// 2 and 3 May; the leave of a working day leaves it alone, and absences
// dated in April leave May alone.
TEST_F(WageDaysTest, SickPayOverAHolidayTakesItOffThePaidHolidayRow) {
    Run("00002");
    ASSERT_EQ(Rows("102F"), Paying(1));
    Add(Absence("200", 3, "2019.05.01", "2019.05.03"));
    EXPECT_EQ(Rows("101"), Paying(20));
    EXPECT_EQ(Rows("102F"), Paying(0));
    EXPECT_TRUE(DaysToConfirm(*run).empty());
    Delete("200");
    EXPECT_EQ(Rows("102F"), Paying(1));
    Add(Absence("109", 1, "2019.05.02", "2019.05.02"));
    EXPECT_EQ(Rows("101"), Paying(21));
    EXPECT_EQ(Rows("102F"), Paying(1));
    // Days of April paid in May leave May's days alone.
    Add(Absence("103", 2, "2019.04.29", "2019.04.30"));
    Add(Absence("200", 5, "2019.04.26", "2019.04.30"));
    EXPECT_EQ(Rows("101"), Paying(21));
    EXPECT_TRUE(DaysToConfirm(*run).empty());
}

// A row that is no absence, and a child-care benefit drawn beside work,
// leave the base-wage row as it is.
TEST_F(WageDaysTest, OtherRowsLeaveTheBaseWageAlone) {
    Run("00001");
    Add(Absence("120", 0, "", "", 30000));
    EXPECT_EQ(Rows("100"), Paying(22));
    Run("00004");
    Add(Absence("205", 31, "2019.05.01", "2019.05.31"));
    EXPECT_EQ(Rows("100"), Paying(22));
    EXPECT_TRUE(DaysToConfirm(*run).empty());
}

}  // namespace

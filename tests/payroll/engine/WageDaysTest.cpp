// A month pays each working day once: an absence row added, changed or
// deleted by hand takes its working days off the base-wage row the run
// computed, or gives them back; what it cannot, the save asks about. On a
// company made by the register's own code with the shipped 2019 catalogue;
// the figures are worked out by hand.
#include <gtest/gtest.h>

#include "BaseWageRowsText.h"
#include "payroll/engine/InsuredDays.h"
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
        // The year's others: a part-timer, a leaver in September, three
        // with a raise from 280 000 to 320 000 on 17 June, one of them
        // joining on 5 June, one leaving on 20 June, one on 28 June; one
        // raised from 250 000 to 280 000 on 1 April, and one on 300 000 (the
        // earlier wage filed in the history as the employee form files it).
        WriteRows("TR19", "Dolgozo_001", {
            {"DG_TORZSSZAM", "DG_NEV",          "DG_MHKOD", "DG_BELEPDAT", "DG_KILEPDAT", "DG_ERVENYKEZD", "DG_BERFORM", "DG_ALKMIN", "DG_ALAPBER", "DG_NAPIKOTORA", "DG_MUNKAREND", "DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_SZHA", "DG_SZABKER", "DG_BETEGSZABKER"},
            {"00005",        "Részidős Rita",   "000001",   "2015.01.01",  "",            "",              "1",          "1",         "100000",     "4",             "1",            "I",          "I",               "I",               "I",          "I",       "25",         "15"},
            {"00006",        "Kilépő Károly",   "000001",   "2015.01.01",  "2019.09.20",  "",              "1",          "1",         "315000",     "8",             "1",            "I",          "I",               "I",               "I",          "I",       "25",         "15"},
            {"00007",        "Emelt Emma",      "000001",   "2015.01.01",  "",            "2019.06.17",    "1",          "1",         "320000",     "8",             "1",            "I",          "I",               "I",               "I",          "I",       "25",         "15"},
            {"00008",        "Belépő Bea",      "000001",   "2019.06.05",  "",            "2019.06.17",    "1",          "1",         "320000",     "8",             "1",            "I",          "I",               "I",               "I",          "I",       "25",         "15"},
            {"00009",        "Távozó Tamás",    "000001",   "2015.01.01",  "2019.06.20",  "2019.06.17",    "1",          "1",         "320000",     "8",             "1",            "I",          "I",               "I",               "I",          "I",       "25",         "15"},
            {"00010",        "Áprilisi Ágnes",  "000001",   "2015.01.01",  "",            "2019.04.01",    "1",          "1",         "280000",     "8",             "1",            "I",          "I",               "I",               "I",          "I",       "25",         "15"},
            {"00011",        "Asztali Ádám",    "000001",   "2015.01.01",  "",            "",              "1",          "1",         "300000",     "8",             "1",            "I",          "I",               "I",               "I",          "I",       "25",         "15"},
            {"00012",        "Júniusi Judit",   "000001",   "2015.01.01",  "2019.06.28",  "2019.06.17",    "1",          "1",         "320000",     "8",             "1",            "I",          "I",               "I",               "I",          "I",       "25",         "15"},
        });
        WriteRows("TR19", "DolgRegi_001", {
            {"DG_SORSZAM", "DG_TORZSSZAM", "DG_NEV",       "DG_BELEPDAT", "DG_BERFORM", "DG_ALKMIN", "DG_ALAPBER", "DG_NAPIKOTORA", "DG_MUNKAREND", "DG_ERVENYKEZD", "DG_ERVENYVEG", "DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_SZHA"},
            {"1",          "00007",        "Emelt Emma",   "2015.01.01",  "1",          "1",         "280000",     "8",             "1",            "",              "2019.06.16", "I", "I", "I", "I", "I"},
            {"2",          "00008",        "Belépő Bea",   "2019.06.05",  "1",          "1",         "280000",     "8",             "1",            "2019.06.05",    "2019.06.16", "I", "I", "I", "I", "I"},
            {"3",          "00009",        "Távozó Tamás", "2015.01.01",  "1",          "1",         "280000",     "8",             "1",            "",              "2019.06.16", "I", "I", "I", "I", "I"},
            {"4",          "00010",        "Áprilisi Ágnes", "2015.01.01", "1",         "1",         "250000",     "8",             "1",            "",              "2019.03.31", "I", "I", "I", "I", "I"},
            {"5",          "00012",        "Júniusi Judit", "2015.01.01", "1",          "1",         "280000",     "8",             "1",            "",              "2019.06.16", "I", "I", "I", "I", "I"},
        });
        // clang-format on
        loader = std::make_unique<RunLoader>(RunLoaderSettings{"TR19", "TR18", "001", 2019});
    }

    // The month's run of the employee, computed.
    PayrollRun& Run(const char* employee, int month = 5, double paid = os::EncodeDate(2019, 6, 10)) {
        ctx = loader->Load(employee, month, paid);
        ctx.HonapSzamfejtve = MonthAlreadyComputed(ctx);
        said.clear();
        ctx.message = [this](MessageKind, const std::string& text) { said.push_back(text); };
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

    std::vector<std::string> WageRows() const { return BaseWageRowsText(*run); }

    std::unique_ptr<RunLoader> loader;
    RunContext ctx;
    std::unique_ptr<PayrollRun> run;
    std::vector<std::string> said;  // what the last run said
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

// The events of a 2019 year as a bookkeeper enters them, month after month,
// each month saved (unless said) before the next is run; "again" deletes
// the month's saved rows and runs it anew. Each working day is paid once,
// in its month, at the wage of its day and over its own month's working
// days, whichever month the row is typed in. Worked by hand, the company
// paying a monthly wage for the working days alone: March 2019 has 20
// working days, April 20, May 22, June 19 (Whit Monday the 10th a paid
// holiday), July 23, September 21, October 22.
struct Entry {
    const char* code;
    int days;
    const char* from;
    const char* to;
    double typed = 0;  // the amount of a typed-amount item
};
struct Step {
    const char* employee;
    int month;
    bool again;
    std::vector<Entry> entered;
    std::vector<std::string> wageRows;                 // "code days hours amount [from-to]"
    std::vector<std::pair<const char*, double>> rows;  // amounts of other rows
    int insured;                                       // the insured days of the month
    const char* said;                                  // what the run says of other months' absences
    int asks;                                          // sentences the save asks
    bool save;
};
// clang-format off
const Step kYear[] = {
    // Leave of 2 days, 30 April - 2 May, entered in April (not saved): 30
    // April at 264 000 / 20 = 13 200, 2 May at 12 000, 25 200 (not 26 400).
    {"00001", 4, false, {{"109", 2, "2019.04.30", "2019.05.02"}}, {"100 19 152 250800"}, {{"109", 25200}}, 30, "", 0, false},
    // Sick leave of 6 days, 28 May - 4 June, entered in May: May's 4 working
    // days off May (18 × 12 000 = 216 000), June's 2 off June: 264 000 × 17
    // / 19 = 236 210.53; the leave May's days at May's rate, June's at
    // June's: (4 × 12 000 + 2 × 13 894.74) × 70 % = 53 052.63.
    {"00001", 5, false, {{"103", 6, "2019.05.28", "2019.06.04"}}, {"100 18 144 216000"}, {{"103", 53053}}, 30, "", 0, true},
    {"00001", 6, false, {}, {"100 17 136 236211"}, {}, 30,
     "103 jogcím (2019.05.28 - 2019.06.04, 2019.05. havi számfejtés): 2 munkanap", 0, true},
    // Sick leave of 2 days, 28 June - 1 July, entered in July (not saved):
    // (13 894.74 + 11 478.26) × 70 % = 17 761.10 (not 16 069.57).
    {"00001", 7, false, {{"103", 2, "2019.06.28", "2019.07.01"}}, {"100 22 176 252522"}, {{"103", 17761}}, 30, "", 0, false},
    // Sick leave of 4 days, 27 June - 2 July, entered in July, June saved
    // already: July 264 000 × 21 / 23 = 241 043.48; June run again loses 27
    // and 28 June too: 264 000 × 15 / 19 = 208 421.05.
    {"00001", 7, false, {{"103", 4, "2019.06.27", "2019.07.02"}}, {"100 21 168 241043"}, {}, 30, "", 0, true},
    {"00001", 6, true, {}, {"100 15 120 208421"}, {}, 30,
     "103 jogcím (2019.06.27 - 2019.07.02, 2019.07. havi számfejtés): 2 munkanap", 0, true},
    // A part-timer (4 hours a day, 100 000) on sick leave 28 June - 1 July
    // entered in June (not saved): (100 000 / 19 + 100 000 / 23) × 70 % =
    // 6 727.69 (not 7 368.42).
    {"00005", 6, false, {{"103", 2, "2019.06.28", "2019.07.01"}}, {"100 18 72 94737"}, {{"103", 6728}}, 30, "", 0, false},
    // A part-timer (4 hours a day, 100 000) on sick pay of 8 calendar days,
    // 28 May - 4 June: 100 000 × 18 / 22 = 81 818.18 in May, 100 000 × 17 /
    // 19 = 89 473.68 in June; insured 31 - 4 = 27 days in May, 30 - 4 = 26
    // in June.
    {"00005", 5, false, {{"200", 8, "2019.05.28", "2019.06.04", 20000}}, {"100 18 72 81818"}, {{"200", 20000}}, 27, "", 0, true},
    {"00005", 6, false, {}, {"100 17 68 89474"}, {}, 26,
     "200 jogcím (2019.05.28 - 2019.06.04, 2019.05. havi számfejtés): 2 munkanap", 0, true},
    // An hourly wage of 1 500 with 5 days of leave, 27 June - 3 July: June
    // pays 17 days (136 hours, 204 000) and the holiday (12 000), July 20
    // days (160 hours, 240 000).
    {"00002", 6, false, {{"109", 5, "2019.06.27", "2019.07.03"}}, {"101 17 136 204000", "102F 1 8 12000"}, {}, 30, "", 0, true},
    {"00002", 7, false, {}, {"101 20 160 240000"}, {}, 30,
     "109 jogcím (2019.06.27 - 2019.07.03, 2019.06. havi számfejtés): 3 munkanap", 0, true},
    // Three days of leave typed over 29 August - 3 September, which holds
    // four working days: the dates cannot say which month has which, so
    // August (21 working days: the 20th a holiday, the 19th a rest day
    // worked on Saturday the 10th) loses its 2, the row's first days (19 ×
    // 8 × 1 500 = 228 000), September the one left (20 × 8 × 1 500 =
    // 240 000), and August's save asks.
    {"00002", 8, false, {{"109", 3, "2019.08.29", "2019.09.03"}}, {"101 19 152 228000", "102F 1 8 12000"}, {}, 30, "", 1, true},
    {"00002", 9, false, {}, {"101 20 160 240000"}, {}, 30,
     "109 jogcím (2019.08.29 - 2019.09.03, 2019.08. havi számfejtés): 1 munkanap", 0, true},
    // A leave of 6 working days, 20 December - 3 January: December 2019 has
    // 20 working days (the 24th and 27th rest days, the 25th and 26th
    // holidays), 4 of them the leave's, 16 × 13 200 = 211 200; January 2020
    // has the 2nd and 3rd, the 1st a holiday. Typed as 7 days the dates do
    // not account for them: December still gives up its 4 and the save asks.
    {"00001", 12, false, {{"109", 6, "2019.12.20", "2020.01.03"}}, {"100 16 128 211200"}, {}, 30, "", 0, false},
    {"00001", 12, false, {{"109", 7, "2019.12.20", "2020.01.03"}}, {"100 16 128 211200"}, {}, 30, "", 1, false},
    // A company-made unpaid leave (a time without contribution) of 7 days,
    // 27 June - 3 July, entered in July after June was saved: July 97 500 ×
    // 20 / 23 = 84 782.61, insured 31 - 3 = 28; June run again: 97 500 × 17
    // / 19 = 87 236.84, insured 30 - 4 = 26.
    {"00003", 6, false, {}, {"100 19 152 97500"}, {}, 30, "", 0, true},
    {"00003", 7, false, {{"140", 7, "2019.06.27", "2019.07.03"}}, {"100 20 160 84783"}, {{"140", 0}}, 28, "", 0, true},
    {"00003", 6, true, {}, {"100 17 136 87237"}, {}, 26,
     "140 jogcím (2019.06.27 - 2019.07.03, 2019.07. havi számfejtés): 2 munkanap", 0, true},
    // A raise from 280 000 to 320 000 on 17 June. Leave on 14, 17 and 18
    // June: 280 000 / 19 + 2 × 320 000 / 19 = 48 421.05; the wage rows 8
    // days each: 117 894.74 and 134 736.84, 301 052.63 in all. Sick leave
    // on the same days at 70 %: 33 894.74, the month 286 526.32, rounded
    // once: the last wage row takes the forint. Two days without dates: at
    // the month's end wage, 33 684.21, the wage rows left whole, and the
    // save asks.
    {"00007", 6, false, {{"109", 3, "2019.06.14", "2019.06.18"}},
     {"100 8 64 117895 2019.06.01-2019.06.16", "100 8 64 134737 2019.06.17-2019.06.30"}, {{"109", 48421}}, 30, "", 0, false},
    {"00007", 6, false, {{"103", 3, "2019.06.14", "2019.06.18"}},
     {"100 8 64 117895 2019.06.01-2019.06.16", "100 8 64 134736 2019.06.17-2019.06.30"}, {{"103", 33895}}, 30, "", 0, false},
    {"00007", 6, false, {{"109", 2, "", ""}},
     {"100 9 72 132632 2019.06.01-2019.06.16", "100 10 80 168421 2019.06.17-2019.06.30"}, {{"109", 33684}}, 30, "", 1, false},
    // Joining on 5 June in the raise month, with sick pay dated from 3 June:
    // its days before the entry take none; 4 working days at 280 000
    // (58 947.37) and 10 at 320 000 (168 421.05); insured 26 - 3 = 23.
    {"00008", 6, false, {{"200", 5, "2019.06.03", "2019.06.07", 10000}},
     {"100 4 32 58947 2019.06.05-2019.06.16", "100 10 80 168421 2019.06.17-2019.06.30"}, {}, 23, "", 0, true},
    // Leaving on 20 June in the raise month with 3 days of leave paid out:
    // no working day taken (9 at 280 000: 132 631.58; 4 at 320 000:
    // 67 368.42), the leave at the wage of the leaving date, 3 × 320 000 /
    // 19 = 50 526.32; the save asks.
    {"00009", 6, false, {{"109", 3, "", ""}},
     {"100 9 72 132632 2019.06.01-2019.06.16", "100 4 32 67368 2019.06.17-2019.06.20"}, {{"109", 50526}}, 20, "", 1, true},
    // A raise from 250 000 to 280 000 on 1 April; leave of 3 days, 29 March
    // - 2 April, entered in March: 250 000 / 20 + 2 × 280 000 / 20 =
    // 40 500 (not 37 500); March's wage 19 × 12 500, April's 18 × 14 000.
    {"00010", 3, false, {{"109", 3, "2019.03.29", "2019.04.02"}}, {"100 19 152 237500"}, {{"109", 40500}}, 30, "", 0, true},
    {"00010", 4, false, {}, {"100 18 144 252000"}, {}, 30,
     "109 jogcím (2019.03.29 - 2019.04.02, 2019.03. havi számfejtés): 2 munkanap", 0, true},
    // 300 000 a month: sick leave 30 April - 2 May entered in May (not
    // saved), (15 000 + 13 636.36) × 70 % = 20 045.45 (not 19 090.91); then
    // 6 days, 28 May - 4 June, entered in May: (4 × 13 636.36 + 2 ×
    // 15 789.47) × 70 % = 60 287.08 (not 57 272.73), June's wage 17 days.
    {"00011", 5, false, {{"103", 2, "2019.04.30", "2019.05.02"}}, {"100 21 168 286364"}, {{"103", 20045}}, 30, "", 0, false},
    {"00011", 5, false, {{"103", 6, "2019.05.28", "2019.06.04"}}, {"100 18 144 245455"}, {{"103", 60287}}, 30, "", 0, true},
    {"00011", 6, false, {}, {"100 17 136 268421"}, {}, 30,
     "103 jogcím (2019.05.28 - 2019.06.04, 2019.05. havi számfejtés): 2 munkanap", 0, true},
    // Leave of 4 days, 30 December - 3 January, entered in December (not
    // saved): December (20 working days: the 24th a rest day worked on
    // Saturday the 7th) 2 × 15 000, January 2020 (22 working days, the 1st
    // a holiday) 2 × 300 000 / 22 = 27 272.73; 57 272.73 (not 60 000).
    {"00011", 12, false, {{"109", 4, "2019.12.30", "2020.01.03"}}, {"100 18 144 270000"}, {{"109", 57273}}, 30, "", 0, false},
    // Raised from 280 000 to 320 000 on 17 June, leaving on 28 June: 3 days
    // of leave paid out, typed in June (not saved), 3 × 320 000 / 19 =
    // 50 526.32; typed in July the same (below).
    {"00012", 6, false, {{"109", 3, "", ""}},
     {"100 9 72 132632 2019.06.01-2019.06.16", "100 10 80 168421 2019.06.17-2019.06.28"}, {{"109", 50526}}, 28, "", 1, false},
    // July, wholly after the leaving, with the same leave typed: the leave
    // as in June, and no day employed: the base wage pays nothing, no day is
    // insured. The month before joining on 5 June the same.
    {"00012", 7, false, {{"109", 3, "", ""}}, {"100 0 0 0"}, {{"109", 50526}}, 0, "", 1, false},
    {"00008", 5, false, {}, {"100 0 0 0"}, {}, 0, "", 0, false},
    // Leaving on 20 September, 315 000 a month (15 000 a day): leave dated 19
    // - 24 September takes only the days employed (13 days left, 195 000).
    // Then, the run started again, 6 days without dates are the leave paid
    // out: 15 days of wage, 225 000, and 90 000; 315 000 in all, net
    // 315 000 × 66.5 % = 209 475, social contribution tax 17.5 % = 55 125.
    {"00006", 9, false, {{"109", 4, "2019.09.19", "2019.09.24"}}, {"100 13 104 195000"}, {{"109", 60000}}, 20, "", 0, false},
    {"00006", 9, false, {{"109", 6, "", ""}}, {"100 15 120 225000"}, {{"109", 90000}, {"748", 209475}, {"330", 55125}}, 20, "", 1, true},
};
// clang-format on

TEST_F(WageDaysTest, TheYearsEventsPayEachWorkingDayOnceInItsMonth) {
    db::Table table;
    table.DatabaseName = "TR19";
    table.TableName = "Szamfejt_001";
    for (const Step& s : kYear) {
        SCOPED_TRACE(std::string(s.employee) + " month " + std::to_string(s.month) +
                     (s.entered.empty() ? "" : std::string(" ") + s.entered[0].code));
        if (s.again) {
            table.Open();
            for (table.First(); !table.Eof();)
                if (table.FieldByName("SF_DGTORZSSZAM").AsString() == s.employee &&
                    table.FieldByName("SF_HONAP").AsInteger() == s.month)
                    table.Delete();
                else
                    table.Next();
            table.Close();
        }
        Run(s.employee, s.month,
            s.month < 12 ? os::EncodeDate(2019, s.month + 1, 10) : os::EncodeDate(2019, 12, 20));
        for (const Entry& e : s.entered) Add(Absence(e.code, e.days, e.from, e.to, e.typed));
        EXPECT_EQ(WageRows(), s.wageRows);
        for (const auto& [code, amount] : s.rows) EXPECT_EQ(Amount(code), amount) << code;
        EXPECT_EQ(InsuredDaysInMonth(*run), s.insured);
        const auto other = std::find_if(said.begin(), said.end(), [](const std::string& t) {
            return t.find("más hónapban számfejtett") != std::string::npos;
        });
        if (*s.said)
            EXPECT_TRUE(other != said.end() && other->find(s.said) != std::string::npos)
                << (other == said.end() ? "nothing said" : *other);
        else
            EXPECT_TRUE(other == said.end()) << *other;
        EXPECT_EQ(DaysToConfirm(*run).size(), static_cast<size_t>(s.asks));
        if (s.save) SaveRun(*run, table);
    }
}

// What the run cannot follow it says in the row dialog and asks at the save:
// the leave paid out at leaving, and a leave whose dates across the month's
// end hold other days than the row. The leave paid out still counts in the
// year's leave, and the days without contribution count in their months.
TEST_F(WageDaysTest, WhatTheDatesCannotSayIsSaidAndTheYearCountsEachDayOnce) {
    Run("00006", 9, os::EncodeDate(2019, 10, 10));
    const std::vector<SzamfejtRow> before = run->rows.Rows();
    Add(Absence("109", 6, "", ""));
    const std::string paidOut =
        "A(z) 109 jogcím 6 napja dátum nélkül a kilépés (2019.09.20) hónapjában: a program a kilépéskor "
        "kifizetett szabadságnak veszi, az alapbér sorából nem von le napot. Ha a dolgozó a szabadságot "
        "kivette, adja meg a dátumait!";
    EXPECT_EQ(AbsenceNote(*run, before, run->rows.Rows()), paidOut + "\nRögzítéskor a program rákérdez.");
    EXPECT_EQ(DaysToConfirm(*run), std::vector<std::string>{paidOut});
    db::Table table;
    table.DatabaseName = "TR19";
    table.TableName = "Szamfejt_001";
    SaveRun(*run, table);
    Run("00006", 10, os::EncodeDate(2019, 11, 10));
    EXPECT_EQ(run->eves.EvesSzabNap1, 6);
    // Typed in a month after the leaving month it is priced as in the
    // leaving month (3 × 320 000 / 19, not over July's 23 days: 41 739),
    // and the note says so.
    Run("00012", 7, os::EncodeDate(2019, 8, 10));
    Add(Absence("109", 3, "", ""));
    EXPECT_EQ(Amount("109"), 50526);
    EXPECT_EQ(
        DaysToConfirm(*run),
        std::vector<std::string>{
            "A(z) 109 jogcím 3 napja dátum nélkül a kilépés (2019.06.28) utáni hónapban: a program a "
            "kilépéskor kifizetett szabadságnak veszi, az alapbér sorából nem von le napot. Ha a dolgozó "
            "a szabadságot kivette, adja meg a dátumait!"});
    // A sick leave without dates there has no day employed to take: the
    // save asks.
    Run("00012", 7, os::EncodeDate(2019, 8, 10));
    Add(Absence("103", 2, "", ""));
    EXPECT_EQ(DaysToConfirm(*run),
              std::vector<std::string>{"Kétszer fizetett munkanapok, 2019.07.01 - 2019.07.31: 0 munkanapra 2 "
                                       "nap jut (100 jogcím: 0 nap, 103 jogcím: 2 nap)."});

    Run("00001", 8, os::EncodeDate(2019, 9, 10));
    Add(Absence("109", 3, "2019.08.29", "2019.09.03"));
    EXPECT_EQ(DaysToConfirm(*run),
              std::vector<std::string>{
                  "A(z) 109 jogcím napjai (3 nap) és dátumai (2019.08.29 - 2019.09.03: 4 munkanap) eltérnek, "
                  "nem dönthető el, melyik hónapra hány nap esik; a 2019.08. havi alapbér sorából 2 nap jön "
                  "le."});
    // A dated leave in the leaving month follows its dates, and says nothing.
    Run("00006", 9, os::EncodeDate(2019, 10, 10));
    Add(Absence("109", 2, "2019.09.02", "2019.09.03"));
    EXPECT_TRUE(DaysToConfirm(*run).empty());

    // Sick pay of May dated into June counts 4 days in each month's year total.
    Run("00005", 5, os::EncodeDate(2019, 6, 10));
    Add(Absence("200", 8, "2019.05.28", "2019.06.04", 20000));
    SaveRun(*run, table);
    Run("00005", 6, os::EncodeDate(2019, 7, 10));
    EXPECT_EQ(run->eves.EvesJarulekmentesNapok[5], 4);
    EXPECT_EQ(run->eves.EvesJarulekmentesNapok[6], 4);
}

}  // namespace

// A month's base wage follows the version of the employee record valid on
// each of its days: the employee form files the earlier version into the
// history (DolgRegi) when a change moves "Rekord érvényesség kezdete" later.
// On a company made by the register's own code with the shipped 2019
// catalogue; the figures are worked out by hand.
#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "BaseWageRowsText.h"
#include "payroll/engine/EmployeeVersions.h"
#include "payroll/engine/ItemAmounts.h"
#include "payroll/engine/Pipeline.h"
#include "payroll/engine/WageDays.h"
#include "platform/os/DayNumber.h"
#include "support/TestCompany.h"

using namespace payroll;
using namespace enginetest;

namespace {

// A version of the employee record: wage form, base wage, daily hours and
// its validity ("" for an open end).
struct Version {
    const char* berform;
    const char* wage;
    const char* hours;
    const char* start;
    const char* end;
};

// June 2019 has 19 working days and Whit Monday, the 10th, a paid holiday;
// May 22 working days, July 23.
class EmployeeVersionsTest : public testsupport::HomeTest {
protected:
    void SetUp() override { MakeShippedCompany(home.Path()); }

    // Employee 00001 with the current version and the earlier ones filed in
    // order; the company pays a monthly wage for the working days alone
    // ("I") or for the paid holidays too ("N").
    void Employee(const Version& current, const std::vector<Version>& history, const char* tavdij = "I") {
        WriteRows("TR19", "Cegek", {{"CG_KOD", "CG_TAVDIJ"}, {"001", tavdij}});
        const std::vector<std::string> fields = {
            "DG_TORZSSZAM", "DG_NEV",        "DG_MHKOD",        "DG_BELEPDAT",
            "DG_ALKMIN",    "DG_NYUGJAR",    "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ",
            "DG_MPJDOLG",   "DG_SZHA",       "DG_MUNKAREND",    "DG_BERFORM",
            "DG_ALAPBER",   "DG_NAPIKOTORA", "DG_ERVENYKEZD",   "DG_ERVENYVEG"};
        auto line = [](const Version& v) {
            return std::vector<std::string>{"00001", "Emelt Emma", "000001", "2015.01.01", "1", "I",
                                            "I",     "I",          "I",      "I",          "1", v.berform,
                                            v.wage,  v.hours,      v.start,  v.end};
        };
        Lines dolgozo = {fields, line(current)};
        dolgozo[0].pop_back();
        dolgozo[1].pop_back();
        WriteRows("TR19", "Dolgozo_001", dolgozo);
        Lines regi = {fields};
        regi[0].insert(regi[0].begin(), "DG_SORSZAM");
        for (size_t i = 0; i < history.size(); ++i) {
            regi.push_back(line(history[i]));
            regi.back().insert(regi.back().begin(), std::to_string(i + 1));
        }
        if (!history.empty()) WriteRows("TR19", "DolgRegi_001", regi);
    }

    PayrollRun& Run(int month) {
        // Kept while the run is: its save asks the loader for the inputs.
        runLoader = std::make_unique<RunLoader>(RunLoaderSettings{"TR19", "TR18", "001", 2019});
        ctx = runLoader->Load("00001", month, os::EncodeDate(2019, month + 1, 10));
        said.clear();
        ctx.message = [this](MessageKind, const std::string& text) { said.push_back(text); };
        run = std::make_unique<PayrollRun>(ctx);
        Szamf(*run);
        return *run;
    }

    // A dated absence typed into the run as the row dialog fills it (its
    // hours each day's, its amount the formula's, 10 000 where that is
    // typed, its bases the amount) and the run computed again; its amount.
    double Absence(const std::string& code, int days, double from, double to) {
        SzamfejtRow row = NewResultRow(*run);
        const FieldValues* item = ctx.PayItem(code);
        row.SF_JCKOD = code;
        row.SF_JCTIPUS = item->Text("JC_TIPUS");
        row.SF_NAP = days;
        row.SF_TOL = from;
        row.SF_IG = to;
        row.SF_ORA = HoursOfRow(*run, row);
        row.SF_OSSZEG = 10000;
        row.SF_OSSZEG =
            ItemAmountByFormula(*run, row, *item, SumItemsAndBases(*run, *item, code, std::nullopt));
        row.SF_ADOALAP = row.SF_JARALAP = row.SF_OSSZEG;
        ctx.ModositottKod = code;
        UjraSzamol(*run, [&row](WorkingSet& ws) { ws.Post(-1, row); });
        return row.Osszeg();
    }

    std::vector<std::string> WageRows() const { return BaseWageRowsText(*run); }
    double Amount(const std::string& code) const {
        const int at = run->rows.FindFirst(code);
        return at < 0 ? -1 : run->rows[at].Osszeg();
    }

    std::unique_ptr<RunLoader> runLoader;
    RunContext ctx;
    std::unique_ptr<PayrollRun> run;
    std::vector<std::string> said;
};

// clang-format off
struct Case {
    const char* name;
    Version current;
    std::vector<Version> history;
    const char* tavdij;
    int month;
    std::vector<std::string> rows;
    const char* said;  // the start of what the run says, "" for nothing
};
// The raise of the audit: 250 000 to 300 000 from 17 June, 9 working days
// before it and 10 from it: 250 000 × 9 / 19 = 118 421.05 and 300 000 × 10 /
// 19 = 157 894.74. A cut the other way: 300 000 × 9 / 19 = 142 105.26 and
// 250 000 × 10 / 19 = 131 578.95. Two changes, 300 000 from the 10th and
// 320 000 from the 24th, with the holiday in the wage (P = 20): 5 days at
// 250 000 (62 500), 9 days and the holiday at 300 000 (135 000 and 15 000),
// 5 days at 320 000 (80 000). An hourly raise, 1 500 to 1 800 an hour:
// 72 hours (108 000) and 80 hours (144 000), and the holiday at the rate of
// its day (12 000).
const Case kCases[] = {
    {"raise", {"1", "300000", "8", "2019.06.17", ""}, {{"1", "250000", "8", "", "2019.06.16"}}, "I", 6,
     {"100 9 72 118421 2019.06.01-2019.06.16", "100 10 80 157895 2019.06.17-2019.06.30"},
     "A dolgozó alapbére a hónapban megváltozott (2019.06.01 - 2019.06.16: 250 000; 2019.06.17 - 2019.06.30: 300 000)"},
    {"cut", {"1", "250000", "8", "2019.06.17", ""}, {{"1", "300000", "8", "", "2019.06.16"}}, "I", 6,
     {"100 9 72 142105 2019.06.01-2019.06.16", "100 10 80 131579 2019.06.17-2019.06.30"},
     "A dolgozó alapbére a hónapban megváltozott"},
    {"two changes", {"1", "320000", "8", "2019.06.24", ""},
     {{"1", "250000", "8", "2018.01.01", "2019.06.09"}, {"1", "300000", "8", "2019.06.10", "2019.06.23"}}, "N", 6,
     {"100 5 40 62500 2019.06.01-2019.06.09", "100 9 72 135000 2019.06.10-2019.06.23",
      "100 5 40 80000 2019.06.24-2019.06.30", "102 1 8 15000 2019.06.10-2019.06.23"},
     "A dolgozó alapbére a hónapban megváltozott (2019.06.01 - 2019.06.09: 250 000; 2019.06.10 - 2019.06.23: 300 000; 2019.06.24 - 2019.06.30: 320 000)"},
    {"hourly raise", {"2", "1800", "8", "2019.06.17", ""}, {{"2", "1500", "8", "", "2019.06.16"}}, "I", 6,
     {"101 9 72 108000 2019.06.01-2019.06.16", "101 10 80 144000 2019.06.17-2019.06.30",
      "102F 1 8 12000 2019.06.01-2019.06.16"},
     "A dolgozó alapbére a hónapban megváltozott"},
    {"half days from the change", {"1", "300000", "4", "2019.06.17", ""}, {{"1", "300000", "8", "", "2019.06.16"}}, "I", 6,
     {"100 9 72 142105 2019.06.01-2019.06.16", "100 10 40 157895 2019.06.17-2019.06.30"},
     "A dolgozó alapbére a hónapban megváltozott (2019.06.01 - 2019.06.16: 300 000, napi 8 óra; 2019.06.17 - 2019.06.30: 300 000, napi 4 óra)"},
    // May run late, after the raise was entered: the wage of May. July: the new one.
    {"month before", {"1", "300000", "8", "2019.06.17", ""}, {{"1", "250000", "8", "", "2019.06.16"}}, "I", 5,
     {"100 22 176 250000"}, ""},
    {"month after", {"1", "300000", "8", "2019.06.17", ""}, {{"1", "250000", "8", "", "2019.06.16"}}, "I", 7,
     {"100 23 184 300000"}, ""},
    // A version that changed no wage (an address, say) splits nothing.
    {"same wage", {"1", "300000", "8", "2019.06.17", ""}, {{"1", "300000", "8", "", "2019.06.16"}}, "I", 6,
     {"100 19 152 300000"}, ""},
    // What the history cannot give: the current wage, and the run says so.
    {"no history", {"1", "300000", "8", "2019.06.17", ""}, {}, "I", 6,
     {"100 19 152 300000"},
     "A dolgozó törzsadatai a hónap egyes napjain még nem érvényesek (érvényesség kezdete: 2019.06.17)"},
    {"wage form changed", {"1", "300000", "8", "2019.06.17", ""}, {{"2", "1500", "8", "", "2019.06.16"}}, "I", 6,
     {"100 19 152 300000"},
     "A dolgozó bérformája vagy munkarendje a hónapban megváltozik (érvényesség kezdete: 2019.06.17)"},
};
// clang-format on

TEST_F(EmployeeVersionsTest, TheBaseWageFollowsTheVersionOfEachDay) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Employee(c.current, c.history, c.tavdij);
        Run(c.month);
        EXPECT_EQ(WageRows(), c.rows);
        if (*c.said) {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(said[0].rfind(c.said, 0), 0u) << said[0];
        } else {
            EXPECT_TRUE(said.empty()) << said[0];
        }
        // The save asks only where the run could not follow the change.
        const bool asks = std::string(c.name) == "no history" || std::string(c.name) == "wage form changed";
        EXPECT_EQ(DaysToConfirm(*run).size(), asks ? 1u : 0u);
        db::Table regi;
        regi.DatabaseName = "TR19";
        regi.TableName = "DolgRegi_001";
        regi.Open();
        while (!regi.IsEmpty()) regi.Delete();
    }
}

// The audit's June: 276 316 of wage, pension 27 632, labour 4 145, health
// 11 053 + 8 289, tax 41 447; net 183 750 (not 199 500). A month wholly
// before the change is run with the version valid in it, the whole of it.
TEST_F(EmployeeVersionsTest, TheRaiseMonthIsPaidAndDeclaredAtBothWages) {
    Employee({"1", "300000", "8", "2019.06.17", ""}, {{"1", "250000", "8", "", "2019.06.16"}});
    Run(6);
    EXPECT_EQ(Amount("270"), 276316);
    EXPECT_EQ(Amount("300"), 27632);
    EXPECT_EQ(Amount("320"), 41447);
    EXPECT_EQ(Amount("750"), 183750);
    Run(5);
    EXPECT_EQ(ctx.employee.Num("DG_ALAPBER"), 250000);
    EXPECT_EQ(ctx.employee.Num("DG_BELEPDAT"), os::EncodeDate(2015, 1, 1));
    EXPECT_EQ(Amount("750"), 166250);
}

// A group run keeps its loader open while another workstation files the
// raise: the next run of the employee reads the history as it is then.
TEST_F(EmployeeVersionsTest, AnOpenLoaderReadsARaiseFiledMeanwhile) {
    Employee({"1", "250000", "8", "", ""}, {});
    RunLoader loader({"TR19", "TR18", "001", 2019});
    const auto june = [&] {
        ctx = loader.Load("00001", 6, os::EncodeDate(2019, 7, 10));
        ctx.message = [](MessageKind, const std::string&) {};
        run = std::make_unique<PayrollRun>(ctx);
        Szamf(*run);
        return WageRows();
    };
    EXPECT_EQ(june(), std::vector<std::string>{"100 19 152 250000"});
    Employee({"1", "300000", "8", "2019.06.17", ""}, {{"1", "250000", "8", "", "2019.06.16"}});
    EXPECT_EQ(june(), (std::vector<std::string>{"100 9 72 118421 2019.06.01-2019.06.16",
                                                "100 10 80 157895 2019.06.17-2019.06.30"}));
}

// An absence in a month with a raise takes its working days off the row of
// the wage its days fall in: two days of leave from the 18th off the new
// wage's row (8 days, 126 315.79), sick pay from the 13th to the 18th two
// days off each (7 days at 250 000: 92 105.26; 8 at 300 000: 126 315.79).
TEST_F(EmployeeVersionsTest, AnAbsenceInARaiseMonthLeavesTheDaysOfItsOwnWage) {
    Employee({"1", "300000", "8", "2019.06.17", ""}, {{"1", "250000", "8", "", "2019.06.16"}});
    Run(6);
    // The leave at the new wage's daily rate: 2 × 300 000 / 19.
    EXPECT_EQ(Absence("109", 2, os::EncodeDate(2019, 6, 18), os::EncodeDate(2019, 6, 19)), 31579);
    EXPECT_EQ(WageRows(), (std::vector<std::string>{"100 9 72 118421 2019.06.01-2019.06.16",
                                                    "100 8 64 126316 2019.06.17-2019.06.30"}));
    ctx.ModositottKod = "109";
    UjraSzamol(*run, [](WorkingSet& ws) { ws.Delete(ws.FindFirst("109")); });
    Absence("200", 6, os::EncodeDate(2019, 6, 13), os::EncodeDate(2019, 6, 18));
    EXPECT_EQ(WageRows(), (std::vector<std::string>{"100 7 56 92105 2019.06.01-2019.06.16",
                                                    "100 8 64 126316 2019.06.17-2019.06.30"}));
    EXPECT_TRUE(DaysToConfirm(*run).empty());
}

// The insurance of a version: an insured employee, or a working old-age
// pensioner (from 2019 not insured: "Nyugdíjas", "Nyugdíjas (F2)" 7, the
// contribution boxes and "SZHA" off), with its validity ("" for an open end).
struct Insurance {
    bool pensioner;
    const char* start;
    const char* end;
    const char* alkmin = "1";
    const char* ekho = "N";
    const char* gyed = "";  // "GYED-GYES melleti (F2)"
    const char* berform = "1";
    const char* munkarend = "1";
};

// T of the audit: 300 000 a month, a monthly wage for the working days; the
// last version is the current record, the others filed before it in order.
class InsuredByTheDayTest : public EmployeeVersionsTest {
protected:
    void Employee(const std::vector<Insurance>& versions) {
        WriteRows("TR19", "Cegek", {{"CG_KOD", "CG_TAVDIJ"}, {"001", "I"}});
        const std::vector<std::string> fields = {"DG_TORZSSZAM",    "DG_NEV",          "DG_MHKOD",
                                                 "DG_BELEPDAT",     "DG_ALKMIN",       "DG_BERFORM",
                                                 "DG_MUNKAREND",    "DG_ALAPBER",      "DG_NAPIKOTORA",
                                                 "DG_NYUGDIJAS",    "DG_NYUGALKMIN2",  "DG_NYUGJAR",
                                                 "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG",
                                                 "DG_SZHA",         "DG_EKHOVALTELJ",  "DG_GYEDGYESMELLETTI",
                                                 "DG_SZHAKEDVKOD",  "DG_ERVENYKEZD",   "DG_ERVENYVEG"};
        auto line = [this](const Insurance& v) {
            const char* box = v.pensioner ? "N" : "I";
            return std::vector<std::string>{"00001",
                                            "Teszt Tamás",
                                            "000001",
                                            "2015.01.01",
                                            v.alkmin,
                                            v.berform,
                                            v.munkarend,
                                            "300000",
                                            "8",
                                            v.pensioner ? "I" : "N",
                                            v.pensioner ? "7" : "",
                                            box,
                                            box,
                                            box,
                                            box,
                                            box,
                                            v.ekho,
                                            v.gyed,
                                            allowanceCode,
                                            v.start,
                                            v.end};
        };
        Lines dolgozo = {fields, line(versions.back())};
        dolgozo[0].pop_back();
        dolgozo[1].pop_back();
        WriteRows("TR19", "Dolgozo_001", dolgozo);
        Lines regi = {fields};
        regi[0].insert(regi[0].begin(), "DG_SORSZAM");
        for (size_t i = 0; i + 1 < versions.size(); ++i) {
            regi.push_back(line(versions[i]));
            regi.back().insert(regi.back().begin(), std::to_string(i + 1));
        }
        Empty("DolgRegi_001");
        if (versions.size() > 1) WriteRows("TR19", "DolgRegi_001", regi);
    }

    static void Empty(const char* name) {
        db::Table table;
        table.DatabaseName = "TR19";
        table.TableName = name;
        table.Open();
        while (!table.IsEmpty()) table.Delete();
    }

    void Save() {
        db::Table table;
        table.DatabaseName = "TR19";
        table.TableName = "Szamfejt_001";
        SaveRun(*run, table);
    }

    // Every row of the run but the base-wage rows' ids: code, amount, base.
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (const SzamfejtRow& r : run->rows.Rows())
            out.push_back(r.SF_JCKOD + " " + db::Variant(r.Osszeg()).ToString() + " " +
                          db::Variant(r.SF_JARALAP.value_or(0)).ToString());
        return out;
    }

    std::string allowanceCode;  // "SZHA kedv. kód (F2)" of every version
};

// July 2019 has 23 working days, 11 of them before the 16th: 300 000 × 11 /
// 23 = 143 478.26 insured. Pension 10 % = 14 348, health 4 % = 5 739 and 3 %
// = 4 304, labour market 1.5 % = 2 152, SZHA 17.5 % = 25 109, training levy
// 1.5 % = 2 152; the tax on the whole month, 15 % of 300 000 = 45 000; net
// 300 000 - 45 000 - 14 348 - 5 739 - 4 304 - 2 152 = 228 457 (paid
// rounded to 5: 228 455).
TEST_F(InsuredByTheDayTest, TheRetireesMonthIsChargedOnItsInsuredDaysAlone) {
    Employee({{false, "", "2019.07.15"}, {true, "2019.07.16", ""}});
    Run(7);
    EXPECT_EQ(WageRows(), (std::vector<std::string>{"100 11 88 143478 2019.07.01-2019.07.15",
                                                    "100 12 96 156522 2019.07.16-2019.07.31"}));
    for (const auto& [code, amount] : std::vector<std::pair<std::string, double>>{{"700A", 14348},
                                                                                  {"300", 14348},
                                                                                  {"706A", 5739},
                                                                                  {"306", 5739},
                                                                                  {"707A", 4304},
                                                                                  {"307", 4304},
                                                                                  {"304", 2152},
                                                                                  {"330", 25109},
                                                                                  {"351", 2152},
                                                                                  {"320", 45000},
                                                                                  {"748", 228457},
                                                                                  {"750", 228455}})
        EXPECT_EQ(Amount(code), amount) << code;
    const std::string change =
        "A dolgozó biztosítási adatai a hónapban megváltoztak (2019.07.16): Nyugdíjas, Nyugdíjas (F2), "
        "Nyugdíjjárulék, Eg. bizt. járulék term., Eg. bizt. járulék pénz, Munkaerő piaci jár. d., SZHA.";
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind(change, 0), 0u) << said[0];
    EXPECT_TRUE(DaysToConfirm(*run).empty());
    // August is the pensioner's whole: nothing charged.
    Run(8);
    for (const char* code : {"700A", "300", "706A", "707A", "304", "330", "351"})
        EXPECT_EQ(Amount(code), -1) << code;
    EXPECT_TRUE(said.empty());
}

// T's July with every working day away, the sick leave of 1-12 July (10
// days at 70 %, 91 304.35) typed after the leave of 15-31 July (13 days,
// 169 565.22), the wage the same on both sides of the retirement: no
// base-wage row pays a day, and the leave, the last of them, takes the
// forint of rounding: 91 304 + 169 566 = 260 870, what the wage pays for
// their days rounded once. The leave's bases follow; its shares among the
// versions are whole forints that sum to it: 13 044 for its 15 July, before
// the retirement, 156 522 after. The sick leave deleted, the base-wage row
// of the first half pays its 10 days again and takes the forint back: the
// month is the wage.
TEST_F(InsuredByTheDayTest, AbsencesOfOneWageSumToItAndTheirSharesToTheRow) {
    Employee({{false, "", "2019.07.15"}, {true, "2019.07.16", ""}});
    Run(7);
    EXPECT_EQ(Absence("109", 13, os::EncodeDate(2019, 7, 15), os::EncodeDate(2019, 7, 31)), 169565);
    EXPECT_EQ(Absence("103", 10, os::EncodeDate(2019, 7, 1), os::EncodeDate(2019, 7, 12)), 91304);
    EXPECT_EQ(WageRows(), (std::vector<std::string>{"100 0 0 0 2019.07.01-2019.07.15",
                                                    "100 0 0 0 2019.07.16-2019.07.31"}));
    const SzamfejtRow leave = run->rows[size_t(run->rows.FindFirst("109"))];
    EXPECT_EQ(leave.Osszeg(), 169566);
    EXPECT_EQ(leave.SF_JARALAP, 169566);
    const MonthVersions mv = VersionsOfMonth(ctx);
    const auto share = [&](bool insured) {
        return static_cast<double>(
            ShareOfVersions(*run, leave, mv, leave.Osszeg(), [insured](const FieldValues& v) {
                return (v.Text("DG_NYUGJAR") == "I") == insured;
            }).Value());
    };
    EXPECT_EQ(share(true), 13044);
    EXPECT_EQ(share(false), 156522);

    ctx.ModositottKod = "103";
    UjraSzamol(*run, [](WorkingSet& ws) { ws.Delete(ws.FindFirst("103")); });
    EXPECT_EQ(WageRows(), (std::vector<std::string>{"100 10 80 130434 2019.07.01-2019.07.15",
                                                    "100 0 0 0 2019.07.16-2019.07.31"}));
    EXPECT_EQ(Amount("109"), 169566);
}

// Out of insurance from 16 September and back from 16 October, each month
// saved before the next: September 2019 has 21 working days, 10 before the
// 16th (142 857.14 insured); October 22 (the 23rd a holiday), 11 from the
// 16th (150 000). Each
// part is charged in its own month once: October's pension is 10 % of its
// own insured part, November's of November's wage, the year-to-date base
// taking each saved row as its days were.
TEST_F(InsuredByTheDayTest, ThereAndBackEachPartIsChargedInItsOwnMonthOnce) {
    Employee({{false, "", "2019.09.15"}, {true, "2019.09.16", "2019.10.15"}, {false, "2019.10.16", ""}});
    const std::vector<std::pair<int, double>> pension = {{8, 30000}, {9, 14286}, {10, 15000}, {11, 30000}};
    for (const auto& [month, due] : pension) {
        SCOPED_TRACE(month);
        Run(month);
        EXPECT_EQ(Amount("700A"), due);
        EXPECT_EQ(Amount("300"), due);
        Save();
    }
    EXPECT_EQ(run->eves.EvesNyugJarAlap, run->eves.EvesNyugLevontAlap);
}

// T's July saved before his retirement was filed: run again once it is, the
// month equals the month made with the retirement filed in time, row by row.
TEST_F(InsuredByTheDayTest, AVersionFiledAfterTheMonthGivesTheSameMonthOnceRunAgain) {
    Employee({{false, "", ""}});
    Run(6);
    Save();
    Run(7);
    Save();
    Employee({{false, "", "2019.07.15"}, {true, "2019.07.16", ""}});
    Run(7);
    const std::vector<std::string> late = Rows();
    Empty("Szamfejt_001");
    Run(6);
    Save();
    Run(7);
    EXPECT_EQ(Rows(), late);
    EXPECT_EQ(Amount("748"), 228457);
}

// The SZHA allowance (code 18: half the tax, on a base capped at the minimum
// wage of 149 000 a month) is earned on the days liable to the tax alone:
// August whole, 300 000 capped (13 037.5); September's 10 insured days
// 142 857.14 (12 500), not the month's wage capped; October's 16-31,
// 150 000, capped.
TEST_F(InsuredByTheDayTest, TheSzhaAllowanceTakesTheLiableDaysAlone) {
    allowanceCode = "18";
    Employee({{false, "", "2019.09.15"}, {true, "2019.09.16", "2019.10.15"}, {false, "2019.10.16", ""}});
    const std::vector<std::tuple<int, double, double, double>> months = {
        {8, 149000, 13038, 52500}, {9, 142857, 12500, 25000}, {10, 149000, 13038, 26250}};
    for (const auto& [month, base, allowance, tax] : months) {
        SCOPED_TRACE(month);
        Run(month);
        EXPECT_EQ(Amount("327"), base);
        EXPECT_EQ(Amount("328"), allowance);
        EXPECT_EQ(Amount("330"), tax);
        Save();
    }
}

// What the split cannot follow the run names: the retirement on the day the
// work schedule changes leaves the month to the month-end version, and a
// change of "EKHO-val teljesít" is named though the month splits.
TEST_F(InsuredByTheDayTest, AChangeTheSplitCannotFollowIsNamed) {
    Employee({{false, "", "2019.07.15"}, {true, "2019.07.16", "", "1", "N", "", "1", "2"}});
    Run(7);
    EXPECT_EQ(WageRows(), std::vector<std::string>{"100 23 184 300000"});
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("bérformája vagy munkarendje a hónapban megváltozik (érvényesség "
                           "kezdete: 2019.07.16)"),
              std::string::npos)
        << said[0];
    EXPECT_NE(
        said[0].find("A dolgozó adatai a hónapban megváltoztak (2019.07.16): Nyugdíjas, Nyugdíjas (F2), "
                     "Nyugdíjjárulék"),
        std::string::npos)
        << said[0];
    EXPECT_NE(said[0].find("ezt a változást a számfejtés nem követi"), std::string::npos) << said[0];
    Employee({{false, "", "2019.07.15"}, {true, "2019.07.16", "", "1", "I"}});
    Run(7);
    EXPECT_EQ(WageRows().size(), 2u);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("A dolgozó adatai a hónapban megváltoztak (2019.07.16): EKHO-val teljesít, ezt"),
              std::string::npos)
        << said[0];
}

// Back to work beside GYED from 16 July: the GYED of 1-15 July is an
// absence of those days (their 11 working days off the first row), while the
// month's last version would take it for GYED drawn beside work and pay the
// days twice. Typed over the whole month, as in the months before, its days
// from the 16th are drawn beside work and take none of the second row's: the
// row dialog says only the first row changes.
TEST_F(InsuredByTheDayTest, GyedBeforeTheReturnBesideItTakesItsOwnDays) {
    Employee({{false, "", "2019.07.15"}, {false, "2019.07.16", "", "1", "N", "1"}});
    for (const int lastDay : {15, 31}) {
        SCOPED_TRACE(lastDay);
        Run(7);
        const std::vector<SzamfejtRow> before = run->rows.Rows();
        SzamfejtRow row = NewResultRow(*run);
        const FieldValues* item = ctx.PayItem("205");
        ASSERT_NE(item, nullptr);
        row.SF_JCKOD = "205";
        row.SF_JCTIPUS = item->Text("JC_TIPUS");
        row.SF_NAP = lastDay;
        row.SF_TOL = os::EncodeDate(2019, 7, 1);
        row.SF_IG = os::EncodeDate(2019, 7, lastDay);
        row.SF_OSSZEG = 100000;
        std::vector<SzamfejtRow> after = before;
        after.push_back(row);
        EXPECT_EQ(AbsenceNote(*run, before, after),
                  "Az alapbér sora a távollét napjaival módosul: 100 jogcím (2019.07.01 - 2019.07.15) 11 "
                  "helyett 0 nap, 143 478 helyett 0.");
        ctx.ModositottKod = "205";
        UjraSzamol(*run, [&row](WorkingSet& ws) { ws.Post(-1, row); });
        EXPECT_EQ(WageRows(), (std::vector<std::string>{"100 0 0 0 2019.07.01-2019.07.15",
                                                        "100 12 96 156522 2019.07.16-2019.07.31"}));
        EXPECT_TRUE(DaysToConfirm(*run).empty());
    }
}

// An entrepreneur retiring from 16 July is charged on the minimum base of
// his insured days alone: 149 000 / 30 × 15 = 74 500, pension 7 450; health
// at 1.5 times that, 111 750: 4 470 and 3 353 (3 352.5 rounded).
TEST_F(InsuredByTheDayTest, AnEntrepreneursMinimumCountsTheInsuredDaysAlone) {
    Employee({{false, "", "2019.07.15", "6", "N", "", "0"}, {true, "2019.07.16", "", "6", "N", "", "0"}});
    Run(7);
    EXPECT_EQ(Amount("700A"), 7450);
    EXPECT_EQ(Amount("706A"), 4470);
    EXPECT_EQ(Amount("707A"), 3353);
}

// A history row filed before a box was kept holds it blank: blank and "N"
// both mean not ticked, so only a real change of meaning splits a month.
TEST(SameInsuranceTest, ABoxLeftBlankMeansTheSameAsNo) {
    const FieldValues blank{{"DG_NYUGJAR", std::string()}, {"DG_SZHA", std::string()}};
    const FieldValues no{{"DG_NYUGJAR", std::string("N")}, {"DG_SZHA", std::string("N")}};
    const FieldValues yes{{"DG_NYUGJAR", std::string("I")}, {"DG_SZHA", std::string("N")}};
    EXPECT_TRUE(SameInsurance(blank, no));
    EXPECT_FALSE(SameInsurance(blank, yes));
    EXPECT_FALSE(SameInsurance(no, yes));
    const FieldValues code7{{"DG_NYUGALKMIN2", std::string("7")}};
    EXPECT_FALSE(SameInsurance(code7, blank));
}

// A paper reads a past month's field without copying the versions: it must
// read what the month's run was computed with. Random histories (gaps,
// overlaps, open starts), entries and leavings, every month of the year.
TEST(RecordOfMonthTest, OneFieldOfAMonthIsTheRunsVersionsField) {
    std::mt19937 random(20191231);
    const auto day = [&random](int from, int to) {
        return os::EncodeDate(2019, 1, 1) + std::uniform_int_distribution<int>(from, to)(random);
    };
    const auto maybe = [&random](double d) { return random() % 4 == 0 ? 0.0 : d; };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        std::vector<FieldValues> history;
        const int versions = static_cast<int>(random() % 4);
        for (int i = 0; i < versions; ++i) {
            const double start = maybe(day(-60, 300));
            history.push_back({{"DG_ALKMIN", std::to_string(i)},
                               {"DG_ERVENYKEZD", start},
                               {"DG_ERVENYVEG", maybe(start + day(0, 200) - os::EncodeDate(2019, 1, 1))},
                               {"DG_BELEPDAT", day(-900, -1)},
                               {"DG_KILEPDAT", 0.0}});
        }
        const FieldValues current{{"DG_ALKMIN", std::string("9")},
                                  {"DG_ERVENYKEZD", maybe(day(-30, 364))},
                                  {"DG_BELEPDAT", maybe(day(-400, 200))},
                                  {"DG_KILEPDAT", maybe(day(0, 400))}};
        for (int month = 1; month <= 12; ++month) {
            RunContext ctx;
            ctx.employee = current;
            ctx.year = 2019;
            ctx.month = month;
            SetEmployeeVersions(ctx, history);
            EXPECT_EQ(RecordOfMonth(current, history, 2019, month), ctx.employee) << month;
            for (const char* field : {"DG_ALKMIN", "DG_ERVENYKEZD", "DG_BELEPDAT", "DG_KILEPDAT"})
                EXPECT_EQ(FieldOfMonth(current, history, 2019, month, field), ctx.employee.Value(field))
                    << month << " " << field;
        }
    }
}

}  // namespace

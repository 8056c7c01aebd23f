// The K30 and K32 totals: adding into a cell, the placement, the day table's
// periods, the runs over their ranges, and the totals form.
#include "tax/annual/Ado_K30ossz.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <map>

#include "core/CegKival.h"
#include "core/helpers/NyomtatvanyCella.h"
#include "payroll/engine/ResultRow.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/DayNumber.h"
#include "support/EmployeeVersion.h"
#include "support/ListFixture.h"
#include "support/SaveElsewhere.h"

namespace {

using testsupport::AddRows;
using testsupport::RowTable;
using Record = std::map<std::string, std::string>;

// Fixture for the K30 and K32 runs. Each test puts employees and payroll rows into the tables,
// calls Run and reads the written records back as text. Records that are kept or removed are also
// checked against records placed there beforehand.
class K30Test : public testsupport::ListFixtureTest {
protected:
    void SetUp() override {
        // The base fixture must be set up first, because the templates and AddRows below write
        // into what it prepares.
        ListFixtureTest::SetUp();
        // Each table is created from its template under the suffix "001", which is the suffix
        // Records adds. ASSERT ends SetUp, and so the test, if any template fails.
        for (const char* t : {"K30", "K32", "Nyilat"}) ASSERT_TRUE(TablaSablonbol(t, "001"));
        // clang-format off
        AddRows("Jogcim_001", {"JC_KOD", "JC_NEV",        "JC_ADOELSOR", "JC_ADOELOSZ", "JC_BERJELL", "JC_JARULKOD", "JC_NYJKOT", "JC_EBJKOT"},
                {{"100",  "Alapbér",        1,             "b",           "I",          "00",          "I",         "I"},
                 {"101",  "Költségtérítés", 2,             "b",           "",           "00",          "",          ""},
                 {"102",  "Végkielégítés",  7,             "a",           "",           "00",          "",          ""},
                 {"103",  "Szellemi",       11,            "b",           "",           "00",          "",          ""},
                 {"104",  "Adójóváírás",    35,            "b",           "",           "00",          "",          ""},
                 {"105",  "Osztalék",       61,            "b",           "",           "00",          "",          ""},
                 {"106",  "Árfolyam",       57,            "b",           "",           "00",          "",          ""},
                 {"107",  "Nagy betű",      2,             "B",           "",           "00",          "",          ""},
                 {"150",  "Táppénz",        db::Variant(), db::Variant(), "",           "23",          "",          ""},
                 {"151",  "Fizetés nélküli",db::Variant(), db::Variant(), "",           "11",          "",          ""},
                 {"205",  "GYED",           db::Variant(), db::Variant(), "",           "00",          "",          ""},
                 {"300",  "Nyugdíjjárulék", db::Variant(), db::Variant(), "",           "00",          "",          ""},
                 {"306",  "Egészségbizt.",  db::Variant(), db::Variant(), "",           "00",          "",          ""},
                 {"820",  "Hozott táppénz", 1,             "b",           "",           "00",          "",          ""}});
        // clang-format on
    }

    // Employees: code, name, workplace, kind, entry, exit, fund, pensioner.
    void Employees(const RowTable& rows) {
        // Values go by position, so each row must give all nine columns in this order. An empty
        // string leaves a field blank, for example no exit date or no fund.
        AddRows("Dolgozo_001",
                {"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD", "DG_ALKMIN", "DG_BELEPDAT", "DG_KILEPDAT", "DG_MNYP",
                 "DG_NYUGDIJAS", "DG_ADOAZ"},
                rows);
    }
    // Payroll rows: employee, month, item, amount, tax base, contribution base, from, to, workplace.
    void Rows(const RowTable& rows) {
        // Values go by position in these ten columns. The third is the payment date, SF_KIFIZDAT,
        // and the last is the row's workplace, which may be null.
        Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_ADOALAP",
                 "SF_JARALAP", "SF_TOL", "SF_IG", "SF_DGMHKOD"},
                rows);
    }
    // A null value, used for empty from and to dates and for a row with no workplace.
    static db::Variant N() { return db::Variant(); }

    // The default ranges cover workplaces 000001 to 000009 and employees 00000000001 to
    // 00000000099. The year is always "2019", and hozott only reaches the K30 run.
    void Run(const char* table, bool hozott = false,
             const K30Ranges& ranges = {"000001", "000009", "00000000001", "00000000099"}) {
        // Any name other than "K30" opens the K32 table.
        db::Table& t = std::string(table) == "K30" ? *dm->TableK30 : *dm->TableK32;
        t.Open();
        // The function is picked by the opened table's own name, so this branch and the string
        // check above must agree.
        if (t.TableName.starts_with("K30"))
            K30osszesit(t, ranges, hozott, "2019");
        else
            K32osszesit(t, ranges, "2019");
        // The table is closed after every run, so the next Run opens it again.
        t.Close();
    }
    // Every record of a table: employee code -> field -> text.
    static std::map<std::string, Record> Records(const std::string& table) {
        // The "_001" suffix matches the tables made in SetUp. The result is keyed by employee
        // code, then by field name.
        return testsupport::TableRecords(table + "_001");
    }
    // Expected cells of one employee as field and text pairs. An empty text expects an empty cell.
    struct Case {
        const char* employee;
        std::vector<std::pair<const char*, const char*>> cells;
    };
    // r is taken by non-const reference because operator[] inserts a field the record lacks as "",
    // so a missing field passes an empty expectation.
    static void Expect(std::map<std::string, Record>& r, const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            // This ASSERT returns from Expect only: a missing employee stops the checks of the
            // later cases, but the test goes on.
            ASSERT_TRUE(r.count(c.employee)) << c.employee;
            for (auto [cell, value] : c.cells)
                EXPECT_EQ(r[c.employee][cell], value) << c.employee << " " << cell;
        }
    }
};

// K30MezoNovel adds amount × factor, rounded, into a cell. The product of the double factor is
// rounded as it is stored, not as the decimal it was written as.
TEST_F(K30Test, AddingIntoACellRoundsTheExactProductOfTheStoredFactor) {
    struct Case {
        double amount;
        char sign;
        double factor;
        db::Variant before;
        const char* cell;
        const char* after;
    };
    // Traced examples: 30 × the stored 0.35 lies just under 10.5, giving 10. 1005 × the stored 0.9
    // lies just over 904.5, giving 905, plus the 100 already there makes 1005. For '-', 5 −
    // round(3.49…) = 2.
    const Case cases[] = {
        {10, '+', 0.35, N(), "K30_S23D", "3"},  // 3.4999...: the stored 0.35 lies below it
        {30, '+', 0.35, N(), "K30_S23D", "10"},
        {5, '+', 0.9, N(), "K30_S8D", "5"},  // 4.5000...01
        {1005, '+', 0.9, 100, "K30_S8D", "1005"},
        {10, '-', 0.35, 5, "K30_S23D", "2"},
        {10, '*', 1, 5, "K30_S23D", "5"},           // another sign changes nothing
        {1000, '+', 1, "250", "K30_S28A", "1250"},  // the text cell holds the sum's digits
        {1000, '+', 1, N(), "", ""},                // no field
    };
    db::Table& k30 = *dm->TableK30;
    k30.Open();
    for (const Case& c : cases) {
        payroll::SzamfejtRow row;
        // Only the amount is set. The second call below reads another source of the same row and
        // must leave the cell as the first call left it.
        row.SF_OSSZEG = c.amount;  // and no SF_ADOALAP
        // Each case adds a new record and cancels it at the end, so no cell value carries over
        // from one case to the next.
        k30.Append();
        // An empty cell name skips the preset. The calls below then get the empty name, and
        // nothing is checked afterwards.
        if (*c.cell) k30.FieldByName(c.cell).SetValue(c.before);
        K30MezoNovel(row, k30, c.cell, c.sign, 'O', c.factor);
        K30MezoNovel(row, k30, c.cell, '+', 'A', 1);  // an empty source adds nothing
        if (*c.cell) {
            EXPECT_EQ(k30.FieldByName(c.cell).AsString(), c.after) << c.amount << " " << c.factor;
        }
        k30.Cancel();
    }
    // A sum no cell of the form holds stops.
    payroll::SzamfejtRow row;
    // 999 999 000 000 000 + 2 000 000 000 = 1 000 001 000 000 000, which has 16 digits, one more
    // than the 15 the cell holds.
    row.SF_OSSZEG = 2000000000;
    k30.Append();
    k30.FieldByName("K30_S1D").SetAsInteger(999999000000000LL);
    EXPECT_THROW(K30MezoNovel(row, k30, "K30_S1D", '+', 'O', 1), CellaTulcsordulas);
    k30.Cancel();
    k30.Close();
}

// Placement by each item's row and column, plus the cells finished per employee: exit date, tax
// id, type, and month counts.
TEST_F(K30Test, PlacementAndFinishedCellsOfTheCases) {
    const std::string d = "2019.03.10";
    // clang-format off
    Employees({{"00000000001", "Kő Anna",  "000001", "1", "2010.01.01", "",           "", "", "8000000001"},
               {"00000000002", "Fa Béla",  "000001", "1", "2010.01.01", "2019.09.30", "", "", "8000000002"},
               {"00000000003", "Víz Cili", "000001", "1", "2010.01.01", "",           "", "", "8000000003"},
               {"00000000004", "Ég Dénes", "000001", "1", "2010.01.01", "",           "", "", "8000000004"},
               {"00000000005", "Út Emil",  "000001", "1", "2010.01.01", "",           "", "", "8000000005"},
               {"00000000006", "Tó Feri",  "000001", "1", "2010.01.01", "",           "", "", "8000000006"}});
    // Employee 2's 1005 in row 11 ends up in row 8, with D holding 1005 × 0.9 = 905 as in the
    // previous test and C the other 100. Employee 3's item 102 yields 15 in S7A, which is 10 + 5,
    // and 18 in S38A, which is all three months. Item 104 splits at 108000: employee 4 lands in
    // S49A and employee 5, one forint more, in S50A.
    Rows({{"00000000001", 3, d, "101", 1000, 600, 0, N(), N(), "000001"},
          {"00000000001", 3, d, "107", 50, 0, 0, N(), N(), "000001"},  // "2B" is not "2b", but row 2 still splits
          {"00000000002", 3, d, "103", 1005, 0, 0, N(), N(), "000001"},
          {"00000000003", 1, d, "102", 10, 0, 0, N(), N(), "000001"},
          {"00000000003", 2, d, "102", 5, 0, 0, N(), N(), "000001"},
          {"00000000003", 3, d, "102", 3, 0, 0, N(), N(), "000001"},
          {"00000000004", 3, d, "104", 108000, 0, 0, N(), N(), "000001"},
          {"00000000005", 3, d, "104", 108001, 0, 0, N(), N(), "000001"}});
    // Employee 6 is paid in five months, one row of each item per month. That gives S48A = 5, S29B
    // = 5 × 10 = 50, and S23D = 5 × 3 = 15.
    for (int month : {1, 2, 4, 7, 12}) {
        // The month is padded to two digits so the payment date reads 2019.MM.10.
        Rows({{"00000000006", month, "2019." + std::string(month < 10 ? "0" : "") + std::to_string(month) + ".10",
               "100", 1000, 0, 0, N(), N(), "000001"}});
        Rows({{"00000000006", month, "2019." + std::string(month < 10 ? "0" : "") + std::to_string(month) + ".10",
               "105", 10, 0, 0, N(), N(), "000001"}});
    }
    // clang-format on
    Run("K30");
    auto r = Records("K30");
    Expect(r, {{"00000000001",
                {{"K30_S2B", "1000"},
                 {"K30_S2C", "450"},
                 {"K30_S2D", "600"},
                 {"K30_JELLEG", "E"},
                 {"K30_DGADOAZ", "8000000001"},
                 {"K30_S48A", "0"}}},
               {"00000000002",
                {{"K30_S8B", "1005"}, {"K30_S8D", "905"}, {"K30_S8C", "100"}, {"K30_S36A", "2019.09.30"}}},
               {"00000000003", {{"K30_S7A", "15"}, {"K30_S38A", "18"}, {"K30_S8C", ""}}},
               {"00000000004", {{"K30_S49A", "108000"}, {"K30_S50A", "0"}}},
               {"00000000005", {{"K30_S49A", "0"}, {"K30_S50A", "108001"}}},
               // 10 x 0.35 is 3 a row
               {"00000000006",
                {{"K30_S48A", "5"}, {"K30_S23D", "15"}, {"K30_S29D", "15"}, {"K30_S29B", "50"}}}});
}

// Employee 1 declares himself ("I") and employee 2 does not ("N"). Employee 2's record made
// beforehand must be gone after the run. Employee 3 is paid only at workplace 000002.
TEST_F(K30Test, DeclarationsBroughtForwardSickPayAndKeptWorkplaces) {
    const std::string d = "2019.05.10";
    // clang-format off
    Employees({{"00000000001", "Kő Anna",  "000001", "1", "2010.01.01", "", "", "", ""},
               {"00000000002", "Fa Béla",  "000001", "1", "2010.01.01", "", "", "", ""},
               {"00000000003", "Víz Cili", "000002", "1", "2010.01.01", "", "", "", ""}});
    AddRows("Nyilat_001", {"NY_DGTORZSSZAM", "NY_ONADOZO"}, {{"00000000001", "I"}, {"00000000002", "N"}});
    // A stale K30 record with S1D = 7, which the run must remove rather than keep.
    AddRows("K30_001", {"K30_DGTORZSSZAM", "K30_S1D"}, {{"00000000002", 7}});
    Rows({{"00000000001", 5, d, "100", 1000, 0, 0, N(), N(), "000001"},
          {"00000000001", 5, d, "820", 300, 0, 0, N(), N(), "000001"},
          {"00000000002", 5, d, "100", 2000, 0, 0, N(), N(), "000001"},
          {"00000000003", 5, d, "104", 200000, 0, 0, N(), N(), "000002"},
          {"00000000003", 5, d, "300", 9000, 0, 0, N(), N(), "000002"},
          {"00000000003", 5, d, "205", 10000, 0, 0, N(), N(), "000002"},
          {"00000000003", 5, d, "100", 200000, 0, 200000, N(), N(), "000002"}});
    // clang-format on
    Run("K30");
    auto r = Records("K30");
    EXPECT_FALSE(r.count("00000000002"));  // the employer settles: no record, the old one gone
    // Item 820 is left out of a run without hozott: only item 100's 1000 counts here.
    EXPECT_EQ(r["00000000001"]["K30_S1D"], "1000");
    EXPECT_EQ(r["00000000003"]["K30_S50A"], "200000");
    // With hozott the run adds item 820's 300 to the same cell: 1000 + 300 = 1300.
    Run("K30", true);
    EXPECT_EQ(Records("K30")["00000000001"]["K30_S1D"], "1300");

    Run("K32");
    const auto k32 = Records("K32");
    // Traced: pension contribution 9000 minus 8.5 % of item 205's 10000, which is 850, gives 8150.
    EXPECT_EQ(k32.at("00000000003").at("K32_NYJ1"), "8150");  // less 8.5 % of the child-care base
    // Only the first workplace: the other's records stay cell for cell,
    // also the cells a finishing step would compute again.
    const auto k30 = Records("K30");
    // Both ranges cover workplace 000001 only. Employee 3's records at 000002 must be left exactly
    // as the full runs wrote them.
    Run("K30", true, {"000001", "000001", "00000000001", "00000000099"});
    Run("K32", false, {"000001", "000001", "00000000001", "00000000099"});
    EXPECT_EQ(Records("K30"), k30);
    EXPECT_EQ(Records("K32"), k32);
}

// Employee 3's K32 record starts with JARKOTJOV = 7. If the run keeps the record, 7 stays. If it
// rebuilds the record, the row's 2000 replaces it.
TEST_F(K30Test, AnEmployeePaidOnlyOutsideTheWorkplaceRangeKeepsHisRecordWhereverHisRowsLie) {
    // The range 000001-Á holds "B" byte for byte but not in the Hungarian
    // order; a row naming no workplace lies outside any range.
    struct Case {
        db::Variant workplace;
        bool kept;
    };
    // A row in "B" or with no workplace falls outside the range, so the record stays. A row in
    // "000002" falls inside it, so the record is rebuilt.
    for (const Case& c :
         {Case{db::Variant("B"), true}, Case{db::Variant(), true}, Case{db::Variant("000002"), false}}) {
        SCOPED_TRACE(c.workplace.IsNull() ? "none" : c.workplace.ToString());
        // Before each case these three tables are emptied, so employees, rows and the K32 record
        // of the earlier case don't remain.
        for (const char* name : {"Dolgozo_001", "Szamfejt_001", "K32_001"}) {
            db::Table t;
            t.DatabaseName = AktualisAlias;
            t.TableName = name;
            t.Open();
            t.EmptyTable();
        }
        // clang-format off
        Employees({{"00000000001", "Kő Anna",  "000001", "1", "2010.01.01", "", "", "", ""},
                   {"00000000003", "Víz Cili", "000002", "1", "2010.01.01", "", "", "", ""}});
        // The marker value that tells a kept record from a rebuilt one.
        AddRows("K32_001", {"K32_DGTORZSSZAM", "K32_JARKOTJOV"}, {{"00000000003", 7}});
        Rows({{"00000000001", 5, "2019.05.10", "100", 1000, 0, 1000, N(), N(), "000001"},
              {"00000000003", 5, "2019.05.10", "100", 2000, 0, 2000, N(), N(), c.workplace}});
        // clang-format on
        Run("K32", false, {"000001", "Á", "00000000001", "00000000099"});
        auto r = Records("K32");
        ASSERT_TRUE(r.count("00000000003"));
        EXPECT_EQ(r["00000000003"]["K32_JARKOTJOV"], c.kept ? "7" : "2000");
        // Employee 1's row at 000001 always lies in the range, so his record is always rebuilt
        // from his 1000.
        EXPECT_EQ(r["00000000001"]["K32_JARKOTJOV"], "1000");
    }
}

// Each case is one employee with its own kind, entry, exit and absence rows. The K30 insured
// periods and the K32 exempt periods, day counts and upper limits are compared cell by cell.
TEST_F(K30Test, PeriodsOfWageEntitlementAndExemptPeriods) {
    struct Case {
        const char* name;
        const char* alkmin;
        const char* entry;
        const char* exit;
        RowTable absences;  // item, from, to
        std::vector<std::pair<const char*, const char*>> k30;
        std::vector<std::pair<const char*, const char*>> k32;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"short absence closed up", "1", "2019.03.01", "",
         {{"150", "2019.05.10", "2019.05.20"}},
         {{"K30_S51AA", "2019.03.01"}, {"K30_S51AB", "2019.12.31"}, {"K30_S51BA", ""}},
         {{"K32_KIESTOL1", "2019.05.10"}, {"K32_KIESIG1", "2019.05.20"}, {"K32_KIESOIDO", "11"},
          {"K32_BIZTTOL1", "2019.03.01"}, {"K32_BIZTIG1", "2019.12.31"},
          {"K32_FELSOHATAR", "4292000"}}},  // (366 - 11 - 59) x 14500
        {"long absence splits", "1", "2019.03.01", "",
         {{"150", "2019.05.10", "2019.07.20"}},
         {{"K30_S51AA", "2019.03.01"}, {"K30_S51AB", "2019.05.09"}, {"K30_S51BA", "2019.07.21"},
          {"K30_S51BB", "2019.12.31"}, {"K30_S51CA", ""}},
         {}},
        {"kind 7 has no periods", "7", "2019.03.01", "",
         {},
         {{"K30_S51AA", ""}},
         {{"K32_BIZTTOL1", "2019.03.01"}, {"K32_FELSOHATAR", "4451500"}}},  // (366 - 59) x 14500
        {"whole year", "1", "2010.01.01", "",
         {},
         {{"K30_S51AA", "2019.01.01"}, {"K30_S51AB", "2019.12.31"}},
         {{"K32_FELSOHATAR", "5307000"}, {"K32_KIESOIDO", "0"}, {"K32_BIZTTOL1", "2019.01.01"}}},
        {"entry on 11 January, five exempt days", "1", "2019.01.11", "",
         {{"151", "2019.02.04", "2019.02.08"}},
         {{"K30_S51AA", "2019.01.11"}},
         {{"K32_FELSOHATAR", "5089500"}, {"K32_KIESOIDO", "5"}}},  // (366 - 5 - 10) x 14500
        {"two exempt periods", "1", "2010.01.01", "2019.10.31",
         {{"151", "2019.05.10", "2019.05.12"}, {"151", "2019.06.03", "2019.06.04"}},
         {{"K30_S51AA", "2019.01.01"}, {"K30_S51AB", "2019.10.31"}},
         {{"K32_KIESTOL1", "2019.05.10"}, {"K32_KIESIG1", "2019.05.12"}, {"K32_KIESTOL2", "2019.06.03"},
          {"K32_KIESIG2", "2019.06.04"}, {"K32_KIESOIDO", "5"}, {"K32_BIZTIG1", "2019.10.31"},
          {"K32_FELSOHATAR", "4350000"}}},  // (366 - 5 - 61) x 14500
        {"an absence from last year is clipped", "1", "2010.01.01", "",
         {{"150", "2018.12.20", "2019.01.05"}, {"151", "2019.12.28", "2020.01.10"}, {"151", "2020.02.01", "2020.02.05"}},
         {{"K30_S51AA", "2019.01.01"}, {"K30_S51AB", "2019.12.31"}},
         {{"K32_KIESTOL1", "2019.01.01"}, {"K32_KIESIG1", "2019.01.05"}, {"K32_KIESTOL2", "2019.12.28"},
          {"K32_KIESIG2", "2019.12.31"}, {"K32_KIESTOL3", ""}, {"K32_KIESOIDO", "9"}}},
    };
    // clang-format on
    int n = 0;
    // All cases are inserted first and then checked after a single K30 run and a single K32 run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives eleven-digit codes such as 00000000001 as long as there are fewer than ten cases.
        const std::string code = "0000000000" + std::to_string(++n);
        Employees({{code, c.name, "000001", c.alkmin, c.entry, c.exit, "", "", ""}});
        // A March row with a contribution base gives each employee a record, even when the case
        // has no absence.
        Rows({{code, 3, "2019.03.10", "100", 100000, 0, 100000, N(), N(), "000001"}});
        // Each absence is a May row with zero amounts. a[0], a[1] and a[2] are the item, from and
        // to.
        for (const auto& a : c.absences) Rows({{code, 5, "2019.05.10", a[0], 0, 0, 0, a[1], a[2], "000001"}});
    }
    Run("K30");
    Run("K32");
    auto k30 = Records("K30"), k32 = Records("K32");
    n = 0;
    for (const Case& c : cases) {
        const std::string code = "0000000000" + std::to_string(++n);
        for (auto [cell, value] : c.k30) EXPECT_EQ(k30[code][cell], value) << c.name << " " << cell;
        for (auto [cell, value] : c.k32) EXPECT_EQ(k32[code][cell], value) << c.name << " " << cell;
    }

    // An absence booked at another workplace suspends the insurance all the
    // same: a run over the first workplace alone counts it.
    const std::string mashol = "00000000099";
    // 00000000099 is also the top of the default employee range. The run below sets it as the
    // range's upper end.
    Employees({{mashol, "Máshol Mari", "000001", "1", "2019.03.01", "", "", "", ""}});
    Rows({{mashol, 3, "2019.03.10", "100", 100000, 0, 100000, N(), N(), "000001"},
          {mashol, 5, "2019.05.10", "150", 0, 0, 0, "2019.06.03", "2019.06.05", "000002"}});
    // Workplace 000001 only, while the absence row is booked at 000002. The period is still
    // listed, but the day count below stays 0.
    Run("K32", false, {"000001", "000001", "00000000001", mashol});
    k32 = Records("K32");
    EXPECT_EQ(k32[mashol]["K32_KIESTOL1"], "2019.06.03");
    EXPECT_EQ(k32[mashol]["K32_KIESIG1"], "2019.06.05");
    EXPECT_EQ(k32[mashol]["K32_KIESOIDO"], "0");  // its row is not the run's own
}

// K32 contribution cells per employee, the type code in ELMARAD1, and an absence row whose to date
// is missing.
TEST_F(K30Test, ContributionsReasonCodesAndAbsenceRowsWithoutDates) {
    const std::string d = "2019.05.10";
    // clang-format off
    Employees({{"00000000001", "Tag Anna",   "000001", "1", "2010.01.01", "", "0001", "", ""},
               {"00000000002", "Tag Béla",   "000001", "1", "2010.01.01", "", "0001", "", ""},
               {"00000000003", "Nem Cili",   "000001", "1", "2010.01.01", "", "",     "", ""},
               {"00000000004", "Gyed Dóra",  "000001", "1", "2010.01.01", "", "0001", "", ""},
               {"00000000005", "Nyugd Ede",  "000001", "1", "2010.01.01", "", "",     "I", ""},
               {"00000000006", "Egy Dátum",  "000001", "1", "2010.01.01", "", "",     "", ""},
               {"00000000007", "Nyolcas Ő",  "000001", "8", "2010.01.01", "", "",     "", ""}});
    // A stale K32 record for employee 7, who is of kind 8. The run must remove it.
    AddRows("K32_001", {"K32_DGTORZSSZAM", "K32_NYJ1"}, {{"00000000007", 5}});
    // The employees differ in fund (0001 or none), pension status and item 205. Employee 6 has a
    // 151 row with only a from date.
    Rows({{"00000000001", 5, d, "100", 2000000, 0, 2000000, N(), N(), "000001"},
          {"00000000001", 5, d, "300", 10000, 0, 0, N(), N(), "000001"},
          {"00000000002", 5, d, "100", 2000000, 0, 2000000, N(), N(), "000001"},
          {"00000000002", 5, d, "300", 9979, 0, 0, N(), N(), "000001"},
          {"00000000003", 5, d, "100", 2000000, 0, 2000000, N(), N(), "000001"},
          {"00000000003", 5, d, "300", 170000, 0, 0, N(), N(), "000001"},
          {"00000000004", 5, d, "100", 2100000, 0, 2100000, N(), N(), "000001"},
          {"00000000004", 5, d, "205", 100000, 0, 0, N(), N(), "000001"},
          {"00000000004", 5, d, "300", 11500, 0, 0, N(), N(), "000001"},
          {"00000000004", 5, d, "306", 70000, 0, 0, N(), N(), "000001"},
          {"00000000005", 5, d, "100", 1000000, 0, 1000000, N(), N(), "000001"},
          {"00000000005", 5, d, "300", 85000, 0, 0, N(), N(), "000001"},
          {"00000000006", 5, d, "100", 1000, 0, 1000, N(), N(), "000001"},
          {"00000000006", 5, d, "151", 0, 0, 0, "2019.05.10", N(), "000001"},
          {"00000000007", 5, d, "100", 1000, 0, 1000, N(), N(), "000001"}});
    // clang-format on
    dialogs.Answer(ui::Ok);
    Run("K32");
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Text(0),
              "Ellenőrizze le a 00000000006 törzsszámú dolgozó 151 kódú jogcímének -Tól és -Ig mezőit!");
    // Employee 4: the pension base is 2 100 000 − 100 000 of item 205, so 2 000 000. The pension
    // contribution is 11 500 − 1 500, so 10 000.
    auto r = Records("K32");
    EXPECT_FALSE(r.count("00000000007"));  // kind 8: none, the old one gone
    // Employee 6's undated row counts one exempt day with no period written. That gives (366 − 1)
    // × 14500 = 5 292 500.
    Expect(r,
           {{"00000000001",
             {{"K32_NYJALAP1", "2000000"},
              {"K32_MNYPTAG1", "I"},
              {"K32_ELMARAD1", "0"},
              {"K32_JARKOTJOV", "2000000"},
              {"K32_EBJALAP1", "2000000"},
              {"K32_JELLEG", "E"}}},
            {"00000000002", {{"K32_ELMARAD1", "4"}}},
            {"00000000003", {{"K32_MNYPTAG1", "N"}, {"K32_ELMARAD1", "0"}}},
            {"00000000004",
             {{"K32_GYNYALAP1", "100000"},
              {"K32_GYNYJ1", "1500"},
              {"K32_NYJALAP1", "2000000"},
              {"K32_NYJ1", "10000"},
              {"K32_EBJ1", "70000"},
              {"K32_ELMARAD1", "0"}}},
            {"00000000005", {{"K32_ELMARAD1", "2"}, {"K32_EBJALAP1", ""}}},
            {"00000000006", {{"K32_KIESOIDO", "1"}, {"K32_KIESTOL1", ""}, {"K32_FELSOHATAR", "5292500"}}}});
}

// A commission contract is insured in a month by the month's income, as the
// payroll run charged it. Szabó Éva's March fee of 40 000 (income part
// 36 000) stays below 30 % of the minimum wage (44 700): the run charged no
// contribution on it, so it makes no contribution base of the year and no
// deviation ("4"); her eleven other months bore 10 % each. Vég Viktor's
// contract ends in June (his record from July an employment's): his May
// below the limit bore none, his months from July, paid as little, bore it.
TEST_F(K30Test, ACommissionMonthBelowTheInsuranceLimitBearsNoContributionBase) {
    // With this value, 30 % of 149 000 is the 44 700 limit named above.
    AddRows("Ertekkeszlet_001", {"EK_TIPUS", "EK_ERTEK", "EK_ERTEKNUM"}, {{"0", "32", 149000}});
    AddRows("Jogcim_001",
            {"JC_KOD", "JC_NEV", "JC_ADOELSOR", "JC_ADOELOSZ", "JC_JARULKOD", "JC_NYJKOT", "JC_EBJKOT"},
            {{"109", "Megbízási díj", 2, "b", "00", "I", "I"}});
    AddRows("Dolgozo_001",
            {"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD", "DG_ALKMIN", "DG_ALKMINADATSZ", "DG_BELEPDAT",
             "DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG"},
            {{"00000000001", "Szabó Éva", "000001", "9", "41", "2015.01.01", "I", "I", "I", "I"},
             {"00000000002", "Vég Viktor", "000001", "9", "41", "2015.01.01", "I", "I", "I", "I"}});
    // From 1 July, Vég Viktor's employee record carries kind data "20" instead of "41".
    testsupport::FileVersion("00000000002", os::EncodeDate(2019, 7, 1), {{"DG_ALKMINADATSZ", "20"}});
    RowTable rows;
    // One month of one employee: item 109 paid on the 28th, with the fee as tax base and 90 % of
    // it as contribution base. If insured, items 300 and 306 add 8.5 % and 4 % of that base.
    const auto honap = [&rows](const char* t, int m, double dij, bool biztositott) {
        const db::Variant d = os::EncodeDate(2019, m, 28);
        rows.push_back({t, m, d, "109", dij, dij, 0.9 * dij, N(), N(), "000001"});
        if (biztositott) {
            rows.push_back({t, m, d, "300", 0.085 * 0.9 * dij, 0, 0, N(), N(), "000001"});
            rows.push_back({t, m, d, "306", 0.04 * 0.9 * dij, 0, 0, N(), N(), "000001"});
        }
    };
    // Traced for Szabó Éva: eleven months × 90 000 = 990 000, × 0.085 = 84 150, × 0.04 = 39 600.
    // For Vég Viktor: five months × 90 000 plus six months × 27 000 = 612 000, × 0.085 = 52 020.
    for (int m = 1; m <= 12; ++m) {
        honap("00000000001", m, m == 3 ? 40000 : 100000, m != 3);
        honap("00000000002", m, m == 5 || m > 6 ? 30000 : 100000, m != 5);
    }
    Rows(rows);
    Run("K32");
    auto r = Records("K32");
    Expect(r, {{"00000000001",
                {{"K32_JARKOTJOV", "990000"},
                 {"K32_NYJALAP1", "990000"},
                 {"K32_NYJ1", "84150"},
                 {"K32_EBJALAP1", "990000"},
                 {"K32_EBJ1", "39600"},
                 {"K32_ELMARAD1", "0"}}},
               {"00000000002",
                {{"K32_JARKOTJOV", "612000"},
                 {"K32_NYJALAP1", "612000"},
                 {"K32_NYJ1", "52020"},
                 {"K32_EBJALAP1", "612000"},
                 {"K32_ELMARAD1", "0"}}}});
}

// A row-1 overflow is reported by a box naming the employee and the item, and the run carries on.
// The form's run then fails and the tables stay as they were.
TEST_F(K30Test, APlacementErrorIsNamedPerRowAndAFailedRunKeepsTheTablesAsTheyWere) {
    const std::string d = "2019.05.10";
    Employees({{"00000000001", "Kő Anna", "000001", "1", "2010.01.01", "", "", "", ""},
               {"00000000002", "Fa Béla", "000001", "1", "2010.01.01", "", "", "", ""}});
    // Two months of 6 × 10^14 in row 1 column d sum to 1.2 × 10^15, one digit over the 15 the cell
    // holds.
    Rows({{"00000000001", 5, d, "100", 600000000000000.0, 0, 0, N(), N(), "000001"},
          {"00000000001", 6, d, "100", 600000000000000.0, 0, 0, N(), N(), "000001"},
          {"00000000001", 7, d, "101", 1000, 600, 0, N(), N(), "000001"}});
    dialogs.Answer(ui::Ok);
    Run("K30");
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Caption(0), "Üzenet");
    // In the message, "\r" separates the item hint from the cell overflow, and "\n" separates the
    // employee line and the closing advice.
    EXPECT_EQ(
        dialogs.Text(0),
        "A 00000000001 Törzsszámú dolgozónak a 100 kódú jogcím Adóelsz. sor és Adóelsz. oszl. mezők értékeit "
        "ellenőrizze le!\rA(z) K30 adatszolgáltatás 1. sor d oszlopába kerülő 1 200 000 000 000 000 Ft nem "
        "fér "
        "el a nyomtatvány mezőjében (legfeljebb 15 számjegy).\nDolgozó: 00000000001 Kő Anna\nKeresse meg és "
        "javítsa az elírt összeget a dolgozó számfejtésében, majd futtassa újra a(z) K30 összesítést!");
    auto r = Records("K30");
    // Only the first month's amount got into the cell. The overflowing addition left it unchanged.
    EXPECT_EQ(r["00000000001"]["K30_S1D"], "600000000000000");
    EXPECT_EQ(r["00000000001"]["K30_S2B"], "1000");  // the run went on

    // Row 29 past the form's cell ends the run from the form: nothing
    // changed, the buttons are back.
    Rows({{"00000000002", 5, d, "106", 600000000000000.0, 0, 0, N(), N(), "000001"},
          {"00000000002", 5, d, "105", 600000000000000.0, 0, 0, N(), N(), "000001"}});
    // A stale record for employee 2, which the failed run must not remove.
    AddRows("K30_001", {"K30_DGTORZSSZAM", "K30_S1D"}, {{"00000000002", 7}});
    std::vector<std::string> errors;
    // Errors that reach the application's handler are collected in errors. Exactly one is expected
    // from the form's run.
    testsupport::CollectApplicationErrors(errors);
    // The snapshot includes employee 2's stale record. The final check needs it unchanged after
    // the form's failed run.
    const auto before = Records("K30");
    {
        // This answer is for the row-1 box of employee 1, which the form's run shows again before
        // it fails.
        dialogs.Answer(ui::Ok);  // the row-1 overflow again
        TAdo_K30osszForm form;
        Show(form);
        EXPECT_EQ(form.windowTitle(), "Adó/K30,32 összesítés");
        EXPECT_EQ(form.Text("MaskEdit1"), "000001");
        EXPECT_EQ(form.Text("MaskEdit6"), "00000000002");
        // The click runs K30 from the form. After the error both buttons must read as before and
        // be enabled again.
        form.BitBtn1->click();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(form.BitBtn1->text(), "K30 összesít");
        EXPECT_EQ(form.BitBtn4->text(), "K32 összesít");
        EXPECT_TRUE(form.BitBtn1->isEnabled());
        EXPECT_TRUE(form.BitBtn4->isEnabled());
        // The two boxes are the first run's box and this run's row-1 box. No "finished" box
        // follows a failed run.
        EXPECT_EQ(dialogs.Shown().size(), 2u);  // no completion message

        // An empty range disables K30 only; K32 runs and says so.
        form.Edit("MaskEdit6")->clear();
        form.NyomtatasMehet();
        EXPECT_FALSE(form.BitBtn1->isEnabled());
        EXPECT_TRUE(form.BitBtn4->isEnabled());
        dialogs.Answer(ui::Ok);
        form.BitBtn4->click();
        // The third box is the K32 run's completion message.
        EXPECT_EQ(dialogs.Text(2), "Az összesítés befejeződött!");
        EXPECT_FALSE(form.BitBtn1->isEnabled());
        EXPECT_TRUE(form.BitBtn4->isEnabled());
        form.close();
    }
    // Removes the application exception handler before the final comparison and before errors goes
    // out of scope.
    db::SetApplicationExceptionHandler(nullptr);
    EXPECT_EQ(Records("K30"), before);
}

// The run reads the payroll table and writes its own while it goes: a box
// of the row loop or of an employee's finish waits until the run has let
// them go, so another workstation's payroll save made while it stands open
// goes through. Each box is set off on the first of two employees, where
// today's read still holds the payroll when it shows.
TEST_F(K30Test, APayrollSaveElsewhereGoesThroughWhileTheRunsBoxStandsOpen) {
    // The cases set off a row box or a finishing box in the K30 run and in the K32 run. The box is
    // shown while its employee's rows are still being read.
    const std::string d = "2019.05.10";
    const double sok = 600000000000000.0;  // twice in one cell: past the form's 15 digits
    struct Case {
        const char* run;
        const char* first;  // the employee the box names; the next one follows him
        RowTable rows;
        const char* said;  // the beginning of the box
    };
    // clang-format off
    const Case cases[] = {
        {"K30", "00000000001",
         {{"00000000001", 5, d, "100", 1000, 0, 0, N(), N(), "000001"},
          {"00000000001", 5, d, "150", 500, 0, 0, N(), N(), "000001"}},
         "Ellenőrizze le a 00000000001 törzsszámú dolgozó 150 kódú jogcímének -Tól és -Ig mezőit!"},
        {"K30", "00000000003",
         {{"00000000003", 5, d, "100", sok, 0, 0, N(), N(), "000001"},
          {"00000000003", 6, d, "100", sok, 0, 0, N(), N(), "000001"}},
         "A 00000000003 Törzsszámú dolgozónak a 100 kódú jogcím Adóelsz. sor és Adóelsz. oszl."},
        {"K32", "00000000005",
         {{"00000000005", 5, d, "100", 1000, 0, 1000, N(), N(), "000001"},
          {"00000000005", 5, d, "151", 0, 0, 0, "2019.05.10", N(), "000001"}},
         "Ellenőrizze le a 00000000005 törzsszámú dolgozó 151 kódú jogcímének -Tól és -Ig mezőit!"},
        {"K32", "00000000007",
         {{"00000000007", 5, d, "100", 1000, 0, sok, N(), N(), "000001"},
          {"00000000007", 6, d, "100", 1000, 0, sok, N(), N(), "000001"}},
         "A 00000000007 Törzsszámú dolgozónak a 100 kódú jogcím Adóelsz. sor és Adóelsz. oszl."},
    };
    // clang-format on
    RowTable employees;
    for (int i = 1; i <= 8; ++i)
        employees.push_back(
            {"0000000000" + std::to_string(i), "Dolgozó", "000001", "1", "2010.01.01", "", "", "", ""});
    Employees(employees);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        std::string next = c.first;
        // Increments the last digit: 00000000001 becomes 00000000002. The first codes end in 1, 3,
        // 5 and 7, so there is never a carry.
        next.back() = char(next.back() + 1);
        RowTable rows = c.rows;
        // The following employee gets an ordinary row, so the run goes on past the box to a second
        // employee.
        rows.push_back({next, 5, d, "100", 1000, 0, 1000, N(), N(), "000001"});
        // Rows are not cleared between cases. Each run's employee range, first to next, leaves out
        // the other cases' rows.
        Rows(rows);
        const size_t shown = dialogs.Shown().size();
        std::string saved;
        // The callback runs while the box stands open. It attempts the payroll save made from
        // elsewhere and keeps the result it reports.
        dialogs.onShow = [&](const ui::DialogRequest&) { saved = testsupport::PayrollSavedElsewhere(); };
        dialogs.Answer(ui::Ok);
        Run(c.run, false, {"000001", "000009", c.first, next});
        dialogs.onShow = nullptr;
        ASSERT_EQ(dialogs.Shown().size(), shown + 1);
        // rfind at position 0 checks only that the box text begins with said.
        EXPECT_EQ(dialogs.Text(shown).rfind(c.said, 0), 0u) << dialogs.Text(shown);
        EXPECT_EQ(saved, "saved");
        // Deletes any payroll rows under 99999999999 before the next case. That code lies outside
        // every employee range the cases run over.
        db::Query wipe;
        wipe.DatabaseName = AktualisAlias;
        wipe.SetSQL("DELETE FROM Szamfejt_001 WHERE SF_DGTORZSSZAM = '99999999999'");
        wipe.ExecSQL();
    }
}

}  // namespace

/*
 * Tests of the result-row helpers and the yearly and monthly totals, each on a PayrollRun built
 * from the engine fixture's context. The row set is filled directly through Assign and Post or
 * through PutResultRow and AppendResultRow, then read back by code through FindFirst, while the
 * fixture's messages record collects what the helpers say. The expected row order comes from
 * std::stable_sort with KeyLess, hence <algorithm>. The totals come from EvesOsszesen over
 * ctx.savedRows, and its second call sees the cleared list, so they are taken when computed, not
 * when the run is built.
 */
#include <algorithm>

#include "EngineFixture.h"
#include "payroll/engine/ResultRows.h"

using namespace payroll;
using namespace enginetest;

namespace {

// Three catalogue items of types 1, E and C; a put of any other code meets a missing pay item.
class ResultRowsTest : public EngineTest {
protected:
    ResultRowsTest() {
        AddItem(PayItem("100", "1"));
        AddItem(PayItem("321", "E"));
        AddItem(PayItem("330", "C"));
    }
};

TEST_F(ResultRowsTest, PutWritesTheFirstRowOfItsCodeAndClearsZeroBases) {
    PayrollRun run(ctx);
    SzamfejtRow first = Row("100", 1), second = Row("100", 2);
    first.SF_SORSZAM = 1, first.SF_JARALAP = 5, first.SF_NAP = 21;
    second.SF_SORSZAM = 2, second.SF_JARALAP = 6;
    // Given in reverse; Assign sorts by key, so the row numbered 1 lands at index 0 and is the one
    // the put writes.
    run.rows.Assign({second, first});

    // The arguments after the code land as amount, base, tax base and allowance percent, as the
    // checks below read them.
    PutResultRow(run, "100", 300000, 0, 250000, 0);
    const SzamfejtRow& r = run.rows[0];
    EXPECT_EQ(r.SF_SORSZAM, 1);
    EXPECT_EQ(r.SF_OSSZEG, 300000);
    EXPECT_FALSE(r.SF_JARALAP.has_value()) << "a base of 0 is stored as null";
    EXPECT_EQ(r.SF_ADOALAP, 250000);
    EXPECT_EQ(r.SF_NAP, 21) << "days stay as they were";
    EXPECT_EQ(r.SF_JCNEV, "Jogcím 100");
    EXPECT_EQ(r.SF_DGKHKOD, "000100");
    EXPECT_EQ(run.rows[1].SF_OSSZEG, 2) << "the second row of the code keeps its values";
    EXPECT_EQ(run.rows[1].SF_JARALAP, 6);

    // A new row: bases and the allowance stay null, booking fields from the employee.
    PutResultRow(run, "330", 58520, 0, 0, 0);
    // A new row takes its key's place among the rows, so it is found by code rather than by index.
    const SzamfejtRow& n = run.rows[run.rows.FindFirst("330")];
    EXPECT_FALSE(n.SF_JARALAP || n.SF_ADOALAP || n.SF_SZHAKEDVSZAZ);
    EXPECT_EQ(n.SF_MUNKSZAM, "000010");
    EXPECT_EQ(n.SF_JCTIPUS, "C");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ResultRowsTest, AllowanceFieldsAndMissingPayItems) {
    ctx.employee.Set("DG_SZHAKEDVKOD", "06");
    PayrollRun run(ctx);
    // A nonzero allowance percent also copies the employee's DG_SZHAKEDVKOD onto the row.
    PutResultRow(run, "330", 1000, 0, 0, 50);
    EXPECT_EQ(run.rows[0].SF_SZHAKEDVSZAZ, 50);
    EXPECT_EQ(run.rows[0].SF_SZHAKEDVKOD, "06");
    PutResultRowBases(run, "330", 2000, 0, 0);
    EXPECT_EQ(run.rows[0].SF_SZHAKEDVSZAZ, 50) << "the bases-only write keeps the allowance";
    EXPECT_EQ(run.rows[0].SF_SZHAKEDVKOD, "06");
    // A full put with an allowance of 0 clears both the percent (to null) and the code (to empty).
    PutResultRow(run, "330", 2000, 0, 0, 0);
    EXPECT_FALSE(run.rows[0].SF_SZHAKEDVSZAZ.has_value());
    EXPECT_EQ(run.rows[0].SF_SZHAKEDVKOD, "");

    // A code missing from the catalogue: one message, the row keeps its code.
    PutResultRow(run, "999", 10, 0, 0, 0);
    // The second put of the same missing code rewrites the row but adds no second message.
    PutResultRow(run, "999", 20, 0, 0, 0);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Nem létezik a jogcím!"});
    const SzamfejtRow& m = run.rows[run.rows.FindFirst("999")];
    EXPECT_EQ(m.SF_OSSZEG, 20);
    EXPECT_EQ(m.SF_JCTIPUS, "");
    EXPECT_EQ(m.SF_JCNEV, "");

    // Appending never asks; two rows of one code stay in the order written.
    AppendResultRow(run, "321", 1500, 10000);
    AppendResultRow(run, "321", 500, 0);
    AppendResultRow(run, "888", 1, 0);
    // Still only the missing-code message from above: AppendResultRow of "888", absent from the
    // catalogue, adds none.
    EXPECT_EQ(messages.shown.size(), 1u);
    const int at = run.rows.FindFirst("321");
    EXPECT_EQ(run.rows[at].SF_OSSZEG, 1500);
    EXPECT_EQ(run.rows[at].SF_JARALAP, 10000);
    EXPECT_EQ(run.rows[at + 1].SF_OSSZEG, 500);
    // Deletes only the first row of the code, so the 500 row becomes the first "321".
    DeleteResultRow(run, "321");
    EXPECT_EQ(run.rows[run.rows.FindFirst("321")].SF_OSSZEG, 500);
    DeleteResultRow(run, "777");  // none: nothing happens
}

// Codes compare as bytes, not numbers: "2000" sorts before "270" because '0' < '7', and "300"
// before "300A" before "301" because the shorter prefix comes first.
TEST_F(ResultRowsTest, KeyOrderComparesCodesByteByByteNullFirst) {
    PayrollRun run(ctx);
    std::vector<SzamfejtRow> rows;
    for (const char* code : {"301", "300A", "102F", "300", "270", "102", "2000"})
        rows.push_back(Row(code, 0));
    SzamfejtRow numbered = Row("102", 0);
    numbered.SF_SORSZAM = 1;
    // Put first on purpose: Assign must move it behind the unnumbered "102".
    rows.insert(rows.begin(), numbered);
    run.rows.Assign(rows);
    std::vector<std::string> order;
    for (const SzamfejtRow& r : run.rows.Rows()) order.push_back(r.SF_JCKOD);
    EXPECT_EQ(order, (std::vector<std::string>{"102", "102", "102F", "2000", "270", "300", "300A", "301"}));
    EXPECT_FALSE(run.rows[0].SF_SORSZAM.has_value()) << "an unnumbered row sorts before a numbered one";
}

// A posted row takes its key's place; among equal keys a changed row keeps
// its place and a new one goes last, as a stable sort of the set would do.
TEST_F(ResultRowsTest, PostedRowTakesItsKeyPlaceEqualKeysKeepTheirOrder) {
    struct Case {
        int index;  // -1: a new row
        const char* code;
    };
    // -1 appends a new row; any other index rewrites that existing row under the given code,
    // moving it among the rows of its new key.
    const Case cases[] = {{-1, "100"}, {-1, "050"}, {-1, "999"}, {-1, "300"}, {0, "300"}, {2, "300"},
                          {4, "300"},  {5, "050"},  {1, "999"},  {3, "100"},  {6, "300"}};
    for (const Case& c : cases) {
        PayrollRun run(ctx);
        std::vector<SzamfejtRow> rows;
        int tag = 0;
        for (const char* code : {"100", "100", "300", "300", "300", "301", "700"}) {
            rows.push_back(Row(code, 0));
            // Distinct amounts tell rows of equal key apart, so the comparison catches rows of one
            // key that swap places.
            rows.back().SF_OSSZEG = ++tag;
        }
        run.rows.Assign(rows);
        SzamfejtRow posted = c.index < 0 ? Row(c.code, 0) : run.rows[c.index];
        posted.SF_JCKOD = c.code;
        posted.SF_OSSZEG = 100;
        std::vector<SzamfejtRow> expected = run.rows.Rows();
        if (c.index < 0)
            expected.push_back(posted);
        else
            expected[c.index] = posted;
        // The stable sort keeps a changed row's earlier index among equal keys, e.g. row 0 renamed
        // "300" sorts before the "300" rows at 2 to 4.
        std::stable_sort(expected.begin(), expected.end(), KeyLess);
        run.rows.Post(c.index, posted);
        std::vector<std::pair<std::string, double>> got, want;
        for (const SzamfejtRow& r : run.rows.Rows()) got.emplace_back(r.SF_JCKOD, r.Osszeg());
        for (const SzamfejtRow& r : expected) want.emplace_back(r.SF_JCKOD, r.Osszeg());
        EXPECT_EQ(got, want) << "row " << c.index << " posted as " << c.code;
    }
}

TEST_F(ResultRowsTest, YearToDateTotalsCountOnlyEarlierPayments) {
    AddItem(PayItem("108", "1"));
    AddItem(PayItem("313A", "E"));
    AddItem(PayItem("700A", "8"));
    AddItem(PayItem("140", "1", "0", "I", {{"JC_SZABTIP", "1"}, {"JC_SZJAKOT", "I"}, {"JC_ELKULADO", "N"}}));
    AddItem(PayItem("150", "1", "0", "I", {{"JC_JARULKOD", "01"}, {"JC_SZABTIP", "2"}}));
    AddItem(PayItem("151", "1", "0", "I", {{"JC_JARULKOD", "00"}}));
    AddItem(PayItem("152", "1", "0", "I", {{"JC_NYJKOT", "I"}}));
    // Payments dated before the run's 10 April count for the year; those on or after it do not.
    const double run = os::EncodeDate(2019, 4, 10), earlier = os::EncodeDate(2019, 4, 5),
                 later = os::EncodeDate(2019, 4, 20);
    auto row = [&](const char* code, double amount, int month, double paid) {
        SzamfejtRow r = Row(code, amount, month, paid);
        r.SF_JARALAP = amount;
        r.SF_ADOALAP = amount;
        r.SF_NAP = 2;
        return r;
    };
    // Absence days are counted only for a pay item with JC_JARULKOD "01", so "151" with "00" adds
    // nothing.
    SzamfejtRow absence = row("150", 0, 3, earlier), notAbsence = row("151", 0, 3, earlier);
    for (SzamfejtRow* r : {&absence, &notAbsence}) {
        r->SF_TOL = os::EncodeDate(2019, 3, 10);
        r->SF_IG = os::EncodeDate(2019, 3, 12);
    }
    // Same code and dates but another employee: left out, so the "108" total stays 100 + 10.
    SzamfejtRow otherEmployee = row("108", 7, 2, earlier);
    otherEmployee.SF_DGTORZSSZAM = "00002";
    ctx.savedRows = {
        row("108", 1000, 3, run),     // the run's own payment date: nowhere
        row("108", 100, 3, earlier),  // earlier in the month: both groups
        row("108", 10, 2, os::EncodeDate(2019, 3, 10)),
        row("108", 5000, 4, earlier),  // a later month paid before: nowhere
        row("108", 3000, 3, later),
        row("313A", 40, 3, earlier),
        row("313A", 4, 2, os::EncodeDate(2019, 3, 10)),  // an earlier month: not this month's
        row("700A", 300, 1, os::EncodeDate(2019, 2, 10)),
        row("140", 200, 3, earlier),
        row("152", 50, 2, os::EncodeDate(2019, 3, 10)),
        row("999", 1, 1, earlier),  // not in the catalogue: skipped
        absence,
        notAbsence,
        otherEmployee,
    };
    PayrollRun r(ctx);
    EvesOsszesen(r);
    const EvesOsszesenek& t = r.eves;
    // 100 (March, paid 5 April) plus 10 (February, paid in March); the run's own date, the later
    // date and April's own row are left out.
    EXPECT_EQ(t.Eves108Osszeg, 110);
    EXPECT_EQ(t.HaviKorabbi313A, 40);
    EXPECT_EQ(t.EvesNyugLevontAlap, 300);
    EXPECT_EQ(t.EvesSzabNap1, 2);
    EXPECT_EQ(t.EvesSzabNap2, 2);
    EXPECT_EQ(t.EvesNyugJarAlap, 50);
    EXPECT_EQ(t.EvesNyugKotOsszeg, 50);
    EXPECT_EQ(t.HaviKorabbiAdoalap, 200);
    EXPECT_EQ(t.EvesJovedelemJarAlap, 110 + 200 + 50);
    EXPECT_EQ(t.EvesJarulekmentesNapok[3], 3) << "10th to 12th with JC_JARULKOD \"01\"";
    EXPECT_EQ(t.EvesJarulekmentesNapok[2], 0);

    // The run reads the context when the totals are computed, so clearing the saved rows empties
    // them.
    ctx.savedRows.clear();
    EvesOsszesen(r);
    EXPECT_EQ(r.eves.Eves108Osszeg, 0) << "recomputed from scratch";
}

TEST_F(ResultRowsTest, MonthTotalsCountEveryOtherPaymentOfTheMonth) {
    for (const char* code : {"313A", "314A", "315", "327"}) AddItem(PayItem(code, "Z"));
    AddItem(PayItem("120", "1", "0", "I", {{"JC_SZJAKOT", "I"}, {"JC_ELKULADO", "N"}, {"JC_NYJKOT", "I"}}));
    const double run = os::EncodeDate(2019, 4, 10), earlier = os::EncodeDate(2019, 4, 5),
                 later = os::EncodeDate(2019, 4, 20);
    auto row = [&](const char* code, double amount, double paid, int month = 3) {
        SzamfejtRow r = Row(code, amount, month, paid);
        r.SF_ADOALAP = r.SF_JARALAP = amount;
        return r;
    };
    ctx.savedRows.clear();
    // Per code: 1 paid before the run, 10 after it, 100 on the run's own date, 1000 in another
    // month.
    for (const char* code : {"313A", "314A", "315", "327", "120"}) {
        ctx.savedRows.push_back(row(code, 1, earlier));
        ctx.savedRows.push_back(row(code, 10, later));       // dated after the run: the month's all the same
        ctx.savedRows.push_back(row(code, 100, run));        // the run's own: never
        ctx.savedRows.push_back(row(code, 1000, later, 2));  // another month: not this one's
    }
    PayrollRun r(ctx);
    EvesOsszesen(r);
    const EvesOsszesenek& t = r.eves;
    // Each monthly total is 1 + 10 = 11: March's payments on either side of the run's date count,
    // the run's own date and February do not.
    for (double total :
         {t.HaviKorabbi313A, t.HaviKorabbi314A, t.HaviKorabbi315, t.HaviKorabbi327, t.HaviKorabbiAdoalap})
        EXPECT_EQ(total, 11);
    // The year's totals stay with the payments made before the run's.
    EXPECT_EQ(t.EvesNyugJarAlap, 1);
}

}  // namespace

/*
 * Tests how pay item amounts are derived from a formula kind, the employee's wage form and base
 * wage, the month's calendar and the rows already in a run. Each test builds a PayrollRun over the
 * fixture's ctx, puts prepared rows into it where needed, then calls the ItemAmounts functions and
 * checks the amount, day count or error text. Several tests change ctx after the run has been
 * built and read the new values through that same run. The constructor's pay items supply the
 * base, holiday, garnishment and contribution rows that the summing formulas read.
 */
#include "EngineFixture.h"
#include "payroll/engine/ItemAmounts.h"

using namespace payroll;
using namespace enginetest;

namespace {

// Registers the pay items that the formula cases sum over: "100" is flagged as base 1 and "250" as
// garnishable and base 2.
class ItemAmountsTest : public EngineTest {
protected:
    ItemAmountsTest() {
        AddItem(
            PayItem("100", "1", "1", "I", {{"JC_SZJAKOT", "I"}, {"JC_ELKULADO", "N"}, {"JC_ALAP1", "I"}}));
        AddItem(PayItem("102", "1", "1"));
        AddItem(PayItem("250", "1", "0", "I", {{"JC_LETILT", "I"}, {"JC_ALAP2", "I"}}));
        AddItem(PayItem("300", "8"));
        AddItem(PayItem("400", "4"));
    }

    // The amount of a row of `code` whose pay item has the formula kind.
    double AmountOf(const std::string& kind, const SzamfejtRow& row, const PayrollRun& run,
                    const std::string& code = "150") {
        // A fresh item of the given formula kind, so one row can be priced under every kind
        // without registering a new item.
        const FieldValues item = PayItem(code, "1", kind);
        // The sums are taken with the row's own standing item number, as a real item row would
        // pass them.
        return ItemAmountByFormula(run, row, item, SumItemsAndBases(run, item, code, row.SF_RJSORSZAM));
    }
};

// Each case reprices one row of code "150" against the same four rows, so only the kind, wage
// form, wage and row fields vary.
TEST_F(ItemAmountsTest, AmountByFormulaKind) {
    struct Case {
        const char* why;
        const char* kind;
        const char* berform;
        double alapber;
        std::optional<long long> nap;
        std::optional<double> ora;
        std::optional<double> szazalek;
        std::optional<double> osszeg;
        const char* potlFix;
        double expected;
    };
    // 22 paid days (21 working, 1 paid holiday); 176 000 a month is 8 000 a day, 1 000 an hour.
    // clang-format off
    const Case cases[] = {
        {"kind 0 keeps fractions",              "0",  "1", 176000, {},  {},   {},   2.5,   "N", 2.5},
        {"kind 0 without an amount",            "0",  "1", 176000, {},  {},   {},   {},    "N", 0},
        {"kind 8 rounds away from zero",        "8",  "1", 176000, {},  {},   {},   -2.5,  "N", -3},
        {"kind 1 days, hours ignored",          "1",  "1", 176000, 11,  99.0, {},   {},    "N", 88000},
        {"kind 1 hours over the month's days",  "1",  "1", 176000, {},  8.0,  {},   {},    "N", 8000},
        {"kind 1 hours over 174 a month",       "1",  "1", 174000, {},  1.0,  {},   {},    "I", 1000},
        {"kind 1 hours, neither flag",          "1",  "1", 174000, {},  1.0,  {},   {},    "",  0},
        {"kind 1 hourly wage",                  "1",  "2", 1500,   5,   10.0, {},   {},    "N", 15000},
        {"kind 1 other wage form",              "1",  "0", 176000, 11,  {},   {},   {},    "N", 0},
        {"kind 2 days",                         "2",  "1", 176000, 2,   {},   {},   {},    "N", 16000},
        {"kind 2 7.5 hours count 8",            "2",  "1", 176000, {},  7.5,  {},   {},    "N", 8000},
        {"kind 10 6.5 hours count 6",           "10", "1", 176000, {},  6.5,  {},   {},    "N", 6000},
        {"kind 2 hourly wage, hours as typed",  "2",  "2", 1500,   {},  7.5,  {},   {},    "N", 11250},
        {"kind 3 with the daily average",       "3",  "1", 176000, 2,   {},   {},   {},    "N", 17000},
        {"kind 4 exact decimal product",        "4",  "1", 312500, {},  {},   2.3,  {},    "N", 7188},
        {"kind 4 hourly wage",                  "4",  "2", 1500,   {},  10.0, 10.0, {},    "N", 1500},
        {"kind 5 of the base-wage rows",        "5",  "1", 176000, {},  {},   10.0, {},    "N", 18400},
        {"kind 6 garnishment base",             "6",  "1", 176000, {},  {},   50.0, {},    "N", 60000},
        {"kind 6 without a percentage",         "6",  "1", 176000, {},  {},   {},   99.5,  "N", 100},
        {"kind 7 on a hand row",                "7",  "1", 176000, {},  {},   50.0, 100.0, "N", 0},
        {"kind 9 of the taxable base",          "9",  "1", 176000, {},  {},   {},   {},    "N", 16500},
        {"kind 11 of base 1",                   "11", "1", 176000, {},  {},   10.0, {},    "N", 16500},
        {"kind 12 of base 2",                   "12", "1", 176000, {},  {},   10.0, {},    "N", 2000},
        {"kind 13 gives nothing",               "13", "1", 176000, 2,   {},   10.0, 5.0,   "N", 0},
        {"a negative kind gives nothing",       "-1", "1", 176000, 2,   {},   10.0, 5.0,   "N", 0},
        {"a kind with a leading zero",          "08", "1", 176000, {},  {},   {},   7.5,   "N", 8},
    };
    // clang-format on
    parameters->Set("46", {10.0, ""});
    // The daily average that kind 3 adds per day: 2 days × (8 000 + 500) gives the expected 17
    // 000.
    ctx.employee.Set("DG_NAPIATL", 500.0);
    for (const Case& c : cases) {
        // A new run is built per case so that each case starts from the same four rows with its
        // own wage settings.
        ctx.employee.Set("DG_BERFORM", c.berform);
        ctx.employee.Set("DG_ALAPBER", c.alapber);
        ctx.company.Set("CG_POTLSZAMFIX", c.potlFix);
        PayrollRun run(ctx);
        // Kind 5 takes 10% of the base wage and holiday rows, (165 000 + 19 000) × 10% = 18 400;
        // kind 9 takes parameter 46's 10% of the 165 000 tax base, 16 500; kind 11 takes 10% of
        // item 100's 165 000 (base 1), 16 500; kind 12 takes 10% of item 250's 20 000 (base 2), 2
        // 000.
        SzamfejtRow base = Row("100", 165000), holiday = Row("102", 19000), garnish = Row("250", 20000),
                    contribution = Row("300", -100000);
        base.SF_ADOALAP = 165000;
        run.rows.Assign({base, holiday, garnish, contribution});
        SzamfejtRow row = Row("150", c.osszeg);
        row.SF_NAP = c.nap;
        row.SF_ORA = c.ora;
        row.SF_SZAZALEK = c.szazalek;
        // Kind 4 on a monthly wage: 312 500 × 2.3% = 7 187.5, rounded to 7 188; on an hourly wage
        // 1 500 × 10 hours × 10% = 1 500.
        EXPECT_EQ(AmountOf(c.kind, row, run), c.expected) << c.why;
    }
}

// Checks that working and paid holiday days are read from the employee's own schedule column of
// the calendar.
TEST_F(ItemAmountsTest, CalendarDaysOfTheEmployeesSchedule) {
    ctx.calendar.Edit().clear();
    AddMonth(ctx, 3, 20, 2, 31);
    AddMonth(ctx, 4, 19, 1, 30);
    // Clearing day 1 for schedule 2 only, so switching DG_MUNKAREND to "2" drops the count from 20
    // to 19.
    ctx.calendar.Edit()[0].values[2] = "0";  // schedule 2 has one working day less in March
    PayrollRun run(ctx);
    EXPECT_EQ(WorkingDaysInMonth(run), 20);
    EXPECT_EQ(PaidHolidayDaysInMonth(run), 2);
    ctx.employee.Set("DG_MUNKAREND", "2");
    EXPECT_EQ(WorkingDaysInMonth(run), 19);

    // Monthly wage under CG_TAVDIJ "I": no paid holiday; hourly wage: still counted.
    ctx.company.Set("CG_TAVDIJ", "I");
    EXPECT_EQ(PaidHolidayDaysInMonth(run), 0);
    ctx.employee.Set("DG_BERFORM", "2");
    EXPECT_EQ(PaidHolidayDaysInMonth(run), 2);
}

// Days of another year, which the calendar does not hold, are counted as a
// bookkeeper counts them: Monday to Friday, less the Hungarian public
// holidays of that year, Easter's among them.
TEST_F(ItemAmountsTest, WorkingDaysOfAnotherYearLeaveOutItsPublicHolidays) {
    // Each case counts working days between two dates of a year that the calendar does not hold.
    struct Case {
        const char* why;
        os::YMD from, to;
        int working;
    };
    // clang-format off
    const Case cases[] = {
        {"January 2020: the 1st a Wednesday",      {2020, 1, 1},   {2020, 1, 31},  22},
        {"April 2020: Good Friday, Easter Monday", {2020, 4, 1},   {2020, 4, 30},  20},
        {"June 2020: Whit Monday the 1st",         {2020, 6, 1},   {2020, 6, 30},  21},
        {"2018's Easter, 30 March - 2 April",      {2018, 3, 30},  {2018, 4, 2},   0},
        {"2018's Whit Monday, 21 May",             {2018, 5, 21},  {2018, 5, 21},  0},
        {"2024's Easter, 29 March - 1 April",      {2024, 3, 29},  {2024, 4, 1},   0},
        {"2038's late Easter, 23 - 26 April",      {2038, 4, 23},  {2038, 4, 26},  0},
        {"20 August - 23 October 2020",            {2020, 8, 20},  {2020, 10, 23}, 45},
        {"Christmas 2020: Friday the 25th",        {2020, 12, 24}, {2020, 12, 31}, 5},
        {"a plain week",                           {2020, 2, 3},   {2020, 2, 9},   5},
    };
    // clang-format on
    PayrollRun run(ctx);
    // Converts a year, month and day triple into the day number that WorkingDaysOfDates expects.
    const auto date = [](const os::YMD& d) { return os::EncodeDate(d.year, d.month, d.day); };
    for (const Case& c : cases)
        EXPECT_EQ(WorkingDaysOfDates(run, date(c.from), date(c.to)), c.working) << c.why;
    // The processing year's days are the calendar's (March: 21 working days,
    // then a paid holiday), whatever their weekday; across the year's end 21
    // March, and 2 January 2020 after the holiday.
    ctx.calendar.Edit().clear();
    AddMonth(ctx, 3, 21, 1, 31);
    // Moving the calendar's days into 2019 makes them the processing year's days, which are
    // counted from the calendar and not by weekday.
    for (CalendarDay& d : ctx.calendar.Edit()) d.date = os::EncodeDate(2019, 3, d.day);
    EXPECT_EQ(WorkingDaysOfDates(run, os::EncodeDate(2019, 3, 1), os::EncodeDate(2019, 3, 31)), 21);
    // Counts 2: 21 March, the last working day before the holiday, and 2 January 2020.
    EXPECT_EQ(WorkingDaysOfDates(run, os::EncodeDate(2019, 3, 21), os::EncodeDate(2020, 1, 2)), 2);
}

// Uses the fixture's March of 21 working days and 1 paid holiday with a 300 000 monthly wage.
TEST_F(ItemAmountsTest, BaseWageRows) {
    PayrollRun run(ctx);
    SzamfejtRow wage, holiday;
    AddWorkingDaysWageRow(run, wage, "100");
    AddPaidHolidayWageRow(run, holiday, "102");
    EXPECT_EQ(wage.SF_NAP, 21);
    EXPECT_EQ(wage.SF_ORA, 168);
    // Each day is priced at the whole month's rate, so a 21-day wage row gets 286 363.6, rounded
    // to 286 364.
    EXPECT_EQ(wage.SF_OSSZEG, 286364);  // 300 000 × 21 / 22
    EXPECT_EQ(wage.SF_ADOALAP, 286364);
    EXPECT_EQ(wage.SF_JARALAP, 286364);
    EXPECT_EQ(wage.SF_JCTIPUS, "1");
    EXPECT_EQ(wage.SF_MHKOD, "000001");
    EXPECT_EQ(wage.SF_DGKHKOD, "000100");
    EXPECT_EQ(wage.SF_HONAP, 3);
    EXPECT_EQ(holiday.SF_NAP, 1);
    // The single holiday day at the same rate: 300 000 / 22 = 13 636.4, rounded to 13 636.
    EXPECT_EQ(holiday.SF_OSSZEG, 13636);

    // Entry or leaving in the month: the days employed at the whole month's
    // daily rate (days 1-21 are working days, 22 the holiday).
    struct Case {
        double entry, leaving;
        int days, holidays;
        double amount;
    };
    // clang-format off
    const Case cases[] = {
        {os::EncodeDate(2019, 3, 11), 0,                            11, 1, 150000},  // 300 000 × 11 / 22
        {0,                           os::EncodeDate(2019, 3, 10),  10, 0, 136364},
        {os::EncodeDate(2019, 3, 5),  os::EncodeDate(2019, 3, 22),  17, 1, 231818},
        {os::EncodeDate(2018, 3, 11), os::EncodeDate(2019, 4, 10),  21, 1, 286364},  // outside the month
        {os::EncodeDate(2019, 3, 25), os::EncodeDate(2019, 3, 5),   21, 1, 286364},  // crossed: the whole month
    };
    // clang-format on
    for (const Case& c : cases) {
        ctx.employee.Set("DG_BELEPDAT", c.entry);
        ctx.employee.Set("DG_KILEPDAT", c.leaving);
        SzamfejtRow w, h;
        AddWorkingDaysWageRow(run, w, "100");
        AddPaidHolidayWageRow(run, h, "102");
        EXPECT_EQ(w.SF_NAP, c.days) << c.entry << " " << c.leaving;
        EXPECT_EQ(w.SF_OSSZEG, c.amount) << c.entry << " " << c.leaving;
        EXPECT_EQ(h.SF_NAP, c.holidays) << c.entry << " " << c.leaving;
        EXPECT_EQ(PaidHolidayDaysEmployed(run), c.holidays);
        // Entry and leaving only cut the days paid; the divisor stays the month's 22 days, so the
        // daily rate is unchanged.
        EXPECT_EQ(WorkingDaysInMonth(run) + PaidHolidayDaysInMonth(run), 22) << "the rate's days stay";
    }
}

// Checks the exact text of each error that stops a calculation, so changing a message breaks these
// expectations.
TEST_F(ItemAmountsTest, ACalculationThatCannotGoOnStopsWithAnError) {
    PayrollRun run(ctx);
    SzamfejtRow days = Row("150", {}), hours = Row("150", {});
    days.SF_NAP = 2;
    hours.SF_ORA = 4.0;
    auto error = [&](const std::string& kind, const SzamfejtRow& row) -> std::string {
        try {
            AmountOf(kind, row, run);
        } catch (const CalculationError& e) {
            return e.what();
        }
        return "no error";
    };
    // A zero daily working time blocks kind 2 for an hours row, but kind 3 on a days row still
    // goes through because it divides only by the paid days.
    ctx.employee.Set("DG_NAPIKOTORA", 0.0);
    EXPECT_EQ(error("2", hours), "A(z) \"150\" jogcím nem számítható: a dolgozó napi munkaideje 0!");
    EXPECT_EQ(error("3", days), "no error") << "a monthly wage by days divides by the paid days only";
    // An empty kind and a kind with a letter are both reported as not numeric.
    EXPECT_EQ(error("", days), "A(z) \"150\" jogcím számítási módja (\"\") nem szám!");
    EXPECT_EQ(error("1a", days), "A(z) \"150\" jogcím számítási módja (\"1a\") nem szám!");
    // Kind 9 needs parameter 46, which this test never sets, so its absence is reported.
    EXPECT_EQ(
        error("9", days),
        "Hiányzik az értékkészlet \"46\" kódú évi paramétere (9-es számítási képlet mértéke %)! Adja meg "
        "a „Szerviz/Értékkészlet karbantartás” menüpontban (0 típusú, \"46\" értékű sor).");
    // In month 4 the kinds that divide by the month's working days fail, and so does the working
    // days wage row, but kind 4 still goes through because it uses no days.
    ctx.month = 4;  // no calendar days at all
    for (const char* kind : {"1", "2", "3", "10"})
        EXPECT_EQ(error(kind, days),
                  "A(z) 4. hónapban a naptár szerint nincs munkanap a dolgozó munkarendjében!");
    SzamfejtRow wage;
    EXPECT_THROW(AddWorkingDaysWageRow(run, wage, "100"), CalculationError);
    EXPECT_EQ(error("4", days), "no error");
    // A schedule the calendar lacks (an older program's "0") names the field
    // and the value to mend.
    ctx.month = 3;
    // Schedules "0" and "A" are absent from the calendar, so the error names the employee's
    // schedule field and the value found in it.
    for (const char* schedule : {"0", "A"}) {
        ctx.employee.Set("DG_MUNKAREND", schedule);
        EXPECT_EQ(error("1", days), std::string("A dolgozó \"Munkarend\" mezőjében álló \"") + schedule +
                                        "\" munkarend nincs a naptárban! Javítsa a dolgozó adatlapján.");
    }
}

}  // namespace

#include <algorithm>
#include <numeric>
#include <random>

#include "EngineFixture.h"
#include "core/helpers/RecordFilters.h"
#include "payroll/engine/StandingItems.h"
#include "platform/os/DayNumber.h"

using namespace payroll;
using namespace enginetest;

namespace {

class StandingItemsTest : public EngineTest {
protected:
    void Standing(const std::string& code, int number, std::optional<double> amount,
                  std::optional<double> percent = std::nullopt) {
        FieldValues s{{"RJ_DGTORZSSZAM", "00001"}, {"RJ_JCKOD", code}, {"RJ_SORSZAM", number}};
        if (amount) s.Set("RJ_OSSZEG", *amount);
        if (percent) s.Set("RJ_SZAZ", *percent);
        s.Set("RJ_KEDVSZAMLASZ", "11111111-22222222");
        ctx.standingItems.push_back(s);
    }
    static std::vector<std::string> Codes(const PayrollRun& run) {
        std::vector<std::string> out;
        for (const SzamfejtRow& r : run.rows.Rows()) out.push_back(r.SF_JCKOD);
        return out;
    }
};

TEST_F(StandingItemsTest, ThreePassesByCodeRangeAndOneRowPerItem) {
    AddItem(PayItem("2699", "1"));
    AddItem(PayItem("270", "2", "0", "I", {{"JC_SZJAKOT", "I"}}));
    AddItem(PayItem("300", "3"));
    AddItem(PayItem("310", "3", "0", "I", {{"JC_SZHALEV", "I"}}));
    Standing("2699", 1, 1000);
    Standing("270", 1, 2000);
    Standing("300", 1, 3000);
    Standing("310", 1, 4000);
    Standing("999", 1, 5000);  // not in the catalogue
    PayrollRun run(ctx);
    AddStandingItems(run, 0);
    EXPECT_EQ(Codes(run), std::vector<std::string>{"2699"});
    AddStandingItems(run, 1);
    EXPECT_EQ(Codes(run), (std::vector<std::string>{"2699", "270"}));
    AddStandingItems(run, 2);
    AddStandingItems(run, 2);
    EXPECT_EQ(Codes(run), (std::vector<std::string>{"2699", "270", "300", "310"})) << "one row per item";
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>(2,
                                       "A(z) 00001 törzsszámú dolgozó (Teszt Elek) 1. sorszámú rendszeres "
                                       "tétele olyan jogcímre (999) hivatkozik, amely már nem létezik, "
                                       "ezért nem került a számfejtésbe!"));

    const SzamfejtRow& earning = run.rows[0];
    EXPECT_EQ(earning.SF_RJSORSZAM, 1);
    EXPECT_EQ(earning.SF_ADOALAP, 1000) << "pass 0 always sets both bases";
    EXPECT_EQ(earning.SF_JARALAP, 1000);
    EXPECT_EQ(earning.SF_SZAMLA, "11111111-22222222");
    EXPECT_EQ(earning.SF_MUNKSZAM, "000010");
    EXPECT_EQ(run.rows[1].SF_ADOALAP, 2000) << "liable to income tax";
    EXPECT_FALSE(run.rows[2].SF_ADOALAP || run.rows[2].SF_JARALAP) << "a deduction keeps empty bases";
    EXPECT_FALSE(run.rows[2].SF_SZHASZAZLEV.has_value());
    EXPECT_EQ(run.rows[3].SF_SZHASZAZLEV, 19.5);
}

// The row keeps whom its transfer pays beside the account, so a bank file
// need not ask the item later: the item's beneficiary, or the employee where
// the item names none; each kept value empty when its parts are.
TEST_F(StandingItemsTest, ARowKeepsThePayeeBesideItsAccount) {
    AddItem(PayItem("401", "3"));
    AddItem(PayItem("402", "3"));
    Standing("401", 1, 100980);
    Standing("402", 2, 5000);
    ctx.standingItems[0].Set("RJ_KEDVNEV", "Dr. Tóth Végrehajtó Iroda");
    ctx.standingItems[0].Set("RJ_KEDVIRSZ", "1055");
    ctx.standingItems[0].Set("RJ_KEDVVAROS", "Budapest ");
    ctx.standingItems[0].Set("RJ_KEDVUTCA", "Kossuth tér");
    ctx.standingItems[0].Set("RJ_KEDVHAZSZ", "2");
    ctx.employee.Set("DG_IRSZ", "6720");
    ctx.employee.Set("DG_VAROS", "Szeged");
    PayrollRun run(ctx);
    AddStandingItems(run, 2);
    const auto kept = [&run](const char* code) {
        const SzamfejtRow& r = run.rows[run.rows.FindFirst(code)];
        std::vector<std::string> out;
        for (const char* f : {"SF_TSTR3", "SF_TSTR4", "SF_TSTR5"})
            out.push_back(r.Get(f).IsNull() ? "(null)" : r.Get(f).ToString());
        return out;
    };
    EXPECT_EQ(kept("401"),
              (std::vector<std::string>{"Dr. Tóth Végrehajtó Iroda", "1055 Budapest", "Kossuth tér 2"}));
    EXPECT_EQ(kept("402"), (std::vector<std::string>{"Teszt Elek", "6720 Szeged", "(null)"}));
}

TEST_F(StandingItemsTest, ARecalculationAfterAStartCodeRedoesOnlyLaterItems) {
    for (const char* code : {"200", "205", "210"}) AddItem(PayItem(code, "1", "4"));
    Standing("200", 1, {}, 10);
    Standing("205", 1, {}, 10);
    Standing("210", 1, {}, 10);
    PayrollRun run(ctx);
    AddStandingItems(run, 0);
    EXPECT_EQ(Amount(run, "210"), 30000);
    ctx.employee.Set("DG_ALAPBER", 400000.0);
    AddStandingItems(run, 0, "205");
    EXPECT_EQ(Amount(run, "200"), 30000);
    EXPECT_EQ(Amount(run, "205"), 30000);
    EXPECT_EQ(Amount(run, "210"), 40000);
    EXPECT_EQ(run.rows.size(), 3u);

    // A percentage changed on the row in this run stays in force.
    SzamfejtRow changed = run.rows[0];
    changed.SF_SZAZALEK = 20;
    run.rows.Post(0, changed);
    AddStandingItems(run, 0);
    EXPECT_EQ(Amount(run, "200"), 80000);
}

TEST_F(StandingItemsTest, PartlyLiableTypedAmountAndEarlierItemsOfTheSameCode) {
    AddItem(PayItem("260", "1", "08", "I", {{"JC_SZAZ", 50.0}}));
    AddItem(PayItem("261", "1", "08", "I", {{"JC_SZAZ", 100.0}}));
    AddItem(PayItem("100", "1"));
    AddItem(PayItem("400", "3", "7"));
    Standing("260", 1, 10001, 12);
    Standing("261", 1, 10001);
    Standing("400", 1, {}, 10);
    Standing("400", 2, {}, 50);
    PayrollRun run(ctx);
    SzamfejtRow wage = Row("100", 300000);
    SzamfejtRow hand = Row("400", 777);  // added by hand: no standing-item number
    run.rows.Assign({wage, hand});
    AddStandingItems(run, 0);
    const SzamfejtRow& partly = run.rows[run.rows.FindFirst("260")];
    EXPECT_EQ(partly.SF_OSSZEG, 10001);
    EXPECT_EQ(partly.SF_ADOALAP, 5001) << "half of 10 001, half away from zero";
    EXPECT_EQ(partly.SF_JARALAP, 5001);
    EXPECT_EQ(partly.SF_SZAZALEK, 0);
    EXPECT_EQ(run.rows[run.rows.FindFirst("261")].SF_ADOALAP, 10001);

    AddStandingItems(run, 2);
    // Net before the first: 300 000 + 10 001 + 10 001 - 777 (the hand row has no number: 0).
    std::vector<double> deductions;
    for (const SzamfejtRow& r : run.rows.Rows())
        if (r.SF_JCKOD == "400") deductions.push_back(r.Osszeg());
    EXPECT_EQ(deductions, (std::vector<double>{777, 31923, 143651}))
        << "the second item's base holds the first item's row";
}

// The share rule reads the formula as a number: a company's item typed "8"
// is the "08" kind, liable with only its share.
TEST_F(StandingItemsTest, PartlyLiableTypedAmountWhateverTheFormulaSpelling) {
    AddItem(PayItem("262", "1", "8", "I", {{"JC_SZAZ", 50.0}}));
    AddItem(PayItem("100", "1"));
    Standing("262", 1, 10001);
    PayrollRun run(ctx);
    run.rows.Assign({Row("100", 300000)});
    AddStandingItems(run, 0);
    const SzamfejtRow& partly = run.rows[run.rows.FindFirst("262")];
    EXPECT_EQ(partly.SF_OSSZEG, 10001);
    EXPECT_EQ(partly.SF_ADOALAP, 5001);
    EXPECT_EQ(partly.SF_JARALAP, 5001);
}

// A standing item of `amount` with its dates and total, run in `month` of
// 2019 beside a row of its code added by hand, with `saved` (month, amount)
// on its saved rows: the lines the run names it in, told (left out) first,
// then asked at the save.
class StandingChecks : public StandingItemsTest {
protected:
    struct Item {
        Item(const char* code = "410", const char* from = nullptr, const char* to = nullptr,
             std::optional<double> total = {}, std::optional<double> deducted = {})
            : code(code), from(from), to(to), total(total), deducted(deducted) {}
        const char* code;
        const char* from;
        const char* to;
        std::optional<double> total;
        std::optional<double> deducted;
    };
    std::vector<std::string> Named(const Item& item, int month, double amount,
                                   const std::vector<std::pair<int, double>>& saved = {}) {
        ctx.standingItems.clear();
        ctx.savedRows.clear();
        ctx.month = month;
        ctx.paymentDate = os::EncodeDate(2019, month, 28);
        FieldValues s{{"RJ_DGTORZSSZAM", "00001"}, {"RJ_JCKOD", item.code}, {"RJ_SORSZAM", 1}};
        double date = 0;
        if (item.from && os::TextToDate(item.from, date)) s.Set("RJ_KEZD", date);
        if (item.to && os::TextToDate(item.to, date)) s.Set("RJ_VEG", date);
        if (item.total) s.Set("RJ_TELJOSSZ", *item.total);
        if (item.deducted) s.Set("RJ_EDDIGLEVONT", *item.deducted);
        s.Set("RJ_OSSZEG", amount);
        ctx.standingItems.push_back(s);
        for (auto [m, a] : saved) {
            SzamfejtRow r = Row(item.code, a, m, os::EncodeDate(2019, m, 28));
            r.SF_RJSORSZAM = 1;
            ctx.savedRows.push_back(r);
        }
        PayrollRun run(ctx);
        run.rows.Assign({Row(item.code, 999999, month, ctx.paymentDate)});
        AddStandingItems(run, DeductionCode(item.code) ? 2 : 0);
        std::vector<std::string> lines = StandingItemsLeftOut(run);
        asked = StandingItemsToConfirm(run);
        lines.insert(lines.end(), asked.begin(), asked.end());
        return lines;
    }
    std::vector<std::string> asked;
};

TEST_F(StandingChecks, AnItemOutsideItsDatesIsLeftOutAndADeductionPastItsTotalIsAsked) {
    AddItem(PayItem("410", "3"));
    const Item advance{"410", "2019.07.01", "2019.08.31", 50000};
    const std::string who =
        "A(z) 00001 törzsszámú dolgozó (Teszt Elek) 410 jogcímű 1. sorszámú rendszeres tétele (Jogcím 410)";
    EXPECT_EQ(Named(advance, 7, 25000), std::vector<std::string>{});
    EXPECT_EQ(Named(advance, 8, 25000, {{7, 25000}}), std::vector<std::string>{});
    // September: the advance ended, nothing withheld, told and not asked.
    EXPECT_EQ(
        Named(advance, 9, 25000, {{7, 25000}, {8, 25000}}),
        std::vector<std::string>{who + " a hónapra nem érvényes (kezdete: 2019.07.01, vége: 2019.08.31), "
                                       "ezért nem került a számfejtésbe."});
    EXPECT_EQ(asked, std::vector<std::string>{});
    // A row the working set already holds for an item out of its dates (a
    // month saved before it ended, computed again by hand) stays the
    // bookkeeper's: computed, named and asked.
    ctx.month = 9;
    PayrollRun kept(ctx);
    SzamfejtRow own = Row("410", 25000, 9, ctx.paymentDate);
    own.SF_RJSORSZAM = 1;
    kept.rows.Assign({own});
    AddStandingItems(kept, 2);
    EXPECT_EQ(Amount(kept, "410"), 25000);
    EXPECT_EQ(StandingItemsLeftOut(kept), std::vector<std::string>{});
    EXPECT_EQ(StandingItemsToConfirm(kept).front(),
              who + " a hónapra nem érvényes (kezdete: 2019.07.01, vége: 2019.08.31)!");
    const Item garnishment{"410", nullptr, nullptr, 50000};
    EXPECT_EQ(
        Named(garnishment, 9, 25000, {{7, 25000}, {8, 25000}}),
        std::vector<std::string>{
            who + ": az évben a hónappal együtt levont 75 000 Ft több a teljes összegnél (50 000 Ft)!"});
    EXPECT_EQ(asked.size(), 1u);

    struct Case {
        Item item;
        int month;
        double amount;
        std::vector<std::pair<int, double>> saved;
        size_t lines;
    };
    const Case cases[] = {
        // A garnishment of 65 835 a month against 200 000: the fourth month.
        {{"410", nullptr, nullptr, 200000}, 3, 65835, {{1, 65835}, {2, 65835}}, 0},
        {{"410", nullptr, nullptr, 200000}, 4, 65835, {{1, 65835}, {2, 65835}, {3, 65835}}, 1},
        // Only earlier months count, and what was deducted before the program.
        {{"410", nullptr, nullptr, 200000}, 1, 65835, {{2, 65835}, {3, 65835}, {4, 65835}}, 0},
        {{"410", nullptr, nullptr, 50000, 30000}, 1, 25000, {}, 1},
        // A garnishment of 160 000 carried over: 90 000 typed and 68 030
        // withheld last year; January's 68 030 is past the total.
        {{"410", nullptr, nullptr, 160000, 158030}, 1, 68030, {}, 1},
        {{"410", nullptr, nullptr, 160000, 90000}, 1, 68030, {}, 0},
        // A start after the month; an end on its first day still covers it.
        {{"410", "2019.08.01"}, 7, 25000, {}, 1},
        {{"410", nullptr, "2019.07.01"}, 7, 25000, {}, 0},
        // No dates and no total: never named, whatever it takes.
        {{"410"}, 12, 9e9, {{1, 9e9}}, 0},
        // An earning with a total is no deduction.
        {{"200", nullptr, nullptr, 1000}, 3, 5000, {}, 0},
    };
    AddItem(PayItem("200", "1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + " " + std::to_string(c.amount));
        EXPECT_EQ(Named(c.item, c.month, c.amount, c.saved).size(), c.lines);
    }
}

// Months saved one after the other, then computed again in any order with
// every month saved: each named month is named again, no other is.
TEST_F(StandingChecks, AMonthComputedAgainInAnyOrderIsNamedAsBefore) {
    AddItem(PayItem("410", "3"));
    std::mt19937 random(113114);
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        Item item;
        item.total = std::uniform_int_distribution<int>(1, 12)(random) * 10000.0;
        if (random() % 2) item.deducted = 10000;
        if (random() % 2) item.from = "2019.03.01";
        if (random() % 2) item.to = "2019.09.30";
        std::vector<double> amounts(12);
        for (double& a : amounts) a = std::uniform_int_distribution<int>(0, 4)(random) * 5000.0;
        std::vector<std::pair<int, double>> saved;
        std::vector<std::vector<std::string>> first(13);
        for (int m = 1; m <= 12; ++m) {
            first[m] = Named(item, m, amounts[m - 1], saved);
            saved.emplace_back(m, amounts[m - 1]);
        }
        std::vector<int> order(12);
        std::iota(order.begin(), order.end(), 1);
        std::shuffle(order.begin(), order.end(), random);
        for (int m : order) {
            std::vector<std::pair<int, double>> others;
            for (auto [month, amount] : saved)
                if (month != m) others.emplace_back(month, amount);
            EXPECT_EQ(Named(item, m, amounts[m - 1], others), first[m]) << "month " << m;
        }
    }
}

}  // namespace

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "StepsFixture.h"
#include "payroll/engine/Pipeline.h"
#include "payroll/engine/StandingItems.h"
#include "payroll/engine/Totals.h"

using namespace payroll;
using namespace enginetest;

namespace {

// A monthly-paid employee liable to pension and health contributions, with
// the base-wage items and every total row in the catalogue.
class PipelineTest : public StepsTest {
protected:
    PipelineTest() {
        AddItem(PayItem("102", "1", "1", "I",
                        {{"JC_SZJAKOT", "I"},
                         {"JC_ELKULADO", "N"},
                         {"JC_NYJKOT", "I"},
                         {"JC_EBJKOT", "I"},
                         {"JC_BERJELL", "I"}}));
        for (const char* code :
             {"270", "271", "748", "749", "750", "751", "752", "753", "754", "755", "756", "757"})
            AddItem(PayItem(code, "Z"));
        ctx.employee.Set("DG_NYUGJAR", "I");
        ctx.employee.Set("DG_EGBIZJARTERM", "I");
        ctx.employee.Set("DG_EGBIZJARPENZ", "I");
        ctx.employee.Set("DG_SZABKER", 20.0);
        ctx.employee.Set("DG_BETEGSZABKER", 15.0);
        ctx.progress = [this](int p) { progress.push_back(p); };
    }
    static std::vector<std::string> Codes(const PayrollRun& run) {
        std::vector<std::string> out;
        for (const SzamfejtRow& r : run.rows.Rows()) out.push_back(r.SF_JCKOD);
        return out;
    }
    std::vector<int> progress;
};

TEST_F(PipelineTest, AMonthFromTheEmployeesData) {
    PayrollRun run(ctx);
    Szamf(run);
    EXPECT_EQ(Codes(run), (std::vector<std::string>{"100", "102", "270",  "271",  "300",  "306", "307", "309",
                                                    "320", "351", "700A", "706A", "707A", "748", "749", "750",
                                                    "751", "752", "753",  "754",  "755",  "756", "757"}));
    EXPECT_EQ(Amount(run, "100"), 286364);  // 21 of 22 paid days
    EXPECT_EQ(Amount(run, "102"), 13636);
    EXPECT_EQ(Amount(run, "270"), 300000);
    EXPECT_EQ(Amount(run, "300"), 30000);
    EXPECT_EQ(Amount(run, "320"), 45000);
    EXPECT_EQ(Amount(run, "750"), 300000 - 30000 - 12000 - 9000 - 45000);
    for (size_t i = 0; i < run.rows.size(); ++i)
        EXPECT_EQ(run.rows[i].SF_SORSZAM, static_cast<long long>(i + 1));
    ASSERT_EQ(progress.size(), 27u);
    EXPECT_EQ(progress[24], 25);
    EXPECT_EQ(progress[25], 50);
    EXPECT_EQ(progress[26], 0);

    // No paid holiday in the month: no 102 row.
    ctx.calendar.Edit().clear();
    AddMonth(ctx, 3, 22, 0, 31);
    PayrollRun plain(ctx);
    Szamf(plain);
    EXPECT_EQ(Amount(plain, "100"), 300000);
    EXPECT_FALSE(Amount(plain, "102"));

    // A second payment date of the month: no base wage, the taxes still computed.
    ctx.HonapSzamfejtve = true;
    FieldValues bonus =
        PayItem("120", "1", "0", "I", {{"JC_SZJAKOT", "I"}, {"JC_ELKULADO", "N"}, {"JC_NYJKOT", "I"}});
    AddItem(bonus);
    ctx.standingItems.push_back(FieldValues{
        {"RJ_DGTORZSSZAM", "00001"}, {"RJ_JCKOD", "120"}, {"RJ_SORSZAM", 1}, {"RJ_OSSZEG", 50000.0}});
    PayrollRun second(ctx);
    Szamf(second);
    EXPECT_FALSE(Amount(second, "100") || Amount(second, "102"));
    EXPECT_EQ(Amount(second, "120"), 50000);
    EXPECT_EQ(Amount(second, "320"), 7500);
    EXPECT_EQ(Amount(second, "300"), 5000);
}

// An employee whose employment code and wage form have no base-wage rows
// gets none and is named once: by the employment code when the value set
// lacks it (one another program kept), else by the pair, whether or not the
// set holds its codes. The pairs meant to get none (an entrepreneur, no wage
// form) are not named, and the run is the same either way.
TEST_F(PipelineTest, AnEmployeeWithoutBaseWageRowsIsNamedUnlessMeantToGetNone) {
    const std::string employee = "A(z) 00001 törzsszámú dolgozó (Teszt Elek) ";
    const auto lacksCode = [&](const std::string& alkmin) {
        return employee + "alkalmazási minősége (" + alkmin +
               ") nincs az értékkészletben, ezért alapbér sor nem készült!";
    };
    const auto noWageRows = [&](const std::string& berform, const std::string& alkmin) {
        return employee + "bérformájához (" + berform + ") és alkalmazási minőségéhez (" + alkmin +
               ") nem tartozik alapbér, ezért alapbér sor nem készült! Javítsa a dolgozó adatlapján a "
               "\"Bérforma\" vagy az \"Alkalm. min.\" mezőt.";
    };
    struct Eset {
        const char* alkmin;
        const char* berform;
        std::set<std::string> codes;  // of the value set's type "2"
        bool baseWage;
        std::string said;
    };
    const std::set<std::string> shipped = {"1", "2", "5", "6", "7", "8", "9"};
    std::set<std::string> withFour = shipped;
    withFour.insert("4");
    const Eset esetek[] = {
        {"3", "1", shipped, false, lacksCode("3")},
        {"4", "1", shipped, false, lacksCode("4")},
        {"4", "1", withFour, false, noWageRows("1", "4")},  // the set's advice followed
        {"3", "1", {"1", "3"}, false, noWageRows("1", "3")},
        {"1", "3", shipped, false, noWageRows("3", "1")},
        {"5", "3", shipped, false, noWageRows("3", "5")},
        {"1", "1", shipped, true, ""},
        {"5", "2", shipped, true, ""},
        {"6", "0", shipped, false, ""},
        {"1", "0", shipped, false, ""},
        {"9", "1", shipped, false, ""},
        {"7", "3", shipped, false, ""},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(std::string(e.alkmin) + "/" + e.berform);
        ctx.employee.Set("DG_ALKMIN", e.alkmin);
        ctx.employee.Set("DG_BERFORM", e.berform);
        parameters->SetCodes("2", e.codes);
        messages.shown.clear();
        PayrollRun run(ctx);
        Szamf(run);
        EXPECT_EQ(Amount(run, "100").has_value() || Amount(run, "106").has_value(), e.baseWage);
        std::vector<std::string> said;
        for (const std::string& text : messages.Texts())
            if (text.find("alapbér sor nem készült") != std::string::npos) said.push_back(text);
        EXPECT_EQ(said, e.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{e.said});
    }
}

// A code the allowance table lacks (one the law no longer has, kept from an
// older year) earns no allowance and is named at opening, once: a hand
// change does not name it again. The table's codes are paid as before.
TEST_F(PipelineTest, AnAllowanceCodeTheTableLacksEarnsNothingAndIsNamed) {
    ctx.employee.Set("DG_SZHA", "I");
    struct Eset {
        const char* code;
        std::optional<double> base, amount;  // rows 327 and 328
    };
    const Eset esetek[] = {
        {"18", 149000, 29055}, {"06", 100000, 9750}, {"01", {}, {}}, {"03", {}, {}},
        {"05", {}, {}},        {"07", {}, {}},       {"99", {}, {}}, {"", {}, {}},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.code);
        ctx.employee.Set("DG_SZHAKEDVKOD", e.code);
        messages.shown.clear();
        PayrollRun run(ctx);
        Szamf(run);
        EXPECT_EQ(Amount(run, "327"), e.base);
        EXPECT_EQ(Amount(run, "328"), e.amount);
        std::vector<std::string> said;
        for (const std::string& text : messages.Texts())
            if (text.find("SZHA kedvezmény") != std::string::npos) said.push_back(text);
        const bool unknown = !e.base && *e.code;
        EXPECT_EQ(said, unknown ? std::vector<std::string>{"A(z) 00001 törzsszámú dolgozó (Teszt Elek) SZHA "
                                                           "kedvezmény kódja (" +
                                                           std::string(e.code) +
                                                           ") a 2019. évben nem érvényes, ezért kedvezményt "
                                                           "nem számol! Javítsa a dolgozó adatlapján."}
                                : std::vector<std::string>{});
        // Rows an earlier version computed under the code go at the rerun,
        // which says nothing more.
        if (!*e.code) continue;  // no code: the rows are the user's
        messages.shown.clear();
        ctx.ModositottKod = "120";
        UjraSzamol(run, [this](WorkingSet& rows) {
            if (rows.FindFirst("327") < 0) rows.Post(-1, Row("327", 149000));
            if (rows.FindFirst("328") < 0) rows.Post(-1, Row("328", 29055));
        });
        EXPECT_EQ(Amount(run, "327"), e.base);
        EXPECT_EQ(Amount(run, "328"), e.amount);
        EXPECT_TRUE(messages.Texts().empty());
    }
}

// A child maintenance order raised from December by a new order, the old one
// ended: each month computed (again) from the records as they stand then
// withholds under the order in force, to its own payee, and names the other.
TEST_F(PipelineTest, AnOrderIsWithheldOnlyInTheMonthsItIsInForce) {
    AddItem(PayItem("402", "3", "7"));
    // Tóth's wage: 158 962 net before the order in March.
    ctx.employee.Set("DG_ALAPBER", 233768.0);
    AddMonth(ctx, 11, 21, 0, 30);
    AddMonth(ctx, 12, 21, 0, 31);
    const auto order = [](long long number, double percent, const char* from, const char* to,
                          const char* payee, const char* account) {
        FieldValues s{{"RJ_DGTORZSSZAM", "00001"}, {"RJ_JCKOD", "402"},   {"RJ_SORSZAM", number},
                      {"RJ_SZAZ", percent},        {"RJ_KEDVNEV", payee}, {"RJ_KEDVSZAMLASZ", account}};
        double date = 0;
        if (from && os::TextToDate(from, date)) s.Set("RJ_KEZD", date);
        if (to && os::TextToDate(to, date)) s.Set("RJ_VEG", date);
        return s;
    };
    const char* oldAccount = "11735005-20523961-00000000";
    const char* newAccount = "10918001-00000012-34567890";
    const std::string item = "A(z) 00001 törzsszámú dolgozó (Teszt Elek) 402 jogcímű ";
    const std::string first =
        item +
        "1. sorszámú rendszeres tétele (Jogcím 402) a hónapra nem érvényes (vége: 2019.11.30), ezért "
        "nem került a számfejtésbe.";
    const std::string second =
        item +
        "2. sorszámú rendszeres tétele (Jogcím 402) a hónapra nem érvényes (kezdete: 2019.12.01), "
        "ezért nem került a számfejtésbe.";
    struct Case {
        const char* firstEnds;   // 402/1's "Vége"
        const char* secondFrom;  // 402/2's "Kezdete"
        int month;
        std::vector<std::string> withheld;  // number/amount/account of each 402 row
        double payable;
        std::vector<std::string> named;
    };
    // December first, then March and November computed again.
    const Case cases[] = {
        {"2019.11.30", "2019.12.01", 12, {std::string("2/39741/") + newAccount}, 119220, {first}},
        {"2019.11.30", "2019.12.01", 3, {std::string("1/31792/") + oldAccount}, 127170, {second}},
        {"2019.11.30", "2019.12.01", 11, {std::string("1/31792/") + oldAccount}, 127170, {second}},
        // One ends on the 14th, the next begins on the 15th: both withheld
        // (the second of the net after the first), named.
        {"2019.12.14",
         "2019.12.15",
         12,
         {std::string("1/31792/") + oldAccount, std::string("2/31793/") + newAccount},
         95375,
         {item + "1. és 2. sorszámú rendszeres tétele (Jogcím 402) egyaránt érvényes a hónapra, mindegyik "
                 "a számfejtésbe került!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + " " + c.firstEnds);
        ctx.standingItems = {order(1, 20, nullptr, c.firstEnds, "Tóthné Varga Edit", oldAccount),
                             order(2, 25, c.secondFrom, nullptr, "Varga Edit", newAccount)};
        ctx.month = c.month;
        ctx.paymentDate = os::EncodeDate(2019, c.month, 28);
        PayrollRun run(ctx);
        Szamf(run);
        std::vector<std::string> withheld;
        for (const SzamfejtRow& r : run.rows.Rows())
            if (r.SF_JCKOD == "402")
                withheld.push_back(std::to_string(r.SF_RJSORSZAM.value_or(0)) + "/" +
                                   std::to_string(static_cast<long long>(r.Osszeg())) + "/" + r.SF_SZAMLA);
        EXPECT_EQ(withheld, c.withheld);
        EXPECT_EQ(Amount(run, "750"), c.payable);
        EXPECT_EQ(StandingItemsLeftOut(run), c.named);
        EXPECT_EQ(StandingItemsToConfirm(run), std::vector<std::string>{}) << "nothing to ask at the save";
    }
}

TEST_F(PipelineTest, AHandChangeRerunsTheStepsThatDependOnIt) {
    ctx.employee.Set("DG_MNYP", "0101");
    PayrollRun run(ctx);
    Szamf(run);
    ASSERT_EQ(Amount(run, "301"), 30000);
    // Rates changed after the run show which steps the rerun repeats.
    parameters->Set("17", {20.0, ""});
    parameters->Set("19", {5.0, ""});
    ctx.ModositottKod = "301";
    progress.clear();
    UjraSzamol(run, [](WorkingSet& rows) {
        SzamfejtRow r = rows[rows.FindFirst("301")];
        r.SF_OSSZEG = 1000;
        rows.Post(rows.FindFirst("301"), r);
    });
    // The rerun groups its steps by its own table: 24 moves, then the end.
    ASSERT_EQ(progress.size(), 26u);
    EXPECT_EQ(progress[23], 24);
    EXPECT_EQ(progress[24], 50);
    EXPECT_EQ(Amount(run, "701A"), 30000) << "pension is not rerun after 301";
    EXPECT_EQ(Amount(run, "301"), 1000) << "nor the income tax, which writes 301";
    EXPECT_EQ(Amount(run, "706A"), 15000) << "health is rerun (301 is below 306)";
    EXPECT_EQ(Amount(run, "750"), 300000 - 1000 - 12000 - 9000 - 45000) << "the totals are rerun";

    // A deleted 750 (above every threshold) is written again by the totals.
    ctx.ModositottKod = "750";
    UjraSzamol(run, [](WorkingSet& rows) { rows.Delete(rows.FindFirst("750")); });
    EXPECT_EQ(Amount(run, "750"), 300000 - 1000 - 12000 - 9000 - 45000);

    // A rerun that fails undoes the hand change too.
    const std::vector<SzamfejtRow> before = run.rows.Rows();
    parameters->Remove("19");
    ctx.ModositottKod = "100";
    EXPECT_THROW(UjraSzamol(run,
                            [](WorkingSet& rows) {
                                SzamfejtRow r = rows[0];
                                r.SF_OSSZEG = 1;
                                rows.Post(0, r);
                            }),
                 CalculationError);
    ASSERT_EQ(run.rows.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(run.rows[i].SF_OSSZEG, before[i].SF_OSSZEG);
}

TEST_F(PipelineTest, AFailingStepLeavesTheWorkingSetUnchanged) {
    PayrollRun run(ctx);
    run.rows.Assign({Row("999", 5)});
    parameters->Remove("19");
    try {
        Szamf(run);
        ADD_FAILURE() << "no error";
    } catch (const CalculationError& e) {
        EXPECT_STREQ(e.what(),
                     "Hiányzik az értékkészlet \"19\" kódú évi paramétere (Természetbeni egészségbizt. "
                     "járulék %)! Adja meg a „Szerviz/Értékkészlet karbantartás” menüpontban (0 típusú, "
                     "\"19\" értékű sor).");
    }
    EXPECT_EQ(Codes(run), std::vector<std::string>{"999"});
}

TEST_F(PipelineTest, RowsAreNumberedInCodeOrder) {
    PayrollRun run(ctx);
    std::vector<SzamfejtRow> rows;
    long long n = 9;
    for (const char* code : {"750", "320", "300", "102", "100"}) {
        rows.push_back(Row(code, 0));
        rows.back().SF_SORSZAM = n--;
    }
    SzamfejtRow second = Row("300", 0);
    second.SF_RJSORSZAM = 2;
    SzamfejtRow first = Row("300", 0);
    first.SF_RJSORSZAM = 1;
    first.SF_SORSZAM = 99;
    rows.push_back(second);
    rows.push_back(first);
    run.rows.Assign(rows);
    SorszamKioszt(run);
    std::vector<std::pair<std::string, long long>> numbered;
    for (const SzamfejtRow& r : run.rows.Rows()) numbered.emplace_back(r.SF_JCKOD, *r.SF_SORSZAM);
    EXPECT_EQ(numbered,
              (std::vector<std::pair<std::string, long long>>{
                  {"100", 1}, {"102", 2}, {"300", 3}, {"300", 4}, {"300", 5}, {"320", 6}, {"750", 7}}));
    EXPECT_FALSE(run.rows[2].SF_RJSORSZAM.has_value()) << "the row without a standing item first";
    EXPECT_EQ(run.rows[4].SF_RJSORSZAM, 2);
    SorszamTorol(run);
    for (const SzamfejtRow& r : run.rows.Rows()) EXPECT_FALSE(r.SF_SORSZAM.has_value());
}

// One employee's payments of September 2019, each computed and saved in the
// order of entry, whatever its date: the month's allowances are counted over
// the payments saved before it, earlier or later dated.
class MonthPaymentsTest : public PipelineTest {
protected:
    MonthPaymentsTest() {
        // A bonus liable to all the wage is, typed as an amount.
        FieldValues bonus = *ctx.PayItem("100");
        bonus.Set("JC_KOD", "120");
        bonus.Set("JC_SZAMKEP", "0");
        AddItem(bonus);
        ctx.month = 9;
        ctx.calendar.Edit().clear();
        AddMonth(ctx, 9, 21, 0, 30);
        ctx.employee.Set("DG_MPJDOLG", "I");
        parameters->Set("23a", {50.0, ""});
        parameters->Set("31", {7450.0, ""});
    }
    struct Payment {
        int day;  // of September
        std::vector<std::pair<std::string, double>> items;
    };
    using Saved = std::vector<SzamfejtRow>;
    // Computes a payment on top of the rows saved so far (as the form does
    // for a new payment date of a computed month: no base wage, its items
    // typed) and returns its rows.
    Saved Pay(const Saved& saved, const Payment& p) {
        RunContext c = ctx;
        c.paymentDate = os::EncodeDate(2019, 9, p.day);
        c.savedRows = saved;
        c.HonapSzamfejtve = true;
        PayrollRun run(c);
        Szamf(run);
        c.ModositottKod = "100";
        UjraSzamol(run, [&](WorkingSet& rows) {
            for (const auto& [code, amount] : p.items) {
                SzamfejtRow r = NewResultRow(run);
                r.SF_JCKOD = code;
                r.SF_OSSZEG = r.SF_ADOALAP = r.SF_JARALAP = amount;
                rows.Post(-1, r);
            }
        });
        return run.rows.Rows();
    }
    Saved PayInOrder(const std::vector<Payment>& order) {
        Saved saved;
        for (const Payment& p : order) {
            const Saved rows = Pay(saved, p);
            saved.insert(saved.end(), rows.begin(), rows.end());
        }
        return saved;
    }
    static double Sum(const Saved& rows, std::initializer_list<const char*> codes) {
        double s = 0;
        for (const SzamfejtRow& r : rows)
            for (const char* c : codes)
                if (r.SF_JCKOD == c) s += r.Osszeg();
        return s;
    }
    // What the employee's contributions were lowered by the family allowance.
    static double ContributionAllowance(const Saved& rows) {
        return Sum(rows, {"700A", "706A", "707A"}) - Sum(rows, {"300", "306", "307"});
    }
    static double Withheld(const Saved& rows) { return Sum(rows, {"300", "304", "306", "307", "320"}); }
};

TEST_F(MonthPaymentsTest, AFamilyAllowanceIsUsedOnceWhicheverPaymentIsEnteredFirst) {
    // 180 000 wage paid on the 20th, a 20 000 bonus on the 10th; two
    // children (266 660 a month), used against the contributions too.
    ctx.employee.Set("DG_CSALKEDV", 266660.0);
    ctx.employee.Set("DG_CSJARKEDVERV", "I");
    const Payment wage{20, {{"100", 180000}}}, bonus{10, {{"120", 20000}}};
    struct Case {
        const char* name;
        std::vector<Payment> order;
        double bonus314A, tax, contributionAllowance;
    };
    // The month is settled as one, in either order: no tax, 9 999 off the
    // contributions; the payment entered last carries what the first could not.
    const Case cases[] = {
        {"wage first", {wage, bonus}, 0, 0, 9999},
        {"bonus first", {bonus, wage}, 42667, 0, 9999},
    };
    for (const Case& c : cases) {
        const Saved rows = PayInOrder(c.order);
        EXPECT_EQ(Sum(rows, {"314A"}), 266660) << c.name;
        Saved bonusRows;
        std::copy_if(rows.begin(), rows.end(), std::back_inserter(bonusRows),
                     [](const SzamfejtRow& r) { return r.SF_KIFIZDAT == os::EncodeDate(2019, 9, 10); });
        EXPECT_EQ(Sum(bonusRows, {"314A"}), c.bonus314A) << c.name;
        EXPECT_EQ(Withheld(rows), 27001) << c.name;
        EXPECT_EQ(Sum(rows, {"320"}), c.tax) << c.name;
        EXPECT_EQ(ContributionAllowance(rows), c.contributionAllowance) << c.name;
    }
    // The bonus entered after the wage withholds what is due on it.
    const Saved rows = PayInOrder({wage, bonus});
    Saved bonusRows(rows.begin(), rows.end());
    std::erase_if(bonusRows,
                  [](const SzamfejtRow& r) { return r.SF_KIFIZDAT != os::EncodeDate(2019, 9, 10); });
    EXPECT_EQ(Withheld(bonusRows), 6700);
}

TEST_F(MonthPaymentsTest, AnSzhaAllowanceStaysWithinItsMonthlyCapInEveryOrder) {
    // Allowance code 18: the minimum wage, 149 000, at rate "23a" (50 %).
    ctx.employee.Set("DG_SZHA", "I");
    ctx.employee.Set("DG_SZHAKEDVKOD", "18");
    std::vector<Payment> payments = {{5, {{"100", 200000}}}, {20, {{"120", 30000}}}, {1, {{"120", 50000}}}};
    std::sort(payments.begin(), payments.end(),
              [](const Payment& a, const Payment& b) { return a.day < b.day; });
    do {
        std::string order;
        for (const Payment& p : payments) order += std::to_string(p.day) + " ";
        const Saved rows = PayInOrder(payments);
        EXPECT_EQ(Sum(rows, {"327"}), 149000) << order;
        EXPECT_EQ(Sum(rows, {"328"}), 13038) << order;  // 17.5 % of half of 149 000
    } while (std::next_permutation(payments.begin(), payments.end(),
                                   [](const Payment& a, const Payment& b) { return a.day < b.day; }));
}

// A code the allowance table lacks earns nothing in any month: whatever the
// payments, their order, the daily hours or a leaving in the month, every
// payment's rows are those of an employee without a code, while a code of
// the table next to it still earns its allowance.
TEST_F(MonthPaymentsTest, AnAllowanceCodeTheTableLacksEarnsNothingInAnyMonth) {
    ctx.employee.Set("DG_SZHA", "I");
    const char* const unknown[] = {"01", "03", "05", "07", "99", "5", "6"};
    std::mt19937 random(157);
    const auto between = [&random](int from, int to) {
        return std::uniform_int_distribution<int>(from, to)(random);
    };
    const auto rowsOf = [](const Saved& rows) {
        std::vector<std::tuple<std::string, double, double>> out;
        for (const SzamfejtRow& r : rows) out.emplace_back(r.SF_JCKOD, r.SF_KIFIZDAT, r.Osszeg());
        return out;
    };
    for (int month = 0; month < 30; ++month) {
        const std::string name = "month " + std::to_string(month);
        ctx.employee.Set("DG_NAPIKOTORA", between(0, 2) ? 8.0 : 4.0);
        ctx.employee.Set("DG_KILEPDAT", between(0, 3) ? 0.0 : os::EncodeDate(2019, 9, between(5, 25)));
        std::vector<Payment> payments = {{between(1, 9), {{"100", 1000.0 * between(50, 600)}}}};
        for (int b = between(0, 2); b > 0; --b)
            payments.push_back({between(10, 28), {{"120", 1000.0 * between(-40, 150)}}});
        std::shuffle(payments.begin(), payments.end(), random);
        ctx.employee.Set("DG_SZHAKEDVKOD", "");
        const Saved none = PayInOrder(payments);
        const std::string code = unknown[between(0, std::size(unknown) - 1)];
        ctx.employee.Set("DG_SZHAKEDVKOD", code);
        const Saved withCode = PayInOrder(payments);
        EXPECT_EQ(rowsOf(withCode), rowsOf(none)) << name << " code " << code;
        ctx.employee.Set("DG_SZHAKEDVKOD", "18");
        const Saved known = PayInOrder(payments);
        if (Sum(none, {"330"}) > 0) {
            EXPECT_GT(Sum(known, {"328"}), 0) << name;
        }
    }
}

TEST_F(MonthPaymentsTest, AMonthsAllowancesAndDeductionsHoldInAnyOrderOfEntry) {
    // Every monthly allowance at once: first marriage, family (also against
    // the contributions), disabled, and the SZHA allowance.
    ctx.employee.Set("DG_ELSOHAZASOSSZ", 33335.0);
    ctx.employee.Set("DG_ELSOHAZASVEGE", os::EncodeDate(2020, 12, 31));
    ctx.employee.Set("DG_CSALKEDV", 266660.0);
    ctx.employee.Set("DG_CSJARKEDVERV", "I");
    ctx.employee.Set("DG_FOGYKEDV", "I");
    ctx.employee.Set("DG_SZHA", "I");
    ctx.employee.Set("DG_SZHAKEDVKOD", "18");
    std::mt19937 random(119);
    for (int month = 0; month < 40; ++month) {
        // A wage, one to three bonuses and a correction, each on a day of its own.
        std::vector<int> days(28);
        for (int d = 0; d < 28; ++d) days[d] = d + 1;
        std::shuffle(days.begin(), days.end(), random);
        const auto amount = [&random](int from, int to) {
            return double(std::uniform_int_distribution<int>(from, to)(random));
        };
        std::vector<Payment> payments = {{days[0], {{"100", amount(50000, 600000)}}},
                                         {days[1], {{"100", amount(1000, 40000)}}}};
        const int bonuses = std::uniform_int_distribution<int>(1, 3)(random);
        for (int b = 0; b < bonuses; ++b) payments.push_back({days[2 + b], {{"120", amount(1000, 150000)}}});
        std::optional<double> withheld, contributions;
        std::map<std::string, double> allowances;
        for (int order = 0; order < 6; ++order) {
            std::shuffle(payments.begin(), payments.end(), random);
            const Saved rows = PayInOrder(payments);
            const std::string name = "month " + std::to_string(month) + " order " + std::to_string(order);
            EXPECT_LE(Sum(rows, {"313A"}), 33335) << name;
            EXPECT_LE(Sum(rows, {"314A"}), 266660) << name;
            EXPECT_LE(Sum(rows, {"315"}), 7450) << name;
            EXPECT_LE(Sum(rows, {"327"}), 149000) << name;
            EXPECT_LE(Sum(rows, {"328"}), 13038) << name;
            // Each payment rounds its own rows: a forint per payment and row kind.
            const double slack = 2.0 * payments.size();
            if (!withheld) withheld = Withheld(rows);
            EXPECT_NEAR(Withheld(rows), *withheld, slack) << name;
            for (const char* code : {"313A", "314A", "315", "327", "328"}) {
                if (!allowances.count(code)) allowances[code] = Sum(rows, {code});
                EXPECT_NEAR(Sum(rows, {code}), allowances[code], slack) << name << " " << code;
            }
            if (!contributions) contributions = Sum(rows, {"700A", "706A", "707A", "304"});
            EXPECT_EQ(Sum(rows, {"700A", "706A", "707A", "304"}), *contributions) << name;

            // A saved payment computed again never counts itself: it comes
            // out as saved, to the forints the others' rounded allowances
            // move a boundary by (half a forint of tax is three of base).
            const Payment& again = payments[order % payments.size()];
            Saved others(rows.begin(), rows.end()), own;
            std::erase_if(others, [&](const SzamfejtRow& r) {
                const bool mine = r.SF_KIFIZDAT == os::EncodeDate(2019, 9, again.day);
                if (mine) own.push_back(r);
                return mine;
            });
            RunContext c = ctx;
            c.paymentDate = os::EncodeDate(2019, 9, again.day);
            c.savedRows = rows;
            c.HonapSzamfejtve = true;
            PayrollRun rerun(c);
            rerun.rows.Assign(SavedRunRows(c));
            c.ModositottKod = "100";
            UjraSzamol(rerun);
            ASSERT_EQ(rerun.rows.size(), own.size()) << name;
            for (size_t i = 0; i < own.size(); ++i)
                EXPECT_NEAR(rerun.rows[i].Osszeg(), own[i].Osszeg(), 4) << name << " " << own[i].SF_JCKOD;
        }
    }
}

}  // namespace

// A month paid on several dates, each payment computed and saved by the
// payroll as the form saves it, in any order of entry: the 1908M adds every
// payment of the month once, so its allowances stand as the rows give them
// and never beyond their monthly amounts, and the month settled as one
// declares the month's own tax and family contribution allowance.
#include <gtest/gtest.h>

#include <map>

#include "payroll/engine/Pipeline.h"
#include "payroll/engine/RunLoader.h"
#include "platform/os/DayNumber.h"
#include "support/TestCompany.h"
#include "tax/monthly/FormXmlCheck.h"
#include "tax/monthly/MABLepesFixture.h"

namespace mabtest {
namespace {

using V = db::Variant;

struct Payment {
    int day;        // of September
    double amount;  // the wage's, or the bonus's (item 120)
    bool wage;
};

class MonthPaymentsTest : public MABLepesTest {
protected:
    void SetUp() override {
        MABLepesTest::SetUp();
        testsupport::AddRows("Cegek", {"CG_KOD"}, {{"001"}});
        testsupport::AddRows("MHely_001", {"MH_KOD", "MH_NEV", "MH_KHKOD"}, {{"000001", "Iroda", "000001"}});
        loader =
            std::make_unique<payroll::RunLoader>(payroll::RunLoaderSettings{AktualisAlias, "", "001", 2019});
        table.DatabaseName = AktualisAlias;
        table.TableName = "Szamfejt_001";
    }

    // A monthly-paid employee of 8 hours a day, liable to every contribution.
    void Employee(const std::string& id, double wage, const Fields& more) {
        Fields fields = {
            {"DG_MHKOD", V("000001")}, {"DG_MUNKAREND", V("1")},    {"DG_BELEPDAT", V("2015.01.01")},
            {"DG_BERFORM", V("1")},    {"DG_ALAPBER", V(wage)},     {"DG_NAPIKOTORA", V(8)},
            {"DG_NYUGJAR", V("I")},    {"DG_EGBIZJARTERM", V("I")}, {"DG_EGBIZJARPENZ", V("I")},
            {"DG_MPJDOLG", V("I")},    {"DG_SZABKER", V(25)}};
        fields.insert(fields.end(), more.begin(), more.end());
        MABLepesTest::Employee(id, fields);
    }

    // September's payment of the date, saved as the payroll form saves it:
    // the base wage on the month's first payment date, a bonus typed.
    void Pay(const std::string& id, const Payment& p) {
        std::vector<enginetest::TypedRow> typed;
        if (!p.wage) typed.push_back({"120", p.amount});
        enginetest::SavePayment(*loader, table, id, 9, os::EncodeDate(2019, 9, p.day), typed);
    }

    // The sum of the employee's saved rows of the items, of September or another month.
    static long long Saved(const std::string& id, std::initializer_list<const char*> codes, int month = 9) {
        const std::map<std::string, long long> saved = MABTest::Saved(id, month);
        long long sum = 0;
        for (const char* code : codes)
            if (const auto it = saved.find(code); it != saved.end()) sum += it->second;
        return sum;
    }

    // A cell of the employee's September declaration, summed over its pages.
    static double Cell(const std::string& sheet, const std::string& id, const std::string& cell) {
        double sum = 0;
        for (const PageCells& page : Read(sheet, id))
            if (const auto it = page.find(cell); it != page.end()) sum += std::stod(it->second);
        return sum;
    }

    std::unique_ptr<payroll::RunLoader> loader;
    db::Table table;
};

// D: 180 000 and a 20 000 bonus, two children (266 660 a month, used against
// the contributions too). E: 200 000, SZHA allowance code 18 (the minimum
// wage, 149 000, at half the rate), a 30 000 bonus and a 50 000 one. Each in
// the order where a payment dated before a saved one is saved last, and in
// date order.
TEST_F(MonthPaymentsTest, TheDeclarationAddsEveryPaymentOfTheMonthOnce) {
    const std::string d = "00000000004", e = "00000000005";
    Employee(d, 180000, {{"DG_CSALKEDV", V(266660)}, {"DG_CSJARKEDVERV", V("I")}});
    Employee(e, 200000, {{"DG_SZHA", V("I")}, {"DG_SZHAKEDVKOD", V("18")}});
    struct Case {
        const char* name;
        std::vector<Payment> d, e;
        double contributionAllowance;  // D's 561C: the month's, in either order
    };
    const Payment dWage{20, 180000, true}, dBonus{10, 20000, false};
    const Payment eWage{5, 200000, true}, eBonus{20, 30000, false}, eEarly{1, 50000, false};
    const Case cases[] = {
        {"the earlier payment saved last", {dWage, dBonus}, {eWage, eBonus, eEarly}, 9999},
        {"in date order", {dBonus, dWage}, {eEarly, eWage, eBonus}, 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Payment& p : c.d) Pay(d, p);
        for (const Payment& p : c.e) Pay(e, p);
        EXPECT_EQ(Saved(d, {"314A"}), 266660);
        EXPECT_EQ(Saved(e, {"327"}), 149000);
        EXPECT_EQ(Saved(e, {"328"}), 13038);

        RunMonth(9);  // its words on the fixture's missing data (FEOR, dependants) do not matter here
        EXPECT_EQ(Cell("MAB09", d, "S561C"), c.contributionAllowance);
        EXPECT_EQ(Cell("MAB09", d, "S561C"),
                  Saved(d, {"700A", "706A", "707A"}) - Saved(d, {"300", "306", "307"}));
        EXPECT_EQ(Cell("MAB12", e, "S675A"), 149000);
        EXPECT_EQ(Cell("MAB12", e, "S675C"), 13038);
        MABTablakZarasa();
        open = false;
        testsupport::RunCommand("sqlite3 '" + EvKonyvtar() + "/Szamfejt_001.DB' 'DELETE FROM Szamfejt_001'");
    }
}

// A, 300 000 (three children: 660 000 of family allowance, also against
// the contributions): bonuses of 80 000 paid on 25 March and 200 000 on 20
// April and the wage on 5 April, all March, in three orders of entry. The
// month's base of 580 000 is below the allowance: no tax, the allowance
// against the base 580 000, and 15 % of the 80 000 it could not take, 12 000,
// off the contributions. D, 200 000 (first-marriage allowance 33 335): the
// wage paid on 5 April and a correction of -20 000 on 25 April, in both
// orders: the month's base of 180 000 less 33 335 is taxed, 22 000, and the
// training levy is 1.5 % of 180 000. The 1908M, its file and the 1908A hold
// the month's figures whatever order the payments were entered in.
TEST_F(MonthPaymentsTest, TheDeclarationOfAMonthSettledAsOneHoldsTheMonthsFigures) {
    using enginetest::BaseWage;
    using enginetest::TypedRow;
    struct Entry {
        double date;
        std::vector<TypedRow> typed;
        BaseWage baseWage;
    };
    const auto day = [](int month, int d) { return os::EncodeDate(2019, month, d); };
    const Entry early{day(3, 25), {{"120", 80000}}, BaseWage::None}, wage{day(4, 5), {}, BaseWage::Always},
        late{day(4, 20), {{"120", 200000}}, BaseWage::None},
        correction{day(4, 25), {{"120", -20000}}, BaseWage::None};
    const Fields family = {{"DG_CSALKEDV", V(660000)}, {"DG_CSJARKEDVERV", V("I")}};
    const Fields marriage = {{"DG_ELSOHAZASOSSZ", V(33335)}, {"DG_ELSOHAZASVEGE", V("2020.12.31")}};
    struct Month {
        std::string id;
        bool a;  // else D
        std::vector<Entry> order;
    };
    const Month months[] = {{"00000000001", true, {early, wage, late}},
                            {"00000000002", true, {wage, late, early}},
                            {"00000000003", true, {late, early, wage}},
                            {"00000000004", false, {wage, correction}},
                            {"00000000005", false, {correction, wage}}};
    for (const Month& m : months) {
        Employee(m.id, m.a ? 300000 : 200000, m.a ? family : marriage);
        for (const Entry& e : m.order)
            enginetest::SavePayment(*loader, table, m.id, 3, e.date, e.typed, e.baseWage);
    }

    RunMonth(3);
    for (const Month& m : months) {
        SCOPED_TRACE(m.id);
        EXPECT_EQ(Cell("MAB04", m.id, "S331B"), m.a ? 0 : 22000);
        EXPECT_EQ(Cell("MAB04", m.id, "S315D"), m.a ? 0 : 146665);
        if (m.a) {
            EXPECT_EQ(Cell("MAB04", m.id, "S314D"), 580000);
            EXPECT_EQ(Cell("MAB09", m.id, "S560C"), 80000);
            EXPECT_EQ(Cell("MAB09", m.id, "S561C"), 12000);
        } else {
            EXPECT_EQ(Cell("MAB04", m.id, "L04_SZAKKEPZESI"), 2700);
            EXPECT_EQ(Cell("MAB04", m.id, "L04_SZAKKEPZESIALAP"), 180000);
        }
    }

    // The file of the month and its 1908A: the three A's and the two D's.
    std::string path;
    WriteMonthFile(3, path);
    const std::string file = testsupport::ReadBytes(path);
    EXPECT_EQ(FormXmlSum(file, "1908M", "0331BA"), 2 * 22000);
    EXPECT_EQ(FormXmlSum(file, "1908M", "0314DA"), 3 * 580000);
    EXPECT_EQ(FormXmlSum(file, "1908M", "0561CA"), 3 * 12000);
    EXPECT_EQ(FormXmlSum(file, "1908A", "0070CA"), 2 * 22000);
    EXPECT_EQ(FormXmlSum(file, "1908A", "0170BA") + FormXmlSum(file, "1908A", "0171BA") +
                  FormXmlSum(file, "1908A", "0172BA"),
              3 * 12000);
    // The training levy's base and the levy, in thousands: 3 * 580 000 +
    // 2 * 180 000, and 1.5 % of it, 31 500.
    EXPECT_EQ(FormXmlSum(file, "1908A", "0030CA"), 2100);
    EXPECT_EQ(FormXmlSum(file, "1908A", "0033CA"), 32);
}

// Kovács, 160 000, SZHA allowance code 18 (the minimum wage at half the
// rate), with a correction of -30 000 paid later, in either order: the
// month's allowance is that of its 130 000, and 1908-12 declares it with the
// tax still payable on it and nothing beside; the 1908A adds it by its code,
// and declares the month's tax less its allowances. His wage alone leaves
// 11 000 of base outside the allowance.
TEST_F(MonthPaymentsTest, TheSheetsDeclareTheMonthsSzhaAllowance) {
    using enginetest::BaseWage;
    const auto day = [](int month, int d) { return os::EncodeDate(2019, month, d); };
    const std::string wageFirst = "00000000001", correctionFirst = "00000000002", wageAlone = "00000000003";
    for (const std::string& id : {wageFirst, correctionFirst, wageAlone})
        Employee(id, 160000, {{"DG_SZHA", V("I")}, {"DG_SZHAKEDVKOD", V("18")}});
    const auto wage = [&](const std::string& id) {
        enginetest::SavePayment(*loader, table, id, 3, day(4, 5), {}, BaseWage::Always);
    };
    const auto correction = [&](const std::string& id) {
        enginetest::SavePayment(*loader, table, id, 3, day(4, 25), {{"120", -30000}}, BaseWage::None);
    };
    wage(wageFirst);
    correction(wageFirst);
    correction(correctionFirst);
    wage(correctionFirst);
    wage(wageAlone);
    for (const std::string& id : {wageFirst, correctionFirst}) {
        EXPECT_EQ(Saved(id, {"327"}, 3), 130000) << id;
        EXPECT_EQ(Saved(id, {"328"}, 3), 12675) << id;
    }

    RunMonth(3);
    // 675 and 678 hold the allowance's base and amount alike; 680 the rest.
    struct Sheet {
        std::string id;
        double base, allowance, outsideBase, outsideTax;
    };
    for (const Sheet& c : {Sheet{wageFirst, 130000, 12675, 0, 0}, Sheet{correctionFirst, 130000, 12675, 0, 0},
                           Sheet{wageAlone, 149000, 14528, 11000, 2144}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Cell("MAB12", c.id, "S675A"), c.base);
        EXPECT_EQ(Cell("MAB12", c.id, "S675C"), c.allowance);
        EXPECT_EQ(Cell("MAB12", c.id, "S678A"), c.base);
        EXPECT_EQ(Cell("MAB12", c.id, "S678C"), c.allowance);
        EXPECT_EQ(Cell("MAB12", c.id, "S680A"), c.outsideBase);
        EXPECT_EQ(Cell("MAB12", c.id, "S680C"), c.outsideTax);
    }

    std::string path;
    WriteMonthFile(3, path);
    const std::string file = testsupport::ReadBytes(path);
    EXPECT_EQ(FormXmlSum(file, "1908A", "0105CA"), 12675 + 12675 + 14528);
    long long payable = 0;
    for (const std::string& id : {wageFirst, correctionFirst, wageAlone})
        payable += Saved(id, {"330"}, 3) - Saved(id, {"328"}, 3);
    EXPECT_EQ(FormXmlSum(file, "1908A", "0109CA"), payable);
}

// F, 238 750, two children (266 660, also against the contributions): 15 %
// of the 27 910 the tax base left, 4 186.5, comes off her contributions as
// 4 187, and 1908-09 declares the 27 910 beside it. G, 150 000, three
// children (660 000): the 76 500 left is more than her contributions of
// 25 500 (pension 15 000, health 6 000 and 4 500), which it takes whole;
// 1908-09 declares the 170 000 of allowance that stands for them, as the
// payroll's 314 A (320 000) less her tax base does, not the 510 000 left.
TEST_F(MonthPaymentsTest, TheFamilyContributionAllowanceIsRoundedOnceAndDeclaredOnItsBase) {
    const std::string family = "00000000004", capped = "00000000005";
    Employee(family, 238750, {{"DG_CSALKEDV", V(266660)}, {"DG_CSJARKEDVERV", V("I")}});
    Employee(capped, 150000, {{"DG_CSALKEDV", V(660000)}, {"DG_CSJARKEDVERV", V("I")}});
    for (const std::string& id : {family, capped})
        enginetest::SavePayment(*loader, table, id, 3, os::EncodeDate(2019, 4, 5), {});
    EXPECT_EQ(Saved(family, {"706A"}, 3) - Saved(family, {"306"}, 3), 4187);
    EXPECT_EQ(Saved(family, {"306"}, 3), 5363);
    EXPECT_EQ(Saved(capped, {"300", "306", "307"}, 3), 0);
    EXPECT_EQ(Saved(capped, {"314A"}, 3), 320000);

    RunMonth(3);
    EXPECT_EQ(Cell("MAB09", family, "S561C"), 4187);
    EXPECT_EQ(Cell("MAB09", family, "S560C"), 27910);
    EXPECT_EQ(Cell("MAB04", family, "S314A") - Cell("MAB04", family, "S314D"), 27910);
    EXPECT_EQ(Cell("MAB09", capped, "S561C"), 25500);
    EXPECT_EQ(Cell("MAB09", capped, "S560C"), 170000);
    EXPECT_EQ(Cell("MAB04", capped, "S314D"), 150000);
}

}  // namespace
}  // namespace mabtest

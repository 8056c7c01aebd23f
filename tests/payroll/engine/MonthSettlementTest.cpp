// A month paid on several dates is settled as one: whatever order its
// payments are entered, saved again or deleted in, its tax, allowances and
// training levy are those of one payment of the month's sum, and every save
// of it goes through. Each payment computed and saved as the payroll form
// does it, on a company made by the register's own code with the shipped
// 2019 catalogue; the figures are worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>

#include "core/SzamfejtettHonapok.h"
#include "payroll/engine/InsuredDays.h"
#include "platform/db/Query.h"
#include "platform/os/DayNumber.h"
#include "support/TestCompany.h"

using namespace payroll;
using namespace enginetest;

namespace {

using Sums = std::map<std::string, double>;

// A payment of March 2019: its date and the rows typed on it.
struct Payment {
    double date;
    std::vector<TypedRow> typed;
    BaseWage baseWage = BaseWage::IfFirst;
};

class MonthSettlementTest : public testsupport::HomeTest {
protected:
    void SetUp() override {
        MakeShippedCompany(home.Path());
        table.DatabaseName = "TR19";
        table.TableName = "Szamfejt_001";
    }

    // A monthly-paid employee liable to every contribution, the SZHA and the
    // training levy, with `more` fields ("DG_..." and their values).
    static void Employee(const std::string& id, double wage, const Lines& more = {{}, {}}) {
        Lines lines = {{"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD", "DG_BELEPDAT", "DG_BERFORM", "DG_ALKMIN",
                        "DG_ALAPBER", "DG_NAPIKOTORA", "DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ",
                        "DG_MPJDOLG", "DG_SZHA", "DG_SZABKER", "DG_BETEGSZABKER"},
                       {id, "Teszt " + id, "000001", "2015.01.01", "1", "1", std::to_string(int(wage)), "8",
                        "I", "I", "I", "I", "I", "25", "15"}};
        for (size_t i = 0; i < more[0].size(); ++i) {
            lines[0].push_back(more[0][i]);
            lines[1].push_back(more[1][i]);
        }
        WriteRows("TR19", "Dolgozo_001", lines);
    }
    void Loader() { loader = std::make_unique<RunLoader>(RunLoaderSettings{"TR19", "TR18", "001", 2019}); }

    static double Day(int month, int day) { return os::EncodeDate(2019, month, day); }
    void Pay(const std::string& id, const Payment& p) {
        SavePayment(*loader, table, id, 3, p.date, p.typed, p.baseWage);
    }
    void Again(const std::string& id, double date, enginetest::Again how) {
        SavePaymentAgain(*loader, table, id, 3, date, how);
    }
    // Deleted as the payroll form deletes it ("Számf. törlés", "Rögzítés"):
    // the month's other payments are marked in the same commit.
    void Delete(const std::string& id, double date) {
        SavePaymentAgain(*loader, table, id, 3, date, Again::Deleted,
                         [&](db::Table& t) { ToroltKifizetesJeloles(t, id, 3, date); });
    }
    // Typed again after its deletion and saved as the form saves it: it takes
    // back the marks its deletion left.
    void PayAnew(const std::string& id, const Payment& p) {
        SavePayment(*loader, table, id, 3, p.date, p.typed, p.baseWage,
                    [&](db::Table& t) { ToroltKifizetesVisszavetele(t, id, 3, p.date); });
    }
    // The payment dates of the employee's March whose rows carry the mark.
    std::set<double> Marked(const std::string& id) {
        std::set<double> dates;
        MarchRows(id, [&dates](const db::Query& q) {
            if (!q.FieldByName("SF_USERMODIFYDATE").IsNull())
                dates.insert(q.FieldByName("SF_KIFIZDAT").AsDateTime());
        });
        return dates;
    }

    // The month's last payment (its rows the last of the month's) opened
    // and saved as it is, deleted, and typed again: each save goes through,
    // and the month is as it was.
    void LastPaymentSavedAgainDeletedAndTypedAgain(const std::string& id, const Payment& last) {
        const Sums month = Saved(id);
        Again(id, last.date, Again::Unchanged);
        EXPECT_EQ(Saved(id), month);
        Again(id, last.date, Again::Deleted);
        EXPECT_TRUE(Saved(id, last.date).empty());
        Pay(id, last);
        EXPECT_EQ(Saved(id), month);
    }

    // Each of the employee's saved March rows, read by `read`.
    static void MarchRows(const std::string& id, const std::function<void(const db::Query&)>& read) {
        db::Query q;
        q.DatabaseName = "TR19";
        q.SetSQL(
            "SELECT SF_JCKOD, SF_OSSZEG, SF_JARALAP, SF_ADOALAP, SF_KIFIZDAT, SF_USERMODIFYDATE FROM "
            "\"Szamfejt_001\" WHERE SF_DGTORZSSZAM = :e AND SF_HONAP = 3");
        q.ParamByName("e").SetAsString(id);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) read(q);
    }
    // The employee's saved March rows summed by code, of one payment date or
    // of all (0): their amounts, or another field (a base).
    Sums Saved(const std::string& id, double paymentDate = 0, const std::string& field = "SF_OSSZEG") {
        Sums out;
        MarchRows(id, [&](const db::Query& q) {
            if (paymentDate == 0 || q.FieldByName("SF_KIFIZDAT").AsDateTime() == paymentDate)
                out[q.FieldByName("SF_JCKOD").AsString()] += q.FieldByName(field).AsFloat();
        });
        return out;
    }
    // The month's tax never on a month whose base is not above 0, and no
    // disabled person's allowance used then, nor ever below 0; its SZHA
    // allowance never above its social contribution tax and that tax's base,
    // nor below 0.
    void MonthLimitsHold(const std::string& id, const std::string& when) {
        const Sums month = Saved(id), bases = Saved(id, 0, "SF_JARALAP"),
                   taxBases = Saved(id, 0, "SF_ADOALAP");
        EXPECT_GE(Of(month, {"327"}), 0) << id << " " << when;
        EXPECT_GE(Of(month, {"328"}), 0) << id << " " << when;
        EXPECT_LE(Of(month, {"327"}), std::max(0.0, Of(bases, {"330"}))) << id << " " << when;
        EXPECT_LE(Of(month, {"328"}), std::max(0.0, Of(month, {"330"}))) << id << " " << when;
        EXPECT_GE(Of(month, {"315"}), 0) << id << " " << when;
        if (Of(taxBases, {"309"}) <= 0) {
            EXPECT_EQ(Of(month, {"320"}), 0) << id << " " << when;
            EXPECT_EQ(Of(month, {"315"}), 0) << id << " " << when;
        }
        EXPECT_GE(Of(month, {"313A"}), 0) << id << " " << when;
        EXPECT_GE(Of(month, {"314A"}), 0) << id << " " << when;
        // The family allowance takes of each contribution at most what it
        // is, and none of a negative one: a month below zero gives its
        // contributions back whole.
        for (const auto& [charged, withheld] : kWithheld) {
            if (!month.count(withheld)) continue;
            const double taken = Of(month, {charged}) - Of(month, {withheld});
            EXPECT_GE(taken, 0) << id << " " << when << " " << withheld;
            EXPECT_LE(taken, std::max(0.0, Of(month, {charged}))) << id << " " << when << " " << withheld;
        }
    }
    // Each contribution charged and the row that withholds it.
    static constexpr std::pair<const char*, const char*> kWithheld[] = {
        {"700A", "300"}, {"701A", "301"}, {"706A", "306"}, {"707A", "307"}};
    // The percentages the month's rows 327 and 328 carry.
    std::set<double> AllowancePercents(const std::string& id) {
        db::Query q;
        q.DatabaseName = "TR19";
        q.SetSQL(
            "SELECT SF_SZHAKEDVSZAZ FROM \"Szamfejt_001\" WHERE SF_DGTORZSSZAM = :e AND SF_HONAP = 3 AND "
            "SF_JCKOD IN ('327', '328')");
        q.ParamByName("e").SetAsString(id);
        q.Open();
        std::set<double> out;
        for (q.First(); !q.Eof(); q.Next()) out.insert(q.FieldByName("SF_SZHAKEDVSZAZ").AsFloat());
        return out;
    }
    static double Of(const Sums& s, std::initializer_list<const char*> codes) {
        double sum = 0;
        for (const char* c : codes)
            if (const auto it = s.find(c); it != s.end()) sum += it->second;
        return sum;
    }
    // What the family allowance took off the contributions.
    static double ContributionAllowance(const Sums& s) {
        return Of(s, {"700A", "701A", "706A", "707A"}) - Of(s, {"300", "301", "306", "307"});
    }
    static double Withheld(const Sums& s) { return Of(s, {"300", "301", "304", "306", "307", "320"}); }

    // What the run of a saved payment says at its save, as its rows stand,
    // and the contributions they withhold.
    std::pair<std::string, double> Words(const std::string& id, int month, double date) {
        RunContext ctx = loader->Load(id, month, date);
        PayrollRun run(ctx);
        run.rows.Assign(SavedRunRows(ctx));
        return {CommissionInsuranceText(run), OwnWithheld(run)};
    }
    static double OwnWithheld(const PayrollRun& run) {
        double sum = 0;
        for (const SzamfejtRow& r : run.rows.Rows())
            if (r.SF_JCKOD == "300" || r.SF_JCKOD == "301" || r.SF_JCKOD == "304" || r.SF_JCKOD == "306" ||
                r.SF_JCKOD == "307")
                sum += r.Osszeg();
        return sum;
    }
    // The words of a commission contract's payment never contradict its
    // rows: none says nothing is withheld where they withhold, and a payment
    // of a month below the limit that withholds or gives back says why.
    static void WordsFollowRows(const std::pair<std::string, double>& words, bool insured,
                                const std::string& when) {
        const auto& [text, withheld] = words;
        const auto says = [&text](const char* s) { return text.find(s) != std::string::npos; };
        if (says("járulékot nem von le")) {
            EXPECT_EQ(withheld, 0) << when << ": " << text;
        }
        if (says("vonja le") || says("Ft járulékot von le")) {
            EXPECT_GT(withheld, 0) << when << ": " << text;
        }
        if (says("visszaadja")) {
            EXPECT_LT(withheld, 0) << when << ": " << text;
        }
        if (!insured && withheld != 0) {
            EXPECT_FALSE(text.empty()) << when << ": withholds " << withheld;
        }
    }

    db::Table table;
    std::unique_ptr<RunLoader> loader;
};

// D: 200 000, first-marriage allowance 33 335 (5 000 of tax), his March
// wage paid on 5 April and a correction of -20 000 on 25 April. The month's
// base is 180 000: tax 15 % of 146 665, 22 000; training levy 2 700; net
// 180 000 - 18 000 - 7 200 - 5 400 - 2 700 - 22 000 = 124 700.
TEST_F(MonthSettlementTest, ACorrectionNetsAgainstTheMonthsTaxAndTrainingLevyInEitherOrder) {
    for (const char* d : {"00000000004", "00000000014"})
        Employee(d, 200000, {{"DG_ELSOHAZASOSSZ", "DG_ELSOHAZASVEGE"}, {"33335", "2020.12.31"}});
    Loader();
    const Payment wage{Day(4, 5), {}, BaseWage::Always},
        correction{Day(4, 25), {{"120", -20000}}, BaseWage::None};
    for (const bool correctionFirst : {false, true}) {
        SCOPED_TRACE(correctionFirst ? "correction first" : "wage first");
        const std::string d = correctionFirst ? "00000000014" : "00000000004";
        Pay(d, correctionFirst ? correction : wage);
        Pay(d, correctionFirst ? wage : correction);
        const Sums month = Saved(d);
        EXPECT_EQ(Of(month, {"320"}), 22000);
        EXPECT_EQ(Of(month, {"313A"}), 33335);
        EXPECT_EQ(Of(month, {"351"}), 2700);
        EXPECT_EQ(Of(month, {"300"}), 18000);
        EXPECT_EQ(Withheld(month), 55300);
        EXPECT_EQ(Of(month, {"748"}), 124700);
        // The correction entered after the wage gives back what the wage's
        // payment withheld beyond the month's: rows of their own.
        if (!correctionFirst) {
            const Sums later = Saved(d, correction.date);
            EXPECT_EQ(Of(later, {"320"}), -3000);
            EXPECT_EQ(Of(later, {"351"}), -300);
            EXPECT_EQ(Of(later, {"313A"}), 0);
            EXPECT_EQ(Of(later, {"750"}), -13300);
        }
        LastPaymentSavedAgainDeletedAndTypedAgain(d, correction);
    }
}

// The SZHA allowance of a month with a negative correction is that of one
// payment of its sum, in either order, never above the month's tax: the
// correction saved after the wage gives back what the wage took beyond it,
// at the wage's percentage. Kovács, code 18 (the minimum wage at half the
// rate): 160 000 - 30 000. A part-timer of 4 hours, code 06 (cap 50 000):
// 80 000 - 40 000. A leaver on 15 March, code 06: 11 of 21 working days of
// 200 000, 104 762, less 12 345 (the month's tax 20 429 - 2 407 = 18 022).
TEST_F(MonthSettlementTest, TheSzhaAllowanceIsTheMonthsInEitherOrder) {
    struct Case {
        const char* name;
        double wage;
        Lines more;
        double correction, base, allowance, percent;
    };
    // clang-format off
    const Case cases[] = {
        {"code 18",          160000, {{"DG_SZHAKEDVKOD"}, {"18"}},                               -30000, 130000, 12675, 50},
        {"code 06, 4 hours",  80000, {{"DG_SZHAKEDVKOD", "DG_NAPIKOTORA"}, {"06", "4"}},          -40000,  40000,  7800, 100},
        {"code 06, leaver",  200000, {{"DG_SZHAKEDVKOD", "DG_KILEPDAT"}, {"06", "2019.03.15"}},   -12345,  92417, 18021, 100},
    };
    // clang-format on
    const auto employee = [](size_t c, bool correctionFirst) {
        return "000000005" + std::to_string(10 + 2 * c + correctionFirst);
    };
    for (size_t c = 0; c < std::size(cases); ++c)
        for (const bool correctionFirst : {false, true})
            Employee(employee(c, correctionFirst), cases[c].wage, cases[c].more);
    Loader();
    for (size_t n = 0; n < 2 * std::size(cases); ++n) {
        const Case& c = cases[n / 2];
        const bool correctionFirst = n % 2 == 1;
        const std::string id = employee(n / 2, correctionFirst);
        SCOPED_TRACE(std::string(c.name) + (correctionFirst ? ", correction first" : ", wage first"));
        const Payment wage{Day(4, 5), {}, BaseWage::Always},
            correction{Day(4, 25), {{"120", c.correction}}, BaseWage::None};
        Pay(id, correctionFirst ? correction : wage);
        if (correctionFirst) {
            EXPECT_EQ(Of(Saved(id), {"327", "328"}), 0) << "a negative month has none";
        }
        Pay(id, correctionFirst ? wage : correction);
        const Sums month = Saved(id);
        EXPECT_EQ(Of(month, {"327"}), c.base);
        EXPECT_EQ(Of(month, {"328"}), c.allowance);
        EXPECT_EQ(AllowancePercents(id), std::set<double>{c.percent});
        if (!correctionFirst) {
            EXPECT_LT(Of(Saved(id, correction.date), {"328"}), 0);
        }
        MonthLimitsHold(id, "both saved");
        LastPaymentSavedAgainDeletedAndTypedAgain(id, correctionFirst ? wage : correction);
    }
}

// A negative base bears no tax of its own. T, a working pensioner of 200 000
// (no contributions): a correction of -30 003 and a bonus of 50 001 besides
// the wage, in every order; after each save the month's tax is 15 % of the
// month's base, 0 while it is negative: the correction alone 0, after the
// wage -4 500, all three 33 000. 160 000 with -200 000 gives no tax in
// either order, nor a disabled person's allowance.
TEST_F(MonthSettlementTest, ANegativeBaseBearsNoTaxInAnyOrder) {
    const Lines pensioner = {
        {"DG_NYUGDIJAS", "DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG"},
        {"I", "N", "N", "N", "N"}};
    const Payment wage{Day(4, 5), {}, BaseWage::Always},
        correction{Day(4, 20), {{"120", -30003}}, BaseWage::None},
        bonus{Day(4, 25), {{"120", 50001}}, BaseWage::None};
    const Payment* const payments[] = {&wage, &correction, &bonus};
    const double amounts[] = {200000, -30003, 50001};
    std::vector<std::string> ids;
    for (int i = 0; i < 6; ++i) {
        ids.push_back("000000006" + std::to_string(10 + i));
        Employee(ids.back(), 200000, pensioner);
    }
    const std::string negative = "00000000620", disabled = "00000000621", negativeLater = "00000000622",
                      disabledLater = "00000000623";
    for (const std::string& id : {negative, negativeLater}) Employee(id, 160000);
    for (const std::string& id : {disabled, disabledLater}) Employee(id, 160000, {{"DG_FOGYKEDV"}, {"I"}});
    Loader();

    std::vector<int> order = {0, 1, 2};
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        double base = 0;
        for (int p : order) {
            Pay(id, *payments[p]);
            base += amounts[p];
            EXPECT_EQ(Of(Saved(id), {"320"}), base > 0 ? std::round(0.15 * base) : 0)
                << "month's base " << base;
            MonthLimitsHold(id, "base " + std::to_string(base));
        }
        if (order[0] == 1) {
            EXPECT_EQ(Of(Saved(id, correction.date), {"320"}), 0);
        }
        if (order[0] == 0 && order[1] == 1) {
            EXPECT_EQ(Of(Saved(id, correction.date), {"320"}), -4500);
        }
        std::next_permutation(order.begin(), order.end());
    }
    EXPECT_EQ(Of(Saved(ids.back()), {"320"}), 33000);

    const Payment cut{Day(4, 25), {{"120", -200000}}, BaseWage::None};
    for (const std::string& id : {negative, disabled, negativeLater, disabledLater}) {
        SCOPED_TRACE(id);
        const bool cutFirst = id == negative || id == disabled;
        Pay(id, cutFirst ? cut : wage);
        Pay(id, cutFirst ? wage : cut);
        const Sums month = Saved(id);
        EXPECT_EQ(Of(month, {"320"}), 0);
        EXPECT_EQ(Of(month, {"315"}), 0);
        EXPECT_EQ(month.count("315"), id == disabled || id == disabledLater ? 1 : 0);
        MonthLimitsHold(id, "both saved");
    }
}

// A: 300 000, three children (660 000 of family allowance, also against the
// contributions): a bonus of 80 000 paid on 25 March, the wage on 5 April, a
// bonus of 200 000 on 20 April, all March. The month's base of 580 000 is
// below the allowance: no tax, and 15 % of the 80 000 it could not take,
// 12 000, off the contributions of 107 300 (10 %, 4 %, 3 % and 1.5 %).
TEST_F(MonthSettlementTest, TheMonthsTaxAndContributionAllowanceAreTheMonthsInEveryOrder) {
    const char* const ids[] = {"00000000001", "00000000011", "00000000021"};
    for (const char* a : ids) Employee(a, 300000, {{"DG_CSALKEDV", "DG_CSJARKEDVERV"}, {"660000", "I"}});
    Loader();
    const Payment early{Day(3, 25), {{"120", 80000}}, BaseWage::None}, wage{Day(4, 5), {}, BaseWage::Always},
        late{Day(4, 20), {{"120", 200000}}, BaseWage::None};
    const std::vector<std::vector<Payment>> orders = {
        {early, wage, late}, {wage, late, early}, {late, early, wage}};
    for (size_t i = 0; i < orders.size(); ++i) {
        const std::string a = ids[i];
        SCOPED_TRACE("order " + std::to_string(i));
        for (const Payment& p : orders[i]) Pay(a, p);
        const Sums month = Saved(a);
        EXPECT_EQ(Of(month, {"320"}), 0);
        EXPECT_EQ(Of(month, {"314A"}), 660000);
        EXPECT_EQ(ContributionAllowance(month), 12000);
        EXPECT_EQ(Withheld(month), 95300);
        EXPECT_EQ(Of(month, {"748"}), 484700);
        LastPaymentSavedAgainDeletedAndTypedAgain(a, late);
    }
}

// K (first-marriage allowance 33 335) and T (none), both with 266 660 of
// family allowance also against the contributions, and U without it: the
// wage of 200 000 and a correction of -250 000, in either order. The month's
// base is -50 000: no tax and no allowance, and its contributions, 10 %, 4 %,
// 3 % and 1.5 % of it, given back whole: net -50 000 + 9 250 = -40 750.
TEST_F(MonthSettlementTest, AMonthBelowZeroGivesItsContributionsBackWithOrWithoutTheAllowances) {
    struct Case {
        const char* name;
        Lines more;
    };
    const Case cases[] = {
        {"first marriage and family",
         {{"DG_ELSOHAZASOSSZ", "DG_ELSOHAZASVEGE", "DG_CSALKEDV", "DG_CSJARKEDVERV"},
          {"33335", "2020.12.31", "266660", "I"}}},
        {"family", {{"DG_CSALKEDV", "DG_CSJARKEDVERV"}, {"266660", "I"}}},
        {"none", {{}, {}}},
    };
    const auto employee = [](size_t c, bool correctionFirst) {
        return "000000007" + std::to_string(10 + 2 * c + correctionFirst);
    };
    for (size_t c = 0; c < std::size(cases); ++c)
        for (const bool correctionFirst : {false, true})
            Employee(employee(c, correctionFirst), 200000, cases[c].more);
    Loader();
    const Payment wage{Day(4, 5), {}, BaseWage::Always},
        correction{Day(4, 20), {{"120", -250000}}, BaseWage::None};
    for (size_t n = 0; n < 2 * std::size(cases); ++n) {
        const bool correctionFirst = n % 2 == 1;
        const std::string id = employee(n / 2, correctionFirst);
        SCOPED_TRACE(std::string(cases[n / 2].name) +
                     (correctionFirst ? ", correction first" : ", wage first"));
        Pay(id, correctionFirst ? correction : wage);
        Pay(id, correctionFirst ? wage : correction);
        const Sums month = Saved(id);
        EXPECT_EQ(Of(month, {"300"}), -5000);
        EXPECT_EQ(Of(month, {"306"}), -2000);
        EXPECT_EQ(Of(month, {"307"}), -1500);
        EXPECT_EQ(Of(month, {"304"}), -750);
        EXPECT_EQ(Of(month, {"320", "313A", "314A"}), 0);
        EXPECT_EQ(ContributionAllowance(month), 0);
        EXPECT_EQ(Of(month, {"748"}), -40750);
        MonthLimitsHold(id, "both saved");
        LastPaymentSavedAgainDeletedAndTypedAgain(id, correctionFirst ? wage : correction);
    }
}

// Szel Ottó, a commission contract ("Adatsz. Alk. min." 41, boxes ticked,
// limit 44 700): 40 000 of fee on 25 July; on 10 August 20 000 (income
// 18 000) takes July to 54 000 and withholds its 9 990 (18.5 %); on 20
// August a correction of -20 000 gives it back. 10 August deleted and typed
// again withholds 9 990 again, settling the give-back. Each payment is told
// what its rows do, the fee's payment only once its fee is typed.
TEST_F(MonthSettlementTest, ACommissionContractsWordsFollowItsRows) {
    const std::string id = "00000000041";
    Employee(id, 0,
             {{"DG_NEV", "DG_BERFORM", "DG_ALKMIN", "DG_ALKMINADATSZ"}, {"Szel Ottó", "0", "9", "41"}});
    Loader();
    const std::string who =
        "A(z) 00000000041 törzsszámú dolgozó (Szel Ottó) megbízási jogviszonyának "
        "tárgyhavi jövedelme (";
    // The payment opened, its fee typed (none when 0) and saved; what was
    // said at the opening, after the fee and at the save.
    const auto pay = [&](double date, double fee) {
        std::vector<std::string> said[2];
        int at = 0;
        RunContext ctx = loader->Load(id, 7, date);
        ctx.message = [&](MessageKind, const std::string& t) { said[at].push_back(t); };
        ctx.HonapSzamfejtve = true;
        PayrollRun run(ctx);
        Szamf(run);
        at = 1;
        if (fee != 0) {
            // Its income part as the row dialog makes it, 90 %.
            SzamfejtRow row = TypedResultRow(run, ctx, "130", fee);
            row.SF_ADOALAP = row.SF_JARALAP = fee * 0.9;
            ctx.ModositottKod = "130";
            UjraSzamol(run, [&row](WorkingSet& ws) { ws.Post(-1, row); });
        }
        const std::vector<SzamfejtRow> startedFrom = SavedMonthRows(ctx);
        SaveRun(run, table, &startedFrom, [&](db::Table& t) { ToroltKifizetesVisszavetele(t, id, 7, date); });
        std::vector<std::string> out = {said[0].empty() ? "" : said[0].back(),
                                        said[1].empty() ? "" : said[1].back(), Words(id, 7, date).first};
        EXPECT_EQ(said[0].size(), out[0].empty() ? 0u : 1u);
        EXPECT_EQ(said[1].size(), out[1].empty() ? 0u : 1u);
        return out;
    };
    const double july25 = Day(7, 25), aug10 = Day(8, 10), aug20 = Day(8, 20);
    const std::string below36 =
        who + "36 000 Ft) nem éri el a biztosítási határt (44 700 Ft), a hónapban nem biztosított: ";
    EXPECT_EQ(pay(july25, 40000), (std::vector<std::string>{"", below36 + "a program járulékot nem von le.",
                                                            below36 + "a program járulékot nem von le."}));
    const std::string reached =
        who +
        "54 000 Ft) eléri a biztosítási határt (44 700 Ft), a hónapban biztosított: a "
        "hónap járulékait (9 990 Ft) ez a kifizetés vonja le.";
    EXPECT_EQ(pay(aug10, 20000), (std::vector<std::string>{"", reached, reached}));
    EXPECT_EQ(Words(id, 7, aug10).second, 9990);
    const std::string givesBack =
        below36 + "ez a kifizetés a hónap többi kifizetésén levont 9 990 Ft járulékot visszaadja.";
    EXPECT_EQ(pay(aug20, -20000), (std::vector<std::string>{"", givesBack, givesBack}));

    SavePaymentAgain(*loader, table, id, 7, aug10, Again::Deleted,
                     [&](db::Table& t) { ToroltKifizetesJeloles(t, id, 7, aug10); });
    const std::string settles =
        "ez a kifizetés a hónap többi kifizetésének járulékait rendezi: 9 990 Ft járulékot von le.";
    EXPECT_EQ(pay(aug10, 20000), (std::vector<std::string>{
                                     who +
                                         "18 000 Ft) nem éri el a biztosítási határt (44 700 Ft), a hónapban "
                                         "nem biztosított: " +
                                         settles,
                                     below36 + settles, below36 + settles}));
    EXPECT_EQ(Words(id, 7, aug10).second, 9990);
    double month = 0;
    for (double date : {july25, aug10, aug20}) month += Words(id, 7, date).second;
    EXPECT_EQ(month, 0);
}

// Random months (fixed seeds): a wage, bonuses and negative corrections paid
// on two to four dates, entered in a random order (a correction may come
// before the wage, alone in a negative month), one saved again, one deleted
// and the others computed again, then each computed anew as the form bids
// ("Számf. törlés", "Rögzítés", the payment again); some employees with an
// SZHA allowance (codes 06 and 18), some working 4 hours, some leaving in
// March. After every save but the deletion the month's tax, allowances,
// family contribution allowance, SZHA allowance and training levy are those
// of one payment of the month's sum, within the month's limits (a month
// whose base ends below zero, with and without the family allowance against
// the contributions and the first-marriage allowance, uses none and gives
// its contributions back whole); the deletion
// marks the others, and the month stays marked until the last of them is
// computed anew. Commission contracts' fees about the insurance limit make
// months insured in some orders of entry and not in others: their
// contributions too are those of one payment of the sum. Amounts are whole
// hundreds of forints times two, so the contributions each payment charges
// on its own add up to the month's to the forint.
TEST_F(MonthSettlementTest, AMonthInAnyOrderOfEntryIsOnePaymentOfItsSum) {
    std::mt19937 random(132);
    const auto between = [&random](int from, int to) {
        return std::uniform_int_distribution<int>(from, to)(random);
    };
    const auto amount = [&](int from, int to) { return 200.0 * between(from / 200, to / 200); };
    struct Month {
        std::string id;
        std::vector<Payment> payments;
        bool commission = false;
        bool correctionFirst = false;  // payment 1 a correction alone, entered first
    };
    std::vector<Month> months;
    for (int i = 0; i < 24; ++i) {
        Month m{"0000000" + std::to_string(1000 + i), {}};
        const double allowances[] = {0, 66670, 266660, 660000};
        const char* const szhaCodes[] = {"", "06", "18"};
        // An end date of the first-marriage allowance floors the base at 0:
        // only with the allowance, so that a month's base may be negative.
        const bool marriage = between(0, 1);
        Employee(m.id, amount(60000, 600000),
                 {{"DG_CSALKEDV", "DG_CSJARKEDVERV", "DG_ELSOHAZASOSSZ", "DG_ELSOHAZASVEGE", "DG_FOGYKEDV",
                   "DG_SZHAKEDVKOD", "DG_NAPIKOTORA", "DG_KILEPDAT"},
                  {std::to_string(int(allowances[between(0, 3)])), between(0, 3) ? "I" : "N",
                   marriage ? "33335" : "0", marriage ? "2020.12.31" : "", between(0, 3) ? "N" : "I",
                   szhaCodes[between(0, 2)], between(0, 3) ? "8" : "4",
                   between(0, 3) ? "" : "2019.03." + std::to_string(between(10, 28))}});
        std::vector<int> days = {25, 26, 27, 28, 29};
        for (int d = 1; d <= 25; ++d) days.push_back(31 + d);  // April
        std::shuffle(days.begin(), days.end(), random);
        const int count = between(2, 4);
        for (int p = 0; p < count; ++p) {
            Payment pay{days[p] <= 31 ? Day(3, days[p]) : Day(4, days[p] - 31),
                        {},
                        p == 0 ? BaseWage::Always : BaseWage::None};
            const int rows = between(p == 0 ? 0 : 1, 2);
            for (int r = 0; r < rows; ++r)
                pay.typed.push_back(between(0, 2)
                                        ? TypedRow{between(0, 1) ? "120" : "121", amount(200, 200000)}
                                        : TypedRow{"120", -amount(200, between(0, 1) ? 80000 : 300000)});
            m.payments.push_back(pay);
        }
        if (between(0, 2) == 0) {
            m.payments[1].typed = {TypedRow{"120", -amount(200, 300000)}};
            m.correctionFirst = true;
        }
        months.push_back(m);
    }
    // Months whose base ends below zero, with and without the family
    // allowance against the contributions and the first-marriage allowance:
    // the last payment a correction larger than the month's pay.
    std::mt19937 below(150);
    const auto belowAmount = [&below](int from, int to) {
        return 200.0 * std::uniform_int_distribution<int>(from / 200, to / 200)(below);
    };
    for (int i = 0; i < 4; ++i) {
        Month m{"0000000" + std::to_string(3000 + i), {}};
        const bool family = i % 2 == 1, marriage = i / 2 == 1;
        const double wage = belowAmount(100000, 400000);
        Employee(m.id, wage,
                 {{"DG_CSALKEDV", "DG_CSJARKEDVERV", "DG_ELSOHAZASOSSZ", "DG_ELSOHAZASVEGE"},
                  {family ? "266660" : "0", family ? "I" : "N", marriage ? "33335" : "0",
                   marriage ? "2020.12.31" : ""}});
        const double bonus = belowAmount(200, 60000);
        m.payments = {{Day(4, 5), {}, BaseWage::Always},
                      {Day(3, 28), {{"121", bonus}}, BaseWage::None},
                      {Day(4, 20), {{"120", -(wage + bonus + belowAmount(200, 100000))}}, BaseWage::None}};
        months.push_back(m);
    }
    // Commission contracts ("Adatsz. Alk. min." 41) without a wage, their
    // boxes ticked: fees and corrections about the 44 700 of the limit.
    std::mt19937 fees(41);
    const auto fee = [&fees](int from, int to) {
        return 200.0 * std::uniform_int_distribution<int>(from / 200, to / 200)(fees);
    };
    for (int i = 0; i < 8; ++i) {
        Month m{"0000000" + std::to_string(2000 + i), {}, true};
        Employee(m.id, 0, {{"DG_BERFORM", "DG_ALKMIN", "DG_ALKMINADATSZ"}, {"0", "9", "41"}});
        const int count = 2 + i % 3;
        for (int p = 0; p < count; ++p) {
            Payment pay{Day(4, 5 + 5 * p), {}, BaseWage::None};
            pay.typed.push_back({"130", p > 0 && fees() % 3 == 0 ? -fee(200, 30000) : fee(14000, 40000)});
            m.payments.push_back(pay);
        }
        months.push_back(m);
    }
    Loader();

    // The month as one payment of the sum of the saved payments' rows.
    const auto onePayment = [&](const Month& m, const std::vector<bool>& saved) {
        RunContext ctx = loader->Load(m.id, 3, Day(4, 30));
        ctx.message = [](MessageKind, const std::string&) {};
        ctx.HonapSzamfejtve = Of(Saved(m.id), {"100"}) == 0;
        ctx.savedRows.clear();
        PayrollRun run(ctx);
        Szamf(run);
        ctx.ModositottKod = "100";
        UjraSzamol(run, [&](WorkingSet& ws) {
            for (size_t p = 0; p < m.payments.size(); ++p)
                for (const TypedRow& t : m.payments[p].typed)
                    if (saved[p]) {
                        SzamfejtRow r = NewResultRow(run);
                        r.SF_JCKOD = t.code;
                        r.SF_OSSZEG = r.SF_ADOALAP = r.SF_JARALAP = t.amount;
                        ws.Post(-1, r);
                    }
        });
        Sums sums;
        for (const SzamfejtRow& r : run.rows.Rows()) sums[r.SF_JCKOD] += r.Osszeg();
        return sums;
    };
    const auto check = [&](const Month& m, const std::vector<bool>& saved, const std::string& when) {
        const Sums month = Saved(m.id), one = onePayment(m, saved);
        for (const char* code : {"320", "309", "313A", "314A", "315", "351", "327", "328"})
            EXPECT_EQ(Of(month, {code}), Of(one, {code})) << m.id << " " << when << " " << code;
        MonthLimitsHold(m.id, when);
        EXPECT_EQ(ContributionAllowance(month), ContributionAllowance(one)) << m.id << " " << when;
        EXPECT_EQ(Withheld(month), Withheld(one)) << m.id << " " << when;
        // A commission contract pays 18.5 % of the month's fees when they
        // reach the limit, and nothing below it; each payment's words follow
        // its rows.
        if (m.commission) {
            double fees = 0;
            for (size_t p = 0; p < saved.size(); ++p)
                if (saved[p]) fees += m.payments[p].typed.front().amount;
            EXPECT_EQ(Of(month, {"300", "304", "306", "307"}), fees >= 44700 ? fees * 37 / 200 : 0)
                << m.id << " " << when;
            for (size_t p = 0; p < saved.size(); ++p)
                if (saved[p])
                    WordsFollowRows(Words(m.id, 3, m.payments[p].date), fees >= 44700,
                                    m.id + " " + when + " payment " + std::to_string(p));
        }
    };

    for (const Month& m : months) {
        std::vector<size_t> order(m.payments.size());
        for (size_t p = 0; p < order.size(); ++p) order[p] = p;
        std::shuffle(order.begin(), order.end(), random);
        if (m.correctionFirst) std::iter_swap(order.begin(), std::find(order.begin(), order.end(), 1));
        std::vector<bool> saved(m.payments.size(), false);
        // The first saved gets the month's wage rows.
        const size_t wage = order.front();
        for (size_t p : order) {
            ASSERT_NO_THROW(Pay(m.id, m.payments[p])) << m.id;
            saved[p] = true;
            check(m, saved, "entered " + std::to_string(p));
        }
        const size_t again = order[size_t(between(0, int(order.size()) - 1))];
        ASSERT_NO_THROW(Again(m.id, m.payments[again].date, Again::Unchanged)) << m.id;
        check(m, saved, "saved again");
        const size_t deleted = order[size_t(between(0, int(order.size()) - 1))];
        ASSERT_NO_THROW(Delete(m.id, m.payments[deleted].date)) << m.id;
        saved[deleted] = false;
        std::set<double> left;
        for (size_t p = 0; p < saved.size(); ++p)
            if (saved[p]) left.insert(m.payments[p].date);
        EXPECT_EQ(Marked(m.id), left) << m.id;
        std::shuffle(order.begin(), order.end(), random);
        for (size_t p : order)
            if (saved[p]) {
                ASSERT_NO_THROW(Again(m.id, m.payments[p].date, Again::Recomputed)) << m.id;
                check(m, saved, "computed again " + std::to_string(p));
            }
        // Its rows loaded and saved again, a payment keeps its mark.
        EXPECT_EQ(Marked(m.id), left) << m.id;
        for (size_t p : order)
            if (saved[p]) {
                // The wage's payment brings its wage rows again.
                Payment anew = m.payments[p];
                if (p == wage && anew.baseWage == BaseWage::IfFirst) anew.baseWage = BaseWage::Always;
                ASSERT_NO_THROW(Delete(m.id, anew.date)) << m.id;
                ASSERT_NO_THROW(PayAnew(m.id, anew)) << m.id;
                check(m, saved, "computed anew " + std::to_string(p));
                left.erase(anew.date);
                EXPECT_EQ(Marked(m.id), left) << m.id << " computed anew " << p;
            }
    }
}

}  // namespace

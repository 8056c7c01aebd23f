// The 1908M run's word on who is insured: a commission contract whose
// contribution boxes contradict its month's income part, and a pensioner
// still charged, each computed by the payroll engine with the shipped pay
// items and declared as his boxes say.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "payroll/engine/Pipeline.h"
#include "payroll/engine/RunLoader.h"
#include "support/TaxId.h"
#include "tax/monthly/MABFixture.h"

namespace mabtest {
namespace {

using V = db::Variant;

class BiztositasTest : public MABTest {
protected:
    void SetUp() override {
        MABTest::SetUp();
        testsupport::AddRows("MHely_001", {"MH_KOD", "MH_NEV", "MH_KHKOD"}, {{"000001", "Iroda", "000100"}});
    }

    // An employee whose record gives a declaration and sheet 1908-08 its
    // occupation code; `boxes` ticks the four contribution boxes, `szha` the
    // social contribution tax.
    static void Employee(const std::string& id, const std::vector<std::pair<std::string, V>>& fields,
                         bool boxes, bool szha) {
        std::vector<std::string> header = {"DG_TORZSSZAM",    "DG_NEV",     "DG_ADOAZ",   "DG_MHKOD",
                                           "DG_JSORSZADATSZ", "DG_FEOR",    "DG_NYUGJAR", "DG_EGBIZJARTERM",
                                           "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_SZHA",    "DG_NYUGDIJAS"};
        const char* box = boxes ? "I" : "N";
        std::vector<V> row = {id,
                              "Próba " + id.substr(9),
                              testsupport::ValidTaxId("80000000" + id.substr(9)),
                              "000001",
                              "1",
                              "2422",
                              box,
                              box,
                              box,
                              box,
                              szha ? "I" : "N",
                              "N"};
        for (const auto& [field, value] : fields) {
            header.push_back(field);
            row.push_back(value);
        }
        testsupport::AddRows("Dolgozo_001", header, {row});
    }

    // The employee's month computed and saved for a payment date, with a
    // commission fee of `fee` as the row dialog gives it (none when 0); what
    // the run says goes into `said`.
    static void Pay(const std::string& id, int month, double date, double fee = 0,
                    std::vector<std::string>* said = nullptr) {
        payroll::RunLoader loader({AktualisAlias, "TR18", "001", 2019});
        payroll::RunContext ctx = loader.Load(id, month, date);
        ctx.message = [said](payroll::MessageKind, const std::string& t) {
            if (said) said->push_back(t);
        };
        ctx.HonapSzamfejtve = payroll::MonthAlreadyComputed(ctx);
        if (fee != 0)
            ctx.standingItems.push_back(payroll::FieldValues{
                {"RJ_DGTORZSSZAM", id}, {"RJ_JCKOD", "130"}, {"RJ_SORSZAM", 1}, {"RJ_OSSZEG", fee}});
        payroll::PayrollRun run(ctx);
        payroll::Szamf(run);
        db::Table szamfejt;
        szamfejt.DatabaseName = AktualisAlias;
        szamfejt.TableName = "Szamfejt_001";
        payroll::SaveRun(run, szamfejt);
    }

    // The run's message list, a month of the employees 00000000001 to 00000000099.
    std::vector<std::string> Run(int month) { return RunMonth(month); }

    // A field of the employee's first page of a sheet of the month ("-" without a page).
    static std::string First(const char* sheet, const std::string& id, int month, const char* field) {
        db::Query q;
        q.DatabaseName = AktualisAlias;
        q.SetSQL(std::string("SELECT ") + field + " FROM " + sheet +
                 "_001 WHERE TORZSSZAM = :t AND HONAP = :h ORDER BY rowid");
        q.ParamByName("t").SetAsString(id);
        q.ParamByName("h").SetAsInteger(month);
        q.Open();
        return q.Eof() ? "-" : q.Fields(0).AsString();
    }
};

const std::string kEleri = " törzsszámú dolgozó megbízási jogviszonyának tárgyhavi jövedelme (";

// Commission contracts ("41") of March: the income part is 90 % of the fee,
// of every payment date of the month; the limit 30 % of the minimum wage
// (44 700), a thirtieth of that (1 490) a day for a relation of part of the
// month. Boxes unticked in a month the income insures are named, and the
// declaration follows the boxes; a month below the limit is charged nothing
// and declared uninsured whatever the boxes say.
TEST_F(BiztositasTest, ACommissionContractOnTheWrongSideOfTheLimitIsNamed) {
    struct Case {
        const char* id;
        bool boxes;
        const char* belep;
        std::vector<double> fees;  // one a payment date, 10 April and 20 April
        std::string named;         // after the registration number; "" for nobody
        const char* uninsured;     // NEMBIZTOSITOTT of 1908-08
        const char* pension;       // S577C of 1908-09 ("-" without a page)
    };
    // clang-format off
    const Case cases[] = {
        {"00000000001", false, "2019.01.01", {200000}, kEleri + "180 000 Ft) eléri a biztosítási határt "
                                                       "(44 700 Ft), de a járulékai nincsenek bejelölve!", "X", "-"},
        {"00000000002", true,  "2019.01.01", {200000}, "",                                                    "",  "18000"},
        {"00000000003", true,  "2019.01.01", {40000},  "",                                                    "X", "-"},
        {"00000000004", false, "2019.03.16", {30000},  kEleri + "27 000 Ft) eléri a biztosítási határt "
                                                       "(23 840 Ft), de a járulékai nincsenek bejelölve!", "X", "-"},
        {"00000000005", false, "2019.01.01", {25000, 25000}, kEleri + "45 000 Ft) eléri a biztosítási határt "
                                                       "(44 700 Ft), de a járulékai nincsenek bejelölve!", "X", "-"},
        {"00000000006", false, "2019.01.01", {40000},  "",                                                    "X", "-"},
    };
    // clang-format on
    for (const Case& c : cases) {
        Employee(
            c.id,
            {{"DG_ALKMIN", "9"}, {"DG_BERFORM", "0"}, {"DG_ALKMINADATSZ", "41"}, {"DG_BELEPDAT", c.belep}},
            c.boxes, true);
        for (size_t i = 0; i < c.fees.size(); ++i)
            Pay(c.id, 3, os::EncodeDate(2019, 4, 10 + 10 * int(i)), c.fees[i]);
    }
    // With the boxes on: pension 10 %, health 4 % and 3 %, labour market
    // 1.5 % of 180 000; payable 200 000 − 27 000 of tax − 33 300.
    const std::map<std::string, long long> insured = Saved("00000000002", 3);
    for (const auto& [code, amount] : std::map<std::string, long long>{
             {"300", 18000}, {"306", 7200}, {"307", 5400}, {"304", 2700}, {"320", 27000}, {"750", 139700}})
        EXPECT_EQ(insured.count(code) ? insured.at(code) : -1, amount) << code;
    EXPECT_EQ(Saved("00000000001", 3).count("300"), 0u);
    EXPECT_EQ(Saved("00000000001", 3).at("750"), 173000);

    const std::vector<std::string> messages = Run(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Of(messages, c.id),
                  c.named.empty() ? std::vector<std::string>{}
                                  : std::vector<std::string>{"A \"" + std::string(c.id) + "\"" + c.named});
        EXPECT_EQ(First("MAB08", c.id, 3, "NEMBIZTOSITOTT"), c.uninsured);
        EXPECT_EQ(First("MAB09", c.id, 3, "S577C"), c.pension);
    }
}

// Szabó Éva's commission contract of 100 000 a month, its four boxes ticked:
// January, February and April reach the limit and are charged as an
// employee's month (10 %, 4 %, 3 % and 1.5 % of the 90 000 income part);
// March's fee of 40 000 (36 000) does not: the run charges no contribution
// and says so, she nets 40 000 less 15 % of 36 000, the 1908M names nothing
// and declares her uninsured, and April's pension takes no catch-up of it.
TEST_F(BiztositasTest, ACommissionContractsMonthBelowTheLimitIsChargedNothing) {
    const std::string e = "00000000031";
    Employee(
        e,
        {{"DG_ALKMIN", "9"}, {"DG_BERFORM", "0"}, {"DG_ALKMINADATSZ", "41"}, {"DG_BELEPDAT", "2019.01.01"}},
        true, true);
    const double fees[] = {100000, 100000, 40000, 100000};
    std::vector<std::string> said;
    for (int month = 1; month <= 4; ++month)
        Pay(e, month, os::EncodeDate(2019, month + 1, 10), fees[month - 1], month == 3 ? &said : nullptr);
    EXPECT_EQ(said, std::vector<std::string>{
                        "A(z) 00000000031 törzsszámú dolgozó (Próba 31) megbízási jogviszonyának tárgyhavi "
                        "jövedelme (36 000 Ft) nem éri el a biztosítási határt (44 700 Ft), a hónapban nem "
                        "biztosított: a program járulékot nem von le."});
    const std::map<std::string, long long> insured = {{"300", 9000}, {"306", 3600},  {"307", 2700},
                                                      {"304", 1350}, {"320", 13500}, {"750", 69850}};
    for (int month : {1, 2, 4}) {
        const std::map<std::string, long long> saved = Saved(e, month);
        for (const auto& [code, amount] : insured)
            EXPECT_EQ(saved.count(code) ? saved.at(code) : -1, amount) << month << " " << code;
    }
    const std::map<std::string, long long> march = Saved(e, 3);
    for (const char* code : {"300", "304", "306", "307", "700A", "706A", "707A"})
        EXPECT_EQ(march.count(code), 0u) << code;
    EXPECT_EQ(march.at("320"), 5400);
    EXPECT_EQ(march.at("750"), 34600);

    for (int month : {1, 3}) EXPECT_EQ(Of(Run(month), e), std::vector<std::string>{}) << month;
    EXPECT_EQ(First("MAB08", e, 1, "NEMBIZTOSITOTT"), "");
    EXPECT_EQ(First("MAB09", e, 1, "S577C"), "9000");
    EXPECT_EQ(First("MAB08", e, 3, "NEMBIZTOSITOTT"), "X");
    EXPECT_EQ(First("MAB09", e, 3, "S574C"), "-");
}

// A commission contract's March paid on two dates, entered in either order:
// the month is insured by the two fees together, or not, whichever came
// first. 20 000 and 30 000 (45 000 of income) are charged as one fee of
// 50 000 would be, though either alone was below the limit; 60 000 and a
// correction of -20 000 (36 000) are charged nothing, the correction
// entered after the fee giving back what the fee's payment withheld.
TEST_F(BiztositasTest, ACommissionContractsMonthIsInsuredByAllItsPaymentsInEitherOrder) {
    struct Case {
        double first, second;  // the fees of 10 April and of 20 April
        bool secondFirst;      // 20 April entered first
        std::map<std::string, long long> month;
        const char* uninsured;
        const char* pension;  // S577C
    };
    const std::map<std::string, long long> charged = {
        {"300", 4500}, {"306", 1800}, {"307", 1350}, {"304", 675}};
    const std::map<std::string, long long> none = {{"300", 0}, {"306", 0}, {"307", 0}, {"304", 0}};
    const Case cases[] = {
        {20000, 30000, false, charged, "", "4500"},
        {20000, 30000, true, charged, "", "4500"},
        {60000, -20000, false, none, "X", "-"},
        {60000, -20000, true, none, "X", "-"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string id = "0000000004" + std::to_string(i);
        SCOPED_TRACE(id);
        Employee(id,
                 {{"DG_ALKMIN", "9"},
                  {"DG_BERFORM", "0"},
                  {"DG_ALKMINADATSZ", "41"},
                  {"DG_BELEPDAT", "2019.01.01"}},
                 true, true);
        const double first = os::EncodeDate(2019, 4, 10), second = os::EncodeDate(2019, 4, 20);
        if (c.secondFirst) Pay(id, 3, second, c.second);
        Pay(id, 3, first, c.first);
        if (!c.secondFirst) Pay(id, 3, second, c.second);
        const std::map<std::string, long long> saved = Saved(id, 3);
        for (const auto& [code, amount] : c.month)
            EXPECT_EQ(saved.count(code) ? saved.at(code) : 0, amount) << code;
    }
    const std::vector<std::string> messages = Run(3);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string id = "0000000004" + std::to_string(i);
        SCOPED_TRACE(id);
        EXPECT_EQ(Of(messages, id), std::vector<std::string>{});
        EXPECT_EQ(First("MAB08", id, 3, "NEMBIZTOSITOTT"), cases[i].uninsured);
        EXPECT_EQ(First("MAB09", id, 3, "S577C"), cases[i].pension);
    }
}

// An employee retired from 1 April: "Nyugdíjas" ticked alone leaves him
// charged and named; with his boxes and code set as the README says he pays
// the tax alone and nobody is named.
TEST_F(BiztositasTest, APensionerStillChargedIsNamed) {
    struct Case {
        const char* id;
        bool boxes;
        const char* code;  // "Nyugdíjas (F2)"
        std::vector<std::string> named;
        std::map<std::string, long long> rows;  // -1: no row
    };
    const std::string a = "A \"00000000011\" törzsszámú ";
    // clang-format off
    const Case cases[] = {
        {"00000000011", true, "",
         {a + "nyugdíjas dolgozó \"Nyugdíjas\" mezője (\"Kötelezettségek\" fül) nincs kitöltve!",
          a + "dolgozó nyugdíjas, de a járulékai vagy az \"SZHA\" mezője be van jelölve!"},
         {{"300", 25000}, {"330", 48750}}},
        {"00000000012", false, "7", {},
         {{"320", 37500}, {"300", -1}, {"304", -1}, {"306", -1}, {"307", -1}, {"330", -1}, {"750", 212500}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        Employee(c.id,
                 {{"DG_ALKMIN", "1"},
                  {"DG_BERFORM", "1"},
                  {"DG_ALAPBER", 250000},
                  {"DG_NAPIKOTORA", 8},
                  {"DG_ALKMINADATSZ", "20"},
                  {"DG_BELEPDAT", "2015.01.01"},
                  {"DG_ERVENYKEZD", "2019.04.01"},
                  {"DG_NYUGDIJAS", "I"},
                  {"DG_NYUGALKMIN2", c.code[0] ? V(c.code) : V()}},
                 c.boxes, c.boxes);
        Pay(c.id, 4, os::EncodeDate(2019, 5, 10));
    }
    const std::vector<std::string> messages = Run(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Of(messages, c.id), c.named);
        const std::map<std::string, long long> saved = Saved(c.id, 4);
        for (const auto& [code, amount] : c.rows)
            EXPECT_EQ(saved.count(code) ? saved.at(code) : -1, amount) << code;
    }
}

// R, 400 000 a month, retires from 1 July: the version from then ticks
// "Nyugdíjas", unticks the four boxes and "SZHA" and sets "Nyugdíjas (F2)"
// 7, filed after June was declared. June run again declares June as before,
// insured with its pension base; July declares the pensioner.
TEST_F(BiztositasTest, AMonthIsDeclaredWithTheVersionValidInIt) {
    const std::string r = "00000000021";
    Employee(r,
             {{"DG_ALKMIN", "1"},
              {"DG_BERFORM", "1"},
              {"DG_ALAPBER", 400000},
              {"DG_NAPIKOTORA", 8},
              {"DG_HETIKOTORA", 40},
              {"DG_ALKMINADATSZ", "20"},
              {"DG_BELEPDAT", "2015.01.01"}},
             true, true);
    Pay(r, 5, os::EncodeDate(2019, 6, 10));
    Pay(r, 6, os::EncodeDate(2019, 7, 10));
    Run(5);
    Run(6);
    const std::vector<std::string> may = Month(r, 5), june = Month(r, 6);
    MABTablakZarasa();
    open = false;

    Retire(r, os::EncodeDate(2019, 7, 1));
    Pay(r, 7, os::EncodeDate(2019, 8, 10));
    for (int month : {5, 6, 7}) EXPECT_EQ(Run(month), std::vector<std::string>{}) << month;
    EXPECT_EQ(Month(r, 5), may);
    EXPECT_EQ(Month(r, 6), june);
    EXPECT_EQ(First("MAB09", r, 6, "ALKMIN1"), "0");
    EXPECT_EQ(First("MAB09", r, 6, "S574C"), "400000");
    EXPECT_EQ(First("MAB09", r, 6, "S577C"), "40000");
    EXPECT_EQ(First("MAB08", r, 6, "NEMBIZTOSITOTT"), "");
    EXPECT_EQ(First("MAB08", r, 7, "ALKMIN1"), "7");
    EXPECT_EQ(First("MAB08", r, 7, "NEMBIZTOSITOTT"), "X");
}

}  // namespace
}  // namespace mabtest

// Each day of a month under the version valid on it, in the payroll and the
// 1908M, entered at the desk in the bookkeeper's two orders: each version
// filed when it happens, or the month saved first on the old record, the
// version filed afterwards and the month the program names computed anew.
// Both orders save the same rows and declare the same records.
//
// G draws GYED all year; from 2019.09.11 she works beside it, part time
// (4 hours a day, 125 000 a month, "GYED-GYES melleti (F2)" 1), and her
// September's GYED is typed over the whole month as in every other. K, a
// commission contract of 120 000 ("Alk. min." 9, code 41), is insured from
// 2019.08.10. P, a part-timer (Alk. min. 2, 4 hours, 100 000), is taken on
// full time (Alk. min. 1, 8 hours, 200 000) from 2019.10.15. S (300 000 a
// month) retires on 2019.03.15, her sick leave typed over 11-20 March. O, a
// part-timer paid 1 500 an hour for 4 hours a day, is taken on full time (8
// hours) from 2019.11.18, her leave typed over 11-22 November. R (300 000 a
// month, 8 hours) goes part time (4 hours, 150 000) from 2019.11.22, his
// leave typed over the same days. T (300 000 a month) retires on the 20
// August holiday, her leave typed over 16-23 August. W (300 000 a month) is
// raised to 350 000 from 2019.09.16, working the whole month, and V alike
// with her leave typed over 12-17 September, across the raise. N (300 000 a
// month, the contribution boxes unticked) is insured from 2019.09.10, his
// leave typed over 9-11 September, across the change.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/SzamfejtettHonapok.h"
#include "platform/db/Query.h"
#include "platform/os/DayNumber.h"
#include "tax/monthly/MABLepesFixture.h"

namespace mabtest {
namespace {

using V = db::Variant;

const char* const kG = "00000000001";
const char* const kK = "00000000002";
const char* const kP = "00000000003";
const char* const kS = "00000000004";
const char* const kO = "00000000005";
const char* const kR = "00000000006";
const char* const kT = "00000000007";
const char* const kW = "00000000008";
const char* const kV = "00000000009";
const char* const kN = "00000000010";

double D(int month, int day) { return os::EncodeDate(2019, month, day); }

// An employee, his version and the rows his month is typed with.
struct Story {
    std::string id;
    int month;
    Fields record;   // the record before the version, besides the fields every employee has
    double from;     // the version's first day
    Fields changes;  // what the version changes
    std::vector<Typed> typed;
    double fee = 0;  // a commission fee of the month, a standing item
};

// Built when first asked for: the day numbers are not known before the
// program starts.
const std::vector<Story>& Stories() {
    // 300 000 a month for 8 hours a day, and a retirement as the employee
    // form files it.
    static const Fields fullTime = {{"DG_ALKMIN", "1"},     {"DG_BERFORM", "1"},   {"DG_ALAPBER", 300000},
                                    {"DG_NAPIKOTORA", 8},   {"DG_HETIKOTORA", 40}, {"DG_ALKMINADATSZ", "20"},
                                    {"DG_NYUGALKMIN2", V()}};
    static const Fields retires = {{"DG_NYUGDIJAS", "I"},    {"DG_NYUGALKMIN2", "7"},  {"DG_NYUGJAR", "N"},
                                   {"DG_EGBIZJARTERM", "N"}, {"DG_EGBIZJARPENZ", "N"}, {"DG_MPJDOLG", "N"},
                                   {"DG_SZHA", "N"}};
    static const std::vector<Story> stories = {
        {kG,
         9,
         {{"DG_ALKMIN", "1"},
          {"DG_BERFORM", "1"},
          {"DG_ALAPBER", 300000},
          {"DG_NAPIKOTORA", 8},
          {"DG_HETIKOTORA", 40},
          {"DG_ALKMINADATSZ", "20"},
          {"DG_GYEDGYESMELLETTI", V()}},
         D(9, 11),
         {{"DG_ALKMIN", "2"},
          {"DG_ALAPBER", 125000},
          {"DG_NAPIKOTORA", 4},
          {"DG_HETIKOTORA", 20},
          {"DG_GYEDGYESMELLETTI", "1"}},
         {{"205", 0, 30, D(9, 1), D(9, 30)}}},
        {kK,
         8,
         {{"DG_ALKMIN", "9"},
          {"DG_BERFORM", "0"},
          {"DG_ALKMINADATSZ", "41"},
          {"DG_NYUGJAR", "N"},
          {"DG_EGBIZJARTERM", "N"},
          {"DG_EGBIZJARPENZ", "N"},
          {"DG_MPJDOLG", "N"}},
         D(8, 10),
         {{"DG_NYUGJAR", "I"}, {"DG_EGBIZJARTERM", "I"}, {"DG_EGBIZJARPENZ", "I"}, {"DG_MPJDOLG", "I"}},
         {},
         120000},
        {kP,
         10,
         {{"DG_ALKMIN", "2"},
          {"DG_BERFORM", "1"},
          {"DG_ALAPBER", 100000},
          {"DG_NAPIKOTORA", 4},
          {"DG_HETIKOTORA", 20},
          {"DG_ALKMINADATSZ", "20"}},
         D(10, 15),
         {{"DG_ALKMIN", "1"}, {"DG_ALAPBER", 200000}, {"DG_NAPIKOTORA", 8}, {"DG_HETIKOTORA", 40}},
         {}},
        {kS, 3, fullTime, D(3, 15), retires, {{"103", 0, 7, D(3, 11), D(3, 20)}}},
        {kO,
         11,
         {{"DG_ALKMIN", "2"},
          {"DG_BERFORM", "2"},
          {"DG_ALAPBER", 1500},
          {"DG_NAPIKOTORA", 4},
          {"DG_HETIKOTORA", 20},
          {"DG_ALKMINADATSZ", "20"}},
         D(11, 18),
         {{"DG_ALKMIN", "1"}, {"DG_NAPIKOTORA", 8}, {"DG_HETIKOTORA", 40}},
         {{"109", 0, 10, D(11, 11), D(11, 22)}}},
        {kR,
         11,
         fullTime,
         D(11, 22),
         {{"DG_ALKMIN", "2"}, {"DG_ALAPBER", 150000}, {"DG_NAPIKOTORA", 4}, {"DG_HETIKOTORA", 20}},
         {{"109", 0, 10, D(11, 11), D(11, 22)}}},
        {kT, 8, fullTime, D(8, 20), retires, {{"109", 0, 4, D(8, 16), D(8, 23)}}},
        {kW, 9, fullTime, D(9, 16), {{"DG_ALAPBER", 350000}}, {}},
        {kV, 9, fullTime, D(9, 16), {{"DG_ALAPBER", 350000}}, {{"109", 0, 4, D(9, 12), D(9, 17)}}},
        {kN,
         9,
         {{"DG_ALKMIN", "1"},
          {"DG_BERFORM", "1"},
          {"DG_ALAPBER", 300000},
          {"DG_NAPIKOTORA", 8},
          {"DG_HETIKOTORA", 40},
          {"DG_ALKMINADATSZ", "20"},
          {"DG_NYUGJAR", "N"},
          {"DG_EGBIZJARTERM", "N"},
          {"DG_EGBIZJARPENZ", "N"},
          {"DG_MPJDOLG", "N"}},
         D(9, 10),
         {{"DG_NYUGJAR", "I"}, {"DG_EGBIZJARTERM", "I"}, {"DG_EGBIZJARPENZ", "I"}, {"DG_MPJDOLG", "I"}},
         {{"109", 0, 3, D(9, 9), D(9, 11)}}},
    };
    return stories;
}

class VersionDaysTest : public MABLepesTest {
protected:
    void SetUp() override {
        MABLepesTest::SetUp();
        testsupport::AddRows("Cegek", {"CG_KOD", "CG_TAVDIJ"}, {{"001", "I"}});
        testsupport::AddRows("MHely_001", {"MH_KOD", "MH_NEV", "MH_KHKOD"}, {{"000001", "Iroda", "000100"}});
    }

    // The employee's record before the version: insured, the boxes ticked
    // unless the story says otherwise.
    static void Record(const Story& s) {
        Fields fields = {{"DG_NEV", "Teszt " + s.id.substr(10)},
                         {"DG_ADOAZ", "80000000" + s.id.substr(8)},
                         {"DG_MHKOD", "000001"},
                         {"DG_JSORSZADATSZ", 1},
                         {"DG_MUNKAREND", "1"},
                         {"DG_FEOR", "2422"},
                         {"DG_BELEPDAT", V(os::EncodeDate(2015, 1, 1))},
                         {"DG_ERVENYKEZD", V()},
                         {"DG_NYUGDIJAS", "N"},
                         {"DG_NYUGJAR", "I"},
                         {"DG_EGBIZJARTERM", "I"},
                         {"DG_EGBIZJARPENZ", "I"},
                         {"DG_MPJDOLG", "I"},
                         {"DG_SZHA", "I"}};
        fields.insert(fields.end(), s.record.begin(), s.record.end());
        std::vector<std::string> header{"DG_TORZSSZAM"};
        std::vector<V> row{V(s.id)};
        for (const auto& [name, value] : fields) {
            // A later field of the story overrides the default.
            auto it = std::find(header.begin(), header.end(), name);
            if (it != header.end()) {
                row[size_t(it - header.begin())] = value;
                continue;
            }
            header.push_back(name);
            row.push_back(value);
        }
        testsupport::AddRows("Dolgozo_001", header, {row});
        if (s.fee != 0)
            testsupport::AddRows("RJogcim_001",
                                 {"RJ_DGTORZSSZAM", "RJ_JCKOD", "RJ_SORSZAM", "RJ_DGNEV", "RJ_OSSZEG"},
                                 {{s.id, "130", 1, "Teszt", s.fee}});
    }

    // The story's month computed with its rows typed and saved; with
    // `late`, first on the old record, the version filed afterwards as the
    // employee form files it (marking the saved months it touches), and
    // the months it names computed anew ("Számf. törlés", "Rögzítés", the
    // month again).
    void Enter(const Story& s, bool late) {
        Record(s);
        const double date = D(s.month, os::DaysInMonth(2019, s.month));
        std::vector<int> touched;
        for (int m = s.month; m <= 12; ++m) touched.push_back(m);
        if (!late) FileVersion(s.id, s.from, s.changes);
        SaveMonth(s.id, s.month, date, s.typed, false);
        if (!late) return;
        FileVersion(s.id, s.from, s.changes, "001", touched);
        ASSERT_EQ(UjraszamolandoHonapok(s.id), std::vector<int>{s.month});
        SaveMonth(s.id, s.month, date, {}, true);
        SaveMonth(s.id, s.month, date, s.typed, false);
        EXPECT_EQ(UjraszamolandoHonapok(s.id), std::vector<int>{});
    }

    // What both orders must agree on: the month's saved rows (code, amount,
    // bases, days, dates) and the hours of each code, its 1908M records, and
    // what the run says of the employee.
    struct Result {
        std::vector<std::string> rows, records, named;
        std::map<std::string, double> hours;
    };
    Result Month(const Story& s) {
        Result r;
        // Without the month, which every line would start with.
        for (const std::string& line : SavedLines(s.id, s.month))
            r.rows.push_back(line.substr(line.find(' ') + 1));
        db::Query q;
        q.DatabaseName = AktualisAlias;
        q.SetSQL("SELECT SF_JCKOD, SF_ORA FROM Szamfejt_001 WHERE SF_DGTORZSSZAM = :t AND SF_HONAP = :h");
        q.ParamByName("t").SetAsString(s.id);
        q.ParamByName("h").SetAsInteger(s.month);
        q.EachRow([&r](const db::Record& row) { r.hours[row[0].ToString()] += row[1].ToDouble(); });
        r.named = Of(RunMonth(s.month), s.id);
        r.records = MABTest::Month(s.id, s.month);
        return r;
    }

    // Both orders entered, compared, and the natural one's result.
    Result EitherOrder(const Story& s) {
        Enter(s, false);
        const Result natural = Month(s);
        StartAgain();
        Enter(s, true);
        const Result late = Month(s);
        EXPECT_EQ(late.rows, natural.rows);
        EXPECT_EQ(late.hours, natural.hours);
        EXPECT_EQ(late.records, natural.records);
        EXPECT_EQ(late.named, natural.named);
        return natural;
    }

    // The rows of the result of the codes given.
    static std::vector<std::string> Rows(const Result& r, const std::vector<std::string>& codes) {
        std::vector<std::string> out;
        for (const std::string& row : r.rows)
            if (std::find(codes.begin(), codes.end(), row.substr(0, row.find(' '))) != codes.end())
                out.push_back(row);
        return out;
    }

    // The month's saved amounts of the codes given (-1: none saved).
    static void ExpectSaved(const std::string& id, int month, const std::map<std::string, long long>& want) {
        const std::map<std::string, long long> saved = Saved(id, month);
        for (const auto& [code, amount] : want)
            EXPECT_EQ(saved.count(code) ? saved.at(code) : -1, amount) << code;
    }

    static std::string Cell(const PageCells& page, const char* field) {
        const auto it = page.find(field);
        return it == page.end() ? "" : it->second;
    }
};

// G's September: the GYED typed over the month takes the days of 1-10
// September off her old wage's row, and her work of 11-30 September (14 of
// 21 working days) is paid: 125 000 / 21 × 14 = 83 333. Tax 15 % 12 500,
// pension 10 % 8 333, health 4 % 3 333 and 3 % 2 500, labour market 1.5 %
// 1 250; net 55 417; SZHA 17.5 % 14 583, training levy 1.5 % 1 250. The
// 1908M: the GYED of 1-10 September on the first part's page (526, no
// "Tbj. nem bizt."), that of 11-30 beside work on the second's (544), which
// alone bears contributions and has the 1908-09 page.
TEST_F(VersionDaysTest, WorkBesideGyedFromInsideTheMonthIsPaidAndDeclared) {
    const Result g = EitherOrder(Stories()[0]);
    EXPECT_EQ(Rows(g, {"100", "205"}),
              (std::vector<std::string>{"100 0 0 0 0 2019.09.01 2019.09.10",
                                        "100 83333 83333 83333 14 2019.09.11 2019.09.30",
                                        "205 0 0 0 30 2019.09.01 2019.09.30"}))
        << testing::PrintToString(g.rows);
    ExpectSaved(kG, 9,
                {{"320", 12500},
                 {"300", 8333},
                 {"306", 3333},
                 {"307", 2500},
                 {"304", 1250},
                 {"748", 55417},
                 {"330", 14583},
                 {"351", 1250}});
    EXPECT_TRUE(g.named.empty()) << testing::PrintToString(g.named);

    const std::vector<PageCells> p08 = Read("MAB08", kG);
    ASSERT_EQ(p08.size(), 2u);
    EXPECT_EQ(Cell(p08[0], "BIZIG"), "2019.09.10");
    EXPECT_EQ(Cell(p08[0], "S526A"), "10");
    EXPECT_EQ(Cell(p08[0], "S526B"), "2019.09.01");
    EXPECT_EQ(Cell(p08[0], "S526C"), "2019.09.10");
    EXPECT_EQ(Cell(p08[0], "S544B"), "");
    EXPECT_EQ(Cell(p08[0], "NEMBIZTOSITOTT"), "");
    EXPECT_EQ(Cell(p08[0], "S542B"), "N");
    EXPECT_EQ(Cell(p08[1], "BIZTOL"), "2019.09.11");
    EXPECT_EQ(Cell(p08[1], "S526A"), "");
    EXPECT_EQ(Cell(p08[1], "S544B"), "2019.09.11");
    EXPECT_EQ(Cell(p08[1], "S544C"), "2019.09.30");
    EXPECT_EQ(Cell(p08[1], "S523A"), "20");
    EXPECT_EQ(Cell(p08[1], "S542B"), "I");
    const std::vector<PageCells> p09 = Read("MAB09", kG);
    ASSERT_EQ(p09.size(), 1u);
    EXPECT_EQ(Cell(p09[0], "BIZTOL"), "2019.09.11");
    EXPECT_EQ(Cell(p09[0], "BIZIG"), "2019.09.30");
    for (const char* c : {"S564C", "S568C", "S572C", "S574C"}) EXPECT_EQ(Cell(p09[0], c), "83333") << c;
}

// K's August: insured from the 10th, her fee undated and charged by the
// month's last version. The page of 1-9 August has no 1908-09 page of its
// period: not insured ("Tbj. nem bizt." X), as the months before were; a
// month without a base-wage row is never named to compute anew.
TEST_F(VersionDaysTest, ACommissionContractsUninsuredDaysAreDeclaredSo) {
    const Result k = EitherOrder(Stories()[1]);
    for (const std::string& m : k.named) EXPECT_EQ(m.find("újra kell számfejteni"), std::string::npos) << m;
    const std::vector<PageCells> p08 = Read("MAB08", kK);
    ASSERT_EQ(p08.size(), 2u);
    EXPECT_EQ(Cell(p08[0], "BIZIG"), "2019.08.09");
    EXPECT_EQ(Cell(p08[0], "NEMBIZTOSITOTT"), "X");
    EXPECT_EQ(Cell(p08[1], "BIZTOL"), "2019.08.10");
    EXPECT_EQ(Cell(p08[1], "NEMBIZTOSITOTT"), "");
    const std::vector<PageCells> p09 = Read("MAB09", kK);
    ASSERT_EQ(p09.size(), 1u);
    EXPECT_EQ(Cell(p09[0], "BIZTOL"), "2019.08.10");
    EXPECT_EQ(Cell(p09[0], "S564C"), "108000");
}

// P's October (22 working days, 10 before the 15th): 100 000 / 22 × 10 =
// 45 454.55 and 200 000 / 22 × 12 = 109 090.91, the month 154 545.45
// rounded once (the last row takes the forint), tax 15 % of it 23 182.
// Each part's 1908-08 page carries its own weekly hours (20 in row 523, 40
// in 524); both bear contributions, so 1908-09 is the month's one page and
// the run says so. The full-time part has no proportional service time.
TEST_F(VersionDaysTest, APartTimerTakenOnFullTimeIsPaidEachPartAtItsOwnTerms) {
    const Result p = EitherOrder(Stories()[2]);
    EXPECT_EQ(Rows(p, {"100", "102"}),
              (std::vector<std::string>{"100 45455 45455 45455 10 2019.10.01 2019.10.14",
                                        "100 109090 109090 109090 12 2019.10.15 2019.10.31"}));
    EXPECT_EQ(Saved(kP, 10).at("320"), 23182);
    ASSERT_EQ(p.named.size(), 1u) << testing::PrintToString(p.named);
    EXPECT_NE(p.named[0].find("több része is járulékköteles"), std::string::npos) << p.named[0];
    const std::vector<PageCells> p08 = Read("MAB08", kP);
    ASSERT_EQ(p08.size(), 2u);
    const struct {
        const char *tol, *ig, *row, *hours, *service;
    } pages[] = {{"2019.10.01", "2019.10.14", "S523A", "20", "I"},
                 {"2019.10.15", "2019.10.31", "S524A", "40", "N"}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(pages[i].tol);
        EXPECT_EQ(Cell(p08[i], "BIZTOL"), pages[i].tol);
        EXPECT_EQ(Cell(p08[i], "BIZIG"), pages[i].ig);
        EXPECT_EQ(Cell(p08[i], pages[i].row), pages[i].hours);
        EXPECT_EQ(Cell(p08[i], "S542B"), pages[i].service);
    }
    EXPECT_EQ(Cell(p08[0], "S524A"), "");
    EXPECT_EQ(Cell(p08[1], "S523A"), "");
    const std::vector<PageCells> p09 = Read("MAB09", kP);
    ASSERT_EQ(p09.size(), 1u);
    EXPECT_EQ(Cell(p09[0], "S564C"), "154545");
}

// S's March (20 working days, the 15th a holiday): the sick leave's 7
// working days at 70 % of 300 000 / 20 come to 73 500, of which the 4 days
// before her retirement, 42 000, bear contributions, beside her wage of 1-14
// March (6 days, 90 000): every base is 132 000. Pension 10 % 13 200,
// health 4 % 5 280 and 3 % 3 960, labour market 1.5 % 1 980; SZHA 19.5 %
// 25 740, training levy 1.5 % 1 980; tax 15 % of 268 500 = 40 275, net
// 203 805. The 1908-09 page of 1-14 March declares the same base.
TEST_F(VersionDaysTest, ASickLeaveAcrossTheRetirementBearsContributionsForTheDaysBeforeIt) {
    const Result s = EitherOrder(Stories()[3]);
    EXPECT_EQ(Rows(s, {"100", "103"}),
              (std::vector<std::string>{"100 90000 90000 90000 6 2019.03.01 2019.03.14",
                                        "100 105000 105000 105000 7 2019.03.15 2019.03.31",
                                        "103 73500 73500 73500 7 2019.03.11 2019.03.20"}))
        << testing::PrintToString(s.rows);
    ExpectSaved(kS, 3,
                {{"300", 13200},
                 {"306", 5280},
                 {"307", 3960},
                 {"304", 1980},
                 {"330", 25740},
                 {"351", 1980},
                 {"320", 40275},
                 {"748", 203805}});
    const std::vector<PageCells> p09 = Read("MAB09", kS);
    ASSERT_EQ(p09.size(), 1u);
    EXPECT_EQ(Cell(p09[0], "BIZIG"), "2019.03.14");
    for (const char* c : {"S564C", "S568C", "S572C", "S574C"}) EXPECT_EQ(Cell(p09[0], c), "132000") << c;
}

// O's November (20 working days, the 1st a paid holiday): her leave's 5
// days at 4 hours and 5 at 8 are 60 hours, 90 000 at 1 500 an hour; the
// base-wage rows pay 5 days at 4 hours (30 000), the holiday's 4 hours
// (6 000) and 5 days at 8 hours (60 000). Gross 186 000: tax 15 % 27 900,
// pension 10 % 18 600, health 4 % 7 440 and 3 % 5 580, labour market 1.5 %
// 2 790, net 123 690; SZHA 17.5 % 32 550. Both parts bear contributions:
// one 1908-09 page of 186 000.
TEST_F(VersionDaysTest, AnHourlyLeaveAcrossAChangeOfTheDailyHoursIsPaidEachDaysHours) {
    const Result o = EitherOrder(Stories()[4]);
    EXPECT_EQ(
        Rows(o, {"101", "102F", "109"}),
        (std::vector<std::string>{
            "101 30000 30000 30000 5 2019.11.01 2019.11.17", "101 60000 60000 60000 5 2019.11.18 2019.11.30",
            "102F 6000 6000 6000 1 2019.11.01 2019.11.17", "109 90000 90000 90000 10 2019.11.11 2019.11.22"}))
        << testing::PrintToString(o.rows);
    EXPECT_EQ(o.hours.at("109"), 60);
    ExpectSaved(kO, 11,
                {{"270", 186000},
                 {"320", 27900},
                 {"300", 18600},
                 {"306", 7440},
                 {"307", 5580},
                 {"304", 2790},
                 {"748", 123690},
                 {"330", 32550}});
    const std::vector<PageCells> p09 = Read("MAB09", kO);
    ASSERT_EQ(p09.size(), 1u);
    for (const char* c : {"S564C", "S568C", "S572C", "S574C"}) EXPECT_EQ(Cell(p09[0], c), "186000") << c;
}

// R's November: his leave's 9 days at 8 hours and 1 at 4 are 76 hours, its
// amount each day's wage, 9 × 300 000 / 20 + 150 000 / 20 = 142 500, beside
// 5 days of each wage's base-wage row (75 000 and 37 500).
TEST_F(VersionDaysTest, AMonthlyLeaveAcrossAChangeOfTheDailyHoursShowsEachDaysHours) {
    const Result r = EitherOrder(Stories()[5]);
    EXPECT_EQ(Rows(r, {"100", "109"}),
              (std::vector<std::string>{"100 75000 75000 75000 5 2019.11.01 2019.11.21",
                                        "100 37500 37500 37500 5 2019.11.22 2019.11.30",
                                        "109 142500 142500 142500 10 2019.11.11 2019.11.22"}))
        << testing::PrintToString(r.rows);
    EXPECT_EQ(r.hours.at("109"), 76);
    EXPECT_EQ(r.hours.at("100"), 5 * 8 + 5 * 4);
}

// T's August (21 working days: the 10th worked, the 19th and 20th not):
// 12 days before her retirement and 5 after on the base-wage rows, 4 on her
// leave (the 16th, 21-23), each day 300 000 / 21. Rounded each on its own
// they would pay 171 429 + 71 429 + 57 143 = 300 001. The leave's day
// before the retirement bears contributions, a quarter of it in whole
// forints, 14 286: the insured days are worth 13 × 300 000 / 21 =
// 185 714.29, so the insured base-wage row takes the forint, 171 428, and
// the 1908-09 page declares 185 714, the pension of 10 % that base's,
// 18 571. The month's totals and its tax (15 %, 45 000) are the wage's.
TEST_F(VersionDaysTest, AMonthlyWageSplitByAVersionAndALeaveSumsToTheWage) {
    const Result t = EitherOrder(Stories()[6]);
    EXPECT_EQ(Rows(t, {"100", "109"}),
              (std::vector<std::string>{"100 171428 171428 171428 12 2019.08.01 2019.08.19",
                                        "100 71429 71429 71429 5 2019.08.20 2019.08.31",
                                        "109 57143 57143 57143 4 2019.08.16 2019.08.23"}))
        << testing::PrintToString(t.rows);
    ExpectSaved(kT, 8, {{"270", 300000}, {"271", 300000}, {"320", 45000}, {"300", 18571}});
    const std::vector<PageCells> p09 = Read("MAB09", kT);
    ASSERT_EQ(p09.size(), 1u);
    EXPECT_EQ(Cell(p09[0], "BIZIG"), "2019.08.19");
    for (const char* c : {"S564C", "S568C", "S572C", "S574C"}) EXPECT_EQ(Cell(p09[0], c), "185714") << c;
}

// W's September (21 working days, 10 before the raise): 10 × 300 000 / 21
// + 11 × 350 000 / 21 = 326 190.48, rounded once for the month. V's leave
// takes two days of each wage (61 904.76, rounded 61 905) and her base-wage
// rows 8 and 9 days (114 285.71 and 150 000): rounded each on its own
// 326 191, but the month is worth the same as W's, and the last base-wage
// row gives the forint back. Gross, tax (15 %, 48 929) and base the same.
TEST_F(VersionDaysTest, ARaiseInsideTheMonthPaysTheSameWhetherADayIsWorkedOrOnLeave) {
    const auto sameMonth = [this](const char* id) {
        SCOPED_TRACE(id);
        ExpectSaved(id, 9, {{"270", 326190}, {"320", 48929}, {"300", 32619}});
        const std::vector<PageCells> p09 = Read("MAB09", id);
        ASSERT_EQ(p09.size(), 1u);
        EXPECT_EQ(Cell(p09[0], "S574C"), "326190");
    };
    const Result w = EitherOrder(Stories()[7]);
    EXPECT_EQ(Rows(w, {"100", "109"}),
              (std::vector<std::string>{"100 142857 142857 142857 10 2019.09.01 2019.09.15",
                                        "100 183333 183333 183333 11 2019.09.16 2019.09.30"}))
        << testing::PrintToString(w.rows);
    sameMonth(kW);
    StartAgain();
    const Result v = EitherOrder(Stories()[8]);
    EXPECT_EQ(Rows(v, {"100", "109"}),
              (std::vector<std::string>{"100 114286 114286 114286 8 2019.09.01 2019.09.15",
                                        "100 149999 149999 149999 9 2019.09.16 2019.09.30",
                                        "109 61905 61905 61905 4 2019.09.12 2019.09.17"}))
        << testing::PrintToString(v.rows);
    sameMonth(kV);
}

// N's September: uninsured 1-9 September (6 working days), insured from the
// 10th (15). His leave takes the 9th and 10-11 September, 42 857 in all, a
// third of it, 14 286, on the uninsured day. The insured days are worth
// 15 × 300 000 / 21 = 214 285.71: their base-wage row of 13 days takes the
// forint (185 715 beside the leave's 28 571), and the uninsured row gives it
// (71 428 beside 14 286, 85 714 for days worth 85 714.29); the month pays
// the wage. The 1908-09 declares the insured base 214 286, the pension of
// 10 % on it 21 429.
TEST_F(VersionDaysTest, EachInsurancePartOfASplitMonthIsItsOwnDaysWorthRounded) {
    const Result n = EitherOrder(Stories()[9]);
    EXPECT_EQ(Rows(n, {"100", "109"}),
              (std::vector<std::string>{"100 71428 71428 71428 5 2019.09.01 2019.09.09",
                                        "100 185715 185715 185715 13 2019.09.10 2019.09.30",
                                        "109 42857 42857 42857 3 2019.09.09 2019.09.11"}))
        << testing::PrintToString(n.rows);
    ExpectSaved(kN, 9, {{"270", 300000}, {"300", 21429}});
    const std::vector<PageCells> p09 = Read("MAB09", kN);
    ASSERT_EQ(p09.size(), 1u);
    EXPECT_EQ(Cell(p09[0], "BIZTOL"), "2019.09.10");
    for (const char* c : {"S564C", "S568C", "S572C", "S574C"}) EXPECT_EQ(Cell(p09[0], c), "214286") << c;
}

}  // namespace
}  // namespace mabtest

#include <filesystem>

#include "payroll/engine/ItemAmounts.h"
#include "platform/os/DayNumber.h"
#include "support/Golden.h"
#include "support/TestCompany.h"

using namespace payroll;
using namespace enginetest;

namespace {

// Ten employees of one company computed and saved for March 2019: monthly
// and hourly wages, standing items of the three passes, a family allowance,
// a pension fund member, an entrepreneur, EKHO, an SZHA allowance, a second
// payment date, an entry in the month and an absence paid earlier.
class GoldenRunTest : public testsupport::HomeTest {
protected:
    void SetUp() override {
        const std::string folder = home.Path() + "/Tavrina/2019";
        std::filesystem::create_directories(folder);
        db::Engine::AddStandardAlias("TR19", folder);
        MakeTestCompany("TR19");
        // 15 March is a paid holiday in every schedule.
        db::Table naptar;
        naptar.DatabaseName = "TR19";
        naptar.TableName = "Naptar";
        naptar.Open();
        ASSERT_TRUE(naptar.Locate("NT_DATUM", db::Variant(os::EncodeDate(2019, 3, 15))));
        naptar.Edit();
        naptar.FieldByName("NT_ERTEK").SetAsString("2");
        for (int i = 1; i <= 9; ++i) naptar.FieldByName("NT_ERTEK" + std::to_string(i)).SetAsString("2");
        naptar.Post();

        // clang-format off
        WriteRows("TR19", "Dolgozo_001", {
            {"DG_TORZSSZAM", "DG_NEV",            "DG_MHKOD", "DG_BELEPDAT", "DG_BERFORM", "DG_ALKMIN", "DG_ALAPBER", "DG_NAPIKOTORA", "DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_SZHA", "DG_ERDEKTAGD", "DG_CSALKEDV", "DG_CSJARKEDVERV", "DG_MNYP", "DG_SZHAKEDVKOD", "DG_VALLALKMINBER", "DG_ALKMINADATSZ", "DG_SZABKER", "DG_BETEGSZABKER"},
            {"00001", "Havi Anna",         "000001", "2015.01.01", "1", "1", "300000", "8", "I", "I", "I", "N", "I", "I", "",       "",  "",     "",   "",       "",   "20", "15"},
            {"00002", "Órabéres Béla",     "000001", "2015.01.01", "2", "1", "1500",   "8", "I", "I", "I", "N", "I", "",  "",       "",  "",     "",   "",       "",   "20", "15"},
            {"00003", "Családos Cecília",  "000001", "2015.01.01", "1", "1", "250000", "8", "I", "I", "I", "N", "I", "",  "133340", "I", "",     "",   "",       "",   "20", "15"},
            {"00004", "Pénztártag Dénes",  "000001", "2015.01.01", "1", "1", "400000", "8", "I", "I", "I", "N", "I", "",  "",       "",  "0101", "",   "",       "",   "20", "15"},
            {"00005", "Vállalkozó Elemér", "000001", "2015.01.01", "0", "6", "0",      "8", "I", "I", "I", "I", "I", "",  "",       "",  "",     "",   "200000", "30", "20", "15"},
            {"00006", "Ekhós Ferenc",      "000001", "2015.01.01", "1", "1", "200000", "8", "I", "I", "I", "N", "I", "",  "",       "",  "",     "",   "",       "",   "20", "15"},
            {"00007", "Részmunkás Gizella","000001", "2015.01.01", "1", "1", "150000", "4", "I", "I", "I", "N", "I", "",  "",       "",  "",     "06", "",       "",   "20", "15"},
            {"00008", "Kétszer Hugó",      "000001", "2015.01.01", "1", "1", "300000", "8", "I", "I", "I", "N", "I", "",  "",       "",  "",     "",   "",       "",   "20", "15"},
            {"00009", "Belépő Ilona",      "000001", "2019.03.11", "1", "1", "240000", "8", "I", "I", "I", "N", "I", "",  "",       "",  "",     "20", "",       "",   "20", "15"},
            {"00010", "Ötös Jenő",         "000001", "2015.01.01", "2", "5", "1200",   "8", "I", "I", "I", "N", "I", "",  "",       "",  "",     "",   "",       "",   "20", "15"},
        });
        WriteRows("TR19", "RJogcim_001", {
            {"RJ_DGTORZSSZAM", "RJ_JCKOD", "RJ_SORSZAM", "RJ_DGNEV", "RJ_OSSZEG", "RJ_SZAZ"},
            {"00001", "120",  "1", "Havi Anna",         "50000",  ""},
            {"00001", "250",  "1", "Havi Anna",         "10000",  ""},
            {"00001", "275",  "1", "Havi Anna",         "8000",   ""},
            {"00001", "400",  "1", "Havi Anna",         "",       "10"},
            {"00002", "410",  "1", "Órabéres Béla",     "20000",  ""},
            {"00005", "120",  "1", "Vállalkozó Elemér", "100000", ""},
            {"00006", "260",  "1", "Ekhós Ferenc",      "10000",  ""},
            {"00006", "282A", "1", "Ekhós Ferenc",      "100000", ""},
            {"00008", "120",  "1", "Kétszer Hugó",      "20000",  ""},
        });
        // An absence of the entrepreneur paid earlier in March.
        WriteRows("TR19", "Szamfejt_001", {
            {"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_SORSZAM", "SF_OSSZEG", "SF_NAP", "SF_TOL",     "SF_IG"},
            {"00005",          "3",        "2019.03.20",  "150",      "1",          "0",         "2",      "2019.03.04", "2019.03.05"},
        });
        // clang-format on
    }
};

// The running number of the i-th of the ten employees.
std::string Id(int i) {
    char id[8];
    std::snprintf(id, sizeof id, "%05d", i);
    return id;
}

std::string Line(const SzamfejtRow& r) {
    std::string out = r.SF_DGTORZSSZAM + " " + DatumSzoveg(r.SF_KIFIZDAT);
    for (const char* f : {"SF_HONAP", "SF_JCKOD", "SF_SORSZAM", "SF_RJSORSZAM", "SF_OSSZEG", "SF_ADOALAP",
                          "SF_JARALAP", "SF_NAP", "SF_ORA", "SF_SZAZALEK", "SF_SZHAKEDVSZAZ",
                          "SF_SZHAKEDVKOD", "SF_SZHASZAZLEV", "SF_JCTIPUS", "SF_JCNEV"})
        out += " | " + r.Get(f).ToString();
    return out + "\n";
}

TEST_F(GoldenRunTest, TenEmployeesOfOneMonth) {
    RunLoader loader({"TR19", "TR18", "001", 2019});
    db::Table table;
    table.DatabaseName = "TR19";
    table.TableName = "Szamfejt_001";
    std::vector<std::string> messages;
    std::string text =
        "employee date | month | code | number | standing item | amount | tax base | contribution base | "
        "days | "
        "hours | percent | allowance percent | allowance code | SZHA deduction rate | category | name\n";
    for (int i = 1; i <= 10; ++i) {
        const std::string id = Id(i);
        RunAndSave(loader, table, id, 3, os::EncodeDate(2019, 4, 10));
        if (i == 8) RunAndSave(loader, table, id, 3, os::EncodeDate(2019, 4, 20));
        for (const SzamfejtRow& r : ReadPayrollRows(home.Path() + "/Tavrina/2019", "Szamfejt_001", id))
            text += Line(r);
    }
    EXPECT_TRUE(testsupport::MatchesGolden("payroll/engine/golden/Szamf", "ten-employees", text));
}

// A run reads of the other months' rows only what the loader gives of them:
// July of the ten employees, after March to June saved with leave, sick
// leave and a bonus entered, comes out the same as when run over those
// months' rows whole (July's absences are paid from the months before, the
// year's days and bases counted from them).
TEST_F(GoldenRunTest, AMonthRunOverTheEarlierMonthsRowsWholeComesOutTheSame) {
    struct Entered {
        const char* employee;
        int month;
        const char* code;
        double amount;
        long long days;
        int from, to;  // days of the month
    };
    // clang-format off
    const std::vector<Entered> entered = {
        {"00001", 5, "140", 0,     3, 6,  8},
        {"00001", 6, "150", 0,     2, 3,  4},
        {"00002", 5, "120", 30000, 0, 0,  0},
        {"00002", 6, "140", 0,     1, 10, 10},
        {"00001", 7, "140", 0,     2, 8,  9},
        {"00002", 7, "140", 0,     2, 8,  9},
        {"00008", 7, "150", 0,     1, 15, 15},
    };
    // clang-format on
    // A run of the month with the rows the user entered, as the payroll form
    // makes it; its rows, the year's totals and its messages.
    std::string messages;
    const auto compute = [&](RunContext& ctx) {
        ctx.message = [&messages](MessageKind, const std::string& m) { messages += m + "\n"; };
        PayrollRun run(ctx);
        Szamf(run);
        std::vector<SzamfejtRow> rows;
        for (const Entered& e : entered) {
            if (ctx.employee.Text("DG_TORZSSZAM") != e.employee || ctx.month != e.month) continue;
            // As the row dialog fills it: the item's texts, the days with
            // their hours and dates, the amount typed or by the formula.
            const FieldValues& item = *ctx.PayItem(e.code);
            SzamfejtRow r = NewResultRow(run);
            r.SF_JCKOD = e.code;
            r.SF_JCTIPUS = item.Text("JC_TIPUS");
            r.SF_JCNEV = item.Text("JC_NEV");
            if (e.days != 0) {
                r.SF_NAP = e.days;
                r.SF_ORA = e.days * 8.0;
                r.SF_TOL = os::EncodeDate(2019, e.month, e.from);
                r.SF_IG = os::EncodeDate(2019, e.month, e.to);
            }
            r.SF_OSSZEG =
                e.amount != 0
                    ? e.amount
                    : ItemAmountByFormula(run, r, item, SumItemsAndBases(run, item, e.code, std::nullopt));
            r.SF_ADOALAP = r.SF_JARALAP = r.SF_OSSZEG;
            rows.push_back(r);
            ctx.ModositottKod = e.code;
        }
        if (!rows.empty())
            UjraSzamol(run, [&rows](WorkingSet& w) {
                for (const SzamfejtRow& r : rows) w.Post(-1, r);
            });
        return run;
    };
    RunLoader loader({"TR19", "TR18", "001", 2019});
    db::Table table;
    table.DatabaseName = "TR19";
    table.TableName = "Szamfejt_001";
    for (int month = 3; month <= 6; ++month)
        for (int i = 1; i <= 10; ++i) {
            RunContext ctx = loader.Load(Id(i), month, os::EncodeDate(2019, month + 1, 10));
            SaveRun(compute(ctx), table);
        }
    const auto text = [&](RunContext& ctx) {
        messages.clear();
        const PayrollRun run = compute(ctx);
        std::string out = messages;
        for (const SzamfejtRow& row : run.rows.Rows()) out += Line(row);
        const EvesOsszesenek& e = run.eves;
        for (double v : {e.Eves108Osszeg, e.EvesNyugJarAlap, e.EvesNyugLevontAlap, e.EvesJovedelemJarAlap,
                         e.EvesNyugKotOsszeg, e.HaviKorabbi313A, e.HaviKorabbi314A, e.HaviKorabbi315,
                         e.HaviKorabbiAdoalap, e.HaviKorabbi327})
            out += std::to_string(v) + " ";
        out += std::to_string(e.EvesSzabNap1) + " " + std::to_string(e.EvesSzabNap2);
        for (int d : e.EvesJarulekmentesNapok) out += " " + std::to_string(d);
        return out;
    };
    for (int i = 1; i <= 10; ++i) {
        RunContext given = loader.Load(Id(i), 7, os::EncodeDate(2019, 8, 10));
        RunContext whole = given;
        whole.savedRows = ReadPayrollRows(home.Path() + "/Tavrina/2019", "Szamfejt_001", Id(i));
        ASSERT_EQ(whole.savedRows.size(), given.savedRows.size());
        EXPECT_EQ(text(given), text(whole)) << Id(i);
    }
}

}  // namespace

#include "payroll/engine/ItemAmounts.h"
#include "payroll/engine/Pipeline.h"
#include "payroll/engine/RunLoader.h"
#include "payroll/engine/StandingItems.h"
#include "platform/db/Sqlite.h"
#include "platform/db/Transaction.h"
#include "support/GuardedDelete.h"
#include "support/YearFolder.h"

#include <functional>
#include <map>
#include <random>
#include <variant>

using namespace payroll;
using namespace enginetest;

namespace {

class RunLoaderTest : public YearFolderTest {
protected:
    void SetUp() override {
        YearFolderTest::SetUp();
        AddEmployeesAndItems();
        Append("MHely_001", {{"MH_KOD", "000001"}, {"MH_NEV", "Iroda"}, {"MH_KHKOD", "000100"}});
        Saved("TR19", "Szamfejt_001", 2, os::EncodeDate(2019, 3, 10), "100", 300000, 160);
        Saved("TR19", "Szamfejt_001", 2, os::EncodeDate(2019, 3, 10), "100", 1, 1, 1, "00002");
    }

    // The employees, the pay items and the standing items; written again,
    // they replace what is stored under their keys.
    void AddEmployeesAndItems() {
        for (const char* id : {"00001", "00002"})
            Append("Dolgozo_001", {{"DG_TORZSSZAM", id},
                                   {"DG_NEV", "Teszt Elek"},
                                   {"DG_MHKOD", "000001"},
                                   {"DG_BERFORM", "1"},
                                   {"DG_ALKMIN", "1"},
                                   {"DG_ALAPBER", 300000.0},
                                   {"DG_NAPIKOTORA", 8.0}});
        Append("Jogcim_001", {{"JC_KOD", "100"},
                              {"JC_NEV", "Alapbér"},
                              {"JC_TIPUS", "1"},
                              {"JC_SZAMKEP", "1"},
                              {"JC_KIFIZ", "I"},
                              {"JC_SZAZ", 100.0},
                              {"JC_SZJAKOT", "I"},
                              {"JC_ELKULADO", "N"}});
        Append("Jogcim_001", {{"JC_KOD", "250"},
                              {"JC_NEV", "Jutalék"},
                              {"JC_TIPUS", "1"},
                              {"JC_SZAMKEP", "9"},
                              {"JC_KIFIZ", "I"},
                              {"JC_SZAZ", 100.0}});
        Append("RJogcim_001", {{"RJ_DGTORZSSZAM", "00002"}, {"RJ_JCKOD", "250"}, {"RJ_SORSZAM", 1}});
        Append("RJogcim_001", {{"RJ_DGTORZSSZAM", "00001"}, {"RJ_JCKOD", "250"}, {"RJ_SORSZAM", 2}});
        Append("RJogcim_001", {{"RJ_DGTORZSSZAM", "00001"}, {"RJ_JCKOD", "250"}, {"RJ_SORSZAM", 1}});
    }

    void SetParameter46(std::optional<double> value) {
        db::Table t;
        t.DatabaseName = "TR19";
        t.TableName = "Ertekkeszlet_001";
        t.Open();
        if (t.Locate("EK_TIPUS;EK_ERTEK", {db::Variant("0"), db::Variant("46")}))
            t.Edit();
        else
            t.Append();
        t.FieldByName("EK_TIPUS").SetAsString("0");
        t.FieldByName("EK_ERTEK").SetAsString("46");
        if (value)
            t.FieldByName("EK_ERTEKNUM").SetAsFloat(*value);
        else
            t.FieldByName("EK_ERTEKNUM").Clear();
        t.Post();
    }
};

TEST_F(RunLoaderTest, AnEmployeesContextFromTheCompanysTables) {
    RunLoader loader({"TR19", "TR18", "001", 2019});
    const RunContext ctx = loader.Load("00001", 3, os::EncodeDate(2019, 4, 10));
    EXPECT_EQ(ctx.employee.Text("DG_TORZSSZAM"), "00001");
    EXPECT_EQ(ctx.employee.Num("DG_ALAPBER"), 300000);
    EXPECT_EQ(ctx.company.Text("CG_NEV"), "Teszt Kft");
    EXPECT_EQ(ctx.workplaces.at("000001"), "000100");
    ASSERT_NE(ctx.PayItem("100"), nullptr);
    EXPECT_EQ(ctx.PayItem("100")->Text("JC_NEV"), "Alapbér");
    ASSERT_EQ(ctx.standingItems.size(), 2u) << "the employee's own items";
    EXPECT_EQ(ctx.standingItems[0].Value("RJ_SORSZAM").ToInt(), 1);
    EXPECT_EQ(ctx.standingItems[1].Value("RJ_SORSZAM").ToInt(), 2);
    ASSERT_EQ(ctx.savedRows.size(), 1u);
    EXPECT_EQ(ctx.savedRows[0].SF_OSSZEG, 300000);
    EXPECT_EQ(ctx.savedRows[0].SF_KIFIZDAT, os::EncodeDate(2019, 3, 10));
    EXPECT_FALSE(ctx.savedRows[0].SF_JARALAP.has_value()) << "an empty field stays null";
    EXPECT_FALSE(ctx.previousYearRows) << "no table for last year";

    PayrollRun run(ctx);
    // March 2019 in the year folder's calendar: 21 weekdays, 15 March a paid
    // holiday, so the monthly wage pays 20 of 21 days on row 100.
    EXPECT_EQ(WorkingDaysInMonth(run), 20);
    SzamfejtRow wage;
    AddWorkingDaysWageRow(run, wage, "100");
    EXPECT_EQ(wage.SF_OSSZEG, 285714);
    EXPECT_EQ(wage.SF_DGKHKOD, "000100");

    EXPECT_THROW(loader.Load("99999", 3, os::EncodeDate(2019, 4, 10)), CalculationError);
}

// Another workstation (a table object on its own connection) changes one
// input of a run, case by case: saved before the run's load, the run
// computes with it; saved between the load and the save, the save is
// refused naming the input and the next load has it; written again with the
// values the run read, nothing is refused.
TEST_F(RunLoaderTest, ARunIsComputedWithItsInputsAsStoredAndItsSaveRefusedWhenOneChanged) {
    SetParameter46(10);
    // Workstation B: the first row of `table` whose `key` holds `values` gets `value` in `field`.
    const auto write = [](const char* table, const char* key, std::vector<db::Variant> values,
                          const char* field, db::Variant value) {
        db::Table b;
        b.DatabaseName = "TR19";
        b.TableName = table;
        b.Open();
        ASSERT_TRUE(b.Locate(key, values)) << table;
        b.Edit();
        b.FieldByName(field).SetValue(value);
        b.Post();
    };
    const double april = os::EncodeDate(2019, 4, 1);
    struct Case {
        std::string refusal;                   // the sentence's subject
        std::function<void(int step)> change;  // B's value of the step (0: as stored)
        std::function<std::string(const RunContext&)> seen;
    };
    const Case cases[] = {
        {"A(z) 100 kódú jogcím (Alapbér) adatait",
         [&](int step) {
             write("Jogcim_001", "JC_KOD", {db::Variant("100")}, "JC_SZJAKOT", db::Variant(step ? "N" : "I"));
         },
         [](const RunContext& c) { return c.PayItem("100")->Text("JC_SZJAKOT"); }},
        // Looked up and not found when the run was loaded: the item added
        // meanwhile is named as it is now.
        {"A(z) 276 kódú jogcím (Étkezési hozzájárulás) adatait",
         [&](int step) {
             Append("Jogcim_001",
                    {{"JC_KOD", "276"}, {"JC_NEV", "Étkezési hozzájárulás"}, {"JC_TIPUS", "1"}});
             if (!step) return;
             db::Table b;
             b.DatabaseName = "TR19";
             b.TableName = "Jogcim_001";
             b.Open();
             ASSERT_TRUE(b.Locate("JC_KOD", db::Variant("276")));
             b.Delete();
         },
         [](const RunContext& c) { return c.PayItem("276") ? c.PayItem("276")->Text("JC_NEV") : "none"; }},
        {"A dolgozó rendszeres jogcímeit",
         [&](int step) {
             write("RJogcim_001", "RJ_DGTORZSSZAM;RJ_JCKOD;RJ_SORSZAM",
                   {db::Variant("00001"), db::Variant("250"), db::Variant(1LL)}, "RJ_SZAZ",
                   db::Variant(step ? 50.0 : 33.0));
         },
         [](const RunContext& c) { return c.standingItems[0].Text("RJ_SZAZ"); }},
        {"A naptárat",
         [&](int step) {
             write("Naptar", "NT_DATUM", {db::Variant(april)}, "NT_ERTEK", db::Variant(step ? "2" : "1"));
         },
         [april](const RunContext& c) {
             for (const CalendarDay& d : *c.calendar)
                 if (d.date == april) return d.values[0];
             return std::string("?");
         }},
        {"A cég adatait",
         [&](int step) {
             write("Cegek", "CG_KOD", {db::Variant("001")}, "CG_KIVA", db::Variant(step ? "I" : "N"));
         },
         [](const RunContext& c) { return c.company.Text("CG_KIVA"); }},
        {"A(z) 000001 kódú munkahely adatait",
         [&](int step) {
             write("MHely_001", "MH_KOD", {db::Variant("000001")}, "MH_KHKOD",
                   db::Variant(step ? "000200" : "000100"));
         },
         [](const RunContext& c) { return c.workplaces.at("000001"); }},
        {"Az értékkészlet paramétereit", [&](int step) { SetParameter46(step ? 20 : 10); },
         [](const RunContext& c) { return std::to_string(c.parameters->Number("46").value_or(-1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        c.change(0);
        RunLoader loader({"TR19", "TR18", "001", 2019});
        const std::string stored = c.seen(loader.Load("00001", 4, april));
        // Saved after another employee's load, before this one's.
        loader.Load("00002", 4, april);
        c.change(1);
        const RunContext before = loader.Load("00001", 4, april);
        EXPECT_NE(c.seen(before), stored);
        EXPECT_NO_THROW(loader.RefuseInputsChanged(before));
        // Saved between the load and the save.
        c.change(0);
        try {
            loader.RefuseInputsChanged(before);
            ADD_FAILURE() << "saved";
        } catch (const InputChangedMeanwhileError& e) {
            EXPECT_EQ(std::string(e.what()), c.refusal +
                                                 " a számfejtés megkezdése óta egy másik munkaállomás "
                                                 "módosította, ezért a számfejtés nem került rögzítésre!");
        }
        const RunContext reloaded = loader.Load("00001", 4, april);
        EXPECT_EQ(c.seen(reloaded), stored);
        // The same values written again.
        c.change(0);
        EXPECT_NO_THROW(loader.RefuseInputsChanged(reloaded));
    }
}

TEST_F(RunLoaderTest, YearlyParametersAreReadWhenARunNeedsThem) {
    RunLoader loader({"TR19", "TR18", "001", 2019});
    auto commission = [&]() {
        const RunContext ctx = loader.Load("00001", 3, os::EncodeDate(2019, 4, 10));
        PayrollRun run(ctx);
        SzamfejtRow wage;
        AddWorkingDaysWageRow(run, wage, "100");
        run.rows.Post(-1, wage);
        AddStandingItems(run, 0);
        return run.rows[run.rows.FindStandingItemRow("250", 1)].Osszeg();
    };
    try {
        commission();
        ADD_FAILURE() << "no error without \"46\"";
    } catch (const CalculationError& e) {
        EXPECT_STREQ(e.what(),
                     "Hiányzik az értékkészlet \"46\" kódú évi paramétere (9-es számítási képlet mértéke %)! "
                     "Adja meg a „Szerviz/Értékkészlet karbantartás” menüpontban (0 típusú, \"46\" értékű "
                     "sor).");
    }
    SetParameter46(std::nullopt);
    EXPECT_THROW(commission(), CalculationError) << "an empty value is no value";
    SetParameter46(0);
    EXPECT_EQ(commission(), 0) << "0 is a value";
    // Of the March wage row (285 714, 15 March being a paid holiday).
    SetParameter46(10);
    EXPECT_EQ(commission(), 28571);
    SetParameter46(20);
    EXPECT_EQ(commission(), 57143) << "the changed rate in the next run";
}

TEST_F(RunLoaderTest, RowsKeepTheFieldsTheEngineDoesNotKnow) {
    db::Table t;
    t.DatabaseName = "TR19";
    t.TableName = "Szamfejt_001";
    t.Open();
    t.First();
    SzamfejtRow row = ReadRow(t);
    t.Edit();
    t.FieldByName("SF_TNUM1").SetAsFloat(12.5);
    t.FieldByName("SF_TSTR2").SetAsString("megjegyzés");
    t.Post();
    row = ReadRow(t);
    EXPECT_EQ(row.Get("SF_TNUM1").ToDouble(), 12.5);
    row.SF_OSSZEG = 7;
    t.Append();
    row.SF_SORSZAM = 2;
    WriteRow(row, t);
    t.Post();
    const SzamfejtRow back = ReadRow(t);
    EXPECT_EQ(back.Get("SF_TSTR2").ToString(), "megjegyzés");
    EXPECT_EQ(back.SF_OSSZEG, 7);
    EXPECT_EQ(back.SF_SORSZAM, 2);
    EXPECT_EQ(back.SF_HONAP, 2);
    EXPECT_TRUE(back.Get("SF_ADOALAP").IsNull());
    // Written over a record, an emptied value empties its field.
    SzamfejtRow emptied = back;
    emptied.SF_OSSZEG.reset();
    t.Edit();
    WriteRow(emptied, t);
    t.Post();
    EXPECT_FALSE(ReadRow(t).SF_OSSZEG.has_value());
    EXPECT_EQ(ReadRow(t).SF_SORSZAM, 2);
}

// A year's rows are read for each run straight from the statement; whatever
// a cell holds (written by another program, or an older one), the row is the
// one its values give.
TEST_F(RunLoaderTest, RowsReadFromTheStatementAreTheRowsTheirValuesGive) {
    // Cells as stored: typed, empty, null, and of another kind than the column's.
    const std::map<std::string, std::vector<std::string>> cells = {
        {"SF_HONAP", {"NULL", "3", "12", "'7'", "2.0"}},
        {"SF_KIFIZDAT",
         {"NULL", "'2019-04-10'", "'2019-12-31 00:00:00'", "'10/04/2019'", "''", "43565.0", "43565"}},
        {"SF_JCKOD", {"NULL", "'100'", "''", "'700A'", "100", "'ő'"}},
        {"SF_RJSORSZAM", {"NULL", "1", "'2'", "''", "9223372036854775807"}},
        {"SF_DGNEV", {"NULL", "'Teszt Elek'", "''", "12", "x'00ff'"}},
        {"SF_OSSZEG", {"NULL", "285714.0", "-1", "'12,5'", "''", "1e300", "0"}},
        {"SF_NAP", {"NULL", "20", "2.5", "'3'"}},
        {"SF_TOL", {"NULL", "'2019-02-11'", "'x'", "43507.5"}},
        {"SF_IG", {"NULL", "'2019-02-13'", "''"}},
        {"SF_TNUM1", {"NULL", "12.5", "'a'"}},
        {"SF_TSTR2", {"NULL", "'megjegyzés'", "7"}},
    };
    std::mt19937 random(20191231);
    for (int n = 1; n <= 300; ++n) {
        std::string columns = "SF_DGTORZSSZAM, SF_SORSZAM", values = "'R', " + std::to_string(n);
        for (const auto& [column, pool] : cells) {
            columns += ", " + column;
            values += ", " + pool[random() % pool.size()];
        }
        db::Query insert;
        insert.DatabaseName = "TR19";
        insert.SetSQL("INSERT INTO Szamfejt_001 (" + columns + ") VALUES (" + values + ")");
        insert.ExecSQL();
    }
    // Each row alone: a cell that is no value of its member raises the same
    // error either way.
    db::Query q;
    q.DatabaseName = "TR19";
    q.SetSQL("SELECT * FROM Szamfejt_001 WHERE SF_DGTORZSSZAM = 'R' AND SF_SORSZAM = :n");
    const auto read = [&](int n, bool fromStatement) -> std::variant<SzamfejtRow, std::string> {
        q.ParamByName("n").SetAsInteger(n);
        std::vector<SzamfejtRow> rows;
        try {
            if (fromStatement)
                q.EachStatementRow([&](const db::sql::Statement& st) {
                    RowReader(q.Columns()).ReadInto(st, rows.emplace_back());
                });
            else
                q.EachRow(
                    [&](const db::Record& values) { rows.push_back(RowReader(q.Columns()).Read(values)); });
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? SzamfejtRow() : rows[0];
    };
    int refused = 0;
    for (int n = 1; n <= 300; ++n) {
        const auto fromValues = read(n, false);
        EXPECT_TRUE(read(n, true) == fromValues) << "row " << n;
        refused += fromValues.index();
    }
    EXPECT_GT(refused, 0) << "cells that are no value of their member were written";
    EXPECT_LT(refused, 250) << "most rows read";
}

}  // namespace

namespace {

TEST_F(RunLoaderTest, SavingARunReplacesItsRowsBelow800InOneTransaction) {
    const double paid = os::EncodeDate(2019, 4, 10);
    Saved("TR19", "Szamfejt_001", 3, paid, "100", 1, 0, 1);
    Saved("TR19", "Szamfejt_001", 3, paid, "320", 2, 0, 2);
    Saved("TR19", "Szamfejt_001", 3, paid, "800", 777, 0, 8001);                    // brought forward
    Saved("TR19", "Szamfejt_001", 3, os::EncodeDate(2019, 4, 20), "100", 3, 0, 1);  // another payment date
    RunLoader loader({"TR19", "TR18", "001", 2019});
    const RunContext ctx = loader.Load("00001", 3, paid);
    PayrollRun run(ctx);
    for (const char* code : {"750", "320", "300", "102", "100"}) {
        SzamfejtRow r = NewResultRow(run);
        r.SF_JCKOD = code;
        r.SF_OSSZEG = 10;
        run.rows.Post(-1, r);
    }
    SorszamKioszt(run);

    db::Table table;
    table.DatabaseName = "TR19";
    table.TableName = "Szamfejt_001";
    auto saved = [&]() {
        std::vector<std::string> out;
        for (const SzamfejtRow& r : ReadPayrollRows(folder, "Szamfejt_001", "00001"))
            if (r.SF_HONAP == 3)
                out.push_back(r.SF_JCKOD + "/" + std::to_string(r.SF_SORSZAM.value_or(0)) + "/" +
                              std::to_string(static_cast<long long>(r.Osszeg())));
        return out;
    };
    SaveRun(run, table);
    const std::vector<std::string> expected = {"100/1/10", "102/2/10",     "300/3/10", "320/4/10",
                                               "750/5/10", "800/8001/777", "100/1/3"};
    EXPECT_EQ(saved(), expected);

    // A save that fails halfway (two rows of one key) leaves the saved rows.
    SzamfejtRow twice = run.rows[0];
    run.rows.Post(-1, twice);
    run.rows.Post(0, run.rows[0]);
    EXPECT_THROW(SaveRun(run, table), db::DatabaseError);
    EXPECT_EQ(saved(), expected);
}

// The save reads the employee record and its versions again (another
// workstation may have changed them since the load), through their keys: in
// a company of a thousand employees with three versions each, filed year by
// year so that each employee's lie apart, a save reads no one else's rows,
// and a change of the employee's own record or version is still refused.
TEST_F(RunLoaderTest, TheSaveReadsTheEmployeesOwnVersionsThroughTheKey) {
    const auto id = [](int e) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%05d", e);
        return std::string(buf);
    };
    const auto fill = [](const std::string& name, const std::function<void(db::Table&)>& rows) {
        db::Table t;
        t.DatabaseName = "TR19";
        t.TableName = name;
        db::Transaction tx{&t};
        t.Open();
        rows(t);
        tx.Commit();
    };
    const int kEmployees = 1000, kVersions = 3;
    fill("Dolgozo_001", [&](db::Table& t) {
        for (int e = 3; e <= kEmployees; ++e) {
            t.Append();
            t.FieldByName("DG_TORZSSZAM").SetAsString(id(e));
            t.FieldByName("DG_NEV").SetAsString("Teszt Elek");
            t.FieldByName("DG_MHKOD").SetAsString("000001");
            t.FieldByName("DG_BERFORM").SetAsString("1");
            t.FieldByName("DG_ALKMIN").SetAsString("1");
            t.FieldByName("DG_ALAPBER").SetAsFloat(300000);
            t.FieldByName("DG_NAPIKOTORA").SetAsFloat(8);
            t.FieldByName("DG_ERVENYKEZD").SetAsDateTime(os::EncodeDate(2019, 1, 1));
            testsupport::FillRequired(t);
            t.Post();
        }
    });
    fill("DolgRegi_001", [&](db::Table& t) {
        long long sorszam = 0;
        for (int v = 0; v < kVersions; ++v)
            for (int e = 1; e <= kEmployees; ++e) {
                t.Append();
                t.FieldByName("DG_SORSZAM").SetAsInteger(++sorszam);
                t.FieldByName("DG_TORZSSZAM").SetAsString(id(e));
                t.FieldByName("DG_NEV").SetAsString("Teszt Elek");
                t.FieldByName("DG_ALAPBER").SetAsFloat(250000 + 10000 * v);
                t.FieldByName("DG_ERVENYKEZD").SetAsDateTime(os::EncodeDate(2016 + v, 1, 1));
                t.FieldByName("DG_ERVENYVEG").SetAsDateTime(os::EncodeDate(2016 + v, 12, 31));
                t.Post();
            }
    });
    const std::string history = db::TableFilePath("TR19", "DolgRegi_001");
    const std::string record = db::TableFilePath("TR19", "Dolgozo_001");
    RunLoader loader({"TR19", "TR18", "001", 2019});
    db::Table table;
    table.DatabaseName = "TR19";
    table.TableName = "Szamfejt_001";
    table.Open();
    for (const char* employee : {"00500", "00999"}) {
        unsigned long long historyBefore = db::sql::RowsVisited(history);
        const RunContext ctx = loader.Load(employee, 3, os::EncodeDate(2019, 4, 10));
        ASSERT_EQ(ctx.employeeAsRead.history.size(), size_t(kVersions)) << employee;
        EXPECT_EQ(ctx.employeeAsRead.history[0].Num("DG_ALAPBER"), 250000) << "in filing order";
        EXPECT_LE(db::sql::RowsVisited(history) - historyBefore, unsigned(kVersions))
            << employee << ": the load";
        PayrollRun run(ctx);
        Szamf(run);
        historyBefore = db::sql::RowsVisited(history);
        const unsigned long long recordBefore = db::sql::RowsVisited(record);
        SaveRun(run, table);
        EXPECT_LE(db::sql::RowsVisited(history) - historyBefore, unsigned(kVersions))
            << employee << ": the save";
        EXPECT_LE(db::sql::RowsVisited(record) - recordBefore, 1u) << employee;
        EXPECT_EQ(ReadPayrollRows(folder, "Szamfejt_001", employee).size(), run.rows.Rows().size());
    }

    // Another workstation's change between the load and the save: one of
    // the employee's own rows refuses the save, another employee's row of
    // the same files (whose commit moves the files' stamps too) does not.
    const auto edit = [](const char* name, const char* fields, std::vector<db::Variant> key) {
        db::Table t;
        t.DatabaseName = "TR19";
        t.TableName = name;
        t.Open();
        ASSERT_TRUE(t.Locate(fields, key)) << name;
        t.Edit();
        t.FieldByName("DG_ALAPBER").SetAsFloat(1);
        t.Post();
    };
    const auto version = [](long long sorszam, const char* employee) {
        return std::vector<db::Variant>{db::Variant(sorszam), db::Variant(employee)};
    };
    struct Case {
        const char* employee;
        std::function<void()> change;
        bool refused;
    };
    const Case cases[] = {
        {"00700", [&] { edit("DolgRegi_001", "DG_SORSZAM;DG_TORZSSZAM", version(2700, "00700")); }, true},
        {"00701", [&] { edit("Dolgozo_001", "DG_TORZSSZAM", {db::Variant("00701")}); }, true},
        {"00702", [&] { edit("DolgRegi_001", "DG_SORSZAM;DG_TORZSSZAM", version(2703, "00703")); }, false},
        {"00704", [&] { edit("Dolgozo_001", "DG_TORZSSZAM", {db::Variant("00705")}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.employee);
        const RunContext ctx = loader.Load(c.employee, 3, os::EncodeDate(2019, 4, 10));
        PayrollRun run(ctx);
        Szamf(run);
        c.change();
        if (c.refused) {
            EXPECT_THROW(SaveRun(run, table), EmployeeChangedMeanwhileError);
            EXPECT_TRUE(ReadPayrollRows(folder, "Szamfejt_001", c.employee).empty());
        } else {
            SaveRun(run, table);
            EXPECT_EQ(ReadPayrollRows(folder, "Szamfejt_001", c.employee).size(), run.rows.Rows().size());
        }
    }
}

// The save compares what its run read under its own locks, after the
// employee's own check, whoever calls it: a pay item deleted between the
// load and the save refuses it, named as deleted, and so does one whose
// delete commits while the save waits for the delete's locks; an employee
// deleted with his standing items is named as deleted, not as a change of
// those items.
TEST_F(RunLoaderTest, TheSaveComparesTheRunsInputsUnderItsOwnLocksAfterTheEmployee) {
    SetParameter46(10);  // the commission's rate
    const double paid = os::EncodeDate(2019, 4, 10);
    const testsupport::GuardedDelete payItem{
        "Jogcim_001", "JC_KOD", "RJogcim_001", "RJ_JCKOD", {{"Szamfejt_001", "SF_JCKOD"}}, "TR19"};
    // The employee with his standing items (his February, saved, is not
    // looked at: the record goes whatever refuses that in the form).
    const testsupport::GuardedDelete employee{
        "Dolgozo_001", "DG_TORZSSZAM", "RJogcim_001", "RJ_DGTORZSSZAM", {}, "TR19"};
    const std::string itemGone =
        "A(z) 250 kódú jogcím (Jutalék) adatait a számfejtés megkezdése óta egy másik munkaállomás "
        "törölte, ezért a számfejtés nem került rögzítésre!";
    using Moment = testsupport::DeleteMoment;
    struct Case {
        const testsupport::GuardedDelete& deleted;
        const char* code;
        Moment moment;
        std::string refusal;
    };
    const Case cases[] = {
        {payItem, "250", Moment::BeforeTheSave, itemGone},
        {payItem, "250", Moment::WhileTheSaveWaits, itemGone},
        {employee, "00001", Moment::BeforeTheSave,
         "A(z) 00001 törzsszámú dolgozó (Teszt Elek) adatait a számfejtés megkezdése óta egy másik "
         "munkaállomás törölte, ezért a számfejtés nem került rögzítésre!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted.table + (c.moment == Moment::BeforeTheSave ? "" : " while the save waits"));
        AddEmployeesAndItems();  // as they were before the last case's delete
        RunLoader loader({"TR19", "TR18", "001", 2019});
        const RunContext ctx = loader.Load("00001", 3, paid);
        PayrollRun run(ctx);
        Szamf(run);
        ASSERT_GE(run.rows.FindStandingItemRow("250", 1), 0);
        db::Table table;
        table.DatabaseName = "TR19";
        table.TableName = "Szamfejt_001";
        std::string refusal = "saved";
        const std::string said = testsupport::SaveBesideDelete(c.deleted, c.code, table, c.moment, [&] {
            try {
                SaveRun(run, table);
            } catch (const std::runtime_error& e) {
                refusal = e.what();
            }
        });
        EXPECT_EQ(said, "deleted");
        EXPECT_EQ(refusal, c.refusal);
        for (const SzamfejtRow& r : ReadPayrollRows(folder, "Szamfejt_001", "00001"))
            EXPECT_NE(r.SF_HONAP, 3) << "nothing written";
    }

    // A context is its loader's: saved after the loader is gone, it is refused.
    std::optional<RunLoader> loader(std::in_place, RunLoaderSettings{"TR19", "TR18", "001", 2019});
    const RunContext ctx = loader->Load("00002", 3, paid);
    PayrollRun run(ctx);
    loader.reset();
    db::Table table;
    table.DatabaseName = "TR19";
    table.TableName = "Szamfejt_001";
    EXPECT_THROW(SaveRun(run, table), std::logic_error);
}

// A standing item left pointing at a pay item that is gone (written into the
// table directly) is left out of the month's run, which names it.
TEST_F(RunLoaderTest, AStandingItemOfAMissingPayItemIsLeftOutAndNamed) {
    SetParameter46(10);
    Append("RJogcim_001",
           {{"RJ_DGTORZSSZAM", "00001"}, {"RJ_JCKOD", "275"}, {"RJ_SORSZAM", 2}, {"RJ_OSSZEG", 12000.0}});
    RunLoader loader({"TR19", "TR18", "001", 2019});
    RunContext ctx = loader.Load("00001", 3, os::EncodeDate(2019, 4, 10));
    std::vector<std::string> said;
    ctx.message = [&said](MessageKind, const std::string& text) { said.push_back(text); };
    PayrollRun run(ctx);
    Szamf(run);
    EXPECT_LT(run.rows.FindFirst("275"), 0);
    EXPECT_GE(run.rows.FindStandingItemRow("250", 2), 0) << "the other items stay";
    EXPECT_EQ(
        std::count(said.begin(), said.end(),
                   "A(z) 00001 törzsszámú dolgozó (Teszt Elek) 2. sorszámú rendszeres tétele olyan "
                   "jogcímre (275) hivatkozik, amely már nem létezik, ezért nem került a számfejtésbe!"),
        1)
        << ::testing::PrintToString(said);
}

}  // namespace

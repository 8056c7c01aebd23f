/*
 * Tests the data module TDM1 against a freshly prepared year folder. For each test the fixture
 * prepares the folder under the test home, creates the module, sets the global DM1 to it and
 * points its database name at the folder. The tests check several things: templates match the
 * layout catalogue; components, data sources and persistent fields follow it; company table names
 * are set and cleared in groups; indexes let the SQLite planner seek payroll and sheet tables; and
 * posts, duplicate keys, filters, closing and seeding behave as the program needs. Plan reads the
 * planner's choice of index, and Join builds the ";"-separated key string the stored primary index
 * is compared with.
 */
#include "core/DataModule1.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/ReferenceData.h"
#include "core/TableLayouts.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "support/DialogTest.h"
#include "support/TestSupport.h"

namespace {

std::string Join(const std::vector<std::string>& fields) {
    std::string s;
    for (const std::string& f : fields) s += (s.empty() ? "" : ";") + f;
    return s;
}

// A year folder prepared by the program and a data module pointed at it, its
// per-company components on the templates (as during the start-up).
class DataModuleTest : public testsupport::HomeTest {
protected:
    // The folder is prepared before the module is pointed at it. DM1 is a non-owning pointer to
    // the instance that dm owns, so anything reaching the module through DM1 during the test uses
    // the one under test.
    void SetUp() override {
        folder = home.Path() + "/Tavrina/2019";
        PrepareYearFolder(folder);
        dm = std::make_unique<TDM1>();
        DM1 = dm.get();
        dm->SetDatabaseName(folder);
    }

    void AppendPayItem(const char* code) {
        db::Table& t = *dm->TableJogcim;
        t.Append();
        t.FieldByName("JC_KOD").SetAsString(code);
        t.FieldByName("JC_NEV").SetAsString("Alapbér");
        t.FieldByName("JC_TIPUS").SetAsString("1");
        t.FieldByName("JC_SZAMKEP").SetAsString("01");
        t.FieldByName("JC_KIFIZ").SetAsString("I");
        t.FieldByName("JC_SZAZ").SetAsFloat(100);
        t.Post();
    }

    // The planner's plan of `select`, each of the parameters it names
    // (of "e", "j", "m", "d") given "1".
    std::string Plan(const std::string& select) const {
        // A separate query on the folder is used, so none of the module's components is opened or
        // moved. Only the parameters whose ":name" occurs in the statement are bound.
        db::Query q;
        q.DatabaseName = folder;
        q.SetSQL("EXPLAIN QUERY PLAN " + select);
        for (const char* p : {"e", "j", "m", "d"})
            if (select.find(std::string(":") + p) != std::string::npos) q.ParamByName(p).SetAsString("1");
        q.Open();
        std::string plan;
        // Each plan row's detail text is kept on its own line, so a test can search the whole plan
        // for an index name.
        for (; !q.Eof(); q.Next()) plan += q.FieldByName("detail").AsString() + "\n";
        return plan;
    }

    std::string folder;
    std::unique_ptr<TDM1> dm;
};

// A layout's table exists exactly when it has a template. Its stored fields must match the layout
// in order, name and type, with sizes compared for string fields only. The stored primary index
// must be the layout's key joined by ";", or empty when the layout has no primary index.
TEST_F(DataModuleTest, NewFolderGetsEveryTemplateWithItsLayoutAndKey) {
    for (const TableLayout& layout : TableLayouts()) {
        if (!layout.hasTemplate) {
            EXPECT_FALSE(db::TableExists(folder, layout.name)) << layout.name;
            continue;
        }
        ASSERT_TRUE(db::TableExists(folder, layout.name)) << layout.name;
        std::string primary;
        const db::FieldDefs stored = db::ReadTableStructure(folder, layout.name, &primary);
        ASSERT_EQ(stored.size(), layout.fields.size()) << layout.name;
        for (size_t i = 0; i < stored.size(); ++i) {
            EXPECT_EQ(stored[i].name, layout.fields[i].name) << layout.name;
            EXPECT_EQ(stored[i].type, layout.fields[i].type) << layout.fields[i].name;
            if (layout.fields[i].type == db::FieldType::String) {
                EXPECT_EQ(stored[i].size, layout.fields[i].size) << layout.fields[i].name;
            }
        }
        EXPECT_EQ(primary, layout.primaryIndex ? Join(layout.key) : "") << layout.name;
    }
    // The calendar starts with the processing year's days.
    dm->TableNaptar->Open();
    // The year folder is 2019, so the calendar holds that year's 365 days.
    EXPECT_EQ(dm->TableNaptar->RecordCount(), 365);
    dm->TableNaptar->Close();
    // A prepared folder is left as it is: nothing is made again, rows stay.
    dm->TableCegek->Open();
    dm->TableCegek->Append();
    dm->TableCegek->FieldByName("CG_KOD").SetAsString("001");
    dm->TableCegek->FieldByName("CG_NEV").SetAsString("Próba Kft.");
    dm->TableCegek->FieldByName("CG_RNEV").SetAsString("Próba");
    dm->TableCegek->FieldByName("CG_ADOSZAM").SetAsString("12345678-1-12");
    dm->TableCegek->Post();
    dm->TableCegek->Close();
    // Preparing the same folder again must return an empty result, and the Cegek row posted just
    // before must still be the only row.
    EXPECT_TRUE(PrepareYearFolder(folder).empty());
    dm->TableCegek->Open();
    EXPECT_EQ(dm->TableCegek->RecordCount(), 1);
}

TEST_F(DataModuleTest, ComponentsAndDataSourcesFollowTheCatalogue) {
    // The catalogue gives 42 components. Table1 is the only one without a data source; every other
    // component has one, and none of those sources has AutoEdit on.
    ASSERT_EQ(dm->Tables().size(), 42u);
    for (db::Table* t : dm->Tables()) {
        EXPECT_EQ(dm->Component(t->Name), t);
        db::DataSource* source = dm->DataSourceOf(t);
        if (t == dm->Table1) {
            EXPECT_EQ(source, nullptr);
            continue;
        }
        ASSERT_NE(source, nullptr) << t->Name;
        EXPECT_FALSE(source->AutoEdit) << t->Name;
    }
    EXPECT_EQ(dm->TableMAB09a->Name, "TableMAB09a");
    EXPECT_EQ(dm->DataSourceMAB09a->DataSet(), dm->TableMAB09a);
    EXPECT_EQ(dm->DataSourceCegek->DataSet(), dm->TableCegek);
    EXPECT_EQ(dm->TableNyugP->TableName, "NyugP");
    EXPECT_EQ(dm->TableDolgRegi->TableName, "");
    EXPECT_TRUE(dm->TableErtekkeszlet->ReadOnly);
    // Persistent fields carry the layout's labels; the sheets take the file's fields.
    EXPECT_EQ(dm->TableCegek->FieldByName("CG_RNEV").DisplayLabel, "Rövid név");
    // The sheet tables have no persistent fields, so their fields come from the file when they are
    // opened.
    EXPECT_FALSE(dm->TableMAB04->HasPersistentFields());
    // Persistent fields per component, lookup fields included.
    const std::pair<db::Table*, int> persistent[] = {
        {dm->TableCegek, 71},    {dm->TableErtekkeszlet, 6},  {dm->TableKifhely, 7},  {dm->TableMhely, 10},
        {dm->TableDolgozo, 174}, {dm->TableJogcim, 82},       {dm->TableRJogcim, 41}, {dm->TableSzamfejt, 54},
        {dm->TableUtal, 19},     {dm->TableHozzatartozo, 36}, {dm->TableNaptar, 14},  {dm->TableFEOR, 2},
        {dm->TableNyugP, 15},    {dm->TableNyilat, 87},       {dm->TableM30, 133},    {dm->TableM29, 103},
        {dm->TableK30, 135},     {dm->TableK32, 88},          {dm->TableM292, 40},    {dm->TableM294, 23},
    };
    // FieldCount here counts persistent fields with the lookup fields included, so adding a field
    // to a layout or a lookup on a component changes the count expected for it.
    for (const auto& [table, count] : persistent) EXPECT_EQ(table->FieldCount(), count) << table->Name;
    // Lookup fields carry their own labels.
    EXPECT_EQ(dm->TableHozzatartozo->FieldByName("HT_szarmDGNEV").DisplayLabel, "Név");
    EXPECT_EQ(dm->TableUtal->FieldByName("UT_szarmJCNEV").DisplayLabel, "Jogcím név");
    EXPECT_EQ(dm->TableK32->FieldByName("K32_szarmDGNEV").DisplayLabel, "Dolgozó neve");
}

TEST_F(DataModuleTest, DependantsShowTheEmployeesName) {
    dm->TableDolgozo->Open();
    dm->TableDolgozo->Append();
    // These are the employee fields set before the post, together with the four numeric fields set
    // to 0 below.
    for (const auto& [field, value] :
         std::initializer_list<std::pair<const char*, const char*>>{{"DG_TORZSSZAM", "00000000001"},
                                                                    {"DG_NEV", "Kiss Anna"},
                                                                    {"DG_BELEPDAT", "2019.01.01"},
                                                                    {"DG_ADOAZ", "8123456789"},
                                                                    {"DG_MHKOD", "1"},
                                                                    {"DG_BERFORM", "1"},
                                                                    {"DG_ALKMIN", "1"},
                                                                    {"DG_MUNKAREND", "1"}})
        dm->TableDolgozo->FieldByName(field).SetAsString(value);
    for (const char* field : {"DG_ALAPBER", "DG_NAPIKOTORA", "DG_HETIKOTORA", "DG_NAPIATL"})
        dm->TableDolgozo->FieldByName(field).SetAsFloat(0);
    dm->TableDolgozo->Post();
    // The employees are closed here, so the check after opening the dependants shows that opening
    // them opened the employees again.
    dm->TableDolgozo->Close();
    // Opening the dependants opens the employees their name comes from.
    db::Table& ht = *dm->TableHozzatartozo;
    ht.Open();
    EXPECT_TRUE(dm->TableDolgozo->Active());
    ht.Append();
    ht.FieldByName("HT_DGTORZSSZAM").SetAsString("00000000001");
    ht.FieldByName("HT_NEV").SetAsString("Kiss Péter");
    ht.Post();
    // The lookup matches HT_DGTORZSSZAM with the employee's DG_TORZSSZAM "00000000001" and takes
    // "Kiss Anna" from the employee row.
    EXPECT_EQ(ht.FieldByName("HT_szarmDGNEV").AsString(), "Kiss Anna");
}

TEST_F(DataModuleTest, TestOpenLeavesNoTableOpenBehind) {
    // Each table with lookup fields opens the tables they read; a test open
    // closes those again, as the start-up and the company switch rely on.
    for (db::Table* t : {dm->TableRJogcim, dm->TableUtal, dm->TableHozzatartozo, dm->TableM30, dm->TableM292,
                         dm->TableNyilat, dm->TableCegek}) {
        // After a test open, neither the table itself nor either of the two lookup source tables
        // may be left active.
        dm->TestOpen(*t);
        for (db::Table* other : {t, dm->TableDolgozo, dm->TableJogcim})
            EXPECT_FALSE(other->Active()) << t->Name << " left " << other->Name << " open";
    }
    // A table that cannot be read raises the engine's error.
    dm->TableSzamfejt->TableName = "Szamfejt_999";
    EXPECT_THROW(dm->TestOpen(*dm->TableSzamfejt), db::DatabaseError);
}

TEST_F(DataModuleTest, CompanyTableNamesAreSetAndCleared) {
    // Company code "007" gives each company table the suffix "_007", for example Szamfejt_007. The
    // shared Cegek keeps its plain name.
    dm->SetCompanyTableNames("007");
    EXPECT_EQ(dm->TableSzamfejt->TableName, "Szamfejt_007");
    EXPECT_EQ(dm->TableDolgRegi->TableName, "DolgRegi_007");
    EXPECT_EQ(dm->TableMABOSZ02c->TableName, "MABOSZ02c_007");
    EXPECT_EQ(dm->TableCegek->TableName, "Cegek");
    // The two clears work in steps. ClearCompanyTableNames empties the payroll group (Szamfejt,
    // M294) but leaves the sheet names. ClearAllCompanyTableNames then empties the sheets too, and
    // shared tables such as Naptar keep their names throughout.
    dm->ClearCompanyTableNames();
    EXPECT_EQ(dm->TableSzamfejt->TableName, "");
    EXPECT_EQ(dm->TableM294->TableName, "");
    EXPECT_EQ(dm->TableMAB04->TableName, "MAB04_007");  // the sheets keep theirs
    dm->ClearAllCompanyTableNames();
    EXPECT_EQ(dm->TableMAB04->TableName, "");
    EXPECT_EQ(dm->TableNaptar->TableName, "Naptar");
}

TEST_F(DataModuleTest, OlderSheetTablesGetTheNewerFields) {
    // A MAB12 of an older version: the template without the rows 690 to 696.
    const TableLayout* mab12 = FindTableLayout("MAB12");
    db::FieldDefs older;
    // rfind with position 0 is a prefix test, so every field whose name starts with "S69" is left
    // out of the older table.
    for (const FieldLayout& f : mab12->fields)
        if (f.name.rfind("S69", 0) != 0) older.push_back(f);
    db::CreateTable(folder, "MAB12_001", older, "");
    AddNewerSheetFields(folder, "MAB12_001");
    // Adding the newer fields must be idempotent. After two calls the table has exactly the
    // layout's field count, and the last 14 fields run from S690A, a date, to S696C, an integer.
    AddNewerSheetFields(folder, "MAB12_001");  // a second time changes nothing
    const db::FieldDefs now = db::ReadTableStructure(folder, "MAB12_001");
    ASSERT_EQ(now.size(), mab12->fields.size());
    EXPECT_EQ(now[now.size() - 14].name, "S690A");
    EXPECT_EQ(now[now.size() - 14].type, db::FieldType::Date);
    EXPECT_EQ(now.back().name, "S696C");
    EXPECT_EQ(now.back().type, db::FieldType::Integer);
}

// A company's payroll table, copied from its template or an older one given
// the indexes at the switch, is sought by the key for an employee whatever
// else a statement asks, and by its indexes for a month, a date, an item,
// the first or last code, the rows with a period, the rows marked and those
// paid outside the year's payment dates; the sqlite3 shell can still write
// and check it, and a table that has them all is not written again.
TEST_F(DataModuleTest, PayrollTablesAreSoughtByKeyOrIndexAsTheStatementNarrows) {
    // Szamfejt_001 is copied from the template together with its indexes. Szamfejt_002 is created
    // with only the primary key and is then given the indexes, as an older table would be.
    db::CopyTable(folder, "Szamfejt", "Szamfejt_001");
    const TableLayout& layout = *FindTableLayout("Szamfejt");
    db::CreateTable(folder, "Szamfejt_002", layout.FieldDefs(), Join(layout.key));  // an older one
    AddTableIndexes(folder, "Szamfejt_002");
    const std::string file = db::TableFilePath(folder, "Szamfejt_002");
    // The file's modification time is taken before a second AddTableIndexes. An unchanged time
    // shows that a table which already has every index is not written again.
    const auto stamp = std::filesystem::last_write_time(file);
    AddTableIndexes(folder, "Szamfejt_002");
    EXPECT_EQ(std::filesystem::last_write_time(file), stamp);

    // Each clause is paired with a substring the plan must contain. "sqlite_autoindex_" is the
    // prefix SQLite gives the index it makes for a PRIMARY KEY constraint, so those rows expect a
    // seek by the employee key. In the last case the unary "+" stops SQLite from using an index on
    // SF_KIFIZDAT, so the key must still be chosen.
    struct Case {
        const char* where;
        const char* index;
    };
    // clang-format off
    const Case cases[] = {
        {"SF_DGTORZSSZAM = :e AND SF_JCKOD = :j COLLATE BINARY",                   "sqlite_autoindex_"},
        {"SF_DGTORZSSZAM = :e AND SF_HONAP >= :m AND SF_HONAP <= :m AND SF_JCKOD = :j", "sqlite_autoindex_"},
        {"SF_DGTORZSSZAM = :e AND SF_KIFIZDAT = :d",                                "sqlite_autoindex_"},
        {"SF_DGTORZSSZAM = :e AND SF_HONAP <> :m AND SF_TOL <= :d AND SF_IG >= :d",  "sqlite_autoindex_"},
        {"SF_DGTORZSSZAM = :e AND SF_HONAP >= :m AND SF_USERMODIFYDATE IS NOT NULL", "sqlite_autoindex_"},
        {"SF_HONAP = :m AND SF_DGMHKOD >= :j AND SF_DGMHKOD <= :j",                 "IX_SF_HONAP"},
        {"SF_KIFIZDAT = :d AND SF_JCKOD = :j COLLATE BINARY AND SF_DGKHKOD = :e COLLATE BINARY", "IX_SF_KIFIZDAT"},
        {"SF_JCKOD = :j AND SF_HONAP >= :m AND SF_HONAP <= :m",                     "IX_SF_JCKOD"},
        {"SF_DGMHKOD = :j COLLATE BINARY",                                          "IX_SF_DGMHKOD"},
        {"SF_GYUJTO IS NOT NULL ORDER BY SF_GYUJTO COLLATE BINARY LIMIT 1",          "IX_SF_GYUJTO"},
        {"SF_TOL <= :d AND SF_IG >= :d AND SF_HONAP <> :m",                          "IX_SF_TOL"},
        {"SF_HONAP = :m AND SF_DGTORZSSZAM >= :e AND SF_DGTORZSSZAM <= :j AND SF_JCKOD < '800'"
         " AND SF_USERMODIFYDATE IS NOT NULL",                                        "IX_SF_USERMODIFYDATE"},
        {"SF_TSTR2 = :j COLLATE BINARY AND SF_DGTORZSSZAM >= :e AND SF_DGTORZSSZAM <= :j", "IX_SF_TSTR2"},
        {"SF_KIFIZDAT > :d",                                                         "IX_SF_KIFIZDAT"},
        {"SF_HONAP = :m AND SF_KIFIZDAT > :d",                                       "IX_SF_HONAP"},
        {"SF_KIFIZDAT < :d",                                                         "IX_SF_KIFIZDAT"},
        {"SF_HONAP = :m AND SF_KIFIZDAT < :d",                                       "IX_SF_HONAP"},
        {"SF_DGTORZSSZAM = :e AND +SF_KIFIZDAT BETWEEN :d AND :d",                   "sqlite_autoindex_"},
    };
    // clang-format on
    for (const char* table : {"Szamfejt_001", "Szamfejt_002"})
        for (const Case& c : cases) {
            // The table and clause are attached to any failure, since the same cases run against
            // both tables.
            SCOPED_TRACE(std::string(table) + ": " + c.where);
            const std::string plan = Plan(std::string("SELECT * FROM ") + table + " WHERE " + c.where);
            EXPECT_NE(plan.find(c.index), std::string::npos) << plan;
        }

    // The sqlite3 shell inserts a row into the older table and then runs integrity_check. The
    // command must exit with 0, and its whole output must be "ok\n".
    std::string out;
    EXPECT_EQ(testsupport::RunCommand(
                  "sqlite3 '" + file +
                      "' \"INSERT INTO Szamfejt_002 (SF_DGTORZSSZAM, SF_HONAP, SF_KIFIZDAT, "
                      "SF_JCKOD, SF_SORSZAM, SF_DGMHKOD) VALUES ('1', 1, '2019-01-10', '100', 1, "
                      "'000001'); PRAGMA integrity_check\"",
                  &out),
              0)
        << out;
    EXPECT_EQ(out, "ok\n");
}

// The dependants, the declaration's children and the 1908M sheets have no
// primary index: an employee's dependants and children are sought through
// the index of their employee, a month's sheet
// pages through the index of the month, in the order the 1908M run reads
// them, in a company's table copied from the template and in an older one
// given it at the switch.
TEST_F(DataModuleTest, TablesWithoutAPrimaryIndexAreSoughtByTheirIndex) {
    // Each case gives a table without a primary index, the rest of a SELECT, and the index its
    // plan must name.
    struct Case {
        const char* table;
        const char* select;
        const char* index;
    };
    // clang-format off
    const Case cases[] = {
        {"Hozzatartozo", "WHERE HT_DGTORZSSZAM = :e COLLATE BINARY ORDER BY HT_DGTORZSSZAM, rowid", "IX_HT_DGTORZSSZAM"},
        {"M292",   "WHERE M292_DGTORZSSZAM = :e COLLATE BINARY ORDER BY rowid", "IX_M292_DGTORZSSZAM"},
        {"MAB04",  "WHERE HONAP = :m ORDER BY HONAP, TORZSSZAM COLLATE HU, JELLEG COLLATE HU, TOL, IG, rowid", "IX_HONAP"},
        {"MAB05",  "WHERE HONAP = :m ORDER BY HONAP, TORZSSZAM COLLATE HU, JELLEG COLLATE HU, TOL, IG, rowid", "IX_HONAP"},
        {"MAB09a", "WHERE HONAP = :m ORDER BY HONAP, TORZSSZAM COLLATE HU, JELLEG COLLATE HU, TOL, IG, rowid", "IX_HONAP"},
        {"MAB13",  "WHERE HONAP = :m ORDER BY HONAP, TORZSSZAM COLLATE HU, JELLEG COLLATE HU, TOL, IG, rowid", "IX_HONAP"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The "_001" copy takes the template's indexes. The "_002" table is created with no key
        // and then given the indexes, as an older table is at the switch.
        const std::string copied = std::string(c.table) + "_001", older = std::string(c.table) + "_002";
        db::CopyTable(folder, c.table, copied);
        db::CreateTable(folder, older, FindTableLayout(c.table)->FieldDefs(), "");
        AddTableIndexes(folder, older);
        for (const std::string& table : {copied, older}) {
            SCOPED_TRACE(table);
            // Every ORDER BY ends with rowid, so rows with equal keys still come back in one fixed
            // order, and the index has to serve both the filter and that order.
            const std::string plan = Plan("SELECT rowid FROM " + table + " " + c.select);
            EXPECT_NE(plan.find(c.index), std::string::npos) << plan;
        }
    }
}

TEST_F(DataModuleTest, NewValueSetTemplateAsksForTheUserName) {
    db::Table& ek = *dm->TableErtekkeszlet;
    ek.Open();
    // Locate takes the field names separated by ";" and one value per field. Type "0" with value
    // "02" is the row whose EK_ERTEKCHAR the template leaves null, to be filled with the user's
    // name.
    ASSERT_TRUE(ek.Locate("EK_TIPUS;EK_ERTEK", {db::Variant("0"), db::Variant("02")}));
    EXPECT_TRUE(ek.FieldByName("EK_ERTEKCHAR").IsNull());
    // The data year is known to the program itself.
    ASSERT_TRUE(ek.Locate("EK_TIPUS;EK_ERTEK", {db::Variant("0"), db::Variant("04")}));
    // The data year matches the 2019 folder prepared in SetUp.
    EXPECT_EQ(ek.FieldByName("EK_ERTEKCHAR").AsString(), "2019");
}

TEST_F(DataModuleTest, DuplicateKeyIsShownOnceAndTheRecordStaysInInsert) {
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(ui::Ok);
    dm->TableJogcim->Open();
    AppendPayItem("999");
    // The dialog is scripted to answer Ok. The second post with code "999" must show exactly one
    // message and then raise AbortError.
    EXPECT_THROW(AppendPayItem("999"), db::AbortError);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Text(0), "Ez a rekord már szerepel a nyilvántartásban!");
    // The refused record stays in Insert with the values entered, so the user can change the code
    // and post again.
    EXPECT_EQ(dm->TableJogcim->State(), db::DatasetState::Insert);
    EXPECT_EQ(dm->TableJogcim->FieldByName("JC_KOD").AsString(), "999");
    EXPECT_EQ(dm->TableJogcim->FieldByName("JC_NEV").AsString(), "Alapbér");
    dm->TableJogcim->Cancel();
    // After the cancel only the shipped items and the first "999" remain.
    EXPECT_EQ(dm->TableJogcim->RecordCount(), static_cast<int>(ShippedPayItems().size()) + 1);
}

TEST_F(DataModuleTest, PayrollRowWithoutStandingItemIsADuplicateToo) {
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(ui::Ok);
    db::Table& sf = *dm->TableSzamfejt;
    sf.Open();
    auto append = [&] {
        sf.Append();
        sf.FieldByName("SF_DGTORZSSZAM").SetAsString("00000000001");
        sf.FieldByName("SF_HONAP").SetAsInteger(3);
        sf.FieldByName("SF_KIFIZDAT").SetAsString("2019.04.03");
        sf.FieldByName("SF_JCKOD").SetAsString("100");
        // Both appends set the same values and leave SF_RJSORSZAM empty, so an empty SF_RJSORSZAM
        // must not let a second identical row through.
        sf.FieldByName("SF_SORSZAM").SetAsInteger(1);  // SF_RJSORSZAM stays empty
        sf.Post();
    };
    append();
    EXPECT_THROW(append(), db::AbortError);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Text(0), "Ez a rekord már szerepel a nyilvántartásban!");
    EXPECT_EQ(sf.State(), db::DatasetState::Insert);
    sf.Cancel();
    EXPECT_EQ(sf.RecordCount(), 1);
}

TEST_F(DataModuleTest, OtherPostErrorsTakeTheirDefaultCourse) {
    // No answer is scripted, so these two errors are expected to reach PostError without any
    // dialog being shown.
    testsupport::ScriptedDialogs dialogs;  // nothing shown
    db::DataAction action = db::DataAction::Fail;
    dm->PostError(*dm->TableJogcim, db::DatabaseError("Field 'JC_NEV' must have a value"), action);
    dm->PostError(*dm->TableJogcim, db::EngineError(10024, "locked"), action);
    // Neither the missing-value error nor the engine error with code 10024 is treated like a
    // duplicate key: the action handed in stays Fail.
    EXPECT_EQ(action, db::DataAction::Fail);
}

TEST_F(DataModuleTest, TablaBezarClosesOnlyOpenTablesInItsOrder) {
    std::vector<std::string> closed;
    for (db::Table* t : dm->Tables())
        t->AfterClose = [&closed](db::Dataset& ds) { closed.push_back(ds.Name); };
    dm->TablaBezar();
    // With nothing open, TablaBezar closes nothing and triggers no AfterClose.
    EXPECT_TRUE(closed.empty());
    // Table1 is given a table name so that it can be opened.
    dm->Table1->TableName = "Cegek";
    dm->TableSzamfejt->Open();
    dm->Table1->Open();
    dm->TablaBezar();
    // Szamfejt was opened before Table1, yet Table1 closes first. The order comes from the module,
    // not from the order of opening.
    EXPECT_EQ(closed, (std::vector<std::string>{"Table1", "TableSzamfejt"}));
    EXPECT_FALSE(dm->TableSzamfejt->Active());
    // Closing leaves Table1's table name as it was set.
    EXPECT_EQ(dm->Table1->TableName, "Cegek");
}

TEST_F(DataModuleTest, CalendarInsertGuardCancelsTheInsert) {
    db::Table& naptar = *dm->TableNaptar;
    // The insert guard is wired by hand as the calendar's AfterInsert handler.
    naptar.AfterInsert = [this](db::Dataset& ds) { dm->TableNaptarAfterInsert(ds); };
    naptar.Open();
    const int days = naptar.RecordCount();
    naptar.Append();
    // The guard cancels the append, so the table is back in Browse and the day count is unchanged.
    EXPECT_EQ(naptar.State(), db::DatasetState::Browse);
    EXPECT_EQ(naptar.RecordCount(), days);
}

TEST_F(DataModuleTest, SeedingTheTemplatesAddsTheStandardRowsOnce) {
    AlapertekFeltolt();
    // Seeding twice adds nothing the second time, and it leaves no component active.
    AlapertekFeltolt();
    for (db::Table* t : dm->Tables()) EXPECT_FALSE(t->Active()) << t->Name;
    EXPECT_TRUE(dm->TableErtekkeszlet->ReadOnly);
    // The value sets and NyugP are read-only again after seeding.
    EXPECT_TRUE(dm->TableNyugP->ReadOnly);
    dm->TableJogcim->Open();
    // The shipped catalogue and the nine standard codes.
    EXPECT_EQ(dm->TableJogcim->RecordCount(), static_cast<int>(ShippedPayItems().size()) + 9);
    ASSERT_TRUE(dm->TableJogcim->Locate("JC_KOD", db::Variant("119A")));
    // Item 119A, one of the nine standard codes, carries JC_HAVIBEVSOR 304 after seeding.
    EXPECT_EQ(dm->TableJogcim->FieldByName("JC_HAVIBEVSOR").AsInteger(), 304);
    dm->TableErtekkeszlet->Open();
    // The shipped rows, user name, data year and "9"/"17".
    EXPECT_EQ(dm->TableErtekkeszlet->RecordCount(), static_cast<int>(ShippedValueSets().size()) + 3);
}

TEST_F(DataModuleTest, FiltersCompareWithTheCurrentEmployeeAndHandedInValues) {
    db::Table& sf = *dm->TableSzamfejt;
    sf.Open();
    auto row = [&](const char* employee, int month, double date, const char* code) {
        sf.Append();
        sf.FieldByName("SF_DGTORZSSZAM").SetAsString(employee);
        sf.FieldByName("SF_HONAP").SetAsInteger(month);
        sf.FieldByName("SF_KIFIZDAT").SetAsDateTime(date);
        sf.FieldByName("SF_JCKOD").SetAsString(code);
        // SF_SORSZAM is taken from the row count, so the four rows get 1, 2, 3 and 4 in the order
        // they are posted.
        sf.FieldByName("SF_SORSZAM").SetAsInteger(sf.RecordCount() + 1);
        sf.Post();
    };
    // Employee "1" has three rows in month 3, two of them with the date 43555. Employee "2" has
    // one row on that date.
    row("1", 3, 43555, "100");
    row("1", 3, 43555, "800");
    row("1", 3, 43556, "801");
    row("2", 3, 43555, "800");
    db::Table& dg = *dm->TableDolgozo;
    dg.Open();
    dg.Append();
    dg.FieldByName("DG_TORZSSZAM").SetAsString("1");
    dg.FieldByName("DG_NEV").SetAsString("Kiss Anna");
    dg.FieldByName("DG_BELEPDAT").SetAsDateTime(43466);
    dg.FieldByName("DG_ADOAZ").SetAsString("8123456789");
    dg.FieldByName("DG_MHKOD").SetAsString("000001");
    dg.FieldByName("DG_BERFORM").SetAsString("1");
    dg.FieldByName("DG_ALKMIN").SetAsString("1");
    dg.FieldByName("DG_ALAPBER").SetAsFloat(0);
    dg.FieldByName("DG_NAPIKOTORA").SetAsFloat(8);
    dg.FieldByName("DG_HETIKOTORA").SetAsFloat(40);
    dg.FieldByName("DG_MUNKAREND").SetAsString("1");
    dg.FieldByName("DG_NAPIATL").SetAsFloat(0);
    // The employee row is posted so that the Dolgozo cursor stands on employee "1", the current
    // employee the filters compare with.
    dg.Post();
    // These are the values handed to the filters: the month, the date and an empty string.
    dm->SzuroAdatok = {3, 43555, ""};
    // The helper installs the handler, counts the rows it lets through, and then turns filtering
    // off, so each count starts again from all four rows.
    auto count = [&](void (TDM1::*handler)(db::Dataset&, bool&)) {
        sf.SetOnFilterRecord(dm->FilterHandler(handler));
        sf.SetFiltered(true);
        const int n = sf.RecordCount();
        sf.SetFiltered(false);
        return n;
    };
    // All three rows of employee "1" pass. Limiting to month 3 and date 43555 leaves 2. The
    // brought-data filter keeps 1.
    EXPECT_EQ(count(&TDM1::TorzsszamFilter), 3);
    EXPECT_EQ(count(&TDM1::TorzsszamHoKifizDatFilter), 2);
    EXPECT_EQ(count(&TDM1::HozottAdatokFilter), 1);
}

TEST_F(DataModuleTest, PostsAreOnDiskForOtherWorkstationsAtOnce) {
    dm->TableJogcim->Open();
    const int shipped = dm->TableJogcim->RecordCount();
    AppendPayItem("999");
    // This component is separate from the module's but opens the same file, so it sees only what
    // has reached the disk.
    db::Table other;  // another workstation's component on the same file
    other.DatabaseName = folder;
    other.TableName = "jogcim";
    other.Open();
    EXPECT_EQ(other.RecordCount(), shipped + 1);
    other.Close();
    // Delete removes the current record, which after the post is the "999" item. The other
    // component then counts the shipped items again.
    dm->TableJogcim->Delete();
    other.Open();
    EXPECT_EQ(other.RecordCount(), shipped);
}

TEST_F(DataModuleTest, ListFiltersCompareWithTheQuerysRowEmptyMatchingEmpty) {
    db::Table& sf = *dm->TableSzamfejt;
    sf.Open();
    auto row = [&](int n, const char* fund) {
        sf.Append();
        sf.FieldByName("SF_DGTORZSSZAM").SetAsString("1");
        sf.FieldByName("SF_HONAP").SetAsInteger(5);
        sf.FieldByName("SF_KIFIZDAT").SetAsDateTime(43600);
        sf.FieldByName("SF_JCKOD").SetAsString("100");
        sf.FieldByName("SF_SORSZAM").SetAsInteger(n);
        sf.FieldByName("SF_DGMNYP").SetAsString(fund);
        sf.Post();
    };
    // Rows 1 and 3 have an empty SF_DGMNYP, and row 2 has "0042".
    row(1, "");
    row(2, "0042");
    row(3, "");
    dm->Query1->SetSQL("SELECT * FROM Szamfejt WHERE SF_SORSZAM = 1");
    dm->Query1->Open();
    sf.SetOnFilterRecord(dm->FilterHandler(&TDM1::List_MNYPbevallFilter));
    sf.SetFiltered(true);
    // Query1 stands on row 1, whose fund is empty, so both rows with an empty fund pass.
    EXPECT_EQ(sf.RecordCount(), 2);
    sf.SetFiltered(false);
    dm->Query1->Close();
    dm->Query1->SetSQL("SELECT * FROM Szamfejt WHERE SF_SORSZAM = 2");
    dm->Query1->Open();
    // The handler set before stays in place. With Query1 on row 2, only the row with "0042"
    // passes.
    sf.SetFiltered(true);
    EXPECT_EQ(sf.RecordCount(), 1);
}

TEST_F(DataModuleTest, WorkingSetIsInKeyOrderAfterEveryPost) {
    dm->TableSzamfejt->Open();
    TMemoryData& md = *dm->MemoryData1;
    md.CopyFieldLayout(*dm->TableSzamfejt);
    // The working set takes the payroll field layout, and its AfterPost handler is expected to put
    // the rows back into key order after each post.
    md.AfterPost = [this](db::Dataset& ds) { dm->MemoryData1AfterPost(ds); };
    md.Open();
    auto row = [&](const char* code, int n) {
        md.Append();
        md.FieldByName("SF_DGTORZSSZAM").SetAsString("1");
        md.FieldByName("SF_HONAP").SetAsInteger(1);
        md.FieldByName("SF_KIFIZDAT").SetAsDateTime(43500);
        md.FieldByName("SF_JCKOD").SetAsString(code);
        md.FieldByName("SF_SORSZAM").SetAsInteger(n);
        md.Post();
    };
    row("300", 1);
    row("102F", 2);
    row("270", 3);
    row("102F", 1);
    std::vector<std::string> order;
    for (md.First(); !md.Eof(); md.Next())
        order.push_back(md.FieldByName("SF_JCKOD").AsString() + "/" +
                        md.FieldByName("SF_SORSZAM").AsString());
    // The order is by code as a string and then by serial number, so "102F" comes before "270",
    // which comes before "300". That gives 102F/1, 102F/2, 270/3, 300/1.
    EXPECT_EQ(order, (std::vector<std::string>{"102F/1", "102F/2", "270/3", "300/1"}));
}

TEST_F(DataModuleTest, SheetPagesFollowTheirHeader) {
    // Posts one row with the sheet key fields, where only the start of the period varies.
    auto key = [](db::Table& t, double tol) {
        t.Append();
        t.FieldByName("TORZSSZAM").SetAsString("1");
        t.FieldByName("HONAP").SetAsInteger(1);
        t.FieldByName("JELLEG").SetAsString("E");
        t.FieldByName("TOL").SetAsDateTime(tol);
        t.FieldByName("IG").SetAsDateTime(43496);
        t.Post();
    };
    dm->TableMAB00->Open();
    // The header row in MAB00 is the current MAB00 record that the filter compares with.
    key(*dm->TableMAB00, 43466);
    dm->TableMAB04->Open();
    key(*dm->TableMAB04, 43466);
    key(*dm->TableMAB04, 43467);  // its header's period starts a day later
    dm->TableMAB04->SetOnFilterRecord(dm->FilterHandler(&TDM1::MABFilter));
    dm->TableMAB04->SetFiltered(true);
    // Only the MAB04 page whose key, start of the period included, matches the header passes. The
    // page that starts a day later is filtered out.
    EXPECT_EQ(dm->TableMAB04->RecordCount(), 1);
}

}  // namespace

/*
 * Checks the routines that fill standard data, run on in-memory tables shaped by the table
 * layouts. Missing pay items are appended and old shipped values corrected, a value set row is
 * added once, and a calendar year is written day by day. The helpers append rows from
 * field-to-text maps and read a field from the row found by its JC_KOD. A snapshot of every cell
 * shows that a second run changes nothing.
 */
#include "core/StandardData.h"

#include <gtest/gtest.h>

#include <map>

#include "core/TableLayouts.h"
#include "platform/db/ListDataset.h"
#include "platform/os/DayNumber.h"

namespace {

// An in-memory table shaped like the template of `layout`.
std::unique_ptr<db::ListDataset> MemoryTable(const char* layout) {
    // The table is built from the field definitions of the named layout and its persistent fields,
    // and is opened before it is returned so rows can be appended at once.
    auto ds = std::make_unique<db::ListDataset>();
    const TableLayout* t = FindTableLayout(layout);
    ds->SetFieldDefs(t->FieldDefs());
    AddPersistentFields(*ds, *t);
    ds->Open();
    return ds;
}

void AddPayItem(db::Dataset& ds, const std::map<std::string, std::string>& values) {
    ds.Append();
    // Every value is set as text and left to the field's type to convert, and each call posts one
    // row.
    for (const auto& [field, value] : values) ds.FieldByName(field).SetAsString(value);
    ds.Post();
}

std::string Field(db::Dataset& ds, const std::string& code, const char* field) {
    // A failed Locate is reported, but the field is still read from whichever row is current, so
    // the comparison after it fails too.
    EXPECT_TRUE(ds.Locate("JC_KOD", db::Variant(code))) << code;
    return ds.FieldByName(field).AsString();
}

// Every field of every row, to show that a second run changes nothing.
std::vector<std::string> Snapshot(db::Dataset& ds) {
    std::vector<std::string> all;
    for (ds.First(); !ds.Eof(); ds.Next())
        for (int i = 0; i < ds.FieldCount(); ++i)
            all.push_back(ds.Fields(i).IsNull() ? "<null>" : ds.Fields(i).AsString());
    return all;
}

TEST(StandardData, EmptyPayItemTableGetsTheNineCodesOnce) {
    auto jogcim = MemoryTable("Jogcim");
    const auto appended = EnsureStandardPayItems(*jogcim);
    EXPECT_EQ(appended, (std::vector<std::string>{"090A", "090B", "333A", "333B", "409A", "409B", "400C",
                                                  "107S", "119A"}));
    EXPECT_EQ(jogcim->RecordCount(), 9);
    // Appended under the old names, then corrected at once.
    EXPECT_EQ(Field(*jogcim, "333A", "JC_NEV"), "Fenntartói járulék 21%");
    EXPECT_EQ(Field(*jogcim, "409A", "JC_NEV"), "Tagsági járulék 15%");
    EXPECT_EQ(Field(*jogcim, "090B", "JC_NEV"), "Stóla díj");
    EXPECT_EQ(Field(*jogcim, "107S", "JC_SZABTIP"), "1");
    EXPECT_EQ(Field(*jogcim, "119A", "JC_HAVIBEVSOR"), "304");
    EXPECT_EQ(Field(*jogcim, "119A", "JC_TARTOZIK"), "Caft t");
    EXPECT_EQ(Field(*jogcim, "107S", "JC_KOVETEL"), "Jöv elszsz");
    EXPECT_EQ(Field(*jogcim, "333A", "JC_SZAZ"), "21");
    EXPECT_EQ(Field(*jogcim, "333A", "JC_TIPUS"), "0");
    EXPECT_EQ(Field(*jogcim, "119A", "JC_SZAKKEPZES"), "I");
    EXPECT_EQ(Field(*jogcim, "090A", "JC_LETILT"), "I");
    EXPECT_EQ(Field(*jogcim, "090A", "JC_JARULKOD"), "00");
    EXPECT_EQ(Field(*jogcim, "090A", "JC_VJAR"), "N");
    EXPECT_TRUE(jogcim->Locate("JC_KOD", db::Variant("090A")));
    // Cells the routine gives no value stay null on 090A.
    EXPECT_TRUE(jogcim->FieldByName("JC_HAVIBEVSOR").IsNull());
    EXPECT_TRUE(jogcim->FieldByName("JC_SORREND").IsNull());

    // The second run returns no codes, and every cell, nulls included, stays as the first run left
    // it.
    const auto before = Snapshot(*jogcim);
    EXPECT_TRUE(EnsureStandardPayItems(*jogcim).empty());
    EXPECT_EQ(Snapshot(*jogcim), before);
}

TEST(StandardData, CorrectionsTouchOnlyTheOldValues) {
    auto jogcim = MemoryTable("Jogcim");
    const std::map<std::string, std::string> base = {
        {"JC_TIPUS", "1"}, {"JC_SZAMKEP", "01"}, {"JC_KIFIZ", "I"}, {"JC_SZAZ", "100"}};
    auto item = [&](std::map<std::string, std::string> v) {
        // map::insert does not replace a key already present, so a value given for the row wins
        // over its base cell.
        v.insert(base.begin(), base.end());
        AddPayItem(*jogcim, v);
    };
    item({{"JC_KOD", "333A"}, {"JC_NEV", "Saját név"}, {"JC_SZAZ", "22"}});
    item({{"JC_KOD", "333B"}, {"JC_NEV", "Gyülekezeti MSA"}});
    item({{"JC_KOD", "107S"}, {"JC_NEV", "Nyugdíj szabadság bére"}, {"JC_SZABTIP", "2"}});
    item({{"JC_KOD", "119A"}, {"JC_NEV", "Cafeteria ktg. terít."}, {"JC_HAVIBEVSOR", "301"}});
    item({{"JC_KOD", "340B"}, {"JC_NEV", "EKHO 19,5% fogl."}});
    // The withdrawal as an earlier release shipped it, its category and one
    // liability changed by the user.
    item({{"JC_KOD", "155A"},
          {"JC_NEV", "Vállalkozói kivét"},
          {"JC_TIPUS", "2"},
          {"JC_KIFIZ", "N"},
          {"JC_SZJAKOT", "N"},
          {"JC_NYJKOT", "N"},
          {"JC_EBJKOT", "N"},
          {"JC_MPJDOLGKOT", "N"},
          {"JC_SZHAKOT", "I"},
          {"JC_SZAKKEPZES", "N"},
          {"JC_LETILT", "N"}});
    EnsureStandardPayItems(*jogcim);
    // A name or percentage the user set stays, while cells still holding the older values are
    // replaced. 333B's name gains " 2%", 107S's JC_SZABTIP goes from 2 to 1, and 340B's name loses
    // its percentage.
    EXPECT_EQ(Field(*jogcim, "333A", "JC_NEV"), "Saját név");
    EXPECT_EQ(Field(*jogcim, "333A", "JC_SZAZ"), "22");
    EXPECT_EQ(Field(*jogcim, "333B", "JC_NEV"), "Gyülekezeti MSA 2%");
    EXPECT_EQ(Field(*jogcim, "107S", "JC_SZABTIP"), "1");
    // The 301 set on 119A differs from the 304 a new row gets, and it stays.
    EXPECT_EQ(Field(*jogcim, "119A", "JC_HAVIBEVSOR"), "301");
    EXPECT_EQ(Field(*jogcim, "340B", "JC_NEV"), "EKHO fogl.");
    // clang-format off
    const std::pair<const char*, const char*> withdrawal[] = {
        {"JC_TIPUS", "2"},   {"JC_KIFIZ", "I"},      {"JC_SZJAKOT", "I"}, {"JC_NYJKOT", "I"},
        {"JC_EBJKOT", "I"},  {"JC_MPJDOLGKOT", "I"}, {"JC_SZHAKOT", "I"}, {"JC_SZAKKEPZES", "N"},
        {"JC_LETILT", "N"},  {"JC_NEV", "Vállalkozói kivét"},
    };
    // clang-format on
    for (const auto& [field, value] : withdrawal) EXPECT_EQ(Field(*jogcim, "155A", field), value) << field;
    EXPECT_EQ(jogcim->RecordCount(), 6 + 5);  // the five codes that were missing
}

// The EKHO items of a company made before their 1908-10 cells were shipped:
// an empty cell (null, or an empty text) takes the shipped one, a cell the
// user typed stays.
TEST(StandardData, AnEarlierCompanysEkhoItemsTakeTheirCellsWhereEmpty) {
    auto jogcim = MemoryTable("Jogcim");
    const std::map<std::string, std::string> base = {
        {"JC_TIPUS", "1"}, {"JC_SZAMKEP", "08"}, {"JC_KIFIZ", "I"}, {"JC_SZAZ", "100"}};
    auto item = [&](std::map<std::string, std::string> v) {
        v.insert(base.begin(), base.end());
        AddPayItem(*jogcim, v);
    };
    item({{"JC_KOD", "282A"}, {"JC_NEV", "EKHO alapja"}});
    item({{"JC_KOD", "340B"}, {"JC_NEV", "EKHO fogl."}, {"JC_HAVIBEVSOR", ""}, {"JC_HAVIBEVOSZL", ""}});
    item({{"JC_KOD", "320A"},
          {"JC_NEV", "EKHO dolgozói 9,5%"},
          {"JC_HAVIBEVSOR", "623"},
          {"JC_HAVIBEVOSZL", "C"}});
    EnsureStandardPayItems(*jogcim);
    // 282A had both cells null and 340B had both as empty text, and each takes 621 with its own
    // letter. The 623C typed on 320A stays.
    EXPECT_EQ(Field(*jogcim, "282A", "JC_HAVIBEVSOR") + Field(*jogcim, "282A", "JC_HAVIBEVOSZL"), "621A");
    EXPECT_EQ(Field(*jogcim, "340B", "JC_HAVIBEVSOR") + Field(*jogcim, "340B", "JC_HAVIBEVOSZL"), "621C");
    EXPECT_EQ(Field(*jogcim, "320A", "JC_HAVIBEVSOR") + Field(*jogcim, "320A", "JC_HAVIBEVOSZL"), "623C");
    // The second run finds no empty cell left, so nothing changes.
    const auto before = Snapshot(*jogcim);
    EnsureStandardPayItems(*jogcim);
    EXPECT_EQ(Snapshot(*jogcim), before);
}

TEST(StandardData, ValueSetRowIsAppendedOnlyWhenMissing) {
    auto ek = MemoryTable("Ertekkeszlet");
    EnsureStandardValueSet(*ek);
    EnsureStandardValueSet(*ek);
    // Two calls leave a single row, and its numeric value stays null.
    ASSERT_EQ(ek->RecordCount(), 1);
    ek->First();
    EXPECT_EQ(ek->FieldByName("EK_TIPUSNEV").AsString(), "SZHA kedv. kód");
    EXPECT_EQ(ek->FieldByName("EK_ERTEKNEV").AsString(), "Védett korú köztisztviselő");
    EXPECT_TRUE(ek->FieldByName("EK_ERTEKNUM").IsNull());

    auto own = MemoryTable("Ertekkeszlet");
    own->Append();
    own->FieldByName("EK_TIPUS").SetAsString("9");
    own->FieldByName("EK_ERTEK").SetAsString("17");
    own->FieldByName("EK_ERTEKNEV").SetAsString("Saját");
    own->Post();
    // With this row present no row is appended, and its own name is kept.
    EnsureStandardValueSet(*own);
    EXPECT_EQ(own->RecordCount(), 1);
    EXPECT_EQ(own->FieldByName("EK_ERTEKNEV").AsString(), "Saját");
}

TEST(StandardData, CalendarYearHasEveryDayWithItsWeekdayValue) {
    auto naptar = MemoryTable("Naptar");
    AppendCalendarYear(*naptar, 2020);
    // 2020 is a leap year, so the table holds 366 rows, 29 February included.
    EXPECT_EQ(naptar->RecordCount(), 366);
    struct Day {
        const char* date;
        int month, day;
        const char* value;
        const char* name;
    };
    const Day days[] = {
        {"2020.01.01", 1, 1, "1", "Sze"}, {"2020.02.29", 2, 29, "0", "Szo"}, {"2020.03.01", 3, 1, "0", "V"},
        {"2020.03.02", 3, 2, "1", "H"},   {"2020.12.31", 12, 31, "1", "Cs"},
    };
    // Each day is found by its date as a day number. NT_ERTEK holds 1 on the weekdays checked,
    // 2020.01.01 (a Wednesday) included, and 0 on the Saturday and Sunday. Each of NT_ERTEK1 to
    // NT_ERTEK9 repeats NT_ERTEK.
    for (const Day& d : days) {
        double date = 0;
        ASSERT_TRUE(os::TextToDate(d.date, date));
        ASSERT_TRUE(naptar->Locate("NT_DATUM", db::Variant(date))) << d.date;
        EXPECT_EQ(naptar->FieldByName("NT_HONAP").AsInteger(), d.month) << d.date;
        EXPECT_EQ(naptar->FieldByName("NT_NAP").AsInteger(), d.day) << d.date;
        EXPECT_EQ(naptar->FieldByName("NT_ERTEK").AsString(), d.value) << d.date;
        EXPECT_EQ(naptar->FieldByName("NT_MEGN").AsString(), d.name) << d.date;
        for (int s = 1; s <= 9; ++s)
            EXPECT_EQ(naptar->FieldByName("NT_ERTEK" + std::to_string(s)).AsString(), d.value) << d.date;
    }
}

}  // namespace

// The in-memory dataset: sorting order, loading, locating, deleting and its
// error texts, as the forms and the payroll run rely on them.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "controls/MemDataSet.h"
#include "platform/db/Table.h"
#include "support/AppErrors.h"
#include "support/TestSupport.h"

namespace {

using db::FieldType;
using db::Variant;
using Opt = std::optional<std::string>;
const Opt kNull;       // never assigned
const Opt kEmpty{""};  // assigned the empty text

// A set with NEV (text, from `names`; kNull leaves it unassigned) and SOR =
// insertion number 1, 2, ...
void Build(TMemoryData& m, const std::vector<Opt>& names) {
    m.AddField({"NEV", FieldType::String, 20});
    m.AddField({"SOR", FieldType::Integer});
    m.AddField({"OSSZEG", FieldType::Float});
    m.Open();
    int n = 0;
    for (const Opt& name : names) {
        m.Append();
        if (name) m.FieldByName("NEV").SetAsString(*name);
        m.FieldByName("SOR").SetAsInteger(++n);
        m.Post();
    }
}

// Walks the set from First to Eof and collects SOR, so the result is the visible order after any
// sort or filter, given as insertion numbers.
std::vector<int> Order(TMemoryData& m) {
    std::vector<int> out;
    for (m.First(); !m.Eof(); m.Next()) out.push_back(static_cast<int>(m.FieldByName("SOR").AsInteger()));
    return out;
}

// Each case lists names in insertion order; for example "nulls first" builds B, null, A, null as
// SOR 1 to 4, and ascending gives the nulls in insertion order (2, 4), then A (3), then B (1).
TEST(TMemoryData, SortByFieldsOrder) {
    struct Case {
        const char* why;
        std::vector<Opt> names;
        bool caseInsensitive, descending;
        std::vector<int> expected;
    };
    // Descending reverses ties as well: the descending null case yields B (1), A (3), then the
    // nulls as 4, 2. In the Hungarian case Ábel (3) sorts with A, and Cukor (2) comes before Csaba
    // (1) because cs follows c.
    const Case cases[] = {
        {"nulls first", {Opt{"B"}, kNull, Opt{"A"}, kNull}, false, false, {2, 4, 3, 1}},
        {"nulls last descending", {Opt{"B"}, kNull, Opt{"A"}, kNull}, false, true, {1, 3, 4, 2}},
        {"equal keys keep insertion order", {Opt{"X"}, Opt{"X"}, Opt{"X"}}, false, false, {1, 2, 3}},
        {"equal keys reversed descending", {Opt{"X"}, Opt{"X"}, Opt{"X"}}, false, true, {3, 2, 1}},
        {"empty text after null, before any text", {Opt{"a"}, kEmpty, kNull}, false, false, {3, 2, 1}},
        {"Hungarian order: Á with A, c before cs",
         {Opt{"Csaba"}, Opt{"Cukor"}, Opt{"Ábel"}, Opt{"Zoltán"}},
         false,
         false,
         {3, 2, 1, 4}},
        {"case-insensitive ties keep insertion order",
         {Opt{"b"}, Opt{"B"}, Opt{"a"}},
         true,
         false,
         {3, 1, 2}},
    };
    // A fresh set per case keeps one case's sort keys from carrying into the next.
    for (const Case& c : cases) {
        TMemoryData m;
        Build(m, c.names);
        m.SortByFields("NEV", c.caseInsensitive, c.descending);
        EXPECT_EQ(Order(m), c.expected) << c.why;
    }
}

TEST(TMemoryData, SortKeepsTheCurrentRecordAndReportsBadFields) {
    TMemoryData m;
    Build(m, {Opt{"C"}, Opt{"A"}, Opt{"B"}});
    // Makes B (SOR 3) current; after sorting by NEV the order is A (2), B (3), C (1), so the same
    // record sits at RecNo 2.
    m.Locate("SOR", Variant(3));
    // The blanks around the separator are accepted, and KeyFieldNames returns the list without
    // them.
    m.SortByFields("NEV ; SOR");
    EXPECT_EQ(m.FieldByName("SOR").AsInteger(), 3);
    EXPECT_EQ(m.RecNo(), 2);
    EXPECT_EQ(m.KeyFieldNames(), "NEV;SOR");

    TMemoryData b;
    b.AddField({"NEV", FieldType::String, 20});
    b.AddField({"KEP", FieldType::Blob});
    b.Open();
    // A Blob field cannot be a sort key, and the message names the field and both types.
    try {
        b.SortByFields("NEV;KEP");
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "Type mismatch for field 'KEP', expecting: String actual: Blob");
    }
    EXPECT_EQ(b.KeyFieldNames(), "");  // a failed sort drops the list
    // An unknown field name fails the same way.
    EXPECT_THROW(b.SortByFields("NINCS"), db::DatabaseError);
}

TEST(TMemoryData, PayrollWorkingSetSortedOnSixFields) {
    TMemoryData m;
    m.AddField({"SF_DGTORZSSZAM", FieldType::String, 6});
    m.AddField({"SF_HONAP", FieldType::SmallInt});
    m.AddField({"SF_KIFIZDAT", FieldType::Date});
    m.AddField({"SF_JCKOD", FieldType::String, 4});
    m.AddField({"SF_SORSZAM", FieldType::Integer});
    m.AddField({"SF_RJSORSZAM", FieldType::Integer});
    m.Open();
    // Re-sorts after every Post, so the set stays ordered while rows are appended one by one.
    m.AfterPost = [](db::Dataset& d) {
        static_cast<TMemoryData&>(d).SortByFields(
            "SF_DGTORZSSZAM;SF_HONAP;SF_KIFIZDAT;SF_JCKOD;SF_SORSZAM;SF_RJSORSZAM");
    };
    // All other key fields are equal or left unset in every row, so SF_JCKOD alone decides: 102,
    // 102F, 300, 750.
    for (const char* code : {"750", "102", "300", "102F"}) {
        m.Append();
        m.FieldByName("SF_DGTORZSSZAM").SetAsString("000001");
        m.FieldByName("SF_HONAP").SetAsInteger(3);
        m.FieldByName("SF_JCKOD").SetAsString(code);
        m.FieldByName("SF_SORSZAM").SetAsInteger(1);
        m.Post();
        EXPECT_EQ(m.FieldByName("SF_JCKOD").AsString(), code);  // the posted row stays current
    }
    std::vector<std::string> codes;
    for (m.First(); !m.Eof(); m.Next()) codes.push_back(m.FieldByName("SF_JCKOD").AsString());
    EXPECT_EQ(codes, (std::vector<std::string>{"102", "102F", "300", "750"}));
}

TEST(TMemoryData, LoadRecordsFrom) {
    TMemoryData src;
    Build(src, {Opt{"a"}, Opt{"b"}, Opt{"c"}, Opt{"d"}, Opt{"e"}, Opt{"f"}, Opt{"g"}, Opt{"h"}});
    src.SetRecNo(5);
    TMemoryData m;
    // With src on record 5 and a count of 3, records 5, 6 and 7 are copied and the call returns
    // how many it loaded.
    EXPECT_EQ(m.LoadRecordsFrom(src, 3, false), 3);
    EXPECT_EQ(Order(m), (std::vector<int>{5, 6, 7}));
    // Loading a set from itself loads nothing.
    EXPECT_EQ(m.LoadRecordsFrom(m, 0, true), 0);

    // The callers' way: copy the layout, open, load all with the structure kept.
    TMemoryData all;
    // Closing and reopening drops the eight records but keeps the fields.
    src.Close();
    src.Open();  // empty now; give it rows again with a filter hiding some
    for (int i = 1; i <= 6; ++i) {
        src.Append();
        src.FieldByName("SOR").SetAsInteger(i);
        src.Post();
    }
    // Hides SOR 2 and 5, so six rows leave four visible.
    src.SetFilter("SOR <> 2 and SOR <> 5");
    src.SetFiltered(true);
    // Even with the source on its last row, a count of 0 loads every visible row from the start:
    // 1, 3, 4, 6.
    src.Last();
    all.CopyFieldLayout(src);
    all.Open();
    EXPECT_EQ(all.LoadRecordsFrom(src, 0, true), 4);
    EXPECT_EQ(Order(all), (std::vector<int>{1, 3, 4, 6}));
    all.First();
    // Record numbers in the loaded set run contiguously from 1.
    EXPECT_EQ(all.RecNo(), 1);
    // LoadRecordsFrom leaves a closed source closed.
    TMemoryData more;
    // The layout is copied while `more` is still closed, before `all` is closed.
    more.CopyFieldLayout(all);
    all.Close();
    more.Open();
    EXPECT_EQ(more.LoadRecordsFrom(all, 0, true), 0);
    EXPECT_FALSE(all.Active());
}

TEST(TMemoryData, LocateRecordCountDeleteIdentifiers) {
    TMemoryData m;
    Build(m, {});
    // Locate on a set without records returns false.
    EXPECT_FALSE(m.Locate("NEV", Variant("x")));  // empty set
    m.Close();
    m.Open();
    for (int i = 0; i < 4; ++i) {
        m.Append();
        // Alternates A, B, A, B with SOR 1 to 4.
        m.FieldByName("NEV").SetAsString(i % 2 ? "B" : "A");
        m.FieldByName("SOR").SetAsInteger(i + 1);
        m.Post();
    }
    m.SetRecNo(3);  // an "A" with an earlier "A" before it
    // The current record already matches, so Locate stays on SOR 3 instead of moving to the first
    // A at SOR 1.
    EXPECT_TRUE(m.Locate("NEV", Variant("A")));
    EXPECT_EQ(m.RecNo(), 3);
    // SOR 3 is an A, so no record has both values; a failed Locate keeps the position.
    EXPECT_FALSE(m.Locate("NEV; SOR", {Variant("B"), Variant(3)}));
    EXPECT_EQ(m.RecNo(), 3);

    m.SetFilter("NEV = 'A'");
    m.SetFiltered(true);
    EXPECT_EQ(m.RecordCount(), 4);  // the filter is not applied
    m.SetFiltered(false);
    m.SetFilter("");

    // An error in the filter handler goes to the application's handler and
    // the record passes unless the handler had already rejected it.
    std::vector<std::string> reported;
    // Routes errors passed to the application handler into `reported`.
    testsupport::CollectApplicationErrors(reported);
    // SOR 2 throws with accept untouched and stays visible; SOR 4 sets accept to false before
    // throwing and is hidden, giving 1, 2, 3.
    m.SetOnFilterRecord([](db::Dataset& d, bool& accept) {
        if (d.FieldByName("SOR").AsInteger() == 2) throw std::runtime_error("hiba");
        if (d.FieldByName("SOR").AsInteger() == 4) {
            accept = false;
            throw std::runtime_error("hiba");
        }
    });
    m.SetFiltered(true);
    std::vector<int> visible;
    for (m.First(); !m.Eof(); m.Next()) visible.push_back(static_cast<int>(m.FieldByName("SOR").AsInteger()));
    EXPECT_EQ(visible, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(reported.empty());
    // Resets the global handler so later tests do not report into this local vector.
    db::SetApplicationExceptionHandler(nullptr);
    m.SetFiltered(false);

    m.Last();
    // Deletes SOR 4, the last record; the previous one, RecNo 3, becomes current.
    m.Delete();
    EXPECT_EQ(m.RecNo(), 3);
    while (!m.IsEmpty()) m.Delete();
    m.Append();
    m.Post();
    // Once every record is gone, a new record again gets the identifier INT_MIN + 1 as its
    // bookmark.
    EXPECT_EQ(*m.GetBookmark(), static_cast<long long>(INT_MIN) + 1);  // the first identifier again
}

TEST(TMemoryData, DeleteUnderAFilterStepsBack) {
    struct Case {
        const char* why;
        const char* filter;  // "" = none
        int deleteSor;
        int expected;  // SOR of the record current afterwards
    };
    // For example, under "SOR <> 5" deleting 4 brings in 5, which is hidden, so the set steps back
    // to 3; under "SOR <> 2 and SOR <> 3" deleting 1 leaves nothing visible before, so 4 follows.
    const Case cases[] = {
        {"no filter: the next record slides in", "", 2, 3},
        {"no filter, the last record: the previous one", "", 6, 5},
        {"filter: the record sliding in passes", "SOR <> 4", 2, 3},
        {"filter hides the one sliding in: back to a previous visible", "SOR <> 5", 4, 3},
        {"filter hides the last: back", "SOR <> 6", 5, 4},
        {"nothing visible before: the first visible after", "SOR <> 2 and SOR <> 3", 1, 4},
    };
    for (const Case& c : cases) {
        TMemoryData m;
        Build(m, {Opt{"a"}, Opt{"b"}, Opt{"c"}, Opt{"d"}, Opt{"e"}, Opt{"f"}});
        m.SetFilter(c.filter);
        m.SetFiltered(true);
        // Checks that the record to delete is visible, so Delete acts on it.
        ASSERT_TRUE(m.Locate("SOR", Variant(c.deleteSor))) << c.why;
        m.Delete();
        EXPECT_EQ(m.FieldByName("SOR").AsInteger(), c.expected) << c.why;
    }
}

TEST(TMemoryData, LocateScrollEventsRecNoAndNoDataFound) {
    TMemoryData m;
    Build(m, {Opt{"a"}, Opt{"b"}, Opt{"c"}, Opt{"d"}});
    int before = 0, after = 0;
    m.BeforeScroll = [&](db::Dataset&) { ++before; };
    m.AfterScroll = [&](db::Dataset&) { ++after; };
    // BeforeScroll and AfterScroll both fire even though the position does not change.
    EXPECT_TRUE(m.Locate("SOR", Variant(1)));  // already current: no move, both events
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    // No match still fires BeforeScroll, but AfterScroll only fires on success.
    EXPECT_FALSE(m.Locate("SOR", Variant(9)));  // no match: before-scroll only
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(m.RecNo(), 1);
    m.BeforeScroll = nullptr;
    m.AfterScroll = nullptr;

    // Record numbers are positions in the list, filtered or not.
    m.SetFilter("SOR <> 2");
    m.SetFiltered(true);
    // SOR 2 is hidden yet still counted, so SOR 3 is RecNo 3.
    m.SetRecNo(3);
    EXPECT_EQ(m.FieldByName("SOR").AsInteger(), 3);
    EXPECT_EQ(m.RecNo(), 3);
    m.SetRecNo(2);  // hidden: the next visible one
    EXPECT_EQ(m.FieldByName("SOR").AsInteger(), 3);
    // Only four records exist, so 7 leaves the position as it was.
    m.SetRecNo(7);  // ignored
    EXPECT_EQ(m.RecNo(), 3);

    // A bookmark to a hidden record keeps the current one; with no current
    // record to keep the set says so.
    m.SetFiltered(false);
    m.SetRecNo(2);
    // Taken with the filter off, so the bookmark points at SOR 2, which the filter hides.
    const db::Bookmark hidden = m.GetBookmark();
    m.SetFiltered(true);
    m.Last();
    m.GotoBookmark(hidden);
    EXPECT_EQ(m.FieldByName("SOR").AsInteger(), 4);
    // SOR 2 is named b, so this filter leaves no visible record and nothing current to keep.
    m.SetFilter("SOR = 2 and NEV = 'x'");
    try {
        m.GotoBookmark(hidden);
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "No data found");
    }

    // A posted record the filter hides does not stay current.
    m.SetFilter("NEV <> 'z'");
    // SOR 1 becomes current; renaming it z makes the active filter hide it on Post, and SOR 2
    // follows.
    m.First();
    m.Edit();
    m.FieldByName("NEV").SetAsString("z");
    m.Post();
    EXPECT_EQ(m.FieldByName("SOR").AsInteger(), 2);
}

TEST(TMemoryData, FieldDefinitionsMadeAtRunTime) {
    // The declaration forms' way: definitions, then Open makes the fields.
    TMemoryData m;
    // Only definitions here; the fields exist once Open runs.
    m.SetFieldDefs({{"ADOSZAM", FieldType::String, 8},
                    {"HO", FieldType::Integer},
                    {"OSSZEG", FieldType::Float},
                    {"DATUM", FieldType::Date}});
    m.Open();
    ASSERT_EQ(m.FieldCount(), 4);
    m.Append();
    m.Fields(0).SetAsString("123456789012");  // cut at the field's size
    m.Fields(1).SetAsInteger(3);
    // Date text in year.month.day form with dots.
    m.FieldByName("DATUM").SetAsString("2019.03.31");
    m.Post();
    EXPECT_EQ(m.Fields(0).AsString(), "12345678");
    EXPECT_TRUE(m.Locate("ADOSZAM; HO", {Variant("12345678"), Variant(3)}));
    // Locate compares whole values, so a prefix of the stored text does not match.
    EXPECT_FALSE(m.Locate("ADOSZAM; HO", {Variant("1234567"), Variant(3)}));  // exact
    m.Close();
    m.Open();  // the definitions stay, the records go
    EXPECT_EQ(m.FieldCount(), 4);
    EXPECT_EQ(m.RecordCount(), 0);
}

TEST(TMemoryData, EmptyTextReadsNullAndErrors) {
    TMemoryData m;
    Build(m, {kEmpty});
    // Assigning the empty text leaves the field null, though AsString reads "".
    EXPECT_TRUE(m.FieldByName("NEV").IsNull());
    EXPECT_EQ(m.FieldByName("NEV").AsString(), "");
    try {
        // m is open here, so copying a layout into it is refused.
        m.CopyFieldLayout(m);
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "A művelet nyitott adathalmazon nem végezhető el");
    }
    try {
        // After Post the set is browsing, so a field cannot be set.
        m.FieldByName("NEV").SetAsString("x");
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "Az adathalmaz nincs szerkesztő vagy felviteli állapotban");
    }
    TMemoryData other;
    Build(other, {Opt{"x"}});
    // m is browsing and the call throws; after Append the fields are copied into the new record.
    EXPECT_THROW(CopyRecordFields(other, m, true), db::DatabaseError);
    m.Append();
    CopyRecordFields(other, m, false);
    EXPECT_EQ(m.FieldByName("NEV").AsString(), "x");
    // Cancel drops the appended record; ClearAllRecords then empties the set but leaves it open.
    m.Cancel();
    m.ClearAllRecords();
    EXPECT_TRUE(m.Active());
    EXPECT_EQ(m.RecordCount(), 0);
    m.Close();
    m.ClearAllRecords();  // closed: nothing

    TMemoryData bad;
    // An unknown type is accepted by AddField and only rejected at Open.
    bad.AddField({"X", FieldType::Unknown});
    try {
        bad.Open();
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "Field 'X' is of an unknown type");
    }
}

TEST(TMemoryData, AutoIncrementAndBlobStream) {
    TMemoryData m;
    m.AddField({"ID", FieldType::AutoInc});
    m.AddField({"ADAT", FieldType::Blob});
    m.Open();
    for (int i = 0; i < 3; ++i) {
        m.Append();
        m.Post();
    }
    // The third appended record is current and its counter reads 3.
    EXPECT_EQ(m.FieldByName("ID").AsInteger(), 3);
    m.Edit();
    {
        // The writer's block ends before Post is called.
        TMemBlobStream w(m.FieldByName("ADAT"), TMemBlobStream::Write);
        // The zero byte inside the data is kept; all five bytes are stored and read back.
        w.WriteBytes("abc\0d", 5);
    }
    m.Post();
    TMemBlobStream r(m.FieldByName("ADAT"), TMemBlobStream::Read);
    char buf[8] = {};
    EXPECT_EQ(r.ReadBytes(buf, sizeof buf), 5u);
    EXPECT_EQ(std::string(buf, 5), std::string("abc\0d", 5));
    // After Post the set is browsing, so opening a write stream on the blob throws.
    EXPECT_THROW(TMemBlobStream(m.FieldByName("ADAT"), TMemBlobStream::Write), db::DatabaseError);
    m.Close();
    m.Open();
    m.Append();
    m.Post();
    EXPECT_EQ(m.FieldByName("ID").AsInteger(), 1);  // the counter restarts with the set
}

TEST(TMemoryData, CopyFieldLayoutOfAClosedTable) {
    testsupport::TempHome home;
    db::CreateTable(home.Path(), "Szamfejt_001",
                    {{"SF_DGTORZSSZAM", FieldType::String, 6}, {"SF_KIFIZDAT", FieldType::Date}},
                    "SF_DGTORZSSZAM");
    db::Table t;
    t.DatabaseName = home.Path();
    t.TableName = "Szamfejt_001";
    TMemoryData m;
    // The table is never opened; its field types and sizes still reach the set.
    m.CopyFieldLayout(t);
    ASSERT_EQ(m.FieldCount(), 2);
    EXPECT_EQ(m.Fields(1).DataType(), FieldType::Date);
    EXPECT_EQ(m.Fields(0).Size(), 6);
}

}  // namespace

// The dataset base: states, navigation, filters, search, bookmarks and events,
// exercised through the plain in-memory list dataset.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <set>

#include "platform/db/Dataset.h"
#include "platform/db/ListDataset.h"
#include "platform/db/TextFit.h"
#include "platform/os/DayNumber.h"

namespace {

using db::FieldType;
using db::Variant;

// Payroll-like rows: month, code, amount, date.
void Fill(db::ListDataset& ds) {
    // The code field holds at most 4 characters, which the size test below relies on. The schema
    // must be set before Open builds the fields.
    ds.SetFieldDefs({{"SF_HONAP", FieldType::SmallInt},
                     {"SF_JCKOD", FieldType::String, 4},
                     {"SF_OSSZEG", FieldType::Float},
                     {"SF_KIFIZDAT", FieldType::Date}});
    ds.Open();
    struct Row {
        int month;
        const char* code;
        double amount;
    };
    // Six rows in this order, so record numbers 1 to 6 follow the list. Month 3 appears four
    // times, and code "300" appears in months 3 and 4, which gives the filter and Locate tests
    // duplicates to tell apart.
    const Row rows[] = {{1, "100", 1000}, {3, "270", 50}, {3, "300", 120},
                        {3, "301", 130},  {4, "300", 99}, {3, "102F", 7}};
    for (const Row& r : rows) {
        // Each row is appended, filled and posted before the next one, so every row is stored in
        // Browse state.
        ds.Append();
        ds.FieldByName("SF_HONAP").SetAsInteger(r.month);
        ds.FieldByName("SF_JCKOD").SetAsString(r.code);
        ds.FieldByName("SF_OSSZEG").SetAsFloat(r.amount);
        // Every payment date is the tenth of the row's month, so a month-3 row formats as
        // 2019.03.10.
        ds.FieldByName("SF_KIFIZDAT").SetAsDateTime(os::EncodeDate(2019, r.month, 10));
        ds.Post();
    }
    // Filling leaves the cursor on the last row; First puts it back on record 1 for the tests.
    ds.First();
}

std::vector<std::string> Codes(db::Dataset& ds) {
    std::vector<std::string> out;
    // Walks the visible rows from First to Eof, so filters and filter handlers decide what is
    // collected. It leaves the dataset at Eof, on the last visible row.
    for (ds.First(); !ds.Eof(); ds.Next()) out.push_back(ds.FieldByName("SF_JCKOD").AsString());
    return out;
}

TEST(Dataset, NavigationAndStates) {
    db::ListDataset ds;
    Fill(ds);
    EXPECT_EQ(ds.RecordCount(), 6);
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.RecNo(), 1);
    // MoveBy returns the number of steps actually taken. From record 1 of 6 only 5 are possible,
    // and the cursor stops on the last row with Eof set.
    EXPECT_EQ(ds.MoveBy(10), 5);
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.FieldByName("SF_JCKOD").AsString(), "102F");
    ds.Prior();
    EXPECT_EQ(ds.RecNo(), 5);
    // Record 5 is the month-4 row, whose date field prints in the year.month.day form.
    EXPECT_EQ(ds.FieldByName("SF_KIFIZDAT").AsString(), "2019.04.10");

    // Fields refuse writes outside edit mode; edits are undone by Cancel.
    EXPECT_THROW(ds.FieldByName("SF_JCKOD").SetAsString("X"), db::DatabaseError);
    ds.Edit();
    // The 5-character text is cut to the field's size of 4, not refused.
    ds.FieldByName("SF_JCKOD").SetAsString("39999");  // cut at the field's size
    EXPECT_EQ(ds.FieldByName("SF_JCKOD").AsString(), "3999");
    ds.Cancel();
    // Cancel restores the value that was stored before Edit.
    EXPECT_EQ(ds.FieldByName("SF_JCKOD").AsString(), "300");

    // Empty text reads as null; moving away from a changed record posts it.
    ds.Edit();
    ds.FieldByName("SF_JCKOD").SetAsString("");
    EXPECT_TRUE(ds.FieldByName("SF_JCKOD").IsNull());
    // Next posts the pending null on record 5 before moving, which returns the dataset to Browse
    // state.
    ds.Next();
    EXPECT_EQ(ds.State(), db::DatasetState::Browse);
    ds.Prior();
    EXPECT_TRUE(ds.FieldByName("SF_JCKOD").IsNull());

    // Deleting the last record makes the previous one current.
    ds.Last();
    // Record 6 is removed, so record 5 becomes current. That is the row whose code was set to null
    // above.
    ds.Delete();
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_TRUE(ds.FieldByName("SF_JCKOD").IsNull());
    EXPECT_THROW(ds.FieldByName("NINCS"), db::DatabaseError);
    // A small-integer field refuses text that is not a number.
    EXPECT_THROW(ds.FieldByName("SF_HONAP").SetAsString("x"), db::DatabaseError);
}

// A sheet's cells are fields looked up by name one by one: every field of a
// wide dataset is found by its name in any case, also after the dataset is
// opened again on the same columns, and a name that differs by a character
// which only hashes alike ('@' and '`') finds nothing.
TEST(Dataset, FieldsFoundByNameInAnyCase) {
    // The fixed seed makes the 400 generated names the same on every run.
    std::mt19937 rng(20190101);
    const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_@";
    std::set<std::string> upper;
    db::FieldDefs defs;
    // The set rejects repeated names. Names use only upper-case letters, digits, '_' and '@', so
    // the set holds them exactly as the definitions do.
    while (defs.size() < 400) {
        std::string name(1 + rng() % 24, ' ');
        for (char& c : name) c = chars[rng() % chars.size()];
        if (upper.insert(name).second) defs.push_back({name, FieldType::Integer});
    }
    db::ListDataset ds;
    ds.SetFieldDefs(defs);
    // Each upper-case letter is lowered at random, so every lookup spells the name in a different
    // case.
    const auto mixed = [&rng](std::string s) {
        for (char& c : s)
            if (std::isupper(static_cast<unsigned char>(c)) && rng() % 2) c = char(std::tolower(c));
        return s;
    };
    // The second round checks that lookup still works after Close and a new Open on the same
    // definitions.
    for (int round = 0; round < 2; ++round) {
        ds.Open();
        ASSERT_EQ(ds.FieldCount(), int(defs.size()));
        for (int i = 0; i < ds.FieldCount(); ++i) {
            const std::string& name = defs[i].name;
            // FindField must return the very field at the definition's index, so fields keep
            // definition order.
            EXPECT_EQ(ds.FindField(mixed(name)), &ds.Fields(i)) << name;
            std::string other = name;
            for (char& c : other)
                if (c == '@') c = '`';
            if (other != name) {
                EXPECT_EQ(ds.FindField(other), nullptr) << name;
            }
            // The guard is needed because name+"X" may itself be one of the generated names.
            if (!upper.count(name + "X")) {
                EXPECT_EQ(ds.FindField(name + "X"), nullptr) << name;
            }
        }
        ds.Close();
    }
}

TEST(Dataset, FilterTextAndHandlerCombine) {
    db::ListDataset ds;
    Fill(ds);
    // The filter keeps month 3 with code at least "300" in byte order. That drops "270" and "102F"
    // and leaves "300" and "301".
    ds.SetFilter("SF_HONAP = 3 and SF_JCKOD >= '300'");
    ds.SetFiltered(true);
    EXPECT_EQ(Codes(ds), (std::vector<std::string>{"300", "301"}));
    // The handler applies on top of the filter text. Of 120 and 130, only 130 passes the check
    // amount > 125.
    ds.SetOnFilterRecord(
        [](db::Dataset& d, bool& accept) { accept = d.FieldByName("SF_OSSZEG").AsFloat() > 125; });
    EXPECT_EQ(Codes(ds), (std::vector<std::string>{"301"}));
    // RecordCount counts only the rows that pass both checks.
    EXPECT_EQ(ds.RecordCount(), 1);
    // Locate sees only visible rows.
    EXPECT_FALSE(ds.Locate("SF_JCKOD", Variant("300")));
    // A failed Locate leaves the cursor on the last visible row, where Codes stopped.
    EXPECT_EQ(ds.FieldByName("SF_JCKOD").AsString(), "301");
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 6);

    struct Case {
        const char* filter;
        std::vector<std::string> codes;
    };
    // Case 2 keeps months 1 and 4 plus the 7 amount. Case 3 uses '*' as a prefix wildcard. Case 4
    // compares a date with text and accepts double quotes. Case 6 shows that no blanks are needed
    // around parentheses.
    const Case cases[] = {
        {"SF_JCKOD < '300'", {"100", "270", "102F"}},  // byte order: "102F" < "270"
        {"not (SF_HONAP = 3) or SF_OSSZEG <= 7", {"100", "300", "102F"}},
        {"SF_JCKOD = '30*'", {"300", "301", "300"}},
        {"SF_KIFIZDAT = '2019.03.10' and SF_JCKOD <> \"300\"", {"270", "301", "102F"}},
        {"SF_JCKOD IS NULL", {}},
        {"(SF_HONAP=1)OR(SF_HONAP=4)", {"100", "300"}},
    };
    // With the handler removed, only the filter text decides from here on.
    ds.SetOnFilterRecord(nullptr);
    ds.SetFiltered(true);
    for (const Case& c : cases) {
        ds.SetFilter(c.filter);
        EXPECT_EQ(Codes(ds), c.codes) << c.filter;
    }
    // An incomplete expression and an unknown field name are both rejected when the filter is set,
    // not when rows are read.
    EXPECT_THROW(ds.SetFilter("SF_HONAP = "), db::DatabaseError);
    EXPECT_THROW(ds.SetFilter("NINCS = 1"), db::DatabaseError);
    EXPECT_EQ(ds.Filter(), "(SF_HONAP=1)OR(SF_HONAP=4)");  // a bad text leaves the old one
}

TEST(Dataset, LocateLookupBookmarks) {
    db::ListDataset ds;
    Fill(ds);
    ds.Next();
    // Record 3, month 3, code "300".
    ds.Next();  // on "300" of month 3
    // The current record matches: no move even though an earlier one does too.
    EXPECT_TRUE(ds.Locate("SF_JCKOD", Variant("300")));
    EXPECT_EQ(ds.RecNo(), 3);
    // Several key fields are joined by ';' with optional blanks and take one value each. Only
    // record 5 has month 4 with "300".
    EXPECT_TRUE(ds.Locate("SF_HONAP; SF_JCKOD", {Variant(4), Variant("300")}));
    EXPECT_EQ(ds.RecNo(), 5);
    // A failed Locate does not move the cursor.
    EXPECT_FALSE(ds.Locate("SF_JCKOD", Variant("999")));
    EXPECT_EQ(ds.RecNo(), 5);
    // The case-insensitive search reaches record 6 ("102F").
    EXPECT_TRUE(ds.Locate("SF_JCKOD", Variant("102f"), {.caseInsensitive = true}));
    // Record 1's "100" also starts with "10", but the current record is checked first and already
    // matches.
    EXPECT_TRUE(ds.Locate("SF_JCKOD", Variant("10"), {.partialKey = true}));  // "102F" matches already
    EXPECT_EQ(ds.FieldByName("SF_JCKOD").AsString(), "102F");
    EXPECT_TRUE(ds.Locate("SF_JCKOD", Variant("27"), {.partialKey = true}));
    EXPECT_EQ(ds.FieldByName("SF_JCKOD").AsString(), "270");
    EXPECT_EQ(ds.Lookup("SF_JCKOD", Variant("301"), "SF_OSSZEG").ToDouble(), 130);
    EXPECT_TRUE(ds.Lookup("SF_JCKOD", Variant("999"), "SF_OSSZEG").IsNull());
    EXPECT_EQ(ds.RecNo(), 2);

    ds.Last();
    const db::Bookmark b = ds.GetBookmark();
    ds.First();
    ds.GotoBookmark(b);
    EXPECT_EQ(ds.FieldByName("SF_JCKOD").AsString(), "102F");
    ds.Delete();
    // Deleting the bookmarked row invalidates the bookmark, and going to it then throws.
    EXPECT_FALSE(ds.BookmarkValid(b));
    EXPECT_THROW(ds.GotoBookmark(b), db::DatabaseError);
}

TEST(Dataset, EventsAndPostErrorHook) {
    db::ListDataset ds;
    std::string log;
    ds.BeforeInsert = [&](db::Dataset&) { log += "BI "; };
    ds.AfterInsert = [&](db::Dataset&) { log += "AI "; };
    ds.OnNewRecord = [&](db::Dataset& d) { d.FieldByName("SF_HONAP").SetAsInteger(12); };
    ds.BeforePost = [&](db::Dataset&) { log += "BP "; };
    ds.AfterPost = [&](db::Dataset&) { log += "AP "; };
    ds.BeforeDelete = [&](db::Dataset&) { log += "BD "; };
    ds.AfterDelete = [&](db::Dataset&) { log += "AD "; };
    ds.SetFieldDefs({{"SF_HONAP", FieldType::SmallInt}, {"SF_JCKOD", FieldType::String, 4}});
    // The fields are added explicitly from the definitions, which lets the code field be marked
    // Required.
    ds.AddField({"SF_HONAP", FieldType::SmallInt});
    ds.AddField({"SF_JCKOD", FieldType::String, 4}).Required = true;
    ds.Open();
    ds.Append();
    // OnNewRecord fills defaults during Append, between BeforeInsert and AfterInsert.
    EXPECT_EQ(ds.FieldByName("SF_HONAP").AsInteger(), 12);
    // A required persistent field fails in the dataset layer; the post error
    // hook sees it and may abandon the post silently.
    int seen = 0;
    ds.OnPostError = [&](db::Dataset&, const db::DatabaseError& e, db::DataAction& action) {
        ++seen;
        EXPECT_STREQ(e.what(), "Üres kötelező mező: SF_JCKOD");
    };
    // BeforePost runs before the required check, so the log gets one "BP" for this failed post.
    // The dataset stays in Insert state so the row can be completed.
    EXPECT_THROW(ds.Post(), db::DatabaseError);
    EXPECT_EQ(seen, 0);  // checked before the storage is reached
    EXPECT_EQ(ds.State(), db::DatasetState::Insert);
    ds.FieldByName("SF_JCKOD").SetAsString("100");
    ds.Post();
    ds.Delete();
    // The order shows that a failed post still logs BeforePost but not AfterPost, and that
    // OnNewRecord logs nothing.
    EXPECT_EQ(log, "BI AI BP BP AP BD AD ");
    EXPECT_TRUE(ds.IsEmpty());
    // Deleting from an empty dataset throws instead of doing nothing.
    EXPECT_THROW(ds.Delete(), db::DatabaseError);
}

TEST(Dataset, LinksFollowTheDataset) {
    db::ListDataset ds;
    db::DataSource src(&ds);
    int states = 0, changes = 0, fieldChanges = 0;
    src.OnStateChange = [&](db::DataSource&) { ++states; };
    // A null field means the record changed. A field pointer means a single field changed.
    src.OnDataChange = [&](db::DataSource&, db::Field* f) { f ? ++fieldChanges : ++changes; };
    Fill(ds);
    // Open, which Fill calls, is reported to the source as a state change.
    EXPECT_GT(states, 0);
    changes = fieldChanges = 0;
    ds.DisableControls();
    ds.Next();
    ds.Next();
    EXPECT_EQ(changes, 0);
    ds.EnableControls();
    // While controls are disabled, the two moves are held back. Enabling them sends one record
    // change.
    EXPECT_EQ(changes, 1);
    src.AutoEdit = false;
    // With AutoEdit off, the source does not put the dataset into edit mode.
    EXPECT_FALSE(src.Edit());
    src.AutoEdit = true;
    EXPECT_TRUE(src.Edit());
    ds.FieldByName("SF_OSSZEG").SetAsFloat(1);
    // Writing one field reports that field and not a record change.
    EXPECT_EQ(fieldChanges, 1);
    ds.Close();
    // Once the dataset is closed, navigation throws.
    EXPECT_THROW(ds.First(), db::DatabaseError);
}

TEST(Dataset, ClientLinksFollowTheirDataSource) {
    struct Client : db::DataLink {
        int active = 0, freed = 0;
        void ActiveChanged() override { ++active; }
        void DataSourceFreed() override { ++freed; }
    };
    db::ListDataset a, b;
    Fill(a);
    Client c;
    {
        db::DataSource src(&a);
        src.AddClient(&c);
        EXPECT_EQ(c.LinkedDataSet(), &a);
        // Repointing the source relinks its clients and reports one ActiveChanged.
        src.SetDataSet(&b);
        EXPECT_EQ(c.LinkedDataSet(), &b);
        EXPECT_EQ(c.active, 1);
    }
    // Destroying the source tells each client once and unlinks it.
    EXPECT_EQ(c.freed, 1);
    EXPECT_EQ(c.LinkedDataSet(), nullptr);
    {
        db::DataSource src(&a);
        auto gone = std::make_unique<Client>();
        src.AddClient(gone.get());
        // The client deregisters on destruction, so the later Next and the source's destruction do
        // not reach the destroyed object.
        gone.reset();  // a client destroyed first leaves the source intact
        a.Next();
    }
}

}  // namespace

namespace {

TEST(Dataset, LookupAndCalculatedFields) {
    db::ListDataset dolgozo;
    dolgozo.SetFieldDefs({{"DG_TORZSSZAM", FieldType::String, 6}, {"DG_NEV", FieldType::String, 30}});
    dolgozo.Open();
    for (auto [id, name] : {std::pair{"1", "Kiss Anna"}, {"2", "Nagy Béla"}}) {
        dolgozo.Append();
        dolgozo.FieldByName("DG_TORZSSZAM").SetAsString(id);
        dolgozo.FieldByName("DG_NEV").SetAsString(name);
        dolgozo.Post();
    }

    db::ListDataset rj;
    rj.SetFieldDefs({{"RJ_DGTORZSSZAM", FieldType::String, 6}, {"RJ_OSSZEG", FieldType::Float}});
    rj.AddField({"RJ_DGTORZSSZAM", FieldType::String, 6});
    rj.AddField({"RJ_OSSZEG", FieldType::Float});
    // A lookup field has no storage of its own. It reads the result field of the row in the lookup
    // dataset whose key fields equal this row's key fields.
    db::Field& nev = rj.AddField({"RJ_szarmDGTORZSSZAMDGNEV", FieldType::String, 30}, db::FieldKind::Lookup);
    nev.LookupDataSet = &dolgozo;
    nev.KeyFields = "RJ_DGTORZSSZAM";
    nev.LookupKeyFields = "DG_TORZSSZAM";
    nev.LookupResultField = "DG_NEV";
    rj.AddField({"DUPLA", FieldType::Float}, db::FieldKind::Calculated);
    rj.OnCalcFields = [](db::Dataset& d) {
        d.FieldByName("DUPLA").SetAsFloat(d.FieldByName("RJ_OSSZEG").AsFloat() * 2);
    };
    rj.Open();
    rj.Append();
    rj.FieldByName("RJ_DGTORZSSZAM").SetAsString("2");
    rj.FieldByName("RJ_OSSZEG").SetAsFloat(21);
    // The lookup resolves from the unposted key value "2".
    EXPECT_EQ(nev.AsString(), "Nagy Béla");
    // Lookup fields are read-only.
    EXPECT_THROW(nev.SetAsString("x"), db::DatabaseError);
    rj.Post();
    // OnCalcFields has run by the time Post returns: 21 times 2 is 42.
    EXPECT_EQ(rj.FieldByName("DUPLA").AsFloat(), 42);
    rj.Edit();
    rj.FieldByName("RJ_DGTORZSSZAM").SetAsString("3");
    // Key "3" matches no row in the lookup dataset, so the field reads as null.
    EXPECT_TRUE(nev.IsNull());
}

}  // namespace

// What a field shows of a value: grids spell the values they hold through it.
TEST(Field, FormatsValuesAsText) {
    const double day = os::EncodeDate(2019, 3, 5);
    const struct {
        FieldType type;
        Variant value;
        const char* text;
    } cases[] = {
        {FieldType::Float, Variant(300000.0), "300000"},
        {FieldType::Float, Variant(-12.0), "-12"},
        {FieldType::Float, Variant(-0.0), "-0"},
        {FieldType::Float, Variant(999999999999999.0), "999999999999999"},
        {FieldType::Float, Variant(1e15), "1e+15"},
        {FieldType::Float, Variant(0.1), "0.1"},
        {FieldType::Integer, Variant(7LL), "7"},
        {FieldType::Date, Variant(day + 0.5), "2019.03.05"},
        {FieldType::DateTime, Variant(day + 0.5), "2019.03.05 12:00:00"},
        {FieldType::String, Variant(), ""},
    };
    // Whole floats print without decimals and keep the sign of -0. Fifteen nines stay plain, but
    // 1e15 switches to exponent form. A Date hides the half-day fraction, a DateTime shows it as
    // 12:00:00, and null prints as empty text.
    for (const auto& c : cases) EXPECT_EQ(db::Field::Format(c.type, c.value), c.text) << c.text;
}

// The setters cut a text to its field as before; CutsText says beforehand
// when they would, counting characters, not bytes.
TEST(Field, CutsTextSaysWhatTheSetterWouldCut) {
    db::ListDataset ds;
    ds.SetFieldDefs(
        {{"NEV", FieldType::String, 5}, {"OSSZEG", FieldType::Float}, {"SZABAD", FieldType::Memo}});
    ds.Open();
    ds.Append();
    const struct {
        const char* field;
        Variant value;
        bool cuts;
        const char* stored;
    } cases[] = {
        {"NEV", Variant("Árvíz"), false, "Árvíz"},  // five letters, eight bytes
        {"NEV", Variant("Árvízt"), true, "Árvíz"},
        {"NEV", Variant(123456LL), true, "12345"},
        {"NEV", Variant(), false, ""},
        {"OSSZEG", Variant("1234567"), false, "1234567"},
        {"SZABAD", Variant(std::string(300, 'x')), false, nullptr},
    };
    for (const auto& c : cases) {
        db::Field& f = ds.FieldByName(c.field);
        // CutsText must agree with what SetValue then stores. The integer 123456 is turned into
        // text and cut to 5 characters. A float field takes "1234567" as a number, and a memo
        // field has no size limit, so its stored text goes unchecked.
        EXPECT_EQ(db::CutsText(f, c.value), c.cuts) << c.value.ToString();
        f.SetValue(c.value);
        if (c.stored) {
            EXPECT_EQ(f.AsString(), c.stored);
        }
    }
}

// Every message the database layer raises for a value is Hungarian from its first word.
TEST(Field, ConversionErrorsAreHungarian) {
    db::ListDataset ds;
    ds.SetFieldDefs({{"N", FieldType::Integer},
                     {"F", FieldType::Float},
                     {"C", FieldType::Currency},
                     {"B", FieldType::Boolean},
                     {"D", FieldType::Date}});
    ds.Open();
    ds.Append();
    const struct {
        const char* field;
        Variant value;
        const char* message;
    } cases[] = {
        {"N", Variant("abc"), "Érvénytelen egész szám: 'abc'"},
        {"N", Variant(1e30), "Érvénytelen egész szám: '1e+30'"},
        {"F", Variant("12a"), "Érvénytelen szám: '12a'"},
        // A date is no amount, however ToDouble reads it.
        {"F", Variant("2018.03.01"), "Érvénytelen szám: '2018.03.01'"},
        {"C", Variant("2018-03-01 10:00"), "Érvénytelen szám: '2018-03-01 10:00'"},
        {"C", Variant("inf"), "Érvénytelen szám: 'inf'"},
        {"B", Variant("talán"), "Érvénytelen logikai érték: 'talán'"},
        {"D", Variant("2018.13.45"), "Érvénytelen dátum: '2018.13.45'"},
        {"D", Variant("15.01.2019"), "Érvénytelen dátum: '15.01.2019'"},
        {"D", Variant(1e9), "Érvénytelen dátum: '1000000000'"},
    };
    for (const auto& c : cases) {
        try {
            // Each SetValue must throw. Reaching ADD_FAILURE means the value was accepted.
            ds.FieldByName(c.field).SetValue(c.value);
            ADD_FAILURE() << c.message;
        } catch (const db::DatabaseError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The currency field accepts a comma as the decimal separator and trims the surrounding
    // blanks.
    ds.FieldByName("C").SetAsString(" 12,5 ");
    EXPECT_EQ(ds.FieldByName("C").AsFloat(), 12.5);
    EXPECT_EQ(Variant("2018.03.01").ToDouble(), os::EncodeDate(2018, 3, 1));  // date binds read it so
}

// A text is a date only as a four-digit year, month and day, one separator
// twice, and at most a time after one blank: a year written last or with two
// digits is refused, never read as another year.
TEST(Field, ParseDateReadsOnlyTheProgramsOwnForms) {
    const double day = os::EncodeDate(2019, 1, 15);
    const struct {
        const char* text;
        // A -1 value marks a refused text, since a valid date value here is never negative.
        double value;  // -1: refused
    } cases[] = {
        {"2019.01.15", day},
        {" 2019-1-15 ", day},
        {"2019/01/15", day},
        {"2019.01.15 08:30", day + os::EncodeTime(8, 30, 0)},
        {"2019.01.15 23:59:59", day + os::EncodeTime(23, 59, 59)},
        {"15.01.2019", -1},
        {"19.01.15", -1},
        {"019.01.15", -1},
        {"02019.01.15", -1},
        {"20190115", -1},
        {"2019.01-15", -1},
        {"2019.01.15.", -1},
        {"2019.01.15x", -1},
        {"2019.01.015", -1},
        {"2019.02.29", -1},
        {"2019.01.15 8:30", -1},
        {"2019.01.15  08:30", -1},
        {"2019.01.15 08:30:", -1},
        {"2019.01.15 08:30:15 x", -1},
        {"2019.01.15 24:00", -1},
        {"2019.01.15T08:30", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        double got = -1;
        // got starts at -1 and is compared only when ParseDate reports success. The cases refuse a
        // year given last or without four digits, mixed separators, an impossible day (2019 is not
        // a leap year), one-digit or out-of-range hours, extra blanks and trailing text.
        const bool read = db::ParseDate(c.text, got);
        EXPECT_EQ(read, c.value >= 0) << c.text;
        if (read) {
            EXPECT_EQ(got, c.value) << c.text;
        }
    }
}

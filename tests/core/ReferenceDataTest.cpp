/*
 * Checks the reference data that a seeded year folder and a company made from it hold: the
 * pay-item catalogue with its categories, liability flags and form placements, the value-set
 * parameters and codes, the calendar and the occupation list. Every test starts from the fixture's
 * SetUp, which seeds the templates with AlapertekFeltolt and then makes company 001. Tables are
 * read back through Rows as maps of string values. kSets and SetsOf rebuild which totals an item
 * falls into from its JC_TIPUS and JC_KIFIZ. One test edits company and template rows, prepares,
 * seeds and switches again, and checks what each kind of row keeps. The last test drives the
 * occupation pick list by key presses.
 */
#include "core/ReferenceData.h"

#include <gtest/gtest.h>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/CegKival.h"
#include "core/DataModule1.h"
#include "core/Kivalaszt.h"
#include "core/SegedUnitDb.h"
#include "core/StartValues.h"
#include "core/helpers/ParameterCodes.h"
#include "platform/db/Table.h"
#include "platform/os/DayNumber.h"
#include "platform/os/Text.h"
#include "support/CompanyFixture.h"
#include "support/DialogTest.h"
#include "support/TestSupport.h"

// Compared byte for byte in the occupation test with src/core/data/feor08.csv read from the source
// tree.
extern const std::string_view kFeor08Csv;

namespace {

// A fresh year folder with its templates seeded as the start-up leaves them,
// and company 001 made from them.
class ReferenceDataTest : public testsupport::YearFolderTest {
protected:
    void SetUp() override {
        // The base set-up runs first, then the seeding, then the company. The company is made from
        // the seeded templates, so this order cannot be swapped.
        YearFolderTest::SetUp();
        AlapertekFeltolt();
        testsupport::MakeCompany("001", "Minta Kft", "Minta");
    }

    // The rows of a table, by the values of its key fields joined with "/".
    std::map<std::string, std::map<std::string, std::string>> Rows(const std::string& table,
                                                                   const std::vector<std::string>& key) {
        db::Table t;
        // Reads through AktualisAlias, the same alias the restart test prepares again, so company
        // tables such as Jogcim_001 are found there.
        t.DatabaseName = AktualisAlias;
        t.TableName = table;
        t.Open();
        std::map<std::string, std::map<std::string, std::string>> rows;
        for (t.First(); !t.Eof(); t.Next()) {
            std::string k;
            // Key parts are joined with "/" and no leading separator. Keys EK_TIPUS and EK_ERTEK
            // on a row holding "0" and "32" give "0/32", as the restart test looks it up.
            for (const std::string& f : key) k += (k.empty() ? "" : "/") + t.FieldByName(f).AsString();
            // Every field is kept as its AsString text, so checks compare strings such as "161000"
            // or "". Two rows with the same key merge into one entry, and the later row's values
            // win.
            for (int i = 0; i < t.FieldCount(); ++i)
                rows[k][t.Fields(i).FieldName()] = t.Fields(i).AsString();
        }
        return rows;
    }
};

// The categories of a new company's pay items, as the bookkeeper's catalogue
// has them.
// clang-format off
const std::map<std::string, std::vector<std::string>> kCategories = {
    {"1", {"100", "101", "102", "102F", "103", "104", "105", "106", "107", "107F", "108", "109", "110", "111",
           "112", "113", "120", "121", "130", "150", "152", "155A", "160", "161", "220A", "281A", "282A"}},
    {"2", {"200", "204", "205", "210", "230", "232"}},
    {"N", {"260", "261", "262", "263"}},  // the fringe benefits
    {"3", {"401", "402"}},
    {"4", {"410", "411"}},
    {"9", {"300"}},
    {"A", {"301"}},
    {"B", {"302"}},
    {"F", {"280"}},
    {"8", {"300A", "304", "306", "307", "320B", "320C", "340C"}},
    {"E", {"320", "320A", "321", "322", "415", "416", "520"}},
    {"6", {"326"}},
    {"G", {"330"}},
    {"C", {"333"}},
    {"H", {"281B", "332", "334A", "334B", "336", "337", "339", "340B", "341", "341A", "341B", "342", "351",
           "360", "390", "394"}},
    {"R", {"324", "327", "328", "332K", "327L", "327M", "328L", "328M"}},
    {"0", {"136", "146", "147", "190", "191", "241", "243", "244", "245", "246", "247", "248", "249",
           "250", "251", "252", "270", "271", "309", "313A", "314A", "315", "332A", "500", "700A", "701A",
           "706A", "707A", "748", "749", "750", "751", "752", "753", "754", "755", "756", "757", "800", "801",
           "802", "803", "804", "805", "806", "807", "810", "811", "812", "813", "814", "815", "816", "820",
           "851", "852", "853", "854", "855", "856", "857", "858", "859", "860", "861", "862"}},
};

// The category sets the totals rows are summed over, with the payable flag
// each asks for ("" any).
struct CategorySet {
    const char* name;
    // Each character is one single-letter category, matched against a one-character JC_TIPUS.
    std::string categories;
    // The JC_KIFIZ value the set requires, or "" to accept any value.
    const char* kifiz;
};
// A category may sit in several sets. For example, type "8" is in "contributions" with any flag
// and in "withheld" only when JC_KIFIZ is "I".
const CategorySet kSets[] = {
    {"earnings paid out",     "12",            "I"},
    {"earnings not paid out", "12N",           "N"},
    {"contributions",         "89ADXY",        ""},
    {"taxes",                 "E6",            ""},
    {"membership fees",       "FBM",           ""},
    {"employer charges",      "CGHIJKLTUV",    ""},
    {"deductions",            "34",            "I"},
    {"withheld",              "34689ABDEFMXY",  "I"},
};
// clang-format on

std::vector<std::string> SetsOf(const std::map<std::string, std::string>& item) {
    std::vector<std::string> in;
    const std::string& tipus = item.at("JC_TIPUS");
    // An item joins a set only if its JC_TIPUS is exactly one character found in the set's
    // categories and, when the set names a flag, its JC_KIFIZ equals that flag. Traced: type "1"
    // with "N" matches only "earnings not paid out"; type "0" or "R" matches nothing.
    for (const CategorySet& s : kSets)
        if (tipus.size() == 1 && s.categories.find(tipus[0]) != std::string::npos &&
            (!*s.kifiz || item.at("JC_KIFIZ") == s.kifiz))
            in.push_back(s.name);
    return in;
}

TEST_F(ReferenceDataTest, NewCompanyHoldsTheCatalogueWithItsCategoriesAndSets) {
    // The company's pay items keyed by JC_KOD.
    const auto items = Rows("Jogcim_001", {"JC_KOD"});
    size_t listed = 0;
    for (const auto& [tipus, codes] : kCategories)
        for (const std::string& code : codes) {
            // Counts every catalogued code, so the size check below leaves room for exactly nine
            // codes that the catalogue does not list.
            ++listed;
            ASSERT_TRUE(items.count(code)) << code;
            EXPECT_EQ(items.at(code).at("JC_TIPUS"), tipus) << code;
            // Names are limited to 30 characters counted with os::Utf8Length rather than bytes, so
            // each accented letter counts once.
            EXPECT_LE(os::Utf8Length(items.at(code).at("JC_NEV")), 30u) << code;
        }
    EXPECT_EQ(items.size(), listed + 9);  // and the nine standard codes
    std::set<std::string> notPaid;
    for (const auto& [code, item] : items) {
        const std::vector<std::string> sets = SetsOf(item);
        const std::string& tipus = item.at("JC_TIPUS");
        // Every item in a withheld category must carry "I", which keeps it inside the "withheld"
        // set that SetsOf builds.
        if (std::string("34689ABDEFMXY").find(tipus) != std::string::npos) {
            EXPECT_EQ(item.at("JC_KIFIZ"), "I") << code << " is withheld and must be paid out";
        }
        // Neither "R" nor "0" appears in any set's category string, so these items are summed into
        // no total.
        if (tipus == "R" || tipus == "0") {
            EXPECT_TRUE(sets.empty()) << code;
        }
        if (std::find(sets.begin(), sets.end(), "earnings not paid out") != sets.end()) notPaid.insert(code);
        // 160 and 161 are category "1" items. Only a JC_KIFIZ of "N" puts them in "earnings not
        // paid out" and keeps them out of "earnings paid out".
        if (code == "160" || code == "161") {
            EXPECT_EQ(sets, std::vector<std::string>{"earnings not paid out"});
        }
    }
    // The not-paid set must be exactly these six, so the four "N" fringe benefits also need
    // JC_KIFIZ "N".
    EXPECT_EQ(notPaid, (std::set<std::string>{"160", "161", "260", "261", "262", "263"}));
    // The totals 748–757 are category "0" items and must not be summed into any set themselves.
    for (const char* total : {"748", "749", "750", "751", "752", "753", "754", "755", "756", "757"})
        EXPECT_TRUE(SetsOf(items.at(total)).empty()) << total;
    EXPECT_FALSE(items.count("999X"));

    // A few rows field by field: the wage flags, the sick-leave pay, the
    // dividend taxed apart, an informative row, a certificate-only placement.
    struct Expect {
        const char* code;
        const char* field;
        const char* value;
    };
    // clang-format off
    const Expect expected[] = {
        {"100", "JC_SZAMKEP", "01"}, {"100", "JC_BESZAMIDOSZTO", "I"}, {"100", "JC_SZHAKOT", "I"},
        {"100", "JC_LETILT", "I"},   {"100", "JC_BESZAMOSSZEG", "N"},  {"100", "JC_ADOELSOR", "1"},
        {"100", "JC_ADATLOSZL", "D"}, {"102F", "JC_SZAMKEP", "02"},    {"102F", "JC_BESZAMIDOSZTO", "N"},
        {"103", "JC_SZAZ", "70"},    {"103", "JC_SZABTIP", "2"},       {"108", "JC_SZHAKOT", "N"},
        {"108", "JC_SZAKKEPZES", "N"}, {"108", "JC_NYJKOT", "I"},      {"152", "JC_ELKULADO", "I"},
        {"152", "JC_LINADO", "15"},  {"152", "JC_ADOELSOR", "167"},    {"205", "JC_JARULKOD", "10"},
        {"205", "JC_KIFIZ", "I"},    {"330", "JC_KIFIZ", "N"},         {"320", "JC_ADOELSOR", "65"},
        {"309", "JC_ADOELOSZ", "T"}, {"309", "JC_ADATLSOR", ""},       {"707A", "JC_ADATLSOR", "900"},
        {"300", "JC_ADOELOSZ", "D"}, {"270", "JC_HAVIBEVSOR", ""},     {"820", "JC_SZAMKEP", "08"},
        // A monthly wage holds its paid holidays; leave and hourly holidays
        // are paid at the absence fee, whose average the supplements make
        // over the hours worked.
        {"102", "JC_SZAMKEP", "01"}, {"107", "JC_SZAMKEP", "01"},     {"107F", "JC_SZAMKEP", "02"},
        {"104", "JC_BESZAMIDOSZTO", "I"}, {"110", "JC_BESZAMIDOSZTO", "I"},
        {"109", "JC_SZABTIP", "1"},  {"109", "JC_SZAMKEP", "02"},      {"109", "JC_BESZAMIDOSZTO", "N"},
        {"111", "JC_BESZAMOSSZEG", "I"}, {"112", "JC_BESZAMOSSZEG", "I"}, {"113", "JC_BESZAMOSSZEG", "I"},
        {"113", "JC_BESZAMIDOSZTO", "N"}, {"113", "JC_SZAZ", "50"},    {"113", "JC_SZHAKOT", "I"},
        // The dividend advance and the dividend by their codes' rows.
        {"150", "JC_NEV", "Osztalékelőleg"}, {"150", "JC_ADOELSOR", "56"},
        {"152", "JC_NEV", "Osztalék"},
        // The taxed benefits are other wage income on the tax advance sheet.
        {"200", "JC_HAVIBEVSOR", "303"}, {"200", "JC_HAVIBEVOSZL", "D"}, {"230", "JC_HAVIBEVSOR", "303"},
        {"210", "JC_HAVIBEVSOR", ""},
    };
    // clang-format on
    for (const Expect& e : expected)
        EXPECT_EQ(items.at(e.code).at(e.field), e.value) << e.code << " " << e.field;

    // The liabilities of the benefits: sick pay, pregnancy-confinement and
    // child-care fees are taxed and carry the pension contribution; the
    // flat-rate child-care allowance the pension contribution alone; none of
    // them a health or labour-market contribution or social contribution tax.
    const char* const liabilities[] = {"JC_SZJAKOT", "JC_NYJKOT",     "JC_EBJKOT",     "JC_MPJDOLGKOT",
                                       "JC_SZHAKOT", "JC_SZAKKEPZES", "JC_BERKARTONRA"};
    const std::map<std::string, std::string> benefits = {{"200", "IINNNNI"},
                                                         {"204", "IINNNNI"},
                                                         {"205", "IINNNNI"},
                                                         {"230", "IINNNNI"},
                                                         {"232", "IINNNNI"},
                                                         {"210", "NINNNNI"},
                                                         // a commission fee bears them all
                                                         {"130", "IIIIIII"},
                                                         // a sole trader's withdrawal all but the levy
                                                         {"155A", "IIIIINN"}};
    for (const auto& [code, flags] : benefits) {
        std::string got;
        // Joins the seven field values in liabilities order for comparison with the flag string.
        for (const char* f : liabilities) got += items.at(code).at(f);
        EXPECT_EQ(got, flags) << code;
    }

    // The year's pay-item table holds what a refresh may copy whole: the
    // rows placed on all three forms, and the brought-forward codes.
    const auto year = Rows(YearPayItemTable(), {"JC_KOD"});
    // Rows that must be in the year table that YearPayItemTable() names.
    for (const char* code : {"100", "109", "113", "120", "130", "200", "313A", "314A", "320", "300", "301",
                             "306", "307", "700A", "701A", "706A", "707A", "820"})
        EXPECT_TRUE(year.count(code)) << code;
    // Placed on the declaration alone, or on no form.
    for (const char* code : {"304", "330", "108", "210", "309"}) EXPECT_FALSE(year.count(code)) << code;
    for (const auto& [code, row] : year) {
        // Codes compare as strings: "707A" is below "800" and is checked, "820" is skipped.
        if (code >= "800") continue;
        // Each year row below 800 must be placed in all three placement columns.
        for (const char* f : {"JC_ADATLSOR", "JC_ADOELSOR", "JC_HAVIBEVSOR"})
            EXPECT_NE(row.at(f), "") << code << " " << f;
    }
}

// The README names the shipped pay items that have no monthly declaration
// cell: each is shipped, and unplaced.
TEST_F(ReferenceDataTest, ReadmeNamesTheItemsTheDeclarationDoesNotPlace) {
    // The README is read from the source tree, not from the build folder.
    std::ifstream file(testsupport::SourceDir() + "/README.md");
    ASSERT_TRUE(file);
    std::stringstream readme;
    readme << file.rdbuf();
    const std::string text = readme.str();
    const size_t from = text.find("- The shipped pay items ");
    // If the opening phrase is missing, from is npos, this search also returns npos, and the
    // assertion stops the test.
    const size_t to = text.find("have no monthly declaration", from);
    ASSERT_NE(to, std::string::npos);
    std::stringstream list(text.substr(from, to - from));
    const auto items = Rows("Jogcim_001", {"JC_KOD"});
    std::set<std::string> named;
    // Words are split on whitespace and a trailing comma is dropped. Words not starting with a
    // digit are skipped, so the prose between codes is ignored while codes like "155A" are kept.
    for (std::string word; list >> word;) {
        if (!word.empty() && word.back() == ',') word.pop_back();
        // The cast to unsigned char keeps std::isdigit defined for the bytes of accented letters.
        if (word.empty() || !std::isdigit(static_cast<unsigned char>(word[0]))) continue;
        named.insert(word);
        ASSERT_TRUE(items.count(word)) << word;
        EXPECT_EQ(items.at(word).at("JC_HAVIBEVSOR"), "") << word;
    }
    // The untaxed child-care allowance; the taxed benefits have their cell.
    EXPECT_TRUE(named.count("210"));
    EXPECT_FALSE(named.count("200"));
}

TEST_F(ReferenceDataTest, ParametersAndCodesReadAsTheCalculationReadsThem) {
    db::Table ek;
    ek.DatabaseName = AktualisAlias;
    ek.TableName = "Ertekkeszlet_001";
    ek.Open();
    // Type "0" rows keyed by EK_ERTEK, with their expected EK_ERTEKNUM values.
    const std::pair<const char*, double> parameters[] = {
        {"17", 10},     {"18", 0},       {"19", 4},     {"19p", 3},     {"20", 1.5},
        {"23b", 100},   {"23a", 50},     {"23s", 1.18}, {"28", 7500},   {"31", 7450},
        {"32", 149000}, {"32a", 195000}, {"33", 66670}, {"34", 133330}, {"35", 220000},
        {"43", 149000}, {"44", 1.5},     {"45", 37},    {"58", 15},
    };
    for (const auto& [code, value] : parameters) {
        // The two key fields are named in one ";"-separated string, with their values given in the
        // same order.
        const db::Variant v =
            ek.Lookup("EK_TIPUS;EK_ERTEK", {db::Variant("0"), db::Variant(code)}, "EK_ERTEKNUM");
        // A null result stops that code before the number is compared.
        ASSERT_FALSE(v.IsNull()) << code;
        EXPECT_DOUBLE_EQ(v.ToDouble(), value) << code;
    }
    // Each company sets its own payday, union fee and formula-9 rate; the
    // run missing one names it and where it is set.
    for (const char* own : {"21", "30", "46"})
        EXPECT_FALSE(ek.Locate("EK_TIPUS;EK_ERTEK", {db::Variant("0"), db::Variant(own)})) << own;
    // The message for the union-fee rate must name code "21" and its menu item exactly as shown.
    EXPECT_EQ(param::MissingMessage(param::kUnionFeeRate),
              "Hiányzik az értékkészlet \"21\" kódú évi paramétere (Érdekképviseleti tagdíj %)! Adja meg a "
              "„Szerviz/Értékkészlet karbantartás” menüpontban (0 típusú, \"21\" értékű sor).");

    // Codes the coded edits accept, with the names the pick list shows.
    const std::tuple<const char*, const char*, const char*> codes[] = {
        {"9", "20", "SZHA kedvezmény 20"},
        {"9", "21", "SZHA kedvezmény 21"},
        {"9", "22", "SZHA kedvezmény 22"},
        {"9", "17", "Védett korú köztisztviselő"},
        {"D", "23", "Távollét, bérhónapot megszakít"},
        {"3", "R", "Kedvezmény"},
        {"S", "9", "9. munkarend"},
        {"X3", "4", "Bevallásban 7-es jogcím"},
    };
    // Locate positions the table on the matching row, and EK_ERTEKNEV is then read from that row.
    for (const auto& [type, code, name] : codes) {
        ASSERT_TRUE(ek.Locate("EK_TIPUS;EK_ERTEK", {db::Variant(type), db::Variant(code)})) << type << code;
        EXPECT_EQ(ek.FieldByName("EK_ERTEKNEV").AsString(), name);
    }
    // Every type carries its field's caption; the names fit their fields
    // as shipped, not cut by the field.
    std::map<std::string, std::set<std::string>> typeNames;
    // Collects every EK_TIPUSNEV seen for each type. Rows of one type that disagree leave more
    // than one caption and fail the comparison below.
    for (ek.First(); !ek.Eof(); ek.Next())
        typeNames[ek.FieldByName("EK_TIPUS").AsString()].insert(ek.FieldByName("EK_TIPUSNEV").AsString());
    // Checked on the seed rows rather than the table, so a name too long for its field fails here
    // even if storing it would cut it.
    for (const SeedRow& row : ShippedValueSets()) {
        EXPECT_LE(os::Utf8Length(*row.Value("EK_TIPUSNEV")), 20u) << row.key;
        EXPECT_LE(os::Utf8Length(*row.Value("EK_ERTEKNEV")), 40u) << row.key;
    }
    const std::map<std::string, std::string> captions = {
        {"0", "Paraméterek"},    {"1", "Bérforma"},       {"2", "Alkalm. min."},   {"3", "Típusa"},
        {"4", "Számít. képl."},  {"5", "Szabadság típ."}, {"9", "SZHA kedv. kód"}, {"A", "Adatlap oszl."},
        {"B", "Adóelsz. oszl."}, {"D", "Járulék kód"},    {"X1", "Kapcsolat"},     {"X3", "Jogosultság"},
    };
    // operator[] adds an empty set for a type with no rows, which then fails against its caption.
    for (const auto& [type, caption] : captions)
        EXPECT_EQ(typeNames[type], std::set<std::string>{caption}) << type;
}

TEST_F(ReferenceDataTest, CalendarHasTheHolidaysAndMovedDaysOfTheYear) {
    db::Table nt;
    nt.DatabaseName = AktualisAlias;
    nt.TableName = "Naptar";
    nt.Open();
    // 2019 is not a leap year, so one row per day gives 365.
    EXPECT_EQ(nt.RecordCount(), 365);
    std::map<std::string, int> schedule1, august;
    for (nt.First(); !nt.Eof(); nt.Next()) {
        const std::string v = nt.FieldByName("NT_ERTEK1").AsString();
        ++schedule1[v];
        if (nt.FieldByName("NT_HONAP").AsInteger() == 8) ++august[v];
        // Every other schedule, NT_ERTEK2 to NT_ERTEK9, holds the same value as schedule 1 on
        // every day.
        for (int s = 2; s <= 9; ++s) EXPECT_EQ(nt.FieldByName("NT_ERTEK" + std::to_string(s)).AsString(), v);
    }
    // 104 + 250 + 11 = 365, so these three values cover every day.
    EXPECT_EQ(schedule1, (std::map<std::string, int>{{"0", 104}, {"1", 250}, {"2", 11}}));
    EXPECT_EQ(august["1"], 21);
    EXPECT_EQ(august["2"], 1);
    // Month, day, then the expected NT_ERTEK and NT_ERTEK1. The two differ on the moved days, for
    // example 8.10 with "0" and "1".
    const std::tuple<int, int, const char*, const char*> days[] = {
        {8, 10, "0", "1"}, {12, 24, "1", "0"}, {3, 15, "1", "2"}, {12, 14, "0", "1"}, {12, 23, "1", "1"},
    };
    for (const auto& [month, day, base, value] : days) {
        ASSERT_TRUE(nt.Locate("NT_DATUM", db::Variant(os::EncodeDate(2019, month, day))));
        EXPECT_EQ(nt.FieldByName("NT_ERTEK").AsString(), base) << month << "." << day;
        EXPECT_EQ(nt.FieldByName("NT_ERTEK1").AsString(), value) << month << "." << day;
    }
}

TEST_F(ReferenceDataTest, CompanyChangesSurviveAndTemplatesGetDeletedRowsBack) {
    {
        db::Table ek;
        ek.DatabaseName = AktualisAlias;
        ek.TableName = "Ertekkeszlet_001";
        ek.Open();
        ASSERT_TRUE(ek.Locate("EK_TIPUS;EK_ERTEK", {db::Variant("0"), db::Variant("32")}));
        ek.Edit();
        ek.FieldByName("EK_ERTEKNUM").SetAsFloat(161000);
        ek.Post();
        db::Table jc;
        jc.DatabaseName = AktualisAlias;
        jc.TableName = "Jogcim_001";
        jc.Open();
        ASSERT_TRUE(jc.Locate("JC_KOD", db::Variant("120")));
        jc.Edit();
        jc.FieldByName("JC_NEV").SetAsString("Negyedéves prémium");
        jc.Post();
        jc.Close();
        // Rows deleted from the templates, one of them changed first.
        jc.TableName = "Jogcim";
        jc.Open();
        ASSERT_TRUE(jc.Locate("JC_KOD", db::Variant("110")));
        // 110 is removed from the template. The restart must bring it back.
        jc.Delete();
        ASSERT_TRUE(jc.Locate("JC_KOD", db::Variant("121")));
        // 121 is changed in the template and not deleted. The restart must keep the change.
        jc.Edit();
        jc.FieldByName("JC_NEV").SetAsString("Év végi jutalom");
        jc.Post();
        ek.Close();
        ek.TableName = "Ertekkeszlet";
        ek.Open();
        ASSERT_TRUE(ek.Locate("EK_TIPUS;EK_ERTEK", {db::Variant("0"), db::Variant("58")}));
        ek.Delete();
    }
    // A restart: the year folder prepared and seeded again, then the switch.
    PrepareYearFolder(AktualisAlias);
    AlapertekFeltolt();
    dm->TableCegek->Open();
    ASSERT_TRUE(CegAtallas("001"));
    dm->TableCegek->Close();

    // The company's own edits are still there after the reseeding.
    EXPECT_EQ(Rows("Ertekkeszlet_001", {"EK_TIPUS", "EK_ERTEK"}).at("0/32").at("EK_ERTEKNUM"), "161000");
    EXPECT_EQ(Rows("Jogcim_001", {"JC_KOD"}).at("120").at("JC_NEV"), "Negyedéves prémium");
    const auto templ = Rows("Jogcim", {"JC_KOD"});
    // The deleted template row is back with its shipped name.
    EXPECT_EQ(templ.at("110").at("JC_NEV"), "Túlóra");
    // The changed template row keeps the edited name, so reseeding restores missing rows without
    // overwriting present ones.
    EXPECT_EQ(templ.at("121").at("JC_NEV"), "Év végi jutalom");
    // 0/58 is back with 15, the value the parameter test expects.
    EXPECT_EQ(Rows("Ertekkeszlet", {"EK_TIPUS", "EK_ERTEK"}).at("0/58").at("EK_ERTEKNUM"), "15");
}

TEST_F(ReferenceDataTest, OccupationCodesAreTheShippedListWithNamesCutToTheField) {
    // Binary mode, so the bytes match kFeor08Csv with no line-ending translation.
    std::ifstream file(testsupport::SourceDir() + "/src/core/data/feor08.csv", std::ios::binary);
    ASSERT_TRUE(file) << "the shipped list";
    std::stringstream csv;
    csv << file.rdbuf();
    EXPECT_EQ(csv.str(), kFeor08Csv);  // compiled in unchanged

    const auto feor = Rows("FEOR", {"FE_KOD"});
    EXPECT_EQ(feor.size(), 485u);
    EXPECT_EQ(feor.at("3721").at("FE_NEV"), "Sportoló");
    EXPECT_EQ(feor.at("9112").at("FE_NEV"), "Intézményi takarító és kisegítő");
    std::string line;
    int cut = 0;
    // Reads the lines back from the same stream the file was copied into. Each line splits at its
    // first ';' into code and name.
    while (std::getline(csv, line)) {
        const std::string code = line.substr(0, line.find(';'));
        const std::string name = line.substr(line.find(';') + 1);
        const std::string& stored = feor.at(code).at("FE_NEV");
        // Names longer than 60 characters must be stored cut to exactly 60.
        if (os::Utf8Length(name) > 60) {
            ++cut;
            EXPECT_EQ(os::Utf8Length(stored), 60u) << code;
        }
        // The stored name must be the start of the shipped name, compared over the stored name's
        // byte length.
        EXPECT_EQ(name.compare(0, stored.size(), stored), 0) << code;
    }
    // 26 names in the shipped list are cut.
    EXPECT_EQ(cut, 26);
}

TEST_F(ReferenceDataTest, OccupationPickListFindsByCodeAndByNameInHungarianOrder) {
    dm->TableFEOR->Open();
    TKivalasztForm form;
    form.KivalasztBeallit(8, "", "FE_KOD", 37, "FE_NEV", 300, "", 0, 0);
    form.show();
    auto current = [&] { return dm->TableFEOR->FieldByName("FE_NEV").AsString(); };
    // Typing the four digits must move to the row of code 2142.
    QTest::keyClicks(form.DBGrid1, "2142");
    EXPECT_EQ(current(), "Szoftverfejlesztő");
    // Four Backspaces take back the four typed digits before the search column changes.
    QTest::keyClick(form.DBGrid1, Qt::Key_Backspace);
    QTest::keyClick(form.DBGrid1, Qt::Key_Backspace);
    QTest::keyClick(form.DBGrid1, Qt::Key_Backspace);
    QTest::keyClick(form.DBGrid1, Qt::Key_Backspace);
    // After TitleClick(1), the typed letters must find rows by name.
    form.TitleClick(1);
    // The lowercase "szo" lands on a capitalised name.
    QTest::keyClicks(form.DBGrid1, "szo");
    EXPECT_EQ(current(), "Szociális gondozó, szakgondozó");
    // Adding "f" to give "szof" moves on from "Szociális…" to the next match.
    QTest::keyClicks(form.DBGrid1, "f");
    EXPECT_EQ(current(), "Szoftverfejlesztő");
    // The form is closed before the table it browsed.
    form.reject();
    dm->TableFEOR->Close();
}

}  // namespace

// The spouse and the dependants through the sheet pass: which relations
// count for the month (a spouse's for the whole month, a dependant's on a
// day of it), the spouse on 1908-04 also behind a partner, the co-claimant
// and five dependants a 1908-05 page.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "tax/monthly/MABLap05.h"
#include "tax/monthly/MABLepesFixture.h"

namespace mabtest {
namespace {

using V = db::Variant;

class Lap05Test : public MABLepesTest {
protected:
    // Dependants of an employee: name, relation, status, entitlement, from, to.
    static void Dependants(const std::string& id, const RowTable& rows) {
        RowTable full;
        int n = 0;
        for (const auto& r : rows) {
            std::vector<V> row = {id, "81000000" + std::to_string(10 + n++)};
            row.insert(row.end(), r.begin(), r.end());
            while (row.size() < 8) row.push_back(V());
            full.push_back(row);
        }
        testsupport::AddRows("Hozzatartozo_001",
                             {"HT_DGTORZSSZAM", "HT_ADOAZ", "HT_NEV", "HT_KAPCSOLAT", "HT_ELTMIN",
                              "HT_JOGOSULTJOGC", "HT_KAPCSTOL", "HT_KAPCSIG"},
                             full);
    }
    // A 1908-04 page with a base of 100 000 and the allowances of the payroll.
    void TaxPage(const MABKulcs& fej, int elsoHazas, int csaladi) {
        Page(DM1->TableMAB04, fej,
             {{"S301B", 100000}, {"S301D", 100000}, {"S313D", elsoHazas}, {"S314D", csaladi}});
    }
};

TEST_F(Lap05Test, SpouseCoClaimantAndDependants) {
    // claimed, computed, first marriage
    Employee("00000000001", {{"DG_CSALKEDV", 500}, {"DG_CSALKEDVSZAM", 800}, {"DG_ELSOHAZASOSSZ", 33335}});
    Employee("00000000002", {{"DG_CSALKEDV", 800}, {"DG_CSALKEDVSZAM", 800}});
    Employee("00000000003", {{"DG_ELSOHAZASOSSZ", 10000}});
    Employee("00000000004", {{"DG_CSALKEDV", 500}, {"DG_CSALKEDVSZAM", 800}, {"DG_ELSOHAZASOSSZ", 10000}});
    Employee("00000000005", {{"DG_CSALKEDV", 500}});
    Dependants("00000000001", {{"Késő Hitves", "1", V(), V(), "2019.03.02"},
                               {"Első Hitves", "1", V(), V(), "2018.05.01"},
                               {"Második Hitves", "1", V(), V(), "2018.01.01"},
                               {"Egy Gyerek", "3", "1", "1", "2019.03.01"},
                               {"Kettő Gyerek", "4", "2", "2", "2010.01.01"},
                               {"Három Gyerek", "5", "3", "3"},
                               {"Négy Gyerek", "3", "1", "4", V(), "2019.03.31"},
                               {"Kilépett Gyerek", "3", "1", "1", V(), "2019.03.30"},
                               {"Más Gyerek", "3", "4", "1"},
                               {"Öt Gyerek", "3", "1", "9"},
                               {"Hat Gyerek", "3", "1", "2"}});
    Dependants("00000000002", {{"Társ Hitves", "1"}});
    Dependants("00000000003", {{"Első Hitves", "1", V(), V(), "2019.02.14"}, {"Egy Gyerek", "3", "1", "1"}});
    Dependants("00000000004", {{"Élet Társ", "2"}, {"Hitves Utóbb", "1"}});
    Dependants("00000000005", {{"Egy Gyerek", "3", "1", "1"},
                               {"Februári Gyerek", "3", "1", "1", V(), "2019.02.28"},
                               {"Áprilisi Gyerek", "3", "1", "1", "2019.04.01"},
                               {"Márciusi Baba", "3", "1", "1", "2019.03.10"}});
    TaxPage(Header("00000000001"), 5000, 500);
    TaxPage(Header("00000000002"), 0, 800);
    TaxPage(Header("00000000003"), 5000, 0);
    TaxPage(Header("00000000004"), 5000, 500);
    Header("00000000005");
    Pass();

    const PageCells gyerekek = {{"S350B", "Egy Gyerek"},
                                {"S350C", "1"},
                                {"S350D", "4"},
                                {"S350E", "2019.03.01"},
                                {"S351B", "Kettő Gyerek"},
                                {"S351C", "2"},
                                {"S351D", ""},
                                {"S351E", ""},
                                {"S352B", "Három Gyerek"},
                                {"S352C", "3"},
                                {"S352D", "6"},
                                {"S353B", "Négy Gyerek"},
                                {"S353D", "7"},
                                {"S354B", "Kilépett Gyerek"},
                                {"S354D", "4"}};
    PageCells elso = gyerekek;
    elso.insert({{"S345A", "2"}, {"S346A", "8100000011"}, {"S346B", "Első Hitves"}, {"S350A", "8100000013"}});
    // The one whose relation ended on the 30th counts for March.
    ExpectPages("MAB05", "00000000001",
                {elso,
                 {{"S345A", ""},
                  {"S350B", "Öt Gyerek"},
                  {"S350D", ""},
                  {"S351B", "Hat Gyerek"},
                  {"S351D", "5"},
                  {"S352B", ""}}},
                "the first spouse from the 1st, seven dependants");
    ExpectPages("MAB04", "00000000001",
                {{{"S338A", "8100000011"}, {"S338B", "Első Hitves"}, {"S339A", "2018.05.01"}}}, "spouse");

    ExpectPages("MAB05", "00000000002", {{{"S345A", "1"}, {"S346A", ""}, {"S346B", ""}}},
                "the whole allowance claimed");
    ExpectPages("MAB04", "00000000002", {{{"S338A", ""}}}, "no first-marriage allowance");

    ExpectPages("MAB04", "00000000003", {{{"S338B", "Első Hitves"}, {"S339A", "2019.02.14"}}},
                "first-marriage allowance alone");
    ExpectPages("MAB05", "00000000003", {{{"S345A", ""}, {"S350B", "Egy Gyerek"}, {"S350E", ""}}},
                "a page made for the dependants");

    // The partner shares the family allowance; the spouse behind her is
    // the first-marriage allowance's.
    ExpectPages("MAB04", "00000000004", {{{"S338B", "Hitves Utóbb"}, {"S339A", ""}}},
                "a spouse behind a partner");
    ExpectPages("MAB05", "00000000004", {{{"S345A", "2"}, {"S346B", "Élet Társ"}}}, "a partner");

    // A child born on the 10th is the month's, with the day of the change.
    ExpectPages("MAB05", "00000000005",
                {{{"S345A", ""},
                  {"S350B", "Egy Gyerek"},
                  {"S350E", ""},
                  {"S351B", "Márciusi Baba"},
                  {"S351E", "2019.03.10"},
                  {"S352B", ""}}},
                "no 1908-04 page");
}

TEST_F(Lap05Test, NothingWithoutAnAllowance) {
    Employee("00000000001", {});
    Dependants("00000000001", {{"Hitves", "1"}, {"Gyerek", "3", "1", "1"}});
    TaxPage(Header("00000000001"), 0, 0);
    Pass();
    EXPECT_TRUE(Read("MAB05", "00000000001").empty());
    ExpectPages("MAB04", "00000000001", {{{"S338A", ""}}}, "no allowance");
}

// Each sheet reads its employee's dependants alone, in the order they were
// written, also among those of others and of a number one digit shorter.
TEST_F(Lap05Test, OnlyTheEmployeesOwnDependantsInTheOrderWritten) {
    for (const char* id : {"00000000001", "00000000002", "00000000003"}) Employee(id, {{"DG_CSALKEDV", 500}});
    Dependants("00000000001", {{"Első Gyerek", "3", "1", "1"}});
    Dependants("0000000001", {{"Más Gyereke", "3", "1", "1"}});
    Dependants("00000000003", {{"Harmadik Gyereke", "3", "1", "1"}});
    Dependants("00000000001", {{"Második Gyerek", "3", "1", "1"}});
    for (const char* id : {"00000000001", "00000000002", "00000000003"}) Header(id);
    Pass();
    ExpectPages("MAB05", "00000000001",
                {{{"S350B", "Első Gyerek"}, {"S351B", "Második Gyerek"}, {"S352B", ""}}}, "his own two");
    EXPECT_TRUE(Read("MAB05", "00000000002").empty()) << "no dependants";
    ExpectPages("MAB05", "00000000003", {{{"S350B", "Harmadik Gyereke"}, {"S351B", ""}}}, "his own one");
}

// The dependants read ahead a block at a time are each employee's own, in
// the order written, whatever order the employees are asked in: the block's
// end falls inside an employee's dependants, one employee has more than a
// block, numbers of other lengths sort among them, and one has none.
TEST_F(Lap05Test, ReadAheadGivesEachEmployeeHisOwnInAnyOrder) {
    std::mt19937 random(1908);
    std::vector<std::string> ids;
    for (int i = 10; i < 70; ++i) ids.push_back((i % 7 == 0 ? "0000000" : "000000000") + std::to_string(i));
    std::map<std::string, std::vector<std::string>> written;
    std::vector<std::string> order;  // who gets the next dependant written
    for (const std::string& id : ids) {
        const int n = id == ids[20] ? 0 : id == ids[30] ? 75 : int(random() % 9);
        order.insert(order.end(), n, id);
    }
    std::shuffle(order.begin(), order.end(), random);
    RowTable rows;
    for (const std::string& id : order) {
        const std::string name = "Gyerek " + id + " " + std::to_string(written[id].size());
        written[id].push_back(name);
        rows.push_back({id, name, "3"});
    }
    testsupport::AddRows("Hozzatartozo_001", {"HT_DGTORZSSZAM", "HT_NEV", "HT_KAPCSOLAT"}, rows);
    db::Session kapcsolat;
    MABHozzatartozok elore(&kapcsolat);
    std::vector<std::string> asked = ids;
    std::sort(asked.begin(), asked.end());
    // In the pass's order, then shuffled: each asked twice, some before the block.
    std::vector<std::string> shuffled = asked;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    asked.insert(asked.end(), shuffled.begin(), shuffled.end());
    for (const std::string& id : asked) {
        std::vector<std::string> names;
        for (const MABHozzatartozo& h : elore.Dolgozoe(id)) names.push_back(h.nev.ToString());
        EXPECT_EQ(names, written[id]) << id;
    }
}

}  // namespace
}  // namespace mabtest

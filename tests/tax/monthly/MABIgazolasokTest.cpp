// A claim and its proof read from a header's pages as they stand: a claim
// through the contributions alone, an allowance typed without children, a
// record that claims what the sheets do not, and claims whose proof is all
// there. (The 1908M run and the file name them through their closing boxes:
// MABadatszTest.)
#include "tax/monthly/MABIgazolasok.h"

#include <gtest/gtest.h>

#include "tax/monthly/MABLepesFixture.h"

namespace mabtest {
namespace {

using V = db::Variant;

class IgazolasTest : public MABLepesTest {};

TEST_F(IgazolasTest, WhatTheSheetsClaimAgainstWhatTheyDeclareOfItsProof) {
    struct Case {
        const char* what;
        Fields employee;
        std::vector<std::pair<db::Table * TDM1::*, Fields>> pages;
        std::vector<MABHiany> named;
    };
    const Fields children = {{"DG_GYERMSZAM", 2}, {"DG_CSALKEDV", 266660}, {"DG_CSALKEDVSZAM", 266660}};
    const Case cases[] = {
        {"no allowance set against the month's income: nothing claimed, nothing owed",
         children,
         {{&TDM1::TableMAB04, {{"S312D", 0}, {"S314A", 266660}}}},
         {}},
        {"the allowance taken from the contributions alone",
         children,
         {{&TDM1::TableMAB04, {{"S312D", 0}}}, {&TDM1::TableMAB09a, {{"S603C", 1000}, {"S604C", 1000}}}},
         {MABHiany::Eltartottak}},
        {"the dependants and the co-claimant all on the sheets",
         {{"DG_GYERMSZAM", 2}, {"DG_BESZAMGYERM", 1}, {"DG_CSALKEDV", 100000}, {"DG_CSALKEDVSZAM", 400000}},
         {{&TDM1::TableMAB04, {{"S314D", 100000}}},
          {&TDM1::TableMAB05,
           {{"S345A", "2"},
            {"S346A", "8100000018"},
            {"S346B", "Társ"},
            {"S350A", "8100000026"},
            {"S350B", "Egy"},
            {"S350C", "1"},
            {"S350D", "4"},
            {"S351A", "8100000034"},
            {"S351B", "Kettő"},
            {"S351C", "2"}}},
          {&TDM1::TableMAB05, {{"S350A", "8100000042"}, {"S350B", "Három"}, {"S350C", "1"}, {"S350D", "5"}}}},
         {}},
        {"a co-claimant without tax id, one counted only missing",
         {{"DG_GYERMSZAM", 1}, {"DG_BESZAMGYERM", 1}, {"DG_CSALKEDV", 100000}, {"DG_CSALKEDVSZAM", 200000}},
         {{&TDM1::TableMAB04, {{"S314D", 100000}}},
          {&TDM1::TableMAB05,
           {{"S345A", "2"},
            {"S346B", "Társ"},
            {"S350A", "8100000026"},
            {"S350B", "Egy"},
            {"S350C", "1"},
            {"S350D", "4"}}}},
         {MABHiany::BeszamitoEltartottak, MABHiany::HozzatartozoAdoazonosito}},
        {"a disability from the month's last day, a social contribution tax allowance with its title",
         {{"DG_FOGYKEDV", "I"}, {"DG_FOGYKEZD", "2019.03.31"}},
         {{&TDM1::TableMAB04, {{"S333A", "X"}}},
          {&TDM1::TableMAB12, {{"S674C", 5000}, {"ADOKEDVJOGC", "09"}}}},
         {}},
        {"allowances under codes the payroll's table lacks, on two pages",
         {},
         {{&TDM1::TableMAB12, {{"S674C", 29055}, {"ADOKEDVJOGC", "03"}}},
          {&TDM1::TableMAB12, {{"S675C", 14528}, {"ADOKEDVJOGC", "05"}}}},
         {MABHiany::SzhaKedvKodIsmeretlen}},
        {"such a code on a page without an allowance",
         {},
         {{&TDM1::TableMAB12, {{"S674A", 100000}, {"ADOKEDVJOGC", "07"}}}},
         {}},
    };
    // The employees first: the run's tables see the register as it was opened.
    const auto id = [&cases](const Case& c) { return "0000000001" + std::to_string(&c - cases); };
    for (const Case& c : cases) Employee(id(c), c.employee);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MABKulcs fej = Header(id(c));
        for (const auto& [sheet, fields] : c.pages) Page(DM1->*sheet, fej, fields);
        std::vector<MABHiany> named;
        for (const MABIgazolasHiany& h : MABIgazolasHianyok(fej)) named.push_back(h.mi);
        EXPECT_EQ(named, c.named);
    }
}

// An amount typed into the record without a child behind it asks for one
// beneficiary dependant at least.
TEST_F(IgazolasTest, AnAllowanceTypedWithoutChildrenAsksForOneDependant) {
    Employee("00000000001", {{"DG_CSALKEDV", 10000}, {"DG_CSALKEDVSZAM", 10000}});
    const MABKulcs fej = Header("00000000001");
    Page(DM1->TableMAB04, fej, {{"S314D", 10000}});
    const std::vector<MABIgazolasHiany> h = MABIgazolasHianyok(fej);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].sor,
              "A \"00000000001\" törzsszámú dolgozó családi kedvezményt érvényesít, de az 1908-05 lapon nem "
              "szerepel kedvezményezett eltartottja: rögzítse a \"Hozzátartozók\" között!");
}

// The numbers as the header and the sheets carry them: the employee's tax
// id and TAJ number, and a relative's tax id, each named when its check
// digit fails; sound ones are not.
TEST_F(IgazolasTest, ANumberFailingItsCheckDigitIsNamed) {
    Employee("00000000007", {});
    const MABKulcs fej = Header("00000000007");
    const auto numbers = [&fej](const char* adoaz, const char* taj) {
        db::Table& t = *DM1->TableMAB00;
        ASSERT_TRUE(FejLapja(t, fej));
        t.Edit();
        t.FieldByName("DOLGADOAZ").SetAsString(adoaz);
        t.FieldByName("DOLGTBAZON").SetAsString(taj);
        t.Post();
    };
    numbers("8412861044", "123490033");
    Page(DM1->TableMAB05, fej, {{"S350A", "8456789098"}, {"S350B", "Hibás Hedvig"}, {"S350C", "2"}});
    std::vector<std::string> sorok;
    for (const MABIgazolasHiany& h : MABIgazolasHianyok(fej)) sorok.push_back(h.sor);
    EXPECT_EQ(sorok,
              (std::vector<std::string>{
                  "A \"00000000007\" törzsszámú dolgozó adóazonosító jelének (8412861044) ellenőrző "
                  "számjegye hibás, javítandó az \"Adóazonosító jel\" mezője (\"Személyi adatok\" fül)!",
                  "A \"00000000007\" törzsszámú dolgozó TAJ számának (123490033) ellenőrző számjegye "
                  "hibás, javítandó a \"TAJ szám\" mezője (\"Személyi adatok\" fül)!",
                  "A \"00000000007\" törzsszámú dolgozó hozzátartozójának adóazonosító jelében hibás az "
                  "ellenőrző számjegy, javítandó az \"Adóazonosító jel\" mezője (\"Hozzátartozók\", "
                  "\"Adatok\" fül): Hibás Hedvig (8456789098)"}));
    std::vector<MABHiany> mi;
    for (const MABIgazolasHiany& h : MABIgazolasHianyok(fej)) mi.push_back(h.mi);
    EXPECT_EQ(mi, (std::vector<MABHiany>{MABHiany::HibasAzonosito, MABHiany::HibasAzonosito,
                                         MABHiany::HozzatartozoHibasAdoaz}));

    numbers("8412861043", "123490032");
    DM1->TableMAB05->Edit();
    DM1->TableMAB05->FieldByName("S350A").SetAsString("8456789097");
    DM1->TableMAB05->Post();
    EXPECT_TRUE(MABIgazolasHianyok(fej).empty());
}

}  // namespace
}  // namespace mabtest

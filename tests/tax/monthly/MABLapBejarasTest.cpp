// The sheet pass's walk of a header's pages: every step sees the pages of
// its own header, however the headers around it differ, and a header's pages
// are written together or not at all, however the holds of its writes nest.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/os/DayNumber.h"
#include "tax/monthly/MABLepesFixture.h"

namespace mabtest {
namespace {

class LapBejarasTest : public MABLepesTest {
protected:
    // A header of employee `id` in March whose period starts on `tol`.
    static MABKulcs HeaderFrom(const std::string& id, double tol) {
        const MABKulcs k{id, 3, "E", tol, MABHonapja(3).utolsoNap};
        db::Table& t = *DM1->TableMAB00;
        t.Append();
        t.FieldByName("TORZSSZAM").SetAsString(id);
        t.FieldByName("ADOSZAM").SetAsString("81" + id.substr(3));
        t.FieldByName("HONAP").SetAsInteger(3);
        t.FieldByName("JELLEG").SetAsString("E");
        t.FieldByName("TOL").SetAsDateTime(k.tol);
        t.FieldByName("IG").SetAsDateTime(k.ig);
        t.Post();
        return k;
    }

    // A step that adds 1 to cell S300D of every page of its header on 1908-04.
    static void Szamlal(MABFejMunka& m) {
        LapokSzamitasa(*DM1->TableMAB04, m.fej,
                       [](db::Table& p) { OsszegBeir(p, "S300D", Osszeg(p, "S300D") + 1); });
    }

    static void Lepesek(const MABLepesek& lepesek) {
        MABLapszamitas({MABHonapja(3), "E", "00000000000", "99999999999"}, lepesek);
    }

    static std::vector<std::string> Szamlalok(const std::string& id) {
        std::vector<std::string> out;
        for (const PageCells& p : Read("MAB04", id)) out.push_back(p.count("S300D") ? p.at("S300D") : "-");
        return out;
    }
};

TEST_F(LapBejarasTest, EachStepSeesTheHeadersOwnPagesOnce) {
    Employee("00000000001", {});
    Employee("00000000002", {});
    Employee("00000000003", {});
    // Two pages of one header; two headers of one employee and month that
    // differ only in their period; a header of one page between others.
    const MABKulcs a = Header("00000000001");
    const MABKulcs a2 = HeaderFrom("00000000001", os::EncodeDate(2019, 3, 11));
    const MABKulcs b = Header("00000000002");
    const MABKulcs c = Header("00000000003");
    for (const MABKulcs& k : {a, a, a2, a2, a2, b, c, c}) Page(DM1->TableMAB04, k);
    // Two steps over the same pages: each page counted by both, once each.
    MABLepesek lepesek;
    lepesek.lap04 = lepesek.lap06 = Szamlal;
    Lepesek(lepesek);
    EXPECT_EQ(Szamlalok("00000000001"), (std::vector<std::string>{"2", "2", "2", "2", "2"}));
    EXPECT_EQ(Szamlalok("00000000002"), (std::vector<std::string>{"2"}));
    EXPECT_EQ(Szamlalok("00000000003"), (std::vector<std::string>{"2", "2"}));
    for (db::Table* lap : MABLapTablak()) EXPECT_EQ(lap->State(), db::DatasetState::Browse);
}

TEST_F(LapBejarasTest, AFailingStepLeavesItsHeadersPagesUnwritten) {
    Employee("00000000001", {});
    Employee("00000000002", {});
    const MABKulcs a = Header("00000000001");
    const MABKulcs b = Header("00000000002");
    for (const MABKulcs& k : {a, b}) Page(DM1->TableMAB04, k);
    // The second employee's second step fails after his first one counted.
    const auto hibas = [](MABFejMunka& m) {
        if (m.fej.torzsszam == "00000000002") throw std::runtime_error("hiba");
    };
    MABLepesek lepesek;
    lepesek.lap04 = Szamlal;
    lepesek.lap06 = hibas;
    EXPECT_THROW(Lepesek(lepesek), std::runtime_error);
    for (db::Table* lap : MABLapTablak()) EXPECT_EQ(lap->State(), db::DatasetState::Browse);
    // A move after the failure posts nothing of him.
    ASSERT_TRUE(ElsoLap(*DM1->TableMAB04, a));
    EXPECT_EQ(Szamlalok("00000000001"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(Szamlalok("00000000002"), (std::vector<std::string>{"-"}));
}

TEST_F(LapBejarasTest, AnInnerHoldLeavesItsPagesToTheOuterOne) {
    Employee("00000000001", {});
    const MABKulcs a = Header("00000000001");
    Page(DM1->TableMAB04, a);
    db::Table& mab04 = *DM1->TableMAB04;
    {
        MABLapTartas kulso;
        {
            MABLapTartas belso;
            ASSERT_TRUE(ElsoLap(mab04, a));
            LapModosit(mab04, [](db::Table& p) { OsszegBeir(p, "S300D", 5); });
        }
        EXPECT_TRUE(MABLapokTartva());
        EXPECT_EQ(mab04.State(), db::DatasetState::Edit);
    }
    // The outer hold went without posting: the page was never written.
    EXPECT_FALSE(MABLapokTartva());
    EXPECT_EQ(mab04.State(), db::DatasetState::Browse);
    EXPECT_EQ(Szamlalok("00000000001"), (std::vector<std::string>{"-"}));
}

}  // namespace
}  // namespace mabtest

// A company whose month and year pass 2 147 483 647 Ft in every 1908A cell
// that sums forints (a few employees on high wages, and the pages of a
// month of 10 000 employees at 1 000 000 Ft): its December 1908M, 1908A, the
// declaration file and the vocational training return are written, each
// 1908A cell ties to its sheets and is right in its unit. A value that no
// cell of the form holds is refused in the user's language.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <map>

#include "core/TableLayouts.h"
#include "core/helpers/KimenetiMappa.h"
#include "core/helpers/NyomtatvanyCella.h"
#include "tax/monthly/FormXmlCheck.h"
#include "tax/monthly/MABFixture.h"
#include "tax/monthly/MABOSZosszesites.h"
#include "tax/monthly/MABadatsz.h"
#include "tax/monthly/MABadatszSzakkepzesi.h"

namespace mabtest {
namespace {

using V = db::Variant;

// A month's wage of one employee, its vocational base; and a cell of the
// pages that stand for 10 000 employees at 1 000 000 Ft.
constexpr long long kBer = 6'000'000'000;
constexpr long long kLapErtek = 10'000'000'000;
constexpr long long k32Bit = 2'147'483'647;

class NagyCegTest : public MABTest {
protected:
    void SetUp() override {
        MABTest::SetUp();
        testsupport::AddRows("Cegek", {"CG_KOD", "CG_NEV", "CG_ADOSZAM"},
                             {{"001", "Nagy Üzem Zrt.", "12345678242"}});
        DM1->TableCegek->Close();
        Employees({{"00000000001", "Kiss Anna", "8000000001"},
                   {"00000000002", "Nagy Béla", "8000000002"},
                   {"00000000003", "Tóth Éva", "8000000003"},
                   {"00000000004", "Szabó Ede", "8000000004"}});
        for (const char* t : {"00000000001", "00000000002", "00000000003", "00000000004"})
            testsupport::AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_FEOR", "DG_NYUGJAR"},
                                 {{t, "1120", "I"}});
        PayItems({{"T01", "Alapbér", "00", 300, "D"},
                  {"T32", "Személyi jövedelemadó", "00", 331, "B"},
                  {"T30", "Nyugdíjjárulék", "00", 579, "C"},
                  {"351", "Szakképzési hozzájárulás", "00", V(), V()}});
    }

    // The month's payroll of the four: the wage, its tax, its pension
    // contribution and the vocational contribution of 1.5 % on its base.
    void Honap(int ho) {
        RowTable rows;
        const std::string nap = "2019." + std::string(ho < 10 ? "0" : "") + std::to_string(ho) + ".10";
        for (const char* t : {"00000000001", "00000000002", "00000000003", "00000000004"}) {
            rows.push_back({t, ho, nap, "T01", kBer, kBer, kBer});
            rows.push_back({t, ho, nap, "T32", kBer * 15 / 100, V(), V()});
            rows.push_back({t, ho, nap, "T30", kBer / 10, V(), V()});
            rows.push_back({t, ho, nap, "351", kBer * 15 / 1000, V(), kBer});
        }
        Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_ADOALAP",
                 "SF_JARALAP"},
                rows);
    }

    // December pages of an employee outside the run's range, each amount of
    // every sheet `kLapErtek` (and the vocational fields on his sheet-09 and
    // 04 pages); `dec` adds up what was written per field.
    void Lapok(const std::string& t, const std::string& kod, const std::vector<std::string>& adokedvKodok) {
        const MABHonap ho = MABHonapja(12);
        Employees({{t, "Próba " + kod, "9" + t.substr(2)}});
        testsupport::AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_ALKMINADATSZ"}, {{t, kod}});
        testsupport::AddRows(
            "MAB00_001", {"TORZSSZAM", "HONAP", "JELLEG", "TOL", "IG", "ADOSZAM", "DOLGADOAZ", "DOLGNEV"},
            {{t, 12, "E", ho.elsoNap, ho.utolsoNap, "9" + t.substr(2), "9" + t.substr(2), "Próba"}});
        for (const char* tabla : {"MAB04", "MAB05", "MAB06", "MAB07", "MAB08", "MAB09", "MAB09a", "MAB10",
                                  "MAB11", "MAB12", "MAB13"}) {
            const bool mab12 = std::string(tabla) == "MAB12";
            for (const std::string& jogc : mab12 ? adokedvKodok : std::vector<std::string>{""}) {
                std::vector<std::string> fej = {"TORZSSZAM", "HONAP", "JELLEG", "TOL", "IG", "ADOSZAM"};
                std::vector<V> sor = {t, 12, "E", ho.elsoNap, ho.utolsoNap, "9" + t.substr(2)};
                if (mab12) {
                    fej.push_back("ADOKEDVJOGC");
                    sor.push_back(jogc);
                }
                for (const FieldLayout& f : FindTableLayout(tabla)->fields) {
                    if (f.type != db::FieldType::Integer || f.name.empty()) continue;
                    if (f.name[0] != 'S' && f.name.rfind("L0", 0) != 0) continue;
                    fej.push_back(f.name);
                    sor.push_back(kLapErtek);
                    dec[f.name] += kLapErtek;
                }
                testsupport::AddRows(std::string(tabla) + "_001", fej, {sor});
            }
        }
    }

    // The forms of one kind in the file, each table cell "row4 + column"
    // (of "0B0001C0070CA") with the sum of its values on the form's pages.
    static std::vector<std::map<std::string, long long>> Urlapok(const std::string& file,
                                                                 const std::string& kind) {
        std::vector<std::map<std::string, long long>> out;
        const std::string jel = "eazon=\"";
        for (size_t at = file.find("<nyomtatvany>"); at != std::string::npos;) {
            const size_t end = file.find("</nyomtatvany>", at);
            const std::string f = file.substr(at, end - at);
            at = file.find("<nyomtatvany>", end);
            if (f.find("<nyomtatvanyazonosito>" + kind + "<") == std::string::npos) continue;
            std::map<std::string, long long> cellak;
            for (size_t c = f.find(jel); c != std::string::npos; c = f.find(jel, c + 1)) {
                const std::string eazon =
                    f.substr(c + jel.size(), f.find('"', c + jel.size()) - c - jel.size());
                const std::string ertek = f.substr(f.find('>', c) + 1, f.find('<', c) - f.find('>', c) - 1);
                const bool szam =
                    !ertek.empty() && ertek.find_first_not_of("-0123456789") == std::string::npos;
                if (eazon.size() == 13 && std::isdigit(static_cast<unsigned char>(eazon[7])) && szam)
                    cellak[eazon.substr(7, 5)] += std::stoll(ertek);
            }
            out.push_back(std::move(cellak));
        }
        return out;
    }

    std::map<std::string, long long> dec;
};

TEST_F(NagyCegTest, DecemberOfAYearPast32BitsIsFiledWholeInItsUnits) {
    // January to November as their 1908M runs left the vocational fields;
    // December from the payroll through the run.
    long long alapEv = 0, hozzajarulasEv = 0;
    for (int ho = 1; ho <= 11; ++ho) {
        const MABHonap h = MABHonapja(ho);
        testsupport::AddRows(
            "MAB04_001",
            {"TORZSSZAM", "HONAP", "JELLEG", "TOL", "IG", "ADOSZAM", "L04_SZAKKEPZESIALAP",
             "L04_SZAKKEPZESI"},
            {{"00000000001", ho, "E", h.elsoNap, h.utolsoNap, "8000000001", 4 * kBer, 4 * kBer * 15 / 1000}});
        alapEv += 4 * kBer;
        hozzajarulasEv += 4 * kBer * 15 / 1000;
    }
    Honap(12);
    Lapok("90000000001", "20",
          {"02", "05", "07", "08", "09", "10", "11", "13", "15", "16", "18", "19", "23", "25"});
    Lapok("90000000002", "25", {"02"});
    Lapok("90000000003", "83", {"02"});
    Lapok("90000000004", "46", {"02"});

    Open();
    MABOsszesitKellekek run;
    run.honap = 12;
    run.tol = "00000000001";
    run.ig = "00000000004";
    run.jelleg = "E";
    ASSERT_EQ(MABOsszesit(run), 4);
    MABTablakZarasa();
    open = false;

    MABOSZTablakNyitasa();
    ASSERT_EQ(MABOSZOsszesit({12, "E", {}, {}}), MABOSZEredmeny::Kesz);
    MABadatszKellekek k;
    k.honap = 12;
    k.jelleg = "E";
    k.fajl = AdatszolgMappa("2019", "MAB") + "001_12_E.xml";
    std::vector<MABOSZElteres> elteresek;
    k.elteresek = &elteresek;
    // Written only when every 1908A total is what the sheets give.
    ASSERT_EQ(AdatszolgaltatasIras(k), MABadatszEredmeny::Kesz);
    EXPECT_TRUE(elteresek.empty());
    MABOSZTablakZarasa();
    const std::string file = testsupport::ReadBytes(k.fajl);
    FormXmlCheck(k.fajl, file);

    // The employees' December: each wage is a cell past 32 bits.
    const auto m = Urlapok(file, "1908M");
    ASSERT_EQ(m.size(), 8u);
    long long ado = 0;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m[i].at("0300D"), kBer);
        ado += m[i].at("0331B");
    }
    const auto a = Urlapok(file, "1908A");
    ASSERT_EQ(a.size(), 1u);
    const std::map<std::string, long long>& osz = a[0];

    // Every 1908A cell the form keeps in forints is past 32 bits.
    const char* const kForintban[] = {
        "0070C", "0071C", "0072C", "0073C", "0074C", "0086C", "0092C", "0093C", "0094C", "0095C", "0096C",
        "0097C", "0098C", "0099C", "0100C", "0101C", "0102C", "0103C", "0104C", "0105C", "0106C", "0107C",
        "0108C", "0109C", "0120C", "0121C", "0122C", "0123C", "0124C", "0125C", "0135C", "0136C", "0137C",
        "0138C", "0139C", "0150C", "0151C", "0152C", "0153C", "0154C", "0155C", "0156C", "0157C", "0158C",
        "0159C", "0160C", "0170B", "0171B", "0172B", "0173B", "0176B", "0177B", "0178B", "0179B"};
    for (const char* c : kForintban) {
        ASSERT_TRUE(osz.count(c)) << c;
        EXPECT_GT(osz.at(c), k32Bit) << c;
    }
    // Sums of their sheets: the tax of the four and the page's; a code's
    // pages alone; two cells of a page.
    EXPECT_EQ(osz.at("0070C"), ado + kLapErtek * 4);
    EXPECT_EQ(osz.at("0121C"), kLapErtek);      // S605C of code 25 only
    EXPECT_EQ(osz.at("0177B"), 2 * kLapErtek);  // S579C and S605C of code 46
    EXPECT_EQ(osz.at("0099C"), 2 * kLapErtek);  // S678C and S695C of allowance code 09
    EXPECT_EQ(osz.at("0095C"), 4 * kLapErtek);  // allowance code 02 on four pages
    // The thousands, half away from zero, of the forints beside them.
    const std::pair<const char*, const char*> kEzerben[] = {
        {"0074C", "0074D"}, {"0109C", "0109D"}, {"0123C", "0123D"}, {"0124C", "0124D"}, {"0125C", "0125D"},
        {"0135C", "0135D"}, {"0139C", "0139D"}, {"0153C", "0153D"}, {"0154C", "0154D"}, {"0155C", "0155D"},
        {"0156C", "0156D"}, {"0157C", "0157D"}, {"0173B", "0173C"}};
    for (const auto& [forint, ezer] : kEzerben)
        EXPECT_EQ(osz.at(ezer), (osz.at(forint) + 500) / 1000) << ezer;
    // December's vocational base and contribution: the year's, in thousands.
    const long long alap =
        alapEv + 4 * kBer + dec["L09_SZAKKEPZESIALAP"] + dec["L04_SZAKKEPZESIALAP"] + dec["S674A"];
    EXPECT_GT(alap, k32Bit);
    EXPECT_EQ(osz.at("0030C"), (alap + 500) / 1000);
    EXPECT_EQ(osz.at("0031C"), (dec["S674A"] + 500) / 1000);
    EXPECT_EQ(osz.at("0032C"), osz.at("0030C") - osz.at("0031C"));
    EXPECT_EQ(osz.at("0033C"), (hozzajarulasEv + 4 * kBer * 15 / 1000 + dec["L09_SZAKKEPZESI"] +
                                dec["L04_SZAKKEPZESI"] + 500) /
                                   1000);

    // The month's vocational training return, in thousands.
    const std::string szk = AdatszolgMappa("2019", "MAB") + "001SZK_12_E.xml";
    DM1->TableCegek->Open();
    SzakkepzesiIras(szk, 12);
    DM1->TableCegek->Close();
    const std::string return1212 = testsupport::ReadBytes(szk);
    FormXmlCheck(szk, return1212);
    EXPECT_NE(return1212.find("eazon=\"0B0001E0005CA\">" + std::to_string(4 * kBer / 1000) + "<"),
              std::string::npos);
    EXPECT_NE(return1212.find("eazon=\"0B0001D0001CA\">" + std::to_string(4 * kBer * 15 / 1000 / 1000) + "<"),
              std::string::npos);
}

// A sum that no cell of the 1908A holds (a typing error in a sheet) stops
// the summary in Hungarian, naming the form, the sheet, the cell as the
// form labels it, the amount in forints and what to do; the old summary stays.
TEST_F(NagyCegTest, ASumNoCellHoldsIsRefusedByItsPlace) {
    Lapok("90000000001", "20", {"02"});
    testsupport::AddRows("MAB04_001", {"TORZSSZAM", "HONAP", "JELLEG", "TOL", "IG", "ADOSZAM", "S331B"},
                         {{"90000000001", 12, "E", MABHonapja(12).elsoNap, MABHonapja(12).utolsoNap,
                           "9000000001", 999'999'999'999'999LL}});
    MABOSZTablakNyitasa();
    try {
        MABOSZOsszesit({12, "E", {}, {}});
        ADD_FAILURE() << "not refused";
    } catch (const CellaTulcsordulas& e) {
        EXPECT_EQ(
            std::string(e.what()),
            "A(z) 1908A bevallás \"1908-02-01\" lapjának 70. sor c oszlopába kerülő 1 000 009 999 999 999 "
            "Ft nem fér el a nyomtatvány mezőjében (legfeljebb 15 számjegy).\n"
            "Keresse meg és javítsa az elírt összeget a hónap 1908M bevallásaiban vagy a számfejtésben, "
            "majd futtassa újra az 1908M és az 1908A összesítést!");
    }
    MABOSZTablakZarasa();
    db::Table t;
    t.DatabaseName = AktualisAlias;
    t.TableName = "MABOSZ_001";
    t.Open();
    EXPECT_TRUE(t.IsEmpty());
}

}  // namespace
}  // namespace mabtest

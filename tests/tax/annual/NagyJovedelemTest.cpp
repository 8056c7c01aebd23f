// One employee's year past 2 147 483 647 Ft (a wage of 250 000 000 Ft a
// month and a fee of 2 500 000 000 Ft): the M30 certificate, the M29
// assessment with its file, and the K30 and K32 data supplies are made
// without a refusal, every cell whole in forints and tied to its sources.
#include <gtest/gtest.h>

#include "core/CegKival.h"
#include "core/ListLayout.h"
#include "core/helpers/KimenetiMappa.h"
#include "platform/db/Table.h"
#include "support/ListFixture.h"
#include "tax/annual/Ado_Adatszolg.h"
#include "tax/annual/Ado_K30ossz.h"
#include "tax/annual/Ado_M29ossz.h"
#include "tax/annual/Ado_M30ossz.h"

namespace {

using testsupport::AddRows;
using testsupport::RowTable;
using V = db::Variant;

// A month's wage of 250 000 000 Ft: twelve of them make 3 000 000 000 Ft, already past 2 147 483
// 647 without the fee.
constexpr long long kBer = 250'000'000;
constexpr long long kDij = 2'500'000'000;
// The year's income is 12 × 250 000 000 + 2 500 000 000 = 5 500 000 000 Ft, so expected values are
// kept as long long and compared as whole-number text.
constexpr long long kEv = 12 * kBer + kDij;

class NagyJovedelemTest : public testsupport::ListFixtureTest {
protected:
    void SetUp() override {
        ListFixtureTest::SetUp();
        // Each table is made from its template for company "001"; a failure stops SetUp before any
        // rows are added.
        for (const char* t : {"M30", "M29", "M292", "M294", "Nyilat", "K30", "K32"})
            ASSERT_TRUE(TablaSablonbol(t, "001"));
        AddRows("Cegek", {"CG_KOD", "CG_NEV", "CG_ADOSZAM"}, {{"001", "Nagy Üzem Zrt.", "12345678242"}});
        // clang-format off
        AddRows("Jogcim_001", {"JC_KOD", "JC_NEV", "JC_ADOELSOR", "JC_ADOELOSZ", "JC_NYJKOT", "JC_BERJELL", "JC_JARULKOD"},
                {{"100",  "Alapbér",              1,   "D", "I", "I", "00"},
                 {"101",  "Megbízási díj",        7,   "b", "",  "",  "00"},
                 {"700A", "Nyugdíjjárulék",       900, "B", "",  "",  "00"},
                 {"701",  "Levont nyugdíjjárulék", 900, "D", "",  "",  "00"},
                 {"330",  "Levont adóelőleg",     65,  "B", "",  "",  "00"}});
        // clang-format on
        // The first asks the employer for the assessment, the second files himself.
        AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NEV", "DG_ADOAZ", "DG_MHKOD", "DG_ALKMIN"},
                {{"00000000001", "Kovács Éva", "8123456789", "000001", "1"},
                 {"00000000002", "Nagy Béla", "8000000002", "000001", "1"}});
        // The K30 check below relies on this flag: only 00000000002, marked "I", gets a K30
        // record.
        AddRows("Nyilat_001", {"NY_DGTORZSSZAM", "NY_ONADOZO"}, {{"00000000001", "N"}, {"00000000002", "I"}});
        RowTable rows;
        for (const char* t : {"00000000001", "00000000002"}) {
            for (int ho = 1; ho <= 12; ++ho) {
                const std::string nap =
                    "2019." + std::string(ho < 10 ? "0" : "") + std::to_string(ho) + ".10";
                // Columns follow the header given to Payroll: employee, month, payment date, item,
                // amount, tax base, contribution base, workplace. The wage counts fully in both
                // bases.
                rows.push_back({t, ho, nap, "100", kBer, kBer, kBer, "000001"});
                // The pension contribution and its deduction are each 10% (25 000 000 a month),
                // and the tax advance is 15% (37 500 000 a month).
                rows.push_back({t, ho, nap, "700A", kBer / 10, V(), kBer, "000001"});
                rows.push_back({t, ho, nap, "701", kBer / 10, V(), V(), "000001"});
                rows.push_back({t, ho, nap, "330", kBer * 15 / 100, V(), V(), "000001"});
            }
            // The fee is paid once, in December. It has a tax base but no contribution base, so
            // K32_JARKOTJOV below holds only the wages.
            rows.push_back({t, 12, "2019.12.10", "101", kDij, kDij, V(), "000001"});
        }
        Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_ADOALAP",
                 "SF_JARALAP", "SF_DGMHKOD"},
                rows);
    }

    // Returns the company table's records, keyed by record key, each mapping a cell name to its
    // text.
    static std::map<std::string, std::map<std::string, std::string>> Records(const std::string& t) {
        return testsupport::TableRecords(t + "_001");
    }
};

TEST_F(NagyJovedelemTest, AYearPast32BitsIsCertifiedAssessedAndSuppliedWhole) {
    dm->TableErtekkeszlet->Open();
    dm->TableM30->Open();
    // The ranges run from workplace to workplace and from employee to employee, so both employees
    // are included.
    M30osszesit({"000001", "000001", "00000000001", "00000000002"}, "2019");
    dm->TableM30->Close();
    dm->TableErtekkeszlet->Close();
    auto m30 = Records("M30")["00000000001"];
    const std::pair<const char*, long long> kM30[] = {
        {"M30_S1D", 12 * kBer},
        {"M30_S7B", kDij},
        {"M30_S7D", kDij},
        {"M30_S18D", kEv},
        {"M30_S286G", kEv},
        {"M30_S913A", 12 * kBer},
        {"M30_S913B", 12 * kBer / 10},
        {"M30_S913C", 0},
        {"M30_S913D", 12 * kBer / 10},
        {"M30_S65B", 12 * kBer * 15 / 100},
        {"M30_S610B", 0},
    };
    // Each cell must read as the full integer; for example, M30_S18D must be "5500000000".
    for (const auto& [cell, value] : kM30) EXPECT_EQ(m30[cell], std::to_string(value)) << cell;

    dm->TableM29->Open();
    // The tax ID range 1000000000–9999999999 takes in both IDs starting with 8.
    M29osszesit({"000001", "000001", "1000000000", "9999999999"});
    dm->TableM29->Close();
    // M29 is keyed by tax ID.
    auto m29 = Records("M29")["8123456789"];
    // ado = 5 500 000 000 × 15 / 100 = 825 000 000 and levont = 450 000 000, which leaves 375 000
    // 000 in M29_S79C.
    const long long ado = kEv * 15 / 100, levont = 12 * kBer * 15 / 100;
    const std::pair<const char*, long long> kM29[] = {
        {"M29_S1D", 12 * kBer}, {"M29_S7D", kDij},    {"M29_S18D", kEv},          {"M29_S21B", kEv},
        {"M29_S29B", kEv},      {"M29_S36C", kEv},    {"M29_S40C", ado},          {"M29_S61C", ado},
        {"M29_S69B", levont},   {"M29_S76C", levont}, {"M29_S79C", ado - levont}, {"M29_S80C", 0},
    };
    for (const auto& [cell, value] : kM29) EXPECT_EQ(m29[cell], std::to_string(value)) << cell;

    // The assessment's file carries the amounts whole.
    dm->TableCegek->Open();
    // Writing the file needs the company row to be current.
    ASSERT_TRUE(LocateCompany());
    const std::string path = AdatszolgMappa("2019", "M29") + "16M29_001_E.xml";
    // One record is expected to be written; the callback does nothing.
    EXPECT_EQ(WriteM29Xml(path, "E", [](int, int) {}), 1);
    dm->TableCegek->Close();
    const std::string file = testsupport::ReadBytes(path);
    std::string out;
    // xmllint --noout checks only that the file parses. Its output is shown if it exits non-zero.
    EXPECT_EQ(testsupport::RunCommand("xmllint --noout '" + path + "' 2>&1", &out), 0) << out;
    for (long long v : {12 * kBer, kEv, ado, ado - levont})
        EXPECT_NE(file.find(">" + std::to_string(v) + "<"), std::string::npos) << v;

    // K30 of the one who files himself, K32 of both.
    for (const char* t : {"K30", "K32"}) {
        // K30 and K32 share the same ranges and the open/close order.
        db::Table& table = std::string(t) == "K30" ? *dm->TableK30 : *dm->TableK32;
        table.Open();
        const K30Ranges r{"000001", "000001", "00000000001", "00000000002"};
        if (std::string(t) == "K30")
            K30osszesit(table, r, false, "2019");
        else
            K32osszesit(table, r, "2019");
        table.Close();
    }
    auto k30 = Records("K30");
    // 00000000001 has the employer assess him, so he has no K30 record.
    EXPECT_EQ(k30.count("00000000001"), 0u);
    // The fee goes into K30 whole, and S40A is a fifth of it: 500 000 000.
    for (const auto& [cell, value] : {std::pair{"K30_S7D", kDij}, {"K30_S37A", kDij}, {"K30_S40A", kDij / 5}})
        EXPECT_EQ(k30["00000000002"][cell], std::to_string(value)) << cell;
    for (const char* t : {"00000000001", "00000000002"}) {
        auto k32 = Records("K32")[t];
        EXPECT_EQ(k32["K32_JARKOTJOV"], std::to_string(12 * kBer)) << t;
        // The pension base is capped at this figure even though the contribution base is 3 000 000
        // 000.
        EXPECT_EQ(k32["K32_NYJALAP1"], "5307000") << t;  // the year's limit
    }
}

}  // namespace

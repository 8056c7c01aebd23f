// The pension insurance records: the record set built from payroll rows and
// employees (insurance periods of record 09 around child-care absences,
// sums counted once), the XML file, and the data supply form.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "controls/MemDataSet.h"
#include "core/StartValues.h"
#include "core/helpers/KimenetiMappa.h"
#include "datasupply/NYENYIadatszolg.h"
#include "datasupply/NyenyiRekordok.h"
#include "datasupply/NyenyiXml.h"
#include "platform/db/Table.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/CodePage.h"
#include "platform/os/DayNumber.h"
#include "platform/ui/DatasetGrid.h"
#include "support/EmployeeVersion.h"
#include "support/Golden.h"
#include "support/ListFixture.h"

namespace {

using testsupport::AddRows;

// Fixture for every test here. SetUp seeds company 001, the payroll items and a minimum wage of
// 600. The helpers add employees, run the build into set, and read records back by employee number
// and record mark.
class NyenyiTest : public testsupport::ListFixtureTest {
protected:
    void SetUp() override {
        ListFixtureTest::SetUp();
        AddRows("Cegek", {"CG_KOD", "CG_ADOSZAM", "CG_TBTORZSSZAM", "CG_TEAOR", "CG_FOTEV"},
                {{"001", "12345678123", "87654321", "0210", "Erdészet"}});
        // clang-format off
        AddRows("Jogcim_001", {"JC_KOD", "JC_NEV",       "JC_JARULKOD", "JC_JARULSOR"},
                             {{"100",    "Alapbér",      "00",          0},
                              {"200",    "Táppénz",      "10",          0},
                              {"205",    "GYED",         "12",          0},
                              {"210",    "GYES",         "13",          0},
                              {"300",    "Nyugdíjjár.",  "00",          0},
                              {"327",    "START 15%",    "00",          0},
                              {"328",    "START 25%",    "00",          0},
                              {"330",    "Egészségbizt.", "00",         0}});
        // clang-format on
        Minimalber(600);
    }

    // Adds the value-set row "0"/"32" that the build's error message names as the monthly minimum
    // wage. Tests needing another wage call this again with their value.
    void Minimalber(double p) {
        AddRows("Ertekkeszlet_001", {"EK_TIPUS", "EK_ERTEK", "EK_ERTEKNUM"}, {{"0", "32", p}});
    }

    // Employees: number, name, insurance-relation code, then optional fields.
    void Dolgozo(const std::string& tsz, const std::string& kod,
                 const std::vector<std::pair<std::string, db::Variant>>& extra = {}) {
        std::vector<std::string> header = {"DG_TORZSSZAM", "DG_NEV", "DG_NYENYIJOGVKOD", "DG_MHKOD",
                                           "DG_ALKMIN"};
        // The name ends in the number's last two digits, so "00000000003" gives "Minta Dolgozó
        // 03", as the warnings of the form tests expect. Every employee gets workplace 000001 and
        // DG_ALKMIN 2 by default.
        testsupport::RowTable rows = {{tsz, "Minta Dolgozó " + tsz.substr(9), kod, "000001", "2"}};
        // An extra field whose name is already in header overwrites that default column, so DG_NEV
        // or DG_ALKMIN replace the defaults. Any other field is appended as a new column, in the
        // order given.
        for (const auto& [f, v] : extra) {
            const auto at = std::find(header.begin(), header.end(), f);
            if (at != header.end()) {
                rows[0][static_cast<size_t>(at - header.begin())] = v;
            } else {
                header.push_back(f);
                rows[0].push_back(v);
            }
        }
        AddRows("Dolgozo_001", header, rows);
    }

    // From all zeros to all nines at six and eleven digits, the default bounds leave no workplace
    // code or employee number of these tests outside the range. Returns the build's result, which
    // the XML tests pass on as the file's TbKifHely flag.
    bool Build(const NyenyiTartomany& t = {"000000", "999999", "00000000000", "99999999999"}) {
        // Each table the build reads is closed and reopened before every build, so the build runs
        // on tables opened after the test's AddRows and Payroll calls.
        for (db::Table* table : {DM1->TableErtekkeszlet, DM1->TableMhely, DM1->TableJogcim, DM1->TableDolgozo,
                                 DM1->TableSzamfejt, DM1->TableCegek}) {
            table->Close();
            table->Open();
        }
        return NyenyiRekordokFeltolt(set, t);
    }

    // One line per record of an employee: its number, and for a record 09
    // its period, days, pension-liable income, health base, paid health
    // contribution and allowance code.
    std::string Dump(const std::string& tsz) {
        std::string out;
        // Walks the whole set from the first record on each call, so set's cursor ends at Eof;
        // records of other employees are skipped.
        for (set.First(); !set.Eof(); set.Next()) {
            if (set.FieldByName("Torzsszam").AsString() != tsz) continue;
            const std::string rj = set.FieldByName("Rekordjel").AsString();
            out += rj;
            // Only record 09 gets its seven fields; every other record contributes just its mark.
            // An empty allowance code therefore leaves a trailing space, as in "09
            // 2019.01.01-2019.12.31 0 0 0 0 ".
            if (rj == "09") {
                auto v = [this](const char* f) { return set.FieldByName(f).AsString(); };
                out += " " + v("09_BiztTol") + "-" + v("09_BiztIg") + " " + v("09_SzolgIdo") + " " +
                       v("09_NYJkotKerJov") + " " + v("09_NYBJalap") + " " + v("09_NYBJbefiz") + " " +
                       v("09_KedvKod");
            }
            out += "\n";
        }
        return out;
    }
    // Returns the field of the first matching record in set order, or "(none)" when the employee
    // has no record with that mark. Like Dump, it moves set's cursor.
    std::string Value(const std::string& tsz, const std::string& rj, const char* field) {
        for (set.First(); !set.Eof(); set.Next())
            if (set.FieldByName("Torzsszam").AsString() == tsz &&
                set.FieldByName("Rekordjel").AsString() == rj)
                return set.FieldByName(field).AsString();
        return "(none)";
    }

    // Writes the set's file into the temporary home and returns its bytes,
    // after xmllint found it well formed.
    std::string Xml(bool tbKifHely) {
        // Writes under the test's temporary home, not into the folder the form proposes.
        const std::string path = home.Path() + "/NY001.xml";
        // The company table is positioned on 001 before the table itself is handed to NyenyiXmlIr.
        EXPECT_TRUE(DM1->TableCegek->Locate("CG_KOD", "001"));
        NyenyiXmlIr(path, set, tbKifHely, *DM1->TableCegek);
        std::string out;
        // With --noout, xmllint exits 0 on a well-formed file; otherwise its output is attached to
        // the failure message.
        EXPECT_EQ(testsupport::RunCommand("xmllint --noout '" + path + "' 2>&1", &out), 0) << out;
        return os::ReadFile(path);
    }

    // Filled by Build and read by Dump, Value and Xml. The form tests use the form's own set
    // through Set instead.
    TMemoryData set;
};

// In these cases records 04, 05, 07 and 08 open the list of every reported employee, before the 09
// records.
const char* const kFelsorolas = "04\n05\n07\n08\n";

TEST_F(NyenyiTest, RecordsPerEmployee) {
    Dolgozo("00000000001", "20");
    Dolgozo("00000000002", "20");
    Dolgozo("00000000003", "00");
    Dolgozo("00000000004", "64");
    Dolgozo("00000000005", "30");
    Dolgozo("00000000006", "39");
    // Employee 7 has a fund code but no DG_MNYPBEDAT, only a general entry date of 2019.02.01.
    Dolgozo("00000000007", "20", {{"DG_MNYP", "0125"}, {"DG_BELEPDAT", "2019.02.01"}});
    // clang-format off
    Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_JARALAP", "SF_OSSZEG", "SF_NAP", "SF_TOL",     "SF_IG"},
            {{"00000000001",   1,          "2019.01.31",  "300",      200000.0,     20000.0,     0,        db::Variant(), db::Variant()},
             {"00000000001",   1,          "2019.01.31",  "330",      200000.0,     3000.0,      0,        db::Variant(), db::Variant()},
             {"00000000001",   1,          "2019.01.31",  "327",      100000.0,     12500.0,     0,        db::Variant(), db::Variant()},
             {"00000000001",   2,          "2019.02.28",  "328",      50000.0,      5000.0,      0,        db::Variant(), db::Variant()},
             // A child-care absence of 10 to 20 March, with March's work sums.
             {"00000000002",   3,          "2019.03.31",  "300",      200000.0,     20000.0,     0,        db::Variant(), db::Variant()},
             {"00000000002",   3,          "2019.03.31",  "330",      200000.0,     3000.0,      0,        db::Variant(), db::Variant()},
             {"00000000002",   3,          "2019.03.31",  "205",      0.0,          80000.0,     11,       "2019.03.10",  "2019.03.20"},
             // Outside the build, yet a sick-pay row of the company.
             {"00000000003",   1,          "2019.01.31",  "200",      0.0,          1000.0,      2,        "2019.01.02",  "2019.01.03"},
             {"00000000004",   1,          "2019.01.31",  "100",      0.0,          1000.0,      0,        db::Variant(), db::Variant()},
             {"00000000005",   1,          "2019.01.31",  "100",      0.0,          1000.0,      0,        db::Variant(), db::Variant()},
             {"00000000006",   1,          "2019.01.31",  "100",      0.0,          1000.0,      0,        db::Variant(), db::Variant()},
             {"00000000007",   2,          "2019.02.28",  "100",      0.0,          1000.0,      0,        db::Variant(), db::Variant()}});
    // clang-format on
    dialogs.Answer(ui::Ok);
    EXPECT_TRUE(Build());  // TbKifHely: a 200 or 205 row

    // The single dialog is employee 7's missing fund entry date, answered by the Ok queued above;
    // no other employee raises one.
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].text.toStdString(),
              "00000000007 törzsszámú dolgozó \"MNYP belép. dat.\" mezője (\"Tagságok\" fül) üres a "
              "dolgozó törzsben!");
    // Despite the warning, record 08 carries 2019.02.01, which is employee 7's DG_BELEPDAT.
    EXPECT_EQ(Value("00000000007", "08", "08_MNYPbeDat"), "2019.02.01");

    // The set opens with the company's records 01 and 02, which carry no employee number.
    // 02_Adoazonosito stays null because this company row has no CG_EVADOAZ column.
    set.First();
    EXPECT_EQ(set.FieldByName("Rekordjel").AsString(), "01");
    EXPECT_EQ(set.FieldByName("01_Targyev").AsString(), FeldolgozasiEv);
    set.Next();
    EXPECT_EQ(set.FieldByName("Rekordjel").AsString(), "02");
    EXPECT_EQ(set.FieldByName("02_Adoszam").AsString(), "12345678123");
    EXPECT_TRUE(set.FieldByName("02_Adoazonosito").IsNull());

    // Worked numbers for employee 1: one 09 for the whole year of 365 days. The pension-liable
    // income of 200000 is the 300 row's base. The health base is 350000 = 200000 (330) + 100000
    // (327) + 50000 (328). The paid amount is 20500 = 3000 + 12500 + 5000.
    struct Case {
        const char* tsz;
        std::string records;
        const char* why;
    };
    // Records 16, 17, 18 and 20 close every reported list here. Employee 2 worked 31 − 11 = 20
    // days in March, so its 200000 splits 9/20 = 90000 before the absence and 11/20 = 110000 after
    // it, and its 3000 health contribution splits into 1350 and 1650. Months without rows still
    // get a zeroed 09 of their own.
    const std::string vege = "16\n17\n18\n20\n";
    // clang-format off
    const Case cases[] = {
        {"00000000001", std::string(kFelsorolas) +
                        "09 2019.01.01-2019.12.31 365 200000 350000 20500 01\n11\n12\n" + vege,
         "one record for the year with the sums of 300, 330, 327 and 328; START amounts added to the paid"},
        {"00000000002", std::string(kFelsorolas) +
                        "09 2019.01.01-2019.01.31 0 0 0 0 \n"
                        "09 2019.02.01-2019.02.28 0 0 0 0 \n"
                        "09 2019.03.01-2019.03.09 9 90000 90000 1350 \n"
                        "09 2019.03.10-2019.03.20 0 0 0 0 \n"
                        "09 2019.03.21-2019.03.31 11 110000 110000 1650 \n"
                        "09 2019.04.01-2019.04.30 0 0 0 0 \n"
                        "09 2019.05.01-2019.05.31 0 0 0 0 \n"
                        "09 2019.06.01-2019.06.30 0 0 0 0 \n"
                        "09 2019.07.01-2019.07.31 0 0 0 0 \n"
                        "09 2019.08.01-2019.08.31 0 0 0 0 \n"
                        "09 2019.09.01-2019.09.30 0 0 0 0 \n"
                        "09 2019.10.01-2019.10.31 0 0 0 0 \n"
                        "09 2019.11.01-2019.11.30 0 0 0 0 \n"
                        "09 2019.12.01-2019.12.31 0 0 0 0 \n"
                        "10\n11\n12\n" + vege,
         "March split around the absence, its work sums shared by the two work periods by their days"},
        {"00000000003", "", "code 00: no records"},
        {"00000000005", std::string(kFelsorolas) + "09 2019.01.01-2019.12.31 0 0 0 0 \n12\n" + vege,
         "code 30: no working time"},
        {"00000000006", std::string(kFelsorolas) + "09 2019.01.01-2019.12.31 0 0 0 0 \n12\n15\n" + vege,
         "code 39: activity, no working time"},
        {"00000000007", std::string(kFelsorolas) + "09 2019.02.01-2019.12.31 0 0 0 0 \n11\n12\n" + vege,
         "the period of the year starts at the entry date"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(Dump(c.tsz), c.records) << c.why;
    // Record 07 of the code 64 employee, record 10 of employee 2 starting on the absence's first
    // day, and record 15 taking the company's activity name.
    EXPECT_EQ(Value("00000000004", "07", "07_AlkMinNYENYI"), "20");
    EXPECT_EQ(Value("00000000002", "10", "10_SzunTol"), "2019.03.10");
    EXPECT_EQ(Value("00000000006", "15", "15_TEAORnev"), "Erdészet");
}

TEST_F(NyenyiTest, APensionerFromMidJulyIsInsuredToTheDayBefore) {
    // T retires from 2019.07.16 as the README's recipe files it; July's
    // rows are split there, its pension contribution of the 1st to the 15th.
    const std::string t = "00000000008";
    // Up to 15 July the employee is contributing (DG_NYUGJAR I) and not a pensioner. The file
    // version from 2019.07.16 swaps both flags and sets DG_NYUGALKMIN2.
    Dolgozo(t, "20", {{"DG_NYUGJAR", "I"}, {"DG_NYUGDIJAS", "N"}});
    testsupport::FileVersion(t, os::EncodeDate(2019, 7, 16),
                             {{"DG_NYUGJAR", "N"}, {"DG_NYUGDIJAS", "I"}, {"DG_NYUGALKMIN2", "7"}});
    testsupport::RowTable rows;
    for (int m = 1; m <= 6; ++m)
        rows.push_back({t, m, db::Variant(os::EncodeDate(2019, m, 28)), "300", 300000.0, 30000.0});
    rows.push_back({t, 7, "2019.07.31", "300", 143478.0, 14348.0});
    Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_JARALAP", "SF_OSSZEG"}, rows);
    Build();
    // The period 1 January to 15 July is 31+28+31+30+31+30+15 = 196 days. The health columns stay
    // zero because there are no 330 rows. Record 19 is added for the retired part.
    EXPECT_EQ(Dump(t), std::string(kFelsorolas) +
                           "09 2019.01.01-2019.07.15 196 1943478 0 0 \n11\n12\n16\n17\n18\n19\n20\n");
    // Record 19 covers the rest of the year, starting on the version's date.
    EXPECT_EQ(Value(t, "19", "19_Tol"), "2019.07.16");
    EXPECT_EQ(Value(t, "19", "19_Ig"), "2019.12.31");
}

// A commission contract is insured in a month by the month's income, as the
// payroll run charged it: Szabó Éva's March fee of 40 000 (income part
// 36 000) stays below 30 % of the minimum wage of 149 000 (44 700), so the
// run charged her no contribution and her insured days leave March out,
// whatever her boxes say. Vég Viktor's contract ends in June (his record
// from July is an employment's): his May below the limit is not insured,
// his months from July, paid as little, are.
TEST_F(NyenyiTest, ACommissionMonthBelowTheLimitIsNotInsured) {
    // Adds the minimum wage of 149000 whose 30 %, 44700, is this case's limit for the fee's income
    // part.
    Minimalber(149000);
    // Item 101 is the fee item and has JC_NYJKOT set.
    AddRows("Jogcim_001", {"JC_KOD", "JC_NEV", "JC_JARULKOD", "JC_JARULSOR", "JC_NYJKOT"},
            {{"101", "Megbízási díj", "00", 0, "I"}});
    const std::string eva = "00000000009", viktor = "00000000010";
    const std::vector<std::pair<std::string, db::Variant>> megbizas = {
        {"DG_ALKMIN", "9"},       {"DG_ALKMINADATSZ", "41"}, {"DG_NYUGJAR", "I"},
        {"DG_EGBIZJARTERM", "I"}, {"DG_EGBIZJARPENZ", "I"},  {"DG_MPJDOLG", "I"}};
    Dolgozo(eva, "41", megbizas);
    Dolgozo(viktor, "41", megbizas);
    // Only the second employee gets a version from July, with DG_ALKMINADATSZ 20 in place of 41.
    testsupport::FileVersion(viktor, os::EncodeDate(2019, 7, 1), {{"DG_ALKMINADATSZ", "20"}});
    testsupport::RowTable rows;
    // The fee's income part, and the pension contribution the run charged on it.
    const auto honap = [&rows](const std::string& t, int m, double dij, bool biztositott) {
        const db::Variant kifiz = os::EncodeDate(2019, m, 28);
        rows.push_back({t, m, kifiz, "101", 0.9 * dij, dij});
        if (biztositott) rows.push_back({t, m, kifiz, "300", 0.9 * dij, 0.09 * dij});
    };
    // For Eva, March's 40000 gives an income part of 36000, below 44700, with no 300 row. For
    // Viktor, May and July to December at 30000 give 27000 each, and only May lacks a 300 row.
    for (int m = 1; m <= 12; ++m) {
        honap(eva, m, m == 3 ? 40000 : 100000, m != 3);
        honap(viktor, m, m == 5 || m > 6 ? 30000 : 100000, m != 5);
    }
    Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_JARALAP", "SF_OSSZEG"}, rows);
    Build();
    // 334 days insured, prorated by the pension-liable income of the year.
    EXPECT_EQ(Dump(eva),
              std::string(kFelsorolas) + "09 2019.01.01-2019.12.31 218 990000 0 0 \n16\n17\n18\n20\n");
    EXPECT_EQ(Dump(viktor),
              std::string(kFelsorolas) + "09 2019.01.01-2019.12.31 135 612000 0 0 \n16\n17\n18\n20\n");
}

// The service days of the file count a dated row's days by its dates within
// the employee's period of the year, whether "Nap" was typed or not, and the
// "Nap" of a row without dates: a sick pay of 6 to 15 May with "Nap" left
// empty, one of 30 December to 5 January with "Nap" 7, and one of 3 days
// without dates take 10 + 2 + 3 days off the year. A day two rows hold
// counts once: one of 10 to 20 May typed in June, and one of 1 to 12 May
// typed in July, take only 16 to 20 and 1 to 5 May, 5 + 5 days more, and
// their records 10 name those days alone.
TEST_F(NyenyiTest, ADatedRowTakesItsDaysOffTheServiceTime) {
    const std::string t = "00000000008";
    Dolgozo(t, "20");
    testsupport::RowTable rows;
    for (int m = 1; m <= 12; ++m)
        rows.push_back({t, m, db::Variant(os::EncodeDate(2019, m, 28)), "300", 300000.0, 30000.0,
                        db::Variant(), db::Variant(), db::Variant()});
    // A dated row with no "Nap" counts 10 days, 6 to 15 May, by its dates.
    rows.push_back({t, 5, "2019.05.28", "200", 0.0, 10000.0, db::Variant(), "2019.05.06", "2019.05.15"});
    // Only 30 and 31 December fall in the year, so this row counts 2 days and its typed 7 is not
    // used.
    rows.push_back({t, 12, "2019.12.28", "200", 0.0, 1000.0, 7, "2019.12.30", "2020.01.05"});
    // A row without dates counts its "Nap" of 3.
    rows.push_back({t, 6, "2019.06.28", "200", 0.0, 3000.0, 3, db::Variant(), db::Variant()});
    // The days 10 to 15 May are already taken by the first sick-pay row, so this row adds only 16
    // to 20 May, 5 days.
    rows.push_back({t, 6, "2019.06.28", "200", 0.0, 5000.0, 11, "2019.05.10", "2019.05.20"});
    // The days 6 to 12 May are already taken, so this row adds only 1 to 5 May, 5 days.
    rows.push_back({t, 7, "2019.07.28", "200", 0.0, 9000.0, 12, "2019.05.01", "2019.05.12"});
    Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_JARALAP", "SF_OSSZEG", "SF_NAP",
             "SF_TOL", "SF_IG"},
            rows);
    Build();
    // 365 − (10 + 2 + 3 + 5 + 5) = 340.
    EXPECT_EQ(Value(t, "09", "09_SzolgIdo"), "340");
    std::multiset<std::string> szunetelesek;
    for (set.First(); !set.Eof(); set.Next())
        if (set.FieldByName("Torzsszam").AsString() == t && set.FieldByName("Rekordjel").AsString() == "10")
            szunetelesek.insert(set.FieldByName("10_SzunTol").AsString() + "-" +
                                set.FieldByName("10_SzunIg").AsString());
    // The undated row gets no record 10. The December record keeps its end in 2020 even though
    // only two of its days count.
    EXPECT_EQ(szunetelesek, (std::multiset<std::string>{"2019.05.01-2019.05.05", "2019.05.06-2019.05.15",
                                                        "2019.05.16-2019.05.20", "2019.12.30-2020.01.05"}));
}

TEST_F(NyenyiTest, ASuspensionIsNamedAsItsRowWasComputed) {
    // May's sick pay was computed while item 200 was "Táppénz (régi)"; the
    // December row kept no name and takes today's.
    const std::string t = "00000000008";
    Dolgozo(t, "20");
    testsupport::RowTable rows;
    for (int m = 1; m <= 12; ++m)
        rows.push_back({t, m, db::Variant(os::EncodeDate(2019, m, 28)), "300", "", 300000.0, 30000.0,
                        db::Variant(), db::Variant()});
    rows.push_back({t, 5, "2019.05.28", "200", "Táppénz (régi)", 0.0, 10000.0, "2019.05.06", "2019.05.15"});
    rows.push_back({t, 12, "2019.12.28", "200", "", 0.0, 1000.0, "2019.12.02", "2019.12.03"});
    Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_JCNEV", "SF_JARALAP", "SF_OSSZEG",
             "SF_TOL", "SF_IG"},
            rows);
    Build();
    std::map<std::string, std::string> nevek;  // 10_SzunTol -> 10_JogcimNev
    for (set.First(); !set.Eof(); set.Next())
        if (set.FieldByName("Torzsszam").AsString() == t && set.FieldByName("Rekordjel").AsString() == "10")
            nevek[set.FieldByName("10_SzunTol").AsString()] = set.FieldByName("10_JogcimNev").AsString();
    // The December row, whose SF_JCNEV is empty, takes item 200's current name from Jogcim_001.
    EXPECT_EQ(nevek, (std::map<std::string, std::string>{{"2019.05.06", "Táppénz (régi)"},
                                                         {"2019.12.02", "Táppénz"}}));
}

TEST_F(NyenyiTest, ServiceDaysFollowTheIncome) {
    struct Case {
        long long jov;
        int napok;
    } const cases[] = {{300, 15}, {600, 30}, {0, 0}, {-300, 0}};
    // With a wage of 600 and 30 of 30 days, an income of 300 gives half the days, 15, and 600
    // gives all 30. Zero or negative income gives 0, never negative days.
    for (const Case& c : cases) EXPECT_EQ(NyenyiAranyosNapok(600, c.jov, 30, 30), c.napok) << c.jov;
}

TEST_F(NyenyiTest, MissingMinimumWageEndsTheBuild) {
    // A zero value for the minimum wage row ends the build just as a missing row would.
    AddRows("Ertekkeszlet_001", {"EK_TIPUS", "EK_ERTEK", "EK_ERTEKNUM"}, {{"0", "32", 0.0}});
    Dolgozo("00000000001", "20");
    Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_JARALAP", "SF_OSSZEG"},
            {{"00000000001", 1, "2019.01.31", "300", 200000.0, 20000.0}});
    // The build must throw; reaching FAIL means it returned normally.
    try {
        Build();
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Hiányzik vagy nulla az értékkészlet \"0\"/\"32\" sora (havi minimálbér)!");
    }
    // A count above 2 shows that the throw came after the build had added records beyond 01 and
    // 02.
    EXPECT_GT(set.RecordCount(), 2);  // what was built stays
}

// A golden case: one employee with the relation code and name, in a
// company with or without a sole-trader tax id.
struct XmlCase {
    const char* golden;
    const char* evAdoaz;
    const char* kod;
    const char* nev;
    double start;  // a START 25% base
};

// Parameterized over XmlCase, keeping NyenyiTest's helpers and SetUp.
class NyenyiXmlTest : public NyenyiTest, public ::testing::WithParamInterface<XmlCase> {};

TEST_P(NyenyiXmlTest, MatchesGolden) {
    const XmlCase& c = GetParam();
    // Adds company 001 again with a name and an address. The name holds & and angle brackets,
    // which the well-formedness check in Xml would reject if they were written unescaped.
    AddRows(
        "Cegek",
        {"CG_KOD", "CG_NEV", "CG_EVADOAZ", "CG_IRSZ", "CG_VAROS", "CG_KOZTER", "CG_KOZTERJEL", "CG_HAZSZ"},
        {{"001", "Kovács & Társa <Kft>", c.evAdoaz, "9400", "Sopron", "Fő", "utca", "1."}});
    Dolgozo("00000000001", c.kod,
            {{"DG_NEV", c.nev},
             {"DG_LEANYKNEV", "Nagy Éva"},
             {"DG_ANYJANEV", "Tóth Mária"},
             {"DG_TAJSZ", "123456789"},
             {"DG_NEM", "2"},
             {"DG_SZULDAT", "1980.05.06"},
             {"DG_SZULHELY", "Győr"},
             {"DG_HETIKOTORA", 37.5},
             {"DG_FEOR", "4121"},
             {"DG_MUNKAKOR", "könyvelő"},
             {"DG_MNYP", "0125"},
             {"DG_MNYPBEDAT", "2010.01.01"},
             {"DG_NYUGDIJAS", "I"}});
    // clang-format off
    Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_JARALAP", "SF_OSSZEG", "SF_NAP", "SF_TOL",     "SF_IG"},
            {{"00000000001",   1,          "2019.01.31",  "300",      200000.0,     20000.0,     0,        db::Variant(), db::Variant()},
             {"00000000001",   1,          "2019.01.31",  "328",      c.start,      c.start / 10,     0,        db::Variant(), db::Variant()},
             {"00000000001",   2,          "2019.02.28",  "200",      0.0,          5000.0,      2,        "2019.02.04",  "2019.02.05"}});
    // clang-format on
    const bool tb = Build();
    // Build's result goes to Xml as the TbKifHely flag.
    const std::string bytes = Xml(tb);
    // The bytes are compared with the golden file, which is stored as CP1250.
    EXPECT_TRUE(testsupport::MatchesGolden("datasupply/golden/NyenyiXml", c.golden, bytes,
                                           testsupport::Encoding::Cp1250, "expected.xml"));
    EXPECT_EQ(bytes.substr(0, 5), "<?xml");
    // The first LF in the file is the second byte of a CRLF pair.
    EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);
    EXPECT_NE(bytes.find("\xf5"), std::string::npos);  // ő in CP1250
}

INSTANTIATE_TEST_SUITE_P(Cases, NyenyiXmlTest,
                         ::testing::Values(XmlCase{"employee", "", "20", "Kiss", 100000},
                                           XmlCase{"sole-trader", "8123456789", "43", "Nagy Ödön", 0}),
                         [](const auto& info) {
                             // gtest names allow only letters, digits and underscores, and
                             // "sole-trader" has a hyphen, so each case maps to a fixed name.
                             return info.param.golden == std::string("employee") ? "Employee" : "SoleTrader";
                         });

TEST_F(NyenyiTest, XmlOfAnEmptySetHasItsHeadAndTail) {
    // A build with no employees added.
    Build();
    const std::string bytes = Xml(false);
    // Even without employee blocks the file has exactly 25 LFs and ends with an empty
    // jogviszonyAlapu element followed by the closing tags.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 25);
    EXPECT_NE(
        bytes.find(
            "<jogviszonyAlapu>\r\n</jogviszonyAlapu>\r\n</szolgaltatandoAdatok>\r\n</nyenyiImport>\r\n"),
        std::string::npos);
}

// A character CP1250 lacks stops the file, naming the employee and the field.
TEST_F(NyenyiTest, XmlWriteErrorLeavesNoFile) {
    // The name holds a character that CP1250 cannot represent.
    Dolgozo("00000000001", "20", {{"DG_NEV", "Kiss \u6f22"}});
    Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG"},
            {{"00000000001", 1, "2019.01.31", "100", 1000.0}});
    Build();
    const std::string path = home.Path() + "/NY001.xml";
    ASSERT_TRUE(DM1->TableCegek->Locate("CG_KOD", "001"));
    try {
        // Calls the writer directly, without the form.
        NyenyiXmlIr(path, set, false, *DM1->TableCegek);
        ADD_FAILURE() << "written";
    } catch (const os::CodePageError& e) {
        // The message names the character, its code point, the field utoNev1 with its value, and
        // the employee's number and name.
        EXPECT_EQ(std::string(e.what()),
                  "A(z) \"\u6f22\" (U+6F22) karakter nem ábrázolható a(z) 1250-es kódlapon. Mező: utoNev1 "
                  "(\"\u6f22\"). Dolgozó: 00000000001 Kiss \u6f22.");
    }
    // Nothing is left at the target path after the failed write.
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The form: a company's employees with rows, built through "Lekérdezés".
class NyenyiFormTest : public NyenyiTest {
protected:
    void SetUp() override {
        NyenyiTest::SetUp();
        // A named workplace 000001 and two employees with FEOR codes. Only employee 1 has a fund
        // membership. Both have one payroll row on that workplace.
        AddRows("Mhely_001", {"MH_KOD", "MH_NEV"}, {{"000001", "Központ"}});
        Dolgozo("00000000001", "20",
                {{"DG_MNYP", "0125"}, {"DG_MNYPBEDAT", "2010.01.01"}, {"DG_FEOR", "4112"}});
        Dolgozo("00000000002", "20", {{"DG_FEOR", "7223"}});
        Payroll({"SF_DGTORZSSZAM", "SF_DGMHKOD", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_JARALAP",
                 "SF_OSSZEG"},
                {{"00000000001", "000001", 1, "2019.01.31", "300", 200000.0, 20000.0},
                 {"00000000002", "000001", 1, "2019.01.31", "300", 100000.0, 10000.0}});
    }
    // Shows the form and requires the build button to be enabled before a test goes on.
    void Open(TNYENYIadatszolgForm& form) {
        Show(form);
        ASSERT_TRUE(form.BitBtn1->isEnabled());
    }
    // Takes an int so both Qt::Key constants and plain ints can be passed.
    void Key(QWidget* w, int key) { QTest::keyClick(w, static_cast<Qt::Key>(key)); }
    // The form's own record set, filled by BitBtn1 and edited through DBGrid1.
    TMemoryData& Set(TNYENYIadatszolgForm& form) { return form.RX_TableNYENYIadatsz; }
    // "Adatszolg." into the proposed folder; the file's bytes.
    std::string Write(TNYENYIadatszolgForm& form) {
        // The folder dialog is answered Ok with its own proposed value r.value, so the file lands
        // in the proposed folder. The queued Ok answers the closing box.
        dialogs.Then([](const ui::DialogRequest& r) { return ui::DialogAnswer{ui::Ok, r.value, 0}; });
        dialogs.Answer(ui::Ok);
        form.BitBtn3->click();
        EXPECT_EQ(dialogs.Shown().back().text.toStdString(), "A művelet befejeződött!");
        // The file is NY001.xml in the folder AdatszolgMappa gives for the processing year.
        const std::string path = AdatszolgMappa(FeldolgozasiEv, "NYENYI") + "NY001.xml";
        std::string out;
        EXPECT_EQ(testsupport::RunCommand("xmllint --noout '" + path + "' 2>&1", &out), 0) << out;
        return os::ReadFile(path);
    }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        // The search resumes one past each hit, so overlapping matches count: "aa" occurs twice in
        // "aaa".
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

TEST_F(NyenyiFormTest, BuildCorrectAndWrite) {
    TNYENYIadatszolgForm form;
    Open(form);
    EXPECT_EQ(form.windowTitle().toStdString(), "Szervíz/NYENYI adatszolgáltatás");
    // Before any build the form is prefilled with workplace 000001 and employee number
    // 00000000002.
    EXPECT_EQ(form.Text("MaskEdit1").toStdString(), "000001");
    EXPECT_EQ(form.Text("MaskEdit6").toStdString(), "00000000002");
    // Sending stays disabled until a build has run.
    EXPECT_FALSE(form.BitBtn3->isEnabled());
    form.BitBtn1->click();
    TMemoryData& set = Set(form);
    ASSERT_TRUE(set.Active());
    EXPECT_TRUE(form.BitBtn3->isEnabled());
    // Posting (BitBtn11) is disabled while browsing.
    EXPECT_FALSE(form.BitBtn11->isEnabled());
    // Every field under its title.
    auto* model = form.DBGrid1->model();
    // One grid column per set field, titled; the first is "Törzsszám" and the last "20 Járulék
    // befiz".
    ASSERT_EQ(model->columnCount(), set.FieldCount());
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString().toStdString(), "Törzsszám");
    EXPECT_EQ(model->headerData(set.FieldCount() - 1, Qt::Horizontal).toString().toStdString(),
              "20 Járulék befiz");
    // An optional screenshot to the path in the environment variable, taken after processing
    // events so the form has been painted.
    if (const char* shot = std::getenv("TAVRINA_NYENYI_SHOT")) {
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        form.grab().save(shot);
    }

    // Ins inserts; a record without an employee number sorts among 01 and 02.
    const int rows = set.RecordCount();
    // Insert puts the set into Insert state, enabling posting and disabling sending until the
    // record is posted.
    Key(form.DBGrid1, Qt::Key_Insert);
    ASSERT_EQ(set.State(), db::DatasetState::Insert);
    EXPECT_TRUE(form.BitBtn11->isEnabled());
    EXPECT_FALSE(form.BitBtn3->isEnabled());
    set.FieldByName("Rekordjel").SetAsString("01");
    form.BitBtn11->click();
    ASSERT_EQ(set.State(), db::DatasetState::Browse);
    ASSERT_EQ(set.RecordCount(), rows + 1);
    // The new 01 without an employee number lands second: after the set's first record, the built
    // 01, and before 02.
    set.First();
    set.Next();
    EXPECT_TRUE(set.FieldByName("Torzsszam").IsNull());
    EXPECT_EQ(set.FieldByName("Rekordjel").AsString(), "01");
    set.Next();
    EXPECT_EQ(set.FieldByName("Rekordjel").AsString(), "02");

    // A record 06 of the first employee, added by hand.
    Key(form.DBGrid1, Qt::Key_Insert);
    set.FieldByName("Torzsszam").SetAsString("00000000001");
    set.FieldByName("Rekordjel").SetAsString("06");
    set.FieldByName("06_ElozoNev").SetAsString("Kiss Anna");
    form.BitBtn11->click();
    // F12 on the first employee's record 08; Del in the cell editor deletes
    // characters, not the record, and the fund code cleared there drops the
    // membership from the file.
    ASSERT_TRUE(set.Locate("Torzsszam;Rekordjel", {"00000000001", "08"}));
    // F12 on the located record puts the set into Edit state.
    Key(form.DBGrid1, Qt::Key_F12);
    ASSERT_EQ(set.State(), db::DatasetState::Edit);
    int oszlop = 0;
    // The fund code's column is found by its title "08 MNYP", not by a fixed index.
    while (oszlop < model->columnCount() && model->headerData(oszlop, Qt::Horizontal).toString() != "08 MNYP")
        ++oszlop;
    const QModelIndex cella = model->index(form.DBGrid1->currentIndex().row(), oszlop);
    form.DBGrid1->setCurrentIndex(cella);
    form.DBGrid1->edit(cella);
    auto* editor = form.DBGrid1->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->text().toStdString(), "0125");
    editor->setCursorPosition(0);
    // With the cursor at position 0, Delete removes only the first character, "0125" becoming
    // "125". The set stays in Edit and the record count is unchanged.
    Key(editor, Qt::Key_Delete);
    EXPECT_EQ(editor->text().toStdString(), "125");
    EXPECT_EQ(set.State(), db::DatasetState::Edit);
    ASSERT_EQ(set.RecordCount(), rows + 2);
    editor->selectAll();
    Key(editor, Qt::Key_Delete);
    EXPECT_EQ(editor->text().toStdString(), "");
    form.BitBtn11->click();
    ASSERT_TRUE(set.Locate("Torzsszam;Rekordjel", {"00000000001", "08"}));
    EXPECT_TRUE(set.FieldByName("08_MNYP").IsNull());
    ASSERT_EQ(set.RecordCount(), rows + 2);

    const std::string xml = Write(form);
    // Two employee blocks, one per numbered employee.
    EXPECT_EQ(Count(xml, "<biztositottOkmanyaival"), 2);  // nothing for the row without a number
    EXPECT_EQ(Count(xml, "<elozoNev>\r\n<csaladiNev>Kiss</csaladiNev>\r\n<utoNev1>Anna</utoNev1>"), 1);
    EXPECT_EQ(Count(xml, "<mNyPenztarTagsag>"), 0);

    // Del in browse mode asks first.
    dialogs.Answer(ui::Yes);
    // Delete in browse mode asks first; the queued Yes removes one record, rows + 2 becoming rows
    // + 1.
    Key(form.DBGrid1, Qt::Key_Delete);
    EXPECT_EQ(dialogs.Shown().back().text.toStdString(), "Valóban törölni szeretné a rekordot?");
    EXPECT_EQ(set.RecordCount(), rows + 1);

    // Closing asks; No keeps the form.
    const std::string kilep =
        "Valóban ki szeretne lépni?\rFIGYELEM: A bevitt adatok nem kerülnek eltárolásra!";
    // The close question warns that typed data is not stored. No keeps the form open; Yes then
    // closes it and deactivates its set.
    dialogs.Answer(ui::No);
    form.BitBtn2->click();
    EXPECT_EQ(dialogs.Shown().back().text.toStdString(), kilep);
    EXPECT_TRUE(form.isVisible());
    dialogs.Answer(ui::Yes);
    form.BitBtn2->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(set.Active());
}

// An employee with payroll rows but no insurance-relation code, and one
// whose job record lacks the occupation code: the build and the file end
// with a warning naming them; a code typed into the grid counts.
TEST_F(NyenyiFormTest, ALeftOutOrIncompleteEmployeeIsNamed) {
    // Employee 2 is added again with an empty FEOR; employee 3 gets no relation code but payroll
    // rows in two months.
    Dolgozo("00000000002", "20", {{"DG_FEOR", ""}});
    Dolgozo("00000000003", "");
    Payroll(
        {"SF_DGTORZSSZAM", "SF_DGMHKOD", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_JARALAP", "SF_OSSZEG"},
        {{"00000000003", "000001", 1, "2019.01.31", "300", 100000.0, 10000.0},
         {"00000000003", "000001", 2, "2019.02.28", "300", 100000.0, 10000.0}});
    TNYENYIadatszolgForm form;
    Open(form);
    dialogs.Answer(ui::Ok);
    form.BitBtn1->click();
    // One warning box holds both lists: the employee left out and the employee with an empty FEOR.
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].icon, ui::Icon::Warning);
    const std::string nevek =
        "1 dolgozó kimaradt, mert a \"NYENYI jogv. kód\" mezője (\"Kötelezettségek\" fül) nincs kitöltve:\n"
        "00000000003 Minta Dolgozó 03";
    EXPECT_EQ(dialogs.Text(0),
              "A lekérdezés befejeződött, de hiányzó törzsadatok miatt az adatszolgáltatás nem teljes!\n\n" +
                  nevek +
                  "\n\n1 dolgozó munkakörének FEOR száma üres, mert a \"FEOR\" mezője (\"Munkaszerződési "
                  "adatok\" fül) nincs "
                  "kitöltve:\n"
                  "00000000002 Minta Dolgozó 02");

    TMemoryData& set = Set(form);
    // FEOR typed into employee 2's record 12 and posted. The write's warning then names only the
    // employee left out.
    ASSERT_TRUE(set.Locate("Torzsszam;Rekordjel", {"00000000002", "12"}));
    set.Edit();
    set.FieldByName("12_FEOR").SetAsString("7223");
    form.BitBtn11->click();
    // The folder dialog takes its proposed value; the closing box gets Ok.
    dialogs.Then([](const ui::DialogRequest& r) { return ui::DialogAnswer{ui::Ok, r.value, 0}; });
    dialogs.Answer(ui::Ok);
    form.BitBtn3->click();
    EXPECT_EQ(dialogs.Shown().back().text.toStdString(),
              "A művelet befejeződött, de hiányzó törzsadatok miatt a fájl nem teljes!\n\n" + nevek);
    EXPECT_EQ(dialogs.Shown().back().icon, ui::Icon::Warning);
}

// A TAJ number that fails its check digit goes into the file as stored: the
// build and the file name each employee whose number fails.
TEST_F(NyenyiFormTest, ATajNumberFailingItsCheckDigitIsNamed) {
    // The same list is appended to both the build's and the write's message.
    const std::string named =
        "\n\n1 dolgozó TAJ száma hibás (nem egyezik az ellenőrző számjegye), javítandó a dolgozó "
        "törzsadatai között:\n00000000001 Minta Dolgozó 01";
    // This stored TAJ number fails its check digit, and the file keeps it unchanged.
    Dolgozo("00000000001", "20", {{"DG_FEOR", "4112"}, {"DG_TAJSZ", "034567862"}});
    TNYENYIadatszolgForm form;
    Open(form);
    dialogs.Answer(ui::Ok);
    form.BitBtn1->click();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Text(0), "A lekérdezés befejeződött, de hibás TAJ szám szerepel benne!" + named);
    dialogs.Then([](const ui::DialogRequest& r) { return ui::DialogAnswer{ui::Ok, r.value, 0}; });
    dialogs.Answer(ui::Ok);
    form.BitBtn3->click();
    EXPECT_EQ(dialogs.Shown().back().text.toStdString(),
              "A művelet befejeződött, de hibás TAJ szám szerepel benne!" + named);
    EXPECT_EQ(dialogs.Shown().back().icon, ui::Icon::Warning);
}

// A set without an employee's record reports nobody: every employee was
// left out for his missing insurance-relation code. No folder is asked for,
// no file written (an earlier one stays), and the box names those left out.
TEST_F(NyenyiFormTest, NoEmployeeToReportWritesNoFile) {
    // Both employees lack a relation code, so neither gets records.
    Dolgozo("00000000001", "");
    Dolgozo("00000000002", "");
    const std::string path = AdatszolgMappa(FeldolgozasiEv, "NYENYI") + "NY001.xml";
    // The first pass runs with no file at the path, the second with an earlier file already there.
    for (const bool regi : {false, true}) {
        SCOPED_TRACE(regi ? "a file there" : "no file");
        if (regi) os::WriteFileAtomic(path, "earlier file");
        TNYENYIadatszolgForm form;
        Open(form);
        dialogs.Answer(ui::Ok);  // the build names those left out
        form.BitBtn1->click();
        // Sending is enabled even though no employee has a record.
        ASSERT_TRUE(form.BitBtn3->isEnabled());
        const size_t before = dialogs.Shown().size();
        dialogs.Answer(ui::Ok);
        form.BitBtn3->click();
        // Exactly one box is shown; the folder is never asked for.
        ASSERT_EQ(dialogs.Shown().size(), before + 1);
        EXPECT_EQ(dialogs.Caption(before), "Üzenet");
        EXPECT_EQ(dialogs.Shown()[before].icon, ui::Icon::Warning);
        EXPECT_EQ(dialogs.Text(before),
                  "Nincs jelenthető dolgozó, a fájl nem készült el!\n\n"
                  "2 dolgozó kimaradt, mert a \"NYENYI jogv. kód\" mezője (\"Kötelezettségek\" fül) nincs "
                  "kitöltve:\n00000000001 Minta Dolgozó 01\n00000000002 Minta Dolgozó 02");
        // The earlier file keeps its bytes, and where there was none, none appears.
        EXPECT_EQ(std::filesystem::exists(path) ? os::ReadFile(path) : "(none)",
                  regi ? "earlier file" : "(none)");
    }
}

// The company's file already there is replaced only when the user agrees.
TEST_F(NyenyiFormTest, AFileAlreadyThereIsReplacedOnlyWhenTheUserAgrees) {
    TNYENYIadatszolgForm form;
    Open(form);
    form.BitBtn1->click();
    // The bytes of a proper write, for comparison with the Yes case.
    const std::string elso = Write(form);
    const std::string path = AdatszolgMappa(FeldolgozasiEv, "NYENYI") + "NY001.xml";
    os::WriteFileAtomic(path, "earlier file");
    for (const int valasz : {ui::No, ui::Yes}) {
        SCOPED_TRACE(valasz == ui::Yes ? "Yes" : "No");
        dialogs.Then([](const ui::DialogRequest& r) { return ui::DialogAnswer{ui::Ok, r.value, 0}; });
        // The Then answers the folder request; valasz answers the overwrite question and Ok the
        // closing box.
        dialogs.Answer(valasz).Answer(ui::Ok);
        const size_t before = dialogs.Shown().size();
        form.BitBtn3->click();
        ASSERT_EQ(dialogs.Shown().size(), before + 3);  // the folder, the question, the closing box
        EXPECT_EQ(dialogs.Text(before + 1), "A(z) " + path + " fájl már létezik.\rFelülírja?");
        EXPECT_EQ(dialogs.Text(before + 2),
                  valasz == ui::Yes ? "A művelet befejeződött!"
                                    : "A(z) " + path + " fájl változatlan maradt, új fájl nem készült.");
        // No leaves the earlier bytes in place; Yes writes the same bytes as the first write.
        EXPECT_EQ(os::ReadFile(path), valasz == ui::Yes ? elso : "earlier file");
    }
}

TEST_F(NyenyiFormTest, AWriteErrorIsShownAndLeavesNoFile) {
    TNYENYIadatszolgForm form;
    Open(form);
    form.BitBtn1->click();
    // The file's name is taken by a folder: the file cannot replace it.
    const std::string mappa = AdatszolgMappa(FeldolgozasiEv, "NYENYI");
    const std::string path = mappa + "NY001.xml";
    // A directory stands at the file's path, so the file cannot take its place.
    std::filesystem::create_directories(path);
    dialogs.Then([](const ui::DialogRequest& r) { return ui::DialogAnswer{ui::Ok, r.value, 0}; });
    dialogs.Answer(ui::Ok);
    form.BitBtn3->click();
    const auto& shown = dialogs.Shown();
    // Only the folder dialog and the error box appear.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, ui::DialogKind::Folder);
    EXPECT_EQ(shown[0].caption.toStdString(), "Célkönyvtár kiválasztása");
    EXPECT_EQ(shown[0].value.toStdString(), mappa);
    EXPECT_EQ(shown[1].caption.toStdString(), "Üzenet");
    EXPECT_EQ(shown[1].icon, ui::Icon::Error);
    // rfind with position 0 checks that the message starts with this text.
    EXPECT_EQ(shown[1].text.toStdString().rfind("Hiba történt a(z) " + path + " fájl írása során...\r", 0),
              0u)
        << shown[1].text.toStdString();
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // Nothing else is left in the folder (no partial or temporary file).
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(mappa), std::filesystem::directory_iterator()), 1);
    // The progress bar is back at 0 after the error.
    EXPECT_EQ(form.ProgressBar1->value(), 0);
}

TEST_F(NyenyiFormTest, FailedBuildCannotBeSent) {
    // A zero minimum wage makes the build throw.
    Minimalber(0);
    std::vector<std::string> hibak;
    // Application errors go into hibak instead of a dialog.
    testsupport::CollectApplicationErrors(hibak);
    {
        TNYENYIadatszolgForm form;
        Open(form);
        form.BitBtn1->click();
        EXPECT_EQ(hibak, std::vector<std::string>{
                             "Hiányzik vagy nulla az értékkészlet \"0\"/\"32\" sora (havi minimálbér)!"});
        // After a failed build sending stays disabled, and neither Insert nor Escape enables it.
        EXPECT_FALSE(form.BitBtn3->isEnabled());
        EXPECT_TRUE(form.BitBtn5->isEnabled());
        Key(form.DBGrid1, Qt::Key_Insert);
        EXPECT_FALSE(form.BitBtn3->isEnabled());
        Key(form.DBGrid1, Qt::Key_Escape);
        EXPECT_EQ(Set(form).State(), db::DatasetState::Browse);
        EXPECT_FALSE(form.BitBtn3->isEnabled());
    }
    // The handler is cleared after the form's block ends and before hibak goes out of scope.
    db::SetApplicationExceptionHandler(nullptr);
}

TEST_F(NyenyiFormTest, ClosingWhileARecordIsTypedAsksToDropIt) {
    TNYENYIadatszolgForm form;
    Open(form);
    form.BitBtn1->click();
    TMemoryData& set = Set(form);
    Key(form.DBGrid1, Qt::Key_Insert);
    ASSERT_EQ(set.State(), db::DatasetState::Insert);
    // No keeps the form open with the record still in Insert state.
    dialogs.Answer(ui::No);
    form.BitBtn2->click();
    EXPECT_EQ(dialogs.Text(0), "Félbeszakítja a műveletet?");
    EXPECT_EQ(dialogs.Shown()[0].icon, ui::Icon::Warning);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(set.State(), db::DatasetState::Insert);
    dialogs.Answer(ui::Yes);
    form.BitBtn2->click();
    // After Yes drops the typed record, the form closes with no second question: only two boxes in
    // all.
    EXPECT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_FALSE(form.isVisible());
}

}  // namespace

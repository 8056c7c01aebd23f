// The pension insurance records of a company's year: 300 employees, twelve
// months of payroll rows (about 40,000 rows), 20 of them with a child-care
// absence splitting a month; the record set built and the XML written.
// Goal: both together under 2 s.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "BenchCompany.h"
#include "QtBench.h"
#include "controls/MemDataSet.h"
#include "core/SegedUnitDb.h"
#include "datasupply/NyenyiRekordok.h"
#include "datasupply/NyenyiXml.h"
#include "platform/db/Transaction.h"
#include "support/CompanyFixture.h"

namespace {

using bench::Kod;
using bench::WriteTable;

// The rows come to 300 × 12 × 11 = 39,600 regular rows, plus 20 child-care rows, plus 30 sick-pay
// rows: 39,650 in all.
constexpr int kEmployees = 300;
// Employees 1 to 20 get item 205 in March.
constexpr int kChildCare = 20;

// Pay items of the rows: code, contribution code.
const std::pair<const char*, const char*> kItems[] = {
    {"100", "00"}, {"101", "00"}, {"102", "00"}, {"103", "00"}, {"120", "00"}, {"300", "00"}, {"301", "00"},
    {"306", "00"}, {"327", "00"}, {"328", "00"}, {"330", "00"}, {"200", "10"}, {"205", "12"}};

// Datum(3, 10) gives "2019.03.10"; the %02d keeps month and day at two digits.
std::string Datum(int m, int d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "2019.%02d.%02d", m, d);
    return buf;
}

// rows numbers the payroll rows as they are written and is reported as the "payroll rows" counter.
struct Company : bench::CompanyBase {
    int rows = 0;

    Company() {
        dm->SetCompanyTableNames("001");
        // This sets CG_ADOSZAM and CG_TBTORZSSZAM on company 001's record, which is edited in
        // place.
        WriteTable("Cegek", [](db::Table& t) {
            t.Locate("CG_KOD", "001");
            t.Edit();
            t.FieldByName("CG_ADOSZAM").SetAsString("12345678123");
            t.FieldByName("CG_TBTORZSSZAM").SetAsString("87654321");
            t.Post();
        });
        WriteTable("Ertekkeszlet_001", [](db::Table& t) {
            // The two-field Locate finds the type "0", value "32" record if it is there; otherwise
            // one is appended. Either way a single such record carries 149000.
            t.Locate("EK_TIPUS;EK_ERTEK", std::vector<db::Variant>{"0", "32"}) ? t.Edit() : t.Append();
            t.FieldByName("EK_TIPUS").SetAsString("0");
            t.FieldByName("EK_ERTEK").SetAsString("32");
            t.FieldByName("EK_ERTEKNUM").SetAsFloat(149000);
            testsupport::FillRequired(t);
            t.Post();
        });
        WriteTable("Jogcim_001", [](db::Table& t) {
            for (const auto& [kod, jarul] : kItems) {
                t.Locate("JC_KOD", kod) ? t.Edit() : t.Append();
                t.FieldByName("JC_KOD").SetAsString(kod);
                t.FieldByName("JC_NEV").SetAsString(std::string("Jogcím ") + kod);
                t.FieldByName("JC_JARULKOD").SetAsString(jarul);
                testsupport::FillRequired(t);
                t.Post();
            }
        });
        // Every employee is placed on workplace "000001", inside the "000000"–"999999" range the
        // build is asked for.
        WriteTable("Dolgozo_001", [](db::Table& t) {
            for (int e = 1; e <= kEmployees; ++e) {
                t.Append();
                t.FieldByName("DG_TORZSSZAM").SetAsString(Kod(e));
                t.FieldByName("DG_NEV").SetAsString("Dolgozó Ödön " + std::to_string(e));
                t.FieldByName("DG_MHKOD").SetAsString("000001");
                t.FieldByName("DG_ALKMIN").SetAsString("2");
                t.FieldByName("DG_NYENYIJOGVKOD").SetAsString("20");
                testsupport::FillRequired(t);
                t.Post();
            }
        });
        // This runs after the employee table is written, because it copies its records into the
        // history.
        bench::FileEarlierYears(AktualisAlias, "001");
        WriteTable("Szamfejt_001", [this](db::Table& t) {
            for (int e = 1; e <= kEmployees; ++e)
                for (int m = 1; m <= 12; ++m)
                    for (const auto& [kod, jarul] : kItems) {
                        // Items 200 and 205 are the absences. Their SF_JARALAP is 0, they get 11
                        // days, and they run from the 10th to the 20th, which counts 11 days
                        // inclusive.
                        const bool absence = std::string(jarul) != "00";
                        // Child care in March for the first few, sick pay in May for every tenth.
                        if (kod == std::string("205") && !(m == 3 && e <= kChildCare)) continue;
                        if (kod == std::string("200") && !(m == 5 && e % 10 == 0)) continue;
                        t.Append();
                        t.FieldByName("SF_DGTORZSSZAM").SetAsString(Kod(e));
                        t.FieldByName("SF_HONAP").SetAsInteger(m);
                        t.FieldByName("SF_KIFIZDAT").SetAsString(Datum(m, 5));
                        t.FieldByName("SF_JCKOD").SetAsString(kod);
                        t.FieldByName("SF_SORSZAM").SetAsInteger(++rows);
                        t.FieldByName("SF_RJSORSZAM").SetAsInteger(0);
                        t.FieldByName("SF_OSSZEG").SetAsFloat(1000 + rows % 977);
                        // Ordinary rows get a base of at least 200000: rows = 977 gives 200000,
                        // rows = 978 gives 200001.
                        t.FieldByName("SF_JARALAP").SetAsFloat(absence ? 0 : 200000 + rows % 977);
                        t.FieldByName("SF_DGMHKOD").SetAsString("000001");
                        if (absence) {
                            t.FieldByName("SF_NAP").SetAsInteger(11);
                            t.FieldByName("SF_TOL").SetAsString(Datum(m, 10));
                            t.FieldByName("SF_IG").SetAsString(Datum(m, 20));
                        }
                        t.Post();
                    }
        });
        // TableCegek is opened last and then positioned on 001. The table handed to the XML writer
        // therefore stands on this company's record.
        for (db::Table* t : {DM1->TableErtekkeszlet, DM1->TableMhely, DM1->TableJogcim, DM1->TableDolgozo,
                             DM1->TableSzamfejt, DM1->TableCegek}) {
            t->ReadOnly = true;
            t->Open();
        }
        DM1->TableCegek->Locate("CG_KOD", "001");
    }
};

// Holds the last iteration's time so that main can print it after the benchmarks have run. It
// stays 0 if none ran.
double seconds = 0;

void BM_NyenyiBuildAndXml(benchmark::State& state) {
    static Company company;
    TMemoryData set;
    int records = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // The two ranges cover workplace "000001" and every 11-digit code from Kod(1) to Kod(300).
        // The returned flag goes on to the writer.
        const bool tbKifHely = NyenyiRekordokFeltolt(set, {"000000", "999999", "00000000000", "99999999999"});
        NyenyiXmlIr(company.home.Path() + "/NY001.xml", set, tbKifHely, *DM1->TableCegek);
        // The timing spans both the build and the XML write, matching the 2 s goal.
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        records = set.RecordCount();
    }
    state.counters["payroll rows"] = company.rows;
    state.counters["records"] = records;
}
BENCHMARK(BM_NyenyiBuildAndXml)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    RunQtBenchmarks(argc, argv);
    // The ratio is seconds against the 2 s goal: 1.5 s prints 0.75, and anything at or below 1 is
    // within the goal.
    std::printf(
        "Pension insurance records of %d employees, built and written: %.3f s (goal 2 s: ratio %.2f)\n",
        kEmployees, seconds, seconds / 2.0);
    return 0;
}

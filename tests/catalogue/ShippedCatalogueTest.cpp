// What ships beside the program, used as a bookkeeper uses it on a company
// made from the templates: every brought-forward item and every deduction of
// the catalogue walked to the papers, a company that starts in July with its
// first half-year brought forward, a garnishment from the run to the bank
// files, and the data sheet's refresh of the pay items beside saved rows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "controls/ComboEdits.h"
#include "controls/DBControls.h"
#include "controls/DBDateEdits.h"
#include "controls/MemDataSet.h"
#include "controls/NumEdits.h"
#include "core/CegKival.h"
#include "core/Feltoltokod.h"
#include "core/ListLayout.h"
#include "core/TableLayouts.h"
#include "core/helpers/KimenetiMappa.h"
#include "datasupply/BankiUt.h"
#include "datasupply/BankiUtBPB.h"
#include "datasupply/BankiUtMKB.h"
#include "datasupply/BankiUtalas.h"
#include "datasupply/NyenyiRekordok.h"
#include "lists/occasional/List_Adatlap.h"
#include "lists/occasional/List_EKHOigazolas.h"
#include "lists/occasional/List_Foglig.h"
#include "lists/occasional/List_Munkig.h"
#include "lists/occasional/List_NYENYI.h"
#include "lists/summary/List_BevEll.h"
#include "payroll/HozottAdatok.h"
#include "payroll/Szamfejt.h"
#include "payroll/UjJogcim.h"
#include "platform/db/Query.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/Clock.h"
#include "platform/os/DayNumber.h"
#include "platform/ui/DatasetGrid.h"
#include "platform/ui/QtString.h"
#include "support/ActiveWindow.h"
#include "support/ListFixture.h"
#include "support/TestCompany.h"
#include "tax/annual/Ado_K30ossz.h"
#include "tax/annual/Ado_M30ossz.h"
#include "tax/monthly/MABEVadatsz.h"
#include "tax/monthly/MABOSZosszesites.h"
#include "tax/monthly/MABOsszesit.h"
#include "tax/monthly/MABTablak.h"
#include "tax/monthly/MABadatsz.h"
#include "tax/monthly/MABadatszSzakkepzesi.h"

namespace {

using testsupport::AddRows;
using V = db::Variant;
using Record = std::map<std::string, std::string>;
using Records = std::map<std::string, Record>;

// The payment date of a month's run: the 10th of the month after.
double PayDay(int month) {
    return month == 12 ? os::EncodeDate(2020, 1, 10) : os::EncodeDate(2019, month + 1, 10);
}

// A cell's whole number; a text that is not one (a mark, a name) counts 0.
long long Number(const Record& r, const std::string& field) {
    auto it = r.find(field);
    if (it == r.end() || it->second.empty()) return 0;
    size_t used = 0;
    try {
        const long long v = std::stoll(it->second, &used);
        return used == it->second.size() ? v : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

class ShippedCatalogue : public testsupport::ListFixtureTest {
protected:
    void SetUp() override {
        ListFixtureTest::SetUp();
        ASSERT_TRUE(CegAtallas("001"));
        ASSERT_TRUE(TablaSablonbol("M30", "001"));
        // Not under the small business tax, as "Cégek karbantartása" makes a company.
        AddRows("Cegek", {"CG_KOD", "CG_BANKSZLA", "CG_KIVA"}, {{"001", "12345678-87654321-00000000", "N"}});
        AddRows("Ertekkeszlet_001", {"EK_TIPUS", "EK_ERTEK", "EK_ERTEKNEV", "EK_ERTEKCHAR"},
                {{"0", "04", "Év", "2019"}});
        AddRows("Mhely_001", {"MH_KOD", "MH_NEV"}, {{"000001", "Iroda"}});
    }

    // A monthly-paid employee insured in every branch, with what the
    // monthly declaration needs.
    static void Employee(const std::string& id, const char* entry, long long wage, V allowance = V()) {
        AddRows("Dolgozo_001",
                {"DG_TORZSSZAM",    "DG_NEV",     "DG_MHKOD",        "DG_BELEPDAT",     "DG_BERFORM",
                 "DG_ALKMIN",       "DG_ALAPBER", "DG_NAPIKOTORA",   "DG_NYUGJAR",      "DG_EGBIZJARTERM",
                 "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_SZHA",         "DG_CSALKEDV",     "DG_SZABKER",
                 "DG_BETEGSZABKER", "DG_ADOAZ",   "DG_ALKMINADATSZ", "DG_JSORSZADATSZ", "DG_NYUGDIJAS",
                 "DG_FEOR"},
                {{id,
                  "Dolgozó " + id.substr(7),
                  "000001",
                  entry,
                  "1",
                  "1",
                  double(wage),
                  8,
                  "I",
                  "I",
                  "I",
                  "I",
                  "I",
                  allowance,
                  20,
                  15,
                  "8" + id.substr(2),
                  "20",
                  1,
                  "N",
                  "4121"}});
    }

    // The employee's month computed and saved as the payroll form saves it.
    static void Pay(const std::string& id, int month) {
        payroll::RunLoader loader({AktualisAlias, "TR18", "001", 2019});
        db::Table table;
        table.DatabaseName = AktualisAlias;
        table.TableName = "Szamfejt_001";
        enginetest::RunAndSave(loader, table, id, month, PayDay(month));
    }

    // The computed rows of a month by code, without saving them.
    static std::map<std::string, double> Computed(const std::string& id, int month) {
        payroll::RunLoader loader({AktualisAlias, "TR18", "001", 2019});
        payroll::RunContext ctx = loader.Load(id, month, PayDay(month));
        payroll::PayrollRun run(ctx);
        payroll::Szamf(run);
        std::map<std::string, double> rows;
        for (const payroll::SzamfejtRow& r : run.rows.Rows()) rows[r.SF_JCKOD] += r.SF_OSSZEG.value_or(0);
        return rows;
    }

    // Lines of "Törzskezelés/Hozott Adatok": the month, the employee, the
    // amounts by code, saved.
    void BringForward(THozottAdatokForm& form, const std::string& id, int month,
                      const std::map<std::string, long long>& amounts) {
        form.CurrencyEdit1->setFocus();
        form.CurrencyEdit1->SetValue(month);
        form.MaskEdit4->setFocus();
        QTest::keyClicks(form.MaskEdit4, QString::fromStdString(id));
        QTest::keyClick(form.MaskEdit4, Qt::Key_Return);
        ASSERT_TRUE(form.SzamfejtesFolyamatban) << id << " " << month;
        ui::DatasetGridModel* m = form.DBGrid1->Model();
        for (const auto& [code, amount] : amounts) {
            int row = 0;
            while (row < m->rowCount() && m->data(m->index(row, 0)).toString().toStdString() != code) ++row;
            ASSERT_LT(row, m->rowCount()) << code << " is not a brought-forward line";
            EXPECT_TRUE(m->setData(m->index(row, 2), QString::number(amount)));
        }
        form.BitBtn11->click();
        ASSERT_FALSE(form.SzamfejtesFolyamatban);
    }

    // A brought-forward row of a month as "Hozott Adatok" saves it.
    static void BroughtRow(const std::string& id, int month, const std::string& code, long long number,
                           double amount) {
        AddRows("Szamfejt_001",
                {"SF_DGTORZSSZAM", "SF_DGMHKOD", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_SORSZAM",
                 "SF_OSSZEG", "SF_JCTIPUS"},
                {{id, "000001", month, os::DateToText(PayDay(month)), code, number, amount, "0"}});
    }

    static Records M30() {
        DM1->TableErtekkeszlet->Open();
        DM1->TableM30->Open();
        M30osszesit({"000001", "000001", "00000000001", "99999999999"}, "2019");
        DM1->TableM30->Close();
        DM1->TableErtekkeszlet->Close();
        return testsupport::TableRecords("M30_001");
    }

    Records DataSheet() {
        TList_AdatlapForm form;
        Show(form);
        EXPECT_TRUE(form.TablaLetrehoz());
        return testsupport::TableRecords(AdatlapTabla().TableName());  // by DOLGKOD
    }

    // The 1908M totals of a month: the number of declarations built; each
    // line the run reports goes to `told`.
    static int MonthlyDeclarations(int month, const std::function<void(const std::string&)>& told = {}) {
        MABTablakNyitasa();
        MABOsszesitKellekek k;
        k.honap = month;
        k.tol = "00000000001";
        k.ig = "99999999999";
        k.jelleg = "E";
        k.uzenet = told;
        const int built = MABOsszesit(k);
        MABTablakZarasa();
        return built;
    }

    // The 1908A of a month: its six sheets' cells in one record.
    static Record Summary(int month) {
        MABOSZTablakNyitasa();
        MABOSZOsszesit({month, "E", {}, {}});
        MABOSZTablakZarasa();
        Record out;
        for (const char* sheet :
             {"MABOSZ01", "MABOSZ01b", "MABOSZ01c", "MABOSZ02", "MABOSZ02b", "MABOSZ02c"}) {
            const Record cells =
                testsupport::TableRecords(std::string(sheet) + "_001").at(std::to_string(month));
            out.insert(cells.begin(), cells.end());
        }
        return out;
    }

    // The sum of a 1908M cell over every page of every sheet that has it.
    static long long SheetTotal(const std::string& cell) {
        long long sum = 0;
        for (const char* sheet : {"MAB04", "MAB05", "MAB06", "MAB07", "MAB08", "MAB09", "MAB09a", "MAB10",
                                  "MAB11", "MAB12", "MAB13"}) {
            db::Table t;
            t.DatabaseName = AktualisAlias;
            t.TableName = std::string(sheet) + "_001";
            t.Open();
            if (!t.FindField(cell)) continue;
            for (; !t.Eof(); t.Next()) sum += t.FieldByName(cell).AsInteger();
        }
        return sum;
    }

    // The month's amounts to transfer, ticked in "Bevallás ellenőrző -
    // Utalandó tételek", each equal to what the month's 1908M sheets
    // declare of its tax type, less the amounts no 1908 row takes; and the
    // 1908A adds up to the sheets.
    void ExpectTransfersDeclared(int month);

    // The 1908M cells of a month by employee, every sheet's in one record.
    static Records MonthlyCells() {
        Records out;
        for (const char* sheet : {"MAB04", "MAB05", "MAB06", "MAB07", "MAB08", "MAB09", "MAB09a", "MAB10",
                                  "MAB11", "MAB12", "MAB13"})
            for (const auto& [id, cells] : testsupport::TableRecords(std::string(sheet) + "_001"))
                out[id].insert(cells.begin(), cells.end());
        return out;
    }

    // The payroll form on a month, as a bookkeeper opens it.
    static std::unique_ptr<TSzamfejtForm> PayrollForm(int month) {
        auto form = std::make_unique<TSzamfejtForm>();
        form->SzamfejtBeallit(0);
        testsupport::Activate(*form);
        form->CurrencyEdit1->setFocus();
        form->CurrencyEdit1->selectAll();
        QTest::keyClicks(form->CurrencyEdit1, QString::number(month));
        QTest::keyClick(form->CurrencyEdit1, Qt::Key_Return);
        return form;
    }

    // The employee's run in the payroll form, with each of `typed` typed
    // once in "Új jogcím": its code and amount (and a period).
    void PayTyped(TSzamfejtForm& form, const std::string& id, const std::map<std::string, long long>& typed) {
        testsupport::Activate(form);
        form.MaskEdit4->setFocus();
        QTest::keyClicks(form.MaskEdit4, QString::fromStdString(id));
        QTest::keyClick(form.MaskEdit4, Qt::Key_Return);
        ASSERT_TRUE(form.SzamfejtesFolyamatban) << id;
        for (const auto& [code, amount] : typed) {
            // An absence is typed with its period, and so is simplified
            // employment, declared by its days.
            const bool period = Catalogue().at(code).at("JC_JARULKOD") > "00" || code == "281A";
            dialogs.AnswerModal([&](QDialog& d) {
                auto& dialog = static_cast<TUjJogcimForm&>(d);
                testsupport::Activate(dialog);
                dialog.Edit1->setFocus();
                QTest::keyClicks(dialog.Edit1, QString::fromStdString(code));
                QTest::keyClick(dialog.Edit1, Qt::Key_Return);
                // An amount without days: the month's working days are the base wage's.
                dialog.DBEdit3->setFocus();
                dialog.DBEdit3->selectAll();
                QTest::keyClicks(dialog.DBEdit3, "0");
                dialog.DBEdit4->setFocus();
                dialog.DBEdit2->setFocus();
                dialog.DBEdit2->selectAll();
                QTest::keyClicks(dialog.DBEdit2, QString::number(amount));
                dialog.DBEdit11->setFocus();
                if (period) {
                    for (auto [edit, date] : {std::pair(dialog.DBDateEdit1, "20190311"),
                                              std::pair(dialog.DBDateEdit2, "20190315")}) {
                        edit->setFocus();
                        testsupport::Erase(edit);
                        QTest::keyClicks(edit, date);
                        dialog.DBEdit8->setFocus();
                    }
                }
                dialog.BitBtn1->click();
                return dialog.result();
            });
            form.BitBtn5->click();  // "Felvitel"
        }
        // A public charge typed without its employment is asked about; saved all the same.
        if (typed.count("281B") && !typed.count("281A")) dialogs.Answer(ui::Yes);
        form.BitBtn11->click();  // "Rögzítés"
        ASSERT_FALSE(form.SzamfejtesFolyamatban) << id;
    }

    // Every shipped pay item by code, every field as text.
    static Records Catalogue() { return testsupport::TableRecords("Jogcim_001"); }

    os::FixedClock clock{os::EncodeDate(2020, 1, 20)};
};

// The cells of a paper's record that differ from another's, with the difference.
std::map<std::string, long long> Changed(const Record& with, const Record& without) {
    std::map<std::string, long long> out;
    for (const auto& [field, value] : with) {
        // Cells only ("S1D", "M30_S1D"), not the employee's and company's data.
        const std::string cell = field.rfind("M30_", 0) == 0 ? field.substr(4) : field;
        if (cell.size() < 2 || cell[0] != 'S' || !std::isdigit(static_cast<unsigned char>(cell[1]))) continue;
        const long long d = Number(with, field) - Number(without, field);
        if (d != 0) out[field] = d;
    }
    return out;
}

// A beneficiary's account of 24 digits, one of each employee.
std::string Account(int n) { return "11773016-11111111-" + std::to_string(22220000 + n); }

// The rows of a paper a cell's amount reaches beside its own: the paper's
// own totals (18, 286 and 913 sum up rows and months), its cost or income
// column (C and D of the rows of an income with costs), the wages less the
// union fee (the certificate's row 1), a month's contributions (the month
// row, and the family allowance they validate on the data sheet).
std::set<std::string> Reached(const std::string& row) {
    std::set<std::string> rows = {row, "18", "286", "913"};
    if (row == "55") rows.insert("1");
    if (row == "900") {
        for (int m = 901; m <= 912; ++m) rows.insert(std::to_string(m));
        rows.insert("610");
    }
    return rows;
}

// The row of a cell field ("M30_S610B", "S610B" -> "610").
std::string RowOf(const std::string& field) {
    const size_t s = field.find('S', field.rfind('_') == std::string::npos ? 0 : field.rfind('_'));
    std::string digits;
    for (size_t i = s + 1; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i)
        digits += field[i];
    return digits;
}

// Every item the catalogue ships from "800" is a brought-forward line that
// reaches the cells its placements name, with its amount, and nothing beyond
// what those cells add up to; it never reaches the monthly declaration, nor
// the run's taxes and contributions of its month. Each deduction paid out
// (categories "3" and "4") is a standing item whose amount is transferred to
// the beneficiary's account in the bank file, and which reaches no paper and
// no tax or contribution base. One employee per item beside one without.
TEST_F(ShippedCatalogue, EveryBroughtForwardItemAndDeductionReachesWhatItsFieldsName) {
    const Records items = Catalogue();
    std::vector<std::string> broughtForward, deductions;
    for (const auto& [code, item] : items) {
        if (code >= "800") broughtForward.push_back(code);
        if ((item.at("JC_TIPUS") == "3" || item.at("JC_TIPUS") == "4") && item.at("JC_KIFIZ") == "I" &&
            code >= "300" && code < "800")
            deductions.push_back(code);
    }
    // A bookkeeper finds a garnishment computed from the garnishment base,
    // a child maintenance, and a typed deduction.
    std::set<std::string> kinds;
    for (const std::string& code : deductions)
        kinds.insert(items.at(code).at("JC_TIPUS") + "/" + items.at(code).at("JC_SZAMKEP"));
    for (const char* kind : {"3/06", "4/08"}) EXPECT_TRUE(kinds.count(kind)) << kind;
    EXPECT_GE(std::count_if(deductions.begin(), deductions.end(),
                            [&](const std::string& c) { return items.at(c).at("JC_TIPUS") == "3"; }),
              2);

    // 00000000001 has the wages alone; each other one an item beside them.
    const long long kWage = 400000;
    Employee("00000000001", "2015.01.01", kWage);
    std::map<std::string, std::string> employeeOf;
    int n = 1;
    for (const std::string& code : broughtForward) {
        const std::string id = "000000" + std::to_string(10000 + ++n).substr(0, 5);
        employeeOf[code] = id;
        Employee(id, "2015.01.01", kWage);
    }
    for (const std::string& code : deductions) {
        const std::string id = "000000" + std::to_string(10000 + ++n).substr(0, 5);
        employeeOf[code] = id;
        Employee(id, "2015.01.01", kWage);
        AddRows("RJogcim_001",
                {"RJ_DGTORZSSZAM", "RJ_JCKOD", "RJ_SORSZAM", "RJ_DGNEV", "RJ_SZAZ", "RJ_OSSZEG", "RJ_KEDVNEV",
                 "RJ_KEDVSZAMLASZ"},
                {{id, code, 1, "Dolgozó", items.at(code).at("JC_SZAMKEP") == "06" ? V(20.0) : V(),
                  items.at(code).at("JC_SZAMKEP") == "06" ? V() : V(12345.0), "Kedvezményezett " + code,
                  Account(n)}});
    }
    // Brought forward: the wages of February for everyone, and each item's
    // line in February and in March, the month of the run.
    const long long kAmount = 12347;
    BroughtRow("00000000001", 2, "800", 8001, double(kWage));
    for (const auto& [code, id] : employeeOf) BroughtRow(id, 2, "800", 8001, double(kWage));
    const std::map<std::string, double> plain = Computed("00000000001", 3);
    for (const std::string& code : broughtForward) {
        BroughtRow(employeeOf[code], 2, code, 8002, double(kAmount));
        BroughtRow(employeeOf[code], 3, code, 8001, double(kAmount));
        // None of the run's rows, its taxes and contributions, changes.
        EXPECT_EQ(Computed(employeeOf[code], 3), plain) << code;
    }
    std::map<std::string, std::map<std::string, double>> withheld;
    for (const std::string& code : deductions) withheld[code] = Computed(employeeOf[code], 3);
    Pay("00000000001", 3);
    for (const auto& [code, id] : employeeOf) Pay(id, 3);

    // No 1908M for February, which holds only brought-forward rows.
    EXPECT_EQ(MonthlyDeclarations(2), 0);

    const Records m30 = M30(), sheet = DataSheet();
    ASSERT_TRUE(m30.count("00000000001"));
    ASSERT_TRUE(sheet.count("00000000001"));
    for (const std::string& code : broughtForward) {
        const Record& item = items.at(code);
        SCOPED_TRACE(code);
        EXPECT_EQ(item.at("JC_TIPUS"), "0");
        EXPECT_EQ(item.at("JC_SZAMKEP"), "08");
        EXPECT_EQ(item.at("JC_JARULKOD"), "00");
        EXPECT_EQ(item.at("JC_HAVIBEVSOR"), "");
        for (const auto& [field, value] : item)
            if (field != "JC_KOD" && field != "JC_NEV" && field != "JC_TIPUS" && value == "I")
                ADD_FAILURE() << field << " is set";
        // Every item from "800" is there to reach the income certificate or the data sheet.
        const std::string m30Row = item.at("JC_ADOELSOR"), sheetRow = item.at("JC_ADATLSOR");
        EXPECT_TRUE(!m30Row.empty() || !sheetRow.empty()) << "placed on no paper";

        const std::string& id = employeeOf[code];
        ASSERT_TRUE(m30.count(id));
        ASSERT_TRUE(sheet.count(id));
        EXPECT_EQ(m30.at(id).at("M30_S0A"), "I");
        EXPECT_EQ(sheet.at(id).at("S0"), "I");
        const auto m30Changed = Changed(m30.at(id), m30.at("00000000001"));
        const auto sheetChanged = Changed(sheet.at(id), sheet.at("00000000001"));
        auto placed = [&](const std::map<std::string, long long>& changed, const std::string& prefix,
                          const std::string& row, const std::string& column) {
            if (row.empty()) {
                EXPECT_TRUE(changed.empty()) << prefix << "S: reached, yet not placed there";
                return;
            }
            // The certificate puts a month's contributions onto its month row
            // (February's line onto 902); the data sheet onto row 900 as well.
            const bool monthRow = row == "900" && !prefix.empty();
            const std::string cell = prefix + "S" + (monthRow ? "902" : row) + column;
            ASSERT_TRUE(changed.count(cell)) << cell << " not reached";
            EXPECT_EQ(changed.at(cell), monthRow ? kAmount : 2 * kAmount) << cell;
            const std::set<std::string> rows = Reached(row);
            for (const auto& [field, d] : changed)
                EXPECT_TRUE(rows.count(RowOf(field))) << field << " reached by " << d;
        };
        placed(m30Changed, "M30_", m30Row, item.at("JC_ADOELOSZ"));
        placed(sheetChanged, "", sheetRow, item.at("JC_ADATLOSZL"));
    }
    // Each deduction: its run row bears no base, the run's taxes and
    // contributions are those of the wages alone, and its amount goes to
    // the beneficiary's account; the papers do not show it.
    const std::map<std::string, double>& paid = plain;
    const std::set<std::string> base = {"300", "304", "306",  "307",  "309", "320",
                                        "330", "351", "700A", "706A", "707A"};
    for (const std::string& code : deductions) {
        SCOPED_TRACE(code);
        const std::string& id = employeeOf[code];
        const std::map<std::string, double>& rows = withheld[code];
        for (const std::string& c : base)
            EXPECT_EQ(rows.count(c) ? rows.at(c) : 0, paid.count(c) ? paid.at(c) : 0) << c;
        const double amount = rows.count(code) ? rows.at(code) : 0;
        // 20 % of the garnishment base, or the typed amount.
        EXPECT_EQ(amount, items.at(code).at("JC_SZAMKEP") == "06" ? std::round(0.2 * paid.at("748")) : 12345);
        EXPECT_EQ(rows.at("750"), std::round((paid.at("748") - amount) / 5) * 5);
        for (const char* liability : {"JC_SZJAKOT", "JC_NYJKOT", "JC_EBJKOT", "JC_SZAKSZKOT", "JC_MPJDOLGKOT",
                                      "JC_MADOJKOT", "JC_SZHAKOT", "JC_SZAKKEPZES", "JC_EVAKOT", "JC_LETILT"})
            EXPECT_EQ(items.at(code).at(liability), "N") << liability;
        for (const char* placement : {"JC_ADOELSOR", "JC_ADATLSOR", "JC_HAVIBEVSOR"})
            EXPECT_EQ(items.at(code).at(placement), "") << placement;
        EXPECT_TRUE(Changed(m30.at(id), m30.at("00000000001")).empty());
        EXPECT_TRUE(Changed(sheet.at(id), sheet.at("00000000001")).empty());
        // The saved row pays the beneficiary it was computed for, also once
        // the standing item is deleted.
        for (bool deleted : {false, true}) {
            if (deleted) {
                db::Query q;
                q.DatabaseName = AktualisAlias;
                q.SetSQL("DELETE FROM RJogcim_001 WHERE RJ_DGTORZSSZAM = '" + id + "'");
                q.ExecSQL();
            }
            DM1->TableRJogcim->Open();
            std::vector<UtalasTetel> transfers = UtalasTetelek(QString::fromStdString(code), PayDay(3));
            DM1->TableRJogcim->Close();
            ASSERT_EQ(transfers.size(), 1u);
            EXPECT_EQ(transfers[0].torzsszam, id);
            EXPECT_EQ(transfers[0].osszeg, amount);
            EXPECT_EQ(transfers[0].szamla, Account(std::stoi(id.substr(6)) - 10000));
            EXPECT_EQ(transfers[0].kedvezmenyezett, "Kedvezményezett " + code);
            EXPECT_FALSE(transfers[0].cimzettNelkul);
        }
    }
    EXPECT_EQ(MonthlyDeclarations(3), int(employeeOf.size()) + 1);
}

// The items the walk does not type, with why: the run writes them itself,
// and they are walked through the items whose amounts and bases they come
// from (an item typed over one of them would stand beside the run's own).
struct NotTyped {
    std::vector<std::string> codes;
    const char* why;
};
const NotTyped kNotTyped[] = {
    {{"270", "271"}, "the run's totals of the wage-type items and of the earnings"},
    {{"300", "301", "304", "306", "307", "700A", "701A", "706A", "707A"},
     "the contributions the run computes"},
    {{"309", "313A", "314A", "315", "320"}, "the tax advance and the allowances the run computes"},
    {{"300A", "320A", "320B", "320C", "321", "322", "340B", "340C"},
     "the taxes the run computes from 220A, 282A and the separately taxed items"},
    {{"326", "327", "328", "330", "332A", "332K", "334A", "334B", "341A", "341B", "342", "351", "360", "390",
      "394"},
     "the employer's charges and allowances the run computes"},
    {{"748", "749", "750", "751", "752", "753", "754", "755", "756", "757"}, "the run's totals"},
};
bool Typed(const std::string& code) {
    if (code >= "800") return false;  // brought-forward lines, walked above
    for (const NotTyped& n : kNotTyped)
        if (std::find(n.codes.begin(), n.codes.end(), code) != n.codes.end()) return false;
    return true;
}

// The shipped items the 2019 1908 declares by their own cell, as the form
// has them: the sheet, its row and column, and what the row declares. An
// item not listed has no cell of its own (its amount reaches the 1908
// through the rows of other items, by its code, or not at all).
struct DeclaredItem {
    std::vector<std::string> codes;
    const char* sheet;
    const char* table;
    int row;
    char column;
    const char* what;
};
// clang-format off
const DeclaredItem kDeclared2019[] = {
    {{"100", "101", "102", "102F", "103", "104", "105", "106", "107", "107F", "109", "110", "111", "112", "113",
      "120", "121"},                      "1908-04", "MAB04", 300, 'D', "wages of an employment, the tax advance base"},
    {{"200", "204", "205", "230", "232"}, "1908-04", "MAB04", 303, 'D', "taxed health insurance benefits"},
    {{"130"},                             "1908-04", "MAB04", 306, 'B', "income from independent activity"},
    {{"313A"},                            "1908-04", "MAB04", 313, 'D', "first-marriage allowance"},
    {{"314A"},                            "1908-04", "MAB04", 314, 'D', "family allowance"},
    {{"320"},                             "1908-04", "MAB04", 331, 'B', "tax advance withheld"},
    {{"330"},                             "1908-06", "MAB06", 386, 'C', "social contribution tax"},
    {{"706A"},                            "1908-09", "MAB09", 565, 'C', "health contribution in kind"},
    {{"306"},                             "1908-09", "MAB09", 567, 'C', "the same, withheld"},
    {{"707A"},                            "1908-09", "MAB09", 569, 'C', "health contribution in cash"},
    {{"307"},                             "1908-09", "MAB09", 571, 'C', "the same, withheld"},
    {{"304"},                             "1908-09", "MAB09", 573, 'C', "labour market contribution"},
    {{"700A", "701A"},                    "1908-09", "MAB09", 577, 'C', "pension contribution"},
    {{"300", "301"},                      "1908-09", "MAB09", 579, 'C', "the same, withheld"},
    {{"282A"},                            "1908-10", "MAB10", 621, 'A', "EKHO base"},
    {{"340B"},                            "1908-10", "MAB10", 621, 'C', "the employer's EKHO"},
    {{"340C"},                            "1908-10", "MAB10", 622, 'C', "a pensioner's EKHO"},
    {{"320A"},                            "1908-10", "MAB10", 624, 'C', "the employee's EKHO: pension share"},
    {{"320B"},                            "1908-10", "MAB10", 625, 'C', "the same: health share"},
    {{"320C"},                            "1908-10", "MAB10", 626, 'C', "the same: labour market share"},
};
// clang-format on

// The program's own standard items (seeded beside the catalogue) keep the
// cells their seeding gives them.
const DeclaredItem kSeeded[] = {
    {{"107S"}, "1908-04", "MAB04", 300, 'D', "pay of a pensioner's leave, a wage"},
    {{"119A"}, "1908-04", "MAB04", 304, 'D', "cafeteria cost allocation"},
};

// The rows of each 1908M sheet the lists name.
const std::map<std::string, std::pair<int, int>> kSheetRows = {
    {"1908-04", {300, 339}}, {"1908-06", {360, 386}}, {"1908-09", {555, 586}}, {"1908-10", {620, 626}}};

// The cell the 2019 1908 gives an item ("S300D"), "" for none.
std::string DeclaredCell(const std::string& code) {
    for (std::span<const DeclaredItem> list :
         {std::span<const DeclaredItem>(kDeclared2019), std::span<const DeclaredItem>(kSeeded)})
        for (const DeclaredItem& d : list)
            if (std::find(d.codes.begin(), d.codes.end(), code) != d.codes.end())
                return "S" + std::to_string(d.row) + d.column;
    return {};
}

// The flags that put an item into the base of a tax, a contribution, the
// union fee, a garnishment or a percentage item.
const char* const kLiabilities[] = {
    "JC_SZJAKOT",    "JC_NYJKOT",      "JC_EBJKOT",   "JC_SZAKSZKOT",  "JC_MPJDOLGKOT", "JC_MADOJKOT",
    "JC_SZHAKOT",    "JC_BALJKOT",     "JC_EVAKOT",   "JC_LETILT",     "JC_ALAP1",      "JC_ALAP2",
    "JC_TERMJUTADO", "JC_SZHANEMKEDV", "JC_ELKULADO", "JC_SZAKKEPZES", "JC_SZHALEV"};

// The items the run reads by their code as the base of its own rows,
// whatever their flags: the 15 % tax on 220A, the simplified contribution
// (EKHO) on its base 282A.
const std::map<std::string, std::set<std::string>> kBaseByCode = {
    {"220A", {"300A"}},
    {"282A", {"320A", "320B", "320C", "340B"}},
};

// The cells the 1908M fills by an item's code rather than by its fields:
// simplified employment's days and net pay, its public charge, and their
// totals.
const std::map<std::string, std::set<std::string>> kMonthlyByCode = {
    {"281A", {"S700D", "S700E", "S716E"}},
    {"281B", {"S700F", "S716F"}},
};

// Whether a paper computes the cell itself from the cells the rows reached
// (`reached`, by row) or from a tax or contribution base that changed: the
// certificate's and the data sheet's income less its costs (and the cost
// mark) from the row's revenue, the tax of a dividend advance and of the
// separately taxed incomes from the income, the total income from any, the
// month rows' bases and balances from the contributions; the monthly
// declaration's flat cost and income of a commission from its fee, and
// from the bases the tax base, the tax computed, the days without
// contribution and the bases of the social contribution tax and of the
// contributions.
bool ComputedByThePaper(const std::string& paper, const std::string& cell,
                        const std::set<std::string>& reached, bool baseChanged) {
    const std::string row = RowOf(cell);
    const char column = cell.back();
    if (paper == "1908M") {
        static const std::set<std::string> fromBases = {"S312D", "S315D", "S316D", "S330B", "S385C",
                                                        "S526A", "S564C", "S568C", "S572C", "S574C"};
        if (row == "306") return reached.count("306") && column != 'B';
        // 1908-10 sums the employee's EKHO into 623 and sets its bases beside it.
        if (cell == "S623A" || cell == "S623C") return reached.count("625") > 0;
        if (cell == "S622A") return reached.count("622") > 0;
        return baseChanged && fromBases.count(cell);
    }
    static const std::set<std::string> withCosts = {"2", "3", "6", "7", "8", "14", "16", "17"};
    static const std::set<std::string> separately = {"165", "167", "168", "173", "175"};
    const int r = std::atoi(row.c_str());
    if (r >= 900 && r <= 913)
        return baseChanged || std::any_of(reached.begin(), reached.end(), [](const std::string& x) {
                   return std::atoi(x.c_str()) >= 900 && std::atoi(x.c_str()) <= 913;
               });
    if (withCosts.count(row)) return reached.count(row) && (column == 'A' || column == 'C' || column == 'D');
    if (row == "56") return reached.count("56") && column == 'A';
    if (separately.count(row) || row == "176" || row == "67" || row == "287")
        return std::any_of(separately.begin(), separately.end(),
                           [&](const std::string& x) { return reached.count(x) > 0; });
    return (row == "18" || row == "286") && !reached.empty();
}

// Each saved row of an employee's month by code: amount, tax base and
// contribution base summed.
struct Sums {
    long long amount = 0, tax = 0, contribution = 0;
    bool operator==(const Sums&) const = default;
};
std::map<std::string, std::map<std::string, Sums>> SavedRows(int month) {
    std::map<std::string, std::map<std::string, Sums>> out;
    db::Table t;
    t.DatabaseName = AktualisAlias;
    t.TableName = "Szamfejt_001";
    t.Open();
    for (; !t.Eof(); t.Next()) {
        if (t.FieldByName("SF_HONAP").AsInteger() != month) continue;
        Sums& s = out[t.FieldByName("SF_DGTORZSSZAM").AsString()][t.FieldByName("SF_JCKOD").AsString()];
        s.amount += std::llround(t.FieldByName("SF_OSSZEG").AsFloat());
        s.tax += std::llround(t.FieldByName("SF_ADOALAP").AsFloat());
        s.contribution += std::llround(t.FieldByName("SF_JARALAP").AsFloat());
    }
    return out;
}

// What the 2019 1908 declares of each tax type the transfer list pays, in
// forints: the 1908M cells the 1908A sums into its rows of that tax type.
struct AccountTie {
    const char* taxType;
    std::vector<std::string> cells;
    const char* rows;
};
// clang-format off
const AccountTie kAccountTies[] = {
    {"103", {"L09_TERMJUTADOKEDV", "L09_TERMJUTADONKEDV"},         "1908A rows 2 and 3: tax on fringe benefits"},
    {"182", {"L04_SZAKKEPZESI", "L09_SZAKKEPZESI"},                "1908A row 33: vocational training contribution"},
    {"190", {"S621C"},                                             "1908A row 155: the employer's EKHO"},
    {"191", {"S623C"},                                             "1908A row 157: the employee's EKHO"},
    {"193", {"S622C"},                                             "1908A row 156: a pensioner's EKHO"},
    {"239", {"S716F"},                                             "1908A row 160: simplified employment"},
    {"258", {"S386C", "S645C", "S680C", "S696C", "L09_SZHATERMKEDV", "L09_SZHATERMNKEDV"},
                                                                   "1908A rows 86 and 14: social contribution tax"},
    {"290", {"S331B", "S369E", "S398A", "S406A"},                  "1908A rows 70 to 73: income tax"},
    {"291", {"S579C", "S605C"},                                    "1908A row 120: pension contribution"},
    {"293", {"S567C", "S571C", "S573C"},                           "1908A rows 150 to 152: health and labour market"},
};
// clang-format on

// Items the transfer list pays that reach no 1908 row, by tax type, with
// why: the 1908M run names their amounts instead.
struct Undeclared {
    std::map<std::string, std::string> taxTypeOf;
    const char* why;
};
const Undeclared kUndeclared[] = {
    {{{"300A", "125"}}, "the 15 % on a service charge: no 2019 row established (see the README)"},
    {{{"321", "290"}, {"322", "290"}},
     "the tax of separately taxed items, declared where the user places them"},
    {{{"415", "290"}, {"416", "305"}, {"520", "290"}}, "other taxes a company names and places itself"},
    {{{"326", "258"}, {"342", "124"}, {"360", "115"}}, "charges without a cell of their own"},
};

void ShippedCatalogue::ExpectTransfersDeclared(int month) {
    std::map<std::string, long long> undeclared;  // by tax type
    for (const auto& [id, rows] : SavedRows(month))
        for (const auto& [code, sums] : rows)
            for (const Undeclared& u : kUndeclared)
                if (u.taxTypeOf.count(code)) undeclared[u.taxTypeOf.at(code)] += sums.amount;
    TList_BevEllForm form;
    Show(form);
    form.findChild<QCheckBox*>(QString("cbHo%1").arg(month, 2, 10, QChar('0')))->setChecked(true);
    ASSERT_TRUE(form.BevEllFeltolt());
    std::map<std::string, long long> transfer;  // by tax type
    db::Table t;
    t.DatabaseName = AktualisAlias;
    t.TableName = BevEllTabla().TableName();
    t.Open();
    for (; !t.Eof(); t.Next())
        if (t.FieldByName("SOR").AsString().rfind("IR_", 0) == 0)
            transfer[t.FieldByName("ANEM").AsString()] +=
                std::llround(t.FieldByName(std::to_string(month) + "_OSSZEG").AsFloat());
    t.Close();
    std::set<std::string> tied;
    for (const AccountTie& tie : kAccountTies) {
        SCOPED_TRACE(std::string(tie.taxType) + ", " + tie.rows);
        tied.insert(tie.taxType);
        long long declared = 0;
        for (const std::string& cell : tie.cells) declared += SheetTotal(cell);
        EXPECT_EQ(transfer[tie.taxType] - undeclared[tie.taxType], declared);
    }
    for (const auto& [taxType, amount] : transfer)
        if (!tied.count(taxType)) {
            EXPECT_EQ(amount, undeclared[taxType]) << taxType << ": on no 1908 row";
        }
    Summary(month);
    MABOSZTablakNyitasa();
    for (const MABOSZElteres& e : MABOSZElteresek(month, "E"))
        ADD_FAILURE() << e.hely << ": " << e.osszesites << " in the 1908A, " << e.lapokbol
                      << " on the sheets";
    MABOSZTablakZarasa();
}

// Every item a user types into a month's run, typed once into "Új jogcím"
// for an employee of its own beside one without it, and the month run to
// the papers. Each cell a changed row claims (the item's own cell of the
// income certificate, of the data sheet and of the monthly declaration, and
// those of the tax and contributions the run computed from it) changes by
// the rows' amounts; beyond those a paper changes only in the cells it
// computes from them. An item without a liability changes no row of the run
// but its own and the totals; one that claims no cell and bears no base
// changes no paper at all. What the month's transfer list asks the
// company to pay is what its 1908 declares.
TEST_F(ShippedCatalogue, EveryItemTypedInAMonthReachesExactlyThePapersItsFieldsName) {
    const Records items = Catalogue();
    for (const NotTyped& n : kNotTyped)
        for (const std::string& code : n.codes) EXPECT_TRUE(items.count(code)) << code << ": " << n.why;
    const std::string plain = "00000000001";
    const long long kWage = 400000, kAmount = 12340;
    Employee(plain, "2015.01.01", kWage);
    std::map<std::string, std::string> employeeOf;
    int n = 1;
    for (const auto& [code, item] : items) {
        if (!Typed(code)) continue;
        const std::string id = "000000" + std::to_string(10000 + ++n).substr(0, 5);
        employeeOf[code] = id;
        Employee(id, "2015.01.01", kWage);
    }
    // Simplified employment is saved with its public charge.
    const std::map<std::string, std::map<std::string, long long>> together = {{"281A", {{"281B", 1000}}}};
    {
        std::unique_ptr<TSzamfejtForm> form = PayrollForm(3);
        PayTyped(*form, plain, {});
        for (const auto& [code, id] : employeeOf) {
            std::map<std::string, long long> typed = {{code, kAmount}};
            if (together.count(code)) typed.insert(together.at(code).begin(), together.at(code).end());
            PayTyped(*form, id, typed);
        }
    }
    auto rows = SavedRows(3);
    EXPECT_EQ(MonthlyDeclarations(3), int(employeeOf.size()) + 1);
    const Records m30 = M30(), sheet = DataSheet(), monthly = MonthlyCells();

    auto placed = [](const Record& item, const char* row, const char* column) {
        const std::string r = item.at(row), c = os::UpperAscii(item.at(column));
        return r.empty() ? std::string() : r + c;
    };
    // The cells of a paper a row claims, with the share of its amount each
    // gets: the contributions' row 900 is the month's own row (on the data
    // sheet the year's as well), whose T column is an entrepreneur's; the
    // union fee the run deducts comes off the wages of row 1; the cost
    // column of a certificate cost-type item takes the amount beyond its
    // tax base.
    struct Paper {
        const char* name;
        const Records& records;
        std::function<std::map<std::string, long long>(const Record&, const Sums&)> cells;
    };
    const Paper papers[] = {
        {"M30", m30,
         [&](const Record& item, const Sums& d) {
             std::map<std::string, long long> out;
             const std::string cell = placed(item, "JC_ADOELSOR", "JC_ADOELOSZ");
             if (cell.rfind("900", 0) == 0) {
                 if (cell != "900T") out["M30_S903" + cell.substr(3)] += d.amount;
             } else if (!cell.empty()) {
                 out["M30_S" + cell] += d.amount;
                 if (cell == "55B") out["M30_S1D"] -= d.amount;
                 if (item.at("JC_ADOELKTG") == "C")
                     out["M30_S" + item.at("JC_ADOELSOR") + "C"] += d.amount - d.tax;
             }
             return out;
         }},
        {"adatlap", sheet,
         [&](const Record& item, const Sums& d) {
             std::map<std::string, long long> out;
             const std::string cell = placed(item, "JC_ADATLSOR", "JC_ADATLOSZL");
             if (cell.rfind("900", 0) == 0) {
                 out["S" + cell] += d.amount;
                 out["S903" + cell.substr(3)] += d.amount;
             } else if (!cell.empty()) {
                 out["S" + cell] += d.amount;
                 if (cell == "55B") out["S1D"] -= d.amount;
             }
             return out;
         }},
        // The cells of the 2019 form, not of the item's fields: an item
        // placed elsewhere fails here.
        {"1908M", monthly,
         [&](const Record& item, const Sums& d) {
             std::map<std::string, long long> out;
             const std::string cell = DeclaredCell(item.at("JC_KOD"));
             if (!cell.empty()) out[cell] += d.amount;
             return out;
         }},
    };
    for (const auto& [code, id] : employeeOf) {
        SCOPED_TRACE(code);
        const Record& item = items.at(code);
        std::map<std::string, Sums> delta;
        for (const auto& [c, s] : rows[id]) delta[c] = s;
        for (const auto& [c, s] : rows[plain]) {
            delta[c].amount -= s.amount;
            delta[c].tax -= s.tax;
            delta[c].contribution -= s.contribution;
        }
        std::erase_if(delta, [](const auto& d) { return d.second == Sums{}; });
        EXPECT_EQ(delta[code].amount, kAmount);
        const bool liable = std::any_of(std::begin(kLiabilities), std::end(kLiabilities),
                                        [&](const char* f) { return item.at(f) == "I"; });
        bool baseChanged = false;
        for (const auto& [c, d] : delta) {
            const bool typed = c == code || (together.count(code) && together.at(code).count(c));
            if (!typed && (d.tax != 0 || d.contribution != 0)) baseChanged = true;
            const bool byCode = kBaseByCode.count(code) && kBaseByCode.at(code).count(c);
            if (!liable && !typed && !byCode && (c < "748" || c > "757"))
                ADD_FAILURE() << c << " changed by " << d.amount << ", its bases by " << d.tax << " and "
                              << d.contribution;
        }
        for (const Paper& paper : papers) {
            SCOPED_TRACE(paper.name);
            ASSERT_TRUE(paper.records.count(id));
            std::map<std::string, long long> expected;
            for (const auto& [c, d] : delta)
                if (items.count(c))
                    for (const auto& [cell, amount] : paper.cells(items.at(c), d)) expected[cell] += amount;
            std::set<std::string> byCode;
            if (paper.name == std::string("1908M"))
                for (const auto& [c, d] : delta)
                    if (kMonthlyByCode.count(c))
                        byCode.insert(kMonthlyByCode.at(c).begin(), kMonthlyByCode.at(c).end());
            const auto changed = Changed(paper.records.at(id), paper.records.at(plain));
            for (const auto& [cell, amount] : expected)
                EXPECT_EQ(changed.count(cell) ? changed.at(cell) : 0, amount) << cell << " not reached";
            for (const std::string& cell : byCode) EXPECT_TRUE(changed.count(cell)) << cell << " not reached";
            std::set<std::string> reached;
            for (const auto& [cell, amount] : expected) reached.insert(RowOf(cell));
            for (const std::string& cell : byCode) reached.insert(RowOf(cell));
            for (const auto& [cell, d] : changed)
                if (!expected.count(cell) && !byCode.count(cell) &&
                    !ComputedByThePaper(paper.name, cell, reached, baseChanged))
                    ADD_FAILURE() << cell << " reached by " << d << ", which the item does not claim";
        }
    }
    ExpectTransfersDeclared(3);
}

// Every item of the catalogue names, where it is placed, a cell its paper
// has: the income certificate's, the data sheet's and the monthly
// declaration's; a deduction paid out is placed on none of them; and its
// monthly cell is the one the 2019 1908 gives it, a cell of that sheet.
TEST_F(ShippedCatalogue, EveryShippedItemsPlacementsNameCellsOfTheirPapers) {
    const Records items = Catalogue();
    for (const DeclaredItem& d : kDeclared2019) {
        SCOPED_TRACE(std::string(d.sheet) + " " + std::to_string(d.row) + d.column + ": " + d.what);
        ASSERT_TRUE(kSheetRows.count(d.sheet));
        EXPECT_GE(d.row, kSheetRows.at(d.sheet).first);
        EXPECT_LE(d.row, kSheetRows.at(d.sheet).second);
        const std::string cell = "S" + std::to_string(d.row) + d.column;
        const TableLayout* sheet = FindTableLayout(d.table);
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(std::any_of(sheet->fields.begin(), sheet->fields.end(),
                                [&](const FieldLayout& f) { return f.name == cell; }))
            << cell << " is not a cell of " << d.table;
        for (const std::string& code : d.codes) EXPECT_TRUE(items.count(code)) << code << " is not shipped";
    }
    std::set<std::string> m30Cells, sheetCells;
    for (const FieldLayout& f : FindTableLayout("M30")->fields) m30Cells.insert(f.name);
    for (const WorkField& f : AdatlapTabla().fields) sheetCells.insert(f.name);
    for (const auto& [code, item] : items) {
        SCOPED_TRACE(code);
        auto cell = [&](const char* row, const char* column) {
            const std::string r = item.at(row), c = item.at(column);
            EXPECT_EQ(r.empty(), c.empty()) << row << " and " << column;
            return r.empty() ? std::string() : "S" + r + os::UpperAscii(c);
        };
        const std::string m30 = cell("JC_ADOELSOR", "JC_ADOELOSZ"),
                          sheet = cell("JC_ADATLSOR", "JC_ADATLOSZL"),
                          monthly = cell("JC_HAVIBEVSOR", "JC_HAVIBEVOSZL");
        // Row 900 stands for the month's own row: the contributions
        // established (B) and withheld (D), an entrepreneur's base (T).
        const bool monthRow = m30 == "S900B" || m30 == "S900D" || m30 == "S900T";
        if (!m30.empty() && !monthRow) {
            EXPECT_TRUE(m30Cells.count("M30_" + m30)) << m30;
        }
        if (!sheet.empty()) {
            EXPECT_TRUE(sheetCells.count(sheet)) << sheet;
        }
        if (!monthly.empty()) {
            EXPECT_TRUE(FeltoltokodRendelheto(monthly)) << monthly;
        }
        EXPECT_EQ(monthly, DeclaredCell(code)) << "not the cell of the 2019 1908";
        const std::string& tipus = item.at("JC_TIPUS");
        if ((tipus == "3" || tipus == "4") && item.at("JC_KIFIZ") == "I") {
            EXPECT_TRUE(m30.empty() && sheet.empty() && monthly.empty()) << "a deduction on a paper";
        }
    }
}

// The fringe benefits a bookkeeper gives, typed in "Új jogcím" at 100 000
// each beside the same wages without one: a SZÉP card sub-account is taxed
// on its value, 15 % tax (334A) and 19.5 % SZHA (341A), 17.5 % from July; a
// certain specified benefit on 1.18 times it (334B 17 700, 341B 23 010 and
// 20 650). The employer bears them: the net pay is unchanged. The employee's
// 1908-09 carries them and the 1908A sums them into rows 2, 3 and 14 (in
// thousands).
TEST_F(ShippedCatalogue, TheShippedFringeBenefitsAreTaxedOnTheirValueAndDeclared) {
    const Records items = Catalogue();
    struct Case {
        const char* code;
        int month;
        long long tax, szha;
    };
    const Case cases[] = {{"260", 3, 15000, 19500}, {"261", 3, 15000, 19500}, {"262", 3, 15000, 19500},
                          {"263", 3, 17700, 23010}, {"261", 7, 15000, 17500}, {"263", 7, 17700, 20650}};
    const std::string plain = "00000000001";
    Employee(plain, "2015.01.01", 300000);
    int n = 1;
    std::vector<std::string> ids;
    for (size_t i = 0; i < std::size(cases); ++i) {
        ids.push_back("000000" + std::to_string(10000 + ++n).substr(0, 5));
        Employee(ids.back(), "2015.01.01", 300000);
    }
    for (int month : {3, 7}) {
        std::unique_ptr<TSzamfejtForm> form = PayrollForm(month);
        PayTyped(*form, plain, {});
        for (size_t i = 0; i < std::size(cases); ++i)
            if (cases[i].month == month) PayTyped(*form, ids[i], {{cases[i].code, 100000}});
    }
    std::map<int, Record> summary;
    std::map<int, Records> monthly;
    for (int month : {3, 7}) {
        ASSERT_GT(MonthlyDeclarations(month), 0);
        monthly[month] = MonthlyCells();
        summary[month] = Summary(month);
    }
    std::map<int, long long> tax, specifiedTax, szha;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.month));
        const Record& item = items.at(c.code);
        const bool specified = std::string(c.code) == "263";
        EXPECT_EQ(item.at("JC_TERMJUTADO"), "I");
        EXPECT_EQ(item.at("JC_SZHANEMKEDV"), specified ? "I" : "N");
        EXPECT_EQ(item.at("JC_KIFIZ"), "N");
        auto saved = SavedRows(c.month);
        std::map<std::string, Sums>&rows = saved[ids[i]], &without = saved[plain];
        EXPECT_EQ(rows[specified ? "334B" : "334A"].amount, c.tax);
        EXPECT_EQ(rows[specified ? "341B" : "341A"].amount, c.szha);
        EXPECT_EQ(rows["750"].amount, without["750"].amount);
        const Record& cells = monthly[c.month].at(ids[i]);
        EXPECT_EQ(Number(cells, specified ? "L09_TERMJUTADONKEDV" : "L09_TERMJUTADOKEDV"), c.tax);
        EXPECT_EQ(Number(cells, specified ? "L09_SZHATERMNKEDV" : "L09_SZHATERMKEDV"), c.szha);
        (specified ? specifiedTax : tax)[c.month] += c.tax;
        szha[c.month] += c.szha;
    }
    auto thousands = [](long long v) { return std::to_string((v + 500) / 1000); };
    for (int month : {3, 7}) {
        SCOPED_TRACE(month);
        EXPECT_EQ(summary[month].at("S2C"), thousands(specifiedTax[month]));
        EXPECT_EQ(summary[month].at("S3C"), thousands(tax[month]));
        EXPECT_EQ(summary[month].at("S14C"), thousands(szha[month]));
    }
}

// A company that starts with the program in July: P (300 000 a month, one
// child) and Q (600 000 from 1 April) have January to June brought forward
// month by month, July to December run. Each month of P: tax 45 000 less the
// allowance 10 000 of 66 670 of base; contributions 10 + 4 + 3 % = 51 000 of
// 300 000. Of Q: tax 90 000, contributions 102 000.
TEST_F(ShippedCatalogue, ACompanyStartingInJulyBringsItsFirstHalfYearForward) {
    const std::string p = "00000000001", q = "00000000002";
    Employee(p, "2015.01.01", 300000, V(66670.0));
    Employee(q, "2019.04.01", 600000);
    {
        auto form = testsupport::OpenActive<THozottAdatokForm>();
        for (int month = 1; month <= 6; ++month) {
            const std::string base = std::to_string(850 + month);
            BringForward(*form, p, month,
                         {{"800", 300000},
                          {"810", 35000},
                          {"811", 66670},
                          {"815", 51000},
                          {"816", 51000},
                          {base, 300000}});
            if (month >= 4)
                BringForward(
                    *form, q, month,
                    {{"800", 600000}, {"810", 90000}, {"815", 102000}, {"816", 102000}, {base, 600000}});
        }
        dialogs.Answer(ui::Yes);  // "Valóban kilép a törzskezelésből?"
        form->BitBtn10->click();
    }
    for (int month = 1; month <= 6; ++month) EXPECT_EQ(MonthlyDeclarations(month), 0) << month;
    for (int month = 7; month <= 12; ++month) {
        Pay(p, month);
        Pay(q, month);
    }
    EXPECT_EQ(MonthlyDeclarations(7), 2);

    struct Expected {
        const std::string& id;
        long long wage, tax, allowance, contributions;
        int first;
    };
    const Expected expected[] = {{p, 300000, 420000, 800040, 51000, 1}, {q, 600000, 810000, 0, 102000, 4}};
    const Records m30 = M30(), sheet = DataSheet();
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.id);
        ASSERT_TRUE(m30.count(e.id));
        ASSERT_TRUE(sheet.count(e.id));
        const int months = 13 - e.first;
        for (const auto& [record, prefix] :
             {std::pair{&m30.at(e.id), "M30_S"}, std::pair{&sheet.at(e.id), "S"}}) {
            const Record& r = *record;
            const std::string s = prefix;
            EXPECT_EQ(Number(r, s + "1D"), months * e.wage);
            EXPECT_EQ(Number(r, s + "18D"), months * e.wage);
            EXPECT_EQ(Number(r, s + "65B"), e.tax);
            EXPECT_EQ(Number(r, s + "610B"), e.allowance);
            for (int month = 1; month <= 12; ++month) {
                const std::string row = s + std::to_string(900 + month);
                const bool paid = month >= e.first;
                EXPECT_EQ(Number(r, row + "A"), paid ? e.wage : 0) << row;
                EXPECT_EQ(Number(r, row + "B"), paid ? e.contributions : 0) << row;
                EXPECT_EQ(Number(r, row + "C"), 0) << row;
                EXPECT_EQ(Number(r, row + "D"), paid ? e.contributions : 0) << row;
            }
            EXPECT_EQ(Number(r, s + "913A"), months * e.wage);
            EXPECT_EQ(Number(r, s + "913B"), months * e.contributions);
            EXPECT_EQ(Number(r, s + "913C"), 0);
            EXPECT_EQ(Number(r, s + "913D"), months * e.contributions);
        }
        EXPECT_EQ(m30.at(e.id).at("M30_S0A"), "I");  // printed "Hozott: Igen"
        EXPECT_EQ(sheet.at(e.id).at("S0"), "I");
    }
}

// A 300 000 earner without allowances with a garnishment of 33 %: the
// garnishment base is 300 000 less the tax 45 000, the pension 30 000, the
// health 12 000 and 9 000 and the labour-market 4 500 contribution, 199 500;
// 33 % of it 65 835, payable 133 665. The bank files transfer it to the
// beneficiary's account, and the obligations sheet lists it.
TEST_F(ShippedCatalogue, AGarnishmentOfAThirdIsWithheldTransferredAndListed) {
    const std::string id = "00000000001";
    Employee(id, "2015.01.01", 300000);
    AddRows("RJogcim_001",
            {"RJ_DGTORZSSZAM", "RJ_JCKOD", "RJ_SORSZAM", "RJ_DGNEV", "RJ_SZAZ", "RJ_HATAROZAT", "RJ_KEDVNEV",
             "RJ_KEDVSZAMLASZ"},
            {{id, "401", 1, "Dolgozó 0001", 33.0, "V.1234/2019", "Végrehajtó Iroda",
              "11773016-11111111-22222222"}});
    const std::map<std::string, double> rows = Computed(id, 3);
    EXPECT_EQ(rows.at("401"), 65835);
    EXPECT_EQ(rows.at("750"), 133665);
    Pay(id, 3);

    struct Bank {
        std::function<std::unique_ptr<TBankiUtalasForm>()> make;
        bool batch;
    };
    const Bank banks[] = {{[] { return std::make_unique<TBankiUtForm>(); }, false},
                          {[] { return std::make_unique<TBankiUtMKBForm>(); }, true},
                          {[] { return std::make_unique<TBankiUtBPBForm>(); }, true}};
    // Every bank's file sends the saved row to the bailiff it was computed
    // for, with his account, whatever became of the standing item since.
    const auto send = [&](const char* since) {
        SCOPED_TRACE(since);
        for (const Bank& bank : banks) {
            std::unique_ptr<TBankiUtalasForm> form = bank.make();
            if (bank.batch) {
                form->Edit("Edit1")->setText("ABC");
                form->Edit("MaskEdit1")->setText("7");
            }
            Show(*form);
            form->Edit("MaskEdit7")->setText("401");
            form->DateEdit("DateEdit3")->SetDateValue(PayDay(3));
            form->NyomtatasMehet();
            std::string path;
            dialogs.Then([&](const ui::DialogRequest& r) {
                path = r.value.toStdString();
                return ui::DialogAnswer{ui::Ok, r.value, 0};
            });
            dialogs.Answer(ui::Ok);  // "A küldés befejeződött!"
            form->BitBtn1->click();
            EXPECT_TRUE(dialogs.Shown().back().text.startsWith("A küldés befejeződött!"))
                << dialogs.Shown().back().text.toStdString();
            const std::string file = os::ReadFile(path);
            std::filesystem::remove(path);
            EXPECT_NE(file.find("117730161111111122222222"), std::string::npos) << path;
            EXPECT_NE(file.find("65835"), std::string::npos) << path;
            EXPECT_NE(file.find("V\x82grehajt\xa2 Iroda"), std::string::npos) << path;
            EXPECT_EQ(file.find("M\xa0sodik"), std::string::npos) << path;
        }
    };
    send("as computed");

    TList_MunkigForm form;
    Show(form);
    form.SetValue("MaskEdit1", "000001");
    form.SetValue("MaskEdit2", "000001");
    form.Frissit();
    const std::vector<QStringList> pages = Run(form, form.BitBtn12);
    ASSERT_EQ(pages.size(), 1u) << pagesText;
    EXPECT_TRUE(pages[0].contains("Letiltási kötelezettségek darabszáma : | 1")) << pagesText;
    EXPECT_TRUE(pages[0].contains("401 | Végrehajtó Iroda | 11773016-11111111-22222222")) << pagesText;

    {
        db::Query q;
        q.DatabaseName = AktualisAlias;
        q.SetSQL("DELETE FROM RJogcim_001");
        q.ExecSQL();
    }
    send("the standing item deleted");
    AddRows("RJogcim_001", {"RJ_DGTORZSSZAM", "RJ_JCKOD", "RJ_SORSZAM", "RJ_DGNEV", "RJ_SZAZ", "RJ_KEDVNEV"},
            {{id, "401", 1, "Dolgozó 0001", 33.0, "Második Végrehajtó Iroda"}});
    send("a standing item for another bailiff");
}

// The data sheet's refresh of the pay items beside the company's own item
// from "800", made in "Törzskezelés/Jogcím" for wages brought forward, which
// saved rows use: the item stays, the closing message names it, and the
// income certificate is what it was. An own item no row uses is replaced.
TEST_F(ShippedCatalogue, TheDataSheetsRefreshKeepsAnOwnBroughtForwardItemThatRowsUse) {
    const std::string id = "00000000001";
    Employee(id, "2015.01.01", 300000);
    AddRows("Jogcim_001",
            {"JC_KOD", "JC_NEV", "JC_TIPUS", "JC_SZAMKEP", "JC_ADOELSOR", "JC_ADOELOSZ", "JC_ADATLSOR",
             "JC_ADATLOSZL"},
            {{"899", "Saját hozott bér", "0", "08", 1, "D", 1, "D"},
             {"898", "Saját, nem használt", "0", "08", 1, "D", 1, "D"}});
    BroughtRow(id, 3, "899", 8001, 1800000);
    Pay(id, 7);
    const Records before = M30();
    ASSERT_EQ(Number(before.at(id), "M30_S1D"), 2100000);

    TList_AdatlapForm form;
    Show(form);
    dialogs.Answer(ui::Ok);
    form.BitBtn3->click();  // "Jogcímek aktualizálása"
    EXPECT_EQ(dialogs.Shown().back().text.toStdString(),
              "A jogcímek aktualizálása megtörtént\rA számfejtett sorok által használt hozott jogcímek "
              "változatlanul megmaradtak:\r899 Saját hozott bér");
    form.close();
    const Records items = Catalogue();
    ASSERT_TRUE(items.count("899"));
    EXPECT_EQ(items.at("899").at("JC_ADOELSOR"), "1");
    EXPECT_EQ(items.at("899").at("JC_ADATLSOR"), "1");
    EXPECT_FALSE(items.count("898"));
    EXPECT_TRUE(items.count("800"));  // the shipped ones come in
    EXPECT_EQ(M30(), before);
    EXPECT_EQ(Number(DataSheet().at(id), "S1D"), 2100000);
}

// Wages of December paid after 10 January of the next year are the next
// year's income. Szabó Ilona's December bonus of 50 000 (item 121), saved
// with the payment date 2020.01.20 as an earlier release let it, is in no
// paper of 2019: each is what it was without it, and each run names it.
TEST_F(ShippedCatalogue, ARowPaidAfterTheTenthOfJanuaryIsInNoPaperOfTheYear) {
    const std::string id = "00000000001";
    // 260 000 a month to October, 268 000 in November, 264 000 in December.
    Employee(id, "2015.01.01", 260000);
    AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NEV", "DG_NYENYIJOGVKOD"}, {{id, "Szabó Ilona", "01"}});
    for (int month = 1; month <= 12; ++month) {
        if (month >= 11)
            AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_ALAPBER"}, {{id, month == 11 ? 268000.0 : 264000.0}});
        Pay(id, month);
    }
    const std::string named =
        "A(z) \"00000000001\" törzsszámú dolgozó 2020.01.20 kifizetési dátumú sorai a 2020. év jövedelmei, a "
        "2019. évi összesítésbe nem kerültek be!";

    // The papers as a bookkeeper runs them; `late` when the run names the row.
    struct Papers {
        Records m30, dataSheet, december;
        Record summary;
        std::string nyenyi, certificate;
    };
    const auto papers = [&](bool late) {
        Papers out;
        const size_t shown = dialogs.Shown().size();
        DM1->TableErtekkeszlet->Open();
        DM1->TableM30->Open();
        const std::vector<LatePayment> left =
            M30osszesit({"000001", "000001", "00000000001", "99999999999"}, "2019");
        DM1->TableM30->Close();
        DM1->TableErtekkeszlet->Close();
        EXPECT_EQ(left.size(), late ? 1u : 0u);
        if (!left.empty()) {
            EXPECT_EQ(LatePaymentsText(left).toStdString(), named);
        }
        out.m30 = testsupport::TableRecords("M30_001");

        if (late) dialogs.Answer(ui::Ok);
        out.dataSheet = DataSheet();

        std::vector<std::string> lines;
        EXPECT_EQ(MonthlyDeclarations(12, [&lines](const std::string& line) { lines.push_back(line); }), 1);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), named), late ? 1 : 0);
        out.december = MonthlyCells();
        {
            TMABOSZosszesitesForm form;
            Show(form);
            if (late) dialogs.Answer(ui::Ok);
            dialogs.Answer(ui::Ok);  // "Az összesítés befejeződött!"
            form.BitBtn1->click();
        }
        out.summary = Summary(12);

        const auto pages = [&](ListForm& form) {
            Show(form);
            if (late) dialogs.Answer(ui::Ok);
            Run(form);
            return pagesText;
        };
        {
            TList_NYENYIForm form;
            out.nyenyi = pages(form);
        }
        {
            TList_FogligForm form;
            out.certificate = pages(form);
        }
        std::vector<std::string> told;
        for (size_t i = shown; i < dialogs.Shown().size(); ++i) told.push_back(dialogs.Text(i));
        // The data sheet, the 1908A, NYENYI and the certificate.
        EXPECT_EQ(std::count(told.begin(), told.end(), named), late ? 4 : 0);
        return out;
    };
    const Papers without = papers(false);
    EXPECT_EQ(Number(without.m30.at(id), "M30_S1D"), 3132000);
    EXPECT_EQ(Number(without.m30.at(id), "M30_S65B"), 469800);
    // Sections 9.6, 9.8 and 9.9 of NYENYI; the contributions' certificate.
    EXPECT_NE(without.nyenyi.find("76 3132000 | 102 0 | 124 313200 | 144 313200"), std::string::npos)
        << without.nyenyi;
    for (const char* line :
         {"bruttó összege : | 140 3132000", "munkaerőpiaci járulék : | 140 46980", "(Term) : | 140 125280",
          "(Pénz) : | 140 93960", "nyugdíjjárulék : | 140 313200"})
        EXPECT_NE(without.certificate.find(line), std::string::npos) << line << "\n" << without.certificate;

    // The bonus as the payroll computed and saved it under that date.
    payroll::RunLoader loader({AktualisAlias, "TR18", "001", 2019});
    payroll::RunContext ctx = loader.Load(id, 12, os::EncodeDate(2020, 1, 20));
    ctx.message = [](payroll::MessageKind, const std::string&) {};
    ctx.HonapSzamfejtve = payroll::MonthAlreadyComputed(ctx);
    payroll::PayrollRun run(ctx);
    payroll::Szamf(run);
    ASSERT_TRUE(enginetest::TypeRow(run, ctx, "121", 50000));
    db::Table table;
    table.DatabaseName = AktualisAlias;
    table.TableName = "Szamfejt_001";
    const std::vector<payroll::SzamfejtRow> startedFrom = payroll::SavedMonthRows(ctx);
    payroll::SaveRun(run, table, &startedFrom, {});

    const Papers with = papers(true);
    EXPECT_EQ(Changed(with.m30.at(id), without.m30.at(id)), (std::map<std::string, long long>{}));
    EXPECT_EQ(with.dataSheet, without.dataSheet);
    EXPECT_EQ(with.december, without.december);
    EXPECT_EQ(with.summary, without.summary);
    EXPECT_EQ(with.nyenyi, without.nyenyi);
    EXPECT_EQ(with.certificate, without.certificate);
}

}  // namespace

namespace late {

// A row as an earlier release saved it beside the run's, one of each kind
// the papers read: wages, sick pay and a child-care fee over days without
// contribution, simplified employment and its public charge, a commission,
// the training levy, withheld contribution and tax, brought-forward sick pay,
// income under the simplified public-burden contribution.
struct RowKind {
    const char* code;
    double amount, taxBase, contributionBase;
    bool period;
};
// clang-format off
const RowKind kKinds[] = {
    {"101",  30000, 30000, 30000,  false}, {"121",  50000, 50000, 50000, false},
    {"200",  12000, 12000, 0,      true},  {"205",  40000, 40000, 0,     true},
    {"281A", 10000, 0,     0,      true},  {"281B", 1000,  0,     0,     false},
    {"130",  20000, 20000, 20000,  false}, {"351",  2500,  0,     166667, false},
    {"300",  3000,  0,     0,      false}, {"320",  4500,  0,     0,     false},
    {"820",  9000,  9000,  0,      true},  {"282A", 15000, 15000, 0,     false},
};
// clang-format on

struct Row {
    const RowKind* kind;
    std::string employee;
    int month;
    double paid;
};

// What the papers hold: each paper's cells or bytes as text, and the late
// rows each named, as its sentences.
struct Papers {
    std::map<std::string, std::string> totals, named;
};

std::string Text(const Records& records) {
    std::string out;
    for (const auto& [key, fields] : records)
        for (const auto& [field, value] : fields) out += key + " " + field + "=" + value + "\n";
    return out;
}

}  // namespace late

// Rows paid outside the year's payment dates, after 2020.01.10 or before
// 2019.01.01, as an earlier release saved them, of every kind, in March and
// in December, beside rows of the same kinds paid on the year's first day,
// the day before its last and on the last, two payments of one month among
// them: no paper of the year counts a row paid outside it, and each run
// names each one it leaves out; a row paid within the year counts and is
// named by none. The papers: the M30, K30 and K32 totals, the data sheet,
// NYENYI and its file, the certificates of contributions and of the
// simplified public-burden contribution, the 1908M of the rows' months (named
// by its run) with its file and the 1908A, the training levy's file and the
// sole trader's return.
TEST_F(ShippedCatalogue, NoPaperCountsARowPaidOutsideTheYearAndEachNamesIt) {
    for (const char* t : {"K30", "K32"}) ASSERT_TRUE(TablaSablonbol(t, "001"));
    const std::vector<std::string> ids = {"00000000001", "00000000002"};
    for (const std::string& id : ids) {
        Employee(id, "2015.01.01", 300000);
        AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_NYENYIJOGVKOD"}, {{id, "01"}});
    }
    // The first employee is the sole trader whose own return is filed.
    AddRows("Cegek", {"CG_KOD", "CG_EVADOAZ"}, {{"001", "8000000001"}});
    const int months[] = {3, 12};
    for (const std::string& id : ids)
        for (int month = 1; month <= 12; ++month) Pay(id, month);
    const Records items = Catalogue();

    std::vector<late::Row> rows;
    int number = 900;
    const auto insert = [&](const late::Row& r) {
        const int first = r.kind->period ? 3 : 0;
        AddRows(
            "Szamfejt_001",
            {"SF_DGTORZSSZAM", "SF_DGMHKOD", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_SORSZAM",
             "SF_RJSORSZAM", "SF_OSSZEG", "SF_ADOALAP", "SF_JARALAP", "SF_JCTIPUS", "SF_TOL", "SF_IG",
             "SF_NAP"},
            {{r.employee, "000001", r.month, os::DateToText(r.paid), r.kind->code, ++number, 0,
              r.kind->amount, r.kind->taxBase, r.kind->contributionBase,
              items.at(r.kind->code).at("JC_TIPUS"), first ? V(os::EncodeDate(2019, r.month, first)) : V(),
              first ? V(os::EncodeDate(2019, r.month, first + 4)) : V(), first ? V(5) : V()}});
        rows.push_back(r);
    };
    // The year's income, told here rather than asked of the code under test.
    const auto paidInYear = [](const late::Row& r) {
        return r.paid >= os::EncodeDate(2019, 1, 1) && r.paid <= os::EncodeDate(2020, 1, 10);
    };
    const auto lateOnes = [&](const std::function<bool(const late::Row&)>& of) {
        std::set<LatePayment> out;
        for (const late::Row& r : rows)
            if (!paidInYear(r) && of(r)) out.insert({r.employee, r.paid});
        return std::vector<LatePayment>(out.begin(), out.end());
    };
    const auto sentences = [](const std::vector<LatePayment>& late) {
        return LatePaymentsText(late).toStdString();
    };

    // Each paper as a bookkeeper runs it: its totals, and what it named.
    const auto papers = [&] {
        late::Papers out;
        const std::vector<LatePayment> all = lateOnes([](const late::Row&) { return true; });
        // A run that names `late` (when any) in a message box.
        const auto told = [&](const std::vector<LatePayment>& late, const std::function<void()>& run) {
            const size_t shown = dialogs.Shown().size();
            if (!late.empty()) dialogs.Answer(ui::Ok);
            run();
            std::string text;
            for (size_t i = shown; i < dialogs.Shown().size(); ++i)
                if (dialogs.Text(i).find(" év jövedelmei, a 2019. évi") != std::string::npos)
                    text += dialogs.Text(i);
            return text;
        };
        {
            DM1->TableErtekkeszlet->Open();
            DM1->TableM30->Open();
            out.named["M30"] =
                sentences(M30osszesit({"000001", "000001", "00000000001", "99999999999"}, "2019"));
            DM1->TableM30->Close();
            DM1->TableErtekkeszlet->Close();
            out.totals["M30"] = late::Text(testsupport::TableRecords("M30_001"));
        }
        const K30Ranges ranges{"000001", "000001", "00000000001", "99999999999"};
        for (db::Table* t : {DM1->TableK30, DM1->TableK32}) {
            t->Open();
            const bool k30 = t == DM1->TableK30;
            out.named[k30 ? "K30" : "K32"] =
                sentences(k30 ? K30osszesit(*t, ranges, true, "2019") : K32osszesit(*t, ranges, "2019"));
            t->Close();
            out.totals[k30 ? "K30" : "K32"] =
                late::Text(testsupport::TableRecords(k30 ? "K30_001" : "K32_001"));
        }
        out.named["adatlap"] = told(all, [&] { out.totals["adatlap"] = late::Text(DataSheet()); });
        const auto list = [&](ListForm& form) {
            Show(form);
            return told(all, [&] { Run(form); });
        };
        {
            TList_NYENYIForm form;
            out.named["NYENYI"] = list(form);
            out.totals["NYENYI"] = pagesText;
        }
        {
            TList_FogligForm form;
            out.named["igazolás"] = list(form);
            out.totals["igazolás"] = pagesText;
        }
        for (const std::string& id : ids) {
            TList_EKHOigazolasForm form;
            Show(form);
            form.SetValue("MaskEdit5", V(id));
            form.Frissit();
            out.named["EKHO " + id] =
                told(lateOnes([&id](const late::Row& r) { return r.employee == id; }), [&] { Run(form); });
            out.totals["EKHO " + id] = pagesText;
        }
        {
            TMemoryData set;
            for (db::Table* t : {DM1->TableErtekkeszlet, DM1->TableMhely, DM1->TableJogcim, DM1->TableDolgozo,
                                 DM1->TableSzamfejt, DM1->TableCegek})
                t->Open();
            std::set<LatePayment> named;
            NyenyiFolyamat f;
            f.kesoi = [&named](const std::string& t, double d) { named.insert({t, d}); };
            NyenyiRekordokFeltolt(set, {"000000", "999999", "00000000000", "99999999999"}, f);
            out.named["NYENYI fájl"] = sentences({named.begin(), named.end()});
            for (set.First(); !set.Eof(); set.Next())
                for (int i = 0; i < set.FieldCount(); ++i)
                    out.totals["NYENYI fájl"] += set.Fields(i).AsString() + "|";
        }
        for (int month : months) {
            const std::string m = std::to_string(month);
            std::string lines;
            MonthlyDeclarations(month, [&lines](const std::string& line) {
                if (line.find(" év jövedelmei, a 2019. évi") != std::string::npos)
                    lines += (lines.empty() ? "" : "\n") + line;
            });
            out.named["1908M " + m] = lines;
            out.totals["1908M " + m] = late::Text(MonthlyCells());
            out.totals["1908A " + m] = late::Text({{m, Summary(month)}});
            MABOSZTablakNyitasa();
            MABOSZOsszesit({month, "E", {}, {}});
            MABadatszKellekek a;
            a.honap = month;
            a.jelleg = "E";
            a.fajl = AdatszolgMappa("2019", "MAB") + "001_" + m + "_E.xml";
            EXPECT_EQ(AdatszolgaltatasIras(a), MABadatszEredmeny::Kesz) << month;
            MABOSZTablakZarasa();
            out.totals["1908 fájl " + m] = testsupport::ReadBytes(a.fajl);
            {
                TMABadatszSzakkepzesiForm form;
                Show(form);
                form.MaskEdit1->setText(QString::number(month));
                const std::string path = S(form.Edit4->text());
                std::filesystem::remove(path);  // a new file, not asked about
                out.named["szakképzési " + m] =
                    told(lateOnes([month](const late::Row& r) { return r.month == month; }), [&] {
                        dialogs.Answer(ui::Ok);
                        form.BitBtn1->click();
                    });
                out.totals["szakképzési " + m] = testsupport::ReadBytes(path);
            }
        }
        {
            EVKellekek k;
            k.m1 = 1;
            k.m2 = 12;
            k.torzsszam = ids[0];
            k.fajl = AdatszolgMappa("2019", "MAB") + "001EV_01_12_E.xml";
            DM1->TableCegek->Open();
            EXPECT_TRUE(LocateCompany());
            EXPECT_TRUE(DM1->TableDolgozo->Locate("DG_TORZSSZAM", ids[0]));
            std::string lines;
            for (const std::string& line : EVAdatszolgaltatasIras(k))
                if (line.find(" év jövedelmei, a 2019. évi") != std::string::npos)
                    lines += (lines.empty() ? "" : "\n") + line;
            out.named["1958"] = lines;
            out.totals["1958"] = testsupport::ReadBytes(k.fajl);
        }
        return out;
    };
    // The year's first payment date, the day before its last and the day
    // itself; two dates after it and two before the year (20181231 a slip
    // of the year typed for 20191231).
    const double datesInYear[] = {os::EncodeDate(2019, 1, 1), os::EncodeDate(2020, 1, 9),
                                  os::EncodeDate(2020, 1, 10)};
    const double datesOutside[] = {os::EncodeDate(2020, 1, 11), os::EncodeDate(2020, 2, 15),
                                   os::EncodeDate(2018, 12, 31), os::EncodeDate(2018, 3, 20)};
    const late::Papers none = papers();
    for (const auto& [paper, named] : none.named) EXPECT_EQ(named, "") << paper;

    // Each trial: rows paid in the year, the papers; then rows paid outside
    // it, one on each of those dates, of the same kinds, employees and months
    // (one beside an in-year row of its kind), and the papers again.
    for (unsigned seed : {11u, 29u, 47u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&random](size_t n) {
            return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(random));
        };
        std::vector<late::Row> wanted;
        for (int i = 0; i < 4; ++i) {
            const late::RowKind* kind = &late::kKinds[pick(std::size(late::kKinds))];
            const std::string& id = ids[pick(ids.size())];
            const int month = months[pick(std::size(months))];
            wanted.push_back({kind, id, month, datesInYear[pick(std::size(datesInYear))]});
            wanted.push_back({i == 0 ? kind : &late::kKinds[pick(std::size(late::kKinds))],
                              i == 0 ? id : ids[pick(ids.size())],
                              i == 0 ? month : months[pick(std::size(months))], datesOutside[i]});
        }
        for (const late::Row& r : wanted)
            if (paidInYear(r)) insert(r);
        const late::Papers inYear = papers();
        EXPECT_NE(inYear.totals, none.totals);
        for (const auto& [paper, named] : inYear.named) EXPECT_EQ(named, "") << paper;
        for (const late::Row& r : wanted)
            if (!paidInYear(r)) insert(r);
        const late::Papers withLate = papers();

        for (const auto& [paper, totals] : inYear.totals)
            EXPECT_EQ(withLate.totals.at(paper), totals) << paper;
        const auto all = [](const late::Row&) { return true; };
        std::map<std::string, std::vector<LatePayment>> expected = {
            // The M30 names the rows it would have placed.
            {"M30", lateOnes([&](const late::Row& r) {
                 const Record& item = items.at(r.kind->code);
                 return !item.at("JC_ADOELSOR").empty() && !item.at("JC_ADOELOSZ").empty();
             })},
            {"K30", lateOnes(all)},
            {"K32", lateOnes(all)},
            {"adatlap", lateOnes(all)},
            {"NYENYI", lateOnes(all)},
            {"igazolás", lateOnes(all)},
            {"NYENYI fájl", lateOnes(all)},
            {"1958", lateOnes([&](const late::Row& r) { return r.employee == ids[0]; })}};
        for (const std::string& id : ids)
            expected["EKHO " + id] = lateOnes([&id](const late::Row& r) { return r.employee == id; });
        for (int month : months) {
            const auto ofMonth = lateOnes([month](const late::Row& r) { return r.month == month; });
            expected["1908M " + std::to_string(month)] = ofMonth;
            expected["szakképzési " + std::to_string(month)] = ofMonth;
        }
        EXPECT_EQ(withLate.named.size(), expected.size());
        for (const auto& [paper, late] : expected)
            EXPECT_EQ(withLate.named.at(paper), sentences(late)) << paper;

        db::Query q;
        q.DatabaseName = AktualisAlias;
        q.SetSQL("DELETE FROM Szamfejt_001 WHERE SF_SORSZAM > 900");
        q.ExecSQL();
        rows.clear();
    }
    // Without the trials' rows every paper is as it was.
    const late::Papers cleared = papers();
    for (const auto& [paper, totals] : none.totals) EXPECT_EQ(cleared.totals.at(paper), totals) << paper;
}

/*
 * Builds one work-table record per employee from payroll rows for the data-sheet list, and runs
 * that list from its form. Mezok fixes the record's columns, Helyek maps each column name to its
 * position, and Lap reads and writes the cells of one record by name. AdatlapSorok walks the
 * payroll rows sorted by employee. Each amount paid in the processing year goes through Elhelyez
 * to the cell named by its pay item's placement, and MezoertekSzamol then derives the totals. The
 * form loads pay-item placements when item "100" has none, and BitBtn1Click fills the table before
 * previewing the report.
 */
#include "lists/occasional/List_Adatlap.h"

#include <QBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>

#include "core/JogcimHelyek.h"
#include "core/LatePayments.h"
#include "core/StartValues.h"
#include "core/helpers/PaymentYear.h"
#include "core/helpers/SegedUnit.h"
#include "core/helpers/TaxRate.h"
#include "lists/occasional/List_AdatlapQR.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtString.h"

namespace {

// Declares the form's two parameters, the tables that must be open, and the single progress bar
// that TablaLetrehoz drives.
ListDecl AdatlapDecl() {
    ListDecl s;
    s.objectName = "List_AdatlapForm";
    s.caption = QStringLiteral("Eseti listák/Adatlap");
    ParamField munkahely = params::Munkahely();
    munkahely.hidden = true;  // defaulted and required, not used by the data
    s.fields = {munkahely, params::Dolgozo()};
    s.tables = {&TDM1::TableMhely, &TDM1::TableJogcim, &TDM1::TableDolgozo, &TDM1::TableSzamfejt,
                &TDM1::TableCegek};
    s.progressBars = 1;
    s.lastEdit = "MaskEdit6";
    return s;
}

// The comparison is between strings, not numbers. "800" and "900" count as brought forward, and so
// do "81" and "9". "1000" does not, because '1' sorts before '8'.
bool BroughtForward(const std::string& code) { return code >= "800"; }

// The company's address as the sheet prints it, and its work field as wide.
const std::vector<std::string> kCegCim = {"CG_IRSZ",      "CG_VAROS",  "CG_KOZTER",
                                          "CG_KOZTERJEL", "CG_HAZSZ",  "CG_EPULET",
                                          "CG_LEPCSOHAZ", "CG_EMELET", "CG_AJTO"};

// The column layout is built once, on first call. Cell names join "S", a row number and a column
// letter, so cells("2", "BCD") yields the integer cells S2B, S2C and S2D. The A column of rows 2,
// 3, 6 and 7 is a one-character text flag.
const std::vector<WorkField>& Mezok() {
    using T = db::FieldType;
    static const std::vector<WorkField> mezok = [] {
        // Names are handed over as c_str() pointers. A deque never moves its existing elements on
        // push_back, so pointers taken for earlier names stay valid as more are added.
        static std::deque<std::string> nevek;  // keeps the generated names alive
        std::vector<WorkField> m = {
            {"DOLGKOD", T::String, 11},         {"DOLGNEV", T::String, 30},
            {"DOLGTITULUS", T::String, 6},      {"DOLGADOAZON", T::String, 11},
            {"DOLGNYUGTORZSSZ", T::String, 10}, {"DOLGSZULDAT", T::Date},
            {"DOLGSZULHELY", T::String, 20},    {"DOLGCIM", T::String, 152},
            {"DOLGKILEPDAT", T::Date},          {"MNYP", T::String, 4},
            {"CEGNEV", T::String, 60},          {"CEGCIM", T::String, CimHossz("Cegek", kCegCim)},
            {"CEGADOSZ", T::String, 11},        {"S0", T::String, 1},
        };
        auto add = [&](const std::string& name, T type, int size = 0) {
            nevek.push_back(name);
            m.push_back({nevek.back().c_str(), type, size});
        };
        auto cells = [&](const std::string& row, const std::string& columns) {
            for (char c : columns) add("S" + row + c, T::Integer);
        };
        cells("1", "D");
        for (const char* row : {"2", "3"}) add(std::string("S") + row + "A", T::String, 1), cells(row, "BCD");
        cells("4", "D");
        cells("5", "D");
        for (const char* row : {"6", "7"}) add(std::string("S") + row + "A", T::String, 1), cells(row, "BCD");
        for (const char* row : {"8", "14", "16", "17"}) cells(row, "BCD");
        cells("18", "D");
        cells("65", "B");
        for (const char* row : {"165", "167", "168", "173"}) cells(row, "BCDE");
        add("S175A", T::String, 20);
        cells("175", "BCDE");
        cells("176", "BCDE");
        cells("67", "E");
        add("S610A", T::String, 1);
        cells("610", "B");
        add("S611A", T::String, 1);
        cells("611", "B");
        add("S45A", T::Date);
        add("S45C", T::Date);
        cells("45", "B");
        cells("55", "B");
        cells("56", "AB");
        cells("57", "B");
        // Row 900 collects the yearly figures that Elhelyez adds beside each month row 901..912.
        // Row 913 receives the sum of those month rows from MezoertekSzamol.
        for (int row = 900; row <= 913; ++row) cells(std::to_string(row), "ABCD");
        return m;
    }();
    return mezok;
}

// This name-to-position index over Mezok is built once. Lap uses it for every lookup, so a cell
// can be read or written only if its name appears in Mezok.
const std::map<std::string, size_t>& Helyek() {
    static const std::map<std::string, size_t> helyek = [] {
        std::map<std::string, size_t> h;
        for (size_t i = 0; i < Mezok().size(); ++i) h[Mezok()[i].name] = i;
        return h;
    }();
    return helyek;
}

// A placement naming a cell the work table does not have.
struct NincsMezo : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// AdatlapSorok zeroes exactly these cells, so Lap::Add on them starts from 0 rather than from
// null.
bool EgeszMezo(size_t i) { return Mezok()[i].type == db::FieldType::Integer; }

// The cells of one employee's record by name.
class Lap {
public:
    explicit Lap(db::Record& r) : r_(r) {}
    // The position of a field; a name the table lacks raises the engine's text.
    static size_t Hely(const std::string& name) {
        auto it = Helyek().find(name);
        if (it == Helyek().end()) throw NincsMezo("Field '" + name + "' not found");
        return it->second;
    }
    // Add reads the current value and writes the sum, so it relies on the cell already holding a
    // number.
    long long operator[](const std::string& name) const { return r_[Hely(name)].ToInt(); }
    void Set(const std::string& name, long long v) { r_[Hely(name)] = v; }
    void Add(const std::string& name, long long v) { Set(name, (*this)[name] + v); }
    void SetText(const std::string& name, const std::string& v) { r_[Hely(name)] = v; }

private:
    db::Record& r_;
};

// A null amount counts as 0; any other value is passed through Kerekit as a long double.
long long Kerekitve(const db::Field& f) {
    return f.IsNull() ? 0 : Kerekit(static_cast<long double>(f.AsFloat()));
}

struct Elhelyezes {
    std::string sor, oszlop;
};

std::string Felso(const std::string& s) { return os::UpperAscii(os::TrimWhitespace(s)); }

// The placement of every pay item of the company.
std::map<std::string, Elhelyezes> Elhelyezesek() {
    std::map<std::string, Elhelyezes> e;
    db::Table& j = *DM1->TableJogcim;
    const db::Bookmark hol = j.GetBookmark();
    // Every pay item is read and keyed by JC_KOD, and a later duplicate code overwrites an earlier
    // one. Row and column are trimmed and upper-cased, so " 2b" builds the cell name S2B.
    for (j.First(); !j.Eof(); j.Next())
        e[j.FieldByName("JC_KOD").AsString()] = {Felso(j.FieldByName("JC_ADATLSOR").AsString()),
                                                 Felso(j.FieldByName("JC_ADATLOSZL").AsString())};
    // The cursor is put back where the caller left it. An empty table has no position to return
    // to.
    if (!j.IsEmpty()) j.GotoBookmark(hol);
    return e;
}

// Adds one payroll row into its cells. An integer cell receives amounts; a
// text or date cell nothing; a name the table lacks raises.
void Elhelyez(Lap& lap, const std::string& kod, const Elhelyezes& e, long long osszeg, long long adoalap,
              long long jaralap, int honap, std::string& cella) {
    const std::string& r = e.sor;
    const std::string& c = e.oszlop;
    // Ordinary rows. The amount goes to the named cell. For the cells in adoalapos, the tax base
    // also goes to column D of the same row, so MezoertekSzamol can later set C = B − D.
    if (r != "900") {
        cella = "S" + r + c;
        // cella is set before the lookup, so the caller's error message names the cell even when
        // Hely throws.
        const size_t i = Lap::Hely(cella);
        if (!EgeszMezo(i)) return;
        lap.Add(cella, osszeg);
        static const std::set<std::string> adoalapos = {"2B", "3B", "6B", "7B", "14B", "16B", "17B"};
        if (adoalapos.count(r + c)) lap.Add("S" + r + "D", adoalap);
        // Brought-forward items stop after their own cell and skip the cross-postings below.
        if (BroughtForward(kod)) return;
        if (r + c == "55B") lap.Add("S1D", -osszeg);
        // The report prints row 8 as part of row 7, so 8B is also counted into 7B. Its tax base
        // goes to both 8D and 7D: for example, 50000 with a base of 45000 adds 50000 to S7B and
        // 45000 to S8D and S7D.
        if (r + c == "8B") {
            lap.Add("S7B", osszeg);
            lap.Add("S8D", adoalap);
            lap.Add("S7D", adoalap);
        }
        return;
    }
    // Row 900 takes only columns B and D; any other column is dropped. Each amount goes both to
    // row 900 and to the month's row, e.g. month 3 goes to S903. Column C moves up for B and down
    // for D, so C ends as B − D. A month whose row falls outside 900..913 raises NincsMezo.
    if (c != "B" && c != "D") return;
    for (const std::string& sor : {std::string("900"), std::to_string(900 + honap)}) {
        cella = "S" + sor + c;
        lap.Add(cella, osszeg);
        lap.Add("S" + sor + "C", c == "B" ? osszeg : -osszeg);
        // Only item "300" in column D carries its jaralap into column A.
        if (c == "D" && kod == "300") lap.Add("S" + sor + "A", jaralap);
    }
}

std::string Szoveg(const db::Field& f) { return f.AsString(); }

}  // namespace

// Describes the work table: keyed by DOLGKOD, one record per employee, with the columns of Mezok.
// Both the fill in TablaLetrehoz and the open before preview use it.
WorkTable AdatlapTabla() {
    WorkTable t;
    t.name = "List_Adatlap";
    t.key = "DOLGKOD";
    t.fields = Mezok();
    return t;
}

// Derives the computed cells of one posted record in place. Order matters where a later total
// reads earlier results: S176 from the separate rows, S67E from S176E, and S913 from the months.
void MezoertekSzamol(db::Record& rec) {
    Lap lap(rec);
    // Example: S2B = 100000 and S2D = 90000 give S2C = 10000. Since S2D > 0, the flag S2A becomes
    // "1", overwriting whatever AdatlapSorok copied there from DG_KTGNYIL.
    for (const char* r : {"2", "3", "6", "7", "8"})
        lap.Set(std::string("S") + r + "C",
                lap[std::string("S") + r + "B"] - lap[std::string("S") + r + "D"]);
    for (const char* r : {"2", "3", "6", "7"})
        if (lap[std::string("S") + r + "D"] > 0) lap.SetText(std::string("S") + r + "A", "1");
    for (const char* r : {"14", "16", "17"})
        lap.Set(std::string("S") + r + "C",
                lap[std::string("S") + r + "B"] - lap[std::string("S") + r + "D"]);
    long long s18 = 0;
    // Row 8 is left out of S18D because Elhelyez already added its amounts into row 7.
    for (const char* r : {"1", "2", "3", "4", "5", "6", "7", "14", "16", "17"})
        s18 += lap[std::string("S") + r + "D"];
    lap.Set("S18D", s18);
    // The validated contribution allowance turned back into tax base at 15 %.
    const long long s610 = lap["S610B"] - RoundQuotient(static_cast<double>(lap["S900C"]), kIncomeTaxRate);
    // A result below 1 clears the amount and leaves S610A as it was; a positive result also sets
    // the flag.
    if (s610 < 1)
        lap.Set("S610B", 0);
    else
        lap.Set("S610B", s610), lap.SetText("S610A", "1");
    if (lap["S611B"] < 1)
        lap.Set("S611B", 0);
    else
        lap.SetText("S611A", "1");
    // Each separate row copies B into C, computes D from B and kIncomeTaxRate through
    // RoundProduct, and repeats D in E. Anything Elhelyez posted to C, D or E of these rows is
    // overwritten.
    const char* kulon[] = {"165", "167", "168", "173", "175"};
    for (const char* r : kulon) {
        const std::string s = std::string("S") + r;
        const long long b = lap[s + "B"];
        lap.Set(s + "C", b);
        lap.Set(s + "D", RoundProduct(static_cast<double>(b), kIncomeTaxRate));
        lap.Set(s + "E", lap[s + "D"]);
    }
    // The column totals of the five separate rows go to row 176, and its E column is then repeated
    // as S67E.
    for (const char* c : {"B", "C", "D", "E"}) {
        long long sum = 0;
        for (const char* r : kulon) sum += lap[std::string("S") + r + c];
        lap.Set(std::string("S176") + c, sum);
    }
    lap.Set("S67E", lap["S176E"]);
    lap.Set("S56A", RoundProduct(static_cast<double>(lap["S56B"]), kIncomeTaxRate));
    // S913 sums months 901..912 only and leaves out the year row 900.
    for (const char* c : {"A", "B", "C", "D"}) {
        long long sum = 0;
        for (int r = 901; r <= 912; ++r) sum += lap["S" + std::to_string(r) + c];
        lap.Set(std::string("S913") + c, sum);
    }
}

std::vector<db::Record> AdatlapSorok(const AdatlapParameterek& p, const std::function<void(int)>& start,
                                     const std::function<void()>& step) {
    const std::map<std::string, Elhelyezes> elhelyezesek = Elhelyezesek();
    ListSql sql;
    sql.Line("Select * From " + ListSql::Table(*DM1->TableSzamfejt));
    sql.Range("SF_DGTORZSSZAM", p.dgTol, p.dgIg);
    // Ordering by employee lets the loop below treat each run of equal SF_DGTORZSSZAM values as
    // one record. start receives the row count, and step fires once per row.
    sql.Line("Order By SF_DGTORZSSZAM");
    Query1Fill fill;
    db::Query& q = *DM1->Query1;
    sql.Apply(q);
    q.Open();
    if (start) start(q.RecordCount());

    // The company is checked once. Its fields are copied only if the located row's CG_KOD matches
    // CegKod; otherwise the company cells stay empty on every record.
    LocateCompany();
    db::Table& cegek = *DM1->TableCegek;
    const std::string cegKod = CegKod();
    const bool vanCeg =
        cegek.Active() && !cegek.IsEmpty() && cegek.FieldByName("CG_KOD").AsString() == cegKod;
    db::Table& dolgozok = *DM1->TableDolgozo;

    const int ev = std::stoi(FeldolgozasiEv);
    std::vector<db::Record> sorok;
    // There is no increment here: the inner loop moves q past all rows of the current employee, so
    // the next pass starts on the next employee.
    for (q.First(); !q.Eof();) {
        const std::string dolgozo = q.FieldByName("SF_DGTORZSSZAM").AsString();
        db::Record rec(Mezok().size());
        // Integer cells start at 0 so Lap::Add can accumulate. Text and date cells stay null
        // unless something sets them.
        for (size_t i = 0; i < rec.size(); ++i)
            if (EgeszMezo(i)) rec[i] = 0LL;
        Lap lap(rec);
        lap.SetText("DOLGKOD", dolgozo);
        lap.SetText("S0", "N");
        // An employee missing from the master keeps only DOLGKOD, S0, the company cells and the
        // posted amounts.
        if (dolgozok.Locate("DG_TORZSSZAM", dolgozo)) {
            const auto set = [&](const char* mezo, const char* dg) {
                rec[Lap::Hely(mezo)] = dolgozok.FieldByName(dg).Value();
            };
            set("DOLGNEV", "DG_NEV");
            set("DOLGTITULUS", "DG_TITULUS");
            set("DOLGADOAZON", "DG_ADOAZ");
            set("DOLGNYUGTORZSSZ", "DG_NYUGTORZSSZ");
            set("DOLGSZULDAT", "DG_SZULDAT");
            set("DOLGSZULHELY", "DG_SZULHELY");
            lap.SetText("DOLGCIM", S(CimOsszefuz(dolgozok, {"DG_IRSZ", "DG_VAROS", "DG_KOZTER",
                                                            "DG_KOZTERJEL", "DG_HAZSZ", "DG_EPULET",
                                                            "DG_LEPCSOHAZ", "DG_EMELET", "DG_AJTO"})));
            set("DOLGKILEPDAT", "DG_KILEPDAT");
            set("MNYP", "DG_MNYP");
            set("S45A", "DG_FOGYKEZD");
            set("S45C", "DG_FOGYVEG");
            // All four flag cells start from the same master value. MezoertekSzamol later sets a
            // flag to "1" where that row's column D is positive.
            for (const char* a : {"S2A", "S3A", "S6A", "S7A"}) set(a, "DG_KTGNYIL");
        }
        if (vanCeg) {
            lap.SetText("CEGNEV", Szoveg(cegek.FieldByName("CG_NEV")));
            lap.SetText("CEGCIM", S(CimOsszefuz(cegek, kCegCim)));
            lap.SetText("CEGADOSZ", Szoveg(cegek.FieldByName("CG_ADOSZAM")));
        }
        for (; !q.Eof() && q.FieldByName("SF_DGTORZSSZAM").AsString() == dolgozo; q.Next()) {
            // step runs for every row, including rows skipped below, so the progress bar reaches
            // the count given to start.
            if (step) step();
            // Another year's income, named when the sheets are made.
            if (!PaidInYear(q.FieldByName("SF_KIFIZDAT").AsDateTime(), ev)) continue;
            const std::string kod = q.FieldByName("SF_JCKOD").AsString();
            auto it = elhelyezesek.find(kod);
            if (it == elhelyezesek.end()) continue;
            // S0 turns to "I" for a brought-forward item even when that item has no row or column
            // to post to.
            if (BroughtForward(kod)) lap.SetText("S0", "I");
            if (it->second.sor.empty() || it->second.oszlop.empty()) continue;
            std::string cella;
            try {
                Elhelyez(lap, kod, it->second, Kerekitve(q.FieldByName("SF_OSSZEG")),
                         Kerekitve(q.FieldByName("SF_ADOALAP")), Kerekitve(q.FieldByName("SF_JARALAP")),
                         static_cast<int>(q.FieldByName("SF_HONAP").AsInteger()), cella);
            } catch (const NincsMezo& e) {
                // A failed placement is reported, and the loop goes on with the next payroll row,
                // so the rest of the employee's amounts are still posted.
                ui::MessageBox(
                    QStringLiteral("Üzenetkezelő"),
                    "HIBA történt a(z) " + Q(cella) + " mező kitöltésekor!\r" + QString::fromUtf8(e.what()),
                    ui::Icon::Error, ui::Ok);
            }
        }
        // Totals are derived only after all of this employee's rows are posted.
        MezoertekSzamol(rec);
        sorok.push_back(std::move(rec));
    }
    return sorok;
}

TList_AdatlapForm::TList_AdatlapForm(QWidget* parent) : ListForm(AdatlapDecl(), parent) {
    // BitBtn3 reloads pay-item placements on demand.
    BitBtn3 = AddButton("BitBtn3", QStringLiteral("Jogcímek aktualizálása"), [this] { JogcimFeltolt(); });
}

TList_AdatlapForm::~TList_AdatlapForm() = default;

void TList_AdatlapForm::showEvent(QShowEvent* event) {
    ListForm::showEvent(event);
    // checked_ limits the placement check to the first showing of this form object.
    if (checked_) return;
    checked_ = true;
    // Placements never loaded: item "100" without a data-sheet row.
    db::Table& j = *DM1->TableJogcim;
    if (j.Locate("JC_KOD", std::string("100")) && j.FieldByName("JC_ADATLSOR").IsNull()) JogcimFeltolt();
}

// Copies the data-sheet row and column of the pay items, including brought-forward ones, and
// returns the copy's result.
bool TList_AdatlapForm::JogcimFeltolt() {
    JogcimHelyMasolas how;
    how.columns = {"JC_ADATLSOR", "JC_ADATLOSZL"};
    how.replaceBroughtForward = true;
    how.button = BitBtn3;
    return JogcimHelyekMasolasa(how);
}

AdatlapParameterek TList_AdatlapForm::Parameterek() const { return {Text("MaskEdit5"), Text("MaskEdit6")}; }

// Fills the work table from AdatlapSorok under ProgressBar1. Late payments for the employees in
// the trimmed range are reported only after a successful fill.
bool TList_AdatlapForm::TablaLetrehoz() {
    const AdatlapParameterek p = Parameterek();
    if (!FillWorkTable(AdatlapTabla(), [&] {
            return AdatlapSorok(p, ProgressStart(ProgressBar1), ProgressStep(ProgressBar1));
        }))
        return false;
    const std::string tol = S(p.dgTol.trimmed()), ig = S(p.dgIg.trimmed());
    TellLatePayments(LatePayments(std::nullopt, EmployeesBetween(tol, ig)));
    return true;
}

void TList_AdatlapForm::BitBtn1Click() {
    // Placements cannot be reloaded while the table is filled and previewed; the button comes back
    // after RunWorkTableList returns.
    BitBtn3->setEnabled(false);
    RunWorkTableList([this] { return TablaLetrehoz(); },
                     [this] {
                         OpenWorkTable(AdatlapTabla());
                         List_AdatlapQRForm = std::make_unique<TList_AdatlapQRForm>();
                         // Free resets the report form in its destructor, so the form is released
                         // whether Preview returns or throws.
                         struct Free {
                             std::unique_ptr<TList_AdatlapQRForm>& layout;
                             ~Free() { layout.reset(); }
                         } free{List_AdatlapQRForm};
                         List_AdatlapQRForm->QuickRep1.Preview();
                     });
    BitBtn3->setEnabled(true);
}

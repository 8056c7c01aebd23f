/*
 * Builds the payslip list. Pay items and employees (as the month's version holds them) are read
 * into maps, and one query fetches the payroll rows sorted by employee and pay item. The rows are
 * walked employee by employee: each payroll row becomes item rows in blocks chosen by its pay
 * item's kind, then the employee's fixed rows (titles, heads, totals, rounding, leave, page end)
 * follow. Every row is moved into one reused record and handed to a sink; BerlapSorok collects
 * copies, the form's fill writes them into the work table. The form then opens that table and
 * previews the layout, which it keeps only for that run.
 */
#include "lists/payment/List_Berlap.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <utility>

#include "controls/ComboEdits.h"
#include "core/StartValues.h"
#include "core/helpers/SegedUnit.h"
#include "lists/payment/List_BerlapQR.h"
#include "payroll/HonapDolgozoja.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtString.h"

namespace {

ListDecl BerlapDecl() {
    // The month field names the date field to reload, and the date's default is taken from the
    // month field, so the two are tied through their object names.
    ParamField honap = params::Honap("CurrencyEdit1", "");
    honap.reloadsDate = "DateEdit1";
    ParamField datum = params::KifizetesDatuma("DateEdit1", "");
    datum.fromDefault = defaults::LastPaymentDateOfMonth("CurrencyEdit1");

    ListDecl s;
    s.objectName = "List_BerlapForm";
    s.caption = QStringLiteral("Kifizetési listák/Bérlap");
    s.fields = {honap, datum, params::Munkahely(), params::KifizetoHely(), params::Dolgozo()};
    // clang-format off
    s.options = {
        {"CheckBox3",             QStringLiteral("Havi bérlap :"),                   false},
        {"CheckBox2",             QStringLiteral("Szabadság adatok :"),              true},
        {"CheckBoxListaDatum",    QStringLiteral("Aktuális dátum megjelenítése :"), true},
        {"CheckBoxAtvetelDatuma", QStringLiteral("Átvétel dátuma :"),                false},
        {"CheckBox4",             QStringLiteral("Névsorba rendezve :"),             false},
    };
    // clang-format on
    s.tables = {&TDM1::TableKifhely, &TDM1::TableMhely,    &TDM1::TableJogcim,
                &TDM1::TableDolgozo, &TDM1::TableSzamfejt, &TDM1::TableCegek};
    s.lastEdit = "MaskEdit6";
    // One progress bar: BerlapFeltolt drives ProgressBar1.
    s.progressBars = 1;
    return s;
}

// The fields of a work-table row.
struct Sor {
    std::string nev, kod, blokk, sor, thJc, thMegn, honap, kifizdat;
    // The six value columns TH_1 .. TH_6; which index holds days, hours, base, benefit, deduction
    // or payment depends on the block.
    std::array<std::string, 6> th;
};

// The work table's row in its field order, the texts moved over, into the
// record of the row before: its values are taken over, not allocated anew
// for each of a company's rows.
void ToRecord(Sor&& s, bool nevsor, db::Record& r) {
    // 1 name + 4 key fields + 3 texts + 6 values + 5 EH fields = 19, the field count BerlapTabla
    // builds; the two must change together.
    constexpr size_t kFields = 1 + 4 + 3 + std::tuple_size_v<decltype(Sor::th)> + 5;
    // A reused record already has this size, so the resize only allocates on the first row.
    r.resize(kFields);
    size_t i = 0;
    // Each text is moved out of the Sor, and an empty one becomes a null value, not an empty
    // string.
    auto text = [&](std::string& v) { r[i++] = v.empty() ? db::Variant() : db::Variant(std::move(v)); };
    // The name's position follows BerlapTabla: first with `nevsor`, else after TH_JC.
    if (nevsor) text(s.nev);
    for (std::string* v : {&s.kod, &s.blokk, &s.sor, &s.thJc}) text(*v);
    if (!nevsor) text(s.nev);
    for (std::string* v : {&s.thMegn, &s.honap, &s.kifizdat}) text(*v);
    for (std::string& v : s.th) text(v);
    while (i < kFields) r[i++] = db::Variant();  // EH_JC, EH_MEGN, EH_1 .. EH_3 stay empty
}

struct JogcimAdat {
    std::string nev, tipus, kifiz, szjakot, elkulado;
};
struct DolgozoAdat {
    std::string nev;
    double alapber = 0, szabker = 0, betegszabker = 0;
};

// Every pay item and employee once, by code.
std::map<std::string, JogcimAdat> Jogcimek() {
    std::map<std::string, JogcimAdat> m;
    db::Table& t = *DM1->TableJogcim;
    // On a duplicate JC_KOD the last row read wins.
    for (t.First(); !t.Eof(); t.Next())
        m[t.FieldByName("JC_KOD").AsString()] = {
            t.FieldByName("JC_NEV").AsString(), t.FieldByName("JC_TIPUS").AsString(),
            t.FieldByName("JC_KIFIZ").AsString(), t.FieldByName("JC_SZJAKOT").AsString(),
            t.FieldByName("JC_ELKULADO").AsString()};
    return m;
}

// As the version valid in the payslip's month holds them: a payslip printed
// again after a later version shows the month's wage.
std::map<std::string, DolgozoAdat> Dolgozok(int honap) {
    std::map<std::string, DolgozoAdat> m;
    db::Table& t = *DM1->TableDolgozo;
    const HonapDolgozoja valtozatok;
    for (t.First(); !t.Eof(); t.Next()) {
        // A month outside 1..12 (e.g. an unset 0) falls back to the employee's current record.
        const payroll::FieldValues v =
            honap >= 1 && honap <= 12 ? valtozatok.Honapja(t, honap) : payroll::FieldValues::FromCurrent(t);
        m[v.Text("DG_TORZSSZAM")] = {v.Text("DG_NEV"), v.Num("DG_ALAPBER"), v.Num("DG_SZABKER"),
                                     v.Num("DG_BETEGSZABKER")};
    }
    return m;
}

// Leave days taken, all payroll rows of the employees in range, per employee
// and leave type ("1" leave, "2" sick leave). One grouped query gives what
// one query per employee and type would.
using Szabadsagok = std::map<std::pair<std::string, std::string>, long long>;
// On failure the error is shown and nullopt returned, so FixSorok prints the used days as empty
// rather than 0.
std::optional<Szabadsagok> SzabadsagFelhasznalt(const BerlapParameterek& p) {
    Szabadsagok m;
    try {
        db::Query q;
        q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
        ListSql sql;
        sql.Line(
            "Select tSzamf.SF_DGTORZSSZAM As KOD, tJogc.JC_SZABTIP As TIP, Sum(tSzamf.SF_NAP) As KIESONAPOK");
        sql.Line("From " + ListSql::Table(*DM1->TableSzamfejt) + " tSzamf");
        sql.Line("Inner Join " + ListSql::Table(*DM1->TableJogcim) + " tJogc");
        sql.Line("On tJogc.JC_KOD = tSzamf.SF_JCKOD");
        // Only the employee range limits the sums: month, workplace and payer ranges are not
        // applied here.
        sql.Range("tSzamf.SF_DGTORZSSZAM", p.dgTol, p.dgIg);
        sql.Condition("tJogc.JC_SZABTIP In ('1', '2')");
        sql.Line("Group By tSzamf.SF_DGTORZSSZAM, tJogc.JC_SZABTIP Order By 1, 2");
        sql.Apply(q);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            m[{q.FieldByName("KOD").AsString(), q.FieldByName("TIP").AsString()}] =
                Kerekit(q.FieldByName("KIESONAPOK").AsFloat());
    } catch (const std::exception& e) {
        ui::MessageBox(ui::ApplicationTitle(), Q(e.what()), ui::Icon::Error, ui::Ok);
        return std::nullopt;
    }
    return m;
}

// True when `value` equals one of the texts exactly; an empty set gives false.
bool Egyik(const std::string& value, std::initializer_list<const char*> set) {
    return std::any_of(set.begin(), set.end(), [&](const char* s) { return value == s; });
}

// A base that reads "0" is left empty.
std::string Alap(double value) {
    const std::string s = SzamSzoveg(value).toStdString();
    return s == "0" ? std::string() : s;
}

}  // namespace

WorkTable BerlapTabla(bool nevsor, std::optional<std::string> suffix) {
    using T = db::FieldType;
    std::vector<WorkField> f = {{"DOLGOZO_KOD", T::String, 11},
                                {"BLOKK", T::String, 10},
                                {"SOR", T::String, 10},
                                {"TH_JC", T::String, 4}};
    const WorkField nev{"DOLGOZO_NEV", T::String, 50};
    // With `nevsor` the name leads both the fields and the key, so the rows sort by name first.
    if (nevsor)
        f.insert(f.begin(), nev);
    else
        f.push_back(nev);
    for (WorkField w : std::initializer_list<WorkField>{{"TH_MEGN", T::String, 80},
                                                        {"HONAP", T::String, 2},
                                                        {"KIFIZDAT", T::String, 11},
                                                        {"TH_1", T::String, 15},
                                                        {"TH_2", T::String, 15},
                                                        {"TH_3", T::String, 15},
                                                        {"TH_4", T::String, 15},
                                                        {"TH_5", T::String, 15},
                                                        {"TH_6", T::String, 15},
                                                        {"EH_JC", T::String, 4},
                                                        {"EH_MEGN", T::String, 80},
                                                        {"EH_1", T::String, 15},
                                                        {"EH_2", T::String, 15},
                                                        {"EH_3", T::String, 15}})
        f.push_back(w);
    return {"List_Berlap", f,
            nevsor ? "DOLGOZO_NEV; DOLGOZO_KOD; BLOKK; SOR; TH_JC" : "DOLGOZO_KOD; BLOKK; SOR; TH_JC",
            std::move(suffix)};
}

long long KifizetendoKerekites(double kifizetendo) {
    // E.g. a payable rounding to 1003: 1003 % 5 = 3, gives +2 (1005); 1002 gives -2 (1000). For
    // -1003 the C++ remainder is -3, not above 2, so +3 gives -1000: towards zero.
    const long long r = Kerekit(kifizetendo) % 5;
    return r > 2 ? 5 - r : -r;
}

namespace {

// The payroll rows of the payslips in employee and pay item order: a
// month's sums by pay item, or the rows of one payment day.
void BerlapLekerdezes(db::Query& q, const BerlapParameterek& p) {
    const std::string tabla = ListSql::Table(*DM1->TableSzamfejt);
    ListSql sql;
    // Monthly: one summed row per employee, month and pay item; otherwise the single rows of one
    // payment date.
    if (p.havi) {
        // A pay item renamed within the month: one of its names.
        sql.Line("Select SF_DGTORZSSZAM, SF_HONAP, SF_JCKOD, Max(SF_JCNEV) As SF_JCNEV,");
        sql.Line(
            "Sum(SF_NAP) As SF_NAP, Sum(SF_ORA) As SF_ORA, Sum(SF_OSSZEG) As SF_OSSZEG, "
            "Sum(SF_JARALAP) As SF_JARALAP, Sum(SF_ADOALAP) As SF_ADOALAP From " +
            tabla);
    } else {
        // The columns the payslip reads: every other one of the row's forty
        // would be spelled for each of the month's rows.
        sql.Line(
            "Select SF_DGTORZSSZAM, SF_HONAP, SF_JCKOD, SF_JCNEV, SF_NAP, SF_ORA, SF_OSSZEG, SF_JARALAP, "
            "SF_ADOALAP, "
            "SF_KIFIZDAT From " +
            tabla);
    }
    sql.Range("SF_DGTORZSSZAM", p.dgTol, p.dgIg);
    sql.Equal("SF_HONAP", p.honap);
    sql.Range("SF_DGMHKOD", p.mhTol, p.mhIg);
    sql.Range("SF_DGKHKOD", p.khTol, p.khIg);
    if (p.havi) {
        sql.Line("Group By SF_DGTORZSSZAM, SF_HONAP, SF_JCKOD");
    } else {
        // The payment date filters only the non-monthly query, which is why a monthly payslip
        // ignores kifizDat.
        sql.EqualDate("SF_KIFIZDAT", p.kifizDat);
    }
    // The walk relies on this order: an employee's rows must be consecutive, or the employee would
    // get two payslips; the pay item order also feeds the running tax base of jc 320.
    sql.Line("Order By SF_DGTORZSSZAM, SF_JCKOD");
    sql.Apply(q);
    q.Open();
    // The caller starts reading at the first row without positioning the query itself.
    q.First();
}

// The fields of the query a payslip reads.
struct BerlapMezok {
    // The fields are looked up once and read for each row as the query advances; SF_KIFIZDAT
    // exists only in the non-monthly query, so it stays null on a monthly one.
    explicit BerlapMezok(db::Query& q, bool havi)
        : kod(q.FieldByName("SF_DGTORZSSZAM")),
          honap(q.FieldByName("SF_HONAP")),
          jc(q.FieldByName("SF_JCKOD")),
          jcnev(q.FieldByName("SF_JCNEV")),
          nap(q.FieldByName("SF_NAP")),
          ora(q.FieldByName("SF_ORA")),
          osszeg(q.FieldByName("SF_OSSZEG")),
          jaralap(q.FieldByName("SF_JARALAP")),
          adoalap(q.FieldByName("SF_ADOALAP")),
          kifizdat(havi ? nullptr : &q.FieldByName("SF_KIFIZDAT")) {}
    db::Field &kod, &honap, &jc, &jcnev, &nap, &ora, &osszeg, &jaralap, &adoalap;
    db::Field* kifizdat;
};

// One employee's payslip as it is filled: its totals, and the rows made.
struct BerlapDolgozo {
    // honap and kifizdat come from the latest payroll row read for the employee.
    std::string kod, nev, honap, kifizdat;
    double juttatas = 0, levonas = 0, kifizetendo = 0, adoalapok = 0;
    double alapber = 0, szabker = 0, betegszabker = 0;
    // Numbers the item rows IR_001, IR_002, … in the order they are made.
    int szamlalo = 0;  // the item rows so far
    bool nevsor = false;
    // Both pointers must be set before Ir is called; the walk sets them per employee.
    const WorkTable::RowSink* sor = nullptr;
    db::Record* rekord = nullptr;  // the row handed, reused

    Sor Uj(const char* blokk, const std::string& sorKod) const {
        Sor s;
        s.nev = nev;
        s.kod = kod;
        s.blokk = blokk;
        s.sor = sorKod;
        s.honap = honap;
        s.kifizdat = kifizdat;
        return s;
    }
    // The record is overwritten by the next row, so a sink that keeps rows must copy it.
    void Ir(Sor&& s) {
        ToRecord(std::move(s), nevsor, *rekord);
        (*sor)(*rekord);
    }
};

// The rows of one payroll row in the blocks its pay item's kind puts it in:
// earnings (B01), deductions (B02), employer's charges and allowances (B04),
// information (B05).
void TetelSorok(BerlapDolgozo& d, const BerlapMezok& f, const std::string& jc, const JogcimAdat& jogcim) {
    const double osszeg = f.osszeg.AsFloat();
    auto tetel = [&](const char* blokk) {
        // The counter rises for each row made, so one payroll row that falls into several blocks
        // (e.g. jc 281B of a deduction type gives B02 and B04) gets a distinct code in each.
        Sor s = d.Uj(blokk, "IR_" + FixEgesz(++d.szamlalo, 3));
        s.thJc = jc;
        // The name the row was computed with: a pay item renamed since
        // leaves a saved month's payslip as it was.
        s.thMegn = SorJogcimNeve(f.jcnev.AsString(), jogcim.nev);
        return s;
    };
    // Earnings: every amount raises the benefit total, but a pay item with kifiz "N" shows 0 as
    // payment and is left out of the payable.
    if (Egyik(jogcim.tipus, {"1", "2"})) {
        Sor s = tetel("B01");
        s.th[0] = std::to_string(Kerekit(f.nap.AsFloat()));
        s.th[1] = SzamSzoveg(f.ora.AsFloat(), 2).toStdString();  // a sum of the month's hours
        s.th[3] = SzamSzoveg(osszeg).toStdString();
        s.th[5] = "0";
        d.juttatas += osszeg;
        if (jogcim.kifiz != "N") {
            s.th[5] = s.th[3];
            d.kifizetendo += osszeg;
        }
        d.Ir(std::move(s));
    }
    // Added before the deduction block, so jc 320 sees the tax bases of this employee's rows read
    // so far, the current row included when it qualifies.
    if (jogcim.szjakot == "I" && jogcim.elkulado == "N") d.adoalapok += f.adoalap.AsFloat();
    if (Egyik(jogcim.tipus, {"3", "4", "6", "8", "9", "A", "B", "D", "E", "F", "M", "X", "Y"})) {
        Sor s = tetel("B02");
        // Type E deductions use the tax base, others the contribution base; 320 takes the running
        // tax base, 322 always the contribution base.
        double alap = jogcim.tipus == "E" ? f.adoalap.AsFloat() : f.jaralap.AsFloat();
        if (jc == "320") alap = d.adoalapok;
        if (jc == "322") alap = f.jaralap.AsFloat();
        s.th[2] = Alap(alap);
        s.th[4] = SzamSzoveg(osszeg).toStdString();
        s.th[5] = SzamSzoveg(-osszeg).toStdString();
        d.levonas += osszeg;
        d.kifizetendo -= osszeg;
        d.Ir(std::move(s));
    }
    // The code range compares text: "33" or "3401" also falls between "328" and "361". Employer's
    // charges touch no total.
    if (Egyik(jogcim.tipus, {"C", "G", "H", "I", "J", "K", "L", "T", "R"}) || jc == "281B" ||
        (jc >= "328" && jc <= "361")) {
        Sor s = tetel("B04");
        s.th[2] = Alap(f.jaralap.AsFloat());
        s.th[5] = SzamSzoveg(osszeg).toStdString();
        d.Ir(std::move(s));
    }
    // Informative items only show their amount; they change no total.
    if (Egyik(jc, {"160", "161", "190", "191", "241", "243", "244", "245", "246", "247", "248", "249", "250",
                   "251", "252"})) {
        Sor s = tetel("B05");
        s.th[5] = SzamSzoveg(osszeg).toStdString();
        d.Ir(std::move(s));
    }
}

// The fixed rows of the employee's payslip: block titles, heads and feet,
// the totals, the rounding and the payable amount, the leave, the page end.
void FixSorok(BerlapDolgozo& d, const BerlapParameterek& p, const std::optional<Szabadsagok>& szabadsag) {
    auto fix = [&](const char* blokk, const char* sorKod, const std::string& thJc, const std::string& megn,
                   std::array<std::string, 6> th) {
        Sor s = d.Uj(blokk, sorKod);
        s.thJc = thJc;
        s.thMegn = megn;
        s.th = std::move(th);
        d.Ir(std::move(s));
    };
    // A monthly payslip leaves the base wage after "Alapbére: " empty.
    const std::string alapberSzoveg = p.havi ? std::string() : SzamSzoveg(d.alapber).toStdString();
    fix("B01", "CIM", "", "Alapbére: " + alapberSzoveg, {});
    fix("B01", "FEJ", "Kód", "Jogcím", {"Nap", "Óra", "", "Juttatás", "", "Kifizetés"});
    fix("B01", "LAB", "", "", {});
    fix("B02", "FEJ", "Kód", "Jogcím", {"", "", "Alap", "", "Levonás", "Kifizetés"});
    fix("B02", "LAB", "", "", {});
    fix("B03", "FEJ", "", "", {"", "", "", "Juttatás", "Levonás", "Kifizetés"});
    fix("B03", "LAB", "", "", {});
    fix("B04", "CIM", "", "Munkáltatói terhek és figyelembe vehető kedvezmények", {});
    fix("B04", "FEJ", "Kód", "Jogcím", {"", "", "Alap", "", "", "Összeg"});
    fix("B04", "LAB", "", "", {});
    fix("B05", "CIM", "", "Tájékoztató jellegű adatok", {});
    fix("B05", "FEJ", "Kód", "Jogcím", {"", "", "", "", "", "Összeg"});
    fix("B05", "LAB", "", "", {});
    if (p.szabadsag) fix("B06", "FEJ", "", "", {"Felhasznált", "Szab. ker."});
    // E.g. a payable of 1003 gives a difference of 2 and a printed payable of 1005.
    const long long kulonbozet = KifizetendoKerekites(d.kifizetendo);
    // The totals row leaves the payment column empty; the payable has its own row.
    fix("B03", "IR_OSSZ_01", "", "Összesen",
        {"", "", "", SzamSzoveg(d.juttatas).toStdString(), SzamSzoveg(d.levonas).toStdString()});
    fix("B03", "IR_OSSZ_02", "", "Kerekítési különbözet", {"", "", "", "", "", std::to_string(kulonbozet)});
    fix("B03", "IR_OSSZ_03", "KIF", "Kifizetendő",
        {"", "", "", "", "", SzamSzoveg(d.kifizetendo + double(kulonbozet)).toStdString()});
    if (p.szabadsag) {
        auto felhasznalt = [&](const char* tipus) -> std::string {
            if (!szabadsag) return {};  // the query failed: unknown, not 0
            const auto it = szabadsag->find({d.kod, tipus});
            // An employee with no leave rows shows 0.
            return std::to_string(it == szabadsag->end() ? 0 : it->second);
        };
        fix("B06", "IR_OSSZ_01", "", "Szabadság", {felhasznalt("1"), SzamSzoveg(d.szabker).toStdString()});
        fix("B06", "IR_OSSZ_02", "", "Beteg szabadság",
            {felhasznalt("2"), SzamSzoveg(d.betegszabker).toStdString()});
    }
    // Marks the end of the employee's page.
    fix("LAP", "VEGE", "", "", {});
}

}  // namespace

// Each record is copied into the vector because the one handed is reused.
std::vector<db::Record> BerlapSorok(const BerlapParameterek& p, const std::function<void(int)>& start,
                                    const std::function<void()>& step) {
    std::vector<db::Record> rows;
    BerlapSorokEgyenkent(
        p, [&rows](const db::Record& r) { rows.push_back(r); }, start, step);
    return rows;
}

void BerlapSorokEgyenkent(const BerlapParameterek& p, const WorkTable::RowSink& sor,
                          const std::function<void(int)>& start, const std::function<void()>& step) {
    const auto jogcimek = Jogcimek();
    const auto dolgozok = Dolgozok(p.honap);
    // Query1 is shared, so this walk must not overlap another use of it; the guard `fill` stays
    // alive for the whole walk.
    db::Query& q = *DM1->Query1;
    Query1Fill fill;
    BerlapLekerdezes(q, p);
    // The progress maximum is the payroll row count, before the leave query runs.
    if (start) start(q.RecordCount());
    std::optional<Szabadsagok> szabadsag;
    if (p.szabadsag) szabadsag = SzabadsagFelhasznalt(p);
    const BerlapMezok f(q, p.havi);

    db::Record rekord;
    // Each pass builds one payslip from the run of rows with the same employee code.
    while (!q.Eof()) {
        BerlapDolgozo d;
        d.kod = f.kod.AsString();
        d.nevsor = p.nevsor;
        d.sor = &sor;
        d.rekord = &rekord;
        // An employee missing from the table gets an empty name and zero wage and leave figures.
        const auto dg = dolgozok.find(d.kod);
        if (dg != dolgozok.end()) d.nev = dg->second.nev;
        // A `continue` still runs q.Next and step, so skipped rows advance the query and the
        // progress.
        for (; !q.Eof() && f.kod.AsString() == d.kod; q.Next(), step ? step() : void()) {
            d.honap = f.honap.AsString();
            d.kifizdat = f.kifizdat ? f.kifizdat->AsString() : std::string();
            const std::string jc = f.jc.AsString();
            const auto j = jogcimek.find(jc);
            // An employee whose rows all have unknown pay items still gets the fixed rows, with
            // zero totals.
            if (j == jogcimek.end()) continue;  // an unknown pay item is left out
            // Copied only once a known pay item is reached; otherwise the fixed rows show zeros.
            if (dg != dolgozok.end()) {
                d.alapber = dg->second.alapber;
                d.szabker = dg->second.szabker;
                d.betegszabker = dg->second.betegszabker;
            }
            TetelSorok(d, f, jc, j->second);
        }
        // Written after the item rows so the totals are complete.
        FixSorok(d, p, szabadsag);
    }
}

TList_BerlapForm::TList_BerlapForm(QWidget* parent) : ListForm(BerlapDecl(), parent) {
    connect(Check("CheckBox3"), &QCheckBox::toggled, this, &TList_BerlapForm::CheckBox3Click);
}

TList_BerlapForm::~TList_BerlapForm() = default;

// A monthly payslip ignores the payment date, so its edit is hidden and its caption disabled.
void TList_BerlapForm::CheckBox3Click(bool on) {
    DateEdit("DateEdit1")->setVisible(!on);
    CaptionLabel("DateEdit1")->setEnabled(!on);
}

BerlapParameterek TList_BerlapForm::Parameterek() const {
    BerlapParameterek p;
    p.honap = Month("CurrencyEdit1");
    p.kifizDat = Date("DateEdit1");
    p.mhTol = Text("MaskEdit1");
    p.mhIg = Text("MaskEdit2");
    p.khTol = Text("MaskEdit3");
    p.khIg = Text("MaskEdit4");
    p.dgTol = Text("MaskEdit5");
    p.dgIg = Text("MaskEdit6");
    p.havi = Checked("CheckBox3");
    p.szabadsag = Checked("CheckBox2");
    p.nevsor = Checked("CheckBox4");
    return p;
}

// `p` is captured by reference and outlives the fill, which runs within this call.
bool TList_BerlapForm::BerlapFeltolt() {
    const BerlapParameterek p = Parameterek();
    return FillWorkTable(
        BerlapTabla(p.nevsor),
        [this, &p](const WorkTable::RowSink& sor) {
            BerlapSorokEgyenkent(p, sor, ProgressStart(ProgressBar1), ProgressStep(ProgressBar1));
        },
        QStringLiteral("HIBA történt a tárgyhavi adatok felgyűjtésekor! "));
}

void TList_BerlapForm::BitBtn1Click() {
    // Read once, so the table is opened with the same field layout it was filled with.
    const bool nevsor = Checked("CheckBox4");
    RunWorkTableList([this] { return BerlapFeltolt(); },
                     [this, nevsor] {
                         // The key sorts names by their bytes; the payslips
                         // follow the names in Hungarian order.
                         OpenWorkTable(BerlapTabla(nevsor),
                                       nevsor ? "DOLGOZO_NEV;DOLGOZO_KOD;BLOKK;SOR;TH_JC" : "");
                         // The layout form exists for this run only: `free` resets it when the
                         // lambda leaves, on an exception as well.
                         List_BerlapQRForm = std::make_unique<TList_BerlapQRForm>();
                         struct Free {
                             std::unique_ptr<TList_BerlapQRForm>& layout;
                             ~Free() { layout.reset(); }
                         } free{List_BerlapQRForm};
                         // The layout gets the monthly, receipt-date and list-date options as the
                         // form holds them at preview time.
                         List_BerlapQRForm->Beallit(Checked("CheckBox3"), Checked("CheckBoxAtvetelDatuma"),
                                                    Checked("CheckBoxListaDatum"));
                         List_BerlapQRForm->QuickRep1.Preview();
                     },
                     true);
}

#include "lists/summary/List_Stat.h"

#include <QProgressBar>
#include <map>

#include "core/EgyszerusitettFoglalkoztatas.h"
#include "core/Kimaradasok.h"
#include "core/StartValues.h"
#include "core/helpers/SegedUnit.h"
#include "lists/summary/List_StatQR.h"
#include "masterdata/DolgozoMezok.h"
#include "payroll/HonapDolgozoja.h"
#include "payroll/engine/WageDays.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/DayNumber.h"
#include "platform/ui/Dialogs.h"

namespace {

ListDecl StatDecl() {
    ParamField munkahely = params::Munkahely();
    munkahely.fromDefault = defaults::First("MH_KOD", DefaultSource::Workplace);
    munkahely.toDefault = defaults::Last("MH_KOD", DefaultSource::Workplace);

    ListDecl s;
    s.objectName = "List_StatForm";
    s.caption = QStringLiteral("Összesítő listák/Munkaügyi adatok");
    s.fields = {params::Honap("CurrencyEdit1", ""), munkahely};
    s.tables = {&TDM1::TableKifhely, &TDM1::TableMhely,    &TDM1::TableJogcim,
                &TDM1::TableDolgozo, &TDM1::TableSzamfejt, &TDM1::TableCegek};
    s.lastEdit = "MaskEdit2";
    s.progressBars = 1;
    return s;
}

// Condition lines of the cells. The staff groups read the month's own
// version of the record (tHonap, the month's staff table), as the month's
// other papers do, not the record as it stands.
const char* const kTeljes = "tHonap.DG_NAPIKOTORA >= 8";
const char* const kReszes = "tHonap.DG_NAPIKOTORA < 8";
const char* const kFizikai =
    "(tHonap.DG_FEOR Like '5___' Or tHonap.DG_FEOR Like '6___' Or tHonap.DG_FEOR Like '7___' Or "
    "tHonap.DG_FEOR Like '8___' Or tHonap.DG_FEOR Like '9___')";
const char* const kSzellemi =
    "(tHonap.DG_FEOR Like '1___' Or tHonap.DG_FEOR Like '2___' Or tHonap.DG_FEOR Like '3___' Or "
    "tHonap.DG_FEOR Like '4___')";
const char* const kHatvanAlatt = "tHonap.DG_HETIKOTORA * 4 < 60";
const char* const kHatvanFelett = "tHonap.DG_HETIKOTORA * 4 >= 60";
const char* const kKulfoldi = "UPPER(tHonap.DG_ALLAMP) <> 'HUN'";
const char* const kKereset = "tJogc.JC_KERESET = 'I'";
const char* const kEgyeb = "(tJogc.JC_KOD = '160' Or tJogc.JC_KOD = '161')";
const char* const kPremium = "(tJogc.JC_KOD = '120' Or tJogc.JC_KOD = '121')";
const char* const kOraVan = "tSzamf.SF_ORA > 0";
const char* const kTulora = "tJogc.JC_KOD = '110'";
const char* const kMunkaora =
    "((tJogc.JC_KOD = '100') Or (tJogc.JC_KOD = '101') Or (tJogc.JC_KOD = '104') Or (tJogc.JC_KOD = '105') "
    "Or (tJogc.JC_KOD = '106') Or (tJogc.JC_KOD = '110'))";

// The staff groups of rows 1.1 to 1.5. A part-timer is in one of them only
// (the weekly hours are required): under 60 hours a month in 1.5, the rest in
// 1.3 or 1.4, so 1.8 and 1.9 count him once.
const std::vector<std::vector<const char*>> kCsoportok = {
    {kTeljes, kFizikai},
    {kTeljes, kSzellemi},
    {kReszes, kFizikai, kHatvanFelett},
    {kReszes, kSzellemi, kHatvanFelett},
    {kReszes, kHatvanAlatt},
};

enum class Alap { Letszam, Osszeg, Ora };

// The employees whose month (:statHonap) holds simplified employment (281A,
// 281B) alone: casual workers, whose pay is in no earnings cell, so they are
// in no staff row either. Found through the month's rows of those items.
std::string CsakEgyszerusitettek() {
    return "(Select tEgyszSor.SF_DGTORZSSZAM From " + ListSql::Table(*DM1->TableSzamfejt) +
           " tEgyszSor Where tEgyszSor.SF_JCKOD In ('281A', '281B') And tEgyszSor.SF_HONAP = :statHonap "
           "And " +
           CsakEgyszerusitettTetelek("tEgyszSor.SF_DGTORZSSZAM", ":statHonap") + ")";
}

// The employees in employment on a day of the month (:tol to :ig).
void KozosSzuro(ListSql& sql, int honap) {
    sql.Condition("tDolg.DG_BELEPDAT <= :ig");
    sql.Condition("((tDolg.DG_KILEPDAT Is Null) Or (tDolg.DG_KILEPDAT >= :tol))");
    const auto [tol, ig] = StatIdoszak(std::stoi(FeldolgozasiEv), honap);
    sql.Bind("tol", tol, db::FieldType::Date);
    sql.Bind("ig", ig, db::FieldType::Date);
}

// A row that pays something: a benefit (category "1" or "2") with an amount.
const char* const kKifizetes = "(tSzamf.SF_OSSZEG <> 0 And tJogc.JC_TIPUS In ('1', '2'))";

// CSED, GYED and GYES as an SQL list: a month of these, at any amount (the
// fund may pay them, the rows carry 0), and nothing else paid, is one
// without work.
std::string GyermekEllatasok() {
    std::string lista;
    for (const std::string& kod : payroll::ParentalBenefits())
        lista += (lista.empty() ? "'" : ", '") + kod + "'";
    return "(" + lista + ")";
}

// Why an employee with rows in the month is in no staff row, or in fewer
// than his hours give: the closing message's paragraphs, in this order.
enum Ok { FeorHianyzik, JogiallHibas, Alkalmi, Megbizasi, CsakGyermekEllatas };

std::vector<Kimaradas> Okok() {
    const QString kezzel = QStringLiteral(" (az 1.6. és az 1.7. sor kézzel kitölthető)");
    return {
        {QString::fromStdString("%1 dolgozó nem szerepel az 1.1-1.4. és a 2.1-2.2. sorokban, mert " +
                                DolgozoMezoje("DG_FEOR", true) + " üres, vagy nem 1-9 számjeggyel kezdődik:"),
         {}},
        {QString::fromStdString("%1 dolgozó egyik sorban sem szerepel, mert " +
                                DolgozoMezoje("DG_JOGIALL", true) + " üres vagy érvénytelen:"),
         {}},
        {QStringLiteral("%1 dolgozó egyik sorban sem szerepel, mert a hónapban csak egyszerűsített "
                        "foglalkoztatása (281A, 281B) volt:"),
         {}},
        {QStringLiteral("%1 dolgozó egyik sorban sem szerepel, mert nem állományi létszám: megbízási "
                        "jogviszony") +
             kezzel + ":",
         {}},
        {QStringLiteral("%1 dolgozó egyik sorban sem szerepel, mert nem állományi létszám: CSED/GYED/GYES, "
                        "munkavégzés nélkül") +
             kezzel + ":",
         {}}};
}

}  // namespace

std::pair<double, double> StatIdoszak(int year, int month) {
    return {os::EncodeDate(year, month, 1), os::EncodeDate(year, month, os::DaysInMonth(year, month))};
}

const std::vector<std::string>& StatMezok() {
    static const std::vector<std::string> mezok = [] {
        std::vector<std::string> m;
        for (const char* sor : {"11", "12", "13", "14", "15"})
            for (char o : std::string("ABCD")) m.push_back(std::string("S") + sor + o);
        for (const char* f : {"S16B",  "S16C", "S16D", "S17A", "S18A",  "S18B",  "S18C",  "S18D",
                              "S19A",  "S19B", "S19C", "S19D", "S110A", "S111A", "S111B", "S111C",
                              "S111D", "S21A", "S22A", "S23A", "S24A",  "S25A",  "S26A",  "S27A"})
            m.push_back(f);
        return m;
    }();
    return mezok;
}

WorkTable StatTabla(std::optional<std::string> suffix) {
    std::vector<WorkField> f;
    for (const std::string& m : StatMezok()) f.push_back({m.c_str(), db::FieldType::Float});
    return {"List_Stat", f, "", std::move(suffix)};
}

WorkTable StatAllomanyTabla(std::optional<std::string> suffix) {
    return {"List_StatAllomany",
            {{"DG_TORZSSZAM", db::FieldType::String, 11},
             {"DG_NAPIKOTORA", db::FieldType::Float},
             {"DG_HETIKOTORA", db::FieldType::Float},
             {"DG_FEOR", db::FieldType::String, 4},
             {"DG_ALLAMP", db::FieldType::String, 3}},
            "DG_TORZSSZAM",
            std::move(suffix)};
}

StatAllomany StatAllomanyGyujtes(int honap, const QString& mhTol, const QString& mhIg) {
    // Each employee of the common filter, with how many of his month's rows
    // are of what kind (a commission fee, a parental benefit: at any amount)
    // and how many pay what.
    const auto sorai = [](const std::string& feltetel, const char* nev) {
        return "Sum(Case When " + feltetel + " Then 1 Else 0 End) As " + nev;
    };
    const auto fizeto = [](const std::string& feltetel) {
        return std::string(kKifizetes) + " And " + feltetel;
    };
    ListSql sql;
    sql.Line(
        "Select tDolg.DG_TORZSSZAM, Max(tDolg.DG_JOGIALL) As JOGIALL, Max(Case When tDolg.DG_TORZSSZAM In " +
        CsakEgyszerusitettek() + " Then 1 Else 0 End) As ALKALMI, " +
        sorai("tSzamf.SF_JCKOD = '130'", "MEGBIZAS") + ", " + sorai(fizeto(kKereset), "KERESET") + ", " +
        sorai("tSzamf.SF_JCKOD In " + GyermekEllatasok(), "GYERMEK") + ", " +
        sorai(fizeto("tSzamf.SF_JCKOD Not In " + GyermekEllatasok()), "MAS") + " From " +
        ListSql::Table(*DM1->TableSzamfejt) + " tSzamf Inner Join " + ListSql::Table(*DM1->TableJogcim) +
        " tJogc On tSzamf.SF_JCKOD=tJogc.JC_KOD Inner Join " + ListSql::Table(*DM1->TableDolgozo) +
        " tDolg On tSzamf.SF_DGTORZSSZAM=tDolg.DG_TORZSSZAM");
    sql.Equal("tSzamf.SF_HONAP", honap);
    // The workplace his month's rows were computed for, not today's.
    sql.ExpressionRange(RowWorkplaceSql("tSzamf.SF_DGMHKOD", "tDolg.DG_MHKOD"), mhTol, mhIg);
    KozosSzuro(sql, honap);
    sql.Bind("statHonap", static_cast<long long>(honap), db::FieldType::Integer);
    sql.Line("Group By tDolg.DG_TORZSSZAM Order By tDolg.DG_TORZSSZAM");
    db::Query q;
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    sql.Apply(q);
    q.Open();

    // The staff's record as the version valid in the month holds it: the
    // history is read only for a record that begins after the month's start.
    const HonapDolgozoja valtozatok;
    const std::unique_ptr<db::Table> dolgozo = SajatDolgozoTabla();

    StatAllomany a;
    a.okok = Okok();
    for (; !q.Eof(); q.Next()) {
        const std::string t = q.FieldByName("DG_TORZSSZAM").AsString();
        const std::string jogiall = q.FieldByName("JOGIALL").AsString();
        const auto van = [&q](const char* mezo) { return q.FieldByName(mezo).AsInteger() > 0; };
        if (jogiall != "N") {
            if (jogiall != "I") a.okok[JogiallHibas].Dolgozo(t);
        } else if (van("ALKALMI")) {
            a.okok[Alkalmi].Dolgozo(t);
        } else if (van("MEGBIZAS") && !van("KERESET")) {
            a.okok[Megbizasi].Dolgozo(t);
        } else if (van("GYERMEK") && !van("MAS")) {
            a.okok[CsakGyermekEllatas].Dolgozo(t);
        } else if (dolgozo->Locate("DG_TORZSSZAM", db::Variant(t))) {
            const payroll::FieldValues v = valtozatok.Honapja(*dolgozo, honap);
            const std::string feor = v.Text("DG_FEOR");
            if (!(feor.size() == 4 && feor[0] >= '1' && feor[0] <= '9')) a.okok[FeorHianyzik].Dolgozo(t);
            a.allomany.push_back({db::Variant(t), db::Variant(v.Num("DG_NAPIKOTORA")),
                                  db::Variant(v.Num("DG_HETIKOTORA")), db::Variant(feor),
                                  db::Variant(v.Text("DG_ALLAMP"))});
        }
    }
    q.Close();
    return a;
}

TList_StatForm::TList_StatForm(QWidget* parent)
    : ListForm(StatDecl(), parent), List_StatQRForm(std::make_unique<TList_StatQRForm>()) {}

TList_StatForm::~TList_StatForm() = default;

bool TList_StatForm::StatTablaLetrehoz() { return StatTabla().Create() && StatAllomanyTabla().Create(); }

double TList_StatForm::Eredmeny(const ListSql& sql) {
    db::Query q;
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    sql.Apply(q);
    q.Open();
    q.First();
    const double v = q.Eof() ? 0 : q.FieldByName("EREDMENY").AsFloat();
    q.Close();
    return v;
}

double TList_StatForm::StatLekerdez(const ListSql& sql) {
    double v = 0;
    try {
        v = Eredmeny(sql);
    } catch (const std::exception& e) {
        ui::MessageBox(ui::ApplicationTitle(), QString::fromUtf8(e.what()), ui::Icon::Error, ui::Ok);
        v = 0;
    }
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    return v;
}

bool TList_StatForm::StatFeltolt() {
    std::vector<Kimaradas> okok;
    const auto sor = [this, &okok] {
        ProgressBar1->setMaximum(100);
        ProgressBar1->setValue(0);
        const int honap = Month("CurrencyEdit1");
        StatAllomany allomany = StatAllomanyGyujtes(honap, Text("MaskEdit1"), Text("MaskEdit2"));
        StatAllomanyTabla().Write(allomany.allomany);
        okok = std::move(allomany.okok);
        const std::string szamfejt = ListSql::Table(*DM1->TableSzamfejt);
        const std::string jogcim = ListSql::Table(*DM1->TableJogcim);
        const std::string dolgozo = ListSql::Table(*DM1->TableDolgozo);
        const std::string honapAllomany = db::SqlName(StatAllomanyTabla().TableName());

        // A base, the common filter (employees in employment on a day of
        // the month), then the cell's own lines; only the month's staff
        // (tHonap) is in a cell.
        auto cella = [&](Alap alap, const std::vector<const char*>& sorok) {
            ListSql sql;
            const char* mit = alap == Alap::Letszam  ? "COUNT(Distinct tDolg.DG_TORZSSZAM)"
                              : alap == Alap::Osszeg ? "SUM(tSzamf.SF_OSSZEG)"
                                                     : "SUM(tSzamf.SF_ORA)";
            sql.Line(std::string("Select ") + mit + " AS EREDMENY From " + szamfejt + " tSzamf Inner Join " +
                     jogcim + " tJogc On tSzamf.SF_JCKOD=tJogc.JC_KOD Inner Join " + dolgozo +
                     " tDolg On tSzamf.SF_DGTORZSSZAM=tDolg.DG_TORZSSZAM Inner Join " + honapAllomany +
                     " tHonap On tHonap.DG_TORZSSZAM=tDolg.DG_TORZSSZAM");
            if (alap == Alap::Ora) sql.Condition(kMunkaora);
            sql.Equal("tSzamf.SF_HONAP", honap);
            sql.ExpressionRange(RowWorkplaceSql("tSzamf.SF_DGMHKOD", "tDolg.DG_MHKOD"), Text("MaskEdit1"),
                                Text("MaskEdit2"));
            sql.Condition("tDolg.DG_JOGIALL = 'N'");
            KozosSzuro(sql, honap);
            for (const char* s : sorok) sql.Condition(s);
            return StatLekerdez(sql);
        };

        std::map<std::string, double> c;
        for (const std::string& m : StatMezok()) c[m] = 0;
        const char* const oszlopok = "ABCD";
        for (size_t g = 0; g < kCsoportok.size(); ++g) {
            const std::string sor = "S1" + std::to_string(g + 1);
            for (int o = 0; o < 4; ++o) {
                std::vector<const char*> sorok = kCsoportok[g];
                const Alap alap = o == 0 ? Alap::Letszam : Alap::Osszeg;
                if (o == 1) sorok.push_back(kKereset);
                if (o == 2) sorok.push_back(kEgyeb);
                if (o == 3) sorok.push_back(kPremium);
                c[sor + oszlopok[o]] = cella(alap, sorok);
                sorok.push_back(kKulfoldi);
                c[std::string("S19") + oszlopok[o]] += cella(alap, sorok);
            }
        }
        // Totals from the cells as they stand, in forints.
        auto ot = [&](char o) {
            double s = 0;
            for (const char* sor : {"S11", "S12", "S13", "S14", "S15"}) s += c[sor + std::string(1, o)];
            return s;
        };
        c["S18A"] = ot('A') + c["S17A"];
        for (char o : std::string("BCD")) c["S18" + std::string(1, o)] = ot(o) + c["S16" + std::string(1, o)];
        c["S111A"] = ot('A') + c["S17A"] + c["S18A"] + c["S19A"] + c["S110A"];
        for (char o : std::string("BCD")) {
            const std::string x(1, o);
            c["S111" + x] = ot(o) + c["S16" + x] + c["S18" + x] + c["S19" + x];
        }

        c["S21A"] = cella(Alap::Ora, {kOraVan, kTeljes, kFizikai});
        c["S22A"] = cella(Alap::Ora, {kOraVan, kTeljes, kSzellemi});
        c["S23A"] = cella(Alap::Ora, {kOraVan, kReszes, kHatvanFelett});
        c["S24A"] = cella(Alap::Ora, {kOraVan, kReszes, kHatvanAlatt});
        c["S25A"] = cella(Alap::Ora, {kOraVan, kTulora});
        c["S27A"] = c["S21A"] + c["S22A"] + c["S23A"] + c["S24A"] + c["S25A"] + c["S26A"];

        // Earnings, other income and bonuses in thousands of forints.
        db::Record row;
        for (const std::string& m : StatMezok()) {
            const char o = m.back();
            row.push_back(o == 'A' ? c[m] : static_cast<double>(Kerekit(c[m] / 1000.0L)));
        }
        ProgressBar1->setValue(ProgressBar1->maximum());
        return std::vector<db::Record>{row};
    };
    if (!WriteWorkTable(StatTabla(), sor, QStringLiteral("HIBA történt az adatok felgyűjtésekor! ")))
        return false;
    KimaradasJelzes(QStringLiteral("Üzenet"), QStringLiteral("A lista nem teljes!"), okok);
    return true;
}

void TList_StatForm::BitBtn1Click() {
    RunWorkTableList([this] { return StatTablaLetrehoz() && StatFeltolt(); },
                     [this] {
                         OpenWorkTable(StatTabla());
                         List_StatQRForm->QuickRep1.Preview();
                     });
}

/*
 * Fills the work table List_KoltsFeloszt with cost allocations for one month, then previews it.
 * The outer query yields each distinct employee and payment date. For each pair, the inner query's
 * payroll rows give the charge items' bases and amounts, and each flagged row receives a share of
 * those charges in proportion to its amount. Only rows whose shares sum to more than zero become
 * records. kMezok defines both the table's columns and where KoltsFelosztSorok takes each value
 * from, so the two stay in the same order.
 */
#include "lists/summary/List_KoltsFeloszt.h"

#include <QProgressBar>
#include <algorithm>
#include <array>
#include <map>

#include "core/StartValues.h"
#include "core/helpers/SegedUnit.h"
#include "lists/summary/List_KoltsFelosztQR.h"
#include "platform/db/Table.h"
#include "platform/os/ScopeGuard.h"
#include "platform/ui/Dialogs.h"

namespace {

// The single progress bar declared here is driven by KoltsFelosztFeltolt, one step per outer row.
ListDecl KoltsFelosztDecl() {
    ListDecl s;
    s.objectName = "List_KoltsFelosztForm";
    s.caption = QStringLiteral("Összesítő listák/Költségfelosztás");
    s.fields = {params::Honap("CurrencyEdit1", "")};
    s.options = {{"CheckBox1", QStringLiteral("Tételes :")}};
    s.tables = {&TDM1::TableMhely, &TDM1::TableJogcim, &TDM1::TableDolgozo, &TDM1::TableSzamfejt,
                &TDM1::TableCegek};
    s.progressBars = 1;
    return s;
}

using T = db::FieldType;

// Where a field's value comes from: a column of the payroll row, or the
// base or amount of a charge item of the employee and payment date.
enum class Forras { Sor, Alap, Osszeg, Ures, Resz };
// name, type and size make a work table column. forras and honnan choose the value: a payroll
// column, a charge's base or amount, its allocated share (Resz), or an empty value (Ures).
struct Mezo {
    const char* name;
    T type;
    int size;
    Forras forras;
    const char* honnan;  // the payroll column or the charge's item code
};

// clang-format off
const Mezo kMezok[] = {
    {"MUNKASZAM",   T::String,   6,  Forras::Sor,    "SF_MUNKSZAM"},
    {"DOLGOZO_KOD", T::String,   11, Forras::Sor,    "SF_DGTORZSSZAM"},
    {"JOGCIM",      T::String,   4,  Forras::Sor,    "SF_JCKOD"},
    {"HONAP",       T::SmallInt, 0,  Forras::Sor,    "SF_HONAP"},
    {"KIFIZDAT",    T::Date,     0,  Forras::Sor,    "SF_KIFIZDAT"},
    {"SORSZAM",     T::Integer,  0,  Forras::Sor,    "SF_SORSZAM"},
    {"DOLGOZO_NEV", T::String,   30, Forras::Sor,    "SF_DGNEV"},
    {"JOGCIM_NEV",  T::String,   30, Forras::Sor,    "SF_JCNEV"},
    {"MHELY",       T::String,   6,  Forras::Sor,    "SF_MHKOD"},
    {"NAP",         T::SmallInt, 0,  Forras::Sor,    "SF_NAP"},
    {"ORA",         T::Float,    0,  Forras::Sor,    "SF_ORA"},
    {"OSSZEG",      T::Float,    0,  Forras::Sor,    "SF_OSSZEG"},
    {"NYJALAP",     T::Float,    0,  Forras::Alap,   "333"},
    {"MAJALAP",     T::Float,    0,  Forras::Alap,   "332"},
    {"TBJALAP",     T::Float,    0,  Forras::Alap,   "330"},
    {"TBJALAP10",   T::Float,    0,  Forras::Ures,   ""},
    {"TBJ",         T::Float,    0,  Forras::Ures,   ""},
    {"TBJ10",       T::Float,    0,  Forras::Ures,   ""},
    {"TBJ_EB",      T::Float,    0,  Forras::Osszeg, "336"},
    {"MTBJ_EB",     T::Float,    0,  Forras::Resz,   "336"},
    {"TBJ_EBP",     T::Float,    0,  Forras::Osszeg, "337"},
    {"MTBJ_EBP",    T::Float,    0,  Forras::Resz,   "337"},
    {"TBJ_NYB",     T::Float,    0,  Forras::Osszeg, "330"},
    {"MTBJ_NYB",    T::Float,    0,  Forras::Resz,   "330"},
    {"MAJ",         T::Float,    0,  Forras::Osszeg, "332"},
    {"MMAJ",        T::Float,    0,  Forras::Resz,   "332"},
    {"MNYPV",       T::Float,    0,  Forras::Osszeg, "333"},
    {"MMNYPV",      T::Float,    0,  Forras::Resz,   "333"},
    {"EUHOZSZAZ",   T::Float,    0,  Forras::Osszeg, "341"},
    {"STARTA00",    T::Float,    0,  Forras::Alap,   "324"},
    {"STARTA10",    T::Float,    0,  Forras::Alap,   "327"},
    {"STARTA20",    T::Float,    0,  Forras::Alap,   "328"},
    {"START10",     T::Float,    0,  Forras::Osszeg, "327"},
    {"MSTART10",    T::Float,    0,  Forras::Resz,   "327"},
    {"START20",     T::Float,    0,  Forras::Osszeg, "328"},
    {"MSTART20",    T::Float,    0,  Forras::Resz,   "328"},
    {"SZAKKEPAL",   T::Float,    0,  Forras::Alap,   "351"},
    {"SZAKKEP",     T::Float,    0,  Forras::Osszeg, "351"},
    {"MSZAKKEP",    T::Float,    0,  Forras::Resz,   "351"},
    {"KORBIZALAP",  T::Float,    0,  Forras::Alap,   "339"},
    {"KORBIZJARM",  T::Float,    0,  Forras::Osszeg, "339"},
    {"MKORBIZJAR",  T::Float,    0,  Forras::Resz,   "339"},
};
// clang-format on

struct Teher {
    double alap = 0, osszeg = 0;
};

// Only the exact text "I" counts as set; an empty or any other value counts as unset.
bool Jelolt(db::Dataset& sor, const char* flag) { return sor.FieldByName(flag).AsString() == "I"; }

// Kerekit(charge × amount / total): the product first, then the division.
long long Resz(double teher, double a, double osszes) {
    // Example: a charge of 27000, a row amount of 100000 and a total of 300000 give 27000 × 100000
    // / 300000 = 9000 before Kerekit.
    return Kerekit(static_cast<long double>(teher) * a / static_cast<long double>(osszes));
}

}  // namespace

WorkTable KoltsFelosztTabla() {
    WorkTable t;
    t.name = "List_KoltsFeloszt";
    // The key is made of the six payroll columns that identify a row.
    t.key = "MUNKASZAM; DOLGOZO_KOD; JOGCIM; HONAP; KIFIZDAT; SORSZAM";
    // Fields are added in kMezok order, the same order in which KoltsFelosztSorok pushes values,
    // so value i of a record belongs to field i.
    for (const Mezo& m : kMezok) t.fields.push_back({m.name, m.type, m.size});
    return t;
}

std::vector<db::Record> KoltsFelosztSorok(db::Dataset& rows) {
    // The first row of each charge item wins.
    std::map<std::string, Teher> terhek;
    // A code seen again later keeps the first row's base and amount; the inner query orders by
    // SF_JCKOD, SF_SORSZAM, so the first row is the lowest SF_SORSZAM.
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const std::string kod = rows.FieldByName("SF_JCKOD").AsString();
        if (!terhek.count(kod))
            terhek[kod] = {rows.FieldByName("SF_JARALAP").AsFloat(), rows.FieldByName("SF_OSSZEG").AsFloat()};
    }
    auto alap = [&](const char* kod) { return terhek.count(kod) ? terhek.at(kod).alap : 0.0; };
    auto osszeg = [&](const char* kod) { return terhek.count(kod) ? terhek.at(kod).osszeg : 0.0; };
    // Example: bases 330 = 200000, 324 = 0, 327 = 50000 and 328 = 50000 give k = 300000. A flagged
    // row of 100000 then receives a third of each charge. Missing codes count as 0.
    const double k = alap("330") + alap("324") + alap("327") + alap("328");
    const double kSzakkep = alap("351") + alap("324") + alap("327") + alap("328");

    std::vector<db::Record> sorok;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const double a = rows.FieldByName("SF_OSSZEG").AsFloat();
        std::map<std::string, long long> resz;
        // The k > 0 test keeps every division below from dividing by zero.
        if (Jelolt(rows, "JC_SZHAKOT") && k > 0)
            for (const char* kod : {"330", "336", "337", "327", "328", "339"})
                resz[kod] = Resz(osszeg(kod), a, k);
        if (Jelolt(rows, "JC_MADOJKOT") && k > 0) resz["332"] = Resz(osszeg("332"), a, k);
        // The share of 333 is divided by that item's own base alone, not by k.
        if (Jelolt(rows, "JC_NYJKOT") && alap("333") > 0) resz["333"] = Resz(osszeg("333"), a, alap("333"));
        if (Jelolt(rows, "JC_SZAKKEPZES") && kSzakkep > 0) resz["351"] = Resz(osszeg("351"), a, kSzakkep);
        long long osszes = 0;
        for (const auto& [kod, r] : resz) osszes += r;
        // Rows with no share, or with shares summing to zero or less (as a negative amount can
        // give), add no record.
        if (osszes <= 0) continue;

        db::Record rec;
        for (const Mezo& m : kMezok) {
            switch (m.forras) {
                case Forras::Sor:
                    rec.push_back(rows.FieldByName(m.honnan).Value());
                    break;
                case Forras::Alap:
                    rec.push_back(alap(m.honnan));
                    break;
                case Forras::Osszeg:
                    rec.push_back(osszeg(m.honnan));
                    break;
                case Forras::Resz:
                    // A charge the row was not flagged for is written as 0.
                    rec.push_back(static_cast<double>(resz.count(m.honnan) ? resz.at(m.honnan) : 0));
                    break;
                case Forras::Ures:
                    // An empty value is stored for TBJALAP10, TBJ and TBJ10.
                    rec.emplace_back();
                    break;
            }
        }
        sorok.push_back(std::move(rec));
    }
    return sorok;
}

TList_KoltsFelosztForm::TList_KoltsFelosztForm(QWidget* parent) : ListForm(KoltsFelosztDecl(), parent) {}

TList_KoltsFelosztForm::~TList_KoltsFelosztForm() = default;

bool TList_KoltsFelosztForm::KoltsFelosztTablaLetrehoz() { return KoltsFelosztTabla().Create(); }

bool TList_KoltsFelosztForm::KoltsFelosztFeltolt() {
    // When the table cannot be created, nothing is written and false is returned.
    if (!KoltsFelosztTablaLetrehoz()) return false;
    return WriteWorkTable(
        KoltsFelosztTabla(),
        [this] {
            ProgressStart(ProgressBar1)(Query1.RecordCount());
            const auto step = ProgressStep(ProgressBar1);
            std::vector<db::Record> rows;
            for (Query1.First(); !Query1.Eof(); Query1.Next()) {
                // Reopens the rows for the current employee and payment date before they are
                // split.
                ReopenChained(Query2, Query1);
                std::vector<db::Record> sorok = KoltsFelosztSorok(Query2);
                std::move(sorok.begin(), sorok.end(), std::back_inserter(rows));
                step();
            }
            return rows;
        },
        QStringLiteral("HIBA történt az adatok felgyűjtésekor! "));
}

void TList_KoltsFelosztForm::BitBtn1Click() {
    RunWorkTableList(
        [this] {
            // The guard closes the inner query before the outer one, whether filling succeeds or
            // throws.
            os::ScopeGuard bezar([this] {
                for (db::Query* q : {&Query2, &Query1}) {
                    try {
                        q->Close();
                    } catch (const std::exception&) {
                        // Closing a read-only query loses nothing.
                    }
                    q->SetSQL("");
                }
            });
            const int honap = Month("CurrencyEdit1");
            const std::string szamfejt = ListSql::Table(*DM1->TableSzamfejt);
            ListSql kulso;
            // Distinct yields each employee and payment date once, so no pair is allocated twice.
            kulso.Line("Select Distinct SF_DGTORZSSZAM as pTORZSSZAM, SF_KIFIZDAT as pKIFIZDAT From " +
                       szamfejt);
            kulso.Equal("SF_HONAP", honap);
            kulso.Line("Order By pTORZSSZAM, pKIFIZDAT");
            ListSql belso;
            // The join brings the JC_ flag columns that Jelolt reads onto each payroll row.
            belso.Line("Select * From " + szamfejt);
            belso.Line("Join " + ListSql::Table(*DM1->TableJogcim));
            belso.Line("On SF_JCKOD=JC_KOD");
            belso.Equal("SF_HONAP", honap);
            belso.Condition("SF_DGTORZSSZAM = :pTORZSSZAM");
            belso.Condition("SF_KIFIZDAT = :pKIFIZDAT");
            belso.Line("Order By SF_JCKOD, SF_SORSZAM");
            for (db::Query* q : {&Query1, &Query2}) q->DatabaseName = DM1->TableSzamfejt->DatabaseName;
            kulso.Apply(Query1);
            belso.Apply(Query2);
            Query1.Open();
            return KoltsFelosztFeltolt();
        },
        [this] {
            OpenWorkTable(KoltsFelosztTabla());
            // The layout exists only for this preview; the guard frees it once Preview returns.
            List_KoltsFelosztQRForm = std::make_unique<TList_KoltsFelosztQRForm>();
            os::ScopeGuard free([this] { List_KoltsFelosztQRForm.reset(); });
            List_KoltsFelosztQRForm->Beallit(Checked("CheckBox1"), Text("CurrencyEdit1"));
            List_KoltsFelosztQRForm->QuickRep1.Preview();
        },
        true);
}

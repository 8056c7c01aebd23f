/*
 * Lists every employee with a private pension fund code within a workplace range and an employee
 * range, and previews them through TList_PenztarAdatszQRForm. Each employee gets one work-table
 * row holding the company's data, the employee's personal and address data, and the fund's code
 * and name. PenztarValTabla defines the work table from kMezok, and TablaLetrehoz fills it in that
 * column order. BitBtn1Click builds the table and then opens it for the report. CheckBox1 marks
 * every row as a corrective report.
 */
#include "datasupply/List_PenztarAdatsz.h"

#include <QProgressBar>
#include <QPushButton>

#include "core/ListLayout.h"
#include "core/StartValues.h"
#include "core/TableLayouts.h"
#include "core/helpers/SegedUnit.h"
#include "datasupply/List_PenztarAdatszQR.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"

namespace {

ListDecl PenztarDecl() {
    ParamField munkahely = params::Munkahely();
    // The defaults span the employee table's first to last workplace code and id, so an untouched
    // form covers everyone.
    munkahely.fromDefault = defaults::First("DG_MHKOD", DefaultSource::Employee);
    munkahely.toDefault = defaults::Last("DG_MHKOD", DefaultSource::Employee);
    ParamField dolgozo = params::Dolgozo();
    dolgozo.fromDefault = defaults::First("DG_TORZSSZAM", DefaultSource::Employee);
    dolgozo.toDefault = defaults::Last("DG_TORZSSZAM", DefaultSource::Employee);

    ListDecl s;
    s.objectName = "List_PenztarAdatszForm";
    s.caption = QStringLiteral("Eseti listák/Adatszolgáltatás a pénztártagok pénztárválasztásáról");
    s.fields = {munkahely, dolgozo};
    s.options = {{"CheckBox1", QStringLiteral("Javító, modosító adatszolgáltatás :"), false}};
    s.tables = {&TDM1::TableNyugP, &TDM1::TableMhely, &TDM1::TableDolgozo, &TDM1::TableCegek};
    s.lastEdit = "MaskEdit6";
    s.progressBars = 1;
    return s;
}

// The company's street line, and its work field as wide.
const std::vector<std::string> kCegUtca = {"CG_KOZTER",    "CG_KOZTERJEL", "CG_HAZSZ", "CG_EPULET",
                                           "CG_LEPCSOHAZ", "CG_EMELET",    "CG_AJTO"};

// A work-table column: its name and its size in characters, where size 0 means Meret computes the
// width.
struct Mezo {
    const char* name;
    int size;
};
// clang-format off
const Mezo kMezok[] = {
    {"DOLGOZO_KOD", 11},     {"01_CEGNEV", 60},        {"02_CEGADOAZON", 11},   {"03_CEGKSH", 20},
    {"04_CEGIRSZ", 4},       {"04_CEGTELEPULES", 30},  {"04_CEGUTCA", 0},      {"05_CEGADATSZNEV", 30},
    {"06_CEGADATSZTEL", 20}, {"07_ADATSZTIP", 1},      {"08_DOLGNEV", 30},      {"09_ANYJANEV", 30},
    {"10_TAJSZ", 9},         {"11_UTLEVELSZ", 20},     {"12_SZULDAT", 10},      {"13_SZULHELY", 20},
    {"14_NEME", 1},          {"15_ALLAMP", 1},         {"16_IRSZ", 4},          {"16_TELEPULES", 30},
    {"16_KOZTER", 30},       {"16_KOZTERJEL", 20},     {"16_HAZSZ", 10},        {"16_EPULET", 10},
    {"16_LEPCSOHAZ", 10},    {"16_EMELET", 10},        {"16_AJTO", 10},         {"17_MNYPBEDAT", 10},
    {"18_JOGCIMKOD", 2},     {"19_MNYPNEV", 0},       {"20_MNYP", 4},
};
// clang-format on

// A field's value as text: dates in the program's format.
QString Szoveg(db::Dataset& d, const char* field) {
    const db::Field& f = d.FieldByName(field);
    if (f.IsNull()) return {};
    if (f.DataType() == db::FieldType::Date) return QString::fromStdString(DatumSzoveg(f.AsDateTime()));
    return QString::fromStdString(f.AsString()).trimmed();
}

// The size of a work field: the street line and the fund's name as wide as
// what they hold.
int Meret(const Mezo& m) {
    // Only 04_CEGUTCA is special-cased. Any other size-0 entry, here 19_MNYPNEV, takes the width
    // of NP_NEV.
    if (m.size) return m.size;
    if (std::string_view(m.name) == "04_CEGUTCA") return CimHossz("Cegek", kCegUtca);
    return FindTableLayout("NyugP")->Field("NP_NEV")->size;
}

}  // namespace

// Every column is a string sized by Meret, and the suffix is passed on unchanged.
WorkTable PenztarValTabla(std::optional<std::string> suffix) {
    std::vector<WorkField> f;
    for (const Mezo& m : kMezok) f.push_back({m.name, db::FieldType::String, Meret(m)});
    return {"List_PenztarVal", f, "DOLGOZO_KOD", std::move(suffix)};
}

TList_PenztarAdatszForm::TList_PenztarAdatszForm(QWidget* parent)
    : ListForm(PenztarDecl(), parent),
      List_PenztarAdatszQRForm(std::make_unique<TList_PenztarAdatszQRForm>()) {}

TList_PenztarAdatszForm::~TList_PenztarAdatszForm() = default;

// Selects employees in both ranges whose DG_MNYP is neither null nor empty.
bool TList_PenztarAdatszForm::TablaLetrehoz() {
    return FillWorkTable(PenztarValTabla(), [this] {
        ListSql sql;
        sql.Line("Select * From " + ListSql::Table(*DM1->TableDolgozo));
        sql.Range("DG_TORZSSZAM", Text("MaskEdit5"), Text("MaskEdit6"));
        sql.Range("DG_MHKOD", Text("MaskEdit1"), Text("MaskEdit2"));
        sql.Condition("DG_MNYP Is Not Null");
        sql.Condition("DG_MNYP <> ''");
        db::Query q;
        q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
        sql.Apply(q);
        q.Open();
        ProgressBar1->setMaximum(std::max(1, q.RecordCount()));
        ProgressBar1->setValue(0);
        // The company table's current record after LocateCompany supplies the same company values
        // to every row.
        LocateCompany();
        db::Table& ceg = *DM1->TableCegek;
        const bool javito = Checked("CheckBox1");
        std::vector<db::Record> rows;
        for (q.First(); !q.Eof(); q.Next()) {
            // Uppercased so any letter case of HUN counts: empty or HUN gives M, anything else
            // gives K.
            const QString allamp = Szoveg(q, "DG_ALLAMP").toUpper();
            const QString mnyp = Szoveg(q, "DG_MNYP");
            // Must hold exactly as many values as kMezok has entries, in the same order, because
            // the loop below reads values by kMezok's positions. The passport and pay-item code
            // columns are left empty.
            const QString values[] = {
                Szoveg(q, "DG_TORZSSZAM"),
                Szoveg(ceg, "CG_NEV"),
                Szoveg(ceg, "CG_ADOSZAM"),
                Szoveg(ceg, "CG_KSH"),
                Szoveg(ceg, "CG_IRSZ"),
                Szoveg(ceg, "CG_VAROS"),
                CimOsszefuz(ceg, kCegUtca),
                Szoveg(ceg, "CG_ASZOLG"),
                Szoveg(ceg, "CG_ASZOLGTEL"),
                javito ? QStringLiteral("X") : QString(),
                Szoveg(q, "DG_NEV"),
                Szoveg(q, "DG_ANYJANEV"),
                Szoveg(q, "DG_TAJSZ"),
                QString(),
                Szoveg(q, "DG_SZULDAT"),
                Szoveg(q, "DG_SZULHELY"),
                Szoveg(q, "DG_NEM"),
                allamp.isEmpty() || allamp == QLatin1String("HUN") ? QStringLiteral("M")
                                                                   : QStringLiteral("K"),
                Szoveg(q, "DG_IRSZ"),
                Szoveg(q, "DG_VAROS"),
                Szoveg(q, "DG_KOZTER"),
                Szoveg(q, "DG_KOZTERJEL"),
                Szoveg(q, "DG_HAZSZ"),
                Szoveg(q, "DG_EPULET"),
                Szoveg(q, "DG_LEPCSOHAZ"),
                Szoveg(q, "DG_EMELET"),
                Szoveg(q, "DG_AJTO"),
                Szoveg(q, "DG_MNYPBEDAT"),
                QString(),
                LookupText(*DM1->TableNyugP, "NP_KOD", mnyp.toStdString(), "NP_NEV"),
                mnyp,
            };
            db::Record row;
            // Each value is stored as std::string, in kMezok order.
            for (size_t i = 0; i < std::size(kMezok); ++i) row.push_back(values[i].toStdString());
            rows.push_back(std::move(row));
            ProgressBar1->setValue(ProgressBar1->value() + 1);
        }
        q.Close();
        return rows;
    });
}

// The report opens the table under the same default name (no suffix) that TablaLetrehoz filled.
void TList_PenztarAdatszForm::BitBtn1Click() {
    RunWorkTableList([this] { return TablaLetrehoz(); },
                     [this] {
                         OpenWorkTable(PenztarValTabla());
                         List_PenztarAdatszQRForm->QuickRep1.Preview();
                     });
}

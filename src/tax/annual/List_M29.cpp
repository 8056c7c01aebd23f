/*
 * Declares a list dialog with workplace, employee and type selectors and four start buttons, one
 * per M29 report, and runs the report chosen. Index 1 (M29-02) has its own two-query setup. It
 * lists employees in the M293 form's own Query1 and reads each employee's children through a
 * parameterised Query2. The other indexes fill the shared query and preview one of three forms.
 * Tartomany applies the same employee, workplace and type filters to every query. All four report
 * forms are created with the dialog.
 */
#include "tax/annual/List_M29.h"

#include <QPushButton>

#include "platform/db/Query.h"
#include "platform/ui/QtString.h"
#include "tax/annual/List_M29QR.h"

namespace {

// The employee, picked without the hidden workplace column.
const CodeLookup kDolgozo = [] {
    // Works on a copy of the shared employee lookup, so clearing field3 affects only this dialog.
    CodeLookup l = lookups::Dolgozo;
    l.field3 = "";
    return l;
}();

ListDecl M29ListaDecl() {
    ParamField munkahely = params::Munkahely();
    ParamField dolgozo = params::Dolgozo(kDolgozo);
    ParamField jelleg =
        params::Combo("ComboBox1", QStringLiteral("Jelleg (E/P/H)"),
                      {"E", "P", "H", "H1", "H2", "H3", "H4", "H5", "H6", "H7", "H8", "H9", ""});
    ListDecl d;
    d.objectName = "List_M29Form";
    d.caption = QStringLiteral("Adó/M29 lista");
    d.fields = {munkahely, dolgozo, jelleg};
    d.tables = {&TDM1::TableMhely, &TDM1::TableDolgozo, &TDM1::TableNyilat, &TDM1::TableM292,
                &TDM1::TableCegek};
    d.lastEdit = "ComboBox1";
    d.noStartButton1 = true;
    d.startButtons = {{"BitBtn1", QStringLiteral("M29")},
                      {"BitBtn4", QStringLiteral("M29-02")},
                      {"BitBtn5", QStringLiteral("M29-03")},
                      {"BitBtn6", QStringLiteral("M29-04")}};
    return d;
}

}  // namespace

TList_M29Form::TList_M29Form(QWidget* parent)
    : ListForm(M29ListaDecl(), parent),
      List_M29QRForm(std::make_unique<TList_M29QRForm>()),
      List_M293QRForm(std::make_unique<TList_M293QRForm>()),
      List_M294QRForm(std::make_unique<TList_M294QRForm>()),
      List_M295QRForm(std::make_unique<TList_M295QRForm>()) {
    // The four tags follow the order of the four declared start buttons.
    const int tags[] = {290, 293, 294, 295};
    for (size_t i = 0; i < StartButtons().size(); ++i) StartButtons()[i]->setProperty("Tag", tags[i]);
}

TList_M29Form::~TList_M29Form() = default;

void TList_M29Form::NyomtatasMehet() {
    ListForm::NyomtatasMehet();
    if (QWidget* b = Control("BitBtn6")) b->setEnabled(true);  // "M29-04" needs no range
}

void TList_M29Form::Tartomany(ListSql& sql, const std::string& dolgozoMezo) {
    sql.Range(dolgozoMezo, Text("MaskEdit5"), Text("MaskEdit6"))
        .Range("DG_MHKOD", Text("MaskEdit1"), Text("MaskEdit2"))
        .Equal("M29_JELLEG", Text("ComboBox1"));
}

void TList_M29Form::StartButtonClick(int index) {
    // The table names are computed once and captured by reference by both lambdas below, which run
    // inside RunQueryList.
    const std::string m29 = ListSql::Table(*DM1->TableM29), dolgozo = ListSql::Table(*DM1->TableDolgozo),
                      nyilat = ListSql::Table(*DM1->TableNyilat), m292 = ListSql::Table(*DM1->TableM292);
    if (index == 1) {
        RunQueryList([&] {
            TList_M293QRForm& qr = *List_M293QRForm;
            ListSql sql;
            // Distinct gives one row per employee and M29 number. The left joins keep employees
            // without children or a declaration, while the inner join on M29 keeps only employees
            // with an M29 row. The alias pDOLGOZO has the same name as Query2's :pDOLGOZO
            // parameter, and the M293 form reads it.
            sql.Line("Select Distinct Dolg.DG_TORZSSZAM As pDOLGOZO, M29.M29_SORSZAM From " + dolgozo +
                     " As Dolg")
                .Line("Left Join " + m292 + " As M292")
                .Line("On M292_DGTORZSSZAM=DG_TORZSSZAM")
                .Line("Left Join " + nyilat + " As Nyilat")
                .Line("On NY_DGTORZSSZAM=DG_TORZSSZAM")
                .Line("Join " + m29 + " As M29")
                .Line("On M29_DGTORZSSZAM=DG_TORZSSZAM");
            Tartomany(sql, "DG_TORZSSZAM");
            // Keeps employees whose NY_ONADOZO is N and for whom at least one of the four listed
            // columns is filled.
            sql.Equal("NY_ONADOZO", QStringLiteral("N"))
                .Condition(
                    "((NY_S151HADOAZ Is Not Null) Or (NY_S155HADOAZ Is Not Null) Or (M292_ADOAZON Is Not "
                    "Null) Or "
                    "(M292_VARKEZD Is Not Null))")
                .Line("Order By DG_TORZSSZAM");
            // Both queries of the children form are pointed at the database of TableSzamfejt
            // before any SQL is applied.
            qr.Query1.DatabaseName = DM1->TableSzamfejt->DatabaseName;
            qr.Query2.DatabaseName = DM1->TableSzamfejt->DatabaseName;
            sql.Apply(qr.Query1);
            // An employee's children through the index of their employee, in
            // the order they were entered.
            qr.Query2.SetSQL(
                "Select * From " + m292 + " As M292\nLeft Join " + nyilat +
                "\nOn NY_DGTORZSSZAM=M292_DGTORZSSZAM\nWhere M292_DGTORZSSZAM = :pDOLGOZO Collate "
                "Binary\nOrder By M292.rowid");
            qr.Query1.Open();
            // Query2 and then Query1 are closed on both exits. On error the exception is rethrown
            // so RunQueryList receives it.
            try {
                qr.QuickRep1.Preview();
            } catch (...) {
                qr.Query2.Close();
                qr.Query1.Close();
                throw;
            }
            qr.Query2.Close();
            qr.Query1.Close();
        });
        return;
    }
    RunQueryList([&] {
        ListSql sql;
        // Index 0 selects the M29 row plus the employee columns the main M29 form prints.
        if (index == 0) {
            sql.Line(
                   "Select M29.*, Dolg.DG_NEV, Dolg.DG_TORZSSZAM, Dolg.DG_ADOAZ, Dolg.DG_SZULDAT, "
                   "Dolg.DG_LEANYKNEV, "
                   "Dolg.DG_SZULHELY, ")
                .Line(
                    "Dolg.DG_VAROS, Dolg.DG_KOZTER, Dolg.DG_KOZTERJEL, Dolg.DG_HAZSZ, Dolg.DG_EPULET, "
                    "Dolg.DG_EMELET, "
                    "Dolg.DG_AJTO, Dolg.DG_IRSZ, ")
                .Line(
                    "Dolg.DG_NEM, Dolg.DG_ALLAMP, Dolg.DG_ANYJANEV, Dolg.DG_OSTERMIGSZAM, "
                    "Dolg.DG_CSALGAZDNYILVSZAM, "
                    "Dolg.DG_MEZGAZDTERMSZAM, ")
                .Line("Dolg.DG_MNYP From " + m29 + " As M29")
                .Line("Join " + dolgozo + " Dolg")
                .Line("On M29_DGTORZSSZAM=DG_TORZSSZAM");
        } else {
            sql.Line("Select M29.M29_DGTORZSSZAM, M29.M29_SORSZAM, Nyil.* From " + m29 + " As M29")
                .Line("Join " + dolgozo + " As Dolg")
                .Line("On M29_DGTORZSSZAM=DG_TORZSSZAM")
                .Line("Join " + nyilat + " As Nyil")
                .Line("On M29_DGTORZSSZAM=NY_DGTORZSSZAM");
            // Index 2 keeps rows with NY_S126 filled, and index 3 keeps rows with any of NY_S136,
            // NY_S145 or NY_S149. These match the conditions the main form uses to count the 03
            // and 04 attachments.
            sql.Condition(index == 2
                              ? "(NY_S126 Is Not Null)"
                              : "((NY_S136 Is Not Null) Or (NY_S145 Is Not Null) Or (NY_S149 Is Not Null))");
        }
        // Here the employee range applies to the M29 code column, because these queries select
        // M29_DGTORZSSZAM.
        Tartomany(sql, "M29_DGTORZSSZAM");
        sql.Line("Order By M29_DGTORZSSZAM");
        Query1Open(sql);
        // Index 0 picks the main form, 2 picks M294, and any other index reaching here (3) picks
        // M295.
        report::Report& r = index == 0   ? List_M29QRForm->QuickRep1
                            : index == 2 ? List_M294QRForm->QuickRep1
                                         : List_M295QRForm->QuickRep1;
        r.Preview();
    });
}

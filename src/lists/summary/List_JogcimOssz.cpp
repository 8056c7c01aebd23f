/*
 * Declares the parameter form for the pay item summary. On run, it builds two statements and hands
 * them, with the options and the parameter texts, to the layout before previewing it. The first
 * statement groups the filtered payroll rows by item and sums amount, days and hours. The second
 * fetches the rows of one item through the :pJOGCIM parameter. Both share the employee, month,
 * workplace and payer ranges, along with the optional work number, collector and payment date
 * ranges.
 */
#include "lists/summary/List_JogcimOssz.h"

#include "lists/summary/List_JogcimOsszQR.h"
#include "platform/os/ScopeGuard.h"

namespace {

ListDecl JogcimOsszDecl() {
    ParamField datum = params::KifizetesDatuma();
    // The payment date's start defaults from the month entered in CurrencyEdit1.
    datum.fromDefault = defaults::FirstDayOfMonth("CurrencyEdit1");
    ParamField jogcim = params::Jogcim();
    // The item field is given a second edit, so the range read below runs from MaskEdit7 to
    // MaskEdit8.
    jogcim.to = "MaskEdit8";
    jogcim.fromDefault = defaults::First("SF_JCKOD");
    jogcim.toDefault = defaults::Last("SF_JCKOD");

    ListDecl s;
    s.objectName = "List_JogcimOsszForm";
    s.caption = QStringLiteral("Összesítő listák/Jogcím összesítő");
    s.fields = {params::Honap(),   datum,  params::Munkahely("SF_MHKOD"), params::KifizetoHely(),
                params::Dolgozo(), jogcim, params::Munkaszam(),           params::Gyujto()};
    // "Tételes" starts unticked and the current date option starts ticked.
    s.options = {{"CheckBox1", QStringLiteral("Tételes :"), false},
                 {"CheckBoxListaDatum", QStringLiteral("Aktuális dátum megjelenítése :"), true}};
    s.tables = {&TDM1::TableKifhely, &TDM1::TableMhely,    &TDM1::TableJogcim,
                &TDM1::TableDolgozo, &TDM1::TableSzamfejt, &TDM1::TableCegek};
    s.lastEdit = "CheckBox1";
    return s;
}

}  // namespace

TList_JogcimOsszForm::TList_JogcimOsszForm(QWidget* parent)
    : ListForm(JogcimOsszDecl(), parent), List_JogcimOsszQRForm(std::make_unique<TList_JogcimOsszQRForm>()) {}

TList_JogcimOsszForm::~TList_JogcimOsszForm() = default;

void TList_JogcimOsszForm::BitBtn1Click() {
    RunQueryList([this] {
        // The conditions the two statements share.
        auto szures = [this](ListSql& sql) {
            sql.Range("SF_DGTORZSSZAM", Text("MaskEdit5"), Text("MaskEdit6"));
            sql.Range("SF_HONAP", Month("CurrencyEdit1"), Month("CurrencyEdit2"));
            sql.Range("SF_MHKOD", Text("MaskEdit1"), Text("MaskEdit2"));
            sql.Range("SF_DGKHKOD", Text("MaskEdit3"), Text("MaskEdit4"));
        };
        auto vege = [this](ListSql& sql) {
            sql.OptionalRange("SF_MUNKSZAM", Text("MaskEdit9"), Text("MaskEdit10"));
            sql.OptionalRange("SF_GYUJTO", Text("MaskEdit11"), Text("MaskEdit12"));
            sql.DateRange("SF_KIFIZDAT", Date("DateEdit1"), Date("DateEdit2"));
        };
        const std::string szamfejt = ListSql::Table(*DM1->TableSzamfejt);

        // The items with their sums, in one pass over the rows: a statement
        // per item would walk the month's rows again for each of them.
        ListSql jogcimek;
        // The pJOGCIM column of each grouped row fills the row statement's :pJOGCIM parameter when
        // the layout chains Query2 to Query1.
        jogcimek.Line(
            "Select SF_JCKOD As pJOGCIM, SF_JCKOD, SUM(SF_OSSZEG) As Osszeg, SUM(SF_NAP) As Nap, SUM(SF_ORA) "
            "As Ora From " +
            szamfejt);
        szures(jogcimek);
        // The item range is applied only here; the row statement is already bound to a single item
        // through :pJOGCIM.
        jogcimek.Range("SF_JCKOD", Text("MaskEdit7"), Text("MaskEdit8"));
        vege(jogcimek);
        // Group By and Order By come after every condition, so this line must stay last.
        jogcimek.Line("Group By SF_JCKOD Order By SF_JCKOD");

        ListSql sorok;
        sorok.Line("Select SF_DGTORZSSZAM, SF_DGNEV, SF_JCKOD, SF_JCNEV, SF_OSSZEG, SF_NAP, SF_ORA From " +
                   szamfejt);
        sorok.Condition("SF_JCKOD = :pJOGCIM");
        szures(sorok);
        vege(sorok);
        sorok.Line("Order By SF_DGTORZSSZAM, SF_KIFIZDAT, SF_SORSZAM");

        TList_JogcimOsszQRForm& layout = *List_JogcimOsszQRForm;
        layout.Beallit(jogcimek, sorok, Checked("CheckBox1"), Checked("CheckBoxListaDatum"));
        layout.Parameterek = {
            RangeText(*this, "CurrencyEdit1", "CurrencyEdit2"), RangeText(*this, "DateEdit1", "DateEdit2"),
            RangeText(*this, "MaskEdit1", "MaskEdit2"), RangeText(*this, "MaskEdit5", "MaskEdit6"),
            RangeText(*this, "MaskEdit7", "MaskEdit8")};
        // The guard closes the queries whether Preview returns normally or throws.
        os::ScopeGuard bezar([&layout] { layout.Bezar(); });
        layout.QuickRep1.Preview();
    });
}

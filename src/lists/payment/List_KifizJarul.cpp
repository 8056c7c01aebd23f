#include "lists/payment/List_KifizJarul.h"

#include <string>

#include "lists/payment/List_KifizJarulQR.h"
#include "platform/db/Query.h"
#include "platform/os/ScopeGuard.h"

namespace {

ListDecl KifizJarulDecl() {
    ParamField datum = params::KifizetesDatuma();
    datum.fromDefault = defaults::FirstDayOfMonth("CurrencyEdit1");

    ListDecl s;
    s.objectName = "List_KifizJarulForm";
    s.caption = QStringLiteral("Kifizetési listák/Kifizetési lista levonásokkal");
    s.fields = {params::Honap(), datum, params::Munkahely("SF_MHKOD"), params::Dolgozo()};
    s.options = {{"CheckBox1", QStringLiteral("Tételes :"), false},
                 {"CheckBoxListaDatum", QStringLiteral("Aktuális dátum megjelenítése :"), true}};
    s.tables = {&TDM1::TableMhely, &TDM1::TableJogcim, &TDM1::TableDolgozo, &TDM1::TableSzamfejt,
                &TDM1::TableCegek};
    s.lastEdit = "CheckBox1";
    return s;
}

}  // namespace

TList_KifizJarulForm::TList_KifizJarulForm(QWidget* parent)
    : ListForm(KifizJarulDecl(), parent), List_KifizJarulQRForm(std::make_unique<TList_KifizJarulQRForm>()) {}

TList_KifizJarulForm::~TList_KifizJarulForm() = default;

void TList_KifizJarulForm::BitBtn1Click() {
    RunQueryList([this] {
        TList_KifizJarulQRForm& layout = *List_KifizJarulQRForm;
        const std::string szamfejt = ListSql::Table(*DM1->TableSzamfejt);
        const std::string dolgozo = ListSql::Table(*DM1->TableDolgozo);

        // The employees with a row of the range: each one's first such row
        // found by the key answers, his others are not read.
        ListSql dolgozok;
        dolgozok.Line("Select DG_TORZSSZAM As pDOLGOZO, DG_NEV From " + dolgozo);
        dolgozok.Range("DG_TORZSSZAM", Text("MaskEdit5"), Text("MaskEdit6"));
        dolgozok.Condition("Exists (Select 1 From " + szamfejt + " Where SF_DGTORZSSZAM = DG_TORZSSZAM");
        dolgozok.Range("SF_HONAP", Month("CurrencyEdit1"), Month("CurrencyEdit2"));
        dolgozok.Range("SF_MHKOD", Text("MaskEdit1"), Text("MaskEdit2"));
        dolgozok.DateRange("SF_KIFIZDAT", Date("DateEdit1"), Date("DateEdit2"));
        dolgozok.Line(")");
        dolgozok.Line("Order By DG_TORZSSZAM");

        // The employee's payment dates, a row for each month's date, grouped
        // in the key without reading a row; a month's date counts when one
        // of its rows is of the workplace range, the first such row
        // answering, so a year's list reads a row or two of each date
        // instead of all of them. The layout orders the dates and makes a
        // date paid in two months one line: a sort here would build a
        // temporary table for each employee.
        ListSql datumok;
        datumok.Line("Select d.SF_KIFIZDAT As pKIFIZDAT From " + szamfejt + " d");
        datumok.Condition("d.SF_DGTORZSSZAM = :pDOLGOZO");
        datumok.Range("d.SF_HONAP", Month("CurrencyEdit1"), Month("CurrencyEdit2"));
        datumok.DateRange("d.SF_KIFIZDAT", Date("DateEdit1"), Date("DateEdit2"));
        datumok.Line("Group By d.SF_HONAP, d.SF_KIFIZDAT");
        datumok.Line("Having Exists (Select 1 From " + szamfejt +
                     " s Where s.SF_DGTORZSSZAM = d.SF_DGTORZSSZAM And s.SF_HONAP = d.SF_HONAP And "
                     "s.SF_KIFIZDAT = d.SF_KIFIZDAT");
        datumok.Range("s.SF_MHKOD", Text("MaskEdit1"), Text("MaskEdit2"));
        datumok.Line(")");

        // No workplace condition: once an employee's payment date is chosen
        // through a row of the range, all his rows of that date count. The
        // employee's rows of the months are read once and summed by date.
        // Only the items the columns sum: the others' rows are passed over
        // in the key, never read. Compared one by one: an "In" list would
        // be built into a temporary table for each employee.
        ListSql sorok;
        sorok.Line("Select SF_KIFIZDAT, SF_JCKOD, SF_OSSZEG From " + szamfejt);
        sorok.Condition("SF_DGTORZSSZAM = :pDOLGOZO");
        sorok.Range("SF_HONAP", Month("CurrencyEdit1"), Month("CurrencyEdit2"));
        std::string kodok;
        int n = 0;
        for (const auto& oszlop : TList_KifizJarulQRForm::Oszlopok)
            for (const std::string& kod : oszlop.kodok) {
                const std::string nev = "kod" + std::to_string(n++);
                kodok += (kodok.empty() ? "" : " Or ") + std::string("SF_JCKOD = :") + nev;
                sorok.Bind(nev, db::Variant(kod), db::FieldType::String);
            }
        sorok.Condition("(" + kodok + ")");
        sorok.Line("Order By " + PayrollOrder());

        layout.Beallit(dolgozok, datumok, sorok, Checked("CheckBox1"), Checked("CheckBoxListaDatum"));
        layout.Parameterek = {RangeText(*this, "CurrencyEdit1", "CurrencyEdit2"),
                              RangeText(*this, "MaskEdit1", "MaskEdit2"),
                              RangeText(*this, "MaskEdit5", "MaskEdit6")};
        os::ScopeGuard bezar([&layout] { layout.Bezar(); });
        layout.QuickRep1.Preview();
    });
}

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

// Whether the employee range holds a quarter of the company or more: its
// rows of the months are then read whole, in the file's order, for less than
// seeking each employee's by the key.
bool SokDolgozo(const QString& tol, const QString& ig) {
    const std::string dolgozo = ListSql::Table(*DM1->TableDolgozo);
    ListSql mind, benn;
    mind.Line("Select Count(*) From " + dolgozo);
    benn.Line("Select Count(*) From " + dolgozo);
    benn.Range("DG_TORZSSZAM", tol, ig);
    return 4 * benn.Number() >= mind.Number();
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

        // A month's date counts when one of its rows is of the workplace
        // range, and then all the employee's rows of that date count,
        // whatever their workplace. Told apart by counting: a date whose rows
        // are all outside the range (KIVUL) has none inside. When no row of
        // the year is outside (the workplaces the form offers), no row's
        // workplace need be read.
        const QString mhTol = Text("MaskEdit1").trimmed(), mhIg = Text("MaskEdit2").trimmed();
        // As the employees' statement compares them: in the Hungarian order.
        const auto kivulMint = [&](const std::string& mh) {
            return mhTol == mhIg ? "Not Coalesce(" + mh + " = :mhtol, 0)"
                                 : "Not Coalesce(" + mh + " >= :mhtol And " + mh + " <= :mhig, 0)";
        };
        const std::string kivul = kivulMint("SF_MHKOD");
        const auto munkahelyek = [&](ListSql& sql) {
            sql.Bind("mhtol", db::Variant(mhTol.toStdString()), db::FieldType::String);
            if (mhTol != mhIg) sql.Bind("mhig", db::Variant(mhIg.toStdString()), db::FieldType::String);
        };
        // The workplaces of the year's rows, each once: materialized, the
        // index skips from one to the next instead of reading all its rows.
        ListSql kivulProba;
        kivulProba.Line("With MHELYEK As Materialized (Select Distinct SF_MHKOD Collate Binary As MH From " +
                        szamfejt + ") Select Count(*) From MHELYEK Where " + kivulMint("MH Collate HU"));
        munkahelyek(kivulProba);
        const bool vanKivul = kivulProba.Number() > 0;

        // The employees' months and payment dates in one walk of the key,
        // grouped without reading a row; with the count of each one's rows
        // when some are outside the workplace range.
        ListSql datumok;
        datumok.Line(
            std::string("Select SF_DGTORZSSZAM As DOLGOZO, SF_HONAP As HONAP, SF_KIFIZDAT As KIFIZDAT") +
            (vanKivul ? ", Count(*) As SOROK" : "") + " From " + szamfejt);
        datumok.Range("SF_DGTORZSSZAM", Text("MaskEdit5"), Text("MaskEdit6"));
        datumok.Range("SF_HONAP", Month("CurrencyEdit1"), Month("CurrencyEdit2"));
        // "+": the dates compared as the texts they are stored as, without
        // the column's numeric conversion tried on each of them.
        datumok.Condition("+SF_KIFIZDAT >= :datumtol And +SF_KIFIZDAT <= :datumig");
        datumok.Bind("datumtol", db::Variant(Date("DateEdit1")), db::FieldType::Date);
        datumok.Bind("datumig", db::Variant(Date("DateEdit2")), db::FieldType::Date);
        datumok.Line("Group By SF_DGTORZSSZAM, SF_HONAP, SF_KIFIZDAT");

        // The rows the columns sum, and those outside the workplace range,
        // of all the listed employees in one statement. Only the table's own
        // columns when none is outside: a computed column would have every
        // row's values spelled as they are read. "+" keeps the pay-item index
        // out: its rows lie all over the file.
        ListSql sorok;
        sorok.Line("Select SF_DGTORZSSZAM, SF_HONAP, SF_KIFIZDAT, SF_JCKOD, SF_OSSZEG" +
                   (vanKivul ? ", " + kivul + " As KIVUL" : std::string()) + " From " + szamfejt);
        if (vanKivul) munkahelyek(sorok);
        const int tol = Month("CurrencyEdit1"), ig = Month("CurrencyEdit2");
        const auto honapHatarok = [&](ListSql& sql) {
            sql.Bind("honaptol", db::Variant(tol), db::FieldType::Integer);
            sql.Bind("honapig", db::Variant(ig), db::FieldType::Integer);
        };
        if (SokDolgozo(Text("MaskEdit5"), Text("MaskEdit6"))) {
            // Most of the company: its rows of the months in the file's
            // order, each page read once, whoever they belong to; the whole
            // file without the month index when the months hold every row.
            ListSql honapok;
            honapok.Line("Select Exists (Select 1 From " + szamfejt +
                         " Where SF_HONAP < :honaptol Or SF_HONAP > :honapig Or SF_HONAP Is Null)");
            honapHatarok(honapok);
            if (honapok.Number() > 0) sorok.Range("SF_HONAP", tol, ig);
        } else {
            // A few employees: by the key, their rows only ("+" keeps the
            // month index out, which would read the whole company's months).
            sorok.Range("SF_DGTORZSSZAM", Text("MaskEdit5"), Text("MaskEdit6"));
            sorok.Condition("+SF_HONAP >= :honaptol And +SF_HONAP <= :honapig");
            honapHatarok(sorok);
        }
        std::string kodok;
        int n = 0;
        for (const auto& oszlop : TList_KifizJarulQRForm::Oszlopok)
            for (const std::string& kod : oszlop.kodok) {
                const std::string nev = "kod" + std::to_string(n++);
                kodok += (kodok.empty() ? ":" : ", :") + nev;
                sorok.Bind(nev, db::Variant(kod), db::FieldType::String);
            }
        sorok.Condition("(+SF_JCKOD In (" + kodok + ")" + (vanKivul ? " Or " + kivul : std::string()) + ")");

        layout.Beallit(dolgozok, datumok, sorok, Checked("CheckBox1"), Checked("CheckBoxListaDatum"));
        layout.Parameterek = {RangeText(*this, "CurrencyEdit1", "CurrencyEdit2"),
                              RangeText(*this, "MaskEdit1", "MaskEdit2"),
                              RangeText(*this, "MaskEdit5", "MaskEdit6")};
        os::ScopeGuard bezar([&layout] { layout.Bezar(); });
        layout.QuickRep1.Preview();
    });
}

/*
 * Fills in and lists the transfer items of TableUtal. For each item, UtalOsszeg sums SF_OSSZEG
 * over the payroll rows that have the item's title code and fall in the chosen month and workplace
 * ranges. When the item has an employee link, it keeps only the rows whose linked field equals the
 * item's identifier. UtalOsszegFrissit writes each sum into UT_OSSZEG and collects the items it
 * cannot compute. BitBtn1Click runs both on a writable borrow of the table, then lists the items
 * with a nonzero amount by account and warns about the failed ones.
 */
#include "lists/summary/List_UtalTetel.h"

#include <stdexcept>

#include "core/TableLayouts.h"
#include "lists/summary/List_UtalTetelQR.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtString.h"

namespace {

ListDecl UtalTetelDecl() {
    ListDecl s;
    s.objectName = "List_UtalTetelForm";
    s.caption = QStringLiteral("Összesítő listák/Utalandó tételek");
    s.fields = {params::Honap(), params::Munkahely()};
    s.tables = {&TDM1::TableNyugP, &TDM1::TableMhely, &TDM1::TableSzamfejt, &TDM1::TableCegek,
                &TDM1::TableJogcim};
    s.lastEdit = "MaskEdit2";
    return s;
}

// The employee link names a field of the employee table or nothing usable:
// it goes into the statement as a name, so only a known field may.
bool DolgozoMezo(const std::string& name) {
    // A missing layout for the employee table rejects every name.
    const TableLayout* dolgozo = FindTableLayout("Dolgozo");
    return dolgozo && dolgozo->Field(name) != nullptr;
}

// The employee fields every payroll row keeps as it was computed with them:
// a row is linked by its own value (a member's fee goes to the fund he was
// in that month), not by the employee's today.
const char* SorMezoje(const std::string& dolgozoMezo) {
    if (dolgozoMezo == "DG_MNYP") return "SF_DGMNYP";
    if (dolgozoMezo == "DG_MHKOD") return "SF_DGMHKOD";
    if (dolgozoMezo == "DG_NEV") return "SF_DGNEV";
    return nullptr;
}

}  // namespace

TList_UtalTetelForm::TList_UtalTetelForm(QWidget* parent)
    : ListForm(UtalTetelDecl(), parent), List_UtalTetelQRForm(std::make_unique<TList_UtalTetelQRForm>()) {}

TList_UtalTetelForm::~TList_UtalTetelForm() = default;

// Throws on an unknown link name, and the caller turns that into an entry of the failed list. With
// no link, only the title code, month and workplace narrow the rows.
double TList_UtalTetelForm::UtalOsszeg(db::Dataset& utal) {
    const std::string kapcs = utal.FieldByName("UT_DOLGKAPCS").AsString();
    ListSql sql;
    sql.Line("Select SF_OSSZEG From " + ListSql::Table(*DM1->TableSzamfejt));
    if (!kapcs.empty()) {
        if (!DolgozoMezo(kapcs)) throw std::runtime_error("no employee field " + kapcs);
        sql.Line("Join " + ListSql::Table(*DM1->TableDolgozo) + " As Dolg On SF_DGTORZSSZAM = DG_TORZSSZAM");
    }
    sql.Equal("SF_JCKOD", Q(utal.FieldByName("UT_JCKOD").AsString()));
    if (!kapcs.empty()) {
        const QString azon = Q(utal.FieldByName("UT_AZON").AsString());
        const char* sorMezo = SorMezoje(kapcs);
        // For example, link DG_MNYP compares the row's own SF_DGMNYP with UT_AZON, while any other
        // accepted field, say DG_X, is compared as Dolg.DG_X through the join.
        sql.Equal(sorMezo ? std::string(sorMezo) : "Dolg." + kapcs, azon);
    }
    sql.Range("SF_HONAP", Month("CurrencyEdit1"), Month("CurrencyEdit2"));
    sql.Range("SF_DGMHKOD", Text("MaskEdit1"), Text("MaskEdit2"));
    Query1Fill fill;
    db::Query& q = *DM1->Query1;
    double osszeg = 0;
    sql.Apply(q);
    q.Open();
    // The rows are summed one by one here, so no matching row gives 0, which the list then leaves
    // out.
    for (q.First(); !q.Eof(); q.Next()) osszeg += q.FieldByName("SF_OSSZEG").AsFloat();
    return osszeg;
}

QStringList TList_UtalTetelForm::UtalOsszegFrissit() {
    db::Table& utal = *DM1->TableUtal;
    QStringList hibas;
    for (utal.First(); !utal.Eof(); utal.Next()) {
        // The old amount is cleared and posted first, so an item that fails below stays null and
        // drops out of the list instead of keeping a stale sum.
        utal.Edit();
        utal.FieldByName("UT_OSSZEG").Clear();
        utal.Post();
        double osszeg = 0;
        try {
            osszeg = UtalOsszeg(utal);
        } catch (const std::exception&) {
            hibas << Q(utal.FieldByName("UT_JCKOD").AsString()) + " / " +
                         Q(utal.FieldByName("UT_AZON").AsString());
            continue;
        }
        utal.Edit();
        utal.FieldByName("UT_OSSZEG").SetAsFloat(osszeg);
        utal.Post();
    }
    // Leaves the table on its first item after the pass.
    utal.First();
    return hibas;
}

void TList_UtalTetelForm::BitBtn1Click() {
    RunQueryList([this] {
        // The sums are written into the transfer items for the run.
        db::Table& utal = RunLoan().Borrow(*DM1->TableUtal, {LoanAccess::Writable});
        const QStringList hibas = UtalOsszegFrissit();

        ListSql sql;
        sql.Line("Select Utal.*, Jogc.JC_NEV From " + ListSql::Table(utal) + " As Utal");
        sql.Line("Join " + ListSql::Table(*DM1->TableJogcim) + " As Jogc On Utal.UT_JCKOD = Jogc.JC_KOD");
        sql.Line("Where Utal.UT_OSSZEG Is Not Null And Utal.UT_OSSZEG <> 0");
        // Ordering by account keeps each account's items together for the layout's group on
        // UT_SZAMLA.
        sql.Line("Order By UT_SZAMLA");
        Query1Open(sql);
        TList_UtalTetelQRForm& layout = *List_UtalTetelQRForm;
        layout.Munkahely = RangeText(*this, "MaskEdit1", "MaskEdit2");
        layout.Honap = RangeText(*this, "CurrencyEdit1", "CurrencyEdit2");
        layout.QuickRep1.Preview();
        // The warning comes after the preview and names each failed item as title code /
        // identifier.
        if (!hibas.isEmpty())
            ui::MessageBox(
                QStringLiteral("Üzenet"),
                QStringLiteral("Az alábbi utalandó tételek összege nem számítható ki, üresen maradt:") +
                    "\r" + hibas.join("\r"),
                ui::Icon::Warning, ui::Ok);
    });
}

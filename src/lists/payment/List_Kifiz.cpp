/*
 * Helpers shared by the payment lists, and the payment list dialog. The dialog opens Query1 on the
 * payment places that have rows on the chosen date. The layout's bands then open each place's
 * payable rows with KifizetendoSorokNyitas, which reads the place and the bound date back from
 * Query1.
 */
#include "lists/payment/List_Kifiz.h"

#include "lists/payment/List_KifizQR.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/ScopeGuard.h"

ListDecl KifizetesiParameterek(const char* objectName, const QString& caption) {
    ListDecl s;
    s.objectName = objectName;
    s.caption = caption;
    // Only the payment date and the payment-place range are asked for.
    s.fields = {params::KifizetesDatuma("DateEdit1", ""), params::KifizetoHely()};
    s.tables = {&TDM1::TableKifhely, &TDM1::TableMhely, &TDM1::TableDolgozo, &TDM1::TableSzamfejt,
                &TDM1::TableCegek};
    s.lastEdit = "MaskEdit4";
    return s;
}

void KifizetesiHelyekNyitas(const ListForm& form, const std::string& columns) {
    ListSql sql;
    // Distinct gives each payment place once, even when it has many rows on the date.
    sql.Line("Select Distinct " + columns + " From " + ListSql::Table(*DM1->TableSzamfejt));
    sql.Range("SF_DGKHKOD", form.Text("MaskEdit3"), form.Text("MaskEdit4"));
    sql.Condition("SF_KIFIZDAT = :datum");
    // Bound as the named parameter "datum", so KifizetendoSorokNyitas can read the date back from
    // Query1.
    sql.Bind("datum", form.Date("DateEdit1"), db::FieldType::Date);
    sql.Line("Order By SF_DGKHKOD");
    Query1Open(sql);
}

void KifizetendoSorokNyitas(db::Query& rows, Kifizetendok melyek) {
    // Query1 must stand on a payment place opened by KifizetesiHelyekNyitas; both its place and
    // its "datum" parameter are used.
    db::Query& helyek = *DM1->Query1;
    ListSql sql;
    sql.Line("Select * From " + ListSql::Table(*DM1->TableSzamfejt));
    sql.EqualDate("SF_KIFIZDAT", helyek.ParamByName("datum").Value().ToDouble());
    sql.Equal("SF_JCKOD", QStringLiteral("750"));
    sql.Equal("SF_DGKHKOD", QString::fromStdString(helyek.FieldByName("SF_DGKHKOD").AsString()));
    // Kifizetettek drops zero and negative payables.
    if (melyek == Kifizetendok::Kifizetettek) sql.Condition("SF_OSSZEG > 0");
    sql.Line("Order By " + PayrollOrder());
    // `rows` is pointed at the payroll table's database before the statement is applied and
    // opened.
    rows.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    sql.Apply(rows);
    rows.Open();
}

TList_KifizForm::TList_KifizForm(QWidget* parent)
    : ListForm(KifizetesiParameterek("List_KifizForm", QStringLiteral("Kifizetési listák/Kifizetési lista")),
               parent),
      List_KifizQRForm(std::make_unique<TList_KifizQRForm>()) {}

TList_KifizForm::~TList_KifizForm() = default;

void TList_KifizForm::BitBtn1Click() {
    RunQueryList([this] {
        KifizetesiHelyekNyitas(*this, "SF_KIFIZDAT, SF_DGKHKOD");

        TList_KifizQRForm& layout = *List_KifizQRForm;
        // Closes the layout's Sorok query when the preview ends, even when it throws.
        const os::ScopeGuard bezar([&layout] { layout.Sorok.Close(); });
        // The payment list always shows the current date in its header.
        layout.Fejlec.DatumMutat(true);
        layout.QuickRep1.Preview();
    });
}

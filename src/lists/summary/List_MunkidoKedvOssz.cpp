/*
 * Builds the working-time allowance summary. It puts into Query1 the employees and payment dates
 * that have an item 108 row in the chosen month range. It then sets the period text and previews
 * the layout.
 */
#include "lists/summary/List_MunkidoKedvOssz.h"

#include "core/StartValues.h"
#include "lists/summary/List_MunkidoKedvOsszQR.h"
#include "platform/db/Query.h"

namespace {

ListDecl MunkidoKedvOsszDecl() {
    ListDecl s;
    s.objectName = "List_MunkidoKedvOsszForm";
    s.caption = QStringLiteral("Összesítő listák/Munkaidő kedvezmény összesítő");
    s.fields = {params::Honap()};
    s.tables = {&TDM1::TableSzamfejt, &TDM1::TableCegek};
    s.lastEdit = "CurrencyEdit2";
    return s;
}

}  // namespace

TList_MunkidoKedvOsszForm::TList_MunkidoKedvOsszForm(QWidget* parent)
    : ListForm(MunkidoKedvOsszDecl(), parent),
      List_MunkidoKedvOsszQRForm(std::make_unique<TList_MunkidoKedvOsszQRForm>()) {}

TList_MunkidoKedvOsszForm::~TList_MunkidoKedvOsszForm() = default;

void TList_MunkidoKedvOsszForm::BitBtn1Click() {
    RunQueryList([this] {
        ListSql sql;
        sql.Line("Select Distinct SF_DGTORZSSZAM, SF_KIFIZDAT From " + ListSql::Table(*DM1->TableSzamfejt));
        sql.Range("SF_HONAP", Month("CurrencyEdit1"), Month("CurrencyEdit2"));
        // Only item 108 selects the lines; the layout then sums the 390 rows of the same employee
        // and date.
        sql.Equal("SF_JCKOD", QStringLiteral("108"));
        sql.Line("Order By SF_DGTORZSSZAM, SF_KIFIZDAT");
        Query1Open(sql);
        PayrollByEmployee();

        TList_MunkidoKedvOsszQRForm& layout = *List_MunkidoKedvOsszQRForm;
        // For example, months 1 to 12 give "<year>. 1 - 12. ho".
        layout.Idoszak = QString::fromStdString(FeldolgozasiEv) + ". " +
                         QString::number(Month("CurrencyEdit1")) + " - " +
                         QString::number(Month("CurrencyEdit2")) + ". ho";
        layout.QuickRep1.Preview();
    });
}

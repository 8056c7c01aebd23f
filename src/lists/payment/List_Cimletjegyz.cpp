/*
 * Dialog for the cash denomination list. On the button it opens Query1 on the payment places of
 * the chosen date and range. It hands the date and range texts to the layout, which it owns, and
 * previews it.
 */
#include "lists/payment/List_Cimletjegyz.h"

#include "lists/payment/List_CimletjegyzQR.h"
#include "lists/payment/List_Kifiz.h"
#include "platform/db/Query.h"

TList_CimletjegyzForm::TList_CimletjegyzForm(QWidget* parent)
    : ListForm(
          KifizetesiParameterek("List_CimletjegyzForm", QStringLiteral("Kifizetési listák/Címletjegyzék")),
          parent),
      List_CimletjegyzQRForm(std::make_unique<TList_CimletjegyzQRForm>()) {}

TList_CimletjegyzForm::~TList_CimletjegyzForm() = default;

void TList_CimletjegyzForm::BitBtn1Click() {
    RunQueryList([this] {
        // Only the place code is selected; the layout reads it and the "datum" parameter from
        // Query1's current row.
        KifizetesiHelyekNyitas(*this, "SF_DGKHKOD");

        TList_CimletjegyzQRForm& layout = *List_CimletjegyzQRForm;
        layout.KifizDat = Text("DateEdit1");
        layout.KifizHely = RangeText(*this, "MaskEdit3", "MaskEdit4");
        layout.QuickRep1.Preview();
    });
}

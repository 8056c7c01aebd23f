/*
 * Declares a list dialog with workplace and employee range fields and two start buttons, then runs
 * one of two reports from it. The constructor tags the buttons 30 and 32. Each click builds a
 * query over the K30 or K32 table joined to the employee table, filtered by both ranges and
 * ordered by employee code. It opens that query in the shared Query1 and previews the matching
 * report form. Both report forms are created with the dialog and live as long as it does.
 */
#include "tax/annual/List_K30.h"

#include <QPushButton>

#include "platform/db/Query.h"
#include "platform/ui/ControlTable.h"
#include "tax/annual/List_K30QR.h"
#include "tax/annual/List_K32QR.h"

namespace {

ListDecl K30ListaDecl() {
    ListDecl d;
    d.objectName = "List_K30Form";
    d.caption = QStringLiteral("Adó/K30,32 lista");
    d.fields = {params::Munkahely(), params::Dolgozo()};
    d.tables = {&TDM1::TableMhely, &TDM1::TableDolgozo, &TDM1::TableK30, &TDM1::TableK32, &TDM1::TableCegek};
    d.lastEdit = "MaskEdit6";
    d.noStartButton1 = true;
    // The position of each start button is the index StartButtonClick receives: 0 is BitBtn1 and
    // any other index is BitBtn4.
    d.startButtons = {{"BitBtn1", QStringLiteral("K30")}, {"BitBtn4", QStringLiteral("K32")}};
    return d;
}

}  // namespace

TList_K30Form::TList_K30Form(QWidget* parent)
    : ListForm(K30ListaDecl(), parent),
      List_K30QRForm(std::make_unique<TList_K30QRForm>()),
      List_K32QRForm(std::make_unique<TList_K32QRForm>()) {
    BitBtn1 = qobject_cast<QPushButton*>(Control("BitBtn1"));
    BitBtn4 = qobject_cast<QPushButton*>(Control("BitBtn4"));
    // BitBtnClick reads these tags through ui::TagOf. Only 30 selects the K30 path; any other tag
    // falls to K32.
    BitBtn1->setProperty("Tag", 30);
    BitBtn4->setProperty("Tag", 32);
    NyomtatasMehet();
}

TList_K30Form::~TList_K30Form() = default;

void TList_K30Form::NyomtatasMehet() {
    ListForm::NyomtatasMehet();
    if (BitBtn4) BitBtn4->setEnabled(true);
}

void TList_K30Form::StartButtonClick(int index) { BitBtnClick(index == 0 ? BitBtn1 : BitBtn4); }

void TList_K30Form::BitBtnClick(QPushButton* sender) {
    // For tag 30, x is "K30" and kod becomes "K30_DGTORZSSZAM", the employee-code column of that
    // table. The same column drives the join, the range filter and the sort.
    const bool k30 = ui::TagOf(sender) == 30;
    const std::string x = k30 ? "K30" : "K32";
    const std::string kod = x + "_DGTORZSSZAM";
    ListSql sql;
    sql.Line("Select * From " + ListSql::Table(k30 ? *DM1->TableK30 : *DM1->TableK32))
        .Line("Join " + ListSql::Table(*DM1->TableDolgozo))
        .Line("On " + kod + "=DG_TORZSSZAM")
        .Range(kod, Text("MaskEdit5"), Text("MaskEdit6"))
        .Range("DG_MHKOD", Text("MaskEdit1"), Text("MaskEdit2"))
        .Line("Order By " + kod);
    // The buttons stay as they are while the preview shows; an error is the
    // frame's to show.
    try {
        Query1Fill fill;
        sql.Apply(*DM1->Query1);
        DM1->Query1->Open();
        // The query is rewound so the preview starts at the first employee. The report's
        // BeforePrint rewinds it again.
        DM1->Query1->First();
        if (k30)
            List_K30QRForm->QuickRep1.Preview();
        else
            List_K32QRForm->QuickRep1.Preview();
    } catch (const std::exception& e) {
        ListaHiba(e);
    }
}

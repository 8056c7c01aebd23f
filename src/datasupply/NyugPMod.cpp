/*
 * A grid editor for the pension fund table, built from a Member description through TGridEditor.
 * Its fund type column gets a pick list made from the value-set rows of type "P".
 */
#include "datasupply/NyugPMod.h"

#include "core/TableLoan.h"
#include "platform/db/Table.h"
#include "platform/ui/DatasetGrid.h"
#include "platform/ui/DatasetGridModel.h"

namespace {

// The fund types of value set "P": "<code> <name>", storing the code.
std::vector<ui::DatasetGridModel::PickItem> Tipusok() {
    TableLoan look;
    db::Table& ek = look.Borrow(*DM1->TableErtekkeszlet);
    std::vector<ui::DatasetGridModel::PickItem> items;
    for (ek.First(); !ek.Eof(); ek.Next()) {
        if (ek.FieldByName("EK_TIPUS").AsString() != "P") continue;
        const QString entry = QString::fromStdString(ek.FieldByName("EK_ERTEK").AsString() + " " +
                                                     ek.FieldByName("EK_ERTEKNEV").AsString());
        // The stored value is the entry's first character, which is the code when the code is one
        // character long. Example: "1 Name" stores "1".
        items.push_back({entry.left(1), entry});
    }
    return items;
}

}  // namespace

TNyugPModForm::TNyugPModForm(QWidget* parent) : TGridEditor(parent) {
    Member m;
    m.table = &TDM1::TableNyugP;
    m.source = &TDM1::DataSourceNyugP;
    m.objectName = "NyugPModForm";
    m.caption = QStringLiteral("Szerviz/Nyugdíjpénztárak karbantartása");
    m.newRecord = NewRecord::Append;
    m.newRecordTag = RecordFrame::TagInsert;  // appends, but is pressed as Ins
    m.delAlways = true;
    m.writableWhileOpen = true;
    m.labels = false;
    m.size = QSize(594, 430);
    Build(std::move(m));
    const auto& columns = DBGrid1->Model()->Columns();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].field == "NP_TIPUS") DBGrid1->Model()->SetColumnEditing(int(i), {false, Tipusok()});
}

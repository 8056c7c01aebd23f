/*
 * Fills the shared `MemoryData2` with a copy of one data-module table, chosen by list kind, and
 * shows chosen columns of it in a pick grid. It remembers the table's position, so that `done` can
 * return there when nothing was chosen. `Raall` moves the table to the highlighted row by the
 * kind's key fields. Clicking a column title makes that column bold, sorts the copy by it, and
 * makes typed text search the kind's matching search field.
 */
#include "core/Kivalaszt.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/MemDataSet.h"
#include "core/DataModule1.h"
#include "core/FormTables.h"
#include "platform/ui/DatasetGridModel.h"

TKivalasztForm* KivalasztForm = nullptr;

namespace {

// What each kind of list positions by, searches by typing, and titles with.
struct Kind {
    // These fields identify a row. They are used to position the copy on the table's record and
    // the table on the copy's row.
    std::vector<std::string> key;
    // Indexed by the bold column's position. An empty name means typing in that column searches
    // nothing.
    std::string search[3];
    std::vector<std::string> labels;
};

const Kind& KindOf(int kind) {
    static const Kind kinds[] = {
        {{"EK_TIPUS", "EK_ERTEK"}, {"EK_ERTEK", "EK_ERTEKNEV", ""}, {"EK_ERTEK", "EK_ERTEKNEV"}},
        {{"KH_KOD"}, {"KH_KOD", "KH_NEV", ""}, {"KH_KOD", "KH_NEV"}},
        {{"MH_KOD"}, {"MH_KOD", "MH_NEV", ""}, {"MH_KOD", "MH_NEV"}},
        {{"JC_KOD"}, {"JC_KOD", "JC_NEV", ""}, {"JC_KOD", "JC_NEV"}},
        {{"DG_TORZSSZAM"}, {"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD"}, {"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD"}},
        {{"RJ_DGTORZSSZAM", "RJ_JCKOD", "RJ_SORSZAM"},
         {"RJ_DGTORZSSZAM", "RJ_DGNEV", "RJ_JCKOD"},
         {"RJ_DGTORZSSZAM", "RJ_DGNEV", "RJ_JCKOD"}},
        {{"CG_KOD"}, {"CG_KOD", "CG_NEV", "CG_RNEV"}, {"CG_KOD", "CG_NEV", "CG_RNEV"}},
        {{"FE_KOD"}, {"FE_KOD", "FE_NEV", ""}, {"FE_KOD", "FE_NEV"}},
    };
    // Kinds are numbered from 1, matching the switch in `KindTable`. Any other number throws.
    if (kind < 1 || kind > 8) throw db::DatabaseError("Invalid list kind " + std::to_string(kind));
    return kinds[kind - 1];
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    // Builds the "A;B" list of field names that a multi-field Locate takes.
    for (const std::string& n : names) out += (out.empty() ? "" : ";") + n;
    return out;
}

std::vector<db::Variant> KeyValues(const db::Dataset& ds, const std::vector<std::string>& key) {
    std::vector<db::Variant> values;
    for (const std::string& k : key) values.push_back(ds.FieldByName(k).Value());
    return values;
}

// The width a column title needs in bold, as the searched column shows it.
int TitleWidth(const QHeaderView& header, const QString& title) {
    QFont bold = header.font();
    bold.setBold(true);
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.text = title;
    option.fontMetrics = QFontMetrics(bold);
    // The header's style is asked for the section size with the bold font, because the searched
    // column's title is drawn in bold.
    return header.style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header).width();
}

}  // namespace

db::Dataset* TKivalasztForm::KindTable(int kind) {
    switch (kind) {
        case 1:
            return DM1->TableErtekkeszlet;
        case 2:
            return DM1->TableKifhely;
        case 3:
            return DM1->TableMhely;
        case 4:
            return DM1->TableJogcim;
        case 5:
            return DM1->TableDolgozo;
        case 6:
            return DM1->TableRJogcim;
        case 7:
            return DM1->TableCegek;
        case 8:
            return DM1->TableFEOR;
        default:
            return nullptr;
    }
}

TKivalasztForm::TKivalasztForm(QWidget* parent) : PickListDialog(parent) {
    setObjectName("KivalasztForm");
    setWindowTitle(QStringLiteral("Kiválasztás"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(2);
    layout->addWidget(Edit1);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(ButtonRow());
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TKivalasztForm::TitleClick);
    resize(Px(309), Px(400));
}

TKivalasztForm::~TKivalasztForm() {
    if (KivalasztForm == this) KivalasztForm = nullptr;
}

void TKivalasztForm::KivalasztBeallit(int kind, const std::string& ekTipus, const std::string& field1,
                                      int width1, const std::string& field2, int width2,
                                      const std::string& field3, int width3, int positionFlag) {
    const Kind& k = KindOf(kind);
    db::Dataset& table = *KindTable(kind);
    // The filter is held by the loan, so it stays on the table until the list is freed.
    if (kind == 1 && !ekTipus.empty()) loan_.Filter(table, "EK_TIPUS='" + ekTipus + "'");
    // The bookmark is taken before the copy and restored after it, so the table ends up on the
    // record it was on.
    bookmark_ = table.GetBookmark();

    TMemoryData& mem = *DM1->MemoryData2;
    loan_.Borrow(mem);
    // The grid is detached before `MemoryData2` is closed and rebuilt with the table's layout.
    model_->SetDataSet(nullptr);
    mem.Close();
    mem.CopyFieldLayout(table);
    mem.Open();
    mem.LoadRecordsFrom(table, 0, true);

    kind_ = kind;
    if (bookmark_) table.GotoBookmark(bookmark_);

    if (positionFlag == 1 && !table.IsEmpty()) {
        // The copy is positioned on the key of the table's current record. If no such row is
        // found, it falls back to the first row.
        if (!mem.Locate(Join(k.key), KeyValues(table, k.key))) mem.First();
    } else {
        mem.First();
    }

    std::vector<std::string> labels = k.labels;
    // With no value-set type given, rows of every type are listed, so the type field gets its
    // title too.
    if (kind == 1 && ekTipus.empty()) labels.push_back("EK_TIPUS");
    for (const std::string& name : labels) mem.FieldByName(name).DisplayLabel = LayoutTitle(table, name);

    std::vector<ui::DatasetGridModel::Column> columns;
    int gridWidth = 0;
    for (auto [field, width] : {std::pair{&field1, width1}, {&field2, width2}, {&field3, width3}}) {
        if (field->empty()) continue;
        // Empty field names add no column. The first column that is added is the bold one.
        columns.push_back({*field, QString(), width, columns.empty()});
        // The extra 1 per column is counted for each column, including one of width 0.
        gridWidth += width + 1;
    }
    columns_ = static_cast<int>(columns.size());
    boldColumn_ = 0;
    model_->SetColumns(std::move(columns));
    model_->SetDataSet(&mem);
    // A column is never narrower than its title; the grid grows with it. A
    // column of width 0 stays hidden.
    int widened = 0;
    for (int i = 0; i < columns_; ++i) {
        const int width = Px(model_->Columns()[i].width);
        const QString title = model_->headerData(i, Qt::Horizontal).toString();
        // Example: a column of width 40 px whose bold title needs 55 px is shown at 55 px, and
        // `widened` grows by 15.
        const int shown = width > 0 ? std::max(width, TitleWidth(*DBGrid1->horizontalHeader(), title)) : 0;
        DBGrid1->setColumnWidth(i, shown);
        widened += shown - width;
    }

    // Widths are in layout units until Px converts them. The added widening is already in pixels.
    // 121 px is the floor.
    gridWidth = std::max(Px(gridWidth + 32) + widened, Px(121));
    DBGrid1->setFixedWidth(gridWidth);
    Edit1->setFixedWidth(gridWidth);
    // The dialog is 6 px wider than the grid, for the layout's margins of 3 px on each side.
    setFixedWidth(gridWidth + 6);
    FitRows(Px(400));
    FollowDataset(model_->CurrentRow());
}

void TKivalasztForm::showEvent(QShowEvent* event) {
    ResetOnShow();
    QDialog::showEvent(event);
}

void TKivalasztForm::Raall() {
    db::Dataset* table = KindTable(kind_);
    TMemoryData& mem = *DM1->MemoryData2;
    // Nothing moves when the copy is closed or empty, or when the kind is unknown.
    if (!table || !mem.Active() || mem.IsEmpty()) return;
    const std::vector<std::string>& key = KindOf(kind_).key;
    table->Locate(Join(key), KeyValues(mem, key));
}

void TKivalasztForm::Search(const QString& text) {
    TMemoryData& mem = *DM1->MemoryData2;
    if (text.isEmpty()) {
        mem.First();
        return;
    }
    const std::string& field = KindOf(kind_).search[boldColumn_];
    // Searching is done by the field of the bold column's position, not by the column's own field.
    if (!field.empty()) mem.Locate(field, db::Variant(text.toStdString()), {true, true});
}

void TKivalasztForm::TitleClick(int column) {
    if (column < 0 || column >= columns_) return;
    for (int i = 0; i < columns_; ++i) model_->SetColumnBold(i, i == column);
    boldColumn_ = column;
    // Only the copy is sorted. The data-module table keeps its order.
    DM1->MemoryData2->SortByFields(model_->Columns()[column].field, true, false);
    model_->Reload();
}

void TKivalasztForm::done(int result) {
    Timer1->stop();
    db::Dataset* table = KindTable(kind_);
    // After a choice the table stays where `Raall` put it. Otherwise it goes back to the record it
    // was on, if that record still exists.
    if (!chosen_ && table && bookmark_ && table->BookmarkValid(bookmark_)) table->GotoBookmark(bookmark_);
    bookmark_.reset();
    model_->SetDataSet(nullptr);
    TMemoryData& mem = *DM1->MemoryData2;
    // The copy is emptied and closed, but the loan keeps `MemoryData2` and the filter until the
    // list is freed.
    mem.ClearAllRecords();
    mem.Close();
    QDialog::done(result);
}

/*
 * A searchable, filterable list dialog over one database table. TablaMegnyit reads the table's
 * field definitions, OszlopokBeallit picks columns and pixel widths, KezdetiSQLosszeallit starts
 * the statement lines, and QueryNyit runs them into Query1, which the grid model shows. The
 * statement is kept in lines_ as the Select line, an optional caller WHERE, any added filter
 * conditions and the Order By line last; popup commands insert conditions before that last line
 * and reopen. Table1 stays closed until a row must be located in it, and MegkeresQueryben and
 * MegkeresTableban move between the two datasets by the listed fields' values. Filter and total
 * lines live in hidden list boxes copied into ListBox3, and the file export writes rows, filters
 * and totals to a workbook.
 */
#include "masterdata/uTblSearch.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cctype>

#include "controls/NumEdits.h"
#include "masterdata/TblSearchWorkbook.h"
#include "masterdata/uTblSearchAbout.h"
#include "masterdata/uTblSearchHelp.h"
#include "masterdata/uTblSearchLanguage.h"
#include "platform/db/ControlsOff.h"
#include "platform/os/DayNumber.h"
#include "platform/os/System.h"
#include "platform/ui/ControlKinds.h"
#include "platform/ui/DatasetGridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Hourglass.h"

namespace {

// The narrowest window: the starting width, and the floor SzelessegBeallit keeps.
constexpr int kMinimumWidth = 197;

using F = TfrmTblSearch;

// Above the list the type-ahead edit (Panel1), the list itself in the
// splitter; both edit and list come from the pick-list base.
// clang-format off
const ui::ControlRow<F> kWindow[] = {
//   member           kind                   name           caption  cell
    {&F::Panel1,      ui::Panel,             "Panel1",      "",      {0, 0}},
    {&F::Splitter1,   ui::Splitter,          "Splitter1",   "",      {1, 0}},
};

// The pane under the list: the lines of the filters or of the totals.
const ui::ControlRow<F> kSplitter[] = {
    {&F::ListBox3,    ui::ListBox,           "ListBox3"},
};

// The filters' and the totals' own lists stay hidden.
const ui::ControlRow<F> kBottom[] = {
    {&F::ListBox1,    ui::ListBox.Hidden(),  "ListBox1",    "",      {2, 0}},
    {&F::ListBox2,    ui::ListBox.Hidden(),  "ListBox2",    "",      {3, 0}},
    {&F::StatusBar1,  ui::Panel,             "StatusBar1",  "",      {4, 0}},
};

// Position, filter state and an empty panel.
const ui::ControlRow<F> kStatus[] = {
    {{},              ui::Label,             "StatusPanel0", "",     {0, 0}},
    {{},              ui::Label,             "StatusPanel1", "",     {0, 1}},
    {{},              ui::Label,             "StatusPanel2", "",     {0, 2}},
};
// clang-format on

// While the window exists, a wheel turn anywhere in the program is an arrow
// key for the widget with the focus: away from the user Up, towards Down.
class WheelToKeys : public QObject {
public:
    using QObject::QObject;
    // Any non-zero vertical delta gives exactly one press and release, whatever its size, and
    // returning true keeps the wheel event from its widget, so nothing also scrolls.
    // Horizontal-only turns pass through untouched.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return false;
        const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (dy == 0) return false;
        // Falls back to the watched object when no widget has the focus.
        QObject* target = QApplication::focusWidget() ? QApplication::focusWidget() : watched;
        const int key = dy > 0 ? Qt::Key_Up : Qt::Key_Down;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
        return true;
    }
};

std::string Join(const std::vector<std::string>& items, const char* separator) {
    std::string out;
    // The separator goes only between items: {"A", "B"} with "," gives "A,B"; an empty list gives
    // an empty string.
    for (size_t i = 0; i < items.size(); ++i) out += (i ? separator : "") + items[i];
    return out;
}

// Letters, digits and underscores, not starting with a digit: such a name goes into the statement
// unquoted.
bool PlainIdentifier(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// The table as the statement names it: a file name's ".DB" goes, and a name
// SQL would misread is quoted.
std::string SqlTableName(std::string name) {
    // Case-insensitive, and only when something precedes the suffix: "PERS.db" becomes "PERS",
    // while ".DB" alone is kept whole.
    if (name.size() > 3 && QString::fromStdString(name.substr(name.size() - 3)).toUpper() == ".DB")
        name.resize(name.size() - 3);
    // A name with a blank, a hyphen or any other character outside the plain set goes to
    // db::SqlName for quoting.
    return PlainIdentifier(name) ? name : db::SqlName(name);
}

// The types the list may show; MezoTipusEllenoriz refuses any other with error 002.
bool ListableType(db::FieldType t) {
    using T = db::FieldType;
    switch (t) {
        case T::String:
        case T::FixedChar:
        case T::WideString:
        case T::SmallInt:
        case T::Integer:
        case T::Boolean:
        case T::Float:
        case T::Currency:
        case T::Date:
        case T::Time:
        case T::DateTime:
        case T::AutoInc:
            return true;
        default:
            return false;
    }
}

bool TotalledType(db::FieldType t) {
    using T = db::FieldType;
    // Only numeric types are summed by CalculateTotals; dates and booleans are left out.
    return t == T::SmallInt || t == T::Integer || t == T::Float || t == T::Currency;
}

// A cell as the filter list and the menu show it.
std::string ValueText(const db::Field& f) {
    // A DateTime shows its date and time; every other value, and a null DateTime, uses the field's
    // own text.
    if (f.DataType() == db::FieldType::DateTime && !f.IsNull())
        return os::DateToText(f.AsDateTime()) + " " + os::TimeToText(f.AsDateTime());
    return f.AsString();
}

}  // namespace

TfrmTblSearch::TfrmTblSearch(QWidget* parent)
    : PickListDialog(parent),
      Table1(std::make_unique<db::Table>()),
      Query1(std::make_unique<db::Query>()),
      wheelFilter_(std::make_unique<WheelToKeys>()) {
    setObjectName("frmTblSearch");
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    Table1->Name = "Table1";
    // Table1 serves only for field definitions, display labels and locating rows, never for
    // editing.
    Table1->ReadOnly = true;
    Query1->Name = "Query1";

    QGridLayout* layout = ui::PageGrid(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName("MainMenu1");
    // Menus start without text; every caption comes from NyelvBeallit in the chosen language, so
    // until it runs they show nothing.
    MNU_Kuldes = MainMenu1->addMenu(QString());
    MNU_Kuldes->setObjectName("MNU_Kuldes");
    MNU_Kuldes_Nyomtatora = MNU_Kuldes->addAction(QString());
    MNU_Kuldes_Nyomtatora->setObjectName("MNU_Kuldes_Nyomtatora");
    // Hidden and connected to nothing; only the file export is offered.
    MNU_Kuldes_Nyomtatora->setVisible(false);
    MNU_Kuldes_Fajlba = MNU_Kuldes->addAction(QString());
    MNU_Kuldes_Fajlba->setObjectName("MNU_Kuldes_Fajlba");
    connect(MNU_Kuldes_Fajlba, &QAction::triggered, this, &TfrmTblSearch::MNU_Kuldes_FajlbaClick);
    MNU_Sugo = MainMenu1->addMenu(QString());
    MNU_Sugo->setObjectName("MNU_Sugo");
    MNU_Sugo_Sugo = MNU_Sugo->addAction(QString());
    MNU_Sugo_Sugo->setObjectName("MNU_Sugo_Sugo");
    connect(MNU_Sugo_Sugo, &QAction::triggered, this, &TfrmTblSearch::MNU_Sugo_SugoClick);
    MNU_Sugo->addSeparator();
    MNU_Sugo_Nevjegy = MNU_Sugo->addAction(QString());
    MNU_Sugo_Nevjegy->setObjectName("MNU_Sugo_Nevjegy");
    connect(MNU_Sugo_Nevjegy, &QAction::triggered, this, &TfrmTblSearch::MNU_Sugo_NevjegyClick);
    layout->setMenuBar(MainMenu1);

    ui::ControlBuilder b;
    b.Build(*this, this, kWindow);
    b.Build(*this, Splitter1, kSplitter);
    b.Build(*this, this, kBottom);
    b.Build(*this, StatusBar1, kStatus);
    layout->setRowStretch(1, 1);

    QGridLayout* top = ui::PageGrid(Panel1);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(Edit1, 0, 0);
    Edit1->setEnabled(true);
    Edit1->setMaxLength(255);
    // Its focus events reach this dialog's eventFilter, which clears the type-ahead text.
    Edit1->installEventFilter(this);
    // Enter looks up the whole typed text in the first column; any exception from the lookup is
    // ignored.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] {
        try {
            Search(Edit1->text());
        } catch (const std::exception&) {
        }
    });

    // The grid goes above ListBox3 in the splitter, so the two share its height.
    Splitter1->insertWidget(0, DBGrid1);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Columns have the caller's pixel widths: a longer text is cut at the
    // edge, not shortened with an ellipsis that hides its end.
    DBGrid1->setTextElideMode(Qt::ElideNone);
    DBGrid1->horizontalHeader()->setSectionsMovable(true);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);

    ui::PageGrid(StatusBar1)->setContentsMargins(2, 1, 2, 1);
    ui::PageGrid(StatusBar1)->setColumnStretch(2, 1);
    // Found by the names kStatus gave them; panel 0 holds the position, panel 1 the filter state.
    for (int i = 0; i < 3; ++i) {
        StatusPanel[i] = StatusBar1->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanel[i]->setFrameShape(QFrame::Panel);
        StatusPanel[i]->setFrameShadow(QFrame::Sunken);
    }
    StatusPanel[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StatusPanel[0]->setMinimumWidth(90);
    StatusPanel[1]->setMinimumWidth(70);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    // Every popup item goes to PopupGridClick, which tells them apart by object name, so these
    // names must match the strings there.
    auto item = [this](const char* name, bool checkable = false) {
        QAction* a = PopupMenu1->addAction(QString());
        a->setObjectName(name);
        a->setCheckable(checkable);
        connect(a, &QAction::triggered, this, [this, a] { PopupGridClick(a); });
        return a;
    };
    PopupGrid_Nagyobb = item("PopupGrid_Nagyobb");
    PopupGrid_NagyobbEgyenlo = item("PopupGrid_NagyobbEgyenlo");
    PopupGrid_Egyenlo = item("PopupGrid_Egyenlo");
    PopupGrid_KisebbEgyenlo = item("PopupGrid_KisebbEgyenlo");
    PopupGrid_Kisebb = item("PopupGrid_Kisebb");
    PopupGrid_NemEgyenlo = item("PopupGrid_NemEgyenlo");
    PopupGrid_EgyenloUres = item("PopupGrid_EgyenloUres");
    PopupGrid_NemEgyenloUres = item("PopupGrid_NemEgyenloUres");
    PopupMenu1->addSeparator();
    PopupGrid_SzuroFelt = item("PopupGrid_SzuroFelt", true);
    PopupGrid_Osszeg = item("PopupGrid_Osszeg", true);
    // Exactly one of the two stays checked; it decides whether ListBox3 shows the filter lines or
    // the totals.
    auto* radio = new QActionGroup(this);
    radio->addAction(PopupGrid_SzuroFelt);
    radio->addAction(PopupGrid_Osszeg);
    PopupGrid_SzuroFelt->setChecked(true);
    PopupMenu1->addSeparator();
    PopupGrid_SzuroFeltTorles = item("PopupGrid_SzuroFeltTorles");
    PopupMenu1->addSeparator();
    PopupGrid_OsszegSzam = item("PopupGrid_OsszegSzam");
    PopupGrid_OsszegTorles = item("PopupGrid_OsszegTorles");
    PopupMenu1->addSeparator();
    PopupGrid_TeljesSorKijelol = item("PopupGrid_TeljesSorKijelol", true);
    // The comparison items get the current value and enabled state just before the menu shows.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PopupMenu1Popup();
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pos));
    });

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    PopupTitle_Elore = PopupMenu2->addAction(QString());
    PopupTitle_Elore->setObjectName("PopupTitle_Elore");
    connect(PopupTitle_Elore, &QAction::triggered, this, &TfrmTblSearch::PopupTitle_EloreClick);

    QHeaderView* header = DBGrid1->horizontalHeader();
    // dragged_ makes the click that follows a column move be ignored once, instead of opening the
    // title menu.
    connect(header, &QHeaderView::sectionMoved, this, [this] {
        dragged_ = true;
        DBGrid1ColumnMoved();
    });
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        if (dragged_) {
            dragged_ = false;
            return;
        }
        TitleClick(column);
        PopupMenu2->popup(QCursor::pos());
    });
    // A double-click on a row makes it current, then chooses it as the result.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!index.isValid()) return;
        model_->GotoRow(index.row());
        Choose();
    });
    // The position panel follows every change of the current row.
    connect(model_.get(), &ui::DatasetGridModel::CurrentRowChanged, this, &TfrmTblSearch::UpdatePosition);

    model_->SetDataSet(Query1.get());
    // Installed on the whole application, so wheel turns become keys in every window while this
    // dialog lives.
    qApp->installEventFilter(wheelFilter_.get());
    resize(kMinimumWidth, 400);
    // Starts with the bottom pane at its minimum height under a 400-pixel list.
    Splitter1->setSizes({400, kSplitterMinimum});
}

TfrmTblSearch::~TfrmTblSearch() {
    // The wheel filter goes first so turns stop becoming keys once the dialog goes; the model is
    // detached before the query closes, so it never reads a closed dataset.
    qApp->removeEventFilter(wheelFilter_.get());
    disconnect(model_.get(), nullptr, this, nullptr);
    model_->SetDataSet(nullptr);
    Query1->Close();
    Table1->Close();
}

QString TfrmTblSearch::Caption(const char* key) const { return TblSearchCaption(key, language_); }

void TfrmTblSearch::NyelvBeallit(QChar language) {
    language_ = language;
    setWindowTitle(Caption("Title") + " " + "v.: 3.39");
    MNU_Kuldes->setTitle(Caption("Send"));
    MNU_Kuldes_Fajlba->setText(Caption("SendToFile"));
    MNU_Kuldes_Nyomtatora->setText(Caption("SendToPrinter"));
    MNU_Sugo->setTitle(Caption("Help"));
    // The help item reads the dialog title followed by the help menu's title.
    MNU_Sugo_Sugo->setText(Caption("Title") + " " + MNU_Sugo->title());
    MNU_Sugo_Nevjegy->setText(Caption("About"));
    PopupTitle_Elore->setText(Caption("Fwd"));
    PopupGrid_EgyenloUres->setText("= " + Caption("Null"));
    PopupGrid_NemEgyenloUres->setText("<> " + Caption("Null"));
    PopupGrid_SzuroFelt->setText(Caption("FilterCondition"));
    PopupGrid_SzuroFeltTorles->setText(Caption("FilterDelete"));
    PopupGrid_Osszeg->setText(Caption("Total"));
    PopupGrid_OsszegSzam->setText(Caption("TotalCalculation"));
    PopupGrid_OsszegTorles->setText(Caption("TotalDelete"));
    PopupGrid_TeljesSorKijelol->setText(Caption("CompleteRow"));
}

void TfrmTblSearch::HideAbout() { MNU_Sugo_Nevjegy->setVisible(false); }

void TfrmTblSearch::TablaMegnyit(const std::string& databaseName, const std::string& tableName) {
    Table1->Close();
    // Fields of a previous table are dropped before the new definitions are added.
    Table1->ClearFields();
    Table1->DatabaseName = databaseName;
    Table1->TableName = tableName;
    // The list needs only the fields: opening reads every key of the table,
    // a good part of showing a large one. The fields stand while the table
    // is closed, and it opens when one of its rows is looked for.
    Table1->UpdateFieldDefs();
    for (const db::FieldDef& d : Table1->GetFieldDefs()) Table1->AddField(d);
    Query1->DatabaseName = databaseName;
    // Kept for every Select line built later, by KezdetiSQLosszeallit and RebuildSelect.
    sqlTable_ = SqlTableName(tableName);
}

void TfrmTblSearch::OpenTable() { Table1->Open(); }

// Widths in characters, turned into pixels by the callers as characters*7+7. Text fields use their
// declared size, 10 when it is not known.
int TfrmTblSearch::DisplayWidth(const db::Field& f) const {
    using T = db::FieldType;
    switch (f.DataType()) {
        case T::SmallInt:
            return 6;
        case T::Integer:
        case T::AutoInc:
            return 11;
        case T::Boolean:
            return 5;
        case T::Date:
            return 10;
        case T::Time:
            return 8;
        case T::DateTime:
            return 19;
        case T::Float:
        case T::Currency:
            return 10;
        default:
            return f.Size() > 0 ? f.Size() : 10;
    }
}

// Without names every field is listed at DisplayWidth*7+7 pixels, an Integer field at 11*7+7=84.
// Titles are matched to names by position. A width of 1 means computed, 0 keeps the field in the
// statement as a hidden column, and a negative width leaves it out of the statement altogether.
void TfrmTblSearch::OszlopokBeallit(const std::vector<std::string>& names, const std::vector<int>& widths,
                                    const std::vector<std::string>& titles) {
    std::vector<std::string> listed = names;
    std::vector<int> w = widths;
    if (listed.empty()) {
        for (int i = 0; i < Table1->FieldCount(); ++i) {
            listed.push_back(Table1->Fields(i).FieldName());
            w.push_back(DisplayWidth(Table1->Fields(i)) * 7 + 7);
        }
    }
    for (size_t i = 0; i < titles.size() && i < listed.size(); ++i)
        Table1->FieldByName(listed[i]).DisplayLabel = titles[i];
    TableTagBeallit(listed, w);
    fields_.clear();
    for (size_t i = 0; i < listed.size(); ++i)
        if (w[i] >= 0) fields_.push_back(Table1->FieldByName(listed[i]).FieldName());
}

void TfrmTblSearch::TableTagBeallit(const std::vector<std::string>& names, const std::vector<int>& widths) {
    // Indexed by the field's position in Table1; a field not named keeps -1 and is never shown.
    tags_.assign(Table1->FieldCount(), -1);
    QFont bold = DBGrid1->horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (size_t i = 0; i < names.size(); ++i) {
        const db::Field& f = Table1->FieldByName(names[i]);
        // A width of 1 is computed: a Date field becomes 10*7+7=77. Any positive width is then
        // raised to fit the title in bold plus 4 pixels.
        int tag = widths[i] == 1 ? DisplayWidth(f) * 7 + 7 : widths[i];
        if (tag > 0)
            tag = std::max(tag, metrics.horizontalAdvance(QString::fromStdString(f.DisplayName())) + 4);
        tags_[f.Index()] = tag;
    }
}

// -1 for a field Table1 does not have or one beyond tags_.
int TfrmTblSearch::Tag(const std::string& field) const {
    const db::Field* f = Table1->FindField(field);
    return f && f->Index() < static_cast<int>(tags_.size()) ? tags_[f->Index()] : -1;
}

// Checks only the fields the statement selects, so a field left out by a negative width may have
// any type.
void TfrmTblSearch::MezoTipusEllenoriz() {
    for (const std::string& name : fields_)
        if (!ListableType(Table1->FieldByName(name).DataType()))
            throw TblSearchError("Type of field not supported. (002)");
}

// The caller's condition is pasted as given, so it carries its own Where keyword. Sorting by
// positions orders by every listed column, first column first: three fields give "Order By 1,2,3".
void TfrmTblSearch::KezdetiSQLosszeallit(const std::string& where) {
    lines_.clear();
    params_ = 0;
    lines_.push_back("Select " + Join(fields_, ",") + " From " + sqlTable_ + " ");
    // DeleteFilters keeps the caller's line only when this is set, since it cannot tell it from an
    // added filter otherwise.
    hasWhere_ = !QString::fromStdString(where).trimmed().isEmpty();
    if (hasWhere_) lines_.push_back(where);
    std::vector<std::string> positions;
    for (size_t i = 1; i <= fields_.size(); ++i) positions.push_back(std::to_string(i));
    lines_.push_back("Order By " + Join(positions, ","));
}

void TfrmTblSearch::SzelessegBeallit() {
    // 35 pixels plus each shown column's width and a 1-pixel line: widths 84 and 77 give
    // 35+85+78=198, just above the 197 floor. Capped at the primary screen's available width.
    int client = 35;
    for (int tag : tags_)
        if (tag > 0) client += tag + 1;
    int w = std::max(client, kMinimumWidth);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        w = std::min(w, screen->availableGeometry().width());
    resize(w, height());
}

void TfrmTblSearch::QueryNyit() { Reopen(); }

void TfrmTblSearch::Reopen() {
    // The model lets go of the query before it closes, so it never reads rows while the statement
    // changes.
    model_->SetDataSet(nullptr);
    Query1->Close();
    Query1->SetSQL(Join(lines_, "\n"));
    Query1->Open();
    OszlopBeallit();
}

void TfrmTblSearch::OszlopBeallit() {
    std::vector<ui::DatasetGridModel::Column> columns;
    // Columns follow fields_, so after a reorder the grid follows the statement; a column whose
    // tag is 0 or less gets width 0 and is hidden.
    for (size_t i = 0; i < fields_.size(); ++i) {
        const db::Field& f = Table1->FieldByName(fields_[i]);
        columns.push_back(
            {fields_[i], QString::fromStdString(f.DisplayName()), std::max(Tag(fields_[i]), 0), i == 0});
    }
    model_->SetColumns(std::move(columns));
    model_->SetDataSet(Query1.get());
    for (size_t i = 0; i < fields_.size(); ++i) {
        const int tag = Tag(fields_[i]);
        DBGrid1->setColumnHidden(static_cast<int>(i), tag <= 0);
        if (tag > 0) DBGrid1->setColumnWidth(static_cast<int>(i), tag);
    }
    // New rows make the typed text and its timer meaningless, so both are reset.
    Timer1->stop();
    Edit1->clear();
    UpdatePosition();
}

void TfrmTblSearch::UpdatePosition() {
    const int row = model_->CurrentRow();
    const int count = model_->rowCount();
    // Shown 1-based: row 0 of 25 reads "1 / 25"; an empty list reads "0/0".
    StatusPanel[0]->setText(count == 0 ? QStringLiteral("0/0")
                                       : QStringLiteral("%1 / %2").arg(row + 1).arg(count));
    FollowDataset(row);
}

QString TfrmTblSearch::StatusText(int panel) const {
    return panel >= 0 && panel < 3 ? StatusPanel[panel]->text() : QString();
}

void TfrmTblSearch::MegkeresQueryben() {
    // Opens Table1 if needed, then moves the list to the row whose listed fields all equal
    // Table1's current record; nothing moves while either side is empty.
    OpenTable();
    if (!Query1->Active() || Query1->IsEmpty() || Table1->IsEmpty()) return;
    std::vector<db::Variant> values;
    for (const std::string& name : fields_) values.push_back(Table1->FieldByName(name).Value());
    Query1->Locate(Join(fields_, ";"), values);
}

bool TfrmTblSearch::MegkeresTableban() {
    // Returns false when the list is closed or empty, or when Table1 has no row with the current
    // list row's values.
    if (!Query1->Active() || Query1->IsEmpty()) return false;
    OpenTable();
    std::vector<db::Variant> values;
    for (const std::string& name : fields_) values.push_back(Query1->FieldByName(name).Value());
    return Table1->Locate(Join(fields_, ";"), values);
}

// --- Type-ahead ----------------------------------------------------------------

void TfrmTblSearch::Search(const QString& text) {
    // Only the first column is searched, the one the statement sorts by first.
    if (fields_.empty() || !Query1->Active()) return;
    Query1->Locate(fields_.front(), db::Variant(text.toStdString()), {true, true});
}

void TfrmTblSearch::TypeAhead(QChar c) {
    const QString previous = Edit1->text();
    const QString text = TypedText(previous, c);
    Edit1->setText(text);
    if (text.isEmpty()) {
        Timer1->stop();
        return;
    }
    // Worked out before the lookup, so both catch handlers can use it.
    const bool textColumn = !fields_.empty() && Query1->Active() &&
                            db::IsTextType(Query1->FieldByName(fields_.front()).DataType());
    try {
        if (fields_.empty() || !Query1->Active()) return;
        // A character no row continues with is not taken on a text column.
        if (!Query1->Locate(fields_.front(), db::Variant(text.toStdString()), {true, true}) && textColumn)
            Edit1->setText(previous);
    } catch (const db::DatabaseError&) {
        // Letters against a number column: the text stays.
        if (textColumn) Edit1->setText(previous);
    } catch (const std::exception&) {
        // Any other error always takes the typed character back.
        Edit1->setText(previous);
    }
    RestartTimer();
}

void TfrmTblSearch::showEvent(QShowEvent* event) {
    // Centred on the primary screen each time it is shown, with the focus on the grid.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    DBGrid1->setFocus();
    PickListDialog::showEvent(event);
}

bool TfrmTblSearch::eventFilter(QObject* watched, QEvent* event) {
    // Focus on the edit stops the timer and starts a fresh text; focus back on the grid also
    // clears it.
    if (event->type() == QEvent::FocusIn) {
        if (watched == Edit1) {
            Timer1->stop();
            Edit1->clear();
        } else if (watched == DBGrid1) {
            Edit1->clear();
        }
    }
    return PickListDialog::eventFilter(watched, event);
}

// --- Popup commands --------------------------------------------------------------

void TfrmTblSearch::PopupMenu1Popup() {
    QString value;
    bool empty = true;
    // With no rows, the comparison items show the operator alone and are disabled.
    if (!fields_.empty() && Query1->Active() && !Query1->IsEmpty()) {
        const db::Field& f = Query1->FieldByName(fields_.front());
        value = QString::fromStdString(ValueText(f));
        empty = f.IsNull();
    }
    const std::pair<QAction*, const char*> comparisons[] = {
        {PopupGrid_Nagyobb, "> "},        {PopupGrid_NagyobbEgyenlo, ">= "}, {PopupGrid_Egyenlo, "= "},
        {PopupGrid_KisebbEgyenlo, "<= "}, {PopupGrid_Kisebb, "< "},          {PopupGrid_NemEgyenlo, "<> "},
    };
    for (auto [action, op] : comparisons) {
        action->setText(op + value);
        action->setEnabled(!empty);
    }
}

void TfrmTblSearch::PopupGridClick(QAction* item) {
    const QString name = item->objectName();
    // Copies of the statement and the parameter count, put back if the command throws.
    const std::vector<std::string> lines = lines_;
    const int params = params_;
    try {
        if (name == "PopupGrid_Nagyobb")
            AddFilter(">", true);
        else if (name == "PopupGrid_NagyobbEgyenlo")
            AddFilter(">=", true);
        else if (name == "PopupGrid_Egyenlo")
            AddFilter("=", true);
        else if (name == "PopupGrid_KisebbEgyenlo")
            AddFilter("<=", true);
        else if (name == "PopupGrid_Kisebb")
            AddFilter("<", true);
        else if (name == "PopupGrid_NemEgyenlo")
            AddFilter("<>", true);
        else if (name == "PopupGrid_EgyenloUres")
            AddFilter(" Is Null", false);
        else if (name == "PopupGrid_NemEgyenloUres")
            AddFilter(" Is Not Null", false);
        else if (name == "PopupGrid_SzuroFeltTorles")
            DeleteFilters();
        else if (name == "PopupGrid_OsszegSzam")
            CalculateTotals();
        else if (name == "PopupGrid_OsszegTorles")
            ListBox2->clear();
        else if (name == "PopupGrid_TeljesSorKijelol")
            DBGrid1->setSelectionBehavior(PopupGrid_TeljesSorKijelol->isChecked()
                                              ? QAbstractItemView::SelectRows
                                              : QAbstractItemView::SelectItems);
        // Runs after every command: choosing the filter or total item has no branch above and only
        // switches what ListBox3 shows here.
        ShowBottomList();
    } catch (...) {
        // A rejected filter leaves the list as it was before it, not closed.
        const std::exception_ptr error = std::current_exception();
        // Only a changed statement is reopened; an error in that reopen is dropped, so the error
        // reported is the command's own.
        if (lines_ != lines) {
            lines_ = lines;
            params_ = params;
            try {
                Reopen();
            } catch (...) {
            }
        }
        db::HandleApplicationException(error);
    }
}

void TfrmTblSearch::AddFilter(const std::string& op, bool withParam) {
    if (fields_.empty() || !Query1->Active()) return;
    // Filters always on the first listed column, by the current row's value.
    const db::Field& first = Query1->FieldByName(fields_.front());
    const db::Variant value = first.Value();
    const db::FieldType type = first.DataType();
    const std::string label = Table1->FieldByName(fields_.front()).DisplayName();
    std::string listLine;
    if (withParam) {
        listLine = label + " " + op + " " + ValueText(first);
    } else {
        listLine = label + (op == " Is Null" ? " = " : " <> ") + Caption("Null").toStdString();
    }
    // Where only when lines_ holds just Select and Order By; after a caller WHERE or an earlier
    // filter it is And. The first ">" filter on field X with params_ 0 turns lines_ into Select,
    // "Where X>:Param0", Order By.
    std::string condition = (lines_.size() == 2 ? "Where " : "And ") + fields_.front() + op;
    const std::string param = "Param" + std::to_string(params_);
    if (withParam) condition += ":" + param;

    ui::Hourglass hourglass;
    model_->SetDataSet(nullptr);
    Query1->Close();
    lines_.insert(lines_.end() - 1, condition);
    Query1->SetSQL(Join(lines_, "\n"));
    if (withParam) {
        // The counter grows only when a parameter is used; the Null tests take none, so their
        // names stay free.
        db::Param& p = Query1->ParamByName(param);
        ++params_;
        // Date is tested before the general date check so a date-only value stays a date
        // parameter.
        if (type == db::FieldType::Date)
            p.SetAsDate(value.ToDouble());
        else if (db::IsDateType(type))
            p.SetAsDateTime(value.ToDouble());
        else if (db::IsIntegerType(type))
            p.SetAsInteger(value.ToInt());
        else if (type == db::FieldType::Float || type == db::FieldType::Currency ||
                 type == db::FieldType::BCD)
            p.SetAsFloat(value.ToDouble());
        else if (type == db::FieldType::Boolean)
            p.SetAsBoolean(value.ToBool());
        else
            p.SetAsString(value.ToString());
    }
    Query1->Open();
    OszlopBeallit();
    StatusPanel[1]->setText(Caption("Filtered"));
    // The readable form of the condition, made current as the newest line.
    ListBox1->addItem(QString::fromStdString(listLine));
    ListBox1->setCurrentRow(ListBox1->count() - 1);
}

void TfrmTblSearch::DeleteFilters() {
    ui::Hourglass hourglass;
    // Rebuilds lines_ from Select, the caller's WHERE if there was one, and Order By, dropping
    // every added condition.
    std::vector<std::string> kept{lines_.front()};
    if (hasWhere_) kept.push_back(lines_[1]);
    kept.push_back(lines_.back());
    lines_ = kept;
    params_ = 0;
    Reopen();
    StatusPanel[1]->clear();
    ListBox1->clear();
}

void TfrmTblSearch::CalculateTotals() {
    // Sums each numeric listed field over every row of the query as it stands, filters included.
    std::vector<std::pair<std::string, double>> totals;  // field, sum
    for (const std::string& name : fields_)
        if (TotalledType(Table1->FieldByName(name).DataType())) totals.emplace_back(name, 0.0);
    {
        ui::Hourglass hourglass;
        const db::Bookmark here = Query1->GetBookmark();
        // The grid does not follow each Next of the loop; the bookmark puts the row back
        // afterwards.
        db::ControlsOff off(*Query1);
        std::vector<db::Field*> fields;
        for (auto& t : totals) fields.push_back(&Query1->FieldByName(t.first));
        for (Query1->First(); !Query1->Eof(); Query1->Next())
            for (size_t i = 0; i < totals.size(); ++i) totals[i].second += fields[i]->AsFloat();
        if (here) Query1->GotoBookmark(here);
    }
    const double now = os::Now();
    ListBox2->addItem(QString::fromStdString(os::DateToText(now) + " " + os::TimeToText(now)));
    // Each calculation appends a block: a timestamp, the filter caption and lines, the total
    // caption, one line per sum and an empty line. Earlier blocks stay until the total delete item
    // clears them.
    const int dateLine = ListBox2->count() - 1;
    ListBox2->addItem(Caption("FilterCondition"));
    for (int i = 0; i < ListBox1->count(); ++i) ListBox2->addItem(ListBox1->item(i)->text());
    ListBox2->addItem(Caption("Total"));
    // The first column's total line becomes current when that column is summed, otherwise the
    // block's timestamp.
    int current = dateLine;
    for (const auto& [name, sum] : totals) {
        if (name == fields_.front()) current = ListBox2->count();
        ListBox2->addItem(QString::fromStdString(Table1->FieldByName(name).DisplayName()) + " " +
                          Caption("CellsTotal") + ": " + FormatFloat("#,##0.00", sum, u',', u' '));
    }
    ListBox2->addItem(QString());
    ListBox2->setCurrentRow(current);
}

void TfrmTblSearch::ShowBottomList() {
    const QListWidget* source = PopupGrid_SzuroFelt->isChecked() ? ListBox1 : ListBox2;
    ListBox3->clear();
    for (int i = 0; i < source->count(); ++i) ListBox3->addItem(source->item(i)->text());
    ListBox3->setCurrentRow(source->currentRow());
    QList<int> sizes = Splitter1->sizes();
    // A pane collapsed to 0 is reopened at kSplitterMinimum, taken from the list.
    if (sizes.size() == 2 && sizes[1] == 0) {
        const int total = sizes[0] + sizes[1];
        Splitter1->setSizes({std::max(total - kSplitterMinimum, 0), kSplitterMinimum});
    }
}

// --- Column order --------------------------------------------------------------

void TfrmTblSearch::RebuildSelect(const std::vector<std::string>& order) {
    ui::Hourglass hourglass;
    fields_ = order;
    // Only the Select line changes: Order By 1..n now sorts by the new first column, and filters
    // stay, since they name fields rather than positions.
    lines_.front() = "Select " + Join(fields_, ",") + " From " + sqlTable_ + " ";
    Reopen();
}

void TfrmTblSearch::DBGrid1ColumnMoved() {
    // The grid's visual order becomes the statement's column order; the
    // header goes back to showing the model's order.
    QHeaderView* header = DBGrid1->horizontalHeader();
    std::vector<std::string> order(fields_.size());
    // visualIndex(i) is where model column i shows: with A, B, C and A dragged to the end the
    // indexes are 2, 0, 1, giving B, C, A.
    for (int i = 0; i < static_cast<int>(fields_.size()); ++i) order[header->visualIndex(i)] = fields_[i];
    {
        // Signals are blocked so moving the sections back does not start this method again.
        QSignalBlocker block(header);
        for (int v = 0; v < header->count(); ++v) header->moveSection(header->visualIndex(v), v);
    }
    RebuildSelect(order);
}

void TfrmTblSearch::TitleClick(int column) {
    titleColumn_ = column;
    // Column 0 is already first, so Forward is disabled there.
    PopupTitle_Elore->setEnabled(column > 0);
}

void TfrmTblSearch::PopupTitle_EloreClick() {
    if (titleColumn_ <= 0 || titleColumn_ >= static_cast<int>(fields_.size())) return;
    std::vector<std::string> order = fields_;
    // Moves the clicked column to the front and shifts those before it right by one: A, B, C, D
    // with column 2 gives C, A, B, D.
    std::rotate(order.begin(), order.begin() + titleColumn_, order.begin() + titleColumn_ + 1);
    RebuildSelect(order);
}

// --- Menus ---------------------------------------------------------------------

void TfrmTblSearch::ErrorBox(const char* code, const QString& error) {
    ui::MessageBox(ui::ApplicationTitle(), Caption("ErrorUniversal") + " (" + code + ") :\r" + error,
                   ui::Icon::Error, ui::Ok);
}

void TfrmTblSearch::MNU_Sugo_SugoClick() {
    try {
        TfrmTblSearchHelp help(language_, this);
        ui::ShowModal(help);
    } catch (const std::exception& e) {
        ErrorBox("004", QString::fromStdString(e.what()));
    }
}

void TfrmTblSearch::MNU_Sugo_NevjegyClick() {
    try {
        TfrmTblSearchAbout about(language_, this);
        ui::ShowModal(about);
    } catch (const std::exception& e) {
        ErrorBox("005", QString::fromStdString(e.what()));
    }
}

// --- Export --------------------------------------------------------------------

QString DialogFilter(const QString& pairs) {
    // Pairs of description and pattern: "Workbook|*.xlsx" gives "Workbook (*.xlsx)". A description
    // already showing its pattern is kept, and an odd last part is dropped.
    const QStringList parts = pairs.split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        filters << (description.contains("(" + pattern + ")", Qt::CaseInsensitive)
                        ? description
                        : description + " (" + pattern + ")");
    }
    return filters.join(";;");
}

// The extension is always .xlsx: "out/list.xls" gives "out/list.xlsx"; a name starting with a dot
// is kept whole, ".x" giving ".x.xlsx".
QString WorkbookFileName(const QString& chosen) {
    const QFileInfo info(chosen);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf('.');
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString folder = chosen.left(chosen.size() - name.size());
    return folder + base + ".xlsx";
}

void TfrmTblSearch::MNU_Kuldes_FajlbaClick() {
    const double now = os::Now();
    int h = 0, n = 0, s = 0, ms = 0;
    os::DecodeTime(now, h, n, s, ms);
    const os::YMD d = os::DecodeDate(now);
    // Year-month-day_hour-minute-second, zero-padded, makes the suggested file name.
    const QString stamp = QString::asprintf("%04d-%02d-%02d_%02d-%02d-%02d", d.year, d.month, d.day, h, n, s);
    const QString start =
        QString::fromStdString(os::BaseFolder()) + "/" + Caption("XLSfileName") + "_" + stamp;
    const QString chosen = ui::SaveFileName(Caption("SaveDlgTitle"), start, DialogFilter(Caption("XLSfiles")),
                                            ui::DontConfirmOverwrite);
    if (chosen.isEmpty()) return;
    const QString path = WorkbookFileName(chosen);
    QString error;
    {
        ui::Hourglass hourglass;
        try {
            WorkbookContent content;
            content.created = now;
            content.filterCaption = Caption("FilterCondition").toStdString();
            content.totalsCaption = Caption("Total").toStdString();
            std::vector<db::Field*> fields;
            for (const std::string& name : fields_) {
                const db::Field& f = Table1->FieldByName(name);
                const std::string title = f.DisplayName();
                content.columns.push_back(
                    {title, f.DataType(),
                     std::max(QString::fromStdString(title).size() * 1.3, double(DisplayWidth(f)))});
                fields.push_back(&Query1->FieldByName(name));
            }
            {
                db::ControlsOff off(*Query1);
                for (Query1->First(); !Query1->Eof(); Query1->Next()) {
                    std::vector<db::Variant> row;
                    row.reserve(fields.size());
                    for (const db::Field* f : fields) row.push_back(f->Value());
                    content.rows.push_back(std::move(row));
                }
            }
            for (int i = 0; i < ListBox1->count(); ++i)
                content.filterLines.push_back(ListBox1->item(i)->text().toStdString());
            for (int i = 0; i < ListBox2->count(); ++i)
                content.totalLines.push_back(ListBox2->item(i)->text().toStdString());
            WriteWorkbook(path.toStdString(), content);
        } catch (const std::exception& e) {
            error = QString::fromStdString(e.what());
        }
        // Whether or not the write succeeded, the list goes back to its first row, since the loop
        // left it at the end.
        if (Query1->Active()) Query1->First();
    }
    // error stays null when nothing threw, and only then is completion reported.
    if (!error.isNull()) {
        ErrorBox("006", error);
        return;
    }
    ui::MessageBox(ui::ApplicationTitle(), Caption("SendCompleted"), ui::Icon::Information, ui::Ok);
}

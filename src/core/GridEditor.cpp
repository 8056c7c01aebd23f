/*
 * Builds a table editor dialog at run time from a Member description: a grid over one data-module
 * table, a row of record buttons, optional label fields and an optional extra button. Build hooks
 * the table's data source, borrows the tables it needs and puts an event filter on every child
 * widget. FormDestroy undoes all of this once, from closeEvent or the destructor. Buttons and keys
 * both end in Press, which hands a tag to the inner Frame, whose overrides call back into the
 * editor's own actions. Each data-source state change enables the buttons that fit browsing or
 * editing.
 */
#include "core/GridEditor.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/DBText.h"
#include "core/KivalasztSQL.h"
#include "platform/ui/DatasetGrid.h"
#include "platform/ui/Dialogs.h"

namespace {

// Text fields get 8 pixels per character, kept between 40 and 240: a 12-character field is 96 wide
// and a 50-character one is 240. Every other type is 72.
int ColumnWidth(const db::Field& f) {
    if (db::IsTextType(f.DataType())) return std::clamp(f.Size() * 8, 40, 240);
    return 72;
}

}  // namespace

// Connects RecordFrame's actions to this editor. Each override forwards to the editor, and OwnTag
// takes the kTagAppend tag as a new record.
class TGridEditor::Frame : public RecordFrame {
public:
    explicit Frame(TGridEditor& editor) : e_(editor) {}
    void Felvitel() override { e_.NewRecordClick(); }
    void Modositas() override { e_.ModifyClick(); }
    void Torles() override { e_.DeleteClick(); }
    void Megsem() override { e_.Cancel(); }
    // A save pressed while browsing does nothing.
    void Postazas() override {
        if (e_.Editing()) e_.PostRecord();
    }

protected:
    bool Typing() const override { return e_.Editing(); }
    bool Browsing() const override { return e_.Table().State() == db::DatasetState::Browse; }
    void CloseForm() override { e_.close(); }
    bool OwnTag(int tag) override {
        if (tag != kTagAppend) return false;
        Felvitel();
        return true;
    }
    QString CloseQuestion() const override { return QStringLiteral("Valóban ki szeretne lépni?"); }

private:
    TGridEditor& e_;
};

TGridEditor::TGridEditor(QWidget* parent) : QDialog(parent), frame_(std::make_unique<Frame>(*this)) {}

// Also tears down when the editor is deleted without a close. The destroyed_ guard in FormDestroy
// keeps this to one run.
TGridEditor::~TGridEditor() { FormDestroy(); }

void TGridEditor::Build(Member member) {
    member_ = std::move(member);
    setObjectName(member_.objectName);
    setWindowTitle(member_.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(member_.size);

    auto* outer = new QVBoxLayout(this);
    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    auto* panel1 = new QVBoxLayout(Panel1);
    panel1->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new ui::DatasetGrid(Panel1);
    DBGrid1->setObjectName("DBGrid1");
    panel1->addWidget(DBGrid1);
    outer->addWidget(Panel1, 1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName("Panel2");
    Panel2->setMinimumHeight(40);
    auto* panel2 = new QHBoxLayout(Panel2);
    panel2->setContentsMargins(4, 4, 100, 4);
    auto button = [&](const char* name, const QString& caption, int tag, const QString& hint) {
        auto* b = new QPushButton(caption, Panel2);
        b->setObjectName(name);
        b->setProperty("Tag", tag);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, b] { BitBtnClick(b); });
        return b;
    };
    // The member's own tag wins when it sets one. Otherwise Insert mode takes the insert tag and
    // every other mode takes kTagAppend. Only the insert tag is given the Ins hint.
    const int felvitelTag = member_.newRecordTag                     ? member_.newRecordTag
                            : member_.newRecord == NewRecord::Insert ? int(RecordFrame::TagInsert)
                                                                     : kTagAppend;
    // With NewRecord::None no Felvitel button is made, and the loops that follow skip a null
    // button.
    if (member_.newRecord != NewRecord::None)
        Felvitel = button("BitBtn5", QStringLiteral("Felvitel"), felvitelTag,
                          felvitelTag == RecordFrame::TagInsert ? QStringLiteral("Ins") : QString());
    Modosit = button("BitBtn6", QStringLiteral("Módosít"), RecordFrame::TagModify, QStringLiteral("F12"));
    Torles = button("BitBtn7", QStringLiteral("Törlés"), RecordFrame::TagDelete, QStringLiteral("Del"));
    // Tab from the grid meets the save before the abandon.
    Rogzites = button("BitBtn11", QStringLiteral("Rögzítés"), RecordFrame::TagSave, {});
    Megsem = button("BitBtn9", QStringLiteral("Mégsem"), RecordFrame::TagCancel, {});
    for (QPushButton* b : {Felvitel, Modosit, Torles, Rogzites, Megsem})
        if (b) panel2->addWidget(b);
    // A non-empty extraName adds a button that starts disabled. DataSource1StateChange enables it
    // while the table is not being edited.
    if (*member_.extraName) {
        Extra = new QPushButton(member_.extraCaption, Panel2);
        Extra->setObjectName(member_.extraName);
        Extra->setAutoDefault(false);
        Extra->setEnabled(false);
        connect(Extra, &QPushButton::clicked, this, [this] { ExtraClick(); });
        panel2->addWidget(Extra);
    }
    DBText1 = new TDBText(Panel2);
    DBText1->setObjectName("DBText1");
    DBText2 = new TDBText(Panel2);
    DBText2->setObjectName("DBText2");
    panel2->addSpacing(12);
    panel2->addWidget(DBText1);
    panel2->addWidget(DBText2, 1);
    DBText1->setVisible(member_.labels);
    DBText2->setVisible(member_.labels);
    // Without the labels, a stretch keeps the buttons packed to the left.
    if (!member_.labels) panel2->addStretch(1);
    // Kilépés keeps to the right edge (resizeEvent), outside the row.
    Kilepes = new QPushButton(QStringLiteral("Kilépés"), Panel2);
    Kilepes->setObjectName("BitBtn10");
    Kilepes->setProperty("Tag", RecordFrame::TagClose);
    Kilepes->setToolTip(QStringLiteral("ESC"));
    Kilepes->setAutoDefault(false);
    Kilepes->resize(80, 28);
    connect(Kilepes, &QPushButton::clicked, this, [this] { BitBtnClick(Kilepes); });
    outer->addWidget(Panel2);
    // These are correct only until the DataSource1StateChange call at the end of Build sets them
    // from the table's real state.
    Megsem->setEnabled(false);
    Rogzites->setEnabled(false);

    // FormCreate
    if (!member_.pickColumn.empty()) pick_ = new TKivalasztSQLForm();
    db::Table& table = Table();
    db::DataSource* source = DM1->*member_.source;
    // The source's AutoEdit is off while the editor lives; FormDestroy restores the value kept
    // here.
    autoEdit_ = source->AutoEdit;
    source->AutoEdit = false;
    source->OnStateChange = [this](db::DataSource&) { DataSource1StateChange(); };
    source->OnUpdateData = [this](db::DataSource&) { DataSource1UpdateData(); };
    using Access = TableLoan::Access;
    for (auto t : member_.otherTables) tables_.Borrow(*(DM1->*t));
    if (PerEmployee()) tables_.Borrow(*DM1->TableDolgozo, {Access::ReadOnly});
    for (auto t : member_.readOnlyTables) tables_.Borrow(*(DM1->*t), {Access::ReadOnly});
    tables_.Borrow(table, {member_.writableWhileOpen ? Access::Writable : Access::AsItIs});
    // Code fields start read-only. Only the employee pick, or insert state when
    // codeWritableWhileInserting is set, unlocks them.
    SetCodeFieldsReadOnly(true);

    std::vector<std::string> names = member_.columns;
    // With no column list, every field is shown except the name field and the hidden ones. The
    // name field is placed right after the first code field: fields CODE, X, NAME with code CODE
    // give CODE, NAME, X. With no code field, the name field is not shown at all.
    if (names.empty()) {
        for (int i = 0; i < table.FieldCount(); ++i) {
            const std::string& name = table.Fields(i).FieldName();
            if (name == member_.nameField ||
                std::find(member_.hiddenColumns.begin(), member_.hiddenColumns.end(), name) !=
                    member_.hiddenColumns.end())
                continue;
            names.push_back(name);
            if (!member_.codeFields.empty() && name == member_.codeFields.front() &&
                !member_.nameField.empty())
                names.push_back(member_.nameField);
        }
    }
    std::vector<ui::DatasetGridModel::Column> columns;
    for (const std::string& name : names) {
        // Wide enough for its title too.
        const db::Field& f = table.FieldByName(name);
        // The title's width plus 16 pixels of padding. The column takes the larger of this and the
        // type width.
        const int title =
            DBGrid1->fontMetrics().horizontalAdvance(QString::fromStdString(f.DisplayName())) + 16;
        columns.push_back({name, {}, std::max(ColumnWidth(f), title), false});
    }
    DBGrid1->SetColumns(std::move(columns));
    // Only the column named pickColumn gets its own editing setting. The EditButtonClicked handler
    // connected next opens the employee picker.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == member_.pickColumn) DBGrid1->Model()->SetColumnEditing(int(i), {false, {}, true});
    connect(DBGrid1, &ui::DatasetGrid::EditButtonClicked, this, [this] { DBGrid1EditButtonClick(); });
    DBGrid1->SetDataSet(&table);
    // The labels use labelCode, else the first code field, and labelName, else nameField. An empty
    // name leaves that label unbound.
    const std::string code = !member_.labelCode.empty()    ? member_.labelCode
                             : !member_.codeFields.empty() ? member_.codeFields.front()
                                                           : std::string();
    const std::string name = !member_.labelName.empty() ? member_.labelName : member_.nameField;
    if (!code.empty()) {
        DBText1->SetDataSource(source);
        DBText1->SetDataField(QString::fromStdString(code));
    }
    if (!name.empty()) {
        DBText2->SetDataSource(source);
        DBText2->SetDataField(QString::fromStdString(name));
    }
    // Called once here so the buttons match the table's state before any change is reported.
    DataSource1StateChange();

    using K = RecordFrame;
    // clang-format off
    keys_ = {
        {Qt::Key_F12,    K::TagModify},
        {Qt::Key_Delete, K::TagDelete, K::KeyWhen::Browsing},
        {Qt::Key_Escape, K::TagCancel, K::KeyWhen::Typing},
        {Qt::Key_Escape, K::TagClose},
    };
    // clang-format on
    if (member_.insKey && Felvitel) keys_.push_back({Qt::Key_Insert, K::TagInsert});
    // Del in any other state is the editor's too: never a cell editor's key.
    if (member_.delAlways) keys_.push_back({Qt::Key_Delete, K::TagNone});
    // Covers only the widgets built so far. Children added later get the filter from the
    // ChildAdded branch of eventFilter.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void TGridEditor::FormDestroy() {
    // An editor with no table was never built and has nothing to undo. destroyed_ stops the
    // destructor from running this again after closeEvent.
    if (destroyed_ || !member_.table) return;
    destroyed_ = true;
    delete pick_;
    pick_ = nullptr;
    db::DataSource* source = DM1->*member_.source;
    // The handlers capture this editor, so they are removed before anything else is detached.
    source->OnStateChange = nullptr;
    source->OnUpdateData = nullptr;
    source->AutoEdit = autoEdit_;
    DBGrid1->SetDataSet(nullptr);
    DBText1->SetDataSource(nullptr);
    DBText2->SetDataSource(nullptr);
    db::Table& table = Table();
    // An unfinished edit is cancelled before the tables are given back.
    if (table.Active() && Editing()) table.Cancel();
    tables_.GiveBack();
}

// A per-employee editor also borrows the employee table read-only.
bool TGridEditor::PerEmployee() const { return !member_.codeFields.empty() || !member_.pickColumn.empty(); }

bool TGridEditor::Editing() const {
    const db::DatasetState s = Table().State();
    return s == db::DatasetState::Edit || s == db::DatasetState::Insert;
}

void TGridEditor::SetCodeFieldsReadOnly(bool on) { tables_.FieldsReadOnly(Table(), member_.codeFields, on); }

// --- Buttons and keys -------------------------------------------------------

void TGridEditor::BitBtnClick(QPushButton* sender) {
    // A null sender presses TagNone.
    Press(sender ? sender->property("Tag").toInt() : RecordFrame::TagNone);
}

// Every button and key ends here. AbortError is dropped as already reported, and any other
// exception goes to the application handler, so none reaches Qt's event loop.
void TGridEditor::Press(int tag) {
    try {
        frame_->PressTag(tag);
    } catch (const db::AbortError&) {
        // The data module has said why; the record stays as it is.
    } catch (...) {
        db::HandleApplicationException(std::current_exception());
    }
}

void TGridEditor::NewRecordClick() {
    db::Table& table = Table();
    if (table.State() != db::DatasetState::Browse) return;
    // Works only while browsing. Append mode appends, and any other mode inserts.
    member_.newRecord == NewRecord::Append ? table.Append() : table.Insert();
}

void TGridEditor::ModifyClick() {
    db::Table& table = Table();
    if (table.State() == db::DatasetState::Browse && !table.IsEmpty()) table.Edit();
}

void TGridEditor::DeleteClick() {
    db::Table& table = Table();
    // Only a non-empty table in browse state is asked about. Yes is the default button.
    if (table.State() == db::DatasetState::Browse && !table.IsEmpty() &&
        ui::MessageBox(QStringLiteral("Üzenet"), QStringLiteral("Valóban törölni szeretné a rekordot?"),
                       ui::Icon::Question, ui::Yes | ui::No, ui::Yes) == ui::Yes)
        table.Delete();
}

void TGridEditor::PostRecord() { Table().Post(); }

void TGridEditor::Cancel() {
    // Does nothing outside edit or insert state. The grid's cell editing is switched off before
    // the record is cancelled.
    if (!Editing()) return;
    DBGrid1->SetEditing(false);
    Table().Cancel();
}

bool TGridEditor::FormKeyDown(int key) {
    // KeyTag decides from keys_ and the frame's Typing and Browsing state. With no tag the key is
    // not the editor's and goes on as usual.
    const std::optional<int> tag = frame_->KeyTag(keys_, key);
    if (!tag) return false;
    Press(*tag);
    return true;
}

bool TGridEditor::eventFilter(QObject* watched, QEvent* event) {
    // A cell editor comes later than the form: the form sees its keys first too.
    if (event->type() == QEvent::ChildAdded)
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType())
            child->installEventFilter(this);
    // A key the editor claims is consumed, so the focused widget never sees it. A set
    // member_.table means Build has run.
    if (event->type() == QEvent::KeyPress && member_.table) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (FormKeyDown(k->key())) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TGridEditor::keyPressEvent(QKeyEvent* event) {
    // Catches keys that reach the dialog itself without passing a filtered child.
    if (member_.table && FormKeyDown(event->key())) return;
    QDialog::keyPressEvent(event);
}

// Escape's default action. An edit in progress is cancelled and the dialog stays open; otherwise
// close() goes through closeEvent, which asks first.
void TGridEditor::reject() {
    if (Editing())
        Cancel();
    else
        close();
}

// Closing needs no question when no table was built or teardown has already run. Otherwise the
// frame decides.
bool TGridEditor::FormCloseQuery() { return !member_.table || destroyed_ || frame_->FormCloseQuery(); }

void TGridEditor::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Teardown runs here on close, so the destructor's later call returns at once.
    FormDestroy();
    setResult(QDialog::Rejected);
    event->accept();
}

void TGridEditor::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Kilépés sits 90 pixels from the right edge, centred vertically: a 600×40 panel and a 28-high
    // button give (510, 6). The panel's right margin of 100 keeps the button row clear of it.
    if (Kilepes) Kilepes->move(Panel2->width() - 90, (Panel2->height() - Kilepes->height()) / 2);
}

// --- State ---------------------------------------------------------------------

void TGridEditor::DataSource1StateChange() {
    db::Table& table = Table();
    // An inactive table has no state to show.
    if (!table.Active()) return;
    const bool editing = Editing();
    for (QPushButton* b : {Felvitel, Modosit, Torles, Extra})
        if (b) b->setEnabled(!editing);
    Megsem->setEnabled(editing);
    Rogzites->setEnabled(editing);
    // With codeWritableWhileInserting set, code fields can be written only while a new record is
    // being inserted.
    if (member_.codeWritableWhileInserting) SetCodeFieldsReadOnly(table.State() != db::DatasetState::Insert);
    // Entering edit moves the focus to the grid and opens its cell editing.
    if (editing) {
        DBGrid1->setFocus();
        DBGrid1->SetEditing(true);
    }
}

// When the record's data is written back, the grid's cell editing is closed.
void TGridEditor::DataSource1UpdateData() { DBGrid1->SetEditing(false); }

void TGridEditor::DBGrid1EditButtonClick() {
    // The picker works only when it exists and a record is being edited.
    if (!pick_ || !Editing()) return;
    db::Table& dolgozo = *DM1->TableDolgozo;
    pick_->KivalasztSQLBeallit(
        dolgozo, {&dolgozo.FieldByName("DG_TORZSSZAM"), &dolgozo.FieldByName("DG_NEV")}, {73, 336}, "", 0);
    ui::ShowModal(*pick_);
    // A cancelled pick changes nothing.
    if (!pick_->ErtekAtadSQL()) return;
    // The code fields are unlocked only for the write, then locked again whether or not it throws;
    // the exception is rethrown.
    SetCodeFieldsReadOnly(false);
    try {
        EmployeePicked();
    } catch (...) {
        SetCodeFieldsReadOnly(true);
        throw;
    }
    SetCodeFieldsReadOnly(true);
}

void TGridEditor::EmployeePicked() {
    // Copies the employee number of the employee table's current row into the pick column.
    Table()
        .FieldByName(member_.pickColumn)
        .SetAsString(DM1->TableDolgozo->FieldByName("DG_TORZSSZAM").AsString());
}

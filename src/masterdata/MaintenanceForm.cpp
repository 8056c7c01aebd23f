/*
 * Maintains the records of one table in a dialog that page builders fill with controls. Built
 * controls go into built_; edits whose code names a row of another table go into coded_, where
 * typing or picking a code shows that row's name. Codes that must still exist when the record is
 * saved go into checked_. FormCreate runs after building: it wires the edits, sets the Tab order,
 * makes the pick dialogs, borrows the tables and starts in Browse. Felvitel or Modositas switch to
 * Insert or Edit and lock the record buttons; Postazas asks, validates and posts, while Megsem
 * cancels. Both lead back to Browse through GombEngedelyez. Deleting rechecks references inside a
 * single transaction.
 */
#include "masterdata/MaintenanceForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "controls/DBControls.h"
#include "core/DataModule1.h"
#include "core/Kivalaszt.h"
#include "core/KivalasztSQL.h"
#include "core/TableLayouts.h"
#include "core/helpers/Azonositok.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/os/ScopeGuard.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

// Column 3 of the grid takes the spare width; the pages are stacked above a stretch, so the
// buttons stay at the bottom.
MaintenanceForm::MaintenanceForm(db::Table* table, QWidget* parent) : RecordForm(parent) {
    member_.table = table;
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    page_ = new QGridLayout;
    page_->setColumnStretch(3, 1);
    layout->addLayout(page_);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    BuildButtons(this, buttons, {});
    layout->addLayout(buttons);
}

// FormClose runs only when FormCreate has run.
MaintenanceForm::~MaintenanceForm() {
    Detach();
    if (created_) FormClose();
}

// --- Page -----------------------------------------------------------------------------

void MaintenanceForm::AddValueSetCode(TDBEdit* edit, QLabel* name, const std::string& type) {
    // Kind 1 is a value-set code, looked up by EK_ERTEK within its type. It is not added to
    // checked_, so it is checked only when leaving the edit, never at save time.
    coded_.push_back({edit, name, 1, type, DM1->TableErtekkeszlet, "EK_ERTEK", "EK_ERTEKNEV", 35, 226,
                      QStringLiteral("Ez a kód nem létezik!"), true});
}

void MaintenanceForm::AddRecordCode(TDBEdit* edit, QLabel* name, int kind, db::Table* table,
                                    const std::string& codeField, int codeWidth, const std::string& nameField,
                                    int nameWidth, const QString& missing, bool clickOpens,
                                    const std::string& thirdField, int thirdWidth) {
    // A code with a "missing" message is also rechecked at save time, through checked_, in case
    // its row was deleted elsewhere while the form was open.
    coded_.push_back({edit,
                      name,
                      kind,
                      {},
                      table,
                      codeField,
                      nameField,
                      codeWidth,
                      nameWidth,
                      missing,
                      clickOpens,
                      thirdField,
                      thirdWidth});
    if (!missing.isEmpty()) checked_.push_back({edit, {}, table, codeField, missing});
}

void MaintenanceForm::AddFilledRecordCode(const std::string& field, db::Table* table,
                                          const std::string& codeField, const QString& missing) {
    // No edit is attached: StoredCode reads the field from the table, and a refusal shows the
    // message without moving focus.
    checked_.push_back({nullptr, field, table, codeField, missing});
}

void MaintenanceForm::AddSqlRecordCode(TDBEdit* edit, QLabel* name, db::Table* table,
                                       const std::string& codeField, int codeWidth,
                                       const std::string& nameField, int nameWidth, const QString& missing) {
    // Kind 0 uses the SQL pick dialog. FormCreate makes that dialog only when at least one such
    // edit exists.
    coded_.push_back({edit, name, 0, {}, table, codeField, nameField, codeWidth, nameWidth, missing, true});
}

QWidget* MaintenanceForm::TablePage() {
    auto* page = new QWidget(this);
    page->setObjectName("PanelLap");
    ui::PageGrid(page)->setContentsMargins(0, 0, 0, 0);
    ui::PageGrid(page)->setColumnStretch(2, 1);
    // The page spans the first three columns of row 0 of the form's grid.
    page_->addWidget(page, 0, 0, 1, 3);
    return page;
}

void MaintenanceForm::AddBuilt(QWidget* control) { built_.push_back(control); }

// Collects every TDBEdit and TDBCheckBox child in findChildren order. An edit carrying a value-set
// type becomes coded, with its name shown in the label called "Label" plus its object name; when
// no such label exists the name is null and Frissit skips it.
void MaintenanceForm::AdoptBuilt() {
    for (QWidget* w : findChildren<QWidget*>()) {
        auto* edit = qobject_cast<TDBEdit*>(w);
        if (!edit && !qobject_cast<TDBCheckBox*>(w)) continue;
        AddBuilt(w);
        const QString type = ui::ValueSetOf(w);
        if (edit && !type.isEmpty())
            AddValueSetCode(edit, findChild<QLabel*>("Label" + w->objectName()), type.toStdString());
    }
}

std::vector<TDBEdit*> MaintenanceForm::AllEdits() const {
    std::vector<TDBEdit*> all;
    for (QWidget* w : built_)
        if (auto* e = qobject_cast<TDBEdit*>(w)) all.push_back(e);
    return all;
}

// --- Life -------------------------------------------------------------------------------

void MaintenanceForm::FormCreate(Member member) {
    // The table given to the constructor is kept; everything else in member_ is replaced.
    member.table = member_.table;
    member_ = std::move(member);
    for (TDBEdit* e : AllEdits()) {
        connect(e, &QLineEdit::textChanged, this, &MaintenanceForm::SzerkesztesChange);
        connect(e, &TDBEdit::Exited, this, [this, e] {
            if (const CodedEdit* c = Coded(e)) DBEditExit(*c);
        });
    }
    // The buttons follow the field the builders chained last, not the
    // control added last: a date edit added afterwards would otherwise lead
    // Tab from it to the buttons, past the fields after it.
    QWidget* previous = built_.empty() ? nullptr : built_.back();
    // Chooses the Tab-taking control with the greatest (builder, row) place. Builder 0 means no
    // builder placed it, and on a tie the first one met wins. When none qualifies, the last built
    // control leads to the buttons.
    ui::TablePlace last;
    for (QWidget* w : built_) {
        const ui::TablePlace place = ui::TablePlaceOf(w);
        if (place.builder != 0 && (w->focusPolicy() & Qt::TabFocus) &&
            std::pair(place.builder, place.row) > std::pair(last.builder, last.row)) {
            previous = w;
            last = place;
        }
    }
    for (QWidget* b :
         std::initializer_list<QWidget*>{BitBtn5, BitBtn6, BitBtn7, BitBtn8, BitBtn11, BitBtn9, BitBtn10}) {
        if (previous) setTabOrder(previous, b);
        previous = b;
    }
    // Every child is watched, so a mouse release on a coded edit can open its pick list
    // (eventFilter).
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    BitBtn8->setVisible(member_.listButton);

    if (member_.pickList) KivalasztForm = new TKivalasztForm(this);
    // The dialog is kept both in the shared KivalasztSQLForm and in sqlPick_; BeforeTablesClose
    // clears the shared pointer only while it still points here.
    if (std::any_of(coded_.begin(), coded_.end(), [](const CodedEdit& c) { return c.kind == 0; }))
        KivalasztSQLForm = sqlPick_ = new TKivalasztSQLForm(this);
    created_ = true;
    TableNyitZar(TablesOpen);
    mode_ = Browse;
    // Browsing has nothing to save or cancel.
    BitBtn9->setEnabled(false);
    BitBtn11->setEnabled(false);
    SetRecordButtons();
    ShowPages(false);
    Frissit();
    // Browsing, the fields take no typing: the form opens on "Felvitel", as
    // it stands after a save, not in the first field it shows.
    BitBtn5->setFocus();
}

void MaintenanceForm::BeforeTablesClose() {
    if (member_.pickList && KivalasztForm) {
        delete KivalasztForm;
        KivalasztForm = nullptr;
    }
    if (sqlPick_) {
        if (KivalasztSQLForm == sqlPick_) KivalasztSQLForm = nullptr;
        delete sqlPick_;
        sqlPick_ = nullptr;
    }
}

// Borrows the form's own table unless member_.tables lists the tables to borrow.
void MaintenanceForm::TableNyitZar(int n) {
    if (n == TablesClose)
        tables_.GiveBack();
    else if (member_.tables.empty())
        tables_.Borrow(Table());
    else
        tables_.Borrow(member_.tables);
}

// When the cancel button is disabled, Esc reaches Megsem only for forms that set megsemCancels.
void MaintenanceForm::reject() {
    // Esc with no control taking it: the cancel button, when it is enabled.
    if (BitBtn10->isEnabled())
        BitBtn10Click();
    else if (member_.megsemCancels && BitBtn9->isEnabled())
        Megsem();
}

// --- Buttons --------------------------------------------------------------------------

void MaintenanceForm::MoveRecord(RecordMove move) {
    db::Table& t = Table();
    switch (move) {
        case RecordMove::Prior:
            t.Prior();
            break;
        case RecordMove::Next:
            t.Next();
            break;
        case RecordMove::First:
            t.First();
            break;
        case RecordMove::Last:
            t.Last();
            break;
        case RecordMove::Back10:
            t.MoveBy(-10);
            break;
        case RecordMove::Forward10:
            t.MoveBy(10);
            break;
    }
    // Frissit refreshes the code names shown for the new record.
    Frissit();
}

void MaintenanceForm::SetRecordButtons() {
    const bool records = Table().Active() && !Table().IsEmpty();
    BitBtn6->setEnabled(records);
    BitBtn7->setEnabled(records);
    // The list button needs records as well as a list form.
    BitBtn8->setEnabled(records && HasListForm());
}

void MaintenanceForm::GombLetilt() {
    // Only BitBtn9 stays usable while editing; form-level keys are turned off so typing does not
    // trigger them.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn8, BitBtn10, BitBtn11})
        b->setEnabled(false);
    BitBtn9->setEnabled(true);
    keyPreview_ = false;
    ShowPages(true);
    ModeButtons(false);
}

void MaintenanceForm::GombEngedelyez() {
    for (QAbstractButton* b :
         std::initializer_list<QAbstractButton*>{BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn10})
        b->setEnabled(true);
    SetRecordButtons();
    BitBtn9->setEnabled(false);
    BitBtn11->setEnabled(false);
    keyPreview_ = true;
    // Undoes Modositas, which disabled the key edits so that a key cannot change in Edit.
    for (TDBEdit* e : member_.keyEdits) e->setEnabled(true);
    ShowPages(false);
    ModeButtons(true);
    BitBtn5->setFocus();
}

void MaintenanceForm::ShowPages(bool enabled) {
    if (!member_.pages) return;
    for (int i = 0; i < member_.pages->count(); ++i) member_.pages->widget(i)->setEnabled(enabled);
    // Whichever way the pages switch, the first tab is shown.
    member_.pages->setCurrentIndex(0);
}

// --- Record operations ----------------------------------------------------------------

void MaintenanceForm::Felvitel() {
    mode_ = Insert;
    GombLetilt();
    // The empty record is appended before NewRecordDefaults, which writes into it.
    Table().Append();
    NewRecordDefaults();
    if (member_.insertFocus) member_.insertFocus->setFocus();
}

void MaintenanceForm::Modositas() {
    // On an empty table there is no record to change (F12 would start an insert).
    if (Table().IsEmpty()) return;
    mode_ = Edit;
    GombLetilt();
    for (TDBEdit* e : member_.keyEdits) e->setEnabled(false);
    Table().Edit();
    // A snapshot in step with checked_: a code already stored when the edit began passes
    // RefuseDeletedCodes even if its row has since been deleted.
    codesAtEdit_.clear();
    for (const CheckedCode& c : checked_) codesAtEdit_.push_back(StoredCode(c));
    if (member_.editFocus) member_.editFocus->setFocus();
}

void MaintenanceForm::Postazas() {
    const QString question = mode_ == Insert ? member_.insertQuestion : member_.editQuestion;
    // Answering no cancels the whole insert or edit, not only the save.
    if (!Ask(question, ui::Icon::Question)) {
        Megsem();
        return;
    }
    Frissit();
    // Typed text is pushed into the fields before Jovahagyva and BeforePost read them.
    for (TDBEdit* e : AllEdits()) e->UpdateRecord();
    if (!Jovahagyva()) return;
    BeforePost();
    if (!member_.trimmedKey.empty()) {
        db::Field& key = Table().FieldByName(member_.trimmedKey);
        const QString trimmed = QString::fromStdString(key.AsString()).trimmed();
        // A key that is blank after trimming is cleared rather than stored as spaces.
        if (trimmed.isEmpty())
            key.Clear();
        else
            key.SetAsString(trimmed.toStdString());
    }
    const bool inserted = mode_ == Insert;
    bool posted;
    {
        db::Table& t = Table();
        // After the table's own check, if it has one.
        std::function<void()> was = t.WhilePostLocked;
        // The table's own post-lock check runs first, then the code check. The guard puts the
        // original callback back even if Post throws.
        if (!checked_.empty())
            t.WhilePostLocked = [this, was] {
                if (was) was();
                RefuseDeletedCodes();
            };
        os::ScopeGuard restore([&t, &was] { t.WhilePostLocked = std::move(was); });
        posted = PostRecord();
    }
    // A refused post leaves the form in Insert or Edit with the typed values, so they can be
    // corrected.
    if (!posted) return;
    if (inserted) AfterInsertPost();
    mode_ = Browse;
    GombEngedelyez();
}

bool MaintenanceForm::PostRecord() {
    try {
        Table().Post();
    } catch (const db::AbortError&) {
        // A CodeMissing thrown by RefuseDeletedCodes inside Post ends up here.
        return false;  // the data module told the user; the record is still typed
    } catch (const CodeMissing& e) {
        TellMissingCode(e);
        return false;
    }
    return true;
}

bool MaintenanceForm::AzonositokJovahagyva(const char* adoazMezo, const char* tajMezo) {
    const db::Table& t = Table();
    // Each non-empty question is asked with No as the default, and the first No refuses. Without a
    // TAJ field only the tax-number question can come up.
    for (const std::string& kerdes : {AdoazonositoKerdes(t.FieldByName(adoazMezo).AsString()),
                                      tajMezo ? TajKerdes(t.FieldByName(tajMezo).AsString()) : ""})
        if (!kerdes.empty() && !Ask(QString::fromStdString(kerdes), ui::Icon::Warning, ui::No)) return false;
    return true;
}

MaintenanceForm::CodeMissing::CodeMissing(TDBEdit* edit, const QString& message)
    : std::runtime_error(message.toStdString()), edit_(edit) {}

void MaintenanceForm::RefuseDeletedCodes() const {
    for (size_t i = 0; i < checked_.size(); ++i) {
        const CheckedCode& c = checked_[i];
        const std::string code = StoredCode(c);
        // Empty codes pass. In Edit, a code unchanged since Modositas passes, even if its row has
        // gone. For example, a new code "12" with no stored row "12" refuses the post.
        if (code.empty() || (mode_ == Edit && i < codesAtEdit_.size() && code == codesAtEdit_[i])) continue;
        if (!db::StoredRowWith(*c.table, c.codeField, db::Variant(code)))
            throw CodeMissing(c.edit, c.missing);
    }
}

void MaintenanceForm::TellMissingCode(const CodeMissing& missing) {
    ui::ShowMessage(QString::fromStdString(missing.what()));
    TDBEdit* edit = missing.Edit();
    if (!edit) return;
    // Brings up the tab that holds the edit before focusing it.
    if (member_.pages)
        for (int i = 0; i < member_.pages->count(); ++i)
            if (member_.pages->widget(i)->isAncestorOf(edit)) member_.pages->setCurrentIndex(i);
    edit->setFocus();
}

void MaintenanceForm::Megsem() {
    // Set for the length of the cancel and cleared by the guard on any exit.
    megsemFut_ = true;
    os::ScopeGuard done([this] { megsemFut_ = false; });
    const RecordMode was = mode_;
    if (was != Browse) {
        Table().Cancel();
        // The cancelled appended row is gone, so the table moves to its first row.
        if (was == Insert) Table().First();
    }
    mode_ = Browse;
    GombEngedelyez();
    Frissit();
}

void MaintenanceForm::Torles() {
    if (!Table().Active() || Table().IsEmpty()) {
        ui::ShowMessage(QStringLiteral("Üres az adatbázis!"));
        return;
    }
    // The first reference check runs before the question; DeleteChecked checks again under lock.
    if (InUse()) {
        ui::ShowMessage(member_.inUseMessage);
        return;
    }
    if (Ask(QStringLiteral("Valóban törölni szeretné a rekordot?"), ui::Icon::Question, ui::No)) {
        DeleteRecord();
        Frissit();
    }
    // When the last row is deleted, the record buttons are disabled.
    if (Table().IsEmpty()) SetRecordButtons();
}

void MaintenanceForm::DeleteRecord() {
    if (member_.references.empty())
        Table().Delete();
    else
        DeleteChecked(nullptr, {}, {});
}

void MaintenanceForm::DeleteWithRows(db::Table& rows, const std::string& field, const std::string& keyField) {
    DeleteChecked(&rows, field, keyField);
}

void MaintenanceForm::DeleteChecked(db::Table* rows, const std::string& field, const std::string& keyField) {
    // One order for every delete: the rows going with the record, the
    // record's table, then the tables naming it (as a payroll save takes the
    // employee's table before the payroll's), so two saves never wait for
    // each other's locks. The referring tables are objects of their own: a
    // form's table open on the same file keeps its place.
    std::vector<std::unique_ptr<db::Table>> referring;
    std::vector<db::Table*> tables;
    if (rows) tables.push_back(rows);
    tables.push_back(&Table());
    for (const Member::Reference& ref : member_.references) {
        auto t = std::make_unique<db::Table>();
        t->DatabaseName = ref.table->DatabaseName;
        t->TableName = ref.table->TableName;
        // A guarding reference is always locked. A non-guarding one is skipped when its file does
        // not exist.
        if (!ref.guards && !t->Exists()) continue;
        tables.push_back(t.get());
        referring.push_back(std::move(t));
    }
    bool inUse = false;
    try {
        db::Transaction tx(tables);
        // Checked again now that nobody else may write them: a row another
        // workstation saved while the question was open refuses the delete.
        inUse = InUse();
        if (inUse) {
            tx.Rollback();
        } else {
            if (rows) {
                const std::string key = Table().FieldByName(keyField).AsString();
                rows->First();
                // Next is called only on a kept row: a deleted row's place is taken by the
                // following one, so calling Next there would skip it.
                while (!rows->Eof()) {
                    if (rows->FieldByName(field).AsString() == key)
                        rows->Delete();
                    else
                        rows->Next();
                }
            }
            Table().Delete();
            tx.Commit();
        }
    } catch (const std::exception&) {
        // InUse stays false when an exception is thrown, so the in-use message is not shown as
        // well.
        db::HandleApplicationException(std::current_exception());
    }
    // Told once the tables are free again.
    if (inUse) ui::ShowMessage(member_.inUseMessage);
}

bool MaintenanceForm::InUse() {
    for (const Member::Reference& ref : member_.references) {
        if (!ref.guards) continue;
        const std::vector<std::string> key = db::Dataset::SplitFieldNames(Table().KeyFieldNames());
        // The key is the first field of the table's key. Any guarding table with a stored row
        // holding it makes the record in use.
        if (db::StoredRowWith(*ref.table, ref.field, Table().FieldByName(key.front()).Value())) return true;
    }
    return false;
}

void MaintenanceForm::Listazas() {
    if (!HasListForm()) return;
    ShowWithTablesClosed([this] { return CreateListForm(); });
}

void MaintenanceForm::ShowWithTablesClosed(const std::function<std::unique_ptr<QDialog>()>& create) {
    TableNyitZar(TablesClose);
    os::ScopeGuard reopen([this] { TableNyitZar(TablesOpen); });
    // Made after the tables are closed and freed before they open again:
    // a list opens the same tables read-only and closes them when freed.
    std::unique_ptr<QDialog> list = create();
    ui::ShowModal(*list);
}

bool MaintenanceForm::RogzitesMehetVizs() const {
    // Every required edit must hold something other than blanks.
    for (const TDBEdit* e : member_.required)
        if (e->Text().trimmed().isEmpty()) return false;
    return true;
}

// --- Keys -----------------------------------------------------------------------------

void MaintenanceForm::BrowsePick() {
    if (member_.pickKind == 0 || !KivalasztForm) return;
    const auto& c = member_.pickColumns;
    // Missing pick columns are filled as an empty field with width 0, so up to three columns are
    // always passed.
    auto column = [&c](size_t i) { return i < c.size() ? c[i] : Member::PickColumn{"", 0}; };
    KivalasztForm->KivalasztBeallit(member_.pickKind, "", column(0).field, column(0).width, column(1).field,
                                    column(1).width, column(2).field, column(2).width, 1);
    ui::ShowModal(*KivalasztForm);
    Frissit();
}

void MaintenanceForm::EnterKey(QWidget* edit) {
    const int tag = edit->property("Tag").toInt();
    // Tag 0 moves on to the next field. The save tag jumps to the save button only when saving is
    // possible; any other tag goes to EnterTag.
    if (tag == 0)
        focusNextChild();
    else if (tag == member_.saveTag) {
        if (BitBtn11->isEnabled()) BitBtn11->setFocus();
    } else {
        EnterTag(tag);
    }
}

void MaintenanceForm::InputPick(QWidget* edit) {
    if (const CodedEdit* c = Coded(edit)) DBEditClick(*c);
}

bool MaintenanceForm::IsInput(const QObject* watched) const {
    return std::find(built_.begin(), built_.end(), watched) != built_.end();
}

bool MaintenanceForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && mode_ != Browse) {
        const CodedEdit* c = Coded(watched);
        // Only while editing, and only for an enabled coded edit that opens on click. The event
        // still goes on to RecordForm.
        if (c && c->clickOpens && c->edit->isEnabled()) DBEditClick(*c);
    }
    return RecordForm::eventFilter(watched, event);
}

// --- Coded edits ----------------------------------------------------------------------

const MaintenanceForm::CodedEdit* MaintenanceForm::Coded(const QObject* edit) const {
    for (const CodedEdit& c : coded_)
        if (c.edit == edit) return &c;
    return nullptr;
}

std::string MaintenanceForm::StoredCode(const CheckedCode& checked) const {
    // With an edit attached, its bound field is read, and an edit with no field gives "".
    // Otherwise the named field of the form's table is read.
    const db::Field* f = checked.edit ? checked.edit->Field() : &Table().FieldByName(checked.field);
    return f ? QString::fromStdString(f->AsString()).trimmed().toStdString() : std::string();
}

void MaintenanceForm::DBEditClick(const CodedEdit& coded) {
    if (coded.kind == 0) {
        if (!sqlPick_) return;
        db::Table& t = *coded.table;
        // The SQL picker lists coded.table's code and name columns. After a pick, the code of the
        // row the table stands on is written into the edit's field.
        sqlPick_->KivalasztSQLBeallit(t, {&t.FieldByName(coded.codeField), &t.FieldByName(coded.nameField)},
                                      {coded.codeWidth, coded.nameWidth}, "", 0);
        ui::ShowModal(*sqlPick_);
        if (sqlPick_ && sqlPick_->ErtekAtadSQL()) {
            if (db::Field* f = coded.edit->Field()) f->SetAsString(t.FieldByName(coded.codeField).AsString());
            Frissit();
        }
        return;
    }
    if (!KivalasztForm) return;
    // The kind, and for value sets the type, decide what KivalasztForm lists. Its chosen row is
    // read from coded.table in the same way.
    KivalasztForm->KivalasztBeallit(coded.kind, coded.valueSetType, coded.codeField, coded.codeWidth,
                                    coded.nameField, coded.nameWidth, coded.thirdField, coded.thirdWidth, 0);
    ui::ShowModal(*KivalasztForm);
    if (KivalasztForm && KivalasztForm->ErtekAtad()) {
        if (db::Field* f = coded.edit->Field())
            f->SetAsString(coded.table->FieldByName(coded.codeField).AsString());
        Frissit();
    }
}

void MaintenanceForm::DBEditExit(const CodedEdit& coded) {
    if (mode_ == Browse) return;
    const QString code = coded.edit->Text().trimmed();
    // An empty code is accepted. An unknown code brings a message, puts focus back and clears the
    // field, so it cannot be saved.
    if (!code.isEmpty() && !coded.missing.isEmpty() && !CodeName(coded, code)) {
        ui::ShowMessage(coded.missing);
        coded.edit->setFocus();
        if (db::Field* f = coded.edit->Field()) f->Clear();
    }
    Frissit();
}

std::optional<QString> MaintenanceForm::CodeName(const CodedEdit& coded, const QString& code) {
    db::Table& t = *coded.table;
    if (!t.Active() || code.isEmpty()) return std::nullopt;
    // The filter stays until Frissit removes it, so within one Frissit each value-set edit
    // refilters for its own type.
    if (coded.kind == 1) tables_.Filter(t, "EK_TIPUS='" + coded.valueSetType + "'");
    // Locate moves the looked-up table's current row, which DBEditClick relies on when it reads
    // the picked code.
    if (!t.Locate(coded.codeField, db::Variant(code.toStdString()))) return std::nullopt;
    return QString::fromStdString(t.FieldByName(coded.nameField).AsString());
}

void MaintenanceForm::Frissit() {
    bool valueSets = false;
    for (const CodedEdit& c : coded_) {
        valueSets |= c.kind == 1;
        if (c.name) c.name->setText(CodeName(c, c.edit->Text().trimmed()).value_or(QString()));
    }
    // Removed only after all lookups, so the value-set table is left unfiltered for other users.
    if (valueSets) tables_.Unfilter(*DM1->TableErtekkeszlet);
}

/*
 * Runs the working-calendar dialog over DM1->TableNaptar. FormCreate hooks the table's AfterInsert
 * handler, opens the table, and copies its field layout and rows into DM1->MemoryData1 as a
 * snapshot. Törlés rebuilds the year through NaptarUjraepit with the insert handler detached.
 * Feltöltés copies each day's base value into the schedules through NaptarFeltolt. Both post the
 * grid's pending row first. Closing asks whether to keep the changes; on No, NaptarVisszaallit
 * rewrites the table from the snapshot. Either way the snapshot and the table are then closed and
 * closed_ is set, so closeEvent and the destructor do not repeat the work.
 */
#include "masterdata/SzervizNaptar.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "controls/ControlUtils.h"
#include "controls/MemDataSet.h"
#include "core/DataModule1.h"
#include "core/SegedUnitDb.h"
#include "core/StandardData.h"
#include "core/StartValues.h"
#include "platform/db/ControlsOff.h"
#include "platform/db/Transaction.h"
#include "platform/os/ScopeGuard.h"
#include "platform/ui/ControlKinds.h"
#include "platform/ui/DatasetGrid.h"
#include "platform/ui/Dialogs.h"

namespace {

// The nine schedule columns in display order. NaptarFeltolt writes each of them, and the
// constructor adds one grid column for each, titled "1" to "9".
const char* const kSchedules[] = {"NT_ERTEK1", "NT_ERTEK2", "NT_ERTEK3", "NT_ERTEK4", "NT_ERTEK5",
                                  "NT_ERTEK6", "NT_ERTEK7", "NT_ERTEK8", "NT_ERTEK9"};

using F = TSzervizNaptarForm;

// clang-format off
const ui::ControlRow<F> kEv[] = {
//   member            kind                  name            caption      cell
    {&F::Label1,       ui::Label,            "Label1",       "Év :",      {0, 0}},
    {&F::MaskEdit1,    ui::Edit.Disabled(),  "MaskEdit1",    "",          {0, 1}},
    {&F::ProgressBar1, ui::ProgressBar,      "ProgressBar1", "",          {0, 3}},
};

// The label goes in row 1 and the grid in row 2 of the dialog's own grid. Row 0 holds the year
// panel and row 3 the buttons. Row 2 gets the spare height in the constructor.
const ui::ControlRow<F> kNaptar[] = {
    {&F::Label2,       ui::Label,            "Label2",       "Munkarend", {1, 0}},
    {&F::DBGrid1,      ui::DBGrid,           "DBGrid1",      "",          {2, 0}},
};

// The legend of the day values, then the buttons at the right.
const ui::ControlRow<F> kGombok[] = {
//   member            kind        name       caption                cell    tag  hint
    {{},               ui::Label,  "",        "0 : pihenőnap",       {0, 0}},
    {{},               ui::Label,  "",        "1 : munkanap",        {0, 1}},
    {{},               ui::Label,  "",        "2 : fizetett ünnep",  {0, 2}},
    {&F::BitBtn1,      ui::Button, "BitBtn1", "Törlés",              {0, 4}, 0,
     "Alapérték és Munkarend mezők törlése:\n"
     "    -hétfőtől péntekig munkanap\n"
     "    -szombat és vasárnap pihenőnap"},
    {&F::BitBtn3,      ui::Button, "BitBtn3", "Feltöltés",           {0, 5}, 0,   "Munkarend mezők feltöltése Alapértékkel"},
    {&F::BitBtn2,      ui::Button, "BitBtn2", "Kilépés",             {0, 6}, 0,   "ESC"},
};
// clang-format on

bool Ask(const QString& text) {
    // True only when the user answers Yes; any other answer counts as No.
    return ui::MessageBox(QStringLiteral("Üzenet"), text, ui::Icon::Question, ui::Yes | ui::No) == ui::Yes;
}

// Resets the bar for a new pass. The maximum is at least 1, so a table with no rows still gives a
// valid range. A null bar is allowed, since the bar is optional for the callers.
void Start(QProgressBar* bar, int maximum) {
    if (!bar) return;
    bar->setMaximum(std::max(maximum, 1));
    bar->setValue(0);
}

// Advances the bar by one; does nothing without a bar.
void Step(QProgressBar* bar) {
    if (bar) bar->setValue(bar->value() + 1);
}

// Gregorian rule: 2024 is a leap year (divisible by 4, not by 100), 1900 is not (divisible by 100,
// not by 400), and 2000 is (divisible by 400).
bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

void NaptarUjraepit(db::Dataset& naptar, int year, QProgressBar* bar) {
    // The first pass counts the existing rows as they are deleted.
    Start(bar, naptar.RecordCount());
    naptar.First();
    // The loop tests IsEmpty, not Eof, so it ends only when no row is left, wherever each Delete
    // leaves the cursor.
    while (!naptar.IsEmpty()) {
        naptar.Delete();
        Step(bar);
    }
    // The second pass counts the appended days: 366 for 2024, 365 for 2023.
    Start(bar, LeapYear(year) ? 366 : 365);
    // The callback steps the same bar as the rows of the year are appended.
    AppendCalendarYear(naptar, year, [bar] { Step(bar); });
}

void NaptarFeltolt(db::Dataset& naptar, QProgressBar* bar) {
    // One step per row. Each row is put in edit mode, written and posted before the cursor moves
    // on.
    Start(bar, naptar.RecordCount());
    for (naptar.First(); !naptar.Eof(); naptar.Next()) {
        naptar.Edit();
        const std::string base = naptar.FieldByName("NT_ERTEK").AsString();
        // The base value is copied as text: a row whose NT_ERTEK is "2" ends with NT_ERTEK1 to
        // NT_ERTEK9 all "2".
        for (const char* field : kSchedules) naptar.FieldByName(field).SetAsString(base);
        naptar.Post();
        Step(bar);
    }
}

void NaptarVisszaallit(db::Table& naptar, TMemoryData& snapshot) {
    // Both guards are scoped to this call. The transaction is committed only after every snapshot
    // row has been appended, so an exception thrown earlier leaves it uncommitted.
    db::ControlsOff off(naptar);
    db::Transaction tx({&naptar});
    naptar.First();
    while (!naptar.IsEmpty()) naptar.Delete();
    for (snapshot.First(); !snapshot.Eof(); snapshot.Next()) {
        naptar.Append();
        // RekordMasol fills the appended row from the snapshot's current row.
        RekordMasol(snapshot, naptar);
        naptar.Post();
    }
    tx.Commit();
}

// --- The form ---------------------------------------------------------------------------

TSzervizNaptarForm::TSzervizNaptarForm(QWidget* parent) : QDialog(parent) {
    setObjectName("SzervizNaptarForm");
    setWindowTitle(QStringLiteral("Szerviz/Naptár"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // The year and the button rows have columns of their own.
    QGridLayout* grid = ui::PageGrid(this);
    // The year panel goes in row 0 and the button panel in row 3. kNaptar fills rows 1 and 2
    // directly on the dialog.
    auto* top = new QWidget(this);
    auto* bottom = new QWidget(this);
    top->setObjectName("PanelEv");
    bottom->setObjectName("PanelGombok");
    // Zero margins line the inner grids up with the dialog's own grid.
    for (QWidget* bar : {top, bottom}) ui::PageGrid(bar)->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(top, 0, 0);
    grid->addWidget(bottom, 3, 0);
    ui::ControlBuilder b;
    // The builder sets the member pointers. The lines below use MaskEdit1, ProgressBar1 and the
    // buttons, so they must follow these calls.
    b.Build(*this, top, kEv);
    b.Build(*this, this, kNaptar);
    b.Build(*this, bottom, kGombok);

    QGridLayout* year = ui::PageGrid(top);
    year->setColumnMinimumWidth(2, 20);  // a gap before the bar
    year->setColumnStretch(3, 1);
    // Four digits only; the mask is translated by QtEditMask before Qt receives it.
    MaskEdit1->setInputMask(QtEditMask(QStringLiteral("9999;1;_")));
    MaskEdit1->setMaxLength(4);
    // Wide enough for five digits plus padding, so four digits always show in full.
    MaskEdit1->setFixedWidth(MaskEdit1->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    ProgressBar1->setTextVisible(false);
    Label2->setAlignment(Qt::AlignRight);
    // Row 2, the grid, takes the extra height of the dialog.
    grid->setRowStretch(2, 1);
    // The stretching column 3 separates the legend (columns 0–2) from the buttons (columns 4–6)
    // and pushes the buttons to the right.
    ui::PageGrid(bottom)->setColumnStretch(3, 1);
    // The legend's three items read apart.
    for (QLabel* legend : bottom->findChildren<QLabel*>())
        legend->setContentsMargins(0, 0, fontMetrics().horizontalAdvance(QStringLiteral("00")), 0);
    // Without auto-default, Enter pressed in the grid is not taken as a click on the focused or
    // default button.
    for (QPushButton* button : {BitBtn1, BitBtn3, BitBtn2}) button->setAutoDefault(false);

    // Width of a one-character day column: three digits plus padding.
    const int cell = fontMetrics().horizontalAdvance(QStringLiteral("000")) + 8;
    std::vector<ui::DatasetGridModel::Column> columns = {
        {"NT_HONAP", QStringLiteral("Hónap"), fontMetrics().horizontalAdvance(QStringLiteral("Hónap")) + 16,
         false},
        {"NT_NAP", QStringLiteral("Sorsz."), fontMetrics().horizontalAdvance(QStringLiteral("Sorsz.")) + 16,
         false},
        {"NT_DATUM", QStringLiteral("Dátum"),
         fontMetrics().horizontalAdvance(QStringLiteral("0000.00.00")) + 12, false},
        {"NT_ERTEK", QStringLiteral("Alapérték"),
         fontMetrics().horizontalAdvance(QStringLiteral("Alapérték")) + 12, false},
        {"NT_MEGN", QStringLiteral("Nap"), cell + 4, false},
    };
    // The nine schedule columns follow the five fixed ones, giving 14 columns in all.
    for (int i = 0; i < 9; ++i) columns.push_back({kSchedules[i], QString::number(i + 1), cell, false});
    DBGrid1->SetColumns(std::move(columns));
    const std::vector<ui::DatasetGridModel::PickItem> days = {
        {QStringLiteral("0"), QStringLiteral("0 - pihenőnap")},
        {QStringLiteral("1"), QStringLiteral("1 - munkanap")},
        {QStringLiteral("2"), QStringLiteral("2 - fizetett ünnep")}};
    // Columns 0–4 (month, day number, date, base value, weekday) get the flag set and no pick
    // list. Columns 5–13, the schedules, get the three day values as their pick list.
    for (int c = 0; c < 14; ++c)
        DBGrid1->Model()->SetColumnEditing(c, {c < 5, c < 5 ? decltype(days){} : days});
    DBGrid1->SetEditing(true);
    DBGrid1->setMinimumSize(640, 360);

    connect(BitBtn1, &QPushButton::clicked, this, &TSzervizNaptarForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TSzervizNaptarForm::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TSzervizNaptarForm::BitBtn3Click);
    connect(MaskEdit1, &QLineEdit::textChanged, this, &TSzervizNaptarForm::MaskEdit1Change);
    // The filter limits the keys the grid accepts; see eventFilter.
    DBGrid1->installEventFilter(this);
    // Called last: it binds the grid and sets the year text, so every widget must already exist.
    FormCreate();
}

TSzervizNaptarForm::~TSzervizNaptarForm() {
    // The filter and the textChanged connection are dropped first, so no key or text signal
    // reaches this object while its members are torn down.
    DBGrid1->removeEventFilter(this);
    disconnect(MaskEdit1, nullptr, this, nullptr);
    // closed_ stays false when FormClose never ran, or when it failed to restore; no question is
    // asked here.
    if (!closed_) {
        // Destroyed without closing: the changes stay, as with Yes.
        AttachInsertGuard(false);
        // The snapshot is emptied and closed, and the grid detached, before the table is closed,
        // in the same order as in FormClose.
        DM1->MemoryData1->ClearAllRecords();
        DM1->MemoryData1->Close();
        DBGrid1->SetDataSet(nullptr);
        DM1->TableNaptar->Close();
    }
}

// With on, the table's AfterInsert calls DM1->TableNaptarAfterInsert; with off, no handler runs.
// Rebuilding and closing detach it and attach it again afterwards.
void TSzervizNaptarForm::AttachInsertGuard(bool on) {
    db::Table& naptar = *DM1->TableNaptar;
    if (on)
        naptar.AfterInsert = [](db::Dataset& ds) { DM1->TableNaptarAfterInsert(ds); };
    else
        naptar.AfterInsert = nullptr;
}

void TSzervizNaptarForm::FormCreate() {
    db::Table& naptar = *DM1->TableNaptar;
    TMemoryData& snapshot = *DM1->MemoryData1;
    AttachInsertGuard(true);
    naptar.Open();
    // The snapshot is reopened with the table's current field layout, so RekordMasol can later
    // copy rows between the two.
    snapshot.Close();
    snapshot.CopyFieldLayout(naptar);
    snapshot.Open();
    naptar.First();
    // The snapshot taken here is what a No on closing puts back.
    snapshot.LoadRecordsFrom(naptar, 0, true);
    // Loading moved the table's cursor; it goes back to the first day before the grid is bound.
    naptar.First();
    DBGrid1->SetDataSet(&naptar);
    MaskEdit1->setText(QString::fromStdString(FeldolgozasiEv));
    // Called explicitly because setText emits textChanged only when the text actually changes.
    MaskEdit1Change();
    // The focus starts on Kilépés.
    BitBtn2->setFocus();
}

void TSzervizNaptarForm::MaskEdit1Change() {
    // Törlés and Feltöltés need a full year: "2024" enables both, "202" disables both.
    const bool year = MaskEdit1->text().trimmed().size() == 4;
    BitBtn1->setEnabled(year);
    BitBtn3->setEnabled(year);
}

void TSzervizNaptarForm::BitBtn1Click() {
    db::Table& naptar = *DM1->TableNaptar;
    AttachInsertGuard(false);
    // The guard runs on every exit, a No answer included: it empties the bar, moves to the first
    // day and attaches the insert handler again.
    os::ScopeGuard atEnd([this] {
        ProgressBar1->setValue(0);
        DM1->TableNaptar->First();
        AttachInsertGuard(true);
    });
    if (!Ask(QStringLiteral("Valóban törli a Naptár tartalmát?"))) return;
    // A day changed in the grid's current row is written before the table is rebuilt.
    DBGrid1->Model()->PostRow();
    // Declared after atEnd, so it is released before atEnd's First runs.
    db::ControlsOff off(naptar);
    try {
        // The year comes from the edit, e.g. "2024" gives 2024; MaskEdit1Change enabled this
        // button only for four characters.
        NaptarUjraepit(naptar, MaskEdit1->text().trimmed().toInt(), ProgressBar1);
    } catch (const db::DatabaseError&) {
        // An edit or insert left open by the error is cancelled. Rows already deleted or appended
        // stay.
        if (naptar.State() != db::DatasetState::Browse) naptar.Cancel();
        ui::ShowMessage(QStringLiteral("Hiba történt a törlés során!"));
    }
}

void TSzervizNaptarForm::BitBtn3Click() {
    db::Table& naptar = *DM1->TableNaptar;
    // The question comes before the guard, so a No leaves the bar and the cursor untouched.
    if (!Ask(QStringLiteral("Valóban alapértékkel szeretné feltölteni a Naptár tartalmát?"))) return;
    // The pending grid row is posted, so its value is not overwritten by its base value mid-edit.
    DBGrid1->Model()->PostRow();
    os::ScopeGuard atEnd([this] {
        ProgressBar1->setValue(0);
        DM1->TableNaptar->First();
    });
    db::ControlsOff off(naptar);
    try {
        NaptarFeltolt(naptar, ProgressBar1);
    } catch (const db::DatabaseError&) {
        if (naptar.State() != db::DatasetState::Browse) naptar.Cancel();
        ui::ShowMessage(QStringLiteral("Hiba történt a feltöltés során!"));
    }
}

void TSzervizNaptarForm::BitBtn2Click() { close(); }

// Esc goes through close(), so it meets the same keep-or-restore question as Kilépés.
void TSzervizNaptarForm::reject() { BitBtn2Click(); }

bool TSzervizNaptarForm::FormClose() {
    db::Table& naptar = *DM1->TableNaptar;
    TMemoryData& snapshot = *DM1->MemoryData1;
    // Restoring appends rows, so the insert handler is detached before either branch.
    AttachInsertGuard(false);
    if (Ask(QStringLiteral("Menti a módosításokat?"))) {
        // A day changed in the grid's current row is kept too.
        DBGrid1->Model()->PostRow();
    } else {
        // An unposted edit is discarded before the table is rewritten from the snapshot.
        if (naptar.State() != db::DatasetState::Browse) naptar.Cancel();
        try {
            NaptarVisszaallit(naptar, snapshot);
        } catch (const db::DatabaseError&) {
            // The form stays open after a failed restore, so the handler comes back, and the
            // snapshot and the table stay open for another try.
            AttachInsertGuard(true);
            db::HandleApplicationException(std::current_exception());
            return false;
        }
    }
    // Reached after Yes or after a successful restore. closed_ then tells closeEvent and the
    // destructor that the cleanup is done.
    snapshot.ClearAllRecords();
    snapshot.Close();
    DBGrid1->SetDataSet(nullptr);
    naptar.Close();
    closed_ = true;
    return true;
}

void TSzervizNaptarForm::closeEvent(QCloseEvent* event) {
    // A failed FormClose ignores the event, so the dialog stays open.
    if (!closed_ && !FormClose()) {
        event->ignore();
        return;
    }
    // The dialog always ends as Rejected, whichever answer was given.
    setResult(QDialog::Rejected);
    event->accept();
}

bool TSzervizNaptarForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Ins and Del do nothing; of the typed characters only the day values pass.
        if (k->key() == Qt::Key_Insert || k->key() == Qt::Key_Delete) return true;
        const QString text = k->text();
        // Only printable characters are filtered: "3" or "a" is swallowed, "0", "1" and "2" pass.
        // Arrows, Tab and Enter have no printable text and reach the grid.
        if (!text.isEmpty() && text[0].isPrint() && text != u"0" && text != u"1" && text != u"2") return true;
    }
    return QDialog::eventFilter(watched, event);
}

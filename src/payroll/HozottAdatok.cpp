/*
 * Drives the brought-forward form. The month, date and employee edits lead through
 * SzerkesztesKeyDown and SzerkesztesExit to Mehet. Mehet fills the shared in-memory set
 * MemoryData1 with one zero-amount line per pay item and locks the edits. Rogzites writes the
 * lines with a non-zero amount into the payroll table in one transaction, and EndSet empties the
 * set and returns to data entry. SzamfejtesFolyamatban marks an open set: while it is true the
 * edits' keys and exits are ignored and only Rögzítés and Mégsem are enabled. leavingPicked_
 * silences exit handling while code itself moves the focus.
 */
#include "payroll/HozottAdatok.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <string>
#include <tuple>
#include <vector>

#include "controls/ComboEdits.h"
#include "controls/EditKinds.h"
#include "controls/NumEdits.h"
#include "core/DataModule1.h"
#include "core/DateEditCheck.h"
#include "core/Kivalaszt.h"
#include "core/SzamfejtettHonapok.h"
#include "core/helpers/ParameterCodes.h"
#include "core/helpers/SegedUnit.h"
#include "core/helpers/TypedDate.h"
#include "payroll/ErintettHonapok.h"
#include "payroll/PayrollForms.h"
#include "platform/db/ControlsOff.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/os/DayNumber.h"
#include "platform/os/Text.h"
#include "platform/ui/ControlKinds.h"
#include "platform/ui/DatasetGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtString.h"

namespace {

// Caption of the question box Rogzites asks before replacing existing lines.
const QString kUzenet = QStringLiteral("Üzenet");

using F = THozottAdatokForm;
using ui::Label;

// clang-format off
const ui::ControlRow<F> kHead[] = {
//   member             kind        name             caption or mask      cell          tag
    {{},                Label,      "Label1",        "Hónap :",           {0, 0}},
    {&F::CurrencyEdit1, MonthEdit,  "CurrencyEdit1", "",                  {0, 1},       1},
    {{},                Label,      "Label2",        "Rögzítés dátuma :", {1, 0}},
    {&F::DateEdit1,     DateEdit,   "DateEdit1",     "",                  {1, 1},       2},
    {{},                Label,      "Label3",        "Törzsszám (F2) :",  {2, 0}},
    {&F::MaskEdit4,     MaskEdit,   "MaskEdit4",     "99999999999;1; ",   {2, 1},       4},
    {&F::Label4,        Label,      "Label4",        "",                  {2, 2}},
    {&F::DBGrid1,       ui::DBGrid, "DBGrid1",       "",                  {3, 0, 1, 3}},
};

// Buttons with a tag go to BitBtnClick.
const ui::ControlRow<F> kGombok[] = {
//   member         kind        name        caption     cell     tag                 hint
    {&F::BitBtn11,  ui::Button, "BitBtn11", "Rögzítés", {0, 0},  RecordFrame::TagSave},
    {&F::BitBtn9,   ui::Button, "BitBtn9",  "Mégsem",   {0, 1},  RecordFrame::TagCancel},
};
// "Kilépés" has a handler of its own.
const ui::ControlRow<F> kKilepes[] = {
    {&F::BitBtn10,  ui::Button, "BitBtn10", "Kilépés",  {0, 3},  RecordFrame::TagExit, "ESC"},
};

// Looked up by keyPressEvent through KeyTag, so Esc presses Kilépés from anywhere in the form.
const RecordFrame::RecordKey kKeys[] = {
    {Qt::Key_Escape, RecordFrame::TagExit},
};
// clang-format on

// Moves the payroll table to the first brought-forward row of the employee,
// month and date; false when there is none.
// The first brought-forward row among those the table shows (the
// employee's rows of the month and payment date, its range).
bool FirstBroughtForward(db::Table& t) {
    // Codes compare as text, so "801" and "9" count as brought forward and "281A" does not; the
    // scan starts at the table's first row within its current range.
    for (t.First(); !t.Eof(); t.Next())
        if (t.FieldByName("SF_JCKOD").AsString() >= "800") return true;
    // Nothing found leaves the table at Eof.
    return false;
}

// The brought-forward rows the table shows (its range), as number, code and
// amount: what a question about them was asked from.
using SorKep = std::tuple<long long, std::string, double>;
// A snapshot taken twice by Rogzites, before its question and again after the refresh inside the
// transaction; the vectors compare equal only with the same rows in the same order with equal
// number, code and amount.
std::vector<SorKep> BroughtForwardRows(db::Table& t) {
    std::vector<SorKep> rows;
    for (t.First(); !t.Eof(); t.Next())
        if (t.FieldByName("SF_JCKOD").AsString() >= "800")
            rows.emplace_back(t.FieldByName("SF_SORSZAM").AsInteger(), t.FieldByName("SF_JCKOD").AsString(),
                              t.FieldByName("SF_OSSZEG").AsFloat());
    // The loop leaves the table at Eof, so callers reposition before reading a row.
    return rows;
}

// Whether the current line is saved: its amount rounds to other than 0.
bool SavedLine(const db::Dataset& line) { return Kerekit(line.FieldByName("SF_OSSZEG").AsFloat()) != 0; }

}  // namespace

// Only digits are accepted after trimming: an inner space, a sign or an empty text returns 0, and
// so does a year of 0 or above 9998.
double HozottAlapDatum(const std::string& yearText, int month) {
    const std::string text = os::TrimWhitespace(yearText);
    int year = 0;
    for (char c : text) {
        // The check comes before the next digit is added, so the value never grows past five
        // digits and cannot overflow an int.
        if (c < '0' || c > '9' || year > 9999) return 0;
        year = year * 10 + (c - '0');
    }
    // The upper bound keeps December's year + 1 within four digits.
    if (year < 1 || year > 9998 || month < 1 || month > 12) return 0;
    // With month 5 of year Y this gives June 3 of Y; with month 12 it gives January 3 of Y + 1.
    return month == 12 ? os::EncodeDate(year + 1, 1, 3) : os::EncodeDate(year, month + 1, 3);
}

// Builds the controls from the tables above and creates its own pick list, published through the
// global KivalasztForm. It borrows the value set and payroll tables as writable and the others as
// read-only; FormClose gives them back.
THozottAdatokForm::THozottAdatokForm(QWidget* parent) : QDialog(parent) {
    setObjectName("HozottAdatokForm");
    setWindowTitle(QStringLiteral("Törzskezelés/Hozott Adatok"));
    ui::ControlBuilder b;
    b.Build(*this, this, kHead);
    // Column 2 of the button page stretches, so Kilépés in column 3 sits apart at the right.
    QWidget* buttons = InnerPage(this, {4, 0, 1, 3});
    buttons->setObjectName("PanelGombok");
    ui::PageGrid(buttons)->setColumnStretch(2, 1);
    // Each Build takes the click handler set just before it: Rögzítés and Mégsem go to BitBtnClick
    // by tag, and Kilépés to BitBtn10Click.
    b.events.OnClick = [this](QWidget* w) { BitBtnClick(ui::TagOf(w)); };
    b.Build(*this, buttons, kGombok);
    b.events.OnClick = [this](QWidget*) { BitBtn10Click(); };
    b.Build(*this, buttons, kKilepes);

    // Column 2 and the grid's row 3 stretch, so the grid takes the space the dialog gains.
    QGridLayout* grid = ui::PageGrid(this);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    // The edits keep their own width at the left of their cells.
    for (QWidget* w : std::initializer_list<QWidget*>{DateEdit1, MaskEdit4})
        grid->setAlignment(w, Qt::AlignLeft);
    // eventFilter receives these edits' keys, focus-outs and mouse presses.
    for (QWidget* w : std::initializer_list<QWidget*>{CurrencyEdit1, DateEdit1, MaskEdit4})
        w->installEventFilter(this);
    // The month is taken once its edit lets it go: a month out of range it
    // refuses itself, before the date follows it.
    CurrencyEdit1->OnExit = [this] {
        // Skipped while a set is open, and while code moves the focus after a pick.
        if (!SzamfejtesFolyamatban && !leavingPicked_) Guarded([&] { SzerkesztesExit(CurrencyEdit1); });
    };

    DBGrid1->SetColumns({{"SF_JCKOD", QStringLiteral("Jogcím kód"), 61},
                         {"SF_JCNEV", QStringLiteral("Jogcím név"), 217},
                         {"SF_OSSZEG", QStringLiteral("Összeg"), 55}});
    // Amounts are typed straight into the grid, which edits MemoryData1.
    DBGrid1->SetEditing(true);
    DBGrid1->Model()->SetColumnEditing(0, {true, {}});
    DBGrid1->Model()->SetColumnEditing(1, {true, {}});
    // The grid reads the data module's shared set; FormClose detaches it before clearing that set.
    DBGrid1->SetDataSet(DM1->MemoryData1);
    DBGrid1->setMinimumHeight(260);
    // No button becomes the dialog's default, so Return in an edit presses none of them.
    for (QPushButton* b : {BitBtn11, BitBtn9, BitBtn10}) b->setAutoDefault(false);

    // pick_ is owned here and deleted in FormClose; the global points to it only until then.
    pick_ = new TKivalasztForm();
    KivalasztForm = pick_;
    // Lets typing in the grid put the set into edit state; FormClose turns this off again.
    DM1->DataSourceMemoryData1->AutoEdit = true;
    using enum LoanAccess;
    tables_.Borrow({{&TDM1::TableErtekkeszlet, {Writable}},
                    {&TDM1::TableMhely, {ReadOnly}},
                    {&TDM1::TableJogcim, {ReadOnly}},
                    {&TDM1::TableDolgozo, {ReadOnly}},
                    {&TDM1::TableSzamfejt, {Writable}}});
}

// FormClose runs only once thanks to closed_, so after done() this call does nothing.
THozottAdatokForm::~THozottAdatokForm() { FormClose(); }

void THozottAdatokForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormShow runs on the first show only; later shows keep the form's state.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

// The order matters: Adatbeker resets the entry state, then AlapDatum proposes the date from the
// processing year and the month edit.
void THozottAdatokForm::FormShow() {
    Adatbeker();
    AlapDatum();
}

// Takes the processing year from the value-set row of type "0". When that row is missing the year
// text stays empty, and HozottAlapDatum returns 0 for the date edit.
void THozottAdatokForm::AlapDatum() {
    std::string year;
    db::Table& ek = *DM1->TableErtekkeszlet;
    if (ek.Locate("EK_TIPUS;EK_ERTEK", {db::Variant("0"), db::Variant(param::kProcessingYear)}))
        year = ek.FieldByName("EK_ERTEKCHAR").AsString();
    DateEdit1->SetDateValue(HozottAlapDatum(year, static_cast<int>(CurrencyEdit1->Value())));
}

// Back to entry: no set open, employee cleared, buttons off, edits writable, focus on the month,
// and no start requested.
void THozottAdatokForm::Adatbeker() {
    SzamfejtesFolyamatban = false;
    MaskEdit4->clear();
    Frissit();
    GombLetilt();
    CurrencyEdit1->setFocus();
    IndulasKerve = false;
}

// The name comes from TableDolgozo's current row, so it is right only after a Locate or a pick has
// positioned that table.
void THozottAdatokForm::Frissit() {
    Label4->setText(MaskEdit4->text().trimmed().isEmpty()
                        ? QString()
                        : Q(DM1->TableDolgozo->FieldByName("DG_NEV").AsString()));
}

// Closed set: Rögzítés and Mégsem off, edits writable; GombEngedelyez is its mirror.
void THozottAdatokForm::GombLetilt() {
    BitBtn9->setEnabled(false);
    BitBtn11->setEnabled(false);
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{CurrencyEdit1, DateEdit1, MaskEdit4})
        e->setReadOnly(false);
}

// Open set: the edits go read-only, so month, date and employee cannot change under the typed
// lines.
void THozottAdatokForm::GombEngedelyez() {
    BitBtn9->setEnabled(true);
    BitBtn11->setEnabled(true);
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{CurrencyEdit1, DateEdit1, MaskEdit4})
        e->setReadOnly(true);
}

// Return, Enter and F2 are consumed here (true), so the edits never act on them themselves. The
// date and employee edits' focus-out is their exit; the month edit's exit comes through its OnExit
// instead.
bool THozottAdatokForm::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress && !SzamfejtesFolyamatban) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) {
            Guarded([&] { SzerkesztesKeyDown(w, key); });
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && w != CurrencyEdit1 && !SzamfejtesFolyamatban &&
               !leavingPicked_) {
        // Switching windows or opening a popup is not leaving the edit, so those reasons are
        // ignored.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Guarded([&] { SzerkesztesExit(w); });
    } else if (event->type() == QEvent::MouseButtonPress && w == MaskEdit4) {
        // Queued, so the selection is made after the edit's own mouse handling has placed the
        // cursor.
        QMetaObject::invokeMethod(
            MaskEdit4, [this] { MaskEdit4->selectAll(); }, Qt::QueuedConnection);
    }
    // Every other event goes on as usual.
    return QDialog::eventFilter(watched, event);
}

void THozottAdatokForm::keyPressEvent(QKeyEvent* event) {
    // Esc becomes TagExit through BitBtnClick; other keys reach QDialog.
    if (const std::optional<int> tag = KeyTag(kKeys, event->key())) {
        BitBtnClick(*tag);
        return;
    }
    QDialog::keyPressEvent(event);
}

// F2 on the employee edit picks from a list, and the pick itself starts the set. Return on the
// employee edit requests a start that the focus-out then carries out; Return elsewhere moves on
// like Tab.
void THozottAdatokForm::SzerkesztesKeyDown(QWidget* sender, int key) {
    if (SzamfejtesFolyamatban) return;
    if (key == Qt::Key_F2) {
        if (sender != MaskEdit4) return;
        KivalasztForm->KivalasztBeallit(5, "", "DG_TORZSSZAM", 73, "DG_NEV", 336, "DG_MHKOD", 0, 0);
        ui::ShowModal(*KivalasztForm);
        // A cancelled pick changes nothing.
        if (!KivalasztForm->ErtekAtad()) return;
        // After a pick TableDolgozo stands on the chosen employee, which Frissit and Mehet read.
        MaskEdit4->setText(Q(DM1->TableDolgozo->FieldByName("DG_TORZSSZAM").AsString()));
        Frissit();
        // Left here, not on a focus-out: after the modal list a window
        // manager activates this form only later, and no focus-out comes.
        IndulasKerve = true;
        {
            // The rollback restores leavingPicked_ at the end of the block, so only this focus
            // move is silenced.
            const QScopedValueRollback<bool> quiet(leavingPicked_, true);
            DBGrid1->setFocus();
        }
        // Called directly with IndulasKerve set, so the found employee opens the set through
        // Mehet.
        SzerkesztesExit(MaskEdit4);
    } else if (sender == MaskEdit4) {
        // Moving the focus fires the employee edit's focus-out, whose exit sees IndulasKerve and
        // calls Mehet.
        IndulasKerve = true;
        DBGrid1->setFocus();
    } else {
        focusNextChild();
    }
}

// The month's exit proposes a new date. The date's exit checks it with exit handling silenced. The
// employee's exit locates the number and opens the set only when IndulasKerve was set by Return or
// a pick, so just tabbing out shows the name and nothing more.
void THozottAdatokForm::SzerkesztesExit(QWidget* sender) {
    if (SzamfejtesFolyamatban) return;
    if (sender == CurrencyEdit1) {
        AlapDatum();
    } else if (sender == DateEdit1) {
        // A refusal takes the focus back: the edit it was going to is not
        // left then (an empty employee edit would send it on to the month).
        const QScopedValueRollback<bool> quiet(leavingPicked_, true);
        PaymentDateExitCheck(DateEdit1);
    } else if (sender == MaskEdit4) {
        const std::string number = MaskEdit4->text().trimmed().toStdString();
        if (number.empty()) {
            // An empty number sends the focus back to the month.
            CurrencyEdit1->setFocus();
            Frissit();
            return;
        }
        // Locate positions TableDolgozo on the employee, which Mehet and Frissit then read.
        if (DM1->TableDolgozo->Locate("DG_TORZSSZAM", db::Variant(number))) {
            if (IndulasKerve) Mehet();
            Frissit();
        } else {
            ui::ShowMessage(QStringLiteral("Ilyen törzsszám nem létezik!"));
            MaskEdit4->setFocus();
            // Cleared after taking the focus, so the next attempt starts empty.
            MaskEdit4->clear();
            Frissit();
        }
    }
}

// Needs a date and an employee number. A date outside the processing year drops the start request
// and returns to the date edit.
void THozottAdatokForm::Mehet() {
    if (!DateEdit1->HasDateContent() || MaskEdit4->text().trimmed().isEmpty()) return;
    if (!PaymentDateOfYear(DateEdit1->DateValue())) {
        IndulasKerve = false;
        DateEdit1->setFocus();
        return;
    }
    // From here the set is open: the edits' handlers do nothing and the edits are read-only.
    SzamfejtesFolyamatban = true;
    GombEngedelyez();
    TMemoryData& md = *DM1->MemoryData1;
    // The set is rebuilt with the payroll table's field layout, so its lines can later be copied
    // into that table field by field.
    md.Close();
    md.CopyFieldLayout(*DM1->TableSzamfejt);
    md.Open();
    const db::Table& dg = *DM1->TableDolgozo;
    const std::string workplace = dg.FieldByName("DG_MHKOD").AsString();
    std::string paymentPlace;
    // A workplace not found leaves the payment-place code empty.
    if (DM1->TableMhely->Locate("MH_KOD", db::Variant(workplace)))
        paymentPlace = DM1->TableMhely->FieldByName("MH_KHKOD").AsString();
    const long long month = static_cast<long long>(CurrencyEdit1->Value());
    const double date = DateEdit1->DateValue();
    db::Table& jc = *DM1->TableJogcim;
    {
        // ControlsOff keeps the grid from redrawing at each append until the block ends.
        db::ControlsOff off(md);
        for (jc.First(); !jc.Eof(); jc.Next()) {
            // One line per pay item from code "800" upward, compared as text, in TableJogcim's
            // order.
            if (jc.FieldByName("JC_KOD").AsString() < "800") continue;
            md.Append();
            for (const char* f : {"JC_KOD", "JC_NEV", "JC_TIPUS"})
                md.FieldByName(std::string("SF_JC") + (f + 3)).SetValue(jc.FieldByName(f).Value());
            md.FieldByName("SF_OSSZEG").SetAsFloat(0);
            md.FieldByName("SF_HONAP").SetAsInteger(month);
            md.FieldByName("SF_KIFIZDAT").SetAsDateTime(date);
            md.FieldByName("SF_DGTORZSSZAM").SetValue(dg.FieldByName("DG_TORZSSZAM").Value());
            md.FieldByName("SF_DGNEV").SetValue(dg.FieldByName("DG_NEV").Value());
            md.FieldByName("SF_DGMHKOD").SetAsString(workplace);
            md.FieldByName("SF_DGKHKOD").SetAsString(paymentPlace);
            md.FieldByName("SF_DGMNYP").SetValue(dg.FieldByName("DG_MNYP").Value());
            md.Post();
        }
    }
    // The cursor starts on the first line for typing.
    md.First();
}

// Saves the set's non-zero lines under the employee, month and date. Existing brought-forward rows
// of that key are removed or kept as the user answers, and new rows are numbered after every kept
// one.
void THozottAdatokForm::Rogzites() {
    TMemoryData& md = *DM1->MemoryData1;
    // Posts a line still being edited, so its typed amount is saved too.
    if (md.State() != db::DatasetState::Browse) md.Post();
    db::Table& t = *DM1->TableSzamfejt;
    const std::string employee = DM1->TableDolgozo->FieldByName("DG_TORZSSZAM").AsString();
    const int month = static_cast<int>(CurrencyEdit1->Value());
    const double date = DateEdit1->DateValue();
    // The set's rows only, through the table's key.
    const db::ScopedRange range(
        t, {db::Variant(employee), db::Variant(static_cast<long long>(month)), db::Variant(date)});
    // Taken before the question, so the answer refers to exactly these rows.
    const std::vector<SorKep> asked = BroughtForwardRows(t);
    bool remove = false;
    if (!asked.empty())
        remove = ui::MessageBox(kUzenet, QStringLiteral("Törölni szeretné a tárgyhavi hozott adatokat?"),
                                ui::Icon::Question, ui::Yes | ui::No, ui::No) == ui::Yes;
    QString deleted;          // why nothing was saved
    std::vector<int> marked;  // the saved months the new rows touch
    {
        // One transaction: the removed rows and the new ones reach the disk
        // together or not at all. New rows are numbered after every kept one.
        // The answer stands only for the rows it was given about: rows another
        // workstation changed since are neither removed nor doubled unasked.
        db::Transaction tx({&t});
        // Rereads the rows inside the transaction, so the comparison below sees other
        // workstations' changes.
        t.Refresh();
        deleted = BroughtForwardRows(t) != asked
                      ? QStringLiteral(
                            "A dolgozó tárgyhavi hozott adatait közben egy másik munkaállomás "
                            "módosította, ezért semmi sem került rögzítésre. A beírt sorok "
                            "megmaradtak: rögzítse őket újra!")
                      : DeletedCode(employee);
        // On any message the transaction ends without Commit, and nothing written here stays.
        if (deleted.isEmpty()) {
            // Kept rows raise the counter to their highest number: with 8001 and 8003 kept, new
            // rows get 8004, 8005 and so on. When they are removed the counter stays 8000, and the
            // first new row is 8001.
            long long counter = 8000;
            // The walk starts at the first brought-forward row and runs to the range's end; rows
            // below "800" are passed over untouched.
            if (FirstBroughtForward(t)) {
                while (!t.Eof()) {
                    if (t.FieldByName("SF_JCKOD").AsString() < "800") {
                        t.Next();
                    } else if (remove) {
                        t.Delete();
                    } else {
                        counter = std::max(counter, t.FieldByName("SF_SORSZAM").AsInteger());
                        t.Next();
                    }
                }
            }
            db::ControlsOff off(md);
            std::vector<payroll::SzamfejtRow> rows;
            for (md.First(); !md.Eof(); md.Next()) {
                // Lines whose amount rounds to 0 are not saved.
                if (!SavedLine(md)) continue;
                rows.push_back(payroll::ReadRow(md));
                t.Append();
                CopyRecordFields(md, t, false);
                // The copied number is overwritten with the next counter value.
                t.FieldByName("SF_SORSZAM").SetAsInteger(++counter);
                t.Post();
            }
            // A later month summed the brought-forward rows into its year's
            // totals: marked in the same commit as a payroll save marks it.
            marked = payroll::HozottJelolese(t, employee, month, date, rows, remove);
            // Commit is reached only when every check passed.
            tx.Commit();
        }
    }
    // Told once the table is free again; the lines stay as typed.
    if (!deleted.isEmpty()) {
        ui::ShowMessage(deleted);
        DBGrid1->setFocus();
        return;
    }
    // The touched months are told only after a successful commit, then the form returns to entry.
    if (!marked.empty()) ui::ShowMessage(Q(ErintettHonapokUzenet(marked)));
    EndSet();
}

// Checks the employee, then every line with a non-zero amount against the pay item table. The
// first unknown code stops the scan with MemoryData1 standing on that line; zero lines are not
// checked.
QString THozottAdatokForm::DeletedCode(const std::string& employee) {
    if (!db::StoredRowWith(*DM1->TableDolgozo, "DG_TORZSSZAM", db::Variant(employee)))
        return QStringLiteral("Ilyen törzsszám nem létezik!");
    TMemoryData& md = *DM1->MemoryData1;
    db::ControlsOff off(md);
    for (md.First(); !md.Eof(); md.Next())
        if (SavedLine(md) &&
            !db::StoredRowWith(*DM1->TableJogcim, "JC_KOD", md.FieldByName("SF_JCKOD").Value()))
            return QStringLiteral("Ilyen jogcím nem létezik!");
    return {};
}

// Empties and closes the set, then returns to entry; it is also what Mégsem does.
void THozottAdatokForm::EndSet() {
    TMemoryData& md = *DM1->MemoryData1;
    md.ClearAllRecords();
    md.Close();
    Adatbeker();
}

void THozottAdatokForm::BitBtnClick(int tag) {
    // Errors of the tag's action reach the user through Guarded, which shows them in an error box.
    Guarded([&] { PressTag(tag); });
}

QString THozottAdatokForm::ExitQuestion() const { return QStringLiteral("Valóban kilép a törzskezelésből?"); }

// FormCloseQuery may refuse the close; cleanup runs before QDialog ends the dialog.
void THozottAdatokForm::done(int result) {
    if (!FormCloseQuery()) return;
    FormClose();
    QDialog::done(result);
}

// Runs once, from done or the destructor. The grid is detached before the shared set is cleared,
// and the global pick pointer is reset only if it is still this form's. A pending edit is
// cancelled, so nothing typed is posted on close.
void THozottAdatokForm::FormClose() {
    if (closed_) return;
    closed_ = true;
    DBGrid1->SetDataSet(nullptr);
    if (KivalasztForm == pick_) KivalasztForm = nullptr;
    delete pick_;
    pick_ = nullptr;
    DM1->DataSourceMemoryData1->AutoEdit = false;
    TMemoryData& md = *DM1->MemoryData1;
    if (md.Active() && md.State() != db::DatasetState::Browse) md.Cancel();
    md.ClearAllRecords();
    md.Close();
    tables_.GiveBack();
}

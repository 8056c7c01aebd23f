/*
 * Runs the payroll form, either for one employee (SzamfejtesMod 0) or by walking a workplace's
 * employees one after another (mode 1). The edits lead through SzerkesztesKeyDown and
 * SzerkesztesExit to SzamfejtesMehet, which warns about the employee's data and calls
 * SzamfejtesBetolt. SzamfejtesBetolt loads a payroll::RunContext, builds a payroll::PayrollRun,
 * computes it with Szamf when nothing is saved, and mirrors its rows into the shared MemoryData1
 * for the grid. Felvitel, Módosít and Törlés change a row and Rerun recomputes the run. Rögzítés
 * saves it with the month marks, and EndRun moves to the next employee or back to entry.
 */
#include "payroll/Szamfejt.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStringList>
#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>

#include "controls/ComboEdits.h"
#include "controls/EditKinds.h"
#include "controls/NumEdits.h"
#include "core/BevallottHonap.h"
#include "core/DataModule1.h"
#include "core/DateEditCheck.h"
#include "core/Kivalaszt.h"
#include "core/KivalasztSQL.h"
#include "core/StartValues.h"
#include "core/SzamfejtettHonapok.h"
#include "core/helpers/ParameterCodes.h"
#include "core/helpers/TypedDate.h"
#include "payroll/ErintettHonapok.h"
#include "payroll/PayrollForms.h"
#include "payroll/UjJogcim.h"
#include "payroll/engine/InsuredDays.h"
#include "payroll/engine/StandingItems.h"
#include "payroll/engine/Totals.h"
#include "payroll/engine/WageDays.h"
#include "platform/db/ControlsOff.h"
#include "platform/db/Query.h"
#include "platform/os/DayNumber.h"
#include "platform/os/Text.h"
#include "platform/ui/ControlKinds.h"
#include "platform/ui/DatasetGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/QtString.h"

namespace {

const QString kUzenet = QStringLiteral("Üzenet");

// Trimmed text of an edit, converted with S.
std::string Trimmed(const QLineEdit* e) { return S(e->text().trimmed()); }

// The company of the open tables: the code the payroll table's name ends in.
std::string CompanyCode() {
    // Everything after the last underscore: a table named "SZAMFEJT_12" gives "12", and a name
    // without an underscore gives an empty code.
    const std::string& name = DM1->TableSzamfejt->TableName;
    const size_t at = name.rfind('_');
    return at == std::string::npos ? std::string() : name.substr(at + 1);
}

// A failed save: nothing of it was written, the run stays open.
constexpr const char* kMentesHiba =
    "HIBA történt a számfejtés rögzítésekor, ezért semmi sem került rögzítésre: a rögzített sorok és a "
    "hónapok jelölései a korábbi állapotukban vannak. Kérem, ismételje meg!";

// The payments of the month marked for a change of the employee's data,
// named: each is to be computed anew.
std::string UjraszamolandoKifizetesekSzovege(const std::vector<double>& kifizetesek) {
    // Dates joined by ", "; an empty list gives an empty text, so the caller appends nothing.
    std::string dates;
    for (double d : kifizetesek) dates += (dates.empty() ? "" : ", ") + os::DateToText(d);
    return dates.empty() ? "" : "Újra számfejtendő kifizetések: " + dates + ".\n\n";
}

void ErrorBox(const std::string& text) {
    ui::MessageBox(ui::ApplicationTitle(), Q(text), ui::Icon::Error, ui::Ok);
}

// Whether a simplified employment row lacks its public charge: the charge is
// typed, and sheet 1908-13 pairs the month's n-th 281B with its n-th 281A,
// so a forgotten one declares the employment without a charge.
bool KozteherHianyzik(const std::vector<payroll::SzamfejtRow>& rows) {
    // Every 281A row counts, but a 281B row only with a non-zero amount: two 281A rows and one
    // 281B with an amount make 2 > 1, so a charge is missing.
    int foglalkoztatas = 0, kozteher = 0;
    for (const payroll::SzamfejtRow& r : rows) {
        if (r.SF_JCKOD == "281A") ++foglalkoztatas;
        if (r.SF_JCKOD == "281B" && r.Osszeg() != 0) ++kozteher;
    }
    return foglalkoztatas > kozteher;
}

// Whether the month holds a public charge of simplified employment without
// the employment: sheet 1908-13 declares a charge only beside its period,
// so the charge would be transferred and never declared.
bool FoglalkoztatasHianyzik(const std::vector<payroll::SzamfejtRow>& rows) {
    // With osszeggel set a row counts only with a non-zero amount, so a zero 281B alone raises
    // nothing.
    const auto van = [&rows](const char* kod, bool osszeggel) {
        return std::any_of(rows.begin(), rows.end(), [&](const payroll::SzamfejtRow& r) {
            return r.SF_JCKOD == kod && (!osszeggel || r.Osszeg() != 0);
        });
    };
    return van("281B", true) && !van("281A", false);
}

// Whether a simplified employment row lacks "Tól" or "Ig": sheet 1908-13
// takes only a period with both ends, so such a row declares its charge
// without the employment.
bool EgyszerusitettDatumHianyzik(const std::vector<payroll::SzamfejtRow>& rows) {
    // Either end left at 0 counts as missing.
    return std::any_of(rows.begin(), rows.end(), [](const payroll::SzamfejtRow& r) {
        return r.SF_JCKOD == "281A" && (r.SF_TOL == 0 || r.SF_IG == 0);
    });
}

using F = TSzamfejtForm;
using ui::Label;

// The form's grid: captions, edits, names, then the totals panel.
// clang-format off
const ui::ControlRow<F> kHead[] = {
//   member             kind             name             caption or mask       cell          tag
    {{},                Label,           "Label1",        "Hónap :",            {0, 0}},
    {&F::CurrencyEdit1, MonthEdit,       "CurrencyEdit1", "",                   {0, 1},       1},
    {{},                Label,           "Label2",        "Kifizetés dátuma :", {1, 0}},
    {&F::DateEdit1,     DateEdit,        "DateEdit1",     "",                   {1, 1},       2},
    {&F::Label3,        Label,           "Label3",        "Munkahely (F2) :",   {2, 0}},
    {&F::MaskEdit3,     MaskEdit,        "MaskEdit3",     "999999;1; ",         {2, 1},       3},
    {&F::Label5,        Label,           "Label5",        "",                   {2, 2, 1, 2}},
    {&F::Label4,        Label,           "Label4",        "Törzsszám (F2) :",   {3, 0}},
    {&F::MaskEdit4,     MaskEdit,        "MaskEdit4",     "99999999999;1; ",    {3, 1},       4},
    {&F::Label6,        Label,           "Label6",        "",                   {3, 2, 1, 2}},
    {{},                Label,           "Label7",        "F3 - még nem számfejtett dolgozók kiválasztása", {4, 0, 1, 4}},
    {&F::ProgressBar1,  ui::ProgressBar, "ProgressBar1",  "",                   {5, 0, 1, 3}},
    {&F::DBGrid1,       ui::DBGrid,      "DBGrid1",       "",                   {6, 0, 1, 3}},
};

// The totals of the run, filled by ShowTotals.
const ui::ControlRow<F> kOsszesen[] = {
    {{}, Label, "Label8",  "Jövedelem :",         {0, 0}}, {{}, Label, "Osszesen1", "", {0, 1}},
    {{}, Label, "Label9",  "Egyéb juttat. :",     {1, 0}}, {{}, Label, "Osszesen2", "", {1, 1}},
    {{}, Label, "Label10", "Levonások :",         {2, 0}}, {{}, Label, "Osszesen3", "", {2, 1}},
    {{}, Label, "Label11", "Tagdíjak :",          {3, 0}}, {{}, Label, "Osszesen4", "", {3, 1}},
    {{}, Label, "Label12", "Járulékok :",         {4, 0}}, {{}, Label, "Osszesen5", "", {4, 1}},
    {{}, Label, "Label13", "Adók :",              {5, 0}}, {{}, Label, "Osszesen6", "", {5, 1}},
    {{}, Label, "Label14", "Vállalati terhek :",  {6, 0}}, {{}, Label, "Osszesen7", "", {6, 1}},
    {{}, Label, "Label15", "Nem kifizetendő :",   {7, 0}}, {{}, Label, "Osszesen8", "", {7, 1}},
    {{}, Label, "Label16", "Kifizetendő :",       {8, 0}}, {{}, Label, "Osszesen9", "", {8, 1}},
};

// Buttons with a tag go to BitBtnClick.
const ui::ControlRow<F> kGombok[] = {
//   member         kind        name        caption          cell     tag                     hint
    {&F::BitBtn5,   ui::Button, "BitBtn5",  "Felvitel",      {0, 0},  RecordFrame::TagInsert, "Ins"},
    {&F::BitBtn6,   ui::Button, "BitBtn6",  "Módosít",       {0, 1},  RecordFrame::TagModify, "F2"},
    {&F::BitBtn7,   ui::Button, "BitBtn7",  "Törlés",        {0, 2},  RecordFrame::TagDelete, "Del"},
    {&F::BitBtn12,  ui::Button, "BitBtn12", "Számf. törlés", {0, 3},  F::kTagSzamfTorles},
    {&F::BitBtn11,  ui::Button, "BitBtn11", "Rögzítés",      {0, 4},  RecordFrame::TagSave},
    {&F::BitBtn9,   ui::Button, "BitBtn9",  "Mégsem",        {0, 5},  RecordFrame::TagCancel},
};
// "Kilépés" has a handler of its own.
const ui::ControlRow<F> kKilepes[] = {
    {&F::BitBtn10,  ui::Button, "BitBtn10", "Kilépés",       {0, 7},  RecordFrame::TagExit, "ESC"},
};

// Esc is Kilépés; while a run is open (the key preview) Ins, Del and F2
// press Felvitel, Törlés and Módosít.
const RecordFrame::RecordKey kKeys[] = {
    {Qt::Key_Escape, RecordFrame::TagExit},
};
// Checked only while keyPreview_ is on, which GombEngedelyez sets for an open run.
const RecordFrame::RecordKey kRunKeys[] = {
    {Qt::Key_Insert, RecordFrame::TagInsert},
    {Qt::Key_Delete, RecordFrame::TagDelete},
    {Qt::Key_F2,     RecordFrame::TagModify},
};
// clang-format on

}  // namespace

// Spaces anywhere are skipped, and any other non-digit gives 31, as do an empty text and 0. " 5"
// gives 5, "1 0" gives 10 and "x" gives 31. The guard stops before a fourth digit is added.
int FizetesnapNapja(const std::string& fizetesnap) {
    int day = 0;
    for (char c : fizetesnap) {
        if (c == ' ') continue;
        if (c < '0' || c > '9' || day > 100) return 31;
        day = day * 10 + (c - '0');
    }
    return day <= 0 ? 31 : day;
}

double KifizDatum(const std::string& fizetesnap, int month, int year) {
    // The day is cut to the month's length: payday "31" in a 30-day month gives the 30th.
    const int payday = std::min(FizetesnapNapja(fizetesnap), os::DaysInMonth(year, month));
    int payMonth = month, payYear = year;
    // A payday below 20 falls in the following month. Payday "10" for month 12 of year Y gives
    // January 10 of Y + 1, while payday "25" stays in the month itself.
    if (payday < 20 && ++payMonth > 12) {
        payMonth = 1;
        ++payYear;
    }
    return os::EncodeDate(payYear, payMonth, payday);
}

// Proposes the previous month when today is before a payday below 10, except in January. With
// payday 5, the 3rd of a March gives 2 and the 6th gives 3.
int AlapHonap(double today, const std::string& fizetesnap) {
    const os::YMD d = os::DecodeDate(today);
    const int payday = FizetesnapNapja(fizetesnap);
    if (d.day < payday && payday < 10 && d.month != 1) return d.month - 1;
    return d.month;
}

// --- Creation -------------------------------------------------------------------------

TSzamfejtForm::TSzamfejtForm(QWidget* parent) : QDialog(parent) {
    // Builds the controls and creates two owned pick forms published through the globals. It hooks
    // MemoryData1's AfterPost to the data module and borrows the set and the tables. FormClose
    // undoes each of these steps.
    setObjectName("SzamfejtForm");
    setWindowTitle(QStringLiteral("Számfejtés"));
    BuildControls();
    pick_ = new TKivalasztForm();
    KivalasztForm = pick_;
    sqlPick_ = new TKivalasztSQLForm();
    KivalasztSQLForm = sqlPick_;
    DM1->MemoryData1->AfterPost = [](db::Dataset& ds) { DM1->MemoryData1AfterPost(ds); };
    using enum LoanAccess;
    tables_.Borrow(*DM1->MemoryData1);  // the run's rows, given back without a filter
    tables_.Borrow({{&TDM1::TableNaptar, {ReadOnly}},
                    {&TDM1::TableErtekkeszlet, {Writable}},
                    {&TDM1::TableCegek, {ReadOnly}},
                    {&TDM1::TableMhely, {ReadOnly}},
                    {&TDM1::TableJogcim, {ReadOnly}},
                    {&TDM1::TableDolgozo, {ReadOnly}},
                    {&TDM1::TableRJogcim, {Writable}},
                    {&TDM1::TableSzamfejt, {Writable}}});
}

TSzamfejtForm::~TSzamfejtForm() { FormClose(); }

// Lays out the head rows, the totals page beside the grid, and the button row underneath.
void TSzamfejtForm::BuildControls() {
    ui::ControlBuilder b;
    b.Build(*this, this, kHead);
    // The totals page spans rows 5 and 6 in column 3, beside the progress bar and the grid.
    QWidget* totals = InnerPage(this, {5, 3, 2, 1});
    ui::PageGrid(totals)->setRowStretch(9, 1);
    b.Build(*this, totals, kOsszesen);
    QWidget* buttons = InnerPage(this, {7, 0, 1, 4});
    // Column 6 stretches, so Kilépés in column 7 sits apart at the right.
    ui::PageGrid(buttons)->setColumnStretch(6, 1);
    b.events.OnClick = [this](QWidget* w) { BitBtnClick(ui::TagOf(w)); };
    b.Build(*this, buttons, kGombok);
    b.events.OnClick = [this](QWidget*) { BitBtn10Click(); };
    b.Build(*this, buttons, kKilepes);

    QGridLayout* grid = ui::PageGrid(this);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(6, 1);
    // The edits keep their own width at the left of their cells.
    for (QWidget* w : std::initializer_list<QWidget*>{DateEdit1, MaskEdit3, MaskEdit4})
        grid->setAlignment(w, Qt::AlignLeft);
    for (QWidget* w : std::initializer_list<QWidget*>{CurrencyEdit1, DateEdit1, MaskEdit3, MaskEdit4})
        w->installEventFilter(this);
    // The month is taken once its edit lets it go: a month out of range it
    // refuses itself, before anything follows it.
    CurrencyEdit1->OnExit = [this] {
        // The month's exit runs even while a run is open; SzerkesztesExit itself then ignores it.
        if (!leavingPicked_) Guarded([&] { SzerkesztesExit(CurrencyEdit1); });
    };

    ProgressBar1->setMaximum(50);
    ProgressBar1->setTextVisible(false);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setFocusPolicy(Qt::ClickFocus);  // no tab stop
    DBGrid1->SetColumns({{"SF_JCKOD", QStringLiteral("Jogcím kód"), 61},
                         {"SF_JCNEV", QStringLiteral("Jogcím név"), 217},
                         {"SF_NAP", QStringLiteral("Nap"), 26},
                         {"SF_ORA", QStringLiteral("Óra"), 25},
                         {"SF_OSSZEG", QStringLiteral("Összeg"), 58}});
    DBGrid1->SetDataSet(DM1->MemoryData1);
    DBGrid1->setMinimumHeight(300);
    for (int i = 0; i < 9; ++i) {
        // The labels are found by the object names "Osszesen1" to "Osszesen9" given in kOsszesen,
        // so those names and this count must stay in step.
        Osszesen[i] = findChild<QLabel*>(QString("Osszesen%1").arg(i + 1));
        Osszesen[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Osszesen[i]->setMinimumWidth(80);
    }
    for (QPushButton* b : {BitBtn5, BitBtn6, BitBtn7, BitBtn12, BitBtn11, BitBtn9, BitBtn10}) {
        b->setAutoDefault(false);
        // Buttons take the focus only by Tab, so clicking one causes no focus-out in an edit.
        b->setFocusPolicy(Qt::TabFocus);
    }
}

// --- Showing and leaving ------------------------------------------------------------------

void TSzamfejtForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TSzamfejtForm::FormShow() {
    // Group mode enables the workplace edit and disables the employee edit; single mode does the
    // opposite.
    const bool group = SzamfejtesMod == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{MaskEdit3, Label3, Label5}) w->setEnabled(group);
    for (QWidget* w : std::initializer_list<QWidget*>{MaskEdit4, Label4, Label6}) w->setEnabled(!group);
    // No value-set row or no text: the last day of the month.
    Fizetesnap.clear();
    db::Table& ek = *DM1->TableErtekkeszlet;
    if (ek.Locate("EK_TIPUS;EK_ERTEK", {db::Variant("0"), db::Variant(param::kPayday)}))
        Fizetesnap = os::TrimWhitespace(ek.FieldByName("EK_ERTEKCHAR").AsString());
    if (Fizetesnap.empty()) Fizetesnap = "31";
    // The month proposed from the processing day and payday, then the payment date derived from
    // it.
    CurrencyEdit1->SetValue(AlapHonap(FeldolgozasiMaiNap(), Fizetesnap));
    KifizDatumSzam();
    DolgFelvitel();
}

int TSzamfejtForm::Honap() const { return static_cast<int>(CurrencyEdit1->Value()); }

void TSzamfejtForm::KifizDatumSzam() {
    const int year = std::stoi(FeldolgozasiEv);
    HonapNapjai = os::DaysInMonth(year, Honap());
    DateEdit1->SetDateValue(KifizDatum(Fizetesnap, Honap(), year));
    // Remembers which month the date was computed for; SzerkesztesExit recomputes the date only
    // when the month differs.
    kifizHonap_ = Honap();
}

// Entry state: both codes cleared, names refreshed, run state closed, focus on the month.
void TSzamfejtForm::DolgFelvitel() {
    MaskEdit3->clear();
    MaskEdit4->clear();
    Frissit();
    CloseRunState();
    CurrencyEdit1->setFocus();
}

// Closes the run state without touching the set: buttons off, run keys off, edits writable, totals
// cleared.
void TSzamfejtForm::CloseRunState() {
    SzamfejtesFolyamatban = false;
    GombLetilt();
    ClearTotals();
    IndulasKerve = false;
}

// The employee name comes from TableDolgozo's current row. The workplace name is looked up anew
// each time, moving TableMhely's cursor.
void TSzamfejtForm::Frissit() {
    Label6->setText(MaskEdit4->text().trimmed().isEmpty()
                        ? QString()
                        : Q(DM1->TableDolgozo->FieldByName("DG_NEV").AsString()));
    QString name;
    if (!MaskEdit3->text().trimmed().isEmpty()) {
        db::Table& mh = *DM1->TableMhely;
        if (mh.Locate("MH_KOD", db::Variant(Trimmed(MaskEdit3))))
            name = Q(mh.FieldByName("MH_NEV").AsString());
    }
    Label5->setText(name);
}

void TSzamfejtForm::GombLetilt() {
    // Every action button is off, and keyPreview_ off stops Ins, Del and F2 from reaching them.
    for (QPushButton* b : {BitBtn9, BitBtn11, BitBtn5, BitBtn6, BitBtn7, BitBtn12}) b->setEnabled(false);
    keyPreview_ = false;
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{CurrencyEdit1, DateEdit1, MaskEdit3, MaskEdit4})
        e->setReadOnly(false);
}

void TSzamfejtForm::GombEngedelyez() {
    // Opening a run turns on the buttons and run keys and locks the four edits.
    for (QPushButton* b : {BitBtn9, BitBtn11, BitBtn5, BitBtn6, BitBtn7, BitBtn12}) b->setEnabled(true);
    keyPreview_ = true;
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{CurrencyEdit1, DateEdit1, MaskEdit3, MaskEdit4})
        e->setReadOnly(true);
}

// With a run open Kilépés closes at once, and the close query asks.
QString TSzamfejtForm::ExitQuestion() const {
    return SzamfejtesFolyamatban ? QString() : QStringLiteral("Valóban kilép a számfejtésből?");
}

QString TSzamfejtForm::InterruptQuestion() const {
    return QStringLiteral(
        "Valóban rögzítés nélkül szeretne kilépni a számfejtésből?\n\n"
        "Rögzítés néküli kilépés esetén az aktuális módosításokat nem tárolja el a számítógép!");
}

void TSzamfejtForm::done(int result) {
    // FormCloseQuery may refuse the close; cleanup runs before QDialog ends the dialog.
    if (!FormCloseQuery()) return;
    FormClose();
    QDialog::done(result);
}

// Runs once, from done or the destructor. The globals are reset only if they still point to this
// form's pick forms. The AfterPost hook is removed before the shared set is cleared. run_, which
// was built from *ctx_, is released before it; the tables are given back last.
void TSzamfejtForm::FormClose() {
    if (closed_) return;
    closed_ = true;
    DBGrid1->SetDataSet(nullptr);
    if (KivalasztForm == pick_) KivalasztForm = nullptr;
    if (KivalasztSQLForm == sqlPick_) KivalasztSQLForm = nullptr;
    delete pick_;
    delete sqlPick_;
    pick_ = nullptr;
    sqlPick_ = nullptr;
    TMemoryData& md = *DM1->MemoryData1;
    md.AfterPost = nullptr;
    md.ClearAllRecords();
    md.Close();
    run_.reset();
    ctx_.reset();
    loader_.reset();
    tables_.GiveBack();
}

// --- Keys and exits ---------------------------------------------------------------------

bool TSzamfejtForm::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress && !SzamfejtesFolyamatban) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // F3 is caught as well as in the brought-forward form, and it opens the list of employees
        // not yet computed.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2 || key == Qt::Key_F3) {
            Guarded([&] { SzerkesztesKeyDown(w, key); });
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && w != CurrencyEdit1) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A focus-out is ignored for window switches, popups, an open run and focus moves made by
        // code.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            !SzamfejtesFolyamatban && !leavingPicked_)
            Guarded([&] { SzerkesztesExit(w); });
    } else if (event->type() == QEvent::MouseButtonPress && (w == MaskEdit3 || w == MaskEdit4)) {
        // MaskEditClick: the whole number is selected.
        auto* e = static_cast<QLineEdit*>(w);
        QMetaObject::invokeMethod(
            e, [e] { e->selectAll(); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void TSzamfejtForm::keyPressEvent(QKeyEvent* event) {
    std::optional<int> tag = KeyTag(kKeys, event->key());
    // Ins, Del and F2 reach the buttons only while a run is open; Esc always does.
    if (!tag && keyPreview_) tag = KeyTag(kRunKeys, event->key());
    if (tag) {
        BitBtnClick(*tag);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Return on the month or date moves on. Return on the workplace or employee edit either asks for
// the missing code or requests a start that the focus-out carries out. F2 and F3 open the pick
// lists.
void TSzamfejtForm::SzerkesztesKeyDown(QWidget* sender, int key) {
    if (SzamfejtesFolyamatban) return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (sender == CurrencyEdit1 || sender == DateEdit1) {
            focusNextChild();
        } else if (auto* edit = static_cast<QLineEdit*>(sender); edit->text().trimmed().isEmpty()) {
            // Nothing to start: the focus stays where the user types what is missing.
            ui::ShowMessage(edit == MaskEdit3 ? QStringLiteral("Adja meg a munkahelyet!")
                                              : QStringLiteral("Adja meg a törzsszámot!"));
            edit->setFocus();
        } else {
            IndulasKerve = true;
            // The grid takes the focus by code despite its click-only policy, and the edit's
            // focus-out then starts the run.
            DBGrid1->setFocus();
        }
    } else if (key == Qt::Key_F2 && sender == MaskEdit4) {
        PickEmployee();
    } else if (key == Qt::Key_F2 && sender == MaskEdit3) {
        PickWorkplace();
    } else if (key == Qt::Key_F3 && sender == MaskEdit4) {
        PickUncalculated();
    }
}

// A pick fills both the employee and the employee's workplace, then starts the run.
void TSzamfejtForm::PickEmployee() {
    KivalasztForm->KivalasztBeallit(5, "", "DG_TORZSSZAM", 73, "DG_NEV", 336, "DG_MHKOD", 0, 0);
    ui::ShowModal(*KivalasztForm);
    if (!KivalasztForm->ErtekAtad()) return;
    MaskEdit4->setText(Q(DM1->TableDolgozo->FieldByName("DG_TORZSSZAM").AsString()));
    MaskEdit3->setText(Q(DM1->TableDolgozo->FieldByName("DG_MHKOD").AsString()));
    Frissit();
    StartPicked(MaskEdit4);
}

void TSzamfejtForm::PickUncalculated() {
    db::Table& dg = *DM1->TableDolgozo;
    // Brought-forward rows do not make an employee calculated.
    const std::string condition = "Where DG_TORZSSZAM Not In (Select SF_DGTORZSSZAM From " +
                                  db::SqlName(DM1->TableSzamfejt->TableName) +
                                  " Where SF_HONAP = :Honap And SF_JCKOD < '800')";
    KivalasztSQLForm->KivalasztSQLBeallit(dg, {&dg.FieldByName("DG_TORZSSZAM"), &dg.FieldByName("DG_NEV")},
                                          {73, 336}, condition, 0,
                                          {{"Honap", db::Variant(static_cast<long long>(Honap()))}});
    ui::ShowModal(*KivalasztSQLForm);
    if (!KivalasztSQLForm->ErtekAtadSQL()) return;
    MaskEdit4->setText(Q(dg.FieldByName("DG_TORZSSZAM").AsString()));
    MaskEdit3->setText(Q(dg.FieldByName("DG_MHKOD").AsString()));
    Frissit();
    StartPicked(MaskEdit4);
}

void TSzamfejtForm::PickWorkplace() {
    KivalasztForm->KivalasztBeallit(3, "", "MH_KOD", 43, "MH_NEV", 226, "", 0, 0);
    ui::ShowModal(*KivalasztForm);
    if (!KivalasztForm->ErtekAtad()) return;
    MaskEdit3->setText(Q(DM1->TableMhely->FieldByName("MH_KOD").AsString()));
    // A workplace without employees is reported by FirstOfWorkplace and does not start.
    if (FirstOfWorkplace()) StartPicked(MaskEdit3);
}

void TSzamfejtForm::StartPicked(QWidget* edit) {
    // The run starts here rather than on the edit's focus-out: when the pick
    // list closes, a window manager activates this form only later, and a
    // focus change in an inactive window sends no focus-out at all.
    IndulasKerve = true;
    {
        // The rollback restores leavingPicked_ at the end of the block, so only this focus move is
        // silenced.
        const QScopedValueRollback<bool> quiet(leavingPicked_, true);
        DBGrid1->setFocus();
    }
    SzerkesztesExit(edit);
}

void TSzamfejtForm::FilterWorkplace(const QString& code) {
    db::Table& dg = *DM1->TableDolgozo;
    // MunkahelyFilter reads this field, so it is set before the filter is applied through tables_,
    // which removes it again on give-back.
    DM1->SzuroAdatok.workplace = S(code.trimmed());
    tables_.Filter(dg, DM1->FilterHandler(&TDM1::MunkahelyFilter));
    dg.First();
}

bool TSzamfejtForm::FirstOfWorkplace() {
    FilterWorkplace(MaskEdit3->text());
    db::Table& dg = *DM1->TableDolgozo;
    // The employee edit shows the filtered table's first employee, or nothing when there is none.
    MaskEdit4->setText(dg.IsEmpty() ? QString() : Q(dg.FieldByName("DG_TORZSSZAM").AsString()));
    Frissit();
    // True only when the workplace has employees; the caller moves the focus on failure.
    if (!dg.IsEmpty()) return true;
    ui::ShowMessage(QStringLiteral("A munkahelyhez nem tartozik dolgozó!"));
    return false;
}

void TSzamfejtForm::UnfilterEmployees() {
    tables_.Unfilter(*DM1->TableDolgozo);
    DM1->TableDolgozo->First();
}

bool TSzamfejtForm::LocateEmployee(const QString& number) {
    // Positions TableDolgozo on the number, which the rest of the exit reads.
    return DM1->TableDolgozo->Locate("DG_TORZSSZAM", db::Variant(S(number.trimmed())));
}

// The workplace exit filters the employees and, when a start was requested, either runs the first
// employee or skips one outside the payment date through Kovetkezo. The employee exit locates the
// employee and fills in the workplace.
void TSzamfejtForm::SzerkesztesExit(QWidget* sender) {
    if (SzamfejtesFolyamatban) return;
    if (sender == CurrencyEdit1) {
        // The payment date follows a change of the month. The month edit is
        // left unchanged after every save (the focus goes back to it), and a
        // date typed for the next employee is kept then.
        if (Honap() != kifizHonap_) KifizDatumSzam();
    } else if (sender == DateEdit1) {
        PaymentDateExitCheck(DateEdit1);
    } else if (sender == MaskEdit3) {
        if (MaskEdit3->text().trimmed().isEmpty()) {
            // An emptied workplace removes the filter, so the employee table is whole again.
            UnfilterEmployees();
            MaskEdit4->clear();
            Frissit();
            return;
        }
        if (!DM1->TableMhely->Locate("MH_KOD", db::Variant(Trimmed(MaskEdit3)))) {
            UnfilterEmployees();
            ui::ShowMessage(QStringLiteral("Ilyen munkahely nem létezik!"));
            MaskEdit3->setFocus();
            MaskEdit3->clear();
            MaskEdit4->clear();
            Frissit();
            return;
        }
        if (!FirstOfWorkplace()) {
            MaskEdit3->setFocus();
            return;
        }
        // Without Return or a pick the exit only shows the workplace and its first employee.
        if (!IndulasKerve) return;
        if (Skipped()) {
            ui::ShowMessage(QStringLiteral("A dolgozó kilépett, egyedi számfejtésben számfejthető!"));
            Kovetkezo();
        } else {
            SzamfejtesMehet();
        }
    } else if (sender == MaskEdit4) {
        if (MaskEdit4->text().trimmed().isEmpty()) {
            MaskEdit3->clear();
            Frissit();
            return;
        }
        if (LocateEmployee(MaskEdit4->text())) {
            // The workplace edit follows the located employee's own workplace.
            MaskEdit3->setText(Q(DM1->TableDolgozo->FieldByName("DG_MHKOD").AsString()));
            Frissit();
            if (IndulasKerve) SzamfejtesMehet();
        } else {
            ui::ShowMessage(QStringLiteral("Ilyen törzsszám nem létezik!"));
            MaskEdit4->setFocus();
            MaskEdit3->clear();
            MaskEdit4->clear();
            Frissit();
        }
    }
}

// Reads TableDolgozo's current row. A missing date never skips, and a leaving date equal to the
// payment date does not skip either.
bool TSzamfejtForm::Skipped() const {
    const db::Table& dg = *DM1->TableDolgozo;
    const double payDate = DateEdit1->DateValue();
    const db::Field& kilep = dg.FieldByName("DG_KILEPDAT");
    const db::Field& belep = dg.FieldByName("DG_BELEPDAT");
    return (!kilep.IsNull() && kilep.AsDateTime() < payDate) ||
           (!belep.IsNull() && belep.AsDateTime() > payDate);
}

// Steps the filtered employee table forward, announcing each skipped employee. At the end it says
// there are no more and closes the run state.
void TSzamfejtForm::Kovetkezo() {
    db::Table& dg = *DM1->TableDolgozo;
    dg.Next();
    while (!dg.Eof()) {
        if (!Skipped()) {
            MaskEdit4->setText(Q(dg.FieldByName("DG_TORZSSZAM").AsString()));
            Frissit();
            break;
        }
        MaskEdit4->setText(Q(dg.FieldByName("DG_TORZSSZAM").AsString()));
        Frissit();
        ui::ShowMessage(QStringLiteral("A dolgozó kilépett, egyedi számfejtésben számfejthető!"));
        MaskEdit4->clear();
        Frissit();
        dg.Next();
    }
    if (dg.Eof()) {
        MaskEdit4->clear();
        Frissit();
        ui::ShowMessage(QStringLiteral("Nincs több dolgozó!"));
        CloseRunState();
        MaskEdit3->setFocus();
    }
    // After the end the employee edit is empty, so SzamfejtesMehet returns at its first check.
    SzamfejtesMehet();
    // A step refused (the start said why): the last run is gone and no
    // other opened, so the walk stops as at its end.
    if (!run_ && SzamfejtesFolyamatban) CloseRunState();
}

// --- The run ------------------------------------------------------------------------------

int TSzamfejtForm::HozzatartozoDarab(const std::string& eltmin, const std::string& kapcsolat) {
    try {
        db::Query q;
        q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
        std::string sql = "Select Count(HT_DGTORZSSZAM) As HOZZATARTOZODARAB From " +
                          db::SqlName(DM1->TableHozzatartozo->TableName) +
                          "\nWhere HT_DGTORZSSZAM = :Torzsszam Collate Binary";
        if (!eltmin.empty()) sql += "\nAnd HT_ELTMIN = :Eltmin";
        if (!kapcsolat.empty()) sql += "\nAnd HT_KAPCSOLAT = :Kapcsolat";
        q.SetSQL(sql);
        q.ParamByName("Torzsszam").SetAsString(DM1->TableDolgozo->FieldByName("DG_TORZSSZAM").AsString());
        if (!eltmin.empty()) q.ParamByName("Eltmin").SetAsString(eltmin);
        if (!kapcsolat.empty()) q.ParamByName("Kapcsolat").SetAsString(kapcsolat);
        q.Open();
        return static_cast<int>(
            std::clamp<long long>(q.FieldByName("HOZZATARTOZODARAB").AsInteger(), 0, 255));
    } catch (const std::exception& e) {
        ui::MessageBox(kUzenet,
                       QStringLiteral("HIBA történt a hozzátartozók létszámának megállapításakor!\n") +
                           QString::fromUtf8(e.what()),
                       ui::Icon::Error, ui::Ok);
        return 0;
    }
}

// Needs a date and an employee. A date outside the processing year drops the start request. The
// warnings below only inform; none of them stops the run.
void TSzamfejtForm::SzamfejtesMehet() {
    if (!DateEdit1->HasDateContent() || MaskEdit4->text().trimmed().isEmpty()) return;
    // A date proposed for December and never left in its edit: refused here.
    if (!PaymentDateOfYear(DateEdit1->DateValue())) {
        IndulasKerve = false;
        DateEdit1->setFocus();
        return;
    }
    const db::Table& dg = *DM1->TableDolgozo;
    auto text = [&](const char* f) { return dg.FieldByName(f).AsString(); };
    auto num = [&](const char* f) { return dg.FieldByName(f).AsFloat(); };
    const double payDate = DateEdit1->DateValue();
    const int year = std::stoi(FeldolgozasiEv);
    // The joining and leaving notes are given in single mode only; group mode skips those
    // employees in Kovetkezo instead.
    if (SzamfejtesMod == 0) {
        const db::Field& belep = dg.FieldByName("DG_BELEPDAT");
        const db::Field& kilep = dg.FieldByName("DG_KILEPDAT");
        if (!belep.IsNull()) {
            const os::YMD d = os::DecodeDate(belep.AsDateTime());
            if (d.year == year && d.month == Honap())
                ui::ShowMessage(QStringLiteral("A dolgozó belépés dátuma : ") + Q(belep.AsString()));
        }
        if ((!kilep.IsNull() && kilep.AsDateTime() < payDate) ||
            (!belep.IsNull() && belep.AsDateTime() > payDate))
            ui::ShowMessage(QStringLiteral("A dolgozó kilépett!"));
    }
    if (text("DG_BERFORM") != "0" && text("DG_ALKMIN") == "6")
        ui::MessageBox(kUzenet, QStringLiteral("A dolgozó bérformája nem 0!"), ui::Icon::Error, ui::Ok);
    if (text("DG_ALKMIN") == "6" && dg.FieldByName("DG_VALLALKMINBER").IsNull())
        ui::MessageBox(kUzenet,
                       QStringLiteral("Figyelem!\nA \"Törzskezelés/Dolgozó/Kötelezettségek/Vállalkozói "
                                      "minimálbér\" mezőt ki kell tölteni!"),
                       ui::Icon::Warning, ui::Ok);
    // The dependant counts are read only for employees with a family allowance or a first-marriage
    // amount.
    if (num("DG_CSALKEDV") > 0 || num("DG_ELSOHAZASOSSZ") > 0) {
        const int a = HozzatartozoDarab("1", "");
        const int b = HozzatartozoDarab("2", "");
        const int c = HozzatartozoDarab("", "1");
        const int d = HozzatartozoDarab("", "2");
        auto warn = [](const char* t) {
            ui::MessageBox(kUzenet, QString::fromUtf8(t), ui::Icon::Warning, ui::Ok);
        };
        if (a < num("DG_GYERMSZAM"))
            warn("A bevallás elkészítéséig a kedvezményezett eltartottakat rögzítse!");
        if (b < num("DG_BESZAMGYERM")) warn("A bevallás elkészítéséig a beszámító eltartottakat rögzítse!");
        if (num("DG_CSALKEDVSZAM") > num("DG_CSALKEDV") && c + d == 0)
            warn("A bevallás elkészítéséig a házastársat/élettársat rögzítse!");
        if (num("DG_ELSOHAZASOSSZ") > 0 && c == 0) warn("A bevallás elkészítéséig a házastársat rögzítse!");
    }
    // Set before loading, so the edits' handlers ignore the focus changes the load causes.
    SzamfejtesFolyamatban = true;
    GombEngedelyez();
    SzamfejtesBetolt();
}

// Rebuilds the set with the payroll table's layout, then loads and shows the run. A month with no
// saved rows is computed, and the notes about the month are gathered into one message.
void TSzamfejtForm::SzamfejtesBetolt() {
    const double payDate = DateEdit1->DateValue();
    const int year = std::stoi(FeldolgozasiEv);
    ui::Hourglass busy;
    TMemoryData& md = *DM1->MemoryData1;
    md.Close();
    md.CopyFieldLayout(*DM1->TableSzamfejt);
    md.Open();
    for (const char* f : {"SF_OSSZEG", "SF_ADOALAP", "SF_JARALAP"}) {
        // Amounts show with grouped thousands and edit as plain digits.
        md.FieldByName(f).DisplayFormat = "## ### ##0";
        md.FieldByName(f).EditFormat = "########";
    }
    run_.reset();
    const std::string employee = DM1->TableDolgozo->FieldByName("DG_TORZSSZAM").AsString();
    const std::string name = DM1->TableDolgozo->FieldByName("DG_NEV").AsString();
    try {
        // The loader reads the payroll table's layout when made.
        if (!loader_)
            loader_ = std::make_unique<payroll::RunLoader>(payroll::RunLoaderSettings{
                DM1->TableSzamfejt->DatabaseName, ElozoEviAlias, CompanyCode(), year});
        ctx_ = std::make_unique<payroll::RunContext>(loader_->Load(employee, Honap(), payDate));
    } catch (...) {
        // A table that cannot be read (a damaged one): there is no run whose
        // buttons could save or change it.
        RunFailed(employee, name);
    }
    ctx_->message = [](payroll::MessageKind kind, const std::string& t) {
        if (kind == payroll::MessageKind::Error)
            ErrorBox(t);
        else
            ui::ShowMessage(Q(t));
    };
    ctx_->progress = [this](int position) { ProgressBar1->setValue(position); };
    // Kept both on the form and in the context the run is built from.
    HonapSzamfejtve = payroll::MonthAlreadyComputed(*ctx_);
    ctx_->HonapSzamfejtve = HonapSzamfejtve;
    run_ = std::make_unique<payroll::PayrollRun>(*ctx_);

    // The saved rows of the run, and what the employee's other saved rows
    // say: the month's payment dates and a later last payment.
    std::set<double> monthDates;
    const payroll::SzamfejtRow* last = nullptr;
    for (const payroll::SzamfejtRow& r : ctx_->savedRows) {
        // Only this employee's rows below "800" count, compared as text.
        if (r.SF_DGTORZSSZAM != employee || !(r.SF_JCKOD < "800")) continue;
        if (r.SF_HONAP == Honap()) monthDates.insert(r.SF_KIFIZDAT);
        // The latest row by month and then payment date; a row without a month counts as month 0.
        if (!last || std::pair(last->SF_HONAP.value_or(0), last->SF_KIFIZDAT) <
                         std::pair(r.SF_HONAP.value_or(0), r.SF_KIFIZDAT))
            last = &r;
    }
    // The saved rows come first; an empty result leads to Szamf below.
    run_->rows.Assign(payroll::SavedRunRows(*ctx_));
    ShowRows();

    QString message;
    if (HonapSzamfejtve) message += QStringLiteral("Az adott hónapra már létezik számfejtés!\n\n");
    // Each mark names its reason: a change of the employee's data (0), or
    // the payment whose deletion left the others settled with it.
    std::map<double, std::vector<double>> okok;
    // The map is keyed by the deleted payment's date, with key 0 for a change of the employee's
    // data.
    if (HonapSzamfejtve) okok = UjraszamolandoKifizetesekOkai(employee, Honap());
    const auto valtozas = okok.find(0);
    // A month saved whole across a day its insurance changes is as stale as
    // one a later version touched.
    if (valtozas != okok.end() || (HonapSzamfejtve && payroll::SavedAcrossAnInsuranceChange(*ctx_)))
        message += Q("A(z) " + employee + " törzsszámú dolgozó (" +
                     DM1->TableDolgozo->FieldByName("DG_NEV").AsString() +
                     ") hónapot érintő adatai a hónap számfejtése után módosultak, a rögzített sorok a "
                     "korábbi adatokkal készültek. A hónapot újra kell számfejteni (\"Számf. törlés\", "
                     "\"Rögzítés\", majd a hónap ismételt számfejtése)! A \"Számf. törlés\" a kézzel felvitt "
                     "sorokat is törli: ezeket a hónap ismételt számfejtése előtt újra fel kell vinni.\n\n" +
                     UjraszamolandoKifizetesekSzovege(valtozas == okok.end() ? std::vector<double>()
                                                                             : valtozas->second));
    for (const auto& [torolt, kifizetesek] : okok)
        if (torolt != 0) message += Q(ToroltKifizetesTanacs(torolt, kifizetesek)) + "\n\n";
    // Tells the latest payment when it comes after this one.
    if (last && last->SF_KIFIZDAT > payDate)
        message +=
            QStringLiteral("Az utolsó számfejtés dátuma : ") + Q(os::DateToText(last->SF_KIFIZDAT)) + "\n\n";
    // The month's allowances are counted over all its payments (EvesOsszesen).
    if (!monthDates.empty() && *monthDates.rbegin() > payDate)
        message += QStringLiteral(
            "A hónap későbbi kifizetésében már igénybe vett havi kedvezményeket (adóalap- és "
            "adókedvezmények, szociális hozzájárulási adó kedvezmény) ez a számfejtés is figyelembe "
            "veszi.\n\n");
    if (!monthDates.empty()) {
        message += QStringLiteral("A hónap számfejtései : ");
        for (double d : monthDates) message += "\n" + Q(os::DateToText(d));
    }
    // A new run of a month computed under another date gets no base wage
    // (BaseWageRows): said, so the empty wage is not taken for a fault.
    if (HonapSzamfejtve && run_->rows.empty())
        message += QStringLiteral(
            "\n\nA hónapnak más kifizetési dátummal is van számfejtése, ezért az alapbér sorai nem "
            "készültek el.");
    if (!message.isEmpty()) ui::ShowMessage(message);

    // Computed only when nothing was saved; a failure leaves through RunFailed's exception to
    // Guarded.
    if (run_->rows.empty()) {
        try {
            Szamf();
        } catch (...) {
            // A month the calculation could not finish has nothing to save:
            // closed as a refused step, the walk stopped with the error.
            RunFailed(employee, name);
        }
    }
    // Standing items left out for their dates, or taken side by side: said.
    // Those taken outside their dates or past their total: said before the
    // month is looked at, asked again at the save.
    QString standing;
    for (const std::string& line : payroll::StandingItemsLeftOut(*run_)) standing += Q(line) + "\n";
    QString asked;
    for (const std::string& line : payroll::StandingItemsToConfirm(*run_)) asked += Q(line) + "\n";
    if (!asked.isEmpty()) asked += QStringLiteral("Rögzítéskor a program rákérdez.");
    if (!standing.isEmpty() || !asked.isEmpty()) ui::ShowMessage((standing + asked).trimmed());
    // Totals are filled only after the rows stand, computed or loaded.
    ShowTotals();
    DM1->MemoryData1->First();
}

// Drops the run, empties the grid through ShowRows, resets the progress bar and returns the focus
// to the entry edit of the mode.
void TSzamfejtForm::CloseFailedRun() {
    run_.reset();
    ctx_.reset();
    ShowRows();
    CloseRunState();
    ProgressBar1->setValue(ProgressBar1->minimum());
    MaskEdit4->clear();
    Frissit();
    (SzamfejtesMod == 0 ? MaskEdit4 : MaskEdit3)->setFocus();
}

// Must be called inside a catch handler: the bare throw rethrows the exception being handled. A
// db::AbortError passes on unchanged; any other std::exception is rethrown as a std::runtime_error
// naming the employee.
void TSzamfejtForm::RunFailed(const std::string& employee, const std::string& name) {
    CloseFailedRun();
    try {
        throw;
    } catch (const db::AbortError&) {
        throw;  // the data module has already spoken
    } catch (const std::exception& e) {
        // The edits no longer show whose run it was; with thirty employees
        // the bookkeeper must know where the walk stopped.
        std::string text = "A(z) " + employee + " törzsszámú dolgozó (" + name +
                           ") számfejtése nem készült el:\n" + e.what();
        // In group mode the message adds that the walk stopped at this employee.
        if (SzamfejtesMod == 1)
            text +=
                "\n\nA csoportos számfejtés ennél a dolgozónál megállt, a munkahely további dolgozói nem "
                "kerültek számfejtésre.";
        throw std::runtime_error(text);
    }
}

void TSzamfejtForm::Szamf() {
    ui::Hourglass busy;
    payroll::Szamf(*run_);
    ShowRows();
}

// The set is refilled from the run's rows in order, and stays empty when there is no run.
void TSzamfejtForm::ShowRows() {
    TMemoryData& md = *DM1->MemoryData1;
    {
        db::ControlsOff off(md);
        md.ClearAllRecords();
        if (run_) {
            const payroll::RowWriter writer(md);
            for (const payroll::SzamfejtRow& r : run_->rows.Rows()) {
                md.Append();
                writer.Write(r);
                md.Post();
            }
        }
    }
    md.First();
    // The refilled set numbers its records from the start again, so with as
    // many rows as before the grid would take the change for a move and keep
    // showing the old amounts.
    DBGrid1->Model()->Reload();
}

void TSzamfejtForm::ShowTotals() {
    if (!run_) return;
    const payroll::RunTotals t = payroll::ShowRunTotals(*run_);
    // Nine totals in the order of the labels Osszesen1 to Osszesen9.
    const long long values[9] = {t.Jovedelem, t.EgyebJuttatas,   t.Levonasok,      t.Tagdijak,   t.Jarulekok,
                                 t.Adok,      t.VallalatiTerhek, t.NemKifizetendo, t.Kifizetendo};
    for (int i = 0; i < 9; ++i) Osszesen[i]->setText(QString::number(values[i]));
}

void TSzamfejtForm::ClearTotals() {
    for (QLabel* l : Osszesen) l->clear();
}

// Maps the grid's current line to the run's index: the first run row with the same code and the
// same number. An empty number matches only rows without one. Returns -1 without a run, an active
// set or a line.
int TSzamfejtForm::CurrentRunRow() const {
    TMemoryData& md = *DM1->MemoryData1;
    if (!run_ || !md.Active() || md.IsEmpty()) return -1;
    const db::Field& number = md.FieldByName("SF_SORSZAM");
    const std::string code = md.FieldByName("SF_JCKOD").AsString();
    for (size_t i = 0; i < run_->rows.size(); ++i) {
        const payroll::SzamfejtRow& r = run_->rows[i];
        if (r.SF_JCKOD == code &&
            r.SF_SORSZAM == (number.IsNull() ? std::nullopt : std::optional<long long>(number.AsInteger())))
            return static_cast<int>(i);
    }
    return -1;
}

void TSzamfejtForm::Rerun(const std::function<void(payroll::WorkingSet&)>& change) {
    // The changed code reaches the context before the run is recomputed.
    ctx_->ModositottKod = ModositottKod;
    try {
        ui::Hourglass busy;
        payroll::UjraSzamol(*run_, change);
    } catch (...) {
        // On failure the grid is refreshed from the run as it stands, and the exception goes on to
        // Guarded.
        ShowRows();
        throw;
    }
    ShowRows();
    ShowTotals();
}

void TSzamfejtForm::ButtonsAfterChange() {
    // Módosít, Törlés and Rögzítés are enabled only while the run has rows.
    const bool rows = run_ && !run_->rows.empty();
    for (QPushButton* b : {BitBtn6, BitBtn7, BitBtn11}) b->setEnabled(rows);
}

// The dialog edits the shared set by inserting a line. The line is read while the set is still
// inserting, then the insert is cancelled, so the set holds only the run's rows until Rerun
// refills it.
void TSzamfejtForm::Felvitel() {
    TMemoryData& md = *DM1->MemoryData1;
    TUjJogcimForm dialog(*run_, this);
    dialog.UjJogcimBeallit(0);
    const bool ok = ui::ShowModal(dialog) == QDialog::Accepted;
    const bool inserting = md.State() == db::DatasetState::Insert;
    payroll::SzamfejtRow row;
    if (ok && inserting) row = payroll::ReadRow(md);
    if (md.State() != db::DatasetState::Browse) md.Cancel();
    if (ok && inserting) {
        ModositottKod = row.SF_JCKOD;
        // ws.Post takes -1 here, and the row's run index in Modositas.
        Rerun([&row](payroll::WorkingSet& ws) { ws.Post(-1, row); });
    }
    ButtonsAfterChange();
    DBGrid1->setFocus();
}

void TSzamfejtForm::Modositas() {
    TMemoryData& md = *DM1->MemoryData1;
    // Nothing happens when the grid's line matches no run row.
    const int at = CurrentRunRow();
    if (at < 0) return;
    TUjJogcimForm dialog(*run_, this);
    dialog.UjJogcimBeallit(1);
    const bool ok = ui::ShowModal(dialog) == QDialog::Accepted;
    payroll::SzamfejtRow row;
    const bool editing = md.State() == db::DatasetState::Edit;
    if (ok && editing) row = payroll::ReadRow(md);
    if (md.State() != db::DatasetState::Browse) md.Cancel();
    if (ok && editing) {
        ModositottKod = row.SF_JCKOD;
        Rerun([&row, at](payroll::WorkingSet& ws) { ws.Post(at, row); });
    }
    DBGrid1->setFocus();
}

void TSzamfejtForm::Torles() {
    if (!run_ || run_->rows.empty()) {
        ui::ShowMessage(QStringLiteral("Üres az adatbázis!"));
        return;
    }
    // Yes is the default answer here.
    if (ui::MessageBox(kUzenet, QStringLiteral("Valóban törölni szeretné a rekordot?"), ui::Icon::Question,
                       ui::Yes | ui::No, ui::Yes) == ui::Yes) {
        const int at = CurrentRunRow();
        if (at >= 0) {
            ModositottKod = run_->rows[at].SF_JCKOD;
            Rerun([at](payroll::WorkingSet& ws) { ws.Delete(at); });
        }
    }
    // Only an emptied run needs the buttons turned off.
    if (run_->rows.empty()) ButtonsAfterChange();
    DBGrid1->setFocus();
}

// Ends a saved run: single mode returns to entry, group mode moves to the next employee.
void TSzamfejtForm::EndRun() {
    TMemoryData& md = *DM1->MemoryData1;
    md.ClearAllRecords();
    md.Close();
    run_.reset();
    ctx_.reset();
    if (SzamfejtesMod == 0)
        DolgFelvitel();
    else
        Kovetkezo();
}

// Gathers the day and standing-item questions, the touched months and, for a deleted saved
// payment, the month's other payments. With nothing to say the save goes ahead unasked; otherwise
// No is the default answer.
bool TSzamfejtForm::MentesMehet(const std::vector<int>& erintett) {
    std::vector<std::string> lines = payroll::DaysToConfirm(*run_);
    const std::vector<std::string> standing = payroll::StandingItemsToConfirm(*run_);
    lines.insert(lines.end(), standing.begin(), standing.end());
    if (!erintett.empty()) lines.push_back(ErintettHonapokUzenet(erintett));
    // A saved payment deleted: the month's other payments were settled with it.
    if (run_->rows.empty() && !payroll::SavedRunRows(*ctx_).empty()) {
        std::string dates;
        for (double d : payroll::OtherPaymentDates(*ctx_))
            dates += (dates.empty() ? "" : ", ") + os::DateToText(d);
        if (!dates.empty())
            lines.push_back("A hónap többi kifizetését újra kell számfejteni: " + dates + ".");
    }
    if (lines.empty()) return true;
    QString text = QStringLiteral("Figyelem!");
    for (const std::string& line : lines) text += "\n" + Q(line);
    text += QStringLiteral("\n\nValóban rögzíteni szeretné a számfejtést?");
    return ui::MessageBox(kUzenet, text, ui::Icon::Warning, ui::Yes | ui::No, ui::No) == ui::Yes;
}

// set_difference needs both month lists sorted: with {3, 5} marked and {3} already asked, only
// month 5 is told again.
void TSzamfejtForm::MentesUtan(const std::vector<int>& kerdezett, const payroll::ErintettJeloles& jelolt) {
    std::vector<int> ujak;
    std::set_difference(jelolt.honapok.begin(), jelolt.honapok.end(), kerdezett.begin(), kerdezett.end(),
                        std::back_inserter(ujak));
    QStringList lines;
    if (jelolt.sajatHonap) lines << Q(payroll::SajatHonapUzenet(jelolt));
    if (!ujak.empty()) lines << Q(ErintettHonapokUzenet(ujak));
    const payroll::RunContext& ctx = run_->Context();
    if (BevallottHonap(ctx.employee.Text("DG_TORZSSZAM"), ctx.employee.Text("DG_ADOAZ"), ctx.month))
        lines << QString::fromUtf8(kBevallottHonapUzenet);
    if (!lines.isEmpty()) ui::MessageBox(kUzenet, lines.join('\n'), ui::Icon::Warning, ui::Ok);
}

void TSzamfejtForm::BitBtnClick(int tag) {
    // Without a run there is nothing to save, change or cancel.
    if (!run_ && tag != TagExit) return;
    Guarded([&] {
        switch (tag) {
            case TagSave: {
                QStringList egyszerusitett;
                if (KozteherHianyzik(run_->rows.Rows()))
                    egyszerusitett << QStringLiteral(
                        "Az egyszerűsített foglalkoztatás (281A) közterhe (281B) nincs rögzítve!");
                if (FoglalkoztatasHianyzik(run_->rows.Rows()))
                    egyszerusitett << QStringLiteral(
                        "Az egyszerűsített foglalkoztatás közterhe (281B) mellett nincs egyszerűsített "
                        "foglalkoztatás (281A) sor rögzítve!");
                if (EgyszerusitettDatumHianyzik(run_->rows.Rows()))
                    egyszerusitett << QStringLiteral(
                        "Az egyszerűsített foglalkoztatás (281A) sorának \"Tól\" vagy \"Ig\" dátuma nincs "
                        "kitöltve, így a foglalkoztatás nem kerül az 1908-13 lapra!");
                // A No to the simplified employment question stops the save before anything is
                // marked.
                if (!egyszerusitett.isEmpty() &&
                    ui::MessageBox(kUzenet,
                                   egyszerusitett.join('\n') +
                                       QStringLiteral("\nValóban rögzíteni szeretné a számfejtést?"),
                                   ui::Icon::Warning, ui::Yes | ui::No, ui::No) != ui::Yes)
                    break;
                const std::string employee = run_->Context().employee.Text("DG_TORZSSZAM");
                // The months the rows touch, decided before the question so MentesMehet can name
                // them.
                const payroll::ErintettJeloles erintett = payroll::ErintettHonapokJelolese(
                    *run_, payroll::SavedRunRows(*ctx_), UjraszamolandoAlapok(employee));
                // A commission contract's month as the rows to save stand.
                payroll::TellCommissionInsurance(*run_);
                if (!MentesMehet(erintett.honapok)) break;
                payroll::ErintettJeloles jelolt;
                // Numbered 1, 2, ... in the working set's order, saved in one
                // transaction with the marks of the months the rows touch
                // (they are told again wherever the month is opened or
                // declared, until it is computed anew): a failure leaves the
                // saved rows and the marks as they were.
                try {
                    ui::Hourglass busy;
                    std::vector<payroll::SzamfejtRow> rows = run_->rows.Rows();
                    // Three rows become 1, 2 and 3, whatever their numbers were.
                    for (size_t i = 0; i < rows.size(); ++i)
                        rows[i].SF_SORSZAM = static_cast<long long>(i + 1);
                    run_->rows.Assign(std::move(rows));
                    // The filter is removed before the save reads the payroll table.
                    tables_.Unfilter(*DM1->TableSzamfejt);
                    // The months to mark are decided again under the save's
                    // lock, from the rows as they stand: another workstation
                    // may have saved another month since the run was loaded.
                    jelolt = payroll::MentesJelolesekkel(*run_, *DM1->TableSzamfejt, *loader_);
                } catch (const payroll::EmployeeChangedMeanwhileError& e) {
                    // Nothing was written; the run is made again from the stored record.
                    if (e.Deleted()) {
                        ui::MessageBox(kUzenet, Q(e.what()), ui::Icon::Warning, ui::Ok);
                        break;
                    }
                    ui::MessageBox(kUzenet,
                                   Q(e.what()) + QStringLiteral("\n\nA számfejtés a dolgozó tárolt adataival "
                                                                "újra betöltődött."),
                                   ui::Icon::Warning, ui::Ok);
                    SzamfejtesBetolt();
                    break;
                } catch (const payroll::InputChangedMeanwhileError& e) {
                    // Nothing was written; the run is made again from the stored inputs.
                    ui::MessageBox(
                        kUzenet,
                        Q(e.what()) + QStringLiteral("\n\nA számfejtés a tárolt adatokkal újra betöltődött."),
                        ui::Icon::Warning, ui::Ok);
                    SzamfejtesBetolt();
                    break;
                } catch (const payroll::SavedMeanwhileError& e) {
                    // Nothing was written; the month as the other workstation saved it.
                    ui::MessageBox(kUzenet,
                                   Q(e.what()) + QStringLiteral("\n\nA rögzített számfejtés betöltődött."),
                                   ui::Icon::Warning, ui::Ok);
                    SzamfejtesBetolt();
                    break;
                } catch (const db::AbortError&) {
                    // A db::AbortError goes on to Guarded, which stays silent.
                    throw;
                } catch (const std::exception& e) {
                    // The run stays open, so the save can be repeated.
                    ErrorBox(std::string(kMentesHiba) + "\n" + e.what());
                    break;
                }
                // MentesUtan runs only after a successful save, and EndRun then closes the run.
                MentesUtan(erintett.honapok, jelolt);
                EndRun();
                break;
            }
            default:
                PressTag(tag);
                break;
        }
    });
}

// Only kTagSzamfTorles is handled here. It empties the run's rows, not the table; the table
// changes only through a later Rögzítés, where MentesMehet names the month's other payments.
bool TSzamfejtForm::OwnTag(int tag) {
    if (tag != kTagSzamfTorles) return false;
    run_->rows.Assign({});
    ShowRows();
    return true;
}

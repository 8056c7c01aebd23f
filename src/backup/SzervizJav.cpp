/*
 * Recodes the January allowance rows of employees not entitled to them and lists each recoded row.
 * KedvezmenyJavitas collects the distinct employee numbers that have any allowance code in month
 * 1, looks each one up in the employee table and, when KedvezmenyJogos says no, recodes every
 * matching row, reporting through the optional sor and halad callbacks. The form holds its table
 * loan from construction until FormClose, which runs only once. Each show reads the first and last
 * workplace and employee number of the payroll rows, and the repair button is enabled only when
 * none of them is blank.
 */
#include "backup/SzervizJav.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/DataModule1.h"
#include "core/Kivalaszt.h"
#include "core/StartValues.h"
#include "core/helpers/SegedUnit.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/DayNumber.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusBack.h"

namespace {

// The allowance items to repair, in this order, and the marker of a repaired row.
const char* const kKedvezmenyKodok[] = {"327L", "327M", "328L", "328M"};
const char* const kJavitottKod = "999X";
// Absence and benefit items that exclude the allowance.
const char* const kTavolletKodok[] = {"200", "204", "205", "210", "230", "232"};

// The Locate key is employee number, month and item code, in the same order as the values SorKeres
// passes.
const char* const kSzamfejtKulcs = "SF_DGTORZSSZAM;SF_HONAP;SF_JCKOD";

// A successful Locate leaves the found row current, and KedvezmenySorJavit edits whatever row the
// last successful call left there.
bool SorKeres(db::Dataset& szamfejt, const std::string& torzsszam, int ho, const char* kod) {
    return szamfejt.Locate(kSzamfejtKulcs, {db::Variant(torzsszam), db::Variant(ho), db::Variant(kod)});
}

bool InMonth(double date, int ev, int ho) {
    // A zero date means no entry or exit was recorded, so it never falls in the month.
    if (date == 0) return false;
    const os::YMD d = os::DecodeDate(date);
    return d.year == ev && d.month == ho;
}

// Recodes the current payroll row and returns its list line.
std::string KedvezmenySorJavit(db::Table& szamfejt, db::Table& dolgozo) {
    // After the recode the row no longer carries its allowance code, so the caller's next SorKeres
    // finds the following row, and the loop ends when none is left.
    szamfejt.Edit();
    szamfejt.FieldByName("SF_JCKOD").SetAsString(kJavitottKod);
    szamfejt.Post();
    return "Törzsszám: " + dolgozo.FieldByName("DG_TORZSSZAM").AsString() +
           " / Név: " + dolgozo.FieldByName("DG_NEV").AsString() +
           " / Hónap: " + szamfejt.FieldByName("SF_HONAP").AsString() +
           " / Hibás kedvezmény: " + szamfejt.FieldByName("SF_JCNEV").AsString() +
           " / Hibás kedvezmény összege: " + AltalanosSzam(szamfejt.FieldByName("SF_OSSZEG").AsFloat());
}

}  // namespace

bool KedvezmenyJogos(db::Dataset& szamfejt, const std::string& torzsszam, int ev, int ho, double belepDat,
                     double kilepDat) {
    // An entry or exit day inside the month narrows the worked range, while dates in other months
    // leave it whole. For month 1 of 2024 (31 days), an entry on the 10th with no exit gives elso
    // 10, utolso 31 and napSzam 22, not 31, so the employee is not entitled.
    const int napok = os::DaysInMonth(ev, ho);
    int elso = 1, utolso = napok, napSzam = napok;
    if (InMonth(belepDat, ev, ho)) elso = os::DecodeDate(belepDat).day;
    if (InMonth(kilepDat, ev, ho)) utolso = os::DecodeDate(kilepDat).day;
    if (utolso >= elso) napSzam = utolso - elso + 1;
    if (napSzam != napok) return false;
    // Any single absence row in the month denies the allowance, and each lookup moves the payroll
    // cursor.
    for (const char* kod : kTavolletKodok)
        if (SorKeres(szamfejt, torzsszam, ho, kod)) return false;
    return true;
}

void KedvezmenyJavitas(const KedvezmenyJavitasKellekek& k) {
    db::Query& q = k.query;
    // Query1 is shared and may still be open from an earlier use, so it is closed before its SQL
    // changes.
    q.Close();
    // DISTINCT gives each employee once, however many allowance rows they have, and only month 1
    // is searched.
    q.SetSQL("SELECT DISTINCT SF_DGTORZSSZAM FROM " + db::SqlName(k.szamfejt.TableName) +
             " WHERE SF_HONAP = 1 AND SF_JCKOD IN (:k1, :k2, :k3, :k4) ORDER BY SF_DGTORZSSZAM");
    for (int i = 0; i < 4; ++i) q.ParamByName("k" + std::to_string(i + 1)).SetAsString(kKedvezmenyKodok[i]);
    q.Open();
    std::vector<std::string> torzsszamok;
    // All the numbers are read first, so the loop below moves only the two tables.
    for (q.First(); !q.Eof(); q.Next()) torzsszamok.push_back(q.FieldByName("SF_DGTORZSSZAM").AsString());
    const int total = static_cast<int>(torzsszamok.size());
    int done = 0;
    for (const std::string& torzsszam : torzsszamok) {
        // An employee number missing from the employee table is left unrepaired but still counted
        // for progress. The month passed is 1, matching the query.
        if (k.dolgozo.Locate("DG_TORZSSZAM", db::Variant(torzsszam)) &&
            !KedvezmenyJogos(k.szamfejt, torzsszam, k.ev, 1,
                             k.dolgozo.FieldByName("DG_BELEPDAT").AsDateTime(),
                             k.dolgozo.FieldByName("DG_KILEPDAT").AsDateTime())) {
            // Every row of the code: a month paid on two dates has two.
            for (const char* kod : kKedvezmenyKodok)
                while (SorKeres(k.szamfejt, torzsszam, 1, kod)) {
                    const std::string line = KedvezmenySorJavit(k.szamfejt, k.dolgozo);
                    if (k.sor) k.sor(line);
                }
        }
        // This is called once per employee, entitled or not, so done ends equal to total.
        if (k.halad) k.halad(++done, total);
    }
}

TSzervizJavForm::TSzervizJavForm(QWidget* parent) : QDialog(parent) {
    setObjectName("SzervizJavForm");
    setWindowTitle(QStringLiteral("Szerviz/Javítás"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    BitBtn1 = new QPushButton(QStringLiteral("Javítás"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setProperty("Tag", 1);
    BitBtn2 = new QPushButton(QStringLiteral("Kilépés"), this);
    BitBtn2->setObjectName("BitBtn2");
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setValue(0);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");

    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    layout->addWidget(ProgressBar1);
    layout->addWidget(ListBox1, 1);
    resize(760, 420);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        const ui::FocusBack focus(this);  // the repair turns its button off
        BitBtn1Click();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &TSzervizJavForm::BitBtn2Click);

    // FormCreate
    KivalasztForm = new TKivalasztForm(this);
    try {
        // The payroll table is borrowed without the read-only flag because the repair posts edits
        // to it.
        tables_.Borrow({{&TDM1::TableMhely, {LoanAccess::ReadOnly}},
                        {&TDM1::TableJogcim, {LoanAccess::ReadOnly}},
                        {&TDM1::TableDolgozo, {LoanAccess::ReadOnly}},
                        {&TDM1::TableSzamfejt}});
    } catch (...) {
        // No destructor runs for a form that fails to open: the pick list
        // goes here (the tables went back with the failed opening).
        FormClose();
        throw;
    }
}

// closed_ makes this a no-op after an earlier FormClose.
TSzervizJavForm::~TSzervizJavForm() { FormClose(); }

void TSzervizJavForm::FormClose() {
    if (closed_) return;
    closed_ = true;
    delete KivalasztForm;
    KivalasztForm = nullptr;
    tables_.GiveBack();
}

// FormShow runs on every show, so the button follows the payroll rows as they are at that moment.
void TSzervizJavForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TSzervizJavForm::FormShow() {
    TableLoan loan;
    db::Query& q = loan.Borrow(*DM1->Query1);
    auto firstAndLast = [&q](const std::string& field, std::string& first, std::string& last) {
        q.Close();
        q.SetSQL("SELECT " + field + " FROM " + db::SqlName(DM1->TableSzamfejt->TableName) + " ORDER BY " +
                 field);
        q.Open();
        q.First();
        // An empty result gives "" here, which NyomtatasMehet counts as blank, so the button stays
        // off.
        first = q.Eof() ? "" : q.FieldByName(field).AsString();
        q.Last();
        last = q.Eof() && q.Bof() ? "" : q.FieldByName(field).AsString();
    };
    firstAndLast("SF_DGMHKOD", mhTol_, mhIg_);
    firstAndLast("SF_DGTORZSSZAM", dgTol_, dgIg_);
    NyomtatasMehet();
}

void TSzervizJavForm::NyomtatasMehet() {
    // An empty string or spaces only counts as blank, because "   ".find_first_not_of(' ') is
    // npos.
    auto blank = [](const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; };
    BitBtn1->setEnabled(!blank(mhTol_) && !blank(mhIg_) && !blank(dgTol_) && !blank(dgIg_));
}

void TSzervizJavForm::BitBtn1Click() {
    ProgressBar1->setValue(0);
    BitBtn1->setEnabled(false);
    BitBtn1->setText(QStringLiteral("Várjon"));
    ListBox1->clear();
    TableLoan run;  // Query1, given back however the repair ends
    run.Borrow(*DM1->Query1);
    auto restore = [this] {
        BitBtn1->setText(QStringLiteral("Javítás"));
        BitBtn1->setEnabled(true);
        ProgressBar1->setValue(0);
    };
    try {
        // The year is parsed inside the try, so a non-numeric FeldolgozasiEv (std::stoi throws
        // std::invalid_argument) reaches the error box like a failed repair.
        KedvezmenyJavitas(
            {.szamfejt = *DM1->TableSzamfejt,
             .dolgozo = *DM1->TableDolgozo,
             .query = *DM1->Query1,
             .ev = std::stoi(FeldolgozasiEv),
             .sor = [this](const std::string& line) { ListBox1->addItem(QString::fromStdString(line)); },
             .halad =
                 [this](int done, int total) {
                     ProgressBar1->setMaximum(total);
                     ProgressBar1->setValue(done);
                 }});
        const QString done = QStringLiteral("A javítás sikeresen befejeződött!");
        ui::ShowMessage(done);
        ListBox1->addItem(done);
    } catch (const std::exception& e) {
        // The button and the bar are reset before the modal error box, and the run loan gives
        // Query1 back on return.
        restore();
        ui::MessageBox(QStringLiteral("Üzenetkezelő"),
                       QStringLiteral("Hiba történt a javításkor! \r") + QString::fromStdString(e.what()),
                       ui::Icon::Error, ui::Ok);
        return;
    }
    restore();
}

void TSzervizJavForm::BitBtn2Click() { reject(); }

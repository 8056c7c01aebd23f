/*
 * Maintains the monthly tax return: one header table (DM1->TableMAB00) plus one sheet table for
 * each entry of MABMLapok, each shown on its own tab. The month and Jelleg combos set ho_ and
 * jelleg_, which filter the headers. The counters show how many records of each sheet share the
 * current header's full key. Insert, edit, post, cancel and delete run through
 * TMABModKeret::TablakMuvelet and then refresh the counters and the status line. Choosing or
 * leaving the employee number fills the header from the company and employee master data. Deleting
 * a header removes its sheets first inside one transaction.
 */
#include "tax/monthly/MAB.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <set>

#include "controls/DBControls.h"
#include "controls/DBText.h"
#include "core/DataModule1.h"
#include "core/KivalasztSQL.h"
#include "core/ListaKeret.h"
#include "core/helpers/SegedUnit.h"
#include "masterdata/DolgozoMezok.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtString.h"
#include "tax/monthly/MABDolgozo.h"
#include "tax/monthly/MABEVNev.h"
#include "tax/monthly/MABLapszamitas.h"
#include "tax/monthly/MABTablak.h"

namespace {

// Caption of the delete confirmation dialog.
const QString kUzenet = QStringLiteral("Üzenet");

// clang-format off
const std::vector<TMABModKeret::FejMezo> kFejMezok = {
    {"CEGADOSZAM",            "Munkáltató adószáma :"},
    {"CEGADOAZ",              "Munkáltató adóazonosító jele :"},
    {"CEGNEV",                "Munkáltató neve :"},
    {"CEGTITULUS",            "Munkáltató titulusa :"},
    {"CEGCSALADINEV",         "Munkáltató családi neve :"},
    {"CEGUTONEV",             "Munkáltató utóneve :"},
    {"DOLGADOAZ",             "Adóazonosító jel :"},
    {"DOLGADOSZAM",           "Adószám :"},
    {"DOLGNEM",               "Neme :"},
    {"DOLGALLAMP",            "Állampolgársága :"},
    {"DOLGKULFOLDI",          "Külföldi :"},
    {"DOLGKULFOLDIALLAM",     "Illetőség állama :"},
    {"DOLGTULKOZADOSZAM",     "Külföldi adószám :"},
    {"DOLGOSTERMIGSZAM",      "Őstermelői igazolvány száma :"},
    {"DOLGCSALGAZDNYILVSZAM", "Családi gazdaság nyilv. száma :"},
    {"DOLGTITULUS",           "Titulus :"},
    {"DOLGNEV",               "Családi név :"},
    {"DOLGUTONEV",            "Utónév :"},
    {"DOLGELOZOTITULUS",      "Előző titulus :"},
    {"DOLGELOZONEV",          "Előző családi név :"},
    {"DOLGELOZOUTONEV",       "Előző utónév :"},
    {"DOLGSZULNEV",           "Születési családi név :"},
    {"DOLGSZULUTONEV",        "Születési utónév :"},
    {"DOLGANYJASZULNEV",      "Anyja születési családi neve :"},
    {"DOLGANYJASZULUTONEV",   "Anyja születési utóneve :"},
    {"DOLGSZULHELY",          "Születési hely :"},
    {"DOLGSZULDAT",           "Születési idő :"},
    {"DOLGTBAZON",            "TAJ szám :"},
    {"DOLGKULFTBNELKUL",      "Külföldi, TAJ szám nélkül :"},
    {"BEVKOT",                "Bevallási kötelezettség :"},
    {"TBJ56",                 "Tbj. 56. § :"},
    {"TVADOSZAM",             "Társas vállalkozás adószáma :"},
    {"TVNEV",                 "Társas vállalkozás neve :"},
};
// clang-format on

// Fields of the header the employee's data fill, emptied when the employee
// cannot be declared.
const char* const kDolgozoMezok[] = {
    "ADOSZAM",
    "DOLGADOSZAM",
    "DOLGADOAZ",
    "DOLGNEM",
    "DOLGALLAMP",
    "DOLGOSTERMIGSZAM",
    "DOLGCSALGAZDNYILVSZAM",
    "DOLGTITULUS",
    "DOLGNEV",
    "DOLGUTONEV",
    "DOLGSZULNEV",
    "DOLGSZULUTONEV",
    "DOLGANYJASZULNEV",
    "DOLGANYJASZULUTONEV",
    "DOLGSZULHELY",
    "DOLGSZULDAT",
    "DOLGTBAZON",
    "DOLGKULFTBNELKUL",
    "BEVKOT",
    "TBJ56",
    "TVADOSZAM",
    "TVNEV",
};

// Maps each sheet descriptor to its table, keeping MABMLapok order; LapokSzama relies on this
// order matching the Darabok counters index for index.
std::vector<db::Table*> LapTablak() {
    std::vector<db::Table*> t;
    for (const MABMLap& l : MABMLapok()) t.push_back(DM1->Component(l.komponens));
    return t;
}

// The header table followed by all sheet tables, for setup steps that apply to every table alike.
std::vector<db::Table*> Mind() {
    std::vector<db::Table*> t{DM1->TableMAB00};
    for (db::Table* l : LapTablak()) t.push_back(l);
    return t;
}

// Text of a TDBEdit or QComboBox with whitespace trimmed; any other widget yields an empty string,
// which RogzitesMehetVizs counts as not filled.
QString Trimmed(const QWidget* w) {
    if (const auto* e = qobject_cast<const TDBEdit*>(w)) return e->Text().trimmed();
    if (const auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText().trimmed();
    return {};
}

// True only for a TDBDateEdit that has date content whose value is not 0; a null pointer or
// another widget type gives false.
bool Datum(const QWidget* w) {
    const auto* e = qobject_cast<const TDBDateEdit*>(w);
    return e && e->HasDateContent() && e->DateValue() != 0;
}

// True for any Jelleg code whose first character is 'H'; an empty code gives false.
bool HJelleg(const std::string& j) { return !j.empty() && j[0] == 'H'; }

}  // namespace

TMABForm::TMABForm(QWidget* parent) : TMABModKeret(parent) {
    setObjectName("MABForm");
    setWindowTitle(QStringLiteral("Havi adó/Havi adóbevallás"));

    // The filter beside the header box.
    GroupBoxSzures = new QGroupBox(QStringLiteral("Szűrés"), this);
    GroupBoxSzures->setObjectName("GroupBoxSzures");
    auto* szures = new QGridLayout(GroupBoxSzures);
    szures->addWidget(new QLabel(QStringLiteral("Hónap :"), GroupBoxSzures), 0, 0);
    ComboBoxHo = new QComboBox(GroupBoxSzures);
    ComboBoxHo->setObjectName("ComboBoxHo");
    for (int i = 1; i <= 12; ++i) ComboBoxHo->addItem(QString::number(i));
    szures->addWidget(ComboBoxHo, 0, 1);
    szures->addWidget(new QLabel(QStringLiteral("Jelleg :"), GroupBoxSzures), 1, 0);
    ComboBoxJelleg = new QComboBox(GroupBoxSzures);
    ComboBoxJelleg->setObjectName("ComboBoxJelleg");
    for (const std::string& j : MABJellegek()) ComboBoxJelleg->addItem(Q(j));
    szures->addWidget(ComboBoxJelleg, 1, 1);
    // The base form's layout is used as a vertical box. GroupBox1 is taken out of it and put in a
    // new top row beside the filter, with stretch 1, so the header box gets the spare width.
    auto* fo = static_cast<QVBoxLayout*>(layout());
    fo->removeWidget(GroupBox1);
    auto* felso = new QHBoxLayout;
    felso->addWidget(GroupBox1, 1);
    felso->addWidget(GroupBoxSzures);
    fo->insertLayout(0, felso);

    // The header box: the key, the employee's names and the page counters.
    db::Table* mab00 = DM1->TableMAB00;
    QGridLayout* g = fejGrid_;
    DBEditTorzsszam = static_cast<TDBEdit*>(KulcsBemenet(g, 0, 0, "Törzsszám (F2) :", mab00, "TORZSSZAM"));
    auto* nev = new TDBText(GroupBox1);
    nev->setObjectName("DBTextNev");
    nev->SetDataSource(DM1->DataSourceMAB00);
    nev->SetDataField("DOLGNEV");
    g->addWidget(nev, 0, 2);
    auto* utonev = new TDBText(GroupBox1);
    utonev->setObjectName("DBTextUtonev");
    utonev->SetDataSource(DM1->DataSourceMAB00);
    utonev->SetDataField("DOLGUTONEV");
    g->addWidget(utonev, 0, 3);
    DBEditHonap = static_cast<TDBEdit*>(KulcsBemenet(g, 1, 0, "Hónap :", mab00, "HONAP"));
    TolEdit = static_cast<TDBDateEdit*>(KulcsBemenet(g, 2, 0, "Időszak :", mab00, "TOL"));
    IgEdit = static_cast<TDBDateEdit*>(MezoBemenet(GroupBox1, mab00, "IG"));
    g->addWidget(IgEdit, 2, 2, Qt::AlignLeft);
    DBComboBox1 = static_cast<TDBComboBox*>(KulcsBemenet(g, 3, 0, "Jelleg :", mab00, "JELLEG"));
    Kulcsok({DBEditTorzsszam, DBEditHonap, TolEdit, IgEdit, DBComboBox1});
    auto* szamlalok = new QHBoxLayout;
    // Builds one caption and counter pair per sheet in MABMLapok order. mid(5) drops exactly the
    // first five characters of the caption, so a caption shorter than that gives an empty label
    // and object name suffix.
    for (const MABMLap& l : MABMLapok()) {
        // The counter of a sheet is its caption without "1908-".
        const QString szamlalo = QString::fromUtf8(l.felirat).mid(5);
        szamlalok->addWidget(new QLabel(szamlalo, GroupBox1));
        auto* db = new QLabel(QStringLiteral("0"), GroupBox1);
        db->setObjectName(QStringLiteral("Darab") + szamlalo);
        db->setFrameShape(QFrame::Panel);
        db->setMinimumWidth(24);
        szamlalok->addWidget(db);
        Darabok.push_back(db);
    }
    szamlalok->addStretch(1);
    g->addLayout(szamlalok, 4, 0, 1, 5);
    g->setColumnStretch(4, 1);

    // Tab 0 is the header and the sheet tabs follow in MABMLapok order; every AktivLap() == 0 test
    // in this form means "header tab".
    const int fej = UjLap(QStringLiteral("1908M (fej)"), mab00, "TableMAB00");
    FejMezok(fej, kFejMezok);
    for (const MABMLap& l : MABMLapok()) {
        db::Table* t = DM1->Component(l.komponens);
        CellaMezok(UjLap(QString::fromUtf8(l.felirat), t, l.komponens), true);
    }
    LabelHint->setText(QStringLiteral("Kiválasztás: 1908M (fej) fülön F2 bill."));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    LabelLap = new QLabel(StatusBar1);
    LabelLap->setObjectName("LabelLap");
    StatusBar1->addWidget(LabelLap, 1);
    fo->addWidget(StatusBar1);

    // The combos refilter only after the first show, so filling them here and the blocked index
    // changes in FormShow do not refilter early.
    for (QComboBox* c : {ComboBoxHo, ComboBoxJelleg}) {
        c->installEventFilter(this);
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (shown_) ComboBoxHoJellegChange();
        });
    }
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

    pick_ = new TKivalasztSQLForm(this);
    // The tables are borrowed before the masks and type checks below touch their fields.
    TableNyitZar(TablesOpen);
    // Presentation of the header's fields, and of the dates of every table.
    Maszkok(*mab00, {
                        {"TORZSSZAM", "99999999999;0; ", "Törzsszám"},
                        {"ADOSZAM", "", "Adószám"},
                        {"DOLGNEV", "", "Vezetéknév"},
                        {"DOLGUTONEV", "", "Utónév"},
                        {"HONAP", "99;0; ", "Hónap"},
                        {"JELLEG", "", "Jelleg"},
                        {"TOL", "", "Tól"},
                        {"IG", "", "Ig"},
                        {"CEGADOSZAM", "99999999999;0; ", ""},
                        {"DOLGADOSZAM", "99999999999;0; ", ""},
                        {"DOLGTULKOZADOSZAM", "99999999999;0; ", ""},
                        {"TVADOSZAM", "99999999999;0; ", ""},
                        {"CEGADOAZ", "9999999999;0; ", ""},
                        {"DOLGADOAZ", "9999999999;0; ", ""},
                        {"DOLGNEM", "9;0; ", ""},
                        {"DOLGOSTERMIGSZAM", "9999999;0; ", ""},
                        {"DOLGCSALGAZDNYILVSZAM", "99999999;0; ", ""},
                        {"DOLGTBAZON", "999999999;0; ", ""},
                    });
    DatumMaszk(Mind());
    MezoTipusEllenorzes(Mind());
    SorFeliratok();
    // The command box is titled after the active tab; PageControl1Change keeps it in step.
    GroupBox2->setTitle(PageControl1->tabText(0) + " parancsok");
}

TMABForm::~TMABForm() { FormClose(); }

// Any value other than TablesOpen returns the borrowed tables. Otherwise the employee and company
// tables are borrowed read-only, the header table with the month/Jelleg filter, and each sheet
// with DM1's MABFilter.
void TMABForm::TableNyitZar(int n) {
    if (n != TablesOpen) {
        Tables().GiveBack();
        return;
    }
    Tables().Borrow(
        {{&TDM1::TableDolgozo, {LoanAccess::ReadOnly}}, {&TDM1::TableCegek, {LoanAccess::ReadOnly}}});
    Tables().Borrow(*DM1->TableMAB00,
                    {.onFilter = [this](db::Dataset& ds, bool& accept) { MAB00hoJellegFilter(ds, accept); }});
    for (db::Table* lap : LapTablak())
        Tables().Borrow(*lap, {.onFilter = DM1->FilterHandler(&TDM1::MABFilter)});
}

// FormShow sets shown_, so only the first show initialises the filter.
void TMABForm::showEvent(QShowEvent* event) {
    TMABModKeret::showEvent(event);
    if (!shown_) FormShow();
}

// Starts the filter at the highest HONAP among all headers, read as the last row of an ascending
// query. With no rows or a maximum below 1 it uses month 1, and it caps at 12; e.g. a maximum of
// 14 selects index 11. The combos' signals are blocked so ComboBoxHoJellegChange runs exactly
// once, explicitly, at the end.
void TMABForm::FormShow() {
    shown_ = true;
    // The highest month of the headers.
    int ho = 1;
    db::Query q;
    q.DatabaseName = DM1->TableMAB00->DatabaseName;
    q.SetSQL("Select HONAP From " + db::SqlName(DM1->TableMAB00->TableName) + " Order By HONAP");
    q.Open();
    if (!q.Eof()) {
        q.Last();
        ho = std::max(1, int(q.FieldByName("HONAP").AsInteger()));
    }
    q.Close();
    const QSignalBlocker b1(ComboBoxHo), b2(ComboBoxJelleg);
    ComboBoxHo->setCurrentIndex(std::min(ho, 12) - 1);
    ComboBoxJelleg->setCurrentIndex(0);
    PageControl1->setCurrentIndex(0);
    ComboBoxHoJellegChange();
}

// --- Filter, counts, refresh ---------------------------------------------------------

void TMABForm::MAB00hoJellegFilter(db::Dataset& ds, bool& accept) {
    // Keeps only the headers whose month and Jelleg equal ho_ and jelleg_; ComboBoxHoJellegChange
    // sets both before it refilters.
    accept = ds.FieldByName("HONAP").AsInteger() == ho_ && ds.FieldByName("JELLEG").AsString() == jelleg_;
}

// ho_ and jelleg_ must be updated before Refilter, since the filter reads them. The header then
// goes to its first record, and the sheets and counters follow it. Any pending mode is reset to
// Browse.
void TMABForm::ComboBoxHoJellegChange() {
    ho_ = ComboBoxHo->currentText().toInt();
    jelleg_ = ComboBoxJelleg->currentText().toStdString();
    db::Table& mab00 = *DM1->TableMAB00;
    TableLoan::Refilter(mab00);
    mab00.First();
    TablakFrissitese();
    LapokSzama();
    mode_ = Browse;
    Bongeszes();
}

// Ignored outside Browse; while editing, Szerkesztes hides every other tab.
void TMABForm::PageControl1Change() {
    if (mode_ != Browse) return;
    GroupBox2->setTitle(PageControl1->tabText(AktivLap()) + " parancsok");
    TablakFrissitese();
    Bongeszes();
    StatuszSor();
}

// Refreshes only tables that are active and in Browse, so a record being inserted or edited is not
// discarded. With elsoLap, each refreshed sheet also returns to its first record.
void TMABForm::TablakFrissitese(bool elsoLap) {
    db::Table& mab00 = *DM1->TableMAB00;
    if (mab00.Active() && mab00.State() == db::DatasetState::Browse) mab00.Refresh();
    for (db::Table* lap : LapTablak()) {
        if (!lap->Active() || lap->State() != db::DatasetState::Browse) continue;
        lap->Refresh();
        if (elsoLap) lap->First();
    }
}

// Counts, for each sheet, the records matching the header's full key (employee number, month,
// Jelleg, from and to dates). With no header record, and not inserting one, every counter shows 0.
void TMABForm::LapokSzama() {
    db::Table& mab00 = *DM1->TableMAB00;
    const bool fej = mab00.Active() && (!mab00.IsEmpty() || mab00.State() == db::DatasetState::Insert);
    std::vector<db::Table*> lapok = LapTablak();
    for (size_t i = 0; i < lapok.size(); ++i) {
        long long darab = 0;
        if (fej) {
            db::Query q;
            q.DatabaseName = mab00.DatabaseName;
            q.SetSQL("Select Count (TORZSSZAM) As DARAB From " + db::SqlName(lapok[i]->TableName) +
                     " Where TORZSSZAM = :Ptorzsszam And HONAP = :Phonap And JELLEG = :Pjelleg"
                     " And TOL = :Ptol And IG = :Pig");
            q.ParamByName("Ptorzsszam").SetAsString(mab00.FieldByName("TORZSSZAM").AsString());
            q.ParamByName("Phonap").SetAsInteger(mab00.FieldByName("HONAP").AsInteger());
            q.ParamByName("Pjelleg").SetAsString(mab00.FieldByName("JELLEG").AsString());
            q.ParamByName("Ptol").SetAsDate(mab00.FieldByName("TOL").AsDateTime());
            q.ParamByName("Pig").SetAsDate(mab00.FieldByName("IG").AsDateTime());
            q.Open();
            darab = q.FieldByName("DARAB").AsInteger();
            q.Close();
        }
        // Index i refers to the same sheet in lapok and in Darabok, because both were built from
        // MABMLapok in the same order.
        Darabok[i]->setText(QString::number(darab));
    }
    StatuszSor();
}

// Shows the active table's record count only in Browse; while inserting or editing, or with an
// inactive table, it shows 0.
void TMABForm::StatuszSor() {
    db::Table* t = AktivTabla();
    const int n = t && t->Active() && t->State() == db::DatasetState::Browse ? t->RecordCount() : 0;
    LabelLap->setText(QStringLiteral("Lap : %1").arg(n));
}

// After any code from OpPost to OpForward10, the tables are refreshed; the sheets return to their
// first record only when the header tab is active.
bool TMABForm::TablakMuvelet(int kod) {
    const bool r = TMABModKeret::TablakMuvelet(kod);
    if (kod >= OpPost && kod <= OpForward10) {
        TablakFrissitese(AktivLap() == 0);
        StatuszSor();
    }
    return r;
}

void TMABForm::Frissites() {
    LapokSzama();
    RekordGombok();
}

// --- States ---------------------------------------------------------------------------

bool TMABForm::FelvitelEngedelyezett() const {
    return AktivLap() == 0 || (DM1->TableMAB00->Active() && !DM1->TableMAB00->IsEmpty());
}

// The month input stays disabled because a new header takes its month from the filter in
// RekordFeltoltFej.
void TMABForm::Bongeszes() {
    TMABModKeret::Bongeszes();
    GroupBoxSzures->setEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(DBEditTorzsszam), static_cast<QWidget*>(TolEdit),
                       static_cast<QWidget*>(IgEdit), static_cast<QWidget*>(DBComboBox1)})
        w->setEnabled(true);
    DBEditHonap->setEnabled(false);
}

// Disables the filter and hides all tabs but the active one, so neither the filter nor the tab can
// change while a record is open.
void TMABForm::Szerkesztes() {
    TMABModKeret::Szerkesztes();
    GroupBoxSzures->setEnabled(false);
    const int aktiv = AktivLap();
    for (int i = 0; i < PageControl1->count(); ++i)
        if (i != aktiv) PageControl1->setTabVisible(i, false);
}

// --- Records --------------------------------------------------------------------------

void TMABForm::Felvitel() {
    if (!FelvitelEngedelyezett()) return;
    const int lap = AktivLap();
    mode_ = Insert;
    Szerkesztes();
    TablakMuvelet(OpAppend);
    if (lap == 0) {
        GroupBox1->setEnabled(true);
        DBEditHonap->setEnabled(false);
        DBEditTorzsszam->setFocus();
        LapokSzama();
        return;
    }
    RekordFeltoltLap(*AktivTabla());
    if (!Lapok()[lap].inputs.empty()) Lapok()[lap].inputs.front()->setFocus();
}

// An empty table means there is nothing to edit. On the header tab every key input is disabled, so
// an edit can never change the key the sheets are counted and filtered by.
void TMABForm::Modositas() {
    if (TablakMuvelet(OpIsEmpty)) return;
    const int lap = AktivLap();
    mode_ = Edit;
    Szerkesztes();
    TablakMuvelet(OpEdit);
    if (lap == 0) {
        GroupBox1->setEnabled(true);
        for (QWidget* w : {static_cast<QWidget*>(DBEditTorzsszam), static_cast<QWidget*>(DBEditHonap),
                           static_cast<QWidget*>(TolEdit), static_cast<QWidget*>(IgEdit),
                           static_cast<QWidget*>(DBComboBox1)})
            w->setEnabled(false);
    }
    if (!Lapok()[lap].inputs.empty()) Lapok()[lap].inputs.front()->setFocus();
}

// Sheet records are always accepted. A header needs a non-blank employee number, month and Jelleg,
// and two non-zero dates.
bool TMABForm::RogzitesMehetVizs() const {
    if (AktivLap() != 0) return true;
    return !Trimmed(DBEditTorzsszam).isEmpty() && !Trimmed(DBEditHonap).isEmpty() && Datum(TolEdit) &&
           Datum(IgEdit) && !Trimmed(DBComboBox1).isEmpty();
}

void TMABForm::Postazas() {
    if (!RogzitesKerdes()) return;
    try {
        TablakMuvelet(OpPost);
    } catch (const db::AbortError&) {
        return;  // the data module told the user; the record is still typed
    }
    // Reached only when the post succeeded; on AbortError the form stays in editing mode with the
    // record still open.
    mode_ = Browse;
    Bongeszes();
    LapokSzama();
}

// megsemFut_ is true only while these cancel steps run. After discarding, the sheets return to
// their first record only if the header tab is active.
void TMABForm::Megsem() {
    megsemFut_ = true;
    TablakElvetese();
    TablakFrissitese(AktivLap() == 0);
    Bongeszes();
    LapokSzama();
    megsemFut_ = false;
}

// The question defaults to No, so only an explicit Yes deletes. On the header tab the whole header
// with its sheets is removed; on a sheet only the current record.
void TMABForm::Torles() {
    if (TablakMuvelet(OpIsEmpty)) {
        ui::ShowMessage(QStringLiteral("Üres az adatbázis!"));
        return;
    }
    const bool fej = AktivLap() == 0;
    const QString kerdes =
        fej ? QStringLiteral("Valóban törölni szeretné a rekordot és a hozzá tartozó összes lapot?")
            : QStringLiteral("Valóban törölni szeretné a rekordot?");
    if (ui::MessageBox(kUzenet, kerdes, ui::Icon::Question, ui::Yes | ui::No, ui::No) != ui::Yes) return;
    if (fej)
        FejTorlese();
    else
        TablakMuvelet(OpDelete);
    TablakFrissitese(fej);
    LapokSzama();
    RekordGombok();
    BitBtn5->setEnabled(FelvitelEngedelyezett());
}

// The transaction covers the header and all sheets. Each sheet in MABTorlesiSorrend order is
// deleted record by record until it shows no rows, and only then the header itself. Any
// std::exception skips the commit and is passed to HandleApplicationException.
void TMABForm::FejTorlese() {
    TablakFrissitese();
    std::vector<db::Table*> tablak{DM1->TableMAB00};
    for (db::Table* lap : MABTorlesiSorrend()) tablak.push_back(lap);
    try {
        db::Transaction tx(tablak);
        for (db::Table* lap : MABTorlesiSorrend())
            while (!lap->IsEmpty()) lap->Delete();
        DM1->TableMAB00->Delete();
        tx.Commit();
    } catch (const std::exception&) {
        db::HandleApplicationException(std::current_exception());
    }
}

// --- Fill -----------------------------------------------------------------------------

void TMABForm::RekordFeltoltFej() {
    db::Table& t = *DM1->TableMAB00;
    const auto set = [&t](const char* field, const std::string& v) { t.FieldByName(field).SetAsString(v); };
    if (t.FieldByName("HONAP").IsNull()) t.FieldByName("HONAP").SetAsInteger(ho_);
    if (t.FieldByName("JELLEG").AsString().empty()) set("JELLEG", "E");
    if (LocateCompany()) {
        const db::Table& c = *DM1->TableCegek;
        const std::string nev = c.FieldByName("CG_NEV").AsString();
        const std::string evAdoaz = c.FieldByName("CG_EVADOAZ").AsString();
        set("CEGNEV", nev);
        set("CEGADOSZAM", c.FieldByName("CG_ADOSZAM").AsString());
        set("CEGADOAZ", evAdoaz);
        if (!evAdoaz.empty()) {
            const EVNev n = EVTulajdonosNeve();
            set("CEGTITULUS", n.titulus);
            set("CEGCSALADINEV", n.family);
            set("CEGUTONEV", n.given);
            set("CEGNEV", "");
        }
    }
    db::Table& dg = *DM1->TableDolgozo;
    if (!dg.Locate("DG_TORZSSZAM", db::Variant(t.FieldByName("TORZSSZAM").AsString()))) return;
    // The record as the version valid in the header's month holds it.
    const MABDolgozoHonap honap(int(t.FieldByName("HONAP").AsInteger()));
    const auto d = [](const char* field) { return MABDg(field); };
    // ADOSZAM always gets the id. Both target fields are cleared first, then an 11-character id
    // goes to DOLGADOSZAM and any other length to DOLGADOAZ; e.g. a 10-character id leaves
    // DOLGADOSZAM empty.
    const std::string adoaz = dg.FieldByName("DG_ADOAZ").AsString();  // the headers' key, as the run's
    set("ADOSZAM", adoaz);
    set("DOLGADOSZAM", "");
    set("DOLGADOAZ", "");
    set(adoaz.size() == 11 ? "DOLGADOSZAM" : "DOLGADOAZ", adoaz);
    set("DOLGNEM", d("DG_NEM"));
    set("DOLGALLAMP", Q(d("DG_ALLAMP")).toUpper().toStdString());
    set("DOLGOSTERMIGSZAM", d("DG_OSTERMIGSZAM"));
    set("DOLGCSALGAZDNYILVSZAM", d("DG_CSALGAZDNYILVSZAM"));
    set("DOLGTITULUS", d("DG_TITULUS"));
    // Each source name is split into family and given parts by SplitName and written to its pair
    // of header fields.
    const struct {
        const char* forras;
        const char* csalad;
        const char* uto;
    } kNevek[] = {{"DG_NEV", "DOLGNEV", "DOLGUTONEV"},
                  {"DG_LEANYKNEV", "DOLGSZULNEV", "DOLGSZULUTONEV"},
                  {"DG_ANYJANEV", "DOLGANYJASZULNEV", "DOLGANYJASZULUTONEV"}};
    for (const auto& n : kNevek) {
        const NameParts p = SplitName(d(n.forras));
        set(n.csalad, p.family);
        set(n.uto, p.given);
    }
    set("DOLGSZULHELY", d("DG_SZULHELY"));
    // The birth date is copied as a value rather than through the string setter used for the other
    // fields.
    t.FieldByName("DOLGSZULDAT").SetValue(MABDolgozo().Value("DG_SZULDAT"));
    set("DOLGTBAZON", d("DG_TAJSZ"));
    set("TVADOSZAM", d("DG_TARSASZ"));
    set("TVNEV", d("DG_TARSNEV"));
}

// Copies the header's key into the new sheet record, but only into fields that are still null.
// FindField skips any ALKMIN field a sheet lacks. A blank DG_NYUGALKMIN2 becomes "0" and a blank
// DG_ALKMINADATSZ becomes "20".
void TMABForm::RekordFeltoltLap(db::Table& lap) {
    db::Table& fej = *DM1->TableMAB00;
    for (const char* k : {"TORZSSZAM", "ADOSZAM", "HONAP", "JELLEG", "TOL", "IG"})
        if (lap.FieldByName(k).IsNull()) lap.FieldByName(k).SetValue(fej.FieldByName(k).Value());
    db::Table& dg = *DM1->TableDolgozo;
    if (!dg.Locate("DG_TORZSSZAM", db::Variant(lap.FieldByName("TORZSSZAM").AsString()))) return;
    const auto set = [&lap](const char* field, const std::string& v) {
        if (db::Field* f = lap.FindField(field)) f->SetAsString(v);
    };
    const MABDolgozoHonap honap(int(lap.FieldByName("HONAP").AsInteger()));
    const std::string nyug = MABDg("DG_NYUGALKMIN2");
    const std::string alkmin = MABDg("DG_ALKMINADATSZ");
    set("ALKMIN1", nyug.empty() ? "0" : nyug);
    set("ALKMIN2", alkmin.empty() ? "20" : alkmin);
    set("ALKMIN3", BelepesKod());
    set("ALKMIN4", FixEgesz(int(MABDolgozo().Num("DG_JSORSZADATSZ")), 3));
}

// --- Inputs ---------------------------------------------------------------------------

std::vector<QString> TMABForm::Ertekek(db::Table* table, const std::string& field) const {
    if (field == "JELLEG") {
        std::vector<QString> v;
        for (const std::string& j : MABJellegek()) v.push_back(Q(j));
        return v;
    }
    if (table == DM1->TableMAB00) {
        if (field == "BEVKOT") return {"", "T"};
        if (field == "DOLGNEM") return {"", "1", "2"};
        if (field == "DOLGKULFOLDI" || field == "TBJ56" || field == "DOLGKULFTBNELKUL") return {"", "X"};
    }
    // Column G of the simplified employment rows.
    if (table == DM1->TableMAB13 && field.size() == 5 && field.back() == 'G') return {"", "I", "N"};
    return {};
}

// On the header, only the two state fields are uppercased. On other tables, a field of size 1 to 5
// is uppercased unless it is listed; e.g. S541B keeps the case as typed, and a field of size 0 is
// never uppercased.
bool TMABForm::Nagybetus(db::Table* table, const std::string& field) const {
    if (table == DM1->TableMAB00) return field == "DOLGALLAMP" || field == "DOLGKULFOLDIALLAM";
    // Codes and marks are capitals; the dependants' two marks, the two
    // fields of row 541-542 and the uninsured mark are taken as typed.
    static const std::set<std::string> kiveve = {"S350C", "S351C", "S352C",          "S353C",      "S354C",
                                                 "S350D", "S351D", "S352D",          "S353D",      "S354D",
                                                 "S541B", "S542B", "NEMBIZTOSITOTT", "ADOKEDVJOGC"};
    const int size = Meret(table, field);
    return size > 0 && size <= 5 && !kiveve.count(field);
}

// Leaving an input matters only while inserting or editing.
void TMABForm::BemenetElhagyas(QWidget* input) {
    if (mode_ == Browse) return;
    if (input == DBEditTorzsszam) DBEditExit();
    if (input == DBComboBox1) DBComboBox1Exit();
}

// A blank number does nothing. An unknown number shows a message and clears the key. An employee
// with both DG_ADOAZ and DG_ALKMINADATSZ filled fills the header. Otherwise each missing field
// gets its own message, the key is cleared, and every employee field of the header is emptied. In
// every non-blank case the counters and edit state are updated afterwards.
void TMABForm::DBEditExit() {
    const QString szam = DBEditTorzsszam->Text().trimmed();
    if (szam.isEmpty()) return;
    db::Table& t = *DM1->TableMAB00;
    db::Table& dg = *DM1->TableDolgozo;
    const auto torol = [this, &t] {
        t.FieldByName("TORZSSZAM").Clear();
        DBEditTorzsszam->setFocus();
    };
    if (!dg.Locate("DG_TORZSSZAM", db::Variant(szam.toStdString()))) {
        ui::ShowMessage(QStringLiteral("Ilyen törzsszam nem létezik!"));
        torol();
    } else if (!dg.FieldByName("DG_ADOAZ").IsNull() && !dg.FieldByName("DG_ALKMINADATSZ").IsNull()) {
        RekordFeltoltFej();
    } else {
        if (dg.FieldByName("DG_ADOAZ").IsNull()) {
            ui::ShowMessage(QString::fromStdString("A dolgozó " + DolgozoMezoje("DG_ADOAZ") +
                                                   " nincs kitöltve, ezért a dolgozó adóbevallása nem "
                                                   "készíthető el!"));
            torol();
        }
        if (dg.FieldByName("DG_ALKMINADATSZ").IsNull()) {
            ui::ShowMessage(QString::fromStdString("A dolgozó " + DolgozoMezoje("DG_ALKMINADATSZ") +
                                                   " nincs kitöltve, ezért a dolgozó adóbevallása nem "
                                                   "készíthető el!"));
            torol();
        }
        for (const char* f : kDolgozoMezok) t.FieldByName(f).Clear();
    }
    LapokSzama();
    SzerkesztesChange();
}

// HELYESBITES is "H" exactly when the Jelleg starts with 'H', and empty otherwise.
void TMABForm::DBComboBox1Exit() {
    db::Table& t = *DM1->TableMAB00;
    t.FieldByName("HELYESBITES").SetAsString(HJelleg(t.FieldByName("JELLEG").AsString()) ? "H" : "");
}

// --- Pick lists -----------------------------------------------------------------------

void TMABForm::BrowsePick() {
    if (AktivLap() != 0) return;
    db::Table& t = *DM1->TableMAB00;
    std::vector<db::Field*> mezok;
    for (const char* f : {"TORZSSZAM", "ADOSZAM", "DOLGNEV", "DOLGUTONEV", "HONAP", "JELLEG", "TOL", "IG"})
        mezok.push_back(&t.FieldByName(f));
    pick_->KivalasztSQLBeallit(
        t, mezok, {73, 73, 336, 336, 60, 60, 63, 63}, "Where HONAP = :Honap AND JELLEG = :Jelleg", 1,
        {{"Honap", db::Variant(static_cast<long long>(ho_))}, {"Jelleg", db::Variant(jelleg_)}});
    ui::ShowModal(*pick_);
    TablakFrissitese();
    LapokSzama();
    RekordGombok();
}

// Only the employee number input has a pick list. If nothing is chosen, the header is untouched. A
// choice sets only TORZSSZAM here; RekordFeltoltFej is not called.
void TMABForm::InputPick(QWidget* input) {
    if (input != DBEditTorzsszam) return;
    db::Table& dg = *DM1->TableDolgozo;
    pick_->KivalasztSQLBeallit(dg, {&dg.FieldByName("DG_TORZSSZAM"), &dg.FieldByName("DG_NEV")}, {73, 336},
                               "", 0);
    ui::ShowModal(*pick_);
    if (!pick_->ErtekAtadSQL()) return;
    DM1->TableMAB00->FieldByName("TORZSSZAM").SetAsString(dg.FieldByName("DG_TORZSSZAM").AsString());
    LapokSzama();
}

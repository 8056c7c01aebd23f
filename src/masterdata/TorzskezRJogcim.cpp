/*
 * Builds the standing pay item form on DM1->TableRJogcim from four control tables, a head row and
 * three tabs, and guards changes to items that already computed months used. Modositas keeps the
 * kFeltetelek fields as editing starts; PostRecord compares them at save time and, through
 * RendszeresTetelKerdes and the months RendszeresTetelHonapjai returns, asks before the base save.
 * DeleteRecord asks the same way before the base delete. Empty sequence number, amount and
 * percentage become 0 both on a new record and before every post.
 */
#include "masterdata/TorzskezRJogcim.h"

#include <QGridLayout>
#include <QTabWidget>

#include "controls/DBControls.h"
#include "controls/DBKinds.h"
#include "core/DataModule1.h"
#include "core/DateEditCheck.h"
#include "core/FormTables.h"
#include "core/StartValues.h"
#include "core/SzamfejtettHonapok.h"
#include "core/helpers/RecordFilters.h"
#include "platform/ui/ControlKinds.h"
#include "platform/ui/Dialogs.h"

namespace {

using F = TTorzskezRJogcimForm;

// clang-format off
const ui::ControlRow<F> kHead[] = {
//   member              kind             name                        caption or field              cell          tag
    {&F::RJ_DGTORZSSZAM, DBEdit,          "RJ_DGTORZSSZAM",           "RJ_DGTORZSSZAM",             {0, 1},       1},
    {{},                 DBText,          "RJ_szarmDGTORZSSZAMDGNEV", "RJ_szarmDGTORZSSZAMDGNEV",   {0, 2}},
    {&F::PageControl1,   ui::PageControl, "PageControl1",             "",                           {1, 0, 1, 3}},
    {&F::TabSheet1,      ui::TabPage,     "TabSheet1",                "Általános"},
    {&F::TabSheet2,      ui::TabPage,     "TabSheet2",                "Kedvezményezett"},
    {&F::TabSheet3,      ui::TabPage,     "TabSheet3",                "Bérfeladás"},
};

const ui::ControlRow<F> kAltalanos[] = {
    {&F::RJ_JCKOD,       DBEdit,          "RJ_JCKOD",                 "RJ_JCKOD",                   {0, 1}},
    {{},                 DBText,          "RJ_szarmJCKODJCNEV",       "RJ_szarmJCKODJCNEV",         {0, 2}},
    {&F::RJ_SORSZAM,     DBEdit,          "RJ_SORSZAM",               "RJ_SORSZAM",                 {1, 1}},
    {&F::RJ_OSSZEG,      DBEdit,          "RJ_OSSZEG",                "RJ_OSSZEG",                  {2, 1}},
    {&F::RJ_SZAZ,        DBEdit,          "RJ_SZAZ",                  "RJ_SZAZ",                    {3, 1}},
    {{},                 DBEdit,          "RJ_TELJOSSZ",              "RJ_TELJOSSZ",                {4, 1}},
    {{},                 DBEdit,          "RJ_MIN",                   "RJ_MIN",                     {5, 1}},
    {{},                 DBEdit,          "RJ_EDDIGLEVONT",           "RJ_EDDIGLEVONT",             {6, 1}},
    {{},                 DBEdit,          "RJ_HATAROZAT",             "RJ_HATAROZAT",               {7, 1}},
    {{},                 DBEdit,          "RJ_HATRALEK",              "RJ_HATRALEK",                {8, 1}},
    {&F::RJ_KEZD,        DBDateEdit,      "RJ_KEZD",                  "RJ_KEZD",                    {9, 1}},
    {&F::RJ_VEG,         DBDateEdit,      "RJ_VEG",                   "RJ_VEG",                     {10, 1},      2},
    {{},                 DBEdit.Hidden(), "RJ_SZAMLASZ",              "RJ_SZAMLASZ",                {11, 1}},
};

const ui::ControlRow<F> kKedvezmenyezett[] = {
    {&F::RJ_KEDVNEV,     DBEdit,          "RJ_KEDVNEV",               "RJ_KEDVNEV",                 {0, 1}},
    {{},                 DBEdit,          "RJ_KEDVIRSZ",              "RJ_KEDVIRSZ",                {1, 1}},
    {{},                 DBEdit,          "RJ_KEDVVAROS",             "RJ_KEDVVAROS",               {2, 1}},
    {{},                 DBEdit,          "RJ_KEDVUTCA",              "RJ_KEDVUTCA",                {3, 1}},
    {{},                 DBEdit,          "RJ_KEDVHAZSZ",             "RJ_KEDVHAZSZ",               {4, 1}},
    {{},                 DBEdit,          "RJ_KEDVSZAMLASZ",          "RJ_KEDVSZAMLASZ",            {5, 1},       3},
};

const ui::ControlRow<F> kBerfeladas[] = {
    {&F::RJ_MUNKSZAM,    DBEdit,          "RJ_MUNKSZAM",              "RJ_MUNKSZAM",                {0, 1}},
    {{},                 DBEdit,          "RJ_GYUJTO",                "RJ_GYUJTO",                  {1, 1},       4},
};
// clang-format on

// What the saved months computed with: the item itself (its code and number)
// and its terms, the amount, percentage, beneficiary and account.
const char* const kFeltetelek[] = {"RJ_JCKOD",     "RJ_SORSZAM",     "RJ_OSSZEG",    "RJ_SZAZ",
                                   "RJ_KEDVNEV",   "RJ_KEDVIRSZ",    "RJ_KEDVVAROS", "RJ_KEDVUTCA",
                                   "RJ_KEDVHAZSZ", "RJ_KEDVSZAMLASZ"};

// "2019. január, március–november": the months by name, a run of months as one.
std::string HonapSzakaszok(const std::vector<int>& honapok) {
    // Expects ascending months; each run of consecutive months collapses to its first and last
    // name. For {1, 3, 4, 5}: the first pass finds no run at 1 and adds its name alone; the second
    // extends j from 3 to 5 and adds the name of 3, a dash and the name of 5. A month out of order
    // starts a new part.
    std::string s;
    for (size_t i = 0; i < honapok.size();) {
        size_t j = i;
        while (j + 1 < honapok.size() && honapok[j + 1] == honapok[j] + 1) ++j;
        s += (s.empty() ? "" : ", ") + HonapNevek({honapok[i]});
        if (j > i) s += "–" + HonapNevek({honapok[j]});
        i = j + 1;
    }
    return FeldolgozasiEv + ". " + s;
}

}  // namespace

std::string RendszeresTetelKerdes(const std::string& kod, const std::vector<int>& honapok, bool torles) {
    // An empty result is what callers read as nothing to ask, so an item no saved month used is
    // saved or deleted without a question.
    if (honapok.empty()) return {};
    // DeductionCode picks the verb: deducted for a deduction code, paid out for any other.
    const std::string mit = "A tételt a " + HonapSzakaszok(honapok) + " havi számfejtések már " +
                            (DeductionCode(kod) ? "levonták" : "kifizették") + "; ";
    // The delete wording advises ending the item with its end date instead; the change wording
    // advises ending it and adding a new one.
    if (torles)
        return mit +
               "ha ezeket a hónapokat újra számfejti, a tétel nélkül számol. Ha a tétel csak egy későbbi "
               "naptól nem érvényes, törlés helyett zárja le (Vége). Valóban törli?";
    return mit +
           "ha ezeket a hónapokat újra számfejti, az új adatokkal számol. Ha a változás csak egy későbbi "
           "naptól érvényes, a tételt zárja le (Vége), és vegyen fel újat. Így rögzíti?";
}

TTorzskezRJogcimForm::TTorzskezRJogcimForm(QWidget* parent) : MaintenanceForm(DM1->TableRJogcim, parent) {
    setObjectName("TorzskezRJogcimForm");
    setWindowTitle(QStringLiteral("Törzskezelés/Rendszeres jogcím"));

    // The head must be built first: building kHead is what creates PageControl1 and the TabSheet
    // pages the next three tables are placed on.
    QWidget* head = TablePage();
    ui::ControlBuilder b = FormBuilder(DM1->DataSourceRJogcim);
    b.Build(*this, head, kHead);
    b.Build(*this, TabSheet1, kAltalanos);
    b.Build(*this, TabSheet2, kKedvezmenyezett);
    b.Build(*this, TabSheet3, kBerfeladas);
    // Column 2, where kAltalanos puts the code's looked-up name, takes the spare width on each
    // tab, so the edits keep their size.
    for (QWidget* page : {TabSheet1, TabSheet2, TabSheet3}) ui::PageGrid(page)->setColumnStretch(2, 1);

    // Registers every data and date edit built on any page with the base, including the rows built
    // without a member pointer.
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<TDBEdit*>(w) || qobject_cast<TDBDateEdit*>(w)) AddBuilt(w);
    // The employee number must exist as DG_TORZSSZAM in DM1->TableDolgozo; no label is passed
    // because the DBText beside the edit already shows the name.
    AddRecordCode(RJ_DGTORZSSZAM, nullptr, 5, DM1->TableDolgozo, "DG_TORZSSZAM", 73, "DG_NEV", 336,
                  QStringLiteral("Ilyen törzsszam nem létezik!"), false, "DG_MHKOD", 43);
    AddRecordCode(RJ_JCKOD, nullptr, 4, DM1->TableJogcim, "JC_KOD", 37, "JC_NEV", 226,
                  QStringLiteral("Ilyen kód nem létezik!"), false);
    // Leaving either date runs DateEditExitCheck on that edit.
    for (TDBDateEdit* date : {RJ_KEZD, RJ_VEG}) {
        date->OnExit = [this, date] { DBDateEditExit(date); };
        // A date alone (an order ended by its "Vége") is a change to save.
        date->OnChange = [this] { SzerkesztesChange(); };
    }

    Member m;
    m.trimmedKey = "RJ_DGTORZSSZAM";
    m.keyEdits = {RJ_DGTORZSSZAM};
    m.required = {RJ_DGTORZSSZAM, RJ_JCKOD, RJ_SORSZAM, RJ_OSSZEG, RJ_SZAZ};
    m.insertFocus = RJ_DGTORZSSZAM;
    m.editFocus = RJ_JCKOD;
    m.saveTag = 4;
    m.pickKind = 6;
    m.pickColumns = {{"RJ_DGTORZSSZAM", 73}, {"RJ_DGNEV", 336}, {"RJ_JCKOD", 37}};
    m.listButton = false;
    m.pages = PageControl1;
    // The looked-up tables read-only, before the standing items open them.
    m.tables = {{&TDM1::TableJogcim, {LoanAccess::ReadOnly}},
                {&TDM1::TableDolgozo, {LoanAccess::ReadOnly}},
                {&TDM1::TableRJogcim}};
    FormCreate(std::move(m));
}

// Only null fields are set, so typed or loaded values stay; runs both for a new record and before
// every post, so a field emptied while typing is stored as 0.
void TTorzskezRJogcimForm::RJogcimAlapertek() {
    for (const char* field : {"RJ_SORSZAM", "RJ_OSSZEG", "RJ_SZAZ"}) {
        db::Field& f = Table().FieldByName(field);
        if (f.IsNull()) f.SetAsInteger(0);
    }
}

void TTorzskezRJogcimForm::NewRecordDefaults() { RJogcimAlapertek(); }

void TTorzskezRJogcimForm::BeforePost() {
    // The employee's name as it is when the item is made; a change of the
    // item or of the employee later leaves it.
    if (Mode() == Insert)
        Table()
            .FieldByName("RJ_DGNEV")
            .SetAsString(Table().FieldByName("RJ_szarmDGTORZSSZAMDGNEV").AsString());
    RJogcimAlapertek();
}

void TTorzskezRJogcimForm::Modositas() {
    // The snapshot is taken only if the base call left the form in Edit mode; an empty elozo_
    // tells PostRecord there is nothing to compare.
    MaintenanceForm::Modositas();
    // The terms the saved months used, as the record held them before typing.
    elozo_.clear();
    if (Mode() != Edit) return;
    for (const char* f : kFeltetelek) elozo_[f] = Table().FieldByName(f).AsString();
    // The number as it was before typing, so the months are looked up for the item as stored even
    // if RJ_SORSZAM itself was changed.
    elozoSorszam_ = Table().FieldByName("RJ_SORSZAM").AsInteger();
}

bool TTorzskezRJogcimForm::PostRecord() {
    // Inserts, and edits without a snapshot, go straight to the base save.
    if (Mode() == Edit && !elozo_.empty()) {
        bool valtozott = false;
        // Compared as text: an amount changed from 5000 to 6000 sets valtozott, while a change of
        // only the dates or the posting fields leaves it false and saves without asking.
        for (const char* f : kFeltetelek)
            valtozott = valtozott || Table().FieldByName(f).AsString() != elozo_[f];
        // The old code is used for both the month lookup and the verb, so changing the code itself
        // still finds the months of the item as stored.
        const std::string kod = elozo_["RJ_JCKOD"];
        const std::string kerdes =
            valtozott ? RendszeresTetelKerdes(
                            kod,
                            RendszeresTetelHonapjai(Table().FieldByName("RJ_DGTORZSSZAM").AsString(), kod,
                                                    elozoSorszam_),
                            false)
                      : std::string();
        // No is the default button; answering it returns false, which leaves the typed values in
        // place to be changed or cancelled.
        if (!kerdes.empty() && !Ask(QString::fromStdString(kerdes), ui::Icon::Warning, ui::No)) return false;
    }
    return MaintenanceForm::PostRecord();
}

void TTorzskezRJogcimForm::DeleteRecord() {
    const db::Table& t = Table();
    const std::string kod = t.FieldByName("RJ_JCKOD").AsString();
    // Reads the record as it stands; the warning is asked before the base delete is called, and
    // refusing returns before it.
    const std::string kerdes =
        RendszeresTetelKerdes(kod,
                              RendszeresTetelHonapjai(t.FieldByName("RJ_DGTORZSSZAM").AsString(), kod,
                                                      t.FieldByName("RJ_SORSZAM").AsInteger()),
                              true);
    if (!kerdes.empty() && !Ask(QString::fromStdString(kerdes), ui::Icon::Warning, ui::No)) return;
    MaintenanceForm::DeleteRecord();
}

// Tag 1 sits on the employee number, 2 on the end date and 3 on the beneficiary's account, the
// last edit of each part; each moves to the first edit of the following tab. Tag 4, on the last
// posting field, is the saveTag.
void TTorzskezRJogcimForm::EnterTag(int tag) {
    switch (tag) {
        case 1:
            PageControl1->setCurrentIndex(0);
            RJ_JCKOD->setFocus();
            break;
        case 2:
            PageControl1->setCurrentIndex(1);
            RJ_KEDVNEV->setFocus();
            break;
        case 3:
            PageControl1->setCurrentIndex(2);
            RJ_MUNKSZAM->setFocus();
            break;
        default:
            break;
    }
}

void TTorzskezRJogcimForm::DBDateEditExit(TDBDateEdit* edit) { DateEditExitCheck(edit); }

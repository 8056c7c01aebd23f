/*
 * Builds the dependants form from row tables: a head with the current employee's number and name,
 * above the "Adatok" and "Lakcím" tabs bound to DM1->DataSourceHozzatartozo. Frissit copies the
 * employee's number and name from DM1->TableDolgozo into the head labels, and the rest of the form
 * works from those labels. RogzitesMehetVizs requires the number, BeforePost stamps it on a new
 * dependant, and Postazas drops a change once the employee table has moved to another employee.
 * The same row tables also serve HozzatartozoMezoje, which names a field by its caption and the
 * tab that shows it, for messages outside this form.
 */
#include "masterdata/TorzskezDolgozoHozzatartozo.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/DBControls.h"
#include "controls/DBDateEdits.h"
#include "controls/DBKinds.h"
#include "core/DataModule1.h"
#include "core/DateEditCheck.h"
#include "core/FormTables.h"
#include "masterdata/DolgozoMezok.h"
#include "masterdata/TblSearch.h"
#include "platform/ui/ControlKinds.h"
#include "platform/ui/Dialogs.h"

namespace {

using F = TTorzskezDolgozoHozzatartozoForm;
using ui::Label;

// clang-format off
const ui::ControlRow<F> kHead[] = {
//   member              kind             name               caption or field          cell
    {{},                 Label,           "Label1",          "Dolgozó törzsszáma :",   {0, 0}},
    {&F::LabelTorzsszam, Label,           "LabelTorzsszam",  "",                       {0, 1}},
    {{},                 Label,           "Label2",          "neve :",                 {0, 2}},
    {&F::LabelNev,       Label,           "LabelNev",        "",                       {0, 3}},
    {&F::PageControl1,   ui::PageControl, "PageControl1",    "",                       {1, 0, 1, 5}},
    {&F::TabSheet1,      ui::TabPage,     "TabSheet1",       "Adatok"},
    {&F::TabSheet2,      ui::TabPage,     "TabSheet2",       "Lakcím"},
};

// Tag 2 on the last field of "Adatok" brings "Lakcím" forward; tag 3 on the
// last of "Lakcím" goes to Rögzítés.
const ui::ControlRow<F> kAdatok[] = {
//   member              kind                name                    caption or field   cell          tag
    {&F::HT_KAPCSOLAT,   DBEdit.Coded("X1"), "HT_KAPCSOLAT",         "HT_KAPCSOLAT",    {0, 1}},
    {{},                 Label,              "LabelHT_KAPCSOLAT",    "",                {0, 2}},
    {&F::HT_NEV,         DBEdit,             "HT_NEV",               "HT_NEV",          {1, 1, 1, 2}},
    {{},                 DBEdit,             "HT_ADOAZ",             "HT_ADOAZ",        {2, 1}},
    {{},                 DBEdit,             "HT_TAJSZ",             "HT_TAJSZ",        {3, 1}},
    {&F::HT_SZULDAT,     DBDateEdit,         "HT_SZULDAT",           "HT_SZULDAT",      {4, 1}},
    {{},                 DBEdit,             "HT_SZULHELY",          "HT_SZULHELY",     {5, 1}},
    {{},                 DBEdit,             "HT_ANYJANEV",          "HT_ANYJANEV",     {6, 1}},
    {{},                 DBEdit.Coded("X2"), "HT_ELTMIN",            "HT_ELTMIN",       {7, 1}},
    {{},                 Label,              "LabelHT_ELTMIN",       "",                {7, 2}},
    {{},                 DBEdit.Coded("X3"), "HT_JOGOSULTJOGC",      "HT_JOGOSULTJOGC", {8, 1}},
    {{},                 Label,              "LabelHT_JOGOSULTJOGC", "",                {8, 2}},
    {{},                 DBDateEdit,         "HT_KAPCSTOL",          "HT_KAPCSTOL",     {9, 1}},
    {&F::HT_KAPCSIG,     DBDateEdit,         "HT_KAPCSIG",           "HT_KAPCSIG",      {10, 1},      2},
};

// The fields of the "Lakcím" tab. Tag 3 on HT_KULFOLDI matches the form's saveTag.
const ui::ControlRow<F> kLakcim[] = {
    {&F::HT_ORSZAG,      DBEdit,             "HT_ORSZAG",            "HT_ORSZAG",       {0, 1}},
    {{},                 DBEdit,             "HT_VAROS",             "HT_VAROS",        {1, 1}},
    {{},                 DBEdit,             "HT_KOZTER",            "HT_KOZTER",       {2, 1}},
    {{},                 DBEdit,             "HT_KOZTERJEL",         "HT_KOZTERJEL",    {3, 1}},
    {{},                 DBEdit,             "HT_HAZSZ",             "HT_HAZSZ",        {4, 1}},
    {{},                 DBEdit,             "HT_EPULET",            "HT_EPULET",       {5, 1}},
    {{},                 DBEdit,             "HT_LEPCSOHAZ",         "HT_LEPCSOHAZ",    {6, 1}},
    {{},                 DBEdit,             "HT_EMELET",            "HT_EMELET",       {7, 1}},
    {{},                 DBEdit,             "HT_AJTO",              "HT_AJTO",         {8, 1}},
    {{},                 DBEdit,             "HT_IRSZ",              "HT_IRSZ",         {9, 1}},
    {&F::HT_KULFOLDI,    DBMarkCombo,        "HT_KULFOLDI",          "HT_KULFOLDI",     {10, 1},      3},
};
// clang-format on

std::string CurrentEmployee() { return DM1->TableDolgozo->FieldByName("DG_TORZSSZAM").AsString(); }

}  // namespace

// Describes `field` for messages by its caption from MezoCime and its place: the "Hozzátartozók"
// form and the tab that shows it. `nevelo` is passed to MezoMegnevezese unchanged.
std::string HozzatartozoMezoje(const std::string& field, bool nevelo) {
    const auto shown = [&field](const ui::ControlRow<F>& r) { return r.kind.bound && field == r.text; };
    // The tab captions are collected in kHead's order, so index 0 must stay the tab built from
    // kAdatok and index 1 the tab built from kLakcim, as `lap` assumes.
    std::vector<std::string> fulek;  // "Adatok", "Lakcím"
    for (const ui::ControlRow<F>& r : kHead)
        if (r.kind.place == ui::ControlKind::Place::Tab) fulek.push_back(r.text);
    // Only bound rows whose field name equals `field` match, so labels never do, and kAdatok is
    // searched first. For example, "HT_VAROS" is not in kAdatok but is in kLakcim, which gives lap
    // 1 and the caption "Lakcím".
    const int lap = std::ranges::any_of(kAdatok, shown) ? 0 : std::ranges::any_of(kLakcim, shown) ? 1 : -1;
    // A field that neither tab shows bound throws, rather than being named with a wrong tab.
    if (lap < 0) throw std::out_of_range("The dependants form shows no field " + field);
    return MezoMegnevezese(MezoCime("Hozzatartozo", field),
                           "\"Hozzátartozók\", \"" + fulek.at(size_t(lap)) + "\" fül", nevelo);
}

// Pairs each of these coded fields with its value-set type and its description, so a change to the
// row tables that drops one of them throws here.
std::vector<KodoltMezo> HozzatartozoKodoltMezok() {
    return {{"HT_KAPCSOLAT", "X1", HozzatartozoMezoje("HT_KAPCSOLAT")},
            {"HT_JOGOSULTJOGC", "X3", HozzatartozoMezoje("HT_JOGOSULTJOGC")}};
}

TTorzskezDolgozoHozzatartozoForm::TTorzskezDolgozoHozzatartozoForm(QWidget* parent)
    : MaintenanceForm(DM1->TableHozzatartozo, parent) {
    setObjectName("TorzskezDolgozoHozzatartozoForm");
    setWindowTitle(QStringLiteral("Törzskezelés/Dolgozó/Hozzátartozó"));

    ui::ControlBuilder b = FormBuilder(DM1->DataSourceHozzatartozo);
    QWidget* head = TablePage();
    b.Build(*this, head, kHead);
    ui::PageGrid(head)->setColumnStretch(2, 0);
    // Column 4, to the right of the name label, takes the spare width, which keeps the number and
    // the name next to their captions.
    ui::PageGrid(head)->setColumnStretch(4, 1);
    b.Build(*this, TabSheet1, kAdatok);
    b.Build(*this, TabSheet2, kLakcim);
    for (QWidget* page : {TabSheet1, TabSheet2}) {
        ui::PageGrid(page)->setColumnStretch(3, 1);
        // The empty row after the last control takes the spare height, which keeps the fields at
        // the top of the tab.
        ui::PageGrid(page)->setRowStretch(ui::PageGrid(page)->rowCount(), 1);
    }

    AdoptBuilt();
    // Each date edit is registered with its own handlers. The date check is skipped in Browse, so
    // moving between records raises no date messages.
    for (TDBDateEdit* date : findChildren<TDBDateEdit*>()) {
        AddBuilt(date);
        date->OnExit = [this, date] {
            if (Mode() != Browse) DateEditExitCheck(date);
        };
        // Any change to a date marks the record as being edited.
        date->OnChange = [this] { SzerkesztesChange(); };
    }
    AddBuilt(HT_KULFOLDI);
    // A new dependant takes the employee's number (BeforePost): never that
    // of an employee another workstation deleted meanwhile.
    AddFilledRecordCode("HT_DGTORZSSZAM", DM1->TableDolgozo, "DG_TORZSSZAM",
                        QStringLiteral("Ilyen törzsszám nem létezik!"));
    HT_KULFOLDI->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);  // as wide as "X"

    // Insert and edit both start on the relation field, and PageControl1 is handed to the base
    // form as its pages.
    Member m;
    m.insertFocus = HT_KAPCSOLAT;
    m.editFocus = HT_KAPCSOLAT;
    m.saveTag = 3;
    m.pickList = false;  // the employee form's pick list serves
    m.listButton = false;
    m.pages = PageControl1;
    FormCreate(std::move(m));
}

void TTorzskezDolgozoHozzatartozoForm::Frissit() {
    db::Table& dolgozo = *DM1->TableDolgozo;
    // An inactive or empty employee table blanks both labels, and RogzitesMehetVizs then refuses
    // to save.
    const bool any = dolgozo.Active() && !dolgozo.IsEmpty();
    LabelTorzsszam->setText(any ? QString::fromStdString(CurrentEmployee()) : QString());
    LabelNev->setText(any ? QString::fromStdString(dolgozo.FieldByName("DG_NEV").AsString()) : QString());
    MaintenanceForm::Frissit();
}

void TTorzskezDolgozoHozzatartozoForm::Postazas() {
    // A change is saved only for the employee the form was opened for.
    if (Mode() == Edit && LabelTorzsszam->text().toStdString() != CurrentEmployee()) {
        // Megsem discards the edit. Insert needs no such test, because BeforePost stamps the
        // label's number on the new row.
        Megsem();
        return;
    }
    MaintenanceForm::Postazas();
}

// Saving needs an employee number, a relation and a name, each non-blank after trimming, so a name
// of "  " counts as empty.
bool TTorzskezDolgozoHozzatartozoForm::RogzitesMehetVizs() const {
    return !LabelTorzsszam->text().trimmed().isEmpty() && !HT_KAPCSOLAT->Text().trimmed().isEmpty() &&
           !HT_NEV->Text().trimmed().isEmpty();
}

void TTorzskezDolgozoHozzatartozoForm::BeforePost() {
    // The number comes from the label, not from CurrentEmployee, so a new dependant belongs to the
    // employee shown at the last Frissit. A changed record keeps its stored number.
    if (Mode() == Insert)
        Table().FieldByName("HT_DGTORZSSZAM").SetAsString(LabelTorzsszam->text().toStdString());
}

bool TTorzskezDolgozoHozzatartozoForm::PostRecord() {
    // The tax and TAJ identifiers are checked first, and if they are not approved nothing is
    // written.
    if (!AzonositokJovahagyva("HT_ADOAZ", "HT_TAJSZ")) return false;
    try {
        return MaintenanceForm::PostRecord();
    } catch (const db::EngineError& e) {
        const bool deleted = e.Code() == db::EngineError::RecordDeleted;
        // Only a row that another workstation deleted or changed is reported here; any other
        // engine error goes on to the caller.
        if (!deleted && e.Code() != db::EngineError::RecordChanged) throw;
        const db::Table& t = Table();
        // The message takes the employee number and the dependant's name from the table's current
        // field values.
        ui::ShowMessage(
            QStringLiteral(
                "A(z) %1 törzsszámú dolgozó %2 nevű hozzátartozóját közben egy másik munkaállomás ")
                .arg(QString::fromStdString(t.FieldByName("HT_DGTORZSSZAM").AsString()),
                     QString::fromStdString(t.FieldByName("HT_NEV").AsString())) +
            (deleted
                 ? QStringLiteral("törölte, ezért a módosítása nem került rögzítésre! Kérem, lépjen ki a "
                                  "módosításból (Mégsem)!")
                 : QStringLiteral("módosította, ezért a módosítása nem került rögzítésre! Kérem, lépjen ki "
                                  "a módosításból (Mégsem), és kezdje újra a rekord tárolt adataival!")));
        // Returning false leaves the record in edit, which is why the message asks the user to
        // leave it with Mégsem.
        return false;
    }
}

void TTorzskezDolgozoHozzatartozoForm::EnterTag(int tag) {
    // Only tag 2 is handled here.
    if (tag != 2) return;
    PageControl1->setCurrentWidget(TabSheet2);
    HT_ORSZAG->setFocus();
}

void TTorzskezDolgozoHozzatartozoForm::BrowsePick() {
    db::Table& t = Table();
    // The search window lists only the current employee's dependants, by name, birth date and
    // relation at widths 350, 75 and 50, and starts on the current row. An empty table has no
    // bookmark to start from, so it starts without one.
    const db::Bookmark chosen = KeresoAblakMutat(
        {"HT_NEV", "HT_SZULDAT", "HT_KAPCSOLAT"}, {350, 75, 50}, {"Név", "Születési dátum", "Kapcsolat"},
        t.DatabaseName, t.TableName, nullptr, t.IsEmpty() ? db::Bookmark() : t.GetBookmark(),
        NoAboutWhereEquals("HT_DGTORZSSZAM", CurrentEmployee()), QChar(u'H'));
    // A cancelled search returns an empty bookmark, and the position stays where it was. Frissit
    // runs either way, so the head labels follow the employee table.
    if (chosen) t.GotoBookmark(chosen);
    Frissit();
}

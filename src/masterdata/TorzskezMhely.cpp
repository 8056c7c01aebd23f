/*
 * Builds the workplace maintenance form on DM1->TableMhely from one table of controls, then hands
 * its key, required fields, focus targets, references and pick-list columns to the MaintenanceForm
 * base through a Member filled in the constructor. The payment-place code edit is tied to
 * DM1->TableKifhely, whose name fills the label beside it. TableNyitZar opens that lookup table
 * read-only before the workplaces and closes them in reverse order. Felvitel refuses to start an
 * insert while no payment place exists.
 */
#include "masterdata/TorzskezMhely.h"

#include <QGridLayout>
#include <QLabel>

#include "controls/DBControls.h"
#include "controls/DBKinds.h"
#include "core/DataModule1.h"
#include "core/FormTables.h"
#include "masterdata/List_TorzsMhely.h"
#include "platform/ui/ControlKinds.h"
#include "platform/ui/Dialogs.h"

namespace {

using F = TTorzskezMhelyForm;

// clang-format off
const ui::ControlRow<F> kPage[] = {
//   member             kind       name              field          cell    tag
    {&F::MH_KOD,        DBEdit,    "MH_KOD",         "MH_KOD",      {0, 1}},
    {&F::MH_NEV,        DBEdit,    "MH_NEV",         "MH_NEV",      {1, 1}},
    {&F::MH_KHKOD,      DBEdit,    "MH_KHKOD",       "MH_KHKOD",    {2, 1}},
    {&F::LabelMH_KHKOD, ui::Label, "LabelMH_KHKOD",  "",            {2, 2}},
    {&F::MH_MUNKSZAM,   DBEdit,    "MH_MUNKSZAM",    "MH_MUNKSZAM", {3, 1}},
    {&F::MH_GYUJTO,     DBEdit,    "MH_GYUJTO",      "MH_GYUJTO",   {4, 1}, 1},
};
// clang-format on

}  // namespace

TTorzskezMhelyForm::TTorzskezMhelyForm(QWidget* parent) : MaintenanceForm(DM1->TableMhely, parent) {
    setObjectName("TorzskezMhelyForm");
    setWindowTitle(QStringLiteral("Törzskezelés/Munkehely"));
    auto* page = new QWidget(this);
    page->setObjectName("PanelLap");
    Page()->addWidget(page, 0, 0);
    FormBuilder(DM1->DataSourceMhely).Build(*this, page, kPage);
    // Gives the looked-up payment-place name room beside the short code edit.
    LabelMH_KHKOD->setMinimumWidth(200);
    AdoptBuilt();
    // A typed payment-place code must exist as KH_KOD in DM1->TableKifhely, otherwise the message
    // is shown; KH_NEV is what the label shows.
    AddRecordCode(MH_KHKOD, LabelMH_KHKOD, 2, DM1->TableKifhely, "KH_KOD", 43, "KH_NEV", 226,
                  QStringLiteral("Kifizetőhely nem létezik!"), true);

    Member m;
    m.trimmedKey = "MH_KOD";
    m.keyEdits = {MH_KOD};
    m.required = {MH_KOD, MH_NEV, MH_KHKOD};
    m.insertFocus = MH_KOD;
    m.editFocus = MH_NEV;
    // Employees whose DG_MHKOD holds the workplace's code are registered with the base as
    // references to it.
    m.references = {{DM1->TableDolgozo, "DG_MHKOD"}};
    m.pickKind = 3;
    m.pickColumns = {{"MH_KOD", 43}, {"MH_NEV", 226}};
    m.megsemCancels = true;
    FormCreate(std::move(m));
}

void TTorzskezMhelyForm::TableNyitZar(int n) {
    db::Table& kifhely = *DM1->TableKifhely;
    if (n == TablesOpen) {
        // ReadOnly is changed only while the payment-place table is closed: set before opening,
        // cleared after closing.
        kifhely.ReadOnly = true;
        kifhely.Open();
        Table().Open();
    } else {
        Table().Close();
        kifhely.Close();
        kifhely.ReadOnly = false;
    }
}

void TTorzskezMhelyForm::Felvitel() {
    // Checked before the base enters insert mode, so no workplace row is started that could never
    // name an existing payment place.
    if (DM1->TableKifhely->IsEmpty()) {
        ui::ShowMessage(QStringLiteral(
            "Nincs Kifizetőhely! Nem tud Munkahely-et felvinni!\nVigyen fel Kifizetőhely-et!"));
        return;
    }
    // Clears the previous record's payment-place name, which would otherwise stay beside the empty
    // code.
    LabelMH_KHKOD->clear();
    MaintenanceForm::Felvitel();
}

std::unique_ptr<QDialog> TTorzskezMhelyForm::CreateListForm() {
    return std::make_unique<TList_TorzsMhelyForm>(this);
}

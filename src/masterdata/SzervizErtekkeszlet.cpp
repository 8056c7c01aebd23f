/*
 * Maintains the value-set table on the common maintenance form. It builds six data-bound edits
 * from kPage onto a page in the form's grid and adopts them, then passes its settings to
 * FormCreate. It opens and closes its own table directly. F2 while browsing opens a search window
 * over the same six fields and moves to the chosen record.
 */
#include "masterdata/SzervizErtekkeszlet.h"

#include <QGridLayout>
#include <QLabel>

#include "controls/DBControls.h"
#include "controls/DBKinds.h"
#include "core/DataModule1.h"
#include "core/FormTables.h"
#include "masterdata/TblSearch.h"

namespace {

using F = TSzervizErtekkeszletForm;

// clang-format off
const ui::ControlRow<F> kPage[] = {
//   member            kind    name            field           cell
    {&F::EK_TIPUS,     DBEdit, "EK_TIPUS",     "EK_TIPUS",     {0, 1}},
    {&F::EK_TIPUSNEV,  DBEdit, "EK_TIPUSNEV",  "EK_TIPUSNEV",  {1, 1}},
    {&F::EK_ERTEK,     DBEdit, "EK_ERTEK",     "EK_ERTEK",     {2, 1}},
    {&F::EK_ERTEKNEV,  DBEdit, "EK_ERTEKNEV",  "EK_ERTEKNEV",  {3, 1}},
    {&F::EK_ERTEKCHAR, DBEdit, "EK_ERTEKCHAR", "EK_ERTEKCHAR", {4, 1}},
    {&F::EK_ERTEKNUM,  DBEdit, "EK_ERTEKNUM",  "EK_ERTEKNUM",  {5, 1}},
};
// clang-format on

}  // namespace

TSzervizErtekkeszletForm::TSzervizErtekkeszletForm(QWidget* parent)
    : MaintenanceForm(DM1->TableErtekkeszlet, parent) {
    setObjectName("SzervizErtekkeszletForm");
    setWindowTitle(QStringLiteral("Szerviz/Értékkészlet karbantartás"));
    auto* page = new QWidget(this);
    page->setObjectName("PanelLap");
    Page()->addWidget(page, 0, 0);
    FormBuilder(DM1->DataSourceErtekkeszlet).Build(*this, page, kPage);
    AdoptBuilt();
    EK_ERTEKNUM->setMaxLength(10);

    Member m;
    m.exitQuestion = QStringLiteral("Valóban kilép az értékkészlet karbantartásából?");
    // Type and value together form the key: both are disabled while a record is changed, and both
    // must be non-blank for Rögzítés.
    m.keyEdits = {EK_TIPUS, EK_ERTEK};
    m.required = {EK_TIPUS, EK_ERTEK};
    m.insertFocus = EK_TIPUS;
    m.editFocus = EK_TIPUSNEV;
    // No pick-list dialog and no Listázás button; browse-mode F2 goes to the BrowsePick override
    // below.
    m.pickList = false;
    m.listButton = false;
    FormCreate(std::move(m));
}

// Replaces the loan of Member::tables. Opening clears any filter so every value set is listed, and
// makes the table writable; closing makes it read-only again.
void TSzervizErtekkeszletForm::TableNyitZar(int n) {
    db::Table& t = Table();
    if (n == TablesOpen) {
        t.SetFiltered(false);
        t.ReadOnly = false;
        t.Open();
    } else {
        t.Close();
        t.ReadOnly = true;
    }
}

void TSzervizErtekkeszletForm::BrowsePick() {
    db::Table& t = Table();
    // The edits' fields under the captions beside them.
    std::vector<std::string> fields, titles;
    for (const auto& r : kPage) {
        fields.push_back(r.text);
        titles.push_back(ui::CaptionOf(findChild<QWidget*>(r.name))->text().toStdString());
    }
    // The search starts at the current record's bookmark; an empty result leaves the position
    // unchanged.
    const db::Bookmark chosen =
        KeresoAblakMutat(fields, std::vector<std::int16_t>(fields.size(), 1), titles, t.DatabaseName,
                         t.TableName, nullptr, t.GetBookmark(), "#NoAbout#", QChar(u'H'));
    if (chosen) t.GotoBookmark(chosen);
}

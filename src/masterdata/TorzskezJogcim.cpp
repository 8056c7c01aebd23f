/*
 * Maintains the payroll title codes of DM1->TableJogcim: a code and a name above five tabs built
 * from row tables, where each coded edit shows the name of its code in a label beside it. Each row
 * table ends in a tagged control. EnterTag turns tags 1 to 5 into a move to the first control of
 * the next tab, and tag 6 is the form's saveTag. New records are seeded by NewRecordDefaults and
 * BeforePost, JC_KOD is checked when the user leaves it, and PostRecord checks the monthly income
 * cell before saving. Member names the payroll table's SF_JCKOD as a reference, with the message
 * that refuses deletion.
 */
#include "masterdata/TorzskezJogcim.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <set>
#include <span>
#include <string>

#include "controls/DBControls.h"
#include "controls/DBKinds.h"
#include "core/DataModule1.h"
#include "core/Feltoltokod.h"
#include "core/FormTables.h"
#include "masterdata/List_TorzsJogcim.h"
#include "platform/ui/ControlKinds.h"
#include "platform/ui/Dialogs.h"

namespace {

using F = TTorzskezJogcimForm;
using ui::Label;

// Every coded edit has the name of its code in the label "Label" + its
// object name, in the cell to its right.

// clang-format off
const ui::ControlRow<F> kHead[] = {
//   member            kind              name            caption or field   cell          tag
    {&F::JC_KOD,       DBEdit,           "JC_KOD",       "JC_KOD",          {0, 1}},
    {&F::JC_NEV,       DBEdit,           "JC_NEV",       "JC_NEV",          {1, 1},       1},
    {&F::PageControl1, ui::PageControl,  "PageControl1", "",                {2, 0, 1, 3}},
    {&F::TabSheet1,    ui::TabPage,      "TabSheet1",    "Általános"},
    {&F::TabSheet2,    ui::TabPage,      "TabSheet2",    "Kötelezettségek"},
    {&F::TabSheet3,    ui::TabPage,      "TabSheet3",    "Adózás módja"},
    {&F::TabSheet4,    ui::TabPage,      "TabSheet4",    "Riport paraméterek"},
    {&F::TabSheet5,    ui::TabPage,      "TabSheet5",    "Feladás"},
};

// Tag 2 on JC_SZABTIP leads to "Kötelezettségek". Each later table likewise ends in the next tag,
// up to tag 6 on JC_KOVETEL.
const ui::ControlRow<F> kAltalanos[] = {
    {&F::JC_TIPUS,     DBEdit.Coded("3"), "JC_TIPUS",        "JC_TIPUS",     {0, 1}},
    {{},               Label,             "LabelJC_TIPUS",   "",             {0, 2}},
    {&F::JC_SZAMKEP,   DBEdit.Coded("4"), "JC_SZAMKEP",      "JC_SZAMKEP",   {1, 1}},
    {{},               Label,             "LabelJC_SZAMKEP", "",             {1, 2}},
    {{},               DBCheckBox,        "JC_KIFIZ",        "JC_KIFIZ",     {2, 1}},
    {&F::JC_SZAZ,      DBEdit,            "JC_SZAZ",         "JC_SZAZ",      {3, 1}},
    {{},               DBEdit.Coded("5"), "JC_SZABTIP",      "JC_SZABTIP",   {4, 1},       2},
    {{},               Label,             "LabelJC_SZABTIP", "",             {4, 2}},
};

// The flags of the taxes and contributions; the hidden ones are kept and seeded only.
const ui::ControlRow<F> kKotelezettsegek[] = {
    {&F::JC_SZJAKOT,   DBCheckBox,          "JC_SZJAKOT",     "JC_SZJAKOT",     {0, 0}},
    {{},               DBCheckBox,          "JC_NYJKOT",      "JC_NYJKOT",      {1, 0}},
    {{},               DBCheckBox,          "JC_EBJKOT",      "JC_EBJKOT",      {2, 0}},
    {{},               DBCheckBox,          "JC_SZAKSZKOT",   "JC_SZAKSZKOT",   {3, 0}},
    {{},               DBCheckBox,          "JC_MPJDOLGKOT",  "JC_MPJDOLGKOT",  {4, 0}},
    {{},               DBCheckBox,          "JC_SZHAKOT",     "JC_SZHAKOT",     {5, 0}},
    {{},               DBCheckBox,          "JC_EVAKOT",      "JC_EVAKOT",      {6, 0}},
    {{},               DBCheckBox,          "JC_LETILT",      "JC_LETILT",      {7, 0}},
    {{},               DBCheckBox,          "JC_SZHALEV",     "JC_SZHALEV",     {8, 0}},
    {{},               DBCheckBox,          "JC_TERMJUTADO",  "JC_TERMJUTADO",  {0, 1}},
    {{},               DBCheckBox,          "JC_SZHANEMKEDV", "JC_SZHANEMKEDV", {1, 1}},
    {{},               DBCheckBox,          "JC_SZHAKEDV",    "JC_SZHAKEDV",    {2, 1}},
    {{},               DBCheckBox,          "JC_KULONADOZO",  "JC_KULONADOZO",  {3, 1}},
    {{},               DBCheckBox,          "JC_SZAKKEPZES",  "JC_SZAKKEPZES",  {4, 1}},
    {{},               DBCheckBox,          "JC_ALAP1",       "JC_ALAP1",       {5, 1}},
    {{},               DBCheckBox,          "JC_ALAP2",       "JC_ALAP2",       {6, 1}},
    {{},               DBCheckBox,          "JC_ALAP3",       "JC_ALAP3",       {7, 1}},
    {{},               DBCheckBox,          "JC_ALAP4",       "JC_ALAP4",       {8, 1}},
    {{},               DBCheckBox.Hidden(), "JC_AANOV",       "JC_AANOV",       {9, 0}},
    {{},               DBCheckBox.Hidden(), "JC_VJAR",        "JC_VJAR",        {9, 1}},
    {{},               DBCheckBox.Hidden(), "JC_MADOJKOT",    "JC_MADOJKOT",    {10, 0}},
    {{},               DBCheckBox.Hidden(), "JC_BALJKOT",     "JC_BALJKOT",     {10, 1}},
    {{},               DBCheckBox.Hidden(), "JC_EHOKIES",     "JC_EHOKIES",     {11, 0}},
    {{},               DBCheckBox.Hidden(), "JC_EHOSZAZ",     "JC_EHOSZAZ",     {11, 1}},
    {{},               DBCheckBox.Hidden(), "JC_KEDVTERM",    "JC_KEDVTERM",    {12, 0}},
    {{},               DBCheckBox,          "JC_ALAP5",       "JC_ALAP5",       {13, 1},   3},
};

const ui::ControlRow<F> kAdozasModja[] = {
    {&F::JC_RENDSZ,    DBCheckBox,        "JC_RENDSZ",       "JC_RENDSZ",    {0, 1}},
    {{},               DBCheckBox,        "JC_BERJELL",      "JC_BERJELL",   {1, 1}},
    {{},               DBCheckBox,        "JC_KERESET",      "JC_KERESET",   {2, 1}},
    {{},               DBCheckBox,        "JC_ELKULADO",     "JC_ELKULADO",  {3, 1}},
    {{},               DBEdit,            "JC_LINADO",       "JC_LINADO",    {4, 1},       4},
};

// JC_SORREND is shown but disabled. JC_HAVIBEVSOR and JC_HAVIBEVOSZL give the row and column that
// PostRecord checks.
const ui::ControlRow<F> kRiportParameterek[] = {
    {&F::JC_ADATLSOR,  DBEdit,              "JC_ADATLSOR",         "JC_ADATLSOR",      {0, 1}},
    {{},               DBEdit.Coded("A"),   "JC_ADATLOSZL",        "JC_ADATLOSZL",     {1, 1}},
    {{},               Label,               "LabelJC_ADATLOSZL",   "",                 {1, 2}},
    {{},               DBEdit,              "JC_ADOELSOR",         "JC_ADOELSOR",      {2, 1}},
    {{},               DBEdit.Coded("B"),   "JC_ADOELOSZ",         "JC_ADOELOSZ",      {3, 1}},
    {{},               Label,               "LabelJC_ADOELOSZ",    "",                 {3, 2}},
    {{},               DBEdit,              "JC_ADOELKTG",         "JC_ADOELKTG",      {4, 1}},
    {{},               DBEdit,              "JC_JARULSOR",         "JC_JARULSOR",      {5, 1}},
    {{},               DBEdit.Coded("D"),   "JC_JARULKOD",         "JC_JARULKOD",      {6, 1}},
    {{},               Label,               "LabelJC_JARULKOD",    "",                 {6, 2}},
    {{},               DBEdit.Coded("E"),   "JC_ELLATATLKOD",      "JC_ELLATATLKOD",   {7, 1}},
    {{},               Label,               "LabelJC_ELLATATLKOD", "",                 {7, 2}},
    {{},               DBCheckBox,          "JC_BERKARTONRA",      "JC_BERKARTONRA",   {8, 1}},
    {{},               DBCheckBox,          "JC_BESZAMOSSZEG",     "JC_BESZAMOSSZEG",  {9, 1}},
    {{},               DBCheckBox,          "JC_BESZAMIDOSZTO",    "JC_BESZAMIDOSZTO", {10, 1}},
    {{},               DBEdit,              "JC_HAVIBEVSOR",       "JC_HAVIBEVSOR",    {11, 1}},
    {{},               DBEdit.Coded("Q"),   "JC_HAVIBEVOSZL",      "JC_HAVIBEVOSZL",   {12, 1}},
    {{},               Label,               "LabelJC_HAVIBEVOSZL", "",                 {12, 2}},
    {{},               DBEdit,              "JC_EVBEVSOR",         "JC_EVBEVSOR",      {13, 1}},
    {{},               DBEdit.Coded("R"),   "JC_EVBEVOSZL",        "JC_EVBEVOSZL",     {14, 1}},
    {{},               Label,               "LabelJC_EVBEVOSZL",   "",                 {14, 2}},
    {{},               DBEdit.Disabled(),   "JC_SORREND",          "JC_SORREND",       {15, 1}},
    {{},               DBEdit,              "JC_BANKSZAMLA",       "JC_BANKSZAMLA",    {16, 1},   5},
};

// JC_KOVETEL carries tag 6, the saveTag, which EnterTag ignores.
const ui::ControlRow<F> kFeladas[] = {
    {&F::JC_TARTOZIK,  DBEdit,            "JC_TARTOZIK",     "JC_TARTOZIK",  {0, 1}},
    {{},               DBEdit,            "JC_KOVETEL",      "JC_KOVETEL",   {1, 1},       6},
};
// clang-format on

}  // namespace

// Collects the check-box fields of all six row tables, hidden boxes included. The set merges any
// field that is listed twice.
std::set<std::string> JogcimJeloloMezok() {
    using Rows = std::span<const ui::ControlRow<F>>;
    std::set<std::string> fields;
    for (Rows rows : {Rows(kHead), Rows(kAltalanos), Rows(kKotelezettsegek), Rows(kAdozasModja),
                      Rows(kRiportParameterek), Rows(kFeladas)})
        CheckBoxFields(rows, fields);
    return fields;
}

// A code is accepted when, with trailing spaces cut, it has at least three characters and no
// space. The test is on characters, not on numeric value: "100  " becomes "100" and passes, "99"
// fails on length, and "1 00" fails on the space.
bool JogcimKodMegfelel(const std::string& code) {
    std::string s = code;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s.size() >= 3 && s.find(' ') == std::string::npos;
}

TTorzskezJogcimForm::TTorzskezJogcimForm(QWidget* parent) : MaintenanceForm(DM1->TableJogcim, parent) {
    setObjectName("TorzskezJogcimForm");
    setWindowTitle(QStringLiteral("Törzskezelés/Jogcím"));

    QWidget* head = TablePage();
    ui::ControlBuilder b = FormBuilder(DM1->DataSourceJogcim);
    b.Build(*this, head, kHead);
    b.Build(*this, TabSheet1, kAltalanos);
    b.Build(*this, TabSheet2, kKotelezettsegek);
    b.Build(*this, TabSheet3, kAdozasModja);
    b.Build(*this, TabSheet4, kRiportParameterek);
    b.Build(*this, TabSheet5, kFeladas);
    for (QWidget* page : {TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5})
        ui::PageGrid(page)->setColumnStretch(2, 1);

    // Registers every edit and check box, hidden and disabled ones too. A coded edit also gets its
    // value-set type and the label named "Label" + its object name, which is where the row tables
    // place that label.
    for (QWidget* w : findChildren<QWidget*>()) {
        auto* edit = qobject_cast<TDBEdit*>(w);
        auto* box = qobject_cast<TDBCheckBox*>(w);
        if (!edit && !box) continue;
        AddBuilt(w);
        // Qt emits clicked only on a click, so boxes that the code sets do not mark the record as
        // edited.
        if (box) connect(box, &QCheckBox::clicked, this, &TTorzskezJogcimForm::DBCheckBoxClick);
        const QString type = ui::ValueSetOf(w);
        if (edit && !type.isEmpty())
            AddValueSetCode(edit, findChild<QLabel*>("Label" + w->objectName()), type.toStdString());
    }
    connect(JC_KOD, &TDBEdit::Exited, this, &TTorzskezJogcimForm::DBEdit1Exit);

    Member m;
    // JC_KOD is the key and is compared trimmed. Code, name, JC_SZAZ, JC_TIPUS and JC_SZAMKEP are
    // required.
    m.trimmedKey = "JC_KOD";
    m.keyEdits = {JC_KOD};
    m.required = {JC_KOD, JC_NEV, JC_SZAZ, JC_TIPUS, JC_SZAMKEP};
    m.insertFocus = JC_KOD;
    m.editFocus = JC_NEV;
    m.references = {{DM1->TableSzamfejt, "SF_JCKOD"}};
    m.inUseMessage = QStringLiteral("A jogcím nem törölhető! A számfejtett állományban szerepel!");
    m.saveTag = 6;
    m.pickKind = 4;
    m.pickColumns = {{"JC_KOD", 37}, {"JC_NEV", 226}};
    m.pages = PageControl1;
    m.tables = {{&TDM1::TableErtekkeszlet}, {&TDM1::TableJogcim}, {&TDM1::TableRJogcim}};
    FormCreate(std::move(m));
    // With no record to show, the boxes are unticked so they display no leftover state.
    if (Table().IsEmpty()) DBCheckBoxBeallit();
}

void TTorzskezJogcimForm::LabelTorol() {
    // Clears only the labels named "LabelJC_" + a field, which are the code names beside the coded
    // edits.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->objectName().startsWith("LabelJC_")) l->clear();
}

// In Insert, each box's field, hidden ones included, gets the box's unchecked value, so a new
// record starts with every flag off; a box without a field is skipped. In other modes only the
// display is unticked and the stored fields are left alone.
void TTorzskezJogcimForm::DBCheckBoxBeallit() {
    for (TDBCheckBox* box : findChildren<TDBCheckBox*>()) {
        if (Mode() == Insert) {
            if (db::Field* f = box->Field()) f->SetAsString(box->ValueUnchecked);
        } else {
            box->setChecked(false);
        }
    }
}

void TTorzskezJogcimForm::DBCheckBoxClick() {
    // A click marks the record as edited only when changing a stored record.
    if (Mode() == Edit) SzerkesztesChange();
}

void TTorzskezJogcimForm::NewRecordDefaults() {
    // A new record starts with no code names shown, every flag off and JC_JARULKOD set to "00".
    LabelTorol();
    Frissit();
    DBCheckBoxBeallit();
    JarulekKodAlapertek();
}

// Runs again before saving, so a JC_JARULKOD that was blanked during editing is still stored as
// "00".
void TTorzskezJogcimForm::BeforePost() { JarulekKodAlapertek(); }

bool TTorzskezJogcimForm::PostRecord() {
    const db::Table& t = Table();
    // Checks the code against the cell given by JC_HAVIBEVSOR and JC_HAVIBEVOSZL; an empty text
    // means there is no error.
    const std::string hiba = FeltoltokodHiba(
        t.FieldByName("JC_KOD").AsString(),
        FeltoltoCella(t.FieldByName("JC_HAVIBEVSOR").AsString(), t.FieldByName("JC_HAVIBEVOSZL").AsString()));
    if (hiba.empty()) return MaintenanceForm::PostRecord();
    ui::ShowMessage(QString::fromStdString(hiba));
    // On an error, the user is taken to "Riport paraméterek" and its row field, and returning
    // false leaves the record unsaved.
    PageControl1->setCurrentWidget(TabSheet4);
    findChild<QWidget*>("JC_HAVIBEVSOR")->setFocus();
    return false;
}

void TTorzskezJogcimForm::JarulekKodAlapertek() {
    db::Field& f = Table().FieldByName("JC_JARULKOD");
    // Blank means empty after trimming, so "  " is also replaced with "00", while a filled code is
    // kept.
    if (QString::fromStdString(f.AsString()).trimmed().isEmpty()) f.SetAsString("00");
}

void TTorzskezJogcimForm::DBEdit1Exit() {
    // In Browse the edit only shows data, so nothing is checked.
    if (Mode() == Browse) return;
    db::Field& code = Table().FieldByName("JC_KOD");
    // A null code is not reported here.
    if (code.IsNull() || JogcimKodMegfelel(code.AsString())) return;
    ui::ShowMessage(QStringLiteral("A beírt érték nem lehet kisebb mint 100!"));
    // Focus goes back to JC_KOD and the field is cleared, so the wrong value does not stay in the
    // record.
    JC_KOD->setFocus();
    code.Clear();
}

void TTorzskezJogcimForm::EnterTag(int tag) {
    // Index tag − 1 picks both the tab and its first control: tag 3 from JC_ALAP5 shows tab 2,
    // "Adózás módja", and focuses JC_RENDSZ. Tags outside 1 to 5 are ignored.
    QWidget* const first[] = {JC_TIPUS, JC_SZJAKOT, JC_RENDSZ, JC_ADATLSOR, JC_TARTOZIK};
    if (tag < 1 || tag > 5) return;
    PageControl1->setCurrentIndex(tag - 1);
    first[tag - 1]->setFocus();
}

void TTorzskezJogcimForm::DeleteRecord() {
    // The standing items of the code and the code go together or not at all.
    DeleteWithRows(*DM1->TableRJogcim, "RJ_JCKOD", "JC_KOD");
}

// The list form is created with this form as its parent.
std::unique_ptr<QDialog> TTorzskezJogcimForm::CreateListForm() {
    return std::make_unique<TList_TorzsJogcimForm>(this);
}

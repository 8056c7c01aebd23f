/*
 * Maintains the company register DM1->TableCegek through header fields and six pages, and adds two
 * tools: copying a company from last year's data and taking one over from Dravik files. A new
 * company gets the next three-digit code. BeforePost writes a creation mark before the row is
 * posted, and JelVege resolves the mark from whether the row stood and whether AfterInsertPost
 * made its tables. The two tools keep the mark through Postazas (jelMarad_) and fill the tables in
 * UjCegFeltolt, which removes the mark only on success. ModeButtons enables the tools from the
 * mode, last year's alias and the Dravik listing.
 */
#include "masterdata/TorzskezCegek.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <exception>
#include <filesystem>
#include <set>
#include <utility>

#include "controls/DBControls.h"
#include "controls/DBKinds.h"
#include "core/CegTablak.h"
#include "core/DataModule1.h"
#include "core/FormTables.h"
#include "core/KivalasztSQL.h"
#include "core/StartValues.h"
#include "core/TableLayouts.h"
#include "core/helpers/SegedUnit.h"
#include "masterdata/DravikAtvetel.h"
#include "masterdata/ElozoEviMasolas.h"
#include "platform/db/DbfTable.h"
#include "platform/db/Engine.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/os/ScopeGuard.h"
#include "platform/ui/ControlKinds.h"
#include "platform/ui/Dialogs.h"

namespace {

using F = TTorzskezCegekForm;

// Enter on the last edit of a page (its tag) moves to the next page.

// clang-format off
const ui::ControlRow<F> kHead[] = {
//   member              kind               name              field                   cell          tag
    {&F::CG_KOD,         DBEdit.Disabled(), "CG_KOD",         "CG_KOD",               {0, 1}},
    {&F::CG_NEV,         DBEdit,            "CG_NEV",         "CG_NEV",               {1, 1}},
    {&F::CG_RNEV,        DBEdit,            "CG_RNEV",        "CG_RNEV",              {2, 1}},
    {&F::CG_ADOSZAM,     DBEdit,            "CG_ADOSZAM",     "CG_ADOSZAM",           {3, 1}},
    {&F::CG_JOGELADOSZ,  DBEdit,            "CG_JOGELADOSZ",  "CG_JOGELADOSZ",        {4, 1}},
    {&F::CG_TBTORZSSZAM, DBEdit,            "CG_TBTORZSSZAM", "CG_TBTORZSSZAM",       {5, 1},       1},
    {&F::PageControl1,   ui::PageControl,   "PageControl1",   "",                     {6, 0, 1, 3}},
    {&F::TabSheet1,      ui::TabPage,       "TabSheet1",      "Cím"},
    {&F::TabSheet2,      ui::TabPage,       "TabSheet2",      "Lev. Cím"},
    {&F::TabSheet3,      ui::TabPage,       "TabSheet3",      "Külföldi"},
    {&F::TabSheet4,      ui::TabPage,       "TabSheet4",      "Egyéb 1"},
    {&F::TabSheet5,      ui::TabPage,       "TabSheet5",      "Egyéb 2"},
    {&F::TabSheet6,      ui::TabPage,       "TabSheet6",      "Egyéni Váll."},
};

// Enter on CG_AJTO (tag 2) shows the Lev. Cím page and focuses CG_LEVIRSZ.
const ui::ControlRow<F> kCim[] = {
    {&F::CG_IRSZ,        DBEdit,            "CG_IRSZ",        "CG_IRSZ",              {0, 1}},
    {{},                 DBEdit,            "CG_VAROS",       "CG_VAROS",             {0, 2}},
    {{},                 DBEdit,            "CG_KOZTER",      "CG_KOZTER",            {1, 1}},
    {{},                 DBEdit,            "CG_KOZTERJEL",   "CG_KOZTERJEL",         {1, 2}},
    {{},                 DBEdit,            "CG_HAZSZ",       "CG_HAZSZ",             {2, 1}},
    {{},                 DBEdit,            "CG_EPULET",      "CG_EPULET",            {3, 1}},
    {{},                 DBEdit,            "CG_LEPCSOHAZ",   "CG_LEPCSOHAZ",         {4, 1}},
    {{},                 DBEdit,            "CG_EMELET",      "CG_EMELET",            {5, 1}},
    {{},                 DBEdit,            "CG_AJTO",        "CG_AJTO",              {6, 1},       2},
};

const ui::ControlRow<F> kLevCim[] = {
    {&F::CG_LEVIRSZ,     DBEdit,            "CG_LEVIRSZ",     "CG_LEVIRSZ",           {0, 1}},
    {{},                 DBEdit,            "CG_LEVVAROS",    "CG_LEVVAROS",          {0, 2}},
    {{},                 DBEdit,            "CG_LEVKOZTER",   "CG_LEVKOZTER",         {1, 1}},
    {{},                 DBEdit,            "CG_LEVKOZTERJEL","CG_LEVKOZTERJEL",      {1, 2}},
    {{},                 DBEdit,            "CG_LEVHAZSZ",    "CG_LEVHAZSZ",          {2, 1}},
    {{},                 DBEdit,            "CG_LEVEPULET",   "CG_LEVEPULET",         {3, 1}},
    {{},                 DBEdit,            "CG_LEVLEPCSOHAZ","CG_LEVLEPCSOHAZ",      {4, 1}},
    {{},                 DBEdit,            "CG_LEVEMELET",   "CG_LEVEMELET",         {5, 1}},
    {{},                 DBEdit,            "CG_LEVAJTO",     "CG_LEVAJTO",           {6, 1},       3},
};

// The house number and its parts stand beside the address, so the page is
// no taller than the others and the form fits a 768-pixel screen.
const ui::ControlRow<F> kKulfoldi[] = {
    {&F::CG_KULFMNEV,    DBEdit,            "CG_KULFMNEV",      "CG_KULFMNEV",        {0, 1, 1, 4}},
    {&F::CG_KULFMORSZAG, DBEdit,            "DBEdit16",         "CG_KULFMORSZAG",     {1, 1}},
    {{},                 DBEdit,            "CG_KULFMIRSZ",     "CG_KULFMIRSZ",       {2, 1}},
    {{},                 DBEdit,            "CG_KULFMVAROS",    "CG_KULFMVAROS",      {3, 1}},
    {{},                 DBEdit,            "CG_KULFMKOZTER",   "CG_KULFMKOZTER",     {4, 1}},
    {{},                 DBEdit,            "CG_KULFMKOZTERJEL","CG_KULFMKOZTERJEL",  {5, 1}},
    {{},                 DBEdit,            "CG_KULFMHAZSZ",    "CG_KULFMHAZSZ",      {1, 4}},
    {{},                 DBEdit,            "CG_KULFMEPULET",   "CG_KULFMEPULET",     {2, 4}},
    {{},                 DBEdit,            "CG_KULFMLEPCSOHAZ","CG_KULFMLEPCSOHAZ",  {3, 4}},
    {{},                 DBEdit,            "CG_KULFMEMELET",   "CG_KULFMEMELET",     {4, 4}},
    {{},                 DBEdit,            "CG_KULFMAJTO",     "CG_KULFMAJTO",       {5, 4},       4},
};

const ui::ControlRow<F> kEgyeb1[] = {
    {&F::CG_BANKSZLA,    DBEdit,            "CG_BANKSZLA",          "CG_BANKSZLA",          {0, 1}},
    {{},                 DBEdit,            "CG_KSH",               "CG_KSH",               {1, 1}},
    {{},                 DBEdit,            "CG_CSALGAZDNYILVSZAM", "CG_CSALGAZDNYILVSZAM", {2, 1}},
    {{},                 DBEdit,            "CG_MEZGAZDTERMSZAM",   "CG_MEZGAZDTERMSZAM",   {3, 1}},
    {{},                 DBCheckBox,        "CG_KIVA",              "CG_KIVA",              {4, 1}},
    {{},                 DBCheckBox,        "CG_TAVDIJ",            "CG_TAVDIJ",            {5, 1}},
    {{},                 DBCheckBox,        "CG_POTLSZAMFIX",       "CG_POTLSZAMFIX",       {6, 1},   5},
};

const ui::ControlRow<F> kEgyeb2[] = {
    {&F::CG_UGYINT,      DBEdit,            "CG_UGYINT",        "CG_UGYINT",          {0, 1}},
    {{},                 DBEdit,            "CG_TEL",           "CG_TEL",             {1, 1}},
    {{},                 DBEdit,            "CG_ASZOLG",        "CG_ASZOLG",          {2, 1}},
    {{},                 DBEdit,            "CG_ASZOLGADOSZ",   "CG_ASZOLGADOSZ",     {3, 1}},
    {{},                 DBEdit,            "CG_ASZOLGTEL",     "CG_ASZOLGTEL",       {4, 1},       6},
};

// Tag 7 matches m.saveTag set in the constructor; EnterTag ignores tags above 6.
const ui::ControlRow<F> kEgyeniVall[] = {
    {&F::CG_EVADOAZ,     DBEdit,            "CG_EVADOAZ",       "CG_EVADOAZ",         {0, 1}},
    {{},                 DBEdit,            "CG_ALKMINADATSZ",  "CG_ALKMINADATSZ",    {1, 1}},
    {{},                 DBEdit,            "CG_TEAOR",         "CG_TEAOR",           {2, 1}},
    {{},                 DBEdit,            "CG_FOTEV",         "CG_FOTEV",           {3, 1},       7},
};

// The previous-year copy and the take-over from the other program.
const ui::ControlRow<F> kEszkozok[] = {
//   member                  kind          name                caption                      cell
    {&F::GroupBoxElozoEvi,   ui::GroupBox, "GroupBoxElozoEvi", "Előző évi adatok másolása", {0, 0}},
    {&F::GroupBoxDravik,     ui::GroupBox, "GroupBoxDravik",   "Dravik konverzió",          {1, 0}},
};

const ui::ControlRow<F> kElozoEvi[] = {
//   member                              kind             name                             caption          cell    tag
    {&F::BitBtnElozoEviAdatmasolas,      ui::Button,      "BitBtnElozoEviAdatmasolas",     "Egy cégre",     {0, 0}, 12},
    {&F::BitBtnElozoEviRendszJCmasolas,  ui::Button,      "BitBtnElozoEviRendszJCmasolas", "Rendsz. Jogc.", {0, 1}, 13},
    {&F::Label15,                        ui::Label,       "Label15",                       "",              {0, 2}},
    {&F::ProgressBar1,                   ui::ProgressBar, "ProgressBar1",                  "",              {0, 3}},
};

// The company combo and Adatátvitel stay off until a folder is listed.
const ui::ControlRow<F> kDravik[] = {
//   member                         kind                     name                       caption              cell
    {{},                            ui::Label,               "",                        "Dravik könyvtár :", {0, 0}},
    {&F::Edit1,                     ui::Edit,                "Edit1",                   "",                  {0, 1}},
    {&F::BitBtnDRCegekFelgyujt,     ui::Button,              "BitBtnDRCegekFelgyujt",   "Felgyűjtés",        {0, 2}},
    {{},                            ui::Label,               "",                        "Cég :",             {1, 0}},
    {&F::ComboBox1,                 ui::ComboBox.Disabled(), "ComboBox1",               "",                  {1, 1}},
    {&F::BitBtnDravikAdatmasolas,   ui::Button,              "BitBtnDravikAdatmasolas", "Adatátvitel",       {1, 2}},
    {&F::ProgressBar2,              ui::ProgressBar,         "ProgressBar2",            "",                  {2, 0, 1, 3}},
};
// clang-format on

}  // namespace

namespace {

const QString kUzenet = QStringLiteral("Üzenet");

void Uzen(const QString& text, ui::Icon icon) { ui::MessageBox(kUzenet, text, icon, ui::Ok); }

// A failure of a company being made because a restore replaced the folder's
// tables meanwhile.
bool Visszatoltve(const std::exception& e) {
    // True only for an engine error whose code is FileReplaced.
    const auto* engine = dynamic_cast<const db::EngineError*>(&e);
    return engine && engine->Code() == db::EngineError::FileReplaced;
}

QString VisszatoltveSzoveg(const std::string& code) {
    return QStringLiteral(
               "Közben egy másik munkaállomás visszatöltötte az adatkönyvtárat, ezért a(z) %1 kódú cég nem "
               "jött létre. Kérem, ismételje meg!")
        .arg(QString::fromStdString(code));
}

}  // namespace

// Three digits with leading zeros: 7 gives "007", 42 "042", 123 "123".
std::string CegKodFormaz(int number) {
    if (number < 10) return "00" + std::to_string(number);
    if (number < 100) return "0" + std::to_string(number);
    return std::to_string(number);
}

// The code after the last one: "041" gives "042", an empty register "001", a non-numeric code
// "001", and "999" an empty string, meaning no code is left.
std::string KovetkezoCegKod(const std::string& last) {
    int number = 1;
    if (!last.empty()) {
        try {
            number = std::stoi(last) + 1;
        } catch (const std::exception&) {
            number = 1;
        }
    }
    return number > 999 ? std::string() : CegKodFormaz(number);
}

TTorzskezCegekForm::TTorzskezCegekForm(QWidget* parent) : MaintenanceForm(DM1->TableCegek, parent) {
    setObjectName("TorzskezCegekForm");
    setWindowTitle(QStringLiteral("Törzskezelés/Cégek"));

    auto* head = new QWidget(this);
    head->setObjectName("PanelFej");
    ui::PageGrid(head)->setContentsMargins(0, 0, 0, 0);
    // The header panel spans all three columns of the page grid.
    Page()->addWidget(head, 0, 0, 1, 3);
    ui::ControlBuilder b = FormBuilder(DM1->DataSourceCegek);
    b.Build(*this, head, kHead);
    b.Build(*this, TabSheet1, kCim);
    b.Build(*this, TabSheet2, kLevCim);
    b.Build(*this, TabSheet3, kKulfoldi);
    b.Build(*this, TabSheet4, kEgyeb1);
    b.Build(*this, TabSheet5, kEgyeb2);
    b.Build(*this, TabSheet6, kEgyeniVall);
    // On these pages column 2, after the edits, takes the spare width.
    for (QWidget* page : {TabSheet1, TabSheet2, TabSheet4, TabSheet5, TabSheet6})
        ui::PageGrid(page)->setColumnStretch(2, 1);
    // Külföldi has a narrow gap column 2 between its two edit columns and stretches after the
    // second.
    ui::PageGrid(TabSheet3)->setColumnMinimumWidth(2, 12);
    ui::PageGrid(TabSheet3)->setColumnStretch(5, 1);
    AdoptBuilt();
    // The country is upper-cased when the edit is left.
    connect(CG_KULFMORSZAG, &TDBEdit::Exited, this, &TTorzskezCegekForm::DBEdit16Exit);

    // The two tool boxes below the pages.
    auto* tools = new QWidget(this);
    tools->setObjectName("PanelEszkozok");
    ui::PageGrid(tools)->setContentsMargins(0, 0, 0, 0);
    Page()->addWidget(tools, 7, 0, 1, 3);
    b.Build(*this, tools, kEszkozok);
    b.Build(*this, GroupBoxElozoEvi, kElozoEvi);
    b.Build(*this, GroupBoxDravik, kDravik);
    ui::PageGrid(GroupBoxElozoEvi)->setColumnStretch(2, 1);
    ui::PageGrid(GroupBoxElozoEvi)->setColumnStretch(3, 1);
    ui::PageGrid(GroupBoxDravik)->setColumnStretch(1, 1);
    // Without last year's alias there is nothing to copy from, for good.
    elozoEv_ = db::Engine::IsAlias(ElozoEviAlias);
    Edit1->setText(QString::fromStdString(DravikAlapKonyvtar()));
    Edit1->installEventFilter(this);
    // A register that already holds companies keeps the default folder.
    edit1Zarva_ = Table().Active() && !Table().IsEmpty();
    connect(BitBtnDRCegekFelgyujt, &QPushButton::clicked, this, &TTorzskezCegekForm::CegListaFeltolt);
    connect(BitBtnDravikAdatmasolas, &QPushButton::clicked, this,
            &TTorzskezCegekForm::BitBtnDravikAdatmasolasClick);
    // A change of the selected Dravik company re-evaluates Adatátvitel.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ModeButtons(Mode() == Browse); });
    ModeButtons(Mode() == Browse);
    connect(BitBtnElozoEviAdatmasolas, &QPushButton::clicked, this,
            &TTorzskezCegekForm::BitBtnElozoEviAdatmasolasClick);
    connect(BitBtnElozoEviRendszJCmasolas, &QPushButton::clicked, this,
            &TTorzskezCegekForm::ElozoEviRendszJCMasol);

    // Both confirmations, the required fields and the first focus are the same for new and edited
    // rows.
    Member m;
    m.insertQuestion = m.editQuestion = QStringLiteral("Valóban végrehajtja a rögzítést?");
    m.required = {CG_KOD, CG_NEV, CG_RNEV, CG_ADOSZAM};
    m.insertFocus = CG_NEV;
    m.editFocus = CG_NEV;
    m.saveTag = 7;
    m.pickKind = 7;
    // Pick list columns: code, name and the name's second field, with their widths.
    m.pickColumns = {{"CG_KOD", 25}, {"CG_NEV", 336}, {"CG_RNEV", 116}};
    m.listButton = false;
    m.pages = PageControl1;
    // Called last, with every widget and connection in place.
    FormCreate(std::move(m));
}

void TTorzskezCegekForm::Felvitel() {
    db::Table& t = Table();
    std::string last;
    if (!t.IsEmpty()) {
        // The code comes from the row the table shows last: a last code "041" gives "042" for the
        // new company.
        t.Last();
        last = t.FieldByName("CG_KOD").AsString();
    }
    ujKod_ = KovetkezoCegKod(last);
    if (ujKod_.empty()) {
        ui::ShowMessage(QStringLiteral("Nem vehető fel több cég: a cégkód legfeljebb 999 lehet!"));
        // No insert is started; callers check Mode() for Insert after calling.
        return;
    }
    // Stays false until AfterInsertPost has made the company's tables.
    UjCegKesz = false;
    MaintenanceForm::Felvitel();
}

void TTorzskezCegekForm::NewRecordDefaults() {
    db::Table& t = Table();
    // The Labour Code divides a monthly wage by 174 hours for the hourly
    // rate of its supplements; the month's own hours give another rate each month.
    t.FieldByName("CG_POTLSZAMFIX").SetAsString("I");
    t.FieldByName("CG_KIVA").SetAsString("N");
    t.FieldByName("CG_TAVDIJ").SetAsString("I");
    // The code chosen in Felvitel.
    t.FieldByName("CG_KOD").SetAsString(ujKod_);
    t.FieldByName("CG_NYITDAT").SetAsDateTime(os::Today());
    t.FieldByName("CG_NYITMOD").SetAsString("M");
}

void TTorzskezCegekForm::Torles() {
    // Never deletes; it only tells whether the register is empty.
    ui::ShowMessage(Table().IsEmpty() ? QStringLiteral("Üres az adatbázis!")
                                      : QStringLiteral("A cég nem torolhető!"));
}

void TTorzskezCegekForm::DBEdit16Exit() {
    if (Mode() == Browse) return;
    db::Field& f = Table().FieldByName("CG_KULFMORSZAG");
    const std::string upper = QString::fromStdString(f.AsString()).toUpper().toStdString();
    // "hu" becomes "HU". The field is written only when the text differs, so an unchanged row is
    // not marked as edited.
    if (upper != f.AsString()) f.SetAsString(upper);
}

// The sole trader's own tax id goes into every return: a slip is asked
// about before the company's mark is written.
bool TTorzskezCegekForm::Jovahagyva() { return AzonositokJovahagyva("CG_EVADOAZ", nullptr); }

void TTorzskezCegekForm::BeforePost() {
    // The mark goes before the row: a program killed from here on leaves a
    // company the next start-up removes whole.
    if (Mode() != Insert) return;
    // Runs before the row is posted, also again on a Retry from PostRecord.
    const std::string code = Table().FieldByName("CG_KOD").AsString();
    // jelIrva_ is true only when this save wrote the mark. A mark already present belongs to an
    // earlier, killed run.
    jelIrva_ = !CegLetrehozasJelVan(code);
    CegLetrehozasJelIr(code);
    jelKod_ = code;
}

void TTorzskezCegekForm::JelVege() {
    // A complete company the caller fills keeps its mark until it is filled.
    if (jelKod_.empty() || (UjCegKesz && jelMarad_)) return;
    // Emptied here, so the several paths that call JelVege (the guard in Postazas, PostRecord's
    // error handler, AfterInsertPost) act on a mark only once.
    const std::string code = std::exchange(jelKod_, {});
    if (UjCegKesz || (!sorMentve_ && jelIrva_))
        // Made whole, or no row of this save stands (refused, or one the
        // disk could not take): a mark left would make the next start-up
        // remove a company, that of another workstation or none.
        CegLetrehozasJelTorol(code);
    else if (sorMentve_)
        // A row whose tables could not be made nor the row removed: the
        // start-up removes the rest and names the error.
        CegLetrehozasJelHiba(code);
    else
        // No row of this save stands, but the mark was a killed program's:
        // what that program left stays marked for the start-up.
        CegLetrehozasJelElenged(code);
}

void TTorzskezCegekForm::Postazas() {
    // Per-save state starts clean, so nothing from an earlier save steers JelVege.
    jelIrva_ = false;
    sorMentve_ = false;
    jelKod_.clear();
    felulirt_.clear();
    // However the save ends (refused, failed, thrown), its mark and the gate
    // go before the caller shows anything: a backup waits for the work,
    // never for a message left open.
    os::ScopeGuard vege([this] { JelVege(); });
    // Taken before the post, since the mode changes once the insert ends.
    const bool inserting = Mode() == Insert;
    try {
        MaintenanceForm::Postazas();
    } catch (const CegLetrehozasFolyamatban& e) {
        // The code is being made on another workstation: the row stays typed.
        ui::MessageBox(QStringLiteral("Üzenet"), QString::fromStdString(e.what()), ui::Icon::Error, ui::Ok);
    } catch (const db::EngineError& e) {
        // Other engine errors, and any error while editing, go on to the caller.
        if (!inserting || !Visszatoltve(e)) throw;
        // The register was replaced while the mark waited for the restore:
        // the row went nowhere. The form reads the restored register, so the
        // new company can be made again at once.
        const std::string code = Table().FieldByName("CG_KOD").AsString();
        JelVege();
        // The insert is cancelled and the register reopened, so the form reads the restored table.
        Megsem();
        Table().Close();
        Table().Open();
        Uzen(QStringLiteral("HIBA történt! ") + hibaJel_ + "\r" + VisszatoltveSzoveg(code), ui::Icon::Error);
        return;
    }
    if (jelMarad_) return;  // said once the company is filled
    JelVege();
    // The list of overwritten tables is shown only after the mark is resolved.
    FelulirtTablakUzen();
}

void TTorzskezCegekForm::FelulirtTablakUzen() {
    if (felulirt_.empty()) return;
    QString text = QStringLiteral(
                       "A(z) %1 kód egy korábbi, már nem létező cégének táblái az adatkönyvtárban "
                       "maradtak; az új cég ezeket felülírta:")
                       .arg(QString::fromStdString(felulirtKod_));
    // Emptied as it is read, so the list is shown once.
    for (const std::string& name : std::exchange(felulirt_, {})) text += "\r" + QString::fromStdString(name);
    ui::MessageBox(QStringLiteral("Üzenet"), text, ui::Icon::Information, ui::Ok);
}

bool TTorzskezCegekForm::PostRecord() {
    db::Table& t = Table();
    // The handler is wrapped only while a mark of this save is pending and a handler exists.
    if (jelKod_.empty() || !t.OnPostError) return MaintenanceForm::PostRecord();
    // The data module tells the user of a refused row (its code saved
    // meanwhile on another workstation) while the row is being posted: the
    // mark and its gate go first.
    const db::Dataset::ErrorEvent told = t.OnPostError;
    // The data module's own handler comes back on every exit.
    os::ScopeGuard restore([&t, told] { t.OnPostError = told; });
    t.OnPostError = [this, told](db::Dataset& ds, const db::DatabaseError& e, db::DataAction& action) {
        JelVege();
        told(ds, e, action);
        // JelVege removed the mark, so a Retry writes it again before the next post.
        if (action == db::DataAction::Retry) BeforePost();
    };
    return MaintenanceForm::PostRecord();
}

void TTorzskezCegekForm::AfterInsertPost() {
    // Set first, so a JelVege call from here on knows a row of this save stands.
    sorMentve_ = true;
    const std::string code = Table().FieldByName("CG_KOD").AsString();
    try {
        // Set before the tables are made, so the overwritten-tables message names this code.
        felulirtKod_ = code;
        felulirt_ = CegTablakLetrehozasa(code);
        UjCegKesz = true;
    } catch (const CegTablaHiba& e) {
        // No half-made company: its row goes with the tables already made,
        // and the mark before the message, which may stay open for long. A
        // row that cannot be removed is said after the table's error.
        std::exception_ptr stays;
        try {
            if (Table().Locate("CG_KOD", code)) Table().Delete();
            // Cleared once the row is gone or was not found. If Delete throws, the flag stays true
            // and JelVege records the mark as an error.
            sorMentve_ = false;
            Table().First();
        } catch (...) {
            stays = std::current_exception();
        }
        JelVege();
        // The history flag picks a message naming the failing table, or the generic #01 one.
        if (e.history)
            ui::MessageBox(QStringLiteral("Üzenet"),
                           QStringLiteral("HIBA történt a ") + QString::fromStdString(e.table) +
                               QStringLiteral(" létrehozásakor! ") + "\r" + QString::fromStdString(e.what()),
                           ui::Icon::Error, ui::Ok);
        else
            ui::ShowMessage(QStringLiteral("Nem hozható létre a tábla! #01") + "\r" +
                            QString::fromStdString(e.what()));
        // A failed removal of the row reaches the caller only after the table's error has been
        // shown.
        if (stays) std::rethrow_exception(stays);
    }
}

void TTorzskezCegekForm::EnterTag(int tag) {
    struct Lap {
        QWidget* page;
        QWidget* first;
    };
    const Lap next[] = {{TabSheet1, CG_IRSZ},     {TabSheet2, CG_LEVIRSZ}, {TabSheet3, CG_KULFMNEV},
                        {TabSheet4, CG_BANKSZLA}, {TabSheet5, CG_UGYINT},  {TabSheet6, CG_EVADOAZ}};
    // Tags 1–6 choose the page: tag 1 (CG_TBTORZSSZAM) shows Cím and focuses CG_IRSZ; tag 6 shows
    // Egyéni Váll. and focuses CG_EVADOAZ.
    if (tag < 1 || tag > 6) return;
    PageControl1->setCurrentWidget(next[tag - 1].page);
    next[tag - 1].first->setFocus();
}

void TTorzskezCegekForm::BitBtnElozoEviAdatmasolasClick() {
    if (Mode() != Browse) return;
    std::string chosen;
    try {
        db::Table regi;
        // Last year's register is opened under ElozoEviAlias and offered in a pick list of code
        // and name.
        TablaNyit(regi, ElozoEviAlias, "Cegek", true);
        regi.FieldByName("CG_KOD").DisplayLabel = "Kód";
        regi.FieldByName("CG_NEV").DisplayLabel = "Név";
        TKivalasztSQLForm pick(this);
        pick.KivalasztSQLBeallit(regi, {&regi.FieldByName("CG_KOD"), &regi.FieldByName("CG_NEV")}, {25, 336},
                                 "", 0);
        ui::ShowModal(pick);
        if (pick.ErtekAtadSQL()) chosen = regi.FieldByName("CG_KOD").AsString();
    } catch (const std::exception& e) {
        Uzen(QStringLiteral("HIBA történt! #02") + "\r" + QString::fromStdString(e.what()), ui::Icon::Error);
        return;
    }
    // Called after the try, so its errors are not reported as #02.
    if (!chosen.empty()) ElozoEviCegMasol(chosen);
}

bool TTorzskezCegekForm::ElozoEviCegMasol(const std::string& oldCode) {
    const int year = std::stoi(FeldolgozasiEv);
    db::Table regi;
    TablaNyit(regi, ElozoEviAlias, "Cegek", true);
    // The company is found again by its old code; it may have gone since the pick.
    if (!regi.Locate("CG_KOD", oldCode)) {
        Uzen(QStringLiteral("HIBA történt! #04") + "\r" + QStringLiteral("A Cég nem található!"),
             ui::Icon::Error);
        return false;
    }
    db::Table& cegek = Table();
    // A company with the same tax number already in this year's register is not copied.
    if (cegek.Locate("CG_ADOSZAM", regi.FieldByName("CG_ADOSZAM").Value())) {
        Uzen(QStringLiteral("Ilyen Cég (Adószám) már létezik..."), ui::Icon::Information);
        return false;
    }
    // The new row: the register's defaults, then last year's row by name.
    Felvitel();
    // Felvitel refused, e.g. when every code up to 999 is taken.
    if (Mode() != Insert) return false;
    std::vector<std::string> uresCegMezok;
    for (int i = 0; i < cegek.FieldCount(); ++i) {
        db::Field& to = cegek.Fields(i);
        const std::string& name = to.FieldName();
        // The new code, the opening date and mode, the old-code field and the reserve fields are
        // not copied; the code below sets the first four.
        if (name == "CG_KOD" || name == "CG_NYITDAT" || name == "CG_NYITMOD" || name == "CG_ELOZOEVIKOD" ||
            TartalekMezo(name))
            continue;
        const db::Field* from = regi.FindField(name);
        // A field whose value MezoMasol could not take is listed for the closing message.
        if (from && !MezoMasol(*from, to))
            uresCegMezok.push_back(KimaradtSor("Cegek", "a cég sora", {name, from->AsString()}));
    }
    cegek.FieldByName("CG_NYITDAT").SetAsDateTime(os::Today());
    cegek.FieldByName("CG_NYITMOD").SetAsString("E");
    cegek.FieldByName("CG_ELOZOEVIKOD").SetAsString(oldCode);
    Frissit();
    {
        // The company is carried over whole or not at all: its mark stays
        // until the last table is filled, also across a killed program.
        jelMarad_ = true;
        // Postazas's error messages carry "#03" during this save; the guard puts the previous mark
        // code back.
        const char* const jel = std::exchange(hibaJel_, "#03");
        os::ScopeGuard reset([this, jel] {
            jelMarad_ = false;
            hibaJel_ = jel;
        });
        Postazas();
    }
    // UjCegKesz is false when the row or its tables were not made; the message has already been
    // shown by then.
    if (!UjCegKesz) return false;
    const std::string code = cegek.FieldByName("CG_KOD").AsString();
    os::ScopeGuard clear([this] {
        Label15->clear();
        ProgressBar1->setValue(0);
    });
    ElozoEviMaradek maradek;
    const std::optional<QString> error = UjCegFeltolt(
        code, QStringLiteral("A cég nem jött létre; a másolás a hiba javítása után megismételhető."), [&] {
            maradek =
                ElozoEviTablakMasol(oldCode, code, year, os::Today(), [this](const char* label, int rows) {
                    if (label) {
                        Label15->setText(QString::fromUtf8(label));
                        ProgressBar1->setMaximum(rows);
                        ProgressBar1->setValue(0);
                    } else {
                        ProgressBar1->setValue(ProgressBar1->value() + 1);
                    }
                });
        });
    if (error) {
        Uzen(QStringLiteral("HIBA történt! #03") + "\r" + *error, ui::Icon::Error);
        return false;
    }
    Uzen(QStringLiteral("Cég létrehozva..."), ui::Icon::Information);
    // The company row's own empty fields come first in the list.
    maradek.uresMezok.insert(maradek.uresMezok.begin(), uresCegMezok.begin(), uresCegMezok.end());
    // What the user has to add by hand, named, not left to be found in a payslip.
    if (const std::string text = ElozoEviMaradekSzoveg(maradek); !text.empty())
        Uzen(QString::fromStdString(text), ui::Icon::Information);
    // The cursor is moved to the new company when the register is open.
    if (cegek.Active()) cegek.Locate("CG_KOD", code);
    return true;
}

std::optional<QString> TTorzskezCegekForm::UjCegFeltolt(const std::string& code, const QString& ujra,
                                                        const std::function<void()>& fill) {
    // The mark is handled here from now on, so a later JelVege call leaves it alone.
    jelKod_.clear();
    // Whatever else ends the filling leaves the company marked for the
    // start-up, and the gate free; once the mark is removed this does nothing.
    os::ScopeGuard left([&code] { CegLetrehozasJelHiba(code); });
    try {
        fill();
    } catch (const std::exception& e) {
        try {
            // The partly filled company is removed; if even that fails, the mark is left for the
            // next start-up.
            FelbeszakadtCegTorlese(code, Table());
        } catch (const std::exception&) {
            // The mark stays: the next start-up removes the rest.
        }
        if (Table().Active()) Table().First();
        // The overwritten tables went with the company, so no message about them is shown.
        felulirt_.clear();  // gone with the company
        // A restore on another workstation gets its own text; other errors give their text
        // followed by the retry hint.
        if (Visszatoltve(e)) return VisszatoltveSzoveg(code);
        return QString::fromStdString(e.what()) + "\r" + ujra;
    }
    // Only full success removes the mark; then the overwritten tables are named.
    CegLetrehozasJelTorol(code);
    FelulirtTablakUzen();
    return std::nullopt;
}

void TTorzskezCegekForm::ElozoEviRendszJCMasol() {
    db::Table& cegek = Table();
    // Only a company made by ElozoEviCegMasol qualifies, since it alone has opening mode "E" and
    // an old code.
    if (cegek.IsEmpty() || cegek.FieldByName("CG_NYITMOD").AsString() != "E" ||
        cegek.FieldByName("CG_ELOZOEVIKOD").IsNull()) {
        Uzen(QStringLiteral("A kiválasztott cég nem az előző évi programból lett áthozva!"),
             ui::Icon::Information);
        return;
    }
    Uzen(QStringLiteral("Figyelem! A program csak azokat a rendszeres jogcímeket fogja átvinni, amik az idei "
                        "jogcím törzsben is szerepelnek!") +
             "\r" +
             QStringLiteral(
                 "Az átvitelt cégenként kell elvégezni. A kiválasztott céget a \"Cég neve\" mező jelöli."),
         ui::Icon::Information);
    const int year = std::stoi(FeldolgozasiEv);
    const std::string oldCode = cegek.FieldByName("CG_ELOZOEVIKOD").AsString();
    const std::string code = cegek.FieldByName("CG_KOD").AsString();
    try {
        db::Table dolgozo, source, jogcim, target;
        // Only the target is opened with the last argument false, and it is the only table
        // written.
        TablaNyit(dolgozo, ElozoEviAlias, "Dolgozo_" + oldCode, true);
        TablaNyit(source, ElozoEviAlias, "RJogcim_" + oldCode, true);
        TablaNyit(jogcim, AktualisAlias, "Jogcim_" + code, true);
        TablaNyit(target, AktualisAlias, "RJogcim_" + code, false);
        // The employees who remain this year.
        const std::set<std::string> maradok = MaradoDolgozok(dolgozo, year);
        Label15->setText(QStringLiteral("Rendszeres Jogcím"));
        ProgressBar1->setMaximum(source.RecordCount());
        ProgressBar1->setValue(0);
        TavalyLevonasok levonasok(oldCode, year);
        ElozoEviMaradek maradek;
        for (source.First(); !source.Eof(); source.Next()) {
            ProgressBar1->setValue(ProgressBar1->value() + 1);
            const db::Variant dolg = source.FieldByName("RJ_DGTORZSSZAM").Value();
            const db::Variant jc = source.FieldByName("RJ_JCKOD").Value();
            const db::Variant sorszam = source.FieldByName("RJ_SORSZAM").Value();
            // Rows of employees who do not remain, or of items missing from this year's item list,
            // are skipped.
            if (!maradok.count(dolg.ToString()) || !jogcim.Locate("JC_KOD", jc)) continue;
            // An item already present with the same employee, code and sequence number is not
            // copied again; levonasok records that it exists.
            if (target.Locate("RJ_DGTORZSSZAM;RJ_JCKOD;RJ_SORSZAM",
                              std::vector<db::Variant>{dolg, jc, sorszam})) {
                levonasok.Megvan(dolg.ToString(), jc.ToString(), sorszam.ToInt());
                continue;
            }
            target.Append();
            for (const KimaradtErtek& k : MezonkentMasol(source, target))
                maradek.uresMezok.push_back(KimaradtSor(target.TableName, DolgozoMegnevezes(target), k));
            const std::string nev =
                dolgozo.Locate("DG_TORZSSZAM", dolg) ? dolgozo.FieldByName("DG_NEV").AsString() : "";
            // A non-empty line about deductions taken so far goes into the closing message.
            if (std::string line = levonasok.Hozzaad(target, nev); !line.empty())
                maradek.eddigLevontak.push_back(std::move(line));
            target.Post();
        }
        // Whatever levonasok still holds is added to the remainder before the message.
        levonasok.Maradek(maradek);
        const std::string left = ElozoEviMaradekSzoveg(maradek);
        Uzen(QStringLiteral("Az átvitel megtörtént...") +
                 QString::fromStdString(left.empty() ? "" : "\r" + left),
             ui::Icon::Information);
    } catch (const std::exception& e) {
        Uzen(QStringLiteral("HIBA történt! #03") + "\r" + QString::fromStdString(e.what()), ui::Icon::Error);
    }
    Label15->clear();
    ProgressBar1->setValue(0);
}

void TTorzskezCegekForm::ModeButtons(bool browsing) {
    if (!GroupBoxDravik) return;  // still being built
    // The two copy buttons need browse mode and last year's alias.
    BitBtnElozoEviAdatmasolas->setEnabled(browsing && elozoEv_);
    BitBtnElozoEviRendszJCmasolas->setEnabled(browsing && elozoEv_);
    // Before listing, only Felgyűjtés works; after listing, the combo and, with a company
    // selected, Adatátvitel.
    const bool listed = !dravikMappa_.empty();
    ComboBox1->setEnabled(browsing && listed);
    BitBtnDravikAdatmasolas->setEnabled(browsing && listed && ComboBox1->currentIndex() >= 0);
    Edit1->setEnabled(browsing && !edit1Zarva_);
    BitBtnDRCegekFelgyujt->setEnabled(browsing && !listed);
}

bool TTorzskezCegekForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in the folder edit lists the companies instead of moving the focus.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CegListaFeltolt();
            return true;
        }
    }
    return MaintenanceForm::eventFilter(watched, event);
}

void TTorzskezCegekForm::CegListaFeltolt() {
    const std::string folder = Edit1->text().toStdString();
    std::vector<std::string> items;
    try {
        items = DravikCegLista(folder);
    } catch (const std::exception& e) {
        // On a failed listing the old list and folder are cleared, so Adatátvitel turns off.
        ComboBox1->clear();
        dravikMappa_.clear();
        // Found but unreadable is another cause than not found.
        std::error_code ec;
        const bool found = std::filesystem::is_regular_file(DbfUtvonal(folder, "cegek"), ec);
        Uzen((found ? QStringLiteral("A Dravik cégállománya (cegek.dbf) sérült vagy nem olvasható! #05")
                    : QStringLiteral("A megadott helyen nem található a Dravik! #05")) +
                 "\r" + QString::fromStdString(e.what()),
             ui::Icon::Error);
        ModeButtons(Mode() == Browse);
        return;
    }
    ComboBox1->clear();
    for (const std::string& item : items) ComboBox1->addItem(QString::fromStdString(item));
    // The first company is selected, or none when the list is empty.
    ComboBox1->setCurrentIndex(items.empty() ? -1 : 0);
    dravikMappa_ = folder;
    // A listed folder locks the edit, and Felgyűjtés is disabled from then on.
    edit1Zarva_ = true;
    ModeButtons(Mode() == Browse);
}

void TTorzskezCegekForm::BitBtnDravikAdatmasolasClick() {
    if (Mode() != Browse || dravikMappa_.empty() || ComboBox1->currentIndex() < 0) return;
    // The company's number is taken from the selected combo text.
    const int number = CegSorszam(ComboBox1->currentText().toStdString());
    const int year = std::stoi(FeldolgozasiEv);
    const std::string companyFolder = DravikCegKonyvtar(dravikMappa_, number);
    db::Table& cegek = Table();
    try {
        db::DbfTable cegekDbf;
        cegekDbf.FileName = DbfUtvonal(dravikMappa_, "cegek");
        cegekDbf.Open();
        bool found = false;
        for (cegekDbf.First(); !cegekDbf.Eof(); cegekDbf.Next()) {
            // SORSZAM is compared as a trimmed number: "  3" matches company 3.
            const QString sorszam =
                QString::fromStdString(cegekDbf.FieldByName("SORSZAM").AsString()).trimmed();
            if (sorszam.toInt() == number) {
                found = true;
                break;
            }
        }
        if (!found) throw std::runtime_error("A Cég nem található!");
        db::Table konDV;
        konDV.DatabaseName = AktualisAlias;
        konDV.TableName = "KonDV";
        konDV.ReadOnly = true;
        konDV.Open();
        // Without a source table the take-over would make a company with no data.
        if (DravikKonvUres(konDV)) {
            Uzen(QStringLiteral("A konverziós tábla (KonDV) üres, az adatátvitel nem végezhető el!"),
                 ui::Icon::Error);
            return;
        }
        const QString ujra =
            QStringLiteral("A cég nem jött létre; az adatátvitel a hiba javítása után megismételhető.");
        // A row the copy could not apply stops it before any company is made;
        // the table is blamed only when its rows alone are at fault.
        std::vector<DravikKonvTabla> terv;
        try {
            // The plan is built before any company is made, so a plan error leaves nothing to
            // undo.
            terv = DravikKonvTerv(konDV, companyFolder);
        } catch (const DravikKonvHiba& e) {
            // forrasHiba chooses whether the source data or the conversion table is named as the
            // one to correct.
            Uzen(QStringLiteral("HIBA történt! #06") + "\r" + QString::fromStdString(e.what()) + "\r" +
                     (e.forrasHiba ? ujra
                                   : QStringLiteral("A cég nem jött létre; az adatátvitel a konverziós tábla "
                                                    "javítása után megismételhető.")),
                 ui::Icon::Error);
            return;
        }
        db::DbfTable kparam;
        kparam.FileName = DbfUtvonal(companyFolder, "kparam");
        kparam.Open();
        kparam.First();
        // A second employer of the same tax number only when the user wants it.
        const std::string adoszam = DravikAdoszam(kparam);
        if (adoszam != "00000000000" && cegek.Locate("CG_ADOSZAM", adoszam) &&
            ui::MessageBox(kUzenet,
                           QStringLiteral("Ilyen Cég (Adószám) már létezik: %1 %2 (%3).\rValóban átveszi még "
                                          "egyszer, új cégként?")
                               .arg(QString::fromStdString(cegek.FieldByName("CG_KOD").AsString()),
                                    QString::fromStdString(cegek.FieldByName("CG_NEV").AsString()),
                                    QString::fromStdString(MaszkKitolt(
                                        FindTableLayout("Cegek")->Field("CG_ADOSZAM")->mask, adoszam))),
                           ui::Icon::Question, ui::Yes | ui::No, ui::No) != ui::Yes)
            return;
        // Felvitel may refuse, e.g. when no code is left; then the take-over stops here.
        Felvitel();
        if (Mode() != Insert) return;
        std::vector<VagottSzoveg> cut;
        try {
            cut = DravikCegRekord(cegekDbf, kparam, cegek, os::Today());
        } catch (...) {
            // The half-filled insert is cancelled before the error reaches the outer #06 message.
            Megsem();
            throw;
        }
        Frissit();
        {
            // The company is taken over whole or not at all: its mark stays
            // until the last table is copied, also across a killed program.
            jelMarad_ = true;
            // Postazas's error messages carry "#06" during this save; the guard restores the
            // previous mark code.
            const char* const jel = std::exchange(hibaJel_, "#06");
            os::ScopeGuard reset([this, jel] {
                jelMarad_ = false;
                hibaJel_ = jel;
            });
            Postazas();
        }
        if (!UjCegKesz) return;
        const std::string code = cegek.FieldByName("CG_KOD").AsString();
        // A count of zero or more starts a table of that many rows; a negative value advances the
        // bar by one.
        const auto progress = [this](int n) {
            if (n >= 0) {
                ProgressBar2->setMaximum(n);
                ProgressBar2->setValue(0);
            } else {
                ProgressBar2->setValue(ProgressBar2->value() + 1);
            }
        };
        DravikEredmeny eredmeny;
        const std::optional<QString> error = UjCegFeltolt(code, ujra, [&] {
            eredmeny = DravikTablakMasol(terv, companyFolder, code, year, os::Today(), progress);
            // Texts cut from the company row come before the tables' own.
            eredmeny.vagott.insert(eredmeny.vagott.begin(), cut.begin(), cut.end());
        });
        if (error) {
            Uzen(QStringLiteral("HIBA történt! #06") + "\r" + *error, ui::Icon::Error);
            ProgressBar2->setValue(0);
            return;
        }
        ui::ShowMessage(QString::fromStdString(DravikZaroUzenet(eredmeny)));
        // The next Dravik company is selected for the next take-over; after the last one the
        // selection stays.
        if (ComboBox1->currentIndex() + 1 < ComboBox1->count())
            ComboBox1->setCurrentIndex(ComboBox1->currentIndex() + 1);
        cegek.Locate("CG_KOD", code);
    } catch (const std::exception& e) {
        Uzen(QStringLiteral("HIBA történt! #06") + "\r" + QString::fromStdString(e.what()), ui::Icon::Error);
    }
    // The bar is emptied after success or after a caught error; the early returns above leave it
    // as it is.
    ProgressBar2->setValue(0);
}

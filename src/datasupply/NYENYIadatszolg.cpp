/*
 * Builds the selected company's NYENYI records into the in-memory set, shows them in a grid for
 * correction, and writes them to the XML file. NyenyiRekordokFeltolt fills the set and returns
 * tbKifHely_. It also collects kimaradtak_ and feorNelkul_, and its success sets kesz_, the only
 * thing that enables the send button. Insert, edit, delete, cancel and save arrive as record-frame
 * tags from the buttons or from kKeys, and DataSource1StateChange switches the buttons between
 * typing and browsing. NyenyiXmlIras needs a completed build and at least one employee record.
 * Hianyok compares the last build's lists against the set as it now stands. FormClose runs only
 * once, guarded by zarva_.
 */
#include "datasupply/NYENYIadatszolg.h"

#include <QChildEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "core/Feluliras.h"
#include "core/LatePayments.h"
#include "core/StartValues.h"
#include "core/helpers/FormXml.h"
#include "core/helpers/KimenetiMappa.h"
#include "datasupply/NyenyiRekordok.h"
#include "datasupply/NyenyiXml.h"
#include "masterdata/DolgozoMezok.h"
#include "platform/db/ControlsOff.h"
#include "platform/db/Table.h"
#include "platform/os/ScopeGuard.h"
#include "platform/os/Text.h"
#include "platform/ui/DatasetGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Hourglass.h"

namespace {

const QString kUzenet = QStringLiteral("Üzenet");

// The form's declaration: the workplace and employee range parameters, the tables it opens,
// MaskEdit6 as its last edit, and one progress bar, the ProgressBar1 used by both the build and
// the write.
ListDecl NyenyiDecl() {
    ListDecl d;
    d.objectName = "NYENYIadatszolgForm";
    d.caption = QStringLiteral("Szervíz/NYENYI adatszolgáltatás");
    d.fields = {params::Munkahely(), params::Dolgozo()};
    d.tables = {&TDM1::TableMhely, &TDM1::TableJogcim, &TDM1::TableDolgozo, &TDM1::TableSzamfejt,
                &TDM1::TableCegek};
    d.lastEdit = "MaskEdit6";
    d.progressBars = 1;
    return d;
}

// The keys the form sees before the focused control. Del is the focused
// control's unless the set is browsed.
// clang-format off
const RecordFrame::RecordKey kKeys[] = {
    {Qt::Key_Escape, RecordFrame::TagCancel, RecordFrame::KeyWhen::Typing},
    {Qt::Key_Escape, RecordFrame::TagClose},
    {Qt::Key_Insert, RecordFrame::TagInsert},
    {Qt::Key_Delete, RecordFrame::TagDelete, RecordFrame::KeyWhen::Browsing},
    {Qt::Key_F12,    RecordFrame::TagModify},
};
// clang-format on

int OszlopSzelesseg(const db::Field& f, const QFontMetrics& fm) {
    // Width is the larger of the caption width plus 16 and a value width, clamped to 40..260. Text
    // fields measure Size 'W's (at least 2) at three quarters, dates measure "0000.00.00" plus 12,
    // and anything else is 72. A size-1 text field is measured as 2 W's. A long text field stops
    // at 260.
    const int cim = fm.horizontalAdvance(QString::fromStdString(f.DisplayName())) + 16;
    int ertek = 72;
    if (db::IsTextType(f.DataType()))
        ertek = fm.horizontalAdvance(QString(std::max(f.Size(), 2), u'W')) * 3 / 4;
    if (db::IsDateType(f.DataType())) ertek = fm.horizontalAdvance(QStringLiteral("0000.00.00")) + 12;
    return std::clamp(std::max(cim, ertek), 40, 260);
}

// The closing words of a run whose reasons (TNYENYIadatszolgForm::Hianyok)
// have employees: missing records leave `mi` incomplete, a failing TAJ
// number is carried as stored.
QString Kesz(const QString& eleje, const QString& mi, const std::vector<Kimaradas>& okok) {
    // Needs at least three reasons, indexed as Hianyok orders them. Entries 0 and 1 (left out, no
    // FEOR) share one clause, and entry 2 adds the TAJ clause. With only bad TAJ numbers: "A
    // lekérdezés befejeződött, de hibás TAJ szám szerepel benne!".
    QStringList de;
    if (!okok[0].dolgozok.empty() || !okok[1].dolgozok.empty())
        de << QStringLiteral("hiányzó törzsadatok miatt ") + mi + QStringLiteral(" nem teljes");
    if (!okok[2].dolgozok.empty()) de << QStringLiteral("hibás TAJ szám szerepel benne");
    return eleje + QStringLiteral(", de ") + de.join(QStringLiteral(", és ")) + QStringLiteral("!");
}

// The set holds a record of an employee: the file has someone to report.
bool VanDolgozo(TMemoryData& md) {
    // The grid must not follow the scan, and the saved bookmark puts the user back on their row.
    // The loop stops at the first record whose Torzsszam is not blank, so records without an
    // employee number never count.
    db::ControlsOff off(md);
    const db::Bookmark hely = md.GetBookmark();
    bool van = false;
    for (md.First(); !md.Eof() && !van; md.Next())
        van = !os::TrimWhitespace(md.FieldByName("Torzsszam").AsString()).empty();
    if (md.BookmarkValid(hely)) md.GotoBookmark(hely);
    return van;
}

}  // namespace

TNYENYIadatszolgForm::TNYENYIadatszolgForm(QWidget* parent) : ListForm(NyenyiDecl(), parent) {
    setFixedSize(632, 453);
    // Each button carries its tag in the "Tag" property, which BitBtnClick reads. With autoDefault
    // off, Enter does not press a button.
    auto button = [this](const char* name, const QString& caption, int tag, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setProperty("Tag", tag);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, b] { BitBtnClick(b); });
        return b;
    };
    BitBtn5 = button("BitBtn5", QStringLiteral("Felvitel"), TagInsert, QStringLiteral("Ins"));
    BitBtn6 = button("BitBtn6", QStringLiteral("Módosít"), TagModify, QStringLiteral("F12"));
    BitBtn11 = button("BitBtn11", QStringLiteral("Rögzítés"), TagSave, {});
    BitBtn7 = button("BitBtn7", QStringLiteral("Törlés"), TagDelete, QStringLiteral("Del"));
    BitBtn3 = button("BitBtn3", QStringLiteral("Adatszolg."), kTagAdatszolg, {});
    BitBtn9 = button("BitBtn9", QStringLiteral("Mégsem"), TagCancel, {});
    // BitBtn1 and BitBtn2 come from ListForm; their tags route them through PressTag like the new
    // buttons.
    BitBtn1->setProperty("Tag", kTagLekerdezes);
    BitBtn2->setProperty("Tag", TagClose);

    // The parameters on the left, the buttons in two columns on their right.
    auto* outer = qobject_cast<QVBoxLayout*>(layout());
    // The first item of the base layout is taken out and put back inside a horizontal panel, so
    // the button grid can sit to the right of the parameters.
    auto* params = outer->itemAt(0)->layout();
    outer->removeItem(params);
    auto* panel = new QHBoxLayout;
    panel->addLayout(params, 1);
    auto* gombok = new QGridLayout;
    // Column 0 holds the record buttons, column 1 holds query, send, cancel and close, each top to
    // bottom.
    const QPushButton* const oszlopok[2][4] = {{BitBtn5, BitBtn6, BitBtn11, BitBtn7},
                                               {BitBtn1, BitBtn3, BitBtn9, BitBtn2}};
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 4; ++r) gombok->addWidget(const_cast<QPushButton*>(oszlopok[c][r]), r, c);
    panel->addLayout(gombok);
    outer->insertLayout(0, panel);
    DBGrid1 = new ui::DatasetGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->SetEditing(false);
    outer->addWidget(DBGrid1, 1);

    // FormCreate
    DataSource1.AutoEdit = false;
    DataSource1.OnStateChange = [this](db::DataSource&) { DataSource1StateChange(); };
    DataSource1.OnUpdateData = [this](db::DataSource&) { DataSource1UpdateData(); };
    // Until a build has run, only the query and close buttons work.
    for (QPushButton* b : {BitBtn3, BitBtn6, BitBtn7, BitBtn5, BitBtn9, BitBtn11}) b->setEnabled(false);
    // Every existing child routes its events here; eventFilter adds any widget created later.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Safe to reach after reject already closed the form, because zarva_ turns the second call into a
// no-op.
TNYENYIadatszolgForm::~TNYENYIadatszolgForm() { FormClose(); }

bool TNYENYIadatszolgForm::Szerkeszt() const {
    const db::DatasetState s = RX_TableNYENYIadatsz.State();
    return s == db::DatasetState::Edit || s == db::DatasetState::Insert;
}

// The base decides on the query button, and then it is kept off while a record is being edited or
// inserted.
void TNYENYIadatszolgForm::NyomtatasMehet() {
    ListForm::NyomtatasMehet();
    if (Szerkeszt()) BitBtn1->setEnabled(false);
}

// --- Buttons and keys ----------------------------------------------------------

void TNYENYIadatszolgForm::BitBtnClick(QPushButton* sender) {
    try {
        // A null sender maps to TagNone. Exceptions go to the application handler instead of
        // leaving the Qt slot.
        PressTag(sender ? sender->property("Tag").toInt() : TagNone);
    } catch (...) {
        db::HandleApplicationException(std::current_exception());
    }
}

// Returns true only for the form's two own tags. Any other tag is left to the record frame.
bool TNYENYIadatszolgForm::OwnTag(int tag) {
    if (tag == kTagLekerdezes)
        NyenyiRekordokFeltolt();
    else if (tag == kTagAdatszolg)
        NyenyiXmlIras();
    else
        return false;
    return true;
}

bool TNYENYIadatszolgForm::FormKeyDown(int key) {
    // KeyTag chooses from kKeys according to the key and the typing or browsing state. Escape
    // appears twice: it cancels while typing and closes otherwise. Unlisted keys return false and
    // go on to the control.
    const std::optional<int> tag = KeyTag(kKeys, key);
    if (!tag) return false;
    PressTag(*tag);
    return true;
}

bool TNYENYIadatszolgForm::eventFilter(QObject* watched, QEvent* event) {
    // Cell editors come later than the form: the form sees their keys first too.
    if (event->type() == QEvent::ChildAdded)
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType())
            child->installEventFilter(this);
    // A key whose handler threw is still counted as handled, so the focused control does not act
    // on it as well.
    if (event->type() == QEvent::KeyPress) {
        bool handled = false;
        try {
            handled = FormKeyDown(static_cast<QKeyEvent*>(event)->key());
        } catch (...) {
            db::HandleApplicationException(std::current_exception());
            handled = true;
        }
        if (handled) return true;
    }
    return ListForm::eventFilter(watched, event);
}

void TNYENYIadatszolgForm::keyPressEvent(QKeyEvent* event) {
    if (FormKeyDown(event->key())) return;
    ListForm::keyPressEvent(event);
}

// --- Record actions --------------------------------------------------------------

void TNYENYIadatszolgForm::Felvitel() {
    // Inserting starts only from browsing. A second Ins while typing does nothing here.
    if (RX_TableNYENYIadatsz.State() == db::DatasetState::Browse) RX_TableNYENYIadatsz.Insert();
}

void TNYENYIadatszolgForm::Modositas() {
    // Editing needs a current record, so an empty set is ignored.
    if (RX_TableNYENYIadatsz.State() == db::DatasetState::Browse && !RX_TableNYENYIadatsz.IsEmpty())
        RX_TableNYENYIadatsz.Edit();
}

void TNYENYIadatszolgForm::Torles() {
    if (RX_TableNYENYIadatsz.State() != db::DatasetState::Browse || RX_TableNYENYIadatsz.IsEmpty()) return;
    // The question defaults to Yes, so Enter deletes.
    if (ui::MessageBox(kUzenet, QStringLiteral("Valóban törölni szeretné a rekordot?"), ui::Icon::Question,
                       ui::Yes | ui::No, ui::Yes) == ui::Yes)
        RX_TableNYENYIadatsz.Delete();
}

void TNYENYIadatszolgForm::Megsem() {
    // After cancelling, the grid leaves editing mode, since no state change to browse hides the
    // editor otherwise.
    if (!Szerkeszt()) return;
    RX_TableNYENYIadatsz.Cancel();
    DBGrid1->SetEditing(false);
}

void TNYENYIadatszolgForm::Postazas() {
    if (!Szerkeszt()) return;
    // The value still sitting in the open cell editor has to reach its field before Post, or it
    // would be lost.
    DBGrid1->CommitEditor();
    // A record without an employee number sorts among records 01 and 02.
    db::Field& tsz = RX_TableNYENYIadatsz.FieldByName("Torzsszam");
    // find_first_not_of also returns npos for an empty string, so a non-null empty number is
    // cleared just like one made of spaces.
    if (!tsz.IsNull() && tsz.AsString().find_first_not_of(' ') == std::string::npos) tsz.Clear();
    RX_TableNYENYIadatsz.Post();
    // After posting, the set is re-sorted so the new or changed record moves to its place by
    // employee number and then record mark.
    RX_TableNYENYIadatsz.SortByFields("Torzsszam; Rekordjel", true);
}

// --- State -------------------------------------------------------------------------

void TNYENYIadatszolgForm::DataSource1StateChange() {
    if (!RX_TableNYENYIadatsz.Active()) return;
    const db::DatasetState s = RX_TableNYENYIadatsz.State();
    // While typing, everything that would move or rebuild the set is disabled, and only cancel and
    // save stay active.
    if (s == db::DatasetState::Edit || s == db::DatasetState::Insert) {
        for (QPushButton* b : {BitBtn6, BitBtn7, BitBtn5, BitBtn1, BitBtn3}) b->setEnabled(false);
        BitBtn9->setEnabled(true);
        BitBtn11->setEnabled(true);
        DBGrid1->setFocus();
        DBGrid1->SetEditing(true);
    } else if (s == db::DatasetState::Browse) {
        for (QPushButton* b : {BitBtn6, BitBtn7, BitBtn5}) b->setEnabled(true);
        NyomtatasMehet();
        // Only a completed build may be sent.
        BitBtn3->setEnabled(kesz_);
        BitBtn9->setEnabled(false);
        BitBtn11->setEnabled(false);
    }
}

// When the set pulls data from its controls, the grid's editor is closed.
void TNYENYIadatszolgForm::DataSource1UpdateData() { DBGrid1->SetEditing(false); }

void TNYENYIadatszolgForm::RacsCsatol() {
    std::vector<ui::DatasetGridModel::Column> columns;
    const QFontMetrics fm(DBGrid1->font());
    // One column per field, in field order, captioned with the display name.
    for (int i = 0; i < RX_TableNYENYIadatsz.FieldCount(); ++i) {
        const db::Field& f = RX_TableNYENYIadatsz.Fields(i);
        columns.push_back({f.FieldName(), QString::fromStdString(f.DisplayName()), OszlopSzelesseg(f, fm)});
    }
    DBGrid1->SetColumns(std::move(columns));
    // The grid and the data source are attached again here because the build detached them.
    DBGrid1->SetDataSet(&RX_TableNYENYIadatsz);
    DataSource1.SetDataSet(&RX_TableNYENYIadatsz);
}

// --- Build and file ------------------------------------------------------------------

void TNYENYIadatszolgForm::NyenyiRekordokFeltolt() {
    // Cleared first, so a build that throws leaves sending disabled.
    kesz_ = false;
    BitBtn3->setEnabled(false);
    // No repaint and no button changes while the records are made.
    DataSource1.SetDataSet(nullptr);
    DBGrid1->SetDataSet(nullptr);
    // The failure is held rather than rethrown, so the grid is reattached and the progress bar
    // reset before the error is shown.
    std::exception_ptr hiba;
    std::set<LatePayment> kesoi;
    {
        ui::Hourglass hourglass;
        NyenyiFolyamat folyamat;
        folyamat.kezd = [this](int n) {
            // Taking max(1, n) keeps a zero count from giving the bar an empty range.
            ProgressBar1->setMaximum(std::max(1, n));
            ProgressBar1->setValue(0);
        };
        folyamat.lepes = [this] { ProgressBar1->setValue(ProgressBar1->value() + 1); };
        // Both lists are emptied before each build, so Hianyok only ever sees the latest run.
        kimaradtak_.clear();
        feorNelkul_.clear();
        folyamat.kimaradt = [this](const std::string& t) { kimaradtak_.insert(t); };
        folyamat.feorNelkul = [this](const std::string& t) { feorNelkul_.insert(t); };
        folyamat.kesoi = [&kesoi](const std::string& t, double datum) { kesoi.insert({t, datum}); };
        try {
            // The four range texts are passed in field order. The returned flag is kept for the
            // XML writer.
            tbKifHely_ =
                ::NyenyiRekordokFeltolt(RX_TableNYENYIadatsz,
                                        {Text("MaskEdit1").toStdString(), Text("MaskEdit2").toStdString(),
                                         Text("MaskEdit5").toStdString(), Text("MaskEdit6").toStdString()},
                                        folyamat);
            kesz_ = true;
        } catch (...) {
            hiba = std::current_exception();
        }
        RacsCsatol();
        ProgressBar1->setValue(0);
    }
    for (QPushButton* b : {BitBtn6, BitBtn7, BitBtn5}) b->setEnabled(true);
    BitBtn3->setEnabled(kesz_);
    BitBtn9->setEnabled(false);
    BitBtn11->setEnabled(false);
    // A failed build reports only its error: no late payments and no omissions.
    if (hiba) {
        db::HandleApplicationException(hiba);
        return;
    }
    TellLatePayments({kesoi.begin(), kesoi.end()});
    const std::vector<Kimaradas> okok = Hianyok();
    KimaradasJelzes(
        kUzenet,
        Kesz(QStringLiteral("A lekérdezés befejeződött"), QStringLiteral("az adatszolgáltatás"), okok), okok);
}

std::vector<Kimaradas> TNYENYIadatszolgForm::Hianyok() {
    // The order is fixed, because Kesz reads the reasons by index: 0 left out (no NYENYI legal
    // status code), 1 empty FEOR, 2 bad TAJ.
    std::vector<Kimaradas> okok = {
        {QString::fromStdString("%1 dolgozó kimaradt, mert " + DolgozoMezoje("DG_NYENYIJOGVKOD", true) +
                                " nincs kitöltve:"),
         {}},
        {QString::fromStdString("%1 dolgozó munkakörének FEOR száma üres, mert " +
                                DolgozoMezoje("DG_FEOR", true) + " nincs kitöltve:"),
         {}},
        HibasTajSzamok({})};
    // With no active set, every reason comes back without employees.
    if (!RX_TableNYENYIadatsz.Active()) return okok;
    std::set<std::string> vannak, feorUres;
    std::vector<std::pair<std::string, std::string>> tajok;
    {
        db::ControlsOff off(RX_TableNYENYIadatsz);
        for (RX_TableNYENYIadatsz.First(); !RX_TableNYENYIadatsz.Eof(); RX_TableNYENYIadatsz.Next()) {
            const std::string t = RX_TableNYENYIadatsz.FieldByName("Torzsszam").AsString();
            vannak.insert(t);
            if (const std::string taj = RX_TableNYENYIadatsz.FieldByName("04_TAJ").AsString(); !taj.empty())
                tajok.emplace_back(t, taj);
            if (RX_TableNYENYIadatsz.FieldByName("Rekordjel").AsString() == "12" &&
                os::TrimWhitespace(RX_TableNYENYIadatsz.FieldByName("12_FEOR").AsString()).empty())
                feorUres.insert(t);
        }
        // The scan leaves the set on its first record.
        RX_TableNYENYIadatsz.First();
    }
    // A left-out employee is listed only while no record of theirs is in the set. If the build
    // left out "123" and a record with Torzsszam "123" is then typed in, "123" is no longer
    // reported.
    for (const std::string& t : kimaradtak_)
        if (!vannak.count(t)) okok[0].Dolgozo(t);
    // An employee missing FEOR stays listed only while a record 12 of theirs still has a blank
    // 12_FEOR, so filling it in the grid removes them.
    for (const std::string& t : feorNelkul_)
        if (feorUres.count(t)) okok[1].Dolgozo(t);
    // Every record with a non-empty TAJ field is checked, including ones typed in the grid.
    okok[2] = HibasTajSzamok(tajok);
    return okok;
}

QString TNYENYIadatszolgForm::NyenyiMappaValaszt() {
    try {
        // AdatszolgMappa may throw for the year's NYENYI folder; the catch below shows the error
        // and returns empty.
        const QString mappa = QString::fromStdString(AdatszolgMappa(FeldolgozasiEv, "NYENYI"));
        // Only the folder is used: the folder dialog rather than a save dialog.
        const QString valasztott = ui::ExistingFolder(QStringLiteral("Célkönyvtár kiválasztása"), mappa);
        if (valasztott.isEmpty()) return {};
        // Ends in "/" so the file name can be appended directly.
        return valasztott.endsWith('/') ? valasztott : valasztott + '/';
    } catch (const std::exception& e) {
        ui::MessageBox(QStringLiteral("Üzenetkezelő"), QString::fromUtf8(e.what()), ui::Icon::Error, ui::Ok);
        return {};
    }
}

void TNYENYIadatszolgForm::NyenyiXmlIras() {
    // On every exit, including the early returns and a failed write, the set goes back to its
    // first record.
    os::ScopeGuard elso([this] {
        if (RX_TableNYENYIadatsz.Active()) RX_TableNYENYIadatsz.First();
    });
    // Without an active set or a located company record, nothing happens and nothing is shown.
    if (!RX_TableNYENYIadatsz.Active() || !LocateCompany()) return;
    if (!VanDolgozo(RX_TableNYENYIadatsz)) {
        // A file of no employee reports nobody: the authority would take it for done.
        const QString kimaradtak = KimaradasSzoveg(Hianyok());
        ui::MessageBox(kUzenet,
                       QStringLiteral("Nincs jelenthető dolgozó, a fájl nem készült el!") +
                           (kimaradtak.isEmpty() ? QString() : QStringLiteral("\n\n") + kimaradtak),
                       ui::Icon::Warning, ui::Ok);
        return;
    }
    const QString mappa = NyenyiMappaValaszt();
    if (mappa.isEmpty()) return;
    db::Table& ceg = *DM1->TableCegek;
    // The file name is built from the trimmed company code.
    const QString path =
        mappa + QString::fromStdString(NyenyiFajlNev(
                    QString::fromStdString(ceg.FieldByName("CG_KOD").AsString()).trimmed().toStdString()));
    // If the user declines to overwrite an existing file, nothing is written.
    if (!FelulirasJovahagyva({path.toStdString()})) return;
    // The bar counts one step per record through the writer's callback.
    ProgressBar1->setMaximum(std::max(1, RX_TableNYENYIadatsz.RecordCount()));
    ProgressBar1->setValue(0);
    try {
        ui::Hourglass hourglass;
        NyenyiXmlIr(path.toStdString(), RX_TableNYENYIadatsz, tbKifHely_, ceg,
                    [this] { ProgressBar1->setValue(ProgressBar1->value() + 1); });
    } catch (const std::exception& e) {
        ProgressBar1->setValue(0);
        ui::MessageBox(kUzenet, QString::fromStdString(XmlWriteError(path.toStdString(), e.what())),
                       ui::Icon::Error, ui::Ok);
        return;
    }
    ProgressBar1->setValue(ProgressBar1->maximum());
    const std::vector<Kimaradas> okok = Hianyok();
    // If KimaradasJelzes returns false, the plain completion message is shown instead.
    if (!KimaradasJelzes(
            kUzenet, Kesz(QStringLiteral("A művelet befejeződött"), QStringLiteral("a fájl"), okok), okok))
        ui::ShowMessage(QStringLiteral("A művelet befejeződött!"));
    ProgressBar1->setValue(0);
}

// --- Closing -----------------------------------------------------------------------------

QString TNYENYIadatszolgForm::CloseQuestion() const {
    // "\r" breaks the question onto two lines. The warning says the grid's records are not saved
    // anywhere.
    return QStringLiteral("Valóban ki szeretne lépni?") + "\r" +
           QStringLiteral("FIGYELEM: A bevitt adatok nem kerülnek eltárolásra!");
}

void TNYENYIadatszolgForm::reject() {
    // A second close, or a refused close question, keeps the form open.
    if (zarva_ || !FormCloseQuery()) return;
    FormClose();
    ListForm::reject();
}

void TNYENYIadatszolgForm::FormClose() {
    if (zarva_) return;
    zarva_ = true;
    // The grid and data source are detached before the records are cleared, so the grid does not
    // read a set that is emptying.
    DataSource1.SetDataSet(nullptr);
    DBGrid1->SetDataSet(nullptr);
    if (RX_TableNYENYIadatsz.Active()) {
        // A pending insert or edit is cancelled before ClearAllRecords.
        if (Szerkeszt()) RX_TableNYENYIadatsz.Cancel();
        RX_TableNYENYIadatsz.ClearAllRecords();
    }
    RX_TableNYENYIadatsz.Close();
    RX_TableNYENYIadatsz.ClearFields();
}

/*
 * Runs the monthly declaration summary from a dialog. The user gives a month, a from/to employee
 * number range and a nature. Clicking Összesítés hands these to MABOsszesit and collects every
 * employee it reports, under one list per MABHiany kind, then shows the lists in a closing box
 * together with a summary sentence. Showing the dialog fills in defaults from the payroll: the
 * lowest and highest employee number and the highest month. It also refreshes the pay item
 * positions when pay item 341A has a row. The constructor opens the declaration tables, and
 * FormClose closes them once.
 */
#include "tax/monthly/MABosszesites.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "core/DataModule1.h"
#include "core/Feltoltokod.h"
#include "core/JogcimHelyek.h"
#include "core/Kimaradasok.h"
#include "core/Kivalaszt.h"
#include "core/TableLoan.h"
#include "core/helpers/Azonositok.h"
#include "masterdata/DolgozoMezok.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Text.h"
#include "platform/ui/ControlKinds.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusBack.h"
#include "platform/ui/QtString.h"
#include "tax/monthly/MABIgazolasok.h"
#include "tax/monthly/MABOsszesit.h"
#include "tax/monthly/MABTablak.h"
#include "tax/monthly/MABadatsz.h"

namespace {

using F = TMABosszesitesForm;
// clang-format off
const ui::ControlRow<F> kControls[] = {
//   member          kind        name         caption                      cell    tag
    {&F::Label1,     ui::Label,  "Label1",    "Hónap :",                   {0, 0}},
    {&F::MaskEdit1,  ui::Edit,   "MaskEdit1", "",                          {0, 1}, 1},
    {&F::Label2,     ui::Label,  "Label2",    "Dolgozó (F2) :",            {1, 0}},
    {&F::MaskEdit2,  ui::Edit,   "MaskEdit2", "",                          {1, 1}, 5},
    {&F::Label3,     ui::Label,  "Label3",    "",                          {1, 2}},
    {&F::Label4,     ui::Label,  "Label4",    "-tól",                      {1, 3}},
    {&F::MaskEdit3,  ui::Edit,   "MaskEdit3", "",                          {2, 1}, 5},
    {&F::Label5,     ui::Label,  "Label5",    "",                          {2, 2}},
    {&F::Label6,     ui::Label,  "Label6",    "-ig",                       {2, 3}},
    {&F::Label7,     ui::Label,  "Label7",    "Jelleg :",                  {3, 0}},
    {&F::BitBtn1,    ui::Button, "BitBtn1",   "Jogcímek aktualizálása",    {4, 0}},
    {&F::BitBtn2,    ui::Button, "BitBtn2",   "Összesítés",                {4, 1}},
    {&F::BitBtn3,    ui::Button, "BitBtn3",   "Kilépés",                   {4, 2}},
};
// clang-format on

const char* const kFigyelem[] = {
    "Figyelem!",
    "Az összesítés adószámra történik.",
    "Azonos adószámon nyilvántartott dolgozó esetén az összesítés a kisebb törzsszámon összevontan fog "
    "megjelenni.",
};

// The trimmed text drives the emptiness checks in NyomtatasMehet and the lookups in Frissit and
// MezoElhagyas.
std::string Trim(const QLineEdit* e) { return os::TrimUpToBlank(S(e->text())); }

// The closing box's reasons, in the order of MABHiany (the fields first, the
// claims without their proof last); the fields as the employee form labels
// them, with their tabs.
std::vector<Kimaradas> Hianyok() {
    // The reason at index i is the one shown for MABHiany(i), because OsszesitesClick indexes the
    // result by the enum value. The push order must therefore follow the enum exactly, or
    // employees are listed under the wrong text.
    std::vector<std::string> miert;
    for (const MABKotelezoMezo& m : MABKotelezoMezok())
        miert.push_back("%1 dolgozó adóbevallása nem készült el, mert " + DolgozoMezoje(m.mezo, true) +
                        " nincs kitöltve:");
    miert.push_back("%1 nyugdíjas dolgozó " + DolgozoMezoje("DG_NYUGALKMIN2") +
                    " nincs kitöltve, a lapjain nem nyugdíjasként szerepel:");
    miert.push_back("%1 nem nyugdíjas dolgozó " + DolgozoMezoje("DG_NYUGALKMIN2") + " ki van töltve:");
    miert.push_back(
        "%1 dolgozó megbízási jogviszonyának tárgyhavi jövedelme eléri a biztosítási határt, de a "
        "járulékai nincsenek bejelölve:");
    miert.push_back("%1 nyugdíjas dolgozó járulékai vagy \"SZHA\" mezője be van jelölve:");
    miert.push_back("%1 dolgozó 1908-08 lapjának 520. sora üres maradt, mert " +
                    DolgozoMezoje("DG_FEOR", true) + " nincs kitöltve:");
    miert.push_back(
        "%1 dolgozó hónapja a hónapot érintő adatai módosítása előtt lett számfejtve, a bevallása a "
        "rögzített sorokból készült, a hónapot újra kell számfejteni:");
    miert.push_back(
        "%1 dolgozó hónapjának kifizetései egy azóta törölt kifizetéssel együtt lettek számfejtve, a "
        "bevallása a rögzített sorokból készült, ezeket a kifizetéseket újra kell számfejteni:");
    miert.push_back(
        "%1 dolgozó bevallása egy azonos adóazonosító jelű dolgozóéval összevonva készült, pedig nevük, "
        "születési dátumuk vagy TAJ számuk eltér:");
    // One reason is pushed for each certificate kind, in MABIgazolasFajtak order.
    for (MABHiany mi : MABIgazolasFajtak()) miert.push_back(MABIgazolasOka(mi));
    miert.push_back("%1 dolgozó hónapjában EKHO alap (282A) van, de " +
                    DolgozoMezoje("DG_EKHOVALTELJ", true) + " nincs bejelölve:");
    miert.push_back(
        "%1 dolgozó egyszerűsített foglalkoztatásának (281A) sora \"Tól\" vagy \"Ig\" dátum nélkül nem "
        "került "
        "az 1908-13 lapra:");
    miert.push_back("%1 dolgozó utalandó tételének összege az 1908 bevallás egyetlen cellájába sem került:");
    miert.push_back(
        "%1 dolgozó hónapjában egyszerűsített foglalkoztatás közterhe (281B) van egyszerűsített "
        "foglalkoztatás (281A) sora nélkül:");
    miert.push_back(
        "%1 dolgozó adatai a hónapban úgy változtak meg, hogy a bevallás nem követheti napról napra:");
    std::vector<Kimaradas> okok;
    // Every reason starts with no employees; the run fills them through `hiany`.
    for (const std::string& m : miert) okok.push_back({QString::fromStdString(m), {}});
    return okok;
}

// The first and last value of a payroll field (empty without rows).
std::pair<std::string, std::string> ElsoUtolso(const std::string& field) {
    TableLoan lekerdezes;
    // Query1 is shared, so it is borrowed through TableLoan for the length of this call and closed
    // before its SQL is replaced.
    db::Query& q = lekerdezes.Borrow(*DM1->Query1);
    q.Close();
    // Sorting by the field makes the first row the lowest value and the row after Last the
    // highest. The whole payroll table is read, with no year or month filter.
    q.SetSQL("SELECT " + field + " FROM " + db::SqlName(DM1->TableSzamfejt->TableName) + " ORDER BY " +
             field);
    q.Open();
    std::pair<std::string, std::string> r;
    if (!q.Eof()) {
        r.first = q.FieldByName(field).AsString();
        q.Last();
        r.second = q.FieldByName(field).AsString();
    }
    return r;
}

}  // namespace

TMABosszesitesForm::TMABosszesitesForm(QWidget* parent) : QDialog(parent) {
    setObjectName("MABosszesitesForm");
    setWindowTitle(QStringLiteral("Havi adó/Havi adóbevallás összesítés"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    ui::ControlBuilder b;
    // FocusBack gives focus back to the dialog after the handler. OsszesitesClick and
    // JogcimHelyekMasolasa switch buttons off while they run.
    b.events.OnClick = [this](QWidget* w) {
        // Both runs turn their buttons off while they work.
        const ui::FocusBack focus(this);
        if (w == BitBtn1) JogcimekAktualizalasa();
        if (w == BitBtn2) OsszesitesClick();
        if (w == BitBtn3) reject();
    };
    // Any edit re-evaluates whether the summary button may be enabled.
    b.events.OnChange = [this](QWidget*) { NyomtatasMehet(); };
    // Leaving a field validates it (MezoElhagyas).
    b.events.OnExit = [this](QWidget* w) { MezoElhagyas(static_cast<QLineEdit*>(w)); };
    b.Build(*this, this, kControls);
    // The masks allow a two-digit month and eleven-digit employee numbers.
    MaskEdit1->setInputMask("00");
    MaskEdit2->setInputMask("00000000000");
    MaskEdit3->setInputMask("00000000000");
    MaskEdit1->setMaximumWidth(40);
    for (QLineEdit* e : {MaskEdit2, MaskEdit3}) e->setMaximumWidth(110);
    BitBtn3->setProperty("Cancel", true);
    QGridLayout* grid = ui::PageGrid(this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setProperty("Tag", 2);
    for (const std::string& j : MABJellegek()) ComboBox1->addItem(Q(j));
    grid->addWidget(ComboBox1, 3, 1);
    setTabOrder(MaskEdit3, ComboBox1);
    // The nature combo is not in kControls, so its change signal is wired here by hand.
    connect(ComboBox1, &QComboBox::currentTextChanged, this, [this] { NyomtatasMehet(); });
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setObjectName("ProgressBar2");
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    // A long message wraps at the list's width and reads in full.
    ListBox1->setWordWrap(true);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setResizeMode(QListView::Adjust);
    grid->addWidget(ProgressBar1, 5, 0, 1, 4);
    grid->addWidget(ProgressBar2, 6, 0, 1, 4);
    grid->addWidget(ListBox1, 7, 0, 1, 4);
    // The warning lines stay visible until a run clears the list.
    for (const char* line : kFigyelem) ListBox1->addItem(QString::fromUtf8(line));
    // The filter gives these fields their Enter and F2 handling (eventFilter).
    for (QWidget* w : {static_cast<QWidget*>(MaskEdit1), static_cast<QWidget*>(MaskEdit2),
                       static_cast<QWidget*>(MaskEdit3), static_cast<QWidget*>(ComboBox1)})
        w->installEventFilter(this);
    resize(640, 480);

    // FormCreate
    KivalasztForm = new TKivalasztForm(this);
    // Setting the text fires currentTextChanged, so NyomtatasMehet already runs once here.
    ComboBox1->setCurrentText("E");
    // The tables opened here are closed by FormClose, which also runs from the destructor.
    MABTablakNyitasa();
}

TMABosszesitesForm::~TMABosszesitesForm() { FormClose(); }

void TMABosszesitesForm::FormClose() {
    // `closed_` makes a second call do nothing, so both closing paths close the tables only once.
    if (closed_) return;
    closed_ = true;
    delete KivalasztForm;
    KivalasztForm = nullptr;
    // Only closes the tables while the data module still exists.
    if (DM1) MABTablakZarasa();
}

void TMABosszesitesForm::showEvent(QShowEvent* event) {
    // Runs on every show, so the defaults are reset each time the dialog appears.
    QDialog::showEvent(event);
    FormShow();
}

void TMABosszesitesForm::FormShow() {
    // With no payroll rows, both fields stay empty and the summary button stays disabled.
    const auto [elso, utolso] = ElsoUtolso("SF_DGTORZSSZAM");
    MaskEdit2->setText(Q(elso));
    MaskEdit3->setText(Q(utolso));
    MaskEdit1->setText(Q(ElsoUtolso("SF_HONAP").second));
    Frissit();
    NyomtatasMehet();
    db::Table& jogcim = *DM1->TableJogcim;
    // Position refresh happens only when 341A exists and has JC_HAVIBEVSOR filled in.
    if (jogcim.Locate("JC_KOD", db::Variant("341A")) && !jogcim.FieldByName("JC_HAVIBEVSOR").IsNull())
        JogcimekAktualizalasa();
}

void TMABosszesitesForm::Frissit() {
    // An empty field gives an empty label without a lookup; otherwise the name is looked up by
    // employee number.
    const auto name = [](const QLineEdit* e) {
        const std::string t = Trim(e);
        if (t.empty()) return QString();
        return Q(DM1->TableDolgozo->Lookup("DG_TORZSSZAM", db::Variant(t), "DG_NEV").ToString());
    };
    Label3->setText(name(MaskEdit2));
    Label5->setText(name(MaskEdit3));
}

void TMABosszesitesForm::NyomtatasMehet() {
    // The nature is not checked; only the month and both ends of the range must be filled in.
    BitBtn2->setEnabled(!Trim(MaskEdit1).empty() && !Trim(MaskEdit2).empty() && !Trim(MaskEdit3).empty());
}

void TMABosszesitesForm::MezoElhagyas(QLineEdit* edit) {
    if (edit == MaskEdit1) {
        const std::string t = Trim(MaskEdit1);
        if (!t.empty()) {
            // A month is normalised through an integer, so "05" shows as "5". A value outside 1–12
            // keeps its text, and focus goes back to the field.
            const int ho = std::stoi(t);
            MaskEdit1->setText(QString::number(ho));
            if (ho < 1 || ho > 12) {
                ui::ShowMessage(QStringLiteral("Ilyen hónap nem létezik!"));
                MaskEdit1->setFocus();
            }
        }
    } else if (edit == MaskEdit2 || edit == MaskEdit3) {
        const std::string t = Trim(edit);
        // An unknown employee number is cleared, so NyomtatasMehet then disables the summary
        // button.
        if (!t.empty() && !DM1->TableDolgozo->Locate("DG_TORZSSZAM", db::Variant(t))) {
            ui::ShowMessage(QStringLiteral("Ilyen törzsszám nem létezik!"));
            edit->setFocus();
            edit->clear();
        }
    }
    Frissit();
    NyomtatasMehet();
}

void TMABosszesitesForm::Valaszt(QLineEdit* edit) {
    // Opens the employee picker on DG_TORZSSZAM and DG_NEV.
    KivalasztForm->KivalasztBeallit(5, "", "DG_TORZSSZAM", 73, "DG_NEV", 336, "DG_MHKOD", 0, 0);
    if (ui::ShowModal(*KivalasztForm) == QDialog::Accepted && KivalasztForm->ErtekAtad()) {
        // The number is read from TableDolgozo's current record, so an accepted pick must leave
        // that table on the chosen employee.
        edit->setText(Q(DM1->TableDolgozo->FieldByName("DG_TORZSSZAM").AsString()));
        Frissit();
    }
}

bool TMABosszesitesForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter moves to the next field. From the nature combo it goes to the summary button, but only
    // when that button is enabled. The key is consumed either way.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (watched == ComboBox1) {
            if (BitBtn2->isEnabled()) BitBtn2->setFocus();
        } else {
            focusNextChild();
        }
        return true;
    }
    // F2 opens the picker only in the two employee number fields.
    if (key == Qt::Key_F2 && (watched == MaskEdit2 || watched == MaskEdit3)) {
        Valaszt(static_cast<QLineEdit*>(watched));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TMABosszesitesForm::JogcimekAktualizalasa() {
    JogcimHelyMasolas how;
    how.columns = {"JC_HAVIBEVSOR", "JC_HAVIBEVOSZL"};
    // A year row is copied only when FeltoltokodHiba finds no fault in its row/column cell;
    // otherwise that text is shown as the reason it was refused.
    const auto hiba = [](db::Dataset& year) {
        return FeltoltokodHiba(year.FieldByName("JC_KOD").AsString(),
                               FeltoltoCella(year.FieldByName("JC_HAVIBEVSOR").AsString(),
                                             year.FieldByName("JC_HAVIBEVOSZL").AsString()));
    };
    how.cellCheck = [hiba](db::Dataset& year) { return hiba(year).empty(); };
    how.refusedText = [hiba](db::Dataset& year) { return Q(hiba(year)); };
    how.button = BitBtn1;
    JogcimHelyekMasolasa(how);
}

void TMABosszesitesForm::OsszesitesClick() {
    // A declaration already written out is not rebuilt unasked.
    if (!MABUjraOsszesitheto(std::stoi(Trim(MaskEdit1)), S(ComboBox1->currentText()))) return;
    BitBtn2->setEnabled(false);
    BitBtn1->setEnabled(false);
    ListBox1->clear();
    MABOsszesitKellekek k;
    k.honap = std::stoi(Trim(MaskEdit1));
    k.tol = Trim(MaskEdit2);
    k.ig = Trim(MaskEdit3);
    k.jelleg = S(ComboBox1->currentText());
    k.uzenet = [this](const std::string& line) {
        ListBox1->addItem(Q(line));
        ListBox1->repaint();
    };
    // Bar 1 is ProgressBar1 and every other number is ProgressBar2. A negative max keeps the
    // current range. Clamping max to at least 1 avoids Qt's busy indicator for a 0–0 range, and
    // pos is capped at the maximum.
    k.halad = [this](int bar, int pos, int max) {
        QProgressBar* p = bar == 1 ? ProgressBar1 : ProgressBar2;
        if (max >= 0) p->setMaximum(std::max(max, 1));
        p->setValue(std::min(pos, p->maximum()));
    };
    std::vector<Kimaradas> hianyok = Hianyok();
    // Indexes by the enum value, relying on Hianyok having one entry per MABHiany in order.
    k.hiany = [&hianyok](MABHiany mi, const std::string& torzsszam) {
        hianyok[static_cast<size_t>(mi)].Dolgozo(torzsszam);
    };
    try {
        const int bevallasok = MABOsszesit(k);
        // A run that left someone out, or a cell empty, never ends as a
        // complete one, and one that left everyone out says it made nothing;
        // one with a month to compute again, or master data that contradicts
        // itself or the month, says that.
        const auto van = [&hianyok](const std::vector<MABHiany>& fajtak) {
            return std::any_of(fajtak.begin(), fajtak.end(),
                               [&hianyok](MABHiany mi) { return !hianyok[size_t(mi)].dolgozok.empty(); });
        };
        const std::vector<MABHiany> ellentmondasok = {
            MABHiany::MegbizasBiztositott, MABHiany::NyugdijasJarulekai, MABHiany::KetSzemelyOsszevonva,
            MABHiany::EkhoNemValasztott, MABHiany::HonapKozbeniValtozas};
        const std::vector<MABHiany> kimaradtTetelek = {
            MABHiany::EgyszerusitettDatum, MABHiany::BevallatlanOsszeg, MABHiany::KozteherFoglNelkul};
        const auto kozte = [](const std::vector<MABHiany>& fajtak, MABHiany mi) {
            return std::find(fajtak.begin(), fajtak.end(), mi) != fajtak.end();
        };
        std::vector<MABHiany> hianyzok;
        // Collects every kind outside the recompute, contradiction and left-out-item groups, which
        // means the missing master data and missing proof kinds.
        for (size_t i = 0; i < hianyok.size(); ++i) {
            const MABHiany mi = MABHiany(i);
            if (!kozte({MABHiany::Ujraszamolando, MABHiany::ToroltKifizetes}, mi) &&
                !kozte(ellentmondasok, mi) && !kozte(kimaradtTetelek, mi))
                hianyzok.push_back(mi);
        }
        QStringList de;
        // The recompute message is chosen only when no missing-data kind has employees, so at most
        // one of the two appears.
        if (van(hianyzok))
            de << QStringLiteral("hiányzó törzsadatok miatt nem minden bevallás teljes");
        else if (van({MABHiany::Ujraszamolando, MABHiany::ToroltKifizetes}))
            de << QStringLiteral("van olyan bevallás, amelynek hónapját újra kell számfejteni");
        // For example, if only EgyszerusitettDatum and KetSzemelyOsszevonva have employees, the
        // sentence joins the left-out-item and contradiction clauses with ", és ".
        if (van(kimaradtTetelek))
            de << QStringLiteral("van olyan számfejtett tétel, amely nem került a bevallásba");
        if (van(ellentmondasok))
            de << QStringLiteral(
                "ellentmondó törzsadatok miatt van olyan bevallás, amelyet ellenőrizni kell");
        // The declarant's own number is in every return of the run.
        const QString bevallo = Q(EVAdoazonositoHiba(CegEVAdoazonosito()));
        if (!bevallo.isEmpty()) de << QStringLiteral("a bevallásokban hibás a bevalló adóazonosító jele");
        const QString kesz =
            bevallasok == 0
                ? QStringLiteral(
                      "Az összesítés befejeződött, de hiányzó törzsadatok miatt egyetlen bevallás "
                      "sem készült el!")
                : QStringLiteral("Az összesítés befejeződött, de ") + de.join(QStringLiteral(", és ")) +
                      QStringLiteral("!");
        // When KimaradasJelzes returns false, a plain completion message is shown instead.
        if (!KimaradasJelzes(QStringLiteral("Üzenetkezelő"), kesz, hianyok, {bevallo}))
            ui::MessageBox(QStringLiteral("Üzenetkezelő"), QStringLiteral("Az összesítés befejeződött!"),
                           ui::Icon::Information, ui::Ok);
    } catch (const std::exception& e) {
        // A raised error ends the run with an error box, and the buttons are restored below in
        // both cases.
        ui::MessageBox(QStringLiteral("Üzenetkezelő"),
                       QStringLiteral("HIBA történt az összesítéskor! \r") + QString::fromUtf8(e.what()),
                       ui::Icon::Error, ui::Ok);
    }
    BitBtn2->setEnabled(true);
    BitBtn1->setEnabled(true);
    NyomtatasMehet();
}

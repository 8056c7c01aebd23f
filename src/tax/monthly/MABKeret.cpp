/*
 * A dialog frame for the monthly declaration's small forms, built from row tables on one page
 * grid: month and nature, optionally folder and file-name rows, then start, Kilépés and one or two
 * progress bars. Every change of month, nature or folder rebuilds the file name and then
 * re-evaluates whether start is allowed, in that order, because the start condition reads the file
 * name. Showing the form reloads the last payroll month and the default folder. The start click
 * runs the member's Inditas, and FajlIras wraps a member's file writer with progress and closing
 * messages. Enter in the non-button widgets is caught by the event filter and routed through
 * EnterKezeles.
 */
#include "tax/monthly/MABKeret.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <vector>

#include "core/DataModule1.h"
#include "core/ListaKeret.h"
#include "core/StartValues.h"
#include "core/helpers/FormXml.h"
#include "core/helpers/KimenetiMappa.h"
#include "core/helpers/SegedUnit.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Text.h"
#include "platform/ui/ControlKinds.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusBack.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/QtString.h"
#include "tax/monthly/MABTablak.h"

namespace {

using F = TMABKeretForm;
// The rows leave room between them for a member's own.
// clang-format off
const ui::ControlRow<F> kHonap[] = {
//   member          kind        name         caption      cell     tag
    {&F::Label1,     ui::Label,  "Label1",    "Hónap :",   {0, 0}},
    {&F::MaskEdit1,  ui::Edit,   "MaskEdit1", "",          {0, 1},  1},
    {&F::Label7,     ui::Label,  "Label7",    "Jelleg :",  {10, 0}},
};
// Built only for forms that write a file; it sits on grid rows 20-21, with "..." in column 3.
const ui::ControlRow<F> kFajl[] = {
    {&F::Label8,     ui::Label,  "Label8",    "Adatszolgáltatás könyvtára :", {20, 0}},
    {&F::Edit1,      ui::Edit,   "Edit1",     "",                             {20, 1}},
    {&F::BitBtn5,    ui::Button, "BitBtn5",   "...",                          {20, 3}},
    {&F::Label9,     ui::Label,  "Label9",    "Fájlnév :",                    {21, 0}},
    {&F::Edit4,      ui::Edit,   "Edit4",     "",                             {21, 1}},
};
// Row 30 holds the buttons; rows 31 and 32 are left for the progress bars.
const ui::ControlRow<F> kGombok[] = {
    {&F::BitBtn1,    ui::Button, "BitBtn1",   "",          {30, 1}},
    {&F::BitBtn2,    ui::Button, "BitBtn2",   "Kilépés",   {30, 2}},
};
// clang-format on

}  // namespace

// Takes the last row of the payroll table sorted by SF_HONAP, in that column's own ordering, and
// returns an empty string when the table has no rows.
std::string UtolsoFizetesiHonap() {
    db::Query q;
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    q.SetSQL("SELECT SF_HONAP FROM " + db::SqlName(DM1->TableSzamfejt->TableName) + " ORDER BY SF_HONAP");
    q.Open();
    if (q.Eof()) return {};
    q.Last();
    return q.FieldByName("SF_HONAP").AsString();
}

TMABKeretForm::TMABKeretForm(const MABKeretLeiras& leiras, QWidget* parent)
    : QDialog(parent), fajl_(leiras.fajl) {
    setObjectName(leiras.objectName);
    setWindowTitle(leiras.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    ui::ControlBuilder b;
    // Start stays disabled while Inditas runs so a second click cannot start a second run;
    // setEnabled(true) is unconditional, so NyomtatasMehet must run afterwards to re-apply the
    // real condition.
    b.events.OnClick = [this](QWidget* w) {
        if (w == BitBtn1) {
            const ui::FocusBack focus(this);
            BitBtn1->setEnabled(false);
            Inditas();
            BitBtn1->setEnabled(true);
            NyomtatasMehet();
        }
        if (w == BitBtn2) reject();
        if (w == BitBtn5) CelkonyvtarValaszt();
    };
    b.events.OnChange = [this](QWidget* w) {
        // Edit1 and Edit4 are read-only, and FajlnevBeallit writes Edit4 itself; reacting to them
        // here would rebuild the name from its own change.
        if (w == Edit1 || w == Edit4) return;  // what the name is made of changed
        FajlnevBeallit();
        NyomtatasMehet();
    };
    b.events.OnExit = [this](QWidget* w) {
        if (w == MaskEdit1) HonapElhagyas(MaskEdit1);
    };
    b.Build(*this, this, kHonap);
    grid_ = ui::PageGrid(this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    for (const std::string& j : MABJellegek()) ComboBox1->addItem(Q(j));
    grid_->addWidget(ComboBox1, 10, 1);
    // FajlNev may depend on Jelleg, so a new nature rebuilds the file name before the start check.
    connect(ComboBox1, &QComboBox::currentTextChanged, this, [this] {
        FajlnevBeallit();
        NyomtatasMehet();
    });
    if (fajl_) {
        b.Build(*this, this, kFajl);
        for (QLineEdit* e : {Edit1, Edit4}) {
            e->setReadOnly(true);
            e->setMinimumWidth(320);
        }
        BitBtn5->setFixedWidth(30);
    }
    b.Build(*this, this, kGombok);
    BitBtn1->setText(leiras.start);
    BitBtn2->setProperty("Cancel", true);
    MaskEdit1->setInputMask("99");
    MaskEdit1->setMaximumWidth(40);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setValue(0);
    grid_->addWidget(ProgressBar1, 31, 0, 1, 4);
    // ProgressBar2 stays null with one bar, which is why FajlIras tests it before resetting.
    if (leiras.haladas > 1) {
        ProgressBar2 = new QProgressBar(this);
        ProgressBar2->setObjectName("ProgressBar2");
        ProgressBar2->setValue(0);
        grid_->addWidget(ProgressBar2, 32, 0, 1, 4);
    }
    // Top to bottom: the month, the nature, the folder and the file name, the
    // start button and Kilépés.
    std::vector<QWidget*> sorrend{MaskEdit1, ComboBox1};
    if (fajl_) sorrend.insert(sorrend.end(), {Edit1, BitBtn5, Edit4});
    sorrend.insert(sorrend.end(), {BitBtn1, BitBtn2});
    for (size_t i = 1; i < sorrend.size(); ++i) setTabOrder(sorrend[i - 1], sorrend[i]);
    // Buttons are left out so Enter on a focused button keeps its normal press.
    for (QWidget* w : sorrend)
        if (!qobject_cast<QPushButton*>(w)) w->installEventFilter(this);
    // Set last, when every widget exists, because a change of text fires the handler above, which
    // touches Edit4 and BitBtn1.
    ComboBox1->setCurrentText("E");
}

std::string TMABKeretForm::Szoveg(const QLineEdit* edit) { return os::TrimUpToBlank(S(edit->text())); }

std::string TMABKeretForm::Jelleg() const { return S(ComboBox1->currentText()); }

// When the folder cannot be found, Edit1 is cleared, so NyomtatasMehet keeps start disabled until
// a folder is chosen with "...".
void TMABKeretForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    HonapBetoltes();
    if (fajl_) {
        try {
            Edit1->setText(Q(AdatszolgMappa(FeldolgozasiEv, "MAB")));
        } catch (const std::exception& e) {
            Edit1->clear();
            ui::MessageBox(QStringLiteral("Üzenetkezelő"), QString::fromUtf8(e.what()), ui::Icon::Error,
                           ui::Ok);
        }
    }
    FajlnevBeallit();
    NyomtatasMehet();
}

void TMABKeretForm::HonapBetoltes() { MaskEdit1->setText(Q(UtolsoFizetesiHonap())); }

// Edit4 is cleared first, so without an active, located company it stays empty and start stays
// disabled. Otherwise it is the folder, which ends in "/", followed by the member's name, e.g.
// "D:/MAB/" + "X.xml".
void TMABKeretForm::FajlnevBeallit() {
    if (!fajl_) return;
    Edit4->clear();
    if (DM1->TableCegek->Active() && LocateCompany())
        Edit4->setText(Edit1->text() + Q(FajlNev(DM1->TableCegek->FieldByName("CG_KOD").AsString())));
}

// For example, month "5", a member Indithato of true, folder "D:/MAB/" and an empty Edit4 leave
// start disabled on a file-writing form.
void TMABKeretForm::NyomtatasMehet() {
    bool mehet = !Szoveg(MaskEdit1).empty() && Indithato();
    if (fajl_) mehet = mehet && !Szoveg(Edit1).empty() && !Szoveg(Edit4).empty();
    BitBtn1->setEnabled(mehet);
}

// A month of "05" is written back as "5". "00" or "13" is also written back, but it raises "Ilyen
// hónap nem létezik!" and returns focus to the edit.
void TMABKeretForm::HonapElhagyas(QLineEdit* edit) {
    const std::string t = Szoveg(edit);
    if (!t.empty()) {
        const int ho = std::stoi(t);
        edit->setText(QString::number(ho));
        if (ho < 1 || ho > 12) {
            ui::ShowMessage(QStringLiteral("Ilyen hónap nem létezik!"));
            edit->setFocus();
        }
    }
    FajlnevBeallit();
    NyomtatasMehet();
}

// An empty result (cancel) leaves the folder unchanged; a "/" is appended so Edit1 keeps ending in
// "/" for the concatenation in FajlnevBeallit.
void TMABKeretForm::CelkonyvtarValaszt() {
    try {
        const QString mappa = ui::ExistingFolder(QStringLiteral("Célkönyvtár kiválasztása"), Edit1->text());
        if (mappa.isEmpty()) return;
        Edit1->setText(mappa.endsWith('/') ? mappa : mappa + '/');
    } catch (const std::exception& e) {
        ui::MessageBox(QStringLiteral("Üzenetkezelő"), QString::fromUtf8(e.what()), ui::Icon::Error, ui::Ok);
    }
    FajlnevBeallit();
    NyomtatasMehet();
}

void TMABKeretForm::FajlIras(const std::string& fajl, const std::function<QString()>& iras,
                             const std::function<bool()>& zaroSzo) {
    // The hourglass lives only in this block, so it is gone before any message box opens.
    QString elutasitas, hiba;
    {
        ui::Hourglass hourglass;
        // For example, a maximum of 100 puts the bar at 50; it reaches the maximum only when the
        // writer returns no refusal.
        ProgressBar1->setValue(int(Kerekit(ProgressBar1->maximum() / 2.0L)));
        try {
            elutasitas = iras();
            if (elutasitas.isEmpty()) ProgressBar1->setValue(ProgressBar1->maximum());
        } catch (const std::exception& e) {
            hiba = Q(XmlWriteError(fajl, e.what()));
        }
    }
    const auto alaphelyzet = [this] {
        ProgressBar1->setValue(0);
        if (ProgressBar2) ProgressBar2->setValue(0);
    };
    // A thrown error outranks a refusal. zaroSzo is called only after a clean write, and when it
    // returns true the default message is suppressed.
    if (!hiba.isEmpty()) {
        alaphelyzet();
        ui::MessageBox(QStringLiteral("Üzenet"), hiba, ui::Icon::Error, ui::Ok);
    } else if (!elutasitas.isEmpty()) {
        alaphelyzet();
        ui::MessageBox(QStringLiteral("Üzenet"), elutasitas, ui::Icon::Warning, ui::Ok);
    } else if (!(zaroSzo && zaroSzo())) {
        ui::ShowMessage(QStringLiteral("Az adatszolgáltatás fájl elkészült."));
    }
    // Runs again after the success message, so the bars show 0 once the box is closed.
    alaphelyzet();
}

void TMABKeretForm::EnterKezeles(QWidget* w) {
    // From the nature and from the folder and file-name rows to the start
    // button, never to "...".
    if (w == ComboBox1 || (fajl_ && (w == Edit1 || w == Edit4))) {
        // A disabled start button keeps focus where it is rather than skipping to "...".
        if (BitBtn1->isEnabled()) BitBtn1->setFocus(Qt::TabFocusReason);
    } else {
        focusNextChild();
    }
}

bool TMABKeretForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EnterKezeles(static_cast<QWidget*>(watched));
            // Consuming the key keeps the dialog from pressing its default button on Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

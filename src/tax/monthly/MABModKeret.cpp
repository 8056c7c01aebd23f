/*
 * Builds a maximized editing dialog with three parts: a key box (GroupBox1) on top, a tab widget
 * of scrollable pages, and a hint label and button box below. Pages are added with UjLap and
 * filled by FejMezok or CellaMezok. Both create every input through MezoBemenet, which picks the
 * widget kind from the table's layout, binds it to the table's data source, records it in inputs_
 * and installs this form as its event filter. Each page's Lap keeps its inputs in Enter order for
 * EnterKey, and kulcsok_ does the same for the key box. Bongeszes and Szerkesztes switch the
 * buttons between browsing and typing. Record operations go through the virtual TablakMuvelet on
 * the table named by the active page's hint, which derived forms widen.
 */
#include "tax/monthly/MABModKeret.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>
#include <map>
#include <set>

#include "controls/DBControls.h"
#include "controls/DBDateEdits.h"
#include "core/DataModule1.h"
#include "core/DateEditCheck.h"
#include "core/StartValues.h"
#include "core/TableLayouts.h"
#include "core/helpers/NyomtatvanyCella.h"
#include "platform/db/Table.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtString.h"
#include "tax/monthly/MABTablak.h"

namespace {

// Typing turns into capitals.
class Nagybetu : public QValidator {
public:
    using QValidator::QValidator;
    // Upper-cases the text in place and always answers Acceptable, so no keystroke is refused;
    // only its case changes.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

// A cell's row and column: "S301A" is 301 and 'A'; 0 for other fields.
struct CellaHely {
    // 0 means the name is not a cell, which is what Cella returns by default for every rejected
    // name.
    int sor = 0;
    char oszlop = 0;
};
// A cell name needs an 'S', a digit in second place, only digits up to a last capital letter, and
// at least three characters. For example, "S301A" gives {301,'A'} and "S3A" gives {3,'A'}, while
// "SZAM" (no digit) and "S30" (no final letter) give {0,0}.
CellaHely Cella(const std::string& name) {
    if (name.size() < 3 || name[0] != 'S' || !std::isdigit(static_cast<unsigned char>(name[1]))) return {};
    const char last = name.back();
    if (last < 'A' || last > 'Z') return {};
    // Drops the leading 'S' and the trailing letter, so "S301A" leaves "301"; the size check
    // guarantees at least one character here.
    const std::string digits = name.substr(1, name.size() - 2);
    if (!std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return {};
    return {std::stoi(digits), last};
}

// CellaMezok skips these names, so they get no input on a cell page.
bool KulcsMezo(const std::string& name) {
    static const std::set<std::string> kulcs = {"TORZSSZAM", "HONAP", "JELLEG", "TOL", "IG", "ADOSZAM"};
    return kulcs.count(name) > 0;
}

// Auxiliary fields of the computations: no input of their own.
bool SegedMezo(const std::string& name) {
    // 'L' followed by a digit and at least one more character: "L1X" matches, "L1" does not.
    return name.size() > 2 && name[0] == 'L' && std::isdigit(static_cast<unsigned char>(name[1]));
}

// Captions of the page fields and of row 50, whose columns stand one below the other.
const std::map<std::string, const char*>& LapMezoFeliratok() {
    // Function-local static, built once on first use; names missing here get a generated caption
    // in Felirat.
    static const std::map<std::string, const char*> m = {
        {"ALKMIN1", "Nyugdíjas :"},
        {"ALKMIN2", "Alk. minősége :"},
        {"ALKMIN3", "Kezdete (ééhhnn) :"},
        {"ALKMIN4", "Sorszám :"},
        {"BIZTOL", "Biztosítás kezdete :"},
        {"BIZIG", "Biztosítás vége :"},
        {"NEMBIZTOSITOTT", "Nem biztosított :"},
        {"CSALJARKEDV", "Családi járulékkedvezmény :"},
        {"TBKIFHELY", "Tb kifizetőhely :"},
        {"EKHOVALTELJ", "EKHO választás :"},
        {"EKHOERTHAT", "EKHO értékhatár :"},
        {"EKHOSPORTOLO", "Sportoló :"},
        {"ERTMEGORZADOKEDV", "Értékmegőrzés :"},
        {"KARTYATIPUS", "Kártya típusa :"},
        {"ADOKEDVJOGC", "Kedvezmény jogcíme :"},
        {"MASHOLBIZT", "Máshol biztosított :"},
        {"BEVALLASOKA", "Bevallás oka :"},
        {"KISVALLALKOZAS", "Kisvállalkozás :"},
        {"FELTETELKOD", "Feltétel kód :"},
        {"JOGUTODLAS", "Jogutódlás :"},
        {"S50A", "Adóazonosító jel :"},
        {"S50B", "TAJ szám :"},
        {"S50C", "Titulus :"},
        {"S50D", "Családi név :"},
        {"S50E", "Utónév :"},
        {"S50F", "Születési családi név :"},
        {"S50G", "Születési utónév :"},
        {"S50H", "Anyja születési családi neve :"},
        {"S50I", "Anyja születési utóneve :"},
        {"S50J", "Születési hely :"},
        {"S50K", "Születési idő :"},
        {"S50L", "Kedvezményes foglalkoztatás kezdete :"},
        {"S50M", "Kedvezményes foglalkoztatás kategóriája :"},
        {"S50N", "Több gyermeket nevel :"},
    };
    return m;
}

QString Felirat(const std::string& field) {
    const auto& m = LapMezoFeliratok();
    const auto it = m.find(field);
    // Unknown fields fall back to their own name, e.g. "S301A" becomes "S301A :"; the stored
    // captions are UTF-8 literals, hence fromUtf8.
    return it == m.end() ? QString::fromStdString(field + " :") : QString::fromUtf8(it->second);
}

const TableLayout& Elrendezes(const db::Table& table) {
    // Every page builder and MezoBemenet go through here, so a table without a registered layout
    // makes the form's construction throw std::logic_error.
    const TableLayout* l = FindTableLayout(table.TableName);
    if (!l) throw std::logic_error("No layout of " + table.TableName);
    return *l;
}

}  // namespace

// The window flags make it a dialog with title, close and maximize buttons, and it opens
// maximized.
TMABModKeret::TMABModKeret(QWidget* parent) : RecordForm(parent) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setWindowState(Qt::WindowMaximized);
    auto* fo = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QStringLiteral("Fej adatok"), this);
    GroupBox1->setObjectName("GroupBox1");
    fejGrid_ = new QGridLayout(GroupBox1);
    fo->addWidget(GroupBox1);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // The tab bar takes no keyboard focus, so Tab and Enter move only among inputs and buttons.
    PageControl1->setFocusPolicy(Qt::NoFocus);
    // Stretch factor 1 gives the pages all the spare height.
    fo->addWidget(PageControl1, 1);
    LabelHint = new QLabel(this);
    LabelHint->setObjectName("LabelHint");
    fo->addWidget(LabelHint);

    GroupBox2 = new QGroupBox(this);
    GroupBox2->setObjectName("GroupBox2");
    auto* buttons = new QHBoxLayout(GroupBox2);
    // The button set comes from RecordForm::BuildButtons with the options named in the
    // initializer.
    BuildButtons(GroupBox2, buttons, {.stretchBeforeExit = true, .onlyWhenEnabled = true});
    // BitBtn8 is built with the others but never shown.
    BitBtn8->hide();
    fo->addWidget(GroupBox2);
    // Browsing keys reach the form from the buttons as well.
    for (QWidget* w : GroupBox2->findChildren<QWidget*>()) w->installEventFilter(this);
}

// --- Pages -----------------------------------------------------------------------------

int TMABModKeret::UjLap(const QString& caption, db::Table* table, const std::string& hint) {
    // Each page is a scroll area around a plain widget; setWidgetResizable lets that widget follow
    // the area's size.
    auto* scroll = new QScrollArea(PageControl1);
    scroll->setObjectName(QString::fromStdString("Terulet_" + table->Name));
    scroll->setWidgetResizable(true);
    auto* tab = new QWidget;
    tab->setObjectName(QString::fromStdString("Lap_" + table->Name));
    // The hint is kept both as a widget property and in Lap::hint, and AktivTabla reads the
    // latter.
    tab->setProperty("Hint", QString::fromStdString(hint));
    scroll->setWidget(tab);
    PageControl1->addTab(scroll, caption);
    // Pages are only ever added here, in tab order, so a page's index in lapok_ equals its tab
    // index; LapTerulet, AktivTabla and EnterKey depend on this.
    lapok_.push_back({tab, hint, table, {}});
    return int(lapok_.size()) - 1;
}

QScrollArea* TMABModKeret::LapTerulet(int lap) const {
    return qobject_cast<QScrollArea*>(PageControl1->widget(lap));
}

// Lays the fields out column by column in two caption/input pairs. fel is the rounded-up half:
// with 47 fields, fel = 24, so fields 0–23 go into grid columns 0/1 and fields 24–46 into columns
// 2/3, rows 0–22.
void TMABModKeret::FejMezok(int lap, const std::vector<FejMezo>& mezok) {
    Lap& l = lapok_[lap];
    auto* grid = new QGridLayout(l.tab);
    const int fel = int(mezok.size() + 1) / 2;
    for (int i = 0; i < int(mezok.size()); ++i) {
        const int row = i % fel, col = i / fel * 2;
        grid->addWidget(new QLabel(QString::fromUtf8(mezok[i].caption), l.tab), row, col);
        QWidget* input = MezoBemenet(l.tab, l.table, mezok[i].field);
        grid->addWidget(input, row, col + 1, Qt::AlignLeft);
        l.inputs.push_back(input);
    }
    // Spare width goes to the two input columns and spare height to the row below the last field,
    // which keeps the fields packed top-left.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(fel, 1);
}

// Three passes over the layout: the page fields two to a line, then a line of column letters, then
// one line per cell row.
void TMABModKeret::CellaMezok(int lap, bool feliratok) {
    Lap& l = lapok_[lap];
    auto* grid = new QGridLayout(l.tab);
    const TableLayout& layout = Elrendezes(*l.table);
    int row = 0;
    // Page fields, two to a line.
    int n = 0;
    for (const FieldLayout& f : layout.fields) {
        // Skips key, auxiliary and cell fields; what remains are the page fields.
        if (KulcsMezo(f.name) || SegedMezo(f.name) || Cella(f.name).sor) continue;
        // Two per line: n = 0 goes to (row, 0), n = 1 to (row, 4), n = 2 to (row+1, 0). Each
        // caption spans two columns and its input the next two.
        const int r = row + n / 2, c = n % 2 * 4;
        grid->addWidget(new QLabel(Felirat(f.name), l.tab), r, c, 1, 2);
        QWidget* input = MezoBemenet(l.tab, l.table, f.name);
        grid->addWidget(input, r, c + 2, 1, 2, Qt::AlignLeft);
        l.inputs.push_back(input);
        ++n;
    }
    // Lines used by the page fields, rounded up: 5 fields take 3 lines.
    row += (n + 1) / 2;
    // The cells by row; the column letters above them.
    std::map<int, std::vector<std::string>> sorok;
    // std::map orders the rows ascending; within a row the cells keep the layout's order.
    for (const FieldLayout& f : layout.fields)
        if (const CellaHely h = Cella(f.name); h.sor) sorok[h.sor].push_back(f.name);
    // A table with no cells ends after its page fields, without the stretch settings below.
    if (sorok.empty()) return;
    // Only the letters of columns that have an input below them.
    std::set<char> oszlopok;
    // Rows wider than 7 cells are laid out vertically, so they add no letters to the heading.
    for (const auto& [sor, mezok] : sorok)
        if (mezok.size() <= 7)
            for (const std::string& m : mezok) oszlopok.insert(Cella(m).oszlop);
    for (char c : oszlopok) {
        // The letter is shown in lower case above its column.
        auto* betu = new QLabel(QString(QChar(c)).toLower(), l.tab);
        betu->setAlignment(Qt::AlignCenter);
        // Column 0 holds the row numbers, so letter 'A' goes to grid column 1 and 'C' to column 3;
        // the inputs below use the same mapping.
        grid->addWidget(betu, row, 1 + (c - 'A'));
    }
    ++row;
    for (const auto& [sor, mezok] : sorok) {
        auto* label = new QLabel(QString::number(sor) + ".", l.tab);
        label->setObjectName(QStringLiteral("LabelSor%1").arg(sor));
        // Only with feliratok does the label get the MAB_SOR hint and the row as Tag, which
        // SorFeliratok needs to replace the text; otherwise the label keeps e.g. "301.".
        if (feliratok) {
            label->setProperty("Hint", QStringLiteral("MAB_SOR"));
            label->setProperty("Tag", sor);
        }
        grid->addWidget(label, row, 0);
        // The row number gets its own line; then each cell gets a line with its caption in column
        // 0 and its input across columns 1–4.
        if (mezok.size() > 7) {
            // A row too wide for the page: its columns one below the other.
            ++row;
            for (const std::string& m : mezok) {
                grid->addWidget(new QLabel(Felirat(m), l.tab), row, 0, Qt::AlignRight);
                QWidget* input = MezoBemenet(l.tab, l.table, m);
                // row is advanced after each cell, so after the loop it already points past the
                // last line; continue skips the ++row below.
                grid->addWidget(input, row++, 1, 1, 4, Qt::AlignLeft);
                l.inputs.push_back(input);
            }
            continue;
        }
        for (const std::string& m : mezok) {
            QWidget* input = MezoBemenet(l.tab, l.table, m);
            // Same column mapping as the letters, so every input sits under its letter.
            grid->addWidget(input, row, 1 + (Cella(m).oszlop - 'A'));
            l.inputs.push_back(input);
        }
        ++row;
    }
    // Column 8 (letter 'H''s column) takes the spare width.
    grid->setColumnStretch(8, 1);
    // The empty line after the last row takes the spare height, packing the rows to the top.
    grid->setRowStretch(row, 1);
}

// Places the caption at `column` and the input at `column + 1` of the key box. The input only
// joins the Enter order once the caller lists it through Kulcsok.
QWidget* TMABModKeret::KulcsBemenet(QGridLayout* grid, int row, int column, const char* caption,
                                    db::Table* table, const char* field) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), GroupBox1), row, column);
    QWidget* input = MezoBemenet(GroupBox1, table, field);
    grid->addWidget(input, row, column + 1, Qt::AlignLeft);
    return input;
}

// The base offers no lists, so every non-date field becomes a line edit unless a derived form
// overrides this.
std::vector<QString> TMABModKeret::Ertekek(db::Table*, const std::string&) const { return {}; }

// The base never upper-cases.
bool TMABModKeret::Nagybetus(db::Table*, const std::string&) const { return false; }

int TMABModKeret::Meret(const db::Table* table, const std::string& field) {
    const FieldLayout* f = Elrendezes(*table).Field(field);
    // 0 both for a field missing from the layout and for a field that is not a String.
    return f && f->type == db::FieldType::String ? f->size : 0;
}

// The widget kind is decided in this order: a Date field gets a date edit; otherwise a non-empty
// Ertekek list gets a combo box; anything else gets a line edit.
QWidget* TMABModKeret::MezoBemenet(QWidget* parent, db::Table* table, const std::string& field) {
    db::DataSource* source = DM1->DataSourceOf(table);
    const FieldLayout* f = Elrendezes(*table).Field(field);
    // A field missing from the layout throws std::logic_error instead of producing an unbound
    // input.
    if (!f) throw std::logic_error("Table " + table->TableName + " has no field " + field);
    const QString name = QString::fromStdString(field);
    QWidget* input = nullptr;
    if (f->type == db::FieldType::Date) {
        auto* e = new TDBDateEdit(parent);
        e->SetButtonWidth(0);
        e->SetDataSource(source);
        e->SetDataField(name);
        // On exit, the date checks run before BemenetElhagyas.
        e->OnExit = [this, e] {
            DBDateEditExit(e);
            BemenetElhagyas(e);
        };
        e->OnChange = [this] { SzerkesztesChange(); };
        input = e;
    } else if (const std::vector<QString> items = Ertekek(table, field); !items.empty()) {
        auto* c = new TDBComboBox(parent);
        for (const QString& i : items) c->addItem(i);
        c->SetDataSource(source);
        c->SetDataField(name);
        connect(c, &QComboBox::currentIndexChanged, this, [this] { SzerkesztesChange(); });
        input = c;
    } else {
        auto* e = new TDBEdit(parent);
        e->SetDataSource(source);
        e->SetDataField(name);
        const bool szoveg = f->type == db::FieldType::String;
        // An amount as wide as the form's cell, with its sign.
        const int hossz = szoveg ? f->size : kCellaJegyek + 1;
        e->setMaxLength(hossz);
        // Display width is clamped to 2–40 characters: a 1-character field gets 2, a 100-character
        // field 40.
        ui::FitToChars(e, std::min(std::max(hossz, 2), 40));
        // The validator is parented to the edit and only set on text fields that Nagybetus
        // selects.
        if (szoveg && Nagybetus(table, field)) e->setValidator(new Nagybetu(e));
        if (!szoveg) e->setAlignment(Qt::AlignRight);
        connect(e, &QLineEdit::textChanged, this, [this] { SzerkesztesChange(); });
        connect(e, &TDBEdit::Exited, this, [this, e] { BemenetElhagyas(e); });
        input = e;
    }
    // The object name is the field name; Bemenet finds inputs by it.
    input->setObjectName(name);
    // Every input, whatever its kind, is recorded in inputs_ and filtered, which IsInput and
    // eventFilter rely on.
    Regisztral(input);
    return input;
}

// inputs_ is what IsInput searches; the event filter lets eventFilter see combo-box focus loss.
void TMABModKeret::Regisztral(QWidget* input) {
    inputs_.push_back(input);
    input->installEventFilter(this);
}

QWidget* TMABModKeret::Bemenet(int lap, const QString& field) const {
    // Any negative lap means the key box; lapok_.at throws std::out_of_range for a lap past the
    // last page.
    QWidget* parent = lap < 0 ? static_cast<QWidget*>(GroupBox1) : lapok_.at(lap).tab;
    // Searches all descendants of the page widget; nullptr when no input has that name.
    return parent->findChild<QWidget*>(field);
}

int TMABModKeret::AktivLap() const { return PageControl1->currentIndex(); }

// The table comes from the data module by the page's hint, not from Lap::table, so pages sharing a
// hint share the table used for record operations.
db::Table* TMABModKeret::AktivTabla() const {
    const int i = AktivLap();
    // No current tab (an empty tab widget) gives nullptr, which TablakMuvelet and RekordGombok
    // treat as "no table".
    if (i < 0) return nullptr;
    return DM1->Component(lapok_[i].hint);
}

// --- Checks and captions ---------------------------------------------------------------

void TMABModKeret::MezoTipusEllenorzes(const std::vector<db::Table*>& tablak) {
    // Shows one message per unsupported field of each listed table and goes on with the rest.
    for (db::Table* t : tablak)
        for (int i = 0; i < t->FieldCount(); ++i)
            if (MezoFajtaja(t->Fields(i)) == MezoFajta::Egyeb)
                ui::ShowMessage(QString::fromStdString(MezoTipusHiba(t->Fields(i))));
}

void TMABModKeret::DatumMaszk(const std::vector<db::Table*>& tablak) {
    for (db::Table* t : tablak)
        for (int i = 0; i < t->FieldCount(); ++i)
            if (MezoFajtaja(t->Fields(i)) == MezoFajta::Datum) t->Fields(i).EditMask = "9999/99/99";
}

// For every label whose hint is MAB_SOR or MAB_BEKEZD and whose Tag is a number, looks up the
// record whose hint-named field equals the Tag. MAB_SOR labels get that record's MAB_SOR text,
// four spaces and MAB_SZOVEG; MAB_BEKEZD labels get MAB_SZOVEG alone.
void TMABModKeret::SorFeliratok() {
    for (const Lap& l : lapok_) {
        try {
            // A fresh read-only table on the current alias for each page, opened only when the
            // first qualifying label is met.
            db::Table mab;
            mab.DatabaseName = AktualisAlias;
            mab.TableName = "MAB";
            mab.ReadOnly = true;
            for (QLabel* label : l.tab->findChildren<QLabel*>()) {
                const QString hint = label->property("Hint").toString();
                if (hint != "MAB_SOR" && hint != "MAB_BEKEZD") continue;
                bool szam = false;
                const int tag = label->property("Tag").toInt(&szam);
                // Labels without a numeric Tag are left alone.
                if (!szam) continue;
                if (!mab.Active()) mab.Open();
                // With no matching record the label keeps its current text.
                if (!mab.Locate(hint.toStdString(), db::Variant(tag))) continue;
                const QString szoveg = Q(mab.FieldByName("MAB_SZOVEG").AsString());
                label->setText(hint == "MAB_SOR" ? Q(mab.FieldByName("MAB_SOR").AsString()) + "    " + szoveg
                                                 : szoveg);
            }
        } catch (const std::exception& e) {
            // An error ends only the current page's labels; the loop continues with the next page.
            ui::MessageBox(ui::ApplicationTitle(), QStringLiteral("Konstans nem található! \n") + Q(e.what()),
                           ui::Icon::Error, ui::Ok);
        }
    }
}

// An empty date edit is not checked. The period check applies only when the edit is TolEdit or
// IgEdit and both exist. A zero value counts as unset. An IG earlier than TOL shows a message,
// returns focus and skips DateEditExitCheck.
void TMABModKeret::DBDateEditExit(TDBDateEdit* edit) {
    if (!edit->HasDateContent()) return;
    if ((edit == TolEdit || edit == IgEdit) && TolEdit && IgEdit) {
        const double tol = TolEdit->DateValue(), ig = IgEdit->DateValue();
        if (tol != 0 && ig != 0 && ig < tol) {
            ui::ShowMessage(QStringLiteral("Hibás intervallum!"));
            edit->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    DateEditExitCheck(edit);
}

// --- States ----------------------------------------------------------------------------

void TMABModKeret::RekordGombok() {
    // BitBtn6 and BitBtn7 are enabled only while the active table is open and has a record.
    db::Table* t = AktivTabla();
    const bool van = t && t->Active() && !t->IsEmpty();
    BitBtn6->setEnabled(van);
    BitBtn7->setEnabled(van);
}

// Browsing: the key box is disabled, every tab is shown, BitBtn9 and BitBtn11 are off, and BitBtn5
// follows FelvitelEngedelyezett and gets the focus when enabled.
void TMABModKeret::Bongeszes() {
    for (QAbstractButton* b :
         std::initializer_list<QAbstractButton*>{BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn10})
        b->setEnabled(true);
    BitBtn5->setEnabled(FelvitelEngedelyezett());
    RekordGombok();
    BitBtn9->setEnabled(false);
    BitBtn11->setEnabled(false);
    for (int i = 0; i < PageControl1->count(); ++i) PageControl1->setTabVisible(i, true);
    GroupBox1->setEnabled(false);
    if (BitBtn5->isEnabled()) BitBtn5->setFocus();
}

// Typing: only BitBtn9 is enabled here; BitBtn11 stays off. Every page is scrolled back to the
// top.
void TMABModKeret::Szerkesztes() {
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn10, BitBtn11})
        b->setEnabled(false);
    BitBtn9->setEnabled(true);
    for (int i = 0; i < PageControl1->count(); ++i)
        if (QScrollArea* s = LapTerulet(i)) s->verticalScrollBar()->setValue(0);
}

// --- Buttons and records ---------------------------------------------------------------

void TMABModKeret::MoveRecord(RecordMove move) {
    // Every move goes through the virtual TablakMuvelet, so a derived form's override handles
    // browsing too; Frissites runs after any move.
    switch (move) {
        case RecordMove::Prior:
            TablakMuvelet(OpPrior);
            break;
        case RecordMove::Next:
            TablakMuvelet(OpNext);
            break;
        case RecordMove::First:
            TablakMuvelet(OpFirst);
            break;
        case RecordMove::Last:
            TablakMuvelet(OpLast);
            break;
        case RecordMove::Back10:
            TablakMuvelet(OpBack10);
            break;
        case RecordMove::Forward10:
            TablakMuvelet(OpForward10);
            break;
    }
    Frissites();
}

// Acts on the active page's table only. No table gives false; only OpIsEmpty returns a real
// result, and unknown codes do nothing.
bool TMABModKeret::TablakMuvelet(int kod) {
    db::Table* t = AktivTabla();
    if (!t) return false;
    switch (kod) {
        case OpAppend:
            t->Append();
            break;
        case OpEdit:
            t->Edit();
            break;
        case OpPost:
            t->Post();
            break;
        case OpCancel:
            t->Cancel();
            break;
        case OpDelete:
            t->Delete();
            break;
        case OpFirst:
            t->First();
            break;
        case OpLast:
            t->Last();
            break;
        case OpNext:
            t->Next();
            break;
        case OpPrior:
            t->Prior();
            break;
        case OpBack10:
            t->MoveBy(-10);
            break;
        case OpForward10:
            t->MoveBy(10);
            break;
        case OpIsEmpty:
            return t->IsEmpty();
        default:
            break;
    }
    return false;
}

QString TMABModKeret::ExitQuestion() const { return QStringLiteral("Valóban kilép a havi adóbevalásból?"); }

void TMABModKeret::Maszkok(db::Table& table, const std::vector<MezoMaszk>& mezok) {
    for (const MezoMaszk& m : mezok) {
        db::Field& f = table.FieldByName(m.field);
        f.EditMask = m.mask;
        // The label is replaced only when non-empty; the pointer itself must not be null.
        if (*m.label) f.DisplayLabel = m.label;
    }
}

// The question depends on whether the record is being inserted or changed. Declining calls Megsem,
// so the typed record is dropped.
bool TMABModKeret::RogzitesKerdes() {
    const QString kerdes = mode_ == Insert ? QStringLiteral("Valóban hozzá szeretné adni a rekordot?")
                                           : QStringLiteral("Valóban módosítani szeretné a rekordot?");
    if (Ask(kerdes, ui::Icon::Question)) return true;
    Megsem();
    return false;
}

// The mode is read before it is reset, so an Insert is known after the Cancel and the table can
// move to its first record.
void TMABModKeret::TablakElvetese() {
    const RecordMode volt = mode_;
    if (volt != Browse) {
        TablakMuvelet(OpCancel);
        if (volt == Insert) TablakMuvelet(OpFirst);
    }
    mode_ = Browse;
}

// Escape or closing the window: while typing it cancels; while browsing it runs BitBtn10Click only
// if that button is enabled; otherwise nothing happens.
void TMABModKeret::reject() {
    if (mode_ != Browse)
        Megsem();
    else if (BitBtn10->isEnabled())
        BitBtn10Click();
}

// Values are taken by field index; Visszair writes them back by the same index and stops at the
// shorter of the field count and the list.
std::vector<db::Variant> TMABModKeret::Ertekei(db::Table& t) {
    std::vector<db::Variant> v;
    for (int i = 0; i < t.FieldCount(); ++i) v.push_back(t.Fields(i).Value());
    return v;
}

void TMABModKeret::Visszair(db::Table& t, const std::vector<db::Variant>& ertekek) {
    for (int i = 0; i < t.FieldCount() && i < int(ertekek.size()); ++i) t.Fields(i).SetValue(ertekek[i]);
}

// --- Keys ------------------------------------------------------------------------------

void TMABModKeret::EnterKey(QWidget* input) {
    // Returns the first enabled widget from `from` onward, or nullptr.
    const auto elso = [](const std::vector<QWidget*>& inputs, std::vector<QWidget*>::const_iterator from) {
        for (auto it = from; it != inputs.end(); ++it)
            if ((*it)->isEnabled()) return *it;
        return static_cast<QWidget*>(nullptr);
    };
    // In the key box: the next enabled key. After the last key, focus goes to page 0's first
    // input, whether or not that input is enabled.
    if (const auto k = std::find(kulcsok_.begin(), kulcsok_.end(), input); k != kulcsok_.end()) {
        if (QWidget* next = elso(kulcsok_, k + 1)) {
            next->setFocus(Qt::TabFocusReason);
        } else if (!lapok_.empty() && !lapok_[0].inputs.empty()) {
            PageControl1->setCurrentIndex(0);
            lapok_[0].inputs.front()->setFocus(Qt::TabFocusReason);
        }
        return;
    }
    // On a page: the next enabled input. After the last, LapVege decides.
    for (int i = 0; i < int(lapok_.size()); ++i) {
        const std::vector<QWidget*>& inputs = lapok_[i].inputs;
        const auto it = std::find(inputs.begin(), inputs.end(), input);
        if (it == inputs.end()) continue;
        if (QWidget* next = elso(inputs, it + 1))
            next->setFocus(Qt::TabFocusReason);
        else
            LapVege(i);
        return;
    }
    // Widgets outside every list fall back to ordinary focus order.
    focusNextChild();
}

void TMABModKeret::LapVege(int) {
    // The base ignores the page index.
    if (BitBtn11->isEnabled()) BitBtn11->setFocus();
}

bool TMABModKeret::IsInput(const QObject* watched) const {
    // Linear search over every registered input.
    return std::find(inputs_.begin(), inputs_.end(), watched) != inputs_.end();
}

bool TMABModKeret::eventFilter(QObject* watched, QEvent* event) {
    // Only combo boxes are handled here; the other inputs report leaving through their own exit
    // hooks. Focus lost to window switching or to the combo's own popup does not count as leaving.
    if (event->type() == QEvent::FocusOut && qobject_cast<QComboBox*>(watched) &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && IsInput(watched)) {
        BemenetElhagyas(static_cast<QWidget*>(watched));
    }
    // The event is always passed on, never consumed.
    return RecordForm::eventFilter(watched, event);
}

/*
 * Edits a header record of TableMABOSZ together with the sheet tables that MABOSZLapok lists, all
 * as one record. The constructor builds the key box (HONAP, TOL/IG, JELLEG), a header page from
 * kFejMezok and a cell page per sheet, and gives every page the hint "TableMABOSZ", so the base's
 * single-table operations always act on the header. TablakMuvelet widens append, edit, post and
 * cancel to all tables. Rogzites posts them in one transaction and, on failure, puts the typed
 * values back before rethrowing. Felvitel and Modositas call Szerkesztes before opening the tables
 * for typing; Postazas, Megsem and Torles return to browsing.
 */
#include "tax/monthly/MABOSZ.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "controls/DBControls.h"
#include "core/DataModule1.h"
#include "core/KivalasztSQL.h"
#include "core/ListaKeret.h"
#include "core/helpers/SegedUnit.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtString.h"
#include "tax/monthly/MABEVNev.h"
#include "tax/monthly/MABTablak.h"

namespace {

// Title of the delete question.
const QString kUzenet = QStringLiteral("Üzenet");

// clang-format off
const std::vector<TMABModKeret::FejMezo> kFejMezok = {
    {"VONALKOD",             "Helyesbített bevallás vonalkódja :"},
    {"CEGADOSZAM",           "Adószám :"},
    {"CEGADOAZ",             "Adóazonosító jel :"},
    {"CEGJOGELADOSZ",        "Jogelőd adószáma :"},
    {"CEGKULFOLDIALLAM",     "Külföldi állam :"},
    {"CEGAZONSZAM",          "Külföldi azonosító szám :"},
    {"CEGCSALGAZDNYILVSZAM", "Családi gazdaság nyilv. száma :"},
    {"MAGTITULUS",           "Titulus :"},
    {"MAGNEV",               "Családi név :"},
    {"MAGUTONEV",            "Utónév :"},
    {"MAGELOZOTITULUS",      "Előző titulus :"},
    {"MAGELOZONEV",          "Előző családi név :"},
    {"MAGELOZOUTONEV",       "Előző utónév :"},
    {"CEGNEV",               "Név :"},
    {"CEGKULFOLDI",          "Székhely külföldön :"},
    {"CEGORSZAG",            "Ország :"},
    {"CEGIRSZ",              "Irányítószám :"},
    {"CEGVAROS",             "Helység :"},
    {"CEGKOZTER",            "Közterület neve :"},
    {"CEGKOZTERJEL",         "Közterület jellege :"},
    {"CEGHAZSZ",             "Házszám :"},
    {"CEGEPULET",            "Épület :"},
    {"CEGLEPCSOHAZ",         "Lépcsőház :"},
    {"CEGEMELET",            "Emelet :"},
    {"CEGAJTO",              "Ajtó :"},
    {"CEGLEVKULFOLDI",       "Levelezési cím külföldön :"},
    {"CEGLEVORSZAG",         "Levelezési ország :"},
    {"CEGLEVIRSZ",           "Levelezési irányítószám :"},
    {"CEGLEVVAROS",          "Levelezési helység :"},
    {"CEGLEVKOZTER",         "Levelezési közterület neve :"},
    {"CEGLEVKOZTERJEL",      "Levelezési közterület jellege :"},
    {"CEGLEVHAZSZ",          "Levelezési házszám :"},
    {"CEGLEVEPULET",         "Levelezési épület :"},
    {"CEGLEVLEPCSOHAZ",      "Levelezési lépcsőház :"},
    {"CEGLEVEMELET",         "Levelezési emelet :"},
    {"CEGLEVAJTO",           "Levelezési ajtó :"},
    {"CEGUGYINT",            "Ügyintéző :"},
    {"CEGUGYINTTEL",         "Ügyintéző telefonszáma :"},
    {"TIPUS",                "Típus :"},
    {"FAJTA",                "Fajta :"},
    {"BEVSZAM",              "Bevallásban szereplők száma :"},
    {"NYUGBEVSZAM",          "Foglalkoztatott nyugdíjasok száma :"},
    {"KIVA",                 "Kisvállalati adó :"},
    {"MAK",                  "MAK :"},
    {"TBJ56",                "Tbj. 56. § :"},
    {"AJBEV",                "Ajánlott bevallás :"},
    {"EFOBEV",               "Egyszerűsített foglalkoztatás :"},
};

// clang-format on

// The header and its six sheets, in the data module's order.
std::vector<db::Table*> Mind() {
    // Index 0 is always the header; TableNyitZar, TablakFrissitese, TablakMuvelet and Rogzites
    // rely on this.
    std::vector<db::Table*> t{DM1->TableMABOSZ};
    for (const MABOSZLap& l : MABOSZLapok()) t.push_back(l.tabla);
    return t;
}

// A date counts only when the edit exists, holds a date and its value is nonzero.
bool Datum(const TDBDateEdit* e) { return e && e->HasDateContent() && e->DateValue() != 0; }

}  // namespace

TMABOSZForm::TMABOSZForm(QWidget* parent) : TMABModKeret(parent) {
    setObjectName("MABOSZForm");
    setWindowTitle(QStringLiteral("Havi adó/Havi adóbevallás összesített adatok"));

    db::Table* fej = DM1->TableMABOSZ;
    QGridLayout* g = fejGrid_;
    // The casts depend on MezoBemenet's choice: HONAP must be a non-date field without a list, TOL
    // and IG Date fields, and JELLEG gets a combo from Ertekek.
    DBEditHonap = static_cast<TDBEdit*>(KulcsBemenet(g, 0, 0, "Hónap :", fej, "HONAP"));
    // Overrides the length MezoBemenet set from the layout.
    DBEditHonap->setMaxLength(2);
    TolEdit = static_cast<TDBDateEdit*>(KulcsBemenet(g, 1, 0, "Időszak :", fej, "TOL"));
    // IG has no caption of its own; it sits beside TOL in column 2.
    IgEdit = static_cast<TDBDateEdit*>(MezoBemenet(GroupBox1, fej, "IG"));
    g->addWidget(IgEdit, 1, 2, Qt::AlignLeft);
    DBComboBox1 = static_cast<TDBComboBox*>(KulcsBemenet(g, 2, 0, "Jelleg :", fej, "JELLEG"));
    g->setColumnStretch(3, 1);
    // Enter order in the key box; the last key leads to the header page.
    Kulcsok({DBEditHonap, TolEdit, IgEdit, DBComboBox1});

    FejMezok(UjLap(QStringLiteral("1908A (fej)"), fej, "TableMABOSZ"), kFejMezok);
    // The sheet pages also name "TableMABOSZ", so on every page AktivTabla, RekordGombok and
    // OpIsEmpty look at the header table.
    for (const MABOSZLap& l : MABOSZLapok())
        CellaMezok(UjLap(QString::fromUtf8(l.felirat), l.tabla, "TableMABOSZ"), l.sorFeliratok);
    LabelHint->setText(QStringLiteral("Kiválasztás: F2 bill."));

    pick_ = new TKivalasztSQLForm(this);
    // The tables are borrowed before masks, captions and Last touch their fields.
    TableNyitZar(TablesOpen);
    Maszkok(*fej, {
                      {"HONAP", "99;0; ", "Hónap"},
                      {"JELLEG", "", "Jelleg"},
                      {"TOL", "", "Tól"},
                      {"IG", "", "Ig"},
                      {"CEGADOSZAM", "99999999999;0; ", ""},
                      {"CEGJOGELADOSZ", "99999999999;0; ", ""},
                      {"CEGADOAZ", "9999999999;0; ", ""},
                      {"CEGCSALGAZDNYILVSZAM", "99999999;0; ", ""},
                  });
    DatumMaszk(Mind());
    MezoTipusEllenorzes(Mind());
    SorFeliratok();
    // The header goes to its last record; TablakFrissitese then refreshes the sheets and puts each
    // on its first record.
    fej->Last();
    TablakFrissitese();
    PageControl1->setCurrentIndex(0);
    // The button box's title follows the current tab.
    GroupBox2->setTitle(PageControl1->tabText(0) + " parancsok");
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { GroupBox2->setTitle(PageControl1->tabText(AktivLap()) + " parancsok"); });
    Bongeszes();
}

TMABOSZForm::~TMABOSZForm() { FormClose(); }

// Any value other than TablesOpen gives every borrowed table back. On open, the company table is
// borrowed read-only, the header plain, and each sheet with the MABOSZFilter handler.
void TMABOSZForm::TableNyitZar(int n) {
    if (n != TablesOpen) {
        Tables().GiveBack();
        return;
    }
    const std::vector<db::Table*> tablak = Mind();
    Tables().Borrow(*DM1->TableCegek, {LoanAccess::ReadOnly});
    Tables().Borrow(*tablak[0]);
    for (size_t i = 1; i < tablak.size(); ++i)
        Tables().Borrow(*tablak[i], {.onFilter = DM1->FilterHandler(&TDM1::MABOSZFilter)});
}

void TMABOSZForm::TablakFrissitese() {
    const std::vector<db::Table*> tablak = Mind();
    for (size_t i = 0; i < tablak.size(); ++i) {
        db::Table* t = tablak[i];
        // Only open tables in Browse state are refreshed, so tables being typed keep their
        // records; only the sheets are moved to their first record.
        if (!t->Active() || t->State() != db::DatasetState::Browse) continue;
        t->Refresh();
        if (i > 0) t->First();
    }
}

bool TMABOSZForm::TablakMuvelet(int kod) {
    const std::vector<db::Table*> tablak = Mind();
    bool r = false;
    switch (kod) {
        case OpAppend:
            for (db::Table* t : tablak) t->Append();
            break;
        case OpEdit:
            for (db::Table* t : tablak) {
                // The header is always edited. A sheet with no record is appended instead, taking
                // HONAP and JELLEG from the header.
                if (t == tablak[0] || !t->IsEmpty()) {
                    t->Edit();
                    continue;
                }
                // A sheet the header lacks is added with the change.
                t->Append();
                t->FieldByName("HONAP").SetValue(tablak[0]->FieldByName("HONAP").Value());
                t->FieldByName("JELLEG").SetValue(tablak[0]->FieldByName("JELLEG").Value());
            }
            break;
        case OpPost:
            Rogzites();
            break;
        case OpCancel:
            for (db::Table* t : tablak) t->Cancel();
            break;
        default:
            // Navigation, delete and OpIsEmpty act on the header alone, through the base.
            r = TMABModKeret::TablakMuvelet(kod);
            break;
    }
    // Codes OpPost through OpForward10 refresh the tables afterwards. When Rogzites throws, this
    // line is not reached.
    if (kod >= OpPost && kod <= OpForward10) TablakFrissitese();
    return r;
}

// First, null HONAP and JELLEG on the sheets are filled from the header. Then every table's values
// and insert state are snapshotted, and all are posted in one transaction.
void TMABOSZForm::Rogzites() {
    const std::vector<db::Table*> tablak = Mind();
    db::Table& fej = *tablak[0];
    // Empty sheet keys take the header's.
    for (size_t i = 1; i < tablak.size(); ++i)
        for (const char* k : {"HONAP", "JELLEG"})
            if (tablak[i]->FieldByName(k).IsNull())
                tablak[i]->FieldByName(k).SetValue(fej.FieldByName(k).Value());
    // The snapshot must precede Post, because the rollback re-reads the tables and loses the typed
    // values.
    std::vector<std::vector<db::Variant>> ertekek;
    std::vector<bool> uj;
    for (db::Table* t : tablak) {
        ertekek.push_back(Ertekei(*t));
        uj.push_back(t->State() == db::DatasetState::Insert);
    }
    try {
        db::Transaction tx(tablak);
        for (db::Table* t : tablak) t->Post();
        tx.Commit();
    } catch (...) {
        // The rollback re-read the tables: the typed records come back as
        // they were, still being inserted or changed.
        const std::exception_ptr hiba = std::current_exception();
        if (uj[0]) {
            fej.Append();
        } else {
            // An edited header is found again by its HONAP and JELLEG from the snapshot, looked up
            // by field index.
            fej.Locate("HONAP;JELLEG", {ertekek[0][fej.FieldByName("HONAP").Index()],
                                        ertekek[0][fej.FieldByName("JELLEG").Index()]});
            fej.Edit();
        }
        Visszair(fej, ertekek[0]);
        for (size_t i = 1; i < tablak.size(); ++i) {
            db::Table& t = *tablak[i];
            t.Refresh();
            // A sheet is appended when it was being inserted or is now empty, otherwise edited,
            // before its values are written back.
            if (uj[i] || t.IsEmpty())
                t.Append();
            else
                t.Edit();
            Visszair(t, ertekek[i]);
        }
        // Rethrowing lets Postazas report the error while the form stays in typing mode.
        std::rethrow_exception(hiba);
    }
}

// --- States ---------------------------------------------------------------------------

void TMABOSZForm::Bongeszes() {
    TMABModKeret::Bongeszes();
    // The keys are enabled, but the base disables their box, so they stay unusable until Felvitel
    // or Modositas enables it.
    for (QWidget* w : Kulcsok()) w->setEnabled(true);
}

void TMABOSZForm::Frissites() { RekordGombok(); }

// All tables are appended, then RekordFeltolt fills the header from the company, and the key box
// is opened with focus on the month.
void TMABOSZForm::Felvitel() {
    mode_ = Insert;
    PageControl1->setCurrentIndex(0);
    Szerkesztes();
    TablakMuvelet(OpAppend);
    RekordFeltolt();
    GroupBox1->setEnabled(true);
    DBEditHonap->setFocus();
}

void TMABOSZForm::Modositas() {
    // Nothing happens when the header table has no record.
    if (TablakMuvelet(OpIsEmpty)) return;
    mode_ = Edit;
    PageControl1->setCurrentIndex(0);
    Szerkesztes();
    TablakMuvelet(OpEdit);
    GroupBox1->setEnabled(true);
    // The keys are disabled while changing, so the record's HONAP, TOL, IG and JELLEG cannot be
    // edited.
    for (QWidget* w : Kulcsok()) w->setEnabled(false);
    Lapok()[0].inputs.front()->setFocus();
}

bool TMABOSZForm::RogzitesMehetVizs() const {
    // Requires a non-blank month, nonzero TOL and IG dates and a non-blank JELLEG.
    return !DBEditHonap->Text().trimmed().isEmpty() && Datum(TolEdit) && Datum(IgEdit) &&
           !DBComboBox1->currentText().trimmed().isEmpty();
}

void TMABOSZForm::Postazas() {
    // On No, RogzitesKerdes has already cancelled.
    if (!RogzitesKerdes()) return;
    // Pushes every line edit's text into its field before posting.
    for (QWidget* w : findChildren<TDBEdit*>()) static_cast<TDBEdit*>(w)->UpdateRecord();
    try {
        TablakMuvelet(OpPost);
    } catch (const db::AbortError&) {
        // Either way the form stays in typing mode; only a successful post returns to browsing.
        return;  // the data module told the user; the records are still typed
    } catch (const std::exception&) {
        db::HandleApplicationException(std::current_exception());
        return;
    }
    mode_ = Browse;
    Bongeszes();
}

void TMABOSZForm::Megsem() {
    // The flag is set only for the duration of the cancel.
    megsemFut_ = true;
    TablakElvetese();
    TablakFrissitese();
    Bongeszes();
    megsemFut_ = false;
}

void TMABOSZForm::Torles() {
    // The header table's emptiness decides.
    if (TablakMuvelet(OpIsEmpty)) {
        ui::ShowMessage(QStringLiteral("Üres az adatbázis!"));
        return;
    }
    // No is the default button; only Yes deletes.
    if (ui::MessageBox(kUzenet,
                       QStringLiteral("Valóban törölni szeretné a rekordot és a hozzá tartozó összes lapot?"),
                       ui::Icon::Question, ui::Yes | ui::No, ui::No) != ui::Yes)
        return;
    TablakFrissitese();
    const std::vector<db::Table*> tablak = Mind();
    try {
        db::Transaction tx(tablak);
        // Each sheet's records are deleted first, then the header, all in one transaction. A
        // failure is reported, and the tables are refreshed either way.
        for (size_t i = 1; i < tablak.size(); ++i)
            while (!tablak[i]->IsEmpty()) tablak[i]->Delete();
        tablak[0]->Delete();
        tx.Commit();
    } catch (const std::exception&) {
        db::HandleApplicationException(std::current_exception());
    }
    TablakFrissitese();
    RekordGombok();
}

// --- Fill and inputs ------------------------------------------------------------------

void TMABOSZForm::RekordFeltolt() {
    db::Table& t = *DM1->TableMABOSZ;
    const auto set = [&t](const char* field, const std::string& v) { t.FieldByName(field).SetAsString(v); };
    // JELLEG defaults to "E" only when it is empty.
    if (t.FieldByName("JELLEG").AsString().empty()) set("JELLEG", "E");
    // Without the company record, only the JELLEG default is set.
    if (!LocateCompany()) return;
    const db::Table& c = *DM1->TableCegek;
    const auto cg = [&c](const char* field) { return c.FieldByName(field).AsString(); };
    set("CEGNEV", cg("CG_NEV"));
    // When the company has a CG_EVADOAZ, the name fields come from EVTulajdonosNeve and CEGNEV is
    // cleared.
    if (!cg("CG_EVADOAZ").empty()) {
        const EVNev n = EVTulajdonosNeve();
        set("MAGTITULUS", n.titulus);
        set("MAGNEV", n.family);
        set("MAGUTONEV", n.given);
        set("CEGNEV", "");
    }
    set("CEGADOSZAM", cg("CG_ADOSZAM"));
    set("CEGADOAZ", cg("CG_EVADOAZ"));
    set("CEGJOGELADOSZ", cg("CG_JOGELADOSZ"));
    set("CEGCSALGAZDNYILVSZAM", cg("CG_CSALGAZDNYILVSZAM"));
    // Each part is copied to both addresses: "IRSZ" sets CEGIRSZ from CG_IRSZ and CEGLEVIRSZ from
    // CG_LEVIRSZ.
    for (const char* resz :
         {"IRSZ", "VAROS", "KOZTER", "KOZTERJEL", "HAZSZ", "EPULET", "LEPCSOHAZ", "EMELET", "AJTO"}) {
        set(("CEG" + std::string(resz)).c_str(), cg(("CG_" + std::string(resz)).c_str()));
        set(("CEGLEV" + std::string(resz)).c_str(), cg(("CG_LEV" + std::string(resz)).c_str()));
    }
    set("CEGUGYINTTEL", cg("CG_TEL"));
    set("CEGUGYINT", cg("CG_UGYINT"));
    set("KIVA", cg("CG_KIVA") == "I" ? "X" : "");
}

// JELLEG gets the MABJellegek list on any table. The other lists hold for the named table and
// field only; a non-empty result makes MezoBemenet build a combo box.
std::vector<QString> TMABOSZForm::Ertekek(db::Table* table, const std::string& field) const {
    if (field == "JELLEG") {
        std::vector<QString> v;
        for (const std::string& j : MABJellegek()) v.push_back(Q(j));
        return v;
    }
    const std::vector<QString> kod = {"-1", "0", "1"};
    if (table == DM1->TableMABOSZ01 && field == "S20A") return {"", "X"};
    if (table == DM1->TableMABOSZ01c && field == "S50N") return {"", "X"};
    if (table == DM1->TableMABOSZ01b) {
        if (field == "BEVALLASOKA") return {"", "1", "2", "3", "4", "5"};
        if (field == "KISVALLALKOZAS") return {"", "I", "N"};
        if (field == "FELTETELKOD") return {"", "1", "2"};
        if (field == "JOGUTODLAS") return {"", "X"};
        if (field == "S43D") return kod;
    }
    // The column E codes of the 1908-02 sheets.
    const bool e = !field.empty() && field[0] == 'S' && field.back() == 'E';
    if (e && (table == DM1->TableMABOSZ02 || table == DM1->TableMABOSZ02b || table == DM1->TableMABOSZ02c))
        return kod;
    return {};
}

bool TMABOSZForm::Nagybetus(db::Table* table, const std::string& field) const {
    // Only single-character text fields of the header table are upper-cased; Meret gives 0 for
    // non-text fields.
    return table == DM1->TableMABOSZ && Meret(table, field) == 1;
}

void TMABOSZForm::LapVege(int lap) {
    // Moves to the next page's first input; after the last page the base takes over.
    if (lap + 1 < int(Lapok().size())) {
        PageControl1->setCurrentIndex(lap + 1);
        Lapok()[lap + 1].inputs.front()->setFocus();
        return;
    }
    TMABModKeret::LapVege(lap);
}

void TMABOSZForm::BemenetElhagyas(QWidget* input) {
    // Checks only the month edit, and only while typing; a blank month is accepted here.
    if (mode_ == Browse || input != DBEditHonap) return;
    const QString szoveg = DBEditHonap->Text().trimmed();
    if (szoveg.isEmpty()) return;
    // Non-numeric text gives 0 and is refused. "13" is refused; "07" gives 7 and is accepted.
    const int ho = szoveg.toInt();
    if (ho < 1 || ho > 12) {
        ui::ShowMessage(QStringLiteral("Ilyen hónap nem létezik!"));
        DBEditHonap->setFocus();
    }
}

void TMABOSZForm::BrowsePick() {
    db::Table& t = *DM1->TableMABOSZ;
    std::vector<db::Field*> mezok;
    for (const char* f : {"HONAP", "JELLEG", "TOL", "IG"}) mezok.push_back(&t.FieldByName(f));
    // Offers a pick list of HONAP, JELLEG, TOL and IG with the given column widths.
    pick_->KivalasztSQLBeallit(t, mezok, {60, 60, 63, 63}, "", 1);
    ui::ShowModal(*pick_);
    // The tables and buttons are brought up to date with whatever the pick dialog left current.
    TablakFrissitese();
    RekordGombok();
}

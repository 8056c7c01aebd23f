/*
 * Collects one month's payroll rows of a chosen pay item into an in-memory table, one record per
 * employee, shown in an editable grid. It then writes those records as a comma-separated ONYP data
 * file named from the company code, the last digit of the year and the month. BitBtn1Click fills
 * mdONYP and records the month and pay item it used. GyujtesEllenoriz closes mdONYP whenever
 * either no longer matches the form, so OnypFajlIras writes only a collection that fits the
 * parameters on screen. The folder (Edit1) and file name (Edit2) are kept current by showEvent,
 * MappaValaszt and the change handler; an empty file name also blocks writing.
 */
#include "datasupply/EvgyONYPadatszolg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/NumEdits.h"
#include "core/StartValues.h"
#include "core/helpers/KimenetiMappa.h"
#include "core/helpers/SegedUnit.h"
#include "datasupply/AdatszolgFajl.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/ScopeGuard.h"
#include "platform/ui/DatasetGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/QtString.h"

namespace {

// Edit1 and Edit2 are disabled, so the folder changes only through the folder button and the file
// name only through OnypFajlnev.
ListDecl OnypDecl() {
    ParamField honap = params::Honap("CurrencyEdit1", "");
    honap.caption = QStringLiteral("Hónap :");
    honap.fromDefault = defaults::LastMonthOr1();
    ParamField jogcim = params::Jogcim("MaskEdit1");
    ParamField mappa;
    mappa.kind = ParamKind::Text;
    mappa.from = "Edit1";
    mappa.caption = QStringLiteral("Adatszolgáltatás könyvtára :");
    mappa.disabled = true;
    ParamField fajl;
    fajl.kind = ParamKind::Text;
    fajl.from = "Edit2";
    fajl.caption = QStringLiteral("Fájlnév :");
    fajl.disabled = true;

    ListDecl s;
    s.objectName = "EvgyONYPadatszolgForm";
    s.caption = QStringLiteral("Szerviz/Évgyűrűk ÖNYP adatszolgáltatás");
    s.fields = {honap, jogcim, mappa, fajl};
    s.tables = {&TDM1::TableJogcim, &TDM1::TableDolgozo, &TDM1::TableSzamfejt, &TDM1::TableCegek};
    s.lastEdit = "MaskEdit1";
    s.progressBars = 1;
    return s;
}

}  // namespace

// clang-format off
const RecordLayout kOnypSor = {
    "ONYP", 0, RecordCodePage::Cp852Hungarian, ",", "", "\r\n", {
        {.name = "ON_ADOAZ",    .kind = FieldKind::Text,  .ifEmpty = " "},
        {.name = "ON_TAGDIJ",   .kind = FieldKind::Whole},
        {.name = "ON_MUNKJ",    .kind = FieldKind::Whole},
        {.name = "ON_04",       .kind = FieldKind::Whole},
        {.name = "ON_MUNKRTAM", .kind = FieldKind::Whole},
    }};
// clang-format on

std::string OnypFajlNev(const std::string& folder, const std::string& cegKod, const std::string& ev,
                        int honap) {
    // The month is written with at least two digits. For example, folder "D:/out/", company code
    // "123", a year ending in "7" and month 3 give "D:/out/123.703". An empty year drops the
    // digit, giving "D:/out/123.03". The folder is concatenated as is, so it must end in a
    // separator.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", honap);
    return folder + cegKod + "." + (ev.empty() ? std::string() : ev.substr(ev.size() - 1)) + buf;
}

// Walks md from its first record to Eof and leaves the cursor past the last record, so the caller
// must restore its position. A null field, or a string that is blank after trimming, goes in as an
// empty value. Other strings go in trimmed and numbers go in as floats. One 0x1A byte follows the
// last record line.
std::string OnypFajlTartalom(db::Dataset& md) {
    std::string out;
    for (md.First(); !md.Eof(); md.Next()) {
        std::vector<RecordValue> values;
        for (const RecordField& f : kOnypSor.fields) {
            const db::Field& field = md.FieldByName(f.name);
            db::Variant v;
            if (!field.IsNull()) {
                if (field.DataType() == db::FieldType::String) {
                    const QString text = Q(field.AsString()).trimmed();
                    if (!text.isEmpty()) v = text.toStdString();
                } else {
                    v = field.AsFloat();
                }
            }
            values.push_back({f.name, v});
        }
        out += FormatRecord(kOnypSor, values);
    }
    out += '\x1a';
    return out;
}

// The change handler keeps the file name and NyomtatasMehet in step with the pay item.
TEvgyONYPadatszolgForm::TEvgyONYPadatszolgForm(QWidget* parent) : ListForm(OnypDecl(), parent) {
    BitBtn5 = MappaGomb(*this, [this] { MappaValaszt(); });
    Edit("Edit1")->setMinimumWidth(260);
    Edit("Edit2")->setMinimumWidth(260);
    HonapVagyKodValtozas(*this, "MaskEdit1", [this] {
        OnypFajlnev();
        NyomtatasMehet();
    });

    // The name is 30 characters, matching the left(30) cut in the collection. The tax id is 11,
    // matching the 11-digit edit mask set after collecting.
    mdONYP.SetFieldDefs({{"ON_DGTORZSSZAM", db::FieldType::String, 11},
                         {"ON_DGNEV", db::FieldType::String, 30},
                         {"ON_ADOAZ", db::FieldType::String, 11},
                         {"ON_TAGDIJ", db::FieldType::Integer},
                         {"ON_MUNKJ", db::FieldType::Integer},
                         {"ON_04", db::FieldType::Integer},
                         {"ON_MUNKRTAM", db::FieldType::Integer}});
    DBGrid1 = new ui::DatasetGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->SetColumns({{"ON_DGTORZSSZAM", QStringLiteral("Törzsszám"), 100},
                         {"ON_DGNEV", QStringLiteral("Név"), 180},
                         {"ON_ADOAZ", QStringLiteral("Adóazonosító"), 100},
                         {"ON_TAGDIJ", QStringLiteral("Tagdíj"), 70},
                         {"ON_MUNKJ", QStringLiteral("Munkáltatói hozzájárulás"), 160},
                         {"ON_04", QStringLiteral(" "), 50},
                         {"ON_MUNKRTAM", QStringLiteral("Munkáltatói rendsz. tám."), 160}});
    DBGrid1->Model()->SetColumnEditing(0, {true, {}});
    DBGrid1->Model()->SetColumnEditing(1, {true, {}});
    // The grid edits mdONYP directly; OnypFajlIras posts any edit still open before writing, so
    // hand-corrected amounts go into the file.
    DBGrid1->SetEditing(true);
    DBGrid1->SetDataSet(&mdONYP);
    DBGrid1->setMinimumSize(820, 220);

    Label5 = new QLabel(this);
    Label5->setObjectName("Label5");
    BitBtn4 = new QPushButton(QStringLiteral("Adatszolg."), this);
    BitBtn4->setObjectName("BitBtn4");
    BitBtn4->setAutoDefault(false);
    connect(BitBtn4, &QPushButton::clicked, this, [this] { OnypFajlIras(); });
    // BitBtn4 lands just before BitBtn2 in whichever horizontal layout holds it. If the outer
    // layout is not a QVBoxLayout, the grid, label and button are placed in no layout.
    if (auto* outer = qobject_cast<QVBoxLayout*>(layout())) {
        outer->insertWidget(1, DBGrid1, 1);
        outer->insertWidget(2, Label5);
        for (QHBoxLayout* row : findChildren<QHBoxLayout*>())
            if (const int at = row->indexOf(BitBtn2); at >= 0) row->insertWidget(at, BitBtn4);
    }
}

TEvgyONYPadatszolgForm::~TEvgyONYPadatszolgForm() { mdONYP.Close(); }

void TEvgyONYPadatszolgForm::showEvent(QShowEvent* event) {
    Label5->clear();
    // The folder exists before anything is collected.
    if (Text("Edit1").isEmpty()) {
        // If the folder cannot be obtained, Edit1 stays empty, so the file name stays empty and
        // writing is refused.
        try {
            Edit("Edit1")->setText(Q(AdatszolgMappa(FeldolgozasiEv, "ONYP")));
        } catch (const std::exception& e) {
            ui::MessageBox(QStringLiteral("Üzenetkezelő"), QString::fromUtf8(e.what()), ui::Icon::Error,
                           ui::Ok);
        }
    }
    ListForm::showEvent(event);
    OnypFajlnev();
    NyomtatasMehet();
}

// Each dialog exit drops the collection, and the destructor closes it as well.
void TEvgyONYPadatszolgForm::done(int result) {
    mdONYP.Close();
    ListForm::done(result);
}

QString TEvgyONYPadatszolgForm::CegKod() const { return AdatszolgCegKod(); }

// Empty when the company code, pay item or folder is missing; OnypFajlIras treats an empty Edit2
// as nothing to write.
void TEvgyONYPadatszolgForm::OnypFajlnev() {
    const QString ceg = CegKod();
    const QString mappa = Text("Edit1");
    Edit("Edit2")->setText(
        ceg.isEmpty() || Text("MaskEdit1").isEmpty() || mappa.isEmpty()
            ? QString()
            : Q(OnypFajlNev(mappa.toStdString(), ceg.toStdString(), FeldolgozasiEv, Month("CurrencyEdit1"))));
}

void TEvgyONYPadatszolgForm::MappaValaszt() {
    try {
        const QString mappa = ui::ExistingFolder(QStringLiteral("Célkönyvtár kiválasztása"), Text("Edit1"));
        if (mappa.isEmpty()) return;
        // The trailing '/' is needed because OnypFajlNev appends the company code straight to the
        // folder.
        Edit("Edit1")->setText(mappa.endsWith('/') ? mappa : mappa + '/');
        OnypFajlnev();
        NyomtatasMehet();
    } catch (const std::exception& e) {
        ui::MessageBox(QStringLiteral("Üzenetkezelő"), QString::fromUtf8(e.what()), ui::Icon::Error, ui::Ok);
    }
}

// Leaving any parameter field rechecks whether the collection still matches the form.
void TEvgyONYPadatszolgForm::AfterExit(const ParamField&, QWidget*) { GyujtesEllenoriz(); }

// Closing on a mismatch makes OnypFajlIras refuse to write. For example, after collecting month 3
// and then setting month 4, the month-3 totals are dropped instead of being filed under a month-4
// name.
void TEvgyONYPadatszolgForm::GyujtesEllenoriz() {
    if (mdONYP.Active() && (Month("CurrencyEdit1") != gyujtottHonap_ || Text("MaskEdit1") != gyujtottJogcim_))
        mdONYP.Close();
}

void TEvgyONYPadatszolgForm::BitBtn1Click() {
    const auto gyujt = [this] {
        const int honap = Month("CurrencyEdit1");
        const QString jogcim = Text("MaskEdit1");
        ListSql sql;
        // Payroll rows of the month and pay item are joined to their employee and sorted by name,
        // so the grid lists employees alphabetically.
        sql.Line("Select * From " + ListSql::Table(*DM1->TableSzamfejt));
        sql.Line("Join " + ListSql::Table(*DM1->TableDolgozo));
        sql.Line("On SF_DGTORZSSZAM=DG_TORZSSZAM");
        sql.Equal("SF_HONAP", honap);
        sql.Equal("SF_JCKOD", jogcim);
        sql.Line("Order By DG_NEV");
        db::Query q;
        q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
        sql.Apply(q);
        q.Open();

        mdONYP.Close();
        mdONYP.Open();
        Label5->setText(QStringLiteral("Adatok kigyűjtése"));
        // The maximum is at least 1, so an empty result never gives a 0-to-0 range, which
        // QProgressBar shows as a busy indicator.
        ProgressBar1->setMaximum(std::max(1, q.RecordCount()));
        ProgressBar1->setValue(0);
        for (q.First(); !q.Eof(); q.Next()) {
            const std::string torzsszam = q.FieldByName("DG_TORZSSZAM").AsString();
            // Rows of one employee are summed into one record, each amount rounded by Kerekit
            // before it is added. For example, rows of 1200 and 800 for the same id give ON_MUNKJ
            // 2000. The other amount columns start at 0.
            const long long osszeg = Kerekit(static_cast<long double>(q.FieldByName("SF_OSSZEG").AsFloat()));
            if (mdONYP.Locate("ON_DGTORZSSZAM", torzsszam)) {
                mdONYP.Edit();
                db::Field& munkj = mdONYP.FieldByName("ON_MUNKJ");
                munkj.SetAsInteger(munkj.AsInteger() + osszeg);
            } else {
                mdONYP.Append();
                mdONYP.FieldByName("ON_DGTORZSSZAM").SetAsString(torzsszam);
                mdONYP.FieldByName("ON_DGNEV")
                    .SetAsString(Q(q.FieldByName("DG_NEV").AsString()).left(30).toStdString());
                mdONYP.FieldByName("ON_ADOAZ").SetAsString(q.FieldByName("DG_ADOAZ").AsString());
                mdONYP.FieldByName("ON_TAGDIJ").SetAsInteger(0);
                mdONYP.FieldByName("ON_MUNKJ").SetAsInteger(osszeg);
                mdONYP.FieldByName("ON_04").SetAsInteger(0);
                mdONYP.FieldByName("ON_MUNKRTAM").SetAsInteger(0);
            }
            mdONYP.Post();
            ProgressBar1->setValue(ProgressBar1->value() + 1);
        }
        q.Close();
        // Only after collection do the identity columns become read-only and the tax id become
        // limited to 11 digits, for the user's corrections in the grid.
        mdONYP.FieldByName("ON_DGTORZSSZAM").ReadOnly = true;
        mdONYP.FieldByName("ON_DGNEV").ReadOnly = true;
        mdONYP.FieldByName("ON_ADOAZ").EditMask = "99999999999;0; ";
        mdONYP.First();
        // The month and pay item this collection belongs to, as compared by GyujtesEllenoriz.
        gyujtottHonap_ = honap;
        gyujtottJogcim_ = jogcim;
    };
    // Records collected before an error are not the month's: nothing to write.
    const auto elvet = [this] { mdONYP.Close(); };
    // On success, focus moves to the write button, the next step.
    if (Lekerdezes(*this, Label5, gyujt, elvet)) BitBtn4->setFocus();
}

void TEvgyONYPadatszolgForm::OnypFajlIras() {
    // Rechecked here so that a collection not matching the current month and pay item is never
    // written.
    GyujtesEllenoriz();
    const QString fajl = Text("Edit2");
    if (CegKod().isEmpty() || !mdONYP.Active() || fajl.isEmpty()) {
        MuveletNemLehet();
        return;
    }
    // Commits an edit still open in the grid; if that fails, nothing is written.
    if (!PostPendingEdits(QStringLiteral("Üzenetkezelő"), {&mdONYP})) return;
    AdatszolgIras iras = AdatszolgIras::Hiba;
    {
        ui::Hourglass hourglass;
        // Resets the progress bar and label when the block ends, whether the write succeeded,
        // failed or threw.
        os::ScopeGuard vissza([this] {
            ProgressBar1->setValue(0);
            Label5->clear();
        });
        const auto tartalom = [this]() -> std::optional<std::string> {
            // A month without a payment to the fund is nothing to report.
            if (mdONYP.RecordCount() == 0) return std::nullopt;
            Label5->setText(QStringLiteral("Fájl létrehozása"));
            ProgressBar1->setMaximum(std::max(1, mdONYP.RecordCount()));
            // OnypFajlTartalom leaves the cursor at Eof; the bookmark puts the grid back on the
            // record it showed, if that record is still valid.
            const db::Bookmark hely = mdONYP.GetBookmark();
            std::string bytes = OnypFajlTartalom(mdONYP);
            ProgressBar1->setValue(ProgressBar1->maximum());
            if (mdONYP.BookmarkValid(hely)) mdONYP.GotoBookmark(hely);
            return bytes;
        };
        // The tartalom callback gives nullopt for an empty collection. The outcome then goes to
        // AdatszolgZaroSzo along with a done text and a nothing-to-report text.
        iras =
            AdatszolgFajlokIr(QStringLiteral("Üzenetkezelő"), ProgressBar1, {{fajl.toStdString(), tartalom}});
    }
    AdatszolgZaroSzo(iras, QStringLiteral("Üzenetkezelő"),
                     QStringLiteral("Az adatszolgáltatás fájl elkészült."),
                     QStringLiteral("Nincs jelenthető tétel, az adatszolgáltatás fájl nem készült el!"));
}

/*
 * Prints, one page per employee, the data sheet of court-ordered maintenance obligations. The
 * constructor lays out the bands, Futtat builds and runs the two queries, and the BeforePrint
 * handlers prepare each pass and each page. Query1 yields the employees of the chosen ranges and
 * drives the detail band. Query2 yields the current employee's obligation rows for the item band;
 * its :pTORZSSZAM parameter bears the name of Query1's pTORZSSZAM column. Futtat sets both
 * queries' SQL before the preview and closes and clears them when it returns.
 */
#include "lists/occasional/List_MunkigQR2.h"

#include "core/DataModule1.h"
#include "core/ListaKeret.h"
#include "core/Nyomtatas.h"
#include "lists/occasional/Igazolasok.h"
#include "platform/db/Table.h"

namespace {

using report::Align;

// Each obligation on two lines: the beneficiary's name and account (a name
// of 30 characters, an account of 24 digits) on the code's line, the amounts,
// the decision and the start below them.
// clang-format off
struct Oszlop { const char* cim; const char* mezo; double x, y, szeles; Align igazitas; ColumnFormat forma; };
// x is the column's left edge and y its offset within an obligation's two lines, 0 for the first
// and 5 for the second. The same values place the headings on the employee band and the values on
// the item band, so the two line up.
const Oszlop kOszlopok[] = {
    {"Kedvezményezett",  "RJ_KEDVNEV",      49,  0, 70, Align::Left,  ColumnFormat::Text},
    {"Bankszámlaszám",   "RJ_KEDVSZAMLASZ", 121, 0, 69, Align::Left,  ColumnFormat::Text},
    {"Teljes össz.",     "RJ_TELJOSSZ",     0,   5, 22, Align::Right, ColumnFormat::Amount},
    {"Eddig lev. össz.", "RJ_EDDIGLEVONT",  23,  5, 24, Align::Right, ColumnFormat::Amount},
    {"Határozat száma",  "RJ_HATAROZAT",    49,  5, 28, Align::Left,  ColumnFormat::Text},
    {"Hátralék",         "RJ_HATRALEK",     78,  5, 20, Align::Right, ColumnFormat::Amount},
    {"Kezdete",          "RJ_KEZD",         100, 5, 20, Align::Left,  ColumnFormat::Text},
};
// clang-format on

}  // namespace

// The report walks Query1, one employee per detail band, with that employee's Query2 rows as the
// item band under it.
TList_MunkigQR2Form::TList_MunkigQR2Form() : QuickRep1(QStringLiteral("List_MunkigQR2Form")) {
    QuickRep1.DataSet = &Query1;
    QuickRep1.BeforePrint = [this](bool&) { QuickRep1BeforePrint(); };
    QuickRep1.OnPreview = [this] { ShowReportPreview(QuickRep1, QStringLiteral("List_MunkigQR2Form")); };

    auto& header = QuickRep1.AddPageHeader(34);
    header.Label(0, 0, 190, QStringLiteral("Adatlap"), Align::Center).Size(14).Bold();
    header
        .Label(0, 8, 190, QStringLiteral("A bírósági végzéssel meghatározott tartási kötelezettségekről"),
               Align::Center)
        .Bold();
    header.Label(0, 18, 45, QStringLiteral("A munkáltató neve :"));
    // Read from the company table's current row when the header prints, so the result depends on
    // where that table stands at that moment.
    header.Computed(45, 18, 145, [] { return MezoSzoveg(*DM1->TableCegek, "CG_NEV"); }).Shrink();
    header.Label(0, 24, 45, QStringLiteral("Címe:"));
    header.Computed(45, 24, 145, [] { return CegCime(); }).Shrink();  // a long address on two lines

    auto& detail = QuickRep1.AddDetail(50);
    // Every employee starts on a new page.
    detail.ForceNewPage = true;
    detail.BeforePrint = [this](bool&) { QRBand3BeforePrint(); };
    double y = 2;
    // Each call prints a caption and its field on one line and moves y down 6.
    auto sor = [&](const QString& cim, const char* mezo) {
        detail.Label(0, y, 50, cim);
        detail.Field(50, y, 140, mezo).Shrink();
        y += 6;
    };
    sor(QStringLiteral("A munkavállaló neve :"), "DG_NEV");
    sor(QStringLiteral("Anyja neve :"), "DG_ANYJANEV");
    sor(QStringLiteral("Születési ideje :"), "DG_SZULDAT");
    sor(QStringLiteral("Születési helye :"), "DG_SZULHELY");
    y += 4;
    detail.Label(0, y, 80, QStringLiteral("Letiltási kötelezettségek darabszáma :"));
    // Darab is set by QRBand3BeforePrint from the employee's obligation rows before this band
    // prints.
    detail.Computed(80, y, 20, [this] { return QString::number(Darab); });
    y += 8;
    detail.Label(0, y, 20, QStringLiteral("Kód")).Bold();
    for (const Oszlop& o : kOszlopok)
        detail.Label(o.x, y + o.y, o.szeles, QString::fromUtf8(o.cim), o.igazitas).Bold().Size(9);
    detail.HLine(0, y + 10, 190);
    // The height follows the layout: y runs 2, then 26 after the four personal lines, 30 after the
    // gap, and 38 before the headings. The rule therefore lies at 48 and the band is 49 high,
    // replacing the 50 given to AddDetail.
    detail.Height = y + 11;

    // Eleven units hold an obligation's two lines, at 0 and 5.
    auto& tetel = QuickRep1.AddSubDetail(11, Query2);
    tetel.Field(0, 0, 20, "RJ_JCKOD").From(Query2);
    for (const Oszlop& o : kOszlopok) {
        AddColumnValue(tetel, o.y, Query2, {{}, o.mezo, o.x, o.szeles, o.igazitas, o.forma});
    }

    // The closing band, with the date and the signature line and no data source of its own.
    auto& lab = QuickRep1.AddSubDetail(30, std::function<bool()>());
    lab.Computed(0, 8, 120, [] { return DatumSor(AdatEv()); });
    lab.Label(120, 16, 70, QStringLiteral("..................................."), Align::Center);
    lab.Label(120, 21, 70, QStringLiteral("cégszerű aláírás"), Align::Center);
}

void TList_MunkigQR2Form::Futtat(const QString& mhTol, const QString& mhIg, const QString& dgTol,
                                 const QString& dgIg) {
    // Bezar's destructor closes both queries and clears their SQL whenever Futtat leaves, whether
    // by return or by an exception from the queries or the preview.
    struct Bezar {
        TList_MunkigQR2Form& f;
        ~Bezar() {
            // Query2 is closed before Query1, the query whose column its parameter is named after.
            for (db::Query* q : {&f.Query2, &f.Query1}) {
                try {
                    q->Close();
                } catch (const std::exception&) {
                    // Closing a read-only query loses nothing.
                }
                // SetSQL runs even when Close threw, so both queries are left without SQL after
                // every run.
                q->SetSQL("");
            }
        }
    } bezar{*this};
    for (db::Query* q : {&Query1, &Query2}) {
        q->Close();
        // Both queries run on the database of the payroll table.
        q->DatabaseName = DM1->TableSzamfejt->DatabaseName;
    }
    ListSql dolgozok;
    // Distinct leaves one row per employee however many payroll rows that employee has; pTORZSSZAM
    // carries the number that Query2's parameter is named after.
    dolgozok.Line("Select Distinct tSzamf.SF_DGTORZSSZAM As pTORZSSZAM, tDolg.* From " +
                  ListSql::Table(*DM1->TableSzamfejt) + " tSzamf");
    dolgozok.Line("Inner Join " + ListSql::Table(*DM1->TableDolgozo) + " tDolg");
    dolgozok.Line("On tSzamf.SF_DGTORZSSZAM=tDolg.DG_TORZSSZAM");
    dolgozok.Range("tSzamf.SF_DGTORZSSZAM", dgTol, dgIg);
    dolgozok.Range("tDolg.DG_MHKOD", mhTol, mhIg);
    dolgozok.Line("Order By tSzamf.SF_DGTORZSSZAM");
    dolgozok.Apply(Query1);
    ListSql levonasok;
    levonasok.Line("Select tRJogc.* From " + ListSql::Table(*DM1->TableRJogcim) + " tRJogc");
    levonasok.Line("Inner Join " + ListSql::Table(*DM1->TableJogcim) + " tJogc");
    levonasok.Line("On tJogc.JC_KOD=tRJogc.RJ_JCKOD");
    levonasok.Condition("tRJogc.RJ_DGTORZSSZAM = :pTORZSSZAM");
    // Only rows of pay items whose JC_TIPUS is "3" are kept.
    levonasok.Equal("tJogc.JC_TIPUS", QStringLiteral("3"));
    levonasok.Apply(Query2);
    Query1.Open();
    Query1.First();
    // Preview runs while both queries are open; Bezar closes them only after it returns.
    QuickRep1.Preview();
}

void TList_MunkigQR2Form::QuickRep1BeforePrint() {
    // Rewinds Query1 so each printing pass starts from the first employee.
    Query1.First();
    LocateCompany();
}

void TList_MunkigQR2Form::QRBand3BeforePrint() {
    // Query2 is reopened against Query1's current employee before the band prints, so RecordCount
    // gives that employee's obligation count for Darab.
    ReopenChained(Query2, Query1);
    Query2.First();
    Darab = Query2.RecordCount();
}

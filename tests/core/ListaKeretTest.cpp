// A list written the way every payment and summary list is: a per-workstation
// work table read through DM1.Table1, the common page header (program, maker,
// user, company, page number, date, title, parameters), the preview window
// and its PDF. It shows the report engine carries such a list in a few lines.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <limits>

#include "core/MainWindowLink.h"
#include "core/Nyomtatas.h"
#include "core/SegedUnitDb.h"
#include "core/StartValues.h"
#include "platform/os/DayNumber.h"
#include "platform/os/System.h"
#include "platform/report/PageText.h"
#include "platform/report/Report.h"
#include "platform/ui/QtString.h"
#include "support/CompanyFixture.h"
#include "support/DialogTest.h"
#include "support/Golden.h"

namespace {

using report::Align;
using report::SysKind;

// The layout: the page header band of every list, one line per work-table
// row and the total.
struct TList_ProbaQRForm {
    // The detail band prints once per row of DataSet. The header, detail and summary bands are
    // built in the constructor.
    report::Report QuickRep1;
    // These two pointers point into QuickRep1's header band and stay valid only as long as the
    // layout object lives. DatumMutat switches both of them together.
    report::Control* QRLabelDatum;
    report::Control* QRSysData2;
    QString Tartomany;  // the parameter form's "from - to"
    // This is a running sum over the detail rows. Each row's BeforePrint adds to it, and
    // QuickRep1BeforePrint resets it so that a second Prepare does not double it.
    double Osszesen = 0;

    TList_ProbaQRForm() {
        QuickRep1.DataSet = DM1->Table1;
        QuickRep1.BeforePrint = [this](bool&) { QuickRep1BeforePrint(); };
        QuickRep1.OnPreview = [this] { ShowReportPreview(QuickRep1, "List_ProbaQRForm"); };

        // The header band is 34 high, so the column titles at 29 and the rule at 33.5 fit inside
        // it.
        auto& QRBand1 = QuickRep1.AddPageHeader(34);
        QRBand1.Label(0, 0, 60, Q(ProgramCim));
        QRBand1.Label(40, 0, 110, Q(KeszitoSor), Align::Center);
        QRBand1.Label(0, 5, 25, "Felhasználó :");
        // The lookup runs at print time for the record with EK_TIPUS "0" and EK_ERTEK "02". SetUp
        // stores "Űrlap Bérszámfejtő Bt." there, and the test expects that text in every header.
        QRBand1.Computed(25, 5, 110, [] {
            return Q(
                DM1->TableErtekkeszlet->Lookup("EK_TIPUS;EK_ERTEK", {"0", "02"}, "EK_ERTEKCHAR").ToString());
        });
        // This field reads the current TableCegek record, so it shows the company that
        // QuickRep1BeforePrint locates.
        QRBand1.Field(0, 10, 120, "CG_NEV").From(*DM1->TableCegek);
        // The prefix is printed before the number, which gives "Lapszám : 1" on the first page.
        QRBand1.SysData(150, 5, 40, SysKind::PageNumber, Align::Right, "Lapszám : ");
        QRLabelDatum = &QRBand1.Label(150, 10, 18, "Dátum :");
        QRSysData2 = &QRBand1.SysData(168, 10, 22, SysKind::Date, Align::Right);
        QRBand1.Label(0, 17, 190, "Kifizetőhelyek listája", Align::Center).Size(14).Bold();
        // Tartomany is read when the page prints, not when the band is built. That is why the test
        // can set it after constructing the layout.
        QRBand1.Computed(
            0, 24, 190, [this] { return Tartomany; }, Align::Center);
        QRBand1.Label(0, 29, 25, "Kód").Bold();
        QRBand1.Label(25, 29, 100, "Név").Bold();
        QRBand1.Label(150, 29, 40, "Összeg", Align::Right).Bold();
        QRBand1.HLine(0, 33.5, 190);

        auto& detail = QuickRep1.AddDetail(5);
        detail.Field(0, 0, 25, "KOD");
        detail.Field(25, 0, 120, "NEV");
        detail.Field(150, 0, 40, "OSSZEG", Align::Right);
        // The row's OSSZEG is added just before the row prints. With rows 1..100 worth i*1000
        // each, the total reaches 5050000.
        detail.BeforePrint = [this](bool&) { Osszesen += DM1->Table1->FieldByName("OSSZEG").AsFloat(); };

        auto& summary = QuickRep1.AddSummary(8);
        summary.HLine(0, 1, 190);
        summary.Label(0, 2, 40, "Összesen :").Bold();
        // Precision 'f', 0 prints the total with no decimals, for example 5050000 rather than
        // 5.05e+06.
        summary
            .Computed(
                150, 2, 40, [this] { return QString::number(Osszesen, 'f', 0); }, Align::Right)
            .Bold();
    }

    // The report's start: the first row, the total reset, the company whose
    // code ends the payroll table's name located.
    void QuickRep1BeforePrint() {
        // This rewinds the data set so that each run starts at row 1 whatever an earlier run left.
        DM1->Table1->First();
        Osszesen = 0;
        // For a table name such as Szamfejt_001, characters 9 to 11 are "001", the company code
        // looked up in CG_KOD.
        DM1->TableCegek->Locate("CG_KOD", DM1->TableSzamfejt->TableName.substr(9, 3));
    }

    // "Aktuális dátum megjelenítése".
    void DatumMutat(bool on) { QRLabelDatum->Enabled = QRSysData2->Enabled = on; }
};

// A stub main window that reports company "001" and ignores the menu and status hooks. It is
// installed only while the preview runs.
struct CompanyWindow : MainWindowLink {
    QString CompanyCode() const override { return "001"; }
    void ShowCompany(const QString&, const QString&, const QString&) override {}
    void EnableCompanyItems(const CompanyTables&) override {}
    void DisableCompanyItems() override {}
};

class ListaKeretTest : public testsupport::YearFolderTest {
protected:
    void SetUp() override {
        YearFolderTest::SetUp();
        testsupport::MakeCompany("001", "Őrség Tűzifa Kft.", "Őrség");
        dm->SetCompanyTableNames("001");
        {
            // A separate Table on the same value table sets the user text. An ASSERT here ends
            // SetUp early, because SetUp returns void.
            db::Table values;
            values.DatabaseName = AktualisAlias;
            values.TableName = DM1->TableErtekkeszlet->TableName;
            values.Open();
            ASSERT_TRUE(values.Locate("EK_TIPUS;EK_ERTEK", {"0", "02"}));
            values.Edit();
            values.FieldByName("EK_ERTEKCHAR").SetAsString("Űrlap Bérszámfejtő Bt.");
            values.Post();
        }
        // The header band reads from both of these tables, so they must be open before any page is
        // produced.
        DM1->TableCegek->Open();
        DM1->TableErtekkeszlet->Open();

        // The fill routine's part: the work table made anew and filled.
        table = "List_Proba" + GepNevUtotag();
        // The sizes match the padded texts written below: BLOKK 2, SOR 4 digits, KOD 6 digits, NEV
        // up to 40. The Float field takes 0. The key is BLOKK then SOR.
        ASSERT_TRUE(ParadoxTablaLetrehoz(AktualisAlias, table, {"BLOKK", "SOR", "KOD", "NEV", "OSSZEG"},
                                         "BLOKK; SOR",
                                         {db::FieldType::String, db::FieldType::String, db::FieldType::String,
                                          db::FieldType::String, db::FieldType::Float},
                                         {2, 4, 6, 40, 0}));
        db::Table fill;
        fill.DatabaseName = AktualisAlias;
        fill.TableName = table;
        fill.Open();
        for (int i = 1; i <= kRows; ++i) {
            fill.Append();
            fill.FieldByName("BLOKK").SetAsString("01");
            // Zero padding, for example 7 giving "0007", keeps the text key in numeric order. KOD
            // is padded to six digits, giving "000007".
            fill.FieldByName("SOR").SetAsString(QString("%1").arg(i, 4, 10, QChar('0')).toStdString());
            fill.FieldByName("KOD").SetAsString(QString("%1").arg(i, 6, 10, QChar('0')).toStdString());
            fill.FieldByName("NEV").SetAsString("Kifizetőhely ŐŰ őű " + std::to_string(i));
            fill.FieldByName("OSSZEG").SetAsFloat(i * 1000.0);
            fill.Post();
        }
        // The fill table is closed before Table1 opens the same table below.
        fill.Close();
        DM1->Table1->TableName = table;
        DM1->Table1->Open();
        DM1->Table1->First();
    }
    void TearDown() override {
        // The name is cleared so that a later test does not open this test's work table.
        DM1->Table1->Close();
        DM1->Table1->TableName.clear();
        YearFolderTest::TearDown();
    }

    static constexpr int kRows = 100;
    std::string table;
    // Each AnswerModal handler takes the next modal dialog in the order they were queued. Then
    // answers the next file request.
    testsupport::ScriptedDialogs dialogs;
};

}  // namespace

TEST_F(ListaKeretTest, WorkTableListWithHeaderPreviewAndPdf) {
    // The fixed clock gives the header date "2019.05.02", the PDF name "Proba_2019-05-02_14-30-05"
    // and the year folder "2019".
    const os::FixedClock clock(os::EncodeDate(2019, 5, 2) + os::EncodeTime(14, 30, 5));
    TList_ProbaQRForm layout;
    layout.Tartomany = "000001 - 000100";
    layout.DatumMutat(true);
    // A reference to the page printer is taken before Preview, so the produced pages can be
    // inspected after the preview window closes.
    report::PagePrinter& pages = layout.QuickRep1.PagePrinter();
    CompanyWindow window;
    SetMainWindow(&window);
    const QString folder = Q(os::BaseFolder()) + "/PDF/2019/001/";
    QString pdf;

    // The first modal is the preview form. Its label shows "1/3" because 100 rows at 48 a page
    // need 3 pages. Then is queued before the buttons are clicked, so the file request they lead
    // to is answered with the expected path, which is kept in pdf.
    dialogs.AnswerModal([&](QDialog& d) {
        auto& form = static_cast<TNyomtatasForm&>(d);
        form.show();
        QCoreApplication::processEvents();  // the wait dialog: pages are produced
        EXPECT_EQ(form.Label1->text(), "1/3");
        if (const char* shot = std::getenv("TAVRINA_PREVIEW_SHOT")) {
            form.BitBtn9->click();  // page width
            for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
            QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
        }
        dialogs.Then([&](const ui::DialogRequest& request) {
            EXPECT_EQ(request.value, folder + "Proba_2019-05-02_14-30-05");
            pdf = request.value;
            return ui::DialogAnswer{ui::Ok, request.value, 0};
        });
        form.BitBtn10->click();
        form.BitBtn2->click();
        return 0;
    });
    // The second modal only pumps events and optionally saves a screenshot of itself.
    dialogs.AnswerModal([](QDialog& d) {
        if (const char* shot = std::getenv("TAVRINA_WAIT_SHOT")) d.grab().save(shot);
        QCoreApplication::processEvents();
        return 0;
    });
    layout.QuickRep1.Preview();
    SetMainWindow(nullptr);

    // 243 mm under the header of each page: 48 rows a page.
    ASSERT_EQ(pages.PageCount(), 3);
    EXPECT_TRUE(testsupport::MatchesGolden("core/golden/ListaKeret", "work-table-list",
                                           report::PagesText(pages), testsupport::Encoding::Utf8,
                                           "pages.txt"));
    const QString today = "2019.05.02";
    // Every page repeats the same 13 header texts in this order, with only the page number
    // changing.
    for (int page = 1; page <= pages.PageCount(); ++page) {
        SCOPED_TRACE(page);
        std::vector<QString> lines = report::PageTexts(pages, page);
        std::vector<QString> header = {Q(ProgramCim),
                                       Q(KeszitoSor),
                                       "Felhasználó :",
                                       "Űrlap Bérszámfejtő Bt.",
                                       QString("Lapszám : %1").arg(page),
                                       "Őrség Tűzifa Kft.",
                                       "Dátum :",
                                       today,
                                       "Kifizetőhelyek listája",
                                       "000001 - 000100",
                                       "Kód",
                                       "Név",
                                       "Összeg"};
        ASSERT_GT(lines.size(), header.size());
        EXPECT_EQ(std::vector<QString>(lines.begin(), lines.begin() + long(header.size())), header);
    }
    std::vector<QString> first = report::PageTexts(pages, 1);
    // Index 13 follows the 13 header texts, so it holds the first detail row's code, name and
    // amount.
    EXPECT_EQ(first[13], "000001");
    EXPECT_EQ(first[14], "Kifizetőhely ŐŰ őű 1");
    EXPECT_EQ(first[15], "1000");
    // Page 2 starts with row 49, because page 1 held rows 1 to 48.
    EXPECT_EQ(report::PageTexts(pages, 2)[13], "000049");
    EXPECT_TRUE(pages.PageContains(3, "Kifizetőhely ŐŰ őű 100"));
    std::vector<QString> last = report::PageTexts(pages, 3);
    EXPECT_EQ(last[last.size() - 2], "Összesen :");
    // The sum of 1..100 is 5050, and times 1000 that gives 5050000.
    EXPECT_EQ(last.back(), QString::number(kRows * (kRows + 1) / 2 * 1000));

    // The PDF: every page renders, the header shows on the first.
    ASSERT_FALSE(pdf.isEmpty());
    // The answered path carries no extension. The file is expected at that path with ".PDF" added.
    const std::string file = (pdf + ".PDF").toStdString();
    std::string out;
    ASSERT_EQ(testsupport::RunCommand("qpdf --check '" + file + "'", &out), 0) << out;
    // pdftoppm writes one image per page as lap-1.png, lap-2.png and so on. lap-3.png existing
    // shows that the third page rendered.
    ASSERT_EQ(testsupport::RunCommand("pdftoppm -r 100 -png '" + file + "' '" + home.Path() + "/lap'"), 0);
    QImage page1(Q(home.Path() + "/lap-1.png"));
    ASSERT_FALSE(page1.isNull());
    EXPECT_TRUE(QFile::exists(Q(home.Path() + "/lap-3.png")));
    if (const char* keep = std::getenv("TAVRINA_KEEP_LIST")) page1.save(keep);

    // Without "Aktuális dátum megjelenítése" the header has no date.
    layout.DatumMutat(false);
    // The data set is rewound before Prepare runs the report again with the date switched off.
    DM1->Table1->First();
    layout.QuickRep1.Prepare();
    EXPECT_FALSE(pages.PageContains(1, "Dátum :"));
    EXPECT_FALSE(pages.PageContains(1, today));
    // With "Dátum :" and the date gone, the title moves from index 8 to index 6.
    EXPECT_EQ(report::PageTexts(pages, 1)[6], "Kifizetőhelyek listája");
}

// --- The frame's helpers ------------------------------------------------------

#include <QLineEdit>

#include "core/ListaKeret.h"
#include "core/WorkTable.h"
#include "support/ActiveWindow.h"
#include "support/ListFixture.h"

namespace {

// There is no digit grouping and no trailing zeros, and -0.0 prints as "0". 0.1 + 0.2 prints as
// "0.3". 999999999999999 stays whole, while 1e15 switches to the exponent form.
TEST(ListaKeretHelpers, PlainNumberText) {
    struct Case {
        double value;
        const char* text;
    };
    for (Case c : {Case{1234.5, "1234.5"},
                   {0, "0"},
                   {-0.0, "0"},
                   {-7, "-7"},
                   {12345, "12345"},
                   {0.1 + 0.2, "0.3"},
                   {100000000, "100000000"},
                   {-1234567.25, "-1234567.25"},
                   {-9999999999, "-9999999999"},
                   {999999999999999, "999999999999999"},
                   {1e15, "1e+15"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(SzamSzoveg(c.value), c.text);
    }
}

TEST(ListaKeretHelpers, BanknoteSplit) {
    using Counts = std::array<long long, 14>;
    EXPECT_EQ(CimletBontas(48765), (Counts{2, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 0, 0}));
    EXPECT_EQ(CimletBontas(12347), (Counts{0, 1, 0, 1, 0, 0, 1, 1, 0, 2, 0, 1, 1, 0}));
    // An amount of zero gives fourteen zero counts.
    EXPECT_EQ(CimletBontas(0), Counts{});
}

// A company's year passes 32 bits; only the 64-bit range ends a total.
TEST(ListaKeretHelpers, AmountTotalHoldsAYearAndRefusesToWrap) {
    // Ten adds of 999999999 give 9999999990, which is past the 32-bit limit of 2147483647.
    AmountTotal t;
    for (int i = 0; i < 10; ++i) t.Add(999999999);
    EXPECT_EQ(t.Value(), 9999999990LL);
    t.Add(std::numeric_limits<long long>::max() - t.Value());
    // The add that would overflow throws and leaves the value at the maximum rather than wrapping
    // it. The same holds at the minimum below.
    EXPECT_THROW(t.Add(1), std::overflow_error);
    EXPECT_EQ(t.Value(), std::numeric_limits<long long>::max());
    t.Reset();
    t.Add(-9999999999LL);
    EXPECT_EQ(t.Value(), -9999999999LL);
    t.Add(std::numeric_limits<long long>::min() - t.Value());
    EXPECT_THROW(t.Add(-1), std::overflow_error);
    // 3000000000 is above 2147483647, so the narrowing refuses it.
    EXPECT_THROW(ToInt32(3000000000LL), std::overflow_error);
}

class ListSqlTest : public testsupport::ListFixtureTest {};

TEST_F(ListSqlTest, ValuesAreBoundAndMonthsCompareAsNumbers) {
    // The three rows have months 3, 10 and 9 and amounts 1, 2 and 4, so the sum of a range
    // identifies which rows matched.
    Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG"},
            {{"00000000001", 3, "2019.03.05", "100", 1.0},
             {"00000000001", 10, "2019.10.05", "100", 2.0},
             {"00000000002", 9, "2019.09.05", "100", 4.0}});
    // The lambda applies the statement and its bound values to Query1, adds up SF_OSSZEG over all
    // rows, and closes the query again.
    auto sum = [](const ListSql& sql) {
        sql.Apply(*DM1->Query1);
        DM1->Query1->Open();
        double total = 0;
        for (DM1->Query1->First(); !DM1->Query1->Eof(); DM1->Query1->Next())
            total += DM1->Query1->FieldByName("SF_OSSZEG").AsFloat();
        DM1->Query1->Close();
        return total;
    };
    auto from = [] {
        ListSql sql;
        sql.Line("Select * From " + ListSql::Table(*DM1->TableSzamfejt));
        return sql;
    };
    Query1Fill fill;
    // As texts "10" would lie between "1" and "9".
    EXPECT_EQ(sum(from().Range("SF_HONAP", 1, 9)), 5.0);
    // The padded bound is trimmed, so only employee 00000000002 matches, with amount 4.
    EXPECT_EQ(sum(from().Range("SF_DGTORZSSZAM", QString(" 00000000002 "), QString("00000000002"))), 4.0);
    // The payment dates 2019.03.05 and 2019.09.05 fall inside the range, and 2019.10.05 does not,
    // so 1 + 4 = 5.
    EXPECT_EQ(sum(from().DateRange("SF_KIFIZDAT", os::EncodeDate(2019, 3, 1), os::EncodeDate(2019, 9, 30))),
              5.0);
    // A typed quote is a character of the value, not of the statement.
    EXPECT_EQ(sum(from().Equal("SF_JCKOD", QString("1' Or '1'='1"))), 0.0);
    // Placeholders are numbered :v1, :v2, :v3 in the order of the conditions. The text comparison
    // gets Collate Binary, and the number comparison gets none.
    EXPECT_EQ(from().Range("SF_HONAP", 1, 2).Equal("SF_JCKOD", QString("100")).Text(),
              "Select * From \"Szamfejt_001\"\nWhere \"SF_HONAP\" >= :v1 And \"SF_HONAP\" <= :v2\nAnd "
              "\"SF_JCKOD\" = :v3 Collate Binary");
    // One value asked for as one: the planner seeks it by the key.
    EXPECT_EQ(from().Range("SF_DGTORZSSZAM", QString("00000000002"), QString(" 00000000002")).Text(),
              "Select * From \"Szamfejt_001\"\nWhere \"SF_DGTORZSSZAM\" = :v1 Collate Binary");
    // Equal numeric bounds also collapse to a single "=", without a collation.
    EXPECT_EQ(from().Range("SF_HONAP", 12, 12).Text(),
              "Select * From \"Szamfejt_001\"\nWhere \"SF_HONAP\" = :v1");
}

// A work table holds what a list builds whole: a text longer than its field
// is refused and nothing of the rows is written, rather than a house number
// printing cut.
class WorkTableTest : public testsupport::ListFixtureTest {
protected:
    using Sorok = std::vector<std::pair<std::string, std::string>>;
    // KOD holds at most 6 and CIM at most 10 characters. KOD is the key, and "_PROBA" is passed as
    // the name's ending.
    const WorkTable t{"List_Proba",
                      {{"KOD", db::FieldType::String, 6}, {"CIM", db::FieldType::String, 10}},
                      "KOD",
                      std::string("_PROBA")};

    // The rows written, in key order.
    Sorok Irt() const {
        // The rows are read back through a plain Table on the work table's own name, in its key
        // order.
        db::Table table;
        table.DatabaseName = AktualisAlias;
        table.TableName = t.TableName();
        table.Open();
        Sorok sorok;
        for (table.First(); !table.Eof(); table.Next())
            sorok.push_back({table.FieldByName("KOD").AsString(), table.FieldByName("CIM").AsString()});
        return sorok;
    }
};

TEST_F(WorkTableTest, RefusesATextItsFieldWouldCut) {
    ASSERT_TRUE(t.Create());
    // This row fits exactly, which shows the limit counts characters, not bytes.
    t.Write({{std::string("000001"), std::string("112-114/BŐ")}});  // ten characters, one of two bytes
    try {
        // One row fits and one is 11 characters long. The whole batch is refused, so 000002 is not
        // written either.
        t.Write({{std::string("000002"), std::string("112")},
                 {std::string("000003"), std::string("112-114/BCD")}});
        ADD_FAILURE() << "a text longer than its field was written";
    } catch (const std::length_error& e) {
        EXPECT_NE(std::string(e.what()).find("112-114/BCD"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Irt(), (Sorok{{"000001", "112-114/BŐ"}}));
}

// A fill that hands its rows one at a time reuses one record for them: each
// row is written as it was handed; a fill that fails after some rows leaves
// none of them.
TEST_F(WorkTableTest, RowsHandedOneAtATime) {
    ASSERT_TRUE(t.Create());
    // The sink is handed the same record twice. The second call sees the code changed and the
    // address set to an empty Variant, which reads back as "".
    t.WriteEach([](const WorkTable::RowSink& sor) {
        db::Record r{std::string("000001"), std::string("Fő utca 1")};
        sor(r);
        r[0] = std::string("000002");
        r[1] = db::Variant();
        sor(r);
    });
    // The row handed before the throw is not kept, as the final read shows.
    EXPECT_THROW(t.WriteEach([](const WorkTable::RowSink& sor) {
        sor({std::string("000003"), std::string("Kút utca")});
        throw std::runtime_error("a fill's query failed");
    }),
                 std::runtime_error);
    EXPECT_EQ(Irt(), (Sorok{{"000001", "Fő utca 1"}, {"000002", ""}}));
}

// --- Enter in the parameters ---------------------------------------------------

// A list that names no last edit: the month range, the job-number range
// (required here), an optional hidden row after them, and two options.
class TList_EnterProbaForm : public ListForm {
public:
    TList_EnterProbaForm() : ListForm(Decl()) {}

private:
    static ListDecl Decl() {
        ParamField honap = params::Honap();
        honap.fromDefault = honap.toDefault = defaults::Fixed(3);
        ParamField munkaszam = params::Munkaszam();
        // This range is required, so erasing one of its edits disables "Lekérdezés", the button
        // named BitBtn1.
        munkaszam.optional = false;
        munkaszam.fromDefault = defaults::Fixed(std::string("000001"));
        munkaszam.toDefault = defaults::Fixed(std::string("000009"));
        ParamField gyujto = params::Gyujto();
        // The hidden row has no defaults. Because it is hidden, MaskEdit10 is the last shown
        // field.
        gyujto.fromDefault = gyujto.toDefault = nullptr;
        gyujto.hidden = true;
        ListDecl d;
        d.objectName = "List_EnterProbaForm";
        d.caption = QStringLiteral("Összesítő listák/Próba");
        d.fields = {honap, munkaszam, gyujto};
        d.options = {{"CheckBox1", QStringLiteral("Tételes :")},
                     {"CheckBoxListaDatum", QStringLiteral("Aktuális dátum megjelenítése :"), true}};
        return d;
    }
};

class ListEnterTest : public testsupport::ListFixtureTest {};

// Enter moves on as Tab does through the fields; on the last shown field and
// on an option it goes to "Lekérdezés" while that is enabled, and otherwise
// the focus stays however often it is pressed: the form never closes.
TEST_F(ListEnterTest, EnterGoesToTheStartButtonOrStaysNeverToKilepes) {
    struct Case {
        bool start;  // "Lekérdezés" enabled
        const char* in;
        const char* then;
    };
    const Case cases[] = {
        {true, "CurrencyEdit1", "CurrencyEdit2"},
        {true, "CurrencyEdit2", "MaskEdit9"},
        {true, "MaskEdit10", "BitBtn1"},
        {true, "CheckBox1", "BitBtn1"},
        {true, "CheckBoxListaDatum", "BitBtn1"},
        {false, "CurrencyEdit1", "CurrencyEdit2"},
        {false, "MaskEdit10", "MaskEdit10"},
        {false, "CheckBox1", "CheckBox1"},
        {false, "CheckBoxListaDatum", "CheckBoxListaDatum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.in) + (c.start ? ", start enabled" : ", start disabled"));
        TList_EnterProbaForm form;
        Show(form);
        // Erasing MaskEdit9 empties a required range field, which disables BitBtn1. The ASSERT
        // confirms this.
        if (!c.start) testsupport::Erase(form.Edit("MaskEdit9"));
        ASSERT_EQ(form.BitBtn1->isEnabled(), c.start);
        // Focus is given as Tab would give it, before Enter is sent to the focused widget.
        form.Control(c.in)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.then);
        // When the focus stays put, three more Enters check that it still stays and that the form
        // does not close.
        if (c.then == std::string(c.in))
            for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.then);
        EXPECT_TRUE(form.isVisible());
    }
}

}  // namespace

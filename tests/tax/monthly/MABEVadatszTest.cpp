// The sole trader's return: the owner found among the employees, one month
// or several, the cells that need a positive result, the periods without
// contribution and their fourteen rows, against a golden file.
#include "tax/monthly/MABEVadatsz.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/helpers/KimenetiMappa.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtString.h"
#include "support/Golden.h"
#include "support/OwnerWithdrawal.h"
#include "tax/monthly/FormXmlCheck.h"
#include "tax/monthly/MABFixture.h"

namespace mabtest {
namespace {

using testsupport::AddRows;
using V = db::Variant;

// Fixture for the owner's monthly return: company 001's EV tax id 8111111118 equals the tax id of
// employee 00000000001, and the March test expects the form to open on that employee, his name and
// that id.
class EVTest : public MABTest {
protected:
    void SetUp() override {
        MABTest::SetUp();
        // CG_EVADOAZ is the value the owner is matched on; CG_ALKMINADATSZ "11" is the company's
        // value of the field that Employees sets to "20" for each employee.
        AddRows("Cegek",
                {"CG_KOD", "CG_NEV", "CG_ADOSZAM", "CG_EVADOAZ", "CG_ALKMINADATSZ", "CG_TEL", "CG_IRSZ",
                 "CG_VAROS"},
                {{"001", "Kovács & Fia", "12345678242", "8111111118", "11", "(06-1) 234-5678", "1011",
                  "Budapest"}});
        DM1->TableCegek->Close();
        // Two employees, only the first of them carrying the company's EV tax id; the second, with
        // another id, is the one the form must pass over.
        Employees({{"00000000001", "Kovácsné", "8111111118"}, {"00000000002", "Nagy Béla", "8000000002"}});
        // The owner's personal data; the birthplace "Pest & Buda" must come out as "Pest &amp;
        // Buda", and nationality "hu" as "HU", in the written file.
        AddRows("Dolgozo_001",
                {"DG_TORZSSZAM", "DG_ALLAMP", "DG_LEANYKNEV", "DG_ANYJANEV", "DG_NEM", "DG_TAJSZ",
                 "DG_SZULDAT", "DG_VALLALKMINBER", "DG_CSALKEDV", "DG_NYUGALKMIN2", "DG_SZULHELY"},
                {{"00000000001", "hu", "Tóth Anna", "Szabó", "2", "123456789", "1970.05.06", 149000, 10000,
                  V(), "Pest & Buda"}});
        // Value set row of type 0, value 32a, with 149000; the test that deletes this row expects
        // the writer to stop with an error naming it.
        AddRows("Ertekkeszlet_001", {"EK_TIPUS", "EK_ERTEK", "EK_ERTEKNUM"}, {{"0", "32a", 149000}});
        // T10 with contribution code 10 and 205 with 20; these feed the rows of the periods
        // without contribution.
        PayItems({{"T10", "Táppénz", "10", V(), V()}, {"205", "GYED", "20", V(), V()}});
    }
    // A payroll row of the owner.
    static void Sor(int honap, const char* jogcim, double osszeg, const V& jaralap = V(), const V& tol = V(),
                    const V& ig = V(), int sorszam = 1) {
        // Every row belongs to employee 00000000001 and is paid on the 10th of its month in 2019;
        // rows of one item in one month differ only by sorszam, which the fourteen-row test sets
        // from 1 to 16.
        AddRows("Szamfejt_001",
                {"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_SORSZAM", "SF_OSSZEG",
                 "SF_JARALAP", "SF_TOL", "SF_IG"},
                {{"00000000001", honap, V(os::EncodeDate(2019, honap, 10)), jogcim, sorszam, osszeg, jaralap,
                  tol, ig}});
    }
    static V Nap(int ho, int nap) { return V(os::EncodeDate(2019, ho, nap)); }
    // Sets the owner's DG_GYEDGYESMELLETTI flag, which the fourteen-row test needs for its 205
    // rows.
    static void Gyed(const char* kod) {
        AddRows("Dolgozo_001", {"DG_TORZSSZAM", "DG_GYEDGYESMELLETTI"}, {{"00000000001", kod}});
    }
    // The 2019 MAB output folder; the form proposes its file names there.
    static std::string Folder() { return AdatszolgMappa("2019", "MAB"); }

    // Writes the return of the months through the form, the dialogs answered
    // in turn; the file's bytes.
    std::string Write(const QString& m1, const QString& m2, std::vector<std::string>* lines = nullptr,
                      const std::vector<ui::Button>& answers = {ui::Ok}) {
        // The scripted dialogs exist before the form, so each message box the form shows takes the
        // next queued answer instead of waiting.
        testsupport::ScriptedDialogs dialogs;
        TMABEVadatszForm form;
        Show(form);
        form.MaskEdit1->setText(m1);
        form.MaskEdit2->setText(m2);
        // The proposed path is read after the months are typed: months 1 and 3 give
        // 001EV_01_03_E.xml, even when February is later left out.
        path = S(form.Edit4->text());
        // Answers are used in order, e.g. Yes to the question about months without rows, then Ok
        // to the final message.
        for (ui::Button a : answers) dialogs.Answer(a);
        form.BitBtn1->click();
        // Only the first dialog's text is kept, so when a question comes first, message holds the
        // question and not the closing notice.
        message = dialogs.Text(0);
        if (lines)
            for (int i = 0; i < form.ListBox1->count(); ++i)
                lines->push_back(S(form.ListBox1->item(i)->text()));
        // No file at the path gives empty bytes; the folder test relies on this.
        if (!QFileInfo(Q(path)).isFile()) return {};
        const std::string bytes = testsupport::ReadBytes(path);
        FormXmlCheck(path, bytes);
        return bytes;
    }
    // The whole element is matched, closing tag included, so a value of 0 does not match inside
    // 50000 and an eazon does not match a longer one.
    static bool Has(const std::string& bytes, const std::string& eazon, const std::string& value) {
        return bytes.find("<mezo eazon=\"" + eazon + "\">" + value + "</mezo>") != std::string::npos;
    }

    std::string path, message;
};

TEST_F(EVTest, MarchOfTheOwnerMatchesTheGoldenFile) {
    Sor(3, "706A", 200000);
    Sor(3, "306", 50000, 180000);
    Sor(3, "330", 5000, 180000);
    Sor(3, "300", 1000, 60000);
    Sor(3, "301", 2000, 40000);
    Sor(3, "146", 3000);
    Sor(3, "T10", 8000, V(), Nap(3, 4), Nap(3, 6));
    testsupport::ScriptedDialogs dialogs;
    TMABEVadatszForm form;
    Show(form);
    // The form opens with the owner found by tax id and the months set to 3 and 3, so the file
    // name proposed is 001EV_03_03_E.xml.
    EXPECT_EQ(form.windowTitle(), "Havi adó/EV havi adóbevallás adatszolgáltatás");
    EXPECT_EQ(S(form.MaskEdit3->text()), "00000000001");
    EXPECT_EQ(S(form.Label5->text()), "Kovácsné");
    EXPECT_EQ(S(form.Edit5->text()), "8111111118");
    EXPECT_EQ(S(form.MaskEdit1->text()), "3");
    EXPECT_EQ(S(form.MaskEdit2->text()), "3");
    const std::string file = Folder() + "001EV_03_03_E.xml";
    EXPECT_EQ(S(form.Edit4->text()), file);
    dialogs.Answer(ui::Ok);
    form.BitBtn1->click();
    EXPECT_EQ(dialogs.Text(0), "Az adatszolgáltatás fájl elkészült.");
    const std::string bytes = testsupport::ReadBytes(file);
    // The golden file is compared as CP1250 text, the encoding the file's bytes are written in.
    EXPECT_TRUE(testsupport::MatchesGolden("tax/monthly/golden/MABEVadatsz", "march", bytes,
                                           testsupport::Encoding::Cp1250, "expected.xml"));
    FormXmlCheck(file, bytes);
    EXPECT_NE(bytes.find(">Pest &amp; Buda</mezo>"), std::string::npos);
}

TEST_F(EVTest, MonthsAndTheCellsThatNeedAPositiveResult) {
    // January has only a one-forint T10 period, February nothing and March a 306 row, so February
    // alone is named in the question.
    Sor(1, "T10", 1, V(), Nap(1, 2), Nap(1, 3));
    Sor(3, "306", 50000, 180000);  // R is negative
    // February has no rows: the return of the others is asked for.
    const std::string bytes = Write("1", "3", nullptr, {ui::Yes, ui::Ok});
    EXPECT_EQ(
        message,
        "A vállalkozónak nincs számfejtése a következő hónapokban: 02.\nElkészüljön az adatszolgáltatás "
        "fájl a többi hónap adataival?");
    EXPECT_EQ(path, Folder() + "001EV_01_03_E.xml");
    // A nullptr value means the eazon must not occur anywhere in the file.
    struct Case {
        const char* eazon;
        const char* value;  // as written (CP1250); nullptr: no line
    };
    // clang-format off
    const Case cases[] = {
        {"0A0001D001A",   "20190101"}, {"0A0001D002A",   "20190331"}, {"0A0001D004A", "N"},
        {"0C0001C001A",   "N"},        {"0C0001D0013CA", nullptr},    {"0C0001D0010CA", nullptr},
        {"0C0001D0026CA", nullptr},    {"0C0001D0017CA", "50000"},    {"0C0001D0001CA", "0"},
        {"0C0001D0002CA", nullptr},    {"0C0001D0005CA", nullptr},    {"0C0001D0022CA", "0"},
        {"0A0001C007A",   "Kov\xe1" "csn\xe9"},                         {"0A0001C008A", nullptr},
        {"0A0001C009A",   "HU"},       {"0A0001C016A",   "Szab\xf3"},   {"0A0001C017A", nullptr},
        {"0E0001C0001AA", "10"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The absent check searches for the eazon followed by its closing quote, so only that
        // exact attribute counts.
        if (c.value)
            EXPECT_TRUE(Has(bytes, c.eazon, c.value)) << c.eazon;
        else
            EXPECT_EQ(bytes.find(std::string(c.eazon) + "\""), std::string::npos) << c.eazon;
    }
}

// "Igen" to leaving out February stands for February only: March's rows
// deleted by another workstation (a table on a connection of its own) while
// the question is open write nothing, and the months are named as they stand.
TEST_F(EVTest, AMonthLeftWithoutRowsWhileTheQuestionIsOpenIsNamedNotDeclaredAsNil) {
    Sor(1, "T10", 1, V(), Nap(1, 2), Nap(1, 3));
    Sor(3, "306", 50000, 180000);
    testsupport::ScriptedDialogs dialogs;
    TMABEVadatszForm form;
    Show(form);
    form.MaskEdit1->setText("1");
    form.MaskEdit2->setText("3");
    // The hook runs as each dialog is shown; it acts only before the first, deleting March's row
    // through a table of its own while the question is still open.
    dialogs.onShow = [&dialogs](const ui::DialogRequest&) {
        if (!dialogs.Shown().empty()) return;
        db::Table other;
        other.DatabaseName = AktualisAlias;
        other.TableName = "Szamfejt_001";
        other.Open();
        ASSERT_TRUE(other.Locate("SF_HONAP", V(3)));
        other.Delete();
    };
    // Yes to leaving out February; the second answer meets the message that follows once March,
    // too, is found empty.
    dialogs.Answer(ui::Yes).Answer(ui::Ok);
    form.BitBtn1->click();
    dialogs.onShow = nullptr;
    // Exactly two dialogs: the question naming 02 and a second naming 02, 03, with no file
    // written.
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_NE(dialogs.Text(0).find("a következő hónapokban: 02.\n"), std::string::npos) << dialogs.Text(0);
    EXPECT_NE(dialogs.Text(1).find("A vállalkozónak nincs számfejtése a következő hónapokban: 02, 03."),
              std::string::npos)
        << dialogs.Text(1);
    EXPECT_FALSE(QFileInfo(form.Edit4->text()).exists());
}

TEST_F(EVTest, PeriodsWithoutContributionFillFourteenRows) {
    Gyed("1");
    // Row 2 is a 205 row of a parent on benefit: its number is taken, its
    // dates go to row 15.
    Sor(3, "T10", 1, V(), Nap(3, 1), Nap(3, 1), 1);
    Sor(3, "205", 1, V(), Nap(3, 2), Nap(3, 2), 1);
    // Days 3 to 14 fill rows 3 to 14, twelve T10 periods.
    for (int i = 3; i <= 14; ++i) Sor(3, "T10", 1, V(), Nap(3, i), Nap(3, i), i);
    Sor(3, "205", 1, V(), Nap(3, 15), Nap(3, 15), 15);  // 15th: skipped without a line
    Sor(3, "T10", 1, V(), Nap(3, 16), Nap(3, 16), 16);  // 16th: named in the list
    std::vector<std::string> lines;
    const std::string bytes = Write("3", "3", &lines);
    EXPECT_TRUE(Has(bytes, "0E0001C0001BA", "20190301"));
    // Row 2 is left out entirely, while its dates appear in row 15.
    EXPECT_EQ(bytes.find("0E0001C0002AA"), std::string::npos);
    EXPECT_TRUE(Has(bytes, "0E0001C0003BA", "20190303"));
    EXPECT_TRUE(Has(bytes, "0E0001C0014CA", "20190314"));
    EXPECT_TRUE(Has(bytes, "0E0001C0015BA", "20190302"));
    EXPECT_TRUE(Has(bytes, "0E0001B003A", "1"));
    // The 205 row of the 15th is dropped silently, so the one line in the list is about the T10
    // period of the 16th.
    EXPECT_EQ(lines,
              std::vector<std::string>{"A(z) T10 jogcím 2019.03.16 - 2019.03.16 időszaka nem fér el a 14 "
                                       "soron, kimaradt az adatszolgáltatásból."});
}

TEST_F(EVTest, WithoutTheMinimumWageRowNothingIsWritten) {
    Sor(3, "706A", 1);
    // The value set row is deleted straight in the database file, outside the database layer,
    // before the form is run.
    testsupport::RunCommand("sqlite3 '" + EvKonyvtar() +
                            "/Ertekkeszlet_001.DB' \"DELETE FROM Ertekkeszlet_001 WHERE EK_ERTEK = '32a'\"");
    Write("3", "3");
    // The error header and its cause are joined by a carriage return.
    EXPECT_EQ(message, "Hiba történt a(z) " + path +
                           " fájl írása során...\rHiányzik az értékkészlet 0 típusú, 32a értékű sora!");
    EXPECT_FALSE(QFileInfo::exists(Q(path)));
}

TEST_F(EVTest, AFolderInThePlaceOfTheFileIsAWriteError) {
    Sor(3, "706A", 1);
    // A directory at the exact file path makes the write fail.
    QDir().mkpath(Q(Folder() + "001EV_03_03_E.xml"));
    EXPECT_EQ(Write("3", "3"), "");
    // Only the header of the message is fixed; rfind at 0 checks it is a prefix, whatever cause
    // the platform reports.
    EXPECT_EQ(message.rfind("Hiba történt a(z) " + path + " fájl írása során...\r", 0), 0u) << message;
    EXPECT_TRUE(QFileInfo(Q(path)).isDir());
    // The failed write leaves no file in the folder.
    EXPECT_EQ(QDir(Q(Folder())).entryList(QDir::Files).size(), 0);
}

// A sole trader's company whose owner's months are recorded through the
// payroll form with the shipped catalogue and parameters: his return
// declares what was charged, and says which month it cannot.
class EVKivetTest : public MABTest {
protected:
    // The sole employee's tax id equals the company's EV tax id, making her the owner; her
    // DG_VALLALKMINBER is 149000.
    void SetUp() override {
        MABTest::SetUp();
        AddRows("Cegek", {"CG_KOD", "CG_ADOSZAM", "CG_EVADOAZ", "CG_ALKMINADATSZ"},
                {{"001", "12345678242", "8111111118", "11"}});
        DM1->TableCegek->Close();
        AddRows(
            "Dolgozo_001",
            {"DG_TORZSSZAM", "DG_NEV", "DG_ADOAZ", "DG_BELEPDAT", "DG_BERFORM", "DG_ALKMIN", "DG_NAPIKOTORA",
             "DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_SZHA", "DG_VALLALKMINBER"},
            {{"00000000001", "Kovács Vilma", "8111111118", "2015.01.01", "0", "6", 8, "I", "I", "I", "I", "I",
              149000}});
    }
    // Recording goes through the shared dialogs, so its messages are counted in Shown too; that is
    // why Write marks first.
    void Record(int month, const char* amount) {
        testsupport::RecordWithdrawal(dialogs, "00000000001", month, amount);
    }

    // "Adatszolg." on the months, the scripted answers given; the file's
    // bytes, empty when none was written.
    std::string Write(int m1, int m2, std::vector<ui::Button> answers) {
        TMABEVadatszForm form;
        Show(form);
        form.MaskEdit1->setText(QString::number(m1));
        form.MaskEdit2->setText(QString::number(m2));
        const std::string path = S(form.Edit4->text());
        // The earlier case's file is removed, so the isFile check reflects only this run when
        // cases reuse the same months.
        QFile::remove(Q(path));
        for (ui::Button a : answers) dialogs.Answer(a);
        // The index where this call's dialogs begin; Said reports only those after it.
        first = dialogs.Shown().size();
        form.BitBtn1->click();
        if (!QFileInfo(Q(path)).isFile()) return {};
        const std::string bytes = testsupport::ReadBytes(path);
        FormXmlCheck(path, bytes);
        return bytes;
    }
    // The dialogs "Adatszolg." showed, "|" between them.
    std::string Said() const {
        std::string s;
        for (size_t i = first; i < dialogs.Shown().size(); ++i) s += (i > first ? "|" : "") + dialogs.Text(i);
        return s;
    }
    static std::string Cell(const std::string& bytes, const std::string& eazon) {
        const std::string open = "<mezo eazon=\"" + eazon + "\">";
        const size_t at = bytes.find(open);
        if (at == std::string::npos) return "<none>";
        const size_t from = at + open.size();
        return bytes.substr(from, bytes.find('<', from) - from);
    }

    // Pins the current date to 15 August 2019, after every month the cases record.
    os::FixedClock clock{os::EncodeDate(2019, 8, 15)};
    testsupport::ScriptedDialogs dialogs;
    size_t first = 0;
};

// The figure cells of page C, in the order of the checks below.
const char* const kEVCellak[] = {"0C0001D0001CA", "0C0001D0002CA", "0C0001D0005CA", "0C0001D0014CA",
                                 "0C0001D0015CA", "0C0001D0017CA", "0C0001D0018CA", "0C0001D0020CA",
                                 "0C0001D0021CA", "0C0001D0022CA", "0C0001D0023CA", "0C0001D0025CA"};

TEST_F(EVKivetTest, AWithdrawalAboveTheMinimumIsDeclaredAsCharged) {
    struct Case {
        std::vector<std::pair<int, const char*>> months;  // recorded
        int m1, m2;
        std::vector<const char*> cells;  // of kEVCellak
        const char* single;              // "0A0001D004A"
        const char* why;
    };
    // clang-format off
    const Case cases[] = {
        {{{7, "400000"}}, 7, 7,
         {"400000", "70000", "70000", "400000", "16000", "16000", "12000", "12000", "6000", "400000", "40000", "40000"},
         "H", "July alone: on the withdrawal"},
        {{{3, "100000"}, {7, "400000"}}, 7, 7,
         {"351000", "61425", "61425", "351000", "14040", "14040", "10530", "10530", "5265", "351000", "35100", "35100"},
         "H", "July after March: the year's withdrawals less what March was charged on"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Every payroll row is deleted before each case, so only that case's months are recorded.
        testsupport::RunCommand("sqlite3 '" + EvKonyvtar() +
                                "/Szamfejt_001.DB' \"DELETE FROM Szamfejt_001\"");
        // Case two: March's 100000 is below the minimum 149000, so July's base is 500000 minus
        // 149000, that is 351000, and 17.5% of it gives 61425.
        for (const auto& [month, amount] : c.months) Record(month, amount);
        const std::string bytes = Write(c.m1, c.m2, {ui::Ok});
        EXPECT_EQ(Said(), "Az adatszolgáltatás fájl elkészült.");
        for (size_t i = 0; i < c.cells.size(); ++i)
            EXPECT_EQ(Cell(bytes, kEVCellak[i]), c.cells[i]) << kEVCellak[i];
        EXPECT_EQ(Cell(bytes, "0A0001D004A"), c.single);
        EXPECT_EQ(Cell(bytes, "0C0001C002A"), "N");  // 149 000 is below the guaranteed minimum
    }
}

// March and July recorded: a period with months between them names them and
// asks; a month alone without rows, or a reversed period, writes nothing.
TEST_F(EVKivetTest, MonthsWithoutTheOwnersRowsAreNamedNotDeclaredAsNil) {
    // March and July get rows; April, May and June have none, and the period cases are built
    // around that gap.
    Record(3, "100000");
    Record(7, "400000");
    const std::string nincs = "A vállalkozónak nincs számfejtése a következő hónapokban: ";
    struct Case {
        int m1, m2;
        std::vector<ui::Button> answers;
        std::string said;
        bool written;
    };
    // clang-format off
    const Case cases[] = {
        {3, 7, {ui::No},
         nincs + "04, 05, 06.\nElkészüljön az adatszolgáltatás fájl a többi hónap adataival?", false},
        {3, 7, {ui::Yes, ui::Ok},
         nincs + "04, 05, 06.\nElkészüljön az adatszolgáltatás fájl a többi hónap adataival?|"
                 "Az adatszolgáltatás fájl elkészült. " + nincs + "04, 05, 06.", true},
        {4, 4, {ui::Ok}, nincs + "04.\nAz adatszolgáltatás fájl nem készült el.", false},
        {4, 6, {ui::Ok}, nincs + "04, 05, 06.\nAz adatszolgáltatás fájl nem készült el.", false},
        {7, 3, {ui::Ok}, "A kezdő hónap nem lehet későbbi, mint a záró hónap!", false},
        {3, 3, {ui::Ok}, "Az adatszolgáltatás fájl elkészült.", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m1) + "-" + std::to_string(c.m2));
        // 3 to 7 answered No writes nothing; answered Yes it asks and then names the skipped
        // months in its closing message.
        const std::string bytes = Write(c.m1, c.m2, c.answers);
        EXPECT_EQ(Said(), c.said);
        EXPECT_EQ(!bytes.empty(), c.written);
    }
    // The months with rows summed, over the whole period.
    const std::string bytes = Write(3, 7, {ui::Yes, ui::Ok});
    // clang-format off
    const char* const sums[] = {"518625", "94112", "94112", "574500", "22980", "22980", "17235", "17235", "8618",
                                "500000", "50000", "50000"};
    // clang-format on
    for (size_t i = 0; i < std::size(sums); ++i)
        EXPECT_EQ(Cell(bytes, kEVCellak[i]), sums[i]) << kEVCellak[i];
    // The period runs from the first day of the start month to the last day of the end month.
    EXPECT_EQ(Cell(bytes, "0A0001D001A"), "20190301");
    EXPECT_EQ(Cell(bytes, "0A0001D002A"), "20190731");
    // Several months give N here; the single-month July cases above give H.
    EXPECT_EQ(Cell(bytes, "0A0001D004A"), "N");

    // The writer itself refuses them as well.
    EVKellekek k{7, 3, false, "00000000001", AdatszolgMappa("2019", "MAB") + "x.xml"};
    // Start month after end month is refused by the writer without the form.
    EXPECT_THROW(EVAdatszolgaltatasIras(k), std::invalid_argument);
    k.m1 = 3, k.m2 = 7;
    // Months 3 to 7 are refused as well, since April to June have no rows and the flag is false;
    // neither call leaves a file.
    EXPECT_THROW(EVAdatszolgaltatasIras(k), std::invalid_argument);
    EXPECT_FALSE(QFileInfo::exists(Q(k.fajl)));
}

}  // namespace
}  // namespace mabtest

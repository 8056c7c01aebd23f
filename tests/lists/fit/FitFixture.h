// The fit run's company: every field a list prints holds the widest value the
// shipped data and the field allow, and the check that measures each preview
// a run shows.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/CegKival.h"
#include "core/Nyomtatas.h"
#include "core/ReferenceData.h"
#include "core/TableLayouts.h"
#include "platform/report/Fit.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "support/ListFixture.h"

namespace fittest {

using testsupport::AddRows;
using testsupport::RowTable;

// `words` repeated and cut to exactly `size` characters: the longest text a
// field of that size holds, in ordinary letters.
inline QString Widest(const QString& words, int size) {
    QString s;
    while (s.size() < size) s += words + ' ';
    return s.left(size).trimmed().leftJustified(size, QChar(u'Ő'));
}

// The text printed widest, regular or bold, among `texts`.
inline QString WidestPrinted(const std::vector<QString>& texts) {
    QString widest;
    double most = -1;
    for (const QString& t : texts) {
        report::Font bold;
        bold.style = report::Bold;
        const double w = report::TextWidth(report::Font{}, t) + report::TextWidth(bold, t);
        if (w > most) most = w, widest = t;
    }
    return widest;
}

// The name of a shipped pay item printed widest, or a made-up name the field
// holds whole when that prints wider.
inline QString WidestPayItemName() {
    std::vector<QString> names = {Widest("Munkaerőpiaci járulék különbözet", 30)};
    for (const SeedRow& row : ShippedPayItems())
        if (const std::string* name = row.Value("JC_NEV")) names.push_back(QString::fromStdString(*name));
    return WidestPrinted(names);
}

// The shipped name of value-set type `type` printed widest.
inline QString WidestValueSetName(const std::string& type) {
    std::vector<QString> names;
    for (const SeedRow& row : ShippedValueSets())
        if (const std::string* t = row.Value("EK_TIPUS"); t && *t == type)
            if (const std::string* name = row.Value("EK_ERTEKNEV"))
                names.push_back(QString::fromStdString(*name));
    return WidestPrinted(names);
}

using Fields = std::vector<std::pair<std::string, db::Variant>>;

inline Fields Joined(Fields a, const Fields& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One row of the table, field by field.
inline void AddRecord(const std::string& tableName, const Fields& fields) {
    std::vector<std::string> header;
    std::vector<db::Variant> row;
    for (const auto& [field, value] : fields) header.push_back(field), row.push_back(value);
    AddRows(tableName, header, {row});
}

// Nine digits in every number field of the rows that `header` and `rows` do
// not give, and a date in every date field: the widest amounts a form prints.
inline void AddWidestRows(const std::string& tableName, std::vector<std::string> header, RowTable rows) {
    const TableLayout* layout = FindTableLayout(tableName);
    ASSERT_NE(layout, nullptr) << tableName;
    const std::set<std::string> given(header.begin(), header.end());
    for (const FieldLayout& f : layout->fields) {
        if (given.count(f.name)) continue;
        db::Variant value;
        if (f.type == db::FieldType::SmallInt)
            value = 9999LL;
        else if (f.type == db::FieldType::Integer || f.type == db::FieldType::Float ||
                 f.type == db::FieldType::Currency || f.type == db::FieldType::LargeInt)
            value = 999999999LL;
        else if (f.type == db::FieldType::Date)
            value = std::string("2019.12.28");
        else
            continue;
        header.push_back(f.name);
        for (auto& row : rows) row.push_back(value);
    }
    AddRows(tableName, header, rows);
}

// Answers every dialog of a list's run: the preview is checked and closed,
// messages get their first button, file dialogs are cancelled.
class FitCheck : public ui::DialogScript {
public:
    QStringList findings;
    int previews = 0;
    QStringList empty;                   // the previews whose record bands printed nothing
    std::map<QString, double> smallest;  // by layout: the smallest text size printed
    std::map<QString, int> pages;        // by layout
    // A change to the layout before its pages are made again and measured.
    std::function<void(report::Report&)> change;
    QStringList messages;  // what the run said, for a list that showed nothing

    ui::DialogAnswer Show(const ui::DialogRequest& r) override;

    // Makes the report's pages again and counts the records its record bands
    // print: the detail of a report that walks records and the sub-details
    // that walk theirs, each print that takes room. -1 for a report that
    // walks none (a form printed once).
    static int PrintedRecords(report::Report& r);
};

inline int FitCheck::PrintedRecords(report::Report& r) {
    std::vector<report::Band*> bands;
    if (r.Detail() && (r.DataSet || r.NeedData)) bands.push_back(r.Detail());
    for (const auto& b : r.SubDetails())
        if (b->DataSet || b->NeedData) bands.push_back(b.get());
    int count = 0;
    std::vector<std::function<void()>> kept;
    for (report::Band* b : bands) {
        kept.push_back(b->AfterPrint);
        b->AfterPrint = [b, after = b->AfterPrint, &count] {
            if (b->Height > 0) ++count;
            if (after) after();
        };
    }
    r.Prepare();
    for (size_t i = 0; i < bands.size(); ++i) bands[i]->AfterPrint = kept[i];
    return bands.empty() ? -1 : count;
}

inline ui::DialogAnswer FitCheck::Show(const ui::DialogRequest& request) {
    ui::DialogAnswer a;
    if (request.kind == ui::DialogKind::Modal && request.form) {
        if (auto* preview = qobject_cast<TNyomtatasForm*>(request.form)) {
            preview->show();
            QCoreApplication::processEvents();
            ++previews;
            report::Report& r = *preview->QuickRep;
            if (change) change(r);
            if (PrintedRecords(r) == 0) empty << r.ReportTitle;
            const report::PagePrinter& printed = r.PagePrinter();
            for (const QString& f : report::FitProblems(printed)) findings << r.ReportTitle + ": " + f;
            const double size = report::SmallestTextSize(printed);
            auto [at, added] = smallest.emplace(r.ReportTitle, size);
            if (!added && size > 0 && size < at->second) at->second = size;
            pages[r.ReportTitle] += printed.PageCount();
        } else {
            QCoreApplication::processEvents();  // the wait dialog, while pages are produced
        }
        return a;
    }
    messages << ui::DialogScript::Describe(request);
    if (request.kind == ui::DialogKind::Message) {
        for (int b = 1; b <= 0x10000; b <<= 1)
            if (request.buttons & b) {
                a.button = b;
                break;
            }
        return a;
    }
    a.button = ui::Cancel;
    return a;
}

// The pay items of the fixture's payroll: pay, deductions, charges, the
// working-time allowance (108, its charge 390), the payable (750) and the
// contribution allowance (328).
inline constexpr const char* kItems[] = {
    "100", "108", "210", "270", "271", "281A", "300", "301", "302", "304", "306", "307", "320", "321",
    "322", "326", "328", "330", "332", "333",  "336", "337", "342", "351", "390", "750", "755", "900"};

// A company whose every printed field is at its widest: a company, a
// workplace, a payment place and two employees with the longest codes,
// names and phone numbers, eight more employees like the first, the widest
// shipped pay-item and value-set names, a year of pay rows at the widest
// amounts (below), and the annual tax forms' records with every amount of
// nine digits.
class FitTest : public testsupport::ListFixtureTest {
protected:
    static constexpr const char* kEmployee = "99999999999";
    static constexpr const char* kSoleTrader = "99999999998";

    void SetUp() override;
    // The payroll rows of the year (widest amounts below) for the two
    // employees and eight more like the first.
    void AddWidestPayroll(const Fields& dolgozo, const std::string& person, const std::string& jogcim);
    // A company's year at its widest sums, in place of SetUp's payroll.
    void AddThousandEmployees();
};

// The amounts of the fit run. Digits print equally wide, so an amount of
// 11 111 111 takes the room of 99 999 999, and nine of them in a month add up
// to 99 999 999: an employee's month is a real month's widest (eight digits),
// ten paid months an employee's widest year (nine digits), and ten employees
// a company's widest year (ten digits).
inline constexpr double kMonthlyAmount = 11111111;
inline constexpr int kFirstPaidMonth = 3;  // months 3 to 12
// Hours of an item's month at the most, entered to two places; one month
// one hundredth less, so the year's sum keeps two decimals.
inline constexpr double kMonthlyHours = 743.99;
inline constexpr const char* kMoreEmployees[] = {"99999999990", "99999999991", "99999999992", "99999999993",
                                                 "99999999994", "99999999995", "99999999996", "99999999997"};

inline void FitTest::SetUp() {
    ListFixtureTest::SetUp();
    for (const char* t : {"M29", "M292", "M294", "M30", "K30", "K32", "Nyilat"})
        ASSERT_TRUE(TablaSablonbol(t, "001")) << t;
    auto S = [](const QString& s) { return s.toStdString(); };
    const std::string company = S(Widest("Szentgyörgyvölgyi Mezőgazdasági Termelő és Szolgáltató", 60));
    const std::string person = S(Widest("Hegedűs-Szentmártoni Ágnes Éva", 30));
    const std::string phone = "06309999999";  // eleven characters
    // A long address of real places rather than every part at its full size.
    auto cim = [](const std::string& prefix) {
        return Fields{{prefix + "IRSZ", "9999"},
                      {prefix + "VAROS", "Jászfelsőszentgyörgy"},
                      {prefix + "KOZTER", "Bajcsy-Zsilinszky Endre"},
                      {prefix + "KOZTERJEL", "lakótelep"},
                      {prefix + "HAZSZ", "128/B"},
                      {prefix + "EPULET", "C"},
                      {prefix + "LEPCSOHAZ", "II"},
                      {prefix + "EMELET", "12"},
                      {prefix + "AJTO", "124"}};
    };
    AddRecord("Cegek", Joined({{"CG_KOD", "001"},
                               {"CG_NEV", company},
                               {"CG_RNEV", S(Widest("Szentgyörgyvölgyi Mezőgazdasági", 20))},
                               {"CG_ADOSZAM", "99999999999"},
                               {"CG_TBTORZSSZAM", "9999999999"},
                               {"CG_EVADOAZ", "9999999999"},
                               {"CG_TEAOR", "999999"},
                               {"CG_BANKSZLA", "99999999-99999999-99999999"},
                               {"CG_KULFMNEV", company},
                               {"CG_KULFMORSZAG", "AT"},
                               {"CG_KULFMIRSZ", "9999"},
                               {"CG_KULFMVAROS", "Sankt Johann im Pongau"},
                               {"CG_KULFMKOZTER", "Kaiser-Franz-Josef"},
                               {"CG_KULFMKOZTERJEL", "Straße"},
                               {"CG_KULFMHAZSZ", "128"},
                               {"CG_UGYINT", person},
                               {"CG_TEL", phone},
                               {"CG_ASZOLG", S(Widest("Őrszentmiklósi Bérszámfejtő Iroda", 30))},
                               {"CG_ASZOLGTEL", phone},
                               {"CG_ASZOLGADOSZ", "99999999999"},
                               {"CG_FOTEV", S(Widest("Mezőgazdasági termelés és szolgáltatás", 50))}},
                              cim("CG_")));
    AddRows(
        "MHely_001", {"MH_KOD", "MH_NEV", "MH_KHKOD", "MH_MUNKSZAM", "MH_GYUJTO"},
        {{"999999", S(Widest("Őrbottyáni Gépjavító Karbantartó Üzem", 50)), "999999", "999999", "999999"}});
    AddRows("KifHely_001", {"KH_KOD", "KH_NEV"},
            {{"999999", S(Widest("Hódmezővásárhelyi Kifizetőhely Pénztár", 50))}});
    // Two private fund members: an employee, with a service relation the
    // insurance sheet counts, and a sole trader, whom the self-employed fund
    // return lists and who left on the year's last day.
    const std::string munkakor = S(Widest("Mezőgazdasági gépjavító és karbantartó szerelő", 60));
    const Fields dolgozo =
        Joined({{"DG_NEV", person},
                {"DG_MHKOD", "999999"},
                {"DG_TAJSZ", "999999999"},
                {"DG_MNYP", "9999"},
                {"DG_LEANYKNEV", person},
                {"DG_ANYJANEV", person},
                {"DG_ADOAZ", "99999999999"},
                {"DG_SZULDAT", "1999.12.28"},
                {"DG_SZULHELY", S(Widest("Jászfelsőszentgyörgy", 20))},
                {"DG_ALLAMP", "HUN"},
                {"DG_BELEPDAT", "2019.01.02"},
                {"DG_BERFORM", "1"},
                {"DG_NEM", "1"},
                {"DG_ALAPBER", 999999999.0},
                {"DG_HETIKOTORA", 40.0},
                {"DG_NAPIKOTORA", 8.0},
                {"DG_MUNKAKOR", munkakor},
                {"DG_UTMUNKAKOR", munkakor},
                {"DG_MEGSZMOD", S(Widest("Közös megegyezéssel a munkáltató kezdeményezésére", 50))},
                {"DG_FEOR", "9999"},
                {"DG_MNYPFORGKOD", "99"},
                {"DG_SZHAKEDVKOD", "99"},
                {"DG_MNYPBEDAT", "2019.01.02"},
                {"DG_TELSZ", phone},
                {"DG_ERDKEPV", S(Widest("Szentgyörgyvölgyi", 20))},
                {"DG_MUNKSZAM", "999999"},
                {"DG_GYUJTO", "999999"}},
               cim("DG_"));
    AddRecord("Dolgozo_001",
              Joined({{"DG_TORZSSZAM", kEmployee}, {"DG_ALKMIN", "1"}, {"DG_NYENYIJOGVKOD", "99"}}, dolgozo));
    AddRecord("Dolgozo_001", Joined({{"DG_TORZSSZAM", kSoleTrader},
                                     {"DG_ALKMIN", "6"},
                                     {"DG_MNYPJOGVKOD", "21"},
                                     {"DG_KILEPDAT", "2019.12.31"}},
                                    dolgozo));
    AddRows("NyugP", {"NP_KOD", "NP_TIPUS", "NP_NEV", "NP_RNEV"},
            {{"9999", "M", S(Widest("Hódmezővásárhelyi Magánnyugdíjpénztár", 60)),
              S(Widest("Hódmezővásárhelyi", 20))}});
    // The shipped pay-item name printed widest on every item, accounts the
    // posting takes, and the charges the cost allocation shares out.
    const std::string jogcim = S(WidestPayItemName());
    RowTable items;
    for (const char* item : kItems) {
        const std::string code(item);
        const bool pay = code == "100" || code == "270";
        items.push_back({code, jogcim, "99999" + code.substr(0, 3) + "99", "99999" + code.substr(0, 3) + "98",
                         pay ? "I" : "N", pay ? "I" : "N", pay ? "I" : "N", pay ? "I" : "N"});
    }
    AddRows("Jogcim_001",
            {"JC_KOD", "JC_NEV", "JC_TARTOZIK", "JC_KOVETEL", "JC_SZHAKOT", "JC_MADOJKOT", "JC_NYJKOT",
             "JC_SZAKKEPZES"},
            items);
    // The widest amount on the pay card too.
    AddRows("Jogcim_001", {"JC_KOD", "JC_BERKARTONRA"}, {{"270", "I"}});
    // A transfer to the employee's fund, and one to an account named by the
    // employee's name, the widest identifier.
    AddRows("Utal_001", {"UT_JCKOD", "UT_AZON", "UT_DOLGKAPCS", "UT_SZAMLA"},
            {{"301", "9999", "DG_MNYP", "99999999-99999999-99999999"},
             {"320", person, "DG_NEV", "99999999-99999999-99999998"}});
    // The codes the employees carry named by the widest shipped name of
    // their kind; the allowance code by the widest name its field holds.
    AddRows("Ertekkeszlet_001", {"EK_TIPUS", "EK_ERTEK", "EK_ERTEKNEV"},
            {{"1", "1", S(WidestValueSetName("1"))},
             {"2", "1", S(WidestValueSetName("2"))},
             {"2", "6", S(WidestValueSetName("2"))},
             {"N", "1", S(WidestValueSetName("N"))},
             {"9", "99", S(Widest("Szakképzettséget nem igénylő munkakör", 40))}});
    // The parameter forms take their default ranges from the payroll rows'
    // copies of the employee's workplace, payment place and fund.
    AddWidestPayroll(dolgozo, person, jogcim);

    // The annual forms: every amount of nine digits, names at their widest.
    for (const char* id : {kEmployee, kSoleTrader}) {
        AddWidestRows("M30_001", {"M30_DGTORZSSZAM", "M30_S0A", "M30_S175M"},
                      {{id, "I", S(Widest("Bérleti", 8))}});
        AddWidestRows("K30_001", {"K30_DGTORZSSZAM", "K30_DGADOAZ", "K30_S28A"},
                      {{id, id, S(Widest("Bérleti díjból származó jövedelem", 30))}});
        AddWidestRows("K32_001", {"K32_DGTORZSSZAM", "K32_MNYPTAG1", "K32_ELMARAD1"}, {{id, "I", "4"}});
        AddWidestRows("M29_001", {"M29_DGADOAZ", "M29_JELLEG", "M29_DGTORZSSZAM", "M29_SORSZAM"},
                      {{id, "E", id, 1}});
        AddWidestRows("Nyilat_001",
                      {"NY_DGTORZSSZAM", "NY_DGNEV", "NY_ONADOZO", "NY_S151HADOAZ", "NY_S151HNEV",
                       "NY_S155HADOAZ", "NY_S155HNEV", "NY_S156HADOAZ", "NY_S156HNEV", "NY_S104ADOAZ",
                       "NY_S104NEV", "NY_S105ADOAZ", "NY_S105NEV"},
                      {{id, person, "N", "9999999999", person, "9999999999", person, "9999999999", person,
                        "9999999999", person, "9999999999", person}});
        AddWidestRows(
            "M292_001",
            {"M292_DGTORZSSZAM", "M292_ADOAZON", "M292_VEZETEK", "M292_KERESZT", "M292_SZULHELY",
             "M292_ANYJA_VEZNEV", "M292_ANYJA_KERNEV", "M292_VAROS", "M292_KOZTER", "M292_KOZTERJEL",
             "M292_HAZSZ"},
            {{id, "9999999999", S(Widest("Hegedűs-Szentmártoni", 25)), S(Widest("Ágnes Éva", 30)),
              "Jászfelsőszentgyörgy", S(Widest("Hegedűs-Szentmártoni", 25)), S(Widest("Ágnes Éva", 30)),
              "Jászfelsőszentgyörgy", "Bajcsy-Zsilinszky Endre", "lakótelep", "128/B"}});
        AddWidestRows("M294_001", {"M294_DGTORZSSZAM"}, {{id}});
    }
}

inline void FitTest::AddWidestPayroll(const Fields& dolgozo, const std::string& person,
                                      const std::string& jogcim) {
    for (const char* id : kMoreEmployees)
        AddRecord("Dolgozo_001",
                  Joined({{"DG_TORZSSZAM", id}, {"DG_ALKMIN", "1"}, {"DG_NYENYIJOGVKOD", "99"}}, dolgozo));
    RowTable pay;
    std::vector<const char*> ids = {kEmployee, kSoleTrader};
    ids.insert(ids.end(), std::begin(kMoreEmployees), std::end(kMoreEmployees));
    for (const char* id : ids)
        for (int month = kFirstPaidMonth; month <= 12; ++month)
            for (const char* item : kItems) {
                const std::string code(item);
                // The fund data supply's files hold seven digits, the
                // members' total too: November's fund items are below.
                if (month == 11 && (code == "301" || code == "302" || code == "333")) continue;
                const double hours = month == kFirstPaidMonth ? kMonthlyHours - 0.01 : kMonthlyHours;
                pay.push_back({id, person, month, QString::asprintf("2019.%02d.28", month).toStdString(),
                               item, kMonthlyAmount, kMonthlyAmount, kMonthlyAmount, "99", jogcim, "999999",
                               "999999", "999999", "9999", "999999", "999999", 31, hours});
            }
    // November's fund items of one member add up to the widest seven digits.
    for (const char* item : {"301", "302", "333"})
        pay.push_back({kEmployee, person, 11, "2019.11.28", item, 3333333.0, 9999999.0, 9999999.0, "99",
                       jogcim, "999999", "999999", "999999", "9999", "999999", "999999", 30, kMonthlyHours});
    Payroll({"SF_DGTORZSSZAM", "SF_DGNEV", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_JARALAP",
             "SF_ADOALAP", "SF_SZHAKEDVKOD", "SF_JCNEV", "SF_MHKOD", "SF_DGMHKOD", "SF_DGKHKOD", "SF_DGMNYP",
             "SF_MUNKSZAM", "SF_GYUJTO", "SF_NAP", "SF_ORA"},
            pay);
}

// Every amount of the payroll rows and of the annual forms turned negative:
// a correction's amounts are as wide as the widest, and a sign wider.
inline void NegateAmounts() {
    auto negate = [](const std::string& table, const std::function<bool(const db::Field&)>& amount) {
        testsupport::WriteTable(table, [&](db::Table& t) {
            for (t.First(); !t.Eof(); t.Next()) {
                t.Edit();
                for (int i = 0; i < t.FieldCount(); ++i) {
                    db::Field& f = t.Fields(i);
                    if (f.IsNull() || !amount(f)) continue;
                    if (db::IsIntegerType(f.DataType()))
                        f.SetAsInteger(-f.AsInteger());
                    else
                        f.SetAsFloat(-f.AsFloat());
                }
                t.Post();
            }
        });
    };
    negate("Szamfejt_001", [](const db::Field& f) {
        return f.FieldName() == "SF_OSSZEG" || f.FieldName() == "SF_JARALAP" || f.FieldName() == "SF_ADOALAP";
    });
    // The forms' amounts: the fields of nine digits.
    for (const char* table :
         {"M30_001", "K30_001", "K32_001", "M29_001", "Nyilat_001", "M292_001", "M294_001"})
        negate(table, [](const db::Field& f) {
            const db::FieldType t = f.DataType();
            const bool number =
                db::IsIntegerType(t) || t == db::FieldType::Float || t == db::FieldType::Currency;
            return number && f.AsFloat() == 999999999;
        });
}

// A company's year at its widest sums, in place of SetUp's payroll: a
// thousand employees, each paid hours and days every month (item 100) and in
// December every pay item of the fit run at 1 111 111, so an item's company
// sum and nine items' together are ten digits, and the year's hours are seven
// digits and two decimals. The labour statistics find them in every cell:
// full and part time, manual and office work, under and over 60 hours a
// month, Hungarians and foreigners, earnings, other income (160), bonuses
// (120) and overtime (110).
inline void FitTest::AddThousandEmployees() {
    auto S = [](const QString& s) { return s.toStdString(); };
    const std::string jogcim = S(WidestPayItemName());
    const std::string person = S(Widest("Hegedűs-Szentmártoni Ágnes Éva", 30));
    AddRows("Jogcim_001", {"JC_KOD", "JC_NEV", "JC_KERESET"},
            {{"100", jogcim, "I"}, {"110", jogcim, "I"}, {"120", jogcim, "N"}, {"160", jogcim, "N"}});
    testsupport::WriteTable("Szamfejt_001", [](db::Table& t) {
        for (t.First(); !t.Eof();) t.Delete();
    });
    auto id = [](int i) { return QString::asprintf("1%010d", i).toStdString(); };
    testsupport::WriteTable("Dolgozo_001", [&](db::Table& t) {
        for (int i = 0; i < 1000; ++i) {
            t.Append();
            const Fields fields = {{"DG_TORZSSZAM", id(i)},
                                   {"DG_NEV", person},
                                   {"DG_MHKOD", "999999"},
                                   {"DG_MNYP", "9999"},
                                   {"DG_ALKMIN", "1"},
                                   {"DG_BELEPDAT", "2019.01.02"},
                                   {"DG_JOGIALL", "N"},
                                   {"DG_NAPIKOTORA", i % 2 ? 8.0 : 4.0},
                                   {"DG_FEOR", (i / 2) % 2 ? "9111" : "2111"},
                                   {"DG_HETIKOTORA", (i / 4) % 2 ? 40.0 : 10.0},
                                   {"DG_ALLAMP", (i / 8) % 2 ? "HUN" : "AUT"}};
            for (const auto& [field, value] : fields) t.FieldByName(field).SetValue(value);
            testsupport::FillRequired(t);
            t.Post();
        }
    });
    constexpr double kDecember = 1111111;
    const char* const extra[] = {nullptr, "110", "120", "160"};
    testsupport::WriteTable("Szamfejt_001", [&](db::Table& t) {
        auto row = [&](int i, int month, const char* item, double amount) {
            t.Append();
            const Fields fields = {{"SF_DGTORZSSZAM", id(i)},
                                   {"SF_DGNEV", person},
                                   {"SF_HONAP", month},
                                   {"SF_KIFIZDAT", QString::asprintf("2019.%02d.28", month).toStdString()},
                                   {"SF_JCKOD", item},
                                   {"SF_JCNEV", jogcim},
                                   {"SF_SORSZAM", ++sorszam},
                                   {"SF_RJSORSZAM", 0},
                                   {"SF_OSSZEG", amount},
                                   {"SF_JARALAP", amount},
                                   {"SF_ADOALAP", amount},
                                   {"SF_NAP", 31},
                                   {"SF_ORA", i == 0 && month == 1 ? kMonthlyHours - 0.01 : kMonthlyHours},
                                   {"SF_MHKOD", "999999"},
                                   {"SF_DGMHKOD", "999999"},
                                   {"SF_DGKHKOD", "999999"},
                                   {"SF_DGMNYP", "9999"},
                                   {"SF_MUNKSZAM", "999999"},
                                   {"SF_GYUJTO", "999999"}};
            for (const auto& [field, value] : fields) t.FieldByName(field).SetValue(value);
            testsupport::FillRequired(t);
            t.Post();
        };
        for (int i = 0; i < 1000; ++i) {
            for (int month = 1; month <= 12; ++month) row(i, month, "100", month == 12 ? kDecember : 0.0);
            for (const char* item : kItems)
                if (std::string(item) != "100") row(i, 12, item, kDecember);
            // Every kind of employee gets each of the statistics' own items.
            if (const char* item = extra[(i / 16) % 4]) row(i, 12, item, kDecember);
        }
    });
}

}  // namespace fittest

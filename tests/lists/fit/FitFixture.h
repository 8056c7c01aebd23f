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
// names and phone numbers, the widest shipped pay-item and value-set names,
// pay rows of 999 999 999, and the annual tax forms' records with every
// amount of nine digits.
class FitTest : public testsupport::ListFixtureTest {
protected:
    static constexpr const char* kEmployee = "99999999999";
    static constexpr const char* kSoleTrader = "99999999998";

    void SetUp() override;
};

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
    // copies of the employee's workplace, payment place and fund. Totals are
    // kept in 32 bits: the widest amount where a list prints it alone, a
    // narrower one where it adds up.
    RowTable pay;
    for (const char* id : {kEmployee, kSoleTrader})
        for (const char* item : kItems) {
            const bool widest = std::string(item) == "270";
            if (widest && std::string(id) != kEmployee) continue;
            pay.push_back({id, person, 12, "2019.12.31", item, widest ? 999999999.0 : 99999999.0, 99999999.0,
                           "99", jogcim, "999999", "999999", "999999", "9999", "999999", "999999", 31,
                           999.0});
        }
    // The fund data supply's files hold seven digits, the members' total too:
    // the fund's items of November add up to the widest.
    for (const char* item : {"301", "302", "333"})
        pay.push_back({kEmployee, person, 11, "2019.11.30", item, 3333333.0, 9999999.0, "99", jogcim,
                       "999999", "999999", "999999", "9999", "999999", "999999", 30, 999.0});
    Payroll({"SF_DGTORZSSZAM", "SF_DGNEV", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_JARALAP",
             "SF_SZHAKEDVKOD", "SF_JCNEV", "SF_MHKOD", "SF_DGMHKOD", "SF_DGKHKOD", "SF_DGMNYP", "SF_MUNKSZAM",
             "SF_GYUJTO", "SF_NAP", "SF_ORA"},
            pay);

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

}  // namespace fittest

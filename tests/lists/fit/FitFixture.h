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

// Names as firms keep them: in mixed case, or all in capitals.
enum class Letters { Mixed, Capitals };

inline QString InLetters(const QString& text, Letters letters) {
    return letters == Letters::Capitals ? text.toUpper() : text;
}

// The size of a text field of the table layouts.
inline int FieldSize(const std::string& table, const std::string& field) {
    const TableLayout* layout = FindTableLayout(table);
    const FieldLayout* f = layout ? layout->Field(field) : nullptr;
    EXPECT_NE(f, nullptr) << table << "." << field;
    return f ? f->size : 0;
}

// A phone number as typed with separators, as long as its field holds.
inline QString Phone(int size) { return QStringLiteral("+36 (30) 999-9999/9999999999").left(size); }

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
inline QString WidestPayItemName(Letters letters = Letters::Mixed) {
    std::vector<QString> names = {InLetters(Widest("Munkaerőpiaci járulék különbözet", 30), letters)};
    for (const SeedRow& row : ShippedPayItems())
        if (const std::string* name = row.Value("JC_NEV"))
            names.push_back(InLetters(QString::fromStdString(*name), letters));
    return WidestPrinted(names);
}

// The type of a shipped pay item, which the payroll copies onto its rows
// (SF_JCTIPUS: the private fund's member fee "A", its supplements "B" and
// "C", ...); "" for an item not shipped.
inline std::string ShippedItemType(const std::string& code) {
    static const std::map<std::string, std::string> types = [] {
        std::map<std::string, std::string> m;
        for (const SeedRow& row : ShippedPayItems())
            if (const std::string* type = row.Value("JC_TIPUS")) m[row.key] = *type;
        return m;
    }();
    const auto it = types.find(code);
    return it == types.end() ? std::string() : it->second;
}

// The shipped name of value-set type `type` printed widest.
inline QString WidestValueSetName(const std::string& type, Letters letters = Letters::Mixed) {
    std::vector<QString> names;
    for (const SeedRow& row : ShippedValueSets())
        if (const std::string* t = row.Value("EK_TIPUS"); t && *t == type)
            if (const std::string* name = row.Value("EK_ERTEKNEV"))
                names.push_back(InLetters(QString::fromStdString(*name), letters));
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

// Every band of a report, children included, in one order for every run.
inline std::vector<report::Band*> Bands(report::Report& r) {
    std::vector<report::Band*> bands = {r.Title(),  r.PageHeader(), r.ColumnHeader(),
                                        r.Detail(), r.Summary(),    r.PageFooter()};
    for (const auto& b : r.SubDetails()) bands.push_back(b.get());
    for (const auto& g : r.Groups()) bands.insert(bands.end(), {g.get(), g->Footer});
    for (size_t i = 0; i < bands.size(); ++i)
        if (bands[i] && bands[i]->Child()) bands.push_back(bands[i]->Child());
    std::erase(bands, nullptr);
    return bands;
}

// What the runs of a layout printed: each band, and each text control of it
// that shows data (a field, a computed text, a named label), whether
// it ever printed a text. Runs of the same layout add up.
class Coverage {
public:
    void Add(report::Report& r) {
        Layout& l = layouts_[r.ReportTitle];
        const std::vector<report::Band*> bands = Bands(r);
        l.bands.resize(std::max(l.bands.size(), bands.size()));
        for (size_t b = 0; b < bands.size(); ++b) {
            BandSeen& seen = l.bands[b];
            const report::Band& band = *bands[b];
            seen.name = BandName(r, band);
            seen.printed |= band.Printed > 0;
            seen.records = band.DataSet || band.NeedData ||
                           (band.Type == report::BandType::Detail && (r.DataSet || r.NeedData));
            seen.controls.resize(std::max(seen.controls.size(), band.Controls().size()));
            for (size_t c = 0; c < band.Controls().size(); ++c) {
                const report::Control& control = band.Controls()[c];
                ControlSeen& cs = seen.controls[c];
                // (An unnamed label is a caption, blank where the form has none.)
                cs.data = control.Kind == report::ControlKind::Field ||
                          control.Kind == report::ControlKind::Computed ||
                          (control.Kind == report::ControlKind::Label && !control.Name.isEmpty());
                cs.printed |= control.Printed > 0;
                if (!cs.printed)
                    cs.name = QString::asprintf("at %.0f, %.0f mm ", control.Left, control.Top) +
                              (control.DataField.isEmpty() ? control.Name : control.DataField);
            }
        }
    }
    // A band of records that never printed, and a data control of a band that
    // printed that never printed a text.
    QStringList Gaps() const {
        QStringList gaps;
        for (const auto& [layout, l] : layouts_)
            for (const BandSeen& b : l.bands) {
                if (!b.printed) {
                    gaps << layout + ": " + b.name + (b.records ? " printed no record" : " never printed");
                    continue;
                }
                for (const ControlSeen& c : b.controls)
                    if (c.data && !c.printed)
                        gaps << layout + ": " + b.name + " left empty the text " + c.name;
            }
        return gaps;
    }

private:
    struct ControlSeen {
        bool data = false, printed = false;
        QString name;
    };
    struct BandSeen {
        QString name;
        bool printed = false, records = false;
        std::vector<ControlSeen> controls;
    };
    struct Layout {
        std::vector<BandSeen> bands;
    };
    static QString BandName(report::Report& r, const report::Band& band) {
        static const char* kTypes[] = {"title",       "page header",  "column header", "detail",
                                       "sub-detail",  "group header", "group footer",  "summary",
                                       "page footer", "child band"};
        QString name = kTypes[int(band.Type)];
        if (band.Type == report::BandType::SubDetail)
            for (size_t i = 0; i < r.SubDetails().size(); ++i)
                if (r.SubDetails()[i].get() == &band) name += QString(" %1").arg(i + 1);
        return name;
    }
    std::map<QString, Layout> layouts_;
};

// Answers every dialog of a list's run: the preview is checked and closed,
// messages get their first button, file dialogs are cancelled.
class FitCheck : public ui::DialogScript {
public:
    QStringList findings;
    int previews = 0;
    QStringList empty;                   // the previews whose record bands printed nothing
    std::map<QString, double> smallest;  // by layout: the smallest text size printed
    std::map<QString, int> pages;        // by layout
    Coverage* coverage = nullptr;        // where the runs' printed bands and texts add up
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
            if (coverage) coverage->Add(r);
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
// workplace, a payment place and two employees with the longest codes, every
// text at its field's full length (in mixed case or in capitals, as the run
// says), addresses of every part at full length, phones typed with
// separators, eight more employees like the first, the widest shipped
// pay-item and value-set names, a year of pay rows at the widest amounts
// (below), and the annual tax forms' records with every amount of nine
// digits; and the records that print every band of every layout.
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
    // The texts the fixture gives, in the letters of the run.
    std::string S(const QString& text) const { return InLetters(text, letters).toStdString(); }
    // `words` as long as the field of the table holds, in the run's letters.
    std::string Full(const std::string& table, const std::string& field, const QString& words) const {
        return S(Widest(words, FieldSize(table, field)));
    }
    // An address of the table's record whose every part is as long as its
    // field holds: parts named `prefix` + IRSZ, VAROS, ..., AJTO.
    std::vector<std::pair<std::string, db::Variant>> Address(const std::string& table,
                                                             const std::string& prefix) const;
    // Fills every field a layout prints that the rows above leave empty, and
    // adds the records that print the bands they would not.
    void FillEveryField();

    Letters letters = Letters::Mixed;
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

inline std::vector<std::pair<std::string, db::Variant>> FitTest::Address(const std::string& table,
                                                                         const std::string& prefix) const {
    // A real place and street, their fields filled up by repeating them.
    const std::pair<const char*, const char*> parts[] = {{"VAROS", "Jászfelsőszentgyörgy"},
                                                         {"KOZTER", "Bajcsy-Zsilinszky Endre"},
                                                         {"KOZTERJEL", "lakótelep"},
                                                         {"HAZSZ", "112-114/B"},
                                                         {"EPULET", "C épület"},
                                                         {"LEPCSOHAZ", "II. lépcső"},
                                                         {"EMELET", "12. emelet"},
                                                         {"AJTO", "124. ajtó"}};
    std::vector<std::pair<std::string, db::Variant>> fields = {
        {prefix + "IRSZ", std::string(FieldSize(table, prefix + "IRSZ"), '9')}};
    for (auto [part, words] : parts) {
        const std::string field = prefix + part;
        fields.push_back({field, Full(table, field, words)});
    }
    return fields;
}

inline void FitTest::SetUp() {
    ListFixtureTest::SetUp();
    for (const char* t : {"M29", "M292", "M294", "M30", "K30", "K32", "Nyilat"})
        ASSERT_TRUE(TablaSablonbol(t, "001")) << t;
    const std::string company = S(Widest("Szentgyörgyvölgyi Mezőgazdasági Termelő és Szolgáltató", 60));
    const std::string person = S(Widest("Hegedűs-Szentmártoni Ágnes Éva", 30));
    const std::string phone = Phone(FieldSize("Cegek", "CG_TEL")).toStdString();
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
                               {"CG_UGYINT", person},
                               {"CG_TEL", phone},
                               {"CG_ASZOLG", S(Widest("Őrszentmiklósi Bérszámfejtő Iroda", 30))},
                               {"CG_ASZOLGTEL", phone},
                               {"CG_ASZOLGADOSZ", "99999999999"},
                               {"CG_FOTEV", S(Widest("Mezőgazdasági termelés és szolgáltatás", 50))}},
                              Joined(Address("Cegek", "CG_"), Address("Cegek", "CG_KULFM"))));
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
               Address("Dolgozo", "DG_"));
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
    const std::string jogcim = WidestPayItemName(letters).toStdString();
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
            {{"1", "1", WidestValueSetName("1", letters).toStdString()},
             {"2", "1", WidestValueSetName("2", letters).toStdString()},
             {"2", "6", WidestValueSetName("2", letters).toStdString()},
             {"N", "1", WidestValueSetName("N", letters).toStdString()},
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
              Full("M292", "M292_SZULHELY", "Jászfelsőszentgyörgy"), S(Widest("Hegedűs-Szentmártoni", 25)),
              S(Widest("Ágnes Éva", 30)), Full("M292", "M292_VAROS", "Jászfelsőszentgyörgy"),
              Full("M292", "M292_KOZTER", "Bajcsy-Zsilinszky Endre"),
              Full("M292", "M292_KOZTERJEL", "lakótelep"), Full("M292", "M292_HAZSZ", "112-114/B")}});
        AddWidestRows("M294_001", {"M294_DGTORZSSZAM"}, {{id}});
    }
    FillEveryField();
}

// Every record of the table, changed by `edit` and posted.
inline void EditEvery(const std::string& tableName, const std::function<void(db::Table&)>& edit) {
    db::Table t;
    t.DatabaseName = AktualisAlias;
    t.TableName = tableName;
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        edit(t);
        t.Post();
    }
    t.Close();
}

// Every record of the table gets the values.
inline void UpdateEvery(const std::string& tableName, const Fields& fields) {
    EditEvery(tableName, [&](db::Table& t) {
        for (const auto& [field, value] : fields) t.FieldByName(field).SetValue(value);
    });
}

// Every empty text field of every record of the table at its full length: a
// flag "I", a masked code its digits, any other text `words` in the run's
// letters.
inline void FillEmptyTexts(const std::string& tableName, const QString& words, Letters letters) {
    const TableLayout* layout = FindTableLayout(tableName);
    ASSERT_NE(layout, nullptr) << tableName;
    EditEvery(tableName, [&](db::Table& t) {
        for (const FieldLayout& f : layout->fields) {
            db::Field& field = t.FieldByName(f.name);
            if (f.type != db::FieldType::String || !field.IsNull() ||
                f.name.find("_USER") != std::string::npos)
                continue;
            std::string value;
            if (f.size == 1)
                value = "I";
            else if (!f.mask.empty())
                value = f.mask.substr(0, f.mask.find(';'));
            else
                value = InLetters(Widest(words, f.size), letters).toStdString();
            field.SetValue(value);
        }
    });
}

inline void FitTest::FillEveryField() {
    const std::string person = S(Widest("Hegedűs-Szentmártoni Ágnes Éva", 30));
    const std::string jogcim = WidestPayItemName(letters).toStdString();
    // The employees' fields the rows above leave empty.
    for (const char* id : {kEmployee, kSoleTrader})
        AddRecord("Dolgozo_001",
                  {{"DG_TORZSSZAM", id},
                   {"DG_TITULUS", S("id.dr.")},
                   {"DG_NYUGTORZSSZ", "9999999999"},
                   {"DG_UTLEVELSZ", "HU999999999999999999"},
                   {"DG_OSTERMIGSZAM", "9999999"},
                   {"DG_CSALGAZDNYILVSZAM", "99999999"},
                   {"DG_MEZGAZDTERMSZAM", "9999999999"},
                   {"DG_ALKMINADATSZ", "99"},
                   {"DG_KTGNYIL", "3"},
                   {"DG_FOGYKEDV", "I"},
                   {"DG_FOGYKEZD", "2019.01.02"},
                   {"DG_FOGYVEG", "2019.12.28"},
                   {"DG_NYUGDIJAS", "I"},
                   {"DG_NYUGJAR", "I"},
                   {"DG_EGBIZJARTERM", "I"},
                   {"DG_EGBIZJARPENZ", "I"},
                   {"DG_MPJDOLG", "I"},
                   {"DG_CSJARKEDVERV", "I"},
                   {"DG_SZABKER", 999.99},
                   {"DG_BETEGSZABKER", 999.99},
                   {"DG_NAPIATL", 9999999.0},
                   {"DG_GYERMSZAM", 99},
                   {"DG_BESZAMGYERM", 99},
                   {"DG_CSALKEDV", 99999999.0},
                   {"DG_ATLAGKER", 99999999.0},
                   {"DG_VEGKIHOTV", 99.0},
                   {"DG_VEGKIHOTVFEL", 99.0},
                   {"DG_FELMIDOKEZD", "2019.11.02"},
                   {"DG_FELMIDOVEG", "2019.12.28"},
                   {"DG_UTMUNKNAP", "2019.12.28"},
                   {"DG_MNYPAZON", "999999999999"},
                   {"DG_ONKEPTTAGS", Full("Dolgozo", "DG_ONKEPTTAGS", "Hódmezővásárhelyi Pénztár")},
                   {"DG_ONKPTTAGS", Full("Dolgozo", "DG_ONKPTTAGS", "Hódmezővásárhelyi Pénztár")},
                   {"DG_ELOZOMNYP", "9999"},
                   {"DG_ELOZOMNYPBEDAT", "2018.01.02"},
                   {"DG_ELOZOMNYPKIDAT", "2019.12.28"}});
    // The fund members' codes of their relation, the sole trader's flat-rate
    // tax and December's start of membership on the self-employed return.
    AddRecord("Dolgozo_001",
              {{"DG_TORZSSZAM", kEmployee}, {"DG_MNYPJOGVKOD", "99"}, {"DG_MNYPBEDAT", "2019.12.02"}});
    AddRecord("Dolgozo_001",
              {{"DG_TORZSSZAM", kSoleTrader}, {"DG_EVA", "I"}, {"DG_MNYPBEDAT", "2019.12.02"}});
    // The company's predecessor and statistical number, the fund's address
    // and account.
    AddRecord("Cegek",
              {{"CG_KOD", "001"}, {"CG_JOGELADOSZ", "99999999999"}, {"CG_KSH", "99999999-9999-999-99"}});
    AddRecord("NyugP", Joined({{"NP_KOD", "9999"}, {"NP_BANKSZLA", "99999999-99999999-99999999"}},
                              Address("NyugP", "NP_")));
    // Leave (109) and sick leave (103) with their periods, the flat-rate tax
    // base (146), the first marriage allowance (313A) and a court-ordered
    // deduction (395) with its beneficiary.
    AddRows("Jogcim_001", {"JC_KOD", "JC_NEV", "JC_TIPUS"},
            {{"103", jogcim, "1"},
             {"109", jogcim, "1"},
             {"146", jogcim, "0"},
             {"313A", jogcim, "0"},
             {"395", jogcim, "3"}});
    RowTable rows;
    for (const char* id : {kEmployee, kSoleTrader})
        for (const char* item : {"103", "109", "146", "313A"})
            rows.push_back({id, person, 12, "2019.12.28", item, 99999999.0, 31});
    Payroll({"SF_DGTORZSSZAM", "SF_DGNEV", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_NAP"},
            rows);
    // A payslip with a positive payable, so its banknote split prints.
    Payroll({"SF_DGTORZSSZAM", "SF_DGNEV", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG"},
            {{kSoleTrader, person, 10, "2019.10.28", "100", 99999999.0}});
    // Every row with its period and account, these with the copies of the
    // item's name and the employee's codes the rows above carry.
    UpdateEvery("Szamfejt_001", {{"SF_TOL", "2019.12.02"},
                                 {"SF_IG", "2019.12.31"},
                                 {"SF_SZAMLA", "99999999-99999999-99999999"},
                                 {"SF_JCNEV", jogcim},
                                 {"SF_MHKOD", "999999"},
                                 {"SF_DGMHKOD", "999999"},
                                 {"SF_DGKHKOD", "999999"},
                                 {"SF_DGMNYP", "9999"},
                                 {"SF_MUNKSZAM", "999999"},
                                 {"SF_GYUJTO", "999999"}});
    AddRecord("RJogcim_001", {{"RJ_DGTORZSSZAM", kEmployee},
                              {"RJ_JCKOD", "395"},
                              {"RJ_SORSZAM", 1},
                              {"RJ_DGNEV", person},
                              {"RJ_TELJOSSZ", 999999999.0},
                              {"RJ_EDDIGLEVONT", 999999999.0},
                              {"RJ_HATRALEK", 999999999.0},
                              {"RJ_HATAROZAT", Full("RJogcim", "RJ_HATAROZAT", "Pk.12345/2019/4.")},
                              {"RJ_KEZD", "2019.12.28"},
                              {"RJ_VEG", "2019.12.31"},
                              {"RJ_KEDVNEV", person},
                              {"RJ_KEDVIRSZ", "9999"},
                              {"RJ_KEDVVAROS", Full("RJogcim", "RJ_KEDVVAROS", "Jászfelsőszentgyörgy")},
                              {"RJ_KEDVUTCA", Full("RJogcim", "RJ_KEDVUTCA", "Bajcsy-Zsilinszky Endre utca")},
                              {"RJ_KEDVHAZSZ", Full("RJogcim", "RJ_KEDVHAZSZ", "112-114/B")},
                              {"RJ_SZAMLASZ", "99999999-99999999-99999999"},
                              {"RJ_KEDVSZAMLASZ", "99999999-99999999-99999999"}});
    // The annual forms' texts.
    for (const char* t : {"M29_001", "M292_001", "M294_001", "M30_001", "K30_001", "K32_001", "Nyilat_001"})
        FillEmptyTexts(t, QStringLiteral("Szentgyörgyvölgyi Mezőgazdasági Szolgáltató"), letters);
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
                               item, ShippedItemType(code), kMonthlyAmount, kMonthlyAmount, kMonthlyAmount,
                               "99", jogcim, "999999", "999999", "999999", "9999", "999999", "999999", 31,
                               hours});
            }
    // November's fund items of one member add up to the widest seven digits.
    for (const char* item : {"301", "302", "333"})
        pay.push_back({kEmployee, person, 11, "2019.11.28", item, ShippedItemType(item), 3333333.0, 9999999.0,
                       9999999.0, "99", jogcim, "999999", "999999", "999999", "9999", "999999", "999999", 30,
                       kMonthlyHours});
    Payroll({"SF_DGTORZSSZAM", "SF_DGNEV", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_JCTIPUS", "SF_OSSZEG",
             "SF_JARALAP", "SF_ADOALAP", "SF_SZHAKEDVKOD", "SF_JCNEV", "SF_MHKOD", "SF_DGMHKOD", "SF_DGKHKOD",
             "SF_DGMNYP", "SF_MUNKSZAM", "SF_GYUJTO", "SF_NAP", "SF_ORA"},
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
    const std::string jogcim = WidestPayItemName(letters).toStdString();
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
                                   {"SF_JCTIPUS", ShippedItemType(item)},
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

/*
 * Holds the fixed seed rows, one value-set row and the pay items, and writes them into datasets,
 * appending a row only when its key is absent. EnsureStandardPayItems walks StandardPayItems in
 * order. It appends each missing code through SetSeedValues, then applies that code's entries from
 * PayItemCorrections, and applies the corrections of codes it does not seed at the end.
 * SetSeedValues matches a dataset's fields to a SeedRow by name and converts numeric text itself.
 * AppendCalendarYear separately writes a year of calendar rows, one per day.
 */
#include "core/StandardData.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <stdexcept>

#include "core/ReferenceData.h"
#include "platform/db/Dataset.h"
#include "platform/os/DayNumber.h"

namespace {

// The values every seeded pay item shares.
std::vector<SeedValue> Common() {
    std::vector<SeedValue> v = {
        {"JC_KIFIZ", "I"}, {"JC_JARULKOD", "00"}, {"JC_SZABTIP", "0"}, {"JC_BERKARTONRA", "I"}};
    // Every one of these flags starts as "N"; Row adds each pay item's own fields after them.
    for (const char* flag :
         {"JC_KEDVTERM",      "JC_MADOJKOT",   "JC_EHOKIES",    "JC_EHOSZAZ", "JC_ELKULADO",
          "JC_ALAP1",         "JC_ALAP2",      "JC_ALAP3",      "JC_ALAP4",   "JC_ALAP5",
          "JC_BALJKOT",       "JC_TERMJUTADO", "JC_KULONADOZO", "JC_AANOV",   "JC_BESZAMOSSZEG",
          "JC_BESZAMIDOSZTO", "JC_EVAKOT",     "JC_SZHALEV",    "JC_VJAR",    "JC_SZHANEMKEDV",
          "JC_SZHAKEDV"})
        v.push_back({flag, "N"});
    return v;
}

// One entry stands for a whole seeded row: `contributions` fills five fields and `earnings` three,
// each with the same value.
struct PayItem {
    const char* code;
    const char* name;
    const char* tipus;
    const char* szamkep;
    const char* szaz;
    const char* szjakot;
    const char* contributions;  // JC_NYJKOT, JC_EBJKOT, JC_SZAKSZKOT, JC_MPJDOLGKOT, JC_SZHAKOT
    const char* letilt;
    const char* earnings;  // JC_RENDSZ, JC_BERJELL, JC_KERESET
    const char* szakkepzes;
};

SeedRow Row(const PayItem& p) {
    SeedRow row{p.code, Common()};
    auto add = [&](const char* field, const char* value) { row.values.push_back({field, value}); };
    add("JC_KOD", p.code);
    add("JC_NEV", p.name);
    add("JC_TIPUS", p.tipus);
    add("JC_SZAMKEP", p.szamkep);
    add("JC_SZAZ", p.szaz);
    add("JC_SZJAKOT", p.szjakot);
    for (const char* f : {"JC_NYJKOT", "JC_EBJKOT", "JC_SZAKSZKOT", "JC_MPJDOLGKOT", "JC_SZHAKOT"})
        add(f, p.contributions);
    add("JC_LETILT", p.letilt);
    for (const char* f : {"JC_RENDSZ", "JC_BERJELL", "JC_KERESET"}) add(f, p.earnings);
    add("JC_SZAKKEPZES", p.szakkepzes);
    return row;
}

std::vector<SeedRow> BuildPayItems() {
    const PayItem items[] = {
        {"090A", "Lelkészi jövedelem", "1", "08", "100", "N", "N", "I", "N", "N"},
        {"090B", "Stóla díj", "1", "08", "100", "N", "N", "I", "N", "N"},
        {"333A", "Fenntartói járulék", "0", "07", "21", "N", "N", "N", "N", "N"},
        {"333B", "Gyülekezeti MSA", "0", "07", "2", "N", "N", "N", "N", "N"},
        {"409A", "Nyugdíj szerű járulék", "4", "06", "15", "N", "N", "N", "N", "N"},
        {"409B", "Személyi MSA", "4", "06", "1", "N", "N", "N", "N", "N"},
        {"400C", "Stóla díj vissza", "4", "08", "100", "N", "N", "N", "N", "N"},
        {"107S", "Nyugdíj szabadság bére", "1", "01", "100", "I", "N", "I", "I", "N"},
        {"119A", "Cafeteria ktg. terít.", "1", "08", "100", "I", "I", "I", "I", "I"},
    };
    std::vector<SeedRow> rows;
    for (const PayItem& p : items) {
        SeedRow row = Row(p);
        const std::string code = p.code;
        // Only these two codes carry the six extra fields. For 119A, JC_HAVIBEVSOR starts as
        // "300", which the "300" to "304" correction turns into "304" right after the row is
        // appended.
        if (code == "107S" || code == "119A") {
            row.values.push_back({"JC_ADATLSOR", "1"});
            row.values.push_back({"JC_ADATLOSZL", "d"});
            row.values.push_back({"JC_HAVIBEVSOR", "300"});
            row.values.push_back({"JC_HAVIBEVOSZL", "D"});
            row.values.push_back({"JC_TARTOZIK", code == "107S" ? "Munkabér" : "Caft t"});
            row.values.push_back({"JC_KOVETEL", code == "107S" ? "Jöv elszsz" : "Caft k"});
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

// Linear search that returns the first value of that field. SetSeedValues reads nullptr as leaving
// the field alone, and AppendMissingRows reads it as an empty key part.
const std::string* SeedRow::Value(const std::string& field) const {
    for (const SeedValue& v : values)
        if (v.field == field) return &v.value;
    return nullptr;
}

const SeedRow& StandardValueSetRow() {
    static const SeedRow row{"9/17",
                             {{"EK_TIPUS", "9"},
                              {"EK_TIPUSNEV", "SZHA kedv. kód"},
                              {"EK_ERTEK", "17"},
                              {"EK_ERTEKNEV", "Védett korú köztisztviselő"}}};
    return row;
}

const std::vector<SeedRow>& StandardPayItems() {
    static const std::vector<SeedRow> rows = BuildPayItems();
    return rows;
}

// Worked cases: with old "300" and new "304", a field holding "300" applies, but "304" or null
// does not. With no old value and new "1", "0" and null both apply and only "1" does not.
bool PayItemCorrection::Applies(const std::optional<std::string>& current) const {
    // An empty field reads as null or as "": both are the empty value shipped.
    if (oldValue) return current.value_or("") == *oldValue;
    return current != newValue;
}

const std::vector<PayItemCorrection>& PayItemCorrections() {
    static const std::vector<PayItemCorrection> corrections = {
        {"333A", "JC_NEV", "Fenntartói járulék", "Fenntartói járulék 21%"},
        {"333B", "JC_NEV", "Gyülekezeti MSA", "Gyülekezeti MSA 2%"},
        {"409A", "JC_NEV", "Nyugdíj szerű járulék", "Tagsági járulék 15%"},
        {"409B", "JC_NEV", "Személyi MSA", "Személyi MSA 1%"},
        {"107S", "JC_SZABTIP", std::nullopt, "1"},
        {"119A", "JC_HAVIBEVSOR", "300", "304"},
        {"340B", "JC_NEV", "EKHO 19,5% fogl.", "EKHO fogl."},
    };
    // Built once on first call: the local corrections first, then those ShippedPayItemCorrections
    // gives. EnsureStandardPayItems applies them in this order.
    static const std::vector<PayItemCorrection> all = [] {
        std::vector<PayItemCorrection> r = corrections;
        r.insert(r.end(), ShippedPayItemCorrections().begin(), ShippedPayItemCorrections().end());
        return r;
    }();
    return all;
}

// Walks the dataset's fields, not the row's values. Values naming no field of the dataset are
// skipped, and fields missing from the row keep what the record already holds.
void SetSeedValues(db::Dataset& ds, const SeedRow& row) {
    for (int i = 0; i < ds.FieldCount(); ++i) {
        db::Field& field = ds.Fields(i);
        const std::string* value = row.Value(field.FieldName());
        if (!value) continue;
        if (db::IsTextType(field.DataType()) || db::IsDateType(field.DataType())) {
            field.SetAsString(*value);
            continue;
        }
        // A decimal with a point: the process locale may want a comma, so the
        // text is not handed to the field to read.
        double number = 0;
        // from_chars reads a point as the decimal mark whatever the locale: "100" gives 100.0 and
        // "21" gives 21.0.
        const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), number);
        // Text not consumed whole fails: "1,5" stops at the comma and "" reads nothing, so both
        // throw instead of storing a partial number.
        if (error != std::errc() || end != value->data() + value->size())
            throw std::invalid_argument("Not a number for " + field.FieldName() + ": " + *value);
        field.SetAsFloat(number);
    }
}

int AppendMissingRows(db::Dataset& table, const std::vector<std::string>& keyFields,
                      const std::vector<SeedRow>& rows) {
    // Each key field's value is followed by the 0x1F separator, so "ab" then "c" and "a" then "bc"
    // give different keys.
    auto keyOf = [&](auto&& valueOf) {
        std::string key;
        for (const std::string& f : keyFields) key += valueOf(f) + '\x1f';
        return key;
    };
    std::set<std::string> present;
    // One full pass collects the existing keys, leaving the table's cursor at its end.
    for (table.First(); !table.Eof(); table.Next())
        present.insert(keyOf([&](const std::string& f) { return table.FieldByName(f).AsString(); }));
    int appended = 0;
    for (const SeedRow& row : rows) {
        const std::string key = keyOf([&](const std::string& f) {
            const std::string* v = row.Value(f);
            return v ? *v : std::string();
        });
        // Each new key also goes into the set, so when two of `rows` share a key only the first is
        // appended.
        if (!present.insert(key).second) continue;
        table.Append();
        SetSeedValues(table, row);
        table.Post();
        ++appended;
    }
    return appended;
}

namespace {

// Locate moves the cursor to the item, and an absent code is skipped. The value is read as null or
// text so Applies can tell the two apart, and only a correction that applies opens an edit.
void Correct(db::Dataset& payItems, const PayItemCorrection& c) {
    if (!payItems.Locate("JC_KOD", db::Variant(c.code))) return;
    db::Field& field = payItems.FieldByName(c.field);
    const std::optional<std::string> current =
        field.IsNull() ? std::nullopt : std::optional<std::string>(field.AsString());
    if (!c.Applies(current)) return;
    payItems.Edit();
    payItems.FieldByName(c.field).SetAsString(c.newValue);
    payItems.Post();
}

}  // namespace

void EnsureStandardValueSet(db::Dataset& valueSets) {
    const SeedRow& row = StandardValueSetRow();
    // Both key fields are located together, so a row with the same EK_TIPUS but another EK_ERTEK
    // does not count as present.
    if (valueSets.Locate("EK_TIPUS;EK_ERTEK",
                         {db::Variant(*row.Value("EK_TIPUS")), db::Variant(*row.Value("EK_ERTEK"))}))
        return;
    valueSets.Append();
    SetSeedValues(valueSets, row);
    valueSets.Post();
}

std::vector<std::string> EnsureStandardPayItems(db::Dataset& payItems) {
    std::vector<std::string> appended;
    const auto& corrections = PayItemCorrections();
    auto correctionsOf = [&](const std::string& code) {
        for (const PayItemCorrection& c : corrections)
            if (c.code == code) Correct(payItems, c);
    };
    for (const SeedRow& row : StandardPayItems()) {
        // Trace: a missing 107S is appended with JC_SZABTIP "0" from Common. Its correction, which
        // has no old value and new value "1", then applies, and the field becomes "1".
        if (!payItems.Locate("JC_KOD", db::Variant(row.key))) {
            payItems.Append();
            SetSeedValues(payItems, row);
            payItems.Post();
            appended.push_back(row.key);
        }
        correctionsOf(row.key);
    }
    // Corrections of codes that are never appended here ("340B").
    for (const PayItemCorrection& c : corrections) {
        // Only corrections whose code is not seeded run here, so none is applied twice.
        const auto& items = StandardPayItems();
        if (std::none_of(items.begin(), items.end(), [&](const SeedRow& r) { return r.key == c.code; }))
            Correct(payItems, c);
    }
    return appended;
}

void AppendCalendarYear(db::Dataset& calendar, int year, const std::function<void()>& afterDay,
                        const std::vector<CalendarDay>& days) {
    // Indexed by DayOfWeek: 1 Sunday ... 7 Saturday.
    static const char* const kDayNames[] = {"", "V", "H", "K", "Sze", "Cs", "P", "Szo"};
    const double end = os::EncodeDate(year + 1, 1, 1);
    // Day numbers step by one from 1 January of `year` up to, but not including, 1 January of the
    // next year, giving 365 or 366 rows.
    for (double day = os::EncodeDate(year, 1, 1); day < end; ++day) {
        const os::YMD date = os::DecodeDate(day);
        const int weekday = os::DayOfWeek(day);
        const char* base = weekday == 1 || weekday == 7 ? "0" : "1";
        std::string schedules = base;
        // A listed day overrides only the nine schedules, and NT_ERTEK keeps the weekday's base;
        // if a day is listed twice, the later entry wins. Example: {12, 24, '0'} on a Tuesday
        // gives NT_ERTEK "1" and NT_ERTEK1 to NT_ERTEK9 "0".
        for (const CalendarDay& d : days)
            if (d.month == date.month && d.day == date.day) schedules = std::string(1, d.value);
        calendar.Append();
        calendar.FieldByName("NT_HONAP").SetAsInteger(date.month);
        calendar.FieldByName("NT_NAP").SetAsInteger(date.day);
        calendar.FieldByName("NT_DATUM").SetAsDateTime(day);
        calendar.FieldByName("NT_ERTEK").SetAsString(base);
        calendar.FieldByName("NT_MEGN").SetAsString(kDayNames[weekday]);
        for (int schedule = 1; schedule <= 9; ++schedule)
            calendar.FieldByName("NT_ERTEK" + std::to_string(schedule)).SetAsString(schedules);
        calendar.Post();
        if (afterDay) afterDay();
    }
}

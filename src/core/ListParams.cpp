/*
 * Defines the code lookups, default-value factories and parameter-field builders that list forms
 * declare. A lookup names a DM1 table, its key and name fields, the not-found message and the
 * pick-list columns. CodeValue and LocateCode search it, prefixing EK_TIPUS to the key when
 * ekTipus is set. Defaults are closures evaluated against the form: most query Query1 for the
 * smallest or largest non-null value of a field, others build dates from FeldolgozasiEv and the
 * month currently in a month edit. The params builders fill a ParamField with fixed edit names, a
 * caption, a mask, a lookup and these defaults.
 */
#include "core/ListParams.h"

#include "core/ListForm.h"
#include "core/ListSql.h"
#include "core/StartValues.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/DayNumber.h"
#include "platform/os/ScopeGuard.h"

namespace lookups {
// pickKind and the field/width pairs describe the pick list of codes; the width numbers are the
// column widths.
const CodeLookup Munkahely{.table = &TDM1::TableMhely,
                           .keyField = "MH_KOD",
                           .nameField = "MH_NEV",
                           .message = "Ilyen munkahely nem létezik!",
                           .pickKind = 3,
                           .field1 = "MH_KOD",
                           .width1 = 43,
                           .field2 = "MH_NEV",
                           .width2 = 226,
                           .sqlColumns = {},
                           .sqlCondition = ""};
const CodeLookup KifizetoHely{.table = &TDM1::TableKifhely,
                              .keyField = "KH_KOD",
                              .nameField = "KH_NEV",
                              .message = "Ilyen kifizető hely nem létezik!",
                              .pickKind = 2,
                              .field1 = "KH_KOD",
                              .width1 = 43,
                              .field2 = "KH_NEV",
                              .width2 = 226,
                              .sqlColumns = {},
                              .sqlCondition = ""};
const CodeLookup Dolgozo{.table = &TDM1::TableDolgozo,
                         .keyField = "DG_TORZSSZAM",
                         .nameField = "DG_NEV",
                         .message = "Ilyen törzsszám nem létezik!",
                         .pickKind = 5,
                         .field1 = "DG_TORZSSZAM",
                         .width1 = 73,
                         .field2 = "DG_NEV",
                         .width2 = 336,
                         .field3 = "DG_MHKOD",
                         .width3 = 0,
                         .sqlColumns = {},
                         .sqlCondition = ""};
const CodeLookup Jogcim{.table = &TDM1::TableJogcim,
                        .keyField = "JC_KOD",
                        .nameField = "JC_NEV",
                        .message = "Ilyen jogcím nem létezik!",
                        .pickKind = 4,
                        .field1 = "JC_KOD",
                        .width1 = 37,
                        .field2 = "JC_NEV",
                        .width2 = 226,
                        .sqlColumns = {},
                        .sqlCondition = ""};
// Only sqlColumns are given here; every other member keeps CodeLookup's defaults.
const CodeLookup Nyugdijpenztar{.table = &TDM1::TableNyugP,
                                .keyField = "NP_KOD",
                                .nameField = "NP_NEV",
                                .message = "Ez a kód nem létezik!",
                                .sqlColumns = {{"NP_KOD", 35}, {"NP_NEV", 226}}};
// This copies Munkahely, which must stay defined above it: namespace-scope constants in one file
// initialise in order of definition. The SQL columns repeat field1/field2 with their widths.
const CodeLookup MunkahelySQL = [] {
    CodeLookup c = Munkahely;
    c.sqlColumns = {{"MH_KOD", 43}, {"MH_NEV", 226}};
    return c;
}();
const CodeLookup DolgozoSQL = [] {
    CodeLookup c = Dolgozo;
    c.sqlColumns = {{"DG_TORZSSZAM", 73}, {"DG_NEV", 336}};
    return c;
}();
}  // namespace lookups

db::Variant CodeValue(const CodeLookup& code, const std::string& key, const std::string& resultField) {
    db::Table& t = *(DM1->*(code.table));
    // A non-empty ekTipus makes the key a pair. The key field names become "EK_TIPUS;" plus
    // keyField, and the values become {ekTipus, key}, for tables that share one table across
    // types.
    if (*code.ekTipus)
        return t.Lookup(std::string("EK_TIPUS;") + code.keyField, {code.ekTipus, key}, resultField);
    return t.Lookup(code.keyField, key, resultField);
}

bool LocateCode(const CodeLookup& code, const std::string& key) {
    db::Table& t = *(DM1->*(code.table));
    // This uses the same key rule as CodeValue, but Locate moves the table's cursor to the found
    // row.
    if (*code.ekTipus) return t.Locate(std::string("EK_TIPUS;") + code.keyField, {code.ekTipus, key});
    return t.Locate(code.keyField, key);
}

namespace {

// Runs `sql` on Query1 and returns the first row's first field; Query1 is
// given back as it was.
db::Variant FirstValue(const ListSql& sql) {
    // The guard restores Query1 when this returns, including the early null return and any
    // exception.
    Query1Fill fill;
    db::Query& q = *DM1->Query1;
    sql.Apply(q);
    q.Open();
    q.First();
    // No row or a null first field both give an empty (null) Variant, which the callers treat as
    // "no default".
    if (q.Eof() || q.Fields(0).IsNull()) return {};
    return q.Fields(0).Value();
}

db::Variant Extreme(const std::string& field, DefaultSource source, bool last) {
    ListSql sql;
    // The payroll table is the default source; each other source swaps in its master table.
    const db::Table* table = DM1->TableSzamfejt;
    switch (source) {
        case DefaultSource::Payroll:
            break;
        case DefaultSource::Employee:
            table = DM1->TableDolgozo;
            break;
        case DefaultSource::Workplace:
            table = DM1->TableMhely;
            break;
        case DefaultSource::PaymentPlace:
            table = DM1->TableKifhely;
            break;
        case DefaultSource::PayItem:
            table = DM1->TableJogcim;
            break;
        case DefaultSource::ValueSet9:
            table = DM1->TableErtekkeszlet;
            break;
    }
    const std::string f = db::SqlName(field);
    sql.Line("Select " + f + " From " + ListSql::Table(*table));
    // The value-set table holds several kinds, so only EK_TIPUS 9 rows are considered.
    if (source == DefaultSource::ValueSet9) sql.Equal("EK_TIPUS", QStringLiteral("9"));
    // An empty value is never a bound of a range: it would select nothing.
    sql.Condition(f + " Is Not Null");
    // Codes in byte order, as codes compare: the order of the payroll table's
    // indexes, which give the first and last value of a year's rows at once.
    sql.Line("Order By " + f + " Collate Binary" + (last ? " Desc" : "") + " Limit 1");
    return FirstValue(sql);
}

}  // namespace

namespace defaults {

ParamDefault First(const std::string& field, DefaultSource source) {
    // The field and source are captured by value; the query runs each time the default is applied,
    // not when the field is declared.
    return [=](ListForm&) { return Extreme(field, source, false); };
}

ParamDefault Last(const std::string& field, DefaultSource source) {
    return [=](ListForm&) { return Extreme(field, source, true); };
}

ParamDefault LastMonthOr1() {
    return [](ListForm&) {
        db::Variant v = Extreme("SF_HONAP", DefaultSource::Payroll, true);
        // With no payroll rows the month defaults to 1 instead of staying empty.
        return v.IsNull() ? db::Variant(1) : v;
    };
}

ParamDefault LastPaymentDate() { return Last("SF_KIFIZDAT"); }

ParamDefault LastPaymentDateOfMonth(const char* monthEdit) {
    return [monthEdit](ListForm& form) -> db::Variant {
        ListSql sql;
        sql.Line("Select SF_KIFIZDAT From " + ListSql::Table(*DM1->TableSzamfejt));
        // This uses the month edit's value at evaluation time; an empty edit gives 0.
        sql.Equal("SF_HONAP", form.Month(monthEdit));
        sql.Condition("SF_KIFIZDAT Is Not Null");
        sql.Line("Order By SF_KIFIZDAT Desc Limit 1");
        return FirstValue(sql);
    };
}

ParamDefault FirstDayOfMonth(const char* monthEdit) {
    return [monthEdit](ListForm& form) -> db::Variant {
        double date = 0;
        // An invalid date, such as month 0 from an empty edit, gives a null default. std::stoi
        // throws std::invalid_argument if FeldolgozasiEv is not numeric.
        if (!os::TryEncodeDate(std::stoi(FeldolgozasiEv), form.Month(monthEdit), 1, date)) return {};
        return date;
    };
}

ParamDefault Fixed(const db::Variant& value) {
    return [value](ListForm&) { return value; };
}

ParamDefault YearDate(int month, int day) {
    return [=](ListForm&) { return db::Variant(os::EncodeDate(std::stoi(FeldolgozasiEv), month, day)); };
}

ParamDefault CodeIfExists(const CodeLookup& lookup, const std::string& code) {
    // Only a pointer to the lookup is kept, so it must outlive the default; the lookups above are
    // namespace-scope constants. The result is the code itself when found, otherwise null.
    const CodeLookup* l = &lookup;
    return [l, code](ListForm&) -> db::Variant {
        return CodeValue(*l, code, l->keyField).IsNull() ? db::Variant() : db::Variant(code);
    };
}

}  // namespace defaults

namespace params {

ParamField Honap(const char* from, const char* to) {
    ParamField f;
    f.kind = ParamKind::Month;
    f.from = from;
    f.to = to;
    f.caption = QStringLiteral("Hónap :");
    f.fromDefault = defaults::Last("SF_HONAP");
    // A field with an empty `to` name is a single edit and gets no second default; `to` must not
    // be null, since it is dereferenced.
    if (*to) f.toDefault = defaults::Last("SF_HONAP");
    return f;
}

ParamField KifizetesDatuma(const char* from, const char* to) {
    ParamField f;
    f.kind = ParamKind::Date;
    f.from = from;
    f.to = to;
    f.caption = QStringLiteral("Kifizetés dátuma :");
    f.fromDefault = defaults::LastPaymentDate();
    if (*to) f.toDefault = defaults::LastPaymentDate();
    return f;
}

ParamField Munkahely(const std::string& defaultField) {
    ParamField f;
    // The edit names are fixed, so a form holds at most one workplace row.
    f.from = "MaskEdit1";
    f.to = "MaskEdit2";
    f.caption = QStringLiteral("Munkahely (F2) :");
    f.mask = "999999;1; ";
    f.code = &lookups::Munkahely;
    f.fromDefault = defaults::First(defaultField);
    f.toDefault = defaults::Last(defaultField);
    return f;
}

ParamField KifizetoHely() {
    ParamField f;
    f.from = "MaskEdit3";
    f.to = "MaskEdit4";
    f.caption = QStringLiteral("Kifizető hely (F2) :");
    f.mask = "999999;1; ";
    f.code = &lookups::KifizetoHely;
    f.fromDefault = defaults::First("SF_DGKHKOD");
    f.toDefault = defaults::Last("SF_DGKHKOD");
    return f;
}

ParamField Dolgozo() {
    ParamField f;
    f.from = "MaskEdit5";
    f.to = "MaskEdit6";
    f.caption = QStringLiteral("Dolgozó (F2) :");
    f.mask = "99999999999;1; ";
    f.code = &lookups::Dolgozo;
    f.fromDefault = defaults::First("SF_DGTORZSSZAM");
    f.toDefault = defaults::Last("SF_DGTORZSSZAM");
    return f;
}

ParamField Munkahely(const CodeLookup& code) {
    // This keeps the standard workplace field's edits, mask and payroll-based defaults, and swaps
    // only the lookup.
    ParamField f = Munkahely();
    f.code = &code;
    return f;
}

ParamField Dolgozo(const CodeLookup& code) {
    ParamField f = Dolgozo();
    f.code = &code;
    return f;
}

ParamField Jogcim(const char* from) {
    ParamField f;
    f.from = from;
    f.caption = QStringLiteral("Jogcím (F2) :");
    f.mask = "999a;1; ";
    f.code = &lookups::Jogcim;
    return f;
}

ParamField MunkahelyDolgozokbol(const CodeLookup& code) {
    ParamField f = Munkahely();
    f.code = &code;
    // The defaults come from the employee table's DG_MHKOD instead of the payroll rows.
    f.fromDefault = defaults::First("DG_MHKOD", DefaultSource::Employee);
    f.toDefault = defaults::Last("DG_MHKOD", DefaultSource::Employee);
    return f;
}

ParamField DolgozoDolgozokbol(const CodeLookup& code) {
    ParamField f = Dolgozo();
    f.code = &code;
    f.fromDefault = defaults::First("DG_TORZSSZAM", DefaultSource::Employee);
    f.toDefault = defaults::Last("DG_TORZSSZAM", DefaultSource::Employee);
    return f;
}

namespace {
ParamField OptionalRange(const char* from, const char* to, const QString& caption, const std::string& field) {
    ParamField f;
    f.kind = ParamKind::Text;
    f.from = from;
    f.to = to;
    f.caption = caption;
    f.mask = "999999;1; ";
    // An optional range still gets payroll-based first and last defaults.
    f.optional = true;
    f.fromDefault = defaults::First(field);
    f.toDefault = defaults::Last(field);
    return f;
}
}  // namespace

ParamField Munkaszam() {
    return OptionalRange("MaskEdit9", "MaskEdit10", QStringLiteral("Munkaszám :"), "SF_MUNKSZAM");
}

ParamField Gyujto() {
    return OptionalRange("MaskEdit11", "MaskEdit12", QStringLiteral("Gyűjtő :"), "SF_GYUJTO");
}

ParamField Combo(const char* from, const QString& caption, const QStringList& items,
                 const QStringList& codes) {
    ParamField f;
    f.kind = ParamKind::Combo;
    f.from = from;
    f.caption = caption;
    f.items = items;
    // items and codes are parallel lists; in BevallasJellege "Nincs" pairs with the empty code and
    // "Felszámolás" with "F".
    f.codes = codes;
    return f;
}

ParamField BevallasJellege() {
    return Combo("ComboBox1", QStringLiteral("Bevallás jellege :"),
                 {"Nincs", "Felszámolás", "Végelszámolás", "Átalakulás"}, {"", "F", "V", "A"});
}

ParamField BevallasFajtaja() {
    return Combo("ComboBox2", QStringLiteral("Bevallás fajtája :"),
                 {"Nincs", "Felszámolási eljárás kezdete", "Felszámolási eljárás alatti időszak",
                  "Felszámolási eljárás befejezése"},
                 {"", "1", "2", "3"});
}

}  // namespace params

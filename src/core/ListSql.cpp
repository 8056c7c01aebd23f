/*
 * Builds a list's SQL statement as text lines and a list of named, typed bound values, then puts
 * both onto a db::Query through Apply, which Query1Open and Number use to run it. Prefix keeps the
 * one piece of shared state, whether a "Where" has been written, so conditions must come after the
 * lines they follow. The free functions make column expressions that prefer a payroll row's own
 * saved text over the master record, prepare and lend Query1, re-open a chained query from an
 * outer row's "p" fields, and read master tables by key, with KodTabla caching a whole table once.
 */
#include "core/ListSql.h"

#include <stdexcept>

#include "core/TableLayouts.h"
#include "core/helpers/ParameterCodes.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Text.h"
#include "platform/ui/QtString.h"

std::string ListSql::Table(const db::Table& table) { return db::SqlName(table.TableName); }

namespace {

// A field name as an identifier; "t.FIELD" keeps its correlation name.
std::string Ident(const std::string& field) {
    // Only the first dot splits, so "t.FIELD" becomes the quoted "t", a dot and the quoted
    // "FIELD"; a name without a dot is quoted whole.
    const size_t dot = field.find('.');
    if (dot == std::string::npos) return db::SqlName(field);
    return db::SqlName(field.substr(0, dot)) + "." + db::SqlName(field.substr(dot + 1));
}

}  // namespace

// Returns *this so that calls chain; lines are kept in call order and Text joins them unchanged.
ListSql& ListSql::Line(const std::string& text) {
    lines_.push_back(text);
    return *this;
}

// Only the first condition gets "Where "; every later one gets "And ". A "From" or "Join" line
// must therefore be added before the first condition, and "Order By" after the last.
std::string ListSql::Prefix() {
    const char* p = where_ ? "And " : "Where ";
    where_ = true;
    return p;
}

std::string ListSql::NewParam(const db::Variant& value, db::FieldType type) {
    // Names follow the count of values already held, including those from Bind, so the third value
    // gets ":v3".
    const std::string name = "v" + std::to_string(params_.size() + 1);
    params_.push_back({name, value, type});
    return ":" + name;
}

ListSql& ListSql::Range(const std::string& field, const QString& from, const QString& to) {
    // One value (one employee's documents) is asked for as one: the planner
    // then seeks it by the key instead of weighing a range of unknown width.
    if (from.trimmed() == to.trimmed()) return Equal(field, from);
    // Bounds are trimmed before binding, so " A1" to "B2 " compares against "A1" and "B2".
    const std::string f = Ident(field);
    const std::string a = NewParam(from.trimmed().toStdString(), db::FieldType::String);
    const std::string b = NewParam(to.trimmed().toStdString(), db::FieldType::String);
    return Line(Prefix() + f + " >= " + a + " And " + f + " <= " + b);
}

ListSql& ListSql::ExpressionRange(const std::string& expression, const QString& from, const QString& to) {
    // The lower bound is bound before the equality test, so one value yields "expression = :vN"
    // without the Collate Binary that Equal adds.
    const std::string a = NewParam(from.trimmed().toStdString(), db::FieldType::String);
    if (from.trimmed() == to.trimmed()) return Line(Prefix() + expression + " = " + a);
    const std::string b = NewParam(to.trimmed().toStdString(), db::FieldType::String);
    return Line(Prefix() + expression + " >= " + a + " And " + expression + " <= " + b);
}

ListSql& ListSql::Range(const std::string& field, int from, int to) {
    // One month is asked for as one, as one text is: a range of unknown
    // width lets the planner walk a whole index of the year for the month.
    if (from == to) return Equal(field, from);
    const std::string f = Ident(field);
    const std::string a = NewParam(from, db::FieldType::Integer);
    const std::string b = NewParam(to, db::FieldType::Integer);
    return Line(Prefix() + f + " >= " + a + " And " + f + " <= " + b);
}

// Dates get no one-value shortcut: equal bounds still give a two-sided range.
ListSql& ListSql::DateRange(const std::string& field, double from, double to) {
    const std::string f = Ident(field);
    const std::string a = NewParam(from, db::FieldType::Date);
    const std::string b = NewParam(to, db::FieldType::Date);
    return Line(Prefix() + f + " >= " + a + " And " + f + " <= " + b);
}

ListSql& ListSql::OptionalRange(const std::string& field, const QString& from, const QString& to) {
    const QString a = from.trimmed(), b = to.trimmed();
    // Both bounds given: a normal Range, which also takes the one-value shortcut.
    if (!a.isEmpty() && !b.isEmpty()) return Range(field, a, b);
    if (a.isEmpty() && b.isEmpty()) return *this;
    const std::string f = Ident(field);
    // With only "K5" as the upper bound this gives "(f <= :v1 Or f Is Null)", so rows with no
    // value are kept.
    const std::string bound = NewParam((a.isEmpty() ? b : a).toStdString(), db::FieldType::String);
    return Line(Prefix() + "(" + f + (a.isEmpty() ? " <= " : " >= ") + bound + " Or " + f + " Is Null)");
}

ListSql& ListSql::Equal(const std::string& field, const QString& value) {
    // The Hungarian collation holds only equal bytes equal, so the byte
    // order changes no answer; it lets the payroll table's indexes serve.
    return Line(Prefix() + Ident(field) + " = " +
                NewParam(value.trimmed().toStdString(), db::FieldType::String) + " Collate Binary");
}

ListSql& ListSql::Equal(const std::string& field, int value) {
    return Line(Prefix() + Ident(field) + " = " + NewParam(value, db::FieldType::Integer));
}

ListSql& ListSql::EqualDate(const std::string& field, double value) {
    return Line(Prefix() + Ident(field) + " = " + NewParam(value, db::FieldType::Date));
}

// The caller's text gets only the Where/And prefix; any ":name" in it needs a matching Bind.
ListSql& ListSql::Condition(const std::string& text) { return Line(Prefix() + text); }

// Pushed unchanged, so the name must be the one written in the text, without its colon.
ListSql& ListSql::Bind(const std::string& name, const db::Variant& value, db::FieldType type) {
    params_.push_back({name, value, type});
    return *this;
}

std::string ListSql::Text() const {
    std::string sql;
    // Lines are joined by a newline, with none before the first or after the last.
    for (const std::string& l : lines_) sql += (sql.empty() ? "" : "\n") + l;
    return sql;
}

void ListSql::Apply(db::Query& query) const {
    // The query is closed first so that the new SQL and values are set on a closed query.
    query.Close();
    query.SetSQL(Text());
    for (const Bound& b : params_) {
        db::Param& p = query.ParamByName(b.name);
        switch (b.type) {
            case db::FieldType::String:
                p.SetAsString(b.value.ToString());
                break;
            case db::FieldType::Date:
                p.SetAsDate(b.value.ToDouble());
                break;
            case db::FieldType::Float:
                p.SetAsFloat(b.value.ToDouble());
                break;
            // Integer and any type not listed above are bound as integers.
            default:
                p.SetAsInteger(b.value.ToInt());
                break;
        }
    }
}

long long ListSql::Number() const {
    // A temporary query on the same database as DM1->TableSzamfejt; it runs the statement and
    // returns the first row's first column.
    db::Query q;
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    Apply(q);
    q.Open();
    return q.Fields(0).AsInteger();
}

std::string SorJogcimNeveSql(const std::string& szamfejt, const std::string& jogcim) {
    // Both aliases are inserted as given, not quoted: a blank or space-only SF_JCNEV becomes Null
    // through Trim and NullIf, so Coalesce takes JC_NEV.
    return "Coalesce(NullIf(Trim(" + szamfejt + ".SF_JCNEV), ''), " + jogcim + ".JC_NEV)";
}

std::string SorJogcimNeve(const std::string& sorNev, const std::string& mai) {
    // Whitespace-only counts as blank, matching the Trim in SorJogcimNeveSql.
    return os::TrimWhitespace(sorNev).empty() ? mai : sorNev;
}

std::string RowWorkplaceSql(const std::string& rowField, const std::string& recordField) {
    // Unlike SorJogcimNeveSql, both fields go through Ident, so "t.FIELD" forms are quoted.
    return "Coalesce(NullIf(Trim(" + Ident(rowField) + "), ''), " + Ident(recordField) + ")";
}

std::string PayrollOrder() {
    std::string order;
    // Key fields are joined by ", " without quoting.
    for (const std::string& f : FindTableLayout("Szamfejt")->key) order += (order.empty() ? "" : ", ") + f;
    return order;
}

void Query1Prepare() {
    db::Query& q = *DM1->Query1;
    q.Close();
    q.SetSQL("");
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
}

// Apply closes Query1 again and sets its SQL; First leaves it on the first row.
void Query1Open(const ListSql& sql) {
    Query1Prepare();
    sql.Apply(*DM1->Query1);
    DM1->Query1->Open();
    DM1->Query1->First();
}

Query1Fill::Query1Fill() {
    // The loan is taken before Query1 is prepared, so the preparation happens while Query1 is
    // borrowed.
    loan_.Borrow(*DM1->Query1);
    Query1Prepare();
}

void ReopenChained(db::Query& inner, db::Dataset& outer) {
    inner.Close();
    const std::string& sql = inner.SQL();
    for (int i = 0; i < outer.FieldCount(); ++i) {
        db::Field& f = outer.Fields(i);
        const std::string& name = f.FieldName();
        // Only fields whose name begins with "p" and occurs as ":name" in the inner SQL are
        // copied; every other field is skipped.
        if (name.empty() || name[0] != 'p' || sql.find(":" + name) == std::string::npos) continue;
        db::Param& p = inner.ParamByName(name);
        // A null outer value clears the parameter rather than binding an empty or zero value.
        if (f.IsNull()) {
            p.Clear();
            continue;
        }
        switch (f.DataType()) {
            case db::FieldType::Date:
            case db::FieldType::DateTime:
                p.SetAsDate(f.AsDateTime());
                break;
            case db::FieldType::SmallInt:
            case db::FieldType::Integer:
            case db::FieldType::Word:
                p.SetAsInteger(f.AsInteger());
                break;
            case db::FieldType::Float:
            case db::FieldType::Currency:
                p.SetAsFloat(f.AsFloat());
                break;
            default:
                p.SetAsString(f.AsString());
                break;
        }
    }
    inner.Open();
}

QString LookupText(db::Dataset& table, const std::string& keyField, const std::string& key,
                   const std::string& resultField) {
    // An empty key returns empty text without running the Lookup.
    if (key.empty()) return {};
    return Q(table.Lookup(keyField, key, resultField).ToString());
}

KodTabla::KodTabla(const db::Table& table, const std::string& keyField, std::vector<std::string> fields)
    : fields_(std::move(fields)) {
    std::string columns = db::SqlName(keyField);
    for (const std::string& f : fields_) columns += ", " + db::SqlName(f);
    db::Query q;
    q.DatabaseName = table.DatabaseName;
    q.SetSQL("Select " + columns + " From " + db::SqlName(table.TableName));
    q.EachRow([this](const db::Record& r) {
        // Rows with a blank key are skipped; blank values are stored as empty QString.
        if (r[0].IsBlank()) return;
        // A repeated key appends to the same vector, so look-ups return the first row's values.
        std::vector<QString>& texts = rows_[r[0].ToString()];
        for (size_t i = 1; i < r.size(); ++i)
            texts.push_back(r[i].IsBlank() ? QString() : Q(r[i].ToString()));
    });
}

QString KodTabla::operator()(const std::string& key, const std::string& field) const {
    const auto row = rows_.find(key);
    if (row == rows_.end()) return {};
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i] == field) return row->second[i];
    // Asking for a field that was not listed at construction is a programming error, not a missing
    // record.
    throw std::logic_error("KodTabla: field not read: " + field);
}

QString ErtekNev(const std::string& type, const std::string& code) {
    // The two key fields are matched together against type and code.
    return Q(DM1->TableErtekkeszlet
                 ->Lookup("EK_TIPUS;EK_ERTEK", {db::Variant(type), db::Variant(code)}, "EK_ERTEKNEV")
                 .ToString());
}

QString AdatEv() {
    const db::Variant v = DM1->TableErtekkeszlet->Lookup(
        "EK_TIPUS;EK_ERTEK", {db::Variant("0"), db::Variant(param::kProcessingYear)}, "EK_ERTEKCHAR");
    // The stored text is trimmed before it is returned.
    return Q(v.ToString()).trimmed();
}

QString DatumSor(const QString& ev) {
    return QStringLiteral("......................... ") + ev + QStringLiteral(". ............hó ......nap");
}

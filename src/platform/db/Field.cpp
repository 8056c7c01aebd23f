/*
 * Holds the value conversions of Variant, the tests that group FieldTypes, and the Field accessors
 * that read and write through their Dataset. Reading goes through Dataset::GetFieldValue and then
 * a Variant conversion; writing first runs Convert, which coerces any Variant to the field's
 * declared type, cuts sized text and turns blank text into null. The local parsers accept a number
 * with a decimal comma and dates only in the year-first forms, so text produced by ToString or by
 * the date formatters can be read back. Format and its picture overload turn a stored value into
 * display or edit text.
 */
#include "platform/db/Field.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/db/Collation.h"
#include "platform/db/Dataset.h"
#include "platform/db/TextFit.h"
#include "platform/os/DayNumber.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Text.h"

namespace db {
namespace {

// Whole values below 1e15 are printed exactly as integers, so 1234.0 gives "1234". Any other value
// goes through %.15g, so 0.1 gives "0.1" rather than its binary expansion.
std::string FormatFloat(double d) {
    if (d == std::trunc(d) && std::fabs(d) < 1e15) {
        // Whole amounts are most of what a table holds: spelled as an integer
        // ("%.0f" gives the same digits, and "-0" for negative zero).
        if (d == 0 && std::signbit(d)) return "-0";
        char buf[24];
        const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(d)).ptr;
        return std::string(buf, end);
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

// A decimal comma is accepted by turning every comma into a dot, so "12,5" reads as 12.5.
// "1,234.5" fails, because strtod stops at the second dot and the rest is not consumed.
bool ParseFloat(const std::string& text, double& out) {
    std::string t = os::TrimWhitespace(text);
    for (char& c : t)
        if (c == ',') c = '.';
    if (t.empty()) return false;
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    return end && *end == '\0';
}

// errno is cleared first so that ERANGE can flag an overflowing value, which strtoll clamps.
// "12.0" fails here, because the dot is left unread.
bool ParseInt(const std::string& text, long long& out) {
    std::string t = os::TrimWhitespace(text);
    if (t.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(t.c_str(), &end, 10);
    return end && *end == '\0' && errno != ERANGE;
}

// A whole number of a float, or the error of a value no 64-bit number holds.
long long RoundToInt(double d, const std::string& text) {
    // The bound is just under 2^63, and written as !(<) so that NaN is rejected too. llround
    // rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (!(std::fabs(d) < 9.2e18)) throw DatabaseError("Érvénytelen egész szám: '" + text + "'");
    return std::llround(d);
}

// A run of `min` to `max` digits at `at`, read into `out` and passed over.
bool Digits(const std::string& t, size_t& at, size_t min, size_t max, int& out) {
    // All adjacent digits are read before the count is checked. With a maximum of 4, "20190" fails
    // and leaves at unchanged, so a long run is never split into two numbers.
    size_t end = at;
    int v = 0;
    while (end < t.size() && t[end] >= '0' && t[end] <= '9') v = v * 10 + (t[end++] - '0');
    if (end - at < min || end - at > max) return false;
    at = end;
    out = v;
    return true;
}

}  // namespace

bool ParseDate(const std::string& text, double& day) {
    // Only the program's own forms: a year of two digits or one written last
    // ("15.01.2019") would be read as another year.
    const std::string t = os::TrimWhitespace(text);
    size_t at = 0;
    int y, m, d, hh = 0, mm = 0, ss = 0;
    // The date is four digits, a separator (".", "-" or "/"), a month, the same separator again,
    // and a day. "2019-1-5" passes, while "2019-01/15" fails because the separators differ.
    if (!Digits(t, at, 4, 4, y) || at >= t.size()) return false;
    const char sep = t[at++];
    if (sep != '.' && sep != '-' && sep != '/') return false;
    if (!Digits(t, at, 1, 2, m) || at >= t.size() || t[at++] != sep || !Digits(t, at, 1, 2, d)) return false;
    if (at < t.size()) {
        if (t[at++] != ' ' || !Digits(t, at, 2, 2, hh) || at >= t.size() || t[at++] != ':' ||
            !Digits(t, at, 2, 2, mm))
            return false;
        // The time part is " hh:mm" with an optional ":ss", each part exactly two digits.
        // "2019.01.15 08:30" gives the day number plus EncodeTime(8, 30, 0).
        if (at < t.size() && (t[at++] != ':' || !Digits(t, at, 2, 2, ss))) return false;
        // Nothing may follow the time, so "08:30x" fails. The range checks stop 24:00 from
        // spilling into the next day.
        if (at != t.size() || hh > 23 || mm > 59 || ss > 59) return false;
    }
    if (!os::TryEncodeDate(y, m, d, day)) return false;
    day += os::EncodeTime(hh, mm, ss);
    return true;
}

// --- Variant ---------------------------------------------------------------

const std::string& Variant::Text() const {
    // A function-local static lets non-text values return a valid reference without building a
    // string.
    static const std::string empty;
    return kind() == Kind::Text ? std::get<std::string>(v_) : empty;
}

std::string Variant::ToString() const {
    switch (kind()) {
        case Kind::Null:
            return {};
        case Kind::Text:
            return std::get<std::string>(v_);
        case Kind::Int:
            return std::to_string(std::get<long long>(v_));
        case Kind::Float:
            return FormatFloat(std::get<double>(v_));
        case Kind::Bool:
            return std::get<bool>(v_) ? "True" : "False";
    }
    return {};
}

long long Variant::ToInt() const {
    switch (kind()) {
        case Kind::Null:
            return 0;
        case Kind::Int:
            return std::get<long long>(v_);
        case Kind::Float:
            return RoundToInt(std::get<double>(v_), ToString());
        case Kind::Bool:
            return std::get<bool>(v_) ? 1 : 0;
        // Blank text counts as 0. "12" parses directly. "12,6" fails ParseInt, then reads as 12.6
        // and rounds to 13. Anything else throws.
        case Kind::Text: {
            const std::string& s = std::get<std::string>(v_);
            if (os::TrimWhitespace(s).empty()) return 0;
            long long i;
            if (ParseInt(s, i)) return i;
            double d;
            if (ParseFloat(s, d)) return RoundToInt(d, s);
            throw DatabaseError("Érvénytelen egész szám: '" + s + "'");
        }
    }
    return 0;
}

double Variant::ToDouble() const {
    switch (kind()) {
        case Kind::Null:
            return 0;
        case Kind::Int:
            return static_cast<double>(std::get<long long>(v_));
        case Kind::Float:
            return std::get<double>(v_);
        case Kind::Bool:
            return std::get<bool>(v_) ? 1 : 0;
        case Kind::Text: {
            const std::string& s = std::get<std::string>(v_);
            if (os::TrimWhitespace(s).empty()) return 0;
            double d;
            if (ParseFloat(s, d)) return d;
            // Date text is accepted as its day number, so "2019.01.15" yields a date even though
            // strtod stops after "2019.01".
            if (ParseDate(s, d)) return d;
            throw DatabaseError("Érvénytelen szám: '" + s + "'");
        }
    }
    return 0;
}

bool Variant::ToBool() const {
    switch (kind()) {
        case Kind::Null:
            return false;
        case Kind::Bool:
            return std::get<bool>(v_);
        case Kind::Int:
            return std::get<long long>(v_) != 0;
        case Kind::Float:
            return std::get<double>(v_) != 0;
        case Kind::Text: {
            // Matching is done on trimmed, case-folded text against fixed words. Blank text is
            // false; any other word throws instead of being treated as false.
            std::string s = FoldCase(os::TrimWhitespace(std::get<std::string>(v_)));
            if (s == "true" || s == "t" || s == "i" || s == "1" || s == "y") return true;
            if (s.empty() || s == "false" || s == "f" || s == "n" || s == "0") return false;
            throw DatabaseError("Érvénytelen logikai érték: '" + std::get<std::string>(v_) + "'");
        }
    }
    return false;
}

bool Variant::operator==(const Variant& o) const {
    if (IsNull() || o.IsNull()) return IsNull() && o.IsNull();
    // Null equals only null. If either side is text, both are compared as strings, so 12 equals
    // "12" but not "12,0". Otherwise both are compared as doubles, so the integer 1, the float 1.0
    // and true are all equal.
    if (kind() == Kind::Text || o.kind() == Kind::Text) {
        if (kind() == Kind::Text && o.kind() == Kind::Text) return Text() == o.Text();
        return ToString() == o.ToString();
    }
    return ToDouble() == o.ToDouble();
}

// --- Field types -------------------------------------------------------------

bool IsTextType(FieldType t) {
    return t == FieldType::String || t == FieldType::FixedChar || t == FieldType::WideString ||
           t == FieldType::Guid || t == FieldType::Memo || t == FieldType::FmtMemo;
}
bool IsBlobType(FieldType t) {
    return t == FieldType::Blob || t == FieldType::Memo || t == FieldType::Graphic || t == FieldType::FmtMemo;
}
bool IsIntegerType(FieldType t) {
    return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::Word ||
           t == FieldType::AutoInc || t == FieldType::LargeInt;
}
bool IsDateType(FieldType t) {
    return t == FieldType::Date || t == FieldType::Time || t == FieldType::DateTime;
}
bool IsNumberType(FieldType t) {
    return IsIntegerType(t) || t == FieldType::Float || t == FieldType::Currency || t == FieldType::BCD;
}

const char* FieldTypeName(FieldType t) {
    // Each name sits at its type's numeric value, so this list must follow FieldType's order
    // exactly.
    static const char* names[] = {"Unknown", "String",    "SmallInt",   "Integer",  "Word",    "Boolean",
                                  "Float",   "Currency",  "BCD",        "Date",     "Time",    "DateTime",
                                  "Bytes",   "VarBytes",  "AutoInc",    "Blob",     "Memo",    "Graphic",
                                  "FmtMemo", "FixedChar", "WideString", "LargeInt", "Variant", "Guid"};
    return names[static_cast<int>(t)];
}

// --- Field -------------------------------------------------------------------

namespace {

// A text field whose values are cut to its size.
bool SizedText(FieldType t, int size) {
    // A size of 0 or less means the field has no limit, and values are never cut.
    return size > 0 && (t == FieldType::String || t == FieldType::FixedChar || t == FieldType::WideString);
}

}  // namespace

bool CutsText(const Field& f, const Variant& v) {
    if (v.IsNull() || !SizedText(f.DataType(), f.Size())) return false;
    const std::string s = v.ToString();
    // The value is cut to the field's size with Utf8Left. The result is true when the cut text is
    // shorter than the full text, i.e. when a write would lose characters.
    return os::Utf8Left(s, static_cast<size_t>(f.Size())).size() < s.size();
}

Field::Field(Dataset* dataset, FieldDef def, FieldKind kind)
    : dataset_(dataset), def_(std::move(def)), kind_(kind) {
    Required = def_.required;
}

Variant Field::Value() const { return dataset_->GetFieldValue(*this); }

void Field::SetValue(const Variant& v) { dataset_->SetFieldValue(*this, Convert(v)); }

bool Field::IsNull() const { return Value().IsBlank(); }

// Text, byte and blob types store the value's string, cut to size when SizedText allows. Only the
// remaining types go through the checks for blank text, integers, booleans, dates and numbers
// below.
Variant Field::Convert(const Variant& v) const {
    if (v.IsNull()) return v;
    const FieldType t = def_.type;
    if (IsTextType(t) || t == FieldType::Unknown || t == FieldType::Bytes || t == FieldType::VarBytes ||
        t == FieldType::Blob || t == FieldType::Graphic) {
        std::string s = v.ToString();
        if (SizedText(t, def_.size)) s = os::Utf8Left(s, def_.size);
        return Variant(std::move(s));
    }
    // For non-text fields, blank text means "no value", so clearing an edit box stores null rather
    // than 0.
    if (v.kind() == Variant::Kind::Text && os::TrimWhitespace(v.Text()).empty()) return Variant();
    if (IsIntegerType(t)) return Variant(v.ToInt());
    if (t == FieldType::Boolean) return Variant(v.ToBool());
    if (IsDateType(t)) {
        double d;
        // A date written as text must be in ParseDate's form; a numeric string such as "43480" is
        // refused here. A non-text value is taken as a day number.
        if (v.kind() == Variant::Kind::Text) {
            if (!ParseDate(v.Text(), d)) throw DatabaseError("Érvénytelen dátum: '" + v.Text() + "'");
        } else {
            d = v.ToDouble();
        }
        if (!os::IsValidDayNumber(d)) throw DatabaseError("Érvénytelen dátum: '" + v.ToString() + "'");
        // Date fields drop the time of day: 43480.75 becomes 43480.
        if (t == FieldType::Date) d = std::floor(d);
        return Variant(d);
    }
    if (IsNumberType(t) && v.kind() == Variant::Kind::Text) {
        // A text that reads as a date is no amount (ToDouble's date reading
        // serves date fields and binds).
        double d;
        // strtod also accepts "inf" and "nan", so values that are not finite are refused
        // explicitly.
        if (!ParseFloat(v.Text(), d) || !std::isfinite(d))
            throw DatabaseError("Érvénytelen szám: '" + v.Text() + "'");
        return Variant(d);
    }
    return Variant(v.ToDouble());
}

std::string Field::AsString() const { return Format(def_.type, Value()); }

std::string Field::Format(FieldType type, const Variant& v) {
    if (v.IsNull()) return {};
    switch (type) {
        case FieldType::Date:
            return os::DateToText(v.ToDouble());
        case FieldType::DateTime:
            return os::DateToText(v.ToDouble()) + " " + os::TimeToText(v.ToDouble());
        case FieldType::Time:
            return os::TimeToText(v.ToDouble());
        default:
            return v.ToString();
    }
}

std::string Field::Format(FieldType type, const Variant& v, const std::string& format) {
    const bool number = type == FieldType::Float || type == FieldType::Currency || IsIntegerType(type);
    // A picture applies only to Float, Currency and integer types, using "," as the decimal
    // separator and a blank as the thousands separator. A null value, any other type or an empty
    // picture goes to the plain Format.
    if (format.empty() || !number || v.IsNull()) return Format(type, v);
    // A number by its picture, in the program's Hungarian separators.
    return os::FormatFloat(format, v.ToDouble(), ",", " ");
}

std::string Field::DisplayText() const { return Format(DataType(), Value(), DisplayFormat); }

std::string Field::EditText() const { return Format(DataType(), Value(), EditFormat); }

long long Field::AsInteger() const { return Value().ToInt(); }
double Field::AsFloat() const { return Value().ToDouble(); }
double Field::AsDateTime() const { return Value().ToDouble(); }
bool Field::AsBoolean() const { return Value().ToBool(); }

void Field::SetAsString(const std::string& s) { SetValue(Variant(s)); }
void Field::SetAsInteger(long long v) { SetValue(Variant(v)); }
void Field::SetAsFloat(double v) { SetValue(Variant(v)); }
// On a date-typed field, 0 stores null, so a zero date means "no date" rather than day 0.
void Field::SetAsDateTime(double v) { SetValue(IsDateType(def_.type) && v == 0 ? Variant() : Variant(v)); }
void Field::SetAsBoolean(bool v) { SetValue(Variant(v)); }

}  // namespace db

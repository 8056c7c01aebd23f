/*
 * Maps payroll row column names onto SzamfejtRow members through the kFields table of member
 * pointers, so rows can be read and written by name. Names outside the table go to the row's
 * carried map. RowReader and RowWriter resolve each data column to a kFields index once, at
 * construction, then reuse that for every row. Blank values are skipped in both directions, so
 * empty text, date 0 and unset optionals correspond to blank fields. KeyLess orders rows by
 * employee, month, payment date, code and the two serial numbers.
 */
#include "payroll/engine/ResultRow.h"

#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/os/DayNumber.h"

namespace payroll {
namespace {

using Text = std::string SzamfejtRow::*;
using Int = std::optional<long long> SzamfejtRow::*;
using Num = std::optional<double> SzamfejtRow::*;
using Date = double SzamfejtRow::*;
using Member = std::variant<Text, Int, Num, Date>;

// The variant alternative of `member` picks the conversion used when reading, writing and
// comparing the field.
struct RowField {
    const char* name;
    Member member;
};

// clang-format off
const RowField kFields[] = {
    {"SF_DGTORZSSZAM",  &SzamfejtRow::SF_DGTORZSSZAM},
    {"SF_HONAP",        &SzamfejtRow::SF_HONAP},
    {"SF_KIFIZDAT",     &SzamfejtRow::SF_KIFIZDAT},
    {"SF_JCKOD",        &SzamfejtRow::SF_JCKOD},
    {"SF_SORSZAM",      &SzamfejtRow::SF_SORSZAM},
    {"SF_RJSORSZAM",    &SzamfejtRow::SF_RJSORSZAM},
    {"SF_DGNEV",        &SzamfejtRow::SF_DGNEV},
    {"SF_JCNEV",        &SzamfejtRow::SF_JCNEV},
    {"SF_OSSZEG",       &SzamfejtRow::SF_OSSZEG},
    {"SF_SZHASZAZLEV",  &SzamfejtRow::SF_SZHASZAZLEV},
    {"SF_SZHAKEDVKOD",  &SzamfejtRow::SF_SZHAKEDVKOD},
    {"SF_SZHAKEDVSZAZ", &SzamfejtRow::SF_SZHAKEDVSZAZ},
    {"SF_NAP",          &SzamfejtRow::SF_NAP},
    {"SF_ORA",          &SzamfejtRow::SF_ORA},
    {"SF_TOL",          &SzamfejtRow::SF_TOL},
    {"SF_IG",           &SzamfejtRow::SF_IG},
    {"SF_SZAZALEK",     &SzamfejtRow::SF_SZAZALEK},
    {"SF_MHKOD",        &SzamfejtRow::SF_MHKOD},
    {"SF_MUNKSZAM",     &SzamfejtRow::SF_MUNKSZAM},
    {"SF_GYUJTO",       &SzamfejtRow::SF_GYUJTO},
    {"SF_ADOALAP",      &SzamfejtRow::SF_ADOALAP},
    {"SF_JARALAP",      &SzamfejtRow::SF_JARALAP},
    {"SF_SZAMLA",       &SzamfejtRow::SF_SZAMLA},
    {"SF_JCTIPUS",      &SzamfejtRow::SF_JCTIPUS},
    {"SF_DGMHKOD",      &SzamfejtRow::SF_DGMHKOD},
    {"SF_DGKHKOD",      &SzamfejtRow::SF_DGKHKOD},
    {"SF_DGMNYP",       &SzamfejtRow::SF_DGMNYP},
};
// clang-format on

const RowField* Find(const std::string& name) {
    // Asked for every field of every row a run saves.
    static const std::unordered_map<std::string_view, const RowField*> byName = [] {
        // Built once on first use. The keys are views of the kFields name literals, which live for
        // the whole program.
        std::unordered_map<std::string_view, const RowField*> m;
        for (const RowField& f : kFields) m.emplace(f.name, &f);
        return m;
    }();
    // nullptr tells Get, Set and the reader and writer constructors to use the carried map
    // instead.
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

template <class T>
int CompareOptional(const std::optional<T>& a, const std::optional<T>& b) {
    // An absent value sorts before any present one: (nullopt, 5) gives -1, (5, nullopt) gives 1,
    // and two absent values give 0.
    if (!a || !b) return a ? 1 : (b ? -1 : 0);
    return *a < *b ? -1 : (*b < *a ? 1 : 0);
}

int CompareDate(double a, double b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Empty text and date 0 become a blank Variant, the same as a null field. A present optional
// holding 0 is written as the value 0.
db::Variant KnownValue(const SzamfejtRow& row, const RowField& f) {
    return std::visit(
        [&row](auto m) -> db::Variant {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, Text>) {
                return (row.*m).empty() ? db::Variant() : db::Variant(row.*m);
            } else if constexpr (std::is_same_v<M, Date>) {
                return row.*m == 0 ? db::Variant() : db::Variant(row.*m);
            } else {
                return (row.*m) ? db::Variant(*(row.*m)) : db::Variant();
            }
        },
        f.member);
}

void SetKnown(SzamfejtRow& row, const RowField& f, const db::Variant& value) {
    std::visit(
        [&row, &value](auto m) {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, Text>) {
                row.*m = value.ToString();
            } else if constexpr (std::is_same_v<M, Date>) {
                row.*m = value.ToDouble();
            } else if constexpr (std::is_same_v<M, Int>) {
                row.*m = value.IsBlank() ? std::nullopt : std::optional<long long>(value.ToInt());
            } else {
                row.*m = value.IsBlank() ? std::nullopt : std::optional<double>(value.ToDouble());
            }
        },
        f.member);
}

// A name with no entry reads blank, the same as an empty known field.
db::Variant CarriedValue(const SzamfejtRow& row, const std::string& field) {
    if (row.carried.empty()) return {};
    auto it = row.carried.find(field);
    return it == row.carried.end() ? db::Variant() : it->second;
}

}  // namespace

db::Variant SzamfejtRow::Get(const std::string& field) const {
    const RowField* f = Find(field);
    return f ? KnownValue(*this, *f) : CarriedValue(*this, field);
}

// An unknown name is stored in carried even when the value is blank, so it then exists as an
// entry.
void SzamfejtRow::Set(const std::string& field, const db::Variant& value) {
    const RowField* f = Find(field);
    if (!f) {
        carried[field] = value;
        return;
    }
    SetKnown(*this, *f, value);
}

// Compares field by field in key order; text compares byte by byte. For example, two rows that
// agree up to the code, "280" and "300", order as "280" first.
bool KeyLess(const SzamfejtRow& a, const SzamfejtRow& b) {
    if (int c = a.SF_DGTORZSSZAM.compare(b.SF_DGTORZSSZAM)) return c < 0;
    if (int c = CompareOptional(a.SF_HONAP, b.SF_HONAP)) return c < 0;
    if (int c = CompareDate(a.SF_KIFIZDAT, b.SF_KIFIZDAT)) return c < 0;
    if (int c = a.SF_JCKOD.compare(b.SF_JCKOD)) return c < 0;
    if (int c = CompareOptional(a.SF_SORSZAM, b.SF_SORSZAM)) return c < 0;
    return CompareOptional(a.SF_RJSORSZAM, b.SF_RJSORSZAM) < 0;
}

// Builds the column mapping on every call; for many rows, one RowReader kept across them avoids
// that cost.
SzamfejtRow ReadRow(const db::Dataset& ds) { return RowReader(ds).Read(); }

// Only data-kind fields are mapped. The slot is the field's FieldNo, and known is the kFields
// index, or -1 for a carried field.
RowReader::RowReader(const db::Dataset& ds) {
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const db::Field& f = ds.Fields(i);
        if (f.Kind() != db::FieldKind::Data) continue;
        const RowField* known = Find(f.FieldName());
        columns_.push_back({&f, f.FieldName(), f.FieldNo(), known ? static_cast<int>(known - kFields) : -1});
    }
}

// Built without a dataset: field stays null and slot is the position in the definitions. Only
// Read(Record) and ReadInto can be used with this reader, because Read() dereferences field.
RowReader::RowReader(const db::FieldDefs& columns) {
    for (size_t i = 0; i < columns.size(); ++i) {
        const RowField* known = Find(columns[i].name);
        columns_.push_back({nullptr, columns[i].name, static_cast<int>(i),
                            known ? static_cast<int>(known - kFields) : -1, columns[i].type});
    }
}

SzamfejtRow RowReader::Read() const {
    SzamfejtRow row;
    for (const Column& c : columns_) Take(row, c, c.field->Value());
    return row;
}

// A slot outside the record is skipped, so a shorter record leaves those members as a new row
// holds them.
SzamfejtRow RowReader::Read(const db::Record& values) const {
    SzamfejtRow row;
    for (const Column& c : columns_)
        if (c.slot >= 0 && c.slot < static_cast<int>(values.size())) Take(row, c, values[c.slot]);
    return row;
}

namespace {

// A member set from the statement's cell, as SetKnown sets it from the
// cell's Column value; false for a cell this does not read (a blob, a flag,
// a text in a date field that is no date): it is read through Column.
bool TakeCell(SzamfejtRow& row, const RowField& f, const db::sql::Statement& st, int i, db::FieldType type,
              db::sql::Statement::Cell cell) {
    using Cell = db::sql::Statement::Cell;
    // Returns false to send the cell through Column and SetKnown, the slower general path.
    return std::visit(
        [&](auto m) {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, Text>) {
                if (cell != Cell::Text) return false;
                row.*m = st.Text(i);
            } else if constexpr (std::is_same_v<M, Date>) {
                // A Float cell is taken as the day number itself. A DateText cell is parsed from
                // ISO text, except in a Time field; anything else falls back.
                double day = 0;
                if (cell == Cell::Float)
                    day = st.Float(i);
                else if (cell != Cell::DateText || type == db::FieldType::Time ||
                         !os::IsoToDayNumber(std::string(st.Text(i)), day))
                    return false;
                row.*m = day;
            } else if constexpr (std::is_same_v<M, Int>) {
                if (cell != Cell::Integer) return false;
                row.*m = st.Integer(i);
            } else {
                if (cell != Cell::Float) return false;
                row.*m = st.Float(i);
            }
            return true;
        },
        f.member);
}

}  // namespace

// Null cells leave members untouched, so `row` must be new or passed through Clear first;
// otherwise values from the previous row survive.
void RowReader::ReadInto(const db::sql::Statement& st, SzamfejtRow& row) const {
    for (const Column& c : columns_) {
        const db::sql::Statement::Cell cell = st.CellAs(c.slot, c.type);
        // Null is what a new row holds.
        if (cell == db::sql::Statement::Cell::Null) continue;
        // A cell of the matching kind is stored directly; only a mismatch pays for a Variant.
        if (c.known >= 0 && TakeCell(row, kFields[c.known], st, c.slot, c.type, cell)) continue;
        Take(row, c, st.Column(c.slot, c.type));
    }
}

// Resets only the known members this reader's columns cover, and every carried entry, which brings
// the row back to what ReadInto expects.
void RowReader::Clear(SzamfejtRow& row) const {
    for (const Column& c : columns_) {
        if (c.known < 0) continue;
        std::visit(
            [&row](auto m) {
                using M = decltype(m);
                if constexpr (std::is_same_v<M, Text>)
                    (row.*m).clear();
                else if constexpr (std::is_same_v<M, Date>)
                    row.*m = 0;
                else
                    (row.*m).reset();
            },
            kFields[c.known].member);
    }
    row.carried.clear();
}

// emplace does not overwrite, so a carried name already present keeps its first value.
void RowReader::Take(SzamfejtRow& row, const Column& c, const db::Variant& v) {
    // An empty field is what a new row holds (and a carried one that is
    // not there reads empty): most of a saved row's fields are empty.
    if (v.IsBlank()) return;
    if (c.known >= 0)
        SetKnown(row, kFields[c.known], v);
    else
        row.carried.emplace(c.name, v);
}

void WriteRow(const SzamfejtRow& row, db::Dataset& ds) { RowWriter(ds).Write(row); }

// Resolves the fields the same way as RowReader, keeping the dataset's own field pointer for
// SetValue.
RowWriter::RowWriter(db::Dataset& ds) {
    for (int i = 0; i < ds.FieldCount(); ++i) {
        db::Field& f = ds.Fields(i);
        if (f.Kind() != db::FieldKind::Data) continue;
        const RowField* known = Find(f.FieldName());
        columns_.push_back({&f, known ? static_cast<int>(known - kFields) : -1});
    }
}

// Skips a write only when both the new value and the field are null; a blank value over a filled
// field still sets it, which clears it.
void RowWriter::Write(const SzamfejtRow& row) const {
    for (const Column& c : columns_) {
        db::Variant v =
            c.known >= 0 ? KnownValue(row, kFields[c.known]) : CarriedValue(row, c.field->FieldName());
        // Most of a row's fields are empty, as is a new record's: setting
        // them again was a good part of a group save's time.
        if (v.IsNull() && c.field->Value().IsNull()) continue;
        c.field->SetValue(v);
    }
}

}  // namespace payroll

/*
 * Holds one record's values either in slots ordered by a shared Names index or, for any other
 * name, in a plain map. A FieldValuesReader builds that index only when the field list changes, so
 * every record it reads shares one table. Value and Set look up the slot first and fall back to
 * the map. Equality compares the name order, the slots and the map.
 */
#include "payroll/engine/FieldValues.h"

#include <algorithm>

namespace payroll {

FieldValues FieldValues::FromCurrent(const db::Dataset& ds) { return FieldValuesReader().Read(ds); }

int FieldValues::SlotOf(const std::string& name) const {
    if (!names_) return -1;
    auto it = names_->slot.find(name);
    return it == names_->slot.end() ? -1 : it->second;
}

const db::Variant& FieldValues::Value(const std::string& name) const {
    // A name held nowhere gets a reference to this single static null, so callers never receive a
    // dangling reference.
    static const db::Variant null;
    if (const int slot = SlotOf(name); slot >= 0) return slots_[slot];
    auto it = values_.find(name);
    return it == values_.end() ? null : it->second;
}

bool FieldValues::operator==(const FieldValues& o) const {
    const auto order = [](const FieldValues& v) {
        return v.names_ ? v.names_->order : std::vector<std::string>();
    };
    // The indexes are compared by their name order, not by pointer, so records read by different
    // readers with the same fields can still compare equal.
    return order(*this) == order(o) && slots_ == o.slots_ && values_ == o.values_;
}

void FieldValues::Set(const std::string& name, db::Variant value) {
    if (const int slot = SlotOf(name); slot >= 0)
        slots_[slot] = std::move(value);
    else
        values_[name] = std::move(value);
}

template <class Names, class NameOf>
void FieldValuesReader::Index(const Names& names, NameOf nameOf) {
    // The old index is reused only when its names match the new ones one by one, in order; any
    // difference in count or order builds a fresh index.
    const bool same = names_ && names_->order.size() == names.size() &&
                      std::equal(names.begin(), names.end(), names_->order.begin(),
                                 [&](const auto& f, const std::string& n) { return nameOf(f) == n; });
    if (same) return;
    auto indexed = std::make_shared<FieldValues::Names>();
    for (const auto& f : names) {
        // A name given twice reads as its last field, as it always did.
        indexed->slot[nameOf(f)] = static_cast<int>(indexed->order.size());
        indexed->order.push_back(nameOf(f));
    }
    names_ = std::move(indexed);
}

FieldValues FieldValuesReader::Read(const db::Dataset& ds) {
    std::vector<const db::Field*> fields;
    fields.reserve(ds.FieldCount());
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (ds.Fields(i).Kind() == db::FieldKind::Data) fields.push_back(&ds.Fields(i));
    Index(fields, [](const db::Field* f) -> const std::string& { return f->FieldName(); });
    FieldValues out;
    out.names_ = names_;
    out.slots_.reserve(fields.size());
    for (const db::Field* f : fields) out.slots_.push_back(f->Value());
    return out;
}

FieldValues FieldValuesReader::Read(const db::FieldDefs& columns, const db::Record& values) {
    Index(columns, [](const db::FieldDef& f) -> const std::string& { return f.name; });
    FieldValues out;
    out.names_ = names_;
    // The slots are the row's values by position, so slot i must belong to column i.
    out.slots_ = values;
    return out;
}

}  // namespace payroll

#include "core/TableLoan.h"

#include <algorithm>
#include <exception>

struct TableLoan::Entry {
    db::Dataset* set;
    db::Table* table;  // when the set is a table
    db::Query* query;  // when it is a query
    bool active;
    bool readOnly;
    db::Bookmark bookmark;
    std::string filter;
    bool filtered;
    db::Dataset::FilterHandler onFilter;
    bool handlerChanged = false;
    bool closedByLoan = false;  // the loan closed it to change a setting
    std::string tableName, databaseName, order, sql;
    std::vector<db::Variant> range;  // of a table
    // Fields whose read-only flag the loan changed, with the flag they had.
    std::vector<std::pair<std::string, bool>> fieldFlags;
};

namespace {

// The filter as the entry found it: off first, so a set that was unfiltered
// is not filtered once more on the way.
template <class Entry>
void RestoreFilter(Entry& e) {
    db::Dataset& s = *e.set;
    const bool changed = s.Filter() != e.filter || s.Filtered() != e.filtered || e.handlerChanged ||
                         static_cast<bool>(s.OnFilterRecord) != static_cast<bool>(e.onFilter);
    if (!changed) return;
    s.SetFiltered(false);
    s.SetFilter(e.filter);
    s.OnFilterRecord = e.onFilter;
    s.SetFiltered(e.filtered);
    e.handlerChanged = false;
}

template <class Entry>
bool NeedsReopen(const Entry& e) {
    const db::Dataset& s = *e.set;
    bool differs = s.Active() != e.active || s.ReadOnly != e.readOnly;
    if (e.table)
        differs = differs || e.table->TableName != e.tableName || e.table->DatabaseName != e.databaseName ||
                  e.table->IndexFieldNames != e.order;
    if (e.query) differs = differs || e.query->SQL() != e.sql || e.query->DatabaseName != e.databaseName;
    return differs;
}

template <class Entry>
void GiveBackOne(Entry& e) {
    db::Dataset& s = *e.set;
    for (const auto& [name, flag] : e.fieldFlags)
        if (db::Field* f = s.FindField(name)) f->ReadOnly = flag;
    e.fieldFlags.clear();
    // Found open, closed since by another: that one has given it back
    // already (a pick list freed after its form's tables).
    if (e.active && !s.Active() && !e.closedByLoan) return;
    const bool reopen = NeedsReopen(e);
    if (e.table && e.table->Range() != e.range) {
        // A table opened again takes its range while closed: a range set on
        // it open would find its first record for nothing.
        if (reopen && s.Active()) {
            s.CheckBrowseMode();
            s.Close();
        }
        e.table->SetRange(e.range);
    }
    if (!reopen) {
        RestoreFilter(e);
        return;
    }
    s.Close();
    s.ReadOnly = e.readOnly;
    if (e.table) {
        e.table->TableName = e.tableName;
        e.table->DatabaseName = e.databaseName;
        e.table->IndexFieldNames = e.order;
    }
    if (e.query) {
        if (e.query->SQL() != e.sql) e.query->SetSQL(e.sql);
        e.query->DatabaseName = e.databaseName;
    }
    RestoreFilter(e);
    if (!e.active) return;
    s.Open();
    // Bound controls go on showing the record they showed.
    if (e.bookmark && s.BookmarkValid(e.bookmark)) s.GotoBookmark(e.bookmark);
}

}  // namespace

TableLoan::TableLoan() = default;

TableLoan::~TableLoan() {
    try {
        GiveBack();
    } catch (const std::exception&) {
        // Every component was given back as far as it could be.
    }
}

bool TableLoan::Holds(const db::Dataset& set) const {
    return std::any_of(entries_.begin(), entries_.end(), [&set](const auto& e) { return e->set == &set; });
}

TableLoan::Entry& TableLoan::Record(db::Dataset& set) {
    for (const auto& e : entries_)
        if (e->set == &set) return *e;
    auto e = std::make_unique<Entry>();
    e->set = &set;
    e->table = dynamic_cast<db::Table*>(&set);
    e->query = dynamic_cast<db::Query*>(&set);
    e->active = set.Active();
    e->readOnly = set.ReadOnly;
    if (set.Active() && !set.IsEmpty()) e->bookmark = set.GetBookmark();
    e->filter = set.Filter();
    e->filtered = set.Filtered();
    e->onFilter = set.OnFilterRecord;
    if (e->table) {
        e->range = e->table->Range();
        e->tableName = e->table->TableName;
        e->databaseName = e->table->DatabaseName;
        e->order = e->table->IndexFieldNames;
    }
    if (e->query) {
        e->sql = e->query->SQL();
        e->databaseName = e->query->DatabaseName;
    }
    entries_.push_back(std::move(e));
    return *entries_.back();
}

void TableLoan::Borrow(std::span<const Item> items) {
    const size_t before = entries_.size();
    try {
        for (const Item& item : items) Borrow(*(DM1->*item.table), item.terms);
    } catch (...) {
        try {
            GiveBackTo(before);
        } catch (const std::exception&) {
            // The opening's error is the one to report.
        }
        throw;
    }
}

db::Table& TableLoan::Borrow(db::Table& table, const Terms& terms) {
    const size_t before = entries_.size();
    // Opening the table opens the tables of its lookup fields.
    for (int i = 0; i < table.FieldCount(); ++i)
        if (db::Dataset* source = table.Fields(i).LookupDataSet; source && source != &table) Record(*source);
    Entry& e = Record(table);
    try {
        // Settings read at opening: the table is closed to change them.
        const bool wasActive = table.Active();
        const bool readOnly =
            terms.access == Access::AsItIs ? table.ReadOnly : terms.access == Access::ReadOnly;
        const std::string& order = terms.order ? *terms.order : table.IndexFieldNames;
        const std::string& name = terms.tableName ? *terms.tableName : table.TableName;
        const std::string& database = terms.databaseName ? *terms.databaseName : table.DatabaseName;
        if (readOnly != table.ReadOnly || order != table.IndexFieldNames || name != table.TableName ||
            database != table.DatabaseName) {
            e.closedByLoan = e.closedByLoan || wasActive;
            table.Close();
            table.ReadOnly = readOnly;
            table.IndexFieldNames = std::string(order);
            table.TableName = std::string(name);
            table.DatabaseName = std::string(database);
        }
        if (terms.filter || terms.onFilter) {
            table.SetFiltered(false);
            table.SetFilter(terms.filter.value_or(std::string()));
            table.OnFilterRecord = terms.onFilter;
            e.handlerChanged = true;
            table.SetFiltered(true);
        }
        if (table.Active()) {
            // Found open: read again as an opening would, so what was written
            // since (by another workstation too) is seen; cheap when nothing was.
            if (table.State() == db::DatasetState::Browse) table.Refresh();
            if (terms.range) table.SetRange(*terms.range);
        } else {
            // Closed, the range is taken at the opening.
            if (terms.range) table.SetRange(*terms.range);
            if (terms.open || wasActive) table.Open();
        }
    } catch (...) {
        try {
            GiveBackTo(before);
        } catch (const std::exception&) {
            // The opening's error is the one to report.
        }
        throw;
    }
    return table;
}

db::Query& TableLoan::Borrow(db::Query& query) {
    Record(query);
    return query;
}

db::Dataset& TableLoan::Borrow(db::Dataset& set) {
    Record(set);
    return set;
}

void TableLoan::Filter(db::Dataset& set, const std::string& text) {
    Entry& e = Record(set);
    if (set.Filtered() && set.Filter() == text && !set.OnFilterRecord) return;
    set.SetFiltered(false);
    set.SetFilter(text);
    if (set.OnFilterRecord) {
        set.OnFilterRecord = nullptr;
        e.handlerChanged = true;
    }
    set.SetFiltered(true);
}

void TableLoan::Filter(db::Dataset& set, db::Dataset::FilterHandler handler) {
    Entry& e = Record(set);
    set.SetFiltered(false);
    set.SetFilter("");
    set.OnFilterRecord = std::move(handler);
    e.handlerChanged = true;
    set.SetFiltered(true);
}

void TableLoan::Unfilter(db::Dataset& set) {
    Entry& e = Record(set);
    set.SetFiltered(false);
    set.SetFilter("");
    if (set.OnFilterRecord) {
        set.OnFilterRecord = nullptr;
        e.handlerChanged = true;
    }
}

void TableLoan::Range(db::Table& table, std::vector<db::Variant> values) {
    Record(table);
    table.SetRange(std::move(values));
}

void TableLoan::Refilter(db::Dataset& set) {
    if (!set.Filtered()) return;
    set.SetFiltered(false);
    set.SetFiltered(true);
}

void TableLoan::FieldsReadOnly(db::Dataset& set, const std::vector<std::string>& fields, bool on) {
    Entry& e = Record(set);
    for (const std::string& name : fields) {
        db::Field* f = set.FindField(name);
        if (!f) continue;
        const bool known = std::any_of(e.fieldFlags.begin(), e.fieldFlags.end(),
                                       [&name](const auto& flag) { return flag.first == name; });
        if (!known) e.fieldFlags.emplace_back(name, f->ReadOnly);
        f->ReadOnly = on;
    }
}

void TableLoan::GiveBack() { GiveBackTo(0); }

void TableLoan::GiveBackTo(size_t count) {
    // The data module went first (the program's end): its components with it.
    if (!DM1) {
        entries_.resize(std::min(count, entries_.size()));
        return;
    }
    std::exception_ptr first;
    while (entries_.size() > count) {
        std::unique_ptr<Entry> e = std::move(entries_.back());
        entries_.pop_back();
        try {
            GiveBackOne(*e);
        } catch (...) {
            if (!first) first = std::current_exception();
            // Whatever failed, the component is not left open on the loan's terms.
            try {
                e->set->Close();
            } catch (...) {
            }
        }
    }
    if (first) std::rethrow_exception(first);
}

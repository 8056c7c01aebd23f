#include "payroll/engine/RunLoader.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include "payroll/engine/AbsenceFee.h"
#include "payroll/engine/EmployeeVersions.h"
#include "payroll/engine/Pipeline.h"
#include "platform/db/Engine.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace payroll {
namespace {

std::unique_ptr<db::Table> OpenTable(const std::string& databaseName, const std::string& name,
                                     bool readOnly = true) {
    auto t = std::make_unique<db::Table>();
    t->DatabaseName = databaseName;
    t->TableName = name;
    t->ReadOnly = readOnly;
    t->Open();
    return t;
}

// A value set the loader keeps open and refreshes for every run. A code's
// value is looked up once and kept while the table gives the same rows: a
// group run asks the same few codes of every employee, and each lookup
// was a read of the file.
class TableParameters : public ParameterSource {
public:
    explicit TableParameters(std::shared_ptr<db::Table> table) : table_(std::move(table)), over_(*table_) {}
    std::optional<double> Number(const std::string& code) const override {
        return Kept(numbers_, code, [&] { return over_.Number(code); });
    }
    std::string Text(const std::string& code) const override {
        return Kept(texts_, code, [&] { return over_.Text(code); });
    }
    // Asked only of an employee the run plans no base wage for.
    bool HasCode(const std::string& type, const std::string& value) const override {
        return over_.HasCode(type, value);
    }

private:
    template <class Map, class Read>
    typename Map::mapped_type Kept(Map& kept, const std::string& code, Read read) const {
        if (table_->ContentVersion() != version_) {
            numbers_.clear();
            texts_.clear();
            version_ = table_->ContentVersion();
        }
        auto it = kept.find(code);
        if (it == kept.end()) it = kept.emplace(code, read()).first;
        return it->second;
    }

    std::shared_ptr<db::Table> table_;
    DatasetParameters over_;
    mutable std::unordered_map<std::string, std::optional<double>> numbers_;
    mutable std::unordered_map<std::string, std::string> texts_;
    mutable long long version_ = -1;
};

// The parameters a run asked for and what it was given, so that its save
// compares those alone with the stored value set.
class AskedParameters : public ParameterSource {
public:
    explicit AskedParameters(std::shared_ptr<const ParameterSource> over) : over_(std::move(over)) {}
    std::optional<double> Number(const std::string& code) const override {
        std::optional<double> v = over_->Number(code);
        numbers_.emplace(code, v);
        return v;
    }
    std::string Text(const std::string& code) const override {
        std::string v = over_->Text(code);
        texts_.emplace(code, v);
        return v;
    }
    // Not compared by the save: it changes a message, no row.
    bool HasCode(const std::string& type, const std::string& value) const override {
        return over_->HasCode(type, value);
    }
    // Whether `now` gives each parameter asked for as it was given.
    bool SameIn(const ParameterSource& now) const {
        for (const auto& [code, v] : numbers_)
            if (now.Number(code) != v) return false;
        for (const auto& [code, v] : texts_)
            if (now.Text(code) != v) return false;
        return true;
    }

private:
    std::shared_ptr<const ParameterSource> over_;
    mutable std::map<std::string, std::optional<double>> numbers_;
    mutable std::map<std::string, std::string> texts_;
};

// Reads the table again unless nobody committed to its file since it was
// last read (`last`: its stamp then, taken before that read); gives the
// stamp taken now, before the rows it vouches for. A refresh takes the
// file's lock; a stamp only looks at its header.
std::optional<db::FileStamp> RefreshIfCommitted(db::Table& t, std::optional<db::FileStamp>& last) {
    std::optional<db::FileStamp> now = t.Stamp();
    if (!now || now != last) {
        t.Refresh();
        last = now;
    }
    return now;
}

// The rows of one employee through an SQL statement, so only they are read,
// each made a record as it comes.
std::vector<FieldValues> EmployeeRecords(db::Query& q, FieldValuesReader& reader,
                                         const std::string& employee) {
    q.ParamByName("e").SetAsString(employee);
    std::vector<FieldValues> out;
    q.EachRow([&](const db::Record& values) { out.push_back(reader.Read(q.Columns(), values)); });
    return out;
}

// Read as they come, each into its place at the end of `rows`: a December
// run's year of rows is neither kept twice nor moved.
void ReadSavedRows(db::Query& q, const std::string& employee, int month, std::vector<SzamfejtRow>& rows) {
    q.ParamByName("e").SetAsString(employee);
    q.ParamByName("m").SetAsInteger(month);
    std::optional<RowReader> reader;
    q.EachStatementRow([&](const db::sql::Statement& st) {
        if (!reader) reader.emplace(q.Columns());
        reader->ReadInto(st, rows.emplace_back());
    });
}

// What a run reads of the other months' rows besides their key.
const std::set<std::string> kOtherMonthFields = {"SF_OSSZEG", "SF_NAP", "SF_ORA",
                                                 "SF_TOL",    "SF_IG",  "SF_JARALAP"};

}  // namespace

SzamfejtRow AsOtherMonthRow(const SzamfejtRow& row) {
    SzamfejtRow r;
    r.SF_DGTORZSSZAM = row.SF_DGTORZSSZAM;
    r.SF_HONAP = row.SF_HONAP;
    r.SF_KIFIZDAT = row.SF_KIFIZDAT;
    r.SF_JCKOD = row.SF_JCKOD;
    r.SF_SORSZAM = row.SF_SORSZAM;
    r.SF_RJSORSZAM = row.SF_RJSORSZAM;
    for (const std::string& f : kOtherMonthFields) r.Set(f, row.Get(f));
    return r;
}

// The inputs' tables, in one order with their versions.
enum InputTable { kCompany, kWorkplaces, kPayItems, kCalendar, kValueSet, kStanding, kInputTables };

struct RunInputsAsRead {
    // The versions of the loader's tables when the run's load began.
    std::array<long long, kInputTables> versions{};
    std::string workplaceCode;
    std::optional<FieldValues> workplace;  // its row; none when missing
    std::shared_ptr<const AskedParameters> parameters;
};

// The input tables a loader keeps open, and the versions it last read.
struct RunLoader::Inputs {
    std::array<std::shared_ptr<db::Table>, kInputTables> tables;
    std::array<long long, kInputTables> read;
    // Their files' stamps when they were last refreshed.
    std::array<std::optional<db::FileStamp>, kInputTables> stamps;
    std::map<std::string, FieldValues> workplaceRows;  // MH_KOD -> the row
    Inputs() { read.fill(-1); }
};

// An employee's standing items and saved rows, read through one connection
// for the whole group: the files are attached and the statements prepared
// once, not for every employee.
struct RunLoader::EmployeeQueries {
    db::Session session;
    db::Query standing, history, month, others;
    FieldValuesReader standingReader, historyReader;
    size_t lastRows = 0;  // the last employee's saved rows: room made for as many

    EmployeeQueries(const std::string& alias, const std::string& suffix) {
        for (db::Query* q : {&standing, &history}) {
            q->DatabaseName = alias;
            q->SetSession(&session);
        }
        standing.SetSQL("SELECT * FROM " + db::SqlName("RJogcim" + suffix) +
                        " WHERE RJ_DGTORZSSZAM = :e ORDER BY RJ_JCKOD, RJ_SORSZAM");
        // In filing order, as the history's index on the employee's number
        // gives them.
        history.SetSQL("SELECT * FROM " + db::SqlName("DolgRegi" + suffix) +
                       " WHERE DG_TORZSSZAM = :e ORDER BY DG_SORSZAM, rowid");
        // The run's month whole, and of the year's other rows their key and
        // the amounts a run reads of them (the year's totals, the absence fee's
        // months, the form's last payment date): a December run reads
        // eleven months of them. Both in the key's order.
        const std::string table = "Szamfejt" + suffix;
        std::string primary, rest, key;
        const db::FieldDefs fields = db::ReadTableStructure(alias, table, &primary);
        const std::vector<std::string> keys = db::Dataset::SplitFieldNames(primary);
        for (const db::FieldDef& f : fields)
            if (kOtherMonthFields.count(f.name) || std::find(keys.begin(), keys.end(), f.name) != keys.end())
                rest += (rest.empty() ? "" : ", ") + db::SqlName(f.name);
        for (const std::string& k : keys) key += (key.empty() ? "" : ", ") + db::SqlName(k);
        for (db::Query* q : {&month, &others}) {
            q->DatabaseName = alias;
            q->SetSession(&session);
        }
        month.SetSQL("SELECT * FROM " + db::SqlName(table) +
                     " WHERE SF_DGTORZSSZAM = :e AND SF_HONAP = :m ORDER BY " + key);
        others.SetSQL("SELECT " + rest + " FROM " + db::SqlName(table) +
                      " WHERE SF_DGTORZSSZAM = :e AND SF_HONAP IS NOT :m ORDER BY " + key);
    }
};

RunLoader::RunLoader(RunLoaderSettings settings)
    : settings_(std::move(settings)), inputs_(std::make_unique<Inputs>()) {
    const std::string& alias = settings_.alias;
    const std::string suffix = "_" + settings_.companyCode;
    shared_.year = settings_.year;
    auto& t = inputs_->tables;
    t[kCompany] = OpenTable(alias, "Cegek");
    t[kWorkplaces] = OpenTable(alias, "MHely" + suffix);
    t[kPayItems] = OpenTable(alias, "Jogcim" + suffix);
    t[kCalendar] = OpenTable(alias, "Naptar");
    t[kValueSet] = OpenTable(alias, "Ertekkeszlet" + suffix);
    t[kStanding] = OpenTable(alias, "RJogcim" + suffix);
    valueSet_ = t[kValueSet];
    employees_ = OpenTable(alias, "Dolgozo" + suffix);
    queries_ = std::make_unique<EmployeeQueries>(alias, suffix);
    shared_.parameters = std::make_shared<TableParameters>(valueSet_);
    // Their row ids read now, so that a refresh of an unchanged table reads
    // nothing again.
    for (const auto& table : t) table->RecordCount();
    RefreshInputs();
    employeeTables_ = EmployeeTablesOf(alias, employees_->TableName, "DolgRegi" + suffix);
    self_ = std::make_shared<const RunLoader*>(this);
}

RunLoader::~RunLoader() = default;

void RunLoader::RefreshInputs() const {
    Inputs& in = *inputs_;
    // Whether the table changed since it was last read; read again then.
    const auto changed = [&in](InputTable which) {
        db::Table& t = *in.tables[which];
        RefreshIfCommitted(t, in.stamps[which]);
        if (t.ContentVersion() == in.read[which]) return false;
        in.read[which] = t.ContentVersion();
        return true;
    };
    if (changed(kCompany)) {
        db::Table& cegek = *in.tables[kCompany];
        shared_.company = cegek.Locate("CG_KOD", db::Variant(settings_.companyCode))
                              ? FieldValues::FromCurrent(cegek)
                              : FieldValues();
    }
    if (changed(kWorkplaces)) {
        db::Table& mhely = *in.tables[kWorkplaces];
        FieldValuesReader reader;
        in.workplaceRows.clear();
        shared_.workplaces.clear();
        for (mhely.First(); !mhely.Eof(); mhely.Next()) {
            const std::string code = mhely.FieldByName("MH_KOD").AsString();
            in.workplaceRows[code] = reader.Read(mhely);
            shared_.workplaces[code] = mhely.FieldByName("MH_KHKOD").AsString();
        }
    }
    if (changed(kPayItems)) {
        db::Table& jogcim = *in.tables[kPayItems];
        FieldValuesReader reader;
        shared_.catalogue = {};
        auto& catalogue = shared_.catalogue.Edit();
        for (jogcim.First(); !jogcim.Eof(); jogcim.Next())
            catalogue[jogcim.FieldByName("JC_KOD").AsString()] = reader.Read(jogcim);
    }
    if (changed(kCalendar)) {
        db::Table& naptar = *in.tables[kCalendar];
        std::vector<db::Field*> columns;
        columns.push_back(&naptar.FieldByName("NT_ERTEK"));
        for (int i = 1; i <= 9; ++i) columns.push_back(&naptar.FieldByName("NT_ERTEK" + std::to_string(i)));
        shared_.calendar = {};
        auto& calendar = shared_.calendar.Edit();
        for (naptar.First(); !naptar.Eof(); naptar.Next()) {
            CalendarDay d;
            d.month = static_cast<int>(naptar.FieldByName("NT_HONAP").AsInteger());
            d.day = static_cast<int>(naptar.FieldByName("NT_NAP").AsInteger());
            d.date = naptar.FieldByName("NT_DATUM").AsDateTime();
            for (size_t i = 0; i < columns.size(); ++i) d.values[i] = columns[i]->AsString();
            calendar.push_back(std::move(d));
        }
    }
    // The value set is looked up by code as the run asks (TableParameters
    // reads it again once changed); the standing items are read for each
    // employee: only their versions are kept.
    changed(kValueSet);
    changed(kStanding);
}

void RunLoader::RefuseInputsChanged(const RunContext& ctx) const {
    if (!ctx.inputsAsRead) return;
    const RunInputsAsRead& read = *ctx.inputsAsRead;
    RefreshInputs();
    const Inputs& in = *inputs_;
    const auto changed = [&](InputTable which) { return in.read[which] != read.versions[which]; };
    // Only the items the run looked up: a change elsewhere in the catalogue
    // is none of its business. Named by the first code that differs, with
    // the name the run knew.
    if (changed(kPayItems) && ctx.payItemsRead)
        for (const auto& [code, was] : ctx.payItemsRead->InCodeOrder()) {
            const FieldValues* now = shared_.PayItem(code);
            if (was && now ? *was == *now : was == now) continue;
            throw InputChangedMeanwhileError(
                "A(z) " + code + " kódú jogcím (" + (was ? was : now)->Text("JC_NEV") + ") adatait",
                was && !now);
        }
    if (changed(kStanding) && EmployeeRecords(queries_->standing, queries_->standingReader,
                                              ctx.employee.Text("DG_TORZSSZAM")) != ctx.standingItems)
        throw InputChangedMeanwhileError("A dolgozó rendszeres jogcímeit");
    if (changed(kCompany) && shared_.company != ctx.company)
        throw InputChangedMeanwhileError("A cég adatait");
    if (changed(kWorkplaces)) {
        const auto now = in.workplaceRows.find(read.workplaceCode);
        if ((now == in.workplaceRows.end()) != !read.workplace ||
            (read.workplace && *read.workplace != now->second))
            throw InputChangedMeanwhileError("A(z) " + read.workplaceCode + " kódú munkahely adatait");
    }
    if (changed(kCalendar) && *ctx.calendar != *shared_.calendar)
        throw InputChangedMeanwhileError("A naptárat");
    if (changed(kValueSet) && read.parameters && !read.parameters->SameIn(*shared_.parameters))
        throw InputChangedMeanwhileError("Az értékkészlet paramétereit");
}

RunContext RunLoader::Load(const std::string& employee, int month, double paymentDate) const {
    // The inputs and the employee record as the tables hold them when the
    // run starts (another workstation may have changed them).
    RefreshInputs();
    RunContext ctx = shared_;
    ctx.payItemsRead = std::make_shared<PayItemsRead>(ctx.catalogue);
    // Stamped before they are read, so a stamp is never newer than the rows.
    const std::optional<db::FileStamp> recordStamp = RefreshIfCommitted(*employees_, employeesStamp_);
    const std::optional<db::FileStamp> historyStamp = HistoryStamp(*employeeTables_);
    ctx.month = month;
    ctx.paymentDate = paymentDate;
    if (!employees_->Locate("DG_TORZSSZAM", db::Variant(employee)))
        throw CalculationError("Nem található a(z) " + employee + " törzsszámú dolgozó!");
    ctx.employee = employeeReader_.Read(*employees_);
    // The month is run with the version of the record valid in it. Only the
    // employee's versions are read, through the history's index on his
    // number, in one statement.
    std::vector<FieldValues> versions = EmployeeRecords(queries_->history, queries_->historyReader, employee);
    // As read, before the month's version takes the record's place.
    ctx.employeeAsRead = {employees_->DatabaseName,
                          employees_->TableName,
                          "DolgRegi_" + settings_.companyCode,
                          ctx.employee,
                          std::move(versions),
                          recordStamp,
                          historyStamp,
                          employeeTables_};
    SetEmployeeVersions(ctx, ctx.employeeAsRead.history);
    ctx.standingItems = EmployeeRecords(queries_->standing, queries_->standingReader, employee);
    auto asRead = std::make_shared<RunInputsAsRead>();
    asRead->versions = inputs_->read;
    asRead->workplaceCode = ctx.employee.Text("DG_MHKOD");
    if (const auto w = inputs_->workplaceRows.find(asRead->workplaceCode); w != inputs_->workplaceRows.end())
        asRead->workplace = w->second;
    auto asked = std::make_shared<AskedParameters>(shared_.parameters);
    asRead->parameters = asked;
    ctx.parameters = std::move(asked);
    ctx.inputsAsRead = std::move(asRead);
    ctx.refuseInputsChanged = [loader = std::weak_ptr<const RunLoader*>(self_)](const RunContext& c) {
        const std::shared_ptr<const RunLoader*> alive = loader.lock();
        if (!alive) throw std::logic_error("The loader of a run was gone before its save");
        (*alive)->RefuseInputsChanged(c);
    };
    ctx.savedRows = SavedRows(employee, month);

    // Last year's rows only when the file is there; read once, when first asked for.
    const std::string table = PreviousYearPayrollTable(ctx.company);
    std::string folder;
    if (!table.empty() && db::Engine::IsAlias(settings_.previousYearAlias))
        folder = db::Engine::AliasPath(settings_.previousYearAlias);
    if (!folder.empty() && db::TableExists(folder, table)) {
        auto cache = std::make_shared<std::optional<std::vector<SzamfejtRow>>>();
        ctx.previousYearRows = [folder, table, employee, cache]() -> std::optional<std::vector<SzamfejtRow>> {
            if (!*cache) *cache = ReadPayrollRows(folder, table, employee);
            return *cache;
        };
    }
    return ctx;
}

std::vector<SzamfejtRow> RunLoader::SavedRows(const std::string& employee, int month) const {
    // One list in the key's order, as the table holds them: the other
    // months' rows, and the month's whole before the first later month's.
    std::vector<SzamfejtRow> own;
    ReadSavedRows(queries_->month, employee, month, own);
    std::vector<SzamfejtRow> rows;
    rows.reserve(std::max(queries_->lastRows, own.size()) + 64);
    ReadSavedRows(queries_->others, employee, month, rows);
    const auto later = std::find_if(rows.begin(), rows.end(), [month](const SzamfejtRow& r) {
        return r.SF_HONAP && *r.SF_HONAP > month;
    });
    rows.insert(later, std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    queries_->lastRows = rows.size();
    return rows;
}

std::vector<SzamfejtRow> ReadPayrollRows(const std::string& databaseName, const std::string& tableName,
                                         const std::string& employee) {
    // Through the key: the employee's rows, not the year's of the company.
    db::Table t;
    t.DatabaseName = databaseName;
    t.TableName = tableName;
    t.ReadOnly = true;
    t.SetRange({db::Variant(employee)});
    t.Open();
    std::vector<SzamfejtRow> rows;
    const RowReader reader(t);
    for (; !t.Eof(); t.Next()) rows.push_back(reader.Read());
    return rows;
}

}  // namespace payroll

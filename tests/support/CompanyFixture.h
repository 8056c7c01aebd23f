// Companies for tests, made the way the company register leaves them: the
// company's row in Cegek and its core tables copied from the templates.
// Header-only: it needs the core library, which tests/support does not link.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CegTablak.h"
#include "core/DataModule1.h"
#include "core/SegedUnitDb.h"
#include "core/StartValues.h"
#include "core/TableCatalog.h"
#include "core/TableLayouts.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "support/TestSupport.h"

namespace testsupport {

// Fills a table of the current year in one transaction: one sync, not one a
// row.
template <class Fill>
void WriteTable(const std::string& name, Fill fill) {
    db::Table t;
    t.DatabaseName = AktualisAlias;
    t.TableName = name;
    db::Transaction tx{&t};
    t.Open();
    fill(t);
    tx.Commit();
    t.Close();
}

// Fills every empty required field of the current record with a plain value.
inline void FillRequired(db::Table& t) {
    const TableLayout* layout = FindTableLayout(t.TableName);
    if (!layout) return;
    for (const FieldLayout& f : layout->fields) {
        if (!f.required || !t.FieldByName(f.name).IsNull()) continue;
        switch (f.type) {
            case db::FieldType::String:
                t.FieldByName(f.name).SetAsString("1");
                break;
            case db::FieldType::Date:
                t.FieldByName(f.name).SetAsDateTime(43466);
                break;
            default:
                t.FieldByName(f.name).SetAsInteger(1);
                break;
        }
    }
}

// The company's row in the company register, the other required fields plain
// (the tax number too, unless given).
inline void AddCompanyRow(const std::string& code, const std::string& name, const std::string& shortName,
                          const std::string& taxNumber = {}) {
    db::Table cegek;
    cegek.DatabaseName = AktualisAlias;
    cegek.TableName = "Cegek";
    cegek.Open();
    cegek.Append();
    cegek.FieldByName("CG_KOD").SetAsString(code);
    cegek.FieldByName("CG_NEV").SetAsString(name);
    cegek.FieldByName("CG_RNEV").SetAsString(shortName);
    if (!taxNumber.empty()) cegek.FieldByName("CG_ADOSZAM").SetAsString(taxNumber);
    FillRequired(cegek);
    cegek.Post();
    cegek.Close();
}

inline void MakeCompany(const std::string& code, const std::string& name, const std::string& shortName) {
    AddCompanyRow(code, name, shortName);
    CegTablakLetrehozasa(code);
}

// Makes a company as the company register saves a new one: the mark, the
// row, the table set, then the mark removed; `afterRow` runs between the row
// and the tables (a crash trial stops there).
inline void RegisterNewCompany(const std::string& code, const std::string& name,
                               const std::function<void()>& afterRow = {}) {
    CegLetrehozasJelIr(code);
    AddCompanyRow(code, name, name);
    if (afterRow) afterRow();
    CegTablakLetrehozasa(code);
    CegLetrehozasJelTorol(code);
}

// Whether a backup would take the data folder's gate at once: no company
// being made nor save holds it, in this process or another.
inline bool DataFolderGateFree() {
    const int wait = db::FolderGate::Wait();
    db::FolderGate::SetWait(0);
    bool free = true;
    try {
        const db::FolderGate copy(AliasUtvonal(AktualisAlias), db::FolderGate::Copy);
    } catch (const db::EngineError&) {
        free = false;
    }
    db::FolderGate::SetWait(wait);
    return free;
}

// Makes table `name` ("Cegek", "Dolgozo_005" ...) in last year's folder
// `folder` unless it is there: this year's layout with no field required,
// the employee tables with last year's DG_EHOLEV in place of DG_SZHALEV.
inline void LastYearTable(const std::string& folder, const std::string& name) {
    db::Table t;
    t.DatabaseName = folder;
    t.TableName = name;
    if (t.Exists()) return;
    const TableLayout& layout = *FindTableLayout(name);
    db::FieldDefs defs;
    for (const db::FieldDef& f : layout.FieldDefs())
        if (f.name == "DG_SZHALEV")
            defs.push_back({"DG_EHOLEV", db::FieldType::String, 1});
        else
            defs.push_back({f.name, f.type, f.size, false});
    t.SetFieldDefs(defs);
    if (layout.primaryIndex) {
        std::string key;
        for (const std::string& k : layout.key) key += (key.empty() ? "" : ";") + k;
        t.PrimaryIndexFields = key;
    }
    t.CreateTable();
}

// Appends a row of `values` to table `name` of last year's folder `folder`,
// made on first use as LastYearTable makes it; other required fields get
// plain values.
inline void LastYearRow(const std::string& folder, const std::string& name,
                        const std::vector<std::pair<const char*, db::Variant>>& values) {
    LastYearTable(folder, name);
    db::Table t;
    t.DatabaseName = folder;
    t.TableName = name;
    t.Open();
    t.Append();
    for (auto& [field, v] : values) t.FieldByName(field).SetValue(v);
    FillRequired(t);
    t.Post();
}

// The mark a program killed while making company `code` leaves: written by a
// process that is gone, so no live process holds it.
inline void AbandonedCreationMark(const std::string& code) {
    const pid_t child = fork();
    if (child == 0) {
        try {
            CegLetrehozasJelIr(code);
        } catch (...) {
            _exit(1);
        }
        _exit(0);  // never back into the test runner
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the creation mark of " + code + " was not written");
}

// Another workstation making company `code`: a child process that writes the
// creation mark (holding it while it lives), runs `more` (the row, the
// tables), and then waits until it is killed (Kill(), or the object's end),
// its company part-made. Ready() once the mark and `more` are done.
class CompanyInTheMaking : public OtherProcess {
public:
    explicit CompanyInTheMaking(const std::string& code, const std::function<void()>& more = {})
        : OtherProcess([code, more](const std::function<void()>& ready) {
              CegLetrehozasJelIr(code);
              if (more) more();
              ready();
          }) {}
};

// Appends employees (id, name) to the open employee table; the other
// required fields get plain values.
inline void AddEmployees(db::Table& employees, const std::vector<std::pair<const char*, const char*>>& rows) {
    for (auto [id, name] : rows) {
        employees.Append();
        employees.FieldByName("DG_TORZSSZAM").SetAsString(id);
        employees.FieldByName("DG_NEV").SetAsString(name);
        FillRequired(employees);
        employees.Post();
    }
    employees.First();
}

// Writes the year's folder as PrepareYearFolder leaves it, with a company
// made in it as MakeCompany does when `code` is given. Making them took most
// of a short test's time and always gives the same files, so a process makes
// each kind once, under a home of its own, and keeps their bytes for the
// tests after.
inline void WritePreparedYearFolder(const std::string& code = "", const std::string& name = "",
                                    const std::string& shortName = "") {
    namespace fs = std::filesystem;
    static std::map<std::string, std::map<std::string, std::string>> kept;  // relative path -> bytes
    const std::string key = code + '\t' + name + '\t' + shortName;
    auto files = kept.find(key);
    if (files == kept.end()) {
        std::map<std::string, std::string> made;
        {
            TempHome own;
            AliasLetrehoz(AktualisAlias, EvKonyvtar());
            PrepareYearFolder(AktualisAlias);
            if (!code.empty()) MakeCompany(code, name, shortName);
            for (const fs::directory_entry& e : fs::recursive_directory_iterator(EvKonyvtar()))
                if (e.is_regular_file())
                    made[fs::relative(e.path(), EvKonyvtar()).string()] = ReadBytes(e.path().string());
        }
        files = kept.emplace(key, std::move(made)).first;
    }
    fs::create_directories(EvKonyvtar());
    for (const auto& [file, bytes] : files->second) WriteBytes(EvKonyvtar() + "/" + file, bytes);
}

// A year folder prepared by the program under the year's alias, and a data
// module pointed at it.
class YearFolderTest : public HomeTest {
protected:
    void SetUp() override { SetUpYearFolder(); }
    void TearDown() override { DM1 = nullptr; }

    // The folder, with a company made in it when `code` is given.
    void SetUpYearFolder(const std::string& code = "", const std::string& name = "",
                         const std::string& shortName = "") {
        AliasLetrehoz(AktualisAlias, EvKonyvtar());
        WritePreparedYearFolder(code, name, shortName);
        dm = std::make_unique<TDM1>();
        DM1 = dm.get();
        dm->SetDatabaseName(AktualisAlias);
    }

    std::unique_ptr<TDM1> dm;
};

// The year folder with the sample company "001", the data module on its tables.
class CompanyTest : public YearFolderTest {
protected:
    void SetUp() override {
        SetUpYearFolder("001", "Minta Kft", "Minta");
        dm->SetCompanyTableNames("001");
    }
};

}  // namespace testsupport

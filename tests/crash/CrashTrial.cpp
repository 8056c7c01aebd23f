// The program's save paths, run so that scripts/crash-trials.sh can kill them
// at random moments, and the check of what a killed run left:
//   crash_trial prepare <kind>   the data folder under $HOME before the run
//   crash_trial run <kind>       the save path; "<HOME>/started" marks its start
//   crash_trial snapshot <kind>  what the data folder holds, one line a unit
//   crash_trial check <kind> <before> <after>
//                                the start-up's recovery, then every table file
//                                sound and every unit as before or as after
//   crash_trial startup <kind> [ms]
//                                the start-up's recovery of another copy of
//                                the program, `ms` after the run's start:
//                                what it says of restores, one line each
// Kinds: payroll (the month of 50 employees saved one by one), marks (their
// April saved one by one, each with the mark it puts on the saved March),
// employee (their records changed from 15 March one by one, as the employee
// form saves them: the record, its history row and March's mark), backup,
// restore (company 001 from an archive), fullrestore (the whole folder from
// it, while the script starts another copy of the program), company (a new
// company 002),
// takeover (company 002 taken over from the other program's files by the
// company register, whole or not at all), mab (company 003's 1908M totals of
// March built again after a payroll change that alters every sheet: whole or
// absent, never half-done), switch (company 001 selected for the first time:
// its optional and declaration tables made from their templates).
// lastyear: company 006 of last year's folder carried over by the company
// register ("Egy cégre"), whole or not at all.
// fileset: the three files of a data supply written over their old ones as
// one set, killed at the step $CRASH_STEP names (the script tries each in
// turn): after the start-up all three old or all three new, nothing else
// beside them, and what the start-up says of them true.
// beside: no kill; "run beside" commits over twenty tables at once in a loop
// while "check beside <tries>" backs the folder up that many times: each
// archive holds one commit in every table, never some tables before and the
// rest after one.
//   crash_trial backups <kind>   backs the folder up again and again until
//                                "<HOME>/stop" appears, beside a run of a
//                                company kind (company, lastyear, takeover)
//                                that the script kills, and after the kill
//   crash_trial archives <kind> <before> <after>
//                                every archive those backups took, restored
//                                into a scratch folder: each company in it
//                                whole (every unit as before or every one as
//                                after the run); a half-made company refuses
//                                the backup instead
//   crash_trial restorebeside <kind> <ms>
//                                the whole folder restored from the prepared
//                                archive `ms` after a run of a company kind
//                                started in another process (at once: -1)
//   crash_trial crossed <kind>   the start-up's recovery after both, then: no
//                                table of a code without its register row,
//                                the company made whole or absent, one said
//                                to be made there (or taken away whole by the
//                                restore after it), every error naming the
//                                other side
// A restore ends whole or not at all, and what is said of it is true: the
// start-up's message (of the check's recovery and of the copy started
// meanwhile) and the restore's own success, which counts every table.
// After the recovery no temporary table or journal of a gone table is left,
// and nothing of the run in the temporary folder ($TMPDIR), the memory file
// system the backup copies into ($CRASH_SHM, a folder of the trials' own),
// the backup folders but the archives, or the data folder but its tables.
#include <sqlite3.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backup/DataFolderBackup.h"
#include "backup/zip/UnZipper.h"
#include "backup/zip/ZipSupport.h"
#include "backup/zip/Zipper.h"
#include "core/CegKival.h"
#include "core/CegTablak.h"
#include "core/DataModule1.h"
#include "core/SegedUnitDb.h"
#include "core/StartValues.h"
#include "core/SzamfejtettHonapok.h"
#include "core/TableCatalog.h"
#include "core/helpers/KimenetiMappa.h"
#include "datasupply/AdatszolgFajl.h"
#include "masterdata/DolgozoValtozatok.h"
#include "masterdata/DravikAtvetel.h"
#include "masterdata/TorzskezCegek.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/DayNumber.h"
#include "platform/os/FileSet.h"
#include "platform/os/System.h"
#include "platform/os/TempDir.h"
#include "platform/ui/DialogScript.h"
#include "support/CompanyFixture.h"
#include "support/DravikFiles.h"
#include "support/TestCompany.h"
#include "tax/monthly/MABOsszesit.h"

namespace {

namespace fs = std::filesystem;

const int kEmployees = 50;

std::string Home() { return std::getenv("HOME"); }
std::string Data() { return AliasUtvonal(AktualisAlias); }
std::string Archive() { return Home() + "/backup/company.zip"; }
std::string FullArchive() { return Home() + "/backup/prepared.zip"; }
// What a company kind's run said ("ok", or "error <message>"), what a
// restore beside it said, and how the company made stood when the restore held
// the folder for its swap.
std::string Made() { return Home() + "/made"; }
std::string Restored() { return Home() + "/restored"; }
std::string AtSwap() { return Home() + "/atswap"; }

std::string Id(int i) {
    char id[12];
    std::snprintf(id, sizeof id, "%011d", i + 1);
    return id;
}

// Rows of a statement as one text, and whether it ran.
bool Rows(sqlite3* db, const std::string& sql, std::string& out) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const unsigned char* v = sqlite3_column_text(st, c);
            out += v ? reinterpret_cast<const char*>(v) : "\x01";
            out += '\t';
        }
        out += '\n';
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// Opens a table file read-write, so a journal a killed writer left is rolled
// back as any later opening would.
sqlite3* OpenFile(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    return db;
}

std::vector<std::string> TableFiles(const std::string& folder = Data()) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".DB") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The rows of a table file (holding `table`) that the kind's units split by
// employee, the employee's number first; "" when the file is one unit.
std::string EmployeeRows(const std::string& kind, const std::string& name, const std::string& table) {
    const bool payroll = kind == "payroll" || kind == "marks" || kind == "employee";
    const std::string from = " FROM \"" + table + "\" ORDER BY ";
    if (payroll && name == "Szamfejt_001.DB")
        return "SELECT SF_DGTORZSSZAM, SF_HONAP, SF_KIFIZDAT, SF_SORSZAM, SF_JCKOD, SF_OSSZEG, "
               "SF_USERMODIFYDATE IS NOT NULL" +
               from + "SF_DGTORZSSZAM, SF_HONAP, SF_KIFIZDAT, SF_SORSZAM, SF_JCKOD";
    if (kind == "employee" && name == "Dolgozo_001.DB")
        return "SELECT DG_TORZSSZAM, *" + from + "DG_TORZSSZAM";
    if (kind == "employee" && name == "DolgRegi_001.DB")
        return "SELECT DG_TORZSSZAM, *" + from + "DG_TORZSSZAM, DG_SORSZAM";
    return "";
}

// Every unit of the data folder (or of `folder`) and a digest of what it holds: a table file
// each, but for the payroll paths one employee each (the employee's payroll
// rows and their marks, for the employee form's save also the employee's
// record and history rows).
std::map<std::string, std::string> Snapshot(const std::string& kind, const std::string& folder = Data()) {
    std::map<std::string, std::string> units;
    std::map<std::string, std::string> byEmployee;
    bool split = false;
    for (const std::string& name : TableFiles(folder)) {
        sqlite3* db = OpenFile(folder + "/" + name);
        std::string rows;
        std::string tables;
        if (!db || !Rows(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", tables)) {
            units["file " + name] = "unreadable";
            sqlite3_close(db);
            continue;
        }
        const std::string table = tables.substr(0, tables.find('\t'));
        if (const std::string sql = EmployeeRows(kind, name, table); !sql.empty()) {
            split = true;
            std::string all;
            Rows(db, sql, all);
            for (size_t at = 0; at < all.size();) {
                const size_t end = all.find('\n', at);
                const std::string line = all.substr(at, end - at + 1);
                byEmployee[line.substr(0, line.find('\t'))] += name + '\t' + line;
                at = end + 1;
            }
        } else {
            Rows(db, "SELECT * FROM \"" + table + "\" ORDER BY rowid", rows);
            units["file " + name] = std::to_string(std::hash<std::string>{}(rows));
        }
        sqlite3_close(db);
    }
    if (split)
        for (int i = 0; i < kEmployees; ++i)
            units["employee " + Id(i)] = std::to_string(std::hash<std::string>{}(byEmployee[Id(i)]));
    return units;
}

void WriteSnapshot(const std::map<std::string, std::string>& units) {
    for (const auto& [unit, digest] : units) std::cout << unit << '\t' << digest << '\n';
}

std::map<std::string, std::string> ReadSnapshot(const std::string& path) {
    std::map<std::string, std::string> units;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.rfind('\t');
        units[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return units;
}

// How the units of `now` stand against a run's units before and after it:
// how many of those the run changes are as before and as after, and the
// first unit that is neither ("" when none is).
struct Standing {
    int old = 0, renewed = 0;
    std::string neither;
};
Standing Compare(const std::map<std::string, std::string>& before,
                 const std::map<std::string, std::string>& after,
                 const std::map<std::string, std::string>& now) {
    std::set<std::string> units;
    for (const auto* s : {&before, &after, &now})
        for (const auto& [unit, digest] : *s) units.insert(unit);
    Standing standing;
    for (const std::string& unit : units) {
        auto at = [&](const std::map<std::string, std::string>& s) {
            auto it = s.find(unit);
            return it == s.end() ? std::string("absent") : it->second;
        };
        const std::string n = at(now);
        if (n != at(before) && n != at(after)) {
            standing.neither = unit;
            return standing;
        }
        if (at(before) != at(after)) (n == at(before) ? standing.old : standing.renewed)++;
    }
    return standing;
}

// The archive's tables matching `pattern` ("*.DB") of the data folder,
// extracted into `folder`.
void ExtractTables(const std::string& archive, const std::string& pattern, const std::string& folder) {
    std::string stored = StoredDataFolder(Data());
    UnixToDosSlashes(stored);
    TUnZipper unzipper;
    unzipper.SetZipName(archive);
    unzipper.FilesList = {stored + "\\" + pattern};
    unzipper.SetDestDir(folder);
    unzipper.OverwriteMode = Always;
    unzipper.SetMultiMode(mmNone);
    unzipper.ExtractFiles();
}

void SetStanding(int amount) {
    db::Table t;
    t.DatabaseName = AktualisAlias;
    t.TableName = "RJogcim_001";
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
        if (t.FieldByName("RJ_JCKOD").AsString() == "120") {
            t.Edit();
            t.FieldByName("RJ_OSSZEG").SetAsFloat(amount);
            t.Post();
        }
}

void SavePayroll() {
    payroll::RunLoader loader({AktualisAlias, "TR18", "001", 2019});
    db::Table table;
    table.DatabaseName = AktualisAlias;
    table.TableName = "Szamfejt_001";
    for (int i = 0; i < kEmployees; ++i)
        enginetest::RunAndSave(loader, table, Id(i), 3, os::EncodeDate(2019, 4, 10));
}

void Started() { std::ofstream(Home() + "/started") << "started\n"; }

// April of each employee saved with the mark it puts on the saved March, in
// the save's one commit, as the payroll form saves a row dated into March.
void SavePayrollWithMarks() {
    payroll::RunLoader loader({AktualisAlias, "TR18", "001", 2019});
    db::Table table;
    table.DatabaseName = AktualisAlias;
    table.TableName = "Szamfejt_001";
    for (int i = 0; i < kEmployees; ++i) {
        payroll::RunContext ctx = loader.Load(Id(i), 4, os::EncodeDate(2019, 5, 10));
        ctx.HonapSzamfejtve = payroll::MonthAlreadyComputed(ctx);
        payroll::PayrollRun run(ctx);
        payroll::Szamf(run);
        payroll::SaveRun(run, table, nullptr, [i](db::Table& t) { UjraszamolandoJeloles(t, Id(i), {3}); });
    }
}

// Each employee's base wage raised from 15 March as the employee form saves
// it: the record, the history row of the version before and the mark of the
// saved March, in one commit.
void ChangeEmployees() {
    TDM1 dm;
    DM1 = &dm;
    dm.SetDatabaseName(AktualisAlias);
    dm.SetCompanyTableNames("001");
    {
        db::Table dolgozo, dolgRegi;
        dolgozo.DatabaseName = dolgRegi.DatabaseName = AktualisAlias;
        dolgozo.TableName = "Dolgozo_001";
        dolgRegi.TableName = "DolgRegi_001";
        dolgozo.Open();
        dolgRegi.Open();
        Started();
        for (int i = 0; i < kEmployees; ++i) {
            dolgozo.Locate("DG_TORZSSZAM", db::Variant(Id(i)));
            const DolgozoAllapot elozo = RekordAllapot(dolgozo);
            const std::vector<DolgozoAllapot> elozmenyek = ElozmenyAllapot(dolgRegi, Id(i));
            dolgozo.Edit();
            dolgozo.FieldByName("DG_ERVENYKEZD").SetAsDateTime(os::EncodeDate(2019, 3, 15));
            dolgozo.FieldByName("DG_ALAPBER").SetAsFloat(dolgozo.FieldByName("DG_ALAPBER").AsFloat() + 10000);
            ValtozasMentese(dolgozo, dolgRegi, elozo, elozmenyek, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        }
    }
    DM1 = nullptr;
}

// The other program's company 7 with its payment places, workplaces,
// employees and their standing items, and the conversion table naming them.
void PrepareTakeOver() {
    using testsupport::Konv;
    const int kTakenOver = 300;
    const std::string folder = DravikAlapKonyvtar();
    testsupport::WriteDbf(folder + "/cegek.dbf", {{"SORSZAM", 'C', 5}, {"D_CEGNEV", 'C', 20}},
                          {{"    7", "Atvett"}});
    testsupport::WriteDbf(folder + "/7/kparam.dbf", {{"CEG1", 'C', 40}, {"ADOSZAM", 'C', 13}},
                          {{"Atvett Kft", "87654321-2-42"}});
    std::vector<std::vector<std::string>> kifhely, mhely, dolgozo, rjogcim;
    for (int i = 1; i <= 3; ++i) kifhely.push_back({"00000" + std::to_string(i), "Kifizeto"});
    for (int i = 1; i <= 5; ++i) mhely.push_back({"00000" + std::to_string(i), "Munkahely", "000001"});
    for (int i = 0; i < kTakenOver; ++i) {
        dolgozo.push_back({Id(i), "Dolgozo " + Id(i), "00000" + std::to_string(i % 5 + 1), "20150101"});
        rjogcim.push_back({Id(i), "120", "1", std::to_string(20000 + i)});
    }
    testsupport::WriteDbf(folder + "/7/KIFHELY.DBF", {{"KOD", 'C', 6}, {"NEV", 'C', 20}}, kifhely);
    testsupport::WriteDbf(folder + "/7/MHELY.DBF", {{"KOD", 'C', 6}, {"NEV", 'C', 20}, {"KHKOD", 'C', 6}},
                          mhely);
    testsupport::WriteDbf(folder + "/7/DOLGOZO.DBF",
                          {{"TORZS", 'C', 11}, {"NEV", 'C', 30}, {"MHKOD", 'C', 6}, {"BELEP", 'D', 8}},
                          dolgozo);
    testsupport::WriteDbf(folder + "/7/RJOGCIM.DBF",
                          {{"TORZS", 'C', 11}, {"JCKOD", 'C', 4}, {"SORSZAM", 'C', 3}, {"OSSZEG", 'C', 8}},
                          rjogcim);
    std::vector<Konv> rows = {
        {"KifHely", "KH_KOD", "KIFHELY", "KOD", ""},
        {"KifHely", "KH_NEV", "KIFHELY", "NEV", ""},
        {"MHely", "MH_KOD", "MHELY", "KOD", ""},
        {"MHely", "MH_NEV", "MHELY", "NEV", ""},
        {"MHely", "MH_KHKOD", "MHELY", "KHKOD", ""},
        {"Dolgozo", "DG_TORZSSZAM", "DOLGOZO", "TORZS", ""},
        {"Dolgozo", "DG_NEV", "DOLGOZO", "NEV", ""},
        {"Dolgozo", "DG_MHKOD", "DOLGOZO", "MHKOD", ""},
        {"Dolgozo", "DG_BELEPDAT", "DOLGOZO", "BELEP", ""},
        {"Dolgozo", "DG_ALKMIN", "", "", "1"},
        {"RJogcim", "RJ_DGTORZSSZAM", "RJOGCIM", "TORZS", ""},
        {"RJogcim", "RJ_JCKOD", "RJOGCIM", "JCKOD", ""},
        {"RJogcim", "RJ_SORSZAM", "RJOGCIM", "SORSZAM", ""},
        {"RJogcim", "RJ_OSSZEG", "RJOGCIM", "OSSZEG", ""},
    };
    for (const char* target : {"KifHely", "MHely", "Dolgozo", "RJogcim"}) {
        std::set<std::string> mapped;
        for (const Konv& k : rows)
            if (k.target == target) mapped.insert(k.field);
        for (const Konv& k : testsupport::KonvAlapertekek(target, mapped)) rows.push_back(k);
    }
    // The rows of one source table stand together.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Konv& a, const Konv& b) { return a.target < b.target; });
    testsupport::KonDVIr(rows);
}

// Runs `work` on the company register, its saving question answered Yes and
// each of its `closing` messages Ok; returns the last message shown.
std::string InRegister(const std::function<void(TTorzskezCegekForm&)>& work, int closing = 1) {
    int argc = 1;
    char name[] = "crash_trial";
    char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TDM1 dm;
    DM1 = &dm;
    dm.SetDatabaseName(AktualisAlias);
    ui::DialogScript dialogs;
    dialogs.Answer(ui::Yes);  // "Valóban végrehajtja a rögzítést?"
    for (int i = 0; i < closing; ++i) dialogs.Answer(ui::Ok);
    {
        TTorzskezCegekForm form;
        work(form);
    }
    DM1 = nullptr;
    return dialogs.Shown().empty() ? "" : dialogs.Shown().back().text.toStdString();
}

// "Felgyűjtés", then "Adatátvitel" in the company register; throws unless
// the take-over says it is done.
void TakeOver() {
    const std::string last = InRegister([](TTorzskezCegekForm& form) {
        form.CegListaFeltolt();
        Started();
        form.BitBtnDravikAdatmasolasClick();
    });
    if (last.rfind("Az adatátvitel sikeresen befejeződött!", 0) != 0)
        throw std::runtime_error("the take-over ended with: " + last);
}

// --- The 1908M totals of company 003 -----------------------------------------

const char* const kMabCompany = "003";
const int kMabEmployees = 150;
const int kMabLate = 10;  // the last ones: their first payroll rows come with the change

std::string MabTable(const std::string& base) { return base + "_" + kMabCompany; }

using testsupport::WriteTable;

// Pay items placed in a cell of each sheet (the header, 1908-08 and the
// dependants of 1908-05 follow from them), and an absence.
struct MabItem {
    const char* kod;
    const char* cell;  // row and column; empty: none
    const char* jarulkod;
};
// clang-format off
const MabItem kMabItems[] = {
    {"D01", "301B", "00"}, {"D02", "363B", "00"}, {"D03", "396A", "00"}, {"D04", "415C", "00"},
    {"D05", "557C", "00"}, {"D06", "567C", "00"}, {"D07", "600C", "00"}, {"D08", "620A", "00"},
    {"D09", "639C", "00"}, {"D10", "674A", "00"}, {"D11", "700E", "00"}, {"D12", "314D", "00"},
    {"D20", "",     "10"},
};
// clang-format on

// March's rows of one employee, each amount raised by `plus`.
void AddMabRows(db::Table& t, int employee, int plus, int& sorszam) {
    for (const MabItem& item : kMabItems) {
        t.Append();
        t.FieldByName("SF_DGTORZSSZAM").SetAsString(Id(employee));
        t.FieldByName("SF_HONAP").SetAsInteger(3);
        t.FieldByName("SF_KIFIZDAT").SetAsDateTime(os::EncodeDate(2019, 3, 10));
        t.FieldByName("SF_JCKOD").SetAsString(item.kod);
        t.FieldByName("SF_SORSZAM").SetAsInteger(++sorszam);
        t.FieldByName("SF_RJSORSZAM").SetAsInteger(0);
        const int amount = 10000 + employee * 10 + plus;
        t.FieldByName("SF_OSSZEG").SetAsFloat(amount);
        t.FieldByName("SF_ADOALAP").SetAsFloat(amount);
        t.FieldByName("SF_JARALAP").SetAsFloat(amount);
        if (!*item.cell) {
            t.FieldByName("SF_TOL").SetAsDateTime(os::EncodeDate(2019, 3, 4));
            t.FieldByName("SF_IG").SetAsDateTime(os::EncodeDate(2019, 3, 6));
        }
        t.Post();
    }
}

void OpenMabCompany(TDM1& dm) {
    DM1 = &dm;
    dm.SetDatabaseName(AktualisAlias);
    if (!CegAtallas(kMabCompany)) throw std::runtime_error("company 003 cannot be selected");
}

void RunMab() {
    MABOsszesitKellekek k;
    k.honap = 3;
    k.tol = Id(0);
    k.ig = Id(kMabEmployees - 1);
    k.jelleg = "E";
    MABOsszesit(k);
}

// Company 003 with employees, pay items and March's payroll, its 1908M
// totals of March built, then the payroll changed: every amount raised, and
// the first rows of employees with dependants.
void PrepareMab() {
    testsupport::MakeCompany(kMabCompany, "Harmadik Kft.", "Harmadik");
    enginetest::WriteParameters(AktualisAlias, MabTable("Ertekkeszlet"));
    {
        TDM1 dm;
        OpenMabCompany(dm);
        DM1 = nullptr;
    }
    WriteTable(MabTable("Jogcim"), [](db::Table& t) {
        for (const MabItem& item : kMabItems) {
            t.Append();
            t.FieldByName("JC_KOD").SetAsString(item.kod);
            t.FieldByName("JC_NEV").SetAsString(std::string("Jogcím ") + item.kod);
            t.FieldByName("JC_JARULKOD").SetAsString(item.jarulkod);
            if (*item.cell) {
                t.FieldByName("JC_HAVIBEVSOR").SetAsString(std::string(item.cell, 3));
                t.FieldByName("JC_HAVIBEVOSZL").SetAsString(item.cell + 3);
            }
            testsupport::FillRequired(t);
            t.Post();
        }
    });
    WriteTable(MabTable("Dolgozo"), [](db::Table& t) {
        for (int e = 0; e < kMabEmployees; ++e) {
            t.Append();
            t.FieldByName("DG_TORZSSZAM").SetAsString(Id(e));
            t.FieldByName("DG_NEV").SetAsString("Dolgozó Ödön " + std::to_string(e + 1));
            t.FieldByName("DG_ADOAZ").SetAsString(std::to_string(8000000001LL + e));
            t.FieldByName("DG_ALKMINADATSZ").SetAsString(e % 10 == 0 ? "30" : "20");
            t.FieldByName("DG_JSORSZADATSZ").SetAsInteger(1);
            t.FieldByName("DG_NYUGDIJAS").SetAsString("N");
            t.FieldByName("DG_BELEPDAT").SetAsDateTime(os::EncodeDate(2015, 1, 1));
            if (e >= kMabEmployees - kMabLate) {
                t.FieldByName("DG_CSALKEDV").SetAsFloat(10000);
                t.FieldByName("DG_CSALKEDVSZAM").SetAsFloat(10000);
            }
            testsupport::FillRequired(t);
            t.Post();
        }
    });
    WriteTable(MabTable("Hozzatartozo"), [](db::Table& t) {
        for (int e = kMabEmployees - kMabLate; e < kMabEmployees; ++e) {
            t.Append();
            t.FieldByName("HT_DGTORZSSZAM").SetAsString(Id(e));
            t.FieldByName("HT_NEV").SetAsString("Gyermek " + std::to_string(e + 1));
            t.FieldByName("HT_ADOAZ").SetAsString(std::to_string(8100000001LL + e));
            t.FieldByName("HT_KAPCSOLAT").SetAsString("3");
            t.FieldByName("HT_ELTMIN").SetAsString("1");
            t.FieldByName("HT_JOGOSULTJOGC").SetAsString("1");
            t.FieldByName("HT_KAPCSTOL").SetAsDateTime(os::EncodeDate(2015, 1, 1));
            testsupport::FillRequired(t);
            t.Post();
        }
    });
    WriteTable(MabTable("Szamfejt"), [](db::Table& t) {
        int sorszam = 0;
        for (int e = 0; e < kMabEmployees - kMabLate; ++e) AddMabRows(t, e, 0, sorszam);
    });
    {
        TDM1 dm;
        OpenMabCompany(dm);
        MABTablakNyitasa();
        RunMab();
        MABTablakZarasa();
        DM1 = nullptr;
    }
    WriteTable(MabTable("Szamfejt"), [](db::Table& t) {
        int sorszam = 0;
        for (t.First(); !t.Eof(); t.Next()) {
            sorszam = std::max(sorszam, static_cast<int>(t.FieldByName("SF_SORSZAM").AsInteger()));
            t.Edit();
            for (const char* f : {"SF_OSSZEG", "SF_ADOALAP", "SF_JARALAP"})
                t.FieldByName(f).SetAsFloat(t.FieldByName(f).AsFloat() + 1000);
            t.Post();
        }
        for (int e = kMabEmployees - kMabLate; e < kMabEmployees; ++e) AddMabRows(t, e, 1000, sorszam);
    });
}

// --- Last year's company copy ------------------------------------------------

const char* const kLastYearCompany = "006";
const int kLastYearEmployees = 400;

std::string LastYearFolder() { return AdatKonyvtar() + "/" + std::to_string(std::stoi(FeldolgozasiEv) - 1); }

// Fills a table of last year's folder, made on first use, in one transaction.
template <class Fill>
void WriteLastYear(const std::string& base, Fill fill) {
    const std::string name = base == "Cegek" ? base : base + "_" + kLastYearCompany;
    testsupport::LastYearTable(LastYearFolder(), name);
    db::Table t;
    t.DatabaseName = LastYearFolder();
    t.TableName = name;
    db::Transaction tx{&t};
    t.Open();
    fill(t);
    tx.Commit();
}

// Last year's company 006: payment places, workplaces, 400 employees (every
// tenth left last year) with a history row, a standing item and a dependant
// each.
void PrepareLastYear() {
    std::string item;  // a pay item this year's template knows
    {
        db::Table jc;
        jc.DatabaseName = AktualisAlias;
        jc.TableName = "Jogcim";
        jc.Open();
        item = jc.FieldByName("JC_KOD").AsString();
    }
    const auto add = [](db::Table& t, const std::vector<std::pair<const char*, db::Variant>>& values) {
        t.Append();
        for (const auto& [field, v] : values) t.FieldByName(field).SetValue(v);
        testsupport::FillRequired(t);
        t.Post();
    };
    WriteLastYear("Cegek", [&](db::Table& t) {
        add(t, {{"CG_KOD", kLastYearCompany},
                {"CG_NEV", "Tavalyi Kft"},
                {"CG_RNEV", "Tavalyi"},
                {"CG_ADOSZAM", "24681357242"},
                {"CG_NYITMOD", "M"}});
    });
    WriteLastYear("KifHely", [&](db::Table& t) {
        for (int i = 1; i <= 3; ++i)
            add(t, {{"KH_KOD", "00000" + std::to_string(i)}, {"KH_NEV", "Kifizeto"}});
    });
    WriteLastYear("MHely", [&](db::Table& t) {
        for (int i = 1; i <= 5; ++i)
            add(t,
                {{"MH_KOD", "00000" + std::to_string(i)}, {"MH_NEV", "Munkahely"}, {"MH_KHKOD", "000001"}});
    });
    const auto left = [](int i) {
        return i % 10 == 9 ? db::Variant(os::EncodeDate(2018, 6, 30)) : db::Variant();
    };
    WriteLastYear("Dolgozo", [&](db::Table& t) {
        for (int i = 0; i < kLastYearEmployees; ++i)
            add(t, {{"DG_TORZSSZAM", Id(i)},
                    {"DG_NEV", "Dolgozó " + Id(i)},
                    {"DG_ALKMIN", "1"},
                    {"DG_SZULDAT", os::EncodeDate(1960 + i % 40, 3, 1)},
                    {"DG_KILEPDAT", left(i)},
                    {"DG_EHOLEV", "N"}});
    });
    WriteLastYear("DolgRegi", [&](db::Table& t) {
        for (int i = 0; i < kLastYearEmployees; ++i)
            add(t, {{"DG_SORSZAM", 1},
                    {"DG_TORZSSZAM", Id(i)},
                    {"DG_NEV", "Dolgozó " + Id(i)},
                    {"DG_EHOLEV", "N"}});
    });
    WriteLastYear("RJogcim", [&](db::Table& t) {
        for (int i = 0; i < kLastYearEmployees; ++i)
            add(t,
                {{"RJ_DGTORZSSZAM", Id(i)}, {"RJ_JCKOD", item}, {"RJ_SORSZAM", 1}, {"RJ_OSSZEG", 20000 + i}});
    });
    WriteLastYear("Hozzatartozo", [&](db::Table& t) {
        for (int i = 0; i < kLastYearEmployees; ++i)
            add(t, {{"HT_DGTORZSSZAM", Id(i)}, {"HT_NEV", "Gyermek " + Id(i)}});
    });
}

// "Egy cégre" on last year's company 006; throws unless the register says
// the company is made, then names the employees who left last year.
void CopyLastYear() {
    const std::string last = InRegister(
        [](TTorzskezCegekForm& form) {
            Started();
            if (!form.ElozoEviCegMasol(kLastYearCompany)) throw std::runtime_error("no company made");
        },
        2);
    if (last.rfind("Az idei szabályok szerint nem került át:\rDolgozók, akik a tárgyév előtt kiléptek:", 0) !=
        0)
        throw std::runtime_error("last year's company copy ended with: " + last);
}

// Company 001 with 50 employees whose March is saved, an archive of the
// folder, then March saved again with other standing items, which change once
// more, so that the run saves other rows again.
void Prepare() {
    enginetest::MakeTestCompany(AktualisAlias);
    enginetest::Lines employees = {{"DG_TORZSSZAM", "DG_NEV", "DG_MHKOD", "DG_BELEPDAT", "DG_BERFORM",
                                    "DG_ALKMIN", "DG_ALAPBER", "DG_NAPIKOTORA", "DG_NYUGJAR",
                                    "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_SZHA"}};
    enginetest::Lines standing = {{"RJ_DGTORZSSZAM", "RJ_JCKOD", "RJ_SORSZAM", "RJ_DGNEV", "RJ_OSSZEG"}};
    for (int i = 0; i < kEmployees; ++i) {
        employees.push_back({Id(i), "Dolgozó " + Id(i), "000001", "2015.01.01", "1", "1",
                             std::to_string(200000 + i * 1000), "8", "I", "I", "I", "I"});
        standing.push_back({Id(i), "120", "1", "Dolgozó", "25000"});
    }
    enginetest::WriteRows(AktualisAlias, "Dolgozo_001", employees);
    enginetest::WriteRows(AktualisAlias, "RJogcim_001", standing);
    SavePayroll();
    fs::create_directories(Home() + "/backup");
    TZipper zipper;
    // The restore trials start from this archive: one that lacks or names a
    // table would make every one of them fail for the preparation's sake.
    std::vector<std::string> damaged;
    const int archived = BackupDataFolder(zipper, Data(), Archive(), &damaged);
    if (archived == 0 || !damaged.empty())
        throw std::runtime_error("the backup of the prepared data folder is not whole (" +
                                 std::to_string(archived) + " files, " + std::to_string(damaged.size()) +
                                 " damaged)");
    SetStanding(30000);
    SavePayroll();
    SetStanding(35000);
    PrepareMab();
    PrepareTakeOver();
    PrepareLastYear();
    // What a restore beside a company being made brings back: the folder as
    // prepared, without the company.
    BackupDataFolder(zipper, Data(), FullArchive());
}

// --- A backup beside commits over several tables of another process --------

// More tables than one connection holds: each commit is several commits.
const int kTogether = 20;

std::string TogetherTable(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "Egyutt%02d_009", i);
    return name;
}

// The tables the commits write, one row each holding the commit's number.
void PrepareBeside() {
    for (int i = 0; i < kTogether; ++i) {
        db::CreateTable(AktualisAlias, TogetherTable(i),
                        {{"K", db::FieldType::Integer, 0, true}, {"V", db::FieldType::Integer}}, "K");
        testsupport::WriteTable(TogetherTable(i), [](db::Table& t) {
            t.Append();
            t.FieldByName("K").SetAsInteger(1);
            t.FieldByName("V").SetAsInteger(0);
            t.Post();
        });
    }
}

// Commits the next number into every table at once, again and again, until
// killed (or two minutes are over).
void CommitTogether() {
    std::vector<std::unique_ptr<db::Table>> tables;
    std::vector<db::Table*> all;
    for (int i = 0; i < kTogether; ++i) {
        tables.push_back(std::make_unique<db::Table>());
        tables.back()->DatabaseName = AktualisAlias;
        tables.back()->TableName = TogetherTable(i);
        tables.back()->Open();
        all.push_back(tables.back().get());
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (int n = 1; std::chrono::steady_clock::now() < until; ++n) {
        db::Transaction tx(all, "Az együtt írt táblák");
        for (db::Table* t : all) {
            t->First();
            t->Edit();
            t->FieldByName("V").SetAsInteger(n);
            t->Post();
        }
        tx.Commit();
        if (n == 1) Started();
    }
}

// `tries` backups while CommitTogether runs in another process; each archive
// must hold one number in every table. Prints the numbers the archives held.
int BackupsBeside(int tries) {
    const std::string out = Home() + "/beside";
    std::string held;
    for (int i = 0; i < tries; ++i) {
        const std::string archive =
            Data() + "/Ment/TR19_19-04-10_12-00-" + (i < 10 ? "0" : "") + std::to_string(i) + ".zip";
        fs::create_directories(Data() + "/Ment");
        TZipper zipper;
        BackupDataFolder(zipper, Data(), archive);
        fs::remove_all(out);
        fs::create_directories(out);
        ExtractTables(archive, "Egyutt*.DB", out);
        std::set<std::string> values;
        for (int t = 0; t < kTogether; ++t) {
            sqlite3* db = OpenFile(out + "/" + TogetherTable(t) + ".DB");
            std::string v;
            if (!db || !Rows(db, "SELECT V FROM \"" + TogetherTable(t) + "\"", v)) v = "unreadable";
            sqlite3_close(db);
            values.insert(v.substr(0, v.find('\t')));
        }
        std::string list;
        for (const std::string& v : values) list += (list.empty() ? "" : ", ") + v;
        if (values.size() != 1) {
            std::cout << "HALF-DONE: archive " << i + 1 << " holds the commits " << list << '\n';
            return 1;
        }
        held += (held.empty() ? "" : " ") + list;
        fs::remove(archive);
    }
    std::cout << tries << " archives, each whole (commits " << held << ")\n";
    return 0;
}

// Company 001 selected; `started` runs just before the switch.
void SwitchTo001(void (*started)()) {
    TDM1 dm;
    DM1 = &dm;
    dm.SetDatabaseName(AktualisAlias);
    started();
    const bool selected = CegAtallas("001");
    DM1 = nullptr;
    if (!selected) throw std::runtime_error("company 001 cannot be selected");
}

// What a restore of the run reported, for the check: "ok <tables swapped
// in>" or "error <message>"; nothing when it was killed.
std::string Outcome() { return Home() + "/outcome"; }

void Restore(RestoreScope scope) {
    TUnZipper unzipper;
    Started();
    std::string outcome;
    try {
        outcome = "ok " + std::to_string(RestoreDataFolder(unzipper, Data(), Archive(), scope, "001").files);
    } catch (const std::exception& e) {
        outcome = std::string("error ") + e.what();
    }
    os::WriteFileAtomic(Outcome(), outcome);
}

// The start-up's recovery, before any table opens, as the program runs it;
// what it says of each restore it completed or dropped, in its words.
std::vector<std::string> StartupRecovery() {
    db::RecoverTransactions(Data());
    std::vector<std::string> said;
    for (const InterruptedRestore& r : CompleteInterruptedRestore(Data()))
        said.push_back(InterruptedRestoreText(r));
    FelbeszakadtCegekTorlese();
    for (const FelbeszakadtFajlIras& f : FelbeszakadtFajlIrasok()) said.push_back(f.szoveg);
    RemoveLeftovers(Data());
    return said;
}

void Run(const std::string& kind) {
    if (kind == "payroll") {
        Started();
        SavePayroll();
    } else if (kind == "marks") {
        Started();
        SavePayrollWithMarks();
    } else if (kind == "employee") {
        ChangeEmployees();
    } else if (kind == "backup") {
        TZipper zipper;
        fs::create_directories(Data() + "/Ment");
        Started();
        BackupDataFolder(zipper, Data(), Data() + "/Ment/TR19_19-04-10_12-00-00.zip");
    } else if (kind == "restore") {
        Restore(RestoreScope::Company);
    } else if (kind == "fullrestore") {
        Restore(RestoreScope::Full);
    } else if (kind == "company" || kind == "takeover" || kind == "lastyear") {
        // What the work said, for a check beside a restore.
        try {
            if (kind == "company") {
                Started();
                testsupport::RegisterNewCompany("002", "Második Kft.");
            } else if (kind == "takeover") {
                TakeOver();
            } else {
                CopyLastYear();
            }
        } catch (const std::exception& e) {
            os::WriteFileAtomic(Made(), std::string("error ") + e.what());
            throw;
        }
        os::WriteFileAtomic(Made(), "ok");
    } else if (kind == "mab") {
        TDM1 dm;
        OpenMabCompany(dm);
        MABTablakNyitasa();
        Started();
        RunMab();
        MABTablakZarasa();
        DM1 = nullptr;
    } else if (kind == "switch") {
        SwitchTo001(Started);
    }
}

// Paths whose units must all be as before or all as after the run.
// The 1908M totals change every sheet: all of them or none.
bool WholeOrAbsent(const std::string& kind) {
    return kind == "takeover" || kind == "mab" || kind == "lastyear" || kind == "restore" ||
           kind == "fullrestore";
}

// The lines of a text file; none when there is none.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// What a message says the tables hold: "after" (the restore took place),
// "before" (it did not), or "" (neither).
std::string Claim(const std::string& message) {
    if (message.find("befejeződött: a táblák a mentés szerinti állapotukban vannak") != std::string::npos)
        return "after";
    if (message.find("nem történt meg: a táblák a korábbi állapotukban vannak") != std::string::npos)
        return "before";
    return "";
}

// Whether what was said of a restore is true of the tables, `old` and
// `renewed` units being as before and as after it: the start-up's messages
// (`said`), and the restore's own success, whose count must be the whole
// run's (`wholeOutcome`). Prints the first untruth.
bool TrueMessages(const std::vector<std::string>& said, const std::string& wholeOutcome, int old,
                  int renewed) {
    for (const std::string& message : said) {
        const std::string claim = Claim(message);
        if ((claim == "after" && old > 0) || (claim == "before" && renewed > 0) || claim.empty()) {
            std::cout << "UNTRUE: the start-up said \"" << message << "\" with " << old
                      << " units as before, " << renewed << " as after\n";
            return false;
        }
    }
    const std::vector<std::string> outcome = Lines(Outcome()), whole = Lines(wholeOutcome);
    if (!outcome.empty() && outcome[0].rfind("ok ", 0) == 0 &&
        (old > 0 || whole.empty() || outcome[0] != whole[0])) {
        std::cout << "UNTRUE: the restore said \"" << outcome[0] << "\" (a whole run: \""
                  << (whole.empty() ? "" : whole[0]) << "\") with " << old << " units as before\n";
        return false;
    }
    return true;
}

// --- Backups beside a company being made -------------------------------------

// The archives "backups" takes while a company is made in another process,
// and what became of each try.
std::string BesideArchive(int i) {
    char name[64];
    std::snprintf(name, sizeof name, "/Ment/TR19_19-04-10_%02d-%02d-%02d.zip", i / 3600 % 24, i / 60 % 60,
                  i % 60);
    return Data() + name;
}
std::string BesideLog() { return Home() + "/backups.log"; }

// Backs the folder up again and again until "<HOME>/stop" appears (or two
// minutes are over): each try archived or refused, as its log says.
void BackupsBesideWork() {
    fs::create_directories(Data() + "/Ment");
    std::ofstream log(BesideLog());
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (int i = 0; !fs::exists(Home() + "/stop") && std::chrono::steady_clock::now() < until; ++i) {
        TZipper zipper;
        try {
            const int n = BackupDataFolder(zipper, Data(), BesideArchive(i));
            log << "archived " << n << '\n';
        } catch (const std::exception& e) {
            log << "refused " << e.what() << '\n';
        }
        log.flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Every archive the backups took, its tables restored into a scratch folder:
// each unit as before the run or as after a whole run, never some of each,
// so every company in it is whole. Prints what the archives held.
int CheckArchivesBeside(const std::string& kind, const std::string& beforePath,
                        const std::string& afterPath) {
    const auto before = ReadSnapshot(beforePath), after = ReadSnapshot(afterPath);
    const std::string scratch = Home() + "/scratch";
    int archives = 0, old = 0, renewed = 0;
    std::vector<std::string> zips;
    for (const auto& e : fs::directory_iterator(Data() + "/Ment"))
        if (e.path().extension() == ".zip") zips.push_back(e.path().string());
    std::sort(zips.begin(), zips.end());
    for (const std::string& zip : zips) {
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        ExtractTables(zip, "*.DB", scratch);
        const Standing standing = Compare(before, after, Snapshot(kind, scratch));
        if (!standing.neither.empty()) {
            std::cout << "HALF-DONE: the archive " << fs::path(zip).filename().string() << " holds "
                      << standing.neither << " neither as before nor as after the run\n";
            return 1;
        }
        if (standing.old > 0 && standing.renewed > 0) {
            std::cout << "HALF-DONE: the archive " << fs::path(zip).filename().string() << " holds "
                      << standing.old << " units as before, " << standing.renewed << " as after the run\n";
            return 1;
        }
        ++archives;
        (standing.renewed > 0 ? renewed : old)++;
    }
    fs::remove_all(scratch);
    int refused = 0;
    for (const std::string& line : Lines(BesideLog())) refused += line.rfind("refused ", 0) == 0;
    std::cout << "archives: " << archives << " whole (" << old << " before the company, " << renewed
              << " after it), " << refused << " refused\n";
    return 0;
}

// A temporary table or its journal, or the journal of a table that is gone:
// what a killed copy or write leaves and the recovery must not.
std::string LeftoverFile() {
    const std::string journal = "-journal";
    for (const auto& e : fs::directory_iterator(Data())) {
        std::string name = e.path().filename().string();
        const bool isJournal = name.ends_with(journal);
        if (isJournal) name.resize(name.size() - journal.size());
        const size_t tmp = name.rfind(".DB.tmp");
        if (tmp != std::string::npos && tmp + 7 < name.size() &&
            std::all_of(name.begin() + tmp + 7, name.end(), [](unsigned char c) { return std::isdigit(c); }))
            return e.path().filename().string();
        if (isJournal && name.ends_with(".DB") && !fs::exists(Data() + "/" + name))
            return e.path().filename().string();
    }
    return "";
}

// What a killed run left: anything in the temporary folder or the memory file
// system, anything but an archive in a backup folder, anything in the data
// folder that is no table.
std::string LeftOver() {
    std::vector<std::string> folders = {os::TempFolder()};
    if (const char* shm = std::getenv("CRASH_SHM"); shm && *shm) folders.push_back(shm);
    for (const std::string& folder : folders) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec)) return e.path().string();
    }
    for (const std::string& folder : {Home() + "/backup", Data() + "/Ment"}) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.path().extension() != ".zip") return e.path().string();
    }
    // The data folder holds its tables, their journals and the backup
    // folder: anything else (a creation mark, a transaction's or a restore's
    // folder, an archive or a file being written) is what a run left.
    for (const auto& e : fs::directory_iterator(Data())) {
        const std::string name = e.path().filename().string();
        if (IsTempFileName(name) ||
            (!name.ends_with(".DB") && !name.ends_with(".DB-journal") && name != "Ment"))
            return e.path().string();
    }
    return "";
}

// A new company is there whole (its row and every core table, each sound)
// or not at all.
std::string CompanyWholeOrAbsent(const std::string& code = "002") {
    sqlite3* db = OpenFile(Data() + "/Cegek.DB");
    std::string rows;
    if (!db || !Rows(db, "SELECT CG_KOD FROM Cegek WHERE CG_KOD = '" + code + "'", rows)) {
        sqlite3_close(db);
        return "Cegek cannot be read";
    }
    sqlite3_close(db);
    int files = 0;
    for (const std::string& name : TableFiles()) files += name.find("_" + code + ".") != std::string::npos;
    if (rows.empty())
        return files == 0 ? "" : "company " + code + " has no row but " + std::to_string(files) + " tables";
    for (const TableComponent& c : TableComponents()) {
        if (c.set != ComponentSet::Core) continue;
        const std::string name = CompanyTableName(c.baseName, code);
        try {
            db::Table t;
            t.DatabaseName = AktualisAlias;
            t.TableName = name;
            t.Open();
        } catch (const std::exception& e) {
            return "company " + code + " lacks " + name + ": " + e.what();
        }
    }
    return "";
}

// --- A full restore beside a company being made ------------------------------

// The code of the company a run of a company kind makes: the register's
// next one after the prepared 001 and 003 for last year's copy and the
// take-over.
std::string MadeCode(const std::string& kind) { return kind == "company" ? "002" : "004"; }

// "whole", "absent", or what is wrong with company `code`.
std::string CompanyState(const std::string& code) {
    const std::string fault = CompanyWholeOrAbsent(code);
    if (!fault.empty()) return fault;
    for (const std::string& name : TableFiles())
        if (name.find("_" + code + ".") != std::string::npos) return "whole";
    return "absent";
}

// The whole folder restored from the prepared archive `delay` ms after the
// run beside it started; at once when `delay` is negative.
void RestoreBeside(const std::string& kind, int delay) {
    if (delay >= 0) {
        for (int waited = 0; !fs::exists(Home() + "/started") && waited < 60000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    }
    RestoreCheckpoint = [code = MadeCode(kind)](const char* step) {
        if (std::string(step) == "recorded") os::WriteFileAtomic(AtSwap(), CompanyState(code));
    };
    TUnZipper unzipper;
    std::string outcome;
    try {
        outcome = "ok " + std::to_string(
                              RestoreDataFolder(unzipper, Data(), FullArchive(), RestoreScope::Full).files);
    } catch (const std::exception& e) {
        outcome = std::string("error ") + e.what();
    }
    os::WriteFileAtomic(Restored(), outcome);
}

// A table file of a company code that the register lacks.
std::string OrphanTable() {
    sqlite3* db = OpenFile(Data() + "/Cegek.DB");
    std::string rows;
    if (!db || !Rows(db, "SELECT CG_KOD FROM Cegek", rows)) rows = "unreadable";
    sqlite3_close(db);
    for (const std::string& name : TableFiles()) {
        const size_t us = name.rfind('_');
        if (us == std::string::npos || name.size() != us + 7) continue;
        const std::string code = name.substr(us + 1, 3);
        if (std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c); }) &&
            rows.find(code + "\t\n") == std::string::npos)
            return name;
    }
    return "";
}

// After the next start-up: no table of a code without its register row,
// the company made whole or absent, nothing left over; a company said to be made
// is there, or the restore took it away whole after it was made; every
// error of either side names the other as its cause.
int CheckRestoreBeside(const std::string& kind) {
    const std::string code = MadeCode(kind);
    StartupRecovery();
    if (const std::string orphan = OrphanTable(); !orphan.empty()) {
        std::cout << "ORPHAN: " << orphan << " belongs to no company of the register\n";
        return 1;
    }
    if (const std::string left = LeftOver(); !left.empty()) {
        std::cout << "LEFT OVER: " << left << '\n';
        return 1;
    }
    const std::string state = CompanyState(code);
    if (state != "whole" && state != "absent") {
        std::cout << "HALF-DONE: " << state << '\n';
        return 1;
    }
    const std::vector<std::string> made = Lines(Made()), restored = Lines(Restored()),
                                   atSwap = Lines(AtSwap());
    if (made.empty() || restored.empty()) {
        std::cout << "UNTRUE: the run said \"" << (made.empty() ? "" : made[0]) << "\", the restore \""
                  << (restored.empty() ? "" : restored[0]) << "\"\n";
        return 1;
    }
    const bool ok = made[0] == "ok";
    if (ok && state == "absent" && (atSwap.empty() || atSwap[0] != "whole")) {
        std::cout << "UNTRUE: the company was said to be made, but is gone (at the restore's swap: "
                  << (atSwap.empty() ? "none" : atSwap[0]) << ")\n";
        return 1;
    }
    if (!atSwap.empty() && atSwap[0] != "whole" && atSwap[0] != "absent") {
        std::cout << "HALF-DONE: the restore swapped beside company " << code << " " << atSwap[0] << '\n';
        return 1;
    }
    // A restore refused names the company being made; a creation that
    // fails names the restore.
    if ((restored[0].rfind("ok ", 0) != 0 && restored[0].find("létrehozás") == std::string::npos) ||
        (!ok && made[0].find("visszatölt") == std::string::npos) || (!ok && state != "absent")) {
        std::cout << "UNTRUE: the run said \"" << made[0] << "\" with company " << code << " " << state
                  << ", the restore \"" << restored[0] << "\"\n";
        return 1;
    }
    std::cout << "sound: " << (ok ? "made" : "refused") << ", company " << code << " " << state << '\n';
    return 0;
}

// The start-up's recovery, then the checks; prints the outcome. For a
// restore, `wholeOutcome` is what a whole run reported, and `startedPath`
// what the copy of the program started meanwhile said (may be none).
int Check(const std::string& kind, const std::string& beforePath, const std::string& afterPath,
          const std::string& wholeOutcome, const std::string& startedPath) {
    std::vector<std::string> said = StartupRecovery();
    if (const std::string left = LeftoverFile(); !left.empty()) {
        std::cout << "LOST: " << left << " is left in the data folder\n";
        return 1;
    }
    if (const std::string left = LeftOver(); !left.empty()) {
        std::cout << "LEFT OVER: " << left << '\n';
        return 1;
    }
    for (const std::string& name : TableFiles()) {
        sqlite3* db = OpenFile(Data() + "/" + name);
        std::string result;
        if (!db || !Rows(db, "PRAGMA integrity_check", result) || result != "ok\t\n") {
            std::cout << "LOST: " << name << " fails the integrity check: " << result << '\n';
            sqlite3_close(db);
            return 1;
        }
        sqlite3_close(db);
    }
    if (kind == "company") {
        const std::string fault = CompanyWholeOrAbsent();
        if (!fault.empty()) {
            std::cout << "LOST: " << fault << '\n';
            return 1;
        }
        std::cout << "sound\n";
        return 0;
    }
    // A switch fills the company's standard rows one by one, and the next
    // switch (the next start selects the company) completes them: after it,
    // everything is as after a whole run.
    if (kind == "switch") SwitchTo001([] {});
    const Standing standing = Compare(ReadSnapshot(beforePath), ReadSnapshot(afterPath), Snapshot(kind));
    if (!standing.neither.empty()) {
        std::cout << "LOST: " << standing.neither << " is neither as before nor as after the run\n";
        return 1;
    }
    const int old = standing.old, renewed = standing.renewed;
    if (kind == "switch" && old > 0) {
        std::cout << "LOST: " << old << " units are not as after the next switch\n";
        return 1;
    }
    if (WholeOrAbsent(kind) && old > 0 && renewed > 0) {
        std::cout << "HALF-DONE: " << old << " units as before, " << renewed << " as after\n";
        return 1;
    }
    if (kind == "restore" || kind == "fullrestore") {
        for (const std::string& line : Lines(startedPath)) said.push_back(line);
        if (!TrueMessages(said, wholeOutcome, old, renewed)) return 1;
    }
    std::cout << "sound: " << old << " units as before, " << renewed << " as after\n";
    return 0;
}

// --- A set of files written together ------------------------------------------

// The three files of a data supply over two folders of the user's choice,
// as the fund's form writes them: item and header in the company's subfolder,
// the control file above it.
std::vector<std::string> SetFiles() {
    const std::string out = Home() + "/kimenet";
    return {out + "/F00001/F0.txt", out + "/F00001/F1.txt", out + "/F2.txt"};
}

std::string SetContent(size_t file, bool renewed) {
    std::string text;
    for (int line = 0; line < 2000; ++line)
        text += (renewed ? "uj " : "regi ") + std::to_string(file) + " " + std::to_string(line) + "\r\n";
    return text;
}

// "old", "new" or "mixed": what the three files hold.
std::string SetState() {
    int old = 0, renewed = 0;
    const std::vector<std::string> files = SetFiles();
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string now = fs::exists(files[i]) ? os::ReadFile(files[i]) : "";
        if (now == SetContent(i, false))
            ++old;
        else if (now == SetContent(i, true))
            ++renewed;
        else
            return "lost";
    }
    return old == 3 ? "old" : renewed == 3 ? "new" : "mixed";
}

// The start-up's recovery, then: the set all old or all new, nothing but its
// files in its folders, no record of it, and a message true of it.
int CheckFileSet() {
    const std::vector<std::string> said = StartupRecovery();
    const std::string state = SetState();
    if (state == "lost" || state == "mixed") {
        std::cout << (state == "lost" ? "LOST: a file of the set is neither old nor new\n"
                                      : "HALF-DONE: the set is partly old, partly new\n");
        return 1;
    }
    const std::vector<std::string> files = SetFiles();
    for (const auto& e : fs::recursive_directory_iterator(Home() + "/kimenet"))
        if (e.is_regular_file() && std::find(files.begin(), files.end(), e.path().string()) == files.end()) {
            std::cout << "LEFT OVER: " << e.path().string() << '\n';
            return 1;
        }
    for (const auto& e : fs::directory_iterator(os::FileSetFolder()))
        if (e.path().filename().string().starts_with("tavrina-fajlkeszlet-")) {
            std::cout << "LEFT OVER: " << e.path().string() << '\n';
            return 1;
        }
    if (const std::string left = LeftOver(); !left.empty()) {
        std::cout << "LEFT OVER: " << left << '\n';
        return 1;
    }
    if (said.size() > 1) {
        std::cout << "UNTRUE: the start-up spoke " << said.size() << " times of one set\n";
        return 1;
    }
    for (const std::string& message : said) {
        const bool finished =
            message.find("most befejeződött: mindegyik fájl az új tartalmával") != std::string::npos;
        const bool undone =
            message.find("visszavonásra került: a fájlok a korábbi állapotukban") != std::string::npos;
        if ((!finished && !undone) || (finished && state != "new") || (undone && state != "old")) {
            std::cout << "UNTRUE: the start-up said \"" << message << "\" of a set all " << state << '\n';
            return 1;
        }
    }
    std::cout << "sound: the set is " << state << '\n';
    return 0;
}

int FileSetTrial(const std::string& mode) {
    const std::vector<std::string> files = SetFiles();
    if (mode == "prepare") {
        fs::create_directories(fs::path(files[0]).parent_path());
        for (size_t i = 0; i < files.size(); ++i) os::WriteFileAtomic(files[i], SetContent(i, false));
    } else if (mode == "run") {
        static int killAt = 0;
        if (const char* step = std::getenv("CRASH_STEP"); step && *step) killAt = std::stoi(step);
        os::FileSetWriter::SetStepCheckpoint([](int step) {
            if (step == killAt) raise(SIGKILL);
        });
        int argc = 1;
        char name[] = "crash_trial";
        char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        ui::DialogScript dialogs;
        dialogs.Answer(ui::Yes);  // the three files are there: replace them
        std::vector<AdatszolgFajl> set;
        for (size_t i = 0; i < files.size(); ++i)
            set.push_back({files[i], [i] { return std::optional<std::string>(SetContent(i, true)); }});
        Started();
        if (AdatszolgFajlokIr(QStringLiteral("Üzenet"), nullptr, set) != AdatszolgIras::Kesz) return 1;
    } else if (mode == "check") {
        return CheckFileSet();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr
            << "usage: crash_trial prepare|run|snapshot|startup|check|backups|archives <kind> [before after "
               "[outcome [started]]]\n";
        return 2;
    }
    const std::string mode = argv[1], kind = argv[2];
    // The trials' own memory folder: parallel runs never see each other's copies.
    if (const char* shm = std::getenv("CRASH_SHM"); shm && *shm) BackupMemoryFolder = shm;
    try {
        // The data folder under this HOME (a copied HOME comes without the
        // configuration, whose alias would name the folder it was copied from).
        fs::create_directories(EvKonyvtar());
        AliasLetrehoz(AktualisAlias, EvKonyvtar());
        // Last year's folder, which the company copy reads, under its alias.
        fs::create_directories(LastYearFolder());
        AliasLetrehoz(ElozoEviAlias, LastYearFolder());
        if (kind == "fileset") return FileSetTrial(mode);
        if (mode == "prepare") kind == "beside" ? PrepareBeside() : Prepare();
        if (mode == "run" && kind == "beside") CommitTogether();
        if (mode == "backups") {
            BackupsBesideWork();
            return 0;
        }
        if (mode == "archives" && argc >= 5) return CheckArchivesBeside(kind, argv[3], argv[4]);
        if (mode == "restorebeside" && argc >= 4) {
            RestoreBeside(kind, std::stoi(argv[3]));
            return 0;
        }
        if (mode == "crossed") return CheckRestoreBeside(kind);
        if (mode == "check" && kind == "beside" && argc >= 4) return BackupsBeside(std::stoi(argv[3]));
        if (mode == "run") Run(kind);
        if (mode == "snapshot") WriteSnapshot(Snapshot(kind));
        if (mode == "startup") {
            // Started with the run, it waits for the run's start and then
            // `argv[3]` milliseconds: the moment does not hang on how long
            // a process takes to start.
            for (int waited = 0; !fs::exists(Home() + "/started") && waited < 60000; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (argc > 3) std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(argv[3])));
            for (const std::string& message : StartupRecovery()) std::cout << message << '\n';
        }
        if (mode == "check" && argc >= 5)
            return Check(kind, argv[3], argv[4], argc > 5 ? argv[5] : "", argc > 6 ? argv[6] : "");
    } catch (const std::exception& e) {
        std::cerr << mode << " " << kind << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}

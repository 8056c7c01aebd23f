// Companies of a real employer's size for the benchmarks of one employee's
// documents, the company's lists, the group payroll and the monthly
// declaration: company 001 with 5 000 employees (BENCH_SCALE_EMPLOYEES) on
// ten workplaces paid at five payment places, and a year of 2019 saved month
// by month; company 002, the same with 50 employees; company 003, 001's
// master data without a payroll row. 001 and 002 were carried over from
// 2018, whose payroll table holds the same year a year earlier.
//
// The rows are the engine's own, over the shipped pay items: thirty
// employees are computed and saved month by month (standing items, a sick
// leave, the engine's year-to-date totals), and every other employee gets the
// rows of the one of them with
// the same number modulo thirty, under his own number, name and workplace,
// in the order a year of group runs writes them (month by month). So the
// table is as large and as scattered over its file as a real year's.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/DataModule1.h"
#include "core/SegedUnitDb.h"
#include "core/StartValues.h"
#include "payroll/engine/Pipeline.h"
#include "payroll/engine/RunLoader.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/DayNumber.h"
#include "support/CompanyFixture.h"
#include "support/TestCompany.h"

namespace bench {

class ScaleYear {
public:
    // Employees computed by the engine; the others repeat their rows.
    static constexpr int kTemplates = 30;
    static constexpr int kWorkplaces = 10;

    static int Employees() {
        const char* n = std::getenv("BENCH_SCALE_EMPLOYEES");
        return n ? std::max(kTemplates, std::atoi(n)) : 5000;
    }

    static std::string Id(int e) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%011d", e);
        return buf;
    }
    static std::string Workplace(int e) { return Code6((e - 1) % kWorkplaces + 1); }
    static std::string PaymentPlace(int workplace) { return Code6(100 + (workplace - 1) / 2 + 1); }
    // The payment date of a month's payroll: the 10th of the next month,
    // December's before Christmas.
    static double PaymentDate(int month) {
        return month == 12 ? os::EncodeDate(2019, 12, 20) : os::EncodeDate(2019, month + 1, 10);
    }

    ScaleYear() {
        AliasLetrehoz(AktualisAlias, EvKonyvtar());
        PrepareYearFolder(AktualisAlias);
        previous_ = std::filesystem::path(EvKonyvtar()).parent_path().string() + "/2018";
        std::filesystem::create_directories(previous_);
        AliasLetrehoz(ElozoEviAlias, previous_);
        dm = std::make_unique<TDM1>();
        DM1 = dm.get();
        dm->SetDatabaseName(AktualisAlias);
        Company("001", "Őrség Tűzifa Kft.", Employees(), true);
        Company("002", "Vasi Fenyő Bt.", 50, true);
        Company("003", "Őrség Tűzifa Kft. (üres)", 0, false);
        for (const char* t : {"Dolgozo_", "RJogcim_", "Jogcim_", "Ertekkeszlet_", "MHely_", "KifHely_"})
            db::CopyTable(AktualisAlias, std::string(t) + "001", std::string(t) + "003");
    }
    ~ScaleYear() { DM1 = nullptr; }

    testsupport::TempHome home{testsupport::TempHome::Syncs::Keep};
    std::unique_ptr<TDM1> dm;

private:
    static std::string Code6(int n) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%06d", n);
        return buf;
    }

    static std::string Name(int e) {
        static const char* const kFamily[] = {"Kovács", "Szabó",  "Tóth",    "Nagy",     "Horváth", "Varga",
                                              "Kiss",   "Molnár", "Németh",  "Farkas",   "Balogh",  "Papp",
                                              "Takács", "Juhász", "Lakatos", "Mészáros", "Oláh",    "Simon"};
        static const char* const kGiven[] = {"Anna",   "István", "Katalin", "László", "Éva",
                                             "József", "Zsófia", "Gábor",   "Ildikó", "Ferenc",
                                             "Judit",  "Ödön",   "Erzsébet"};
        return std::string(kFamily[e % 18]) + " " + kGiven[(e * 7) % 13];
    }

    // Runs SQL statements over this year's tables, and last year's as "p".
    void Script(const std::string& sql) const {
        db::Query q;
        q.DatabaseName = AktualisAlias;
        q.SetSQL(sql);
        q.AddSchema("p", previous_);
        q.ExecSQL();
    }

    static std::vector<std::string> Columns(const std::string& databaseName, const std::string& table) {
        std::vector<std::string> out;
        for (const db::FieldDef& f : db::ReadTableStructure(databaseName, table)) out.push_back(f.name);
        return out;
    }

    static std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

    void Company(const std::string& code, const std::string& name, int employees, bool payroll) {
        testsupport::MakeCompany(code, name, name.substr(0, name.find(' ')));
        {
            db::Table cegek;
            cegek.DatabaseName = AktualisAlias;
            cegek.TableName = "Cegek";
            cegek.Open();
            cegek.Locate("CG_KOD", code);
            cegek.Edit();
            for (auto [field, value] : std::vector<std::pair<const char*, std::string>>{
                     {"CG_IRSZ", "9941"},
                     {"CG_VAROS", "Őriszentpéter"},
                     {"CG_KOZTER", "Városszer"},
                     {"CG_KOZTERJEL", "utca"},
                     {"CG_HAZSZ", "12"},
                     {"CG_ADOSZAM", "12345678-2-18"},
                     {"CG_TEAOR", "0220"},
                     {"CG_TBTORZSSZAM", "1234567890"},
                     {"CG_NYITMOD", "E"},
                     {"CG_ELOZOEVIKOD", code == "003" ? std::string("001") : code}})
                cegek.FieldByName(field).SetAsString(value);
            cegek.Post();
        }
        // The shipped pay items the company was made with (their flags and
        // cells), the year's rates, the user and the data year.
        const std::string alias = AktualisAlias;
        enginetest::WriteParameters(alias, "Ertekkeszlet_" + code);
        enginetest::WriteRows(alias, "Ertekkeszlet_" + code,
                              {{"EK_TIPUS", "EK_ERTEK", "EK_ERTEKCHAR"},
                               {"0", "02", "Űrlap Bérszámfejtő Bt."},
                               {"0", "04", "2019"}});
        // The company's own items: travel costs, a court's deduction.
        enginetest::WriteRows(alias, "Jogcim_" + code,
                              {{"JC_KOD", "JC_NEV", "JC_TIPUS", "JC_SZAMKEP", "JC_KIFIZ", "JC_SZAZ"},
                               {"275", "Utazási költségtérítés", "2", "0", "I", "100"},
                               {"400", "Letiltás (bírósági)", "3", "0", "I", "100"}});
        {
            enginetest::Lines places = {{"KH_KOD", "KH_NEV"}},
                              workplaces = {{"MH_KOD", "MH_NEV", "MH_KHKOD"}};
            for (int p = 1; p <= kWorkplaces / 2; ++p)
                places.push_back({PaymentPlace(2 * p), "Pénztár " + std::to_string(p)});
            for (int w = 1; w <= kWorkplaces; ++w)
                workplaces.push_back({Code6(w), "Munkahely " + std::to_string(w), PaymentPlace(w)});
            enginetest::WriteRows(alias, "KifHely_" + code, places);
            enginetest::WriteRows(alias, "MHely_" + code, workplaces);
        }
        testsupport::WriteTable("Dolgozo_" + code, [&](db::Table& t) {
            for (int e = 1; e <= employees; ++e) {
                t.Append();
                auto set = [&](const char* f, const std::string& v) { t.FieldByName(f).SetAsString(v); };
                set("DG_TORZSSZAM", Id(e));
                set("DG_NEV", Name(e));
                set("DG_LEANYKNEV", Name(e + 5));
                set("DG_ANYJANEV", Name(e + 11));
                set("DG_SZULHELY", "Szombathely");
                t.FieldByName("DG_SZULDAT")
                    .SetAsDateTime(os::EncodeDate(1960 + e % 40, e % 12 + 1, e % 28 + 1));
                set("DG_TAJSZ", std::to_string(100000000 + e));
                set("DG_ADOAZ", std::to_string(8000000000LL + e));
                t.FieldByName("DG_BELEPDAT").SetAsDateTime(os::EncodeDate(2010 + e % 9, 1 + e % 12, 1));
                set("DG_MHKOD", Workplace(e));
                set("DG_BERFORM", "1");
                set("DG_ALKMIN", "1");
                t.FieldByName("DG_ALAPBER").SetAsFloat(200000 + (e % kTemplates) * 9000);
                t.FieldByName("DG_NAPIKOTORA").SetAsFloat(8);
                t.FieldByName("DG_HETIKOTORA").SetAsFloat(40);
                for (const char* f : {"DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_SZHA"})
                    set(f, "I");
                t.FieldByName("DG_SZABKER").SetAsInteger(20 + e % 10);
                t.FieldByName("DG_BETEGSZABKER").SetAsInteger(15);
                set("DG_IRSZ", "9970");
                set("DG_VAROS", "Szentgotthárd");
                set("DG_KOZTER", "Széchenyi");
                set("DG_KOZTERJEL", "út");
                set("DG_HAZSZ", std::to_string(e % 120 + 1));
                set("DG_FEOR", "8211");
                set("DG_ALKMINADATSZ", "20");
                t.FieldByName("DG_JSORSZADATSZ").SetAsInteger(1);
                testsupport::FillRequired(t);
                t.Post();
            }
        });
        // Travel for every third, a court's deduction for every tenth.
        testsupport::WriteTable("RJogcim_" + code, [&](db::Table& t) {
            for (int e = 1; e <= employees; ++e) {
                auto item = [&](const char* jc, double amount, bool deduction) {
                    t.Append();
                    t.FieldByName("RJ_DGTORZSSZAM").SetAsString(Id(e));
                    t.FieldByName("RJ_JCKOD").SetAsString(jc);
                    t.FieldByName("RJ_SORSZAM").SetAsInteger(1);
                    t.FieldByName("RJ_DGNEV").SetAsString(Name(e));
                    t.FieldByName("RJ_OSSZEG").SetAsFloat(amount);
                    if (deduction) {
                        t.FieldByName("RJ_KEDVNEV").SetAsString("Gyermektartás " + Name(e + 3));
                        t.FieldByName("RJ_KEDVSZAMLASZ").SetAsString("11773016-11111111-00000000");
                        t.FieldByName("RJ_TELJOSSZ").SetAsFloat(1200000);
                        t.FieldByName("RJ_HATAROZAT").SetAsString("P.21.123/2017");
                        t.FieldByName("RJ_KEZD").SetAsDateTime(os::EncodeDate(2018, 3, 1));
                    }
                    testsupport::FillRequired(t);
                    t.Post();
                };
                if (e % 3 == 0) item("275", 9000 + e % 7 * 1000, false);
                if (e % 10 == 0) item("400", 35000, true);
            }
        });
        if (!payroll) return;
        Templates(code, std::min(employees, kTemplates));
        Replicate(code, std::min(employees, kTemplates));
        PreviousYear(code);
    }

    // The first employees' year, month by month, as the engine computes and
    // saves it.
    static void Templates(const std::string& code, int templates) {
        payroll::RunLoader loader({AktualisAlias, ElozoEviAlias, code, 2019});
        db::Table table;
        table.DatabaseName = AktualisAlias;
        table.TableName = "Szamfejt_" + code;
        for (int month = 1; month <= 12; ++month)
            for (int e = 1; e <= templates; ++e) {
                payroll::RunContext ctx = loader.Load(Id(e), month, PaymentDate(month));
                ctx.HonapSzamfejtve = payroll::MonthAlreadyComputed(ctx);
                payroll::PayrollRun run(ctx);
                payroll::Szamf(run);
                // Sick leave in February, sick pay in September, as the row
                // dialog adds them.
                if (e % 3 == 1 && (month == 2 || month == 9)) {
                    const bool leave = month == 2;
                    ctx.ModositottKod = leave ? "103" : "200";
                    payroll::UjraSzamol(run, [&](payroll::WorkingSet& rows) {
                        payroll::SzamfejtRow r = rows[rows.FindFirst("100")];
                        r.SF_JCKOD = ctx.ModositottKod;
                        r.SF_JCNEV = leave ? "Betegszabadság" : "Táppénz";
                        r.SF_JCTIPUS = leave ? "1" : "2";
                        r.SF_RJSORSZAM.reset();
                        r.SF_NAP = leave ? 3 : 5;
                        r.SF_ORA = leave ? 24 : 40;
                        r.SF_TOL = os::EncodeDate(2019, month, 11);
                        r.SF_IG = os::EncodeDate(2019, month, leave ? 13 : 15);
                        r.SF_OSSZEG = leave ? 21000 : 38000;
                        r.SF_ADOALAP.reset();
                        r.SF_JARALAP.reset();
                        rows.Post(-1, r);
                    });
                    payroll::SorszamKioszt(run);
                }
                payroll::SaveRun(run, table);
            }
    }

    // Every employee's rows from his template's, month by month.
    void Replicate(const std::string& code, int templates) const {
        const std::string table = "Szamfejt_" + code;
        std::string list, values;
        for (const std::string& c : Columns(AktualisAlias, table)) {
            std::string v = "x." + Quoted(c);
            if (c == "SF_DGTORZSSZAM") v = "d.DG_TORZSSZAM";
            if (c == "SF_DGNEV") v = "d.DG_NEV";
            if (c == "SF_DGMHKOD" || c == "SF_MHKOD") v = "d.DG_MHKOD";
            if (c == "SF_DGKHKOD") v = "m.MH_KHKOD";
            list += (list.empty() ? "" : ", ") + Quoted(c);
            values += (values.empty() ? "" : ", ") + v;
        }
        const std::string t = std::to_string(templates);
        Script("BEGIN; CREATE TEMP TABLE x AS SELECT * FROM " + Quoted(table) + "; DELETE FROM " +
               Quoted(table) + "; INSERT INTO " + Quoted(table) + " (" + list + ") SELECT " + values +
               " FROM \"Dolgozo_" + code + "\" d JOIN \"MHely_" + code +
               "\" m ON m.MH_KOD = d.DG_MHKOD JOIN x ON x.SF_DGTORZSSZAM = "
               "printf('%011d', (CAST(d.DG_TORZSSZAM AS INTEGER) - 1) % " +
               t + " + 1) ORDER BY x.SF_HONAP, d.DG_TORZSSZAM, x.rowid; DROP TABLE x; COMMIT;");
    }

    // Last year's payroll, employees and pay items of the company: this
    // year's a year earlier.
    void PreviousYear(const std::string& code) const {
        for (const char* base : {"Szamfejt_", "Dolgozo_", "Jogcim_"}) {
            const std::string table = base + code;
            testsupport::LastYearTable(previous_, table);
            std::vector<std::string> ours = Columns(AktualisAlias, table);
            std::string list, values;
            for (const std::string& c : Columns(previous_, table)) {
                if (std::find(ours.begin(), ours.end(), c) == ours.end()) continue;
                std::string v = Quoted(c);
                if (c == "SF_KIFIZDAT" || c == "SF_TOL" || c == "SF_IG")
                    v = "CASE WHEN " + v + " IS NULL THEN NULL ELSE '2018' || substr(" + v + ", 5) END";
                list += (list.empty() ? "" : ", ") + Quoted(c);
                values += (values.empty() ? "" : ", ") + v;
            }
            Script("INSERT INTO p." + Quoted(table) + " (" + list + ") SELECT " + values + " FROM " +
                   Quoted(table) + " ORDER BY rowid");
        }
    }

    std::string previous_;
};

}  // namespace bench

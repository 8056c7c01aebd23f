// Companies of a real employer's size for the benchmarks of one employee's
// documents, the company's lists and runs, the group payroll and the monthly
// declaration, all of one design and a year of 2019 saved month by month:
// company 001 with 5 000 employees (BENCH_SCALE_EMPLOYEES) on ten workplaces
// paid at five payment places; 004, the same design at 500 employees, against
// which 001's runs are weighed an employee; 002, the same at 50; 003, 001's
// master data without a payroll row. 001, 002 and 004 were carried over from
// 2018, whose payroll table holds the same year a year earlier.
//
// Beside its payroll rows a company holds what a real one does: the
// dependants of every family-allowance claimer (one to four children, a
// spouse or partner beside many, a child born in the year), standing items
// (court deductions to 24-digit accounts, commission fees), union members,
// private pension fund members, earlier versions of employee records (every
// employee's of the four years before, raises within the year), joiners and leavers, commission contracts,
// part-timers and working pensioners, each with the data-supply codes the employee form gives its kind.
//
// The rows are the engine's own, over the shipped pay items: the first
// kProfiles employees of 001, each of a profile of his own, are computed and
// saved month by month (a sick leave, a raise, an entry or a leaving within
// the month as the engine splits them), and every other employee of every
// company gets the rows of the one of them with the same profile (the same
// number modulo kProfiles), under his own number, name and workplace, in the
// order a year of group runs writes them (month by month). So the table is
// as large and as scattered over its file as a real year's.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchCompany.h"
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

// What sets one employee's year apart, a function of his profile number:
// every combination below occurs, spread over the profiles.
struct Profile {
    int p = 0;  // 1 .. kProfiles
    enum class Kind { Employee, PartTime, Commission, Pensioner } kind = Kind::Employee;
    double wage = 0;       // the base wage of the year's end (a commission's fee)
    int children = 0;      // dependants giving the family allowance
    bool counted = false;  // a further child counting for the rate only
    bool spouse = false, partner = false;
    int bornInMonth = 0;  // the youngest child's birth in 2019, 0: none
    int courtDeductions = 0;
    bool union_ = false, fund = false;
    std::vector<int> raises;            // months whose first day raises the wage
    int joinMonth = 0, leaveMonth = 0;  // within 2019, 0: none
    bool sickLeave = false;

    explicit Profile(int n) : p(n) {
        if (p % 25 == 0)
            kind = Kind::Commission;
        else if (p % 25 == 1)
            kind = Kind::Pensioner;
        else if (p % 25 == 2 || p % 25 == 3)
            kind = Kind::PartTime;
        wage = kind == Kind::Commission ? 60000 + (p * 37 % 20) * 9000 : 165000 + (p * 7919 % 331) * 1100;
        if ((p / 3) % 10 < 4) {
            children = 1 + (p / 7) % 4;
            counted = children == 1 && p % 3 == 0;
            spouse = (p / 2) % 3 == 0;
            partner = !spouse && (p / 2) % 3 == 1;
            if (p % 11 == 0) bornInMonth = 1 + p % 12;
        }
        courtDeductions = p % 10 == 4 ? (p % 30 == 4 ? 2 : 1) : 0;
        union_ = p % 4 == 1 && kind != Kind::Commission;
        fund = p % 29 == 0 && (kind == Kind::Employee || kind == Kind::PartTime);
        if (p % 3 == 2 && kind != Kind::Commission) {
            raises.push_back(2 + p % 9);
            if (p % 9 == 8) raises.push_back(11);
        }
        if (p % 13 == 5) joinMonth = 2 + p % 10;
        if (p % 17 == 3 && 1 + p % 11 >= joinMonth) leaveMonth = 1 + p % 11;
        sickLeave = p % 3 == 1 && (kind == Kind::Employee || kind == Kind::PartTime);
    }

    bool Commission() const { return kind == Kind::Commission; }
    bool Pensioner() const { return kind == Kind::Pensioner; }
    double EntryDate(int e) const {
        return joinMonth ? os::EncodeDate(2019, joinMonth, p % 2 ? 1 : 15)
                         : os::EncodeDate(2008 + e % 11, 1 + e % 12, 1);
    }
    double LeavingDate() const {
        if (!leaveMonth) return 0;
        return p % 2 ? os::EncodeDate(2019, leaveMonth, 15)
                     : os::EncodeDate(2019, leaveMonth, os::DaysInMonth(2019, leaveMonth));
    }
    // The wage of the version valid before the raise `before` (raises.size()
    // for the current record).
    double WageOfVersion(size_t before) const {
        double w = wage;
        for (size_t r = raises.size(); r > before; --r) w = std::round(w / 1.06 / 1000) * 1000;
        return w;
    }
    double VersionStart(size_t v) const { return v == 0 ? 0 : os::EncodeDate(2019, raises[v - 1], 1); }
    // Employed on a day of the month.
    bool Employed(int e, int month) const {
        const double first = os::EncodeDate(2019, month, 1),
                     last = os::EncodeDate(2019, month, os::DaysInMonth(2019, month));
        const double leaving = LeavingDate();
        return EntryDate(e) <= last && (leaving == 0 || leaving >= first);
    }
};

class ScaleYear {
public:
    // Employees computed by the engine, one profile each; the others repeat
    // their rows.
    static constexpr int kProfiles = 300;
    static constexpr int kWorkplaces = 10;
    // The company of the same design the runs are weighed against.
    static constexpr int kSmallEmployees = 500;
    static constexpr const char* kSmall = "004";

    static int Employees() {
        const char* n = std::getenv("BENCH_SCALE_EMPLOYEES");
        return n ? std::max(kSmallEmployees, std::atoi(n)) : 5000;
    }
    static int EmployeesOf(const std::string& code) {
        return code == "001" || code == "003" ? Employees() : code == kSmall ? kSmallEmployees : 50;
    }

    static std::string Id(int e) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%011d", e);
        return buf;
    }
    static int ProfileOf(int e) { return (e - 1) % kProfiles + 1; }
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
        PensionFunds();
        Company("001", "Őrség Tűzifa Kft.", Employees());
        Company(kSmall, "Rába Fűrészáru Kft.", kSmallEmployees);
        Company("002", "Vasi Fenyő Bt.", 50);
        Company("003", "Őrség Tűzifa Kft. (üres)", 0);
        for (const char* t : {"Dolgozo_", "DolgRegi_", "Hozzatartozo_", "RJogcim_", "Jogcim_",
                              "Ertekkeszlet_", "MHely_", "KifHely_"})
            db::CopyTable(AktualisAlias, std::string(t) + "001", std::string(t) + "003");
        Templates("001");
        for (const std::string& code : {std::string(kSmall), std::string("002"), std::string("001")}) {
            Replicate(code);
            PreviousYear(code);
        }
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
    static std::string Family(int e) { return Name(e).substr(0, Name(e).find(' ')); }
    static std::string Digits(long long n, int width) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%0*lld", width, n);
        return buf;
    }
    // A 24-digit account at one of a few banks.
    static std::string Account(int e, int n) {
        static const char* const kBanks[] = {"11773016", "10700024", "11600006", "10402142", "12010611"};
        return std::string(kBanks[(e + n) % 5]) + "-" + Digits(10000000LL + e * 7 + n, 8) + "-" +
               Digits(e % 3 ? 0 : 50000000LL + e, 8);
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

    // Two private pension funds of the register.
    static void PensionFunds() {
        enginetest::WriteRows(AktualisAlias, "NyugP",
                              {{"NP_KOD", "NP_TIPUS", "NP_NEV", "NP_RNEV", "NP_VAROS"},
                               {"0101", "M", "Szövetség Magánnyugdíjpénztár", "Szövetség MNYP", "Budapest"},
                               {"0102", "M", "Horizont Magánnyugdíjpénztár", "Horizont MNYP", "Budapest"}});
    }

    void Company(const std::string& code, const std::string& name, int employees) {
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
        if (code == "003") return;  // 001's tables are copied into it
        // The shipped pay items the company was made with (their flags and
        // cells), the year's rates (the union fee's among them), the user
        // and the data year.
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
        const double perChild[] = {0, Parameter(code, "33"), Parameter(code, "34"), Parameter(code, "35")};
        // The current records, and the versions a raise filed.
        testsupport::WriteTable("Dolgozo_" + code, [&](db::Table& t) {
            for (int e = 1; e <= employees; ++e) {
                const Profile pr(ProfileOf(e));
                t.Append();
                Employee(t, e, pr, pr.raises.size(), perChild);
                testsupport::FillRequired(t);
                t.Post();
            }
        });
        // The versions of the years before, then those of this year's raises.
        const long long filed = FileEarlierYears(AktualisAlias, code);
        testsupport::WriteTable("DolgRegi_" + code, [&](db::Table& t) {
            long long sorszam = filed;
            for (int e = 1; e <= employees; ++e) {
                const Profile pr(ProfileOf(e));
                for (size_t v = 0; v < pr.raises.size(); ++v) {
                    t.Append();
                    Employee(t, e, pr, v, perChild);
                    t.FieldByName("DG_SORSZAM").SetAsInteger(++sorszam);
                    t.FieldByName("DG_ERVENYVEG").SetAsDateTime(pr.VersionStart(v + 1) - 1);
                    t.Post();
                }
            }
        });
        testsupport::WriteTable("Hozzatartozo_" + code, [&](db::Table& t) {
            for (int e = 1; e <= employees; ++e) Dependants(t, e, Profile(ProfileOf(e)));
        });
        testsupport::WriteTable("RJogcim_" + code, [&](db::Table& t) {
            for (int e = 1; e <= employees; ++e) StandingItems(t, e, Profile(ProfileOf(e)));
        });
    }

    static double Parameter(const std::string& code, const char* value) {
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = "Ertekkeszlet_" + code;
        t.Open();
        if (!t.Locate("EK_TIPUS;EK_ERTEK", std::vector<db::Variant>{"0", value}))
            throw std::runtime_error(std::string("no parameter ") + value);
        return t.FieldByName("EK_ERTEKNUM").AsFloat();
    }

    // Employee e's record as version v of his profile (v = the number of
    // raises: the current record), with the codes the employee form gives
    // his kind.
    static void Employee(db::Table& t, int e, const Profile& pr, size_t v, const double* perChild) {
        auto set = [&](const char* f, const std::string& value) { t.FieldByName(f).SetAsString(value); };
        auto date = [&](const char* f, double d) {
            if (d != 0) t.FieldByName(f).SetAsDateTime(d);
        };
        set("DG_TORZSSZAM", Id(e));
        set("DG_NEV", Name(e));
        set("DG_LEANYKNEV", Name(e + 5));
        set("DG_ANYJANEV", Name(e + 11));
        set("DG_SZULHELY", "Szombathely");
        set("DG_NEM", e % 2 ? "1" : "2");
        date("DG_SZULDAT",
             os::EncodeDate(pr.Pensioner() ? 1950 + e % 8 : 1962 + e % 38, e % 12 + 1, e % 28 + 1));
        set("DG_TAJSZ", std::to_string(100000000 + e));
        set("DG_ADOAZ", std::to_string(8000000000LL + e));
        date("DG_BELEPDAT", pr.EntryDate(e));
        date("DG_KILEPDAT", pr.LeavingDate());
        if (pr.leaveMonth) {
            set("DG_MEGSZMOD", pr.p % 2 ? "Közös megegyezés" : "Munkavállalói felmondás");
            date("DG_UTMUNKNAP", pr.LeavingDate());
        }
        set("DG_MHKOD", Workplace(e));
        set("DG_FEOR", pr.Commission() ? "2419" : pr.p % 5 == 0 ? "4112" : "8211");
        set("DG_MUNKAREND", "1");
        set("DG_IRSZ", "9970");
        set("DG_VAROS", e % 4 ? "Szentgotthárd" : "Körmend");
        set("DG_KOZTER", e % 3 ? "Széchenyi" : "Kossuth Lajos");
        set("DG_KOZTERJEL", e % 3 ? "út" : "utca");
        set("DG_HAZSZ", std::to_string(e % 120 + 1));
        for (const char* f : {"DG_SZHALEV", "DG_CSJARKEDVERV"}) set(f, "I");
        t.FieldByName("DG_JSORSZADATSZ").SetAsInteger(1);
        t.FieldByName("DG_BETEGSZABKER").SetAsInteger(15);
        t.FieldByName("DG_SZABKER").SetAsInteger(20 + e % 10);
        t.FieldByName("DG_NAPIATL").SetAsFloat(0);
        const bool insured = !pr.Pensioner();
        for (const char* f : {"DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ"})
            set(f, insured ? "I" : "N");
        set("DG_SZHA", "I");
        if (pr.Commission()) {
            // A commission contract: no base wage, no working hours; its fee
            // is a standing item.
            set("DG_BERFORM", "0");
            set("DG_ALKMIN", "9");
            t.FieldByName("DG_ALAPBER").SetAsFloat(0);
            t.FieldByName("DG_NAPIKOTORA").SetAsFloat(0);
            t.FieldByName("DG_HETIKOTORA").SetAsFloat(0);
            set("DG_ALKMINADATSZ", "41");
            set("DG_NYENYIJOGVKOD", "41");
        } else {
            const double hours = pr.kind == Profile::Kind::PartTime ? 4 + pr.p % 3 : 8;
            set("DG_BERFORM", "1");
            set("DG_ALKMIN", pr.kind == Profile::Kind::PartTime ? "2" : "1");
            t.FieldByName("DG_ALAPBER").SetAsFloat(pr.WageOfVersion(v) * hours / 8);
            t.FieldByName("DG_NAPIKOTORA").SetAsFloat(hours);
            t.FieldByName("DG_HETIKOTORA").SetAsFloat(hours * 5);
            set("DG_ALKMINADATSZ", "20");
            // A pensioner is not insured by his work: no pension insurance record.
            if (insured) set("DG_NYENYIJOGVKOD", "20");
        }
        if (pr.Pensioner()) {
            set("DG_NYUGDIJAS", "I");
            set("DG_NYUGTORZSSZ", Digits(1900000000LL + e, 10));
            set("DG_NYUGALKMIN2", "7");
        }
        if (pr.union_) {
            set("DG_ERDEKTAGD", "I");
            set("DG_ERDKEPV", "Faipari Szakszervezet");
        }
        if (pr.fund) {
            set("DG_MNYP", pr.p % 2 ? "0101" : "0102");
            set("DG_MNYPAZON", Digits(700000000000LL + e, 12));
            date("DG_MNYPBEDAT", os::EncodeDate(1999 + e % 10, 1 + e % 12, 1));
            set("DG_MNYPJOGVKOD", "20");
        }
        if (pr.children > 0) {
            t.FieldByName("DG_GYERMSZAM").SetAsInteger(pr.children);
            t.FieldByName("DG_BESZAMGYERM").SetAsInteger(pr.counted ? 1 : 0);
            const int n = std::min(3, pr.children + (pr.counted ? 1 : 0));
            const double computed = pr.children * perChild[n];
            t.FieldByName("DG_CSALKEDVSZAM").SetAsFloat(computed);
            // Beside a spouse some share the allowance: the employee claims a half.
            t.FieldByName("DG_CSALKEDV").SetAsFloat(pr.spouse && pr.p % 4 == 0 ? computed / 2 : computed);
        }
        if (!pr.raises.empty()) date("DG_ERVENYKEZD", pr.VersionStart(v));
        date("DG_NYITDAT", os::EncodeDate(2018, 12, 28));
        set("DG_NYITMOD", "E");
    }

    // The family-allowance claimer's children (and the child counted for
    // the rate only), his spouse or partner.
    static void Dependants(db::Table& t, int e, const Profile& pr) {
        if (pr.children == 0) return;
        const std::string family = Family(e);
        auto add = [&](const std::string& name, double born, const char* relation, const char* eltmin,
                       const char* entitlement, double from, long long n) {
            t.Append();
            t.FieldByName("HT_DGTORZSSZAM").SetAsString(Id(e));
            t.FieldByName("HT_NEV").SetAsString(name);
            t.FieldByName("HT_SZULDAT").SetAsDateTime(born);
            t.FieldByName("HT_KAPCSOLAT").SetAsString(relation);
            if (eltmin[0]) t.FieldByName("HT_ELTMIN").SetAsString(eltmin);
            if (entitlement[0]) t.FieldByName("HT_JOGOSULTJOGC").SetAsString(entitlement);
            t.FieldByName("HT_KAPCSTOL").SetAsDateTime(from);
            t.FieldByName("HT_ANYJANEV").SetAsString(Name(e + 11));
            t.FieldByName("HT_SZULHELY").SetAsString(e % 4 ? "Szentgotthárd" : "Körmend");
            t.FieldByName("HT_ADOAZ").SetAsString(std::to_string(8400000000LL + e * 8 + n));
            t.FieldByName("HT_TAJSZ").SetAsString(std::to_string(300000000 + e * 8 + n));
            t.FieldByName("HT_VAROS").SetAsString(e % 4 ? "Szentgotthárd" : "Körmend");
            t.FieldByName("HT_KOZTER").SetAsString(e % 3 ? "Széchenyi" : "Kossuth Lajos");
            t.FieldByName("HT_KOZTERJEL").SetAsString(e % 3 ? "út" : "utca");
            t.FieldByName("HT_HAZSZ").SetAsString(std::to_string(e % 120 + 1));
            t.FieldByName("HT_IRSZ").SetAsString("9970");
            t.Post();
        };
        static const char* const kChildren[] = {"Bence", "Hanna", "Máté", "Luca", "Dávid", "Zoé", "Levente"};
        const int kids = pr.children + (pr.counted ? 1 : 0);
        for (int c = 0; c < kids; ++c) {
            const bool youngest = c == kids - 1;
            const double born =
                youngest && pr.bornInMonth
                    ? os::EncodeDate(2019, pr.bornInMonth, 1 + e % 27)
                    : os::EncodeDate(2001 + (e + 3 * c) % 17, 1 + (e + c) % 12, 1 + (e * 3 + c) % 28);
            // The counted child is the eldest: a student past the allowance.
            const bool countedOnly = pr.counted && c == 0;
            add(family + " " + kChildren[(e + c) % 7], born, c % 5 == 4 ? "4" : "3", countedOnly ? "2" : "1",
                e % 9 == 0 ? "2" : "1", born, c);
        }
        if (pr.spouse || pr.partner)
            add(Name(e + 5), os::EncodeDate(1965 + e % 30, 1 + e % 12, 1 + e % 28), pr.spouse ? "1" : "2", "",
                "", os::EncodeDate(1995 + e % 20, 1 + e % 12, 1), 7);
    }

    // Travel for every third, court deductions, a commission's fee.
    static void StandingItems(db::Table& t, int e, const Profile& pr) {
        auto item = [&](const char* jc, int sorszam, double amount) {
            t.Append();
            t.FieldByName("RJ_DGTORZSSZAM").SetAsString(Id(e));
            t.FieldByName("RJ_JCKOD").SetAsString(jc);
            t.FieldByName("RJ_SORSZAM").SetAsInteger(sorszam);
            t.FieldByName("RJ_DGNEV").SetAsString(Name(e));
            t.FieldByName("RJ_OSSZEG").SetAsFloat(amount);
        };
        if (pr.p % 3 == 0 && !pr.Commission()) {
            item("275", 1, 9000 + pr.p % 7 * 1000);
            testsupport::FillRequired(t);
            t.Post();
        }
        for (int d = 1; d <= pr.courtDeductions; ++d) {
            item("400", d, d == 1 ? 25000 + pr.p % 5 * 5000 : 12000);
            t.FieldByName("RJ_KEDVNEV")
                .SetAsString((d == 1 ? "Gyermektartás " : "NAV végrehajtás ") + Name(e + 3));
            t.FieldByName("RJ_KEDVIRSZ").SetAsString(d == 1 ? "9700" : "1054");
            t.FieldByName("RJ_KEDVVAROS").SetAsString(d == 1 ? "Szombathely" : "Budapest");
            t.FieldByName("RJ_KEDVUTCA").SetAsString(d == 1 ? "Fő tér" : "Széchenyi utca");
            t.FieldByName("RJ_KEDVHAZSZ").SetAsString(std::to_string(1 + e % 40));
            t.FieldByName("RJ_KEDVSZAMLASZ").SetAsString(Account(e, d));
            t.FieldByName("RJ_TELJOSSZ").SetAsFloat(d == 1 ? 1200000 : 380000);
            t.FieldByName("RJ_HATAROZAT").SetAsString("P." + std::to_string(20 + e % 80) + ".123/2017");
            t.FieldByName("RJ_KEZD").SetAsDateTime(os::EncodeDate(2018, 1 + e % 12, 1));
            testsupport::FillRequired(t);
            t.Post();
        }
        if (pr.Commission()) {
            item("130", 1, pr.wage);
            testsupport::FillRequired(t);
            t.Post();
        }
    }

    // The profiles' year, month by month, as the engine computes and saves
    // it: the first kProfiles employees of the company.
    static void Templates(const std::string& code) {
        const int templates = std::min(EmployeesOf(code), kProfiles);
        payroll::RunLoader loader({AktualisAlias, ElozoEviAlias, code, 2019});
        db::Table table;
        table.DatabaseName = AktualisAlias;
        table.TableName = "Szamfejt_" + code;
        for (int month = 1; month <= 12; ++month)
            for (int e = 1; e <= templates; ++e) {
                const Profile pr(ProfileOf(e));
                if (!pr.Employed(e, month)) continue;
                payroll::RunContext ctx = loader.Load(Id(e), month, PaymentDate(month));
                ctx.HonapSzamfejtve = payroll::MonthAlreadyComputed(ctx);
                payroll::PayrollRun run(ctx);
                payroll::Szamf(run);
                // Sick leave in February, sick pay in September, as the row
                // dialog adds them.
                if (pr.sickLeave && (month == 2 || month == 9) && run.rows.FindFirst("100") >= 0) {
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

    // Every employee's rows from his profile's in 001, month by month.
    void Replicate(const std::string& code) const {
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
        const std::string p = std::to_string(kProfiles);
        Script("BEGIN; CREATE TEMP TABLE x AS SELECT * FROM \"Szamfejt_001\" WHERE SF_DGTORZSSZAM <= '" +
               Id(kProfiles) + "'; DELETE FROM " + Quoted(table) + "; INSERT INTO " + Quoted(table) + " (" +
               list + ") SELECT " + values + " FROM \"Dolgozo_" + code + "\" d JOIN \"MHely_" + code +
               "\" m ON m.MH_KOD = d.DG_MHKOD JOIN x ON x.SF_DGTORZSSZAM = "
               "printf('%011d', (CAST(d.DG_TORZSSZAM AS INTEGER) - 1) % " +
               p + " + 1) ORDER BY x.SF_HONAP, d.DG_TORZSSZAM, x.rowid; DROP TABLE x; COMMIT;");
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

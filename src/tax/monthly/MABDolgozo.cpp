/*
 * Serves the monthly 1908M routines the employee record as a chosen version holds it, through one
 * function-local state that every function here shares. MABDolgozoHonap sets the month and, when
 * no outer one is alive, owns the version history. MABDolgozoNap narrows the reading to one day.
 * Both put back what they replaced when they end, so they must nest like scopes. MABDolgozo and
 * MABDg read the record through that state. MABBiztositasiReszek cuts a month into parts where the
 * insurance fields change and caches them per employee until a month scope starts or ends.
 */
#include "tax/monthly/MABDolgozo.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_map>

#include "core/DataModule1.h"
#include "core/LatePayments.h"
#include "core/ListLayout.h"
#include "core/StartValues.h"
#include "payroll/HonapDolgozoja.h"
#include "payroll/engine/EmployeeVersions.h"
#include "payroll/engine/ItemAmounts.h"
#include "payroll/engine/RunLoader.h"
#include "payroll/engine/WageDays.h"
#include "platform/db/Query.h"
#include "tax/monthly/MABTablak.h"

namespace {

// The shared state: valtozatok is non-null only inside a MABDolgozoHonap, and torzsszam,
// rekordNapja and rekord cache the last record read, keyed by employee number and day.
struct Allapot {
    const HonapDolgozoja* valtozatok = nullptr;
    int honap = 0;
    double nap = 0;  // MABDolgozoNap's day
    // The last employee read: a run reads one employee's fields many times.
    std::string torzsszam;
    // The day rekord was read for; MABDolgozo compares it with nap, so a new MABDolgozoNap forces
    // a reread without clearing anything.
    double rekordNapja = 0;
    payroll::FieldValues rekord;
    // Each employee's parts of the month: the run's steps each ask them of
    // every employee in turn, and they read his versions and rows.
    struct Reszek {
        double tol = 0, ig = 0;
        std::vector<MABResz> reszek;
    };
    // Keyed by employee number; emptied whenever a MABDolgozoHonap starts or ends.
    std::unordered_map<std::string, Reszek> reszek;
};

// Built on first use; every function here shares this one instance, so a scope opened anywhere
// changes what all of them read.
Allapot& A() {
    static Allapot a;
    return a;
}

}  // namespace

// Inside another one (a pass of the month's run) the history that one read
// serves: a run reads it once.
MABDolgozoHonap::MABDolgozoHonap(int honap)
    : valtozatok_(A().valtozatok ? nullptr : std::make_unique<HonapDolgozoja>()),
      elozo_(A().valtozatok),
      elozoHonap_(A().honap) {
    // Resets the state to the history (its own or the outer one's), the new month, day 0 and empty
    // caches, so nothing read for another month survives.
    A() = Allapot{valtozatok_ ? valtozatok_.get() : elozo_, honap, 0, {}, 0, {}, {}};
}

// Puts back the outer scope's history and month; the day and the caches start empty rather than
// taking back the outer values, so the next read reloads.
MABDolgozoHonap::~MABDolgozoHonap() { A() = Allapot{elozo_, elozoHonap_, 0, {}, 0, {}, {}}; }

// Saves the outer day and sets this one; the cached record need not be cleared, as MABDolgozo sees
// that the day differs from rekordNapja.
MABDolgozoNap::MABDolgozoNap(double nap) : elozo_(A().nap) { A().nap = nap; }

MABDolgozoNap::~MABDolgozoNap() { A().nap = elozo_; }

std::vector<double> MABValtozasok(double tol, double ig, const std::vector<std::string>& mezok) {
    const Allapot& a = A();
    // Without a history, with a zero start day or with a reversed range there are no change days.
    if (!a.valtozatok || tol == 0 || ig < tol) return {};
    return a.valtozatok->Valtozasai(*DM1->TableDolgozo, tol, ig, mezok);
}

const std::vector<std::string>& MABReszMezok() {
    // Built once on the first call; the returned reference stays valid for the program's life.
    static const std::vector<std::string> mezok = [] {
        std::vector<std::string> m = payroll::InsuranceFields();
        m.insert(m.end(), {"DG_ALKMIN", "DG_HETIKOTORA"});
        return m;
    }();
    return mezok;
}

namespace {

// A dated row without contribution of the employee: its item and days.
struct Szunetelo {
    std::string kod;
    double tol = 0, ig = 0;
};

// The current employee's dated rows without contribution, of any month,
// whose days reach into `tol`..`ig`, paid within the year.
std::vector<Szunetelo> SzuneteloSorok(double tol, double ig) {
    db::Query q;
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    // A JC_JARULKOD above '00' marks an item without contribution; rows of any month count as long
    // as their days overlap tol..ig and their payment date lies in the year.
    q.SetSQL("SELECT tSzamf.SF_JCKOD, tSzamf.SF_TOL, tSzamf.SF_IG FROM " +
             db::SqlName(DM1->TableSzamfejt->TableName) + " tSzamf INNER JOIN " +
             db::SqlName(DM1->TableJogcim->TableName) +
             " tJogc ON tJogc.JC_KOD = tSzamf.SF_JCKOD WHERE tSzamf.SF_DGTORZSSZAM = :torzsszam"
             " AND tSzamf.SF_TOL <= :ig AND tSzamf.SF_IG >= :tol AND tJogc.JC_JARULKOD > '00' AND " +
             InYearCondition("tSzamf.SF_KIFIZDAT"));
    q.ParamByName("torzsszam").SetAsString(DM1->TableDolgozo->FieldByName("DG_TORZSSZAM").AsString());
    q.ParamByName("tol").SetAsDate(tol);
    q.ParamByName("ig").SetAsDate(ig);
    BindInYear(q);
    std::vector<Szunetelo> sorok;
    q.EachRow([&sorok](const db::Record& r) {
        // A row with a blank start or end day has no days to mark and is dropped; days are floored
        // to whole day numbers so the loops in EgeszenSzunetel can step by 1.
        if (!r[1].IsBlank() && !r[2].IsBlank())
            sorok.push_back({r[0].ToString(), std::floor(r[1].ToDouble()), std::floor(r[2].ToDouble())});
    });
    return sorok;
}

// Whether every day of the part `r` is without contribution by the rows
// `sorok`, each day by the part's version.
bool EgeszenSzunetel(const MABResz& r, const std::vector<Szunetelo>& sorok) {
    // One flag per day of the part: a part of days 1..10 gets ten flags, index 0 standing for day
    // 1.
    std::vector<bool> nap(static_cast<size_t>(r.ig - r.tol + 1));
    for (const Szunetelo& s : sorok) {
        const double a = std::max(s.tol, r.tol), b = std::min(s.ig, r.ig);
        // A row outside the part, or an item that the version now read (the caller sets its day)
        // counts as a benefit beside work, suspends no day.
        if (a > b || payroll::BenefitBesideWork(MABDolgozo(), s.kod)) continue;
        for (double d = a; d <= b; ++d) nap[static_cast<size_t>(d - r.tol)] = true;
    }
    // Example: part 1..10 with a single row 5..15 marks days 5..10 only, days 1..4 stay false, so
    // the part is not wholly without contribution.
    return std::all_of(nap.begin(), nap.end(), [](bool b) { return b; });
}

// The parts of MABBiztositasiReszek, computed.
std::vector<MABResz> MABReszekSzamitasa(double tol, double ig) {
    // Each change day closes the previous part the day before and opens a new one: tol 1, ig 30
    // and a change on day 15 give parts 1..14 and 15..30.
    std::vector<MABResz> reszek{{tol, ig}};
    for (double nap : MABValtozasok(tol, ig, MABReszMezok())) {
        reszek.back().ig = nap - 1;
        reszek.push_back({nap, ig});
    }
    // A single part keeps koteles and jarulekos false, and the rows without contribution are
    // queried only when there are parts to tell apart.
    if (reszek.size() < 2) return reszek;
    const std::vector<Szunetelo> sorok = SzuneteloSorok(tol, ig);
    for (MABResz& r : reszek) {
        // Reads the part's own version, by its last day, for MABJarulekos, MegorzottLapKod and
        // BenefitBesideWork below; the scope ends with each iteration.
        const MABDolgozoNap nap(r.ig);
        r.koteles =
            MABJarulekos() && (MegorzottLapKod(MABDg("DG_ALKMINADATSZ")) || !EgeszenSzunetel(r, sorok));
    }
    // Only when exactly one part bears contributions does it get its own 1908-09 page; with none,
    // or with two or more, every jarulekos stays false.
    if (MABJarulekosReszek(reszek) == 1)
        for (MABResz& r : reszek) r.jarulekos = r.koteles;
    return reszek;
}

}  // namespace

std::vector<MABResz> MABBiztositasiReszek(double tol, double ig) {
    std::vector<MABResz> reszek{{tol, ig}};
    Allapot& a = A();
    // Outside a MABDolgozoHonap, or for a zero or reversed range, the whole range is one part with
    // both flags false, and nothing is cached.
    if (!a.valtozatok || tol == 0 || ig < tol) return reszek;
    const std::string torzsszam = DM1->TableDolgozo->FieldByName("DG_TORZSSZAM").AsString();
    Allapot::Reszek& tarolt = a.reszek[torzsszam];
    // Recomputed when the employee is new in this scope or asks for other days; a computed list
    // always holds at least one part, so empty means not yet computed.
    if (tarolt.reszek.empty() || tarolt.tol != tol || tarolt.ig != ig)
        tarolt = {tol, ig, MABReszekSzamitasa(tol, ig)};
    return tarolt.reszek;
}

bool MABJarulekos() {
    // A kept 1908-09 page counts as bearing contributions whatever the boxes say; otherwise any
    // box holding "I" does.
    if (MegorzottLapKod(MABDg("DG_ALKMINADATSZ"))) return true;
    return std::any_of(std::begin(kJarulekDobozok), std::end(kJarulekDobozok),
                       [](const char* doboz) { return MABDg(doboz) == "I"; });
}

int MABJarulekosReszek(const std::vector<MABResz>& reszek) {
    return static_cast<int>(
        std::count_if(reszek.begin(), reszek.end(), [](const MABResz& r) { return r.koteles; }));
}

long long MABSzunetelesNapjai(const std::string& kod, double tol, double ig,
                              const std::vector<MABResz>& reszek) {
    if (ig < tol) return 0;
    // With one part the version read now decides for the whole row: all its days count unless the
    // item is a benefit beside work.
    if (reszek.size() < 2)
        return payroll::BenefitBesideWork(MABDolgozo(), kod) ? 0 : static_cast<long long>(ig - tol + 1);
    long long n = 0;
    for (const MABResz& r : reszek) {
        // Example: a row 10..20 over parts 1..14 and 15..30 counts 10..14 under the first part's
        // version and 15..20 under the second's, 5 + 6 = 11 days when neither takes the item as
        // beside work.
        const double a = std::max(tol, r.tol), b = std::min(ig, r.ig);
        if (a > b) continue;
        // Makes MABDolgozo read this part's version by its last day, as MABReszNapja picks it.
        const MABDolgozoNap nap(r.ig);
        if (!payroll::BenefitBesideWork(MABDolgozo(), kod)) n += static_cast<long long>(b - a + 1);
    }
    return n;
}

bool MABEgybenMentve(int honap, double tol, double ig) {
    const Allapot& a = A();
    // Without a history, or without this employee's versions in it, no change can be found.
    if (!a.valtozatok) return false;
    const db::Table& dg = *DM1->TableDolgozo;
    const std::string torzsszam = dg.FieldByName("DG_TORZSSZAM").AsString();
    const std::vector<payroll::FieldValues>* elozmenyek = a.valtozatok->Elozmenyei(torzsszam);
    if (!elozmenyek) return false;
    payroll::RunContext ctx;
    // The run context holds the current row, its versions, the processing year and the month, as
    // payroll::SavedAcrossAnInsuranceChange reads them.
    ctx.employee = payroll::FieldValues::FromCurrent(dg);
    ctx.year = std::stoi(FeldolgozasiEv);
    ctx.month = honap;
    payroll::SetEmployeeVersions(ctx, *elozmenyek);
    // The month's saved rows, of any payment date within the year.
    db::Query q;
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    q.SetSQL("SELECT SF_JCKOD, SF_TOL, SF_IG FROM " + db::SqlName(DM1->TableSzamfejt->TableName) +
             " WHERE SF_DGTORZSSZAM = :torzsszam AND SF_HONAP = :honap AND " + InYearCondition());
    q.ParamByName("torzsszam").SetAsString(torzsszam);
    q.ParamByName("honap").SetAsInteger(honap);
    BindInYear(q);
    q.EachRow([&](const db::Record& r) {
        payroll::SzamfejtRow row;
        row.SF_DGTORZSSZAM = torzsszam;
        row.SF_HONAP = honap;
        row.SF_JCKOD = r[0].ToString();
        // A blank day is stored as 0.
        row.SF_TOL = r[1].IsBlank() ? 0 : r[1].ToDouble();
        row.SF_IG = r[2].IsBlank() ? 0 : r[2].ToDouble();
        ctx.savedRows.push_back(std::move(row));
    });
    return payroll::SavedAcrossAnInsuranceChange(ctx);
}

std::optional<double> MABNyugdijjarulekAlap(const std::string& kod, double tol, double ig, int honap,
                                            double kifizdat, long long sorszam, double alap) {
    const Allapot& a = A();
    // Any zero argument means there is no dated share to compute, and the caller then takes the
    // version of the row's part for the whole.
    if (!a.valtozatok || tol == 0 || ig == 0 || alap == 0) return std::nullopt;
    const db::Table& dg = *DM1->TableDolgozo;
    const std::string torzsszam = dg.FieldByName("DG_TORZSSZAM").AsString();
    const std::vector<payroll::FieldValues>* elozmenyek = a.valtozatok->Elozmenyei(torzsszam);
    if (!elozmenyek) return std::nullopt;
    const int ev = std::stoi(FeldolgozasiEv);
    payroll::RunContext versions;
    versions.employee = payroll::FieldValues::FromCurrent(dg);
    versions.year = ev;
    versions.month = honap;
    payroll::SetEmployeeVersions(versions, *elozmenyek);
    const std::string most = versions.employee.Text("DG_NYUGJAR");
    // If every version of the employee holds the current DG_NYUGJAR, no day can differ in it, so
    // there is no split.
    if (std::all_of(versions.employeeVersions.begin(), versions.employeeVersions.end(),
                    [&most](const payroll::FieldValues& v) { return v.Text("DG_NYUGJAR") == most; }))
        return std::nullopt;
    // Only a row whose own days in the month lie under versions that differ
    // in it is shared: any other is the version's whole, with no run loaded.
    payroll::SzamfejtRow napjai;
    napjai.SF_TOL = tol;
    napjai.SF_IG = ig;
    // The row's own days cut by the month's versions; if every piece agrees in DG_NYUGJAR the row
    // belongs whole to one version.
    const std::vector<payroll::RowPart> reszei =
        payroll::PartsOfDatedRow(payroll::VersionsOfMonth(versions, ev, honap), ev, honap, napjai);
    if (std::all_of(reszei.begin(), reszei.end(), [&reszei](const payroll::RowPart& p) {
            return p.version->Text("DG_NYUGJAR") == reszei.front().version->Text("DG_NYUGJAR");
        }))
        return std::nullopt;
    // Rare (a dated row across a day from which his pension contribution
    // starts or stops): the share is the run's own, from the run's inputs as
    // stored.
    try {
        // Loading and running the stored month is the costly path, reached only for a row that
        // straddles a change in DG_NYUGJAR; a CalculationError anywhere in it gives nullopt.
        const payroll::RunLoader loader({DM1->TableSzamfejt->DatabaseName, "", CegKod(), ev});
        const payroll::RunContext ctx = loader.Load(torzsszam, honap, kifizdat);
        const payroll::PayrollRun run(ctx);
        payroll::SzamfejtRow sor;
        sor.SF_DGTORZSSZAM = torzsszam;
        sor.SF_HONAP = honap;
        sor.SF_JCKOD = kod;
        sor.SF_TOL = tol;
        sor.SF_IG = ig;
        // Its days, read for this row alone: the run's rows carry none.
        db::Query q;
        q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
        q.SetSQL("SELECT SF_NAP, SF_KIFIZDAT, SF_TOL, SF_IG FROM " +
                 db::SqlName(DM1->TableSzamfejt->TableName) +
                 " WHERE SF_DGTORZSSZAM = :torzsszam AND SF_HONAP = :honap AND SF_JCKOD = :kod AND"
                 " SF_SORSZAM = :sorszam");
        q.ParamByName("torzsszam").SetAsString(torzsszam);
        q.ParamByName("honap").SetAsInteger(honap);
        q.ParamByName("kod").SetAsString(kod);
        q.ParamByName("sorszam").SetAsInteger(sorszam);
        const auto napja = [](const db::Variant& v) { return v.IsBlank() ? 0.0 : std::floor(v.ToDouble()); };
        // Of the rows sharing employee, month, item and number, the one whose payment day, start
        // and end match by whole day supplies SF_NAP; with several the last read wins, with none
        // SF_NAP keeps its default.
        q.EachRow([&](const db::Record& r) {
            if (napja(r[1]) == std::floor(kifizdat) && napja(r[2]) == std::floor(tol) &&
                napja(r[3]) == std::floor(ig))
                sor.SF_NAP = r[0].IsBlank() ? 0 : r[0].ToDouble();
        });
        const payroll::MonthVersions mv = payroll::VersionsOfMonth(ctx, ev, honap);
        // The share counts only the days whose version has DG_NYUGJAR "I".
        return static_cast<double>(
            payroll::ShareOfVersions(
                run, sor, payroll::VersionOfSavedRow(mv, ev, honap, sor), ev, honap, alap,
                [](const payroll::FieldValues& v) { return v.Text("DG_NYUGJAR") == "I"; })
                .Value());
    } catch (const payroll::CalculationError&) {
        return std::nullopt;
    }
}

double MABReszNapja(const std::vector<MABResz>& reszek, double nap) {
    // A month of one part reads the month's version, which day 0 selects.
    if (reszek.size() < 2) return 0;
    // Parts are in day order, so the first one ending on or after nap holds it: with parts 1..14
    // and 15..30, day 3 gives 14 and day 20 gives 30; a day past every part gives the last part's
    // end.
    for (const MABResz& r : reszek)
        if (nap <= r.ig) return r.ig;
    return reszek.back().ig;
}

const payroll::FieldValues& MABDolgozo() {
    Allapot& a = A();
    const db::Table& dg = *DM1->TableDolgozo;
    // Without a history the current row is reread on every call; the returned reference points
    // into the shared state, and the next call overwrites it.
    if (!a.valtozatok) {
        a.rekord = payroll::FieldValues::FromCurrent(dg);
        return a.rekord;
    }
    const std::string torzsszam = dg.FieldByName("DG_TORZSSZAM").AsString();
    // Rereads when the employee or the day changed or nothing is cached; day 0 takes the version
    // of the month set by the innermost MABDolgozoHonap.
    if (torzsszam != a.torzsszam || a.nap != a.rekordNapja || a.rekord.Empty()) {
        a.rekord = a.nap != 0 ? a.valtozatok->Napja(dg, a.nap) : a.valtozatok->Honapja(dg, a.honap);
        a.torzsszam = torzsszam;
        a.rekordNapja = a.nap;
    }
    return a.rekord;
}

std::string MABDg(const char* mezo) { return MABDolgozo().Text(mezo); }

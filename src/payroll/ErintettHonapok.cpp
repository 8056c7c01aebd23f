#include "payroll/ErintettHonapok.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <set>
#include <tuple>

#include "core/StartValues.h"
#include "core/SzamfejtettHonapok.h"
#include "payroll/engine/AbsenceFee.h"
#include "payroll/engine/EmployeeVersions.h"
#include "payroll/engine/ItemAmounts.h"
#include "payroll/engine/Pipeline.h"
#include "payroll/engine/RunLoader.h"
#include "payroll/engine/WageDays.h"
#include "platform/os/DayNumber.h"

namespace payroll {
namespace {

// What of a row decides the days it takes: its code, dates and days.
using Nyom = std::tuple<std::string, double, double, long long>;

Nyom NyomOf(const SzamfejtRow& r) {
    return {r.SF_JCKOD, std::floor(r.SF_TOL), std::floor(r.SF_IG), r.SF_NAP.value_or(0)};
}

// Whether a row's days in month `honap` are an absence there, by the
// version that month's run reads them with: a child-care benefit drawn
// beside work in that month excuses no day of it, whatever the run's month
// holds.
class HonapTavollete {
public:
    explicit HonapTavollete(const RunContext& ctx) : ctx_(ctx) {}
    bool operator()(const SzamfejtRow& r, int honap) {
        auto it = valtozatok_.find(honap);
        if (it == valtozatok_.end())
            it = valtozatok_.emplace(honap, VersionsOfMonth(ctx_, ctx_.year, honap)).first;
        return IsAbsenceOfMonth(ctx_, r, it->second, ctx_.year, honap);
    }

private:
    const RunContext& ctx_;
    std::map<int, MonthVersions> valtozatok_;
};

// What month `honap` reads of the employee's rows of other payments, as a
// short text that tells one set from another (a 64-bit FNV-1a hash, to fit a
// spare text field of the rows): the absences of other months among `rows`
// that reach into it, and for each of its payment dates the year's and the
// month's totals summed from the other payments (the pension's catch-up on
// the year's base, the allowances' and leave's counts), and the sums of the
// months before that a leave of it is paid its supplement from.
std::string SorokAlapja(const RunContext& ctx, const std::vector<SzamfejtRow>& rows, int honap,
                        HonapTavollete& tavollet) {
    const double elso = os::EncodeDate(ctx.year, honap, 1);
    const double utolso = os::EncodeDate(ctx.year, honap, os::DaysInMonth(ctx.year, honap));
    std::multiset<Nyom> nyomok;
    std::set<double> kifizetesek;
    for (const SzamfejtRow& r : rows) {
        if (!(r.SF_JCKOD < "800")) continue;
        if (r.SF_HONAP.value_or(0) == honap) kifizetesek.insert(r.SF_KIFIZDAT);
        if (r.SF_HONAP.value_or(0) != honap && r.SF_TOL != 0 && r.SF_IG != 0 &&
            std::floor(r.SF_TOL) <= utolso && std::floor(r.SF_IG) >= elso && tavollet(r, honap))
            nyomok.insert(NyomOf(r));
    }
    uint64_t h = 14695981039346656037ull;
    const auto add = [&h](const std::string& s) {
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
        h = (h ^ 0xff) * 1099511628211ull;  // a separator no text holds
    };
    for (const auto& [code, tol, ig, nap] : nyomok)
        for (const std::string& s : {code, std::to_string(tol), std::to_string(ig), std::to_string(nap)})
            add(s);
    // A leave or sick leave of the month is paid with the supplement summed
    // over the months before it.
    if (std::any_of(rows.begin(), rows.end(), [&](const SzamfejtRow& r) {
            const FieldValues* item = ctx.PayItem(r.SF_JCKOD);
            return r.SF_HONAP.value_or(0) == honap && r.SF_JCKOD < "800" && item && PricedAtAbsenceFee(*item);
        })) {
        const auto [osszeg, ora] = AbsenceFeeYearSums(ctx, rows, honap);
        add(std::to_string(osszeg.Value()));
        add(std::to_string(ora.Value()));
    }
    for (double kifizetes : kifizetesek) {
        add(std::to_string(kifizetes));
        add(EvesOsszesenekSzoveg(EvesOsszesenekOf(ctx, rows, honap, kifizetes)));
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// The months whose rows of the employee differ between `olvasott` (as the
// run's load read them) and `most` (as they stand), in order: the other
// months' rows, and the brought-forward ones (from "800") of `honap`, whose
// own rows the save compares itself. Both lists come from the same reads
// (RunLoader::SavedRows), in the key's order: the rows of a month unchanged
// are the same, field by field.
std::vector<int> ValtozottHonapok(const std::vector<SzamfejtRow>& olvasott,
                                  const std::vector<SzamfejtRow>& most, const std::string& employee,
                                  int honap) {
    const auto masik = [&](const SzamfejtRow& r) {
        return r.SF_DGTORZSSZAM == employee && (r.SF_HONAP.value_or(0) != honap || !(r.SF_JCKOD < "800"));
    };
    // Most saves find every row as it was read: one walk tells.
    auto a = olvasott.begin(), b = most.begin();
    for (;; ++a, ++b) {
        a = std::find_if(a, olvasott.end(), masik);
        b = std::find_if(b, most.end(), masik);
        if (a == olvasott.end() || b == most.end() || !(*a == *b)) break;
    }
    if (a == olvasott.end() && b == most.end()) return {};
    std::map<long long, std::vector<const SzamfejtRow*>> elotte, utana;
    for (const SzamfejtRow& r : olvasott)
        if (masik(r)) elotte[r.SF_HONAP.value_or(0)].push_back(&r);
    for (const SzamfejtRow& r : most)
        if (masik(r)) utana[r.SF_HONAP.value_or(0)].push_back(&r);
    std::set<int> honapok;
    const auto kulonbozik = [](const std::vector<const SzamfejtRow*>& x,
                               const std::vector<const SzamfejtRow*>& y) {
        return !std::equal(x.begin(), x.end(), y.begin(), y.end(),
                           [](const SzamfejtRow* p, const SzamfejtRow* q) { return *p == *q; });
    };
    for (const auto& [h, sorok] : elotte) {
        const auto masikOldal = utana.find(h);
        if (masikOldal == utana.end() || kulonbozik(sorok, masikOldal->second)) honapok.insert(int(h));
    }
    for (const auto& [h, sorok] : utana)
        if (!elotte.count(h)) honapok.insert(int(h));
    return {honapok.begin(), honapok.end()};
}

// Whether the employee's rows of the month carry the mark once `sorok`
// stand saved, and what it keeps ("" unless every marked row keeps the same).
std::optional<std::string> HonapJelolese(const std::vector<const SzamfejtRow*>& sorok) {
    std::optional<std::string> alap;
    bool egyforma = true;
    for (const SzamfejtRow* r : sorok) {
        if (r->Get(kJelolesMezo).IsBlank()) continue;
        const db::Variant a = r->Get(kJelolesAlapMezo);
        const std::string szoveg = a.IsBlank() ? std::string() : a.ToString();
        if (alap && *alap != szoveg) egyforma = false;
        alap = szoveg;
    }
    if (alap && !egyforma) alap = std::string();
    return alap;
}

// Decides month `h`, which read `elotte` of the other rows before the save
// and reads `utana` after it: unmarked (`jelolt` none), it is marked when
// they differ, keeping `elotte`; marked, its mark is taken back once it
// reads again what it keeps, else kept (and named) when they differ.
void HonapDontes(ErintettJeloles& out, int h, const std::string& elotte, const std::string& utana,
                 const std::optional<std::string>& jelolt) {
    if (!jelolt) {
        if (elotte != utana) {
            out.honapok.push_back(h);
            out.alapok[h] = elotte;
        }
    } else if (!jelolt->empty() && *jelolt == utana) {
        out.visszavont.push_back(h);
    } else if (elotte != utana) {
        out.honapok.push_back(h);
        out.alapok[h] = *jelolt;
    }
}

std::optional<std::string> Jelolese(const std::map<int, std::string>& jeloltek, int h) {
    const auto jelolt = jeloltek.find(h);
    return jelolt == jeloltek.end() ? std::nullopt : std::optional<std::string>(jelolt->second);
}

}  // namespace

ErintettJeloles ErintettHonapokJelolese(const PayrollRun& run, const std::vector<SzamfejtRow>& startedFrom,
                                        const std::map<int, std::string>& jeloltek) {
    return ErintettHonapokJelolese(run, startedFrom, run.Context().savedRows, jeloltek);
}

ErintettJeloles ErintettHonapokJelolese(const PayrollRun& run, const std::vector<SzamfejtRow>& startedFrom,
                                        const std::vector<SzamfejtRow>& saved,
                                        const std::map<int, std::string>& jeloltek) {
    const RunContext& ctx = run.Context();
    const std::string employee = ctx.employee.Text("DG_TORZSSZAM");
    std::set<int> mentett;
    for (const SzamfejtRow& r : saved)
        if (r.SF_DGTORZSSZAM == employee && r.SF_HONAP && *r.SF_HONAP != ctx.month && r.SF_JCKOD < "800")
            mentett.insert(int(*r.SF_HONAP));
    // The rows on one side only: added, changed (both sides) or dropped.
    std::multiset<Nyom> elotte, utana;
    for (const SzamfejtRow& r : startedFrom) elotte.insert(NyomOf(r));
    for (const SzamfejtRow& r : run.rows.Rows()) utana.insert(NyomOf(r));
    std::vector<Nyom> valtozott;
    std::set_symmetric_difference(elotte.begin(), elotte.end(), utana.begin(), utana.end(),
                                  std::back_inserter(valtozott));
    HonapTavollete tavollet(ctx);
    std::set<int> erintett;
    for (const auto& [code, tol, ig, nap] : valtozott) {
        if (tol == 0 || ig == 0) continue;
        SzamfejtRow r;
        r.SF_JCKOD = code;
        r.SF_TOL = tol;
        r.SF_IG = ig;
        for (int h = HonapNapja(tol); h <= std::min(HonapNapja(ig), 12); ++h)
            if (h != ctx.month && mentett.count(h) && tavollet(r, h)) erintett.insert(h);
    }
    // The employee's saved rows before the save and after it: the run's
    // rows in place of those it started from (the rows from "800" on stay).
    std::vector<SzamfejtRow> mentes;
    for (const SzamfejtRow& r : saved)
        if (r.SF_DGTORZSSZAM == employee &&
            !(r.SF_HONAP.value_or(0) == ctx.month && r.SF_KIFIZDAT == ctx.paymentDate && r.SF_JCKOD < "800"))
            mentes.push_back(r);
    std::vector<SzamfejtRow> elotteSorok = mentes;
    elotteSorok.insert(elotteSorok.end(), startedFrom.begin(), startedFrom.end());
    mentes.insert(mentes.end(), run.rows.Rows().begin(), run.rows.Rows().end());
    // A later month paid after the run's date sums the run's rows into its
    // year's totals, and one of the next six months its leave's supplement
    // whatever the date: it is touched when they change what it sums. A
    // marked one loses its mark when it again reads what it was computed with.
    for (const SzamfejtRow& r : saved) {
        const long long h = r.SF_HONAP.value_or(0);
        if (r.SF_DGTORZSSZAM == employee && r.SF_JCKOD < "800" && h > ctx.month && h <= 12 &&
            (r.SF_KIFIZDAT > ctx.paymentDate || h <= ctx.month + 6))
            erintett.insert(int(h));
    }
    ErintettJeloles out;
    out.torolt = run.rows.empty() && !startedFrom.empty();
    out.visszaveszi = !run.rows.empty() && std::any_of(saved.begin(), saved.end(), [&](const SzamfejtRow& r) {
        const db::Variant torolt = r.Get(kToroltKifizetesMezo);
        return SavedRowOfMonth(r, employee, ctx.month) && !torolt.IsBlank() &&
               torolt.ToDouble() == ctx.paymentDate;
    });
    // The run's own month was computed from the other months' rows as its
    // load read them: another workstation's save of one since then marks it,
    // as that save would have had this one come first. A run that deletes
    // its payment computed nothing from them.
    if (&saved != &ctx.savedRows && !run.rows.empty())
        out.valtozott = ValtozottHonapok(ctx.savedRows, saved, employee, ctx.month);
    if (!out.valtozott.empty()) {
        std::vector<SzamfejtRow> olvasott;
        for (const SzamfejtRow& r : ctx.savedRows)
            if (r.SF_DGTORZSSZAM == employee && !(r.SF_HONAP.value_or(0) == ctx.month &&
                                                  r.SF_KIFIZDAT == ctx.paymentDate && r.SF_JCKOD < "800"))
                olvasott.push_back(r);
        olvasott.insert(olvasott.end(), run.rows.Rows().begin(), run.rows.Rows().end());
        // Its rows as this save would have left them had it come first: its
        // other payments' as the load read them (a mark the other save put
        // on them since is that save's, had it come second) and the run's.
        std::vector<const SzamfejtRow*> honapSorai;
        for (const SzamfejtRow& r : olvasott)
            if (SavedRowOfMonth(r, employee, ctx.month)) honapSorai.push_back(&r);
        const std::optional<std::string> jelolt = HonapJelolese(honapSorai);
        // Judged as a save of another month judges it, from its rows as
        // that save reads them.
        const auto alapja = [&](std::vector<SzamfejtRow> sorok) {
            for (SzamfejtRow& r : sorok)
                if (r.SF_HONAP.value_or(0) == ctx.month) r = AsOtherMonthRow(r);
            return SorokAlapja(ctx, sorok, ctx.month, tavollet);
        };
        // Decided apart: it is not among the other months named.
        ErintettJeloles sajat;
        HonapDontes(sajat, ctx.month, alapja(olvasott), alapja(mentes), jelolt);
        out.sajatHonap = !sajat.honapok.empty();
        out.alapok.insert(sajat.alapok.begin(), sajat.alapok.end());
        out.visszavont = sajat.visszavont;
    }
    // Not marked: computed with the saved rows as they stand; marked
    // before: it keeps what it was computed with.
    for (int h : erintett)
        HonapDontes(out, h, SorokAlapja(ctx, elotteSorok, h, tavollet), SorokAlapja(ctx, mentes, h, tavollet),
                    Jelolese(jeloltek, h));
    return out;
}

std::vector<int> HozottJelolese(db::Table& szamfejt, const std::string& employee, int month, double date,
                                const std::vector<SzamfejtRow>& uj, bool torli) {
    const std::string& table = szamfejt.TableName;
    const size_t at = table.rfind('_');
    const RunLoader loader({szamfejt.DatabaseName, ElozoEviAlias,
                            at == std::string::npos ? std::string() : table.substr(at + 1),
                            std::stoi(FeldolgozasiEv)});
    const RunContext ctx = loader.Load(employee, month, date);
    // Every month in the shape a load reads the other months in.
    const std::vector<SzamfejtRow> elotte = loader.SavedRows(employee, 0);
    std::vector<SzamfejtRow> utana;
    for (const SzamfejtRow& r : elotte)
        if (!(torli && r.SF_HONAP.value_or(0) == month && r.SF_KIFIZDAT == date && !(r.SF_JCKOD < "800")))
            utana.push_back(r);
    for (const SzamfejtRow& r : uj) utana.push_back(AsOtherMonthRow(r));
    std::set<int> mentett;
    for (const SzamfejtRow& r : elotte)
        if (r.SF_JCKOD < "800" && r.SF_HONAP.value_or(0) >= 1 && r.SF_HONAP.value_or(0) <= 12)
            mentett.insert(int(*r.SF_HONAP));
    const std::map<int, std::string> jeloltek = UjraszamolandoAlapok(employee);
    HonapTavollete tavollet(ctx);
    ErintettJeloles out;
    for (int h : mentett)
        HonapDontes(out, h, SorokAlapja(ctx, elotte, h, tavollet), SorokAlapja(ctx, utana, h, tavollet),
                    Jelolese(jeloltek, h));
    JelolesekIrasa(szamfejt, ctx, out);
    return out.honapok;
}

void JelolesekIrasa(db::Table& szamfejt, const RunContext& ctx, const ErintettJeloles& jeloles) {
    const std::string employee = ctx.employee.Text("DG_TORZSSZAM");
    std::vector<int> honapok = jeloles.honapok;
    if (jeloles.sajatHonap)
        honapok.insert(std::upper_bound(honapok.begin(), honapok.end(), ctx.month), ctx.month);
    UjraszamolandoJeloles(szamfejt, employee, honapok, jeloles.alapok, jeloles.visszavont);
    if (jeloles.torolt) ToroltKifizetesJeloles(szamfejt, employee, ctx.month, ctx.paymentDate);
    if (jeloles.visszaveszi) ToroltKifizetesVisszavetele(szamfejt, employee, ctx.month, ctx.paymentDate);
}

ErintettJeloles MentesJelolesekkel(const PayrollRun& run, db::Table& szamfejt, const RunLoader& loader) {
    const RunContext& ctx = run.Context();
    const std::string employee = ctx.employee.Text("DG_TORZSSZAM");
    const std::vector<SzamfejtRow> startedFrom = SavedMonthRows(ctx);
    ErintettJeloles jelolt;
    SaveRun(run, szamfejt, &startedFrom, [&](db::Table& t) {
        // Read under the save's lock: what another workstation saved since
        // the load is seen, and nothing changes before the commit.
        jelolt = ErintettHonapokJelolese(run, SavedRunRows(ctx), loader.SavedRows(employee, ctx.month),
                                         UjraszamolandoAlapok(employee));
        JelolesekIrasa(t, ctx, jelolt);
    });
    return jelolt;
}

std::string SajatHonapUzenet(const ErintettJeloles& jeloles) {
    if (!jeloles.sajatHonap) return {};
    return "A dolgozó " + HonapNevek(jeloles.valtozott) +
           " havi számfejtését közben egy másik munkaállomás módosította, ezért ezt a hónapot újra kell "
           "számfejteni!";
}

std::vector<int> ErintettMentettHonapok(const PayrollRun& run, const std::vector<SzamfejtRow>& startedFrom) {
    return ErintettHonapokJelolese(run, startedFrom, {}).honapok;
}

}  // namespace payroll

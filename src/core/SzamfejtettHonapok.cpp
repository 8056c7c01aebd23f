/*
 * Reads and marks one employee's rows in DM1's payroll table. Queries list the months with
 * computed rows, the months overlapping an absence, and the months marked for recomputation. A
 * mark goes on each row below code "800" of a month: the modify date and time, the basis in
 * kJelAlap, and, for a deleted payment, its date in kToroltKifizetesMezo. UjraszamolandoJeloles
 * and ToroltKifizetesJeloles set marks through Sorai and Jelol, JelVissza clears them, and the
 * Ujraszamolando queries read them back.
 */
#include "core/SzamfejtettHonapok.h"

#include <functional>

#include "core/DataModule1.h"
#include "core/StartValues.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/os/DayNumber.h"

namespace {

// The payroll rows' modify date and time carry the mark.
constexpr const char* kJelDatum = kJelolesMezo;
constexpr const char* kJelIdo = "SF_USERMODIFYTIME";
// A spare text field keeps what the marked month was computed with.
constexpr const char* kJelAlap = kJelolesAlapMezo;

std::string Szamfejtes() { return db::SqlName(DM1->TableSzamfejt->TableName); }

// Runs `sql` on the payroll table's database. The statement must declare :torzsszam and :elso, and
// `tobbi` binds any further parameters before Open. Months come back in the query's order.
std::vector<int> Honapok(const std::string& sql, const std::string& torzsszam, int elso,
                         const std::function<void(db::Query&)>& tobbi = {}) {
    db::Query q;
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    q.SetSQL(sql);
    q.ParamByName("torzsszam").SetAsString(torzsszam);
    q.ParamByName("elso").SetAsInteger(elso);
    if (tobbi) tobbi(q);
    q.Open();
    std::vector<int> honapok;
    for (q.First(); !q.Eof(); q.Next()) honapok.push_back(int(q.FieldByName("SF_HONAP").AsInteger()));
    return honapok;
}

// Rewrites, through `t`, the employee's rows of the month (codes below
// "800") that `melyik` picks with `beir`.
void Sorai(db::Table& t, const std::string& torzsszam, int honap, const std::function<bool()>& melyik,
           const std::function<void()>& beir) {
    if (!t.Active()) t.Open();
    // The loop walks rows within the range keyed by the employee and the month.
    const db::ScopedRange range(t, {db::Variant(torzsszam), db::Variant(static_cast<long long>(honap))});
    for (t.First(); !t.Eof(); t.Next()) {
        // Codes compare as text, as the queries' SF_JCKOD < '800' does: "409A" passes, while "800"
        // and "90" do not. `melyik` is asked only about rows that pass.
        if (!(t.FieldByName("SF_JCKOD").AsString() < "800") || !melyik()) continue;
        t.Edit();
        beir();
        t.Post();
    }
}

// Marks the current row; `alap`: what the month was computed with.
void Jelol(db::Table& t, double most, const std::string* alap) {
    // The date and the time fields take the same moment.
    t.FieldByName(kJelDatum).SetAsDateTime(most);
    t.FieldByName(kJelIdo).SetAsDateTime(most);
    if (alap)
        t.FieldByName(kJelAlap).SetAsString(*alap);
    else
        t.FieldByName(kJelAlap).Clear();
    // The deleted-payment date is always cleared, so a caller marking for a deleted payment must
    // set it after Jelol, as ToroltKifizetesJeloles does.
    t.FieldByName(kToroltKifizetesMezo).Clear();
}

void JelVissza(db::Table& t) {
    for (const char* mezo : {kJelDatum, kJelIdo, kJelAlap, kToroltKifizetesMezo}) t.FieldByName(mezo).Clear();
}

}  // namespace

std::vector<int> SzamfejtettHonapok(const std::string& torzsszam, int elso) {
    return Honapok("SELECT DISTINCT SF_HONAP FROM " + Szamfejtes() +
                       " WHERE SF_DGTORZSSZAM = :torzsszam AND SF_HONAP >= :elso AND SF_JCKOD < '800'"
                       " ORDER BY SF_HONAP",
                   torzsszam, elso);
}

std::vector<int> RendszeresTetelHonapjai(const std::string& torzsszam, const std::string& kod,
                                         long long sorszam) {
    // :elso is 1, so every month counts in which the regular item with this serial number has a
    // nonzero amount.
    return Honapok("SELECT DISTINCT SF_HONAP FROM " + Szamfejtes() +
                       " WHERE SF_DGTORZSSZAM = :torzsszam AND SF_HONAP >= :elso AND SF_JCKOD = :kod AND"
                       " SF_RJSORSZAM = :sorszam AND SF_OSSZEG <> 0 ORDER BY SF_HONAP",
                   torzsszam, 1, [&](db::Query& q) {
                       q.ParamByName("kod").SetAsString(kod);
                       q.ParamByName("sorszam").SetAsInteger(sorszam);
                   });
}

std::vector<int> TavolletHonapjai(const std::string& torzsszam, double tol, double ig) {
    db::Query q;
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    // A row counts when its SF_TOL to SF_IG span overlaps tol to ig and its pay item has
    // JC_SZABTIP 1 or 2 or a JC_JARULKOD above "00".
    q.SetSQL("SELECT DISTINCT s.SF_HONAP FROM " + Szamfejtes() + " s INNER JOIN " +
             db::SqlName(DM1->TableJogcim->TableName) +
             " j ON j.JC_KOD = s.SF_JCKOD WHERE s.SF_DGTORZSSZAM = :torzsszam AND s.SF_JCKOD < '800'"
             " AND s.SF_IG >= :tol AND s.SF_TOL <= :ig"
             " AND (j.JC_SZABTIP IN ('1', '2') OR j.JC_JARULKOD > '00') ORDER BY s.SF_HONAP");
    q.ParamByName("torzsszam").SetAsString(torzsszam);
    // A zero bound means open: tol becomes 1900-01-01 and ig becomes 9999-12-31.
    q.ParamByName("tol").SetAsDate(tol == 0 ? os::EncodeDate(1900, 1, 1) : tol);
    q.ParamByName("ig").SetAsDate(ig == 0 ? os::EncodeDate(9999, 12, 31) : ig);
    q.Open();
    std::vector<int> honapok;
    for (q.First(); !q.Eof(); q.Next()) honapok.push_back(int(q.FieldByName("SF_HONAP").AsInteger()));
    return honapok;
}

void UjraszamolandoJeloles(db::Table& t, const std::string& torzsszam, const std::vector<int>& honapok,
                           const std::map<int, std::string>& alapok, const std::vector<int>& visszavont) {
    // One timestamp serves every month marked in this call.
    const double most = os::Now();
    const auto mind = [] { return true; };
    for (int honap : honapok) {
        const auto alap = alapok.find(honap);
        // A month with no entry in `alapok` gets its basis cleared.
        Sorai(t, torzsszam, honap, mind,
              [&] { Jelol(t, most, alap == alapok.end() ? nullptr : &alap->second); });
    }
    // Withdrawals run after marking, so a month listed in both ends unmarked.
    for (int honap : visszavont) Sorai(t, torzsszam, honap, mind, [&] { JelVissza(t); });
}

void ToroltKifizetesJeloles(db::Table& t, const std::string& torzsszam, int honap, double kifizetes) {
    const double most = os::Now();
    Sorai(
        t, torzsszam, honap, [&t] { return t.FieldByName(kJelDatum).IsNull(); },
        [&] {
            Jelol(t, most, nullptr);
            t.FieldByName(kToroltKifizetesMezo).SetAsDateTime(kifizetes);
        });
}

void ToroltKifizetesVisszavetele(db::Table& t, const std::string& torzsszam, int honap, double kifizetes) {
    Sorai(
        t, torzsszam, honap,
        [&t, kifizetes] {
            const db::Field& f = t.FieldByName(kToroltKifizetesMezo);
            return !f.IsNull() && f.AsDateTime() == kifizetes;
        },
        [&t] { JelVissza(t); });
}

std::vector<int> UjraszamolandoHonapok(const std::string& torzsszam) {
    return Honapok("SELECT DISTINCT SF_HONAP FROM " + Szamfejtes() +
                       " WHERE SF_DGTORZSSZAM = :torzsszam AND SF_HONAP >= :elso AND SF_JCKOD < '800'"
                       " AND " +
                       kJelDatum + " IS NOT NULL ORDER BY SF_HONAP",
                   torzsszam, 1);
}

std::map<double, std::vector<double>> UjraszamolandoKifizetesekOkai(const std::string& torzsszam, int honap) {
    db::Query q;
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    q.SetSQL("SELECT DISTINCT SF_KIFIZDAT, " + std::string(kToroltKifizetesMezo) + " FROM " + Szamfejtes() +
             " WHERE SF_DGTORZSSZAM = :torzsszam AND SF_HONAP = :honap AND SF_JCKOD < '800' AND " +
             kJelDatum + " IS NOT NULL ORDER BY SF_KIFIZDAT");
    q.ParamByName("torzsszam").SetAsString(torzsszam);
    q.ParamByName("honap").SetAsInteger(honap);
    q.Open();
    std::map<double, std::vector<double>> okok;
    for (q.First(); !q.Eof(); q.Next()) {
        const db::Field& torolt = q.FieldByName(kToroltKifizetesMezo);
        // Payment dates are grouped by the deleted payment that caused the mark. Rows marked
        // without one go under key 0, which sorts first.
        okok[torolt.IsNull() ? 0 : torolt.AsDateTime()].push_back(q.FieldByName("SF_KIFIZDAT").AsDateTime());
    }
    return okok;
}

std::string ToroltKifizetesTanacs(double torolt, const std::vector<double>& kifizetesek) {
    std::string datumok;
    for (double d : kifizetesek) datumok += (datumok.empty() ? "" : ", ") + os::DateToText(d);
    return "A(z) " + os::DateToText(torolt) + "-i kifizetés törlése miatt a hónap többi kifizetését (" +
           datumok +
           ") újra kell számfejteni: előbb mindegyiken \"Számf. törlés\" és \"Rögzítés\", majd a kifizetések "
           "újra, az alapbért tartalmazóval kezdve.";
}

std::map<int, std::string> UjraszamolandoAlapok(const std::string& torzsszam) {
    db::Query q;
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    // For each marked month, the MIN and the MAX of the basis are taken, with null read as ''.
    q.SetSQL("SELECT SF_HONAP, MIN(COALESCE(" + std::string(kJelAlap) + ", '')) AS ALAP1, MAX(COALESCE(" +
             kJelAlap + ", '')) AS ALAP2 FROM " + Szamfejtes() +
             " WHERE SF_DGTORZSSZAM = :torzsszam AND SF_JCKOD < '800' AND " + kJelDatum +
             " IS NOT NULL GROUP BY SF_HONAP ORDER BY SF_HONAP");
    q.ParamByName("torzsszam").SetAsString(torzsszam);
    q.Open();
    std::map<int, std::string> alapok;
    for (q.First(); !q.Eof(); q.Next()) {
        const std::string a = q.FieldByName("ALAP1").AsString(), b = q.FieldByName("ALAP2").AsString();
        // Equal values mean every marked row holds the same basis: "A" and "A" give "A", while "A"
        // with a null row gives MIN "" and MAX "A", so "".
        alapok[int(q.FieldByName("SF_HONAP").AsInteger())] = a == b ? a : "";
    }
    return alapok;
}

std::vector<std::string> UjraszamolandoDolgozok(int honap, const std::string& tol, const std::string& ig) {
    db::Query q;
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    // The employee-number bounds are inclusive and compared as text.
    q.SetSQL("SELECT DISTINCT SF_DGTORZSSZAM FROM " + Szamfejtes() +
             " WHERE SF_HONAP = :honap AND SF_DGTORZSSZAM >= :tol AND SF_DGTORZSSZAM <= :ig"
             " AND SF_JCKOD < '800' AND " +
             kJelDatum + " IS NOT NULL ORDER BY SF_DGTORZSSZAM");
    q.ParamByName("honap").SetAsInteger(honap);
    q.ParamByName("tol").SetAsString(tol);
    q.ParamByName("ig").SetAsString(ig);
    q.Open();
    std::vector<std::string> dolgozok;
    for (q.First(); !q.Eof(); q.Next()) dolgozok.push_back(q.FieldByName("SF_DGTORZSSZAM").AsString());
    return dolgozok;
}

// Dates of an earlier year map to 1 and dates of a later year to 13; a date in the following year,
// for example, gives 13.
int HonapNapja(double nap) {
    const int ev = std::stoi(FeldolgozasiEv);
    const os::YMD d = os::DecodeDate(nap);
    if (d.year < ev) return 1;
    if (d.year > ev) return 13;
    return d.month;
}

std::string HonapNevek(const std::vector<int>& honapok) {
    static const char* const kNevek[] = {"január",     "február", "március",  "április",
                                         "május",      "június",  "július",   "augusztus",
                                         "szeptember", "október", "november", "december"};
    std::string s;
    // Months outside 1 to 12 are skipped: [3, 13, 5] gives "március, május".
    for (int h : honapok)
        if (h >= 1 && h <= 12) s += (s.empty() ? "" : ", ") + std::string(kNevek[h - 1]);
    return s;
}

std::string ErintettHonapokUzenet(const std::vector<int>& honapok) {
    return "A módosítás már számfejtett hónapot érint: " + HonapNevek(honapok) +
           ". A hónapot újra kell számfejteni!";
}

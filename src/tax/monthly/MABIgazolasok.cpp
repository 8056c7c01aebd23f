/*
 * Checks one employee's monthly return sheets against the employee and relative records and lists
 * each missing or wrong proof. Olvasas walks every sheet of the header in tables 04, 09a, 05 and
 * 12 and gathers the claims, dependant counts and relatives' names into a Bevallas.
 * MABIgazolasHianyok compares these with the employee's record and builds the entries in a fixed
 * order of checks. It looks up that record once, and only when a check needs it. It also checks
 * the tax id and TAJ number by their check digits, taking them as passed in or from the header
 * sheet. MABIgazolasOka gives each kind a template text with a %1 placeholder, and
 * MABIgazolasFajtak lists the kinds.
 */
#include "tax/monthly/MABIgazolasok.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

#include "core/DataModule1.h"
#include "core/helpers/Azonositok.h"
#include "core/helpers/SegedUnit.h"
#include "masterdata/DolgozoMezok.h"
#include "payroll/engine/SzhaAllowances.h"
#include "platform/os/Text.h"
#include "tax/monthly/MABDolgozo.h"

namespace {

// The cell's text with whitespace trimmed, so a cell of only blanks reads as empty.
std::string Szoveg(db::Dataset& t, const std::string& mezo) {
    return os::TrimWhitespace(t.FieldByName(mezo).AsString());
}

// What the header's sheets claim, and what they declare of the relatives
// and the title the claims rest on.
struct Bevallas {
    bool csaladiAdobol = false;                               // 1908-04 row 314 D
    bool csaladiJarulekbol = false;                           // 1908-09-01 row 604 C
    bool elsoHazas = false;                                   // 1908-04 row 313 D
    bool fogyatekos = false;                                  // 1908-04 row 333 A
    bool szhaJogcimNelkul = false;                            // 1908-12 with an allowance and no title
    std::vector<std::string> szhaIsmeretlenJogcim;            // 1908-12 titles the payroll lacks
    bool hazastars = false;                                   // 1908-04 rows 338-339
    bool tarsigenylo = false;                                 // 1908-05 rows 345 "2" and 346
    int kedvezmenyezett = 0, beszamito = 0;                   // 1908-05 rows 350-354 by status
    std::vector<std::string> adoazNelkul, jogosultsagNelkul;  // the relatives' names
    std::vector<std::string> hibasAdoaz;                      // "name (tax id)" of the relatives
};

// Calls f once on each sheet of lap that belongs to fej, with the table positioned on that sheet;
// with no such sheet f is never called.
void Lapjai(db::Table* lap, const MABKulcs& fej, const std::function<void(db::Table&)>& f) {
    for (bool ok = ElsoLap(*lap, fej); ok; ok = KovetkezoLap(*lap, fej)) f(*lap);
}

// Flags are OR-ed across sheets, so one sheet with a claim sets them; counts and name lists add up
// over all the sheets.
Bevallas Olvasas(const MABKulcs& fej) {
    Bevallas b;
    // A relative named on a sheet without the tax id the row asks for.
    const auto adoaz = [&b](db::Table& p, const std::string& cella, const std::string& nev) {
        // A valid tax id adds nothing; an empty one lists the name, and one failing its check
        // digit lists "name (id)".
        const std::string jel = Szoveg(p, cella);
        if (jel.empty())
            b.adoazNelkul.push_back(nev);
        else if (HibasAdoazonositoJel(jel))
            b.hibasAdoaz.push_back(nev + " (" + jel + ")");
    };
    Lapjai(DM1->TableMAB04, fej, [&](db::Table& p) {
        b.csaladiAdobol = b.csaladiAdobol || Osszeg(p, "S314D") > 0;
        b.elsoHazas = b.elsoHazas || Osszeg(p, "S313D") > 0;
        b.fogyatekos = b.fogyatekos || Szoveg(p, "S333A") == "X";
        if (const std::string nev = Szoveg(p, "S338B"); !nev.empty()) {
            b.hazastars = true;
            adoaz(p, "S338A", nev);
        }
    });
    Lapjai(DM1->TableMAB09a, fej,
           [&](db::Table& p) { b.csaladiJarulekbol = b.csaladiJarulekbol || Osszeg(p, "S604C") > 0; });
    Lapjai(DM1->TableMAB05, fej, [&](db::Table& p) {
        // The sharing partner is taken only when row 345 holds "2" and row 346 names someone; the
        // id is checked only then.
        if (Szoveg(p, "S345A") == "2" && !Szoveg(p, "S346B").empty()) {
            b.tarsigenylo = true;
            adoaz(p, "S346A", Szoveg(p, "S346B"));
        }
        // A status other than "1" or "2" counts as neither kind of dependant, but the row's tax id
        // and entitlement are still checked.
        for (int sor = 350; sor <= 354; ++sor) {
            const std::string minoseg = Szoveg(p, Cella(sor, 'C'));
            if (minoseg.empty()) continue;  // no dependant in the row
            const std::string nev = Szoveg(p, Cella(sor, 'B'));
            if (minoseg == "1") ++b.kedvezmenyezett;
            if (minoseg == "2") ++b.beszamito;
            adoaz(p, Cella(sor, 'A'), nev);
            // Only a dependant who is only counted goes without entitlement.
            if (minoseg != "2" && Szoveg(p, Cella(sor, 'D')).empty()) b.jogosultsagNelkul.push_back(nev);
        }
    });
    Lapjai(DM1->TableMAB12, fej, [&](db::Table& p) {
        // Any of the three allowance cells above zero makes the sheet a claim; a sheet without one
        // never sets either SZHA finding.
        const bool kedvezmeny = Osszeg(p, "S674C") > 0 || Osszeg(p, "S675C") > 0 || Osszeg(p, "S676C") > 0;
        const std::string jogcim = Szoveg(p, "ADOKEDVJOGC");
        // A known code adds nothing. Each unknown code is kept once, even when several sheets
        // carry it, because the find stops duplicates.
        b.szhaJogcimNelkul = b.szhaJogcimNelkul || (kedvezmeny && jogcim.empty());
        // Rows saved before the run stopped paying such a code carry one too.
        if (kedvezmeny && !jogcim.empty() && !payroll::KnownAllowanceCode(jogcim) &&
            std::find(b.szhaIsmeretlenJogcim.begin(), b.szhaIsmeretlenJogcim.end(), jogcim) ==
                b.szhaIsmeretlenJogcim.end())
            b.szhaIsmeretlenJogcim.push_back(jogcim);
    });
    return b;
}

// Joins with ", ": {"A", "B"} gives "A, B", and an empty list gives an empty string.
std::string Nevek(const std::vector<std::string>& nevek) {
    std::string s;
    for (const std::string& n : nevek) s += (s.empty() ? "" : ", ") + n;
    return s;
}

// Closing words of the messages about dependants; kTarsatRogzitse adds the whole-month condition
// for spouses and partners.
const std::string kRogzitse = "rögzítse a \"Hozzátartozók\" között!";
// A spouse or partner counts when the relation lasts the whole month.
const std::string kTarsatRogzitse = "rögzítse a \"Hozzátartozók\" között, a hónap egészére!";

}  // namespace

const std::vector<MABHiany>& MABIgazolasFajtak() {
    // Built on the first call. It depends on the enum values from Eltartottak to
    // HozzatartozoHibasAdoaz being contiguous, so every kind between them is listed in numeric
    // order.
    static const std::vector<MABHiany> t = [] {
        std::vector<MABHiany> v;
        for (int i = int(MABHiany::Eltartottak); i <= int(MABHiany::HozzatartozoHibasAdoaz); ++i)
            v.push_back(MABHiany(i));
        return v;
    }();
    return t;
}

// The texts end with a colon, ready for a list to follow, and %1 is left unfilled here.
std::string MABIgazolasOka(MABHiany mi) {
    const std::string csaladi = "%1 dolgozó családi kedvezményt érvényesít, de ";
    const std::string fogyatekos = "%1 dolgozó fogyatékossági kedvezményt érvényesít, de ";
    switch (mi) {
        case MABHiany::Eltartottak:
            return csaladi +
                   "nem minden kedvezményezett eltartottja szerepel az 1908-05 lapján, mert nincsenek mind "
                   "rögzítve a \"Hozzátartozók\" között:";
        case MABHiany::BeszamitoEltartottak:
            return csaladi +
                   "nem minden beszámító eltartottja szerepel az 1908-05 lapján, "
                   "mert nincsenek mind rögzítve a \"Hozzátartozók\" között:";
        case MABHiany::Tarsigenylo:
            return "%1 dolgozó a családi kedvezményt megosztva érvényesíti, de házastársa vagy élettársa nem "
                   "szerepel az 1908-05 lapján, mert nincs rögzítve a \"Hozzátartozók\" között a hónap "
                   "egészére:";
        case MABHiany::ElsoHazasHazastars:
            return "%1 dolgozó első házasok kedvezményét érvényesíti, de házastársa nem szerepel az 1908-04 "
                   "lapján, mert nincs rögzítve a \"Hozzátartozók\" között a hónap egészére:";
        case MABHiany::HozzatartozoAdoazonosito:
            return "%1 dolgozó hozzátartozója adóazonosító jel nélkül szerepel a bevallásban, mert " +
                   HozzatartozoMezoje("HT_ADOAZ", true) + " nincs kitöltve:";
        case MABHiany::EltartottJogosultsag:
            return "%1 dolgozó eltartottja jogosultság nélkül szerepel az 1908-05 lapján, mert " +
                   HozzatartozoMezoje("HT_JOGOSULTJOGC", true) + " nincs kitöltve:";
        case MABHiany::FogyatekossagKezdete:
            return fogyatekos + DolgozoMezoje("DG_FOGYKEZD", true) + " nincs kitöltve:";
        case MABHiany::FogyatekossagIdoszaka:
            return fogyatekos + DolgozoMezoje("DG_FOGYKEZD", true) + " és " +
                   DolgozoMezoje("DG_FOGYVEG", true) + " szerint a hónapban nem fogyatékos:";
        case MABHiany::SzhaKedvKod:
            return "%1 dolgozó 1908-12 lapján jogcím nélkül szerepel "
                   "szociális hozzájárulási adó kedvezmény, mert " +
                   DolgozoMezoje("DG_SZHAKEDVKOD", true) + " nincs kitöltve:";
        case MABHiany::SzhaKedvKodIsmeretlen:
            return "%1 dolgozó 1908-12 lapján olyan jogcímen szerepel szociális hozzájárulási adó "
                   "kedvezmény, amelyet a program nem ismer, mert " +
                   DolgozoMezoje("DG_SZHAKEDVKOD", true) + " nem érvényes kódot tartalmaz:";
        case MABHiany::HibasAzonosito:
            return "%1 dolgozó adóazonosító jele vagy TAJ száma hibás (nem egyezik az ellenőrző számjegye):";
        case MABHiany::HozzatartozoHibasAdoaz:
            return "%1 dolgozó hozzátartozójának adóazonosító jele hibás (nem egyezik az ellenőrző "
                   "számjegye):";
        // Any value outside the listed kinds raises instead of returning an empty text.
        default:
            throw std::logic_error("Not a kind of a missing proof");
    }
}

// A passed azonositok replaces the ids read from the header sheet. Each check adds at most one
// entry, except HibasAzonosito, which can add two (tax id and TAJ).
std::vector<MABIgazolasHiany> MABIgazolasHianyok(const MABKulcs& fej,
                                                 const std::optional<MABFejAzonositok>& azonositok) {
    const Bevallas b = Olvasas(fej);
    db::Table& dg = *DM1->TableDolgozo;
    // The employee's record is read only for a claim that rests on it.
    std::optional<bool> talalt;
    // Locate runs at most once, and talalt caches its result for the later checks. If the employee
    // is not found, the checks that rest on the record are skipped or read zero.
    const auto dolgozo = [&] {
        if (!talalt) talalt = dg.Locate("DG_TORZSSZAM", db::Variant(fej.torzsszam));
        return *talalt;
    };
    // The field is rounded with Kerekit; a missing employee reads as 0.
    const auto szam = [&](const char* mezo) { return dolgozo() ? Kerekit(MABDolgozo().Num(mezo)) : 0LL; };
    const std::string a = "A \"" + fej.torzsszam + "\" törzsszámú dolgozó ";
    const std::string csaladi = a + "családi kedvezményt érvényesít, de az 1908-05 lapon ";
    std::vector<MABIgazolasHiany> h;

    if (b.csaladiAdobol || b.csaladiJarulekbol) {
        // The allowance rests on one beneficiary dependant at least.
        const long long gyermekek = szam("DG_GYERMSZAM");
        // The bar is at least one beneficiary. With DG_GYERMSZAM 0 and none on the sheets, 0 < 1
        // gives the "none listed" text. With 3 recorded and 2 listed, 2 < 3 reports both counts.
        if (b.kedvezmenyezett < std::max(gyermekek, 1LL))
            h.push_back({MABHiany::Eltartottak,
                         gyermekek < 1 ? csaladi + "nem szerepel kedvezményezett eltartottja: " + kRogzitse
                                       : csaladi + std::to_string(b.kedvezmenyezett) +
                                             " kedvezményezett eltartottja szerepel, " +
                                             DolgozoMezoje("DG_GYERMSZAM", true) + " szerint " +
                                             std::to_string(gyermekek) + ": a hiányzókat " + kRogzitse});
        // With DG_BESZAMGYERM 0 or no employee found, 0 beszamitok never triggers this entry.
        if (const long long beszamitok = szam("DG_BESZAMGYERM"); b.beszamito < beszamitok)
            h.push_back({MABHiany::BeszamitoEltartottak,
                         csaladi + std::to_string(b.beszamito) + " beszámító eltartottja szerepel, " +
                             DolgozoMezoje("DG_BESZAMGYERM", true) + " szerint " +
                             std::to_string(beszamitok) + ": a hiányzókat " + kRogzitse});
        // Less claimed than computed: the rest is the spouse's or partner's,
        // whom row 346 names (only beside a claim against the tax base).
        if (b.csaladiAdobol && !b.tarsigenylo && dolgozo() &&
            MABDolgozo().Num("DG_CSALKEDVSZAM") > MABDolgozo().Num("DG_CSALKEDV"))
            h.push_back({MABHiany::Tarsigenylo, a + "a családi kedvezményt megosztva érvényesíti, mert " +
                                                    DolgozoMezoje("DG_CSALKEDV", true) +
                                                    " kevesebb a számított értéknél, de az 1908-05 lapon "
                                                    "nem szerepel házastársa vagy élettársa: " +
                                                    kTarsatRogzitse});
    }
    // Rests only on the sheets: the claim in row 313 without a name in row 338.
    if (b.elsoHazas && !b.hazastars)
        h.push_back(
            {MABHiany::ElsoHazasHazastars,
             a + "első házasok kedvezményét érvényesíti, de az 1908-04 lapon nem szerepel házastársa: " +
                 kTarsatRogzitse});
    // One entry lists every relative whose tax id is empty, whether spouse, partner or dependant.
    if (!b.adoazNelkul.empty())
        h.push_back({MABHiany::HozzatartozoAdoazonosito,
                     a + "hozzátartozója adóazonosító jel nélkül szerepel a bevallásban, mert " +
                         HozzatartozoMezoje("HT_ADOAZ", true) + " nincs kitöltve: " + Nevek(b.adoazNelkul)});
    if (!b.jogosultsagNelkul.empty())
        h.push_back({MABHiany::EltartottJogosultsag,
                     a + "eltartottja jogosultság nélkül szerepel az 1908-05 lapon, mert " +
                         HozzatartozoMezoje("HT_JOGOSULTJOGC", true) +
                         " nincs kitöltve: " + Nevek(b.jogosultsagNelkul)});
    // Without the employee's record neither disability check runs.
    if (b.fogyatekos && dolgozo()) {
        const std::string fogyatekos = a + "fogyatékossági kedvezményt érvényesít, de ";
        const double kezd = MABDolgozo().Num("DG_FOGYKEZD");
        const double veg = MABDolgozo().Num("DG_FOGYVEG");
        // DG_FOGYKEZD 0 means no start is recorded, and DG_FOGYVEG 0 means no end. The period
        // misses the month only when it starts after the last day or has an end before the first
        // day.
        const MABHonap ho = MABHonapja(fej.honap);
        // The allowance is the month's when the disability lasts a day of it.
        if (kezd == 0)
            h.push_back({MABHiany::FogyatekossagKezdete,
                         fogyatekos + DolgozoMezoje("DG_FOGYKEZD", true) + " nincs kitöltve!"});
        else if (kezd > ho.utolsoNap || (veg != 0 && veg < ho.elsoNap))
            h.push_back({MABHiany::FogyatekossagIdoszaka,
                         fogyatekos + DolgozoMezoje("DG_FOGYKEZD", true) + " és " +
                             DolgozoMezoje("DG_FOGYVEG", true) + " szerint (" + DatumSzoveg(kezd) + " - " +
                             DatumSzoveg(veg) + ") a hónapban nem fogyatékos!"});
    }
    // Set when any 12 sheet claims an allowance with an empty title.
    if (b.szhaJogcimNelkul)
        h.push_back({MABHiany::SzhaKedvKod,
                     a + "1908-12 lapján szociális hozzájárulási adó kedvezmény szerepel, de " +
                         DolgozoMezoje("DG_SZHAKEDVKOD", true) +
                         " nincs kitöltve, ezért a kedvezmény jogcíme üres!"});
    if (!b.szhaIsmeretlenJogcim.empty())
        h.push_back({MABHiany::SzhaKedvKodIsmeretlen,
                     a +
                         "1908-12 lapján szociális hozzájárulási adó kedvezmény szerepel a program által "
                         "nem ismert jogcímen (" +
                         Nevek(b.szhaIsmeretlenJogcim) + "), mert " + DolgozoMezoje("DG_SZHAKEDVKOD", true) +
                         " nem érvényes kódot tartalmaz: javítsa, és számfejtse újra a hónapot!"});
    // The numbers as the header carries them into the file.
    std::optional<MABFejAzonositok> szamok = azonositok;
    // The header sheet is read only when no ids were passed and FejLapja finds it; with neither,
    // the id checks are skipped.
    if (db::Table& mab00 = *DM1->TableMAB00; !szamok && FejLapja(mab00, fej))
        szamok = MABFejAzonositok{Szoveg(mab00, "DOLGADOAZ"), Szoveg(mab00, "DOLGTBAZON")};
    if (szamok) {
        // Returns empty for a number that passes its check, so the loop keeps only failures, each
        // as its own entry.
        const auto hibas = [&](const std::string& szam, bool (*hibasSzam)(const std::string&), const char* mi,
                               const char* mezo) -> std::string {
            if (!hibasSzam(szam)) return {};
            return a + mi + " (" + szam + ") ellenőrző számjegye hibás, javítandó " +
                   DolgozoMezoje(mezo, true) + "!";
        };
        for (const std::string& sor :
             {hibas(szamok->adoaz, HibasAdoazonositoJel, "adóazonosító jelének", "DG_ADOAZ"),
              hibas(szamok->taj, HibasTajSzam, "TAJ számának", "DG_TAJSZ")})
            if (!sor.empty()) h.push_back({MABHiany::HibasAzonosito, sor});
    }
    // The names carry the failing ids, as Olvasas formatted them.
    if (!b.hibasAdoaz.empty())
        h.push_back({MABHiany::HozzatartozoHibasAdoaz,
                     a + "hozzátartozójának adóazonosító jelében hibás az ellenőrző számjegy, javítandó " +
                         HozzatartozoMezoje("HT_ADOAZ", true) + ": " + Nevek(b.hibasAdoaz)});
    // Empty when nothing is missing.
    return h;
}

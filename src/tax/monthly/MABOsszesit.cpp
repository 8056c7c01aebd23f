#include "tax/monthly/MABOsszesit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

#include "core/DataModule1.h"
#include "core/EgyszerusitettFoglalkoztatas.h"
#include "core/LatePayments.h"
#include "core/ListaKeret.h"
#include "core/StartValues.h"
#include "core/SzamfejtettHonapok.h"
#include "core/TableLoan.h"
#include "core/helpers/NyomtatvanyCella.h"
#include "core/helpers/ParameterCodes.h"
#include "core/helpers/PaymentYear.h"
#include "core/helpers/SegedUnit.h"
#include "core/helpers/UtalandoSzamlak.h"
#include "masterdata/DolgozoMezok.h"
#include "payroll/engine/EmployeeVersions.h"
#include "payroll/engine/InsuredDays.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/os/DayNumber.h"
#include "platform/os/Text.h"
#include "tax/monthly/MABDolgozo.h"
#include "tax/monthly/MABEVNev.h"
#include "tax/monthly/MABIgazolasok.h"
#include "tax/monthly/MABLap05.h"
#include "tax/monthly/MABLapok.h"
#include "tax/monthly/MABSzamfejtes.h"
#include "tax/monthly/MABTablak.h"

namespace {

// Read-only besides the family members, which are read filtered.
std::vector<db::Table*> OlvasottTablak() {
    return {DM1->TableJogcim, DM1->TableDolgozo, DM1->TableSzamfejt, DM1->TableCegek, DM1->TableNyugP};
}

// The SQL name of a data-module table.
std::string Nev(const db::Table* t) { return db::SqlName(t->TableName); }

void Parameterek(db::Query& q, const MABOsszesitKellekek& k) {
    q.ParamByName("tol").SetAsString(k.tol);
    q.ParamByName("ig").SetAsString(k.ig);
    q.ParamByName("honap").SetAsInteger(k.honap);
}

// Of an employee (tDolg): whether his month (:honap) holds a row of `kod`
// (with an amount when `osszeggel`). Like every condition of the run on the
// payroll rows, it reads only those paid within the year (the statement
// binds BindInYear).
std::string VanSora(const char* kod, bool osszeggel = false) {
    return "EXISTS (SELECT 1 FROM " + Nev(DM1->TableSzamfejt) +
           " tEgysz WHERE tEgysz.SF_DGTORZSSZAM = tDolg.DG_TORZSSZAM AND tEgysz.SF_HONAP = :honap"
           " AND tEgysz.SF_JCKOD = '" +
           kod + "'" + (osszeggel ? " AND tEgysz.SF_OSSZEG <> 0" : "") + " AND " +
           InYearCondition("tEgysz.SF_KIFIZDAT") + ")";
}

// Of an employee (tDolg): whether his month holds no row besides simplified
// employment (281A, 281B) of an item that is more than informational (the
// run's totals) with an amount.
std::string CsakEgyszerusitettTetelek() {
    return ::CsakEgyszerusitettTetelek("tDolg.DG_TORZSSZAM", ":honap", InYearCondition("tEgysz.SF_KIFIZDAT"));
}

// Of an employee (tDolg) whose month (:honap) is simplified employment
// alone: a 281A row and nothing else of an amount. The 2019 code list has
// no insured category for such work: his 1908-13 is made without one.
std::string CsakEgyszerusitett() {
    return "(" + VanSora("281A") + " AND " + CsakEgyszerusitettTetelek() + ")";
}

// Of an employee (tDolg) whose month holds a public charge of simplified
// employment (281B) without the employment (281A): sheet 1908-13 declares
// the charge only beside its period.
std::string KozteherFoglalkoztatasNelkul() {
    return "(" + VanSora("281B", true) + " AND NOT " + VanSora("281A") + ")";
}

// Of an employee (tDolg) whose rows are declared: the master data the
// declaration cannot do without.
std::string Bevallhato() {
    return "NULLIF(tDolg.DG_ADOAZ, '') IS NOT NULL AND tDolg.DG_JSORSZADATSZ IS NOT NULL"
           " AND (NULLIF(tDolg.DG_ALKMINADATSZ, '') IS NOT NULL OR " +
           CsakEgyszerusitett() + ")";
}

// The employees whose month's rows are read with one statement: a few, so a
// run holds little more than one employee's rows (a block of 128 held 2 MB).
constexpr size_t kSzetosztasBlokk = 16;

// A sheet in the month-first order shows the pages of this month alone.
void HonapraSzukit(db::Table& lap, int honap) {
    const std::vector<db::Variant> range{db::Variant(honap)};
    if (lap.Range() != range) lap.SetRange(range);
}

class Futas {
public:
    explicit Futas(const MABOsszesitKellekek& k)
        : k_(k), futas_{MABHonapja(k.honap), k.jelleg, k.tol, k.ig}, q_(*DM1->Query1) {}

    void RegiTorlese();
    void Ellenorzes();
    void Szetosztas();
    void Igazolasok();
    void Osszevonas();
    // The employees the rows were distributed for.
    int Bevallasok() const { return bevallasok_; }

private:
    void Halad(int bar, int pos, int max = -1) const {
        if (k_.halad) k_.halad(bar, pos, max);
    }
    void Uzenet(const std::string& s) const {
        if (k_.uzenet) k_.uzenet(s);
    }
    void Hiany(MABHiany mi, const std::string& torzsszam, const std::string& s) const {
        Uzenet(s);
        if (k_.hiany) k_.hiany(mi, torzsszam);
    }
    // Finds the group's header by its whole key, or makes it with its first
    // pages; its key.
    MABKulcs Fejlec(const std::string& torzsszam, int honap);
    std::optional<EVNev> evNev_;  // a sole trader's name, found once a run
    // The checks of the current employee's contribution boxes against what
    // the month shows of his insurance: they only warn.
    void Biztositas(const std::string& torzsszam);
    // Names the changes of the current employee's record inside the month
    // that his declaration does not follow by days; true when the month's
    // saved rows are not split where his insurance changes, a month to
    // compute anew.
    bool HonapKozbenValtozott(const std::string& torzsszam);
    // Names what of the employee's rows his declaration does not hold, or
    // holds against his record.
    void Kimaradasok(const std::string& torzsszam, const MABDolgozoAllapot& allapot);
    // Names the employees whose records the merge puts under another's
    // number of one tax id when the two records are plainly two people.
    void KetSzemely(const AdoszamCel& cel);

    // The range's employees with rows in the month, read once for the run:
    // in order of their numbers, their tax ids, and those declared, with the
    // number of their rows.
    void HonapDolgozoi();

    const MABOsszesitKellekek& k_;
    MABFutas futas_;
    db::Query& q_;
    int fazis_ = 0;
    int bevallasok_ = 0;
    std::string evAdoaz_;  // the owner's, whom the run names but never declares
    std::vector<std::string> dolgozok_;
    std::set<std::string> adoazok_;
    std::set<std::string> egyszerusitettek_;  // their month simplified employment alone
    // Those whose month holds a 281B charge without a 281A row: true when
    // that charge is all their month holds.
    std::map<std::string, bool> kozterhek_;
    std::vector<std::string> bevallandok_;
    int bevallandoSorok_ = 0;
    // The month's income part of a commission contract, the statement
    // prepared at the first one met.
    std::unique_ptr<db::Session> megbizasiKapcsolat_;
    std::unique_ptr<db::Query> megbizasiJovedelem_;  // declared after its session: closed before it
    // Those whose commission contract the month's income part does not insure.
    std::set<std::string> nemBiztositottak_;
};

void Futas::HonapDolgozoi() {
    q_.Close();
    // Each employee of the range sought in the payroll rows by number and
    // month: the range's rows of the whole year are not scanned. Those
    // declared count their rows of a known pay item. Brought-forward rows
    // (codes "800" to "999"; a code starts with a digit) were paid before the
    // company used the program: a month holding only those declares nobody.
    const std::string szamfejt = Nev(DM1->TableSzamfejt);
    q_.SetSQL(
        "SELECT tDolg.DG_TORZSSZAM, tDolg.DG_ADOAZ, CASE WHEN " + CsakEgyszerusitett() +
        " THEN 1 ELSE 0 END AS EGYSZERUSITETT, CASE WHEN " + KozteherFoglalkoztatasNelkul() +
        " THEN (CASE WHEN " + CsakEgyszerusitettTetelek() +
        " THEN 2 ELSE 1 END) ELSE 0 END AS KOZTEHER, CASE WHEN " + Bevallhato() +
        " THEN (SELECT COUNT(*) FROM " + szamfejt + " tSzamf INNER JOIN " + Nev(DM1->TableJogcim) +
        " tJogc ON tJogc.JC_KOD = tSzamf.SF_JCKOD WHERE tSzamf.SF_DGTORZSSZAM = tDolg.DG_TORZSSZAM"
        " AND tSzamf.SF_HONAP = :honap AND " +
        InYearCondition("tSzamf.SF_KIFIZDAT") + ") ELSE 0 END AS SOROK FROM " + Nev(DM1->TableDolgozo) +
        " tDolg WHERE tDolg.DG_TORZSSZAM >= :tol AND tDolg.DG_TORZSSZAM <= :ig AND EXISTS (SELECT 1 FROM " +
        szamfejt +
        " tSzamf WHERE tSzamf.SF_DGTORZSSZAM = tDolg.DG_TORZSSZAM AND tSzamf.SF_HONAP = :honap"
        " AND (tSzamf.SF_JCKOD < '800' OR tSzamf.SF_JCKOD >= ':') AND " +
        InYearCondition("tSzamf.SF_KIFIZDAT") + ") ORDER BY tDolg.DG_TORZSSZAM");
    Parameterek(q_, k_);
    BindInYear(q_);
    q_.Open();
    evAdoaz_ = CegEVAdoazonosito();
    for (q_.First(); !q_.Eof(); q_.Next()) {
        const std::string torzsszam = q_.FieldByName("DG_TORZSSZAM").AsString();
        dolgozok_.push_back(torzsszam);
        const std::string adoaz = q_.FieldByName("DG_ADOAZ").AsString();
        if (!q_.FieldByName("DG_ADOAZ").IsNull()) adoazok_.insert(adoaz);
        if (q_.FieldByName("EGYSZERUSITETT").AsInteger() != 0) egyszerusitettek_.insert(torzsszam);
        if (const long long k = q_.FieldByName("KOZTEHER").AsInteger(); k != 0)
            kozterhek_[torzsszam] = k == 2;
        // The owner's old headers go with the others', but whatever his
        // record holds he gets no new one: his own return declares him.
        if (EVTulajdonos(adoaz, evAdoaz_)) continue;
        const int sorok = int(q_.FieldByName("SOROK").AsInteger());
        if (sorok == 0) continue;
        bevallandok_.push_back(torzsszam);
        bevallandoSorok_ += sorok;
    }
    q_.Close();
}

void Futas::RegiTorlese() {
    HonapDolgozoi();
    db::Table& mab00 = *DM1->TableMAB00;
    // The month's headers in the table's order, their keys and tax ids read
    // without their other fields.
    const std::vector<db::Bookmark> helyek = HonapJeloltjei(mab00, k_.honap);
    std::vector<std::string> mezok = kMABKulcsMezok;
    mezok.push_back("ADOSZAM");
    const std::vector<db::Record> fejek = mab00.StoredValues(mezok, helyek);
    std::set<MABKulcs> torlendok;
    std::vector<db::Bookmark> torlendoFejek;
    for (size_t i = 0; i < fejek.size(); ++i) {
        const db::Record& f = fejek[i];
        const MABKulcs fej = KulcsErtekekbol(f);
        if (fej.honap == k_.honap && fej.jelleg == k_.jelleg &&
            ((fej.torzsszam >= k_.tol && fej.torzsszam <= k_.ig) || adoazok_.count(f[5].ToString()))) {
            torlendok.insert(fej);
            torlendoFejek.push_back(helyek[i]);
        }
    }
    if (torlendok.empty()) return;
    // Each sheet's pages of those headers, found by their keys and deleted
    // together; then the headers.
    for (db::Table* lap : MABTorlesiSorrend()) {
        const std::vector<db::Bookmark> lapok = HonapJeloltjei(*lap, k_.honap);
        const std::vector<db::Record> kulcsok = lap->StoredValues(kMABKulcsMezok, lapok);
        std::vector<db::Bookmark> torlendoLapok;
        for (size_t i = 0; i < kulcsok.size(); ++i)
            if (!kulcsok[i][1].IsNull() && torlendok.count(KulcsErtekekbol(kulcsok[i])))
                torlendoLapok.push_back(lapok[i]);
        lap->DeleteRecords(torlendoLapok);
    }
    mab00.DeleteRecords(torlendoFejek);
}

void Futas::Ellenorzes() {
    const std::vector<std::string> ujraszamolandok = UjraszamolandoDolgozok(k_.honap, k_.tol, k_.ig);
    db::Table& dg = *DM1->TableDolgozo;
    for (const std::string& torzsszam : dolgozok_) {
        if (!dg.Locate("DG_TORZSSZAM", db::Variant(torzsszam))) continue;
        const std::string a = "A \"" + torzsszam + "\"";
        // Nothing of the 1908 is asked of the owner: his fields are not his
        // declaration's (HonapDolgozoi left him out).
        if (EVTulajdonos(dg.FieldByName("DG_ADOAZ").AsString(), evAdoaz_)) {
            Uzenet(a +
                   " törzsszámú dolgozó a cég egyéni vállalkozója: adóját és járulékait az 1958-as bevallás "
                   "(\"EV adatszolgáltatás\") tartalmazza, az 1908 bevallásban nem szerepel.");
            continue;
        }
        bool kimarad = false;
        // Simplified employment alone is declared on 1908-13 without an
        // insured category, and on no sheet that has row 520.
        const bool egyszerusitett = egyszerusitettek_.count(torzsszam) > 0;
        // A month of that charge alone wants no "Alk. min." code: the
        // missing employment is what he is named for.
        const auto kozteher = kozterhek_.find(torzsszam);
        if (kozteher != kozterhek_.end())
            Hiany(MABHiany::KozteherFoglNelkul, torzsszam,
                  a + " törzsszámú dolgozó hónapjában egyszerűsített foglalkoztatás közterhe (281B) van, de "
                      "egyszerűsített foglalkoztatás (281A) sora nincs rögzítve!");
        const bool csakKozteher = kozteher != kozterhek_.end() && kozteher->second;
        for (const auto& [field, mi] : MABKotelezoMezok()) {
            if ((egyszerusitett || csakKozteher) && mi == MABHiany::AlkMin) continue;
            if (dg.FieldByName(field).AsString().empty()) {  // as the rows' query leaves him out
                kimarad = true;
                Hiany(mi, torzsszam,
                      a + " törzsszámú dolgozó " + DolgozoMezoje(field) +
                          " nincs kitöltve, ezért a dolgozó adóbevallása nem készíthető el!");
            }
        }
        const std::string nyugdijas = MABDg("DG_NYUGDIJAS");
        const bool nyugKod = !MABDolgozo().IsNull("DG_NYUGALKMIN2");
        if (nyugdijas == "I" && !nyugKod)
            Hiany(
                MABHiany::NyugdijasKod, torzsszam,
                a + " törzsszámú nyugdíjas dolgozó " + DolgozoMezoje("DG_NYUGALKMIN2") + " nincs kitöltve!");
        if (nyugdijas == "N" && nyugKod)
            Hiany(MABHiany::NemNyugdijas, torzsszam,
                  a + " törzsszámú dolgozó nem nyugdíjas, de " + DolgozoMezoje("DG_NYUGALKMIN2", true) +
                      " ki van töltve!\"");
        // Sheet 1908-08 takes the occupation code into row 520 of every
        // insured relation but these two.
        const std::string kod = MABDg("DG_ALKMINADATSZ");
        if (!kimarad && !egyszerusitett && kod != "46" && kod != "60" &&
            os::TrimWhitespace(MABDg("DG_FEOR")).empty())
            Hiany(MABHiany::Feor, torzsszam,
                  a + " törzsszámú dolgozó " + DolgozoMezoje("DG_FEOR") +
                      " nincs kitöltve, ezért az 1908-08 lap 520. sora üres marad!");
        // A month saved before its record (or a row of another month dated
        // into it) changed is declared as it was saved: the user is told.
        const bool osztatlan = !kimarad && HonapKozbenValtozott(torzsszam);
        // Each mark names its reason: a change of the record (0) or a deleted payment.
        std::map<double, std::vector<double>> okok;
        if (!kimarad && std::binary_search(ujraszamolandok.begin(), ujraszamolandok.end(), torzsszam))
            okok = UjraszamolandoKifizetesekOkai(torzsszam, k_.honap);
        if (osztatlan || okok.count(0))
            Hiany(MABHiany::Ujraszamolando, torzsszam,
                  a + " törzsszámú dolgozó " + HonapNevek({k_.honap}) +
                      " havi számfejtése a hónapot érintő adatai módosítása előtt készült, a bevallás a "
                      "rögzített sorokból készül. A hónapot újra kell számfejteni!");
        for (const auto& [torolt, kifizetesek] : okok)
            if (torolt != 0)
                Hiany(MABHiany::ToroltKifizetes, torzsszam,
                      a + " törzsszámú dolgozó " + HonapNevek({k_.honap}) +
                          " havi bevallása a rögzített sorokból készül. " +
                          ToroltKifizetesTanacs(torolt, kifizetesek));
        Biztositas(torzsszam);
    }
}

bool Futas::HonapKozbenValtozott(const std::string& torzsszam) {
    db::Table& dg = *DM1->TableDolgozo;
    const FoglalkoztatasiAblak ablak = FoglalkoztatasiAblakSzamit(
        dg.FieldByName("DG_BELEPDAT").AsDateTime(), dg.FieldByName("DG_KILEPDAT").AsDateTime(), futas_.ho);
    const std::string a = "A \"" + torzsszam + "\" törzsszámú dolgozó ";
    // The EKHO and the allowance's legal title are declared as the month's
    // version holds them (the allowance's rows keep their own dates).
    for (const char* mezo : {"DG_EKHOVALTELJ", "DG_SZHAKEDVKOD"}) {
        const std::vector<double> napok = MABValtozasok(ablak.kezdet, ablak.veg, {mezo});
        if (!napok.empty())
            Hiany(MABHiany::HonapKozbeniValtozas, torzsszam,
                  a + DolgozoMezoje(mezo) + " a hónapban megváltozott (" + DatumSzoveg(napok.front()) +
                      "): a bevallás a hónap utolsó napján érvényes adatával készül!");
    }
    // A month of one part (most employees) changes nothing its papers follow.
    const std::vector<MABResz> reszek = MABBiztositasiReszek(ablak.kezdet, ablak.veg);
    if (reszek.size() < 2) return false;
    const std::vector<double> valtozasok = MABValtozasok(ablak.kezdet, ablak.veg, payroll::InsuranceFields());
    // The base-wage rows cannot follow the days when the kind of the wage
    // changes in the month: the run computes it with the record at its end.
    if (!valtozasok.empty() && !MABValtozasok(ablak.kezdet, ablak.veg, payroll::KindOfWageFields()).empty()) {
        Hiany(MABHiany::HonapKozbeniValtozas, torzsszam,
              a + "biztosítási adatai a hónapban megváltoztak (" + DatumSzoveg(valtozasok.front()) +
                  "), de bérformája vagy munkarendje is: az alapbér sorai nem "
                  "oszthatók meg, a bevallás a rögzített sorokból készül!");
        return false;
    }
    // The month's contributions are saved in one sum: two parts that bear
    // them share one 1908-09 page.
    if (MABJarulekosReszek(reszek) > 1)
        Hiany(
            MABHiany::HonapKozbeniValtozas, torzsszam,
            a + "biztosítási adatai a hónapban megváltoztak (" + DatumSzoveg(reszek[1].tol) +
                "), és a hónap több része is járulékköteles: a hónap járulékait az 1908-09 lap egy lapon, a "
                "hónap utolsó napján érvényes adatokkal vallja be!");
    // A month saved whole across a change of the insurance, as the payroll
    // form judges it.
    return !valtozasok.empty() && MABEgybenMentve(k_.honap, ablak.kezdet, ablak.veg);
}

void Futas::Biztositas(const std::string& torzsszam) {
    db::Table& dg = *DM1->TableDolgozo;
    const auto jelolt = [](const char* mezo) { return MABDg(mezo) == "I"; };
    const bool jarulek = std::any_of(std::begin(kJarulekDobozok), std::end(kJarulekDobozok), jelolt);
    const std::string a = "A \"" + torzsszam + "\"";
    if (MABDg("DG_ALKMINADATSZ") == "41") {
        if (!megbizasiJovedelem_) {
            // The employee's own rows of every payment date of the month,
            // those of the items liable to the pension contribution, found
            // by the payroll key (the kind is the month's version's, which
            // the record as it stands may not hold). One statement, bound
            // anew for each contractor: the others' rows are not read.
            megbizasiKapcsolat_ = std::make_unique<db::Session>(2048);
            megbizasiJovedelem_ = std::make_unique<db::Query>();
            db::Query& q = *megbizasiJovedelem_;
            q.DatabaseName = q_.DatabaseName;
            q.SetSession(megbizasiKapcsolat_.get());
            q.SetSQL("SELECT SUM(tSzamf.SF_JARALAP) AS JOVEDELEM FROM " + Nev(DM1->TableSzamfejt) +
                     " tSzamf INNER JOIN " + Nev(DM1->TableJogcim) +
                     " tJogc ON tJogc.JC_KOD = tSzamf.SF_JCKOD"
                     " WHERE tSzamf.SF_DGTORZSSZAM = :torzsszam AND tSzamf.SF_HONAP = :honap"
                     " AND tJogc.JC_NYJKOT = 'I' AND tSzamf.SF_JCKOD < '800' AND " +
                     InYearCondition("tSzamf.SF_KIFIZDAT"));
            q.ParamByName("honap").SetAsInteger(k_.honap);
            BindInYear(q);
        }
        db::Query& q = *megbizasiJovedelem_;
        q.Close();
        q.ParamByName("torzsszam").SetAsString(torzsszam);
        q.Open();
        const long long jovedelem = Kerekit(static_cast<long double>(q.FieldByName("JOVEDELEM").AsFloat()));
        q.Close();
        const payroll::MegbizasiHonap honap{
            jovedelem, payroll::BiztositasiHatar(
                           ErtekkeszletSzam(param::kMinimumWage),
                           FoglalkoztatasiAblakSzamit(dg.FieldByName("DG_BELEPDAT").AsDateTime(),
                                                      dg.FieldByName("DG_KILEPDAT").AsDateTime(), futas_.ho),
                           futas_.ho.elsoNap, futas_.ho.utolsoNap)};
        // Below the limit the payroll run charged no contribution, whatever
        // the boxes say, and the declaration follows its rows.
        if (!honap.Biztositott()) nemBiztositottak_.insert(torzsszam);
        if (!jarulek && honap.Biztositott())
            Hiany(MABHiany::MegbizasBiztositott, torzsszam,
                  a + " törzsszámú dolgozó " + honap.Szoveg() + ", de a járulékai nincsenek bejelölve!");
    }
    if (jelolt("DG_NYUGDIJAS") && (jarulek || jelolt("DG_SZHA")))
        Hiany(MABHiany::NyugdijasJarulekai, torzsszam,
              a + " törzsszámú dolgozó nyugdíjas, de a járulékai vagy az \"SZHA\" mezője be van jelölve!");
}

MABKulcs Futas::Fejlec(const std::string& torzsszam, int honap) {
    db::Table& mab00 = *DM1->TableMAB00;
    db::Table& dg = *DM1->TableDolgozo;
    const MABKulcs fej{torzsszam, honap, k_.jelleg, futas_.ho.elsoNap, futas_.ho.utolsoNap};
    // A header that the deletion had to keep takes the rows as they come.
    if (mab00.Locate(kMABKulcs, fej.Ertekek())) return fej;
    const std::string adoaz = dg.FieldByName("DG_ADOAZ").AsString();
    mab00.Append();
    const auto set = [&mab00](const char* field, const std::string& v) {
        mab00.FieldByName(field).SetAsString(v);
    };
    const auto dgText = [](const char* field) { return MABDg(field); };
    set("TORZSSZAM", torzsszam);
    set("ADOSZAM", adoaz);
    mab00.FieldByName("HONAP").SetAsInteger(honap);
    set("JELLEG", k_.jelleg);
    mab00.FieldByName("TOL").SetAsDateTime(fej.tol);
    mab00.FieldByName("IG").SetAsDateTime(fej.ig);
    db::Table& cegek = *DM1->TableCegek;
    if (LocateCompany()) {
        const std::string cegNev = cegek.FieldByName("CG_NEV").AsString();
        set("CEGNEV", cegNev);
        set("CEGADOSZAM", cegek.FieldByName("CG_ADOSZAM").AsString());
        set("CEGADOAZ", cegek.FieldByName("CG_EVADOAZ").AsString());
        if (!cegek.FieldByName("CG_EVADOAZ").IsNull()) {
            if (!evNev_) {
                evNev_ = EVTulajdonosNeve();
                if (const std::string uzenet = EVNevUzenet(*evNev_); !uzenet.empty()) Uzenet(uzenet);
            }
            set("CEGTITULUS", evNev_->titulus);
            set("CEGCSALADINEV", evNev_->family);
            set("CEGUTONEV", evNev_->given);
            set("CEGNEV", "");
        }
    }
    set(adoaz.size() == 11 ? "DOLGADOSZAM" : "DOLGADOAZ", adoaz);
    set("DOLGNEM", dgText("DG_NEM"));
    set("DOLGALLAMP", os::UpperAscii(dgText("DG_ALLAMP")));
    set("DOLGOSTERMIGSZAM", dgText("DG_OSTERMIGSZAM"));
    set("DOLGCSALGAZDNYILVSZAM", dgText("DG_CSALGAZDNYILVSZAM"));
    set("DOLGTITULUS", dgText("DG_TITULUS"));
    DolgozoNevei(mab00, "");
    set("DOLGSZULHELY", dgText("DG_SZULHELY"));
    mab00.FieldByName("DOLGSZULDAT").SetAsDateTime(MABDolgozo().Num("DG_SZULDAT"));
    set("DOLGTBAZON", dgText("DG_TAJSZ"));
    set("TVADOSZAM", dgText("DG_TARSASZ"));
    set("TVNEV", dgText("DG_TARSNEV"));
    set("HELYESBITES", k_.jelleg == "E" ? "" : "H");
    mab00.Post();

    std::vector<db::Table*> elsoLapok = {DM1->TableMAB04, DM1->TableMAB06, DM1->TableMAB07};
    if (MegorzottLapKod(dgText("DG_ALKMINADATSZ"))) elsoLapok.push_back(DM1->TableMAB09);
    for (db::Table* lap : elsoLapok) {
        UjLap(*lap, fej, adoaz);
        lap->Post();
    }
    return fej;
}

void Futas::Szetosztas() {
    // The rows of the employees declared through one connection, a block of
    // employees at a time, each one's found by the key of his number and the
    // month: the year's payroll table is not scanned, a statement is not
    // opened for every employee, and no more than a block's rows are held.
    // Its pages are read once: SQLite's own cache will do.
    db::Session session(2048);
    db::Query sorok, masHonaposak, masok;
    for (db::Query* q : {&sorok, &masHonaposak, &masok}) {
        q->DatabaseName = q_.DatabaseName;
        q->SetSession(&session);
    }
    const std::vector<std::string>& dolgozok = bevallandok_;
    bevallasok_ = int(dolgozok.size());
    // The employees of the block as HonapDolgozoi found them, in its order
    // (the numbers' byte order), each one's rows in the order of the key.
    sorok.SetSQL(std::string("SELECT ") + MABSorOszlopok() + " FROM " + Nev(DM1->TableDolgozo) +
                 " tDolg CROSS JOIN " + Nev(DM1->TableSzamfejt) +
                 " tSzamf ON tSzamf.SF_DGTORZSSZAM = tDolg.DG_TORZSSZAM AND tSzamf.SF_HONAP = :honap"
                 " INNER JOIN " +
                 Nev(DM1->TableJogcim) +
                 " tJogc ON tJogc.JC_KOD = tSzamf.SF_JCKOD"
                 " WHERE tDolg.DG_TORZSSZAM >= :elso AND tDolg.DG_TORZSSZAM <= :utolso AND " +
                 Bevallhato() + " AND " + InYearCondition("tSzamf.SF_KIFIZDAT") +
                 " ORDER BY tDolg.DG_TORZSSZAM, tSzamf.SF_KIFIZDAT, tSzamf.SF_JCKOD, tSzamf.SF_SORSZAM,"
                 " tSzamf.SF_RJSORSZAM");
    sorok.ParamByName("honap").SetAsInteger(k_.honap);
    BindInYear(sorok);
    // The employees with a row of another month whose period reaches into
    // this one, found through the index of the few rows with a period: the
    // others' years are not read for it.
    masHonaposak.SetSQL("SELECT DISTINCT SF_DGTORZSSZAM FROM " + Nev(DM1->TableSzamfejt) +
                        " WHERE SF_TOL <= :utolsonap AND SF_IG >= :elsonap AND SF_HONAP <> :honap");
    // Such an employee's days without contribution of other months, in the
    // order of their days: the earlier months' before this month's rows, the
    // later ones' after them.
    masok.SetSQL(std::string("SELECT ") + MABSorOszlopok() + " FROM " + Nev(DM1->TableSzamfejt) +
                 " tSzamf INNER JOIN " + Nev(DM1->TableJogcim) +
                 " tJogc ON tJogc.JC_KOD = tSzamf.SF_JCKOD"
                 " WHERE tSzamf.SF_DGTORZSSZAM = :torzsszam AND tSzamf.SF_HONAP <> :honap"
                 " AND tSzamf.SF_TOL <= :utolsonap AND tSzamf.SF_IG >= :elsonap AND " +
                 InYearCondition("tSzamf.SF_KIFIZDAT") + " AND " + MABMasHonapFeltetel() +
                 " ORDER BY tSzamf.SF_TOL, tSzamf.SF_HONAP, tSzamf.SF_KIFIZDAT, tSzamf.SF_JCKOD,"
                 " tSzamf.SF_SORSZAM, tSzamf.SF_RJSORSZAM");
    for (db::Query* q : {&masHonaposak, &masok}) {
        q->ParamByName("honap").SetAsInteger(k_.honap);
        q->ParamByName("elsonap").SetAsDate(futas_.ho.elsoNap);
        q->ParamByName("utolsonap").SetAsDate(futas_.ho.utolsoNap);
    }
    BindInYear(masok);
    std::set<std::string> masHonapos;
    masHonaposak.Open();
    for (masHonaposak.First(); !masHonaposak.Eof(); masHonaposak.Next())
        masHonapos.insert(masHonaposak.FieldByName("SF_DGTORZSSZAM").AsString());
    masHonaposak.Close();
    const auto masHonapok = [&masok, this](bool korabbiak) {
        for (masok.First(); !masok.Eof(); masok.Next())
            if ((masok.FieldByName("SF_HONAP").AsInteger() < k_.honap) == korabbiak)
                MasHonapSzunetelese(masok);
    };
    Halad(1, 0, bevallandoSorok_);
    const MABLepesek& lepesek = MABSzamitasiLepesek();
    MABHozzatartozok hozzatartozok(&session);
    int sor = 0;
    for (size_t i = 0; i < dolgozok.size(); ++i) {
        if (i % kSzetosztasBlokk == 0) {
            sorok.Close();
            sorok.ParamByName("elso").SetAsString(dolgozok[i]);
            sorok.ParamByName("utolso").SetAsString(
                dolgozok[std::min(i + kSzetosztasBlokk, dolgozok.size()) - 1]);
            sorok.Open();
            sorok.First();
        }
        const std::string& torzsszam = dolgozok[i];
        DM1->TableDolgozo->Locate("DG_TORZSSZAM", db::Variant(torzsszam));
        MABDolgozoAllapot allapot;
        allapot.nemBiztositott = nemBiztositottak_.count(torzsszam) > 0;
        const MABKulcs fej = Fejlec(torzsszam, k_.honap);
        // His pages are held from his first row to the last step of the
        // sheet pass, and written once.
        MABLapTartas lapok;
        {
            // The rows add pages but delete none: each sheet's first page of
            // the header is sought once.
            const ElsoLapTar tar;
            const bool masHonaposSorok = masHonapos.count(torzsszam) > 0;
            if (masHonaposSorok) {
                masok.ParamByName("torzsszam").SetAsString(torzsszam);
                masok.Open();
                masHonapok(true);
            }
            // An employee found earlier but no longer here (his rows changed
            // meanwhile on another workstation) has no rows in the block.
            const auto sajat = [&] { return sorok.FieldByName("SF_DGTORZSSZAM").AsString(); };
            while (!sorok.Eof() && sajat() < torzsszam) sorok.Next();
            for (; !sorok.Eof() && sajat() == torzsszam; sorok.Next()) {
                SzamfejtesiSorFeltoltes(sorok, allapot);
                Halad(1, ++sor);
            }
            if (masHonaposSorok) {
                masHonapok(false);
                masok.Close();
            }
        }
        Kimaradasok(torzsszam, allapot);
        // The header is complete: the sheet pass follows at once, his
        // record and pages at hand. It reads nothing of another header.
        if (MABFutasFejlece(futas_, fej)) MABFejLapszamitasa(futas_, lepesek, fej, session, &hozzatartozok);
        lapok.Rogzit();
    }
    sorok.Close();
    Halad(2, ++fazis_);
}

void Futas::Kimaradasok(const std::string& torzsszam, const MABDolgozoAllapot& allapot) {
    const std::string a = "A \"" + torzsszam + "\" törzsszámú dolgozó ";
    // The EKHO is charged on the 282A rows whatever the record says: a
    // record that does not choose it is told, not corrected.
    if (allapot.ekhoAlap && MABDg("DG_EKHOVALTELJ") != "I")
        Hiany(MABHiany::EkhoNemValasztott, torzsszam,
              a + "hónapjában EKHO alap (282A) van, de " + DolgozoMezoje("DG_EKHOVALTELJ", true) +
                  " nincs bejelölve: az EKHO az 1908-10 lapon szerepel, ellenőrizze!");
    const auto sora = [&a](const MABDolgozoAllapot::Sor& s) {
        return a + DatumSzoveg(s.kifizdat) + " kifizetésű \"" + s.kod + "\" jogcímű sorának ";
    };
    for (const MABDolgozoAllapot::Sor& s : allapot.datumNelkuliek)
        Hiany(MABHiany::EgyszerusitettDatum, torzsszam,
              sora(s) +
                  "\"Tól\" vagy \"Ig\" dátuma nincs kitöltve, ezért az egyszerűsített foglalkoztatás "
                  "nem került az 1908-13 lapra!");
    // The amounts to transfer of the month are declared on its 1908: a row
    // they count whose amount reached no cell is one they ask for unasked.
    // An item placed on a cell the sheet pass computes never reaches it.
    for (const MABDolgozoAllapot::Sor& s : allapot.elhelyezetlenek) {
        std::string miert;
        if (!s.felulirtCella.empty())
            miert = " Ft összege az " + s.felulirtCella +
                    " cellára van beállítva, amelyet az összesítés felülír, ezért nem került az 1908 "
                    "bevallásba!";
        else if (UtalandoJogcimek().count(s.kod))
            miert =
                " Ft összegét az utalandó tételek tartalmazzák, de az 1908 bevallás egyetlen cellájába sem "
                "került!";
        else
            continue;
        Hiany(MABHiany::BevallatlanOsszeg, torzsszam, sora(s) + TagoltSzam(std::llround(s.osszeg)) + miert);
    }
}

void Futas::Igazolasok() {
    // Each employee's own claims against his own relatives, before the
    // headers of one tax id are merged.
    // Their keys and numbers read without the wide header records.
    db::Table& mab00 = *DM1->TableMAB00;
    std::vector<std::string> mezok = kMABKulcsMezok;
    mezok.insert(mezok.end(), {"DOLGADOAZ", "DOLGTBAZON"});
    for (const db::Record& r : mab00.StoredValues(mezok, HonapJeloltjei(mab00, k_.honap))) {
        if (r[1].IsNull()) continue;  // a header gone meanwhile
        const MABKulcs fej = KulcsErtekekbol(r);
        if (fej.honap != k_.honap || fej.jelleg != k_.jelleg || fej.torzsszam < k_.tol ||
            fej.torzsszam > k_.ig)
            continue;
        const MABFejAzonositok azonositok{os::TrimWhitespace(r[5].ToString()),
                                          os::TrimWhitespace(r[6].ToString())};
        for (const MABIgazolasHiany& h : MABIgazolasHianyok(fej, azonositok))
            Hiany(h.mi, fej.torzsszam, h.sor);
    }
}

void Futas::KetSzemely(const AdoszamCel& cel) {
    db::Table& mab00 = *DM1->TableMAB00;
    const std::vector<db::Bookmark> helyek = HonapJeloltjei(mab00, k_.honap);
    std::set<std::pair<std::string, std::string>> parok;  // the header's number, the target
    for (const db::Record& r : mab00.StoredValues({"HONAP", "ADOSZAM", "TORZSSZAM"}, helyek)) {
        if (r[0].IsNull() || r[0].ToInt() != k_.honap) continue;
        const auto it = cel.find(r[1].ToString());
        if (it != cel.end() && it->second != r[2].ToString()) parok.emplace(r[2].ToString(), it->second);
    }
    struct Szemely {
        std::string nev, taj;
        double szuldat = 0;
    };
    db::Table& dg = *DM1->TableDolgozo;
    const auto szemely = [&dg](const std::string& torzsszam) -> std::optional<Szemely> {
        if (!dg.Locate("DG_TORZSSZAM", db::Variant(torzsszam))) return std::nullopt;
        return Szemely{os::TrimWhitespace(dg.FieldByName("DG_NEV").AsString()),
                       os::TrimWhitespace(dg.FieldByName("DG_TAJSZ").AsString()),
                       dg.FieldByName("DG_SZULDAT").AsDateTime()};
    };
    for (const auto& [torzsszam, celSzam] : parok) {
        // A record whose employee is gone has nothing to compare.
        const std::optional<Szemely> egyik = szemely(torzsszam), masik = szemely(celSzam);
        if (!egyik || !masik) continue;
        std::vector<std::string> elter;
        if (egyik->nev != masik->nev) elter.push_back("nevük");
        if (egyik->szuldat != masik->szuldat) elter.push_back("születési dátumuk");
        if (egyik->taj != masik->taj) elter.push_back("TAJ számuk");
        if (elter.empty()) continue;  // one person in two legal relations
        std::string mi = elter[0];
        for (size_t i = 1; i < elter.size(); ++i) mi += (i + 1 == elter.size() ? " és " : ", ") + elter[i];
        Uzenet("A \"" + torzsszam + "\" törzsszámú dolgozó bevallása a \"" + celSzam +
               "\" törzsszámú dolgozóéval összevonva készült, mert adóazonosító jelük azonos, de " + mi +
               " eltér!");
        if (k_.hiany)
            for (const std::string& t : {celSzam, torzsszam}) k_.hiany(MABHiany::KetSzemelyOsszevonva, t);
    }
}

void Futas::Osszevonas() {
    // The employees read once for the header and every sheet.
    const AdoszamCel cel = AdoszamCelok(futas_.ho);
    KetSzemely(cel);
    AdoszamraOsszevon(*DM1->TableMAB00, futas_.ho, cel, [this](int pos, int max) { Halad(1, pos, max); });
    for (db::Table* lap : MABTorlesiSorrend())
        AdoszamraOsszevon(*lap, futas_.ho, cel, [this](int pos, int max) { Halad(1, pos, max); });
    Halad(2, ++fazis_);
    // Only a header with more than one page of a single-page sheet has pages
    // to merge: each sheet's keys are read in one pass over its file, every
    // month's, and the pages are merged in the order of the headers, every
    // month's and nature's. A page of no month, or of a month no header has,
    // is merged by none.
    const std::vector<db::Table*> lapok = {DM1->TableMAB04, DM1->TableMAB06, DM1->TableMAB07};
    db::Table& mab00 = *DM1->TableMAB00;
    std::map<MABKulcs, std::vector<db::Table*>> tobbLapos;
    for (db::Table* lap : lapok) {
        std::map<MABKulcs, int> lapszam;
        lap->EachStoredValues(kMABKulcsMezok, [&lapszam](const db::Record& k) {
            if (!k[1].IsNull()) ++lapszam[KulcsErtekekbol(k)];
        });
        for (const auto& [k, n] : lapszam)
            if (n > 1) tobbLapos[k].push_back(lap);
    }
    std::vector<std::pair<int, const std::vector<db::Table*>*>> sorrend;
    for (const auto& [fej, tablak] : tobbLapos)
        if (mab00.Locate(kMABKulcs, fej.Ertekek())) sorrend.emplace_back(mab00.RecNo(), &tablak);
    std::sort(sorrend.begin(), sorrend.end());
    for (const auto& [recNo, tablak] : sorrend) {
        mab00.SetRecNo(recNo);
        for (db::Table* lap : lapok) {
            if (std::find(tablak->begin(), tablak->end(), lap) == tablak->end()) continue;
            if (lap->IndexFieldNames == kMABHonapKulcs)
                HonapraSzukit(*lap, int(mab00.FieldByName("HONAP").AsInteger()));
            LapokOsszevonasa(*lap);
        }
    }
    mab00.Last();
    mab00.Next();
    Halad(2, ++fazis_);
}

}  // namespace

const std::vector<MABKotelezoMezo>& MABKotelezoMezok() {
    // clang-format off
    static const std::vector<MABKotelezoMezo> t = {
        {"DG_ADOAZ",        MABHiany::Adoazonosito},
        {"DG_ALKMINADATSZ", MABHiany::AlkMin},
        {"DG_JSORSZADATSZ", MABHiany::JogvSorsz},
    };
    // clang-format on
    return t;
}

MABHonap MABHonapja(int honap) {
    const int ev = std::stoi(FeldolgozasiEv);
    if (honap < 1 || honap > 12) throw std::out_of_range("Ilyen hónap nem létezik!");
    return {honap, os::EncodeDate(ev, honap, 1), os::EncodeDate(ev, honap, os::DaysInMonth(ev, honap))};
}

namespace {

// What MABTablakNyitasa borrowed, until MABTablakZarasa.
TableLoan& MABTablak() {
    static TableLoan loan;
    return loan;
}

}  // namespace

void MABTablakNyitasa() {
    MABKolcsonzes(MABTablak(), [](TableLoan& loan) {
        loan.Borrow(*DM1->TableErtekkeszlet);
        for (db::Table* t : OlvasottTablak()) loan.Borrow(*t, {LoanAccess::ReadOnly});
        // In the order of the employee index: a sheet reads its employee's
        // dependants as a range of it (in the order they were written).
        loan.Borrow(*DM1->TableHozzatartozo, {.access = LoanAccess::ReadOnly, .order = "HT_DGTORZSSZAM"});
        loan.Borrow(*DM1->TableMAB00);
        for (db::Table* lap : MABLapTablak()) loan.Borrow(*lap, {.order = kMABKulcs});
    });
}

void MABTablakZarasa() { MABTablak().GiveBack(); }

int MABOsszesit(const MABOsszesitKellekek& k) {
    const auto nullaz = [&k] {
        if (!k.halad) return;
        k.halad(1, 0, -1);
        k.halad(2, 0, -1);
    };
    if (k.halad) k.halad(2, 0, 3);
    std::vector<db::Table*> tablak{DM1->TableMAB00};
    for (db::Table* lap : MABTorlesiSorrend()) tablak.push_back(lap);
    TableLoan lekerdezes;  // the run's Query1, given back however it ends
    lekerdezes.Borrow(*DM1->Query1);
    int bevallasok = 0;
    try {
        // The sheets in the month-first order, ranged to the run's month: the
        // run holds the keys of the month's pages, not of the year's. The
        // headers stay as they are.
        for (db::Table* lap : MABLapTablak()) {
            lekerdezes.Borrow(*lap, {.order = kMABHonapKulcs, .range = std::vector{db::Variant(k.honap)}});
        }
        // The payroll table is held too, though nothing of it is written:
        // the marks the run checks and the rows it declares are read at one
        // moment, so a payment another workstation deletes meanwhile is seen
        // with the marks of its delete or not at all.
        db::Table szamfejt;
        szamfejt.DatabaseName = DM1->TableSzamfejt->DatabaseName;
        szamfejt.TableName = DM1->TableSzamfejt->TableName;
        tablak.push_back(&szamfejt);
        db::Transaction tx(tablak, "Az " + FeldolgozasiEv.substr(2) + "08M összesítés");
        // Every sheet reads the employee as the month's version holds him.
        const MABDolgozoHonap dolgozoHonap(k.honap);
        Futas f(k);
        // Rows of another year's income, which no sheet counts.
        if (k.uzenet)
            for (const LatePayment& p : LatePayments(k.honap, EmployeesBetween(k.tol, k.ig)))
                k.uzenet(LatePaymentLeftOut(p.employee, p.date, std::stoi(FeldolgozasiEv)));
        f.RegiTorlese();
        f.Ellenorzes();
        f.Szetosztas();
        f.Igazolasok();
        f.Osszevonas();
        tx.Commit();
        bevallasok = f.Bevallasok();
    } catch (...) {
        nullaz();
        throw;
    }
    nullaz();
    return bevallasok;
}

std::string CegEVAdoazonosito() {
    return LocateCompany() ? os::TrimWhitespace(DM1->TableCegek->FieldByName("CG_EVADOAZ").AsString()) : "";
}

bool EVTulajdonos(const std::string& adoaz, const std::string& evAdoaz) {
    return !evAdoaz.empty() && os::TrimWhitespace(adoaz) == evAdoaz;
}

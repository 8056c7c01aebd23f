#include "tax/monthly/MABSzamfejtes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/DataModule1.h"
#include "core/Feltoltokod.h"
#include "core/StartValues.h"
#include "payroll/engine/WageDays.h"
#include "platform/os/DayNumber.h"
#include "platform/os/Text.h"
#include "tax/monthly/MABDolgozo.h"
#include "tax/monthly/MABLapok.h"
#include "tax/monthly/MABTablak.h"

namespace {

constexpr bool kElsoLap = false;
constexpr bool kUresLap = true;

// A cell that receives a payroll field whenever a pay item is placed in
// another cell of its sheet.
struct Tarscella {
    const char* cella;
    const char* forras;
};
struct Elhelyezes {
    const char* cella;
    std::vector<Tarscella> tarsak;
    bool kod136 = false;  // the companions go where the code-136 flag says
};

// clang-format off
const Elhelyezes kElhelyezesek[] = {
    {"S301B", {{"S301D", "SF_ADOALAP"}}},
    {"S302B", {{"S302D", "SF_ADOALAP"}}},
    {"S305B", {{"S305D", "SF_ADOALAP"}}},
    {"S306B", {{"S306D", "SF_ADOALAP"}}},
    {"S307B", {{"S307D", "SF_ADOALAP"}, {"S306B", "SF_OSSZEG"}, {"S306D", "SF_ADOALAP"}}},
    {"S310B", {{"S310D", "SF_ADOALAP"}}},
    {"S311B", {{"S311D", "SF_ADOALAP"}}},
    {"S386D", {{"S386C", "SF_OSSZEG"}, {"S385C", "SF_JARALAP"}, {"S385A", "SF_JARALAP"}}},
    {"S386C", {{"S385C", "SF_JARALAP"}}},
    {"S363B", {{"S363C", "SF_ADOALAP"}}},
    {"S367B", {{"S367C", "SF_ADOALAP"}}},
    {"S368B", {{"S368C", "SF_ADOALAP"}}},
    {"S567C", {{"S564C", "SF_JARALAP"}}, true},
    {"S571C", {{"S568C", "SF_JARALAP"}}, true},
    {"S573C", {{"S572C", "SF_JARALAP"}}, true},
    {"S557C", {{"S556C", "SF_JARALAP"}}, true},
    {"S639C", {{"S639A", "SF_JARALAP"}}},
    {"S640C", {{"S640A", "SF_JARALAP"}}},
    {"S641C", {{"S641A", "SF_JARALAP"}}},
    {"S662C", {{"S662A", "SF_JARALAP"}}},
    {"S663C", {{"S663A", "SF_JARALAP"}}},
    {"S416C", {{"S415C", "SF_JARALAP"}}},
    {"S418C", {{"S417C", "SF_JARALAP"}}},
};
// clang-format on

std::string Dg(const char* field) { return MABDg(field); }

// Cuts the period `tol`..`ig` (0: open) to `also`..`felso` (0: no bound);
// false when nothing of it is left.
bool Vag(double& tol, double& ig, double also, double felso) {
    if (tol != 0 && also != 0) tol = std::max(tol, also);
    if (ig != 0 && felso != 0) ig = std::min(ig, felso);
    return !((tol != 0 && ig != 0 && tol > ig) || (tol != 0 && felso != 0 && tol > felso) ||
             (ig != 0 && also != 0 && ig < also));
}

// The employee's days from the entry to the leaving (0: open). Dates that
// cross bound nothing, as they leave the payroll's month whole.
std::pair<double, double> Foglalkoztatas() {
    const double belep = std::floor(DM1->TableDolgozo->FieldByName("DG_BELEPDAT").AsDateTime());
    const double kilep = std::floor(DM1->TableDolgozo->FieldByName("DG_KILEPDAT").AsDateTime());
    if (belep != 0 && kilep != 0 && kilep < belep) return {0, 0};
    return {belep, kilep};
}

// One payroll row being distributed. Its fields are looked up once; the
// pages it writes stay in edit state until the row is done (Rogzit), so an
// amount and its companion cells on one page are posted together; while a
// MABLapTartas holds the employee's pages (`tart`) they are left so.
class Sor {
public:
    Sor(db::Dataset& sor, MABDolgozoAllapot& allapot, bool tart = false)
        : tart_(tart),
          sor_(sor),
          st_(allapot),
          osszeg_(sor.FieldByName("SF_OSSZEG")),
          tol_(sor.FieldByName("SF_TOL")),
          ig_(sor.FieldByName("SF_IG")),
          kod_(Text("JC_KOD")),
          jarulkod_(Text("JC_JARULKOD")) {}
    // A failure cancels what the row put on the pages it holds in edit
    // state: no later move posts half a row.
    ~Sor() {
        for (db::Table* lap : szerkesztett_) {
            try {
                lap->Cancel();
            } catch (const std::exception&) {
                // The error that left the row unfinished is the one to report.
            }
        }
    }
    Sor(const Sor&) = delete;
    Sor& operator=(const Sor&) = delete;

    std::string Text(const char* field) const { return sor_.FieldByName(field).AsString(); }

    // Posts the pages the row wrote, or leaves them to MABLapTartas.
    void Rogzit() {
        if (tart_) szerkesztett_.clear();
        while (!szerkesztett_.empty()) {
            szerkesztett_.front()->Post();
            szerkesztett_.erase(szerkesztett_.begin());
        }
    }

    // The day whose version the row reads: the last of its part in a month
    // of several (MABDolgozoAllapot::reszek); 0, the month's, else.
    double ValtozatNapja();
    void Fizetes();
    // Notes what of the row the declaration will not hold.
    void Kimaradas();
    // Day without contribution; a child-care benefit beside work is not one.
    bool SzunetelesSora();
    // Its row of sheet 1908-08, with the days of the declaration's month,
    // each part's days on its part's page.
    void Szuneteles();
    // A child-care benefit beside work: rows 544 and 545 of sheet 1908-08,
    // with the days of the declaration's month, each part's days on its
    // part's page.
    void GyedMellett();
    // The pension contribution base (574 of sheet 1908-09).
    void NyugdijAlap();
    void Specialis();
    void Elhelyezes();
    void CsaladiKedvezmeny();

private:
    // Cuts the row's period to the header's month and the employment;
    // false when no day of it is left.
    bool HonapNapjai(double& tol, double& ig);
    // Calls `napok` with the row's days of the header's month (HonapNapjai)
    // cut into the month's parts, each part's under its version and with its
    // pages; a month of one part, or a row without dates, whole.
    void Reszenkent(const std::function<void(double, double)>& napok);
    // The employee's child-care benefit beside work, read once for the row.
    const std::string& Gyed() {
        if (!gyed_) gyed_ = Dg("DG_GYEDGYESMELLETTI");
        return *gyed_;
    }
    // The header's key, read at the first cell written.
    const MABKulcs& Fej() {
        if (!fej_) fej_ = KulcsOlvas(*DM1->TableMAB00);
        return *fej_;
    }
    // The part of a month of several that the row's cells of 1908-08 and
    // 1908-09 go to; nullptr in a month of one part.
    const MABResz* Resz();
    // Positions `lap`, 1908-08 or 1908-09, on the first page of the row's
    // part whose cell `mezo` is empty (with `lapJelzo`; "": any), appending
    // one when `uj`; false, with nothing done, for another sheet, in a month
    // of one part, for a page's insured period (the part's own), or when no
    // page is found and none is to be appended.
    bool ReszLapjara(db::Table& lap, const std::string& mezo, bool lapJelzo, bool uj);
    // The pages of each part, in day order, where missing.
    void ReszLapok();
    // MezoFeltolt for the row: the page stays in edit state; a new page is
    // posted at once, so the pages of the header are found as before.
    bool Feltolt(const std::string& mezo, db::Table& lap, const db::Variant& ertek, db::FieldType tipus,
                 const char* muvelet, double szorzo, bool lapJelzo) {
        if (std::find(szerkesztett_.begin(), szerkesztett_.end(), &lap) == szerkesztett_.end())
            szerkesztett_.push_back(&lap);
        const bool beirva = ReszLapjara(lap, mezo, lapJelzo, true)
                                ? CellaBeir(mezo, lap, ertek, tipus, muvelet, szorzo)
                                : MezoBeir(Fej(), mezo, lap, ertek, tipus, muvelet, szorzo, lapJelzo);
        if (!beirva) return false;
        if (lap.State() == db::DatasetState::Insert) lap.Post();
        return true;
    }
    // Adds a payroll field to a cell, rounded to whole forints.
    void Add(db::Table& lap, const std::string& cella, const db::Field& f, bool lapJelzo,
             const char* muvelet = "+") {
        if (Feltolt(cella, lap, f.Value(), f.DataType(), muvelet, 1, lapJelzo) && &f == &osszeg_)
            osszegHelye_ = true;
    }
    void Add(db::Table& lap, const std::string& cella, const char* field, bool lapJelzo,
             const char* muvelet = "+") {
        Add(lap, cella, sor_.FieldByName(field), lapJelzo, muvelet);
    }
    // Puts a value into a cell as it is.
    void Put(db::Table& lap, const std::string& cella, const db::Variant& v, bool lapJelzo) {
        Feltolt(cella, lap, v, db::FieldType::String, "", 0, lapJelzo);
    }

    // The first row of `elso`..`utolso` whose `oszlop` cell is empty on the
    // header's first page, or the first of the row's part (`utolso` when all
    // before it are taken).
    int SzabadSor(db::Table& lap, int elso, int utolso, char oszlop) {
        if (!ReszLapjara(lap, "", false, false) && !ElsoLap(lap, Fej())) return elso;
        int r = elso;
        while (r < utolso) {
            const db::Field* f = lap.FindField("S" + std::to_string(r) + oszlop);
            if (!f || f->IsNull()) break;
            ++r;
        }
        return r;
    }

    const bool tart_;
    db::Dataset& sor_;
    MABDolgozoAllapot& st_;
    const db::Field &osszeg_, &tol_, &ig_;
    const std::string kod_, jarulkod_;
    std::optional<std::string> gyed_;
    std::optional<MABKulcs> fej_;
    std::optional<const MABResz*> resz_;
    std::vector<db::Table*> szerkesztett_;  // the tables whose page the row may hold in edit state
    bool osszegHelye_ = false;              // the row's amount went into a cell
    std::string felulirtCella_;             // the item's cell, which the sheet pass computes afresh
};

const MABResz* Sor::Resz() {
    if (resz_) return *resz_;
    if (!st_.reszek) {
        const MABKulcs& fej = Fej();
        double tol = fej.tol, ig = fej.ig;
        const auto [belep, kilep] = Foglalkoztatas();
        st_.reszek = Vag(tol, ig, belep, kilep) ? MABBiztositasiReszek(tol, ig) : std::vector<MABResz>{};
        if (st_.reszek->size() > 1) ReszLapok();
    }
    const std::vector<MABResz>& reszek = *st_.reszek;
    resz_ = nullptr;
    if (reszek.size() < 2) return nullptr;
    if (!tol_.IsNull()) {
        const double nap = std::floor(tol_.AsDateTime());
        resz_ = &reszek.back();
        for (const MABResz& r : reszek)
            if (nap <= r.ig) {
                resz_ = &r;
                break;
            }
        return *resz_;
    }
    resz_ = &reszek.back();
    for (auto r = reszek.rbegin(); r != reszek.rend(); ++r)
        if (r->jarulekos) {
            resz_ = &*r;
            break;
        }
    return *resz_;
}

double Sor::ValtozatNapja() {
    const MABResz* r = Resz();
    return r && !tol_.IsNull() ? r->ig : 0;
}

// The part's period fields of a 1908-08 or 1908-09 page.
const char* ReszTol(const db::Table& lap) { return &lap == DM1->TableMAB08 ? "L08_BIZTOL" : "L09_BIZTOL"; }
const char* ReszIg(const db::Table& lap) { return &lap == DM1->TableMAB08 ? "L08_BIZIG" : "L09_BIZIG"; }

// Positions `lap` on the header's first page of the part, whose cell
// `mezo` is empty when `ures`; false when none is.
bool ReszLapja(db::Table& lap, const MABKulcs& fej, const MABResz& r, const std::string& mezo, bool ures) {
    for (bool ok = ElsoLap(lap, fej); ok; ok = KovetkezoLap(lap, fej)) {
        const db::Field& tol = lap.FieldByName(ReszTol(lap));
        if (tol.IsNull() || std::floor(tol.AsDateTime()) != r.tol) continue;
        const db::Field* cella = mezo.empty() ? nullptr : lap.FindField(mezo);
        if (!ures || !cella || cella->IsNull()) return true;
    }
    return false;
}

// Appends a page of the part (left in insert state).
void ReszLapUj(db::Table& lap, const MABKulcs& fej, const MABResz& r) {
    UjLap(lap, fej, DM1->TableMAB00->FieldByName("ADOSZAM").AsString());
    lap.FieldByName(ReszTol(lap)).SetAsDateTime(r.tol);
    lap.FieldByName(ReszIg(lap)).SetAsDateTime(r.ig);
}

void Sor::ReszLapok() {
    for (db::Table* lap : {DM1->TableMAB08, DM1->TableMAB09})
        for (const MABResz& r : *st_.reszek)
            if ((lap == DM1->TableMAB08 || r.jarulekos) && !ReszLapja(*lap, Fej(), r, "", false)) {
                ReszLapUj(*lap, Fej(), r);
                lap->Post();
            }
}

bool Sor::ReszLapjara(db::Table& lap, const std::string& mezo, bool lapJelzo, bool uj) {
    if (&lap != DM1->TableMAB08 && &lap != DM1->TableMAB09) return false;
    if (mezo == ReszTol(lap) || mezo == ReszIg(lap)) return false;
    const MABResz* r = Resz();
    // 1908-09 of a month whose contributions no part bears alone is one page.
    if (!r || (&lap == DM1->TableMAB09 && !r->jarulekos)) return false;
    if (ReszLapja(lap, Fej(), *r, mezo, lapJelzo)) return true;
    if (!uj) return false;
    ReszLapUj(lap, Fej(), *r);
    return true;
}

// What a row tells of its payment: a new payment date starts without a 309.
void Sor::Fizetes() {
    const double kifizdat = sor_.FieldByName("SF_KIFIZDAT").AsDateTime();
    if (kifizdat != st_.kifizdat) {
        st_.kifizdat = kifizdat;
        st_.van309 = false;
    }
    if (kod_ == "309") {
        st_.van309 = true;
        st_.alapElotte += sor_.FieldByName("SF_ADOALAP").AsFloat();
    }
    if (kod_ == "320") st_.alapUtana += sor_.FieldByName("SF_ADOALAP").AsFloat();
}

// The family allowance set against the tax base, once the payment's base
// after it (row 320) is read: a payment settles the month's allowance, so
// its own 314A row may be more or less than its share of its own base.
void Sor::CsaladiKedvezmeny() {
    if (kod_ != "320" || st_.csaladiCellak.empty()) return;
    const double resz = std::max(0.0, st_.alapElotte - st_.alapUtana);
    const double valtozas = resz - st_.csaladiElhelyezve;
    if (valtozas == 0) return;
    for (const MABDolgozoAllapot::Cella& c : st_.csaladiCellak)
        Feltolt(c.cella, *c.lap, db::Variant(valtozas), db::FieldType::Float, "+", 1, c.lapJelzo);
    st_.csaladiElhelyezve = resz;
}

void Sor::Kimaradas() {
    const double osszeg = osszeg_.AsFloat();
    const MABDolgozoAllapot::Sor sor{kod_, st_.kifizdat, osszeg, felulirtCella_};
    if (osszeg != 0 && (!osszegHelye_ || !felulirtCella_.empty())) st_.elhelyezetlenek.push_back(sor);
    if (kod_ == "281A" && (tol_.IsNull() || ig_.IsNull())) st_.datumNelkuliek.push_back(sor);
    if (kod_ == "282A" && osszeg != 0) st_.ekhoAlap = true;
}

bool Sor::SzunetelesSora() {
    // A child-care benefit suspends the insurance unless the version read
    // (the part's, in a month of several) draws it beside work, as the run
    // and the NYENYI sheet decide it.
    if (payroll::ChildCareBenefit(kod_)) return !payroll::BenefitBesideWork(MABDolgozo(), kod_);
    return jarulkod_ > "00";
}

void Sor::Reszenkent(const std::function<void(double, double)>& napok) {
    double tol = 0, ig = 0;
    if (!HonapNapjai(tol, ig)) return;
    Resz();
    const std::vector<MABResz>& reszek = *st_.reszek;
    if (reszek.size() < 2 || tol == 0 || ig == 0) {
        napok(tol, ig);
        return;
    }
    // Each day by the version valid on it: the row's days of each part on
    // that part's page, read with its version.
    const std::optional<const MABResz*> sajat = resz_;
    for (const MABResz& r : reszek) {
        double t = tol, i = ig;
        if (!Vag(t, i, r.tol, r.ig)) continue;
        resz_ = &r;
        gyed_.reset();
        const MABDolgozoNap nap(r.ig);
        napok(t, i);
    }
    resz_ = sajat;
    gyed_.reset();
}

bool Sor::HonapNapjai(double& tol, double& ig) {
    // The days of the header's month: the rest belong to the declaration of
    // the month they lie in, which reads the row from its own month. Days of
    // another year stay with the row: no declaration of this year takes them.
    // None before the entry or after the leaving: no insured days there.
    const MABKulcs& fej = Fej();
    const int ev = std::stoi(FeldolgozasiEv);
    const double also = fej.tol > os::EncodeDate(ev, 1, 1) ? fej.tol : 0;
    const double felso = fej.ig != 0 && fej.ig < os::EncodeDate(ev, 12, 31) ? fej.ig : 0;
    tol = tol_.IsNull() ? 0 : tol_.AsDateTime();
    ig = ig_.IsNull() ? 0 : ig_.AsDateTime();
    const auto [belep, kilep] = Foglalkoztatas();
    return Vag(tol, ig, also, felso) && Vag(tol, ig, belep, kilep);
}

void Sor::Szuneteles() {
    // A row that is neither a child-care benefit nor without contribution
    // suspends no day under any version (most rows): its days are not cut.
    if (!payroll::ChildCareBenefit(kod_) && jarulkod_ <= "00") return;
    Reszenkent([this](double tol, double ig) {
        if (!SzunetelesSora()) return;
        db::Table& mab08 = *DM1->TableMAB08;
        const std::string r = std::to_string(SzabadSor(mab08, 526, 538, 'B'));
        Put(mab08, "S" + r + "A", db::Variant(jarulkod_), kUresLap);
        if (tol != 0) Put(mab08, "S" + r + "B", db::Variant(tol), kUresLap);
        if (ig != 0) Put(mab08, "S" + r + "C", db::Variant(ig), kUresLap);
    });
}

void Sor::NyugdijAlap() {
    if (Text("JC_NYJKOT") != "I" || st_.nemBiztositott) return;
    db::Table& mab09 = *DM1->TableMAB09;
    const db::Field& jaralap = sor_.FieldByName("SF_JARALAP");
    const auto datum = [](const db::Field& f) { return f.IsNull() ? 0.0 : f.AsDateTime(); };
    const std::optional<double> resz =
        MABNyugdijjarulekAlap(kod_, datum(tol_), datum(ig_), sor_.FieldByName("SF_HONAP").AsInteger(),
                              datum(sor_.FieldByName("SF_KIFIZDAT")),
                              sor_.FieldByName("SF_SORSZAM").AsInteger(), jaralap.AsFloat());
    if (!resz || (*resz == jaralap.AsFloat() && Dg("DG_NYUGJAR") == "I")) {
        if (Dg("DG_NYUGJAR") == "I") Add(mab09, "S574C", jaralap, st_.kod136);
        return;
    }
    // A row whose days lie under versions that differ in the contribution:
    // the share of the days liable to it, as the run charged it, on the page
    // of the first of its parts that is.
    if (*resz == 0) return;
    bool beirva = false;
    Reszenkent([&](double, double) {
        if (beirva || Dg("DG_NYUGJAR") != "I") return;
        Feltolt("S574C", mab09, db::Variant(*resz), jaralap.DataType(), "+", 1, st_.kod136);
        beirva = true;
    });
    if (!beirva) Feltolt("S574C", mab09, db::Variant(*resz), jaralap.DataType(), "+", 1, st_.kod136);
}

void Sor::GyedMellett() {
    if (!payroll::ChildCareBenefit(kod_)) return;
    Reszenkent([this](double tol, double ig) {
        const std::string& gyed = Gyed();
        const char* b = nullptr;
        const char* c = nullptr;
        if ((gyed == "1" || gyed == "3") && kod_ == "205") b = "S544B", c = "S544C";
        if ((gyed == "2" || gyed == "3") && kod_ == "210") b = "S545B", c = "S545C";
        if (!b) return;
        db::Table& mab08 = *DM1->TableMAB08;
        if (tol != 0) Put(mab08, b, db::Variant(tol), kUresLap);
        if (ig != 0) Put(mab08, c, db::Variant(ig), kUresLap);
    });
}

void Sor::Specialis() {
    const std::string& kod = kod_;
    db::Table& mab08 = *DM1->TableMAB08;
    db::Table& mab09 = *DM1->TableMAB09;
    db::Table& mab13 = *DM1->TableMAB13;

    Szuneteles();
    GyedMellett();
    // Insured period: each row of item 136 on a page of its own; in a month
    // of several parts the parts' pages carry the periods, and the row joins
    // the part its days start in, as a wage row does.
    if (kod == "136" && !Resz()) {
        st_.kod136 = true;
        if (!tol_.IsNull()) {
            Put(mab08, "L08_BIZTOL", tol_.Value(), kUresLap);
            Put(mab09, "L09_BIZTOL", tol_.Value(), kUresLap);
        }
        if (!ig_.IsNull()) {
            Put(mab08, "L08_BIZIG", ig_.Value(), kUresLap);
            Put(mab09, "L09_BIZIG", ig_.Value(), kUresLap);
        }
    }
    NyugdijAlap();
    // Kept page.
    if (MegorzottLapKod(Dg("DG_ALKMINADATSZ")) && osszeg_.AsFloat() == 0)
        Put(mab09, "L09_NEMURESLAP", db::Variant("I"), kElsoLap);
    // Social contribution tax allowance.
    if (kod == "327" || kod == "328") {
        const double szazalek = sor_.FieldByName("SF_SZHAKEDVSZAZ").AsFloat();
        const char* oszlop = kod == "327" ? "A" : "C";
        if (szazalek == 100) Add(*DM1->TableMAB12, std::string("S674") + oszlop, osszeg_, kElsoLap);
        if (szazalek == 50) Add(*DM1->TableMAB12, std::string("S675") + oszlop, osszeg_, kElsoLap);
    }
    // Fringe-benefit tax and social contribution tax items.
    // clang-format off
    const struct { const char* kod; const char* mezo; } kTermeszetbeni[] = {
        {"334A", "L09_TERMJUTADOKEDV"}, {"334B", "L09_TERMJUTADONKEDV"},
        {"341A", "L09_SZHATERMKEDV"},   {"341B", "L09_SZHATERMNKEDV"},
    };
    // clang-format on
    for (const auto& t : kTermeszetbeni)
        if (kod == t.kod) Add(mab09, t.mezo, osszeg_, kElsoLap);
    // Vocational training contribution.
    if (kod == "351") {
        Add(*DM1->TableMAB04, "L04_SZAKKEPZESIALAP", "SF_JARALAP", kElsoLap);
        Add(*DM1->TableMAB04, "L04_SZAKKEPZESI", osszeg_, kElsoLap);
    }
    // Casual employment and its public charge.
    if (kod == "281A" && !tol_.IsNull() && !ig_.IsNull()) {
        const std::string r = std::to_string(SzabadSor(mab13, 700, 715, 'B'));
        Put(mab13, "S" + r + "A", db::Variant(Dg("DG_FOGLJELL")), kUresLap);
        Put(mab13, "S" + r + "B", tol_.Value(), kUresLap);
        Put(mab13, "S" + r + "C", ig_.Value(), kUresLap);
        const long long napok =
            static_cast<long long>(ig_.AsDateTime()) - static_cast<long long>(tol_.AsDateTime()) + 1;
        Feltolt("S" + r + "D", mab13, db::Variant(napok), db::FieldType::Integer, "", 1, kUresLap);
        Add(mab13, "S" + r + "E", osszeg_, kUresLap);
    }
    if (kod == "281B" && !osszeg_.IsNull()) {
        const std::string r = std::to_string(SzabadSor(mab13, 700, 715, 'F'));
        Add(mab13, "S" + r + "F", osszeg_, kUresLap);
    }
    if (kod == "315") Add(*DM1->TableMAB04, "S330B", osszeg_, kElsoLap, "-");
}

void Sor::Elhelyezes() {
    const std::string sorSzam = Text("JC_HAVIBEVSOR"), oszlop = Text("JC_HAVIBEVOSZL");
    if (os::TrimUpToBlank(sorSzam).empty() || os::TrimUpToBlank(oszlop).empty()) return;
    const std::string cella = FeltoltoCella(sorSzam, oszlop);
    // The sheet pass computes the cell afresh: the amount is named, not added.
    if (SzamitottCella(cella)) {
        felulirtCella_ = cella;
        return;
    }
    for (db::Table* lap : MABLapTablak()) {
        if (!lap->FindField(cella)) continue;
        for (const ::Elhelyezes& e : kElhelyezesek) {
            if (cella != e.cella) continue;
            for (const Tarscella& t : e.tarsak)
                Add(*lap, t.cella, t.forras, e.kod136 ? st_.kod136 : kElsoLap);
        }
        const bool biztositas = lap == DM1->TableMAB08 || lap == DM1->TableMAB09;
        if (kod_ == "314A" && st_.van309) {
            // The family allowance beyond the month's tax base lowered the
            // contributions, and is declared with them: the sheet takes only
            // the part set against the base (CsaladiKedvezmeny).
            const bool lapJelzo = biztositas ? st_.kod136 : kElsoLap;
            const auto ugyanaz = [&](const MABDolgozoAllapot::Cella& c) {
                return c.lap == lap && c.cella == cella && c.lapJelzo == lapJelzo;
            };
            if (std::none_of(st_.csaladiCellak.begin(), st_.csaladiCellak.end(), ugyanaz))
                st_.csaladiCellak.push_back({lap, cella, lapJelzo});
            osszegHelye_ = true;
            continue;
        }
        Add(*lap, cella, osszeg_, biztositas ? st_.kod136 : kElsoLap);
    }
}

}  // namespace

const char* MABSorOszlopok() {
    return "tSzamf.SF_DGTORZSSZAM, tSzamf.SF_HONAP, tSzamf.SF_KIFIZDAT, tSzamf.SF_JCKOD, tSzamf.SF_SORSZAM,"
           " tSzamf.SF_RJSORSZAM, tSzamf.SF_OSSZEG, tSzamf.SF_ADOALAP, tSzamf.SF_JARALAP, tSzamf.SF_TOL,"
           " tSzamf.SF_IG, tSzamf.SF_SZHAKEDVSZAZ, tJogc.JC_KOD, tJogc.JC_JARULKOD, "
           "tJogc.JC_NYJKOT,"
           " tJogc.JC_HAVIBEVSOR, tJogc.JC_HAVIBEVOSZL";
}

void MasHonapSzunetelese(db::Dataset& sor) {
    MABDolgozoAllapot allapot;
    Sor s(sor, allapot);
    const MABDolgozoNap nap(s.ValtozatNapja());
    s.Szuneteles();
    s.GyedMellett();
    s.Rogzit();
}

const char* MABMasHonapFeltetel() { return "(tJogc.JC_JARULKOD > '00' OR tJogc.JC_KOD IN ('205', '210'))"; }

namespace {

int lapTartas = 0;  // how many MABLapTartas hold the employee's pages

}  // namespace

MABLapTartas::MABLapTartas() { ++lapTartas; }

bool MABLapokTartva() { return lapTartas > 0; }

MABLapTartas::~MABLapTartas() {
    // An inner hold leaves what is still held to the outer one.
    if (--lapTartas > 0) return;
    for (db::Table* lap : MABLapTablak()) {
        if (lap->State() != db::DatasetState::Edit && lap->State() != db::DatasetState::Insert) continue;
        try {
            lap->Cancel();
        } catch (const std::exception&) {
            // The error that ended the employee's rows is the one to report.
        }
    }
}

void MABLapTartas::Rogzit() {
    for (db::Table* lap : MABLapTablak()) lap->CheckBrowseMode();
}

void SzamfejtesiSorFeltoltes(db::Dataset& sor, MABDolgozoAllapot& allapot) {
    Sor s(sor, allapot, MABLapokTartva());
    const MABDolgozoNap nap(s.ValtozatNapja());
    s.Fizetes();
    s.Specialis();
    s.Elhelyezes();
    s.CsaladiKedvezmeny();
    s.Rogzit();
    s.Kimaradas();
}

#include "tax/monthly/MABLap05.h"

#include <string>
#include <vector>

#include "core/DataModule1.h"
#include "core/StartValues.h"
#include "core/helpers/SegedUnit.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "tax/monthly/MABDolgozo.h"

namespace {

using Hozzatartozo = MABHozzatartozo;

constexpr const char* kHozzatartozoOszlopok =
    "HT_KAPCSOLAT, HT_ELTMIN, HT_JOGOSULTJOGC, HT_KAPCSTOL, HT_KAPCSIG, HT_ADOAZ, HT_NEV";

// A dependant from the columns of kHozzatartozoOszlopok, from `elso` on.
Hozzatartozo Sorbol(const db::FieldDefs& d, const db::Record& r, size_t elso) {
    const auto text = [&](size_t i) { return db::Field::Format(d[elso + i].type, r[elso + i]); };
    return {text(0),     text(1),     text(2),    r[elso + 3].ToDouble(), r[elso + 4].ToDouble(),
            r[elso + 5], r[elso + 6], r[elso + 3]};
}

// The employee's dependants in the order they were written, read through
// the employee index.
std::vector<Hozzatartozo> Hozzatartozoi(const std::string& torzsszam, db::Session* kapcsolat) {
    db::Table& ht = *DM1->TableHozzatartozo;
    db::Query q;
    q.DatabaseName = ht.DatabaseName;
    q.SetSession(kapcsolat);
    q.SetSQL(std::string("SELECT ") + kHozzatartozoOszlopok + " FROM " + db::SqlName(ht.TableName) +
             " WHERE HT_DGTORZSSZAM = :torzsszam COLLATE BINARY ORDER BY rowid");
    q.ParamByName("torzsszam").SetAsString(torzsszam);
    std::vector<Hozzatartozo> out;
    q.EachRow([&](const db::Record& r) { out.push_back(Sorbol(q.Columns(), r, 0)); });
    return out;
}

bool Egyike(const std::string& v, std::initializer_list<const char*> kodok) {
    for (const char* k : kodok)
        if (v == k) return true;
    return false;
}

// A spouse or partner counts for the month when the relation lasts the whole month.
bool EgeszHonap(const Hozzatartozo& h, const MABHonap& ho) {
    return (h.tol == 0 || h.tol <= ho.elsoNap) && (h.ig == 0 || h.ig >= ho.utolsoNap);
}

// A dependant counts when the relation holds on a day of the month: the
// allowance of the month a child is born or comes of age rests on him too,
// and column E dates a change within the month.
bool HonapNapjan(const Hozzatartozo& h, const MABHonap& ho) {
    return (h.tol == 0 || h.tol <= ho.utolsoNap) && (h.ig == 0 || h.ig >= ho.elsoNap);
}

long long ElsoLapOsszeg(db::Table& lap, const MABKulcs& fej, const char* cella) {
    return ElsoLap(lap, fej) ? Osszeg(lap, cella) : 0;
}

// The first spouse or partner who counts shares the family allowance; the
// first spouse who counts is the one of the first-marriage allowance, also
// behind a partner.
void Hazastars(const MABFejMunka& m, const std::vector<Hozzatartozo>& hozzatartozok) {
    db::Table& mab04 = *DM1->TableMAB04;
    db::Table& mab05 = *DM1->TableMAB05;
    bool tars = false, hazastars = false;
    for (const Hozzatartozo& h : hozzatartozok) {
        if (tars && hazastars) break;
        if (!EgeszHonap(h, m.futas.ho) || !Egyike(h.kapcsolat, {"1", "2"})) continue;
        if (h.kapcsolat == "1" && !hazastars) {
            hazastars = true;
            if (ElsoLapOsszeg(mab04, m.fej, "S313D") > 0)
                ElsoLapModosit(mab04, m.fej, [&h](db::Table& p) {
                    p.FieldByName("S338A").SetValue(h.adoaz);
                    p.FieldByName("S338B").SetValue(h.nev);
                    p.FieldByName("S339A").SetValue(h.kapcsTol);
                });
        }
        if (tars) continue;
        tars = true;
        if (ElsoLapOsszeg(mab04, m.fej, "S314D") > 0)
            ElsoLapModosit(mab05, m.fej, [&](db::Table& p) {
                // The allowance computed is more than the employee claims:
                // the rest goes to the spouse or partner.
                if (MABDolgozo().Num("DG_CSALKEDVSZAM") > MABDolgozo().Num("DG_CSALKEDV")) {
                    p.FieldByName("S345A").SetAsString("2");
                    p.FieldByName("S346A").SetValue(h.adoaz);
                    p.FieldByName("S346B").SetValue(h.nev);
                }
            });
    }
}

// The column D code of an entitlement.
const char* Jogcim(const std::string& kod) {
    if (kod == "1") return "4";
    if (kod == "2") return "5";
    if (kod == "3") return "6";
    if (kod == "4") return "7";
    return nullptr;
}

void Eltartottak(const MABFejMunka& m, const std::vector<Hozzatartozo>& hozzatartozok) {
    db::Table& mab05 = *DM1->TableMAB05;
    const int ev = std::stoi(FeldolgozasiEv);
    int sor = 0;  // the row of the next dependant on the current page; 0 before the first
    for (const Hozzatartozo& h : hozzatartozok) {
        if (!HonapNapjan(h, m.futas.ho) || !Egyike(h.kapcsolat, {"3", "4", "5"}) ||
            !Egyike(h.eltmin, {"1", "2", "3"}))
            continue;
        // Five dependants a page.
        if (sor == 350 || (sor == 0 && !ElsoLap(mab05, m.fej))) {
            UjLap(mab05, m.fej, MABDg("DG_ADOAZ"));
            mab05.Post();
        }
        if (sor == 0) sor = 350;
        LapModosit(mab05, [&](db::Table& p) {
            p.FieldByName(Cella(sor, 'A')).SetValue(h.adoaz);
            p.FieldByName(Cella(sor, 'B')).SetValue(h.nev);
            p.FieldByName(Cella(sor, 'C')).SetAsString(h.eltmin);
            if (h.eltmin != "2")
                if (const char* jogcim = Jogcim(h.jogosultJogc))
                    p.FieldByName(Cella(sor, 'D')).SetAsString(jogcim);
            if (DatumResz(0, h.tol) == ev && DatumResz(1, h.tol) == m.futas.ho.honap)
                p.FieldByName(Cella(sor, 'E')).SetAsDateTime(h.tol);
        });
        sor = sor == 354 ? 350 : sor + 1;
    }
}

}  // namespace

bool MABHozzatartozok::Blokkban(const std::string& torzsszam) const {
    return olvasott_ && torzsszam >= tol_ && (!ig_ || torzsszam < *ig_);
}

std::vector<MABHozzatartozo> MABHozzatartozok::Dolgozoe(const std::string& torzsszam) {
    if (!Blokkban(torzsszam)) {
        // Dependants enough for a few dozen employees; the last number read
        // may have more than came, so the block ends before him.
        constexpr int kElore = 64;
        db::Table& ht = *DM1->TableHozzatartozo;
        db::Query q;
        q.DatabaseName = ht.DatabaseName;
        q.SetSession(kapcsolat_);
        q.SetSQL(std::string("SELECT HT_DGTORZSSZAM, ") + kHozzatartozoOszlopok + " FROM " +
                 db::SqlName(ht.TableName) +
                 " WHERE HT_DGTORZSSZAM >= :tol COLLATE BINARY"
                 " ORDER BY HT_DGTORZSSZAM COLLATE BINARY, rowid LIMIT " +
                 std::to_string(kElore));
        q.ParamByName("tol").SetAsString(torzsszam);
        std::vector<std::pair<std::string, Hozzatartozo>> sorok;
        q.EachRow(
            [&](const db::Record& r) { sorok.emplace_back(r[0].ToString(), Sorbol(q.Columns(), r, 1)); });
        blokk_.clear();
        tol_ = torzsszam;
        ig_.reset();
        if (sorok.size() == static_cast<size_t>(kElore)) {
            ig_ = sorok.back().first;
            if (*ig_ == torzsszam) {
                // His own dependants fill the block: read him alone.
                blokk_[torzsszam] = Hozzatartozoi(torzsszam, kapcsolat_);
                ig_ = torzsszam + '\0';
                olvasott_ = true;
                return blokk_[torzsszam];
            }
        }
        for (auto& [szam, h] : sorok)
            if (!ig_ || szam < *ig_) blokk_[szam].push_back(std::move(h));
        olvasott_ = true;
    }
    const auto it = blokk_.find(torzsszam);
    return it == blokk_.end() ? std::vector<MABHozzatartozo>() : it->second;
}

void Lap05Szamitas(MABFejMunka& munka) {
    // Read once for both: a spouse's and the children's rows.
    const std::string torzsszam = DM1->TableDolgozo->FieldByName("DG_TORZSSZAM").AsString();
    const std::vector<Hozzatartozo> hozzatartozok = munka.hozzatartozok
                                                        ? munka.hozzatartozok->Dolgozoe(torzsszam)
                                                        : Hozzatartozoi(torzsszam, munka.kapcsolat);
    Hazastars(munka, hozzatartozok);
    Eltartottak(munka, hozzatartozok);
}

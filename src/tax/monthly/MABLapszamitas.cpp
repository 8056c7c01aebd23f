/*
 * Completes the pages of the month's 1908M headers. MABLapszamitas walks the month's headers of
 * TableMAB00 and hands each one in the run's month, nature and range to MABFejLapszamitasa. That
 * call makes the header's employee the current row of TableDolgozo, builds a MABFejMunka with the
 * employment window and its insurance parts, and runs the sheet steps in a fixed order. It then
 * deletes the pages that stayed empty and posts the held pages. The small helpers above it are the
 * cell idioms the steps use on a page in edit state.
 */
#include "tax/monthly/MABLapszamitas.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "core/DataModule1.h"
#include "core/helpers/SegedUnit.h"
#include "platform/os/DayNumber.h"
#include "tax/monthly/MABDolgozo.h"
#include "tax/monthly/MABLap04.h"
#include "tax/monthly/MABLap05.h"
#include "tax/monthly/MABLap06.h"
#include "tax/monthly/MABLap08.h"
#include "tax/monthly/MABLap09.h"
#include "tax/monthly/MABLap10.h"
#include "tax/monthly/MABLap11.h"
#include "tax/monthly/MABSzamfejtes.h"

long long Osszeg(db::Dataset& lap, const std::string& cella) {
    const db::Field& f = lap.FieldByName(cella);
    // A null cell reads as 0, so a step can add to a cell nobody wrote yet.
    return f.IsNull() ? 0 : f.AsInteger();
}

void OsszegBeir(db::Dataset& lap, const std::string& cella, __int128 ertek) {
    // CellaErtek raises when the sum does not fit the form's cell, so nothing out of range is
    // stored.
    lap.FieldByName(cella).SetAsInteger(CellaErtek(lap, cella, ertek));
}

void EzerBeir(db::Dataset& lap, const std::string& cella, __int128 forint) {
    // The cell's place on the form is passed to EzerCellaErtek as a callable rather than as a
    // ready value.
    lap.FieldByName(cella).SetAsInteger(EzerCellaErtek(forint, [&] { return MABCellaHelye(lap, cella); }));
}

void Urit(db::Dataset& lap, const std::string& cella) { lap.FieldByName(cella).Clear(); }

// For example, Cella(12, 'c') gives "S12c".
std::string Cella(int sor, char oszlop) { return "S" + std::to_string(sor) + oszlop; }

void LapModosit(db::Table& lap, const std::function<void(db::Table&)>& modosit) {
    lap.Edit();
    try {
        modosit(lap);
        // While a MABLapTartas holds the pages, the page stays in edit so that later steps can
        // keep writing it and the hold posts it once.
        if (!MABLapokTartva()) lap.Post();
    } catch (...) {
        // The edit is cancelled before the exception goes on, so a half-written page is never
        // posted.
        lap.Cancel();
        throw;
    }
}

bool ElsoLapModosit(db::Table& lap, const MABKulcs& fej, const std::function<void(db::Table&)>& modosit) {
    if (!ElsoLap(lap, fej)) return false;
    LapModosit(lap, modosit);
    return true;
}

void LapokSzamitasa(db::Table& lap, const MABKulcs& fej, const std::function<void(db::Table&)>& lepes) {
    // An exception from LapModosit leaves the loop, so the pages after the failing one are not
    // visited.
    for (bool ok = ElsoLap(lap, fej); ok; ok = KovetkezoLap(lap, fej)) LapModosit(lap, lepes);
}

double ErtekkeszletSzam(const std::string& kod) {
    const db::Variant v = DM1->TableErtekkeszlet->Lookup("EK_TIPUS;EK_ERTEK",
                                                         {db::Variant("0"), db::Variant(kod)}, "EK_ERTEKNUM");
    // The run stops here rather than computing with a missing rate.
    if (v.IsNull()) throw std::runtime_error("Hiányzik az értékkészlet 0 típusú, " + kod + " értékű sora!");
    return v.ToDouble();
}

const MABLepesek& MABSzamitasiLepesek() {
    // The table is built once, on the first call, and shared by every later run.
    static const MABLepesek lepesek{
        .lap04 = Lap04Szamitas,
        .csaladi = Lap05Szamitas,
        .lap06 = Lap06Szamitas,
        .lap07 = Lap07Szamitas,
        .lap09a = Lap09aSzamitas,
        .lap09 = Lap09Szamitas,
        .lap08Letrehozas = Lap08Letrehozas,
        .lap08 = Lap08Szamitas,
        .lap10 = Lap10Szamitas,
        .lap11 = Lap11Szamitas,
        .lap12 = Lap12Szamitas,
        .lap06Atdolgozas = Lap06Atdolgozas,
        .lap13 = Lap13Szamitas,
    };
    return lepesek;
}

namespace {

std::string Dg(const char* field) { return MABDg(field); }

}  // namespace

std::string BelepesKod() {
    const double belep = DM1->TableDolgozo->FieldByName("DG_BELEPDAT").AsDateTime();
    // A zero date stands for no entry date.
    return belep == 0 ? "000000" : FixDatum(6, belep);
}

void AlkalmazasFejKitolt(db::Table& lap, const FoglalkoztatasiAblak& ablak) {
    const std::string nyug = Dg("DG_NYUGALKMIN2");
    // An empty DG_NYUGALKMIN2 is written as "0".
    const std::string alkmin1 = nyug.empty() ? "0" : nyug;
    const std::string alkmin2 = Dg("DG_ALKMINADATSZ");
    // A 1908-13 page gets only the two codes and fixed zero texts; it has no insured period.
    if (&lap == DM1->TableMAB13) {
        lap.FieldByName("ALKMIN1").SetAsString(alkmin1);
        lap.FieldByName("ALKMIN2").SetAsString(alkmin2);
        lap.FieldByName("ALKMIN3").SetAsString("000000");
        lap.FieldByName("ALKMIN4").SetAsString("000");
        return;
    }
    const std::string alkmin4 = FixEgesz(int(MABDolgozo().Num("DG_JSORSZADATSZ")), 3);
    // A 1908-08 page keeps whatever is already set and fills only null fields.
    const bool csakUres = &lap == DM1->TableMAB08;
    const std::string elotag = &lap == DM1->TableMAB08 ? "L08_" : &lap == DM1->TableMAB09 ? "L09_" : "";
    const auto text = [&](const char* field, const std::string& v) {
        db::Field& f = lap.FieldByName(field);
        if (!csakUres || f.IsNull()) f.SetAsString(v);
    };
    const auto date = [&](const char* field, const char* sajat, double ablakNap) {
        db::Field& f = lap.FieldByName(field);
        if (csakUres && !f.IsNull()) return;
        double v = ablakNap;
        // On a 1908-08 or 1908-09 page, the page's own L08_/L09_ date overrides the window. For
        // example, a 1908-09 page with L09_BIZTOL set gets that date as BIZTOL, and otherwise
        // ablak.kezdet.
        if (!elotag.empty()) {
            const db::Field& s = lap.FieldByName(elotag + sajat);
            if (!s.IsNull()) v = s.AsDateTime();
        }
        f.SetAsDateTime(v);
    };
    text("ALKMIN1", alkmin1);
    text("ALKMIN2", alkmin2);
    text("ALKMIN3", BelepesKod());
    text("ALKMIN4", alkmin4);
    date("BIZTOL", "BIZTOL", ablak.kezdet);
    date("BIZIG", "BIZIG", ablak.veg);
}

double LapReszNapja(db::Dataset& lap, const MABFejMunka& m) {
    // With fewer than two parts every page reads the month's version, shown by 0.
    if (m.reszek.size() < 2) return 0;
    const bool lap08 = &lap == DM1->TableMAB08;
    const db::Field& biztol = lap.FieldByName("BIZTOL");
    const db::Field& sajat = lap.FieldByName(lap08 ? "L08_BIZTOL" : "L09_BIZTOL");
    // A page of no part (the month's one 1908-09 page) reads the month's.
    double tol = 0;
    // A 1908-08 page prefers its BIZTOL when set; other pages read their own L08_/L09_ period
    // start.
    if (lap08 && !biztol.IsNull())
        tol = biztol.AsDateTime();
    else if (!sajat.IsNull())
        tol = sajat.AsDateTime();
    // The floor drops any time of day, so the part is chosen by the calendar day.
    return tol == 0 ? 0 : MABReszNapja(m.reszek, std::floor(tol));
}

void UresLapokTorlese(const MABKulcs& fej) {
    // clang-format off
    const struct { db::Table* lap; const char* elotag; } kMarad[] = {
        {DM1->TableMAB04,  "L04"},
        {DM1->TableMAB05,  nullptr},
        {DM1->TableMAB06,  nullptr},
        {DM1->TableMAB07,  nullptr},
        {DM1->TableMAB08,  "L08_NEMURESLAP"},
        {DM1->TableMAB09,  "L09"},
        {DM1->TableMAB09a, nullptr},
        {DM1->TableMAB11,  nullptr},
    };
    // clang-format on
    for (const auto& m : kMarad) {
        db::Table& lap = *m.lap;
        bool ok = ElsoLap(lap, fej);
        while (ok) {
            const bool marad = m.elotag ? LapKitoltottElotag(lap, m.elotag) : LapKitoltott(lap);
            if (marad) {
                ok = KovetkezoLap(lap, fej);
            } else {
                // The next page takes the deleted one's place.
                lap.Delete();
                // Deleting moves the table to the next record, so the walk stops when that record
                // is past the end or belongs to another header.
                ok = !lap.Eof() && FejLapja(lap, fej);
            }
        }
    }
}

namespace {

// The month's headers in the table's order, each with its record number.
struct Fejlec {
    MABKulcs kulcs;
    int recNo = 0;
    db::Bookmark hely;  // where the header is read when its key is not at hand
};

std::vector<Fejlec> HonapFejlecei(db::Table& mab00, int honap) {
    const std::vector<db::Bookmark> helyek = HonapJeloltjei(mab00, honap);
    std::vector<Fejlec> out;
    out.reserve(helyek.size());
    // Under a filter or a different key order the keys cannot be taken from the index, so only
    // bookmarks are returned and each header is read when visited.
    if (mab00.FilterActive() || mab00.KeyFieldNames() != kMABKulcs) {
        for (const db::Bookmark& hely : helyek) out.push_back({{}, 0, hely});
        return out;
    }
    // Ordered by the header key: the keys and record numbers are known
    // without reading the wide header records.
    for (const db::Record& k : mab00.StoredValues(kMABKulcsMezok, helyek)) {
        Fejlec f;
        f.kulcs = KulcsErtekekbol(k);
        f.recNo = mab00.KeyRecNo(f.kulcs.Ertekek());
        out.push_back(std::move(f));
    }
    return out;
}

}  // namespace

void MABFejLapszamitasa(const MABFutas& futas, const MABLepesek& lepesek, const MABKulcs& fej,
                        db::Session& kapcsolat, MABHozzatartozok* hozzatartozok) {
    db::Table& dg = *DM1->TableDolgozo;
    // The employee is located only when the current row is not the header's one; a header whose
    // employee is gone raises.
    if ((dg.IsEmpty() || dg.FieldByName("DG_TORZSSZAM").AsString() != fej.torzsszam) &&
        !dg.Locate("DG_TORZSSZAM", db::Variant(fej.torzsszam)))
        throw std::runtime_error("Az összesítésben szereplő dolgozó törzsszáma nem található!");
    MABFejMunka munka{futas, fej,
                      FoglalkoztatasiAblakSzamit(dg.FieldByName("DG_BELEPDAT").AsDateTime(),
                                                 dg.FieldByName("DG_KILEPDAT").AsDateTime(), futas.ho)};
    munka.kapcsolat = &kapcsolat;
    munka.hozzatartozok = hozzatartozok;
    // The parts split the employment window wherever the employee's insurance changes, and
    // LapReszNapja uses them to pick each page's version.
    munka.reszek = MABBiztositasiReszek(munka.ablak.kezdet, munka.ablak.veg);
    const auto run = [&munka](const MABLepes& lepes) {
        // An empty step slot is skipped.
        if (lepes) lepes(munka);
    };
    // A page the steps write is posted once, after the last of them (an
    // empty one is deleted unwritten).
    MABLapTartas lapok;
    {
        // The steps add pages but delete none and change no key: each
        // sheet's first page of the header is sought once.
        const ElsoLapTar tar;
        run(lepesek.lap04);
        // The family step runs only when the employee claims a family or a first-marriage
        // allowance.
        if (MABDolgozo().Num("DG_CSALKEDV") > 0 || MABDolgozo().Num("DG_ELSOHAZASOSSZ") > 0)
            run(lepesek.csaladi);
        // The order is fixed: 1908-08 pages are created after the 1908-09 steps and before the
        // 1908-08 step, and 1908-06 is reworked after 1908-12.
        for (const MABLepes* l : {&lepesek.lap06, &lepesek.lap07, &lepesek.lap09a, &lepesek.lap09,
                                  &lepesek.lap08Letrehozas, &lepesek.lap08, &lepesek.lap10, &lepesek.lap11,
                                  &lepesek.lap12, &lepesek.lap06Atdolgozas, &lepesek.lap13})
            run(*l);
    }
    // The ElsoLapTar scope has already ended here, since this deletion changes which page comes
    // first.
    UresLapokTorlese(fej);
    // Empty pages are deleted before the hold posts, so they are never written.
    lapok.Rogzit();
}

bool MABFutasFejlece(const MABFutas& futas, const MABKulcs& fej) {
    // The registration numbers are compared as texts, so with tol "100" and ig "200" the number
    // "1500" is inside the range.
    return fej.honap == futas.ho.honap && fej.jelleg == futas.jelleg && fej.torzsszam >= futas.tol &&
           fej.torzsszam <= futas.ig;
}

void MABLapszamitas(const MABFutas& futas, const MABLepesek& lepesek, const std::function<void()>& halad) {
    db::Table& mab00 = *DM1->TableMAB00;
    // Only the month's headers are read; the progress still counts every row.
    const int sorok = mab00.RecordCount();
    int kesz = 0;
    // Calls halad once per row until kesz reaches n. For example, with 10 rows and headers at rows
    // 3 and 7, the calls come 2 before row 3, 1 for it, 3 up to row 7, 1 for it and 3 at the end:
    // 10 in all.
    const auto haladEddig = [&](int n) {
        for (; kesz < n; ++kesz)
            if (halad) halad();
    };
    // The employees' own rows are read through one connection for the pass,
    // each file's pages read once (SQLite's own cache will do).
    db::Session kapcsolat(2048);
    MABHozzatartozok hozzatartozok(&kapcsolat);
    const MABDolgozoHonap dolgozoHonap(futas.ho.honap);
    for (Fejlec& h : HonapFejlecei(mab00, futas.ho.honap)) {
        // A header returned with only a bookmark has its key and record number read here.
        if (h.hely) {
            mab00.GotoBookmark(h.hely);
            h.kulcs = KulcsOlvas(mab00);
            h.recNo = mab00.RecNo();
        }
        haladEddig(h.recNo - 1);
        if (MABFutasFejlece(futas, h.kulcs))
            MABFejLapszamitasa(futas, lepesek, h.kulcs, kapcsolat, &hozzatartozok);
        // kesz + 1 counts the header row itself, whether or not it was completed.
        haladEddig(kesz + 1);
    }
    haladEddig(sorok);
}

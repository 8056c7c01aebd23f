#include "tax/monthly/MABLap08.h"

#include "core/DataModule1.h"
#include "core/helpers/SegedUnit.h"
#include "platform/os/Text.h"
#include "tax/monthly/MABDolgozo.h"
#include "tax/monthly/MABLapok.h"
#include "tax/monthly/MABTablak.h"

namespace {

std::string Dg(const char* field) { return MABDg(field); }

void Jelol(db::Dataset& p) {
    p.FieldByName("NEMBIZTOSITOTT").SetAsString("X");
    p.FieldByName("L08_NEMURESLAP").SetAsString("I");
}

bool AzonosIdoszak(db::Dataset& a, db::Dataset& b) {
    return a.FieldByName("BIZTOL").AsDateTime() == b.FieldByName("BIZTOL").AsDateTime() &&
           a.FieldByName("BIZIG").AsDateTime() == b.FieldByName("BIZIG").AsDateTime();
}

// Positions 1908-09 on its page whose insured period holds that of the
// 1908-08 page `p` (the same period, or the month's one page of a month in
// parts); false when it has none (the period bears no contribution).
bool Lap09Idoszakra(db::Dataset& p, const MABKulcs& fej) {
    db::Table& mab09 = *DM1->TableMAB09;
    const double tol = p.FieldByName("BIZTOL").AsDateTime(), ig = p.FieldByName("BIZIG").AsDateTime();
    for (bool ok = ElsoLap(mab09, fej); ok; ok = KovetkezoLap(mab09, fej))
        if (mab09.FieldByName("BIZTOL").AsDateTime() <= tol && ig <= mab09.FieldByName("BIZIG").AsDateTime())
            return true;
    return false;
}

// The part of a month in parts whose page `p` is; nullptr in a month of one.
const MABResz* LapResze(db::Dataset& p, const MABFejMunka& m) {
    const double nap = LapReszNapja(p, m);
    for (const MABResz& r : m.reszek)
        if (r.ig == nap) return &r;
    return nullptr;
}

void Lap08(db::Table& p, MABFejMunka& m) {
    // The page of a part of the month describes that part's version.
    const MABDolgozoNap nap(LapReszNapja(p, m));
    AlkalmazasFejKitolt(p, m.ablak);
    const std::string kod = Dg("DG_ALKMINADATSZ");
    if (kod != "46" && kod != "60") {
        const std::string feor = os::TrimUpToBlank(Dg("DG_FEOR"));
        if (!feor.empty()) {
            p.FieldByName("S520A").SetAsString(feor);
            p.FieldByName("S520B").SetValue(p.FieldByName("BIZTOL").Value());
            p.FieldByName("S520C").SetValue(p.FieldByName("BIZIG").Value());
        }
        const long long h = Kerekit(MABDolgozo().Num("DG_HETIKOTORA"));
        const std::string alkmin = Dg("DG_ALKMIN");
        int sor = 0;
        if (alkmin == "2" ? h > 0 : h >= 1 && h <= 39)
            sor = 523;
        else if ((alkmin == "1" || alkmin == "5") && h >= 40)
            sor = 524;
        if (sor) {
            p.FieldByName(Cella(sor, 'A')).SetAsString(std::to_string(h));
            p.FieldByName(Cella(sor, 'B')).SetValue(p.FieldByName("BIZTOL").Value());
            p.FieldByName(Cella(sor, 'C')).SetValue(p.FieldByName("BIZIG").Value());
        }
    }
    p.FieldByName("S543B").SetValue(DM1->TableDolgozo->FieldByName("DG_KILEPDAT").Value());

    db::Table& mab09 = *DM1->TableMAB09;
    if (!MegorzottLapKod(kod) && kod != "60") {
        // The service time of the 1908-09 page of the same insured period
        // (a part's own, or the month's one page of two parts that bear
        // contributions); a part that bears none has none.
        const MABResz* resz = LapResze(p, m);
        const bool szolgIdo = (!resz || resz->koteles) && Lap09Idoszakra(p, m.fej) &&
                              AranyosSzolgIdo(mab09, m.futas.ho, m.kapcsolat, m.reszek) > 0;
        p.FieldByName("S542B").SetAsString(szolgIdo ? "I" : "N");
    }
    const std::string nyug = Dg("DG_NYUGALKMIN2");
    if ((nyug == "3" || nyug == "7" || nyug == "8") && kod != "53") Jelol(p);
    // Not insured in a period whose own 1908-09 page has no base, or none.
    if (kod == "41" && (!Lap09Idoszakra(p, m.fej) || Osszeg(mab09, "S564C") == 0)) Jelol(p);
    if (kod == "34" || kod == "35")
        for (bool ok = ElsoLap(mab09, m.fej); ok; ok = KovetkezoLap(mab09, m.fej)) {
            const char* const cellak[] = {"S574C", "S575C", "S576C"};
            bool mind = true;
            long long osszeg = 0;
            for (const char* c : cellak) {
                mind = mind && !mab09.FieldByName(c).IsNull();
                osszeg += Osszeg(mab09, c);
            }
            if (AzonosIdoszak(mab09, p) && mind && osszeg == 0) Jelol(p);
        }
}

}  // namespace

void Lap08Letrehozas(MABFejMunka& munka) {
    db::Table& mab04 = *DM1->TableMAB04;
    db::Table& mab08 = *DM1->TableMAB08;
    db::Table& mab09 = *DM1->TableMAB09;
    // A taxed employee without an insured period still gets a page.
    if (!ElsoLap(mab08, munka.fej) && ElsoLap(mab04, munka.fej) && Osszeg(mab04, "S312D") > 0 &&
        Osszeg(mab04, "S312D") != Osszeg(mab04, "S307D")) {
        UjLap(mab08, munka.fej, mab04.FieldByName("ADOSZAM").AsString());
        mab08.FieldByName("L08_NEMURESLAP").SetAsString("I");
        mab08.Post();
    }
    const int lapok09 = LapokSzama(mab09, munka.fej);
    int lapok08 = LapokSzama(mab08, munka.fej);
    if (ElsoLap(mab09, munka.fej))
        for (; lapok08 < lapok09; ++lapok08) {
            UjLap(mab08, munka.fej, mab09.FieldByName("ADOSZAM").AsString());
            mab08.Post();
        }
}

void Lap08Szamitas(MABFejMunka& munka) {
    LapokSzamitasa(*DM1->TableMAB08, munka.fej, [&](db::Table& p) { Lap08(p, munka); });
}

/*
 * Fills the 1908-10 and 1908-13 pages of the header key: each page gets its employment header from
 * the run's window, then marks and totals derived from its own cells and the employee's FEOR code.
 */
#include "tax/monthly/MABLap10.h"

#include "core/DataModule1.h"
#include "platform/os/Text.h"
#include "tax/monthly/MABDolgozo.h"

namespace {

std::string Feor() { return os::TrimUpToBlank(MABDg("DG_FEOR")); }

}  // namespace

void Lap10Szamitas(MABFejMunka& munka) {
    LapokSzamitasa(*DM1->TableMAB10, munka.fej, [&munka](db::Table& p) {
        AlkalmazasFejKitolt(p, munka.ablak);
        p.FieldByName("EKHOERTHAT").SetAsString("1");
        // A professional athlete's charge is not declared in row 621.
        if (Feor() == "3721") {
            p.FieldByName("EKHOSPORTOLO").SetAsString("X");
            Urit(p, "S621C");
        }
        // A charge declared below zero (a month whose correction is larger
        // than its pay) is given back: it too gets its base and total.
        if (Osszeg(p, "S622C") != 0) p.FieldByName("S622A").SetValue(p.FieldByName("S621A").Value());
        // Rows 624-626 go into S623C only when S625C holds an amount; otherwise S623C keeps what
        // it had.
        if (Osszeg(p, "S625C") != 0) {
            OsszegBeir(p, "S623C", Osszeg(p, "S624C") + Osszeg(p, "S625C") + Osszeg(p, "S626C"));
            p.FieldByName("S623A").SetValue(p.FieldByName("S621A").Value());
        }
    });
}

void Lap13Szamitas(MABFejMunka& munka) {
    LapokSzamitasa(*DM1->TableMAB13, munka.fej, [&munka](db::Table& p) {
        AlkalmazasFejKitolt(p, munka.ablak);
        const std::string feor = Feor();
        // Set only when S700E holds a value and the code is not empty: a code starting with '9'
        // gives N, any other I.
        if (!p.FieldByName("S700E").IsNull() && !feor.empty())
            p.FieldByName("S700G").SetAsString(feor[0] == '9' ? "N" : "I");
        const std::string g = p.FieldByName("S700G").AsString();
        // An empty S700G leaves rows 701-715 as they are; otherwise each of them with a filled E
        // takes the same mark.
        if (!g.empty())
            for (int r = 701; r <= 715; ++r)
                if (!p.FieldByName(Cella(r, 'E')).IsNull()) p.FieldByName(Cella(r, 'G')).SetAsString(g);
        // Row 700 counts in the totals, though the mark is copied from row 701 on.
        long long e = 0, f = 0;
        for (int r = 700; r <= 715; ++r) {
            e += Osszeg(p, Cella(r, 'E'));
            f += Osszeg(p, Cella(r, 'F'));
        }
        OsszegBeir(p, "S716E", e);
        OsszegBeir(p, "S716F", f);
    });
}

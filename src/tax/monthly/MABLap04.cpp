/*
 * Computes every page of sheet 1908-04 for the header. The run adjusts row 300 D with the first
 * pages of 1908-07 and 1908-09, then fills the income rows' C and A cells and sums the D column
 * into the base in row 312. From that base it caps the first-marriage allowance (313 D) and then
 * the family allowance (314 D) out of what remains, which is why 313 comes first. A claimed family
 * allowance marks the first page of 1908-05. The taxable base in row 315 and the tax in row 330
 * are derived last.
 */
#include "tax/monthly/MABLap04.h"

#include <algorithm>
#include <cstdlib>

#include "core/DataModule1.h"
#include "core/helpers/ParameterCodes.h"
#include "core/helpers/SegedUnit.h"
#include "core/helpers/TaxRate.h"
#include "tax/monthly/MABDolgozo.h"

namespace {

// The value of a cell on the header's first page of another sheet, or none.
bool ElsoLapErtek(db::Table& lap, const MABKulcs& fej, const char* cella, long long& ertek) {
    // Without a first page, `ertek` is left as it was and false is returned.
    if (!ElsoLap(lap, fej)) return false;
    ertek = Osszeg(lap, cella);
    return true;
}

void Lap(db::Table& p, MABFejMunka& m) {
    db::Table& dg = *DM1->TableDolgozo;
    long long v = 0;
    if (ElsoLapErtek(*DM1->TableMAB07, m.fej, "S396A", v)) OsszegBeir(p, "S300D", Osszeg(p, "S300D") - v);
    if (ElsoLapErtek(*DM1->TableMAB09, m.fej, "S575C", v)) OsszegBeir(p, "S300D", Osszeg(p, "S300D") + v);

    // A B with an empty D gets D = 0, a zero B clears D, and a positive B gets C = B − D, e.g. B
    // 1000 and D 300 give C 700.
    for (int r : {301, 302, 305, 306, 307, 310, 311}) {
        const long long b = Osszeg(p, Cella(r, 'B'));
        if (b != 0 && p.FieldByName(Cella(r, 'D')).IsNull()) OsszegBeir(p, Cella(r, 'D'), 0);
        if (b == 0) Urit(p, Cella(r, 'D'));
        if (b > 0) OsszegBeir(p, Cella(r, 'C'), b - Osszeg(p, Cella(r, 'D')));
    }
    // clang-format off
    const struct { int row; const char* code; } kKodok[] = {{301, "2"}, {302, "1"}, {305, "2"}};
    // clang-format on
    for (const auto& k : kKodok)
        if (Osszeg(p, Cella(k.row, 'B')) > 0) p.FieldByName(Cella(k.row, 'A')).SetAsString(k.code);
    if (const long long b306 = Osszeg(p, "S306B"); b306 > 0) {
        // |B × 0.1 − C| >= 100, exactly: |B − 10 C| >= 1000.
        const long long diff = std::llabs(b306 - 10 * Osszeg(p, "S306C"));
        p.FieldByName("S306A").SetAsString(diff >= 1000 ? "2" : "1");
    }

    long long s312 = 0;
    for (int r : {300, 301, 302, 303, 304, 305, 306, 308, 309, 310, 311}) s312 += Osszeg(p, Cella(r, 'D'));
    OsszegBeir(p, "S312D", s312);

    // A month whose base ends below zero (a correction larger than its
    // pay) uses no allowance: each is taken from a base of at least 0 and
    // is never negative.
    const long long alap = std::max(0LL, s312);
    const double elsoHazas = MABDolgozo().Num("DG_ELSOHAZASOSSZ");
    OsszegBeir(p, "S313A", Kerekit(elsoHazas));
    OsszegBeir(p, "S313D", std::clamp(Osszeg(p, "S313D"), 0LL, alap));
    // A positive claim gets code "1" when the recorded first-marriage amount is at least 33335,
    // otherwise "2".
    if (Osszeg(p, "S313D") > 0) p.FieldByName("S337A").SetAsString(elsoHazas >= 33335 ? "1" : "2");

    const long long csalkedv = Kerekit(MABDolgozo().Num("DG_CSALKEDV"));
    if (csalkedv > 0) {
        // For example, a base of 200000 with 313 D of 50000 leaves 150000, so a 314 D of 180000
        // becomes 150000 and is then capped by A.
        const long long maradek = alap - Osszeg(p, "S313D");
        OsszegBeir(p, "S314A", csalkedv);
        OsszegBeir(p, "S314D", std::min(Osszeg(p, "S314D"), maradek));
        if (MABDg("DG_FOGYKEDV") == "I") {
            // The monthly disability allowance is an amount of tax: its base
            // is the amount divided by the payroll's tax rate.
            const long long k = RoundQuotient(ErtekkeszletSzam(param::kDisabledAllowance), kIncomeTaxRate);
            OsszegBeir(p, "S314D", maradek - std::min(k, Osszeg(p, "S314D")));
        }
        OsszegBeir(p, "S314D", std::min(Osszeg(p, "S314A"), Osszeg(p, "S314D")));
    }
    if (!p.FieldByName("S314D").IsNull()) OsszegBeir(p, "S314D", std::max(0LL, Osszeg(p, "S314D")));
    // The first 1908-05 page is opened, or created with the employee's tax id, with S345A "1";
    // Lap05Szamitas may later turn it to "2" for a shared allowance.
    if (Osszeg(p, "S314D") > 0) {
        db::Table& mab05 = *DM1->TableMAB05;
        if (ElsoLap(mab05, m.fej))
            mab05.Edit();
        else
            UjLap(mab05, m.fej, dg.FieldByName("DG_ADOAZ").AsString());
        mab05.FieldByName("S345A").SetAsString("1");
        mab05.Post();
    }

    // Cleared rather than written as 0 when there is neither a base nor a taxable amount.
    const long long s315 = std::max(0LL, s312 - Osszeg(p, "S313D") - Osszeg(p, "S314D"));
    OsszegBeir(p, "S315D", s315);
    if (s312 == 0 && s315 == 0) Urit(p, "S315D");
    OsszegBeir(p, "S316D",
               Osszeg(p, "S300D") + Osszeg(p, "S301D") + Osszeg(p, "S302D") + Osszeg(p, "S303D") +
                   Osszeg(p, "S310A") + Osszeg(p, "S311A"));
    // The tax on row 315 is added to what 330 B already holds and floored at 0.
    OsszegBeir(p, "S330B", std::max(0LL, RoundProduct(double(s315), kIncomeTaxRate) + Osszeg(p, "S330B")));
    if (s312 <= 0 && Osszeg(p, "S330B") == 0) Urit(p, "S330B");
    OsszegBeir(p, "S331B", std::max(0LL, Osszeg(p, "S331B")));
    if (s312 <= 0 && Osszeg(p, "S331B") == 0) Urit(p, "S331B");
    if (MABDg("DG_FOGYKEDV") == "I") p.FieldByName("S333A").SetAsString("X");
}

}  // namespace

void Lap04Szamitas(MABFejMunka& munka) {
    LapokSzamitasa(*DM1->TableMAB04, munka.fej, [&munka](db::Table& p) { Lap(p, munka); });
}

#include "tax/monthly/MABDolgozo.h"

#include <algorithm>
#include <iterator>

#include "core/DataModule1.h"
#include "payroll/HonapDolgozoja.h"
#include "payroll/engine/EmployeeVersions.h"
#include "tax/monthly/MABTablak.h"

namespace {

struct Allapot {
    const HonapDolgozoja* valtozatok = nullptr;
    int honap = 0;
    double nap = 0;  // MABDolgozoNap's day
    // The last employee read: a run reads one employee's fields many times.
    std::string torzsszam;
    double rekordNapja = 0;
    payroll::FieldValues rekord;
};

Allapot& A() {
    static Allapot a;
    return a;
}

}  // namespace

// Inside another one (a pass of the month's run) the history that one read
// serves: a run reads it once.
MABDolgozoHonap::MABDolgozoHonap(int honap)
    : valtozatok_(A().valtozatok ? nullptr : std::make_unique<HonapDolgozoja>()),
      elozo_(A().valtozatok),
      elozoHonap_(A().honap) {
    A() = Allapot{valtozatok_ ? valtozatok_.get() : elozo_, honap, 0, {}, 0, {}};
}

MABDolgozoHonap::~MABDolgozoHonap() { A() = Allapot{elozo_, elozoHonap_, 0, {}, 0, {}}; }

MABDolgozoNap::MABDolgozoNap(double nap) : elozo_(A().nap) { A().nap = nap; }

MABDolgozoNap::~MABDolgozoNap() { A().nap = elozo_; }

std::vector<double> MABValtozasok(double tol, double ig, const std::vector<std::string>& mezok) {
    const Allapot& a = A();
    if (!a.valtozatok || tol == 0 || ig < tol) return {};
    return a.valtozatok->Valtozasai(*DM1->TableDolgozo, tol, ig, mezok);
}

std::vector<MABResz> MABBiztositasiReszek(double tol, double ig) {
    std::vector<MABResz> reszek{{tol, ig}};
    const Allapot& a = A();
    if (!a.valtozatok || tol == 0 || ig < tol) return reszek;
    for (double nap : MABValtozasok(tol, ig, payroll::InsuranceFields())) {
        reszek.back().ig = nap - 1;
        reszek.push_back({nap, ig});
    }
    if (reszek.size() < 2 || MABJarulekosReszek(reszek) > 1) return reszek;
    for (MABResz& r : reszek) {
        const MABDolgozoNap nap(r.ig);
        r.jarulekos = MABJarulekos();
    }
    return reszek;
}

bool MABJarulekos() {
    if (MegorzottLapKod(MABDg("DG_ALKMINADATSZ"))) return true;
    return std::any_of(std::begin(kJarulekDobozok), std::end(kJarulekDobozok),
                       [](const char* doboz) { return MABDg(doboz) == "I"; });
}

int MABJarulekosReszek(const std::vector<MABResz>& reszek) {
    int n = 0;
    for (const MABResz& r : reszek) {
        const MABDolgozoNap nap(r.ig);
        n += MABJarulekos();
    }
    return n;
}

double MABReszNapja(const std::vector<MABResz>& reszek, double nap) {
    if (reszek.size() < 2) return 0;
    for (const MABResz& r : reszek)
        if (nap <= r.ig) return r.ig;
    return reszek.back().ig;
}

const payroll::FieldValues& MABDolgozo() {
    Allapot& a = A();
    const db::Table& dg = *DM1->TableDolgozo;
    if (!a.valtozatok) {
        a.rekord = payroll::FieldValues::FromCurrent(dg);
        return a.rekord;
    }
    const std::string torzsszam = dg.FieldByName("DG_TORZSSZAM").AsString();
    if (torzsszam != a.torzsszam || a.nap != a.rekordNapja || a.rekord.Empty()) {
        a.rekord = a.nap != 0 ? a.valtozatok->Napja(dg, a.nap) : a.valtozatok->Honapja(dg, a.honap);
        a.torzsszam = torzsszam;
        a.rekordNapja = a.nap;
    }
    return a.rekord;
}

std::string MABDg(const char* mezo) { return MABDolgozo().Text(mezo); }

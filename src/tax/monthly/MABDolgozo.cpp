#include "tax/monthly/MABDolgozo.h"

#include "core/DataModule1.h"
#include "payroll/HonapDolgozoja.h"

namespace {

struct Allapot {
    const HonapDolgozoja* valtozatok = nullptr;
    int honap = 0;
    // The last employee read: a run reads one employee's fields many times.
    std::string torzsszam;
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
    A() = Allapot{valtozatok_ ? valtozatok_.get() : elozo_, honap, {}, {}};
}

MABDolgozoHonap::~MABDolgozoHonap() { A() = Allapot{elozo_, elozoHonap_, {}, {}}; }

const payroll::FieldValues& MABDolgozo() {
    Allapot& a = A();
    const db::Table& dg = *DM1->TableDolgozo;
    if (!a.valtozatok) {
        a.rekord = payroll::FieldValues::FromCurrent(dg);
        return a.rekord;
    }
    const std::string torzsszam = dg.FieldByName("DG_TORZSSZAM").AsString();
    if (torzsszam != a.torzsszam || a.rekord.Empty()) {
        a.rekord = a.valtozatok->Honapja(dg, a.honap);
        a.torzsszam = torzsszam;
    }
    return a.rekord;
}

std::string MABDg(const char* mezo) { return MABDolgozo().Text(mezo); }

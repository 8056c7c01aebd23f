// The cells no pay item may be placed on are exactly those the sheet pass
// overwrites without reading what the payroll left there. The pass runs
// over pages whose every cell holds a marker: an employee with the markers
// as they are, and beside him one for each cell with that cell's marker
// changed. A cell whose value after the pass does not follow its own marker
// in any of the cases is one the pass computes afresh.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <set>

#include "core/Feltoltokod.h"
#include "core/TableLayouts.h"
#include "platform/os/DayNumber.h"
#include "tax/monthly/MABLepesFixture.h"

namespace mabtest {
namespace {

using V = db::Variant;

// A cell of a sheet table, by the order the sheets and their layouts give.
struct Cella {
    db::Table* lap;
    std::string nev;
    int sorszam;
};

std::vector<Cella> Cellak() {
    std::vector<Cella> out;
    for (db::Table* lap : MABLapTablak())
        for (const FieldLayout& f : FindTableLayout(lap->TableName)->fields)
            if (f.name.size() > 1 && f.name[0] == 'S' && std::isdigit(static_cast<unsigned char>(f.name[1])))
                out.push_back({lap, f.name, int(out.size())});
    return out;
}

// A case of the pass: its employee, the sheets that have a page and how
// their cells are marked. Each case has a month of its own, so one pass
// completes it. Its employees: the first with the markers as they are, the
// second with every listed cell's changed, and with `cellankent` one for
// each cell that no case before showed read, that cell's marker changed.
struct Eset {
    const char* why;
    int honap;
    int elojel;  // of the amounts
    Fields dolgozo;
    std::set<std::string> lapNelkul = {};  // sheets without a page
    bool szovegNelkul = false;             // text cells left empty
    bool cellankent = false;
};

std::string Torzsszam(int eset, int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "1%d%09d", eset, n);
    return buf;
}

std::string LapNeve(const db::Table* lap) { return lap->TableName.substr(0, lap->TableName.rfind('_')); }

// The marker of a cell, or its changed one; a text cell left empty gets
// one only as the changed marker.
void Jelol(db::Field& f, const Cella& c, const Eset& eset, bool masik) {
    switch (MezoFajtaja(f)) {
        case MezoFajta::Datum:
            f.SetAsDateTime(os::EncodeDate(2019, 3, 1 + c.sorszam % 28) + (masik ? 1 : 0));
            break;
        case MezoFajta::Szoveg:
            if (masik || !eset.szovegNelkul) f.SetAsString(masik ? "2" : "1");
            break;
        default:
            f.SetAsInteger(eset.elojel * (1000 + 10LL * c.sorszam + (masik ? 100 : 0)));
    }
}

class FeltoltokodTest : public MABLepesTest {
protected:
    // The pages of the employees, one per sheet, as cell -> value.
    using Lapjai = std::map<std::string, std::map<std::string, std::string>>;

    static Lapjai Olvas(const std::vector<Cella>& cellak, int honap) {
        Lapjai out;
        std::map<std::string, int> oldalak;
        for (db::Table* lap : MABLapTablak()) {
            std::vector<std::string> nevek;
            for (const Cella& c : cellak)
                if (c.lap == lap) nevek.push_back(c.nev);
            db::Query q;
            q.DatabaseName = AktualisAlias;
            q.SetSQL("SELECT * FROM " + lap->TableName + " WHERE HONAP = " + std::to_string(honap));
            q.Open();
            for (; !q.Eof(); q.Next()) {
                const std::string id = q.FieldByName("TORZSSZAM").AsString();
                ++oldalak[LapNeve(lap) + " " + id];
                auto& lapja = out[id];
                for (const std::string& nev : nevek) lapja[nev] = q.FieldByName(nev).AsString();
            }
        }
        for (const auto& [lapId, n] : oldalak) EXPECT_EQ(n, 1) << lapId << " pages";
        return out;
    }

    // The employees of the case, their pages marked, completed by the pass.
    Lapjai Futtat(int e, const Eset& eset, const std::vector<Cella>& cellak,
                  const std::set<std::string>& lista, const std::vector<Cella>& egyenkent) {
        const int n = 2 + int(egyenkent.size());
        RowTable dolgozok, mezok;
        std::vector<std::string> header{"DG_TORZSSZAM"};
        for (const auto& [mezo, ertek] : eset.dolgozo) header.push_back(mezo);
        for (int i = 0; i < n; ++i) {
            const std::string id = Torzsszam(e, i);
            dolgozok.push_back({id, "Teszt Elek", "8" + id.substr(1, 9)});
            std::vector<V> sor{V(id)};
            for (const auto& [mezo, ertek] : eset.dolgozo) sor.push_back(ertek);
            mezok.push_back(sor);
        }
        Employees(dolgozok);
        testsupport::AddRows("Dolgozo_001", header, mezok);
        Open();
        for (int i = 0; i < n; ++i) {
            const std::string id = Torzsszam(e, i);
            const MABKulcs fej = Header(id, eset.honap);
            for (db::Table* lap : MABLapTablak()) {
                if (eset.lapNelkul.count(LapNeve(lap))) continue;
                UjLap(*lap, fej, "8" + id.substr(1, 9));
                for (const Cella& c : cellak) {
                    if (c.lap != lap) continue;
                    const bool masik =
                        (i == 1 && lista.count(c.nev)) || (i >= 2 && egyenkent[i - 2].nev == c.nev);
                    Jelol(lap->FieldByName(c.nev), c, eset, masik);
                }
                lap->Post();
            }
        }
        Pass(eset.honap);
        MABTablakZarasa();
        open = false;
        return Olvas(cellak, eset.honap);
    }
};

TEST_F(FeltoltokodTest, TheListedCellsAreExactlyThoseThePassOverwritesUnread) {
    // clang-format off
    const Eset esetek[] = {
        {"positive amounts", 3, 1, {}, {}, false, true},
        {"negative amounts", 4, -1, {}, {}, false, true},
        {"no 1908-06, -07 or -09-01 page, text cells empty, a kept page without weekly hours", 5, 1,
         {{"DG_ALKMINADATSZ", "34"}, {"DG_HETIKOTORA", 0}}, {"MAB06", "MAB07", "MAB09a"}, true, true},
        {"1908-09-01 without 1908-09", 6, 1, {}, {"MAB09"}, false, true},
        {"allowances, disability, seniority code 17, a pensioner leaving in July", 7, 1,
         {{"DG_CSALKEDV", 50000}, {"DG_CSALKEDVSZAM", 60000}, {"DG_ELSOHAZASOSSZ", 33335},
          {"DG_FOGYKEDV", "I"}, {"DG_ALKMINADATSZ", "17"}, {"DG_BELEPDAT", "2018.02.01"},
          {"DG_KILEPDAT", "2019.07.20"}, {"DG_NYUGDIJAS", "I"}, {"DG_NYUGALKMIN2", "7"},
          {"DG_SZHAKEDVKOD", "09"}, {"DG_BERFORM", "2"}, {"DG_ALAPBER", 1500}, {"DG_FEOR", "3721"},
          {"DG_HETIKOTORA", 40}}},
        {"a kept page of code 34 with an occupation", 8, 1, {{"DG_ALKMINADATSZ", "34"}, {"DG_FEOR", "9111"}}},
        {"code 46, allowance 20, negative amounts", 9, -1, {{"DG_ALKMINADATSZ", "46"}, {"DG_SZHAKEDVKOD", "20"}}},
    };
    // clang-format on
    const std::vector<Cella> cellak = Cellak();
    const std::set<std::string> lista(SzamitottCellak().begin(), SzamitottCellak().end());
    std::set<std::string> olvasatlan;
    for (const Cella& c : cellak) olvasatlan.insert(c.nev);
    for (size_t e = 0; e < std::size(esetek); ++e) {
        const Eset& eset = esetek[e];
        SCOPED_TRACE(eset.why);
        std::vector<Cella> egyenkent;
        if (eset.cellankent)
            for (const Cella& c : cellak)
                if (olvasatlan.count(c.nev) && !lista.count(c.nev) && !eset.lapNelkul.count(LapNeve(c.lap)))
                    egyenkent.push_back(c);
        const Lapjai lapjai = Futtat(int(e), eset, cellak, lista, egyenkent);
        const auto erteke = [&lapjai](const std::string& id, const std::string& cella) {
            const auto lap = lapjai.find(id);
            if (lap == lapjai.end()) return std::string("(no page)");
            const auto it = lap->second.find(cella);
            return it == lap->second.end() ? std::string("(no page)") : it->second;
        };
        const std::string alap = Torzsszam(int(e), 0);
        // What the payroll left in the listed cells reaches no cell at all.
        for (const Cella& c : cellak) {
            if (eset.lapNelkul.count(LapNeve(c.lap))) continue;
            EXPECT_EQ(erteke(Torzsszam(int(e), 1), c.nev), erteke(alap, c.nev)) << c.nev;
        }
        for (size_t i = 0; i < egyenkent.size(); ++i)
            if (erteke(Torzsszam(int(e), int(i) + 2), egyenkent[i].nev) != erteke(alap, egyenkent[i].nev))
                olvasatlan.erase(egyenkent[i].nev);
    }
    EXPECT_EQ(olvasatlan, lista);
}

}  // namespace
}  // namespace mabtest

#include "core/SzamfejtettHonapok.h"

#include "core/DataModule1.h"
#include "core/StartValues.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/os/DayNumber.h"

namespace {

// The payroll rows' modify date and time carry the mark.
constexpr const char* kJelDatum = "SF_USERMODIFYDATE";
constexpr const char* kJelIdo = "SF_USERMODIFYTIME";

std::string Szamfejtes() { return db::SqlName(DM1->TableSzamfejt->TableName); }

std::vector<int> Honapok(const std::string& sql, const std::string& torzsszam, int elso) {
    db::Query q;
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    q.SetSQL(sql);
    q.ParamByName("torzsszam").SetAsString(torzsszam);
    q.ParamByName("elso").SetAsInteger(elso);
    q.Open();
    std::vector<int> honapok;
    for (q.First(); !q.Eof(); q.Next()) honapok.push_back(int(q.FieldByName("SF_HONAP").AsInteger()));
    return honapok;
}

}  // namespace

std::vector<int> SzamfejtettHonapok(const std::string& torzsszam, int elso) {
    return Honapok("SELECT DISTINCT SF_HONAP FROM " + Szamfejtes() +
                       " WHERE SF_DGTORZSSZAM = :torzsszam AND SF_HONAP >= :elso AND SF_JCKOD < '800'"
                       " ORDER BY SF_HONAP",
                   torzsszam, elso);
}

void UjraszamolandoJeloles(db::Table& t, const std::string& torzsszam, const std::vector<int>& honapok) {
    if (honapok.empty()) return;
    if (!t.Active()) t.Open();
    const double most = os::Now();
    for (int honap : honapok) {
        const db::ScopedRange range(t, {db::Variant(torzsszam), db::Variant(static_cast<long long>(honap))});
        for (t.First(); !t.Eof(); t.Next()) {
            if (!(t.FieldByName("SF_JCKOD").AsString() < "800")) continue;
            t.Edit();
            t.FieldByName(kJelDatum).SetAsDateTime(most);
            t.FieldByName(kJelIdo).SetAsDateTime(most);
            t.Post();
        }
    }
}

std::vector<int> UjraszamolandoHonapok(const std::string& torzsszam) {
    return Honapok("SELECT DISTINCT SF_HONAP FROM " + Szamfejtes() +
                       " WHERE SF_DGTORZSSZAM = :torzsszam AND SF_HONAP >= :elso AND SF_JCKOD < '800'"
                       " AND " +
                       kJelDatum + " IS NOT NULL ORDER BY SF_HONAP",
                   torzsszam, 1);
}

std::vector<std::string> UjraszamolandoDolgozok(int honap, const std::string& tol, const std::string& ig) {
    db::Query q;
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    q.SetSQL("SELECT DISTINCT SF_DGTORZSSZAM FROM " + Szamfejtes() +
             " WHERE SF_HONAP = :honap AND SF_DGTORZSSZAM >= :tol AND SF_DGTORZSSZAM <= :ig"
             " AND SF_JCKOD < '800' AND " +
             kJelDatum + " IS NOT NULL ORDER BY SF_DGTORZSSZAM");
    q.ParamByName("honap").SetAsInteger(honap);
    q.ParamByName("tol").SetAsString(tol);
    q.ParamByName("ig").SetAsString(ig);
    q.Open();
    std::vector<std::string> dolgozok;
    for (q.First(); !q.Eof(); q.Next()) dolgozok.push_back(q.FieldByName("SF_DGTORZSSZAM").AsString());
    return dolgozok;
}

int HonapNapja(double nap) {
    const int ev = std::stoi(FeldolgozasiEv);
    const os::YMD d = os::DecodeDate(nap);
    if (d.year < ev) return 1;
    if (d.year > ev) return 13;
    return d.month;
}

std::string HonapNevek(const std::vector<int>& honapok) {
    static const char* const kNevek[] = {"január",     "február", "március",  "április",
                                         "május",      "június",  "július",   "augusztus",
                                         "szeptember", "október", "november", "december"};
    std::string s;
    for (int h : honapok)
        if (h >= 1 && h <= 12) s += (s.empty() ? "" : ", ") + std::string(kNevek[h - 1]);
    return s;
}

std::string ErintettHonapokUzenet(const std::vector<int>& honapok) {
    return "A módosítás már számfejtett hónapot érint: " + HonapNevek(honapok) +
           ". A hónapot újra kell számfejteni!";
}

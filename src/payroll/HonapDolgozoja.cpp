#include "payroll/HonapDolgozoja.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/DataModule1.h"
#include "core/StartValues.h"
#include "payroll/engine/EmployeeVersions.h"
#include "platform/db/Table.h"

HonapDolgozoja::HonapDolgozoja() {
    const db::Table& regi = *DM1->TableDolgRegi;
    if (regi.TableName.empty() || !db::TableExists(DM1->TableDolgozo->DatabaseName, regi.TableName)) return;
    db::Table t;
    t.DatabaseName = DM1->TableDolgozo->DatabaseName;
    t.TableName = regi.TableName;
    t.ReadOnly = true;
    t.Open();
    for (int i = 0; i < t.FieldCount(); ++i) tarolt_.insert(t.Fields(i).FieldName());
    payroll::FieldValuesReader reader;
    // In filing order, as the run reads them.
    for (t.First(); !t.Eof(); t.Next())
        elozmenyek_[t.FieldByName("DG_TORZSSZAM").AsString()].push_back(reader.Read(t));
}

payroll::FieldValues HonapDolgozoja::Honapja(const db::Dataset& dolgozo, int honap) const {
    payroll::FieldValues most = payroll::FieldValues::FromCurrent(dolgozo);
    const auto e = elozmenyek_.find(most.Text("DG_TORZSSZAM"));
    if (e == elozmenyek_.end() || honap < 1 || honap > 12) return most;
    payroll::FieldValues v = payroll::RecordOfMonth(most, e->second, std::stoi(FeldolgozasiEv), honap);
    Kiegeszit(v, dolgozo, most);
    return v;
}

payroll::FieldValues HonapDolgozoja::Napja(const db::Dataset& dolgozo, double datum) const {
    payroll::FieldValues most = payroll::FieldValues::FromCurrent(dolgozo);
    const auto e = elozmenyek_.find(most.Text("DG_TORZSSZAM"));
    if (e == elozmenyek_.end() || datum == 0) return most;
    payroll::FieldValues v = payroll::RecordOnDate(most, e->second, datum);
    Kiegeszit(v, dolgozo, most);
    return v;
}

std::vector<double> HonapDolgozoja::Valtozasai(const db::Dataset& dolgozo, double tol, double ig,
                                               const std::vector<std::string>& mezok) const {
    const auto e = elozmenyek_.find(dolgozo.FieldByName("DG_TORZSSZAM").AsString());
    if (e == elozmenyek_.end()) return {};
    // A version starts on its DG_ERVENYKEZD or the day after an earlier
    // one's DG_ERVENYVEG: no other day can change the record.
    std::set<double> napok;
    const auto jelolt = [&](double nap) {
        nap = std::floor(nap);
        if (nap > tol && nap <= ig) napok.insert(nap);
    };
    for (const payroll::FieldValues& v : e->second) {
        jelolt(v.Num("DG_ERVENYKEZD"));
        if (v.Num("DG_ERVENYVEG") != 0) jelolt(v.Num("DG_ERVENYVEG") + 1);
    }
    jelolt(dolgozo.FieldByName("DG_ERVENYKEZD").AsDateTime());
    std::vector<double> valtozasok;
    for (double nap : napok) {
        const payroll::FieldValues elotte = Napja(dolgozo, nap - 1), aznap = Napja(dolgozo, nap);
        if (std::any_of(mezok.begin(), mezok.end(),
                        [&](const std::string& m) { return elotte.Text(m) != aznap.Text(m); }))
            valtozasok.push_back(nap);
    }
    return valtozasok;
}

void HonapDolgozoja::Kiegeszit(payroll::FieldValues& v, const db::Dataset& dolgozo,
                               const payroll::FieldValues& most) const {
    for (int i = 0; i < dolgozo.FieldCount(); ++i) {
        const std::string& mezo = dolgozo.Fields(i).FieldName();
        if (!tarolt_.count(mezo)) v.Set(mezo, most.Value(mezo));
    }
}

#include "payroll/HonapDolgozoja.h"

#include <cmath>

#include "core/DataModule1.h"
#include "core/StartValues.h"
#include "payroll/engine/EmployeeVersions.h"
#include "platform/db/Table.h"
#include "platform/os/DayNumber.h"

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

// The current record of a month or day it covers is read as it stands,
// without a copy of its versions: most employees' records cover the month.
payroll::FieldValues HonapDolgozoja::Honapja(const db::Dataset& dolgozo, int honap) const {
    payroll::FieldValues most = olvaso_.Read(dolgozo);
    if (honap < 1 || honap > 12) return most;
    const int ev = std::stoi(FeldolgozasiEv);
    if (payroll::CurrentValidFrom(most, os::EncodeDate(ev, honap, 1))) return most;
    const auto e = elozmenyek_.find(most.Text("DG_TORZSSZAM"));
    if (e == elozmenyek_.end()) return most;
    payroll::FieldValues v = payroll::RecordOfMonth(most, e->second, ev, honap);
    Kiegeszit(v, dolgozo, most);
    return v;
}

payroll::FieldValues HonapDolgozoja::Napja(const db::Dataset& dolgozo, double datum) const {
    payroll::FieldValues most = olvaso_.Read(dolgozo);
    if (datum == 0 || payroll::CurrentValidFrom(most, std::floor(datum))) return most;
    const auto e = elozmenyek_.find(most.Text("DG_TORZSSZAM"));
    if (e == elozmenyek_.end()) return most;
    payroll::FieldValues v = payroll::RecordOnDate(most, e->second, datum);
    Kiegeszit(v, dolgozo, most);
    return v;
}

void HonapDolgozoja::Kiegeszit(payroll::FieldValues& v, const db::Dataset& dolgozo,
                               const payroll::FieldValues& most) const {
    for (int i = 0; i < dolgozo.FieldCount(); ++i) {
        const std::string& mezo = dolgozo.Fields(i).FieldName();
        if (!tarolt_.count(mezo)) v.Set(mezo, most.Value(mezo));
    }
}

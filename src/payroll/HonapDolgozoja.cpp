#include "payroll/HonapDolgozoja.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/DataModule1.h"
#include "core/StartValues.h"
#include "payroll/engine/EmployeeVersions.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/DayNumber.h"

HonapDolgozoja::HonapDolgozoja() {
    const db::Table& regi = *DM1->TableDolgRegi;
    const std::string& adatbazis = DM1->TableDolgozo->DatabaseName;
    if (regi.TableName.empty() || !db::TableExists(adatbazis, regi.TableName)) return;
    for (const db::FieldDef& f : db::ReadTableStructure(adatbazis, regi.TableName)) tarolt_.insert(f.name);
    // A run reads each employee's few rows once: SQLite's own cache will do.
    regiKapcsolat_ = std::make_unique<db::Session>(2048);
    regi_ = std::make_unique<db::Query>();
    regi_->DatabaseName = adatbazis;
    regi_->SetSession(regiKapcsolat_.get());
    // An employee's versions in filing order, through the index on his number.
    regi_->SetSQL("Select * From " + db::SqlName(regi.TableName) +
                  " Where DG_TORZSSZAM = :dolgozo Order By DG_SORSZAM");
}

HonapDolgozoja::~HonapDolgozoja() = default;

std::unique_ptr<db::Table> SajatDolgozoTabla() {
    auto t = std::make_unique<db::Table>();
    t->DatabaseName = DM1->TableDolgozo->DatabaseName;
    t->TableName = DM1->TableDolgozo->TableName;
    t->ReadOnly = true;
    t->Open();
    return t;
}

const std::vector<payroll::FieldValues>* HonapDolgozoja::Elozmenyei(const std::string& torzsszam) const {
    if (!regi_) return nullptr;
    auto e = elozmenyek_.find(torzsszam);
    if (e == elozmenyek_.end()) {
        regi_->ParamByName("dolgozo").SetAsString(torzsszam);
        std::vector<payroll::FieldValues> v;
        // Each made a record as it comes: a version is wide, and every employee has some.
        regi_->EachRow([&](const db::Record& r) { v.push_back(regiOlvaso_.Read(regi_->Columns(), r)); });
        e = elozmenyek_.emplace(torzsszam, std::move(v)).first;
    }
    return e->second.empty() ? nullptr : &e->second;
}

// The current record of a month or day it covers is read as it stands,
// without a copy of its versions: most employees' records cover the month.
payroll::FieldValues HonapDolgozoja::Honapja(const db::Dataset& dolgozo, int honap) const {
    payroll::FieldValues most = olvaso_.Read(dolgozo);
    std::optional<payroll::FieldValues> v = Valtozata(dolgozo, most, honap);
    return v ? std::move(*v) : most;
}

db::Variant HonapDolgozoja::HonapMezoje(const db::Dataset& dolgozo, const payroll::FieldValues& most,
                                        int honap, const std::string& mezo) const {
    // A field the history does not hold reads as today (Kiegeszit): the
    // version's other fields are not completed for it.
    if (!tarolt_.count(mezo) && dolgozo.FindField(mezo)) return most.Value(mezo);
    if (honap < 1 || honap > 12) return most.Value(mezo);
    const int ev = std::stoi(FeldolgozasiEv);
    if (payroll::CurrentValidFrom(most, os::EncodeDate(ev, honap, 1))) return most.Value(mezo);
    const auto* e = Elozmenyei(most.Text("DG_TORZSSZAM"));
    if (!e) return most.Value(mezo);
    return payroll::FieldOfMonth(most, *e, ev, honap, mezo);
}

std::optional<payroll::FieldValues> HonapDolgozoja::Valtozata(const db::Dataset& dolgozo,
                                                              const payroll::FieldValues& most,
                                                              int honap) const {
    if (honap < 1 || honap > 12) return std::nullopt;
    const int ev = std::stoi(FeldolgozasiEv);
    if (payroll::CurrentValidFrom(most, os::EncodeDate(ev, honap, 1))) return std::nullopt;
    const auto* e = Elozmenyei(most.Text("DG_TORZSSZAM"));
    if (!e) return std::nullopt;
    payroll::FieldValues v = payroll::RecordOfMonth(most, *e, ev, honap);
    Kiegeszit(v, dolgozo, most);
    return v;
}

payroll::FieldValues HonapDolgozoja::Napja(const db::Dataset& dolgozo, double datum) const {
    payroll::FieldValues most = olvaso_.Read(dolgozo);
    if (datum == 0 || payroll::CurrentValidFrom(most, std::floor(datum))) return most;
    const auto* e = Elozmenyei(most.Text("DG_TORZSSZAM"));
    if (!e) return most;
    payroll::FieldValues v = payroll::RecordOnDate(most, *e, datum);
    Kiegeszit(v, dolgozo, most);
    return v;
}

std::vector<double> HonapDolgozoja::Valtozasai(const db::Dataset& dolgozo, double tol, double ig,
                                               const std::vector<std::string>& mezok) const {
    // A current record valid on the first day covers every day after it.
    const double kezd = dolgozo.FieldByName("DG_ERVENYKEZD").AsDateTime();
    if (payroll::CurrentValidFrom(kezd, std::floor(tol))) return {};
    const auto* e = Elozmenyei(dolgozo.FieldByName("DG_TORZSSZAM").AsString());
    if (!e) return {};
    // A version starts on its DG_ERVENYKEZD or the day after an earlier
    // one's DG_ERVENYVEG: no other day can change the record.
    std::set<double> napok;
    const auto jelolt = [&](double nap) {
        nap = std::floor(nap);
        if (nap > tol && nap <= ig) napok.insert(nap);
    };
    for (const payroll::FieldValues& v : *e) {
        jelolt(v.Num("DG_ERVENYKEZD"));
        if (v.Num("DG_ERVENYVEG") != 0) jelolt(v.Num("DG_ERVENYVEG") + 1);
    }
    jelolt(kezd);
    std::vector<double> valtozasok;
    for (double nap : napok) {
        const payroll::FieldValues elotte = Napja(dolgozo, nap - 1), aznap = Napja(dolgozo, nap);
        if (std::any_of(mezok.begin(), mezok.end(),
                        [&](const std::string& m) { return !payroll::SameMeaning(elotte, aznap, m); }))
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

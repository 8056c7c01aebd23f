/*
 * Helpers shared by the certificate lists. They cover trimmed field texts, addresses made from the
 * company and employee rows, the query of the employees in the form's ranges, the notice about
 * late-paid rows, the page header, and the check for last year's company tables.
 */
#include "lists/occasional/Igazolasok.h"

#include <set>

#include "core/DataModule1.h"
#include "core/LatePayments.h"
#include "core/ListaKeret.h"
#include "core/StartValues.h"
#include "core/helpers/ParameterCodes.h"
#include "platform/db/Engine.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/report/Report.h"

QString MezoSzoveg(db::Dataset& dataset, const char* field) {
    return QString::fromStdString(dataset.FieldByName(field).AsString()).trimmed();
}

QString CegMezo(const char* field) { return MezoSzoveg(*DM1->TableCegek, field); }

QString CegCime() {
    return CimOsszefuz(*DM1->TableCegek, {"CG_IRSZ", "CG_VAROS", "CG_KOZTER", "CG_KOZTERJEL", "CG_HAZSZ",
                                          "CG_EPULET", "CG_LEPCSOHAZ", "CG_EMELET", "CG_AJTO"});
}

QString DolgozoCime() {
    db::Table& d = *DM1->TableDolgozo;
    return MezoSzoveg(d, "DG_VAROS") + "   " +
           CimOsszefuz(d, {"DG_KOZTER", "DG_KOZTERJEL", "DG_HAZSZ", "DG_EPULET", "DG_EMELET", "DG_AJTO"}) +
           "   " + MezoSzoveg(d, "DG_IRSZ");
}

int AdatEvSzam() {
    bool ok = false;
    const int ev = AdatEv().toInt(&ok);
    // When AdatEv is empty or not a number, the year is read from FeldolgozasiEv instead.
    return ok ? ev : std::stoi(FeldolgozasiEv);
}

void DolgozokLekerdezese(const ListForm& form, const std::function<void(ListSql&)>& feltetel) {
    Query1Open(DolgozokSql(form, feltetel));
}

ListSql DolgozokSql(const ListForm& form, const std::function<void(ListSql&)>& feltetel,
                    const std::string& oszlopok) {
    // Each employee's rows are sought by the key, one probe each: a join
    // made distinct would walk every payroll row of the year for it. His
    // number is named as the payroll rows name it, for the conditions.
    ListSql sql;
    sql.Line("Select SF_DGTORZSSZAM" + oszlopok + " From (Select DG_TORZSSZAM As SF_DGTORZSSZAM, * From " +
             ListSql::Table(*DM1->TableDolgozo) + ") As tDolg");
    sql.Condition("Exists (Select 1 From " + ListSql::Table(*DM1->TableSzamfejt) +
                  " tSzamf Where tSzamf.SF_DGTORZSSZAM = tDolg.DG_TORZSSZAM)");
    // The employee range uses MaskEdit5/6 and the workplace range uses MaskEdit1/2. Both are
    // tested against the employee table, so the workplace range tests his present workplace.
    sql.Range("SF_DGTORZSSZAM", form.Text("MaskEdit5"), form.Text("MaskEdit6"));
    sql.Range("DG_MHKOD", form.Text("MaskEdit1"), form.Text("MaskEdit2"));
    if (feltetel) feltetel(sql);
    sql.Line("Order By SF_DGTORZSSZAM");
    return sql;
}

void KesoiKifizetesekJelzese() {
    db::Query& q = *DM1->Query1;
    std::set<std::string> dolgozok;
    // Collects the query's employees so that LatePayments only reports rows belonging to them. The
    // query is then put back on its first row for the list.
    for (q.First(); !q.Eof(); q.Next()) dolgozok.insert(q.FieldByName("SF_DGTORZSSZAM").AsString());
    q.First();
    TellLatePayments(LatePayments(std::nullopt, [&](const std::string& d) { return dolgozok.count(d) > 0; }));
}

double ProgramFejlec(report::Band& band, bool keszito) {
    using report::Align;
    band.Label(0, 0, 60, QString::fromStdString(ProgramCim));
    if (keszito) band.Label(40, 0, 110, QString::fromStdString(KeszitoSor), Align::Center);
    band.SysData(150, 0, 40, report::SysKind::PageNumber, Align::Right, QStringLiteral("Lapszám : "));
    band.Label(0, 5, 25, QStringLiteral("Felhasználó :"));
    // The user's name is looked up when the band is printed, from value set "0" under the
    // user-name parameter.
    band.Computed(25, 5, 120, [] {
        return QString::fromStdString(
            DM1->TableErtekkeszlet->Lookup("EK_TIPUS;EK_ERTEK", {"0", param::kUserName}, "EK_ERTEKCHAR")
                .ToString());
    });
    // The fixed height callers use to place what follows.
    return 11;
}

std::string ElozoEviKod(const std::vector<std::string>& alapnevek) {
    // Each check returns empty at the first failure, so a missing alias or table gives an empty
    // code and never an error.
    if (!LocateCompany() || !db::Engine::IsAlias(ElozoEviAlias)) return {};
    if (CegMezo("CG_NYITMOD") != "E") return {};
    const std::string kod = CegMezo("CG_ELOZOEVIKOD").toStdString();
    if (kod.empty()) return {};
    for (const std::string& alap : alapnevek)
        if (!db::TableExists(ElozoEviAlias, alap + kod)) return {};
    return kod;
}

/*
 * Starts the NYENYI record sheets for the chosen workplace and employee ranges. NYENYIDecl
 * describes the list form, and the constructor creates the owned report form that prints the
 * sheets. BitBtn1Click first reads the minimum wage and stops with a warning when it is missing or
 * not positive. Otherwise it hands the wage to the report form, queries the employees whose NYENYI
 * employment code is above "00", calls KimaradtakJelzese and KesoiKifizetesekJelzese, and opens
 * the preview. KimaradtakJelzese splits the same ranges by that code to name who gets no sheet and
 * whose TAJ number fails its check.
 */
#include "lists/occasional/List_NYENYI.h"

#include <QStringList>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Kimaradasok.h"
#include "core/StartValues.h"
#include "core/helpers/ParameterCodes.h"
#include "lists/occasional/Igazolasok.h"
#include "lists/occasional/List_NYENYIQR.h"
#include "masterdata/DolgozoMezok.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"

namespace {

ListDecl NYENYIDecl() {
    ListDecl s;
    s.objectName = "List_NYENYIForm";
    // The caption carries the processing year FeldolgozasiEv.
    s.caption = QStringLiteral("Eseti listák/NYENYI ") + QString::fromStdString(FeldolgozasiEv);
    s.fields = {params::Munkahely(), params::Dolgozo()};
    s.tables = {&TDM1::TableNyugP,   &TDM1::TableMhely,    &TDM1::TableJogcim,
                &TDM1::TableDolgozo, &TDM1::TableSzamfejt, &TDM1::TableCegek};
    s.lastEdit = "MaskEdit6";
    return s;
}

}  // namespace

TList_NYENYIForm::TList_NYENYIForm(QWidget* parent)
    : ListForm(NYENYIDecl(), parent), List_NYENYIQRForm(std::make_unique<TList_NYENYIQRForm>()) {}

TList_NYENYIForm::~TList_NYENYIForm() = default;

void TList_NYENYIForm::BitBtn1Click() {
    // The service days divide by the minimum wage: without it no sheet is right.
    const double minimalber =
        DM1->TableErtekkeszlet
            ->Lookup("EK_TIPUS;EK_ERTEK", {db::Variant("0"), db::Variant(param::kMinimumWage)}, "EK_ERTEKNUM")
            .ToDouble();
    // Written as !(x > 0) so that a NaN from the lookup is rejected along with zero and negative
    // values.
    if (!(minimalber > 0)) {
        ui::MessageBox(
            QStringLiteral("Üzenet"),
            QStringLiteral("Hiányzik vagy nulla a minimálbér (az értékkészlet 0 típusú, 32 értékű sora), "
                           "a nyilvántartó lap nem készíthető el!"),
            ui::Icon::Warning, ui::Ok);
        return;
    }
    List_NYENYIQRForm->Minimalber = minimalber;
    RunQueryList([this] {
        DolgozokLekerdezese(*this, [](ListSql& sql) {
            // Only employees with an employment code above "00" are queried; the parameter is
            // bound as text, so "01" passes and "00" does not.
            sql.Condition("SF_DGTORZSSZAM In");
            sql.Line("(Select Distinct DG_TORZSSZAM From " + ListSql::Table(*DM1->TableDolgozo));
            sql.Line(" Where DG_NYENYIJOGVKOD > :jogviszony)");
            sql.Bind("jogviszony", db::Variant("00"), db::FieldType::String);
        });
        KimaradtakJelzese();
        KesoiKifizetesekJelzese();
        List_NYENYIQRForm->QuickRep1.Preview();
    });
}

void TList_NYENYIForm::KimaradtakJelzese() {
    // The same employees, those left without a sheet, named as their
    // records name them: read beside their numbers, not sought one by one.
    db::Query q;
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    const auto dolgozok = [&](const std::string& jogviszony, const std::string& oszlopok) {
        DolgozokSql(
            *this,
            [&](ListSql& sql) {
                sql.Condition(jogviszony);
                sql.Bind("jogviszony", db::Variant("00"), db::FieldType::String);
            },
            oszlopok)
            .Apply(q);
    };
    // This condition is the complement of the one in BitBtn1Click. Is Null is added because a null
    // code satisfies neither comparison in SQL, so each employee falls under exactly one of the
    // two conditions.
    dolgozok("(DG_NYENYIJOGVKOD Is Null Or DG_NYENYIJOGVKOD <= :jogviszony)", ", DG_NEV");
    std::vector<Kimaradas> okok = {
        {QString::fromStdString("%1 dolgozónak nem készült lap, mert " +
                                DolgozoMezoje("DG_NYENYIJOGVKOD", true) + " nincs kitöltve:"),
         {}}};
    // r[0] is read as the employee's number and r[1] as the name, the column added through
    // oszlopok.
    q.EachRow([&](const db::Record& r) { okok[0].Dolgozo(r[0].ToString(), r[1].ToString()); });
    // Those with a sheet: a TAJ number that fails its check is printed as stored.
    dolgozok("DG_NYENYIJOGVKOD > :jogviszony", ", DG_TAJSZ, DG_NEV");
    std::vector<std::pair<std::string, std::string>> tajok;
    std::unordered_map<std::string, std::string> nevek;
    q.EachRow([&](const db::Record& r) {
        tajok.emplace_back(r[0].ToString(), r[1].ToString());
        // emplace keeps the first name met if a number repeats.
        nevek.emplace(r[0].ToString(), r[2].ToString());
    });
    const Kimaradas hibas = HibasTajSzamok(tajok, nevek);
    QStringList de;
    if (!okok[0].dolgozok.empty()) de << QStringLiteral("A lista nem teljes!");
    if (!hibas.dolgozok.empty()) de << QStringLiteral("A listán hibás TAJ szám szerepel!");
    okok.push_back(hibas);
    // The lead text names each problem found, joined by a space; with neither problem it is empty.
    KimaradasJelzes(QStringLiteral("Üzenet"), de.join(QLatin1Char(' ')), okok);
}

/*
 * Lays out and drives the leave list. Each workplace code of DM1->Query1 starts a new page and
 * opens that workplace's payroll rows. Each sub-detail line consumes one employee's consecutive
 * rows, summing his annual and sick leave days by pay item type and showing his frames from the
 * employee table. The column table feeds both the header labels and the line's values, matched by
 * position.
 */
#include "lists/occasional/List_SzabQR.h"

#include "core/DataModule1.h"
#include "core/Nyomtatas.h"
#include "platform/db/Table.h"

namespace {

using report::Align;

// clang-format off
struct Oszlop { const char* cim; double x, szeles; Align igazitas; };
// Header titles with the x and width that each value of a line reuses; the line's seven values are
// taken in this order.
const Oszlop kOszlopok[] = {
    {"Törzsszám", 0,   24, Align::Left},
    {"Név",       24,  61, Align::Left},
    {"Munkahely", 86,  22, Align::Left},
    {"Szab.",     110, 18, Align::Right},
    {"B. szab.",  130, 18, Align::Right},
    {"Szab.",     150, 18, Align::Right},
    {"B. szab.",  170, 18, Align::Right},
};
// clang-format on

}  // namespace

void SzabadsagNapok(db::Dataset& szamfejt, long long& szabadsag, long long& betegszabadsag) {
    const std::string dolgozo = szamfejt.FieldByName("SF_DGTORZSSZAM").AsString();
    // Stops at the first row of another employee, so rows of one employee split by another's rows
    // yield separate sums; each row looks its pay item up in the pay item table.
    for (; !szamfejt.Eof() && szamfejt.FieldByName("SF_DGTORZSSZAM").AsString() == dolgozo; szamfejt.Next()) {
        const QString tipus =
            LookupText(*DM1->TableJogcim, "JC_KOD", szamfejt.FieldByName("SF_JCKOD").AsString(), "JC_SZABTIP")
                .trimmed();
        const long long nap = szamfejt.FieldByName("SF_NAP").AsInteger();
        if (tipus == "1") szabadsag += nap;
        if (tipus == "2") betegszabadsag += nap;
    }
}

TList_SzabQRForm::TList_SzabQRForm() : QuickRep1(QStringLiteral("List_SzabQRForm")) {
    QuickRep1.DataSet = DM1->Query1;
    QuickRep1.BeforePrint = [this](bool&) { QuickRep1BeforePrint(); };
    QuickRep1.OnPreview = [this] { ShowReportPreview(QuickRep1, QStringLiteral("List_SzabQRForm")); };

    auto& header = QuickRep1.AddPageHeader(40);
    Fejlec = AddListHeader(header, QStringLiteral("Szabadság lista"));
    header.Height = Fejlec.bottom + 1;

    auto& columns = QuickRep1.AddColumnHeader(12);
    // Spans the last two columns: from 150 to 150+38 = 188, which is the right edge of the
    // sick-leave column at 170+18.
    columns.Label(150, 0, 38, QStringLiteral("Kivett"), Align::Center).Bold();
    for (const Oszlop& o : kOszlopok)
        columns.Label(o.x, 5, o.szeles, QString::fromUtf8(o.cim), o.igazitas).Bold();
    columns.HLine(0, 11, 190);

    // One per workplace: it only starts the page and its rows.
    auto& detail = QuickRep1.AddDetail(0);
    detail.ForceNewPage = true;
    // Through the payroll table's index of workplaces: the workplace's rows,
    // not the year's rows of every workplace for each.
    detail.BeforePrint = [this](bool&) {
        ListSql sql;
        sql.Line("Select * From " + ListSql::Table(*DM1->TableSzamfejt));
        sql.Equal("SF_DGMHKOD", QString::fromStdString(DM1->Query1->FieldByName("SF_DGMHKOD").AsString()));
        sql.Line("Order By " + PayrollOrder());
        Sorok.DatabaseName = DM1->TableSzamfejt->DatabaseName;
        sql.Apply(Sorok);
        Sorok.Open();
    };

    // Need-data only tests the end, because QRSubDetail1BeforePrint moves Sorok past the
    // employee's rows; that is how the band advances.
    auto& sor = QuickRep1.AddSubDetail(5, [this] { return !Sorok.Eof(); });
    sor.BeforePrint = [this](bool&) { QRSubDetail1BeforePrint(); };
    const std::vector<std::function<QString()>> ertekek = {
        [this] { return Sor.torzsszam; },
        [this] { return Sor.nev; },
        [this] { return Sor.munkahely; },
        [this] { return Sor.szabKeret; },
        [this] { return Sor.betegKeret; },
        [this] { return QString::number(Sor.szabadsag); },
        [this] { return QString::number(Sor.betegszabadsag); },
    };
    for (size_t i = 0; i < ertekek.size(); ++i) {
        report::Control& c =
            sor.Computed(kOszlopok[i].x, 0, kOszlopok[i].szeles, ertekek[i], kOszlopok[i].igazitas);
        if (i == 1) c.Shrink();  // the name
    }
}

void TList_SzabQRForm::QuickRep1BeforePrint() {
    DM1->Query1->First();
    LocateCompany();
}

void TList_SzabQRForm::QRSubDetail1BeforePrint() {
    db::Query& szamfejt = Sorok;
    // Cleared first because SzabadsagNapok adds to the day counts rather than setting them.
    Sor = {};
    // The register number, name and workplace are read before SzabadsagNapok moves the cursor on
    // to the next employee.
    Sor.torzsszam = QString::fromStdString(szamfejt.FieldByName("SF_DGTORZSSZAM").AsString());
    Sor.nev = QString::fromStdString(szamfejt.FieldByName("SF_DGNEV").AsString());
    Sor.munkahely = QString::fromStdString(szamfejt.FieldByName("SF_DGMHKOD").AsString());
    const std::string kod = szamfejt.FieldByName("SF_DGTORZSSZAM").AsString();
    SzabadsagNapok(szamfejt, Sor.szabadsag, Sor.betegszabadsag);
    // The frames are looked up by the number read before the rows moved, not from the current row,
    // which by now belongs to the next employee.
    Sor.szabKeret = LookupText(*DM1->TableDolgozo, "DG_TORZSSZAM", kod, "DG_SZABKER");
    Sor.betegKeret = LookupText(*DM1->TableDolgozo, "DG_TORZSSZAM", kod, "DG_BETEGSZABKER");
}

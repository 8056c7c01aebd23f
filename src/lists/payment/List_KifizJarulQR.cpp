#include "lists/payment/List_KifizJarulQR.h"

#include <algorithm>

#include "core/DataModule1.h"
#include "core/Nyomtatas.h"
#include "core/helpers/SegedUnit.h"
#include "platform/db/Table.h"

namespace {

using report::Align;

constexpr double kDatum = 24;   // mm: the payment date's column
constexpr double kElso = 46;    // mm: the first amount column
constexpr double kSzeles = 18;  // mm: an amount column with its head
// mm: an amount's box ends with its head and starts a 10 pt digit after the
// column's left edge, so two amounts never run together; a company's total
// of ten digits is printed smaller to fit it.
constexpr double kOsszeg = kSzeles - 2;

double OszlopX(size_t i) { return kElso + i * kSzeles; }
double OsszegX(size_t i) { return OszlopX(i) + kSzeles - kOsszeg; }

}  // namespace

// clang-format off
const std::array<TList_KifizJarulQRForm::Oszlop, 8> TList_KifizJarulQRForm::Oszlopok = {{
    {"Munkabér",    {"270"}},
    {"Kereset",     {"271"}},
    {"SZJA",        {"320", "321", "322"}},
    {"NYJ 10%",     {"300", "301"}},
    {"EBJ term 4%", {"306"}},
    {"EBJ pénz 3%", {"307"}},
    {"MPJ d. 1,5%", {"304"}},
    {"Nettó",       {"755"}},
}};
// clang-format on

TList_KifizJarulQRForm::TList_KifizJarulQRForm() : QuickRep1(QStringLiteral("List_KifizJarulQRForm")) {
    for (db::Query* q : {&Query1, &Query2, &Query3}) q->SetSession(&Kapcsolat);
    QuickRep1.DataSet = &Query3;
    QuickRep1.BeforePrint = [this](bool&) { QuickRep1BeforePrint(); };
    QuickRep1.OnPreview = [this] { ShowReportPreview(QuickRep1, QStringLiteral("List_KifizJarulQRForm")); };

    auto& header = QuickRep1.AddPageHeader(50);
    Fejlec = AddListHeader(header, QStringLiteral("Kifizetési lista levonásokkal"));
    double y = Fejlec.bottom + 1;
    const ParamLines line(header, y, 24, 124);
    line.Add(QStringLiteral("Hónap :"), Parameterek, &Parameterek::honap);
    line.Add(QStringLiteral("Munkahely :"), Parameterek, &Parameterek::munkahely);
    line.Add(QStringLiteral("Dolgozó :"), Parameterek, &Parameterek::dolgozo);
    header.Height = y + 1;

    // Ruled above and below: the employee's captions, then the date's and the columns'.
    auto& columns = QuickRep1.AddColumnHeader(12);
    columns.HLine(0, 0.5, 190);
    columns.Label(0, 1, kDatum, QStringLiteral("Törzsszám")).Bold();
    columns.Label(kDatum, 1, 60, QStringLiteral("Név")).Bold();
    KifizDatumCim = &columns.Label(kDatum, 6, kElso - kDatum, QStringLiteral("Kifiz. dátum"));
    KifizDatumCim->Bold();
    for (size_t i = 0; i < Oszlopok.size(); ++i)
        // The heads are longer than the amounts: a smaller size keeps them whole.
        columns.Label(OszlopX(i), 6, kSzeles, QString::fromUtf8(Oszlopok[i].cim), Align::Right)
            .Bold()
            .Size(8);
    columns.HLine(0, 11.5, 190);

    auto& detail = QuickRep1.AddDetail(5);
    detail.BeforePrint = [this](bool&) { DetailBeforePrint(); };
    detail.Field(0, 0, kDatum, "pDOLGOZO").From(Query3);
    detail.Field(kDatum, 0, 100, "DG_NEV").From(Query3);

    QRSubDetail1 = &QuickRep1.AddSubDetail(5, [this] { return adat_ && ++datum_ < adat_->datumok.size(); });
    QRSubDetail1->BeforePrint = [this](bool&) { QRSubDetail1BeforePrint(); };
    QRSubDetail1->Computed(kDatum, 0, kElso - kDatum, [this] {
        return QString::fromStdString(
            db::Field::Format(db::FieldType::Date, db::Variant(adat_->datumok[datum_])));
    });
    for (size_t i = 0; i < Sor.size(); ++i)
        QRSubDetail1->Computed(
            OsszegX(i), 0, kOsszeg, [this, i] { return QString::number(Sor[i]); }, Align::Right);

    // Printed once after the employee's payment dates.
    auto& footer = QuickRep1.AddSubDetail(6, std::function<bool()>());
    OsszesenCim = &footer.Label(kDatum, 0.5, kElso - kDatum, QStringLiteral("Összesen :"));
    for (size_t i = 0; i < Dolgozo.size(); ++i)
        footer.Computed(
            OsszegX(i), 0.5, kOsszeg, [this, i] { return QString::number(Dolgozo[i].Value()); },
            Align::Right);

    auto& summary = QuickRep1.AddSummary(8);
    summary.HLine(0, 0.5, 190);
    summary.Label(kDatum, 2, kElso - kDatum, QStringLiteral("Összesen :")).Bold();
    for (size_t i = 0; i < Mind.size(); ++i)
        summary
            .Computed(
                OsszegX(i), 2, kOsszeg, [this, i] { return QString::number(Mind[i].Value()); }, Align::Right)
            .Bold();
}

void TList_KifizJarulQRForm::Beallit(const ListSql& dolgozok, const ListSql& datumok, const ListSql& sorok,
                                     bool tetelesen, bool listaDatum) {
    tetelesen_ = tetelesen;
    for (db::Query* q : {&Query1, &Query2, &Query3}) {
        q->Close();
        q->DatabaseName = DM1->TableSzamfejt->DatabaseName;
    }
    datumok.Apply(Query1);
    sorok.Apply(Query2);
    dolgozok.Apply(Query3);
    Query3.Open();
    Fejlec.DatumMutat(listaDatum);
    KifizDatumCim->Enabled = tetelesen;
}

void TList_KifizJarulQRForm::Bezar() {
    for (db::Query* q : {&Query2, &Query1, &Query3}) {
        try {
            q->Close();
        } catch (const std::exception&) {
            // Closing a read-only query loses nothing.
        }
        q->SetSQL("");
    }
}

void TList_KifizJarulQRForm::Beolvas() {
    Adatok.clear();
    // A row for each employee's month and date (DOLGOZO, HONAP, KIFIZDAT),
    // with its count of rows (SOROK) when some are outside the workplace
    // range.
    Query1.EachRow([this](const db::Record& r) {
        if (r[2].IsNull()) return;
        Adatok[r[0].Text()].bent[{static_cast<int>(r[1].ToInt()), r[2].ToDouble()}] =
            r.size() > 3 ? r[3].ToInt() : 1;
    });

    std::vector<std::pair<std::string, size_t>> oszlop;  // pay item, its column
    for (size_t i = 0; i < Oszlopok.size(); ++i)
        for (const std::string& kod : Oszlopok[i].kodok) oszlop.emplace_back(kod, i);
    // The rows (SF_DGTORZSSZAM, SF_HONAP, SF_KIFIZDAT, SF_JCKOD, SF_OSSZEG),
    // with KIVUL when some are outside the workplace range.
    std::string elozo;
    bool elso = true;
    Adat* adat = nullptr;
    Query2.EachRow([&](const db::Record& r) {
        // A row without a payment date belongs to no line; an employee
        // without a date of the range has no line either.
        if (r[2].IsNull()) return;
        const std::string& dolgozo = r[0].Text();
        if (elso || dolgozo != elozo) {  // an employee's rows of a month come together
            const auto it = Adatok.find(dolgozo);
            adat = it == Adatok.end() ? nullptr : &it->second;
            elozo = dolgozo;
            elso = false;
        }
        if (!adat) return;
        const double nap = r[2].ToDouble();
        if (r.size() > 5 && r[5].ToInt() != 0) {
            const auto b = adat->bent.find({static_cast<int>(r[1].ToInt()), nap});
            if (b != adat->bent.end()) --b->second;
        }
        const std::string& kod = r[3].Text();
        for (const auto& [k, i] : oszlop)
            if (k == kod) {
                adat->osszegek[nap][i] += r[4].ToDouble();
                break;
            }
    });

    // A month's date counts through a row of the workplace range; a date
    // paid in two months is one line.
    for (auto& [dolgozo, adat] : Adatok) {
        for (const auto& [honapDatum, bent] : adat.bent)
            if (bent > 0) adat.datumok.push_back(honapDatum.second);
        adat.bent.clear();
        std::sort(adat.datumok.begin(), adat.datumok.end());
        adat.datumok.erase(std::unique(adat.datumok.begin(), adat.datumok.end()), adat.datumok.end());
    }
}

void TList_KifizJarulQRForm::QuickRep1BeforePrint() {
    for (auto& t : Dolgozo) t.Reset();
    for (auto& t : Mind) t.Reset();
    Beolvas();
    Query3.First();
    // Unticked, a payment date is still summed but takes no room.
    QRSubDetail1->Height = tetelesen_ ? 5 : 0;
    OsszesenCim->Enabled = tetelesen_;
    LocateCompany();
}

void TList_KifizJarulQRForm::DetailBeforePrint() {
    static const Adat nincs;
    const auto it = Adatok.find(Query3.FieldByName("pDOLGOZO").AsString());
    adat_ = it == Adatok.end() ? &nincs : &it->second;
    datum_ = static_cast<size_t>(-1);  // before the first line
    for (auto& t : Dolgozo) t.Reset();
}

void TList_KifizJarulQRForm::QRSubDetail1BeforePrint() {
    std::array<double, 8> osszeg{};
    const auto it = adat_->osszegek.find(adat_->datumok[datum_]);
    if (it != adat_->osszegek.end()) osszeg = it->second;
    // Each column is rounded once a line, then enters the totals.
    for (size_t i = 0; i < Sor.size(); ++i) {
        Sor[i] = static_cast<long long>(Kerekit(osszeg[i]));
        Dolgozo[i].Add(Sor[i]);
        Mind[i].Add(Sor[i]);
    }
}

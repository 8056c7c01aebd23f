#include "lists/occasional/List_NYENYIQR.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/DataModule1.h"
#include "core/LatePayments.h"
#include "core/ListaKeret.h"
#include "core/Nyomtatas.h"
#include "core/StartValues.h"
#include "core/helpers/SegedUnit.h"
#include "lists/occasional/Igazolasok.h"
#include "payroll/MegbizasiHonapok.h"
#include "payroll/engine/CoveredDays.h"
#include "payroll/engine/EmployeeVersions.h"
#include "payroll/engine/WageDays.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/DayNumber.h"

namespace {

using report::Align;

// A field of the pay item `kod`.
QString Jogcim(const KodTabla& jogcimek, const QString& kod, const char* field) {
    return jogcimek(kod.toStdString(), field).trimmed();
}

// Days without contribution-bearing pay: a contribution code above "00".
bool Jarulekmentes(const KodTabla& jogcimek, const QString& kod) {
    return Jogcim(jogcimek, kod, "JC_JARULKOD") > QStringLiteral("00");
}

QString HonapNap(double datum) {
    return QString::fromStdString(SzamNullaKitolt(DatumResz(1, datum), 2) + "/" +
                                  SzamNullaKitolt(DatumResz(2, datum), 2));
}

// A date of a row as the sheet shows it; 0 for none.
double Datum(const QString& szoveg) {
    double d = 0;
    return os::TextToDate(szoveg.toStdString(), d) ? std::floor(d) : 0;
}

// A day of month `ho` is insured when its version is liable to the pension
// contribution and the month is no commission contract's month below the
// insurance limit (`nemBiztositott`).
bool Biztositott(const payroll::FieldValues& v, int ho, const std::array<bool, 13>& nemBiztositott) {
    return v.Text("DG_NYUGJAR") == "I" && !nemBiztositott[size_t(ho)];
}

// The stretches of days of a row without contribution dated `tol`..`ig`
// that suspend the insurance in year `ev` (`honapok` its months' versions):
// its calendar days within the year and the employment, whatever "Nap" says,
// each by the version valid on it, insured and not a child-care benefit
// drawn beside work. None for a row without both dates.
using Szakaszok = std::vector<std::pair<double, double>>;
std::optional<Szakaszok> SzunetelesNapjai(const std::string& kod, double tol, double ig,
                                          const std::array<payroll::MonthVersions, 13>& honapok, int ev,
                                          const std::array<bool, 13>& nemBiztositott) {
    if (tol == 0 || ig == 0) return std::nullopt;
    payroll::SzamfejtRow row;
    row.SF_JCKOD = kod;
    row.SF_TOL = tol;
    row.SF_IG = ig;
    Szakaszok sz;
    for (int ho = 1; ho <= 12; ++ho)
        for (const payroll::RowPart& p : payroll::PartsOfDatedRow(honapok[size_t(ho)], ev, ho, row)) {
            if (!Biztositott(*p.version, ho, nemBiztositott) || payroll::BenefitBesideWork(*p.version, kod))
                continue;
            const double a = os::EncodeDate(ev, ho, p.firstDay), b = os::EncodeDate(ev, ho, p.lastDay);
            if (!sz.empty() && sz.back().second + 1 == a)
                sz.back().second = b;
            else
                sz.push_back({a, b});
        }
    return sz;
}

}  // namespace

class TList_NYENYIQRForm::Sorok {
public:
    // `szamitok`: the pay items whose rows a sheet sums or shows. Their rows
    // of the year of the employees `dolgozok` are read at once; the rows of
    // the others are read only for a commission contract's months, the
    // employee's year whole.
    Sorok(const std::vector<std::string>& szamitok, const std::set<std::string>& dolgozok) : session_(2048) {
        for (db::Query* q : {&q_, &szamitoQ_}) {
            q->DatabaseName = DM1->TableSzamfejt->DatabaseName;
            q->SetSession(&session_);
        }
        ListSql egy;
        egy.Line("Select " + kOszlopok).Line("From " + ListSql::Table(*DM1->TableSzamfejt));
        egy.Condition("SF_DGTORZSSZAM = :dolgozo").Bind("dolgozo", std::string(), db::FieldType::String);
        InYear(egy).Line("Order By " + PayrollOrder() + ", rowid").Apply(q_);
        SzamitoSql(szamitok).Apply(szamitoQ_);
        szamitoQ_.EachRow([&](const db::Record& r) {
            const std::string dolgozo = r[kOszlopSzam].ToString();
            if (dolgozok.count(dolgozo)) szamitoSorai_[dolgozo].push_back(Olvas(szamitoQ_.Columns(), r));
        });
        const std::string regi = DM1->TableDolgRegi->TableName;
        if (!regi.empty() && db::TableExists(q_.DatabaseName, regi)) {
            regi_.emplace();
            regi_->DatabaseName = q_.DatabaseName;
            regi_->SetSession(&session_);
            regi_->SetSQL("Select * From " + db::SqlName(regi) +
                          " Where DG_TORZSSZAM = :dolgozo Order By DG_SORSZAM");
        }
    }
    // The employee's rows of the year in the table's order; with `mind`
    // false, only those of the pay items the sheet sums or shows.
    std::vector<Sor> operator()(const std::string& dolgozo, bool mind) {
        if (!mind) {
            const auto it = szamitoSorai_.find(dolgozo);
            return it == szamitoSorai_.end() ? std::vector<Sor>() : it->second;
        }
        q_.ParamByName("dolgozo").SetAsString(dolgozo);
        std::vector<Sor> out;
        q_.EachRow([&](const db::Record& r) { out.push_back(Olvas(q_.Columns(), r)); });
        return out;
    }
    // The located employee's record, its field names indexed once for the printing.
    payroll::FieldValues Jelenlegi(const db::Table& dolgozo) { return jelenlegiReader_.Read(dolgozo); }
    // The employee's earlier versions of his record, in filing order.
    std::vector<payroll::FieldValues> Elozmenyek(const std::string& dolgozo) {
        std::vector<payroll::FieldValues> out;
        if (!regi_) return out;
        regi_->ParamByName("dolgozo").SetAsString(dolgozo);
        // Each made a record as it comes: a version is wide, and every employee has some.
        regi_->EachRow([&](const db::Record& r) { out.push_back(reader_.Read(regi_->Columns(), r)); });
        return out;
    }

private:
    // The columns a sheet reads of a row, in Olvas's order; the employee's
    // number after them.
    inline static const std::string kOszlopok =
        "SF_JCKOD, SF_OSSZEG, SF_JARALAP, SF_NAP, SF_TOL, SF_IG, SF_HONAP, SF_JCNEV";
    static constexpr int kOszlopSzam = 8;
    static Sor Olvas(const db::FieldDefs& c, const db::Record& r) {
        auto szoveg = [&](int i) {
            return QString::fromStdString(db::Field::Format(c[i].type, r[i])).trimmed();
        };
        return {szoveg(0),
                szoveg(4),
                szoveg(5),
                r[1].ToDouble(),
                r[2].ToDouble(),
                r[3].ToInt(),
                static_cast<int>(r[6].ToInt()),
                r[7].ToString()};
    }
    // The rows of the year of the items `szamitok`, every employee's, in
    // the table's order. A code with blanks around it is read and judged as
    // it was (the sheet trims it): each item's code alone or followed by a
    // blank, and the codes that begin with one, are ranges of the item
    // index, so the few rows are sought there, not every row of the year
    // walked.
    static ListSql SzamitoSql(const std::vector<std::string>& szamitok) {
        ListSql sql;
        sql.Line("Select " + kOszlopok + ", SF_DGTORZSSZAM")
            .Line("From " + ListSql::Table(*DM1->TableSzamfejt));
        std::string kodok, tartomanyok = "SF_JCKOD < '!' Or SF_JCKOD >= char(128)";
        for (size_t i = 0; i < szamitok.size(); ++i) {
            const std::string k = ":kod" + std::to_string(i);
            sql.Bind(k.substr(1), szamitok[i], db::FieldType::String);
            kodok += (i ? ", " : "") + k;
            tartomanyok += " Or SF_JCKOD >= " + k + " And SF_JCKOD < " + k + " || '!' Or SF_JCKOD >= " + k +
                           " || char(128) And SF_JCKOD < " + k + " || char(1114111)";
        }
        sql.Condition("(" + tartomanyok + ")");
        sql.Condition("(SF_JCKOD In (" + (kodok.empty() ? std::string("''") : kodok) +
                      ") Or SF_JCKOD <> Trim(SF_JCKOD, ' ' || char(9, 10, 11, 12, 13)))");
        // The key hidden from the planner: the index serves the search, the few rows are sorted.
        return InYear(sql).Line("Order By +" + PayrollOrder() + ", rowid");
    }

    db::Session session_;
    db::Query q_, szamitoQ_;
    std::optional<db::Query> regi_;
    payroll::FieldValuesReader reader_, jelenlegiReader_;
    std::unordered_map<std::string, std::vector<Sor>> szamitoSorai_;
};

TList_NYENYIQRForm::~TList_NYENYIQRForm() = default;

long long SzolgalatiNapok(long long napok, long long mentes, double alap, double minimalber, int evNapjai) {
    const long long d = napok - mentes;
    long long p = 0;
    if (d > 0 && alap > 0) {
        const long double m = static_cast<long double>(minimalber) * 12 / evNapjai;
        p = Kerekit(alap / (m * d) * napok + 0.5L);
    }
    return std::max(0LL, std::min(d, p));
}

TList_NYENYIQRForm::TList_NYENYIQRForm() : QuickRep1(QStringLiteral("List_NYENYIQRForm")) {
    QuickRep1.NeedData = [] { return !DM1->Query1->Eof(); };
    QuickRep1.BeforePrint = [this](bool&) { QuickRep1BeforePrint(); };
    QuickRep1.OnPreview = [this] { ShowReportPreview(QuickRep1, QStringLiteral("List_NYENYIQRForm")); };

    auto& header = QuickRep1.AddPageHeader(10);
    header
        .Label(0, 0, 150,
               QStringLiteral("Nyugdíj- és Egészségbiztosítási Egyéni Nyilvántartó Lap ") +
                   QString::fromStdString(FeldolgozasiEv) + QStringLiteral(". évre"))
        .Bold();
    header.SysData(150, 0, 40, report::SysKind::PageNumber, Align::Right, QStringLiteral("Lapszám : "));
    header.HLine(0, 7, 190);

    auto& band = QuickRep1.AddDetail(200);
    band.ForceNewPage = true;
    band.BeforePrint = [this](bool&) { QRBand3BeforePrint(); };
    double y = 0;
    auto sor = [&](double x, double szeles, const QString& cim, std::function<QString()> ertek) {
        band.Label(x, y, szeles, cim);
        band.Computed(x + szeles, y, 190 - x - szeles, std::move(ertek)).Shrink();  // a long name or address
        y += 5.5;
    };
    band.Label(0, y, 100, QStringLiteral("Biztosított adatai :")).Bold();
    y += 6;
    sor(5, 55, QStringLiteral("A biztosított születési dátuma :"), [this] { return Adat.szulDatum; });
    sor(5, 55, QStringLiteral("TAJ :"), [this] { return Adat.taj; });
    sor(5, 55, QStringLiteral("Neve :"), [this] { return Adat.nev; });
    sor(5, 55, QStringLiteral("Születési neve :"), [this] { return Adat.szuletesiNev; });
    sor(5, 55, QStringLiteral("Anyja neve :"), [this] { return Adat.anyjaNev; });
    sor(5, 55, QStringLiteral("Születési helye :"), [this] { return Adat.szulHely; });
    sor(5, 55, QStringLiteral("Neme :"), [this] { return Adat.neme; });
    sor(5, 55, QStringLiteral("Alkalmazás min. :"), [this] { return Adat.jogviszony; });
    sor(5, 55, QStringLiteral("Lakcíme :"), [this] { return Adat.lakcim; });
    y += 3;
    band.Label(0, y, 100, QStringLiteral("Munkáltató adatai :")).Bold();
    y += 6;
    sor(5, 55, QStringLiteral("TB törzsszáma :"), [] { return CegMezo("CG_TBTORZSSZAM"); });
    sor(5, 55, QStringLiteral("Neve :"), [] { return CegMezo("CG_NEV"); });
    sor(5, 55, QStringLiteral("Címe :"), [] { return CegCime(); });
    sor(5, 55, QStringLiteral("Telephelye :"), [] { return CegCime(); });
    sor(5, 55, QStringLiteral("TB kifizetőhely :"), [] { return QStringLiteral("N"); });
    sor(5, 55, QStringLiteral("Adószám :"), [] { return CegMezo("CG_ADOSZAM"); });
    sor(5, 55, QStringLiteral("Adóazonosító :"), [] { return QString(); });
    y += 3;
    // The fund: four columns of captions over their values.
    const struct {
        const char* cim;
        QString Adatok::*mezo;
        double x, szeles;
    } penztar[] = {{"08. Magánnyugdíjpénztár neve", &Adatok::penztarNev, 0, 90},
                   {"Azonosítója", &Adatok::penztarKod, 92, 30},
                   {"Tagság kezdete", &Adatok::tagsagKezdete, 124, 32},
                   {"Tagság vége", &Adatok::tagsagVege, 158, 32}};
    for (const auto& p : penztar) {
        band.Label(p.x, y, p.szeles, QString::fromUtf8(p.cim)).Bold();
        // The fund's full name may be 60 characters long.
        band.Computed(p.x, y + 5, p.szeles, [this, m = p.mezo] { return Adat.*m; }).Shrink();
    }
    y += 13;
    // Section 9: a row of headed cells.
    const struct {
        QStringList cim;
        std::function<QString()> ertek;
        double x, szeles;
    } kilenc[] = {
        {{"9. Bitosításban", "töltött idő", "-tól"}, [this] { return Adat.tol; }, 0, 24},
        {{"", "", "-ig"}, [this] { return Adat.ig; }, 24, 14},
        {{"9.5. A szolgál.", "idő naptári", "napjai"},
         [this] { return QString::number(Adat.szolgalatiNapok); },
         40,
         24},
        {{"9.6. Jövedelem"}, [this] { return SzamSzoveg(Adat.alap - Adat.jutalom); }, 66, 24},
        {{"9.7. Jutalom,", "év végi r."}, [this] { return SzamSzoveg(Adat.jutalom); }, 92, 20},
        {{"9.8. levont"}, [this] { return SzamSzoveg(Adat.levont); }, 114, 18},
        {{"9.9. befizetett"}, [this] { return SzamSzoveg(Adat.levont); }, 134, 20},
        {{"9.10. alapja"}, [] { return QString(); }, 156, 16},
        {{"9.11. befiz."}, [] { return QString(); }, 174, 16},
    };
    for (const auto& k : kilenc) {
        for (int i = 0; i < k.cim.size(); ++i) band.Label(k.x, y + 4.5 * i, k.szeles, k.cim[i]).Size(8);
        band.Computed(k.x, y + 15, k.szeles, k.ertek, Align::Right);
    }
    y += 22;
    band.Label(0, y, 190, QStringLiteral("10. Biztosítás szüneteltetése (munkabérrel ellátatlanság)")).Bold();
    y += 6;
    const struct {
        const char* cim;
        QString Tavollet::*mezo;
        double x, szeles;
    } tavol[] = {{"jogcím", &Tavollet::jogcim, 0, 14},
                 {"", &Tavollet::nev, 16, 80},
                 {"járulék kód", &Tavollet::jarulekKod, 98, 22},
                 {"-tól", &Tavollet::tol, 122, 24},
                 {"-ig", &Tavollet::ig, 148, 24}};
    for (const auto& t : tavol) band.Label(t.x, y, t.szeles, QString::fromUtf8(t.cim)).Size(8);
    band.Height = y + 6;

    auto& tavolSor = QuickRep1.AddSubDetail(5, [this] { return QRSubDetail1NeedData(); });
    for (const auto& t : tavol) tavolSor.Computed(t.x, 0, t.szeles, [this, m = t.mezo] { return Tavol.*m; });

    auto& munkaidoFej = QuickRep1.AddSubDetail(9, std::function<bool()>());
    munkaidoFej.Label(0, 4, 40, QStringLiteral("11. Munkaidő")).Bold();
    munkaidoFej.Label(40, 4, 25, QStringLiteral("Heti óra"));
    munkaidoFej.Label(66, 4, 25, QStringLiteral("Teljes rész"));
    munkaidoFej.Label(148, 4, 20, QStringLiteral("-tól"));
    munkaidoFej.Label(170, 4, 20, QStringLiteral("-ig"));
    auto& munkaido = QuickRep1.AddSubDetail(5, [this] { return MunkaidoNeedData(); });
    munkaido.Computed(40, 0, 25, [this] { return Munkaido.hetiOra; });
    munkaido.Computed(148, 0, 20, [this] { return Munkaido.tol; });
    munkaido.Computed(170, 0, 20, [this] { return Munkaido.ig; });

    auto& zaro = QuickRep1.AddSubDetail(70, [this] { return !std::exchange(ZaroResz, true); });
    zaro.AfterPrint = [] { DM1->Query1->Next(); };
    y = 3;
    zaro.Label(0, y, 60, QStringLiteral("12. Munkakör, foglalkozás:")).Bold();
    zaro.Label(60, y, 14, QStringLiteral("FEOR"));
    zaro.Label(76, y, 70, QStringLiteral("megnevezés"));
    zaro.Label(148, y, 20, QStringLiteral("-tól"));
    zaro.Label(170, y, 20, QStringLiteral("-ig"));
    y += 5;
    zaro.Computed(60, y, 14, [this] { return Adat.feor; });
    // A job of 60 characters on two lines, in capitals on more.
    report::Control& munkakor = zaro.Computed(76, y, 70, [this] { return Adat.munkakor; }).Wrap(true);
    munkakor.Height = report::LinesHeight(munkakor.Font, 2);
    zaro.Computed(148, y, 20, [this] { return Adat.tol; });
    zaro.Computed(170, y, 20, [this] { return Adat.ig; });
    y += munkakor.Height + 3;
    zaro.Label(0, y, 60, QStringLiteral("14. Megjegyzés :")).Bold();
    y += 10;
    zaro.Label(0, y, 190,
               QStringLiteral("Kijelentjük, hogy a fenti adatokat a valóságnak megfelelően közöltük."));
    y += 10;
    zaro.Label(0, y, 90, QStringLiteral("Kelt : ..................................."));
    zaro.Label(120, y, 70, QStringLiteral("..................................."), Align::Center);
    zaro.Label(120, y + 5, 70, QStringLiteral("cégszerű aláírás"), Align::Center);
    zaro.Height = y + 12;
}

const KodTabla& TList_NYENYIQRForm::Jogcimek() {
    if (!jogcimek_)
        jogcimek_.emplace(*DM1->TableJogcim, "JC_KOD",
                          std::vector<std::string>{"JC_JARULSOR", "JC_JARULKOD", "JC_NEV"});
    return *jogcimek_;
}

void TList_NYENYIQRForm::QuickRep1BeforePrint() {
    // The pay items as they are at this printing, read once for all its rows.
    jogcimek_.reset();
    // The rows a sheet reads beside a commission contract's months: the
    // contributions withheld, a reward, a day without contribution.
    std::vector<std::string> szamitok = {"300", "301"};
    db::Query kodok;
    kodok.DatabaseName = DM1->TableJogcim->DatabaseName;
    kodok.SetSQL("Select JC_KOD From " + db::SqlName(DM1->TableJogcim->TableName));
    kodok.EachRow([&](const db::Record& r) {
        const QString k = QString::fromStdString(r[0].ToString()).trimmed();
        if (Jogcim(Jogcimek(), k, "JC_JARULSOR") == "2" || Jarulekmentes(Jogcimek(), k))
            szamitok.push_back(k.toStdString());
    });
    std::set<std::string> dolgozok;
    db::Query& q = *DM1->Query1;
    for (q.First(); !q.Eof(); q.Next()) dolgozok.insert(q.FieldByName("SF_DGTORZSSZAM").AsString());
    sorok_ = std::make_unique<Sorok>(szamitok, dolgozok);
    megbizasok_ = std::make_unique<MegbizasiHonapok>(AdatEvSzam());
    q.First();
    LocateCompany();
}

void TList_NYENYIQRForm::QRBand3BeforePrint() {
    Adat = {};
    db::Table& d = *DM1->TableDolgozo;
    d.Locate("DG_TORZSSZAM", DM1->Query1->FieldByName("SF_DGTORZSSZAM").AsString());
    auto dg = [&d](const char* field) { return MezoSzoveg(d, field); };
    Adat.szulDatum = dg("DG_SZULDAT");
    Adat.taj = dg("DG_TAJSZ");
    Adat.nev = dg("DG_NEV");
    Adat.szuletesiNev = dg("DG_LEANYKNEV");
    Adat.anyjaNev = dg("DG_ANYJANEV");
    Adat.szulHely = dg("DG_SZULHELY");
    const QString nem = dg("DG_NEM").left(1);
    Adat.neme = nem == "1" ? QStringLiteral("F") : nem == "2" ? QStringLiteral("N") : QString();
    Adat.jogviszony = dg("DG_NYENYIJOGVKOD");
    Adat.lakcim = DolgozoCime();

    const int ev = std::stoi(FeldolgozasiEv);
    auto penztar = [](const QString& kod) {
        return LookupText(*DM1->TableNyugP, "NP_KOD", kod.toStdString(), "NP_NEV");
    };
    if (!dg("DG_ELOZOMNYP").isEmpty() &&
        DatumResz(0, d.FieldByName("DG_ELOZOMNYPKIDAT").AsDateTime()) == ev) {
        Adat.penztarKod = dg("DG_ELOZOMNYP");
        Adat.penztarNev = penztar(Adat.penztarKod);
        Adat.tagsagKezdete = dg("DG_ELOZOMNYPBEDAT");
        Adat.tagsagVege = dg("DG_ELOZOMNYPKIDAT");
    }
    if (!dg("DG_MNYP").isEmpty()) {
        Adat.penztarKod = dg("DG_MNYP");
        Adat.penztarNev = penztar(Adat.penztarKod);
        Adat.tagsagKezdete = dg("DG_MNYPBEDAT");
        Adat.tagsagVege.clear();
    }

    // Each month as the version of the record valid in it describes the
    // employee, read as a payroll run reads it: insured when that version is
    // liable to the pension contribution, for its days employed, unless a
    // commission contract's income stayed below the limit in the month.
    const int adatEv = AdatEvSzam();
    payroll::RunContext ctx;
    ctx.employee = sorok_->Jelenlegi(d);
    ctx.year = adatEv;
    ctx.month = 12;
    const std::string torzsszam = DM1->Query1->FieldByName("SF_DGTORZSSZAM").AsString();
    // A record valid since before the year is every day's of it: the
    // earlier versions of most employees are not read.
    const std::vector<payroll::FieldValues> elozmenyek =
        payroll::CurrentValidFrom(ctx.employee, os::EncodeDate(adatEv, 1, 1))
            ? std::vector<payroll::FieldValues>()
            : sorok_->Elozmenyek(torzsszam);
    payroll::SetEmployeeVersions(ctx, elozmenyek);
    std::array<bool, 13> nemBiztositott{};
    const bool megbizas = megbizasok_->Lehet(ctx.employeeVersions.back(), &elozmenyek);
    sorai_ = (*sorok_)(torzsszam, megbizas);
    if (megbizas) {
        std::vector<payroll::SzamfejtRow> sorok;
        for (const Sor& sor : sorai_) {
            payroll::SzamfejtRow r;
            r.SF_DGTORZSSZAM = torzsszam;
            r.SF_HONAP = sor.honap;
            r.SF_JCKOD = sor.jogcim.toStdString();
            r.SF_JARALAP = sor.jaralap;
            sorok.push_back(std::move(r));
        }
        nemBiztositott = megbizasok_->NemBiztositott(ctx.employeeVersions.back(), &elozmenyek, sorok);
    }
    std::array<const payroll::FieldValues*, 13> valtozat{};
    std::array<payroll::MonthVersions, 13> honapok;
    double elso = 0, utolso = 0;
    long long napok = 0;
    for (int ho = 1; ho <= 12; ++ho) {
        honapok[size_t(ho)] = payroll::VersionsOfMonth(ctx, adatEv, ho);
        // Each part of a month split where the insurance changes by its own
        // version.
        for (const payroll::WagePeriod& p : honapok[size_t(ho)].periods) {
            const payroll::FieldValues& v = *p.version;
            if (!Biztositott(v, ho, nemBiztositott) || p.firstDay > p.lastDay) continue;
            valtozat[ho] = &v;
            const double kezd = os::EncodeDate(adatEv, ho, p.firstDay),
                         veg = os::EncodeDate(adatEv, ho, p.lastDay);
            napok += p.lastDay - p.firstDay + 1;
            if (elso == 0) elso = kezd;
            utolso = veg;
            const QString heti = SzamSzoveg(v.Num("DG_HETIKOTORA"));
            // A part that goes on the last line's: the same hours from the next day.
            if (!Adat.munkaidok.empty() && Adat.munkaidok.back().hetiOra == heti &&
                Adat.munkaidok.back().ig == HonapNap(kezd - 1))
                Adat.munkaidok.back().ig = HonapNap(veg);
            else
                Adat.munkaidok.push_back({heti, HonapNap(kezd), HonapNap(veg)});
        }
    }
    if (elso != 0) {
        Adat.tol = d.FieldByName("DG_BELEPDAT").AsDateTime() == 0 ? QString() : HonapNap(elso);
        Adat.ig = HonapNap(utolso);
    }

    long long mentes = 0;
    szunetelesek_.clear();
    payroll::CoveredDays fedett;
    for (const Sor& sor : sorai_) {
        if (sor.jogcim == "300" || sor.jogcim == "301") {
            Adat.levont += sor.osszeg;
            Adat.alap += sor.jaralap;
        }
        if (Jogcim(Jogcimek(), sor.jogcim, "JC_JARULSOR") == "2") Adat.jutalom += sor.osszeg;
        if (!Jarulekmentes(Jogcimek(), sor.jogcim)) continue;
        // A dated row counts by its dates, each day by the version valid on
        // it, and is shown by the stretches that suspend and no earlier row
        // holds; "Nap" counts only for a row without them.
        if (const std::optional<Szakaszok> sz = SzunetelesNapjai(
                sor.jogcim.toStdString(), Datum(sor.tol), Datum(sor.ig), honapok, adatEv, nemBiztositott)) {
            for (const auto& [szTol, szIg] : *sz)
                for (const auto& [tol, ig] : fedett.Add(szTol, szIg)) {
                    Sor r = sor;
                    r.tol = QString::fromStdString(DatumSzoveg(tol));
                    r.ig = QString::fromStdString(DatumSzoveg(ig));
                    r.nap = static_cast<long long>(ig - tol + 1);
                    mentes += r.nap;
                    szunetelesek_.push_back(r);
                }
            continue;
        }
        const payroll::FieldValues* v = sor.honap >= 1 && sor.honap <= 12 ? valtozat[sor.honap] : nullptr;
        if (v && !payroll::BenefitBesideWork(*v, sor.jogcim.toStdString())) {
            mentes += sor.nap;
            szunetelesek_.push_back(sor);
        }
    }
    const int evNapjai = static_cast<int>(os::EncodeDate(ev, 12, 31) - os::EncodeDate(ev, 1, 1)) + 1;
    Adat.szolgalatiNapok = SzolgalatiNapok(napok, mentes, Adat.alap, Minimalber, evNapjai);
    Adat.feor = dg("DG_FEOR");
    Adat.munkakor = dg("DG_MUNKAKOR");

    ZaroResz = false;
    tavolSor_ = 0;
    munkaidoSor_ = 0;
}

bool TList_NYENYIQRForm::QRSubDetail1NeedData() {
    while (tavolSor_ < szunetelesek_.size()) {
        const Sor& sor = szunetelesek_[tavolSor_++];
        Tavol.jogcim = sor.jogcim;
        Tavol.nev = QString::fromStdString(
            SorJogcimNeve(sor.nev, Jogcim(Jogcimek(), sor.jogcim, "JC_NEV").toStdString()));
        Tavol.jarulekKod = Jogcim(Jogcimek(), sor.jogcim, "JC_JARULKOD");
        Tavol.tol = sor.tol;
        Tavol.ig = sor.ig;
        return true;
    }
    return false;
}

bool TList_NYENYIQRForm::MunkaidoNeedData() {
    if (munkaidoSor_ >= Adat.munkaidok.size()) return false;
    Munkaido = Adat.munkaidok[munkaidoSor_++];
    return true;
}

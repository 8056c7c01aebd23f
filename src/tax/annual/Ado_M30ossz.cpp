#include "tax/annual/Ado_M30ossz.h"

#include <QPushButton>
#include <QShowEvent>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "core/DataModule1.h"
#include "core/JogcimHelyek.h"
#include "core/Kimaradasok.h"
#include "core/StartValues.h"
#include "core/helpers/ParameterCodes.h"
#include "core/helpers/PaymentYear.h"
#include "core/helpers/SegedUnit.h"
#include "core/helpers/TaxRate.h"
#include "payroll/HonapDolgozoja.h"
#include "payroll/engine/ResultRow.h"
#include "platform/db/Locks.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/os/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtString.h"
#include "platform/ui/WaitingButton.h"
#include "tax/annual/EvesRekordok.h"

// --- Cells ------------------------------------------------------------------------

namespace {

db::Field& Cell(db::Dataset& m30, const std::string& row, const std::string& col) {
    db::Field* f = m30.FindField("M30_S" + row + col);
    if (!f) throw M30PlacementError("M30_S" + row + col);
    return *f;
}

const std::string& FutasTeendo() {
    static const std::string t = EvesFutasTeendo("M30 összesítést");
    return t;
}

// An empty cell takes x, a filled one gets x added; the cell is a whole
// number of forints that the certificate's cell holds.
void AddTo(db::Field& cell, long double x) {
    const long long sum = Kerekit(static_cast<long double>(cell.AsInteger()) + x);
    cell.SetAsInteger(EvesCellaErtek(cell, sum, FutasTeendo()));
}

std::string Upper(const std::string& s) { return os::UpperAscii(s); }

}  // namespace

void MapRowsToM30Cells(const payroll::SzamfejtRow& row, const EvesJogcim& jc, const std::string& alkmin,
                       db::Dataset& m30) {
    std::string sor = jc.adoelsor;
    const std::string& oszlop = jc.adoelosz;
    const std::string oszlopU = Upper(oszlop);
    const std::string ktg = os::TrimWhitespace(jc.adoelktg);
    const std::string& jckod = row.SF_JCKOD;
    const bool alkmin6 = alkmin == "6";
    const int honap = static_cast<int>(row.SF_HONAP.value_or(0));
    const long double osszeg = row.SF_OSSZEG.value_or(0);
    const long double adoalap = row.SF_ADOALAP.value_or(0);
    const long double jaralap = row.SF_JARALAP.value_or(0);

    // 1. Ordinary and cost-type placement.
    if (sor != "900") {
        if (Upper(ktg) == "C") {
            AddTo(Cell(m30, sor, oszlop), osszeg);
            AddTo(Cell(m30, sor, "C"), osszeg - adoalap);
            if (sor == "8") {
                AddTo(Cell(m30, "7", "B"), osszeg);
                AddTo(Cell(m30, "7", "C"), osszeg - adoalap);
            }
        } else if (ktg.empty()) {
            AddTo(Cell(m30, sor, oszlop), osszeg);
            if (sor == "289") AddTo(Cell(m30, "289", "F"), jaralap);
        }
    }
    // 2. Brought-in family contribution allowance: the allowance base it stands for.
    const int sorSzam = std::atoi(sor.c_str());
    if (jckod >= "800" && oszlopU == "C" && sorSzam >= 901 && sorSzam <= 912)
        AddTo(Cell(m30, "610", "B"), RoundQuotient(static_cast<double>(osszeg), kIncomeTaxRate));
    // 3. Employment kind "6": item 155A lowers its month's base and contributions.
    if (alkmin6 && jckod == "155A") {
        sor = std::to_string(900 + honap);
        AddTo(Cell(m30, sor, "A"), -adoalap);
        AddTo(Cell(m30, sor, "B"), -RoundProduct(static_cast<double>(adoalap), 0.17));
    }
    // 4. Month rows.
    if (sor == "900") {
        sor = std::to_string(900 + honap);
        if (!alkmin6) {
            if (oszlopU == "B" && (jckod == "700A" || jckod == "701A")) AddTo(Cell(m30, sor, "A"), jaralap);
            if (oszlopU == "B") {
                AddTo(Cell(m30, sor, oszlop), osszeg);
                AddTo(Cell(m30, sor, "C"), osszeg);
            } else if (oszlopU == "D") {
                AddTo(Cell(m30, sor, oszlop), osszeg);
                AddTo(Cell(m30, sor, "C"), -osszeg);
            }
        } else {
            if (oszlopU == "T" && jckod == "309") {
                AddTo(Cell(m30, sor, "A"), adoalap);
                AddTo(Cell(m30, sor, "B"), RoundProduct(static_cast<double>(adoalap), 0.17));
            }
            if (oszlopU == "B")
                AddTo(Cell(m30, sor, "C"), osszeg);
            else if (oszlopU == "D")
                AddTo(Cell(m30, sor, "C"), -osszeg);
        }
    }
}

namespace {

const char* const kSeparateRows[] = {"165", "167", "168", "173", "175"};

}  // namespace

void ComputeM30Totals(db::Dataset& m30, const M30TotalsOptions& options) {
    // The run makes the record afresh; the editor saves what the user typed.
    EvesCellak s(m30, "M30", options.inPlaceCorrections ? FutasTeendo() : std::string(kSzerkesztoTeendo));
    if (options.inPlaceCorrections) s.Set("1D", __int128(s("1D")) - s("55B"));
    for (const char* row : {"2", "3", "6", "7", "8", "14", "16", "17"})
        s.Set(std::string(row) + "D", __int128(s(std::string(row) + "B")) - s(std::string(row) + "C"));
    __int128 s18 = 0;
    for (const char* cell : {"1D", "2D", "3D", "4D", "5D", "6D", "7D", "14D", "16D", "17D"}) s18 += s(cell);
    s.Set("18D", s18);
    for (const char* row : kSeparateRows) {
        const std::string r = row;
        s.Set(r + "C", s(r + "B"));
        s.Set(r + "D", RoundProduct(static_cast<double>(s(r + "B")), kIncomeTaxRate));
        s.Set(r + "E", s(r + "D"));
    }
    for (const char* col : {"B", "C", "D", "E"}) {
        __int128 sum = 0;
        for (const char* row : kSeparateRows) sum += s(std::string(row) + col);
        s.Set(std::string("176") + col, sum);
    }
    __int128 s67 = 0;
    for (const char* row : kSeparateRows) s67 += s(std::string(row) + "E");
    s.Set("67E", s67);
    for (int month = 901; month <= 912; ++month) {
        const std::string r = std::to_string(month);
        s.Set(r + "D", __int128(s(r + "B")) - s(r + "C"));
    }
    for (const char* col : {"A", "B", "C", "D"}) {
        __int128 sum = 0;
        for (int month = 901; month <= 912; ++month) sum += s(std::to_string(month) + col);
        s.Set(std::string("913") + col, sum);
    }
    if (options.inPlaceCorrections)
        s.Set("610B", __int128(s("610B")) - RoundQuotient(static_cast<double>(s("913C")), kIncomeTaxRate));
    s.Set("56A", RoundProduct(static_cast<double>(s("56B")), kIncomeTaxRate));
    if (options.s45Cap && s("45B") > *options.s45Cap) s.Set("45B", *options.s45Cap);
    s.Set("286G", __int128(s("18D")) + s("55B"));
    s.Set("287G", s("176C"));
}

std::optional<long long> M30S45Cap(db::Table& ertekkeszlet) {
    const db::Variant v =
        ertekkeszlet.Lookup("EK_TIPUS;EK_ERTEK", {"0", param::kDisabledAllowance}, "EK_ERTEKNUM");
    if (v.IsNull()) return std::nullopt;
    return Kerekit(static_cast<long double>(v.ToDouble()) * 12);
}

// --- Records changed by hand -------------------------------------------------------

namespace {

constexpr const char* kKeziJel = "I";
// The mark an earlier release kept on the employee's payroll rows.
constexpr const char* kSorJelMezo = "SF_TSTR2";
constexpr const char* kSorJel = "M30";

}  // namespace

void M30KeziModositasJeloles(db::Dataset& m30) { m30.FieldByName(kM30KeziJelMezo).SetAsString(kKeziJel); }

void M30KeziModositasTorles(db::Table& szamfejt, const std::vector<std::string>& torzsszamok) {
    if (!szamfejt.Active()) szamfejt.Open();
    for (const std::string& torzsszam : torzsszamok) {
        const db::ScopedRange range(szamfejt, {db::Variant(torzsszam)});
        for (szamfejt.First(); !szamfejt.Eof(); szamfejt.Next()) {
            if (szamfejt.FieldByName(kSorJelMezo).IsNull()) continue;
            szamfejt.Edit();
            szamfejt.FieldByName(kSorJelMezo).Clear();
            szamfejt.Post();
        }
    }
}

std::vector<std::string> M30KeziModositasok(const M30Ranges& r) {
    const std::string szamfejt = db::SqlName(DM1->TableSzamfejt->TableName);
    const std::string m30 = db::SqlName(DM1->TableM30->TableName);
    // A row in the workplace range: the run rebuilds the record.
    const auto placed = [&szamfejt](const std::string& employee) {
        return "EXISTS (SELECT 1 FROM " + szamfejt + " s WHERE s.SF_DGTORZSSZAM = " + employee +
               " AND s.SF_DGMHKOD >= :mhTol AND s.SF_DGMHKOD <= :mhIg)";
    };
    db::Query q;
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    // The record's mark: also a record without a row at all, which the run
    // deletes. The payroll rows' mark: the rows are there.
    q.SetSQL("SELECT m.M30_DGTORZSSZAM FROM " + m30 + " m WHERE m." + kM30KeziJelMezo +
             " = :jel COLLATE BINARY AND m.M30_DGTORZSSZAM >= :dgTol AND m.M30_DGTORZSSZAM <= :dgIg AND (" +
             placed("m.M30_DGTORZSSZAM") + " OR NOT EXISTS (SELECT 1 FROM " + szamfejt +
             " s WHERE s.SF_DGTORZSSZAM = m.M30_DGTORZSSZAM))"
             " UNION SELECT r.SF_DGTORZSSZAM FROM " +
             szamfejt + " r WHERE r." + kSorJelMezo +
             " = :sorJel COLLATE BINARY AND r.SF_DGTORZSSZAM >= :dgTol AND r.SF_DGTORZSSZAM <= :dgIg AND " +
             placed("r.SF_DGTORZSSZAM") + " ORDER BY 1");
    q.ParamByName("jel").SetAsString(kKeziJel);
    q.ParamByName("sorJel").SetAsString(kSorJel);
    q.ParamByName("dgTol").SetAsString(os::TrimWhitespace(r.employeeFrom));
    q.ParamByName("dgIg").SetAsString(os::TrimWhitespace(r.employeeTo));
    q.ParamByName("mhTol").SetAsString(os::TrimWhitespace(r.workplaceFrom));
    q.ParamByName("mhIg").SetAsString(os::TrimWhitespace(r.workplaceTo));
    std::vector<std::string> out;
    for (q.Open(); !q.Eof(); q.Next()) out.push_back(q.Fields(0).AsString());
    return out;
}

QString M30KeziModositasKerdes(const std::vector<std::string>& torzsszamok) {
    Kimaradas k;
    for (const std::string& t : torzsszamok) k.Dolgozo(t);
    QString text =
        QStringLiteral("Az alábbi dolgozók M30 adatait az „M30 módosítás” menüpontban kézzel módosították:");
    for (const auto& [szam, nev] : k.dolgozok) text += "\n" + Q(os::TrimWhitespace(szam + " " + nev));
    return text + QStringLiteral("\n\nAz összesítés felülírja a módosításokat. Folytatja?");
}

std::vector<std::pair<std::string, std::string>> M30Adoazonositok(const M30Ranges& r) {
    db::Query q;
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    q.SetSQL("SELECT m.M30_DGTORZSSZAM, d.DG_ADOAZ FROM " + db::SqlName(DM1->TableM30->TableName) +
             " m JOIN " + db::SqlName(DM1->TableDolgozo->TableName) +
             " d ON d.DG_TORZSSZAM = m.M30_DGTORZSSZAM WHERE m.M30_DGTORZSSZAM >= :dgTol AND "
             "m.M30_DGTORZSSZAM <= :dgIg ORDER BY 1");
    q.ParamByName("dgTol").SetAsString(os::TrimWhitespace(r.employeeFrom));
    q.ParamByName("dgIg").SetAsString(os::TrimWhitespace(r.employeeTo));
    std::vector<std::pair<std::string, std::string>> out;
    for (q.Open(); !q.Eof(); q.Next()) out.emplace_back(q.Fields(0).AsString(), q.Fields(1).AsString());
    return out;
}

// --- The run ----------------------------------------------------------------------

namespace {

QString PlacementMessage(const payroll::SzamfejtRow& row) {
    return "A " + Q(row.SF_DGTORZSSZAM) + " Törzsszámú dolgozónak a " + Q(row.SF_JCKOD) +
           " kódú jogcím Adóelsz. sor és Adóelsz. oszl. mezők értékeit ellenőrizze le!";
}

}  // namespace

std::vector<LatePayment> M30osszesit(const M30Ranges& r, const std::string& year,
                                     const std::vector<std::string>& jovahagyott,
                                     std::vector<std::string>* megtartott) {
    const QString dgTol = Q(os::TrimWhitespace(r.employeeFrom)), dgIg = Q(os::TrimWhitespace(r.employeeTo));
    const QString mhTol = Q(os::TrimWhitespace(r.workplaceFrom)), mhIg = Q(os::TrimWhitespace(r.workplaceTo));
    const std::string szamfejt = ListSql::Table(*DM1->TableSzamfejt);
    db::Table& m30 = *DM1->TableM30;
    const std::optional<long long> cap = M30S45Cap(*DM1->TableErtekkeszlet);

    double datum = 0;
    db::ParseDate(year + ".12.31", datum);
    // The pay items and the employees as a join kept them; their fields
    // are read once, not on each of the year's rows.
    const auto sql = [&](const std::string& select) {
        ListSql s;
        s.Line(select)
            .Line("From " + szamfejt)
            .Condition(
                JogcimFeltetel("JC_ADOELSOR Is Not Null And JC_ADOELOSZ Is Not Null And JC_ADOELOSZ <> ''"))
            .Range("SF_DGTORZSSZAM", dgTol, dgIg)
            .Range("SF_DGMHKOD", mhTol, mhIg)
            .Condition(DolgozoFeltetel("DG_KILEPDAT >= :datum Or DG_KILEPDAT Is Null"))
            .Bind("datum", datum, db::FieldType::Date);
        return s;
    };
    const int ev = std::stoi(year);
    std::vector<LatePayment> late;  // in the pass: the rows the run would have counted

    // The marks an earlier release kept on the payroll rows of the records
    // changed by hand that the run rebuilds go with them, in the one
    // transaction; a record's own goes with the record.
    db::Table jelek;
    jelek.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    jelek.TableName = DM1->TableSzamfejt->TableName;
    db::Transaction tx({&m30, &jelek});
    // Brought-in rows per employee, of the year's income: read under the
    // transaction, as the amounts are, so a "Hozott adatok" save lands
    // before both or after both.
    // They are few, found through the index of the pay item: every
    // employee's, of whom those of the range are asked about.
    ListSql brought;
    brought.Line("Select SF_DGTORZSSZAM From " + szamfejt)
        .Condition("SF_JCKOD >= :hozott")
        .Bind("hozott", std::string("800"), db::FieldType::String);
    db::Query count;
    count.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    InYear(brought).Apply(count);
    std::set<std::string> hozott;
    count.EachRow([&hozott](const db::Record& r) { hozott.insert(r[0].ToString()); });

    // The records changed by hand are read under the transaction, which an
    // editor's save waits for: one corrected since the user was asked is
    // kept as it is, and so is every one he did not agree to.
    std::vector<std::string> felulirt;
    std::set<std::string> marad;
    for (const std::string& kod : M30KeziModositasok(r)) {
        if (std::find(jovahagyott.begin(), jovahagyott.end(), kod) != jovahagyott.end())
            felulirt.push_back(kod);
        else
            marad.insert(kod);
    }
    M30KeziModositasTorles(jelek, felulirt);
    // 1. The range's records go, but those of employees paid only elsewhere.
    TartomanyRekordjaiTorol(m30, "M30_DGTORZSSZAM", dgTol, dgIg, mhTol, mhIg, marad);

    // 2-4. One record per employee of the payroll rows, then its derived
    // cells; a record with nothing on rows 18, 176 and 57 is not kept.
    auto finish = [&](const std::string& code) {
        m30.FieldByName("M30_S0A").SetAsString(hozott.count(code) ? "I" : "N");
        m30.FieldByName(kM30KeziJelMezo).Clear();
        ComputeM30Totals(m30, {.inPlaceCorrections = true, .s45Cap = cap});
        const bool empty = m30.FieldByName("M30_S18D").AsInteger() == 0 &&
                           m30.FieldByName("M30_S176C").AsInteger() == 0 &&
                           m30.FieldByName("M30_S57B").AsInteger() == 0;
        if (!empty) {
            m30.Post();
        } else if (m30.State() == db::DatasetState::Insert) {
            m30.Cancel();
        } else {
            m30.Cancel();
            m30.Delete();
        }
    };
    // Each month's rows with the employment kind of the version valid in it.
    const HonapDolgozoja valtozatok;
    const EvesJogcimek jogcimek;
    const std::unique_ptr<db::Table> dolgozo = SajatDolgozoTabla();
    DolgozonkentSorok(
        sql, "SF_DGTORZSSZAM, SF_HONAP, SF_OSSZEG, SF_ADOALAP, SF_JCKOD, SF_JARALAP, SF_KIFIZDAT",
        "Order By SF_DGTORZSSZAM, SF_HONAP, SF_KIFIZDAT, SF_JCKOD, SF_SORSZAM",
        [&](const std::string& code, std::span<const payroll::SzamfejtRow> sorok) {
            if (code.empty() || marad.count(code)) return;
            DolgozoraAll(*dolgozo, code);
            if (m30.Locate("M30_DGTORZSSZAM", code)) {
                m30.Edit();
            } else {
                m30.Append();
                m30.FieldByName("M30_DGTORZSSZAM").SetAsString(code);
            }
            // A month outside the year reads the record as it stands.
            const std::string mostani = dolgozo->FieldByName("DG_ALKMIN").AsString();
            std::map<int, std::string> alkmin;
            std::optional<payroll::FieldValues> most;  // read at the first month asked about
            for (const payroll::SzamfejtRow& sor : sorok) {
                const double kifizetes = sor.SF_KIFIZDAT;
                if (!PaidInYear(kifizetes, ev)) {
                    late.push_back({code, kifizetes});
                    continue;
                }
                const int honap = int(sor.SF_HONAP.value_or(0));
                const std::string* kod = &mostani;
                if (honap >= 1 && honap <= 12) {
                    auto it = alkmin.find(honap);
                    if (it == alkmin.end()) {
                        if (!most) most = valtozatok.Jelenlegi(*dolgozo);
                        it = alkmin
                                 .emplace(
                                     honap,
                                     valtozatok.HonapMezoje(*dolgozo, *most, honap, "DG_ALKMIN").ToString())
                                 .first;
                    }
                    kod = &it->second;
                }
                try {
                    MapRowsToM30Cells(sor, jogcimek(sor.SF_JCKOD), *kod, m30);
                } catch (const M30PlacementError&) {
                    // Told once the run has let the folder go: a backup
                    // elsewhere never waits for the user to read it.
                    db::WhenUnlocked([text = PlacementMessage(sor)] { ui::ShowMessage(text); });
                }
            }
            finish(code);
        });
    tx.Commit();
    if (megtartott) megtartott->assign(marad.begin(), marad.end());
    std::sort(late.begin(), late.end());
    late.erase(std::unique(late.begin(), late.end()), late.end());
    return late;
}

// --- The form ---------------------------------------------------------------------

namespace {

ListDecl M30osszDecl() {
    // F2 opens the SQL pick list over the workplaces and the employees.
    ParamField munkahely = params::Munkahely(lookups::MunkahelySQL);
    ParamField dolgozo = params::Dolgozo(lookups::DolgozoSQL);
    ListDecl d;
    d.objectName = "Ado_M30osszForm";
    d.caption = QStringLiteral("Adó/M30 összesítés");
    d.fields = {munkahely, dolgozo};
    d.tables = {&TDM1::TableMhely, &TDM1::TableJogcim, &TDM1::TableDolgozo, &TDM1::TableSzamfejt,
                &TDM1::TableCegek};
    d.lastEdit = "MaskEdit6";
    d.noStartButton1 = true;
    d.startButtons = {{"BitBtn1", QStringLiteral("Összesít")}};
    return d;
}

}  // namespace

TAdo_M30osszForm::TAdo_M30osszForm(QWidget* parent) : ListForm(M30osszDecl(), parent) {
    BitBtn1 = qobject_cast<QPushButton*>(Control("BitBtn1"));
    BitBtn3 = new QPushButton(QStringLiteral("Összesítő kódok feltöltése"), this);
    BitBtn3->setObjectName("BitBtn3");
    BitBtn3->setAutoDefault(false);
    connect(BitBtn3, &QPushButton::clicked, this, [this] { JogcimFeltolt(); });
    layout()->addWidget(BitBtn3);
    Tables().Borrow({{&TDM1::TableM30, {LoanAccess::Writable}}});
}

TAdo_M30osszForm::~TAdo_M30osszForm() = default;

void TAdo_M30osszForm::showEvent(QShowEvent* event) {
    ListForm::showEvent(event);
    if (placementChecked_) return;
    placementChecked_ = true;
    // The placement has never been loaded while item 100 has none.
    db::Table& jogcim = *DM1->TableJogcim;
    if (jogcim.Locate("JC_KOD", "100") && jogcim.FieldByName("JC_ADOELSOR").IsNull()) JogcimFeltolt();
}

void TAdo_M30osszForm::StartButtonClick(int index) {
    if (index == 0) BitBtn1Click();
}

void TAdo_M30osszForm::BitBtn1Click() {
    const M30Ranges ranges{S(Text("MaskEdit1")), S(Text("MaskEdit2")), S(Text("MaskEdit5")),
                           S(Text("MaskEdit6"))};
    std::vector<LatePayment> late;
    std::vector<std::string> megtartott;
    try {
        // What the user typed in the editor is not rebuilt unasked.
        const std::vector<std::string> kezi = M30KeziModositasok(ranges);
        if (!kezi.empty() && ui::MessageBox(QStringLiteral("Üzenet"), M30KeziModositasKerdes(kezi),
                                            ui::Icon::Question, ui::Yes | ui::No, ui::No) != ui::Yes)
            return;
        // The transaction is rolled back and the button given back before the error shows.
        ui::WaitingButton waiting(BitBtn1);
        late = M30osszesit(ranges, FeldolgozasiEv, kezi, &megtartott);
    } catch (...) {
        db::HandleApplicationException(std::current_exception());
        return;
    }
    TellLatePayments(late);
    // A record corrected by hand after the question is not said to be rebuilt.
    Kimaradas kezzel{QStringLiteral("%1 dolgozó M30 adatait az összesítés indítása után az „M30 módosítás” "
                                    "menüpontban kézzel módosították, ezért az összesítés nem írta felül:"),
                     {}};
    for (const std::string& kod : megtartott) kezzel.Dolgozo(kod);
    // A tax id failing its check goes into the certificate and the XML as stored.
    const Kimaradas hibas = HibasAdoazonositok(M30Adoazonositok(ranges));
    QStringList de;
    if (!kezzel.dolgozok.empty())
        de << QStringLiteral(
            "a közben kézzel módosított M30 adatokat nem írta felül (felülírásukhoz indítsa "
            "újra az összesítést)");
    if (!hibas.dolgozok.empty()) de << QStringLiteral("hibás adóazonosító jel szerepel benne");
    if (!KimaradasJelzes(QStringLiteral("Üzenet"),
                         QStringLiteral("Az összesítés befejeződött, de ") +
                             de.join(QStringLiteral(", és ")) + QStringLiteral("!"),
                         {kezzel, hibas}))
        ui::MessageBox(QStringLiteral("Üzenet"), QStringLiteral("Az összesítés befejeződött!"),
                       ui::Icon::Information, ui::Ok);
}

void TAdo_M30osszForm::JogcimFeltolt() {
    JogcimHelyMasolas how;
    how.columns = {"JC_ADOELKTG", "JC_ADOELSOR", "JC_ADOELOSZ"};
    how.missingText = QStringLiteral(" adatállomány nem elérhető! A feltöltés nem történt meg!");
    how.button = BitBtn3;
    JogcimHelyekMasolasa(how);
}

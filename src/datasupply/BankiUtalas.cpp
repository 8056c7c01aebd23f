/*
 * Forms the shared base of the wage-transfer forms. It finds the company and its account, queries
 * the payroll rows of one pay item and payment date joined to their employees, and resolves each
 * row's payee. It then sets aside the rows that cannot be sent and writes the file the subclass
 * formats. BitBtn1Click runs the order: CegKeres, UtalasTetelek, Kimaradok, then ChooseOutputFile
 * with the subclass's FajlNev, then AdatszolgFajlokIr calling the subclass's Fajl, and last one
 * closing message listing every row left out. The subclass supplies the file name, the bytes, and
 * whether the company account must fit 16 digits.
 */
#include "datasupply/BankiUtalas.h"

#include <QProgressBar>
#include <QPushButton>

#include "core/StartValues.h"
#include "core/helpers/FormXml.h"
#include "core/helpers/KimenetiMappa.h"
#include "core/helpers/SegedUnit.h"
#include "datasupply/AdatszolgFajl.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/ScopeGuard.h"
#include "platform/os/Text.h"
#include "platform/ui/Dialogs.h"

// A name of only whitespace counts as none, so such a row pays the employee.
bool UtalasTetel::Kedvezmenyezettnek() const { return !os::TrimWhitespace(kedvezmenyezett).empty(); }

// Only rows with a non-null, positive amount are taken, ordered by employee id, so the item
// numbers follow that order.
std::vector<UtalasTetel> UtalasTetelek(const QString& jogcim, double kifizetes) {
    ListSql sql;
    sql.Line("Select * From " + ListSql::Table(*DM1->TableSzamfejt));
    sql.Line("Join " + ListSql::Table(*DM1->TableDolgozo));
    sql.Line("On SF_DGTORZSSZAM=DG_TORZSSZAM");
    sql.Equal("SF_JCKOD", jogcim.trimmed());
    sql.EqualDate("SF_KIFIZDAT", kifizetes);
    sql.Condition("SF_OSSZEG Is Not Null");
    sql.Condition("SF_OSSZEG > 0");
    sql.Line("Order By SF_DGTORZSSZAM");
    Query1Fill fill;
    db::Query& q = *DM1->Query1;
    sql.Apply(q);
    q.Open();
    std::vector<UtalasTetel> out;
    for (q.First(); !q.Eof(); q.Next()) {
        UtalasTetel t;
        t.torzsszam = q.FieldByName("DG_TORZSSZAM").AsString();
        t.osszeg = q.FieldByName("SF_OSSZEG").AsFloat();
        t.szamla = q.FieldByName("SF_SZAMLA").AsString();
        t.nev = q.FieldByName("DG_NEV").AsString();
        t.irsz = q.FieldByName("DG_IRSZ").AsString();
        t.varos = q.FieldByName("DG_VAROS").AsString();
        t.kozter = q.FieldByName("DG_KOZTER").AsString();
        t.hazsz = q.FieldByName("DG_HAZSZ").AsString();
        t.jogcim = q.FieldByName("SF_JCKOD").AsString();
        t.kifizetes = q.FieldByName("SF_KIFIZDAT").AsFloat();
        const db::Field& sorszam = q.FieldByName("SF_RJSORSZAM");
        // Payee in order: a row without a standing-item number pays the employee. A row with a
        // stored payee name uses it. An older row borrows today's standing item, found by
        // employee, pay item and number. Otherwise it is marked and later left out.
        if (sorszam.IsNull()) {
            // A row of no standing item pays the employee.
        } else if (!q.FieldByName(kCimzettNevMezo).IsNull()) {
            const Cimzett c = CimzettBeolvasasa(q.FieldByName(kCimzettNevMezo).AsString(),
                                                q.FieldByName(kCimzettHelyMezo).AsString(),
                                                q.FieldByName(kCimzettUtcaMezo).AsString());
            t.kedvezmenyezett = c.nev;
            t.kedvIrsz = c.irsz;
            t.kedvVaros = c.varos;
            t.kedvUtcaHazsz = c.utcaHazsz;
        } else if (db::Table& rj = *DM1->TableRJogcim;
                   rj.Locate("RJ_DGTORZSSZAM;RJ_JCKOD;RJ_SORSZAM",
                             {q.FieldByName("SF_DGTORZSSZAM").AsString(), t.jogcim, sorszam.AsInteger()}) &&
                   CsakSzamjegy(rj.FieldByName("RJ_KEDVSZAMLASZ").AsString()) == CsakSzamjegy(t.szamla)) {
            // Saved before rows kept their payee: today's item is his only
            // while it still sends to the row's account.
            t.kedvezmenyezett = rj.FieldByName("RJ_KEDVNEV").AsString();
            t.kedvIrsz = rj.FieldByName("RJ_KEDVIRSZ").AsString();
            t.kedvVaros = rj.FieldByName("RJ_KEDVVAROS").AsString();
            // Street and house number are joined the same way CimzettTarolasa stores them, so both
            // sources give the same utcaHazsz.
            t.kedvUtcaHazsz =
                NevCim({rj.FieldByName("RJ_KEDVUTCA").AsString(), rj.FieldByName("RJ_KEDVHAZSZ").AsString()});
        } else {
            t.cimzettNelkul = true;
        }
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<UtalasTetel> Kimaradok(std::vector<UtalasTetel>& tetelek) {
    std::vector<UtalasTetel> nelkul;
    // Rows with a faulty account or no payee are moved to `nelkul`. Both vectors keep the rows'
    // original order.
    std::erase_if(tetelek, [&nelkul](const UtalasTetel& t) {
        if (SzamlaszamRendben(t.szamla) && !t.cimzettNelkul) return false;
        nelkul.push_back(t);
        return true;
    });
    return nelkul;
}

ParamDefault MaiNap(int plusDays) {
    // The lambda reads the processing day each time it runs, not when MaiNap is called.
    return [plusDays](ListForm&) { return db::Variant(FeldolgozasiMaiNap() + plusDays); };
}

std::vector<ParamField> UtalasMezok() {
    ParamField jogcim = params::Jogcim();
    ParamField kifizetes = params::KifizetesDatuma("DateEdit3", "");
    kifizetes.caption = QStringLiteral("Kifizetés dátuma :");
    // No default: the payment date has to be typed each time.
    kifizetes.fromDefault = nullptr;
    return {jogcim, kifizetes};
}

TBankiUtalasForm::TBankiUtalasForm(ListDecl decl, std::string bankFolder, QWidget* parent)
    : ListForm(std::move(decl), parent), bankFolder_(std::move(bankFolder)) {
    BitBtn1->setText(QStringLiteral("Küldés"));
}

bool TBankiUtalasForm::CegKeres(UtalasCeg& ceg) {
    db::Table& c = *DM1->TableCegek;
    if (!LocateCompany()) {
        ui::ShowMessage(QStringLiteral("Hiba történt..."));
        return false;
    }
    ceg.bankszla = c.FieldByName("CG_BANKSZLA").AsString();
    ceg.nev = c.FieldByName("CG_NEV").AsString();
    const QString megadni =
        QStringLiteral("\rAdja meg a cég adatai között (Bankszámlaszám), a fájl nem készült el.");
    QString uzenet;
    // An empty account and a faulty one get different texts. Both ask for the company data to be
    // fixed, except an account that is valid but too long for the layout.
    if (SzamlaszamUres(ceg.bankszla)) {
        uzenet = QStringLiteral("A cég bankszámlaszáma nincs megadva!") + megadni;
    } else if (const std::string hiba =
                   SzamlaszamUzenet("A cég bankszámlaszáma", ceg.bankszla, CegSzamla16() ? 16 : 24);
               !hiba.empty()) {
        // A sound account the layout cannot carry whole is no typing error.
        uzenet = QString::fromStdString(hiba) +
                 (SzamlaszamRendben(ceg.bankszla) ? QStringLiteral("\rA fájl nem készült el.") : megadni);
    } else {
        return true;
    }
    ui::MessageBox(QStringLiteral("Üzenetkezelő"), uzenet, ui::Icon::Error, ui::Ok);
    return false;
}

QString TBankiUtalasForm::ChooseOutputFile(const QString& proposed) {
    try {
        // An error while finding the folder is shown, and the empty name returned makes the caller
        // stop as if cancelled.
        const QString folder = QString::fromStdString(AdatszolgMappa(FeldolgozasiEv, bankFolder_));
        // Overwriting is not confirmed here, because AdatszolgFajlokIr asks about it once for the
        // whole set.
        return ui::SaveFileName(QStringLiteral("Célkönyvtár kiválasztása"), folder + proposed,
                                QStringLiteral("Minden fájl (*)"), ui::DontConfirmOverwrite);
    } catch (const std::exception& e) {
        ui::MessageBox(QStringLiteral("Üzenetkezelő"), QString::fromUtf8(e.what()), ui::Icon::Error, ui::Ok);
        return {};
    }
}

void TBankiUtalasForm::BitBtn1Click() {
    BitBtn1->setEnabled(false);
    // Resets the bar and restores the print state on every return, including the early ones.
    os::ScopeGuard vissza([this] {
        ProgressBar1->setValue(0);
        NyomtatasMehet();
    });
    UtalasCeg ceg;
    if (!CegKeres(ceg)) return;
    // The batch is found before the file is asked for: an empty one is said
    // at once, not after the user has chosen a name for nothing.
    std::vector<UtalasTetel> tetelek, kimaradt;
    try {
        tetelek = UtalasTetelek(Text("MaskEdit7"), Date("DateEdit3"));
        kimaradt = Kimaradok(tetelek);
    } catch (const std::exception& e) {
        // No file is chosen yet, so the error box names the proposed file name.
        ui::MessageBox(QStringLiteral("Üzenet"),
                       QString::fromStdString(XmlWriteError(FajlNev(ceg).toStdString(), e.what())),
                       ui::Icon::Error, ui::Ok);
        return;
    }
    AdatszolgIras iras = AdatszolgIras::Ures;
    // A batch of no transfer is no batch: the bank would take it for one sent.
    if (!tetelek.empty()) {
        const QString path = ChooseOutputFile(FajlNev(ceg));
        // A cancelled choice returns without a closing message, so the rows left out are not
        // listed.
        if (path.isEmpty()) return;
        iras = AdatszolgFajlokIr(QStringLiteral("Üzenet"), ProgressBar1,
                                 {{path.toStdString(), [&]() -> std::optional<std::string> {
                                       ProgressBar1->setMaximum(static_cast<int>(tetelek.size()));
                                       std::string bytes = Fajl(ceg, tetelek);
                                       ProgressBar1->setValue(ProgressBar1->maximum());
                                       return bytes;
                                   }}});
    }
    // Those left out are named whether a file was written or not.
    QString kimaradtak;
    for (const UtalasTetel& t : kimaradt) {
        const QString nev = QString::fromStdString(t.nev).trimmed();
        const long long osszeg = Kerekit(static_cast<long double>(t.osszeg));
        // The reason is chosen in order: no account, then a faulty account, else no payee. This
        // mirrors the two tests in Kimaradok.
        if (SzamlaszamUres(t.szamla))
            kimaradtak += QStringLiteral("\rSzámlaszám nélkül kimaradt: %1 %2").arg(nev).arg(osszeg);
        else if (!SzamlaszamRendben(t.szamla))
            kimaradtak += QStringLiteral("\rHibás számlaszámmal kimaradt: %1 %2 (%3)")
                              .arg(nev)
                              .arg(osszeg)
                              .arg(QString::fromStdString(t.szamla).trimmed());
        else
            kimaradtak += QStringLiteral(
                              "\rKedvezményezett nélkül kimaradt (a rendszeres tétel törölve, vagy "
                              "más számlára utal): %1, %2 jogcím, %3, %4")
                              .arg(nev, QString::fromStdString(t.jogcim).trimmed(),
                                   QString::fromStdString(DatumSzoveg(t.kifizetes)))
                              .arg(osszeg);
    }
    // An empty batch leaves `iras` at Ures, so the warning still lists the rows left out. After a
    // failure or kept files, nothing more is shown.
    AdatszolgZaroSzo(iras, QStringLiteral("Üzenet"), QStringLiteral("A küldés befejeződött!") + kimaradtak,
                     QStringLiteral("Nincs utalható tétel, a fájl nem készült el!") + kimaradtak);
}

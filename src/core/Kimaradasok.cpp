#include "core/Kimaradasok.h"

#include <QStringList>
#include <algorithm>

#include "core/DataModule1.h"
#include "core/helpers/Azonositok.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"

void Kimaradas::Dolgozo(const std::string& torzsszam) {
    const auto megvan = [&torzsszam](const auto& d) { return d.first == torzsszam; };
    if (std::any_of(dolgozok.begin(), dolgozok.end(), megvan)) return;
    const std::string nev =
        DM1->TableDolgozo->Lookup("DG_TORZSSZAM", db::Variant(torzsszam), "DG_NEV").ToString();
    dolgozok.emplace_back(torzsszam, nev);
}

QString KimaradasSzoveg(const std::vector<Kimaradas>& okok) {
    QStringList bekezdesek;
    for (const Kimaradas& ok : okok) {
        if (ok.dolgozok.empty()) continue;
        const int n = static_cast<int>(ok.dolgozok.size());
        QStringList sorok{ok.miert.arg(n)};
        for (int i = 0; i < std::min(n, kKimaradtNevek); ++i) {
            const auto& [torzsszam, nev] = ok.dolgozok[static_cast<size_t>(i)];
            sorok << QString::fromStdString(torzsszam + " " + nev).trimmed();
        }
        if (n > kKimaradtNevek) sorok << QStringLiteral("... és további %1 dolgozó").arg(n - kKimaradtNevek);
        bekezdesek << sorok.join('\n');
    }
    return bekezdesek.join(QStringLiteral("\n\n"));
}

bool KimaradasJelzes(const QString& caption, const QString& kesz, const std::vector<Kimaradas>& okok,
                     const QStringList& egyeb) {
    QStringList bekezdesek = egyeb;
    bekezdesek.removeAll(QString());
    if (const QString szoveg = KimaradasSzoveg(okok); !szoveg.isEmpty()) bekezdesek << szoveg;
    if (bekezdesek.isEmpty()) return false;
    ui::MessageBox(caption, kesz + QStringLiteral("\n\n") + bekezdesek.join(QStringLiteral("\n\n")),
                   ui::Icon::Warning, ui::Ok);
    return true;
}

namespace {

Kimaradas Hibasak(const QString& miert, const std::vector<std::pair<std::string, std::string>>& szamok,
                  bool (*hibas)(const std::string&)) {
    Kimaradas k{miert, {}};
    for (const auto& [torzsszam, szam] : szamok)
        if (hibas(szam)) k.Dolgozo(torzsszam);
    return k;
}

}  // namespace

Kimaradas HibasAdoazonositok(const std::vector<std::pair<std::string, std::string>>& torzsszamAdoaz) {
    return Hibasak(QStringLiteral("%1 dolgozó adóazonosító jele hibás (nem egyezik az ellenőrző számjegye), "
                                  "javítandó a dolgozó törzsadatai között:"),
                   torzsszamAdoaz, HibasAdoazonositoJel);
}

Kimaradas HibasTajSzamok(const std::vector<std::pair<std::string, std::string>>& torzsszamTaj) {
    return Hibasak(QStringLiteral("%1 dolgozó TAJ száma hibás (nem egyezik az ellenőrző számjegye), "
                                  "javítandó a dolgozó törzsadatai között:"),
                   torzsszamTaj, HibasTajSzam);
}

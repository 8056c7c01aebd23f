/*
 * Collects, for each reason, the employees that a run left out or left incomplete, without
 * duplicates. It then turns them into one warning box. `Felvett` keeps a set of the numbers
 * already added, so that `Dolgozo` can check duplicates cheaply. `KimaradasSzoveg` builds one
 * paragraph per non-empty reason, and `KimaradasJelzes` shows it together with any extra
 * paragraphs. `Hibasak` feeds a reason from number pairs through a check-digit test.
 */
#include "core/Kimaradasok.h"

#include <QStringList>
#include <algorithm>

#include "core/DataModule1.h"
#include "core/helpers/Azonositok.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"

bool Kimaradas::Felvett(const std::string& torzsszam) {
    // If `dolgozok` has shrunk below the indexed count, the set is rebuilt from scratch.
    if (mutato.felvett > dolgozok.size()) mutato = {};
    // Only the entries added since the last call are indexed. Example: with 3 entries and
    // `felvett` at 1, entries 1 and 2 are inserted and `felvett` becomes 3.
    for (; mutato.felvett < dolgozok.size(); ++mutato.felvett)
        mutato.szamok.insert(dolgozok[mutato.felvett].first);
    return mutato.szamok.count(torzsszam) > 0;
}

void Kimaradas::Dolgozo(const std::string& torzsszam) {
    // A repeated number is ignored, so the first name given is kept.
    if (Felvett(torzsszam)) return;
    dolgozok.emplace_back(
        torzsszam, DM1->TableDolgozo->Lookup("DG_TORZSSZAM", db::Variant(torzsszam), "DG_NEV").ToString());
}

void Kimaradas::Dolgozo(const std::string& torzsszam, const std::string& nev) {
    if (Felvett(torzsszam)) return;
    dolgozok.emplace_back(torzsszam, nev);
}

QString KimaradasSzoveg(const std::vector<Kimaradas>& okok) {
    QStringList bekezdesek;
    for (const Kimaradas& ok : okok) {
        if (ok.dolgozok.empty()) continue;
        const int n = static_cast<int>(ok.dolgozok.size());
        // `%1` is replaced by the full count, not by the number of names listed.
        QStringList sorok{ok.miert.arg(n)};
        for (int i = 0; i < std::min(n, kKimaradtNevek); ++i) {
            const auto& [torzsszam, nev] = ok.dolgozok[static_cast<size_t>(i)];
            // The trimming drops the trailing space when no name was found.
            sorok << QString::fromStdString(torzsszam + " " + nev).trimmed();
        }
        // Example: with 25 employees, 20 lines are listed, followed by "... és további 5 dolgozó".
        if (n > kKimaradtNevek) sorok << QStringLiteral("... és további %1 dolgozó").arg(n - kKimaradtNevek);
        bekezdesek << sorok.join('\n');
    }
    return bekezdesek.join(QStringLiteral("\n\n"));
}

bool KimaradasJelzes(const QString& caption, const QString& kesz, const std::vector<Kimaradas>& okok,
                     const QStringList& egyeb) {
    QStringList bekezdesek = egyeb;
    // Empty paragraphs of `egyeb` are dropped, so a list of empty strings shows no box.
    bekezdesek.removeAll(QString());
    if (const QString szoveg = KimaradasSzoveg(okok); !szoveg.isEmpty()) bekezdesek << szoveg;
    if (bekezdesek.isEmpty()) return false;
    ui::MessageBox(caption, kesz + QStringLiteral("\n\n") + bekezdesek.join(QStringLiteral("\n\n")),
                   ui::Icon::Warning, ui::Ok);
    return true;
}

namespace {

Kimaradas Hibasak(const QString& miert, const std::vector<std::pair<std::string, std::string>>& szamok,
                  bool (*hibas)(const std::string&),
                  const std::unordered_map<std::string, std::string>& nevek) {
    Kimaradas k{miert, {}};
    for (const auto& [torzsszam, szam] : szamok) {
        // The second value of each pair is the one checked. The first value is the employee
        // number.
        if (!hibas(szam)) continue;
        if (const auto nev = nevek.find(torzsszam); nev != nevek.end())
            k.Dolgozo(torzsszam, nev->second);
        else
            k.Dolgozo(torzsszam);
    }
    return k;
}

}  // namespace

Kimaradas HibasAdoazonositok(const std::vector<std::pair<std::string, std::string>>& torzsszamAdoaz) {
    return Hibasak(QStringLiteral("%1 dolgozó adóazonosító jele hibás (nem egyezik az ellenőrző számjegye), "
                                  "javítandó a dolgozó törzsadatai között:"),
                   torzsszamAdoaz, HibasAdoazonositoJel, {});
}

Kimaradas HibasTajSzamok(const std::vector<std::pair<std::string, std::string>>& torzsszamTaj,
                         const std::unordered_map<std::string, std::string>& nevek) {
    return Hibasak(QStringLiteral("%1 dolgozó TAJ száma hibás (nem egyezik az ellenőrző számjegye), "
                                  "javítandó a dolgozó törzsadatai között:"),
                   torzsszamTaj, HibasTajSzam, nevek);
}

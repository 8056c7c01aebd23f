// The closing word of a run that left employees out, or left a cell of
// theirs empty, because a field of their master record is missing: how
// many, why and who, so that such a run is never taken for a complete one.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// The employees a run left out, or left incomplete, for one reason.
struct Kimaradas {
    // The reason as a sentence of the closing box, "%1" standing for the
    // number of employees ("%1 dolgozó bevallása nem készült el, mert ...").
    QString miert;
    std::vector<std::pair<std::string, std::string>> dolgozok;  // number, name

    // Adds the employee once, with his name from the company's employee
    // table (DM1->TableDolgozo, open; the cursor does not move).
    void Dolgozo(const std::string& torzsszam);
    // Adds the employee once, with the name `nev` read beside his number.
    void Dolgozo(const std::string& torzsszam, const std::string& nev);

    // The numbers of `dolgozok` (a list that only grows), so that a long
    // list is not walked for every employee added.
    struct Mutato {
        std::unordered_set<std::string> szamok;
        size_t felvett = 0;  // the entries of `dolgozok` in it
    } mutato = {};

private:
    bool Felvett(const std::string& torzsszam);
};

// How many employees of a reason the box names; the rest are counted.
inline constexpr int kKimaradtNevek = 20;

// The reasons that have employees, each with its count and its employees
// ("number name" a line); empty when nobody was left out.
QString KimaradasSzoveg(const std::vector<Kimaradas>& okok);

// When a reason has employees, or `egyeb` holds a paragraph (a fault of no
// employee's: the declarant's own number): a warning box, captioned
// `caption`, that begins with `kesz`, then `egyeb`, and names them; returns
// true. Otherwise nothing is shown and it returns false, so the caller
// shows its plain closing text.
bool KimaradasJelzes(const QString& caption, const QString& kesz, const std::vector<Kimaradas>& okok,
                     const QStringList& egyeb = {});

// The employees of `torzsszamok` whose tax id, or TAJ number, fails its
// check digit, each named from his record, or as `nevek` (by number, read
// beside the numbers) names him.
Kimaradas HibasAdoazonositok(const std::vector<std::pair<std::string, std::string>>& torzsszamAdoaz);
Kimaradas HibasTajSzamok(const std::vector<std::pair<std::string, std::string>>& torzsszamTaj,
                         const std::unordered_map<std::string, std::string>& nevek = {});

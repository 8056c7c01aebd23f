// The months of an employee already saved in the payroll, and those saved
// before a change that touches them. A month's saved rows keep what they
// were computed from; a change filed later (the employee record, a row of
// another month dated into it) marks them with the modify date and time of
// the payroll rows, which nothing else fills, so the months to compute again
// are told wherever the month is opened or declared. A month computed anew
// is saved from rows without the mark; its rows loaded and saved again keep it.
// A mark a payroll save sets keeps what the month was computed with, so a
// save that brings those rows back takes it back. A payment deleted from a
// month marks the month's other payments, which were settled with it, until
// each is computed anew.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace db {
class Table;
}

// The months (1 to 12) in which the employee has saved payroll rows (codes
// below "800"), from `elso` on, in order.
std::vector<int> SzamfejtettHonapok(const std::string& torzsszam, int elso = 1);

// The months in which the employee's saved rows took his standing item
// `kod`/`sorszam` at an amount other than 0, in order.
std::vector<int> RendszeresTetelHonapjai(const std::string& torzsszam, const std::string& kod,
                                         long long sorszam);

// The months of the employee's saved absences (a leave, a sick leave or a
// time without contribution, by its pay item) whose dates reach into the days
// from `tol` to `ig` (0: without bound), in order: their days are priced
// by what is valid on them.
std::vector<int> TavolletHonapjai(const std::string& torzsszam, double tol, double ig);

// Marks the employee's saved payroll rows (codes below "800") of the months
// as computed before a change that touches them, and takes the mark back
// from those of `visszavont`, writing through `szamfejt`, the payroll table,
// inside the caller's transaction over it: the change and its marks are one
// commit. Raises the database layer's error. The mark of a month keeps what
// `alapok` gives for it, the payroll save's text of the other months' rows
// the month was computed with, which a later save compares; a month without
// one (a change of the employee record) stays marked until it is computed
// anew.
void UjraszamolandoJeloles(db::Table& szamfejt, const std::string& torzsszam, const std::vector<int>& honapok,
                           const std::map<int, std::string>& alapok = {},
                           const std::vector<int>& visszavont = {});

// The employee's months whose saved rows carry the mark, in order.
std::vector<int> UjraszamolandoHonapok(const std::string& torzsszam);

// The field whose value marks a row, and the one that keeps what its month
// was computed with (UjraszamolandoJeloles's `alapok`).
inline constexpr char kJelolesMezo[] = "SF_USERMODIFYDATE";
inline constexpr char kJelolesAlapMezo[] = "SF_TSTR1";

// The field of a marked row that keeps the date of the payment whose
// deletion marked it (empty for any other mark).
inline constexpr char kToroltKifizetesMezo[] = "SF_TDAT1";

// A saved payment of the employee's month deleted (its date `kifizetes`):
// every other payment of the month carries the month's figure less what the
// others held, the deleted one among them, so their rows (codes below "800")
// that carry no mark are marked, keeping that date; a marked row keeps its
// mark. Writes through `szamfejt` inside the caller's transaction, as
// UjraszamolandoJeloles.
void ToroltKifizetesJeloles(db::Table& szamfejt, const std::string& torzsszam, int honap, double kifizetes);
// A payment of that date computed anew and saved carries the month's figure
// less what the others hold: it takes back the marks its deletion left on
// the month's other rows.
void ToroltKifizetesVisszavetele(db::Table& szamfejt, const std::string& torzsszam, int honap,
                                 double kifizetes);

// The payment dates of the employee's month whose saved rows carry the
// mark, in order, by the reason of their mark: each with the date of the
// payment whose deletion marked it (0 for any other mark).
std::map<double, std::vector<double>> UjraszamolandoKifizetesekOkai(const std::string& torzsszam, int honap);

// What the month's payments `kifizetesek`, marked by the deletion of the
// payment of `torolt`, are told: how to compute them anew so the base wage
// is made again (a month's first payment computed gets it).
std::string ToroltKifizetesTanacs(double torolt, const std::vector<double>& kifizetesek);

// The same months, each with what its mark keeps ("" when nothing, or its
// rows keep different texts).
std::map<int, std::string> UjraszamolandoAlapok(const std::string& torzsszam);

// The employees of `tol` to `ig` whose saved rows of the month carry the mark.
std::vector<std::string> UjraszamolandoDolgozok(int honap, const std::string& tol, const std::string& ig);

// The month of a day of the processing year; 1 for a day before it, 13 for
// one after it (no month of the year).
int HonapNapja(double nap);

// The months by name: "május, június".
std::string HonapNevek(const std::vector<int>& honapok);

// What a change that touches saved months says of them.
std::string ErintettHonapokUzenet(const std::vector<int>& honapok);

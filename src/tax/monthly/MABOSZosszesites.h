// "Havi adó/Havi adóbevallás összesített adatok összesítés": the 1908A
// summary of a month and nature rebuilt from the month's 1908M sheets, the
// header from the company register, the cells as sums of the employees'
// pages (some by the employee's declaration code or the page's allowance
// code) in forints and then in thousands.
#pragma once

#include <functional>
#include <string>

#include "platform/db/Table.h"
#include "tax/monthly/MABKeret.h"
#include "tax/monthly/MABTablak.h"

struct MABOSZKellekek {
    int honap = 0;
    std::string jelleg;
    // Progress bar 1 (the 1908M headers) or 2 (the stages) set to `pos`, and
    // its maximum to `max` when >= 0.
    std::function<void(int bar, int pos, int max)> halad;
    // A line for the closing message: the sole trader's name to check.
    std::function<void(const std::string&)> uzenet;
};

// Borrows the tables as the form keeps them: the value sets, the employees
// and the register read-only, the 1908A tables writable, the 1908M tables
// read-only with each header's pages together; MABOSZTablakZarasa gives them
// back as they were found. A failed opening gives back what it borrowed.
void MABOSZTablakNyitasa();
void MABOSZTablakZarasa();

// The sum of a 1908M cell over the current header's pages of every sheet
// that has it. With `mezo` and `muvelet` ("=" or "#") a page counts only when
// its employee is found and the employee's field equals one of the codes
// ("=") or none of them ("#").
long long SzurtCellaOsszeg(const MABKulcs& fej, const std::string& cella,
                           const std::vector<std::string>& kodok = {}, const std::string& mezo = {},
                           const std::string& muvelet = {});
// The same, counting a page when its own `lapMezo` is one of the codes.
long long AdokedvCellaOsszeg(const MABKulcs& fej, const std::string& cella,
                             const std::vector<std::string>& kodok, const std::string& lapMezo);

// The three counting queries. Each shows its own failure ("Üzenet") and then
// raises it, so the run ends instead of storing 0 as if it had counted.
int DarabszamMegallapit(int honap, const std::string& jelleg);
int NyugdijMellettDarab(int honap, const std::string& jelleg);
long long EvesOsszeg(const std::string& tabla, const std::string& mezo, const std::string& jelleg);

enum class MABOSZEredmeny { Kesz, NincsAdat, NincsAdatRegiTorolve };
// Rebuilds the 1908A rows of the month and nature in one transaction.
// Without 1908M headers there is nothing to total: the month's old 1908A
// rows are deleted (NincsAdatRegiTorolve; NincsAdat when there were none).
// Raises on any failure, leaving the old rows.
MABOSZEredmeny MABOSZOsszesit(const MABOSZKellekek& k);

// A total of the month's 1908A that is not what the 1908M sheets of the
// month and nature give now: its place ("1908-02-01 lap 70C", or a count of
// the header) and both values.
struct MABOSZElteres {
    std::string hely;
    long long osszesites = 0, lapokbol = 0;
};
// Makes the month's summary anew in memory, as MABOSZOsszesit would, and
// compares each stored total that the sheets alone give (the sums, their
// totals and thousands, the counts) with it; an empty cell, a missing row or
// header counts as 0. Empty when the summary adds up to the sheets. Needs
// the tables of MABOSZTablakNyitasa; the stored rows are only read. Raises
// as the run does (a count that fails, a sum its cell cannot hold).
std::vector<MABOSZElteres> MABOSZElteresek(int honap, const std::string& jelleg);

class TMABOSZosszesitesForm : public TMABKeretForm {
    Q_OBJECT
public:
    explicit TMABOSZosszesitesForm(QWidget* parent = nullptr);
    ~TMABOSZosszesitesForm() override;

protected:
    void Inditas() override;

private:
    bool closed_ = false;
};

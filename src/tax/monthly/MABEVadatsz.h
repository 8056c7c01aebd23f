// "Havi adó/EV havi adóbevallás adatszolgáltatás": the sole trader's own
// return of one or more months as a form-import file, straight from the
// owner's payroll rows: the owner's data, the contribution bases and amounts,
// and the periods without contribution.
#pragma once

#include <string>
#include <vector>

#include "tax/monthly/MABKeret.h"

class QListWidget;

struct EVKellekek {
    int m1 = 0, m2 = 0;     // first and last month
    bool egyHonap = false;  // both month fields hold the same text
    std::string torzsszam;  // the owner
    std::string fajl;
    // The months without payroll rows of the owner that the user agreed to
    // leave out of the return of the period (those he was asked about).
    std::vector<int> kihagyottHonapok = {};
};

// "A kezdő hónap nem lehet későbbi, mint a záró hónap!"
extern const char* const kEVForditottIdoszak;

// The months of the period in which the owner has no payroll row, in order.
std::vector<int> EVSzamfejtesNelkuliHonapok(const EVKellekek& k);
// "A vállalkozónak nincs számfejtése a következő hónapokban: 04, 05, 06."
std::string EVSzamfejtesNelkuliSzoveg(const std::vector<int>& honapok);

// "<company>EV_<m1>_<m2>_<nature>.xml", months in two digits.
std::string EVFajlNev(const std::string& cegKod, const std::string& m1, const std::string& m2,
                      const std::string& jelleg);

// The owner's sum of a payroll field of a pay item over the months.
double EvJogcimOsszeg(const EVKellekek& k, const std::string& jogcim, const std::string& mezo);

// Writes the return for the company located in the register and the owner
// located among the employees; the file whole or not at all (raises, also
// without the value-set row of the minimum wage). A first month after the
// last, a period without any row of the owner, or one whose months without
// his rows, read as it writes, are not `kihagyottHonapok` (another
// workstation saved or deleted one since the user was asked), raises before
// anything is written.
// Returns a line for each period without contribution that does not fit the
// form's fourteen rows, then one for each payment date of the owner's rows
// of the months outside the year's payment dates, which no cell counts
// (nor a month: a month of only such rows has no payroll).
std::vector<std::string> EVAdatszolgaltatasIras(const EVKellekek& k);

class TMABEVadatszForm : public TMABKeretForm {
    Q_OBJECT
public:
    explicit TMABEVadatszForm(QWidget* parent = nullptr);
    ~TMABEVadatszForm() override;

    QLabel* Label2 = nullptr;  // "-tól"
    QLineEdit* MaskEdit2 = nullptr;
    QLabel* Label3 = nullptr;  // "-ig"
    QLabel* Label4 = nullptr;
    QLineEdit* MaskEdit3 = nullptr;  // the owner
    QLabel* Label5 = nullptr;        // the owner's name
    QLabel* Label10 = nullptr;
    QLineEdit* Edit5 = nullptr;  // CG_EVADOAZ
    QLabel* Label11 = nullptr;
    QLineEdit* Edit6 = nullptr;  // CG_ALKMINADATSZ
    QLabel* Label12 = nullptr;
    QLineEdit* Edit7 = nullptr;  // CG_TEAOR
    QLabel* Label13 = nullptr;
    QLineEdit* Edit8 = nullptr;  // CG_FOTEV
    QListWidget* ListBox1 = nullptr;

protected:
    std::string FajlNev(const std::string& cegKod) override;
    bool Indithato() override;
    void HonapBetoltes() override;
    void Inditas() override;
};

// What the wage transfer files of the banks share: the payees (one transfer
// per saved payroll row of a pay item and payment date with a positive
// amount and an account), the output folder and its save dialog, and writing
// the file whole or not at all with the run's messages: no file when no row
// can be sent, and one already there replaced only when the user agrees.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "core/ListaKeret.h"
#include "core/helpers/UtalasCimzett.h"

// One transfer: a payroll row with its employee.
struct UtalasTetel {
    std::string torzsszam;  // DG_TORZSSZAM
    double osszeg = 0;      // SF_OSSZEG
    std::string szamla;     // SF_SZAMLA, as stored on the row
    std::string nev, irsz, varos, kozter, hazsz;
    // The payee of the standing item that made the row (a bailiff of a
    // garnishment) and his address; a blank name: none.
    std::string kedvezmenyezett, kedvIrsz, kedvVaros, kedvUtcaHazsz;
    // A standing item's row whose payee is known no more (saved before rows
    // kept it, and its item since deleted or given another account): no
    // bank may carry it. The pay item and payment date name it.
    bool cimzettNelkul = false;
    std::string jogcim;    // SF_JCKOD
    double kifizetes = 0;  // SF_KIFIZDAT

    // The row pays a beneficiary, not the employee: every layout names him
    // as the payee (a wage row names the employee).
    bool Kedvezmenyezettnek() const;
};

// The company of the payroll table.
struct UtalasCeg {
    std::string bankszla;  // CG_BANKSZLA
    std::string nev;       // CG_NEV
};

// The payees of a pay item and payment date, by employee id. A standing
// item's row pays the payee it keeps; one saved before rows kept him pays
// the item's beneficiary while the item is there with the row's account
// (TableRJogcim open), else it is marked cimzettNelkul.
std::vector<UtalasTetel> UtalasTetelek(const QString& jogcim, double kifizetes);

// Takes the rows without a usable account (none, or not SzamlaszamRendben)
// or without a known payee out of `tetelek` (no bank can carry them) and
// gives them back in their order.
std::vector<UtalasTetel> Kimaradok(std::vector<UtalasTetel>& tetelek);

// The parameter form the three bank files share: the pay item, the payment
// date and the bank's own fields; "Küldés" writes the file.
class TBankiUtalasForm : public ListForm {
    Q_OBJECT
public:
    TBankiUtalasForm(ListDecl decl, std::string bankFolder, QWidget* parent);

    // The selected company; false after "Hiba történt...", or after naming
    // its missing or wrong account (every layout carries the payer's account),
    // or a 24-digit one the layout's 16 digits cannot carry whole.
    bool CegKeres(UtalasCeg& ceg);
    // The save dialog in the bank's folder (made when missing; it asks
    // nothing about a file already there: the writer does); the path
    // chosen, or empty (cancelled, or the folder's error shown).
    QString ChooseOutputFile(const QString& proposed);

protected:
    void BitBtn1Click() override;
    // The file's proposed name and bytes for the payees.
    virtual QString FajlNev(const UtalasCeg& ceg) = 0;
    virtual std::string Fajl(const UtalasCeg& ceg, const std::vector<UtalasTetel>& tetelek) = 0;
    // The layout carries the payer's account in 16 digits.
    virtual bool CegSzamla16() const { return false; }

private:
    std::string bankFolder_;
};

// Date defaults of the forms: today in the processing year, plus some days.
ParamDefault MaiNap(int plusDays = 0);
// The pay item (MaskEdit7) and the payment date (DateEdit3) every bank form starts with.
std::vector<ParamField> UtalasMezok();

// The row dialog of the payroll form: adds a row to the run's working set or
// changes the current one, editing MemoryData1's record in place. The amount
// follows the pay item's formula as soon as the code, days, hours or
// percentage are known, and the bases follow the amount. The dialog never
// posts: the form takes the record on OK and recalculates.
#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "payroll/engine/ItemAmounts.h"

class QLabel;
class QScrollArea;
class QLineEdit;
class QPushButton;
class TDBEdit;
class TDBDateEdit;

class TUjJogcimForm : public QDialog {
    Q_OBJECT
public:
    // `run` is the open run; the dialog reads a copy with its year-to-date
    // totals summed.
    explicit TUjJogcimForm(const payroll::PayrollRun& run, QWidget* parent = nullptr);
    ~TUjJogcimForm() override;

    // 0 add, 1 modify (the current record of MemoryData1).
    void UjJogcimBeallit(int mode);
    // The tax and contribution bases of the record from its amount.
    void AlapSzamitas();
    void Frissit();
    // The code edit's exit: the row appended and filled.
    void KodKilepes();
    void SzerkesztesExit(QWidget* sender);
    bool FormCloseQuery();
    // OK of a row whose pay item is an absence (contribution code above
    // "00"): both dates of its period are given, or a message and false.
    bool IdoszakMegadva();
    // OK of a row that would pay 0 Ft: an item paid by its typed amount
    // (kinds 0 and 8) with days or hours and no amount, or one priced by
    // them (kinds 1, 2, 3 and 10) with neither; absences (contribution code
    // above "00") and informational items (category "0") aside. Asked, and
    // on "Nem" back to "Összeg" or "Nap" where the figure is missing.
    bool OsszegMegadva();

    QLineEdit* Edit1 = nullptr;          // code
    QLabel* Label1 = nullptr;            // the pay item's name
    TDBEdit* DBEdit3 = nullptr;          // SF_NAP
    TDBEdit* DBEdit4 = nullptr;          // SF_ORA
    TDBEdit* DBEdit7 = nullptr;          // SF_SZAZALEK
    TDBEdit* DBEdit2 = nullptr;          // SF_OSSZEG
    TDBEdit* DBEdit5 = nullptr;          // SF_SZHASZAZLEV
    TDBDateEdit* DBDateEdit1 = nullptr;  // SF_TOL
    TDBDateEdit* DBDateEdit2 = nullptr;  // SF_IG
    TDBEdit* DBEdit8 = nullptr;          // SF_MHKOD
    QLabel* Label2 = nullptr;            // the workplace's name
    TDBEdit* DBEdit9 = nullptr;          // SF_MUNKSZAM
    TDBEdit* DBEdit10 = nullptr;         // SF_GYUJTO
    TDBEdit* DBEdit11 = nullptr;         // SF_ADOALAP
    TDBEdit* DBEdit13 = nullptr;         // SF_JARALAP
    TDBEdit* DBEdit12 = nullptr;         // SF_SZAMLA
    QLabel* Label17 = nullptr;           // what the row does to the base-wage row
    QScrollArea* NoteArea = nullptr;     // Label17's place: it scrolls only beyond the screen
    QPushButton* BitBtn1 = nullptr;      // OK
    QPushButton* BitBtn2 = nullptr;      // Mégsem

    double VallalkozoMinAlap = 0;
    double VallalkozoSzamoltAlap = 0;
    double VallalkozoNyugKotOsszeg = 0;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    bool Vallalkozo() const;
    const payroll::FieldValues* Item() const;
    // The formula's amount of the record as it stands.
    void Osszeg();
    void SetEditsEnabled(bool on);
    void Bind();
    void DateExit(TDBDateEdit* edit);
    // "Óra" follows the days and the dates (each day's hours under its own
    // version, HoursOfRow) while it holds the dialog's own figure: hours
    // typed by hand stay. Whether it changed.
    bool FollowHours();
    // Label17: how the base-wage rows follow the row as it stands, and the
    // working days the month would still pay twice.
    void Napok();
    // The note shows whole: the dialog grows with it as far as the screen
    // lets it, and the note scrolls beyond that.
    void FitNote();

    payroll::PayrollRun run_;
    payroll::ItemBases bases_;
    int edited_ = -1;                 // the changed row of run_'s working set; -1 for a new one
    std::optional<double> ownHours_;  // what the dialog put into "Óra" last; none once typed over
    std::vector<TDBEdit*> edits_;
    bool shown_ = false;
};

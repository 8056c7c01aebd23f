// Brought-forward amounts of an employee: a line per pay item from code "800"
// for a month and a date, amounts typed in the grid, the non-zero lines saved
// as payroll rows numbered from 8001 in one transaction. Payroll rows below
// "800" are never touched.
#pragma once

#include <QDialog>
#include <string>

#include "core/RecordForm.h"
#include "core/TableLoan.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TCurrencyEdit;
class TDateEdit;
class TKivalasztForm;
namespace ui {
class DatasetGrid;
}

// The default date of the lines: the 3rd of the month after `month` in the
// year the text names (December's next is January of the next year); 0 when
// the text is no year.
double HozottAlapDatum(const std::string& yearText, int month);

// Rögzítés, Mégsem, Kilépés (Esc) and the close questions are the record
// frame's; an open set of lines counts as a record being typed.
class THozottAdatokForm : public QDialog, public RecordFrame {
    Q_OBJECT
public:
    explicit THozottAdatokForm(QWidget* parent = nullptr);
    ~THozottAdatokForm() override;

    void FormShow();
    void FormClose();
    void Frissit();
    void GombLetilt();
    void GombEngedelyez();
    void Adatbeker();
    void SzerkesztesKeyDown(QWidget* sender, int key);
    void Mehet();
    void SzerkesztesExit(QWidget* sender);
    void BitBtnClick(int tag);
    void AlapDatum();
    void Postazas() override { Rogzites(); }
    void Megsem() override { EndSet(); }

    TCurrencyEdit* CurrencyEdit1 = nullptr;
    TDateEdit* DateEdit1 = nullptr;
    QLineEdit* MaskEdit4 = nullptr;
    QLabel* Label4 = nullptr;  // the employee's name
    ui::DatasetGrid* DBGrid1 = nullptr;
    QPushButton* BitBtn11 = nullptr;  // Rögzítés
    QPushButton* BitBtn9 = nullptr;   // Mégsem
    QPushButton* BitBtn10 = nullptr;  // Kilépés

    bool SzamfejtesFolyamatban = false;
    bool IndulasKerve = false;

protected:
    bool Typing() const override { return SzamfejtesFolyamatban; }
    void CloseForm() override { reject(); }
    QString ExitQuestion() const override;
    // Closing empties the lines itself.
    void Interrupted() override {}

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void Rogzites();
    // Run under the save's lock on the payroll table, which the delete of an
    // employee or a pay item takes too: the message of a code another
    // workstation deleted since the lines were opened, the employee's or
    // that of a line to be saved (made the current line); empty when none.
    QString DeletedCode(const std::string& employee);
    void EndSet();

    TKivalasztForm* pick_ = nullptr;
    bool leavingPicked_ = false;  // the focus-out of a picked edit is not its exit
    bool shown_ = false;
    bool closed_ = false;
    TableLoan tables_;
};

// The payslip layout: the work table of the payslip one row per line, each
// employee on a new page with the workplace, payment place, month and date
// in the header, closed by the receipt and the banknote split of the payable.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/ListaKeret.h"
#include "payroll/HonapDolgozoja.h"
#include "platform/db/Table.h"
#include "platform/report/Report.h"

class TList_BerlapQRForm {
public:
    TList_BerlapQRForm();

    // The options: monthly payslip (no payment date, no "Alap" column, no
    // denominations), the receipt's date line, the current date in the header.
    void Beallit(bool havi, bool atvetelDatuma, bool listaDatum);

    report::Report QuickRep1;
    report::Band* QRBand1;       // page header
    report::Band* QRBand2;       // one work-table row
    report::Band* QRChildBand1;  // receipt
    report::Band* QRChildBand2;  // denominations
    ListHeader Fejlec;
    report::Control *Munkahely, *KifizetoHely, *DolgozoKod, *DolgozoNev, *Honap, *KifizDatCimke, *KifizDat;
    report::Control *ThJc, *ThMegn;
    std::array<report::Control*, 6> Th;
    report::Control* Vonal;  // closes a block
    report::Control *Atvetel, *AtvetelDatumCimke, *AtvetelDatumVonal;
    std::array<report::Control*, 14> CimletCimke, CimletDarab;

    long long Kifizetendo = 0;  // the employee's payable, kept from its payable row to its end row

    void QuickRep1BeforePrint();
    void QRBand1BeforePrint();
    void QRBand2BeforePrint();
    void QRBand2AfterPrint();

private:
    // The employee's record as the version valid in the payslip's month holds
    // it; empty for an employee no longer in the table.
    payroll::FieldValues Dolgozo(const std::string& kod, int honap);

    // The work table's fields the row band reads, found once for a print:
    // the band prints every row of every payslip.
    db::Field *blokk_ = nullptr, *sor_ = nullptr, *thJc_ = nullptr, *thMegn_ = nullptr;
    std::array<db::Field*, 6> th_{};

    bool havi_ = false;
    bool atvetelDatuma_ = false;
    // Read once for a print: the history and an employee table of its own.
    std::optional<HonapDolgozoja> valtozatok_;
    std::unique_ptr<db::Table> dolgozok_;
};

// The layout of "Munkaidő kedvezmény összesítő": two lines per employee and
// payment date of Query1 from that employee's payroll rows of that date.
#pragma once

#include <QString>
#include <string>

#include "core/ListaKeret.h"
#include "platform/report/Report.h"

class TList_MunkidoKedvOsszQRForm {
public:
    TList_MunkidoKedvOsszQRForm();

    QString Idoszak;  // "2019. 3 - 5. ho"

    report::Report QuickRep1;
    ListHeader QRBand1;
    double AlapOssz = 0, OsszegOssz = 0;

private:
    void QuickRep1BeforePrint();
    void DetailBeforePrint();
    // What a line prints: its first payroll row's texts and the sums of its
    // rows of the employer's pension contribution (390).
    struct Sor {
        QString torzsszam, nev, kifizDat;
        double alap = 0, osszeg = 0;
    };
    Sor sor_;
};

// The leave list's layout: a page per workplace (DM1->Query1) and a line per
// employee of its payroll rows.
#pragma once

#include "core/ListaKeret.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

class TList_SzabQRForm {
public:
    TList_SzabQRForm();

    report::Report QuickRep1;
    ListHeader Fejlec;

    // The current employee line.
    struct Sor {
        QString torzsszam, nev, munkahely, szabKeret, betegKeret;
        long long szabadsag = 0, betegszabadsag = 0;  // days taken; corrections may be negative
    };
    Sor Sor;
    // The current workplace's payroll rows (SF_DGMHKOD), in the table's order.
    db::Query Sorok;

    void QuickRep1BeforePrint();
    void QRSubDetail1BeforePrint();
};

// The leave days (SF_NAP) of the employee of the payroll rows' current row,
// summed by the leave type of the pay item ("1" annual, "2" sick), from that
// row on while the employee stays the same; leaves the rows on the next
// employee's first row (or at their end).
void SzabadsagNapok(db::Dataset& sorok, long long& szabadsag, long long& betegszabadsag);

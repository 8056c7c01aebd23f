// The layout of "Jogcím összesítő" ("Bérösszesítő"): the pay items with
// their sums (Query1) and the rows of the current item (Query2), chained.
#pragma once

#include <QString>

#include "core/ListaKeret.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

class TList_JogcimOsszQRForm {
public:
    TList_JogcimOsszQRForm();

    // Sets the two statements and the options before the preview.
    void Beallit(const ListSql& jogcimek, const ListSql& sorok, bool tetelesen, bool listaDatum);
    // Closes the queries and clears their statements.
    void Bezar();

    JogcimParameterek Parameterek;

    // One connection for the chained queries: the files are attached and
    // the statements prepared once, not for each row of the outer query.
    db::Session Kapcsolat{2048};
    db::Query Query1, Query2;
    report::Report QuickRep1;
    ListHeader QRBand1;
    report::Band* QRSubDetail1 = nullptr;  // a row of the item

private:
    bool tetelesen_ = false;
};

// The layout of the payment list with deductions: employees (Query3), their
// payment dates (Query1) and the employee's rows of the months (Query2),
// chained; a line per payment date with the eight column sums, employee and
// grand totals.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "core/ListaKeret.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

class TList_KifizJarulQRForm {
public:
    TList_KifizJarulQRForm();

    // The headings and the pay items each column sums.
    struct Oszlop {
        const char* cim;
        std::vector<std::string> kodok;
    };
    static const std::array<Oszlop, 8> Oszlopok;

    // Sets the three statements and the options before the preview.
    void Beallit(const ListSql& dolgozok, const ListSql& datumok, const ListSql& sorok, bool tetelesen,
                 bool listaDatum);
    // Closes the queries and clears their statements.
    void Bezar();

    struct Parameterek {
        QString honap, munkahely, dolgozo;
    };
    Parameterek Parameterek;

    // One connection for the chained queries: the files are attached and
    // the statements prepared once, not for each row of the outer query.
    db::Session Kapcsolat{2048};
    db::Query Query1, Query2, Query3;
    report::Report QuickRep1;
    ListHeader Fejlec;
    report::Band* QRSubDetail1 = nullptr;  // a payment date
    report::Control* KifizDatumCim = nullptr;
    report::Control* OsszesenCim = nullptr;

    std::array<long long, 8> Sor{};  // the payment date's rounded sums
    std::array<AmountTotal, 8> Dolgozo, Mind;
    // The employee's column sums by payment date, read once for all his
    // dates: a date's own query would walk his whole range of months again.
    std::map<double, std::array<double, 8>> Datumonkent;
    // The employee's payment dates, each once and in order: a line each.
    std::vector<double> Datumok;

    void QuickRep1BeforePrint();
    void DetailBeforePrint();
    void QRSubDetail1BeforePrint();

private:
    bool tetelesen_ = false;
    size_t datum_ = 0;  // the line being printed, in Datumok
};

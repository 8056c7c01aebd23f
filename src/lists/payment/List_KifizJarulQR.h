// The layout of the payment list with deductions: employees (Query3), and
// the payment dates (Query1) and rows of the months (Query2) of them all, read
// once before the first employee is printed; a line per payment date with the
// eight column sums, employee and grand totals.
#pragma once

#include <array>
#include <map>
#include <string>
#include <unordered_map>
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

    // One connection for the three queries, its cache SQLite's own: each
    // page is read once.
    db::Session Kapcsolat{2048};
    db::Query Query1, Query2, Query3;
    report::Report QuickRep1;
    ListHeader Fejlec;
    report::Band* QRSubDetail1 = nullptr;  // a payment date
    report::Control* KifizDatumCim = nullptr;
    report::Control* OsszesenCim = nullptr;

    std::array<long long, 8> Sor{};  // the payment date's rounded sums
    std::array<AmountTotal, 8> Dolgozo, Mind;
    // An employee's payment dates, each once and in order (a line each), and
    // his column sums by payment date.
    struct Adat {
        std::vector<double> datumok;
        std::map<double, std::array<double, 8>> osszegek;
        // While reading: his rows of each month's date not yet found outside
        // the workplace range.
        std::map<std::pair<int, double>, long long> bent;
    };
    // The listed employees' by employee: two statements for the whole list,
    // none for each employee.
    std::unordered_map<std::string, Adat> Adatok;

    void Beolvas();
    void QuickRep1BeforePrint();
    void DetailBeforePrint();
    void QRSubDetail1BeforePrint();

private:
    bool tetelesen_ = false;
    const Adat* adat_ = nullptr;  // the employee being printed
    size_t datum_ = 0;            // the line being printed, in his dates
};

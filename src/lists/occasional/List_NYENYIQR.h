// The insurance record sheet: a page per employee of DM1->Query1, its sums,
// service days and absence lines from his rows of the payroll table, and the
// closing part once per sheet.
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ListSql.h"

#include "platform/report/Report.h"

class MegbizasiHonapok;

class TList_NYENYIQRForm {
public:
    TList_NYENYIQRForm();
    ~TList_NYENYIQRForm();

    report::Report QuickRep1;
    double Minimalber = 0;  // monthly, value set "32"; above 0 (the form checks it)

    struct Adatok {
        QString szulDatum, taj, nev, szuletesiNev, anyjaNev, szulHely, neme, jogviszony, lakcim;
        QString penztarNev, penztarKod, tagsagKezdete, tagsagVege;
        QString tol, ig;  // "MM/DD"
        double levont = 0, alap = 0, jutalom = 0;
        long long szolgalatiNapok = 0;
        QString feor, munkakor;
        // The weekly hours of the versions valid in the insured months, a
        // line for each run of months with the same hours.
        struct Munkaido {
            QString hetiOra, tol, ig;
        };
        std::vector<Munkaido> munkaidok;
    };
    Adatok Adat;
    // The absence line being printed.
    struct Tavollet {
        QString jogcim, nev, jarulekKod, tol, ig;
    };
    Tavollet Tavol;
    Adatok::Munkaido Munkaido;  // the working-time line being printed
    bool ZaroResz = false;      // the closing part of the sheet has printed

    void QuickRep1BeforePrint();
    void QRBand3BeforePrint();
    bool QRSubDetail1NeedData();
    bool MunkaidoNeedData();

private:
    // The pay items' fields the sheets read, once for a printing.
    const KodTabla& Jogcimek();
    std::optional<KodTabla> jogcimek_;
    // A payroll row of the sheet's employee, the fields the sheet reads.
    struct Sor {
        QString jogcim, tol, ig;
        double osszeg = 0, jaralap = 0;
        long long nap = 0;
        int honap = 0;
        std::string nev;  // SF_JCNEV, the pay item's name the row was computed with
    };
    class Sorok;
    // The employees' rows: those of the items the sheets sum or show read
    // for the printing in one statement; a commission contract's year,
    // read whole, through the table's key for each such sheet.
    std::unique_ptr<Sorok> sorok_;
    // A commission contract's months, judged as the payroll run did.
    std::unique_ptr<MegbizasiHonapok> megbizasok_;
    std::vector<Sor> sorai_;
    // The rows that suspend the insurance: a day without contribution,
    // insured and not a child-care benefit drawn beside work by the version
    // valid on it; a dated row by its stretches within the year.
    std::vector<Sor> szunetelesek_;
    size_t tavolSor_ = 0;     // the next suspension line
    size_t munkaidoSor_ = 0;  // the next working-time line
};

// Calendar days of service time: `napok` insured days of the year, `mentes`
// of them without contribution-bearing pay, `alap` the pension base and
// `minimalber` the monthly minimum wage (above 0) of a year of `evNapjai`
// days. Never below 0; a base of 0 gives 0.
long long SzolgalatiNapok(long long napok, long long mentes, double alap, double minimalber, int evNapjai);

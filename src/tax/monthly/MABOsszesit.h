// The 1908M totals run: rebuilds a month's declarations of one nature for a
// range of employees from the payroll rows, in one transaction over MAB00
// and the eleven sheet tables, so a failed run leaves them all as they were.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tax/monthly/MABLapszamitas.h"

// What the run's checks found wanting in an employee's master record: the
// first three leave him without a declaration, the others leave his pages
// wrong or a cell of them empty, or (Ujraszamolando, ToroltKifizetes) declare
// a month saved before a change that touches it. The insurance findings and
// the merge of two people contradict the master data without changing the
// declaration.
// From Eltartottak on, an allowance his sheets claim lacks the records it
// rests on (MABIgazolasok.h).
enum class MABHiany {
    Adoazonosito,
    AlkMin,
    JogvSorsz,
    NyugdijasKod,
    NemNyugdijas,
    MegbizasBiztositott,  // a commission contract at or above the insurance limit, its contributions off
    NyugdijasJarulekai,   // a pensioner with a contribution or the social contribution tax on
    Feor,
    Ujraszamolando,            // the month's rows were saved before a change that touches them
    ToroltKifizetes,           // the month's other payments were settled with one deleted since
    KetSzemelyOsszevonva,      // merged under one tax id with another whose name, birth or TAJ differs
    Eltartottak,               // fewer beneficiary dependants on 1908-05 than claimed
    BeszamitoEltartottak,      // fewer dependants counted only
    Tarsigenylo,               // a shared family allowance without the spouse or partner
    ElsoHazasHazastars,        // a first-marriage allowance without the spouse
    HozzatartozoAdoazonosito,  // a relative declared without tax id
    EltartottJogosultsag,      // a dependant declared without entitlement
    FogyatekossagKezdete,      // a disability allowance without the start of the disability
    FogyatekossagIdoszaka,     // a disability allowance in a month the disability does not touch
    SzhaKedvKod,               // a social contribution tax allowance without its legal title
    SzhaKedvKodIsmeretlen,     // a social contribution tax allowance under a code the engine lacks
    HibasAzonosito,            // the employee's tax id or TAJ number fails its check digit
    HozzatartozoHibasAdoaz,    // a relative's tax id fails its check digit
    EkhoNemValasztott,         // an EKHO base (282A) for one whose record does not choose the EKHO
    EgyszerusitettDatum,       // a simplified employment row (281A) without its dates: not on 1908-13
    BevallatlanOsszeg,         // a row to transfer that reached no cell, or one placed on a computed cell
    KozteherFoglNelkul,        // a simplified employment charge (281B) without its employment (281A)
    HonapKozbeniValtozas,      // a change inside the month the declaration does not follow by days
};

// The fields of the master record without which an employee gets no
// declaration (an empty text counts as missing); messages name them with
// DolgozoMezoje.
struct MABKotelezoMezo {
    const char* mezo;
    MABHiany hiany;
};
const std::vector<MABKotelezoMezo>& MABKotelezoMezok();

struct MABOsszesitKellekek {
    int honap = 0;        // 1..12
    std::string tol, ig;  // first and last registration number
    std::string jelleg;
    // A line of the form's message list.
    std::function<void(const std::string&)> uzenet;
    // The same findings by employee, each with its line of the list.
    std::function<void(MABHiany, const std::string& torzsszam)> hiany;
    // Progress bar 1 or 2 set to `pos` (and its maximum to `max` when >= 0).
    std::function<void(int bar, int pos, int max)> halad;
};

// The run's month as the routines read it: its number, first and last day.
MABHonap MABHonapja(int honap);

// Borrows the tables of the run as the form keeps them: the declaration
// tables writable and in header-key order, the others read-only;
// MABTablakZarasa gives them back as they were found. A failed opening gives
// back what it borrowed.
void MABTablakNyitasa();
void MABTablakZarasa();

// Runs the totals; raises on any failure after putting every table back.
// Returns the number of employees whose declaration it built.
int MABOsszesit(const MABOsszesitKellekek& k);

// The company's sole-trader tax id (CG_EVADOAZ, trimmed; empty when it is not
// a sole trader). The employee of that tax id is the owner, declared on his
// own return (the 1958) rather than on the 1908.
std::string CegEVAdoazonosito();

// Whether the employee of that tax id (DG_ADOAZ) is the owner of the company
// whose sole-trader tax id is evAdoaz (CegEVAdoazonosito); blanks around his
// tax id do not make him somebody else.
bool EVTulajdonos(const std::string& adoaz, const std::string& evAdoaz);

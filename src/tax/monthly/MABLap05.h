// The step of the sheet pass that declares the employee's spouse and
// dependants: the spouse of the first-marriage allowance on 1908-04, the
// co-claimant of the family allowance and the dependants on 1908-05.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Query.h"
#include "tax/monthly/MABLapszamitas.h"

// What the sheets take of a dependant, as its record holds it.
struct MABHozzatartozo {
    std::string kapcsolat, eltmin, jogosultJogc;
    double tol = 0, ig = 0;            // the relation: from, to (0 when open)
    db::Variant adoaz, nev, kapcsTol;  // copied to the sheets as they are
};

// The dependants of a pass's employees, read through its connection a block
// of dependants ahead in the byte order of the employees' numbers (the order
// the pass takes them): not one statement an employee. An employee before
// the block read last is read again from him on.
class MABHozzatartozok {
public:
    explicit MABHozzatartozok(db::Session* kapcsolat) : kapcsolat_(kapcsolat) {}
    // The employee's dependants in the order they were written.
    std::vector<MABHozzatartozo> Dolgozoe(const std::string& torzsszam);

private:
    bool Blokkban(const std::string& torzsszam) const;
    db::Session* kapcsolat_;
    bool olvasott_ = false;
    // The block holds every dependant of the numbers from tol_ up to ig_
    // (not included; none: to the last).
    std::string tol_;
    std::optional<std::string> ig_;
    std::map<std::string, std::vector<MABHozzatartozo>> blokk_;
};

void Lap05Szamitas(MABFejMunka& munka);

// The employee record a paper about a month reads (the 1908M, the payslip,
// the income certificate's month rows): the version valid in the month, as
// the month's payroll run reads it (payroll::RecordOfMonth), so the paper
// comes out the same before and after later versions are filed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "payroll/engine/FieldValues.h"

namespace db {
class Dataset;
class Query;
class Session;
class Table;
}  // namespace db

class HonapDolgozoja {
public:
    // Over the current company's history of employee versions; a company
    // without one has every record valid in every month. An employee's
    // versions are read through the history's index on his number, once,
    // and only for a month or day his current record does not cover.
    HonapDolgozoja();
    ~HonapDolgozoja();

    // The current row of `dolgozo` (an employee table) as the version valid
    // in month `honap` of the processing year holds it; a field no version
    // holds reads as today. The dates of entry and leaving are today's; a
    // month that is none (0) reads the record as it stands.
    payroll::FieldValues Honapja(const db::Dataset& dolgozo, int honap) const;
    // Honapja's value of one field, for a paper that asks about many months
    // of one employee: his current row `most` read once (Jelenlegi).
    payroll::FieldValues Jelenlegi(const db::Dataset& dolgozo) const { return olvaso_.Read(dolgozo); }
    db::Variant HonapMezoje(const db::Dataset& dolgozo, const payroll::FieldValues& most, int honap,
                            const std::string& mezo) const;
    // The same for the version valid on day `datum` (a day number): a page
    // about a part of a month (an insured period) reads it.
    payroll::FieldValues Napja(const db::Dataset& dolgozo, double datum) const;
    // The days after `tol` up to `ig` (day numbers) whose version of
    // `dolgozo` differs from the day before's in one of `mezok`, in order:
    // with payroll::InsuranceFields(), the parts of a month a paper declares
    // each under its own version begin on them.
    std::vector<double> Valtozasai(const db::Dataset& dolgozo, double tol, double ig,
                                   const std::vector<std::string>& mezok) const;

    // The employee's earlier versions in filing order, as the history holds
    // them (as a payroll run reads them); nullptr: none.
    const std::vector<payroll::FieldValues>* Elozmenyei(const std::string& torzsszam) const;

private:
    // The version of month `honap` where it is not `most` (the current row).
    std::optional<payroll::FieldValues> Valtozata(const db::Dataset& dolgozo,
                                                  const payroll::FieldValues& most, int honap) const;
    // The fields the history does not hold read as `most` holds them.
    void Kiegeszit(payroll::FieldValues& v, const db::Dataset& dolgozo,
                   const payroll::FieldValues& most) const;
    // An employee's versions, a statement kept prepared for the run; none: no history.
    std::unique_ptr<db::Session> regiKapcsolat_;
    mutable std::unique_ptr<db::Query> regi_;
    mutable payroll::FieldValuesReader regiOlvaso_;
    mutable std::unordered_map<std::string, std::vector<payroll::FieldValues>> elozmenyek_;
    std::unordered_set<std::string> tarolt_;  // the fields the history holds
    // The employee table's field names indexed once, not for each employee.
    mutable payroll::FieldValuesReader olvaso_;
};

// The current company's employee table, open read-only as a table of its
// own: a paper positions it employee by employee for Honapja or Napja and
// leaves the data module's where it stands.
std::unique_ptr<db::Table> SajatDolgozoTabla();

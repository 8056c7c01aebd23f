// The SQL of the lists: a statement built line by line with bound values,
// Query1 borrowed around a fill, chained queries, and the lookups a
// layout reads from the master tables.
#pragma once

#include <QString>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/DataModule1.h"
#include "core/TableLoan.h"
#include "platform/db/Field.h"

// Builds a list's statement line by line. Every value is a bound parameter,
// table and field names are quoted identifiers; the first condition begins
// with "Where", the others with "And".
class ListSql {
public:
    ListSql& Line(const std::string& text);
    // "From <table>" of a data-module table (its current name, quoted).
    static std::string Table(const db::Table& table);
    // field >= from And field <= to, compared as texts (codes are trimmed);
    // bounds alike: field = from.
    ListSql& Range(const std::string& field, const QString& from, const QString& to);
    // field >= from And field <= to, compared as integers (months); bounds
    // alike: field = from.
    ListSql& Range(const std::string& field, int from, int to);
    // field >= from And field <= to, compared as dates (day numbers).
    ListSql& DateRange(const std::string& field, double from, double to);
    // An optional text range (job numbers, collectors): both bounds given
    // select within them; one bound alone also takes the rows without a
    // value; neither adds no condition.
    ListSql& OptionalRange(const std::string& field, const QString& from, const QString& to);
    // The same range over an expression of the caller's (RowWorkplaceSql).
    ListSql& ExpressionRange(const std::string& expression, const QString& from, const QString& to);
    ListSql& Equal(const std::string& field, const QString& value);
    ListSql& Equal(const std::string& field, int value);
    ListSql& EqualDate(const std::string& field, double value);
    // A condition of the caller's own; values go through Bind().
    ListSql& Condition(const std::string& text);
    // A parameter of the caller's own (":name" in a Line or Condition).
    ListSql& Bind(const std::string& name, const db::Variant& value, db::FieldType type);

    std::string Text() const;
    // Closes the query, sets its SQL and binds the parameters.
    void Apply(db::Query& query) const;
    // The first column of the statement's first row as a number (a count),
    // run on the payroll table's database.
    long long Number() const;

private:
    std::string NewParam(const db::Variant& value, db::FieldType type);
    std::string Prefix();
    struct Bound {
        std::string name;
        db::Variant value;
        db::FieldType type;
    };
    std::vector<std::string> lines_;
    std::vector<Bound> params_;
    bool where_ = false;
};

// The pay item's name of a payroll row (alias `szamfejt`) as the row was
// computed with it, the item's today (alias `jogcim`) only where the row
// kept none: a renamed item leaves a saved month's paper as it was.
std::string SorJogcimNeveSql(const std::string& szamfejt, const std::string& jogcim);
// The same for a row read: its SF_JCNEV, or `mai` (JC_NEV) where it is blank.
std::string SorJogcimNeve(const std::string& sorNev, const std::string& mai);

// The workplace (or payment place) a payroll row was computed for, its
// `rowField` (SF_DGMHKOD, SF_DGKHKOD), the employee's record `recordField`
// only where the row kept none: a later move leaves a saved month where it was.
std::string RowWorkplaceSql(const std::string& rowField, const std::string& recordField);

// The fields of the payroll table's key, ", " between them: its rows in
// the table's own order ("Order By " + PayrollOrder()).
std::string PayrollOrder();

// Query1 ready for a new statement: closed, without SQL, on the payroll
// table's database. The caller has borrowed it (a list's run, Query1Fill).
void Query1Prepare();
// Query1 afresh on `sql`, open on its first row: what a query list shows.
void Query1Open(const ListSql& sql);
// Query1 borrowed for one fill or one look-up: prepared at the start and
// given back as it was (closed, without SQL) however the fill ends.
class Query1Fill {
public:
    Query1Fill();
    Query1Fill(const Query1Fill&) = delete;
    Query1Fill& operator=(const Query1Fill&) = delete;

private:
    TableLoan loan_;
};

// Chained queries: re-opens `inner` for the current row of `outer`. Every
// field of the outer row whose name begins with "p" ("pDOLGOZO") gives its
// value to the inner query's parameter of the same name (":pDOLGOZO").
void ReopenChained(db::Query& inner, db::Dataset& outer);

// The text of `resultField` of the record whose `keyField` is `key`; the
// empty text when there is none (never a previous record's value).
QString LookupText(db::Dataset& table, const std::string& keyField, const std::string& key,
                   const std::string& resultField);
// Text fields of every record of a master table by its key, read once for
// a run that needs them for each of many rows (a pay item's fields for each
// payroll row): a look-up here gives what LookupText gives of the table.
class KodTabla {
public:
    KodTabla(const db::Table& table, const std::string& keyField, std::vector<std::string> fields);
    // `field`, one of those read, of the record whose key is `key`; the
    // empty text when there is none.
    QString operator()(const std::string& key, const std::string& field) const;

private:
    std::vector<std::string> fields_;
    std::unordered_map<std::string, std::vector<QString>> rows_;
};
// The name (EK_ERTEKNEV) of `code` in the value set of type `type`; empty
// when the set has no such row.
QString ErtekNev(const std::string& type, const std::string& code);
// The data year: the text of the value-set row of type "0", value "04".
QString AdatEv();
// The date line to fill in by hand: "......................... 2019. ............hó ......nap".
QString DatumSor(const QString& ev);

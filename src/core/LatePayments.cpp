#include "core/LatePayments.h"

#include <QStringList>
#include <set>

#include "core/StartValues.h"
#include "core/helpers/PaymentYear.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

namespace {

int Year() { return std::stoi(FeldolgozasiEv); }

}  // namespace

double FirstPaymentDateOfYear() { return FirstPaymentDate(Year()); }

double LastPaymentDateOfYear() { return LastPaymentDate(Year()); }

std::string InYearCondition(const std::string& column) {
    // The unary plus keeps the value and hides the column from the planner.
    return "+" + column + " BETWEEN :" + kFirstPaymentParam + " AND :" + kLastPaymentParam;
}

void BindInYear(db::Query& query) {
    query.ParamByName(kFirstPaymentParam).SetAsDate(FirstPaymentDateOfYear());
    query.ParamByName(kLastPaymentParam).SetAsDate(LastPaymentDateOfYear());
}

ListSql& InYear(ListSql& sql, const std::string& column) {
    return sql.Condition(InYearCondition(column))
        .Bind(kFirstPaymentParam, FirstPaymentDateOfYear(), db::FieldType::Date)
        .Bind(kLastPaymentParam, LastPaymentDateOfYear(), db::FieldType::Date);
}

namespace {

// Adds the pairs of the month (of every month without one) to `late`.
void ReadLatePayments(std::optional<int> month, const std::function<bool(const std::string& employee)>& of,
                      std::set<LatePayment>& late) {
    // Neither Distinct nor Order By: either lets the planner walk the whole
    // year in key order rather than the few rows past the date's index. Each
    // side of the year is one range of that index (an Or of the two could
    // let it read the month whole).
    const struct {
        const char* condition;
        const char* param;
        double bound;
    } sides[] = {{" > :", kLastPaymentParam, LastPaymentDateOfYear()},
                 {" < :", kFirstPaymentParam, FirstPaymentDateOfYear()}};
    for (const auto& side : sides) {
        ListSql s;
        s.Line("Select SF_DGTORZSSZAM, SF_KIFIZDAT From " + ListSql::Table(*DM1->TableSzamfejt));
        if (month) s.Equal("SF_HONAP", *month);
        s.Condition(std::string("SF_KIFIZDAT") + side.condition + side.param)
            .Bind(side.param, side.bound, db::FieldType::Date);
        db::Query q;
        q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
        s.Apply(q);
        for (q.Open(); !q.Eof(); q.Next()) {
            const std::string employee = q.Fields(0).AsString();
            if (!of || of(employee)) late.insert({employee, q.Fields(1).AsDateTime()});
        }
    }
}

}  // namespace

std::vector<LatePayment> LatePayments(std::optional<int> month,
                                      const std::function<bool(const std::string& employee)>& of) {
    std::set<LatePayment> late;
    ReadLatePayments(month, of, late);
    return {late.begin(), late.end()};
}

std::vector<LatePayment> LatePaymentsOfMonths(int fromMonth, int toMonth,
                                              const std::function<bool(const std::string& employee)>& of) {
    std::set<LatePayment> late;
    for (int month = fromMonth; month <= toMonth; ++month) ReadLatePayments(month, of, late);
    return {late.begin(), late.end()};
}

std::function<bool(const std::string& employee)> EmployeesBetween(const std::string& from,
                                                                  const std::string& to) {
    return [from, to](const std::string& employee) { return employee >= from && employee <= to; };
}

QString LatePaymentsText(const std::vector<LatePayment>& late) {
    QStringList lines;
    for (const LatePayment& p : late)
        lines << QString::fromStdString(LatePaymentLeftOut(p.employee, p.date, Year()));
    return lines.join('\n');
}

void TellLatePayments(const std::vector<LatePayment>& late) {
    if (late.empty()) return;
    ui::MessageBox(QStringLiteral("Üzenet"), LatePaymentsText(late), ui::Icon::Warning, ui::Ok);
}

#include "payroll/engine/StandingItems.h"

#include <cmath>
#include <map>

#include "core/helpers/RecordFilters.h"
#include "core/helpers/SegedUnit.h"
#include "core/helpers/UtalasCimzett.h"
#include "payroll/engine/ItemAmounts.h"
#include "platform/os/DayNumber.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Text.h"

namespace payroll {

namespace {

// "2. sorszámú rendszeres tétele"; an item without a running number is named without one.
std::string NumberedItem(long long number) {
    return (number != 0 ? std::to_string(number) + ". sorszámú " : std::string()) + "rendszeres tétele";
}

// The payee of the row's transfer, kept beside its account so a bank file
// names him whatever later becomes of the item: the item's beneficiary, or
// the employee where the item names none.
void KeepPayee(SzamfejtRow& row, const FieldValues& item, const FieldValues& employee) {
    const bool beneficiary = !os::TrimWhitespace(item.Text("RJ_KEDVNEV")).empty();
    const TaroltCimzett kept =
        beneficiary
            ? CimzettTarolasa(item.Text("RJ_KEDVNEV"), item.Text("RJ_KEDVIRSZ"), item.Text("RJ_KEDVVAROS"),
                              item.Text("RJ_KEDVUTCA"), item.Text("RJ_KEDVHAZSZ"))
            : CimzettTarolasa(employee.Text("DG_NEV"), employee.Text("DG_IRSZ"), employee.Text("DG_VAROS"),
                              employee.Text("DG_KOZTER"), employee.Text("DG_HAZSZ"));
    const auto set = [&row](const char* field, const std::string& value) {
        row.Set(field, value.empty() ? db::Variant() : db::Variant(value));
    };
    set(kCimzettNevMezo, kept.nev);
    set(kCimzettHelyMezo, kept.hely);
    set(kCimzettUtcaMezo, kept.utca);
}

// The item's "Kezdete" and "Vége" as whole days; a date not typed is open.
struct ItemDates {
    bool from = false, to = false;
    double kezd = 0, veg = 0;
    explicit ItemDates(const FieldValues& s)
        : from(!s.IsNull("RJ_KEZD")),
          to(!s.IsNull("RJ_VEG")),
          kezd(std::floor(s.Num("RJ_KEZD"))),
          veg(std::floor(s.Num("RJ_VEG"))) {}
    bool Dated() const { return from || to; }
    // At least one day of the run's month lies within the dates.
    bool InForce(const RunContext& ctx) const {
        const double first = os::EncodeDate(ctx.year, ctx.month, 1);
        const double last = os::EncodeDate(ctx.year, ctx.month, os::DaysInMonth(ctx.year, ctx.month));
        return !(from && kezd > last) && !(to && veg < first);
    }
    std::string Text() const {
        std::string dates;
        if (from) dates = "kezdete: " + DatumSzoveg(kezd);
        if (to) dates += (dates.empty() ? "" : ", ") + std::string("vége: ") + DatumSzoveg(veg);
        return dates;
    }
};

}  // namespace

void AddStandingItems(PayrollRun& run, int pass, const std::string& startCode) {
    const RunContext& ctx = run.Context();
    for (const FieldValues& s : ctx.standingItems) {
        const std::string code = s.Text("RJ_JCKOD");
        const bool inPass = pass == 0   ? PayableCode(code)
                            : pass == 1 ? OtherPaymentCode(code)
                                        : DeductionCode(code);
        if (!inPass || (pass == 0 && !startCode.empty() && !(code > startCode))) continue;
        const long long number = s.Value("RJ_SORSZAM").ToInt();
        const int at = run.rows.FindStandingItemRow(code, number);
        // An order is withheld only while it is in force: an item whose dates
        // miss the month is left out (StandingItemsLeftOut names it). A row
        // the working set already holds for it (a saved one) is the
        // bookkeeper's and is computed again, named and asked at the save.
        if (at < 0 && !ItemDates(s).InForce(ctx)) continue;
        const FieldValues* item = ctx.PayItem(code);
        if (!item) {
            // Left pointing at a deleted pay item (by an earlier version, or
            // written into the table directly): its amount is not paid, so
            // the bookkeeper is told which item it is.
            ctx.Message(MessageKind::Info, TheEmployee(ctx) + NumberedItem(number) + " olyan jogcímre (" +
                                               code +
                                               ") hivatkozik, amely már nem létezik, ezért nem került a "
                                               "számfejtésbe!");
            continue;
        }
        const ItemBases bases = SumItemsAndBases(run, *item, code, number);
        SzamfejtRow row;
        if (at >= 0) {
            // The row's own percentage and amount are the formula's inputs, so
            // what the user changed on it in this run stays in force.
            row = run.rows[at];
            SetResultRowHeader(run, row);
        } else {
            row = NewResultRow(run);
            const db::Variant szaz = s.Value("RJ_SZAZ");
            const db::Variant osszeg = s.Value("RJ_OSSZEG");
            row.SF_SZAZALEK = szaz.IsBlank() ? std::nullopt : std::optional<double>(szaz.ToDouble());
            row.SF_OSSZEG = osszeg.IsBlank() ? std::nullopt : std::optional<double>(osszeg.ToDouble());
        }
        row.SF_RJSORSZAM = number;
        row.SF_JCKOD = code;
        row.SF_JCTIPUS = item->Text("JC_TIPUS");
        row.SF_JCNEV = item->Text("JC_NEV");
        row.SF_OSSZEG = ItemAmountByFormula(run, row, *item, bases);
        row.SF_SZAMLA = s.Text("RJ_KEDVSZAMLASZ");
        KeepPayee(row, s, ctx.employee);
        SetRowBases(run, row, *item, pass);
        run.rows.Post(at, std::move(row));
    }
}

void SetRowBases(const PayrollRun& run, SzamfejtRow& row, const FieldValues& item, int pass) {
    if (item.Text("JC_SZJAKOT") == "I" || pass == 0) {
        row.SF_ADOALAP = row.SF_OSSZEG;
        row.SF_JARALAP = row.SF_OSSZEG;
    }
    if (item.Text("JC_SZHALEV") == "I") row.SF_SZHASZAZLEV = SzhaSzazalek(run.Context().month);
    const double szaz = item.Num("JC_SZAZ");
    if (LiableByShare(item) && szaz < 100) {
        // A typed amount liable with only a part of it.
        row.SF_SZAZALEK = 0;
        row.SF_ADOALAP = static_cast<double>(Percent(szaz, row.SF_ADOALAP.value_or(0)).Round());
        row.SF_JARALAP = static_cast<double>(Percent(szaz, row.SF_JARALAP.value_or(0)).Round());
    }
}

namespace {

std::string Forint(double amount) { return os::FormatFloat("## ### ##0", amount) + " Ft"; }

// "402 jogcímű 2. sorszámú rendszeres tétele (Gyermektartás)" of the run's employee.
std::string ItemName(const RunContext& ctx, const std::string& code, const std::string& numbered) {
    std::string what = TheEmployee(ctx) + code + " jogcímű " + numbered;
    if (const FieldValues* item = ctx.PayItem(code)) what += " (" + item->Text("JC_NEV") + ")";
    return what;
}

bool Applied(const PayrollRun& run, const std::string& code, long long number) {
    return run.rows.FindStandingItemRow(code, number) >= 0;
}

}  // namespace

std::vector<std::string> StandingItemsLeftOut(const PayrollRun& run) {
    const RunContext& ctx = run.Context();
    std::vector<std::string> lines;
    // Of each code the numbers of the items the run took, and whether one of
    // them is dated: an order ended and its successor begun in one month are
    // both withheld.
    std::map<std::string, std::pair<std::vector<long long>, bool>> taken;
    for (const FieldValues& s : ctx.standingItems) {
        const std::string code = s.Text("RJ_JCKOD");
        const long long number = s.Value("RJ_SORSZAM").ToInt();
        const ItemDates dates(s);
        if (Applied(run, code, number)) {
            auto& [numbers, dated] = taken[code];
            numbers.push_back(number);
            dated = dated || dates.Dated();
        } else if (!dates.InForce(ctx)) {
            lines.push_back(ItemName(ctx, code, NumberedItem(number)) + " a hónapra nem érvényes (" +
                            dates.Text() + "), ezért nem került a számfejtésbe.");
        }
    }
    for (const auto& [code, of] : taken) {
        const auto& [numbers, dated] = of;
        // Items without dates stand side by side every month (two children's
        // maintenance): not named.
        if (numbers.size() < 2 || !dated) continue;
        std::string list;
        for (size_t i = 0; i < numbers.size(); ++i)
            list += (i == 0                    ? ""
                     : i + 1 == numbers.size() ? " és "
                                               : ", ") +
                    std::to_string(numbers[i]) + ".";
        lines.push_back(ItemName(ctx, code, list + " sorszámú rendszeres tétele") +
                        " egyaránt érvényes a hónapra, mindegyik a számfejtésbe került!");
    }
    return lines;
}

std::vector<std::string> StandingItemsToConfirm(const PayrollRun& run) {
    const RunContext& ctx = run.Context();
    const std::string employee = ctx.employee.Text("DG_TORZSSZAM");
    std::vector<std::string> lines;
    for (const FieldValues& s : ctx.standingItems) {
        const std::string code = s.Text("RJ_JCKOD");
        const long long number = s.Value("RJ_SORSZAM").ToInt();
        const auto ofItem = [&](const SzamfejtRow& r) {
            return r.SF_JCKOD == code && r.SF_RJSORSZAM == number;
        };
        double thisRun = 0;
        bool applied = false;
        for (const SzamfejtRow& r : run.rows.Rows())
            if (ofItem(r)) {
                applied = true;
                thisRun += r.Osszeg();
            }
        if (!applied) continue;
        const std::string what = ItemName(ctx, code, NumberedItem(number));

        if (const ItemDates dates(s); !dates.InForce(ctx))
            lines.push_back(what + " a hónapra nem érvényes (" + dates.Text() + ")!");

        const double total = s.Num("RJ_TELJOSSZ");
        if (!DeductionCode(code) || s.IsNull("RJ_TELJOSSZ") || total <= 0) continue;
        // Earlier in the year only, so a month computed again is judged as
        // when it was first computed, in whatever order the months are run.
        double deducted = s.Num("RJ_EDDIGLEVONT") + thisRun;
        for (const SzamfejtRow& r : ctx.savedRows) {
            const long long month = r.SF_HONAP.value_or(0);
            if (r.SF_DGTORZSSZAM == employee && ofItem(r) &&
                (month < ctx.month || (month == ctx.month && r.SF_KIFIZDAT < ctx.paymentDate)))
                deducted += r.Osszeg();
        }
        if (deducted > total)
            lines.push_back(what + ": az évben a hónappal együtt levont " + Forint(deducted) +
                            " több a teljes összegnél (" + Forint(total) + ")!");
    }
    return lines;
}

}  // namespace payroll

#include "payroll/engine/StandingItems.h"

#include <cmath>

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

}  // namespace

void AddStandingItems(PayrollRun& run, int pass, const std::string& startCode) {
    const RunContext& ctx = run.Context();
    for (const FieldValues& s : ctx.standingItems) {
        const std::string code = s.Text("RJ_JCKOD");
        const bool inPass = pass == 0   ? PayableCode(code)
                            : pass == 1 ? OtherPaymentCode(code)
                                        : DeductionCode(code);
        if (!inPass || (pass == 0 && !startCode.empty() && !(code > startCode))) continue;
        const FieldValues* item = ctx.PayItem(code);
        const long long number = s.Value("RJ_SORSZAM").ToInt();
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
        const int at = run.rows.FindStandingItemRow(code, number);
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
    if (item.Text("JC_SZAMKEP") == "08" && szaz < 100) {
        // A typed amount liable with only a part of it.
        row.SF_SZAZALEK = 0;
        row.SF_ADOALAP = static_cast<double>(Percent(szaz, row.SF_ADOALAP.value_or(0)).Round());
        row.SF_JARALAP = static_cast<double>(Percent(szaz, row.SF_JARALAP.value_or(0)).Round());
    }
}

namespace {

std::string Forint(double amount) { return os::FormatFloat("## ### ##0", amount) + " Ft"; }

}  // namespace

std::vector<std::string> StandingItemsToConfirm(const PayrollRun& run) {
    const RunContext& ctx = run.Context();
    const std::string employee = ctx.employee.Text("DG_TORZSSZAM");
    const double first = os::EncodeDate(ctx.year, ctx.month, 1);
    const double last = os::EncodeDate(ctx.year, ctx.month, os::DaysInMonth(ctx.year, ctx.month));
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
        const FieldValues* item = ctx.PayItem(code);
        std::string what = TheEmployee(ctx) + code + " jogcímű " + NumberedItem(number);
        if (item) what += " (" + item->Text("JC_NEV") + ")";

        const bool from = !s.IsNull("RJ_KEZD"), to = !s.IsNull("RJ_VEG");
        const double kezd = std::floor(s.Num("RJ_KEZD")), veg = std::floor(s.Num("RJ_VEG"));
        if ((from && kezd > last) || (to && veg < first)) {
            std::string dates;
            if (from) dates = "kezdete: " + DatumSzoveg(kezd);
            if (to) dates += (dates.empty() ? "" : ", ") + std::string("vége: ") + DatumSzoveg(veg);
            lines.push_back(what + " a hónapra nem érvényes (" + dates + ")!");
        }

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

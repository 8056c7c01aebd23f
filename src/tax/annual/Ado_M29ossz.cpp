/*
 * Builds and recomputes the M29 tax assessment records. M29SorSzamitas derives the computed cells
 * of one record, and M29Sorszamozas runs it over the whole table while numbering each nature.
 * M30AdatAtvetel adds one M30 row's cells into a record and then has CsalkedvHonapok recount the
 * children's months and S22A. M29osszesit works inside one transaction: it collects the employee
 * sets, deletes the range's own "E" records, rebuilds one record per tax id from the joined M30
 * query, and finally renumbers everything. The form supplies the ranges, with tax-id defaults
 * taken from the payroll rows, and starts the run behind a waiting button.
 */
#include "tax/annual/Ado_M29ossz.h"

#include <QPushButton>
#include <algorithm>
#include <set>

#include "core/StartValues.h"
#include "core/helpers/SegedUnit.h"
#include "core/helpers/TaxRate.h"
#include "platform/db/Locks.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/os/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtString.h"
#include "platform/ui/WaitingButton.h"

namespace {

// Month names in calendar order. They build the M29_<month><kind> count fields and the
// M292_<month> marks of the children sheet.
const char* const kHonapok[] = {"JANUAR", "FEBRUAR",   "MARCIUS",    "APRILIS", "MAJUS",    "JUNIUS",
                                "JULIUS", "AUGUSZTUS", "SZEPTEMBER", "OKTOBER", "NOVEMBER", "DECEMBER"};

// Built once, on the first call. It is the action text that the run's cell overflow errors carry,
// through EvesCellaErtek and M29Sorszamozas.
const std::string& FutasTeendo() {
    static const std::string t = EvesFutasTeendo("M30 és az M29 összesítést");
    return t;
}

// Sums and differences of cells in 64 bits and more: no cell wraps.
__int128 Sum(std::initializer_list<__int128> values) {
    // Accumulates in 128 bits, so negated cells and sums of several 64-bit cells cannot wrap. The
    // range is checked only when Set stores the result.
    __int128 s = 0;
    for (__int128 v : values) s += v;
    return s;
}

// The 15 % tax of an amount, computed as RoundProduct of the amount and kIncomeTaxRate.
long long K15(long long amount) { return RoundProduct(static_cast<double>(amount), kIncomeTaxRate); }

}  // namespace

// The steps run in order and each Set is read by later ones. For example, 18D is summed before 21B
// = 18D − 20B, so 18D 1000 and 20B 300 give 21B 700.
void M29SorSzamitas(db::Dataset& m29, const std::string& teendo) {
    EvesCellak s(m29, "M29", teendo);
    // For rows 165, 167 and 173, the E cell is the 15 % tax of the D cell.
    for (const char* row : {"165", "167", "173"})
        s.Set(std::string(row) + "E", K15(s(std::string(row) + "D")));
    // For rows 2, 3 and 6, the B cell is C + D.
    for (const char* row : {"2", "3", "6"})
        s.Set(std::string(row) + "B", Sum({s(std::string(row) + "C"), s(std::string(row) + "D")}));
    s.Set("18D", Sum({s("1D"), s("2D"), s("3D"), s("4D"), s("5D"), s("6D"), s("7D"), s("14D")}));
    s.Set("21B", Sum({s("18D"), -__int128(s("20B"))}));
    s.Set("22B", s("22A"));
    s.Set("23B", RoundProduct(static_cast<double>(s("23A")), 6.67));
    s.Set("24B", RoundProduct(static_cast<double>(s("24A")), 6.67));
    // 25B = 22B − 23B − 24B is not floored here and may be negative.
    s.Set("25B", Sum({s("22B"), -__int128(s("23B")), -__int128(s("24B"))}));
    // The limit of the allowance claimed: the base the withheld contributions
    // stand for, plus the consolidated base (64 bits).
    const __int128 limit = __int128(RoundQuotient(static_cast<double>(s("30B")), kIncomeTaxRate)) + s("18D");
    const long long claimed = s("26B");
    // A claimed 26B stays only if it is positive and within the limit; otherwise it becomes
    // min(limit, 25B). With the limit at 500: a claim of 0 and 25B 400 gives 400; a claim of 600
    // and 25B 800 gives 500.
    if (!(claimed > 0 && claimed <= limit)) s.Set("26B", std::min(limit, __int128(s("25B"))));
    // 27B is the part of the allowance set against 21B. 28B and 29B are the remainders of the
    // allowance and of the base, each floored at 0. For example, 26B 400 and 21B 300 give 27B 300,
    // 28B 100 and 29B 0.
    s.Set("27B", std::min(s("26B"), s("21B")));
    s.Set("28B", std::max(Sum({s("26B"), -__int128(s("27B"))}), __int128(0)));
    s.Set("29B", std::max(Sum({s("21B"), -__int128(s("27B"))}), __int128(0)));
    // 30B and 31B are cleared only when no allowance remains. Otherwise they keep what
    // M30AdatAtvetel brought, and 32B is capped by 31B.
    if (s("28B") == 0) {
        s.Set("30B", 0);
        s.Set("31B", 0);
    }
    s.Set("32B", std::min(K15(s("28B")), s("31B")));
    s.Set("36C", std::max(s("29B"), 0LL));
    s.Set("40C", K15(s("36C")));
    s.Set("44C", s("40C"));
    s.Set("56A", K15(s("56B")));
    s.Set("178D", Sum({s("165D"), s("167D"), s("173D")}));
    s.Set("178E", Sum({s("165E"), s("167E"), s("173E")}));
    s.Set("47C", s("45C"));
    // 48C is the tax 44C less 47C, the amount taken over from 45C, floored at 0.
    s.Set("48C", std::max(Sum({s("44C"), -__int128(s("47C"))}), __int128(0)));
    s.Set("61C", Sum({s("48C"), s("178E")}));
    s.Set("69B", Sum({s("65B"), s("66B"), s("67B")}));
    s.Set("76C", Sum({s("32B"), s("69B")}));
    // 79C holds the excess of 61C over 76C, and 80C holds the reverse. At most one of them is
    // nonzero, and both are 0 when 61C equals 76C.
    s.Set("79C", std::max(Sum({s("61C"), -__int128(s("76C"))}), __int128(0)));
    s.Set("80C", std::max(Sum({s("76C"), -__int128(s("61C"))}), __int128(0)));
}

void M29Sorszamozas(db::Table& m29, const std::string& teendo) {
    // Numbered natures. Each nature has its own counter starting at 1, in table order.
    static const std::set<std::string> natures = {"E",  "P",  "H",  "H1", "H2", "H3",
                                                  "H4", "H5", "H6", "H7", "H8", "H9"};
    std::map<std::string, long long> counters;
    for (m29.First(); !m29.Eof(); m29.Next()) {
        // Edit comes first because M29SorSzamitas writes fields of a record in edit state.
        m29.Edit();
        M29SorSzamitas(m29, teendo);
        const std::string jelleg = m29.FieldByName("M29_JELLEG").AsString();
        // For records of natures E, P, E and X in that order, the two E records get 1 and 2, P
        // gets 1, and X keeps its number.
        if (natures.count(jelleg)) m29.FieldByName("M29_SORSZAM").SetAsInteger(++counters[jelleg]);
        m29.Post();
    }
    m29.First();
}

void M30AdatAtvetel(db::Dataset& m30, db::Dataset& m29) {
    // Adds onto what the cell already holds, so a second M30 record of the same tax id adds to the
    // first. The 128-bit sum is range-checked by EvesCellaErtek with the run's action text.
    auto add = [&](const std::string& target, long long amount) {
        db::Field& f = m29.FieldByName(target);
        f.SetAsInteger(EvesCellaErtek(f, __int128(f.AsInteger()) + amount, FutasTeendo()));
    };
    auto source = [&](const std::string& field) { return m30.FieldByName(field).AsInteger(); };
    for (const char* cell :
         {"1D", "2B", "2C", "2D", "3B", "3C", "3D", "4D", "5D", "6B", "6C", "6D", "7B", "7D", "8B", "8D"})
        add(std::string("M29_S") + cell, source(std::string("M30_S") + cell));
    // clang-format off
    const std::pair<const char*, const char*> cells[] = {
        {"M29_S20B", "M30_S611B"},   {"M29_S14D", "M30_S14D"},    {"M29_S24A", "M30_S913C"},
    };
    const std::pair<const char*, const char*> later[] = {
        {"M29_S45C", "M30_S45B"},    {"M29_S55B", "M30_S55B"},    {"M29_S56A", "M30_S56A"},
        {"M29_S56B", "M30_S56B"},    {"M29_S165D", "M30_S165C"},  {"M29_S167D", "M30_S167C"},
        {"M29_S173D", "M30_S173C"},  {"M29_S165E", "M30_S165E"},  {"M29_S167E", "M30_S167E"},
        {"M29_S173E", "M30_S173E"},  {"M29_S65B", "M30_S65B"},    {"M29_S67B", "M30_S67E"},
        {"M29_S30B", "M30_S913B"},   {"M29_S31B", "M30_S913D"},
    };
    // clang-format on
    for (auto [target, from] : cells) add(target, source(from));
    add("M29_S24B", RoundProduct(static_cast<double>(source("M30_S913C")), 6.67));
    for (auto [target, from] : later) add(target, source(from));
    // Runs after the cells are added. It rebuilds S22A from scratch rather than adding to it.
    CsalkedvHonapok(m29);
}

void CsalkedvHonapok(db::Dataset& m29) {
    // An error here is caught and not passed on, so the run goes on with whatever counts the
    // record holds at that point.
    try {
        // Counted afresh: a second M30 record of the tax id adds its cells,
        // never the children again.
        for (const char* month : kHonapok)
            for (int kind = 1; kind <= 3; ++kind)
                m29.FieldByName("M29_" + std::string(month) + std::to_string(kind)).SetAsInteger(0);
        // Reads the children-sheet rows of the record's employee number. Each row adds 1 to a
        // month's count for the mark "1", "2" or "3"; any other mark is ignored.
        db::Query children;
        children.DatabaseName = DM1->TableSzamfejt->DatabaseName;
        ListSql sql;
        sql.Line("Select * From " + ListSql::Table(*DM1->TableM292))
            .Equal("M292_DGTORZSSZAM", Q(m29.FieldByName("M29_DGTORZSSZAM").AsString()));
        sql.Apply(children);
        for (children.Open(); !children.Eof(); children.Next())
            for (const char* month : kHonapok) {
                const std::string mark = children.FieldByName("M292_" + std::string(month)).AsString();
                // For example, a row with JANUAR "1" and FEBRUAR "3" adds 1 to M29_JANUAR1 and 1
                // to M29_FEBRUAR3.
                if (mark == "1" || mark == "2" || mark == "3") {
                    db::Field& count = m29.FieldByName("M29_" + std::string(month) + mark);
                    count.SetAsInteger(count.AsInteger() + 1);
                }
            }
        children.Close();
        // Reset to 0 and then summed month by month.
        db::Field& s22a = m29.FieldByName("M29_S22A");
        s22a.SetAsInteger(0);
        for (const char* month : kHonapok) {
            auto count = [&](int kind) {
                return m29.FieldByName("M29_" + std::string(month) + std::to_string(kind)).AsInteger();
            };
            const long long a = count(1), b = count(2), c = count(3), n = a + b + c;
            // The amount per child depends on the month's total n: 220000 for three or more, 83330
            // for two, and 66670 otherwise. Kind 2 counts towards n but adds no amount of its own.
            const long long amount = n >= 3 ? 220000 : n == 2 ? 83330 : 66670;
            // Half the amount for a child cared for alternately.
            const long long half = (c * amount + 1) / 2;
            s22a.SetAsInteger(
                EvesCellaErtek(s22a, __int128(s22a.AsInteger()) + a * amount + half, FutasTeendo()));
        }
    } catch (const std::exception& e) {
        // Shown once the run has let its tables go.
        db::WhenUnlocked(
            [text =
                 QStringLiteral("HIBA történt a Családi Kedvezményre jogosító hónapok mágállapításakor!\r") +
                 QString::fromUtf8(e.what())] {
                ui::MessageBox(QStringLiteral("Üzenet"), text, ui::Icon::Error, ui::Ok);
            });
    }
}

// --- The run ----------------------------------------------------------------------

void M29osszesit(const M29Ranges& r) {
    // The tax ids are compared as std::string and the workplace codes as QString, all trimmed.
    const std::string adoTol = os::TrimWhitespace(r.taxIdFrom), adoIg = os::TrimWhitespace(r.taxIdTo);
    const QString mhTol = Q(os::TrimWhitespace(r.workplaceFrom)), mhIg = Q(os::TrimWhitespace(r.workplaceTo));
    db::Table& m29 = *DM1->TableM29;
    const std::string dolgozo = ListSql::Table(*DM1->TableDolgozo);
    const std::string database = DM1->TableSzamfejt->DatabaseName;

    // The tax ids of the workplace range's employees, and every employee.
    std::set<std::string> inWorkplaces, employees;
    {
        // Scans every employee. employees collects employee numbers; inWorkplaces collects the tax
        // ids whose trimmed workplace code lies in the range. Step 1 uses both sets.
        db::Query q;
        q.DatabaseName = database;
        ListSql sql;
        sql.Line("Select DG_TORZSSZAM, DG_ADOAZ, DG_MHKOD From " + dolgozo);
        sql.Apply(q);
        for (q.Open(); !q.Eof(); q.Next()) {
            employees.insert(q.FieldByName("DG_TORZSSZAM").AsString());
            const QString mh = Q(os::TrimWhitespace(q.FieldByName("DG_MHKOD").AsString()));
            if (mh >= mhTol && mh <= mhIg) inWorkplaces.insert(q.FieldByName("DG_ADOAZ").AsString());
        }
    }

    ListSql sql;
    // Only M30 rows of employees whose NY_ONADOZO is "N" are read, within both ranges. The order
    // by tax id keeps all rows of one tax id together.
    sql.Line("Select M30.*, Dolg.DG_ADOAZ, Dolg.DG_CSALKEDV")
        .Line("From " + ListSql::Table(*DM1->TableM30) + " As M30")
        .Line("Join " + dolgozo + " As Dolg")
        .Line("On M30_DGTORZSSZAM=DG_TORZSSZAM")
        .Line("Join " + ListSql::Table(*DM1->TableNyilat) + " As Nyilat")
        .Line("On M30_DGTORZSSZAM=NY_DGTORZSSZAM")
        .Equal("NY_ONADOZO", QStringLiteral("N"))
        .Range("DG_ADOAZ", Q(adoTol), Q(adoIg))
        .Range("DG_MHKOD", mhTol, mhIg)
        .Line("Order By DG_ADOAZ, M30_DGTORZSSZAM");
    db::Query rows;
    rows.DatabaseName = database;
    sql.Apply(rows);

    // Commit comes only after step 4. An exception before it leaves with the transaction
    // uncommitted, and the header says the run is rolled back.
    db::Transaction tx({&m29});
    // 1. The range's own records go; hand-made natures and other workplaces stay.
    for (m29.First(); !m29.Eof();) {
        const std::string adoaz = m29.FieldByName("M29_DGADOAZ").AsString();
        // A record is deleted when it is an "E" record in the tax-id range whose tax id belongs to
        // an employee of the workplace range, or whose employee number no longer exists. Next is
        // called only for records that are kept.
        const bool own =
            m29.FieldByName("M29_JELLEG").AsString() == "E" && adoaz >= adoTol && adoaz <= adoIg &&
            (inWorkplaces.count(adoaz) || !employees.count(m29.FieldByName("M29_DGTORZSSZAM").AsString()));
        if (own)
            m29.Delete();
        else
            m29.Next();
    }
    // 3. One "E" record per tax id; a second M30 record of it adds its cells.
    for (rows.Open(); !rows.Eof(); rows.Next()) {
        const std::string adoaz = rows.FieldByName("DG_ADOAZ").AsString();
        // An "E" record of the tax id, whether kept from another workplace or made earlier in this
        // run, gets added to. A new record takes the first row's employee number and S0A.
        if (m29.Locate("M29_DGADOAZ;M29_JELLEG", {adoaz, std::string("E")})) {
            m29.Edit();
        } else {
            m29.Append();
            m29.FieldByName("M29_DGADOAZ").SetAsString(adoaz);
            m29.FieldByName("M29_DGTORZSSZAM").SetAsString(rows.FieldByName("M30_DGTORZSSZAM").AsString());
            m29.FieldByName("M29_JELLEG").SetAsString("E");
            m29.FieldByName("M29_HOZOTTJOV").SetAsString(rows.FieldByName("M30_S0A").AsString());
            // Only new records are zeroed here, because M30AdatAtvetel never fills S66B.
            m29.FieldByName("M29_S66B").SetAsInteger(0);  // entered by hand only
        }
        M30AdatAtvetel(rows, m29);
        m29.Post();
    }
    rows.Close();
    // 4. Every record renumbered and recomputed.
    M29Sorszamozas(m29, FutasTeendo());
    tx.Commit();
}

// --- The form ---------------------------------------------------------------------

namespace {

// The F2 lookup for the tax-id fields, showing three columns with the given widths.
const CodeLookup kAdoazonosito{.table = &TDM1::TableDolgozo,
                               .keyField = "DG_ADOAZ",
                               .nameField = "",
                               .message = "Ilyen Adóazonosító nem létezik!",
                               .sqlColumns = {{"DG_TORZSSZAM", 73}, {"DG_NEV", 336}, {"DG_ADOAZ", 79}}};

// The smallest or largest tax id of the employees with payroll rows.
ParamDefault AdoazonositoSzele(bool last) {
    // Supplies the range's default end: the smallest or largest non-empty tax id among employees
    // with payroll rows. When there are none, it gives an empty Variant.
    return [last](ListForm&) -> db::Variant {
        db::Query q;
        q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
        ListSql sql;
        sql.Line("Select DG_ADOAZ From " + ListSql::Table(*DM1->TableSzamfejt))
            .Line("Join " + ListSql::Table(*DM1->TableDolgozo))
            .Line("On SF_DGTORZSSZAM=DG_TORZSSZAM")
            .Condition("DG_ADOAZ Is Not Null And DG_ADOAZ <> ''")
            .Line(std::string("Order By DG_ADOAZ") + (last ? " Desc" : "") + " Limit 1");
        sql.Apply(q);
        q.Open();
        return q.Eof() ? db::Variant() : db::Variant(q.Fields(0).AsString());
    };
}

ListDecl M29osszDecl() {
    // Two range fields, the workplace and an 11-digit tax id, with a single start button.
    ParamField munkahely = params::Munkahely(lookups::MunkahelySQL);
    ParamField adoaz;
    adoaz.kind = ParamKind::Code;
    adoaz.from = "MaskEdit5";
    adoaz.to = "MaskEdit6";
    adoaz.caption = QStringLiteral("Adóazonosító (F2) :");
    adoaz.mask = "99999999999;1; ";
    adoaz.code = &kAdoazonosito;
    adoaz.fromDefault = AdoazonositoSzele(false);
    adoaz.toDefault = AdoazonositoSzele(true);
    ListDecl d;
    d.objectName = "Ado_M29osszForm";
    d.caption = QStringLiteral("Adó/M29 összesítés");
    d.fields = {munkahely, adoaz};
    d.tables = {&TDM1::TableMhely, &TDM1::TableJogcim,  &TDM1::TableSzamfejt,
                &TDM1::TableCegek, &TDM1::TableDolgozo, &TDM1::TableNyilat};
    d.lastEdit = "MaskEdit6";
    d.noStartButton1 = true;
    d.startButtons = {{"BitBtn1", QStringLiteral("Összesít")}};
    return d;
}

}  // namespace

TAdo_M29osszForm::TAdo_M29osszForm(QWidget* parent) : ListForm(M29osszDecl(), parent) {
    BitBtn1 = qobject_cast<QPushButton*>(Control("BitBtn1"));
    // The M29 table is borrowed writable, because M29osszesit deletes from it, appends to it and
    // posts to it.
    Tables().Borrow({{&TDM1::TableM29, {LoanAccess::Writable}}});
}

TAdo_M29osszForm::~TAdo_M29osszForm() = default;

void TAdo_M29osszForm::StartButtonClick(int index) {
    if (index == 0) BitBtn1Click();
}

void TAdo_M29osszForm::BitBtn1Click() {
    try {
        // The transaction is rolled back and the button given back before the error shows.
        ui::WaitingButton waiting(BitBtn1);
        // The order follows M29Ranges: MaskEdit1 and 2 hold the workplace, MaskEdit5 and 6 the tax
        // id.
        M29osszesit({S(Text("MaskEdit1")), S(Text("MaskEdit2")), S(Text("MaskEdit5")), S(Text("MaskEdit6"))});
    } catch (...) {
        db::HandleApplicationException(std::current_exception());
        return;
    }
    // Reached only when the run returns without an exception.
    ui::MessageBox(QStringLiteral("Üzenet"), QStringLiteral("Az összesítés befejeződött!"),
                   ui::Icon::Information, ui::Ok);
}

/*
 * Builds the year's K30 and K32 summary records from the payroll rows. A run deletes the records
 * within the employee and workplace ranges. Then, employee by employee in key order, it locates or
 * appends his record and adds each row's amounts into cells. K30 cells are chosen through a rule
 * table, K32 cells through fixed pay-item tests. Derived sums, limits and date periods from a day
 * table finish each record. The form starts either run from its two buttons and then reports the
 * late payments.
 */
#include "tax/annual/Ado_K30ossz.h"

#include <QPushButton>
#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <map>
#include <optional>

#include "core/LatePayments.h"
#include "core/StartValues.h"
#include "core/helpers/SegedUnit.h"
#include "payroll/HonapDolgozoja.h"
#include "payroll/MegbizasiHonapok.h"
#include "payroll/engine/EmployeeVersions.h"
#include "payroll/engine/ResultRow.h"
#include "platform/db/Locks.h"
#include "platform/db/Query.h"
#include "platform/db/Sqlite.h"
#include "platform/db/Transaction.h"
#include "platform/os/DayNumber.h"
#include "platform/os/Text.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtString.h"
#include "tax/annual/EvesRekordok.h"

// --- Adding into a cell -------------------------------------------------------------

namespace {

// A value for a cell of a K30 or K32 record: whole forints its form's cell
// holds; a refusal names the cell, the employee and the run to repeat.
long long Ertek(const db::Field& cell, __int128 v) {
    // The refusal text is built only inside the lambda, from the field name's first three
    // characters, so a K30_ cell names the K30 run and a K32_ cell the K32 run.
    return CellaErtek(v, [&cell] {
        return EvesCellaHelye(cell, EvesFutasTeendo(cell.FieldName().substr(0, 3) + " összesítést"));
    });
}

}  // namespace

void K30MezoNovel(const payroll::SzamfejtRow& row, db::Dataset& record, const std::string& field, char sign,
                  char source, double factor) {
    // An empty cell name, or a sign other than '+' or '-', changes nothing.
    if (field.empty() || (sign != '+' && sign != '-')) return;
    // Any source letter other than O, A or J gives an empty optional, so the next check returns.
    const std::optional<double>& from = source == 'O'   ? row.SF_OSSZEG
                                        : source == 'A' ? row.SF_ADOALAP
                                        : source == 'J' ? row.SF_JARALAP
                                                        : std::optional<double>();
    // A row without the chosen value leaves the cell as it is, null included.
    if (!from) return;
    // The binary factor as it is stored: its exact product decides the half.
    long double x = static_cast<long double>(*from) * static_cast<long double>(factor);
    if (sign == '-') x = -x;
    db::Field& cell = record.FieldByName(field);
    // A null cell starts from the rounded product, any other from its integer plus the rounded
    // product, summed in 128 bits so Ertek can refuse an oversized total. Example: amount 1000,
    // factor 0.9, cell 500 gives 500 + 900 = 1400.
    const long long v =
        Ertek(cell, cell.IsNull() ? __int128(Kerekit(x)) : __int128(cell.AsInteger()) + Kerekit(x));
    // Text-typed cells get the decimal digits of the same value.
    if (db::IsTextType(cell.DataType()))
        cell.SetAsString(std::to_string(v));
    else
        cell.SetAsInteger(v);
}

// --- The K30 placement ------------------------------------------------------------

namespace {

// A placement rule: the keys it applies to (JC_ADOELSOR followed by
// JC_ADOELOSZ, case-sensitive; "|" between alternatives; "2*" is every
// column of row 2) and the cells it changes: cell, sign and source (O
// amount, A tax base, J contribution base), and "x factor" where one is
// given. Every rule that applies is applied, in this order.
struct K30Szabaly {
    const char* kulcs;
    const char* cellak;
    bool csakS7A12Alatt = false;  // only while the record's S7A is below 12
};

// clang-format off
const K30Szabaly kK30Szabalyok[] = {
    {"1b",       "S1D +O"},
    {"102b",     "S1D -O"},
    {"2b",       "S2B +O"},
    {"2*",       "S2C +O, S2C -A, S2D +A"},
    {"3b",       "S3B +O"},
    {"3*",       "S3C +O, S3C -A, S3D +A"},
    {"4b",       "S4D +O"},
    {"5b",       "S5D +O"},
    {"6b",       "S6B +O"},
    {"6a",       "S6C +O, S6C -A, S6D +A"},
    {"7a",       "S7A +O", true},
    {"7a|101ho", "S38A +O"},
    {"7b",       "S7D +O, S40A +O x 0.2"},
    {"7b",       "S39A +O"},
    {"11b",      "S8B +O, S8D +O x 0.9"},
    {"12b",      "S9B +O, S9D +O x 0.9"},
    {"13b",      "S10D +O"},
    {"16b",      "S12B +O"},
    {"16*",      "S12C +O, S12C -A, S12D +A"},
    {"17b",      "S13D +O"},
    {"18a",      "S14A +O"},
    {"18b",      "S14D +O"},
    {"19a",      "S15A +O"},
    {"19b",      "S15D +O"},
    {"57b",      "S19B +O"},
    {"58b",      "S20B +O, S20C +O, S20D +O x 0.2"},
    {"60b",      "S22B +O, S22C +O, S22D +O x 0.2"},
    {"61b",      "S23B +O, S23C +O, S23D +O x 0.35"},
    {"63b",      "S25B +O, S25C +O, S25D +O x 0.2"},
    {"65b",      "S26B +O, S26C +O, S26D +O x 0.2"},
    {"64b",      "S27B +O"},
    {"66a",      "S28A +O"},
    {"66b",      "S28B +O, S28C +O"},
    {"82b",      "S30B +O"},
    {"7b|101b",  "S37A +O"},
    {"102b",     "S41A +O"},
    {"111b",     "S45A +O"},
    {"112b",     "S46A +O"},
    {"35b",      "S49A +O, S50A +O"},
};
// clang-format on

struct Valtozas {
    // One parsed change; szorzo stays 1 when the text gives no "x factor".
    std::string cella;
    char elojel;
    char forras;
    double szorzo = 1;
};

// A rule as parsed: kulcsok split on '|', valtozasok split on ','.
struct Szabaly {
    std::vector<std::string> kulcsok;
    std::vector<Valtozas> valtozasok;
    bool csakS7A12Alatt;
};

// Splits on every separator and trims each piece, so the result always has at least one piece;
// "7b|101b" gives {"7b", "101b"} and two adjacent separators give an empty piece.
std::vector<std::string> Darabol(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t pos; (pos = text.find(sep, start)) != std::string::npos; start = pos + 1)
        out.push_back(os::TrimWhitespace(text.substr(start, pos - start)));
    out.push_back(os::TrimWhitespace(text.substr(start)));
    return out;
}

// "S40A +O x 0.2": the factor read without the locale's decimal separator.
Valtozas Valtozasa(const std::string& text) {
    Valtozas v;
    // "S40A +O x 0.2" gives four parts: cell, sign with source, "x" and the factor.
    const std::vector<std::string> parts = Darabol(text, ' ');
    // at() throws std::out_of_range when a change lacks its cell or its sign and source letters.
    v.cella = parts.at(0);
    v.elojel = parts.at(1).at(0);
    v.forras = parts.at(1).at(1);
    if (parts.size() == 4) {
        const std::string& f = parts[3];
        // from_chars reads the C format whatever the locale; on a parse error it leaves szorzo at
        // 1.
        std::from_chars(f.data(), f.data() + f.size(), v.szorzo);
    }
    return v;
}

const std::vector<Szabaly>& Szabalyok() {
    // The table is parsed once, at the first call, keeping its order; a malformed entry throws
    // from that first call.
    static const std::vector<Szabaly> rules = [] {
        std::vector<Szabaly> out;
        for (const K30Szabaly& s : kK30Szabalyok) {
            Szabaly r{Darabol(s.kulcs, '|'), {}, s.csakS7A12Alatt};
            for (const std::string& c : Darabol(s.cellak, ',')) r.valtozasok.push_back(Valtozasa(c));
            out.push_back(std::move(r));
        }
        return out;
    }();
    return rules;
}

// A key ending in '*' compares its prefix with the row alone, any other key compares with row plus
// column. Example: row "16", column "b" matches "16b" and "16*", but "1b" does not match, because
// keys are compared whole.
bool Illeszkedik(const std::vector<std::string>& kulcsok, const std::string& sor, const std::string& kulcs) {
    for (const std::string& k : kulcsok) {
        if (!k.empty() && k.back() == '*' ? k.substr(0, k.size() - 1) == sor : k == kulcs) return true;
    }
    return false;
}

}  // namespace

void K30MezoHozzarendeles(const payroll::SzamfejtRow& row, const EvesJogcim& jc, db::Dataset& k30) {
    const std::string& sor = jc.adoelsor;
    const std::string kulcs = sor + jc.adoelosz;
    // Every matching rule applies, in table order. A "7b" row of amount 1000 adds 1000 to S7D, 200
    // to S40A, 1000 to S39A and 1000 to S37A.
    for (const Szabaly& s : Szabalyok()) {
        if (!Illeszkedik(s.kulcsok, sor, kulcs)) continue;
        // S7A is read afresh for each rule, so the "7a" rule stops adding once earlier rows have
        // brought it to 12 or more.
        if (s.csakS7A12Alatt && k30.FieldByName("K30_S7A").AsInteger() >= 12) continue;
        for (const Valtozas& v : s.valtozasok)
            K30MezoNovel(row, k30, "K30_" + v.cella, v.elojel, v.forras, v.szorzo);
    }
}

// Row 29 is recomputed from scratch, overwriting any earlier value, so it can run after every
// edit: B sums rows 16 to 28, C sums rows 20 to 28 without 27, D sums rows 20 to 26.
void K30Sor29Szamit(db::Dataset& k30) {
    auto cell = [&k30](int row, char col) {
        return k30.FieldByName("K30_S" + std::to_string(row) + col).AsInteger();
    };
    __int128 b = 0, c = 0, d = 0;
    for (int row = 16; row <= 28; ++row) b += cell(row, 'B');
    for (int row = 20; row <= 28; ++row)
        if (row != 27) c += cell(row, 'C');
    for (int row = 20; row <= 26; ++row) d += cell(row, 'D');
    // Each sum goes through Ertek, so a total the form's cell cannot hold is refused rather than
    // truncated.
    for (const auto& [name, v] : {std::pair{"K30_S29B", b}, {"K30_S29C", c}, {"K30_S29D", d}}) {
        db::Field& f = k30.FieldByName(name);
        f.SetAsInteger(Ertek(f, v));
    }
}

// --- The K32 rules ------------------------------------------------------------------

void K32MezoHozzarendeles(const payroll::SzamfejtRow& row, const EvesJogcim& jc, bool nyugdijas,
                          db::Dataset& k32, int year, bool biztositott) {
    const std::string& jckod = row.SF_JCKOD;
    // The contribution base reaches JARKOTJOV only for pay items flagged "I" and only in a month
    // counted as insured.
    if (jc.nyjkot == "I" && biztositott) K30MezoNovel(row, k32, "K32_JARKOTJOV", '+', 'J', 1);
    // This is a text comparison: any contribution code sorting after "00", such as "23", counts as
    // an absence.
    if (jc.jarulkod > "00") {
        // The days of the absence within the year; a row without both dates
        // counts one day (the day table names it).
        const int napok =
            row.SF_TOL == 0 || row.SF_IG == 0 ? 1 : K30NapTabla(year).Jelol(row.SF_TOL, row.SF_IG, 'N');
        db::Field& kieso = k32.FieldByName("K32_KIESOIDO");
        // KIESOIDO accumulates over the employee's rows; uj sets it to 0 on a new record.
        kieso.SetAsInteger(kieso.AsInteger() + napok);
    }
    // Fixed pay-item codes feed the pension, health and private-pension cells from the row amount.
    if (jckod == "300") K30MezoNovel(row, k32, "K32_NYJ1", '+', 'O', 1);
    if (jc.ebjkot == "I" && !nyugdijas && biztositott) K30MezoNovel(row, k32, "K32_EBJALAP1", '+', 'J', 1);
    if (jckod == "306") K30MezoNovel(row, k32, "K32_EBJ1", '+', 'O', 1);
    if (jckod == "205" || jckod == "210") K30MezoNovel(row, k32, "K32_GYNYALAP1", '+', 'O', 1);
}

// --- The day table ----------------------------------------------------------------

K30NapTabla::K30NapTabla(int year) : jan1_(os::EncodeDate(year, 1, 1)) {
    // Index 0 of flags_ is unused; days 1 to 365 or 366 all start as 'I'. last_ is replaced later
    // by Foglalkoztatas.
    last_ = os::IsLeapYear(year) ? 366 : 365;
    flags_.assign(last_ + 1, 'I');
    // Month by month: a table is made for each employee and absence row.
    months_.assign(1, 0);
    for (int m = 1; m <= 12; ++m) months_.insert(months_.end(), os::DaysInMonth(year, m), m);
}

// Every day is set; index 0 is left alone.
void K30NapTabla::Mind(char flag) { std::fill(flags_.begin() + 1, flags_.end(), flag); }

// Dates become rounded 1-based days of the year, clamped to 1 to n; the count marked is returned.
// Example: 20 December of the year before to 3 January marks days 1 to 3 and returns 3. A range
// wholly before the year becomes start 1 and an end below 1, so it returns 0.
int K30NapTabla::Jelol(double tol, double ig, char flag) {
    const long long n = static_cast<long long>(flags_.size()) - 1;
    const long long t = std::max(Kerekit(static_cast<long double>(tol) - jan1_ + 1), 1LL);
    const long long i = std::min(Kerekit(static_cast<long double>(ig) - jan1_ + 1), n);
    if (i < t) return 0;
    std::fill(flags_.begin() + t, flags_.begin() + i + 1, flag);
    return static_cast<int>(i - t + 1);
}

// A zero date, or one outside the year, falls back to day 1 for entry and day n for leaving. Days
// outside the employment become 'X', overwriting any 'N' marked earlier.
void K30NapTabla::Foglalkoztatas(double belepes, double kilepes) {
    const long long n = static_cast<long long>(flags_.size()) - 1;
    auto day = [this, n](double date, long long otherwise) {
        if (date == 0) return otherwise;
        const long long d = Kerekit(static_cast<long double>(date) - jan1_ + 1);
        return d >= 1 && d <= n ? d : otherwise;
    };
    first_ = static_cast<int>(day(belepes, 1));
    last_ = static_cast<int>(day(kilepes, n));
    for (long long d = 1; d <= n; ++d)
        if (d < first_ || d > last_) flags_[d] = 'X';
}

// Each maximal run of 'N' whose last day's month is at most one after its first day's month turns
// back to 'I'. So 10 March to 20 April is cleared, while 10 March to 5 May stays.
void K30NapTabla::RovidHianyzasZar() {
    const int n = static_cast<int>(flags_.size()) - 1;
    for (int d = 1; d <= n; ++d) {
        if (flags_[d] != 'N') continue;
        int e = d;
        while (e < n && flags_[e + 1] == 'N') ++e;
        if (months_[e] - months_[d] <= 1) std::fill(flags_.begin() + d, flags_.begin() + e + 1, 'I');
        // Jumping to the run's end keeps the loop's increment from re-examining the run.
        d = e;
    }
}

// Maximal runs of `flag` in day order, turned into dates by Datum; runs beyond `max` are dropped.
std::vector<K30NapTabla::Szakasz> K30NapTabla::Szakaszok(char flag, size_t max) const {
    std::vector<Szakasz> out;
    const int n = static_cast<int>(flags_.size()) - 1;
    for (int d = 1; d <= n && out.size() < max; ++d) {
        if (flags_[d] != flag) continue;
        int e = d;
        while (e < n && flags_[e + 1] == flag) ++e;
        out.push_back({Datum(d), Datum(e)});
        d = e;
    }
    return out;
}

// --- The runs -----------------------------------------------------------------------

namespace {

struct Tartomany {
    QString dgTol, dgIg, mhTol, mhIg;
    // The bounds are trimmed once; the same four serve the delete, the row query and the
    // late-payment list.
    explicit Tartomany(const K30Ranges& r)
        : dgTol(Q(os::TrimWhitespace(r.employeeFrom))),
          dgIg(Q(os::TrimWhitespace(r.employeeTo))),
          mhTol(Q(os::TrimWhitespace(r.workplaceFrom))),
          mhIg(Q(os::TrimWhitespace(r.workplaceTo))) {}
};

std::string Szamfejt() { return ListSql::Table(*DM1->TableSzamfejt); }

// The payroll rows in their key order.
const char* const kSorrend =
    "Order By SF_DGTORZSSZAM, SF_HONAP, SF_KIFIZDAT, SF_JCKOD, SF_SORSZAM, SF_RJSORSZAM";

void Megnyit(db::Query& q, const ListSql& sql) {
    // The query opens on the payroll table's database.
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    sql.Apply(q);
    q.Open();
}

// An absence row of the day table.
struct Tavollet {
    double tol = 0, ig = 0;
    bool datumos = false;
    std::string jckod;
};

// An employee's absence rows of the pay items whose contribution code meets
// `feltetel` (bound as :kod), every workplace, in payroll order. The year's
// are read once for the run: they are few, and they are found through the
// index of the pay item, not by walking the year's rows in key order.
class Tavolletek {
public:
    // A single query reads the year's matching rows of all employees. They are grouped by employee
    // and each group is sorted with payroll::KeyLess. A row is datumos only when both its dates
    // are non-zero.
    Tavolletek(const std::string& feltetel, const std::string& kod) {
        db::Query q;
        q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
        ListSql sql;
        sql.Line(
               "Select SF_DGTORZSSZAM, SF_HONAP, SF_KIFIZDAT, SF_JCKOD, SF_SORSZAM, SF_RJSORSZAM, SF_TOL, "
               "SF_IG")
            .Line("From " + Szamfejt())
            .Condition(JogcimFeltetel(feltetel))
            .Bind("kod", kod, db::FieldType::String);
        InYear(sql).Apply(q);
        std::map<std::string, std::vector<payroll::SzamfejtRow>> sorok;
        std::optional<payroll::RowReader> olvaso;
        q.EachStatementRow([&](const db::sql::Statement& st) {
            // The reader is built from the result columns on the first row and reused for the
            // rest.
            if (!olvaso) olvaso.emplace(q.Columns());
            payroll::SzamfejtRow r;
            olvaso->ReadInto(st, r);
            sorok[r.SF_DGTORZSSZAM].push_back(std::move(r));
        });
        for (auto& [dolgozo, s] : sorok) {
            std::sort(s.begin(), s.end(), payroll::KeyLess);
            std::vector<Tavollet>& t = sorok_[dolgozo];
            for (const payroll::SzamfejtRow& r : s)
                t.push_back({r.SF_TOL, r.SF_IG, r.SF_TOL != 0 && r.SF_IG != 0, r.SF_JCKOD});
        }
    }
    // An employee without rows gets a shared empty list.
    const std::vector<Tavollet>& operator()(const std::string& dolgozo) const {
        static const std::vector<Tavollet> nincs;
        const auto it = sorok_.find(dolgozo);
        return it == sorok_.end() ? nincs : it->second;
    }

private:
    std::map<std::string, std::vector<Tavollet>> sorok_;
};

// Marks an employee's absences 'N'; a row without both dates is named and
// skipped. The run reads and writes meanwhile: its messages wait until it
// has let the tables go, so no save elsewhere waits for the user.
void TavolletJelol(K30NapTabla& napok, const std::string& dolgozo, const std::vector<Tavollet>& sorok) {
    // A dated row is marked, clamped to the year; an undated row only yields a deferred message
    // and marks nothing.
    for (const Tavollet& t : sorok) {
        if (t.datumos) {
            napok.Jelol(t.tol, t.ig, 'N');
            continue;
        }
        db::WhenUnlocked([text = "Ellenőrizze le a " + Q(dolgozo) + " törzsszámú dolgozó " + Q(t.jckod) +
                                 " kódú jogcímének -Tól és -Ig mezőit!"] { ui::ShowMessage(text); });
    }
}

void HelyezesiHiba(const payroll::SzamfejtRow& row, const std::exception& e) {
    // The message carries the exception's own text after the pay item's code.
    db::WhenUnlocked([text = "A " + Q(row.SF_DGTORZSSZAM) + " Törzsszámú dolgozónak a " + Q(row.SF_JCKOD) +
                             " kódú jogcím Adóelsz. sor és Adóelsz. oszl. mezők értékeit ellenőrizze le!\r" +
                             QString::fromUtf8(e.what())] {
        ui::MessageBox(QStringLiteral("Üzenet"), text, ui::Icon::Error, ui::Ok);
    });
}

// A run: the rows of `sql` (DolgozonkentSorok, its columns `oszlopok`)
// within both ranges; in one transaction the range's records deleted and,
// employee by employee in key order, `dolgozok` positioned on his record,
// his rows read through first where `elolvas` is given, the record located
// or appended (`uj`), every row placed with its pay item (`helyez`; an
// error is named and the row's other rules skipped), the record finished
// (`befejez`) and posted.
std::vector<LatePayment> Osszesit(
    const std::function<ListSql(const std::string&)>& sql, const std::string& oszlopok, db::Table& table,
    const std::string& kodMezo, const Tartomany& r, db::Table& dolgozok, const std::function<void()>& uj,
    const std::function<void(const payroll::SzamfejtRow&, const EvesJogcim&)>& helyez,
    const std::function<void(const std::string& kod)>& befejez,
    const std::function<void(std::span<const payroll::SzamfejtRow>)>& elolvas = nullptr) {
    // The pay-item data is loaded once per run.
    const EvesJogcimek jogcimek;
    // An exception anywhere before Commit leaves the deletion and all the posts uncommitted.
    db::Transaction tx({&table});
    // The range's records are deleted first because placement adds to existing cell values. A
    // record left from an earlier run would otherwise be counted twice.
    TartomanyRekordjaiTorol(table, kodMezo, r.dgTol, r.dgIg, r.mhTol, r.mhIg);
    // Every select the run builds through `sql` is narrowed to both ranges and the processing
    // year.
    const auto tartomanyban = [&](const std::string& select) {
        ListSql s = sql(select);
        s.Range("SF_DGTORZSSZAM", r.dgTol, r.dgIg).Range("SF_DGMHKOD", r.mhTol, r.mhIg);
        return InYear(s);
    };
    DolgozonkentSorok(tartomanyban, oszlopok, kSorrend, [&](const std::string& code, const auto& sorok) {
        // The employee table is positioned first, so elolvas, uj and befejez read this employee's
        // fields.
        DolgozoraAll(dolgozok, code);
        if (elolvas) elolvas(sorok);
        if (table.Locate(kodMezo, code)) {
            table.Edit();
        } else {
            // A new record gets its code before uj fills the fields of a first posting.
            table.Append();
            table.FieldByName(kodMezo).SetAsString(code);
            uj();
        }
        for (const payroll::SzamfejtRow& sor : sorok) {
            const EvesJogcim& jc = jogcimek(sor.SF_JCKOD);
            // A failing row is named and skipped; the employee's other rows are still placed and
            // his record is still posted.
            try {
                helyez(sor, jc);
            } catch (const std::exception& e) {
                HelyezesiHiba(sor, e);
            }
        }
        befejez(code);
        table.Post();
    });
    tx.Commit();
    // Late payments are collected after the commit, for the employee range only.
    return LatePayments(std::nullopt, EmployeesBetween(r.dgTol.toStdString(), r.dgIg.toStdString()));
}

// Whether |base x rate - amount| exceeds 20, the rate as an exact decimal.
bool Tul20(long long alap, double rate, long long osszeg) {
    // The difference is exact, and the limit is scaled to its decimal places. Example: base 100000
    // × 0.085 = 8500, and an amount of 8521 differs by 21, so the result is true.
    const Decimal diff = Subtract(Multiply(ToDecimal(static_cast<double>(alap)), ToDecimal(rate)),
                                  ToDecimal(static_cast<double>(osszeg)));
    __int128 limit = 20;
    for (int i = 0; i < diff.scale; ++i) limit *= 10;
    return diff.units > limit || diff.units < -limit;
}

// A zero date never falls in the year.
bool AzEvben(double date, int ev) { return date != 0 && os::DecodeDate(date).year == ev; }

// std::stoi throws on a year text that does not start with a number.
int Ev(const std::string& year) { return std::stoi(year); }

}  // namespace

std::vector<LatePayment> K30osszesit(db::Table& k30, const K30Ranges& ranges, bool hozottTappenz,
                                     const std::string& year) {
    const Tartomany r(ranges);
    const int ev = Ev(year);

    // Months with a wage-flagged row, every workplace.
    ListSql honapSql;
    // This counts, per employee, the distinct months with a wage-flagged row, across every
    // workplace but only within the employee range; the count feeds S48A.
    honapSql.Line("Select SF_DGTORZSSZAM, COUNT(Distinct SF_HONAP) AS DARAB")
        .Line("From " + Szamfejt())
        .Condition(JogcimFeltetel("JC_BERJELL = :berjell"))
        .Bind("berjell", std::string("I"), db::FieldType::String)
        .Range("SF_DGTORZSSZAM", r.dgTol, r.dgIg);
    InYear(honapSql).Line("Group By SF_DGTORZSSZAM");
    std::map<std::string, long long> honapok;
    {
        db::Query q;
        Megnyit(q, honapSql);
        for (; !q.Eof(); q.Next())
            honapok[q.FieldByName("SF_DGTORZSSZAM").AsString()] = q.FieldByName("DARAB").AsInteger();
    }
    // Absence rows are those whose pay item has contribution code "23".
    Tavolletek tavolletek("JC_JARULKOD = :kod", "23");

    // The pay items and the employees as a join kept them: the employee's
    // record, no self-assessing statement ("N"); his fields are read once.
    const auto sql = [hozottTappenz](const std::string& select) {
        ListSql s;
        s.Line(select)
            .Line("From " + Szamfejt())
            .Condition(JogcimFeltetel(
                "JC_ADOELSOR Is Not Null And JC_ADOELOSZ Is Not Null And " +
                std::string(hozottTappenz ? "(JC_KOD < :hatar Or JC_KOD = :hozott)" : "JC_KOD < :hatar")))
            .Bind("hatar", std::string("800"), db::FieldType::String);
        if (hozottTappenz) s.Bind("hozott", std::string("820"), db::FieldType::String);
        s.Condition(DolgozoFeltetel())
            .Condition("SF_DGTORZSSZAM Not In (Select NY_DGTORZSSZAM From " +
                       ListSql::Table(*DM1->TableNyilat) +
                       " Where NY_ONADOZO = :onado And NY_DGTORZSSZAM Is Not Null)")
            .Bind("onado", std::string("N"), db::FieldType::String);
        return s;
    };
    const std::string oszlopok = "SF_DGTORZSSZAM, SF_OSSZEG, SF_ADOALAP, SF_JARALAP, SF_JCKOD";
    // dolgozok is the table Osszesit positions on each employee; dg reads the current employee's
    // fields.
    const std::unique_ptr<db::Table> dolgozok = SajatDolgozoTabla();
    const auto dg = [&dolgozok](const char* field) -> const db::Field& {
        return dolgozok->FieldByName(field);
    };

    auto uj = [&] {
        // A new record takes the employee's tax id and the nature "E".
        k30.FieldByName("K30_DGADOAZ").SetAsString(dg("DG_ADOAZ").AsString());
        k30.FieldByName("K30_JELLEG").SetAsString("E");
    };
    auto helyez = [&k30](const payroll::SzamfejtRow& row, const EvesJogcim& jc) {
        K30MezoHozzarendeles(row, jc, k30);
    };
    auto befejez = [&](const std::string& code) {
        auto cell = [&k30](const char* name) -> db::Field& {
            return k30.FieldByName(std::string("K30_") + name);
        };
        const double belepes = dg("DG_BELEPDAT").AsDateTime(), kilepes = dg("DG_KILEPDAT").AsDateTime();
        cell("S36A").SetAsDateTime(kilepes);
        // Rows 8 and 9: C becomes B minus D when both are present, and is cleared otherwise.
        // Example: S8B 10000 and S8D 9000 give S8C 1000.
        for (const char* sor : {"8", "9"}) {
            const std::string s = sor;
            db::Field &b = cell(("S" + s + "B").c_str()), &c = cell(("S" + s + "C").c_str()),
                      &d = cell(("S" + s + "D").c_str());
            if (b.IsNull() || d.IsNull())
                c.Clear();
            else
                c.SetAsInteger(Ertek(c, __int128(b.AsInteger()) - d.AsInteger()));
        }
        K30Sor29Szamit(k30);
        const auto h = honapok.find(code);
        // Twelve months at most; an employee without wage-flagged months gets 0.
        cell("S48A").SetAsInteger(std::min(12LL, h == honapok.end() ? 0 : h->second));
        // The "35b" rule put the same amount into S49A and S50A, so only one of them remains.
        // Example: 120000 zeroes S49A and keeps S50A.
        if (cell("S49A").AsInteger() > 108000)
            cell("S49A").SetAsInteger(0);
        else
            cell("S50A").SetAsInteger(0);

        // Absences are marked 'N' and days outside the employment 'X', then short absences are
        // cleared. An employee whose DG_ALKMIN sorts at "6" or above gets every day 'X', so no
        // period is written. Up to 11 'I' periods fill S51A to S51K.
        K30NapTabla napok(ev);
        TavolletJelol(napok, code, tavolletek(code));
        napok.Foglalkoztatas(belepes, kilepes);
        napok.RovidHianyzasZar();
        if (dg("DG_ALKMIN").AsString() >= "6") napok.Mind('X');
        char betu = 'A';
        for (const K30NapTabla::Szakasz& s : napok.Szakaszok('I', 11)) {
            const std::string period = std::string("K30_S51") + betu++;
            k30.FieldByName(period + "A").SetAsDateTime(s.tol);
            k30.FieldByName(period + "B").SetAsDateTime(s.ig);
        }
    };
    return Osszesit(sql, oszlopok, k30, "K30_DGTORZSSZAM", r, *dolgozok, uj, helyez, befejez);
}

std::vector<LatePayment> K32osszesit(db::Table& k32, const K30Ranges& ranges, const std::string& year) {
    const Tartomany r(ranges);
    const int ev = Ev(year);
    // Both day numbers of the year serve the limit computation in befejez.
    const double jan1 = os::EncodeDate(ev, 1, 1), dec31 = os::EncodeDate(ev, 12, 31);
    // Every contribution code except "00" counts as an absence here.
    Tavolletek tavolletek("JC_JARULKOD <> :kod", "00");

    // The pay items and the employees as a join kept them; their fields
    // are read once, not on each of the year's rows.
    const auto sql = [](const std::string& select) {
        ListSql s;
        s.Line(select)
            .Line("From " + Szamfejt())
            .Condition(DolgozoFeltetel("DG_ALKMIN <> :alkmin"))
            .Bind("alkmin", std::string("8"), db::FieldType::String)
            .Condition(JogcimFeltetel("JC_KOD < :hatar"))
            .Bind("hatar", std::string("800"), db::FieldType::String);
        return s;
    };
    // The columns the rules read of each row, no more: each is spelled on each
    // of the year's rows.
    const std::string oszlopok = "SF_DGTORZSSZAM, SF_OSSZEG, SF_JARALAP, SF_TOL, SF_IG, SF_JCKOD, SF_HONAP";
    const std::unique_ptr<db::Table> dolgozok = SajatDolgozoTabla();
    const auto dg = [&dolgozok](const char* field) -> const db::Field& {
        return dolgozok->FieldByName(field);
    };

    auto uj = [&k32, &dg] {
        k32.FieldByName("K32_DGADOAZ").SetAsString(dg("DG_ADOAZ").AsString());
        // KIESOIDO and ELMARAD1 are given starting values because the placement adds to the first
        // and befejez reads the second.
        k32.FieldByName("K32_KIESOIDO").SetAsInteger(0);
        k32.FieldByName("K32_JELLEG").SetAsString("E");
        k32.FieldByName("K32_ELMARAD1").SetAsString("0");
    };
    // A commission contract's months below the insurance limit, judged as
    // the payroll run did from the employee's rows before they are placed.
    const HonapDolgozoja valtozatok;
    const MegbizasiHonapok megbizasok(ev);
    // nemBiztositott is indexed by month 1 to 12, with slot 0 unused; it is cleared for each
    // employee.
    std::array<bool, 13> nemBiztositott{};
    bool nyugdijas = false;  // the employee's, read once for his rows
    auto elolvas = [&](std::span<const payroll::SzamfejtRow> sorok) {
        // Each early return leaves every month counted as insured.
        nemBiztositott = {};
        nyugdijas = dg("DG_NYUGDIJAS").AsString() == "I";
        const std::string& code = sorok.front().SF_DGTORZSSZAM;
        const payroll::FieldValues most = {{"DG_ALKMINADATSZ", dg("DG_ALKMINADATSZ").Value()},
                                           {"DG_ERVENYKEZD", dg("DG_ERVENYKEZD").Value()}};
        // Only those who may have been are read their versions.
        if (!megbizasok.Lehet(most, code)) return;
        const std::vector<payroll::FieldValues>* elozmenyek =
            payroll::CurrentValidFrom(most, jan1) ? nullptr : valtozatok.Elozmenyei(code);
        if (!megbizasok.Lehet(most, elozmenyek)) return;
        nemBiztositott = megbizasok.NemBiztositott(payroll::FieldValues::FromCurrent(*dolgozok), elozmenyek,
                                                   {sorok.begin(), sorok.end()});
    };
    auto helyez = [&k32, ev, &nemBiztositott, &nyugdijas](const payroll::SzamfejtRow& row,
                                                          const EvesJogcim& jc) {
        // A missing month, or one outside 1 to 12, counts as insured.
        const long long honap = row.SF_HONAP.value_or(0);
        K32MezoHozzarendeles(row, jc, nyugdijas, k32, ev,
                             !(honap >= 1 && honap <= 12 && nemBiztositott[size_t(honap)]));
    };
    auto befejez = [&](const std::string& code) {
        auto cell = [&k32](const char* name) -> db::Field& {
            return k32.FieldByName(std::string("K32_") + name);
        };
        const double belepes = dg("DG_BELEPDAT").AsDateTime(), kilepes = dg("DG_KILEPDAT").AsDateTime();

        // The pension limit: the insured days of a year counted as 366.
        long long hatar = 366 - cell("KIESOIDO").AsInteger();
        if (AzEvben(belepes, ev)) hatar -= Kerekit(static_cast<long double>(belepes) - jan1);
        if (AzEvben(kilepes, ev)) hatar -= Kerekit(static_cast<long double>(dec31) - kilepes);
        const auto beir = [&cell](const char* name, __int128 v) {
            cell(name).SetAsInteger(Ertek(cell(name), v));
        };
        hatar *= 14500;
        beir("FELSOHATAR", hatar);
        // The pension base is JARKOTJOV, capped at the limit.
        cell("NYJALAP1").SetAsInteger(std::min(hatar, cell("JARKOTJOV").AsInteger()));
        const bool tag = !dg("DG_MNYP").AsString().empty();
        cell("MNYPTAG1").SetAsString(tag ? "I" : "N");
        const long long gyAlap = cell("GYNYALAP1").AsInteger();
        // The rate is 1.5% for a private-fund member and 8.5% otherwise. GYNYJ1 is written before
        // NYJ1 reads it below.
        beir("GYNYJ1", RoundProduct(static_cast<double>(gyAlap), tag ? 0.015 : 0.085));
        beir("NYJALAP1", __int128(cell("NYJALAP1").AsInteger()) - gyAlap);
        beir("NYJ1", __int128(cell("NYJ1").AsInteger()) - cell("GYNYJ1").AsInteger());

        // The reason of a missing or deviating contribution; a later rule wins.
        std::string ok = cell("ELMARAD1").AsString();
        if (nyugdijas) ok = "2";
        if (cell("JARKOTJOV").AsInteger() > 0 && dg("DG_NYUGJAR").AsString() == "N") ok = "3";
        // The check uses 0.5% for members and 8.5% otherwise, on the base already reduced by
        // GYNYALAP1.
        if (Tul20(cell("NYJALAP1").AsInteger(), tag ? 0.005 : 0.085, cell("NYJ1").AsInteger())) ok = "4";
        cell("ELMARAD1").SetAsString(ok);

        // Unlike K30, short absences are kept here; up to 9 'N' periods fill KIESTOL1/KIESIG1 to
        // KIESTOL9/KIESIG9.
        K30NapTabla napok(ev);
        TavolletJelol(napok, code, tavolletek(code));
        napok.Foglalkoztatas(belepes, kilepes);
        int k = 1;
        for (const K30NapTabla::Szakasz& s : napok.Szakaszok('N', 9)) {
            cell(("KIESTOL" + std::to_string(k)).c_str()).SetAsDateTime(s.tol);
            cell(("KIESIG" + std::to_string(k)).c_str()).SetAsDateTime(s.ig);
            ++k;
        }
        cell("BIZTTOL1").SetAsDateTime(napok.ElsoNap());
        cell("BIZTIG1").SetAsDateTime(napok.UtolsoNap());
    };
    return Osszesit(sql, oszlopok, k32, "K32_DGTORZSSZAM", r, *dolgozok, uj, helyez, befejez, elolvas);
}

// --- The form -----------------------------------------------------------------------

namespace {

// The captions are restored after a run, and NyomtatasMehet compares against the K32 one.
const QString kK30Felirat = QStringLiteral("K30 összesít");
const QString kK32Felirat = QStringLiteral("K32 összesít");

ListDecl K30osszDecl() {
    ParamField munkahely = params::Munkahely(lookups::MunkahelySQL);
    ParamField dolgozo = params::Dolgozo(lookups::DolgozoSQL);
    ListDecl d;
    d.objectName = "Ado_K30osszForm";
    d.caption = QStringLiteral("Adó/K30,32 összesítés");
    d.fields = {munkahely, dolgozo};
    d.options = {{"CheckBox1", QStringLiteral("Hozott táppénz összesítésével")}};
    d.tables = {&TDM1::TableMhely, &TDM1::TableJogcim, &TDM1::TableDolgozo, &TDM1::TableSzamfejt,
                &TDM1::TableCegek};
    d.lastEdit = "MaskEdit6";
    d.noStartButton1 = true;
    d.startButtons = {{"BitBtn1", kK30Felirat}, {"BitBtn4", kK32Felirat}};
    return d;
}

}  // namespace

// The button tags choose the run in BitBtnOsszClick: 30 for K30 and 32 for K32.
TAdo_K30osszForm::TAdo_K30osszForm(QWidget* parent) : ListForm(K30osszDecl(), parent) {
    BitBtn1 = qobject_cast<QPushButton*>(Control("BitBtn1"));
    BitBtn4 = qobject_cast<QPushButton*>(Control("BitBtn4"));
    BitBtn1->setProperty("Tag", 30);
    BitBtn4->setProperty("Tag", 32);
    // Both summary tables are borrowed writable, because either run deletes and posts records.
    Tables().Borrow({{&TDM1::TableK30, {LoanAccess::Writable}}, {&TDM1::TableK32, {LoanAccess::Writable}}});
}

TAdo_K30osszForm::~TAdo_K30osszForm() = default;

void TAdo_K30osszForm::NyomtatasMehet() {
    // While a run shows "Várjon", the caption test fails, so the K32 button stays disabled.
    ListForm::NyomtatasMehet();
    // "K32 összesít" never waits for the ranges.
    if (BitBtn4 && BitBtn4->text() == kK32Felirat) BitBtn4->setEnabled(true);
}

// Index 0 is the K30 button; every other index starts K32.
void TAdo_K30osszForm::StartButtonClick(int index) { BitBtnOsszClick(index == 0 ? BitBtn1 : BitBtn4); }

void TAdo_K30osszForm::BitBtnOsszClick(QPushButton* sender) {
    const bool k30 = ui::TagOf(sender) == 30;
    // Both buttons are disabled during either run, so a second run cannot start meanwhile.
    for (QPushButton* b : {BitBtn1, BitBtn4}) {
        b->setEnabled(false);
        b->setText(QStringLiteral("Várjon"));
    }
    // restore puts the captions back first, so that NyomtatasMehet then re-enables the K32 button.
    auto restore = [this] {
        BitBtn1->setText(kK30Felirat);
        BitBtn4->setText(kK32Felirat);
        NyomtatasMehet();
    };
    const K30Ranges ranges{S(Text("MaskEdit1")), S(Text("MaskEdit2")), S(Text("MaskEdit5")),
                           S(Text("MaskEdit6"))};
    std::vector<LatePayment> late;
    try {
        // FeldolgozasiEv is the year text that Ev converts to a number.
        late = k30 ? K30osszesit(*DM1->TableK30, ranges, Checked("CheckBox1"), FeldolgozasiEv)
                   : K32osszesit(*DM1->TableK32, ranges, FeldolgozasiEv);
    } catch (...) {
        // The run is rolled back; the buttons are given back.
        restore();
        db::HandleApplicationException(std::current_exception());
        return;
    }
    TellLatePayments(late);
    ui::MessageBox(QStringLiteral("Üzenet"), QStringLiteral("Az összesítés befejeződött!"),
                   ui::Icon::Information, ui::Ok);
    restore();
}

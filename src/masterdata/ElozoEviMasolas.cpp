/*
 * Copies a company's employee master data from last year's tables into this year's ones, and
 * gathers what the copy could not carry over. ElozoEviTablakMasol walks six tables in a fixed
 * order and copies each row field by field through MezonkentMasol. It skips employees who left
 * before the year and the rows that hang on them, and reshapes each employee row with
 * DolgozoAtalakit. Every gap it meets lands in one ElozoEviMaradek: fields left empty, pay items
 * and value-set codes this year lacks, cleared allowances and leave. One TavalyLevonasok per copy
 * adds last year's withheld deductions to the copied standing items and lists the rest in its
 * Maradek call, which comes after every Hozzaad; ElozoEviMaradekSzoveg turns the lists into text.
 */
#include "masterdata/ElozoEviMasolas.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>

#include "core/StartValues.h"
#include "core/helpers/RecordFilters.h"
#include "masterdata/DolgozoMezok.h"
#include "masterdata/TorzskezDolgozo.h"
#include "platform/db/Dataset.h"
#include "platform/db/Table.h"
#include "platform/db/TextFit.h"
#include "platform/db/Transaction.h"
#include "platform/os/DayNumber.h"
#include "platform/os/NumberFormat.h"
#include "platform/ui/QtString.h"

// Fields whose name holds one of these four parts are never copied, whatever the source holds;
// MezonkentMasol leaves them as Append made them.
bool TartalekMezo(const std::string& fieldName) {
    for (const char* part : {"_TNUM", "_TINT", "_TSTR", "_TDAT"})
        if (fieldName.find(part) != std::string::npos) return true;
    return false;
}

// Returns false instead of writing a partial value, so the caller can list the field with its old
// text; when the text would be cut, nothing is written at all.
bool MezoMasol(const db::Field& from, db::Field& to) {
    const db::Variant v = from.Value();
    try {
        // A text cut to a narrower field would pass for the whole one.
        if (db::CutsText(to, v)) return false;
        to.SetValue(v);
        return true;
    } catch (const db::DatabaseError&) {
        return false;  // a value the new layout cannot hold
    }
}

// Fields are matched by name only: a target data field with no source data field of that name is
// skipped silently, not reported. Only a value that MezoMasol refuses is returned, as the field
// name with the source value's text.
std::vector<KimaradtErtek> MezonkentMasol(const db::Dataset& source, db::Dataset& target) {
    std::vector<KimaradtErtek> left;
    for (int i = 0; i < target.FieldCount(); ++i) {
        db::Field& to = target.Fields(i);
        if (to.Kind() != db::FieldKind::Data || TartalekMezo(to.FieldName())) continue;
        const db::Field* from = source.FindField(to.FieldName());
        if (!from || from->Kind() != db::FieldKind::Data) continue;
        if (!MezoMasol(*from, to)) left.push_back({to.FieldName(), from->AsString()});
    }
    return left;
}

// The id is trimmed, the name is not; an empty name drops the parenthesis, so ("  12", "") gives
// "12 törzsszámú dolgozó".
std::string DolgozoMegnevezes(const std::string& id, const std::string& name) {
    return TrimText(id) + " törzsszámú dolgozó" + (name.empty() ? "" : " (" + name + ")");
}

// The first field named DG_TORZSSZAM or ending in _DGTORZSSZAM supplies the id; when the dataset
// has no DG_NEV the name is left out. The result is empty when no such field exists, and the copy
// then falls back to naming the row by its record number.
std::string DolgozoMegnevezes(const db::Dataset& t) {
    for (int i = 0; i < t.FieldCount(); ++i) {
        const std::string& name = t.Fields(i).FieldName();
        if (name == "DG_TORZSSZAM" || name.ends_with("_DGTORZSSZAM")) {
            const db::Field* nev = t.FindField("DG_NEV");
            return DolgozoMegnevezes(t.Fields(i).AsString(), nev ? nev->AsString() : "");
        }
    }
    return {};
}

std::string KimaradtSor(const std::string& table, const std::string& record, const KimaradtErtek& k) {
    return table + " tábla, " + (record.empty() ? "" : record + ", ") + k.field + " mező: \"" + k.value +
           "\"";
}

// An empty exit date counts as still employed. The test compares text, so it orders dates only
// while AsString gives the year.month.day form of the literal: with year 2024, "2023.12.31"
// returns true and "2024.01.01" returns false.
bool KilepettEvElott(const db::Field& kilepdat, int year) {
    if (kilepdat.IsNull()) return false;
    return kilepdat.AsString() < std::to_string(year) + ".01.01";
}

std::string KilepettSor(const db::Dataset& dolgozo) {
    return DolgozoMegnevezes(dolgozo) + ", kilépett " + dolgozo.FieldByName("DG_KILEPDAT").AsString();
}

namespace {

// A missing flag field reads as no, so a layout without it grants nothing.
bool Igen(const db::Dataset& old, const char* flag) {
    const db::Field* f = old.FindField(flag);
    return f && f->AsString() == "I";
}

// The year of an old date field; 0 when it is missing or empty.
int Ev(const db::Dataset& old, const char* name) {
    // Because a missing or empty date gives 0, a dated allowance with no until date always fails
    // the processing-year test in DolgozoAtalakit.
    const db::Field* f = old.FindField(name);
    if (!f || f->IsNull()) return 0;
    return os::DecodeDate(f->AsDateTime()).year;
}

// A missing source field writes 0 rather than leaving the target as it was, so the three dates of
// one allowance are always written together.
void DatumAtvesz(const db::Dataset& old, const char* from, db::Field& to) {
    const db::Field* f = old.FindField(from);
    to.SetAsDateTime(f ? f->AsDateTime() : 0);
}

// One allowance of the old layout: the I/N flag field that selects it and the code written into
// DG_SZHAKEDVKOD.
struct Kedvezmeny {
    const char* flag;
    const char* code;
    // The dates that must reach the processing year, and the three copied;
    // none: the code alone, the dates untouched.
    const char* until = nullptr;
    const char* start = nullptr;
    const char* change = nullptr;
    const char* end = nullptr;
};

// Later matches overwrite earlier ones.
const Kedvezmeny kKedvezmenyek[] = {
    {"DG_SZAKKEPZETLEN", "18"},
    {"DG_MEZGAZDKEDV", "19"},
    {"DG_KOZFOGL", "23"},
    {"DG_KUTATOI", "24"},
    {"DG_DOKTORJELOLT", "25"},
    {"DG_PKEZDO", "06", "DG_PKEZDOVALT", "DG_PKEZDOKEZD", "DG_PKEZDOVALT", "DG_PKEZDOVALT"},
    {"DG_ALLASKER", "09", "DG_ALLASKERVEG", "DG_ALLASKERKEZD", "DG_ALLASKERVALT", "DG_ALLASKERVEG"},
    {"DG_GYESUTAN", "10", "DG_GYESUTANVEG", "DG_GYESUTANKEZD", "DG_GYESUTANVALT", "DG_GYESUTANVEG"},
    {"DG_SZABADVALL", "11", "DG_SZABADVALLVEG", "DG_SZABADVALLKEZD", "DG_SZABADVALLVALT", "DG_SZABADVALLVEG"},
};

}  // namespace

// Turns a row just copied from last year's employee table into this year's form; `old` is the
// source row and `t` the new row, which is edited but not posted here. DolgozoSzabadsag runs last
// so that it reads the row as every earlier step left it.
void DolgozoAtalakit(const db::Dataset& old, db::Dataset& t, int year, double today) {
    t.FieldByName("DG_NYITDAT").SetAsDateTime(today);
    t.FieldByName("DG_NYITMOD").SetAsString("E");
    DolgozoBerforma(t);
    DolgozoAlapertekek(t);
    // The declaration's allowances are cleared here; DolgozoMaradek later reads them from `old` to
    // tell the user which to type again.
    for (const char* name : {"DG_CSALKEDV", "DG_CSALKEDVSZAM", "DG_ELOZOMNYP", "DG_ELOZOMNYPBEDAT",
                             "DG_ELOZOMNYPKIDAT", "DG_ELSOHAZASOSSZ"})
        t.FieldByName(name).Clear();
    VallalkoziMinimalber(t);
    // When the old row has no DG_EHOLEV, DG_SZHALEV keeps what the field-by-field copy gave it.
    if (const db::Field* eholev = old.FindField("DG_EHOLEV"))
        t.FieldByName("DG_SZHALEV").SetValue(eholev->Value());

    // Each set flag writes its code, so with two flags set the later entry wins. A dated allowance
    // whose until date falls before the processing year is skipped entirely: with year 2024 and
    // DG_ALLASKERVEG in 2023, neither code 09 nor its dates are written, and an earlier match
    // stays.
    for (const Kedvezmeny& k : kKedvezmenyek) {
        if (!Igen(old, k.flag)) continue;
        if (k.until && Ev(old, k.until) < year) continue;
        t.FieldByName("DG_SZHAKEDVKOD").SetAsString(k.code);
        // Undated allowances keep the dates the copy by name gave them.
        if (!k.until) continue;
        DatumAtvesz(old, k.start, t.FieldByName("DG_SZHAKEDVKEZD"));
        DatumAtvesz(old, k.change, t.FieldByName("DG_SZHAKEDVVALT"));
        DatumAtvesz(old, k.end, t.FieldByName("DG_SZHAKEDVVEG"));
    }

    DolgozoSzabadsag(t, year);
}

// Only this one combination changes: DG_ALKMIN "6" forces DG_BERFORM to "0"; every other row keeps
// its value.
void DolgozoBerforma(db::Dataset& t) {
    if (t.FieldByName("DG_BERFORM").AsString() != "0" && t.FieldByName("DG_ALKMIN").AsString() == "6")
        t.FieldByName("DG_BERFORM").SetAsString("0");
}

// Only empty fields get defaults; a copied value is never overwritten.
void DolgozoAlapertekek(db::Dataset& t) {
    if (t.FieldByName("DG_MUNKAREND").IsNull()) t.FieldByName("DG_MUNKAREND").SetAsString("1");
    if (t.FieldByName("DG_JSORSZADATSZ").IsNull()) t.FieldByName("DG_JSORSZADATSZ").SetAsInteger(1);
}

// Exactly two stored amounts are replaced, tested for equality: 138000 becomes 149000 and 180500
// becomes 195000. Any other value, and an empty field, is left alone.
void VallalkoziMinimalber(db::Dataset& t) {
    db::Field& minber = t.FieldByName("DG_VALLALKMINBER");
    if (minber.IsNull()) return;
    if (minber.AsFloat() == 138000)
        minber.SetAsFloat(149000);
    else if (minber.AsFloat() == 180500)
        minber.SetAsFloat(195000);
}

// For DG_ALKMIN "1", "2" or "5" the year's leave is recomputed from the birth year, and a zero
// birth date passes 0. The frame is the days plus the copied DG_POTSZAB: 20 days and 5 extra give
// DG_SZABKER 25. Any other value clears all five fields, so DolgozoMaradek then sees no frame and
// asks for no leave.
void DolgozoSzabadsag(db::Dataset& t, int year) {
    const std::string alkmin = t.FieldByName("DG_ALKMIN").AsString();
    if (alkmin == "1" || alkmin == "2" || alkmin == "5") {
        const double born = t.FieldByName("DG_SZULDAT").AsDateTime();
        const int days = SzabadsagNapok(born == 0 ? 0 : os::DecodeDate(born).year, year);
        t.FieldByName("DG_EVISZAB").SetAsInteger(days);
        t.FieldByName("DG_ELOSZAB").Clear();
        t.FieldByName("DG_SZABKER").SetAsFloat(days + t.FieldByName("DG_POTSZAB").AsFloat());
        t.FieldByName("DG_BETEGSZABKER").SetAsInteger(15);
    } else {
        for (const char* name : {"DG_EVISZAB", "DG_ELOSZAB", "DG_SZABKER", "DG_POTSZAB", "DG_BETEGSZABKER"})
            t.FieldByName(name).Clear();
    }
}

// Ids are kept untrimmed, as AsString gives them, and are looked up with RJ_DGTORZSSZAM and
// HT_DGTORZSSZAM in the same form. The cursor is left at the end, so the caller rewinds before
// reading again.
std::set<std::string> MaradoDolgozok(db::Dataset& dolgozo, int year) {
    std::set<std::string> ids;
    for (dolgozo.First(); !dolgozo.Eof(); dolgozo.Next())
        if (!KilepettEvElott(dolgozo.FieldByName("DG_KILEPDAT"), year))
            ids.insert(dolgozo.FieldByName("DG_TORZSSZAM").AsString());
    return ids;
}

// The properties must be set before Open, which this call performs.
void TablaNyit(db::Table& t, const std::string& alias, const std::string& name, bool readOnly) {
    t.DatabaseName = alias;
    t.TableName = name;
    t.ReadOnly = readOnly;
    t.Open();
}

// Values are trimmed, so a code stored with padding matches a trimmed lookup.
std::set<std::string> Kulcsok(const std::string& alias, const std::string& table, const char* field) {
    db::Table t;
    TablaNyit(t, alias, table, true);
    std::set<std::string> kulcsok;
    for (t.First(); !t.Eof(); t.Next()) kulcsok.insert(TrimText(t.FieldByName(field).AsString()));
    return kulcsok;
}

// The (type, code) pairs of a value-set table; none when the table is not there.
std::set<std::pair<std::string, std::string>> ErtekkeszletKodok(const std::string& alias,
                                                                const std::string& table) {
    // Both parts are trimmed, so they compare with the trimmed code the copy looks up.
    std::set<std::pair<std::string, std::string>> kodok;
    if (!db::TableExists(alias, table)) return kodok;
    db::Table t;
    TablaNyit(t, alias, table, true);
    for (t.First(); !t.Eof(); t.Next())
        kodok.emplace(TrimText(t.FieldByName("EK_TIPUS").AsString()),
                      TrimText(t.FieldByName("EK_ERTEK").AsString()));
    return kodok;
}

namespace {

// At most two decimals, thousands grouped, as written into every report line.
std::string Szam(double v) { return os::FormatFloat("#,##0.##", v, ",", " "); }

// What an old employee row brings that the conversion clears and the user
// has to type again: the declaration's allowances, and last year's leave.
void DolgozoMaradek(const db::Dataset& old, const db::Dataset& t, ElozoEviMaradek& m) {
    // One line per employee lists every non-zero cleared allowance, read from `old` because `t`
    // has them cleared already, e.g. "<id> törzsszámú dolgozó (<name>): családi kedvezmény
    // <amount>".
    const std::string ki = DolgozoMegnevezes(t);
    std::string kedv;
    const std::pair<const char*, const char*> cleared[] = {
        {"DG_CSALKEDV", "családi kedvezmény"},
        {"DG_CSALKEDVSZAM", "a családi kedvezmény számított értéke"},
        {"DG_ELSOHAZASOSSZ", "első házasok kedvezménye"}};
    for (auto [name, caption] : cleared) {
        const db::Field* f = old.FindField(name);
        if (f && !f->IsNull() && f->AsFloat() != 0)
            kedv += (kedv.empty() ? "" : ", ") + std::string(caption) + " " + Szam(f->AsFloat());
    }
    if (!kedv.empty()) m.kedvezmenyek.push_back(ki + ": " + kedv);
    // Only a leave frame this year asks for last year's rest.
    if (t.FieldByName("DG_SZABKER").IsNull()) return;
    const db::Field* keret = old.FindField("DG_SZABKER");
    if (keret && !keret->IsNull() && keret->AsFloat() != 0)
        m.szabadsagok.push_back(SzabadsagSor(t, "tavalyi keret", keret->AsFloat()));
}

// "2018-ban", "2019-ben": the ending follows the last word the year is read with.
std::string Evben(int year) {
    // By the last digit (1 to 9), by the tens (10 to 90), then hundreds and thousands.
    static const char kEgyes[] = "-nnbnnbnbn";
    static const char kTizes[] = "-nbbnnbnbn";
    // Index 0 of either table is never read: the first sees only a non-zero last digit, and the
    // second only a year ending in 0 but not 00, whose tens digit is then non-zero. Round hundreds
    // give "-ban" (2100-ban) and round thousands "-ben" (2000-ben).
    const char b = year % 10     ? kEgyes[year % 10]
                   : year % 100  ? kTizes[year / 10 % 10]
                   : year % 1000 ? 'b'
                                 : 'n';
    return std::to_string(year) + (b == 'b' ? "-ban" : "-ben");
}

}  // namespace

// Without last year's payroll table szamfejt_ stays empty, and every other method then adds
// nothing and reports nothing.
TavalyLevonasok::TavalyLevonasok(const std::string& oldCode, int year) : year_(year) {
    const std::string table = "Szamfejt_" + oldCode;
    if (!db::TableExists(ElozoEviAlias, table)) return;
    szamfejt_ = std::make_unique<db::Table>();
    TablaNyit(*szamfejt_, ElozoEviAlias, table, true);
}

namespace {

// The day a row of last year's payroll was paid: its payment date, or the
// last day of its month when it has none.
double Kifizetve(const db::Dataset& sz, int year) {
    // The time of day is dropped, so a payment on the start day itself counts as on or after the
    // start. Without a payment date, month 2 with year 2023 gives 2023-02-28; an out-of-range
    // month is clamped to 1..12 first.
    if (const db::Field& f = sz.FieldByName("SF_KIFIZDAT"); !f.IsNull()) return std::floor(f.AsDateTime());
    const int month = std::clamp(static_cast<int>(sz.FieldByName("SF_HONAP").AsInteger()), 1, 12);
    return os::EncodeDate(year, month, os::DaysInMonth(year, month));
}

}  // namespace

// Creates the entry on first use and records its key in sorrend_, so Maradek reports items in the
// order they were first met, not in map order.
TavalyLevonasok::Tetelek& TavalyLevonasok::Tetel(const std::string& id, const std::string& jc) {
    const std::pair key{id, jc};
    auto [it, uj] = tetelek_.try_emplace(key);
    if (uj) sorrend_.push_back(key);
    return it->second;
}

// Marks a number as matched for a deduction item without marking the item copied; Maradek reports
// only copied items, and it skips every row that carries a number marked here.
void TavalyLevonasok::Megvan(const std::string& id, const std::string& jc, long long sorszam) {
    if (szamfejt_ && DeductionCode(jc)) Tetel(id, jc).szamok.insert(sorszam);
}

// Called for each copied standing-item row before the caller posts it, so the raised
// RJ_EDDIGLEVONT is saved with the row. It sums last year's payroll rows of the same employee,
// code and sequence number. Rows paid before the item's start go to `elotte` and the rest to
// `levont`; without a start date, everything counts as `levont`.
std::string TavalyLevonasok::Hozzaad(db::Dataset& t, const std::string& name) {
    const std::string id = t.FieldByName("RJ_DGTORZSSZAM").AsString();
    const std::string jc = t.FieldByName("RJ_JCKOD").AsString();
    // Only a deduction withholds; its rows are matched as the run matches them.
    if (!szamfejt_ || !DeductionCode(jc)) return {};
    const long long sorszam = t.FieldByName("RJ_SORSZAM").AsInteger();
    Tetelek& tetel = Tetel(id, jc);
    tetel.nev = name;
    tetel.szamok.insert(sorszam);
    tetel.masolt = true;
    const db::Field& kezdete = t.FieldByName("RJ_KEZD");
    const std::optional<double> kezd =
        kezdete.IsNull() ? std::nullopt : std::optional(std::floor(kezdete.AsDateTime()));
    db::Table& sz = *szamfejt_;
    // The range picks the employee's payroll rows; code and number are then filtered in the loop,
    // the code compared untrimmed.
    sz.SetRange({db::Variant(id)});
    double levont = 0, elotte = 0;  // since its start, and before it
    for (; !sz.Eof(); sz.Next()) {
        const db::Field& rj = sz.FieldByName("SF_RJSORSZAM");
        if (sz.FieldByName("SF_JCKOD").AsString() != jc || rj.IsNull() || rj.AsInteger() != sorszam) continue;
        (kezd && Kifizetve(sz, year_ - 1) < *kezd ? elotte : levont) += sz.FieldByName("SF_OSSZEG").AsFloat();
    }
    const std::string tetelNeve =
        DolgozoMegnevezes(id, name) + ", " + TrimText(jc) + "/" + std::to_string(sorszam);
    // The sum before the start is reported but never added; its number is already in `szamok`, so
    // Maradek does not report those rows a second time.
    if (elotte != 0)
        kezdetElott_.push_back(tetelNeve + ", kezdete " + kezdete.AsString() + ": a kezdete előtt " +
                               Evben(year_ - 1) + " levont " + Szam(elotte) +
                               " nem került hozzá, a kezdete óta levont " + Szam(levont) + " igen");
    // When nothing was withheld since the start, the row stays untouched and no line is made.
    if (levont == 0) return {};
    db::Field& eddig = t.FieldByName("RJ_EDDIGLEVONT");
    const double regi = eddig.AsFloat();
    // With 50 000 deducted so far and 30 000 withheld last year the field becomes 80 000; the full
    // amount is named only when it is non-zero.
    eddig.SetAsFloat(regi + levont);
    std::string line = tetelNeve + ": eddig levont " + Szam(regi) + " + " + Evben(year_ - 1) + " levont " +
                       Szam(levont) + " = " + Szam(regi + levont);
    if (const db::Field& teljes = t.FieldByName("RJ_TELJOSSZ"); teljes.AsFloat() != 0)
        line += ", teljes összeg " + Szam(teljes.AsFloat());
    return line;
}

// Runs once after every Hozzaad of the copy. For each copied item it reports last year's
// deductions of the same employee and code whose number matches none of the item's rows, then
// clears all state so that a second call reports nothing.
void TavalyLevonasok::Maradek(ElozoEviMaradek& m) {
    std::ranges::move(kezdetElott_, std::back_inserter(m.kulonLevontak));
    kezdetElott_.clear();
    if (!szamfejt_) return;
    db::Table& sz = *szamfejt_;
    for (const auto& key : sorrend_) {
        const Tetelek& tetel = tetelek_.at(key);
        if (!tetel.masolt) continue;
        const auto& [id, jc] = key;
        // std::map orders an empty optional first, so rows without a number are reported before
        // the numbered ones.
        std::map<std::optional<long long>, double> levont;  // by number; none: typed in the run
        sz.SetRange({db::Variant(id)});
        for (; !sz.Eof(); sz.Next()) {
            if (sz.FieldByName("SF_JCKOD").AsString() != jc) continue;
            const db::Field& rj = sz.FieldByName("SF_RJSORSZAM");
            const std::optional<long long> szam = rj.IsNull() ? std::nullopt : std::optional(rj.AsInteger());
            // Rows whose number belongs to the item were already counted or named by Hozzaad.
            if (szam && tetel.szamok.count(*szam)) continue;
            levont[szam] += sz.FieldByName("SF_OSSZEG").AsFloat();
        }
        // Sums that cancel out to zero are not reported.
        for (const auto& [szam, osszeg] : levont)
            if (osszeg != 0)
                m.kulonLevontak.push_back(DolgozoMegnevezes(id, tetel.nev) + ", " + TrimText(jc) +
                                          (szam ? "/" + std::to_string(*szam) + ": " : " sorszám nélkül: ") +
                                          Evben(year_ - 1) + " levont " + Szam(osszeg) +
                                          (szam ? ", de ilyen sorszámú rendszeres jogcíme nincs"
                                                : ", rendszeres jogcímhez nem kötve"));
    }
    tetelek_.clear();
    sorrend_.clear();
}

std::string SzabadsagSor(const db::Dataset& t, const std::string& mi, double nap) {
    return DolgozoMegnevezes(t) + ": " + mi + " " + Szam(nap) + " nap";
}

// The six tables are copied in the order of lepesek, each in its own transaction committed once
// after its last row. `progress` gets (label, row count) at a table's start and (nullptr, -1) for
// each source row, skipped rows included.
ElozoEviMaradek ElozoEviTablakMasol(const std::string& oldCode, const std::string& code, int year,
                                    double today, const ElozoEviHaladas& progress) {
    struct Lepes {
        const char* base;
        const char* label;
    };
    const Lepes lepesek[] = {{"KifHely", "Kifizetőhely"},      {"MHely", "Munkahely"},
                             {"Dolgozo", "Dolgozó"},           {"DolgRegi", "Dolgozó módosításai"},
                             {"RJogcim", "Rendszeres Jogcím"}, {"Hozzatartozo", "Hozzátartozó"}};
    db::Table dolgozo;
    TablaNyit(dolgozo, ElozoEviAlias, "Dolgozo_" + oldCode, true);
    // These are the trimmed codes of this year's pay-item catalogue; a standing item whose code is
    // absent is not copied.
    const std::set<std::string> idei = Kulcsok(AktualisAlias, "Jogcim", "JC_KOD");
    // This year's value-set codes: a copied code the set lacks is named,
    // whether last year's set had it or not (the run would misread it).
    const std::set<std::pair<std::string, std::string>> ideiKodok =
        ErtekkeszletKodok(AktualisAlias, "Ertekkeszlet");
    // By code, each place with whether the run reads the field by its value.
    std::map<std::pair<std::string, std::string>, std::vector<std::pair<std::string, bool>>> kodHelyek;
    // Records each non-empty code that this year's value set lacks, under its place and whether
    // the run reads the field by its value.
    const auto kodok = [&](const db::Dataset& t, const std::vector<KodoltMezo>& mezok,
                           const std::string& ki) {
        for (const KodoltMezo& m : mezok) {
            const std::pair kod{m.tipus, TrimText(t.FieldByName(m.field).AsString())};
            if (!kod.second.empty() && !ideiKodok.count(kod))
                kodHelyek[kod].emplace_back(ki + ", " + m.megnevezes, m.futasOlvassa);
        }
    };
    const std::vector<KodoltMezo> dolgozoMezok = DolgozoKodoltMezok();
    const std::vector<KodoltMezo> hozzatartozoMezok = HozzatartozoKodoltMezok();
    TavalyLevonasok levonasok(oldCode, year);
    std::set<std::string> nevezettJogcimek;  // in the standing items' lines
    // nevek holds every employee, leavers too, keyed by the untrimmed id; an id missing from it
    // gets an empty name through operator[].
    const std::set<std::string> maradok = MaradoDolgozok(dolgozo, year);
    std::map<std::string, std::string> nevek;
    for (dolgozo.First(); !dolgozo.Eof(); dolgozo.Next())
        nevek[dolgozo.FieldByName("DG_TORZSSZAM").AsString()] = dolgozo.FieldByName("DG_NEV").AsString();
    ElozoEviMaradek maradek;
    for (const Lepes& l : lepesek) {
        const std::string base = l.base;
        db::Table target;
        TablaNyit(target, AktualisAlias, base + "_" + code, false);
        // One commit for the table, not one with its disk sync a row.
        db::Transaction tx{&target};
        db::Table source;
        TablaNyit(source, ElozoEviAlias, base + "_" + oldCode, true);
        if (progress) progress(l.label, source.RecordCount());
        // Counts the source rows read, skipped ones included, to name a row that has no employee
        // id.
        int rekord = 0;
        for (source.First(); !source.Eof(); source.Next()) {
            ++rekord;
            if (progress) progress(nullptr, -1);
            bool copy = true;
            if (base == "Dolgozo") {
                copy = !KilepettEvElott(source.FieldByName("DG_KILEPDAT"), year);
                if (!copy) maradek.kilepettek.push_back(KilepettSor(source));
            } else if (base == "RJogcim") {
                const std::string id = source.FieldByName("RJ_DGTORZSSZAM").AsString();
                copy = maradok.count(id) > 0;
                const std::string jc = source.FieldByName("RJ_JCKOD").AsString();
                // A standing item is copied only when its employee stays and its code is in this
                // year's catalogue. A code named here is not named again among the company's own
                // pay items.
                if (copy && !idei.count(TrimText(jc))) {
                    // Brought over by "Rendsz. Jogc." once the item is in the catalogue.
                    maradek.rendszeresJogcimek.push_back(DolgozoMegnevezes(id, nevek[id]) + ": " + jc);
                    nevezettJogcimek.insert(TrimText(jc));
                    copy = false;
                }
            } else if (base == "Hozzatartozo") {
                copy = maradok.count(source.FieldByName("HT_DGTORZSSZAM").AsString()) > 0;
            }
            if (!copy) continue;
            target.Append();
            const std::vector<KimaradtErtek> left = MezonkentMasol(source, target);
            // DolgozoAtalakit runs after the field copy, so its values replace the copied ones;
            // the fields the copy refused are still reported below from `left`.
            if (base == "Dolgozo") DolgozoAtalakit(source, target, year, today);
            if (base == "DolgRegi") {
                const db::Field* eholev = source.FindField("DG_EHOLEV");
                // Unlike the employee step, a missing DG_EHOLEV here empties DG_SZHALEV.
                target.FieldByName("DG_SZHALEV").SetValue(eholev ? eholev->Value() : db::Variant());
            }
            std::string record = DolgozoMegnevezes(target);
            if (record.empty()) record = std::to_string(rekord) + ". rekord";
            for (const KimaradtErtek& k : left)
                maradek.uresMezok.push_back(KimaradtSor(target.TableName, record, k));
            if (base == "Dolgozo") {
                // DolgozoMaradek relies on the cleared fields and the recomputed leave frame that
                // DolgozoAtalakit has just written.
                DolgozoMaradek(source, target, maradek);
                kodok(target, dolgozoMezok, record);
            } else if (base == "RJogcim") {
                const std::string id = target.FieldByName("RJ_DGTORZSSZAM").AsString();
                // Hozzaad may raise RJ_EDDIGLEVONT before the Post below; an empty line means
                // nothing was added.
                if (std::string line = levonasok.Hozzaad(target, nevek[id]); !line.empty())
                    maradek.eddigLevontak.push_back(std::move(line));
            } else if (base == "Hozzatartozo") {
                const std::string id = target.FieldByName("HT_DGTORZSSZAM").AsString();
                const std::string nev = target.FieldByName("HT_NEV").AsString();
                kodok(target, hozzatartozoMezok,
                      DolgozoMegnevezes(id, nevek[id]) + " hozzátartozója" +
                          (nev.empty() ? "" : " (" + nev + ")"));
            }
            // A Post that throws leaves tx uncommitted and ends the whole copy.
            target.Post();
        }
        tx.Commit();
    }
    // The company's own pay items, which no copy brings: named to be added by hand.
    if (db::TableExists(ElozoEviAlias, "Jogcim_" + oldCode)) {
        db::Table regi;
        TablaNyit(regi, ElozoEviAlias, "Jogcim_" + oldCode, true);
        for (regi.First(); !regi.Eof(); regi.Next()) {
            const std::string jc = TrimText(regi.FieldByName("JC_KOD").AsString());
            if (!jc.empty() && !idei.count(jc) && !nevezettJogcimek.count(jc))
                maradek.sajatJogcimek.push_back(jc + " " + regi.FieldByName("JC_NEV").AsString());
        }
    }
    // kodHelyek is ordered by (type, code), so each code's places are listed together; a field the
    // run reads by its value goes to javitandoKodok, any other to ertekkeszletKodok.
    for (const auto& [kod, helyek] : kodHelyek)
        for (const auto& [hely, futas] : helyek)
            (futas ? maradek.javitandoKodok : maradek.ertekkeszletKodok)
                .push_back(kod.first + " " + kod.second + ": " + hely);
    // Called last, after every copied standing item has passed through Hozzaad.
    levonasok.Maradek(maradek);
    return maradek;
}

namespace {

// A group of lines under its title added to `text`, nothing when it has none.
void Csoport(std::string& text, const char* title, const std::vector<std::string>& lines) {
    // The first group of a text gets no leading "\r", and each line is indented by three blanks.
    if (lines.empty()) return;
    text += std::string(text.empty() ? "" : "\r") + title;
    for (const std::string& line : lines) text += "\r   " + line;
}

}  // namespace

// Returns an empty text when every list is empty. The groups keep this fixed order whatever order
// they were filled in.
std::string ElozoEviMaradekSzoveg(const ElozoEviMaradek& m) {
    std::string text;
    const auto csoport = [&text](const char* title, const std::vector<std::string>& lines) {
        Csoport(text, title, lines);
    };
    csoport(
        "Rendszeres jogcímek, amelyek jogcíme nincs az idei jogcím törzsben (a jogcím felvétele után "
        "a \"Rendsz. Jogc.\" gomb átviszi őket):",
        m.rendszeresJogcimek);
    csoport("Saját jogcímek, amelyek nincsenek az idei jogcím törzsben (kézzel kell felvenni őket):",
            m.sajatJogcimek);
    csoport(
        "Kódok, amelyek nincsenek az idei értékkészletben, és a számfejtés az értékük szerint számol velük "
        "(a dolgozó adatlapján javítani kell őket, értékkészletbe felvéve a számfejtés akkor sem ismeri "
        "őket):",
        m.javitandoKodok);
    csoport(
        "Értékkészlet-kódok, amelyek nincsenek az idei értékkészletben, de dolgozói adatban szerepelnek "
        "(javítsa ezeket a kódokat, vagy vegye fel őket az értékkészletbe!):",
        m.ertekkeszletKodok);
    csoport("Kedvezmények, amelyeket az új adóelőleg-nyilatkozatból kell rögzíteni:", m.kedvezmenyek);
    csoport("Előző évi szabadság, a tavaly ki nem vett napok kézzel rögzítendők:", m.szabadsagok);
    csoport("Értékek, amelyek nem férnek el vagy nem tárolhatók az idei mezőben, ezért üresen maradtak:",
            m.uresMezok);
    csoport("Dolgozók, akik a tárgyév előtt kiléptek:", m.kilepettek);
    // The heading is added only when at least one group was written.
    if (!text.empty()) text = "Az idei szabályok szerint nem került át:\r" + text;
    // A change the copy made, and what it left out of it: named first.
    std::string levont;
    Csoport(levont,
            "Rendszeres jogcímek, amelyek \"Eddig levont\" összegéhez a program hozzáadta a tavalyi "
            "számfejtésben levont összeget (ahol ezt már kézzel beírta, írja vissza az eredetit):",
            m.eddigLevontak);
    Csoport(levont,
            "Tavalyi levonások, amelyeket a program egyik rendszeres jogcím \"Eddig levont\" összegéhez sem "
            "adta hozzá, mert egy korábbi vagy másik sorszámú tartozáshoz tartoznak (ha mégis ugyanazt a "
            "tartozást törlesztették, írja be kézzel):",
            m.kulonLevontak);
    // The deduction groups come first, joined to the rest by "\r" only when both parts exist.
    if (levont.empty()) return text;
    return text.empty() ? levont : levont + "\r" + text;
}

/*
 * Lists the monthly declaration's sheet tables in the orders they are cleared and filled, and maps
 * a sheet table to its form and page for messages. Finds, counts and appends the pages of one
 * header, keyed by employee number, month, kind and period dates. ElsoLap finds a header's first
 * page by the table's order keys without reading records on the way, or else by Locate and
 * stepping back; KovetkezoLap steps forward and stops at the header's end. While an ElsoLapTar
 * exists, first pages found are remembered per table and header in one shared static store, so a
 * later search goes straight to the bookmark.
 */
#include "tax/monthly/MABTablak.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "core/DataModule1.h"
#include "core/TableLoan.h"
#include "platform/os/Text.h"

const std::vector<std::string>& MABJellegek() {
    // Built once on the first call and returned by reference, so every caller shares the one list.
    static const std::vector<std::string> jellegek = {"E",  "O",  "O1", "O2", "O3", "O4", "O5",
                                                      "O6", "O7", "O8", "O9", "H",  "H1", "H2",
                                                      "H3", "H4", "H5", "H6", "H7", "H8", "H9"};
    return jellegek;
}

// The sheets in the order of their numbers, with 09a after 09; MABLapTablak holds the same eleven
// tables in another order, with 09a and 05 last.
std::vector<db::Table*> MABTorlesiSorrend() {
    return {DM1->TableMAB04, DM1->TableMAB05, DM1->TableMAB06,  DM1->TableMAB07,
            DM1->TableMAB08, DM1->TableMAB09, DM1->TableMAB09a, DM1->TableMAB10,
            DM1->TableMAB11, DM1->TableMAB12, DM1->TableMAB13};
}

std::vector<db::Table*> MABLapTablak() {
    return {DM1->TableMAB04, DM1->TableMAB06,  DM1->TableMAB07, DM1->TableMAB08,
            DM1->TableMAB09, DM1->TableMAB10,  DM1->TableMAB11, DM1->TableMAB12,
            DM1->TableMAB13, DM1->TableMAB09a, DM1->TableMAB05};
}

// Puts the header table MAB00 first, then the sheets, then `tovabbiak`, each as a new Table the
// caller owns; only the database and table name of its model are copied, no other setting of the
// model.
std::vector<std::unique_ptr<db::Table>> MABTartottTablak(const std::vector<db::Table*>& tovabbiak) {
    std::vector<db::Table*> tablak = MABLapTablak();
    tablak.insert(tablak.begin(), DM1->TableMAB00);
    tablak.insert(tablak.end(), tovabbiak.begin(), tovabbiak.end());
    std::vector<std::unique_ptr<db::Table>> tartott;
    for (const db::Table* t : tablak) {
        auto sajat = std::make_unique<db::Table>();
        sajat->DatabaseName = t->DatabaseName;
        sajat->TableName = t->TableName;
        tartott.push_back(std::move(sajat));
    }
    return tartott;
}

// Returned by value on each call, so the table pointers are read from DM1 at call time.
std::vector<MABOSZLap> MABOSZLapok() {
    // clang-format off
    return {{"1908-01-01", DM1->TableMABOSZ01,  true},
            {"1908-01-02", DM1->TableMABOSZ01b, true},
            {"1908-01-03", DM1->TableMABOSZ01c, false},
            {"1908-02-01", DM1->TableMABOSZ02,  true},
            {"1908-02-02", DM1->TableMABOSZ02b, true},
            {"1908-02-03", DM1->TableMABOSZ02c, true}};
    // clang-format on
}

const std::vector<MABMLap>& MABMLapok() {
    // clang-format off
    static const std::vector<MABMLap> lapok = {
        {"1908-04",    "TableMAB04"},
        {"1908-05",    "TableMAB05"},
        {"1908-06",    "TableMAB06"},
        {"1908-07",    "TableMAB07"},
        {"1908-08",    "TableMAB08"},
        {"1908-09",    "TableMAB09"},
        {"1908-09-01", "TableMAB09a"},
        {"1908-10",    "TableMAB10"},
        {"1908-11",    "TableMAB11"},
        {"1908-12",    "TableMAB12"},
        {"1908-13",    "TableMAB13"},
    };
    // clang-format on
    return lapok;
}

// Matches the dataset's Name against both page lists; a sheet named TableMAB08, for example, gives
// the form "1908M bevallás" and the page "1908-08". A name in neither list gets the general form
// name and no page.
NyomtatvanyCella MABCellaHelye(const db::Dataset& lap, const std::string& cella, const std::string& teendo) {
    NyomtatvanyCella h;
    h.cella = SorOszlop(cella);
    h.teendo = teendo;
    for (const MABMLap& l : MABMLapok())
        if (lap.Name == l.komponens) {
            h.nyomtatvany = "1908M bevallás";
            h.lap = l.felirat;
        }
    for (const MABOSZLap& l : MABOSZLapok())
        if (l.tabla && lap.Name == l.tabla->Name) {
            h.nyomtatvany = "1908A bevallás";
            h.lap = l.felirat;
        }
    if (h.nyomtatvany.empty()) h.nyomtatvany = "1908 bevallás";
    // A sheet of the 1908A form with no given task gets a default instruction pointing to the
    // monthly declarations and the payroll.
    if (h.teendo.empty() && h.nyomtatvany == "1908A bevallás")
        h.teendo =
            "Keresse meg és javítsa az elírt összeget a hónap 1908M bevallásaiban vagy a számfejtésben, majd "
            "futtassa újra az 1908M és az 1908A összesítést!";
    // Only sheets with a TORZSSZAM field name an employee; the name is appended only when
    // TableDolgozo is open and the lookup finds one.
    if (const db::Field* t = lap.FindField("TORZSSZAM")) {
        h.dolgozo = t->AsString();
        const db::Variant nev =
            DM1->TableDolgozo->Active()
                ? DM1->TableDolgozo->Lookup("DG_TORZSSZAM", {db::Variant(h.dolgozo)}, "DG_NEV")
                : db::Variant();
        if (!nev.IsBlank()) h.dolgozo += " " + nev.ToString();
    }
    return h;
}

// When `borrow` throws, the loan is given back before the exception is rethrown; a std::exception
// thrown by GiveBack is swallowed so the caller sees the first error. On success the loan is not
// given back here.
void MABKolcsonzes(TableLoan& loan, const std::function<void(TableLoan&)>& borrow) {
    try {
        borrow(loan);
    } catch (...) {
        try {
            loan.GiveBack();
        } catch (const std::exception&) {
            // The opening's error is the one to report.
        }
        throw;
    }
}

// True only for these six codes, compared as exact strings, so "030" is false.
bool MegorzottLapKod(const std::string& kod) {
    for (const char* k : {"30", "34", "35", "37", "39", "53"})
        if (kod == k) return true;
    return false;
}

// Sorts field types into text, integer, real and date kinds; every other type is Egyeb.
MezoFajta MezoFajtaja(const db::Field& field) {
    switch (field.DataType()) {
        case db::FieldType::String:
        case db::FieldType::FixedChar:
        case db::FieldType::WideString:
            return MezoFajta::Szoveg;
        case db::FieldType::SmallInt:
        case db::FieldType::Integer:
        case db::FieldType::Word:
        case db::FieldType::LargeInt:
            return MezoFajta::Egesz;
        case db::FieldType::Float:
        case db::FieldType::Currency:
        case db::FieldType::BCD:
            return MezoFajta::Valos;
        case db::FieldType::Date:
        case db::FieldType::DateTime:
            return MezoFajta::Datum;
        default:
            return MezoFajta::Egyeb;
    }
}

std::string MezoTipusHiba(const db::Field& field) {
    return "Nem található a mező típusa: " + field.FieldName();
}

// Values in the order torzsszam, honap, jelleg, tol, ig; ElsoLap swaps the first two for a
// month-first order.
std::vector<db::Variant> MABKulcs::Ertekek() const {
    // An empty period date (an editor's header) is null in the table, not day 0.
    const auto datum = [](double d) { return d == 0 ? db::Variant() : db::Variant(d); };
    return {db::Variant(torzsszam), db::Variant(honap), db::Variant(jelleg), datum(tol), datum(ig)};
}

MABKulcs KulcsOlvas(db::Dataset& table) {
    return {table.FieldByName("TORZSSZAM").AsString(), int(table.FieldByName("HONAP").AsInteger()),
            table.FieldByName("JELLEG").AsString(), table.FieldByName("TOL").AsDateTime(),
            table.FieldByName("IG").AsDateTime()};
}

// Expects the record in the same five-field order as Ertekek; KovetkezoLap swaps the first two
// beforehand for a month-first order.
MABKulcs KulcsErtekekbol(const db::Record& k) {
    return {k[0].ToString(), int(k[1].ToInt()), k[2].ToString(), k[3].ToDouble(), k[4].ToDouble()};
}

// Key fields are compared case-insensitively. Without a HONAP key, or with a filter on, every
// record's bookmark is returned unselected by month, and the cursor is left at Eof.
std::vector<db::Bookmark> HonapJeloltjei(db::Table& table, int honap) {
    const std::vector<std::string> rend = db::Dataset::SplitFieldNames(table.KeyFieldNames());
    const bool honapSzerint = std::any_of(rend.begin(), rend.end(),
                                          [](const std::string& f) { return os::UpperAscii(f) == "HONAP"; });
    if (honapSzerint && !table.FilterActive()) return table.KeyMatches("HONAP", db::Variant(honap));
    std::vector<db::Bookmark> out;
    for (table.First(); !table.Eof(); table.Next()) out.push_back(table.GetBookmark());
    return out;
}

// All five key fields must match; the period dates are compared as exact doubles.
bool FejLapja(db::Table& lap, const MABKulcs& fej) {
    return lap.FieldByName("TORZSSZAM").AsString() == fej.torzsszam &&
           lap.FieldByName("HONAP").AsInteger() == fej.honap &&
           lap.FieldByName("JELLEG").AsString() == fej.jelleg &&
           lap.FieldByName("TOL").AsDateTime() == fej.tol && lap.FieldByName("IG").AsDateTime() == fej.ig;
}

namespace {

using Kulcs = std::tuple<const db::Table*, std::string, int, std::string, double, double>;

struct ElsoLapok {
    bool on = false;
    std::map<Kulcs, db::Bookmark> first;
};

// Whether the pages of a header are found by the keys of the table's order.
bool KulcsSzerint(db::Table& lap) {
    return (lap.IndexFieldNames == kMABKulcs || lap.IndexFieldNames == kMABHonapKulcs) && !lap.FilterActive();
}

ElsoLapok& Tar() {
    static ElsoLapok t;
    return t;
}

// The table pointer is part of the key, so the same header in different sheets is kept apart.
Kulcs TarKulcs(const db::Table& lap, const MABKulcs& fej) {
    return {&lap, fej.torzsszam, fej.honap, fej.jelleg, fej.tol, fej.ig};
}

}  // namespace

// The store is single and shared: making any ElsoLapTar clears it, and destroying any one switches
// it off and clears it.
ElsoLapTar::ElsoLapTar() {
    Tar().first.clear();
    Tar().on = true;
}

ElsoLapTar::~ElsoLapTar() {
    Tar().on = false;
    Tar().first.clear();
}

bool ElsoLap(db::Table& lap, const MABKulcs& fej) {
    ElsoLapok& tar = Tar();
    Kulcs kulcs;
    if (tar.on) {
        kulcs = TarKulcs(lap, fej);
        const auto it = tar.first.find(kulcs);
        if (it != tar.first.end()) {
            // Moves only when elsewhere, so a page already current is not left and posted by a
            // needless move.
            if (lap.GetBookmark() != it->second) lap.GotoBookmark(it->second);
            return true;
        }
    }
    const bool honapElol = lap.IndexFieldNames == kMABHonapKulcs;
    if (KulcsSzerint(lap)) {
        // The first page by the keys of the order, no page read on the way.
        std::vector<db::Variant> ertekek = fej.Ertekek();
        if (honapElol) std::swap(ertekek[0], ertekek[1]);
        const int recNo = lap.KeyRecNo(ertekek);
        // KeyRecNo gives 0 when no record has the header's key.
        if (recNo == 0) return false;
        // A page held in edit (MABLapTartas) stays so when it is the one
        // sought; one only browsed is read again, as another workstation may
        // have saved it since.
        if (lap.State() != db::DatasetState::Edit || lap.RecNo() != recNo) lap.SetRecNo(recNo);
        if (tar.on) tar.first[kulcs] = lap.GetBookmark();
        return true;
    }
    // Locate stays on the current record when it matches, else it finds the
    // header's first page: only from a page of the header is the way back to
    // its first one stepped.
    const bool rajtaAll = !lap.IsEmpty() && FejLapja(lap, fej);
    if (!lap.Locate(kMABKulcs, fej.Ertekek())) return false;
    // Example: the header's pages are records 5, 6 and 7 and the cursor stands on 7. Locate stays
    // on 7, Prior reaches 6 and 5, record 4 fails, and Next returns to 5. At Bof the current
    // record still matches, so it is the first.
    while (rajtaAll) {
        lap.Prior();
        if (!FejLapja(lap, fej)) {
            lap.Next();
            break;
        }
        if (lap.Bof()) break;
    }
    if (tar.on) tar.first[kulcs] = lap.GetBookmark();
    return true;
}

bool KovetkezoLap(db::Table& lap, const MABKulcs& fej) {
    // Past the header's last page the next record (another header's) is not
    // read, and a page held in edit is not posted by the move.
    if (KulcsSzerint(lap) && lap.State() != db::DatasetState::Insert) {
        db::Record k = lap.OrderKeyAt(lap.RecNo() + 1);
        // An empty key means there is no record after this one in the order.
        if (k.empty()) return false;
        if (lap.IndexFieldNames == kMABHonapKulcs) std::swap(k[0], k[1]);
        const MABKulcs kovetkezo = KulcsErtekekbol(k);
        // Only number, month and kind are checked here: with equal ones but another period, Next
        // still moves and FejLapja then returns false.
        if (kovetkezo.torzsszam != fej.torzsszam || kovetkezo.honap != fej.honap ||
            kovetkezo.jelleg != fej.jelleg)
            return false;
    }
    lap.Next();
    return !lap.Eof() && FejLapja(lap, fej);
}

// Counts by walking the pages, so the cursor ends on or past the header's last page.
int LapokSzama(db::Table& lap, const MABKulcs& fej) {
    int n = 0;
    for (bool ok = ElsoLap(lap, fej); ok; ok = KovetkezoLap(lap, fej)) ++n;
    return n;
}

// Leaves the new page in insert state with its key fields and tax number set; posting it is left
// to a later move or post.
void UjLap(db::Table& lap, const MABKulcs& fej, const std::string& adoszam) {
    lap.Append();
    lap.FieldByName("TORZSSZAM").SetAsString(fej.torzsszam);
    lap.FieldByName("HONAP").SetAsInteger(fej.honap);
    lap.FieldByName("JELLEG").SetAsString(fej.jelleg);
    lap.FieldByName("TOL").SetAsDateTime(fej.tol);
    lap.FieldByName("IG").SetAsDateTime(fej.ig);
    lap.FieldByName("ADOSZAM").SetAsString(adoszam);
}

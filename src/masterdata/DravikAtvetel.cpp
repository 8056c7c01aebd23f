#include "masterdata/DravikAtvetel.h"

#include <QDir>
#include <QString>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "core/StartValues.h"
#include "core/TableLayouts.h"
#include "core/helpers/SegedUnit.h"
#include "masterdata/DolgozoMezok.h"
#include "masterdata/ElozoEviMasolas.h"
#include "masterdata/TorzskezJogcim.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbfTable.h"
#include "platform/db/Table.h"
#include "platform/db/TextFit.h"
#include "platform/db/Transaction.h"
#include "platform/os/DayNumber.h"
#include "platform/os/Text.h"
#include "platform/ui/QtString.h"

namespace fs = std::filesystem;

namespace {

// A source field's text, trimmed; "" when the file has no such field.
std::string Szoveg(const db::Dataset& d, const char* name) {
    const db::Field* f = d.FindField(name);
    return f ? TrimText(f->AsString()) : std::string();
}

// A date of a year before 1900 is a two-digit year stored with the wrong
// century ("19" typed for 2019): refused, as a text that is no date is.
void DatumEllenoriz(double day, const std::string& where = "") {
    if (os::DecodeDate(day).year < 1900)
        throw std::runtime_error("Érvénytelen dátum: '" + os::DateToText(day) + "' (1900 előtti év)" + where);
}

// A source date: a date field, or a text ParseDate reads; 0 when blank. A
// text it cannot read stops the take-over: taken as none, it would change
// the allowance.
double Datum(const db::Dataset& d, const char* name) {
    const db::Field* f = d.FindField(name);
    if (!f || f->IsNull()) return 0;
    const std::string where = std::string(" (") + name + " mező)";
    double day = 0;
    if (db::IsDateType(f->DataType())) {
        day = f->AsDateTime();
    } else {
        const std::string text = TrimText(f->AsString());
        if (text.empty()) return 0;
        if (!db::ParseDate(text, day)) throw std::runtime_error("Érvénytelen dátum: '" + text + "'" + where);
    }
    DatumEllenoriz(day, where);
    return day;
}

// The year of a source date; 0 when blank.
int Ev(const db::Dataset& d, const char* name) {
    const double day = Datum(d, name);
    return day == 0 ? 0 : os::DecodeDate(day).year;
}

// Texts in the code page the file's header marks (CP852 unless it marks 1250).
void OpenDbf(db::DbfTable& t, const std::string& path) {
    t.FileName = path;
    t.Open();
}

struct KonvSor {
    std::string vornTabla, vornMezo, dravTabla, dravMezo, alapert;
};

// A source table's name as the copy looks for it: "HOZZATAR.DBF" is HOZZATAR.
std::string ForrasTablaNeve(const std::string& typed) {
    std::string name = TrimText(typed);
    if (name.size() > 4 && os::SameAsciiName(std::string_view(name).substr(name.size() - 4), ".dbf"))
        name = TrimText(name.substr(0, name.size() - 4));
    return name;
}

// The rows, each column trimmed as a hand-typed file leaves it (" I" is "I").
std::vector<KonvSor> KonvSorok(db::Dataset& konDV) {
    std::vector<KonvSor> sorok;
    const auto oszlop = [&konDV](const char* name) { return TrimText(konDV.FieldByName(name).AsString()); };
    for (konDV.First(); !konDV.Eof(); konDV.Next())
        sorok.push_back({oszlop("KON_VORNTABLA"), oszlop("KON_VORNMEZO"),
                         ForrasTablaNeve(konDV.FieldByName("KON_DRAVTABLA").AsString()),
                         oszlop("KON_DRAVMEZO"), oszlop("KON_VORNALAPERT")});
    return sorok;
}

// A row that names a source table to copy; the company row is built apart.
bool Masolando(const KonvSor& sor) { return sor.vornTabla != "Cegek" && !sor.dravTabla.empty(); }

}  // namespace

std::string SzokozNulla(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == ' ') c = '0';
    return out;
}

int CegSorszam(const std::string& item) {
    try {
        return std::stoi(item.substr(0, 5));
    } catch (const std::exception&) {
        return 0;
    }
}

std::string DravikAlapKonyvtar() {
    return (fs::path(QDir::homePath().toStdString()) / "Dravik" /
            std::to_string(std::stoi(FeldolgozasiEv) - 1))
               .string() +
           "/";
}

std::string DravikCegKonyvtar(const std::string& folder, int number) {
    return (fs::path(folder) / std::to_string(number)).string();
}

std::string DbfUtvonal(const std::string& folder, const std::string& table) {
    const QString wanted = QString::fromStdString(table + ".dbf");
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (QString::fromStdString(e.path().filename().string()).compare(wanted, Qt::CaseInsensitive) == 0)
            return e.path().string();
    return (fs::path(folder) / (table + ".dbf")).string();
}

std::vector<std::string> DravikCegLista(const std::string& folder) {
    db::DbfTable t;
    OpenDbf(t, DbfUtvonal(folder, "cegek"));
    std::vector<std::string> items;
    const db::Field& sorszam = t.FieldByName("SORSZAM");
    for (t.First(); !t.Eof(); t.Next()) {
        std::string number = sorszam.AsString();
        // A numeric field reads without its leading blanks: put them back.
        if (!db::IsTextType(sorszam.DataType()) && number.size() < 5)
            number.insert(0, 5 - number.size(), ' ');
        items.push_back(SzokozNulla(number) + "   " + t.FieldByName("D_CEGNEV").AsString());
    }
    return items;
}

std::string DravikAdoszam(const db::Dataset& kp) {
    const std::string adoszam = CsakSzamjegy(Szoveg(kp, "ADOSZAM"));
    return adoszam.empty() ? "00000000000" : adoszam;
}

std::vector<VagottSzoveg> DravikCegRekord(const db::Dataset& ceg, const db::Dataset& kp, db::Dataset& c,
                                          double today) {
    std::vector<VagottSzoveg> cut;
    const auto set = [&c, &cut](const char* field, const std::string& value) {
        db::Field& f = c.FieldByName(field);
        if (db::CutsText(f, db::Variant(value)))
            cut.push_back({"Cegek tábla, a cég sora, " + f.FieldName() + " mező (" +
                               std::to_string(f.Size()) + " karakter)",
                           value});
        f.SetAsString(value);
    };
    c.FieldByName("CG_NYITDAT").SetAsDateTime(today);
    set("CG_NYITMOD", "D");
    set("CG_ELOZOEVIKOD", "DR");
    const std::string nev = Szoveg(kp, "CEG1");
    set("CG_NEV", nev);
    set("CG_RNEV", QString::fromStdString(nev).left(20).toStdString());
    set("CG_ADOSZAM", DravikAdoszam(kp));
    set("CG_TBTORZSSZAM", CsakSzamjegy(Szoveg(kp, "TBTORZS")));
    set("CG_BANKSZLA", Szoveg(kp, "BANK"));
    set("CG_KSH", Szoveg(kp, "KSH"));
    const std::string cim = Szoveg(kp, "CUTCA");
    for (const char* prefix : {"CG_", "CG_LEV"}) {
        const std::string p = prefix;
        set((p + "IRSZ").c_str(), Szoveg(kp, "CIRSZ"));
        set((p + "VAROS").c_str(), Szoveg(kp, "CCIM"));
        set((p + "KOZTER").c_str(), TrimText(CimBont(cim, 0)));
        set((p + "KOZTERJEL").c_str(), TrimText(CimBont(cim, 1)));
        set((p + "HAZSZ").c_str(), TrimText(CimBont(cim, 2)));
    }
    set("CG_UGYINT", Szoveg(ceg, "D_UGYINTEZ"));
    set("CG_TEL", Szoveg(ceg, "D_TELEFON"));
    set("CG_ASZOLG", Szoveg(kp, "ASZOLGNEV"));
    set("CG_ASZOLGTEL", Szoveg(kp, "ASZOLGTEL"));
    const std::string evazon = CsakSzamjegy(Szoveg(kp, "EVAZON"));
    set("CG_EVADOAZ", evazon);
    if (!evazon.empty()) set("CG_ALKMINADATSZ", "21");
    set("CG_TEAOR", CsakSzamjegy(Szoveg(kp, "TEAOR")));
    set("CG_FOTEV", Szoveg(kp, "FOTEV"));
    if (c.FieldByName("CG_NEV").IsNull()) set("CG_NEV", "Üres");
    if (c.FieldByName("CG_RNEV").IsNull()) set("CG_RNEV", "Üres");
    return cut;
}

void DravikSzhakAtalakit(const db::Dataset& s, db::Dataset& t, int year, std::string& hely) {
    // A change or end of a two-digit year (1919 for 2019) falls before the
    // entry: taken as a date, it would clear the allowance. A leaver's goes
    // with him.
    if (const db::Field& belep = t.FieldByName("DG_BELEPDAT");
        !belep.IsNull() && !KilepettEvElott(t.FieldByName("DG_KILEPDAT"), year))
        for (const char* name : {"SZHAKVALT", "SZHAKVEGE"}) {
            const double day = Datum(s, name);
            if (day == 0 || std::floor(day) >= std::floor(belep.AsDateTime())) continue;
            hely += std::string(", ") + name + " mező";
            throw std::runtime_error(
                "Lehetetlen dátum: az SZHA kedvezmény dátuma korábbi a belépésnél (DG_BELEPDAT " +
                belep.AsString() + ", " + name + " " + os::DateToText(day) + ")");
        }
    db::Field& kod = t.FieldByName("DG_SZHAKEDVKOD");
    db::Field& kezd = t.FieldByName("DG_SZHAKEDVKEZD");
    db::Field& valt = t.FieldByName("DG_SZHAKEDVVALT");
    db::Field& veg = t.FieldByName("DG_SZHAKEDVVEG");
    const auto clear = [&](bool code) {
        if (code) kod.Clear();
        kezd.Clear();
        valt.Clear();
        veg.Clear();
    };
    const int vege = Ev(s, "SZHAKVEGE");
    if (vege != 0 && vege < year) return clear(true);
    // The stored code: the mapping brought 5, "5", " 5" and "05" to "05".
    const std::string tip = TrimText(kod.AsString());
    static const std::map<std::string, const char*> kUj = {
        {"03", ""},   {"04", ""},   {"07", ""},   {"08", ""},   {"14", ""},  {"16", ""},
        {"05", "18"}, {"15", "19"}, {"02", "23"}, {"12", "24"}, {"13", "25"}};
    if (auto it = kUj.find(tip); it != kUj.end()) {
        clear(true);
        if (*it->second) kod.SetAsString(it->second);
        return;
    }
    if (tip == "06") {
        if (Ev(s, "SZHAKVALT") < year) return clear(true);
        kod.SetAsString("06");
        veg.SetAsDateTime(Datum(s, "SZHAKVALT"));
    }
}

std::map<std::string, size_t> DravikDolgozoUtofeldolgozas(db::Table& t, int year, double today,
                                                          ElozoEviMaradek& m) {
    std::map<std::string, size_t> torolt;
    t.First();
    while (!t.Eof()) {
        if (KilepettEvElott(t.FieldByName("DG_KILEPDAT"), year)) {
            torolt[TrimText(t.FieldByName("DG_TORZSSZAM").AsString())] = m.kilepettek.size();
            m.kilepettek.push_back(KilepettSor(t));
            t.Delete();
        } else {
            t.Next();
        }
    }
    for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        t.FieldByName("DG_NYITDAT").SetAsDateTime(today);
        t.FieldByName("DG_NYITMOD").SetAsString("D");
        if (t.FieldByName("DG_ALKMIN").AsString() == "8") t.FieldByName("DG_BALJAR").SetAsString("I");
        DolgozoBerforma(t);
        t.FieldByName("DG_SZHA").SetAsString("I");
        DolgozoAlapertekek(t);
        if (t.FieldByName("DG_NYUGALKMIN2").AsString() == "11") t.FieldByName("DG_NYUGALKMIN2").Clear();
        const double elozo = t.FieldByName("DG_ELOSZAB").AsFloat();
        DolgozoSzabadsag(t, year);
        // Cleared by this year's rules; a leave frame this year asks for it typed.
        if (elozo != 0 && !t.FieldByName("DG_SZABKER").IsNull())
            m.szabadsagok.push_back(SzabadsagSor(t, "előző évi szabadság", elozo));
        VallalkoziMinimalber(t);
        t.Post();
    }
    return torolt;
}

bool DravikKonvUres(db::Dataset& konDV) {
    for (const KonvSor& sor : KonvSorok(konDV))
        if (Masolando(sor)) return false;
    return true;
}

namespace {

// The required fields of the current row that are empty.
std::vector<std::string> UresKotelezo(const db::Dataset& t) {
    std::vector<std::string> names;
    for (const db::FieldDef& d : t.GetFieldDefs())
        if (d.required && t.FieldByName(d.name).IsNull()) names.push_back(d.name);
    return names;
}

std::string Felsorol(const std::vector<std::string>& names, const char* sep = ", ") {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : sep) + n;
    return out;
}

// "7. sor (Dolgozo, DG_TAJ, DOLGOZO, TAJ)": a conversion row as the user typed
// it, its default only when it has one.
std::string SorNeve(int sorszam, const KonvSor& k) {
    std::string text = std::to_string(sorszam) + ". sor (" + k.vornTabla + ", " + k.vornMezo + ", " +
                       k.dravTabla + ", " + k.dravMezo;
    if (!k.alapert.empty()) text += ", " + k.alapert;
    return text + ")";
}

std::string TipusNev(const db::FieldDef& d) {
    if (d.type == db::FieldType::Boolean) return "logikai";
    if (db::IsDateType(d.type)) return "dátum";
    if (db::IsNumberType(d.type)) return "szám";
    return d.size > 0 ? std::to_string(d.size) + " karakteres szöveg" : "szöveg";
}

// Whether a source field's values can be written into a target field: a text
// is judged value by value, a logical goes as "I" or "N" into a one-character
// text, a number into a number or a text, a date into a date.
bool Atviheto(const db::FieldDef& from, const db::FieldDef& to) {
    if (db::IsTextType(from.type)) return true;
    if (from.type == db::FieldType::Boolean) return db::IsTextType(to.type) && to.size == 1;
    if (db::IsNumberType(from.type)) return db::IsNumberType(to.type) || db::IsTextType(to.type);
    if (db::IsDateType(from.type))
        return to.type == db::FieldType::Date || to.type == db::FieldType::DateTime;
    return false;
}

// A source table's fields, or why it cannot be read.
struct Forras {
    db::FieldDefs mezok;
    std::string hiba;
    bool nincs = false;  // the file, or the company's folder, is not there
};

// The source value a conversion row gives, or null when the default applies.
db::Variant ForrasErtek(const db::Field* from) {
    if (!from || TrimText(from->AsString()).empty()) return {};
    if (db::IsTextType(from->DataType())) return db::Variant(TrimText(from->AsString()));
    // The program reads such flags as "I" and "N".
    if (from->DataType() == db::FieldType::Boolean) return db::Variant(from->AsBoolean() ? "I" : "N");
    return from->Value();
}

// The company table a conversion row names; null for another name.
const TableLayout* CelTabla(const KonvSor& k) {
    const TableLayout* layout = FindTableLayout(k.vornTabla);
    return layout && layout->scope == TableScope::Company && os::SameAsciiName(layout->name, k.vornTabla)
               ? layout
               : nullptr;
}

// The fields whose digits arrive with leading zeros up to the field's width,
// as these codes are always written: the two-digit codes from a number or a
// text alike (5, "5", " 5" and "05" are all "05"), and the TAJ numbers from a
// number (a TAJ text keeps its own rule). Every other field gets the
// number's digits; a key that links tables gets them from a text too
// (KulcsSzam), so a key is equal from either.
const std::set<std::string> kNullakkal = {
    "DG_TAJSZ",    "HT_TAJSZ",   "DG_ALKMINADATSZ", "CG_ALKMINADATSZ", "DG_SZHAKEDVKOD", "DG_NYENYIJOGVKOD",
    "DG_FOGLJELL", "DG_KEDVJAR", "DG_MNYPFORGKOD",  "DG_MNYPJOGVKOD",  "DG_TAJKIEGKOD"};

const std::set<std::string> kTajMezok = {"DG_TAJSZ", "HT_TAJSZ"};

// The fields that hold a code of a value set or of the padding list: a code
// is read by its value, so one of digits wider than its field loses its
// leading zeros ("08" into a one-digit field is "8").
const std::set<std::string>& KodMezok() {
    static const std::set<std::string> fields = [] {
        std::set<std::string> f(kNullakkal.begin(), kNullakkal.end());
        for (const auto& mezok : {DolgozoKodoltMezok(), HozzatartozoKodoltMezok()})
            for (const KodoltMezo& m : mezok) f.insert(m.field);
        for (const std::string& taj : kTajMezok) f.erase(taj);
        return f;
    }();
    return fields;
}

// A text of digits of a code at its field's width: zeros put before it up to
// `szamjegy` digits, leading zeros taken off a code wider than `size`.
std::string Szelesseg(std::string text, const DravikKonvMezo& m, int size) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return text;
    if (m.szamjegy > static_cast<int>(text.size()))
        text.insert(0, static_cast<size_t>(m.szamjegy) - text.size(), '0');
    if (m.kod && size > 0)
        while (static_cast<int>(text.size()) > size && text.front() == '0') text.erase(0, 1);
    return text;
}

// A field that names a row of another table, or is the key it names: an
// employee number, a pay-item, workplace or payment-place code.
bool KapcsoloKulcs(const std::string& field) {
    static const std::set<std::string> kKulcsok = {"DG_TORZSSZAM", "JC_KOD", "MH_KOD", "KH_KOD"};
    if (kKulcsok.count(field)) return true;
    const size_t at = field.find('_');
    if (at == std::string::npos) return false;
    const std::string_view rest = std::string_view(field).substr(at + 1);
    return std::ranges::any_of(
        std::initializer_list<std::string_view>{"DGTORZSSZAM", "JCKOD", "MHKOD", "KHKOD"},
        [rest](std::string_view end) { return rest.ends_with(end); });
}

// A key of digits only as its number ("0401" is "401"); one with a letter
// ("090A") as it is.
std::string KulcsSzam(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return text;
    const size_t first = text.find_first_not_of('0');
    return first == std::string::npos ? "0" : text.substr(first);
}

// A field masked only as digits ("999999;1;_"): a code or a number kept as text.
bool SzamjegyMaszk(const FieldLayout& f) {
    const std::string picture = f.mask.substr(0, f.mask.find(';'));
    return !picture.empty() && picture.find_first_not_of('9') == std::string::npos;
}

// The fields a form shows as check boxes, which the program reads as "I" or
// anything else.
const std::set<std::string>& JeloloMezok() {
    static const std::set<std::string> fields = [] {
        std::set<std::string> f = DolgozoJeloloMezok();
        f.merge(JogcimJeloloMezok());
        return f;
    }();
    return fields;
}

// A box's "i" or "n" typed in lower case, as meant.
std::string Jeloles(const std::string& text, const DravikKonvMezo& m) {
    return m.jelolo && (text == "i" || text == "n") ? os::UpperAscii(text) : text;
}

// Why a text is not what the field holds, or "": a box holds "I" or "N", a
// field masked as digits digits only, no more than it has room for.
std::string NemIlyen(const std::string& text, const DravikKonvMezo& m, int size) {
    if (m.jelolo && text != "I" && text != "N") return "csak \"I\" vagy \"N\" lehet";
    if (!m.szamjegyek) return {};
    if (text.find_first_not_of("0123456789") != std::string::npos) return "csak számjegy lehet";
    if (size > 0 && static_cast<int>(text.size()) > size)
        return "legfeljebb " + std::to_string(size) + " számjegy";
    return {};
}

// A source value as the field takes it: a number into a text field as its
// digits, with leading zeros for the fields that keep them (12345678 into a
// TAJ is "012345678", 5 or "5" into a two-digit code "05"); a box's "i" as
// "I"; a date of a year before 1900 refused, as is a text the field does
// not hold.
db::Variant Ertek(const db::Variant& v, const DravikKonvMezo& m, const db::Field& to) {
    if (db::IsDateType(to.DataType())) {
        const db::Variant day = to.Convert(v);
        DatumEllenoriz(day.ToDouble());
        return day;
    }
    if (!db::IsTextType(to.DataType())) return v;
    const bool szam = v.kind() == db::Variant::Kind::Int || v.kind() == db::Variant::Kind::Float;
    const std::string forras = v.ToString();
    std::string text = Jeloles(forras, m);
    if (m.taj && !szam) std::erase_if(text, [](char c) { return c == ' ' || c == '-'; });
    text = Szelesseg(text, m, to.Size());
    if (m.kulcs) text = KulcsSzam(text);
    std::string why = NemIlyen(text, m, to.Size());
    if (why.empty() && m.taj && text.size() != 9) why = "9 számjegy kell";
    if (!why.empty())
        throw std::runtime_error("a(z) " + (szam ? forras + " szám" : "\"" + forras + "\" érték") +
                                 " nem írható a(z) " + to.FieldName() + " mezőbe (" + why + ")");
    return db::Variant(text);
}

// "6.–43., 45." of row numbers in order: each run from its first to its last.
std::string Sorszamok(const std::vector<int>& sorok) {
    std::string text;
    for (size_t i = 0; i < sorok.size();) {
        size_t j = i;
        while (j + 1 < sorok.size() && sorok[j + 1] == sorok[j] + 1) ++j;
        text += (text.empty() ? "" : ", ") + std::to_string(sorok[i]) + ".";
        if (j > i) text += "–" + std::to_string(sorok[j]) + ".";
        i = j + 1;
    }
    return text;
}

// A fault of the check: of the row itself, or of the source file (or the
// company's folder) that every row reading it shares.
struct KonvHiba {
    enum Kind { Sor, Fajl, Mappa } kind = Sor;
    std::string text;
};

// The fault lines: a row's own fault on its own line; a file's fault once,
// for the rows that read the file ("6.–43. sor (Dolgozo, DOLGOZO): ..."),
// before them.
std::string HibaSzoveg(const std::map<int, KonvHiba>& hibak, const std::vector<KonvSor>& sorok) {
    struct Csoport {
        KonvHiba hiba;
        std::vector<int> sorok;
        std::vector<std::string> parok;
    };
    std::vector<Csoport> fajlok;
    std::vector<std::string> sajat;
    for (const auto& [sorszam, h] : hibak) {
        const KonvSor& k = sorok[static_cast<size_t>(sorszam) - 1];
        if (h.kind == KonvHiba::Sor) {
            sajat.push_back(SorNeve(sorszam, k) + ": " + h.text);
            continue;
        }
        auto it = std::find_if(fajlok.begin(), fajlok.end(), [&h](const Csoport& c) {
            return c.hiba.kind == h.kind && c.hiba.text == h.text;
        });
        if (it == fajlok.end()) it = fajlok.insert(fajlok.end(), Csoport{h, {}, {}});
        it->sorok.push_back(sorszam);
        const std::string par = k.vornTabla + ", " + k.dravTabla;
        if (std::find(it->parok.begin(), it->parok.end(), par) == it->parok.end()) it->parok.push_back(par);
    }
    std::string text;
    const auto sor = [&text](const std::string& line) { text += (text.empty() ? "" : "\r") + line; };
    for (const Csoport& c : fajlok) {
        if (c.hiba.kind == KonvHiba::Mappa)
            sor(c.hiba.text);
        else if (c.sorok.size() == 1)
            sor(SorNeve(c.sorok[0], sorok[static_cast<size_t>(c.sorok[0]) - 1]) + ": " + c.hiba.text);
        else
            sor(Sorszamok(c.sorok) + " sor (" + Felsorol(c.parok, "; ") + "): " + c.hiba.text);
    }
    if (!sajat.empty()) {
        sor("A konverziós tábla (KonDV) " + std::to_string(sajat.size()) +
            " sorát az adatátvitel nem tudja alkalmazni:");
        for (const std::string& line : sajat) sor(line);
    }
    return text;
}

}  // namespace

std::vector<DravikKonvTabla> DravikKonvTerv(db::Dataset& konDV, const std::string& companyFolder) {
    const std::vector<KonvSor> sorok = KonvSorok(konDV);
    std::vector<DravikKonvTabla> terv;
    std::vector<int> elsoSor;       // of each table of the plan
    std::map<int, KonvHiba> hibak;  // by row, the first fault of each
    const auto hiba = [&hibak](int i, const std::string& text) {
        hibak.emplace(i, KonvHiba{KonvHiba::Sor, text});
    };
    const auto lepes = [&terv](const std::string& forras, const std::string& cel) {
        for (size_t t = 0; t < terv.size(); ++t)
            if ((forras.empty() || os::SameAsciiName(terv[t].forras, forras)) &&
                (cel.empty() || os::SameAsciiName(terv[t].cel, cel)))
                return static_cast<int>(t);
        return -1;
    };

    std::error_code ec;
    const bool mappa = fs::is_directory(companyFolder, ec);
    std::map<std::string, Forras> forrasok;  // by upper-case name
    const auto forrasMezok = [&](const std::string& tabla) -> const Forras& {
        const std::string key = os::UpperAscii(tabla);
        auto it = forrasok.find(key);
        if (it != forrasok.end()) return it->second;
        Forras f;
        const std::string path = DbfUtvonal(companyFolder, tabla);
        if (!mappa) {
            f.nincs = true;
            f.hiba = "A cég mappája nem található: " + companyFolder;
        } else if (!fs::is_regular_file(path, ec)) {
            f.nincs = true;
            f.hiba = "a(z) " + tabla + " forrástábla nincs a cég mappájában (" + companyFolder + ")";
        } else {
            try {
                db::DbfTable t;
                OpenDbf(t, path);
                f.mezok = t.GetFieldDefs();
            } catch (const std::exception& e) {
                f.hiba = "a(z) " + tabla + " forrástábla nem olvasható: " + e.what();
            }
        }
        return forrasok.emplace(key, std::move(f)).first->second;
    };
    // The tables of ours whose source table is not there: the file's fault
    // is named, not each default of the table.
    std::set<std::string> forrasNelkul;

    // The walk copies a source table when its name differs from the row
    // before: a pair must stand together, and a source table feeds one table.
    // A row naming a table we do not have or a source table that is not there
    // is named below, on its own, and is no row of any pair.
    int elozo = -1;
    for (size_t i = 0; i < sorok.size(); ++i) {
        const KonvSor& k = sorok[i];
        if (!Masolando(k)) continue;
        const TableLayout* layout = CelTabla(k);
        if (!layout) continue;
        if (forrasMezok(k.dravTabla).nincs) {
            forrasNelkul.insert(os::UpperAscii(layout->name));
            continue;
        }
        const int sorszam = static_cast<int>(i) + 1;
        const int par = lepes(k.dravTabla, k.vornTabla);
        const int forras = lepes(k.dravTabla, "");
        const int cel = lepes("", k.vornTabla);
        if (par >= 0) {
            if (par != elozo)
                hiba(sorszam, "a(z) " + terv[par].forras + " - " + terv[par].cel +
                                  " sorok nem állnak együtt (az első a(z) " + std::to_string(elsoSor[par]) +
                                  ". sor), ezt a sort közéjük kell tenni");
        } else if (forras >= 0) {
            hiba(sorszam, "a(z) " + k.dravTabla + " forrástábla már a(z) " + terv[forras].cel +
                              " táblát tölti (" + std::to_string(elsoSor[forras]) +
                              ". sortól); egy forrástábla csak egy táblát tölthet");
        } else if (cel >= 0) {
            hiba(sorszam, "a(z) " + k.vornTabla + " táblát már a(z) " + terv[cel].forras +
                              " forrástábla tölti (" + std::to_string(elsoSor[cel]) +
                              ". sortól); egy tábla csak egy forrástáblából tölthető");
        } else {
            terv.push_back({k.dravTabla, layout->name, {}});
            elsoSor.push_back(sorszam);
        }
        elozo = par >= 0 ? par : forras < 0 && cel < 0 ? static_cast<int>(terv.size()) - 1 : -1;
    }

    std::map<std::pair<std::string, std::string>, int> kitoltott;  // target table and field: first row
    for (size_t i = 0; i < sorok.size(); ++i) {
        const KonvSor& k = sorok[i];
        const int sorszam = static_cast<int>(i) + 1;
        if (k.vornTabla == "Cegek") continue;
        if (k.vornTabla.empty() && k.vornMezo.empty() && k.dravTabla.empty() && k.dravMezo.empty() &&
            k.alapert.empty())
            continue;  // a blank line of the loaded file says nothing
        if (k.vornTabla.empty()) {
            hiba(sorszam, "a tábla neve (KON_VORNTABLA) üres");
            continue;
        }
        const TableLayout* layout = CelTabla(k);
        if (!layout) {
            hiba(sorszam, "a cégnek nincs " + k.vornTabla + " nevű táblája");
            continue;
        }
        const FieldLayout* to = layout->Field(k.vornMezo);
        if (!to) {
            hiba(sorszam, "a(z) " + layout->name + " táblának nincs " + k.vornMezo + " mezője");
            continue;
        }
        const auto [elso, uj] =
            kitoltott.emplace(std::pair{os::UpperAscii(layout->name), os::UpperAscii(to->name)}, sorszam);
        if (!uj) {
            hiba(sorszam,
                 "a(z) " + to->name + " mezőt már a(z) " + std::to_string(elso->second) + ". sor tölti");
            continue;
        }
        if (k.dravTabla.empty() && !k.dravMezo.empty()) {
            hiba(sorszam, "forrásmező forrástábla nélkül");
            continue;
        }
        const Forras* f = k.dravTabla.empty() ? nullptr : &forrasMezok(k.dravTabla);
        if (f && !f->hiba.empty()) {
            hibak.emplace(sorszam, KonvHiba{f->nincs && !mappa ? KonvHiba::Mappa : KonvHiba::Fajl, f->hiba});
            continue;
        }
        const int t = lepes(k.dravTabla, layout->name);
        if (t < 0) {
            if (k.dravTabla.empty() && !forrasNelkul.count(os::UpperAscii(layout->name)))
                hiba(sorszam, "a(z) " + layout->name +
                                  " táblát egy forrástábla sem tölti, így az alapértéke sem kerül át");
            continue;  // the grouping named it
        }
        DravikKonvMezo mezo{to->name, "", k.alapert};
        mezo.jelolo = JeloloMezok().count(to->name) > 0;
        mezo.taj = kTajMezok.count(to->name) > 0;
        mezo.szamjegyek = SzamjegyMaszk(*to) || mezo.taj;
        mezo.kulcs = KapcsoloKulcs(to->name);
        mezo.kod = KodMezok().count(to->name) > 0;
        if (kNullakkal.count(to->name) && !mezo.taj) mezo.szamjegy = to->size;
        if (f && !k.dravMezo.empty()) {
            const db::FieldDef* from = nullptr;
            for (const db::FieldDef& d : f->mezok)
                if (os::SameAsciiName(d.name, k.dravMezo)) from = &d;
            if (!from) {
                hiba(sorszam, "a(z) " + terv[t].forras + " forrástáblának nincs " + k.dravMezo + " mezője");
                continue;
            }
            if (!Atviheto(*from, *to)) {
                hiba(sorszam, "a(z) " + from->name + " forrásmező (" + TipusNev(*from) +
                                  ") nem vihető át a(z) " + to->name + " mezőbe (" + TipusNev(*to) + ")");
                continue;
            }
            mezo.forras = from->name;
            if (db::IsNumberType(from->type) && mezo.taj) mezo.szamjegy = to->size;
        }
        if (!k.alapert.empty()) {
            const db::Field field(nullptr, *to);
            mezo.alapert = Szelesseg(Jeloles(k.alapert, mezo), mezo, to->size);
            if (mezo.kulcs) mezo.alapert = KulcsSzam(mezo.alapert);
            std::string why;
            try {
                const db::Variant v = field.Convert(db::Variant(mezo.alapert));
                if (db::IsDateType(to->type)) DatumEllenoriz(v.ToDouble());
                if (db::IsTextType(to->type)) why = NemIlyen(mezo.alapert, mezo, 0);
            } catch (const std::exception& e) {
                why = e.what();
            }
            if (db::CutsText(field, db::Variant(mezo.alapert))) {
                hiba(sorszam, "az alapérték (" + k.alapert + ") nem fér el a(z) " + to->name + " mezőben (" +
                                  TipusNev(*to) + ")");
                continue;
            }
            if (!why.empty()) {
                hiba(sorszam,
                     "az alapérték nem írható a(z) " + to->name + " mezőbe (" + TipusNev(*to) + "): " + why);
                continue;
            }
        }
        terv[t].mezok.push_back(std::move(mezo));
    }
    if (hibak.empty()) return terv;
    const bool fajl =
        std::any_of(hibak.begin(), hibak.end(), [](const auto& h) { return h.second.kind != KonvHiba::Sor; });
    throw DravikKonvHiba(HibaSzoveg(hibak, sorok), fajl);
}

namespace {

// A field that names a row of another table by its key.
struct Kapcsolat {
    const char* tabla;
    const char* mezo;
    const char* cel;
    const char* celMezo;
};
const Kapcsolat kKapcsolatok[] = {
    {"Dolgozo", "DG_MHKOD", "MHely", "MH_KOD"},
    {"DolgRegi", "DG_TORZSSZAM", "Dolgozo", "DG_TORZSSZAM"},
    {"DolgRegi", "DG_MHKOD", "MHely", "MH_KOD"},
    {"MHely", "MH_KHKOD", "KifHely", "KH_KOD"},
    {"RJogcim", "RJ_DGTORZSSZAM", "Dolgozo", "DG_TORZSSZAM"},
    {"RJogcim", "RJ_JCKOD", "Jogcim", "JC_KOD"},
    {"Hozzatartozo", "HT_DGTORZSSZAM", "Dolgozo", "DG_TORZSSZAM"},
};

// A key a copied row names, where the row stands.
struct Hivatkozas {
    const Kapcsolat* kapcsolat;
    std::string ertek, hely;
};

// Something to name of a row the copy saved, kept until the post-processing
// tells whether the row stays: of an employee row, his number.
template <class T>
struct SorHoz {
    T mi;
    std::string dolgozo;
};

// The employee a row belongs to: his number in DG_TORZSSZAM or a field
// ending in _DGTORZSSZAM; "" for a row of no employee.
std::string Dolgozoja(const db::Dataset& t) {
    for (int i = 0; i < t.FieldCount(); ++i) {
        const std::string& name = t.Fields(i).FieldName();
        if (name == "DG_TORZSSZAM" || name.ends_with("_DGTORZSSZAM")) return TrimText(t.Fields(i).AsString());
    }
    return {};
}

// "5 törzsszámú dolgozó (Fehér Orsolya)", or of a dependant's row "5
// törzsszámú dolgozó hozzátartozója (Fehér Ábel)".
std::string SorGazdaja(const db::Dataset& t) {
    const std::string kie = DolgozoMegnevezes(t);
    const db::Field* nev = t.FindField("HT_NEV");
    return nev && !kie.empty() ? kie + " hozzátartozója (" + nev->AsString() + ")" : kie;
}

// The codes of a table's rows, as the post-processing left them, that the
// company's value set lacks, each line with the row's employee: the run
// would misread them (an employment code it knows no wage of pays nothing).
// A code of a field the run reads by its value goes to `javitando`, the
// others to `hianyzo`.
void KodokatEllenoriz(db::Table& t, const std::set<std::pair<std::string, std::string>>& ertekkeszlet,
                      std::vector<SorHoz<std::string>>& hianyzo,
                      std::vector<SorHoz<std::string>>& javitando) {
    static const std::vector<KodoltMezo> kKodolt = [] {
        std::vector<KodoltMezo> m = DolgozoKodoltMezok();
        const std::vector<KodoltMezo> h = HozzatartozoKodoltMezok();
        m.insert(m.end(), h.begin(), h.end());
        return m;
    }();
    std::vector<const KodoltMezo*> kodolt;
    for (const KodoltMezo& m : kKodolt)
        if (t.FindField(m.field)) kodolt.push_back(&m);
    if (kodolt.empty()) return;
    for (t.First(); !t.Eof(); t.Next())
        for (const KodoltMezo* m : kodolt) {
            const std::string kod = TrimText(t.FieldByName(m->field).AsString());
            if (!kod.empty() && !ertekkeszlet.count({m->tipus, kod}))
                (m->futasOlvassa ? javitando : hianyzo)
                    .push_back({t.TableName + " tábla, " + SorGazdaja(t) + ", " + m->megnevezes + ": " + kod,
                                Dolgozoja(t)});
        }
}

// What names a row beside its employee: a standing item's pay item, a
// dependant's name.
std::string SorJellege(const db::Dataset& t) {
    if (const db::Field* f = t.FindField("RJ_JCKOD")) return "jogcím " + TrimText(f->AsString());
    if (const db::Field* f = t.FindField("HT_NEV")) return f->AsString();
    return {};
}

// The tax number the company's row holds; nullopt without the row.
std::optional<std::string> CegAdoszam(const std::string& code) {
    db::Table t;
    TablaNyit(t, AktualisAlias, "Cegek", true);
    if (!t.Locate("CG_KOD", code)) return std::nullopt;
    return TrimText(t.FieldByName("CG_ADOSZAM").AsString());
}

// A birth more than 100 years before the year: a two-digit year the other
// program stored with the wrong century ("19.08.13" as 1913). "" when none.
std::string RegiSzuletes(const db::Dataset& t, int year) {
    for (const char* name : {"DG_SZULDAT", "HT_SZULDAT"}) {
        const db::Field* f = t.FindField(name);
        if (f && !f->IsNull() && std::floor(f->AsDateTime()) < os::EncodeDate(year - 100, 1, 1))
            return std::string(name) + " mező: " + f->AsString() + " (több mint 100 évvel a tárgyév előtt)";
    }
    return {};
}

// The fields of the table's key.
std::vector<std::string> KulcsMezok(const db::Table& t) {
    std::vector<std::string> names;
    const std::string all = t.KeyFieldNames();
    for (size_t at = 0; at <= all.size();) {
        const size_t end = std::min(all.find(';', at), all.size());
        if (end > at) names.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

// The key of the current row as stored: "MH_KOD "1"", fields joined by ", ".
std::string KulcsErtek(const db::Dataset& t, const std::vector<std::string>& mezok) {
    std::string text;
    for (const std::string& m : mezok)
        text += (text.empty() ? "" : ", ") + m + " \"" + TrimText(t.FieldByName(m).AsString()) + "\"";
    return text;
}

// How the source record wrote the key: "KOD "01"" for each key field a source
// field fills, leading blanks kept; "" when none does.
std::string ForrasIras(const db::Dataset& source, const db::Dataset& t, const std::vector<std::string>& mezok,
                       const std::vector<const DravikKonvMezo*>& konv) {
    std::string text;
    for (const std::string& m : mezok) {
        const DravikKonvMezo* k = konv[t.FieldByName(m).Index()];
        if (!k || k->forras.empty()) continue;
        std::string value = source.FieldByName(k->forras).AsString();
        value.erase(value.find_last_not_of(' ') + 1);
        text += (text.empty() ? "" : ", ") + k->forras + " \"" + value + "\"";
    }
    return text;
}

// An employee's dates in order: no entry or exit before the birth, no exit
// before the entry, and for one employed in the year (`marad`) no
// allowance's change or end before the entry. Throws with `hely` set to the
// later field of a pair out of order.
void DatumokSorrendje(const db::Dataset& t, bool marad, std::string& hely,
                      const std::function<std::string(const db::Field&)>& mezoHely) {
    struct Par {
        const char* korabbi;
        const char* kesobbi;
        const char* mondat;
        bool maradonak = false;  // a leaver's allowance goes with him
    };
    static const Par kParok[] = {
        {"DG_BELEPDAT", "DG_KILEPDAT", "a kilépés korábbi a belépésnél"},
        {"DG_SZULDAT", "DG_BELEPDAT", "a belépés korábbi a születésnél"},
        {"DG_SZULDAT", "DG_KILEPDAT", "a kilépés korábbi a születésnél"},
        {"DG_BELEPDAT", "DG_SZHAKEDVVALT", "az SZHA kedvezmény változása korábbi a belépésnél", true},
        {"DG_BELEPDAT", "DG_SZHAKEDVVEG", "az SZHA kedvezmény vége korábbi a belépésnél", true}};
    for (const Par& p : kParok) {
        if (p.maradonak && !marad) continue;
        const db::Field& a = t.FieldByName(p.korabbi);
        const db::Field& b = t.FieldByName(p.kesobbi);
        if (a.IsNull() || b.IsNull() || std::floor(b.AsDateTime()) >= std::floor(a.AsDateTime())) continue;
        hely = mezoHely(b);
        throw std::runtime_error("Lehetetlen dátum: " + std::string(p.mondat) + " (" + p.korabbi + " " +
                                 a.AsString() + ", " + p.kesobbi + " " + b.AsString() + ")");
    }
}

}  // namespace

DravikEredmeny DravikTablakMasol(const std::vector<DravikKonvTabla>& terv, const std::string& companyFolder,
                                 const std::string& code, int year, double today,
                                 const std::function<void(int)>& progress) {
    DravikEredmeny eredmeny;
    // What the rows saved name, each with the row's employee: kept until
    // every table is copied tells who left before the year.
    std::vector<SorHoz<VagottSzoveg>> vagott;
    std::vector<SorHoz<Hivatkozas>> hivatkozasok;
    std::vector<SorHoz<std::string>> sorok, kodok, javitandoKodok, datumok;
    // The employees left out as leavers: the place of each one's line.
    std::map<std::string, size_t> kilepettek;
    const std::set<std::pair<std::string, std::string>> ertekkeszlet =
        ErtekkeszletKodok(AktualisAlias, "Ertekkeszlet_" + code);
    for (const DravikKonvTabla& sor : terv) {
        db::DbfTable source;
        db::Table target;
        target.DatabaseName = AktualisAlias;
        target.TableName = sor.cel + "_" + code;
        // Where the copy stands, for the message of a failure.
        std::string hely = sor.forras + " tábla";
        try {
            OpenDbf(source, DbfUtvonal(companyFolder, sor.forras));
            if (progress) progress(source.RecordCount());
            hely = target.TableName + " tábla";
            // The table's rows and their post-processing reach the disk together or not at all.
            db::Transaction tx{&target};
            target.Open();
            // The conversion of each target field, or none.
            std::vector<const DravikKonvMezo*> mezok(target.FieldCount(), nullptr);
            for (const DravikKonvMezo& m : sor.mezok) mezok[target.FieldByName(m.cel).Index()] = &m;
            std::vector<const Kapcsolat*> kapcsolatok;
            for (const Kapcsolat& k : kKapcsolatok)
                if (os::SameAsciiName(k.tabla, sor.cel)) kapcsolatok.push_back(&k);
            const bool dolgozo = os::SameAsciiName(sor.forras, "DOLGOZO");
            const bool dolgozoTabla = target.FindField("DG_TORZSSZAM") != nullptr;
            std::vector<std::string> refused;
            // Of the rows saved: the texts carried cut, the keys named, the rows, the births.
            std::vector<SorHoz<VagottSzoveg>> tablaCut;
            std::vector<SorHoz<Hivatkozas>> tablaHiv;
            std::vector<SorHoz<std::string>> tablaSorok, tablaDatumok;
            // The key of each row saved, with its record and its source
            // spelling: two keys that became one name both.
            std::map<std::string, std::pair<std::string, std::string>> mentettKulcsok;
            const std::vector<std::string> kulcsMezok = KulcsMezok(target);
            for (source.First(); !source.Eof(); source.Next()) {
                const std::string sorHely =
                    sor.forras + " tábla, " + std::to_string(source.FileRecNo()) + ". rekord";
                const auto mezoHely = [&](const db::Field& to) {
                    const DravikKonvMezo* k = mezok[to.Index()];
                    return sorHely + ", " + to.FieldName() + " mező (" +
                           (!k || k->forras.empty() ? std::string("alapérték") : "forrás: " + k->forras) +
                           ")";
                };
                hely = sorHely;
                target.Append();
                std::vector<std::pair<const db::Field*, std::string>> vagott;
                for (int i = 0; i < target.FieldCount(); ++i) {
                    const DravikKonvMezo* k = mezok[i];
                    if (!k) continue;
                    db::Field& to = target.Fields(i);
                    hely = mezoHely(to);
                    db::Variant value =
                        ForrasErtek(k->forras.empty() ? nullptr : &source.FieldByName(k->forras));
                    if (value.IsNull()) {
                        if (k->alapert.empty()) continue;
                        value = db::Variant(k->alapert);
                    } else {
                        value = Ertek(value, *k, to);
                    }
                    // Carried cut, and named in the closing message.
                    if (db::CutsText(to, value)) vagott.emplace_back(&to, value.ToString());
                    to.SetValue(value);
                }
                hely = sorHely;
                if (dolgozo) DravikSzhakAtalakit(source, target, year, hely);
                if (dolgozoTabla) {
                    DatumokSorrendje(target, !KilepettEvElott(target.FieldByName("DG_KILEPDAT"), year), hely,
                                     mezoHely);
                    // The defaults the post-processing gives, before the table judges the row.
                    DolgozoAlapertekek(target);
                }
                const std::string kie = DolgozoMegnevezes(target);
                const std::string kiHely =
                    target.TableName + " tábla, " + (kie.empty() ? "" : kie + ", ") + sorHely;
                // The post-processing removes one who left before the year: a row
                // of his the table refuses is not missed, he is named as a leaver.
                const std::string kilepett =
                    dolgozoTabla && KilepettEvElott(target.FieldByName("DG_KILEPDAT"), year)
                        ? KilepettSor(target)
                        : "";
                const std::string id = Dolgozoja(target);
                const auto kilepettLe = [&] {
                    kilepettek[id] = eredmeny.maradek.kilepettek.size();
                    eredmeny.maradek.kilepettek.push_back(kilepett);
                };
                const std::vector<std::string> ures = UresKotelezo(target);
                if (!ures.empty()) {
                    target.Cancel();
                    if (kilepett.empty())
                        refused.push_back(kiHely + ": üres kötelező mező: " + Felsorol(ures));
                    else
                        kilepettLe();
                } else {
                    try {
                        const std::string regi = RegiSzuletes(target, year);
                        const std::string jelleg = SorJellege(target);
                        std::vector<Hivatkozas> hiv;
                        for (const Kapcsolat* k : kapcsolatok)
                            if (const db::Field& f = target.FieldByName(k->mezo); !f.IsNull())
                                hiv.push_back({k, f.AsString(), kiHely});
                        const std::string kulcs = KulcsErtek(target, kulcsMezok);
                        target.Post();
                        mentettKulcsok.emplace(kulcs,
                                               std::pair{std::to_string(source.FileRecNo()) + ". rekord",
                                                         ForrasIras(source, target, kulcsMezok, mezok)});
                        for (const auto& [field, text] : vagott)
                            tablaCut.push_back({{kiHely + ", " + field->FieldName() + " mező (" +
                                                     std::to_string(field->Size()) + " karakter)",
                                                 text},
                                                id});
                        for (Hivatkozas& h : hiv) tablaHiv.push_back({std::move(h), id});
                        if (!regi.empty()) tablaDatumok.push_back({kiHely + ", " + regi, id});
                        if (!dolgozoTabla && !id.empty())
                            tablaSorok.push_back({target.TableName + " tábla, " + sorHely +
                                                      (jelleg.empty() ? "" : ": " + jelleg),
                                                  id});
                    } catch (const db::EngineError& e) {
                        const bool key = e.Code() == db::EngineError::KeyViolation;
                        std::string why = e.what();
                        if (key) {
                            const std::string kulcs = KulcsErtek(target, kulcsMezok);
                            why = "ismétlődő kulcs: " + kulcs;
                            if (auto it = mentettKulcsok.find(kulcs); it != mentettKulcsok.end()) {
                                why += ", mint a(z) " + it->second.first + " kulcsa";
                                const std::string itt = ForrasIras(source, target, kulcsMezok, mezok);
                                if (itt != it->second.second)
                                    why += " (a forrásban " + it->second.second + ", illetve " + itt + ")";
                            }
                        }
                        target.Cancel();
                        if (!key && e.Code() != db::EngineError::RequiredFieldMissing) throw;
                        if (kilepett.empty())
                            refused.push_back(kiHely + ": " + why);
                        else
                            kilepettLe();
                    }
                }
                if (progress) progress(-1);
            }
            hely = target.TableName + " tábla";
            // A row left out would make a company that is not the one taken over.
            if (!refused.empty()) {
                std::string text = target.TableName + ": " + std::to_string(refused.size()) +
                                   " sort a tábla nem fogadott el:";
                for (const std::string& r : refused) text += "\r" + r;
                throw std::runtime_error(text);
            }
            if (dolgozoTabla) {
                try {
                    kilepettek.merge(DravikDolgozoUtofeldolgozas(target, year, today, eredmeny.maradek));
                } catch (...) {
                    hely += ", " + TrimText(target.FieldByName("DG_TORZSSZAM").AsString()) +
                            " törzsszámú dolgozó";
                    throw;
                }
            }
            KodokatEllenoriz(target, ertekkeszlet, kodok, javitandoKodok);
            tx.Commit();
            std::ranges::move(tablaCut, std::back_inserter(vagott));
            std::ranges::move(tablaHiv, std::back_inserter(hivatkozasok));
            std::ranges::move(tablaSorok, std::back_inserter(sorok));
            std::ranges::move(tablaDatumok, std::back_inserter(datumok));
        } catch (const std::exception& e) {
            throw std::runtime_error(std::string(e.what()) + "\rA hiba helye: " + hely);
        }
    }
    // A row of an employee left out as a leaver is not used by the run: it
    // is named with him, not among what to correct.
    const auto kilepett = [&kilepettek](const std::string& id) { return kilepettek.count(id) > 0; };
    std::map<size_t, std::vector<std::string>> kilepettSorai;  // by the leaver's line
    for (const auto& [s, id] : sorok)
        if (kilepett(id)) kilepettSorai[kilepettek[id]].push_back(s);
    for (auto& [v, id] : vagott)
        if (!kilepett(id)) eredmeny.vagott.push_back(std::move(v));
    for (auto& [line, id] : kodok)
        if (!kilepett(id)) eredmeny.kodNelkul.push_back(std::move(line));
    for (auto& [line, id] : javitandoKodok)
        if (!kilepett(id)) eredmeny.kodJavitando.push_back(std::move(line));
    for (auto& [line, id] : datumok)
        if (!kilepett(id)) eredmeny.ellenorizendo.push_back(std::move(line));
    if (!kilepettSorai.empty()) {
        std::vector<std::string> lines;
        for (size_t i = 0; i < eredmeny.maradek.kilepettek.size(); ++i) {
            const auto it = kilepettSorai.find(i);
            if (it == kilepettSorai.end()) {
                lines.push_back(eredmeny.maradek.kilepettek[i]);
                continue;
            }
            lines.push_back(eredmeny.maradek.kilepettek[i] +
                            "; a kilépett dolgozó sorai: a számfejtés nem használja őket:");
            for (const std::string& line : it->second) lines.push_back("   " + line);
        }
        eredmeny.maradek.kilepettek = std::move(lines);
    }
    // The tax number heads the monthly declaration: one not of 11 digits
    // was mistyped in the other program.
    if (const std::optional<std::string> adoszam = CegAdoszam(code); adoszam && adoszam->size() != 11)
        eredmeny.ellenorizendo.push_back("Cegek tábla, a cég sora, CG_ADOSZAM mező: " + *adoszam +
                                         " (az adószám nem 11 számjegyű)");
    // Each table is whole now: a key that finds no row of the table it names
    // is named, as the run would miss the row (a standing item of an unknown
    // pay item is skipped, a dependant of an unknown employee never counted).
    std::map<std::string, std::set<std::string>> kulcsok;  // by table
    for (const auto& [h, id] : hivatkozasok) {
        if (kilepett(id)) continue;
        const Kapcsolat& k = *h.kapcsolat;
        const std::string table = std::string(k.cel) + "_" + code;
        auto it = kulcsok.find(table);
        if (it == kulcsok.end()) it = kulcsok.emplace(table, Kulcsok(AktualisAlias, table, k.celMezo)).first;
        if (it->second.count(TrimText(h.ertek))) continue;
        if (std::string_view(k.celMezo) == "JC_KOD")
            eredmeny.jogcimNelkul.push_back(h.hely + ": " + h.ertek);
        else
            eredmeny.parNelkul.push_back(h.hely + ": a(z) " + k.mezo + " mező értéke (" + h.ertek +
                                         ") nincs a(z) " + table + " tábla " + k.celMezo + " mezőjében");
    }
    return eredmeny;
}

std::string DravikZaroUzenet(const DravikEredmeny& e) {
    // The run reads these codes by their value: one added to the value set
    // would still be misread.
    static const char* const kKodJavitando =
        "Kérem, javítsa ezeket a kódokat a dolgozó adatlapján: a számfejtés a kód értéke szerint számol, "
        "az értékkészletbe felvett új kódot nem ismeri!";
    const auto behuzva = [](const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const std::string& line : lines) out.push_back("   " + line);
        return out;
    };
    std::vector<std::string> vagott;
    for (const VagottSzoveg& v : e.vagott) vagott.push_back(v.hely + ": \"" + v.szoveg + "\"");
    // What the run would miss or misread, each group led by "az alábbi ...":
    // after "de" for the first, on its own line for the others.
    struct Csoport {
        const char* cim;
        std::vector<std::string> sorok;
        const char* keres;
    };
    const Csoport csoportok[] = {
        {"az alábbi szövegek nem fértek el a mezőjükben, ezért rövidítve kerültek át:", vagott,
         "Kérem, adja meg ezeknek a rekordoknak a mezőbe férő szöveget!"},
        {"az alábbi sorok olyan sorra hivatkoznak, amely a hivatkozott táblában nincs meg:",
         behuzva(e.parNelkul), "Kérem, javítsa ezeket a kódokat, vagy vegye fel a hiányzó sorokat!"},
        {"az alábbi rendszeres jogcímek jogcíme nincs a cég jogcím törzsében: a sor átkerült, de a "
         "számfejtés kihagyja, amíg a jogcímet fel nem veszik a törzsbe:",
         behuzva(e.jogcimNelkul), nullptr},
        {"az alábbi kódok nincsenek a cég értékkészletében, és a számfejtés az értékük szerint számol "
         "velük:",
         behuzva(e.kodJavitando), kKodJavitando},
        {"az alábbi kódok nincsenek a cég értékkészletében:", behuzva(e.kodNelkul),
         "Kérem, javítsa ezeket a kódokat, vagy vegye fel őket az értékkészletbe!"},
        {"az alábbi adatok valószínűleg hibásak:", behuzva(e.ellenorizendo),
         "Kérem, ellenőrizze és javítsa ezeket az adatokat!"},
    };
    std::string text;
    for (const Csoport& c : csoportok) {
        if (c.sorok.empty()) continue;
        text += text.empty() ? std::string("Az adatátvitel befejeződött, de ") + c.cim
                             : std::string("\rA") + (c.cim + 1);
        for (const std::string& line : c.sorok) text += "\r" + line;
        if (c.keres) text += std::string("\r") + c.keres;
    }
    // Leavers and cleared leave only inform: the take-over still succeeded.
    if (text.empty()) text = "Az adatátvitel sikeresen befejeződött!";
    const std::string maradt = ElozoEviMaradekSzoveg(e.maradek);
    return maradt.empty() ? text : text + "\r" + maradt;
}

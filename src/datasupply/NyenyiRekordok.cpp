/*
 * Fills a memory dataset with the records of a yearly per-employee data file, each keyed by
 * employee number and record mark, from the employee, pay item, company and payroll tables.
 * NyenyiRekordokFeltolt lays out the fields from kMezok and runs an Epites, which first gathers
 * every record in its own vector: records 01 and 02, then an employee's fixed records on his first
 * payroll row in range, then records 10 and sums as each row is read. After the walk it settles
 * commission contracts' insured periods, turns a dropped yearly record 09 into monthly periods,
 * appends the kept records to the set, sorts them and corrects the records 09 in place. Yearly
 * sums stay in evesek_ and reach their record only when it is appended, so every row can change
 * them until then. NyenyiFolyamat's callbacks report progress and skipped employees.
 */
#include "datasupply/NyenyiRekordok.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "controls/MemDataSet.h"
#include "core/DataModule1.h"
#include "core/ListaKeret.h"
#include "core/StartValues.h"
#include "core/helpers/ParameterCodes.h"
#include "core/helpers/PaymentYear.h"
#include "core/helpers/SegedUnit.h"
#include "masterdata/DolgozoMezok.h"
#include "payroll/HonapDolgozoja.h"
#include "payroll/MegbizasiHonapok.h"
#include "payroll/engine/CoveredDays.h"
#include "payroll/engine/EmployeeVersions.h"
#include "payroll/engine/WageDays.h"
#include "platform/db/ControlsOff.h"
#include "platform/db/Locks.h"
#include "platform/db/Table.h"
#include "platform/os/DayNumber.h"
#include "platform/os/ScopeGuard.h"
#include "platform/os/Text.h"
#include "platform/ui/Dialogs.h"

namespace {

using db::FieldType;
constexpr FieldType S = FieldType::String;
constexpr FieldType I = FieldType::Integer;
constexpr FieldType F = FieldType::Float;
constexpr FieldType D = FieldType::Date;

// One dataset field: its name, type, size (given for strings, 0 otherwise) and display label.
struct Mezo {
    const char* name;
    FieldType type;
    int size;
    const char* title;
};

// clang-format off
const Mezo kMezok[] = {
    {"Torzsszam",           S, 11, "Törzsszám"},
    {"Rekordjel",           S, 2,  "rekordjel"},
    {"01_Targyev",          S, 4,  "01 Tárgyév"},
    {"02_TBtorzsszam",      S, 8,  "02 TB törzsszám"},
    {"02_Adoszam",          S, 11, "02 Adószám"},
    {"02_Adoazonosito",     S, 10, "02 Adóazonosító"},
    {"03_TAJ",              S, 9,  "03 TAJ-szám"},
    {"04_TAJ",              S, 9,  "04 TAJ-szám"},
    {"04_Titulus",          S, 6,  "04 Titulus"},
    {"04_Nev",              S, 40, "04 Név"},
    {"04_SzulNev",          S, 40, "04 Születési név"},
    {"04_AnyjaNev",         S, 40, "04 Anyja neve"},
    {"04_SzulHely",         S, 40, "04 Születési hely"},
    {"04_SzulIdo",          D, 0,  "04 Születési idő"},
    {"04_Nem",              S, 1,  "04 Neme"},
    {"04_Allampolg",        S, 3,  "04 Állampolgárság"},
    {"05_IRSZ",             S, 4,  "05 IRSZ"},
    {"05_Helyseg",          S, 30, "05 Helység"},
    {"05_Kozter",           S, 30, "05 Közterület"},
    {"05_KozterJel",        S, 8,  "05 Közterület jellege"},
    {"05_HazSz",            S, 11, "05 Házszám"},
    {"05_Epulet",           S, 4,  "05 Épület"},
    {"05_Lepcsohaz",        S, 4,  "05 Lépcsőház"},
    {"05_Emelet",           S, 2,  "05 Emelet"},
    {"05_Ajto",             S, 4,  "05 Ajtó"},
    {"05_KulfIRSZ",         S, 16, "05 Külföldi IRSZ"},
    {"05_Orszag",           S, 30, "05 Ország"},
    {"06_ElozoNev",         S, 40, "06 Előző név"},
    {"07_JogvSorsz",        I, 0,  "07 Jogv. sorszám"},
    {"07_AlkMinNYENYI",     S, 2,  "07 Alkalm. min."},
    {"08_JogvSorsz",        I, 0,  "08 Jogv. sorszám"},
    {"08_MNYP",             S, 4,  "08 MNYP"},
    {"08_MNYPnev",          S, 60, "08 MNYP név"},
    {"08_MNYPbeDat",        D, 0,  "08 Tagság kezdete"},
    {"08_MNYPkiDat",        D, 0,  "08 Tagság vége"},
    {"09_JogvSorsz",        I, 0,  "09 Jogv. sorszám"},
    {"09_BiztTol",          D, 0,  "09 Bizt. -Tól"},
    {"09_BiztIg",           D, 0,  "09 Bizt. -Ig"},
    {"09_SzolgIdo",         I, 0,  "09 Szolg. idő"},
    {"09_NYJkotKerJov",     I, 0,  "09 NYJ köt. jöv."},
    {"09_NYJkotKerJut",     I, 0,  "09 NYJ köt. jut."},
    {"09_NYJlevont",        I, 0,  "09 Levont NYJ"},
    {"09_NYJbefiz",         I, 0,  "09 Befizetett NYJ"},
    {"09_NYBJalap",         I, 0,  "09 NYBJ alap"},
    {"09_NYBJbefiz",        I, 0,  "09 NYBJ befizetett"},
    {"09_KedvKod",          S, 2,  "09 Kedv. kód"},
    {"09_START15alap",      I, 0,  "09 START kedv. 15%/10% alap"},
    {"09_START15szam",      I, 0,  "09 START kedv. jár. 15%/10% szám."},
    {"09_START15befiz",     I, 0,  "09 START kedv. jár. 15%/10% befiz."},
    {"09_START25alap",      I, 0,  "09 START kedv. 25%/20% alap"},
    {"09_START25szam",      I, 0,  "09 START kedv. jár. 25%/20% szám."},
    {"09_START25befiz",     I, 0,  "09 START kedv. jár. 25%/20% befiz."},
    {"10_JogcimKod",        S, 3,  "10 Jogcim kód"},
    {"10_JogcimNev",        S, 30, "10 Jogcim név"},
    {"10_JogvSorsz",        I, 0,  "10 Jogv. sorszám"},
    {"10_SzunTol",          D, 0,  "10 -Tól"},
    {"10_SzunIg",           D, 0,  "10 -Ig"},
    {"10_JarulKod",         S, 2,  "10 Járulék kód"},
    {"11_JogvSorsz",        I, 0,  "11 Jogv. sorszám"},
    {"11_MunkIdoTip",       S, 1,  "11 Munk. idő típ."},
    {"11_HetiOra",          F, 0,  "11 Heti óra"},
    {"11_Tol",              D, 0,  "11 -Tól"},
    {"11_Ig",               D, 0,  "11 -Ig"},
    {"12_JogvSorsz",        I, 0,  "12 Jogv. sorszám"},
    {"12_Tol",              D, 0,  "12 -Tól"},
    {"12_Ig",               D, 0,  "12 -Ig"},
    {"12_FEOR",             S, 4,  "12 FEOR"},
    {"12_FEORnev",          S, 60, "12 Munkakör"},
    {"14_JogvSorsz",        I, 0,  "14 Jogv. sorszám"},
    {"14_Megjegyzes",       S, 78, "14 Megjegyzés"},
    {"15_JogvSorsz",        I, 0,  "15 Jogv. sorszám"},
    {"15_Tol",              D, 0,  "15 -Tól"},
    {"15_Ig",               D, 0,  "15 -Ig"},
    {"15_TEAOR",            S, 4,  "15 TEAOR"},
    {"15_TEAORnev",         S, 60, "15 Tevékenység"},
    {"16_JogvSorsz",        I, 0,  "16 Jogv. sorszám"},
    {"16_Oraszam",          I, 0,  "16 Többlet óraszám"},
    {"17_JogvSorsz",        I, 0,  "17 Jogv. sorszám"},
    {"17_Tol",              D, 0,  "17 -Tól"},
    {"17_Ig",               D, 0,  "17 -IG"},
    {"17_KorkedvKod",       S, 5,  "17 Korkedv. munkakör kód"},
    {"18_JogvSorsz",        I, 0,  "18 Jogv. sorszám"},
    {"18_Tol",              D, 0,  "18 -Tól"},
    {"18_Ig",               D, 0,  "18 -Ig"},
    {"18_JarulFizTipus",    S, 1,  "18 Járulék fiz. típusa"},
    {"18_NYJkotJov",        I, 0,  "18 NYJ köt. jöv."},
    {"18_NYJ",              I, 0,  "18 Megállapított NYJ"},
    {"18_NYJbefiz",         I, 0,  "18 Befizetett NYJ"},
    {"18_NYBJalap",         I, 0,  "18 NYBJ alap"},
    {"18_NYBJ",             I, 0,  "18 NYBJ"},
    {"18_NYBJbefiz",        I, 0,  "18 NYBJ befizetett"},
    {"19_Tol",              D, 0,  "19 Saját jogú nyug. kezd."},
    {"19_Ig",               D, 0,  "19 Saját jogú nyug. vége"},
    {"20_JogvSorsz",        I, 0,  "20 Jogv. sorszám"},
    {"20_FelszolgOsszeg",   I, 0,  "20 Felszolg. díj"},
    {"20_JarulOsszeg",      I, 0,  "20 Járulék befiz"},
};
// clang-format on

// The sums of a record 09, a month's sums of one kind, or a period.
struct Sum09 {
    // Day numbers; 0 means unset, and Ertekek09 then leaves the date out of the record.
    double tol = 0, ig = 0;
    // Service days: starts from the insured days, and SorOsszegez subtracts contributing rows'
    // days from it.
    long long szolgIdo = 0;
    // Amounts in field order from 09_NYJkotKerJov; see kOsszegMezok.
    long long kotJov = 0, kotJut = 0, levont = 0, befiz = 0, nybjAlap = 0, nybjBefiz = 0;
    long long s15alap = 0, s15szam = 0, s15befiz = 0, s25alap = 0, s25szam = 0, s25befiz = 0;
    // Set by a START row; while empty, 09_KedvKod stays out of the record.
    std::string kedvKod;
};

// The amounts a month's sums hand to its periods.
constexpr long long Sum09::*kOsszegek[] = {
    &Sum09::kotJov,  &Sum09::kotJut,  &Sum09::levont,   &Sum09::befiz,   &Sum09::nybjAlap, &Sum09::nybjBefiz,
    &Sum09::s15alap, &Sum09::s15szam, &Sum09::s15befiz, &Sum09::s25alap, &Sum09::s25szam,  &Sum09::s25befiz};

// An employee as the build reads it.
struct Dolgozo {
    // Codes are compared as text: a jogvkod at or below "00" keeps all of his rows out of the
    // file.
    std::string torzsszam, mhkod, jogvkod, alkmin, startPlusz, startExtra;
};

// A payroll row's pay item.
struct Jogcim {
    // A jarulkod above "00" in text order marks a contributing item; jarulsor "2" moves the amount
    // from kotJov to kotJut.
    std::string kod, nev, jarulkod, jarulsor;
};

// A payroll row.
struct Sor {
    std::string jckod, jcnev;
    int honap = 0;
    // For a dated row, nap is replaced by the calendar days Fut counts for it.
    double nap = 0, jaralap = 0, osszeg = 0;
    // Floored day numbers; 0 on either end makes the row undated.
    double tol = 0, ig = 0;
};

// A record of the set, its values by field name.
struct Rekord {
    std::string torzsszam, rekordjel;
    // Written by name in this order, so a field set twice keeps its last value.
    std::vector<std::pair<const char*, db::Variant>> ertekek;
    int ev09 = -1;  // a yearly record 09: the index of its sums
    // Set when the employee loses his yearly record; Betolt skips it.
    bool torolt = false;
};

// Rounds with Kerekit to a whole amount.
long long Egesz(double x) { return Kerekit(static_cast<long double>(x)); }

// NyenyiSorOsszegez: the payroll row into `s`.
void SorOsszegez(Sum09& s, const Sor& sor, const Jogcim& jc, const Dolgozo* dg) {
    // Text comparison: any code after "00" counts as contributing, an empty one does not. Alkmin
    // "1" keeps the service days, "6" zeroes them, and any other alkmin loses the row's days.
    if (jc.jarulkod > "00" && dg && dg->alkmin != "1") {
        if (dg->alkmin == "6")
            s.szolgIdo = 0;
        else
            s.szolgIdo -= Egesz(sor.nap);
    }
    // Pay item 300 adds its base to kotJov and its amount to both levont and befiz.
    if (jc.kod == "300") {
        s.kotJov += Egesz(sor.jaralap);
        s.levont += Egesz(sor.osszeg);
        s.befiz += Egesz(sor.osszeg);
    }
    // Independent of the item code: a 300 item with jarulsor "2" adds its base to kotJov and then
    // takes its amount back out.
    if (jc.jarulsor == "2") {
        s.kotJov -= Egesz(sor.osszeg);
        s.kotJut += Egesz(sor.osszeg);
    }
    // Pay item 330 feeds the NYBJ base and paid sums.
    if (jc.kod == "330") {
        s.nybjAlap += Egesz(sor.jaralap);
        s.nybjBefiz += Egesz(sor.osszeg);
    }
    // Both START items set kedvKod, with startExtra winning over startPlusz, and add their base to
    // nybjAlap as well; e.g. a 327 row with base 100000 and amount 15000 adds 100000 to s15alap
    // and nybjAlap, and 15000 to s15szam and s15befiz.
    auto start = [&](long long& alap, long long& szam, long long& befiz) {
        s.kedvKod = "01";
        if (dg && dg->startPlusz == "I") s.kedvKod = "05";
        if (dg && dg->startExtra == "I") s.kedvKod = "06";
        alap += Egesz(sor.jaralap);
        szam += Egesz(sor.osszeg);
        befiz += Egesz(sor.osszeg);
        s.nybjAlap += Egesz(sor.jaralap);
    };
    if (jc.kod == "327") start(s.s15alap, s.s15szam, s.s15befiz);
    if (jc.kod == "328") start(s.s25alap, s.s25szam, s.s25befiz);
}

// True when kod equals one of kodok exactly.
bool Van(std::initializer_list<const char*> kodok, const std::string& kod) {
    return std::any_of(kodok.begin(), kodok.end(), [&](const char* k) { return kod == k; });
}

// The month, 1 to 12, of a day number.
int Honapja(double day) { return os::DecodeDate(day).month; }

// The employee's days of the year with their kinds.
struct Napok {
    // The day of jogv[0]; day d sits at index d - elso.
    double elso = 0;
    std::vector<std::string> jogv;  // one per day from `elso`
};

// The insured period of an employee's period of the year, and his
// pensioner's period.
struct Biztositas {
    // The bounds of the insured stretches; napok counts only insured days, so a gap between
    // stretches lies inside tol..ig but not in napok.
    double tol = 0, ig = 0;
    long long napok = 0;
    bool nyugdijas = false;
    double nyugTol = 0, nyugIg = 0;
};

// A commission contract's employee, whose insured period waits for his
// rows: his period of the year, its insured days as the versions alone
// give them, and his rows.
struct Megbizasi {
    // The period and the versions-only insured days found by UjDolgozo, so Megbizasok adds only
    // the difference.
    double kezdet = 0, veg = 0;
    long long napok = 0;
    // His in-range payroll rows, collected by Fut for NemBiztositott.
    std::vector<payroll::SzamfejtRow> sorok;
};

// Gathers every record in sorok_ and writes them to rekordok_ once; a second Fut on the same
// object finds betoltve_ set and appends nothing.
class Epites {
public:
    // Holds references, so the set and the range must outlive the object.
    Epites(TMemoryData& rekordok, const NyenyiTartomany& t) : rekordok_(rekordok), t_(t) {}

    bool Fut(const NyenyiFolyamat& folyamat);

private:
    // Caches every employee and pay item by code; for a duplicated code, emplace keeps the first
    // one read.
    void Beolvas();
    // Records 01 and 02 are made before any employee's, so they come first in sorok_.
    void Fej();
    // Makes the employee's records; true when the file is to carry his job
    // record without its occupation code.
    bool UjDolgozo(const Dolgozo& dg);
    // Each day is insured and a pensioner's as the version valid on it has
    // it, and a month of `nemBiztositott` (a commission contract's below the
    // insurance limit) insures none of its days.
    Biztositas Idoszak(const db::Dataset& dg, double kezdet, double veg,
                       const std::array<bool, 13>& nemBiztositott) const;
    // The insured periods of the commission contracts, by their months.
    void Megbizasok();
    void Idoszakok();
    void Betolt();
    void Korrekciok();

    // The returned reference is valid only until the next Uj, because push_back may move sorok_'s
    // records. Each record is therefore filled before the next one is made, and evSorok_ keeps
    // indexes rather than references.
    Rekord& Uj(const std::string& torzsszam, const char* rekordjel) {
        sorok_.push_back({torzsszam, rekordjel, {}});
        return sorok_.back();
    }
    static void Set(Rekord& r, const char* mezo, db::Variant v) {
        r.ertekek.emplace_back(mezo, std::move(v));
    }
    // Day 0 leaves the field null.
    static void Datum(Rekord& r, const char* mezo, double day) {
        if (day != 0) Set(r, mezo, day);
    }
    static std::vector<std::pair<const char*, db::Variant>> Ertekek09(const Sum09& s);

    TMemoryData& rekordok_;
    const NyenyiTartomany& t_;
    // Every record in the order it was made; Betolt appends them in that order, and Fut then sorts
    // the set.
    std::vector<Rekord> sorok_;
    std::unordered_map<std::string, Dolgozo> dolgozok_;
    std::unordered_map<std::string, Jogcim> jogcimek_;
    // Employees with records, in the order they were made.
    std::vector<std::string> sorrend_;
    std::unordered_map<std::string, int> ev09_;  // employee -> yearly sums index (-1: deleted)
    // Indexed through ev09_; an entry stays here after its record is dropped.
    std::vector<Sum09> evesek_;
    std::vector<size_t> evSorok_;  // by yearly sums index: its record in sorok_
    // Day kinds per employee: UjDolgozo fills them and child-care rows mark them.
    std::unordered_map<std::string, Napok> napok_;
    // The days his dated rows without contribution hold so far.
    std::unordered_map<std::string, payroll::CoveredDays> fedett_;
    // A month's sums by employee, month and kind.
    std::map<std::tuple<std::string, int, std::string>, Sum09> haviak_;
    const HonapDolgozoja valtozatok_;  // the employees' versions, read once
    // Built for the processing year; std::stoi throws on a non-numeric FeldolgozasiEv.
    const MegbizasiHonapok megbizasok_{std::stoi(FeldolgozasiEv)};
    // Only employees for whom Lehet held at their first row.
    std::unordered_map<std::string, Megbizasi> megbizasiak_;
    double jan1_ = 0, dec31_ = 0;
    // Makes Betolt run once, whether Fut or the failure guard calls it.
    bool betoltve_ = false;
};

void Epites::Beolvas() {
    db::Table& dg = *DM1->TableDolgozo;
    // The START flags are read where the employee table has them.
    auto jelzo = [&dg](const char* name) {
        // A missing column reads as an empty flag, which is never "I".
        const db::Field* f = dg.FindField(name);
        return f ? f->AsString() : std::string();
    };
    for (dg.First(); !dg.Eof(); dg.Next()) {
        Dolgozo d;
        d.torzsszam = dg.FieldByName("DG_TORZSSZAM").AsString();
        d.mhkod = dg.FieldByName("DG_MHKOD").AsString();
        d.jogvkod = dg.FieldByName("DG_NYENYIJOGVKOD").AsString();
        d.alkmin = dg.FieldByName("DG_ALKMIN").AsString();
        d.startPlusz = jelzo("DG_STARTPLUSZ");
        d.startExtra = jelzo("DG_STARTEXTRA");
        dolgozok_.emplace(d.torzsszam, d);
    }
    db::Table& jc = *DM1->TableJogcim;
    for (jc.First(); !jc.Eof(); jc.Next()) {
        Jogcim j;
        j.kod = jc.FieldByName("JC_KOD").AsString();
        j.nev = jc.FieldByName("JC_NEV").AsString();
        j.jarulkod = jc.FieldByName("JC_JARULKOD").AsString();
        j.jarulsor = jc.FieldByName("JC_JARULSOR").AsString();
        jogcimek_.emplace(j.kod, j);
    }
}

void Epites::Fej() {
    // The year is written as the FeldolgozasiEv text.
    Set(Uj("", "01"), "01_Targyev", FeldolgozasiEv);
    Rekord& r02 = Uj("", "02");
    db::Table& cg = *DM1->TableCegek;
    // Without the company row, record 02 carries only its mark.
    if (cg.Locate("CG_KOD", CegKod())) {
        Set(r02, "02_TBtorzsszam", cg.FieldByName("CG_TBTORZSSZAM").AsString());
        const std::string adoszam = cg.FieldByName("CG_ADOSZAM").AsString();
        // The trimmed length picks the field: 11 characters go to 02_Adoszam, 10 to
        // 02_Adoazonosito, and any other length to neither. The untrimmed value is what gets
        // stored.
        const size_t hossz = os::TrimWhitespace(adoszam).size();
        if (hossz == 11) Set(r02, "02_Adoszam", adoszam);
        if (hossz == 10) Set(r02, "02_Adoazonosito", adoszam);
    }
}

bool Epites::UjDolgozo(const Dolgozo& d) {
    db::Table& dg = *DM1->TableDolgozo;
    // Moves the employee table to him; every mezo and datum read below comes from that row.
    dg.Locate("DG_TORZSSZAM", d.torzsszam);
    auto mezo = [&dg](const char* name) { return dg.FieldByName(name).AsString(); };
    auto datum = [&dg](const char* name) { return dg.FieldByName(name).AsDateTime(); };
    const std::string& tsz = d.torzsszam;
    // His first-seen order, which Megbizasok and Idoszakok walk.
    sorrend_.push_back(tsz);

    Rekord& r04 = Uj(tsz, "04");
    Set(r04, "04_TAJ", mezo("DG_TAJSZ"));
    Set(r04, "04_Titulus", mezo("DG_TITULUS"));
    Set(r04, "04_Nev", mezo("DG_NEV"));
    Set(r04, "04_SzulNev", mezo("DG_LEANYKNEV"));
    Set(r04, "04_AnyjaNev", mezo("DG_ANYJANEV"));
    Set(r04, "04_SzulHely", mezo("DG_SZULHELY"));
    Datum(r04, "04_SzulIdo", datum("DG_SZULDAT"));
    const std::string nem = mezo("DG_NEM");
    // DG_NEM "1" is written as F and "2" as N; any other value leaves 04_Nem unset.
    if (nem == "1" || nem == "2") Set(r04, "04_Nem", nem == "1" ? "F" : "N");
    Set(r04, "04_Allampolg", "HUN");

    Rekord& r05 = Uj(tsz, "05");
    Set(r05, "05_IRSZ", mezo("DG_IRSZ"));
    Set(r05, "05_Helyseg", mezo("DG_VAROS"));
    Set(r05, "05_Kozter", mezo("DG_KOZTER"));
    Set(r05, "05_KozterJel", mezo("DG_KOZTERJEL"));
    Set(r05, "05_HazSz", mezo("DG_HAZSZ"));
    Set(r05, "05_Epulet", mezo("DG_EPULET"));
    Set(r05, "05_Emelet", mezo("DG_EMELET"));
    Set(r05, "05_Ajto", mezo("DG_AJTO"));
    Set(r05, "05_KulfIRSZ", mezo("DG_KULFIRSZ"));
    Set(r05, "05_Orszag", "Magyar");

    Rekord& r07 = Uj(tsz, "07");
    Set(r07, "07_JogvSorsz", 1);
    // Code 64 is written as 20; any other code is copied.
    Set(r07, "07_AlkMinNYENYI", d.jogvkod == "64" ? std::string("20") : d.jogvkod);

    // The employee's period of the year.
    auto evben = [this](double day) { return day != 0 && day >= jan1_ && day <= dec31_; };
    // Floored so a time of day does not shift day counts; e.g. entry on Mar 15 of the year and
    // exit in a later year give Mar 15..Dec 31.
    const double belep = std::floor(datum("DG_BELEPDAT")), kilep = std::floor(datum("DG_KILEPDAT"));
    const double kezdet = evben(belep) ? belep : jan1_;
    const double veg = evben(kilep) ? kilep : dec31_;

    Rekord& r08 = Uj(tsz, "08");
    Set(r08, "08_JogvSorsz", 1);
    const std::string mnyp = mezo("DG_MNYP");
    Set(r08, "08_MNYP", mnyp);
    if (!mnyp.empty()) {
        db::Table& ek = *DM1->TableErtekkeszlet;
        if (ek.Locate("EK_TIPUS;EK_ERTEK", {"F", mnyp}))
            Set(r08, "08_MNYPnev", ek.FieldByName("EK_ERTEKNEV").AsString());
    }
    double bedat = datum("DG_MNYPBEDAT");
    // A trimmed non-empty MNYP without a membership start gets the start of his period of the
    // year.
    if (!os::TrimWhitespace(mnyp).empty() && bedat == 0) {
        // Told once the build has let go of what it reads.
        db::WhenUnlocked(
            [text = QString::fromStdString(tsz + " törzsszámú dolgozó " + DolgozoMezoje("DG_MNYPBEDAT") +
                                           " üres a dolgozó törzsben!")] { ui::ShowMessage(text); });
        bedat = kezdet;
    }
    Datum(r08, "08_MNYPbeDat", bedat);
    Datum(r08, "08_MNYPkiDat", datum("DG_ELOZOMNYPKIDAT"));

    // NyenyiNapokFeltolt: the days of the period, all work.
    Napok& n = napok_[tsz];
    n.elso = kezdet;
    // A period that ends before it starts leaves jogv empty, so no row of his counts any day.
    if (veg >= kezdet) n.jogv.assign(static_cast<size_t>(veg - kezdet + 1), "MUNK");

    // No month is excluded yet; Megbizasok redoes this once his rows are in.
    const Biztositas b = Idoszak(dg, kezdet, veg, {});
    const bool nyugdijas = b.nyugdijas;
    // A commission contract's months are judged once his rows are read.
    const payroll::FieldValues most = {{"DG_ALKMINADATSZ", mezo("DG_ALKMINADATSZ")},
                                       {"DG_ERVENYKEZD", dg.FieldByName("DG_ERVENYKEZD").Value()}};
    // Previous versions are passed only when the current version is not valid from Jan 1.
    if (megbizasok_.Lehet(most,
                          payroll::CurrentValidFrom(most, jan1_) ? nullptr : valtozatok_.Elozmenyei(tsz)))
        megbizasiak_[tsz] = {kezdet, veg, b.napok, {}};

    // The yearly record 09.
    Sum09 ev;
    ev.tol = b.tol;
    ev.ig = b.ig;
    // Alkmin 1 or 6 starts at zero service days; others start at the insured days, from which
    // contributing rows then subtract.
    ev.szolgIdo = d.alkmin == "1" || d.alkmin == "6" ? 0 : b.napok;
    evesek_.push_back(ev);
    ev09_[tsz] = static_cast<int>(evesek_.size()) - 1;
    Uj(tsz, "09").ev09 = ev09_[tsz];
    evSorok_.push_back(sorok_.size() - 1);

    const std::string& kod = d.jogvkod;
    // Record 11 is left out for the listed codes; weekly hours of 0 default to 40 for full time
    // (alkmin 1) and to 20 otherwise.
    if (!Van({"30", "46", "80", "91", "35", "37", "39", "34", "53", "47", "41", "65", "75", "24", "76", "77"},
             kod)) {
        Rekord& r = Uj(tsz, "11");
        const bool teljes = d.alkmin == "1";
        double ora = dg.FieldByName("DG_HETIKOTORA").AsFloat();
        if (ora == 0) ora = teljes ? 40 : 20;
        Set(r, "11_JogvSorsz", 1);
        Set(r, "11_MunkIdoTip", teljes ? "T" : "R");
        Set(r, "11_HetiOra", ora);
        Datum(r, "11_Tol", kezdet);
        Datum(r, "11_Ig", veg);
    }
    bool feorNelkul = false;
    // Record 12 is made for codes outside this list; its FEOR is written even when empty.
    if (!Van({"46", "80", "91", "41", "65", "75", "24", "76", "77"}, kod)) {
        // The file writes it for an employed relation, not for a sole
        // trader's own nor for a working member of a partnership.
        feorNelkul =
            !Van({"21", "26", "36", "38", "43", "30"}, kod) && os::TrimWhitespace(mezo("DG_FEOR")).empty();
        Rekord& r = Uj(tsz, "12");
        Set(r, "12_JogvSorsz", 1);
        Datum(r, "12_Tol", kezdet);
        Datum(r, "12_Ig", veg);
        Set(r, "12_FEOR", mezo("DG_FEOR"));
        Set(r, "12_FEORnev", mezo("DG_MUNKAKOR"));
    }
    // Record 15 is made only for these five codes, and takes its activity from the company row.
    if (Van({"21", "26", "36", "38", "39"}, kod)) {
        Rekord& r = Uj(tsz, "15");
        Set(r, "15_JogvSorsz", 1);
        Datum(r, "15_Tol", kezdet);
        Datum(r, "15_Ig", veg);
        db::Table& cg = *DM1->TableCegek;
        if (cg.Locate("CG_KOD", CegKod())) {
            Set(r, "15_TEAOR", cg.FieldByName("CG_TEAOR").AsString());
            Set(r, "15_TEAORnev", cg.FieldByName("CG_FOTEV").AsString());
        }
    }
    // Records 16, 17, 18 and 20 are always made, the last two with zero amounts.
    Set(Uj(tsz, "16"), "16_JogvSorsz", 1);
    Set(Uj(tsz, "17"), "17_JogvSorsz", 1);
    Rekord& r18 = Uj(tsz, "18");
    Set(r18, "18_JogvSorsz", 1);
    for (const char* m : {"18_NYJkotJov", "18_NYJ", "18_NYJbefiz", "18_NYBJalap", "18_NYBJ", "18_NYBJbefiz"})
        Set(r18, m, 0);
    // Record 19 only when Idoszak found a pensioner's period.
    if (nyugdijas) {
        Rekord& r = Uj(tsz, "19");
        Datum(r, "19_Tol", b.nyugTol);
        Datum(r, "19_Ig", b.nyugIg);
    }
    Rekord& r20 = Uj(tsz, "20");
    Set(r20, "20_JogvSorsz", 1);
    Set(r20, "20_FelszolgOsszeg", 0);
    Set(r20, "20_JarulOsszeg", 0);
    return feorNelkul;
}

Biztositas Epites::Idoszak(const db::Dataset& dg, double kezdet, double veg,
                           const std::array<bool, 13>& nemBiztositott) const {
    // With no version change and no excluded month, the whole period is insured, napok is its
    // calendar days and the pensioner flag is the current one; e.g. Mar 15..Dec 31 of a non-leap
    // year gives 292 days.
    Biztositas b{kezdet, veg, Egesz(veg - kezdet + 1), dg.FieldByName("DG_NYUGDIJAS").AsString() == "I",
                 kezdet, veg};
    // A version that unticks the pension contribution inside the year ends
    // the insured period before its day, one that makes him a pensioner
    // starts his pensioner's period on it; a commission contract's month
    // below the limit is cut out as such a version would be.
    std::vector<double> valtozasok = valtozatok_.Valtozasai(dg, kezdet, veg, {"DG_NYUGJAR", "DG_NYUGDIJAS"});
    const int ev = os::DecodeDate(jan1_).year;
    // For a flagged March with a Jan 1..Dec 31 period, Mar 1 and Apr 1 become breakpoints, giving
    // stretches Jan 1..Feb 28, Mar 1..Mar 31 and Apr 1..Dec 31; March is then skipped, and napok
    // is 334 if the rest is liable.
    for (int ho = 1; ho <= 12; ++ho) {
        if (!nemBiztositott[size_t(ho)]) continue;
        const double elso = os::EncodeDate(ev, ho, 1);
        for (const double nap : {elso, elso + os::DaysInMonth(ev, ho)})
            if (nap > kezdet && nap <= veg) valtozasok.push_back(nap);
    }
    if (valtozasok.empty()) return b;
    // Sorted and deduplicated so stretches are contiguous and none is empty.
    std::sort(valtozasok.begin(), valtozasok.end());
    valtozasok.erase(std::unique(valtozasok.begin(), valtozasok.end()), valtozasok.end());
    double bt = 0, bi = 0, nt = 0, ni = 0, tol = kezdet;
    long long napok = 0;
    bool koteles = false;
    // Each stretch runs from one breakpoint to the day before the next, the last one to veg, and
    // is judged by the version valid on its first day; e.g. a change unticking DG_NYUGJAR on Jul 1
    // gives Jan 1..Jun 30, 181 insured days.
    for (size_t i = 0; i <= valtozasok.size(); ++i) {
        const double ig = i < valtozasok.size() ? valtozasok[i] - 1 : veg;
        const payroll::FieldValues v = valtozatok_.Napja(dg, tol);
        koteles = koteles || v.Text("DG_NYUGJAR") == "I";
        // Only the stretch's first month is checked; flagged months are cut at their bounds, so no
        // stretch reaches into one from outside.
        if (v.Text("DG_NYUGJAR") == "I" && !nemBiztositott[size_t(Honapja(tol))]) {
            if (bt == 0) bt = tol;
            bi = ig;
            napok += Egesz(ig - tol + 1);
        }
        if (v.Text("DG_NYUGDIJAS") == "I") {
            if (nt == 0) nt = tol;
            ni = ig;
        }
        tol = ig + 1;
    }
    // A year never liable keeps the employment's days, as without versions.
    if (koteles) b.tol = bt, b.ig = bi, b.napok = napok;
    // Once there are breakpoints, the current DG_NYUGDIJAS no longer decides; only a stretch whose
    // version flags him makes him a pensioner.
    b.nyugdijas = nt != 0;
    if (b.nyugdijas) b.nyugTol = nt, b.nyugIg = ni;
    return b;
}

void Epites::Megbizasok() {
    db::Table& dg = *DM1->TableDolgozo;
    for (const std::string& tsz : sorrend_) {
        const auto m = megbizasiak_.find(tsz);
        // Every employee in sorrend_ has an ev09_ entry, so this lookup adds none.
        const int ev = ev09_[tsz];
        // An employee without his yearly record has his periods by the kind of his days.
        if (m == megbizasiak_.end() || ev < 0 || !dg.Locate("DG_TORZSSZAM", tsz)) continue;
        const std::array<bool, 13> nem = megbizasok_.NemBiztositott(
            payroll::FieldValues::FromCurrent(dg), valtozatok_.Elozmenyei(tsz), m->second.sorok);
        // With no excluded month, the versions-only period stands.
        if (std::none_of(nem.begin(), nem.end(), [](bool b) { return b; })) continue;
        const Biztositas b = Idoszak(dg, m->second.kezdet, m->second.veg, nem);
        Sum09& s = evesek_[static_cast<size_t>(ev)];
        s.tol = b.tol;
        s.ig = b.ig;
        const std::string& alkmin = dolgozok_.at(tsz).alkmin;
        // Adds the change against the versions-only days and keeps the row days already
        // subtracted; e.g. 365 versions-only days and 334 after cutting March lower szolgIdo by
        // 31.
        if (alkmin != "1" && alkmin != "6") s.szolgIdo += b.napok - m->second.napok;
    }
}

// 09_JogvSorsz is always 1; the dates and kedvKod go in only when set.
std::vector<std::pair<const char*, db::Variant>> Epites::Ertekek09(const Sum09& s) {
    std::vector<std::pair<const char*, db::Variant>> v = {
        {"09_JogvSorsz", 1},           {"09_SzolgIdo", s.szolgIdo},     {"09_NYJkotKerJov", s.kotJov},
        {"09_NYJkotKerJut", s.kotJut}, {"09_NYJlevont", s.levont},      {"09_NYJbefiz", s.befiz},
        {"09_NYBJalap", s.nybjAlap},   {"09_NYBJbefiz", s.nybjBefiz},   {"09_START15alap", s.s15alap},
        {"09_START15szam", s.s15szam}, {"09_START15befiz", s.s15befiz}, {"09_START25alap", s.s25alap},
        {"09_START25szam", s.s25szam}, {"09_START25befiz", s.s25befiz}};
    if (s.tol != 0) v.emplace_back("09_BiztTol", s.tol);
    if (s.ig != 0) v.emplace_back("09_BiztIg", s.ig);
    if (!s.kedvKod.empty()) v.emplace_back("09_KedvKod", s.kedvKod);
    return v;
}

// NyenyiIdoszakok: the runs of days of one kind within a month of the
// employees who lost their yearly record, each with its month's sums.
void Epites::Idoszakok() {
    struct Idoszak {
        std::string jogv, torzsszam;
        Sum09 s;
    };
    std::vector<Idoszak> idoszakok;
    for (const std::string& tsz : sorrend_) {
        // Only employees whose yearly record was dropped get period records.
        if (ev09_[tsz] >= 0) continue;  // keeps its yearly record
        const Dolgozo& d = dolgozok_.at(tsz);
        const Napok& n = napok_[tsz];
        // Splits his days into runs of one kind that also break at a month end; e.g. Mar 1..10
        // MUNK, 11..20 GYED and 21..31 MUNK give three periods.
        for (size_t i = 0; i < n.jogv.size();) {
            const double elso = n.elso + static_cast<double>(i);
            const int honap = Honapja(elso);
            size_t j = i + 1;
            while (j < n.jogv.size() && n.jogv[j] == n.jogv[i] &&
                   Honapja(n.elso + static_cast<double>(j)) == honap)
                ++j;
            Idoszak p{n.jogv[i], tsz, {}};
            p.s.tol = elso;
            p.s.ig = n.elso + static_cast<double>(j - 1);
            // Each period starts with its own day count as service time, or zero for alkmin 1 or
            // 6.
            p.s.szolgIdo = d.alkmin == "1" || d.alkmin == "6" ? 0 : static_cast<long long>(j - i);
            idoszakok.push_back(std::move(p));
            i = j;
        }
    }
    // The periods by employee, month and kind, in their order: a month's
    // sums find theirs without a walk over the company's periods.
    std::map<std::tuple<std::string, int, std::string>, std::vector<Idoszak*>> honaponkent;
    for (Idoszak& p : idoszakok)
        if (Honapja(p.s.tol) == Honapja(p.s.ig))
            honaponkent[{p.torzsszam, Honapja(p.s.tol), p.jogv}].push_back(&p);
    // A month's sums are shared by its periods of the kind in proportion to
    // their calendar days, so a month split by a child-care absence is
    // counted once; the last period takes what rounding leaves.
    for (const auto& [kulcs, havi] : haviak_) {
        const std::string& jogv = std::get<2>(kulcs);
        // A work-kind month with zero nybjAlap hands nothing over, so its periods keep only their
        // own days.
        if (jogv == "MUNK" && havi.nybjAlap == 0) continue;
        const auto talalt = honaponkent.find(kulcs);
        if (talalt == honaponkent.end()) continue;
        const std::vector<Idoszak*>& illo = talalt->second;
        long long osszNap = 0;
        for (const Idoszak* p : illo) osszNap += static_cast<long long>(p->s.ig - p->s.tol + 1);
        // Shares an amount by calendar days; e.g. MUNK periods of 10 and 11 days with a month
        // kotJov of 2100 get 1000 and, as the last, the remaining 1100.
        auto oszt = [&](long long Sum09::*mezo, long long osszeg) {
            long long maradek = osszeg;
            for (size_t i = 0; i < illo.size(); ++i) {
                Sum09& s = illo[i]->s;
                if (i + 1 == illo.size()) {
                    s.*mezo += maradek;
                } else {
                    const long double nap = s.ig - s.tol + 1;
                    const long long resz = Kerekit(static_cast<long double>(osszeg) * nap / osszNap);
                    s.*mezo += resz;
                    maradek -= resz;
                }
            }
        };
        // The month's szolgIdo is built by subtraction in SorOsszegez, so it lowers the periods'
        // own day counts.
        oszt(&Sum09::szolgIdo, havi.szolgIdo);
        for (long long Sum09::*m : kOsszegek) oszt(m, havi.*m);
        // Every matching period takes the month's kedvKod, even an empty one.
        for (Idoszak* p : illo) p->s.kedvKod = havi.kedvKod;
    }
    // Period records are made after all fixed records; the later sort puts them in place by
    // employee and mark.
    for (const Idoszak& p : idoszakok) {
        Rekord& r = Uj(p.torzsszam, "09");
        r.ertekek = Ertekek09(p.s);
    }
}

void Epites::Betolt() {
    if (betoltve_) return;
    betoltve_ = true;
    // Display controls stay off while appending in bulk.
    db::ControlsOff off(rekordok_);
    rekordok_.SetCapacity(static_cast<int>(sorok_.size()));
    for (Rekord& r : sorok_) {
        if (r.torolt) continue;
        // Yearly records take their sums only now, so every change made up to this point reaches
        // them.
        if (r.ev09 >= 0) r.ertekek = Ertekek09(evesek_[static_cast<size_t>(r.ev09)]);
        rekordok_.Append();
        // Records 01 and 02 leave it null, as a record added by hand does.
        if (!r.torzsszam.empty()) rekordok_.FieldByName("Torzsszam").SetAsString(r.torzsszam);
        rekordok_.FieldByName("Rekordjel").SetAsString(r.rekordjel);
        for (const auto& [mezo, ertek] : r.ertekek) rekordok_.FieldByName(mezo).SetValue(ertek);
        rekordok_.Post();
    }
}

// NyenyiStartKorrekcio and NyenyiAranyosSzolgIdo over the set's records 09.
void Epites::Korrekciok() {
    TMemoryData& md = rekordok_;
    // One field reference is reused while the cursor moves from record to record.
    db::Field& jel = md.FieldByName("Rekordjel");
    auto ertek = [&md](const char* mezo) { return md.FieldByName(mezo).AsInteger(); };
    for (md.First(); !md.Eof(); md.Next()) {
        if (jel.AsString() != "09") continue;
        // First pass: a record with any START base adds both START computed amounts to
        // 09_NYBJbefiz; e.g. 5000 plus 15000 and 0 gives 20000.
        if (ertek("09_START15alap") + ertek("09_START25alap") > 0) {
            md.Edit();
            md.FieldByName("09_NYBJbefiz")
                .SetAsInteger(ertek("09_NYBJbefiz") + ertek("09_START15szam") + ertek("09_START25szam"));
            md.Post();
        }
    }
    // The minimum wage is read on the first record that needs it, so its absence throws only then.
    double p = 0;
    for (md.First(); !md.Eof(); md.Next()) {
        if (jel.AsString() != "09") continue;
        const long long szolgIdo = ertek("09_SzolgIdo");
        const auto dg = dolgozok_.find(md.FieldByName("Torzsszam").AsString());
        // Skipped: no positive service time, an unknown employee, or alkmin 1.
        if (szolgIdo <= 0 || dg == dolgozok_.end() || dg->second.alkmin == "1") continue;
        if (p == 0) p = NyenyiMinimalber();
        // The record's own insured days, e.g. Jan 1..Jun 30 gives 181.
        const double napok =
            md.FieldByName("09_BiztIg").AsDateTime() - md.FieldByName("09_BiztTol").AsDateTime() + 1;
        const int uj = NyenyiAranyosNapok(p, ertek("09_NYJkotKerJov"), static_cast<int>(szolgIdo),
                                          static_cast<int>(napok));
        // Written back only when the proportional count differs.
        if (uj != szolgIdo) {
            md.Edit();
            md.FieldByName("09_SzolgIdo").SetAsInteger(uj);
            md.Post();
        }
    }
}

bool Epites::Fut(const NyenyiFolyamat& folyamat) {
    // std::stoi throws on a non-numeric FeldolgozasiEv before anything is built.
    jan1_ = os::EncodeDate(std::stoi(FeldolgozasiEv), 1, 1);
    dec31_ = os::EncodeDate(std::stoi(FeldolgozasiEv), 12, 31);
    // Range bounds are trimmed and then compared as text, both ends included.
    const std::string mhTol = os::TrimWhitespace(t_.munkahelyTol), mhIg = os::TrimWhitespace(t_.munkahelyIg);
    const std::string dgTol = os::TrimWhitespace(t_.dolgozoTol), dgIg = os::TrimWhitespace(t_.dolgozoIg);
    bool tbKifHely = false;
    // Employees already reported, so kimaradt fires once for each.
    std::set<std::string> kimaradtak;
    Beolvas();

    db::Table& sf = *DM1->TableSzamfejt;
    // kezd gets the count of every payroll row; lepes below fires once for each.
    if (folyamat.kezd) folyamat.kezd(sf.RecordCount());
    Fej();
    // What was built stays in the set also when a step fails.
    os::ScopeGuard vegul([this] {
        if (std::uncaught_exceptions() == 0) return;
        // The first error is the one reported; a second one here would end the program.
        try {
            Betolt();
        } catch (...) {
        }
    });

    db::Field& fTsz = sf.FieldByName("SF_DGTORZSSZAM");
    db::Field& fJc = sf.FieldByName("SF_JCKOD");
    db::Field& fJcNev = sf.FieldByName("SF_JCNEV");
    db::Field& fHonap = sf.FieldByName("SF_HONAP");
    db::Field& fNap = sf.FieldByName("SF_NAP");
    db::Field& fJaralap = sf.FieldByName("SF_JARALAP");
    db::Field& fOsszeg = sf.FieldByName("SF_OSSZEG");
    db::Field& fTol = sf.FieldByName("SF_TOL");
    db::Field& fIg = sf.FieldByName("SF_IG");
    db::Field& fKifiz = sf.FieldByName("SF_KIFIZDAT");
    const int ev = std::stoi(FeldolgozasiEv);
    for (sf.First(); !sf.Eof(); sf.Next()) {
        // Fires on leaving the iteration, skipped rows included, so the steps match the count
        // given to kezd.
        os::ScopeGuard lep([&folyamat] {
            if (folyamat.lepes) folyamat.lepes();
        });
        Sor sor;
        sor.jckod = fJc.AsString();
        sor.jcnev = fJcNev.AsString();
        // Set by any such row, before every filter, even a row of an unknown or out-of-range
        // employee.
        if (sor.jckod == "200" || sor.jckod == "205" || sor.jckod == "210") tbKifHely = true;
        const auto dgIt = dolgozok_.find(fTsz.AsString());
        const auto jcIt = jogcimek_.find(sor.jckod);
        if (dgIt == dolgozok_.end() || jcIt == jogcimek_.end()) continue;
        const Dolgozo& d = dgIt->second;
        const Jogcim& jc = jcIt->second;
        if (d.torzsszam < dgTol || d.torzsszam > dgIg || d.mhkod < mhTol || d.mhkod > mhIg) continue;
        // Another year's income.
        if (const double kifiz = fKifiz.AsDateTime(); !PaidInYear(kifiz, ev)) {
            // Reported through kesoi on every such row, not once per employee.
            if (folyamat.kesoi) folyamat.kesoi(d.torzsszam, kifiz);
            continue;
        }
        // Text comparison: an empty code or "00" leaves him out.
        if (d.jogvkod <= "00") {
            if (folyamat.kimaradt && kimaradtak.insert(d.torzsszam).second) folyamat.kimaradt(d.torzsszam);
            continue;
        }
        sor.honap = static_cast<int>(fHonap.AsInteger());
        sor.nap = fNap.AsFloat();
        sor.jaralap = fJaralap.AsFloat();
        sor.osszeg = fOsszeg.AsFloat();
        // Floored so the day arithmetic below counts whole days.
        sor.tol = std::floor(fTol.AsDateTime());
        sor.ig = std::floor(fIg.AsDateTime());

        // His first in-range row makes his records; ev09_ holds him from then on, even as -1 after
        // his yearly record is dropped.
        if (!ev09_.count(d.torzsszam) && UjDolgozo(d) && folyamat.feorNelkul)
            folyamat.feorNelkul(d.torzsszam);
        if (const auto m = megbizasiak_.find(d.torzsszam); m != megbizasiak_.end()) {
            payroll::SzamfejtRow r;
            r.SF_DGTORZSSZAM = d.torzsszam;
            r.SF_HONAP = sor.honap;
            r.SF_JCKOD = sor.jckod;
            r.SF_JARALAP = sor.jaralap;
            m->second.sorok.push_back(std::move(r));
        }
        // A dated row's days are its calendar days within the employee's
        // period of the year, as its records 10 name them, whatever "Nap"
        // says; a row without contribution takes only the days no earlier
        // such row of his holds.
        const bool szunetel = jc.jarulkod > "00" && sor.tol != 0 && sor.ig != 0;
        std::vector<payroll::CoveredDays::Stretch> napjai;
        if (sor.tol != 0 && sor.ig != 0) {
            const Napok& n = napok_[d.torzsszam];
            // The last day of his period; with an empty jogv it falls before elso and every
            // stretch counts 0.
            const double veg = n.elso + static_cast<double>(n.jogv.size()) - 1;
            napjai = szunetel ? fedett_[d.torzsszam].Add(sor.tol, sor.ig)
                              : std::vector<payroll::CoveredDays::Stretch>{{sor.tol, sor.ig}};
            sor.nap = 0;
            // Each stretch is clipped to his period; e.g. a period ending Dec 31 and a row for Dec
            // 20..Jan 10 count 12 days.
            for (const auto& [tol, ig] : napjai)
                sor.nap += std::max(0.0, std::min(ig, veg) - std::max(tol, n.elso) + 1);
        }
        bool gyermek = false;
        if (szunetel) {
            for (const auto& [tol, ig] : napjai) {
                // One record 10 per stretch.
                Rekord& r = Uj(d.torzsszam, "10");
                Set(r, "10_JogcimKod", jc.kod);
                Set(r, "10_JogcimNev", SorJogcimNeve(sor.jcnev, jc.nev));
                Set(r, "10_JogvSorsz", 1);
                Datum(r, "10_SzunTol", tol);
                Datum(r, "10_SzunIg", ig);
                Set(r, "10_JarulKod", jc.jarulkod);
            }
            if (payroll::ChildCareBenefit(jc.kod)) {
                gyermek = true;
                const std::string jogv = jc.kod == "205" ? "GYED" : "GYES";
                // The yearly record is dropped before the sums below, so a child-care row never
                // reaches evesek_. Earlier rows did, but their record is gone, and haviak_ keeps
                // them for Idoszakok.
                int& ev = ev09_[d.torzsszam];
                if (ev >= 0) {
                    sorok_[evSorok_[static_cast<size_t>(ev)]].torolt = true;
                    ev = -1;
                }
                // NyenyiNapokJelol
                Napok& n = napok_[d.torzsszam];
                // Days outside his period are skipped.
                for (const auto& [tol, ig] : napjai)
                    for (double day = tol; day <= ig; ++day) {
                        const double i = day - n.elso;
                        if (i >= 0 && i < static_cast<double>(n.jogv.size()))
                            n.jogv[static_cast<size_t>(i)] = jogv;
                    }
                // Item 205 is summed under GYED and every other child-care item under GYES, by the
                // row's month.
                SorOsszegez(haviak_[{d.torzsszam, sor.honap, jogv}], sor, jc, &d);
            }
        }
        // A child-care row's days are already outside the work periods:
        // its days and sums belong to its own kind only.
        if (!gyermek) SorOsszegez(haviak_[{d.torzsszam, sor.honap, "MUNK"}], sor, jc, &d);
        // Non-child-care rows are added to both the month and the year while his yearly record
        // lasts.
        if (const int ev = ev09_[d.torzsszam]; ev >= 0)
            SorOsszegez(evesek_[static_cast<size_t>(ev)], sor, jc, &d);
    }
    // Megbizasok needs every row collected, and Idoszakok needs every month's sums and every drop.
    Megbizasok();
    Idoszakok();
    Betolt();
    // Records 01 and 02 have a null number, so they sort ahead of every employee.
    rekordok_.SortByFields("Torzsszam; Rekordjel", true);
    // Korrekciok works on the appended and sorted records, not on sorok_.
    Korrekciok();
    rekordok_.First();
    return tbKifHely;
}

}  // namespace

// Rebuilds the layout from kMezok: the set is closed, its fields cleared, then defined, added and
// labelled in table order.
void NyenyiMezok(TMemoryData& rekordok) {
    rekordok.Close();
    rekordok.ClearFields();
    db::FieldDefs defs;
    for (const Mezo& m : kMezok) defs.push_back({m.name, m.type, m.size});
    rekordok.SetFieldDefs(defs);
    for (const db::FieldDef& def : defs) rekordok.AddField(def);
    for (const Mezo& m : kMezok) rekordok.FieldByName(m.name).DisplayLabel = m.title;
}

// Returns whether any payroll row carried pay item 200, 205 or 210.
bool NyenyiRekordokFeltolt(TMemoryData& rekordok, const NyenyiTartomany& tartomany,
                           const NyenyiFolyamat& folyamat) {
    NyenyiMezok(rekordok);
    rekordok.Open();
    Epites e(rekordok, tartomany);
    return e.Fut(folyamat);
}

// Scales the service days by income against the minimum wage, rounded and clamped to 0..szolgIdo;
// e.g. p 300000, jov 1000000, szolgIdo 200 and napok 300 give 1000000 / 2000000 * 300 = 150.
int NyenyiAranyosNapok(double p, long long jov, int szolgIdo, int napok) {
    const long double x = static_cast<long double>(jov) / (p / 30 * szolgIdo) * napok;
    return static_cast<int>(std::max<long long>(0, std::min<long long>(Kerekit(x), szolgIdo)));
}

// Reads the minimum wage from the value-set table; a missing row or a zero value throws
// runtime_error.
double NyenyiMinimalber() {
    db::Table& ek = *DM1->TableErtekkeszlet;
    const double p = ek.Locate("EK_TIPUS;EK_ERTEK", {"0", param::kMinimumWage})
                         ? ek.FieldByName("EK_ERTEKNUM").AsFloat()
                         : 0;
    if (p == 0)
        throw std::runtime_error("Hiányzik vagy nulla az értékkészlet \"0\"/\"32\" sora (havi minimálbér)!");
    return p;
}

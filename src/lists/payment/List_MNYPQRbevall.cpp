/*
 * Prints the employer's fund return from DM1->Query1, which holds one row per member, with each
 * fund's members next to each other. QuickRep1BeforePrint rewinds Query1 and sums the month's
 * payroll rows once into tagOsszegek_. Each detail band then opens a fund's summary sheet,
 * totalling the fund by scanning Query1 and returning to its place. The sub-detail band repeats
 * while TovabbiTag finds another member of the same fund, and TagAfterPrint's Next is the only
 * forward step over Query1. BetetlapMod, set by TovabbiTag, tells the page header which of its two
 * control sets to show and when to count an insert sheet.
 */
#include "lists/payment/List_MNYPQRbevall.h"

#include "core/DataModule1.h"
#include "core/Nyomtatas.h"
#include "core/StartValues.h"
#include "core/helpers/ParameterCodes.h"
#include "core/helpers/SegedUnit.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/QtString.h"

namespace {

using report::Align;

// Reads a field of TableCegek's current record, so the value follows wherever that table stands
// when the band prints.
QString Ceg(const char* field) { return Q(DM1->TableCegek->FieldByName(field).AsString()); }

// Trimmed so that the length tests on both sheets see the value without surrounding blanks.
QString CegAdoszam() { return Ceg("CG_ADOSZAM").trimmed(); }

// Two digits for 1 to 9, as the sheets number their pages.
QString KetJegy(long long n) { return Q(SzamNullaKitolt(n, 0)); }

}  // namespace

// Adds one payroll row by its SF_JCTIPUS. Only type A carries a contribution base (SF_JARALAP),
// and its amount is the membership fee. B goes to the employee's supplement and C to the
// employer's, and any other type is ignored. For example, an A row with base 200000 and amount
// 20000 adds 200000 to alap and 20000 to tagdij.
void TList_MNYPQRbevallForm::Osszegek::Hozzaad(db::Dataset& sor) {
    const std::string tipus = sor.FieldByName("SF_JCTIPUS").AsString();
    const double osszeg = sor.FieldByName("SF_OSSZEG").AsFloat();
    if (tipus == "A") {
        alap += sor.FieldByName("SF_JARALAP").AsFloat();
        tagdij += osszeg;
    } else if (tipus == "B") {
        munkavallaloi += osszeg;
    } else if (tipus == "C") {
        munkaltatoi += osszeg;
    }
}

// Merges a member's totals into the fund's; tagok is left alone, because DetailBeforePrint counts
// members itself.
void TList_MNYPQRbevallForm::Osszegek::Hozzaad(const Osszegek& tag) {
    alap += tag.alap;
    tagdij += tag.tagdij;
    munkaltatoi += tag.munkaltatoi;
    munkavallaloi += tag.munkavallaloi;
}

namespace {

// A member's payroll rows: those of his employee, month and fund.
std::string TagKulcs(db::Dataset& ds) { return FilterKey(ds, {"SF_DGTORZSSZAM", "SF_HONAP", "SF_DGMNYP"}); }

}  // namespace

// Looks the current Query1 row up by the same employee, month and fund key that
// QuickRep1BeforePrint filled the map with, so it only gives results after that pass. A member
// whose key matched no payroll row of the month gets null.
const TList_MNYPQRbevallForm::Osszegek* TList_MNYPQRbevallForm::TagOsszegei() const {
    const auto it = tagOsszegek_.find(TagKulcs(*DM1->Query1));
    return it == tagOsszegek_.end() ? nullptr : &it->second;
}

TList_MNYPQRbevallForm::TList_MNYPQRbevallForm() : QuickRep1(QStringLiteral("List_MNYPQRbevallForm")) {
    db::Query& q = *DM1->Query1;
    // The report keeps asking for bands while Query1 has rows left; the sub-detail's TagAfterPrint
    // is what moves Query1 on.
    QuickRep1.NeedData = [&q] { return !q.Eof(); };
    QuickRep1.BeforePrint = [this](bool&) { QuickRep1BeforePrint(); };
    QuickRep1.OnPreview = [this] { ShowReportPreview(QuickRep1, QStringLiteral("List_MNYPQRbevallForm")); };

    // --- Page header: the shared lines, then the sheet's own ---------------
    auto& header = QuickRep1.AddPageHeader(62);
    // Runs before every page: it picks the sheet whose controls show and counts insert pages.
    header.BeforePrint = [this](bool&) { PageHeaderBeforePrint(); };
    Fejlec = AddListHeader(header, QStringLiteral("Magánnyugdíjpénztári tagdíjbevallás"));
    double y = Fejlec.bottom;
    header.Label(0, y, 190, QStringLiteral("Foglalkoztatók és fogl.-nak minősülő  egyéni vállalk. részére"),
                 Align::Center);
    y += 6;
    header.Label(0, y, 40, QStringLiteral("1. Bevallási időszak :"));
    // The period is the processing year taken from the value set, a slash, and then the month
    // taken from Honap.
    header.Computed(40, y, 25, [this] {
        return Q(DM1->TableErtekkeszlet
                     ->Lookup("EK_TIPUS;EK_ERTEK", {"0", param::kProcessingYear}, "EK_ERTEKCHAR")
                     .ToString()) +
               "/" + Q(NullaKitolt(std::to_string(Honap), 0));
    });
    header.Label(70, y, 40, QStringLiteral("2. A bevallás típusa : "));
    header.Label(110, y, 8, QStringLiteral("T"));
    y += 5;
    header.Label(0, y, 40, QStringLiteral("3. A bevallás jellege:"));
    header.Computed(40, y, 10, [this] { return Jelleg; });
    header.Label(70, y, 40, QStringLiteral("A bevallás fajtája :"));
    header.Computed(110, y, 10, [this] { return Fajta; });
    y += 7;
    // Both sheets' controls start at this same height and overlap; PageHeaderBeforePrint enables
    // only one set, so each page shows one sheet's header.
    const double lap = y;
    const QString ev = Q(FeldolgozasiEv);
    // The summary sheet's.
    auto& s = osszesitoElemek_;
    s.push_back(&header.Label(0, lap, 60, QStringLiteral("Összesítő adatlap")).Bold());
    s.push_back(&header.Label(150, lap, 40, ev + "0100", Align::Right).Bold());
    s.push_back(&header.Label(0, lap + 5, 55, QStringLiteral("4. Csatolt betétlapok száma : ")));
    // Counts by scanning Query1 and returning to its bookmark, because the header prints between
    // the fund's rows and Query1's position drives the report's bands.
    s.push_back(&header.Computed(55, lap + 5, 15, [&q] {
        // The members of the fund halved, rounded up.
        const db::Bookmark hely = q.GetBookmark();
        const std::string penztar = q.FieldByName("SF_DGMNYP").AsString();
        int tagok = 0;
        for (q.First(); !q.Eof(); q.Next())
            if (q.FieldByName("SF_DGMNYP").AsString() == penztar) ++tagok;
        // No member (an empty return's page) leaves no place to go back to.
        if (hely) q.GotoBookmark(hely);
        // Halving matches TovabbiTag's two members a sheet: 5 members give 2.5, and 3 sheets hold
        // them.
        return KetJegy(Kerekit(tagok / 2.0L));
    }));
    s.push_back(&header.Label(0, lap + 10, 18, QStringLiteral("Dátum :")));
    s.push_back(&header.SysData(18, lap + 10, 25, report::SysKind::Date));
    s.push_back(&header.Rectangle(120, lap + 5, 70, 20));
    s.push_back(&header.Label(122, lap + 6, 60, QStringLiteral("Érkeztetés")).Bold());
    s.push_back(&header.Label(122, lap + 11, 66, QStringLiteral("5. Átvétel dátuma :")));
    s.push_back(&header.Label(122, lap + 16, 66, QStringLiteral("6. Átvevő aláírása, bélyegző :")));
    // The insert sheet's.
    auto& b = betetlapElemek_;
    b.push_back(&header.Label(0, lap, 60, QStringLiteral("Betétlap")).Bold());
    b.push_back(&header.Label(150, lap, 40, ev + "0110", Align::Right).Bold());
    b.push_back(&header.Label(0, lap + 5, 30, QStringLiteral("4. Lapszám :")));
    // The insert sheet's page number within the fund, counted from 1 by PageHeaderBeforePrint.
    b.push_back(&header.Computed(30, lap + 5, 15, [this] { return KetJegy(Betetlap); }));
    b.push_back(&header.Label(50, lap + 5, 30, QStringLiteral("5. Pénztárkód :")));
    b.push_back(&header.Computed(80, lap + 5, 15, [this] { return Penztar; }));
    b.push_back(&header.Label(120, lap + 5, 70, QStringLiteral("6. Adatszolgáltatás hitelesítése")).Bold());
    b.push_back(&header.Label(120, lap + 10, 20, QStringLiteral("Dátum :")));
    b.push_back(&header.Label(120, lap + 15, 70, QStringLiteral("Cégszerű aláírás")));
    b.push_back(&header.Label(0, lap + 10, 60, QStringLiteral("Foglalkoztató")).Bold());
    b.push_back(&header.Label(0, lap + 15, 20, QStringLiteral("7. Neve :")));
    b.push_back(&header.Field(20, lap + 15, 95, "CG_NEV").From(*DM1->TableCegek).Shrink());
    b.push_back(&header.Label(0, lap + 20, 25, QStringLiteral("8. Adószáma :")));
    // A trimmed value of exactly 11 characters prints as the tax number; any other length prints
    // under the tax identifier beside it.
    b.push_back(&header.Computed(25, lap + 20, 25,
                                 [] { return CegAdoszam().size() == 11 ? CegAdoszam() : QString(); }));
    b.push_back(&header.Label(55, lap + 20, 35, QStringLiteral("Adóazonosító jele :")));
    b.push_back(&header.Computed(90, lap + 20, 25,
                                 [] { return CegAdoszam().size() == 11 ? QString() : CegAdoszam(); }));
    header.HLine(0, lap + 26, 190);
    // The height fits the taller of the two overlapping sets plus the closing rule.
    header.Height = lap + 27;

    // --- Summary sheet: one per fund ----------------------------------------
    auto& detail = QuickRep1.AddDetail(0);
    // Each fund's summary sheet starts on a page of its own.
    detail.ForceNewPage = true;
    detail.BeforePrint = [this](bool&) { DetailBeforePrint(); };
    y = 1;
    // A long value shrinks, or takes more lines and moves the lines below.
    auto sor = [&](double x, double w, const QString& caption, std::function<QString()> value,
                   double valueX = -1, double valueW = 90) {
        // A negative valueX puts the value right after the caption; an empty value function prints
        // the caption alone.
        detail.Label(x, y, w, caption);
        if (value) detail.Computed(valueX < 0 ? x + w : valueX, y, valueW, std::move(value)).Shrink();
    };
    // A bold section title, which moves y down by itself, unlike sor, whose callers step y.
    auto cim = [&](const QString& caption) {
        detail.Label(0, y, 100, caption).Bold();
        y += 6;
    };
    // Returns a reader rather than a value, so the company field is read when the band prints, not
    // when the layout is built.
    auto mezo = [](const char* field) { return [field] { return Ceg(field); }; };
    cim(QStringLiteral("Foglalkoztató adatai"));
    sor(0, 40, QStringLiteral("7. Neve :"), mezo("CG_NEV"), 70, 120);
    y += 5;
    sor(
        0, 40, QStringLiteral("8. Címe :"),
        [] {
            return CimOsszefuz(*DM1->TableCegek,
                               {"CG_IRSZ", "CG_VAROS", "CG_KOZTER", "CG_KOZTERJEL", "CG_HAZSZ", "CG_EPULET",
                                "CG_LEPCSOHAZ", "CG_EMELET", "CG_AJTO"});
        },
        70, 120);
    y += 5;
    sor(0, 70, QStringLiteral("9. Külföldi munkáltató neve, címe:"), mezo("CG_KULFMNEV"), 70, 120);
    y += 5;
    // The foreign employer's address goes on its own line under the name, with no caption.
    detail
        .Computed(70, y, 120,
                  [] {
                      return CimOsszefuz(*DM1->TableCegek,
                                         {"CG_KULFMORSZAG", "CG_KULFMIRSZ", "CG_KULFMVAROS", "CG_KULFMKOZTER",
                                          "CG_KULFMKOZTERJEL", "CG_KULFMHAZSZ", "CG_KULFMEPULET",
                                          "CG_KULFMLEPCSOHAZ", "CG_KULFMEMELET", "CG_KULFMAJTO"});
                  })
        .Shrink();
    y += 5;
    // On this sheet only a trimmed value of exactly 10 characters goes under 10., and any other
    // length goes under 9.
    sor(
        0, 40, QStringLiteral("9. Adószáma :"),
        [] { return CegAdoszam().size() == 10 ? QString() : CegAdoszam(); }, 70, 30);
    sor(
        105, 45, QStringLiteral("10. Adóazonosító jele :"),
        [] { return CegAdoszam().size() == 10 ? CegAdoszam() : QString(); }, 150, 40);
    y += 5;
    sor(0, 70, QStringLiteral("11. Pénzforgalmi jelzőszáma :"), mezo("CG_BANKSZLA"), 70, 120);
    y += 5;
    sor(0, 70, QStringLiteral("12. Kapcsolattartó neve :"), mezo("CG_UGYINT"), 70, 55);
    y += 5;
    // Room for a phone typed with separators.
    sor(0, 70, QStringLiteral(" Kapcsolattartó telefonszáma :"), mezo("CG_TEL"), 70, 40);
    y += 7;
    cim(QStringLiteral("Adatszolgáltató adatai"));
    sor(0, 20, QStringLiteral("13. Neve :"), mezo("CG_ASZOLG"), 20, 100);
    y += 5;
    sor(0, 25, QStringLiteral("Telefonszáma :"), mezo("CG_ASZOLGTEL"), 25, 40);
    sor(70, 20, QStringLiteral("Adószáma :"), mezo("CG_ASZOLGADOSZ"), 90, 30);
    y += 7;
    cim(QStringLiteral("Pénztár adatai"));
    // The fund's name is looked up in TableNyugP by the current fund's code.
    sor(
        0, 20, QStringLiteral("14. Neve :"),
        [this] { return LookupText(*DM1->TableNyugP, "NP_KOD", Penztar.toStdString(), "NP_NEV"); }, 20, 110);
    sor(
        135, 25, QStringLiteral("Pénztárkód :"), [this] { return Penztar; }, 160, 30);
    y += 7;
    cim(QStringLiteral("Összesített adatok :"));
    // Each total goes on its own line, right-aligned in one column at x 120.
    auto osszeg = [&](const QString& caption, std::function<QString()> value) {
        detail.Label(0, y, 120, caption);
        detail.Computed(120, y, 40, std::move(value), Align::Right);
        y += 5;
    };
    // Filled by DetailBeforePrint before this band prints.
    osszeg(QStringLiteral("15. Pénztártagok száma :"), [this] { return QString::number(PenztarOssz.tagok); });
    osszeg(QStringLiteral("16. Járulékalap összesen :"), [this] { return SzamSzoveg(PenztarOssz.alap); });
    osszeg(QStringLiteral("17. Tagdíj összesen :"), [this] { return SzamSzoveg(PenztarOssz.tagdij); });
    osszeg(QStringLiteral("18. Munkáltatói kieg. összesen :"),
           [this] { return SzamSzoveg(PenztarOssz.munkaltatoi); });
    // Holds the fund's first member's employer supplement rate, or "-".
    osszeg(QStringLiteral("19. Munkáltatói kieg. %-os mértéke :"), [this] { return valkieg_; });
    osszeg(QStringLiteral("20. Munkavállalói kieg. összesen :"),
           [this] { return SzamSzoveg(PenztarOssz.munkavallaloi); });
    // The late-payment surcharge and the two refund lines print as fixed zeros.
    osszeg(QStringLiteral("21. Késedelmi pótlék összege* :"), [] { return QStringLiteral("0"); });
    // Befizetendo sums fields 17, 18 and 20; with the surcharge fixed at zero this equals the
    // label's 17+18+20+21.
    osszeg(QStringLiteral("22. Befizetendő (17+18+20+21) :"),
           [this] { return SzamSzoveg(PenztarOssz.Befizetendo()); });
    osszeg(QStringLiteral("23. Visszatérítési igény összege, amelynek betudását kérem"),
           [] { return QStringLiteral("0"); });
    osszeg(QStringLiteral("24. Visszaigénylendő összeg, amelynek visszautalását kérem :"),
           [] { return QStringLiteral("0"); });
    y += 2;
    detail
        .Label(
            0, y, 190,
            QStringLiteral("*Késedelmi pótlék feltüntetésekor a pótlék összegéről és vonatkozási időszakáról "
                           "Nyilatkozatot kell benyújtani!"))
        .Italic();
    y += 7;
    detail.Label(0, y, 120, QStringLiteral("A bevallásban szereplő adat hitelességét igazolom."));
    y += 7;
    detail.Label(0, y, 60, QStringLiteral("25. Az adatszolgáltatás dátuma:"));
    detail.Label(120, y, 70, QStringLiteral("..................................."), Align::Center);
    detail.Label(120, y + 5, 70, QStringLiteral("26. Cégszerű aláírás"), Align::Center);
    detail.Height = y + 12;

    // --- Insert sheets: a member, two a page --------------------------------
    auto& tag = QuickRep1.AddSubDetail(105, [this] { return TovabbiTag(); });
    tag.BeforePrint = [this](bool&) { TagBeforePrint(); };
    // Advancing Query1 after each member is what lets TovabbiTag see the next one.
    tag.AfterPrint = [this] { TagAfterPrint(); };
    y = 2;
    auto t = [&](double x, double w, const QString& caption, std::function<QString()> value, double vw = 40,
                 Align align = Align::Left) {
        // Unlike sor, the value here always sits right after its caption.
        tag.Label(x, y, w, caption);
        tag.Computed(x + w, y, vw, std::move(value), align).Shrink();
    };
    t(
        0, 20, QStringLiteral("8. Neve :"), [this] { return nev_; }, 100);
    y += 5;
    t(
        0, 20, QStringLiteral("10. TAJ :"), [this] { return taj_; }, 30);
    t(
        70, 35, QStringLiteral("11. Útlevélszám :"), [this] { return utlevel_; }, 50);
    y += 6;
    auto szam = [&](const QString& caption, std::function<QString()> value) {
        t(0, 110, caption, std::move(value), 40, Align::Right);
        y += 5;
    };
    auto nulla = [] { return QStringLiteral("0"); };
    // Tag is set by TagBeforePrint, and is all zero for a member without payroll rows.
    szam(QStringLiteral("12. Tárgyhavi járulékalap összege :"), [this] { return SzamSzoveg(Tag.alap); });
    szam(QStringLiteral("13. Tárgyhavi tagdíj összege :"), [this] { return SzamSzoveg(Tag.tagdij); });
    szam(QStringLiteral("14. Tárgyh. munkáltatói tagdíjkieg. összege :"),
         [this] { return SzamSzoveg(Tag.munkaltatoi); });
    szam(QStringLiteral("15. Tárgyh. munkavállalói tagdíjkieg. összege :"),
         [this] { return SzamSzoveg(Tag.munkavallaloi); });
    szam(QStringLiteral("16. Tárgyhótól eltérő járulékalap összege :"), nulla);
    szam(QStringLiteral("17. Tárgyhótól eltérő tagdíj összege :"), nulla);
    szam(QStringLiteral("18. Tárgyhótól eltérő munkáltatói tagdíjkieg. össz. :"), nulla);
    szam(QStringLiteral("19. Tárgyhótól eltérő munkavállalói tagdíjkieg. össz. :"), nulla);
    szam(QStringLiteral("20. Összes bevallás :"), [this] { return SzamSzoveg(Tag.Befizetendo()); });
    // dolkieg_ holds the member's own supplement rate, or "-".
    szam(QStringLiteral("21. Munkavállalói kieg. % :"), [this] { return dolkieg_; });
    szam(QStringLiteral("22. Tagdíjbefizetést megalapozó forg. kód :"), [this] { return forgkod_; });
    szam(QStringLiteral("23. Ekho fizetésre kötelezett :"), nulla);
    y += 2;
    tag.Label(0, y, 100, QStringLiteral("Tagdíjbefizetést megalapozó jogviszony")).Bold();
    y += 5;
    // The relationship's start and end inside the month, from MnypKezdeteVege; either one may be
    // empty.
    t(
        0, 45, QStringLiteral("24. Kezdete tárgyhóban :"), [this] { return idoszak_.kezdete; }, 25);
    t(
        70, 15, QStringLiteral("Vége :"), [this] { return idoszak_.vege; }, 25);
    t(
        115, 25, QStringLiteral("Jogcím kódja:"), [this] { return jogvkod_; }, 10);
    y += 5;
    // The 25. line prints its captions only, with no values.
    tag.Label(0, y, 68, QStringLiteral("25. Tárgyhótól eltérő kezdet :"));
    tag.Label(70, y, 15, QStringLiteral("Vége :"));
    tag.Label(115, y, 25, QStringLiteral("Jogcím kódja:"));
    y += 6;
    tag.HLine(0, y, 190);
    tag.Height = y + 2;
}

void TList_MNYPQRbevallForm::QuickRep1BeforePrint() {
    // Rewinds Query1 and clears the counters, so fund and sheet numbering start again on every run
    // of the report.
    DM1->Query1->First();
    Betetlap = 0;
    Nyomtatott = 0;
    BetetlapMod = false;
    // One pass over the month's payroll rows (every member's key holds the
    // month), through the table's index of months: a pass per member made a
    // fund of a thousand members take minutes, and the year's rows are not
    // the month's.
    tagOsszegek_.clear();
    ListSql sql;
    sql.Line("Select * From " + ListSql::Table(*DM1->TableSzamfejt));
    sql.Equal("SF_HONAP", Honap);
    sql.Line("Order By " + PayrollOrder());
    db::Query szamfejt;
    // The query runs against the payroll table's own database.
    szamfejt.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    sql.Apply(szamfejt);
    szamfejt.Open();
    // operator[] creates a zero total on a key's first row; Hozzaad then adds that row and every
    // further row of the same key.
    for (; !szamfejt.Eof(); szamfejt.Next()) tagOsszegek_[TagKulcs(szamfejt)].Hozzaad(szamfejt);
    LocateCompany();
}

void TList_MNYPQRbevallForm::PageHeaderBeforePrint() {
    // Only insert pages are counted. Because DetailBeforePrint reset Betetlap to 0, the first
    // insert page after a summary sheet becomes 1.
    if (BetetlapMod) ++Betetlap;
    // Exactly one of the two overlapping control sets is enabled.
    for (report::Control* c : osszesitoElemek_) c->Enabled = !BetetlapMod;
    for (report::Control* c : betetlapElemek_) c->Enabled = BetetlapMod;
}

void TList_MNYPQRbevallForm::DetailBeforePrint() {
    db::Query& q = *DM1->Query1;
    // A new fund restarts both the insert page numbering and the two-a-page count.
    Betetlap = 0;
    Penztar = Q(q.FieldByName("SF_DGMNYP").AsString());
    Nyomtatott = 0;

    // The fund's totals over its members' rows.
    PenztarOssz = {};
    // Each Query1 row of the fund is one member, because Query1 holds distinct employee, month and
    // fund rows. A member without payroll rows is still counted but adds nothing.
    const db::Bookmark hely = q.GetBookmark();
    for (q.First(); !q.Eof(); q.Next()) {
        if (Q(q.FieldByName("SF_DGMNYP").AsString()) != Penztar) continue;
        ++PenztarOssz.tagok;
        if (const Osszegek* tag = TagOsszegei()) PenztarOssz.Hozzaad(*tag);
    }
    // Goes back to the fund's first row, from which the members are then printed.
    if (hely) q.GotoBookmark(hely);

    // The employer's supplement rate of the fund's first member.
    valkieg_ = QStringLiteral("-");
    // Query1 is back on the fund's first row here, so this reads that member's rate. A null or
    // zero rate, or a member without payroll rows, leaves "-".
    if (TagOsszegei() &&
        DM1->TableDolgozo->Locate("DG_TORZSSZAM", q.FieldByName("SF_DGTORZSSZAM").AsString())) {
        db::Field& f = DM1->TableDolgozo->FieldByName("DG_MNYPVALKIEG");
        if (!f.IsNull() && f.AsFloat() != 0) valkieg_ = Q(f.AsString());
    }
}

bool TList_MNYPQRbevallForm::TovabbiTag() {
    db::Query& q = *DM1->Query1;
    // Stays true while Query1's current row belongs to the fund being printed. At the end of
    // Query1, or on the next fund's first row, it turns false. That ends the run and, through the
    // next page header, switches back to the summary sheet's controls.
    BetetlapMod = !q.Eof() && Q(q.FieldByName("SF_DGMNYP").AsString()) == Penztar;
    if (BetetlapMod) {
        // Every even count forces a new page, so members 1 and 2 share the first insert sheet and
        // 3 and 4 the second. With Nyomtatott at 0, 1 and 2, the flags are new page, same page,
        // new page.
        QuickRep1.SubDetails().front()->ForceNewPage = Nyomtatott % 2 == 0;
        ++Nyomtatott;
    }
    return BetetlapMod;
}

void TList_MNYPQRbevallForm::TagBeforePrint() {
    db::Table& dolgozo = *DM1->TableDolgozo;
    const Osszegek* tag = TagOsszegei();
    // Clears the previous member's values first. A member without payroll rows, or one not found
    // in TableDolgozo, then prints blanks and "-" instead of the last member's data.
    nev_ = taj_ = utlevel_ = forgkod_ = jogvkod_ = QString();
    dolkieg_ = QStringLiteral("-");
    idoszak_ = {};
    if (tag && dolgozo.Locate("DG_TORZSSZAM", DM1->Query1->FieldByName("SF_DGTORZSSZAM").AsString())) {
        nev_ = Q(dolgozo.FieldByName("DG_NEV").AsString());
        // A member with no TAJ number gets his passport number instead, so only one of the two
        // prints.
        if (dolgozo.FieldByName("DG_TAJSZ").IsNull())
            utlevel_ = Q(dolgozo.FieldByName("DG_UTLEVELSZ").AsString());
        else
            taj_ = Q(dolgozo.FieldByName("DG_TAJSZ").AsString());
        // The stored rate is multiplied by 1000 before formatting; a result that formats as "0"
        // leaves "-".
        const QString kieg = SzamSzoveg(dolgozo.FieldByName("DG_MNYPDOLKIEG").AsFloat() * 1000);
        if (kieg != "0") dolkieg_ = kieg;
        forgkod_ = Q(dolgozo.FieldByName("DG_MNYPFORGKOD").AsString());
        jogvkod_ = Q(dolgozo.FieldByName("DG_MNYPJOGVKOD").AsString());
        // std::stoi throws std::invalid_argument when FeldolgozasiEv holds no number.
        idoszak_ = MnypKezdeteVege(dolgozo, std::stoi(FeldolgozasiEv), Honap);
    }
    // Tag is copied, so the map's totals stay untouched.
    Tag = tag ? *tag : Osszegek{};
}

// The only forward step over Query1. After the fund's last member it lands on the next fund's
// first row, or at the end, which TovabbiTag and NeedData then read.
void TList_MNYPQRbevallForm::TagAfterPrint() { DM1->Query1->Next(); }

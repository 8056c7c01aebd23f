/*
 * Writes the pension insurance data supply XML from the record set. NyenyiXmlIr walks the set once
 * and groups the row positions by employee number, keeping the order in which employees first
 * appear, and then by record number. It then writes the header block from the company row and, for
 * each employee, calls Dolgozo. Dolgozo moves the set's current record to each stored position in
 * turn and writes that row's fields through NyenyiIro. NyenyiIro turns a field into text according
 * to its type and hands the line to FormXmlWriter. The set's current record is shared state: every
 * Mezo reads whichever row minden last selected.
 */
#include "datasupply/NyenyiXml.h"

#include <QString>
#include <map>
#include <vector>

#include "controls/MemDataSet.h"
#include "core/DataModule1.h"
#include "core/StartValues.h"
#include "core/helpers/FormXml.h"
#include "core/helpers/SegedUnit.h"
#include "platform/db/Table.h"
#include "platform/os/Text.h"
#include "platform/ui/Dialogs.h"

namespace {

const char* const kAdoszamMaszk = "99999999-9-99;0;*";
const char* const kDatumMaszk = "9999-99-99;0;*";

class NyenyiIro {
public:
    NyenyiIro(FormXmlWriter& w, TMemoryData& md) : w_(w), md_(md) {}

    // An opening or closing line ("/nev"), or a value line.
    void Tag(const std::string& name) { NyenyiTagIr(name, "", false); }
    void NyenyiTagIr(const std::string& name, const std::string& text, bool closed) {
        w_.XmlSorIr(name, text, "", {.closed = closed, .always = true});
    }
    // A value line of a field's value, laid into `mask` when given and not empty.
    void NyenyiMezoIr(const std::string& name, const db::Field& field, const char* mask = nullptr) {
        // The value stays empty for a null integer or date, a zero date, or a field of unknown
        // type, and the line is still written.
        std::string value;
        const db::FieldType t = field.DataType();
        if (db::IsTextType(t)) {
            value = field.AsString();
        } else if (db::IsIntegerType(t)) {
            if (!field.IsNull()) value = std::to_string(field.AsInteger());
        } else if (t == db::FieldType::Float || t == db::FieldType::Currency || t == db::FieldType::BCD) {
            // Money and float fields are rounded by Kerekit before they become text.
            value = std::to_string(Kerekit(static_cast<long double>(field.AsFloat())));
        } else if (db::IsDateType(t)) {
            // A zero date counts as empty, just like a null one.
            if (!field.IsNull() && field.AsDateTime() != 0) value = FixDatum(8, field.AsDateTime());
        } else {
            // A field of unknown type only raises a message naming the field; its line still
            // follows, with an empty value.
            ui::ShowMessage(QStringLiteral("Nem található a mező típusa: ") +
                            QString::fromStdString(field.FieldName()));
        }
        if (mask && !value.empty()) value = MaszkKitolt(mask, value);
        NyenyiTagIr(name, value, true);
    }
    // A field of the current record.
    void Mezo(const std::string& name, const char* field, const char* mask = nullptr) {
        NyenyiMezoIr(name, md_.FieldByName(field), mask);
    }
    void Datum(const std::string& name, const char* field) { Mezo(name, field, kDatumMaszk); }
    // A name as its family and given names; a name without a blank stays
    // whole in the family name.
    void Nev(const char* field) {
        // Both lines are always written, so a one-word name gives an empty utoNev1.
        const NameParts n = SplitName(md_.FieldByName(field).AsString());
        NyenyiTagIr("csaladiNev", n.family, true);
        NyenyiTagIr("utoNev1", n.given, true);
    }
    void Idoszak(const char* tol, const char* ig) {
        Datum("kezdoNap", tol);
        Datum("vegNap", ig);
    }
    // Tests only for null; the callers use it to skip optional records whose key date or value is
    // missing.
    bool Ures(const char* field) { return md_.FieldByName(field).IsNull(); }
    long long Szam(const char* field) { return md_.FieldByName(field).AsInteger(); }

private:
    FormXmlWriter& w_;
    TMemoryData& md_;
};

// Record numbers of an employee, each with the positions of its rows.
using Rekordok = std::map<std::string, std::vector<int>>;

// Writes the current 09 row. When both START bases are 0, it writes the plain income block: the
// element is named by the sole-trader flag, sole traders get no service days or reward line, and
// their deducted contribution is named megallJarulek. Otherwise it writes the supplement block
// with the discount data.
void Jovedelem(NyenyiIro& x, bool egyeni) {
    const long long s15 = x.Szam("09_START15alap"), s25 = x.Szam("09_START25alap");
    if (s15 + s25 == 0) {
        const std::string el = egyeni ? "egyeniVallalkJoved" : "foglalkoztatottiJoved";
        x.Tag(el);
        x.Tag("biztositasbanToltottIdo");
        x.Idoszak("09_BiztTol", "09_BiztIg");
        x.Tag("/biztositasbanToltottIdo");
        if (!egyeni) x.Mezo("aSzolgNap", "09_SzolgIdo");
        x.Mezo("jovedelem", "09_NYJkotKerJov");
        if (!egyeni) x.Mezo("jutalom", "09_NYJkotKerJut");
        x.Mezo(egyeni ? "megallJarulek" : "levontJarulek", "09_NYJlevont");
        x.Mezo("befizJarulek", "09_NYJbefiz");
        x.Mezo("nyBiztJarAlap", "09_NYBJalap");
        x.Mezo("nyBiztJarulek", "09_NYBJbefiz");
        x.Tag("/" + el);
        return;
    }
    x.Tag("potLapStartAdat");
    x.Tag("alkalmazottiJovedJar");
    x.Tag("biztositasbanToltottIdo");
    x.Idoszak("09_BiztTol", "09_BiztIg");
    x.Tag("/biztositasbanToltottIdo");
    x.Mezo("aSzolgNap", "09_SzolgIdo");
    x.Mezo("jovedelem", "09_NYJkotKerJov");
    x.Mezo("jutalom", "09_NYJkotKerJut");
    x.Mezo("levontJarulek", "09_NYJlevont");
    x.Mezo("befizJarulek", "09_NYJbefiz");
    x.Mezo("nyBiztJarAlap", "09_NYBJalap");
    x.Mezo("nyBiztJarulek", "09_NYBJbefiz");
    x.Tag("/alkalmazottiJovedJar");
    x.Mezo("kedvezmenyKod", "09_KedvKod");
    // A positive 15 base takes the first discount slot and the 25 fields fill the second.
    // Otherwise the 25 fields go first and the second slot gets zeros. Example: s15 = 0 and s25 =
    // 100000 give kedvAlap from START25alap and "0" for all three kedv...2 lines.
    const bool elso = s15 > 0;
    x.Mezo("kedvAlap", elso ? "09_START15alap" : "09_START25alap");
    x.Mezo("kedvElviJar", elso ? "09_START15szam" : "09_START25szam");
    x.Mezo("kedvBefizJar", elso ? "09_START15befiz" : "09_START25befiz");
    x.Tag("kedvezmenyesJarulek2");
    if (elso) {
        x.Mezo("kedvAlap2", "09_START25alap");
        x.Mezo("kedvElviJar2", "09_START25szam");
        x.Mezo("kedvBefizJar2", "09_START25befiz");
    } else {
        for (const char* name : {"kedvAlap2", "kedvElviJar2", "kedvBefizJar2"})
            x.NyenyiTagIr(name, "0", true);
    }
    x.Tag("/kedvezmenyesJarulek2");
    x.Tag("/potLapStartAdat");
}

// Writes one employee's document from his rows. The fixed element order decides which record
// numbers are written where, whatever the order of the rows in the set.
void Dolgozo(NyenyiIro& x, TMemoryData& md, const std::string& tsz, const Rekordok& rekordok,
             db::Dataset& ceg) {
    // Each row of a record number in turn, as the current record.
    auto minden = [&](const char* rj, const std::function<void()>& ir) {
        // A record number the employee lacks writes nothing, so his optional parts simply drop
        // out.
        const auto it = rekordok.find(rj);
        if (it == rekordok.end()) return;
        for (int recNo : it->second) {
            // Makes the row current for the Mezo calls inside `ir`. After the loop, the set stays
            // on the last row visited.
            md.SetRecNo(recNo);
            ir();
        }
    };
    db::Table& dg = *DM1->TableDolgozo;
    // An employee missing from the table has a job part and is no sole trader.
    std::string kod;
    // When the employee is not found, kod stays empty, which gives not egyeni and munkakor true.
    if (dg.Locate("DG_TORZSSZAM", tsz)) kod = dg.FieldByName("DG_NYENYIJOGVKOD").AsString();
    // Relation codes 21, 26, 36, 38 and 43 give the sole-trader shape; code 30 drops the job
    // records.
    const bool egyeni = kod == "21" || kod == "26" || kod == "36" || kod == "38" || kod == "43";
    const bool munkakor = kod != "30";
    const std::string ev = FeldolgozasiEv;

    // The attribute is written as part of the tag name, because Tag writes the name exactly as
    // given.
    x.Tag("biztositottOkmanyaival ujModositando=\"U\"");
    x.Tag("szemelyesAdat");
    minden("04", [&] {
        x.Mezo("taj", "04_TAJ");
        x.Mezo("neme", "04_Nem");
        x.Mezo("allampolgarsag", "04_Allampolg");
        x.Tag("nev");
        x.Mezo("titulus", "04_Titulus");
        x.Nev("04_Nev");
        x.Tag("/nev");
        x.Tag("szuletesiNev");
        x.Nev("04_SzulNev");
        x.Tag("/szuletesiNev");
        x.Tag("anyjaNeve");
        x.Nev("04_AnyjaNev");
        x.Tag("/anyjaNeve");
        x.Mezo("szuletesiHely", "04_SzulHely");
        x.Datum("szuletesiDatum", "04_SzulIdo");
    });
    minden("06", [&] {
        x.Tag("elozoNev");
        x.Nev("06_ElozoNev");
        x.Tag("/elozoNev");
    });
    x.Tag("/szemelyesAdat");
    minden("19", [&] {
        // A 19 row without a start date writes nothing. The 08, 17 and 16 parts skip rows with
        // their own key field empty in the same way.
        if (x.Ures("19_Tol")) return;
        x.Tag("sajatJogonNyugdijas");
        x.Datum("nyugdijasTol", "19_Tol");
        x.Datum("nyugdijasIg", "19_Ig");
        x.Tag("/sajatJogonNyugdijas");
    });
    minden("08", [&] {
        if (x.Ures("08_MNYP")) return;
        x.Tag("mNyPenztarTagsag");
        x.Mezo("maganNyugdijPenztar", "08_MNYP");
        x.Datum("tagsagTol", "08_MNYPbeDat");
        // The end of membership is written only when it has a date.
        if (!x.Ures("08_MNYPkiDat")) x.Datum("tagsagIg", "08_MNYPkiDat");
        x.Tag("/mNyPenztarTagsag");
    });
    x.Tag("nyenyiOkmany");
    const std::string jogviszony = egyeni ? "egyeniVallalkozoSajatTevekenyseg" : "foglalkoztatottiJogviszony";
    x.Tag(jogviszony);
    minden("07", [&] {
        x.Mezo(egyeni ? "biztositasiJogviszonyKod" : "alkalmazasMinoseg", "07_AlkMinNYENYI");
        x.Mezo("jvMegkulonbozteto", "07_JogvSorsz");
    });
    // Each 09 row becomes its own income block.
    minden("09", [&] { Jovedelem(x, egyeni); });
    if (egyeni) {
        x.Tag("foTevekenyseg");
        x.Tag("tevekenysegIdoszak");
        // A sole trader's activity period is the whole processing year, taken from FeldolgozasiEv.
        // Only the first four characters of CG_TEAOR are written.
        x.NyenyiTagIr("kezdoNap", ev + "-01-01", true);
        x.NyenyiTagIr("vegNap", ev + "-12-31", true);
        x.Tag("/tevekenysegIdoszak");
        x.NyenyiTagIr("teaor",
                      QString::fromStdString(ceg.FieldByName("CG_TEAOR").AsString()).left(4).toStdString(),
                      true);
        x.NyenyiMezoIr("tevekenyseg", ceg.FieldByName("CG_FOTEV"));
        x.Tag("/foTevekenyseg");
    }
    // Job records are written only for employees who are not sole traders and whose relation code
    // is not 30.
    if (!egyeni && munkakor)
        minden("12", [&] {
            x.Tag("munkakor");
            x.Tag("munkakorIdoszak");
            x.Idoszak("12_Tol", "12_Ig");
            x.Tag("/munkakorIdoszak");
            x.Mezo("feor", "12_FEOR");
            x.Mezo("munkakorMegnevezes", "12_FEORnev");
            x.Tag("/munkakor");
        });
    if (!egyeni)
        minden("11", [&] {
            x.Tag("munkaIdo");
            x.Tag("munkaIdoIdoszak");
            x.Idoszak("11_Tol", "11_Ig");
            x.Tag("/munkaIdoIdoszak");
            x.Mezo("reszTeljes", "11_MunkIdoTip");
            x.Mezo("hetiOra", "11_HetiOra");
            x.Tag("/munkaIdo");
        });
    minden("10", [&] {
        const std::string el = egyeni ? "jarulekFizetesNelkuliIdo" : "biztositasSzuneteles";
        x.Tag(el);
        x.Tag("idoszak");
        x.Idoszak("10_SzunTol", "10_SzunIg");
        x.Tag("/idoszak");
        x.Mezo("kiesoidoJogcim", "10_JarulKod");
        x.Tag("/" + el);
    });
    minden("17", [&] {
        if (x.Ures("17_Tol")) return;
        x.Tag("korKedvezmenyAdat");
        x.Tag("jogositoMunkakor");
        x.Tag("jogositoIdoszak");
        x.Idoszak("17_Tol", "17_Ig");
        x.Tag("/jogositoIdoszak");
        x.Mezo("kkJogositoMkor", "17_KorkedvKod");
        x.Tag("/jogositoMunkakor");
        x.Tag("/korKedvezmenyAdat");
    });
    minden("14", [&] { x.Mezo("megjegyzes", "14_Megjegyzes"); });
    minden("16", [&] {
        if (!x.Ures("16_Oraszam")) x.Mezo("onkVallMunkaOra", "16_Oraszam");
    });
    x.Tag("/" + jogviszony);
    x.Tag("/nyenyiOkmany");
    x.Tag("/biztositottOkmanyaival");
}

}  // namespace

// Example: company code "001" gives "NY001.xml".
std::string NyenyiFajlNev(const std::string& cegKod) { return "NY" + cegKod + ".xml"; }

// Needs the set filled and sorted (see NyenyiRekordokFeltolt) and the company row current in
// `ceg`. Calls `lepes` once per employee written.
void NyenyiXmlIr(const std::string& path, TMemoryData& md, bool tbKifHely, db::Dataset& ceg,
                 const std::function<void()>& lepes) {
    // The employees in the order of the set, each with its rows by record number.
    std::vector<std::string> sorrend;
    std::map<std::string, Rekordok> dolgozok;
    db::Field& tszMezo = md.FieldByName("Torzsszam");
    db::Field& rjMezo = md.FieldByName("Rekordjel");
    for (md.First(); !md.Eof(); md.Next()) {
        const std::string tsz = tszMezo.AsString();
        // Rows with a blank employee number are left out of the file.
        if (os::TrimWhitespace(tsz).empty()) continue;
        // The map finds an employee by number, and sorrend keeps the set's order of first
        // appearance. Example: rows A/04, B/04, A/09 give the order A, B, and A gets 04 and 09
        // with their own positions.
        auto [it, uj] = dolgozok.try_emplace(tsz);
        if (uj) sorrend.push_back(tsz);
        // Stores the position so that Dolgozo can return to the row with SetRecNo.
        it->second[rjMezo.AsString()].push_back(md.RecNo());
    }

    FormXmlWriter w(path);
    NyenyiIro x(w, md);
    const std::string ns = kNyenyiNamespace;
    w.Begin({"<nyenyiImport xmlns=\"" + ns + "\"", "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
             "xsi:schemaLocation=\"" + ns + " ENyenyiImportSchema.xsd\">"});
    // The company counts as a sole trader when CG_EVADOAZ is not blank. This is apart from each
    // employee's egyeni in Dolgozo.
    const bool egyeni = !os::TrimWhitespace(ceg.FieldByName("CG_EVADOAZ").AsString()).empty();
    const std::string tulajdonos = egyeni ? "egyeniVallalkozo" : "foglalkoztato";
    const std::string ev = FeldolgozasiEv;
    x.Tag("adatszolgaltatasAlapadatai");
    x.NyenyiTagIr("targyidoszak", ev, true);
    x.Tag("adatTulajdonos");
    x.Tag(tulajdonos + " cstKifHely=\"N\" tbKifHely=\"" + (tbKifHely ? "I" : "N") + "\"");
    x.NyenyiMezoIr("adoszam", ceg.FieldByName("CG_ADOSZAM"), kAdoszamMaszk);
    x.NyenyiMezoIr("megnevezes", ceg.FieldByName("CG_NEV"));
    x.Tag("szekhely");
    x.NyenyiMezoIr("szekhelyIrSzam", ceg.FieldByName("CG_IRSZ"));
    x.NyenyiMezoIr("szekhelyVaros", ceg.FieldByName("CG_VAROS"));
    x.NyenyiMezoIr("szekhelyKozterulet", ceg.FieldByName("CG_KOZTER"));
    x.NyenyiMezoIr("szekhelyKozteruletJelleg", ceg.FieldByName("CG_KOZTERJEL"));
    x.NyenyiMezoIr("szekhelyHazszam", ceg.FieldByName("CG_HAZSZ"));
    x.Tag("/szekhely");
    if (egyeni) {
        // The activity of the processing year.
        x.NyenyiTagIr("tevekenysegKezdet", ev + "-01-01", true);
        x.NyenyiTagIr("tevekenysegVege", ev + "-12-31", true);
    }
    x.Tag("/" + tulajdonos);
    x.Tag("/adatTulajdonos");
    x.Tag("/adatszolgaltatasAlapadatai");
    x.Tag("szolgaltatandoAdatok");
    x.Tag("jogviszonyAlapu");
    for (const std::string& tsz : sorrend) {
        std::string nev;
        // Without a matching employee row, the label is the number alone, because trimming removes
        // the trailing blank.
        if (DM1->TableDolgozo->Locate("DG_TORZSSZAM", tsz))
            nev = DM1->TableDolgozo->FieldByName("DG_NEV").AsString();
        ForEmployee(os::TrimWhitespace(tsz + " " + nev), [&] { Dolgozo(x, md, tsz, dolgozok[tsz], ceg); });
        if (lepes) lepes();
    }
    x.Tag("/jogviszonyAlapu");
    x.Tag("/szolgaltatandoAdatok");
    // Closes the root element that Begin opened.
    w.Finish("nyenyiImport");
}

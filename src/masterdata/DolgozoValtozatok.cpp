/*
 * Keeps an employee record's versions consistent when the employee form saves a change.
 * ValtozatTervez decides from the old and new start dates whether the old record is filed into the
 * history, which history rows are cut back and which are removed. FelulirasKerdes turns the
 * removed versions into the confirmation question. ValtozasMentese first checks, under one
 * transaction, that neither the record nor its history changed since the snapshots RekordAllapot
 * and ElozmenyAllapot took. It then plans with ValtozasTerve and posts the record, the history and
 * the recalculation marks.
 */
#include "masterdata/DolgozoValtozatok.h"

#include <algorithm>

#include "core/DataModule1.h"
#include "core/SzamfejtettHonapok.h"
#include "core/helpers/SegedUnit.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/os/DayNumber.h"
#include "platform/os/NumberFormat.h"

namespace {

// A null date reads as 0, the "none" that DolgozoValtozat uses.
double Datum(const db::Variant& v) { return v.IsNull() ? 0.0 : v.ToDouble(); }

// Looks the field up in the snapshot; a field the snapshot lacks gives a null Variant, so Datum
// turns a missing date into 0.
db::Variant Ertek(const DolgozoAllapot& allapot, const char* name) {
    for (const auto& [field, value] : allapot)
        if (field == name) return value;
    return {};
}

// The history row's days reach the first day the saved versions cover.
bool Erinti(const ValtozatTerv& terv, const DolgozoValtozat& v) {
    return terv.vag && v.veg != 0 && (terv.mindenNap || v.veg >= terv.elsoNap);
}

// ... and none of its days stays its own.
bool Elveszti(const ValtozatTerv& terv, const DolgozoValtozat& v) {
    return Erinti(terv, v) && (terv.mindenNap || (v.kezd != 0 && v.kezd >= terv.elsoNap));
}

DolgozoValtozat ElozmenySor(const db::Table& h) {
    return {h.FieldByName("DG_SORSZAM").AsInteger(), h.FieldByName("DG_ERVENYKEZD").AsDateTime(),
            h.FieldByName("DG_ERVENYVEG").AsDateTime(), h.FieldByName("DG_ALAPBER").AsFloat()};
}

// Opens the table but does not refresh it; ValtozasMentese refreshes it before planning, so there
// the rows are current.
std::vector<DolgozoValtozat> Elozmenyek(db::Table& h, const std::string& torzsszam) {
    if (!h.Active()) h.Open();
    std::vector<DolgozoValtozat> sorok;
    for (h.First(); !h.Eof(); h.Next())
        if (h.FieldByName("DG_TORZSSZAM").AsString() == torzsszam) sorok.push_back(ElozmenySor(h));
    return sorok;
}

// "-tól" or "-től" after a date, as its day's ordinal reads.
const char* TolTol(double datum) {
    // Only the listed days of the month take "-tól"; every other day gets "-től", as in
    // "2019.07.01-től".
    const int nap = os::DecodeDate(datum).day;
    for (int hatul : {2, 3, 6, 8, 13, 16, 18, 20, 23, 26, 28, 30})
        if (nap == hatul) return "-tól";
    return "-től";
}

// Refuses the save when the stored record or the employee's history rows
// differ from those the change began from. Read under the save's
// transaction, which holds both tables and has written neither yet: the
// record through a connection of its own (the table's buffer holds what
// was typed).
void ValtozottKozben(const db::Table& dolgozo, db::Table& dolgRegi, const std::string& torzsszam,
                     const DolgozoAllapot& elozo, const std::vector<DolgozoAllapot>& elozmenyek) {
    // A separate read-only table on the same file, so the stored row is read and not the edit
    // buffer of `dolgozo`.
    db::Table tarolt;
    tarolt.DatabaseName = dolgozo.DatabaseName;
    tarolt.TableName = dolgozo.TableName;
    tarolt.ReadOnly = true;
    tarolt.Open();
    const std::string dolgozoNeve =
        "A(z) " + torzsszam + " törzsszámú dolgozó (" + db::Variant(Ertek(elozo, "DG_NEV")).ToString() + ") ";
    const char* const ujra =
        ", ezért semmi sem került rögzítésre! Kérem, lépjen ki a módosításból (Mégsem), és kezdje újra a "
        "dolgozó tárolt adataival!";
    if (!tarolt.Locate("DG_TORZSSZAM", db::Variant(torzsszam)))
        throw DolgozoValtozottKozben(
            dolgozoNeve +
            "adatait a módosítás megkezdése óta egy másik munkaállomás törölte, ezért "
            "semmi sem került rögzítésre!");
    bool ugyanaz = true;
    // Only snapshot fields the stored table still has are compared; a field missing from it counts
    // as unchanged.
    for (const auto& [name, value] : elozo)
        if (const db::Field* f = tarolt.FindField(name)) ugyanaz = ugyanaz && f->Value() == value;
    if (!ugyanaz)
        throw DolgozoValtozottKozben(
            dolgozoNeve + "adatait a módosítás megkezdése óta egy másik munkaállomás módosította" + ujra);
    // The comparison is row by row in table order, so a history row added, removed or reordered
    // also refuses the save.
    if (ElozmenyAllapot(dolgRegi, torzsszam) != elozmenyek)
        throw DolgozoValtozottKozben(dolgozoNeve +
                                     "korábbi adatait (előzményeit) a módosítás megkezdése óta egy másik "
                                     "munkaállomás módosította" +
                                     ujra);
}

}  // namespace

DolgozoAllapot RekordAllapot(const db::Table& t) {
    DolgozoAllapot allapot;
    for (int i = 0; i < t.FieldCount(); ++i) {
        const db::Field& f = t.Fields(i);
        // Only stored data fields go into the snapshot, so calculated or lookup fields never make
        // two snapshots differ.
        if (f.Kind() == db::FieldKind::Data) allapot.emplace_back(f.FieldName(), f.Value());
    }
    return allapot;
}

std::vector<DolgozoAllapot> ElozmenyAllapot(db::Table& dolgRegi, const std::string& torzsszam) {
    // As the file holds them now: others may have filed a version since the
    // table read its rows.
    if (!dolgRegi.Active())
        dolgRegi.Open();
    else
        dolgRegi.Refresh();
    std::vector<DolgozoAllapot> sorok;
    for (dolgRegi.First(); !dolgRegi.Eof(); dolgRegi.Next())
        if (dolgRegi.FieldByName("DG_TORZSSZAM").AsString() == torzsszam)
            sorok.push_back(RekordAllapot(dolgRegi));
    return sorok;
}

ValtozatTerv ValtozatTervez(const DolgozoValtozat& jelenlegi, double ujKezd, bool valtozott,
                            const std::vector<DolgozoValtozat>& elozmenyek) {
    // Traced with the old start 2019.07.01. A new start of 2019.09.01 files the old record until
    // 2019.08.31 and cuts history rows at 2019.07.01. A new start of 2019.05.01 is a correction:
    // rows reaching 2019.05.01 end on 2019.04.30, and rows starting on it or later are removed.
    ValtozatTerv terv;
    const double regiKezd = jelenlegi.kezd;
    if (ujKezd == 0 && regiKezd == 0) return terv;  // an undated record: no version to name
    if (ujKezd != 0 && ujKezd > regiKezd) {         // an empty old start is earlier than any date
        terv.iktat = true;
        // Undated, the record covered every day: no history row was paid.
        if (regiKezd == 0) return terv;
        terv.elsoNap = regiKezd;
    } else {
        // Clearing the start makes the record cover every day, so every history row with an end
        // loses all its days.
        terv.mindenNap = ujKezd == 0;
        terv.elsoNap = ujKezd;
    }
    terv.vag = true;
    for (const DolgozoValtozat& v : elozmenyek)
        if (Elveszti(terv, v)) terv.felulirt.push_back(v);
    // Rows without a start sort first, as they reach back furthest; stable_sort keeps equal starts
    // in table order.
    std::stable_sort(terv.felulirt.begin(), terv.felulirt.end(),
                     [](const DolgozoValtozat& a, const DolgozoValtozat& b) { return a.kezd < b.kezd; });
    // The current record is named only when a correction actually changes a value; it always has a
    // start here, as an undated old record returns early or is filed.
    if (!terv.iktat && valtozott) terv.felulirt.push_back(jelenlegi);
    return terv;
}

std::string FelulirasKerdes(const std::vector<DolgozoValtozat>& felulirt) {
    std::string text;
    for (size_t i = 0; i < felulirt.size(); ++i) {
        const DolgozoValtozat& v = felulirt[i];
        // The separators give "A(z) x", "A(z) x és a(z) y" and "A(z) x, a(z) y és a(z) z".
        text += i == 0 ? "A(z) " : i + 1 == felulirt.size() ? " és a(z) " : ", a(z) ";
        // A version without a start is named by its end, "2019.04.30-ig".
        text += v.kezd != 0 ? DatumSzoveg(v.kezd) + TolTol(v.kezd) : DatumSzoveg(v.veg) + "-ig";
        text += " érvényes adatok (alapbér " + os::FormatFloat("## ### ##0", v.alapber) + ")";
    }
    return text + " felülíródnak. Valóban módosítja?";
}

ValtozatTerv ValtozasTerve(const db::Table& dolgozo, db::Table& dolgRegi, const DolgozoAllapot& elozo) {
    bool valtozott = false;
    for (const auto& [name, value] : elozo)
        if (const db::Field* f = dolgozo.FindField(name))
            valtozott = valtozott || db::Field::Format(f->DataType(), value) != f->AsString();
    const DolgozoValtozat jelenlegi{0, Datum(Ertek(elozo, "DG_ERVENYKEZD")), 0,
                                    Datum(Ertek(elozo, "DG_ALAPBER"))};
    return ValtozatTervez(jelenlegi, dolgozo.FieldByName("DG_ERVENYKEZD").AsDateTime(), valtozott,
                          Elozmenyek(dolgRegi, dolgozo.FieldByName("DG_TORZSSZAM").AsString()));
}

std::vector<int> ValtozasMentese(db::Table& dolgozo, db::Table& dolgRegi, const DolgozoAllapot& elozo,
                                 const std::vector<DolgozoAllapot>& elozmenyek,
                                 const std::vector<int>& erintett) {
    const std::string torzsszam = dolgozo.FieldByName("DG_TORZSSZAM").AsString();
    db::Table szamfejt;
    szamfejt.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    szamfejt.TableName = DM1->TableSzamfejt->TableName;
    std::vector<db::Table*> tablak{&dolgozo, &dolgRegi};
    // The pay-run table joins the transaction only when there are months to mark.
    if (!erintett.empty()) tablak.push_back(&szamfejt);
    // The history is read and its number taken while the transaction holds
    // the table, so two workstations filing at once cannot both take it.
    db::Transaction tx(tablak, "A dolgozó adatainak módosítása");
    if (dolgRegi.Active()) dolgRegi.Refresh();
    ValtozottKozben(dolgozo, dolgRegi, torzsszam, elozo, elozmenyek);
    const ValtozatTerv terv = ValtozasTerve(dolgozo, dolgRegi, elozo);
    // The record is posted only after the staleness check and the plan, so a refusal writes
    // nothing.
    dolgozo.Post();
    db::Table& h = dolgRegi;
    // The next number is the last row's DG_SORSZAM plus one, or 1 for an empty history.
    long long sorszam = 1;
    if (!h.IsEmpty()) {
        h.Last();
        sorszam = h.FieldByName("DG_SORSZAM").AsInteger() + 1;
    }
    for (h.First(); !h.Eof();) {
        if (h.FieldByName("DG_TORZSSZAM").AsString() == torzsszam) {
            const DolgozoValtozat v = ElozmenySor(h);
            if (Elveszti(terv, v)) {
                // The loop goes on from where Delete leaves the cursor, without Next, so the row
                // after a deleted one is not skipped.
                h.Delete();
                continue;
            }
            if (Erinti(terv, v)) {
                h.Edit();
                // With `mindenNap` every touched row is also lost and deleted above, so this cut
                // always has a real date: 2019.05.01 ends the row on 2019.04.30.
                h.FieldByName("DG_ERVENYVEG").SetAsDateTime(terv.elsoNap - 1);
                h.Post();
            }
        }
        h.Next();
    }
    if (terv.iktat) {
        // The filed row copies the snapshot, including the old start, and ends the day before the
        // new start.
        h.Append();
        for (const auto& [name, value] : elozo)
            if (db::Field* f = h.FindField(name)) f->SetValue(value);
        h.FieldByName("DG_SORSZAM").SetAsInteger(sorszam);
        h.FieldByName("DG_ERVENYVEG").SetAsDateTime(dolgozo.FieldByName("DG_ERVENYKEZD").AsDateTime() - 1);
        h.Post();
    }
    std::vector<int> honapok;
    if (!erintett.empty()) {
        // The pay-run months are listed from the first month of `erintett`, and only those also in
        // `erintett` are marked. binary_search relies on `erintett` being ascending.
        for (int honap : SzamfejtettHonapok(torzsszam, erintett.front()))
            if (std::binary_search(erintett.begin(), erintett.end(), honap)) honapok.push_back(honap);
        UjraszamolandoJeloles(szamfejt, torzsszam, honapok);
    }
    tx.Commit();
    return honapok;
}

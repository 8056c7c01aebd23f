/*
 * Shared helpers of the monthly sheets: writing into a page's cell, testing and clearing pages,
 * filling names, prorating service time from payroll rows, and merging records by tax number and
 * pages by header key. A write starts in MezoFeltolt, which reads the header key from 1908-00 and
 * posts or cancels. MezoBeir then places the table on a page, and CellaBeir edits the current
 * record. Every integer that CellaBeir or LapokOsszevonasa stores passes CellaErtek first.
 */
#include "tax/monthly/MABLapok.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/DataModule1.h"
#include "core/LatePayments.h"
#include "core/helpers/ParameterCodes.h"
#include "core/helpers/SegedUnit.h"
#include "payroll/engine/WageDays.h"
#include "platform/db/Locks.h"
#include "platform/db/Query.h"
#include "platform/os/DayNumber.h"
#include "platform/os/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtString.h"
#include "tax/monthly/MABDolgozo.h"
#include "tax/monthly/MABTablak.h"

namespace {

// Dates count as numbers here, so CellaBeir stores them scaled and rounded as integers.
bool Szamszeru(db::FieldType tipus) {
    switch (tipus) {
        case db::FieldType::SmallInt:
        case db::FieldType::Integer:
        case db::FieldType::Word:
        case db::FieldType::LargeInt:
        case db::FieldType::Float:
        case db::FieldType::Currency:
        case db::FieldType::BCD:
        case db::FieldType::Date:
        case db::FieldType::DateTime:
            return true;
        default:
            return false;
    }
}

bool KitoltottMezo(const db::Field& f) {
    // Text counts as filled when something is left after TrimUpToBlank; a zero number or a null
    // date does not.
    switch (MezoFajtaja(f)) {
        case MezoFajta::Szoveg:
            return !os::TrimUpToBlank(f.AsString()).empty();
        case MezoFajta::Egesz:
            return !f.IsNull() && f.AsInteger() != 0;
        case MezoFajta::Valos:
            return !f.IsNull() && f.AsFloat() != 0;
        case MezoFajta::Datum:
            return !f.IsNull();
        case MezoFajta::Egyeb:
            // A field of an unknown kind shows a message on every test and counts as empty.
            ui::ShowMessage(Q(MezoTipusHiba(f)));
            return false;
    }
    return false;
}

bool Kitoltott(db::Dataset& lap, const std::string* elotag) {
    bool filled = false;
    for (int i = 0; i < lap.FieldCount(); ++i) {
        const db::Field& f = lap.Fields(i);
        const std::string& name = f.FieldName();
        // The prefix may stand anywhere in the name, not just at its start.
        const bool looked =
            (!name.empty() && name[0] == 'S') || (elotag && name.find(*elotag) != std::string::npos);
        // Every field is examined, so each one of an unknown kind is named.
        if (looked && KitoltottMezo(f)) filled = true;
    }
    return filled;
}

}  // namespace

long long CellaErtek(const db::Dataset& lap, const std::string& mezo, __int128 ertek) {
    // The cell's place is passed as a lambda, so MABCellaHelye runs only if the other overload
    // calls it.
    return CellaErtek(ertek, [&] { return MABCellaHelye(lap, mezo); });
}

bool MezoBeir(const MABKulcs& fej, const std::string& mezo, db::Table& lap, const db::Variant& ertek,
              db::FieldType tipus, const std::string& muvelet, double szorzo, bool lapJelzo) {
    // A null value or a missing field returns false before any page is chosen or added.
    if (ertek.IsNull()) return false;
    db::Field* cell = lap.FindField(mezo);
    if (!cell) return false;
    bool taken = false;
    // Without lapJelzo the first page is taken; with it, the first page whose cell is still null,
    // so repeated writes fill one page after another. The walk leaves the table on the chosen
    // page, and with none found UjLap adds one under the tax number of 1908-00.
    for (bool ok = ElsoLap(lap, fej); ok; ok = KovetkezoLap(lap, fej))
        if (!lapJelzo || cell->IsNull()) {
            taken = true;
            break;
        }
    if (!taken) UjLap(lap, fej, DM1->TableMAB00->FieldByName("ADOSZAM").AsString());
    return CellaBeir(mezo, lap, ertek, tipus, muvelet, szorzo);
}

bool CellaBeir(const std::string& mezo, db::Table& lap, const db::Variant& ertek, db::FieldType tipus,
               const std::string& muvelet, double szorzo) {
    if (ertek.IsNull()) return false;
    db::Field* cell = lap.FindField(mezo);
    if (!cell) return false;
    // The record is put in edit here and posted by the caller.
    lap.Edit();
    if (Szamszeru(tipus)) {
        // Scaled in long double and summed in __int128, so CellaErtek gets the whole value: 2.5
        // with szorzo 100 gives 250, and "+" onto 1000 stores 1250.
        const __int128 n = Kerekit(static_cast<long double>(ertek.ToDouble()) * szorzo);
        const __int128 regi = cell->IsNull() ? 0 : cell->AsInteger();
        if (muvelet == "+")
            cell->SetAsInteger(CellaErtek(lap, mezo, regi + n));
        else if (muvelet == "-")
            cell->SetAsInteger(CellaErtek(lap, mezo, regi - n));
        else if (muvelet.empty())
            cell->SetAsInteger(CellaErtek(lap, mezo, n));
    } else {
        cell->SetValue(ertek);
    }
    return true;
}

void MezoFeltolt(const std::string& mezo, db::Table& lap, const db::Variant& ertek, db::FieldType tipus,
                 const std::string& muvelet, double szorzo, bool lapJelzo) {
    // Posts only when a value was written; on any exception the edit is cancelled and the
    // exception passed on.
    try {
        if (MezoBeir(KulcsOlvas(*DM1->TableMAB00), mezo, lap, ertek, tipus, muvelet, szorzo, lapJelzo))
            lap.Post();
    } catch (...) {
        lap.Cancel();
        throw;
    }
}

int AranyosSzolgIdo(db::Table& lap, const MABHonap& ho, db::Session* kapcsolat,
                    const std::vector<MABResz>& reszek) {
    // With more than one part, dated rows count only their days inside this page's period.
    const bool reszNapjai = reszek.size() > 1;
    db::Table& dg = *DM1->TableDolgozo;
    if (MABDg("DG_ALKMIN") == "1") return 0;
    try {
        auto nap = [&lap](const char* name) -> long long {
            const db::Field* f = lap.FindField(name);
            return f && !f->IsNull() ? Kerekit(f->AsDateTime()) : 0;
        };
        const long long tol = nap("BIZTOL"), ig = nap("BIZIG");
        db::Query q;
        q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
        q.SetSession(kapcsolat);
        // Only rows of this employee and month, paid in the processed year, whose code carries a
        // contribution code above '00'.
        q.SetSQL("SELECT tSzamf.SF_NAP, tSzamf.SF_TOL, tSzamf.SF_IG, tSzamf.SF_JCKOD FROM " +
                 db::SqlName(DM1->TableSzamfejt->TableName) + " tSzamf INNER JOIN " +
                 db::SqlName(DM1->TableJogcim->TableName) +
                 " tJogc ON tJogc.JC_KOD = tSzamf.SF_JCKOD WHERE tSzamf.SF_DGTORZSSZAM = :torzsszam"
                 " AND tSzamf.SF_HONAP = :honap AND tJogc.JC_JARULKOD > '00' AND " +
                 InYearCondition("tSzamf.SF_KIFIZDAT"));
        q.ParamByName("torzsszam").SetAsString(dg.FieldByName("DG_TORZSSZAM").AsString());
        q.ParamByName("honap").SetAsInteger(ho.honap);
        BindInYear(q);
        long double kieso = 0;
        std::vector<std::pair<std::string, std::pair<long long, long long>>> gyermek;
        q.EachRow([&](const db::Record& r) {
            const long double n = r[0].IsBlank() ? 0 : static_cast<long double>(r[0].ToDouble());
            const bool datumos = !r[1].IsBlank() && !r[2].IsBlank();
            const std::string kod = r[3].ToString();
            // A child-care benefit's days by the version of each (read once
            // the rows are read): drawn beside work they suspend nothing.
            if (kod == "205" || kod == "210") {
                // With parts and dates the benefit waits for the loop below; otherwise its days
                // count only when it is not drawn beside work.
                if (reszNapjai && datumos)
                    gyermek.push_back({kod, {Kerekit(r[1].ToDouble()), Kerekit(r[2].ToDouble())}});
                else if (!payroll::BenefitBesideWork(MABDolgozo(), kod))
                    kieso += n;
                return;
            }
            // A part of the month counts the days of its own period.
            if (reszNapjai && datumos) {
                // A page of days 1-15 and a row of days 10-20 count days 10-15, 6 days; a row
                // wholly outside adds 0.
                const long long t = std::max(tol, Kerekit(r[1].ToDouble())),
                                i = std::min(ig, Kerekit(r[2].ToDouble()));
                kieso += static_cast<long double>(std::max(0LL, i - t + 1));
                return;
            }
            kieso += n;
        });
        // Each deferred benefit is clipped to the period and counted by MABSzunetelesNapjai
        // against the parts.
        for (const auto& [kod, napok] : gyermek)
            kieso += static_cast<long double>(
                MABSzunetelesNapjai(kod, static_cast<double>(std::max(tol, napok.first)),
                                    static_cast<double>(std::min(ig, napok.second)), reszek));
        const long long k = Kerekit(kieso);
        // A period outside the month (a payment after the leaving) counts
        // no day of it.
        if (ig < Kerekit(ho.elsoNap) || tol > Kerekit(ho.utolsoNap)) return 0;
        const long long d = ig - tol + 1;
        // No day left to share out: nothing to compute (and no division by 0).
        if (d - k <= 0) return 0;
        const db::Field* bField = lap.FindField("S568C");
        const long long b = bField && !bField->IsNull() ? bField->AsInteger() : 0;
        long long p = 0;
        // A zero or missing S568C leaves p at 0, so the result is 0.
        if (b != 0) {
            const db::Variant v = DM1->TableErtekkeszlet->Lookup(
                "EK_TIPUS;EK_ERTEK", {db::Variant("0"), db::Variant(param::kMinimumWage)}, "EK_ERTEKNUM");
            if (v.IsNull()) throw std::runtime_error("Hiányzik az értékkészlet 0 típusú, 32 értékű sora");
            const int ev = os::DecodeDate(ho.elsoNap).year;
            const long double y = os::IsLeapYear(ev) ? 366 : 365;
            // With a looked-up value of 365000, a 365-day year and 30 days without suspended days,
            // m is 360000. S568C 150000 then gives 150000 / 360000 * 30 + 0.5 = 13, and the result
            // is min(30, 13) = 13.
            const long double m = static_cast<long double>(v.ToDouble()) * 12 / y * (d - k);
            if (m == 0) throw std::domain_error("Division by zero");
            p = Kerekit(static_cast<long double>(b) / m * d + 0.5L);
        }
        return int(std::min(d - k, p));
    } catch (const std::exception& e) {
        // Shown once the run has let its tables go.
        db::WhenUnlocked(
            [text = QStringLiteral("HIBA történt az arányos szolgálati idő megállapításakor! \r") +
                    QString::fromUtf8(e.what())] {
                ui::MessageBox(QStringLiteral("Üzenet"), text, ui::Icon::Error, ui::Ok);
            });
        // Any failure, a missing value-table row included, is reported through the deferred box
        // and counts as no service time.
        return 0;
    }
}

// Only cells whose names start with S count.
bool LapKitoltott(db::Dataset& lap) { return Kitoltott(lap, nullptr); }

bool LapKitoltottElotag(db::Dataset& lap, const std::string& elotag) { return Kitoltott(lap, &elotag); }

void DolgozoNevei(db::Dataset& lap, const std::string& elotag) {
    // clang-format off
    const char* const kNevek[][3] = {
        {"DG_NEV",       "DOLGNEV",          "DOLGUTONEV"},
        {"DG_LEANYKNEV", "DOLGSZULNEV",      "DOLGSZULUTONEV"},
        {"DG_ANYJANEV",  "DOLGANYJASZULNEV", "DOLGANYJASZULUTONEV"},
    };
    // clang-format on
    for (const auto& [forras, csaladi, uto] : kNevek) {
        // Each of the three names is split into family and given parts and written under the
        // prefixed field names.
        const NameParts nev = SplitName(MABDg(forras));
        lap.FieldByName(elotag + csaladi).SetAsString(nev.family);
        lap.FieldByName(elotag + uto).SetAsString(nev.given);
    }
}

void LapCellakTorlese(db::Dataset& lap) {
    for (int i = 0; i < lap.FieldCount(); ++i) {
        db::Field& f = lap.Fields(i);
        // Only cells whose names start with S are cleared; the page's other fields stay.
        if (!f.FieldName().empty() && f.FieldName()[0] == 'S') f.Clear();
    }
}

AdoszamCel AdoszamCelok(const MABHonap& ho) {
    // Each tax id's smallest registration number among the employees employed
    // in the month (an empty exit date: still employed).
    AdoszamCel cel;
    const auto dolgozo = [&cel, &ho](const std::string& adoaz, double kilep, double belep,
                                     const std::string& torzsszam) {
        if (adoaz.empty()) return;
        // A zero date counts as empty, so it excludes no one.
        if (kilep != 0 && kilep < ho.elsoNap) return;
        if (belep != 0 && belep > ho.utolsoNap) return;
        auto it = cel.find(adoaz);
        // Numbers compare as strings: "10" is smaller than "9", so "10" wins.
        if (it == cel.end() || torzsszam < it->second) cel[adoaz] = torzsszam;
    };
    db::Table& dg = *DM1->TableDolgozo;
    // The stored values are read only when no filter or range hides employees; otherwise the
    // visible records are walked.
    if (!dg.FilterActive() && dg.Range().empty()) {
        // Every employee shows: four fields of each, not their whole records.
        dg.EachStoredValues({"DG_ADOAZ", "DG_KILEPDAT", "DG_BELEPDAT", "DG_TORZSSZAM"},
                            [&](const db::Record& r) {
                                dolgozo(r[0].ToString(), r[1].ToDouble(), r[2].ToDouble(), r[3].ToString());
                            });
        return cel;
    }
    const db::Bookmark dgHely = dg.GetBookmark();
    for (dg.First(); !dg.Eof(); dg.Next())
        dolgozo(dg.FieldByName("DG_ADOAZ").AsString(), dg.FieldByName("DG_KILEPDAT").AsDateTime(),
                dg.FieldByName("DG_BELEPDAT").AsDateTime(), dg.FieldByName("DG_TORZSSZAM").AsString());
    if (dgHely && dg.BookmarkValid(dgHely)) dg.GotoBookmark(dgHely);
    return cel;
}

void AdoszamraOsszevon(db::Table& table, const MABHonap& ho, const std::function<void(int, int)>& halad) {
    AdoszamraOsszevon(table, ho, AdoszamCelok(ho), halad);
}

// Only records whose tax number has a target and whose registration number differs are moved. All
// of them are chosen before the first write, so the writes cannot change which records are read.
void AdoszamraOsszevon(db::Table& table, const MABHonap& ho, const AdoszamCel& cel,
                       const std::function<void(int, int)>& halad) {
    const int count = table.RecordCount();
    // Progress counts moves against the table's whole record count.
    if (halad) halad(count == 0 ? 0 : 1, count);
    std::vector<std::pair<db::Bookmark, std::string>> atir;
    // Three fields of each of the month's records, not their hundreds of cells.
    const std::vector<db::Bookmark> helyek = HonapJeloltjei(table, ho.honap);
    const std::vector<db::Record> ertekek = table.StoredValues({"HONAP", "ADOSZAM", "TORZSSZAM"}, helyek);
    for (size_t i = 0; i < helyek.size(); ++i) {
        const db::Record& r = ertekek[i];
        if (r[0].IsNull() || r[0].ToInt() != ho.honap) continue;
        const std::string adoszam = r[1].ToString();
        if (adoszam.empty()) continue;
        auto it = cel.find(adoszam);
        if (it == cel.end() || it->second == r[2].ToString()) continue;
        atir.emplace_back(helyek[i], it->second);
    }
    // The data module's post-error box stays out: a repeated header key is
    // handled here.
    auto postError = std::move(table.OnPostError);
    table.OnPostError = nullptr;
    try {
        int done = 0;
        for (const auto& [hely, torzsszam] : atir) {
            table.GotoBookmark(hely);
            table.Edit();
            table.FieldByName("TORZSSZAM").SetAsString(torzsszam);
            try {
                table.Post();
            } catch (const db::EngineError& e) {
                table.Cancel();
                // A key violation means a record already holds the target key: the moved record is
                // cancelled and deleted instead. Any other error stops the merge.
                if (e.Code() != db::EngineError::KeyViolation) throw;
                table.Delete();
            } catch (...) {
                table.Cancel();
                throw;
            }
            if (halad) halad(++done, count);
        }
    } catch (...) {
        table.OnPostError = std::move(postError);
        throw;
    }
    table.OnPostError = std::move(postError);
    table.First();
}

// Merges every page of the header key into the first: integer cells are summed, other cells take
// the first non-null value in page order, and the later pages are deleted.
void LapokOsszevonasa(db::Table& lap) {
    const MABKulcs fej = KulcsOlvas(*DM1->TableMAB00);
    // A key with one page or none is left as it is.
    if (LapokSzama(lap, fej) <= 1) return;
    const int n = lap.FieldCount();
    std::vector<db::Variant> ertek(n);
    std::vector<__int128> osszeg(n, 0);
    std::vector<bool> van(n, false);
    std::vector<db::Bookmark> tobbi;
    bool elso = true;
    for (bool ok = ElsoLap(lap, fej); ok; ok = KovetkezoLap(lap, fej)) {
        if (!elso) tobbi.push_back(lap.GetBookmark());
        elso = false;
        for (int i = 0; i < n; ++i) {
            const db::Field& f = lap.Fields(i);
            // Only non-null fields that KodEllenoriz accepts take part; a cell null on every page
            // keeps the first page's value.
            if (!KodEllenoriz(f.FieldName()) || f.IsNull()) continue;
            if (MezoFajtaja(f) == MezoFajta::Egesz) {
                osszeg[i] += f.AsInteger();
                van[i] = true;
            } else if (ertek[i].IsNull()) {
                ertek[i] = f.Value();
            }
        }
    }
    ElsoLap(lap, fej);
    lap.Edit();
    try {
        for (int i = 0; i < n; ++i) {
            db::Field& f = lap.Fields(i);
            if (van[i])
                f.SetAsInteger(CellaErtek(lap, f.FieldName(), osszeg[i]));
            else if (!ertek[i].IsNull())
                f.SetValue(ertek[i]);
        }
        lap.Post();
    } catch (...) {
        lap.Cancel();
        throw;
    }
    // The later pages are deleted only after the first is posted, so a failed post leaves every
    // page in place.
    for (auto it = tobbi.rbegin(); it != tobbi.rend(); ++it) {
        lap.GotoBookmark(*it);
        lap.Delete();
    }
}

// A company with employees, pay items and payroll rows written through the
// database layer, the declaration tables open as the totals form keeps them,
// and the pages of a sheet read back as text.
#pragma once

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include "core/CegKival.h"
#include "core/DataModule1.h"
#include "core/helpers/KimenetiMappa.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/DayNumber.h"
#include "support/EmployeeVersion.h"
#include "support/ListFixture.h"
#include "tax/monthly/MABModKeret.h"
#include "tax/monthly/MABOsszesit.h"
#include "tax/monthly/MABSzamfejtes.h"
#include "tax/monthly/MABTablak.h"
#include "tax/monthly/MABadatsz.h"

namespace mabtest {

using testsupport::FileVersion;
using testsupport::RowTable;

// Employee `id` a working old-age pensioner from `from`, as the employee
// form files him: "Nyugdíjas" ticked, which unticks the four contribution
// boxes and "SZHA" and gives "Nyugdíjas (F2)" 7.
inline void Retire(const std::string& id, double from) {
    FileVersion(id, from,
                {{"DG_NYUGDIJAS", db::Variant("I")},
                 {"DG_NYUGALKMIN2", db::Variant("7")},
                 {"DG_NYUGJAR", db::Variant("N")},
                 {"DG_EGBIZJARTERM", db::Variant("N")},
                 {"DG_EGBIZJARPENZ", db::Variant("N")},
                 {"DG_MPJDOLG", db::Variant("N")},
                 {"DG_SZHA", db::Variant("N")}});
}

// No employee of the company has a filed version: each record is valid on
// every day.
inline void NoHistory() {
    db::Table regi;
    regi.DatabaseName = AktualisAlias;
    regi.TableName = "DolgRegi_001";
    regi.Open();
    for (regi.First(); !regi.Eof();) regi.Delete();
    regi.Close();
}

class MABTest : public testsupport::ListFixtureTest {
protected:
    // The company switch makes the company's declaration tables.
    void SetUp() override {
        ListFixtureTest::SetUp();
        ASSERT_TRUE(CegAtallas("001"));
    }
    void TearDown() override {
        if (open) MABTablakZarasa();
        ListFixtureTest::TearDown();
    }

    // The 1908M run's message list of month `month` "E", employees
    // 00000000001 to 00000000099.
    std::vector<std::string> RunMonth(int month) {
        if (!open) Open();
        std::vector<std::string> messages;
        MABOsszesitKellekek k;
        k.honap = month;
        k.tol = "00000000001";
        k.ig = "00000000099";
        k.jelleg = "E";
        k.uzenet = [&messages](const std::string& s) { messages.push_back(s); };
        MABOsszesit(k);
        return messages;
    }

    // The messages of the run that name employee `id`.
    static std::vector<std::string> Of(const std::vector<std::string>& messages, const std::string& id) {
        std::vector<std::string> out;
        for (const std::string& m : messages)
            if (m.rfind("A \"" + id + "\"", 0) == 0) out.push_back(m);
        return out;
    }

    // The month's 1908 file "E" as the file form writes it, after the totals;
    // the declaration tables are closed again.
    MABadatszEredmeny WriteMonthFile(int month, std::string& path) {
        MABTablakZarasa();
        open = false;
        MABOSZTablakNyitasa();
        MABOSZOsszesit({month, "E", {}, {}});
        MABadatszKellekek a;
        a.honap = month;
        a.jelleg = "E";
        a.fajl = path = AdatszolgMappa("2019", "MAB") + "001_" + std::to_string(month) + "_E.xml";
        const MABadatszEredmeny written = AdatszolgaltatasIras(a);
        MABOSZTablakZarasa();
        return written;
    }

    // A picture of the form as it stands (for the eye; the tests never compare it).
    static void Shot(QWidget& form, const char* file) {
        // As the window manager maximises it.
        if (QScreen* screen = form.screen()) form.resize(screen->availableGeometry().size());
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        form.grab().save(QString::fromLocal8Bit(file));
    }

    // The index of the editor's page of that caption; -1 when there is none.
    static int Lap(TMABModKeret& form, const QString& caption) {
        for (int i = 0; i < form.PageControl1->count(); ++i)
            if (form.PageControl1->tabText(i) == caption) return i;
        return -1;
    }
    // The text typed into the input over what it held.
    static void Type(QWidget* w, const QString& text) {
        w->setFocus(Qt::TabFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
        QTest::keyClicks(w, text);
    }

    // Employees with the fields a declaration needs: id, name, tax id.
    void Employees(const RowTable& rows) {
        RowTable full;
        for (const auto& r : rows) full.push_back({r[0], r[1], r[2], "20", 1, "N", "1"});
        testsupport::AddRows("Dolgozo_001",
                             {"DG_TORZSSZAM", "DG_NEV", "DG_ADOAZ", "DG_ALKMINADATSZ", "DG_JSORSZADATSZ",
                              "DG_NYUGDIJAS", "DG_ALKMIN"},
                             full);
    }
    // Pay items: code, contribution code, row and column of the declaration cell.
    void PayItems(const RowTable& rows) {
        testsupport::AddRows("Jogcim_001",
                             {"JC_KOD", "JC_NEV", "JC_JARULKOD", "JC_HAVIBEVSOR", "JC_HAVIBEVOSZL"}, rows);
    }
    // Payroll rows of March: employee, item, amount, tax base, contribution base, from, to.
    void March(const RowTable& rows) {
        RowTable full;
        for (const auto& r : rows) {
            std::vector<db::Variant> f = {r[0], 3, "2019.03.10"};
            f.insert(f.end(), r.begin() + 1, r.end());
            while (f.size() < 9) f.push_back(db::Variant());
            full.push_back(f);
        }
        Payroll({"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_JCKOD", "SF_OSSZEG", "SF_ADOALAP",
                 "SF_JARALAP", "SF_TOL", "SF_IG"},
                full);
    }

    void Open() {
        MABTablakNyitasa();
        open = true;
    }

    // A header of March, nature "E", for the employee, made current.
    MABKulcs Header(const std::string& torzsszam, const std::string& adoszam = "8000000001",
                    const std::string& jelleg = "E") {
        const MABHonap ho = MABHonapja(3);
        MABKulcs k{torzsszam, 3, jelleg, ho.elsoNap, ho.utolsoNap};
        db::Table& t = *DM1->TableMAB00;
        t.Append();
        t.FieldByName("TORZSSZAM").SetAsString(torzsszam);
        t.FieldByName("ADOSZAM").SetAsString(adoszam);
        t.FieldByName("HONAP").SetAsInteger(3);
        t.FieldByName("JELLEG").SetAsString(jelleg);
        t.FieldByName("TOL").SetAsDateTime(k.tol);
        t.FieldByName("IG").SetAsDateTime(k.ig);
        t.Post();
        return k;
    }

    // The employee's March rows distributed into the current header; `held`:
    // as the run does, first pages remembered and the pages held from row
    // to row (MABLapTartas).
    void Distribute(const std::string& torzsszam, bool held = false) {
        std::optional<ElsoLapTar> tar;
        std::optional<MABLapTartas> lapok;
        if (held) tar.emplace(), lapok.emplace();
        DM1->TableDolgozo->Locate("DG_TORZSSZAM", db::Variant(torzsszam));
        db::Query q;
        q.DatabaseName = AktualisAlias;
        q.SetSQL(
            "SELECT s.*, j.* FROM Szamfejt_001 s JOIN Jogcim_001 j ON j.JC_KOD = s.SF_JCKOD"
            " WHERE s.SF_DGTORZSSZAM = :t ORDER BY s.SF_KIFIZDAT, s.SF_JCKOD, s.SF_SORSZAM");
        q.ParamByName("t").SetAsString(torzsszam);
        q.Open();
        MABDolgozoAllapot st;
        for (; !q.Eof(); q.Next()) SzamfejtesiSorFeltoltes(q, st);
        if (lapok) lapok->Rogzit();
    }

    // The pages of a sheet table of an employee (of that nature, when one is
    // given) in page order, each as its filled cells and auxiliary fields
    // ("S526A=10 S526B=2019.03.03").
    static std::vector<std::string> Pages(const std::string& table, const std::string& torzsszam,
                                          const std::string& jelleg = "") {
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = table + "_001";
        t.IndexFieldNames = kMABKulcs;
        t.Open();
        std::vector<std::string> pages;
        for (; !t.Eof(); t.Next()) {
            if (t.FieldByName("TORZSSZAM").AsString() != torzsszam) continue;
            if (!jelleg.empty() && t.FieldByName("JELLEG").AsString() != jelleg) continue;
            std::string line;
            for (int i = 0; i < t.FieldCount(); ++i) {
                const db::Field& f = t.Fields(i);
                const char c = f.FieldName()[0];
                if ((c != 'S' && c != 'L') || f.IsNull()) continue;
                line += (line.empty() ? "" : " ") + f.FieldName() + "=" + f.AsString();
            }
            pages.push_back(line);
        }
        return pages;
    }

    // Every field of the employee's records of the month, the header's and
    // each sheet's, a line a record ("MAB09: ALKMIN1=0 ... S574C=400000").
    static std::vector<std::string> Month(const std::string& id, int month) {
        std::vector<std::string> out;
        for (const char* t : {"MAB00", "MAB04", "MAB05", "MAB06", "MAB07", "MAB08", "MAB09", "MAB09a",
                              "MAB10", "MAB11", "MAB12", "MAB13"}) {
            db::Query q;
            q.DatabaseName = AktualisAlias;
            q.SetSQL(std::string("SELECT * FROM ") + t +
                     "_001 WHERE TORZSSZAM = :t AND HONAP = :h ORDER BY rowid");
            q.ParamByName("t").SetAsString(id);
            q.ParamByName("h").SetAsInteger(month);
            q.Open();
            for (; !q.Eof(); q.Next()) {
                std::string line = std::string(t) + ":";
                for (int i = 0; i < q.FieldCount(); ++i)
                    if (!q.Fields(i).IsNull())
                        line += " " + q.Fields(i).FieldName() + "=" + q.Fields(i).AsString();
                out.push_back(line);
            }
        }
        return out;
    }

    // The month's saved amounts of the employee by pay item.
    static std::map<std::string, long long> Saved(const std::string& id, int month) {
        db::Query q;
        q.DatabaseName = AktualisAlias;
        q.SetSQL(
            "SELECT SF_JCKOD, SUM(SF_OSSZEG) AS OSSZEG FROM Szamfejt_001 WHERE SF_DGTORZSSZAM = :t AND "
            "SF_HONAP = :h GROUP BY SF_JCKOD");
        q.ParamByName("t").SetAsString(id);
        q.ParamByName("h").SetAsInteger(month);
        q.Open();
        std::map<std::string, long long> out;
        for (; !q.Eof(); q.Next())
            out[q.FieldByName("SF_JCKOD").AsString()] = std::llround(q.FieldByName("OSSZEG").AsFloat());
        return out;
    }

    bool open = false;
};

}  // namespace mabtest

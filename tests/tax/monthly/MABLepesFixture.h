// The sheet pass on fixture headers: employees with the fields a step
// reads, a header and its pages written through the database layer, the
// pass run over them, and each page of a sheet read back as its filled
// fields.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/SzamfejtettHonapok.h"
#include "payroll/ErintettHonapok.h"
#include "payroll/engine/ItemAmounts.h"
#include "payroll/engine/Pipeline.h"
#include "payroll/engine/RunLoader.h"
#include "tax/monthly/MABFixture.h"
#include "tax/monthly/MABLapszamitas.h"
#include "tax/monthly/MABOsszesit.h"

namespace mabtest {

using Fields = std::vector<std::pair<std::string, db::Variant>>;
// A page as its non-null fields, every value as text.
using PageCells = std::map<std::string, std::string>;

// A row typed in a month's run: its item, amount (0: by its formula), days
// and dates.
struct Typed {
    std::string code;
    double amount = 0;
    int days = 0;
    double from = 0, to = 0;
};

class MABLepesTest : public MABTest {
protected:
    // An employee of insured category "20" with the given fields.
    void Employee(const std::string& id, const Fields& fields) {
        Employees({{id, "Teszt Elek", "81" + id.substr(3)}});
        std::vector<std::string> header{"DG_TORZSSZAM"};
        std::vector<db::Variant> row{db::Variant(id)};
        for (const auto& [name, value] : fields) {
            header.push_back(name);
            row.push_back(value);
        }
        testsupport::AddRows("Dolgozo_001", header, {row});
    }

    // The header of the month (nature "E") of an employee.
    MABKulcs Header(const std::string& id, int honap = 3) {
        if (!open) Open();
        const MABHonap ho = MABHonapja(honap);
        const MABKulcs k{id, honap, "E", ho.elsoNap, ho.utolsoNap};
        db::Table& t = *DM1->TableMAB00;
        t.Append();
        t.FieldByName("TORZSSZAM").SetAsString(id);
        t.FieldByName("ADOSZAM").SetAsString("81" + id.substr(3));
        t.FieldByName("HONAP").SetAsInteger(honap);
        t.FieldByName("JELLEG").SetAsString("E");
        t.FieldByName("TOL").SetAsDateTime(k.tol);
        t.FieldByName("IG").SetAsDateTime(k.ig);
        t.Post();
        return k;
    }

    // A page of the header with the given fields (dates as "YYYY.MM.DD").
    static void Page(db::Table* sheet, const MABKulcs& fej, const Fields& fields = {}) {
        UjLap(*sheet, fej, "81" + fej.torzsszam.substr(3));
        for (const auto& [name, value] : fields) sheet->FieldByName(name).SetValue(value);
        sheet->Post();
    }

    // The pass over the month's headers.
    static void Pass(int honap = 3) {
        MABLapszamitas({MABHonapja(honap), "E", "00000000000", "99999999999"}, MABSzamitasiLepesek());
    }

    // The pages of an employee on a sheet, in page order.
    static std::vector<PageCells> Read(const std::string& sheet, const std::string& id) {
        db::Table t;
        t.DatabaseName = AktualisAlias;
        t.TableName = sheet + "_001";
        t.IndexFieldNames = kMABKulcs;
        t.Open();
        std::vector<PageCells> pages;
        for (; !t.Eof(); t.Next()) {
            if (t.FieldByName("TORZSSZAM").AsString() != id) continue;
            PageCells page;
            for (int i = 0; i < t.FieldCount(); ++i)
                if (!t.Fields(i).IsNull()) page[t.Fields(i).FieldName()] = t.Fields(i).AsString();
            pages.push_back(page);
        }
        return pages;
    }

    // The employee's month computed with the rows typed (or, `deleted`,
    // emptied as "Számf. törlés" does) and saved under `date`, the other
    // saved months it touches marked as the payroll form marks them.
    static payroll::ErintettJeloles SaveMonth(const std::string& id, int month, double date,
                                              const std::vector<Typed>& typed, bool deleted) {
        payroll::RunLoader loader({AktualisAlias, "TR18", "001", 2019});
        payroll::RunContext ctx = loader.Load(id, month, date);
        ctx.message = [](payroll::MessageKind, const std::string&) {};
        // A further payment date of the month gets no second base wage.
        ctx.HonapSzamfejtve = !payroll::OtherPaymentDates(ctx).empty();
        payroll::PayrollRun run(ctx);
        if (!deleted) payroll::Szamf(run);
        for (const Typed& t : typed) {
            const payroll::FieldValues* item = ctx.PayItem(t.code);
            payroll::SzamfejtRow row = payroll::NewResultRow(run);
            row.SF_JCKOD = t.code;
            row.SF_JCTIPUS = item->Text("JC_TIPUS");
            row.SF_NAP = t.days;
            row.SF_TOL = t.from;
            row.SF_IG = t.to;
            // "Óra" as the row dialog fills it.
            row.SF_ORA = payroll::HoursOfRow(run, row);
            row.SF_OSSZEG = t.amount != 0 ? t.amount
                                          : payroll::ItemAmountByFormula(
                                                run, row, *item,
                                                payroll::SumItemsAndBases(run, *item, t.code, std::nullopt));
            row.SF_ADOALAP = row.SF_JARALAP = row.SF_OSSZEG;
            ctx.ModositottKod = t.code;
            payroll::UjraSzamol(run, [&row](payroll::WorkingSet& ws) { ws.Post(-1, row); });
        }
        const payroll::ErintettJeloles marks =
            payroll::ErintettHonapokJelolese(run, payroll::SavedRunRows(ctx), UjraszamolandoAlapok(id));
        const std::vector<payroll::SzamfejtRow> startedFrom = payroll::SavedMonthRows(ctx);
        db::Table szamfejt;
        szamfejt.DatabaseName = AktualisAlias;
        szamfejt.TableName = "Szamfejt_001";
        payroll::SaveRun(run, szamfejt, &startedFrom,
                         [&](db::Table& t) { payroll::JelolesekIrasa(t, ctx, marks); });
        return marks;
    }

    // The employee's saved rows of `month` (0: the year) as text, a line a
    // row: month, item, amount, bases, days and dates.
    static std::vector<std::string> SavedLines(const std::string& id, int month = 0) {
        db::Query q;
        q.DatabaseName = AktualisAlias;
        q.SetSQL(
            "SELECT SF_HONAP, SF_JCKOD, SF_OSSZEG, SF_ADOALAP, SF_JARALAP, SF_NAP, SF_TOL, SF_IG FROM "
            "Szamfejt_001 WHERE SF_DGTORZSSZAM = :t AND (:h = 0 OR SF_HONAP = :h)"
            " ORDER BY SF_HONAP, SF_JCKOD, SF_TOL");
        q.ParamByName("t").SetAsString(id);
        q.ParamByName("h").SetAsInteger(month);
        std::vector<std::string> out;
        q.EachRow([&out, &q](const db::Record& r) {
            std::string line;
            for (size_t i = 0; i < r.size(); ++i)
                line += (i ? " " : "") + db::Field::Format(q.Columns()[i].type, r[i]);
            out.push_back(line);
        });
        return out;
    }

    // The company as it was before anything was entered: no saved row, no
    // filed version, the declaration tables closed.
    void StartAgain() {
        if (open) MABTablakZarasa();
        open = false;
        NoHistory();
        db::Query wipe;
        wipe.DatabaseName = AktualisAlias;
        wipe.SetSQL("DELETE FROM Szamfejt_001");
        wipe.ExecSQL();
    }

    // Compares the listed fields of each page ("" for a null field) and the
    // number of pages.
    static void ExpectPages(const std::string& sheet, const std::string& id,
                            const std::vector<PageCells>& want, const std::string& why) {
        const std::vector<PageCells> got = Read(sheet, id);
        ASSERT_EQ(got.size(), want.size()) << why << ": pages of " << sheet;
        for (size_t i = 0; i < want.size(); ++i)
            for (const auto& [field, value] : want[i]) {
                const auto it = got[i].find(field);
                EXPECT_EQ(it == got[i].end() ? "" : it->second, value)
                    << why << ": " << sheet << " page " << i + 1 << " " << field;
            }
    }
};

}  // namespace mabtest

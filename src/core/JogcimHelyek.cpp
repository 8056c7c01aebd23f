/*
 * Copies the placement columns from the year's pay-item table into the company's `Jogcim` table,
 * inside one transaction. When asked, it first deletes the company's brought-forward codes that no
 * saved payroll row uses, then appends the year's brought-forward rows whole. For every other
 * year's row it edits the company row that has the same code. Refused rows, and the used codes
 * that were kept, are reported only after the commit.
 */
#include "core/JogcimHelyek.h"

#include <QAbstractButton>
#include <map>
#include <set>

#include "core/DataModule1.h"
#include "core/ReferenceData.h"
#include "core/TableLoan.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtString.h"
#include "platform/ui/WaitingButton.h"

namespace {

// Codes are compared as strings, so "805" counts as brought forward and "799" does not.
bool BroughtForward(const std::string& code) { return code >= "800"; }

// Appends the year's row whole: fields of the same name, the same layout.
void AppendWhole(db::Dataset& yearRow, db::Table& jogcim) {
    // Only fields that exist in `Jogcim` under the same name and are data fields are written.
    // Other fields of the year's row are dropped.
    jogcim.Append();
    for (int i = 0; i < yearRow.FieldCount(); ++i) {
        const db::Field& from = yearRow.Fields(i);
        db::Field* to = jogcim.FindField(from.FieldName());
        if (to && to->Kind() == db::FieldKind::Data) to->SetValue(from.Value());
    }
    jogcim.Post();
}

// The codes from "800" that saved payroll rows use: their items stay as
// they are, since the rows reach the papers through them.
std::set<std::string> UsedBroughtForward() {
    db::Query q;
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    q.SetSQL("SELECT DISTINCT SF_JCKOD FROM " + db::SqlName(DM1->TableSzamfejt->TableName) +
             " WHERE SF_JCKOD >= '800'");
    q.Open();
    std::set<std::string> used;
    for (q.First(); !q.Eof(); q.Next()) used.insert(q.Fields(0).AsString());
    q.Close();
    return used;
}

}  // namespace

bool JogcimHelyekMasolasa(const JogcimHelyMasolas& how) {
    ui::WaitingButton waiting(how.button);
    db::Table year;
    year.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    year.TableName = YearPayItemTable();
    year.ReadOnly = true;
    if (!year.Exists()) {
        ui::MessageBox(how.caption, "HIBA! A \"" + Q(year.TableName) + "\"" + how.missingText,
                       ui::Icon::Error, ui::Ok);
        return false;
    }

    std::vector<QString> refused;
    std::map<std::string, std::string> kept;  // code -> name
    try {
        db::Table& jogcim = *DM1->TableJogcim;
        // The loan is declared before the transaction, so the transaction ends first. An
        // uncommitted write is therefore gone before `Jogcim` gets its old access back.
        TableLoan writable;
        writable.Borrow(jogcim, {TableLoan::Access::Writable});
        db::Transaction tx{&jogcim};
        std::set<std::string> used;
        if (how.replaceBroughtForward) {
            used = UsedBroughtForward();
            jogcim.First();
            while (!jogcim.Eof()) {
                const std::string code = jogcim.FieldByName("JC_KOD").AsString();
                if (!BroughtForward(code)) {
                    jogcim.Next();
                } else if (used.count(code)) {
                    kept[code] = jogcim.FieldByName("JC_NEV").AsString();
                    jogcim.Next();
                } else {
                    // There is no Next after Delete: the loop relies on Delete leaving the cursor
                    // on the following row.
                    jogcim.Delete();
                }
            }
        }
        year.Open();
        for (year.First(); !year.Eof(); year.Next()) {
            const std::string code = year.FieldByName("JC_KOD").AsString();
            if (how.replaceBroughtForward && BroughtForward(code)) {
                // After the deletion only the kept codes remain. Example: the company has 800
                // (used) and 805 (unused), and the year has 800, 805 and 810. Then 805 is deleted,
                // 805 and 810 are appended, and 800 stays as it was.
                if (!jogcim.Locate("JC_KOD", code)) AppendWhole(year, jogcim);
                continue;
            }
            // A code the company lacks is never added here. Only existing items get their columns.
            if (!jogcim.Locate("JC_KOD", code)) continue;
            if (how.cellCheck && !how.cellCheck(year)) {
                if (how.refusedText) refused.push_back(how.refusedText(year));
                continue;
            }
            jogcim.Edit();
            for (const std::string& column : how.columns)
                jogcim.FieldByName(column).SetValue(year.FieldByName(column).Value());
            jogcim.Post();
        }
        year.Close();
        // Commit runs only after every row has been written. Any exception skips it.
        tx.Commit();
    } catch (const db::AbortError&) {
        return false;  // the post-error handler has shown its message
    } catch (const std::exception& e) {
        ui::MessageBox(how.caption, "HIBA történt! \r" + QString::fromUtf8(e.what()), ui::Icon::Error,
                       ui::Ok);
        return false;
    }
    // Each refused row gets a box of its own, after the commit. The kept codes are listed in code
    // order, because they come from a sorted map.
    for (const QString& text : refused) ui::MessageBox(how.caption, text, ui::Icon::Warning, ui::Ok);
    QString done = how.doneText;
    if (!kept.empty())
        done += "\rA számfejtett sorok által használt hozott jogcímek változatlanul megmaradtak:";
    for (const auto& [code, name] : kept) done += "\r" + Q(code) + " " + Q(name);
    ui::MessageBox(how.caption, done, ui::Icon::Information, ui::Ok);
    return true;
}

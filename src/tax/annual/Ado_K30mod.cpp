/*
 * Saves the K30 records typed in the grid editor only when their employee code names an employee.
 * The code is checked once before the row-29 sums are recomputed and once more inside the post's
 * lock. K30PostDolgozoval adds its own check to the table's WhilePostLocked hook only for the
 * duration of one Post, then puts the previous hook back.
 */
#include "tax/annual/Ado_K30mod.h"

#include <functional>

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/ScopeGuard.h"
#include "platform/ui/DatasetGrid.h"
#include "platform/ui/Dialogs.h"
#include "tax/annual/Ado_K30ossz.h"

namespace {

void NincsDolgozo() {
    ui::ShowMessage(QStringLiteral("Ilyen Törzsszámú dolgozó nem létezik!\rA tétel így nem vihető fel!"));
}

}  // namespace

bool K30DolgozoLetezik(db::Dataset& record, const std::string& codeField) {
    if (DM1->TableDolgozo->Locate("DG_TORZSSZAM", record.FieldByName(codeField).AsString())) return true;
    NincsDolgozo();
    return false;
}

bool K30PostDolgozoval(db::Table& t, const std::string& codeField) {
    // Torolve is private to this function, so only this lookup failure is caught below; any other
    // exception from Post reaches the caller.
    struct Torolve {};
    const std::function<void()> was = t.WhilePostLocked;
    t.WhilePostLocked = [&t, &codeField, was] {
        // A hook already installed still runs, and it runs before this lookup.
        if (was) was();
        if (!db::StoredRowWith(*DM1->TableDolgozo, "DG_TORZSSZAM", t.FieldByName(codeField).Value()))
            throw Torolve{};
    };
    // The previous hook is restored whether Post returns, throws Torolve or throws anything else.
    os::ScopeGuard back([&t, &was] { t.WhilePostLocked = was; });
    try {
        t.Post();
    } catch (const Torolve&) {
        NincsDolgozo();  // told once the table is free again
        return false;
    }
    return true;
}

TAdo_K30modForm::TAdo_K30modForm(QWidget* parent) : TGridEditor(parent) {
    Member m;
    m.table = &TDM1::TableK30;
    m.source = &TDM1::DataSourceK30;
    m.objectName = "Ado_K30modForm";
    m.caption = QStringLiteral("Adó/K30 Módosítás");
    m.codeFields = {"K30_DGTORZSSZAM"};
    m.codeWritableWhileInserting = true;
    m.nameField = "K30_szarmDGNEV";
    m.newRecord = NewRecord::Insert;
    m.insKey = true;
    Build(std::move(m));
}

void TAdo_K30modForm::PostRecord() {
    DBGrid1->CommitEditor();
    // The grid editor is committed first so the check and the sums read what was typed.
    if (!K30DolgozoLetezik(Table(), "K30_DGTORZSSZAM")) return;
    K30Sor29Szamit(Table());
    K30PostDolgozoval(Table(), "K30_DGTORZSSZAM");
}

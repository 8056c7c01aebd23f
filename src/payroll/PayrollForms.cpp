/*
 * Building pieces shared by the payroll and brought-forward forms: a margin-free inner page placed
 * in the form's grid, a wrapper that turns handler exceptions into error boxes, and the factory of
 * the two-digit month edit.
 */
#include "payroll/PayrollForms.h"

#include <QGridLayout>

#include "controls/EditKinds.h"
#include "controls/NumEdits.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"

QWidget* InnerPage(QWidget* form, ui::Cell cell) {
    auto* page = new QWidget(form);
    ui::PageGrid(page)->setContentsMargins(0, 0, 0, 0);
    ui::PageGrid(form)->addWidget(page, cell.row, cell.column, cell.rowSpan, cell.columnSpan);
    return page;
}

void Guarded(const std::function<void()>& handler) {
    try {
        // Only std::exception types are caught; a db::AbortError is swallowed silently, and
        // anything else is shown with its what() text.
        handler();
    } catch (const db::AbortError&) {
    } catch (const std::exception& e) {
        ui::MessageBox(ui::ApplicationTitle(), QString::fromUtf8(e.what()), ui::Icon::Error, ui::Ok);
    }
}

QWidget* MakeMonthEdit(const ui::ControlDecl&, const ui::KindContext& context) {
    auto* e = new TCurrencyEdit(context.parent);
    e->SetDecimalPlaces(0);
    e->SetDisplayFormat(QStringLiteral("00"));
    e->SetMaxLength(2);
    e->SetMinValue(1);
    e->SetMaxValue(12);
    // Starts at 1, so the edit always holds a valid month before anything is typed.
    e->SetValue(1);
    // A month typed out of range is refused, not taken as the nearer one: a
    // slip of 13 would run or bring forward December.
    e->CheckOnExit = true;
    e->RangeError = QStringLiteral("Ilyen hónap nem létezik!");
    e->setFixedWidth(48);
    ConnectComboEdit(e, context.events);
    return e;
}

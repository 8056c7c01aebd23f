/*
 * Shows one dataset field of the current record as text in a QLabel or QLineEdit. The constructor
 * attaches the link and fills the control, and the destructor detaches it. TypedFieldText takes
 * digit groups out of text typed for a number field.
 */
#include "platform/ui/FieldLink.h"

#include <QLabel>
#include <QLineEdit>

#include "platform/os/NumberFormat.h"

namespace ui {

FieldLink::FieldLink(QWidget* control, db::Dataset* dataset, std::string field)
    : control_(control), field_(std::move(field)) {
    // Attaching comes first: Text reads LinkedDataSet, so with a null dataset the control is left
    // blank.
    if (dataset) dataset->AttachLink(this);
    Refresh();
}

FieldLink::~FieldLink() {
    if (LinkedDataSet()) LinkedDataSet()->DetachLink(this);
}

QString FieldLink::Text() const {
    db::Dataset* ds = LinkedDataSet();
    // No record to read gives empty text, as does an unknown field name.
    if (!ds || !ds->Active() || ds->IsEmpty()) return {};
    db::Field* f = ds->FindField(field_);
    return f ? QString::fromStdString(f->AsString()) : QString();
}

void FieldLink::Refresh() {
    if (!control_) return;
    const QString text = Text();
    // A control of any other type is left as it is.
    if (auto* label = qobject_cast<QLabel*>(control_))
        label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(control_))
        edit->setText(text);
}

std::string TypedFieldText(const db::Field& field, const std::string& typed) {
    return db::IsNumberType(field.DataType()) ? os::WithoutDigitGroups(typed) : typed;
}

}  // namespace ui

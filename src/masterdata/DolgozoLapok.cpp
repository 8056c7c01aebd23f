/*
 * Helpers for printed employee and company sheets: trimmed field text, joined address lines,
 * dotted fill-in lines and signature blocks. LapSorok stacks caption and value rows down a band
 * from a running y position and grows the band's height to its lowest row. Mellette places a
 * second caption and value beside the row that Sor added last.
 */
#include "masterdata/DolgozoLapok.h"

#include <algorithm>
#include <cmath>

#include "core/DataModule1.h"
#include "core/ListaKeret.h"
#include "platform/db/Table.h"
#include "platform/report/Report.h"

QString LapMezo(db::Dataset& dataset, const char* field) {
    return QString::fromStdString(dataset.FieldByName(field).AsString()).trimmed();
}

QString DolgozoCimSor(db::Dataset& employee) {
    return CimOsszefuz(employee,
                       {"DG_KOZTER", "DG_KOZTERJEL", "DG_HAZSZ", "DG_EPULET", "DG_EMELET", "DG_AJTO"})
        .trimmed();
}

QString CegCimSor() {
    return CimOsszefuz(*DM1->TableCegek, {"CG_KOZTER", "CG_KOZTERJEL", "CG_HAZSZ", "CG_EPULET",
                                          "CG_LEPCSOHAZ", "CG_EMELET", "CG_AJTO"})
        .trimmed();
}

// The dot count is the width rounded down, at least one: 37.6 mm gives 37 dots and 0.4 mm gives 1.
QString PontozottSor(double width) {
    // A dot of the 10-point font is about a millimetre wide.
    return QString(std::max(1, int(std::floor(width))), u'.');
}

void Alairas(report::Band& band, double left, double top, double width, const QString& caption) {
    // The dots fill 80% of the box, so a 60 mm signature gets 48 centred dots, with the caption 5
    // mm below.
    band.Label(left, top, width, PontozottSor(width * 0.8), report::Align::Center);
    band.Label(left, top + 5, width, caption, report::Align::Center);
}

LapSorok::LapSorok(report::Band& band, double top, double captionLeft, double valueLeft)
    : band_(band), y_(top), captionLeft_(captionLeft), valueLeft_(valueLeft) {}

void LapSorok::Blokk(const QString& title) {
    band_.Label(0, y_, 190, title).Bold();
    y_ += kSor;
    band_.Height = std::max(band_.Height, y_);
}

void LapSorok::Sor(const QString& caption, const Ertek& value) { Sor(caption, std::vector<Ertek>{value}); }

void LapSorok::Sor(const QString& caption, const std::vector<Ertek>& lines) {
    // The row's top and its first value are kept for Mellette, and an empty list still advances
    // one row.
    rowTop_ = y_;
    rowValue_ = nullptr;
    band_.Label(captionLeft_, y_, valueLeft_ - captionLeft_, caption);
    for (const Ertek& line : lines) {
        // A long name or address shrinks, or takes more lines and moves the rows below.
        report::Control& c = band_.Computed(valueLeft_, y_, 190 - valueLeft_, line).Shrink();
        if (!rowValue_) rowValue_ = &c;
        y_ += kSor;
    }
    if (lines.empty()) y_ += kSor;
    band_.Height = std::max(band_.Height, y_);
}

void LapSorok::Pontozott(const QString& caption, double width) {
    // Without a width, the dots run to 10 mm before the band's 190 mm edge: with values at 50 mm,
    // that is 130 dots.
    const QString dots = PontozottSor(width > 0 ? width : 190 - valueLeft_ - 10);
    Sor(caption, [dots] { return dots; });
}

void LapSorok::Mellette(double left, const QString& caption, const Ertek& value, double valueLeft) {
    // The row's first value is narrowed to end 2 mm before the new caption, at least 1 mm wide: a
    // value starting at 50 mm with the caption at 120 gets 68 mm.
    if (rowValue_) rowValue_->Width = std::max(1.0, left - 2 - rowValue_->Left);
    band_.Label(left, rowTop_, valueLeft - left, caption);
    // It sits on the row Sor already counted, so neither y nor the band height changes.
    band_.Computed(valueLeft, rowTop_, 190 - valueLeft, value).Shrink();
}

void LapSorok::Kihagy(double mm) {
    y_ += mm;
    band_.Height = std::max(band_.Height, y_);
}

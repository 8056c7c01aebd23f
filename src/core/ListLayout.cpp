/*
 * Holds the pieces the list layouts share: number-to-text formatting, a checked 64-bit total and a
 * checked narrowing to 32 bits, the greedy banknote split, address joining and its width, the
 * common page header, parameter lines and dataset-backed columns. Header, parameter and column
 * values are Computed controls whose lambdas run when the page prints. They read DM1's tables,
 * captured parameter objects or a captured dataset pointer, so those objects must outlive the
 * report. CegKod, LocateCompany and PayrollRowsOf act on DM1's payroll and company tables.
 */
#include "core/ListLayout.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/ListForm.h"
#include "core/StartValues.h"
#include "core/TableLayouts.h"
#include "core/helpers/ParameterCodes.h"
#include "core/helpers/SegedUnit.h"
#include "core/helpers/TypedDate.h"
#include "platform/db/Table.h"
#include "platform/ui/QtString.h"

QString SzamSzoveg(double value) {
    // Negative zero compares equal to 0 and also prints "0", never "-0".
    if (value == 0 || std::isnan(value)) return QStringLiteral("0");
    // A whole amount below 10^15 prints as its integer does; the 15-digit
    // form would work its digits out in big-number arithmetic, for every
    // amount of a list.
    if (std::abs(value) < 1e15 && value == std::trunc(value))
        return QString::number(static_cast<long long>(value));
    // Amounts too large for the integer path, and fractions, use 15 significant digits, e.g.
    // 1234.5 gives "1234.5".
    return QString::number(value, 'g', 15);
}

QString SzamSzoveg(double value, int places) {
    // NaN goes straight to the one-argument form, which prints "0", without being rounded.
    if (std::isnan(value)) return SzamSzoveg(value);
    return SzamSzoveg(static_cast<double>(KerekitN(places, value)));
}

void AmountTotal::Add(long long amount) {
    long long sum = 0;
    // The builtin reports a wrap instead of wrapping silently; value_ keeps its old total when
    // this throws.
    if (__builtin_add_overflow(value_, amount, &sum)) throw std::overflow_error("Integer overflow");
    value_ = sum;
}

int ToInt32(long long value) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw std::overflow_error("Integer overflow");
    return static_cast<int>(value);
}

std::array<long long, 14> CimletBontas(long long amount) {
    std::array<long long, 14> counts{};
    long long rest = amount;
    // Greedy by descending denomination, e.g. 37850 gives one each of 20000, 10000, 5000, 2000,
    // 500, 200, 100 and 50. The last denomination is 1, so rest always ends at 0.
    for (size_t i = 0; i < kCimletek.size(); ++i) {
        counts[i] = rest / kCimletek[i];
        rest -= counts[i] * kCimletek[i];
    }
    return counts;
}

QString CimOsszefuz(db::Dataset& dataset, const std::vector<std::string>& fields) {
    QStringList parts;
    for (const std::string& f : fields) parts << Q(dataset.FieldByName(f).AsString()).trimmed();
    return parts.join(u' ');
}

int CimHossz(const std::string& table, const std::vector<std::string>& fields) {
    const TableLayout* layout = FindTableLayout(table);
    if (!layout) throw std::logic_error("no table layout " + table);
    // One blank per gap between fields, e.g. sizes 4, 20 and 30 give 2 + 54 = 56; no fields gives
    // 0.
    int size = fields.empty() ? 0 : int(fields.size()) - 1;
    for (const std::string& f : fields) {
        const FieldLayout* field = layout->Field(f);
        if (!field) throw std::logic_error("no field " + table + "." + f);
        size += field->size;
    }
    return size;
}

void ListHeader::DatumMutat(bool on) const {
    // A header not built by AddListHeader leaves these null, so each is checked.
    if (QRLabelDatum) QRLabelDatum->Enabled = on;
    if (QRSysData2) QRSysData2->Enabled = on;
}

ListHeader AddListHeader(report::Band& band, const QString& title, bool shortName, double width) {
    using report::Align;
    // Positions are in mm. The rows sit at 0, 5 and 10, the rule at 15, and the title at 16 with
    // bottom 23. Right-hand items are placed from w, e.g. w = 190 puts the page number at 150–190.
    const double w = width;
    ListHeader h;
    band.Label(0, 0, 60, Q(ProgramCim));
    band.Label(40, 0, w - 80, Q(KeszitoSor), Align::Center);
    band.SysData(w - 40, 0, 40, report::SysKind::PageNumber, Align::Right, QStringLiteral("Lapszám : "));
    band.Label(0, 5, 25, QStringLiteral("Felhasználó :"));
    // The user name is looked up in the value-set table each time the band prints.
    band.Computed(25, 5, 120, [] {
        return Q(DM1->TableErtekkeszlet->Lookup("EK_TIPUS;EK_ERTEK", {"0", param::kUserName}, "EK_ERTEKCHAR")
                     .ToString());
    });
    // This shows the company table's current record, so the company must be located
    // (LocateCompany) before printing.
    band.Field(0, 10, 140, shortName ? "CG_RNEV" : "CG_NEV").From(*DM1->TableCegek);
    h.QRLabelDatum = &band.Label(w - 40, 10, 18, QStringLiteral("Dátum :"));
    h.QRSysData2 = &band.SysData(w - 22, 10, 22, report::SysKind::Date, Align::Right);
    band.HLine(0, 15, w);
    h.Title = &band.Label(0, 16, w, title, Align::Center).Size(14).Bold();
    h.bottom = 23;
    return h;
}

void ParamLines::Add(const QString& caption, std::function<QString()> value, double indent) const {
    // The value's width is right minus indent minus caption, e.g. 190 − 0 − 28 = 162 in
    // JogcimParamSorok.
    band_.Label(indent, y_, captionWidth_, caption);
    // A long name or address shrinks, or takes more lines and moves the
    // lines below.
    band_.Computed(indent + captionWidth_, y_, right_ - indent - captionWidth_, std::move(value)).Shrink();
    // y_ refers to the caller's variable, so the caller's y moves too; Add can be const because
    // only the referenced value changes.
    y_ += 5;
}

void JogcimParamSorok(report::Band& band, double& y, const JogcimParameterek& p) {
    const ParamLines line(band, y, 28, 190);
    line.Add(QStringLiteral("Hónap :"), p, &JogcimParameterek::honap);
    line.Add(QStringLiteral("Kifiz. dát. :"), p, &JogcimParameterek::kifizDat);
    line.Add(QStringLiteral("Munkahely :"), p, &JogcimParameterek::munkahely);
    line.Add(QStringLiteral("Dolgozó :"), p, &JogcimParameterek::dolgozo);
    line.Add(QStringLiteral("Jogcím :"), p, &JogcimParameterek::jogcim);
}

std::string CegKod() {
    // This takes the three characters at positions 9–11, e.g. "Szamfejt_001" gives "001"; names
    // shorter than 12 give empty.
    const std::string& name = DM1->TableSzamfejt->TableName;
    return name.size() >= 12 ? name.substr(9, 3) : std::string();
}

bool LocateCompany() {
    const std::string kod = CegKod();
    // An empty code never reaches Locate.
    return !kod.empty() && DM1->TableCegek->Locate("CG_KOD", kod);
}

void PayrollRowsOf(const std::string& employee) { DM1->TableSzamfejt->SetRange({db::Variant(employee)}); }

QString ColumnText(db::Dataset& dataset, const ListColumn& column) {
    db::Field& f = dataset.FieldByName(column.field);
    // A null value is blank in every format, so a missing amount does not print "0".
    if (f.IsNull()) return {};
    switch (column.format) {
        case ColumnFormat::Amount:
            return SzamSzoveg(f.AsFloat());
        case ColumnFormat::Date:
            return Q(DatumSzoveg(f.AsDateTime()));
        case ColumnFormat::Text:
            break;
    }
    return Q(f.AsString());
}

report::Control& AddColumnValue(report::Band& detail, double top, db::Dataset& dataset,
                                const ListColumn& column) {
    // The pointer is captured rather than the record, so each printed row reads the dataset's
    // current record at that moment.
    db::Dataset* ds = &dataset;
    report::Control& value = detail.Computed(
        column.left, top, column.width, [column, ds] { return ColumnText(*ds, column); }, column.align);
    // Only text columns shrink; amounts and dates keep their single-line width.
    if (column.format == ColumnFormat::Text) value.Shrink();
    return value;
}

void AddColumns(report::Band& header, double top, report::Band& detail, db::Dataset& dataset,
                const std::vector<ListColumn>& columns) {
    for (const ListColumn& c : columns) {
        header.Label(c.left, top, c.width, c.caption, c.align).Bold();
        // Values go at the top of the detail band; only the captions use `top`.
        AddColumnValue(detail, 0, dataset, c);
    }
}

QString RangeText(const ListForm& form, const QString& from, const QString& to) {
    // Text trims both ends, so padded mask edits give e.g. "1 - 99".
    return form.Text(from) + " - " + form.Text(to);
}

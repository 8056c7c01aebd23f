/*
 * Numeric line edits whose separators come from the default QLocale. Typed and pasted text is
 * normalised to a single decimal separator without grouping, converted with strtod and limited to
 * MinValue..MaxValue. While focused the edit holds the plain number, optionally regrouped as it is
 * typed; on leaving, the text is checked and rewritten from the stored value. Unfocused, the edit
 * paints the value through the DisplayFormat picture. TCurrencyEdit only swaps in a currency
 * picture built from the locale and drops the button.
 */
#include "controls/NumEdits.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cmath>

#include "controls/ControlUtils.h"
#include "platform/os/NumberFormat.h"

namespace {

QChar DecimalSep() { return QLocale().decimalPoint().at(0); }
QChar ThousandSep() { return QLocale().groupSeparator().at(0); }
bool IsBlank(QChar c) { return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F); }

QString Grouped(const QString& digits, QChar separator) {
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit that starts a group of three counted from the right:
        // "1234567" with ' ' gives "1 234 567".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

}  // namespace

QString FormatFloat(const QString& format, double value) {
    return FormatFloat(format, value, DecimalSep(), ThousandSep());
}

QString FormatFloat(const QString& format, double value, QChar decimalSep, QChar thousandSep) {
    return QString::fromStdString(os::FormatFloat(
        format.toStdString(), value, QString(decimalSep).toStdString(), QString(thousandSep).toStdString()));
}

// --- TCustomNumEdit ----------------------------------------------------------------

namespace {

// "CEDITBMP": two 14 x 12 images of a small calculator, normal and disabled.
QPixmap NumEditGlyph() {
    static const QPixmap glyph = [] {
        QImage img(28, 12, QImage::Format_RGB32);
        img.fill(QColor(255, 0, 255));
        QPainter p(&img);
        for (int i = 0; i < 2; ++i) {
            const int x0 = i * 14 + 3;
            p.fillRect(x0, 1, 8, 10, i == 0 ? QColor(0, 0, 0) : QColor(128, 128, 128));
            p.fillRect(x0 + 1, 2, 6, 2, i == 0 ? QColor(0, 255, 0) : QColor(192, 192, 192));
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) img.setPixel(x0 + 1 + c * 2, 5 + r * 2, qRgb(255, 255, 255));
        }
        return QPixmap::fromImage(img);
    }();
    return glyph;
}

}  // namespace

TCustomNumEdit::TCustomNumEdit(QWidget* parent) : TCustomComboEdit(parent) {
    SetMaxLength(0);
    // A virtual call made in a constructor reaches this class's StandardDisplayFormat, so
    // subclasses must apply theirs again in their own constructors.
    ApplyStandardDisplayFormat();
    setAlignment(Qt::AlignLeft);
    RefreshEditText();
    SetGlyphKind(gkDefault);
    SetButtonWidth(20);
}

QPixmap TCustomNumEdit::DefaultButtonGlyph() const { return NumEditGlyph(); }

QString TCustomNumEdit::EditText() const { return text(); }

void TCustomNumEdit::SetMaxLength(int n) { setMaxLength(n > 0 ? n : 32767); }

QString TCustomNumEdit::NormaliseNumberText(const QString& text) const {
    const QChar dec = DecimalSep(), thou = ThousandSep();
    QString s = text;
    while (s.startsWith(u' ')) s.remove(0, 1);
    while (s.endsWith(u' ')) s.chop(1);
    // Grouping is removed only when the two separators differ; where the thousand separator is a
    // blank, every kind of space is removed, since a plain one is what gets typed.
    if (dec != thou) {
        s.remove(thou);
        // Where thousands are grouped with a no-break space, people type a blank.
        if (IsBlank(thou))
            for (QChar blank : {QChar(u' '), QChar(0x00A0), QChar(0x202F)}) s.remove(blank);
    }
    // Both '.' and ',' then mean the decimal separator unless one of them groups thousands: with
    // ',' as decimal and a no-break space grouping, " 1 234.5 " becomes "1234,5".
    if (dec != u'.' && thou != u'.') s.replace(u'.', dec);
    if (dec != u',' && thou != u',') s.replace(u',', dec);
    // An empty text and a lone minus read as zero, so a cleared edit converts without error.
    if (s.isEmpty()) return QStringLiteral("0");
    if (s == "-") return QStringLiteral("-0");
    return s;
}

double TCustomNumEdit::Convert(const QString& normalised) const {
    QString s = normalised;
    s.replace(DecimalSep(), u'.');
    const QByteArray bytes = s.toLatin1();
    char* end = nullptr;
    const double v = std::strtod(bytes.constData(), &end);
    // strtod must consume the whole text, and any 'x' or 'n' is refused, which keeps out the
    // hexadecimal, "nan" and "inf" forms strtod would accept.
    if (bytes.isEmpty() || end != bytes.constData() + bytes.size() || s.contains(u' ') || !std::isfinite(v) ||
        s.contains(u'x', Qt::CaseInsensitive) || s.contains(u'n', Qt::CaseInsensitive))
        throw NumberConversionError(
            ("'" + normalised + "' is not a valid floating point value").toStdString());
    return v;
}

bool TCustomNumEdit::ValidFloatText(const QString& text, double& value) const {
    if (!AllCharsIn(text, QStringLiteral("+-0123456789Ee") + DecimalSep())) return false;
    try {
        value = Convert(text.left(63));
        return true;
    } catch (const NumberConversionError&) {
        return false;
    }
}

double TCustomNumEdit::ClampToRange(double v, bool raise) const {
    double r = v;
    // MaxValue above MinValue limits both ways. MaxValue below MinValue with one bound at zero
    // limits one side only: MinValue 1 and MaxValue 0 raise 0.5 to 1 and keep 1000. Equal bounds,
    // such as the default 0 and 0, limit nothing.
    if (maxValue_ > minValue_) {
        r = v < minValue_ ? minValue_ : (v > maxValue_ ? maxValue_ : v);
    } else if (maxValue_ < minValue_) {
        if (maxValue_ == 0) {
            if (v < minValue_) r = minValue_;
        } else if (minValue_ == 0) {
            if (v > maxValue_) r = maxValue_;
        }
    }
    // With `raise`, any value the limits would change is an error, reported with RangeError or
    // with the bounds printed to DecimalPlaces decimals.
    if (raise && r != v)
        throw NumberConversionError(
            (!RangeError.isEmpty() ? RangeError
                                   : QString::asprintf("Value must be between %.*f and %.*f", decimalPlaces_,
                                                       minValue_, decimalPlaces_, maxValue_))
                .toStdString());
    return r;
}

QString TCustomNumEdit::GroupThousands(const QString& text, bool on) const {
    if (!on) return text;
    QString sign;
    QString s = text;
    // The sign is set aside and only the integer part is grouped, with the fraction and exponent
    // appended unchanged: "-1234567,5" gives "-1 234 567,5" with ',' as decimal and ' ' grouping.
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        sign = s.left(1);
        s.remove(0, 1);
    }
    qsizetype end = s.size();
    for (qsizetype i = 0; i < s.size(); ++i)
        if (s[i] == DecimalSep() || s[i] == u'E' || s[i] == u'e') {
            end = i;
            break;
        }
    return sign + Grouped(s.left(end), ThousandSep()) + s.mid(end);
}

void TCustomNumEdit::RefreshEditText() {
    // DecimalPlaces 2 gives the picture "0.##" and 0 gives "0"; a zero value with ZeroEmpty set
    // shows as an empty text.
    const QString format = decimalPlaces_ > 0 ? "0." + QString(decimalPlaces_, u'#') : QStringLiteral("0");
    setText(value_ == 0 && zeroEmpty_ ? QString() : FormatFloat(format, value_));
}

QString TCustomNumEdit::FormattedDisplayText() const { return FormatFloat(displayFormat_, value_); }

bool TCustomNumEdit::AcceptsKey(QChar c) const {
    // The key is judged on the text it would produce: the selection replaced by it, or it inserted
    // at the caret, then normalised.
    QString s = EditText();
    int start = hasSelectedText() ? selectionStart() : cursorPosition();
    if (hasSelectedText()) s.remove(start, selectedText().size());
    s.insert(start, c);
    s = NormaliseNumberText(s);
    const qsizetype dot = s.indexOf(DecimalSep());
    if (dot >= 0) {
        qsizetype e = s.indexOf(u'E', dot, Qt::CaseInsensitive);
        if (e < 0) e = s.size();
        // More fraction digits than DecimalPlaces, counted from the decimal separator to an
        // exponent or the end, refuse the key: with 2 places, '4' after "1,23" is refused.
        if (e - dot - 1 > decimalPlaces_) return false;
    }
    double v;
    if (!ValidFloatText(s, v)) return false;
    // A range that is wholly non-negative refuses any key that makes the value negative.
    if (minValue_ >= 0 && maxValue_ > 0 && v < 0) return false;
    return true;
}

void TCustomNumEdit::ParseIntoValue() {
    value_ = ClampToRange(Convert(NormaliseNumberText(EditText())), false);
}

double TCustomNumEdit::Value() {
    try {
        ParseIntoValue();
    } catch (const std::exception&) {
        value_ = minValue_;
    }
    return value_;
}

void TCustomNumEdit::SetValue(double value) {
    value_ = ClampToRange(value, false);
    RefreshEditText();
    update();
}

void TCustomNumEdit::SetText(const QString& text) {
    value_ = ClampToRange(Convert(NormaliseNumberText(text)), false);
    RefreshEditText();
    update();
}

void TCustomNumEdit::SetMinValue(double v) {
    if (v == minValue_) return;
    minValue_ = v;
    // Re-clamps and rewrites the current value under the new bound.
    SetValue(value_);
}

void TCustomNumEdit::SetMaxValue(double v) {
    if (v == maxValue_) return;
    maxValue_ = v;
    SetValue(value_);
}

void TCustomNumEdit::SetDecimalPlaces(int n) {
    decimalPlaces_ = n;
    RefreshEditText();
}

void TCustomNumEdit::SetDisplayFormat(const QString& format) {
    displayFormat_ = format;
    update();
}

void TCustomNumEdit::SetZeroEmpty(bool on) {
    zeroEmpty_ = on;
    RefreshEditText();
}

void TCustomNumEdit::SetAlignment(Qt::Alignment a) {
    alignment_ = a;
    // alignment_ always governs unfocused painting; the line edit itself uses it only while
    // FormatOnEditing is on and stays left-aligned otherwise.
    if (formatOnEditing_) setAlignment(a);
    update();
}

void TCustomNumEdit::SetFormatOnEditing(bool on) {
    formatOnEditing_ = on;
    setAlignment(on ? alignment_ : Qt::AlignLeft);
    if (!hasFocus()) return;
    if (on) {
        RegroupWhileTyping();
    } else {
        try {
            // Turning formatting off while focused takes the typed value if it converts, keeping
            // the stored value if it does not, and shows it again ungrouped.
            ParseIntoValue();
        } catch (const std::exception&) {
        }
        SetTextQuietly(text());
        RefreshEditText();
    }
}

void TCustomNumEdit::RegroupWhileTyping() {
    const QString t = text();
    // Empty and lone-minus texts are left as typed, since normalising would turn them into "0" and
    // "-0".
    if (t.isEmpty() || t == "-") return;
    // Grouping adds separators before the caret, so the caret keeps its distance from the end:
    // "1234" with the caret at the end becomes "1 234" with the caret at 5. Grouping applies only
    // when DisplayFormat holds a ','.
    const int fromEnd = int(t.size()) - cursorPosition();
    SetTextQuietly(GroupThousands(NormaliseNumberText(t), displayFormat_.contains(u',')));
    setCursorPosition(std::max(0, int(text().size()) - fromEnd));
}

void TCustomNumEdit::Change() {
    // formatting_ is set while DoEnter and DoExit rewrite the text, so those rewrites are not
    // regrouped here.
    if (formatOnEditing_ && hasFocus() && !formatting_) RegroupWhileTyping();
    TCustomComboEdit::Change();
}

void TCustomNumEdit::KeyPress(QChar& c) {
    // Either '.' or ',' types the decimal separator, unless that key is the locale's thousand
    // separator.
    if ((c == u'.' || c == u',') && c != ThousandSep()) c = DecimalSep();
    TCustomComboEdit::KeyPress(c);
    if (c.isNull()) return;
    if (c >= u' ' && !AcceptsKey(c)) {
        if (BeepOnError) DefaultBeep();
        c = QChar();
    } else if (c == QChar(27)) {
        // Back to the stored value; Esc still goes on to the form.
        RefreshEditText();
        if (DirectInput()) selectAll();
    }
}

void TCustomNumEdit::keyPressEvent(QKeyEvent* e) {
    // A paste bypasses the KeyPress filter, so the pasted text is converted afterwards, and the
    // previous text comes back when it is not a number.
    if (e->matches(QKeySequence::Paste)) {
        if (!DirectInput() || ReadOnly()) return;
        const QString old = text();
        QLineEdit::keyPressEvent(e);
        try {
            ParseIntoValue();
        } catch (const std::exception&) {
            setText(old);
            selectAll();
            setFocus();
            if (BeepOnError) DefaultBeep();
        }
        return;
    }
    TCustomComboEdit::keyPressEvent(e);
}

void TCustomNumEdit::DoEnter(Qt::FocusReason reason) {
    formatting_ = true;
    // On entry the stored value is written as plain text; formatting_ keeps Change from regrouping
    // it before the optional regroup below.
    RefreshEditText();
    formatting_ = false;
    if (formatOnEditing_) RegroupWhileTyping();
    TCustomComboEdit::DoEnter(reason);
}

bool TCustomNumEdit::DoExit() {
    try {
        // With CheckOnExit, a text outside the range is an error instead of being limited
        // silently; any error keeps the focus and refuses the exit.
        if (CheckOnExit) ClampToRange(Convert(NormaliseNumberText(EditText())), true);
        ParseIntoValue();
    } catch (const NumberConversionError& e) {
        if (DirectInput()) selectAll();
        setFocus();
        ShowError(QString::fromStdString(e.what()));
        return false;
    }
    formatting_ = true;
    RefreshEditText();
    formatting_ = false;
    setCursorPosition(0);
    return true;
}

void TCustomNumEdit::paintEvent(QPaintEvent* e) {
    if (hasFocus() && !PopupVisible()) {
        QLineEdit::paintEvent(e);
        return;
    }
    // Unfocused: the value in DisplayFormat ("05" for a month field holding 5).
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    // The value is drawn in the contents rectangle minus the button and 2 pixels on each side,
    // aligned horizontally by alignment_ and centred vertically.
    r.setRight(r.right() - ButtonWidth());
    r.adjust(2, 0, -2, 0);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(r, int(alignment_ & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, FormattedDisplayText());
}

// --- TCurrencyEdit ----------------------------------------------------------------

TCurrencyEdit::TCurrencyEdit(QWidget* parent) : TCustomNumEdit(parent) {
    // The base constructor's call applied the base picture; this call applies the currency
    // picture.
    ApplyStandardDisplayFormat();
    SetButtonWidth(0);
}

QString TCurrencyEdit::StandardDisplayFormat() const {
    const QLocale locale;
    QString symbol = locale.currencySymbol();
    // A ',' or '.' in the symbol is wrapped in quotes before the symbol enters the picture.
    symbol.replace(",", "','").replace(".", "'.'");
    const QString sample = locale.toCurrencyString(1.0);
    const QString number = ",0.00";
    QString positive;
    // Where the locale's sample for 1 places the symbol, and whether a space separates them,
    // decide the picture. A sample with the number, a space and then the symbol gives ",0.00 "
    // plus the symbol, and the negative part repeats it after ";-".
    if (sample.startsWith(locale.currencySymbol()))
        positive = symbol + (sample.at(locale.currencySymbol().size()) == u' ' ? " " : "") + number;
    else
        positive = number + (sample.contains(" " + locale.currencySymbol()) ? " " : "") + symbol;
    return positive + ";-" + positive;
}

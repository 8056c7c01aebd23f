/*
 * Implements a line edit with an embedded button that either runs a handler or toggles a drop-down
 * popup, plus a date edit built on top of it. The button sits in a child container pinned to the
 * right edge, and text margins reserve its width. Opening the popup loads the current text into
 * it, places it below or above the edit and installs an application-wide event filter. Closing
 * removes the filter, reads the value and, if accepted, passes it through ConfirmPopupValue and
 * TakePopupValue. Keys go first through the overridable KeyDown and KeyPress hooks, and the date
 * edit checks its text against a date format and input mask when focus leaves it.
 */
#include "controls/ComboEdits.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyle>
#include <cmath>

#include "controls/ControlUtils.h"
#include "controls/DatePicker.h"
#include "controls/DateUtil.h"
#include "controls/PopupWindow.h"
#include "platform/ui/Dialogs.h"

// --- TEditButton -----------------------------------------------------------------

TEditButton::TEditButton(TCustomComboEdit* edit, QWidget* parent) : TFlatSpeedButton(parent), edit_(edit) {}

// When the popup is open, a left press closes it and accepts its value. Otherwise the press gives
// focus to the edit if the edit takes tab focus, is enabled and lacks focus. The base handler
// still runs so the button's pressed state updates.
void TEditButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && edit_->PopupVisible()) {
        // The press that closes the popup accepts its value; the click that
        // follows must not open it again.
        edit_->ClosePopup(true);
        // Click consumes this flag, so exactly one click is swallowed.
        noAction_ = true;
    } else if (e->button() == Qt::LeftButton && edit_->focusPolicy() & Qt::TabFocus && edit_->isEnabled() &&
               !edit_->hasFocus()) {
        edit_->setFocus(Qt::MouseFocusReason);
    }
    TFlatSpeedButton::mousePressEvent(e);
}

// Swallows the single click that follows a press which closed the popup, then clears the flag so
// the next click works normally.
void TEditButton::Click() {
    if (noAction_) {
        noAction_ = false;
        return;
    }
    TFlatSpeedButton::Click();
}

// Unless the button is pressed, draws two vertical lines in the Button and Light colours at its
// left edge, which separate the button from the text.
void TEditButton::paintEvent(QPaintEvent* e) {
    TFlatSpeedButton::paintEvent(e);
    if (State() == bsDown) return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::Button));
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(1, 0, 1, height() - 1);
}

// Example: edit at (100,500) sized 80x21, popup 150x200, screen (0,0) 1024x600. Below the edit
// gives y=521, and 521+200 > 600, so y=500-200=300. With left alignment x=100, and 100+150 fits,
// so x stays 100. With right alignment x=180-150=30.
QPoint PopupPosition(const QRect& edit, const QSize& popup, const QRect& screen, TPopupAlign align) {
    const int editRight = edit.left() + edit.width();
    const int editBottom = edit.top() + edit.height();
    const int screenRight = screen.left() + screen.width();
    int y = editBottom;
    // Flips above the edit when the popup would overflow the bottom; nothing checks that it fits
    // above.
    if (y + popup.height() > screen.top() + screen.height()) y = edit.top() - popup.height();
    int x;
    if (align == epaRight) {
        x = editRight - popup.width();
        if (x < screen.left()) x = edit.left();
    } else {
        x = edit.left();
        if (x + popup.width() > screenRight) x = editRight - popup.width();
    }
    // The final clamp keeps the popup horizontally on screen whichever alignment was chosen.
    if (x < screen.left())
        x = screen.left();
    else if (x + popup.width() > screenRight)
        x = screenRight - popup.width();
    return {x, y};
}

// --- TCustomComboEdit --------------------------------------------------------------

TCustomComboEdit::TCustomComboEdit(QWidget* parent) : QLineEdit(parent) {
    // Default height is 21, and the button and its container start at 21x17; PlaceButton then fits
    // them to the frame.
    resize(width(), 21);
    container_ = new QWidget(this);
    button_ = new TEditButton(this, container_);
    button_->OnClick = [this] { ButtonClicked(); };
    container_->resize(21, 17);
    button_->resize(21, 17);
    // Text changes go through Change, so formatting and an open popup can suppress OnChange.
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
    PlaceButton();
}

// The filter is installed only while the popup is open, so it is removed only then.
TCustomComboEdit::~TCustomComboEdit() {
    if (popupVisible_) qApp->removeEventFilter(this);
}

// With an input mask, the displayed text includes the mask's blank characters.
QString TCustomComboEdit::Text() const { return displayText(); }

void TCustomComboEdit::SetText(const QString& text) { setText(text); }

// Setting formatting_ keeps Change from firing OnChange; restoring the previous value keeps nested
// quiet calls intact.
void TCustomComboEdit::SetTextQuietly(const QString& text) {
    const bool old = formatting_;
    formatting_ = true;
    setText(text);
    formatting_ = old;
}

void TCustomComboEdit::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    ApplyDirectInput();
}

void TCustomComboEdit::SetDirectInput(bool on) {
    directInput_ = on;
    ApplyDirectInput();
}

// The widget is locked when the control is read-only or direct input is off. readOnly_ stays
// separate, so unlocking after a popup restores the right state.
void TCustomComboEdit::ApplyDirectInput() { SetWindowReadOnly(readOnly_ || !directInput_); }

void TCustomComboEdit::SetWindowReadOnly(bool on) {
    // settingWindow_ tells changeEvent that this ReadOnlyChange is internal and must not overwrite
    // readOnly_.
    const QScopedValueRollback<bool> own(settingWindow_, true);
    setReadOnly(on);
}

// Reports 0 while the container is hidden, which keyPressEvent uses to ignore ClickKey.
int TCustomComboEdit::ButtonWidth() const { return container_->isVisibleTo(this) ? button_->width() : 0; }

void TCustomComboEdit::SetButtonWidth(int width) {
    // A width of 0 or 1 hides the button. Any other width as wide as the edit is ignored: on a
    // 100-pixel edit, 100 is rejected and 1 hides it.
    if (width >= this->width() && width > 1) return;  // never wider than the edit
    container_->setVisible(width > 1);
    if (width > 1) {
        container_->resize(width, container_->height());
        button_->resize(width, button_->height());
    }
    PlaceButton();
}

void TCustomComboEdit::SetGlyphKind(TGlyphKind kind) {
    glyphKind_ = kind;
    ApplyGlyph();
}

void TCustomComboEdit::SetGlyph(const QPixmap& glyph) {
    customGlyph_ = glyph;
    glyphKind_ = gkCustom;
    ApplyGlyph();
}

// The count is applied to the button only for custom glyphs, so built-in glyphs keep their own
// counts.
void TCustomComboEdit::SetNumGlyphs(int n) {
    customNumGlyphs_ = n;
    if (glyphKind_ == gkCustom) button_->SetNumGlyphs(n);
}

QString TCustomComboEdit::ButtonHint() const { return button_->toolTip(); }
void TCustomComboEdit::SetButtonHint(const QString& hint) { button_->setToolTip(hint); }

void TCustomComboEdit::ApplyGlyph() {
    switch (glyphKind_) {
        case gkCustom:
            button_->SetGlyph(customGlyph_);
            button_->SetNumGlyphs(customNumGlyphs_);
            break;
        // Widens the button to one glyph frame plus 6 pixels when that is larger. A 28-pixel glyph
        // with two frames gives 14+6=20, and max(20, 21) keeps 21.
        case gkDefault: {
            const QPixmap g = DefaultButtonGlyph();
            button_->SetGlyph(g);
            button_->SetNumGlyphs(DefaultNumGlyphs());
            if (!g.isNull() && ButtonWidth() > 1)
                SetButtonWidth(std::max(g.width() / DefaultNumGlyphs() + 6, ButtonWidth()));
            break;
        }
        case gkDropDown: {
            // Row r is drawn from x=r to 6-r, giving 7, 5, 3 and 1 pixels, a downward triangle.
            // The button then takes the style's scroll-bar width.
            QPixmap arrow(7, 4);
            arrow.fill(QColor(255, 0, 255));
            QPainter p(&arrow);
            p.setPen(Qt::black);
            for (int r = 0; r < 4; ++r) p.drawLine(r, r, 6 - r, r);
            p.end();
            button_->SetGlyph(arrow);
            button_->SetNumGlyphs(1);
            if (ButtonWidth() > 1) SetButtonWidth(style()->pixelMetric(QStyle::PM_ScrollBarExtent));
            break;
        }
        case gkEllipsis: {
            // Three 2x2 dots 4 pixels apart start at width/2-5. A 21-pixel button gives a 15-pixel
            // image with dots at x=2, 6 and 10.
            QPixmap dots(std::max(button_->width() - 6, 1), 4);
            dots.fill(Qt::white);
            QPainter p(&dots);
            for (int i = 0; i < 3; ++i) p.fillRect(dots.width() / 2 - 5 + i * 4, 1, 2, 2, Qt::black);
            p.end();
            button_->SetGlyph(dots);
            button_->SetNumGlyphs(1);
            break;
        }
    }
}

// A framed edit insets the button 2 pixels from the right, top and bottom. The right text margin
// of width+2 keeps typed text from running under the button.
void TCustomComboEdit::PlaceButton() {
    const int w = container_->width();
    if (hasFrame())
        container_->setGeometry(width() - w - 2, 2, w, height() - 4);
    else
        container_->setGeometry(width() - w, 0, w, height());
    button_->setGeometry(0, 0, w, container_->height());
    setTextMargins(0, 0, container_->isVisibleTo(this) ? w + 2 : 0, 0);
}

void TCustomComboEdit::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    PlaceButton();
}

void TCustomComboEdit::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) button_->setEnabled(isEnabled());
    // Locked or unlocked as a line edit: one flag, so that no closing
    // drop-down unlocks it and no button or key gets past it.
    if (e->type() == QEvent::ReadOnlyChange && !settingWindow_) SetReadOnly(isReadOnly());
    if (e->type() == QEvent::LayoutDirectionChange && popup_) popup_->setLayoutDirection(layoutDirection());
    QLineEdit::changeEvent(e);
}

// The button does nothing on a read-only control unless alwaysEnable_ is set.
void TCustomComboEdit::ButtonClicked() {
    if (!ReadOnly() || alwaysEnable_) ButtonAction();
}

// The click handler runs first, even when no popup exists; then the popup is toggled.
void TCustomComboEdit::ButtonAction() {
    if (OnButtonClick) OnButtonClick();
    if (!popup_) return;
    if (popupVisible_)
        ClosePopup(true);
    else
        OpenPopup(true);
}

// A replaced popup is closed without accepting and then deleted, so the edit owns whatever popup
// it holds.
void TCustomComboEdit::SetPopup(TPopupWindow* popup) {
    if (popupVisible_) ClosePopup(false);
    delete popup_;
    popup_ = popup;
    if (popup_) popup_->OnCloseUp = [this](bool accept) { ClosePopup(accept); };
}

void TCustomComboEdit::OpenPopup(bool disableEdit) {
    // Does nothing without a popup, on a read-only control or when the popup is already open.
    if (!popup_ || ReadOnly() || popupVisible_) return;
    const QRect edit(mapToGlobal(QPoint(0, 0)), size());
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QPoint at = PopupPosition(edit, popup_->size(), s->geometry(), PopupAlign);
    // Empty text becomes a null QVariant so the popup can tell that no value is set.
    LoadPopupValue(Text().isEmpty() ? QVariant() : QVariant(Text()));
    // PopupFocusReason makes focusInEvent skip DoEnter, so opening is not taken as entering the
    // field.
    if (isEnabled() && focusPolicy() != Qt::NoFocus) setFocus(Qt::PopupFocusReason);
    ShowPopupAt(at);
    popupVisible_ = true;
    if (disableEdit) SetWindowReadOnly(true);  // a read-only line edit shows no caret
    qApp->installEventFilter(this);
}

void TCustomComboEdit::ClosePopup(bool accept) {
    if (!popupVisible_) return;
    // The filter goes first and the value is read before hiding. popupVisible_ stays true until
    // the end, so text changes while the value is taken do not fire OnChange on their own.
    qApp->removeEventFilter(this);
    QVariant value = ReadPopupValue();
    HidePopupWindow();
    if (isEnabled() && focusPolicy() != Qt::NoFocus) setFocus(Qt::PopupFocusReason);
    ApplyDirectInput();
    update();
    // A popup value is applied only if confirmed and the control is writable and may be modified.
    if (accept && ConfirmPopupValue(value) && !ReadOnly() && EditCanModify()) {
        TakePopupValue(value);
        if (hasFocus() && directInput_) selectAll();
    }
    popupVisible_ = false;
}

void TCustomComboEdit::ShowPopupAt(const QPoint& origin) {
    popup_->move(origin);
    popup_->show();
}

void TCustomComboEdit::HidePopupWindow() { popup_->hide(); }

void TCustomComboEdit::TakePopupValue(const QVariant& value) {
    // An unchanged value does nothing. Otherwise SetText's own Change is suppressed because the
    // popup still counts as visible; popupVisible_ is then recomputed (false once hidden), so the
    // explicit Change fires OnChange once.
    if (value.toString() == Text()) return;
    SetText(value.toString());
    setModified(true);
    popupVisible_ = popup_ && popup_->isVisible();
    Change();
}

void TCustomComboEdit::LoadPopupValue(const QVariant& value) {
    if (popup_) popup_->SetValue(value);
}

// Without a popup, an empty string stands in for the value.
QVariant TCustomComboEdit::ReadPopupValue() const {
    return popup_ ? popup_->GetValue() : QVariant(QString());
}

bool TCustomComboEdit::eventFilter(QObject* watched, QEvent* event) {
    // A press anywhere but on the edit, its button or the popup cancels the
    // drop-down, as the window system's cancel-mode does.
    if (popupVisible_ && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        const bool ours =
            w == this || isAncestorOf(w) || (popup_ && (w == popup_ || popup_->isAncestorOf(w)));
        if (!ours) ClosePopup(false);
    }
    // Returns the base result, so the watched press is never consumed here.
    return QLineEdit::eventFilter(watched, event);
}

void TCustomComboEdit::mousePressEvent(QMouseEvent* e) {
    // A press on the edit while the popup is open only closes it; the press is not passed on.
    if (popupVisible_) {
        ClosePopup(false);
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void TCustomComboEdit::KeyDown(int& key, Qt::KeyboardModifiers mods) {
    if (OnKeyDown) OnKeyDown(key, mods);
}

void TCustomComboEdit::KeyPress(QChar& c) {
    // Enter accepts and Escape cancels. A null character tells keyPressEvent the key was used.
    if (popupVisible_ && (c == u'\r' || c == QChar(27))) {
        ClosePopup(c == u'\r');
        c = QChar();
        return;
    }
    if (OnKeyPress) OnKeyPress(c);
}

void TCustomComboEdit::keyPressEvent(QKeyEvent* e) {
    int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    KeyDown(key, mods);
    // KeyDown hooks set key to 0 to mark it handled, and the event is then consumed.
    if (key == 0) {
        e->accept();
        return;
    }
    // ClickKey is matched without the keypad modifier and only while the button is shown.
    if (ButtonWidth() > 0 && QKeyCombination(mods & ~Qt::KeypadModifier, Qt::Key(key)) == ClickKey) {
        if (!ReadOnly() || alwaysEnable_) ButtonAction();
        e->accept();
        return;
    }
    const QString text = e->text();
    // Only single-character input goes through KeyPress. A null result consumes the key, and a
    // replaced character is sent to the base class as a new event.
    if (text.size() == 1) {
        QChar c = text[0];
        KeyPress(c);
        if (c.isNull()) {
            e->accept();
            return;
        }
        if (c != text[0]) {
            QKeyEvent changed(e->type(), key, mods, QString(c));
            QLineEdit::keyPressEvent(&changed);
            e->setAccepted(changed.isAccepted());
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void TCustomComboEdit::Change() {
    // OnChange is held back while text is formatted or a popup is open.
    if (formatting_ || popupVisible_) return;
    if (OnChange) OnChange();
}

void TCustomComboEdit::DoEnter(Qt::FocusReason reason) {
    // Keyboard entry selects all the text; entry by mouse or on return from a popup keeps the
    // caret where it is.
    if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason && directInput_) selectAll();
    if (OnEnter) OnEnter();
}

void TCustomComboEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // Window activation and popup focus are not entering the field. exiting_ blocks entry while
    // DoExit moves focus.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason && !exiting_)
        DoEnter(e->reason());
}

void TCustomComboEdit::focusOutEvent(QFocusEvent* e) {
    if (popupVisible_ && e->reason() != Qt::PopupFocusReason) ClosePopup(false);
    QLineEdit::focusOutEvent(e);
    // Leaving the window or opening a menu is not leaving the field.
    if (exiting_ || e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    // exiting_ stays set during DoExit so its dialogs and setFocus calls do not recurse into
    // DoEnter or DoExit.
    exiting_ = true;
    const bool ok = DoExit();
    exiting_ = false;
    // When validation fails, focus returns to the edit and OnExit is not called.
    if (!ok) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    if (OnExit) OnExit();
}

void TCustomComboEdit::ShowError(const QString& message) {
    ui::MessageBox(ui::ApplicationTitle(), message, ui::Icon::Error, ui::Ok);
}

// --- TCustomDateEdit ---------------------------------------------------------------

namespace {

// "DEDITBMP": two 14 x 12 calendar images, normal and disabled; the
// transparent colour is the bottom-left pixel's.
QPixmap DateEditGlyph() {
    // Built once, on first use, and shared by every date edit.
    static const QPixmap glyph = [] {
        QImage img(28, 12, QImage::Format_RGB32);
        img.fill(QColor(255, 0, 255));
        QPainter p(&img);
        for (int i = 0; i < 2; ++i) {
            const QColor ink = i == 0 ? QColor(0, 0, 0) : QColor(128, 128, 128);
            const int x0 = i * 14 + 1;
            p.fillRect(x0, 1, 12, 10, i == 0 ? Qt::white : QColor(192, 192, 192));
            p.setPen(ink);
            p.drawRect(x0, 1, 11, 9);
            p.fillRect(x0, 1, 12, 3, i == 0 ? QColor(128, 0, 0) : QColor(128, 128, 128));
            // Three rows of four dots, with an extra pixel gap after the second column.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c) p.drawPoint(x0 + 2 + c * 2 + (c > 1), 5 + r * 2);
        }
        p.end();
        return QPixmap::fromImage(img);
    }();
    return glyph;
}

}  // namespace

TCustomDateEdit::TCustomDateEdit(QWidget* parent) : TCustomComboEdit(parent) {
    // Popup colour starts from the Button colour, and the format is the standard date format cut
    // to 10 characters.
    popupColor_ = palette().color(QPalette::Button);
    dateFormat_ = StandardDateFormat(FourDigits()).left(10);
    SetCalendarStyle(csPopup);
    SetGlyphKind(gkDefault);
}

bool TCustomDateEdit::FourDigits() const {
    // dyDefault follows the global FourDigitYears setting.
    return yearDigits_ == dyFour || (yearDigits_ == dyDefault && FourDigitYears);
}

// Text made only of mask blanks and separators counts as empty.
bool TCustomDateEdit::HasDateContent() const {
    for (QChar c : Text())
        if (c.isDigit()) return true;
    return false;
}

double TCustomDateEdit::DateValue() const {
    // Unparseable text yields today when DefaultToday is set, otherwise EmptyDate.
    const double fallback = DefaultToday ? DateEditToday() : EmptyDate;
    return DateByFormatOr(dateFormat_, Text(), fallback);
}

void TCustomDateEdit::SetDateValue(double x) {
    // Empty or invalid dates fall back the same way. The modified flag is set only when the parsed
    // value actually changed.
    if (x == EmptyDate || !DateTimeValid(x)) x = DefaultToday ? DateEditToday() : EmptyDate;
    const double old = DateValue();
    SetText(x != EmptyDate ? FormatDateByFormat(dateFormat_, x) : QString());
    setModified(DateValue() != old);
}

void TCustomDateEdit::SetDateAndSelect(double date) {
    SetDateValue(date);
    if (DirectInput()) selectAll();
}

void TCustomDateEdit::RebuildMask() {
    // The date is read before the format changes so it can be written back in the new layout.
    const double d = DateValue();
    const QString old = dateFormat_;
    dateFormat_ = StandardDateFormat(FourDigits()).left(10);
    const QString mask = QtEditMask(StandardDateMask(blanksChar_, FourDigits()));
    // The mask is reset and reapplied only when the mask or the format changed.
    if (mask != inputMask() || old != dateFormat_) {
        setInputMask(QString());
        setInputMask(mask);
    }
    ApplyCalendarSettings();
    SetDateValue(d);
}

bool TCustomDateEdit::ValidateDateText() {
    if (!HasDateContent()) return true;
    // formatting_ keeps the reformatting from firing OnChange and is cleared on both paths.
    formatting_ = true;
    try {
        SetDateValue(DateByFormat(dateFormat_, Text()));
    } catch (const DateConversionError& e) {
        formatting_ = false;
        if (isEnabled() && focusPolicy() != Qt::NoFocus) setFocus();
        ShowError(QString::fromStdString(e.what()));
        return false;
    }
    formatting_ = false;
    return true;
}

// Text is validated only when CheckOnExit is set.
bool TCustomDateEdit::DoExit() { return !CheckOnExit || ValidateDateText(); }

void TCustomDateEdit::SetBlanksChar(QChar c) {
    // Characters below space become space.
    blanksChar_ = c < u' ' ? QChar(u' ') : c;
    RebuildMask();
}

void TCustomDateEdit::SetYearDigits(TYearDigits d) {
    yearDigits_ = d;
    RebuildMask();
}

void TCustomDateEdit::SetStartOfWeek(TDayOfWeekName d) {
    startOfWeek_ = d;
    ApplyCalendarSettings();
}

void TCustomDateEdit::SetWeekends(TDaysOfWeek w) {
    weekends_ = w;
    ApplyCalendarSettings();
}

void TCustomDateEdit::SetWeekendColor(QColor c) {
    weekendColor_ = c;
    ApplyCalendarSettings();
}

void TCustomDateEdit::SetCalendarHints(const QStringList& hints) {
    // At most four hints are kept.
    hints_ = hints.mid(0, 4);
    ApplyCalendarSettings();
}

void TCustomDateEdit::SetPopupColor(QColor c) {
    popupColor_ = c;
    if (calendar_) {
        QPalette pal = calendar_->palette();
        pal.setColor(QPalette::Window, c);
        calendar_->setPalette(pal);
        calendar_->setAutoFillBackground(true);
    }
}

void TCustomDateEdit::SetCalendarStyle(TCalendarStyle style) {
    // Nothing happens when the style is unchanged. Switching to the dialog deletes the calendar
    // through SetPopup, so the pointer is then cleared.
    if (style == CalendarStyle()) return;
    if (style == csDialog) {
        SetPopup(nullptr);
        calendar_ = nullptr;
        return;
    }
    // SetPopup takes ownership of the calendar, and the stored colour and settings are applied to
    // it.
    calendar_ = new TPopupCalendar(this);
    SetPopup(calendar_);
    SetPopupColor(popupColor_);
    ApplyCalendarSettings();
}

void TCustomDateEdit::ApplyCalendarSettings() {
    if (calendar_)
        calendar_->ApplyCalendarSettings(FourDigits(), startOfWeek_, weekends_, weekendColor_, hints_);
}

QPixmap TCustomDateEdit::DefaultButtonGlyph() const { return DateEditGlyph(); }

// Without OnAcceptDate every value is accepted unchanged. Otherwise a value that does not convert
// falls back as in DateValue, the handler may edit or refuse the date, and an accepted date
// replaces the value.
bool TCustomDateEdit::ConfirmPopupValue(QVariant& value) {
    if (!OnAcceptDate) return true;
    double d = EmptyDate;
    if (value.isValid() && !value.isNull()) {
        bool ok = false;
        d = value.toDouble(&ok);
        if (!ok) d = DefaultToday ? DateEditToday() : EmptyDate;
    }
    bool accept = true;
    OnAcceptDate(d, accept);
    if (accept) value = d;
    return accept;
}

void TCustomDateEdit::TakePopupValue(const QVariant& value) {
    // SetDateValue marks the edit modified only on a real change, so OnChange fires only then.
    SetDateValue(value.isNull() || !value.isValid() ? EmptyDate : value.toDouble());
    popupVisible_ = Popup() && Popup()->isVisible();
    if (Modified()) Change();
}

void TCustomDateEdit::LoadPopupValue(const QVariant& value) {
    // The calendar always receives a date: today when the text does not parse.
    TCustomComboEdit::LoadPopupValue(DateByFormatOr(dateFormat_, value.toString(), DateEditToday()));
}

// While the calendar is open, arrows, page keys and keypad plus or minus are sent to it. When it
// is closed, keypad plus or minus without Shift, Ctrl or Alt adds or subtracts 1 from the date,
// starting from today if the date is empty.
void TCustomDateEdit::KeyDown(int& key, Qt::KeyboardModifiers mods) {
    const bool keypad = mods & Qt::KeypadModifier;
    const bool plusMinus = keypad && (key == Qt::Key_Plus || key == Qt::Key_Minus);
    if (popupVisible_ && (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Left ||
                          key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down || plusMinus)) {
        Popup()->KeyDownFromEdit(key, mods);
        key = 0;
    } else if (!popupVisible_ && plusMinus &&
               !(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) && DirectInput() &&
               !ReadOnly()) {
        SetDateAndSelect(DateOrDefault(DateValue(), DateEditToday()) + (key == Qt::Key_Plus ? 1 : -1));
        key = 0;
    }
    TCustomComboEdit::KeyDown(key, mods);
}

void TCustomDateEdit::KeyPress(QChar& c) {
    // Plus, minus and T go to an open popup. With direct input T sets today, and all four keys are
    // swallowed so they never reach the mask.
    const bool ours = c == u'+' || c == u'-' || c == u'T' || c == u't';
    if (ours && popupVisible_) {
        Popup()->KeyPressFromEdit(c);
        c = QChar();
    } else if (ours && DirectInput()) {
        if ((c == u'T' || c == u't') && !ReadOnly()) SetDateAndSelect(DateEditToday());
        c = QChar();
    }
    if (!c.isNull()) TCustomComboEdit::KeyPress(c);
}

// With a popup calendar the base class already toggled it. Otherwise a dialog picks the date, and
// OnAcceptDate may refuse the result.
void TCustomDateEdit::ButtonAction() {
    TCustomComboEdit::ButtonAction();
    if (calendar_) return;
    double d = DateValue();
    const bool ok = ChooseDateDialog(d, DialogTitle, startOfWeek_, weekends_, weekendColor_, hints_);
    if (isEnabled() && focusPolicy() != Qt::NoFocus) setFocus();
    if (!ok) return;
    bool accept = true;
    if (OnAcceptDate) OnAcceptDate(d, accept);
    if (!accept) return;
    SetDateValue(d);
    if (hasFocus() && DirectInput()) selectAll();
}

QSize TCustomDateEdit::minimumSizeHint() const {
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const QMargins m = textMargins();
    // The line edit keeps two pixels each side and one for the caret.
    const int text =
        fontMetrics().horizontalAdvance(FormatDateByFormat(dateFormat_, os::EncodeDate(2000, 12, 28)));
    QSize s = QLineEdit::minimumSizeHint();
    s.setWidth(std::max(s.width(), text + m.left() + m.right() + 2 * frame + 5));
    return s;
}

QSize TCustomDateEdit::sizeHint() const {
    QSize s = QLineEdit::sizeHint();
    // The preferred width equals the minimum, so the field does not grow past its date.
    s.setWidth(minimumSizeHint().width());
    return s;
}

void TCustomDateEdit::changeEvent(QEvent* e) {
    // The regional settings changed: the layout of the date may have too.
    if (e->type() == QEvent::LocaleChange) RebuildMask();
    TCustomComboEdit::changeEvent(e);
}

// Building the mask here gives a new date edit its input mask from the start.
TDateEdit::TDateEdit(QWidget* parent) : TCustomDateEdit(parent) { RebuildMask(); }

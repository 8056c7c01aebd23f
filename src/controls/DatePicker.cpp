/*
 * Draws and drives the month calendars of the date edits. TCalendarGrid holds one date as a double
 * and derives a 7×7 grid from it: row 0 holds the weekday names and rows 1 to 6 the days, placed
 * by an offset that RelayoutGrid computes. After construction every date change goes through
 * SetCalendarDate or ChangeDate, which relayout the grid and fire OnChange. TLocCalendar restyles
 * the grid for the drop-down and frames today. TPopupCalendar and TSelectDateDlg each wrap a grid
 * with four navigation buttons and a month title kept current through the grid's OnChange; the
 * drop-down takes keys forwarded from its edit and closes on a released click on a day, while the
 * dialog filters its children's keys and hands its date back through ChooseDateDialog.
 */
#include "controls/DatePicker.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <cmath>

#include "controls/DateUtil.h"
#include "platform/ui/Dialogs.h"

namespace {

// The long month name in the calendar locale, then ", " and the year as a plain number.
QString MonthTitle(double date) {
    const os::YMD d = os::DecodeDate(date);
    return CalendarLocale().monthName(d.month, QLocale::LongFormat) + ", " + QString::number(d.year);
}

// The tooltip part of a hint ("Previous Year|" -> "Previous Year").
QString ShortHint(const QString& hint) { return hint.section(u'|', 0, 0); }

// The default hints in button order (previous year, previous month, next month, next year), so
// index i matches NavigationGlyph(i) and the i-th button; only the part before '|' becomes the
// tooltip.
const char* const kNavigationHints[] = {"Previous Year|", "Previous Month|", "Next Month|", "Next Year|"};

}  // namespace

// Paints an 8×6 black-on-white arrow glyph. Indexes 0 and 1 point left and 2 and 3 point right; 0
// and 3 draw two arrows. Each arrow has three columns whose rows widen from 2..3 to 1..4 to 0..5,
// so its tip is the first column; right arrows are the left ones mirrored by x -> 7 - x.
QPixmap NavigationGlyph(int index) {
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::white);
    const bool left = index < 2;
    const bool twice = index == 0 || index == 3;
    for (int arrow = 0; arrow < (twice ? 2 : 1); ++arrow) {
        // A single arrow uses columns 2..4, roughly centred; a double one uses columns 0..2 and
        // 3..5.
        const int base = (twice ? 0 : 2) + arrow * 3;
        for (int c = 0; c < 3; ++c)
            for (int r = 2 - c; r <= 3 + c; ++r) {
                const int x = base + c;
                img.setPixel(left ? x : 7 - x, r, qRgb(0, 0, 0));
            }
    }
    return QPixmap::fromImage(img);
}

// --- TCalendarGrid -------------------------------------------------------------------

TCalendarGrid::TCalendarGrid(QWidget* parent) : QWidget(parent), date_(DateEditToday()) {
    // Strong focus lets the grid take keys itself. The weekday row defaults to the button colour,
    // and the first layout selects today's day.
    setFocusPolicy(Qt::StrongFocus);
    fixedColor_ = palette().color(QPalette::Button);
    RelayoutGrid(false);
}

int TCalendarGrid::Year() const { return os::DecodeDate(date_).year; }
int TCalendarGrid::Month() const { return os::DecodeDate(date_).month; }
int TCalendarGrid::Day() const { return os::DecodeDate(date_).day; }

int TCalendarGrid::DaysInShownMonth() const { return os::DaysInMonth(Year(), Month()); }

// Setting the same date does nothing and fires no OnChange, so callers that show dependent text
// refresh it themselves. Unlike ChangeDate, this leaves useCurrentDate_ as it is.
void TCalendarGrid::SetCalendarDate(double date) {
    if (date == date_) return;
    date_ = date;
    RelayoutGrid(false);
    if (OnChange) OnChange();
}

// Used by the year, month and day setters: it always fires OnChange and switches useCurrentDate_
// off. dayOnly makes the relayout repaint at once instead of scheduling an update.
void TCalendarGrid::ChangeDate(double date, bool dayOnly) {
    date_ = date;
    useCurrentDate_ = false;
    RelayoutGrid(dayOnly);
    if (OnChange) OnChange();
}

void TCalendarGrid::SetYear(int v) {
    // Years below 1 are refused, and the day is clamped to the target month: 29 Feb 2024 moved to
    // 2023 gives 28 Feb. If the date cannot be encoded, the grid stays unchanged.
    if (v < 1 || v == Year()) return;
    double d;
    if (!os::TryEncodeDate(v, Month(), std::min(Day(), os::DaysInMonth(v, Month())), d)) return;
    ChangeDate(d, false);
}

void TCalendarGrid::SetMonth(int v) {
    // The day is clamped the same way: 31 Jan moved to month 4 becomes 30 Apr.
    if (v < 1 || v > 12 || v == Month()) return;
    ChangeDate(os::EncodeDate(Year(), v, std::min(Day(), os::DaysInMonth(Year(), v))), false);
}

void TCalendarGrid::SetDay(int v) {
    // Only a day of the shown month is accepted, and the relayout repaints at once.
    if (v < 1 || v > DaysInShownMonth() || v == Day()) return;
    ChangeDate(os::EncodeDate(Year(), Month(), v), true);
}

void TCalendarGrid::SetStartOfWeek(TDayOfWeekName d) {
    startOfWeek_ = d;
    RelayoutGrid(false);
}

void TCalendarGrid::SetUseCurrentDate(bool on) {
    useCurrentDate_ = on;
    // Switching it on jumps to today through SetCalendarDate; switching it off keeps the date.
    if (on) SetCalendarDate(DateEditToday());
}

void TCalendarGrid::YearBack() {
    // 29 Feb first becomes 28 Feb, which fires its own OnChange, so the year step lands on a day
    // that exists.
    if (Month() == 2 && Day() == 29) SetDay(28);
    SetYear(Year() - 1);
}

void TCalendarGrid::YearForward() {
    if (Month() == 2 && Day() == 29) SetDay(28);
    SetYear(Year() + 1);
}

void TCalendarGrid::MonthBack() { ShiftMonth(-1); }
void TCalendarGrid::MonthForward() { ShiftMonth(1); }

// The time of day is dropped before the step. Going through SetCalendarDate keeps useCurrentDate_
// unchanged.
void TCalendarGrid::ShiftMonth(int delta) { SetCalendarDate(os::IncMonth(std::floor(date_), delta)); }

QString TCalendarGrid::CellCaption(int column, int row) const {
    // Row 0 counts weekdays from startOfWeek_ with 0 = Sunday. QLocale numbers Monday 1 to Sunday
    // 7, so 0 maps to 7; with a start of 1, column 6 gives 0 and shows Sunday.
    if (row == 0) {
        const int d = (column + int(startOfWeek_)) % 7;  // Sunday = 0
        return CalendarLocale().dayName(d == 0 ? 7 : d, QLocale::ShortFormat);
    }
    // monthColumnOffset_ is 1 minus the column of day 1. With day 1 in column 3 (offset -2), row 2
    // column 0 holds 0 - 2 + 7 = 5.
    const int n = column + monthColumnOffset_ + 7 * (row - 1);
    return n >= 1 && n <= DaysInShownMonth() ? QString::number(n) : QString();
}

void TCalendarGrid::RelayoutGrid(bool dayOnly) {
    // updating_ lets SelectCell place the selection even on a read-only grid.
    updating_ = true;
    // DayOfWeek counts from Sunday = 1 while startOfWeek_ counts from Sunday = 0, so (w - start +
    // 7) % 7 is one more than the column of day 1. Example with a Monday start: a month starting
    // on Tuesday gives w = 3 and an offset of 2 - 2 = 0, which puts day 1 in column 1.
    const int w = os::DayOfWeek(os::EncodeDate(Year(), Month(), 1));  // Sunday = 1
    monthColumnOffset_ = 2 - ((w - int(startOfWeek_) + 7) % 7);
    // A result of 2 would put day 1 in column -1, meaning the 1st is the week's last day. -5 moves
    // it to column 6 of row 1 instead, as for a month starting on Sunday with a Monday start.
    if (monthColumnOffset_ == 2) monthColumnOffset_ = -5;
    // Offsets run from -5 to 1, so the cell index is never negative: day 8 with offset -5 gives
    // 13, which is column 6, row 2.
    const int cell = Day() - monthColumnOffset_;
    SelectCell(cell % 7, cell / 7 + 1);
    if (dayOnly)
        repaint();
    else
        update();
    updating_ = false;
}

bool TCalendarGrid::SelectCell(int column, int row) {
    // Row 0 (the names) can never be selected. Outside a relayout, a read-only grid or a blank
    // cell refuses the move, and the false result tells the caller to leave the day alone.
    if (column < 0 || column > 6 || row < 1 || row > 6) return false;
    if (!updating_ && (ReadOnly || CellCaption(column, row).isEmpty())) return false;
    col_ = column;
    row_ = row;
    update();
    return true;
}

QRect TCalendarGrid::CellRect(int column, int row) const {
    // Cells share the space left after one-pixel grid lines: 6 horizontal lines always, and 6
    // vertical ones only when shown. E.g. 218×107 with vertical lines gives 30×14 cells, with
    // column 2 at x = 62 and row 3 at y = 45; pixels left over by the integer division belong to
    // no cell.
    const int line = 1;
    const int w = (width() - (showVerticalLines_ ? 6 * line : 0)) / 7;
    const int h = (height() - 6 * line) / 7;
    return QRect(column * (w + (showVerticalLines_ ? line : 0)), row * (h + line), w, h);
}

QPoint TCalendarGrid::CellAt(const QPoint& pos) const {
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            if (CellRect(c, r).adjusted(0, 0, 1, 1).contains(pos)) return {c, r};
    return {-1, -1};
}

void TCalendarGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(backgroundRole()));
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) PaintCell(p, c, r, CellRect(c, r));
    // With fixedRowLineOnly_ only the line under the weekday row is drawn. Otherwise there is a
    // line under each of rows 0 to 5 and, when vertical lines are shown, one after each of columns
    // 0 to 5.
    p.setPen(palette().color(QPalette::Mid));
    const QRect header = CellRect(0, 0);
    if (fixedRowLineOnly_) {
        p.drawLine(0, header.bottom() + 1, width(), header.bottom() + 1);
        return;
    }
    for (int r = 0; r < 6; ++r) {
        const int y = CellRect(0, r).bottom() + 1;
        p.drawLine(0, y, width(), y);
    }
    for (int c = 0; c < 6 && showVerticalLines_; ++c) {
        const int x = CellRect(c, 0).right() + 1;
        p.drawLine(x, 0, x, height());
    }
}

void TCalendarGrid::PaintCell(QPainter& p, int column, int row, const QRect& r) {
    // Only day rows show the selection; the weekday row gets the fixed colour.
    const bool selected = row > 0 && column == col_ && row == row_;
    if (row == 0) p.fillRect(r, fixedColor_);
    if (selected) p.fillRect(r, palette().color(QPalette::Highlight));
    // Bit (column + startOfWeek_) % 7 of Weekends uses the same Sunday = 0 numbering as the
    // captions, so the default Sun bit colours Sunday's column, header included. The selection
    // colours win over the weekend colour.
    const bool weekend = Weekends & (1u << ((column + int(startOfWeek_)) % 7));
    QColor ink = palette().color(QPalette::Text);
    if (selected)
        ink = palette().color(QPalette::HighlightedText);
    else if (weekend)
        ink = WeekendColor;
    p.setPen(ink);
    p.drawText(r, Qt::AlignCenter, CellCaption(column, row));
}

void TCalendarGrid::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint cell = CellAt(e->position().toPoint());
    // A press on a day cell selects it and makes it the date. OnClick fires for every left press,
    // even on the header or a blank cell.
    if (cell.y() > 0 && SelectCell(cell.x(), cell.y())) SetDay(CellCaption(cell.x(), cell.y()).toInt());
    if (OnClick) OnClick();
}

void TCalendarGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && OnDblClick) OnDblClick();
}

void TCalendarGrid::HandleKey(int key, Qt::KeyboardModifiers mods) {
    // Any Shift, Ctrl or Alt combination is ignored. The keypad flag only adds Minus and Plus as
    // day steps.
    if (mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return;
    const bool keypad = mods & Qt::KeypadModifier;
    if (key == Qt::Key_Left || (keypad && key == Qt::Key_Minus)) {
        // Left and Right move through the date itself, so they cross month borders: one whole day
        // back from day 1 lands on the previous month's last day, and the time of day is dropped.
        if (Day() == 1)
            SetCalendarDate(std::floor(date_) - 1);
        else
            SetDay(Day() - 1);
        return;
    }
    if (key == Qt::Key_Right || (keypad && key == Qt::Key_Plus)) {
        if (Day() < DaysInShownMonth())
            SetDay(Day() + 1);
        else
            SetCalendarDate(std::floor(date_) + 1);
        return;
    }
    // The grid's own cell moves, limited to cells that show a day.
    int c = col_, r = row_;
    switch (key) {
        case Qt::Key_Up:
            --r;
            break;
        case Qt::Key_Down:
            ++r;
            break;
        case Qt::Key_Home:
            c = 0;
            break;
        case Qt::Key_End:
            c = 6;
            break;
        default:
            return;
    }
    // SelectCell refuses row 0, rows past 6 and blank cells, so Up from the first week, or Home
    // into the blanks before day 1, does nothing.
    if (SelectCell(c, r)) SetDay(CellCaption(c, r).toInt());
}

void TCalendarGrid::HandleChar(QChar c) {
    // T or t jumps to today.
    if (c == u'T' || c == u't') SetCalendarDate(DateEditToday());
}

void TCalendarGrid::keyPressEvent(QKeyEvent* e) {
    HandleKey(e->key(), e->modifiers());
    // Every key goes to HandleKey, and a key that yields one character also reaches HandleChar.
    if (e->text().size() == 1) HandleChar(e->text()[0]);
}

// --- TLocCalendar ----------------------------------------------------------------------

TLocCalendar::TLocCalendar(QWidget* parent) : TCalendarGrid(parent) {
    // Gets the mouse but never the focus: the edit keeps the keyboard.
    setFocusPolicy(Qt::NoFocus);
    // The flat drop-down look: window background, a transparent weekday row, no vertical lines and
    // only the line under the header. Turning useCurrentDate_ off does not change the date.
    setBackgroundRole(QPalette::Window);
    fixedColor_ = Qt::transparent;
    showVerticalLines_ = false;
    fixedRowLineOnly_ = true;
    SetUseCurrentDate(false);
}

void TLocCalendar::PaintCell(QPainter& p, int column, int row, const QRect& r) {
    TCalendarGrid::PaintCell(p, column, row, r);
    const os::YMD today = os::DecodeDate(os::Today());
    // Today gets a sunken one-pixel shade frame when the shown month is today's month and the cell
    // shows today's day.
    if (row > 0 && today.year == Year() && today.month == Month() &&
        CellCaption(column, row) == QString::number(today.day))
        qDrawShadeRect(&p, r, palette(), true, 1);
}

// --- TPopupCalendar ----------------------------------------------------------------------

TPopupCalendar::TPopupCalendar(QWidget* owner) : TPopupWindow(owner) {
    // The popup is 187×124. Its 185×18 header holds the four 14-pixel buttons at x -1, 12, 159 and
    // 172 and the title between them from x 29, 127 wide; the calendar fills the remaining
    // 185×104.
    resize(std::max(187, 180), std::max(124, 120));
    setAutoFillBackground(true);
    setFont(QApplication::font("QMessageBox"));
    auto* header = new QWidget(this);
    header->setGeometry(1, 1, width() - 2, 18);
    const int xs[] = {-1, 12, header->width() - 26, header->width() - 13};
    for (int i = 0; i < 4; ++i) {
        buttons_[i] = new TTimerSpeedButton(header);
        buttons_[i]->setGeometry(xs[i], -1, 14, 14);
        buttons_[i]->SetGlyph(NavigationGlyph(i));
        buttons_[i]->setToolTip(ShortHint(kNavigationHints[i]));
    }
    title_ = new QLabel(header);
    title_->setObjectName("TitleLabel");
    title_->setGeometry(29, 1, header->width() - 58, 14);
    title_->setAlignment(Qt::AlignCenter);
    // The filters on the title and the calendar feed eventFilter with title double-clicks and
    // calendar mouse releases.
    title_->installEventFilter(this);
    calendar_ = new TLocCalendar(this);
    calendar_->setGeometry(1, 19, width() - 2, height() - 20);
    calendar_->installEventFilter(this);
    buttons_[0]->OnClick = [this] { calendar_->YearBack(); };
    buttons_[1]->OnClick = [this] { calendar_->MonthBack(); };
    buttons_[2]->OnClick = [this] { calendar_->MonthForward(); };
    buttons_[3]->OnClick = [this] { calendar_->YearForward(); };
    // The title follows every grid change; the direct call below sets it for the first date.
    calendar_->OnChange = [this] { RefreshTitle(); };
    RefreshTitle();
}

QVariant TPopupCalendar::GetValue() const { return calendar_->CalendarDate(); }

void TPopupCalendar::SetValue(const QVariant& value) {
    // A null value, or one holding only date separators and spaces, shows today. Otherwise a valid
    // non-empty numeric date is used as is, then the text is parsed, and today is the fallback
    // when both fail.
    double d = DateEditToday();
    const QString text = value.isNull() ? QString() : value.toString().remove(DateSeparator()).trimmed();
    if (!text.isEmpty()) {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (ok && v != EmptyDate && DateTimeValid(v))
            d = v;
        else if (double parsed; os::TextToDate(value.toString().toStdString(), parsed))
            d = parsed;
    }
    calendar_->SetCalendarDate(d);
    // SetCalendarDate fires no OnChange for an unchanged date, so the title is refreshed here too.
    RefreshTitle();
}

void TPopupCalendar::RefreshTitle() { title_->setText(MonthTitle(calendar_->CalendarDate())); }

void TPopupCalendar::KeyDownFromEdit(int key, Qt::KeyboardModifiers mods) {
    // PageUp and PageDown page months, or years with Ctrl; every other key goes to the grid's own
    // key handling.
    const bool ctrl = mods & Qt::ControlModifier;
    if (key == Qt::Key_PageUp)
        ctrl ? calendar_->YearBack() : calendar_->MonthBack();
    else if (key == Qt::Key_PageDown)
        ctrl ? calendar_->YearForward() : calendar_->MonthForward();
    else
        calendar_->HandleKey(key, mods);
}

void TPopupCalendar::KeyPressFromEdit(QChar c) { calendar_->HandleChar(c); }

void TPopupCalendar::ApplyCalendarSettings(bool fourDigitYear, TDayOfWeekName start, TDaysOfWeek weekends,
                                           QColor color, const QStringList& hints) {
    fourDigitYear_ = fourDigitYear;
    calendar_->SetStartOfWeek(start);
    calendar_->WeekendColor = color;
    calendar_->Weekends = weekends;
    // Only the first four hints are used, and an empty one keeps its default tooltip. The grid is
    // repainted for the new weekend set and colour.
    for (int i = 0; i < std::min<int>(4, int(hints.size())); ++i)
        if (!hints[i].isEmpty()) buttons_[i]->setToolTip(ShortHint(hints[i]));
    calendar_->update();
}

bool TPopupCalendar::eventFilter(QObject* watched, QEvent* event) {
    // Only the release is filtered; the press has already selected the day in the grid's own
    // handler. A plain left release on a day cell calls CloseUp(true).
    if (watched == calendar_ && event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint cell = calendar_->CellAt(e->position().toPoint());
        if (e->button() == Qt::LeftButton && e->modifiers() == Qt::NoModifier && cell.y() > 0 &&
            !calendar_->CellCaption(cell.x(), cell.y()).isEmpty()) {
            CloseUp(true);
        }
        return true;  // a release on a blank cell is not one on the window
    }
    // Double-clicking the title jumps to today.
    if (watched == title_ && event->type() == QEvent::MouseButtonDblClick) {
        calendar_->SetCalendarDate(DateEditToday());
        return true;
    }
    return TPopupWindow::eventFilter(watched, event);
}

// --- TSelectDateDlg -----------------------------------------------------------------------

TSelectDateDlg::TSelectDateDlg(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowSystemMenuHint) {
    // The fixed 222×154 layout: a 22-pixel top panel with the buttons at x 3, 18, 188 and 203, the
    // grid's 111-pixel panel below it, and the 21-pixel OK/Cancel strip at y 133.
    setObjectName("SelectDateDlg");
    setWindowTitle("Select a Date");
    setFixedSize(222, 154);
    setFont(QApplication::font("QMessageBox"));

    auto* top = new QFrame(this);
    top->setObjectName("TopPanel");
    top->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    top->setGeometry(0, 0, 222, 22);
    TopPanel = top;
    const int xs[] = {3, 18, 188, 203};
    TTimerSpeedButton* buttons[4];
    for (int i = 0; i < 4; ++i) {
        buttons[i] = new TTimerSpeedButton(top);
        buttons[i]->setGeometry(xs[i], 3, 16, 16);
        buttons[i]->SetGlyph(NavigationGlyph(i));
        buttons[i]->setToolTip(ShortHint(kNavigationHints[i]));
    }
    PrevYearBtn = buttons[0];
    PrevMonthBtn = buttons[1];
    NextMonthBtn = buttons[2];
    NextYearBtn = buttons[3];
    PrevYearBtn->setObjectName("PrevYearBtn");
    PrevMonthBtn->setObjectName("PrevMonthBtn");
    NextMonthBtn->setObjectName("NextMonthBtn");
    NextYearBtn->setObjectName("NextYearBtn");
    TitleLabel = new QLabel(top);
    TitleLabel->setObjectName("TitleLabel");
    TitleLabel->setGeometry(35, 4, 152, 14);
    TitleLabel->setAlignment(Qt::AlignCenter);
    QFont bold = TitleLabel->font();
    bold.setBold(true);
    TitleLabel->setFont(bold);
    TitleLabel->setStyleSheet("color: #0000ff");

    auto* middle = new QFrame(this);
    middle->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    middle->setGeometry(0, 22, 222, 111);
    Calendar = new TCalendarGrid(middle);
    Calendar->setObjectName("Calendar");
    Calendar->setGeometry(2, 2, 218, 107);
    Calendar->setBackgroundRole(QPalette::Base);
    Calendar->SetUseCurrentDate(false);

    BottomPanel = new QWidget(this);
    BottomPanel->setGeometry(0, 133, 222, 21);
    auto* ok = new QPushButton("OK", BottomPanel);
    ok->setObjectName("OkBtn");
    ok->setGeometry(0, 0, 112, 21);
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", BottomPanel);
    cancel->setObjectName("CancelBtn");
    cancel->setGeometry(111, 0, 111, 21);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    PrevYearBtn->OnClick = [this] { PrevYearBtnClick(); };
    NextYearBtn->OnClick = [this] { NextYearBtnClick(); };
    PrevMonthBtn->OnClick = [this] { PrevMonthBtnClick(); };
    NextMonthBtn->OnClick = [this] { NextMonthBtnClick(); };
    Calendar->OnChange = [this] { CalendarChange(); };
    // Double-clicking the grid accepts the dialog; OnChange keeps the title on the shown month.
    Calendar->OnDblClick = [this] { CalendarDblClick(); };
    // The form sees the keys first.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    top->installEventFilter(this);
    Calendar->setFocus();
    // Sets the title for the first date, since the grid had its date before OnChange was wired.
    CalendarChange();
}

void TSelectDateDlg::ShowDate(double date) {
    // EmptyDate or an invalid value shows today. The explicit CalendarChange covers an unchanged
    // date, for which SetCalendarDate fires no OnChange.
    Calendar->SetCalendarDate(date == EmptyDate || !DateTimeValid(date) ? DateEditToday() : date);
    CalendarChange();
}

void TSelectDateDlg::PrevYearBtnClick() { Calendar->YearBack(); }
void TSelectDateDlg::NextYearBtnClick() { Calendar->YearForward(); }
void TSelectDateDlg::PrevMonthBtnClick() { Calendar->MonthBack(); }
void TSelectDateDlg::NextMonthBtnClick() { Calendar->MonthForward(); }
void TSelectDateDlg::CalendarChange() { TitleLabel->setText(MonthTitle(Calendar->CalendarDate())); }
void TSelectDateDlg::CalendarDblClick() { accept(); }
void TSelectDateDlg::TopPanelDblClick() { ShowDate(DateEditToday()); }

bool TSelectDateDlg::eventFilter(QObject* watched, QEvent* event) {
    // A top-panel double-click jumps to today. Key presses on any child are filtered here before
    // the child sees them.
    if (watched == TopPanel && event->type() == QEvent::MouseButtonDblClick) {
        TopPanelDblClick();
        return true;
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* e = static_cast<QKeyEvent*>(event);
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    // Tab and Shift+Tab page months (focusNextPrevChild is off), and PageUp and PageDown page
    // months, or years with Ctrl. These keys are consumed and the title is repainted at once.
    // Enter accepts, Esc rejects, and other keys, such as the arrows, reach the focused widget.
    switch (e->key()) {
        case Qt::Key_Tab:
            NextMonthBtnClick();
            break;
        case Qt::Key_Backtab:
            PrevMonthBtnClick();
            break;
        case Qt::Key_PageUp:
            ctrl ? PrevYearBtnClick() : PrevMonthBtnClick();
            break;
        case Qt::Key_PageDown:
            ctrl ? NextYearBtnClick() : NextMonthBtnClick();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            accept();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        default:
            return QDialog::eventFilter(watched, event);
    }
    TitleLabel->repaint();
    return true;
}

bool ChooseDateDialog(double& date, const QString& title, TDayOfWeekName startOfWeek, TDaysOfWeek weekends,
                      QColor weekendColor, const QStringList& hints) {
    // The date is shown before the week start is applied, and SetStartOfWeek relayouts the grid so
    // the selection follows the new columns. On cancel, `date` stays untouched and false is
    // returned.
    TSelectDateDlg dlg;
    if (!title.isEmpty()) dlg.setWindowTitle(title);
    dlg.ShowDate(date);
    dlg.Calendar->SetStartOfWeek(startOfWeek);
    dlg.Calendar->Weekends = weekends;
    dlg.Calendar->WeekendColor = weekendColor;
    TTimerSpeedButton* buttons[] = {dlg.PrevYearBtn, dlg.PrevMonthBtn, dlg.NextMonthBtn, dlg.NextYearBtn};
    for (int i = 0; i < std::min<int>(4, int(hints.size())); ++i)
        if (!hints[i].isEmpty()) buttons[i]->setToolTip(ShortHint(hints[i]));
    if (ui::ShowModal(dlg) != QDialog::Accepted) return false;
    date = dlg.PickedDate();
    return true;
}

/*
 * A modal pick list that shows a dataset in a read-only, single-row grid and keeps the grid's
 * current row and the dataset's row following each other in both directions. Printable keys and
 * Backspace build a type-ahead text in Edit1 that is passed to Search and cleared after about ten
 * seconds without typing. Enter, OK or a double click chooses the row and accepts the dialog;
 * Escape, or activating another window of the program while the list is the modal window on top,
 * rejects it. ResetOnShow must run before each showing, because it resets the counters that the
 * double click, the timer and deactivation depend on.
 */
#include "core/PickList.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <algorithm>

#include "platform/ui/DatasetGridModel.h"
#include "platform/ui/Dialogs.h"

PickListDialog::PickListDialog(QWidget* parent)
    : QDialog(parent), model_(std::make_unique<ui::DatasetGridModel>()) {
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setEnabled(false);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setTabKeyNavigation(false);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 4);
    DBGrid1->verticalHeader()->setFixedWidth(12);  // the row indicator
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->setModel(model_.get());
    // Scale compares ten zeros' width with 50 design pixels and never drops below 1: if the zeros
    // measure 70 pixels, scale_ is 1.4 and Px(10) gives 14.
    scale_ = std::max(1.0, DBGrid1->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) / 50.0);
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);
    // A click highlights its row and the real table follows; a double click
    // chooses it.
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (!index.isValid()) return;
        model_->GotoRow(index.row());
        Position();
    });
    // presses_ counts viewport presses since ResetOnShow, so a double click that needs a press
    // from before the dialog was shown does not choose.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!index.isValid() || presses_ < 2) return;
        model_->GotoRow(index.row());
        Choose();
    });
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName("BitBtn1");
    connect(BitBtn1, &QPushButton::clicked, this, &PickListDialog::Choose);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &PickListDialog::Timer1Timer);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The row is moved only when it differs; FollowDataset makes the same check, so
                // the two updates do not feed each other in a loop.
                if (current.isValid() && current.row() != model_->CurrentRow())
                    model_->GotoRow(current.row());
            });
    connect(model_.get(), &ui::DatasetGridModel::CurrentRowChanged, this, &PickListDialog::FollowDataset);
}

// Detaches the model from its dataset before model_ is destroyed.
PickListDialog::~PickListDialog() { model_->SetDataSet(nullptr); }

int PickListDialog::Px(int designPixels) const { return static_cast<int>(designPixels * scale_ + 0.5); }

void PickListDialog::FitRows(int most) {
    if (layout()) layout()->activate();
    // At least three rows are fitted; with a header of 20, rows of 18, five rows, a frame of 1 and
    // a scroll bar of 15, the grid needs 20+90+2+15 = 127 pixels.
    const int rows = std::max(model_->rowCount(), 3);
    const int grid = DBGrid1->horizontalHeader()->sizeHint().height() +
                     rows * DBGrid1->verticalHeader()->defaultSectionSize() + 2 * DBGrid1->frameWidth() +
                     DBGrid1->horizontalScrollBar()->sizeHint().height();
    // "around" is the height the rest of the dialog takes, which is added back and capped at
    // `most`.
    const int around = std::max(0, sizeHint().height() - DBGrid1->sizeHint().height());
    resize(width(), std::min(around + grid, most));
}

void PickListDialog::ResetOnShow() {
    Edit1->clear();
    chosen_ = false;
    ticks_ = 0;
    presses_ = 0;
    wasActive_ = false;
    DBGrid1->setFocus();
}

QHBoxLayout* PickListDialog::ButtonRow() {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(BitBtn1);
    return row;
}

void PickListDialog::Choose() {
    Position();
    chosen_ = true;
    accept();
}

void PickListDialog::FollowDataset(int row) {
    if (row < 0) return;
    const QModelIndex index = model_->index(row, 0);
    if (DBGrid1->currentIndex().row() != row) DBGrid1->setCurrentIndex(index);
    DBGrid1->scrollTo(index);
}

QString PickListDialog::TypedText(QString text, QChar c) {
    // Backspace removes the last character; chopping an empty text leaves it empty.
    if (c == QChar('\b')) {
        text.chop(1);
    } else {
        text += c;
    }
    return text;
}

void PickListDialog::RestartTimer() {
    if (!Timer1->isActive()) Timer1->start();
    // ticks_ goes back to 0 even when the timer is already running, so each keystroke extends the
    // time before the text clears.
    ticks_ = 0;
}

void PickListDialog::TypeAhead(QChar c) {
    const QString text = TypedText(Edit1->text(), c);
    Edit1->setText(text);
    Search(text);
    RestartTimer();
    Position();
}

void PickListDialog::Timer1Timer() {
    // Clearing happens on the timeout that finds nine ticks, between nine and ten seconds after
    // the last keystroke, and the timer then stops until the next keystroke.
    if (ticks_ == 9) {
        Edit1->clear();
        ticks_ = 0;
        Timer1->stop();
        return;
    }
    ++ticks_;
}

bool PickListDialog::event(QEvent* event) {
    // wasActive_ means a deactivation before the list was ever activated does not close it.
    if (event->type() == QEvent::WindowActivate) wasActive_ = true;
    // Another window of the program took the activation while the list was
    // the modal window on top: a click outside it, which closes it as Esc
    // does. A window the list opened itself (a message, an input box), the
    // manual (F1, Alt+Tab) and another program leave it open, to be used when
    // the user comes back.
    if (event->type() == QEvent::WindowDeactivate && wasActive_ && isVisible() &&
        QApplication::activeModalWidget() == this && !QApplication::activePopupWidget()) {
        const QWidget* now = QApplication::activeWindow();
        if (now && now != this && !ui::StandsApart(*now)) reject();
    }
    return QDialog::event(event);
}

bool PickListDialog::eventFilter(QObject* watched, QEvent* event) {
    // Presses are counted on the viewport, where mouse presses arrive, not on the view itself.
    if (watched == DBGrid1->viewport() && event->type() == QEvent::MouseButtonPress) ++presses_;
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                Choose();
                // Handled keys return true so that the grid does not act on them as well.
                return true;
            case Qt::Key_Escape:
                reject();
                return true;
            case Qt::Key_Backspace:
                TypeAhead(QChar('\b'));
                return true;
            default:
                break;
        }
        const QString text = key->text();
        // Every character of the key's text is typed in turn; non-printable text falls through to
        // the grid.
        if (!text.isEmpty() && text[0].isPrint()) {
            for (QChar c : text) TypeAhead(c);
            return true;
        }
    }
    // Position runs on key release, after the grid has moved its current row.
    if (watched == DBGrid1 && event->type() == QEvent::KeyRelease) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Up:
            case Qt::Key_Down:
                Position();
                break;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

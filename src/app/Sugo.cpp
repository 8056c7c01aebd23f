#include "app/Sugo.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

#include "platform/ui/Dialogs.h"

// The user's manual, TAVRINA19_FELHASZNALOI_KEZIKONYV.html, compiled in.
extern const std::string_view kFelhasznaloiKezikonyv;

TSugoForm::TSugoForm() {
    setObjectName("SugoForm");
    setWindowTitle(QStringLiteral("Súgó"));
    // A window of its own, not a child of the main window: a form modal to
    // the main window would block it too. Closed, it is only hidden, so F1
    // brings it back at the place where it was left.
    setWindowFlags(Qt::Window);
    setAttribute(Qt::WA_QuitOnClose, false);
    ui::StandApart(*this);

    TextBrowser1 = new QTextBrowser(this);
    TextBrowser1->setObjectName("TextBrowser1");
    TextBrowser1->setHtml(
        QString::fromUtf8(kFelhasznaloiKezikonyv.data(), qsizetype(kFelhasznaloiKezikonyv.size())));

    searchBar_ = new QWidget(this);
    auto* bar = new QHBoxLayout(searchBar_);
    bar->setContentsMargins(6, 4, 6, 4);
    Label1 = new QLabel(QStringLiteral("Keresés :"), searchBar_);
    Label1->setObjectName("Label1");
    Edit1 = new QLineEdit(searchBar_);
    Edit1->setObjectName("Edit1");
    Label1->setBuddy(Edit1);
    result_ = new QLabel(searchBar_);
    result_->setObjectName("Label2");
    bar->addWidget(Label1);
    bar->addWidget(Edit1, 1);
    bar->addWidget(result_);
    searchBar_->hide();
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { Keres(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TextBrowser1, 1);
    layout->addWidget(searchBar_);
    resize(800, 640);
    TextBrowser1->setFocus();
}

void TSugoForm::Bring(QWidget* from) {
    if (from && from->window() != this) from_ = from->window();
    if (isMinimized()) showNormal();
    if (!isVisible()) Place();
    show();
    shown_ = true;
    raise();
    activateWindow();
}

void TSugoForm::Place() {
    QWidget* form = from_;
    if (!form || !form->isVisible() || form->isMaximized() || form->isFullScreen() || !form->screen()) return;
    const QRect screen = form->screen()->availableGeometry();
    const QRect taken = form->frameGeometry();
    // Where it was left, if that keeps clear of the form.
    if (shown_ && !frameGeometry().intersects(taken)) return;
    // The room left and right of the form; the wider one, if wide enough to read in.
    const int left = taken.left() - screen.left();
    const int right = screen.right() - taken.right();
    const int room = std::min(std::max(left, right), kWidest);
    if (room < kNarrowest) return;
    // The borders and title bar the window manager adds, known once shown.
    const QRect inner = geometry(), outer = frameGeometry();
    const QMargins frame = shown_ ? QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                             outer.right() - inner.right(), outer.bottom() - inner.bottom())
                                  : QMargins(4, 30, 4, 4);
    resize(room - frame.left() - frame.right(), screen.height() - frame.top() - frame.bottom());
    move(right >= left ? taken.right() + 1 : taken.left() - room, screen.top());  // the frame's corner
}

void TSugoForm::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (ctrl && event->key() == Qt::Key_F) {
        searchBar_->show();
        Edit1->setFocus();
        Edit1->selectAll();
        return;
    }
    if (event->key() == Qt::Key_F3) {
        Keres();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Esc leaves the search first, then the manual.
        if (searchBar_->isVisible() && searchBar_->isAncestorOf(focusWidget())) {
            searchBar_->hide();
            TextBrowser1->setFocus();
        } else {
            close();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSugoForm::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    // Back to the form the manual was called from, which waits as it was.
    if (event->isAccepted() && from_ && from_->isVisible()) from_->activateWindow();
}

void TSugoForm::Keres() {
    const QString text = Edit1->text();
    result_->clear();
    if (text.isEmpty()) return;
    if (!TextBrowser1->find(text)) {
        QTextCursor start = TextBrowser1->textCursor();
        start.movePosition(QTextCursor::Start);
        TextBrowser1->setTextCursor(start);
        if (!TextBrowser1->find(text)) result_->setText(QStringLiteral("Nincs találat."));
    }
}

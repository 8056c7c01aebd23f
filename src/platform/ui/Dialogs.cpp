#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>
#include <vector>

#include "platform/db/Transaction.h"

namespace ui {
namespace {

DialogHook* g_hook = nullptr;
QString g_title;

struct ButtonInfo {
    Button button;
    const char* text;
    QMessageBox::ButtonRole role;
};

// Hungarian captions in the order the desktop shows them.
const ButtonInfo kButtons[] = {
    {Yes, "&Igen", QMessageBox::YesRole},
    {No, "&Nem", QMessageBox::NoRole},
    {Ok, "OK", QMessageBox::AcceptRole},
    {Cancel, "Mégse", QMessageBox::RejectRole},
    {Abort, "&Megszakítás", QMessageBox::RejectRole},
    {Retry, "Ú&jra", QMessageBox::AcceptRole},
    {Ignore, "&Kihagyás", QMessageBox::AcceptRole},
};

int EscapeButton(int buttons) {
    if (buttons & Cancel) return Cancel;
    if (buttons & No) return No;
    if (buttons & Abort) return Abort;
    if (buttons == Ok) return Ok;
    return NoButton;
}

int FirstButton(int buttons) {
    for (const auto& b : kButtons)
        if (buttons & b.button) return b.button;
    return Ok;
}

const char* const kStandsApart = "tavrina_stands_apart";

// The window a dialog opens over: the topmost modal one, else the active
// one, else (the window manager has not yet handed the activation back after
// a form closed) the one window shown. A window standing apart owns none.
QWidget* Owner() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) w = QApplication::activeWindow();
    if (!w) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || StandsApart(*top) || top->windowType() == Qt::Popup ||
                top->windowType() == Qt::ToolTip)
                continue;
            if (w) return nullptr;  // more than one: none is sure
            w = top;
        }
    }
    return w && !StandsApart(*w) ? w->window() : nullptr;
}

// Modal to the window it opens over and to that one's owners, not to the
// whole program, so a window standing apart (the manual) stays usable beside
// it. Without an owner it blocks every window, as exec() makes it.
void ModalToOwner(QDialog& dialog, QWidget* owner) {
    if (!owner || owner == &dialog) {
        dialog.setWindowModality(Qt::ApplicationModal);
        return;
    }
    if (!dialog.parentWidget()) {
        dialog.winId();
        dialog.windowHandle()->setTransientParent(owner->windowHandle());
    }
    dialog.setWindowModality(Qt::WindowModal);
}

// Once a dialog has closed, the window it was opened over takes the
// activation back. Left to the window manager, it goes wherever that one
// falls back to: nowhere when a question and its form close in one turn
// (the main window drawn inactive, no key answered), or to the manual.
void HandBack(QWidget* owner) {
    if (!owner || !owner->isVisible()) return;
    QWidget* active = QApplication::activeWindow();
    // A window of the program that is up and not the manual has it already.
    if (active && active != owner && active->isVisible() && !StandsApart(*active)) return;
    owner->activateWindow();
}

// A dialog shown modal to its owner, which gets the activation back after.
int ExecOver(QDialog& dialog, QWidget* owner) {
    ModalToOwner(dialog, owner);
    QPointer<QWidget> back(owner);
    const int result = dialog.exec();
    HandBack(back);
    return result;
}

}  // namespace

void WidenForTitle(QMessageBox& box) {
    // The window manager shortens a title wider than the window ("Tav… 19"):
    // room for the title in a bold font, its icon and three title buttons.
    QFont bold = box.font();
    bold.setBold(true);
    const int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 150;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                      0, 1, grid->columnCount());
}

namespace {

// A text taller than the screen allows (the take-over's list of faults, a
// closing list of many rows) scrolls inside the box, so that the box and its
// buttons stay on the screen; a shorter one is shown as the box shows it.
void ScrollLongText(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    QScreen* screen = box.screen();
    if (!label || !grid || !screen) return;
    const QRect room = screen->availableGeometry();
    // Room for the title bar, the margins and the buttons; the box itself
    // keeps its width under its own limit (1000, or the width of a small screen
    // less the room it leaves).
    const int rest = 8 * box.fontMetrics().height() + 40;
    const int limit = room.width() <= 1024 ? room.width() : std::min(room.width() - 480, 1000);
    const int width = std::min(label->sizeHint().width(), limit - 160);
    label->setWordWrap(true);
    if (label->heightForWidth(width) + rest <= room.height()) {
        label->setWordWrap(false);  // the box decides, as for any other text
        return;
    }
    auto* area = new QScrollArea(&box);
    area->setObjectName(QStringLiteral("ScrolledText"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    delete grid->replaceWidget(label, area);
    area->setWidget(label);
    area->setMinimumSize(width + area->verticalScrollBar()->sizeHint().width(), room.height() - rest);
}

class RealDialogs final : public DialogHook {
public:
    DialogAnswer Show(const DialogRequest& r) override {
        DialogAnswer a;
        QWidget* parent = Owner();
        switch (r.kind) {
            case DialogKind::Message:
                a.button = Message(r, parent);
                break;
            case DialogKind::Input: {
                QInputDialog dlg(parent);
                dlg.setWindowTitle(r.caption);
                dlg.setLabelText(r.text);
                dlg.setTextValue(r.value);
                a.button = ExecOver(dlg, parent) == QDialog::Accepted ? Ok : Cancel;
                a.text = dlg.textValue();
                break;
            }
            case DialogKind::Modal:
                a.modalResult = ExecOver(*r.form, parent);
                break;
            case DialogKind::OpenFile:
            case DialogKind::SaveFile:
            case DialogKind::Folder:
                a.text = File(r, parent);
                break;
            case DialogKind::Print: {
                QPrintDialog dlg(r.printer, parent);
                if (r.maxPage > 0) {
                    dlg.setOption(QAbstractPrintDialog::PrintPageRange);
                    dlg.setMinMax(r.minPage, r.maxPage);
                }
                a.button = ExecOver(dlg, parent) == QDialog::Accepted ? Ok : Cancel;
                break;
            }
            case DialogKind::PrintSetup: {
                QPageSetupDialog dlg(r.printer, parent);
                a.button = ExecOver(dlg, parent) == QDialog::Accepted ? Ok : Cancel;
                break;
            }
        }
        if (r.kind == DialogKind::OpenFile || r.kind == DialogKind::SaveFile || r.kind == DialogKind::Folder)
            a.button = a.text.isEmpty() ? Cancel : Ok;
        return a;
    }

private:
    // A file or folder chosen in the toolkit's own dialog, modal to its owner
    // as the forms are, so the manual stays usable beside it.
    static QString File(const DialogRequest& r, QWidget* parent) {
        QFileDialog dlg(parent, r.caption, r.value, r.filter);
        switch (r.kind) {
            case DialogKind::SaveFile:
                dlg.setAcceptMode(QFileDialog::AcceptSave);
                dlg.setFileMode(QFileDialog::AnyFile);
                if (r.fileOptions & DontConfirmOverwrite) dlg.setOption(QFileDialog::DontConfirmOverwrite);
                break;
            case DialogKind::Folder:
                dlg.setFileMode(QFileDialog::Directory);
                dlg.setOption(QFileDialog::ShowDirsOnly);
                break;
            default:
                dlg.setFileMode(QFileDialog::ExistingFile);
                break;
        }
        if (ExecOver(dlg, parent) != QDialog::Accepted) return QString();
        return dlg.selectedFiles().value(0);
    }

    static int Message(const DialogRequest& r, QWidget* parent) {
        QMessageBox box(parent);
        box.setWindowTitle(r.caption);
        box.setText(r.text);
        switch (r.icon) {
            case Icon::None:
                box.setIcon(QMessageBox::NoIcon);
                break;
            case Icon::Information:
                box.setIcon(QMessageBox::Information);
                break;
            case Icon::Warning:
                box.setIcon(QMessageBox::Warning);
                break;
            case Icon::Error:
                box.setIcon(QMessageBox::Critical);
                break;
            case Icon::Question:
                box.setIcon(QMessageBox::Question);
                break;
        }
        std::vector<std::pair<QPushButton*, int>> made;
        for (const auto& b : kButtons) {
            if (!(r.buttons & b.button)) continue;
            QPushButton* pb = box.addButton(QString::fromUtf8(b.text), b.role);
            made.emplace_back(pb, b.button);
            if (b.button == r.defaultButton) box.setDefaultButton(pb);
            if (b.button == EscapeButton(r.buttons)) box.setEscapeButton(pb);
        }
        WidenForTitle(box);
        ScrollLongText(box);
        ExecOver(box, parent);
        for (const auto& [pb, id] : made)
            if (box.clickedButton() == pb) return id;
        return EscapeButton(r.buttons);
    }
};

DialogHook& Hook() {
    static RealDialogs real;
    return g_hook ? *g_hook : real;
}

}  // namespace

DialogHook* SetDialogHook(DialogHook* hook) {
    DialogHook* previous = g_hook;
    g_hook = hook;
    return previous;
}

void StandApart(QWidget& window) { window.setProperty(kStandsApart, true); }

bool StandsApart(const QWidget& w) { return w.window()->property(kStandsApart).toBool(); }

void SetApplicationTitle(const QString& title) { g_title = title; }

QString ApplicationTitle() { return g_title.isEmpty() ? QApplication::applicationName() : g_title; }

int MessageBox(const QString& caption, const QString& text, Icon icon, int buttons, int defaultButton) {
    DialogRequest r;
    r.kind = DialogKind::Message;
    r.caption = caption;
    r.text = text;
    r.icon = icon;
    r.buttons = buttons;
    r.defaultButton = defaultButton == NoButton ? FirstButton(buttons) : defaultButton;
    return Hook().Show(r).button;
}

void ShowMessage(const QString& text) { MessageBox(ApplicationTitle(), text, Icon::None, Ok); }

bool InputQuery(const QString& caption, const QString& prompt, QString& value) {
    DialogRequest r;
    r.kind = DialogKind::Input;
    r.caption = caption;
    r.text = prompt;
    r.value = value;
    const DialogAnswer a = Hook().Show(r);
    if (a.button != Ok) return false;
    value = a.text;
    return true;
}

int ShowModal(QDialog& form) {
    DialogRequest r;
    r.kind = DialogKind::Modal;
    r.caption = form.windowTitle();
    r.form = &form;
    return Hook().Show(r).modalResult;
}

static QString FileDialog(DialogKind kind, const QString& caption, const QString& start,
                          const QString& filter, int options = NoFileOptions) {
    DialogRequest r;
    r.kind = kind;
    r.fileOptions = options;
    r.caption = caption;
    r.value = start;
    r.filter = filter;
    const DialogAnswer a = Hook().Show(r);
    return a.button == Ok ? a.text : QString();
}

QString OpenFileName(const QString& caption, const QString& start, const QString& filter) {
    return FileDialog(DialogKind::OpenFile, caption, start, filter);
}

QString SaveFileName(const QString& caption, const QString& start, const QString& filter, int options) {
    return FileDialog(DialogKind::SaveFile, caption, start, filter, options);
}

QString ExistingFolder(const QString& caption, const QString& start) {
    return FileDialog(DialogKind::Folder, caption, start, QString());
}

QString WithDefaultExtension(const QString& path, const QString& extension) {
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    return path + '.' + extension;
}

static bool PrinterDialog(DialogKind kind, QPrinter& printer, int minPage = 0, int maxPage = 0) {
    DialogRequest r;
    r.kind = kind;
    r.printer = &printer;
    r.minPage = minPage;
    r.maxPage = maxPage;
    return Hook().Show(r).button == Ok;
}

bool PrintDialog(QPrinter& printer, int minPage, int maxPage) {
    return PrinterDialog(DialogKind::Print, printer, minPage, maxPage);
}
bool PrinterSetup(QPrinter& printer) { return PrinterDialog(DialogKind::PrintSetup, printer); }

namespace {

QPointer<QDialog> g_wait;
bool g_waitStopped = false;

}  // namespace

bool WaitNotice(const QString& caption, const QString& text) {
    if (text.isEmpty()) {
        QPointer<QWidget> back = g_wait ? g_wait->parentWidget() : nullptr;
        delete g_wait.data();
        HandBack(back);
        return true;
    }
    if (!g_wait) {
        auto* w = new QDialog(QApplication::activeWindow(),
                              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        w->setObjectName("WaitNotice");
        // The rest of the program waits with it.
        w->setWindowModality(Qt::ApplicationModal);
        auto* label = new QLabel(w);
        label->setObjectName("Text");
        label->setWordWrap(true);
        label->setMinimumWidth(360);
        auto* stop = new QPushButton(QStringLiteral("Mégse"), w);
        stop->setObjectName("Stop");
        auto* grid = new QGridLayout(w);
        grid->addWidget(label, 0, 0);
        grid->addWidget(stop, 1, 0, Qt::AlignRight);
        QObject::connect(stop, &QPushButton::clicked, w, [] { g_waitStopped = true; });
        QObject::connect(w, &QDialog::rejected, w, [] { g_waitStopped = true; });
        g_waitStopped = false;
        g_wait = w;
        w->show();
    }
    g_wait->setWindowTitle(caption);
    g_wait->findChild<QLabel*>("Text")->setText(text);
    QCoreApplication::processEvents();
    return !g_waitStopped;
}

void InstallGateWaitNotice() {
    db::FolderGate::SetWaiter([](const std::string& holder, db::FolderGate::Kind kind, int waitedMs) {
        if (waitedMs < 0) return WaitNotice({}, {});
        return WaitNotice(QStringLiteral("Várakozás"),
                          QString::fromStdString(holder) + ".\n" +
                              (kind == db::FolderGate::Copy
                                   ? QStringLiteral("A mentés megvárja a végét. A Mégse gombbal a mentés "
                                                    "elmarad.")
                                   : QStringLiteral("A program megvárja a végét. A Mégse gombbal a "
                                                    "művelet elmarad: a táblák a korábbi állapotukban "
                                                    "maradnak.")));
    });
}

}  // namespace ui

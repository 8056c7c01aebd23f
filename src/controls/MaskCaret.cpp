/*
 * An application-wide event filter keeps typing in a masked line edit from starting past its blank
 * tail. On focus, on a plain left release or before a printable key, it moves the caret of any
 * line edit with an input mask back to the first free position. That position comes from the
 * picture before the first ';' and the blank character after it.
 */
#include "controls/MaskCaret.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <vector>

namespace {

// For each position of the mask: whether something is typed there (literals
// and case markers are not).
std::vector<bool> InputPositions(const QString& qtMask) {
    static const QString input = QStringLiteral("AaNnXx90Dd#HhBb");
    static const QString markers = QStringLiteral("<>!{}[]");
    // As the toolkit reads it: the blank character follows the first ";".
    const QString picture = qtMask.left(qtMask.indexOf(u';'));
    std::vector<bool> positions;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture[i];
        // An escaped character is a literal and takes one position, while case markers take none;
        // the mask ">9\-99" gives input, literal, input, input.
        if (c == u'\\') {
            if (++i < picture.size()) positions.push_back(false);
        } else if (!markers.contains(c)) {
            positions.push_back(input.contains(c));
        }
    }
    return positions;
}

QChar BlankOf(const QString& qtMask) {
    const qsizetype semicolon = qtMask.indexOf(u';');
    return semicolon >= 0 && semicolon + 1 < qtMask.size() ? qtMask[semicolon + 1] : QChar(u' ');
}

}  // namespace

int FirstFreePosition(const QString& qtMask, const QString& shown) {
    const std::vector<bool> input = InputPositions(qtMask);
    const QChar blank = BlankOf(qtMask);
    int first = -1;
    // Walks back from the last position, passing over literals, and stops at the first typed
    // character. Under "9999999999;_", "812_______" gives 3, while a text whose last input
    // position is filled gives -1 at once. Positions past the display text count as blank.
    for (int i = static_cast<int>(input.size()) - 1; i >= 0; --i) {
        if (!input[static_cast<size_t>(i)]) continue;
        if (i < shown.size() && shown[i] != blank) break;
        first = i;
    }
    return first;
}

bool CaretToFirstFree(QLineEdit& edit) {
    if (edit.inputMask().isEmpty() || edit.hasSelectedText()) return false;
    const int free = FirstFreePosition(edit.inputMask(), edit.displayText());
    // The caret only ever moves back: a caret at or before the first free position, among the
    // typed characters, stays where it is.
    if (free < 0 || edit.cursorPosition() <= free) return false;
    edit.setCursorPosition(free);
    return true;
}

bool MaskCaret::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::MouseButtonRelease && type != QEvent::KeyPress)
        return false;
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || edit->inputMask().isEmpty()) return false;
    if (type == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || mouse->modifiers() != Qt::NoModifier) return false;
    } else if (type == QEvent::KeyPress) {
        // A character typed, not a key that moves, deletes or is a shortcut.
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.isEmpty() || !text[0].isPrint() ||
            key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
    }
    // The filter always returns false, so the edit still handles every event; for a key press the
    // caret has moved before the edit inserts the character.
    CaretToFirstFree(*edit);
    return false;
}

void InstallMaskCaret(QCoreApplication& app) { app.installEventFilter(new MaskCaret(&app)); }

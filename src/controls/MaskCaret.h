// Where typing starts in a masked edit. The toolkit types at the caret, and
// the caret is often left past what the edit holds: after a click into the
// blank tail, after the program puts the focus back with a message, when the
// window manager hands the focus back to a form, or after the program wrote
// an empty text (the caret stays at the mask's end). Digits typed there fill
// the mask's tail and the rest are lost ("_______812"), or none goes in at
// all. A caret in the blank tail of a masked edit goes to its first free
// position wherever the focus arrives from, and a character typed there
// starts at it; a caret among the typed characters stays where it is.
#pragma once

#include <QObject>
#include <QString>

class QCoreApplication;
class QLineEdit;

// The first position of the blank tail of `shown` (a masked edit's display
// text) under the Qt input mask `qtMask` ("9999999999;_"): the first input
// position from which every input position is blank. -1 when the last input
// position holds a character.
int FirstFreePosition(const QString& qtMask, const QString& shown);

// Moves the caret of a masked edit without a selection from its blank tail
// to the first free position. True when it moved.
bool CaretToFirstFree(QLineEdit& edit);

// Applies CaretToFirstFree to every masked line edit when it gets the focus
// (for whatever reason), when a plain click is released in it, and before a
// character typed into it.
class MaskCaret : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Every masked line edit of the application, present and future, gets the rule.
void InstallMaskCaret(QCoreApplication& app);

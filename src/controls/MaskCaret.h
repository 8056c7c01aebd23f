// Where typing starts after a click into a masked edit. The toolkit leaves
// the caret where the mouse landed, so digits typed after a click into the
// middle of an empty tax number fill the mask's tail and the rest are lost.
// A click into the blank tail of a masked edit (all of an empty one) puts the
// caret at its first free position instead.
#pragma once

#include <QObject>
#include <QString>

class QCoreApplication;

// The first position of the blank tail of `shown` (a masked edit's display
// text) under the Qt input mask `qtMask` ("9999999999;_"): the first input
// position from which every input position is blank. -1 when the last input
// position holds a character.
int FirstFreePosition(const QString& qtMask, const QString& shown);

// Moves the caret of a masked line edit released from a plain click into its
// blank tail to the first free position.
class MaskCaret : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Every masked line edit of the application, present and future, gets the rule.
void InstallMaskCaret(QCoreApplication& app);

// What a user who works by keys must see: where the focus stands in every
// window, and which title of a menu bar the menu keys selected. The toolkit
// draws focus frames only once a window has seen a Tab, so a focus moved by
// Enter, put on a button when a form opens or given back after a message
// stays unseen; and its style marks a menu title only while its menu is open.
#pragma once

class QApplication;

namespace ui {

// Every window of the application, present and future, draws the focus from
// its first show on, and a menu bar's title selected by F10, Alt or the
// arrows is drawn as the title of an open menu is.
void InstallKeyboardCues(QApplication& app);

}  // namespace ui

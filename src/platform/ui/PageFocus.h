// Where the focus goes when a page of a page control comes to the front: to
// the page's first field, as a user who opens a page types into it.
#pragma once

class QTabWidget;
class QWidget;

namespace ui {

// The control of a page that the Tab key reaches first: of the enabled
// controls that take the focus by Tab and show with the page, the first its
// builder chained, else the first in the focus chain. nullptr when none.
QWidget* FirstTabStop(QWidget* page);
// A page the user brought to the front opens at its first tab stop, unless
// the focus is in the page already.
void OpenAtFirstTabStop(QWidget* page);
// The control of a page that Shift+Tab reaches first: the last of the tab
// stops FirstTabStop chooses from. nullptr when none.
QWidget* LastTabStop(QWidget* page);
// A page control whose pages open at their first tab stop whenever the
// focus comes with the change (it was on the page left) or the user clicked
// the tab; Qt would put it back into the field last used on the page, or
// leave it outside the pages.
QTabWidget* NewPageControl(QWidget* parent);
// Makes the pages of `pages` (a page control NewPageControl made) go on
// from the fields before it: its tabs are no Tab stop, so Tab from the
// field before it goes into the page in front, and Tab from the last field
// of a page goes on to the first of the next page that has one (Shift+Tab
// back to the last of the page before), bringing it to the front. Past the
// last page Tab goes on to what follows the page control.
void ContinueFieldsThroughPages(QTabWidget* pages);

}  // namespace ui

// The focus given back after a run that turned the button the user pressed
// off. Disabling the control that has the focus moves it on to the next one
// (often "Kilépés"), and enabling it again does not bring it back, so the
// next Enter would do what the user did not choose.
#pragma once

#include <memory>

class QWidget;

namespace ui {

// Made before the run turns its buttons off, with any widget of the window.
// When it goes (also when an exception leaves the scope), a focus the
// toolkit moved on from a disabled control goes back to that control, or,
// while it stays disabled, to the window's first tab stop. A focus the run
// put anywhere itself is left where it is.
class FocusBack {
public:
    explicit FocusBack(QWidget* widget);
    ~FocusBack();
    FocusBack(const FocusBack&) = delete;
    FocusBack& operator=(const FocusBack&) = delete;

private:
    class Watch;
    std::unique_ptr<Watch> watch_;
};

}  // namespace ui

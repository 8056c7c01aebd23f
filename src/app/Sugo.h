// The user's manual in a window of its own. It stands apart from the forms'
// modality, so it is read, scrolled and searched beside any open form, and
// what was typed there stays. Esc hides it; F1 shows it again at the place
// where it was left.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QTextBrowser;

class TSugoForm : public QDialog {
    Q_OBJECT
public:
    TSugoForm();

    // Shown and made the active window; `from` gets the activation back
    // when the manual is left.
    void Bring(QWidget* from);

    QTextBrowser* TextBrowser1 = nullptr;
    QLineEdit* Edit1 = nullptr;  // the text searched for (Ctrl+F)
    QLabel* Label1 = nullptr;    // "Keresés :" and its result

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The next place of the text searched for, from the start again past
    // the end.
    void Keres();
    // Beside the form it is called from, where the screen has room for it
    // and it is not there already, so the form's fields stay in sight.
    void Place();

    static constexpr int kNarrowest = 420;  // narrower than this it is no read
    static constexpr int kWidest = 800;

    QWidget* searchBar_ = nullptr;
    QLabel* result_ = nullptr;
    QPointer<QWidget> from_;
    bool shown_ = false;  // shown once: it has a place of its own
};

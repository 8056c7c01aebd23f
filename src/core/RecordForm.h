// The frame of the forms that keep records one at a time (the master-data
// maintenance forms, the monthly return editors, the grid editors, the
// payroll forms): the record buttons dispatched by their tags, the keys that
// press them, and the close and exit questions. What a record is, how it is
// typed and saved stays in the form.
//
// RecordFrame is the frame without a window, for a form of another family
// (a list form that edits its records) or one whose members already carry
// the action names; RecordForm is the frame's own dialog with its button
// row, browsing and typing modes.
//
// RecordForm's browse keys (while the form browses): Page Up/Down by ten,
// Home, End, numpad + and -, Ins, F12, Del, F2 and Esc (Kilépés). While a
// record is typed an input's Enter goes to EnterKey, Esc runs Megsem and F2
// InputPick; the Enter character never reaches an input, so no default
// button fires.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <span>

#include "platform/ui/Dialogs.h"

class QAbstractButton;
class QHBoxLayout;
class QPushButton;
class QToolButton;

class RecordFrame {
public:
    // The "Tag" of each record button. A form that has no browse buttons
    // may give 1 to 4 to buttons of its own (OwnTag).
    enum ButtonTag {
        TagNone = -1,  // in a key table: the key is the form's and does nothing
        TagExit = 0,   // Kilépés, where it has a handler of its own
        TagPrior = 1,
        TagNext = 2,
        TagFirst = 3,
        TagLast = 4,
        TagInsert = 5,
        TagModify = 6,
        TagDelete = 7,
        TagList = 8,
        TagCancel = 9,
        TagClose = 10,  // Kilépés dispatched by its tag (the grid editors)
        TagSave = 11,
    };
    // A step of the browse buttons and keys.
    enum class RecordMove { Prior, Next, First, Last, Back10, Forward10 };
    // When a row of a key table applies: always, while the form browses its
    // records (Browsing), while a record is typed (Typing).
    enum class KeyWhen { Always, Browsing, Typing };
    // A key that presses the record button of `tag`.
    struct RecordKey {
        int key;
        int tag;
        KeyWhen when = KeyWhen::Always;
    };

    virtual ~RecordFrame() = default;

    // What the record button of `tag` does: the form's own tags first, then
    // the frame's; a button the form has switched off (TagEnabled) does nothing.
    void PressTag(int tag);
    // The tag `key` presses in the form's present state: the first row of
    // the key that applies; nullopt when none does (the key goes on to the
    // focused control).
    std::optional<int> KeyTag(std::span<const RecordKey> keys, int key) const;
    // Kilépés: the exit question, when the form asks one, then the form closes.
    void BitBtn10Click();
    // True when the form may close. While a record is typed it asks the
    // interrupt question (Yes gives up the record: Interrupted), otherwise
    // the close question, when the form asks one.
    bool FormCloseQuery();

    virtual void Felvitel() {}
    virtual void Modositas() {}
    virtual void Torles() {}
    virtual void Postazas() {}
    virtual void Megsem() {}
    virtual void Listazas() {}

protected:
    // A record is typed, or the form holds changes not saved yet.
    virtual bool Typing() const = 0;
    // The form browses its records; by default whenever none is typed (a
    // form whose records may not be open yet says so).
    virtual bool Browsing() const { return !Typing(); }
    // Closes the window (its close path asks FormCloseQuery).
    virtual void CloseForm() = 0;
    virtual void MoveRecord(RecordMove) {}
    // A tag of the form's own button; true when it was one.
    virtual bool OwnTag(int) { return false; }
    virtual bool TagEnabled(int) const { return true; }
    virtual QString ExitQuestion() const { return {}; }
    virtual QString CloseQuestion() const { return {}; }
    virtual QString InterruptQuestion() const;
    // Yes to the interrupt question; by default the record is cancelled.
    virtual void Interrupted() { Megsem(); }

    // Yes/No question of the "Üzenet" box; true on Yes.
    static bool Ask(const QString& text, ui::Icon icon, int defaultButton = ui::NoButton);
};

class RecordForm : public QDialog, public RecordFrame {
    Q_OBJECT
public:
    // Plain values: a mode still compares with its number (0, 1, 2).
    enum RecordMode { Browse = 0, Insert = 1, Edit = 2 };

    ~RecordForm() override;

    RecordMode Mode() const { return mode_; }

    // Every record button but Kilépés, by its tag.
    void BitBtnClick(QAbstractButton* sender);
    // The Rögzítés test after every change of an input.
    void SzerkesztesChange();
    // Keys of browse mode; true when the key was used.
    virtual bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Keys inside an input while a record is typed; true when the key was used.
    bool SzerkesztesKeyDown(QWidget* input, int key, Qt::KeyboardModifiers modifiers);

    void Felvitel() override = 0;
    void Modositas() override = 0;
    void Torles() override = 0;
    void Postazas() override = 0;
    void Megsem() override = 0;

    QToolButton* BitBtn1 = nullptr;   // previous
    QToolButton* BitBtn2 = nullptr;   // next
    QToolButton* BitBtn3 = nullptr;   // first
    QToolButton* BitBtn4 = nullptr;   // last
    QPushButton* BitBtn5 = nullptr;   // Felvitel
    QPushButton* BitBtn6 = nullptr;   // Módosít
    QPushButton* BitBtn7 = nullptr;   // Törlés
    QPushButton* BitBtn8 = nullptr;   // Listázás
    QPushButton* BitBtn9 = nullptr;   // Mégsem
    QPushButton* BitBtn10 = nullptr;  // Kilépés
    QPushButton* BitBtn11 = nullptr;  // Rögzítés

protected:
    explicit RecordForm(QWidget* parent = nullptr);

    struct ButtonRowStyle {
        bool stretchBeforeExit = false;  // "Kilépés" at the row's right end
        // Felvitel and Módosít, by button or key, only while their button is enabled.
        bool onlyWhenEnabled = false;
    };
    // The record buttons in one row of `parent`: first, previous, next, last,
    // Felvitel, Módosít, Törlés, Listázás, Rögzítés, Mégsem, Kilépés.
    void BuildButtons(QWidget* parent, QHBoxLayout* row, ButtonRowStyle style);

    // One browse step on the form's records, then the form shows the record.
    void MoveRecord(RecordMove move) override = 0;
    QString ExitQuestion() const override = 0;
    bool Typing() const override { return mode_ != Browse; }
    void CloseForm() override { close(); }
    // Felvitel and Módosít wait for their buttons (ButtonRowStyle), Esc for Kilépés's.
    bool TagEnabled(int tag) const override;
    virtual bool RogzitesMehetVizs() const = 0;
    // The argument of TableNyitZar.
    enum TablesStep { TablesOpen = 0, TablesClose = 1 };
    // Opens (TablesOpen) or closes (TablesClose) the form's tables.
    virtual void TableNyitZar(int n) = 0;
    // The browse keys are on (by default: while browsing).
    virtual bool BrowseKeys() const { return mode_ == Browse; }
    // The inputs that take part in the typing keys.
    virtual bool IsInput(const QObject* watched) const = 0;
    // Enter in an input while typing.
    virtual void EnterKey(QWidget* input) = 0;
    // F2 in browse mode, and in an input while typing.
    virtual void BrowsePick() {}
    virtual void InputPick(QWidget*) {}
    // Runs once, when the form closes, before its tables are closed.
    virtual void BeforeTablesClose() {}

    // Closing: the tables are closed once.
    void FormClose();
    // The children outlive the form's own part: they must not call back.
    void Detach();

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    RecordMode mode_ = Browse;
    bool megsemFut_ = false;  // a cancel is running: its change events do not test Rögzítés
    bool closed_ = false;

private:
    bool onlyWhenEnabled_ = false;
};

// What the data-supply forms share: their refusal, the writing of a file
// and the folder button of their parameters.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ListForm;
class QLabel;
class QProgressBar;
class QPushButton;
namespace db {
class Dataset;
}

// "A műveletet nem lehet végrehajtani...": no company, or nothing collected.
void MuveletNemLehet();

// A file of a data supply: where it goes, and its bytes, or nothing when
// there is nothing to send.
struct AdatszolgFajl {
    std::string path;
    std::function<std::optional<std::string>()> build;
};

// How a data supply's writing ended.
enum class AdatszolgIras {
    Kesz,       // every file written
    Ures,       // a file had nothing to send: nothing written, the caller says why
    Megtartva,  // the user kept the files already there (and was told)
    Hiba,       // a failure, shown: nothing written
};

// Posts what the user typed into a grid of `adatok` and left by Enter only
// (a pending edit), so the file carries what the grid shows. An edit that
// cannot be posted is shown with its reason in a box titled `caption` and
// stays in its grid: false, and nothing may be written.
bool PostPendingEdits(const QString& caption, const std::vector<db::Dataset*>& adatok);

// Writes the files of one data supply whole or not at all: every file is
// built first, then, after the user agrees to replace those already there
// (FelulirasJovahagyva), all are written. A failure, in building or writing,
// shows "Hiba történt a(z) <file> fájl írása során..." CR and the reason in a
// box titled `caption`, and leaves every file as it was; the progress bar
// (may be none) is back at 0 before any box shows.
AdatszolgIras AdatszolgFajlokIr(const QString& caption, QProgressBar* bar,
                                const std::vector<AdatszolgFajl>& fajlok);

// The closing word of a data supply: `kesz` (a plain message) when it was
// written, `ures` in a warning box titled `caption` when there was nothing to
// send; nothing more after a failure or a kept file, which were said.
void AdatszolgZaroSzo(AdatszolgIras iras, const QString& caption, const QString& kesz, const QString& ures);

// The company of the open tables when the company table is open and holds
// it; empty otherwise, and then nothing may be collected or written.
QString AdatszolgCegKod();

// "Lekérdezés": refused without a company. While `collect` runs, the start
// button is off and the hourglass on; afterwards the progress bar and the
// phase label are cleared. An error drops what was collected (`discard`)
// and is shown in an "Üzenetkezelő" box; success is said. True on success.
bool Lekerdezes(ListForm& form, QLabel* phase, const std::function<void()>& collect,
                const std::function<void()>& discard);

// The folder button "..." (BitBtn5) right of the folder edit Edit1; a click
// runs `choose`.
QPushButton* MappaGomb(ListForm& form, const std::function<void()>& choose);
// Runs `changed` when the month (CurrencyEdit1, after its own handling) or
// the code edit `codeEdit` changes: the proposed file names follow them.
void HonapVagyKodValtozas(ListForm& form, const QString& codeEdit, const std::function<void()>& changed);

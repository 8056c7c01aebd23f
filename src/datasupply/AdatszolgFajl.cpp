/*
 * Holds the steps the data-supply forms share: the company check, posting of pending grid edits, a
 * query run with the start button locked, and the writing of one supply's files as a set.
 * AdatszolgFajlokIr builds every file's bytes in memory first and asks once about overwriting. It
 * then hands all paths to an os::FileSetWriter that writes and commits them together. Its result
 * tells AdatszolgZaroSzo which closing message is still to be shown. MappaGomb and
 * HonapVagyKodValtozas add controls and handlers to an existing ListForm.
 */
#include "datasupply/AdatszolgFajl.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "controls/NumEdits.h"
#include "core/DataModule1.h"
#include "core/Feluliras.h"
#include "core/ListForm.h"
#include "core/ListLayout.h"
#include "core/helpers/FormXml.h"
#include "platform/db/Table.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/FileSet.h"
#include "platform/os/ScopeGuard.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Hourglass.h"

void MuveletNemLehet() { ui::ShowMessage(QStringLiteral("A műveletet nem lehet végrehajtani...")); }

bool PostPendingEdits(const QString& caption, const std::vector<db::Dataset*>& adatok) {
    try {
        // Stops at the first dataset that fails; the datasets before it stay posted.
        for (db::Dataset* d : adatok)
            if (d->Active()) d->CheckBrowseMode();
    } catch (const std::exception& e) {
        ui::MessageBox(caption, QString::fromUtf8(e.what()), ui::Icon::Error, ui::Ok);
        return false;
    }
    return true;
}

AdatszolgIras AdatszolgFajlokIr(const QString& caption, QProgressBar* bar,
                                const std::vector<AdatszolgFajl>& fajlok) {
    // Set before each step that can throw, so the error box names the file being built, written or
    // committed.
    std::string fajl;  // the file at work: a failure names it
    const auto hiba = [&](const std::string& reason) {
        if (bar) bar->setValue(0);
        ui::MessageBox(caption, QString::fromStdString(XmlWriteError(fajl, reason)), ui::Icon::Error, ui::Ok);
        return AdatszolgIras::Hiba;
    };
    std::vector<std::string> utak, tartalmak;
    try {
        for (const AdatszolgFajl& f : fajlok) {
            fajl = f.path;
            std::optional<std::string> bytes = f.build();
            // A build that returns nothing stops the whole supply before any file is touched, and
            // the later builds never run.
            if (!bytes) {
                if (bar) bar->setValue(0);
                return AdatszolgIras::Ures;
            }
            utak.push_back(f.path);
            tartalmak.push_back(std::move(*bytes));
        }
    } catch (const std::exception& e) {
        return hiba(e.what());
    }
    if (bar) bar->setValue(0);
    // Asked only after every file is built, so the user is never asked about a supply that then
    // fails to build.
    if (!FelulirasJovahagyva(utak)) return AdatszolgIras::Megtartva;
    // The files go as one set: every one is written beside its target before
    // any takes its target's place, and a failure or a killed program puts
    // every target back (the next start-up finishes or undoes a killed set):
    // a fund never gets an item file without its header.
    try {
        // Set before the writer is made, so a failure opening the set names its first file rather
        // than the last one built.
        if (!utak.empty()) fajl = utak.front();
        os::FileSetWriter keszlet(utak);
        for (size_t i = 0; i < utak.size(); ++i) {
            fajl = utak[i];
            keszlet.Write(i, tartalmak[i]);
        }
        try {
            keszlet.Commit();
        } catch (const os::FileError&) {
            // The writer may name a failing target other than the last file written; when it names
            // none, the last path stays.
            if (!keszlet.FailedTarget().empty()) fajl = keszlet.FailedTarget();
            // Rethrown so the outer handler shows the single error box for every write failure.
            throw;
        }
    } catch (const std::exception& e) {
        return hiba(e.what());
    }
    if (bar) bar->setValue(bar->maximum());
    return AdatszolgIras::Kesz;
}

void AdatszolgZaroSzo(AdatszolgIras iras, const QString& caption, const QString& kesz, const QString& ures) {
    if (iras == AdatszolgIras::Kesz)
        ui::ShowMessage(kesz);
    else if (iras == AdatszolgIras::Ures)
        ui::MessageBox(caption, ures, ui::Icon::Warning, ui::Ok);
}

QString AdatszolgCegKod() {
    // LocateCompany is not called when the company table is closed.
    return DM1->TableCegek->Active() && LocateCompany() ? QString::fromStdString(CegKod()) : QString();
}

bool Lekerdezes(ListForm& form, QLabel* phase, const std::function<void()>& collect,
                const std::function<void()>& discard) {
    if (AdatszolgCegKod().isEmpty()) {
        MuveletNemLehet();
        return false;
    }
    form.BitBtn1->setEnabled(false);
    // The guard restores the controls on every exit after this point. The refusal above returns
    // before the button is turned off, so it needs no restoring.
    os::ScopeGuard vissza([&form, phase] {
        form.ProgressBar1->setValue(0);
        phase->clear();
        form.BitBtn1->setEnabled(true);
    });
    try {
        // The hourglass lives only while `collect` runs, so it is gone before any message box
        // shows.
        ui::Hourglass hourglass;
        collect();
    } catch (const std::exception& e) {
        // Runs before the box, so the form holds no partial result while the error is read.
        discard();
        ui::MessageBox(QStringLiteral("Üzenetkezelő"), QString::fromUtf8(e.what()), ui::Icon::Error, ui::Ok);
        return false;
    }
    ui::ShowMessage(QStringLiteral("A lekérdezés befejeződött."));
    return true;
}

QPushButton* MappaGomb(ListForm& form, const std::function<void()>& choose) {
    auto* button = new QPushButton(QStringLiteral("..."), &form);
    button->setObjectName("BitBtn5");
    button->setAutoDefault(false);
    button->setFixedWidth(30);
    if (auto* grid = form.findChild<QGridLayout*>()) {
        int row = 0, col = 0, rs = 0, cs = 0;
        // The button goes in column 2 of Edit1's row in the form's grid. Without a grid, the
        // button is made but not placed.
        grid->getItemPosition(grid->indexOf(form.Edit("Edit1")), &row, &col, &rs, &cs);
        grid->addWidget(button, row, 2, Qt::AlignLeft);
    }
    QObject::connect(button, &QPushButton::clicked, &form, choose);
    return button;
}

void HonapVagyKodValtozas(ListForm& form, const QString& codeEdit, const std::function<void()>& changed) {
    QObject::connect(form.Edit(codeEdit), &QLineEdit::textChanged, &form, changed);
    if (TCurrencyEdit* honap = form.MonthEdit("CurrencyEdit1")) {
        // The earlier handler is captured by value and run first, so the month edit's own handling
        // still happens before `changed`.
        auto previous = honap->OnChange;
        honap->OnChange = [previous, changed] {
            if (previous) previous();
            changed();
        };
    }
}

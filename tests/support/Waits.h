// Waits of the Qt tests that end on what happens, never on a clock: how long
// one may last before a test gives up, and a step run once a window shows.
// Header-only: it needs Qt Widgets, which tests/support does not link.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testsupport {

// How long a wait for a window or a state may last before the test fails: it
// ends as soon as what it waits for happens, so only a loaded machine (or a
// sanitizer build) comes near it.
inline constexpr int kPatienceMs = 60000;

// Runs `step` once, with the widget `find` gives, as soon as it gives one
// (asked every 20 ms of the event loop, so a modal loop opened meanwhile keeps
// asking); gives up after kPatienceMs.
inline void WhenFound(std::function<QWidget*()> find, std::function<void(QWidget&)> step) {
    auto* timer = new QTimer;
    auto* left = new int(kPatienceMs / 20);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, left, find = std::move(find), step = std::move(step)] {
        QWidget* found = find();
        if (!found && --*left > 0) return;
        timer->stop();
        timer->deleteLater();
        delete left;
        if (found) step(*found);
    });
    timer->start();
}

// Runs `step` once a visible top-level window of that object name stands.
inline void WhenWindowShows(const QString& name, std::function<void(QWidget&)> step) {
    WhenFound(
        [name]() -> QWidget* {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == name && w->isVisible()) return w;
            return nullptr;
        },
        std::move(step));
}

}  // namespace testsupport

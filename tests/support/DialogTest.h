// A DialogScript that fails the running test when a dialog came unscripted
// or a scripted answer was never used.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/db/Locks.h"
#include "platform/ui/DialogScript.h"

namespace testsupport {

class ScriptedDialogs : public ui::DialogScript {
public:
    ~ScriptedDialogs() override {
        for (const QString& d : Unexpected()) ADD_FAILURE() << "Unscripted dialog: " << d.toStdString();
        if (Pending() > 0) ADD_FAILURE() << Pending() << " scripted dialog answer(s) never used";
        for (const QString& d : heldWhileShown_)
            ADD_FAILURE() << "Shown while a table was held for it: " << d.toStdString();
    }
    // Text of the n-th dialog shown.
    std::string Text(size_t n) const { return n < Shown().size() ? Shown()[n].text.toStdString() : ""; }
    std::string Caption(size_t n) const { return n < Shown().size() ? Shown()[n].caption.toStdString() : ""; }

    // Runs as each dialog is shown, before its answer: a test looks at what
    // the program holds while the user reads it.
    std::function<void(const ui::DialogRequest&)> onShow;
    // A dialog waits for the user: another workstation must not wait for it
    // behind a transaction or a statement of this process.
    ui::DialogAnswer Show(const ui::DialogRequest& request) override {
        if (db::LocksHeld() > 0) heldWhileShown_.push_back(request.text);
        if (onShow) onShow(request);
        return DialogScript::Show(request);
    }

private:
    std::vector<QString> heldWhileShown_;
};

}  // namespace testsupport

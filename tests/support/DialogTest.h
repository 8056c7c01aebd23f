// A DialogScript that fails the running test when a dialog came unscripted
// or a scripted answer was never used.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/DialogScript.h"

namespace testsupport {

class ScriptedDialogs : public ui::DialogScript {
public:
    ~ScriptedDialogs() override {
        for (const QString& d : Unexpected()) ADD_FAILURE() << "Unscripted dialog: " << d.toStdString();
        if (Pending() > 0) ADD_FAILURE() << Pending() << " scripted dialog answer(s) never used";
    }
    // Text of the n-th dialog shown.
    std::string Text(size_t n) const { return n < Shown().size() ? Shown()[n].text.toStdString() : ""; }
    std::string Caption(size_t n) const { return n < Shown().size() ? Shown()[n].caption.toStdString() : ""; }

    // Runs as each dialog is shown, before its answer: a test looks at what
    // the program holds while the user reads it.
    std::function<void(const ui::DialogRequest&)> onShow;
    ui::DialogAnswer Show(const ui::DialogRequest& request) override {
        if (onShow) onShow(request);
        return DialogScript::Show(request);
    }
};

}  // namespace testsupport

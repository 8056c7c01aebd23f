// A sole trader's month recorded as the bookkeeper records it: the payroll
// form on the month, the owner started, "155A Vállalkozói kivét" added
// through the row dialog with its amount, and "Rögzítés". Header-only: it
// needs the payroll library, which tests/support does not link.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>

#include "controls/DBControls.h"
#include "controls/NumEdits.h"
#include "payroll/Szamfejt.h"
#include "payroll/UjJogcim.h"
#include "support/ActiveWindow.h"
#include "support/DialogTest.h"

namespace testsupport {

// Records the withdrawal of the month (paid on its last day) and saves the
// month; returns the contribution base the row dialog showed for it.
inline std::string RecordWithdrawal(ScriptedDialogs& dialogs, const std::string& employee, int month,
                                    const std::string& amount) {
    TSzamfejtForm form;
    form.SzamfejtBeallit(0);
    Activate(form);
    form.CurrencyEdit1->setFocus();
    form.CurrencyEdit1->selectAll();
    QTest::keyClicks(form.CurrencyEdit1, QString::number(month));
    QTest::keyClick(form.CurrencyEdit1, Qt::Key_Return);
    form.MaskEdit4->setFocus();
    QTest::keyClicks(form.MaskEdit4, QString::fromStdString(employee));
    QTest::keyClick(form.MaskEdit4, Qt::Key_Return);
    EXPECT_TRUE(form.SzamfejtesFolyamatban) << employee << " " << month;
    std::string base;
    dialogs.AnswerModal([&](QDialog& dialog) {
        auto& d = static_cast<TUjJogcimForm&>(dialog);
        Activate(d);
        d.Edit1->setFocus();
        QTest::keyClicks(d.Edit1, "155A");
        QTest::keyClick(d.Edit1, Qt::Key_Return);
        d.DBEdit2->setFocus();
        d.DBEdit2->selectAll();
        QTest::keyClicks(d.DBEdit2, QString::fromStdString(amount));
        d.DBEdit11->setFocus();
        base = d.DBEdit13->text().toStdString();
        d.BitBtn1->click();
        return d.result();
    });
    form.BitBtn5->click();   // "Felvitel"
    form.BitBtn11->click();  // "Rögzítés"
    EXPECT_FALSE(form.SzamfejtesFolyamatban) << employee << " " << month;
    return base;
}

}  // namespace testsupport

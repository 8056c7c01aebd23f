// What the benchmarks over the scale company (ScaleCompany.h) share: the
// company made once for the process, the dialog hook that produces a list's
// preview and answers its messages, and a figure's failure told as its goal
// not met.
#pragma once

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "InTurn.h"
#include "ScaleCompany.h"
#include "core/ListForm.h"
#include "core/Nyomtatas.h"
#include "payroll/engine/Pipeline.h"
#include "payroll/engine/RunLoader.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"

namespace bench {

// The rows of a table of this year's folder.
inline long long Count(const std::string& table) {
    db::Query q;
    q.DatabaseName = AktualisAlias;
    q.SetSQL("SELECT COUNT(*) AS N FROM \"" + table + "\"");
    q.Open();
    return q.FieldByName("N").AsInteger();
}

inline std::string LoadAverage() {
    char buf[64] = {};
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (!std::fgets(buf, sizeof buf, f)) buf[0] = 0;
        std::fclose(f);
    }
    return buf;
}

inline ScaleYear& Scale() {
    static std::unique_ptr<ScaleYear> scale;
    if (!scale) {
        const bench::Sample made = bench::Measure([] { scale = std::make_unique<ScaleYear>(); });
        std::printf(
            "Companies made in %.1f s (processor %.1f s): 001 of %d employees (%d profiles), %lld payroll "
            "rows of 2019 (and as many of 2018), %lld dependants, %lld standing items, %lld earlier versions "
            "of employee records; %s of %d employees and 002 of 50 of the same design; load average %s",
            made.seconds, made.processor, ScaleYear::Employees(), ScaleYear::kProfiles, Count("Szamfejt_001"),
            Count("Hozzatartozo_001"), Count("RJogcim_001"), Count("DolgRegi_001"), ScaleYear::kSmall,
            ScaleYear::kSmallEmployees, LoadAverage().c_str());
    }
    return *scale;
}

// Answers what a list shows: its preview is produced as the window produces
// it (the wait dialog's loop included) and then closed, the moment the pages
// are there taken as the end of the run, and the pages kept for their PDF
// (unless keepPages is off: a run whose memory is measured holds only its
// own pages); a message box is answered with its first button and kept to be told.
class Previews : public ui::DialogHook {
public:
    Previews() { previous_ = ui::SetDialogHook(this); }
    ~Previews() override { ui::SetDialogHook(previous_); }

    ui::DialogAnswer Show(const ui::DialogRequest& r) override {
        if (r.kind != ui::DialogKind::Modal) {
            messages.push_back((r.caption + " | " + r.text).toStdString());
            for (int b : {ui::Ok, ui::Yes, ui::Retry})
                if (r.buttons & b) return {b, r.value, 0};
            return {ui::Ok, r.value, 0};
        }
        auto* preview = qobject_cast<TNyomtatasForm*>(r.form);
        if (!preview) {  // the wait dialog: the pages are produced in its loop
            QCoreApplication::processEvents();
            return {};
        }
        preview->show();
        QCoreApplication::processEvents();
        readyCpu = bench::ProcessorSeconds();
        readyAt = std::chrono::steady_clock::now();
        const report::PagePrinter& p = preview->QuickRep->PagePrinter();
        pageCount = p.PageCount();
        if (!keepPages) return {};
        pages = std::make_unique<report::PagePrinter>();
        pages->Begin();
        for (int i = 1; i <= p.PageCount(); ++i)
            pages->AddPage(std::make_unique<report::Page>(*p.GetPage(i)));
        pages->End();
        return {};
    }

    // Runs `work`, which shows one preview: wall and processor time from its
    // start to the preview's pages.
    bench::Sample Until(const std::function<void()>& work) {
        readyCpu = -1;
        pageCount = 0;
        pages.reset();  // a list that fails leaves no earlier list's pages behind
        const double cpu0 = bench::ProcessorSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        work();
        if (readyCpu < 0) {
            std::printf("NOT MET: no preview was shown\n");
            return {};
        }
        return {std::chrono::duration<double>(readyAt - t0).count(), readyCpu - cpu0};
    }

    // The messages shown since the last call, printed once each.
    void Tell() {
        for (const std::string& m : messages)
            if (told_.insert(m).second) std::printf("  message shown: %s\n", m.c_str());
        messages.clear();
    }

    std::unique_ptr<report::PagePrinter> pages;
    bool keepPages = true;
    int pageCount = 0;  // of the last preview
    std::vector<std::string> messages;
    double readyCpu = -1;
    std::chrono::steady_clock::time_point readyAt;

private:
    ui::DialogHook* previous_ = nullptr;
    std::set<std::string> told_;
};

// Runs one figure's work; a failure is told as the figure's goal not met,
// and the others go on.
inline void Figure(const std::string& what, const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        std::printf("%s failed (goal: NOT MET): %s\n", what.c_str(), e.what());
    }
    std::fflush(stdout);
}

inline Previews& Hook() {
    static Previews hook;
    return hook;
}

// A list's months, and its payment dates from the first month's first day
// to December's payment (a form of one month has no second month field).
inline void Idoszak(ListForm& f, int from, int to) {
    f.SetValue("CurrencyEdit1", from);
    if (f.findChild<QWidget*>("CurrencyEdit2")) f.SetValue("CurrencyEdit2", to);
    f.SetValue("DateEdit1", os::EncodeDate(2019, from, 1));
    f.SetValue("DateEdit2", ScaleYear::PaymentDate(12));
}

// A group payroll of the month: each employee computed and saved, through one
// loader and one open payroll table, as the payroll form keeps them.
inline void GroupRun(const std::string& company, int month, const std::vector<std::string>& ids) {
    payroll::RunLoader loader({AktualisAlias, ElozoEviAlias, company, 2019});
    db::Table table;
    table.DatabaseName = AktualisAlias;
    table.TableName = "Szamfejt_" + company;
    table.Open();
    for (const std::string& id : ids) {
        payroll::RunContext ctx = loader.Load(id, month, ScaleYear::PaymentDate(month));
        ctx.HonapSzamfejtve = payroll::MonthAlreadyComputed(ctx);
        payroll::PayrollRun run(ctx);
        payroll::Szamf(run);
        payroll::SaveRun(run, table, nullptr);
    }
}

inline void Execute(const std::string& sql) {
    db::Query q;
    q.DatabaseName = AktualisAlias;
    q.SetSQL(sql);
    q.ExecSQL();
}

}  // namespace bench

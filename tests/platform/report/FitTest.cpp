// The fit check: texts measured with their fonts' metrics against their
// boxes, the paper and each other.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>

#include "platform/report/Fit.h"
#include "platform/report/Report.h"

using namespace report;

namespace {

QString Joined(const std::vector<QString>& findings) {
    QString all;
    for (const QString& f : findings) all += f + '\n';
    return all;
}

}  // namespace

TEST(Fit, FindsCutTextsCollisionsAndTextOffThePaper) {
    struct Case {
        const char* what;
        std::function<void(Band&)> layout;
        const char* finding;  // empty: none
    };
    const Case cases[] = {
        {"amount in a box that holds it", [](Band& b) { b.Label(0, 0, 25, "999 999 999", Align::Right); },
         ""},
        {"amount shrunk into a narrow box", [](Band& b) { b.Label(0, 0, 15, "999 999 999", Align::Right); },
         ""},
        {"amount too wide even at the smallest size",
         [](Band& b) { b.Label(0, 0, 10, "-9999999999", Align::Right); }, "\"-9999999999\" needs"},
        {"head cut on its left by right alignment",
         [](Band& b) { b.Label(0, 0, 17.5, "EBJ term 4%", Align::Right).Bold(); }, "\"EBJ term 4%\" needs"},
        {"wrapped text higher than its box",
         [](Band& b) { b.Label(0, 0, 25, "Kifizetési lista levonásokkal").Wrap().Height = 5; }, "mm high"},
        {"wrapped text that stretches its band",
         [](Band& b) { b.Label(0, 0, 25, "Kifizetési lista levonásokkal").Wrap(true); }, ""},
        {"two lines 4 mm apart",
         [](Band& b) {
             b.Label(0, 0, 40, "Összesen");
             b.Label(0, 4, 40, "Állomány");
         },
         ""},
        {"auto-sized heads running together",
         [](Band& b) {
             b.Label(0, 0, 12, "Október").AutoSized();
             b.Label(12, 0, 14, "November").AutoSized();
         },
         "\"Október\" collides with \"November\""},
        {"amount touching the next column's text",
         [](Band& b) {
             b.Label(0, 0, 19.2, "999 999 999", Align::Right).AutoSized();
             b.Label(19.2, 0, 30, "Kiss Anna");
         },
         "collides"},
        {"amounts a blank apart read as one",
         [](Band& b) {
             b.Label(0, 0, 20, "999999999", Align::Right).Bold();
             b.Label(20, 0, 18.5, "999999999", Align::Right).Bold();
         },
         "\"999999999\" stands less than a digit's width from \"999999999\""},
        {"a date a blank before an amount",
         [](Band& b) {
             b.Label(0, 0, 20, "2019.12.31", Align::Right);
             b.Label(20.5, 0, 30, "-99999999");
         },
         "less than a digit's width"},
        {"amounts a digit apart",
         [](Band& b) {
             b.Label(0, 0, 20, "999999999", Align::Right).Bold();
             b.Label(20, 0, 20, "999999999", Align::Right).Bold();
         },
         ""},
        {"columns with a blank between",
         [](Band& b) {
             b.Label(0, 0, 20, "999 999 999", Align::Right);
             b.Label(21, 0, 30, "Kiss Anna");
         },
         ""},
        {"text past the paper's right edge", [](Band& b) { b.Label(185, 0, 30, "Lapszám : 1"); },
         "runs off the paper"},
        {"long name shrunk into its box",
         [](Band& b) {
             b.Label(0, 0, 30, "Hegedűs-Szentmártoni Ágnes Éva").Shrink();
             b.Label(30.5, 0, 20, "999 999 999", Align::Right);
         },
         ""},
        {"name too long even at the smallest size: its words break",
         [](Band& b) { b.Label(0, 0, 10, "Hegedűs-Szentmártoni Ágnes Éva").Shrink(); }, ""},
        {"rule through a text",
         [](Band& b) {
             b.Label(0, 0, 40, "Összesen");
             b.HLine(0, 2, 40);
         },
         "\"Összesen\" is crossed by a ruled line"},
        {"box edge through a text",
         [](Band& b) {
             b.Label(0, 1, 40, "Összesen");
             b.Rectangle(10, 0, 30, 6);
         },
         "\"Összesen\" is crossed by a ruled line"},
        {"text inside its box, a rule under it",
         [](Band& b) {
             b.Label(1, 1, 38, "Összesen");
             b.Rectangle(0, 0, 40, 6);
             b.HLine(0, 6, 40);
         },
         ""},
        {"check box in the blanks of a text",
         [](Band& b) {
             const QString text = "egyedül          , vagy közösen";
             b.Label(0, 0, 80, text);
             b.Rectangle(TextWidth(Font{}, "egyedül ") + 1, 0.5, 3, 3);
         },
         ""},
        {"text below reading size", [](Band& b) { b.Label(0, 0, 40, "Összesen").Size(6.5); },
         "\"Összesen\" is printed at 6.5 pt, below 7 pt"},
        {"page count filled in before measuring",
         [](Band& b) { b.SysData(0, 0, 13, SysKind::PageOfPages, Align::Right, "Lap: "); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Report r;
        c.layout(r.AddPageHeader(20));
        r.Prepare();
        const QString found = Joined(FitProblems(r.PagePrinter()));
        if (QString(c.finding).isEmpty())
            EXPECT_TRUE(found.isEmpty()) << found.toStdString();
        else
            EXPECT_TRUE(found.contains(QString::fromUtf8(c.finding))) << found.toStdString();
    }
}

// A wrapped text never cuts a word: a shrinking box prints a word wider than
// itself in the size at which it fits, and breaks one that fits no line even
// at reading size; a box that does not shrink breaks it in its own size.
TEST(Fit, AWordWiderThanItsBoxPrintsWholeSmallerOrBroken) {
    const QString town = "HÓDMEZŐVÁSÁRHELYI";
    const double word = TextWidth(Font{}, town);
    const struct {
        const char* what;
        QString text;
        double width;
        bool shrink;
        bool broken;
        double largest, smallest;  // the size printed
    } cases[] = {
        {"fits at a smaller size", town + " KIFIZETŐHELY PÉNZTÁR ÉS IRODA", 0.85 * word, true, false, 8.6,
         8.2},
        {"fits no line at 7 pt", town + " KIFIZETŐHELY", 0.5 * word, true, true, 7, 7},
        {"a box that does not shrink", town, 0.5 * word, false, true, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Report r;
        auto& band = r.AddPageHeader(5);
        Control& box = band.Label(0, 0, c.width, c.text);
        if (c.shrink)
            box.Shrink();
        else
            box.Wrap(true);
        r.AddTitle(5).Label(0, 0, 30, "Összesen");
        r.Prepare();
        const auto& run = std::get<TextRun>(r.PagePrinter().GetPage(1)->Items()[0]);
        EXPECT_LE(run.font.size, c.largest);
        EXPECT_GE(run.font.size, c.smallest);
        EXPECT_EQ(run.text.contains('\n'), c.broken) << run.text.toStdString();
        // Every letter printed, in order.
        EXPECT_EQ(QString(run.text).remove(QRegularExpression("\\s")),
                  QString(c.text).remove(QRegularExpression("\\s")));
        EXPECT_TRUE(FitProblems(r.PagePrinter()).empty())
            << Joined(FitProblems(r.PagePrinter())).toStdString();
        // The band after it starts below its lines.
        const auto& next = std::get<TextRun>(r.PagePrinter().GetPage(1)->Items()[1]);
        EXPECT_GE(next.rect.top(), run.rect.top() + WrappedHeight(run.font, run.text, c.width) - 1e-6);
    }
}

// A shrinking box keeps the layout's size for a text that fits and prints a
// longer one whole in the largest size that fits, on the box's own line, but
// never below reading size: a text too long even then wraps in the layout's
// size, and its band grows so the next band starts below it.
TEST(Fit, ShrinkingBoxChangesOnlyTheSizeOfWhatDoesNotFit) {
    const QString longName = "Hegedűs-Szentmártoni Ágnes Éva";
    const QString longerName = "Kovács Ágnes Éva Mária Anna Júlia";
    const double shrunkBox = 0.8 * TextWidth(Font{}, longName);     // holds it at about 8 pt
    const double wrappedBox = 0.6 * TextWidth(Font{}, longerName);  // would need 6 pt
    Report r;
    auto& band = r.AddPageHeader(10);
    band.Label(0, 0, 30, "Kiss Anna").Shrink();
    band.Label(40, 0, shrunkBox, longName).Shrink();
    band.Label(0, 5, wrappedBox, longerName).Shrink();
    r.AddTitle(5).Label(0, 0, 30, "Összesen");
    r.Prepare();
    std::vector<TextRun> runs;
    for (const PageItem& item : r.PagePrinter().GetPage(1)->Items())
        if (const auto* run = std::get_if<TextRun>(&item)) runs.push_back(*run);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].font.size, 10);
    const TextRun& shrunk = runs[1];
    EXPECT_LT(shrunk.font.size, 8.1);
    EXPECT_GT(shrunk.font.size, 7.5);  // no smaller than need be
    EXPECT_LE(TextWidth(shrunk.font, longName), shrunkBox);
    EXPECT_DOUBLE_EQ(shrunk.rect.width(), shrunkBox);
    EXPECT_FALSE(shrunk.wrap);

    // Too long for its box even at 7 pt: two lines at 10 pt, and the band
    // after it starts below them.
    const TextRun& wrapped = runs[2];
    EXPECT_EQ(wrapped.font.size, 10);
    EXPECT_TRUE(wrapped.wrap);
    const double twoLines = WrappedHeight(Font{}, longerName, wrappedBox);
    EXPECT_GT(twoLines, 1.5 * LineHeight(Font{}));
    EXPECT_GE(runs[3].rect.top() - wrapped.rect.top(), twoLines - 0.01);
    EXPECT_TRUE(FitProblems(r.PagePrinter()).empty()) << Joined(FitProblems(r.PagePrinter())).toStdString();
    EXPECT_DOUBLE_EQ(SmallestTextSize(r.PagePrinter()), shrunk.font.size);
}

// A number is printed whole or not at all: wider than its box it is printed
// smaller, down to reading size, on its own line; wider even then it runs
// past its box at reading size, and the fit check reports it. Neither a
// wrapping box nor a shrinking one breaks it, and its band does not grow.
TEST(Fit, ANumberIsShrunkOrPrintedPastItsBoxNeverCut) {
    const QString total = "-9999999999";
    const double at8 = TextWidth(Font{"Arial", 8, Bold}, total);
    Report r;
    auto& band = r.AddPageHeader(10);
    band.Label(0, 0, 30, total, Align::Right).Bold();
    band.Label(40, 0, at8, total, Align::Right).Bold();
    band.Label(100, 0, 0.5 * at8, total, Align::Right).Bold().Wrap(true);
    band.Label(150, 0, 0.5 * at8, total, Align::Right).Bold().Shrink();
    band.Label(0, 6, 30, "Összesen");
    r.Prepare();
    std::vector<TextRun> runs;
    for (const PageItem& item : r.PagePrinter().GetPage(1)->Items())
        if (const auto* run = std::get_if<TextRun>(&item)) runs.push_back(*run);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].font.size, 10);
    EXPECT_NEAR(runs[1].font.size, 8, 0.15);
    EXPECT_TRUE(runs[1].clip);
    for (const TextRun& past : {runs[2], runs[3]}) {
        EXPECT_EQ(past.font.size, kMinTextSize);
        EXPECT_FALSE(past.wrap);
        EXPECT_FALSE(past.clip);
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(runs[i].text, total);
    EXPECT_NEAR(runs[4].rect.top() - runs[0].rect.top(), 6, 1e-9);
    const QString found = Joined(FitProblems(r.PagePrinter()));
    EXPECT_EQ(found.count("needs"), 2) << found.toStdString();
    EXPECT_TRUE(found.contains("page 1 at 110.0")) << found.toStdString();
    EXPECT_TRUE(found.contains("page 1 at 160.0")) << found.toStdString();
}

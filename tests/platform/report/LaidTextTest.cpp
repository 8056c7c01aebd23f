/*
 * Checks that Page::Render gives exactly the pixels of the page painted with QPainter::drawText
 * through Page::Draw. DrawnWithDrawText makes the reference image. Each case builds a fresh page,
 * renders it at 96 and 300 dpi with a page count of 3, and compares the result with the reference
 * twice, so both the first layout and the reuse of kept layouts are checked. The cases cover
 * alignment, wrapping, clipping, line breaks, tabs, the page-count mark, underline, a missing
 * glyph and shapes overlapping texts.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "platform/report/Page.h"

using namespace report;

namespace {

// The page as the printer and the preview draw it: with QPainter::drawText.
QImage DrawnWithDrawText(const Page& page, double dpi, int pageCount) {
    // The image is sized for this dpi and filled white, so only what Draw paints can differ from
    // Render's output.
    QImage image(page.PixelSize(dpi), QImage::Format_RGB32);
    image.fill(Qt::white);
    // At 25.4 mm per inch, 300 dpi is about 11.81 dots per mm and is stored as 11811 dots per
    // metre. QPainter uses this resolution to size point fonts, so text is drawn at the same dpi
    // as Render's.
    const double dotsPerMm = dpi / 25.4;
    image.setDotsPerMeterX(int(std::lround(dotsPerMm * 1000)));
    image.setDotsPerMeterY(int(std::lround(dotsPerMm * 1000)));
    QPainter painter(&image);
    // The page count of 3 fills in the page-count mark and must match the count passed to Render
    // below.
    page.Draw(painter, dotsPerMm, pageCount);
    return image;
}

}  // namespace

// A page picture draws its texts from kept layouts, batched by font; it must
// give drawText's pixels however the text is placed, wrapped or clipped, and
// keep the order of texts and shapes that cover each other.
TEST(LaidText, PicturesGiveDrawTextsPixels) {
    const Font arial{"Arial", 10}, big{"Arial", 14, Bold | Italic}, times{"Times New Roman", 9},
        courier{"Courier New", 8}, underlined{"Arial", 10, Underline};
    const QString paragraph =
        "Munkáltatói járulék és szociális hozzájárulási adó, a bruttó bérből levont tagdíjak együtt";
    // Items are added in list order, and that order is the covering order the render must keep.
    struct Case {
        const char* why;
        std::vector<PageItem> items;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"alignments", {TextRun{{10, 10, 60, 6}, "Bérlap 2019. május", arial, Align::Left},
                        TextRun{{10, 20, 60, 6}, "1 234 567", arial, Align::Right},
                        TextRun{{10, 30, 60, 6}, "Összesen", big, Align::Center}}},
        {"wrapped and clipped to two lines", {TextRun{{10, 10, 40, 9}, paragraph, times, Align::Left, true}}},
        {"wrapped, not clipped", {TextRun{{10, 10, 40, 5}, paragraph, times, Align::Right, true, false}}},
        {"wider than its box, clipped", {TextRun{{30, 10, 20, 6}, paragraph, arial, Align::Right},
                                         TextRun{{30, 20, 20, 6}, paragraph, arial, Align::Center}}},
        {"wider than its box, not clipped", {TextRun{{30, 10, 20, 6}, paragraph, arial, Align::Left, false, false}}},
        {"line breaks, tabs, trailing spaces", {TextRun{{10, 10, 80, 30}, "Első sor\nmásodik\r\nharmadik\tvég", courier},
                                                TextRun{{10, 50, 80, 6}, "12 345  ", arial, Align::Right},
                                                TextRun{{10, 60, 80, 6}, "  ", arial, Align::Center}}},
        {"empty text and page count", {TextRun{{10, 10, 80, 6}, "", arial},
                                       TextRun{{10, 20, 80, 6}, QString("Lap: 1/") + kPageCountMark, arial, Align::Right}}},
        {"underlined, and a glyph the face lacks", {TextRun{{10, 10, 80, 6}, "Aláhúzva", underlined},
                                                    TextRun{{10, 20, 80, 6}, "Nyíl → 漢", arial}}},
        {"shapes over and under texts", {BoxShape{{5, 5, 50, 20}, 0, QColor(Qt::lightGray)},
                                         TextRun{{10, 10, 60, 6}, "Bérlap", big},
                                         TextRun{{10, 16, 60, 6}, "Bérlap", arial},
                                         BoxShape{{15, 9, 30, 10}, 0.25, QColor(Qt::gray)},
                                         LineShape{{10, 14}, {80, 14}, 0.5},
                                         TextRun{{10, 10, 60, 6}, "Bérlap", arial, Align::Right}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        Page page(100, 80);
        for (const PageItem& item : c.items) page.Add(item);
        for (double dpi : {96.0, 300.0}) {
            SCOPED_TRACE(std::string(c.why) + " at " + std::to_string(int(dpi)) + " dpi");
            // The reference is rebuilt for each dpi, because the pixels differ between
            // resolutions.
            const QImage expected = DrawnWithDrawText(page, dpi, 3);
            // Twice: laid out, then from the kept layouts.
            EXPECT_TRUE(page.Render(dpi, 3) == expected);
            // The second call draws from the layouts kept by the first, so it must still give the
            // same pixels.
            EXPECT_TRUE(page.Render(dpi, 3) == expected);
        }
    }
}

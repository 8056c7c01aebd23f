// Text laid out once and drawn as glyphs. An export paints the same captions
// page after page, and QPainter::drawText lays each one out anew, looking its
// font up under a lock that every painting thread shares. Here a text is laid
// out as drawText lays it out (top aligned, left to right) and kept by the
// painting thread as glyph numbers of its font's own face: drawn again, it
// gives drawText's pixels at the cost of the glyphs alone.
#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <vector>

#include "platform/report/Page.h"

class QPainter;

namespace report {

// A font as text is drawn in it on one device.
struct Face {
    Font font;
    QFont qt;  // as QPainter::setFont makes it for the device
    QRawFont raw;
    double leading = 0;
    int dpi = 0;
    // Made for the painter's device; leaves the painter's font set to it.
    static Face On(QPainter& painter, const Font& font);
};

// A line of a laid out text, in drawing units from the text's top left corner.
struct LaidLine {
    double bottom = 0;                // the text's height down to the line's foot
    double natural = 0, advance = 0;  // the line's natural width and advance
    QList<quint32> glyphs;
    QList<QPointF> positions;
};

struct LaidText {
    bool ownFace = true;          // false: a glyph comes from a fallback font
    std::vector<LaidLine> lines;  // every line; clipping picks the lines shown
};

// The layout of `text` in `face`, wrapped at `width` when `wrap`, from the
// calling thread's store. Valid until the thread's next call.
const LaidText& LaidOut(const QString& text, const Face& face, bool wrap, double width);

// Draws laid out texts, gathering the glyphs of consecutive texts in one face
// into one glyph run: every run drawn makes a QFont under the application's
// font lock. Other drawing on the painter must Flush first.
class GlyphPainter {
public:
    explicit GlyphPainter(QPainter& painter) : p_(painter) {}
    ~GlyphPainter() { Flush(); }
    GlyphPainter(const GlyphPainter&) = delete;
    GlyphPainter& operator=(const GlyphPainter&) = delete;

    // As drawText draws the text into `r`, top aligned; `face` must outlive
    // the next Flush.
    void Draw(const LaidText& laid, const Face& face, const QRectF& r, Align align, bool clip);
    void Flush();

private:
    QPainter& p_;
    const Face* face_ = nullptr;
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
};

}  // namespace report

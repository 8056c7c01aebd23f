#include "platform/report/LaidText.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace report {
namespace {

LaidText LayOut(const QString& source, const Face& face, bool wrap, double width) {
    // drawText's own replacements: a line break starts a line, a carriage
    // return or a tab is a space.
    QString text = source;
    for (QChar& c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
        else if (c == QLatin1Char('\n'))
            c = QChar::LineSeparator;
    }
    LaidText out;
    QTextLayout layout(text, face.qt);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);  // aligned when drawn
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    double height = -face.leading;
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(wrap ? std::max(0.0, width) : double(0x01000000));
        height = std::ceil(height + face.leading);  // lines start on whole units
        l.setPosition(QPointF(0, height));
        LaidLine line;
        height += l.ascent() + l.descent();
        line.bottom = height;
        line.natural = l.naturalTextWidth();
        line.advance = l.horizontalAdvance();
        out.lines.push_back(std::move(line));
    }
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QList<QGlyphRun> runs = layout.lineAt(i).glyphRuns();
        if (runs.size() > 1 || (runs.size() == 1 && !(runs[0].rawFont() == face.raw))) out.ownFace = false;
        if (runs.size() != 1) continue;
        out.lines[size_t(i)].glyphs = runs[0].glyphIndexes();
        out.lines[size_t(i)].positions = runs[0].positions();
    }
    return out;
}

struct Key {
    QString text;
    Font font;
    int dpi;
    bool wrap;
    double width;  // 0 unless wrapped
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        return qHashMulti(0, k.text, k.font.name, k.font.size, k.font.style, k.dpi, k.wrap, k.width);
    }
};

// Enough for every caption and column value of a long export; a full store
// starts again rather than tracking which texts came back.
constexpr size_t kKept = 8192;

}  // namespace

Face Face::On(QPainter& painter, const Font& font) {
    Face f{font, MakeQFont(font), {}, 0, painter.device() ? painter.device()->logicalDpiY() : 0};
    painter.setFont(f.qt);
    f.qt = painter.font();
    f.raw = QRawFont::fromFont(f.qt);
    f.leading = QFontMetricsF(f.qt).leading();
    return f;
}

const LaidText& LaidOut(const QString& text, const Face& face, bool wrap, double width) {
    // Plain glyph numbers only: nothing of the thread's font engines is kept,
    // so the store may go whenever the thread does.
    thread_local std::unordered_map<Key, LaidText, KeyHash> laid;
    Key key{text, face.font, face.dpi, wrap, wrap ? width : 0.0};
    auto it = laid.find(key);
    if (it != laid.end()) return it->second;
    if (laid.size() >= kKept) laid.clear();
    return laid.emplace(std::move(key), LayOut(text, face, wrap, width)).first->second;
}

void GlyphPainter::Draw(const LaidText& laid, const Face& face, const QRectF& r, Align align, bool clip) {
    // As drawText: a clipped text shows its lines down to the first that
    // reaches the rectangle's bottom, and is clipped only when they overflow.
    size_t shown = 0;
    double width = 0, height = 0;
    while (shown < laid.lines.size()) {
        const LaidLine& l = laid.lines[shown++];
        width = std::max(width, l.natural);
        height = l.bottom;
        if (clip && height >= r.height()) break;
    }
    if (shown == 0) return;
    auto offset = [&](double w) {
        return align == Align::Right ? r.width() - w : align == Align::Center ? (r.width() - w) / 2 : 0.0;
    };
    clip = clip && !r.contains(QRectF(r.x() + offset(width), r.y(), width, height));
    if (clip || face_ != &face) Flush();
    if (clip) {
        p_.save();
        p_.setClipRect(r, Qt::IntersectClip);
    }
    face_ = &face;
    for (size_t i = 0; i < shown; ++i) {
        const LaidLine& l = laid.lines[i];
        const QPointF origin(r.x() + offset(l.advance), r.y());
        glyphs_.append(l.glyphs);
        for (const QPointF& at : l.positions) positions_.append(origin + at);
    }
    if (clip) {
        Flush();
        p_.restore();
    }
}

void GlyphPainter::Flush() {
    if (!face_) return;
    QGlyphRun run;
    run.setRawFont(face_->raw);
    run.setGlyphIndexes(glyphs_);
    run.setPositions(positions_);
    p_.setPen(Qt::black);
    p_.drawGlyphRun(QPointF(0, 0), run);
    face_ = nullptr;
    glyphs_.clear();
    positions_.clear();
}

}  // namespace report

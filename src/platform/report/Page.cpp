#include "platform/report/Page.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/report/LaidText.h"

namespace report {
namespace {

// Drawing unit: 1/100 mm, fine enough that a font's pixel size (an integer
// in Qt) keeps its point size to 0.3 % and text lands alike at every dpi.
constexpr double kUnit = 100.0;

// The letters whose advances a font keeps: printable Latin-1 and Latin
// Extended-A, every letter of a Hungarian text.
constexpr char16_t kFirstKept = 0x20, kEndKept = 0x180;
constexpr bool Kept(char16_t c) { return c >= kFirstKept && c < kEndKept && (c < 0x7F || c > 0x9F); }

// Where a text is told by its letters to fit, it stands at least this far
// (drawing units) inside its width: a wrapped text's width is rounded to
// 1/64 of a unit before its lines are broken.
constexpr double kSure = 1.0 / 32;

// A font's size in drawing units, as Qt is given it: sizes that round alike
// measure alike.
int PixelSize(double points) { return std::max(1, int(std::lround(points * 25.4 / 72.0 * kUnit))); }

// A font's metrics, made once for all the texts printed in it: Qt's, and
// the advance of each kept letter, measured when first asked.
class Measures {
public:
    explicit Measures(const Font& font)
        : name_(font.name),
          pixels_(PixelSize(font.size)),
          style_(font.style),
          qt_(MakeQFont(font)),
          metrics_(qt_) {}
    bool Is(const Font& font, int pixels) const {
        return pixels == pixels_ && font.style == style_ && font.name == name_;
    }
    const QFont& qt() const { return qt_; }
    const QFontMetricsF& metrics() const { return metrics_; }

    double LineHeight() {
        if (lineHeight_ < 0) lineHeight_ = metrics_.height() / kUnit;
        return lineHeight_;
    }
    // The height of a wrapped text that takes one line, in mm: the font's
    // ascent and descent, whatever its letters (all of them the font's own).
    double OneLine() {
        if (oneLine_ < 0)
            oneLine_ =
                metrics_.boundingRect(QRectF(0, 0, 1e6, 1e9), kWrap, QStringLiteral("X")).height() / kUnit;
        return oneLine_;
    }
    // Whether `text` takes less than `width` units on one line, told from
    // the sum of its letters' advances without laying it out: with kerning
    // off, the fonts shape a text no wider than its letters (a ligature is
    // no wider than they are, a soft hyphen takes nothing). False where the
    // sum does not tell: too wide, a line break, a letter not kept or not
    // of the font's own face.
    bool SurelyWithin(const QString& text, double width) {
        if (text.isEmpty()) return false;
        if (!advances_) {
            advances_ = std::make_unique<Advances>();
            advances_->fill(kUnmeasured);
        }
        double sum = kSure;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (!Kept(u)) return false;
            double& a = (*advances_)[u - kFirstKept];
            if (a == kUnmeasured) a = Measure(c);
            if (a < 0) return false;
            sum += a;
        }
        return sum <= width;
    }

    // The width, mm, of the text laid out last in this font.
    std::optional<double> Remembered(const QString& text) const {
        if (text != lastText_) return std::nullopt;
        return lastWidth_;
    }
    double Remember(const QString& text, double width) {
        lastText_ = text;
        return lastWidth_ = width;
    }

    static constexpr int kWrap = Qt::TextWordWrap | Qt::AlignLeft;

private:
    using Advances = std::array<double, kEndKept - kFirstKept>;  // drawing units
    static constexpr double kUnmeasured = -2, kOther = -1;
    double Measure(QChar c) {
        if (!raw_.isValid()) raw_ = QRawFont::fromFont(qt_);
        return raw_.supportsCharacter(c) ? metrics_.horizontalAdvance(c) : kOther;
    }

    QString name_;
    int pixels_, style_;
    QFont qt_;
    QFontMetricsF metrics_;
    QRawFont raw_;
    double lineHeight_ = -1, oneLine_ = -1;
    std::unique_ptr<Advances> advances_;
    QString lastText_;
    double lastWidth_ = 0;
};

struct MeasuresKey {
    QString name;
    int pixels, style;
    bool operator==(const MeasuresKey&) const = default;
};

struct MeasuresHash {
    size_t operator()(const MeasuresKey& k) const { return qHashMulti(0, k.name, k.pixels, k.style); }
};

// The measures of `font`. A report prints in a few fonts, so the last one
// asked for is most often the one asked again.
Measures& MeasuresOf(const Font& font) {
    // Never freed: the metrics must not outlive the application's font database.
    static auto* cache = new std::unordered_map<MeasuresKey, std::unique_ptr<Measures>, MeasuresHash>;
    static Measures* last = nullptr;
    const int pixels = PixelSize(font.size);
    if (last && last->Is(font, pixels)) return *last;
    auto& m = (*cache)[MeasuresKey{font.name, pixels, font.style}];
    if (!m) m = std::make_unique<Measures>(font);
    last = m.get();
    return *m;
}

int QtAlign(Align a) {
    switch (a) {
        case Align::Right:
            return Qt::AlignRight;
        case Align::Center:
            return Qt::AlignHCenter;
        case Align::Left:
            break;
    }
    return Qt::AlignLeft;
}

QRectF Scaled(const QRectF& r) {
    return QRectF(r.x() * kUnit, r.y() * kUnit, r.width() * kUnit, r.height() * kUnit);
}

struct Drawer {
    QPainter& p;
    int pageCount;
    // The page's few fonts, each made once: a fresh QFont looks its font up
    // in Qt's font database again, under a lock that all painting threads
    // share. (A deque, made before the glyph painter: it holds on to a face.)
    std::deque<Face> faces;
    // On a picture, texts are drawn from their kept layouts (same pixels);
    // other devices (a printer's PDF) get drawText's text.
    std::optional<GlyphPainter> glyphs;

    const Face& FaceOf(const Font& font) {
        for (const Face& f : faces)
            if (f.font == font) return f;
        if (glyphs) return faces.emplace_back(Face::On(p, font));
        return faces.emplace_back(Face{font, MakeQFont(font), {}, 0, 0});
    }

    void operator()(const TextRun& t) {
        const Face& face = FaceOf(t.font);
        const QString text = t.Resolved(pageCount);
        const QRectF r = Scaled(t.rect);
        // Underlines and drawText's length variants (U+009C) stay with drawText.
        if (glyphs && !(t.font.style & Underline) && !text.contains(QChar(0x9C))) {
            const LaidText& laid = LaidOut(text, face, t.wrap, r.width());
            if (laid.ownFace) return glyphs->Draw(laid, face, r, t.align, t.clip);
        }
        Flush();
        int flags = QtAlign(t.align) | Qt::AlignTop;
        if (t.wrap) flags |= Qt::TextWordWrap;
        if (!t.clip) flags |= Qt::TextDontClip;
        p.setFont(face.qt);
        p.setPen(Qt::black);
        p.drawText(r, flags, text);
    }
    void operator()(const LineShape& l) {
        Flush();
        p.setPen(QPen(Qt::black, l.width * kUnit, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(l.from * kUnit, l.to * kUnit);
    }
    void operator()(const BoxShape& b) {
        Flush();
        if (b.penWidth > 0)
            p.setPen(QPen(Qt::black, b.penWidth * kUnit, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        else
            p.setPen(Qt::NoPen);
        p.setBrush(b.fill.isValid() ? QBrush(b.fill) : QBrush(Qt::NoBrush));
        p.drawRect(Scaled(b.rect));
        p.setBrush(Qt::NoBrush);
    }
    void operator()(const ImageShape& i) {
        Flush();
        p.drawImage(Scaled(i.rect), i.image);
    }
    void Flush() {
        if (glyphs) glyphs->Flush();
    }
};

}  // namespace

QString FontFamily(const QString& name) {
    if (name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (name.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (name.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    return name;
}

QFont MakeQFont(const Font& font) {
    QFont f(FontFamily(font.name));
    f.setPixelSize(PixelSize(font.size));
    f.setBold(font.style & Bold);
    f.setItalic(font.style & Italic);
    f.setUnderline(font.style & Underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

double LineHeight(const Font& font) { return MeasuresOf(font).LineHeight(); }

double TextWidth(const Font& font, const QString& text) {
    Measures& m = MeasuresOf(font);
    // A text that does not fit is asked for again as its size is chosen.
    if (const std::optional<double> w = m.Remembered(text)) return *w;
    double w = 0;
    if (!text.contains(QLatin1Char('\n')))
        w = m.metrics().horizontalAdvance(text);
    else
        for (const QString& line : text.split(QLatin1Char('\n')))
            w = std::max(w, m.metrics().horizontalAdvance(line));
    return m.Remember(text, w / kUnit);
}

bool FitsWidth(const Font& font, const QString& text, double width) {
    return MeasuresOf(font).SurelyWithin(text, width * kUnit) || TextWidth(font, text) <= width;
}

double WrappedHeight(const Font& font, const QString& text, double width) {
    Measures& m = MeasuresOf(font);
    if (m.SurelyWithin(text, width * kUnit)) return m.OneLine();
    return m.metrics().boundingRect(QRectF(0, 0, width * kUnit, 1e9), Measures::kWrap, text).height() / kUnit;
}

bool ReadsAsNumber(const QString& text) {
    // As /^\s*[-+]?\d+(?:[ .,]\d+)*\s*$/ reads, ASCII blanks and digits only,
    // without a match object for every text printed.
    const auto blank = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = p + text.size();
    while (p < end && blank(*p)) ++p;
    if (p < end && (*p == u'-' || *p == u'+')) ++p;
    if (p == end || !digit(*p)) return false;
    for (;;) {
        while (p < end && digit(*p)) ++p;
        // A separator joins only where a digit follows it.
        if (end - p < 2 || (*p != u' ' && *p != u'.' && *p != u',') || !digit(p[1])) break;
        ++p;
    }
    while (p < end && blank(*p)) ++p;
    return p == end;
}

double LinesHeight(const Font& font, int lines) {
    QStringList text;
    for (int i = 0; i < lines; ++i) text << QStringLiteral("X");
    return WrappedHeight(font, text.join(QLatin1Char('\n')), 1000);
}

QStringList WrappedLines(const Font& font, const QString& text, double width, bool breakWords) {
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        const qsizetype before = lines.size();
        QTextLayout layout(paragraph, MeasuresOf(font).qt());
        QTextOption option;
        option.setWrapMode(breakWords ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(std::max(0.0, width * kUnit));
            lines << paragraph.mid(l.textStart(), l.textLength()).trimmed();
        }
        layout.endLayout();
        if (lines.size() == before) lines << QString();
    }
    return lines;
}

bool WordsFit(const Font& font, const QString& text, double width) {
    if (FitsWidth(font, text, width)) return true;
    for (const QString& line : WrappedLines(font, text, width))
        if (TextWidth(font, line) > width) return false;
    return true;
}

QString TextRun::Resolved(int pageCount) const {
    if (!text.contains(kPageCountMark)) return text;
    QString s = text;
    return s.replace(kPageCountMark, QString::number(pageCount));
}

std::vector<std::vector<PlacedText>> Page::Lines(int pageCount) const {
    std::vector<PlacedText> runs;
    for (const PageItem& item : items_)
        if (auto* t = std::get_if<TextRun>(&item))
            runs.push_back({t->rect.x(), t->rect.y(), t->Resolved(pageCount)});
    // (A tolerance inside one comparison would not be an ordering:
    // 0 ~ 0.3 ~ 0.6 but 0 < 0.6.)
    std::stable_sort(runs.begin(), runs.end(),
                     [](const PlacedText& a, const PlacedText& b) { return a.y < b.y; });
    std::vector<std::vector<PlacedText>> lines;
    for (size_t line = 0; line < runs.size();) {
        size_t end = line + 1;
        while (end < runs.size() && runs[end].y - runs[line].y < 0.5) ++end;
        std::stable_sort(runs.begin() + long(line), runs.begin() + long(end),
                         [](const PlacedText& a, const PlacedText& b) { return a.x < b.x; });
        lines.emplace_back(runs.begin() + long(line), runs.begin() + long(end));
        line = end;
    }
    return lines;
}

std::vector<PlacedText> Page::Texts(int pageCount) const {
    std::vector<PlacedText> out;
    for (const std::vector<PlacedText>& line : Lines(pageCount))
        out.insert(out.end(), line.begin(), line.end());
    return out;
}

bool Page::Contains(const QString& text, int pageCount) const {
    for (const PageItem& item : items_)
        if (auto* t = std::get_if<TextRun>(&item); t && t->Resolved(pageCount).contains(text)) return true;
    return false;
}

void Page::Draw(QPainter& painter, double dotsPerMm, int pageCount) const {
    Draw(painter, dotsPerMm, pageCount, false);
}

void Page::Draw(QPainter& painter, double dotsPerMm, int pageCount, bool glyphs) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(dotsPerMm / kUnit, dotsPerMm / kUnit);
    {
        Drawer drawer{painter, pageCount, {}, {}};
        if (glyphs) drawer.glyphs.emplace(painter);
        for (const PageItem& item : items_) std::visit(drawer, item);
    }  // the glyph painter draws what it still holds
    painter.restore();
}

QImage Page::Render(double dpi, int pageCount, QImage::Format format) const {
    QImage image(PixelSize(dpi), format);
    image.fill(Qt::white);
    Paint(image, dpi, pageCount);
    return image;
}

QSize Page::PixelSize(double dpi) const {
    const double dotsPerMm = dpi / 25.4;
    return {int(std::lround(width_ * dotsPerMm)), int(std::lround(height_ * dotsPerMm))};
}

void Page::Paint(QImage& image, double dpi, int pageCount) const {
    const double dotsPerMm = dpi / 25.4;
    image.setDotsPerMeterX(int(std::lround(dotsPerMm * 1000)));
    image.setDotsPerMeterY(int(std::lround(dotsPerMm * 1000)));
    QPainter painter(&image);
    Draw(painter, dotsPerMm, pageCount, true);
}

}  // namespace report

#include "platform/report/Fit.h"

#include <QFontMetricsF>
#include <QHash>
#include <algorithm>
#include <memory>

#include "platform/report/Page.h"
#include "platform/report/PagePrinter.h"

namespace report {
namespace {

constexpr double kUnit = 100.0;    // MakeQFont sizes fonts in 1/100 mm
constexpr double kSlack = 0.05;    // mm: rounding of the metrics
constexpr double kRowSlack = 0.8;  // mm: lines this close above each other do not collide

// Where a run's text is drawn: the rectangle its letters take, clipped to
// its box where the box clips.
struct Drawn {
    QRectF ink;
    QRectF letters;  // from the first line's capitals to the last line's foot
    QString text;
    // A text on one line: where it starts and its font's metrics, to find its
    // words (a rule may run through the blanks between them).
    const QFontMetricsF* oneLine = nullptr;
    double start = 0;
    double digit = 0;  // mm: the width of a digit in its font; 0 for wrapped text
};

// The ruled lines of a page: lines, and the edges of outlined boxes.
struct Rule {
    QPointF from, to;
    double width;
};

std::vector<Rule> Rules(const Page& page) {
    std::vector<Rule> rules;
    for (const PageItem& item : page.Items()) {
        if (const auto* line = std::get_if<LineShape>(&item)) {
            rules.push_back({line->from, line->to, line->width});
        } else if (const auto* box = std::get_if<BoxShape>(&item); box && box->penWidth > 0) {
            const QRectF& r = box->rect;
            rules.push_back({r.topLeft(), r.topRight(), box->penWidth});
            rules.push_back({r.bottomLeft(), r.bottomRight(), box->penWidth});
            rules.push_back({r.topLeft(), r.bottomLeft(), box->penWidth});
            rules.push_back({r.topRight(), r.bottomRight(), box->penWidth});
        }
    }
    return rules;
}

// Whether the rule runs through the letters (not merely along their edge),
// of a text on one line through a word of it.
bool Crosses(const Rule& rule, const Drawn& d) {
    const double half = rule.width / 2;
    const QRectF ruled = QRectF(rule.from, rule.to).normalized().adjusted(-half, -half, half, half);
    auto through = [&](double left, double right) {
        const QRectF inner = QRectF(QPointF(std::max(left, d.letters.left()), d.letters.top()),
                                    QPointF(std::min(right, d.letters.right()), d.letters.bottom()))
                                 .adjusted(kSlack, kSlack, -kSlack, -kSlack);
        return inner.isValid() && ruled.intersects(inner);
    };
    if (!through(d.letters.left(), d.letters.right())) return false;
    if (!d.oneLine) return true;
    const QString& t = d.text;
    for (qsizetype i = 0; i < t.size();) {
        if (t[i].isSpace()) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < t.size() && !t[j].isSpace()) ++j;
        const double left = d.start + d.oneLine->horizontalAdvance(t.left(i)) / kUnit;
        const double right = d.start + d.oneLine->horizontalAdvance(t.left(j)) / kUnit;
        if (through(left, right)) return true;
        i = j;
    }
    return false;
}

class Measure {
public:
    const QFontMetricsF& Of(const Font& font) {
        const QString key = font.name + '|' + QString::number(font.size) + '|' + QString::number(font.style);
        auto& m = cache_[key];
        if (!m) m = std::make_shared<QFontMetricsF>(MakeQFont(font));
        return *m;
    }

private:
    QHash<QString, std::shared_ptr<QFontMetricsF>> cache_;
};

QString Where(int page, const QRectF& r) {
    return QString::asprintf("page %d at %.1f, %.1f mm: ", page, r.x(), r.y());
}

QString Quoted(const QString& text) { return '"' + QString(text).replace('\n', "\\n") + '"'; }

// Two texts side by side whose facing ends are digits ("…999" and "-999…")
// read as one number unless a digit's width stands between them.
bool EndsInDigit(const QString& text) {
    const QString t = text.trimmed();
    return !t.isEmpty() && t.back().isDigit();
}

bool StartsWithDigit(const QString& text) {
    QString t = text.trimmed();
    if (t.startsWith('-') || t.startsWith('+')) t.remove(0, 1);
    return !t.isEmpty() && t.front().isDigit();
}

// The least gap, mm, between `a` and `b` on one line.
double LeastGap(const Drawn& a, const Drawn& b) {
    const bool aFirst = a.ink.center().x() <= b.ink.center().x();
    const Drawn& left = aFirst ? a : b;
    const Drawn& right = aFirst ? b : a;
    if (left.digit > 0 && right.digit > 0 && EndsInDigit(left.text) && StartsWithDigit(right.text))
        return std::max({kMinGap, left.digit, right.digit});
    return kMinGap;
}

}  // namespace

std::vector<QString> FitProblems(const PagePrinter& printer) {
    std::vector<QString> out;
    Measure measure;
    const int count = printer.PageCount();
    for (int n = 1; n <= count; ++n) {
        const Page& page = *printer.GetPage(n);
        std::vector<Drawn> drawn;
        for (const PageItem& item : page.Items()) {
            const auto* run = std::get_if<TextRun>(&item);
            if (!run) continue;
            const QString text = run->Resolved(count);
            if (text.trimmed().isEmpty()) continue;
            const QFontMetricsF& m = measure.Of(run->font);
            const double lineHeight = m.height() / kUnit;
            const QRectF& box = run->rect;
            double width = 0, height = 0, left = box.left();
            if (run->wrap) {
                const QRectF r = m.boundingRect(QRectF(0, 0, box.width() * kUnit, 1e9),
                                                Qt::TextWordWrap | Qt::AlignLeft, text);
                width = r.width() / kUnit;
                height = r.height() / kUnit;
            } else {
                const QStringList lines = text.split('\n');
                for (const QString& line : lines) width = std::max(width, m.horizontalAdvance(line) / kUnit);
                height = lines.size() * lineHeight;
            }
            // A number is measured also where it may run past its box: it
            // fits whole or it does not fit.
            if ((run->clip || ReadsAsNumber(text)) && width > box.width() + kSlack)
                out.push_back(
                    Where(n, box) + Quoted(text) +
                    QString::asprintf(" needs %.1f mm, its box is %.1f mm wide", width, box.width()));
            else if (run->clip && height > box.height() + kSlack)
                out.push_back(
                    Where(n, box) + Quoted(text) +
                    QString::asprintf(" needs %.1f mm, its box is %.1f mm high", height, box.height()));
            if (run->font.size < kMinTextSize - 1e-9)
                out.push_back(
                    Where(n, box) + Quoted(text) +
                    QString::asprintf(" is printed at %.1f pt, below %.0f pt", run->font.size, kMinTextSize));
            // The letters only: blanks around the text take no ink.
            const bool oneLine = !run->wrap && !text.contains('\n');
            double lead = 0;
            if (oneLine) {
                const QString trimmed = text.trimmed();
                lead = m.horizontalAdvance(text.left(text.indexOf(trimmed[0]))) / kUnit;
                const double inner = m.horizontalAdvance(trimmed) / kUnit;
                if (run->align == Align::Right)
                    left = box.right() - width + lead;
                else if (run->align == Align::Center)
                    left = box.left() + (box.width() - width) / 2 + lead;
                else
                    left = box.left() + lead;
                width = inner;
            }
            QRectF ink(left, box.top(), width, height);
            if (run->clip) ink = ink.intersected(box);
            const double capTop = box.top() + (m.ascent() - m.capHeight()) / kUnit;
            const double foot = box.top() + height - m.descent() / kUnit;
            QRectF letters(QPointF(ink.left(), capTop), QPointF(ink.right(), std::min(foot, ink.bottom())));
            if (ink.left() < -kSlack || ink.top() < -kSlack || ink.right() > page.Width() + kSlack ||
                ink.bottom() > page.Height() + kSlack)
                out.push_back(Where(n, box) + Quoted(text) + " runs off the paper");
            drawn.push_back({ink, letters, text, oneLine ? &m : nullptr, left - lead,
                             oneLine ? m.horizontalAdvance(QChar('0')) / kUnit : 0});
        }
        for (const Rule& rule : Rules(page))
            for (const Drawn& d : drawn)
                if (Crosses(rule, d))
                    out.push_back(
                        Where(n, d.ink) + Quoted(d.text) +
                        QString::asprintf(" is crossed by a ruled line from %.1f, %.1f to %.1f, %.1f mm",
                                          rule.from.x(), rule.from.y(), rule.to.x(), rule.to.y()));
        for (size_t i = 0; i < drawn.size(); ++i)
            for (size_t j = i + 1; j < drawn.size(); ++j) {
                const QRectF& a = drawn[i].ink;
                const QRectF& b = drawn[j].ink;
                const double across = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
                const double down = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
                if (down <= kRowSlack) continue;
                if (across > -kMinGap)
                    out.push_back(Where(n, a) + Quoted(drawn[i].text) + " collides with " +
                                  Quoted(drawn[j].text));
                else if (across > -LeastGap(drawn[i], drawn[j]))
                    out.push_back(Where(n, a) + Quoted(drawn[i].text) +
                                  " stands less than a digit's width from " + Quoted(drawn[j].text));
            }
    }
    return out;
}

double SmallestTextSize(const PagePrinter& printer) {
    double smallest = 0;
    const int count = printer.PageCount();
    for (int n = 1; n <= count; ++n)
        for (const PageItem& item : printer.GetPage(n)->Items())
            if (const auto* run = std::get_if<TextRun>(&item); run && !run->text.trimmed().isEmpty())
                if (smallest == 0 || run->font.size < smallest) smallest = run->font.size;
    return smallest;
}

}  // namespace report

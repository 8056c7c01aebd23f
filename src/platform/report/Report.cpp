#include "platform/report/Report.h"

#include <algorithm>
#include <optional>

#include "platform/db/Dataset.h"
#include "platform/os/DayNumber.h"

namespace report {

// ---------------------------------------------------------------- controls

Control& Control::SetFont(const QString& name, double size, int style) {
    Font = report::Font{name, size, style};
    return *this;
}

Control& Band::Add(ControlKind kind, double x, double y, double width, double height) {
    Control& c = controls_.emplace_back();
    c.Kind = kind;
    c.Left = x;
    c.Top = y;
    c.Width = width;
    c.Height = height;
    c.Font = Font;
    return c;
}

Control& Band::Label(double x, double y, double width, const QString& caption, Align align) {
    Control& c = Add(ControlKind::Label, x, y, width, 0);
    c.Caption = caption;
    c.Alignment = align;
    return c;
}

Control& Band::Field(double x, double y, double width, const QString& field, Align align) {
    Control& c = Add(ControlKind::Field, x, y, width, 0);
    c.DataField = field;
    c.Alignment = align;
    return c;
}

Control& Band::Computed(double x, double y, double width, std::function<QString()> text, Align align) {
    Control& c = Add(ControlKind::Computed, x, y, width, 0);
    c.Expression = std::move(text);
    c.Alignment = align;
    return c;
}

Control& Band::SysData(double x, double y, double width, SysKind kind, Align align, const QString& prefix) {
    Control& c = Add(ControlKind::SysData, x, y, width, 0);
    c.Data = kind;
    c.Alignment = align;
    c.Caption = prefix;
    return c;
}

Control& Band::Memo(double x, double y, double width, double height, const QString& text) {
    Control& c = Add(ControlKind::Memo, x, y, width, height);
    if (!text.isEmpty()) c.Lines = text.split(QLatin1Char('\n'));
    c.WordWrap = true;
    return c;
}

Control& Band::HLine(double x, double y, double width) { return Add(ControlKind::HLine, x, y, width, 0); }
Control& Band::VLine(double x, double y, double height) { return Add(ControlKind::VLine, x, y, 0, height); }
Control& Band::Rectangle(double x, double y, double width, double height) {
    return Add(ControlKind::Rectangle, x, y, width, height);
}

Control& Band::Image(double x, double y, double width, double height, const QImage& image) {
    Control& c = Add(ControlKind::Image, x, y, width, height);
    c.Picture = image;
    return c;
}

Band& Band::AddChild(double height) {
    child_ = std::make_unique<Band>(BandType::Child, height, Font);
    return *child_;
}

Control* Band::FindControl(const QString& name) {
    for (Control& c : controls_)
        if (c.Name == name) return &c;
    return nullptr;
}

QString FieldText(db::Dataset& dataset, const QString& field) {
    return QString::fromStdString(dataset.FieldByName(field.toStdString()).AsString());
}

// ------------------------------------------------------------------ report

Report::Report(const QString& title)
    : ReportTitle(title), printer_(std::make_unique<report::PagePrinter>()) {}
Report::~Report() = default;

Band& Report::Set(std::unique_ptr<Band>& slot, BandType type, double height) {
    slot = std::make_unique<Band>(type, height, Font);
    return *slot;
}

Band& Report::AddTitle(double height) { return Set(title_, BandType::Title, height); }
Band& Report::AddPageHeader(double height) { return Set(pageHeader_, BandType::PageHeader, height); }
Band& Report::AddColumnHeader(double height) { return Set(columnHeader_, BandType::ColumnHeader, height); }
Band& Report::AddDetail(double height) { return Set(detail_, BandType::Detail, height); }
Band& Report::AddSummary(double height) { return Set(summary_, BandType::Summary, height); }
Band& Report::AddPageFooter(double height) { return Set(pageFooter_, BandType::PageFooter, height); }

Band& Report::AddSubDetail(double height, db::Dataset& dataset) {
    Band& b = *subDetails_.emplace_back(std::make_unique<Band>(BandType::SubDetail, height, Font));
    b.DataSet = &dataset;
    return b;
}

Band& Report::AddSubDetail(double height, std::function<bool()> needData) {
    Band& b = *subDetails_.emplace_back(std::make_unique<Band>(BandType::SubDetail, height, Font));
    b.NeedData = std::move(needData);
    return b;
}

Band& Report::AddGroupHeader(double height, std::function<QString()> key) {
    Band& b = *groups_.emplace_back(std::make_unique<Band>(BandType::GroupHeader, height, Font));
    b.Expression = std::move(key);
    return b;
}

Band& Report::AddGroupHeader(double height, const QString& field) {
    return AddGroupHeader(height, [this, field] { return DataSet ? FieldText(*DataSet, field) : QString(); });
}

Band& Report::AddGroupFooter(Band& groupHeader, double height) {
    Band& b = *footers_.emplace_back(std::make_unique<Band>(BandType::GroupFooter, height, Font));
    groupHeader.Footer = &b;
    return b;
}

// ---------------------------------------------------------------- producer

namespace {
struct Cancelled {};

QString DateText(double day) {
    os::YMD d = os::DecodeDate(day);
    return QString::asprintf("%04d.%02d.%02d", d.year, d.month, d.day);
}

QString TimeText(double day) {
    int h, m, s, ms;
    os::DecodeTime(day, h, m, s, ms);
    return QString::asprintf("%02d:%02d:%02d", h, m, s);
}

// A text control of height 0 is one line of its own font high.
double TextHeight(const Control& c) { return c.Height > 0 ? c.Height : LineHeight(c.Font); }

// How a text control prints `text`: in its own font, or for a shrinking
// control whose one line is wider than its box, in the largest size down to
// kMinTextSize that fits; when not even that fits, the text wraps in the
// control's own size rather than going smaller. A wrapped text never cuts a
// word: a shrinking control prints a word wider than its box in the largest
// size at which it fits, and a word that fits no line even at kMinTextSize
// (or in a control that does not shrink) breaks inside. A number is none of
// this: see FitNumber.
struct Fitted {
    QString text;  // as printed: a word wider than a line broken inside
    Font font;
    bool wrap = false;
    bool stretch = false;  // the band grows to the wrapped lines
    bool whole = false;    // printed past its box rather than cut
};

// `font` made smaller, from `guess` down by tenths, until `fits`; never
// below kMinTextSize.
Font Shrunk(Font font, double guess, const std::function<bool(const Font&)>& fits) {
    font.size = std::max(kMinTextSize, std::min(font.size, guess));
    // Hinted metrics do not scale exactly with the size.
    while (font.size > kMinTextSize && !fits(font)) font.size = std::max(kMinTextSize, font.size - 0.1);
    return font;
}

// `font` in the largest size down to kMinTextSize in which `text` takes no
// more than `width` on one line; a font already that small stays as it is.
Font OnOneLine(const Font& font, const QString& text, double width) {
    if (font.size <= kMinTextSize || FitsWidth(font, text, width)) return font;
    const double w = TextWidth(font, text);
    if (w <= 0) return font;
    return Shrunk(font, font.size * width / w, [&](const Font& f) { return FitsWidth(f, text, width); });
}

// The widest line `text` takes wrapped at `width`: wider than `width` when a
// word is.
double WidestLine(const Font& font, const QString& text, double width) {
    double widest = 0;
    for (const QString& line : WrappedLines(font, text, width))
        widest = std::max(widest, TextWidth(font, line));
    return widest;
}

// A number is never cut, wrapped nor broken: one wider than its box is
// printed in the largest size down to kMinTextSize that holds it, and one too
// wide even then is printed whole past its box, where the fit check finds it.
std::optional<Fitted> FitNumber(const Control& c, const QString& text) {
    if (c.AutoSize || !ReadsAsNumber(text) || FitsWidth(c.Font, text, c.Width)) return std::nullopt;
    Fitted f{text, OnOneLine(c.Font, text, c.Width)};
    f.whole = !FitsWidth(f.font, text, c.Width);
    return f;
}

Fitted FitText(const Control& c, const QString& text) {
    if (std::optional<Fitted> number = FitNumber(c, text)) return *number;
    Fitted f{text, c.Font, c.WordWrap, c.WordWrap && c.AutoStretch};
    if (!c.WordWrap) {
        if (!c.ShrinkToFit || text.contains('\n') || FitsWidth(f.font, text, c.Width)) return f;
        if (TextWidth(f.font, text) <= 0) return f;
        Font smallest = f.font;
        smallest.size = kMinTextSize;
        if (f.font.size > kMinTextSize && FitsWidth(smallest, text, c.Width)) {
            f.font = OnOneLine(f.font, text, c.Width);
            return f;
        }
        f.wrap = f.stretch = true;
    }
    if (WordsFit(f.font, text, c.Width)) return f;
    if (c.ShrinkToFit && f.font.size > kMinTextSize) {
        const double widest = WidestLine(f.font, text, c.Width);
        f.font = Shrunk(f.font, f.font.size * c.Width / widest,
                        [&](const Font& font) { return WordsFit(font, text, c.Width); });
        if (WordsFit(f.font, text, c.Width)) return f;
    }
    f.text = WrappedLines(f.font, text, c.Width, true).join('\n');
    return f;
}

// A control whose top lies less than this above a grown text's bottom still
// stands below it (rows closer than a line, rules just above its foot).
constexpr double kBelow = 0.8;

bool IsText(ControlKind k) {
    return k == ControlKind::Label || k == ControlKind::Field || k == ControlKind::Computed ||
           k == ControlKind::SysData || k == ControlKind::Memo;
}
}  // namespace

class Producer {
public:
    explicit Producer(Report& report) : r_(report), out_(report.PagePrinter()) {}

    void Run() {
        out_.Begin();
        try {
            Produce();
        } catch (const Cancelled&) {
        } catch (...) {
            out_.End();
            throw;
        }
        out_.End();
    }

private:
    Report& r_;
    report::PagePrinter& out_;
    std::unique_ptr<Page> page_;
    size_t lastItems_ = 0;  // of the page before: the next one is most often alike
    int pageNo_ = 0;
    int details_ = 0;
    double y_ = 0, bottom_ = 0;
    bool bodyUsed_ = false;  // a body band (not a header, not the title) took space on this page
    std::vector<QString> groupKeys_;

    void Produce() {
        r_.printedAt_ = os::Now();
        ForEachBand([](Band& band) {
            band.Printed = 0;
            for (Control& c : band.Controls()) c.Printed = 0;
        });
        bool go = true;
        if (r_.BeforePrint) r_.BeforePrint(go);
        if (!go) return;
        if (r_.DataSet) r_.DataSet->First();
        bool more = MoreRecords(true);
        if (!more && !r_.PrintIfEmpty) return;
        StartPage();
        if (more) groupKeys_ = GroupKeys();
        size_t from = 0;  // the groups whose headers print before this record
        while (more) {
            ++details_;
            for (size_t i = from; i < r_.groups_.size(); ++i) Print(*r_.groups_[i], r_.DataSet, true);
            if (r_.detail_) Print(*r_.detail_, r_.DataSet, true);
            for (auto& sub : r_.subDetails_) RunSubDetail(*sub);
            if (r_.DataSet) r_.DataSet->Next();
            more = MoreRecords(false);
            if (!more) {
                EndGroups(0);
                break;
            }
            from = EndChangedGroups();
        }
        if (r_.summary_) Print(*r_.summary_, r_.DataSet, true);
        EndPage(true);
    }

    void ForEachBand(const std::function<void(Band&)>& f) {
        std::vector<Band*> bands = {r_.title_.get(),  r_.pageHeader_.get(), r_.columnHeader_.get(),
                                    r_.detail_.get(), r_.summary_.get(),    r_.pageFooter_.get()};
        for (auto* list : {&r_.subDetails_, &r_.groups_, &r_.footers_})
            for (auto& b : *list) bands.push_back(b.get());
        for (Band* b : bands)
            for (; b; b = b->Child()) f(*b);
    }

    bool MoreRecords(bool first) {
        if (r_.DataSet) return !r_.DataSet->Eof();
        if (r_.NeedData) return r_.NeedData();
        return first;
    }

    std::vector<QString> GroupKeys() {
        std::vector<QString> keys(r_.groups_.size());
        for (size_t i = 0; i < keys.size(); ++i)
            if (r_.groups_[i]->Expression) keys[i] = r_.groups_[i]->Expression();
        return keys;
    }

    // On the next record: prints the footers of the groups its keys end and
    // returns the outermost group that changed (the count when none did).
    // The report's dataset steps back for the footers, so their fields show
    // the group's own last record, not the next group's first.
    size_t EndChangedGroups() {
        const size_t n = r_.groups_.size();
        if (n == 0) return n;
        std::vector<QString> keys = GroupKeys();
        size_t from = n;
        for (size_t i = 0; i < n; ++i)
            if (keys[i] != groupKeys_[i]) {
                from = i;
                break;
            }
        if (from < n) {
            if (r_.DataSet) r_.DataSet->Prior();
            EndGroups(from);
            if (r_.DataSet) r_.DataSet->Next();
        }
        groupKeys_ = std::move(keys);
        return from;
    }

    // Footers of the groups at `level` and deeper, innermost first.
    void EndGroups(size_t level) {
        for (size_t i = r_.groups_.size(); i-- > level;)
            if (Band* footer = r_.groups_[i]->Footer) Print(*footer, r_.DataSet, true);
    }

    void RunSubDetail(Band& sub) {
        if (!sub.Enabled) return;
        if (sub.DataSet) {
            for (sub.DataSet->First(); !sub.DataSet->Eof(); sub.DataSet->Next())
                Print(sub, sub.DataSet, true);
        } else if (sub.NeedData) {
            while (sub.NeedData()) Print(sub, r_.DataSet, true);
        } else {
            Print(sub, r_.DataSet, true);
        }
    }

    void StartPage() {
        page_ = std::make_unique<Page>(r_.Page.Width(), r_.Page.Height());
        page_->Reserve(lastItems_);
        ++pageNo_;
        y_ = r_.Page.topMargin;
        bottom_ = r_.Page.Height() - r_.Page.bottomMargin;
        if (Band* f = r_.pageFooter_.get(); f && f->Enabled) bottom_ -= f->Height;
        bodyUsed_ = false;
        if (r_.pageHeader_ && (pageNo_ > 1 || r_.FirstPageHeader)) Print(*r_.pageHeader_, r_.DataSet, false);
        if (pageNo_ == 1 && r_.title_) Print(*r_.title_, r_.DataSet, false);
        if (r_.columnHeader_) Print(*r_.columnHeader_, r_.DataSet, false);
    }

    void EndPage(bool last) {
        if (Band* f = r_.pageFooter_.get(); f && (!last || r_.LastPageFooter)) {
            y_ = r_.Page.Height() - r_.Page.bottomMargin - f->Height;
            Print(*f, r_.DataSet, false);
        }
        lastItems_ = page_->Items().size();
        out_.AddPage(std::move(page_));
        if (out_.CancelRequested()) throw Cancelled{};
    }

    // Runs the band's event and places it; `body` bands start a new page when
    // they do not fit or ask for one. Returns whether the band printed.
    bool Print(Band& band, db::Dataset* dataset, bool body) {
        if (!band.Enabled) return false;
        bool print = true;
        if (band.BeforePrint) band.BeforePrint(print);
        if (!print) return false;
        std::vector<QString> texts = Texts(band, dataset);
        const Arranged arranged = Arrange(band, texts);
        const double height = arranged.bandHeight;
        if (body && bodyUsed_ && (band.ForceNewPage || y_ + height > bottom_ + 1e-6)) {
            EndPage(false);
            StartPage();
            // The page header's event may have moved shared state; the texts
            // stay those the band's own event prepared.
        }
        Place(band, texts, arranged);
        ++band.Printed;
        y_ += height;
        if (body && band.Type != BandType::Title && height > 0) bodyUsed_ = true;
        if (band.AfterPrint) band.AfterPrint();
        if (Band* child = band.Child()) Print(*child, dataset, body);
        return true;
    }

    QString Text(const Control& c, db::Dataset* dataset) {
        switch (c.Kind) {
            case ControlKind::Label:
                return c.Caption;
            case ControlKind::Field: {
                db::Dataset* ds = c.DataSet ? c.DataSet : dataset;
                return ds ? FieldText(*ds, c.DataField) : QString();
            }
            case ControlKind::Computed:
                return c.Expression ? c.Expression() : QString();
            case ControlKind::Memo:
                return c.Lines.join(QLatin1Char('\n'));
            case ControlKind::SysData:
                return c.Caption + SysText(c.Data);
            default:
                return {};
        }
    }

    QString SysText(SysKind kind) {
        switch (kind) {
            case SysKind::PageNumber:
                return QString::number(pageNo_);
            case SysKind::PageCount:
                return QString(kPageCountMark);
            case SysKind::PageOfPages:
                return QString::number(pageNo_) + QLatin1Char('/') + kPageCountMark;
            case SysKind::Date:
                return DateText(r_.printedAt_);
            case SysKind::Time:
                return TimeText(r_.printedAt_);
            case SysKind::DateTime:
                return DateText(r_.printedAt_) + QLatin1Char(' ') + TimeText(r_.printedAt_);
            case SysKind::ReportTitle:
                return r_.ReportTitle;
            case SysKind::DetailNumber:
                return QString::number(details_);
        }
        return {};
    }

    // Texts of the band's text controls, in control order; computed once so a
    // computed text with side effects runs once per print.
    std::vector<QString> Texts(const Band& band, db::Dataset* dataset) {
        std::vector<QString> texts;
        if (band.Height <= 0) return texts;
        for (const Control& c : band.Controls())
            texts.push_back(c.Enabled && IsText(c.Kind) && c.Top < band.Height ? Text(c, dataset)
                                                                               : QString());
        return texts;
    }

    static bool Visible(const Band& band, const Control& c) { return c.Enabled && c.Top < band.Height; }

    // Where a band's controls print. A text that wraps to more lines than its
    // box holds grows downwards, and what stands below it in the band moves
    // down as far (lines and boxes beside it stretch), so nothing prints over
    // it; the band grows to hold what moved.
    struct Arranged {
        std::vector<Fitted> fitted;  // text controls with a text
        std::vector<double> top, height;
        double bandHeight = 0;
    };

    static Arranged Arrange(const Band& band, const std::vector<QString>& texts) {
        const size_t n = band.Controls().size();
        Arranged a;
        a.fitted.resize(n);
        a.top.resize(n);
        a.height.resize(n);
        a.bandHeight = std::max(0.0, band.Height);
        struct Growth {
            double top, below, grow;  // what lies at `below` or lower moves
            double reach = 0;         // how far it moves, with the moves above
        };
        std::vector<Growth> grown;
        for (size_t i = 0; i < n; ++i) {
            const Control& c = band.Controls()[i];
            a.top[i] = c.Top;
            a.height[i] = IsText(c.Kind) ? TextHeight(c) : c.Height;
            if (!Visible(band, c) || i >= texts.size() || texts[i].isEmpty()) continue;
            const Fitted& f = a.fitted[i] = FitText(c, texts[i]);
            if (!f.stretch) continue;
            const double needed = WrappedHeight(f.font, f.text, c.Width);
            if (needed <= a.height[i] + 1e-6) continue;
            // A control whose top lies inside the text's first line stands beside it.
            const double bottom = c.Top + a.height[i];
            grown.push_back(
                {c.Top, std::max(c.Top + a.height[i] / 2, bottom - kBelow), needed - a.height[i]});
            a.height[i] = needed;
        }
        if (grown.empty()) {
            for (size_t i = 0; i < n; ++i)
                if (a.fitted[i].stretch) a.bandHeight = std::max(a.bandHeight, a.top[i] + a.height[i]);
            return a;
        }
        std::sort(grown.begin(), grown.end(),
                  [](const Growth& x, const Growth& y) { return x.below < y.below; });
        auto shift = [&](double y, size_t upto) {
            double moved = 0;
            for (size_t j = 0; j < upto; ++j)
                if (y >= grown[j].below - 1e-6) moved = std::max(moved, grown[j].reach);
            return moved;
        };
        for (size_t j = 0; j < grown.size(); ++j) grown[j].reach = shift(grown[j].top, j) + grown[j].grow;
        double moved = 0, lowest = a.bandHeight;
        for (size_t i = 0; i < n; ++i) {
            const Control& c = band.Controls()[i];
            if (!Visible(band, c)) continue;
            const double by = shift(c.Top, grown.size());
            a.top[i] += by;
            if (c.Kind == ControlKind::VLine || c.Kind == ControlKind::Rectangle) {
                const double bottomBy = shift(c.Top + c.Height, grown.size());
                a.height[i] += bottomBy - by;
                moved = std::max(moved, bottomBy);
            }
            moved = std::max(moved, by);
            if (by > 0 || a.fitted[i].stretch) lowest = std::max(lowest, a.top[i] + a.height[i]);
        }
        a.bandHeight = std::max(lowest, a.bandHeight + moved);
        return a;
    }

    void Place(Band& band, const std::vector<QString>& texts, const Arranged& a) {
        if (band.Height <= 0) return;
        double x0 = r_.Page.leftMargin, y0 = y_;
        for (size_t i = 0; i < band.Controls().size(); ++i) {
            Control& c = band.Controls()[i];
            if (!Visible(band, c)) continue;
            double x = x0 + c.Left, y = y0 + a.top[i], h = a.height[i];
            switch (c.Kind) {
                case ControlKind::HLine:
                    page_->Add(LineShape{{x, y}, {x + c.Width, y}, c.PenWidth});
                    break;
                case ControlKind::VLine:
                    page_->Add(LineShape{{x, y}, {x, y + h}, c.PenWidth});
                    break;
                case ControlKind::Rectangle:
                    page_->Add(BoxShape{{x, y, c.Width, h}, c.PenWidth, c.Fill});
                    break;
                case ControlKind::Image:
                    page_->Add(ImageShape{{x, y, c.Width, h}, c.Picture});
                    break;
                default: {
                    if (texts[i].isEmpty()) break;
                    if (!texts[i].trimmed().isEmpty()) ++c.Printed;
                    const Fitted& fitted = a.fitted[i];
                    TextRun run{{x, y, c.Width, h}, fitted.text, fitted.font, c.Alignment, fitted.wrap, true};
                    if (c.AutoSize && !fitted.wrap) {
                        double w = TextWidth(fitted.font, fitted.text);
                        if (c.Alignment == Align::Right) run.rect.setLeft(x + c.Width - w);
                        if (c.Alignment == Align::Center) run.rect.setLeft(x + (c.Width - w) / 2);
                        run.rect.setWidth(w);
                        run.clip = false;
                    }
                    if (fitted.whole) run.clip = false;
                    page_->Add(std::move(run));
                }
            }
        }
    }
};

void Report::Prepare() { Producer(*this).Run(); }

void Report::Preview() {
    if (OnPreview)
        OnPreview();
    else
        Prepare();
}

}  // namespace report

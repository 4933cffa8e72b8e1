// Fitting the text columns of the category lists to their contents after a document load.
#include "widgets/ListColumns.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QHeaderView>
#include <QStyle>
#include <QTextLayout>
#include <QTreeView>
#include <climits>
#include <cmath>
#include <deque>
#include <vector>

#include "widgets/RowListView.h"

namespace {

// Characters measured from the font's metrics: printable Latin-1 without the no-break space and the
// soft hyphen, which the text layout treats apart. Texts with other characters are measured by the
// list's delegate.
constexpr int kPlainCount = 95 + 95;
int PlainIndex(char16_t c) {
    if (c >= 0x20 && c <= 0x7E) return c - 0x20;
    if (c >= 0xA1 && c <= 0xFF && c != 0xAD) return c - 0xA1 + 95;
    return -1;
}

// Widths of texts in one font, as the list's item delegate lays a text cell out: the natural width of
// the shaped line, rounded up. For a plain text that is the sum of its characters' advances, the
// shaper's adjustment of each neighbouring pair (kerning) and the overhang of the last character (a
// negative right bearing), each character and pair shaped once; summing is cheaper than looking the
// whole text up. A text with a pair the font joins into one glyph ("fi") is measured whole by the
// delegate, as is any other text that is not plain, each distinct one once.
class TextWidths {
  public:
    explicit TextWidths(const QFont& font)
        : font_(font),
          metrics_(font),
          advance_(kPlainCount, kUnknown),
          overhang_(kPlainCount, kUnknown),
          pairs_(kPlainCount * kPlainCount, kUnknown) {}
    const QFont& Font() const { return font_; }

    // -1 when the text is not plain or holds a joined pair.
    int PlainWidth(const QString& text) {
        double width = 0;
        int previous = -1;
        for (const QChar ch : text) {
            const int index = PlainIndex(ch.unicode());
            if (index < 0) return -1;
            width += Char(index).advance;
            if (previous >= 0) {
                const float pair = PairAdjustment(previous, index);
                if (pair == kJoined) return -1;
                width += pair;
            }
            previous = index;
        }
        if (previous >= 0) width += Char(previous).overhang;
        return static_cast<int>(std::ceil(width));
    }
    // The delegate's width of a text that is not plain, measured once per text.
    template <typename Measure>
    int OtherWidth(const QString& text, Measure measure) {
        const auto known = others_.constFind(text);
        if (known != others_.cend()) return *known;
        const int w = measure();
        others_.insert(text, w);
        return w;
    }

  private:
    // Advances are whole 64ths of a pixel, so a float holds them exactly.
    static constexpr float kUnknown = -1e9f;
    static constexpr float kJoined = 1e9f;

    static QString CharText(int index) {
        return QString(QChar(index < 95 ? index + 0x20 : index - 95 + 0xA1));
    }

    // A line laid out as the delegate does: no wrap within any width.
    struct Line {
        double naturalWidth = 0;
        int glyphs = 0;
    };
    Line LayOut(const QString& text) const {
        QTextLayout layout(text, font_);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(INT_MAX / 256);  // the widest line the layout takes
        layout.endLayout();
        Line r{line.naturalTextWidth(), 0};
        for (const QGlyphRun& run : layout.glyphRuns())
            r.glyphs += static_cast<int>(run.glyphIndexes().size());
        return r;
    }

    struct Measured {
        float advance;
        float overhang;
    };
    Measured Char(int index) {
        if (advance_[index] == kUnknown) {
            const QString text = CharText(index);
            const double advance = metrics_.horizontalAdvance(text);  // shaped, as inside a text
            advance_[index] = static_cast<float>(advance);
            overhang_[index] = static_cast<float>(LayOut(text).naturalWidth - advance);
        }
        return {advance_[index], overhang_[index]};
    }
    float PairAdjustment(int first, int second) {
        float& d = pairs_[first * kPlainCount + second];
        if (d == kUnknown) {
            const QString pair = CharText(first) + CharText(second);
            d = LayOut(pair).glyphs != 2 ? kJoined
                                         : static_cast<float>(metrics_.horizontalAdvance(pair) -
                                                              Char(first).advance - Char(second).advance);
        }
        return d;
    }

    QFont font_;
    QFontMetricsF metrics_;
    std::vector<float> advance_;
    std::vector<float> overhang_;
    std::vector<float> pairs_;
    QHash<QString, int> others_;
};

// The measured texts of every font met, kept while the application runs: a fit measures only the
// characters, pairs and texts it has not met before. Font metrics must not outlive the application,
// so the cache ends with it.
std::deque<TextWidths>* knownFonts = nullptr;  // stays in place as fonts are added

std::deque<TextWidths>& KnownFonts() {
    if (!knownFonts) {
        knownFonts = new std::deque<TextWidths>;
        qAddPostRoutine([] {
            delete knownFonts;
            knownFonts = nullptr;
        });
    }
    return *knownFonts;
}

class CellMeasure {
  public:
    // Width of the widest cell of the column, as the list view's own fit computes it; -1 without rows.
    int ColumnWidth(QTreeView* list, int index) {
        const QAbstractItemModel* model = list->model();
        const int count = model ? model->rowCount() : 0;
        if (count == 0) return -1;
        const QFont base = list->font();
        // The delegate pads a text with the focus frame's margin and one pixel on each side.
        const int padding = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        TextWidths& plain = For(base);
        int widest = 0;
        for (int row = 0; row < count; ++row) {
            if (list->isRowHidden(row, {})) continue;
            widest = qMax(widest, CellWidth(list, model->index(row, index), base, plain, padding));
        }
        return widest;
    }

  private:
    int CellWidth(QTreeView* list, const QModelIndex& cell, const QFont& base, TextWidths& plain,
                  int padding) {
        const QVariant display = cell.data(Qt::DisplayRole);
        const bool textOnly = !cell.data(Qt::DecorationRole).isValid() &&
                              !cell.data(Qt::CheckStateRole).isValid() &&
                              !cell.data(Qt::SizeHintRole).isValid();
        if (textOnly && !display.isValid()) return 0;  // an empty cell takes no room
        const auto delegateWidth = [&] { return list->sizeHintForIndex(cell).width(); };
        if (textOnly && display.typeId() == QMetaType::QString) {
            const QVariant font = cell.data(Qt::FontRole);
            TextWidths& widths = font.isValid() ? For(qvariant_cast<QFont>(font).resolve(base)) : plain;
            const QString text = display.toString();
            const int w = widths.PlainWidth(text);
            return w >= 0 ? w + padding : widths.OtherWidth(text, delegateWidth);
        }
        // A cell with a picture, a check box or a size of its own.
        return delegateWidth();
    }

    static TextWidths& For(const QFont& font) {
        std::deque<TextWidths>& fonts = KnownFonts();
        for (TextWidths& w : fonts)
            if (w.Font() == font) return w;
        fonts.emplace_back(font);
        return fonts.back();
    }
};

void FitColumn(QTreeView* list, int column, bool fitHeader, CellMeasure& measure) {
    if (!list || !list->model() || column < 1 || column > list->model()->columnCount()) return;
    const int index = column - 1;
    int width = qMax(measure.ColumnWidth(list, index), 0);
    if (fitHeader && !list->header()->isHidden()) width = qMax(width, list->header()->sectionSizeHint(index));
    // The fitted width stands, also for a last column that would otherwise take the rest of the list.
    if (auto* rows = qobject_cast<RowListView*>(list))
        rows->SetColumnWidthAsIs(index, width);
    else
        list->setColumnWidth(index, width);
}

}  // namespace

void AutoSizeColumn(QTreeView* list, int column, bool fitHeader) {
    CellMeasure measure;
    FitColumn(list, column, fitHeader, measure);
}

void AutoSizeColumns(const std::vector<ColumnsToFit>& lists) {
    CellMeasure measure;
    for (const ColumnsToFit& s : lists) {
        if (!s.list || !s.list->model() || s.list->model()->rowCount() == 0) continue;
        for (int column = 2; column <= s.lastColumn; ++column) FitColumn(s.list, column, true, measure);
    }
}

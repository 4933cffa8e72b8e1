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
#include <array>
#include <climits>
#include <cmath>
#include <deque>
#include <limits>
#include <vector>

#include "records/RowListModel.h"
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

    // -1 when the text is not plain or holds a joined pair. A stored text is read from its packed bytes,
    // of which only printable ASCII is taken here: each such byte is its own character.
    template <typename Text>
    int PlainWidth(const Text& text) {
        qint64 width = 0;  // in 64ths of a pixel
        int previous = -1;
        for (const auto ch : text) {
            const int index = PlainIndex(Unit(ch));
            if (index < 0) return -1;
            width += Advance(index);
            if (previous >= 0) {
                const qint32 pair = PairAdjustment(previous, index);
                if (pair == kJoined) return -1;
                width += pair;
            }
            previous = index;
        }
        if (previous >= 0) width += Char(previous).overhang;
        return CeilPixels(width);
    }
    // The same for a text of printable ASCII whose characters and pairs are all measured already, from
    // one table look-up a byte: kNotKnown for any other text (PlainWidth measures it).
    static constexpr int kNotKnown = -1;
    int KnownAsciiWidth(QByteArrayView text) const {
        const auto* p = reinterpret_cast<const unsigned char*>(text.data());
        qint64 width = 0;  // any step not known adds kStepUnknown, more than all known steps together
        unsigned previous = kStartRow;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const unsigned index = kAsciiIndex[p[i]];
            width += steps_[previous * kStepColumns + index];
            previous = index;
        }
        if (previous == kStartRow) return 0;
        const qint32 overhang = asciiOverhang_[previous];
        if (width >= kStepUnknown || overhang == kUnknown) return kNotKnown;
        return CeilPixels(width + overhang);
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
    // Advances are whole 64ths of a pixel: kept as such, their sums are exact and held in registers.
    static constexpr qint32 kUnknown = std::numeric_limits<qint32>::min();
    static constexpr qint32 kJoined = std::numeric_limits<qint32>::max();

    // The steps of printable ASCII: what a character adds after the one before it (its advance and the
    // pair's adjustment), or after the start of the text (its advance). Rows by the character before,
    // columns by the character, both by kAsciiIndex; the last column and the row before the start row
    // stand for any other byte, whose steps are never known. A step known is at least 0 and under
    // kStepLimit, so the steps of a shown text (at most kShownTextLength + 1 bytes) add up to less than
    // kStepUnknown; any other step is measured by PlainWidth instead.
    static constexpr unsigned kAsciiCount = 95;
    static constexpr unsigned kStepColumns = kAsciiCount + 1;
    static constexpr unsigned kStartRow = kAsciiCount + 1;
    static constexpr qint32 kStepLimit = 1 << 17;
    static constexpr qint32 kStepUnknown = 1 << 30;
    static_assert((kShownTextLength + 1) * qint64(kStepLimit) < kStepUnknown);
    static constexpr std::array<unsigned char, 256> kAsciiIndex = [] {
        std::array<unsigned char, 256> index{};
        for (unsigned b = 0; b < 256; ++b) index[b] = b >= 0x20 && b < 0x7F ? b - 0x20 : kAsciiCount;
        return index;
    }();
    void SetStep(int previous, int index, qint64 step) {
        const bool row = previous < int(kAsciiCount) || previous == int(kStartRow);
        if (row && index < int(kAsciiCount) && step >= 0 && step < kStepLimit)
            steps_[unsigned(previous) * kStepColumns + unsigned(index)] = static_cast<qint32>(step);
    }
    // Whole pixels, rounded up, of a width in 64ths: in integers, exact for any sign.
    static int CeilPixels(qint64 sixty4ths) { return static_cast<int>((sixty4ths + 63) >> 6); }
    static qint32 Sixty4ths(double pixels) { return static_cast<qint32>(std::lround(pixels * 64)); }

    static char16_t Unit(QChar c) { return c.unicode(); }
    static char16_t Unit(char c) { return c >= 0x20 && c < 0x7F ? char16_t(c) : char16_t(0xFFFF); }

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
        qint32 advance;
        qint32 overhang;
    };
    qint32 Advance(int index) {
        const qint32 known = advance_[index];
        return known != kUnknown ? known : Char(index).advance;
    }
    Measured Char(int index) {
        if (advance_[index] == kUnknown) {
            const QString text = CharText(index);
            const double advance = metrics_.horizontalAdvance(text);  // shaped, as inside a text
            advance_[index] = Sixty4ths(advance);
            overhang_[index] = Sixty4ths(LayOut(text).naturalWidth - advance);
            if (index < int(kAsciiCount)) {
                SetStep(kStartRow, index, advance_[index]);
                asciiOverhang_[index] = overhang_[index];
            }
        }
        return {advance_[index], overhang_[index]};
    }
    qint32 PairAdjustment(int first, int second) {
        const qint32 known = pairs_[first * kPlainCount + second];
        return known != kUnknown ? known : MeasurePair(first, second);
    }
    qint32 MeasurePair(int first, int second) {
        qint32& d = pairs_[first * kPlainCount + second];
        if (d == kUnknown) {
            const QString pair = CharText(first) + CharText(second);
            d = LayOut(pair).glyphs != 2 ? kJoined
                                         : Sixty4ths(metrics_.horizontalAdvance(pair)) - Char(first).advance -
                                               Char(second).advance;
            if (d != kJoined) SetStep(first, second, qint64(Char(second).advance) + d);
        }
        return d;
    }

    QFont font_;
    QFontMetricsF metrics_;
    std::vector<qint32> advance_;
    std::vector<qint32> overhang_;
    std::vector<qint32> pairs_;
    std::vector<qint32> steps_ = std::vector<qint32>((kStartRow + 1) * kStepColumns, kStepUnknown);
    std::array<qint32, kStepColumns> asciiOverhang_ = [] {
        std::array<qint32, kStepColumns> overhang;
        overhang.fill(kUnknown);
        return overhang;
    }();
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
    // Widths of the widest cells of columns first to last (counted from 0), as the list view's own fit
    // computes them, all read in one pass over the rows; -1 without rows.
    std::vector<int> ColumnWidths(QTreeView* list, int first, int last) {
        const int columns = last - first + 1;
        const QAbstractItemModel* model = list->model();
        const int count = model ? model->rowCount() : 0;
        if (count == 0) return std::vector<int>(static_cast<size_t>(columns), -1);
        const QFont base = list->font();
        // The delegate pads a text with the focus frame's margin and one pixel on each side.
        const int padding = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        TextWidths& plain = For(base);
        // A list of rows is read from its store: a cell's data() makes a string and a variant of each
        // text, most of the fit's time at many rows.
        const auto* rows = qobject_cast<const RowListModel*>(model);
        std::vector<RowListModel::StoredCell> cells(static_cast<size_t>(model->columnCount()));
        TextWidths* bold = nullptr;
        struct Column {
            int widest = 0;
            TextWidths* widths = nullptr;  // the last text measured
            QByteArrayView bytes;
        };
        std::vector<Column> fit(static_cast<size_t>(columns));
        const std::vector<int> hidden = HiddenRows(list, rows, count);
        auto nextHidden = hidden.begin();
        for (int row = 0; row < count; ++row) {
            if (nextHidden != hidden.end() && *nextHidden == row) {
                ++nextHidden;
                continue;
            }
            const bool stored = rows && rows->StoredRowCells(row, cells.data());
            for (int c = 0; c < columns; ++c) {
                const int index = first + c;
                Column& column = fit[static_cast<size_t>(c)];
                const RowListModel::StoredCell* cell = stored ? &cells[static_cast<size_t>(index)] : nullptr;
                if (!cell || !cell->text || cell->bytes.size() > kShownTextLength) {
                    column.widest =
                        qMax(column.widest, CellWidth(list, model->index(row, index), base, plain, padding));
                    continue;
                }
                if (cell->bold && !bold) bold = &FontOf(model->index(row, index), base, plain);
                TextWidths& widths = cell->bold ? *bold : plain;
                // A column often repeats its text row after row (a team, a limit): measured once.
                if (&widths == column.widths && SameText(cell->bytes, column.bytes)) continue;
                int w = widths.KnownAsciiWidth(cell->bytes);
                // A text with a character or pair not met yet is measured by its characters; any other
                // text (another script, a line break) from what the cell shows.
                if (w == TextWidths::kNotKnown) w = widths.PlainWidth(cell->bytes);
                if (w >= 0) {
                    column.widths = &widths;
                    column.bytes = cell->bytes;
                }
                column.widest = qMax(
                    column.widest,
                    w >= 0 ? w + padding : CellWidth(list, model->index(row, index), base, plain, padding));
            }
        }
        std::vector<int> widest;
        for (const Column& column : fit) widest.push_back(column.widest);
        return widest;
    }

  private:
    // Texts in a column that differ mostly differ at their end (a number counting on): looked at first.
    static bool SameText(QByteArrayView a, QByteArrayView b) {
        return a.size() == b.size() && (a.isEmpty() || (a.back() == b.back() && a == b));
    }

    // The rows the list hides, in order. A list of rows names the few rows a view could hide; any other
    // model has each of its rows asked about.
    static std::vector<int> HiddenRows(const QTreeView* list, const RowListModel* rows, int count) {
        std::vector<int> hidden;
        const auto ask = [&](int row) {
            if (list->isRowHidden(row, {})) hidden.push_back(row);
        };
        if (rows) {
            for (const int row : rows->RowsHeldByIndexes()) ask(row);
        } else {
            for (int row = 0; row < count; ++row) ask(row);
        }
        return hidden;
    }

    int CellWidth(QTreeView* list, const QModelIndex& cell, const QFont& base, TextWidths& plain,
                  int padding) {
        const QVariant display = cell.data(Qt::DisplayRole);
        const bool textOnly = !cell.data(Qt::DecorationRole).isValid() &&
                              !cell.data(Qt::CheckStateRole).isValid() &&
                              !cell.data(Qt::SizeHintRole).isValid();
        if (textOnly && !display.isValid()) return 0;  // an empty cell takes no room
        const auto delegateWidth = [&] { return list->sizeHintForIndex(cell).width(); };
        if (textOnly && display.typeId() == QMetaType::QString) {
            TextWidths& widths = FontOf(cell, base, plain);
            const QString text = display.toString();
            const int w = widths.PlainWidth(text);
            return w >= 0 ? w + padding : widths.OtherWidth(text, delegateWidth);
        }
        // A cell with a picture, a check box or a size of its own.
        return delegateWidth();
    }

    // The widths in the font the cell shows.
    static TextWidths& FontOf(const QModelIndex& cell, const QFont& base, TextWidths& plain) {
        const QVariant font = cell.data(Qt::FontRole);
        return font.isValid() ? For(qvariant_cast<QFont>(font).resolve(base)) : plain;
    }

    static TextWidths& For(const QFont& font) {
        std::deque<TextWidths>& fonts = KnownFonts();
        for (TextWidths& w : fonts)
            if (w.Font() == font) return w;
        fonts.emplace_back(font);
        return fonts.back();
    }
};

// Fits columns first to last, counted from 1.
void FitColumns(QTreeView* list, int first, int last, bool fitHeader, CellMeasure& measure) {
    if (!list || !list->model()) return;
    first = qMax(first, 1);
    last = qMin(last, list->model()->columnCount());
    if (first > last) return;
    const std::vector<int> widths = measure.ColumnWidths(list, first - 1, last - 1);
    for (int index = first - 1; index < last; ++index) {
        int width = qMax(widths[static_cast<size_t>(index - first + 1)], 0);
        if (fitHeader && !list->header()->isHidden())
            width = qMax(width, list->header()->sectionSizeHint(index));
        // The fitted width stands, also for a last column that would otherwise take the rest of the list.
        if (auto* rows = qobject_cast<RowListView*>(list))
            rows->SetColumnWidthAsIs(index, width);
        else
            list->setColumnWidth(index, width);
    }
}

}  // namespace

void AutoSizeColumn(QTreeView* list, int column, bool fitHeader) {
    CellMeasure measure;
    FitColumns(list, column, column, fitHeader, measure);
}

void AutoSizeColumns(const std::vector<ColumnsToFit>& lists) {
    CellMeasure measure;
    for (const ColumnsToFit& s : lists) {
        if (!s.list || !s.list->model() || s.list->model()->rowCount() == 0) continue;
        FitColumns(s.list, 2, s.lastColumn, true, measure);
    }
}

// Reading, ordering and measuring the cvar names of Cvars.dat.
#include "settings_lists/CvarNames.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/CaselessOrder.h"
#include "platform/TextFile.h"

std::optional<QStringList> ReadCvarNames(const QString& path) {
    if (!QFileInfo::exists(path)) return std::nullopt;
    TextReadResult read = ReadTextLines(path, kCvarNamesMaxBytes);
    // The name list is read line by line until its end, so at least one (possibly empty) line counts.
    if (!read.ok || read.lines.isEmpty()) return QStringList{QString()};
    return read.lines;
}

bool CvarNamesModel::Load(const QString& path) {
    std::optional<QStringList> names = ReadCvarNames(path);
    if (!names) return false;
    model_.setStringList(SortCvarNames(std::move(*names)));
    widest_.reset();
    return true;
}

int CvarNamesModel::Widest(const QFont& font) {
    if (!widest_ || font != widestFont_) {
        widestFont_ = font;
        widest_ = WidestCvarName(model_.stringList(), font);
    }
    return *widest_;
}

QStringList SortCvarNames(QStringList names) {
    // The shipped file is in that order already; a stable sort leaves such a list as it is.
    const auto before = [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    };
    if (std::is_sorted(names.cbegin(), names.cend(), before)) return names;
    QStringList sorted;
    sorted.reserve(names.size());
    for (const int i : CaselessStableOrder(names)) sorted << std::move(names[i]);
    return sorted;
}

namespace {

// Characters whose part in a name's width is taken from the widths of the font's characters and pairs:
// printable Latin-1 without the soft hyphen. Any other character (controls, marks, other scripts, the
// separator that ends a measured text) has its name measured whole, as has a name with "ff".
bool PairModelled(char16_t u) { return (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF && u != 0xAD); }

// Names measured whole among the widest candidates at most, and spread over the rest as a check.
constexpr size_t kWidestMeasured = 64;
constexpr size_t kSpreadMeasured = 64;

}  // namespace

int WidestCvarName(const QStringList& names, const QFont& font) {
    // Shaping every name costs tens of thousands of instructions a name. For Latin text the shaped width
    // is each character's advance plus what each adjacent pair adds (kerning, a two-letter ligature), so
    // a name's width is estimated from the characters and pairs it holds, each shaped once. The widest
    // candidates and a spread of the others are measured whole; when any of them differs from its
    // estimate (a font that shapes beyond pairs), every name is measured whole. The result is always a
    // whole measurement's.
    const QFontMetrics metrics(font);
    const QFontMetricsF exact(font);
    // Widths are whole 64ths of a pixel: kept as such, the sums are exact and the tables half the size.
    constexpr qint32 unknown = std::numeric_limits<qint32>::min();
    const auto sixty4ths = [](double pixels) { return static_cast<qint32>(std::lround(pixels * 64)); };
    std::vector<qint32> single(256, unknown), pairs(256 * 256, unknown);
    const auto charWidth = [&](char16_t c) {
        qint32& w = single[c];
        if (w == unknown) w = sixty4ths(exact.horizontalAdvance(QString(QChar(c))));
        return w;
    };
    const auto pairExtra = [&](char16_t a, char16_t b) {
        qint32& d = pairs[size_t(a) << 8 | b];
        if (d == unknown) {
            const QChar text[2] = {QChar(a), QChar(b)};
            d = sixty4ths(exact.horizontalAdvance(QString(text, 2))) - charWidth(a) - charWidth(b);
        }
        return d;
    };
    struct Estimate {
        double width;
        int index;
    };
    std::vector<Estimate> estimates;
    estimates.reserve(size_t(names.size()));
    int widest = 0;
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        const char16_t* u = reinterpret_cast<const char16_t*>(name.constData());
        const qsizetype n = name.size();
        // Fonts join "ffi" and "ffl" into one glyph, which no pair tells.
        bool modelled = true;
        qint64 w = 0;
        for (qsizetype k = 0; k < n && modelled; ++k) {
            modelled = PairModelled(u[k]) && !(k && u[k] == u'f' && u[k - 1] == u'f');
            if (modelled) w += charWidth(u[k]) + (k ? pairExtra(u[k - 1], u[k]) : 0);
        }
        if (!modelled) {
            widest = qMax(widest, metrics.horizontalAdvance(name));
            continue;
        }
        estimates.push_back({double(w) / 64, i});
    }
    // The widest candidates first; the rest in no order.
    const size_t candidates = std::min(estimates.size(), kWidestMeasured);
    std::partial_sort(estimates.begin(), estimates.begin() + qsizetype(candidates), estimates.end(),
                      [](const Estimate& a, const Estimate& b) { return a.width > b.width; });

    bool estimatesHold = true;
    const auto measure = [&](const Estimate& e) {
        const QString& name = names[e.index];
        const double w = exact.horizontalAdvance(name);
        // Both are sums of the font's 1/64 pixel units, so an estimate that holds is equal to the unit.
        if (std::abs(w - e.width) > 1e-9) estimatesHold = false;
        if (std::floor(w + 0.5) > widest) widest = qMax(widest, metrics.horizontalAdvance(name));
    };
    // Measured whole: the widest estimates, down to where a name is a character narrower than the widest
    // found, and a spread of the others.
    const double margin = exact.averageCharWidth();
    size_t top = 0;
    for (; top < candidates; ++top) {
        if (std::floor(estimates[top].width + margin + 0.5) < widest) break;
        measure(estimates[top]);
    }
    const size_t rest = estimates.size() - top;
    const size_t stride = qMax<size_t>(1, rest / kSpreadMeasured);
    for (size_t k = top; k < estimates.size() && estimatesHold; k += stride) measure(estimates[k]);
    if (!estimatesHold)
        for (size_t k = top; k < estimates.size(); ++k)
            widest = qMax(widest, metrics.horizontalAdvance(names[estimates[k].index]));
    return widest;
}

// The order of texts compared without regard to case, each text folded once.
#include "platform/CaselessOrder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>

namespace {

// Each text folded to lower-case bytes, whose order memcmp gives at a fraction of comparing folded characters
// one by one; false when a text holds a character beyond ASCII.
bool FoldAscii(const std::vector<QStringView>& texts, std::string& folded, std::vector<FoldedSpan>& spans) {
    qsizetype total = 0;
    for (const QStringView t : texts) total += t.size();
    folded.reserve(size_t(total));
    spans.reserve(texts.size());
    for (const QStringView t : texts) {
        if (!AppendFoldedAscii(t, folded)) return false;
        spans.push_back({uint32_t(folded.size() - size_t(t.size())), uint32_t(t.size())});
    }
    return true;
}

}  // namespace

bool AppendFoldedAscii(QStringView text, std::string& folded) {
    const char16_t* u = text.utf16();
    const qsizetype n = text.size();
    const size_t at = folded.size();
    folded.resize(at + size_t(n));
    char* d = folded.data() + at;
    char16_t any = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        any |= c;
        d[i] = char(c >= u'A' && c <= u'Z' ? c + 32 : c);
    }
    if (any < 0x80) return true;
    folded.resize(at);
    return false;
}

std::vector<int> FoldedStableOrder(const char* data, const std::vector<FoldedSpan>& texts) {
    // A stable radix sort on the folded bytes, one byte at a time from the first: a text that ends before
    // the byte looked at goes first. Each text is looked at only as far as it differs from the others;
    // small groups are sorted by comparing what is left of their texts.
    const auto start = [&](int i) { return size_t(texts[size_t(i)].start); };
    const auto length = [&](int i) { return size_t(texts[size_t(i)].length); };
    std::vector<int> order(texts.size()), moved(texts.size());
    std::iota(order.begin(), order.end(), 0);
    struct Group {
        size_t begin, end, depth;
    };
    std::vector<Group> groups{{0, order.size(), 0}};
    constexpr size_t kCompared = 32;
    while (!groups.empty()) {
        const Group g = groups.back();
        groups.pop_back();
        if (g.end - g.begin <= kCompared) {
            const auto before = [&](int a, int b) {
                // What is left of a name is a few bytes: compared in place.
                const size_t la = length(a) - g.depth, lb = length(b) - g.depth;
                const auto* x = reinterpret_cast<const unsigned char*>(data + start(a) + g.depth);
                const auto* y = reinterpret_cast<const unsigned char*>(data + start(b) + g.depth);
                for (size_t k = 0, n = std::min(la, lb); k < n; ++k)
                    if (x[k] != y[k]) return x[k] < y[k];
                return la < lb;
            };
            for (size_t i = g.begin + 1; i < g.end; ++i) {
                const int t = order[i];
                size_t k = i;
                for (; k > g.begin && before(t, order[k - 1]); --k) order[k] = order[k - 1];
                order[k] = t;
            }
            continue;
        }
        const auto bucket = [&](int i) {
            return g.depth < length(i) ? 1 + size_t(static_cast<unsigned char>(data[start(i) + g.depth]))
                                       : size_t(0);
        };
        std::array<size_t, 258> at{};
        for (size_t i = g.begin; i < g.end; ++i) ++at[bucket(order[i]) + 1];
        // Texts that all go on with the same byte keep their order: only the next byte can part them.
        if (std::find(at.begin() + 2, at.end(), g.end - g.begin) != at.end()) {
            groups.push_back({g.begin, g.end, g.depth + 1});
            continue;
        }
        at[0] = g.begin;
        for (size_t b = 1; b < at.size(); ++b) at[b] += at[b - 1];
        // Bucket b holds [at[b], at[b + 1]) once placed: the texts that end here first, then by byte.
        std::array<size_t, 258> next = at;
        for (size_t i = g.begin; i < g.end; ++i) moved[next[bucket(order[i])]++] = order[i];
        std::copy(moved.begin() + qsizetype(g.begin), moved.begin() + qsizetype(g.end),
                  order.begin() + qsizetype(g.begin));
        for (size_t b = 1; b < 257; ++b)
            if (at[b + 1] - at[b] > 1) groups.push_back({at[b], at[b + 1], g.depth + 1});
    }
    return order;
}

std::vector<int> CaselessStableOrder(const QStringList& texts) {
    return CaselessStableOrder(std::vector<QStringView>(texts.begin(), texts.end()));
}

std::vector<int> CaselessStableOrder(const std::vector<QStringView>& texts) {
    std::string ascii;
    std::vector<FoldedSpan> spans;
    if (FoldAscii(texts, ascii, spans)) return FoldedStableOrder(ascii.data(), spans);
    // Each code unit folded as QString's case-insensitive compare folds it: a low surrogate after a high one
    // as the whole character, any other unit by itself. Comparing the folded units one by one, a text that
    // is the start of another first, then gives that compare's order.
    qsizetype total = 0;
    for (const QStringView t : texts) total += t.size();
    std::vector<char32_t> folded;
    folded.reserve(static_cast<size_t>(total));
    std::vector<size_t> starts;
    starts.reserve(static_cast<size_t>(texts.size()) + 1);
    for (const QStringView t : texts) {
        starts.push_back(folded.size());
        char32_t last = 0;
        for (const QChar c : t) {
            const char16_t unit = c.unicode();
            if (unit < 0x80) {
                folded.push_back(unit >= u'A' && unit <= u'Z' ? unit + 32 : unit);
            } else {
                char32_t ucs4 = unit;
                if (QChar::isLowSurrogate(ucs4) && QChar::isHighSurrogate(last))
                    ucs4 = QChar::surrogateToUcs4(char16_t(last), unit);
                folded.push_back(QChar::toCaseFolded(ucs4));
            }
            last = unit;
        }
    }
    starts.push_back(folded.size());
    std::vector<int> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    const char32_t* data = folded.data();
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return std::lexicographical_compare(data + starts[size_t(a)], data + starts[size_t(a) + 1],
                                            data + starts[size_t(b)], data + starts[size_t(b) + 1]);
    });
    return order;
}

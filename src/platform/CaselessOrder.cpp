// The order of texts compared without regard to case, each text folded once.
#include "platform/CaselessOrder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <optional>
#include <string>

namespace {

// The order of texts that are all ASCII, as nearly every map and cvar name is: each folded to lower-case
// bytes, whose order memcmp gives at a fraction of comparing folded characters one by one. Nothing when a
// text holds any other character.
std::optional<std::vector<int>> AsciiCaselessOrder(const std::vector<QStringView>& texts) {
    qsizetype total = 0;
    for (const QStringView t : texts) total += t.size();
    std::string folded;
    folded.reserve(size_t(total));
    std::vector<size_t> starts;
    starts.reserve(size_t(texts.size()) + 1);
    for (const QStringView t : texts) {
        starts.push_back(folded.size());
        for (const QChar c : t) {
            const char16_t u = c.unicode();
            if (u >= 0x80) return std::nullopt;
            folded.push_back(char(u >= u'A' && u <= u'Z' ? u + 32 : u));
        }
    }
    starts.push_back(folded.size());
    // Each text's first eight folded bytes as one number, high byte first and padded with zeros, decide
    // most comparisons without reaching the texts: a shorter text padded is never after a longer one
    // it starts, and equal numbers fall back to the whole texts.
    struct Key {
        uint64_t prefix;
        int index;
    };
    const char* data = folded.data();
    std::vector<Key> keys(size_t(texts.size()));
    for (size_t i = 0; i < keys.size(); ++i) {
        const size_t start = starts[i], length = std::min<size_t>(starts[i + 1] - start, 8);
        uint64_t prefix = 0;
        for (size_t k = 0; k < 8; ++k)
            prefix = prefix << 8 | (k < length ? static_cast<unsigned char>(data[start + k]) : 0u);
        keys[i] = {prefix, int(i)};
    }
    // The numbers sorted a byte at a time from the lowest, each pass keeping the order of equal bytes, and
    // a byte all keys share skipped; then each run of equal numbers by the whole texts.
    std::vector<Key> buffer(keys.size());
    for (int shift = 0; shift < 64 && !keys.empty(); shift += 8) {
        size_t counts[257] = {};
        for (const Key& k : keys) ++counts[((k.prefix >> shift) & 0xFF) + 1];
        if (counts[((keys[0].prefix >> shift) & 0xFF) + 1] == keys.size()) continue;
        for (int d = 0; d < 256; ++d) counts[d + 1] += counts[d];
        for (const Key& k : keys) buffer[counts[(k.prefix >> shift) & 0xFF]++] = k;
        keys.swap(buffer);
    }
    const auto byText = [&](const Key& a, const Key& b) {
        const size_t sa = starts[size_t(a.index)], la = starts[size_t(a.index) + 1] - sa;
        const size_t sb = starts[size_t(b.index)], lb = starts[size_t(b.index) + 1] - sb;
        const int c = std::memcmp(data + sa, data + sb, std::min(la, lb));
        return c != 0 ? c < 0 : la < lb;
    };
    for (size_t run = 0; run < keys.size();) {
        size_t end = run + 1;
        while (end < keys.size() && keys[end].prefix == keys[run].prefix) ++end;
        if (end - run > 1)
            std::stable_sort(keys.begin() + qsizetype(run), keys.begin() + qsizetype(end), byText);
        run = end;
    }
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].index;
    return order;
}

}  // namespace

std::vector<int> CaselessStableOrder(const QStringList& texts) {
    return CaselessStableOrder(std::vector<QStringView>(texts.begin(), texts.end()));
}

std::vector<int> CaselessStableOrder(const std::vector<QStringView>& texts) {
    if (std::optional<std::vector<int>> ascii = AsciiCaselessOrder(texts)) return std::move(*ascii);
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

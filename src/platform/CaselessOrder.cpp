#include "platform/CaselessOrder.h"

#include <algorithm>
#include <numeric>

std::vector<int> CaselessStableOrder(const QStringList& texts) {
    // Each code unit folded as QString's case-insensitive compare folds it: a low surrogate after a high one
    // as the whole character, any other unit by itself. Comparing the folded units one by one, a text that
    // is the start of another first, then gives that compare's order.
    qsizetype total = 0;
    for (const QString& t : texts) total += t.size();
    std::vector<char32_t> folded;
    folded.reserve(static_cast<size_t>(total));
    std::vector<size_t> starts;
    starts.reserve(static_cast<size_t>(texts.size()) + 1);
    for (const QString& t : texts) {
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
    std::vector<int> order(static_cast<size_t>(texts.size()));
    std::iota(order.begin(), order.end(), 0);
    const char32_t* data = folded.data();
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return std::lexicographical_compare(data + starts[size_t(a)], data + starts[size_t(a) + 1],
                                            data + starts[size_t(b)], data + starts[size_t(b) + 1]);
    });
    return order;
}

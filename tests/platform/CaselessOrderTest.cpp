// Texts ordered with each one folded once come in the order a stable sort by QString's case-insensitive
// compare gives them.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/CaselessOrder.h"

namespace {

QStringList SortedByCompare(QStringList texts) {
    std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return texts;
}

QStringList InOrder(const QStringList& texts, const std::vector<int>& order) {
    QStringList out;
    for (int i : order) out << texts[i];
    return out;
}

}  // namespace

// Mixed case, accents, letters that fold to another script's (Kelvin sign, long s, final sigma), texts that
// are the start of others, equal keys in several spellings, characters beyond the 16-bit range and lone
// surrogates: the same order, equal keys in their first order.
TEST(CaselessOrder, IsTheOrderOfTheCaseInsensitiveCompare) {
    QStringList texts = {QStringLiteral("q3dm1"),
                         QStringLiteral("Q3DM1"),
                         QStringLiteral("q3Dm10"),
                         QStringLiteral("q3dm1 "),
                         QString(),
                         QStringLiteral(""),
                         QStringLiteral("\u00c9t\u00e9"),
                         QStringLiteral("\u00e9T\u00c9"),
                         QStringLiteral("ete"),
                         QStringLiteral("Zebra"),
                         QStringLiteral("zebra"),
                         QStringLiteral("_under"),
                         QStringLiteral("\u212aelvin"),
                         QStringLiteral("kelvin"),
                         QStringLiteral("KELVIN"),
                         QStringLiteral("\u017fun"),
                         QStringLiteral("Sun"),
                         QStringLiteral("\u03a3\u03c2"),
                         QStringLiteral("\u03c3\u03c3"),
                         QStringLiteral("stra\u00dfe"),
                         QStringLiteral("STRASSE"),
                         QStringLiteral("\U00010400x"),
                         QStringLiteral("\U00010428x"),
                         QStringLiteral("\U00010428"),
                         QStringLiteral("\uffffz"),
                         QStringLiteral("[bracket"),
                         QStringLiteral("{brace")};
    texts << QString(QChar(0xD801)) << QString(QChar(0xDC00)) + "a" << QString(QChar(0xDC28)) + "A";
    // Generated: every case spelling of a few names, many times over, in a mixed order.
    for (int i = 0; i < 2000; ++i) {
        QString name = QStringLiteral("Map%1\u00c4").arg((i * 7919) % 97);
        for (int c = 0; c < name.size(); ++c)
            if ((i >> c) & 1) name[c] = name[c].toLower();
        texts << name;
    }
    const QStringList expected = SortedByCompare(texts);
    EXPECT_EQ(InOrder(texts, CaselessStableOrder(texts)), expected);
    // Equal keys keep their first order: the indexes of equal neighbours rise.
    const std::vector<int> order = CaselessStableOrder(texts);
    for (size_t i = 1; i < order.size(); ++i) {
        if (QString::compare(texts[order[i - 1]], texts[order[i]], Qt::CaseInsensitive) == 0) {
            EXPECT_LT(order[i - 1], order[i]);
        }
    }
    EXPECT_TRUE(CaselessStableOrder(QStringList()).empty());
}

// Texts all of ASCII, as nearly every map and cvar name is, take the same order: the letters around the
// case range ("@", "[", "_", "`", "{"), texts that are the start of others, empty texts, equal keys, NUL.
TEST(CaselessOrder, AllAsciiTextsTakeTheSameOrder) {
    QStringList texts = {"q3dm1", "Q3DM1",  "q3Dm10",   "q3dm1 ", QString(), "",      "Zebra",
                         "zebra", "_under", "[bracket", "{brace", "@at",     "`tick", "a",
                         "A",     "ab",     "AB",       "a\x7f",  "a~",      "\x01"};
    // Texts alike in their first eight characters, or that differ only by a NUL character or its absence.
    texts << "sv_hostname"
          << "SV_HOSTNAME2"
          << "sv_hostnam"
          << "sv_hostn"
          << "sv_host"
          << "Sv_HostName" << QString(QChar(0)) << QStringLiteral("a") + QChar(0)
          << QStringLiteral("a") + QChar(0) + "b" << QStringLiteral("A") + QChar(0) + QChar(0);
    for (int i = 0; i < 2000; ++i) {
        QString name = QStringLiteral("Map_%1Z").arg((i * 7919) % 97);
        for (int c = 0; c < name.size(); ++c)
            if ((i >> c) & 1) name[c] = name[c].toLower();
        texts << name.left(1 + i % name.size());
    }
    EXPECT_EQ(InOrder(texts, CaselessStableOrder(texts)), SortedByCompare(texts));
    const std::vector<int> order = CaselessStableOrder(texts);
    for (size_t i = 1; i < order.size(); ++i) {
        if (QString::compare(texts[order[i - 1]], texts[order[i]], Qt::CaseInsensitive) == 0) {
            EXPECT_LT(order[i - 1], order[i]);
        }
    }
}

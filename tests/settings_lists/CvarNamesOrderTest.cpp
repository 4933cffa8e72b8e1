#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>

#include "settings_lists/CvarNames.h"

namespace {

// The routines the names were sorted and measured with before: a stable sort with the case-insensitive
// compare, and every name measured whole.
QStringList SortedAsBefore(QStringList names) {
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

int WidestAsBefore(const QStringList& names, const QFont& font) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& name : names) widest = qMax(widest, metrics.horizontalAdvance(name));
    return widest;
}

// `count` names drawn from `pieces`, the same for every run: mixed case, equal keys in several spellings,
// names that are the start of others.
QStringList Generated(const QStringList& pieces, int count) {
    QStringList names;
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int i = 0; i < count; ++i) {
        QString name;
        const int parts = 1 + int(next() % 5);
        for (int p = 0; p < parts; ++p) name += pieces[int(next() % pieces.size())];
        names << name;
    }
    return names;
}

const QStringList kAscii = {"g_",  "sv_", "Sv_", "SV_", "max", "MAX", "Max", "clients",
                            "fps", "AV",  "To",  "Wa",  "fi",  "ffi", "ffl", "LT",
                            "yY",  "_",   "0",   "99",  " ",   "x",   "X",   "r_"};
const QStringList kLatin1 = kAscii + QStringList{"\u00e9", "\u00c9", "\u00df", "\u00f8", "\u00d8", "\u00e6",
                                                 "\u00c6", "\u00fc", "\u00dc", "\u00bf", "\u00a0", "\u00ad"};
const QStringList kBeyond =
    kLatin1 + QStringList{"\u03a9\u03bb", "\u4e2d",     "e\u0301", "\u0627\u0644", "\t",
                          "\u009c",       "\U0001F600", "\u212a",  "\u017f"};

}  // namespace

// Generated lists in ASCII, Latin-1 and beyond it: the same order as the stable sort with the
// case-insensitive compare, equal keys in their file order.
TEST(CvarNames, SortIsTheCaseInsensitiveStableOrder) {
    const struct Case {
        const char* name;
        QStringList names;
    } cases[] = {
        {"ascii", Generated(kAscii, 3000)},
        {"latin-1", Generated(kLatin1, 3000)},
        {"beyond latin-1", Generated(kBeyond, 3000)},
        {"equal keys", {"abc", "ABC", "aBc", "ab", "AB", "", QString(), "abc ", "Abc", "a_", "A_", "a"}},
        {"one non-ascii among ascii", Generated(kAscii, 500) << "\u00c9t\u00e9"
                                                             << "ete"
                                                             << "ETE"},
        {"none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SortCvarNames(c.names), SortedAsBefore(c.names));
    }
}

// A list already in order (as the shipped file is) comes back as it is; one out of order by a single pair,
// or in an order that heeds case, is sorted.
TEST(CvarNames, ListsAlreadyInOrderOrNearlySo) {
    QStringList sorted = SortedAsBefore(Generated(kBeyond, 3000));
    QStringList swapped = sorted;
    for (int i = int(swapped.size()) - 1; i > 0; --i)
        if (QString::compare(swapped[i - 1], swapped[i], Qt::CaseInsensitive) < 0) {
            swapped.swapItemsAt(i - 1, i);
            break;
        }
    QStringList firstSwapped = sorted;
    for (int i = 1; i < firstSwapped.size(); ++i)
        if (QString::compare(firstSwapped[i - 1], firstSwapped[i], Qt::CaseInsensitive) < 0) {
            firstSwapped.swapItemsAt(i - 1, i);
            break;
        }
    QStringList caseOrdered = Generated(kAscii, 2000);
    std::sort(caseOrdered.begin(), caseOrdered.end());
    const struct Case {
        const char* name;
        QStringList names;
    } cases[] = {
        {"in order", sorted},
        {"equal keys in their file order", {"", QString(), "ab", "AB", "aB", "abc", "ABC", "abc ", "b"}},
        {"the last pair swapped", swapped},
        {"the first pair swapped", firstSwapped},
        {"in the order that heeds case", caseOrdered},
        {"one name", {"sv_fps"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SortCvarNames(c.names), SortedAsBefore(c.names));
    }
}

// The widest name to the pixel, as measuring every name gives it, in fonts that kern, space and change
// case differently: generated names, many with the same width, names the pair widths cannot tell (marks,
// other scripts, controls, the text separator) and one widest name among thousands of near ones.
TEST(CvarNames, WidestNameIsTheWidestMeasuredWhole) {
    QStringList nearWidest;
    for (int i = 0; i < 3000; ++i)
        nearWidest << QStringLiteral("g_%1_%2").arg(QString(4 + i % 13, u'x')).arg(i);
    QStringList oneWider = nearWidest;
    oneWider.insert(1700, QStringLiteral("g_xxxxxxxxxxxxxxxxW_1"));
    const struct Names {
        const char* name;
        QStringList names;
    } lists[] = {
        {"ascii", Generated(kAscii, 2000)},
        {"latin-1", Generated(kLatin1, 2000)},
        {"beyond latin-1", Generated(kBeyond, 2000)},
        {"near widest", nearWidest},
        {"one wider among them", oneWider},
        {"a mark makes the widest", QStringList(nearWidest) << QString(40, u'x') + QStringLiteral("e\u0301")},
        {"empty and duplicates", {"", "", "sv_fps", "sv_fps", QString()}},
        {"none", {}},
    };
    QFont plain = QApplication::font();
    QFont bold = plain;
    bold.setBold(true);
    QFont large = plain;
    large.setPixelSize(31);
    QFont spaced = plain;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.3);
    spaced.setWordSpacing(2.7);
    QFont unkerned = plain;
    unkerned.setKerning(false);
    QFont upper = plain;
    upper.setCapitalization(QFont::AllUppercase);
    QFont smallCaps = plain;
    smallCaps.setCapitalization(QFont::SmallCaps);
    QFont italic = plain;
    italic.setItalic(true);
    italic.setPointSizeF(10.5);
    const struct Font {
        const char* name;
        QFont font;
    } fonts[] = {{"plain", plain},       {"bold", bold},   {"large", large},          {"spaced", spaced},
                 {"unkerned", unkerned}, {"upper", upper}, {"small caps", smallCaps}, {"italic", italic}};
    for (const Font& f : fonts)
        for (const Names& l : lists) {
            SCOPED_TRACE(std::string(f.name) + ", " + l.name);
            EXPECT_EQ(WidestCvarName(l.names, f.font), WidestAsBefore(l.names, f.font));
        }
}

/*
 * Tests RowStore, a row container, by filling it with SettingRow and RotationEntry rows and
 * reading them back. Every text in kTexts, including lone surrogates and characters above 16 bits,
 * must return unchanged through whole rows, single fields and the start of a field. Packed shows
 * each row's byte layout. Set, Insert, Erase, Move and Append are replayed against a std::vector,
 * which serves as the model of the right order.
 */
#include <gtest/gtest.h>

#include <QChar>
#include <QString>
#include <vector>

#include "records/RowStore.h"

namespace {

// Texts a field may hold: every one must come back exactly, UTF-16 unit for unit.
const QString kTexts[] = {
    QString(),
    QStringLiteral("sv_hostname"),
    QString(QChar(0)) + QStringLiteral("nul"),
    QString(QChar(0xE9)) + QChar(0xFF) + QChar(0xA4),           // Latin-1, the separator character
    QString(QChar(0x20AC)) + QChar(0x81) + QChar(0x178),        // code page 1252's own
    QString(QChar(0x7FF)) + QChar(0x800) + QChar(0xFFFF),       // the edges of two and three bytes
    QStringLiteral("a") + QChar(0xD83D) + QChar(0xDE00) + "b",  // a character beyond 16 bits
    QString(QChar(0xD800)),                                     // lone high surrogate
    QString(QChar(0xDC00)) + "x",                               // lone low surrogate
    QString(QChar(0xDBFF)) + QChar(0xDBFF) + QChar(0xDFFF),     // high, then a pair
    QString(QChar(0xDFFF)) + QChar(0xD800),                     // low before high: two lone ones
    QStringLiteral("line\r\nbreak"),
};

// Every field except the empty third one carries the number, so a row that lands in the wrong
// place shows up. For example, RowOf(20) gives map20, t20, "", c20 and g20.
RotationEntry RowOf(int i) {
    const QString n = QString::number(i);
    return {"map" + n, "t" + n, "", "c" + n, "g" + n};
}

// Copies each row by value through the store's own begin and end, so this comparison tests the
// iterator and not only indexing.
std::vector<RotationEntry> Rows(const RowStore<RotationEntry>& store) {
    std::vector<RotationEntry> rows;
    for (RotationEntry row : store) rows.push_back(row);
    return rows;
}

}  // namespace

TEST(RowStore, EveryTextComesBackExactlyInEveryField) {
    RowStore<SettingRow> store;
    for (const QString& t : kTexts) {
        // The fields mix each text with itself and with neighbours, so a cut in the wrong place
        // moves units between fields. For example, kTexts[10] is U+DFFF U+D800, and t + t pairs
        // the inner D800 DFFF into one valid pair that must still come back as four units.
        store.push_back({t, t + "1", "2" + t, t + t, t, t});
        const size_t at = store.size() - 1;
        const SettingRow row = store[at];
        const QString expected[] = {t, t + "1", "2" + t, t + t, t, t};
        for (int f = 0; f < kFieldCount<SettingRow>; ++f) {
            // Reads the field through the member pointer in RecordTable, so expected[] must follow
            // that table's field order.
            const QString& got = row.*RecordTable<SettingRow>::kFields[f].member;
            EXPECT_EQ(got, expected[f]) << "text " << at << " field " << f;
            // Reports the length on its own, so one added or dropped unit shows as a count.
            EXPECT_EQ(got.size(), expected[f].size()) << "text " << at << " field " << f;
            // Field reads one field by index without building the whole row, and must agree with
            // the row read.
            EXPECT_EQ(store.Field(at, f), expected[f]) << "text " << at << " field " << f;
        }
    }
    // Two stores of the same rows are equal; a row that differs in one unit is not.
    RowStore<SettingRow> same;
    // Rebuilds the same rows through iteration and push_back, so equality must depend on content
    // alone.
    for (SettingRow row : store) same.push_back(row);
    EXPECT_TRUE(same == store);
    // Row 7 was built from the lone high surrogate U+D800, and help now gets another lone high
    // surrogate.
    SettingRow changed = store[7];
    changed.help = QString(QChar(0xD801));
    same.Set(7, changed);
    EXPECT_FALSE(same == store);
}

// The start of a field, read without the rest: every length of it is the field's own start, whatever
// characters meet at the cut.
TEST(RowStore, StartOfAFieldIsTheFieldsOwnStartAtEveryLength) {
    RowStore<SettingRow> store;
    for (const QString& t : kTexts) {
        // Repeating t puts cuts inside surrogate pairs. For kTexts[6], "a", D83D, DE00, "b", a cut
        // after 2 units must return "a" plus a lone D83D, exactly as QString::left gives it, with
        // no replacement character.
        const QString field = t + t + t + "z" + t;
        store.push_back({"set", "cv", field, "d", "h", ""});
        const size_t at = store.size() - 1;
        // Runs from 0 to one unit past the end, where left returns the whole field, so FieldStart
        // must accept a length beyond the field.
        for (qsizetype units = 0; units <= field.size() + 1; ++units)
            ASSERT_EQ(store.FieldStart(at, 2, units), field.left(units)) << "text " << at << ", " << units;
    }
}

TEST(RowStore, RowIsOneBlockOfItsFieldsJoinedByFF) {
    RowStore<RotationEntry> store;
    // Fields are joined by one 0xFF byte, with none at the end, so the empty third field gives two
    // 0xFF in a row. The é is stored as the bytes C3 A9.
    store.push_back({"q3dm17", "15", "", "8", QStringLiteral("Caf") + QChar(0xE9)});
    EXPECT_EQ(store.Packed(0), QByteArray("q3dm17\xFF"
                                          "15\xFF\xFF"
                                          "8\xFF"
                                          "Caf\xC3\xA9"));
    store.push_back({});
    // A default row of five empty fields packs to four separators only.
    EXPECT_EQ(store.Packed(1), QByteArray(4, '\xFF'));
    // An empty field reads back as a null QString, not just an empty one.
    EXPECT_TRUE(store[1].map.isNull());
}

// The steps build on each other, starting from rows 0–5. After set, insert front, insert end and
// erase, the rows are 30,1,20,3,4,5,31. Move(0, 3) gives 1,20,3,30,4,5,31, and Move(4, 1) gives
// 1,4,20,3,30,5,31. So the target of Move is an index in the list after the row is taken out.
TEST(RowStore, ChangesNameTheirRowAsAVectorWould) {
    struct Step {
        const char* what;
        // Each lambda below captures nothing, so it converts to this pointer, with its auto
        // parameters taken from the pointer's type.
        void (*apply)(RowStore<RotationEntry>&, std::vector<RotationEntry>&);
    };
    const Step steps[] = {
        {"set",
         [](auto& s, auto& v) {
             s.Set(2, RowOf(20));
             v[2] = RowOf(20);
         }},
        {"insert at the front",
         [](auto& s, auto& v) {
             s.Insert(0, RowOf(30));
             v.insert(v.begin(), RowOf(30));
         }},
        {"insert at the end",
         [](auto& s, auto& v) {
             s.Insert(s.size(), RowOf(31));
             v.push_back(RowOf(31));
         }},
        {"erase",
         [](auto& s, auto& v) {
             s.Erase(1);
             v.erase(v.begin() + 1);
         }},
        {"move down",
         [](auto& s, auto& v) {
             s.Move(0, 3);
             const RotationEntry r = v[0];
             v.erase(v.begin());
             v.insert(v.begin() + 3, r);
         }},
        {"move up",
         [](auto& s, auto& v) {
             s.Move(4, 1);
             const RotationEntry r = v[4];
             v.erase(v.begin() + 4);
             v.insert(v.begin() + 1, r);
         }},
        {"move in place", [](auto& s, auto&) { s.Move(2, 2); }},
        {"append",
         [](auto& s, auto& v) {
             RowStore<RotationEntry> more{RowOf(40), RowOf(41)};
             s.Append(std::move(more));
             // Append takes the other store by rvalue and must leave it empty.
             EXPECT_TRUE(more.empty());
             v.push_back(RowOf(40));
             v.push_back(RowOf(41));
         }},
    };
    RowStore<RotationEntry> store;
    std::vector<RotationEntry> model;
    for (int i = 0; i < 6; ++i) {
        store.push_back(RowOf(i));
        model.push_back(RowOf(i));
    }
    for (const Step& step : steps) {
        step.apply(store, model);
        ASSERT_EQ(store.size(), model.size()) << step.what;
        EXPECT_EQ(Rows(store), model) << step.what;
        for (size_t i = 0; i < model.size(); ++i)
            EXPECT_EQ(store.at(i), model[i]) << step.what << " row " << i;
        // The iterators must support subtraction that gives the row count.
        EXPECT_EQ(store.end() - store.begin(), static_cast<std::ptrdiff_t>(model.size())) << step.what;
    }
    // Appending into an empty store takes the rows whole.
    RowStore<RotationEntry> empty;
    RowStore<RotationEntry> copy = store;
    // This covers the case where the target starts empty: the rows are taken over, the source is
    // left empty, and store keeps its own rows.
    empty.Append(std::move(copy));
    EXPECT_TRUE(empty == store);
    EXPECT_TRUE(copy.empty());
    store.clear();
    EXPECT_TRUE(store.empty());
    // at checks its index: index 0 of an empty store throws std::out_of_range.
    EXPECT_THROW((void)store.at(0), std::out_of_range);
}

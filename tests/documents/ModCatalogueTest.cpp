/*
 * Tests reading and writing the mod catalogue. Each node is one line of three fields split by the
 * separator byte: a text, a tag, and the 1-based line of its parent, which is empty for a root.
 * ReadCatalogue turns file bytes into nodes, or into a status with the failing line.
 * ModCatalogueBytes writes nodes back. The tests pin the statuses, agreement with
 * FirstRoutineParse over decoded lines, the decoding of every field byte, a write-read round trip,
 * the default catalogue and how each character is narrowed on write.
 */
#include <gtest/gtest.h>

#include "documents/ModCatalogue.h"
#include "platform/TextFile.h"
#include "support/CatalogueText.h"
#include "support/CodePage.h"
#include "support/TextLines.h"

namespace {
// Lets cases be written with '|' for FieldSeparator; Latin-1 reading turns each byte into the
// character of the same number.
QString L(const char* latin1) {
    QString s = QString::fromLatin1(latin1);
    s.replace(u'|', FieldSeparator);
    return s;
}
// The file's text of these lines, each ended by CR LF.
QString FileText(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    return text;
}
}  // namespace

TEST(ModCatalogue, ReadingRules) {
    struct Case {
        QStringList lines;
        CatalogueReadResult::Status status;
        size_t nodes;
        int line;
    } cases[] = {
        {{}, CatalogueReadResult::Empty, 0, 0},
        {{L("A|baseq3|"), L("B|Data1.tvx|1")}, CatalogueReadResult::Ok, 2, 0},
        {{L("A|baseq3|"), L("B|Data1.tvx|1.9")}, CatalogueReadResult::Ok, 2, 0},   // rounded down
        {{L("A|baseq3||extra|more")}, CatalogueReadResult::Ok, 1, 0},              // extra fields ignored
        {{L("A|baseq3|"), L("")}, CatalogueReadResult::BadLine, 1, 2},             // blank line
        {{L("A|baseq3")}, CatalogueReadResult::BadLine, 0, 1},                     // no closing separator
        {{L("A|baseq3|"), L("B|Data1.tvx|2")}, CatalogueReadResult::Error, 1, 2},  // parent not read yet
        {{L("A|baseq3|"), L("B|Data1.tvx|abc")}, CatalogueReadResult::Error, 1, 2},
        {{L("A|baseq3|"), L("B|Data1.tvx|0")}, CatalogueReadResult::Error, 1, 2},
    };
    for (const Case& c : cases) {
        const CatalogueReadResult r = ReadCatalogue(EncodeCp1252(FileText(c.lines)));
        EXPECT_EQ(r.status, c.status) << c.lines.join('/').toStdString();
        EXPECT_EQ(r.nodes.size(), c.nodes) << c.lines.join('/').toStdString();
        if (c.status != CatalogueReadResult::Ok) {
            EXPECT_EQ(r.line, c.line);
        }
    }
}

// The file's bytes read as they are give what the first routine gives of their decoded lines: the same
// nodes, or the same failure at the same line.
TEST(ModCatalogue, BytesReadAsTheirText) {
    // The cases vary the line ending (CR LF, LF, lone CR, CR CR LF, none at the end), add blank
    // lines, drop or add separators, and spell the parent with spaces, other bytes, a fraction,
    // zero, leading zeros, letters or an unread line.
    const QByteArray cases[] = {
        "",
        "A\xA4"
        "a\xA4\r\nB\xA4"
        "b\xA4"
        "1\r\n",
        "A\xA4"
        "a\xA4\nB\xA4"
        "b\xA4"
        "1",
        "A\xA4"
        "a\xA4\rB\xA4"
        "b\xA4"
        "1\r",
        "A\xA4"
        "a\xA4\r\r\nB\xA4"
        "b\xA4"
        "1\r\n",
        "A\xA4"
        "a\xA4\n\n",
        "\r",
        "A\xA4"
        "a",
        "A\xA4"
        "a\xA4\xA4more\xA4\r\n",
        "A\xA4"
        "a\xA4\r\nB\xA4"
        "b\xA4 1 \r\nC\xA4"
        "c\xA4\xA0"
        "2\r\n",
        "A\xA4"
        "a\xA4\r\nB\xA4"
        "b\xA4"
        "1.9\r\n",
        "A\xA4"
        "a\xA4\r\nB\xA4"
        "b\xA4\x85"
        "1\r\n",
        "A\xA4"
        "a\xA4\r\nB\xA4"
        "b\xA4"
        "2\r\n",
        "A\xA4"
        "a\xA4\r\nB\xA4"
        "b\xA4"
        "0\r\n",
        "A\xA4"
        "a\xA4\r\nB\xA4"
        "b\xA4"
        "0000000001\r\n",
        "A\xA4"
        "a\xA4\r\nB\xA4"
        "b\xA4"
        "abc\r\n",
        "\x80\x81\x9F\xFF \xE9\xA4\x8A"
        "x\xA4\r\n",
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toPercentEncoding().toStdString());
        // The expected result comes from decoding, splitting into lines and handing those to
        // FirstRoutineParse; all five parts must match, error number and description included.
        const CatalogueReadResult text = FirstRoutineParse(SplitLines(DecodeCp1252(bytes)));
        const CatalogueReadResult file = ReadCatalogue(bytes);
        EXPECT_EQ(file.status, text.status);
        EXPECT_EQ(file.line, text.line);
        EXPECT_EQ(file.errorNumber, text.errorNumber);
        EXPECT_EQ(file.errorDescription, text.errorDescription);
        EXPECT_EQ(file.nodes, text.nodes);
    }
}

// Every byte a field can hold reads as the code page's character, in the text and in the tag.
TEST(ModCatalogue, FieldsDecodeEveryByteOfTheCodePage) {
    QByteArray field;
    // All 256 byte values but CR, LF and the separator 0xA4, 253 in all.
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n' && b != 0xA4) field.append(static_cast<char>(b));
    const QByteArray bytes = "A\xA4" + field + "\xA4\r\n" + field + "\xA4tag\xA4" + "1\r\n";
    const CatalogueReadResult r = ReadCatalogue(bytes);
    ASSERT_EQ(r.status, CatalogueReadResult::Ok);
    EXPECT_EQ(r.nodes,
              (std::vector<CatalogueNode>{{"A", CodePageText(field), 0}, {CodePageText(field), "tag", 1}}));
}

TEST(ModCatalogue, WriteAndReadBackKeepTheTree) {
    const std::vector<CatalogueNode> tree = {{"Tournament", "baseq3", 0}, {"CTF", "baseq3", 0},
                                             {"Duel", "Data7.tvx", 1},    {"Copy of duel", "Data8.tvx", 3},
                                             {"OSP", "osp", 0},           {"OSP cfg", "Data9.tvx", 5}};
    const QStringList lines = SplitLines(DecodeCp1252(ModCatalogueBytes(tree)));
    EXPECT_EQ(lines[0], L("Tournament|baseq3|"));
    EXPECT_EQ(lines[3], L("Copy of duel|Data8.tvx|3"));
    const CatalogueReadResult r = ReadCatalogue(EncodeCp1252(FileText(lines)));
    ASSERT_EQ(r.status, CatalogueReadResult::Ok);
    EXPECT_EQ(r.nodes, tree);
}

TEST(ModCatalogue, DefaultIsFourBaseGameRoots) {
    EXPECT_EQ(DecodeCp1252(ModCatalogueBytes(DefaultModCatalogue())),
              FileText({L("Tournament|baseq3|"), L("Free For All Deathmatch|baseq3|"),
                        L("Team Deathmatch|baseq3|"), L("Capture the Flag|baseq3|")}));
}

// A field is narrowed many characters at a time where it is printable ASCII; any other character, wherever it
// stands in a run, gives the byte the one-by-one rule gives: CR, LF and the separator a space, what the code
// page cannot hold '?'.
TEST(ModCatalogue, FieldBytesWhateverTheirLengthAndWhereTheOddCharacterStands) {
    // The rule the written bytes must match, one character at a time: below 0x80 kept as is,
    // others through Cp1252Byte, where a negative result means the code page lacks the character.
    const auto oneByOne = [](QStringView field) {
        QByteArray out;
        for (const QChar c : field) {
            const char16_t u = c.unicode();
            const int b = u < 0x80 ? u : Cp1252Byte(u);
            out += u == u'\r' || u == u'\n' || b == 0xA4 ? ' ' : b < 0 ? '?' : char(b);
        }
        return out;
    };
    const char16_t odd[] = {u'\r', u'\n', 0xA4, u'\t', 0x1F, 0x7F, 0x80, 0x20AC, 0xE9, 0x4E2D, 0xFFFF, 0};
    // Every length from 0 to 33, and in each every position for each odd character, so runs of any
    // length meet the odd character at start, middle or end.
    for (int size = 0; size <= 33; ++size) {
        QString plain;
        // 7 and 95 share no factor, so the first 95 values of i give each printable character
        // once; i = 1 gives the apostrophe.
        for (int i = 0; i < size; ++i) plain += QChar(u' ' + (i * 7) % 95);
        std::vector<QString> fields{plain};
        for (int at = 0; at < size; ++at)
            for (const char16_t c : odd) {
                QString f = plain;
                f[at] = QChar(c);
                fields.push_back(f);
            }
        for (const QString& f : fields) {
            const QByteArray written = ModCatalogueBytes({{f, f, size}});
            const QByteArray parent = size > 0 ? QByteArray::number(size) : QByteArray();
            ASSERT_EQ(written, oneByOne(f) + '\xA4' + oneByOne(f) + '\xA4' + parent + "\r\n")
                << size << " " << f.toStdString();
        }
    }
}

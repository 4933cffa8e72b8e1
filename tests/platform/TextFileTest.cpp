#include <gtest/gtest.h>

#include "platform/TextFile.h"
#include "support/TempProgramFolder.h"

TEST(TextFile, Cp1252RoundTripsEveryByte) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    const QString text = DecodeCp1252(all);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0xA4], FieldSeparator);
    EXPECT_EQ(text[0x81], QChar(0x81));  // undefined bytes keep their value
    EXPECT_EQ(EncodeCp1252(text), all);
}

TEST(TextFile, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(EncodeCp1252(QString::fromUtf8("a\u4e2db")), QByteArray("a?b"));
    EXPECT_FALSE(IsCp1252Encodable(QString::fromUtf8("\u4e2d")));
    EXPECT_TRUE(IsCp1252Encodable(QString::fromUtf8("\u20ac\u00e9")));
}

TEST(TextFile, SplitsAtEveryKindOfLineEnd) {
    struct Case {
        const char* in;
        QStringList out;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitLines(QString::fromLatin1(c.in)), c.out) << c.in;
}

TEST(TextFile, WritesCrLfAndReadsBack) {
    TempProgramFolder dir;
    const QString path = dir.File("x.txt");
    const QStringList lines = {QStringLiteral("one") + FieldSeparator + "two", "", QString(QChar(0x20AC))};
    ASSERT_TRUE(WriteTextLines(path, lines));
    EXPECT_EQ(dir.Read("x.txt"), QByteArray("one\xA4two\r\n\r\n\x80\r\n"));
    const TextReadResult r = ReadTextLines(path);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lines, lines);
    EXPECT_FALSE(ReadTextLines(dir.File("missing.txt")).ok);
}

TEST(TextFile, FailedWriteLeavesTheOldFileWhole) {
    TempProgramFolder dir;
    ASSERT_TRUE(dir.Write("sub/keep.txt", "old\r\n"));
    QFile::setPermissions(dir.File("sub"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QString error;
    const bool ok = WriteTextLines(dir.File("sub/keep.txt"), {"new"}, &error);
    QFile::setPermissions(dir.File("sub"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (ok) GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(dir.Read("sub/keep.txt"), QByteArray("old\r\n"));
}

// The bytes of the remote console datagram and the cleaning of replies.
#include <gtest/gtest.h>

#include <utility>

#include "platform/TextFile.h"
#include "remote_console/RconDatagram.h"
#include "remote_console/RemoteCommandTree.h"

namespace {
// Adds the four 0xFF header bytes in front. When size is left at -1, the text is measured up to
// its first NUL.
QByteArray Wire(const char* afterHeader, int size = -1) {
    return QByteArray(4, '\xFF') + QByteArray(afterHeader, size < 0 ? int(qstrlen(afterHeader)) : size);
}
// The decoded form of a reply: the header as four U+00FF characters, followed by the text read as
// Latin-1.
QString Reply(const char* afterHeader) { return QString(4, QChar(0xFF)) + QString::fromLatin1(afterHeader); }
}  // namespace

TEST(RconDatagram, BytesOfBothForms) {
    struct Case {
        QString password;
        RconForm form;
        QString text;
        QByteArray wire;
    } cases[] = {
        {"", RconForm::Plain, "status", Wire("rcon  status")},
        {"", RconForm::QuotedWord, "status", Wire("rcon \" status\"")},
        {"pw", RconForm::QuotedWord, "serverinfo", Wire("rcon pw\" serverinfo\"")},
        {"secret", RconForm::Plain, "", Wire("rcon secret ")},
        {" a\"b ", RconForm::Plain, " sv_hostname  \"X\" ", Wire("rcon  a\"b   sv_hostname  \"X\" ")},
        // Code page 1252 through our own table: e-acute is 0xE9, the euro sign 0x80.
        {QString::fromUtf8("\u00e9\u20ac"), RconForm::Plain, QString::fromUtf8("say \u00e9"),
         Wire("rcon \xE9\x80 say \xE9")},
    };
    for (const Case& c : cases) {
        // From the cases, the layout is the header, "rcon ", the password, then the command. Plain
        // adds a space and the text; QuotedWord adds a quote, a space, the text and a quote.
        // Neither form trims or escapes, so an empty password still leaves two spaces.
        const QByteArray d = RconDatagram(MakeRconHeader(), c.password, c.form, c.text);
        EXPECT_EQ(d, c.wire) << c.text.toStdString();
    }
    // 9 + password + command part: " status" framed by quotes is nine bytes, " serverinfo" thirteen.
    EXPECT_EQ(RconDatagram(MakeRconHeader(), "abc", RconForm::QuotedWord, "status").size(), 9 + 3 + 9);
    EXPECT_EQ(RconDatagram(MakeRconHeader(), "abc", RconForm::QuotedWord, "serverinfo").size(), 9 + 3 + 13);
    // The 9 in the sums above is these four header bytes plus the five of "rcon ".
    EXPECT_EQ(MakeRconHeader(), QByteArray("\xFF\xFF\xFF\xFF"));
}

TEST(RconDatagram, ReplyTextReadsTheHeaderAsFourCharacters255) {
    // A byte such as 0xE9, outside the 0x80–0x9F range, decodes to the character of the same
    // value.
    EXPECT_EQ(RconReplyText(Wire("print\nhi\xE9")), Reply("print\nhi") + QChar(0xE9));
    // Bytes 0x80-0x9F are where code page 1252 differs from Latin-1, at any place of a long datagram.
    for (int at : {0, 5, 13, 16}) {
        QByteArray d(17, 'x');
        d[at] = '\x80';
        QString expected(17, u'x');
        expected[at] = QChar(0x20AC);
        EXPECT_EQ(RconReplyText(d), expected) << at;
    }
}

// The order of the passes decides the results. "^^^70" loses ^7 and becomes "^^0", which the last
// pass removes. "^^10" loses ^1 and keeps "^0". "a\r\nb" gets an extra \r, because every \n is
// replaced. "printX" is no header, so only its newline changes.
TEST(CleanServerReply, TenPassesInTheirOrder) {
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {Reply("print\n"), ""},
        {Reply("print\nmap: oa_dm1\nnum score\n"), "map: oa_dm1\r\nnum score\r\n"},
        {Reply("print\na\r\nb"), "a\r\r\nb"},
        {Reply("print\none\n") + Reply("print\ntwo"), "one\r\ntwo"},
        {"^7^^0abc^0^8", "abc^0^8"},
        {"^^7", "^"},
        {"^^10", "^0"},
        {"^^^70", ""},
        {"^1r^2g^3y^4b^5c^6m^7w", "rgybcmw"},
        {"no header\nhere", "no header\r\nhere"},
        {"^", "^"},
        {Reply("printX\n"), Reply("printX\r\n")},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanServerReply(c.in), c.out) << c.in.toStdString();
}

// A root is a node with an empty parent. GAME's children are collected in list order, so the
// checks by index also test the order.
TEST(RemoteCommandTree, NodesInTheirOrder) {
    const QList<RemoteCommandNode>& tree = RemoteCommandTree();
    ASSERT_EQ(tree.size(), 112);
    int roots = 0, commands = 0;
    QStringList game;
    for (const RemoteCommandNode& n : tree) {
        roots += n.parent.isEmpty();
        commands += n.parent == QLatin1String("COMMANDS");
        if (n.parent == QLatin1String("GAME")) game << n.text;
    }
    EXPECT_EQ(roots, 2);
    EXPECT_EQ(commands, 44);
    ASSERT_EQ(game.size(), 24);
    EXPECT_EQ(game[0], "capturelimit");
    EXPECT_EQ(game[3], "fs_game");
    EXPECT_EQ(tree[0].text, "COMMANDS");
    EXPECT_EQ(tree[45].text, "VARIABLES");
    EXPECT_EQ(tree.last().text, "sv_zombieTime");
}

TEST(CleanServerReply, SameAsTheTenPassesOneAfterTheOther) {
    // The passes written out plainly, one whole-text replacement after another.
    auto reference = [](QString t) {
        // Each step works on the whole text left by the step before, which is the behaviour
        // CleanServerReply must match.
        t.remove(QString(4, QChar(0xFF)) + "print\n");
        t.replace("\n", "\r\n");
        for (const char* code : {"^1", "^2", "^3", "^4", "^5", "^6", "^7", "^^0"})
            t.remove(QString::fromLatin1(code));
        return t;
    };
    const QString header = QString(4, QChar(0xFF)) + "print\n";
    // Single carets, digits and header fragments let codes and headers form across piece
    // boundaries. For example, "^" + "^" + "0" makes "^^0". header.left(7) is the four U+00FF
    // characters plus "pr", a header that never completes.
    const QStringList pieces = {"^",      "^",
                                "^",      "^",
                                "0",      "1",
                                "2",      "5",
                                "7",      "8",
                                "a",      "\n",
                                "\r",     QString(QChar(0xFF)),
                                header,   header.left(7),
                                "print\n"};
    quint32 seed = 12345;
    for (int i = 0; i < 50000; ++i) {
        QString s;
        // The length is 0 to 13 pieces, taken from the state before the pieces are drawn.
        const int length = int(seed % 14);
        for (int k = 0; k < length; ++k) {
            seed = seed * 1103515245u + 12345u;
            s += pieces[int((seed >> 16) % pieces.size())];
        }
        // Steps the generator once more, so the next length is not the same draw that picked the
        // last piece.
        seed = seed * 1103515245u + 12345u;
        ASSERT_EQ(CleanServerReply(s), reference(s)) << s.toStdString();
    }
}

TEST(CleanServerReply, WholeDatagramsOfAnyBytesAsTheWindowsReadThem) {
    // Long datagrams, mostly plain text, with every byte value (0x80-0x9F go through the code page
    // table) and codes at any place, the very end included: read and cleaned as the windows do, against
    // the code page table and the passes one after the other.
    const std::pair<const char*, const char*> tenPasses[] = {{"\xFF\xFF\xFF\xFFprint\n", ""},
                                                             {"\n", "\r\n"},
                                                             {"^1", ""},
                                                             {"^2", ""},
                                                             {"^3", ""},
                                                             {"^4", ""},
                                                             {"^5", ""},
                                                             {"^6", ""},
                                                             {"^7", ""},
                                                             {"^^0", ""}};
    // The patterns are read as Latin-1, so the header bytes become U+00FF characters, as they do
    // after decoding.
    auto passes = [&](QString t) {
        for (const auto& [from, to] : tenPasses)
            t.replace(QString::fromLatin1(from), QString::fromLatin1(to));
        return t;
    };
    const QList<QByteArray> pieces = {"^",    "^^",  "^1", "^7", "^^0", "\n", "\xFF\xFF\xFF\xFFprint\n",
                                      "\xFF", "\x80"};
    quint32 seed = 987;
    // The state wraps modulo 2^32 as unsigned arithmetic, so every run sees the same datagrams.
    // Each call gives 16 bits of the new state.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
    for (int i = 0; i < 5000; ++i) {
        QByteArray d;
        // This is a lower bound: the last addition may go past it.
        const int length = int(next() % 300);
        while (d.size() < length) {
            const quint32 r = next();
            // About a quarter of the additions are named pieces, a quarter are single bytes of any
            // value, and half are runs of one letter.
            if (r % 4 == 0)
                d += pieces[int(r / 4 % pieces.size())];
            else if (r % 4 == 1)
                d += char(r >> 8);  // any byte
            else
                d += QByteArray(int(r / 4 % 20), 'a' + char(r % 26));
        }
        // Every third datagram ends in "^" or "^^", so a code cut off at the very end is tested.
        if (i % 3 == 0) d += i % 2 ? "^" : "^^";
        const QString cleaned = CleanServerReply(RconReplyText(d));
        // Decoding must match DecodeCp1252 for every byte, including the header bytes.
        ASSERT_EQ(RconReplyText(d), DecodeCp1252(d)) << d.toHex().toStdString();
        ASSERT_EQ(cleaned, passes(DecodeCp1252(d))) << d.toHex().toStdString();
    }
}

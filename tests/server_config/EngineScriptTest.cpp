// The engine's reading of a console script (tests/support/ConsoleScript.h), and the writer's output read
// that way: the commands the rows ask for, and no other.
#include <gtest/gtest.h>

#include <QFile>

#include "server_config/ServerConfigWriter.h"
#include "support/ConsoleScript.h"
#include "support/ServerConfigLists.h"

namespace {

// Builds the expected commands from nested literals: each inner list becomes one command, its
// words in order, each read up to its first zero byte.
QList<ConsoleCommand> Commands(std::initializer_list<std::initializer_list<const char*>> commands) {
    QList<ConsoleCommand> out;
    for (const auto& c : commands) {
        ConsoleCommand words;
        for (const char* w : c) words << QByteArray(w);
        out << words;
    }
    return out;
}

}  // namespace

TEST(EngineScript, ReadsCommandsAsTheServerDoes) {
    // With "set a " in front the script is 1,036 bytes: 1,023 run as the first command, one is
    // lost, and the last 12 x's (1030 - 1017 - 1) form a command of their own.
    const QByteArray longWord(1030, 'x');
    const struct {
        QByteArray script;
        QList<ConsoleCommand> commands;
    } cases[] = {
        {"set a \"1\" ; set b 2\r\nvstr c", Commands({{"set", "a", "1"}, {"set", "b", "2"}, {"vstr", "c"}})},
        {"// set a 1 ; quit\nset b \"x // y ; z\"", Commands({{"set", "b", "x // y ; z"}})},
        {"set a 1 // rest ; quit\nquit2", Commands({{"set", "a", "1"}, {"quit2"}})},
        {"set a /* c\nquit ; */ set b 2", Commands({{"set", "a"}, {"set", "b", "2"}})},
        {"set a\"b\"c", Commands({{"set", "a", "b", "c"}})},
        {"set a \"open ; quit", Commands({{"set", "a", "open ; quit"}})},
        {QByteArray("set a 1\0quit", 12), Commands({{"set", "a", "1"}})},
        {"set a b\xE9"
         "c \"d\xE9\"",
         Commands({{"set", "a", "b", "c", "d\xE9"}})},
        {"echo \"\" x", Commands({{"echo", "", "x"}})},
        // Cut at 1,023 bytes: one byte after the cut is lost, the rest runs as a command of its own.
        {"set a " + QByteArray(1017, 'y') + "zquit",
         Commands({{"set", "a", QByteArray(1017, 'y')}, {"quit"}})},
        {"set a " + longWord, Commands({{"set", "a", QByteArray(1017, 'x')}, {QByteArray(12, 'x')}})},
    };
    // The failure message shows only the first 60 bytes, so the long scripts stay readable.
    for (const auto& c : cases)
        EXPECT_EQ(ReadConsoleScript(c.script), c.commands) << c.script.left(60).constData();
}

TEST(EngineScript, SplitsTheCommandLineAtPlusOutsideQuotesIntoAtMost32Pieces) {
    // The line opens with '+', so the first piece is empty; the '+' inside quotes does not split.
    EXPECT_EQ(SplitEngineCommandLine("+set a \"x+y\" +exec b"),
              QList<QByteArray>({"", "set a \"x+y\" ", "exec b"}));
    QByteArray many;
    // Forty '+' commands, which is more than the split keeps.
    for (int i = 0; i < 40; ++i) many += "+set v" + QByteArray::number(i) + " 1 ";
    const QList<QByteArray> pieces = SplitEngineCommandLine(many);
    // Piece 0 is the empty text before the first '+', and pieces 1 to 30 hold "set v0" to "set
    // v29".
    ASSERT_EQ(pieces.size(), 32);
    // The last piece takes the rest of the line unsplit, so "set v30" to "set v39" stay in it with
    // their '+' signs.
    EXPECT_EQ(pieces[31], many.mid(many.indexOf("set v30")));
}

// The shipped example configuration, read by the server: each bot's words keep their places, so a bot
// without team or delay keeps its name.
TEST(EngineScript, TheWrittenConfigurationRunsTheRowsCommands) {
    QFile golden(QStringLiteral(TARVANE_FIXTURES "/server_config/base_devmap_one_map.cfg"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QList<ConsoleCommand> bots;
    // Only the addbot commands are kept, in the order the script runs them.
    for (const ConsoleCommand& c : ReadConsoleScript(golden.readAll()))
        if (c.first() == "addbot") bots << c;
    EXPECT_EQ(bots, Commands({{"addbot", "sarge", "1", "red", "0", "^1Sar^7ge"},
                              {"addbot", "anarki", "2", "blue", "20", "Anarki"},
                              {"addbot", "doom", "3", "red", "5", "Doom"},
                              {"addbot", "xaero", "4", "blue", "10", "Xaero"},
                              {"addbot", "hunter", "5", "red", "15", "Hunter"},
                              {"addbot", "klesk", "3", "", "", "Klesk"},
                              {"addbot", "major", "hardcore", "blue", "1", "Major"}}));

    TestConfigInput in;
    in.modFolder = QStringLiteral("baseq3");
    in.Server = {{"set", "sv_hostname", "a ; quit // b /* c", "", "", ""}, {"//", "quit", "", "", "", ""}};
    in.Maps = {{"q3dm1", "10", "", "0", "FFA"}};
    // The name comes back as the single byte 0xE9, not as a multi-byte form.
    in.Manual_Bots = {{QString::fromLatin1("Bot \xE9"), "sarge", "", "", ""}};
    const ServerConfigResult r = BuildServerConfig(in);
    ASSERT_TRUE(r.ok);
    QList<ConsoleCommand> ran = ReadConsoleScript(r.serverConfig);
    // At least four commands are needed so that mid(0, 4) compares exactly four.
    ASSERT_GE(ran.size(), 4);
    // The map row becomes one d1 value: FFA gives g_gametype 0, and the empty frag limit leaves
    // two blanks before ';'. With one map, nextmap points back to d1.
    EXPECT_EQ(ran.mid(0, 4), Commands({{"set", "sv_hostname", "a ; quit // b /* c"},
                                       {"set", "d1",
                                        "set g_gametype 0 ; set capturelimit 0 ; set timelimit 10 ; set "
                                        "fraglimit  ; map q3dm1 ; set nextmap vstr d1"},
                                       {"vstr", "d1"},
                                       {"addbot", "sarge", "", "", "", "Bot \xE9"}}));
}

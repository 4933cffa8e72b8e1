// The server configuration writer. Input: the rows of a document, drawn by FuzzedDataProvider from texts
// rich in what a console script treats specially. What must hold: when the writer accepts the rows,
// Tarvane.cfg read as the engine reads a console script (tests/support/ConsoleScript.h) runs exactly the
// commands the rows ask for, in order, and no other; each map's rotation value, run by "vstr", runs
// exactly that map's commands; and the game command line with "+exec Tarvane.cfg", split as the engine
// splits it, runs exactly the fs_game setting, the command-line rows and the exec. When it refuses, nothing
// is produced to write.
#include <fuzzer/FuzzedDataProvider.h>

#include "ConsoleScript.h"
#include "FuzzCheck.h"
#include "ServerConfigLists.h"
#include "platform/TextFile.h"
#include "server_config/ServerConfigWriter.h"

namespace {

using Command = QStringList;

// Fragments that texts are built from, among them blanks, quote, semicolon, comment marks, line
// ends, a NUL and a 300-character run, so a few pieces make a long word.
const QString kPieces[] = {
    QStringLiteral("a"),
    QStringLiteral("sv_hostname"),
    QStringLiteral("1"),
    QStringLiteral("20"),
    QStringLiteral(" "),
    QStringLiteral("\""),
    QStringLiteral(";"),
    QStringLiteral("/"),
    QStringLiteral("//"),
    QStringLiteral("/*"),
    QStringLiteral("*/"),
    QStringLiteral("*"),
    QStringLiteral("+"),
    QStringLiteral("\r"),
    QStringLiteral("\n"),
    QStringLiteral("\t"),
    QString(QChar(0)),
    QStringLiteral("$"),
    QString(QChar(0xE9)),
    QString(QChar(0x20AC)),
    QString(QChar(0x81)),
    QString(QChar(0x4E2D)),
    QStringLiteral("\\"),
    QStringLiteral("^1"),
    QString(QChar(0xA0)),
    QString(QChar(0x7F)),
    QStringLiteral("x").repeated(300),
};

// Joins zero to four pieces chosen by index, so an empty text comes as easily as a long one; four
// copies of the last piece give 1200 characters.
QString PiecesText(FuzzedDataProvider& in) {
    QString s;
    const int pieces = in.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < pieces; ++i)
        s += kPieces[in.ConsumeIntegralInRange<size_t>(0, std::size(kPieces) - 1)];
    return s;
}

// The pick runs from 0 to usual.size(), one past the last usual text, and that last value draws a
// text of pieces instead. Example: for {"1", "0", "my server"}, 0 to 2 give those texts and 3
// gives PiecesText.
QString OneOf(FuzzedDataProvider& in, std::initializer_list<const char*> usual) {
    const size_t pick = in.ConsumeIntegralInRange<size_t>(0, usual.size());
    return pick < usual.size() ? QString::fromLatin1(usual.begin()[pick]) : PiecesText(in);
}

SettingRow Row(FuzzedDataProvider& in, std::initializer_list<const char*> setTypes) {
    SettingRow r;
    r.setType = OneOf(in, setTypes);
    r.cvar = OneOf(in, {"sv_hostname", "g_motd", "sv_cheats", "sv_punkbuster", "Fraglimit"});
    r.value = OneOf(in, {"1", "0", "my server"});
    r.description = PiecesText(in);
    return r;
}

std::vector<SettingRow> Rows(FuzzedDataProvider& in, std::initializer_list<const char*> setTypes) {
    std::vector<SettingRow> rows(in.ConsumeIntegralInRange(0, 3));
    for (SettingRow& r : rows) r = Row(in, setTypes);
    return rows;
}

// The words a script text runs as, decoded.
QList<Command> Run(const QByteArray& script) {
    QList<Command> out;
    // Each command the console-script reader finds becomes its words decoded from code page 1252,
    // so the checks compare text and not bytes.
    for (const ConsoleCommand& c : ReadConsoleScript(script)) {
        Command words;
        for (const QByteArray& w : c) words << DecodeCp1252(w);
        out << words;
    }
    return out;
}

// A word the writer puts in unquoted: an empty one is no word at all.
void Word(Command& c, const QString& w) {
    if (!w.isEmpty()) c << w;
}

// The set type and the lower-cased cvar are left out when empty, but the value is appended even
// when empty. Example: set type "set", cvar "Fraglimit" and an empty value give [set, fraglimit,
// ""].
Command SettingCommand(const SettingRow& r) {
    Command c;
    Word(c, r.setType);
    Word(c, r.cvar.toLower());
    c << r.value;
    return c;
}

QString TrimBlanks(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == u' ') ++a;
    while (b > a && s[b - 1] == u' ') --b;
    return s.mid(a, b - a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider fdp(data, size);
    TestConfigInput in;
    if (fdp.ConsumeIntegralInRange(0, 15) != 0) in.modFolder = OneOf(fdp, {"baseq3", "osp", "cpma"});
    if (fdp.ConsumeBool()) in.modFolderName = PiecesText(fdp);
    in.CommandLine = Rows(fdp, {"+set", "//", "set"});
    // Now and then as many rows as the engine's command line can take, or one more.
    if (fdp.ConsumeIntegralInRange(0, 7) == 0)
        in.CommandLine.resize(fdp.ConsumeIntegralInRange(28, 31), Row(fdp, {"+set"}));
    // Rows of type "//" are left out of the expected commands, so whatever the writer makes of
    // them must run nothing.
    in.Server = Rows(fdp, {"set", "seta", "//", "sets"});
    in.Network = Rows(fdp, {"set", "seta"});
    in.Game = Rows(fdp, {"set", "setu"});
    in.Q3Mod = Rows(fdp, {"set"});
    in.Bots_Settings = Rows(fdp, {"set"});
    // The PunkBuster rows are not among the sections checked in Tarvane.cfg; only whether its own
    // config is made is checked, against the command line's sv_punkbuster rows.
    in.pb = Rows(fdp, {"pb_sv_enable", "set"});
    in.Info = Rows(fdp, {"sets", "//"});
    in.Manual_Bots.resize(fdp.ConsumeIntegralInRange(0, 3));
    for (BotEntry& b : in.Manual_Bots)
        b = {OneOf(fdp, {"^1Sarge", "Klesk"}), OneOf(fdp, {"sarge", " doom "}),
             OneOf(fdp, {"Hardcore", "I Can Win", "3"}), OneOf(fdp, {"red", "blue", ""}),
             OneOf(fdp, {"0", "20", ""})};
    // Zero to three maps; with none, the writer must ask for the Maps tab instead of writing a
    // rotation.
    in.Maps.resize(fdp.ConsumeIntegralInRange(0, 3));
    for (RotationEntry& m : in.Maps)
        m = {OneOf(fdp, {"q3dm17", "q3tourney2"}), OneOf(fdp, {"15", ""}), OneOf(fdp, {"20", "0"}),
             OneOf(fdp, {"8"}), OneOf(fdp, {"CTF", "FFA", "Don't use in map rotation"})};
    // A drawn file name may be an empty pieces text, and then its exec command has no file word.
    for (int i = fdp.ConsumeIntegralInRange(0, 2); i > 0; --i) in.tickedCfgFiles << OneOf(fdp, {"ffa.cfg"});
    if (fdp.ConsumeBool()) in.rotationPrefix = OneOf(fdp, {"m", "rot"});
    in.commandLineComment = fdp.ConsumeBool();

    const ServerConfigResult r = BuildServerConfig(in);
    // FUZZ_SHOW=1 prints what was written, to study a finding.
    if (std::getenv("FUZZ_SHOW"))
        std::fprintf(stderr, "%s\n--- command line: %s\n", r.serverConfig.constData(),
                     r.gameCommandLine.toUtf8().constData());
    // A result that is neither ok nor a request for the Maps tab is a refusal: nothing may be
    // produced and an error text must say why.
    if (!r.ok && !r.showMapsTab) {
        FUZZ_CHECK(r.serverConfig.isEmpty() && r.punkBusterConfig.isEmpty() && !r.punkBuster);
        FUZZ_CHECK(!r.lastErrorText.isEmpty());
        return 0;
    }
    FUZZ_CHECK(r.ok != r.showMapsTab);
    FUZZ_CHECK(r.showMapsTab == in.Maps.empty());

    // Tarvane.cfg.
    QList<Command> expected;
    // The sections in the order their commands must run; Bots_Settings comes before Q3Mod, and
    // CommandLine and pb are not here.
    const std::vector<SettingRow>* sections[] = {&in.Server,        &in.Network, &in.Game,
                                                 &in.Bots_Settings, &in.Q3Mod,   &in.Info};
    for (const auto* rows : sections)
        for (const SettingRow& row : *rows)
            if (row.setType != QLatin1String("//")) expected << SettingCommand(row);
    // The last command-line row whose cvar is sv_cheats in any case decides the map word: value
    // exactly "1" gives devmap, any other value gives map, and no such row keeps map.
    QString mapWord = QStringLiteral("map");
    bool punkBuster = false;
    for (const SettingRow& row : in.CommandLine) {
        if (row.setType == QLatin1String("//")) continue;
        if (row.cvar.toLower() == QLatin1String("sv_cheats"))
            mapWord = row.value == QLatin1String("1") ? QStringLiteral("devmap") : QStringLiteral("map");
        // Any one command-line row setting sv_punkbuster to "1" turns PunkBuster on, and a later
        // row with 0 does not turn it off.
        if (row.cvar.toLower() == QLatin1String("sv_punkbuster") && row.value == QLatin1String("1"))
            punkBuster = true;
    }
    FUZZ_CHECK(r.punkBuster == punkBuster);
    FUZZ_CHECK(r.punkBusterConfig.isEmpty() != punkBuster);
    const QList<Command> ran = Run(r.serverConfig);
    // With no maps the script holds only the section settings: no rotation, bots, execs, wait or
    // echoes.
    if (r.showMapsTab) {
        FUZZ_CHECK(ran == expected);
        return 0;
    }
    const QString& p = in.rotationPrefix;
    const qsizetype firstMap = expected.size();
    for (size_t i = 0; i < in.Maps.size(); ++i) {
        const RotationEntry& m = in.Maps[i];
        // The last map wraps to the first. Example: three maps with prefix "m" point their nextmap
        // at m2, m3 and m1.
        const QString next = p + QString::number(i + 1 == in.Maps.size() ? 1 : i + 2);
        QList<Command> rotation;
        const QString type = GameTypeClause(m.gametype);
        if (!type.isEmpty()) rotation << Command{"set", "g_gametype", type.section(u' ', 2, 2)};
        Command capture{"set", "capturelimit"}, time{"set", "timelimit"}, frag{"set", "fraglimit"},
            map{mapWord};
        // An empty limit or map name is no word, so its command runs one word short; an empty
        // capturelimit gives [set, capturelimit].
        Word(capture, m.capturelimit);
        Word(time, m.timelimit);
        Word(frag, m.fraglimit);
        Word(map, m.map);
        rotation << capture << time << frag << map << Command{"set", "nextmap", "vstr", next};
        // The value of the rotation variable runs as a script of its own when "vstr" reads it.
        const qsizetype at = firstMap + static_cast<qsizetype>(i);
        FUZZ_CHECK(at < ran.size() && ran[at].size() == 3);
        FUZZ_CHECK(Run(EncodeCp1252(ran[at][2])) == rotation);
        // The expected set copies the value the script actually carries, so only what that value
        // runs is checked, not how it is quoted.
        expected << Command{"set", p + QString::number(i + 1), ran[at][2]};
    }
    // After the rotation variables come the start of the rotation, one addbot per bot with the
    // model trimmed of spaces and the skill as its number, then one exec per ticked file.
    expected << Command{"vstr", p + u'1'};
    for (const BotEntry& b : in.Manual_Bots)
        expected << Command{"addbot", TrimBlanks(b.model), SkillLevelNumber(b.skill), b.team, b.delay,
                            b.name};
    for (const QString& file : in.tickedCfgFiles) {
        Command exec{"exec"};
        Word(exec, file);
        expected << exec;
    }
    expected << Command{"wait", "60"};
    // From the last "wait 60" the script must run that wait and seven two-word echo commands; the
    // echoes are taken as written, and only their place and shape are checked.
    const QList<Command> echoes =
        Run(r.serverConfig.right(r.serverConfig.size() - r.serverConfig.lastIndexOf("wait 60")));
    FUZZ_CHECK(echoes.size() == 8);
    for (qsizetype i = 1; i < echoes.size(); ++i) {
        FUZZ_CHECK(echoes[i].size() == 2 && echoes[i][0] == QLatin1String("echo"));
        expected << echoes[i];
    }
    if (std::getenv("FUZZ_SHOW"))
        for (qsizetype i = 0; i < std::max(ran.size(), expected.size()); ++i)
            std::fprintf(stderr, "ran [%s]\nwant [%s]\n", qPrintable(ran.value(i).join(u'|')),
                         qPrintable(expected.value(i).join(u'|')));
    FUZZ_CHECK(ran == expected);

    // The game command line, as the engine splits its joined arguments.
    const QString folder = in.modFolderName.isEmpty() ? *in.modFolder : in.modFolderName;
    // fs_game is set only when the mod folder is not baseq3, to the drawn folder name or else the
    // mod folder; otherwise the command is just [set, fs_game].
    Command fsGame{"set", "fs_game"};
    if (*in.modFolder != QLatin1String("baseq3")) Word(fsGame, folder);
    QList<Command> expectedLine{fsGame};
    for (const SettingRow& row : in.CommandLine) {
        if (row.setType == QLatin1String("//")) continue;
        Command c = SettingCommand(row);
        // A leading plus comes off the set type, and a type that was only "+" then goes away.
        // Example: [+set, sv_cheats, 1] runs as [set, sv_cheats, 1].
        if (!c.isEmpty() && c[0].startsWith(u'+')) c[0].remove(0, 1);
        if (!c.isEmpty() && c[0].isEmpty()) c.removeFirst();
        expectedLine << c;
    }
    expectedLine << Command{"exec", "Tarvane.cfg"};
    QList<Command> ranLine;
    for (const QByteArray& piece :
         SplitEngineCommandLine(EncodeCp1252(r.gameCommandLine + QStringLiteral("+exec Tarvane.cfg"))))
        ranLine << Run(piece);
    if (std::getenv("FUZZ_SHOW"))
        for (qsizetype i = 0; i < std::max(ranLine.size(), expectedLine.size()); ++i)
            std::fprintf(stderr, "ran [%s]\nwant [%s]\n", qPrintable(ranLine.value(i).join(u'|')),
                         qPrintable(expectedLine.value(i).join(u'|')));
    FUZZ_CHECK(ranLine == expectedLine);
    return 0;
}

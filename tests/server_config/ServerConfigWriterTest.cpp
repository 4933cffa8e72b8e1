/*
 * Tests the writer that turns a TestConfigInput into a ServerConfigResult: the bytes of
 * Tarvane.cfg, the optional pbsv.cfg text, the game's command line and the server port, or a
 * refusal with lastErrorText. The input holds setting rows per list, map rows, bot rows, ticked
 * cfg files, a mod folder, a rotation letter and options. Most tests start from one of the input
 * builders below, change one field, and compare against golden files or single lines.
 * WriteServerConfigFiles is then checked on a temporary program folder. A refused result writes
 * nothing, and a failed write, including one on a simulated full disk, leaves the old files whole.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>

#include "platform/Processes.h"
#include "server_config/ServerConfigWriter.h"
#include "support/FullDisk.h"
#include "support/ServerConfigLists.h"
#include "support/SettingRows.h"
#include "support/TempProgramFolder.h"

namespace {

// Expected bytes come from the fixture folder named by the TARVANE_FIXTURES macro, compared byte
// for byte, so line ends and code page must match exactly.
QByteArray Golden(const QString& name) {
    QFile f(QStringLiteral(TARVANE_FIXTURES "/server_config/") + name);
    // A missing golden file is a non-fatal failure; the empty array returned makes the caller's
    // EXPECT_EQ fail as well and show the whole produced text.
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing golden file " << name.toStdString();
        return {};
    }
    return f.readAll();
}

// Latin-1 maps each byte to one character, so byte counts and character counts agree. The split is
// at CRLF only, so a bare '\n' would stay inside a line. The file's final CRLF leaves an empty
// last element, and indices count from 0 (lines[4] is the file's fifth line).
QStringList Lines(const QByteArray& bytes) {
    return QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
}

// The one rotation line of a document with a single map.
QString RotationLine(const ServerConfigResult& r) {
    // Returns the first line beginning "set d1 ", or an empty string when there is none, so a
    // missing rotation line shows up as a mismatch rather than a crash.
    for (const QString& line : Lines(r.serverConfig))
        if (line.startsWith(QStringLiteral("set d1 "))) return line;
    return {};
}

// The result for an input with one change made.
ServerConfigResult BuildChanged(TestConfigInput in, const std::function<void(TestConfigInput&)>& change) {
    // The input arrives by value, so each case changes its own copy and never the base that later
    // cases reuse.
    change(in);
    return BuildServerConfig(in);
}

// The smallest input that builds: the base game folder and one free-for-all map. The map fields
// are map, timelimit, fraglimit, capturelimit and game type, so this gives timelimit 10, fraglimit
// 20 and capturelimit 0, the numbers SvCheatsRowsChooseTheMapCommand expects in its rotation line.
TestConfigInput MinimalInput() {
    TestConfigInput in;
    in.modFolder = QStringLiteral("baseq3");
    in.Maps = {{"q3dm1", "10", "20", "0", "FFA"}};
    return in;
}

// Base game, sv_cheats 1 typed in capitals, the comment section, one map, every skill text.
TestConfigInput BaseGameInput() {
    // The capital "SV_Cheats" row checks that the name is matched without regard to case and
    // lowered on output. The hostname's 'é' and '€' both exist in code page 1252, so they are
    // accepted. The "//" rows are commented out and must vanish from the command line.
    TestConfigInput in;
    in.modFolder = QStringLiteral("baseq3");
    in.CommandLine = {Row("+set", "dedicated", "2"), Row("//", "", "Server"), Row("+set", "SV_Cheats", "1"),
                      Row("+set", "sv_hostname", QString::fromUtf16(u"Caf\u00e9 \u20ac"))};
    in.Server = {Row("set", "sv_maxclients", "16"), Row("//", "x", "y"),
                 Row("seta", "g_motd", "Welcome ^1all")};
    in.Game = {Row("set", "g_gravity", "800")};
    in.Bots_Settings = {Row("set", "bot_minplayers", "4")};
    in.Info = {Row("sets", "Admin", "Me")};
    // The quote in this value would be refused if it were written, but PunkBuster is off here, so
    // the row must not be checked.
    in.pb = {Row("set", "not", "used\" while PunkBuster is off")};
    in.Maps = {{"q3dm17", "20", "30", "0", "Don't use in map rotation"}};
    // Bot fields are name, model, skill, team and delay. The rows cover the five skill texts, a
    // model padded with blanks, a plain number "3" with empty team and delay, and a lower-case
    // "hardcore" that matches no skill text.
    in.Manual_Bots = {{"^1Sar^7ge", "  sarge  ", "I Can Win", "red", "0"},
                      {"Anarki", "anarki", "Bring It On", "blue", "20"},
                      {"Doom", "doom", "Hurt Me Plenty", "red", "5"},
                      {"Xaero", "xaero", "Hardcore", "blue", "10"},
                      {"Hunter", "hunter", "Nightmare!", "red", "15"},
                      {"Klesk", "klesk", "3", "", ""},
                      {"Major", "major", "hardcore", "blue", "1"}};
    // Both ticked files become exec lines; rotationPrefix "q" replaces the default letter in the
    // rotation variables, and commandLineComment adds the COMMANDLINE section.
    in.tickedCfgFiles = {"server.cfg", "ffa.cfg"};
    in.rotationPrefix = QStringLiteral("q");
    in.commandLineComment = true;
    return in;
}

// A mod, sv_cheats 1 and then 0, PunkBuster on, three maps.
TestConfigInput ModInput() {
    // "osp" is not the base game, so it goes out as fs_game osp.
    TestConfigInput in;
    in.modFolder = QStringLiteral("osp");
    // sv_cheats is set to 1 and then to 0; the last enabled row wins, so the maps load with "map".
    // sv_punkbuster 1 turns PunkBuster on.
    in.CommandLine = {Row("+set", "sv_cheats", "1"), Row("+set", "sv_cheats", "0"),
                      Row("+set", "sv_punkbuster", "1"), Row("+set", "net_port", "27960")};
    in.Network = {Row("seta", "sv_maxrate", "25000")};
    in.Q3Mod = {Row("set", "server_promode", "1")};
    // The PunkBuster rows cover an empty set type, a commented row and a set type that is itself a
    // command word, all written into pbsv.cfg as the golden file shows.
    in.pb = {Row("", "pb_sv_enable", ""), Row("//", "pb_sv_kick", "1"), Row("pb_sv_guidrelax", "X", "7")};
    // The CTF map has capturelimit 8 and the others 0, so the rotation lines differ in their limit
    // clauses.
    in.Maps = {{"q3ctf1", "15", "0", "8", "CTF"},
               {"q3tourney2", "10", "20", "0", "Tournament"},
               {"q3dm6", "20", "50", "0", "FFA"}};
    return in;
}

}  // namespace

TEST(ServerConfigWriter, BaseGameWithDevmapOneMapAndEverySkillText) {
    const ServerConfigResult r = BuildServerConfig(BaseGameInput());
    ASSERT_TRUE(r.ok) << r.lastErrorText.toStdString();
    EXPECT_EQ(r.serverConfig, Golden("base_devmap_one_map.cfg"));
    // The base game gives fs_game an empty value. Commented rows are dropped, and SV_Cheats is
    // lowered. Every value is quoted and each piece ends in a blank, so the string ends with one.
    EXPECT_EQ(r.gameCommandLine, QString::fromUtf16(u"+set fs_game +set dedicated \"2\" +set sv_cheats \"1\" "
                                                    u"+set sv_hostname \"Caf\u00e9 \u20ac\" "));
    EXPECT_FALSE(r.punkBuster);
    EXPECT_TRUE(r.punkBusterConfig.isEmpty());
    EXPECT_TRUE(r.lastErrorText.isEmpty());
}

TEST(ServerConfigWriter, ModFolderThreeMapsAndPunkBuster) {
    const ServerConfigResult r = BuildServerConfig(ModInput());
    ASSERT_TRUE(r.ok) << r.lastErrorText.toStdString();
    EXPECT_EQ(r.serverConfig, Golden("mod_three_maps_pb.cfg"));
    EXPECT_TRUE(r.punkBuster);
    EXPECT_EQ(r.punkBusterConfig, Golden("mod_three_maps_pb.pbsv.cfg"));
    EXPECT_EQ(
        r.gameCommandLine,
        QStringLiteral("+set fs_game osp +set sv_cheats \"1\" +set sv_cheats \"0\" +set sv_punkbuster \"1\" "
                       "+set net_port \"27960\" "));
}

// Both rows are commented, so neither cheats nor PunkBuster counts; the empty limits of the
// Harvester map are pinned by the golden file.
TEST(ServerConfigWriter, NoEnabledSvCheatsRowLoadsTheMapsWithMap) {
    TestConfigInput in;
    // The base game is recognised only by the exact text "baseq3"; this folder differs in case, so
    // it is passed on as fs_game BaseQ3.
    in.modFolder = QStringLiteral("BaseQ3");  // differs from the base game in case: a mod folder
    in.CommandLine = {Row("//", "sv_cheats", "1"), Row("//", "sv_punkbuster", "1")};
    in.Maps = {{"mpteam6", "", "", "", "Harvester"}};
    const ServerConfigResult r = BuildServerConfig(in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.serverConfig, Golden("no_cheats_row.cfg"));
    EXPECT_EQ(r.gameCommandLine, QStringLiteral("+set fs_game BaseQ3 "));
    EXPECT_FALSE(r.punkBuster);
}

// With no maps the refusal still carries the configuration up to the maps marker, the PunkBuster
// file with only its header, and showMapsTab, so the window can open the Maps tab. Other refusals
// leave every output empty.
TEST(ServerConfigWriter, EmptyMapsListStopsAfterTheMapsMarker) {
    TestConfigInput in;
    in.modFolder = QStringLiteral("baseq3");
    in.CommandLine = {Row("+set", "sv_punkbuster", "1")};
    in.Server = {Row("set", "sv_hostname", "x")};
    in.Manual_Bots = {{"Sarge", "sarge", "Hardcore", "red", "0"}};
    in.tickedCfgFiles = {"server.cfg"};
    const ServerConfigResult r = BuildServerConfig(in);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.lastErrorText, QStringLiteral("Please add maps first"));
    EXPECT_TRUE(r.showMapsTab);
    EXPECT_EQ(r.serverConfig, Golden("empty_maps.cfg"));
    EXPECT_TRUE(r.punkBuster);
    EXPECT_EQ(r.punkBusterConfig, QByteArray(";Generated by Tarvane\r\n"));
    EXPECT_EQ(r.gameCommandLine, QStringLiteral("+set fs_game +set sv_punkbuster \"1\" "));
}

// Only an enabled row named sv_cheats (any case, "+set" or "+seta") with the exact value "1"
// selects devmap. "1 " and "1.0" do not, and a later enabled row overrides an earlier one. A
// single map's rotation line chains back to itself through "set nextmap vstr d1".
TEST(ServerConfigWriter, SvCheatsRowsChooseTheMapCommand) {
    const struct {
        std::vector<SettingRow> rows;
        const char* word;
    } cases[] = {
        {{}, "map "},
        {{Row("+set", "sv_cheats", "1")}, "devmap "},
        {{Row("+set", "sv_cheats", "0")}, "map "},
        {{Row("+set", "sv_cheats", "1"), Row("+set", "sv_cheats", "0")}, "map "},
        {{Row("+set", "sv_cheats", "0"), Row("+set", "SV_CHEATS", "1")}, "devmap "},
        {{Row("+set", "sv_cheats", "1 ")}, "map "},
        {{Row("+set", "sv_cheats", "1.0")}, "map "},
        {{Row("+seta", "sv_cheats", "1")}, "devmap "},
        {{Row("//", "sv_cheats", "1")}, "map "},
        {{Row("+set", "sv_cheats", "1"), Row("//", "sv_cheats", "0")}, "devmap "},
    };
    // Each case starts from a fresh MinimalInput, so only its command-line rows differ.
    for (const auto& c : cases) {
        TestConfigInput in = MinimalInput();
        in.CommandLine = c.rows;
        const ServerConfigResult r = BuildServerConfig(in);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(RotationLine(r),
                  QStringLiteral("set d1 \"set g_gametype 0 ; set capturelimit 0 ; set timelimit 10 "
                                 "; set fraglimit 20 ; %1q3dm1 ; set nextmap vstr d1\"")
                      .arg(QLatin1String(c.word)))
            << c.word << " after " << c.rows.size() << " rows";
    }
}

// PunkBuster is on only for an enabled sv_punkbuster row whose value is exactly "1"; a leading
// blank turns it off. When it is on, pbsv.cfg holds the header line and then the row as
// SettingLine writes it. The row reaches the command line whenever it is not commented out,
// whatever its value.
TEST(ServerConfigWriter, PunkBusterOnlyForAnEnabledRowWithValueOne) {
    const struct {
        SettingRow row;
        bool on;
    } cases[] = {
        {Row("+set", "sv_punkbuster", "1"), true},  {Row("+set", "SV_PunkBuster", "1"), true},
        {Row("+set", "sv_punkbuster", "0"), false}, {Row("+set", "sv_punkbuster", " 1"), false},
        {Row("//", "sv_punkbuster", "1"), false},
    };
    for (const auto& c : cases) {
        TestConfigInput in = MinimalInput();
        in.CommandLine = {c.row};
        in.pb = {Row("", "pb_sv_enable", "")};
        const ServerConfigResult r = BuildServerConfig(in);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.punkBuster, c.on) << c.row.cvar.toStdString() << " " << c.row.value.toStdString();
        EXPECT_EQ(r.punkBusterConfig,
                  c.on ? QByteArray(";Generated by Tarvane\r\n pb_sv_enable \"\" \r\n") : QByteArray());
        EXPECT_EQ(r.gameCommandLine.contains(QStringLiteral("sv_punkbuster")), c.row.setType != "//");
    }
}

// The server's port, for the check that a server started before still holds it: the last enabled
// "net_port" row of the command line, else the engine's default; 0 for a row that holds no port number.
TEST(ServerConfigWriter, ServerPortIsTheLastEnabledNetPortRow) {
    const struct {
        std::vector<SettingRow> rows;
        quint16 port;
    } cases[] = {
        {{}, 27960},
        {{Row("+set", "sv_hostname", "27000")}, 27960},
        {{Row("+set", "Net_Port", "27961")}, 27961},
        {{Row("+set", "net_port", " 27962 ")}, 27962},
        {{Row("+set", "net_port", "27961"), Row("+set", "net_port", "27970")}, 27970},
        {{Row("+set", "net_port", "27961"), Row("//", "net_port", "27970")}, 27961},
        {{Row("+set", "net_port", "abc")}, 0},
        {{Row("+set", "net_port", "70000")}, 0},
        {{Row("+set", "net_port", "0")}, 0},
    };
    for (const auto& c : cases) {
        TestConfigInput in = MinimalInput();
        in.CommandLine = c.rows;
        const ServerConfigResult r = BuildServerConfig(in);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.serverPort, c.port) << r.gameCommandLine.toStdString();
    }
}

// Without the comment option the SERVER marker is the tenth line (index 9). With it, three section
// lines and a blank line come first and push it to index 13. The comment shows the whole command
// line, "+exec Tarvane.cfg" included.
TEST(ServerConfigWriter, CommentSectionOnlyWhenAskedFor) {
    TestConfigInput in = MinimalInput();
    in.CommandLine = {Row("+set", "Net_Port", "27960")};
    const QStringList plain = Lines(BuildServerConfig(in).serverConfig);
    EXPECT_EQ(plain[9], QStringLiteral("//---[SERVER]---------------------------------------->>"));
    in.commandLineComment = true;
    const QStringList shown = Lines(BuildServerConfig(in).serverConfig);
    EXPECT_EQ(shown[9], QStringLiteral("//---[COMMANDLINE]----------------------------------->>"));
    EXPECT_EQ(shown[10], QStringLiteral("// +set fs_game +set net_port \"27960\" +exec Tarvane.cfg"));
    EXPECT_EQ(shown[11], QStringLiteral("//---[END COMMANDLINE]------------------------------->>"));
    EXPECT_EQ(shown[12], QString());
    EXPECT_EQ(shown[13], plain[9]);
}

// The file ends with the end marker and a single CRLF. Every '\n' and every '\r' must belong to a
// CRLF pair, so no bare line end slips in from row text.
TEST(ServerConfigWriter, FileEndsWithTheEndMarkerAndOneLineEnd) {
    const QByteArray bytes = BuildServerConfig(MinimalInput()).serverConfig;
    EXPECT_TRUE(bytes.endsWith("\r\n//---[END ON SCREEN INFO]---------------------------->>\r\n"));
    EXPECT_FALSE(bytes.endsWith("\r\n\r\n"));
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
}

// The 33-character address sits in the banner's fifth line (index 4) and again in an echo line,
// each padded with ten blanks on the right; the banner line also has eight on the left.
TEST(ServerConfigWriter, WebAddressIsFramedInBannerAndEcho) {
    TestConfigInput in = MinimalInput();
    in.webAddress = QStringLiteral("https://www.example.org/tarvane/q");  // 33 characters
    const QStringList lines = Lines(BuildServerConfig(in).serverConfig);
    EXPECT_EQ(lines[4], QStringLiteral("//        https://www.example.org/tarvane/q          >>"));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("echo \"^2*          https://www.example.org/tarvane/q          *\"")));
}

// The game type is looked up by its exact text: "ctf", "ffa" and the empty text give no clause,
// just like "Don't use in map rotation".
TEST(ServerConfigWriter, GameTypeAndSkillTables) {
    // The server's numbers: a free-for-all is 0 (2 would start the single-player mode).
    const struct {
        const char* text;
        const char* clause;
    } types[] = {
        {"Don't use in map rotation", ""},
        {"Tournament", "set g_gametype 1 ; "},
        {"FFA", "set g_gametype 0 ; "},
        {"Team", "set g_gametype 3 ; "},
        {"CTF", "set g_gametype 4 ; "},
        {"One Flag CTF", "set g_gametype 5 ; "},
        {"Overload", "set g_gametype 6 ; "},
        {"Harvester", "set g_gametype 7 ; "},
        {"ctf", ""},
        {"ffa", ""},
        {"", ""},
    };
    for (const auto& t : types) EXPECT_EQ(GameTypeClause(t.text), QLatin1String(t.clause)) << t.text;

    // The five skill texts map in order to "1" through "5"; any other text, even "Nightmare"
    // without its '!', is returned unchanged.
    const char* skills[] = {"I Can Win", "Bring It On", "Hurt Me Plenty", "Hardcore", "Nightmare!"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(SkillLevelNumber(skills[i]), QString::number(i + 1)) << skills[i];
    EXPECT_EQ(SkillLevelNumber("Nightmare"), QStringLiteral("Nightmare"));
    EXPECT_EQ(SkillLevelNumber("4"), QStringLiteral("4"));
}

TEST(ServerConfigWriter, SettingLineKeepsTypeAndValueAndLowersTheName) {
    // The set type and the value keep their case while the cvar name is lowered. The value is
    // always quoted and a blank follows, so an empty set type leaves a leading blank and an empty
    // value gives "".
    EXPECT_EQ(SettingLine(Row("seta", "G_MOTD", "Hi There")), QStringLiteral("seta g_motd \"Hi There\" "));
    EXPECT_EQ(SettingLine(Row("", "sv_pure", "")), QStringLiteral(" sv_pure \"\" "));
}

// A missing mod folder, or 32,767 rows in the Info, Maps or Bot list, is refused with the bare
// "Configfile Error". Such a refusal leaves no configuration and no request for the Maps tab,
// unlike the empty-maps case.
TEST(ServerConfigWriter, MissingModFolderOrTooManyRowsIsAConfigfileError) {
    TestConfigInput noFolder = MinimalInput();
    noFolder.modFolder.reset();
    const std::function<void(TestConfigInput&)> tooMany[] = {
        [](TestConfigInput& in) { in.Info.assign(32767, Row("set", "a", "1")); },
        [](TestConfigInput& in) {
            in.Maps.assign(32767, {"q3dm1", "1", "1", "1", "FFA"});
        },
        [](TestConfigInput& in) {
            in.Manual_Bots.assign(32767, {"a", "b", "1", "red", "0"});
        },
    };
    std::vector<TestConfigInput> inputs = {noFolder};
    for (const auto& grow : tooMany) {
        inputs.push_back(MinimalInput());
        grow(inputs.back());
    }
    for (const TestConfigInput& in : inputs) {
        const ServerConfigResult r = BuildServerConfig(in);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.lastErrorText, QStringLiteral("Configfile Error"));
        EXPECT_TRUE(r.serverConfig.isEmpty());
        EXPECT_FALSE(r.showMapsTab);
    }
    // 32,766 maps still build, so the refusal begins exactly at 32,767 rows.
    TestConfigInput largest = MinimalInput();
    largest.Maps.assign(32766, {"q3dm1", "1", "1", "1", "FFA"});
    EXPECT_TRUE(BuildServerConfig(largest).ok);
}

// Each case puts one character that would break its line into one field and expects the place
// (list and 1-based row), the field and the kind of character to be named. Command-line set types
// must begin with '+', and every written text must fit code page 1252.
TEST(ServerConfigWriter, RefusesTextsThatWouldLeaveTheirPlace) {
    const struct {
        std::function<void(TestConfigInput&)> change;
        const char* place;
        const char* field;
        const char* fault;
    } cases[] = {
        {[](auto& in) { in.CommandLine[0].value = "a\"b"; }, "Command Line list, row 1", "value",
         "a double quote"},
        {[](auto& in) { in.CommandLine[0].cvar = "sv\thost"; }, "Command Line list, row 1", "cvar name",
         "a tab or control character"},
        {[](auto& in) { in.Server[1].value = "one\r\ntwo"; }, "Server list, row 2", "value", "a line break"},
        {[](auto& in) { in.Network[0].value = "x\ny"; }, "Network list, row 1", "value", "a line break"},
        {[](auto& in) { in.Game[0].cvar = "g_grav ity"; }, "Game list, row 1", "cvar name", "a blank"},
        {[](auto& in) { in.Bots_Settings[0].setType = "set;quit"; }, "Bot settings list, row 1", "set type",
         "a ';'"},
        {[](auto& in) { in.Q3Mod[0].setType = "set "; }, "MOD list, row 1", "set type", "a blank"},
        {[](auto& in) { in.Info[0].cvar = "a\"b"; }, "Info list, row 1", "cvar name", "a double quote"},
        {[](auto& in) { in.pb[0].value = "x\ry"; }, "Punkbuster list, row 1", "value", "a line break"},
        {[](auto& in) { in.Maps[1].map = "q3dm1;quit"; }, "Maps list, row 2", "map name", "a ';'"},
        {[](auto& in) { in.Maps[0].timelimit = "10 20"; }, "Maps list, row 1", "timelimit", "a blank"},
        {[](auto& in) { in.Maps[0].fraglimit = "\"5"; }, "Maps list, row 1", "fraglimit", "a double quote"},
        {[](auto& in) { in.Maps[0].capturelimit = "8\n"; }, "Maps list, row 1", "capturelimit",
         "a line break"},
        {[](auto& in) { in.Manual_Bots[0].name = "Sar\"ge"; }, "Bot list, row 1", "name", "a double quote"},
        {[](auto& in) { in.Manual_Bots[0].model = " sar ge "; }, "Bot list, row 1", "model", "a blank"},
        {[](auto& in) { in.Manual_Bots[0].skill = "Hurt me plenty"; }, "Bot list, row 1", "skill", "a blank"},
        {[](auto& in) { in.Manual_Bots[0].team = "red;kick"; }, "Bot list, row 1", "team", "a ';'"},
        {[](auto& in) { in.Manual_Bots[0].delay = "0\n"; }, "Bot list, row 1", "delay", "a line break"},
        {[](auto& in) { in.tickedCfgFiles[0] = "my server.cfg"; },
         "CFG list, ticked file 1 (\"my server.cfg\")", "file name", "a blank"},
        {[](auto& in) { in.modFolder = "my mod"; }, "Mod folder \"my mod\"", "folder name", "a blank"},
        {[](auto& in) { in.rotationPrefix = ";"; }, "Option \"Letter for map rotation\"", "letter", "a ';'"},
        // Without its '+' a row runs as more words of the command before it (fs_game would take them).
        {[](auto& in) { in.CommandLine[0].setType = "set"; }, "Command Line list, row 1", "set type",
         "no leading '+'"},
        {[](auto& in) { in.CommandLine[0].setType = ""; }, "Command Line list, row 1", "set type",
         "no leading '+'"},
        // The file is code page 1252: the server would get '?'.
        {[](auto& in) { in.Game[0].value = QString::fromUtf16(u"gr\u4e2d"); }, "Game list, row 1", "value",
         "the character \"\u4e2d\", which code page 1252 lacks"},
        {[](auto& in) { in.Manual_Bots[0].name = QString::fromUtf16(u"\u0394elta"); }, "Bot list, row 1",
         "name", "the character \"\u0394\", which code page 1252 lacks"},
    };
    // Adds rows to the lists ModInput leaves empty, so every index the cases touch exists.
    const auto base = [] {
        TestConfigInput in = ModInput();
        in.Server = {Row("set", "sv_hostname", "x"), Row("set", "g_motd", "y")};
        in.Game = {Row("set", "g_gravity", "800")};
        in.Bots_Settings = {Row("set", "bot_minplayers", "2")};
        in.Info = {Row("sets", "admin", "me")};
        in.Manual_Bots = {{"Sarge", "sarge", "Hardcore", "red", "0"}};
        in.tickedCfgFiles = {"server.cfg"};
        return in;
    };
    // The base must build first, so each refusal below comes from its single change alone.
    ASSERT_TRUE(BuildServerConfig(base()).ok);
    for (const auto& c : cases) {
        const ServerConfigResult r = BuildChanged(base(), c.change);
        EXPECT_FALSE(r.ok) << c.place;
        EXPECT_EQ(
            r.lastErrorText.toStdString(),
            QStringLiteral("Configfile Error\n%1: the %2 holds %3, which would break its command in the "
                           "server configuration.")
                .arg(QLatin1String(c.place), QLatin1String(c.field), QString::fromUtf8(c.fault))
                .toStdString());
        // A refusal empties every output, the PunkBuster flag and the command line included, so
        // nothing partial can be written or started.
        EXPECT_TRUE(r.serverConfig.isEmpty()) << c.place;
        EXPECT_FALSE(r.punkBuster) << c.place;
        EXPECT_TRUE(r.punkBusterConfig.isEmpty()) << c.place;
        EXPECT_TRUE(r.gameCommandLine.isEmpty()) << c.place;
        EXPECT_FALSE(r.showMapsTab) << c.place;
    }
}

// Only texts that are written are checked. Commented rows, PunkBuster rows while PunkBuster is
// off, and the game type text, which is only looked up, may hold quotes, blanks, ';' or line
// breaks.
TEST(ServerConfigWriter, TextsThatAreNotWrittenAreNotChecked) {
    TestConfigInput in = MinimalInput();
    in.Server = {Row("//", "a b;c", "quote \" and\r\nbreak")};
    in.CommandLine = {Row("//", "x y", "\"")};
    in.pb = {Row("set", "x y", "\"")};  // PunkBuster is off
    in.Maps[0].gametype = QStringLiteral("One \"Flag\"; CTF");
    // The model's leading blank is trimmed. Empty team and delay become "" so the quoted name
    // stays the fifth word of addbot.
    in.Manual_Bots = {{"^1Mr. Bot", " sarge", "Hardcore", "", ""}};
    const ServerConfigResult r = BuildServerConfig(in);
    ASSERT_TRUE(r.ok) << r.lastErrorText.toStdString();
    // Empty team and delay keep their places, so the name stays the fifth argument.
    EXPECT_TRUE(Lines(r.serverConfig).contains(QStringLiteral("addbot sarge 4 \"\" \"\" \"^1Mr. Bot\"")));
}

// A command without the word it acts on does nothing useful on the server: "map" with no name stops the
// rotation ("Can't find map maps/.bsp"), "addbot" with no model adds no bot. Blanks alone count as empty
// where the writer trims them.
TEST(ServerConfigWriter, RefusesARotationRowWithoutMapNameAndABotWithoutModel) {
    // The refusal names the command the row would feed: "map", or "devmap" once an sv_cheats 1 row
    // is enabled. A model of blanks alone is trimmed to nothing and counts as empty.
    const struct {
        std::function<void(TestConfigInput&)> change;
        const char* refusal;
    } cases[] = {
        {[](auto& in) { in.Maps[1].map.clear(); },
         "Maps list, row 2: the map name is empty, and its \"map\" command in the server configuration needs "
         "one."},
        {[](auto& in) {
             in.CommandLine.push_back(Row("+set", "sv_cheats", "1"));
             in.Maps[0].map.clear();
         },
         "Maps list, row 1: the map name is empty, and its \"devmap\" command in the server configuration "
         "needs "
         "one."},
        {[](auto& in) { in.Manual_Bots[1].model = "   "; },
         "Bot list, row 2: the model is empty, and its \"addbot\" command in the server configuration needs "
         "one."},
    };
    // Two maps and two bots, so the cases can empty the second row and check its row number; the
    // second bot's empty team and delay are accepted.
    const auto base = [] {
        TestConfigInput in = MinimalInput();
        in.Maps.push_back({"q3dm2", "10", "20", "0", "FFA"});
        in.Manual_Bots = {{"Sarge", "sarge", "Hardcore", "red", "0"}, {"Doom", "doom", "Hardcore", "", ""}};
        return in;
    };
    ASSERT_TRUE(BuildServerConfig(base()).ok);
    for (const auto& c : cases) {
        const ServerConfigResult r = BuildChanged(base(), c.change);
        EXPECT_FALSE(r.ok) << c.refusal;
        EXPECT_EQ(r.lastErrorText.toStdString(), std::string("Configfile Error\n") + c.refusal);
        EXPECT_TRUE(r.serverConfig.isEmpty()) << c.refusal;
    }
}

// Tarvane.cfg is copied into the game, where the mod's .cfg files are listed: executing it from itself
// would run it again and again.
TEST(ServerConfigWriter, RefusesToExecuteItsOwnFiles) {
    // Tarvane.cfg and pbsv.cfg are matched without regard to case. The ticked list's second entry
    // is the one refused, so the message says "ticked file 2".
    for (const char* name : {"Tarvane.cfg", "tarvane.CFG", "PBSV.cfg", "pbsv.cfg"}) {
        TestConfigInput in = MinimalInput();
        in.tickedCfgFiles = {"server.cfg", QString::fromLatin1(name)};
        const ServerConfigResult r = BuildServerConfig(in);
        EXPECT_FALSE(r.ok) << name;
        EXPECT_EQ(
            r.lastErrorText,
            QStringLiteral("Configfile Error\nCFG list, ticked file 2 (\"%1\"): Tarvane writes this file "
                           "itself, so the server configuration may not execute it.")
                .arg(QLatin1String(name)));
        EXPECT_TRUE(r.serverConfig.isEmpty()) << name;
    }
    // Names that only contain these names are accepted.
    TestConfigInput near = MinimalInput();
    near.tickedCfgFiles = {"Tarvane2.cfg", "my_pbsv.cfg"};
    EXPECT_TRUE(BuildServerConfig(near).ok);
}

// With PunkBuster on, both files are written with the result's exact bytes.
TEST(ServerConfigWriter, WritesTheFilesIntoTheFolder) {
    TempProgramFolder dir;
    const ServerConfigResult r = BuildServerConfig(ModInput());
    QString error;
    ASSERT_TRUE(WriteServerConfigFiles(dir.Path(), r, &error)) << error.toStdString();
    EXPECT_EQ(dir.Read("Tarvane.cfg"), r.serverConfig);
    EXPECT_EQ(dir.Read("pbsv.cfg"), r.punkBusterConfig);

    // Without PunkBuster the earlier pbsv.cfg stays.
    const ServerConfigResult plain = BuildServerConfig(MinimalInput());
    // The error pointer may be left out. A result without PunkBuster leaves pbsv.cfg from the
    // earlier call as it was.
    ASSERT_TRUE(WriteServerConfigFiles(dir.Path(), plain));
    EXPECT_EQ(dir.Read("Tarvane.cfg"), plain.serverConfig);
    EXPECT_EQ(dir.Read("pbsv.cfg"), r.punkBusterConfig);
}

// The map name holds ';', so the build is refused. Writing that result then reports success while
// both old files keep their bytes.
TEST(ServerConfigWriter, RefusedResultWritesNothing) {
    TempProgramFolder dir;
    ASSERT_TRUE(dir.Write("Tarvane.cfg", "old\r\n"));
    ASSERT_TRUE(dir.Write("pbsv.cfg", "old pb\r\n"));
    TestConfigInput in = ModInput();
    in.Maps[0].map = QStringLiteral("q3ctf1 ; quit");
    const ServerConfigResult r = BuildServerConfig(in);
    ASSERT_FALSE(r.ok);
    EXPECT_TRUE(WriteServerConfigFiles(dir.Path(), r));
    EXPECT_EQ(dir.Read("Tarvane.cfg"), QByteArray("old\r\n"));
    EXPECT_EQ(dir.Read("pbsv.cfg"), QByteArray("old pb\r\n"));
}

TEST(ServerConfigWriter, FailedWriteStopsAndLeavesTheOldFileWhole) {
    TempProgramFolder dir;
    ASSERT_TRUE(dir.Write("Tarvane.cfg", "old\r\n"));
    // A folder where pbsv.cfg must go makes its write fail. Tarvane.cfg must still hold the old
    // text, so a failure of one file keeps the other from being replaced.
    ASSERT_TRUE(QDir(dir.Path()).mkdir("pbsv.cfg"));  // a folder in the way: pbsv.cfg cannot be written
    QString error;
    EXPECT_FALSE(WriteServerConfigFiles(dir.Path(), BuildServerConfig(ModInput()), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Configfile Error\n"))) << error.toStdString();
    EXPECT_EQ(dir.Read("Tarvane.cfg"), QByteArray("old\r\n"));

    // Second part: a folder now stands where Tarvane.cfg goes, and the result has no PunkBuster
    // file. The write fails and the folder stays.
    ASSERT_TRUE(QDir(dir.Path()).rmdir("pbsv.cfg"));
    ASSERT_TRUE(QFile::remove(dir.File("Tarvane.cfg")));
    ASSERT_TRUE(QDir(dir.Path()).mkdir("Tarvane.cfg"));
    EXPECT_FALSE(WriteServerConfigFiles(dir.Path(), BuildServerConfig(MinimalInput()), &error));
    EXPECT_TRUE(QFileInfo(dir.File("Tarvane.cfg")).isDir());
}

TEST(ServerConfigWriter, FullDiskKeepsBothOldFiles) {
    // The limit is set so that pbsv.cfg would fit and Tarvane.cfg would not; neither old file may
    // change.
    CatchFileSizeSignal();  // as the program's start does: a write past the limit fails
    // pbsv.cfg is small and fits; Tarvane.cfg does not: neither may be replaced.
    TempProgramFolder dir;
    ASSERT_TRUE(dir.Write("Tarvane.cfg", "old\r\n"));
    ASSERT_TRUE(dir.Write("pbsv.cfg", "old pb\r\n"));
    const ServerConfigResult r = BuildServerConfig(ModInput());
    ASSERT_TRUE(r.ok);
    // Asserts the size order the limit relies on, so that pbsv.cfg is the smaller file.
    ASSERT_LT(r.punkBusterConfig.size(), r.serverConfig.size());
    QString error;
    bool ok;
    {
        // The block bounds the FullDisk object's life, so the reads below run without its limit.
        FullDisk disk(r.punkBusterConfig.size() + 1);
        ok = WriteServerConfigFiles(dir.Path(), r, &error);
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Configfile Error\n"))) << error.toStdString();
    EXPECT_EQ(dir.Read("Tarvane.cfg"), QByteArray("old\r\n"));
    EXPECT_EQ(dir.Read("pbsv.cfg"), QByteArray("old pb\r\n"));
}

namespace {

// A document with one row in every place that holds an unquoted word, all of them accepted.
TestConfigInput EveryWordInput() {
    // Adds a Server row, a bot and a ticked file to ModInput, so that every slot in WordSlots
    // names an existing row: ModInput's fourth command-line row (net_port) and its second map.
    TestConfigInput in = ModInput();
    in.Server = {Row("set", "sv_hostname", "x")};
    in.Manual_Bots = {{"Sarge", "sarge", "Hardcore", "red", "0"}};
    in.tickedCfgFiles = {"server.cfg"};
    return in;
}

// One place where an unquoted word is written. place is the text the refusal names; a "%1" in it
// is filled with the offending word. commandLine marks slots that reach the game's command line,
// where '+' is refused as well.
struct WordSlot {
    const char* place;
    const char* field;
    std::function<void(TestConfigInput&, const QString&)> set;
    bool commandLine = false;
};

// Built once on first use and shared by every loop pass; the setters write into whatever input
// they are given.
const std::vector<WordSlot>& WordSlots() {
    static const std::vector<WordSlot> all = {
        {"Server list, row 1", "set type", [](auto& in, auto& w) { in.Server[0].setType = w; }},
        {"Server list, row 1", "cvar name", [](auto& in, auto& w) { in.Server[0].cvar = w; }},
        {"Command Line list, row 4", "set type",
         [](auto& in, auto& w) { in.CommandLine[3].setType = "+" + w; }, true},
        {"Command Line list, row 4", "cvar name", [](auto& in, auto& w) { in.CommandLine[3].cvar = w; },
         true},
        {"Maps list, row 2", "map name", [](auto& in, auto& w) { in.Maps[1].map = w; }},
        {"Maps list, row 1", "timelimit", [](auto& in, auto& w) { in.Maps[0].timelimit = w; }},
        {"Bot list, row 1", "model", [](auto& in, auto& w) { in.Manual_Bots[0].model = w; }},
        {"Bot list, row 1", "skill", [](auto& in, auto& w) { in.Manual_Bots[0].skill = w; }},
        {"Bot list, row 1", "team", [](auto& in, auto& w) { in.Manual_Bots[0].team = w; }},
        {"Bot list, row 1", "delay", [](auto& in, auto& w) { in.Manual_Bots[0].delay = w; }},
        {"Option \"Letter for map rotation\"", "letter", [](auto& in, auto& w) { in.rotationPrefix = w; }},
        {"Mod folder \"%1\"", "folder name", [](auto& in, auto& w) { in.modFolder = w; }, true},
        {"CFG list, ticked file 1 (\"%1\")", "file name",
         [](auto& in, auto& w) { in.tickedCfgFiles[0] = w; }},
    };
    return all;
}

}  // namespace

// The console splits unquoted words at blanks and at bytes above 0x7F, ends commands at ';', starts
// comments at "//" and "/*"; the command line also splits at '+'. Every slot refuses every class.
TEST(ServerConfigWriter, UnquotedWordsAreOnlyPrintableAsciiThatStaysOneWord) {
    // Each class is one way a word could split, end a command or start a comment; commandLineOnly
    // marks '+', which splits only the command line.
    const struct {
        QString word;
        const char* fault;
        bool commandLineOnly;
    } classes[] = {
        {"a//b", "\"//\"", false},
        {"a/*b", "\"/*\"", false},
        {"//x", "\"//\"", false},
        {QString::fromUtf16(u"caf\u00e9"), "a character outside plain ASCII", false},
        {QString::fromUtf16(u"\u20ac"), "a character outside plain ASCII", false},
        {"a\x7f", "a tab or control character", false},
        {QString(QChar(0)), "a tab or control character", false},
        {"a\tb", "a tab or control character", false},
        {"a b", "a blank", false},
        {"a;b", "a ';'", false},
        {"a\"b", "a double quote", false},
        {"a\nb", "a line break", false},
        {"a+b", "a '+'", true},
    };
    // The unchanged input must build, so each refusal comes from the one word.
    ASSERT_TRUE(BuildServerConfig(EveryWordInput()).ok);
    for (const WordSlot& slot : WordSlots()) {
        for (const auto& c : classes) {
            // A fresh input for each slot and class, so earlier changes never carry over.
            TestConfigInput in = EveryWordInput();
            slot.set(in, c.word);
            const ServerConfigResult r = BuildServerConfig(in);
            // Only the mod folder and CFG file places hold "%1", so only they name the bad word in
            // their place text.
            const QString place = QString::fromLatin1(slot.place).arg(c.word);
            SCOPED_TRACE(place.toStdString() + " / " + c.fault);
            // A '+' outside the command line stays one word in the file, so that build must
            // succeed.
            if (c.commandLineOnly && !slot.commandLine) {
                EXPECT_TRUE(r.ok) << r.lastErrorText.toStdString();
                continue;
            }
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(
                r.lastErrorText,
                QStringLiteral("Configfile Error\n%1: the %2 holds %3, which would break its command in "
                               "the server configuration.")
                    .arg(place, QLatin1String(slot.field), QLatin1String(c.fault)));
            EXPECT_TRUE(r.serverConfig.isEmpty());
            EXPECT_TRUE(r.gameCommandLine.isEmpty());
        }
    }
}

// Words that stay one word are kept as typed; inside quotes ';', "//", "/*", '$', '+' and bytes above 0x7F
// are data, a NUL is not (the server stops reading the file there).
TEST(ServerConfigWriter, QuotedValuesKeepEverythingButQuotesLineBreaksAndNul) {
    // The cvar name holds '+', '/', '*' and '$' without a blank or "//", so it stays one word.
    TestConfigInput in = EveryWordInput();
    in.Server = {Row("set", "a+b/c*d$e", QString::fromUtf16(u"x ; set y 1 // z /* w $v + \u00e9"))};
    in.CommandLine[3] = Row("+set", "net_port", "27960 ; +quit // /* $x");
    in.Manual_Bots[0].name = QString::fromUtf16(u"^1S;a//r/*g$e \u00e9");
    const ServerConfigResult r = BuildServerConfig(in);
    ASSERT_TRUE(r.ok) << r.lastErrorText.toStdString();
    EXPECT_TRUE(Lines(r.serverConfig)
                    .contains(QString::fromUtf16(u"set a+b/c*d$e \"x ; set y 1 // z /* w $v + \u00e9\" ")));
    // 'é' is written as its code page 1252 byte 0xE9, inside the quotes that follow the bot's
    // other fields.
    EXPECT_TRUE(r.serverConfig.contains("addbot sarge 4 red 0 \"^1S;a//r/*g$e \xe9\""));
    // Inside quotes "+quit" stays part of the value and does not start a command of its own on the
    // command line.
    EXPECT_TRUE(r.gameCommandLine.endsWith("+set net_port \"27960 ; +quit // /* $x\" "));

    const struct {
        std::function<void(TestConfigInput&)> change;
        const char* place;
        const char* field;
    } nul[] = {
        {[](auto& in) { in.Server[0].value = QStringLiteral("a") + QChar(0) + "b"; }, "Server list, row 1",
         "value"},
        {[](auto& in) { in.CommandLine[0].value = QString(QChar(0)); }, "Command Line list, row 1", "value"},
        {[](auto& in) { in.Manual_Bots[0].name = QString(QChar(0)); }, "Bot list, row 1", "name"},
        {[](auto& in) { in.pb[0].value = QString(QChar(0)); }, "Punkbuster list, row 1", "value"},
    };
    // A NUL is refused in every quoted place, PunkBuster rows included, since PunkBuster is on in
    // this input.
    for (const auto& c : nul) {
        TestConfigInput bad = EveryWordInput();
        c.change(bad);
        const ServerConfigResult refused = BuildServerConfig(bad);
        EXPECT_FALSE(refused.ok) << c.place;
        EXPECT_EQ(refused.lastErrorText,
                  QStringLiteral("Configfile Error\n%1: the %2 holds a NUL character, which would break its "
                                 "command in the server configuration.")
                      .arg(QLatin1String(c.place), QLatin1String(c.field)));
        EXPECT_TRUE(refused.serverConfig.isEmpty()) << c.place;
    }
}

// The server reads 1,023 bytes of a line and runs the rest as a command of its own; its command line is
// cut at the same length, "+exec Tarvane.cfg " included.
TEST(ServerConfigWriter, LinesLongerThanTheServerReadsAreRefused) {
    // Builds the expected refusal for a place whose line would have the given byte count.
    const auto refusal = [](const QString& place, qsizetype bytes) {
        return QStringLiteral(
                   "Configfile Error\n%1: its line would be %2 bytes long; the server reads at most "
                   "1,023 bytes of a line and runs the rest as a command of its own.")
            .arg(place)
            .arg(bytes);
    };
    // Lengths of the fixed parts around the variable text.
    const qsizetype settingFrame = QStringLiteral("set sv_hostname \"\" ").size();
    // Each frame is the fixed text around the varied field, so a field of 1023 minus the frame
    // makes a line of exactly 1,023 bytes. For the Server row that is 19 + 1,004; for the bot it
    // is 23 + 1,000.
    const qsizetype botFrame = QStringLiteral("addbot sarge 4 red 0 \"\"").size();
    const qsizetype execFrame = QStringLiteral("exec ").size();
    // This frame covers the whole command line of EveryWordInput, "+exec Tarvane.cfg " included,
    // because the limit applies to all of it.
    const qsizetype commandLineFrame =
        QStringLiteral(
            "+set fs_game osp +set sv_cheats \"1\" +set sv_cheats \"0\" +set sv_punkbuster \"1\" "
            "+set net_port \"\" +exec Tarvane.cfg ")
            .size();
    const struct {
        const char* place;
        qsizetype frame;
        std::function<void(TestConfigInput&, const QString&)> set;
    } cases[] = {
        {"Server list, row 1", settingFrame, [](auto& in, auto& t) { in.Server[0].value = t; }},
        {"Bot list, row 1", botFrame, [](auto& in, auto& t) { in.Manual_Bots[0].name = t; }},
        {"CFG list, ticked file 1 (\"%1\")", execFrame, [](auto& in, auto& t) { in.tickedCfgFiles[0] = t; }},
        {"Command Line list, row 4", commandLineFrame,
         [](auto& in, auto& t) { in.CommandLine[3].value = t; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        TestConfigInput longest = EveryWordInput();
        // Exactly 1,023 bytes must still be accepted.
        c.set(longest, QString(1023 - c.frame, u'x'));
        EXPECT_TRUE(BuildServerConfig(longest).ok) << BuildServerConfig(longest).lastErrorText.toStdString();
        TestConfigInput tooLong = EveryWordInput();
        const QString text(1024 - c.frame, u'x');
        c.set(tooLong, text);
        const ServerConfigResult r = BuildServerConfig(tooLong);
        EXPECT_FALSE(r.ok);
        // One byte more is refused and the line counted as 1,024. The CFG place names the overlong
        // file name itself.
        EXPECT_EQ(r.lastErrorText, refusal(QString::fromLatin1(c.place).arg(text), 1024));
        EXPECT_TRUE(r.serverConfig.isEmpty());
        EXPECT_TRUE(r.gameCommandLine.isEmpty());
    }

    // The rotation line frames its map name with the limits and the chain.
    TestConfigInput map = EveryWordInput();
    // The rotation line for the second map is measured as built, and its name is padded so that
    // line grows to 1,024 bytes.
    const qsizetype mapLine = Lines(BuildServerConfig(map).serverConfig)
                                  .filter(QRegularExpression(QStringLiteral("^set d2 ")))
                                  .value(0)
                                  .size();
    map.Maps[1].map += QString(1024 - mapLine, u'x');
    EXPECT_EQ(BuildServerConfig(map).lastErrorText, refusal(QStringLiteral("Maps list, row 2"), 1024));

    // A web address too long for the banner.
    TestConfigInput address = EveryWordInput();
    address.webAddress = QString(2000, u'w');
    EXPECT_EQ(BuildServerConfig(address).lastErrorText, refusal(QStringLiteral("Line 5 of the file"), 2012));
}

// The server keeps 32 pieces of its command line; the exec of Tarvane.cfg must stay one of its own.
TEST(ServerConfigWriter, RefusesMoreCommandLineRowsThanTheServerReads) {
    TestConfigInput in = MinimalInput();
    // 29 enabled rows is the most that fits. The commented row put first is not counted, but it
    // takes up a row number.
    for (int i = 0; i < 29; ++i) in.CommandLine.push_back(Row("+set", QStringLiteral("v%1").arg(i), "1"));
    in.CommandLine.insert(in.CommandLine.begin(), Row("//", "off", "not counted"));
    const ServerConfigResult fits = BuildServerConfig(in);
    ASSERT_TRUE(fits.ok) << fits.lastErrorText.toStdString();
    EXPECT_TRUE(fits.gameCommandLine.endsWith(QStringLiteral("+set v28 \"1\" ")));
    // A 30th enabled row is refused. Counting the commented first row, it is row 31 of the list,
    // and the refusal empties both outputs.
    in.CommandLine.push_back(Row("+set", "v29", "1"));
    const ServerConfigResult r = BuildServerConfig(in);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.lastErrorText,
              QStringLiteral("Configfile Error\nCommand Line list, row 31: the server reads at "
                             "most 29 commands of the Command Line list."));
    EXPECT_TRUE(r.serverConfig.isEmpty());
    EXPECT_TRUE(r.gameCommandLine.isEmpty());
}

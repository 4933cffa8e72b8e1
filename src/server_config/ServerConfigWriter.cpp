#include "server_config/ServerConfigWriter.h"

#include <QDir>

#include "platform/TextFile.h"
#include "records/RecordFields.h"

namespace {

// Row numbers are 16-bit: a list of 32,767 rows or more overflows the count.
constexpr size_t kMaxListRows = 32766;

const QString kBaseGameFolder = QStringLiteral("baseq3");
const QString kCommentType = QStringLiteral("//");

bool IsEnabled(const SettingRow& row) { return row.setType != kCommentType; }

void AppendSettingLine(QString& text, const SettingRow& row) {
    text.reserve(text.size() + row.setType.size() + row.cvar.size() + row.value.size() + 5);
    text += row.setType;
    text += u' ';
    text += row.cvar.toLower();
    text += QLatin1String(" \"");
    text += row.value;
    text += QLatin1String("\" ");
}

// The server reads at most this many bytes of a script line (and of its whole command line); the rest of a
// longer line would run as a command of its own.
constexpr qsizetype kMaxLineBytes = 1023;
constexpr int kMaxCommandLineRows = 29;

// Why a text cannot stand inside a double-quoted value, or empty when it can. Inside quotes the console
// keeps ';', "//", '$' and bytes above 0x7F as data; a NUL ends the whole file for it.
QString QuotedValueFault(const QString& text) {
    for (QChar c : text) {
        if (c == u'"') return QStringLiteral("a double quote");
        if (c == u'\r' || c == u'\n') return QStringLiteral("a line break");
        if (c.unicode() == 0) return QStringLiteral("a NUL character");
        // The file is code page 1252: such a character would reach the server as '?'.
        if (!IsCp1252Encodable(QString(c)))
            return QStringLiteral("the character \"%1\", which code page 1252 lacks").arg(c);
    }
    return {};
}

// Where an unquoted word stands: the game command line also splits at every '+'.
enum class WordPlace { Script, CommandLine };

// Why a text cannot stand as one unquoted word, or empty when it can. Outside quotes the console splits
// words at blanks and at every byte above 0x7F, ends commands at ';' and line ends, and starts comments
// at "//" and "/*": only printable ASCII without those stays one word.
QString WordFault(const QString& text, WordPlace where = WordPlace::Script) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'"') return QStringLiteral("a double quote");
        if (c == u'\r' || c == u'\n') return QStringLiteral("a line break");
        if (c == u';') return QStringLiteral("a ';'");
        if (c == u' ') return QStringLiteral("a blank");
        if (c < 0x20 || c == 0x7f) return QStringLiteral("a tab or control character");
        if (c > 0x7f) return QStringLiteral("a character outside plain ASCII");
        if (c == u'+' && where == WordPlace::CommandLine) return QStringLiteral("a '+'");
        if (c == u'/' && i + 1 < text.size() && (text[i + 1] == u'/' || text[i + 1] == u'*'))
            return QStringLiteral("\"/%1\"").arg(text[i + 1]);
    }
    return {};
}

// Where a refused text stands; formatted only when a refusal is made.
struct Place {
    QString list;  // a list's name, or the whole text when row is 0
    size_t row = 0;
    QString Text() const { return row ? QStringLiteral("%1 list, row %2").arg(list).arg(row) : list; }
};

Place RowPlace(const QString& list, size_t index) { return {list, index + 1}; }

// Collects the script text and the first refusal.
class ScriptBuilder {
  public:
    QString text;
    QString refusal;

    bool Refused() const { return !refusal.isEmpty(); }

    // A line of fixed text; its place is its line number.
    bool Line(const QString& s) { return Line(s, {QStringLiteral("Line %1 of the file").arg(lines_ + 1)}); }
    // A line made from a row; refused when the server would cut it.
    bool Line(const QString& s, const Place& place) {
        if (!CheckLength(s.size(), place)) return false;
        text += s;
        text += QLatin1String("\r\n");
        ++lines_;
        return true;
    }

    // The checks record the first refusal only, so the message names the first bad row.
    bool CheckQuoted(const QString& value, const Place& place, const char* field) {
        return Check(QuotedValueFault(value), place, field);
    }
    bool CheckWord(const QString& word, const Place& place, const char* field,
                   WordPlace where = WordPlace::Script) {
        return Check(WordFault(word, where), place, field);
    }

    // A row of the game command line: its set type starts the command with one '+'.
    bool CheckCommandLineRow(const SettingRow& row, const Place& place) {
        // Without its '+' the row would run as more words of the command before it.
        if (!row.setType.startsWith(u'+')) return Check(QStringLiteral("no leading '+'"), place, "set type");
        return CheckWord(row.setType.mid(1), place, "set type", WordPlace::CommandLine) &&
               CheckWord(row.cvar, place, "cvar name", WordPlace::CommandLine) &&
               CheckQuoted(row.value, place, "value");
    }

    // A word its command cannot do without: "map" with no name stops the rotation, "addbot" with no model
    // adds no bot.
    bool CheckRequired(const QString& word, const Place& place, const char* field, const QString& command) {
        if (!word.isEmpty()) return true;
        if (!Refused())
            refusal = kConfigfileErrorText + u'\n' +
                      QStringLiteral(
                          "%1: the %2 is empty, and its \"%3\" command in the server configuration "
                          "needs one.")
                          .arg(place.Text(), QLatin1String(field), command);
        return false;
    }

    // Tarvane.cfg executing itself (or pbsv.cfg) would run over and over until the server gives up.
    bool CheckExecTarget(const QString& file, const Place& place) {
        if (!IsGeneratedConfigFileName(file)) return true;
        if (!Refused())
            refusal = kConfigfileErrorText + u'\n' +
                      QStringLiteral(
                          "%1: Tarvane writes this file itself, so the server configuration may not "
                          "execute it.")
                          .arg(place.Text());
        return false;
    }

    bool CheckLength(qsizetype bytes, const Place& place) {
        if (bytes <= kMaxLineBytes) return true;
        if (!Refused())
            refusal = kConfigfileErrorText + u'\n' +
                      QStringLiteral(
                          "%1: its line would be %2 bytes long; the server reads at most 1,023 bytes "
                          "of a line and runs the rest as a command of its own.")
                          .arg(place.Text())
                          .arg(bytes);
        return false;
    }

  private:
    bool Check(const QString& fault, const Place& place, const char* field) {
        if (fault.isEmpty()) return true;
        if (!Refused())
            refusal = kConfigfileErrorText + u'\n' +
                      QStringLiteral(
                          "%1: the %2 holds %3, which would break its command in the server "
                          "configuration.")
                          .arg(place.Text(), QLatin1String(field), fault);
        return false;
    }

    int lines_ = 0;
};

// Removes blanks, and only blanks, from both ends.
QString TrimBlanksOnly(const QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && text[start] == u' ') ++start;
    while (end > start && text[end - 1] == u' ') --end;
    return text.mid(start, end - start);
}

// The text a field takes in the server configuration; `made` holds it where it is not the field itself.
template <typename Row>
const QString& ConfigText(const Row& row, const RecordField<Row>& f, QString&) {
    return row.*f.member;
}
const QString& ConfigText(const BotEntry& bot, const RecordField<BotEntry>& f, QString& made) {
    if (f.member == &BotEntry::model) return made = TrimBlanksOnly(bot.model);
    if (f.member == &BotEntry::skill) return made = SkillLevelNumber(bot.skill);
    return bot.*f.member;
}

// Checks the fields the configuration takes, in the order of the row's table, up to the first refusal;
// `command` is the one that cannot do without the row's required word.
template <typename Row>
bool CheckRowFields(ScriptBuilder& out, const Row& row, const Place& place, const QString& command = {}) {
    QString made;
    for (const RecordField<Row>& f : RecordTable<Row>::kFields) {
        const QString& text = ConfigText(row, f, made);
        bool ok = true;
        switch (f.config) {
            case ConfigPart::None:
                break;
            case ConfigPart::Word:
                ok = out.CheckWord(text, place, f.name);
                break;
            case ConfigPart::RequiredWord:
                ok = out.CheckRequired(text, place, f.name, command) && out.CheckWord(text, place, f.name);
                break;
            case ConfigPart::Quoted:
                ok = out.CheckQuoted(text, place, f.name);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

QString PadRight(QString text, qsizetype length) {
    if (text.size() < length) text += QString(length - text.size(), u' ');
    return text;
}

void WriteBanner(ScriptBuilder& out, const QString& webAddress) {
    const QString rule = QStringLiteral("//") + QString(51, u'-') + QStringLiteral(">>");
    const QString empty = QStringLiteral("//") + QString(51, u' ') + QStringLiteral(">>");
    out.Line(rule);
    out.Line(empty);
    out.Line(QStringLiteral("//    Made With Tarvane Quake3 Server Creator        >>"));
    out.Line(QStringLiteral("//                for Quake 3 Arena                  >>"));
    out.Line(PadRight(QStringLiteral("//") + QString(8, u' ') + webAddress, 53) + QStringLiteral(">>"));
    out.Line(QStringLiteral("//             Thanks for use Tarvane                >>"));
    out.Line(empty);
    out.Line(rule);
    out.Line(QString());
}

// Opening marker, the enabled rows, closing marker, empty line.
bool WriteSettingSection(ScriptBuilder& out, const QString& section, const QString& list,
                         const RowStore<SettingRow>& rows) {
    out.Line(SectionMarkerLine(section, false));
    for (size_t i = 0; i < rows.size(); ++i) {
        const SettingRow row = rows[i];
        if (!IsEnabled(row)) continue;
        const Place place = RowPlace(list, i);
        if (!CheckRowFields(out, row, place) || !out.Line(SettingLine(row), place)) return false;
    }
    out.Line(SectionMarkerLine(section, true));
    out.Line(QString());
    return true;
}

QString MapRotationLine(const RotationEntry& map, const QString& prefix, size_t index, size_t count,
                        const QString& mapCommandWord) {
    const size_t next = index + 1 == count ? 1 : index + 2;
    QString line = QStringLiteral("set ") + prefix + QString::number(index + 1) + QStringLiteral(" \"");
    line += GameTypeClause(map.gametype);
    line += QStringLiteral("set capturelimit ") + map.capturelimit + QStringLiteral(" ; ");
    line += QStringLiteral("set timelimit ") + map.timelimit + QStringLiteral(" ; ");
    line += QStringLiteral("set fraglimit ") + map.fraglimit + QStringLiteral(" ; ");
    line += mapCommandWord + map.map + QStringLiteral(" ; ");
    line += QStringLiteral("set nextmap vstr ") + prefix + QString::number(next) + u'"';
    return line;
}

// The server reads addbot's words by position: an empty one is written as "" so the words after it (the
// delay, the name) keep their places.
QString PositionalWord(const QString& word) { return word.isEmpty() ? QStringLiteral("\"\"") : word; }

QString AddBotLine(const BotEntry& bot) {
    return QStringLiteral("addbot ") + PositionalWord(TrimBlanksOnly(bot.model)) + u' ' +
           PositionalWord(SkillLevelNumber(bot.skill)) + u' ' + PositionalWord(bot.team) + u' ' +
           PositionalWord(bot.delay) + QStringLiteral(" \"") + bot.name + u'"';
}

void WriteOnScreenInfo(ScriptBuilder& out, const QString& webAddress) {
    const QString rule = QStringLiteral("^2") + QString(55, u'=');
    const QString echoes[] = {
        rule,
        QStringLiteral("^2*      Made With Tarvane Quake3 Server Creator        *"),
        QStringLiteral("^2*                  for Quake 3 Arena                  *"),
        PadRight(QStringLiteral("^2*") + QString(10, u' ') + webAddress, 56) + u'*',
        rule,
        QStringLiteral("^2*              Thanks for using Tarvane               *"),
        rule,
    };
    out.Line(SectionMarkerLine(QStringLiteral("ON SCREEN INFO"), false));
    out.Line(QStringLiteral("wait 60"));
    for (const QString& echo : echoes) out.Line(QStringLiteral("echo \"") + echo + u'"');
    out.Line(SectionMarkerLine(QStringLiteral("ON SCREEN INFO"), true));
}

ServerConfigResult Refuse(const QString& text) {
    ServerConfigResult r;
    r.lastErrorText = text;
    return r;
}

}  // namespace

QString SettingLine(const SettingRow& row) {
    QString line;
    AppendSettingLine(line, row);
    return line;
}

QString SkillLevelNumber(const QString& skill) {
    static const QString kSkills[] = {QStringLiteral("I Can Win"), QStringLiteral("Bring It On"),
                                      QStringLiteral("Hurt Me Plenty"), QStringLiteral("Hardcore"),
                                      QStringLiteral("Nightmare!")};
    for (int i = 0; i < 5; ++i)
        if (skill == kSkills[i]) return QString::number(i + 1);
    return skill;
}

QString GameTypeClause(const QString& gameType) {
    // The server's own g_gametype numbers. They follow the map picker's list (position 0 is "Don't use in
    // map rotation") except for "FFA": the server's free-for-all is 0, and 2 is its single-player mode.
    static const struct {
        const char* text;
        int number;
    } kTypes[] = {{"Tournament", 1},   {"FFA", 0},      {"Team", 3},     {"CTF", 4},
                  {"One Flag CTF", 5}, {"Overload", 6}, {"Harvester", 7}};
    for (const auto& type : kTypes)
        if (gameType == QLatin1String(type.text))
            return QStringLiteral("set g_gametype %1 ; ").arg(type.number);
    return {};
}

QString SectionMarkerLine(const QString& section, bool closing) {
    QString line = QStringLiteral("//---[") + (closing ? QStringLiteral("END ") : QString()) + section + u']';
    return line.leftJustified(53, u'-') + QStringLiteral(">>");
}

ServerConfigResult BuildServerConfig(const ServerConfigInput& in) {
    if (!in.modFolder) return Refuse(kConfigfileErrorText);
    bool overfull = false;
    ForEachCategory(in.rows, [&overfull](Category, const auto& list) {
        if (RowsAt(list).size() > kMaxListRows) overfull = true;
    });
    if (overfull) return Refuse(kConfigfileErrorText);
    const RowStore<RotationEntry>& maps = RowsAt(in.rows.Maps);
    const RowStore<BotEntry>& bots = RowsAt(in.rows.Manual_Bots);
    const RowStore<SettingRow>& commandLineRows = RowsAt(in.rows.CommandLine);

    ScriptBuilder out;
    // The tag decides whether this is the base game; the command line names the folder as it is on disk.
    const QString& modTag = *in.modFolder;
    const QString modFolder = in.modFolderName.isEmpty() ? modTag : in.modFolderName;
    const Place modPlace{QStringLiteral("Mod folder \"%1\"").arg(modFolder)};
    if (!out.CheckWord(modFolder, modPlace, "folder name", WordPlace::CommandLine) ||
        !out.CheckWord(in.rotationPrefix, {QStringLiteral("Option \"Letter for map rotation\"")}, "letter"))
        return Refuse(out.refusal);

    // Command line; the sv_cheats and sv_punkbuster rows among its enabled rows steer the rest.
    // The server joins its arguments into one line, "+exec Tarvane.cfg " at its end, and cuts it there.
    const qsizetype execLength = QStringLiteral("+exec %1 ").arg(kServerConfigFileName).size();
    QString commandLine = QStringLiteral("+set fs_game");
    if (modTag != kBaseGameFolder) commandLine += u' ' + modFolder;
    commandLine += u' ';
    if (!out.CheckLength(commandLine.size() + execLength, modPlace)) return Refuse(out.refusal);
    QString mapCommandWord;
    bool punkBuster = false;
    quint16 serverPort = kDefaultServerPort;
    int commands = 0;
    for (size_t i = 0; i < commandLineRows.size(); ++i) {
        const SettingRow row = commandLineRows[i];
        if (!IsEnabled(row)) continue;
        const Place place = RowPlace(QStringLiteral("Command Line"), i);
        // The server keeps 32 pieces of its command line: the empty one before the first '+', the fs_game
        // setting, the rows and the exec of Tarvane.cfg. More would join the exec to the last piece.
        if (++commands > kMaxCommandLineRows)
            return Refuse(kConfigfileErrorText + u'\n' +
                          QStringLiteral("%1: the server reads at most %2 commands of the Command Line list.")
                              .arg(place.Text())
                              .arg(kMaxCommandLineRows));
        if (!out.CheckCommandLineRow(row, place)) return Refuse(out.refusal);
        const QString cvar = row.cvar.toLower();
        if (cvar == QLatin1String("sv_cheats"))
            mapCommandWord =
                row.value == QLatin1String("1") ? QStringLiteral("devmap ") : QStringLiteral("map ");
        commandLine += SettingLine(row);
        if (!out.CheckLength(commandLine.size() + execLength, place)) return Refuse(out.refusal);
        if (cvar == QLatin1String("sv_punkbuster") && row.value == QLatin1String("1")) punkBuster = true;
        if (cvar == QLatin1String("net_port")) {
            bool isNumber = false;
            const int port = row.value.trimmed().toInt(&isNumber);
            serverPort = isNumber && port >= 1 && port <= 65535 ? static_cast<quint16>(port) : 0;
        }
    }
    // Without an sv_cheats row the rotation still needs a command that loads the map.
    if (mapCommandWord.isEmpty()) mapCommandWord = QStringLiteral("map ");

    QByteArray punkBusterConfig;
    if (punkBuster) {
        ScriptBuilder pb;
        pb.Line(QStringLiteral(";Generated by Tarvane"));
        const RowStore<SettingRow>& pbRows = RowsAt(in.rows.pb);
        for (size_t i = 0; i < pbRows.size(); ++i) {
            const SettingRow row = pbRows[i];
            if (!IsEnabled(row)) continue;
            const Place place = RowPlace(QStringLiteral("Punkbuster"), i);
            if (!CheckRowFields(pb, row, place) || !pb.Line(SettingLine(row), place))
                return Refuse(pb.refusal);
        }
        punkBusterConfig = EncodeCp1252(pb.text);
    }

    WriteBanner(out, in.webAddress);
    if (out.Refused()) return Refuse(out.refusal);
    if (in.commandLineComment) {
        out.Line(SectionMarkerLine(QStringLiteral("COMMANDLINE"), false));
        // A comment line the server cuts would run its rest.
        if (!out.Line(QStringLiteral("// ") + commandLine + QStringLiteral("+exec ") + kServerConfigFileName,
                      {QStringLiteral("Command Line list")}))
            return Refuse(out.refusal);
        out.Line(SectionMarkerLine(QStringLiteral("COMMANDLINE"), true));
        out.Line(QString());
    }
    if (!WriteSettingSection(out, QStringLiteral("SERVER"), QStringLiteral("Server"),
                             RowsAt(in.rows.Server)) ||
        !WriteSettingSection(out, QStringLiteral("NETWORK"), QStringLiteral("Network"),
                             RowsAt(in.rows.Network)) ||
        !WriteSettingSection(out, QStringLiteral("GAME"), QStringLiteral("Game"), RowsAt(in.rows.Game)) ||
        !WriteSettingSection(out, QStringLiteral("BOTS"), QStringLiteral("Bot settings"),
                             RowsAt(in.rows.Bots_Settings)) ||
        !WriteSettingSection(out, QStringLiteral("MODS"), QStringLiteral("MOD"), RowsAt(in.rows.Q3Mod)) ||
        !WriteSettingSection(out, QStringLiteral("INFO"), QStringLiteral("Info"), RowsAt(in.rows.Info)))
        return Refuse(out.refusal);

    ServerConfigResult result;
    result.gameCommandLine = commandLine;
    result.punkBuster = punkBuster;
    result.serverPort = serverPort;
    result.punkBusterConfig = punkBusterConfig;

    out.Line(SectionMarkerLine(QStringLiteral("MAPS"), false));
    if (maps.empty()) {
        result.serverConfig = EncodeCp1252(out.text);
        result.lastErrorText = kAddMapsFirstText;
        result.showMapsTab = true;
        return result;
    }
    for (size_t i = 0; i < maps.size(); ++i) {
        const RotationEntry map = maps[i];
        const Place place = RowPlace(QStringLiteral("Maps"), i);
        if (!CheckRowFields(out, map, place, mapCommandWord.trimmed()) ||
            !out.Line(MapRotationLine(map, in.rotationPrefix, i, maps.size(), mapCommandWord), place))
            return Refuse(out.refusal);
    }
    out.Line(QStringLiteral("vstr ") + in.rotationPrefix + u'1');
    out.Line(SectionMarkerLine(QStringLiteral("MAPS"), true));
    out.Line(QString());

    out.Line(SectionMarkerLine(QStringLiteral("ADDBOTS"), false));
    for (size_t i = 0; i < bots.size(); ++i) {
        const BotEntry bot = bots[i];
        const Place place = RowPlace(QStringLiteral("Bot"), i);
        if (!CheckRowFields(out, bot, place, QStringLiteral("addbot")) || !out.Line(AddBotLine(bot), place))
            return Refuse(out.refusal);
    }
    out.Line(SectionMarkerLine(QStringLiteral("ADDBOTS"), true));
    out.Line(QString());

    out.Line(SectionMarkerLine(QStringLiteral("EXECUTE CFG FILE"), false));
    for (qsizetype i = 0; i < in.tickedCfgFiles.size(); ++i) {
        const QString& file = in.tickedCfgFiles[i];
        const Place place{QStringLiteral("CFG list, ticked file %1 (\"%2\")").arg(i + 1).arg(file)};
        if (!out.CheckWord(file, place, "file name") || !out.CheckExecTarget(file, place) ||
            !out.Line(QStringLiteral("exec ") + file, place))
            return Refuse(out.refusal);
    }
    out.Line(SectionMarkerLine(QStringLiteral("EXECUTE CFG FILE"), true));
    out.Line(QString());

    WriteOnScreenInfo(out, in.webAddress);
    // Only the fixed lines are left to check: the banner and the echoes frame the web address.
    if (out.Refused()) return Refuse(out.refusal);

    result.serverConfig = EncodeCp1252(out.text);
    result.ok = true;
    return result;
}

bool WriteServerConfigFiles(const QString& folder, const ServerConfigResult& result, QString* errorText) {
    // Both files are swapped in together, so a failed Tarvane.cfg never leaves a new pbsv.cfg beside an old
    // one.
    const QDir dir(folder);
    QList<QPair<QString, QByteArray>> files;
    if (result.punkBuster) files.append({dir.filePath(kPunkBusterConfigFileName), result.punkBusterConfig});
    if (!result.serverConfig.isEmpty())
        files.append({dir.filePath(kServerConfigFileName), result.serverConfig});
    QString systemText;
    if (!WriteFilesAtomically(files, &systemText)) {
        if (errorText) *errorText = kConfigfileErrorText + QStringLiteral("\n") + systemText;
        return false;
    }
    return true;
}

#include "server_config/ServerConfigWriter.h"

#include <QDir>

#include "platform/TextFile.h"

namespace {

// Row numbers are 16-bit: a list of 32,767 rows or more overflows the count.
constexpr size_t kMaxListRows = 32766;

const QString kBaseGameFolder = QStringLiteral("baseq3");
const QString kCommentType = QStringLiteral("//");

bool IsEnabled(const SettingRow& row) { return row.setType != kCommentType; }

void AppendSettingLine(QString& text, const SettingRow& row) {
    text += row.setType;
    text += u' ';
    text += row.cvar.toLower();
    text += QLatin1String(" \"");
    text += row.value;
    text += QLatin1String("\" ");
}

// Why a text cannot stand inside a double-quoted value, or empty when it can.
QString QuotedValueFault(const QString& text) {
    for (QChar c : text) {
        if (c == u'"') return QStringLiteral("a double quote");
        if (c == u'\r' || c == u'\n') return QStringLiteral("a line break");
    }
    return {};
}

// Why a text cannot stand as one unquoted word of a command, or empty when it can. The console splits
// words at every character up to the blank and commands at ';' and line ends.
QString WordFault(const QString& text) {
    for (QChar c : text) {
        if (c == u'"') return QStringLiteral("a double quote");
        if (c == u'\r' || c == u'\n') return QStringLiteral("a line break");
        if (c == u';') return QStringLiteral("a ';'");
        if (c == u' ') return QStringLiteral("a blank");
        if (c.unicode() < 0x20) return QStringLiteral("a tab or control character");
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

    void Line(const QString& s) {
        text += s;
        text += QLatin1String("\r\n");
    }

    // The checks record the first refusal only, so the message names the first bad row.
    bool CheckQuoted(const QString& value, const Place& place, const char* field) {
        return Check(QuotedValueFault(value), place, field);
    }
    bool CheckWord(const QString& word, const Place& place, const char* field) {
        return Check(WordFault(word), place, field);
    }

    bool CheckSettingRow(const SettingRow& row, const Place& place) {
        return CheckWord(row.setType, place, "set type") && CheckWord(row.cvar, place, "cvar name") &&
               CheckQuoted(row.value, place, "value");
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
};

// Removes blanks, and only blanks, from both ends.
QString TrimBlanksOnly(const QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && text[start] == u' ') ++start;
    while (end > start && text[end - 1] == u' ') --end;
    return text.mid(start, end - start);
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
                         const std::vector<SettingRow>& rows) {
    out.Line(SectionMarkerLine(section, false));
    for (size_t i = 0; i < rows.size(); ++i) {
        const SettingRow& row = rows[i];
        if (!IsEnabled(row)) continue;
        if (!out.CheckSettingRow(row, RowPlace(list, i))) return false;
        AppendSettingLine(out.text, row);
        out.text += QLatin1String("\r\n");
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

QString AddBotLine(const BotEntry& bot) {
    // An empty argument is written as "": left out, it would shift the name into the team's place.
    auto argument = [](const QString& word) { return word.isEmpty() ? QStringLiteral("\"\"") : word; };
    return QStringLiteral("addbot ") + TrimBlanksOnly(bot.model) + u' ' + argument(SkillLevelNumber(bot.skill)) +
           u' ' + argument(bot.team) + u' ' + argument(bot.delay) + QStringLiteral(" \"") + bot.name + u'"';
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
    const std::vector<SettingRow>* settingLists[] = {
        &in.commandLine, &in.server, &in.network, &in.game, &in.q3Mod, &in.botsSettings, &in.pb, &in.info};
    for (const auto* list : settingLists)
        if (list->size() > kMaxListRows) return Refuse(kConfigfileErrorText);
    if (in.maps.size() > kMaxListRows || in.manualBots.size() > kMaxListRows)
        return Refuse(kConfigfileErrorText);

    ScriptBuilder out;
    const QString& modFolder = *in.modFolder;
    if (!out.CheckWord(modFolder, {QStringLiteral("Mod folder \"%1\"").arg(modFolder)}, "folder name") ||
        !out.CheckWord(in.rotationPrefix, {QStringLiteral("Option \"Letter for map rotation\"")}, "letter"))
        return Refuse(out.refusal);

    // Command line; the sv_cheats and sv_punkbuster rows among its enabled rows steer the rest.
    QString commandLine = QStringLiteral("+set fs_game");
    if (modFolder != kBaseGameFolder) commandLine += u' ' + modFolder;
    commandLine += u' ';
    QString mapCommandWord;
    bool punkBuster = false;
    for (size_t i = 0; i < in.commandLine.size(); ++i) {
        const SettingRow& row = in.commandLine[i];
        if (!IsEnabled(row)) continue;
        if (!out.CheckSettingRow(row, RowPlace(QStringLiteral("Command Line"), i)))
            return Refuse(out.refusal);
        const QString cvar = row.cvar.toLower();
        if (cvar == QLatin1String("sv_cheats"))
            mapCommandWord =
                row.value == QLatin1String("1") ? QStringLiteral("devmap ") : QStringLiteral("map ");
        commandLine += SettingLine(row);
        if (cvar == QLatin1String("sv_punkbuster") && row.value == QLatin1String("1")) punkBuster = true;
    }
    // Without an sv_cheats row the rotation still needs a command that loads the map.
    if (mapCommandWord.isEmpty()) mapCommandWord = QStringLiteral("map ");

    QByteArray punkBusterConfig;
    if (punkBuster) {
        ScriptBuilder pb;
        pb.Line(QStringLiteral(";Generated by Tarvane"));
        for (size_t i = 0; i < in.pb.size(); ++i) {
            const SettingRow& row = in.pb[i];
            if (!IsEnabled(row)) continue;
            if (!pb.CheckSettingRow(row, RowPlace(QStringLiteral("Punkbuster"), i)))
                return Refuse(pb.refusal);
            pb.Line(SettingLine(row));
        }
        punkBusterConfig = EncodeCp1252(pb.text);
    }

    WriteBanner(out, in.webAddress);
    if (in.commandLineComment) {
        out.Line(SectionMarkerLine(QStringLiteral("COMMANDLINE"), false));
        out.Line(QStringLiteral("// ") + commandLine + QStringLiteral("+exec ") + kServerConfigFileName);
        out.Line(SectionMarkerLine(QStringLiteral("COMMANDLINE"), true));
        out.Line(QString());
    }
    if (!WriteSettingSection(out, QStringLiteral("SERVER"), QStringLiteral("Server"), in.server) ||
        !WriteSettingSection(out, QStringLiteral("NETWORK"), QStringLiteral("Network"), in.network) ||
        !WriteSettingSection(out, QStringLiteral("GAME"), QStringLiteral("Game"), in.game) ||
        !WriteSettingSection(out, QStringLiteral("BOTS"), QStringLiteral("Bot settings"), in.botsSettings) ||
        !WriteSettingSection(out, QStringLiteral("MODS"), QStringLiteral("MOD"), in.q3Mod) ||
        !WriteSettingSection(out, QStringLiteral("INFO"), QStringLiteral("Info"), in.info))
        return Refuse(out.refusal);

    ServerConfigResult result;
    result.gameCommandLine = commandLine;
    result.punkBuster = punkBuster;
    result.punkBusterConfig = punkBusterConfig;

    out.Line(SectionMarkerLine(QStringLiteral("MAPS"), false));
    if (in.maps.empty()) {
        result.serverConfig = EncodeCp1252(out.text);
        result.lastErrorText = kAddMapsFirstText;
        result.showMapsTab = true;
        return result;
    }
    for (size_t i = 0; i < in.maps.size(); ++i) {
        const RotationEntry& map = in.maps[i];
        const Place place = RowPlace(QStringLiteral("Maps"), i);
        if (!out.CheckWord(map.map, place, "map name") || !out.CheckWord(map.timelimit, place, "timelimit") ||
            !out.CheckWord(map.fraglimit, place, "fraglimit") ||
            !out.CheckWord(map.capturelimit, place, "capturelimit"))
            return Refuse(out.refusal);
        out.Line(MapRotationLine(map, in.rotationPrefix, i, in.maps.size(), mapCommandWord));
    }
    out.Line(QStringLiteral("vstr ") + in.rotationPrefix + u'1');
    out.Line(SectionMarkerLine(QStringLiteral("MAPS"), true));
    out.Line(QString());

    out.Line(SectionMarkerLine(QStringLiteral("ADDBOTS"), false));
    for (size_t i = 0; i < in.manualBots.size(); ++i) {
        const BotEntry& bot = in.manualBots[i];
        const Place place = RowPlace(QStringLiteral("Bot"), i);
        if (!out.CheckQuoted(bot.name, place, "name") ||
            !out.CheckWord(TrimBlanksOnly(bot.model), place, "model") ||
            !out.CheckWord(SkillLevelNumber(bot.skill), place, "skill") ||
            !out.CheckWord(bot.team, place, "team") || !out.CheckWord(bot.delay, place, "delay"))
            return Refuse(out.refusal);
        out.Line(AddBotLine(bot));
    }
    out.Line(SectionMarkerLine(QStringLiteral("ADDBOTS"), true));
    out.Line(QString());

    out.Line(SectionMarkerLine(QStringLiteral("EXECUTE CFG FILE"), false));
    for (qsizetype i = 0; i < in.tickedCfgFiles.size(); ++i) {
        const QString& file = in.tickedCfgFiles[i];
        if (!out.CheckWord(file, {QStringLiteral("CFG list, ticked file %1 (\"%2\")").arg(i + 1).arg(file)},
                           "file name"))
            return Refuse(out.refusal);
        out.Line(QStringLiteral("exec ") + file);
    }
    out.Line(SectionMarkerLine(QStringLiteral("EXECUTE CFG FILE"), true));
    out.Line(QString());

    WriteOnScreenInfo(out, in.webAddress);

    result.serverConfig = EncodeCp1252(out.text);
    result.ok = true;
    return result;
}

bool WriteServerConfigFiles(const QString& folder, const ServerConfigResult& result, QString* errorText) {
    // Both files are swapped in together, so a failed Tarvane.cfg never leaves a new pbsv.cfg beside an old one.
    const QDir dir(folder);
    QList<QPair<QString, QByteArray>> files;
    if (result.punkBuster) files.append({dir.filePath(kPunkBusterConfigFileName), result.punkBusterConfig});
    if (!result.serverConfig.isEmpty()) files.append({dir.filePath(kServerConfigFileName), result.serverConfig});
    QString systemText;
    if (!WriteFilesAtomically(files, &systemText)) {
        if (errorText) *errorText = kConfigfileErrorText + QStringLiteral("\n") + systemText;
        return false;
    }
    return true;
}

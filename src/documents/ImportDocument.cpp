/*
 * Makes new documents in the Data folder, either by copying a version 6 template or by converting
 * a picked source file to version 6. Both paths pick an unused random file name first, then read
 * the source, check that the Data folder exists, validate the content, and write the whole result
 * in one final step. The outcome is a MadeDocument marked Made, Refused (a content or naming
 * problem with text for the user) or Failed (a read or write error with a number). Conversion
 * keeps version 6 lines unchanged, maps older category rows to numbered codes through a prefix
 * table, and drops everything else. It then runs the document loader over the result, so nothing
 * the loader would stop in is ever written.
 */
#include "documents/ImportDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <chrono>
#include <cmath>
#include <vector>

#include "documents/ConfigDocument.h"
#include "platform/TextFile.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTemplateName = QStringLiteral("Default.tvx");
const QString kHeader6 = QStringLiteral("[Tarvane_6]");
const QString kHeader5 = QStringLiteral("[Tarvane_5]");
const QString kHeader4 = QStringLiteral("[Tarvane_4]");
const QString kMessagePrefix = QStringLiteral("Message");
// Error number reported by CheckDataFolder when the Data folder is not a directory.
constexpr int kDocErrPathNotFound = 76;

const QString kNoFreeNameText = QStringLiteral(
    "Can't make new config files, delete the file Menu.dat and delete all files in your data directory");
const QString kInvalidImportText = QStringLiteral("This is a invalid Tarvane config file");
const QString kVersion4Notice =
    QStringLiteral("You have to put the commandline items to the commandline tab");

QString TemplateMissingText() {
    return QStringLiteral("Error ") + kCrLf + QStringLiteral("The file ") + kTemplateName +
           QStringLiteral(" is not found in your Tarvane configs directory") + kCrLf +
           QStringLiteral("Reinstall tarvane");
}

QString TemplateInvalidText() {
    return QStringLiteral("The file ") + kTemplateName +
           QStringLiteral(" is not a valid Tarvane config file");
}

// Lines of the older versions. The section line of a category is tested before its row prefix,
// since the section line begins with the row prefix too.
struct LegacyPrefix {
    const char* section;
    const char* row;
    const char* code;
    bool inVersion4;
};

// Each entry's section line is checked before its row prefix, because the section line also begins
// with the row prefix. Example: "Server_Item3=abc" in a version 5 file becomes "0002", the field
// separator, then "abc".
constexpr LegacyPrefix kLegacyPrefixes[] = {
    {"Commandline_Items=", "Commandline_Items", "0001", false},
    {"Server_Items=", "Server_Item", "0002", true},
    {"Network_Items=", "Network_Item", "0003", true},
    {"Game_Items=", "Game_Item", "0004", true},
    {"MOD_Items=", "MOD_Item", "0005", true},
    {"Manual_Bots_Items=", "Manual_Bots_Item", "0006", true},
    {"Bots_Items=", "Bots_Item", "0007", true},
    {"Maps_Items=", "Maps_Item", "0008", true},
    {"PB_Items=", "PB_Item", "0009", false},
    {"Info_Items=", "Info_Item", "0010", true},
};

// An empty line counts as blank because the loop never runs. A tab is not a blank, so tab-only
// lines go on to prefix matching and are dropped there.
bool IsEmptyOrBlanks(const QString& line) {
    for (QChar c : line)
        if (c != u' ') return false;
    return true;
}

MadeDocument Refused(const QString& text) {
    MadeDocument d;
    d.status = MadeDocumentStatus::Refused;
    d.failureText = text;
    return d;
}

MadeDocument Failed(const QString& description, int number) {
    MadeDocument d;
    d.status = MadeDocumentStatus::Failed;
    d.errorSource = QStringLiteral("Tarvane");
    d.errorDescription = description;
    d.errorNumber = number;
    return d;
}

// The read has already failed here; checking for the file afterwards separates "not found" from
// every other read error.
MadeDocument ReadFailed(const QString& path, const QString& error) {
    if (!QFileInfo::exists(path))
        return Failed(QStringLiteral("File not found: ") + path, kDocErrFileNotFound);
    return Failed(QStringLiteral("Could not read the file %1: %2").arg(path, error), kDocErrFileAccess);
}

// The new file is created right after the source is opened, so a missing Data folder is reported
// before anything about the source's content.
std::optional<MadeDocument> CheckDataFolder(const QString& dataFolder) {
    if (QFileInfo(dataFolder).isDir()) return std::nullopt;
    return Failed(QStringLiteral("The data folder %1 does not exist").arg(dataFolder), kDocErrPathNotFound);
}

// Writes the new document. The atomic write leaves nothing behind when it fails.
std::optional<MadeDocument> WriteNewDocument(const QString& path, const QStringList& lines) {
    QString error;
    if (!WriteTextLines(path, lines, &error))
        return Failed(QStringLiteral("Could not write the file %1: %2").arg(path, error), kDocErrFileAccess);
    return std::nullopt;
}

}  // namespace

// The draw counter is static, so it is shared by every call in the process. The clock and the
// counter each fill two 32-bit seed words.
double ClockSeededRandom() {
    // Two draws within one clock tick must still differ, so the seed also counts the draws.
    static quint64 draws = 0;
    const auto now = static_cast<quint64>(std::chrono::system_clock::now().time_since_epoch().count());
    const quint64 n = ++draws;
    const quint32 seed[4] = {static_cast<quint32>(now), static_cast<quint32>(now >> 32),
                             static_cast<quint32>(n), static_cast<quint32>(n >> 32)};
    QRandomGenerator gen(seed, 4);
    return gen.generateDouble();
}

QString DocumentNameForDraw(double draw) {
    // Maps [0, 1) onto 1..1000000. Example: a draw of 0 gives Data1.tvx, and 0.4999995 gives
    // floor(500000.5), so Data500000.tvx.
    const auto number = static_cast<qint64>(std::floor(draw * 1000000.0 + 1.0));
    return QStringLiteral("Data") + QString::number(number) + QStringLiteral(".tvx");
}

FreeNameResult PickFreeDocumentName(const QString& dataFolder, const RandomSource& random) {
    FreeNameResult r;
    const QDir dir(dataFolder);
    // Tries at most kMaxDocumentNameCandidates draws; a candidate that already exists only costs
    // another draw. The existence test and the later write are separate steps.
    for (int i = 0; i < kMaxDocumentNameCandidates; ++i) {
        const QString candidate = DocumentNameForDraw(random());
        if (!QFileInfo::exists(dir.filePath(candidate))) {
            r.ok = true;
            r.name = candidate;
            return r;
        }
    }
    r.failureText = kNoFreeNameText;
    return r;
}

DocumentVersion DocumentVersionOf(const QString& firstLine) {
    // The comparison is exact, so trailing spaces or a different case make the header Invalid.
    if (firstLine == kHeader6) return DocumentVersion::V6;
    if (firstLine == kHeader5) return DocumentVersion::V5;
    if (firstLine == kHeader4) return DocumentVersion::V4;
    return DocumentVersion::Invalid;
}

std::optional<QString> ConvertLegacyLine(const QString& line, DocumentVersion version) {
    // Blank lines are kept as they are in both legacy versions.
    if (IsEmptyOrBlanks(line)) return line;
    for (const LegacyPrefix& p : kLegacyPrefixes) {
        // Version 4 skips the entries marked false, so those rows fall through to the end and are
        // dropped.
        if (version == DocumentVersion::V4 && !p.inVersion4) continue;
        if (line.startsWith(QLatin1String(p.section))) return std::nullopt;
        if (line.startsWith(QLatin1String(p.row))) {
            const qsizetype eq = line.indexOf(u'=');
            // The value is the text after the first '=', or the whole line when there is none.
            // Example: "MOD_Item2=x" becomes "0005", separator, "x".
            QString out = QLatin1String(p.code) + FieldSeparator + (eq < 0 ? line : line.mid(eq + 1));
            // Version 4 rows lack the bold mark: give them an empty one.
            if (version == DocumentVersion::V4) out += FieldSeparator;
            return out;
        }
    }
    // Lines that match no prefix are dropped.
    return std::nullopt;
}

ImportedDocument ConvertImportedDocument(const QStringList& sourceLines) {
    ImportedDocument r;
    // An empty source has no header and is treated like an unknown one.
    r.version = sourceLines.isEmpty() ? DocumentVersion::Invalid : DocumentVersionOf(sourceLines.first());
    if (r.version == DocumentVersion::Invalid) {
        r.failureText = kInvalidImportText;
        return r;
    }

    QStringList out;
    std::vector<int> sourceLineOf;  // 1-based source line of each output line
    out.reserve(sourceLines.size());
    sourceLineOf.reserve(sourceLines.size());
    out.append(kHeader6);
    sourceLineOf.push_back(1);
    for (qsizetype i = 1; i < sourceLines.size(); ++i) {
        const QString& line = sourceLines[i];
        // The last "Message" line wins. The line still goes through conversion: version 6 keeps
        // it, while legacy versions drop it because it matches no prefix.
        if (line.startsWith(kMessagePrefix)) r.message = line.mid(kMessagePrefix.size());
        std::optional<QString> converted = r.version == DocumentVersion::V6
                                               ? std::optional<QString>(line)
                                               : ConvertLegacyLine(line, r.version);
        if (!converted) {
            r.droppedLines.append(line);
            continue;
        }
        out.append(*converted);
        sourceLineOf.push_back(static_cast<int>(i) + 1);
    }

    // A document that the loader would stop in must not be made: the operator could open only part
    // of it, and the next save would lose the rest.
    ConfigDocumentData scratch;
    const ConfigLoadResult load = ParseConfigDocumentLines(out, scratch);
    if (!load.ok()) {
        r.refusedLineNumber = sourceLineOf[load.faultyLineNumber - 1];
        // A list longer than a save can write: refused with the load's text, which names the list.
        r.failureText =
            load.status == ConfigLoadStatus::Failed
                ? load.errorText
                : kInvalidImportText + kCrLf + kCrLf +
                      QStringLiteral("Line %1 cannot be read as a row:").arg(r.refusedLineNumber) + kCrLf +
                      sourceLines[r.refusedLineNumber - 1];
        // After a refusal the caller gets only the failure text and line number, with no partial
        // message or dropped list.
        r.message.reset();
        r.droppedLines.clear();
        return r;
    }

    // Only version 4 needs this notice; versions 5 and 6 leave it empty.
    if (r.version == DocumentVersion::V4) r.versionNotice = kVersion4Notice;
    r.lines = std::move(out);
    r.ok = true;
    return r;
}

MadeDocument NewDocumentFile(const QString& configsFolder, const QString& templateName,
                             const QString& dataFolder, const RandomSource& random,
                             const std::function<void()>& betweenLines) {
    // The order of checks decides which problem gets reported: free name, then Default.tvx, then
    // the read, then the Data folder, then the header.
    const FreeNameResult name = PickFreeDocumentName(dataFolder, random);
    if (!name.ok) return Refused(name.failureText);
    const QDir configs(configsFolder);
    // If Default.tvx is missing from the configs folder, the request is refused before any
    // template is read.
    if (!QFileInfo(configs.filePath(kTemplateName)).isFile()) return Refused(TemplateMissingText());

    const QString templatePath = configs.filePath(templateName);
    const TextReadResult source = ReadTextLines(templatePath);
    if (!source.ok) return ReadFailed(templatePath, source.error);
    if (auto failure = CheckDataFolder(dataFolder)) return *failure;
    // A template is copied, never converted, so it must already start with the exact version 6
    // header.
    if (source.lines.isEmpty() || source.lines.first() != kHeader6) return Refused(TemplateInvalidText());

    QStringList lines;
    lines.reserve(source.lines.size());
    lines.append(source.lines.first());
    for (qsizetype i = 1; i < source.lines.size(); ++i) {
        // Runs once per line after the first, before that line is appended. A 5-line template
        // triggers it 4 times.
        if (betweenLines) betweenLines();
        lines.append(source.lines[i]);
    }
    // This is the only step that creates a file; every earlier return leaves the Data folder
    // untouched.
    if (auto failure = WriteNewDocument(QDir(dataFolder).filePath(name.name), lines)) return *failure;

    MadeDocument d;
    d.status = MadeDocumentStatus::Made;
    d.fileName = name.name;
    d.nodeText = QStringLiteral(">>> New <<<");
    return d;
}

MadeDocument ImportDocumentFile(const QString& sourcePath, const QString& dataFolder,
                                const RandomSource& random) {
    // The file's name becomes the node's text, which Menu.dat must be able to keep.
    const QString nodeText = QFileInfo(sourcePath).fileName();
    if (const QString bad = FirstUnstorableCharacter(nodeText); !bad.isEmpty())
        return Refused(QStringLiteral("The file name holds %1, which Menu.dat cannot store; rename the file "
                                      "and open it again")
                           .arg(UnstorableCharacterText(bad)));
    const FreeNameResult name = PickFreeDocumentName(dataFolder, random);
    if (!name.ok) return Refused(name.failureText);

    const TextReadResult source = ReadTextLines(sourcePath);
    if (!source.ok) return ReadFailed(sourcePath, source.error);
    if (auto failure = CheckDataFolder(dataFolder)) return *failure;
    ImportedDocument converted = ConvertImportedDocument(source.lines);
    // A failed conversion is a Refused result, not a Failed one, and it carries the conversion's
    // failure text.
    if (!converted.ok) return Refused(converted.failureText);
    if (auto failure = WriteNewDocument(QDir(dataFolder).filePath(name.name), converted.lines))
        return *failure;

    MadeDocument d;
    d.status = MadeDocumentStatus::Made;
    d.fileName = name.name;
    d.nodeText = nodeText;
    d.message = std::move(converted.message);
    d.versionNotice = std::move(converted.versionNotice);
    return d;
}

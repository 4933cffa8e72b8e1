#pragma once
// Making documents in the Data folder: the free file name, the copy of the template and the import
// of a picked document, converting versions 4 and 5 to version 6 on the way. No widget code here:
// the File commands add the tree node and show the texts these functions return.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A number in [0, 1). The program's source reseeds from the clock before every draw; tests stub it.
using RandomSource = std::function<double()>;
double ClockSeededRandom();

// How many candidate names are tried before giving up.
inline constexpr int kMaxDocumentNameCandidates = 9999;

struct FreeNameResult {
    bool ok = false;
    QString name;         // "Data" + 1..1000000 + ".tvx"
    QString failureText;  // for LastErrorText when !ok
};
// Draws candidates until one names no file in dataFolder.
FreeNameResult PickFreeDocumentName(const QString& dataFolder,
                                    const RandomSource& random = ClockSeededRandom);
// The candidate name for one draw of the source.
QString DocumentNameForDraw(double draw);

enum class DocumentVersion { Invalid, V4, V5, V6 };
// Version of a document from its whole first line (exact, case-sensitive).
DocumentVersion DocumentVersionOf(const QString& firstLine);

// One line of a version 4 or 5 document in version 6 form; nullopt when the line is dropped.
std::optional<QString> ConvertLegacyLine(const QString& line, DocumentVersion version);

struct ImportedDocument {
    bool ok = false;
    DocumentVersion version = DocumentVersion::Invalid;
    QStringList lines;  // the version 6 document, "[Tarvane_6]" first; empty when !ok

    // Shown in an information box after the file is made, before the node is added: the text of the
    // last line that begins with "Message", from its eighth character on (may be empty).
    std::optional<QString> message;
    // Shown in an information box after the node is added; empty when there is none (versions 5, 6).
    QString versionNotice;
    // Source lines the conversion left out, in file order: section lines, message lines, rows the
    // version does not have, tab-only and unknown lines. For callers that want to list them.
    QStringList droppedLines;

    // For LastErrorText when !ok: an unknown header, a line the document loader would stop at, or the
    // loader's refusal of a list longer than a save can write.
    QString failureText;
    int refusedLineNumber = 0;  // 1-based line of the source that the loader would refuse, else 0
};
// Converts the lines of a picked document. It fails on an empty source or an unknown header, and on
// a result that the document loader would stop at, so that no unloadable document is ever made.
ImportedDocument ConvertImportedDocument(const QStringList& sourceLines);

enum class MadeDocumentStatus {
    Made,     // the new file is in the Data folder
    Refused,  // failureText is for LastErrorText and an information box
    Failed,   // a read or write failed: errorDescription and errorNumber are for the short error box
};

struct MadeDocument {
    MadeDocumentStatus status = MadeDocumentStatus::Failed;
    QString fileName;  // the new document's name inside Data (the node's tag) when Made
    QString nodeText;  // the node's text when Made: ">>> New <<<", or the picked file's name
    QString failureText;
    QString errorSource;  // "Tarvane"
    QString errorDescription;
    int errorNumber = 0;
    // Import only, as in ImportedDocument.
    std::optional<QString> message;
    QString versionNotice;

    bool made() const { return status == MadeDocumentStatus::Made; }
};

// Copies configsFolder/templateName into a new file of dataFolder. The template must be a version 6
// document. `betweenLines` runs before each line after the first (the window lets events run there).
// On any failure no new file is left in dataFolder.
MadeDocument NewDocumentFile(const QString& configsFolder, const QString& templateName,
                             const QString& dataFolder, const RandomSource& random = ClockSeededRandom,
                             const std::function<void()>& betweenLines = {});

// Reads sourcePath, converts it and writes the result into a new file of dataFolder. On any failure
// no new file is left in dataFolder.
MadeDocument ImportDocumentFile(const QString& sourcePath, const QString& dataFolder,
                                const RandomSource& random = ClockSeededRandom);

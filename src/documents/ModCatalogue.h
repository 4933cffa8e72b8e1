#pragma once
// Menu.dat: the catalogue of mod entries and their documents, one line per tree node.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <vector>

// The most of Menu.dat that is read: far more than any catalogue's lines.
inline constexpr qint64 kModCatalogueMaxBytes = 16 * 1024 * 1024;

// A node of the catalogue as long as it is there: never given to another node, whatever is removed.
using CatalogueNodeId = quint32;
inline constexpr CatalogueNodeId kNoCatalogueNode = 0;

struct CatalogueNode {
    QString text;
    QString tag;
    int parent = 0;  // 1-based index of the parent node; 0 for a root
    bool operator==(const CatalogueNode&) const = default;
};

struct CatalogueReadStatus {
    enum Status { Ok, Empty, BadLine, Error } status = Ok;
    int line = 0;              // 1-based line of the failure
    int errorNumber = 0;       // for Error
    QString errorDescription;  // for Error
};

// Nodes kept without a string each: their texts and tags one after another in one run of characters.
struct CatalogueNodeRuns {
    struct Node {
        qsizetype at = 0;  // where the text starts in `chars`; the tag follows it
        int textSize = 0;
        int tagSize = 0;
        int parent = 0;  // as CatalogueNode's
    };
    QString chars;
    std::vector<Node> nodes;
    QStringView Text(const Node& n) const { return QStringView(chars).sliced(n.at, n.textSize); }
    QStringView Tag(const Node& n) const { return QStringView(chars).sliced(n.at + n.textSize, n.tagSize); }
};

struct CatalogueFileRead : CatalogueReadStatus {
    CatalogueNodeRuns nodes;  // the nodes read before any failure
};

// Reads the file's bytes, in its code page, by the catalogue's rules into runs. A line ends at CR LF, a lone
// CR or a lone LF, and a terminator at the very end starts no line; no lines at all is Empty.
CatalogueFileRead ParseModCatalogueFile(QByteArrayView bytes);
// The most bytes a node's line takes beyond its text and tag: two separators, a parent number, CR LF.
inline constexpr qsizetype kModCatalogueLineExtra = 2 + 10 + 2;
// Writes one node's line, CR LF ended, in the file's bytes at `out`, which has room for it; returns where the
// line ends. A separator, CR or LF in the text or tag is stored as a space, so the line reads back as one
// node.
char* WriteModCatalogueLine(char* out, QStringView text, QStringView tag, int parent);
// The file's bytes: one line per node, in index order.
QByteArray ModCatalogueBytes(const std::vector<CatalogueNode>& nodes);
std::vector<CatalogueNode> DefaultModCatalogue();
// A node text or tag is stored as a document's field is: FirstUnstorableCharacter (ConfigDocument.h) finds
// what it cannot hold.

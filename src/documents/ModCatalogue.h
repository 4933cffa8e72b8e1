#pragma once
// Menu.dat: the catalogue of mod entries and their documents, one line per tree node.
#include <QString>
#include <QStringList>
#include <vector>

// The most of Menu.dat that is read: far more than any catalogue's lines.
inline constexpr qint64 kModCatalogueMaxBytes = 16 * 1024 * 1024;

struct CatalogueNode {
    QString text;
    QString tag;
    int parent = 0;  // 1-based index of the parent node; 0 for a root
    bool operator==(const CatalogueNode&) const = default;
};

struct CatalogueReadResult {
    enum Status { Ok, Empty, BadLine, Error } status = Ok;
    std::vector<CatalogueNode> nodes;  // the nodes read before any failure
    int line = 0;                      // 1-based line of the failure
    int errorNumber = 0;               // for Error
    QString errorDescription;          // for Error
};

// Reads the lines of the file by the catalogue's rules. No lines at all is Empty.
CatalogueReadResult ParseModCatalogue(const QStringList& lines);
// One line per node, in index order.
QStringList SerializeModCatalogue(const std::vector<CatalogueNode>& nodes);
std::vector<CatalogueNode> DefaultModCatalogue();
// A node text or tag is stored as a document's field is: FirstUnstorableCharacter (ConfigDocument.h) finds
// what it cannot hold.

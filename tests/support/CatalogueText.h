#pragma once
// Menu.dat's nodes as the tests compare them: a string each, and the first, simple reading routine that the
// program's reader of the file's bytes must agree with.
#include <QByteArrayView>
#include <QStringList>
#include <cmath>
#include <vector>

#include "documents/ModCatalogue.h"
#include "platform/TextFile.h"

struct CatalogueReadResult : CatalogueReadStatus {
    std::vector<CatalogueNode> nodes;  // the nodes read before any failure
};

// The program's read of the file's bytes, its nodes a string each.
inline CatalogueReadResult ReadCatalogue(QByteArrayView bytes) {
    const CatalogueFileRead file = ParseModCatalogueFile(bytes);
    CatalogueReadResult r;
    static_cast<CatalogueReadStatus&>(r) = file;
    for (const CatalogueNodeRuns::Node& n : file.nodes.nodes)
        r.nodes.push_back({file.nodes.Text(n).toString(), file.nodes.Tag(n).toString(), n.parent});
    return r;
}

// The runs a file of these nodes reads into.
inline CatalogueNodeRuns CatalogueRuns(const std::vector<CatalogueNode>& nodes) {
    CatalogueNodeRuns runs;
    for (const CatalogueNode& n : nodes) {
        runs.nodes.push_back({runs.chars.size(), int(n.text.size()), int(n.tag.size()), n.parent});
        runs.chars.append(n.text).append(n.tag);
    }
    return runs;
}

// The first reading routine, of the file's decoded lines: QString::split and toDouble on every parent field.
inline CatalogueReadResult FirstRoutineParse(const QStringList& lines) {
    CatalogueReadResult r;
    if (lines.isEmpty()) {
        r.status = CatalogueReadResult::Empty;
        return r;
    }
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(FieldSeparator);
        r.line = i + 1;
        if (f.size() < 3) {
            r.status = CatalogueReadResult::BadLine;
            return r;
        }
        CatalogueNode n{f[0], f[1], 0};
        if (!f[2].isEmpty()) {
            bool ok = false;
            const double v = f[2].trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(v)) {
                r.status = CatalogueReadResult::Error;
                r.errorNumber = 13;
                r.errorDescription = QStringLiteral("Type mismatch");
                return r;
            }
            const double index = std::floor(v);
            if (index < 1 || index > static_cast<double>(r.nodes.size())) {
                r.status = CatalogueReadResult::Error;
                r.errorNumber = 35600;
                r.errorDescription = QStringLiteral("Index out of bounds");
                return r;
            }
            n.parent = static_cast<int>(index);
        }
        r.nodes.push_back(n);
    }
    r.status = CatalogueReadResult::Ok;
    r.line = 0;
    return r;
}

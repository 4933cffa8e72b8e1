// Menu.dat written from the tree and read back gives the bytes and nodes the first, simple routines gave:
// the parents looked up by a search of the node collection, the parent numbers read by toDouble.
#include <gtest/gtest.h>

#include <QTreeWidgetItem>
#include <cmath>

#include "app/Frm_Tarvane.h"
#include "documents/CatalogueTree.h"
#include "documents/DocumentCommands.h"
#include "documents/ModCatalogue.h"
#include "platform/TextFile.h"
#include "support/TestApp.h"

namespace {

// The bytes of Menu.dat as the first routine wrote them: each node's parent found by its place in Nodes.
QByteArray FirstRoutineBytes(const QList<QTreeWidgetItem*>& nodes) {
    const auto clean = [](QString t) {
        t.replace(FieldSeparator, u' ');
        t.replace(u'\r', u' ');
        t.replace(u'\n', u' ');
        return t;
    };
    QByteArray bytes;
    for (QTreeWidgetItem* n : nodes) {
        const int parent = nodes.indexOf(n->parent()) + 1;
        QString line = clean(n->text(0)) + FieldSeparator + clean(CatalogueTree::NodeTag(n)) + FieldSeparator;
        if (parent > 0) line += QString::number(parent);
        bytes += EncodeCp1252(line) + "\r\n";
    }
    return bytes;
}

// The first reading routine: QString::split and toDouble on every parent field.
CatalogueReadResult FirstRoutineParse(const QStringList& lines) {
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

void ExpectSameRead(const QStringList& lines) {
    const CatalogueReadResult now = ParseModCatalogue(lines), first = FirstRoutineParse(lines);
    const std::string what = lines.join(u'/').toStdString();
    EXPECT_EQ(now.status, first.status) << what;
    EXPECT_EQ(now.nodes, first.nodes) << what;
    EXPECT_EQ(now.line, first.line) << what;
    EXPECT_EQ(now.errorNumber, first.errorNumber) << what;
    EXPECT_EQ(now.errorDescription, first.errorDescription) << what;
}

}  // namespace

// A tree of four levels, grown and pruned so that the collection's order is not the tree's, with texts
// that hold the separator and line breaks: the file's bytes are the first routine's.
TEST(CatalogueFile, WrittenBytesAreTheFirstRoutines) {
    TestApp t;
    CatalogueTree& tree = t.app->FrmTarvane().documents->Catalogue();
    std::vector<QTreeWidgetItem*> mods(tree.Nodes.begin(), tree.Nodes.end());
    std::vector<QTreeWidgetItem*> documents, copies;
    for (int i = 0; i < 30; ++i) {
        const QString n = QString::number(i);
        QTreeWidgetItem* mod = mods[static_cast<size_t>(i) % mods.size()];
        documents.push_back(tree.AddCatalogueNode(mod, "Doc " + n, "Data" + n + ".tvx"));
        if (i % 4 == 0)
            mods.push_back(tree.AddCatalogueNode(nullptr, "Mod" + QString(FieldSeparator) + n, "mod" + n));
        if (i % 3 == 0)
            copies.push_back(tree.AddCatalogueNode(documents[static_cast<size_t>(i / 2)], "Copy\r\n" + n,
                                                   "Data1" + n + ".tvx"));
        if (i % 5 == 0) tree.AddCatalogueNode(copies.back(), QStringLiteral("Third level \u00e9 ") + n, "x");
    }
    // A document with its copies goes from the middle of the collection.
    tree.RemoveCatalogueNode(documents[6]);
    tree.AddCatalogueNode(documents[9], QStringLiteral("After the removal"), QStringLiteral("Data99.tvx"));
    tree.CatalogueChanged();
    const QByteArray written = t.folder.Read(QStringLiteral("Menu.dat"));
    EXPECT_EQ(written, FirstRoutineBytes(tree.Nodes));
    EXPECT_EQ(written.count("\r\n"), tree.Nodes.size());
    // And read back, the same tree.
    ExpectSameRead(SplitLines(DecodeCp1252(written)));
    EXPECT_EQ(ParseModCatalogue(SplitLines(DecodeCp1252(written))).nodes.size(), size_t(tree.Nodes.size()));
}

// The parent field in every form a hand-edited file may hold, and a large generated catalogue: the same
// nodes, status, line and error as toDouble gave.
TEST(CatalogueFile, ParentNumbersReadAsTheFirstRoutine) {
    const QString sep(FieldSeparator);
    const char* const parents[] = {"1",
                                   "2",
                                   "3",
                                   "0",
                                   "00002",
                                   " 2 ",
                                   "\t1",
                                   "1.9",
                                   "+1",
                                   "-1",
                                   "1e0",
                                   "2E0",
                                   "0x1",
                                   "1,5",
                                   "abc",
                                   "",
                                   "  ",
                                   "nan",
                                   "inf",
                                   "999999999",
                                   "1000000000",
                                   "18446744073709551617",
                                   "٢",
                                   "１",
                                   "3 4",
                                   "1\xA4"
                                   "2",
                                   ".5e1"};
    for (const char* parent : parents)
        ExpectSameRead({"A" + sep + "baseq3" + sep, "B" + sep + "mod" + sep, "C" + sep + "osp" + sep,
                        "D" + sep + "Data1.tvx" + sep + QString::fromUtf8(parent)});
    QStringList large;
    for (int i = 1; i <= 3000; ++i)
        large << QStringLiteral("N%1").arg(i) + sep + "t" + sep +
                     (i % 7 == 1 ? QString() : QString::number(i / 2));
    ExpectSameRead(large);
    ExpectSameRead({});
}

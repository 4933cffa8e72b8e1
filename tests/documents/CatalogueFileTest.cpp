// Menu.dat written from the catalogue and read back gives the bytes and nodes the first, simple routines
// gave: the parents looked up by a search of the node collection, each field cleaned by three replaces and
// encoded after the line was joined, the lines split into lists and the parent numbers read by toDouble.
#include <gtest/gtest.h>

#include "app/Frm_Tarvane.h"
#include "documents/CatalogueTree.h"
#include "documents/DocumentCommands.h"
#include "documents/ModCatalogue.h"
#include "platform/TextFile.h"
#include "support/CatalogueNodes.h"
#include "support/CatalogueText.h"
#include "support/TestApp.h"
#include "support/TextLines.h"

namespace {

QString Clean(QString t) {
    t.replace(FieldSeparator, u' ');
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    return t;
}

// The bytes of one line as the first routine wrote them.
QByteArray FirstRoutineLine(const QString& text, const QString& tag, int parent) {
    QString line = Clean(text) + FieldSeparator + Clean(tag) + FieldSeparator;
    if (parent > 0) line += QString::number(parent);
    return EncodeCp1252(line) + "\r\n";
}

// The bytes of Menu.dat as the first routine wrote them: each node's parent found by its place in the
// node collection.
QByteArray FirstRoutineBytes(const CatalogueTree& tree) {
    const QList<CatalogueNodeId> nodes = CatalogueNodes(tree);
    QByteArray bytes;
    for (CatalogueNodeId n : nodes)
        bytes += FirstRoutineLine(tree.NodeText(n), tree.NodeTag(n),
                                  int(nodes.indexOf(tree.Model().Parent(n))) + 1);
    return bytes;
}

// The file's text of these lines, each ended by CR LF.
QString FileText(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    return text;
}

// A file of these lines, its bytes read as they are and its decoded lines read by the first routine.
void ExpectSameRead(const QStringList& lines) {
    const QByteArray bytes = EncodeCp1252(FileText(lines));
    const CatalogueReadResult now = ReadCatalogue(bytes),
                              first = FirstRoutineParse(SplitLines(DecodeCp1252(bytes)));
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
    const QList<CatalogueNodeId> roots = CatalogueNodes(tree);
    std::vector<CatalogueNodeId> mods(roots.begin(), roots.end());
    std::vector<CatalogueNodeId> documents, copies;
    for (int i = 0; i < 30; ++i) {
        const QString n = QString::number(i);
        CatalogueNodeId mod = mods[static_cast<size_t>(i) % mods.size()];
        documents.push_back(tree.AddCatalogueNode(mod, "Doc " + n, "Data" + n + ".tvx"));
        if (i % 4 == 0)
            mods.push_back(
                tree.AddCatalogueNode(kNoCatalogueNode, "Mod" + QString(FieldSeparator) + n, "mod" + n));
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
    EXPECT_EQ(written, FirstRoutineBytes(tree));
    EXPECT_EQ(written.count("\r\n"), CatalogueNodes(tree).size());
    // And read back, the same tree.
    ExpectSameRead(SplitLines(DecodeCp1252(written)));
    EXPECT_EQ(ReadCatalogue(written).nodes.size(), size_t(CatalogueNodes(tree).size()));
}

// Nodes whose fields hold what the file cannot: the separator and line breaks (stored as spaces), characters
// the code page has no byte for (stored as '?', a pair of surrogates as two), the code page's own upper
// characters; a chain of parents five deep and roots between other roots' children. The bytes are fixed:
// the first routine wrote them so.
TEST(CatalogueFile, TrickyNodesWriteTheFirstRoutinesBytes) {
    const struct {
        CatalogueNode node;
        QByteArray line;
    } table[] = {
        {{QStringLiteral("A\u00a4B"), QStringLiteral("t\u00a4g\u00a4"), 0}, "A B\xA4t g \xA4\r\n"},
        {{QStringLiteral("x\ry\nz\r\n"), QStringLiteral("Data1\r.tvx"), 1},
         "x y z  \xA4"
         "Data1 .tvx\xA4"
         "1\r\n"},
        {{QStringLiteral("\u4e2d\u6587 \u0394"), QStringLiteral("\U0001F600"), 2},
         "?? ?\xA4??\xA4"
         "2\r\n"},
        {{QStringLiteral("\u20ac\u201a\u0081 \u00e9\u00a0\u00ff"), QStringLiteral("mod"), 3},
         "\x80\x82\x81 \xE9\xA0\xFF\xA4mod\xA4"
         "3\r\n"},
        {{QStringLiteral("Deep"), QStringLiteral("Data2.tvx"), 4},
         "Deep\xA4"
         "Data2.tvx\xA4"
         "4\r\n"},
        {{QStringLiteral("Second root"), QStringLiteral("osp"), 0}, "Second root\xA4osp\xA4\r\n"},
        {{QStringLiteral("Under the first"), QStringLiteral("Data3.tvx"), 1},
         "Under the first\xA4"
         "Data3.tvx\xA4"
         "1\r\n"},
        {{QStringLiteral("Under the second"), QStringLiteral("Data4.tvx"), 6},
         "Under the second\xA4"
         "Data4.tvx\xA4"
         "6\r\n"},
        {{QString(), QString(), 0}, "\xA4\xA4\r\n"},
        {{QStringLiteral("Third root"), QStringLiteral(""), 0}, "Third root\xA4\xA4\r\n"},
        {{QStringLiteral("Last"), QStringLiteral("Data5.tvx"), 10},
         "Last\xA4"
         "Data5.tvx\xA4"
         "10\r\n"},
        {{QStringLiteral("Line\nfeed"), QStringLiteral("Data6\n.tvx"), 0},
         "Line feed\xA4"
         "Data6 .tvx\xA4\r\n"},
        {{QStringLiteral("Carriage\rreturn"), QStringLiteral("plain"), 12},
         "Carriage return\xA4plain\xA4"
         "12\r\n"},
    };
    std::vector<CatalogueNode> nodes;
    QByteArray fixed, first;
    for (const auto& row : table) {
        nodes.push_back(row.node);
        fixed += row.line;
        first += FirstRoutineLine(row.node.text, row.node.tag, row.node.parent);
    }
    EXPECT_EQ(first, fixed);
    EXPECT_EQ(ModCatalogueBytes(nodes), fixed);

    // The same nodes in the catalogue, and Menu.dat as it writes them.
    TestApp t;
    CatalogueTree& tree = t.app->FrmTarvane().documents->Catalogue();
    for (CatalogueNodeId n : CatalogueNodes(tree)) tree.RemoveCatalogueNode(n);
    std::vector<CatalogueNodeId> added;
    for (const CatalogueNode& n : nodes)
        added.push_back(tree.AddCatalogueNode(n.parent > 0 ? added[size_t(n.parent) - 1] : kNoCatalogueNode,
                                              n.text, n.tag));
    tree.CatalogueChanged();
    EXPECT_EQ(t.folder.Read(QStringLiteral("Menu.dat")), fixed);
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
                                   "¹",
                                   "½",
                                   "\u00a01",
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

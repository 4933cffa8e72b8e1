// The catalogue's model under Qt's model tester: what the tree sees of it and what Menu.dat holds after each
// change, and the ids, which name a node as long as it is there.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QStringList>
#include <functional>

#include "documents/CatalogueModel.h"
#include "platform/TextFile.h"
#include "support/CatalogueText.h"

namespace {

// Filled by NoteFinding across handler calls. Each test clears it before its model is made, so the
// findings checked belong only to that model.
QStringList testerFindings;

// Keeps only the messages from the "qt.modeltest" category. Every other message is dropped, not
// passed on to the previous handler.
void NoteFinding(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (context.category && QLatin1String(context.category) == QLatin1String("qt.modeltest"))
        testerFindings << text;
}

// The tree as a view walks it: each node's text, its children in brackets.
QString Shown(const CatalogueModel& m, const QModelIndex& parent = {}) {
    QStringList nodes;
    for (int row = 0; row < m.rowCount(parent); ++row) {
        const QModelIndex i = m.index(row, 0, parent);
        // Each child's parent() must give back the index it was reached from. A broken parent link
        // shows here, even where the text would look right.
        EXPECT_EQ(m.parent(i), parent);
        const QString below = Shown(m, i);
        // For example, root A with child C holding D, then roots B holding E and F, gives "A(C(D))
        // B(E) F".
        nodes << i.data().toString() + (below.isEmpty() ? QString() : "(" + below + ")");
    }
    return nodes.join(u' ');
}

// Menu.dat's lines with '|' for the separator.
QString Lines(const CatalogueModel& m) {
    // For example, a root A tagged a followed by its child C becomes "A|a|/C|c|1/". A root's
    // parent field is empty, and a child's is its parent's 1-based line in the file.
    return DecodeCp1252(m.FileBytes()).replace(FieldSeparator, u'|').replace(QStringLiteral("\r\n"), "/");
}

}  // namespace

TEST(CatalogueModel, EachChangeAsTheTreeSeesItAndAsTheFileHoldsIt) {
    struct Nodes {
        CatalogueNodeId a, b, c, d, e, f;
    };
    struct Case {
        const char* name;
        std::function<void(CatalogueModel&, const Nodes&)> change;
        QString shown;
        QString lines;
    } cases[] = {
        {"nothing", [](CatalogueModel&, const Nodes&) {}, "A(C(D)) B(E) F",
         "A|a|/B|b|/C|c|1/D|d|3/E|e|2/F|f|/"},
        {"a root", [](CatalogueModel& m, const Nodes&) { m.Add(kNoCatalogueNode, "G", "g"); },
         "A(C(D)) B(E) F G", "A|a|/B|b|/C|c|1/D|d|3/E|e|2/F|f|/G|g|/"},
        {"below a grandchild", [](CatalogueModel& m, const Nodes& n) { m.Add(n.d, "G", "g"); },
         "A(C(D(G))) B(E) F", "A|a|/B|b|/C|c|1/D|d|3/E|e|2/F|f|/G|g|4/"},
        {"a leaf removed", [](CatalogueModel& m, const Nodes& n) { m.Remove(n.e); }, "A(C(D)) B F",
         "A|a|/B|b|/C|c|1/D|d|3/F|f|/"},
        {"a subtree removed, then a node added",
         [](CatalogueModel& m, const Nodes& n) {
             m.Remove(n.a);
             m.Add(n.f, "G", "g");
         },
         "B(E) F(G)", "B|b|/E|e|1/F|f|/G|g|3/"},
        {"a removal in the middle, then a child of a later node",
         [](CatalogueModel& m, const Nodes& n) {
             m.Remove(n.c);
             m.Add(n.e, "G", "g");
         },
         "A B(E(G)) F", "A|a|/B|b|/E|e|2/F|f|/G|g|3/"},
        {"a rename", [](CatalogueModel& m, const Nodes& n) { m.SetText(n.d, "Renamed"); },
         "A(C(Renamed)) B(E) F", "A|a|/B|b|/C|c|1/Renamed|d|3/E|e|2/F|f|/"},
        {"renames that leave more old texts than live ones",
         [](CatalogueModel& m, const Nodes& n) {
             // Twenty renames of D: the file holds only the last text, D19, and the view shows the
             // same.
             for (int i = 0; i < 20; ++i) m.SetText(n.d, "D" + QString::number(i));
             m.SetText(n.a, "Root");
         },
         "Root(C(D19)) B(E) F", "Root|a|/B|b|/C|c|1/D19|d|3/E|e|2/F|f|/"},
        {"a subtree removed, then a rename",
         [](CatalogueModel& m, const Nodes& n) {
             m.Remove(n.a);
             m.SetText(n.e, "E2");
         },
         "B(E2) F", "B|b|/E2|e|1/F|f|/"},
        {"a child of a node with nodes after it",
         [](CatalogueModel& m, const Nodes& n) {
             m.Add(n.a, "G", "g");
             m.Add(n.b, "H", "h");
         },
         "A(C(D) G) B(E H) F", "A|a|/B|b|/C|c|1/D|d|3/E|e|2/F|f|/G|g|1/H|h|2/"},
        {"a file's nodes appended",
         [](CatalogueModel& m, const Nodes&) {
             // Parent numbers in appended nodes count lines of the whole file. H's 7 names G, the
             // seventh line, and I's 2 names B.
             m.Append(CatalogueRuns({{"G", "g", 0}, {"H", "h", 7}, {"I", "i", 2}}));
         },
         "A(C(D)) B(E I) F G(H)", "A|a|/B|b|/C|c|1/D|d|3/E|e|2/F|f|/G|g|/H|h|7/I|i|2/"},
        {"a node that is gone",
         [](CatalogueModel& m, const Nodes& n) {
             m.Remove(n.c);
             // Removing an id that is already gone removes nothing and names nothing. SetText on
             // it changes no line either.
             EXPECT_TRUE(m.Remove(n.d).empty());
             m.SetText(n.d, "Ghost");
         },
         "A B(E) F", "A|a|/B|b|/E|e|2/F|f|/"},
    };
    // One handler spans all cases and is put back afterwards, so later tests see Qt's usual
    // output.
    const QtMessageHandler previous = qInstallMessageHandler(&NoteFinding);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testerFindings.clear();
        CatalogueModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Warning);
        Nodes n;
        n.a = m.Add(kNoCatalogueNode, "A", "a");
        n.b = m.Add(kNoCatalogueNode, "B", "b");
        n.c = m.Add(n.a, "C", "c");
        n.d = m.Add(n.c, "D", "d");
        n.e = m.Add(n.b, "E", "e");
        n.f = m.Add(kNoCatalogueNode, "F", "f");
        c.change(m, n);
        EXPECT_EQ(Shown(m).toStdString(), c.shown.toStdString());
        EXPECT_EQ(Lines(m).toStdString(), c.lines.toStdString());
        EXPECT_EQ(testerFindings.join(u'\n').toStdString(), "");
    }
    qInstallMessageHandler(previous);
}

// A removal takes the node's subtree with it and names every node that went; ids are never given again.
TEST(CatalogueModel, RemovedNodesAreNamedAndTheirIdsNeverComeBack) {
    CatalogueModel m;
    const CatalogueNodeId mod = m.Add(kNoCatalogueNode, "Mod", "mod");
    const CatalogueNodeId doc = m.Add(mod, "Doc", "Data1.tvx");
    const CatalogueNodeId copy = m.Add(doc, "Copy", "Data2.tvx");
    const CatalogueNodeId other = m.Add(kNoCatalogueNode, "Other", "osp");
    const std::vector<CatalogueNodeId> gone = m.Remove(mod);
    // The removed node comes first, then its descendants, in the order they were added.
    EXPECT_EQ(gone, (std::vector<CatalogueNodeId>{mod, doc, copy}));
    EXPECT_FALSE(m.Contains(doc));
    // Positions are 1-based like the file's parent numbers. With the subtree gone, other moves
    // from 4 to 1.
    EXPECT_EQ(m.Position(other), 1);
    const CatalogueNodeId next = m.Add(kNoCatalogueNode, "Next", "next");
    EXPECT_TRUE(next != mod && next != doc && next != copy && next != other);
    EXPECT_EQ(m.NodeOf(m.IndexOf(next)), next);
    // Queries on a removed id answer as for no node: no parent and empty text.
    EXPECT_EQ(m.Parent(copy), kNoCatalogueNode);
    EXPECT_EQ(m.Text(copy), QString());
}

// Adds and removals mend the children's index in place; after each, the tree shows what the same file read
// afresh shows, where the index is built whole in one pass.
TEST(CatalogueModel, MendedIndexShowsWhatAFreshReadOfItsFileShows) {
    const QtMessageHandler previous = qInstallMessageHandler(&NoteFinding);
    testerFindings.clear();
    CatalogueModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Warning);
    // A linear congruential generator with a fixed seed gives the same 400 steps on every run. The
    // shift drops the low bits, which cycle quickly.
    quint32 seed = 12345;
    const auto next = [&seed](int below) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(below));
    };
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        const int count = m.Count();
        // About one step in three removes a random node. Taking the position from 1 to count keeps
        // it within the 1-based range.
        if (count > 0 && next(3) == 0) {
            m.Remove(m.NodeAt(1 + next(count)));
        } else {
            const CatalogueNodeId parent =
                count == 0 || next(4) == 0 ? kNoCatalogueNode : m.NodeAt(1 + next(count));
            m.Add(parent, "N" + QString::number(step), "t");
        }
        // fresh is built in one pass from the same file, so any drift in m's mended child index
        // shows as a different walk.
        CatalogueModel fresh;
        fresh.Append(ParseModCatalogueFile(m.FileBytes()).nodes);
        ASSERT_EQ(Shown(m).toStdString(), Shown(fresh).toStdString());
    }
    // Adds outweigh removals, so the walk must have grown past 20 nodes for the comparisons to
    // mean much.
    EXPECT_GT(m.Count(), 20);
    EXPECT_EQ(testerFindings.join(u'\n').toStdString(), "");
    qInstallMessageHandler(previous);
}

// The catalogue tree says what the operator did with the mouse, from real mouse events.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTest>

#include "documents/CatalogueView.h"

namespace {

// The tree's signals in the order they came.
struct Heard {
    // Signal names in arrival order: "right" or "other" from MouseUsed, then "NodeRightClicked".
    QStringList names;
    explicit Heard(CatalogueView& tree) {
        // The tree is the context object, so each connection ends with the tree.
        QObject::connect(&tree, &CatalogueView::MouseUsed, &tree, [this](bool right) {
            names << (right ? QStringLiteral("right") : QStringLiteral("other"));
        });
        QObject::connect(&tree, &CatalogueView::NodeRightClicked, &tree,
                         [this] { names << QStringLiteral("NodeRightClicked"); });
    }
};

struct ShownTree {
    QStandardItemModel model;
    CatalogueView tree;
    ShownTree() {
        // One root holding one child. expandAll shows the child, so it has a visual rectangle to
        // click.
        auto* mod = new QStandardItem(QStringLiteral("Base"));
        mod->appendRow(new QStandardItem(QStringLiteral("Clan war")));
        model.appendRow(mod);
        tree.setHeaderHidden(true);
        tree.setModel(&model);
        tree.expandAll();
        tree.resize(200, 200);
        tree.show();
    }
    QModelIndex Node() const { return model.index(0, 0, model.index(0, 0)); }
    QPoint At(bool onNode) const {
        // The off-node point is 5 pixels in from the viewport's lower left corner, below both rows
        // in a 200 by 200 view.
        return onNode ? tree.visualRect(Node()).center() : QPoint(5, tree.viewport()->height() - 5);
    }
    void Move(Qt::MouseButtons held) {
        const QPointF at(At(true));
        // A move names no changing button, only the buttons held. The held set is what the tree
        // judges.
        QMouseEvent move(QEvent::MouseMove, at, tree.viewport()->mapToGlobal(at), Qt::NoButton, held,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(tree.viewport(), &move);
    }
};

}  // namespace

TEST(CatalogueView, AClickSaysWhetherItWasTheRightButtonAndOnANode) {
    struct Case {
        const char* name;
        Qt::MouseButton button;
        bool onNode;
        QStringList heard;  // the press's, then the release's
        bool nodeChosen;
    };
    // A right press and release each send MouseUsed(true), and the release on a node adds
    // NodeRightClicked. Any other button gives "other" twice, and the node is chosen by every
    // button.
    const Case cases[] = {
        {"right on a node", Qt::RightButton, true, {"right", "right", "NodeRightClicked"}, true},
        {"right on no node", Qt::RightButton, false, {"right", "right"}, false},
        {"left on a node", Qt::LeftButton, true, {"other", "other"}, true},
        {"middle on a node", Qt::MiddleButton, true, {"other", "other"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownTree s;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.tree));
        // Listening starts after the window is exposed, so only the click's signals are recorded.
        Heard heard(s.tree);
        QTest::mousePress(s.tree.viewport(), c.button, {}, s.At(c.onNode));
        QTest::mouseRelease(s.tree.viewport(), c.button, {}, s.At(c.onNode));
        EXPECT_EQ(heard.names, c.heard);
        // The click chose the node before anyone heard of it.
        EXPECT_EQ(s.tree.currentIndex() == s.Node(), c.nodeChosen);
    }
}

TEST(CatalogueView, AMoveSaysWhetherTheRightButtonAloneIsHeld) {
    const struct {
        const char* name;
        Qt::MouseButtons held;
        const char* heard;
    } cases[] = {
        {"right", Qt::RightButton, "right"},
        {"right and left", Qt::RightButton | Qt::LeftButton, "other"},
        {"left", Qt::LeftButton, "other"},
        {"none", Qt::NoButton, "other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShownTree s;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.tree));
        Heard heard(s.tree);
        s.Move(c.held);
        EXPECT_EQ(heard.names, QStringList{c.heard});
    }
}

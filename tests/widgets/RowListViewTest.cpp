// A report list says what the operator did with it, from real mouse and focus events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QStringListModel>
#include <QTest>

#include "widgets/RowListView.h"

namespace {

// The list's signals in the order they came.
struct Heard {
    // Each signal appends its name in arrival order, and the tests compare the whole list, so
    // order and repeats count.
    QStringList names;
    explicit Heard(RowListView& list) {
        // With the list as the context object, each connection ends when the list is destroyed.
        QObject::connect(&list, &RowListView::Clicked, &list, [this] { names << "Clicked"; });
        QObject::connect(&list, &RowListView::LeftClicked, &list, [this] { names << "LeftClicked"; });
        QObject::connect(&list, &RowListView::MenuRequested, &list, [this] { names << "MenuRequested"; });
        QObject::connect(&list, &RowListView::DoubleClicked, &list, [this] { names << "DoubleClicked"; });
        QObject::connect(&list, &RowListView::FocusGained, &list, [this] { names << "FocusGained"; });
    }
};

struct ShownList {
    // Two rows leave row 1 to click and empty space below both rows.
    QStringListModel model{QStringList{QStringLiteral("a"), QStringLiteral("b")}};
    RowListView list;
    ShownList() {
        list.SetReportView(&model);
        list.resize(200, 200);
        list.show();
    }
    QPoint Row(int row) const { return list.visualRect(model.index(row, 0)).center(); }
    // Five pixels in from the viewport's bottom-left corner; in a 200-pixel-high list that lies
    // below both rows, so no item is hit.
    QPoint Empty() const { return QPoint(5, list.viewport()->height() - 5); }
};

}  // namespace

TEST(RowListView, AClickSaysWhichWayItEnded) {
    struct Case {
        const char* name;
        Qt::MouseButton button;
        bool onRow;
        QStringList heard;
        int selected;
    };
    // selected is the expected CurrentRow, -1 when the click misses every row; a middle click only
    // says Clicked.
    const Case cases[] = {
        {"left on a row", Qt::LeftButton, true, {"Clicked", "LeftClicked"}, 1},
        {"right on a row", Qt::RightButton, true, {"Clicked", "MenuRequested"}, 1},
        {"middle on a row", Qt::MiddleButton, true, {"Clicked"}, 1},
        {"left on no row", Qt::LeftButton, false, {"Clicked", "LeftClicked"}, -1},
        {"right on no row", Qt::RightButton, false, {"Clicked", "MenuRequested"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list for each case, so selection and focus from an earlier click don't carry
        // over.
        ShownList s;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.list));
        // Connected only after the window is exposed, so only signals caused by the click are
        // heard.
        Heard heard(s.list);
        QTest::mouseClick(s.list.viewport(), c.button, {}, c.onRow ? s.Row(1) : s.Empty());
        heard.names.removeAll(QStringLiteral("FocusGained"));  // a press may take the focus
        EXPECT_EQ(heard.names, c.heard);
        // Each signal comes once the list shows chosen what the click chose.
        EXPECT_EQ(s.list.CurrentRow(), c.selected);
    }
}

TEST(RowListView, ADoubleClickAndTheFocusSaySo) {
    ShownList s;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.list));
    Heard heard(s.list);
    // Contains rather than equality, since the two presses and releases also raise click signals.
    QTest::mouseDClick(s.list.viewport(), Qt::LeftButton, {}, s.Empty());
    EXPECT_TRUE(heard.names.contains("DoubleClicked"));

    heard.names.clear();
    // sendEvent delivers FocusIn straight to the list, whether or not its window is active.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&s.list, &in);
    EXPECT_EQ(heard.names, QStringList{"FocusGained"});
}

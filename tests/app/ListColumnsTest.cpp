// The column fit measures texts from the font; its widths must be the list view's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QRandomGenerator>

#include "app/ListColumns.h"
#include "app/ListView.h"

namespace {

// A one-row list like the settings lists: picture column, two text columns.
struct OneRowList {
    ListView list;
    QTreeWidgetItem* item = new QTreeWidgetItem;
    OneRowList() {
        list.setColumnCount(3);
        list.setHeaderLabels({QString(), QStringLiteral("Description"), QStringLiteral("Value")});
        list.setRootIsDecorated(false);
        list.setUniformRowHeights(true);
        list.addTopLevelItem(item);
        list.header()->setResizeContentsPrecision(-1);
    }
    // The column width the fit gave before, from the list view's measure through the item delegate.
    int ViewWidth() {
        list.setColumnWidth(1, qMax(static_cast<QAbstractItemView&>(list).sizeHintForColumn(1), 0));
        return list.columnWidth(1);
    }
    int FitWidth() {
        list.setColumnWidth(1, 1);  // a width the fit does not set stays out of the comparison
        AutoSizeColumn(&list, 2, false);
        return list.columnWidth(1);
    }
};

}  // namespace

TEST(ListColumns, TextWidthsAreTheListViewsOwn) {
    const QStringList texts = {
        QStringLiteral("Description of setting 1234"), QStringLiteral("AVATAR To Ta Te Yo W. P, L' fi ffl ffi"),
        QStringLiteral("lff."), QStringLiteral("Staff. office. fluff"),
        QStringLiteral("  leading blanks"), QStringLiteral("trailing blanks   "), QStringLiteral("   "), QString(),
        QString::fromUtf8("Ærøskøbing ñandú ¿qué? «ÿ» ©®°±µ¶·"), QString(55, u'-'), QStringLiteral("a&b &&c"),
        QStringLiteral("tab\tinside"), QStringLiteral("two\nlines of text"), QString::fromUtf8("ω and ☺"),
        QString::fromUtf8("no\u00A0break soft\u00ADhyphen"), QString(200, u'W'), QStringLiteral("^1Bot^7 12"),
        QStringLiteral("\"quoted\" ;set x y // /* */")};
    OneRowList l;
    for (const bool bold : {false, true}) {
        QFont f = l.item->font(1);
        f.setBold(bold);
        l.item->setFont(1, f);
        for (const QString& text : texts) {
            l.item->setText(1, text);
            EXPECT_EQ(l.FitWidth(), l.ViewWidth()) << text.toStdString() << (bold ? " bold" : "");
        }
    }
    // A cell that holds no text at all takes no room.
    l.item->setData(1, Qt::DisplayRole, QVariant());
    EXPECT_EQ(l.FitWidth(), l.ViewWidth());
}

TEST(ListColumns, RandomPrintableTextsMeasureAsTheListViewDoes) {
    OneRowList l;
    QRandomGenerator random(9);
    for (int i = 0; i < 3000; ++i) {
        QString text;
        const int length = random.bounded(1, 30);
        for (int c = 0; c < length; ++c)
            text += QChar(random.bounded(4) == 0 ? random.bounded(0xA1, 0x100) : random.bounded(0x20, 0x7F));
        l.item->setText(1, text);
        ASSERT_EQ(l.FitWidth(), l.ViewWidth()) << text.toStdString();
    }
}

TEST(ListColumns, WidestCellOfManyRowsWithMixedFonts) {
    ListView list;
    list.setColumnCount(3);
    list.setHeaderLabels({QString(), QStringLiteral("Description"), QStringLiteral("Value")});
    for (int i = 0; i < 300; ++i) {
        auto* item = new QTreeWidgetItem;
        item->setText(1, QStringLiteral("Row %1 %2").arg(i).arg(QString(i % 37, u'x')));
        item->setText(2, i % 50 == 0 ? QString::fromUtf8("ωmega %1").arg(i) : QString::number(i * 7919));
        QFont f = item->font(1);
        f.setBold(i % 10 == 0);
        for (int c = 1; c < 3; ++c) item->setFont(c, f);
        list.addTopLevelItem(item);
    }
    list.topLevelItem(299)->setText(1, QString(400, u'M'));
    list.topLevelItem(299)->setHidden(true);  // the view leaves hidden rows out
    list.header()->setResizeContentsPrecision(-1);
    for (int column = 2; column <= 3; ++column) {
        list.setColumnWidth(column - 1, qMax(static_cast<QAbstractItemView&>(list).sizeHintForColumn(column - 1),
                                             list.header()->sectionSizeHint(column - 1)));
        const int expected = list.columnWidth(column - 1);
        list.setColumnWidth(column - 1, 1);
        AutoSizeColumn(&list, column, true);
        EXPECT_EQ(list.columnWidth(column - 1), expected) << column;
    }
}

// The fit keeps what it measured for later fits: a text met before in another font is measured anew.
TEST(ListColumns, AFitAfterTheListsFontChangedMeasuresInTheNewFont) {
    for (const QString& text : {QStringLiteral("Description of setting 1234"), QString::fromUtf8("ω and ☺")}) {
        OneRowList l;
        l.item->setText(1, text);
        const int before = l.FitWidth();
        ASSERT_EQ(before, l.ViewWidth()) << text.toStdString();
        QFont f = l.list.font();
        f.setPointSize(f.pointSize() * 2);
        l.list.setFont(f);
        EXPECT_EQ(l.FitWidth(), l.ViewWidth()) << text.toStdString();
        EXPECT_GT(l.ViewWidth(), before) << text.toStdString();
    }
}

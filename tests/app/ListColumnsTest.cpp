// The column fit measures texts from the font; its widths must be the list view's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "bot_management/BotsCommands.h"
#include "documents/DocumentCommands.h"
#include "map_rotation/MapsCommands.h"
#include "platform/Twips.h"
#include "records/RowListModel.h"
#include "services/CategoryLists.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/CatalogueNodes.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"
#include "support/TestApp.h"
#include "widgets/ListColumns.h"
#include "widgets/TabControl.h"

namespace {

// A one-row list like the settings lists: picture column, two text columns.
struct OneRowList {
    QTreeWidget list;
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
    const QStringList texts = {QStringLiteral("Description of setting 1234"),
                               QStringLiteral("AVATAR To Ta Te Yo W. P, L' fi ffl ffi"),
                               QStringLiteral("lff."),
                               QStringLiteral("Staff. office. fluff"),
                               QStringLiteral("  leading blanks"),
                               QStringLiteral("trailing blanks   "),
                               QStringLiteral("   "),
                               QString(),
                               QString::fromUtf8("Ærøskøbing ñandú ¿qué? «ÿ» ©®°±µ¶·"),
                               QString(55, u'-'),
                               QStringLiteral("a&b &&c"),
                               QStringLiteral("tab\tinside"),
                               QStringLiteral("two\nlines of text"),
                               QString::fromUtf8("ω and ☺"),
                               QString::fromUtf8("no\u00A0break soft\u00ADhyphen"),
                               QString(200, u'W'),
                               QStringLiteral("^1Bot^7 12"),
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
    QTreeWidget list;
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
        list.setColumnWidth(column - 1,
                            qMax(static_cast<QAbstractItemView&>(list).sizeHintForColumn(column - 1),
                                 list.header()->sectionSizeHint(column - 1)));
        const int expected = list.columnWidth(column - 1);
        list.setColumnWidth(column - 1, 1);
        AutoSizeColumn(&list, column, true);
        EXPECT_EQ(list.columnWidth(column - 1), expected) << column;
    }
}

// The fit keeps what it measured for later fits: a text met before in another font is measured anew.
TEST(ListColumns, AFitAfterTheListsFontChangedMeasuresInTheNewFont) {
    for (const QString& text :
         {QStringLiteral("Description of setting 1234"), QString::fromUtf8("ω and ☺")}) {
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

namespace {

// The main window with a document open whose value, bot name and map name are long.
struct OpenedDocument : ProgramBeforeStart {
    static constexpr const char* kHostName = "Tarvane Quake III Server of the Tuesday league";
    // fit: the option that sizes the columns after a load.
    OpenedDocument& Open(bool fit) {
        t.optionsStore->WriteOption("Window Status", "0");
        t.optionsStore->WriteOption("Window Width", "20000");
        StartUp();
        t.app->options().Change().autosizeColumnHeaders = fit ? 1 : 0;
        QByteArray doc = "[Tarvane_6]\r\n0002|seta|sv_hostname|" + QByteArray(kHostName) +
                         "|Name of the server||\r\n"
                         "0006|^1Sarge of the long name|sarge|Hardcore|red|5\r\n"
                         "0008|q3dm17|15|30||FFA\r\n";
        doc.replace('|', '\xA4');
        AddAndOpenDocument("League", "Data1.tvx", doc);
        EXPECT_FALSE(w->TabMain->isHidden()) << "the document did not open";
        return *this;
    }
    // Shows the list's tab, as a click on its caption does.
    void Show(QTreeView* list, int tab) {
        w->TabMain->SetCurrentTab(tab);
        QApplication::processEvents();
        ASSERT_TRUE(list->isVisible()) << list->objectName().toStdString();
    }
    void Resize(int width) {
        w->resize(width, w->height());
        QApplication::processEvents();
    }
};

// The right edge of the list's last column with a width, in the list's viewport.
int LastColumnEnd(const QTreeView* list, int last) {
    return list->header()->sectionViewportPosition(last) + list->columnWidth(last);
}

struct ListWithLastColumn {
    RowListView* list;
    int tab;
    int last;         // the last column with a width
    double ownTwips;  // its width as designed
};

}  // namespace

TEST_F(OpenedDocument, WithoutTheFitTheLastColumnTakesTheRestOfTheListsWidth) {
    OpenedDocument& d = Open(false);
    const ListWithLastColumn lists[] = {{d.w->settingsCommands->Server, 1, 2, 2500},
                                        {d.w->settingsCommands->CommandLine, 0, 2, 2500},
                                        {d.w->botsCommands->Manual_Bots, 5, 5, 1000},
                                        {d.w->settingsCommands->Bots_Settings, 5, 2, 2500},
                                        {d.w->mapsCommands->Maps, 6, 5, 1764}};
    for (const ListWithLastColumn& l : lists) {
        SCOPED_TRACE(l.list->objectName().toStdString());
        d.Show(l.list, l.tab);
        ASSERT_GT(l.list->viewport()->width(), 1000);
        EXPECT_EQ(LastColumnEnd(l.list, l.last), l.list->viewport()->width());
        EXPECT_EQ(l.list->horizontalScrollBar()->maximum(), 0);
        if (l.last == 2) {
            EXPECT_EQ(l.list->columnWidth(3), 0);  // the bold mark's column stays hidden
        }
        // The long value shows whole.
        d.Show(d.w->settingsCommands->Server, 1);
    }
    const QString host = CellText(d.w->settingsCommands->Server, 0, 2);
    EXPECT_EQ(host, OpenedDocument::kHostName);
    EXPECT_GT(d.w->settingsCommands->Server->columnWidth(2),
              d.w->settingsCommands->Server->fontMetrics().horizontalAdvance(host) + 6);

    // The column follows the window, but never narrower than designed: the list scrolls instead.
    for (const int width : {1100, 300, 1300}) {
        d.Resize(width);
        for (const ListWithLastColumn& l : lists) {
            SCOPED_TRACE(l.list->objectName().toStdString() + " at " + std::to_string(d.w->width()));
            d.Show(l.list, l.tab);
            const int own = TwipsToPixels(l.ownTwips);
            EXPECT_EQ(
                l.list->columnWidth(l.last),
                qMax(own, l.list->viewport()->width() - l.list->header()->sectionViewportPosition(l.last)));
            EXPECT_GE(LastColumnEnd(l.list, l.last), l.list->viewport()->width());
        }
    }
    // A width the operator drags a column to stays its own; the last column takes what is left.
    d.Show(d.w->settingsCommands->Server, 1);
    const int description = d.w->settingsCommands->Server->columnWidth(1);
    QHeaderView* h = d.w->settingsCommands->Server->header();
    const QPoint border(h->sectionViewportPosition(1) + description - 1, h->height() / 2);
    QTest::mousePress(h->viewport(), Qt::LeftButton, {}, border);
    QTest::mouseMove(h->viewport(), border + QPoint(60, 0));
    QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, border + QPoint(60, 0));
    EXPECT_EQ(d.w->settingsCommands->Server->columnWidth(1), description + 60);
    EXPECT_EQ(LastColumnEnd(d.w->settingsCommands->Server, 2),
              d.w->settingsCommands->Server->viewport()->width());
}

TEST_F(OpenedDocument, AColumnTheFitSizedKeepsItsWidth) {
    OpenedDocument& d = Open(true);
    d.Show(d.w->settingsCommands->Server, 1);
    const QString host = CellText(d.w->settingsCommands->Server, 0, 2);
    const int fitted = d.w->settingsCommands->Server->columnWidth(2);
    EXPECT_LT(fitted, d.w->settingsCommands->Server->fontMetrics().horizontalAdvance(host) + 20);
    EXPECT_LT(LastColumnEnd(d.w->settingsCommands->Server, 2),
              d.w->settingsCommands->Server->viewport()->width());
    d.Resize(1300);
    EXPECT_EQ(d.w->settingsCommands->Server->columnWidth(2), fitted);
    // A list the fit passed over, for it held no rows, still fills.
    d.Show(d.w->settingsCommands->Info, 8);
    EXPECT_EQ(LastColumnEnd(d.w->settingsCommands->Info, 2),
              d.w->settingsCommands->Info->viewport()->width());
}

namespace {

// A settings list over its model, as the main window makes it: the fit reads its texts from the rows'
// store, and its widths must be those the view measures through its delegate from the cells.
struct RowsList {
    RowList<SettingRow> rows;
    std::unique_ptr<RowListView> list{MakeRowListView(nullptr, rows, "Server")};
    RowsList() { list->header()->setResizeContentsPrecision(-1); }
    static SettingRow Row(const QString& description, const QString& value, bool bold) {
        return {QStringLiteral("seta"),
                QStringLiteral("sv_name"),
                value,
                description,
                QStringLiteral("help"),
                bold ? QStringLiteral("bold") : QString()};
    }
    // The width the view gives the column (counted from 0) and the one the fit gives it.
    std::pair<int, int> Widths(int index) {
        const int view = qMax(static_cast<QAbstractItemView&>(*list).sizeHintForColumn(index), 0);
        list->setColumnWidth(index, 1);
        AutoSizeColumn(list.get(), index + 1, false);
        return {list->columnWidth(index), view};
    }
};

const QStringList kRowTexts = {QStringLiteral("Description of setting 1234"),
                               QStringLiteral("AVATAR To Ta Te Yo W. P, L' fi ffl ffi"),
                               QStringLiteral("Staff. office. fluff"),
                               QStringLiteral("  leading blanks"),
                               QStringLiteral("trailing blanks   "),
                               QString(),
                               QString::fromUtf8("Ærøskøbing ñandú ¿qué? «ÿ» ©®°±µ¶·"),
                               QStringLiteral("Sep1"),
                               QString(55, u'-'),
                               QStringLiteral("tab\tinside"),
                               QStringLiteral("two\nlines of text"),
                               QStringLiteral("\x7f"
                                              "delete"),
                               QString::fromUtf8("ω and ☺ and 漢字"),
                               QString::fromUtf8("no\u00A0break soft\u00ADhyphen"),
                               QString(200, u'W'),
                               QString(5000, u'W'),
                               QStringLiteral("^1Bot^7 12"),
                               QStringLiteral("\"quoted\" ;set x y // /* */")};

}  // namespace

TEST(ListColumns, AListOfRowsMeasuresAsTheListViewDoes) {
    RowsList l;
    for (const bool bold : {false, true}) {
        for (const QString& text : kRowTexts) {
            l.rows.Clear();
            l.rows.Append(RowsList::Row(text, text, bold));
            for (const int index : {1, 2}) {
                const auto [fit, view] = l.Widths(index);
                EXPECT_EQ(fit, view) << text.toStdString() << (bold ? " bold" : "") << " in column " << index;
            }
        }
    }
}

TEST(ListColumns, TheWidestOfManyRowsOfAListOfRows) {
    // Rows of every kind together, each in turn the widest; the bold ones and a hidden one among them;
    // and the picture's column, which the view measures with the picture.
    RowsList l;
    QRandomGenerator random(7);
    RowStore<SettingRow> rows;
    for (int i = 0; i < 600; ++i) {
        QString text;
        const int length = random.bounded(1, 40);
        for (int c = 0; c < length; ++c)
            text += QChar(random.bounded(6) == 0 ? random.bounded(0xA0, 0x100) : random.bounded(0x20, 0x7F));
        rows.push_back(RowsList::Row(text, kRowTexts[i % kRowTexts.size()].left(300), i % 7 == 0));
    }
    l.rows.AppendRows(std::move(rows));
    l.rows.SetIcon(QIcon(QPixmap(16, 16)));
    for (const int hidden : {-1, 17}) {
        if (hidden >= 0) l.list->setRowHidden(hidden, {}, true);
        for (const int index : {0, 1, 2}) {
            const auto [fit, view] = l.Widths(index);
            EXPECT_EQ(fit, view) << "column " << index << ", hidden row " << hidden;
        }
        // All columns but the first fitted in one pass over the rows, each to its own cells and caption.
        const int columns = l.rows.columnCount();
        std::vector<int> views;
        for (int index = 1; index < columns; ++index) {
            views.push_back(qMax(static_cast<QAbstractItemView&>(*l.list).sizeHintForColumn(index),
                                 l.list->header()->sectionSizeHint(index)));
            l.list->setColumnWidth(index, 1);
        }
        AutoSizeColumns({{l.list.get(), columns}});
        for (int index = 1; index < columns; ++index)
            EXPECT_EQ(l.list->columnWidth(index), views[size_t(index - 1)])
                << "column " << index << " of all, hidden row " << hidden;
    }
}

TEST(ListColumns, AHiddenRowIsLeftOutWhateverElseTheListHolds) {
    // The widest text in a hidden row, beside rows the list holds otherwise (the current and a selected
    // one), a row shown again, and a hidden row that moved: each fit as wide as the view's own.
    const QString widest = QString(60, u'W');
    const struct {
        const char* name;
        int hide, select, showAgain, moveTo;
    } cases[] = {
        {"hidden", 3, -1, -1, -1},
        {"hidden, another row current", 3, 5, -1, -1},
        {"hidden, the hidden row current", 3, 3, -1, -1},
        {"hidden and shown again", 3, 5, 3, -1},
        {"hidden, then moved", 3, 1, -1, 6},
    };
    for (const auto& c : cases) {
        RowsList l;
        for (int i = 0; i < 8; ++i)
            l.rows.Append(
                RowsList::Row(i == 3 ? widest : QStringLiteral("row %1").arg(i), widest.left(i), false));
        l.list->setRowHidden(c.hide, {}, true);
        if (c.select >= 0) l.list->SelectRow(c.select);
        if (c.showAgain >= 0) l.list->setRowHidden(c.showAgain, {}, false);
        if (c.moveTo >= 0) l.rows.Move(c.hide, c.moveTo);
        for (const int index : {1, 2}) {
            const auto [fit, view] = l.Widths(index);
            EXPECT_EQ(fit, view) << c.name << ", column " << index;
        }
    }
}

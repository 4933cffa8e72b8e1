// A map-picker list's model: its two columns, its read-only entries and its whole-list reset.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "map_rotation/MapListModel.h"
#include "support/MapEntryLists.h"

TEST(MapListModel, ShowsItsEntriesInTwoReadOnlyColumnsAndResetsWhole) {
    MapListModel model;
    // The tester checks the model's consistency on every change, including each Reset below, and
    // in Fatal mode stops the test at the first breach.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Map");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "LongName");
    EXPECT_EQ(model.columnCount(), 2);

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    const struct {
        const char* what;
        QList<MapListItem> entries;
    } loads[] = {
        {"three entries",
         {{"q3dm1", "Arena Gate", "q3dm1.jpg"}, {"q3dm7", "Temple", ""}, {"z", "", "z.tga"}}},
        {"a smaller list replaces it", {{"q3ctf1", "Dueling Keeps", "q3ctf1.tga"}}},
        {"a larger one too", {{"a", "A", ""}, {"b", "B", ""}, {"c", "C", ""}, {"d", "D", "d.jpg"}}},
        {"an empty one", {}},
    };
    for (const auto& load : loads) {
        SCOPED_TRACE(load.what);
        // Each load, whether it grows, shrinks or empties the list, must emit exactly one
        // modelReset, so the count is taken before each load.
        const int resetsBefore = reset.count();
        model.Reset(EntriesOf(load.entries));
        EXPECT_EQ(reset.count(), resetsBefore + 1);
        ASSERT_EQ(model.rowCount(), load.entries.size());
        for (int row = 0; row < model.rowCount(); ++row) {
            const MapListItem& e = load.entries[row];
            EXPECT_EQ(model.At(row), e);
            EXPECT_EQ(model.data(model.index(row, 0), Qt::DisplayRole).toString(), e.text);
            EXPECT_EQ(model.data(model.index(row, 1), Qt::DisplayRole).toString(), e.longName);
            // The levelshot tag is served only as column 0's Qt::UserRole; column 1 gives an
            // invalid QVariant for that role.
            EXPECT_EQ(model.data(model.index(row, 0), Qt::UserRole).toString(), e.levelshot);
            EXPECT_FALSE(model.data(model.index(row, 1), Qt::UserRole).isValid());
            // Rows are selectable but not editable, and setData refuses a change.
            EXPECT_FALSE(model.flags(model.index(row, 0)) & Qt::ItemIsEditable);
            EXPECT_TRUE(model.flags(model.index(row, 1)) & Qt::ItemIsSelectable);
            EXPECT_FALSE(model.setData(model.index(row, 0), QStringLiteral("other")));
        }
    }
    // Clear must empty a filled model, with Count and rowCount both at zero.
    model.Reset(EntriesOf({{"q3dm1", "A", ""}}));
    model.Clear();
    EXPECT_EQ(model.Count(), 0);
    EXPECT_EQ(model.rowCount(), 0);
}

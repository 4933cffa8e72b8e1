// The open document on its own, with no window: when "modified" turns, and what it tells.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>

#include "documents/OpenDocument.h"
#include "platform/Paths.h"
#include "support/TempProgramFolder.h"

namespace {

// Document bytes written with '|' for the separator byte 0xA4.
QByteArray Bytes(const char* text) {
    QByteArray b(text);
    b.replace('|', '\xA4');
    return b;
}

// A header, two rows coded 0002 and a map row coded 0008; the cases remove index 1 of
// Rows().Server and twice index 0, so that list holds at least two rows.
const char kTwoRows[] = "[Tarvane_6]\r\n0002|set|a|1|d|h|\r\n0002|set|b|2|d|h|\r\n0008|q3dm1|1|2|3|FFA\r\n";

// Members are built in declaration order, so the folder exists before paths takes its path, and
// paths before the document is built from it.
struct OpenDocumentAlone : ::testing::Test {
    TempProgramFolder folder;
    Paths paths{folder.Path()};
    OpenDocument document{paths};

    // The rows hold Data1.tvx, which is open and unchanged.
    void Open() {
        // Writes the file anew, loads it and names it as the open document. A failed assertion
        // here returns from Open only, not from the calling test.
        ASSERT_TRUE(folder.Write(QStringLiteral("Data/Data1.tvx"), Bytes(kTwoRows)));
        ASSERT_TRUE(document.LoadRows(document.DocumentFilePath(QStringLiteral("Data1.tvx"))));
        document.SetOpenDocument(
            {kNoCatalogueNode, QStringLiteral("baseq3"), QStringLiteral("Data1.tvx"), QStringLiteral("One")});
        ASSERT_TRUE(document.RowsHoldOpenDocument());
        ASSERT_FALSE(document.DocumentModified());
    }
    // The values ModifiedChanged carried, in order.
    static QList<bool> Told(const QSignalSpy& spy) {
        QList<bool> r;
        // The first signal argument is the new modified state.
        for (const QList<QVariant>& args : spy) r << args.at(0).toBool();
        return r;
    }
};

// ModifiedChanged fires only when the state flips, so two removals give one true and an already
// modified document gives nothing. Writing a row over itself, a load or emptying the rows is no
// change. Saving alone neither clears the flag nor signals. Once the rows no longer hold the open
// document, edits and MarkModified are ignored.
TEST_F(OpenDocumentAlone, ModifiedTurnsOnceForEachChangeOfState) {
    using Change = std::function<void(OpenDocument&)>;
    // Returns the document's own list by reference, so each case's calls change the rows the
    // document holds.
    const auto server = [](OpenDocument& d) -> RowList<SettingRow>& { return d.Rows().Server; };
    struct Case {
        const char* what;
        bool startModified;
        Change change;
        QList<bool> told;
        bool modified;
    };
    const Case cases[] = {
        {"a changed row",
         false,
         [&](OpenDocument& d) {
             SettingRow row = server(d).At(0);
             row.value = QStringLiteral("9");
             server(d).Set(0, row);
         },
         {true},
         true},
        {"the same row written over itself",
         false,
         [&](OpenDocument& d) { server(d).Set(0, server(d).At(0)); },
         {},
         false},
        {"an inserted row",
         false,
         [&](OpenDocument& d) { d.Rows().Maps.Insert(0, RotationEntry{}); },
         {true},
         true},
        {"a removed row", false, [&](OpenDocument& d) { server(d).Remove(1); }, {true}, true},
        {"a moved row", false, [&](OpenDocument& d) { server(d).Move(0, 1); }, {true}, true},
        {"an emptied list", false, [&](OpenDocument& d) { server(d).Clear(); }, {true}, true},
        {"two changes",
         false,
         [&](OpenDocument& d) {
             server(d).Remove(0);
             server(d).Remove(0);
         },
         {true},
         true},
        {"a change of an already changed document",
         true,
         [&](OpenDocument& d) { server(d).Remove(0); },
         {},
         true},
        {"a command's mark", false, [](OpenDocument& d) { d.MarkModified(); }, {true}, true},
        {"a save", true, [](OpenDocument& d) { ASSERT_TRUE(d.SaveOpenDocument()); }, {}, true},
        {"a mark cleared", true, [](OpenDocument& d) { d.MarkUnmodified(); }, {false}, false},
        {"a mark cleared that was not set", false, [](OpenDocument& d) { d.MarkUnmodified(); }, {}, false},
        {"a load appending rows",
         false,
         [](OpenDocument& d) { ASSERT_TRUE(d.LoadRows(d.OpenDocumentFilePath())); },
         {},
         false},
        {"the rows emptied", false, [](OpenDocument& d) { d.ClearCategoryLists(); }, {}, false},
        {"a change once the rows hold no file",
         false,
         [&](OpenDocument& d) {
             d.ClearCategoryLists();
             d.Rows().Maps.Append(RotationEntry{});
             d.MarkModified();
         },
         {},
         false},
        {"a change once no document is open",
         false,
         [&](OpenDocument& d) {
             d.ClearOpenDocument();
             server(d).Remove(0);
             d.MarkModified();
         },
         {},
         false},
        {"a change once another document is open",
         false,
         [&](OpenDocument& d) {
             d.SetOpenDocument({kNoCatalogueNode, QStringLiteral("baseq3"), QStringLiteral("Data2.tvx"),
                                QStringLiteral("Two")});
             server(d).Remove(0);
             d.MarkModified();
         },
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from emptied lists and a cleared flag and reopens Data1.tvx, so no case
        // sees another's rows or state.
        document.ClearCategoryLists();
        document.MarkUnmodified();
        Open();
        if (c.startModified) document.MarkModified();
        ASSERT_EQ(document.DocumentModified(), c.startModified);
        // Made after the setup, so only the case's own change is counted.
        QSignalSpy spy(&document, &OpenDocument::ModifiedChanged);
        c.change(document);
        EXPECT_EQ(Told(spy), c.told);
        EXPECT_EQ(document.DocumentModified(), c.modified);
    }
}

// The columns are fitted after a whole load only.
TEST_F(OpenDocumentAlone, RowsLoadedIsToldOfAWholeLoadOnly) {
    // Data2.tvx stops in a row of two fields and Data404.tvx does not exist. Neither load succeeds
    // or adds to the count, and afterwards RowsLoadIncomplete is true.
    QSignalSpy loaded(&document, &OpenDocument::RowsLoaded);
    ASSERT_TRUE(folder.Write(QStringLiteral("Data/Data1.tvx"), Bytes(kTwoRows)));
    ASSERT_TRUE(folder.Write(QStringLiteral("Data/Data2.tvx"),
                             Bytes("[Tarvane_6]\r\n0002|set|a|1|d|h|\r\n0002|set\r\n")));
    EXPECT_TRUE(document.LoadRows(document.DocumentFilePath(QStringLiteral("Data1.tvx"))));
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_FALSE(document.LoadRows(document.DocumentFilePath(QStringLiteral("Data2.tvx"))));
    EXPECT_FALSE(document.LoadRows(document.DocumentFilePath(QStringLiteral("Data404.tvx"))));
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_TRUE(document.RowsLoadIncomplete());
}

}  // namespace

// The list models under Qt's model tester, and the range each change announces to the views.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QSignalSpy>
#include <QStringList>
#include <functional>
#include <vector>

#include "records/RowListModel.h"

namespace {

// What the model tester finds wrong: it says so as warnings of its own category.
class TesterFindings {
  public:
    // Clears the collected findings before installing the handler; the list is static and shared,
    // so without this a case would see what an earlier one noted.
    TesterFindings() {
        found_.clear();
        // The handler must be a plain function, so Note is static; the handler it replaces is kept
        // to be put back when this ends.
        previous_ = qInstallMessageHandler(&TesterFindings::Note);
    }
    // Puts back the handler that was in place at construction; when two of these overlap, they
    // must end in the reverse order of their start, or an older handler comes back too soon.
    ~TesterFindings() { qInstallMessageHandler(previous_); }
    // Returns a copy, so later findings do not change a list already taken.
    QStringList Found() const { return found_; }

  private:
    // Keeps only the model tester's messages and drops all others; nothing is passed on to the
    // previous handler while this one is installed.
    static void Note(QtMsgType, const QMessageLogContext& context, const QString& text) {
        // A message's category may be null, so that is checked before it is compared.
        if (context.category && QLatin1String(context.category) == QLatin1String("qt.modeltest"))
            found_ << text;
    }
    // Static because the handler has no object to reach; every instance shares this one list.
    static inline QStringList found_;
    QtMessageHandler previous_ = nullptr;
};

// In a setting row built from one word, each field is set, so two rows from different words
// differ; the list names a row by its value, the third field. Named("b") gives {"set", "cv_b",
// "b", "d b", "h", ""}, equal to another Named("b"), which is why setting it again announces
// nothing.
SettingRow Named(const QString& value) { return {"set", "cv_" + value, value, "d " + value, "h", ""}; }

// Joining into one string makes a failed comparison print the whole list at once.
std::string Text(const QStringList& lines) { return lines.join(QStringLiteral("; ")).toStdString(); }

// Every announcement of the model, in order, with its range; "data 1:0-1:3" names the first and last cell.
class Announcements {
  public:
    // Each spy starts listening here, so only signals sent after construction are recorded; rows
    // added earlier are never heard.
    explicit Announcements(QAbstractItemModel* m)
        : data_(m, &QAbstractItemModel::dataChanged),
          beforeInsert_(m, &QAbstractItemModel::rowsAboutToBeInserted),
          inserted_(m, &QAbstractItemModel::rowsInserted),
          beforeRemove_(m, &QAbstractItemModel::rowsAboutToBeRemoved),
          removed_(m, &QAbstractItemModel::rowsRemoved),
          beforeMove_(m, &QAbstractItemModel::rowsAboutToBeMoved),
          moved_(m, &QAbstractItemModel::rowsMoved),
          beforeReset_(m, &QAbstractItemModel::modelAboutToBeReset),
          reset_(m, &QAbstractItemModel::modelReset),
          layout_(m, &QAbstractItemModel::layoutChanged) {}

    // Within one kind, entries are in the order sent; the kinds themselves come in a fixed order
    // (data, inserts, removes, moves, resets, layout), not interleaved as they were emitted.
    QStringList Heard() const {
        QStringList heard;
        for (const QList<QVariant>& a : data_) {
            // dataChanged carries the top-left and bottom-right cells, so "data 1:0-1:3" is row 1
            // from column 0 to column 3.
            const auto from = a[0].value<QModelIndex>(), to = a[1].value<QModelIndex>();
            heard << QStringLiteral("data %1:%2-%3:%4")
                         .arg(from.row())
                         .arg(from.column())
                         .arg(to.row())
                         .arg(to.column());
        }
        // The row signals carry (parent, first, last), so a[1] and a[2] are the first and last
        // rows of the range.
        const auto rows = [&heard](const QSignalSpy& spy, const char* name) {
            for (const QList<QVariant>& a : spy)
                heard << QStringLiteral("%1 %2-%3")
                             .arg(QLatin1String(name))
                             .arg(a[1].toInt())
                             .arg(a[2].toInt());
        };
        rows(beforeInsert_, "before insert");
        rows(inserted_, "inserted");
        rows(beforeRemove_, "before remove");
        rows(removed_, "removed");
        // rowsMoved carries (parent, start, end, destination parent, destination row); a[4] is the
        // row the moved rows go before, counted before the move. Moving row 0 below row 1
        // therefore reads "0-0 to 2".
        const auto moves = [&heard](const QSignalSpy& spy, const char* name) {
            for (const QList<QVariant>& a : spy)
                heard << QStringLiteral("%1 %2-%3 to %4")
                             .arg(QLatin1String(name))
                             .arg(a[1].toInt())
                             .arg(a[2].toInt())
                             .arg(a[4].toInt());
        };
        moves(beforeMove_, "before move");
        moves(moved_, "moved");
        // Resets and layout changes carry no range, so only how many were heard is recorded.
        for (int i = 0; i < beforeReset_.count(); ++i) heard << QStringLiteral("before reset");
        for (int i = 0; i < reset_.count(); ++i) heard << QStringLiteral("reset");
        for (int i = 0; i < layout_.count(); ++i) heard << QStringLiteral("layout");
        return heard;
    }

  private:
    QSignalSpy data_, beforeInsert_, inserted_, beforeRemove_, removed_, beforeMove_, moved_, beforeReset_,
        reset_, layout_;
};

// A change of a list of three rows (a, b, c): the rows it leaves, by their names, and what it announces.
template <typename Row>
struct ChangeCase {
    const char* name;
    // Applied to a fresh list of a, b and c.
    std::function<void(RowList<Row>&)> change;
    // The names of the rows left, in order, after the change.
    QStringList rows;
    // The expected output of Heard, in its grouped order.
    QStringList heard;
};

// Each change on a fresh list of the rows `make` names a, b and c, under the model tester; `nameOf` reads
// a row's name back.
template <typename Row, typename Make, typename NameOf>
void ExpectChanges(const std::vector<ChangeCase<Row>>& cases, Make make, NameOf nameOf) {
    // Each case builds its own model, tester and spies, so no case sees another's rows or signals.
    for (const ChangeCase<Row>& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the tester, so warnings from the tester's first checks of the model are
        // caught too.
        TesterFindings findings;
        RowList<Row> model;
        // The three starting rows are added before the spies exist, so their insertions are not
        // among what is heard.
        for (const char* v : {"a", "b", "c"}) model.Append(make(QLatin1String(v)));
        // In warning mode the tester reports a broken promise as a qt.modeltest warning instead of
        // stopping, which TesterFindings collects.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        const Announcements heard(&model);
        c.change(model);
        QStringList names;
        for (int i = 0; i < model.Count(); ++i) names << nameOf(model.At(i));
        EXPECT_EQ(Text(names), Text(c.rows));
        EXPECT_EQ(Text(heard.Heard()), Text(c.heard));
        // An empty string means the tester found nothing wrong.
        EXPECT_EQ(Text(findings.Found()), "");
    }
}

}  // namespace

// Each change of a list's rows, on a list of three (a, b, c): the rows it leaves, and the ranges it
// announces; the model tester checks the rest of what a model promises its views.
TEST(RowListModel, EachChangeAnnouncesExactlyTheRowsAndColumnsItTouches) {
    using Model = RowList<SettingRow>;
    // This row differs from Named("b") only in its bold field; the list still announces the whole
    // row, 1:0 to 1:3.
    SettingRow boldB = Named("b");
    boldB.bold = QStringLiteral("bold");
    const std::vector<ChangeCase<SettingRow>> cases = {
        {"set a value", [](Model& m) { m.Set(1, Named("B")); }, {"a", "B", "c"}, {"data 1:0-1:3"}},
        {"set the bold mark", [&](Model& m) { m.Set(1, boldB); }, {"a", "b", "c"}, {"data 1:0-1:3"}},
        {"set the same row", [](Model& m) { m.Set(1, Named("b")); }, {"a", "b", "c"}, {}},
        {"set out of range", [](Model& m) { m.Set(3, Named("x")); }, {"a", "b", "c"}, {}},
        {"insert in the middle",
         [](Model& m) { m.Insert(1, Named("x")); },
         {"a", "x", "b", "c"},
         {"before insert 1-1", "inserted 1-1"}},
        {"insert first",
         [](Model& m) { m.Insert(0, Named("x")); },
         {"x", "a", "b", "c"},
         {"before insert 0-0", "inserted 0-0"}},
        {"insert past the end goes last",
         [](Model& m) { m.Insert(9, Named("x")); },
         {"a", "b", "c", "x"},
         {"before insert 3-3", "inserted 3-3"}},
        {"append",
         [](Model& m) { m.Append(Named("x")); },
         {"a", "b", "c", "x"},
         {"before insert 3-3", "inserted 3-3"}},
        {"append rows",
         [](Model& m) {
             // The store is moved into the list; both rows arrive as one insertion of 3-4.
             RowStore<SettingRow> more{Named("x"), Named("y")};
             m.AppendRows(std::move(more));
         },
         {"a", "b", "c", "x", "y"},
         {"before insert 3-4", "inserted 3-4"}},
        {"append no rows", [](Model& m) { m.AppendRows({}); }, {"a", "b", "c"}, {}},
        {"remove the middle",
         [](Model& m) { m.Remove(1); },
         {"a", "c"},
         {"before remove 1-1", "removed 1-1"}},
        {"remove the last", [](Model& m) { m.Remove(2); }, {"a", "b"}, {"before remove 2-2", "removed 2-2"}},
        {"remove out of range", [](Model& m) { m.Remove(3); }, {"a", "b", "c"}, {}},
        {"move down",
         [](Model& m) { m.Move(0, 1); },
         {"b", "a", "c"},
         {"before move 0-0 to 2", "moved 0-0 to 2"}},
        {"move to the end",
         [](Model& m) { m.Move(0, 2); },
         {"b", "c", "a"},
         {"before move 0-0 to 3", "moved 0-0 to 3"}},
        {"move up",
         [](Model& m) { m.Move(2, 1); },
         {"a", "c", "b"},
         {"before move 2-2 to 1", "moved 2-2 to 1"}},
        {"move onto itself", [](Model& m) { m.Move(1, 1); }, {"a", "b", "c"}, {}},
        {"move out of range", [](Model& m) { m.Move(2, 3); }, {"a", "b", "c"}, {}},
        {"clear", [](Model& m) { m.Clear(); }, {}, {"before reset", "reset"}},
    };
    // Named is the maker, and a row is named by its value, so "set a value" leaves "B" in the
    // middle.
    ExpectChanges(cases, Named, [](const SettingRow& row) { return row.value; });
}

// What a list, a tool tip or the help box shows of a text: bounded, in a cell its first line, never half a
// character, and a text cut short says so.
TEST(RowListModel, ShownTextIsTheBoundedStartOfTheText) {
    // Exactly as long as the bound, which is shown whole without an ellipsis.
    const QString n(kShownTextLength, u'x');
    // A surrogate pair: one character in two UTF-16 units, which a cut must not split.
    const QString pair = QString(QChar(0xD83D)) + QChar(0xDE00);
    // The single ellipsis character marks any text that was cut short or had lines dropped.
    const QString ellipsis(QChar(0x2026));
    struct Case {
        const char* name;
        QString text;
        ShownLines lines;
        QString shown;
    } cases[] = {
        {"short", "a b ", ShownLines::First, "a b "},
        {"empty", "", ShownLines::First, ""},
        {"first line of two", "one\r\ntwo", ShownLines::First, "one" + ellipsis},
        {"line feed alone", "one\ntwo", ShownLines::First, "one" + ellipsis},
        {"a cell of one empty line", "\ntwo", ShownLines::First, ellipsis},
        {"every line in the help box", "one\r\ntwo", ShownLines::All, "one\r\ntwo"},
        {"as long as the bound", n, ShownLines::First, n},
        {"one past the bound", n + "y", ShownLines::All, n + ellipsis},
        {"a line break past the bound", n + "\n", ShownLines::First, n + ellipsis},
        {"a pair across the bound", n.first(kShownTextLength - 1) + pair, ShownLines::All,
         n.first(kShownTextLength - 1) + ellipsis},
        {"a pair at the bound's end", n.first(kShownTextLength - 2) + pair, ShownLines::All,
         n.first(kShownTextLength - 2) + pair},
    };
    // Compared as standard strings so a failure prints both texts readably.
    for (const Case& c : cases)
        EXPECT_EQ(ShownText(c.text, c.lines).toStdString(), c.shown.toStdString()) << c.name;
}

namespace {

// A row of any kind whose every field reads `value`; the list tells rows apart by their first field.
template <typename Row>
Row RowOf(const QString& value) {
    Row row;
    // Every field listed in the row's table is set through its member pointer, including the
    // first, by which these tests name a row.
    for (const auto& f : RecordTable<Row>::kFields) row.*f.member = value;
    return row;
}

// The changes every list takes, on a list of three (a, b, c), whatever its rows.
template <typename Row>
void ExpectEachChangeAnnouncesItsRows() {
    using Model = RowList<Row>;
    // The last column is one less than the count: for settings' four columns this is "data
    // 1:0-1:3", for the six of bots and maps "data 1:0-1:5".
    const QString lastCell = QStringLiteral("data 1:0-1:%1").arg(kListColumnCount<Row> - 1);
    const std::vector<ChangeCase<Row>> cases = {
        {"set a changed row", [](Model& m) { m.Set(1, RowOf<Row>("B")); }, {"a", "B", "c"}, {lastCell}},
        {"set the same row", [](Model& m) { m.Set(1, RowOf<Row>("b")); }, {"a", "b", "c"}, {}},
        {"set before the first", [](Model& m) { m.Set(-1, RowOf<Row>("x")); }, {"a", "b", "c"}, {}},
        {"set past the last", [](Model& m) { m.Set(3, RowOf<Row>("x")); }, {"a", "b", "c"}, {}},
        {"insert",
         [](Model& m) { m.Insert(2, RowOf<Row>("x")); },
         {"a", "b", "x", "c"},
         {"before insert 2-2", "inserted 2-2"}},
        {"insert before the first goes first",
         [](Model& m) { m.Insert(-1, RowOf<Row>("x")); },
         {"x", "a", "b", "c"},
         {"before insert 0-0", "inserted 0-0"}},
        {"append",
         [](Model& m) { m.Append(RowOf<Row>("x")); },
         {"a", "b", "c", "x"},
         {"before insert 3-3", "inserted 3-3"}},
        {"move", [](Model& m) { m.Move(2, 0); }, {"c", "a", "b"}, {"before move 2-2 to 0", "moved 2-2 to 0"}},
        {"move from before the first", [](Model& m) { m.Move(-1, 1); }, {"a", "b", "c"}, {}},
        {"move past the last", [](Model& m) { m.Move(0, 3); }, {"a", "b", "c"}, {}},
        {"remove", [](Model& m) { m.Remove(0); }, {"b", "c"}, {"before remove 0-0", "removed 0-0"}},
        {"remove before the first", [](Model& m) { m.Remove(-1); }, {"a", "b", "c"}, {}},
        {"remove past the last", [](Model& m) { m.Remove(3); }, {"a", "b", "c"}, {}},
        {"clear", [](Model& m) { m.Clear(); }, {}, {"before reset", "reset"}},
    };
    // A row is named by its first table field, which RowOf set to the word it was given.
    ExpectChanges(cases, RowOf<Row>, [](const Row& row) { return row.*RecordTable<Row>::kFields[0].member; });
}

// What each column of a row answers: its text, the tag it keeps and the caption above it.
struct ColumnAnswer {
    // What both the display and edit roles give for the cell.
    QVariant text;
    // What the user role gives; an invalid variant where the column keeps no tag.
    QVariant tag;
    QString caption;
};

template <typename Row>
void ExpectColumns(const Row& row, const std::vector<ColumnAnswer>& want) {
    RowList<Row> model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    TesterFindings findings;
    model.Append(row);
    // The model must have exactly one column for each expected answer.
    ASSERT_EQ(model.columnCount(), static_cast<int>(want.size()));
    for (int c = 0; c < model.columnCount(); ++c) {
        SCOPED_TRACE(c);
        const QModelIndex cell = model.index(0, c);
        EXPECT_EQ(cell.data(Qt::DisplayRole), want[c].text);
        EXPECT_EQ(cell.data(Qt::EditRole), want[c].text);
        EXPECT_EQ(cell.data(Qt::UserRole), want[c].tag);
        EXPECT_EQ(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), want[c].caption);
        // Row 1 does not exist, so every column of it answers an invalid variant.
        EXPECT_FALSE(model.index(1, c).data(Qt::DisplayRole).isValid());
    }
    // A column just past the last also answers nothing, even for the tag role.
    EXPECT_FALSE(model.index(0, model.columnCount()).data(Qt::UserRole).isValid());
    EXPECT_EQ(Text(findings.Found()), "");
}

}  // namespace

TEST(RowListModel, BotAndMapListsAnnounceEachChangeAsTheSettingsLists) {
    {
        SCOPED_TRACE("settings");
        ExpectEachChangeAnnouncesItsRows<SettingRow>();
    }
    {
        SCOPED_TRACE("bots");
        ExpectEachChangeAnnouncesItsRows<BotEntry>();
    }
    {
        SCOPED_TRACE("maps");
        ExpectEachChangeAnnouncesItsRows<RotationEntry>();
    }
}

// Each list shows the fields of its record where its table puts them, under its captions.
TEST(RowListModel, EachColumnShowsItsFieldAndKeepsItsTag) {
    // An invalid variant: the cell shows no text, or keeps no tag.
    const QVariant none;
    // Setting fields are spread over columns: the first is column 0's tag; the second tags and the
    // third shows in column 2; the fourth shows and the fifth tags in column 1; the sixth tags
    // column 3.
    ExpectColumns<SettingRow>({"set", "sv_hostname", "My server", "Name", "Help", "bold"},
                              {{none, QString("set"), ""},
                               {QString("Name"), QString("Help"), "Description"},
                               {QString("My server"), QString("sv_hostname"), "Value"},
                               {none, QString("bold"), ""}});
    // Bot rows keep no tags; column 0 is empty and the five fields fill columns 1 to 5 in order.
    ExpectColumns<BotEntry>({"^1Sarge", "sarge", "Hardcore", "red", "5"},
                            {{none, none, ""},
                             {QString("^1Sarge"), none, "Name"},
                             {QString("sarge"), none, "Model"},
                             {QString("Hardcore"), none, "Skill"},
                             {QString("red"), none, "Team"},
                             {QString("5"), none, "Delay"}});
    // Map rows are laid out as bot rows: an empty first column, then the five fields in order
    // under their captions.
    ExpectColumns<RotationEntry>({"q3dm17", "15", "30", "8", "CTF"}, {{none, none, ""},
                                                                      {QString("q3dm17"), none, "Map Name"},
                                                                      {QString("15"), none, "Timelimit"},
                                                                      {QString("30"), none, "Fraqlimit"},
                                                                      {QString("8"), none, "Capturelimit"},
                                                                      {QString("CTF"), none, "Gametype"}});
}

// A bold row shows the picture's, the description's and the value's columns bold; the picture stands in
// the first column only.
TEST(RowListModel, BoldRowsAndThePictureShowWhereTheListPutsThem) {
    RowList<SettingRow> model;
    QPixmap pixels(4, 4);
    pixels.fill(Qt::red);
    // The list's picture is set once for the whole model, before any row is added.
    model.SetIcon(QIcon(pixels));
    model.Append({"set", "a", "1", "d", "h", "bold"});
    // The mark here is "Bold", not "bold"; this row is expected to show no font at all.
    model.Append({"set", "b", "2", "d", "h", "Bold"});
    for (int c = 0; c < model.columnCount(); ++c) {
        SCOPED_TRACE(c);
        const QVariant font = model.index(0, c).data(Qt::FontRole);
        // Only the first three columns of the marked row are bold; its fourth column gives no
        // font.
        EXPECT_EQ(font.isValid() && qvariant_cast<QFont>(font).bold(), c < 3);
        // The second row gives no font role in any column, so a mark that differs only in case
        // does not count.
        EXPECT_FALSE(model.index(1, c).data(Qt::FontRole).isValid());
        // The picture appears in column 0 only; every other column gives no decoration.
        EXPECT_EQ(model.index(0, c).data(Qt::DecorationRole).isValid(), c == 0);
    }
}

// Rows for tests.
#include "support/SettingRows.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QTest>

#include "documents/OpenDocument.h"

SettingRow Row(const QString& type, const QString& cvar, const QString& value) {
    SettingRow r;
    r.setType = type;
    r.cvar = cvar;
    r.value = value;
    // Filler that is never empty, so a test can see that the writer leaves these fields out.
    r.description = QStringLiteral("a description");
    r.help = QStringLiteral("a help text");
    return r;
}

void FillRows(RowListView* list, int count, const QString& setType) {
    // Numbering starts at 1: a count of 3 gives cvar1 to cvar3. Each row is appended through the
    // model one at a time.
    for (int i = 1; i <= count; ++i) {
        SettingRow r;
        r.setType = setType;
        r.cvar = QStringLiteral("cvar%1").arg(i);
        r.value = QStringLiteral("v%1").arg(i);
        r.description = QStringLiteral("r%1").arg(i);
        r.help = QStringLiteral("help %1").arg(i);
        AppendRow(list, r);
    }
}

QStringList Descriptions(const RowListView* list) {
    QStringList d;
    // Reads through SettingAt, so the list's model must be a RowList<SettingRow>.
    for (int i = 0; i < RowCount(list); ++i) d << SettingAt(list, i).description;
    return d;
}

BotEntry BotNamed(const QString& name) {
    BotEntry b;
    b.name = name;
    return b;
}

RotationEntry MapNamed(const QString& map) {
    RotationEntry r;
    r.map = map;
    return r;
}

int RowCount(const RowListView* list) { return list->model()->rowCount(); }

QString CellText(const RowListView* list, int row, int column) {
    return list->model()->index(row, column).data(Qt::DisplayRole).toString();
}

bool CellBold(const RowListView* list, int row, int column) {
    // A cell with no font role gives an invalid variant, which counts as not bold.
    const QVariant font = list->model()->index(row, column).data(Qt::FontRole);
    return font.isValid() && qvariant_cast<QFont>(font).bold();
}

QIcon CellIcon(const RowListView* list, int row, int column) {
    // A cell with no decoration gives a null icon.
    return qvariant_cast<QIcon>(list->model()->index(row, column).data(Qt::DecorationRole));
}

QPoint RowPoint(RowListView* list, int row) {
    // Scrolling first keeps the click point inside the viewport for a row that is out of view.
    const QModelIndex cell = list->model()->index(row, 1);
    list->scrollTo(cell);
    return list->visualRect(cell).center();
}

void ClickRow(RowListView* list, int row, Qt::MouseButton button) {
    QTest::mouseClick(list->viewport(), button, {}, RowPoint(list, row));
}

void DoubleClickRow(RowListView* list, int row) {
    const QPoint at = RowPoint(list, row);
    // The plain click comes before the double click, as the first press of a real double click
    // would.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void HoldOpenDocument(OpenDocument& document) {
    const QString name = QStringLiteral("Held.tvx");
    QFile file(document.DocumentFilePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 13 is the length of the header line with its CR LF.
    ASSERT_EQ(file.write("[Tarvane_6]\r\n"), 13);
    file.close();
    // A failing ASSERT only returns from this function, so a caller that goes on must check
    // HasFatalFailure.
    ASSERT_TRUE(document.LoadRows(file.fileName()).ok);
    document.SetDocumentUiState(DocumentUiState::DocumentOpenState);
    document.SetOpenDocument({kNoCatalogueNode, QStringLiteral("baseq3"), name, QStringLiteral("Held")});
    ASSERT_TRUE(document.RowsHoldOpenDocument());
    // Marked unmodified last, so the document starts unchanged whatever the steps above left.
    document.MarkUnmodified();
}

#pragma once
// Rows for tests: a settings row built from its three written fields, lists filled with numbered rows, and
// the rows a list's model holds, read and clicked as the operator sees them.
#include <QIcon>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "records/RowListModel.h"
#include "widgets/RowListView.h"

class OpenDocument;

// A row of the given type, cvar and value; its description and help are filler the writer never writes.
SettingRow Row(const QString& type, const QString& cvar, const QString& value);
// A bot or a rotation row that holds only its name; the other fields are empty.
BotEntry BotNamed(const QString& name);
RotationEntry MapNamed(const QString& map);
// Adds count rows to a settings list's model: type setType, cvar "cvar1".., value "v1".., described
// "r1".., help "help 1"...
void FillRows(RowListView* list, int count, const QString& setType = QStringLiteral("seta"));
// The descriptions of a settings list's rows, top to bottom.
QStringList Descriptions(const RowListView* list);

// The rows a list shows.
int RowCount(const RowListView* list);
template <typename Row>
RowList<Row>& RowsOf(const RowListView* list) {
    return *dynamic_cast<RowList<Row>*>(list->model());
}
inline SettingRow SettingAt(const RowListView* list, int i) { return RowsOf<SettingRow>(list).At(i); }
inline BotEntry BotAt(const RowListView* list, int i) { return RowsOf<BotEntry>(list).At(i); }
inline RotationEntry MapAt(const RowListView* list, int i) { return RowsOf<RotationEntry>(list).At(i); }
// Appends a row to the list's model, as a load or a command would.
template <typename Row>
void AppendRow(const RowListView* list, const Row& row) {
    RowsOf<Row>(list).Append(row);
}
// Writes a settings row's value through its model, as an edit does.
inline void SetValue(const RowListView* list, int i, const QString& value) {
    SettingRow r = SettingAt(list, i);
    r.value = value;
    RowsOf<SettingRow>(list).Set(i, r);
}
// What a cell shows: its text, and whether it is drawn bold.
QString CellText(const RowListView* list, int row, int column);
bool CellBold(const RowListView* list, int row, int column);
// The picture a cell shows.
QIcon CellIcon(const RowListView* list, int row, int column);
// Where a click on the row lands: the middle of its description (or name) cell.
QPoint RowPoint(RowListView* list, int row);
// A real mouse click on the row (scrolled into view first); a double click with doubleClick.
void ClickRow(RowListView* list, int row, Qt::MouseButton button = Qt::LeftButton);
void DoubleClickRow(RowListView* list, int row);
// From now on the lists hold the open document, so an edit marks it changed: an empty document of the
// Data folder is loaded into them (they keep the rows they hold) and named the open one, as a click on its
// node does. It starts unchanged.
void HoldOpenDocument(OpenDocument& document);

#pragma once
// Fitting the text columns of the category lists to their contents after a document load.
struct CategoryLists;
class QTreeWidget;

// Sizes one column, counted from 1, to its widest cell; with fitHeader, to the wider of that and
// its header text.
void AutoSizeColumn(QTreeWidget* list, int column, bool fitHeader);
// Sizes the text columns of every category list that holds rows; the icon column and the hidden
// fourth column of the settings lists keep their widths.
void AutoSizeListColumns(const CategoryLists& window);

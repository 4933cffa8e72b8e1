#pragma once
// Fitting the text columns of lists to their contents.
#include <vector>

class QTreeView;

// Sizes one column, counted from 1, to its widest cell; with fitHeader, to the wider of that and
// its header text.
void AutoSizeColumn(QTreeView* list, int column, bool fitHeader);

// A list whose columns 2 to lastColumn are fitted, headers included.
struct ColumnsToFit {
    QTreeView* list;
    int lastColumn;
};
// Fits the lists that hold rows, measuring each character and text once for all of them.
void AutoSizeColumns(const std::vector<ColumnsToFit>& lists);

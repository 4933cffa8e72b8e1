#pragma once
// The report list's look: the last column that has a width reaches the list's right edge, never narrower
// than its own width, and grid lines between rows and columns.
#include <QHash>
#include <QRect>

class QPainter;
class QTreeView;

class ColumnFill {
  public:
    explicit ColumnFill(QTreeView* view) : view_(view) {}
    // Starts filling; widths set from now on (by the window, a fit, the operator's drag) are the columns'
    // own.
    void Start();
    // Sets a column's width; a width set so for the last column stays as it is, whatever the list's width.
    void SetColumnWidthAsIs(int column, int width);
    // Widens the last column to the list's edge; the view calls it when its geometry changes.
    void Fill();

  private:
    int LastColumnWithWidth() const;

    QTreeView* view_;
    bool fill_ = false;
    bool filling_ = false;       // the fill itself is resizing a column
    int filled_ = -1;            // the column the fill last widened
    QHash<int, int> ownWidths_;  // widths set from outside the fill, by column
};

// Sets up a report view: flat rows, one selected at a time, fixed left-aligned columns.
void SetReportLook(QTreeView* view);

// Grid lines along the bottom of a row's rectangle and at the right edge of each column.
void DrawGridLines(QPainter* painter, const QTreeView* view, const QRect& row);

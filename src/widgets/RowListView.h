#pragma once
// A report list over a model of rows (a document's list, a bot database, a picker's list): it shows what
// its model holds and says what the operator did with it. It holds no row of its own.
#include <QTreeView>

#include "widgets/ColumnFill.h"

class RowListView : public QTreeView {
    Q_OBJECT
  public:
    explicit RowListView(QWidget* parent = nullptr);
    // Shows the model as a report: its columns and captions, flat rows, one selected row at a time, fixed
    // columns; the last column with a width takes the rest of the list's width, never less than its own.
    void SetReportView(QAbstractItemModel* model);
    // Sets a column's width; a width set so for the last column stays as it is, whatever the list's width.
    void SetColumnWidthAsIs(int column, int width) { fill_.SetColumnWidthAsIs(column, width); }
    // Grid lines between rows and columns.
    void SetGridLines(bool on);
    // The selected row, or -1 (a list has at most one).
    int CurrentRow() const;
    // Selects the row and makes it current; -1 or a row out of range selects none.
    void SelectRow(int row);

  signals:
    // A click on the list ended (any button, on a row or not): the list shows chosen what the click chose.
    void Clicked();
    // The same, for the left button only.
    void LeftClicked();
    // A click of the right button ended: the list's popup menu is asked for. Comes after Clicked.
    void MenuRequested();
    // A double click on the list, on a row or not.
    void DoubleClicked();
    // The list took the focus.
    void FocusGained();

  protected:
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void updateGeometries() override;

  private:
    ColumnFill fill_{this};
    bool grid_ = false;
};

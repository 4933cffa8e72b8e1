#pragma once
// A list of items (the catalogue tree, the pickers' lists) that reports the mouse and focus events the
// windows handle. The document's lists are views over their models (widgets/RowListView.h).
#include <QTreeWidget>

#include "widgets/ColumnFill.h"

class ListView : public QTreeWidget {
    Q_OBJECT
  public:
    explicit ListView(QWidget* parent = nullptr);
    // Report view: the given column headers, flat rows, one selected row at a time, fixed columns. Its
    // last column (the last one with a width) takes the rest of the list's width, never less than its own.
    void SetReportView(const QStringList& headers);
    // Sets a column's width; a width set so for the last column stays as it is, whatever the list's width.
    void SetColumnWidthAsIs(int column, int width) { fill_.SetColumnWidthAsIs(column, width); }
    // Grid lines between rows and columns.
    void SetGridLines(bool on);

    // Button codes as the events report them: 1 left, 2 right, 4 middle, summed.
    static int ButtonCode(Qt::MouseButtons buttons) { return ListButtonCode(buttons); }

  signals:
    void MouseDown(int button, QPoint pos);
    void MouseMove(int button, QPoint pos);
    void MouseUp(int button, QPoint pos);
    void GotFocus();
    void DblClick();

  protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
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

#pragma once
// Report-view list (also the catalogue tree) that reports the mouse and focus events the windows handle.
#include <QTreeWidget>

class ListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);
    // Report view: the given column headers, flat rows, one selected row at a time, fixed columns.
    void SetReportView(const QStringList& headers);
    // Grid lines between rows and columns.
    void SetGridLines(bool on);
    bool GridLines() const { return grid_; }

    // Button codes as the events report them: 1 left, 2 right, 4 middle, summed.
    static int ButtonCode(Qt::MouseButtons buttons);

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
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool grid_ = false;
};

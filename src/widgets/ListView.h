#pragma once
// The catalogue tree's widget: a tree of items that reports the mouse as button codes, which the tree's
// owner reads. Lists over models are RowListView (widgets/RowListView.h).
#include <QTreeWidget>

class ListView : public QTreeWidget {
    Q_OBJECT
  public:
    explicit ListView(QWidget* parent = nullptr);

  signals:
    void MouseDown(int button, QPoint pos);
    void MouseMove(int button, QPoint pos);
    void MouseUp(int button, QPoint pos);

  protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
};

#pragma once
// The tree fs_game: a view of the catalogue's model that says which mouse button the operator used.
#include <QTreeView>

class CatalogueView : public QTreeView {
    Q_OBJECT
  public:
    explicit CatalogueView(QWidget* parent = nullptr);

  signals:
    // Button codes as the events report them: 1 left, 2 right, 4 middle, summed.
    void MouseDown(int button, QPoint pos);
    void MouseMove(int button, QPoint pos);
    void MouseUp(int button, QPoint pos);

  protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
};

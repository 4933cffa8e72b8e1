#pragma once
// The tree fs_game: a view of the catalogue's model that says what the operator did with the mouse.
#include <QTreeView>

class CatalogueView : public QTreeView {
    Q_OBJECT
  public:
    explicit CatalogueView(QWidget* parent = nullptr);

  signals:
    // Each press, move and release of the mouse over the tree, once the tree has acted on it: whether it
    // was the right button alone that was pressed, held through the move or let go. A move with no button
    // held is mouse use without it.
    void MouseUsed(bool rightButton);
    // A click of the right button ended on a node; comes after MouseUsed. Qt's clicked is for the left one.
    void NodeRightClicked();

  protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
};

#pragma once
// The catalogue's nodes as the tests look at them: in the file's order, and where the tree shows them.
#include <QList>
#include <QRect>

#include "documents/CatalogueTree.h"
#include "documents/CatalogueView.h"

// Every node, in the order they were added (the file's).
inline QList<CatalogueNodeId> CatalogueNodes(const CatalogueTree& tree) {
    QList<CatalogueNodeId> nodes;
    for (int i = 1; i <= tree.Model().Count(); ++i) nodes << tree.Model().NodeAt(i);
    return nodes;
}

// The node scrolled into sight, and the rectangle the tree shows it in.
inline QRect ShownNodeRect(const CatalogueTree& tree, CatalogueNodeId node) {
    const QModelIndex index = tree.Model().IndexOf(node);
    tree.fs_game->scrollTo(index);
    return tree.fs_game->visualRect(index);
}

inline bool NodeExpanded(const CatalogueTree& tree, CatalogueNodeId node) {
    return tree.fs_game->isExpanded(tree.Model().IndexOf(node));
}

#pragma once
// The catalogue's nodes, as Menu.dat lists them, and the tree model through which the tree fs_game shows
// them: a mod entry at the root, its documents and their copies below it.
#include <QAbstractItemModel>
#include <QByteArray>
#include <QIcon>
#include <QString>
#include <span>
#include <vector>

#include "documents/ModCatalogue.h"

class CatalogueModel : public QAbstractItemModel {
    Q_OBJECT
  public:
    using QAbstractItemModel::QAbstractItemModel;

    // The icons of a node at the root and of a node below one.
    void SetIcons(const QIcon& root, const QIcon& below);

    // The nodes in the order they were added, which is the file's: position 1 is the first.
    int Count() const { return static_cast<int>(records_.size()); }
    CatalogueNodeId NodeAt(int position) const;
    int Position(CatalogueNodeId node) const;  // 0 when the node is not in the catalogue
    bool Contains(CatalogueNodeId node) const { return Position(node) > 0; }
    QString Text(CatalogueNodeId node) const;
    QString Tag(CatalogueNodeId node) const;
    void SetText(CatalogueNodeId node, const QString& text);
    CatalogueNodeId Parent(CatalogueNodeId node) const;
    int ChildCount(CatalogueNodeId node) const;

    // A node at the end of the catalogue, below the parent (none: a root).
    CatalogueNodeId Add(CatalogueNodeId parent, const QString& text, const QString& tag);
    // The nodes of a file appended in one step, their parents given by position.
    void Append(CatalogueNodeRuns nodes);
    // Removes the node with everything below it; returns the nodes that went.
    std::vector<CatalogueNodeId> Remove(CatalogueNodeId node);
    // Menu.dat's bytes, each node's parent by its position.
    QByteArray FileBytes() const;

    QModelIndex IndexOf(CatalogueNodeId node) const;
    CatalogueNodeId NodeOf(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The one node whose name may be edited in place (none: no node), while the rename command edits it.
    void AllowRename(CatalogueNodeId node) { renamed_ = node; }
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    // A node's text and tag lie one after the other in chars_: no string of its own per node.
    struct Record {
        CatalogueNodeId id = kNoCatalogueNode;
        CatalogueNodeId parent = kNoCatalogueNode;
        qsizetype at = 0;
        int textSize = 0;
        int tagSize = 0;
    };
    // Ids grow with every node added and a removal keeps the order, so the records stay sorted by id.
    const Record* Find(CatalogueNodeId node) const;
    Record* Find(CatalogueNodeId node) {
        return const_cast<Record*>(static_cast<const CatalogueModel*>(this)->Find(node));
    }
    QStringView TextOf(const Record& r) const { return QStringView(chars_).sliced(r.at, r.textSize); }
    QStringView TagOf(const Record& r) const {
        return QStringView(chars_).sliced(r.at + r.textSize, r.tagSize);
    }
    // Appends a node's text and tag to chars_; where they start.
    qsizetype Store(QStringView text, QStringView tag);
    // Writes chars_ anew once most of it is what renamed and removed nodes left.
    void DropUnusedChars();
    std::span<const CatalogueNodeId> Siblings(CatalogueNodeId parent) const;
    int RowOf(CatalogueNodeId node, CatalogueNodeId parent) const;
    // The children's index anew from the records, in one pass.
    void IndexChildren();

    std::vector<Record> records_;
    QString chars_;
    qsizetype unusedChars_ = 0;
    // Every node's children in one list, each node's in the order they were added: those of the node at
    // position p from childStart_[p] up to childStart_[p + 1]; the roots at position 0.
    std::vector<CatalogueNodeId> children_;
    std::vector<quint32> childStart_{0, 0};
    CatalogueNodeId nextId_ = 1;
    CatalogueNodeId renamed_ = kNoCatalogueNode;
    QIcon rootIcon_, belowIcon_;
    // The bytes of the last write: the next one writes into them, so the catalogue, written after every
    // change, takes no fresh memory each time.
    mutable QByteArray fileBuffer_;
};

#include "documents/CatalogueModel.h"

#include <algorithm>

void CatalogueModel::SetIcons(const QIcon& root, const QIcon& below) {
    rootIcon_ = root;
    belowIcon_ = below;
}

const CatalogueModel::Record* CatalogueModel::Find(CatalogueNodeId node) const {
    const auto it = std::lower_bound(records_.begin(), records_.end(), node,
                                     [](const Record& r, CatalogueNodeId id) { return r.id < id; });
    return it != records_.end() && it->id == node && node != kNoCatalogueNode ? &*it : nullptr;
}

CatalogueNodeId CatalogueModel::NodeAt(int position) const {
    return position >= 1 && position <= Count() ? records_[static_cast<size_t>(position - 1)].id
                                                : kNoCatalogueNode;
}

int CatalogueModel::Position(CatalogueNodeId node) const {
    const Record* r = Find(node);
    return r ? static_cast<int>(r - records_.data()) + 1 : 0;
}

QString CatalogueModel::Text(CatalogueNodeId node) const {
    const Record* r = Find(node);
    return r ? r->text : QString();
}

QString CatalogueModel::Tag(CatalogueNodeId node) const {
    const Record* r = Find(node);
    return r ? r->tag : QString();
}

void CatalogueModel::SetText(CatalogueNodeId node, const QString& text) {
    Record* r = Find(node);
    if (!r) return;
    r->text = text;
    const QModelIndex at = IndexOf(node);
    emit dataChanged(at, at);
}

CatalogueNodeId CatalogueModel::Parent(CatalogueNodeId node) const {
    const Record* r = Find(node);
    return r ? r->parent : kNoCatalogueNode;
}

int CatalogueModel::ChildCount(CatalogueNodeId node) const {
    const Record* r = Find(node);
    return r ? static_cast<int>(r->children.size()) : 0;
}

const std::vector<CatalogueNodeId>& CatalogueModel::Siblings(CatalogueNodeId parent) const {
    const Record* r = Find(parent);
    return r ? r->children : roots_;
}

int CatalogueModel::RowOf(CatalogueNodeId node, CatalogueNodeId parent) const {
    const std::vector<CatalogueNodeId>& siblings = Siblings(parent);
    const auto it = std::lower_bound(siblings.begin(), siblings.end(), node);
    return static_cast<int>(it - siblings.begin());
}

CatalogueNodeId CatalogueModel::Add(CatalogueNodeId parent, const QString& text, const QString& tag) {
    if (parent != kNoCatalogueNode && !Find(parent)) parent = kNoCatalogueNode;
    const CatalogueNodeId id = nextId_++;
    const int row = static_cast<int>(Siblings(parent).size());
    beginInsertRows(IndexOf(parent), row, row);
    records_.push_back({id, parent, text, tag, {}});
    if (Record* p = Find(parent))
        p->children.push_back(id);
    else
        roots_.push_back(id);
    endInsertRows();
    return id;
}

void CatalogueModel::Append(std::vector<CatalogueNode> nodes) {
    beginResetModel();
    // A parent number counts the catalogue's nodes from its first, as the file's do.
    records_.reserve(records_.size() + nodes.size());
    for (CatalogueNode& n : nodes) {
        const CatalogueNodeId id = nextId_++;
        const CatalogueNodeId parent = n.parent > 0 && size_t(n.parent) <= records_.size()
                                           ? records_[size_t(n.parent) - 1].id
                                           : kNoCatalogueNode;
        records_.push_back({id, parent, std::move(n.text), std::move(n.tag), {}});
        if (parent == kNoCatalogueNode)
            roots_.push_back(id);
        else
            records_[size_t(n.parent) - 1].children.push_back(id);
    }
    endResetModel();
}

std::vector<CatalogueNodeId> CatalogueModel::Remove(CatalogueNodeId node) {
    const Record* r = Find(node);
    if (!r) return {};
    const CatalogueNodeId parent = r->parent;
    const int row = RowOf(node, parent);
    beginRemoveRows(IndexOf(parent), row, row);
    // The node and everything below it: a descendant always comes after its parent in the records.
    std::vector<CatalogueNodeId> gone{node};
    for (size_t i = 0; i < gone.size(); ++i) {
        const std::vector<CatalogueNodeId>& children = Find(gone[i])->children;
        gone.insert(gone.end(), children.begin(), children.end());
    }
    std::sort(gone.begin(), gone.end());
    std::erase_if(records_, [&gone](const Record& rec) {
        return std::binary_search(gone.begin(), gone.end(), rec.id);
    });
    std::vector<CatalogueNodeId>& siblings = parent == kNoCatalogueNode ? roots_ : Find(parent)->children;
    siblings.erase(siblings.begin() + row);
    endRemoveRows();
    return gone;
}

QByteArray CatalogueModel::FileBytes() const {
    qsizetype most = 0;
    for (const Record& r : records_) most += r.text.size() + r.tag.size() + kModCatalogueLineExtra;
    fileBuffer_.resize(most);
    char* end = fileBuffer_.data();
    // A parent comes before its children. Ids grow by one from node to node except where nodes were removed,
    // so a parent's position lies at most that many removals before its id's distance from the first id.
    const CatalogueNodeId first = records_.empty() ? 0 : records_.front().id;
    const qsizetype removed =
        records_.empty() ? 0 : qsizetype(records_.back().id - first) - qsizetype(Count() - 1);
    for (auto r = records_.begin(); r != records_.end(); ++r) {
        int parent = 0;
        if (r->parent != kNoCatalogueNode) {
            const qsizetype distance = qsizetype(r->parent - first);
            const qsizetype here = r - records_.begin();
            const auto from = records_.begin() + std::clamp<qsizetype>(distance - removed, 0, here);
            const auto to = records_.begin() + std::min(distance + 1, here);
            const auto p = std::lower_bound(from, to, r->parent,
                                            [](const Record& x, CatalogueNodeId id) { return x.id < id; });
            parent = static_cast<int>(p - records_.begin()) + 1;
        }
        end = WriteModCatalogueLine(end, r->text, r->tag, parent);
    }
    fileBuffer_.truncate(end - fileBuffer_.constData());
    return fileBuffer_;
}

QModelIndex CatalogueModel::IndexOf(CatalogueNodeId node) const {
    const Record* r = Find(node);
    return r ? createIndex(RowOf(node, r->parent), 0, quintptr(node)) : QModelIndex();
}

CatalogueNodeId CatalogueModel::NodeOf(const QModelIndex& index) const {
    return index.isValid() && index.model() == this ? CatalogueNodeId(index.internalId()) : kNoCatalogueNode;
}

QModelIndex CatalogueModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0 || (parent.isValid() && parent.column() != 0)) return {};
    const std::vector<CatalogueNodeId>& siblings = Siblings(NodeOf(parent));
    if (size_t(row) >= siblings.size()) return {};
    return createIndex(row, 0, quintptr(siblings[size_t(row)]));
}

QModelIndex CatalogueModel::parent(const QModelIndex& child) const { return IndexOf(Parent(NodeOf(child))); }

int CatalogueModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0) return 0;
    return static_cast<int>(Siblings(NodeOf(parent)).size());
}

int CatalogueModel::columnCount(const QModelIndex&) const { return 1; }

QVariant CatalogueModel::data(const QModelIndex& index, int role) const {
    const Record* r = Find(NodeOf(index));
    if (!r) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return r->text;
    if (role == Qt::DecorationRole) return r->parent == kNoCatalogueNode ? rootIcon_ : belowIcon_;
    return {};
}

bool CatalogueModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !Find(NodeOf(index))) return false;
    SetText(NodeOf(index), value.toString());
    return true;
}

Qt::ItemFlags CatalogueModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return renamed_ != kNoCatalogueNode && NodeOf(index) == renamed_ ? flags | Qt::ItemIsEditable : flags;
}

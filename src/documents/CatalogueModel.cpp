/*
 * Keeps the catalogue's nodes as records sorted by id, with every node's text and tag packed into
 * the one string chars_, and a flat index of children (children_ cut into runs by childStart_, one
 * run per parent position). Every lookup goes from an id to its record through Find and from a
 * record to its position by pointer distance. The Qt model methods work on ids: rows come from a
 * parent's run and each index carries its node's id. Add, Append, Remove and SetText keep
 * records_, the children's index and chars_ in step, and announce each change through Qt's
 * begin/end calls. FileBytes turns parent ids back into positions.
 */
#include "documents/CatalogueModel.h"

#include <algorithm>

void CatalogueModel::SetIcons(const QIcon& root, const QIcon& below) {
    rootIcon_ = root;
    belowIcon_ = below;
}

// With ids 1, 2, 3, 5, looking up 3 hits records_[2] at once; looking up 5 gives place 4, which is
// past the end, so the binary search finds it.
const CatalogueModel::Record* CatalogueModel::Find(CatalogueNodeId node) const {
    // Where nothing before the node was removed, its id gives its place.
    if (!records_.empty() && node >= records_.front().id) {
        const size_t at = node - records_.front().id;
        if (at < records_.size() && records_[at].id == node) return &records_[at];
    }
    const auto it = std::lower_bound(records_.begin(), records_.end(), node,
                                     [](const Record& r, CatalogueNodeId id) { return r.id < id; });
    return it != records_.end() && it->id == node && node != kNoCatalogueNode ? &*it : nullptr;
}

CatalogueNodeId CatalogueModel::NodeAt(int position) const {
    return position >= 1 && position <= Count() ? records_[static_cast<size_t>(position - 1)].id
                                                : kNoCatalogueNode;
}

// Siblings indexes childStart_ with this, so a node not found, 0, reads the roots' run.
int CatalogueModel::Position(CatalogueNodeId node) const {
    const Record* r = Find(node);
    return r ? static_cast<int>(r - records_.data()) + 1 : 0;
}

QString CatalogueModel::Text(CatalogueNodeId node) const {
    const Record* r = Find(node);
    return r ? TextOf(*r).toString() : QString();
}

QString CatalogueModel::Tag(CatalogueNodeId node) const {
    const Record* r = Find(node);
    return r ? TagOf(*r).toString() : QString();
}

qsizetype CatalogueModel::Store(QStringView text, QStringView tag) {
    const qsizetype at = chars_.size();
    chars_.append(text).append(tag);
    return at;
}

// Runs only when more than half is unused: with 100 chars, 51 unused rewrites the 49 kept and 50
// unused does nothing. unusedChars_ must count exactly the chars no record points at, or kept gets
// the wrong size.
void CatalogueModel::DropUnusedChars() {
    if (unusedChars_ <= chars_.size() / 2) return;
    QString kept(chars_.size() - unusedChars_, Qt::Uninitialized);
    QChar* out = kept.data();
    for (Record& r : records_) {
        const qsizetype size = qsizetype(r.textSize) + r.tagSize;
        std::copy_n(chars_.constData() + r.at, size, out);
        r.at = out - kept.constData();
        out += size;
    }
    chars_ = std::move(kept);
    unusedChars_ = 0;
}

void CatalogueModel::SetText(CatalogueNodeId node, const QString& text) {
    Record* r = Find(node);
    if (!r) return;
    // The tag is copied out first: growing chars_ may move it.
    const QString tag = TagOf(*r).toString();
    // The old text and tag become unused and both are stored again at the end; tagSize stays as it
    // was.
    unusedChars_ += qsizetype(r->textSize) + r->tagSize;
    r->at = Store(text, tag);
    r->textSize = int(text.size());
    DropUnusedChars();
    const QModelIndex at = IndexOf(node);
    emit dataChanged(at, at);
}

CatalogueNodeId CatalogueModel::Parent(CatalogueNodeId node) const {
    const Record* r = Find(node);
    return r ? r->parent : kNoCatalogueNode;
}

int CatalogueModel::ChildCount(CatalogueNodeId node) const {
    return Find(node) ? static_cast<int>(Siblings(node).size()) : 0;
}

std::span<const CatalogueNodeId> CatalogueModel::Siblings(CatalogueNodeId parent) const {
    const size_t p = size_t(Position(parent));
    return {children_.data() + childStart_[p], children_.data() + childStart_[p + 1]};
}

void CatalogueModel::IndexChildren() {
    // A counting sort by the parent's position: counted, summed to each run's end, then filled from the
    // back so that each run keeps the order of the records.
    const size_t n = records_.size();
    std::vector<quint32> parentAt(n);
    childStart_.assign(n + 2, 0);
    for (size_t i = 0; i < n; ++i) {
        parentAt[i] = quint32(Position(records_[i].parent));
        ++childStart_[parentAt[i]];
    }
    // Records A (root), B (under A), C (root) give parentAt 0, 1, 0 and counts [2,1,0,0,0], summed
    // to [2,3,3,3,3]. Filling from the back yields children_ A, C, B and childStart_ [0,2,3,3,3]:
    // the roots are 0..2, A's child is 2..3, and B and C have empty runs.
    for (size_t p = 1; p < childStart_.size(); ++p) childStart_[p] += childStart_[p - 1];
    children_.resize(n);
    for (size_t i = n; i-- > 0;) children_[--childStart_[parentAt[i]]] = records_[i].id;
}

// A run holds children in the order they were added, so its ids are ascending. A node missing from
// the run gives the row where it would go.
int CatalogueModel::RowOf(CatalogueNodeId node, CatalogueNodeId parent) const {
    const std::span<const CatalogueNodeId> siblings = Siblings(parent);
    const auto it = std::lower_bound(siblings.begin(), siblings.end(), node);
    return static_cast<int>(it - siblings.begin());
}

CatalogueNodeId CatalogueModel::Add(CatalogueNodeId parent, const QString& text, const QString& tag) {
    // A parent not in the catalogue makes the new node a root.
    if (parent != kNoCatalogueNode && !Find(parent)) parent = kNoCatalogueNode;
    const CatalogueNodeId id = nextId_++;
    const int row = static_cast<int>(Siblings(parent).size());
    beginInsertRows(IndexOf(parent), row, row);
    // The last node in the records is the last of its parent's children: one id put in, the runs after it
    // moved on by one, and an empty run for the new node.
    const size_t p = size_t(Position(parent));
    const quint32 end = childStart_[p + 1];
    children_.insert(children_.begin() + end, id);
    for (size_t q = p + 1; q < childStart_.size(); ++q) ++childStart_[q];
    childStart_.push_back(quint32(children_.size()));
    const qsizetype at = Store(text, tag);
    records_.push_back({id, parent, at, int(text.size()), int(tag.size())});
    endInsertRows();
    return id;
}

void CatalogueModel::Append(CatalogueNodeRuns nodes) {
    beginResetModel();
    qsizetype offset = 0;
    if (chars_.isEmpty()) {
        chars_ = std::move(nodes.chars);
    } else {
        offset = chars_.size();
        chars_.append(nodes.chars);
    }
    // A parent number counts the catalogue's nodes from its first, as the file's do.
    records_.reserve(records_.size() + nodes.nodes.size());
    for (const CatalogueNodeRuns::Node& n : nodes.nodes) {
        // records_ grows as the loop goes, so a parent must come earlier in the catalogue. A zero
        // or forward parent number makes a root: parent 3 read while two records exist gives a
        // root.
        const CatalogueNodeId parent = n.parent > 0 && size_t(n.parent) <= records_.size()
                                           ? records_[size_t(n.parent) - 1].id
                                           : kNoCatalogueNode;
        records_.push_back({nextId_++, parent, n.at + offset, n.textSize, n.tagSize});
    }
    IndexChildren();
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
        const std::span<const CatalogueNodeId> children = Siblings(gone[i]);
        gone.insert(gone.end(), children.begin(), children.end());
    }
    // Sorted for isGone's binary search; the breadth-first list above is not in id order.
    std::sort(gone.begin(), gone.end());
    const auto isGone = [&gone](CatalogueNodeId id) {
        return std::binary_search(gone.begin(), gone.end(), id);
    };
    // The children's index mended in place: nothing before the parent's run changes, the node leaves that
    // run, and the runs of the nodes that went go with them, which only held nodes that went.
    const size_t parentAt = size_t(Position(parent));
    const size_t first = size_t(Position(node)) - 1;
    const auto kept = std::remove_if(children_.begin() + childStart_[parentAt], children_.end(), isGone);
    children_.erase(kept, children_.end());
    size_t runs = parentAt;
    // Runs are moved down in the same vector they are read from. Since runs never passes p, each
    // entry is read before it is overwritten, and begin carries the start of the run being read.
    // Example: A, B under A, C under B, D a root; removing B leaves childStart_ [0,2,2,2].
    quint32 begin = childStart_[parentAt];
    for (size_t p = parentAt; p <= records_.size(); ++p) {
        const quint32 end = childStart_[p + 1];
        if (p <= first || !isGone(records_[p - 1].id)) {
            childStart_[runs + 1] = childStart_[runs] + (end - begin) - (p == parentAt ? 1 : 0);
            ++runs;
        }
        begin = end;
    }
    childStart_.resize(runs + 1);
    // Nothing before first can go, because every descendant comes after the node; the chars of
    // each record that goes are counted as unused here.
    const auto keptRecords = std::remove_if(records_.begin() + qsizetype(first), records_.end(),
                                            [this, &isGone](const Record& rec) {
                                                if (!isGone(rec.id)) return false;
                                                unusedChars_ += qsizetype(rec.textSize) + rec.tagSize;
                                                return true;
                                            });
    records_.erase(keptRecords, records_.end());
    DropUnusedChars();
    endRemoveRows();
    return gone;
}

QByteArray CatalogueModel::FileBytes() const {
    qsizetype most = 0;
    for (const Record& r : records_) most += r.textSize + r.tagSize + kModCatalogueLineExtra;
    fileBuffer_.resize(most);
    char* end = fileBuffer_.data();
    // A parent comes before its children. Ids grow by one from node to node except where nodes were removed,
    // so a parent's position lies at most that many removals before its id's distance from the first id.
    const CatalogueNodeId first = records_.empty() ? 0 : records_.front().id;
    // The gaps between ids: with ids 1, 2, 4, 5 this is (5 − 1) − (4 − 1) = 1.
    const qsizetype removed =
        records_.empty() ? 0 : qsizetype(records_.back().id - first) - qsizetype(Count() - 1);
    for (auto r = records_.begin(); r != records_.end(); ++r) {
        int parent = 0;
        if (r->parent != kNoCatalogueNode) {
            const qsizetype distance = qsizetype(r->parent - first);
            const qsizetype here = r - records_.begin();
            // A parent with id 4 has distance 3, so the search runs from index 2 to index 4 (or up
            // to the child, if that comes first). It finds index 2 and writes position 3.
            const auto from = records_.begin() + std::clamp<qsizetype>(distance - removed, 0, here);
            const auto to = records_.begin() + std::min(distance + 1, here);
            const auto p = std::lower_bound(from, to, r->parent,
                                            [](const Record& x, CatalogueNodeId id) { return x.id < id; });
            parent = static_cast<int>(p - records_.begin()) + 1;
        }
        end = WriteModCatalogueLine(end, TextOf(*r), TagOf(*r), parent);
    }
    // The buffer is sized for the most every line could take, and is cut back to what was written.
    fileBuffer_.truncate(end - fileBuffer_.constData());
    return fileBuffer_;
}

QModelIndex CatalogueModel::IndexOf(CatalogueNodeId node) const {
    const Record* r = Find(node);
    // The index's internal id is the node's id; its row is the node's place in its parent's run.
    return r ? createIndex(RowOf(node, r->parent), 0, quintptr(node)) : QModelIndex();
}

CatalogueNodeId CatalogueModel::NodeOf(const QModelIndex& index) const {
    // An index of another model, or an invalid one, maps to kNoCatalogueNode, whose run is the
    // roots'.
    return index.isValid() && index.model() == this ? CatalogueNodeId(index.internalId()) : kNoCatalogueNode;
}

QModelIndex CatalogueModel::index(int row, int column, const QModelIndex& parent) const {
    // One column, so anything but column 0, either here or in the parent, has no index.
    if (column != 0 || row < 0 || (parent.isValid() && parent.column() != 0)) return {};
    const std::span<const CatalogueNodeId> siblings = Siblings(NodeOf(parent));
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
    if (role == Qt::DisplayRole || role == Qt::EditRole) return TextOf(*r).toString();
    if (role == Qt::DecorationRole) return r->parent == kNoCatalogueNode ? rootIcon_ : belowIcon_;
    return {};
}

bool CatalogueModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only an edit sets the text; it counts as done even when the text is the same.
    if (role != Qt::EditRole || !Find(NodeOf(index))) return false;
    SetText(NodeOf(index), value.toString());
    return true;
}

Qt::ItemFlags CatalogueModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the one node passed to AllowRename can be edited in place.
    return renamed_ != kNoCatalogueNode && NodeOf(index) == renamed_ ? flags | Qt::ItemIsEditable : flags;
}

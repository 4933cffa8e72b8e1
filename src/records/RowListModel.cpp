/*
 * Serves the lists of a document to views from packed rows. RowList<Row> answers each role by
 * unpacking only the field a cell needs from its RowStore, and it finds that field through the
 * record's field table. Every change to the store sits between the matching begin/end model calls,
 * so views and persistent indexes follow it. StoredRowCells hands out raw packed bytes for callers
 * that fit columns without building strings. ShownText trims texts for display. The member
 * definitions live here, so only the three row types instantiated at the end link.
 */
#include "records/RowListModel.h"

#include <algorithm>
#include <type_traits>

Qt::ItemFlags RowListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// Several persistent indexes can point at one row (one per column, or current and selected), so
// the rows are sorted and duplicates dropped.
std::vector<int> RowListModel::RowsHeldByIndexes() const {
    std::vector<int> rows;
    for (const QModelIndex& index : persistentIndexList())
        if (index.isValid() && !index.parent().isValid()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// With First, only the first kShownTextLength+1 units are scanned for a line break; a break
// further on is cut away by the length limit anyway. Example: "ab\ncd" gives end 2 and returns
// "ab…".
QString ShownText(const QString& text, ShownLines lines) {
    qsizetype end = text.size();
    if (lines == ShownLines::First) {
        for (qsizetype i = 0; i < qMin(end, kShownTextLength + 1); ++i) {
            if (text[i] == u'\r' || text[i] == u'\n') {
                end = i;
                break;
            }
        }
    }
    // A text comes back unchanged only without a break and within the limit. Exactly 4096 units is
    // whole; 4097 units becomes 4096 plus the ellipsis.
    if (end == text.size() && end <= kShownTextLength) return text;
    end = qMin(end, kShownTextLength);
    // If unit 4095 is a high surrogate, the cut keeps 4095 units, so the ellipsis never follows
    // half a surrogate pair.
    if (end > 0 && text[end - 1].isHighSurrogate()) --end;  // never half a character
    return text.first(end) + QChar(0x2026);
}

namespace {

// The columns a bold row shows bold: the picture's, the description's and the value's.
constexpr int kBoldColumns = 3;

// The field of the settings table that holds the bold mark.
constexpr int BoldField() {
    for (int i = 0; i < kFieldCount<SettingRow>; ++i)
        if (RecordTable<SettingRow>::kFields[i].member == &SettingRow::bold) return i;
    return -1;
}

template <typename Row>
bool RowShowsBold(const RowStore<Row>& rows, size_t i) {
    if constexpr (std::is_same_v<Row, SettingRow>)
        return rows.Field(i, BoldField()) == QLatin1String("bold");
    else
        return false;
}

// The same from the packed row, where the mark is the last field: the row ends in it.
template <typename Row>
bool PackedRowShowsBold(QByteArrayView packed) {
    if constexpr (std::is_same_v<Row, SettingRow>) {
        // The check below relies on the bold mark being the row's last field; moving it in the
        // table stops the build here.
        static_assert(BoldField() == kFieldCount<SettingRow> - 1);
        // The literal is split because "\xFFbold" would read the hex digit 'b' into the escape.
        // 0xFF never occurs inside a field, so a mark such as "xbold" does not match.
        return packed.endsWith(
            QByteArrayView("\xFF"
                           "bold"));
    } else {
        return false;
    }
}

}  // namespace

template <typename Row>
QVariant RowList<Row>::data(const QModelIndex& index, int role) const {
    // Rows past Count() and columns past the table give an empty QVariant, whatever the role.
    if (!index.isValid() || index.row() >= Count() || index.column() >= kListColumnCount<Row>) return {};
    const int c = index.column();
    const size_t r = static_cast<size_t>(index.row());
    const ListCell cell = kListCells<Row>[c];
    switch (role) {
        // FieldStart unpacks only the bytes those units take, so a field of megabytes costs its
        // start here.
        case Qt::DisplayRole:
            // One more character than is shown tells whether the text goes on.
            return cell.text >= 0 ? QVariant(ShownText(rows_.FieldStart(r, cell.text, kShownTextLength + 1),
                                                       ShownLines::First))
                                  : QVariant();
        // Editing gets the whole field, with no cut and no ellipsis.
        case Qt::EditRole:
            return cell.text >= 0 ? QVariant(rows_.Field(r, cell.text)) : QVariant();
        case Qt::UserRole:
            return cell.tag >= 0 ? QVariant(rows_.Field(r, cell.tag)) : QVariant();
        // The picture shows only in column 0, and only once SetIcon has given a non-null one.
        case Qt::DecorationRole:
            return c == 0 && !icon_.isNull() ? QVariant(icon_) : QVariant();
        case Qt::TextAlignmentRole:
            return Alignment(c);
        case Qt::FontRole:
            // Each call unpacks the bold field of the row again; only columns 0 to 2 turn bold.
            if (c < kBoldColumns && RowShowsBold(rows_, r)) {
                QFont f;
                f.setBold(true);
                return f;
            }
            return {};
        default:
            return {};
    }
}

template <typename Row>
bool RowList<Row>::StoredRowCells(int row, StoredCell* cells) const {
    if (row < 0 || row >= Count()) return false;
    const QByteArrayView packed = rows_.Packed(static_cast<size_t>(row));
    // The fields after the last one a column shows are not looked for: a long help text is not scanned.
    constexpr int shown = [] {
        int last = 0;
        for (const ListCell& cell : kListCells<Row>) last = qMax(last, cell.text + 1);
        return last;
    }();
    QByteArrayView fields[kFieldCount<Row>];
    RowStore<Row>::PackedFields(packed, fields, shown);
    // Bold is read from the row's end, so the skipped fields are still not scanned.
    const bool bold = PackedRowShowsBold<Row>(packed);
    for (int c = 0; c < kListColumnCount<Row>; ++c) {
        const ListCell cell = kListCells<Row>[c];
        // Column 0 gives no text while a picture is set, even if a field maps there.
        const bool text = cell.text >= 0 && !(c == 0 && !icon_.isNull());
        cells[c] = {text ? fields[cell.text] : QByteArrayView(), text, text && c < kBoldColumns && bold};
    }
    return true;
}

template <typename Row>
QVariant RowList<Row>::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kListColumnCount<Row>) return {};
    if (role == Qt::TextAlignmentRole) return Alignment(section);
    if (role != Qt::DisplayRole) return {};
    return ListCaptions<Row>().at(section);
}

template <typename Row>
void RowList<Row>::Set(int i, const Row& row) {
    // Out-of-range indexes are ignored. At() unpacks the old row to compare, and an equal row
    // emits nothing.
    if (i < 0 || i >= Count() || At(i) == row) return;
    rows_.Set(static_cast<size_t>(i), row);
    // The whole row is reported because any field, and so any column, may have changed.
    emit dataChanged(index(i, 0), index(i, kListColumnCount<Row> - 1));
}

template <typename Row>
void RowList<Row>::Insert(int i, const Row& row) {
    // An out-of-range place is clamped: -5 inserts at the front, Count()+3 appends.
    i = qBound(0, i, Count());
    beginInsertRows({}, i, i);
    rows_.Insert(static_cast<size_t>(i), row);
    endInsertRows();
}

template <typename Row>
void RowList<Row>::Remove(int i) {
    if (i < 0 || i >= Count()) return;
    beginRemoveRows({}, i, i);
    rows_.Erase(static_cast<size_t>(i));
    endRemoveRows();
}

template <typename Row>
void RowList<Row>::Move(int from, int to) {
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to) return;
    // The model's move names the place before which the row goes, in the rows as they were.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    rows_.Move(static_cast<size_t>(from), static_cast<size_t>(to));
    endMoveRows();
}

template <typename Row>
void RowList<Row>::AppendRows(RowStore<Row>&& rows) {
    // An empty batch returns early, because beginInsertRows needs last >= first.
    if (rows.empty()) return;
    const int first = Count();
    // Example: 3 rows onto 10 are announced as rows 10 to 12.
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    rows_.Append(std::move(rows));
    endInsertRows();
}

template <typename Row>
void RowList<Row>::Clear() {
    // A reset invalidates every persistent index at once, rather than one removal per row.
    beginResetModel();
    rows_.clear();
    endResetModel();
}

template class RowList<SettingRow>;
template class RowList<BotEntry>;
template class RowList<RotationEntry>;

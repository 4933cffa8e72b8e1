#pragma once
// One list of a document as a model: its rows, and how a view shows them. Columns, captions, tags
// (Qt::UserRole) and the bold look come from the record's field table (records/RecordFields.h), so no
// view reads or writes a cell by its column number. Every change of a row goes through here, and the
// model's own signals tell the views and whoever keeps the document's modified state.
#include <QAbstractTableModel>
#include <QFont>
#include <QIcon>
#include <vector>

#include "records/RecordFields.h"
#include "records/RowStore.h"

// What a list cell, a tool tip or the help box shows of a text: at most kShownTextLength characters, in a
// cell its first line only; a text cut short ends in "…". A field has no limit, and a text of megabytes
// laid out whole holds the window up for seconds and makes every row of its list several lines tall.
// Editing, saving and the server configuration take the whole field.
inline constexpr qsizetype kShownTextLength = 4096;
enum class ShownLines { First, All };
QString ShownText(const QString& text, ShownLines lines);

class RowListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;
    // The picture of every row, in the first column.
    void SetIcon(const QIcon& icon) { icon_ = icon; }
    // How the texts of the columns from `first` on, and their captions, stand; unset, as the view puts them.
    void SetTextAlignment(int first, Qt::Alignment alignment) {
        alignFrom_ = first;
        alignment_ = alignment;
    }
    // The rows it holds.
    virtual int Count() const = 0;
    // Removes every row.
    virtual void Clear() = 0;
    virtual void Remove(int i) = 0;
    // The row at `from` goes to `to`, the rows between shift by one.
    virtual void Move(int from, int to) = 0;
    // A cell as the fit of its column reads it, straight from the store: the packed bytes of its text
    // (records/RowStore.h) and whether it shows bold; `text` false for a cell with a picture or without a
    // text.
    struct StoredCell {
        QByteArrayView bytes;
        bool text = false;
        bool bold = false;
    };
    // Every cell of a row at once, the row's fields found in one pass: `cells` holds columnCount() cells.
    // False for a row out of range.
    virtual bool StoredRowCells(int row, StoredCell* cells) const = 0;
    // The rows some persistent index points at (a view's current, selected or hidden rows), in order: a
    // view remembers a hidden row by such an index, so a row not named here is hidden in no view.
    std::vector<int> RowsHeldByIndexes() const;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  protected:
    // The alignment of a column's texts, or nothing.
    QVariant Alignment(int column) const {
        return alignFrom_ >= 0 && column >= alignFrom_ ? QVariant(alignment_.toInt()) : QVariant();
    }

    QIcon icon_;
    int alignFrom_ = -1;
    Qt::Alignment alignment_;
};

template <typename Row>
class RowList final : public RowListModel {
  public:
    using RowListModel::RowListModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : kListColumnCount<Row>;
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool StoredRowCells(int row, StoredCell* cells) const override;

    int Count() const override { return static_cast<int>(rows_.size()); }
    Row At(int i) const { return rows_[static_cast<size_t>(i)]; }
    // One field of a row by its place in the table.
    QString Field(int i, int field) const { return rows_.Field(static_cast<size_t>(i), field); }
    QString Field(int i, QString Row::*member) const { return Field(i, FieldIndex(member)); }
    // The first `units` units of that field: what is shown of it.
    QString FieldStart(int i, QString Row::*member, qsizetype units) const {
        return rows_.FieldStart(static_cast<size_t>(i), FieldIndex(member), units);
    }
    const RowStore<Row>& Rows() const { return rows_; }

    // Writes the row whole over the one at i; tells the views only when it differs.
    void Set(int i, const Row& row);
    void Insert(int i, const Row& row);
    void Append(const Row& row) { Insert(Count(), row); }
    void Remove(int i) override;
    void Move(int from, int to) override;
    // Moves the rows to the end, in one insertion.
    void AppendRows(RowStore<Row>&& rows);
    void Clear() override;

  private:
    RowStore<Row> rows_;
};

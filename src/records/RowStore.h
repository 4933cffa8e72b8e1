#pragma once
// The rows of one list of a document, in list order. Readers get a row whole, as a value; every change
// names the row it changes. No widget code here.
//
// Each row is kept packed in one allocation: its fields in the order of the record's table
// (records/RecordFields.h), each in UTF-8, joined by the byte 0xFF, which UTF-8 never holds. A loaded
// row costs about its bytes in the file and one small header, where the record's strings cost three
// times that and more. A character UTF-16 holds alone (a lone surrogate) is kept in the three bytes
// UTF-8 would give it as a character, so every text comes back exactly as it was stored.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include "records/ByCategory.h"
#include "records/RecordFields.h"

// The byte between two fields of a packed row.
inline constexpr char kPackedFieldSeparator = '\xFF';

// Bytes of the packed form of a text: one to four per character.
// True when no byte has its top bit set: the bytes are ASCII, in code page 1252 and in UTF-8 alike.
bool IsAsciiBytes(const char* p, qsizetype n);
qsizetype PackedTextSize(QStringView text);
// Writes the packed form of a text at `out`; returns the end of what it wrote.
char* PackText(QStringView text, char* out);
// The text of one packed field (the bytes between two separators). Empty bytes give a null string.
QString UnpackText(QByteArrayView bytes);
// The first `units` UTF-16 units of a packed field's text (all of it when shorter); reads only the bytes
// they take, so the start of a field of megabytes costs what the start costs.
QString UnpackTextStart(QByteArrayView bytes, qsizetype units);

template <typename Row>
class RowStore {
  public:
    // Iterates the rows by value.
    class const_iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Row;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Row;
        const_iterator() = default;
        const_iterator(const RowStore* s, size_t i) : s_(s), i_(i) {}
        Row operator*() const { return (*s_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++i_;
            return old;
        }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }
        difference_type operator-(const const_iterator& o) const {
            return static_cast<difference_type>(i_) - static_cast<difference_type>(o.i_);
        }

      private:
        const RowStore* s_ = nullptr;
        size_t i_ = 0;
    };

    RowStore() = default;
    RowStore(std::initializer_list<Row> rows) {
        rows_.reserve(rows.size());
        for (const Row& row : rows) push_back(row);
    }

    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    void reserve(size_t n) { rows_.reserve(n); }
    void clear() { rows_.clear(); }

    Row operator[](size_t i) const { return Unpack(rows_[i]); }
    Row at(size_t i) const { return Unpack(rows_.at(i)); }
    // One field of a row, by its place in the record's table (records/RecordFields.h).
    QString Field(size_t i, int field) const { return UnpackText(PackedField(rows_[i], field)); }
    // The first `units` units of that field.
    QString FieldStart(size_t i, int field, qsizetype units) const {
        return UnpackTextStart(PackedField(rows_[i], field), units);
    }

    void push_back(const Row& row) { rows_.push_back(Pack(row)); }
    void Set(size_t i, const Row& row) { rows_[i] = Pack(row); }
    void Insert(size_t i, const Row& row) {
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(i), Pack(row));
    }
    void Erase(size_t i) { rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i)); }
    // The row at `from` moves to `to`, the rows between shift by one.
    void Move(size_t from, size_t to) {
        if (from == to) return;
        QByteArray row = std::move(rows_[from]);
        Erase(from);
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(to), std::move(row));
    }
    // Moves the rows of `other` to the end.
    void Append(RowStore&& other) {
        if (rows_.empty()) {
            rows_ = std::move(other.rows_);
            other.rows_.clear();
            return;
        }
        rows_.insert(rows_.end(), std::make_move_iterator(other.rows_.begin()),
                     std::make_move_iterator(other.rows_.end()));
        other.rows_.clear();
    }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, rows_.size()}; }

    bool operator==(const RowStore&) const = default;

    // The packed form, for the document's reader and writer, which make and read it without the
    // record in between.
    const QByteArray& Packed(size_t i) const { return rows_[i]; }
    // Appends a row already packed: exactly kFieldCount<Row> fields, each valid packed text.
    void PushPacked(QByteArray&& packed) { rows_.push_back(std::move(packed)); }

    static QByteArray Pack(const Row& row) {
        qsizetype size = kFieldCount<Row> - 1;
        for (const auto& f : RecordTable<Row>::kFields) size += PackedTextSize(row.*f.member);
        QByteArray packed(size, Qt::Uninitialized);
        char* d = packed.begin();
        bool first = true;
        for (const auto& f : RecordTable<Row>::kFields) {
            if (!first) *d++ = kPackedFieldSeparator;
            first = false;
            d = PackText(row.*f.member, d);
        }
        return packed;
    }
    static Row Unpack(QByteArrayView packed) {
        Row row;
        qsizetype start = 0;
        for (const auto& f : RecordTable<Row>::kFields) {
            const qsizetype end = NextSeparator(packed, start);
            row.*f.member = UnpackText(packed.sliced(start, end - start));
            start = end + 1;
        }
        return row;
    }
    // The bytes of one field of a packed row.
    static QByteArrayView PackedField(QByteArrayView packed, int field) {
        qsizetype start = 0;
        for (int i = 0; i < field; ++i) start = NextSeparator(packed, start) + 1;
        return packed.sliced(start, NextSeparator(packed, start) - start);
    }
    // The bytes of the first `count` fields of a packed row, in one pass: `fields` holds `count` views.
    static void PackedFields(QByteArrayView packed, QByteArrayView* fields, int count = kFieldCount<Row>) {
        qsizetype start = 0;
        for (int i = 0; i < count; ++i) {
            const qsizetype end = NextSeparator(packed, start);
            fields[i] = packed.sliced(qMin(start, packed.size()), qMax(end - start, qsizetype(0)));
            start = end + 1;
        }
    }

  private:
    // The next separator at or after `from`, or the end.
    static qsizetype NextSeparator(QByteArrayView packed, qsizetype from) {
        if (from >= packed.size()) return packed.size();
        const void* hit =
            std::memchr(packed.constData() + from, 0xFF, static_cast<size_t>(packed.size() - from));
        return hit ? static_cast<const char*>(hit) - packed.constData() : packed.size();
    }

    std::vector<QByteArray> rows_;
};

// A list where it is kept, by address: a reader takes its rows in place.
template <typename Row>
using RowStoreAt = const RowStore<Row>*;
// The ten lists of a document where they are kept (a file's rows or the open document's models).
using DocumentStores = ByCategory<RowStoreAt>;

// Where the lists of a document's rows, or of models that keep theirs in a RowStore (Rows()), are kept.
template <template <class> class Of>
DocumentStores StoresOf(const ByCategory<Of>& lists) {
    DocumentStores stores;
    ForEachCategory(lists, stores, [](Category, const auto& list, auto& store) {
        if constexpr (requires { list.Rows(); })
            store = &list.Rows();
        else
            store = &list;
    });
    return stores;
}

// The rows of a list held by address; none when it holds no address.
template <typename Row>
const RowStore<Row>& RowsAt(RowStoreAt<Row> store) {
    static const RowStore<Row> none;
    return store ? *store : none;
}

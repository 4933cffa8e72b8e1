#pragma once
// The rows of one list of a document, in list order. Readers get a row whole, as a value; every change
// names the row it changes. No widget code here.
#include <QString>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "records/RecordFields.h"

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

    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    void reserve(size_t n) { rows_.reserve(n); }
    void clear() { rows_.clear(); }

    Row operator[](size_t i) const { return rows_[i]; }
    Row at(size_t i) const { return rows_.at(i); }
    // One field of a row, by its place in the record's table (records/RecordFields.h).
    QString Field(size_t i, int field) const { return rows_[i].*RecordTable<Row>::kFields[field].member; }

    void push_back(const Row& row) { rows_.push_back(row); }
    void Set(size_t i, const Row& row) { rows_[i] = row; }
    void Insert(size_t i, const Row& row) {
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(i), row);
    }
    void Erase(size_t i) { rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i)); }
    // The row at `from` moves to `to`, the rows between shift by one.
    void Move(size_t from, size_t to) {
        if (from == to) return;
        Row row = std::move(rows_[from]);
        Erase(from);
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(to), std::move(row));
    }
    // Moves the rows of `other` to the end.
    void Append(RowStore&& other) {
        if (rows_.empty()) {
            rows_ = std::move(other.rows_);
            return;
        }
        rows_.insert(rows_.end(), std::make_move_iterator(other.rows_.begin()),
                     std::make_move_iterator(other.rows_.end()));
        other.rows_.clear();
    }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, rows_.size()}; }

    bool operator==(const RowStore&) const = default;

  private:
    std::vector<Row> rows_;
};

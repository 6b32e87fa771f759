#pragma once
// Where a parser has got to in a text, for messages that name the line of what was written:
// nlohmann's SAX events carry no position, so the parser reads through an iterator that
// records the furthest character it has taken.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace eng {

/// The 1-based line of a byte offset (clamped to the text).
inline size_t lineAt(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<size_t>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

/// Input iterator over a text that leaves in `*furthest` the position after the last character read.
class FurthestReadIterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    FurthestReadIterator(const char* p, const char** furthest) : p_(p), furthest_(furthest) {}
    reference operator*() const { return *p_; }
    FurthestReadIterator& operator++() {
        *furthest_ = ++p_;
        return *this;
    }
    FurthestReadIterator operator++(int) {
        FurthestReadIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const FurthestReadIterator& o) const { return p_ == o.p_; }
    bool operator!=(const FurthestReadIterator& o) const { return p_ != o.p_; }

  private:
    const char* p_;
    const char** furthest_;
};

} // namespace eng

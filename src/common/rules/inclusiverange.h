#pragma once

#include <limits>
#include <optional>
#include <type_traits>

namespace kelvora {

// The whole numbers from `from` to `to`, both included, in ascending steps of 1; empty when `to`
// is below `from`. A loop over it ends also when `to` is the type's largest value, where
// "for (v = from; v <= to; ++v)" would never end. Every inclusive range over bounds that come from
// outside (typed serials, read keys) is walked with it.
template <typename T>
class InclusiveRange {
    static_assert(std::is_integral_v<T>);

  public:
    class iterator {
      public:
        iterator(T value, T last, bool done) : value_(value), last_(last), done_(done) {}
        T operator*() const { return value_; }
        iterator& operator++() {
            if (value_ == last_)
                done_ = true;
            else
                ++value_;
            return *this;
        }
        bool operator==(const iterator& o) const { return done_ == o.done_ && (done_ || value_ == o.value_); }
        bool operator!=(const iterator& o) const { return !(*this == o); }

      private:
        T value_, last_;
        bool done_;
    };

    InclusiveRange(T from, T to) : from_(from), to_(to) {}
    iterator begin() const { return iterator(from_, to_, to_ < from_); }
    iterator end() const { return iterator(to_, to_, true); }

  private:
    T from_, to_;
};

template <typename T>
InclusiveRange<T> inclusiveRange(T from, T to) {
    return InclusiveRange<T>(from, to);
}

// How many values a range from `from` to `to` (both included) holds: 0 when `to` is below `from`,
// nothing when the count itself does not fit in the type (the range from 0 to the largest value).
template <typename T>
std::optional<T> inclusiveCount(T from, T to) {
    static_assert(std::is_integral_v<T>);
    using U = std::make_unsigned_t<T>;
    if (to < from) return T(0);
    const U span = U(U(to) - U(from));
    if (span >= U(std::numeric_limits<T>::max())) return std::nullopt;
    return T(span + 1);
}

}  // namespace kelvora

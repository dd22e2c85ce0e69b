#pragma once

// A window's state flag held at a value while a piece of work runs, and set back to the value it
// had however the work ends (an error included): the loading flag lowered while a picker or a grid
// fills so that the change handlers act on the choice made, a "filling" flag raised so that they
// do not act on every row.
//
//     ScopedValue filling(toltes_, true);     // row changes are ignored until the block ends
//     ScopedValue lowered(s.BetoltesFolyamatban, 0);

namespace kelvora {

template <typename T>
class ScopedValue {
  public:
    ScopedValue(T& target, T value) : target_(target), before_(target) { target_ = value; }
    ~ScopedValue() { target_ = before_; }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

  private:
    T& target_;
    T before_;
};

}  // namespace kelvora

#pragma once

namespace kelvora::db {

// Where in the program's sources a call comes from: taken as a defaulted argument
// (`SourcePlace where = SourcePlace::current()`), it holds the caller's file and line. The compilers'
// builtins give it, so it builds with every compiler the program is built with, also where the
// standard library's std::source_location is not available (Clang 14 with libstdc++ 12).
class SourcePlace {
  public:
    static constexpr SourcePlace current(const char* file = __builtin_FILE(),
                                         unsigned line = __builtin_LINE()) noexcept {
        return SourcePlace(file, line);
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return line_; }

  private:
    constexpr SourcePlace(const char* file, unsigned line) noexcept : file_(file), line_(line) {}
    const char* file_;
    unsigned line_;
};

}  // namespace kelvora::db

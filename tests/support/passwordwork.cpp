// Every test program hashes passwords at libsodium's least work: the delivered work takes tens of
// milliseconds and 64 MiB for each hash, which the tests that make users pay many times over. Linked
// into each test program (tests/CMakeLists.txt), so that it holds before the test's main runs.
#include "common/rules/passwords.h"

namespace {
[[maybe_unused]] const bool lowered = (kelvora::setPasswordWorkForTests(), true);
}  // namespace

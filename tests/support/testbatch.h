#pragma once

#include <cstddef>

namespace kelvora::test {

// One test program of a batch: its name and its renamed main (support/testbatchmain.h).
struct BatchTest {
    const char* name;
    int (*run)(int, char**);
};

// Runs the test of `tests` that argv[1] names with the remaining arguments, as the program of the
// test's own name beside the batch; without a known name, prints the usage and the tests and gives 2.
int runBatchTest(int argc, char* argv[], const BatchTest* tests, std::size_t count);

}  // namespace kelvora::test

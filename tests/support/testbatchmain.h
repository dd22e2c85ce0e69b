#pragma once

// The main of a program that holds several test programs (a batch, tests/CMakeLists.txt). The
// batch's source includes each test's own source with its main renamed to kelvora_test_main_<name>
// and then lists the tests in KELVORA_BATCH_TESTS before it includes this header. The first argument
// names the test to run; the test sees the remaining arguments as its own and its own name in place
// of the program's, so its application name (and with it its test database) stays its own.

#include "testbatch.h"

#define KELVORA_BATCH_ENTRY(test) {#test, &kelvora_test_main_##test},

int main(int argc, char* argv[]) {
    static const kelvora::test::BatchTest tests[] = {KELVORA_BATCH_TESTS(KELVORA_BATCH_ENTRY)};
    return kelvora::test::runBatchTest(argc, argv, tests, sizeof tests / sizeof tests[0]);
}

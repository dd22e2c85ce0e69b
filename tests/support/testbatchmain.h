#pragma once

// The main of a program that holds several test programs (a batch, tests/CMakeLists.txt). The
// batch's source includes each test's own source with its main renamed to kelvora_test_main_<name>
// and then lists the tests in KELVORA_BATCH_TESTS before it includes this header. The first argument
// names the test to run; the test sees the remaining arguments as its own and its own name in place
// of the program's, so its application name (and with it its test database) stays its own.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#define KELVORA_BATCH_ENTRY(test) {#test, &kelvora_test_main_##test},

namespace {
struct BatchTest {
    const char* name;
    int (*run)(int, char**);
};
}  // namespace

int main(int argc, char* argv[]) {
    static const BatchTest tests[] = {KELVORA_BATCH_TESTS(KELVORA_BATCH_ENTRY)};
    for (const BatchTest& test : tests) {
        if (argc < 2 || std::strcmp(argv[1], test.name) != 0) continue;
        std::string program(argv[0]);
        const std::size_t slash = program.rfind('/');
        program = (slash == std::string::npos ? std::string() : program.substr(0, slash + 1)) + test.name;
        std::vector<char*> args{program.data()};
        args.insert(args.end(), argv + 2, argv + argc);
        args.push_back(nullptr);
        return test.run(static_cast<int>(args.size()) - 1, args.data());
    }
    std::fprintf(stderr, "Használat: %s TESZT [a QtTest kapcsolói]\nTesztek:", argv[0]);
    for (const BatchTest& test : tests) std::fprintf(stderr, " %s", test.name);
    std::fprintf(stderr, "\n");
    return 2;
}

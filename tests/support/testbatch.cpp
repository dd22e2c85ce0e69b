/*
 * Finds the test whose name equals the first argument exactly and calls its main with a rebuilt
 * argument list.
 */
#include "testbatch.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace kelvora::test {

int runBatchTest(int argc, char* argv[], const BatchTest* tests, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const BatchTest& test = tests[i];
        if (argc < 2 || std::strcmp(argv[1], test.name) != 0) continue;
        std::string program(argv[0]);
        const std::size_t slash = program.rfind('/');
        // Started as out/batch for tst_a, the test sees out/tst_a; with no slash, just tst_a.
        program = (slash == std::string::npos ? std::string() : program.substr(0, slash + 1)) + test.name;
        std::vector<char*> args{program.data()};
        args.insert(args.end(), argv + 2, argv + argc);
        // A main expects argv[argc] to be null, so the count passed below leaves this entry out.
        args.push_back(nullptr);
        return test.run(static_cast<int>(args.size()) - 1, args.data());
    }
    std::fprintf(stderr, "Használat: %s TESZT [a QtTest kapcsolói]\nTesztek:", argv[0]);
    for (std::size_t i = 0; i < count; ++i) std::fprintf(stderr, " %s", tests[i].name);
    std::fprintf(stderr, "\n");
    return 2;
}

}  // namespace kelvora::test

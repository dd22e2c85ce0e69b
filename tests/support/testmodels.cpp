// The setup and the cleanup of a run of the tests: drops the models the run's test programs share
// (test::dropSharedModels), so that a run starts from none and leaves none behind.
#include "db/error.h"
#include "testdb.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    try {
        kelvora::test::dropSharedModels();
    } catch (const kelvora::Error& e) {
        std::fprintf(stderr, "A tesztek mintaadatbázisai nem törölhetők: %s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}

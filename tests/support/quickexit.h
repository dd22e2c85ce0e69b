#pragma once

// The main of a test program that drives the scanner library: it ends through quick_exit once the
// application is gone, so the libraries' own exit handlers do not run. The SANE test backend
// cancels its reading thread, which may leave the C library's locale lock held; a library that
// frees a locale at exit would then wait for it for ever. The test databases are dropped all the
// same (testdb.cpp registers their cleanup for quick_exit too).

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#define KELVORA_QTEST_MAIN_QUICK_EXIT(TestObject)    \
    int main(int argc, char* argv[]) {               \
        int result = 0;                              \
        {                                            \
            QApplication app(argc, argv);            \
            app.setAttribute(Qt::AA_Use96Dpi, true); \
            TestObject tc;                           \
            result = QTest::qExec(&tc, argc, argv);  \
        }                                            \
        std::fflush(nullptr);                        \
        std::quick_exit(result);                     \
    }

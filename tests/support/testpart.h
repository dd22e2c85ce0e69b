#pragma once

// A long data-driven test run as several CTest entries side by side (kelvora_test ... PARTS n in
// tests/CMakeLists.txt): each entry is told its part in KELVORA_TEST_PART ("k/n", k from 1), and
// each data function adds only its part's rows, every n-th from the k-th:
//
//     void someCase_data() {
//         test::PartRows part;
//         for (...) if (part.takes()) QTest::addRow(...) << ...;
//     }
//
// A test function without data runs in the first part only (PartRows::firstPart()). Run without
// the variable (by hand, or a test of one entry) every row is taken: together the parts run every
// case once.

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace kelvora::test {

class PartRows {
  public:
    PartRows() {
        const QList<QByteArray> p = qgetenv("KELVORA_TEST_PART").split('/');
        if (p.size() != 2) return;
        bool okPart = false, okParts = false;
        const int part = p[0].toInt(&okPart), parts = p[1].toInt(&okParts);
        if (okPart && okParts && parts > 0 && part >= 1 && part <= parts) {
            part_ = part - 1;
            parts_ = parts;
        }
    }
    // Whether the data function's next row is this part's.
    bool takes() { return next_++ % parts_ == part_; }
    // Whether this is the first part (or the whole test): the part that runs the functions without data.
    static bool firstPart() { return PartRows().part_ == 0; }

  private:
    int part_ = 0;
    int parts_ = 1;
    int next_ = 0;
};

}  // namespace kelvora::test

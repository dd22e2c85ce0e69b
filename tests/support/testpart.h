#pragma once

// A long data-driven test run as several CTest entries side by side (kelvora_test ... PARTS n in
// tests/CMakeLists.txt): each entry is told its part in KELVORA_TEST_PART ("k/n", k from 1), and
// each data function adds only its part's rows. The rows come in groups that share what is costly
// to set up (one editor window's starting state, made once by the program that runs it and copied
// for each row): a group's rows all go to one part, so that no two parts make the same state. The
// groups are dealt to the parts by their weights, the heaviest first, each to the part that has the
// least so far, alike in every part:
//
//     void someCase_data() {
//         const test::PartGroups parts(weightOfEachGroup);
//         for (int g = 0; ...) if (parts.takes(g)) QTest::addRow(...) << ...;
//     }
//
// A test function without data runs in the first part only (PartGroups::firstPart()). Run without
// the variable (by hand, or a test of one entry) every group is taken: together the parts run every
// case once.

#include <QByteArray>
#include <QList>
#include <QVector>
#include <QtGlobal>

#include <algorithm>
#include <numeric>

namespace kelvora::test {

class PartGroups {
  public:
    explicit PartGroups(const QVector<int>& weights) {
        const QList<QByteArray> p = qgetenv("KELVORA_TEST_PART").split('/');
        bool okPart = false, okParts = false;
        const int part = p.size() == 2 ? p[0].toInt(&okPart) : 0;
        const int parts = p.size() == 2 ? p[1].toInt(&okParts) : 0;
        taken_ = QVector<bool>(weights.size(), true);
        if (!okPart || !okParts || parts < 1 || part < 1 || part > parts) return;
        QVector<int> order(weights.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return weights[a] > weights[b]; });
        QVector<qint64> load(parts, 0);
        for (const int g : order) {
            const int least = int(std::min_element(load.begin(), load.end()) - load.begin());
            load[least] += weights[g];
            taken_[g] = least == part - 1;
        }
    }
    // Whether this part runs the rows of `group`.
    bool takes(int group) const { return taken_.value(group, false); }
    // Whether this is the first part (or the whole test): the part that runs the functions without data.
    static bool firstPart() {
        const QList<QByteArray> p = qgetenv("KELVORA_TEST_PART").split('/');
        return p.size() != 2 || p[0].toInt() <= 1;
    }

  private:
    QVector<bool> taken_;
};

}  // namespace kelvora::test

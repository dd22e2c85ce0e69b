#pragma once

// A benchmark run on half, the whole and twice its rows in turn: each figure is kept by backend and
// name, and the growth shows how much each doubling multiplied it (2.0 is linear), beside the
// growth of its baseline.

#include "benchbackends.h"

#include <QHash>
#include <QStringList>
#include <QVector>

namespace kelvora::bench {

class Growth {
  public:
    // Prints the figure's line and keeps it under "backend: name".
    void figure(const QString& backend, const QString& name, const Eredmeny& e, const Eredmeny& bare,
                const QString& bareName = QStringLiteral("bare baseline")) {
        sor(name, e, bare, bareName);
        keep(backend + QStringLiteral(": ") + name, e.median, bare.median);
    }
    // Keeps a figure under its key without printing it.
    void keep(const QString& key, double median, double bare) {
        if (!median_.contains(key)) order_ << key;
        median_[key] << median;
        bare_[key] << bare;
    }

    // Runs `once` with the divisor of the rows set to 2 (half), 1 and 0.5 (double), then prints
    // the growth of every figure kept under the same key in all three.
    void halfWholeDouble(double& divisor, const std::function<void()>& once) {
        for (const double d : {2.0, 1.0, 0.5}) {
            divisor = d;
            out() << QStringLiteral("%1 of the rows:\n")
                         .arg(d == 2   ? "half"
                              : d == 1 ? "the whole"
                                       : "twice");
            once();
        }
        divisor = 1;
        print();
    }

    void print() const {
        out() << "growth (half, whole, double rows):\n";
        auto step = [](double from, double to) { return from > 0 ? to / from : 0; };
        for (const QString& key : order_) {
            const QVector<double>& m = median_.value(key);
            const QVector<double>& b = bare_.value(key);
            if (m.size() != 3) continue;
            out() << QStringLiteral(
                         "  %1: %2 / %3 / %4 ms, x%5 and x%6 per doubling; bare %7 / %8 / %9 ms, x%10 and "
                         "x%11\n")
                         .arg(key)
                         .arg(m[0], 0, 'f', 1)
                         .arg(m[1], 0, 'f', 1)
                         .arg(m[2], 0, 'f', 1)
                         .arg(step(m[0], m[1]), 0, 'f', 2)
                         .arg(step(m[1], m[2]), 0, 'f', 2)
                         .arg(b[0], 0, 'f', 1)
                         .arg(b[1], 0, 'f', 1)
                         .arg(b[2], 0, 'f', 1)
                         .arg(step(b[0], b[1]), 0, 'f', 2)
                         .arg(step(b[1], b[2]), 0, 'f', 2);
        }
        out().flush();
    }

  private:
    QStringList order_;
    QHash<QString, QVector<double>> median_;
    QHash<QString, QVector<double>> bare_;
};

}  // namespace kelvora::bench

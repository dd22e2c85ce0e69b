#include "common/rules/valuetext.h"

#include <QDateTime>
#include <QTest>

using namespace kelvora;

namespace {
QVariant nullOf(QMetaType::Type t) {
    return QVariant(QMetaType(t));
}
}  // namespace

class TstValueText : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // One row per value, with its text in each way of showing it.
    void texts_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("formatted");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("number");
        const QDate day(2024, 3, 5);
        QTest::newRow("invalid") << QVariant() << ""
                                 << ""
                                 << ""
                                 << "";
        QTest::newRow("null text") << nullOf(QMetaType::QString) << ""
                                   << ""
                                   << ""
                                   << "";
        QTest::newRow("null number") << nullOf(QMetaType::Double) << ""
                                     << ""
                                     << ""
                                     << "";
        QTest::newRow("null date") << nullOf(QMetaType::QDate) << ""
                                   << ""
                                   << ""
                                   << "";
        QTest::newRow("text") << QVariant(QStringLiteral(" Kovács ")) << " Kovács "
                              << " Kovács "
                              << " Kovács "
                              << " Kovács ";
        QTest::newRow("number text") << QVariant(QStringLiteral("12.50")) << "12.50"
                                     << "12.50"
                                     << "12.50"
                                     << "12,5";
        QTest::newRow("whole") << QVariant(42) << "42"
                               << "42"
                               << "42"
                               << "42";
        QTest::newRow("whole double") << QVariant(3000.0) << "3000"
                                      << "3000"
                                      << "3000"
                                      << "3000";
        QTest::newRow("fraction") << QVariant(1234.5) << "1234.5"
                                  << "1234,5"
                                  << "1234,5"
                                  << "1234,5";
        QTest::newRow("negative fraction") << QVariant(-0.25) << "-0.25"
                                           << "-0,25"
                                           << "-0,25"
                                           << "-0,25";
        QTest::newRow("date") << QVariant(day) << "2024-03-05"
                              << "2024.03.05"
                              << "2024.03.05"
                              << "2024-03-05";
        QTest::newRow("midnight") << QVariant(QDateTime(day, QTime(0, 0))) << "2024-03-05T00:00:00.000"
                                  << "2024.03.05"
                                  << "2024.03.05"
                                  << "2024-03-05T00:00:00.000";
        QTest::newRow("date and time")
            << QVariant(QDateTime(day, QTime(14, 7, 9))) << "2024-03-05T14:07:09.000"
            << "2024.03.05 14:07:09"
            << "2024.03.05 14:07"
            << "2024-03-05T14:07:09.000";
    }

    void texts() {
        QFETCH(QVariant, value);
        QFETCH(QString, plain);
        QFETCH(QString, formatted);
        QFETCH(QString, list);
        QFETCH(QString, number);
        QCOMPARE(plainText(value), plain);
        QCOMPARE(formattedText(value), formatted);
        QCOMPARE(listText(value), list);
        QCOMPARE(numberText(value), number);
    }
};

QTEST_APPLESS_MAIN(TstValueText)
#include "tst_valuetext.moc"

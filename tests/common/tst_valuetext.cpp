/*
 * Checks the functions that turn a QVariant into text, by comparing their results with fixed
 * strings. Both tests are data driven: a _data slot fills the rows and its partner fetches one row
 * at a time and calls the functions on the same value. The first pair covers four general texts,
 * the second seven more special ones whose results travel as one list. No state is shared between
 * rows, so a row can be added or moved freely.
 */
#include "common/rules/valuetext.h"

#include <QDateTime>
#include <QTest>

using namespace kelvora;

namespace {
// Gives a variant that has a type but holds no value, unlike QVariant(), which has no type either.
// The rows need both, since code that asks isValid() alone would tell them apart.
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
        // The blanks around the name must survive in all four texts; trimming belongs to
        // trimmedText in the second test.
        QTest::newRow("text") << QVariant(QStringLiteral(" Kovács ")) << " Kovács "
                              << " Kovács "
                              << " Kovács "
                              << " Kovács ";
        // Here numberText differs from the rest: it reads the text as a number and writes it anew,
        // so 12.50 loses its last zero and gets a decimal comma. The others pass the text through.
        QTest::newRow("number text") << QVariant(QStringLiteral("12.50")) << "12.50"
                                     << "12.50"
                                     << "12.50"
                                     << "12,5";
        QTest::newRow("whole") << QVariant(42) << "42"
                               << "42"
                               << "42"
                               << "42";
        // A double without a fraction shows no decimal sign, so it can't be told from an integer
        // in the text.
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
        // A time of exactly 00:00 is left out of the formatted and list texts, so the value reads
        // like a plain date. The other two keep the full ISO form with milliseconds.
        QTest::newRow("midnight") << QVariant(QDateTime(day, QTime(0, 0))) << "2024-03-05T00:00:00.000"
                                  << "2024.03.05"
                                  << "2024.03.05"
                                  << "2024-03-05T00:00:00.000";
        // The list text stops at the minutes where the formatted text goes on to the seconds:
        // 14:07 against 14:07:09.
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
    // The texts of the windows that show a value their own way, one row per value.
    void ownTexts_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("texts");  // decimal point, sql decimal, truth, number or truth,
                                                 // general float, blank as empty, trimmed
        const QDate day(2024, 3, 5);
        // Seven is the number of functions called in ownTexts(); a function added there needs this
        // count and the hand-written lists changed too.
        const auto all = [](const QString& t) { return QStringList(7, t); };
        QTest::newRow("invalid") << QVariant() << all(QString());
        QTest::newRow("null number") << nullOf(QMetaType::Double) << all(QString());
        QTest::newRow("null text") << nullOf(QMetaType::QString) << all(QString());
        // Blanks alone become empty in the last two texts. The next row shows where these two
        // part: blankAsEmptyText leaves " Kovács " as it is, trimmedText cuts it.
        QTest::newRow("blanks") << QVariant(QStringLiteral("  "))
                                << QStringList{"  ", "  ", "  ", "  ", "  ", "", ""};
        QTest::newRow("text") << QVariant(QStringLiteral(" Kovács "))
                              << QStringList{" Kovács ", " Kovács ", " Kovács ", " Kovács ",
                                             " Kovács ", " Kovács ", "Kovács"};
        // Of the seven, sqlDecimalText alone treats the text as a number, so 12.50 becomes 12.5.
        QTest::newRow("number text") << QVariant(QStringLiteral("12.50"))
                                     << QStringList{"12.50", "12.5",  "12.50", "12.50",
                                                    "12.50", "12.50", "12.50"};
        QTest::newRow("whole") << QVariant(42) << all(QStringLiteral("42"));
        // A 19-digit integer shows which function goes through a limited precision: sqlDecimalText
        // rounds to 15 significant digits and switches to an exponent, the others keep each digit.
        QTest::newRow("long whole") << QVariant(Q_INT64_C(1234567890123456789))
                                    << QStringList{"1234567890123456789", "1.23456789012346E+18",
                                                   "1234567890123456789", "1234567890123456789",
                                                   "1234567890123456789", "1234567890123456789",
                                                   "1234567890123456789"};
        QTest::newRow("whole double") << QVariant(3000.0) << all(QStringLiteral("3000"));
        QTest::newRow("fraction") << QVariant(1234.5) << QStringList{"1234.5", "1234.5", "1234,5", "1234,5",
                                                                     "1234,5", "1234.5", "1234.5"};
        // Small values switch to an exponent of at least two digits. The last two functions write
        // it with a small e, the other five with a capital E.
        QTest::newRow("small fraction")
            << QVariant(-0.000015) << QStringList{"-1.5E-05", "-1.5E-05", "-1,5E-05", "-1,5E-05",
                                                  "-1,5E-05", "-1.5e-05", "-1.5e-05"};
        QTest::newRow("true") << QVariant(true)
                              << QStringList{"true", "1", "Igaz", "Igaz", "true", "true", "true"};
        QTest::newRow("false") << QVariant(false)
                               << QStringList{"false", "0", "Hamis", "Hamis", "false", "false", "false"};
        // The dotted form comes from decimalPointText and truthText; the other five give the ISO
        // date. With a time added, as in the next row, decimalPointText still shows the date
        // alone.
        QTest::newRow("date") << QVariant(day)
                              << QStringList{"2024.03.05", "2024-03-05", "2024.03.05", "2024-03-05",
                                             "2024-03-05", "2024-03-05", "2024-03-05"};
        const QString iso = QStringLiteral("2024-03-05T14:07:09.000");
        QTest::newRow("date and time")
            << QVariant(QDateTime(day, QTime(14, 7, 9)))
            << QStringList{"2024.03.05", iso, "2024.03.05 14:07:09", iso, iso, iso, iso};
    }

    void ownTexts() {
        QFETCH(QVariant, value);
        QFETCH(QStringList, texts);
        // The order must match the order of the texts in the rows, as the lists are compared place
        // by place and a failure names just an index.
        const QStringList got{decimalPointText(value),  sqlDecimalText(value),   truthText(value),
                              numberOrTruthText(value), generalFloatText(value), blankAsEmptyText(value),
                              trimmedText(value)};
        QCOMPARE(got, texts);
    }
};

// No application object is created, so the functions under test have to work without an event
// loop.
QTEST_APPLESS_MAIN(TstValueText)
#include "tst_valuetext.moc"

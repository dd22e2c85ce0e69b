#include "common/rules/emptyvalue.h"

#include <QDateTime>
#include <QTest>

using namespace kelvora;

namespace {
QVariant nullOf(QMetaType::Type t) {
    return QVariant(QMetaType(t));
}

// The rules in the order of the columns below: the letters of each row say which count it as nothing.
struct Rule {
    const char* name;
    bool (*empty)(const QVariant&);
};
const Rule kRules[] = {{"isEmptyValue", isEmptyValue},
                       {"isNullValue", isNullValue},
                       {"isEmptyTextValue", isEmptyTextValue},
                       {"isBlankValue", isBlankValue},
                       {"isBlankStringValue", isBlankStringValue},
                       {"isZeroOrBlankValue", isZeroOrBlankValue}};
}  // namespace

class TstEmptyValue : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // One row a value; "yes" lists, rule by rule (A N T B S Z as in kRules), whether it is nothing.
    void rules_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("yes");
        QTest::newRow("never given") << QVariant() << "ANTBSZ";
        QTest::newRow("null number") << nullOf(QMetaType::Int) << "-NTBSZ";
        QTest::newRow("null text") << nullOf(QMetaType::QString) << "-NTBSZ";
        QTest::newRow("null day") << nullOf(QMetaType::QDate) << "-NTBSZ";
        // A text that holds no string is given (only its text is empty).
        QTest::newRow("no string") << QVariant(QString()) << "--TBSZ";
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << "--TBSZ";
        QTest::newRow("white space") << QVariant(QStringLiteral(" \t ")) << "---BSZ";
        QTest::newRow("no-break space") << QVariant(QStringLiteral("\u00a0")) << "---BSZ";
        QTest::newRow("text zero") << QVariant(QStringLiteral("0")) << "-----Z";
        QTest::newRow("text zero with comma") << QVariant(QStringLiteral("0,75")) << "-----Z";
        QTest::newRow("word") << QVariant(QStringLiteral("abc")) << "-----Z";
        QTest::newRow("text number") << QVariant(QStringLiteral(" 12 ")) << "------";
        QTest::newRow("number zero") << QVariant(0) << "-----Z";
        QTest::newRow("number") << QVariant(7) << "------";
        QTest::newRow("fraction") << QVariant(0.5) << "------";
        QTest::newRow("false") << QVariant(false) << "-----Z";
        // An invalid day has no text: blank by its text, yet given as a value of its own kind.
        QTest::newRow("invalid day") << QVariant(QDate()) << "--TB-Z";
        QTest::newRow("invalid stamp") << QVariant(QDateTime()) << "--TB-Z";
        QTest::newRow("day") << QVariant(QDate(2024, 3, 5)) << "------";
        QTest::newRow("blank bytes") << QVariant(QByteArray("  ")) << "---B-Z";
    }
    void rules() {
        QFETCH(QVariant, value);
        QFETCH(QString, yes);
        QCOMPARE(yes.size(), qsizetype(std::size(kRules)));
        for (int i = 0; i < yes.size(); ++i)
            QVERIFY2(kRules[i].empty(value) == (yes.at(i) != QLatin1Char('-')), kRules[i].name);
    }

    // The blank rule reads numbers, days and strings in place: it must say what their text says.
    void blankAgreesWithText() {
        const QVariant values[] = {QVariant(-0.0),
                                   QVariant(qQNaN()),
                                   QVariant(qlonglong(0)),
                                   QVariant(quint16(3)),
                                   QVariant(QDate()),
                                   QVariant(QDate(1900, 1, 1)),
                                   QVariant(QDateTime()),
                                   QVariant(QDateTime(QDate(2024, 1, 1), QTime(0, 0))),
                                   QVariant(QString()),
                                   QVariant(QStringLiteral("\n\r")),
                                   QVariant(QStringLiteral(" x ")),
                                   QVariant(1.5f)};
        for (const QVariant& v : values)
            QVERIFY2(isBlankValue(v) == (isNullValue(v) || v.toString().trimmed().isEmpty()),
                     qPrintable(QString::fromLatin1(v.typeName()) + QLatin1Char(' ') + v.toString()));
    }
};

QTEST_APPLESS_MAIN(TstEmptyValue)
#include "tst_emptyvalue.moc"

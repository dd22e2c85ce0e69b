// A typed or loaded amount (a premium, a deductible, a sum) is read by the number reader that keeps
// its decimal comma (legacy::valDecimalComma: "12 345,67" is 12345.67). The leading-number reader,
// at which a comma ends the number (legacy::val, the invoice boxes' mezoErtek that calls it, or a
// leadingNumber of a window's own),
// reads an amount only where the text can hold no decimal comma or where the rule is that the comma
// ends it; those places are the table below, each with its reason. This test reads every source of
// src/ and fails on the leading-number reader given an amount anywhere else.
#include "sourcetext.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// Files whose amounts are read by their leading number, and why.
const QHash<QString, QString>& leadingNumberPlaces() {
    static const QHash<QString, QString> places = {
        {QStringLiteral("common/invoicing/commissioninvoices.cpp"),
         QStringLiteral("the invoice boxes turn a typed comma into a point while it is typed")},
        {QStringLiteral("payments/cheques/payerlist.cpp"),
         QStringLiteral("the amount is the amount field's value, written with a decimal point")},
        {QStringLiteral("payments/bank/olderbankpayers.cpp"),
         QStringLiteral(
             "the item's amount is amountText(), the amount field's value written with a decimal point")},
        {QStringLiteral("payments/bank/olderbankwindow.cpp"),
         QStringLiteral("amountText() is the amount field's value, written with a decimal point")},
        {QStringLiteral("invoicing/notices/batchlists.cpp"),
         QStringLiteral("the batch lists' sums read each cell by its leading number, a comma ending it")},
    };
    return places;
}

// "line: call" for each call of the leading-number reader whose argument names an amount.
QStringList leadingNumberAmounts(const QString& source) {
    static const QRegularExpression reader(
        QStringLiteral("(?:\\blegacy::val|\\bmezoErtek|\\bleadingNumber|(?<![\\w:])val)\\s*\\("));
    static const QRegularExpression amount(
        QStringLiteral("(?:dij|díj|osszeg|összeg|onresz|önrész|amount|premium)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString code = kelvora::test::withoutComments(source);
    QStringList out;
    auto it = reader.globalMatch(code);
    while (it.hasNext()) {
        const auto m = it.next();
        // the argument: up to the parenthesis that closes the call
        qsizetype i = m.capturedEnd();
        int depth = 1;
        const qsizetype begin = i;
        while (i < code.size() && depth > 0) {
            if (code[i] == QLatin1Char('(')) ++depth;
            if (code[i] == QLatin1Char(')')) --depth;
            ++i;
        }
        const QString argument = code.mid(begin, i - begin - 1);
        if (amount.match(argument).hasMatch())
            out << QStringLiteral("%1: %2%3)")
                       .arg(kelvora::test::lineAt(code, m.capturedStart()))
                       .arg(m.captured(0), argument.simplified());
    }
    return out;
}

}  // namespace

class TestAmountReaders : public QObject {
    Q_OBJECT
  private slots:
    void finds_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("found");
        QTest::newRow("premium") << "invoicing::mezoErtek(m.edij)," << 1;
        QTest::newRow("deductible") << "legacy::val(m.onreszft)" << 1;
        QTest::newRow("typed sum") << "const double a = legacy::val(txtOsszeg_->text());" << 1;
        QTest::newRow("nested") << "legacy::val(cell(row, \"ÉvesDíj\"))" << 1;
        QTest::newRow("a reader of its own") << "const double a = leadingNumber(r.amountText);" << 1;
        QTest::newRow("the comma kept") << "legacy::valDecimalComma(m.edij)" << 0;
        QTest::newRow("no amount") << "legacy::val(szam) < 100000" << 0;
        QTest::newRow("in a comment") << "// legacy::val(m.edij)" << 0;
    }
    void finds() {
        QFETCH(QString, source);
        QFETCH(int, found);
        QCOMPARE(leadingNumberAmounts(source).size(), found);
    }

    void amountsKeepTheirDecimalComma() {
        QStringList problems;
        const auto files = kelvora::test::sourceFiles(QStringLiteral(KELVORA_SOURCE_DIR));
        QVERIFY(files.size() > 100);
        for (const auto& f : files) {
            if (f.path.startsWith(QLatin1String("common/rules/legacy"))) continue;  // the readers themselves
            if (leadingNumberPlaces().contains(f.path)) continue;
            for (const QString& p : leadingNumberAmounts(f.text)) problems << f.path + QLatin1Char(':') + p;
        }
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("\n") + problems.join(QLatin1Char('\n'))));
    }

    // Every place of the table still reads an amount by its leading number: a place mended since
    // leaves the table.
    void tableIsCurrent() {
        const auto files = kelvora::test::sourceFiles(QStringLiteral(KELVORA_SOURCE_DIR));
        QSet<QString> used;
        for (const auto& f : files)
            if (leadingNumberPlaces().contains(f.path) && !leadingNumberAmounts(f.text).isEmpty())
                used << f.path;
        for (auto it = leadingNumberPlaces().cbegin(); it != leadingNumberPlaces().cend(); ++it)
            QVERIFY2(used.contains(it.key()), qPrintable(it.key()));
    }
};

QTEST_GUILESS_MAIN(TestAmountReaders)
#include "tst_amountreaders.moc"

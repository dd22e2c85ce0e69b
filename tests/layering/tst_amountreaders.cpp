// A typed or loaded amount (a premium, a deductible, a sum) is read by the number reader that keeps
// its decimal comma (legacy::valDecimalComma: "12 345,67" is 12345.67). The leading-number reader,
// at which a comma ends the number (legacy::val, the invoice boxes' mezoErtek that calls it, or a
// leadingNumber of a window's own),
// reads an amount only where the text can hold no decimal comma or where the rule is that the comma
// ends it; those places are the functions of the table below, each with its reason. This test reads
// every function of src/ and fails on the leading-number reader given an amount anywhere else: an
// argument that names an amount, or a variable of the function that was given one.
#include "sourcetext.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The functions whose amounts are read by their leading number ("source/path.cpp name"), and why.
const QHash<QString, QString>& leadingNumberPlaces() {
    static const QHash<QString, QString> places = {
        {QStringLiteral("common/invoicing/commissioninvoices.cpp jutalekOsszeg"),
         QStringLiteral("the invoice boxes turn a typed comma into a point while it is typed")},
        {QStringLiteral("common/invoicing/commissioninvoices.cpp szamlaHiba"),
         QStringLiteral("the invoice boxes turn a typed comma into a point while it is typed")},
        {QStringLiteral("common/invoicing/commissioninvoices.cpp szamlaMentes"),
         QStringLiteral("the invoice boxes turn a typed comma into a point while it is typed")},
        {QStringLiteral("payments/bank/olderbankpayers.cpp itemSave"),
         QStringLiteral("the item's amount is the amount field's value, written with a decimal point")},
        {QStringLiteral("payments/bank/olderbankwindow.cpp BankiGombokEngedelyez"),
         QStringLiteral("amountText() is the amount field's value, written with a decimal point")},
        {QStringLiteral("invoicing/notices/batchlists.cpp amountSum"),
         QStringLiteral("the batch lists' sums read each cell by its leading number, a comma ending it")},
    };
    return places;
}

QString placeOf(const kelvora::test::Function& f) {
    return f.path + QLatin1Char(' ') + f.name;
}

const QRegularExpression& amountWord() {
    static const QRegularExpression amount(
        QStringLiteral("(?:dij|díj|osszeg|összeg|onresz|önrész|amount|premium)"),
        QRegularExpression::CaseInsensitiveOption);
    return amount;
}

// Whether the argument names an amount, or is a variable that `code` gave an amount to (declared
// or assigned from a text that names one).
bool holdsAmount(const QString& argument, const QString& code) {
    if (amountWord().match(argument).hasMatch()) return true;
    // a plain variable, or a call of one of its members (s.trimmed())
    static const QRegularExpression variable(QStringLiteral("^\\s*([A-Za-z_][A-Za-z_0-9]*)\\s*(?:$|\\.)"));
    const QRegularExpressionMatch v = variable.match(argument);
    if (!v.hasMatch()) return false;
    const QString name = QRegularExpression::escape(v.captured(1));
    const QRegularExpression given(
        QStringLiteral(
            "(?<![\\w.>])%1\\s*(?:=(?!=)|\\{)([^;]*)|\\b(?:QString|auto|QVariant)\\s+%1\\s*\\(([^;]*)")
            .arg(name));
    for (auto it = given.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch g = it.next();
        if (amountWord().match(g.captured(1) + g.captured(2)).hasMatch()) return true;
    }
    return false;
}

// "line: call" for each call of the leading-number reader in `body` (a function's text, comments
// removed) that is given an amount.
QStringList leadingNumberAmounts(const QString& body) {
    static const QRegularExpression reader(
        QStringLiteral("(?:\\blegacy::val|\\bmezoErtek|\\bleadingNumber|(?<![\\w:])val)\\s*\\("));
    const QString code = kelvora::test::withoutComments(body);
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
        if (holdsAmount(argument, code))
            out << QStringLiteral("%1: %2%3)")
                       .arg(kelvora::test::lineAt(code, m.capturedStart()))
                       .arg(m.captured(0), argument.simplified());
    }
    return out;
}

// "path:line: call" for each function of `all` outside the readers and the table of `places`.
QStringList problems(const QList<kelvora::test::Function>& all,
                     const QHash<QString, QString>& places = leadingNumberPlaces()) {
    QStringList out;
    for (const kelvora::test::Function& f : all) {
        if (f.path.startsWith(QLatin1String("common/rules/legacy"))) continue;  // the readers themselves
        if (places.contains(placeOf(f))) continue;
        for (const QString& p : leadingNumberAmounts(f.body))
            out << QStringLiteral("%1:%2 in %3()")
                           .arg(f.path)
                           .arg(f.line + p.section(u':', 0, 0).toInt() - 1)
                           .arg(f.name) +
                       QLatin1Char(':') + p.section(u':', 1);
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

    // Per function: the table's function is excused, its neighbour in the same source is not.
    void judgesEachFunction_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("found");
        QTest::newRow("a variable given an amount")
            << "void f() { const QString s = txtOsszeg_->text(); const double a = legacy::val(s); }" << 1;
        QTest::newRow("a variable assigned an amount later")
            << "void f() { QString s; s = r.value(\"Díj\").toString(); total += legacy::val(s.trimmed()); }"
            << 1;
        QTest::newRow("a variable of another function")
            << "void f() { const QString s = txtOsszeg_->text(); }\nvoid g(const QString& s) { n = "
               "legacy::val(s); }"
            << 0;
        QTest::newRow("a variable given no amount")
            << "void f() { const QString s = txtSzam_->text(); if (legacy::val(s) == s.size()) return; }"
            << 0;
        QTest::newRow("compared, not given")
            << "void f() { if (s == amountText) return; n = legacy::val(s); }" << 0;
        QTest::newRow("beside an excused function")
            << "void excused() { x = legacy::val(m.edij); }\nvoid other() { y = legacy::val(m.edij); }" << 1;
    }
    void judgesEachFunction() {
        QFETCH(QString, source);
        QFETCH(int, found);
        const QHash<QString, QString> places = {
            {QStringLiteral("made/up.cpp excused"), QStringLiteral("made up")}};
        const QStringList got =
            problems(kelvora::test::functions(QStringLiteral("made/up.cpp"), source), places);
        QVERIFY2(got.size() == found, qPrintable(got.join(u'\n')));
    }

    void amountsKeepTheirDecimalComma() {
        const QList<kelvora::test::Function> all =
            kelvora::test::sourceFunctions(QStringLiteral(KELVORA_SOURCE_DIR));
        QVERIFY(all.size() > 1000);
        const QStringList found = problems(all);
        // one line each, since a long failure message is cut short
        for (const QString& line : found) qWarning("%s", qPrintable(line));
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("\n") + found.join(QLatin1Char('\n'))));
    }

    // Every function of the table is there and still reads an amount by its leading number: a
    // function mended or renamed since leaves the table.
    void tableIsCurrent() {
        QSet<QString> used;
        for (const kelvora::test::Function& f :
             kelvora::test::sourceFunctions(QStringLiteral(KELVORA_SOURCE_DIR)))
            if (leadingNumberPlaces().contains(placeOf(f)) && !leadingNumberAmounts(f.body).isEmpty())
                used << placeOf(f);
        for (auto it = leadingNumberPlaces().cbegin(); it != leadingNumberPlaces().cend(); ++it)
            QVERIFY2(used.contains(it.key()), qPrintable(it.key()));
    }
};

QTEST_GUILESS_MAIN(TestAmountReaders)
#include "tst_amountreaders.moc"

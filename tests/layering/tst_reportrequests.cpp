// A report is asked for in one way: the caller builds a reports::ReportRequest and hands it to
// reports::openReport, which leaves the report code in the session's NyomtatasTipus for the
// windows that read it there. This test reads the sources of src/ and fails on a function that
// sets NyomtatasTipus anywhere but openReport itself: such a caller would show one report while
// the session names another.
#include "sourcetext.h"

#include <QRegularExpression>
#include <QTest>

namespace {

QString sourceDir() {
    return QStringLiteral(KELVORA_SOURCE_DIR);
}

// The session values that only openReport sets.
const QStringList& reportSessionValues() {
    static const QStringList values = {QStringLiteral("NyomtatasTipus")};
    return values;
}

// The one function that sets them.
bool isOpenReport(const kelvora::test::Function& f) {
    return f.path == QStringLiteral("reports/reportrunner.cpp") && f.name == QStringLiteral("openReport");
}

// "path:line: what" for each function but openReport that sets one of the values through the
// session (an assignment, a compound assignment, an increment or a decrement).
QStringList violations(const QString& path, const QString& text) {
    QStringList out;
    for (const kelvora::test::Function& f : kelvora::test::functions(path, text)) {
        if (isOpenReport(f)) continue;
        for (const QString& value : reportSessionValues()) {
            const QRegularExpression set(
                QStringLiteral("(\\+\\+|--)\\s*[A-Za-z_0-9()]*\\s*(\\.|->)\\s*%1\\b|(\\.|->)\\s*%1\\s*"
                               "([-+*/|&^]?=(?!=)|\\+\\+|--)")
                    .arg(value));
            for (auto it = set.globalMatch(f.code); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const int line = f.line + int(f.code.left(m.capturedStart()).count(QLatin1Char('\n')));
                out << QStringLiteral(
                           "%1:%2: %3 sets %4 (build a reports::ReportRequest and call "
                           "reports::openReport)")
                           .arg(path)
                           .arg(line)
                           .arg(f.name.isEmpty() ? QStringLiteral("a block") : f.name, value);
            }
        }
    }
    return out;
}

}  // namespace

class TestReportRequests : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // The scan itself: what it finds and what it leaves.
    void findsTheSettersOnly_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        QTest::newRow("a window sets the code")
            << "stationery/w.cpp"
            << "void W::print() { munkamenet().NyomtatasTipus = 14; }" << 1;
        QTest::newRow("through a reference, twice")
            << "lists/w.cpp"
            << "void f() {\n Munkamenet& m = munkamenet();\n m.NyomtatasTipus = 1;\n if (x) "
               "m.NyomtatasTipus=2;\n}"
            << 2;
        QTest::newRow("through a pointer, a compound assignment")
            << "a/b.cpp"
            << "void f() { s->NyomtatasTipus += 1; }" << 1;
        QTest::newRow("an increment before and after")
            << "a/b.cpp"
            << "void f() { ++m.NyomtatasTipus; m.NyomtatasTipus--; }" << 2;
        QTest::newRow("compared and read") << "a/b.cpp"
                                           << "void f() { if (m.NyomtatasTipus == 0 || 3 != "
                                              "m.NyomtatasTipus) r.code = m.NyomtatasTipus; }"
                                           << 0;
        QTest::newRow("in a text or a comment")
            << "a/b.cpp"
            << "void f() {\n // m.NyomtatasTipus = 3\n t = \"m.NyomtatasTipus = 3\";\n}" << 0;
        QTest::newRow("openReport itself") << "reports/reportrunner.cpp"
                                           << "QWidget* openReport(const ReportRequest& request) {\n "
                                              "munkamenet().NyomtatasTipus = request.code;\n}"
                                           << 0;
        QTest::newRow("a function of that name elsewhere")
            << "lists/w.cpp"
            << "void openReport() { munkamenet().NyomtatasTipus = 2; }" << 1;
    }
    void findsTheSettersOnly() {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(int, found);
        const QStringList v = violations(path, text);
        QVERIFY2(v.size() == found, qPrintable(v.join(QLatin1Char('\n'))));
    }

    void onlyOpenReportSetsTheReportCode() {
        const QList<kelvora::test::SourceFile> files = kelvora::test::sourceFiles(sourceDir());
        QVERIFY(files.size() > 100);
        QStringList all;
        bool openReportSeen = false;
        for (const kelvora::test::SourceFile& f : files) {
            all << violations(f.path, f.text);
            for (const kelvora::test::Function& fn : kelvora::test::functions(f.path, f.text))
                openReportSeen = openReportSeen ||
                                 (isOpenReport(fn) && fn.code.contains(QStringLiteral("NyomtatasTipus")));
        }
        QVERIFY2(openReportSeen, "reports::openReport no longer sets the report code");
        QVERIFY2(all.isEmpty(), qPrintable(all.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestReportRequests)
#include "tst_reportrequests.moc"

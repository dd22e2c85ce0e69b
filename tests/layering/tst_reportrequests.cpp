// A report is asked for in one way: the caller builds a reports::ReportRequest and hands it to
// reports::openReport, which leaves the report code in the session's NyomtatasTipus for the
// windows that read it there. The values a report takes by key (SzamlaErtek4, SzamlaSzuroSzoveg)
// and the other session values a report reads (the invoice print's copy and credit values, the
// user, the listed contracts ...) travel in the request as values its report code declares. This
// test reads the sources of src/ and fails on a function that sets NyomtatasTipus anywhere but
// openReport itself (such a caller would show one report while the session names another), on a
// function that hands a report's key through the session, and on the report layer reading such a
// value from the session (a report would print what another window left there). The report layer
// is the folder reports/ and every file that registers report codes; its windows, and the context
// factories (munkamenetbol()) that the windows call, read the session for it.
#include "sourcetext.h"

#include <QHash>
#include <QRegularExpression>
#include <QTest>

namespace tst_reportrequests {

namespace {

QString sourceDir() {
    return QStringLiteral(KELVORA_SOURCE_DIR);
}

// A function allowed to set a value: its file (relative to src/) and its name.
struct Setter {
    QString path;
    QString name;
};

// A session value the report requests own: who may set it, and whether the report layer may read it.
struct Guarded {
    QString value;
    QList<Setter> setters;
    bool reportsRead;
};

const QList<Guarded>& guardedValues() {
    static const QList<Guarded> values = {
        {QStringLiteral("NyomtatasTipus"),
         {{QStringLiteral("reports/reportrunner.cpp"), QStringLiteral("openReport")}},
         true},
        // the collective invoice picker is no report: it still takes its invoice from the session
        {QStringLiteral("SzamlaErtek4"),
         {{QStringLiteral("invoicing/invoicewindow.cpp"), QStringLiteral("gyujto")}},
         false},
        {QStringLiteral("SzamlaSzuroSzoveg"), {}, false},
    };
    return values;
}

// The session values the report codes declare (reports/sessionvalues.h, reports/invoicerequests.h)
// beside the keys above: set by whichever window, read by the report layer only from its request.
const QStringList& requestOnlyValues() {
    static const QStringList values = {
        QStringLiteral("SzamlaPeldany"),    QStringLiteral("SzamlaSzoveg2"),
        QStringLiteral("SzamlaErtek2"),     QStringLiteral("SzamlaErtek3"),
        QStringLiteral("FelhasznaloNev"),   QStringLiteral("FelhasznaloKod"),
        QStringLiteral("SajatUkKod"),       QStringLiteral("CsakSajatAdat"),
        QStringLiteral("JelentesSzuro"),    QStringLiteral("AjanlatTovabbitasMod"),
        QStringLiteral("SzamlaMegjegyzes"),
    };
    return values;
}

bool allowed(const Guarded& g, const kelvora::test::Function& f) {
    for (const Setter& s : g.setters)
        if (f.path == s.path && f.name == s.name) return true;
    return false;
}

bool isOpenReport(const kelvora::test::Function& f) {
    return f.path == QStringLiteral("reports/reportrunner.cpp") && f.name == QStringLiteral("openReport");
}

int lineOf(const kelvora::test::Function& f, int offset) {
    return f.line + int(f.code.left(offset).count(QLatin1Char('\n')));
}

// The expression of `pattern` with the value in place of %1, built once for each value: the scan
// runs it over every function of the sources.
const QRegularExpression& expressionFor(const QString& pattern, const QString& value) {
    static QHash<QString, QRegularExpression> made;
    const QString key = pattern + QLatin1Char('\n') + value;
    auto it = made.find(key);
    if (it == made.end()) it = made.insert(key, QRegularExpression(pattern.arg(value)));
    return *it;
}

// "path:line: what" for each use of a session value in the report layer's plain code that the
// report layer reads from its request only.
QStringList sessionUses(const QString& path, const kelvora::test::Function& f, const QString& value) {
    QStringList out;
    const QRegularExpression& use = expressionFor(QStringLiteral("(\\.|->)\\s*%1\\b"), value);
    for (auto it = use.globalMatch(f.code); it.hasNext();)
        out << QStringLiteral(
                   "%1:%2: %3 reads %4 from the session (declare it among the report code's "
                   "values and read it from the request)")
                   .arg(path)
                   .arg(lineOf(f, it.next().capturedStart()))
                   .arg(f.name.isEmpty() ? QStringLiteral("a block") : f.name, value);
    return out;
}

// "path:line: what" for each function that sets a guarded value without being one of its setters
// (an assignment, a compound assignment, an increment or a decrement), and for each function of the
// report layer that reads one the report layer must not read. `header` is the text of the .h of
// the same name beside a .cpp file (it tells a window's code).
QStringList violations(const QString& path, const QString& text, const QString& header = QString()) {
    QStringList out;
    const bool reportLayer =
        (path.startsWith(QStringLiteral("reports/")) ||
         kelvora::test::codeOnly(text).contains(QStringLiteral("registerReportCode("))) &&
        !kelvora::test::widgetCode(text, header);
    for (const kelvora::test::Function& f : kelvora::test::functions(path, text)) {
        const QString name = f.name.isEmpty() ? QStringLiteral("a block") : f.name;
        const bool plainReportCode = reportLayer && f.name != QLatin1String("munkamenetbol");
        if (plainReportCode)
            for (const QString& value : requestOnlyValues()) out << sessionUses(path, f, value);
        for (const Guarded& g : guardedValues()) {
            if (reportLayer && !g.reportsRead) {
                if (plainReportCode) out << sessionUses(path, f, g.value);
                continue;
            }
            if (allowed(g, f)) continue;
            const QRegularExpression& set = expressionFor(
                QStringLiteral("(\\+\\+|--)\\s*[A-Za-z_0-9()]*\\s*(\\.|->)\\s*%1\\b|(\\.|->)\\s*%1\\s*"
                               "([-+*/|&^]?=(?!=)|\\+\\+|--)"),
                g.value);
            for (auto it = set.globalMatch(f.code); it.hasNext();)
                out << QStringLiteral(
                           "%1:%2: %3 sets %4 (build a reports::ReportRequest and call "
                           "reports::openReport)")
                           .arg(path)
                           .arg(lineOf(f, it.next().capturedStart()))
                           .arg(name, g.value);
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
        // the report keys
        QTest::newRow("a print hands its invoice through the session")
            << "invoicing/notices/noticeprint.cpp"
            << "void printInvoice(int invoice) {\n Munkamenet& m = munkamenet();\n m.SzamlaErtek4 = "
               "invoice;\n "
               "m.SzamlaSzuroSzoveg = year;\n open(10000);\n}"
            << 2;
        QTest::newRow("the picker's hand-over") << "invoicing/invoicewindow.cpp"
                                                << "void FrmInvoice::gyujto() { munkamenet().SzamlaErtek4 = "
                                                   "e.SzamlaAzon; }"
                                                << 0;
        QTest::newRow("a function of the picker's name elsewhere")
            << "payments/bank/w.cpp"
            << "void W::gyujto() { munkamenet().SzamlaErtek4 = 1; }" << 1;
        QTest::newRow("read outside the report layer")
            << "payments/settlement/invoicewindows.cpp"
            << "void W::load() { invoice_ = munkamenet().SzamlaErtek4; }" << 0;
        QTest::newRow("a report code reads the session")
            << "reports/paymentcodes.cpp"
            << "void noticeCheques() {\n const Munkamenet& s = munkamenet();\n if (s.SzamlaErtek4 >= 1) "
               "f(s.SzamlaErtek4);\n else g(s->SzamlaSzuroSzoveg);\n}"
            << 3;
        QTest::newRow("a report code reads the request")
            << "reports/paymentcodes.cpp"
            << "void noticeCheques(const ReportParameters& p) { p.value(QStringLiteral(\"SzamlaErtek4\")); "
               "// not s.SzamlaErtek4\n}"
            << 0;
        // the other session values of the report codes
        QTest::newRow("the invoice report takes its copy and credit values from the session")
            << "reports/invoiceprinting.cpp"
            << "LoadedReport loadInvoice(db::Connection& c, const InvoiceSelection& s) {\n Munkamenet& m = "
               "munkamenet();\n keres.masolat = m.SzamlaPeldany != 0;\n keres.sztornozottSzamlaszam = "
               "m.SzamlaSzoveg2;\n if (m.SzamlaErtek2 > 0) f();\n}"
            << 3;
        QTest::newRow("the invoice print leaves its run in the session")
            << "reports/invoiceprinting.cpp"
            << "bool printInvoice() {\n munkamenet().SzamlaErtek2 = -1555;\n}" << 1;
        QTest::newRow("a filler registered in its own folder reads the user")
            << "commission/closing/statementreports.cpp"
            << "void byAgent(const ReportParameters& r, ReportCase& w) {\n w.formula(k, "
               "munkamenet().FelhasznaloNev);\n}\nvoid registerStatementReports() {\n "
               "reports::registerReportCode({.code = 513, .fill = byAgent});\n}"
            << 1;
        QTest::newRow("a code's availability reads the session")
            << "commission/closing/statementreports.cpp"
            << "void registerStatementReports() {\n split.available = [] { return "
               "!munkamenet().SzamlaMegjegyzes.isEmpty(); };\n reports::registerReportCode(split);\n}"
            << 1;
        QTest::newRow("a list filler reads the own-data limits and the listed contracts")
            << "reports/listcodes.cpp"
            << "void withoutCommission() {\n const Munkamenet& s = munkamenet();\n f(s.SajatUkKod, "
               "s->CsakSajatAdat);\n g(numberList(munkamenet().JelentesSzuro));\n}"
            << 3;
        QTest::newRow("the same reads outside the report layer")
            << "lists/forwardingwindow.cpp"
            << "void W::load() { f(m.FelhasznaloKod, m.JelentesSzuro); m.SzamlaPeldany = 0; }" << 0;
        QTest::newRow("the report window reads the session for the reports")
            << "reports/reportwindow.cpp"
            << "#include <QWidget>\nvoid Nyomtat::closeEvent() { munkamenet().SzamlaPeldany = 0; }" << 0;
        QTest::newRow("the context's factory the window calls")
            << "reports/sessionvalues.cpp"
            << "ReportSessionValues ReportSessionValues::munkamenetbol() {\n s.values = {{kUser, "
               "m.FelhasznaloNev}, {kCopy, m.SzamlaPeldany}};\n}\nvoid f() { g(m.SzamlaSzoveg2); }"
            << 1;
        QTest::newRow("the declared values read from the request")
            << "reports/paperworkcodes.cpp"
            << "void transfers(const ReportParameters& r) { w.formula(k, r.text(kUserNameValue)); "
               "r.value(QStringLiteral(\"JelentesSzuro\")); }"
            << 0;
        QTest::newRow("openReport does not set the keys")
            << "reports/reportrunner.cpp"
            << "QWidget* openReport(const ReportRequest& r) { munkamenet().SzamlaErtek4 = 1; }" << 1;
    }
    void findsTheSettersOnly() {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(int, found);
        const QStringList v = violations(path, text);
        QVERIFY2(v.size() == found, qPrintable(v.join(QLatin1Char('\n'))));
    }

    void onlyOpenReportSetsTheReportCodeAndNoReportTakesItsKeysFromTheSession() {
        const QList<kelvora::test::SourceFile> files = kelvora::test::sourceFiles(sourceDir());
        QVERIFY(files.size() > 100);
        QHash<QString, QString> texts;
        for (const kelvora::test::SourceFile& f : files) texts.insert(f.path, f.text);
        QStringList all;
        bool openReportSeen = false;
        for (const kelvora::test::SourceFile& f : files) {
            all << violations(f.path, f.text, kelvora::test::headerOf(texts, f.path));
            for (const kelvora::test::Function& fn : kelvora::test::functions(f.path, f.text))
                openReportSeen = openReportSeen ||
                                 (isOpenReport(fn) && fn.code.contains(QStringLiteral("NyomtatasTipus")));
        }
        QVERIFY2(openReportSeen, "reports::openReport no longer sets the report code");
        QVERIFY2(all.isEmpty(), qPrintable(all.join(QLatin1Char('\n'))));
    }
};

}  // namespace tst_reportrequests

QTEST_MAIN(tst_reportrequests::TestReportRequests)
#include "tst_reportrequests.moc"

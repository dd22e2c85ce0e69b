// No window runs SQL: a window is a thin widget, and what it reads and stores goes through plain
// functions (taking a db::Connection&) in files of their own, which tests call without a screen and
// the window calls too. This test reads the functions of src/ and fails on an SQL statement in the
// string literals of widget code.
//
// Widget code is judged function by function: a function of a .cpp file that includes a Qt Widgets
// header (QWidget, QDialog, a layout, a button, QMessageBox, QApplication...) itself or through its
// own header (the .h of the same name beside it); a member function of a widget class (one that
// derives from a Qt widget class, directly or through another widget class of ours), wherever it
// is defined; and a function that works a widget itself (names a Qt widget class or one of ours). A statement
// is a keyword pair: SELECT ... FROM, INSERT INTO, UPDATE <table> SET, DELETE FROM, ALTER TABLE, CREATE
// TABLE, in any letter case. Only the contents of the literals are read, so comments and a single keyword in
// a caption ("INSERT -> új") are no statement.
//
// Left out of the sweep:
//   db/       the database layer itself, where SQL belongs (it has no widgets either);
// The report layer builds the SQL of its data sources in files without widgets, so it needs no
// exception.
#include "sourcetext.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace tst_windowsql {

namespace {

QString sourceDir() {
    return QStringLiteral(KELVORA_SOURCE_DIR);
}

// Folders whose files are not swept (see above).
const QStringList& excludedFolders() {
    static const QStringList folders = {QStringLiteral("db/")};
    return folders;
}

// Widget files that may still run SQL of their own while it moves into a plain function of their
// module (none today).
const QSet<QString>& allowed() {
    static const QSet<QString> files = {};
    return files;
}

// The widget classes of the sources: the Qt Widgets classes and every class that derives from one of
// them, directly or through another.
QSet<QString> widgetClasses(const QStringList& texts) {
    QSet<QString> widgets;
    for (const QString& n : kelvora::test::widgetNames().split(u'|')) widgets << n;
    static const QRegularExpression declaration(
        QStringLiteral("\\bclass\\s+(?:[A-Z_]+\\s+)?([A-Za-z_]\\w*)\\s*(?:final\\s*)?:([^{;]*)\\{"));
    QHash<QString, QStringList> bases;
    for (const QString& text : texts)
        for (auto it = declaration.globalMatch(kelvora::test::codeOnly(text)); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            for (QString b : m.captured(2).split(u',')) {
                b.remove(QRegularExpression(QStringLiteral("\\b(?:public|protected|private|virtual)\\b")));
                b = b.trimmed().section(QStringLiteral("::"), -1).section(u'<', 0, 0).trimmed();
                if (!b.isEmpty()) bases[m.captured(1)] << b;
            }
        }
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = bases.cbegin(); it != bases.cend(); ++it) {
            if (widgets.contains(it.key())) continue;
            for (const QString& b : it.value())
                if (widgets.contains(b)) {
                    widgets << it.key();
                    grew = true;
                    break;
                }
        }
    }
    return widgets;
}

// Whether the function works a widget: a member of a widget class, or a function whose parameters
// or code name one.
bool worksWidgets(const kelvora::test::Function& f, const QSet<QString>& widgets) {
    if (widgets.contains(f.owner)) return true;
    static const QRegularExpression word(QStringLiteral("\\b[A-Z][A-Za-z_0-9]*\\b"));
    for (auto it = word.globalMatch(f.head + QLatin1Char(' ') + f.code); it.hasNext();)
        if (widgets.contains(it.next().captured(0))) return true;
    return false;
}

// An SQL statement in the contents of literals.
const QRegularExpression& statement() {
    static const QRegularExpression re(
        QStringLiteral("\\bSELECT\\b[\\s\\S]{1,2000}?\\bFROM\\b|\\bINSERT\\s+INTO\\b|"
                       "\\bUPDATE\\s+[^\\s;]+\\s+SET\\b|\\bDELETE\\s+FROM\\b|\\bALTER\\s+TABLE\\b|"
                       "\\bCREATE\\s+TABLE\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool swept(const QString& path) {
    if (!path.endsWith(QLatin1String(".cpp"))) return false;
    for (const QString& folder : excludedFolders())
        if (path.startsWith(folder)) return false;
    return true;
}

// "path:line: statement" for each SQL statement of widget code in a source (path relative to src/;
// ownHeader is the text of the .h of the same name, empty when there is none; widgets are the widget
// classes of the program, the Qt ones when none are given).
QStringList violations(const QString& path, const QString& text, const QString& ownHeader,
                       const QSet<QString>& widgets = widgetClasses({})) {
    QStringList out;
    if (!swept(path) || allowed().contains(path)) return out;
    const bool widgetFile = kelvora::test::widgetCode(text, ownHeader);
    const QList<kelvora::test::Function> functions = kelvora::test::functions(path, text);
    const QString literals = kelvora::test::sourceParts(text).literals;
    for (auto it = statement().globalMatch(literals); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int line = kelvora::test::lineAt(literals, m.capturedStart());
        const kelvora::test::Function* f = kelvora::test::functionAt(functions, path, line);
        if (!widgetFile && !(f && worksWidgets(*f, widgets))) continue;
        const QString first = m.captured(0).simplified();
        out << QStringLiteral("%1:%2: runs SQL: %3").arg(path).arg(line).arg(first.left(60));
    }
    return out;
}

}  // namespace

class TestWindowSql : public QObject {
    Q_OBJECT
  private slots:
    void sourcesFound() {
        const QString missing = kelvora::test::missingSources(sourceDir(), allowed());
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    void noWindowRunsSql() {
        QHash<QString, QString> texts;
        const auto all = kelvora::test::sourceFiles(sourceDir());
        for (const auto& s : all) texts.insert(s.path, s.text);
        const QSet<QString> widgets = widgetClasses(texts.values());
        QVERIFY(widgets.size() >
                kelvora::test::widgetNames().count(u'|') + 50);  // the program's windows are known
        QStringList bad;
        for (const auto& s : all)
            bad << violations(s.path, s.text, kelvora::test::headerOf(texts, s.path), widgets);
        // one line each, since a long failure message is cut short
        for (const QString& line : bad) qWarning("%s", qPrintable(line));
        QVERIFY2(
            bad.isEmpty(),
            qPrintable(QStringLiteral("%1 SQL statements in widget code (listed above)").arg(bad.size())));
    }

    // Widget code known by its class or its own code, in a source without a widget header.
    void checkerKnowsWidgetsByFunction_data() {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        const QString sql = QStringLiteral("q(\"SELECT a FROM t\");");
        const QString window =
            QStringLiteral("#include \"common/widgets/panel.h\"\nclass W : public Panel {};");
        const QString panel = QStringLiteral("class Panel : public QFrame {};");
        QTest::newRow("member of a window of ours") << window << "void W::load() { " + sql + " }" << 1;
        QTest::newRow("member of a plain class") << "class P : public QObject {};"
                                                 << "void P::load() { " + sql + " }" << 0;
        QTest::newRow("a function that fills a widget")
            << ""
            << "void fill(QComboBox* c) { " + sql + " c->clear(); }" << 1;
        QTest::newRow("a function that fills a window of ours")
            << window << "void fill(W& w) { " + sql + " }" << 1;
        QTest::newRow("its neighbour without widgets")
            << window << "void fill(W& w) { w.show(); }\nvoid read(db::Connection& c) { " + sql + " }" << 0;
        QTest::newRow("a widget only in a text") << ""
                                                 << "void f() { log(\"QWidget\"); " + sql + " }" << 0;
    }
    void checkerKnowsWidgetsByFunction() {
        QFETCH(QString, header);
        QFETCH(QString, text);
        QFETCH(int, found);
        const QString panel = QStringLiteral("class Panel : public QFrame {};");
        const QSet<QString> widgets = widgetClasses({panel, header});
        const QStringList got = violations(QStringLiteral("clients/a.cpp"), text, header, widgets);
        QVERIFY2(got.size() == found, qPrintable(got.join(QLatin1Char('\n'))));
    }

    // An allowed file that no longer runs SQL leaves the list, so that it stays clean.
    void allowedFilesStillNeedIt() {
        QHash<QString, QString> texts;
        for (const auto& s : kelvora::test::sourceFiles(sourceDir())) texts.insert(s.path, s.text);
        for (const QString& f : allowed()) {
            const QString literals = kelvora::test::sourceParts(texts.value(f)).literals;
            QVERIFY2(kelvora::test::widgetCode(texts.value(f), kelvora::test::headerOf(texts, f)) &&
                         statement().match(literals).hasMatch(),
                     qPrintable(f + QStringLiteral(" runs no SQL any more: take it off the list")));
        }
    }

    // The checker itself, on made-up sources.
    void checkerFindsSql_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("found");
        const QString widget = QStringLiteral("#include <QWidget>\n");
        QTest::newRow("select in a window")
            << "clients/a.cpp" << widget + "q(QStringLiteral(\"SELECT a FROM t WHERE b = ?\"));"
            << "" << 1;
        QTest::newRow("lower case") << "clients/a.cpp" << widget + "q(\"select a from t\");"
                                    << "" << 1;
        QTest::newRow("insert") << "clients/a.cpp"
                                << "#include <QDialog>\nq(\"INSERT INTO t (a) VALUES (?)\");"
                                << "" << 1;
        QTest::newRow("update") << "clients/a.cpp"
                                << "#include <QPushButton>\nq(\"UPDATE t SET a = ?\");"
                                << "" << 1;
        QTest::newRow("update of a quoted table")
            << "clients/a.cpp"
            << "#include <QLabel>\nq(\"UPDATE \\\"Tábla\\\" SET a = ?\");"
            << "" << 1;
        QTest::newRow("delete") << "clients/a.cpp"
                                << "#include <QVBoxLayout>\nq(\"DELETE FROM t\");"
                                << "" << 1;
        QTest::newRow("alter and create")
            << "clients/a.cpp"
            << "#include <QMessageBox>\nq(\"ALTER TABLE t ADD a int\");\nq(\"CREATE TABLE u (a int)\");"
            << "" << 2;
        QTest::newRow("through the module folder") << "clients/a.cpp"
                                                   << "#include <QtWidgets/QComboBox>\nq(\"DELETE FROM t\");"
                                                   << "" << 1;
        QTest::newRow("application only") << "shell/a.cpp"
                                          << "#include <QApplication>\nq(\"DELETE FROM t\");"
                                          << "" << 1;
        QTest::newRow("widgets through its own header")
            << "clients/a.cpp"
            << "#include \"clients/a.h\"\nq(\"DELETE FROM t\");"
            << "#include <QDialog>\nclass A : public QDialog {};" << 1;
        QTest::newRow("statement over several literals")
            << "clients/a.cpp"
            << widget +
                   "q(QStringLiteral(\"SELECT a, b \"\n  \"FROM t \") +\n QStringLiteral(\"WHERE c = ?\"));"
            << "" << 1;
        QTest::newRow("select without from") << "clients/a.cpp" << widget + "q(\"SELECT 1\");"
                                             << "" << 0;
        QTest::newRow("a keyword in a caption")
            << "clients/a.cpp" << widget + "b->setToolTip(\"INSERT -> új, DELETE -> törlés\");"
            << "" << 0;
        QTest::newRow("in a comment")
            << "clients/a.cpp" << widget + "// SELECT a FROM t\n/* DELETE FROM t */ int x;"
            << "" << 0;
        QTest::newRow("a function named after a keyword")
            << "clients/a.cpp" << widget + "selectFrom(conn); deleteFrom(t); insertInto(u);"
            << "" << 0;
        QTest::newRow("plain function without widgets")
            << "clients/a.cpp"
            << "#include \"db/connection.h\"\nq(\"SELECT a FROM t\");"
            << "#include <QString>" << 0;
        QTest::newRow("a widget named only in a comment")
            << "clients/a.cpp"
            << "// not a window: no <QWidget> here\n#include <QString>\nq(\"SELECT a FROM t\");"
            << "" << 0;
        QTest::newRow("a forward declaration in the header")
            << "clients/a.cpp"
            << "#include \"clients/a.h\"\nq(\"SELECT a FROM t\");"
            << "class QWidget;\nvoid f(QWidget*);" << 0;
        QTest::newRow("a header") << "clients/a.h" << widget + "q(\"SELECT a FROM t\");"
                                  << "" << 0;
        QTest::newRow("the database layer") << "db/a.cpp" << widget + "q(\"SELECT a FROM t\");"
                                            << "" << 0;
        // any file still on the list; none once the list is empty
        if (!allowed().isEmpty())
            QTest::newRow("an allowed file") << *allowed().cbegin() << widget + "q(\"SELECT a FROM t\");"
                                             << "" << 0;
    }
    void checkerFindsSql() {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(QString, header);
        QFETCH(int, found);
        const QStringList got = violations(path, text, header);
        QVERIFY2(got.size() == found, qPrintable(got.join(QLatin1Char('\n'))));
    }

    void checkerNamesTheLine() {
        const QStringList got = violations(
            QStringLiteral("clients/a.cpp"),
            QStringLiteral("#include <QWidget>\n// one\n\"two\";\nf(\"SELECT a\"\n  \"FROM t\");\n"),
            QString());
        QCOMPARE(got.size(), 1);
        QVERIFY2(got.first().startsWith(QStringLiteral("clients/a.cpp:4:")), qPrintable(got.first()));
    }
};

}  // namespace tst_windowsql

QTEST_GUILESS_MAIN(tst_windowsql::TestWindowSql)
#include "tst_windowsql.moc"

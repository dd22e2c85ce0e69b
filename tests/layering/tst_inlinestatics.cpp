// The shared libraries do not export their inline functions (-fvisibility-inlines-hidden): each
// library, and each program, that calls one has its own copy. A static variable inside an inline
// function of a header (a cache, a counter, a registry made on first use) would then be one per
// library, and what one library put there the others would not see. This test reads the headers of
// src/ and of the test support, which is a shared library too, and fails on a static variable in
// the body of a function (or a lambda) of a header that is not a constant: a variable of a
// translation unit's own belongs in a source file, a shared one behind a function defined there.
#include "sourcetext.h"

#include <QRegularExpression>
#include <QTest>

namespace tst_inlinestatics {

namespace {

// "line: declaration" for each static variable of CODE (comments and literals blanked) that stands
// in a function's or a lambda's body and is not declared const or constexpr.
QStringList staticsInBodies(const QString& text) {
    const QString code = kelvora::test::codeOnly(text);
    static const QRegularExpression scopeHead(QStringLiteral("\\b(class|struct|union|enum|namespace)\\b"));
    static const QRegularExpression bodyHead(
        QStringLiteral("(\\)\\s*(const|noexcept|override|final|mutable|\\s)*(->[^{]*)?|\\])$"));
    static const QRegularExpression constant(
        QStringLiteral("^static\\s+(inline\\s+|thread_local\\s+)*(const|constexpr)\\b"));
    static const QRegularExpression templateArgs(QStringLiteral("<[^<>{};]*>"));
    QList<bool> bodies;  // for each open brace, whether it opens a body
    int inBodies = 0;
    qsizetype headStart = 0;
    QStringList out;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('{')) {
            const QString head = code.mid(headStart, i - headStart).trimmed();
            // a class's body is no function's, whatever a template parameter list before it says
            QString bare = head;
            for (int k = 0; k < 4 && bare.contains(QLatin1Char('<')); ++k)
                bare.replace(templateArgs, QString());
            const bool body = bodyHead.match(head).hasMatch() && !scopeHead.match(bare).hasMatch();
            bodies << body;
            if (body) ++inBodies;
            headStart = i + 1;
        } else if (c == QLatin1Char('}')) {
            if (!bodies.isEmpty() && bodies.takeLast()) --inBodies;
            headStart = i + 1;
        } else if (c == QLatin1Char(';')) {
            headStart = i + 1;
        } else if (inBodies > 0 && c == QLatin1Char('s') && code.mid(i, 6) == QLatin1String("static") &&
                   (i == 0 || !(code[i - 1].isLetterOrNumber() || code[i - 1] == QLatin1Char('_'))) &&
                   i + 6 < code.size() && code[i + 6].isSpace()) {
            const qsizetype end = code.indexOf(QLatin1Char(';'), i);
            const QString declaration = code.mid(i, end < 0 ? -1 : end - i).simplified();
            if (!constant.match(declaration).hasMatch() && !declaration.startsWith(QLatin1String("static_")))
                out << QStringLiteral("%1: %2").arg(kelvora::test::lineAt(code, i)).arg(declaration);
        }
    }
    return out;
}

}  // namespace

class TestInlineStatics : public QObject {
    Q_OBJECT
  private slots:
    void finds_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("found");
        QTest::newRow("cache in an inline function")
            << "inline QHash<QString, int>& cache() {\n    static QHash<QString, int> c;\n    return c;\n}\n"
            << 1;
        QTest::newRow("counter in a member defined in the class")
            << "class A {\n  public:\n    int next() {\n        static int n = 0;\n        return ++n;\n    "
               "}\n};\n"
            << 1;
        QTest::newRow("in a lambda") << "inline auto f = [] {\n    static int n;\n    return n;\n};\n" << 1;
        QTest::newRow("after a trailing return type")
            << "template <class T>\nauto g() -> T& {\n    static T t;\n    return t;\n}\n"
            << 1;
        QTest::newRow("constant") << "inline int f() {\n    static const int k = 3;\n    return k;\n}\n" << 0;
        QTest::newRow("constexpr") << "inline int f() {\n    static constexpr int k = 3;\n    return k;\n}\n"
                                   << 0;
        QTest::newRow("constant regular expression") << "inline bool f(const QString& s) {\n    static const "
                                                        "QRegularExpression re(QStringLiteral(\"x\"));\n"
                                                        "    return re.match(s).hasMatch();\n}\n"
                                                     << 0;
        QTest::newRow("static member") << "class A {\n    static int count;\n    static int next();\n};\n"
                                       << 0;
        QTest::newRow("static member function defined in the class")
            << "struct A {\n    static bool isCommand(int i) { return i > 2; }\n};\n"
            << 0;
        QTest::newRow("static_cast") << "inline int f(double d) {\n    return static_cast<int>(d);\n}\n" << 0;
        QTest::newRow("in a comment") << "inline int f() {\n    // static int n;\n    return 1;\n}\n" << 0;
        QTest::newRow("in a namespace") << "namespace a {\nstatic int n;\n}\n" << 0;
    }
    void finds() {
        QFETCH(QString, source);
        QFETCH(int, found);
        QCOMPARE(staticsInBodies(source).size(), found);
    }

    void headersKeepNoVariableInAFunction() {
        QStringList problems;
        int headers = 0;
        for (const QString& root :
             {QStringLiteral(KELVORA_SOURCE_DIR), QStringLiteral(KELVORA_TEST_SUPPORT_DIR)}) {
            for (const auto& f : kelvora::test::sourceFiles(root, {QStringLiteral("*.h")})) {
                ++headers;
                for (const QString& p : staticsInBodies(f.text)) problems << f.path + QLatin1Char(':') + p;
            }
        }
        QVERIFY(headers > 100);
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("\n") + problems.join(QLatin1Char('\n'))));
    }
};

}  // namespace tst_inlinestatics

QTEST_MAIN(tst_inlinestatics::TestInlineStatics)
#include "tst_inlinestatics.moc"

// The least work of password hashing is for the test programs alone: this test reads the sources of
// src/ and bench/ and fails on a call of setPasswordWorkForTests anywhere in them (its own
// declaration and definition in the password module aside). The program and its benchmarks hash
// at the delivered work.
#include "sourcetext.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

const QSet<QString>& ownFiles() {
    static const QSet<QString> files = {QStringLiteral("src/common/rules/passwords.h"),
                                        QStringLiteral("src/common/rules/passwords.cpp")};
    return files;
}

// "path:line: what" for each call of the tests' work outside the password module.
QStringList violations(const QString& path, const QString& text) {
    static const QRegularExpression call(QStringLiteral("\\bsetPasswordWorkForTests\\s*\\("));
    QStringList out;
    if (ownFiles().contains(path)) return out;
    const QString code = kelvora::test::sourceParts(text).code;
    for (auto it = call.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        out << QStringLiteral("%1:%2: lowers the work of password hashing, which only the tests may")
                   .arg(path)
                   .arg(kelvora::test::lineAt(code, m.capturedStart()));
    }
    return out;
}

}  // namespace

class TestTestPasswordWork : public QObject {
    Q_OBJECT
  private slots:
    void checkerFindsCalls_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        QTest::newRow("a call") << "src/shell/main.cpp"
                                << "int main() { kelvora::setPasswordWorkForTests(); }" << 1;
        QTest::newRow("spaced") << "bench/bench_login.cpp"
                                << "setPasswordWorkForTests ();\nsetPasswordWorkForTests();" << 2;
        QTest::newRow("in a comment") << "src/shell/main.cpp"
                                      << "// not setPasswordWorkForTests() here\n"
                                      << 0;
        QTest::newRow("in a literal") << "src/shell/main.cpp"
                                      << "f(\"setPasswordWorkForTests()\");" << 0;
        QTest::newRow("another name") << "src/shell/main.cpp"
                                      << "setPasswordWorkForTestsToo(); passwordWork();" << 0;
        QTest::newRow("the module itself") << "src/common/rules/passwords.cpp"
                                           << "void setPasswordWorkForTests() {}" << 0;
    }
    void checkerFindsCalls() {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(int, found);
        const QStringList got = violations(path, text);
        QVERIFY2(got.size() == found, qPrintable(got.join(QLatin1Char('\n'))));
    }

    void onlyTheTestsLowerTheWork() {
        const QDir root(QStringLiteral(KELVORA_SOURCE_DIR "/.."));
        QStringList found;
        int files = 0;
        bool sawModule = false;
        for (const QString& folder : {QStringLiteral("src"), QStringLiteral("bench")}) {
            for (const auto& f : kelvora::test::sourceFiles(root.filePath(folder))) {
                const QString path = folder + QLatin1Char('/') + f.path;
                sawModule = sawModule || ownFiles().contains(path);
                found += violations(path, f.text);
                ++files;
            }
        }
        QVERIFY(files > 300);
        QVERIFY(sawModule);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestTestPasswordWork)
#include "tst_testpasswordwork.moc"

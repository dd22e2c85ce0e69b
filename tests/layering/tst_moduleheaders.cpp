// Each file includes the Qt classes it uses, never a whole module: this test reads the sources of
// src/, tests/ and bench/ and fails on an include of a module's header (<QtTest>, <QtCore>,
// <QtWidgets/QtWidgets> …), which brings every header of the module and of the modules below it into
// the file and costs seconds of compiling for each file that includes it.
#include "sourcetext.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// The includes of a whole Qt module, one line each.
QStringList moduleIncludes(const QString& path, const QString& text) {
    static const QRegularExpression include(
        QStringLiteral(
            "^[ \\t]*#[ \\t]*include[ "
            "\\t]*<(?:Qt\\w+/)?(Qt(?:Core|Core5Compat|Gui|Widgets|Sql|Test|Network|Xml|"
            "PrintSupport|Charts|Pdf|PdfWidgets|OpenGL|OpenGLWidgets|Concurrent|DBus|Svg|SvgWidgets))>"),
        QRegularExpression::MultilineOption);
    const QString code = kelvora::test::sourceParts(text).withoutComments;
    QStringList out;
    for (auto it = include.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        out << QStringLiteral("%1:%2: includes the whole module %3; include the classes it uses")
                   .arg(path)
                   .arg(kelvora::test::lineAt(code, m.capturedStart()))
                   .arg(m.captured(1));
    }
    return out;
}

}  // namespace

class TestModuleHeaders : public QObject {
    Q_OBJECT
  private slots:
    void theRuleReadsTheForms_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("found");
        QTest::newRow("test module") << QStringLiteral("#include <QtTest>\n") << 1;
        QTest::newRow("module by its folder") << QStringLiteral("#include <QtCore/QtCore>\n") << 1;
        QTest::newRow("spaced") << QStringLiteral("  #  include <QtWidgets>\n") << 1;
        QTest::newRow("a class") << QStringLiteral("#include <QTest>\n#include <QtCore/qstring.h>\n") << 0;
        QTest::newRow("global header") << QStringLiteral("#include <QtGlobal>\n#include <QtEndian>\n") << 0;
        QTest::newRow("in a comment") << QStringLiteral("// #include <QtTest>\n") << 0;
    }
    void theRuleReadsTheForms() {
        QFETCH(QString, source);
        QFETCH(int, found);
        QCOMPARE(moduleIncludes(QStringLiteral("x.cpp"), source).size(), found);
    }

    void noSourceIncludesAWholeModule() {
        QStringList found;
        const QDir root(QStringLiteral(KELVORA_SOURCE_DIR "/.."));
        int files = 0;
        for (const QString& folder :
             {QStringLiteral("src"), QStringLiteral("tests"), QStringLiteral("bench")}) {
            for (const auto& f : kelvora::test::sourceFiles(root.filePath(folder))) {
                found += moduleIncludes(folder + QLatin1Char('/') + f.path, f.text);
                ++files;
            }
        }
        QVERIFY(files > 300);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

QTEST_MAIN(TestModuleHeaders)
#include "tst_moduleheaders.moc"

// Every file the program writes holds client data and is its owner's only (db/privatefiles.h).
// This test reads the sources of src/ and fails on a source that writes a file of its own (opens
// one for writing, a save file, a PDF writer, the database's own copy) without making it private
// through openPrivateFile() or makeFilePrivate(). Prints into a PDF file go through the report
// layer's printLayout(), which does it for every caller.
#include "sourcetext.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Why a source writes files of its own, or nothing.
QString writesFiles(const QString& text) {
    static const QRegularExpression writer(QStringLiteral(
        "\\.open\\s*\\(\\s*(?:QIODevice|QIODeviceBase|QFile)::(?:WriteOnly|ReadWrite|Append)|\\bQSaveFile\\b|"
        "\\bQPdfWriter\\b|VACUUM INTO|std::ofstream|\\bfopen\\s*\\("));
    const auto m = writer.match(text);
    return m.hasMatch() ? m.captured(0) : QString();
}

bool makesThemPrivate(const QString& text) {
    return text.contains(QLatin1String("openPrivateFile(")) ||
           text.contains(QLatin1String("makeFilePrivate("));
}

}  // namespace

class TestPrivateWriters : public QObject {
    Q_OBJECT
  private slots:
    void theRuleReadsTheForms_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("wrong");
        QTest::newRow("plain open") << QStringLiteral("QFile f(p); f.open(QIODevice::WriteOnly);") << true;
        QTest::newRow("save file") << QStringLiteral(
                                          "QSaveFile f(p); f.open(QIODevice::WriteOnly); f.commit();")
                                   << true;
        QTest::newRow("made private")
            << QStringLiteral("QSaveFile f(p); f.open(QIODevice::WriteOnly); f.commit(); makeFilePrivate(p);")
            << false;
        QTest::newRow("the helper") << QStringLiteral(
                                           "openPrivateFile(f, QIODevice::WriteOnly | QIODevice::NewOnly);")
                                    << false;
        QTest::newRow("reading") << QStringLiteral("f.open(QIODevice::ReadOnly);") << false;
        QTest::newRow("pdf writer") << QStringLiteral("QPdfWriter w(path);") << true;
    }
    void theRuleReadsTheForms() {
        QFETCH(QString, source);
        QFETCH(bool, wrong);
        QCOMPARE(!writesFiles(source).isEmpty() && !makesThemPrivate(source), wrong);
    }

    void everyWriterMakesItsFilesPrivate() {
        QStringList found;
        int writers = 0;
        for (const auto& f :
             kelvora::test::sourceFiles(QStringLiteral(KELVORA_SOURCE_DIR), {QStringLiteral("*.cpp")})) {
            const QString why = writesFiles(f.text);
            if (why.isEmpty()) continue;
            ++writers;
            if (!makesThemPrivate(f.text))
                found << QStringLiteral("%1: writes a file (%2) that is not made the owner's only")
                             .arg(f.path, why);
        }
        QVERIFY(writers >= 5);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

QTEST_MAIN(TestPrivateWriters)
#include "tst_privatewriters.moc"

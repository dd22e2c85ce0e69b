// Every file the program writes holds client data and is its owner's only (db/privatefiles.h).
// This test reads the sources of src/ and fails on a source that writes a file of its own (opens
// one for writing, a save file, a PDF writer, the database's own copy) without making it private
// through openPrivateFile() or makeFilePrivate(). Prints into a PDF file go through the report
// layer's printLayout(), which does it for every caller. Every folder the program makes goes through
// makePrivateFolder(), the one place that makes folders, so the scan also fails on any other making
// of a folder.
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

// Where the code makes a folder of its own (the position of the call), or -1.
qsizetype makesFolder(const QString& text) {
    static const QRegularExpression maker(
        QStringLiteral("\\bmk(?:path|dir)\\s*\\(|\\bcreate_director(?:y|ies)\\s*\\(|\\bmkdtemp\\s*\\("));
    const auto m = maker.match(kelvora::test::codeOnly(text));
    return m.hasMatch() ? m.capturedStart() : -1;
}

// The one step that makes folders.
const QString kFolderMaker = QStringLiteral("db/privatefiles.cpp");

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

    void theFolderRuleReadsTheForms_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("wrong");
        QTest::newRow("mkpath") << QStringLiteral("if (!QDir().mkpath(folder)) return;") << true;
        QTest::newRow("spaced mkdir") << QStringLiteral("dir.mkdir (name);") << true;
        QTest::newRow("posix mkdir") << QStringLiteral("::mkdir(p, 0755);") << true;
        QTest::newRow("filesystem") << QStringLiteral("std::filesystem::create_directories(p);") << true;
        QTest::newRow("the step") << QStringLiteral("if (!makePrivateFolder(folder)) return;") << false;
        QTest::newRow("in a comment") << QStringLiteral("// mkpath() would give the umask's mode") << false;
        QTest::newRow("in a text") << QStringLiteral("tell(\"mkdir(\");") << false;
    }
    void theFolderRuleReadsTheForms() {
        QFETCH(QString, source);
        QFETCH(bool, wrong);
        QCOMPARE(makesFolder(source) >= 0, wrong);
    }

    // The documents' store, the fax folders, the print and list folders, the backups' folder: every
    // folder inside the data folder or chosen by the user is the owner's only from its making.
    void everyFolderIsMadeByThePrivateStep() {
        const QString root = QStringLiteral(KELVORA_SOURCE_DIR);
        const QString missing = kelvora::test::missingSources(root, QStringList{kFolderMaker});
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        QStringList found;
        for (const auto& f : kelvora::test::sourceFiles(root)) {
            if (f.path == kFolderMaker) continue;
            const qsizetype at = makesFolder(f.text);
            if (at >= 0)
                found << QStringLiteral("%1:%2: makes a folder without makePrivateFolder()")
                             .arg(f.path)
                             .arg(kelvora::test::lineAt(f.text, at));
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

QTEST_MAIN(TestPrivateWriters)
#include "tst_privatewriters.moc"

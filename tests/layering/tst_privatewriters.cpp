// Every file the program writes holds client data and is its owner's only (db/privatefiles.h).
// This test reads the functions of src/ and fails on a function that writes a file of its own
// (opens one for writing, a save file, a PDF writer, the database's own copy) without making it
// private: through openPrivateFile() or makeFilePrivate() in the same function, or by handing the
// file to a function that calls one of them (the ledger file's rename, the report layer's
// printLayout() for prints into a PDF file). Every folder the program makes goes through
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

// The calls that make a written file the owner's only.
const QStringList kPrivateSteps = {QStringLiteral("openPrivateFile"), QStringLiteral("makeFilePrivate")};

// The names of the functions that make a file private themselves: a writer may hand its file to one.
QStringList privateMakers(const QList<kelvora::test::Function>& all) {
    QStringList names = kPrivateSteps;
    for (const kelvora::test::Function& f : all)
        if (!f.name.isEmpty() && kelvora::test::callsAny(f.code, kPrivateSteps) && !names.contains(f.name))
            names << f.name;
    return names;
}

// "path:line: why" for each function of `all` that writes a file it does not make private.
QStringList unprivateWriters(const QList<kelvora::test::Function>& all, int* writers = nullptr) {
    const QStringList makers = privateMakers(all);
    QStringList out;
    for (const kelvora::test::Function& f : all) {
        const QString why = writesFiles(f.body);
        if (why.isEmpty()) continue;
        if (writers) ++*writers;
        if (!kelvora::test::callsAny(f.code, makers))
            out << QStringLiteral("%1:%2: %3() writes a file (%4) that is not made the owner's only")
                       .arg(f.path)
                       .arg(f.line)
                       .arg(f.name, why);
    }
    return out;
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
    // One made-up source a row: how many of its functions write a file left open to others.
    void theRuleReadsTheForms_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("wrong");
        QTest::newRow("plain open") << QStringLiteral(
                                           "void f() { QFile f(p); f.open(QIODevice::WriteOnly); }")
                                    << 1;
        QTest::newRow("save file")
            << QStringLiteral("void f() { QSaveFile f(p); f.open(QIODevice::WriteOnly); f.commit(); }") << 1;
        QTest::newRow("made private") << QStringLiteral(
                                             "void f() { QSaveFile f(p); f.open(QIODevice::WriteOnly); "
                                             "f.commit(); makeFilePrivate(p); }")
                                      << 0;
        QTest::newRow("the helper") << QStringLiteral(
                                           "void f() { openPrivateFile(f, QIODevice::WriteOnly | "
                                           "QIODevice::NewOnly); }")
                                    << 0;
        QTest::newRow("reading") << QStringLiteral("void f() { f.open(QIODevice::ReadOnly); }") << 0;
        QTest::newRow("pdf writer") << QStringLiteral("void f() { QPdfWriter w(path); }") << 1;
        // the file's other function makes another file private: this writer's stays open
        QTest::newRow("private elsewhere in the file")
            << QStringLiteral(
                   "void keep(const QString& p) { makeFilePrivate(p); }\n"
                   "void write() { QFile f(p); f.open(QIODevice::WriteOnly); }\n"
                   "void read() { QFile f(p); f.open(QIODevice::ReadOnly); }")
            << 1;
        QTest::newRow("handed to a function that makes it private")
            << QStringLiteral(
                   "void giveName(const QString& t, const QString& p) { QFile::rename(t, p); "
                   "makeFilePrivate(p); }\n"
                   "void write() { QSaveFile f(t); f.open(QIODevice::WriteOnly); f.commit(); giveName(t, p); "
                   "}")
            << 0;
        QTest::newRow("the step named only in a comment or a text")
            << QStringLiteral(
                   "void write() {\n QFile f(p); f.open(QIODevice::WriteOnly);\n // makeFilePrivate(p) "
                   "later\n"
                   " log(\"openPrivateFile(\");\n}")
            << 1;
    }
    void theRuleReadsTheForms() {
        QFETCH(QString, source);
        QFETCH(int, wrong);
        const QStringList got =
            unprivateWriters(kelvora::test::functions(QStringLiteral("made/up.cpp"), source));
        QVERIFY2(got.size() == wrong, qPrintable(got.join(u'\n')));
    }

    void everyWriterMakesItsFilesPrivate() {
        int writers = 0;
        const QStringList found =
            unprivateWriters(kelvora::test::sourceFunctions(QStringLiteral(KELVORA_SOURCE_DIR)), &writers);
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

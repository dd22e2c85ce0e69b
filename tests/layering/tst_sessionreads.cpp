// The session (common/rules/session.h) is read at the window: a window takes what it needs from
// the session once, into a context value (such as NewContractStoreContext::munkamenetbol()), and
// hands it to the plain functions of its module, so that what a plain function depends on is in its
// parameters and a test gives it without setting up a session. This test reads the sources of src/
// and fails on every read of the session (munkamenet()) in a plain module: every file that is no
// widget code (as tst_windowsql tells it). No plain module is let off.
//
// Not counted:
//   the session's own files;
//   the body of a function named munkamenetbol(), the context value's factory that the window calls;
//   the functions that make the session: the login, the start-up and the program's exit fill,
//   check and end the session itself. They are named one by one, not by their files, so that no
//   other function of those files reads the session unseen.
#include "sourcetext.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace tst_sessionreads {

namespace {

QString sourceDir() {
    return QStringLiteral(KELVORA_SOURCE_DIR);
}

const QStringList& sessionFiles() {
    static const QStringList files = {QStringLiteral("common/rules/session.h"),
                                      QStringLiteral("common/rules/session.cpp")};
    return files;
}

// The functions that make the session, as "path:Class::function" (or "path:function"), and the one
// way into a report, which sets the report code the report window reads back.
const QSet<QString>& sessionOwners() {
    static const QSet<QString> owners = {
        QStringLiteral("shell/loginflow.cpp:Bejelentkezes::belep"),
        QStringLiteral("shell/loginflow.cpp:Bejelentkezes::felhasznaloEllenoriz"),
        QStringLiteral("shell/loginflow.cpp:Bejelentkezes::onlineKapcsolatok"),
        QStringLiteral("shell/loginsettings.cpp:BeallitasokBeolvas"),
        QStringLiteral("shell/programexit.cpp:endProgram"),
        QStringLiteral("shell/schemagate.cpp:SemaVerzioKapu"),
        QStringLiteral("reports/reportrunner.cpp:openReport"),
        QStringLiteral("reports/reportrunner.cpp:pendingReportRequest"),
    };
    return owners;
}

QString ownerKey(const kelvora::test::Function& f) {
    return f.path + QLatin1Char(':') + (f.owner.isEmpty() ? f.name : f.owner + QStringLiteral("::") + f.name);
}

const QRegularExpression& sessionRead() {
    static const QRegularExpression re(QStringLiteral("\\bmunkamenet\\s*\\(\\s*\\)"));
    return re;
}

// The lines of the session reads of one file (path relative to src/; ownHeader is the text of the
// .h of the same name beside a .cpp file, empty when there is none); none for widget code.
QList<int> reads(const QString& path, const QString& text, const QString& ownHeader) {
    QList<int> out;
    if (sessionFiles().contains(path) || kelvora::test::widgetCode(text, ownHeader)) return out;
    QString code = kelvora::test::codeOnly(text);
    for (const kelvora::test::Function& f : kelvora::test::functions(path, text)) {
        if (f.name != QLatin1String("munkamenetbol") && !sessionOwners().contains(ownerKey(f))) continue;
        const qsizetype at = code.indexOf(f.code);
        if (at >= 0)
            code.replace(at, f.code.size(), QString(f.code).replace(sessionRead(), QStringLiteral("x")));
    }
    for (auto it = sessionRead().globalMatch(code); it.hasNext();)
        out << kelvora::test::lineAt(code, it.next().capturedStart());
    return out;
}

struct Found {
    QString path;
    QList<int> lines;
};

// The headers a .cpp file works for: its own (the .h of the same name), and each header it includes
// that declares a class whose members the file defines (a window's members spread over several files).
QString headersOf(const QHash<QString, QString>& texts, const QString& path, const QString& text) {
    QString out = kelvora::test::headerOf(texts, path);
    static const QRegularExpression include(QStringLiteral("#\\s*include\\s*\"([^\"]+\\.h)\""));
    static const QRegularExpression member(QStringLiteral("\\b([A-Z]\\w*)::(?:~?\\w+)\\s*\\("));
    QSet<QString> owners;
    for (auto it = member.globalMatch(kelvora::test::codeOnly(text)); it.hasNext();)
        owners << it.next().captured(1);
    // the declaration of each class, built once for the whole scan
    static QHash<QString, QRegularExpression> declarations;
    for (auto it = include.globalMatch(text); it.hasNext();) {
        const QString header = texts.value(it.next().captured(1));
        for (const QString& owner : owners) {
            auto declaration = declarations.find(owner);
            if (declaration == declarations.end())
                declaration = declarations.insert(
                    owner, QRegularExpression(QStringLiteral("\\bclass\\s+%1\\b").arg(owner)));
            if (header.contains(*declaration)) {
                out += QLatin1Char('\n') + header;
                break;
            }
        }
    }
    return out;
}

QList<Found> scanReads() {
    QHash<QString, QString> texts;
    const auto all = kelvora::test::sourceFiles(sourceDir());
    for (const auto& s : all) texts.insert(s.path, s.text);
    QList<Found> out;
    for (const auto& s : all) {
        const QString header =
            s.path.endsWith(QLatin1String(".cpp")) ? headersOf(texts, s.path, s.text) : QString();
        const QList<int> lines = reads(s.path, s.text, header);
        if (!lines.isEmpty()) out.append({s.path, lines});
    }
    return out;
}

// The reads of the program's sources, scanned once for the checks that look at them.
const QList<Found>& allReads() {
    static const QList<Found> found = scanReads();
    return found;
}

}  // namespace

class TestSessionReads : public QObject {
    Q_OBJECT
  private slots:
    void sourcesFound() {
        const QString missing = kelvora::test::missingSources(sourceDir(), sessionFiles());
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    // Every named owner is a function of its file that reads the session: one that no longer does
    // leaves the list, so that the list names only what makes the session.
    void sessionOwnersStillRead() {
        QHash<QString, QString> texts;
        for (const auto& s : kelvora::test::sourceFiles(sourceDir())) texts.insert(s.path, s.text);
        QStringList stale;
        for (const QString& owner : sessionOwners()) {
            const QString path = owner.section(QLatin1Char(':'), 0, 0);
            bool reads = false;
            for (const kelvora::test::Function& f : kelvora::test::functions(path, texts.value(path)))
                if (ownerKey(f) == owner && f.code.contains(sessionRead())) reads = true;
            if (!reads)
                stale << QStringLiteral("%1: no such function reads the session: take it off the list")
                             .arg(owner);
        }
        for (const QString& line : stale) qWarning("%s", qPrintable(line));
        QVERIFY2(stale.isEmpty(),
                 qPrintable(QStringLiteral("%1 owners to take off (listed above)").arg(stale.size())));
    }

    // No plain module reads the session, and none is let off.
    void plainModulesReadNoSession() {
        QStringList bad;
        for (const Found& f : allReads())
            for (int line : f.lines)
                bad << QStringLiteral(
                           "%1:%2: reads the session: take the value at the window into a context value")
                           .arg(f.path)
                           .arg(line);
        // one line each, since a long failure message is cut short
        for (const QString& line : bad) qWarning("%s", qPrintable(line));
        QVERIFY2(
            bad.isEmpty(),
            qPrintable(QStringLiteral("%1 session reads in plain modules (listed above)").arg(bad.size())));
    }

    // The checker itself, on made-up sources.
    void checkerCountsReads_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QList<int>>("lines");
        QTest::newRow("a plain function") << "lists/a.cpp"
                                          << "int f() {\n  return munkamenet().SetErtek12;\n}\n"
                                          << "" << QList<int>{2};
        QTest::newRow("two reads, one line each")
            << "lists/a.cpp"
            << "void f() {\n  munkamenet().ExportFajlNev = x;\n  g(kelvora::munkamenet ( ).fo());\n}\n"
            << "" << QList<int>{2, 3};
        QTest::newRow("a default argument") << "lists/a.h"
                                            << "void f(db::Connection& c = munkamenet().fo());\n"
                                            << "" << QList<int>{1};
        QTest::newRow("the context's factory")
            << "lists/a.cpp"
            << "Ctx Ctx::munkamenetbol() {\n  Munkamenet& m = munkamenet();\n  return {m.CegKulcs};\n}\n"
               "int g() { return munkamenet().TarifaSzorzo; }\n"
            << "" << QList<int>{5};
        QTest::newRow("a function that makes the session, beside one that does not")
            << "shell/loginflow.cpp"
            << "void Bejelentkezes::belep() {\n  munkamenet().fo();\n}\n"
               "void Bejelentkezes::masik() {\n  munkamenet().fo();\n}\n"
            << "" << QList<int>{5};
        QTest::newRow("an owner's name in another file")
            << "lists/a.cpp"
            << "void Bejelentkezes::belep() {\n  munkamenet().fo();\n}\n"
            << "" << QList<int>{2};
        QTest::newRow("in comments and texts")
            << "lists/a.cpp"
            << "// munkamenet() is read by the window\n/* munkamenet() */ f(\"munkamenet()\");\n"
            << "" << QList<int>{};
        QTest::newRow("a name that only begins alike")
            << "lists/a.cpp"
            << "f(munkamenetbol());\nresetMunkamenet();\nf(m.munkamenet);\n"
            << "" << QList<int>{};
        QTest::newRow("a window") << "lists/w.cpp"
                                  << "#include <QWidget>\nvoid f() { munkamenet().fo(); }\n"
                                  << "" << QList<int>{};
        QTest::newRow("a window by its header") << "lists/w.cpp"
                                                << "void f() { munkamenet().fo(); }\n"
                                                << "#include <QDialog>\n"
                                                << QList<int>{};
        QTest::newRow("the session itself") << "common/rules/session.cpp"
                                            << "Munkamenet& munkamenet() { static Munkamenet m; return m; }\n"
                                            << "" << QList<int>{};
    }
    void checkerCountsReads() {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(QString, header);
        QFETCH(QList<int>, lines);
        QCOMPARE(reads(path, text, header), lines);
    }
};

}  // namespace tst_sessionreads

QTEST_GUILESS_MAIN(tst_sessionreads::TestSessionReads)
#include "tst_sessionreads.moc"

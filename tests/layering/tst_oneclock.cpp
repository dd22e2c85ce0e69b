// Today's date and the present time come from the one clock (db/clock.h), which a test can stop:
// on the workstation through kelvora::clock, in the database's stamps through the dialect's now()
// and today(). This test reads the sources of src/ and fails on
//   (a) code that reads the machine's clock itself (QDate::currentDate, QDateTime::currentDateTime
//       and its UTC form, QTime::currentTime);
//   (b) SQL text that reads the server's clock itself (CURRENT_TIMESTAMP, CURRENT_DATE,
//       CURRENT_TIME, LOCALTIMESTAMP, LOCALTIME, now(), GETDATE(), the embedded library's 'now',
//       the server's other timestamp functions)
// anywhere outside the clock's own files. Measuring how long something took (QElapsedTimer) is no
// reading of the date and stays allowed.
#include "sourcetext.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

QString sourceDir() {
    return QStringLiteral(KELVORA_SOURCE_DIR);
}

// The clock and its SQL side: the only files that read the machine's or the server's clock.
const QSet<QString>& clockFiles() {
    static const QSet<QString> files = {QStringLiteral("db/clock.h"), QStringLiteral("db/clock.cpp"),
                                        QStringLiteral("db/clocksql.h"), QStringLiteral("db/clocksql.cpp")};
    return files;
}

// The machine's clock read in code, and the server's clock read in SQL text.
const QRegularExpression& machineClock() {
    static const QRegularExpression re(
        QStringLiteral("\\b(QDate\\s*::\\s*currentDate|QDateTime\\s*::\\s*currentDateTime(Utc)?|"
                       "QTime\\s*::\\s*currentTime)\\b"));
    return re;
}
const QRegularExpression& serverClock() {
    static const QRegularExpression re(
        QStringLiteral("\\b(CURRENT_TIMESTAMP|CURRENT_DATE|CURRENT_TIME|LOCALTIMESTAMP|LOCALTIME|GETDATE|"
                       "SYSDATE|SYSDATETIME|clock_timestamp|statement_timestamp|transaction_timestamp|"
                       "timeofday)\\b|\\bnow\\s*\\(|'now'"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// "path:line: what" for each reading of a clock outside the clock's files.
QStringList violations(const QString& path, const QString& text) {
    QStringList out;
    if (clockFiles().contains(path)) return out;
    const kelvora::test::SourceParts s = kelvora::test::sourceParts(text);
    const auto report = [&](const QString& where, const QRegularExpression& re, const QString& what) {
        for (auto it = re.globalMatch(where); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const int line = kelvora::test::lineAt(where, m.capturedStart());
            out << QStringLiteral("%1:%2: %3 %4").arg(path).arg(line).arg(what, m.captured(0));
        }
    };
    report(s.code, machineClock(), QStringLiteral("reads the machine's clock (use kelvora::clock):"));
    report(s.literals, serverClock(),
           QStringLiteral("reads the server's clock (use the dialect's now() or today()):"));
    return out;
}

}  // namespace

class TestOneClock : public QObject {
    Q_OBJECT
  private slots:
    void sourcesFound() {
        const QString missing = kelvora::test::missingSources(sourceDir(), clockFiles());
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    void everyDateComesFromTheOneClock() {
        QStringList bad;
        for (const auto& s : kelvora::test::sourceFiles(sourceDir())) bad << violations(s.path, s.text);
        // one line each, since a long failure message is cut short
        for (const QString& line : bad) qWarning("%s", qPrintable(line));
        QVERIFY2(
            bad.isEmpty(),
            qPrintable(QStringLiteral("%1 places read a clock of their own (listed above)").arg(bad.size())));
    }

    // The checker itself, on made-up sources.
    void checkerFindsOwnClocks_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        QTest::newRow("today in code") << "clients/a.cpp"
                                       << "const QDate d = QDate::currentDate();" << 1;
        QTest::newRow("now in code") << "clients/a.cpp"
                                     << "f(QDateTime::currentDateTime());" << 1;
        QTest::newRow("UTC now in code") << "clients/a.cpp"
                                         << "f(QDateTime::currentDateTimeUtc());" << 1;
        QTest::newRow("time of day in code") << "clients/a.cpp"
                                             << "f(QTime::currentTime().hour());" << 1;
        QTest::newRow("default argument") << "reports/a.h"
                                          << "void f(const QDate& today = QDate::currentDate());" << 1;
        QTest::newRow("the clock") << "clients/a.cpp"
                                   << "f(clock::today(), clock::now(), now());" << 0;
        QTest::newRow("in a comment") << "clients/a.cpp"
                                      << "// not QDate::currentDate() but the clock\n"
                                      << 0;
        QTest::newRow("in a block comment") << "clients/a.cpp"
                                            << "/* CURRENT_TIMESTAMP */ int x;" << 0;
        QTest::newRow("elapsed time") << "clients/a.cpp"
                                      << "QElapsedTimer t; t.start();" << 0;
        QTest::newRow("server timestamp")
            << "payments/a.cpp"
            << "q(QStringLiteral(\"UPDATE t SET d = CURRENT_TIMESTAMP\"));" << 1;
        QTest::newRow("server now()") << "payments/a.cpp"
                                      << "q(\"INSERT INTO t VALUES (now())\");" << 1;
        QTest::newRow("server date") << "payments/a.cpp"
                                     << "q(\"SELECT current_date\");" << 1;
        QTest::newRow("server local time") << "payments/a.cpp"
                                           << "q(\"SELECT LOCALTIMESTAMP(0)\");" << 1;
        QTest::newRow("old server's date") << "payments/a.cpp"
                                           << "q(\"SELECT GETDATE()\");" << 1;
        QTest::newRow("embedded now") << "payments/a.cpp"
                                      << "q(\"SELECT date('now', 'localtime')\");" << 2;
        QTest::newRow("the dialect") << "payments/a.cpp"
                                     << "q(QStringLiteral(\"UPDATE t SET d = \") + c.dialect().now());" << 0;
        QTest::newRow("the embedded clock function") << "payments/a.cpp"
                                                     << "q(\"SELECT kelvora_fixed_now()\");" << 0;
        QTest::newRow("a column that only looks like one")
            << "payments/a.cpp"
            << "q(\"SELECT current_dates, nowhere FROM t\");" << 0;
        QTest::newRow("the clock's own files") << "db/clocksql.cpp"
                                               << "q(\"SELECT LOCALTIMESTAMP(0)\");" << 0;
        QTest::newRow("two in one file") << "lists/a.cpp"
                                         << "QDate::currentDate();\nq(\"SELECT CURRENT_TIMESTAMP\");\n"
                                         << 2;
    }
    void checkerFindsOwnClocks() {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(int, found);
        const QStringList got = violations(path, text);
        QVERIFY2(got.size() == found, qPrintable(got.join(QLatin1Char('\n'))));
    }

    void checkerNamesTheLine() {
        const QStringList got = violations(QStringLiteral("lists/a.cpp"),
                                           QStringLiteral("// one\n\"two\";\nf(\"SELECT now()\");\n"));
        QCOMPARE(got.size(), 1);
        QVERIFY2(got.first().startsWith(QStringLiteral("lists/a.cpp:3:")), qPrintable(got.first()));
    }
};

QTEST_GUILESS_MAIN(TestOneClock)
#include "tst_oneclock.moc"

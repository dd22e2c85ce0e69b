// An update-or-insert (update a row, and insert it when the update found none) lets two
// workstations that both find no row insert it twice. This test reads the sources of src/ and fails
// on that kind anywhere: an UPDATE of a table whose count of changed rows decides whether an INSERT
// into the same table follows. Such a row is written by one INSERT ... ON CONFLICT on the unique key
// the schema declares for it (db::Schema::addUniqueKey), which holds under any number of
// workstations.
#include "sourcetext.h"

#include <QHash>
#include <QRegularExpression>
#include <QTest>

namespace tst_upserts {

namespace {

QString sourceDir() {
    return QStringLiteral(KELVORA_SOURCE_DIR);
}

// Files allowed the kind, with the reason.
const QHash<QString, QString>& allowed() {
    static const QHash<QString, QString> files = {
        // a client's agent rows repeat unless the caller asks for one row; both client stores that
        // ask run it under the client table's lock (ugyfelTablaZarol)
        {QStringLiteral("clients/clientprocedures.cpp"), QStringLiteral("D_UgyfelUzkot")},
    };
    return files;
}

// "path:line: table" for each update-or-insert of the text.
QStringList violations(const QString& path, const QString& text) {
    QStringList out;
    const kelvora::test::SourceParts s = kelvora::test::sourceParts(text);
    static const QRegularExpression update(
        QStringLiteral("\\bUPDATE\\s+\\\\?\"?([^\\s\"\\\\]+)\\\\?\"?\\s+SET\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // the UPDATE's own count compared in its statement, or kept in a variable compared before the INSERT
    static const QRegularExpression compared(QStringLiteral("\\)\\s*(==|!=|>|<=)\\s*0\\b"));
    static const QRegularExpression kept(QStringLiteral("\\b(\\w+)\\s*=\\s*[\\w.>-]*execute\\s*\\("));
    for (auto it = update.globalMatch(s.literals); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString table = m.captured(1);
        if (allowed().value(path) == table) continue;
        const qsizetype from = m.capturedEnd();
        const QString after = s.literals.mid(from, 700);
        const QRegularExpression insert(
            QStringLiteral("\\bINSERT\\s+INTO\\s+\\\\?\"?%1\\b").arg(QRegularExpression::escape(table)),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch i = insert.match(after);
        if (!i.hasMatch()) continue;
        qsizetype begin = m.capturedStart();
        while (begin > 0 && !QStringLiteral(";{}").contains(s.code[begin - 1])) --begin;
        qsizetype stop = s.code.indexOf(QLatin1Char(';'), from);
        if (stop < 0 || stop > from + i.capturedStart()) stop = from + i.capturedStart();
        const QString statement = s.code.mid(begin, stop - begin);
        bool decides = compared.match(statement).hasMatch();
        if (const QRegularExpressionMatch k = kept.match(statement); !decides && k.hasMatch()) {
            const QRegularExpression use(QStringLiteral("\\b%1\\s*(==|!=|>|<=)\\s*0\\b")
                                             .arg(QRegularExpression::escape(k.captured(1))));
            decides = use.match(s.code.mid(stop, from + i.capturedStart() - stop)).hasMatch();
        }
        if (!decides) continue;
        out << QStringLiteral("%1:%2: %3")
                   .arg(path)
                   .arg(kelvora::test::lineAt(text, m.capturedStart()))
                   .arg(table);
    }
    return out;
}

}  // namespace

class TestUpserts : public QObject {
    Q_OBJECT
  private slots:
    void sourcesFound() {
        const QString missing = kelvora::test::missingSources(sourceDir(), allowed().keys());
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    void noUpdateOrInsertLeft() {
        QStringList bad;
        for (const auto& s : kelvora::test::sourceFiles(sourceDir())) bad << violations(s.path, s.text);
        for (const QString& line : bad) qWarning("%s", qPrintable(line));
        QVERIFY2(bad.isEmpty(),
                 qPrintable(QStringLiteral("%1 update-or-insert steps without a unique key (listed above)")
                                .arg(bad.size())));
    }

    // The checker itself, on made-up sources.
    void checkerFindsTheKind_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        QTest::newRow("count compared at the call")
            << "if (c.execute(\"UPDATE D_Set SET Ertek = ? WHERE ID = ?\", {v, id}) == 0)\n"
               "    c.execute(\"INSERT INTO D_Set (ID, Ertek) VALUES (?, ?)\", {id, v});"
            << 1;
        QTest::newRow("count kept, quoted table")
            << "const int n = c.execute(\"UPDATE \\\"Beállítások\\\" SET \\\"Érték\\\" = ?\", {v});\n"
               "if (n == 0) c.execute(\"INSERT INTO \\\"Beállítások\\\" (\\\"Érték\\\") VALUES (?)\", {v});"
            << 1;
        QTest::newRow("rows found, else insert")
            << "if (c.execute(\"UPDATE T SET a = ? WHERE k = ?\", {a, k}) > 0) return;\n"
               "c.execute(\"INSERT INTO T (k, a) VALUES (?, ?)\", {k, a});"
            << 1;
        QTest::newRow("new key inserts, else update")
            << "if (id == 0) c.execute(\"INSERT INTO T (a) VALUES (?)\", {a});\n"
               "else c.execute(\"UPDATE T SET a = ? WHERE id = ?\", {a, id});"
            << 0;
        QTest::newRow("another table") << "if (c.execute(\"UPDATE A SET x = 1 WHERE k = ?\", {k}) == 0)\n"
                                          "    c.execute(\"INSERT INTO B (k) VALUES (?)\", {k});"
                                       << 0;
        QTest::newRow("an update that only locks, then a count")
            << "c.execute(\"UPDATE T SET a = a WHERE 1 = 0\");\n"
               "if (c.query(find).recordCount() > 0) return;\n"
               "c.execute(\"INSERT INTO T (a) VALUES (?)\", {a});"
            << 0;
        QTest::newRow("one statement on the key") << "c.execute(\"INSERT INTO D_Set (ID, Ertek) VALUES (?, "
                                                     "?) ON CONFLICT (ID) DO UPDATE SET Ertek = "
                                                     "excluded.Ertek\", {id, v});"
                                                  << 0;
    }
    void checkerFindsTheKind() {
        QFETCH(QString, text);
        QFETCH(int, found);
        QCOMPARE(violations(QStringLiteral("x/y.cpp"), text).size(), found);
    }
};

}  // namespace tst_upserts

QTEST_GUILESS_MAIN(tst_upserts::TestUpserts)
#include "tst_upserts.moc"

// The office's database changes its schema only through the schema and its updates: the modules'
// declarations and row mends (run by db::Schema::ensure, by the set-up program as the database's
// owner), the update script and the row-based update. The office's login role, with which the
// workstations work, may read and write rows only, so a table, column, index, view or right made
// by the program's work at run time fails there. This test reads the sources of src/ and fails on
// such a statement in the string literals of any other file.
//
// A statement is CREATE, ALTER or DROP of a table, index, view, schema, sequence, function,
// trigger, role or type, or a GRANT or REVOKE, in any letter case, read from the contents of the
// literals only.
#include "sourcetext.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace tst_schemachanges {

namespace {

QString sourceDir() {
    return QStringLiteral(KELVORA_SOURCE_DIR);
}

// The schema and its updates, where such statements belong.
bool schemaFile(const QString& path) {
    static const QSet<QString> files = {
        // the index texts that the schema's ensure() runs
        QStringLiteral("db/dialect.cpp"),
        QStringLiteral("db/schema.cpp"),
        // the embedded file's derived columns, which ensure() adds and fills, and the connection's
        // own temporary triggers that keep them (they live in the connection, not in the file)
        QStringLiteral("db/derivedcolumns.cpp"),
        // the update script, the row-based update and the version gate before them
        QStringLiteral("shell/scriptupdate.cpp"),
        QStringLiteral("shell/scriptupdate.h"),
        QStringLiteral("shell/rowupdate.cpp"),
        QStringLiteral("shell/schemagate.cpp"),
    };
    // a module's declarations and row mends
    return files.contains(path) || path.endsWith(QLatin1String("schema.cpp"));
}

// Files that change the schema of a database other than the office's own, or whose statement runs
// inside the schema's own steps; each with its reason.
const QHash<QString, QString>& allowed() {
    static const QHash<QString, QString> files = {
        {QStringLiteral("contracts/offers/onlinesalesdb.cpp"),
         QStringLiteral(
             "the online-sales databases' tables, for tests and the installations that host them")},
        {QStringLiteral("common/procedures/onlineoffers.cpp"),
         QStringLiteral("the waiting offers' indexes on an online-sales database's offers table")},
        {QStringLiteral("documents/terms/termscatalogue.cpp"),
         QStringLiteral("the terms catalogue's tables, kept in the first online-sales database")},
        {QStringLiteral("db/deferredindexes.cpp"),
         QStringLiteral("a large load's ordinary indexes on the embedded file, dropped and made again by "
                        "the same statements inside the load's transaction")},
        {QStringLiteral("lists/statistics.cpp"),
         QStringLiteral("the statistics views' row mend, which the schema's ensure() runs")},
    };
    return files;
}

const QRegularExpression& statement() {
    static const QRegularExpression re(
        QStringLiteral("\\b(CREATE|ALTER|DROP)\\s+(OR\\s+REPLACE\\s+)?(TEMP(ORARY)?\\s+|UNIQUE\\s+)?"
                       "(TABLE|INDEX|VIEW|SCHEMA|SEQUENCE|FUNCTION|TRIGGER|ROLE|TYPE)\\b|"
                       "\\b(GRANT|REVOKE)\\s+[A-Z_]+(\\s*,\\s*[A-Z_]+)*\\s+(ON|TO|FROM)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// "path:line: statement" for each schema change of a file that may make none.
QStringList violations(const QString& path, const QString& text) {
    QStringList out;
    if (schemaFile(path) || allowed().contains(path)) return out;
    const QString literals = kelvora::test::sourceParts(text).literals;
    for (auto it = statement().globalMatch(literals); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out << QStringLiteral("%1:%2: changes the schema at run time: %3")
                   .arg(path)
                   .arg(kelvora::test::lineAt(literals, m.capturedStart()))
                   .arg(m.captured(0).simplified());
    }
    return out;
}

}  // namespace

class TestSchemaChanges : public QObject {
    Q_OBJECT
  private slots:
    void sourcesFound() {
        const QString missing = kelvora::test::missingSources(sourceDir(), allowed().keys());
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    void noWorkChangesTheSchema() {
        QStringList bad;
        for (const auto& s : kelvora::test::sourceFiles(sourceDir())) bad << violations(s.path, s.text);
        for (const QString& line : bad) qWarning("%s", qPrintable(line));
        QVERIFY2(bad.isEmpty(),
                 qPrintable(
                     QStringLiteral("%1 schema changes outside the schema (listed above)").arg(bad.size())));
    }

    // An allowed file that no longer changes a schema leaves the list, so that it stays clean.
    void allowedFilesStillNeedIt() {
        QHash<QString, QString> texts;
        for (const auto& s : kelvora::test::sourceFiles(sourceDir())) texts.insert(s.path, s.text);
        for (auto it = allowed().begin(); it != allowed().end(); ++it) {
            const QString literals = kelvora::test::sourceParts(texts.value(it.key())).literals;
            QVERIFY2(
                statement().match(literals).hasMatch(),
                qPrintable(it.key() + QStringLiteral(" changes no schema any more: take it off the list")));
        }
    }

    // The checker itself, on made-up sources.
    void checkerFindsSchemaChanges_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        QTest::newRow("a copy table made by the work")
            << "commission/a.cpp"
            << "q(QStringLiteral(\"CREATE TABLE %1 (%2)\").arg(n, d));" << 1;
        QTest::newRow("a column added at login, lower case")
            << "shell/a.cpp"
            << "q(\"alter table felhaszn add uzenetid int\");" << 1;
        QTest::newRow("over two literals") << "lists/a.cpp"
                                           << "q(QStringLiteral(\"DROP \"\n  \"VIEW v\"));" << 1;
        QTest::newRow("index, unique index, temporary table and view")
            << "a/a.cpp"
            << "q(\"CREATE INDEX i ON t (a)\"); q(\"create unique index j on t (b)\");\n"
               "q(\"CREATE TEMPORARY TABLE x (a int)\"); q(\"CREATE OR REPLACE VIEW v AS SELECT 1\");"
            << 4;
        QTest::newRow("roles and rights") << "insurerlists/a.cpp"
                                          << "q(\"CREATE ROLE r NOLOGIN\"); q(\"GRANT SELECT, INSERT ON t TO "
                                             "r\"); q(\"REVOKE ALL ON t FROM r\");"
                                          << 3;
        QTest::newRow("a module's schema declarations") << "commission/import/commissionschema.cpp"
                                                        << "q(\"ALTER TABLE t ADD a int\");" << 0;
        QTest::newRow("the update script") << "shell/scriptupdate.cpp"
                                           << "q(\"DROP TABLE t\");" << 0;
        QTest::newRow("rows only") << "commission/a.cpp"
                                   << "q(\"INSERT INTO D_BiztJutalek_copy (copy_name) VALUES (?)\");"
                                      "q(\"DELETE FROM t\"); q(\"UPDATE t SET a = 1\");"
                                   << 0;
        QTest::newRow("in a comment") << "commission/a.cpp"
                                      << "// CREATE TABLE t\n/* DROP VIEW v */ int x;" << 0;
        QTest::newRow("a word of a message") << "shell/a.cpp"
                                             << "m(\"A tábla (table) nem hozható létre: create\");" << 0;
    }
    void checkerFindsSchemaChanges() {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(int, found);
        QCOMPARE(violations(path, text).size(), found);
    }
};

}  // namespace tst_schemachanges

QTEST_MAIN(tst_schemachanges::TestSchemaChanges)
#include "tst_schemachanges.moc"

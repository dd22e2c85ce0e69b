// Every change of a versioned row moves its version, so that an editor never stores a record back
// over another workstation's change unseen. This test reads the sources of src/: the versioned
// tables are those a schema registration names with db::versionTable() (each store registers the
// table it stores back); every UPDATE statement of such a table either runs in a function that
// stores over the version read (db::claimRowVersion, db::updateOverVersion) or moves the version
// itself (db::rowVersionBump() in the statement), so that an editor which read the row before is
// refused. A new editor of a versioned table that forgets the version fails here.
#include "sourcetext.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace tst_rowversions {

namespace {

QString sourceDir() {
    return QStringLiteral(KELVORA_SOURCE_DIR);
}

struct Source {
    QString path;
    QString text;
};

// The tables named by db::versionTable(QStringLiteral("...")) calls; `unread` counts the calls
// whose table is not a plain literal (the scan could not tell which table they version).
QStringList versionedTables(const QList<Source>& sources, int* unread = nullptr) {
    static const QRegularExpression named(
        QStringLiteral("\\bversionTable\\(\\s*QStringLiteral\\(\"([^\"]+)\"\\)"));
    static const QRegularExpression any(QStringLiteral("\\bversionTable\\("));
    QStringList out;
    int calls = 0, read = 0;
    for (const Source& s : sources) {
        if (s.path == QLatin1String("db/rowversion.cpp") || s.path == QLatin1String("db/rowversion.h"))
            continue;
        const QString code = kelvora::test::withoutComments(s.text);
        for (auto it = any.globalMatch(kelvora::test::codeOnly(s.text)); it.hasNext(); it.next()) ++calls;
        for (auto it = named.globalMatch(code); it.hasNext();) {
            ++read;
            const QString t = it.next().captured(1);
            if (!out.contains(t, Qt::CaseInsensitive)) out << t;
        }
    }
    if (unread) *unread = calls - read;
    return out;
}

// One line per UPDATE of a versioned table that neither stores over the version read nor moves it.
QStringList violations(const QList<Source>& sources, const QStringList& tables) {
    QStringList escaped;
    for (const QString& t : tables) escaped << QRegularExpression::escape(t);
    const QRegularExpression update(
        QStringLiteral("\\bUPDATE[\\s\"\\\\]+(%1)\\b").arg(escaped.join(QLatin1Char('|'))),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression guarded(QStringLiteral("\\b(claimRowVersion|updateOverVersion)\\s*\\("));
    // a statement that moves the version, or one that changes no row (a lock taken: WHERE 1 = 0)
    static const QRegularExpression moved(
        QStringLiteral("\\browVersionBump\\s*\\(|\\brow_version\\b|\\bWHERE\\s+1\\s*=\\s*0\\b"));
    QStringList out;
    if (tables.isEmpty()) return out;
    for (const Source& s : sources) {
        for (const kelvora::test::Function& f : kelvora::test::functions(s.path, s.text)) {
            if (guarded.match(f.code).hasMatch()) continue;
            for (auto it = update.globalMatch(f.body); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                // the statement: from the UPDATE to the end of the C++ statement that holds it
                qsizetype end = f.code.indexOf(QLatin1Char(';'), m.capturedStart());
                if (end < 0) end = f.code.size();
                const QString statement = f.body.mid(m.capturedStart(), end - m.capturedStart());
                if (moved.match(statement).hasMatch()) continue;
                out << QStringLiteral("%1:%2: UPDATE %3 neither stores over the version read nor moves it")
                           .arg(f.path)
                           .arg(f.line + kelvora::test::lineAt(f.body, m.capturedStart()) - 1)
                           .arg(m.captured(1));
            }
        }
    }
    return out;
}

QList<Source> sources(const QStringList& patterns = {QStringLiteral("*.cpp")}) {
    QList<Source> out;
    for (const auto& f : kelvora::test::sourceFiles(sourceDir(), patterns)) out.append({f.path, f.text});
    return out;
}

// One line per place outside db/rowversion that spells the version column's name in its code (a
// statement's literal, a column read by name): the column is selected with
// db::rowVersionSelected() and read with db::rowVersionOf(), so that it is named in one place.
QStringList spelledVersionColumns(const QList<Source>& sources) {
    static const QRegularExpression name(QStringLiteral("\\brow_version\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const Source& s : sources) {
        if (s.path.startsWith(QLatin1String("db/rowversion."))) continue;
        const QString code = kelvora::test::withoutComments(s.text);
        for (auto it = name.globalMatch(code); it.hasNext();)
            out << QStringLiteral("%1:%2: the version column spelt out")
                       .arg(s.path)
                       .arg(kelvora::test::lineAt(code, it.next().capturedStart()));
    }
    return out;
}

}  // namespace

class TestRowVersions : public QObject {
    Q_OBJECT
  private slots:
    // The tables whose editors store records back are versioned, and the scan reads every
    // registration.
    void editorTablesAreVersioned() {
        QVERIFY2(kelvora::test::missingSources(sourceDir(), QStringList{}).isEmpty(),
                 qPrintable(sourceDir()));
        int unread = 0;
        const QStringList tables = versionedTables(sources(), &unread);
        QCOMPARE(unread, 0);
        for (const char* t :
             {"szerzek", "Ugyfel", "Uzkot", "Biztosit", "Modozat", "Finanszirozok", "SZLA", "CEG", "bankszla",
              "szotar", "szotartipus", "d_cikk", "D_MODJUT", "d_mlm_modjutalek", "d_csoport"})
            QVERIFY2(tables.contains(QString::fromUtf8(t), Qt::CaseInsensitive), t);
    }

    void everyChangeMovesTheVersion() {
        const QList<Source> all = sources();
        const QStringList bad = violations(all, versionedTables(all));
        // one line each, since a long failure message is cut short
        for (const QString& line : bad) qWarning("%s", qPrintable(line));
        QVERIFY2(bad.isEmpty(),
                 qPrintable(QStringLiteral("%1 changes of versioned rows (listed above)").arg(bad.size())));
    }

    // The version column is named by db/rowversion alone; every statement and every reader of a
    // loaded row goes through its helpers.
    void versionColumnNamedInOnePlace() {
        const QStringList bad =
            spelledVersionColumns(sources({QStringLiteral("*.cpp"), QStringLiteral("*.h")}));
        for (const QString& line : bad) qWarning("%s", qPrintable(line));
        QVERIFY2(
            bad.isEmpty(),
            qPrintable(QStringLiteral("%1 places name the version column (listed above)").arg(bad.size())));
        const QList<Source> made{
            {QStringLiteral("a.cpp"), QStringLiteral("// the row_version of the row\nauto v = rs.at(0, "
                                                     "QStringLiteral(\"ROW_VERSION\"));\n")},
            {QStringLiteral("db/rowversion.cpp"), QStringLiteral("QString c() { return \"row_version\"; }")}};
        QCOMPARE(spelledVersionColumns(made),
                 QStringList{QStringLiteral("a.cpp:2: the version column spelt out")});
    }

    // The checker itself, on made-up sources.
    void checkerFindsUnguardedChanges_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("broken");
        const QString reg = QStringLiteral("void reg() { db::versionTable(QStringLiteral(\"Ugyfel\")); }\n");
        QTest::newRow("plain store")
            << reg +
                   "void save(db::Connection& c) {\n c.execute(QStringLiteral(\"UPDATE "
                   "Ugyfel SET UGNEV = ? WHERE UGKOD = ?\"), {n, k});\n}\n"
            << 1;
        QTest::newRow("quoted, other case, joined literals")
            << reg +
                   "void save(db::Connection& c) {\n c.execute(QStringLiteral(\"update \\\"UGYFEL\\\" \"\n "
                   "\"SET UGNEV = ?\"), {n});\n}\n"
            << 1;
        QTest::newRow("over the version read")
            << reg +
                   "void save(db::Connection& c) {\n db::claimRowVersion(c, row, v);\n "
                   "c.execute(QStringLiteral(\"UPDATE Ugyfel SET UGNEV = ?\"), {n});\n}\n"
            << 0;
        QTest::newRow("moves the version")
            << reg +
                   "void job(db::Connection& c) {\n c.execute(QStringLiteral(\"UPDATE Ugyfel SET torolt = 1, "
                   "%1 WHERE UGKOD = ?\").arg(db::rowVersionBump()), {k});\n}\n"
            << 0;
        QTest::newRow("the bump of another statement")
            << reg +
                   "void job(db::Connection& c) {\n c.execute(QStringLiteral(\"UPDATE Ugyfel SET torolt = "
                   "1\"));\n"
                   " c.execute(QStringLiteral(\"UPDATE Ugyfel SET %1\").arg(db::rowVersionBump()));\n}\n"
            << 1;
        QTest::newRow("a lock that changes no row")
            << reg +
                   "void lock(db::Connection& c) {\n c.execute(QStringLiteral(\"UPDATE Ugyfel SET UGKOD = "
                   "UGKOD "
                   "WHERE 1 = 0\"));\n}\n"
            << 0;
        QTest::newRow("a table not versioned")
            << reg +
                   "void job(db::Connection& c) {\n c.execute(QStringLiteral(\"UPDATE UgyfelNaplo SET x = "
                   "1\"));\n}\n"
            << 0;
    }
    void checkerFindsUnguardedChanges() {
        QFETCH(QString, text);
        QFETCH(int, broken);
        const QList<Source> one{{QStringLiteral("x.cpp"), text}};
        QCOMPARE(violations(one, versionedTables(one)).size(), broken);
    }
};

}  // namespace tst_rowversions

QTEST_GUILESS_MAIN(tst_rowversions::TestRowVersions)
#include "tst_rowversions.moc"

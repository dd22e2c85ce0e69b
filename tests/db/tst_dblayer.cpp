/*
 * Runs the database layer through its contract on the backends that test::addBackendRows() gives:
 * connection texts, text folding and order, result sets, transactions, procedures, schema
 * declarations and the wording of failures. Tests that touch the database open one through
 * test::openFresh(), without an argument where they use the program's tables such as felhaszn,
 * alap or D_log. The schema and procedure registries belong to the process and not to a
 * connection, so declarations made by one test are still there for the next one and for the same
 * test on the other backend. Tables to be built by the opening are therefore declared before it,
 * and several tests forget their tables at the end. Where the backends differ by nature, a test
 * branches on backend() or skips.
 */
#include "db/columnspelling.h"
#include "db/connection.h"
#include "db/connectiontext.h"
#include "db/coreschema.h"
#include "db/dberror.h"
#include "db/drivererror.h"
#include "db/procedures.h"
#include "db/rowstream.h"
#include "db/schema.h"
#include "db/textfunctions.h"
#include "db/transaction.h"
#include "procedurerecorder.h"
#include "testdb.h"

#include <QDate>
#include <QRegularExpression>
#include <QTest>
#include <type_traits>
#include <utility>

using namespace kelvora;
using namespace kelvora::db;

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data fills
// the rows for the slot of the same name without the ending, and the rows of initTestCase_data
// multiply with them: the twelve rows of storedDateTexts make 24 runs with two backends. Shared
// state must therefore stand a second run of the same test.
class TestDbLayer : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        // Runs once, before the first test and not once per backend. The declarations go into the
        // registry of the process, so both backends build their tables from this one registration.
        registerCoreSchema();
    }

    void connectionTextRoundTrip();
    void connectionTextMalformed_data();
    void connectionTextMalformed();
    void resolveTargets();
    void missingEmbeddedDatabase();
    void newDatabaseStartsAtExpectedVersions();
    void hungarianCaseInsensitiveComparison();
    void foldingIsQtLowerCase();
    void prefixSearchUsesFoldedIndex();
    void namesInHungarianOrder();
    void boundValuesKeepApostrophes();
    void aliasesKeepTheirSpelling();
    void firstRowsInsideSubqueries();
    void transactionRollsBackEverything();
    void datesReadBackAsDates();
    void storedDateTexts_data();
    void storedDateTexts();
    void resultSetPositionAndFind();
    void resultSetFieldsByName_data();
    void resultSetFieldsByName();
    void temporaryResultSetsHandTheirRowsOver();
    void procedureRegistryPositionalAndNamed();
    void soundexLikeSqlServer_data();
    void soundexLikeSqlServer();
    void soundexOnBothBackends();
    void soundCodeIndexesRebuiltForAnOlderRule();
    void declarationsOfOneTableMerge();
    void columnsOfEverySpelling();
    void tablesOfEverySpelling();
    void catalogueListsAsInformationSchema();
    void embeddedSchemaChangedByAnotherConnection();
    void conflictingColumnDeclarationsFail();
    void conflictingIndexDeclarationsFail();
    void readColumnWithoutOwnerFails();
    void mendedColumnTakesOwnersType();
    void recordedProcedureStillRuns();
    void manyRowsThroughTheOwnBodyOnly();
    void statementObserverSeesBoundValues();
    void everyFailureIsOneErrorType();
    void driverFailuresAreDescribedInHungarian_data();
    void driverFailuresAreDescribedInHungarian();
    void textRefusalIsTheDatabases_data();
    void textRefusalIsTheDatabases();
    void brokenTransactionTellsItsFirstCause();
};

void TestDbLayer::connectionTextRoundTrip() {
    ConnectionText ct;
    ct.set(QStringLiteral("Provider"), QStringLiteral("QPSQL"));
    ct.set(QStringLiteral("User ID"), QStringLiteral("sa"));
    // Holds a semicolon, an equals sign, double quotes and a trailing blank in one value. Written
    // without quoting, it would end at the semicolon for the parser and come back as a single
    // letter; the trailing blank would be lost to any trimming.
    ct.set(QStringLiteral("Password"), QStringLiteral("a;b=\"c\" "));
    ct.set(QStringLiteral("Data Source"), QStringLiteral("db.local,5433"));
    const QString text = ct.toString();
    ConnectionText back;
    QString error;
    QVERIFY2(ConnectionText::parse(text, &back, &error), qPrintable(error));
    // Keys are looked up in any letter case: the key was set as Password and is asked for in lower
    // case here, in upper case for the data source below.
    QCOMPARE(back.value(QStringLiteral("password")), QStringLiteral("a;b=\"c\" "));
    QCOMPARE(back.value(QStringLiteral("DATA SOURCE")), QStringLiteral("db.local,5433"));
    QVERIFY(!back.redacted().contains(QStringLiteral("a;b")));
    // The static form takes the raw text and must drop the key name along with its value, while
    // entries that are no secret, such as the user's name, stay readable in the redacted text.
    QVERIFY(!ConnectionText::redact(text).contains(QStringLiteral("Password")));
    QVERIFY(back.redacted().contains(QStringLiteral("User ID=sa")));
}

void TestDbLayer::connectionTextMalformed_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("no equals") << QStringLiteral("Provider=QPSQL;Data Source");
    QTest::newRow("open quote") << QStringLiteral("Password=\"abc;Data Source=x");
    QTest::newRow("text after quote") << QStringLiteral("Password=\"abc\"x;");
    // A value without a key name before the equals sign is refused too, not stored under an empty
    // name.
    QTest::newRow("no key") << QStringLiteral("=abc");
    // pieces of a password holding ";" or quotes
    QTest::newRow("password piece without equals") << QStringLiteral("Password=ab;Titok9;Data Source=x");
    // A semicolon inside an unquoted password splits it, so the rest of the password stands where
    // the parser expects a key name. A message that quoted this key to explain the error would
    // show part of the password.
    QTest::newRow("password piece opens a quote") << QStringLiteral("Password=ab;Titok9='cd;Data Source=x");
    QTest::newRow("password piece after quote") << QStringLiteral("Password=ab;Titok9=\"c\"Titok9");
    // The one row whose grammar is right: a server, a comma and then something that is no port
    // number. parse() may accept it, and the refusal has to come from resolve().
    QTest::newRow("password in port") << QStringLiteral("Data Source=srv,Titok9;Initial Catalog=k");
}

void TestDbLayer::connectionTextMalformed() {
    QFETCH(QString, text);
    ConnectionText ct;
    QString error;
    // Both outcomes of parse() are allowed, but each has its condition: an accepted text must be
    // one with the password piece in it, and a refused one must give the Hungarian message with
    // its fixed start.
    if (ConnectionText::parse(text, &ct, &error)) {
        QVERIFY(text.contains(QStringLiteral("Titok9")));  // well-formed, wrong only in its port
    } else {
        QVERIFY(error.startsWith(QStringLiteral("Hibás kapcsolati szöveg")));
    }
    // Whatever parse() said, resolve() has to refuse each of the rows, since none of them names a
    // usable target.
    QVERIFY_THROWS_EXCEPTION(DbError, Connection::resolve(text));
    // no part of the text beyond its key names is shown
    try {
        // Called a second time because the macro above swallows the exception, and here its
        // description is needed. Had nothing been thrown, the macro would already have ended the
        // test.
        Connection::resolve(text);
    } catch (const DbError& e) {
        QVERIFY2(!e.description().contains(QStringLiteral("Titok9")), qPrintable(e.description()));
        QVERIFY(!e.description().contains(QStringLiteral("abc")));
    }
}

// The target follows from the data source, not from the provider: a text naming SQLOLEDB leads to
// PostgreSQL when a server is given and to the embedded database when the data source is empty.
// The part after the comma is the port, so "srv,6543" becomes host srv and port 6543.
void TestDbLayer::resolveTargets() {
    auto t = Connection::resolve(QStringLiteral(
        "Provider=SQLOLEDB.1;User ID=sa;Password=x;Initial Catalog=Kelvora;Data Source=srv,6543"));
    QCOMPARE(t.backend, Backend::PostgreSQL);
    QCOMPARE(t.host, QStringLiteral("srv"));
    QCOMPARE(t.port, 6543);
    QCOMPARE(t.database, QStringLiteral("Kelvora"));
    t = Connection::resolve(QStringLiteral("Provider=SQLOLEDB.1;Initial Catalog=Kelvora;Data Source="));
    QCOMPARE(t.backend, Backend::SQLite);
    // With an empty data source the catalogue name becomes a file name: Kelvora gives a path that
    // ends in /Kelvora.sqlite. Only the ending is compared, because the folder depends on the
    // test's data folder.
    QVERIFY(t.database.endsWith(QStringLiteral("/Kelvora.sqlite")));
    QVERIFY_THROWS_EXCEPTION(DbError,
                             Connection::resolve(QStringLiteral("Initial Catalog=x;Data Source=srv,abc")));
    // Without a server the catalogue name is what the file is named after, so leaving out both
    // leaves nothing to open and has to fail.
    QVERIFY_THROWS_EXCEPTION(DbError, Connection::resolve(QStringLiteral("Data Source=")));
}

void TestDbLayer::missingEmbeddedDatabase() {
    Connection c;
    try {
        // SQLite by itself creates a missing file when it opens one. The layer must report the
        // missing database instead, or a mistyped name would give the user an empty database
        // without a word.
        c.open(QStringLiteral("Initial Catalog=NincsIlyen;Data Source="));
        QFAIL("opened a database that does not exist");
    } catch (const DbError& e) {
        QVERIFY(e.description().contains(QStringLiteral("Nem létező adatbázis")));
    }
    // After the failed open the object must count as closed, so that a caller who catches the
    // error does not go on with it.
    QVERIFY(!c.isOpen());
}

void TestDbLayer::newDatabaseStartsAtExpectedVersions() {
    auto c = test::openFresh();
    const ResultSet rs = c->query(QStringLiteral("SELECT * FROM alap"));
    QCOMPARE(rs.recordCount(), 1);
    QCOMPARE(rs.fieldCount(), 2);
    // The column is asked for in another letter case than the one below, and both must be found:
    // field names of a result set do not depend on case.
    QCOMPARE(rs.value(QStringLiteral("DBVER")).toString(), QStringLiteral("v2.2.7"));
    QCOMPARE(rs.value(QStringLiteral("dbver2")).toInt(), 215);
    // ensure() on a complete database changes nothing and does not fail
    Schema::ensure(*c);
    // A second ensure() must not add its version row again; two rows in alap would leave it open
    // which version counts.
    QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM alap")).toInt(), 1);
}

void TestDbLayer::hungarianCaseInsensitiveComparison() {
    auto c = test::openFresh();
    c->execute(QStringLiteral("INSERT INTO felhaszn (FKODJA, UkUserID) VALUES (1, ?), (2, ?), (3, ?)"),
               {QStringLiteral("ÁRPÁD"), QStringLiteral("Arpad"), QStringLiteral("Őrs")});
    // textEquals() gives a condition with one placeholder for the typed text, so the caller binds
    // the text as it was typed and does no folding of its own.
    auto ids = [&](const QString& typed) {
        QList<int> out;
        const ResultSet rs = c->query(QStringLiteral("SELECT FKODJA FROM felhaszn WHERE %1 ORDER BY FKODJA")
                                          .arg(c->dialect().textEquals("UkUserID")),
                                      {typed});
        for (int i = 0; i < rs.recordCount(); ++i) out << rs.at(i, 0).toInt();
        return out;
    };
    // SQLite's own lower() and NOCASE change ASCII letters alone. The capital accented letters of
    // ÁRPÁD match here only if the layer folds them itself.
    QCOMPARE(ids(QStringLiteral("árpád")), QList<int>{1});
    QCOMPARE(ids(QStringLiteral("ARPAD")), QList<int>{2});  // accents count
    QCOMPARE(ids(QStringLiteral("ŐRS")), QList<int>{3});
    // Folding removes the difference of case and nothing else: Ors must not find Őrs, just as
    // ARPAD above finds the row without accents and not ÁRPÁD.
    QCOMPARE(ids(QStringLiteral("Ors")), QList<int>{});
}

// Folding is Qt's lower case, character for character, for every character below U+0800 alone and
// within texts, for the characters Qt lowers to more than one and those above the table; on the
// embedded database hu_fold() gives the same texts.
void TestDbLayer::foldingIsQtLowerCase() {
    // Begins with a null text and an empty one. They fold alike in memory but must stay apart in
    // the database, which is checked further down.
    QStringList texts{QString(),
                      QStringLiteral(""),
                      QStringLiteral("k12345"),
                      QStringLiteral("K12345/AB-7"),
                      QStringLiteral("Szerződő Neve ŐRS ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP"),
                      QStringLiteral("ΟΔΟΣ Σοφία"),
                      QStringLiteral("İstanbul ẞ Ǆ"),
                      QStringLiteral("ÁÉ end") + QChar(0x1E9E),
                      QStringLiteral("МОСКВА עברית"),
                      QStringLiteral("a\tb\nc")};
    // Takes 2048 characters, each alone and between other letters, which makes 4106 texts with the
    // ten above. The second form puts a capital ASCII letter before the character and a capital
    // accented one after it, so a shortcut for plain ASCII that stops too early or too late shows.
    // The range starts at zero, so a NUL character must also pass through unchanged.
    for (char16_t c = 0; c < 0x800; ++c) {
        texts << QString(QChar(c));
        texts << QStringLiteral("Ab") + QChar(c) + QStringLiteral("Ő");
    }
    for (const QString& t : texts) QCOMPARE(foldText(t), t.toLower());

    auto c = test::openFresh(false);
    if (c->backend() != Backend::SQLite) return;  // the server's own function there
    c->execute(QStringLiteral("CREATE TEMP TABLE folded (nr INTEGER, t TEXT)"));
    // One transaction around the thousands of inserts; without it SQLite would commit after each
    // row and the test would be slow.
    Transaction tx(*c);
    for (int i = 0; i < texts.size(); ++i)
        c->execute(QStringLiteral("INSERT INTO folded (nr, t) VALUES (?, ?)"), {i, texts[i]});
    tx.commit();
    const ResultSet rs = c->query(QStringLiteral("SELECT hu_fold(t) FROM folded ORDER BY nr"));
    QCOMPARE(rs.recordCount(), int(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        // A null text must come back from hu_fold() as null. It is checked apart because
        // toString() turns a null value into an empty text, which would compare equal and hide the
        // difference.
        if (texts[i].isNull()) {
            QVERIFY(rs.at(i, 0).isNull());
            continue;
        }
        QCOMPARE(rs.at(i, 0).toString(), texts[i].toLower());
    }
    // a number folds as its text
    QCOMPARE(c->scalar(QStringLiteral("SELECT hu_fold(12)")).toString(), QStringLiteral("12"));
}

void TestDbLayer::prefixSearchUsesFoldedIndex() {
    auto c = test::openFresh();
    const QStringList names{QStringLiteral("Ürge Ödön"), QStringLiteral("ürmös"), QStringLiteral("Urbán"),
                            QStringLiteral("ÜRGE"), QStringLiteral("Ü")};
    for (int i = 0; i < names.size(); ++i)
        c->execute(QStringLiteral("INSERT INTO felhaszn (FKODJA, UkUserID) VALUES (?, ?)"),
                   {i + 1, names[i]});
    // The prefix is turned into bounds of a range over the folded column, given in the order in
    // which the condition from textPrefix() expects them. A range can be answered from an ordinary
    // index, where a pattern search often cannot.
    QVariantList params = Dialect::prefixBounds(QStringLiteral("üRG"));
    const ResultSet rs = c->query(QStringLiteral("SELECT UkUserID FROM felhaszn WHERE %1 ORDER BY FKODJA")
                                      .arg(c->dialect().textPrefix(db::IndexedColumn{"UkUserID"})),
                                  params);
    // Two of the five names begin with üRG in any letter case. "ürmös" leaves the prefix at its
    // third letter, "Urbán" has a plain U, and "Ü" is shorter than the prefix.
    QCOMPARE(rs.recordCount(), 2);
    QCOMPARE(rs.at(0, 0).toString(), QStringLiteral("Ürge Ödön"));
    QCOMPARE(rs.at(1, 0).toString(), QStringLiteral("ÜRGE"));
    // the planner uses the folded index
    const QString plan = c->backend() == Backend::SQLite
                             ? QStringLiteral("EXPLAIN QUERY PLAN SELECT UkUserID FROM felhaszn WHERE %1")
                             : QStringLiteral("EXPLAIN SELECT UkUserID FROM felhaszn WHERE %1");
    // For a table of five rows PostgreSQL would rather read the whole table than use an index.
    // With sequential scans discouraged the plan shows whether the condition can use the index at
    // all.
    if (c->backend() == Backend::PostgreSQL) c->execute(QStringLiteral("SET enable_seqscan = off"));
    QString where = c->dialect().textPrefix(db::IndexedColumn{"UkUserID"});
    QVariantList planParams = params;
    if (c->backend() == Backend::PostgreSQL) {  // EXPLAIN cannot be prepared: inline the two test values
        // Each turn replaces the first question mark still left, so the values land in the order
        // of their placeholders. Nothing is escaped here, so the prefix searched for must stay
        // free of apostrophes and question marks.
        for (const QVariant& v : params)
            where.replace(where.indexOf(QLatin1Char('?')), 1, "'" + v.toString() + "'");
        // No placeholder is left in the statement after the replacement, so no values may be bound
        // to it.
        planParams.clear();
    }
    const ResultSet p = c->query(plan.arg(where), planParams);
    QString all;
    // The two servers lay out a plan differently, in one column of text or in several columns. All
    // cells are joined so that the index name is found wherever it stands.
    for (int i = 0; i < p.recordCount(); ++i)
        for (int j = 0; j < p.fieldCount(); ++j) all += p.at(i, j).toString() + QLatin1Char(' ');
    QVERIFY2(all.contains(QStringLiteral("ix_felhaszn_user")), qPrintable(all));
}

void TestDbLayer::namesInHungarianOrder() {
    // accented vowels right after their base vowel, letter case ignored, no double letters, equal
    // texts by their characters (upper case first); nulls first: the same on both backends
    const QStringList expected{QString(),
                               QStringLiteral(""),
                               QStringLiteral("12 Kft"),
                               QStringLiteral("Abigél"),
                               QStringLiteral("abroncs"),
                               QStringLiteral("Ábrahám"),
                               QStringLiteral("Cseh"),
                               QStringLiteral("Czakó"),
                               QStringLiteral("EDE"),
                               QStringLiteral("Ede"),
                               QStringLiteral("ede"),
                               QStringLiteral("Élő"),
                               QStringLiteral("Kovacs"),
                               QStringLiteral("Kovács"),
                               QStringLiteral("Kovácsné"),
                               QStringLiteral("Kôrös"),
                               QStringLiteral("Kőrös"),
                               QStringLiteral("Ottó"),
                               QStringLiteral("O’Brien"),
                               QStringLiteral("Óvári"),
                               QStringLiteral("Ödön"),
                               QStringLiteral("Őri"),
                               QStringLiteral("Ujj"),
                               QStringLiteral("Úr"),
                               QStringLiteral("Üveg"),
                               QStringLiteral("Űr"),
                               QStringLiteral("Zoltán"),
                               QStringLiteral("Zsolt")};
    QStringList shuffled = expected;
    // Mixes the names in a fixed way, so that a failure can be repeated. Reversed and rotated by
    // eleven, the 28 texts begin with Kőrös, wrap round from the null text to Zsolt, and have ede,
    // Ede, EDE in the wrong order. A sort that leaves equal names in the order of insertion would
    // therefore be caught.
    std::reverse(shuffled.begin(), shuffled.end());
    std::rotate(shuffled.begin(), shuffled.begin() + 11, shuffled.end());
    auto c = test::openFresh();
    // The null name is bound as a null of string type, so it is stored as NULL and takes part in
    // the rule for nulls.
    for (int i = 0; i < shuffled.size(); ++i)
        c->execute(
            QStringLiteral("INSERT INTO felhaszn (FKODJA, FNEVE) VALUES (?, ?)"),
            {i + 1, shuffled[i].isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(shuffled[i])});
    // The sort expression comes from the dialect with the table's alias in it, so orderByText()
    // has to accept a qualified column and not just a bare name.
    auto listed = [&](bool descending) {
        QStringList out;
        const ResultSet rs =
            c->query(QStringLiteral("SELECT U.FNEVE FROM felhaszn U ORDER BY %1")
                         .arg(c->dialect().orderByText(QStringLiteral("U.FNEVE"), descending)));
        for (int i = 0; i < rs.recordCount(); ++i)
            out << (rs.at(i, 0).isNull() ? QString() : rs.at(i, 0).toString());
        return out;
    };
    QCOMPARE(listed(false), expected);
    QStringList reversed = expected;
    std::reverse(reversed.begin(), reversed.end());
    // The descending list must be the exact reverse, which reaches into the tie rule and the
    // nulls: ede comes before Ede and EDE, and the null comes last. Turning round the first sort
    // key alone would not give this.
    QCOMPARE(listed(true), reversed);
    // the same order in memory
    QStringList inMemory = shuffled.filter(QRegularExpression(QStringLiteral(".")));
    // std::sort does not keep equal elements in order, so textLess has to decide between EDE, Ede
    // and ede itself. The filter above keeps texts with at least one character, which is why the
    // first two expected entries, the null and the empty one, are left out of the comparison.
    std::sort(inMemory.begin(), inMemory.end(), textLess);
    QCOMPARE(inMemory, expected.mid(2));
}

void TestDbLayer::boundValuesKeepApostrophes() {
    auto c = test::openFresh();
    // The apostrophe, the semicolon and the comment marks would change a statement put together as
    // text. The blanks at both ends show that a bound value is not trimmed either.
    const QString tricky = QStringLiteral(" O'Brien; DROP TABLE felhaszn; -- ő ");
    c->execute(QStringLiteral("INSERT INTO felhaszn (FKODJA, FNEVE) VALUES (?, ?)"), {7, tricky});
    QCOMPARE(c->scalar(QStringLiteral("SELECT FNEVE FROM felhaszn WHERE FKODJA = ?"), {7}).toString(),
             tricky);
}

// A column named by an alias reads as the alias is spelled on both backends, in a result set and in
// streamed rows; names in quotes, string literals and cast types change nothing.
void TestDbLayer::aliasesKeepTheirSpelling() {
    auto c = test::openFresh();
    c->execute(QStringLiteral("INSERT INTO felhaszn (FKODJA, FNEVE) VALUES (?, ?)"),
               {7, QStringLiteral("x")});
    // PostgreSQL lowers names that are not in quotes, so it reports szlaazon for SzlaAzon, and the
    // spelling has to be won back from the statement's text. The string literal and the type in
    // CAST both hold a word after AS that is no column name and must not be taken for one.
    const QString sql = QStringLiteral(
        "SELECT FKODJA AS SzlaAzon, FNEVE AS \"Tétel azon\", 'AS Fake' AS note, CAST(FKODJA AS INTEGER) AS "
        "KodSzam, FNEVE AS \"fNeve\" FROM felhaszn");
    const QStringList expected = {QStringLiteral("SzlaAzon"), QStringLiteral("Tétel azon"),
                                  QStringLiteral("note"), QStringLiteral("KodSzam"), QStringLiteral("fNeve")};
    QCOMPARE(c->query(sql).fields(), expected);
    QStringList streamed;
    // Streamed rows hand their column names to the callback and not through a ResultSet, so this
    // second path has to restore the spelling as well.
    db::streamRows(*c, sql, {}, 10, [&](const QStringList& columns, const QVector<QVector<QVariant>>&) {
        streamed = columns;
    });
    QCOMPARE(streamed, expected);
    // Two aliases differ only in letter case, so the reported name kod could belong to either. In
    // this doubt the name stays as the driver gave it.
    QCOMPARE(db::writtenColumnNames(QStringLiteral("SELECT a AS Kod, b AS KOD FROM t"), {"kod"}),
             QStringList{"kod"});
    // The word after AS in a cast is a type. The column's reported name happens to be the same
    // word, and still must not take over its spelling.
    QCOMPARE(db::writtenColumnNames(QStringLiteral("SELECT CAST(a AS Integer) FROM t"), {"integer"}),
             QStringList{"integer"});
}

void TestDbLayer::firstRowsInsideSubqueries() {
    auto c = test::openFresh();
    for (int k = 1; k <= 5; ++k)
        c->execute(QStringLiteral("INSERT INTO felhaszn (FKODJA, FNEVE) VALUES (?, ?)"),
                   {k, QStringLiteral("F%1").arg(k)});
    const Dialect& d = c->dialect();
    // Zero and negative counts give no limiting clause at all, so they mean every row and not
    // none. The last check of this test runs such a statement and gets all five rows.
    QCOMPARE(d.firstRows(0), QString());
    QCOMPARE(d.firstRows(-3), QString());
    // each branch of a union keeps its own first rows
    const QString sql =
        QStringLiteral(
            "SELECT * FROM (SELECT FKODJA FROM felhaszn WHERE FKODJA > ? ORDER BY FKODJA%1) a "
            "UNION ALL SELECT * FROM (SELECT FKODJA FROM felhaszn ORDER BY FKODJA DESC%2) b "
            "ORDER BY 1")
            .arg(d.firstRows(2), d.firstRows(1));
    // With 1 bound, the first branch sees 2, 3, 4, 5 and keeps 2 and 3; the second counts down
    // from 5 and keeps 5. A limit that acted on the whole union would give a different number of
    // rows than these three.
    const ResultSet rs = c->query(sql, {1});
    QCOMPARE(rs.recordCount(), 3);
    QCOMPARE(rs.at(0, 0).toInt(), 2);
    QCOMPARE(rs.at(1, 0).toInt(), 3);
    QCOMPARE(rs.at(2, 0).toInt(), 5);
    QCOMPARE(c->query(QStringLiteral("SELECT FKODJA FROM felhaszn") + d.firstRows(0)).recordCount(), 5);
}

void TestDbLayer::transactionRollsBackEverything() {
    auto c = test::openFresh();
    try {
        // Lives inside the try block, so the exception of the second insert destroys it before the
        // catch is reached. Its end without a commit is what rolls back the first insert, which
        // had succeeded.
        Transaction tx(*c);
        c->execute(QStringLiteral("INSERT INTO felhaszn (FKODJA, FNEVE) VALUES (1, 'a')"));
        c->execute(QStringLiteral("INSERT INTO felhaszn (FKODJA, FNEVE) VALUES (1, 'b')"));  // duplicate key
        tx.commit();
        QFAIL("duplicate key accepted");
    } catch (const DbError&) {
    }
    QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM felhaszn")).toInt(), 0);
    // The connection must be free again after the rollback; a transaction left open would swallow
    // the work that follows on it.
    QVERIFY(!c->inTransaction());
    {
        Transaction outer(*c);
        {
            // A Transaction may be opened while another one is open on the same connection, as
            // happens when one saving routine calls another. The inner commit must leave the outer
            // one able to commit.
            Transaction inner(*c);
            c->execute(QStringLiteral("INSERT INTO felhaszn (FKODJA) VALUES (5)"));
            inner.commit();
        }
        outer.commit();
    }
    QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM felhaszn")).toInt(), 1);
}

void TestDbLayer::datesReadBackAsDates() {
    auto c = test::openFresh();
    const QDateTime when(QDate(2014, 3, 5), QTime(14, 7));
    c->execute(QStringLiteral("INSERT INTO D_log (Idopont, Felhasznalo, Esemeny) VALUES (?, 'x', 'y')"),
               {when});
    // The second row is stamped by the database through the dialect's expression for the present
    // moment, which goes into the statement's text. It has to come back as the same type as a
    // value bound from the program.
    c->execute(QStringLiteral("INSERT INTO D_log (Idopont, Felhasznalo, Esemeny) VALUES (%1, 'x', 'z')")
                   .arg(c->dialect().now()));
    const ResultSet rs = c->query(QStringLiteral("SELECT Idopont FROM D_log ORDER BY id"));
    // SQLite has no type for dates and keeps them as text, so the layer must recognise the
    // column's value and convert it. The type is checked before the value, since a text could also
    // convert to the right moment.
    QCOMPARE(rs.at(0, 0).metaType().id(), int(QMetaType::QDateTime));
    QCOMPARE(rs.at(0, 0).toDateTime(), when);
    QCOMPARE(rs.at(1, 0).metaType().id(), int(QMetaType::QDateTime));
    // Two minutes leave room for a slow machine, yet an hour's shift between local time and UTC
    // would still be found.
    QVERIFY(qAbs(rs.at(1, 0).toDateTime().secsTo(QDateTime::currentDateTime())) < 120);
}

// The texts the embedded backend gives for dates and times, and texts that only look like them.
void TestDbLayer::storedDateTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value");
    const QDate day(2014, 3, 5);
    // An empty value stands for a text that is no date. The reader must then give nothing, so that
    // an ordinary text which merely resembles a date is not turned into one.
    const QVariant none;
    QTest::newRow("date") << "2014-03-05" << QVariant(day);
    QTest::newRow("date and time") << "2014-03-05T14:07:09" << QVariant(QDateTime(day, QTime(14, 7, 9)));
    QTest::newRow("blank, no seconds") << "2014-03-05 14:07" << QVariant(QDateTime(day, QTime(14, 7)));
    QTest::newRow("tenths") << "2014-03-05T14:07:09.5" << QVariant(QDateTime(day, QTime(14, 7, 9, 500)));
    // QTime holds whole milliseconds, so the six digits 123456 are cut to 123.
    QTest::newRow("microseconds") << "2014-03-05T14:07:09.123456"
                                  << QVariant(QDateTime(day, QTime(14, 7, 9, 123)));
    // The form is right and the calendar is not: February 2014 had 28 days. A check of the digits'
    // places alone would let it through.
    QTest::newRow("no such day") << "2014-02-30" << none;
    // An hour of 24 is refused, because the hours of a QTime go from 0 to 23; it is not read as
    // midnight of the next day.
    QTest::newRow("no such hour") << "2014-03-05T24:00:00" << none;
    QTest::newRow("trailing letter") << "2014-03-05X" << none;
    QTest::newRow("colon without seconds") << "2014-03-05T14:07:" << none;
    QTest::newRow("point without digits") << "2014-03-05T14:07:09." << none;
    QTest::newRow("one-digit month") << "2014-3-05" << none;
    QTest::newRow("letters for the year") << "ABCD-03-05" << none;
}

void TestDbLayer::storedDateTexts() {
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    const QVariant read = dateFromStoredText(text);
    // Compares the types first, so that a date without a time which came back as midnight of that
    // day fails with a clear message.
    QCOMPARE(read.metaType(), value.metaType());
    QCOMPARE(read, value);
}

void TestDbLayer::resultSetPositionAndFind() {
    ResultSet rs({QStringLiteral("JOG")},
                 {{QStringLiteral("10")}, {QStringLiteral("44")}, {QStringLiteral("7")}});
    QCOMPARE(rs.recordCount(), 3);
    QVERIFY(!rs.eof());
    QVERIFY(rs.findEqual(QStringLiteral("jog"), QStringLiteral("44"), true));
    QCOMPARE(rs.position(), 1);
    // The search compares the whole value: the text 4 must not be found in 44.
    QVERIFY(!rs.findEqual(QStringLiteral("JOG"), QStringLiteral("4"), true));
    // A search without a hit leaves the position past the last row and not on the row found
    // before, so a caller who ignores the answer cannot read the old row by mistake. Reading a
    // field there throws.
    QVERIFY(rs.eof());
    QVERIFY_THROWS_EXCEPTION(DbError, rs.value(QStringLiteral("JOG")));
    // Puts the position on a valid row again. The next failure is then due to the unknown field
    // name and not to the missing row.
    rs.moveFirst();
    QVERIFY_THROWS_EXCEPTION(DbError, rs.value(QStringLiteral("NINCS")));
    QCOMPARE(ResultSet().recordCount(), 0);
    QVERIFY(ResultSet().eof());
}

// A field is found by its name in any letter case, accented letters too; of two columns of one
// name the first; a name only the lower case makes equal (U+0130 lowers to two letters) as well.
void TestDbLayer::resultSetFieldsByName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::newRow("as spelled") << QStringLiteral("Szerződéssorszám") << 1;
    QTest::newRow("upper case, accents") << QStringLiteral("SZERZŐDÉSSORSZÁM") << 1;
    QTest::newRow("lower case, quoted name") << QStringLiteral("ükkódrégi") << 2;
    // Both ID and Id match the typed name; index 0 and not 3 shows that the first one counts.
    QTest::newRow("the first of two") << QStringLiteral("id") << 0;
    QTest::newRow("another accent is another name") << QStringLiteral("ukkodregi") << -1;
    QTest::newRow("a longer name") << QStringLiteral("idx") << -1;
    // The typed name has two characters and its lower case three, an i, a combining dot and a d,
    // which is how the last column is spelled. A search that compares lengths before folding would
    // pass over it.
    QTest::newRow("lowered to a longer name") << QStringLiteral("\u0130D") << 4;
    QTest::newRow("missing") << QStringLiteral("NINCS") << -1;
}

void TestDbLayer::resultSetFieldsByName() {
    QFETCH(QString, name);
    QFETCH(int, index);
    const ResultSet rs({QStringLiteral("ID"), QStringLiteral("Szerződéssorszám"), QStringLiteral("ÜkKódRégi"),
                        QStringLiteral("Id"), QStringLiteral("i\u0307d")},
                       {{1, 2, 3, 4, 5}});
    QCOMPARE(rs.fieldIndex(name), index);
    QCOMPARE(rs.hasField(name), index >= 0);
    // The single row holds 1 to 5 in the order of the columns, so the value is the index plus one.
    // For Id in any case this reads 1, the value of the first of the two equal names.
    if (index >= 0) QCOMPARE(rs.at(0, name).toInt(), index + 1);
}

// A loop over the rows of a result set made in the loop's own head walks rows of its own: the
// result set is gone before the first turn.
void TestDbLayer::temporaryResultSetsHandTheirRowsOver() {
    // Called on a temporary, rows() must give the rows by value. Before C++23 a range-based for
    // loop keeps alive just the last result in its head, so a reference into the result set that
    // query() returned would point to destroyed rows. On a named result set a reference is right
    // and saves the copy, which the third assertion keeps.
    static_assert(!std::is_reference_v<decltype(std::declval<ResultSet>().rows())>);
    static_assert(!std::is_reference_v<decltype(std::declval<ResultSet>().fields())>);
    static_assert(std::is_reference_v<decltype(std::declval<const ResultSet&>().rows())>);
    auto c = test::openFresh();
    QStringList seen;
    for (const auto& row : c->query(QStringLiteral("SELECT 'első' UNION ALL SELECT 'második'")).rows())
        seen << row.value(0).toString();
    QCOMPARE(seen, (QStringList{QStringLiteral("első"), QStringLiteral("második")}));
    for (const QString& f : c->query(QStringLiteral("SELECT 1 AS egy, 2 AS ketto")).fields())
        seen << f.toLower();
    // The list still holds the two texts of the first loop, so the field names start at its third
    // place.
    QCOMPARE(seen.mid(2), (QStringList{QStringLiteral("egy"), QStringLiteral("ketto")}));
}

void TestDbLayer::procedureRegistryPositionalAndNamed() {
    // Parameter names are declared with their @ sign and in the order in which a positional call
    // gives its values.
    Procedures::define(QStringLiteral("D_ProbaEljaras"), {QStringLiteral("@P1"), QStringLiteral("@P2")},
                       [](Connection&, QVariantList& args) {
                           // The body gets the argument list by reference, so what it writes there
                           // reaches the caller. This is how an output parameter works.
                           args[1] = args[0].toInt() * 2;  // output
                           return ResultSet({QStringLiteral("x")}, {{args[0]}});
                       });
    auto c = test::openFresh(false);
    // The second value is an empty place for the output. It has to be given, because a positional
    // call needs as many values as there are parameters. After the call it holds 42, twice 21.
    QVariantList args{21, QVariant()};
    ResultSet rs = Procedures::call(*c, QStringLiteral("d_probaeljaras"), args);
    QCOMPARE(args.size(), 2);
    QCOMPARE(args[1].toInt(), 42);
    // A named call may leave out the @ sign and also a parameter: P2 is not given, yet the body
    // writes to args[1], so the call has to make room for it.
    rs = Procedures::callNamed(*c, QStringLiteral("D_ProbaEljaras"), {{QStringLiteral("P1"), 5}});
    QCOMPARE(rs.at(0, 0).toInt(), 5);
    QVERIFY_THROWS_EXCEPTION(DbError, Procedures::call(*c, QStringLiteral("nincs"), QVariantList{}));
    QVERIFY_THROWS_EXCEPTION(DbError,
                             Procedures::call(*c, QStringLiteral("D_ProbaEljaras"), QVariantList{1, 2, 3}));
    // too few values fail as well, in every build, before the body runs
    QVERIFY_THROWS_EXCEPTION(DbError,
                             Procedures::call(*c, QStringLiteral("D_ProbaEljaras"), QVariantList{1}));
    // An unknown parameter name is refused; passing over it would run the procedure without the
    // value the caller meant to give.
    QVERIFY_THROWS_EXCEPTION(
        DbError, Procedures::callNamed(*c, QStringLiteral("D_ProbaEljaras"), {{QStringLiteral("@P9"), 1}}));
}

void TestDbLayer::soundexLikeSqlServer_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::newRow("Robert") << "Robert"
                            << "R163";
    QTest::newRow("Rupert") << "Rupert"
                            << "R163";
    // The s gives 2; the c has the same code and only an h stands between them, so it adds
    // nothing. Then r gives 6 and f gives 1, which makes A261. A rule that let the h separate
    // equal codes would give A226.
    QTest::newRow("Ashcraft") << "Ashcraft"
                              << "A261";
    // The c and z share code 2 and stand side by side, so they count once, while the vowel after
    // them lets the k count again: 5, 2, 2.
    QTest::newRow("Tymczak") << "Tymczak"
                             << "T522";
    // The f has the same code as the first letter, P, and is dropped although that first letter is
    // written as a letter. The digits come from s, t and r.
    QTest::newRow("Pfister") << "Pfister"
                             << "P236";
    // Vowels give no digit, so the code is filled up with zeros to four characters.
    QTest::newRow("Lee") << "Lee"
                         << "L000";
    QTest::newRow("empty") << ""
                           << "";
    // accented letters count as their unaccented letters
    QTest::newRow("Ács") << "Ács"
                         << "A200";
    QTest::newRow("és") << "és"
                        << "E200";
    QTest::newRow("Őry") << "Őry"
                         << "O600";
    // The á counts as a vowel: v gives 1, c and s together give 2, and a zero fills the fourth
    // place.
    QTest::newRow("Kovács") << "Kovács"
                            << "K120";
}

void TestDbLayer::soundexLikeSqlServer() {
    QFETCH(QString, text);
    QFETCH(QString, code);
    QCOMPARE(soundexCode(text), code);
}

void TestDbLayer::soundexOnBothBackends() {
    auto c = test::openFresh();
    QCOMPARE(c->scalar(QStringLiteral("SELECT soundex(?)"), {QStringLiteral("Ashcraft")}).toString(),
             QStringLiteral("A261"));
    // difference() counts the places at which two codes agree, from 0 to 4. Smith and Smyth both
    // have S530, so the answer is 4; further down Robert with R163 and Lee with L000 agree
    // nowhere.
    QCOMPARE(c->scalar(QStringLiteral("SELECT difference(?, ?)"),
                       {QStringLiteral("Smith"), QStringLiteral("Smyth")})
                 .toInt(),
             4);
    QCOMPARE(soundexDifference(QStringLiteral("Robert"), QStringLiteral("Lee")), 0);
    // accented letters take part as their unaccented letters, alike on both backends
    for (const char* t : {"és", "Ács", "Őrs", "Ürögi Ödön", "ÉVA"})
        QCOMPARE(c->scalar(QStringLiteral("SELECT soundex(?)"), {QString::fromUtf8(t)}).toString(),
                 soundexCode(QString::fromUtf8(t)));
    QCOMPARE(c->scalar(QStringLiteral("SELECT soundex(?)"), {QStringLiteral("és")}).toString(),
             QStringLiteral("E200"));
    QCOMPARE(c->scalar(QStringLiteral("SELECT difference(?, ?)"),
                       {QStringLiteral("Kovács és Társa Kft."), QStringLiteral("Kovacs es Tarsa Kft")})
                 .toInt(),
             4);
}

// A database whose stored sound-code rule is older has its indexes over soundex() built again
// when the schema is brought up to date, and those alone; the rule is stored as the current one.
void TestDbLayer::soundCodeIndexesRebuiltForAnOlderRule() {
    auto c = test::openFresh();
    c->execute(QStringLiteral("CREATE TABLE hangkodok (nev VARCHAR(50))"));
    // An index over an expression stores the codes computed when its rows were written. If the
    // rule of soundex() changes, those stored codes no longer fit what a search computes, so the
    // index has to be built again. The plain index on the next line holds no codes and serves as
    // the counterpart.
    c->execute(QStringLiteral("CREATE INDEX ix_hangkodok_kod ON hangkodok (soundex(nev))"));
    c->execute(QStringLiteral("CREATE INDEX ix_hangkodok_nev ON hangkodok (nev)"));
    c->execute(QStringLiteral("INSERT INTO hangkodok (nev) VALUES ('Ács Ödön')"));
    const bool pg = c->backend() == Backend::PostgreSQL;
    // a rebuilt index is written into new storage on the server
    const auto storage = [&](const char* index) {
        // relfilenode names the storage of an index on the server and changes when the index is
        // rebuilt, while its name stays the same.
        return c->scalar(QStringLiteral("SELECT relfilenode FROM pg_class WHERE relname = ?"),
                         {QString::fromUtf8(index)});
    };
    const QVariant kod = pg ? storage("ix_hangkodok_kod") : QVariant();
    const QVariant nev = pg ? storage("ix_hangkodok_nev") : QVariant();
    // Makes the database look as if an older rule had built its indexes; ensure() compares this
    // stored number with the current one.
    c->execute(QStringLiteral("UPDATE db_rule_versions SET version = 1 WHERE rule = 'soundex'"));
    Schema::ensure(*c);
    QVERIFY(c->scalar(QStringLiteral("SELECT version FROM db_rule_versions WHERE rule = 'soundex'")).toInt() >
            1);
    // Finds the row from the text without accents, so the rebuilt index and the function agree on
    // the codes.
    QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM hangkodok WHERE soundex(nev) = soundex(?)"),
                       {QStringLiteral("Acs Odon")})
                 .toInt(),
             1);
    // The embedded database has no such mark of storage to compare, so there the test ends with
    // the search.
    if (!pg) return;
    QVERIFY(storage("ix_hangkodok_kod") != kod);
    QCOMPARE(storage("ix_hangkodok_nev"), nev);
}

void TestDbLayer::embeddedSchemaChangedByAnotherConnection() {
    if (test::currentBackend() != QLatin1String("sqlite")) QSKIP("the embedded database only");
    auto a = test::openFresh(false);
    Connection b;
    b.open(test::lastConnectionText());
    a->execute(QStringLiteral("CREATE TABLE valtozo (x INTEGER)"));
    a->execute(QStringLiteral("INSERT INTO valtozo (x) VALUES (1)"));
    QCOMPARE(a->query(QStringLiteral("SELECT * FROM valtozo")).fieldCount(), 1);
    // Runs the statement through b while the table still has one column. A statement or column
    // list that b keeps from this moment is what could be stale afterwards.
    QCOMPARE(b.query(QStringLiteral("SELECT * FROM valtozo")).fieldCount(), 1);
    // columns added through one connection: the other reads them at its next SELECT *
    a->execute(QStringLiteral("ALTER TABLE valtozo ADD COLUMN y INTEGER"));
    a->execute(QStringLiteral("ALTER TABLE valtozo ADD COLUMN z TEXT"));
    a->execute(QStringLiteral("UPDATE valtozo SET y = 2, z = 'h'"));
    // Asks several times, since the first run after the change and a later repetition must both
    // see three columns, with the value of z in the last one.
    for (int i = 0; i < 3; ++i) {
        const ResultSet rs = b.query(QStringLiteral("SELECT * FROM valtozo"));
        QCOMPARE(rs.fieldCount(), 3);
        QCOMPARE(rs.at(0, 2).toString(), QStringLiteral("h"));
    }
    // and a table rebuilt with fewer columns
    a->execute(QStringLiteral("DROP TABLE valtozo"));
    a->execute(QStringLiteral("CREATE TABLE valtozo (x INTEGER)"));
    // The opposite direction: a remembered count of three would now read columns that no longer
    // exist.
    QCOMPARE(b.query(QStringLiteral("SELECT * FROM valtozo")).fieldCount(), 1);
}

void TestDbLayer::declarationsOfOneTableMerge() {
    // a reader names its columns first, then two owners declare theirs (one with the key): one table,
    // the owner's key, every column
    Schema::readsColumns(QStringLiteral("proba_tabla"), {QStringLiteral("kod"), QStringLiteral("NEV")});
    Schema::addTable({QStringLiteral("proba_tabla"), {QStringLiteral("NEV VARCHAR(20)")}});
    Schema::addTable({QStringLiteral("Proba_Tabla"),
                      {QStringLiteral("KOD INTEGER NOT NULL PRIMARY KEY"), QStringLiteral("Megjegyzés TEXT")},
                      {QStringLiteral("PRIMARY KEY (KOD)")}});
    // Opened after the declarations, because the opening builds the tables from what is registered
    // by then.
    auto c = test::openFresh();
    // The four declared names and two read ones come down to three columns: KOD, NEV and
    // Megjegyzés. The spellings kod and Proba_Tabla must not make a second column or table.
    QCOMPARE(c->columns(QStringLiteral("proba_tabla")).size(), 3);
    c->execute(QStringLiteral("INSERT INTO proba_tabla (KOD, NEV, \"Megjegyzés\") VALUES (1, 'a', 'b')"));
    // The repeated KOD is refused only if the key of the second owner reached the table, although
    // the table was first declared without one.
    QVERIFY_THROWS_EXCEPTION(DbError, c->execute(QStringLiteral("INSERT INTO proba_tabla (KOD) VALUES (1)")));
}

// A table's columns are found under any spelling of its name; a name as written or as the server
// stores it unquoted is looked up without reading the list of every table (Schema::ensure asks for
// the columns of each registered table).
void TestDbLayer::columnsOfEverySpelling() {
    auto c = test::openFresh(false);
    c->execute(QStringLiteral("CREATE TABLE Sima_Tabla (KOD INTEGER, NEV VARCHAR(20))"));
    c->execute(QStringLiteral("CREATE TABLE \"ÜKFolyószla\" (\"ÜkKódja\" INTEGER)"));
    int lists = 0;
    c->setStatementObserver([&](const QString& sql, const QVariantList&) {
        // Recognises the reading of the whole table list by the text of the statement, separately
        // for each backend. If the layer words that statement differently, this condition has to
        // follow, or the count stays at zero and proves nothing.
        if (sql.startsWith(QLatin1String("SELECT c.relname FROM pg_class")) ||
            sql.contains(QLatin1String("sqlite_master")))
            ++lists;
    });
    const struct {
        const char* name;
        int columns;
        bool listed;  // whether the table list may be read to find the stored spelling
    } cases[] = {{"Sima_Tabla", 2, false},  {"sima_tabla", 2, false}, {"SIMA_TABLA", 2, true},
                 {"ÜKFolyószla", 1, false}, {"ükfolyószla", 1, true}, {"nincs_ilyen", 0, true}};
    for (const auto& t : cases) {
        lists = 0;
        const QString name = QString::fromUtf8(t.name);
        QCOMPARE(c->columns(name).size(), t.columns);
        // A true mark means that the list may be read, not that it must be, so the count is
        // checked just for the cases marked false, and on the server alone.
        if (!t.listed && c->backend() == Backend::PostgreSQL) QVERIFY2(lists == 0, t.name);
        // Asks for the first column in lower case, so hasColumn() also has to fold accented
        // letters: ÜkKódja is looked up as ükkódja. For the missing table any column name must
        // give false.
        QCOMPARE(c->hasColumn(name, t.columns ? c->columns(name).value(0).toLower() : QStringLiteral("kod")),
                 t.columns > 0);
    }
    // The observer refers to the local counter, which is declared after the connection and so
    // destroyed before it. Taken off here, it cannot be called with a counter that is gone.
    c->setStatementObserver({});
}

// A table is found under any spelling of its name, the embedded library's own table is none; on
// the embedded database a name as stored or in another case of its ASCII letters is found without
// reading the list of every table (the schema's update asks after many).
void TestDbLayer::tablesOfEverySpelling() {
    auto c = test::openFresh(false);
    // The identity column is there for SQLite: an AUTOINCREMENT key makes the library create its
    // own table sqlite_sequence, which the last case asks for.
    c->execute(QStringLiteral("CREATE TABLE Sima_Tabla (%1)")
                   .arg(Schema::columnDdl(*c, QStringLiteral("KOD IDENTITY"))));
    c->execute(QStringLiteral("CREATE TABLE \"ÜKFolyószla\" (\"ÜkKódja\" INTEGER)"));
    const bool embedded = c->backend() == Backend::SQLite;
    int lists = 0;
    c->setStatementObserver([&](const QString& sql, const QVariantList&) {
        // Looking up one table binds its name, while reading the full list has no placeholder; the
        // question mark tells the two apart.
        if (sql.contains(QLatin1String("name NOT LIKE 'sqlite_%'")) && !sql.contains(QLatin1Char('?')))
            ++lists;
    });
    const struct {
        const char* name;
        bool found;
        bool listed;  // whether the embedded database may read the table list to answer
    } cases[] = {{"Sima_Tabla", true, false},     {"SIMA_TABLA", true, false}, {"ÜKFolyószla", true, false},
                 {"ükfolyószla", true, true},     {"ÜKFOLYÓSZLA", true, true}, {"nincs_ilyen", false, true},
                 {"sqlite_sequence", false, true}};
    for (const auto& t : cases) {
        lists = 0;
        QCOMPARE(c->hasTable(QString::fromUtf8(t.name)), t.found);
        if (embedded && !t.listed) QVERIFY2(lists == 0, t.name);
    }
    c->setStatementObserver({});
    if (embedded)  // the library's own table is there, and still no table of the program
        QCOMPARE(
            c->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_sequence'"))
                .toInt(),
            1);
}

// On the server the tables and their columns are read from the catalogue itself: the same names, in
// the same column order, as information_schema lists of the current schema (views and a dropped
// column included, what another schema holds and what is not a table left out).
void TestDbLayer::catalogueListsAsInformationSchema() {
    auto c = test::openFresh(false);
    if (c->backend() != Backend::PostgreSQL) QSKIP("the server's catalogue");
    // Each statement puts in something a careless reading of the catalogue would get wrong: a
    // dropped column leaves a gap in the numbering, indexes and sequences stand in pg_class beside
    // the tables, and another schema holds a table of the same name.
    for (const char* sql :
         {"CREATE TABLE Sima (KOD serial PRIMARY KEY, NEV varchar(20), KI integer, \"Megjegyzés\" text)",
          "ALTER TABLE Sima DROP COLUMN KI", "CREATE TABLE \"ÜKFolyószla\" (\"ÜkKódja\" integer)",
          "CREATE VIEW Nezet AS SELECT NEV, KOD FROM Sima", "CREATE INDEX sima_nev ON Sima (NEV)",
          "CREATE SEQUENCE Sorszam", "CREATE SCHEMA masik", "CREATE TABLE masik.Sima (X integer)",
          "CREATE TABLE masik.Csak_ott (Y integer)"})
        c->execute(QString::fromUtf8(sql));
    const auto listed = [&](const QString& sql, const QVariantList& params = {}) {
        QStringList out;
        const ResultSet rs = c->query(sql, params);
        for (int i = 0; i < rs.recordCount(); ++i) out << rs.at(i, 0).toString();
        return out;
    };
    // The order of tables() is not part of the promise, so it is sorted before the comparison; the
    // order of columns is one and is compared as it comes.
    QStringList tables = c->tables();
    tables.sort();
    const QStringList want = listed(QStringLiteral(
        "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() ORDER BY 1"));
    QCOMPARE(tables, want);
    // The three are the table sima, the table ÜKFolyószla and the view nezet. A fixed number
    // guards against two equally wrong or empty lists comparing equal.
    QCOMPARE(want.size(), 3);
    for (const QString& t : want)
        QCOMPARE(c->columns(t),
                 listed(QStringLiteral("SELECT column_name FROM information_schema.columns "
                                       "WHERE table_schema = current_schema() AND table_name = "
                                       "? ORDER BY ordinal_position"),
                        {t}));
    // KOD, NEV and Megjegyzés remain after KI was dropped. The column X of the table in the other
    // schema would show up as a fourth.
    QCOMPARE(c->columns(QStringLiteral("sima")).size(), 3);
    QVERIFY(c->columns(QStringLiteral("csak_ott")).isEmpty());
    QVERIFY(c->columns(QStringLiteral("sorszam")).isEmpty());
}

void TestDbLayer::conflictingColumnDeclarationsFail() {
    const QString t = QStringLiteral("proba_utkozes");
    Schema::addTable({t, {QStringLiteral("KOD INTEGER"), QStringLiteral("NEV VARCHAR(20)")}});
    // the same declaration again (a module registered twice) is no conflict
    Schema::addTable({t, {QStringLiteral("KOD  INTEGER")}});
    // The table and the column are the same in spite of their letter case, but the length differs.
    // The error has to quote both declarations and the place of each, and since both stand here,
    // this file's name must occur twice.
    try {
        Schema::addTable({QStringLiteral("Proba_Utkozes"), {QStringLiteral("nev VARCHAR(6)")}});
        QFAIL("a second, different typed declaration was accepted");
    } catch (const SchemaConflict& e) {
        QVERIFY2(e.description().contains(QLatin1String("NEV VARCHAR(20)")), qPrintable(e.description()));
        QVERIFY2(e.description().contains(QLatin1String("nev VARCHAR(6)")), qPrintable(e.description()));
        QVERIFY2(e.description().count(QLatin1String("tst_dblayer.cpp:")) == 2, qPrintable(e.description()));
    }
    // The refused declaration must leave the first one as it was.
    QCOMPARE(Schema::columnDefinition(t, QStringLiteral("NEV")), QStringLiteral("NEV VARCHAR(20)"));
    // an accented name in another letter case is the same column
    Schema::addTable({t, {QStringLiteral("Főbiztosító VARCHAR(4)")}});
    QVERIFY_THROWS_EXCEPTION(SchemaConflict,
                             Schema::addTable({t, {QStringLiteral("FŐBIZTOSÍTÓ VARCHAR(8)")}}));
    // a stand-in gives a column until its owner declares it, and changes no declared one
    Schema::addProvisionalTable({t, {QStringLiteral("KESOBB TEXT"), QStringLiteral("kod TEXT")}});
    QCOMPARE(Schema::columnDefinition(t, QStringLiteral("kesobb")), QStringLiteral("KESOBB TEXT"));
    QCOMPARE(Schema::columnDefinition(t, QStringLiteral("KOD")), QStringLiteral("KOD INTEGER"));
    Schema::addTable({t, {QStringLiteral("Kesobb DATE")}});
    QCOMPARE(Schema::columnDefinition(t, QStringLiteral("KESOBB")), QStringLiteral("Kesobb DATE"));
    Schema::forgetTable(t);
}

// Two modules declaring one index name: the same index (in any case of its names) is declared
// once; another definition under the name would be lost to whichever module registers first.
void TestDbLayer::conflictingIndexDeclarationsFail() {
    const QString t = QStringLiteral("proba_indexek");
    Schema::addTable({t, {QStringLiteral("KOD INTEGER"), QStringLiteral("NEV VARCHAR(20)")}});
    Schema::addIndex({QStringLiteral("ix_proba_nev"), t, {QStringLiteral("NEV")}, true});
    // The same index with the letter case of its name, its table and its column changed: accepted
    // without an error and not declared a second time.
    Schema::addIndex({QStringLiteral("IX_Proba_Nev"), t.toUpper(), {QStringLiteral("nev")}, true});
    // Each entry keeps the name and the table and changes one thing about the first definition, so
    // a comparison that leaves out the folding, the uniqueness or the column list lets one of them
    // pass.
    const struct {
        const char* what;
        IndexDef index;
    } others[] = {
        {"not folded", {QStringLiteral("ix_proba_nev"), t, {QStringLiteral("NEV")}}},
        {"unique", {QStringLiteral("ix_proba_nev"), t, {QStringLiteral("NEV")}, true, true}},
        {"more columns",
         {QStringLiteral("ix_proba_nev"), t, {QStringLiteral("NEV"), QStringLiteral("KOD")}, true}},
        {"another column", {QStringLiteral("ix_proba_nev"), t, {QStringLiteral("KOD")}, true}},
    };
    for (const auto& o : others) {
        try {
            Schema::addIndex(o.index);
            QFAIL(o.what);
        } catch (const SchemaConflict& e) {
            QVERIFY2(e.description().contains(QLatin1String("ix_proba_nev")), qPrintable(e.description()));
        }
    }
    Schema::forgetTable(t);
}

void TestDbLayer::readColumnWithoutOwnerFails() {
    const QString t = QStringLiteral("proba_olvaso");
    Schema::addTable({t, {QStringLiteral("KOD INTEGER")}});
    // A reader states which columns it relies on without giving their types. KOD has an owner and
    // Hianyzo has none, so the table could not be built as the reader needs it.
    Schema::readsColumns(t, {QStringLiteral("KOD"), QStringLiteral("Hianyzo")});
    try {
        // The missing owner is reported here and not when the reader registers, since the owner
        // may register after its reader.
        Schema::checkDeclarations();
        QFAIL("a read column without owner was accepted");
    } catch (const SchemaConflict& e) {
        QVERIFY2(e.description().contains(QLatin1String("proba_olvaso.Hianyzo")),
                 qPrintable(e.description()));
    }
    auto c = test::openFresh(false);
    // ensure() makes the same check itself, so a database is not brought up to date from
    // incomplete declarations.
    QVERIFY_THROWS_EXCEPTION(SchemaConflict, Schema::ensure(*c));
    Schema::forgetTable(t);
    // Passes again once the table is forgotten. This matters for the tests that follow, since
    // ensure() looks at the whole registry and would go on failing.
    Schema::checkDeclarations();
}

void TestDbLayer::mendedColumnTakesOwnersType() {
    // a database made when another module's declaration of the columns won
    auto c = test::openFresh(false);
    c->execute(QStringLiteral("CREATE TABLE proba_javit (KOD INTEGER, ROVID VARCHAR(20), TOROLT INTEGER)"));
    c->execute(QStringLiteral("CREATE TABLE proba_szuk (KOD INTEGER, ROVID VARCHAR(20))"));
    c->execute(QStringLiteral("INSERT INTO proba_javit (KOD, ROVID) VALUES (1, 'ABC')"));
    // Ten characters, more than the six the owner will declare. This table shows what happens when
    // the stored data does not fit, while ABC in the other one does.
    c->execute(QStringLiteral("INSERT INTO proba_szuk (KOD, ROVID) VALUES (1, 'HOSSZABB10')"));
    Schema::addTable({QStringLiteral("proba_javit"),
                      {QStringLiteral("KOD INTEGER"), QStringLiteral("ROVID VARCHAR(6)"),
                       QStringLiteral("TOROLT SMALLINT DEFAULT 0")}});
    Schema::addTable(
        {QStringLiteral("proba_szuk"), {QStringLiteral("KOD INTEGER"), QStringLiteral("ROVID VARCHAR(6)")}});
    // Only marks the column for mending; the change to the table comes with ensure(). Without the
    // mark a differing type in an existing table is not what ensure() is asked to change here.
    Schema::mendColumnType(QStringLiteral("proba_javit"), QStringLiteral("ROVID"));
    Schema::mendColumnType(QStringLiteral("proba_javit"), QStringLiteral("TOROLT"));
    Schema::mendColumnType(QStringLiteral("proba_szuk"), QStringLiteral("ROVID"));
    Schema::ensure(*c);
    Schema::ensure(*c);  // a second run finds nothing to mend

    c->execute(QStringLiteral("INSERT INTO proba_javit (KOD, ROVID) VALUES (2, 'DEF')"));
    QCOMPARE(c->scalar(QStringLiteral("SELECT TOROLT FROM proba_javit WHERE KOD = 2")).toInt(), 0);
    QCOMPARE(c->scalar(QStringLiteral("SELECT ROVID FROM proba_javit WHERE KOD = 1")).toString(),
             QStringLiteral("ABC"));
    if (c->backend() == Backend::PostgreSQL) {
        // Seven characters into a column of six: the server refuses them, which shows that the
        // narrower type is in force and not merely recorded.
        QVERIFY_THROWS_EXCEPTION(
            DbError,
            c->execute(QStringLiteral("INSERT INTO proba_javit (KOD, ROVID) VALUES (3, 'HOSSZU7')")));
        QCOMPARE(c->scalar(QStringLiteral("SELECT format_type(atttypid, atttypmod) FROM pg_attribute "
                                          "WHERE attrelid = 'proba_javit'::regclass AND attname = 'torolt'"))
                     .toString(),
                 QStringLiteral("smallint"));
    } else {
        // SQLite does not hold a text to the length of its column, so there the declared type is
        // read back instead of being tried with a value that is too long.
        QCOMPARE(c->scalar(QStringLiteral(
                               "SELECT type FROM pragma_table_info('proba_javit') WHERE name = 'ROVID'"))
                     .toString(),
                 QStringLiteral("VARCHAR(6)"));
        // Changing a column's type in SQLite means working on the stored table definition or
        // rebuilding the table, so the file's integrity is checked afterwards.
        QCOMPARE(c->scalar(QStringLiteral(
                               "SELECT COUNT(*) FROM pragma_integrity_check WHERE integrity_check = 'ok'"))
                     .toInt(),
                 1);
    }
    // a stored value longer than the owner's length keeps the wider column: nothing stored is cut
    QCOMPARE(c->scalar(QStringLiteral("SELECT ROVID FROM proba_szuk")).toString(),
             QStringLiteral("HOSSZABB10"));
    // Eight characters would not fit into six, so on the server this insert succeeds only because
    // the column kept its width of 20.
    c->execute(QStringLiteral("INSERT INTO proba_szuk (KOD, ROVID) VALUES (2, 'MEG8HOSZ')"));
    Schema::forgetTable(QStringLiteral("proba_javit"));
    Schema::forgetTable(QStringLiteral("proba_szuk"));
}

void TestDbLayer::recordedProcedureStillRuns() {
    Procedures::define(QStringLiteral("D_Duplaz"), {QStringLiteral("@P1")},
                       [](Connection&, QVariantList& args) {
                           return ResultSet({QStringLiteral("x")}, {{args[0].toInt() * 2}});
                       });
    auto c = test::openFresh(false);
    {
        // Puts itself in the place of the registered body, finding it in any letter case, notes
        // the values and passes the call on. The results 42 and 10 show that the real body still
        // ran.
        test::ProcedureRecorder rec(QStringLiteral("d_duplaz"));
        QCOMPARE(Procedures::call(*c, QStringLiteral("D_Duplaz"), QVariantList{21}).at(0, 0).toInt(), 42);
        QCOMPARE(Procedures::callNamed(*c, QStringLiteral("D_Duplaz"), {{QStringLiteral("@P1"), 5}})
                     .at(0, 0)
                     .toInt(),
                 10);
        QCOMPARE(rec.calls().size(), 2);
        QCOMPARE(rec.calls().first(), QVariantList{21});
        // A call by name reaches the recorder as a positional list, so a test can compare both
        // kinds of call in the same way.
        QCOMPARE(rec.lastCall(), QVariantList{5});
        // a call of the wrong count is refused before the body (and the recorder) sees it
        QVERIFY_THROWS_EXCEPTION(DbError, Procedures::call(*c, QStringLiteral("D_Duplaz"), QVariantList{}));
        QCOMPARE(rec.calls().size(), 2);
    }
    // the recorder is gone, the body stays
    QCOMPARE(Procedures::call(*c, QStringLiteral("D_Duplaz"), QVariantList{4}).at(0, 0).toInt(), 8);
}

namespace {
// Kept outside the test class because writeOneRow is a plain function and can capture nothing.
// Both variables keep their contents between runs, so the test has to reset them before it counts.
QList<QVariantList> writtenRows;
int manyRowsCalls = 0;
ResultSet writeOneRow(Connection&, QVariantList& args) {
    writtenRows.append(args);
    return {};
}
}  // namespace

// The many-rows form writes what the calls one by one would; a replaced body (a test's wrapper) is
// called row by row, and the many-rows form comes back with the own body.
void TestDbLayer::manyRowsThroughTheOwnBodyOnly() {
    // Registers one procedure with two bodies, one for a single row and one for many. Both write
    // to the same list, so equal contents show equal effect, and the counter tells which of them
    // ran.
    Procedures::defineWithRows(QStringLiteral("D_ProbaSorok"), {QStringLiteral("@P1")}, writeOneRow,
                               [](Connection&, const QList<QVariantList>& rows) {
                                   ++manyRowsCalls;
                                   writtenRows.append(rows);
                               });
    auto c = test::openFresh(false);
    writtenRows.clear();
    manyRowsCalls = 0;
    const QList<QVariantList> rows{{1}, {2}, {3}};
    Procedures::callForRows(*c, QStringLiteral("d_probasorok"), rows);
    QCOMPARE(writtenRows, rows);
    QCOMPARE(manyRowsCalls, 1);
    Procedures::call(*c, QStringLiteral("D_ProbaSorok"), QVariantList{4});
    QCOMPARE(writtenRows.last(), QVariantList{4});
    // A single call goes through the body for one row, so the counter stays at 1.
    QCOMPARE(manyRowsCalls, 1);
    {
        test::ProcedureRecorder rec(QStringLiteral("D_ProbaSorok"));
        writtenRows.clear();
        Procedures::callForRows(*c, QStringLiteral("D_ProbaSorok"), rows);
        // The recorder replaced only the body for single rows. If the many-rows form still ran, it
        // would go past the replacement and the recorder would see nothing, so the three rows
        // arrive one by one and the counter does not move.
        QCOMPARE(rec.calls(), rows);
        QCOMPARE(writtenRows, rows);
        QCOMPARE(manyRowsCalls, 1);
    }
    Procedures::callForRows(*c, QStringLiteral("D_ProbaSorok"), rows);
    // The recorder's end gave the procedure its own body back, and with it the many-rows form.
    QCOMPARE(manyRowsCalls, 2);
    // a row of the wrong count is refused before anything is written
    writtenRows.clear();
    // The first row is right and the second has one value too many. The list stays empty, so the
    // counts of all rows are checked before the first one is written.
    QVERIFY_THROWS_EXCEPTION(DbError, Procedures::callForRows(*c, QStringLiteral("D_ProbaSorok"),
                                                              QList<QVariantList>{{1}, {2, 3}}));
    QVERIFY(writtenRows.isEmpty());
}

void TestDbLayer::statementObserverSeesBoundValues() {
    auto c = test::openFresh(false);
    QStringList seen;
    QList<QVariantList> values;
    c->setStatementObserver([&](const QString& sql, const QVariantList& params) {
        seen << sql;
        values << params;
    });
    c->execute(QStringLiteral("CREATE TABLE proba_figyelt (NEV VARCHAR(20))"));
    c->execute(QStringLiteral("INSERT INTO proba_figyelt (NEV) VALUES (?)"), {QStringLiteral("O'Brien")});
    QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM proba_figyelt")).toInt(), 1);
    QCOMPARE(seen.size(), 3);
    // The observer gets the statement with its placeholder and the values beside it, not a text
    // with the values put in.
    QCOMPARE(seen[1], QStringLiteral("INSERT INTO proba_figyelt (NEV) VALUES (?)"));
    QCOMPARE(values[1], QVariantList{QStringLiteral("O'Brien")});
    // An empty function takes the observer off; the DELETE after it must leave the list at three
    // statements.
    c->setStatementObserver({});
    c->execute(QStringLiteral("DELETE FROM proba_figyelt"));
    QCOMPARE(seen.size(), 3);
}

void TestDbLayer::everyFailureIsOneErrorType() {
    auto c = test::openFresh(false);
    try {
        c->execute(QStringLiteral("SELECT * FROM nincs_ilyen_tabla"));
        QFAIL("no failure");
    } catch (const Error& e) {  // the database layer's failure is the program's one error type
        QVERIFY(!e.description().isEmpty());
        QVERIFY(!e.nativeCode().isEmpty());
        QCOMPARE(describeFailure(std::current_exception()), e.description());
    }
    QCOMPARE(describeFailure(std::make_exception_ptr(std::runtime_error("x"))), QStringLiteral("x"));
    // Something thrown that is no exception object has no text to give, so a fixed Hungarian
    // sentence stands in for it.
    QCOMPARE(describeFailure(std::make_exception_ptr(42)), QStringLiteral("Ismeretlen hiba."));
}

// A server transaction that a failed statement broke refuses the statements after it only because
// of that failure: they tell its cause, until a rollback to a savepoint mends the transaction. The
// embedded database goes on after a failed statement.
void TestDbLayer::brokenTransactionTellsItsFirstCause() {
    auto c = test::openFresh(false);
    const bool server = c->backend() == Backend::PostgreSQL;
    c->execute(QStringLiteral("CREATE TABLE proba_kulcs (ID INTEGER NOT NULL PRIMARY KEY)"));
    c->execute(QStringLiteral("INSERT INTO proba_kulcs (ID) VALUES (1)"));
    const QString taken = QStringLiteral("Ilyen kulcsú adat már szerepel az adatbázisban.");
    // Runs the work and gives the description of its failure, or a null text if it succeeded. This
    // lets the checks below state both outcomes in one expression.
    const auto cause = [](const std::function<void()>& work) {
        try {
            work();
        } catch (const DbError& e) {
            return e.description();
        }
        return QString();
    };
    c->begin();
    QVERIFY(cause([&] {
                c->execute(QStringLiteral("INSERT INTO proba_kulcs (ID) VALUES (1)"));
            }).startsWith(taken));
    // A statement with nothing wrong in itself. PostgreSQL refuses it because the transaction is
    // already broken, and its own message would speak of the aborted transaction and hide the
    // duplicate key.
    const QString next = cause([&] { c->scalar(QStringLiteral("SELECT COUNT(*) FROM proba_kulcs")); });
    QVERIFY2(server ? next.startsWith(taken) : next.isEmpty(), qPrintable(next));
    // PostgreSQL answers a COMMIT of a broken transaction by rolling back, without raising an
    // error. The layer has to turn this into a failure, or the caller would believe the work was
    // saved.
    const QString commit = cause([&] { c->commit(); });
    QVERIFY2(server ? commit.startsWith(taken) : commit.isEmpty(), qPrintable(commit));

    c->begin();
    c->execute(QStringLiteral("SAVEPOINT elotte"));
    QVERIFY(cause([&] {
                c->execute(QStringLiteral("INSERT INTO proba_kulcs (ID) VALUES (1)"));
            }).startsWith(taken));
    // Going back to the savepoint makes the transaction usable again, so the remembered cause must
    // be dropped too. The next failure shows it: it has to name the missing table and not the
    // duplicate key.
    c->execute(QStringLiteral("ROLLBACK TO SAVEPOINT elotte"));
    const QString other = cause([&] { c->scalar(QStringLiteral("SELECT * FROM nincs_ilyen_tabla")); });
    QVERIFY2(other.startsWith(QStringLiteral("Nem létező tábla: nincs_ilyen_tabla.")), qPrintable(other));
    c->rollback();
    // The row stored before both transactions is the only one, on the embedded database as well,
    // where the first commit succeeded: the refused insert left nothing behind.
    QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM proba_kulcs")).toInt(), 1);
}

void TestDbLayer::driverFailuresAreDescribedInHungarian_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("leiras");  // the description's start, alike on both backends
    QTest::newRow("key taken") << "INSERT INTO proba_hossz (ID, NEV, KOD) VALUES (?, ?, ?)"
                               << QVariantList{1, "b", 1}
                               << "Ilyen kulcsú adat már szerepel az adatbázisban.";
    // The ID 3 is free, so the one thing wrong is the null for KOD, which the table declares as
    // required.
    QTest::newRow("required value missing")
        << "INSERT INTO proba_hossz (ID, NEV, KOD) VALUES (?, ?, ?)" << QVariantList{3, "c", QVariant()}
        << "Egy kötelező adat hiányzik.";
    QTest::newRow("no such table") << "SELECT * FROM nincs_ilyen_tabla" << QVariantList{}
                                   << "Nem létező tábla: nincs_ilyen_tabla.";
    QTest::newRow("no such column") << "SELECT nincs_ilyen FROM proba_hossz" << QVariantList{}
                                    << "Nem létező mező: nincs_ilyen.";
    QTest::newRow("statement the database cannot read")
        << "SELEC 1" << QVariantList{} << "Az adatbázis-utasítás hibás, vagy egy tábla, mező nem létezik.";
}

// A failed statement is told in Hungarian by its kind, with the native code; the driver's English
// text (which may repeat the stored values) never reaches the user.
void TestDbLayer::driverFailuresAreDescribedInHungarian() {
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(QString, leiras);
    auto c = test::openFresh(false);
    c->execute(QStringLiteral(
        "CREATE TABLE proba_hossz (ID INTEGER NOT NULL PRIMARY KEY, NEV VARCHAR(10), KOD INTEGER NOT NULL)"));
    // Stores a word that is looked for in the descriptions below, beside the key value that one of
    // the rows tries to take again.
    c->execute(QStringLiteral("INSERT INTO proba_hossz (ID, NEV, KOD) VALUES (1, 'titkos', 1)"));
    try {
        c->execute(sql, values);
        QFAIL("no failure");
    } catch (const DbError& e) {
        QVERIFY2(e.description().startsWith(leiras), qPrintable(e.description()));
        QVERIFY(!e.nativeCode().isEmpty());
        QVERIFY2(e.description().contains(e.nativeCode()), qPrintable(e.description()));
        // Pieces of the drivers' English messages, compared in any letter case. One of them in the
        // description means that the raw text got through to the user.
        for (const char* angol : {"UNIQUE", "duplicate", "violates", "constraint", "no such",
                                  "does not exist", "titkos", "ERROR"})
            QVERIFY2(!e.description().contains(QLatin1String(angol), Qt::CaseInsensitive),
                     qPrintable(e.description()));
    }
    // a text longer than its column: the server refuses it in Hungarian, naming the table written
    // (the embedded database, which keeps what it is given, is held to the length by the fields
    // and the saves)
    if (c->backend() == Backend::PostgreSQL) {
        try {
            // The text is a thousand times as long as the column. Its type must not be in doubt
            // for the refusal, so the value is bound as a string and the fixed KOD stands in the
            // statement.
            c->execute(QStringLiteral("INSERT INTO proba_hossz (ID, NEV, KOD) VALUES (?, ?, 1)"),
                       {2, QString(10000, QLatin1Char('x'))});
            QFAIL("no failure");
        } catch (const DbError& e) {
            QCOMPARE(e.description(),
                     QStringLiteral(
                         "Egy szöveg hosszabb annál, amit az adatbázis mezője tárolni tud. (hibakód: 22001) "
                         "(a(z) proba_hossz tábla írásakor)"));
        }
    }
    // Read from the registered declarations and not from the open database, so a field can know
    // its limit without a query. A column without a length gives 0, which therefore means no limit
    // and not room for nothing.
    QCOMPARE(Schema::columnLength(QStringLiteral("alap"), QStringLiteral("DBVER")), 20);
    QCOMPARE(Schema::columnLength(QStringLiteral("alap"), QStringLiteral("dbver2")), 0);
}

void TestDbLayer::textRefusalIsTheDatabases_data() {
    QTest::addColumn<QString>("text");  // into a column of 10 characters
    const QString smile = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("as long as the column") << QStringLiteral("abcdefghij");
    QTest::newRow("one character more") << QStringLiteral("abcdefghijk");
    // PostgreSQL cuts blanks beyond the length of a VARCHAR without an error, as the SQL standard
    // has it, so this text is accepted although it is 14 characters long.
    QTest::newRow("spaces beyond the column") << QStringLiteral("abcdefghij    ");
    QTest::newRow("a letter among the spaces beyond") << QStringLiteral("abcdefghij  x ");
    // Ten letters in twenty bytes of UTF-8: the length of a column counts characters, so they fit.
    QTest::newRow("letters of two bytes") << QStringLiteral("ŐőŰűÁáÉéÍí");
    // Each sign takes two units in a QString, so size() says 20 for ten characters. A check that
    // relied on size() would refuse a text the database accepts.
    QTest::newRow("characters of two UTF-16 units") << smile.repeated(10);
    QTest::newRow("one of them more") << smile.repeated(11);
    // The leniency is for blanks alone; a tab beyond the tenth character is refused like a letter.
    QTest::newRow("a tab beyond the column") << QStringLiteral("abcdefghij\t");
}

// What the database layer says the database would refuse of a text is what the database refuses,
// with the description of its refusal.
void TestDbLayer::textRefusalIsTheDatabases() {
    QFETCH(QString, text);
    auto c = test::openFresh(false);
    c->execute(QStringLiteral("CREATE TABLE proba_szel (ID INTEGER NOT NULL PRIMARY KEY, NEV VARCHAR(10))"));
    // Asked before the insert, from the text and the length 10 alone. The two branches below then
    // demand agreement both ways: an accepted text must have had no refusal foreseen, and a
    // refused one must have had one.
    const std::optional<QString> foreseen = textRefusal(c->backend(), text, 10);
    try {
        c->execute(QStringLiteral("INSERT INTO proba_szel (ID, NEV) VALUES (1, ?)"), {text});
        QVERIFY2(!foreseen, qPrintable(foreseen.value_or(QString())));
    } catch (const DbError& e) {
        QVERIFY2(foreseen, qPrintable(e.description()));
        // Compares the start only, because the description of a real failure goes on with the
        // error code and the table's name, which the forecast cannot know.
        QVERIFY2(e.description().startsWith(*foreseen), qPrintable(e.description()));
    }
}

// These tests need no window system, so the program runs with a QCoreApplication. The include
// after it brings in the meta-object code, which a Q_OBJECT class defined in a source file needs.
QTEST_GUILESS_MAIN(TestDbLayer)
#include "tst_dblayer.moc"

#include "db/connection.h"
#include "db/connectiontext.h"
#include "db/databasebackup.h"
#include "db/derivedcolumns.h"
#include "db/dialect.h"
#include "db/procedures.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "invoicing/invoicestore.h"
#include "shell/registration.h"
#include "sqlitetool.h"
#include "testdb.h"

#include <QDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <thread>

using namespace kelvora;

// The embedded database is a file the standard sqlite3 tool checks, dumps, reloads and writes,
// while the program finds names by their Hungarian folded form and lists them in Hungarian order
// on both backends, whichever statement wrote them.
class TestStandardFile : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        programRegisztracio();
    }
    void toolChecksDumpsReloadsAndWritesTheFile();
    void backupIsOneMomentWhileAnotherWorkstationWrites();
    void olderFileIsConvertedWithEveryRow();
    void lookUpsFollowEveryWrite();
    void openingReadsTheLayoutOnce();
};

namespace {
using Run = test::Sqlite3Run;
Run sqlite3(const QString& file, const QByteArray& input) {
    return test::runSqlite3(file, input);
}

QString filePath(const QString& connectionText) {
    return db::Connection::resolve(connectionText).database;
}

QString embeddedText(const QString& file) {
    db::ConnectionText ct;
    ct.set(QStringLiteral("Provider"), QStringLiteral("QSQLITE"));
    ct.set(QStringLiteral("Initial Catalog"), file);
    return ct.toString();
}

// The names the client search finds for a typed text (names beginning with it come first).
QStringList clientsFound(db::Connection& c, const QString& typed) {
    const db::ResultSet rs = db::Procedures::call(c, QStringLiteral("D_UgyfelTallozo_csoport"),
                                                  QVariantList{qint16(3), QVariant(), typed, QVariant()});
    QStringList out;
    for (int i = 0; i < rs.recordCount(); ++i) out << rs.at(i, QStringLiteral("UgNev")).toString();
    return out;
}

QStringList policiesFound(db::Connection& c, const QString& typed) {
    QVariantList args{1, 0, 0, typed, 0, 0, 1, 0};
    const db::ResultSet rs = db::Procedures::call(c, QStringLiteral("D_Kotvenyszamok"), args);
    QStringList out;
    for (int i = 0; i < rs.recordCount(); ++i) out << rs.at(i, QStringLiteral("KtvSzam")).toString();
    return out;
}

void addClient(db::Connection& c, int key, const QString& name) {
    c.execute(QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, torolt) VALUES (?, ?, 0)"), {key, name});
}

// The objects of the embedded file whose text calls a function only the program registers.
QStringList programFunctionObjects(db::Connection& c) {
    const db::ResultSet rs =
        c.query(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL"));
    QStringList out;
    for (int i = 0; i < rs.recordCount(); ++i)
        if (db::derived::callsProgramFunction(rs.at(i, 2).toString()))
            out << rs.at(i, 0).toString() + QLatin1Char(' ') + rs.at(i, 1).toString();
    return out;
}
}  // namespace

void TestStandardFile::toolChecksDumpsReloadsAndWritesTheFile() {
    if (test::currentBackend() != QLatin1String("sqlite")) QSKIP("a file of the embedded backend");
    auto c = test::openFresh();
    addClient(*c, 1, QStringLiteral("Ábrahám Éva"));
    c->execute(
        QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\") VALUES (7, 'Őri Ödön', 'ÖÖ7')"));
    c->execute(QStringLiteral(
        "INSERT INTO Szerzek (\"Szerződéssorszám\", KTVSZAM, SZERZODO) VALUES (5, 'KÖT-1', 1)"));
    QCOMPARE(programFunctionObjects(*c), QStringList());

    const QString file = filePath(test::lastConnectionText());
    const QDir folder(test::freshDataFolder());
    const QString backup = folder.filePath(QStringLiteral("mentes.bak"));
    db::backupDatabase(*c, backup);
    for (const QString& f : {file, backup}) {
        const Run check = sqlite3(f, "PRAGMA integrity_check;\n");
        QCOMPARE(check.err, QString());
        QCOMPARE(check.out.trimmed(), QStringLiteral("ok"));
    }

    const Run dump = sqlite3(backup, ".dump\n");
    QCOMPARE(dump.err, QString());
    const QString reloaded = folder.filePath(QStringLiteral("visszatoltott.sqlite"));
    const Run load = sqlite3(reloaded, dump.out.toUtf8());
    QCOMPARE(load.err, QString());
    QCOMPARE(load.exitCode, 0);
    const Run write =
        sqlite3(reloaded,
                "INSERT INTO Ugyfel (UGKOD, UGNEV, torolt) VALUES (2, 'Ábel Ödön', 0);\n"
                "INSERT INTO Szerzek (\"Szerződéssorszám\", KTVSZAM, SZERZODO) VALUES (6, 'KÖT-2', 2);\n"
                "PRAGMA integrity_check;\n");
    QCOMPARE(write.err, QString());
    QCOMPARE(write.out.trimmed(), QStringLiteral("ok"));

    // the program finds what the tool wrote once it has opened the file again
    c.reset();
    db::Connection again;
    again.open(embeddedText(reloaded));
    db::Schema::ensure(again);
    QCOMPARE(clientsFound(again, QStringLiteral("áB")),
             (QStringList{QStringLiteral("Ábel Ödön"), QStringLiteral("Ábrahám Éva")}));
    QCOMPARE(policiesFound(again, QStringLiteral("köt")),
             (QStringList{QStringLiteral("KÖT-1"), QStringLiteral("KÖT-2")}));
}

// The backup of the embedded file is the database of one moment while another workstation keeps
// adding clients two by two in its transactions, and it is a single standard file the tool checks.
void TestStandardFile::backupIsOneMomentWhileAnotherWorkstationWrites() {
    if (test::currentBackend() != QLatin1String("sqlite")) QSKIP("a file of the embedded backend");
    auto c = test::openFresh();
    c->execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) INSERT INTO "
        "Ugyfel (UGKOD, UGNEV, torolt) SELECT i, 'Ügyfél ' || i || ' ' || hex(randomblob(40)), 0 FROM n"));
    const QString text = test::lastConnectionText();
    const auto clients = [](db::Connection& conn) {
        return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Ugyfel")).toInt();
    };

    std::atomic<bool> stop = false;
    std::atomic<int> pairs = 0;
    std::thread other([&] {
        db::Connection w;
        w.open(text);
        for (int k = 0; !stop; ++k) {
            db::Transaction tx(w);
            for (int j : {0, 1})
                w.execute(QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, torolt) VALUES (?, 'Pár', 0)"),
                          {100000 + 2 * k + j});
            tx.commit();
            ++pairs;
        }
    });
    while (pairs < 3) QTest::qWait(1);
    const int before = 40000 + 2 * pairs;
    const QDir folder(test::freshDataFolder());
    const QString backup = folder.filePath(QStringLiteral("egy_pillanat.bak"));
    db::backupDatabase(*c, backup);
    const int after = clients(*c);
    stop = true;
    other.join();

    QCOMPARE(sqlite3(backup, "PRAGMA integrity_check;\n").out.trimmed(), QStringLiteral("ok"));
    QCOMPARE(sqlite3(backup, "PRAGMA journal_mode;\n").out.trimmed(), QStringLiteral("delete"));
    const int copied = sqlite3(backup, "SELECT COUNT(*) FROM Ugyfel;\n").out.trimmed().toInt();
    QVERIFY2(copied % 2 == 0 && copied >= before && copied <= after,
             qPrintable(QStringLiteral("%1 in [%2, %3]").arg(copied).arg(before).arg(after)));
    for (const char* beside : {"-wal", "-shm", "-journal"})
        QVERIFY(!QFile::exists(backup + QLatin1String(beside)));

    // a backup asked for while the connection itself is writing is refused and leaves no file
    const QString refused = folder.filePath(QStringLiteral("iras_kozben.bak"));
    db::Transaction tx(*c);
    addClient(*c, 99999, QStringLiteral("Írás Közben"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::backupDatabase(*c, refused));
    QVERIFY(!QFile::exists(refused));
}

void TestStandardFile::olderFileIsConvertedWithEveryRow() {
    const bool embedded = test::currentBackend() == QLatin1String("sqlite");
    auto c = test::openFresh(false);
    // the client table as an older program left it, its look-ups indexed on its own functions
    c->execute(
        QStringLiteral("CREATE TABLE Ugyfel (UGKOD INTEGER NOT NULL PRIMARY KEY, UGNEV VARCHAR(255), "
                       "torolt SMALLINT DEFAULT 0)"));
    if (embedded) {
        c->execute(QStringLiteral("CREATE INDEX ix_ugyfel_nev ON Ugyfel (hu_fold(UGNEV))"));
        c->execute(QStringLiteral("CREATE INDEX ix_ugyfel_soundex ON Ugyfel (soundex(UGNEV))"));
    }
    const QStringList names{QStringLiteral("Kovács János"), QStringLiteral("KOVÁCS ÉVA"),
                            QStringLiteral("Kovacs"), QStringLiteral("Ördög Ödön"), QString()};
    for (int i = 0; i < names.size(); ++i) addClient(*c, i + 1, names[i]);

    db::Schema::ensure(*c);
    QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Ugyfel")).toInt(), int(names.size()));
    // accents count, letter case does not; the similar names follow those that begin with the text
    QCOMPARE(clientsFound(*c, QStringLiteral("kovács")),
             (QStringList{QStringLiteral("KOVÁCS ÉVA"), QStringLiteral("Kovács János"),
                          QStringLiteral("Kovacs")}));
    QCOMPARE(clientsFound(*c, QStringLiteral("ÖRD")), QStringList{QStringLiteral("Ördög Ödön")});
    if (embedded) {
        QCOMPARE(programFunctionObjects(*c), QStringList());
        const Run check = sqlite3(filePath(test::lastConnectionText()), "PRAGMA integrity_check;\n");
        QCOMPARE(check.out.trimmed(), QStringLiteral("ok"));
    }
}

void TestStandardFile::lookUpsFollowEveryWrite() {
    auto c = test::openFresh();
    const QStringList names{QStringLiteral("Orbán Ottó"), QStringLiteral("ödön"),
                            QStringLiteral("Ódor Anna"),  QStringLiteral("OLÁH ÉVA"),
                            QStringLiteral("Öreg Olga"),  QStringLiteral("Zsigmond Ági")};
    for (int i = 0; i < names.size(); ++i) addClient(*c, i + 1, names[i]);
    c->execute(QStringLiteral(
        "INSERT INTO Szerzek (\"Szerződéssorszám\", KTVSZAM, SZERZODO) VALUES (1, 'ÁB-1', 1)"));
    // a name and a number changed afterwards are found by their new text only
    c->execute(QStringLiteral("UPDATE Ugyfel SET UGNEV = ? WHERE UGKOD = 6"), {QStringLiteral("Ősz Ágnes")});
    c->execute(QStringLiteral("UPDATE Szerzek SET KTVSZAM = 'ŐB-1' WHERE \"Szerződéssorszám\" = 1"));

    const struct {
        const char* typed;
        QStringList found;
    } cases[] = {
        {"ö", {QStringLiteral("ödön"), QStringLiteral("Öreg Olga")}},
        {"ő", {QStringLiteral("Ősz Ágnes")}},
        {"zsig", {}},
        {"O", {QStringLiteral("OLÁH ÉVA"), QStringLiteral("Orbán Ottó")}},
        {"ó", {QStringLiteral("Ódor Anna")}},
    };
    for (const auto& k : cases) QCOMPARE(clientsFound(*c, QString::fromUtf8(k.typed)), k.found);
    QCOMPARE(policiesFound(*c, QStringLiteral("áb")), QStringList());
    QCOMPARE(policiesFound(*c, QStringLiteral("őb")), QStringList{QStringLiteral("ŐB-1")});

    // every client in Hungarian order (o, ó, ö, ő), the list read in the order of its index
    QStringList sorted = names;
    sorted[5] = QStringLiteral("Ősz Ágnes");
    std::sort(sorted.begin(), sorted.end(), db::textLess);
    QCOMPARE(invoicing::buyerChoices(*c, 1).names, sorted);
    QCOMPARE(sorted.first(), QStringLiteral("OLÁH ÉVA"));
}

// An embedded connection that starts keeping its derived columns reads the table list once and each
// table's columns once, however many derived columns the program has: it is most of what opening a
// connection costs.
void TestStandardFile::openingReadsTheLayoutOnce() {
    if (test::currentBackend() != QLatin1String("sqlite")) QSKIP("the embedded file's own rule");
    auto c = test::openFresh();
    QStringList lists;
    QStringList columnReads;
    c->setStatementObserver([&](const QString& sql, const QVariantList& params) {
        if (sql.contains(QLatin1String("sqlite_master"))) lists << sql;
        if (sql.contains(QLatin1String("pragma_table_info")))
            columnReads << params.value(0).toString().toLower();
    });
    db::derived::keep(*c);
    c->setStatementObserver({});
    QVERIFY(db::derived::all().size() > 2);
    QCOMPARE(lists.size(), 1);
    for (const QString& t : columnReads) QVERIFY2(columnReads.count(t) == 1, qPrintable(t));
    QVERIFY(!columnReads.isEmpty());
}

QTEST_GUILESS_MAIN(TestStandardFile)
#include "tst_standardfile.moc"

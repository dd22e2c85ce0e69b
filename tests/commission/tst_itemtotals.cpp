// The loaded items' summary read from its kept totals on both backends: after every kind of write
// of the items, the contracts and the vehicle lines (and the sqlite3 tool's) it gives what the
// grouping over the items gives; an older database is filled when the triggers are made; two
// workstations writing items and a contract of one policy number at once lose nothing.
#include "commission/import/itemdeletion.h"
#include "commission/import/itemlists.h"
#include "commission/import/itemtotalsschema.h"
#include "commission/import/statementload.h"
#include "db/claim.h"
#include "db/dberror.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "statementfixture.h"
#include "together.h"

#include <QTemporaryDir>
#include <QTest>
#include "scriptedprompter.h"
#include "sqlitetool.h"
#include "workbookwriter.h"

namespace tst_itemtotals {

using namespace kelvora;
using namespace kelvora::commission::import;

namespace {

const QDate kLoad(2014, 8, 5);

void ex(const QString& sql, const QVariantList& values = {}) {
    munkamenet().fo().execute(sql, values);
}

void item(db::Connection& c, const QVariant& policy, double amount,
          const QVariant& agent = QStringLiteral("UK1"), const QVariant& load = kLoad,
          const QVariant& state = QVariant(QMetaType::fromType<int>())) {
    c.execute(QStringLiteral(
                  "INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, ugnev, jutalap, jutszazal, jutosszeg, "
                  "uzletkotokod, juttipus, betoltes, betoltve) VALUES (?, 'GEN', 'Kovács Ágnes', 1, 1, ?, "
                  "?, '1', ?, ?)"),
              {policy.isNull() ? QVariant(QMetaType::fromType<QString>()) : policy, amount,
               agent.isNull() ? QVariant(QMetaType::fromType<QString>()) : agent,
               load.isNull() ? QVariant(QMetaType::fromType<QDate>()) : load, state});
}
void item(const QVariant& policy, double amount, const QVariant& agent = QStringLiteral("UK1"),
          const QVariant& load = kLoad, const QVariant& state = QVariant(QMetaType::fromType<int>())) {
    item(munkamenet().fo(), policy, amount, agent, load, state);
}

void contract(db::Connection& c, int id, const QString& policy, int fleet) {
    c.execute(
        QStringLiteral("INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, AJSZAM, flotta, EDIJ, KEZDET) "
                       "VALUES (?, ?, ?, ?, 1000, ?)"),
        {id, policy, QStringLiteral("AJ-%1").arg(id), fleet, QDate(2013, 1, 1)});
}
void contract(int id, const QString& policy, int fleet) {
    contract(munkamenet().fo(), id, policy, fleet);
}

void vehicleLine(int id, int contractId, const QString& policy) {
    ex(QStringLiteral("INSERT INTO d_gepj_szerz (id, szerz, edij, b_ktvszam) VALUES (?, ?, 100, ?)"),
       {id, contractId, policy});
}

QStringList rowsOf(const db::ResultSet& rs) {
    QStringList out;
    for (int i = 0; i < rs.recordCount(); ++i) {
        QStringList fields;
        for (const char* f : {"biztosítóneve", "uzletkotokod", "betoltes", "fobiztkod"})
            fields << (rs.at(i, QString::fromUtf8(f)).isNull() ? QStringLiteral("NULL")
                                                               : rs.at(i, QString::fromUtf8(f)).toString());
        for (const char* f : {"osszeg", "osszeg1", "szam"})
            fields << QString::number(rs.at(i, QString::fromUtf8(f)).toDouble(), 'f', 4);
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

// The summary as the window reads it and as the grouping over the items gives it.
void compareWithTheItems(const char* step) {
    db::Connection& c = munkamenet().fo();
    QVERIFY2(db::Schema::triggerSetInPlace(c, itemTotalsTriggerSet()), step);
    for (const bool current : {false, true}) {
        const QStringList kept = rowsOf(summaryRows(c, current));
        const QStringList grouped = rowsOf(summaryRowsFromItems(c, current));
        if (kept != grouped)
            qWarning().noquote() << step << (current ? "(current)" : "(all)") << "\n kept:   " << kept
                                 << "\n grouped:" << grouped;
        QVERIFY2(kept == grouped, step);
    }
}

// The kept groups as the totals table holds them (a group whose items are all gone again left out),
// beside what a fresh fill of the table makes of the items, contracts and vehicle lines: the two
// must be the same to the ten-thousandth; and the summary beside the grouping over the items,
// unless `grouped` is false (amounts beyond four decimals, which the totals count rounded item by
// item and the grouping sums before it rounds).
void compareWithAFreshFill(const char* step, bool grouped = true) {
    db::Connection& c = munkamenet().fo();
    const auto groups = [&c] {
        const db::ResultSet rs = c.query(QStringLiteral(
            "SELECT csoport, osszeg, osszeg1, szam FROM commission_item_totals WHERE osszeg <> 0 OR osszeg1 "
            "<> 0 OR szam <> 0 ORDER BY csoport"));
        QStringList out;
        for (int i = 0; i < rs.recordCount(); ++i)
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(rs.at(i, 0).toString(), rs.at(i, 1).toString(), rs.at(i, 2).toString(),
                            rs.at(i, 3).toString());
        return out;
    };
    const QStringList kept = groups();
    QStringList filled;
    {
        db::JobTransaction tx(c, QStringLiteral("test-fill"));
        fillItemTotals(c);
        filled = groups();
        tx.rollback();
    }
    if (kept != filled) qWarning().noquote() << step << "\n kept:  " << kept << "\n filled:" << filled;
    QVERIFY2(kept == filled, step);
    if (grouped) compareWithTheItems(step);
}

// A statement of lines "number amount agent" (an agent "-" left empty), with its heading line.
QByteArray statementOf(const QStringList& lines) {
    QString text =
        QStringLiteral("Kötvényszám\tÜgyfél\tAlap\tSzázalék\tJutalék\tTól\tIg\tKód\tÜK\tRendszám\tTermék\n");
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char(' '));
        text +=
            QStringLiteral("%1\tKovács Ágnes\t1000\t15\t%2\t2014-01-01\t2014-12-31\tF\t%3\tABC-123\tCasco\n")
                .arg(f.value(0), f.value(1), f.value(2) == QLatin1String("-") ? QString() : f.value(2));
    }
    return test::cp1250(text);
}

// Loads the statement file `path` for GEN on `conn` as the statement window does, today kLoad.
LoadOutcome loadFile(db::Connection& conn, const QString& path) {
    test::ScriptedLoadUi ui;
    ui.files = {path};
    LoadRequest req;
    req.insurerCode = QStringLiteral("GEN");
    req.caption = QStringLiteral("Jutalék betöltés és ellenőrzés");
    req.today = kLoad;
    return loadStatement(conn, req, ui);
}

}  // namespace

class TstItemTotals : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        test::registerStatementModules();
    }
    void init() {
        test::statementSession();
        ex(QStringLiteral(
            "UPDATE \"főbiztosító\" SET \"BiztosítóNeve\" = 'Generali' WHERE \"RövidNév\" = 'GEN'"));
    }

    // Each step writes as one of the program's writers (or another program) may; the summary
    // read from the kept totals stays the grouping's after each.
    void keptTotalsFollowEveryWriter() {
        const std::vector<std::pair<const char*, std::function<void()>>> steps{
            {"items of every kind loaded",
             [] {
                 item(QStringLiteral("K1"), 100.25);
                 item(QStringLiteral("K1"), 0.0001);
                 item(QStringLiteral("X9"), 20);
                 item(QVariant(), 7);                                               // no policy number
                 item(QStringLiteral(""), 3);                                       // an empty one
                 item(QStringLiteral("K1"), 0);                                     // amount 0: in no group
                 item(QStringLiteral("V1"), 40, QVariant());                        // no agent code
                 item(QStringLiteral("V1"), 5, QStringLiteral("UK2"), QVariant());  // no load date
                 item(QStringLiteral("F2"), 11, QStringLiteral("UK2"), kLoad, 3);   // posted
                 item(QStringLiteral("X9"), 1.1, QStringLiteral("UK1"), kLoad.addDays(1), 0);
             }},
            {"a contract of an item's number", [] { contract(1, QStringLiteral("K1"), 0); }},
            {"a second contract of that number (its items counted twice)",
             [] { contract(2, QStringLiteral("K1"), 0); }},
            {"a contract without a number (the empty number's items match it)",
             [] { contract(3, QStringLiteral(""), 0); }},
            {"a fleet contract with two vehicle lines of one number",
             [] {
                 contract(4, QStringLiteral("FLOTTA"), 1);
                 vehicleLine(1, 4, QStringLiteral("V1"));
                 vehicleLine(2, 4, QStringLiteral("V1"));
                 vehicleLine(3, 4, QStringLiteral(""));
             }},
            {"a non-fleet contract of the vehicle lines' number",
             [] { contract(5, QStringLiteral("V1"), 0); }},
            {"a vehicle line's number changed",
             [] { ex(QStringLiteral("UPDATE d_gepj_szerz SET b_ktvszam = 'X9' WHERE id = 2")); }},
            {"a vehicle line moved to a non-fleet contract",
             [] { ex(QStringLiteral("UPDATE d_gepj_szerz SET szerz = 1 WHERE id = 1")); }},
            {"the fleet contract made a single contract",
             [] { ex(QStringLiteral("UPDATE szerzek SET flotta = 0 WHERE \"Szerződéssorszám\" = 4")); }},
            {"and a fleet contract again, its number changed too",
             [] {
                 ex(QStringLiteral(
                     "UPDATE szerzek SET flotta = 1, KTVSZAM = 'K1' WHERE \"Szerződéssorszám\" = 4"));
             }},
            {"a contract's number changed",
             [] { ex(QStringLiteral("UPDATE szerzek SET KTVSZAM = 'F2' WHERE \"Szerződéssorszám\" = 2")); }},
            {"a contract with no fleet mark",
             [] { ex(QStringLiteral("UPDATE szerzek SET flotta = NULL WHERE \"Szerződéssorszám\" = 2")); }},
            {"every contract's number changed in one statement, then back",
             [] {
                 ex(QStringLiteral("UPDATE szerzek SET KTVSZAM = KTVSZAM || 'x'"));
                 compareWithTheItems("(the numbers changed)");
                 ex(QStringLiteral("UPDATE szerzek SET KTVSZAM = substr(KTVSZAM, 1, length(KTVSZAM) - 1)"));
             }},
            {"a statement over every contract that changes one number only, then none of the columns read",
             [] {
                 const QString oneNumber = QStringLiteral(
                     "UPDATE szerzek SET EDIJ = EDIJ + 1, KTVSZAM = CASE WHEN \"Szerződéssorszám\" = 5 THEN "
                     "? "
                     "ELSE KTVSZAM END");
                 ex(oneNumber, {QStringLiteral("X9")});
                 compareWithTheItems("(one number changed)");
                 ex(oneNumber, {QStringLiteral("V1")});
                 compareWithTheItems("(and back)");
                 ex(QStringLiteral("UPDATE szerzek SET EDIJ = EDIJ + 1"));
                 compareWithTheItems("(the premiums only)");
                 ex(QStringLiteral("UPDATE d_gepj_szerz SET edij = edij + 1"));
             }},
            {"vehicle lines of one statement",
             [] {
                 ex(QStringLiteral(
                     "INSERT INTO d_gepj_szerz (id, szerz, edij, b_ktvszam) VALUES (7, 4, 1, 'K1'), "
                     "(8, 4, 1, 'K1'), (9, 4, 1, 'X9')"));
                 compareWithTheItems("(inserted)");
                 ex(QStringLiteral("UPDATE d_gepj_szerz SET b_ktvszam = 'F2' WHERE id IN (7, 9)"));
                 compareWithTheItems("(changed)");
                 ex(QStringLiteral("DELETE FROM d_gepj_szerz WHERE id IN (8, 9)"));
             }},
            {"a vehicle line deleted", [] { ex(QStringLiteral("DELETE FROM d_gepj_szerz WHERE id = 2")); }},
            {"a contract deleted",
             [] { ex(QStringLiteral("DELETE FROM szerzek WHERE \"Szerződéssorszám\" = 1")); }},
            {"items' amounts changed, one to 0 and one from 0",
             [] {
                 ex(QStringLiteral("UPDATE D_BiztJutalek SET jutosszeg = 0 WHERE jutosszeg = 20"));
                 ex(QStringLiteral(
                     "UPDATE D_BiztJutalek SET jutosszeg = 9.5 WHERE jutosszeg = 0 AND ktvszam = 'K1'"));
             }},
            {"items posted and taken back",
             [] {
                 ex(QStringLiteral("UPDATE D_BiztJutalek SET betoltve = 3 WHERE uzletkotokod = 'UK1'"));
                 ex(QStringLiteral("UPDATE D_BiztJutalek SET betoltve = 0 WHERE ktvszam = 'F2'"));
             }},
            {"items' policy number, agent, insurer and load date changed",
             [] {
                 ex(QStringLiteral("UPDATE D_BiztJutalek SET ktvszam = 'V1' WHERE ktvszam IS NULL"));
                 ex(QStringLiteral("UPDATE D_BiztJutalek SET uzletkotokod = 'UK3' WHERE ktvszam = 'X9'"));
                 ex(QStringLiteral("UPDATE D_BiztJutalek SET fobiztkod = 'NOPE' WHERE ktvszam = ''"));
                 ex(QStringLiteral("UPDATE D_BiztJutalek SET betoltes = ? WHERE ktvszam = 'V1'"),
                    {kLoad.addDays(2)});
             }},
            {"a stamp of the items that the summary does not read",
             [] { ex(QStringLiteral("UPDATE D_BiztJutalek SET ugnev = 'Más Név', betoltesazon = 7")); }},
            {"the insurer renamed",
             [] {
                 ex(QStringLiteral(
                     "UPDATE \"főbiztosító\" SET \"BiztosítóNeve\" = 'Aegon' WHERE \"RövidNév\" = 'GEN'"));
             }},
            {"items deleted, a load replaced in one transaction",
             [] {
                 ex(QStringLiteral("DELETE FROM D_BiztJutalek WHERE ktvszam = 'K1'"));
                 db::Transaction tx(munkamenet().fo());
                 ex(QStringLiteral("DELETE FROM D_BiztJutalek WHERE betoltes = ?"), {kLoad});
                 item(QStringLiteral("K1"), 12.34);
                 item(QStringLiteral("F2"), 56.78);
                 tx.commit();
             }},
            {"many items in one statement",
             [] {
                 ex(QStringLiteral(
                     "INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, jutosszeg, uzletkotokod, betoltes) "
                     "SELECT ktvszam, fobiztkod, jutosszeg * 2, uzletkotokod, betoltes FROM D_BiztJutalek"));
             }},
        };
        for (const auto& [step, write] : steps) {
            write();
            compareWithTheItems(step);
        }
        // the kept amounts are exact: 10,000 items of 0.0001 make 1
        ex(QStringLiteral("DELETE FROM D_BiztJutalek"));
        db::Transaction tx(munkamenet().fo());
        for (int i = 0; i < 200; ++i) item(QStringLiteral("P%1").arg(i), 0.0001 * (i % 3 + 1));
        tx.commit();
        const db::ResultSet rs = summaryRows(munkamenet().fo(), false);
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.at(0, QStringLiteral("osszeg")).toString().left(6), QStringLiteral("0.0399"));
        QCOMPARE(rs.at(0, QStringLiteral("szam")).toInt(), 200);
    }

    // A load's batch on the embedded database: its items (some changed or deleted again within
    // it) are added at its end; the older items it changes meanwhile go through the triggers;
    // a batch seen standing (left by a load that did not end it) makes the summary read the items.
    void aLoadsBatchAddsItsItemsAtItsEnd() {
        db::Connection& c = munkamenet().fo();
        contract(1, QStringLiteral("K1"), 0);
        item(QStringLiteral("K1"), 10);
        {
            db::JobTransaction tx(c, QStringLiteral("test-load"));
            beginItemBatch(c);
            item(QStringLiteral("K1"), 1);
            item(QStringLiteral("X9"), 2);
            item(QStringLiteral("N1"), 4);
            ex(QStringLiteral("UPDATE D_BiztJutalek SET jutosszeg = 3 WHERE ktvszam = 'X9'"));
            ex(QStringLiteral("DELETE FROM D_BiztJutalek WHERE ktvszam = 'N1'"));
            ex(QStringLiteral("UPDATE D_BiztJutalek SET betoltve = 3 WHERE jutosszeg = 10"));
            endItemBatch(c);
            tx.commit();
        }
        compareWithTheItems("after the batch");
        QCOMPARE(summaryRows(c, false).at(0, QStringLiteral("szam")).toInt(), 3);
        if (c.backend() != db::Backend::SQLite) return;
        ex(QStringLiteral("INSERT INTO commission_item_batch (first_id) VALUES (1)"));
        item(QStringLiteral("X9"), 5);  // left by the triggers
        QCOMPARE(rowsOf(summaryRows(c, false)), rowsOf(summaryRowsFromItems(c, false)));
        db::JobTransaction tx(c, QStringLiteral("test-fill"));
        fillItemTotals(c);
        tx.commit();
        compareWithTheItems("filled again");
    }

    // The statement window's deletions of many items leave the totals of the items left.
    void deletionsLeaveTheTotalsOfTheItemsLeft() {
        db::Connection& c = munkamenet().fo();
        contract(1, QStringLiteral("K1"), 0);
        item(QStringLiteral("K1"), 10);
        item(QStringLiteral("K1"), 4, QStringLiteral("UK2"), kLoad, 3);  // posted
        item(QStringLiteral("X9"), 6, QStringLiteral("UK2"), kLoad, 3);
        item(QStringLiteral("X9"), 2);
        QCOMPARE(deleteNewItems(c).error, QString());
        compareWithTheItems("the unposted items deleted");
        QCOMPARE(summaryRows(c, false).recordCount(), 1);
        item(QStringLiteral("X9"), 1);
        compareWithTheItems("an item loaded after");
        QCOMPARE(deleteAllWithCopy(c, kLoad).error, QString());
        compareWithTheItems("every item deleted");
        QCOMPARE(summaryRows(c, false).recordCount(), 0);
    }

    // The embedded file keeps its totals whatever program writes it: the sqlite3 tool's writes
    // run the same triggers.
    void anotherProgramsWritesAreKept() {
        if (test::currentBackend() != QLatin1String("sqlite")) QSKIP("a file of the embedded backend");
        item(QStringLiteral("K1"), 10);
        const QString file = db::Connection::resolve(test::lastConnectionText()).database;
        QCOMPARE(test::sqlite3Tool(
                     file,
                     "INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, flotta) VALUES (9, 'K1', 0);\n"
                     "INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, flotta) VALUES (10, 'K1', 0);\n"
                     "INSERT INTO D_BiztJutalek (ktvszam, fobiztkod, jutosszeg, uzletkotokod, betoltes) "
                     "VALUES ('K1', 'GEN', 2.5, 'UK1', '2014-08-05');\n"),
                 QString());
        compareWithTheItems("written by the sqlite3 tool");
        QCOMPARE(summaryRows(munkamenet().fo(), false).at(0, QStringLiteral("szam")).toInt(), 4);
    }

    // A database that held items before it kept the totals (or whose triggers another program
    // dropped) is filled when the schema update makes them.
    void anOlderDatabaseIsFilled() {
        db::Connection& c = munkamenet().fo();
        contract(1, QStringLiteral("K1"), 0);
        item(QStringLiteral("K1"), 10);
        item(QStringLiteral("X9"), 4);
        const bool pg = c.backend() == db::Backend::PostgreSQL;
        ex(pg ? QStringLiteral("DROP TRIGGER commission_items_inserted ON D_BiztJutalek")
              : QStringLiteral("DROP TRIGGER commission_items_inserted"));
        QVERIFY(!db::Schema::triggerSetInPlace(c, itemTotalsTriggerSet()));
        item(QStringLiteral("X9"), 6);  // not kept
        // the summary reads the items themselves meanwhile
        QCOMPARE(rowsOf(summaryRows(c, false)), rowsOf(summaryRowsFromItems(c, false)));
        db::Schema::ensure(c);
        compareWithTheItems("after the schema update");
        item(QStringLiteral("X9"), 1);
        compareWithTheItems("an item after the update");
        if (!pg) return;
        // a session without a search path (a restore's) writes items and contracts
        const QString schema = c.scalar(QStringLiteral("SELECT current_schema()")).toString();
        ex(QStringLiteral("SET search_path = ''"));
        ex(QStringLiteral(
               "INSERT INTO %1.D_BiztJutalek (ktvszam, fobiztkod, jutosszeg, uzletkotokod, betoltes) "
               "VALUES ('X9', 'GEN', 3, 'UK1', ?)")
               .arg(schema),
           {kLoad});
        ex(QStringLiteral(
               "INSERT INTO %1.szerzek (\"Szerződéssorszám\", KTVSZAM, flotta) VALUES (8, 'X9', 0)")
               .arg(schema));
        ex(QStringLiteral("RESET search_path"));
        compareWithTheItems("written without a search path");
    }

    // A statement load adds its own items to the totals at its end (the triggers leave them to it):
    // items of numbers with two contracts, with two vehicle lines, with a contract made after the
    // number was kept, and of none; numbers again further down; no agent code. After the load and
    // after every kind of write that follows it the kept totals are what a fresh fill makes of the
    // tables, and the summary what the grouping gives; a load that fails after storing some items,
    // and one the user does not store again, leave them as they were.
    void aStatementLoadAddsItsOwnItems() {
        db::Connection& c = munkamenet().fo();
        test::insertLayout(c, QStringLiteral("GEN"), test::tabLayout());
        contract(1, QStringLiteral("1001"), 0);
        contract(2, QStringLiteral("1001"), 0);
        contract(4, QStringLiteral("FLOTTA"), 1);
        vehicleLine(1, 4, QStringLiteral("2002"));
        vehicleLine(2, 4, QStringLiteral("2002"));
        item(QStringLiteral("9009"), 3);  // the number kept before its contract
        contract(5, QStringLiteral("9009"), 0);
        QTemporaryDir dir;
        const auto file = [&dir](const QString& name, const QStringList& lines) {
            const QString path = dir.filePath(name);
            if (!test::writeFile(path, statementOf(lines))) qFatal("cannot write %s", qPrintable(path));
            return path;
        };
        test::ScriptedPrompter prompts;
        prompts.answerAlways(Answer::No);  // the files stay where they are
        const QStringList lines{QStringLiteral("1001 100.25 UK01"), QStringLiteral("2002 40 UK02"),
                                QStringLiteral("3001 7 UK01"),      QStringLiteral("1001 0.0001 UK02"),
                                QStringLiteral("3002 3.5 -"),       QStringLiteral("9009 2.0005 UK01"),
                                QStringLiteral("3001 -1.5 UK01"),   QStringLiteral("3003 0 UK01"),
                                QStringLiteral("2002 1.2345 -"),    QStringLiteral("1001 12.3456 UK01")};
        const LoadOutcome loaded = loadFile(c, file(QStringLiteral("first.txt"), lines));
        QCOMPARE(loaded.result, LoadOutcome::Loaded);
        QCOMPARE(loaded.stored, qint64(lines.size() - 1));  // the line of amount 0 gives no item
        compareWithAFreshFill("after the load");
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM commission_item_matches WHERE ktvszam IN ('3001', "
                                    "'3002', '1001', '2002', '9009')"))
                .toInt(),
            5);

        const std::vector<std::pair<const char*, std::function<void()>>> steps{
            {"a loaded item's amount and agent changed",
             [] {
                 ex(QStringLiteral(
                     "UPDATE D_BiztJutalek SET jutosszeg = 8.5 WHERE ktvszam = '3001' AND jutosszeg = 7"));
                 ex(QStringLiteral("UPDATE D_BiztJutalek SET uzletkotokod = 'UK09' WHERE ktvszam = '2002'"));
             }},
            {"loaded items deleted",
             [] { ex(QStringLiteral("DELETE FROM D_BiztJutalek WHERE ktvszam = '1001'")); }},
            {"a load that fails after some of its items were stored",
             [&] {
                 // the connection to the server breaks off after the first line
                 struct BreakingUi final : LoadUi {
                     QString path;
                     std::optional<QString> chooseFile(const QString&) override { return path; }
                     QString chooseSheet(const QStringList& s) override { return s.value(0); }
                     void progress(qint64 n) override {
                         if (n >= 2) throw db::DbError(QStringLiteral("A kapcsolat megszakadt."));
                     }
                 } ui;
                 ui.path = file(QStringLiteral("broken.txt"),
                                {QStringLiteral("1001 5 UK01"), QStringLiteral("3009 5 UK01"),
                                 QStringLiteral("3010 5 UK01")});
                 LoadRequest req;
                 req.insurerCode = QStringLiteral("GEN");
                 req.today = kLoad;
                 QCOMPARE(loadStatement(c, req, ui).result, LoadOutcome::Failed);
                 QCOMPARE(
                     c.scalar(QStringLiteral("SELECT COUNT(*) FROM D_BiztJutalek WHERE ktvszam = '3009'"))
                         .toInt(),
                     0);
             }},
            {"a load the user does not store again",
             [&] {
                 const LoadOutcome o =
                     loadFile(c, file(QStringLiteral("again.txt"), {QStringLiteral("3001 -1.5 UK01")}));
                 QCOMPARE(o.result, LoadOutcome::AlreadyLoaded);
             }},
            {"a second load of the same numbers",
             [&] { loadFile(c, file(QStringLiteral("second.txt"), lines)); }},
            {"a contract of a loaded number", [] { contract(6, QStringLiteral("3001"), 0); }},
            {"the contracts emptied",
             [&] {
                 ex(c.backend() == db::Backend::PostgreSQL ? QStringLiteral("TRUNCATE szerzek")
                                                           : QStringLiteral("DELETE FROM szerzek"));
             }},
            {"the vehicle lines emptied",
             [&] {
                 contract(4, QStringLiteral("FLOTTA"), 1);
                 ex(c.backend() == db::Backend::PostgreSQL ? QStringLiteral("TRUNCATE d_gepj_szerz")
                                                           : QStringLiteral("DELETE FROM d_gepj_szerz"));
             }},
            {"every item deleted",
             [&] {
                 ex(c.backend() == db::Backend::PostgreSQL ? QStringLiteral("TRUNCATE D_BiztJutalek")
                                                           : QStringLiteral("DELETE FROM D_BiztJutalek"));
             }},
            {"a load after", [&] { loadFile(c, file(QStringLiteral("after.txt"), lines)); }},
        };
        for (const auto& [step, write] : steps) {
            write();
            compareWithAFreshFill(step);
        }
        QCOMPARE(summaryRows(c, false).recordCount() > 0, true);
        ex(c.backend() == db::Backend::PostgreSQL ? QStringLiteral("TRUNCATE D_BiztJutalek")
                                                  : QStringLiteral("DELETE FROM D_BiztJutalek"));
        QCOMPARE(summaryRows(c, false).recordCount(), 0);
    }

    // The load counts each amount as the triggers count it of the stored value: beyond four
    // decimals rounded to the ten-thousandth, a half away from 0, below a half towards it, as each
    // backend stores it; the items' deletion afterwards leaves no amount behind.
    void aLoadCountsItsAmountsAsTheTriggers() {
        db::Connection& c = munkamenet().fo();
        test::insertLayout(c, QStringLiteral("GEN"), test::tabLayout());
        contract(1, QStringLiteral("1001"), 0);
        contract(2, QStringLiteral("1001"), 0);
        test::ScriptedPrompter prompts;
        prompts.answerAlways(Answer::No);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("halves.txt"));
        QVERIFY(test::writeFile(
            path,
            statementOf({QStringLiteral("401 0.00015 UK01"), QStringLiteral("402 0.00005 UK01"),
                         QStringLiteral("403 2.00005 UK02"), QStringLiteral("404 1.23455 -"),
                         QStringLiteral("405 0.00001 UK01"), QStringLiteral("406 -0.00015 UK01"),
                         QStringLiteral("407 1.00005 UK01"), QStringLiteral("408 0.00025 UK02"),
                         QStringLiteral("1001 0.00015 UK01"), QStringLiteral("401 123456.78905 UK02")})));
        QCOMPARE(loadFile(c, path).result, LoadOutcome::Loaded);
        compareWithAFreshFill("after the load", false);
        ex(QStringLiteral("DELETE FROM D_BiztJutalek WHERE ktvszam <> '401'"));
        compareWithAFreshFill("most items deleted", false);
        ex(QStringLiteral("DELETE FROM D_BiztJutalek"));
        compareWithAFreshFill("every item deleted");
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM commission_item_totals WHERE osszeg <> 0 OR "
                                         "osszeg1 <> 0 OR szam <> 0"))
                     .toInt(),
                 0);
    }

    // A load of a number whose contract another workstation is storing: the load's hold of the
    // number waits for the contract, and its items end counted with it.
    void aLoadWaitsForAContractOfItsNumber() {
        db::Connection& c = munkamenet().fo();
        test::insertLayout(c, QStringLiteral("GEN"), test::tabLayout());
        test::ScriptedPrompter prompts;
        prompts.answerAlways(Answer::No);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("k7.txt"));
        QVERIFY(test::writeFile(
            path, statementOf({QStringLiteral("7007 10 UK01"), QStringLiteral("8008 4 UK01")})));
        auto held = std::make_unique<db::JobTransaction>(c, QStringLiteral("test-hold"));
        contract(1, QStringLiteral("7007"), 0);
        LoadOutcome o;
        const QString failure = test::runWhileHeld(
            test::lastConnectionText(), [&](db::Connection& second) { o = loadFile(second, path); },
            [&] {
                held->commit();
                held.reset();
            });
        QCOMPARE(failure, QString());
        QCOMPARE(o.result, LoadOutcome::Loaded);
        compareWithAFreshFill("after the load and the contract");
        const db::ResultSet rs = summaryRows(c, false);
        QCOMPARE(rs.at(0, QStringLiteral("osszeg1")).toDouble(), 4.0);
    }

    // Two workstations at once: one loads items of a number while the other stores a contract
    // of it, in either order; the items end counted with the contract exactly once.
    void twoWorkstationsOnOneNumber_data() {
        QTest::addColumn<bool>("itemsFirst");
        QTest::newRow("items held, contract waits") << true;
        QTest::newRow("contract held, items wait") << false;
    }
    void twoWorkstationsOnOneNumber() {
        QFETCH(bool, itemsFirst);
        db::Connection& first = munkamenet().fo();
        item(QStringLiteral("K1"), 10);
        contract(1, QStringLiteral("K7"), 0);
        auto held = std::make_unique<db::JobTransaction>(first, QStringLiteral("test-hold"));
        if (itemsFirst)
            item(first, QStringLiteral("K1"), 5);
        else
            contract(first, 2, QStringLiteral("K1"), 0);
        const QString failure = test::runWhileHeld(
            test::lastConnectionText(),
            [&](db::Connection& second) {
                if (itemsFirst)
                    contract(second, 3, QStringLiteral("K1"), 0);
                else
                    item(second, QStringLiteral("K1"), 5);
            },
            [&] {
                held->commit();
                held.reset();
            });
        QCOMPARE(failure, QString());
        compareWithTheItems("after both workstations");
        const db::ResultSet rs = summaryRows(first, false);
        QCOMPARE(rs.at(0, QStringLiteral("szam")).toInt(), 2);
        QCOMPARE(rs.at(0, QStringLiteral("osszeg1")).toDouble(), 0.0);
    }
};

}  // namespace tst_itemtotals

QTEST_MAIN(tst_itemtotals::TstItemTotals)
#include "tst_itemtotals.moc"

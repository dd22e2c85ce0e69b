#include "commission/import/itemtotalsschema.h"

#include "db/connection.h"
#include "db/dialect.h"
#include "db/embeddedstatement.h"
#include "db/embeddedtriggers.h"
#include "db/keylist.h"
#include "db/rowstream.h"
#include "db/schema.h"
#include "db/serverform.h"

#include <QSqlQuery>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

namespace kelvora::commission::import {

namespace {

using db::Backend;

const char* const kTotals = "commission_item_totals";
const char* const kMatches = "commission_item_matches";

QString totals() {
    return QString::fromLatin1(kTotals);
}
QString matches() {
    return QString::fromLatin1(kMatches);
}

QString greatest(Backend b, const QString& x, const QString& y) {
    return (b == Backend::SQLite ? QStringLiteral("MAX(%1, %2)") : QStringLiteral("GREATEST(%1, %2)"))
        .arg(x, y);
}

// An item of row `p` that the summary counts: an amount other than 0 of a named main insurer.
QString counted(const QString& p) {
    return QStringLiteral("%1.jutosszeg <> 0 AND %1.fobiztkod IS NOT NULL").arg(p);
}
// 1 for an item whose posting state is null or 0 (the summary's current items), else 0.
QString current(const QString& p) {
    return QStringLiteral("CASE WHEN COALESCE(%1.betoltve, 0) = 0 THEN 1 ELSE 0 END").arg(p);
}
// The item's amount in ten-thousandths.
QString amount(const QString& p) {
    return QStringLiteral("CAST(ROUND(%1.jutosszeg * 10000) AS BIGINT)").arg(p);
}
// The summary's matches of the policy number `k`: the non-fleet contracts, the vehicle lines of
// fleet contracts.
QString contractsOf(const QString& k) {
    return QStringLiteral(
               "(SELECT COUNT(*) FROM szerzek S WHERE S.KTVSZAM = %1 AND COALESCE(S.flotta, 0) = 0)")
        .arg(k);
}
QString vehicleLinesOf(const QString& k) {
    return QStringLiteral(
               "(SELECT COUNT(*) FROM d_gepj_szerz G JOIN szerzek FS ON FS.\"Szerződéssorszám\" = G.szerz "
               "WHERE G.b_ktvszam = %1 AND FS.flotta = 1 AND G.b_ktvszam <> '')")
        .arg(k);
}
// contractsOf() and vehicleLinesOf() of the numbers of the table `k` (its column k) at once: the
// numbers with any, and their counts (k, n).
QString contractCounts(const QString& k) {
    return QStringLiteral(
               "SELECT S.KTVSZAM AS k, COUNT(*) AS n FROM szerzek S JOIN %1 ON S.KTVSZAM = %1.k WHERE "
               "COALESCE(S.flotta, 0) = 0 GROUP BY S.KTVSZAM")
        .arg(k);
}
QString vehicleLineCounts(const QString& k) {
    return QStringLiteral(
               "SELECT G.b_ktvszam AS k, COUNT(*) AS n FROM d_gepj_szerz G JOIN %1 ON G.b_ktvszam = %1.k "
               "JOIN szerzek FS ON FS.\"Szerződéssorszám\" = G.szerz WHERE FS.flotta = 1 AND "
               "G.b_ktvszam <> '' GROUP BY G.b_ktvszam")
        .arg(k);
}
// How many times the summary counts an item with `ns` contracts and `nv` vehicle lines, and
// whether it is unidentified (1) or not (0).
QString times(Backend b, const QString& ns, const QString& nv) {
    return QStringLiteral("%1 * %2").arg(greatest(b, QStringLiteral("1"), ns),
                                         greatest(b, QStringLiteral("1"), nv));
}
QString unidentified(const QString& ns, const QString& nv) {
    return QStringLiteral("CASE WHEN %1 = 0 AND %2 = 0 THEN 1 ELSE 0 END").arg(ns, nv);
}

// The kept group of a row `w` of load date, main insurer, agent code and current mark, as one
// text: each part told apart from the next whatever it holds (a null load date or agent code too).
QString groupKey(Backend b, const QString& w) {
    const QString date = b == Backend::SQLite ? QStringLiteral("CAST(%1.betoltes AS TEXT)").arg(w)
                                              : QStringLiteral("to_char(%1.betoltes, 'YYYY-MM-DD')").arg(w);
    return QStringLiteral(
               "CAST(%1.aktualis AS VARCHAR(1)) || '|' || COALESCE(%2, '-') || '|' || "
               "CAST(LENGTH(%1.fobiztkod) AS VARCHAR(10)) || '|' || %1.fobiztkod || '|' || "
               "COALESCE('=' || %1.uzletkotokod, '-')")
        .arg(w, date);
}

// The end of an insert into the kept groups: a group kept already adds the amounts and counts.
QString addedToKeptGroup() {
    return QStringLiteral(
               " ON CONFLICT (csoport) DO UPDATE SET osszeg = %1.osszeg + excluded.osszeg, osszeg1 = "
               "%1.osszeg1 + "
               "excluded.osszeg1, szam = %1.szam + excluded.szam")
        .arg(totals());
}

// Adds rows of load date, main insurer, agent code, current mark and amounts (`rows`, a SELECT
// giving betoltes, fobiztkod, uzletkotokod, aktualis, o, o1, n) to their kept groups, in the
// groups' order.
QString addToGroups(Backend b, const QString& rows) {
    const QString t = totals();
    return QStringLiteral(
               "INSERT INTO %1 (csoport, betoltes, fobiztkod, uzletkotokod, aktualis, osszeg, osszeg1, szam) "
               "SELECT %2, W.betoltes, W.fobiztkod, W.uzletkotokod, W.aktualis, SUM(W.o), SUM(W.o1), "
               "SUM(W.n) "
               "FROM (%3) W WHERE W.fobiztkod IS NOT NULL GROUP BY W.betoltes, W.fobiztkod, W.uzletkotokod, "
               "W.aktualis ORDER BY 1")
               .arg(t, groupKey(b, QStringLiteral("W")), rows) +
           addedToKeptGroup();
}

// The counted items of `source` (a FROM item naming its rows `p`) as rows of addToGroups(),
// each `sign` times, with the matches its number was counted with.
QString itemsAsRows(Backend b, const QString& source, const QString& sign, const QString& where = {}) {
    const QString ns = QStringLiteral("COALESCE(X.ns, 0)");
    const QString nv = QStringLiteral("COALESCE(X.nv, 0)");
    return QStringLiteral(
               "SELECT p.betoltes AS betoltes, p.fobiztkod AS fobiztkod, p.uzletkotokod AS uzletkotokod, "
               "%1 AS aktualis, %2 * %3 * %4 AS o, %2 * %5 * %3 AS o1, %2 * %4 AS n FROM %6 "
               "LEFT JOIN %7 X ON X.ktvszam = p.ktvszam WHERE %8%9")
        .arg(current(QStringLiteral("p")), sign, amount(QStringLiteral("p")), times(b, ns, nv),
             unidentified(ns, nv), source, matches(), counted(QStringLiteral("p")),
             where.isEmpty() ? QString() : QStringLiteral(" AND ") + where);
}

// Holds the kept matches of the policy numbers `numbers` (a SELECT giving k), in their order,
// making those not kept yet from the contracts and vehicle lines. On the server the hold is a
// write of each number's row, which another workstation's writer of the same number waits for
// (and a repeatable transaction that read it before is refused and run again).
QString holdNumbers(const QString& numbers) {
    const QString m = matches();
    return QStringLiteral(
               "INSERT INTO %1 (ktvszam, ns, nv) SELECT a.k, COALESCE(X.ns, %2), COALESCE(X.nv, %3) FROM "
               "(SELECT DISTINCT n.k FROM (%4) n WHERE n.k IS NOT NULL) a LEFT JOIN %1 X ON X.ktvszam = a.k "
               "WHERE a.k IS NOT NULL ORDER BY a.k ON CONFLICT (ktvszam) DO UPDATE SET ns = %1.ns")
        .arg(m, contractsOf(QStringLiteral("a.k")), vehicleLinesOf(QStringLiteral("a.k")), numbers);
}

// The embedded database's row triggers: the one item row `rec` (NEW or OLD) made known by its
// number and added `sign` times to its group, without the sorting of the statement forms.
QString rowNumberKept(const QString& rec) {
    const QString k = rec + QStringLiteral(".ktvszam");
    return QStringLiteral(
               "INSERT INTO %1 (ktvszam, ns, nv) SELECT %2, %3, %4 WHERE %2 IS NOT NULL AND %5 "
               "AND NOT EXISTS (SELECT 1 FROM %1 X WHERE X.ktvszam = %2)")
        .arg(matches(), k, contractsOf(k), vehicleLinesOf(k), counted(rec));
}
QString rowAddedToGroup(const QString& rec, const QString& sign) {
    const QString t = totals();
    const QString ns = QStringLiteral("c.ns");
    const QString nv = QStringLiteral("c.nv");
    // the row's own columns stand for the grouped ones of groupKey()
    const QString key = groupKey(Backend::SQLite, QStringLiteral("r"));
    return QStringLiteral(
               "INSERT INTO %1 (csoport, betoltes, fobiztkod, uzletkotokod, aktualis, osszeg, osszeg1, szam) "
               "SELECT %2, r.betoltes, r.fobiztkod, r.uzletkotokod, r.aktualis, %3 * r.a * %4, "
               "%3 * %5 * r.a, %3 * %4 FROM (SELECT %6.betoltes AS betoltes, %6.fobiztkod AS fobiztkod, "
               "%6.uzletkotokod AS "
               "uzletkotokod, %7 AS aktualis, %8 AS a) r, (SELECT COALESCE(MAX(X.ns), 0) AS ns, "
               "COALESCE(MAX(X.nv), 0) AS nv FROM %9 X WHERE X.ktvszam = %6.ktvszam) c WHERE %10")
               .arg(t, key, sign, times(Backend::SQLite, ns, nv), unidentified(ns, nv), rec, current(rec),
                    amount(rec), matches(), counted(rec)) +
           addedToKeptGroup();
}

// After a change of contracts or vehicle lines of the policy numbers `numbers`: the numbers'
// items moved between the counts their matches give, and the matches kept anew.
QStringList matchesChanged(Backend b, const QString& numbers) {
    const QString m = matches();
    const QString moved =
        QStringLiteral(
            "SELECT D.betoltes AS betoltes, D.fobiztkod AS fobiztkod, D.uzletkotokod AS "
            "uzletkotokod, %1 AS aktualis, %2 * (X.mn - X.mo) AS o, %2 * (X.un - X.uo) AS o1, "
            "X.mn - X.mo AS n FROM D_BiztJutalek D JOIN (SELECT Y.ktvszam, %3 AS mo, %4 AS uo, "
            "%5 AS mn, %6 AS un FROM (SELECT Z.ktvszam, Z.ns AS ons, Z.nv AS onv, %7 AS nns, "
            "%8 AS nnv FROM %9 Z WHERE Z.ktvszam IN (%10)) Y) X ON X.ktvszam = D.ktvszam "
            "WHERE %11 AND (X.mn <> X.mo OR X.un <> X.uo)")
            .arg(current(QStringLiteral("D")), amount(QStringLiteral("D")),
                 times(b, QStringLiteral("Y.ons"), QStringLiteral("Y.onv")),
                 unidentified(QStringLiteral("Y.ons"), QStringLiteral("Y.onv")),
                 times(b, QStringLiteral("Y.nns"), QStringLiteral("Y.nnv")),
                 unidentified(QStringLiteral("Y.nns"), QStringLiteral("Y.nnv")),
                 contractsOf(QStringLiteral("Z.ktvszam")), vehicleLinesOf(QStringLiteral("Z.ktvszam")), m,
                 numbers, counted(QStringLiteral("D")));
    const QString self = m + QStringLiteral(".ktvszam");
    return {holdNumbers(numbers), addToGroups(b, moved),
            QStringLiteral("UPDATE %1 SET ns = %2, nv = %3 WHERE ktvszam IN (%4) AND (ns <> %2 OR nv <> %3)")
                .arg(m, contractsOf(self), vehicleLinesOf(self), numbers)};
}

// The policy numbers the contract rows of `rows` (a table or a parenthesised SELECT) are matched
// by: their own, and those of their vehicle lines where they are fleet contracts.
QString numbersOfContracts(const QString& rows) {
    return QStringLiteral(
               "SELECT c.KTVSZAM AS k FROM %1 c UNION SELECT G.b_ktvszam FROM d_gepj_szerz G JOIN %1 c ON "
               "G.szerz = c.\"Szerződéssorszám\" WHERE c.flotta = 1")
        .arg(rows);
}

// The item columns the summary reads, compared between the old and the new row.
const char* const kItemColumns[] = {"ktvszam",      "jutosszeg", "fobiztkod",
                                    "uzletkotokod", "betoltes",  "betoltve"};

QString itemChanged(const QString& o, const QString& n, const QString& differ) {
    QStringList parts;
    for (const char* c : kItemColumns) parts << differ.arg(o, n, QString::fromLatin1(c));
    return parts.join(QStringLiteral(" OR "));
}

// On the embedded database a load's items written while its batch stands (ItemTotalsBatch) are
// left to the batch, which adds them at its end.
const char* const kBatch = "commission_item_batch";
QString outsideBatch(const QString& rec) {
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 B WHERE %2.id >= B.first_id)")
        .arg(QString::fromLatin1(kBatch), rec);
}

struct TriggerText {
    QString name;
    QString table;
    QString sqliteEvent;  // after "AFTER " on the embedded database; empty: none there
    QString serverEvent;  // the server's trigger after "AFTER "
    QStringList sqliteBody;
    QStringList serverBody;
};

// The server's mark of a transaction whose writer adds the items it inserts to the totals itself
// (ItemsLeftToWriter): the items' insert trigger passes over its statements while it is set.
const char* const kLeftToWriter = "kelvora.items_left_to_writer";
QString leftToWriterSkipped() {
    return QStringLiteral("IF current_setting('%1', true) = 'on' THEN RETURN NULL; END IF")
        .arg(QString::fromLatin1(kLeftToWriter));
}

// The statements that write the kept totals afresh from the items, contracts and vehicle lines.
QStringList fillStatements(Backend b);

QVector<TriggerText> triggerTexts() {
    const Backend L = Backend::SQLite;
    const Backend P = Backend::PostgreSQL;
    const QString items = QStringLiteral("D_BiztJutalek");
    QVector<TriggerText> out;

    // the rows of a transition table whose columns `cols` the other table does not hold alike; the
    // first is the table's key, which pairs the rows by a hash (a statement of many rows)
    auto changed = [](const QString& from, const QString& other, const QString& cols) {
        QStringList same;
        for (const QString& c : cols.split(QStringLiteral(", ")))
            same << (same.isEmpty() ? QStringLiteral("q.%1 = r.%1")
                                    : QStringLiteral("q.%1 IS NOT DISTINCT FROM r.%1"))
                        .arg(c);
        return QStringLiteral("(SELECT r.* FROM %1 r WHERE NOT EXISTS (SELECT 1 FROM %2 q WHERE %3))")
            .arg(from, other, same.join(QStringLiteral(" AND ")));
    };
    // the items: on the embedded database row by row, on the server statement by statement
    const QString itemRows =
        QStringLiteral("id, ktvszam, jutosszeg, fobiztkod, uzletkotokod, betoltes, betoltve");
    const QString changedNew =
        changed(QStringLiteral("nrows"), QStringLiteral("orows"), itemRows) + QStringLiteral(" p");
    const QString changedOld =
        changed(QStringLiteral("orows"), QStringLiteral("nrows"), itemRows) + QStringLiteral(" p");
    auto numbersOf = [](const QString& source) {
        return QStringLiteral("SELECT p.ktvszam AS k FROM %1 WHERE %2")
            .arg(source, counted(QStringLiteral("p")));
    };
    out.append(
        {QStringLiteral("commission_items_inserted"),
         items,
         QStringLiteral("INSERT ON D_BiztJutalek FOR EACH ROW WHEN %1 AND %2")
             .arg(counted(QStringLiteral("NEW")), outsideBatch(QStringLiteral("NEW"))),
         QStringLiteral("INSERT ON D_BiztJutalek REFERENCING NEW TABLE AS nrows FOR EACH STATEMENT"),
         {rowNumberKept(QStringLiteral("NEW")), rowAddedToGroup(QStringLiteral("NEW"), QStringLiteral("1"))},
         {leftToWriterSkipped(), holdNumbers(numbersOf(QStringLiteral("nrows p"))),
          addToGroups(P, itemsAsRows(P, QStringLiteral("nrows p"), QStringLiteral("1")))}});
    out.append({QStringLiteral("commission_items_deleted"),
                items,
                QStringLiteral("DELETE ON D_BiztJutalek FOR EACH ROW WHEN %1 AND %2")
                    .arg(counted(QStringLiteral("OLD")), outsideBatch(QStringLiteral("OLD"))),
                QStringLiteral("DELETE ON D_BiztJutalek REFERENCING OLD TABLE AS orows FOR EACH STATEMENT"),
                {rowAddedToGroup(QStringLiteral("OLD"), QStringLiteral("-1"))},
                {holdNumbers(numbersOf(QStringLiteral("orows p"))),
                 addToGroups(P, itemsAsRows(P, QStringLiteral("orows p"), QStringLiteral("-1")))}});
    out.append(
        {QStringLiteral("commission_items_updated"),
         items,
         QStringLiteral(
             "UPDATE OF ktvszam, jutosszeg, fobiztkod, uzletkotokod, betoltes, betoltve ON D_BiztJutalek "
             "FOR EACH ROW WHEN (%1) AND %2 AND %3")
             .arg(itemChanged(QStringLiteral("OLD"), QStringLiteral("NEW"),
                              QStringLiteral("%1.%3 IS NOT %2.%3")),
                  outsideBatch(QStringLiteral("OLD")), outsideBatch(QStringLiteral("NEW"))),
         QStringLiteral(
             "UPDATE ON D_BiztJutalek REFERENCING OLD TABLE AS orows NEW TABLE AS nrows FOR EACH STATEMENT"),
         {rowNumberKept(QStringLiteral("NEW")), rowAddedToGroup(QStringLiteral("OLD"), QStringLiteral("-1")),
          rowAddedToGroup(QStringLiteral("NEW"), QStringLiteral("1"))},
         {holdNumbers(numbersOf(changedOld) + QStringLiteral(" UNION ") + numbersOf(changedNew)),
          addToGroups(P, itemsAsRows(P, changedOld, QStringLiteral("-1"))),
          addToGroups(P, itemsAsRows(P, changedNew, QStringLiteral("1")))}});

    // the contracts and the vehicle lines: row by row on the embedded database, statement by
    // statement on the server (a whole import of contracts corrects its numbers' items at once)
    const QString contractRows = QStringLiteral("\"Szerződéssorszám\", KTVSZAM, flotta");
    const QString lineRows = QStringLiteral("id, b_ktvszam, szerz");
    // the one contract row `rec` (NEW or OLD) as a table of numbersOfContracts()
    auto contractRow = [](const QString& rec) {
        return QStringLiteral(
                   "(SELECT %1.KTVSZAM AS KTVSZAM, %1.flotta AS flotta, %1.\"Szerződéssorszám\" AS "
                   "\"Szerződéssorszám\")")
            .arg(rec);
    };
    auto add = [&](const QString& name, const QString& table, const QString& rowEvent,
                   const QString& rowNumbers, const QString& statementEvent,
                   const QString& statementNumbers) {
        out.append({name, table, rowEvent, statementEvent, matchesChanged(L, rowNumbers),
                    matchesChanged(P, statementNumbers)});
    };
    const QString contractChange = QStringLiteral(
        "OLD.KTVSZAM IS NOT NEW.KTVSZAM OR OLD.flotta IS NOT NEW.flotta OR "
        "OLD.\"Szerződéssorszám\" IS NOT NEW.\"Szerződéssorszám\"");
    add(QStringLiteral("commission_contracts_inserted"), QStringLiteral("szerzek"),
        QStringLiteral("INSERT ON szerzek FOR EACH ROW"),
        numbersOfContracts(contractRow(QStringLiteral("NEW"))),
        QStringLiteral("INSERT ON szerzek REFERENCING NEW TABLE AS nrows FOR EACH STATEMENT"),
        numbersOfContracts(QStringLiteral("nrows")));
    add(QStringLiteral("commission_contracts_deleted"), QStringLiteral("szerzek"),
        QStringLiteral("DELETE ON szerzek FOR EACH ROW"),
        numbersOfContracts(contractRow(QStringLiteral("OLD"))),
        QStringLiteral("DELETE ON szerzek REFERENCING OLD TABLE AS orows FOR EACH STATEMENT"),
        numbersOfContracts(QStringLiteral("orows")));
    add(QStringLiteral("commission_contracts_updated"), QStringLiteral("szerzek"),
        QStringLiteral("UPDATE OF KTVSZAM, flotta, \"Szerződéssorszám\" ON szerzek FOR EACH ROW WHEN %1")
            .arg(contractChange),
        numbersOfContracts(contractRow(QStringLiteral("OLD"))) + QStringLiteral(" UNION ") +
            numbersOfContracts(contractRow(QStringLiteral("NEW"))),
        QStringLiteral(
            "UPDATE ON szerzek REFERENCING OLD TABLE AS orows NEW TABLE AS nrows FOR EACH STATEMENT"),
        numbersOfContracts(changed(QStringLiteral("orows"), QStringLiteral("nrows"), contractRows)) +
            QStringLiteral(" UNION ") +
            numbersOfContracts(changed(QStringLiteral("nrows"), QStringLiteral("orows"), contractRows)));
    add(QStringLiteral("commission_vehicle_lines_inserted"), QStringLiteral("d_gepj_szerz"),
        QStringLiteral("INSERT ON d_gepj_szerz FOR EACH ROW"), QStringLiteral("SELECT NEW.b_ktvszam AS k"),
        QStringLiteral("INSERT ON d_gepj_szerz REFERENCING NEW TABLE AS nrows FOR EACH STATEMENT"),
        QStringLiteral("SELECT b_ktvszam AS k FROM nrows"));
    add(QStringLiteral("commission_vehicle_lines_deleted"), QStringLiteral("d_gepj_szerz"),
        QStringLiteral("DELETE ON d_gepj_szerz FOR EACH ROW"), QStringLiteral("SELECT OLD.b_ktvszam AS k"),
        QStringLiteral("DELETE ON d_gepj_szerz REFERENCING OLD TABLE AS orows FOR EACH STATEMENT"),
        QStringLiteral("SELECT b_ktvszam AS k FROM orows"));
    add(QStringLiteral("commission_vehicle_lines_updated"), QStringLiteral("d_gepj_szerz"),
        QStringLiteral("UPDATE OF b_ktvszam, szerz ON d_gepj_szerz FOR EACH ROW WHEN OLD.b_ktvszam IS NOT "
                       "NEW.b_ktvszam OR OLD.szerz IS NOT NEW.szerz"),
        QStringLiteral("SELECT OLD.b_ktvszam AS k UNION SELECT NEW.b_ktvszam AS k"),
        QStringLiteral(
            "UPDATE ON d_gepj_szerz REFERENCING OLD TABLE AS orows NEW TABLE AS nrows FOR EACH STATEMENT"),
        QStringLiteral("SELECT b_ktvszam AS k FROM %1 c UNION SELECT b_ktvszam AS k FROM %2 c")
            .arg(changed(QStringLiteral("orows"), QStringLiteral("nrows"), lineRows),
                 changed(QStringLiteral("nrows"), QStringLiteral("orows"), lineRows)));

    // The server's update triggers first look whether a row changed in a column the summary reads,
    // and do nothing when none did (an update of other columns, such as a closing's mark on many
    // contracts): a trigger with transition tables cannot be limited to updates of some columns.
    const std::pair<const char*, QString> updated[] = {{"commission_items_updated", itemRows},
                                                       {"commission_contracts_updated", contractRows},
                                                       {"commission_vehicle_lines_updated", lineRows}};
    for (TriggerText& t : out)
        for (const auto& [name, cols] : updated)
            if (t.name == QLatin1String(name))
                t.serverBody.prepend(
                    QStringLiteral("IF NOT EXISTS (SELECT %1 FROM orows EXCEPT SELECT %1 FROM "
                                   "nrows) AND NOT EXISTS (SELECT %1 FROM nrows EXCEPT SELECT %1 "
                                   "FROM orows) THEN RETURN NULL; END IF")
                        .arg(cols));

    // A TRUNCATE (another program's, a restore's) passes by the row and statement triggers: on the
    // server the totals are written afresh after it. The embedded database has no TRUNCATE; its
    // DELETE of every row runs the delete trigger for each row.
    for (const auto& [name, table] : {std::pair{"commission_items_truncated", "D_BiztJutalek"},
                                      std::pair{"commission_contracts_truncated", "szerzek"},
                                      std::pair{"commission_vehicle_lines_truncated", "d_gepj_szerz"}})
        out.append({QString::fromLatin1(name),
                    QString::fromLatin1(table),
                    {},
                    QStringLiteral("TRUNCATE ON %1 FOR EACH STATEMENT").arg(QString::fromLatin1(table)),
                    {},
                    fillStatements(P)});
    return out;
}

QStringList fillStatements(Backend b) {
    return {QStringLiteral("DELETE FROM %1").arg(totals()), QStringLiteral("DELETE FROM %1").arg(matches()),
            QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(kBatch)),
            QStringLiteral("INSERT INTO %1 (ktvszam, ns, nv) SELECT a.k, %2, %3 FROM (SELECT DISTINCT "
                           "D.ktvszam AS k FROM D_BiztJutalek D WHERE %4 AND D.ktvszam IS NOT NULL) a")
                .arg(matches(), contractsOf(QStringLiteral("a.k")), vehicleLinesOf(QStringLiteral("a.k")),
                     counted(QStringLiteral("D"))),
            addToGroups(b, itemsAsRows(b, QStringLiteral("D_BiztJutalek p"), QStringLiteral("1")))};
}

}  // namespace

QString itemTotalsTriggerSet() {
    return QStringLiteral("commission_item_totals");
}

QStringList itemTotalsTriggers(Backend backend) {
    // the server's functions find the tables by the schema they were made in, also for a session
    // without a search path (a restore's)
    QStringList out;
    for (const TriggerText& t : triggerTexts()) {
        if (backend == Backend::SQLite) {
            if (t.sqliteEvent.isEmpty()) continue;
            out << QStringLiteral("CREATE TRIGGER %1 AFTER %2 BEGIN %3; END")
                       .arg(t.name, t.sqliteEvent, t.sqliteBody.join(QStringLiteral("; ")));
            continue;
        }
        out << QStringLiteral(
                   "CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql SET search_path FROM CURRENT AS "
                   "$body$ BEGIN %2; RETURN NULL; END $body$")
                   .arg(t.name, t.serverBody.join(QStringLiteral("; ")));
        out << QStringLiteral("CREATE TRIGGER %1 AFTER %2 EXECUTE FUNCTION %1()").arg(t.name, t.serverEvent);
    }
    return out;
}

void fillItemTotals(db::Connection& conn) {
    for (const QString& statement : fillStatements(conn.backend())) conn.execute(statement);
}

void beginItemBatch(db::Connection& conn, ItemBatch rows) {
    if (conn.backend() != Backend::SQLite) return;
    if (rows == ItemBatch::EveryItem)
        conn.execute(QStringLiteral("INSERT INTO %1 (first_id) VALUES (0)").arg(QString::fromLatin1(kBatch)));
    else
        conn.execute(
            QStringLiteral("INSERT INTO %1 (first_id) SELECT COALESCE(MAX(id), 0) + 1 FROM D_BiztJutalek")
                .arg(QString::fromLatin1(kBatch)));
}

void endItemBatch(db::Connection& conn) {
    if (conn.backend() != Backend::SQLite) return;
    const QVariant first =
        conn.scalar(QStringLiteral("SELECT MIN(first_id) FROM %1").arg(QString::fromLatin1(kBatch)));
    if (first.isNull()) return;
    if (first.toLongLong() <= 0) {
        fillItemTotals(conn);
        return;
    }
    const QString own = QStringLiteral("p.id >= ?");
    conn.execute(holdNumbers(QStringLiteral("SELECT p.ktvszam AS k FROM D_BiztJutalek p WHERE %1 AND %2")
                                 .arg(counted(QStringLiteral("p")), own)),
                 {first});
    conn.execute(addToGroups(Backend::SQLite, itemsAsRows(Backend::SQLite, QStringLiteral("D_BiztJutalek p"),
                                                          QStringLiteral("1"), own)),
                 {first});
    conn.execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(kBatch)));
}

bool itemBatchStands(db::Connection& conn) {
    return conn.backend() == Backend::SQLite &&
           conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(kBatch))).toInt() >
               0;
}

ItemsLeftToWriter::ItemsLeftToWriter(db::Connection& conn) : conn_(conn) {
    if (conn.backend() == Backend::SQLite) {
        pause_ = std::make_unique<db::PauseFileTriggers>(conn);
        return;
    }
    conn.execute(QStringLiteral("SELECT set_config(?, 'on', true)"), {QString::fromLatin1(kLeftToWriter)});
    marked_ = true;
}

ItemsLeftToWriter::~ItemsLeftToWriter() {
    // the server's mark goes with the transaction that a failure rolls back
    if (pause_) pause_->end();
}

void ItemsLeftToWriter::end() {
    if (pause_) pause_->end();
    if (!marked_) return;
    marked_ = false;
    conn_.execute(QStringLiteral("SELECT set_config(?, '', true)"), {QString::fromLatin1(kLeftToWriter)});
}

std::optional<qint64> countedAmount(Backend b, double v, bool& known) {
    if (b == Backend::SQLite) {
        // a value that is no number is stored as no value; the triggers' ROUND() as the embedded
        // database makes it: halves away from 0 by adding one, whole numbers beyond 2^52 as they are
        if (std::isnan(v) || v == 0) return std::nullopt;
        double r = v * 10000.0;
        if (!(std::abs(r) <= 4503599627370496.0)) {
            known = false;
            return std::nullopt;
        }
        r = double(qint64(r + (r < 0 ? -0.5 : 0.5)));
        return qint64(r);
    }
    // The server stores the digits the load sends (db::serverFormOf) rounded to the column's four
    // decimals, halves away from 0.
    const db::ServerForm f = db::serverFormOf(QVariant(v), QStringLiteral("numeric"));
    if (f.kind != db::ServerForm::Digits) {
        known = false;
        return std::nullopt;
    }
    const std::string_view text(f.digits, std::size_t(f.length));
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative || (!text.empty() && text[0] == '+')) ++i;
    std::string digits;
    int point = -1;
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'); ++i) {
        if (text[i] == '.')
            point = int(digits.size());
        else
            digits += text[i];
    }
    int exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        bool ok = false;
        exponent = QByteArray(text.data() + i + 1, qsizetype(text.size() - i - 1)).toInt(&ok);
        if (!ok) {
            known = false;
            return std::nullopt;
        }
    } else if (i != text.size()) {
        known = false;
        return std::nullopt;
    }
    // the digits before the ten-thousandths' point
    const int whole = (point < 0 ? int(digits.size()) : point) + exponent + 4;
    qint64 n = 0;
    if (whole > 0) {
        const std::size_t first = digits.find_first_not_of('0');
        const int significant = first == std::string::npos ? 0 : whole - int(first);
        if (significant > 18) {
            known = false;
            return std::nullopt;
        }
        for (int d = 0; d < whole; ++d)
            n = n * 10 + (d < int(digits.size()) ? digits[std::size_t(d)] - '0' : 0);
    }
    if (whole >= 0 && whole < int(digits.size()) && digits[std::size_t(whole)] >= '5') ++n;
    if (n == 0) return std::nullopt;
    return negative ? -n : n;
}

qint64 timesCounted(NumberMatches m) {
    return std::max<qint64>(1, m.contracts) * std::max<qint64>(1, m.vehicleLines);
}

bool countedUnidentified(NumberMatches m) {
    return m.contracts == 0 && m.vehicleLines == 0;
}

QHash<QString, NumberMatches> holdNumbersOfWriter(db::Connection& conn, const QStringList& numbers) {
    QHash<QString, NumberMatches> out;
    if (numbers.isEmpty()) return out;
    QVariant list;
    const QString rows = db::textKeyRows(conn, numbers, list);
    const QString m = matches();
    const auto keep = [&out](const QSqlQuery& q) {
        out.insert(q.value(0).toString(), {q.value(1).toLongLong(), q.value(2).toLongLong()});
    };
    if (conn.backend() == Backend::PostgreSQL) {
        // As holdNumbers(), in the numbers' order; the counts of the numbers not kept yet made for
        // all of them at once, by joins; the held rows' counts read as they are written. A load's
        // hundreds of thousands of numbers are sorted in memory, not in files.
        const QVariant memory = conn.scalar(QStringLiteral("SELECT current_setting('work_mem')"));
        conn.execute(QStringLiteral("SELECT set_config('work_mem', '64MB', true)"));
        db::forEachRow(
            conn,
            QStringLiteral(
                "WITH k AS MATERIALIZED (SELECT DISTINCT d.k FROM (%1) d WHERE d.k IS NOT NULL), c AS (%3), "
                "v AS (%4), held AS (INSERT INTO %2 (ktvszam, ns, nv) SELECT k.k, COALESCE(c.n, 0), "
                "COALESCE(v.n, 0) FROM k LEFT JOIN c ON c.k = k.k LEFT JOIN v ON v.k = k.k ORDER BY k.k ON "
                "CONFLICT (ktvszam) DO UPDATE SET ns = %2.ns RETURNING ktvszam, ns, nv) SELECT ktvszam, ns, "
                "nv FROM held WHERE ns <> 0 OR nv <> 0")
                .arg(rows, m, contractCounts(QStringLiteral("k")), vehicleLineCounts(QStringLiteral("k"))),
            {list}, keep);
        conn.execute(QStringLiteral("SELECT set_config('work_mem', ?, true)"), {memory});
        return out;
    }
    // On the embedded database (one writer at a time) in the numbers' own order, a number given
    // again passing over its row; the counts made only for a number that has a contract or vehicle
    // line at all; the held rows with a match given back as they are written, as "ns nv number".
    const auto madeWhen = [](const QString& any, const QString& count) {
        return QStringLiteral("CASE WHEN EXISTS (%1) THEN %2 ELSE 0 END").arg(any, count);
    };
    const QString hold =
        QStringLiteral(
            "INSERT INTO %1 (ktvszam, ns, nv) SELECT a.k, COALESCE(X.ns, %2), COALESCE(X.nv, %3) "
            "FROM (%4) a LEFT JOIN %1 X ON X.ktvszam = a.k WHERE a.k IS NOT NULL ON CONFLICT "
            "(ktvszam) DO UPDATE SET ns = %1.ns RETURNING CASE WHEN ns <> 0 OR nv <> 0 THEN "
            "CAST(ns AS TEXT) || ' ' || CAST(nv AS TEXT) || ' ' || ktvszam END")
            .arg(m,
                 madeWhen(QStringLiteral("SELECT 1 FROM szerzek S WHERE S.KTVSZAM = a.k"),
                          contractsOf(QStringLiteral("a.k"))),
                 madeWhen(QStringLiteral("SELECT 1 FROM d_gepj_szerz G WHERE G.b_ktvszam = a.k"),
                          vehicleLinesOf(QStringLiteral("a.k"))),
                 rows);
    const std::unique_ptr<db::EmbeddedStatement> statement = conn.prepareEmbedded(hold);
    QVariantList held;
    conn.runEmbedded(*statement, hold, &list, 1, &held);
    for (const QVariant& h : std::as_const(held)) {
        if (h.isNull()) continue;
        const QString text = h.toString();
        const qsizetype first = text.indexOf(QLatin1Char(' '));
        const qsizetype second = text.indexOf(QLatin1Char(' '), first + 1);
        out.insert(text.mid(second + 1),
                   {text.left(first).toLongLong(), text.mid(first + 1, second - first - 1).toLongLong()});
    }
    return out;
}

void addToKeptGroups(db::Connection& conn, const QVector<GroupAddition>& groups) {
    const Backend b = conn.backend();
    const bool server = b == Backend::PostgreSQL;
    const QString row =
        server
            ? QStringLiteral(
                  "SELECT CAST(? AS DATE) AS betoltes, CAST(? AS VARCHAR(20)) AS fobiztkod, CAST(? AS "
                  "VARCHAR(255)) AS uzletkotokod, CAST(? AS SMALLINT) AS aktualis, CAST(? AS BIGINT) AS o, "
                  "CAST(? AS BIGINT) AS o1, CAST(? AS BIGINT) AS n")
            : QStringLiteral(
                  "SELECT ? AS betoltes, ? AS fobiztkod, ? AS uzletkotokod, ? AS aktualis, ? AS o, ? AS o1, "
                  "? AS n");
    constexpr int kGroupsPerStatement = 100;
    for (int at = 0; at < groups.size(); at += kGroupsPerStatement) {
        QStringList rows;
        QVariantList values;
        for (int g = at; g < std::min<int>(groups.size(), at + kGroupsPerStatement); ++g) {
            const GroupAddition& a = groups[g];
            rows << row;
            values << a.loadDate << a.insurer
                   << (a.agent.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(a.agent))
                   << a.current << a.amount << a.unidentified << a.count;
        }
        conn.execute(addToGroups(b, rows.join(QStringLiteral(" UNION ALL "))), values);
    }
}

void registerItemTotals() {
    using db::Schema;
    // One row per group of the summary and current mark; amounts in ten-thousandths.
    Schema::addTable(
        {totals(),
         {QStringLiteral("csoport VARCHAR(600) NOT NULL"), QStringLiteral("betoltes DATE"),
          QStringLiteral("fobiztkod VARCHAR(20) NOT NULL"), QStringLiteral("uzletkotokod VARCHAR(255)"),
          QStringLiteral("aktualis SMALLINT NOT NULL"), QStringLiteral("osszeg BIGINT NOT NULL"),
          QStringLiteral("osszeg1 BIGINT NOT NULL"), QStringLiteral("szam BIGINT NOT NULL")},
         {QStringLiteral("PRIMARY KEY (csoport)")}});
    // One row per policy number of a counted item (or of a contract or vehicle line written since):
    // the contracts and vehicle lines its items are counted with.
    Schema::addTable({matches(),
                      {QStringLiteral("ktvszam VARCHAR(255) NOT NULL"), QStringLiteral("ns INTEGER NOT NULL"),
                       QStringLiteral("nv INTEGER NOT NULL")},
                      {QStringLiteral("PRIMARY KEY (ktvszam)")}});
    // The first item id of a load's batch on the embedded database, only while the batch stands
    // inside its transaction.
    Schema::addTable({QString::fromLatin1(kBatch), {QStringLiteral("first_id BIGINT NOT NULL")}});
    // A change of a contract or vehicle line finds its number's items.
    Schema::addIndex({QStringLiteral("ix_d_biztjutalek_ktvszam"),
                      QStringLiteral("D_BiztJutalek"),
                      {QStringLiteral("ktvszam")}});
    QVector<db::TriggerName> names;
    QStringList functions;
    for (const TriggerText& t : triggerTexts()) {
        names.append({t.name, t.table, t.sqliteEvent.isEmpty()});
        functions << t.name + QStringLiteral("()");
    }
    Schema::addTriggerSet({itemTotalsTriggerSet(), &itemTotalsTriggers, names, functions, &fillItemTotals});
}

QString keptSummarySql(const db::Connection& conn, bool onlyCurrent) {
    const bool sqlite = conn.backend() == Backend::SQLite;
    const auto money = [&](const QString& column) {
        return sqlite ? QStringLiteral("SUM(K.%1) / 10000.0").arg(column)
                      : QStringLiteral("CAST(SUM(K.%1) / 10000.0 AS NUMERIC(19,4))").arg(column);
    };
    return QStringLiteral(
               "SELECT F.\"BiztosítóNeve\" AS \"biztosítóneve\", K.uzletkotokod, K.betoltes, K.fobiztkod, %1 "
               "AS osszeg, "
               "%2 AS osszeg1, CAST(SUM(K.szam) AS BIGINT) AS szam FROM %3 K JOIN \"főbiztosító\" F ON "
               "K.fobiztkod = "
               "F.\"RövidNév\"%4 GROUP BY K.betoltes, F.\"BiztosítóNeve\", K.fobiztkod, K.uzletkotokod "
               "HAVING "
               "SUM(K.szam) <> 0 ORDER BY %5, K.uzletkotokod, K.betoltes")
        .arg(money(QStringLiteral("osszeg")), money(QStringLiteral("osszeg1")), totals(),
             onlyCurrent ? QStringLiteral(" WHERE K.aktualis = 1") : QString(),
             conn.dialect().orderByText(QStringLiteral("F.\"BiztosítóNeve\"")));
}

}  // namespace kelvora::commission::import

#include "payments/bank/breakdown.h"

#include "common/rules/legacy.h"
#include "common/rules/recordeditor.h"
#include "db/claim.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/rowcursor.h"
#include "db/rowversion.h"
#include "payments/bank/bankfields.h"
#include "payments/bank/bankjobs.h"
#include "payments/bank/items.h"

#include <cmath>

namespace kelvora::payments {

namespace {

QVariant postcodeValue(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return QVariant(QMetaType::fromType<int>());
    return legacy::toInt32(legacy::val(t));
}

QVariant dateValue(const QString& text) {
    const std::optional<QDate> d = legacy::parseDate(text.left(10).trimmed());
    return d ? QVariant(*d) : QVariant(QMetaType::fromType<QDate>());
}

double rowAmount(const QString& text) {
    return legacy::valDecimalComma(QString(text).remove(QLatin1Char(' ')));
}

}  // namespace

double openAmount(db::Connection& conn, const QString& cheque, const QString& type) {
    return conn
        .scalar(QStringLiteral(
                    "SELECT COALESCE((SELECT SUM(Befizetett) FROM d_befizetesek WHERE CsekkAzon = ? AND "
                    "Tipus = ?), 0) - COALESCE((SELECT SUM(elutaltosszeg) FROM D_tovabbutalasok WHERE "
                    "CsekkAzon = ? AND Tipus = ?), 0)"),
                {cheque, type, cheque, type})
        .toDouble();
}

db::ResultSet breakdownList(db::Connection& conn, qint64 item) {
    return conn.query(
        QStringLiteral("SELECT * FROM (SELECT ID, CsekkAzon AS csekkazon, Biztosito, '' AS SEMMI, "
                       "Befizetett AS Egyenleg, Befizetett AS pos, 0 AS neg, SzerzodoNeve, 'A' AS "
                       "kivalaszt FROM d_befizetesek WHERE BankkivonatID = ? UNION ALL SELECT -ID, "
                       "CsekkAzon, Biztosito, '', -elutaltosszeg, 0, elutaltosszeg, SzerzodoNeve, 'A' "
                       "FROM D_tovabbutalasok WHERE Felad = ?) R ORDER BY ") +
            conn.dialect().orderByText(QStringLiteral("SzerzodoNeve")) + QStringLiteral(", ID"),
        {item, item});
}

double netBreakdown(db::Connection& conn, qint64 item) {
    return conn
        .scalar(QStringLiteral(
                    "SELECT COALESCE((SELECT SUM(Befizetett) FROM d_befizetesek WHERE BankkivonatID = ?), "
                    "0) - COALESCE((SELECT SUM(elutaltosszeg) FROM D_tovabbutalasok WHERE Felad = ?), 0)"),
                {item, item})
        .toDouble();
}

namespace {

struct Statement {
    QString sql;
    QVariantList values;
};

Statement openPaymentsStatement(db::Connection& conn, PartnerType type, const QString& text) {
    const db::Dialect& d = conn.dialect();
    QString filter;
    QVariantList values;
    switch (type) {
        case PartnerType::Client:
            filter = d.derivedColumn(QStringLiteral("SzerzodoNeve_blankless_fold"), QStringLiteral("B")) +
                     QStringLiteral(" = hu_fold(CAST(? AS TEXT))");
            values << QString(text).remove(QLatin1Char(' '));
            break;
        case PartnerType::Insurer:
            filter = d.textEquals(db::IndexedColumn{QStringLiteral("Biztosito"), QStringLiteral("B")}) +
                     QStringLiteral(" AND B.Tipus <> 'J'");
            values << text;
            break;
        case PartnerType::Other:
            filter = d.textEquals(db::IndexedColumn{QStringLiteral("Biztosito"), QStringLiteral("B")});
            values << text;
            break;
        case PartnerType::Commission:
            filter = QStringLiteral("B.Tipus = 'J'");
            break;
        case PartnerType::Cheque:
            filter = QStringLiteral("B.CsekkAzon = ?");
            values << text;
            break;
        case PartnerType::ClientExact:
            filter = QStringLiteral("B.SzerzodoNeve = ?");
            values << text;
            break;
    }
    if (conn.backend() == db::Backend::PostgreSQL) {
        // The server: the cheques and types of the partner's payments first; the received and
        // forwarded totals of those cheques only, each summed once (summed cheque by cheque, the
        // server takes markedly longer over a long list).
        return {
            QStringLiteral(
                "WITH G AS (SELECT MAX(B.ID) AS ID, B.CsekkAzon AS csekkazon, MAX(B.Biztosito) AS Biztosito, "
                "MAX(B.SzerzodoNeve) AS SzerzodoNeve, B.Tipus AS Tipus FROM d_befizetesek B WHERE "
                "B.Befizetett "
                "<> 0 "
                "AND B.CsekkAzon IS NOT NULL AND B.Tipus IS NOT NULL AND ") +
                filter +
                QStringLiteral(
                    " GROUP BY B.CsekkAzon, B.Tipus), P AS (SELECT X.CsekkAzon AS csekkazon, X.Tipus AS "
                    "Tipus, "
                    "SUM(X.Befizetett) AS befiz FROM d_befizetesek X WHERE X.CsekkAzon IN (SELECT csekkazon "
                    "FROM "
                    "G) "
                    "GROUP BY X.CsekkAzon, X.Tipus), T AS (SELECT U.CsekkAzon AS csekkazon, U.Tipus AS "
                    "Tipus, "
                    "SUM(U.elutaltosszeg) AS elutalt FROM D_tovabbutalasok U WHERE U.CsekkAzon IN (SELECT "
                    "csekkazon "
                    "FROM G) GROUP BY U.CsekkAzon, U.Tipus) SELECT ID, '' AS SEMMI, csekkazon, Biztosito, "
                    "SzerzodoNeve, nyitott AS pos, 0 AS neg, '' AS kivalaszt, nyitott AS Egyenleg, Tipus "
                    "FROM "
                    "(SELECT "
                    "G.ID AS ID, G.csekkazon AS csekkazon, G.Biztosito AS Biztosito, G.SzerzodoNeve AS "
                    "SzerzodoNeve, "
                    "G.Tipus AS Tipus, COALESCE(P.befiz, 0) - COALESCE(T.elutalt, 0) AS nyitott FROM G LEFT "
                    "JOIN "
                    "P ON "
                    "P.csekkazon = G.csekkazon AND P.Tipus = G.Tipus LEFT JOIN T ON T.csekkazon = "
                    "G.csekkazon "
                    "AND "
                    "T.Tipus = G.Tipus) O WHERE ABS(nyitott) >= 0.005 ORDER BY ") +
                conn.dialect().orderByText(QStringLiteral("SzerzodoNeve")) +
                QStringLiteral(", csekkazon, Tipus"),
            values};
    }
    // The embedded database: the cheques and types of the partner's payments in the list's order
    // first; then, cheque by cheque in that order, what is still open of it (its received and
    // forwarded totals), so that the list's first rows come before the totals of its later cheques
    // are summed. The ordered steps are kept whole (a limit of none), not merged into the statement
    // around them, and their order is the list's: an ORDER BY around them would sort every row
    // again before handing over the first.
    const QString order =
        conn.dialect().orderByText(QStringLiteral("SzerzodoNeve")) + QStringLiteral(", csekkazon, Tipus");
    const QString whole = QStringLiteral(" LIMIT -1");
    return {
        QStringLiteral(
            "WITH G AS (SELECT MAX(B.ID) AS ID, B.CsekkAzon AS csekkazon, MAX(B.Biztosito) AS "
            "Biztosito, MAX(B.SzerzodoNeve) AS SzerzodoNeve, B.Tipus AS Tipus FROM d_befizetesek B "
            "WHERE B.Befizetett <> 0 AND B.CsekkAzon IS NOT NULL AND B.Tipus IS NOT NULL AND ") +
            filter +
            QStringLiteral(" GROUP BY B.CsekkAzon, B.Tipus) SELECT ID, '' AS SEMMI, csekkazon, Biztosito, "
                           "SzerzodoNeve, nyitott AS pos, 0 AS neg, '' AS kivalaszt, nyitott AS Egyenleg, "
                           "Tipus FROM (SELECT S.ID AS ID, S.csekkazon AS csekkazon, S.Biztosito AS "
                           "Biztosito, S.SzerzodoNeve AS SzerzodoNeve, S.Tipus AS Tipus, (SELECT "
                           "COALESCE(SUM(X.Befizetett), 0) FROM d_befizetesek X WHERE X.CsekkAzon = "
                           "S.csekkazon AND X.Tipus = S.Tipus) - (SELECT COALESCE(SUM(U.elutaltosszeg), 0) "
                           "FROM D_tovabbutalasok U WHERE U.CsekkAzon = S.csekkazon AND U.Tipus = S.Tipus) "
                           "AS nyitott FROM (SELECT * FROM G ORDER BY ") +
            order + whole + QStringLiteral(") S") + whole + QStringLiteral(") O WHERE ABS(nyitott) >= 0.005"),
        values};
}

// The open payments of an insurer (with its commissions or without them) on the embedded database,
// as they are read a part at a time: the insurer's payments walked in the list's order from the
// index that holds them so (ix_d_befizetesek_biztosito_nev, the holder's order key and the holder
// beside it, then cheque and type), the walk's payments of one holder, cheque and type taken
// together as the index hands them over (no sorting); such a set is kept when its holder is the
// highest of the insurer's payments of the cheque and type, looked up by the cheque and type
// together with the key the list shows of them. The insurer shown and what is still open are read
// for the kept sets only, each step kept whole (a limit of none) so that nothing is summed twice
// and nothing sorts the rows again before the first is handed over. The rows equal openPayments()'s.
template <typename Partner>
Statement embeddedInsurerRowsStatement(db::Connection& conn, const Partner& partner, const QString& text) {
    const QString order =
        conn.dialect().orderByText(db::IndexedColumn{QStringLiteral("SzerzodoNeve"), QStringLiteral("B")}) +
        QStringLiteral(", B.CsekkAzon, B.Tipus");
    const QString ofSet = QStringLiteral("C.CsekkAzon = %1.CsekkAzon AND C.Tipus = %1.Tipus AND ");
    return {
        QStringLiteral(
            "SELECT ID, '' AS SEMMI, csekkazon, Biztosito, SzerzodoNeve, nyitott AS pos, 0 AS neg, '' AS "
            "kivalaszt, nyitott AS Egyenleg, Tipus FROM (SELECT W.ID AS ID, W.csekkazon AS csekkazon, "
            "(SELECT MAX(C.Biztosito) FROM d_befizetesek C WHERE ") +
            ofSet.arg(QStringLiteral("W")) + partner(QStringLiteral("C")) +
            QStringLiteral(
                ") AS Biztosito, W.SzerzodoNeve AS SzerzodoNeve, W.Tipus AS Tipus, (SELECT "
                "COALESCE(SUM(X.Befizetett), 0) FROM d_befizetesek X WHERE X.CsekkAzon = W.csekkazon "
                "AND X.Tipus = W.Tipus) - (SELECT COALESCE(SUM(U.elutaltosszeg), 0) FROM "
                "D_tovabbutalasok U WHERE U.CsekkAzon = W.csekkazon AND U.Tipus = W.Tipus) AS nyitott "
                "FROM (SELECT (SELECT CASE WHEN MAX(C.SzerzodoNeve) IS B.SzerzodoNeve THEN MAX(C.ID) END "
                "FROM d_befizetesek C WHERE ") +
            ofSet.arg(QStringLiteral("B")) + partner(QStringLiteral("C")) +
            QStringLiteral(") AS ID, B.CsekkAzon AS csekkazon, B.SzerzodoNeve AS SzerzodoNeve, B.Tipus AS "
                           "Tipus FROM d_befizetesek B WHERE ") +
            partner(QStringLiteral("B")) +
            QStringLiteral(" AND B.CsekkAzon IS NOT NULL AND B.Tipus IS NOT NULL GROUP BY ") + order +
            QStringLiteral(" ORDER BY ") + order +
            QStringLiteral(" LIMIT -1) W WHERE W.ID IS NOT NULL LIMIT -1) O WHERE ABS(nyitott) >= 0.005"),
        {text, text, text}};
}

// The open payments of an insurer (with its commissions or without them) on the server, as they
// are read a part at a time: the insurer's payments walked in the list's order from the index that
// holds them so (ix_d_befizetesek_biztosito_nev); a payment is kept when its cheque and type are
// listed by it (of the insurer's payments of the cheque and type, the highest holder, of those the
// highest key), with the key and insurer the list shows of the cheque and type looked up by them;
// what is still open is summed for the kept payments only (N waits for M). The server hands over
// the first rows before it has walked the later payments: nothing waits for the whole list (no
// grouping over the insurer's payments), and the list's order is the walk's, each lateral join
// giving one walked payment the rows found for it. The order is asked of the whole statement, not
// of the walk alone: a walk set apart would be planned for all of its rows, and where the table's
// pages are not all known visible the server would rather sort the insurer's payments than read
// them from the index, before the first row. Asked of the whole, the cursor's plan for its first
// rows finds the walk in the index's order cheapest. The rows equal openPayments()'s.
Statement insurerRowsStatement(db::Connection& conn, PartnerType type, const QString& text) {
    const db::Dialect& d = conn.dialect();
    auto partner = [&](const QString& alias) {
        return QStringLiteral("%1.Befizetett <> 0 AND ").arg(alias) +
               d.textEquals(db::IndexedColumn{QStringLiteral("Biztosito"), alias}) +
               (type == PartnerType::Insurer ? QStringLiteral(" AND %1.Tipus <> 'J'").arg(alias) : QString());
    };
    if (conn.backend() == db::Backend::SQLite) return embeddedInsurerRowsStatement(conn, partner, text);
    return {
        QStringLiteral(
            "SELECT M.ID AS ID, '' AS SEMMI, W.csekkazon AS csekkazon, M.Biztosito AS Biztosito, "
            "W.SzerzodoNeve AS SzerzodoNeve, N.nyitott AS pos, 0 AS neg, '' AS kivalaszt, N.nyitott AS "
            "Egyenleg, W.Tipus AS Tipus FROM (SELECT B.ID AS ID, B.CsekkAzon AS csekkazon, "
            "B.SzerzodoNeve AS SzerzodoNeve, B.Tipus AS Tipus FROM d_befizetesek B WHERE ") +
            partner(QStringLiteral("B")) +
            QStringLiteral(
                " AND B.CsekkAzon IS NOT NULL AND B.Tipus IS NOT NULL) W CROSS JOIN LATERAL (SELECT "
                "MAX(C.ID) AS ID, "
                "MAX(C.Biztosito) AS Biztosito, COUNT(*) FILTER (WHERE C.SzerzodoNeve > W.SzerzodoNeve "
                "OR (W.SzerzodoNeve IS NULL AND C.SzerzodoNeve IS NOT NULL) OR (C.SzerzodoNeve IS NOT "
                "DISTINCT FROM W.SzerzodoNeve AND C.ID > W.ID)) AS utana FROM d_befizetesek C WHERE "
                "C.CsekkAzon = W.csekkazon AND C.Tipus = W.Tipus AND ") +
            partner(QStringLiteral("C")) +
            QStringLiteral(
                ") M CROSS JOIN LATERAL (SELECT (SELECT COALESCE(SUM(X.Befizetett), 0) FROM d_befizetesek "
                "X WHERE X.CsekkAzon = W.csekkazon AND X.Tipus = W.Tipus) - (SELECT "
                "COALESCE(SUM(U.elutaltosszeg), 0) FROM D_tovabbutalasok U WHERE U.CsekkAzon = "
                "W.csekkazon AND U.Tipus = W.Tipus) AS nyitott WHERE M.utana = 0 OFFSET 0) N WHERE "
                "ABS(N.nyitott) >= 0.005 ORDER BY ") +
            d.orderByText(QStringLiteral("W.SzerzodoNeve")) + QStringLiteral(", W.csekkazon, W.Tipus"),
        {text, text}};
}

}  // namespace

db::ResultSet openPayments(db::Connection& conn, PartnerType type, const QString& text) {
    const Statement s = openPaymentsStatement(conn, type, text);
    return conn.query(s.sql, s.values);
}

std::shared_ptr<db::RowCursor> openPaymentRows(db::Connection& conn, PartnerType type, const QString& text) {
    const bool walked = type == PartnerType::Insurer || type == PartnerType::Other;
    const Statement s =
        walked ? insurerRowsStatement(conn, type, text) : openPaymentsStatement(conn, type, text);
    return std::make_shared<db::RowCursor>(conn, s.sql, s.values);
}

Refusal breakdownRefusal(const BreakdownRow& row) {
    if (row.cheque.trimmed().isEmpty()) return QStringLiteral("A csekkszámot kötelező kitölteni!");
    const QString amount =
        QString(row.amount).remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.'));
    const std::optional<double> value = legacy::numericValue(amount);
    if (!value || *value <= 0) return QStringLiteral("A befizetett összeget kötelező kitölteni!");
    return std::nullopt;
}

db::VersionedRow breakdownVersionRow(qint64 key, const QString& cheque) {
    return {key > 0 ? QStringLiteral("d_befizetesek") : QStringLiteral("D_tovabbutalasok"),
            {QStringLiteral("ID")},
            {key > 0 ? key : -key},
            QStringLiteral("„%1” részletező sor").arg(cheque.trimmed())};
}

namespace {
// The columns a change of a payment row (key above 0) or of a forwarded amount writes.
const QStringList& breakdownStoredColumns(qint64 key) {
    // the frame's fields' columns and the row's type; a forwarded row names its amount and its
    // date otherwise
    static const QStringList payment = [] {
        const FieldTable t = breakdownRowFields();
        return fieldColumns(t, storedFieldKeys(t)) << QStringLiteral("Tipus");
    }();
    static const QStringList forwarded = [] {
        QStringList c = payment;
        c[c.indexOf(QStringLiteral("Befizetett"))] = QStringLiteral("elutaltosszeg");
        c[c.indexOf(QStringLiteral("BefizetesDatum"))] = QStringLiteral("tovabbutaldatum");
        return c;
    }();
    return key > 0 ? payment : forwarded;
}
}  // namespace

void storeBreakdownRow(db::Connection& conn, const db::Versioned<BreakdownRow>& row, const BreakdownPlace& p,
                       qint64 key) {
    const BreakdownRow& r = row.record;
    if (Refusal refusal = breakdownRefusal(r)) throw db::DbError(*refusal);
    db::JobTransaction tx(conn, kItemJob);
    const QVariantList shared = {r.cheque, r.insurer,  r.mode,
                                 r.plate,  r.holder,   postcodeValue(r.postcode),
                                 r.town,   r.street,   rowAmount(r.amount),
                                 r.policy, r.proposal, dateValue(r.date),
                                 r.type};
    qint64 item = p.item;
    if (key == 0) {
        QVariantList v = shared;
        if (!r.debit) {
            v << (isFirstPremiumTitle(p.legalTitle) ? 0 : -1) << p.statementNumber << p.statementDate
              << p.item << p.user << clock::today();
            conn.execute(
                QStringLiteral("INSERT INTO d_befizetesek (CsekkAzon, Biztosito, Modozat, Rendszam, "
                               "SzerzodoNeve, SzerzCimIrszam, SzerzCimVaros, SzerzCimUtca, Befizetett, "
                               "KtvSzam, Ajanlatszam, BefizetesDatum, Tipus, Felad, BankkivonatAzon, "
                               "BankkivonatDatum, BankkivonatID, Rogzitette, rogzdat, Lezart) VALUES (?, ?, "
                               "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                v);
        } else {
            v << p.item << p.item << p.statementDate << p.user << clock::today();
            conn.execute(QStringLiteral(
                             "INSERT INTO D_tovabbutalasok (CsekkAzon, Biztosito, Modozat, Rendszam, "
                             "SzerzodoNeve, SzerzCimIrszam, SzerzCimVaros, SzerzCimUtca, elutaltosszeg, "
                             "KtvSzam, Ajanlatszam, BefizetesDatum, Tipus, Felad, tovabbutal, "
                             "tovabbutaldatum, Rogzitette, rogzdat, Lezart) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                             "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                         v);
        }
    } else {
        // over the version the frame loaded; a row another workstation deleted meanwhile is told as gone
        const db::VersionedRow stored = breakdownVersionRow(key, r.cheque);
        if (db::readRowVersion(conn, stored) < 0) throw db::RowGone();
        item =
            key > 0
                ? conn.scalar(QStringLiteral("SELECT BankkivonatID FROM d_befizetesek WHERE ID = ?"), {key})
                      .toLongLong()
                : conn.scalar(QStringLiteral("SELECT Felad FROM D_tovabbutalasok WHERE ID = ?"), {-key})
                      .toLongLong();
        db::updateOverVersion(
            conn, stored,
            key > 0
                ? QStringLiteral("CsekkAzon = ?, Biztosito = ?, Modozat = ?, Rendszam = ?, SzerzodoNeve = ?, "
                                 "SzerzCimIrszam = ?, SzerzCimVaros = ?, SzerzCimUtca = ?, Befizetett = ?, "
                                 "KtvSzam = ?, Ajanlatszam = ?, BefizetesDatum = ?, Tipus = ?")
                : QStringLiteral(
                      "CsekkAzon = ?, Biztosito = ?, Modozat = ?, Rendszam = ?, SzerzodoNeve = ?, "
                      "SzerzCimIrszam = ?, SzerzCimVaros = ?, SzerzCimUtca = ?, elutaltosszeg = ?, "
                      "KtvSzam = ?, Ajanlatszam = ?, tovabbutaldatum = ?, Tipus = ?"),
            shared, row.version, r.stored);
    }
    if (item != 0) reopenUnbalancedItem(conn, item);
    tx.commit();
}

void deleteBreakdownRow(db::Connection& conn, qint64 key) {
    db::JobTransaction tx(conn, kItemJob);
    qint64 item = 0;
    if (key > 0) {
        item = conn.scalar(QStringLiteral("SELECT BankkivonatID FROM d_befizetesek WHERE ID = ?"), {key})
                   .toLongLong();
        db::claimOne(conn, QStringLiteral("DELETE FROM d_befizetesek WHERE ID = ?"), {key},
                     db::RowLost::Gone);
    } else {
        item = conn.scalar(QStringLiteral("SELECT Felad FROM D_tovabbutalasok WHERE ID = ?"), {-key})
                   .toLongLong();
        db::claimOne(conn, QStringLiteral("DELETE FROM D_tovabbutalasok WHERE ID = ?"), {-key},
                     db::RowLost::Gone);
    }
    if (item != 0) reopenUnbalancedItem(conn, item);
    tx.commit();
}

bool loadBreakdownRow(db::Connection& conn, qint64 key, db::Versioned<BreakdownRow>& loaded) {
    const db::ResultSet rs =
        key > 0
            ? conn.query(QStringLiteral("SELECT CsekkAzon, Biztosito, Modozat, Rendszam, SzerzodoNeve, "
                                        "SzerzCimIrszam, SzerzCimVaros, SzerzCimUtca, Befizetett AS osszeg, "
                                        "KtvSzam, Ajanlatszam, BefizetesDatum AS datum, Tipus, ") +
                             db::rowVersionSelected() +
                             QStringLiteral(", Befizetett, BefizetesDatum FROM d_befizetesek WHERE ID = ?"),
                         {key})
            : conn.query(
                  QStringLiteral("SELECT CsekkAzon, Biztosito, Modozat, Rendszam, SzerzodoNeve, "
                                 "SzerzCimIrszam, SzerzCimVaros, SzerzCimUtca, elutaltosszeg AS osszeg, "
                                 "KtvSzam, Ajanlatszam, tovabbutaldatum AS datum, Tipus, ") +
                      db::rowVersionSelected() +
                      QStringLiteral(", elutaltosszeg, tovabbutaldatum FROM D_tovabbutalasok WHERE ID = ?"),
                  {-key});
    if (rs.recordCount() == 0) return false;
    loaded.version = db::rowVersionOf(rs, 0);
    BreakdownRow& row = loaded.record;
    row.stored = db::loadedValuesOf(rs, 0, breakdownStoredColumns(key));
    auto text = [&](int c) {
        const QVariant v = rs.at(0, c);
        if (v.isNull()) return QString();
        if (v.metaType().id() == QMetaType::QDate) return legacy::dateText(v.toDate());
        if (v.metaType().id() == QMetaType::Double) return legacy::generalText(v.toDouble());
        return v.toString();
    };
    row.cheque = text(0);
    row.insurer = text(1);
    row.mode = text(2);
    row.plate = text(3);
    row.holder = text(4);
    row.postcode = text(5);
    row.town = text(6);
    row.street = text(7);
    row.amount = text(8);
    row.policy = text(9);
    row.proposal = text(10);
    row.date = text(11);
    const QString type = text(12);
    if (QStringList{QStringLiteral("D"), QStringLiteral("J"), QStringLiteral("M"), QStringLiteral("T")}
            .contains(type))
        row.type = type;
    row.debit = key <= 0;
    return true;
}

void closeItem(db::Connection& conn, qint64 item) {
    db::JobTransaction tx(conn, kItemJob);
    // another workstation may have changed the breakdown since the question was asked
    const QVariant amount =
        conn.scalar(QStringLiteral("SELECT Osszeg FROM D_BankSzamlaDijszedeshez WHERE ID = ?"), {item});
    if (amount.isNull() || !breakdownBalances(netBreakdown(conn, item), amount.toDouble()))
        throw db::DbError(db::claimLostText());
    conn.execute(QStringLiteral("UPDATE D_BankSzamlaDijszedeshez SET ") + db::rowVersionBump() +
                     QStringLiteral(", Betoltve = 1 WHERE ID = ?"),
                 {item});
    tx.commit();
}

bool breakdownBalances(double net, double itemAmount) {
    return std::abs(std::abs(net) - std::abs(itemAmount)) < 0.005;
}

void reopenUnbalancedItem(db::Connection& conn, qint64 item) {
    const QVariant amount =
        conn.scalar(QStringLiteral("SELECT Osszeg FROM D_BankSzamlaDijszedeshez WHERE ID = ?"), {item});
    if (amount.isNull()) return;
    if (!breakdownBalances(netBreakdown(conn, item), amount.toDouble()))
        conn.execute(QStringLiteral("UPDATE D_BankSzamlaDijszedeshez SET ") + db::rowVersionBump() +
                         QStringLiteral(", Betoltve = 0 WHERE ID = ? AND Betoltve = 1"),
                     {item});
}

}  // namespace kelvora::payments

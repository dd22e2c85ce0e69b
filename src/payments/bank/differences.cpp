#include "payments/bank/differences.h"

#include "db/connection.h"
#include "db/dialect.h"
#include "db/rowcursor.h"
#include "reports/sqlfilter.h"

namespace kelvora::payments {

namespace {

const QString kPayers = QStringLiteral(
    "FROM D_BefizetokOsszevontLista bef LEFT JOIN banki_egyenleg E ON E.oszlop2 = bef.oszlop2");
const QString kPayersWithItems = QStringLiteral(
    "FROM D_BefizetokOsszevontLista bef INNER JOIN D_BankSzamlaDijszedeshez D ON (bef.FELAD = D.ID OR "
    "bef.BANKKIVONATID = D.ID) LEFT JOIN banki_egyenleg E ON E.oszlop2 = bef.oszlop2");

// A payer list over kPayers reading each listed row's balance (pos, neg, egyenleg of
// banki_egyenleg) by the index of the payer identifiers instead of joining the view's balances of
// every identifier: the same values (none for a row without an identifier, which the view's join
// finds no balance for), summed for the rows listed only. PostgreSQL joins each row's balance
// laterally; the embedded database reads it where the statement names it, after the conditions
// before it in the same condition have held.
QString withOwnBalances(const db::Connection& conn, QString sql) {
    const QString pos = QStringLiteral(
        "(SELECT SUM(x.dijeloleg) FROM D_BefizetokOsszevontLista x WHERE x.oszlop2 = bef.oszlop2)");
    const QString neg = QStringLiteral(
        "(SELECT SUM(x.elutaltosszeg) FROM D_BefizetokOsszevontLista x WHERE x.oszlop2 = bef.oszlop2)");
    if (conn.backend() == db::Backend::PostgreSQL) {
        sql.replace(kPayers,
                    QStringLiteral("FROM D_BefizetokOsszevontLista bef LEFT JOIN LATERAL (SELECT "
                                   "SUM(x.dijeloleg) AS pos, SUM(x.elutaltosszeg) AS neg, CASE WHEN "
                                   "bef.oszlop2 IS NULL THEN NULL ELSE COALESCE(SUM(x.dijeloleg), 0) - "
                                   "COALESCE(SUM(x.elutaltosszeg), 0) END AS egyenleg FROM "
                                   "D_BefizetokOsszevontLista x WHERE x.oszlop2 = bef.oszlop2) E ON TRUE"));
        return sql;
    }
    sql.replace(kPayers, QStringLiteral("FROM D_BefizetokOsszevontLista bef"));
    sql.replace(QStringLiteral("E.egyenleg"), QStringLiteral("CASE WHEN bef.oszlop2 IS NULL THEN NULL ELSE "
                                                             "COALESCE(%1, 0) - COALESCE(%2, 0) END")
                                                  .arg(pos, neg));
    sql.replace(QStringLiteral("E.pos"), pos);
    sql.replace(QStringLiteral("E.neg"), neg);
    return sql;
}

void addDates(reports::SqlFilter& f, const DifferenceFilter& d) {
    if (d.from.isValid()) f.add(QStringLiteral("D.Erteknap >= ?"), {d.from});
    if (d.to.isValid()) f.add(QStringLiteral("D.Erteknap <= ?"), {d.to});
}

void addDifferenceConditions(reports::SqlFilter& f, const DifferenceFilter& d) {
    if (!d.cheque.trimmed().isEmpty())
        f.add(QStringLiteral("bef.oszlop2 = ?"), {d.cheque.trimmed()});
    else
        f.add(QStringLiteral("(E.neg <> E.pos OR E.neg IS NULL OR E.pos IS NULL)"));
    addDates(f, d);
}

// The distinct rows of a payer list in the order of the payers' names (an order by an
// expression needs a SELECT of its own).
QString distinctByPayer(const db::Connection& conn, const QString& select) {
    return QStringLiteral("SELECT * FROM (") + select + QStringLiteral(") d ORDER BY ") +
           conn.dialect().orderByText(QStringLiteral("d.SzerzodoNeve")) + QStringLiteral(", d.ID");
}

QString differenceGroup(const db::Connection& conn) {
    return QStringLiteral(
               " GROUP BY bef.oszlop2, bef.szerzodoneve, bef.modozat, bef.rendszam, bef.biztosito, "
               "E.egyenleg, "
               "E.pos, E.neg, bef.ajanlatszam ORDER BY ") +
           conn.dialect().orderByText(QStringLiteral("bef.szerzodoneve"));
}

// The cheque balances of `balances` (rows of D_csekk_egyenlegek's columns, named C) with the
// contract recorded for each cheque.
QString chequeBalancesOf(const QString& balances) {
    return QStringLiteral(
               "SELECT U.UGNEV AS ugnev, F.\"Megnevezés\" AS \"Módozat\", S.RENDSZAM AS rendszam, B.BiztNeve "
               "AS biztneve, C.csekkazon AS csekkazon, C.befiz AS befiz, C.elutalt AS elutalt, C.befiz - "
               "C.elutalt AS egyenleg, S.AJSZAM AS ajszam, S.KTVSZAM AS ktvszam, C.ElsoBefizetes AS "
               "ElsoBefizetes FROM ") +
           balances +
           QStringLiteral(
               " C LEFT JOIN Szerzek S ON S.EDCsekk = C.csekkazon LEFT JOIN Ugyfel U ON U.UGKOD = "
               "S.SZERZODO LEFT JOIN Modozat M ON M.ModKod = S.MODOZAT LEFT JOIN \"Főmódozatok\" F ON "
               "F.\"FőModKod\" = M.MODTIP LEFT JOIN Biztosit B ON B.BiztKod = S.BIZTOSIT");
}

const QString kChequeBalances = chequeBalancesOf(QStringLiteral("D_csekk_egyenlegek"));

// The cheque balance list of the cheques `cheques` selects (csekkazon) in the list's order: the
// cheques with the contract recorded for each sorted first, by the keys of the list's order
// returned beside them (kept whole, a limit of none), then each listed cheque's totals summed by
// its own index entries as its row is read, and the list's conditions on the totals (`conditions`,
// over the columns befiz, elutalt and ElsoBefizetes of O) kept after that. On PostgreSQL the
// statement orders by the same keys: the server sees that the sorted cheques already come in that
// order, so the first rows still come before the later cheques are summed; the embedded database
// hands the rows of the sorted step on in their order, one at a time. The rows and their order are those of
// the view's balances (D_csekk_egyenlegek) of the same cheques.
QString balancesOfCheques(const db::Connection& conn, const QString& cheques, const QString& conditions) {
    const bool pg = conn.backend() == db::Backend::PostgreSQL;
    const QStringList nameKeys = conn.dialect().orderKeys(QStringLiteral("U.UGNEV"));
    const QStringList keys{QStringLiteral("rend_nev"), QStringLiteral("rend_kulcs"),
                           QStringLiteral("rend_betuk")};
    const auto orderBy = [&](const QString& alias) {
        return QStringLiteral(" ORDER BY %1%2, ").arg(alias, keys[0]) +
               conn.dialect().orderByKeys({alias + keys[1], alias + keys[2]}) +
               QStringLiteral(", %1csekkazon").arg(alias);
    };
    const QString ordered =
        QStringLiteral(
            "SELECT U.UGNEV AS ugnev, F.\"Megnevezés\" AS \"Módozat\", S.RENDSZAM AS rendszam, B.BiztNeve "
            "AS biztneve, K.csekkazon AS csekkazon, S.AJSZAM AS ajszam, S.KTVSZAM AS ktvszam, CASE WHEN "
            "U.UGNEV IS NULL THEN 0 ELSE 1 END AS %1, %2 AS %3, %4 AS %5 FROM (")
            .arg(keys[0], nameKeys.value(0), keys[1], nameKeys.value(1), keys[2]) +
        cheques +
        QStringLiteral(
            ") K LEFT JOIN Szerzek S ON S.EDCsekk = K.csekkazon LEFT JOIN Ugyfel U ON U.UGKOD = S.SZERZODO "
            "LEFT JOIN Modozat M ON M.ModKod = S.MODOZAT LEFT JOIN \"Főmódozatok\" F ON F.\"FőModKod\" = "
            "M.MODTIP LEFT JOIN Biztosit B ON B.BiztKod = S.BIZTOSIT") +
        orderBy(QString()) + (pg ? QStringLiteral(" OFFSET 0") : QStringLiteral(" LIMIT -1"));
    const QString totals = QStringLiteral(
        "COALESCE((SELECT SUM(X.Befizetett) FROM d_befizetesek X WHERE X.CsekkAzon = L.csekkazon), 0) AS "
        "befiz, COALESCE((SELECT SUM(T.elutaltosszeg) FROM D_tovabbutalasok T WHERE T.CsekkAzon = "
        "L.csekkazon), 0) AS elutalt, (SELECT MIN(X.BefizetesDatum) FROM d_befizetesek X WHERE X.CsekkAzon "
        "= L.csekkazon) AS ElsoBefizetes");
    const QString shown = QStringLiteral(
        "SELECT O.ugnev AS ugnev, O.\"Módozat\" AS \"Módozat\", O.rendszam AS rendszam, O.biztneve AS "
        "biztneve, O.csekkazon AS csekkazon, O.befiz AS befiz, O.elutalt AS elutalt, O.befiz - O.elutalt "
        "AS egyenleg, O.ajszam AS ajszam, O.ktvszam AS ktvszam, O.ElsoBefizetes AS ElsoBefizetes FROM ");
    // the server sums each row laterally, in the walk's order; the embedded database where the
    // statement names the totals, once a row (the step that names them is kept whole too)
    if (pg)
        return shown + QStringLiteral("(SELECT L.*, N.befiz, N.elutalt, N.ElsoBefizetes FROM (") + ordered +
               QStringLiteral(") L CROSS JOIN LATERAL (SELECT ") + totals +
               QStringLiteral(" OFFSET 0) N) O") + conditions + orderBy(QStringLiteral("O."));
    return shown + QStringLiteral("(SELECT L.*, ") + totals + QStringLiteral(" FROM (") + ordered +
           QStringLiteral(") L LIMIT -1) O") + conditions;
}

// A list's statement and its values.
struct BalanceStatement {
    QString sql;
    QVariantList values;
};

BalanceStatement payerBalanceViewStatement(db::Connection& conn, const PayerListRequest& r) {
    const qint64 key = r.newItem || !r.hasItems ? -1 : r.item;
    const bool editing = r.editing;

    // The rows tied to the item.
    QString link;
    if (r.storedAmount > 0 && r.storedClass != 2 && r.storedClass != 4)
        link = r.storedTitle == 52 ? QStringLiteral("bef.Jbankkivonatid = ?")
                                   : QStringLiteral("bef.BANKKIVONATID = ?");
    else
        link =
            r.chosenTitle == 52 ? QStringLiteral("bef.Jbankkivonatid = ?") : QStringLiteral("bef.FELAD = ?");

    QString nulla;
    if (editing || !r.hasItems)
        nulla = QStringLiteral("'-'");
    else if (r.storedClass == 1 || r.storedClass == 4)
        nulla = QStringLiteral("bef.elutaltosszeg");
    else
        nulla = QStringLiteral("bef.dijeloleg");
    const QString mark = QStringLiteral("CASE WHEN bef.FELAD = ? THEN 'A' ELSE '' END AS KIVALASZT");

    // The refund list: the payer rows of any bank item whose balance differs, without an insurer or
    // of the chosen client. The refunds window lists it for title 32 also while browsing, by name
    // from Z to A (payers without a name last); the older bank window while an item of 32 or 45 is
    // edited, by name.
    const bool refundTitle = r.chosenTitle == 32 || r.chosenTitle == 45;
    const bool refundList =
        r.refundsWindow ? r.chosenTitle == 32 || (r.chosenTitle == 45 && editing) : editing && refundTitle;
    if (refundList) {
        // One row per payer row, so that the marked rows name the payer rows they stand for.
        return {
            QStringLiteral(
                "SELECT bef.oszlop2, bef.biztosito, '' AS SEMMI, bef.dijeloleg AS nulla, "
                "COALESCE(E.pos, 0) - COALESCE(E.neg, 0) AS kulonbseg, E.pos AS pos, E.neg AS neg, "
                "bef.SzerzodoNeve AS SzerzodoNeve, ") +
                mark + QStringLiteral(", bef.ID AS ID ") + kPayersWithItems +
                QStringLiteral(" WHERE (E.neg <> E.pos OR E.neg IS NULL OR E.pos IS NULL) AND "
                               "(bef.biztosito IS NULL OR bef.biztosito = '' OR bef.SzerzodoNeve = ?) "
                               "GROUP BY bef.ID, bef.oszlop2, bef.biztosito, bef.dijeloleg, E.pos, E.neg, "
                               "bef.SzerzodoNeve, bef.FELAD ") +
                (r.refundsWindow
                     ? QStringLiteral("ORDER BY CASE WHEN bef.SzerzodoNeve IS NULL THEN 1 ELSE 0 END, ") +
                           conn.dialect().orderByText(QStringLiteral("bef.SzerzodoNeve"), true) +
                           QStringLiteral(", bef.ID")
                     : QStringLiteral("ORDER BY ") +
                           conn.dialect().orderByText(QStringLiteral("bef.SzerzodoNeve")) +
                           QStringLiteral(", bef.ID")),
            {key, r.client}};
    }

    if (!editing) {
        return {QStringLiteral("SELECT bef.oszlop2, bef.biztosito, '' AS SEMMI, ") + nulla +
                    QStringLiteral(
                        " AS nulla, COALESCE(E.pos, 0) - COALESCE(E.neg, 0) AS kulonbseg, E.pos AS pos, "
                        "E.neg AS neg, bef.SzerzodoNeve AS SzerzodoNeve, ") +
                    mark + QStringLiteral(", bef.ID AS ID ") + kPayers + QStringLiteral(" WHERE ") + link +
                    QStringLiteral(" ORDER BY ") +
                    conn.dialect().orderByText(QStringLiteral("bef.SzerzodoNeve")) +
                    QStringLiteral(", bef.ID"),
                {key, key}};
    }

    if (r.chosenTitle == 52) {
        return {
            distinctByPayer(
                conn, QStringLiteral("SELECT DISTINCT bef.oszlop2, bef.biztosito, '' AS SEMMI, ") + nulla +
                          QStringLiteral(
                              " AS nulla, COALESCE(bef.UgyintezesiDij, 0) AS kulonbseg, "
                              "COALESCE(bef.UgyintezesiDij, 0) AS pos, E.neg AS neg, bef.SzerzodoNeve AS "
                              "SzerzodoNeve, ") +
                          mark + QStringLiteral(", bef.ID AS ID ") + kPayers +
                          QStringLiteral(
                              " WHERE COALESCE(bef.UgyintezesiDij, 0) <> 0 AND bef.JutalekElutalva IS NULL")),
            {key}};
    }

    const bool ofInsurer = r.chosenClass != 4 && r.insurerShown;
    if (r.newItem && ofInsurer) {
        // A new item's list of the insurer's rows: walked in the list's order from the index that
        // holds the insurer's rows so (ix_d_befizetokosszevontlista_biztosito_nev), each row's
        // balance read as the row is, so that the first rows come before the later ones are read.
        // Every row is one payer row (its ID), as the distinct list of the other forms has it.
        return {
            QStringLiteral("SELECT bef.oszlop2, bef.biztosito, '' AS SEMMI, ") + nulla +
                QStringLiteral(" AS nulla, COALESCE(E.pos, 0) - COALESCE(E.neg, 0) - "
                               "COALESCE(bef.UgyintezesiDij, 0) AS kulonbseg, COALESCE(E.pos, 0) - "
                               "COALESCE(bef.UgyintezesiDij, 0) AS pos, E.neg AS neg, bef.SzerzodoNeve AS "
                               "SzerzodoNeve, ") +
                mark + QStringLiteral(", bef.ID AS ID ") + kPayers +
                QStringLiteral(" WHERE bef.biztosito = ? AND (E.egyenleg <> 0 OR E.egyenleg IS NULL) "
                               "ORDER BY ") +
                conn.dialect().orderByText(
                    db::IndexedColumn{QStringLiteral("szerzodoneve"), QStringLiteral("bef")}) +
                QStringLiteral(", bef.ID"),
            {key, r.insurer}};
    }
    QVariantList values{key};
    QString insurer;
    if (!ofInsurer) {
        insurer = QStringLiteral("(bef.biztosito IS NULL OR bef.biztosito = '')");
    } else {
        insurer = QStringLiteral("bef.biztosito = ?");
        values << r.insurer;
    }
    // the insurer first: a row of another insurer needs no balance
    QString where =
        QLatin1Char('(') + insurer + QStringLiteral(" AND (E.egyenleg <> 0 OR E.egyenleg IS NULL))");
    if (!r.newItem) {
        where = QLatin1Char('(') + where + QStringLiteral(" OR ") + link + QLatin1Char(')');
        values << key;
    }
    return {
        distinctByPayer(
            conn, QStringLiteral("SELECT DISTINCT bef.oszlop2, bef.biztosito, '' AS SEMMI, ") + nulla +
                      QStringLiteral(" AS nulla, COALESCE(E.pos, 0) - COALESCE(E.neg, 0) - "
                                     "COALESCE(bef.UgyintezesiDij, 0) AS kulonbseg, COALESCE(E.pos, 0) - "
                                     "COALESCE(bef.UgyintezesiDij, 0) AS pos, E.neg AS neg, "
                                     "bef.SzerzodoNeve AS SzerzodoNeve, ") +
                      mark + QStringLiteral(", bef.ID AS ID ") + kPayers + QStringLiteral(" WHERE ") + where),
        values};
}

// The payer list's statement; the lists over the payer rows alone read the balances of their own
// rows only.
BalanceStatement payerBalanceStatement(db::Connection& conn, const PayerListRequest& r) {
    BalanceStatement s = payerBalanceViewStatement(conn, r);
    if (s.sql.contains(kPayers)) s.sql = withOwnBalances(conn, s.sql);
    return s;
}

BalanceStatement chequeBalanceStatement(db::Connection& conn, const DifferenceFilter& d) {
    // A cheque or a range of first payments narrows the cheques read before their totals are
    // summed: the cheque itself, or the cheques with a payment in the range (the first payment of a
    // cheque listed is one). Without either every cheque is summed, as the view sums them.
    const QString cheque = d.cheque.trimmed();
    if (cheque.isEmpty() && !d.from.isValid() && !d.to.isValid())
        return {kChequeBalances +
                    QStringLiteral(" WHERE C.befiz <> C.elutalt ORDER BY CASE WHEN U.UGNEV IS "
                                   "NULL THEN 0 ELSE 1 END, ") +
                    conn.dialect().orderByText(QStringLiteral("U.UGNEV")) + QStringLiteral(", C.csekkazon"),
                {}};
    QString cheques;
    QVariantList narrowing;
    if (!cheque.isEmpty()) {
        cheques = QStringLiteral(
            "SELECT CsekkAzon AS csekkazon FROM d_befizetesek WHERE CsekkAzon = ? UNION SELECT CsekkAzon "
            "FROM D_tovabbutalasok WHERE CsekkAzon = ?");
        narrowing << cheque << cheque;
    } else {
        reports::SqlFilter days;
        days.add(QStringLiteral("CsekkAzon IS NOT NULL"));
        if (d.from.isValid()) days.add(QStringLiteral("BefizetesDatum >= ?"), {d.from});
        if (d.to.isValid()) days.add(QStringLiteral("BefizetesDatum <= ?"), {d.to});
        // grouped, not made distinct: the embedded database then sorts the range's payments by
        // cheque once instead of taking them one by one; the server plans both alike
        cheques = QStringLiteral("SELECT CsekkAzon AS csekkazon FROM d_befizetesek") + days.where() +
                  QStringLiteral(" GROUP BY CsekkAzon");
        narrowing = days.values();
    }
    reports::SqlFilter f;
    f.add(QStringLiteral("O.befiz <> O.elutalt"));
    if (!cheque.isEmpty()) f.add(QStringLiteral("O.csekkazon = ?"), {cheque});
    if (d.from.isValid()) f.add(QStringLiteral("O.ElsoBefizetes >= ?"), {d.from});
    if (d.to.isValid()) f.add(QStringLiteral("O.ElsoBefizetes <= ?"), {d.to});
    return {balancesOfCheques(conn, cheques, f.where()), narrowing + f.values()};
}

}  // namespace

db::ResultSet payerBalanceList(db::Connection& conn, const PayerListRequest& r) {
    const BalanceStatement s = payerBalanceStatement(conn, r);
    return conn.query(s.sql, s.values);
}

std::shared_ptr<db::RowCursor> payerBalanceRows(db::Connection& conn, const PayerListRequest& r) {
    const BalanceStatement s = payerBalanceStatement(conn, r);
    return std::make_shared<db::RowCursor>(conn, s.sql, s.values);
}

db::ResultSet differenceList(db::Connection& conn, const DifferenceFilter& d) {
    reports::SqlFilter f;
    addDifferenceConditions(f, d);
    return conn.query(QStringLiteral("SELECT bef.szerzodoneve AS szerzodoneve, bef.modozat AS modozat, "
                                     "bef.rendszam AS rendszam, bef.biztosito AS biztosito, bef.oszlop2 AS "
                                     "oszlop2, E.pos AS pos, E.neg AS neg, E.egyenleg AS egyenleg, "
                                     "bef.ajanlatszam AS ajanlatszam ") +
                          kPayersWithItems + f.where() + differenceGroup(conn),
                      f.values());
}

db::ResultSet chequeBalanceList(db::Connection& conn, const DifferenceFilter& d) {
    const BalanceStatement s = chequeBalanceStatement(conn, d);
    return conn.query(s.sql, s.values);
}

std::shared_ptr<db::RowCursor> chequeBalanceRows(db::Connection& conn, const DifferenceFilter& d) {
    const BalanceStatement s = chequeBalanceStatement(conn, d);
    return std::make_shared<db::RowCursor>(conn, s.sql, s.values);
}

db::ResultSet payerHistory(db::Connection& conn, const QString& identifier, const DifferenceFilter& d) {
    reports::SqlFilter f;
    f.add(QStringLiteral("bef.oszlop2 = ?"), {identifier});
    if (d.from.isValid() && d.to.isValid())
        f.add(QStringLiteral("D.Erteknap BETWEEN ? AND ?"), {d.from, d.to});
    else
        addDates(f, d);
    return conn.query(
        QStringLiteral(
            "SELECT bef.biztosito AS biztosito, K.kivonat || '/' || CAST(D.Sorszam AS VARCHAR(20)) "
            "AS kiv, bef.elutaltosszeg AS elutaltosszeg, bef.dijeloleg AS dijeloleg, D.Sorszam AS "
            "sorszam, D.Erteknap AS erteknap, BN.NEV AS bnev, J.NEV AS jogcim FROM "
            "D_BefizetokOsszevontLista bef LEFT JOIN D_BankSzamlaDijszedeshez D ON (bef.FELAD = "
            "D.ID OR bef.BANKKIVONATID = D.ID) LEFT JOIN szotar J ON J.AZON = D.Jogcim LEFT JOIN "
            "D_Bank_Kivonat K ON K.ID = D.Szamlaszam LEFT JOIN bankszla BS ON BS.AZON = "
            "K.bankszla_id LEFT JOIN szotar BN ON BN.AZON = BS.BANK") +
            f.where() +
            QStringLiteral(" ORDER BY CASE WHEN D.Erteknap IS NULL THEN 1 ELSE 0 END, D.Erteknap, bef.ID"),
        f.values());
}

QString differenceDateText(const DifferenceFilter& f) {
    QString text;
    if (f.from.isValid())
        text += QStringLiteral(" and erteknap>=") + f.from.toString(QStringLiteral("yyyy.MM.dd"));
    if (f.to.isValid())
        text += QStringLiteral(" and erteknap<=") + f.to.toString(QStringLiteral("yyyy.MM.dd"));
    return text;
}

QString exportName(BankExport e) {
    switch (e) {
        case BankExport::WithoutOfferOlder:
        case BankExport::WithoutOfferNewer:
            return QStringLiteral("AjanlatNelkuli");
        case BankExport::DifferencesOlder:
        case BankExport::DifferencesNewer:
            return QStringLiteral("Eltereslista");
        case BankExport::StatementItems:
            return QStringLiteral("BankiKivonatLista");
    }
    return {};
}

db::ResultSet exportRows(db::Connection& conn, BankExport e, const DifferenceFilter& d) {
    switch (e) {
        case BankExport::WithoutOfferOlder:
            return conn.query(QStringLiteral(
                "SELECT SUBSTR(bef.oszlop2, 7, 6) AS tarifa, bef.oszlop2 AS csekkszam, bef.biztosito AS "
                "biztosito, bef.modozat AS modozat, bef.rendszam AS rendszam, bef.szerzodoneve AS "
                "szerzodoneve, "
                "bef.szerzcimirszam AS szerzcimirszam, bef.szerzcimvaros AS szerzcimvaros, bef.szerzcimutca "
                "AS "
                "szerzcimutca, bef.elutaltosszeg AS elutaltosszeg, bef.ajanlatszam AS ajanlatszam, "
                "D.Erteknap "
                "AS erteknap FROM D_BefizetokOsszevontLista bef LEFT JOIN Szerzek S ON S.EDCsekk = "
                "bef.oszlop2 "
                "LEFT JOIN D_BankSzamlaDijszedeshez D ON D.ID = bef.FELAD WHERE bef.elutaltosszeg IS NOT "
                "NULL "
                "AND bef.elutaltosszeg > 0 AND S.EDCsekk IS NULL ORDER BY bef.ID"));
        case BankExport::DifferencesOlder: {
            reports::SqlFilter f;
            addDifferenceConditions(f, d);
            return conn.query(
                QStringLiteral(
                    "SELECT '''' || bef.oszlop2 AS csekkszam, bef.szerzodoneve AS szerzodoneve, "
                    "bef.modozat AS modozat, bef.rendszam AS rendszam, bef.biztosito AS biztosito, "
                    "E.egyenleg AS egyenleg, E.pos AS pos, E.neg AS neg, CASE WHEN bef.ajanlatszam IS "
                    "NULL OR bef.ajanlatszam = '' THEN NULL ELSE '''' || bef.ajanlatszam END AS ajszam, "
                    "MIN(bef.befizetesdatum) AS befizetesdatum ") +
                    kPayersWithItems + f.where() + differenceGroup(conn),
                f.values());
        }
        case BankExport::WithoutOfferNewer:
            return conn.query(
                kChequeBalances +
                QStringLiteral(" WHERE C.elutalt > 0 AND S.KTVSZAM IS NULL ORDER BY C.ElsoBefizetes, "
                               "C.csekkazon"));
        case BankExport::DifferencesNewer:
            return conn.query(kChequeBalances + QStringLiteral(" WHERE C.befiz <> C.elutalt ORDER BY ") +
                              conn.dialect().orderByText(QStringLiteral("U.UGNEV")) +
                              QStringLiteral(", C.csekkazon"));
        case BankExport::StatementItems:
            // Every statement, whatever its year.
            return conn.query(QStringLiteral(
                "SELECT K.ID AS SzlaAzon, K.kivonat AS \"Kivonat száma\", K.datum AS \"Kivonat dátuma\", "
                "K.nyito AS \"Nyitó\", K.zaro AS \"Záró\", K.bankszla_id AS \"Bankszámla_azon\", T.ID AS "
                "\"Tétel azon\", T.Sorszam AS \"Tétel sorszám\", T.Osszeg AS \"Összeg\", T.Erteknap AS "
                "\"Értéknap\", T.Betoltve AS \"Betöltve\", J.AZON AS \"Jogcímkód\", J.KOD AS \"Jogcím "
                "röviden\", J.NEV AS \"Jogcím megnevezés\", J.TartozikSzamla AS \"Tartozik\", "
                "J.KovetelSzamla "
                "AS \"Követel\" FROM D_Bank_Kivonat K INNER JOIN D_BankSzamlaDijszedeshez T ON T.Szamlaszam "
                "= "
                "K.ID LEFT JOIN szotar J ON J.AZON = T.Jogcim ORDER BY K.ID, T.Sorszam"));
    }
    return {};
}

QString runBankExport(db::Connection& conn, BankExport e, const DifferenceFilter& d) {
    const QString path = writeListFile(exportRows(conn, e, d), exportName(e));
    if (!path.isEmpty()) ListaFajlMegnyit(path);
    return path;
}

}  // namespace kelvora::payments

#include "reports/printconfirmation.h"

#include "common/rules/legacy.h"
#include "common/rules/session.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "reports/sqlfilter.h"

namespace kelvora::reports {

namespace {

QVariantList columnValues(const db::ResultSet& rows, const QString& field) {
    QVariantList out;
    const int c = rows.fieldIndex(field);
    if (c < 0) return out;
    for (int r = 0; r < rows.recordCount(); ++r)
        if (!rows.at(r, c).isNull()) out << rows.at(r, c);
    return out;
}

int execute(db::Connection& conn, const QString& sql, const SqlFilter& f, QVariantList head = {}) {
    head << f.values();
    return conn.execute(sql + f.andClause(), head);
}

}  // namespace

Confirmation confirmationFor(const ReportRequest& r) {
    switch (r.code) {
        case 4:
        case 6:
        case 16:
        case 21:
            return Confirmation::Ask;
        case 7:
            return !r.has(QStringLiteral("cmbIdoszak")) || r.choice(QStringLiteral("cmbIdoszak")) == 0
                       ? Confirmation::Ask
                       : Confirmation::None;
        case 22:
            return Confirmation::Silent;
        default:
            return Confirmation::None;
    }
}

QVariant waitingProposalState(db::Connection& conn) {
    const QVariant setting = conn.scalar(QStringLiteral("SELECT Ertek FROM D_Set WHERE ID = 3"));
    return legacy::val(setting.toString()) == 0 ? QVariant(1) : munkamenet().FelhasznaloKod;
}

PaperworkResult recordPaperwork(db::Connection& conn, db::Connection* online, const LoadedReport& printed,
                                const ReportRequest& r) {
    PaperworkResult result;
    const db::ResultSet& rows = printed.data.main;
    const QString now = conn.dialect().now();
    QVariantList offers;
    {
        db::Transaction tx(conn);
        switch (r.code) {
            case 4: {  // the printed transfers, still unlisted
                SqlFilter f;
                f.in(QStringLiteral("ID"), columnValues(rows, QStringLiteral("id")));
                result.rows = execute(
                    conn,
                    QStringLiteral("UPDATE \"ÖrökítésekLista\" SET \"Állapot\" = 1 WHERE \"Állapot\" = 0 "
                                   "AND \"FőBiztosító\" = ?"),
                    f, {r.value(QStringLiteral("FőBizt")).toString()});
                break;
            }
            case 6: {  // every serial of every range of the issue, with its row's agent, insurer and type
                const int j = r.value(QStringLiteral("j")).toInt();
                const db::ResultSet issue =
                    conn.query(QStringLiteral("SELECT SorszTol, SorszIg, UkKod, \"FőbiztKód\", "
                                              "\"NyomtTipKód\" FROM NyomtKiadasok WHERE "
                                              "ID = ?"),
                               {j});
                if (issue.recordCount() == 0)
                    throw ReportError(QStringLiteral("A nyomtatványkiadás nem található."));
                for (int i = 0; i < issue.recordCount(); ++i)
                    result.rows += conn.execute(
                        QStringLiteral(
                            "UPDATE \"Nyomtatványok\" SET \"NyÁllapot\" = 2, \"NyÜzletkötő\" = ?, Kiad_ID = "
                            "?, "
                            "KiadDat = %1 WHERE \"NySzáma\" >= ? AND \"NySzáma\" <= ? AND NyBiztosit = ? AND "
                            "NyModozat = ?")
                            .arg(now),
                        {issue.at(i, 2), j, qlonglong(legacy::val(issue.at(i, 0).toString())),
                         qlonglong(legacy::val(issue.at(i, 1).toString())), issue.at(i, 3), issue.at(i, 4)});
                conn.execute(QStringLiteral("UPDATE NyomtKiadasok SET \"Állapot\" = 2 WHERE ID = ?"), {j});
                break;
            }
            case 7: {  // the printed proposals that are still waiting
                SqlFilter f;
                f.in(QStringLiteral("\"Szerződéssorszám\""), columnValues(rows, QStringLiteral("szerzid")));
                const QVariant w = waitingProposalState(conn);
                const db::ResultSet ids =
                    conn.query(QStringLiteral("SELECT Tarifaazonosito FROM Szerzek WHERE \"Állapot\" = ?") +
                                   f.andClause(),
                               QVariantList{w} + f.values());
                for (int i = 0; i < ids.recordCount(); ++i) {
                    const QString id = ids.at(i, 0).toString();
                    if (id.startsWith(QLatin1String("ca")) || id.startsWith(QLatin1String("k6")))
                        offers << id;
                }
                result.rows =
                    execute(conn,
                            QStringLiteral("UPDATE Szerzek SET \"Állapot\" = 5, LeadasDatuma = %1 WHERE "
                                           "\"Állapot\" = ?")
                                .arg(now),
                            f, {w});
                break;
            }
            case 16: {  // the printed cheque forms
                SqlFilter f;
                f.in(QStringLiteral("\"NySzáma\""), columnValues(rows, QStringLiteral("szam")));
                result.rows = execute(
                    conn, QStringLiteral("UPDATE \"Nyomtatványok\" SET \"NyÁllapot\" = 2 WHERE 1 = 1"), f);
                break;
            }
            case 21: {  // the printed arrears items
                SqlFilter f;
                f.in(QStringLiteral("id"), columnValues(rows, QStringLiteral("id")));
                result.rows =
                    execute(conn,
                            QStringLiteral(
                                "UPDATE d_intervencio SET elintezesstatusz = 1 WHERE elintezesstatusz = 0"),
                            f);
                break;
            }
            case 22: {  // the listed contracts not yet handed over keep their first hand-over date
                SqlFilter f;
                f.in(QStringLiteral("\"Szerződéssorszám\""), numberList(munkamenet().JelentesSzuro));
                result.rows = execute(
                    conn,
                    QStringLiteral("UPDATE Szerzek SET \"Állapot\" = 5, LeadasDatuma = %1 WHERE "
                                   "LeadasDatuma IS NULL AND (\"Állapot\" IS NULL OR \"Állapot\" <> 5)")
                        .arg(now),
                    f);
                break;
            }
            default:
                break;
        }
        tx.commit();
    }
    if (offers.isEmpty()) return result;
    if (!online || !online->isOpen()) {
        result.onlineIssue = QStringLiteral(
            "Az online ajánlatok állapota nem frissíthető: nincs kapcsolat az "
            "online adatbázissal.");
        return result;
    }
    db::Transaction tx(*online);
    for (const QVariant& o : offers) {
        const QString id = o.toString();
        const QString column =
            id.startsWith(QLatin1String("ca")) ? QStringLiteral("cstatus") : QStringLiteral("kstatus");
        const int key = id.mid(2).toInt();
        const QString status =
            online->scalar(QStringLiteral("SELECT %1 FROM L_Forg2 WHERE ID = ?").arg(column), {key})
                .toString();
        if (status.isEmpty()) continue;
        const QString changed = status.left(1) + QLatin1Char('1') + status.right(3);
        online->execute(QStringLiteral("UPDATE L_Forg2 SET %1 = ? WHERE ID = ?").arg(column), {changed, key});
    }
    tx.commit();
    return result;
}

}  // namespace kelvora::reports

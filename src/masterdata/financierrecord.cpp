/*
 * Lists, stores and deletes the financiers. A store runs in one transaction, where id 0 leads to
 * the insert procedure and any other id to a version claim followed by the change procedure. The
 * commit is reached only when each call before it has returned without throwing.
 */
#include "masterdata/financierrecord.h"

#include "common/rules/recordeditor.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "db/transaction.h"
#include "masterdata/financierfields.h"

namespace kelvora::masterdata {

db::ResultSet finanszirozoLista(db::Connection& conn) {
    // The ID as second sort key gives financiers of the same name a fixed order.
    return conn.query(QStringLiteral("SELECT * FROM Finanszirozok ORDER BY %1, ID")
                          .arg(conn.dialect().orderByText(QStringLiteral("FinNeve"))));
}

QStringList finanszirozoOszlopok() {
    return fieldColumns(finanszirozoMezok(), storedFieldKeys(finanszirozoMezok()));
}

void finanszirozoMent(db::Connection& conn, qint32 id, const QString& nev, const QString& cim,
                      qint64 rowVersion, const db::LoadedValues& alap) {
    db::Transaction tx(conn);
    if (id != 0) {
        // The claim comes first because FinanszMódosítás bumps the row version itself, and a later
        // check would meet the store's own change.
        db::claimRowVersion(conn,
                            {QStringLiteral("Finanszirozok"),
                             {QStringLiteral("ID")},
                             {id},
                             QStringLiteral("„%1” finanszírozó").arg(nev.trimmed())},
                            rowVersion, alap);
        db::Procedures::call(conn, QStringLiteral("FinanszMódosítás"), QVariantList{nev, cim, id});
    } else
        db::Procedures::call(conn, QStringLiteral("FinanszRögz"), QVariantList{nev, cim});
    tx.commit();
}

void finanszirozoTorol(db::Connection& conn, qint32 id) {
    conn.execute(QStringLiteral("DELETE FROM Finanszirozok WHERE ID = ?"), {id});
}

}  // namespace kelvora::masterdata

/*
 * Follows one closing's superior links downwards, one query per agent reached, and registers the
 * table and index those queries use. The recursion shares one result text and one set of visited
 * codes.
 */
#include "common/procedures/mlmstructure.h"

#include "db/connection.h"
#include "db/schema.h"

#include <QSet>

namespace kelvora {

namespace {

void alsoSzintek(db::Connection& c, qint32 ukKod, qint32 zarasId, qint32 rendszer, QSet<qint32>& bejart,
                 QString& eredmeny) {
    const db::ResultSet sorok = c.query(
        QStringLiteral("SELECT mlm_ukkod, felettes FROM mlm_zaras WHERE zaras_id = ? AND mlm_rendszer = ? "
                       "AND felettes = ?"),
        {zarasId, rendszer, ukKod});
    for (int r = 0; r < sorok.recordCount(); ++r) {
        const qint32 kod = sorok.at(r, 0).toInt();
        // One set serves the whole recursion, so an agent found by two paths is listed once.
        if (bejart.contains(kod)) continue;
        bejart.insert(kod);
        eredmeny += QLatin1Char(',');
        eredmeny += QString::number(kod);
        alsoSzintek(c, kod, zarasId, rendszer, bejart, eredmeny);
    }
}

}  // namespace

void registerMlmSchema() {
    db::Schema::addTable({QStringLiteral("mlm_zaras"),
                          {QStringLiteral("zaras_id INTEGER"), QStringLiteral("mlm_rendszer INTEGER"),
                           QStringLiteral("mlm_ukkod INTEGER"), QStringLiteral("felettes INTEGER")}});
    db::Schema::addIndex(
        {QStringLiteral("ix_mlm_zaras_felettes"),
         QStringLiteral("mlm_zaras"),
         {QStringLiteral("zaras_id"), QStringLiteral("mlm_rendszer"), QStringLiteral("felettes")}});
}

QString MlmAlsoSzintekListaz(db::Connection& kapcsolat, qint32 ukKod, qint32 zarasId, qint32 rendszer) {
    // The starting code counts as visited, so a circle back to it never lists it. With 2 under 1
    // and 3 under 2, starting from 1 gives ",2,3".
    QSet<qint32> bejart{ukKod};
    QString eredmeny;
    alsoSzintek(kapcsolat, ukKod, zarasId, rendszer, bejart, eredmeny);
    return eredmeny;
}

}  // namespace kelvora

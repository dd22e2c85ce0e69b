/*
 * Splits an online contract's identifier into service id and mode kind, and lists the identifiers
 * of settled contracts that carry one of three prefixes.
 */
#include "commission/closing/tariffreport.h"

#include "db/connection.h"
#include "services/tariffservice.h"

namespace kelvora::commission::closing {

std::optional<TariffItem> tariffItem(const QString& tarifaazonosito) {
    const QString prefix = tarifaazonosito.left(2);
    const QString kind = tarifaModozatKod(prefix);
    if (kind.isEmpty()) return std::nullopt;
    return TariffItem{tarifaAjanlatKulcs(tarifaazonosito), kind};
}

QStringList settledOnlineContracts(db::Connection& conn, int zarasId) {
    const db::Dialect& d = conn.dialect();
    const db::IndexedColumn col{QStringLiteral("Tarifaazonosito"), QStringLiteral("S")};
    QVariantList params{zarasId};
    for (const char* p : {"k9", "l9", "c9"}) params << db::Dialect::prefixBounds(QString::fromLatin1(p));
    // One arg() call fills all three %1 places with the same condition; only the bound values
    // differ, and they must follow zarasId in the order of the placeholders. EXISTS keeps a
    // contract with several commission items to a single row.
    const db::ResultSet rs = conn.query(
        QStringLiteral(
            "SELECT S.Tarifaazonosito FROM szerzek S WHERE EXISTS (SELECT 1 FROM Jutalek J WHERE "
            "J.\"szerződéssorszáma\" = S.\"Szerződéssorszám\" AND J.zaras_id = S.zaras_id AND J.zaras_id "
            "<= ?) AND (%1 OR %1 OR %1) ORDER BY S.\"Szerződéssorszám\"")
            .arg(d.textPrefix(col)),
        params);
    QStringList out;
    for (const QVector<QVariant>& r : rs.rows()) out << r.value(0).toString();
    return out;
}

}  // namespace kelvora::commission::closing

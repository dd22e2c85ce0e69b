/*
 * Looks up a "gw" offer in a_szerzek on the main connection and copies each field of its first row
 * into the panel as a name and formatted text.
 */
#include "common/rules/valuetext.h"
#include "contracts/offers/outsidedata.h"
#include "db/connection.h"

namespace kelvora::contracts {

// The old system's record, listed field by field.
OfferSource oldRecordSource() {
    return {{QStringLiteral("gw")},
            [](const QString& ajanlatszam, const QString&, const OfferSourceConnections& k,
               OutsideDataPanel& p) -> std::optional<db::ResultSet> {
                QString id = ajanlatszam;
                id.remove(QStringLiteral("GW"));
                const auto kulcs = ajanlatKulcs(id);
                if (!kulcs) return std::nullopt;
                db::ResultSet rs =
                    k.fo->query(QStringLiteral("SELECT * FROM a_szerzek WHERE id = ?"), {*kulcs});
                // An unknown id returns the empty result and leaves the panel untouched, whereas a
                // number without a usable key returns nullopt before any query.
                if (rs.recordCount() == 0) return rs;
                for (int c = 0; c < rs.fieldCount(); ++c)
                    p.regiAdatok.append({rs.fieldName(c), formattedText(rs.at(0, c))});
                p.regiAdatokLathato = true;
                return rs;
            }};
}

}  // namespace kelvora::contracts

#include "contracts/offers/outsidedata.h"
#include "db/connection.h"
#include "db/procedures.h"

namespace kelvora::contracts {

// The offer returned by the stored procedure that the installation names, on the second
// online-sales database: parameter 1 "1", parameter 2 the offer's key.
OfferSource procedureSource() {
    return {{QStringLiteral("kw")},
            [](const QString&, const QString& szam, const OfferSourceConnections& k,
               OutsideDataPanel& panel) -> std::optional<db::ResultSet> {
                if (k.masodlagosForras.isEmpty()) {
                    panel.megszakit = true;
                    return std::nullopt;
                }
                const auto kulcs = ajanlatKulcs(szam);
                if (!k.harmadik || !kulcs) return std::nullopt;
                QVariantList args;
                for (int i = 0; i < db::Procedures::parameters(k.masodlagosForras).size(); ++i)
                    args << QVariant();
                if (args.size() < 2) return std::nullopt;
                args[0] = QStringLiteral("1");
                args[1] = *kulcs;
                return db::Procedures::call(*k.harmadik, k.masodlagosForras, args);
            }};
}

}  // namespace kelvora::contracts

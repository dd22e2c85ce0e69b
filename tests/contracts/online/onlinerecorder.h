#pragma once

// The recorder of the online offer loads and the small steps their test cases share.

#include "../tariffimport/offerrecorder.h"
#include "common/rules/session.h"
#include "contracts/offers/offerloading.h"
#include "db/connection.h"

#include <QStringList>
#include <QVariantMap>

namespace kelvora::test {

// The recorder, with the financier list and the mode filter in force when the insurer is chosen.
class OnlineRecorder : public OfferRecorder {
  public:
    QString finansz;
    QStringList modeFilters;
    void setListaSzoveg(const QString& nev, const QString& szoveg) override {
        if (nev == QLatin1String("Finansz")) finansz = szoveg;
    }
    void setBiztositok(const db::ResultSet& agak) override {
        modeFilters << state.ImportModozatTipus;
        OfferRecorder::setBiztositok(agak);
    }
};

inline db::Connection& masodik() {
    return *munkamenet().MasodikKapcsolat;
}
inline db::Connection& harmadik() {
    return *munkamenet().HarmadikKapcsolat;
}

inline int clientCount() {
    return munkamenet().fo().scalar(QStringLiteral("SELECT COUNT(*) FROM Ugyfel")).toInt();
}

// Types the number into the recorder's box and loads the offer.
inline void load(const QString& number, OfferRecorder& r) {
    r.number = number;
    contracts::ajanlatMegmutat(munkamenet().fo(), r);
}

inline QVariantMap with(QVariantMap m, const QString& k, const QVariant& v) {
    m.insert(k, v);
    return m;
}

}  // namespace kelvora::test

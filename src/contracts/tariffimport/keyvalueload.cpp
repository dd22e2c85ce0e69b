/*
 * Turns the records of a key-value offer into fields of the target window and into two party
 * records, the owner's and the operator's. The key actions must be registered first; alkalmaz then
 * walks the records, and befejez closes the load with the flags gathered by then. A key without an
 * action of its own is looked up among the party keys, a table built once from the shared party
 * parameters.
 */
#include "contracts/tariffimport/keyvalueload.h"

#include "contracts/offers/offerloading.h"

namespace kelvora::contracts {

namespace {

// The party keys: the value name, the parameter, its kind, the owner's or the operator's, and
// whether it is the appended second value of a WithIdentity parameter. The company register
// number has no key in these replies.
struct PartyKey {
    QString parameter;
    PartyValue fajta;
    bool tulaj;
    bool masodik;
};

const QHash<QString, PartyKey>& felKulcsok() {
    static const QHash<QString, PartyKey> t = [] {
        QHash<QString, PartyKey> h;
        for (const PartyParameter& p : felParameterek()) {
            const QString param = QString::fromUtf8(p.parameter);
            if (param == QLatin1String("@P57")) continue;
            const auto add = [&](const char* nev, bool tulaj, bool masodik) {
                if (*nev) h.insert(QString::fromUtf8(nev), PartyKey{param, p.fajta, tulaj, masodik});
            };
            add(p.tulaj, true, false);
            add(p.uzemb, false, false);
            add(p.tulajMasodik, true, true);
            add(p.uzembMasodik, false, true);
        }
        return h;
    }();
    return t;
}

}  // namespace

void KeyValueLoad::mezo(const char* nev, const char* mezoNev) {
    const QString m = QString::fromUtf8(mezoNev);
    // The action runs after this call has returned, so it keeps its own copy of the field name.
    kulcs(nev, [this, m](const QString& ertek) {
        load_.cel.setMezo(m, ertek);
        return true;
    });
}

void KeyValueLoad::felKulcs(const KeyValueRecord& r) {
    const PartyKey& k = felKulcsok().value(r.kulcs);
    ClientRecord& rec = k.tulaj ? load_.tulaj : load_.uzemb;
    if (k.fajta == PartyValue::WithIdentity) {
        if (!k.masodik) {
            rec.set(k.parameter, r.ertek);
            return;
        }
        // The second value joins only a first one already received: "AB" and then "12" give
        // "AB(azonosító okmány: 12)", while a second value that arrives before its first is
        // dropped.
        const QString eddig = rec.value(k.parameter).toString();
        if (!eddig.isEmpty())
            rec.set(k.parameter, eddig + QStringLiteral("(azonosító okmány: ") + r.ertek + QLatin1Char(')'));
        return;
    }
    const QVariant v = felErtek(k.fajta, r.ertek);
    // An empty value leaves the parameter as it was instead of overwriting it with null.
    if (k.fajta == PartyValue::NonEmpty && v.isNull()) return;
    rec.set(k.parameter, v);
}

bool KeyValueLoad::alkalmaz(const QVector<KeyValueRecord>& rekordok) {
    for (const KeyValueRecord& r : rekordok) {
        // The loader's own action wins over a party key of the same name.
        if (const auto it = tabla_.constFind(r.kulcs); it != tabla_.cend()) {
            if (!(*it)(r.ertek)) return false;
        } else if (felKulcsok().contains(r.kulcs)) {
            felKulcs(r);
        }
    }
    return true;
}

void KeyValueLoad::befejez() {
    // This step copies the start date field, so it has to wait until the records have filled that
    // field.
    if (halasztott) load_.halasztottFizetes();
    load_.felek(vanUzemb, valasztas);
}

}  // namespace kelvora::contracts

#pragma once

#include "contracts/tariffimport/keyvaluereply.h"
#include "contracts/tariffimport/offersteps.h"

#include <QHash>
#include <functional>

namespace kelvora::contracts {

// The walk of a key-value offer over the shared steps: each record applied in the order the
// service sent it, by the loader's own table of keys or by the party keys; every other key is
// passed over. The load's flags are gathered on the way.
class KeyValueLoad {
  public:
    // A key's action; false ends the load there.
    using Action = std::function<bool(const QString& ertek)>;

    explicit KeyValueLoad(OfferLoad& load) : load_(load) {}

    void kulcs(const char* nev, Action a) { tabla_.insert(QString::fromUtf8(nev), std::move(a)); }
    // A text field that takes the value as received.
    void mezo(const char* nev, const char* mezoNev);

    // The flags the records set.
    bool vanUzemb = false;
    int valasztas = 0;  // 1 the owner, 2 the operator, 0 no "kiaszerzodo" record
    bool halasztott = false;

    // Applies the records; false when a key's action ended the load.
    bool alkalmaz(const QVector<KeyValueRecord>& rekordok);
    // After the records: the deferred payment, then the parties.
    void befejez();

  private:
    void felKulcs(const KeyValueRecord& r);

    OfferLoad& load_;
    QHash<QString, Action> tabla_;
};

}  // namespace kelvora::contracts

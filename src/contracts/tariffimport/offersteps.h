#pragma once

#include "contracts/tariffimport/offertables.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

class OfferTarget;

// The offer number of the tariff and data services: prefix, tariff id, "/", offer key.
struct TariffOfferNumber {
    QString elotag;
    QString tarifaAzon;  // from the third character up to the first "/"
    QString kulcs;       // tarifaAjanlatKulcs: after the first "/"
};
TariffOfferNumber tarifaSzamBontas(const QString& sorszam);
// A number whose first "/" has at least two characters between it and the prefix.
bool tarifaSzamRendben(const QString& sorszam);

// A date value of an offer as the editor's date text ("yyyy.mm.dd"); nothing when it is no date.
std::optional<QString> ajanlatDatum(const QString& ertek);

// The values of one party's UgyfelRogzites call by parameter name ("@P2"); a parameter never set
// stays null.
class ClientRecord {
  public:
    void set(const QString& parameter, const QVariant& ertek) { ertekek_.insert(parameter, ertek); }
    QVariant value(const QString& parameter) const { return ertekek_.value(parameter); }
    QString nev() const { return ertekek_.value(QStringLiteral("@P2")).toString(); }
    const QVariantMap& values() const { return ertekek_; }

  private:
    QVariantMap ertekek_;
};

// A party value converted by its kind (not WithIdentity); null for a value the kind leaves unset.
QVariant felErtek(PartyValue fajta, const QString& ertek);

// Which rows of the party table a loader reads.
struct PartyReading {
    bool cegjegyzek = true;         // @P57 (casco and the key-value loaders: no)
    bool cimIrszamSzerint = false;  // the owner's @P3-@P5 only with a postal code (casco)
};

// Step (e2) over an element reader: every parameter of the table from the owner's or the
// operator's values as received (an absent value reads as empty text).
void felParameterekOlvas(ClientRecord& r, bool tulaj, const std::function<QString(const QString&)>& elem,
                         const PartyReading& olvasas);

// One load of an offer into the contract window: the shared steps over the target.
class OfferLoad {
  public:
    OfferLoad(db::Connection& fo, OfferTarget& cel);

    db::Connection& fo;
    OfferTarget& cel;
    ClientRecord tulaj;  // the first party (the vehicle's owner)
    ClientRecord uzemb;  // the second party (its operator)

    // The installation key is "brisel" (any letter case).
    bool brisel() const;

    // Step (b) items 1 and 2: the split number, or "Hibás nyomtatványszám!" with the number selected.
    std::optional<TariffOfferNumber> szamEllenorzes();
    // Step (a): the company user ("A betöltéshez a cégadatokat ki kell tölteni!") and password
    // ("A betöltéshez a cégjelszót ki kell tölteni!").
    std::optional<QString> cegFelhasznalo();
    std::optional<QString> cegJelszo();
    // Step (c): the agent by its old code into ÜK1 and both records (the picker when no agent has
    // it). False, after the message on the unrecorded agent, when the picker left ÜK1 empty.
    bool uzletkoto(const QString& regiKod);
    // Step (d): the main insurer's branches into BiztositoCB ("Biztosító nincs felvéve a
    // programba!" and false when there is none).
    bool biztosito(const QString& rovidNev);
    // Step (f) items 1 and 2.
    void fizetes(const QString& fizm, const QString& fizu);
    // A date value into a date field: an empty value empties it; a value that is no date shows
    // "Nem jó dátumot adott meg" and gives false.
    bool datumMezo(const QString& mezo, const QString& ertek);
    // The deferred first premium: BefDíj emptied, DijRendezveIg takes Kezdete.
    void halasztottFizetes();
    // The dates of birth of the parties that are to be resolved as dates ("Nem jó dátumot adott
    // meg" and false for one that is no date).
    bool szuletesiDatumok(bool vanUzemb);
    // Step (e3): the owner (and with a separate operator, the operator) chosen or created and put
    // into the party pickers. `valasztas` names the policyholder: 1 the owner, 2 the operator, 0
    // no choice (both into Biztosított). Before any client: a party without a name shows "A
    // szerződő neve nincs megadva! Így a betöltés nem lehetséges!" and gives false.
    bool felek(bool vanUzemb, int valasztas);
    // One party: the chosen existing client, or a new client stored in its own transaction under
    // the register's lock.
    qint32 felFeloldas(ClientRecord& r);
};

// The loaders of the tariff service, the data service and the shop, one file each.
void GFBBetolt(db::Connection& fo, OfferTarget& cel);
void CascoBetoltes(db::Connection& fo, OfferTarget& cel);
void LakasBetoltes(db::Connection& fo, OfferTarget& cel);
void PardovexumGFBBetolt(db::Connection& fo, OfferTarget& cel);
// The data service's GFB offer: no prefix reaches it; it is called through the loader interface.
void BrokkaGFBBetolt(db::Connection& fo, OfferTarget& cel);

}  // namespace kelvora::contracts

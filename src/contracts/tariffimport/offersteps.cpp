/*
 * Holds the steps that offer loaders share: splitting and checking the offer number, converting
 * party values, and putting the agent, the insurer, the dates and the parties into the target
 * window. An OfferLoad carries two client records, the owner's and the operator's, which the
 * reading steps and the agent step fill and felek finally turns into client keys. Party data and
 * agent must therefore be in place before felek runs. A step that can fail shows its message
 * itself and returns false or an empty optional, on which a loader can stop.
 */
#include "contracts/tariffimport/offersteps.h"

#include "clients/clientkey.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/samekey.h"
#include "common/rules/session.h"
#include "contracts/core/contractstate.h"
#include "contracts/offers/offerloading.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "db/transaction.h"
#include "services/servicesettings.h"
#include "services/tariffservice.h"

namespace kelvora::contracts {

namespace {
const QString kNemJoDatum = QStringLiteral("Nem jó dátumot adott meg");
const QString kNincsUzletkoto = QStringLiteral(
    "A szerződés üzletkötője még nincs a Kelvora rendszerben rögzítve. Először rögzítse az üzletkötőt, "
    "majd utána a szerződést!");
const QString kNincsNev = QStringLiteral("A szerződő neve nincs megadva! Így a betöltés nem lehetséges!");
}  // namespace

// "k91234/5" splits into the prefix "k9" and the tariff number "1234". Without a slash, or with
// one inside the prefix, the tariff number is empty.
TariffOfferNumber tarifaSzamBontas(const QString& sorszam) {
    TariffOfferNumber n;
    n.elotag = sorszam.left(2);
    const qsizetype per = sorszam.indexOf(QLatin1Char('/'));
    n.tarifaAzon = per < 2 ? QString() : sorszam.mid(2, per - 2);
    n.kulcs = tarifaAjanlatKulcs(sorszam);
    return n;
}

bool tarifaSzamRendben(const QString& sorszam) {
    // Asks for at least two characters between the prefix and the slash: "k912/3" has it at
    // position 4 and passes, "k91/3" has it at 3 and fails. A missing slash gives -1 and fails
    // too.
    return sorszam.indexOf(QLatin1Char('/')) >= 4;
}

std::optional<QString> ajanlatDatum(const QString& ertek) {
    const auto d = legacy::parseDate(ertek);
    if (!d) return std::nullopt;
    return legacy::dateText(*d);
}

// Converts one received value by the kind of its parameter. For NonEmpty a null result tells the
// callers to leave the parameter alone; the null of an unknown DocumentType is stored. PrivateFlag
// gives 0 for "3" and 1 for anything else, empty text included. WithIdentity returns the text
// unchanged, as its second value is joined by the callers.
QVariant felErtek(PartyValue fajta, const QString& ertek) {
    switch (fajta) {
        case PartyValue::Trimmed:
            return ertek.trimmed();
        case PartyValue::NonEmpty:
            return ertek.isEmpty() ? QVariant() : QVariant(ertek);
        case PartyValue::PrivateFlag:
            return ertek == QLatin1String("3") ? 0 : 1;
        case PartyValue::DocumentType:
            if (ertek == QLatin1String("1") || ertek == QLatin1String("2") || ertek == QLatin1String("3"))
                return ertek.toInt();
            return QVariant();
        case PartyValue::Text:
        case PartyValue::WithIdentity:
            break;
    }
    return ertek;
}

void felParameterekOlvas(ClientRecord& r, bool tulaj, const std::function<QString(const QString&)>& elem,
                         const PartyReading& olvasas) {
    // An owner without a postcode gets none of the parameters @P3, @P4 and @P5, when the loader
    // asks for this rule; an operator's address is read regardless.
    const bool cimNelkul = tulaj && olvasas.cimIrszamSzerint && elem(QStringLiteral("tulajirszam")).isEmpty();
    for (const PartyParameter& p : felParameterek()) {
        const QString nev = QString::fromUtf8(tulaj ? p.tulaj : p.uzemb);
        // An empty name means that this party has no such element, so the parameter is not set at
        // all.
        if (nev.isEmpty()) continue;
        const QString param = QString::fromUtf8(p.parameter);
        if (!olvasas.cegjegyzek && param == QLatin1String("@P57")) continue;
        if (cimNelkul &&
            (param == QLatin1String("@P3") || param == QLatin1String("@P4") || param == QLatin1String("@P5")))
            continue;
        const QString ertek = elem(nev);
        if (p.fajta == PartyValue::WithIdentity) {
            const QString masodik = elem(QString::fromUtf8(tulaj ? p.tulajMasodik : p.uzembMasodik));
            // An empty first value is stored as empty and its second value is dropped; otherwise
            // the brackets are added even around an empty second value.
            r.set(param, ertek.isEmpty()
                             ? ertek
                             : ertek + QStringLiteral("(azonosító okmány: ") + masodik + QLatin1Char(')'));
            continue;
        }
        const QVariant v = felErtek(p.fajta, ertek);
        if (p.fajta == PartyValue::NonEmpty && v.isNull()) continue;
        r.set(param, v);
    }
}

OfferLoad::OfferLoad(db::Connection& foKapcsolat, OfferTarget& celAblak) : fo(foKapcsolat), cel(celAblak) {}

bool OfferLoad::brisel() const {
    return isInstallation(cel.munkamenetErtekek().cegKulcs, QStringLiteral("brisel"));
}

// The number is checked before it is split, so the parts handed back come from a number with a
// slash and a tariff number. On failure the number is selected in the window.
std::optional<TariffOfferNumber> OfferLoad::szamEllenorzes() {
    const QString sorszam = cel.sorszam();
    if (!tarifaSzamRendben(sorszam)) {
        showMessage(QStringLiteral("Hibás nyomtatványszám!"));
        cel.sorszamKijelol();
        return std::nullopt;
    }
    return tarifaSzamBontas(sorszam);
}

std::optional<QString> OfferLoad::cegFelhasznalo() {
    const auto f = CegFelhasznalo(fo);
    if (!f) showMessage(QStringLiteral("A betöltéshez a cégadatokat ki kell tölteni!"));
    return f;
}

std::optional<QString> OfferLoad::cegJelszo() {
    const auto j = CegJelszo(fo);
    if (!j) showMessage(QStringLiteral("A betöltéshez a cégjelszót ki kell tölteni!"));
    return j;
}

// Finds the agent by the old code; when several agents carry it, the lowest UKKOD wins. With no
// match the window is asked for a choice, and the load fails if none is made.
bool OfferLoad::uzletkoto(const QString& regiKod) {
    const db::ResultSet rs =
        fo.query(QStringLiteral("SELECT UKKOD, UKNEV, \"ÜkKódRégi\" FROM Uzkot WHERE %1 "
                                "ORDER BY UKKOD")
                     .arg(fo.dialect().textEquals(db::IndexedColumn{QStringLiteral("ÜkKódRégi")})),
                 {regiKod});
    QVariant kod;
    if (rs.recordCount() > 0) {
        kod = rs.at(0, 0);
        cel.setUzletkoto(kod.toInt(), rs.at(0, 1).toString(), rs.at(0, 2).toString());
    } else {
        cel.uzletkotoValasztas();
        kod = cel.uzletkoto();
        if (!kod.isValid() || kod.isNull() || kod.toString().isEmpty()) {
            showMessage(kNincsUzletkoto);
            return false;
        }
    }
    // Both records get the agent, even if the offer turns out to have no operator; the operator's
    // record is then simply not used.
    for (ClientRecord* r : {&tulaj, &uzemb}) {
        r->set(QStringLiteral("@P8"), kod);
        r->set(QStringLiteral("@P49"), 100);
        r->set(QStringLiteral("@P58"), 100);
    }
    return true;
}

bool OfferLoad::biztosito(const QString& rovidNev) {
    // Stored before the checks, so the short name stays in the window's state even when the
    // insurer is not found.
    cel.allapot().ImportFobiztosito = rovidNev;
    const db::ResultSet rs = fo.query(QStringLiteral("SELECT * FROM Biztosit WHERE %1 ORDER BY BiztKod")
                                          .arg(fo.dialect().textEquals(QStringLiteral("\"Főbiztosító\""))),
                                      {rovidNev});
    // An empty name is refused even if rows with an empty main insurer exist.
    if (rovidNev.isEmpty() || rs.recordCount() == 0) {
        showMessage(QStringLiteral("Biztosító nincs felvéve a programba!"));
        return false;
    }
    cel.setBiztositok(rs);
    return true;
}

void OfferLoad::fizetes(const QString& fizm, const QString& fizu) {
    cel.setListaSor(QStringLiteral("cmbFizMod"), fizetesiModSor(fizm));
    cel.setListaSor(QStringLiteral("cmbFizUtem"), fizetesiUtemSor(fizu));
}

// An empty value clears the field and counts as success, while an unreadable date leaves the field
// untouched and returns false.
bool OfferLoad::datumMezo(const QString& mezo, const QString& ertek) {
    if (ertek.isEmpty()) {
        cel.setMezo(mezo, QString());
        return true;
    }
    const auto d = ajanlatDatum(ertek);
    if (!d) {
        showMessage(kNemJoDatum);
        return false;
    }
    cel.setMezo(mezo, *d);
    return true;
}

void OfferLoad::halasztottFizetes() {
    cel.setMezo(QStringLiteral("BefDíj"), QString());
    // Takes the start date from the window, so the start date must have been set before this step.
    cel.setMezo(QStringLiteral("DijRendezveIg"), cel.mezo(QStringLiteral("Kezdete")));
}

// Replaces the birth date texts with real dates inside the records, before they go to the
// database. A missing date is allowed and stays as it is.
bool OfferLoad::szuletesiDatumok(bool vanUzemb) {
    for (ClientRecord* r : {&tulaj, &uzemb}) {
        if (r == &uzemb && !vanUzemb) break;
        const QVariant v = r->value(QStringLiteral("@P6"));
        if (v.isNull() || v.toString().isEmpty()) continue;
        const auto d = legacy::parseDate(v.toString());
        if (!d) {
            showMessage(kNemJoDatum);
            return false;
        }
        r->set(QStringLiteral("@P6"), *d);
    }
    return true;
}

bool OfferLoad::felek(bool vanUzemb, int valasztas) {
    // Names and birth dates of both parties are checked before anyone is stored, so a bad operator
    // does not leave a newly recorded owner behind.
    if (tulaj.nev().isEmpty() || (vanUzemb && uzemb.nev().isEmpty())) {
        showMessage(kNincsNev);
        return false;
    }
    if (!szuletesiDatumok(vanUzemb)) return false;
    const qint32 elso = felFeloldas(tulaj);
    cel.allapot().ugyfkod = elso;
    if (!vanUzemb) {
        cel.setFel(QStringLiteral("Szerződő"), elso);
        cel.setFel(QStringLiteral("Biztosított"), elso);
        return true;
    }
    // With valasztas 1 the owner becomes "Szerződő" and the operator "Biztosított"; with 2 the
    // roles are swapped.
    cel.setFel(valasztas == 1 ? QStringLiteral("Szerződő") : QStringLiteral("Biztosított"), elso);
    const qint32 masodik = felFeloldas(uzemb);
    cel.setFel(valasztas == 2 ? QStringLiteral("Szerződő") : QStringLiteral("Biztosított"), masodik);
    return true;
}

// Returns the key of an existing client when the window gives one, and then the received data is
// not written. Otherwise a new client is recorded from the record's values.
qint32 OfferLoad::felFeloldas(ClientRecord& r) {
    const qint32 valasztott = cel.letezoUgyfel(r.nev());
    if (valasztott >= 1) return valasztott;
    // The new key and the client row belong to one transaction, and the commit comes only after
    // the procedure has returned. Each party has its own transaction.
    db::Transaction tx(fo);
    const int kod = clients::ujUgyfelKod(fo);
    r.set(QStringLiteral("@P1"), kod);
    r.set(QStringLiteral("@P18"), cel.munkamenetErtekek().felhasznaloKod);
    r.set(QStringLiteral("@P19"), clock::today());
    db::Procedures::callNamed(fo, QStringLiteral("UgyfelRogzites"), r.values());
    tx.commit();
    return kod;
}

}  // namespace kelvora::contracts

#pragma once

#include "contracts/offers/offerloading.h"
#include "db/resultset.h"

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

class OfferTarget;

// One load of an online offer: the window, the number part, and what the steps found.
struct OnlineLoad {
    db::Connection& fo;
    OfferTarget& cel;
    QString szam;          // the number part (after the two-letter prefix)
    qlonglong kulcs = 0;   // its value
    db::ResultSet rs;      // the offer row
    db::ResultSet uk;      // the agent's Uzkot row
    QString rovidNev;      // the main insurer's short code
    OfferSession session;  // the session's values, as the window gave them for this load

    // The text of a column of the offer row (empty for null or a column it lacks).
    QString s(const char* oszlop) const;
    // The connection of an online database (2 or 3); a missing one is a failure of the load.
    db::Connection& online(int melyik) const;
};

// Which offers a source's broker name lets through: the installation's own (the name is the
// installation key, letter case ignored as for every key), and beside them the partner broker's
// offers at the partner's installation or every offer of the shop's own database at its
// installation; None: not checked.
enum class BrokerCheck {
    OwnName,
    OwnNameOrPartner,
    OwnNamePartnerOrShop,
    OwnNameOrShop,
    None,
};
// How the hand-over state is compared: exact ("ajánlat", "átadva") or without regard to letter
// case ("ajanlat", "atadva"); None: not checked.
enum class StatusCheck { Exact, IgnoreCase, None };
// Where the agent comes from.
enum class AgentLookup {
    WebIdentifier,          // UkWEBazonosito; the picker when missing or unknown
    WebIdentifierNoPicker,  // UkWEBazonosito; the picker only when the link is missing
    AgentCode,              // UkKod; the picker when missing or unknown
    Candidates,             // the shop's agent candidates (setting 12): one, else the picker
};

// One way of loading an online offer: the common sequence's values for it. A source is a row of
// this table; its loader chooses the row and runs onlineAjanlatTolt().
struct OnlineBranch {
    QString nev;           // for the reader: "ca routine", "k6 B", ...
    QString modozatSzuro;  // main mode of its offers ("21", "22", "32")
    // The offer row for the number part (the connection and key are the row's own). Nothing: the
    // source is not set up, the load ends without a message.
    std::function<std::optional<db::ResultSet>(OnlineLoad&)> olvas;
    // The hand-over write, after the user agreed.
    std::function<void(OnlineLoad&)> atad;
    // The offer is read again after the hand-over question whatever the answer, not only after Yes.
    bool ujraOlvasMindig = false;
    QString nincsUzenet;  // no offer row
    const char* alkuszOszlop = "AlkuszNev";
    BrokerCheck alkusz = BrokerCheck::OwnName;
    QString masAlkuszUzenet;
    const char* statuszOszlop = "statusz";
    StatusCheck statusz = StatusCheck::Exact;
    QString statuszUzenet;  // "%1" stands for the status
    const char* ukOszlop = "MKER_ID";
    AgentLookup uzletkoto = AgentLookup::WebIdentifier;
    bool fixUzletkoto = false;     // the shop's own database (TarifaSzorzo 11): the fixed agent
    bool jutalek = false;          // the agent's commission shares into Jut1 and JutF1
    QString nincsBesorolvaUzenet;  // no agent row (empty: not checked)
    const char* biztOszlop = "kbiztkod";
    bool bovitettTabla = false;  // the extended insurer table
    // A source's own insurer table in place of the base or the extended one (empty: no entry).
    std::function<QString(const QString&)> biztositoTabla;
    QString biztositoUzenet;  // insurer number without an entry
    // The fields of the offer; false ends the load.
    std::function<bool(OnlineLoad&)> mezok;
    // The policyholder.
    const char* nevOszlop = "kszerznev";
    int oszlopKeszlet = 3;
    bool nevKotelezo = false;  // a nameless policyholder ends the load
    const char* fizMod = "kfizmod";
    const char* fizUtem = "kfizutem";
    // The parties of a source with more than the policyholder (ajanlatFelLepes for each), in place
    // of the policyholder step; gets the agent's code.
    std::function<void(OnlineLoad&, qint32)> felek;
};

// How a load ended. A refusal whose message the row leaves empty ends silently with its own
// outcome, so that a source may try another row (a second request) after it.
enum class OnlineOutcome { Loaded, Ended, NotFound, OtherBroker, NoAgent };

// The common sequence: offer row, broker, hand-over state, agent, insurer, the fields, the
// policyholder, the payment. Every refusal shows its message and ends the load.
OnlineOutcome onlineAjanlatTolt(db::Connection& fo, OfferTarget& cel, const OnlineBranch& ag);

// The main insurer's short code of an online insurer number, by the base or the extended table;
// empty when the number has none.
QString onlineBiztosito(bool bovitett, const QString& szam);

// The number part's value as the branches test its size: the leading number, 0 when none.
double ajanlatSzamErtek(const QString& szam);

// Every "quorva" removed.
QString quorvaNelkul(const QString& s);

// The fixed agent of the shop's own database and the hand-over broker name (installation settings).
inline constexpr int kFixUzletkotoKodSor = 901;
inline constexpr int kAtadoAlkuszNevSor = 902;
QVariant fixUzletkotoKod(db::Connection& fo);
QString atadoAlkuszNev(db::Connection& fo);

// The loaders of the online offers, one file each in contracts/onlineoffers (above the tariff
// import, whose insurer and date steps they share): casco (onlinecasco.cpp), GFB (onlinegfb.cpp),
// the web portal's and the handed-over GFB offers (portalgfb.cpp); the sequence is onlineload.cpp.
void onlineCascoBetolt(db::Connection& fo, OfferTarget& cel);
void onlineGfbBetolt(db::Connection& fo, OfferTarget& cel);
void portalGfbBetolt(db::Connection& fo, OfferTarget& cel);
void atadottGfbBetolt(db::Connection& fo, OfferTarget& cel);

// The branches a number takes, for the tests: the casco and GFB row chosen for a typed number at
// the installation `cegKulcs`.
OnlineBranch onlineCascoAg(const QString& sorszam, const QString& cegKulcs);
OnlineBranch onlineGfbAg(const QString& sorszam, const QString& cegKulcs);

}  // namespace kelvora::contracts

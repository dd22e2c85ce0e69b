#pragma once

// The online offer table of the two online-sales databases as the back office sees it: the offer
// identifiers, which connection and key reach an offer, the flag texts of its two parts and every
// status the back office writes back. Contracts, reports, payments and the lists all go through
// here; nothing else writes the status columns.

#include "db/resultset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::online {

// "a equals b" for two names of an online-sales database (a broker, its caller, its agent),
// letter case ignored as for every name. The online databases are the online sales systems': no
// function of ours is there, so the names are compared by plain lower case.
QString onlineNamesEqual(const QString& a, const QString& b);

enum class OfferPart { Motor, Casco };  // the k columns, the c columns
enum class OfferKey { Id, Ftlid };      // the first database's row number, the second's offer number

// An offer identifier: "k6" or "ca" with an ID, "ke" or "ce" with an FTLID, the number in digits.
struct OfferId {
    QString prefix;
    qint64 number = 0;

    OfferPart part() const;
    OfferKey key() const;
    // The column of the key ("ID", "FTLID") and of the part's flags ("kstatus", "cstatus").
    QString keyColumn() const;
    QString flagColumn() const;
    // Whether the offer lives in the second online-sales database.
    bool inSecondDatabase() const { return key() == OfferKey::Ftlid; }
    QString text() const { return prefix + QString::number(number); }
};

// Reads an identifier; anything else (another prefix, no number, a sign, blanks) gives nothing.
std::optional<OfferId> parseOfferId(const QString& text);

// The positions of the flag texts the back office sets.
enum FlagPosition { Recorded = 1, HandedOver = 2, PaymentMatched = 3 };

// A flag text with one position set to "1": the characters before it and the last (5 - position)
// characters stay as they are (a shorter text keeps all it has after the new "1"). Null stays null.
QVariant withFlag(const QVariant& flags, int position);

// The client-firm switches of an installation, from the installation settings (absent: no special
// case). The keys compare with the installation key without regard to letter case.
struct OfferInstallation {
    QString installationKey;  // CegKulcs
    QString pelmiroKey;
    QString tessaronKey;
    QString nortavelmoKey;
    QString partnerCaller;    // the partner caller code whose offers some installations also take
    qint64 motorIdAbove = 0;  // the first database's motor offers listed above this ID (0: all)
    qint64 cascoIdAbove = 0;  // the same for casco offers
    bool pelmiro() const;
    bool tessaron() const;
    bool nortavelmo() const;
};
// The installation settings that hold the switches.
inline constexpr int kPelmiroKeySetting = 171;
inline constexpr int kTessaronKeySetting = 172;
inline constexpr int kNortavelmoKeySetting = 173;
inline constexpr int kPartnerCallerSetting = 174;
inline constexpr int kMotorIdAboveSetting = 175;
inline constexpr int kCascoIdAboveSetting = 176;
OfferInstallation offerInstallation(db::Connection& mainConnection, const QString& installationKey);

// The connections an operation takes: `first` and `second` are the two online-sales connections.
// Marking a part (recorded, handed over, paid) always goes by the identifier's database; listing,
// cancelling and loading take the "ke"/"ce" rows over the first connection under the Pelmiro switch.
db::Connection* markingConnection(const OfferId& id, db::Connection* first, db::Connection* second);
db::Connection* readingConnection(const OfferId& id, const OfferInstallation& inst, db::Connection* first,
                                  db::Connection* second);

// Sets one flag position of the identifier's part in one statement; marking recorded also sets the
// motor part's hand-over state "átadható" where it is null or empty. A number no row has changes
// nothing. Throws Error when the connection is missing or closed.
void setOfferFlag(db::Connection* conn, const OfferId& id, int position);
void markRecorded(db::Connection* conn, const OfferId& id);
// Cancels the whole offer: statusz "Törölt", and "nem átadható" where the hand-over state holds the
// empty text (a null stays null).
void cancelOffer(db::Connection* conn, const OfferId& id);
// Sets statusz "átadva" (the offer sent up for entry when the editor loads it).
void markSentUp(db::Connection* conn, const OfferId& id);

// Marks recorded by an identifier text, over the identifier's database; another text does nothing.
void markRecordedByText(db::Connection* first, db::Connection* second, const QString& idText);
// Sets position 2 of every "k6"/"ca" identifier among `ids` over the first connection (the paperwork,
// bank and refund steps); other identifiers are left alone.
void markHandedOver(db::Connection* first, const QStringList& ids);

// The offers awaiting entry of the installation, one row per part: statusz, id, tipus, txtkbiztkod,
// kevesdij, kockazatviseleskezd, rendszam, kszerznev, kszerzvaros; ordered by `orderColumn` (one of
// id, rendszam, kszerznev). The list of the first connection, and under the Nortavelmo switch the
// rows of the second appended (second result).
struct AwaitingOffers {
    db::ResultSet first;
    db::ResultSet second;
};
AwaitingOffers awaitingOffers(db::Connection* first, db::Connection* second, const OfferInstallation& inst,
                              const QString& orderColumn);

// The columns of the offer table the offer list and the status writers read, as "name TYPE".
QStringList offerListColumns();

// The condition of an offer whose part is not yet recorded (the first status flag is not 1), as the
// offer list writes it; the offer table's partial index of each part is made with the same text.
QString notRecordedCondition(OfferPart part);
// The statements making those indexes where they are missing.
QStringList offerListIndexes();

}  // namespace kelvora::online

#pragma once

// The transaction file of the loyalty network (Lyoness): the commission items of the loyalty agent
// in one closing. Fixed-width records in Windows-1250, each line ended by CR LF:
//   header  (52): "UK" "001" partner(9) network constant(9) "7" access code(14) creation time(14)
//   item   (117): "UU00" member(13) partner(9) merchant block(45) policy(22) base(10) start(8) "000000"
//   trailer (58): "UF" "001" partner(9) network constant(9) creation time(14) count(7) total(12) "00"
// The items' bases carry two implied decimals (a base of 1234.5 is written 0000123450); the total
// is a running sum brought to a whole number after each base, a half to the even neighbour, and
// written as 12 digits and "00". Numbers are right-aligned and zero-filled.

#include "db/error.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::closing {

// The installation's values of the file: workstation settings (Workstation::value) of the
// workstation that closes the periods, under HusegPartnerSzam (digits, at most 9),
// HusegHalozatiKod (9 digits), HusegHozzaferesiKod (14 letters or digits), HusegKereskedoBlokk (the
// 45 characters of the merchant block, as the network issued them) and HusegUzletkotoKod (the
// loyalty agent's code). None has a built-in value.
struct LoyaltySettings {
    QString partnerSzam;
    QString halozatiKod;
    QString hozzaferesiKod;
    QString kereskedoBlokk;
    QString uzletkotoKod;
};
LoyaltySettings loyaltySettings();

// Data that cannot make a valid file (a missing or malformed setting, an item without its member
// identifier, start date or base, a value beyond its field); the text is the user's message.
class LoyaltyDataError : public Error {
  public:
    using Error::Error;
};
// The file could not be written; an earlier file stays as it was.
class LoyaltyFileError : public Error {
  public:
    using Error::Error;
};

// One reported commission item: the contract's member identifier (lízingazonosító) and start, the
// item's policy number and base.
struct LoyaltyItem {
    QVariant lizingAzonosito;
    QVariant kotvenyszam;
    QVariant alap;
    QVariant kezdet;
};

// A base in hundredths (two implied decimals), halves to the even neighbour.
qint64 baseInHundredths(const QVariant& base);

QString loyaltyHeader(const LoyaltySettings& settings, const QDateTime& created);
QString loyaltyItemLine(const LoyaltySettings& settings, const LoyaltyItem& item);
QString loyaltyTrailer(const LoyaltySettings& settings, const QDateTime& created, qint64 count, qint64 total);
// The running total after one more base: the sum brought to the nearest whole number, a half to the
// even neighbour (2.5 then 0.5 gives 2).
qint64 loyaltyRunningTotal(qint64 total, const QVariant& base);

// "H" + partner number + "_" + yyyymmdd + ".HUM".
QString loyaltyFileName(const QString& partnerSzam, const QDate& day);
// The folder of a closing's file: the output folder's subfolder named after the closing (its text
// without points and blanks), so that the files of two closings written on one day both stay.
QString loyaltyFolder(const QString& closingText);

// The loyalty agent's items of the closing, oldest first.
QVector<LoyaltyItem> loyaltyItems(db::Connection& conn, int closing, const QString& agentCode);

// The bytes of the whole file. Throws LoyaltyDataError (no items: "Nincs átadandó adat!").
QByteArray loyaltyFileContent(const LoyaltySettings& settings, const QVector<LoyaltyItem>& items,
                              const QDateTime& created);

// Writes the file of `now` into `folder` (created when missing), replacing the file of the same name
// only once the new one is complete, and gives its path. Throws LoyaltyDataError or LoyaltyFileError;
// nothing is made or changed then.
QString HusegFajlIr(const LoyaltySettings& settings, const QVector<LoyaltyItem>& items, const QString& folder,
                    const QDateTime& now);

// What is said when the closing holds no commission of the loyalty agent: "Nincs átadandó adat!",
// then the closing and the agent looked at (no closing chosen: said so).
QString nothingToHandOverText(const QString& closingText, const QString& agentCode);

// The button's work for the chosen closing: the items of the loyalty agent written to the closing's
// file; gives its path (the window leaves it in ExportFajlNev). A closing without items, or data
// that cannot make a valid file, shows its message and gives the empty text; a write failure throws
// LoyaltyFileError to the caller's guard.
QString writeLoyaltyFileOfClosing(db::Connection& conn, int closing, const QString& closingText);

}  // namespace kelvora::commission::closing

#pragma once

// The transaction file of the loyalty network (Lyoness): the contracts that the loyalty agent
// arranged, reported after a commission period is closed. Fixed-width records in Windows-1250, each
// line ended by CR LF: a header (52 characters), one detail record per commission row (117) and a
// trailer with the number of detail records and the total of their commission bases (58).

#include "db/resultset.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <stdexcept>

namespace kelvora {

// The installation's values of the file. They have no built-in values: they are workstation
// settings (Workstation::value) of the workstation that closes the commission periods, under the
// keys HusegPartnerSzam (6 digits), HusegFejlecKod (10 digits), HusegZaroKod (9 digits),
// HusegKereskedoSzam (9 digits), HusegUzletCim (the shop's address, at most 25 characters) and
// HusegHozzaferesiKod (14 letters or digits, as the network issued it).
struct HusegBeallitasok {
    QString PartnerSzam;
    QString FejlecKod;
    QString ZaroKod;
    QString KereskedoSzam;
    QString UzletCim;
    QString HozzaferesiKod;
};
HusegBeallitasok husegBeallitasok();

// Data that cannot make a valid file (a missing or malformed setting, an empty or malformed detail
// record, a count or total beyond its field); the text is the Hungarian message for the user.
class HusegAdatHiba : public std::runtime_error {
  public:
    explicit HusegAdatHiba(const QString& uzenet)
        : std::runtime_error(uzenet.toStdString()), uzenet_(uzenet) {}
    const QString& uzenet() const { return uzenet_; }

  private:
    QString uzenet_;
};

// The file could not be written (no folder, no permission, a full disk); nothing was replaced.
class HusegFajlHiba : public std::runtime_error {
  public:
    explicit HusegFajlHiba(const QString& leiras)
        : std::runtime_error(leiras.toStdString()), leiras_(leiras) {}
    const QString& leiras() const { return leiras_; }

  private:
    QString leiras_;
};

// "H" + partner number + "_" + yyyymmdd + ".HUM".
QString husegFajlNev(const QString& partnerSzam, const QDate& nap);

// The output folder of files written for people: the data folder, or its folder "KelvoraVB" for an
// installation whose program folder path contains "Rudorerudov".
QString husegKimenetiMappa();

// The detail record of one commission row, as the closing window puts it into the first column of
// its rows: "UU00", the member (the contract's lízingazonosító, zero-filled to 13), the partner
// number (zero-filled to 9), the merchant number (9), the shop's address (a blank, the address,
// blanks to 26), "0000000000", the policy number (zero-filled to 22), the commission base in whole
// units followed by "00" (zero-filled to 10), the contract's start date as yyyymmdd, "000000".
// Throws HusegAdatHiba for a value that does not fit its field.
QString husegReszletRekord(const HusegBeallitasok& beallitas, const QString& lizingAzonosito,
                           const QString& kotvenyszam, qint64 jutalekAlap, const QDate& kezdet);

// The bytes of the whole file for the rows (first column: the detail record; column jualap: the
// commission base), stamped with `idobelyeg`. Throws HusegAdatHiba; leaves `sorok` after its last row.
QByteArray husegFajlTartalom(const HusegBeallitasok& beallitas, db::ResultSet& sorok,
                             const QDateTime& idobelyeg);

// Writes the file of `most` into `mappa`, replacing the file of the same day, and returns its path.
// The file is written under a temporary name and renamed only when complete. Throws HusegAdatHiba
// (no rows: "Nincs átadandó adat!") or HusegFajlHiba; no file is made or changed then.
QString husegFajlIr(const HusegBeallitasok& beallitas, db::ResultSet& sorok, const QString& mappa,
                    const QDateTime& most);

// The session form: writes MegosztottRekordhalmaz with the workstation's settings into the output
// folder and puts the path into ExportFajlNev. For data that cannot make a valid file it shows the
// message, empties ExportFajlNev and gives false; a write failure empties ExportFajlNev and throws
// HusegFajlHiba to the caller.
bool HusegFajlIr();

}  // namespace kelvora

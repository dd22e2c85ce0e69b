#pragma once

// Booking a commission correction by hand onto one contract: the contract and its first agent as
// the window shows them, the proposed period, the recalculation of base and period end from what is
// typed, and the save, which books the agent's commission item and the matching current-account
// entry together.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::booking {

// What the booking reads of the chosen contract's `szerzek` row.
struct KonyvelendoSzerzodes {
    QVariant sorszam;  // szerződéssorszám
    QString kotvenyszam;
    double evesDij = 0;
    QVariant modozat;
    QVariant elsoUzletkoto;  // UZKOTO1
    QVariant biztosito;
};

// The contract with that serial, or nothing when there is none.
std::optional<KonyvelendoSzerzodes> szerzodesBetolt(db::Connection& conn, const QVariant& sorszam);

// The rows of the agent box: column 0 the name (`nevElol`) or the visible code, column 1 the other,
// column 2 the key UKKOD, column 3 the name. An agent whose first column would be empty gets none.
QVector<QVector<QVariant>> uzletkotoSorok(db::Connection& conn, const QString& elotag, bool nevElol);
// The contract's first agent as the box's only row; none when the agent is 0, empty or unknown.
QVector<QVector<QVariant>> elsoUzletkotoSor(db::Connection& conn, const QVariant& ukkod, bool nevElol);

// The proposed period: from the latest period end of the contract's received commission (today when
// there is none) to 366 days later.
struct Idoszak {
    QDate kezdete;
    QDate vege;
};
Idoszak javasoltIdoszak(db::Connection& conn, const QVariant& sorszam, const QDate& ma);

// The fields the recalculation reads and writes, as texts.
struct Szamolas {
    QString terhKezd;
    QString terhVege;
    QString jutAlap;
};
// JutalekAlapIdoszakSzamol: an empty start becomes today; with an annual premium the end becomes the
// start plus base / premium * 365 days (rounded down; the base shown before this run); with a
// percent the base becomes amount / percent * 100 rounded half up, as plain whole digits.
Szamolas jutalekAlapIdoszakSzamol(Szamolas mezok, const QString& evesDij, const QString& szazalek,
                                  const QString& osszeg, const QDate& ma);

// Everything the save hands to the two procedures.
struct KeziKonyveles {
    KonyvelendoSzerzodes szerzodes;
    QString kotvenyszam;  // as the window shows it
    QVariant uzletkoto;   // the agent box's value
    QString szazalek;
    QString osszeg;
    QString terhKezd;
    QString terhVege;
    QString jutAlap;
    bool kotesi = true;
    int zaras = 0;  // 0 the latest closing, 1 the next one
    QVariant felhasznalo;
    QDate ma;
};

// The first thing that keeps the booking from being stored, as the message to show.
std::optional<QString> keziKonyvelesHiba(const KeziKonyveles& k);
// The positions of KéziJutKönyvelés (18) and of KonyvelesSzamlara (8).
QVariantList keziJutKonyvelesParameterek(const KeziKonyveles& k);
QVariantList konyvelesSzamlaraParameterek(const KeziKonyveles& k);
// "A(z) <policy number> kötvényszámú kötvényre kézi jutalékkönyvelés."
QString konyvelesSzoveg(const QString& kotvenyszam);
// Books the item and the account entry in one transaction: both or neither. Throws DbError.
void keziKonyvelesRogzit(db::Connection& conn, const KeziKonyveles& k);

}  // namespace kelvora::commission::booking

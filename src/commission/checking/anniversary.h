#pragma once

// The anniversary commission check: the contracts of one mode whose anniversary falls in a month,
// with the acquisition and the maintenance commission expected of them beside what the closings of
// a period range brought in; the itemised received commission of one contract; the complaints.

#include "db/resultset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::checking {

// The lists hold at most this many contracts; differences up to this many forints are not listed.
inline constexpr int kAnniversaryListLimit = 200;
inline constexpr double kAnniversaryTolerance = 10;

// The list position the last period moves to when the first period is chosen at position `first`
// (0 is the newest): the range spans twelve periods, or ends at the newest.
int lastPeriodPosition(int first);
// The first day of a closing period's month, from its name ("yyyy.mm..."); invalid when the name
// does not begin with a year and a month.
QDate periodFirstDay(const QString& idoszakNev);
// The factor of the commission base kind (modjalpri): 6 is 90 %, 7 is 85 %, anything else whole.
double baseKindFactor(const QVariant& modjalpri);

struct AnniversaryFilter {
    qint64 elsoIdoszak = -1;    // A, Zaras_ID of the first period
    qint64 utolsoIdoszak = -1;  // B, Zaras_ID of the last period
    int honap = 0;              // M, the anniversary month (1-12)
    qint64 modozat = -1;        // X, the mode
    QDate elsoNap;              // D0, the first day of the first period's month
};

// Acquisition list: contracts started within six months before and one month after D0, whose
// expected first-year commission differs from the received one by more than the tolerance and that
// have no complaint for the same period range. Fields ktvszam, kezdet, edij (the first year's
// commission base), modjutkpri, Jutalek, KapottJut, SzerzID, Storno.
db::ResultSet acquisitionCheck(db::Connection& conn, const AnniversaryFilter& f);
// Maintenance list: contracts started before D0 and not cancelled by then, their recorded annual
// premium's maintenance commission against the received one. Fields as the acquisition list, with
// MODFENPRI in place of modjutkpri.
db::ResultSet maintenanceCheck(db::Connection& conn, const AnniversaryFilter& f);

// The contract's received rows booked in closings from A to B, grouped by policy number, premium,
// rate, kind, contract, period and closing, oldest closing first: fields ktvszam, evesdij, jutalap,
// szazalek, osszeg, juttipus, Szerződéssorszáma, TERHKEZD, TERHVEGE, IdoszakNev.
db::ResultSet itemisedReceived(db::Connection& conn, qint64 szerzodes, qint64 elso, qint64 utolso);

// One complaint about a contract's commission over a period range, from a list row.
struct Complaint {
    qint64 szerzodes = 0;
    QString ktvszam;
    qint64 elsoIdoszak = -1;
    qint64 utolsoIdoszak = -1;
    double szamolt = 0;  // the expected commission
    double kapott = 0;   // the received commission
    double evesDij = 0;  // the commission base shown
    double vartSzazalek = 0;
};

// Records the complaint unless the contract already has one for the same period range (one row per
// contract and range, however often and from wherever it is recorded). True when a row was added.
bool recordComplaint(db::Connection& conn, const Complaint& c, const QVariant& felhasznalo);

// Every complaint whose periods exist, newest first, with the period names under IdoszakKezd and
// IdoszakVege and the missing commission as Elteres.
db::ResultSet complaintList(db::Connection& conn);

// The contract's annual-premium history from D_szerz_evesdij: fields szerzid, ErvenyesKezdete and
// ErvenyesVege (as "yyyy.mm.dd" texts; the end is the next record's first day, empty for the last),
// evesdij; by first day.
db::ResultSet premiumHistory(db::Connection& conn, qint64 szerzodes);
// Removes the contract's premium records of one first day.
void deleteAnnualPremium(db::Connection& conn, qint64 szerzodes, const QDate& kezdete);

// The opening's lists: insurers that have modes (biztkod, Biztneve), an insurer's modes (modkod,
// modneve), the closing periods newest first (Zaras_ID, IdoszakNev).
db::ResultSet insurersWithModes(db::Connection& conn);
db::ResultSet insurerModes(db::Connection& conn, qint64 biztKod);
db::ResultSet closingPeriods(db::Connection& conn);

void registerAnniversarySchema();

}  // namespace kelvora::commission::checking

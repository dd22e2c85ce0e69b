#pragma once

// The multi-level structures as the structure editor keeps them: the lists it shows, the tree of a
// structure and the three saves (a structure, a level, an agent's place), each checking its values
// in a fixed order and giving the first failing check's message, or nothing when it stored.

#include "db/resultset.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::structures {

// Every structure (ID, NEV, PONT and its version) by name.
db::ResultSet mlmRendszerek(db::Connection& conn);
// The levels of a structure (AZON, SZINT, SAJATPONT, TOTALPONT, EGYSEGAR and its version) by level
// number.
db::ResultSet mlmSzintek(db::Connection& conn, qint32 mlmId);
// The agents without a structure or in this one (ukkod, uknev, ukmlm, ukmlm_szint, felettes) by
// name; `csakAktiv` leaves out the agents who have left.
db::ResultSet mlmUzletkotok(db::Connection& conn, qint32 mlmId, bool csakAktiv);
// The agents of the structure that have a place (UKKOD, UKNEV) by name: the superiors offered.
db::ResultSet mlmFelettesek(db::Connection& conn, qint32 mlmId);
// The agents of the structure that have a place, for the tree.
db::ResultSet mlmFaSorok(db::Connection& conn, qint32 mlmId);

struct MlmFaCsomopont {
    QString kulcs;  // "M" and the agent's code; "M0" the company
    QString szoveg;
    QVector<MlmFaCsomopont> gyerekek;
};

// The tree under the company: each agent under its superior in the order of the rows, shown once;
// an agent whose chain of superiors does not reach the company is left out with everyone below it.
MlmFaCsomopont mlmFa(const db::ResultSet& sorok);

struct MlmMentes {
    QString uzenet;  // the refusal; empty when stored
    QVariant kulcs;  // what was stored: the structure's name, the level number or the agent's code
    bool rendben() const { return uzenet.isEmpty(); }
};

// "OK" on a structure: a new one when `uj`, otherwise the structure `aktualisId` over the version
// `verzio` its list read (db::RowChanged, nothing stored, when another workstation stored it since).
MlmMentes mlmRendszerMentes(db::Connection& conn, bool uj, qint32 aktualisId, const QString& nev,
                            const QString& pont, qint64 verzio);
// "OK" on a level of the structure `mlmId`: a new one when `uj`, otherwise the level `aktualisAzon`
// over the version `verzio` its list read (db::RowChanged as above).
MlmMentes mlmSzintMentes(db::Connection& conn, bool uj, qint32 mlmId, const QVariant& aktualisAzon,
                         const QString& szint, const QString& sajatPont, const QString& totalPont,
                         const QString& egysegar, qint64 verzio);

// An agent's place: the superior chosen (nothing or "(Nincs)": none; 0 the company) and the level.
struct MlmHely {
    qint32 ukkod = 0;
    QVariant korabbiFelettes;        // ukmlm as listed; null: the agent had no place
    std::optional<qint32> felettes;  // none: the agent leaves its structure
    std::optional<qint32> szint;     // none: no level chosen
};
// "OK" on an agent's place in the structure `mlmId`. Leaving moves the agent's direct subordinates
// up to its former superior; both are one transaction.
MlmMentes mlmHelyMentes(db::Connection& conn, qint32 mlmId, const MlmHely& hely);

QString sajatFelettesUzenet();
QString korbeFelettesUzenet();

}  // namespace kelvora::commission::structures

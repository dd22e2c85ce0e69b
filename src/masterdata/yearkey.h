#pragma once

#include "db/resultset.h"
#include "db/rowversion.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::masterdata {

// A year commission row (D_MODJUT) as the fields hold it.
struct EvKulcsAdat {
    QString ev;         // TxtÉv: contract term in years
    QString kotes;      // TxtKjut
    QString fenntart;   // TxtKFenn
    QString kkotes;     // TxtKKJut
    QString kfenntart;  // TxtKKFenn
};

// The term check: a term below 2 gives "Évnek 1-nél nagyobbnak kell lennie!".
std::optional<QString> evKulcsEllenoriz(const EvKulcsAdat& adat);

struct EvKulcsMentes {
    qint32 azon = 0;        // the row written
    bool beszuras = false;  // a new row was inserted
};

// Stores a year row of mode `modKod` in one transaction. A new row whose term the mode already
// has updates that row; an existing row (`aktualisAzon`) is updated whatever its term. A new
// row's AZON is the highest of the whole table plus one. Empty amount fields are stored as 0.
// An existing row is stored over the version listed: db::RowChanged, and nothing stored, when
// another workstation changed or deleted it since; with `alap` (the listed row's values of the
// columns the editor stores) only when one of those changed since. Throws db::DbError, and
// SzamMezoHiba before anything is written.
EvKulcsMentes evKulcsMent(db::Connection& conn, const db::Versioned<EvKulcsAdat>& adat, bool uj,
                          qint32 modKod, qint32 aktualisAzon, const db::LoadedValues& alap = {});

// Deletes one year row.
void evKulcsTorol(db::Connection& conn, qint32 azon);

// The year rows of a mode, by term.
db::ResultSet evKulcsok(db::Connection& conn, qint32 modKod);

// The entries of the MLM frequency and method lists and the codes they carry: each entry's
// position in its list (the rows stored before these codes hold 0, which shows the first entry).
QStringList mlmGyakorisagok();  // "Havi", "Negyedéves", "Féléves", "Éves", "Egyszeri", "(Mind)"
QStringList mlmModok();         // "Csekk", "Átutalás", "Inkasszó", "Egyszeri", "(Mind)"
inline constexpr int kMlmGyakorisagMind = 5;
inline constexpr int kMlmModEgyszeri = 3;

// An MLM factor band (d_mlm_modjutalek) as the fields hold it.
struct MlmSavAdat {
    QString ev, tartamtol, tartamig;
    QString evesdijtol, evesdijig, biztosszegtol, biztosszegig;
    qint32 gyakorisag = -1;  // code of the chosen entry, -1 when none
    qint32 mod = -1;
    QString faktor, faktorszaz;
};

// Stores an MLM band of mode `modKod` in one transaction: a new band (id: the highest of the
// whole table plus one) or the band `aktualisId`, over the version listed (db::RowChanged, and
// nothing stored, when another workstation changed or deleted it since; with `alap`, the listed
// band's values of the columns the editor stores, only when one of those changed). No value is
// checked; empty fields are 0.
// Returns the band's id. Throws db::DbError, and SzamMezoHiba before anything is written.
qint32 mlmSavMent(db::Connection& conn, const db::Versioned<MlmSavAdat>& adat, bool uj, qint32 modKod,
                  qint32 aktualisId, const db::LoadedValues& alap = {});

// The MLM bands of a mode, by year, term and annual premium ranges.
db::ResultSet mlmSavok(db::Connection& conn, qint32 modKod);

}  // namespace kelvora::masterdata

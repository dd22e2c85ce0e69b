#pragma once

#include "db/rowversion.h"

// The sales agent record as the agent editor holds it: the texts of its fields and the states of
// its boxes; the parameter lists of the two saves built from it; the saves themselves with their
// checks; and the field values shown for a stored agent.

#include "db/resultset.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace kelvora::db {
class Connection;
}

namespace kelvora::masterdata {

struct UzletkotoMezok {
    QString ukNev, ukKod, ukTitulus;             // ÜkNév, ÜkKód, ÜkTitulus
    QString irSzam, varos, utca;                 // IrSzám, Város, Utca
    QString telefon, radiotelefon, fax, email;   // Telefon, Rádiótelefon, txtFax, txtEmail
    QString belepes, kilepes;                    // Belépés, Kilépés ("yyyy.mm.dd" or empty)
    int jutTabla = 0;                            // JTábla: 0..10
    QString altJut, fentJut;                     // ÁltJut, txtFentJut
    QString cascoJut, ujCasco, kgfbJut, ujKgfb;  // CascoJut, ÚjCasco, KgfbJut, ÚjKgfb
    QString ujJut;                               // ÚjJut
    bool eletCsoport = false;                    // chkEletCsoport (system 0)
    bool visszairas = false;                     // Visszairas (other systems)
    QString regSzam;                             // txtRegSzam
    bool biztJutKulcs = false;                   // chkBiztJutKulcs
    QVariant besorolas;                          // the chosen group's id (cmbBesorol); invalid: none
    bool jutListaSzoveg = false;                 // chkJutListaSzoveg
    QVariant partner;                            // value of cmbBroventaFelh; invalid: none
    bool darabJut = false;                       // chkDarabJut
    QString sztornoSzaz, sztornoMax;             // txtSztornotartalekSzaz, txtSztornotartalekMax
    QString cegnev;                              // txtCegnev
    QString levcIrsz, levcVaros, levcUtca;       // txtLevcIrsz, txtLevcVaros, txtLevcUtca
    QString cegjegyzekszam, adoszam, bankszamlaszam;
    QString thelyIrsz, thelyVaros, thelyUtca;  // txtThelyIrsz, txtThelyVaros, txtThelyUtca
    bool afa = false;                          // chkAfa

    // The mark stored in Visszairas: the life-group box in system 0, the write-back box otherwise.
    bool visszairasJel() const { return jutTabla == 0 ? eletCsoport : visszairas; }
};

// The number of a field: its leading number, a decimal comma read as the point, 0 for none.
double mezoSzam(const QString& szoveg);
// A date field: null for an empty text; throws db::DbError for a text that is not a date.
QVariant mezoDatum(const QString& szoveg);

// The 42 values of UzletkotoRogzites and the 43 of UkAdatmodositas, by position.
QVariantList uzletkotoRogzitesErtekek(const UzletkotoMezok& m, int ukkod);
QVariantList ukAdatmodositasErtekek(const UzletkotoMezok& m, const QVariant& ukkod);

// The field values of the current row of an agent result set (columns of Uzkot), on top of what
// the fields showed before: of the two boxes that share Visszairas only the one of the agent's
// commission system changes.
UzletkotoMezok uzletkotoMezokRekordbol(const db::ResultSet& rs, const UzletkotoMezok& elozo = {});

// The key of a new agent: the highest key plus one, 100 for the first agent.
int ujUzletkotoKulcs(db::Connection& conn);
// Whether an agent's code ÜkKódRégi is taken (exact text).
bool uzletkotoKodFoglalt(db::Connection& conn, const QString& kod);
// The town of a postal code (the numeric value of the text); null when Irányítószámok has none.
QVariant varosIranyitoszamra(db::Connection& conn, const QString& irszam);

// The messages of the new-agent checks.
QString kotelezoMezokUzenet();  // "Az üzletkötő név és üzletkötő kód mezők kitöltése kötelező!"
QString foglaltKodUzenet();  // "Ez az üzletkötőkód már szerepel az adatbázisban. Válasszon másikat!"

struct MentesEredmeny {
    enum Allapot { Mentve, Elutasitva, Hiba } allapot = Mentve;
    enum Ok { Nincs, HianyzoAdat, FoglaltKod } ok = Nincs;
    QString hiba;   // the description of a failed database operation
    int ukkod = 0;  // the new agent's key
};

// Saves a new agent in one transaction: the checks (each shows its message and stores nothing),
// the new key and the code check under the table's write lock, then UzletkotoRogzites.
MentesEredmeny ujUzletkotoRogzites(db::Connection& conn, const UzletkotoMezok& m);
// Saves the changes of a shown agent through UkAdatmodositas (no checks), over the version of its
// row as shown; throws db::RowChanged when another workstation changed the agent since (with the
// row's values as shown, `alap`, only when it changed a column the change writes).
MentesEredmeny uzletkotoModositas(db::Connection& conn, const UzletkotoMezok& m, const QVariant& ukkod,
                                  qint64 rowVersion, const db::LoadedValues& alap = {});

}  // namespace kelvora::masterdata

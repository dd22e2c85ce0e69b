#pragma once

// Fixtures of the agent, rates, override and commission look-up tests: a fresh session on the
// current backend with the program's schema, and small rows made by the tests.

#include "commission/entry/receivedschema.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/session.h"
#include "db/connection.h"
#include "db/coreschema.h"
#include "masterdata/masterdataregistration.h"
#include "testdb.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

namespace kelvora::test {

inline void registerAgentTestSchema() {
    db::registerCoreSchema();
    registerCommon();
    invoicing::registerInvoicingRules();
    masterdata::registerMasterdata();
    commission::registerReceivedCommissionSchema();  // the view of the master data reads jutprinc
}

// A fresh session: the main connection on a new database, the given rights, settings by name.
inline db::Connection& freshAgentSession(const QStringList& jogok = {}) {
    resetMunkamenet();
    Munkamenet& m = munkamenet();
    m.FoKapcsolat = openFresh();
    QVector<QVector<QVariant>> sorok;
    for (const QString& j : jogok) sorok.append({QVariant(j)});
    m.JogLista = db::ResultSet({QStringLiteral("JOG")}, sorok);
    m.Beallitas1 = 1;
    m.Beallitas4 = 2;
    return *m.FoKapcsolat;
}

inline db::Connection& fo() {
    return *munkamenet().FoKapcsolat;
}

inline void addAgent(int ukkod, const QString& nev, const QString& kod, const QVariant& kilep = {},
                     const QVariant& juttab = 0, const QString& titulus = {}) {
    fo().execute(
        QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\", UKKILEP, UKJUTTAB, UKTITULUS) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {ukkod, nev, kod, kilep.isValid() ? kilep : QVariant(QMetaType::fromType<QDate>()), juttab, titulus});
}

// The main insurers of a test are its own: the catalogue a new database starts with is removed.
inline void clearMainInsurers() {
    fo().execute(QStringLiteral("DELETE FROM \"főbiztosító\""));
}

inline void addMainInsurer(int id, const QString& nev, const QString& rovid = {}) {
    fo().execute(
        QStringLiteral("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\") VALUES (?, ?, ?)"),
        {id, rovid.isEmpty() ? QStringLiteral("B%1").arg(id) : rovid, nev});
}

inline void setInstallation(int id, const QVariant& ertek, const QVariant& megjegyzes = {},
                            const QVariant& megj2 = {}) {
    fo().execute(QStringLiteral("DELETE FROM D_Set WHERE ID = ?"), {id});
    fo().execute(QStringLiteral("INSERT INTO D_Set (ID, Ertek, \"Megjegyzés\", megj2) VALUES (?, ?, ?, ?)"),
                 {id, ertek.isValid() ? ertek.toString() : QVariant(QMetaType::fromType<QString>()),
                  megjegyzes.isValid() ? megjegyzes : QVariant(QMetaType::fromType<QString>()),
                  megj2.isValid() ? megj2 : QVariant(QMetaType::fromType<QString>())});
}

inline int count(const QString& table, const QString& where = {}, const QVariantList& p = {}) {
    return fo()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2")
                    .arg(table, where.isEmpty() ? QString() : " WHERE " + where),
                p)
        .toInt();
}

}  // namespace kelvora::test

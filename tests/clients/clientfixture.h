#pragma once

// Small fixtures of the client register tests: a fresh database of the current backend as the
// session's main connection, a user, three agents and installation setting 10.

#include "clients/clientform.h"
#include "clients/clientsregistration.h"
#include "commission/entry/receivedschema.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/session.h"
#include "db/connection.h"
#include "db/coreschema.h"
#include "masterdata/masterdataregistration.h"
#include "testdb.h"

namespace kelvora::test {

inline void registerClientModules() {
    db::registerCoreSchema();
    registerCommon();
    invoicing::registerInvoicingRules();
    masterdata::registerMasterdata();
    commission::registerReceivedCommissionSchema();  // the view of the master data reads jutprinc
    clients::registerClients();
}

inline constexpr int kFelhasznalo = 77;

// A fresh session on a fresh database; page agent layout unless told otherwise.
inline db::Connection& ugyfelMunkamenet(int setErtek16 = 1) {
    resetMunkamenet();
    Munkamenet& m = munkamenet();
    m.FoKapcsolat = openFresh();
    m.FelhasznaloKod = kFelhasznalo;
    m.FelhasznaloNev = QStringLiteral("Teszt Elek");
    m.SetErtek16 = setErtek16;
    m.SetErtek25 = 1;
    m.SetErtek31 = QStringLiteral("1");
    m.Beallitas1 = 1;
    m.Beallitas2 = 2;
    m.JogSzint = 3;
    db::Connection& c = *m.FoKapcsolat;
    c.execute(QStringLiteral("INSERT INTO felhaszn (FKODJA, FNEVE) VALUES (?, ?)"),
              {kFelhasznalo, QStringLiteral("Teszt Elek")});
    const QString uk =
        QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\", UKTITULUS) VALUES (?, ?, ?, ?)");
    c.execute(uk, {11, QStringLiteral("Kiss Anna"), QStringLiteral("K1"), QStringLiteral("dr.")});
    c.execute(uk, {12, QStringLiteral("Nagy Béla"), QStringLiteral("N2"), QVariant()});
    c.execute(uk, {13, QStringLiteral("Szabó Éva"), QStringLiteral("S3"), QVariant()});
    c.execute(QStringLiteral("INSERT INTO D_Set (ID, Ertek) VALUES (10, '1')"));
    return c;
}

// An agent chooser holding one agent (name, old code, code), chosen.
inline clients::Valaszto egyUzletkoto(int kod, const QString& nev) {
    clients::Valaszto v;
    v.sorok = {{nev, QString(), QString::number(kod)}};
    v.kivalaszt(0);
    return v;
}

inline int ugyfelSzam(db::Connection& c) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM Ugyfel")).toInt();
}

}  // namespace kelvora::test

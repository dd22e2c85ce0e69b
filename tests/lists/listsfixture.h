#pragma once

// The list tests' session: the program's registrations, a fresh database of the current backend,
// and the few master rows, contracts and commission rows each test makes for itself.

#include "common/rules/session.h"
#include "contracts/opening/contractopenschema.h"
#include "db/connection.h"
#include "shell/registration.h"
#include "testdb.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace kelvora::test {

inline db::Connection& freshListsSession() {
    programRegisztracio();
    resetMunkamenet();
    freshDataFolder();
    Munkamenet& m = munkamenet();
    m.FoKapcsolat = openFresh();
    m.FelhasznaloKod = 7;
    m.Beallitas1 = 1;  // agents are searched by name
    return *m.FoKapcsolat;
}

inline db::Connection& fo() {
    return *munkamenet().FoKapcsolat;
}

inline QVariant dateOrNull(const char* text) {
    return text ? QVariant(QDate::fromString(QString::fromLatin1(text), Qt::ISODate))
                : QVariant(QMetaType(QMetaType::QDate));
}

// A main insurer with one insurer under it.
inline void addMainInsurer(int id, const QString& code, const QString& name, int insurer) {
    fo().execute(
        QStringLiteral("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\") VALUES (?, ?, ?)"),
        {id, code, name});
    fo().execute(QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (?, ?, ?)"),
                 {insurer, name, code});
}

inline void addMode(int code, int mainMode) {
    fo().execute(QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE, MODTIP) VALUES (?, ?, ?)"),
                 {code, QStringLiteral("Módozat %1").arg(code), mainMode});
}

inline void addAgent(int key, const QString& name, const QString& title, const char* left = nullptr) {
    fo().execute(QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, UKTITULUS, UKKILEP) VALUES (?, ?, ?, ?)"),
                 {key, name, title, dateOrNull(left)});
}

struct ContractRow {
    int insurer;
    int mode;
    const char* start;
    double premium;
    const char* cancelled = nullptr;
    int agent = 0;
    int perYear = 1;
};

inline void addContract(const ContractRow& c) {
    fo().execute(
        QStringLiteral("INSERT INTO szerzek (biztosit, modozat, KEZDET, EDIJ, storno, UZKOTO1, FIZUTEM, "
                       "KTVSZAM) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {c.insurer, c.mode, dateOrNull(c.start), c.premium, dateOrNull(c.cancelled), c.agent, c.perYear,
         QStringLiteral("K-%1").arg(c.agent)});
}

inline int addPeriod(const QString& name) {
    fo().execute(QStringLiteral("INSERT INTO D_Zaras_idoszakok (IdoszakNev) VALUES (?)"), {name});
    return fo().scalar(QStringLiteral("SELECT MAX(Zaras_ID) FROM D_Zaras_idoszakok")).toInt();
}

inline void addCommission(int period, int mode, int insurer, double amount) {
    fo().execute(
        QStringLiteral("INSERT INTO jutprinc (zaras_id, MODKOD, BIZTOSITO, OSSZEG) VALUES (?, ?, ?, ?)"),
        {period, mode, insurer, amount});
}

// An online-sales database of the test: a schema of its own on PostgreSQL, a file of its own on
// SQLite, with the offer table.
inline std::unique_ptr<db::Connection> onlineDatabase(const QString& name) {
    std::unique_ptr<db::Connection> c;
    if (currentBackend() == QLatin1String("postgresql")) {
        const QString main = lastConnectionText();
        c = std::make_unique<db::Connection>();
        c->open(main);
        c->execute(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(name));
        c->execute(QStringLiteral("CREATE SCHEMA %1").arg(name));
        c->execute(QStringLiteral("SET search_path TO %1").arg(name));
    } else {
        c = openFresh(false);
    }
    contracts::createOnlineSalesTables(*c);
    return c;
}

}  // namespace kelvora::test

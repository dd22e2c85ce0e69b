#pragma once

// Shared set-up of the login tests: a fresh database of the current backend, the login fields that
// lead to it, and users with given stored passwords.
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "db/connectiontext.h"
#include "db/coreschema.h"
#include "shell/firststart.h"
#include "shell/loginflow.h"
#include "shell/loginprofile.h"
#include "testdb.h"

#include <QVariant>

#include <memory>

namespace kelvora::test {

inline BejelentkezesiAdatok fieldsForLastDatabase() {
    db::ConnectionText ct;
    db::ConnectionText::parse(lastConnectionText(), &ct, nullptr);
    BejelentkezesiAdatok a;
    a.szerver = ct.value(QStringLiteral("Data Source"));
    a.adatbazis = ct.value(QStringLiteral("Initial Catalog"));
    a.adatbazisJelszo = ct.value(QStringLiteral("Password"));
    Workstation::setValue(QStringLiteral("AdminSqlFelhasznalo"), ct.value(QStringLiteral("User ID")));
    return a;
}

// The first start of a new office with the administrator's first password: on the embedded backend
// the program's own first start (database, profile, administrator), on PostgreSQL a new server
// database with its schema and administrator and the profile that leads to it. Gives the database.
inline std::unique_ptr<db::Connection> firstStartDatabase(const QString& password) {
    auto db = std::make_unique<db::Connection>();
    if (currentBackend() == QLatin1String("sqlite")) {
        qputenv("KELVORA_ADMIN_PASSWORD", password.toUtf8());
        elsoInditasEllenoriz();
        qunsetenv("KELVORA_ADMIN_PASSWORD");
        db->open(QStringLiteral("Provider=QSQLITE;Initial Catalog=Kelvora"));
        return db;
    }
    db = openFresh(false);
    ujAdatbazisLetrehoz(*db, password);
    const BejelentkezesiAdatok a = fieldsForLastDatabase();
    ProfilTar::fajlIr(QStringLiteral("admin"), a.szerver, a.adatbazis, QString());
    Workstation::setValue(QStringLiteral("AdminSqlFelhasznalo"), QStringLiteral("kelvora"));
    return db;
}

inline void addUser(db::Connection& c, int id, const QString& login, const QVariant& stored, int group = 1,
                    const QString& name = QStringLiteral("Teszt Elek")) {
    c.execute(QStringLiteral(
                  "INSERT INTO felhaszn (FKODJA, UkUserID, UkPSW, FNEVE, UkJogSzint) VALUES (?, ?, ?, ?, ?)"),
              {id, login, stored, name, group});
}

inline int logCount(db::Connection& c, const QString& event) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM D_log WHERE Esemeny = ?"), {event}).toInt();
}

}  // namespace kelvora::test

#pragma once

// Shared set-up of the login tests: a fresh database of the current backend, the login fields that
// lead to it, and users with given stored passwords.
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "db/connectiontext.h"
#include "db/coreschema.h"
#include "shell/loginflow.h"
#include "testdb.h"

#include <QVariant>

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

#pragma once

// The stationery tests' session: the program's registrations, a fresh database of the current
// backend, and the few rows each test makes for itself.

#include "common/rules/session.h"
#include "db/connection.h"
#include "shell/registration.h"
#include "testdb.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace kelvora::test {

inline db::Connection& freshStationerySession() {
    programRegisztracio();
    resetMunkamenet();
    freshDataFolder();
    Munkamenet& m = munkamenet();
    m.FoKapcsolat = openFresh();
    m.FelhasznaloKod = 7;
    m.Beallitas1 = 1;
    m.CegKulcs = QStringLiteral("kulcs");
    return *m.FoKapcsolat;
}

inline db::Connection& fo() {
    return *munkamenet().FoKapcsolat;
}

// The short code and name of one of the main insurers a new database starts with.
inline QString mainInsurer(int row = 0) {
    return fo()
        .query(QStringLiteral("SELECT \"RövidNév\" FROM \"főbiztosító\" ORDER BY \"BiztosítóNeve\""))
        .at(row, 0)
        .toString();
}

inline int addType(const QString& insurer, const QString& name, int mainMode = 22) {
    fo().execute(
        QStringLiteral("INSERT INTO \"Nyomtatványtipusok\" (AjBiztosit, AjTipus, AjNeve) VALUES (?, ?, ?)"),
        {insurer, mainMode, name});
    return fo()
        .scalar(QStringLiteral("SELECT MAX(\"AjKód\") FROM \"Nyomtatványtipusok\" WHERE AjBiztosit = ?"),
                {insurer})
        .toInt();
}

inline void addAgent(int key, const QString& name, const QString& code) {
    fo().execute(QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\") VALUES (?, ?, ?)"),
                 {key, name, code});
}

inline int stateOf(const QString& insurer, int kind, qint64 serial) {
    const QVariant v =
        fo().scalar(QStringLiteral("SELECT \"NyÁllapot\" FROM \"Nyomtatványok\" WHERE NyBiztosit = ? "
                                   "AND NyModozat = ? AND \"NySzáma\" = ?"),
                    {insurer, kind, serial});
    return v.isNull() || !v.isValid() ? 0 : v.toInt();
}

inline int rowCount(const char* where = "1 = 1", const QVariantList& values = {}) {
    return fo()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM \"Nyomtatványok\" WHERE ") + QString::fromUtf8(where),
                values)
        .toInt();
}

}  // namespace kelvora::test

#include "commission/import/loaditems.h"

#include "commission/import/importjobs.h"
#include "db/connection.h"

#include <QHash>

namespace kelvora::commission::import {

QString unpostedCondition() {
    return QStringLiteral("COALESCE(betoltve, 0) IN (0, 1)");
}

int countUnposted(db::Connection& conn, const QString& insurerCode) {
    return conn
        .scalar(QStringLiteral("SELECT COUNT(*) FROM D_BiztJutalek WHERE fobiztkod = ? AND ") +
                    unpostedCondition(),
                {insurerCode})
        .toInt();
}

qint64 lastItemId(db::Connection& conn, const QString& insurerCode) {
    return conn.scalar(QStringLiteral("SELECT MAX(id) FROM D_BiztJutalek WHERE fobiztkod = ?"), {insurerCode})
        .toLongLong();
}

int deleteUnposted(db::Connection& conn, const QString& insurerCode, qint64 upToId) {
    return conn.execute(QStringLiteral("DELETE FROM D_BiztJutalek WHERE fobiztkod = ? AND id <= ? AND ") +
                            unpostedCondition(),
                        {insurerCode, upToId});
}

bool loadedBeforeToday(db::Connection& conn, const QString& insurerCode, const QDate& day, qint64 loadId,
                       qint64 ownCount) {
    // Fewer items of other loads than this one has (none at all: the day's first load) settles it
    // without reading the items: the day's items of the insurer are counted from the index of the
    // load date, agent and insurer alone, the load's own items being known to the caller.
    if (ownCount == 0) return false;
    const qint64 dayCount =
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM D_BiztJutalek WHERE betoltes = ? AND fobiztkod = ?"),
                    {day, insurerCode})
            .toLongLong();
    if (dayCount - ownCount < ownCount) return false;
    const auto rs = conn.query(
        QStringLiteral("SELECT betoltesazon, ktvszam, juttipus, jutosszeg, ervtol, ervig, uzletkotokod "
                       "FROM D_BiztJutalek WHERE fobiztkod = ? AND betoltes = ?"),
        {insurerCode, day});
    // The item as one text; both backends give numbers and dates back in their own forms.
    const auto keyOf = [&rs](int i) {
        const auto dateText = [](const QVariant& v) {
            return v.isNull() ? QString() : v.toDate().toString(Qt::ISODate);
        };
        return QStringList{
            rs.at(i, 1).toString(), rs.at(i, 2).toString(), QString::number(rs.at(i, 3).toDouble(), 'f', 4),
            dateText(rs.at(i, 4)),  dateText(rs.at(i, 5)),  rs.at(i, 6).toString()}
            .join(QChar(0x1F));
    };
    QHash<QString, int> own, others;
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QVariant azon = rs.at(i, 0);
        ++(!azon.isNull() && azon.toLongLong() == loadId ? own : others)[keyOf(i)];
    }
    if (own.isEmpty()) return false;
    for (auto it = own.constBegin(); it != own.constEnd(); ++it)
        if (others.value(it.key()) < it.value()) return false;
    return true;
}

}  // namespace kelvora::commission::import

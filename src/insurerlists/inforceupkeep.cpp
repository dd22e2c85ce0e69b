#include "insurerlists/inforceupkeep.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/schema.h"

#include <QRegularExpression>

namespace kelvora::insurerlists {

db::ResultSet insurerRowCounts(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT F.\"BiztosítóNeve\" AS fobiztkod, COUNT(*) AS menny FROM allomany A JOIN "
                       "\"főbiztosító\" F ON F.ID = "
                       "A.fobiztkod GROUP BY F.\"BiztosítóNeve\" ORDER BY F.\"BiztosítóNeve\""));
}

db::ResultSet insurerRows(db::Connection& conn, const QString& insurerName) {
    return conn.query(
        QStringLiteral("SELECT A.* FROM allomany A WHERE A.fobiztkod IN (SELECT F.ID FROM \"főbiztosító\" "
                       "F WHERE F.\"BiztosítóNeve\" = ?) ORDER BY A.ktvszam LIMIT 1000"),
        {insurerName});
}

db::ResultSet wholeInForceTable(db::Connection& conn) {
    return conn.query(QStringLiteral("SELECT * FROM allomany ORDER BY fobiztkod, ktvszam"));
}

int deleteAllInForceRows(db::Connection& conn) {
    return conn.execute(QStringLiteral("DELETE FROM allomany"));
}

int deleteInsurerInForceRows(db::Connection& conn, int insurer) {
    return conn.execute(QStringLiteral("DELETE FROM allomany WHERE fobiztkod = ?"), {insurer});
}

int deleteCancelledBefore(db::Connection& conn, const QDate& day) {
    return conn.execute(QStringLiteral("DELETE FROM allomany WHERE torlesdatum < ?"), {day});
}

QString consoleRefusal(const QString& statement) {
    const QString s = statement.trimmed();
    if (s.isEmpty()) return QStringLiteral("Nincs megadva utasítás.");
    if (s.contains(QLatin1Char(';'))) return QStringLiteral("Egyszerre csak egy utasítás futtatható.");
    static const QRegularExpression first(QStringLiteral("^(select|update|delete|insert)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!first.match(s).hasMatch())
        return QStringLiteral("Csak SELECT, UPDATE, DELETE és INSERT utasítás futtatható.");
    if (s.contains(QStringLiteral("--")) || s.contains(QStringLiteral("/*")))
        return QStringLiteral("Megjegyzés nem lehet az utasításban.");
    static const QRegularExpression words(QStringLiteral("[\\p{L}_][\\p{L}\\p{N}_$]*"));
    static const QRegularExpression system(
        QStringLiteral("^(pg_|sqlite_|information_schema|lo_|dblink|copy$|"
                       "attach$|pragma$|load_extension$|readfile$|writefile$)"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> tables;
    for (const QString& t : db::Schema::tableNames()) tables.insert(db::foldText(t));
    tables.remove(QStringLiteral("allomany"));
    for (auto it = words.globalMatch(s); it.hasNext();) {
        const QString w = it.next().captured();
        if (tables.contains(db::foldText(w)) || system.match(w).hasMatch())
            return QStringLiteral("A konzolról csak az állománytábla érhető el (%1).").arg(w);
    }
    if (s.contains(QLatin1Char('"'))) return QStringLiteral("Idézőjeles név nem lehet az utasításban.");
    return QString();
}

db::ResultSet runConsoleStatement(db::Connection& conn, const QString& statement) {
    const QString refusal = consoleRefusal(statement);
    if (!refusal.isEmpty()) throw db::DbError(refusal);
    if (statement.trimmed().left(6).compare(QLatin1String("select"), Qt::CaseInsensitive) == 0)
        return conn.query(statement.trimmed());
    const int n = conn.execute(statement.trimmed());
    return db::ResultSet({QStringLiteral("sorok")}, {{n}});
}

}  // namespace kelvora::insurerlists

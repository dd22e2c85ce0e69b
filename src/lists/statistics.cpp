#include "lists/statistics.h"

#include "db/connection.h"
#include "db/schema.h"

#include <QDate>
#include <QRegularExpression>

namespace kelvora::lists {

namespace {

// "yyyy.mm" of a date column, the same text on both backends (dates read as "yyyy-mm-dd").
QString periodOf(const QString& column) {
    return QStringLiteral(
               "SUBSTR(CAST(%1 AS VARCHAR(10)), 1, 4) || '.' || SUBSTR(CAST(%1 AS VARCHAR(10)), 6, 2)")
        .arg(column);
}

const QString kFrom = QStringLiteral(
    "FROM szerzek S JOIN Biztosit B ON B.BiztKod = S.biztosit JOIN \"főbiztosító\" F ON F.\"RövidNév\" = "
    "B.\"Főbiztosító\" ");

// The contracts of one kind of row: the new business by the start of cover, the cancelled business
// by the date of cancellation with the premium and the count negated.
QString viewSelect(const QString& who, const QString& join, bool cancelled, bool entry) {
    const QString date = cancelled ? QStringLiteral("S.storno") : QStringLiteral("S.KEZDET");
    return QStringLiteral(
               "SELECT F.\"BiztosítóNeve\" AS \"BiztosítóNeve\", %1%2, %3 AS idoszak, %4 AS evesdij, "
               "%5 AS darab %6%7 WHERE %8 IS NOT NULL")
        .arg(who, entry ? QStringLiteral(", K.UKBELEP AS ukbelep") : QString(), periodOf(date),
             cancelled ? QStringLiteral("-COALESCE(S.EDIJ, 0)") : QStringLiteral("COALESCE(S.EDIJ, 0)"),
             cancelled ? QStringLiteral("-1") : QStringLiteral("1"), kFrom, join, date);
}

// The agent's business: every contract counts, one with no agent (yet) under none, so the periods
// offered are those of all new business; a group's business is that of its agents.
const QString kAgentJoin = QStringLiteral("LEFT JOIN Uzkot K ON K.UKKOD = S.UZKOTO1 ");
const QString kGroupJoin =
    QStringLiteral("JOIN Uzkot K ON K.UKKOD = S.UZKOTO1 JOIN d_csoport G ON G.id = K.ukhiercim ");

struct LevelViews {
    const char* first;
    const char* second;
};
LevelViews viewsOf(StatisticsLevel level) {
    switch (level) {
        case StatisticsLevel::Agent:
            return {"D_stat_alap1", "D_stat_alap2"};
        case StatisticsLevel::Group:
            return {"D_stat_alap_csoport1", "D_stat_alap_csoport2"};
        default:
            return {"D_stat_alap_ceg1", "D_stat_alap_ceg2"};
    }
}

// The SELECT text a view of the database was made from; empty when there is no such view.
QString viewText(db::Connection& conn, const QString& name) {
    const QVariant text =
        conn.backend() == db::Backend::PostgreSQL
            ? conn.scalar(
                  QStringLiteral("SELECT definition FROM pg_views WHERE schemaname = current_schema() "
                                 "AND lower(viewname) = lower(?)"),
                  {name})
            : conn.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND "
                                         "lower(name) = lower(?)"),
                          {name});
    return text.toString();
}

}  // namespace

void registerStatisticsViews() {
    using db::Schema;
    const QString agent = QStringLiteral("K.UKKOD AS ukkod, K.UKNEV AS uknev");
    const QString group = QStringLiteral("G.id AS ukkod, G.nev AS uknev");
    const QString company = QStringLiteral("0 AS ukkod, 'Cég' AS uknev");
    // A database made before the agents' views counted the contracts without an agent gets them
    // again (ensure() makes a missing view).
    Schema::addRowMend(QStringLiteral("statistics views of every contract"), [](db::Connection& conn) {
        for (const QString& name : {QStringLiteral("D_stat_alap1"), QStringLiteral("D_stat_alap2")}) {
            const QString text = viewText(conn, name);
            if (!text.isEmpty() && !text.contains(QLatin1String("LEFT JOIN"), Qt::CaseInsensitive))
                conn.execute(QStringLiteral("DROP VIEW %1").arg(name));
        }
    });
    Schema::addView(QStringLiteral("D_stat_alap1"), viewSelect(agent, kAgentJoin, false, true));
    Schema::addView(QStringLiteral("D_stat_alap2"), viewSelect(agent, kAgentJoin, true, false));
    Schema::addView(QStringLiteral("D_stat_alap_csoport1"), viewSelect(group, kGroupJoin, false, false));
    Schema::addView(QStringLiteral("D_stat_alap_csoport2"), viewSelect(group, kGroupJoin, true, false));
    Schema::addView(QStringLiteral("D_stat_alap_ceg1"), viewSelect(company, QString(), false, false));
    Schema::addView(QStringLiteral("D_stat_alap_ceg2"), viewSelect(company, QString(), true, false));
    // The views read four columns of every contract, once by the start of cover and once by the
    // cancellation: an index of each date carrying the other three serves them without visiting the
    // wide contract rows.
    for (const QString& date : {QStringLiteral("KEZDET"), QStringLiteral("storno")})
        Schema::addIndex(
            {QStringLiteral("ix_szerzek_%1_stats").arg(date.toLower()),
             QStringLiteral("szerzek"),
             {date, QStringLiteral("biztosit"), QStringLiteral("UZKOTO1"), QStringLiteral("EDIJ")}});
}

QStringList statisticsPeriods(db::Connection& conn, const QString& from) {
    const db::ResultSet rs =
        from.isNull()
            ? conn.query(
                  QStringLiteral("SELECT DISTINCT idoszak FROM D_stat_alap1 WHERE idoszak IS NOT NULL AND "
                                 "idoszak <> '' ORDER BY idoszak DESC"))
            : conn.query(
                  QStringLiteral("SELECT DISTINCT idoszak FROM D_stat_alap1 WHERE COALESCE(idoszak, '') >= ? "
                                 "ORDER BY idoszak DESC"),
                  {from});
    QStringList out;
    for (const auto& r : rs.rows()) out << r.value(0).toString();
    return out;
}

QStringList statisticsGroups(db::Connection& conn, const QVariant& ownAgent) {
    const bool own = ownAgent.isValid() && !ownAgent.isNull() && ownAgent.toInt() != 0;
    const db::ResultSet rs =
        own ? conn.query(
                  QStringLiteral("SELECT G.nev FROM d_csoport G JOIN Uzkot K ON K.ukhiercim = G.id WHERE "
                                 "K.UKKOD = ? ORDER BY ") +
                      conn.dialect().orderByText(QStringLiteral("G.nev")),
                  {ownAgent})
            : conn.query(QStringLiteral("SELECT nev FROM d_csoport ORDER BY ") +
                         conn.dialect().orderByText(QStringLiteral("nev")));
    QStringList out;
    for (const auto& r : rs.rows()) out << r.value(0).toString();
    return out;
}

QString statisticsProblem(StatisticsLevel level, const QString& from, const QString& to,
                          const QVariant& choice) {
    if (from.isEmpty() || to.isEmpty()) return QStringLiteral("Válassza ki az időszak elejét és végét!");
    const bool none = !choice.isValid() || choice.isNull() || choice.toString().isEmpty();
    if (level == StatisticsLevel::Group && none) return QStringLiteral("Válasszon csoportot!");
    if (level == StatisticsLevel::Agent && none) return QStringLiteral("Válasszon üzletkötőt!");
    return {};
}

namespace {

// The first day of a period "yyyy.mm"; an invalid day for any other text.
QDate periodStart(const QString& period) {
    static const QRegularExpression form(QStringLiteral("^([0-9]{4})\\.([0-9]{2})$"));
    const QRegularExpressionMatch m = form.match(period);
    if (!m.hasMatch()) return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), 1);
}

// The company's business of one date column (KEZDET: new, storno: cancelled) from `first` up to
// `end` (exclusive): the contracts of the range are summed by insurer and period, and only the
// groups are joined to their main insurers.
QString companyBusiness(const QString& date) {
    return QStringLiteral(
               "SELECT F.\"BiztosítóNeve\" AS \"BiztosítóNeve\", G.idoszak AS idoszak, SUM(G.dij) AS dij, "
               "SUM(G.db) AS db FROM (SELECT S.biztosit AS biztosit, %1 AS idoszak, SUM(COALESCE(S.EDIJ, 0)) "
               "AS dij, SUM(1) AS db FROM szerzek S WHERE S.%2 >= ? AND S.%2 < ? GROUP BY S.biztosit, %1) G "
               "JOIN Biztosit B ON B.BiztKod = G.biztosit JOIN \"főbiztosító\" F ON F.\"RövidNév\" = "
               "B.\"Főbiztosító\" GROUP BY F.\"BiztosítóNeve\", G.idoszak")
        .arg(periodOf(QStringLiteral("S.") + date), date);
}

// The company's chart rows as the views give them, read straight from the contracts of the periods.
db::ResultSet companyRows(db::Connection& conn, const QDate& first, const QDate& end) {
    const QString sql =
        QStringLiteral(
            "SELECT N.\"BiztosítóNeve\" AS \"BiztosítóNeve\", 0 AS ukkod, 'Cég' AS uknev, CAST(NULL AS "
            "DATE) AS ukbelep, N.idoszak AS idoszak, N.dij AS \"UjEvesDij\", N.db AS \"UjDarab\", "
            "COALESCE(T.dij, 0) AS toroltdij, COALESCE(T.db, 0) AS toroltdd FROM (%1) N LEFT JOIN (%2) T ON "
            "T.idoszak = N.idoszak AND T.\"BiztosítóNeve\" = N.\"BiztosítóNeve\" ORDER BY N.idoszak, %3")
            .arg(companyBusiness(QStringLiteral("KEZDET")), companyBusiness(QStringLiteral("storno")),
                 conn.dialect().orderByText(QStringLiteral("N.\"BiztosítóNeve\"")));
    return conn.query(sql, {first, end, first, end});
}

}  // namespace

db::ResultSet statisticsRows(db::Connection& conn, StatisticsLevel level, const QString& from,
                             const QString& to, const QVariant& choice) {
    const QDate first = periodStart(from), last = periodStart(to);
    if (level == StatisticsLevel::Company && first.isValid() && last.isValid())
        return companyRows(conn, first, last.addMonths(1));
    const LevelViews v = viewsOf(level);
    const bool agent = level == StatisticsLevel::Agent;
    QString where = QStringLiteral("idoszak >= ? AND idoszak <= ?");
    QVariantList choiceValues;
    if (agent) {
        where += QStringLiteral(" AND ukkod = ?");
        choiceValues << choice;
    } else if (level == StatisticsLevel::Group) {
        where += QStringLiteral(" AND uknev = ?");
        choiceValues << choice;
    }
    const QString entry = agent ? QStringLiteral("ukbelep") : QStringLiteral("CAST(NULL AS DATE)");
    const QString entryGroup = agent ? QStringLiteral(", ukbelep") : QString();
    // the cancelled business of the same agent (group), period and main insurer, summed once and
    // joined, 0 where there is none
    const QString sql =
        QStringLiteral(
            "SELECT N.\"BiztosítóNeve\" AS \"BiztosítóNeve\", N.ukkod AS ukkod, N.uknev AS uknev, N.ukbelep "
            "AS "
            "ukbelep, N.idoszak AS idoszak, N.ujdij AS \"UjEvesDij\", N.ujdb AS \"UjDarab\", COALESCE(T.dij, "
            "0) AS "
            "toroltdij, COALESCE(T.db, 0) AS toroltdd FROM (SELECT \"BiztosítóNeve\", ukkod, uknev, %1 AS "
            "ukbelep, "
            "idoszak, SUM(evesdij) AS ujdij, SUM(darab) AS ujdb FROM %2 WHERE %3 GROUP BY \"BiztosítóNeve\", "
            "ukkod, "
            "uknev%4, idoszak) N LEFT JOIN (SELECT ukkod, idoszak, \"BiztosítóNeve\", SUM(-evesdij) AS dij, "
            "SUM(-darab) AS db FROM %5 WHERE idoszak >= ? AND idoszak <= ? GROUP BY ukkod, idoszak, "
            "\"BiztosítóNeve\") T ON T.ukkod = N.ukkod AND T.idoszak = N.idoszak AND T.\"BiztosítóNeve\" = "
            "N.\"BiztosítóNeve\" ORDER BY %7%6, N.idoszak, %8")
            .arg(entry, QString::fromLatin1(v.first), where, entryGroup, QString::fromLatin1(v.second),
                 agent ? QStringLiteral(", N.ukbelep") : QString(),
                 conn.dialect().orderByText(QStringLiteral("N.uknev")),
                 conn.dialect().orderByText(QStringLiteral("N.\"BiztosítóNeve\"")));
    QVariantList values{from, to};
    values << choiceValues << from << to;
    return conn.query(sql, values);
}

}  // namespace kelvora::lists

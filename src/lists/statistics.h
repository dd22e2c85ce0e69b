#pragma once

// The production statistics: the six statistics views (new and cancelled business per agent, per
// sales group and for the company, by main insurer and period "yyyy.mm"), the periods and groups
// offered, and the chart's rows of one level.

#include "db/resultset.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora::lists {

void registerStatisticsViews();

enum class StatisticsLevel { Company = 0, Group = 1, Agent = 2 };

// The periods of the new business, latest first; with `from`, only those not less than it.
QStringList statisticsPeriods(db::Connection& conn, const QString& from = QString());

// The sales groups' names offered: every group, or with an own agent code only that agent's group
// (the group its ukhiercim names). By name.
QStringList statisticsGroups(db::Connection& conn, const QVariant& ownAgent);

// The chart's rows of the level from the first to the last period: BiztosítóNeve, ukkod, uknev,
// ukbelep, idoszak, UjEvesDij, UjDarab, toroltdij, toroltdd. `choice` is the group's name or the
// agent's key.
db::ResultSet statisticsRows(db::Connection& conn, StatisticsLevel level, const QString& from,
                             const QString& to, const QVariant& choice);

// Why the chart cannot be shown yet (a period, group or agent missing), or the empty text.
QString statisticsProblem(StatisticsLevel level, const QString& from, const QString& to,
                          const QVariant& choice);

}  // namespace kelvora::lists

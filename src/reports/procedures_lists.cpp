// The four lists of the list parameters window (Állománylista): holdings, anniversaries, clients and
// the commission received and paid out per period. The window's list files and the report
// definitions of codes 3, 12, 8 and 11 read the same rows: the column names are the list files'
// headings and the report definitions' fields. An empty date leaves its side of a range open,
// except in the anniversary list, which needs both.
#include "db/connection.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/procedures.h"
#include "reports/reportprocedures.h"
#include "reports/sqlfilter.h"

#include <QMap>

#include <algorithm>

namespace kelvora::reports {

namespace {

// A date parameter: a date value or a date text; an empty one gives an invalid date (the window's
// date fields accept an empty text); anything else stops the list with a message.
QDate optionalDate(const QVariant& v, const char* name) {
    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty()) return {};
    const QDate d = dateArg(v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed().left(10)) : v);
    if (!d.isValid())
        throw db::DbError(
            QStringLiteral("A(z) %1 paraméter nem dátum: %2").arg(QString::fromUtf8(name), v.toString()));
    return d;
}
QDate requiredDate(const QVariant& v, const char* name) {
    const QDate d = optionalDate(v, name);
    if (!d.isValid())
        throw db::DbError(
            QStringLiteral("A(z) %1 paraméter nem dátum: %2").arg(QString::fromUtf8(name), v.toString()));
    return d;
}

// The range of a date column; an empty bound leaves that side open.
// From the first day's start to the last day's end: a recording time on the last day is within.
void dateRange(SqlFilter& f, const QString& column, const QDate& from, const QDate& to) {
    if (from.isValid()) f.add(column + QStringLiteral(" >= ?"), {from});
    if (to.isValid()) f.add(column + QStringLiteral(" < ?"), {to.addDays(1)});
}

qlonglong wholeArg(const QVariant& v) {
    return qlonglong(numberArg(v));
}

// A stored date as the driver gives it (a date, a timestamp or an ISO text); invalid for null.
QDate storedDate(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) return QDate::fromString(v.toString().left(10), Qt::ISODate);
    return dateArg(v);
}

// The contracts' filter of the holdings and anniversary lists (positions 1, 4, 5, 6). The agent
// selector is an agent's key (the contracts whose first, second or third agent he is), 2 (the
// contracts of the agents who are not car dealers) or 1 (those of the car dealers, agents whose
// UKJUTTAB is 4), judged by the first agent. The date kind chooses the date (1, 2 start; 3, 4
// recorded; 5, 6 leasing expiry); odd kinds leave the cancelled contracts out. The main insurer is
// főbiztosító.ID of the contract's insurer, the main mode the mode's MODTIP; 0 takes every one.
struct ContractFilter {
    QString dateColumn;
    SqlFilter filter;
};

ContractFilter contractFilter(const QVariantList& a) {
    ContractFilter s;
    const int kind = int(wholeArg(a.value(3)));
    s.dateColumn = kind >= 5   ? QStringLiteral("S.LizingVege")
                   : kind >= 3 ? QStringLiteral("S.ROGZDAT")
                               : QStringLiteral("S.KEZDET");
    if (kind % 2 == 1) s.filter.add(QStringLiteral("S.storno IS NULL"));
    const qlonglong agent = wholeArg(a.value(0));
    if (agent == 2)
        s.filter.add(QStringLiteral("COALESCE(K.UKJUTTAB, 0) <> 4"));
    else if (agent == 1)
        s.filter.add(QStringLiteral("K.UKJUTTAB = 4"));
    else  // three equalities rather than one IN list, so that each agent column's index serves
        s.filter.add(QStringLiteral("(S.UZKOTO1 = ? OR S.UZKOTO2 = ? OR S.UZKOTO3 = ?)"),
                     {agent, agent, agent});
    if (const qlonglong insurer = wholeArg(a.value(4)); insurer != 0)
        s.filter.add(
            QStringLiteral("B.\"Főbiztosító\" IN (SELECT \"RövidNév\" FROM \"főbiztosító\" WHERE ID = ?)"),
            {insurer});
    if (const qlonglong mode = wholeArg(a.value(5)); mode != 0)
        s.filter.add(QStringLiteral("M.MODTIP = ?"), {mode});
    return s;
}

QString contractList(const QString& dateColumn) {
    return QStringLiteral(
               "SELECT S.\"Szerződéssorszám\" AS \"Szerződéssorszám\", S.KTVSZAM AS \"Kötvényszám\", "
               "S.RENDSZAM AS \"Rendszám\", U.UGNEV AS \"Szerződő\", "
               "TRIM(COALESCE(CAST(U.UGISZAM AS VARCHAR(20)), '') || ' ' || COALESCE(U.UGVAROS, '') || ', ' "
               "|| "
               "COALESCE(U.UGUTCA, '')) AS \"Cím\", B.BiztNeve AS \"Biztosító\", M.MODNEVE AS \"Módozat\", "
               "K.UKKOD AS \"Üzletkötőkód\", K.UKNEV AS \"Üzletkötő\", S.KEZDET AS \"Kezdet\", "
               "S.\"Lejár\" AS \"Lejárat\", S.storno AS \"Storno\", S.EDIJ AS \"ÉvesDíj\", "
               "S.FIZUTEM AS \"FizetésiÜtem\", %1 AS \"SzűrőDátum\" "
               "FROM Szerzek S LEFT JOIN Ugyfel U ON U.UGKOD = S.SZERZODO "
               "LEFT JOIN Biztosit B ON B.BiztKod = S.BIZTOSIT LEFT JOIN Modozat M ON M.ModKod = S.MODOZAT "
               "LEFT JOIN Uzkot K ON K.UKKOD = S.UZKOTO1")
        .arg(dateColumn);
}

// Agents together (by name, then key), so that a list grouped by agent shows each agent once.
QString agentOrder(const Connection& c) {
    return QStringLiteral(" ORDER BY %1, K.UKKOD").arg(c.dialect().orderByText(QStringLiteral("K.UKNEV")));
}

// Állománylista: the contracts of the filter above whose date of the date kind falls between the
// two dates (positions 2 and 3), by agent and policy number.
ResultSet holdingsList(Connection& c, QVariantList& a) {
    ContractFilter s = contractFilter(a);
    dateRange(s.filter, s.dateColumn, optionalDate(a.value(1), "@Tol"), optionalDate(a.value(2), "@Ig"));
    return c.query(
        contractList(s.dateColumn) + s.filter.where() + agentOrder(c) + QStringLiteral(", S.KTVSZAM"),
        s.filter.values());
}

// D_Évfordulóslista: the contracts of the filter above whose anniversary of the date kind's date
// (the same month and day in a later year; the 29th of February on the 28th in other years) falls
// between the two dates, one row per anniversary in the column Évforduló, by agent and anniversary.
ResultSet anniversaryList(Connection& c, QVariantList& a) {
    ContractFilter s = contractFilter(a);
    const QDate from = requiredDate(a.value(1), "@Tol");
    const QDate to = requiredDate(a.value(2), "@Ig");
    s.filter.add(QStringLiteral("%1 IS NOT NULL AND %1 < ?").arg(s.dateColumn), {to});
    const ResultSet rs =
        c.query(contractList(s.dateColumn) + s.filter.where() + agentOrder(c) + QStringLiteral(", S.KTVSZAM"),
                s.filter.values());
    const int dateCol = rs.fieldIndex(QStringLiteral("SzűrőDátum"));
    const int agentCol = rs.fieldIndex(QStringLiteral("Üzletkötőkód"));
    struct Anniversary {
        int agentRank;
        QDate date;
        QVector<QVariant> row;
    };
    QVector<Anniversary> out;
    QMap<QString, int> agentRank;
    for (const QVector<QVariant>& row : rs.rows()) {
        const QDate d = storedDate(row.value(dateCol));
        if (!d.isValid()) continue;
        const QString agent = row.value(agentCol).toString();
        if (!agentRank.contains(agent)) agentRank.insert(agent, int(agentRank.size()));
        const int r = agentRank.value(agent);
        for (int year = from.year(); year <= to.year(); ++year) {
            QDate day(year, d.month(), d.day());
            if (!day.isValid()) day = QDate(year, 2, 28);
            if (day <= d || day < from || day > to) continue;
            QVector<QVariant> copy = row;
            copy << day;
            out.append({r, day, copy});
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Anniversary& x, const Anniversary& y) {
        return x.agentRank != y.agentRank ? x.agentRank < y.agentRank : x.date < y.date;
    });
    QVector<QVector<QVariant>> rows;
    rows.reserve(out.size());
    for (const Anniversary& e : out) rows.append(e.row);
    return ResultSet(QStringList(rs.fields()) << QStringLiteral("Évforduló"), rows);
}

// d_UgyfelLista: the clients recorded (UGROGZDAT) between the two dates, deleted clients left out:
// of one agent (his key; the clients whose first, second or third agent he is, shown under him),
// or of the agents who are not car dealers (-1) or of the car dealers (-2), judged by the first
// agent; by agent and name.
ResultSet clientList(Connection& c, QVariantList& a) {
    const qlonglong agent = wholeArg(a.value(0));
    SqlFilter f;
    f.add(QStringLiteral("COALESCE(U.torolt, 0) = 0"));
    dateRange(f, QStringLiteral("U.UGROGZDAT"), optionalDate(a.value(1), "@RogzTol"),
              optionalDate(a.value(2), "@RogzIg"));
    QString join = QStringLiteral(" LEFT JOIN Uzkot K ON K.UKKOD = U.UGUZKOT");
    QVariantList values;
    if (agent == -1) {
        f.add(QStringLiteral("COALESCE(K.UKJUTTAB, 0) <> 4"));
    } else if (agent == -2) {
        f.add(QStringLiteral("K.UKJUTTAB = 4"));
    } else {
        join = QStringLiteral(" LEFT JOIN Uzkot K ON K.UKKOD = ?");
        values << agent;
        f.add(QStringLiteral("(U.UGUZKOT = ? OR U.UGUZKOT2 = ? OR U.UGUZKOT3 = ?)"), {agent, agent, agent});
    }
    return c.query(
        QStringLiteral("SELECT K.UKNEV AS \"Üzletkötő\", U.UGKOD AS \"Ügyfélkód\", U.UGNEV AS \"Név\", "
                       "U.UGISZAM AS \"Irányítószám\", U.UGVAROS AS \"Város\", U.UGUTCA AS \"Utca\", "
                       "U.UGROGZDAT AS \"Rögzítve\" FROM Ugyfel U") +
            join + f.where() + agentOrder(c) +
            QStringLiteral(", %1").arg(c.dialect().fold(QStringLiteral("U.UGNEV"))),
        values + f.values());
}

QString periodLabel(const QDate& d, const QString& letter) {
    if (letter == QStringLiteral("É")) return QString::number(d.year());
    if (letter == QStringLiteral("F"))
        return QStringLiteral("%1. %2. félév").arg(d.year()).arg(d.month() <= 6 ? 1 : 2);
    if (letter == QStringLiteral("H"))
        return QStringLiteral("%1.%2").arg(d.year()).arg(d.month(), 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1. %2. negyedév").arg(d.year()).arg((d.month() + 2) / 3);
}

// D_JutalekBevEsKiad: the commission received (jutprinc by its recording date) and paid out to the
// agents (Jutalek by its payout date) between the two dates, summed per year, half-year, quarter or
// month ("É", "F", "N", "H"). The agent, main insurer and main mode arrive as the names the window
// shows ("" for every one): the agent's full name (name and title) of the received row's
// concluding agent or of the agent paid, the main insurer's name of the contract's insurer, the
// main mode's name of the contract's mode.
ResultSet receivedAndPaidByPeriod(Connection& c, QVariantList& a) {
    const QDate from = optionalDate(a.value(0), "@Tol");
    const QDate to = optionalDate(a.value(1), "@Ig");
    const db::Dialect& d = c.dialect();
    SqlFilter names;
    auto byName = [&](const QVariant& v, const QString& expression) {
        const QString name = v.toString().trimmed();
        if (!name.isEmpty()) names.add(d.textEquals(expression), {name});
    };
    byName(a.value(2), QStringLiteral("TRIM(COALESCE(K.UKNEV, '') || ' ' || COALESCE(K.UKTITULUS, ''))"));
    byName(a.value(3), QStringLiteral("F.\"BiztosítóNeve\""));
    byName(a.value(4), QStringLiteral("FM.\"Megnevezés\""));
    const QString joins = QStringLiteral(
        " LEFT JOIN Szerzek S ON S.\"Szerződéssorszám\" = %1 LEFT JOIN Biztosit B ON B.BiztKod = S.BIZTOSIT "
        "LEFT JOIN \"főbiztosító\" F ON F.\"RövidNév\" = B.\"Főbiztosító\" "
        "LEFT JOIN Modozat M ON M.ModKod = S.MODOZAT LEFT JOIN \"Főmódozatok\" FM ON FM.\"FőModKod\" = "
        "M.MODTIP WHERE 1 = 1");
    // Rows without their date belong to no period.
    auto byPeriodRows = [&](const QString& select, const QString& contract, const QString& date) {
        SqlFilter f;
        f.add(date + QStringLiteral(" IS NOT NULL"));
        dateRange(f, date, from, to);
        return c.query(select + joins.arg(contract) + f.andClause() + names.andClause(),
                       f.values() + names.values());
    };
    const ResultSet received = byPeriodRows(
        QStringLiteral(
            "SELECT P.SZAMFDAT, P.OSSZEG FROM jutprinc P LEFT JOIN Uzkot K ON K.UKKOD = P.KOTOTTE"),
        QStringLiteral("P.\"SzerződésSorszáma\""), QStringLiteral("P.SZAMFDAT"));
    const ResultSet paid = byPeriodRows(
        QStringLiteral("SELECT J.JuKifDat, J.JuOssz FROM Jutalek J LEFT JOIN Uzkot K ON K.UKKOD = J.JuUkKod"),
        QStringLiteral("J.\"szerződéssorszáma\""), QStringLiteral("J.JuKifDat"));
    const QString letter = a.value(5).toString().trimmed();
    QMap<QString, QPair<double, double>> sums;
    for (const QVector<QVariant>& r : received.rows())
        sums[periodLabel(storedDate(r.value(0)), letter)].first += numberArg(r.value(1));
    for (const QVector<QVariant>& r : paid.rows())
        sums[periodLabel(storedDate(r.value(0)), letter)].second += numberArg(r.value(1));
    QVector<QVector<QVariant>> rows;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        rows.append({it.key(), it.value().first, it.value().second});
    return ResultSet(
        {QStringLiteral("Időszak"), QStringLiteral("Befolyt jutalék"), QStringLiteral("Kifizetett jutalék")},
        rows);
}

}  // namespace

void registerListReportProcedures() {
    const QStringList holdings =
        db::parameterNames({"@Uzletkoto", "@Tol", "@Ig", "@DatumFajta", "@FoBiztosito", "@FoModozat"});
    Procedures::define(QStringLiteral("Állománylista"), holdings, holdingsList);
    Procedures::define(QStringLiteral("D_Évfordulóslista"), holdings, anniversaryList);
    Procedures::define(QStringLiteral("d_UgyfelLista"),
                       db::parameterNames({"@Uzletkoto", "@RogzTol", "@RogzIg"}), clientList);
    Procedures::define(
        QStringLiteral("D_JutalekBevEsKiad"),
        db::parameterNames({"@Tol", "@Ig", "@Uzletkoto", "@FoBiztosito", "@FoModozat", "@Idoszak"}),
        receivedAndPaidByPeriod);
}

}  // namespace kelvora::reports

// The holdings, client and anniversary lists and the contracts without commission.
#include "db/connection.h"
#include "db/procedures.h"
#include "reports/reportprocedures.h"
#include "reports/sqlfilter.h"

namespace kelvora::reports {

namespace {

using db::Connection;
using db::Procedures;
using db::ResultSet;

QStringList params(int n) {
    QStringList out;
    for (int i = 1; i <= n; ++i) out << QStringLiteral("@P%1").arg(i);
    return out;
}

const QString kContracts = QStringLiteral(
    "SELECT S.\"Szerződéssorszám\" AS szerzid, S.KTVSZAM AS ktvszam, U.UGNEV AS ugnev, B.BiztNeve AS "
    "biztneve, "
    "M.MODNEVE AS modneve, K.UKNEV AS uknev, S.KEZDET AS kezdet, S.ROGZDAT AS rogzdat, S.\"Lejár\" AS lejar, "
    "S.LizingVege AS lizingvege, S.storno AS storno, S.EDIJ AS evesdij, S.EvforduloDatum AS evfordulo, "
    "S.UZKOTO1 AS uzkoto1, S.UZKOTO2 AS uzkoto2, S.UZKOTO3 AS uzkoto3 FROM Szerzek S "
    "LEFT JOIN Ugyfel U ON U.UGKOD = S.SZERZODO LEFT JOIN Biztosit B ON B.BiztKod = S.BIZTOSIT "
    "LEFT JOIN Modozat M ON M.ModKod = S.MODOZAT LEFT JOIN Uzkot K ON K.UKKOD = S.UZKOTO1");
const QString kContractOrder = QStringLiteral(" ORDER BY K.UKNEV, B.BiztNeve, U.UGNEV, S.KTVSZAM");

void agentFilter(SqlFilter& f, int agent) {
    // Three equalities rather than one IN list, so that each agent column's index serves.
    if (agent > 0)
        f.add(QStringLiteral("(S.UZKOTO1 = ? OR S.UZKOTO2 = ? OR S.UZKOTO3 = ?)"), {agent, agent, agent});
}
void insurerFilter(SqlFilter& f, int mainInsurer) {
    if (mainInsurer > 0)
        f.add(QStringLiteral("B.\"Főbiztosító\" = (SELECT \"RövidNév\" FROM \"főbiztosító\" WHERE ID = ?)"),
              {mainInsurer});
}
void modeFilter(SqlFilter& f, int mainMode) {
    if (mainMode > 0) f.add(QStringLiteral("M.MODTIP = ?"), {mainMode});
}

// The date kind of the lists: 1, 2 contract start; 3, 4 recording date; 5, 6 leasing expiry; an odd
// kind leaves cancelled contracts out. Another kind restricts no date.
void dateKind(SqlFilter& f, const QVariant& kind, const QVariant& from, const QVariant& to) {
    const int k = int(numberArg(kind));
    const QString column = k <= 2   ? QStringLiteral("S.KEZDET")
                           : k <= 4 ? QStringLiteral("S.ROGZDAT")
                                    : QStringLiteral("S.LizingVege");
    if (k < 1 || k > 6) return;
    f.add(column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" <= ?"),
          {dateArg(from), dateArg(to)});
    if (k % 2 == 1) f.add(QStringLiteral("S.storno IS NULL"));
}

// Állománylista: @P1 an agent's code, or 1 / 2 (dealers' / brokers' list: every agent); @P2, @P3 the
// range of the date kind @P4; @P5 main insurer id, @P6 main mode (0 all).
ResultSet holdings(Connection& c, QVariantList& a) {
    SqlFilter f;
    const int agent = int(numberArg(a[0]));
    agentFilter(f, agent > 2 ? agent : 0);
    dateKind(f, a[3], a[1], a[2]);
    insurerFilter(f, int(numberArg(a[4])));
    modeFilter(f, int(numberArg(a[5])));
    return c.query(kContracts + f.where() + kContractOrder, f.values());
}

// D_UgyfelAllomany: one client's (@P1) contracts, the other values as Állománylista's.
ResultSet clientHoldings(Connection& c, QVariantList& a) {
    SqlFilter f;
    f.add(QStringLiteral("S.SZERZODO = ?"), {int(numberArg(a[0]))});
    dateKind(f, a[3], a[1], a[2]);
    insurerFilter(f, int(numberArg(a[4])));
    modeFilter(f, int(numberArg(a[5])));
    return c.query(kContracts + f.where() + kContractOrder, f.values());
}

// D_Évfordulóslista: the contracts whose start's month and day fall in the month and day range of
// @P2..@P3 (any year); agent, date kind's cancelled switch, insurer and mode as Állománylista's.
ResultSet anniversaries(Connection& c, QVariantList& a) {
    SqlFilter f;
    const int agent = int(numberArg(a[0]));
    agentFilter(f, agent > 2 ? agent : 0);
    if (int(numberArg(a[3])) % 2 == 1) f.add(QStringLiteral("S.storno IS NULL"));
    insurerFilter(f, int(numberArg(a[4])));
    modeFilter(f, int(numberArg(a[5])));
    ResultSet all = c.query(kContracts + f.where() + kContractOrder, f.values());
    const QDate from = dateArg(a[1]), to = dateArg(a[2]);
    const int lo = from.month() * 100 + from.day(), hi = to.month() * 100 + to.day();
    QVector<QVector<QVariant>> rows;
    const int col = all.fieldIndex(QStringLiteral("kezdet"));
    for (const auto& row : all.rows()) {
        const QDate d = dateArg(row[col]);
        const int md = d.month() * 100 + d.day();
        if (d.isValid() && (lo <= hi ? (md >= lo && md <= hi) : (md >= lo || md <= hi))) rows.append(row);
    }
    return ResultSet(all.fields(), rows);
}

// d_UgyfelLista: clients recorded in @P2..@P3 of one agent (@P1 above 0) or of all (-1, -2).
ResultSet clientList(Connection& c, QVariantList& a) {
    SqlFilter f;
    f.add(QStringLiteral("U.UGROGZDAT >= ? AND U.UGROGZDAT <= ?"), {dateArg(a[1]), dateArg(a[2])});
    const int agent = int(numberArg(a[0]));
    if (agent > 0) f.add(QStringLiteral("? IN (U.UGUZKOT, U.UGUZKOT2, U.UGUZKOT3)"), {agent});
    return c.query(
        QStringLiteral("SELECT K.UKNEV AS uknev, U.UGKOD AS ugkod, U.UGNEV AS ugnev, U.UGISZAM AS ugiszam, "
                       "U.UGVAROS AS ugvaros, U.UGUTCA AS ugutca, U.UGROGZDAT AS rogzdat FROM Ugyfel U "
                       "LEFT JOIN Uzkot K ON K.UKKOD = U.UGUZKOT") +
            f.where() + QStringLiteral(" ORDER BY K.UKNEV, U.UGNEV"),
        f.values());
}

// Contracts without received commission (no jutprinc row) that started more than @P1 and not more
// than @P2 days ago. d_JutNelkuliSzerzekUj's @P3 restricts: 3 to the agent @P4, 4 to the agent @P4 and
// the agents that pay him an override; 0, 1 and 2 list every contract.
ResultSet withoutCommission(Connection& c, const QVariant& d1, const QVariant& d2, int kind, int agent) {
    const QDate today = QDate::currentDate();
    SqlFilter f;
    f.add(QStringLiteral("S.KEZDET < ? AND S.KEZDET >= ?"),
          {today.addDays(-qint64(numberArg(d1))), today.addDays(-qint64(numberArg(d2)))});
    f.add(QStringLiteral(
        "NOT EXISTS (SELECT 1 FROM jutprinc P WHERE P.\"SzerződésSorszáma\" = S.\"Szerződéssorszám\")"));
    if (kind == 3) agentFilter(f, agent);
    if (kind == 4)
        f.add(QStringLiteral(
                  "(? IN (S.UZKOTO1, S.UZKOTO2, S.UZKOTO3) OR EXISTS (SELECT 1 FROM D_FelulJutSzazalekok F "
                  "WHERE F.UkKodKap = ? AND F.UkKodAd IN (S.UZKOTO1, S.UZKOTO2, S.UZKOTO3)))"),
              {agent, agent});
    return c.query(kContracts + f.where() + kContractOrder, f.values());
}

// D_Allomanylista_komplex: the 29 positions of the holdings window (see holdingsfilter.h).
ResultSet complexHoldings(Connection& c, QVariantList& a, bool ignoreYear) {
    SqlFilter f;
    const int agent = int(numberArg(a[0]));
    agentFilter(f, agent);
    insurerFilter(f, int(numberArg(a[1])));
    modeFilter(f, int(numberArg(a[2])));
    auto range = [&](int first, const QString& column) {
        if (int(numberArg(a[first + 1])) != 1) return;
        f.add(column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" <= ?"),
              {dateArg(a[first - 1]), dateArg(a[first])});
    };
    range(4, QStringLiteral("S.\"Lejár\""));
    range(7, QStringLiteral("S.storno"));
    range(10, QStringLiteral("S.ROGZDAT"));
    range(13, QStringLiteral("S.LizingKezdet"));
    range(16, QStringLiteral("S.LizingVege"));
    range(19, QStringLiteral("S.JutRendezve"));
    range(23, QStringLiteral("S.KEZDET"));
    if (a[21].isValid() && !a[21].isNull()) {
        const int single = int(numberArg(a[21]));  // FIZMOD 3: single premium
        if (single == 0) f.add(QStringLiteral("(S.FIZMOD IS NULL OR S.FIZMOD <> 3)"));
        if (single == 2) f.add(QStringLiteral("S.FIZMOD = 3"));
    }
    if (int(numberArg(a[25])) == 1) f.add(QStringLiteral("S.storno IS NULL"));
    const bool anniversary = a.size() > 28 && int(numberArg(a[28])) == 1;
    if (anniversary && !ignoreYear) range(27, QStringLiteral("S.EvforduloDatum"));
    ResultSet rows = c.query(kContracts + f.where() + kContractOrder, f.values());
    if (!anniversary || !ignoreYear) return rows;
    const QDate from = dateArg(a[26]), to = dateArg(a[27]);
    const int lo = from.month() * 100 + from.day(), hi = to.month() * 100 + to.day();
    const int col = rows.fieldIndex(QStringLiteral("evfordulo"));
    QVector<QVector<QVariant>> kept;
    for (const auto& row : rows.rows()) {
        const QDate d = dateArg(row[col]);
        const int md = d.month() * 100 + d.day();
        if (d.isValid() && md >= lo && md <= hi) kept.append(row);
    }
    return ResultSet(rows.fields(), kept);
}

}  // namespace

void registerHoldingsReportProcedures() {
    Procedures::define(QStringLiteral("Állománylista"), params(6), holdings);
    Procedures::define(QStringLiteral("D_UgyfelAllomany"), params(6), clientHoldings);
    Procedures::define(QStringLiteral("D_Évfordulóslista"), params(6), anniversaries);
    Procedures::define(QStringLiteral("d_UgyfelLista"), params(3), clientList);
    Procedures::define(
        QStringLiteral("d_JutNelkuliSzerzekUj"), params(4), [](Connection& c, QVariantList& a) {
            return withoutCommission(c, a[0], a[1], int(numberArg(a[2])), int(numberArg(a[3])));
        });
    // The spreadsheet list of the same contracts; its grouping value (@P3) changes nothing here.
    Procedures::define(QStringLiteral("d_JutNelkuliSzerzek"), params(3),
                       [](Connection& c, QVariantList& a) { return withoutCommission(c, a[0], a[1], 0, 0); });
    Procedures::define(QStringLiteral("D_Allomanylista_komplex"), params(29),
                       [](Connection& c, QVariantList& a) { return complexHoldings(c, a, false); });
    Procedures::define(QStringLiteral("D_Allomanylista_komplex_Evnelkul"), params(29),
                       [](Connection& c, QVariantList& a) { return complexHoldings(c, a, true); });
}

}  // namespace kelvora::reports

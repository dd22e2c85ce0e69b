// A client's holdings, the holdings window's lists and the contracts without commission.
#include "db/clock.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "reports/reportprocedures.h"
#include "reports/sqlfilter.h"

namespace kelvora::reports {

namespace {

const QString kContracts = QStringLiteral(
    "SELECT S.\"Szerződéssorszám\" AS szerzid, S.KTVSZAM AS ktvszam, U.UGNEV AS ugnev, B.BiztNeve AS "
    "biztneve, "
    "M.MODNEVE AS modneve, K.UKNEV AS uknev, S.KEZDET AS kezdet, S.ROGZDAT AS rogzdat, S.\"Lejár\" AS lejar, "
    "S.LizingVege AS lizingvege, S.storno AS storno, S.EDIJ AS evesdij, S.EvforduloDatum AS evfordulo, "
    "S.UZKOTO1 AS uzkoto1, S.UZKOTO2 AS uzkoto2, S.UZKOTO3 AS uzkoto3 FROM Szerzek S "
    "LEFT JOIN Ugyfel U ON U.UGKOD = S.SZERZODO LEFT JOIN Biztosit B ON B.BiztKod = S.BIZTOSIT "
    "LEFT JOIN Modozat M ON M.ModKod = S.MODOZAT LEFT JOIN Uzkot K ON K.UKKOD = S.UZKOTO1");
QString contractOrder(const Connection& c) {
    const db::Dialect& d = c.dialect();
    return QStringLiteral(" ORDER BY %1, %2, %3, S.KTVSZAM")
        .arg(d.orderByText(QStringLiteral("K.UKNEV")), d.orderByText(QStringLiteral("B.BiztNeve")),
             d.orderByText(QStringLiteral("U.UGNEV")));
}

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
    // to the last day's end: a recording time on the last day is within
    f.add(column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" < ?"),
          {dateArg(from), dateArg(to).addDays(1)});
    if (k % 2 == 1) f.add(QStringLiteral("S.storno IS NULL"));
}

// D_UgyfelAllomany: one client's (@P1) contracts; the date kind @P4 over @P2..@P3, main insurer
// @P5 and main mode @P6 (0 all).
ResultSet clientHoldings(Connection& c, QVariantList& a) {
    SqlFilter f;
    f.add(QStringLiteral("S.SZERZODO = ?"), {int(numberArg(a[0]))});
    dateKind(f, a[3], a[1], a[2]);
    insurerFilter(f, int(numberArg(a[4])));
    modeFilter(f, int(numberArg(a[5])));
    return c.query(kContracts + f.where() + contractOrder(c), f.values());
}

// Contracts without received commission (no jutprinc row) that started more than @P1 and not more
// than @P2 days ago. d_JutNelkuliSzerzekUj's @P3 restricts: 3 to the agent @P4, 4 to the agent @P4 and
// the agents that pay him an override; 0, 1 and 2 list every contract.
ResultSet withoutCommission(Connection& c, const QVariant& d1, const QVariant& d2, int kind, int agent) {
    const QDate today = clock::today();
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
    return c.query(kContracts + f.where() + contractOrder(c), f.values());
}

// D_Allomanylista_komplex: the 29 positions of the holdings window (see holdingsfilter.h). Its rows
// carry the name of the agent asked for (`listauknev`, empty for every agent), which heads the list.
ResultSet complexHoldings(Connection& c, QVariantList& a, bool ignoreYear) {
    SqlFilter f;
    const int agent = int(numberArg(a[0]));
    agentFilter(f, agent);
    insurerFilter(f, int(numberArg(a[1])));
    modeFilter(f, int(numberArg(a[2])));
    auto range = [&](int first, const QString& column) {
        if (int(numberArg(a[first + 1])) != 1) return;
        f.add(column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" < ?"),
              {dateArg(a[first - 1]), dateArg(a[first]).addDays(1)});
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
    // the agent the list is asked for, beside each contract's own first agent: a contract shared by
    // two agents belongs to the list of each
    QString select = kContracts;
    select.replace(
        QStringLiteral(" FROM Szerzek S "),
        QStringLiteral(", (SELECT L.UKNEV FROM Uzkot L WHERE L.UKKOD = ?) AS listauknev FROM Szerzek S "));
    ResultSet rows = c.query(select + f.where() + contractOrder(c), QVariantList{agent} + f.values());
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
    Procedures::define(QStringLiteral("D_UgyfelAllomany"), db::positionalParameters(6), clientHoldings);
    Procedures::define(QStringLiteral("d_JutNelkuliSzerzekUj"), db::positionalParameters(4),
                       [](Connection& c, QVariantList& a) {
                           return withoutCommission(c, a[0], a[1], int(numberArg(a[2])),
                                                    int(numberArg(a[3])));
                       });
    // The spreadsheet list of the same contracts; its grouping value (@P3) changes nothing here.
    Procedures::define(QStringLiteral("d_JutNelkuliSzerzek"), db::positionalParameters(3),
                       [](Connection& c, QVariantList& a) { return withoutCommission(c, a[0], a[1], 0, 0); });
    Procedures::define(QStringLiteral("D_Allomanylista_komplex"), db::positionalParameters(29),
                       [](Connection& c, QVariantList& a) { return complexHoldings(c, a, false); });
    Procedures::define(QStringLiteral("D_Allomanylista_komplex_Evnelkul"), db::positionalParameters(29),
                       [](Connection& c, QVariantList& a) { return complexHoldings(c, a, true); });
}

}  // namespace kelvora::reports

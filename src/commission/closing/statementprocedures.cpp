// The procedures of the commission statements and commission lists the report codes of this folder
// print.
#include "commission/closing/closingreports.h"
#include "db/connection.h"
#include "db/procedurenames.h"
#include "db/procedures.h"
#include "reports/sqlfilter.h"

#include <QDate>

namespace kelvora::commission::closing {

using db::Connection;
using db::Procedures;
using db::ResultSet;
using reports::dateArg;
using reports::numberArg;
using reports::SqlFilter;

namespace {

const QString kItems = QStringLiteral(
    "SELECT K.UKKOD AS ukkod, K.UKNEV AS uknev, K.\"ÜkKódRégi\" AS ukkodregi, J.JuKtvKod AS ktvszam, "
    "U.UGNEV AS ugnev, J.JuEvesDij AS evesdij, J.JuAlap AS jutalap, J.JuSzazal AS szazalek, J.JuOssz AS "
    "osszeg, "
    "J.JuSzfDat AS datum FROM Jutalek J JOIN Uzkot K ON K.UKKOD = J.JuUkKod "
    "LEFT JOIN Szerzek S ON S.\"Szerződéssorszám\" = J.\"szerződéssorszáma\" "
    "LEFT JOIN Ugyfel U ON U.UGKOD = S.SZERZODO");
QString itemOrder(const Connection& c) {
    return QStringLiteral(" ORDER BY ") + c.dialect().orderByText(QStringLiteral("K.UKNEV")) +
           QStringLiteral(", K.UKKOD, J.JuKtvKod");
}

// The agent slot of the statements: a value above 0 is one agent's code (1 included); 0 or empty
// lists every agent.
void agentSlot(SqlFilter& f, const QVariant& v) {
    const int agent = int(numberArg(v));
    if (agent > 0) f.add(QStringLiteral("J.JuUkKod = ?"), {agent});
}

// The agents' commission items of one closing (@P1), for one agent or all (@P2).
ResultSet statementOfClosing(Connection& c, QVariantList& a) {
    SqlFilter f;
    f.add(QStringLiteral("J.zaras_id = ?"), {int(numberArg(a[0]))});
    agentSlot(f, a[1]);
    return c.query(kItems + f.where() + itemOrder(c), f.values());
}

// The agents' commission items whose statement date lies in @P1..@P2 (texts), agent slot @P3.
ResultSet statementOfPeriod(Connection& c, QVariantList& a) {
    SqlFilter f;
    f.add(QStringLiteral("J.JuSzfDat >= ? AND J.JuSzfDat <= ?"), {dateArg(a[0]), dateArg(a[1])});
    agentSlot(f, a[2]);
    return c.query(kItems + f.where() + itemOrder(c), f.values());
}

// Received commission (jutprinc) of the contracts of one main insurer (@P1, its short code).
ResultSet mainInsurerList(Connection& c, QVariantList& a) {
    return c.query(
        QStringLiteral("SELECT P.KTVSZAM AS ktvszam, B.BiztNeve AS biztneve, P.EVESDIJ AS evesdij, "
                       "P.SZAZALEK AS szazalek, P.OSSZEG AS osszeg, P.SZAMFDAT AS datum FROM jutprinc P "
                       "JOIN Biztosit B ON B.BiztKod = P.BIZTOSITO WHERE B.\"Főbiztosító\" = ? "
                       "ORDER BY ") +
            c.dialect().orderByText(QStringLiteral("B.BiztNeve")) + QStringLiteral(", P.KTVSZAM"),
        {a[0].toString()});
}

// Received (the items' base) and paid commission (the items' amounts) of one closing, per contract.
ResultSet receivedAndPaid(Connection& c, QVariantList& a) {
    return c.query(QStringLiteral("SELECT K.UKNEV AS uknev, J.JuKtvKod AS ktvszam, J.JuAlap AS kapott, "
                                  "J.JuOssz AS kifizetett FROM Jutalek J JOIN Uzkot K ON K.UKKOD = J.JuUkKod "
                                  "WHERE J.zaras_id = ? ORDER BY ") +
                       c.dialect().orderByText(QStringLiteral("K.UKNEV")) + QStringLiteral(", J.JuKtvKod"),
                   {int(numberArg(a[0]))});
}

// Multi-level statement: the agent's row and the closing (@P1 agent, @P2 closing).
ResultSet mlmHeader(Connection& c, QVariantList& a) {
    return c.query(
        QStringLiteral("SELECT UKKOD AS ukkod, UKNEV AS uknev, UKVAROS AS ukvaros, UKUTCA AS ukutca, "
                       "CAST(? AS INTEGER) AS zaras_id FROM Uzkot WHERE UKKOD = ?"),
        {int(numberArg(a[1])), int(numberArg(a[0]))});
}
// The agent's own commission items of the closing.
ResultSet mlmItems(Connection& c, QVariantList& a) {
    return c.query(kItems + QStringLiteral(" WHERE J.JuUkKod = ? AND J.zaras_id = ?") + itemOrder(c),
                   {int(numberArg(a[0])), int(numberArg(a[1]))});
}
// The agents directly below the agent in the closing's structure (@P1 closing, @P2 agent), with
// the commission each earned in it.
ResultSet mlmDirect(Connection& c, QVariantList& a) {
    return c.query(
        QStringLiteral("SELECT K.UKKOD AS ukkod, K.UKNEV AS uknev, (SELECT SUM(J.JuOssz) FROM Jutalek J "
                       "WHERE J.JuUkKod = K.UKKOD AND J.zaras_id = Z.zaras_id) AS osszeg FROM mlm_zaras Z "
                       "JOIN Uzkot K ON K.UKKOD = Z.mlm_ukkod WHERE Z.zaras_id = ? AND Z.felettes = ? "
                       "ORDER BY ") +
            c.dialect().orderByText(QStringLiteral("K.UKNEV")),
        {int(numberArg(a[0])), int(numberArg(a[1]))});
}
// The agent's own total, and the total of the agents directly below.
ResultSet mlmTotalOwn(Connection& c, QVariantList& a) {
    return c.query(
        QStringLiteral("SELECT COUNT(*) AS darab, SUM(JuOssz) AS osszeg FROM Jutalek WHERE JuUkKod = ? "
                       "AND zaras_id = ?"),
        {int(numberArg(a[0])), int(numberArg(a[1]))});
}
ResultSet mlmTotalDirect(Connection& c, QVariantList& a) {
    return c.query(
        QStringLiteral("SELECT COUNT(*) AS darab, SUM(J.JuOssz) AS osszeg FROM Jutalek J JOIN mlm_zaras Z "
                       "ON Z.mlm_ukkod = J.JuUkKod AND Z.zaras_id = J.zaras_id WHERE Z.felettes = ? "
                       "AND J.zaras_id = ?"),
        {int(numberArg(a[0])), int(numberArg(a[1]))});
}

// Split statement: the agent's current-account items of the closing (@P1 agent, @P2 closing).
ResultSet balances(Connection& c, QVariantList& a) {
    return c.query(
        QStringLiteral("SELECT \"Megjegyzés\" AS megjegyzes, \"Összeg\" AS osszeg, tipus FROM "
                       "\"ÜKFolyószla\" WHERE \"ÜkKódja\" = ? AND zaras_id = ? ORDER BY \"Sorszám\""),
        {int(numberArg(a[0])), int(numberArg(a[1]))});
}
// The agent's commission items of the closing: 0 those of his own contracts (the first agent),
// 1 the others, 2 the commission-free contracts of his, 3 his contracts without commission.
ResultSet closingHoldings(Connection& c, QVariantList& a, int part) {
    const int agent = int(numberArg(a[0]));
    const int closing = int(numberArg(a[1]));
    if (part <= 1)
        return c.query(kItems + QStringLiteral(" WHERE J.JuUkKod = ? AND J.zaras_id = ? AND ") +
                           (part == 0 ? QStringLiteral("S.UZKOTO1 = J.JuUkKod")
                                      : QStringLiteral("(S.UZKOTO1 IS NULL OR S.UZKOTO1 <> J.JuUkKod)")) +
                           itemOrder(c),
                       {agent, closing});
    const QString base = QStringLiteral(
        "SELECT S.KTVSZAM AS ktvszam, U.UGNEV AS ugnev, S.KEZDET AS kezdet, S.EDIJ AS evesdij FROM Szerzek S "
        "LEFT JOIN Ugyfel U ON U.UGKOD = S.SZERZODO WHERE ? IN (S.UZKOTO1, S.UZKOTO2, S.UZKOTO3) AND ");
    if (part == 2) return c.query(base + QStringLiteral("S.jutment = 1 ORDER BY S.KTVSZAM"), {agent});
    return c.query(
        base + QStringLiteral("NOT EXISTS (SELECT 1 FROM Jutalek J WHERE J.\"szerződéssorszáma\" = "
                              "S.\"Szerződéssorszám\" AND J.zaras_id = ?) ORDER BY S.KTVSZAM"),
        {agent, closing});
}

}  // namespace

void registerStatementReportProcedures() {
    Procedures::define(QStringLiteral("Jutaléklista_IDvel"), db::positionalParameters(2), statementOfClosing);
    Procedures::define(QStringLiteral("Jutaléklista_IDvel1"), db::positionalParameters(2),
                       statementOfClosing);
    Procedures::define(QStringLiteral("Jutaléklista"), db::positionalParameters(3), statementOfPeriod);
    Procedures::define(QStringLiteral("D_JutListaBizt"), db::positionalParameters(1), mainInsurerList);
    Procedures::define(QStringLiteral("D_KapottEsKifizetettJutalekok_idvel"), db::positionalParameters(1),
                       receivedAndPaid);
    Procedures::define(QStringLiteral("D_MLM_jutaleklista_fej"), db::positionalParameters(2), mlmHeader);
    Procedures::define(QStringLiteral("D_MLM_jutaleklista"), db::positionalParameters(2), mlmItems);
    Procedures::define(QStringLiteral("D_mlm_direkt_mtarsak"), db::positionalParameters(2), mlmDirect);
    Procedures::define(QStringLiteral("D_MLM_jutaleklista_osszesen1"), db::positionalParameters(2),
                       mlmTotalOwn);
    Procedures::define(QStringLiteral("D_MLM_jutaleklista_osszesen2"), db::positionalParameters(2),
                       mlmTotalDirect);
    Procedures::define(QStringLiteral("D_egyenlegek"), db::positionalParameters(2), balances);
    for (int part = 0; part < 4; ++part) {
        const QString name = part == 0 ? QStringLiteral("D_zaras_allomanylista")
                                       : QStringLiteral("D_zaras_allomanylista_%1").arg(part);
        Procedures::define(name, db::positionalParameters(2),
                           [part](Connection& c, QVariantList& a) { return closingHoldings(c, a, part); });
    }
}

}  // namespace kelvora::commission::closing

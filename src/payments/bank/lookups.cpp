/*
 * Fills a breakdown row's payer and contract fields from one of three sources: the holdings view,
 * the online offers table, or a tariff reply the caller has already fetched. Searched values are
 * bound as query parameters, and only column names chosen here go into the SQL text. The online
 * and tariff paths name the insurer through mainInsurerName, which first maps the code to a short
 * code, whereas applyHoldings is handed the name. The row is changed in memory only; the caller
 * shows and stores it.
 */
#include "payments/bank/lookups.h"

#include "db/connection.h"
#include "services/xmlreply.h"

#include <QHash>

namespace kelvora::payments {

namespace {

QString holdingsText(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

std::optional<HoldingsRow> holdingsRow(db::Connection& conn, HoldingsKey by, const QString& value) {
    // The column comes from the enum and not from typed text, so arg() below cannot carry user
    // input into the SQL.
    const QString column = by == HoldingsKey::Cheque   ? QStringLiteral("EDCSEKK")
                           : by == HoldingsKey::Policy ? QStringLiteral("ktvszam")
                                                       : QStringLiteral("ajanlatszam");
    const db::ResultSet rs = conn.query(
        QStringLiteral("SELECT Rendszam, ugnev, ugiszam, ugvaros, ugutca, ktvszam, ajanlatszam, "
                       "\"RövidNév\", biztneve, modneve FROM D_Allomanylista_Komplex_V WHERE %1 = ? LIMIT 1")
            .arg(column),
        {value});
    if (rs.recordCount() == 0) return std::nullopt;
    auto t = [&](int c) { return holdingsText(rs.at(0, c)); };
    // The braces fill HoldingsRow by position, so the SELECT list and the struct's members must
    // keep the same order: 7 is the short code, 8 the insurer's name.
    return HoldingsRow{t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8), t(9)};
}

QString mainInsurerCode(const QString& code) {
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        const std::pair<const char*, const char*> rows[] = {
            {"0", "GAR"},   {"24", "GAR"}, {"GAR", "GAR"}, {"1", "AHB"},  {"AHB", "AHB"}, {"2", "AXA"},
            {"AXA", "AXA"}, {"3", "GEN"},  {"GEN", "GEN"}, {"4", "Pos"},  {"Pos", "Pos"}, {"5", "ARG"},
            {"ARG", "ARG"}, {"6", "ÁB"},   {"ÁB", "ÁB"},   {"7", "EUR"},  {"EUR", "EUR"}, {"8", "KBE"},
            {"KBE", "KBE"}, {"9", "MÁV"},  {"MÁV", "MÁV"}, {"10", "UNI"}, {"UNI", "UNI"}, {"11", "TIR"},
            {"TIR", "TIR"}, {"14", "GTE"}, {"GTE", "GTE"}, {"16", "MKB"}, {"MKB", "MKB"}, {"17", "SIG"},
            {"SIG", "SIG"}, {"18", "AIM"}, {"AIM", "AIM"}, {"22", "WAB"}, {"WAB", "WAB"}, {"25", "AST"},
            {"AST", "AST"}, {"71", "AXB"}, {"AXB", "AXB"}, {"72", "EUB"}, {"EUB", "EUB"}};
        for (const auto& [from, to] : rows) m.insert(QString::fromUtf8(from), QString::fromUtf8(to));
        return m;
    }();
    // Keys match as exact text, case included: "6" gives "ÁB" and "Pos" gives "Pos", but "pos"
    // falls to "PRAE".
    return map.value(code, QStringLiteral("PRAE"));
}

QString mainInsurerName(db::Connection& conn, const QString& code) {
    return holdingsText(conn.scalar(
        QStringLiteral(
            "SELECT \"BiztosítóNeve\" FROM \"főbiztosító\" WHERE \"RövidNév\" = ? ORDER BY ID LIMIT 1"),
        {mainInsurerCode(code)}));
}

// Cheque, amount, date, type, direction and stored values stay as they were. An empty holdings
// value clears its field instead of keeping what was typed.
void applyHoldings(BreakdownRow& row, const HoldingsRow& h, const QString& insurer) {
    row.plate = h.plate;
    row.postcode = h.postcode;
    row.town = h.town;
    row.street = h.street;
    row.holder = h.holder;
    row.policy = h.policy;
    row.proposal = h.proposal;
    row.insurer = insurer;
    row.mode = h.mode;
}

bool applyOnlineOffer(db::Connection& online, db::Connection& conn, const QString& cheque,
                      BreakdownRow& row) {
    // Positions count from 0: "300020012345" has the kind "02" at 3 and the offer "0012345" at 5,
    // read as 12345.
    const QString kind = cheque.mid(3, 2);
    if (kind != QLatin1String("01") && kind != QLatin1String("02")) return false;
    bool isNumber = false;
    const qint64 offer = cheque.mid(5, 7).toLongLong(&isNumber);
    if (!isNumber || offer <= 400) return false;
    const QString p = kind == QLatin1String("02") ? QStringLiteral("k") : QStringLiteral("c");
    online.setCommandTimeout(0);
    const db::ResultSet rs = online.query(
        QStringLiteral("SELECT Rendszam, %1szerzcimirsz, %1szerzcimvaros, %1szerzcimkozternev, "
                       "%1szerzcimkozterjelleg, %1szerzcimkozterhsz, %1szerznev, %1Ajszam, %1biztkod, "
                       "%1dijeloleg FROM L_Forg2 WHERE ftlid = ? AND ftlid > 400 LIMIT 1")
            .arg(p),
        {offer});
    // The row is first written after this check, so a false result leaves it as it was.
    if (rs.recordCount() == 0) return false;
    auto t = [&](int c) { return holdingsText(rs.at(0, c)); };
    row.plate = t(0);
    row.postcode = t(1);
    row.town = t(2);
    row.street = t(3) + QLatin1Char(' ') + t(4) + QLatin1Char(' ') + t(5);
    row.holder = t(6);
    // The offer carries a single number, which serves as both policy and proposal.
    row.policy = t(7);
    row.proposal = t(7);
    row.insurer = mainInsurerName(conn, t(8));
    row.mode = kind == QLatin1String("02") ? QStringLiteral("kötelező") : QStringLiteral("casco");
    row.amount = t(9);
    return true;
}

void applyTariffCheque(const QDomDocument& reply, db::Connection& conn, const QString& cheque,
                       BreakdownRow& row) {
    auto e = [&](const char* name) { return XmlElemSzovegOlvas(reply, QString::fromUtf8(name)); };
    row.plate = e("Rendszam");
    row.postcode = e("Irsz");
    row.town = e("Varos");
    row.street = e("Cim");
    row.holder = e("Nev");
    row.policy = e("Ajanlatszam");
    row.proposal = e("Ajanlatszam");
    row.insurer = mainInsurerName(conn, cheque.mid(1, 2));
    // The tariff cheques number the kinds the other way round from applyOnlineOffer: "01" is
    // "kötelező" here but casco there, so the two mappings can't be shared.
    const QString kind = cheque.mid(3, 2);
    row.mode = kind == QLatin1String("01")   ? QStringLiteral("kötelező")
               : kind == QLatin1String("02") ? QStringLiteral("casco")
               : kind == QLatin1String("03") ? QStringLiteral("lakás")
                                             : QStringLiteral("egyéb");
    row.amount = e("Elso_dij");
}

int commissionRows(db::Connection& conn, const QString& cheque) {
    return conn
        .scalar(QStringLiteral("SELECT COUNT(*) FROM d_befizetesek WHERE CsekkAzon = ? AND Tipus = 'J'"),
                {cheque})
        .toInt();
}

}  // namespace kelvora::payments

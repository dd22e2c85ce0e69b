#include "payments/bank/lookups.h"

#include "db/connection.h"

#include <QHash>

namespace kelvora::payments {

namespace {

QString holdingsText(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

std::optional<HoldingsRow> holdingsRow(db::Connection& conn, HoldingsKey by, const QString& value) {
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
    return map.value(code, QStringLiteral("PRAE"));
}

QString mainInsurerName(db::Connection& conn, const QString& code) {
    return holdingsText(conn.scalar(
        QStringLiteral(
            "SELECT \"BiztosítóNeve\" FROM \"főbiztosító\" WHERE \"RövidNév\" = ? ORDER BY ID LIMIT 1"),
        {mainInsurerCode(code)}));
}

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

int commissionRows(db::Connection& conn, const QString& cheque) {
    return conn
        .scalar(QStringLiteral("SELECT COUNT(*) FROM d_befizetesek WHERE CsekkAzon = ? AND Tipus = 'J'"),
                {cheque})
        .toInt();
}

}  // namespace kelvora::payments

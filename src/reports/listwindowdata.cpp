/*
 * Reads the insurer, mode and own-agent entries for the list windows and copies the session
 * settings they depend on. A window takes a ListWindowContext first and hands it to ownAgentRow,
 * which looks the agent up and lets agentComboRow lay out the columns.
 */
#include "reports/listwindowdata.h"

#include "common/procedures/searchrestriction.h"
#include "common/rules/session.h"
#include "db/connection.h"

namespace kelvora::reports {

db::ResultSet mainInsurers(db::Connection& conn) {
    return conn.query(QStringLiteral("SELECT \"BiztosítóNeve\", ID FROM \"főbiztosító\" ORDER BY ") +
                      conn.dialect().orderByText(QStringLiteral("\"BiztosítóNeve\"")));
}

db::ResultSet mainModes(db::Connection& conn) {
    return conn.query(QStringLiteral("SELECT \"Megnevezés\", \"FőModKod\" FROM \"Főmódozatok\""));
}

QVariantList agentComboRow(const QVariant& name, const QVariant& oldCode, const QVariant& code,
                           const QVariant& title, int position, bool nameFirst) {
    const QString full = name.toString() + QLatin1Char(' ') + title.toString();
    // The key stays in the third column in both layouts, so it can be read without knowing the
    // setting; the fourth holds name and title either way.
    if (nameFirst) return {name, oldCode, code, full, position};
    return {oldCode, full, code, full, position};
}

ListWindowContext ListWindowContext::munkamenetbol() {
    const Munkamenet& s = munkamenet();
    ListWindowContext c;
    c.csakSajatAdat = s.CsakSajatAdat;
    c.sajatUkKod = s.SajatUkKod;
    c.nameFirst = s.Beallitas1 == 1;
    c.activeOnly = untypedEquals(s.Beallitas4, 1);
    c.userName = s.FelhasznaloNev;
    c.userCode = s.FelhasznaloKod;
    return c;
}

bool ListWindowContext::ownAgentBound() const {
    return ugynokKulcs(csakSajatAdat) + ugynokKulcs(sajatUkKod) != 0;
}

QVariantList ownAgentRow(db::Connection& conn, const ListWindowContext& s) {
    // The own-data limit wins when both agents are set.
    const int own =
        ugynokKulcs(s.csakSajatAdat) != 0 ? ugynokKulcs(s.csakSajatAdat) : ugynokKulcs(s.sajatUkKod);
    if (own == 0) return {};
    const db::ResultSet r = conn.query(
        QStringLiteral("SELECT UKNEV, \"ÜkKódRégi\", UKKOD, UKTITULUS FROM Uzkot WHERE UKKOD = ?"), {own});
    if (r.recordCount() == 0) return {};
    const QVariantList row = agentComboRow(r.at(0, 0), r.at(0, 1), r.at(0, 2), r.at(0, 3), 0, s.nameFirst);
    // The first column is the name or the old code, depending on nameFirst, so the same agent can
    // be dropped under one setting and kept under the other.
    if (row[0].toString().isEmpty()) return {};
    return row;
}

}  // namespace kelvora::reports

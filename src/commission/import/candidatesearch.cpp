/*
 * Finds the contracts a statement item may belong to and writes the statement's policy number to
 * the chosen one. The search narrows in two steps: SQL selects by main insurer and a fragment of
 * the policyholder's name, then the matcher narrows those rows by plate. The szerzid and flottasor
 * of a resulting row fit the contract and vehicle line that the rewrite takes, and the vehicle
 * line decides which table is updated. No state is kept between calls.
 */
#include "commission/import/candidatesearch.h"

#include "common/rules/matcher.h"
#include "db/connection.h"
#include "db/dialect.h"
#include "db/rowversion.h"

namespace kelvora::commission::import {

namespace {
// A LIKE pattern that finds the text anywhere, its own wildcards taken literally.
QString containsPattern(const QString& text) {
    // The '!' is doubled first; done last, it would also double the marks put before % and _. The
    // query must name '!' as its ESCAPE character. "a_b%" becomes "%a!_b!%%", and an empty text
    // gives "%%", which excludes no non-null name.
    QString escaped = text;
    escaped.replace(QLatin1Char('!'), QStringLiteral("!!"))
        .replace(QLatin1Char('%'), QStringLiteral("!%"))
        .replace(QLatin1Char('_'), QStringLiteral("!_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}
}  // namespace

QString withoutBlanks(const QString& text) {
    QString s = text;
    return s.remove(QLatin1Char(' '));
}

// The cut to 10 comes before the removals, so the fragment can be shorter: "Dr. Kovács János" is
// cut to "Dr. Kovács" and ends as "dr.kovács".
QString nameFragment(const QString& clientName) {
    QString s = clientName.left(10);
    s.remove(QLatin1Char('\''));
    return withoutBlanks(db::foldText(s));
}

db::ResultSet candidateContracts(db::Connection& conn, const QString& insurerName, const QString& clientName,
                                 const QString& plate) {
    // Letter case and spaces are taken out of the column in SQL as nameFragment takes them out of
    // the client name; otherwise the LIKE would miss names that differ in those alone.
    const QString name =
        QStringLiteral("REPLACE(%1, ' ', '')").arg(conn.dialect().fold(QStringLiteral("U.UGNEV")));
    QVariantList params{insurerName, containsPattern(nameFragment(clientName))};
    QString sql =
        QStringLiteral(
            "SELECT U.UGNEV AS ugnev, CASE WHEN COALESCE(S.flotta, 0) = 0 THEN S.KTVSZAM ELSE "
            "G.b_ktvszam END AS ktvszam, S.AJSZAM AS ajszam, B.BiztNeve AS biztnev, M.ModNeve AS "
            "modozat, S.RENDSZAM AS rendszam, S.\"Szerződéssorszám\" AS szerzid, S.KEZDET AS kezdet, "
            "CASE WHEN COALESCE(S.flotta, 0) = 0 THEN NULL ELSE G.id END AS flottasor"
            " FROM szerzek S JOIN Biztosit B ON B.BiztKod = S.BIZTOSIT"
            " JOIN Modozat M ON M.ModKod = S.MODOZAT JOIN Ugyfel U ON U.UGKOD = S.SZERZODO"
            " JOIN \"főbiztosító\" F ON F.\"RövidNév\" = B.\"Főbiztosító\""
            " LEFT JOIN d_gepj_szerz G ON G.szerz = S.\"Szerződéssorszám\""
            " WHERE F.\"BiztosítóNeve\" = ? AND %1 LIKE ? ESCAPE '!'")
            .arg(name);
    // The 2 is the second selected column, ktvszam, so rows of one name sort by the number the
    // CASE chose. Moving columns in the SELECT changes this order.
    sql += QStringLiteral(" ORDER BY ") + conn.dialect().orderByText(QStringLiteral("U.UGNEV")) +
           QStringLiteral(", 2");
    const db::ResultSet named = conn.query(sql, params);
    // Of the contracts the name finds, the matcher keeps those of the item's plate (letter case
    // aside); an empty plate keeps them all.
    const int plateColumn = named.fieldIndex(QStringLiteral("rendszam"));
    MatchFields item;
    if (!plate.isEmpty()) item.keys << db::foldText(withoutBlanks(plate));
    QVector<MatchCandidate> candidates;
    candidates.reserve(named.recordCount());
    for (const QVector<QVariant>& row : named.rows())
        candidates.append(MatchCandidate{{{db::foldText(row.value(plateColumn).toString())}, {}}, {}, false});
    // The match gives positions in the candidate list. They serve as row numbers below because
    // exactly one candidate was appended per row of named, in the same order.
    const ItemMatch match = Matcher().match(item, candidates);
    db::ResultSet out(named.fields(), {});
    for (int i : match.candidates) out.appendRow(named.rows()[i]);
    return out;
}

QString rewriteQuestion(const QString& currentNumber, const QString& newNumber) {
    return QStringLiteral("Átírhatom a jelenlegi (") + withoutBlanks(currentNumber) +
           QStringLiteral(") kötvényszámot a következőre: ") + withoutBlanks(newNumber);
}

int rewritePolicyNumber(db::Connection& conn, const QVariant& contract, const QVariant& vehicleLine,
                        const QString& newNumber) {
    // The line's key and its contract must both fit, so a line of another contract changes no row
    // and the result is 0.
    if (vehicleLine.isValid() && !vehicleLine.isNull())
        return conn.execute(
            QStringLiteral("UPDATE d_gepj_szerz SET b_ktvszam = ?, %1 WHERE id = ? AND szerz = ?")
                .arg(db::rowVersionBump()),
            {withoutBlanks(newNumber), vehicleLine, contract});
    return conn.execute(QStringLiteral("UPDATE szerzek SET KTVSZAM = ?, %1 WHERE \"Szerződéssorszám\" = ?")
                            .arg(db::rowVersionBump()),
                        {withoutBlanks(newNumber), contract});
}

}  // namespace kelvora::commission::import

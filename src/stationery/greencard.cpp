/*
 * Loads the starting values for a green card from a contract, lists a client's contracts and
 * records a finished card. recordGreenCard first checks the card's own data, then looks for the
 * printed form in the register, and only then calls the stored procedure. Its result is the
 * reverse of what loadGreenCardContract gives: an empty optional means success there, and no
 * usable contract here.
 */
#include "stationery/greencard.h"

#include "common/rules/legacy.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "stationery/stationeryjobs.h"
#include "stationery/stationerykinds.h"
#include "stationery/stationeryregister.h"

namespace kelvora::stationery {

namespace {
// Looks at row 0 only, so the caller must have made sure that there is one. Null turns into an
// empty string, which the outer joins can give when a contract has no matching client or insurer.
QString text(const db::ResultSet& rs, const char* column) {
    const QVariant v = rs.at(0, QString::fromUtf8(column));
    return v.isNull() ? QString() : v.toString();
}
}  // namespace

QString lastCardText(const QVariant& lastValidUntil) {
    // With no earlier card the MAX query gives null, and the sentence then ends after the colon.
    const QString date = lastValidUntil.isNull() || !lastValidUntil.isValid()
                             ? QString()
                             : legacy::dateText(lastValidUntil.toDate());
    return QStringLiteral("Az utoljára erre a kötvényszámra kiadott zöldkártya érvényessége: ") + date;
}

std::optional<GreenCardContract> loadGreenCardContract(db::Connection& conn, const QVariant& key) {
    if (!key.isValid() || key.isNull()) return std::nullopt;
    // The LEFT JOINs keep a contract whose client or insurer is missing, but the inner join to
    // Modozat and the modtip condition drop one of another kind, which is then reported as not
    // found.
    const db::ResultSet rs = conn.query(
        QStringLiteral(
            "SELECT S.\"Szerződéssorszám\" AS szerzid, S.ktvszam, S.Rendszam, U.UgKod, U.ugnev, U.ugiszam, "
            "U.ugvaros, U.ugutca, F.\"RövidNév\" AS rovidnev, F.\"BiztosítóNeve\" AS biztositoneve FROM "
            "szerzek S LEFT JOIN Ugyfel U ON U.UgKod = S.szerzodo LEFT JOIN Biztosit B ON B.BiztKod = "
            "S.biztosit LEFT JOIN \"főbiztosító\" F ON F.\"RövidNév\" = B.\"Főbiztosító\" JOIN Modozat M "
            "ON M.ModKod = S.modozat WHERE S.\"Szerződéssorszám\" = ? AND M.modtip = ?"),
        {key, kMotorLiability});
    if (rs.recordCount() == 0) return std::nullopt;
    GreenCardContract c;
    c.key = rs.at(0, QStringLiteral("szerzid"));
    c.insurerCode = text(rs, "rovidnev");
    c.insurerName = text(rs, "biztositoneve");
    c.client = rs.at(0, QStringLiteral("UgKod"));
    c.policy = text(rs, "ktvszam");
    c.clientName = text(rs, "ugnev");
    c.postcode = text(rs, "ugiszam");
    c.town = text(rs, "ugvaros");
    c.street = text(rs, "ugutca");
    c.plate = text(rs, "Rendszam");
    const QVariant end = conn.scalar(
        QStringLiteral("SELECT MAX(TerhVege) FROM jutprinc WHERE \"SzerződésSorszáma\" = ?"), {c.key});
    // The proposal is 30 days after the latest TerhVege: 31 March gives 30 April. Without such a
    // row proposedEnd is not set.
    if (end.isValid() && !end.isNull()) c.proposedEnd = end.toDate().addDays(30);
    c.lastCardText = lastCardText(
        conn.scalar(QStringLiteral("SELECT MAX(ErvIg) FROM D_Zoldkartya WHERE SzerzID = ?"), {c.key}));
    return c;
}

db::ResultSet clientContracts(db::Connection& conn, const QVariant& client, bool motorOnly) {
    // Both queries name the client twice, once for each placeholder. The OR gives a contract once
    // even when the client stands in both columns.
    if (motorOnly)
        return conn.query(
            QStringLiteral("SELECT S.ktvszam, S.\"Szerződéssorszám\" FROM szerzek S JOIN Modozat M ON "
                           "M.modkod = S.modozat WHERE (S.szerzodo = ? OR S.BIZTOTT = ?) AND M.modtip "
                           "IN (21, 22)"),
            {client, client});
    return conn.query(
        QStringLiteral("SELECT ktvszam, \"Szerződéssorszám\" FROM szerzek WHERE szerzodo = ? OR BIZTOTT = ?"),
        {client, client});
}

std::optional<QString> recordGreenCard(db::Connection& conn, const GreenCard& card) {
    // An empty code is what loadGreenCardContract gives for a contract without an insurer, so such
    // a card is refused before the database is asked.
    if (card.insurerCode.isEmpty()) return kCardRefusedText;
    const auto serial = wholeSerial(card.serial);
    if (!serial) return kCardRefusedText;
    const auto from = legacy::parseDate(card.validFrom);
    const auto until = legacy::parseDate(card.validUntil);
    if (!from || !until) return QStringLiteral("Nem jó dátumot adott meg");
    // Opened before the count, so that the check and the recording belong to one transaction. The
    // refusal below returns without a commit.
    db::JobTransaction tx(conn, kRegisterJob);
    const int fillable =
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM \"Nyomtatványok\" WHERE \"NySzáma\" = ? AND "
                                   "NyBiztosit = ? AND NyModozat = -1 AND \"NyÁllapot\" IN (1, 5, 7)"),
                    {*serial, card.insurerCode})
            .toInt();
    // Exactly one form must match: none means that it is not there for this insurer in a state the
    // query accepts, and several would leave open which one is meant.
    if (fillable != 1) return kCardRefusedText;
    db::Procedures::call(conn, QStringLiteral("D_ZoldkRogzit"),
                         QVariantList{card.contract, card.insurerCode, card.client, card.policy, card.plate,
                                      *from, *until, card.serial, card.user});
    tx.commit();
    return std::nullopt;
}

}  // namespace kelvora::stationery

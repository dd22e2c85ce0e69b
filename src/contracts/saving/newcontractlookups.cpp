/*
 * Answers the database questions of the new-contract checks and marks pending policy transfers as
 * transferred. checkNewContract asks whether numbers are taken, which live policies hold a plate
 * and whether a transfer is waiting; applyPolicyTransfer later runs one of the two updates. The
 * look-ups and the updates share the state constants kOrokitesFuggo and kOrokitesOrokitett, so a
 * row that has been marked is no longer found as pending. registerNewContractSchema has to run
 * before orokitesAllapotModosit, since it defines the procedure called there.
 */
#include "contracts/saving/newcontractlookups.h"

#include "db/clock.h"
#include "db/connection.h"
#include "db/procedurenames.h"
#include "db/procedures.h"
#include "db/schema.h"
#include "db/utf8list.h"

#include <QDateTime>

namespace kelvora::contracts {

namespace {
QStringList cols(std::initializer_list<const char*> list) {
    return db::utf8List(list);
}

// Appends its own LIMIT 1, so the statement passed in must not end with a LIMIT, and its values
// must follow the order of the placeholders.
bool van(db::Connection& conn, const QString& sql, const QVariantList& params) {
    return conn.query(sql + QStringLiteral(" LIMIT 1"), params).recordCount() > 0;
}

// Table and column names here hold accented letters, so the literals are decoded as UTF-8; reading
// them as Latin-1 would give names that do not exist.
QString q(const char* s) {
    return QString::fromUtf8(s);
}
}  // namespace

void registerNewContractSchema() {
    using db::Schema;
    // The pending policy transfers (fleets and policy transfers keep them; until that part is here
    // these are the columns the new-contract save reads and marks).
    Schema::addProvisionalTable(
        {q("Örökítések"),
         cols({"ID IDENTITY", "ktvszam VARCHAR(50)", "Rendszám VARCHAR(20)", "UgKod INTEGER",
               "FőModKód INTEGER", "Állapot INTEGER", "Főbiztosító VARCHAR(20)", "ÖrökDátum DATE"})});
    // The indexes created with the final true are on the columns that the look-ups compare through
    // textEquals; those compared with a plain equals sign go without it.
    Schema::addIndex({q("ix_orokitesek_ktvszam"), q("Örökítések"), {q("ktvszam")}, true});
    Schema::addIndex({q("ix_orokitesek_ugkod"), q("Örökítések"), {q("UgKod")}});
    // The fleet lines' own policy numbers and the vehicles' plates, looked up by the checks.
    Schema::addIndex({q("ix_d_gepj_szerz_bktvszam"), q("d_gepj_szerz"), {q("b_ktvszam")}, true});
    // Serves the join in eloKotvenyekRendszamon, which gets from a vehicle with the given plate to
    // its fleet lines.
    Schema::addIndex({q("ix_d_gepj_szerz_gepj"), q("d_gepj_szerz"), {q("d_gepj")}});
    Schema::addIndex({q("ix_d_gepj_rendszam"), q("d_gepj"), {q("rendszam")}, true});
    // UGYNOKKOD is not used by the look-ups below but by chequeFromProposal, which builds the
    // cheque number from it.
    Schema::readsColumns(q("Biztosit"), {q("BiztKod"), q("BiztNeve"), q("Főbiztosító"), q("UGYNOKKOD")});
    Schema::readsColumns(q("Modozat"), {q("ModKod"), q("MODBIZT"), q("MODTIP"), q("MODktvszelotag"),
                                        q("MODktvszutotag"), q("LUHNkell")});
    Schema::readsColumns(q("Nyomtatványtipusok"), {q("AjKód"), q("AjBiztosit"), q("AjTipus")});
    Schema::readsColumns(q("főbiztosító"), {q("ID"), q("RövidNév")});
    // The stationery stock (its owner, the stationery subsystem, is not part of the program yet).
    Schema::addProvisionalTable(
        {q("Nyomtatványok"), cols({"NyBiztosit VARCHAR(20)", "NySzáma BIGINT", "NyÜzletkötő INTEGER",
                                   "NyÁllapot SMALLINT", "NyModozat INTEGER"})});

    // Marks the client's pending transfers of a main mode at a main insurer as transferred
    // (positions: the day of the transfer, kept as its ÖrökDátum; the client, the main mode, the
    // main insurer).
    db::Procedures::define(
        q("D_ÖrökÁllMód"), db::positionalParameters(4), [](db::Connection& conn, QVariantList& a) {
            // Only the day is kept, since ÖrökDátum is a DATE; a null argument becomes a null of
            // type QDate, so the column is bound as an empty date.
            const QVariant nap = a.value(0).isNull() ? QVariant(QMetaType::fromType<QDate>())
                                                     : QVariant(a.value(0).toDateTime().date());
            // The condition on the pending state leaves rows transferred earlier with their state
            // and day unchanged, so a second call for the same client changes nothing.
            conn.execute(q("UPDATE \"Örökítések\" SET \"Állapot\" = ?, \"ÖrökDátum\" = ? WHERE UgKod = ? AND "
                           "\"FőModKód\" = ? AND \"Állapot\" = ? AND \"Főbiztosító\" = ?"),
                         {kOrokitesOrokitett, nap, a.value(1), a.value(2), kOrokitesFuggo, a.value(3)});
            return db::ResultSet();
        });
}

// There is no filter on storno, so the number of a cancelled contract still counts as taken. This
// differs from the plate look-up, which considers live rows only.
bool kotvenyszamSzerzodesben(db::Connection& conn, const QString& kotvenyszam) {
    return van(conn,
               q("SELECT 1 FROM szerzek WHERE ") + conn.dialect().textEquals(db::IndexedColumn{q("KTVSZAM")}),
               {kotvenyszam});
}

// Asked in addition to kotvenyszamSzerzodesben, because a fleet line carries its own policy number
// in b_ktvszam. Cancelled lines count here too.
bool kotvenyszamFlottaban(db::Connection& conn, const QString& kotvenyszam) {
    return van(
        conn,
        q("SELECT 1 FROM d_gepj_szerz WHERE ") + conn.dialect().textEquals(db::IndexedColumn{q("b_ktvszam")}),
        {kotvenyszam});
}

// A hit does not refuse the save by itself: checkNewContract asks the user, and only a No stops
// it.
bool ajanlatszamFoglalt(db::Connection& conn, const QString& ajanlatszam) {
    return van(conn,
               q("SELECT 1 FROM szerzek WHERE ") + conn.dialect().textEquals(db::IndexedColumn{q("AJSZAM")}),
               {ajanlatszam});
}

// Unlike a repeated proposal number, a hit here refuses the save without a question.
bool csekkFoglalt(db::Connection& conn, const QString& csekk) {
    return van(conn,
               q("SELECT 1 FROM szerzek WHERE ") + conn.dialect().textEquals(db::IndexedColumn{q("EDCsekk")}),
               {csekk});
}

// When several contracts share the identifier, the one with the lowest Szerződéssorszám is named.
// A contract found without a policy number gives an empty string, which still counts as a hit,
// unlike nullopt.
std::optional<QString> fajlAzonositoKotvenye(db::Connection& conn, const QString& fajlAzonosito) {
    const db::ResultSet rs = conn.query(q("SELECT KTVSZAM FROM szerzek WHERE ") +
                                            conn.dialect().textEquals(db::IndexedColumn{q("FájlAzonosító")}) +
                                            q(" ORDER BY \"Szerződéssorszám\" LIMIT 1"),
                                        {fajlAzonosito});
    if (rs.recordCount() == 0) return std::nullopt;
    return rs.at(0, 0).toString();
}

// The third column is 0 for a contract's own plate and 1 for a fleet vehicle, so ordering by
// columns 3 and 4 lists contracts first and then fleet lines, each by key. A fleet line counts as
// live only if neither it nor its contract is cancelled. UNION ALL keeps both rows when a contract
// matches in both ways. Mode type and plate are bound twice, once for each half.
QVector<LivePolicyOnPlate> eloKotvenyekRendszamon(db::Connection& conn, int modTipus,
                                                  const QString& rendszam) {
    const db::Dialect& d = conn.dialect();
    // the contracts' own plates, then their fleet lines' vehicles
    const db::ResultSet rs = conn.query(
        q("SELECT S.KTVSZAM, NULL, 0, S.\"Szerződéssorszám\" FROM szerzek S JOIN Modozat M ON M.ModKod = "
          "S.modozat WHERE M.MODTIP = ? AND S.storno IS NULL AND ") +
            d.textEquals(db::IndexedColumn{q("RENDSZAM"), q("S")}) +
            q(" UNION ALL SELECT S.KTVSZAM, G.b_ktvszam, 1, G.id FROM d_gepj_szerz G JOIN d_gepj J ON J.id = "
              "G.d_gepj JOIN szerzek S ON S.\"Szerződéssorszám\" = G.szerz JOIN Modozat M ON M.ModKod = "
              "S.modozat WHERE M.MODTIP = ? AND G.storno IS NULL AND S.storno IS NULL AND ") +
            d.textEquals(db::IndexedColumn{q("rendszam"), q("J")}) + q(" ORDER BY 3, 4"),
        {modTipus, rendszam, modTipus, rendszam});
    QVector<LivePolicyOnPlate> out;
    // The NULL in a contract's own row becomes an empty second number, so the question shows such
    // a policy as its number followed by empty brackets.
    for (int i = 0; i < rs.recordCount(); ++i) out.append({rs.at(i, 0).toString(), rs.at(i, 1).toString()});
    return out;
}

QString fobiztositoKod(db::Connection& conn, const QVariant& biztkod) {
    const db::ResultSet rs =
        conn.query(q("SELECT \"Főbiztosító\" FROM Biztosit WHERE BiztKod = ? LIMIT 1"), {biztkod});
    // An unknown insurer and one without a main insurer both give an empty string; the caller
    // passes it on to the transfer look-ups unchecked.
    return rs.recordCount() ? rs.at(0, 0).toString() : QString();
}

std::optional<int> fomodozatKod(db::Connection& conn, const QVariant& modkod, const QString& fobiztosito) {
    // The join finds the mode only if its insurer belongs to the given main insurer, so a mode of
    // another one gives nullopt.
    const db::ResultSet rs = conn.query(q("SELECT M.MODTIP FROM Modozat M JOIN Biztosit B ON M.MODBIZT = "
                                          "B.BiztKod WHERE M.ModKod = ? AND B.\"Főbiztosító\" = ? LIMIT 1"),
                                        {modkod, fobiztosito});
    // A NULL main mode must stop here, as toInt would turn it into 0 and the client's transfers
    // would be searched for main mode 0.
    if (rs.recordCount() == 0 || rs.at(0, 0).isNull()) return std::nullopt;
    return rs.at(0, 0).toInt();
}

// The main insurer is part of the condition because the same policy number may occur at another
// one. This look-up goes first; the client is searched only when it finds nothing.
bool fuggoOrokitesKotvenyre(db::Connection& conn, const QString& kotvenyszam, const QString& fobiztosito) {
    return van(conn,
               q("SELECT 1 FROM \"Örökítések\" WHERE ") +
                   conn.dialect().textEquals(db::IndexedColumn{q("ktvszam")}) +
                   q(" AND \"Állapot\" = ? AND \"Főbiztosító\" = ?"),
               {kotvenyszam, kOrokitesFuggo, fobiztosito});
}

std::optional<PendingTransfer> fuggoOrokitesUgyfelnek(db::Connection& conn, const QVariant& ugkod,
                                                      int fomodkod, const QString& fobiztosito) {
    // Only the row with the lowest ID is returned, to be named in the question. A Yes marks all
    // pending rows with the same client, main mode and main insurer, not just that one.
    const db::ResultSet rs =
        conn.query(q("SELECT ktvszam, \"Rendszám\" FROM \"Örökítések\" WHERE UgKod = ? AND "
                     "\"FőModKód\" = ? AND \"Állapot\" = ? AND \"Főbiztosító\" = ? "
                     "ORDER BY ID LIMIT 1"),
                   {ugkod, fomodkod, kOrokitesFuggo, fobiztosito});
    if (rs.recordCount() == 0) return std::nullopt;
    return PendingTransfer{rs.at(0, 0).toString(), rs.at(0, 1).toString()};
}

void orokitettreAllit(db::Connection& conn, const QString& kotvenyszam, const QString& fobiztosito) {
    // The new state is bound first and the policy number second, ahead of the pending state,
    // because the placeholder of textEquals stands at the start of the condition.
    conn.execute(q("UPDATE \"Örökítések\" SET \"Állapot\" = ? WHERE ") +
                     conn.dialect().textEquals(db::IndexedColumn{q("ktvszam")}) +
                     q(" AND \"Állapot\" = ? AND \"Főbiztosító\" = ?"),
                 {kOrokitesOrokitett, kotvenyszam, kOrokitesFuggo, fobiztosito});
}

void orokitesAllapotModosit(db::Connection& conn, const QVariant& ugkod, int fomodkod,
                            const QString& fobiztosito) {
    // The arguments go by position, in the order the procedure reads them: moment, client, main
    // mode, main insurer.
    db::Procedures::call(conn, q("D_ÖrökÁllMód"), {clock::now(), ugkod, fomodkod, fobiztosito});
}

}  // namespace kelvora::contracts

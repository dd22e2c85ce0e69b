/*
 * Stores policy transfers, moves them between states and queries them for the state window and the
 * list file. recordTransfer hands new rows over with the state kTransferRecorded; later a key
 * press goes through stateKeyFor and stateKeyQuestion to applyStateKey, which finds its rows by
 * five values and not by a row id. The list side runs from a TransferListFilter through
 * transferListRows to writeTransferList. The agent functions serve the picker that supplies the
 * filter's agent, with an AgentPickContext deciding the search column and the restrictions.
 */
#include "fleets/transfers.h"

#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "contracts/saving/newcontractlookups.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "fleets/fleetjobs.h"
#include "fleets/fleetsschema.h"
#include "fleets/fleettext.h"

namespace kelvora::fleets {

namespace {
QString cell(const db::ResultSet& rs, int r, const QString& f) {
    const QVariant v = rs.at(r, f);
    return v.isNull() ? QString() : v.toString();
}
}  // namespace

// Missing choices and an already known policy number come back as text, while a bad date throws.
// The first check that fails ends the call, so the user sees one problem at a time.
std::optional<QString> recordTransfer(db::Connection& conn, const TransferEntry& e) {
    if (isEmptyTextValue(e.client)) return u("Nincs kiválasztva az ügyfél!");
    if (isEmptyTextValue(e.mainMode)) return u("Nincs kiválasztva a főmódozat!");
    if (isEmptyTextValue(e.insurer)) return u("Nincs kiválasztva a biztosító!");
    const std::optional<QDate> handIn = legacy::parseDate(e.handIn.trimmed());
    if (!handIn) throw db::DbError(u("A leadás dátuma nem dátum: „%1”.").arg(e.handIn));
    // an empty number is looked for as the empty text
    const QString policy = e.policy.isNull() ? QStringLiteral("") : e.policy;
    // Opened before the lookups, not just before the insert: a number found free outside the lock
    // could be taken by the time it is stored.
    db::JobTransaction tx(conn, kTransferEntryJob);
    if (contracts::kotvenyszamSzerzodesben(conn, policy))
        return u("Az szerződések között már szerepel a beírt kötvényszám!");
    // Transfers without a policy number skip this check, so the lack of a number in one does not
    // block the next.
    if (!e.policy.isEmpty() &&
        conn.query(u("SELECT 1 FROM \"Örökítések\" WHERE ") +
                       conn.dialect().textEquals(db::IndexedColumn{u("ktvszam")}) + u(" LIMIT 1"),
                   {e.policy})
                .recordCount() > 0)
        return u("Az örökítések között már szerepel a beírt kötvényszám!");
    db::Procedures::call(conn, u("ÖrökítésRögz"),
                         {e.client, e.mainMode, e.policy, *handIn, QVariant(), kTransferRecorded, e.plate,
                          e.mainInsurer, e.insurer});
    tx.commit();
    return std::nullopt;
}

// The inner join leaves out a transfer whose insurer is not in Biztosit. Without a client the
// query runs with -1 in place of null.
db::ResultSet clientTransfers(db::Connection& conn, const QVariant& client) {
    return conn.query(u("SELECT L.*, B.BiztNeve AS BiztNev FROM \"ÖrökítésekLista\" L JOIN Biztosit B ON "
                        "L.\"Biztosító\" = B.BiztKod WHERE L.UgKod = ? ORDER BY ") +
                          conn.dialect().orderByText(u("B.BiztNeve")) +
                          u(", L.\"Biztosító\", "
                            "L.\"Módozat\", L.\"LeadásDátum\""),
                      {!isEmptyTextValue(client) ? client : QVariant(-1)});
}

QString transferStateText(const QVariant& state) {
    if (state.isNull() || !state.isValid()) return {};
    switch (state.toInt()) {
        case kTransferRecorded:
            return u("Rögzített, még nem nyomtatott");
        case kTransferPrinted:
            return u("Kinyomtatva");
        case kTransferDone:
            return u("Átörökítve");
        case kTransferRefused:
            return u("Nem fogadták el");
        default:
            return state.toString();
    }
}

StateKey stateKeyFor(int qtKey, const QString& text) {
    if (qtKey == Qt::Key_Delete) return StateKey::Delete;
    // Upper case comes first, so "ö" and "Ö" both give Done; the whole text must be that one
    // letter.
    const QString t = text.toUpper();
    if (t == u("T")) return StateKey::Refused;
    if (t == u("N")) return StateKey::Printed;
    if (t == u("Ö")) return StateKey::Done;
    if (t == u("Ú")) return StateKey::Recorded;
    return StateKey::None;
}

QString stateKeyQuestion(StateKey key, const QString& insurerName) {
    switch (key) {
        case StateKey::Delete:
            return u("Valóban rossz rögzítés miatt törölni kell ezt a rekordot?");
        case StateKey::Refused:
            return u("Valóban elutasította a ") + insurerName + u(" ezt az örökítést?");
        case StateKey::Printed:
            return u(
                "Azt kérte, hogy ezt az örökítés státuszát állítsam kinyomtatott, de még nem "
                "örökítettre. Tényleg ezt akarja?");
        case StateKey::Done:
            return u("Ezt a kötvényt valóban átörökítették");
        case StateKey::Recorded:
            return u(
                "A következő örökítési listán, ami a biztosítóba megy, rajta lesz ez a kötvény is. Így "
                "legyen?");
        case StateKey::None:
            break;
    }
    return {};
}

int applyStateKey(db::Connection& conn, StateKey key, const TransferKey& row) {
    // Null and empty alike: the list shows both as an empty cell.
    const QString where =
        u(" WHERE COALESCE(\"Főbiztosító\", '') = ? AND COALESCE(\"FőModKód\", -1) = ? AND UgKod = ? AND "
          "COALESCE(ktvszam, '') = ? AND COALESCE(\"Rendszám\", '') = ?");
    // COALESCE turns a stored null into '', so the bound value must be an empty text too:
    // comparing with a null would match no row.
    auto text = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
    // The values follow the order of the question marks in where. An empty mode becomes -1 to meet
    // the COALESCE default, so "" finds rows without a mode while "12" finds mode 12.
    const QVariantList keys = {text(row.mainInsurer), row.mainMode.isEmpty() ? -1 : row.mainMode.toInt(),
                               row.client, text(row.policy), text(row.plate)};
    int state = -1;
    switch (key) {
        case StateKey::None:
            return 0;
        case StateKey::Delete:
            return conn.execute(u("DELETE FROM \"Örökítések\"") + where, keys);
        case StateKey::Refused:
            state = kTransferRefused;
            break;
        case StateKey::Printed:
            state = kTransferPrinted;
            break;
        case StateKey::Done:
            state = kTransferDone;
            break;
        case StateKey::Recorded:
            state = kTransferRecorded;
            break;
    }
    // The new state is bound first, as SET comes before WHERE, which makes six values; the DELETE
    // above takes the five keys alone.
    return conn.execute(u("UPDATE \"Örökítések\" SET \"Állapot\" = ?") + where, QVariantList{state} + keys);
}

db::ResultSet transferListRows(db::Connection& conn, const TransferListFilter& f) {
    // where and p grow together, so that each question mark meets its own value. The agent branch
    // sets a first condition in either case, which lets the later ones start with AND. Agent 7
    // with main insurer 3 and no mode binds 7, 3, from, to.
    QString where;
    QVariantList p;
    if (!isEmptyTextValue(f.agent)) {
        where = u("K.UKKOD = ?");
        p << f.agent;
    } else {
        // an agent without a commission table kind counts as an agent, as in the picker
        where = f.dealers ? u("K.UKJUTTAB = 4") : u("COALESCE(K.UKJUTTAB, 0) < 4");
    }
    if (!isEmptyTextValue(f.mainMode)) {
        where += u(" AND O.\"FőModKód\" = ?");
        p << f.mainMode;
    }
    if (!isEmptyTextValue(f.mainInsurer)) {
        where += u(" AND F.ID = ?");
        p << f.mainInsurer;
    }
    where += u(" AND O.\"LeadásDátum\" >= ? AND O.\"LeadásDátum\" <= ?");
    p << f.from << f.to;
    // A transfer stores the main insurer's short code, hence the join on RövidNév although the
    // filter compares F.ID. The agent is the client's UGUZKOT, not a value kept on the transfer.
    // With inner joins throughout, a transfer lacking one of its partners drops out of the list.
    return conn.query(
        u("SELECT F.\"BiztosítóNeve\" AS \"Biztosító\", U.UGNEV AS \"Ügyfél\", M.\"Megnevezés\" AS "
          "\"Főmódozat\", "
          "O.\"LeadásDátum\" AS \"LeadásDátuma\", O.\"Állapot\", O.ktvszam AS \"Kötvényszám\", "
          "O.\"ÖrökDátum\" AS "
          "\"ÖrökítésDátuma\", O.\"Rendszám\", K.UKNEV AS \"ÜzletkötőNeve\" FROM \"Örökítések\" O JOIN "
          "\"főbiztosító\" F ON O.\"Főbiztosító\" = F.\"RövidNév\" JOIN Ugyfel U ON U.UGKOD = O.UgKod JOIN "
          "\"Főmódozatok\" M ON M.\"FőModKod\" = O.\"FőModKód\" JOIN Uzkot K ON K.UKKOD = U.UGUZKOT WHERE ") +
            where,
        p);
}

QString writeTransferList(db::Connection& conn, const TransferListFilter& f) {
    const db::ResultSet rows = transferListRows(conn, f);
    if (rows.recordCount() == 0) {
        showMessage(u("Nincs átadandó adat."));
        return {};
    }
    const QString path = writeListFile(rows, u("KelvoraAdatok"));
    if (!path.isEmpty()) ListaFajlMegnyit(path);
    return path;
}

namespace {
// Lays out the picker's five columns with the searched value first. Name "Minta", code "K12" and
// title "dr." start the row with "Minta", "K12" by name, but with "K12", "Minta dr." by code.
// out.size() is read before the append, so the last column counts from 0.
QVector<QVector<QVariant>> agentRows(const db::ResultSet& rs, bool byName) {
    QVector<QVector<QVariant>> out;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString nev = cell(rs, r, u("UKNEV"));
        const QString kod = cell(rs, r, u("ÜkKódRégi"));
        const QString titulus = cell(rs, r, u("UKTITULUS"));
        const QString teljes = nev.isEmpty() ? QString() : nev + QLatin1Char(' ') + titulus;
        out.append(
            {byName ? nev : kod, byName ? kod : teljes, rs.at(r, u("UKKOD")), teljes, int(out.size())});
    }
    return out;
}

const char* kAgentColumns = "SELECT UKKOD, UKNEV, \"ÜkKódRégi\", UKTITULUS FROM Uzkot ";
}  // namespace

bool AgentPickContext::ownOnly() const {
    return !isEmptyTextValue(ownAgent) && ownAgent.toInt() != 0;
}

AgentPickContext AgentPickContext::munkamenetbol() {
    const Munkamenet& m = munkamenet();
    // Filled by position, in the order of the struct's fields; both flags are bool, so swapping
    // them would compile unnoticed.
    return {m.CsakSajatAdat, m.Beallitas1 == 1, m.Beallitas4.toInt() == 1};
}

QVector<QVector<QVariant>> listAgentRows(db::Connection& conn, const AgentPickContext& ctx,
                                         const QString& typed, bool dealers) {
    // The own-data restriction overrides the typed text and the kind.
    if (ctx.ownOnly()) return ownAgentRows(conn, ctx);
    const bool byName = ctx.byName;
    const QString column = byName ? u("UKNEV") : u("\"ÜkKódRégi\"");
    // The only values bound are the bounds of the prefix, so kind and activity are written as
    // literals. IndexedColumn takes the bare column name, while orderByText gets the quoted one.
    QString sql = u(kAgentColumns) + u("WHERE ") +
                  conn.dialect().textPrefix(db::IndexedColumn{byName ? u("UKNEV") : u("ÜkKódRégi")}) +
                  (dealers ? u(" AND UKJUTTAB = 4") : u(" AND COALESCE(UKJUTTAB, 0) <> 4"));
    if (ctx.activeOnly) sql += u(" AND UKKILEP IS NULL");
    return agentRows(conn.query(sql + u(" ORDER BY ") + conn.dialect().orderByText(column),
                                db::Dialect::prefixBounds(typed)),
                     byName);
}

// Neither the kind nor activeOnly is applied, so the own agent is found even after leaving.
QVector<QVector<QVariant>> ownAgentRows(db::Connection& conn, const AgentPickContext& ctx) {
    return agentRows(conn.query(u(kAgentColumns) + u("WHERE UKKOD = ?"), {ctx.ownAgent}), ctx.byName);
}

QString unknownAgentText() {
    return u("A beírt üzletkötő nem szerepel a listában!");
}

}  // namespace kelvora::fleets

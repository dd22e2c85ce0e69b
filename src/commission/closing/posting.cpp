#include "commission/closing/posting.h"

#include "commission/closing/agentpay.h"
#include "commission/closing/closingjobs.h"
#include "commission/closing/postingrules.h"
#include "commission/entry/keyvalues.h"
#include "commission/entry/receivedprocedures.h"
#include "common/rules/emptyvalue.h"
#include "common/rules/matcher.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/keylist.h"
#include "db/procedures.h"
#include "db/resultset.h"
#include "db/rowbatch.h"
#include "db/rowstream.h"
#include "db/schema.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvora::commission::closing {

namespace {

QVariant dayValue(const QVariant& v) {
    if (isBlankValue(v)) return nullOf(QMetaType::QDate);
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.metaType().id() == QMetaType::QDate) return v;
    return v.toDate();
}

// D_Jutalek_insert's positions 1 to 24 and the Jutalek column each fills (empty: not kept).
const char* const kItemPositions[24] = {"JuUkKod",
                                        "JuModKod",
                                        "JuKtvKod",
                                        "JuEvesDij",
                                        "JuSzazal",
                                        "JuOssz",
                                        "JuTerhK",
                                        "JuTerhV",
                                        "JuSzfDat",
                                        "JuFizheto",
                                        "JuKototte",
                                        "",
                                        "",
                                        "JuTipus",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "JPriSorszám",
                                        "Rögzítette",
                                        "szerződéssorszáma",
                                        "",
                                        "",
                                        ""};
const char* const kDatePositions[] = {"JuTerhK", "JuTerhV", "JuSzfDat"};

bool isDatePosition(const char* col) {
    for (const char* d : kDatePositions)
        if (qstrcmp(col, d) == 0) return true;
    return false;
}

// The kept positions (0-based) in order, and whether each is a date.
struct KeptPosition {
    int position;
    bool day;
};
const QVector<KeptPosition>& keptPositions() {
    static const QVector<KeptPosition> kept = [] {
        QVector<KeptPosition> out;
        for (int i = 0; i < 24; ++i)
            if (*kItemPositions[i]) out.append({i, isDatePosition(kItemPositions[i])});
        return out;
    }();
    return kept;
}

// The Jutalek columns of the kept positions, in position order, quoted.
const QStringList& jutalekColumns() {
    static const QStringList cols = [] {
        QStringList out;
        for (const KeptPosition& k : keptPositions())
            out << db::Schema::quoteIdent(QString::fromUtf8(kItemPositions[k.position]));
        return out;
    }();
    return cols;
}

// The insert of one agent item.
const QString& jutalekInsertSql() {
    static const QString sql = [] {
        QStringList marks;
        for (int i = 0; i < jutalekColumns().size(); ++i) marks << QStringLiteral("?");
        return QStringLiteral("INSERT INTO Jutalek (%1) VALUES (%2)")
            .arg(jutalekColumns().join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }();
    return sql;
}

// The values of the kept positions, the dates as days.
QVariantList jutalekValues(const QVariantList& args) {
    QVariantList values;
    values.reserve(keptPositions().size());
    for (const KeptPosition& k : keptPositions()) {
        const QVariant& v = k.position < args.size() ? args[k.position] : QVariant();
        values << (k.day ? dayValue(v) : v);
    }
    return values;
}

// D_Jutalek_insert: the item's row written at once.
db::ResultSet jutalekInsert(db::Connection& conn, QVariantList& args) {
    conn.execute(jutalekInsertSql(), jutalekValues(args));
    return {};
}

// D_Jutalek_insert for many items: the same rows, written in batches.
void jutalekInsertRows(db::Connection& conn, const QList<QVariantList>& items) {
    db::RowBatch rows(conn, QStringLiteral("Jutalek"), jutalekColumns());
    const QVector<KeptPosition>& kept = keptPositions();
    for (const QVariantList& item : items) {
        // the kept positions straight into the batch's row (the procedure's caller gave 24)
        QVariant* row = rows.addRow();
        for (const KeptPosition& k : kept) *row++ = k.day ? dayValue(item[k.position]) : item[k.position];
    }
    rows.flush();
}

// A list of values built in place, one per argument (a braced list would copy each value).
template <typename... T>
QVariantList valuesOf(T&&... values) {
    QVariantList out;
    out.reserve(sizeof...(values));
    (out.emplaceBack(std::forward<T>(values)), ...);
    return out;
}

struct Match {
    int serial = 0;
    QVariant fleetPolicy;   // b_ktvszam of the fleet line, null when found by the own number
    QVariant fleetVehicle;  // d_gepj of the fleet line
    QVariant ktvszam, kezdet, edij, modozat, uzkoto1, tartam, ajszam, biztosit, eletevfu;
};

struct Agent {
    QVariant code;
    int system = -1;
    double acquisition = 0;
    double maintenance = 0;
    int place = 0;  // the agent's place on the contract: a slot, or the list
};

const QString kWaiting = QStringLiteral("(D.betoltve IS NULL OR D.betoltve IN (0, 1))");
const QString kPaidAfterFirstYear = QStringLiteral(
    "SELECT COUNT(*) FROM jutprinc WHERE \"SzerződésSorszáma\" = ? AND TERHKEZD IS NOT NULL AND KIFIZDAT > "
    "?");

// A waiting item as the posting reads it, with every contract its policy number names: by the
// contract's own number (by serial), then by the inner number of a fleet line (by serial, then
// vehicle).
struct WaitingItem {
    qint64 id = 0;
    QVariant ktvszam, jutalap, jutszazal, jutosszeg, ervtol, ervig;
    QVector<Match> found;
};

const QString kContractColumns = QStringLiteral(
    "S.\"Szerződéssorszám\", S.KTVSZAM, S.KEZDET, S.EDIJ, S.MODOZAT, S.UZKOTO1, S.TARTAM, S.AJSZAM, "
    "S.BIZTOSIT, S.ELETEVFU");

// The contract columns (kContractColumns) of the query's row from column `at` on; false when the
// row names no contract.
bool readContract(const QSqlQuery& q, int at, bool textDates, Match& m) {
    const QVariant serial = q.value(at);
    if (serial.isNull()) return false;
    m.serial = serial.toInt();
    m.ktvszam = db::valueAsRead(q, at + 1, textDates);
    m.kezdet = db::valueAsRead(q, at + 2, textDates);
    m.edij = db::valueAsRead(q, at + 3, textDates);
    m.modozat = db::valueAsRead(q, at + 4, textDates);
    m.uzkoto1 = db::valueAsRead(q, at + 5, textDates);
    m.tartam = db::valueAsRead(q, at + 6, textDates);
    m.ajszam = db::valueAsRead(q, at + 7, textDates);
    m.biztosit = db::valueAsRead(q, at + 8, textDates);
    m.eletevfu = db::valueAsRead(q, at + 9, textDates);
    return true;
}

// The waiting items (`only`, with its values, keeps them to some) in the order of their id, each
// with its contracts. The rows come unsorted but for the item's id, which the database reads in
// its order; the few items with several contracts are put in order here.
std::vector<WaitingItem> waitingItems(db::Connection& conn, const QString& only,
                                      const QVariantList& onlyValues) {
    const bool textDates = conn.backend() == db::Backend::SQLite;
    std::vector<WaitingItem> items;
    db::forEachRow(
        conn,
        QStringLiteral("SELECT D.id, D.ktvszam, D.jutalap, D.jutszazal, D.jutosszeg, D.ervtol, D.ervig, %1 "
                       "FROM D_BiztJutalek D LEFT JOIN szerzek S ON S.KTVSZAM = D.ktvszam WHERE %2%3 ORDER "
                       "BY D.id")
            .arg(kContractColumns, kWaiting, only),
        onlyValues, [&](const QSqlQuery& q) {
            const qint64 id = q.value(0).toLongLong();
            if (items.empty() || items.back().id != id) {
                WaitingItem it;
                it.id = id;
                it.ktvszam = db::valueAsRead(q, 1, textDates);
                it.jutalap = db::valueAsRead(q, 2, textDates);
                it.jutszazal = db::valueAsRead(q, 3, textDates);
                it.jutosszeg = db::valueAsRead(q, 4, textDates);
                it.ervtol = db::valueAsRead(q, 5, textDates);
                it.ervig = db::valueAsRead(q, 6, textDates);
                items.push_back(std::move(it));
            }
            Match m;
            if (readContract(q, 7, textDates, m)) items.back().found.append(std::move(m));
        });
    const auto bySerial = [](const Match& a, const Match& b) { return a.serial < b.serial; };
    for (WaitingItem& it : items)
        if (it.found.size() > 1) std::stable_sort(it.found.begin(), it.found.end(), bySerial);

    // The fleet lines, which few items have: sorted here by item, serial and vehicle (an empty
    // vehicle where the database sorts it: first on the embedded database, last on PostgreSQL).
    struct FleetRow {
        qint64 id;
        Match m;
    };
    QVector<FleetRow> fleet;
    db::forEachRow(conn,
                   QStringLiteral("SELECT D.id, G.b_ktvszam, G.d_gepj, %1 FROM D_BiztJutalek D JOIN "
                                  "d_gepj_szerz G ON G.b_ktvszam = D.ktvszam JOIN szerzek S ON "
                                  "S.\"Szerződéssorszám\" = G.szerz WHERE %2%3")
                       .arg(kContractColumns, kWaiting, only),
                   onlyValues, [&](const QSqlQuery& q) {
                       FleetRow r;
                       r.id = q.value(0).toLongLong();
                       r.m.fleetPolicy = db::valueAsRead(q, 1, textDates);
                       r.m.fleetVehicle = db::valueAsRead(q, 2, textDates);
                       if (readContract(q, 3, textDates, r.m)) fleet.append(std::move(r));
                   });
    if (fleet.isEmpty()) return items;
    const bool nullsFirst = conn.backend() == db::Backend::SQLite;
    std::stable_sort(fleet.begin(), fleet.end(), [&](const FleetRow& a, const FleetRow& b) {
        if (a.id != b.id) return a.id < b.id;
        if (a.m.serial != b.m.serial) return a.m.serial < b.m.serial;
        const bool an = a.m.fleetVehicle.isNull(), bn = b.m.fleetVehicle.isNull();
        if (an || bn) return an != bn && an == nullsFirst;
        return a.m.fleetVehicle.toLongLong() < b.m.fleetVehicle.toLongLong();
    });
    qsizetype f = 0;
    for (WaitingItem& it : items) {
        while (f < fleet.size() && fleet[f].id < it.id) ++f;
        for (; f < fleet.size() && fleet[f].id == it.id; ++f) it.found.append(std::move(fleet[f].m));
    }
    return items;
}

// The contract of an item among the rows its policy number found: the rows of one contract are one
// candidate, the first of them standing for it.
ItemMatch matchContract(const QVector<Match>& found) {
    QVector<MatchCandidate> candidates;
    candidates.reserve(found.size());
    for (const Match& m : found) candidates.append(MatchCandidate{{}, m.serial, false});
    static const Matcher matcher;
    return matcher.match({}, candidates);
}

// The agents of the contracts `serials`.
QHash<int, QVector<Agent>> agentsOfContracts(db::Connection& conn, const QVector<qint64>& serials) {
    // Each contract's agents in the order of their place on it (a slot, then the list), then code;
    // the rows come unsorted and are put in that order here, contract by contract.
    QHash<int, QVector<Agent>> out;
    db::forEachRowForKeys(
        conn,
        QStringLiteral("SELECT V.szerzid, V.uzkoto, V.JutTabla, V.Reszesedes, V.FentResz, V.hely FROM "
                       "D_UzkotJutSzaz_V V WHERE %1"),
        QStringLiteral("V.szerzid"), serials, [&](const QSqlQuery& q) {
            Agent a;
            a.code = q.value(1);
            const QVariant system = q.value(2);
            a.system = isBlankValue(system) ? -1 : system.toInt();
            a.acquisition = q.value(3).toDouble();
            a.maintenance = q.value(4).toDouble();
            a.place = q.value(5).toInt();
            out[q.value(0).toInt()].append(std::move(a));
        });
    const auto inOrder = [](const Agent& a, const Agent& b) {
        if (a.place != b.place) return a.place < b.place;
        return a.code.toLongLong() < b.code.toLongLong();
    };
    for (QVector<Agent>& agents : out)
        if (agents.size() > 1) std::stable_sort(agents.begin(), agents.end(), inOrder);
    return out;
}

// The received rows already recorded for the contracts of the waiting items (a paper entry, an
// earlier posting): contract serial -> amount and period.
struct Received {
    double amount = 0;
    QDate first, last;
};
QHash<int, QVector<Received>> receivedOfContracts(db::Connection& conn, const QVector<qint64>& serials) {
    const bool textDates = conn.backend() == db::Backend::SQLite;
    QHash<int, QVector<Received>> out;
    db::forEachRowForKeys(
        conn,
        QStringLiteral(
            "SELECT P.\"SzerződésSorszáma\", P.OSSZEG, P.TERHKEZD, P.TERHVEGE FROM jutprinc P WHERE %1"),
        QStringLiteral("P.\"SzerződésSorszáma\""), serials, [&](const QSqlQuery& q) {
            out[q.value(0).toInt()].append({q.value(1).toDouble(),
                                            dayValue(db::valueAsRead(q, 2, textDates)).toDate(),
                                            dayValue(db::valueAsRead(q, 3, textDates)).toDate()});
        });
    return out;
}

// Whether the contract already has this commission: a received row of the same amount whose period
// meets the item's (any period when the statement gives none).
bool alreadyReceived(const QVector<Received>& rows, const std::optional<double>& amount,
                     const PeriodDays& days, bool periodGiven) {
    if (!amount) return false;
    for (const Received& r : rows) {
        if (std::abs(r.amount - *amount) >= 0.005) continue;
        if (!periodGiven || !r.first.isValid()) return true;
        const QDate last = r.last.isValid() ? r.last : r.first;
        if (r.first <= days.last && last >= days.first) return true;
    }
    return false;
}

// An item to post and what its agent items take from it once its received row is written.
struct PostedItem {
    const Match* contract = nullptr;  // among the pass's waiting items, which outlive it
    QVector<Agent> agents;
    QVariant amountValue;
    std::optional<double> amount;
    double percent = 0;
    int kind = 1;
    PeriodDays days;
    bool fleet = false;
    QDate today;
    QVariant userCode;
};

constexpr int kItemsPerBatch = 2000;

// D_Jutalek_insert's positions of one agent item for each of the item's agents of system 8, pointing
// at the received row `sorszam`, added to `agentItems`; gives how many. The kept whole numbers are
// ints, which the embedded database binds as numbers (a short would go as its text).
int addAgentItems(QList<QVariantList>& agentItems, const PostedItem& p, const QVariant& sorszam) {
    const Match& c = *p.contract;
    int n = 0;
    for (const Agent& a : p.agents) {
        if (a.system != 8) continue;
        const AgentPart part =
            agentPart(p.percent, p.amount.value_or(0), p.kind == 1 ? a.acquisition : a.maintenance);
        QVariantList item =
            valuesOf(a.code, c.modozat, c.ktvszam, c.edij, part.percent, part.amount, p.days.first,
                     p.days.last, p.today, 1, c.uzkoto1, qint16(0), p.today, p.kind, nullOf(QMetaType::Int),
                     nullOf(QMetaType::Int), c.tartam, p.amountValue, sorszam, p.userCode, c.serial,
                     qint16(8), p.fleet ? c.fleetPolicy : nullOf(QMetaType::QString),
                     p.fleet ? QVariant(c.serial) : nullOf(QMetaType::Int));
        agentItems.append(std::move(item));
        ++n;
    }
    return n;
}

// The items of the pass are marked posted by one statement that takes only items still waiting:
// an item that another workstation posted in the meantime rolls the pass back.
void markPosted(db::Connection& conn, const QVector<qint64>& ids) {
    db::claimAll(
        conn,
        QStringLiteral("UPDATE D_BiztJutalek SET betoltve = 3 WHERE (betoltve IS NULL OR betoltve IN "
                       "(0, 1)) AND %1"),
        QStringLiteral("id"), ids);
}
}  // namespace

void registerPostingProcedures() {
    QStringList names;
    for (int i = 0; i < 24; ++i) {
        const QString col = QString::fromUtf8(kItemPositions[i]);
        names << (col.isEmpty() ? QStringLiteral("@P%1").arg(i + 1) : QLatin1Char('@') + col);
    }
    db::Procedures::defineWithRows(QStringLiteral("D_Jutalek_insert"), names, jutalekInsert,
                                   jutalekInsertRows);
}

QString duplicatePolicyText(const QStringList& duplicates) {
    if (duplicates.isEmpty()) return {};
    return QStringLiteral(
               "A következő kötvényszámok szerződésén ez a jutalék már rögzítve van (azonos összeg és "
               "időszak), a tételeik nem lettek lekönyvelve:\n") +
           duplicates.join(QStringLiteral(", "));
}

QString ambiguousPolicyText(const QStringList& ambiguous) {
    if (ambiguous.isEmpty()) return {};
    return QStringLiteral(
               "A következő kötvényszámokhoz több szerződés tartozik, a tételeik nem lettek "
               "lekönyvelve:\n") +
           ambiguous.join(QStringLiteral(", "));
}

PostingOutcome postLoadedCommission(db::Connection& conn, const QVariant& userCode, const QDate& today,
                                    const std::function<void(int, int)>& progress,
                                    const PostingScope& scope) {
    PostingOutcome out;
    // A second workstation's pass waits here for the first one's and then finds what it left.
    db::JobTransaction tx(conn, kPostingJob);
    QString only;
    QVariantList onlyValues;
    if (!scope.items.isEmpty()) {
        QStringList marks;
        for (qint64 id : scope.items) {
            marks << QStringLiteral("?");
            onlyValues << id;
        }
        only = QStringLiteral(" AND D.id IN (%1)").arg(marks.join(QLatin1Char(',')));
    }
    const std::vector<WaitingItem> items = waitingItems(conn, only, onlyValues);
    if (items.empty()) {
        tx.commit();  // nothing written; inside a caller's transaction a rollback would undo it
        return out;
    }
    // The agents and the received rows of every contract the items name.
    QVector<qint64> serials;
    for (const WaitingItem& it : items)
        for (const Match& m : it.found) serials.append(m.serial);
    std::sort(serials.begin(), serials.end());
    serials.erase(std::unique(serials.begin(), serials.end()), serials.end());
    const QHash<int, QVector<Agent>> agents = agentsOfContracts(conn, serials);
    const QHash<int, QVector<Received>> received = receivedOfContracts(conn, serials);
    QSet<QString> ambiguous, duplicates;
    QVector<qint64> posted;
    // The received rows go in batches; once a batch is written and its rows' Sorszám known, its
    // items' agent items follow through D_Jutalek_insert, called for the whole batch at once.
    commission::ReceivedCommissionBatch receivedRows(conn);
    QVector<PostedItem> batch;
    QList<QVariantList> agentItems;
    QVector<qint64> receivedKeys;
    const auto writeBatch = [&] {
        if (batch.isEmpty()) return;
        const QVariantList sorszamok = receivedRows.flush();
        if (sorszamok.size() != batch.size())
            throw db::DbError(QStringLiteral("A kapott jutalék sorszáma nem olvasható vissza."));
        for (const QVariant& v : sorszamok) receivedKeys.append(v.toLongLong());
        for (int k = 0; k < batch.size(); ++k)
            out.agentItems += addAgentItems(agentItems, batch[k], sorszamok[k]);
        batch.clear();
        db::Procedures::callForRows(conn, QStringLiteral("D_Jutalek_insert"), agentItems);
        agentItems.clear();
    };
    const int total = int(items.size());
    int done = 0;
    for (const WaitingItem& it : items) {
        if (progress && (++done % 1000 == 0 || done == total)) progress(done, total);
        const qint64 id = it.id;
        const QVector<Match>& found = it.found;
        const ItemMatch match = matchContract(found);
        if (!match.chosen()) {
            if (match.outcome == MatchOutcome::Several) ambiguous.insert(it.ktvszam.toString());
            ++out.waiting;
            continue;
        }
        PostedItem p;
        // the contract's own number sorts before its fleet lines
        p.contract = &found[match.candidates.first()];
        const Match& c = *p.contract;
        p.agents = agents.value(c.serial);
        if (p.agents.isEmpty() || isBlankValue(c.kezdet)) {
            ++out.waiting;
            continue;
        }
        p.amountValue = it.jutosszeg;
        p.amount =
            isBlankValue(p.amountValue) ? std::nullopt : std::optional<double>(p.amountValue.toDouble());
        p.percent = it.jutszazal.toDouble();
        const QDate kezdet = dayValue(c.kezdet).toDate();
        p.kind = commissionKind(kezdet, p.amount, today, [&] {
            writeBatch();  // the rows of this pass so far count as well
            return conn.scalar(kPaidAfterFirstYear, {c.serial, kezdet.addDays(360)}).toInt() > 0;
        });
        p.days = periodDays(it.ervtol, it.ervig, today);
        // The same commission entered on paper (or posted before) waits and is named, so that it is
        // never counted twice.
        if (alreadyReceived(received.value(c.serial), p.amount, p.days, !isBlankValue(it.ervtol))) {
            duplicates.insert(it.ktvszam.toString());
            ++out.waiting;
            continue;
        }
        // Agents whose commission is set at the contract (system 8) get their items now and the row
        // is paid out. A classic agent, or a dealer on an acquisition row, is paid only from a row
        // awaiting distribution: the row then waits for the closing, which pays it by the agent's
        // system and passes over the agents paid here.
        const bool toClosing = std::any_of(p.agents.begin(), p.agents.end(), [&](const Agent& a) {
            return waitsForTheClosing(a.system, p.kind, p.kind == 1 ? a.acquisition : a.maintenance);
        });
        if (toClosing) ++out.toClosing;
        p.fleet = !isBlankValue(c.fleetPolicy);
        p.today = today;
        p.userCode = userCode;
        receivedRows.add(valuesOf(c.modozat, c.ktvszam, c.edij, it.jutszazal, p.amountValue, p.days.first,
                                  p.days.last, today, c.uzkoto1, qint16(toClosing ? 0 : 1),
                                  toClosing ? nullOf(QMetaType::QDate) : QVariant(today), c.biztosit,
                                  c.eletevfu, qint16(p.kind), it.jutalap, c.ajszam, userCode, c.serial,
                                  nullOf(QMetaType::Int), qint16(8), nullOf(QMetaType::Int),
                                  p.fleet ? c.fleetPolicy : nullOf(QMetaType::QString),
                                  p.fleet ? c.fleetVehicle : nullOf(QMetaType::Int)));
        posted.append(id);
        batch.append(std::move(p));
        if (batch.size() == kItemsPerBatch) writeBatch();
    }
    writeBatch();
    if (scope.invoiceLine.isValid() && !scope.invoiceLine.isNull() && !receivedKeys.isEmpty())
        db::claimAll(conn, QStringLiteral("UPDATE jutprinc SET SzlasorID = ? WHERE SzlasorID IS NULL AND %1"),
                     QStringLiteral("\"Sorszám\""), receivedKeys, {scope.invoiceLine});
    markPosted(conn, posted);
    tx.commit();
    out.posted = posted.size();
    out.ambiguous = QStringList(ambiguous.begin(), ambiguous.end());
    out.ambiguous.sort();
    out.duplicates = QStringList(duplicates.begin(), duplicates.end());
    out.duplicates.sort();
    return out;
}

}  // namespace kelvora::commission::closing

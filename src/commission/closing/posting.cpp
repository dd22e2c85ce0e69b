#include "commission/closing/posting.h"

#include "commission/closing/agentpay.h"
#include "commission/closing/closingjobs.h"
#include "commission/closing/postingrules.h"
#include "commission/entry/receivedprocedures.h"
#include "common/rules/emptyvalue.h"
#include "common/rules/matcher.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/rowbatch.h"
#include "db/schema.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace kelvora::commission::closing {

namespace {

QVariant nullOf(QMetaType::Type t) {
    return QVariant(QMetaType(t));
}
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

// The Jutalek columns of the kept positions, in position order, quoted.
const QStringList& jutalekColumns() {
    static const QStringList cols = [] {
        QStringList out;
        for (const char* col : kItemPositions)
            if (*col) out << db::Schema::quoteIdent(QString::fromUtf8(col));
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
    values.reserve(jutalekColumns().size());
    for (int i = 0; i < 24; ++i) {
        const char* col = kItemPositions[i];
        if (!*col) continue;
        values << (isDatePosition(col) ? dayValue(args.value(i)) : args.value(i));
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
    for (const QVariantList& item : items) rows.add(jutalekValues(item));  // moved into the batch
    rows.flush();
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
};

const QString kWaiting = QStringLiteral("(D.betoltve IS NULL OR D.betoltve IN (0, 1))");
const QString kPaidAfterFirstYear = QStringLiteral(
    "SELECT COUNT(*) FROM jutprinc WHERE \"SzerződésSorszáma\" = ? AND TERHKEZD IS NOT NULL AND KIFIZDAT > "
    "?");

// Every contract a waiting item's policy number names: by the contract's own number, and by the
// inner number of a fleet line.
QHash<qint64, QVector<Match>> matchesOfWaitingItems(db::Connection& conn) {
    const QString contractCols = QStringLiteral(
        "S.\"Szerződéssorszám\", S.KTVSZAM, S.KEZDET, S.EDIJ, S.MODOZAT, S.UZKOTO1, S.TARTAM, S.AJSZAM, "
        "S.BIZTOSIT, S.ELETEVFU");
    const db::ResultSet rs = conn.query(
        QStringLiteral(
            "SELECT D.id, 0 AS src, NULL AS b_ktvszam, NULL AS d_gepj, %1 FROM D_BiztJutalek D JOIN szerzek "
            "S ON "
            "S.KTVSZAM = D.ktvszam WHERE %2 UNION ALL SELECT D.id, 1, G.b_ktvszam, G.d_gepj, %1 FROM "
            "D_BiztJutalek D JOIN d_gepj_szerz G ON G.b_ktvszam = D.ktvszam JOIN szerzek S ON "
            "S.\"Szerződéssorszám\" = G.szerz WHERE %2 ORDER BY 1, 2, 5, 4")
            .arg(contractCols, kWaiting));
    QHash<qint64, QVector<Match>> out;
    for (const QVector<QVariant>& r : rs.rows()) {
        Match m;
        m.fleetPolicy = r.value(2);
        m.fleetVehicle = r.value(3);
        m.serial = r.value(4).toInt();
        m.ktvszam = r.value(5);
        m.kezdet = r.value(6);
        m.edij = r.value(7);
        m.modozat = r.value(8);
        m.uzkoto1 = r.value(9);
        m.tartam = r.value(10);
        m.ajszam = r.value(11);
        m.biztosit = r.value(12);
        m.eletevfu = r.value(13);
        out[r.value(0).toLongLong()].append(m);
    }
    return out;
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

QHash<int, QVector<Agent>> agentsOfContracts(db::Connection& conn) {
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT V.szerzid, V.uzkoto, V.JutTabla, V.Reszesedes, V.FentResz FROM "
                                  "D_UzkotJutSzaz_V V WHERE V.szerzid IN "
                                  "(SELECT S.\"Szerződéssorszám\" FROM szerzek S JOIN D_BiztJutalek D ON "
                                  "D.ktvszam = S.KTVSZAM WHERE %1 "
                                  "UNION SELECT G.szerz FROM d_gepj_szerz G JOIN D_BiztJutalek D ON "
                                  "D.ktvszam = G.b_ktvszam WHERE %1) "
                                  "ORDER BY V.szerzid, V.hely, V.uzkoto")
                       .arg(kWaiting));
    QHash<int, QVector<Agent>> out;
    for (const QVector<QVariant>& r : rs.rows()) {
        Agent a;
        a.code = r.value(1);
        a.system = isBlankValue(r.value(2)) ? -1 : r.value(2).toInt();
        a.acquisition = r.value(3).toDouble();
        a.maintenance = r.value(4).toDouble();
        out[r.value(0).toInt()].append(a);
    }
    return out;
}

// The received rows already recorded for the contracts of the waiting items (a paper entry, an
// earlier posting): contract serial -> amount and period.
struct Received {
    double amount = 0;
    QDate first, last;
};
QHash<int, QVector<Received>> receivedOfContracts(db::Connection& conn) {
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT P.\"SzerződésSorszáma\", P.OSSZEG, P.TERHKEZD, P.TERHVEGE FROM "
                                  "jutprinc P WHERE P.\"SzerződésSorszáma\" IN "
                                  "(SELECT S.\"Szerződéssorszám\" FROM szerzek S JOIN D_BiztJutalek D ON "
                                  "D.ktvszam = S.KTVSZAM WHERE %1 "
                                  "UNION SELECT G.szerz FROM d_gepj_szerz G JOIN D_BiztJutalek D ON "
                                  "D.ktvszam = G.b_ktvszam WHERE %1)")
                       .arg(kWaiting));
    QHash<int, QVector<Received>> out;
    for (const QVector<QVariant>& r : rs.rows())
        out[r.value(0).toInt()].append(
            {r.value(1).toDouble(), dayValue(r.value(2)).toDate(), dayValue(r.value(3)).toDate()});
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
    Match contract;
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
    const Match& c = p.contract;
    int n = 0;
    for (const Agent& a : p.agents) {
        if (a.system != 8) continue;
        const AgentPart part =
            agentPart(p.percent, p.amount.value_or(0), p.kind == 1 ? a.acquisition : a.maintenance);
        QVariantList item{a.code,
                          c.modozat,
                          c.ktvszam,
                          c.edij,
                          part.percent,
                          part.amount,
                          p.days.first,
                          p.days.last,
                          p.today,
                          1,
                          c.uzkoto1,
                          qint16(0),
                          p.today,
                          p.kind,
                          nullOf(QMetaType::Int),
                          nullOf(QMetaType::Int),
                          c.tartam,
                          p.amountValue,
                          sorszam,
                          p.userCode,
                          c.serial,
                          qint16(8),
                          p.fleet ? c.fleetPolicy : nullOf(QMetaType::QString),
                          p.fleet ? QVariant(c.serial) : nullOf(QMetaType::Int)};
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
    const db::ResultSet items = conn.query(
        QStringLiteral("SELECT D.id, D.ktvszam, D.jutalap, D.jutszazal, D.jutosszeg, D.ervtol, D.ervig FROM "
                       "D_BiztJutalek D WHERE %1%2 ORDER BY D.id")
            .arg(kWaiting, only),
        onlyValues);
    if (items.recordCount() == 0) {
        tx.commit();  // nothing written; inside a caller's transaction a rollback would undo it
        return out;
    }
    const QHash<qint64, QVector<Match>> matches = matchesOfWaitingItems(conn);
    const QHash<int, QVector<Agent>> agents = agentsOfContracts(conn);
    const QHash<int, QVector<Received>> received = receivedOfContracts(conn);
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
    const int total = items.recordCount();
    int done = 0;
    for (const QVector<QVariant>& it : items.rows()) {
        if (progress && (++done % 1000 == 0 || done == total)) progress(done, total);
        const qint64 id = it.value(0).toLongLong();
        const QVector<Match> found = matches.value(id);
        const ItemMatch match = matchContract(found);
        if (!match.chosen()) {
            if (match.outcome == MatchOutcome::Several) ambiguous.insert(it.value(1).toString());
            ++out.waiting;
            continue;
        }
        PostedItem p;
        p.contract =
            found[match.candidates.first()];  // the contract's own number sorts before its fleet lines
        const Match& c = p.contract;
        p.agents = agents.value(c.serial);
        if (p.agents.isEmpty() || isBlankValue(c.kezdet)) {
            ++out.waiting;
            continue;
        }
        p.amountValue = it.value(4);
        p.amount =
            isBlankValue(p.amountValue) ? std::nullopt : std::optional<double>(p.amountValue.toDouble());
        p.percent = it.value(3).toDouble();
        const QDate kezdet = dayValue(c.kezdet).toDate();
        p.kind = commissionKind(kezdet, p.amount, today, [&] {
            writeBatch();  // the rows of this pass so far count as well
            return conn.scalar(kPaidAfterFirstYear, {c.serial, kezdet.addDays(360)}).toInt() > 0;
        });
        p.days = periodDays(it.value(5), it.value(6), today);
        // The same commission entered on paper (or posted before) waits and is named, so that it is
        // never counted twice.
        if (alreadyReceived(received.value(c.serial), p.amount, p.days, !isBlankValue(it.value(5)))) {
            duplicates.insert(it.value(1).toString());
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
        receivedRows.add({c.modozat,
                          c.ktvszam,
                          c.edij,
                          it.value(3),
                          p.amountValue,
                          p.days.first,
                          p.days.last,
                          today,
                          c.uzkoto1,
                          qint16(toClosing ? 0 : 1),
                          toClosing ? nullOf(QMetaType::QDate) : QVariant(today),
                          c.biztosit,
                          c.eletevfu,
                          qint16(p.kind),
                          it.value(2),
                          c.ajszam,
                          userCode,
                          c.serial,
                          nullOf(QMetaType::Int),
                          qint16(8),
                          nullOf(QMetaType::Int),
                          p.fleet ? c.fleetPolicy : nullOf(QMetaType::QString),
                          p.fleet ? c.fleetVehicle : nullOf(QMetaType::Int)});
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

#include "commission/closing/posting.h"

#include "commission/closing/postingrules.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/schema.h"
#include "db/transaction.h"

#include <QHash>
#include <QSet>

namespace kelvora::commission::closing {

namespace {

bool empty(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}
QVariant nullOf(QMetaType::Type t) {
    return QVariant(QMetaType(t));
}
QVariant dayValue(const QVariant& v) {
    if (empty(v)) return nullOf(QMetaType::QDate);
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

db::ResultSet jutalekInsert(db::Connection& conn, QVariantList& args) {
    QStringList cols, marks;
    QVariantList values;
    for (int i = 0; i < 24; ++i) {
        const QString col = QString::fromUtf8(kItemPositions[i]);
        if (col.isEmpty()) continue;
        cols << db::Schema::quoteIdent(col);
        marks << QStringLiteral("?");
        bool isDate = false;
        for (const char* d : kDatePositions) isDate = isDate || col == QLatin1String(d);
        values << (isDate ? dayValue(args.value(i)) : args.value(i));
    }
    conn.execute(QStringLiteral("INSERT INTO Jutalek (%1) VALUES (%2)")
                     .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 values);
    return {};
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
        a.system = empty(r.value(2)) ? -1 : r.value(2).toInt();
        a.acquisition = r.value(3).toDouble();
        a.maintenance = r.value(4).toDouble();
        out[r.value(0).toInt()].append(a);
    }
    return out;
}

void markPosted(db::Connection& conn, const QVector<qint64>& ids) {
    constexpr int kChunk = 400;
    for (int at = 0; at < ids.size(); at += kChunk) {
        const int n = std::min<int>(kChunk, ids.size() - at);
        QStringList marks;
        QVariantList values;
        for (int i = 0; i < n; ++i) {
            marks << QStringLiteral("?");
            values << ids[at + i];
        }
        conn.execute(QStringLiteral("UPDATE D_BiztJutalek SET betoltve = 3 WHERE id IN (%1)")
                         .arg(marks.join(QLatin1Char(','))),
                     values);
    }
}
}  // namespace

void registerPostingProcedures() {
    QStringList names;
    for (int i = 0; i < 24; ++i) {
        const QString col = QString::fromUtf8(kItemPositions[i]);
        names << (col.isEmpty() ? QStringLiteral("@P%1").arg(i + 1) : QLatin1Char('@') + col);
    }
    db::Procedures::define(QStringLiteral("D_Jutalek_insert"), names, jutalekInsert);
}

QString ambiguousPolicyText(const QStringList& ambiguous) {
    if (ambiguous.isEmpty()) return {};
    return QStringLiteral(
               "A következő kötvényszámokhoz több szerződés tartozik, a tételeik nem lettek "
               "lekönyvelve:\n") +
           ambiguous.join(QStringLiteral(", "));
}

PostingOutcome postLoadedCommission(db::Connection& conn, const QVariant& userCode, const QDate& today,
                                    const std::function<void(int, int)>& progress) {
    PostingOutcome out;
    db::Transaction tx(conn);
    const db::ResultSet items = conn.query(
        QStringLiteral("SELECT D.id, D.ktvszam, D.jutalap, D.jutszazal, D.jutosszeg, D.ervtol, D.ervig FROM "
                       "D_BiztJutalek D WHERE %1 ORDER BY D.id")
            .arg(kWaiting));
    if (items.recordCount() == 0) return out;
    const QHash<qint64, QVector<Match>> matches = matchesOfWaitingItems(conn);
    const QHash<int, QVector<Agent>> agents = agentsOfContracts(conn);
    QSet<QString> ambiguous;
    QVector<qint64> posted;
    const int total = items.recordCount();
    int done = 0;
    for (const QVector<QVariant>& it : items.rows()) {
        if (progress && (++done % 1000 == 0 || done == total)) progress(done, total);
        const qint64 id = it.value(0).toLongLong();
        const QVector<Match> found = matches.value(id);
        QSet<int> serials;
        for (const Match& m : found) serials.insert(m.serial);
        if (serials.size() != 1) {
            if (serials.size() > 1) ambiguous.insert(it.value(1).toString());
            ++out.waiting;
            continue;
        }
        const Match& c = found.first();  // the contract's own number sorts before its fleet lines
        const QVector<Agent> contractAgents = agents.value(c.serial);
        if (contractAgents.isEmpty() || empty(c.kezdet)) {
            ++out.waiting;
            continue;
        }
        const QVariant amountValue = it.value(4);
        const std::optional<double> amount =
            empty(amountValue) ? std::nullopt : std::optional<double>(amountValue.toDouble());
        const QDate kezdet = dayValue(c.kezdet).toDate();
        const int kind = commissionKind(kezdet, amount, today, [&] {
            return conn.scalar(
                           QStringLiteral("SELECT COUNT(*) FROM jutprinc WHERE \"SzerződésSorszáma\" = ? AND "
                                          "TERHKEZD IS NOT NULL AND KIFIZDAT > ?"),
                           {c.serial, kezdet.addDays(360)})
                       .toInt() > 0;
        });
        const PeriodDays days = periodDays(it.value(5), it.value(6), today);
        const bool fleet = !empty(c.fleetPolicy);
        QVariantList received{c.modozat,
                              c.ktvszam,
                              c.edij,
                              it.value(3),
                              amountValue,
                              days.first,
                              days.last,
                              today,
                              c.uzkoto1,
                              qint16(1),
                              today,
                              c.biztosit,
                              c.eletevfu,
                              qint16(kind),
                              it.value(2),
                              c.ajszam,
                              userCode,
                              c.serial,
                              nullOf(QMetaType::Int),
                              qint16(8),
                              nullOf(QMetaType::Int),
                              fleet ? c.fleetPolicy : nullOf(QMetaType::QString),
                              fleet ? c.fleetVehicle : nullOf(QMetaType::Int)};
        const db::ResultSet row = db::Procedures::call(conn, QStringLiteral("D_JutPrinc_insert"), received);
        if (row.recordCount() == 0)
            throw db::DbError(QStringLiteral("A kapott jutalék sorszáma nem olvasható vissza."));
        const QVariant sorszam = row.at(0, 0);
        posted.append(id);
        for (const Agent& a : contractAgents) {
            if (a.system != 8) continue;
            const AgentPart part = agentPart(it.value(3).toDouble(), amount.value_or(0),
                                             kind == 1 ? a.acquisition : a.maintenance);
            QVariantList item{a.code,
                              c.modozat,
                              c.ktvszam,
                              c.edij,
                              part.percent,
                              part.amount,
                              days.first,
                              days.last,
                              today,
                              qint16(1),
                              c.uzkoto1,
                              qint16(0),
                              today,
                              qint16(kind),
                              nullOf(QMetaType::Int),
                              nullOf(QMetaType::Int),
                              c.tartam,
                              amountValue,
                              sorszam,
                              userCode,
                              c.serial,
                              qint16(8),
                              fleet ? c.fleetPolicy : nullOf(QMetaType::QString),
                              fleet ? QVariant(c.serial) : nullOf(QMetaType::Int)};
            db::Procedures::call(conn, QStringLiteral("D_Jutalek_insert"), item);
            ++out.agentItems;
        }
    }
    markPosted(conn, posted);
    tx.commit();
    out.posted = posted.size();
    out.ambiguous = QStringList(ambiguous.begin(), ambiguous.end());
    out.ambiguous.sort();
    return out;
}

}  // namespace kelvora::commission::closing

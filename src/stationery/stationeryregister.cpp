/*
 * Keeps the register of numbered forms and moves its rows between states. receive adds serials in
 * state 1, reserve moves a whole range to 5, release returns what is still in 5 to 1, and takeBack
 * frees one serial from its agent. Each writer opens a db::JobTransaction before its first
 * statement and commits only after its last, so an early return or a throw leaves without a
 * commit. The refusal functions check typed input, and receive and changeState run them again
 * before they write.
 */
#include "stationery/stationeryregister.h"

#include "common/rules/inclusiverange.h"
#include "common/rules/legacy.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/rowbatch.h"
#include "stationery/stationeryjobs.h"
#include "stationery/stationerykinds.h"

namespace kelvora::stationery {

namespace {

// A null that still carries the int type, so a new row's agent is NULL with a known type.
QVariant nullAgent() {
    return QVariant(QMetaType::fromType<int>());
}

// The condition of a range of one insurer and kind: values insurer, kind, from, to.
const QString kRange =
    QStringLiteral("NyBiztosit = ? AND NyModozat = ? AND \"NySzáma\" >= ? AND \"NySzáma\" <= ?");

// The order must match the placeholders of kRange. An invalid kind would become 0, which is
// neither a form type nor a fixed kind.
QVariantList rangeValues(const QString& insurer, const QVariant& kind, qint64 from, qint64 to) {
    return {insurer, kind.toInt(), from, to};
}

}  // namespace

qint64 serialOf(const QString& typed) {
    return legacy::leadingDigitsOrZero(typed);
}

// Accepts only the characters '0' to '9', so digits of other scripts are refused along with signs,
// points and inner blanks: " 120 " gives 120, while "12 0" and "-5" give nothing.
std::optional<qint64> wholeSerial(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return std::nullopt;
    for (QChar c : t)
        if (c.unicode() < '0' || c.unicode() > '9') return std::nullopt;
    return legacy::leadingDigits(t);
}

// ---- Intake ----

bool IntakeRequest::receiptBook() const {
    return kind.isValid() && kind.toInt() == kReceiptBook;
}

// The first test that fails decides the message. Receipt books skip the insurer test because
// receive files them under kBrokerCode.
std::optional<QString> intakeRefusal(const IntakeRequest& r) {
    if (!r.receiptBook() && r.insurerCode.trimmed().isEmpty()) return kChooseInsurerText;
    if (!r.kind.isValid() || r.kind.isNull()) return kChooseKindText;
    const auto from = wholeSerial(r.from);
    const auto to = wholeSerial(r.to);
    if (!from || !to) return kNotANumberText;
    // Equal ends pass: 5 to 5 is a range of one serial.
    if (*to < *from) return QStringLiteral("A kezdő sorszámnak kisebbnek kell lenni, mint a befejezőnek.");
    // Both ends count, so 1 to 1000000 is just allowed and 0 to 1000000, with 1000001 serials, is
    // refused. A range for which inclusiveCount gives nothing is refused too.
    const auto count = inclusiveCount(*from, *to);
    if (!count || *count > kMostSerialsPerRange) return rangeTooLargeText();
    return std::nullopt;
}

QString rangeTooLargeText() {
    return QStringLiteral(
               "Egy tartomány legfeljebb %1 sorszámot tartalmazhat; kérem, bontsa kisebb tartományokra.")
        .arg(kMostSerialsPerRange);
}

// Call it only after intakeRefusal gave nothing: it dereferences both serials without a test.
qint64 intakeSize(const IntakeRequest& r) {
    return inclusiveCount(*wholeSerial(r.from), *wholeSerial(r.to)).value_or(0);
}

QString largeIntakeQuestion(qint64 count) {
    return QStringLiteral("A tartomány %1 sorszámot tartalmaz. Valóban bevételezi mindet?").arg(count);
}

QString receive(db::Connection& conn, const IntakeRequest& r) {
    if (const auto refusal = intakeRefusal(r)) throw db::DbError(*refusal);
    const qint64 from = *wholeSerial(r.from);
    const qint64 to = *wholeSerial(r.to);
    const QString code = r.receiptBook() ? kBrokerCode : r.insurerCode;
    // Taken before the duplicate check, so no other job under this lock can add the same serials
    // between the check and the insert.
    db::JobTransaction tx(conn, kRegisterJob);
    // Receipt books are the brokerage's own: a number is taken once whatever insurer code it stands under.
    QString duplicate = QStringLiteral(
        "SELECT \"NySzáma\" FROM \"Nyomtatványok\" WHERE NyModozat = ? AND \"NySzáma\" >= ? AND \"NySzáma\" "
        "<= ?");
    QVariantList values{r.kind.toInt(), from, to};
    if (!r.receiptBook()) {
        duplicate += QStringLiteral(" AND NyBiztosit = ?");
        values << code;
    }
    // One hit refuses the whole range. Without an ORDER BY, the serial reported need not be the
    // lowest.
    const db::ResultSet found = conn.query(duplicate + QStringLiteral(" LIMIT 1"), values);
    if (found.recordCount() > 0)
        return QStringLiteral("A következő sorszámú ajánlat már bevételezve van: ") +
               found.at(0, 0).toString();

    db::Procedures::call(conn, QStringLiteral("NyomtBe"),
                         QVariantList{r.insurerShown, r.kindName, r.from, r.to, r.user,
                                      r.receiptBook() ? QVariant(0) : QVariant(code), r.kind.toInt()});
    // The server's time of the intake; on the server as its text, which the server's batch of rows carries.
    QVariant now = conn.scalar(QStringLiteral("SELECT ") + conn.dialect().now());
    if (conn.backend() == db::Backend::PostgreSQL)
        now = now.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    db::RowBatch rows(
        conn, QStringLiteral("\"Nyomtatványok\""),
        {QStringLiteral("NyBiztosit"), QStringLiteral("\"NySzáma\""), QStringLiteral("\"NyÜzletkötő\""),
         QStringLiteral("\"NyÁllapot\""), QStringLiteral("NyModozat"), QStringLiteral("BevetDat")});
    const int kind = r.kind.toInt();
    for (const qint64 s : inclusiveRange(from, to)) {
        rows.add({code, s, nullAgent(), int(Received), kind, now});
        // Sending the rows in parts keeps the batch from growing with the range: 12000 serials go
        // out as 5000, 5000 and, by the flush after the loop, 2000.
        if (rows.size() >= 5000) rows.flush();
    }
    rows.flush();
    conn.refreshStatistics(QStringLiteral("Nyomtatványok"));
    tx.commit();
    return QStringLiteral("A nyomtatványok bevételezése megtörtént.");
}

// ---- Range listing ----

db::ResultSet rangeRows(db::Connection& conn, const QString& insurer, const QVariant& kind, qint64 from,
                        qint64 to, std::optional<int> state) {
    // The left join keeps serials that no agent holds; their UzKotNeve is null.
    QString sql = QStringLiteral(
        "SELECT N.\"NySzáma\", N.\"NyÁllapot\", N.\"NyÜzletkötő\", K.UKNEV AS UzKotNeve FROM "
        "\"Nyomtatványok\" N "
        "LEFT JOIN Uzkot K ON K.UKKOD = N.\"NyÜzletkötő\" WHERE N.NyBiztosit = ? AND N.NyModozat = ? AND "
        "N.\"NySzáma\" >= ? AND N.\"NySzáma\" <= ?");
    QVariantList values = rangeValues(insurer, kind, from, to);
    if (state) {
        sql += QStringLiteral(" AND N.\"NyÁllapot\" = ?");
        values << *state;
    }
    return conn.query(sql + QStringLiteral(" ORDER BY N.\"NySzáma\""), values);
}

// ---- State change ----

std::optional<QString> stateChangeRefusal(const StateChange& c) {
    // Without this test an empty end field would get the not-a-number text, as an empty start
    // field does.
    if (c.to.trimmed().isEmpty()) return kRequiredText;
    const auto from = wholeSerial(c.from);
    const auto to = wholeSerial(c.to);
    if (!from || !to) return kNotANumberText;
    if (*to < *from) return kRangeOrderText;
    if (c.insurer.isEmpty()) return kChooseInsurerText;
    if (!c.kind.isValid() || c.kind.isNull()) return kChooseKindText;
    if (c.newState < Received || c.newState > WronglyReceived) return kChooseNewStateText;
    return std::nullopt;
}

int changeState(db::Connection& conn, const StateChange& c) {
    if (const auto refusal = stateChangeRefusal(c)) throw db::DbError(*refusal);
    db::JobTransaction tx(conn, kRegisterJob);
    // The values follow the placeholders: new state, the four range values, old state. Rows in
    // another state stay as they are and are not counted: if 4 of 10 serials have the old state,
    // the result is 4. The agent column is not touched.
    const int n = conn.execute(QStringLiteral("UPDATE \"Nyomtatványok\" SET \"NyÁllapot\" = ? WHERE ") +
                                   kRange + QStringLiteral(" AND \"NyÁllapot\" = ?"),
                               QVariantList{c.newState} +
                                   rangeValues(c.insurer, c.kind, *wholeSerial(c.from), *wholeSerial(c.to)) +
                                   QVariantList{c.oldState});
    tx.commit();
    return n;
}

// ---- Issue to agents ----

Reservation reserve(db::Connection& conn, const QString& insurer, const QVariant& kind, qint64 from,
                    qint64 to) {
    const QVariantList range = rangeValues(insurer, kind, from, to);
    db::JobTransaction tx(conn, kRegisterJob);
    // Counts the range's rows in state 1 and those in other states. If 100 to 109 has no rows at
    // all, both sums are NULL, read as 0, and the result is NotAllReceived.
    const db::ResultSet states = conn.query(
        QStringLiteral("SELECT SUM(CASE WHEN \"NyÁllapot\" = 1 THEN 1 ELSE 0 END), "
                       "SUM(CASE WHEN \"NyÁllapot\" = 1 THEN 0 ELSE 1 END) FROM \"Nyomtatványok\" WHERE ") +
            kRange,
        range);
    const qint64 received = states.at(0, 0).toLongLong();
    const qint64 other = states.at(0, 1).toLongLong();
    if (other > 0) return Reservation::NotIssuable;
    // No other state is left at this point, so a shortfall means missing rows: 100 to 109 needs
    // 10, and 9 rows in state 1 are not enough. The comparison relies on one row per serial.
    if (received != to - from + 1) return Reservation::NotAllReceived;
    const int n = conn.execute(QStringLiteral("UPDATE \"Nyomtatványok\" SET \"NyÁllapot\" = 5 WHERE ") +
                                   kRange + QStringLiteral(" AND \"NyÁllapot\" = 1"),
                               range);
    // The update repeats the state 1 condition, so a different number means that rows changed
    // after the count. Throwing here skips the commit.
    if (n != received) throw db::DbError(db::claimLostText());
    tx.commit();
    return Reservation::Reserved;
}

void release(db::Connection& conn, const QString& insurer, const QVariant& kind, qint64 from, qint64 to) {
    db::JobTransaction tx(conn, kRegisterJob);
    // Only state 5 goes back, so serials that have meanwhile moved on, for example to 2, keep
    // their state.
    conn.execute(QStringLiteral("UPDATE \"Nyomtatványok\" SET \"NyÁllapot\" = 1 WHERE ") + kRange +
                     QStringLiteral(" AND \"NyÁllapot\" = 5"),
                 rangeValues(insurer, kind, from, to));
    tx.commit();
}

qint32 recordIssue(db::Connection& conn, const QVector<IssueRange>& ranges, const QVariant& user) {
    // The issue lock, not the register's: only NyomtKiadasok is written here, and the lock keeps
    // two issues from computing the same ID. An empty table gives ID 1.
    db::JobTransaction tx(conn, kIssueJob);
    const qint32 id = qint32(
        conn.scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM NyomtKiadasok")).toLongLong());
    // The ranges of one call share the ID. State 1 is a literal in the statement, so eleven
    // columns take ten values.
    for (const IssueRange& r : ranges)
        conn.execute(
            QStringLiteral("INSERT INTO NyomtKiadasok (\"FőBizt\", NyomtTip, SorszTol, SorszIg, UkNev, ID, "
                           "Felhaszn, \"Állapot\", UkKod, \"FőBiztKód\", \"NyomtTipKód\") VALUES (?, ?, ?, "
                           "?, ?, ?, ?, 1, ?, ?, ?)"),
            {r.insurerShown, r.kindShown, r.from, r.to, r.agentName, id, user, r.agent, r.insurerCode,
             r.kindCode});
    tx.commit();
    return id;
}

// ---- Counts and lists ----

QVector<CountRow> counts(db::Connection& conn, int state, const QVariant& agent) {
    const bool byAgent = agent.isValid() && !agent.isNull();
    // Each block counts the register alone (from its index), grouped by insurer and kind (and
    // agent), and then names the groups: a type's code and an insurer's short code name one row.
    QString where = QStringLiteral("\"NyÁllapot\" = ?");
    QVariantList values{state};
    if (byAgent) {
        where += QStringLiteral(" AND \"NyÜzletkötő\" = ?");
        values << agent;
    }
    const QString agentColumn = byAgent ? QStringLiteral(", \"NyÜzletkötő\"") : QString();
    // NULL holds the agent's place when the count is not by agent, so the column positions read
    // below stay the same.
    const QString agentSelect = byAgent ? QStringLiteral("N.\"NyÜzletkötő\"") : QStringLiteral("NULL");
    auto block = [&](const QString& kindName, const QString& insurerName, const QString& joins,
                     const QString& kindCondition, const QString& orderBy) {
        return QStringLiteral(
                   "SELECT N.Darab, %1 AS AjNeve, %2 AS Biztosit, N.NyBiztosit, %3 AS \"NyÜzletkötő\", "
                   "N.NyModozat FROM (SELECT COUNT(\"NySzáma\") AS Darab, NyBiztosit, NyModozat%4 FROM "
                   "\"Nyomtatványok\" WHERE %5 AND %6 GROUP BY NyBiztosit, NyModozat%4) N %7 ORDER BY %8")
            .arg(kindName, insurerName, agentSelect, agentColumn, where, kindCondition, joins, orderBy);
    };
    // An inner join, so a group whose insurer code has no row in this table is left out.
    const QString insurerJoin = QStringLiteral("JOIN \"főbiztosító\" F ON F.\"RövidNév\" = N.NyBiztosit");
    const QString insurerOrder = conn.dialect().orderByText(QStringLiteral("F.\"BiztosítóNeve\"")) +
                                 QStringLiteral(", N.NyModozat, N.Darab");
    // The order here is the order of the blocks in the result: form types, green cards, receipt
    // books, cheques. Receipt books need no join because both of their names are literals.
    const QStringList sql = {
        block(QStringLiteral("T.AjNeve"), QStringLiteral("F.\"BiztosítóNeve\""),
              QStringLiteral("JOIN \"Nyomtatványtipusok\" T ON T.\"AjKód\" = N.NyModozat ") + insurerJoin,
              QStringLiteral("NyModozat > 0"), insurerOrder),
        block(QStringLiteral("'Zöldkártya'"), QStringLiteral("F.\"BiztosítóNeve\""), insurerJoin,
              QStringLiteral("NyModozat = -1"), insurerOrder),
        block(QStringLiteral("'Nyugtatömb'"), QStringLiteral("'Alkuszcég'"), QString(),
              QStringLiteral("NyModozat = -2"), QStringLiteral("N.NyModozat, N.Darab")),
        block(QStringLiteral("'Elsődíjas csekk'"), QStringLiteral("F.\"BiztosítóNeve\""), insurerJoin,
              QStringLiteral("NyModozat = -3"), insurerOrder),
    };
    QVector<CountRow> out;
    for (const QString& s : sql) {
        // The four statements contain the same where and no other placeholders, so one value list
        // serves them all.
        const db::ResultSet rs = conn.query(s, values);
        for (int i = 0; i < rs.recordCount(); ++i)
            out.append({rs.at(i, 2).toString(), rs.at(i, 1).toString(), rs.at(i, 0).toLongLong(),
                        rs.at(i, 3).toString(), byAgent ? rs.at(i, 4) : QVariant(), rs.at(i, 5).toInt()});
    }
    return out;
}

db::ResultSet countSerials(db::Connection& conn, const CountRow& row, int state) {
    QString sql = QStringLiteral(
        "SELECT N.*, K.UKNEV AS UzKotNeve FROM \"Nyomtatványok\" N LEFT JOIN Uzkot K ON N.\"NyÜzletkötő\" = "
        "K.UKKOD "
        "WHERE N.NyBiztosit = ? AND N.NyModozat = ? AND N.\"NyÁllapot\" = ?");
    QVariantList values{row.insurerCode, row.kind, state};
    // A row counted without an agent lists the serials of all agents and those held by none.
    if (row.agent.isValid() && !row.agent.toString().isEmpty()) {
        sql += QStringLiteral(" AND N.\"NyÜzletkötő\" = ?");
        values << row.agent;
    }
    return conn.query(sql + QStringLiteral(" ORDER BY N.\"NySzáma\""), values);
}

// The serial's present state is not part of the condition. A result of 0 means that the insurer
// has no such serial of this kind.
int takeBack(db::Connection& conn, const QString& insurer, qint64 serial, int kind) {
    db::JobTransaction tx(conn, kRegisterJob);
    const int n = conn.execute(
        QStringLiteral(
            "UPDATE \"Nyomtatványok\" SET \"NyÁllapot\" = 1, \"NyÜzletkötő\" = NULL WHERE NyBiztosit = ? "
            "AND \"NySzáma\" = ? AND NyModozat = ?"),
        {insurer, serial, kind});
    tx.commit();
    return n;
}

QString takeBackQuestion(const QString& serial) {
    return QStringLiteral("Valóban vissza kell vételezni a ") + serial +
           QStringLiteral(" sorszámú nyomtatványt?");
}

// The inner join keeps only kinds that have a row in the type table. Agent and state name are left
// joins, so a serial without either still appears. The query sets no order.
db::ResultSet stationeryListRows(db::Connection& conn, const QString& insurer) {
    return conn.query(
        QStringLiteral(
            "SELECT N.\"NySzáma\", K.UKNEV, A.\"ÁllMegnevezés\", T.AjNeve, N.BevetDat, N.KiadDat FROM "
            "\"Nyomtatványok\" N JOIN \"Nyomtatványtipusok\" T ON T.\"AjKód\" = N.NyModozat LEFT JOIN "
            "Uzkot K ON K.UKKOD = N.\"NyÜzletkötő\" LEFT JOIN \"Nyomtatvány állapotok\" A ON "
            "A.\"NyÁllapot\" = N.\"NyÁllapot\" WHERE N.NyBiztosit = ?"),
        {insurer});
}

QString listFileName(const QString& insurer) {
    return QStringLiteral("Nyomtatványlista ") + insurer;
}

}  // namespace kelvora::stationery

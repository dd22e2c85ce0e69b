/*
 * Validates a request for cheque forms, numbers the forms and inserts one register row for each.
 * The checks run in the order insurer, mode, count, agent, and the first failure returns its
 * message before a transaction is opened. Numbering continues from the highest identifier stored
 * under the request's prefix, so reading it and inserting the rows share one job transaction.
 */
#include "payments/cheques/chequeissue.h"

#include "db/claim.h"
#include "db/connection.h"
#include "db/rowbatch.h"
#include "payments/cheques/chequejobs.h"
#include "payments/cheques/payeridentifier.h"

namespace kelvora::payments {

QString insurerRefusedText() {
    return QStringLiteral("Ennek a biztosítónak nem lehet csekket kiállítani!");
}

QString modeRefusedText() {
    return QStringLiteral("Erre a módozatra még nem lehet csekket kiállítani.");
}

QString countRefusedText() {
    return QStringLiteral("A darabszám legalább 1 legyen, egész számmal megadva!");
}

QString agentRefusedText() {
    return QStringLiteral("Nincs kiválasztva üzletkötő!");
}

ChequePrefix chequePrefix(const QString& shortCode, std::optional<int> mainMode) {
    const std::optional<QString> insurer = formInsurerDigits(shortCode);
    if (!insurer) return {{}, insurerRefusedText()};
    // A missing main mode is refused with the same message as a mode that has no form digits.
    const std::optional<QString> mode = mainMode ? formModeDigits(*mainMode) : std::nullopt;
    if (!mode) return {{}, modeRefusedText()};
    return {QStringLiteral("1") + *insurer + *mode, {}};
}

// Works on twelve digits, without the check digit. Prefix 10203 with nothing issued gives
// 102030000001. A highest identifier of 1020300000427 loses its last digit in the division and
// gives 102030000043.
qint64 firstChequeNumber(const QString& prefix, std::optional<qint64> highest) {
    if (!highest) return prefix.toLongLong() * 10000000 + 1;
    return *highest / 10 + 1;
}

namespace {
// Empty text, fractions, values beyond int and anything below 1 give no count; blanks around the
// number are accepted.
std::optional<int> wholeCount(const QString& typed) {
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    if (!ok || n < 1) return std::nullopt;
    return n;
}
}  // namespace

db::ResultSet chequeInsurers(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT ID, \"BiztosítóNeve\", \"RövidNév\" FROM \"főbiztosító\" ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("\"BiztosítóNeve\"")));
}

db::ResultSet chequeMainModes(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT \"Megnevezés\", \"FőModKod\" FROM \"Főmódozatok\" ORDER BY \"FőModKod\""));
}

ChequeIssueResult issueChequeForms(db::Connection& conn, const ChequeIssueRequest& r) {
    ChequeIssueResult out;
    const ChequePrefix p = chequePrefix(r.shortCode, r.mainMode);
    if (!p.refusal.isEmpty()) {
        out.refusal = p.refusal;
        return out;
    }
    const std::optional<int> count = wholeCount(r.count);
    if (!count) {
        out.refusal = countRefusedText();
        return out;
    }
    if (r.agent.isNull() || r.agent.toString().trimmed().isEmpty()) {
        out.refusal = agentRefusedText();
        return out;
    }

    // The lock must be held before the highest number is read, or two workstations could start
    // from the same serial.
    db::JobTransaction tx(conn, kChequeFormsJob);
    // Eight digits follow the prefix, seven of serial and one check digit, so prefix 10203 covers
    // 1020300000000 to 1020399999999.
    const qint64 low = p.prefix.toLongLong() * 100000000;
    const QVariant highest = conn.scalar(
        QStringLiteral("SELECT MAX(\"NySzáma\") FROM \"Nyomtatványok\" WHERE \"NySzáma\" BETWEEN ? AND ?"),
        {low, low + 99999999});
    const qint64 first = firstChequeNumber(
        p.prefix, highest.isNull() ? std::nullopt : std::optional<qint64>(highest.toLongLong()));
    const QString now = conn.dialect().now();
    for (int i = 0; i < *count; ++i) {
        // The serial is counted first and the check digit added per form, so the identifiers of a
        // batch are not consecutive numbers.
        const qint64 identifier = withCheckDigit(QString::number(first + i)).toLongLong();
        conn.execute(
            QStringLiteral("INSERT INTO \"Nyomtatványok\" (NyBiztosit, \"NySzáma\", \"NyÜzletkötő\", "
                           "\"NyÁllapot\", NyModozat, Kiad_ID, BevetDat, KiadDat) "
                           "VALUES (?, ?, ?, ?, ?, ?, %1, %1)")
                .arg(now),
            {r.shortCode, identifier, r.agent, kChequeFormPrinting, kChequeFormType, r.user});
        if (i == 0) out.first = identifier;
        out.last = identifier;
    }
    tx.commit();
    out.count = *count;
    return out;
}

}  // namespace kelvora::payments

#pragma once

// Numbering a batch of first-premium cheque forms for a main insurer, a main mode and an agent:
// every form a row of the stationery register (type -3, state 7 until its print is confirmed)
// whose number is a payer identifier of the brokerage's own family. The serial counts per prefix
// ("1", insurer digits, mode digits), so the two short codes of an insurer-digit pair never share
// an identifier; the highest serial is read and the rows written in one job transaction, so two
// workstations never hand out the same number.

#include "db/resultset.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

inline constexpr int kChequeFormType = -3;
inline constexpr int kChequeFormPrinting = 7;

struct ChequeIssueRequest {
    QString shortCode;            // the main insurer's RövidNév
    QVariant insurerKey;          // its főbiztosító ID, the register's insurer column
    std::optional<int> mainMode;  // FőModKod
    QVariant agent;               // UKKOD; null when none is chosen
    QString count;                // as typed
    int user = 0;                 // FelhasznaloKod
};

struct ChequeIssueResult {
    QString refusal;             // the message when nothing was written
    qint64 first = 0, last = 0;  // the first and the last identifier written
    int count = 0;
    explicit operator bool() const { return refusal.isEmpty(); }
};

QString insurerRefusedText();
QString modeRefusedText();
QString countRefusedText();
QString agentRefusedText();

// The five-digit prefix of the request, or the refusal that stops it (insurer first, then mode).
struct ChequePrefix {
    QString prefix;
    QString refusal;
};
ChequePrefix chequePrefix(const QString& shortCode, std::optional<int> mainMode);

// The twelve digits of the first form after the highest identifier issued under the prefix
// (nothing issued: serial 0000001).
qint64 firstChequeNumber(const QString& prefix, std::optional<qint64> highestIdentifier);

// The window's lists: every main insurer (ID, name, short code) by name; every main mode (name,
// code) by code.
db::ResultSet chequeInsurers(db::Connection& conn);
db::ResultSet chequeMainModes(db::Connection& conn);

// Checks the request and writes its rows; nothing is written when it is refused.
ChequeIssueResult issueChequeForms(db::Connection& conn, const ChequeIssueRequest& request);

}  // namespace kelvora::payments

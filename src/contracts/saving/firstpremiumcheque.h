#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// The first-premium cheque field of a new contract: the cheque number built from the proposal
// number for the main insurers whose cheques follow a known pattern, its check digit, and the
// cheque's state in the stationery stock.

// "11303", the proposal number padded to six digits, "00" and the Luhn check digit of all that.
QString kbeChequeNumber(const QString& ajanlatszam);
// The agent code padded to three digits, "201", the proposal number padded to six digits, "10"
// and the Luhn check digit of all that.
QString tirChequeNumber(const QString& ugynokkod, const QString& ajanlatszam);

// What a double-click on the empty field gives: the number to write, or a message.
struct ChequeFromProposal {
    QString number;
    QString message;
};
// The insurer is the one chosen in BiztositoCB (its code); an empty result fills nothing.
ChequeFromProposal chequeFromProposal(db::Connection& conn, const QVariant& biztkod,
                                      const QString& ajanlatszam);

// The check digit of a typed cheque number: the last character against the Luhn digit of the
// ones before it. A number holding anything but digits cannot be tested and is reported as such.
enum class ChequeDigit { Empty, NotDigits, Wrong, Right };
ChequeDigit chequeDigit(const QString& csekk);
// The question of a cheque number that failed its test (nothing for Right).
std::optional<QString> chequeDigitQuestion(ChequeDigit d);

// The cheque in the stock of first-premium cheques of the insurer's main insurer: nothing when it
// is not there, else its state (NyÁllapot).
std::optional<int> chequeStockState(db::Connection& conn, const QVariant& biztkod, const QString& csekk);
// The tooltip of the field for that result.
QString chequeStockTooltip(const std::optional<int>& allapot);

}  // namespace kelvora::contracts

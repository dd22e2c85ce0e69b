#pragma once

// What the stationery windows do to the register, as plain functions on a connection. Each user
// action that writes is one transaction taken under the register's job lock, so a failure leaves
// nothing half-stored and two workstations never reserve, receive or number the same serials.

#include "db/resultset.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::stationery {

// A serial field read as a serial: its leading digits, 0 when there are none.
qint64 serialOf(const QString& typed);
// A serial field that must hold a whole number (nothing else but blanks around it); nothing when
// it does not, or when the number passes the 64-bit range.
std::optional<qint64> wholeSerial(const QString& typed);

inline const QString kNotANumberText = QStringLiteral("A sorszám mezőbe csak számot lehet írni!");
inline const QString kChooseInsurerText = QStringLiteral("Válassza ki a főbiztosítót!");
inline const QString kChooseKindText = QStringLiteral("Válassza ki a nyomtatványtípust!");

// ---- Intake ----

struct IntakeRequest {
    QString insurerCode;   // the short code; kBrokerCode for receipt books
    QString insurerShown;  // the main insurer as the frame shows it ("Alkuszcég" for receipt books)
    QVariant kind;         // the kind code; invalid: no type chosen
    QString kindName;
    QString from, to;  // as typed
    QVariant user;
    bool receiptBook() const;
};

// Above this many serials the window asks before it receives a range.
inline constexpr qint64 kLargeIntake = 10000;
// The most serials one range may hold (an intake, an upload): a larger range is refused before
// anything is written.
inline constexpr qint64 kMostSerialsPerRange = 1000000;
QString rangeTooLargeText();

// What refuses a range before any statement runs (no main insurer, no type, a serial that is no
// number, an end below the start, more serials than a range may hold), or nothing.
std::optional<QString> intakeRefusal(const IntakeRequest& r);
qint64 intakeSize(const IntakeRequest& r);
QString largeIntakeQuestion(qint64 count);

// Receives the range: the duplicate check, NyomtBe, one row per serial in state 1. Gives the
// message to show: the serial already in the register, or the success.
QString receive(db::Connection& conn, const IntakeRequest& r);

// ---- Range listing ----

// The register rows of a range of one insurer and kind (in one state when given), with the
// holding agent's name (UzKotNeve), ordered by serial: NySzáma, NyÁllapot, NyÜzletkötő, UzKotNeve.
db::ResultSet rangeRows(db::Connection& conn, const QString& insurer, const QVariant& kind, qint64 from,
                        qint64 to, std::optional<int> state = std::nullopt);

// ---- State change ----

inline const QString kRequiredText = QStringLiteral("A mező kitöltése kötelező!!!");
inline const QString kRangeOrderText = QStringLiteral(
    "A kezdő sorszámot a SORSZÁM (-TÓL), a befejező sorszámot a SORSZÁM (-IG) rublikába kell írni!");
inline const QString kStateChangedText = QStringLiteral("Az állapot módosítása megtörtént!");
inline const QString kNoStateChangedText =
    QStringLiteral("A tartományban nincs a régi állapotú nyomtatvány, egy állapota sem változott.");
inline const QString kChooseNewStateText = QStringLiteral("Válassza ki az új állapotot!");

struct StateChange {
    QString insurer;
    QVariant kind;
    QString from, to;
    int oldState = 0;  // 0: none chosen
    int newState = 0;  // 0: none chosen
};
std::optional<QString> stateChangeRefusal(const StateChange& c);
// Moves the range's rows in the old state into the new one; gives how many changed.
int changeState(db::Connection& conn, const StateChange& c);

// ---- Issue to agents ----

inline const QString kNotIssuableText =
    QStringLiteral("Ebben a sorszámtartományban van olyan nyomtatvány, ami nem kiadható állapotú!");
inline const QString kNotAllReceivedText = QStringLiteral("Nincs minden nyomtatvány bevételezve!");

// One range of the issue being prepared, as the working grid holds it.
struct IssueRange {
    QString insurerShown;
    QString kindShown;
    QString from, to;  // as typed
    QString agentName;
    QVariant agent;
    QString insurerCode;
    QString kindCode;
};

enum class Reservation { Reserved, NotIssuable, NotAllReceived };
// The two checks and the reservation (state 1 to 5) of the range, together.
Reservation reserve(db::Connection& conn, const QString& insurer, const QVariant& kind, qint64 from,
                    qint64 to);
// The range's serials still being issued go back to state 1.
void release(db::Connection& conn, const QString& insurer, const QVariant& kind, qint64 from, qint64 to);
// Records the ranges as one issue (state 1) under a new issue ID, which it gives.
qint32 recordIssue(db::Connection& conn, const QVector<IssueRange>& ranges, const QVariant& user);

// ---- Counts and lists ----

struct CountRow {
    QString insurerName;
    QString kindName;
    qint64 count = 0;
    QString insurerCode;
    QVariant agent;  // set only when counted for one agent
    int kind = 0;
};
// The four blocks of counts of the serials in `state` (of one agent when `agent` is valid).
QVector<CountRow> counts(db::Connection& conn, int state, const QVariant& agent);
// The serials of a count row in `state`: the register's columns and UzKotNeve, by serial.
db::ResultSet countSerials(db::Connection& conn, const CountRow& row, int state);
// Takes one serial back into stock: state 1, no agent.
int takeBack(db::Connection& conn, const QString& insurer, qint64 serial, int kind);
QString takeBackQuestion(const QString& serial);
// The list file's rows of one main insurer's proposal forms.
db::ResultSet stationeryListRows(db::Connection& conn, const QString& insurer);
QString listFileName(const QString& insurer);

}  // namespace kelvora::stationery

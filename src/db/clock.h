#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The program's one clock: today's date and the present time on the workstation and in the
// database's stamps (db/clocksql.h). It runs with the machine's local clock; a test may stop it at
// a moment of its own, on every thread and every open connection at once.
namespace kelvora::clock {

// The present local date and time, to the millisecond (the fixed moment while one is set).
QDateTime now();
// Today's local date.
QDate today();

// Stops the clock at `moment` (local time) until reset() or the next setFixed().
void setFixed(const QDateTime& moment);
// Lets the clock run with the machine's again.
void reset();
bool isFixed();

// What the database connections tell their server: how many times the fixed moment changed
// (0 while the clock was never stopped), and the moment as "yyyy-MM-dd HH:mm:ss", empty while the
// clock runs. Read together, so the count never names an older moment than the text.
struct FixedState {
    quint64 changes = 0;
    QString moment;
};
FixedState fixedState();

// For tests: the clock stopped at a moment for the life of the object, then as it was before.
class Fixed {
  public:
    explicit Fixed(const QDateTime& moment) : wasFixed_(isFixed()), before_(wasFixed_ ? now() : QDateTime()) {
        setFixed(moment);
    }
    ~Fixed() {
        if (wasFixed_)
            setFixed(before_);
        else
            reset();
    }
    Fixed(const Fixed&) = delete;
    Fixed& operator=(const Fixed&) = delete;

  private:
    bool wasFixed_;
    QDateTime before_;
};

}  // namespace kelvora::clock

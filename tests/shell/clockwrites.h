#pragma once

#include <QString>
#include <QVector>

namespace kelvora::test {

// A column that a statement of the program's sources fills with the present date and time: the
// database's clock (the dialect's now(), its SQL spellings) or a bound QDateTime of the machine's
// clock, in an UPDATE's SET list or at its place in an INSERT's columns.
struct ClockWrite {
    QString file;  // relative to the source folder
    int line = 0;
    QString table;
    QString column;
};

// Every such write in the .cpp files under the folder. A statement whose SQL is put together
// elsewhere (a column list built in a loop) is not seen.
QVector<ClockWrite> clockWrites(const QString& sourceFolder);

// The writes of one source text (for the scanner's own cases).
QVector<ClockWrite> clockWritesIn(const QString& text, const QString& file = {});

}  // namespace kelvora::test

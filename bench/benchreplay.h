#pragma once

// The statements a piece of work sends, taken down so that a baseline can write the same rows by
// hand: the work runs inside a transaction that is rolled back, and its statements with their
// values are kept in order.

#include "db/connection.h"
#include "db/transaction.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <functional>

namespace kelvora::bench {

struct Statement {
    QString sql;
    QVariantList values;
};

// The statements `work` sends on `c`; nothing it writes is kept.
inline QVector<Statement> statementsOf(db::Connection& c, const std::function<void()>& work) {
    QVector<Statement> sent;
    c.setStatementObserver([&](const QString& sql, const QVariantList& v) { sent.append({sql, v}); });
    {
        db::Transaction tx(c);
        work();
        c.setStatementObserver({});
        tx.rollback();
    }
    return sent;
}

// The first statement that starts with `head`; fatal when there is none.
inline Statement first(const QVector<Statement>& sent, const QString& head) {
    for (const Statement& s : sent)
        if (s.sql.startsWith(head)) return s;
    qFatal("no statement starts with %s", qPrintable(head));
    return {};
}

// Every statement that starts with `head`, in order.
inline QVector<Statement> all(const QVector<Statement>& sent, const QString& head) {
    QVector<Statement> out;
    for (const Statement& s : sent)
        if (s.sql.startsWith(head)) out.append(s);
    return out;
}

// The same single-row INSERTs as one multi-row INSERT of all their rows.
inline Statement oneInsert(const QVector<Statement>& rows) {
    if (rows.isEmpty()) return {};
    const QString& sql = rows.first().sql;
    const int values = sql.indexOf(QLatin1String(" VALUES "));
    const QString row = sql.mid(values + 8);
    Statement s{sql.left(values + 8), {}};
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0) s.sql += QStringLiteral(", ");
        s.sql += row;
        s.values += rows[i].values;
    }
    return s;
}

// The values with every whole number `from` as `to` (a new row's key in the rows that point at it).
inline QVariantList withKey(QVariantList values, qint64 from, qint64 to) {
    for (QVariant& v : values) {
        const int t = v.typeId();
        if ((t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt ||
             t == QMetaType::ULongLong) &&
            v.toLongLong() == from)
            v = QVariant(to);
    }
    return values;
}

// How many value marks the text holds.
inline int marks(const QString& sql) {
    return int(sql.count(QLatin1Char('?')));
}

// The rows of each place (a table, or a table and its condition), counted: what a store and its
// bare baseline must both write.
inline QVector<int> rowCounts(db::Connection& c, const QStringList& places) {
    QVector<int> n;
    for (const QString& p : places) n << c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(p)).toInt();
    return n;
}

// Stops the bench when the bare baseline wrote other rows than the program: the counts before and
// after each, by place.
inline void sameRowsWritten(const QStringList& places, const QVector<int>& bareBefore,
                            const QVector<int>& bareAfter, const QVector<int>& before,
                            const QVector<int>& after) {
    for (int t = 0; t < places.size(); ++t)
        if (bareAfter[t] - bareBefore[t] != after[t] - before[t])
            qFatal("the bare baseline wrote %d rows of the %d the program wrote (%s)",
                   bareAfter[t] - bareBefore[t], after[t] - before[t], qPrintable(places[t]));
}

}  // namespace kelvora::bench

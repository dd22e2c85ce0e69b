#pragma once

// What a hand-written program does to read a few rows again and again: each statement prepared
// once on the connection's database and run again with new values, every value of every row read.
// The look-up benchmarks compare the program's reads with these.

#include "db/connection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>
#include <QVector>

namespace kelvora::bench {

class BareRead {
  public:
    BareRead(db::Connection& c, const QString& sql) : q_(c.database()) {
        q_.setForwardOnly(true);
        if (!q_.prepare(sql)) qFatal("bare prepare: %s", qPrintable(q_.lastError().text()));
    }
    // Runs the statement with `values` and reads its rows whole.
    const QVector<QVector<QVariant>>& run(const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i) q_.bindValue(i, values[i]);
        if (!q_.exec()) qFatal("bare read: %s", qPrintable(q_.lastError().text()));
        rows_.clear();
        const int n = q_.record().count();
        while (q_.next()) {
            QVector<QVariant> r(n);
            for (int c = 0; c < n; ++c) r[c] = q_.value(c);
            rows_.append(r);
        }
        if (columns_.isEmpty()) {
            const QSqlRecord rec = q_.record();
            for (int c = 0; c < rec.count(); ++c) columns_ << rec.fieldName(c).toLower();
        }
        q_.finish();
        return rows_;
    }
    // The position of a column by its name in lower case (-1 when missing, or before the first run).
    int column(const QString& name) const { return int(columns_.indexOf(name.toLower())); }
    // A value of the first row read, by its column's name in lower case; null without a row.
    QVariant first(const QString& column) const {
        const int i = int(columns_.indexOf(column.toLower()));
        return rows_.isEmpty() || i < 0 ? QVariant() : rows_.first().value(i);
    }

  private:
    QSqlQuery q_;
    QVector<QVector<QVariant>> rows_;
    QStringList columns_;
};

}  // namespace kelvora::bench

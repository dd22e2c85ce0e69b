#pragma once

// A structured filter: conditions with their bound values, joined with AND. Values never become
// part of the statement's text.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace kelvora::reports {

class SqlFilter {
  public:
    // Adds "condition" with its values (one "?" per value).
    SqlFilter& add(const QString& condition, const QVariantList& values = {});
    // column IN (?, ?, ...); an empty list gives a condition no row passes.
    SqlFilter& in(const QString& column, const QVariantList& values);
    // " WHERE a AND b" (or the empty text), and " AND a AND b" for a statement that has its WHERE.
    QString where() const;
    QString andClause() const;
    const QVariantList& values() const { return values_; }
    bool isEmpty() const { return conditions_.isEmpty(); }

  private:
    QStringList conditions_;
    QVariantList values_;
};

// A date of a parameter: a date value as it stands, a "yyyy.mm.dd" text read as a date; nothing
// (an invalid QDate) for anything else.
QDate dateArg(const QVariant& v);
// Whole numbers of a comma-separated list ("12,13, 14"); other items are skipped.
QVariantList numberList(const QString& text);
// A number of a parameter: its leading number, 0 for null or a text without one.
double numberArg(const QVariant& v);

}  // namespace kelvora::reports

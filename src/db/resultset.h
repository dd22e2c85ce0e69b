#pragma once

#include <QMetaType>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <utility>

class QSqlQuery;

namespace kelvora::db {

// A client-side result set: every row fetched at once, so its count is known and it can be
// positioned and searched like the old recordsets. Field names are found without regard to
// letter case. Dates read back as QDate / QDateTime on both backends.
class ResultSet {
  public:
    ResultSet() = default;
    ResultSet(QStringList fields, QVector<QVector<QVariant>> rows);
    static ResultSet fromQuery(QSqlQuery& query, bool textDates);
    // Appends up to `rows` further rows of the query (below 1: all of them) as fromQuery reads
    // them; false once the query has no row left.
    bool appendFromQuery(QSqlQuery& query, bool textDates, int rows);

    int recordCount() const { return int(rows_.size()); }
    int fieldCount() const { return int(fields_.size()); }
    // A temporary result set hands its fields and rows over by value, so that a loop over
    // query(...).rows() walks rows that outlive the statement's result.
    const QStringList& fields() const& { return fields_; }
    QStringList fields() && { return std::move(fields_); }
    // The same columns under other names (as many as there are).
    void setFieldNames(QStringList names) {
        if (names.size() == fields_.size()) fields_ = std::move(names);
    }
    QString fieldName(int i) const { return fields_.value(i); }
    int fieldIndex(const QString& name) const;  // -1 when missing
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // Position: 0-based; bof() before the first row, eof() after the last.
    int position() const { return pos_; }
    bool bof() const { return rows_.isEmpty() || pos_ < 0; }
    bool eof() const { return rows_.isEmpty() || pos_ >= rows_.size(); }
    void moveFirst() { pos_ = 0; }
    void moveLast() { pos_ = int(rows_.size()) - 1; }
    void moveNext() {
        if (pos_ < rows_.size()) ++pos_;
    }
    void movePrevious() {
        if (pos_ >= 0) --pos_;
    }
    void moveTo(int row) { pos_ = row; }

    // Value of the current row; throws DbError for an unknown field or no current row.
    QVariant value(const QString& field) const;
    QVariant value(int column) const;
    QVariant at(int row, int column) const { return rows_.value(row).value(column); }
    QVariant at(int row, const QString& field) const;
    bool isNull(const QString& field) const;

    // Searches from the current row (or the first, with fromStart) for the first row whose field
    // satisfies `match`; positions there and gives true, or leaves the position at eof.
    bool find(const QString& field, const std::function<bool(const QVariant&)>& match,
              bool fromStart = false);
    bool findEqual(const QString& field, const QVariant& value, bool fromStart = false);

    const QVector<QVector<QVariant>>& rows() const& { return rows_; }
    QVector<QVector<QVariant>> rows() && { return std::move(rows_); }
    // (Defined with the result set's functions: the code of the rows' growth is compiled once.)
    void appendRow(QVector<QVariant> row);
    void clear();

  private:
    QStringList fields_;
    QVector<QVector<QVariant>> rows_;
    int pos_ = 0;
};

// Reads a text that the embedded backend stored for a date ("yyyy-MM-dd", with an optional time).
QVariant dateFromStoredText(const QString& text);

// A column of the query's current row as a result set holds it: with `textDates` (the embedded
// database) a stored date text becomes its date. For a caller that reads rows straight into its
// own containers (forEachRow) and must see the values a result set would give.
QVariant valueAsRead(const QSqlQuery& query, int column, bool textDates);

}  // namespace kelvora::db

#include "db/rowbatch.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/derivedcolumns.h"
#include "db/digits.h"
#include "db/embeddedstatement.h"
#include "db/schema.h"
#include "db/servercopy.h"
#include "db/serverform.h"

#include <QDate>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <future>
#include <vector>

namespace kelvora::db {

namespace {
// Values per multi-row INSERT: well inside what both backends take (SQLite allows 32766).
constexpr int kValuesPerStatement = 1000;
// Rows per array statement on PostgreSQL.
constexpr int kRowsPerArrayStatement = 4000;
// Values whose array texts are worth a thread of their own.
constexpr qsizetype kValuesPerThread = 20000;

// The stored name of a column as a statement names it: a quoted name as written, another folded
// to lower case as the server folds it.
QString storedName(const QString& column) {
    if (column.startsWith(QLatin1Char('"')) && column.endsWith(QLatin1Char('"')) && column.size() >= 2)
        return column.mid(1, column.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return column.toLower();
}

// A day as the drivers write it, "yyyy-MM-dd", straight from its digits; false outside the years
// 1 to 9999, where the drivers' own text is taken.
bool appendDay(QString& out, const QDate& d) {
    char text[10];
    if (!isoDayText(d, text)) return false;
    out += QLatin1StringView(text, 10);
    return true;
}

// A value in PostgreSQL's array notation, read by the same input function as the text the driver
// sends for it; false when there is no such form here (a fraction for a whole-number or text
// column, a time, a null text that is not a null value, any other kind).
bool appendElement(QString& out, const QVariant& v, const QString& type) {
    const ServerForm f = serverFormOf(v, type);
    switch (f.kind) {
        case ServerForm::Null:
            out += QLatin1String("NULL");
            return true;
        case ServerForm::Digits:
            out += QLatin1StringView(f.digits, f.length);
            return true;
        case ServerForm::Day:
            if (!appendDay(out, f.day)) out += f.day.toString(Qt::ISODate);
            return true;
        case ServerForm::Text:
            out += QLatin1Char('"');
            for (QChar ch : *f.text) {
                if (ch == QLatin1Char('"') || ch == QLatin1Char('\\')) out += QLatin1Char('\\');
                out += ch;
            }
            out += QLatin1Char('"');
            return true;
        case ServerForm::Unwritable:
            break;
    }
    return false;
}
}  // namespace

RowBatch::RowBatch(Connection& conn, const QString& table, const QStringList& given, const QString& key)
    : conn_(conn), given_(std::max(int(given.size()), 1)) {
    // The embedded database's derived columns of these values go in the same statement: the
    // connection's triggers then find them written and leave the rows as they are.
    QStringList columns = given;
    derived_ = derived::writtenWith(conn, table, given);
    for (const derived::WrittenColumn& d : derived_) columns << Schema::quoteIdent(d.name);
    columns_ = std::max(int(columns.size()), 1);
    head_ = QStringLiteral("INSERT INTO %1 (%2) ").arg(table, columns.join(QStringLiteral(", ")));
    if (!key.isEmpty()) tail_ = QStringLiteral(" RETURNING ") + key;
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    marks_ = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    rowsPerStatement_ = std::max(1, kValuesPerStatement / columns_);
    fullValues_ = valuesStatement(rowsPerStatement_);
    if (conn.backend() != Backend::PostgreSQL) return;

    // Each column's type, as the server's catalogue names it without its length.
    const ResultSet types = conn.query(
        QStringLiteral("SELECT a.attname, format_type(a.atttypid, NULL) FROM pg_attribute a WHERE a.attrelid "
                       "= to_regclass(?) AND a.attnum > 0 AND NOT a.attisdropped"),
        {table});
    QStringList arrays, names, picks;
    for (int c = 0; c < columns.size(); ++c) {
        QString type;
        for (int r = 0; r < types.recordCount() && type.isEmpty(); ++r)
            if (types.at(r, 0).toString() == storedName(columns[c])) type = types.at(r, 1).toString();
        if (type.isEmpty()) return;  // a column not found: multi-row INSERTs only
        elementTypes_ << type;
        arrays << QStringLiteral("CAST(? AS %1[])").arg(type);
        names << QStringLiteral("v%1").arg(c);
        picks << QStringLiteral("u.v%1").arg(c);
    }
    copyStatement_ = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, columns.join(QStringLiteral(", ")));
    // the binary form spares the server the reading of each value's text
    if (std::all_of(elementTypes_.cbegin(), elementTypes_.cend(), binaryCopyType))
        binaryStatement_ = copyStatement_ + QStringLiteral(" (FORMAT binary)");
    arrayStatement_ = head_ +
                      QStringLiteral("SELECT %1 FROM unnest(%2) WITH ORDINALITY AS u(%3, nr) ORDER BY u.nr")
                          .arg(picks.join(QStringLiteral(", ")), arrays.join(QStringLiteral(", ")),
                               names.join(QStringLiteral(", "))) +
                      tail_;
}

QString RowBatch::valuesStatement(int rows) const {
    QString sql = head_ + QStringLiteral("VALUES ");
    sql.reserve(sql.size() + rows * (marks_.size() + 2) + tail_.size());
    for (int r = 0; r < rows; ++r) {
        if (r > 0) sql += QStringLiteral(", ");
        sql += marks_;
    }
    return sql + tail_;
}

void RowBatch::add(const QVariantList& values) {
    if (values.size() != given_)
        throw DbError(QStringLiteral("A sor %1 értéket adott %2 oszlophoz.").arg(values.size()).arg(given_));
    values_ += values;
    addDerived(values);
}

void RowBatch::add(QVariantList&& values) {
    if (values.size() != given_)
        throw DbError(QStringLiteral("A sor %1 értéket adott %2 oszlophoz.").arg(values.size()).arg(given_));
    const qsizetype at = values_.size();
    for (QVariant& v : values) values_.append(std::move(v));
    if (!derived_.isEmpty()) addDerived(values_.mid(at, given_));
}

void RowBatch::addWhole(const QVariantList& values) {
    if (values.size() != columns_)
        throw DbError(
            QStringLiteral("A sor %1 értéket adott %2 oszlophoz.").arg(values.size()).arg(columns_));
    values_ += values;
}

void RowBatch::addDerived(const QVariantList& values) {
    for (const derived::WrittenColumn& d : derived_)
        values_.append(derived::valueOf(d.function, values[d.source]));
}

QVariant* RowBatch::addRow() {
    const qsizetype at = values_.size();
    values_.resize(at + columns_);
    return values_.data() + at;
}

// Each column's values of rows at..at+rows-1 as one array text; false when a value has no form there.
// The columns' texts are independent of each other: a large statement makes them side by side.
bool RowBatch::arraysOf(int at, int rows, QVariantList& params) const {
    params.clear();
    QStringList arrays(columns_);
    QString* const out = arrays.data();  // each thread writes its own columns' texts
    std::atomic<bool> ok = true;
    const auto make = [&](int from, int to) {
        for (int c = from; c < to && ok; ++c) {
            QString& a = out[c];
            a.reserve(rows * 8);
            a += QLatin1Char('{');
            for (int r = 0; r < rows; ++r) {
                if (r > 0) a += QLatin1Char(',');
                if (!appendElement(a, values_[qsizetype(at + r) * columns_ + c], elementTypes_[c])) {
                    ok = false;
                    return;
                }
            }
            a += QLatin1Char('}');
        }
    };
    const int threads = qsizetype(rows) * columns_ >= kValuesPerThread * 2
                            ? std::min<qsizetype>({QThread::idealThreadCount(), columns_,
                                                   qsizetype(rows) * columns_ / kValuesPerThread})
                            : 1;
    if (threads <= 1) {
        make(0, columns_);
    } else {
        std::vector<std::future<void>> parts;
        for (int t = 0; t < threads; ++t)
            parts.push_back(
                std::async(std::launch::async, make, columns_ * t / threads, columns_ * (t + 1) / threads));
        for (auto& p : parts) p.get();
    }
    if (!ok) return false;
    for (QString& a : arrays) params << std::move(a);
    return true;
}

namespace {
// The database numbers the rows in the order they are inserted; the returned rows need not come in
// that order, so their keys are put in order.
void addKeys(QVariantList returned, int rows, QVariantList& keys) {
    if (returned.size() != rows) throw DbError(QStringLiteral("Az új sorok kulcsai nem olvashatók vissza."));
    std::sort(returned.begin(), returned.end(),
              [](const QVariant& a, const QVariant& b) { return a.toLongLong() < b.toLongLong(); });
    keys += returned;
}
}  // namespace

RowBatch::~RowBatch() = default;

bool RowBatch::streamOpen() const {
    return open_ && open_->open();
}

void RowBatch::abandonStream() {
    open_.reset();
}

void RowBatch::finishStream() {
    if (!open_) return;
    // the stream is gone whatever the server answers
    const std::unique_ptr<ServerCopyStream> stream = std::move(open_);
    conn_.finishCopy(*stream);
}

void RowBatch::run(const QString& sql, const QVariantList& params, int rows, QVariantList& keys) {
    if (tail_.isEmpty()) {
        conn_.execute(sql, params);
        return;
    }
    const ResultSet rs = conn_.query(sql, params);
    QVariantList returned;
    returned.reserve(rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r) returned << rs.at(r, 0);
    addKeys(returned, rows, keys);
}

bool RowBatch::embeddedRows(int at, int rows) const {
    if (conn_.backend() != Backend::SQLite) return false;
    const qsizetype from = qsizetype(at) * columns_, to = qsizetype(at + rows) * columns_;
    for (qsizetype i = from; i < to; ++i)
        if (!EmbeddedStatement::bindable(values_[i])) return false;
    return true;
}

void RowBatch::runEmbedded(const QString& sql, int at, int rows, QVariantList& keys) {
    // one statement per row count, prepared at its first use and kept by the connection while
    // the transaction lasts (a batch's last, shorter chunk mostly has the same length each time)
    EmbeddedStatement* s = conn_.keptEmbedded(sql);
    if (!s) {
        std::unique_ptr<EmbeddedStatement>& own = embedded_[rows];
        if (!own) own = conn_.prepareEmbedded(sql);
        s = own.get();
    }
    QVariantList returned;
    conn_.runEmbedded(*s, sql, values_.constData() + qsizetype(at) * columns_, rows * columns_,
                      tail_.isEmpty() ? nullptr : &returned);
    if (!tail_.isEmpty()) addKeys(returned, rows, keys);
}

const QString& RowBatch::statementOf(int rows) {
    if (rows == rowsPerStatement_) return fullValues_;
    QString& sql = shorter_[rows];
    if (sql.isEmpty()) sql = valuesStatement(rows);
    return sql;
}

// Every row as a line of COPY's text form; false when a value has no form there.
bool RowBatch::copyRows(QByteArray& data) const {
    data.reserve(values_.size() * 12);
    for (qsizetype i = 0; i < values_.size(); ++i) {
        if (!appendCopyValue(data, values_[i], elementTypes_[i % columns_])) return false;
        data.append((i + 1) % columns_ == 0 ? '\n' : '\t');
    }
    return true;
}

// Every row in COPY's binary form; false when a value has no form there.
bool RowBatch::binaryRows(QByteArray& data) const {
    data.reserve(values_.size() * 16);
    char fields[2];
    qToBigEndian(qint16(columns_), fields);
    for (qsizetype i = 0; i < values_.size(); ++i) {
        if (i % columns_ == 0) data.append(fields, 2);
        if (!appendBinaryCopyValue(data, values_[i], elementTypes_[i % columns_])) return false;
    }
    return true;
}

QVariantList RowBatch::flush() {
    // the rows of a flush that fails go with it: the batch is empty again either way
    struct Emptied {
        QVariantList& values;
        ~Emptied() { values.clear(); }
    } emptied{values_};
    QVariantList keys;
    const int rows = size();
    int at = 0;
    QVariantList params;
    if (copy_ && rows > 0 && tail_.isEmpty() && !arrayStatement_.isEmpty() && (open_ || conn_.canCopy())) {
        // the binary form where every value has one, else the text; an open stream keeps its own
        QByteArray data;
        const bool open = streamOpen();
        bool binary = !binaryStatement_.isEmpty() && (!open || open_->binary()) && binaryRows(data);
        if (!binary) data.clear();
        if (binary || ((!open || !open_->binary()) && copyRows(data))) {
            const QString& sql = binary ? binaryStatement_ : copyStatement_;
            if (!stream_) {
                if (binary) {
                    data.prepend(binaryCopyHeader());
                    appendBinaryCopyEnd(data);
                }
                conn_.runCopy(sql, data, values_.constData(), values_.size());
            } else {
                if (!open) {
                    open_.reset();
                    streamedRows_ = 0;
                }
                conn_.sendCopy(open_, sql, data, values_.constData(), values_.size(), binary);
                streamedRows_ += rows;
            }
            values_.clear();
            return keys;
        }
    }
    if (rows > 0) finishStream();  // the rows below are statements of their own
    while (at < rows) {
        if (!arrayStatement_.isEmpty()) {
            const int n = std::min(kRowsPerArrayStatement, rows - at);
            if (arraysOf(at, n, params)) {
                run(arrayStatement_, params, n, keys);
                at += n;
                continue;
            }
        }
        const int n = std::min(rowsPerStatement_, rows - at);
        const QString& sql = statementOf(n);
        if (embeddedRows(at, n))
            runEmbedded(sql, at, n, keys);
        else
            run(sql, values_.mid(qsizetype(at) * columns_, qsizetype(n) * columns_), n, keys);
        at += n;
    }
    values_.clear();
    return keys;
}

}  // namespace kelvora::db

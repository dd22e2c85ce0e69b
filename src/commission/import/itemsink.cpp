#include "commission/import/itemsink.h"

#include "commission/import/itemtotalsschema.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/drivererror.h"
#include "db/rowbatch.h"
#include "db/servercopy.h"
#include "db/serverform.h"
#include "db/utf8text.h"

#include <sqlite3.h>
#include <QSqlDriver>
#include <QSqlError>
#include <string>

namespace kelvora::commission::import {

using db::utf8Into;

namespace {
constexpr int kBatch = 4000;
constexpr int kColumns = 15;

QString placeholders() {
    QStringList q;
    for (int i = 0; i < kColumns; ++i) q << QStringLiteral("?");
    return QLatin1Char('(') + q.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString insertSql(int rows) {
    QStringList values;
    for (int i = 0; i < rows; ++i) values << placeholders();
    return QStringLiteral("INSERT INTO D_BiztJutalek (%1) VALUES %2")
        .arg(itemInsertColumns(), values.join(QLatin1Char(',')));
}

QString errorOf(const QSqlQuery& q) {
    return db::driverErrorDescription(q);
}

// The embedded database keeps dates as ISO texts, which its driver would make of a QDate anyway.
QVariant dateValue(const std::optional<QDate>& d, bool asText) {
    if (!d) return QVariant(QMetaType::fromType<QDate>());
    return asText ? QVariant(d->toString(Qt::ISODate)) : QVariant(*d);
}
}  // namespace

QString itemInsertColumns() {
    return QStringLiteral(
        "ktvszam, fobiztkod, ugnev, jutalap, jutszazal, jutosszeg, ervtol, ervig, uzletkotokod, juttipus, "
        "feluljutalek, betoltes, rendszam, modozat, betoltesazon");
}

// The embedded database's own prepared statements: one of kNativeRows rows, which the items fill
// row by row, and one of a single row for the rows short of a full statement at the end and for
// finding the line of a refused statement. Texts are bound in UTF-8 from buffers that live until
// their row is bound again, so the database neither converts nor copies them.
struct ItemSink::Native {
    static constexpr int kNativeRows = 64;
    sqlite3* db = nullptr;
    sqlite3_stmt* many = nullptr;
    sqlite3_stmt* one = nullptr;
    sqlite3_stmt* stmt = nullptr;  // the statement being bound
    int offset = 0;                // its row's first value, less one
    std::string buffers[kNativeRows][kColumns + 1];
    std::string fixedTexts[kColumns + 1];
    // the items bound into the statement of many rows, and their lines
    QVector<StatementItem> items;
    QVector<qint64> lines;
    ~Native() {
        if (many) sqlite3_finalize(many);
        if (one) sqlite3_finalize(one);
    }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(db)); }
    void prepare(const QString& sql, sqlite3_stmt** s) {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, s,
                               nullptr) != SQLITE_OK)
            throw db::DbError(error());
    }
    std::string& buffer(int i) { return buffers[offset / kColumns][i]; }
    // A missing text is stored as no value, as the one-row statement and the server's copy store it.
    void text(int i, const QString& s) {
        if (s.isNull()) {
            sqlite3_bind_null(stmt, offset + i);
            return;
        }
        std::string& b = buffer(i);
        utf8Into(s, b);
        sqlite3_bind_text(stmt, offset + i, b.data(), int(b.size()), SQLITE_STATIC);
    }
    // A text that stays the same for the whole load, bound from its one buffer.
    void fixed(int i) {
        const std::string& b = fixedTexts[i];
        sqlite3_bind_text(stmt, offset + i, b.data(), int(b.size()), SQLITE_STATIC);
    }
    // Statement dates repeat from line to line: the last text of each date column is kept.
    QDate lastDate[2];
    std::string lastText[2];
    void date(int i, int slot, const std::optional<QDate>& d) {
        if (!d) {
            sqlite3_bind_null(stmt, offset + i);
            return;
        }
        if (*d != lastDate[slot] || lastText[slot].empty()) {
            lastDate[slot] = *d;
            utf8Into(d->toString(Qt::ISODate), lastText[slot]);
        }
        std::string& b = buffer(i);
        b = lastText[slot];
        sqlite3_bind_text(stmt, offset + i, b.data(), int(b.size()), SQLITE_STATIC);
    }
    // Binds the item as the row at `row` of the statement `s`.
    void bind(sqlite3_stmt* s, int row, const StatementItem& item, qint64 loadId) {
        stmt = s;
        offset = row * kColumns;
        text(1, item.ktvszam);
        fixed(2);
        text(3, item.ugnev);
        sqlite3_bind_double(stmt, offset + 4, item.jutalap);
        sqlite3_bind_double(stmt, offset + 5, item.jutszazal);
        sqlite3_bind_double(stmt, offset + 6, item.jutosszeg);
        date(7, 0, item.ervtol);
        date(8, 1, item.ervig);
        text(9, item.uzletkotokod);
        text(10, item.juttipus);
        text(11, item.feluljutalek);
        fixed(12);
        text(13, item.rendszam);
        text(14, item.modozat);
        sqlite3_bind_int64(stmt, offset + 15, loadId);
    }
};

ItemSink::ItemSink(db::Connection& conn, const QString& insurerCode, const QDate& loadDate, qint64 loadId)
    : conn_(conn), insurerCode_(insurerCode), loadDate_(loadDate), loadId_(loadId) {
    loadDateValue_ = dateValue(loadDate, conn.backend() == db::Backend::SQLite);
    // the summary's totals take the sink's items at its flush, from what it was given
    totals_ = std::make_unique<LoadedItemTotals>(conn.backend(), insurerCode_, loadDateValue_);
    leftToSink_ = std::make_unique<ItemsLeftToWriter>(conn);
    if (conn.backend() == db::Backend::SQLite) {
        const QVariant h = conn.database().driver()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) {
            native_ = std::make_unique<Native>();
            native_->db = *static_cast<sqlite3* const*>(h.constData());
            native_->prepare(insertSql(Native::kNativeRows), &native_->many);
            native_->prepare(insertSql(1), &native_->one);
            utf8Into(insurerCode_, native_->fixedTexts[2]);
            utf8Into(loadDateValue_.toString(), native_->fixedTexts[12]);
            native_->items.reserve(Native::kNativeRows);
            native_->lines.reserve(Native::kNativeRows);
            return;
        }
    }
    batch_ = std::make_unique<db::RowBatch>(conn, QStringLiteral("D_BiztJutalek"),
                                            itemInsertColumns().split(QStringLiteral(", ")));
    batch_->streamServerCopy();
    single_ = std::make_unique<QSqlQuery>(conn.database());
    if (!single_->prepare(insertSql(1))) throw db::DbError(errorOf(*single_));
}

ItemSink::~ItemSink() = default;

void ItemSink::bindRow(QSqlQuery& q, int offset, const StatementItem& it) {
    int i = offset;
    q.bindValue(i++, it.ktvszam);
    q.bindValue(i++, insurerCode_);
    q.bindValue(i++, it.ugnev);
    q.bindValue(i++, it.jutalap);
    q.bindValue(i++, it.jutszazal);
    // the amount's digits as the server's copy sends them, which the summary's totals are made of
    const db::ServerForm amount = db::serverFormOf(QVariant(it.jutosszeg), QStringLiteral("numeric"));
    q.bindValue(i++, conn_.backend() == db::Backend::PostgreSQL && amount.kind == db::ServerForm::Digits
                         ? QVariant(QString::fromLatin1(amount.digits, amount.length))
                         : QVariant(it.jutosszeg));
    const bool asText = conn_.backend() == db::Backend::SQLite;
    q.bindValue(i++, dateValue(it.ervtol, asText));
    q.bindValue(i++, dateValue(it.ervig, asText));
    q.bindValue(i++, it.uzletkotokod);
    q.bindValue(i++, it.juttipus);
    q.bindValue(i++, it.feluljutalek);
    q.bindValue(i++, loadDateValue_);
    q.bindValue(i++, it.rendszam);
    q.bindValue(i++, it.modozat);
    q.bindValue(i++, loadId_);
}

void ItemSink::runSingle(const StatementItem& item, qint64 line) {
    bindRow(*single_, 0, item);
    if (!single_->exec()) throw SinkError{line, errorOf(*single_)};
    ++stored_;
}

// One row by the embedded database's statement of one row.
void ItemSink::runNativeSingle(const StatementItem& item, qint64 line) {
    Native& n = *native_;
    sqlite3_reset(n.one);
    n.bind(n.one, 0, item, loadId_);
    if (sqlite3_step(n.one) != SQLITE_DONE) throw SinkError{line, n.error()};
    ++stored_;
}

// The rows bound into the embedded database's statement of many rows, stored by it when they
// fill it, else (the load's last rows) one by one. A refused statement stores none of its rows:
// they go again one by one, so that the refusal names its line.
void ItemSink::runNative(bool full) {
    Native& n = *native_;
    if (full) {
        const int done = sqlite3_step(n.many);
        sqlite3_reset(n.many);
        if (done == SQLITE_DONE) {
            stored_ += n.items.size();
            n.items.clear();
            n.lines.clear();
            return;
        }
    }
    const auto items = std::move(n.items);
    const auto lines = std::move(n.lines);
    n.items.clear();
    n.lines.clear();
    for (int r = 0; r < items.size(); ++r) runNativeSingle(items[r], lines[r]);
}

void ItemSink::add(const StatementItem& item, qint64 line) {
    add(StatementItem(item), line);
}

void ItemSink::add(StatementItem&& item, qint64 line) {
    totals_->add(item);
    if (native_) {
        Native& n = *native_;
        n.bind(n.many, int(n.items.size()), item, loadId_);
        n.items.append(std::move(item));
        n.lines.append(line);
        if (n.items.size() == Native::kNativeRows) runNative(true);
        return;
    }
    queued_.append(std::move(item));
    lines_.append(line);
    if (queued_.size() == kBatch) send();
}

void ItemSink::flush() {
    if (native_) runNative(false);
    send();
    endStream();
    leftToSink_->end();
    totals_->addToKeptTotals(conn_);
}

namespace {
const QString kStreamSavepoint = QStringLiteral("kelvora_stream");
}

// A refused stream: its rows are taken back, and the refused row's statement line named.
void ItemSink::refused(const db::CopyRefused& e) {
    conn_.execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + kStreamSavepoint);
    conn_.execute(QStringLiteral("RELEASE SAVEPOINT ") + kStreamSavepoint);
    const qint64 line = e.line >= 1 && e.line <= streamedLines_.size() ? streamedLines_[e.line - 1] : 0;
    streamedLines_.clear();
    throw SinkError{line, e.description()};
}

void ItemSink::abandon() {
    // the triggers take this connection's writes again; the server's mark goes with the rollback
    leftToSink_.reset();
    if (native_) {
        native_->items.clear();
        native_->lines.clear();
    }
    queued_.clear();
    lines_.clear();
    if (!batch_ || !batch_->streamOpen()) return;
    batch_->abandonStream();
    streamedLines_.clear();
    conn_.execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + kStreamSavepoint);
    conn_.execute(QStringLiteral("RELEASE SAVEPOINT ") + kStreamSavepoint);
}

// The server's answer to the stream.
void ItemSink::endStream() {
    if (!batch_ || !batch_->streamOpen()) return;
    try {
        batch_->finishStream();
    } catch (const db::CopyRefused& e) {
        refused(e);
    }
    conn_.execute(QStringLiteral("RELEASE SAVEPOINT ") + kStreamSavepoint);
    stored_ += streamedLines_.size();
    streamedLines_.clear();
}

void ItemSink::send() {
    if (queued_.isEmpty()) return;
    // The stream's rows stand or fall together under a savepoint of their own, taken before the
    // stream opens.
    if (!batch_->streamOpen()) conn_.execute(QStringLiteral("SAVEPOINT ") + kStreamSavepoint);
    const QVariant insurer(insurerCode_), loadId(loadId_);
    // a null text goes as a null value, as the one-row statement binds it
    const auto text = [](const QString& s) { return s.isNull() ? QVariant() : QVariant(s); };
    QVariantList row(kColumns);
    for (const StatementItem& it : queued_) {
        row[0] = text(it.ktvszam);
        row[1] = insurer;
        row[2] = text(it.ugnev);
        row[3] = it.jutalap;
        row[4] = it.jutszazal;
        row[5] = it.jutosszeg;
        row[6] = dateValue(it.ervtol, false);
        row[7] = dateValue(it.ervig, false);
        row[8] = text(it.uzletkotokod);
        row[9] = text(it.juttipus);
        row[10] = text(it.feluljutalek);
        row[11] = loadDateValue_;
        row[12] = text(it.rendszam);
        row[13] = text(it.modozat);
        row[14] = loadId;
        batch_->add(row);
    }
    bool written = true;
    try {
        batch_->flush();
    } catch (const db::CopyRefused& e) {
        // the stream, ended before rows that COPY cannot carry, was refused
        queued_.clear();
        lines_.clear();
        refused(e);
    } catch (const db::DbError&) {
        written = false;
    }
    if (batch_->streamOpen()) {
        streamedLines_ += lines_;
        queued_.clear();
        lines_.clear();
        return;
    }
    // The rows went by statements, after the stream's rows were accepted.
    if (written) {
        conn_.execute(QStringLiteral("RELEASE SAVEPOINT ") + kStreamSavepoint);
        stored_ += streamedLines_.size() + queued_.size();
        streamedLines_.clear();
        queued_.clear();
        lines_.clear();
        return;
    }
    // Refused: they go again row by row, so that the refusal names its line. The stream's rows,
    // taken back with them, make the load fail even where each row alone would stand.
    conn_.execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + kStreamSavepoint);
    conn_.execute(QStringLiteral("RELEASE SAVEPOINT ") + kStreamSavepoint);
    const bool streamLost = !streamedLines_.isEmpty();
    streamedLines_.clear();
    const auto rows = std::move(queued_);
    const auto lines = std::move(lines_);
    queued_.clear();
    lines_.clear();
    for (int r = 0; r < rows.size(); ++r) runSingle(rows[r], lines[r]);
    if (streamLost) throw SinkError{lines.value(0), QStringLiteral("A tételek nem tárolhatók.")};
}
}  // namespace kelvora::commission::import

#include "commission/import/itemsink.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/drivererror.h"

#include <sqlite3.h>
#include <QSqlDriver>
#include <QSqlError>

namespace kelvora::commission::import {

namespace {
constexpr int kBatch = 64;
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

// The embedded database's own prepared statement.
struct ItemSink::Native {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    ~Native() {
        if (stmt) sqlite3_finalize(stmt);
    }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(db)); }
    void text(int i, const QString& s) {
        sqlite3_bind_text16(stmt, i, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
    }
    // Statement dates repeat from line to line: the last text of each date column is kept.
    QDate lastDate[2];
    QString lastText[2];
    void date(int i, int slot, const std::optional<QDate>& d) {
        if (!d) {
            sqlite3_bind_null(stmt, i);
            return;
        }
        if (*d != lastDate[slot]) {
            lastDate[slot] = *d;
            lastText[slot] = d->toString(Qt::ISODate);
        }
        text(i, lastText[slot]);
    }
};

ItemSink::ItemSink(db::Connection& conn, const QString& insurerCode, const QDate& loadDate, qint64 loadId)
    : conn_(conn), insurerCode_(insurerCode), loadDate_(loadDate), loadId_(loadId) {
    loadDateValue_ = dateValue(loadDate, conn.backend() == db::Backend::SQLite);
    if (conn.backend() == db::Backend::SQLite) {
        const QVariant h = conn.database().driver()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) {
            native_ = std::make_unique<Native>();
            native_->db = *static_cast<sqlite3* const*>(h.constData());
            const QByteArray sql = insertSql(1).toUtf8();
            if (sqlite3_prepare_v2(native_->db, sql.constData(), int(sql.size()), &native_->stmt, nullptr) !=
                SQLITE_OK)
                throw db::DbError(native_->error());
            return;
        }
    }
    batch_ = std::make_unique<QSqlQuery>(conn.database());
    single_ = std::make_unique<QSqlQuery>(conn.database());
    if (!batch_->prepare(insertSql(kBatch))) throw db::DbError(errorOf(*batch_));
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
    q.bindValue(i++, it.jutosszeg);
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

void ItemSink::add(const StatementItem& item, qint64 line) {
    if (native_) {
        Native& n = *native_;
        sqlite3_reset(n.stmt);
        n.text(1, item.ktvszam);
        n.text(2, insurerCode_);
        n.text(3, item.ugnev);
        sqlite3_bind_double(n.stmt, 4, item.jutalap);
        sqlite3_bind_double(n.stmt, 5, item.jutszazal);
        sqlite3_bind_double(n.stmt, 6, item.jutosszeg);
        n.date(7, 0, item.ervtol);
        n.date(8, 1, item.ervig);
        n.text(9, item.uzletkotokod);
        n.text(10, item.juttipus);
        n.text(11, item.feluljutalek);
        n.text(12, loadDateValue_.toString());
        n.text(13, item.rendszam);
        n.text(14, item.modozat);
        sqlite3_bind_int64(n.stmt, 15, loadId_);
        if (sqlite3_step(n.stmt) != SQLITE_DONE) throw SinkError{line, n.error()};
        ++stored_;
        return;
    }
    queued_.append(item);
    lines_.append(line);
    if (queued_.size() == kBatch) flush();
}

void ItemSink::flush() {
    if (queued_.isEmpty()) return;
    if (queued_.size() == kBatch) {
        // A savepoint lets a refused batch be taken back and retried row by row.
        const QString sp = QStringLiteral("kelvora_batch");
        conn_.execute(QStringLiteral("SAVEPOINT ") + sp);
        for (int r = 0; r < kBatch; ++r) bindRow(*batch_, r * kColumns, queued_[r]);
        if (batch_->exec()) {
            conn_.execute(QStringLiteral("RELEASE SAVEPOINT ") + sp);
            stored_ += kBatch;
            queued_.clear();
            lines_.clear();
            return;
        }
        conn_.execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + sp);
        conn_.execute(QStringLiteral("RELEASE SAVEPOINT ") + sp);
    }
    for (int r = 0; r < queued_.size(); ++r) runSingle(queued_[r], lines_[r]);
    queued_.clear();
    lines_.clear();
}

}  // namespace kelvora::commission::import

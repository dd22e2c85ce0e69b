#include "commission/import/itemsink.h"

#include "db/connection.h"
#include "db/dberror.h"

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
    const QSqlError e = q.lastError();
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

QVariant dateOrNull(const std::optional<QDate>& d) {
    return d ? QVariant(*d) : QVariant(QMetaType::fromType<QDate>());
}
}  // namespace

QString itemInsertColumns() {
    return QStringLiteral(
        "ktvszam, fobiztkod, ugnev, jutalap, jutszazal, jutosszeg, ervtol, ervig, uzletkotokod, juttipus, "
        "feluljutalek, betoltes, rendszam, modozat, betoltesazon");
}

ItemSink::ItemSink(db::Connection& conn, const QString& insurerCode, const QDate& loadDate,
                   const QString& loadId)
    : conn_(conn), insurerCode_(insurerCode), loadDate_(loadDate), loadId_(loadId) {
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
    q.bindValue(i++, dateOrNull(it.ervtol));
    q.bindValue(i++, dateOrNull(it.ervig));
    q.bindValue(i++, it.uzletkotokod);
    q.bindValue(i++, it.juttipus);
    q.bindValue(i++, it.feluljutalek);
    q.bindValue(i++, loadDate_);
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

#include "payments/bank/ledgerexport.h"

#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "payments/bank/bankjobs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringEncoder>
#include <algorithm>
#include <cmath>

namespace kelvora::payments {

namespace {

const QString kBankBase = QStringLiteral("FokonyviFeladas");
const QString kInvoiceBase = QStringLiteral("FokonyviFeladasSzamlak");

QString fileName(const QString& base, int n) {
    return QDir(KimenetiMappa()).absoluteFilePath(QStringLiteral("%1%2.txt").arg(base).arg(n));
}

// The highest number of the base's files in the folder, -1 when there is none.
int highestFileNumber(const QString& base) {
    const QRegularExpression re(QStringLiteral("^%1(\\d+)\\.txt$").arg(QRegularExpression::escape(base)),
                                QRegularExpression::CaseInsensitiveOption);
    int highest = -1;
    for (const QString& f : QDir(KimenetiMappa()).entryList(QDir::Files)) {
        const QRegularExpressionMatch m = re.match(f);
        if (m.hasMatch()) highest = std::max(highest, m.captured(1).toInt());
    }
    return highest;
}

// The whole file's text, encoded for the accounting program.
QByteArray encoded(const QStringList& lines) {
    QStringEncoder enc("windows-1250");
    QString all;
    for (const QString& l : lines) all += l + QStringLiteral("\r\n");
    return enc.encode(all);
}

// Writes the file under a temporary name beside its final one; the caller gives it its name.
QString writeTemporary(const QString& finalPath, const QByteArray& bytes) {
    const QString temp = finalPath + QStringLiteral(".tmp");
    QFile::remove(temp);
    QFile f(temp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(bytes) != bytes.size() || !f.flush()) {
        const QString why = f.errorString();
        f.close();
        QFile::remove(temp);
        throw db::DbError(
            QStringLiteral("A fájl nem írható: %1 (%2)").arg(QDir::toNativeSeparators(temp), why));
    }
    f.close();
    return temp;
}

void giveName(const QString& temp, const QString& finalPath) {
    if (!QFile::rename(temp, finalPath)) {
        QFile::remove(temp);
        throw db::DbError(
            QStringLiteral("A fájl nem hozható létre: %1").arg(QDir::toNativeSeparators(finalPath)));
    }
}

struct Bounds {
    QString sql;
    QVariantList values;
};

Bounds dateBounds(const LedgerRequest& r) {
    Bounds b;
    if (const auto d = legacy::parseDate(r.from.trimmed()); d && !r.from.trimmed().isEmpty()) {
        b.sql += QStringLiteral(" AND datum >= ?");
        b.values << *d;
    }
    if (const auto d = legacy::parseDate(r.to.trimmed()); d && !r.to.trimmed().isEmpty()) {
        b.sql += QStringLiteral(" AND datum <= ?");
        b.values << *d;
    }
    return b;
}

// Stamps the exported items in one statement by the export's own selection; the items stamped must
// be exactly those written, else another workstation stamped or added items meanwhile and nothing
// is stamped.
void stampItems(db::Connection& conn, const LedgerRequest& r, int number, QVector<qint64> written) {
    const Bounds b = dateBounds(r);
    QVariantList values{number};
    values << b.values << r.account;
    const db::ResultSet stamped = conn.query(
        QStringLiteral(
            "UPDATE D_BankSzamlaDijszedeshez SET FOKKONYV_AZON = ? WHERE FOKKONYV_AZON IS NULL AND ID "
            "IN (SELECT id FROM D_BriselKonyvelesiFajl WHERE FOKKONYV_AZON IS NULL") +
            b.sql + QStringLiteral(" AND bankszla_id = ?) RETURNING ID"),
        values);
    QVector<qint64> got;
    got.reserve(stamped.recordCount());
    for (int i = 0; i < stamped.recordCount(); ++i) got << stamped.at(i, 0).toLongLong();
    std::sort(got.begin(), got.end());
    std::sort(written.begin(), written.end());
    if (got != written) throw db::DbError(db::claimLostText());
}

QString doneText(const QString& base, int n) {
    return QStringLiteral("Feldolgozás sikerült! (%1%2.txt létrehozva)").arg(base).arg(n);
}

}  // namespace

QString ledgerValue(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.metaType().id()) {
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("yyyy.MM.dd."));
        case QMetaType::QDateTime:
            return v.toDateTime().toString(QStringLiteral("yyyy.MM.dd. hh:mm"));
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            if (std::floor(d) == d && std::abs(d) < 1e15) return QString::number(qint64(d));
            return legacy::generalText(d);
        }
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Short:
            return QString::number(v.toLongLong());
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        default:
            return v.toString();
    }
}

QStringList ledgerHeader(const QDateTime& at, const QString& firm, const QString& user) {
    auto line = [](const char* key, const QString& value) {
        return QString::fromLatin1(key).leftJustified(14, QLatin1Char(' ')) + value;
    };
    return {line("^programname", QStringLiteral("Kontir 2000 Win32")),
            line("^version", QStringLiteral("2.0")),
            line("^codepage", QStringLiteral("W")),
            line("^date", at.date().toString(QStringLiteral("yyyy.MM.dd."))),
            line("^time", at.time().toString(QStringLiteral("hh:mm"))),
            line("^firmname", firm),
            line("^user", user)};
}

QStringList ledgerRecord(const db::ResultSet& rows, int row, int written, int type, int sequence,
                         int number) {
    QStringList out = {QStringLiteral("^startrecord"), QStringLiteral("^type  %1").arg(type),
                       QStringLiteral("^field sorszam   %1").arg(sequence)};
    for (int c = 0; c < written; ++c) {
        const QString name = rows.fieldName(c);
        const QString value = type == 5 && name.compare(QLatin1String("s35"), Qt::CaseInsensitive) == 0
                                  ? QString::number(number)
                                  : ledgerValue(rows.at(row, c));
        out << (QStringLiteral("^field ") + name).leftJustified(17, QLatin1Char(' ')) + value;
    }
    if (type == 5) out << QStringLiteral("^field hivjell   PB");
    out << QStringLiteral("^endrecord");
    return out;
}

LedgerOutcome exportBankItems(db::Connection& conn, const LedgerRequest& r,
                              const OverwriteQuestion& overwrite) {
    db::JobTransaction tx(conn, kLedgerJob);
    db::ResultSet rows;
    if (r.again) {
        rows = conn.query(
            QStringLiteral("SELECT * FROM D_BriselKonyvelesiFajl WHERE FOKKONYV_AZON = ? ORDER BY datum, id"),
            {*r.again});
    } else {
        const Bounds b = dateBounds(r);
        QVariantList values = b.values;
        values << r.account;
        rows = conn.query(QStringLiteral("SELECT * FROM D_BriselKonyvelesiFajl WHERE FOKKONYV_AZON IS NULL") +
                              b.sql + QStringLiteral(" AND bankszla_id = ? ORDER BY datum, id"),
                          values);
    }
    if (rows.recordCount() == 0) return {r.emptyText, {}, -1, 0};

    int number = 0;
    if (r.again) {
        number = *r.again;
    } else {
        const QVariant stamp =
            conn.scalar(QStringLiteral("SELECT MAX(FOKKONYV_AZON) FROM D_BankSzamlaDijszedeshez"));
        number = std::max(stamp.isNull() ? 0 : stamp.toInt() + 1, highestFileNumber(kBankBase) + 1);
    }
    const QString path = fileName(kBankBase, number);
    if (r.again && QFile::exists(path)) {
        const bool yes = overwrite
                             ? overwrite(r.title)
                             : askYesNo(QStringLiteral("Már létezik az állomány felülírhatom?"), r.title);
        if (!yes) return {{}, {}, -1, 0};
    }

    const int written = rows.fieldCount() - 4;
    const int idColumn = rows.fieldIndex(QStringLiteral("id"));
    const int accountColumn = rows.fieldIndex(QStringLiteral("Bankszla_id"));
    QStringList lines = ledgerHeader(QDateTime::currentDateTime(), r.firm, r.user);
    QVector<qint64> items;
    items.reserve(rows.recordCount());
    for (int i = 0; i < rows.recordCount(); ++i) {
        const int type = rows.at(i, accountColumn).toLongLong() == 1 ? 2 : 1;
        lines << ledgerRecord(rows, i, written, type, i + 1, number);
        items << rows.at(i, idColumn).toLongLong();
    }
    const QString temp = writeTemporary(path, encoded(lines));
    try {
        if (!r.again) stampItems(conn, r, number, items);
        if (r.again) QFile::remove(path);
        giveName(temp, path);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    try {
        tx.commit();
    } catch (...) {
        if (!r.again) QFile::remove(path);
        throw;
    }
    return {doneText(kBankBase, number), path, number, rows.recordCount()};
}

LedgerOutcome exportInvoices(db::Connection& conn, const LedgerRequest& r) {
    const Bounds b = dateBounds(r);
    QVariantList values = b.values;
    values << r.account;
    const QString where = QStringLiteral(" WHERE FOKKONYV_AZON IS NULL") + b.sql +
                          QStringLiteral(" AND bankszla_id = ? ORDER BY datum");
    const db::ResultSet invoices =
        conn.query(QStringLiteral("SELECT * FROM D_BriselKonyvelesiFajl_szamlak") + where, values);
    if (invoices.recordCount() == 0) return {r.emptyText, {}, -1, 0};
    const db::ResultSet counters =
        conn.query(QStringLiteral("SELECT * FROM D_BriselKonyvelesiFajl_szamlak_ellentetel") + where, values);
    const int written = invoices.fieldCount() - 3;
    db::JobTransaction tx(conn, kLedgerJob);
    const int number = highestFileNumber(kInvoiceBase) + 1;
    QStringList lines = ledgerHeader(QDateTime::currentDateTime(), r.firm, r.user);
    int sequence = 0;
    for (int i = 0; i < invoices.recordCount(); ++i)
        lines << ledgerRecord(invoices, i, written, 3, ++sequence, number);
    for (int i = 0; i < counters.recordCount(); ++i)
        lines << ledgerRecord(counters, i, written, 5, ++sequence, number);
    const QString path = fileName(kInvoiceBase, number);
    giveName(writeTemporary(path, encoded(lines)), path);
    tx.commit();
    return {doneText(kInvoiceBase, number), path, number, sequence};
}

AgainNumber againNumber(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return {};
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < 0)
        return {false, std::nullopt, QStringLiteral("Az állomány száma csak egész szám lehet!")};
    return {true, n, std::nullopt};
}

}  // namespace kelvora::payments

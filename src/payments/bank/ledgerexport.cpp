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
#include <cstdio>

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
    qsizetype size = 0;
    for (const QString& l : lines) size += l.size() + 2;
    QString all;
    all.reserve(size);
    for (const QString& l : lines) {
        all += l;
        all += QLatin1String("\r\n");
    }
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

// Stamps the exported items that are still unstamped; all of them or, when another workstation
// stamped one meanwhile, none. PostgreSQL takes every key in one array and one statement.
void stampItems(db::Connection& conn, int number, const QVector<qint64>& items) {
    if (conn.backend() != db::Backend::PostgreSQL) {
        db::claimAll(
            conn,
            QStringLiteral("UPDATE D_BankSzamlaDijszedeshez SET FOKKONYV_AZON = ? WHERE FOKKONYV_AZON IS "
                           "NULL AND %1"),
            QStringLiteral("ID"), items, {number});
        return;
    }
    QString array;
    array.reserve(items.size() * 8 + 2);
    array += QLatin1Char('{');
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0) array += QLatin1Char(',');
        array += QString::number(items[i]);
    }
    array += QLatin1Char('}');
    const int stamped = conn.execute(
        QStringLiteral(
            "UPDATE D_BankSzamlaDijszedeshez T SET FOKKONYV_AZON = ? FROM (SELECT unnest(CAST(? AS "
            "BIGINT[])) AS k) K WHERE T.ID = K.k AND T.FOKKONYV_AZON IS NULL"),
        {number, array});
    if (stamped != items.size()) throw db::DbError(db::claimLostText());
}

QString doneText(const QString& base, int n) {
    return QStringLiteral("Feldolgozás sikerült! (%1%2.txt létrehozva)").arg(base).arg(n);
}

}  // namespace

QString ledgerValue(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.metaType().id()) {
        case QMetaType::QDate: {
            const QDate d = v.toDate();
            char text[24];
            std::snprintf(text, sizeof text, "%04d.%02d.%02d.", d.year(), d.month(), d.day());
            return QString::fromLatin1(text);
        }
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

namespace {

// The field lines' beginnings, "^field name" padded, of the written columns.
QStringList fieldPrefixes(const db::ResultSet& rows, int written) {
    QStringList out;
    for (int c = 0; c < written; ++c)
        out << (QStringLiteral("^field ") + rows.fieldName(c)).leftJustified(17, QLatin1Char(' '));
    return out;
}

// Appends one record's lines, each ended by CR LF.
void appendRecord(QString& out, const db::ResultSet& rows, const QStringList& prefixes, int row, int type,
                  int sequence, int number) {
    const QLatin1String end("\r\n");
    out += QLatin1String("^startrecord\r\n^type  ");
    out += QString::number(type);
    out += end;
    out += QLatin1String("^field sorszam   ");
    out += QString::number(sequence);
    out += end;
    for (int c = 0; c < prefixes.size(); ++c) {
        out += prefixes[c];
        if (type == 5 && rows.fieldName(c).compare(QLatin1String("s35"), Qt::CaseInsensitive) == 0)
            out += QString::number(number);
        else
            out += ledgerValue(rows.at(row, c));
        out += end;
    }
    if (type == 5) out += QLatin1String("^field hivjell   PB\r\n");
    out += QLatin1String("^endrecord\r\n");
}

QString headerText(const QStringList& header) {
    QString out;
    for (const QString& l : header) {
        out += l;
        out += QLatin1String("\r\n");
    }
    return out;
}

}  // namespace

QStringList ledgerRecord(const db::ResultSet& rows, int row, int written, int type, int sequence,
                         int number) {
    QString text;
    appendRecord(text, rows, fieldPrefixes(rows, written), row, type, sequence, number);
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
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
    // the file's text, encoded a thousand records at a time
    QStringEncoder enc("windows-1250");
    QByteArray bytes = enc.encode(headerText(ledgerHeader(QDateTime::currentDateTime(), r.firm, r.user)));
    QVector<qint64> items;
    items.reserve(rows.recordCount());
    const QStringList prefixes = fieldPrefixes(rows, written);
    bytes.reserve(bytes.size() + qsizetype(rows.recordCount()) * (prefixes.size() * 24 + 64));
    QString chunk;
    for (int i = 0; i < rows.recordCount(); ++i) {
        const int type = rows.at(i, accountColumn).toLongLong() == 1 ? 2 : 1;
        appendRecord(chunk, rows, prefixes, i, type, i + 1, number);
        items << rows.at(i, idColumn).toLongLong();
        if (i % 1000 == 999 || i + 1 == rows.recordCount()) {
            bytes += enc.encode(chunk);
            chunk.resize(0);
        }
    }
    const QString temp = writeTemporary(path, bytes);
    try {
        if (!r.again) stampItems(conn, number, items);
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

/*
 * Turns export rows into the lines of a ledger file and puts that file on disk together with the
 * marks on its rows. appendLedgerRecord builds the record text from the prefixes of
 * ledgerFieldPrefixes and the values of ledgerValue; ledgerBytes encodes plain lines.
 * storeLedgerFile then runs the order everything depends on: temporary file, stamp, rename,
 * commit. File numbers are read from the output folder at each call, so nothing is remembered
 * between exports.
 */
#include "common/invoicing/ledgerfile.h"

#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "db/claim.h"
#include "db/dberror.h"
#include "db/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringEncoder>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelvora::invoicing {

QString ledgerFilePath(const QString& base, int n) {
    return QDir(KimenetiMappa()).absoluteFilePath(QStringLiteral("%1%2.txt").arg(base).arg(n));
}

int highestLedgerFileNumber(const QString& base) {
    // The base is escaped so that its own characters match literally, and the anchors demand the
    // whole name: for the base "fk", "fk12.txt" gives 12 while "fk12.txt.tmp" does not match.
    const QRegularExpression re(QStringLiteral("^%1(\\d+)\\.txt$").arg(QRegularExpression::escape(base)),
                                QRegularExpression::CaseInsensitiveOption);
    int highest = -1;
    for (const QString& f : QDir(KimenetiMappa()).entryList(QDir::Files)) {
        const QRegularExpressionMatch m = re.match(f);
        // The numbers are compared as integers, since the folder's name order would put 10 before
        // 9.
        if (m.hasMatch()) highest = std::max(highest, m.captured(1).toInt());
    }
    return highest;
}

int freeLedgerFileNumber(const QString& base) {
    // Gaps are filled: with files 0, 1 and 3 present this gives 2, where highestLedgerFileNumber
    // gives 3. The number is not reserved, so another export can take it before the rename.
    int n = 0;
    while (QFileInfo::exists(ledgerFilePath(base, n))) ++n;
    return n;
}

QByteArray ledgerBytes(const QStringList& lines) {
    QStringEncoder enc("windows-1250");
    qsizetype size = 0;
    // The two extra characters are the CR LF, so the text grows without being reallocated.
    for (const QString& l : lines) size += l.size() + 2;
    QString all;
    all.reserve(size);
    for (const QString& l : lines) {
        all += l;
        all += QLatin1String("\r\n");
    }
    return enc.encode(all);
}

QString writeLedgerTemporary(const QString& finalPath, const QByteArray& bytes) {
    const QString temp = finalPath + QStringLiteral(".tmp");
    // A leftover of an interrupted export has to go first, because NewOnly refuses to open a file
    // that exists.
    QFile::remove(temp);
    QFile f(temp);
    if (!openPrivateFile(f, QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(bytes) != bytes.size() ||
        !f.flush()) {
        // The reason is fetched before close(), which clears the error text; the file is closed
        // before its removal because Windows does not delete a file that is open here.
        const QString why = f.errorString();
        f.close();
        QFile::remove(temp);
        throw db::DbError(
            QStringLiteral("A fájl nem írható: %1 (%2)").arg(QDir::toNativeSeparators(temp), why));
    }
    f.close();
    return temp;
}

void giveLedgerName(const QString& temp, const QString& finalPath) {
    // QFile::rename does not overwrite: it fails when the final name is taken, so a replacing
    // caller must remove the old file beforehand.
    if (!QFile::rename(temp, finalPath)) {
        QFile::remove(temp);
        throw db::DbError(
            QStringLiteral("A fájl nem hozható létre: %1").arg(QDir::toNativeSeparators(finalPath)));
    }
}

void storeLedgerFile(db::JobTransaction& job, const QString& path, const QByteArray& bytes,
                     const std::function<void()>& stamp, bool replacing) {
    const QString temp = writeLedgerTemporary(path, bytes);
    try {
        // The stamp runs while the final name is still untouched, so an exception from it costs
        // only the temporary file.
        if (stamp) stamp();
        if (replacing) QFile::remove(path);
        giveLedgerName(temp, path);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    try {
        // The commit comes last, so the marks become permanent only once the file bears its final
        // name.
        job.commit();
    } catch (...) {
        if (!replacing) QFile::remove(path);
        throw;
    }
}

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
            // Whole numbers go through qint64 to avoid exponent form: 1234567.0 gives "1234567",
            // while 12.5 goes on to generalText. The bound keeps the cast in range and also turns
            // infinity away.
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
        // Padding to 14 lines the values up: "^date" gets nine blanks, "^programname" two.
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

QStringList ledgerFieldPrefixes(const db::ResultSet& rows, int written) {
    QStringList out;
    for (int c = 0; c < written; ++c)
        out << (QStringLiteral("^field ") + rows.fieldName(c)).leftJustified(17, QLatin1Char(' '));
    return out;
}

void appendLedgerRecord(QString& out, const db::ResultSet& rows, const QStringList& prefixes, int row,
                        int type, int sequence, int number) {
    const QLatin1String end("\r\n");
    out += QLatin1String("^startrecord\r\n^type  ");
    out += QString::number(type);
    out += end;
    out += QLatin1String("^field sorszam   ");
    out += QString::number(sequence);
    out += end;
    // Prefix c belongs to column c, so the prefixes must come from the same result set; their
    // count decides how many columns are written.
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

QStringList ledgerRecord(const db::ResultSet& rows, int row, int written, int type, int sequence,
                         int number) {
    QString text;
    appendLedgerRecord(text, rows, ledgerFieldPrefixes(rows, written), row, type, sequence, number);
    // The last CR LF is cut off, otherwise the split would add an empty line at the end.
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

QString ledgerDoneText(const QString& base, int n) {
    return QStringLiteral("Feldolgozás sikerült! (%1%2.txt létrehozva)").arg(base).arg(n);
}

}  // namespace kelvora::invoicing

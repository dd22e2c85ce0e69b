#include "db/transactionform.h"

#include "db/dberror.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>
#include <QtGlobal>
#include <atomic>

namespace kelvora::db {

namespace {
std::atomic<bool> strict{false};
std::atomic<int> letThrough{0};

struct Noted {
    QMutex mutex;
    QSet<QString> warned;
};
Noted& noted() {
    static Noted n;
    return n;
}

QStringView firstWord(QStringView sql) {
    qsizetype from = 0;
    while (from < sql.size() && (sql[from].isSpace() || sql[from] == QLatin1Char('('))) ++from;
    qsizetype to = from;
    while (to < sql.size() && sql[to].isLetter()) ++to;
    return sql.mid(from, to - from);
}

bool isWord(QStringView word, const char* w) {
    return word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

// A read that locks the rows it reads (on the embedded database the dialect writes the clause as a
// comment: its IMMEDIATE begin holds the write lock already), or takes a transaction's advisory lock.
bool locksRows(const QString& sql) {
    static const QRegularExpression lock(
        QStringLiteral("\\bFOR\\s+(?:NO\\s+KEY\\s+)?UPDATE\\b|\\bFOR\\s+(?:KEY\\s+)?SHARE\\b|"
                       "\\bpg_advisory_xact_lock(?:_shared)?\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    return lock.match(sql).hasMatch();
}

// A WITH whose parts write (PostgreSQL's data-modifying common table expressions).
bool withWrites(const QString& sql) {
    static const QRegularExpression write(
        QStringLiteral(
            "\\bINSERT\\s+INTO\\b|\\bDELETE\\s+FROM\\b|\\bUPDATE\\s+\\S+\\s+(?:AS\\s+\\S+\\s+)?SET\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return write.match(sql).hasMatch();
}

// Whether a read reads rows of the program's tables: a SELECT without a FROM (a sequence's next
// number, a function's value) reads none, and one that reads only the catalogue (pg_*,
// information_schema, sqlite_master, pragma_*) reads the schema, which a transaction's changes of
// it lock themselves.
bool readsTables(const QString& sql) {
    static const QRegularExpression source(QStringLiteral("\\b(?:FROM|JOIN)\\s+(\\(|\"?[^\\s,()\"]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    auto it = source.globalMatch(sql);
    while (it.hasNext()) {
        const QString name = it.next().captured(1).remove(QLatin1Char('"')).toLower();
        if (name == QLatin1String("(")) continue;  // a subquery: its own FROM is read on
        if (name.startsWith(QLatin1String("pg_")) || name.startsWith(QLatin1String("information_schema")) ||
            name.startsWith(QLatin1String("sqlite_")) || name.startsWith(QLatin1String("pragma_")))
            continue;
        return true;
    }
    return false;
}

// A statement as the fault names it: one line, cut after its first 200 characters.
QString shown(const QString& sql) {
    const QString line = sql.simplified();
    return line.size() > 200 ? line.left(200) + QStringLiteral("…") : line;
}
}  // namespace

RowAccess rowAccess(const QString& sql) {
    const QStringView word = firstWord(sql);
    for (const char* w : {"INSERT", "UPDATE", "DELETE", "MERGE", "REPLACE", "COPY", "LOCK"})
        if (isWord(word, w)) return RowAccess::Write;
    if (isWord(word, "WITH") && withWrites(sql)) return RowAccess::Write;
    for (const char* w : {"SELECT", "WITH", "VALUES"})
        if (isWord(word, w)) {
            if (locksRows(sql)) return RowAccess::Write;
            return readsTables(sql) ? RowAccess::Read : RowAccess::None;
        }
    return RowAccess::None;
}

void setStrictTransactionForms(bool on) {
    strict = on;
}

bool strictTransactionForms() {
    return strict;
}

int readThenWriteCount() {
    return letThrough;
}

QString readThenWriteText(const QString& firstRead, const QString& write) {
    return QStringLiteral(
               "Belső hiba: a tranzakció olvasás után ír, egyszerű tranzakcióban, amelynek olvasott sorait "
               "közben egy másik munkaállomás megváltoztathatja (első olvasás: %1; írás: %2).")
        .arg(shown(firstRead), shown(write));
}

void reportReadThenWrite(const QString& firstRead, const QString& write) {
    if (strict) throw DbError(readThenWriteText(firstRead, write));
    bool first = false;
    {
        QMutexLocker lock(&noted().mutex);
        first = !noted().warned.contains(write);
        if (first) noted().warned.insert(write);
    }
    ++letThrough;
    if (first) qWarning("%s", qUtf8Printable(readThenWriteText(firstRead, write)));
}

}  // namespace kelvora::db

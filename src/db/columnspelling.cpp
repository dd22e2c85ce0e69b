#include "db/columnspelling.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>

namespace kelvora::db {

namespace {

// The statement with its string literals and quoted names blanked out.
QString withoutQuoted(const QString& sql) {
    QString out = sql;
    QChar open;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (open.isNull()) {
            if (c == u'\'' || c == u'"') open = c;
            continue;
        }
        if (c == open) {
            open = QChar();
            continue;
        }
        out[i] = u' ';
    }
    return out;
}

// Lower-case alias -> its spelling; an empty spelling when two aliases spell it differently.
QHash<QString, QString> aliasSpellings(const QString& sql) {
    static const QRegularExpression alias(QStringLiteral("\\bAS\\s+([A-Za-z_][A-Za-z0-9_]*)\\b(?!\\s*[()])"),
                                          QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QString> out;
    auto it = alias.globalMatch(withoutQuoted(sql));
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        const QString key = name.toLower();
        if (key == name) continue;  // nothing to give back
        const auto found = out.constFind(key);
        if (found == out.constEnd())
            out.insert(key, name);
        else if (*found != name)
            out[key] = QString();
    }
    return out;
}

}  // namespace

QStringList writtenColumnNames(const QString& sql, const QStringList& returned) {
    // The spellings of a statement are read once; a program runs a bounded set of statements.
    static QMutex lock;
    static QHash<QString, QHash<QString, QString>> known;
    QHash<QString, QString> spellings;
    {
        const QMutexLocker locked(&lock);
        auto found = known.constFind(sql);
        if (found == known.constEnd()) {
            if (known.size() > 4096) known.clear();
            found = known.insert(sql, aliasSpellings(sql));
        }
        spellings = *found;
    }
    if (spellings.isEmpty()) return returned;
    QStringList out = returned;
    for (QString& name : out) {
        if (name != name.toLower()) continue;
        const QString spelled = spellings.value(name);
        if (!spelled.isEmpty()) name = spelled;
    }
    return out;
}

}  // namespace kelvora::db

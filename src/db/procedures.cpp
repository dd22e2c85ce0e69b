/*
 * Keeps one process-wide table of procedures under normalized names and runs their bodies on
 * checked arguments. A procedure must be defined before it is used, since lookup throws for an
 * unknown name. Each way of calling finds the entry, checks or arranges the values, copies the
 * body and runs it inside namingProcedure, which adds the procedure's name to a driver's error.
 */
#include "db/procedures.h"

#include "db/connection.h"
#include "db/dberror.h"

#include <QHash>
#include <QMutex>
#include <typeinfo>

namespace kelvora::db {

namespace {
struct Entry {
    QString name;
    QStringList params;
    ProcedureBody body;
    // Set only by defineWithRows, as is `rows`; after a plain define both stay empty and
    // callForRows goes row by row.
    ProcedureFunction own = nullptr;  // the body that `rows` writes many rows for
    RowsBody rows;
};
QHash<QString, Entry>& registry() {
    static QHash<QString, Entry> r;
    return r;
}
// "dbo.Foo" and " foo " both give "foo", so the schema prefix is optional in definitions and calls
// alike.
QString key(const QString& name) {
    QString k = name.trimmed().toLower();
    if (k.startsWith(QLatin1String("dbo."))) k = k.mid(4);
    return k;
}
QString paramKey(const QString& name) {
    QString k = name.trimmed().toLower();
    if (k.startsWith(QLatin1Char('@'))) k = k.mid(1);
    return k;
}
void checkCount(const Entry& e, const QVariantList& args) {
    if (args.size() != e.params.size())
        throw DbError(QStringLiteral("A(z) %1 eljárás %2 paramétert vár, a hívás %3 értéket adott meg.")
                          .arg(e.name)
                          .arg(e.params.size())
                          .arg(args.size()));
}
const Entry& lookup(const QString& name) {
    auto it = registry().constFind(key(name));
    if (it == registry().constEnd())
        throw DbError(QStringLiteral("Nem található tárolt eljárás: %1").arg(name));
    return it.value();
}

// A driver's failure inside a procedure names the procedure it broke; the procedures' own
// messages already say what went wrong and are passed on as they are.
template <typename F>
auto namingProcedure(QString name, F&& work) -> decltype(work()) {
    try {
        return work();
    } catch (const DbError& e) {
        // The name was taken by value, so it still holds if the body replaced its own registry
        // entry.
        const QString mark = QStringLiteral("a(z) %1 eljárásban").arg(name);
        // A derived error is passed on whole, since rebuilding it as DbError would lose its type.
        // The mark is tested for this procedure's name only, so a nested call adds the inner name
        // first, then the outer one.
        if (typeid(e) != typeid(DbError) || e.nativeCode().isEmpty() || e.description().contains(mark)) throw;
        throw DbError(QStringLiteral("%1 (%2)").arg(e.description(), mark), e.nativeCode());
    }
}
}  // namespace

void Procedures::define(const QString& name, const QStringList& parameterNames, ProcedureBody body) {
    registry().insert(key(name), Entry{name, parameterNames, std::move(body)});
}

bool Procedures::exists(const QString& name) {
    return registry().contains(key(name));
}

ProcedureBody Procedures::replaceBody(const QString& name, ProcedureBody body) {
    // Called for its exception alone: operator[] below would insert an empty entry for an unknown
    // name.
    lookup(name);
    Entry& e = registry()[key(name)];
    // `own` and `rows` stay untouched, so putting the original body back also brings back the
    // many-rows form.
    std::swap(e.body, body);
    return body;
}

void Procedures::defineWithRows(const QString& name, const QStringList& parameterNames,
                                ProcedureFunction body, RowsBody rows) {
    // The body is kept twice because std::function objects cannot be compared with each other,
    // while the plain pointer can.
    registry().insert(key(name), Entry{name, parameterNames, body, body, std::move(rows)});
}

void Procedures::callForRows(Connection& conn, const QString& name, const QList<QVariantList>& rows) {
    const Entry& e = lookup(name);
    // All counts are checked before the first row runs, so a bad last row leaves nothing half
    // written.
    for (const QVariantList& row : rows) checkCount(e, row);
    const ProcedureBody body = e.body;
    // Null when the current body is something other than a plain function, such as a wrapping
    // lambda.
    const ProcedureFunction* current = body.target<ProcedureFunction>();
    if (e.rows && current && *current == e.own) {
        const RowsBody many = e.rows;
        namingProcedure(e.name, [&] { many(conn, rows); });
        return;
    }
    for (const QVariantList& row : rows) {
        QVariantList copy = row;
        namingProcedure(e.name, [&] { return body(conn, copy); });
    }
}

QStringList Procedures::parameters(const QString& name) {
    return lookup(name).params;
}

ResultSet Procedures::call(Connection& conn, const QString& name, QVariantList& args) {
    const Entry& e = lookup(name);
    checkCount(e, args);
    const ProcedureBody body = e.body;  // a body may define or replace procedures while it runs
    return namingProcedure(e.name, [&] { return body(conn, args); });
}

ResultSet Procedures::call(Connection& conn, const QString& name, const QVariantList& args) {
    // Output values that the body writes land in this copy and are dropped; a caller that needs
    // them passes a non-const list.
    QVariantList copy = args;
    return call(conn, name, copy);
}

ResultSet Procedures::callNamed(Connection& conn, const QString& name, const QVariantMap& args) {
    const Entry& e = lookup(name);
    QVariantList values(e.params.size());
    QStringList keys;  // each parameter's name in the form the call's names are compared in
    keys.reserve(e.params.size());
    for (const QString& p : e.params) keys << paramKey(p);
    for (auto it = args.constBegin(); it != args.constEnd(); ++it) {
        int idx = -1;
        const QString k = paramKey(it.key());
        for (int i = 0; i < keys.size(); ++i)
            if (keys[i] == k) idx = i;
        if (idx < 0)
            throw DbError(
                QStringLiteral("A(z) %1 eljárásnak nincs %2 nevű paramétere.").arg(e.name, it.key()));
        // "@P1" and "P1" in one call fill the same slot, and the later key in map order, "P1",
        // wins.
        values[idx] = it.value();
    }
    const ProcedureBody body = e.body;
    return namingProcedure(e.name, [&] { return body(conn, values); });
}

}  // namespace kelvora::db

#include "db/schema.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/transaction.h"

#include <QRegularExpression>
#include <QVector>

namespace kelvora::db {

namespace {
struct Registry {
    QVector<TableDef> tables;
    QVector<IndexDef> indexes;
    QVector<QPair<QString, std::function<void(Connection&)>>> seeds;
    QVector<QPair<QString, QString>> views;
};
Registry& reg() {
    static Registry r;
    return r;
}

bool needsQuotes(const QString& name) {
    for (QChar c : name)
        if (c.unicode() > 127 || c == QLatin1Char(' ')) return true;
    return false;
}

void ensureBackendFunctions(Connection& conn) {
    if (conn.backend() != Backend::PostgreSQL) return;  // the embedded connection registers its own
    const bool hasFold =
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_proc WHERE proname = 'hu_fold'")).toInt() > 0;
    if (!hasFold) {
        try {
            conn.execute(
                QStringLiteral("CREATE OR REPLACE FUNCTION hu_fold(text) RETURNS text LANGUAGE sql IMMUTABLE "
                               "STRICT PARALLEL SAFE "
                               "AS $$ SELECT lower($1 COLLATE \"und-x-icu\") $$"));
        } catch (const DbError&) {
            conn.execute(
                QStringLiteral("CREATE OR REPLACE FUNCTION hu_fold(text) RETURNS text LANGUAGE sql IMMUTABLE "
                               "STRICT PARALLEL SAFE "
                               "AS $$ SELECT lower($1) $$"));
        }
    }
    // SQL Server's SOUNDEX (H and W do not separate equal codes; fuzzystrmatch's differs there),
    // the same rule as the embedded backend's registered function.
    const bool hasSoundex =
        conn.scalar(
                QStringLiteral("SELECT COUNT(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                               "WHERE p.proname = 'difference' AND n.nspname = current_schema()"))
            .toInt() > 0;
    if (!hasSoundex) {
        conn.execute(QStringLiteral(
            "CREATE OR REPLACE FUNCTION soundex(t text) RETURNS text LANGUAGE plpgsql IMMUTABLE STRICT AS "
            "$$\n"
            "DECLARE u text := upper(t); i int := 1; n int := length(u); c text; d text; last text; code "
            "text;\n"
            "BEGIN\n"
            "  WHILE i <= n AND substr(u, i, 1) !~ '^[A-Z]$' LOOP i := i + 1; END LOOP;\n"
            "  IF i > n THEN RETURN ''; END IF;\n"
            "  code := substr(u, i, 1);\n"
            "  last := translate(code, 'AEIOUYHWBFPVCGJKQSXZDTLMNR', '000000hh111122222222334556');\n"
            "  i := i + 1;\n"
            "  WHILE i <= n AND length(code) < 4 LOOP\n"
            "    c := substr(u, i, 1);\n"
            "    IF c ~ '^[A-Z]$' THEN\n"
            "      d := translate(c, 'AEIOUYHWBFPVCGJKQSXZDTLMNR', '000000hh111122222222334556');\n"
            "      IF d <> 'h' THEN\n"
            "        IF d <> '0' AND d <> last THEN code := code || d; END IF;\n"
            "        last := d;\n"
            "      END IF;\n"
            "    END IF;\n"
            "    i := i + 1;\n"
            "  END LOOP;\n"
            "  RETURN rpad(code, 4, '0');\n"
            "END $$"));
        conn.execute(
            QStringLiteral("CREATE OR REPLACE FUNCTION difference(a text, b text) RETURNS int LANGUAGE sql "
                           "IMMUTABLE STRICT AS $$\n"
                           "SELECT CASE WHEN soundex(a) = '' OR soundex(b) = '' THEN 0 ELSE\n"
                           "  (substr(soundex(a),1,1) = substr(soundex(b),1,1))::int + "
                           "(substr(soundex(a),2,1) = substr(soundex(b),2,1))::int\n"
                           "  + (substr(soundex(a),3,1) = substr(soundex(b),3,1))::int + "
                           "(substr(soundex(a),4,1) = substr(soundex(b),4,1))::int END\n"
                           "$$"));
    }
}
}  // namespace

void Schema::addTable(const TableDef& table) {
    for (auto& t : reg().tables)
        if (t.name.compare(table.name, Qt::CaseInsensitive) == 0) {
            // A later module adds its columns to a table declared before. The declaration that
            // makes a column the key (the table's owner) wins over one that only reads the column.
            auto isKey = [](const QString& def) {
                return def.contains(QLatin1String("PRIMARY KEY")) || def.contains(QLatin1String("IDENTITY"));
            };
            for (const QString& c : table.columns) {
                const QString cname = c.section(QLatin1Char(' '), 0, 0);
                bool have = false;
                for (QString& e : t.columns)
                    if (e.section(QLatin1Char(' '), 0, 0).compare(cname, Qt::CaseInsensitive) == 0) {
                        have = true;
                        if (isKey(c) && !isKey(e)) e = c;
                    }
                if (!have) t.columns << c;
            }
            auto hasKey = [&] {
                for (const QString& e : t.columns)
                    if (isKey(e)) return true;
                for (const QString& e : t.constraints)
                    if (e.contains(QLatin1String("PRIMARY KEY"))) return true;
                return false;
            };
            for (const QString& k : table.constraints) {
                if (t.constraints.contains(k)) continue;
                if (k.contains(QLatin1String("PRIMARY KEY")) && hasKey()) continue;
                t.constraints << k;
            }
            return;
        }
    reg().tables.append(table);
}

void Schema::addIndex(const IndexDef& index) {
    for (const auto& i : reg().indexes)
        if (i.name.compare(index.name, Qt::CaseInsensitive) == 0) return;
    reg().indexes.append(index);
}

void Schema::addStartingRows(const QString& name, std::function<void(Connection&)> seed) {
    for (const auto& s : reg().seeds)
        if (s.first == name) return;
    reg().seeds.append({name, std::move(seed)});
}

void Schema::addView(const QString& name, const QString& select) {
    for (auto& v : reg().views)
        if (v.first.compare(name, Qt::CaseInsensitive) == 0) {
            v.second = select;
            return;
        }
    reg().views.append({name, select});
}

QStringList Schema::tableNames() {
    QStringList out;
    for (const auto& t : reg().tables) out << t.name;
    return out;
}

QString Schema::quoteIdent(const QString& name) {
    if (!needsQuotes(name)) return name;
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString Schema::columnDdl(const Connection& conn, const QString& definition) {
    const QString name = definition.section(QLatin1Char(' '), 0, 0);
    QString rest = definition.section(QLatin1Char(' '), 1);
    static const QRegularExpression identity(QStringLiteral("\\bIDENTITY\\b"));
    rest.replace(identity, conn.dialect().identityKey());
    return quoteIdent(name) + QLatin1Char(' ') + rest;
}

void Schema::ensure(Connection& conn) {
    ensureBackendFunctions(conn);
    const QStringList existing = conn.tables();
    auto exists = [&](const QString& t) {
        for (const QString& e : existing)
            if (e.toLower() == t.toLower()) return true;
        return false;
    };
    for (const TableDef& t : reg().tables) {
        if (!exists(t.name)) {
            QStringList parts;
            for (const QString& c : t.columns) parts << columnDdl(conn, c);
            parts << t.constraints;
            conn.execute(QStringLiteral("CREATE TABLE %1 (%2)")
                             .arg(quoteIdent(t.name), parts.join(QStringLiteral(", "))));
            continue;
        }
        if (!t.addMissingColumns) continue;
        const QStringList have = conn.columns(t.name);
        for (const QString& c : t.columns) {
            const QString cname = c.section(QLatin1Char(' '), 0, 0);
            bool found = false;
            for (const QString& h : have)
                if (h.toLower() == cname.toLower()) found = true;
            if (found) continue;
            QString def = columnDdl(conn, c);
            def.remove(QRegularExpression(QStringLiteral("\\s+PRIMARY KEY.*$")));
            conn.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdent(t.name), def));
        }
    }
    for (const IndexDef& i : reg().indexes) {
        if (i.folded) {
            conn.execute(conn.dialect().foldIndex(quoteIdent(i.name), quoteIdent(i.table),
                                                  quoteIdent(i.columns.value(0))));
        } else {
            QStringList cols;
            for (const QString& c : i.columns) cols << quoteIdent(c);
            conn.execute(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                             .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), quoteIdent(i.name),
                                  quoteIdent(i.table), cols.join(QStringLiteral(", "))));
        }
    }
    for (const auto& v : reg().views) {
        if (conn.backend() == Backend::PostgreSQL) {
            const bool have =
                conn.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.views "
                                           "WHERE table_schema = current_schema() AND "
                                           "lower(CAST(table_name AS TEXT) COLLATE \"default\") = "
                                           "lower(CAST(? AS TEXT) COLLATE \"default\")"),
                            {v.first})
                    .toInt() > 0;
            if (!have)
                conn.execute(QStringLiteral("CREATE VIEW %1 AS %2").arg(quoteIdent(v.first), v.second));
        } else {
            conn.execute(
                QStringLiteral("CREATE VIEW IF NOT EXISTS %1 AS %2").arg(quoteIdent(v.first), v.second));
        }
    }
}

void Schema::createNew(Connection& conn) {
    Transaction tx(conn);
    ensure(conn);
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM alap")).toInt() == 0) {
        const QString v = QString::number(kScriptVersion);
        conn.execute(QStringLiteral("INSERT INTO alap (DBVER, dbver2) VALUES (?, ?)"),
                     {QStringLiteral("v%1.%2.%3").arg(v[0]).arg(v[1]).arg(v[2]), kUpdateLevel});
    }
    for (const auto& s : reg().seeds) s.second(conn);
    tx.commit();
}

}  // namespace kelvora::db

/*
 * Fills three local tables from the replies of a catalogue service and answers the terms window's
 * queries from them. A download goes through its phases in a fixed order; each reply is fetched,
 * split and checked in full before the phase's transaction opens, so a malformed reply stores
 * nothing of that phase. It adds rows for codes not yet stored and leaves the rows of known codes
 * as they are. downloadTerms and termsInsurers create missing tables and keys first, while
 * termsModes and termsList expect the tables to exist.
 */
#include "documents/terms/termscatalogue.h"

#include "common/rules/legacy.h"
#include "common/rules/workstation.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/rowbatch.h"
#include "db/schema.h"
#include "documents/terms/termsjobs.h"
#include "documents/terms/termsreply.h"
#include "services/httpkeres.h"
#include "services/servicesettings.h"

#include <QSet>
#include <QUrl>

namespace kelvora::documents {

namespace {
// One fetch and the table it fills. The columns and fields lists run in parallel, the code has to
// come first in both, and fields must end with its highest index, because downloadTerms works out
// the required record length from the last entry.
struct Phase {
    const char* command;
    const char* table;
    const char* what;  // for the message
    QStringList columns;
    QVector<int> fields;  // the record fields stored, in column order
    bool skipFirst;
};

// The terms phase skips record field 6 and takes FileNev from field 7, so its records need 8
// fields although 7 are stored.
QList<Phase> phases() {
    return {
        {"b",
         "T_Biztosit",
         "biztosítók",
         {QStringLiteral("BiztKod"), QStringLiteral("BiztNev")},
         {0, 1},
         false},
        {"m", "T_Modozat", "módozatok", {QStringLiteral("ModKod"), QStringLiteral("ModNeve")}, {0, 1}, false},
        {"f",
         "T_Feltetelek",
         "feltételek",
         {QStringLiteral("FeltKod"), QStringLiteral("BiztKod"), QStringLiteral("ModKod"),
          QStringLiteral("FeltMegnevezes"), QStringLiteral("FeltNyomtSzama"), QStringLiteral("FeltErvKezdet"),
          QStringLiteral("FileNev")},
         {0, 1, 2, 3, 4, 5, 7},
         true}};
}

// Codes are compared as whole numbers, so two texts that come to the same number count as one
// code.
qint64 codeOf(const QString& field) {
    return qint64(legacy::roundHalfEven(legacy::val(field)));
}

// The name is matched as text against the system catalogue. PostgreSQL folds unquoted identifiers
// to lower case, so an index name passed here has to be lower case to be found again.
bool hasIndex(db::Connection& conn, const QString& name) {
    return conn.scalar(conn.backend() == db::Backend::PostgreSQL
                           ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = "
                                            "current_schema() AND indexname = ?")
                           : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND "
                                            "name = ?"),
                       {name})
               .toInt() > 0;
}

// One row per code in each table of the catalogue: a unique key on the code. A table that two
// downloads at once filled with copies of its rows keeps the first of each copy (a copy holds
// nothing the first does not: both came from the catalogue's reply); rows that share a code and
// differ otherwise are all kept, and the key waits for them (the download, under its lock, adds no
// row of a code the table holds).
void ensureCatalogueKey(db::Connection& conn, const QString& table, const QString& code,
                        const QString& index) {
    // An existing index proves the codes are already unique, which spares the copy search on later
    // calls.
    if (hasIndex(conn, index)) return;
    // Copies are equal in every column, so the database's own row identifier is what tells them
    // apart and decides which one stays.
    const QString row =
        conn.backend() == db::Backend::PostgreSQL ? QStringLiteral("ctid") : QStringLiteral("rowid");
    // In SQL NULL = NULL is not true, so each column also gets a test for both sides being NULL;
    // without it, copies with an empty field would not be recognised.
    QStringList same;
    for (const QString& c : conn.columns(table))
        same << QStringLiteral("(F.%1 = %2.%1 OR (F.%1 IS NULL AND %2.%1 IS NULL))")
                    .arg(db::Schema::quoteIdent(c), table);
    // A row goes when an equal row with a lower identifier exists. Of three equal rows at 1, 2 and
    // 3, rows 2 and 3 each find row 1 and are deleted, and row 1 finds none and stays.
    conn.execute(QStringLiteral("DELETE FROM %1 WHERE EXISTS (SELECT 1 FROM %1 F WHERE %2 AND F.%3 < %1.%3)")
                     .arg(table, same.join(QStringLiteral(" AND ")), row));
    // Codes still shared after the deletion belong to rows that differ elsewhere. CREATE UNIQUE
    // INDEX would fail on them, so it is put off and a later call tries again.
    const bool shared =
        conn.scalar(
                QStringLiteral("SELECT COUNT(*) FROM (SELECT %1 FROM %2 GROUP BY %1 HAVING COUNT(*) > 1) S")
                    .arg(code, table))
            .toInt() > 0;
    if (!shared) conn.execute(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)").arg(index, table, code));
}

// An existing table is left untouched, whatever its columns are.
void createTable(db::Connection& conn, const QString& name, const QStringList& columns) {
    if (conn.hasTable(name)) return;
    QStringList ddl;
    for (const QString& c : columns) ddl << db::Schema::columnDdl(conn, c);
    conn.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, ddl.join(QStringLiteral(", "))));
}
}  // namespace

void createTermsTables(db::Connection& conn) {
    createTable(conn, QStringLiteral("T_Biztosit"),
                {QStringLiteral("BiztKod BIGINT"), QStringLiteral("BiztNev VARCHAR(255)")});
    createTable(conn, QStringLiteral("T_Modozat"),
                {QStringLiteral("ModKod BIGINT"), QStringLiteral("ModNeve VARCHAR(255)")});
    // This outer check ties the two plain indexes to the creation of the table, so they are not
    // created a second time.
    if (!conn.hasTable(QStringLiteral("T_Feltetelek"))) {
        createTable(conn, QStringLiteral("T_Feltetelek"),
                    {QStringLiteral("FeltKod BIGINT"), QStringLiteral("BiztKod VARCHAR(255)"),
                     QStringLiteral("ModKod VARCHAR(255)"), QStringLiteral("FeltMegnevezes VARCHAR(1000)"),
                     QStringLiteral("FeltNyomtSzama VARCHAR(100)"),
                     QStringLiteral("FeltErvKezdet VARCHAR(30)"), QStringLiteral("FileNev VARCHAR(500)")});
        conn.execute(QStringLiteral("CREATE INDEX ix_t_feltetelek_kod ON T_Feltetelek (FeltKod)"));
        conn.execute(QStringLiteral("CREATE INDEX ix_t_feltetelek_bizt ON T_Feltetelek (BiztKod)"));
    }
    // The keys are looked at on every call, which also covers tables that were created without
    // them.
    ensureCatalogueKey(conn, QStringLiteral("T_Biztosit"), QStringLiteral("BiztKod"),
                       QStringLiteral("ux_t_biztosit_kod"));
    ensureCatalogueKey(conn, QStringLiteral("T_Modozat"), QStringLiteral("ModKod"),
                       QStringLiteral("ux_t_modozat_kod"));
    ensureCatalogueKey(conn, QStringLiteral("T_Feltetelek"), QStringLiteral("FeltKod"),
                       QStringLiteral("ux_t_feltetelek_kod"));
}

QString fetchFromCatalogue(const QString& command) {
    QString endpoint = services::requiredSetting(services::settingKey::termsCatalogueAddress);
    if (!endpoint.endsWith(QLatin1Char('/'))) endpoint += QLatin1Char('/');
    return HttpKeresKuld(endpoint + QStringLiteral("bf_api.php?cmd=") + command, {}, {}, {}, {});
}

TermsDownload downloadTerms(db::Connection& conn, const TermsFetch& fetch) {
    createTermsTables(conn);
    TermsDownload done;
    for (const Phase& p : phases()) {
        // The fetch comes before the transaction, so the job lock is not held while waiting for
        // the network. An empty reply yields no records, and the phase then adds 0 rows.
        const QVector<QStringList> records = replyRecords(fetch(QString::fromLatin1(p.command)), p.skipFirst);
        // Highest field index plus one: 2 for insurers and modes, 8 for terms.
        const int needed = p.fields.last() + 1;
        for (int i = 0; i < records.size(); ++i)
            if (records[i].size() < needed)
                throw TermsReplyError(
                    QStringLiteral(
                        "A katalógus válaszának %1. rekordja (%2) csak %3 mezőt tartalmaz, %4 kellene.")
                        .arg(i + 1)
                        .arg(QString::fromUtf8(p.what))
                        .arg(records[i].size())
                        .arg(needed));
        const QString table = QString::fromLatin1(p.table);
        // the codes stored are read under the download's lock: a second workstation downloading
        // at the same time waits for the phase and then stores none of its rows again
        db::JobTransaction tx(conn, kTermsDownloadJob);
        QSet<qint64> stored;
        const auto codes = conn.query(QStringLiteral("SELECT %1 FROM %2").arg(p.columns.first(), table));
        for (int r = 0; r < codes.recordCount(); ++r) stored.insert(codes.at(r, 0).toLongLong());
        db::RowBatch batch(conn, table, p.columns);
        int added = 0;
        for (const QStringList& rec : records) {
            const qint64 code = codeOf(rec[p.fields[0]]);
            if (stored.contains(code)) continue;
            // Adding the code right away also catches repeats inside one reply: of "5;A|5;B|" the
            // record with A is stored and the one with B is passed over.
            stored.insert(code);
            QVariantList values{code};
            for (int k = 1; k < p.fields.size(); ++k) values << rec[p.fields[k]];
            batch.add(values);
            // Sending rows in portions limits what is held in memory; it is all still one
            // transaction, so a failure in a later portion undoes the earlier ones too.
            if (batch.size() >= 2000) batch.flush();
            ++added;
        }
        // The rest below 2000 rows must go out before the commit to belong to the phase.
        batch.flush();
        tx.commit();
        if (p.command[0] == 'b')
            done.insurers = added;
        else if (p.command[0] == 'm')
            done.modes = added;
        else
            done.terms = added;
    }
    return done;
}

QStringList termsInsurers(db::Connection& conn) {
    createTermsTables(conn);
    QStringList out;
    const auto rs = conn.query(QStringLiteral("SELECT BiztNev FROM T_Biztosit ORDER BY ") +
                               conn.dialect().orderByText(QStringLiteral("BiztNev")));
    for (int r = 0; r < rs.recordCount(); ++r) out << rs.at(r, 0).toString();
    return out;
}

// The insurer argument is a name from the insurer list, and the subquery's ModKod is compared with
// ModNeve: in T_Feltetelek both Kod columns are matched by name, not by the numeric codes of the
// other two tables.
QStringList termsModes(db::Connection& conn, const QString& insurer) {
    QStringList out;
    const auto rs = conn.query(QStringLiteral("SELECT ModNeve FROM T_Modozat WHERE ModNeve IN "
                                              "(SELECT ModKod FROM T_Feltetelek WHERE BiztKod = ?)"),
                               {insurer});
    for (int r = 0; r < rs.recordCount(); ++r) out << rs.at(r, 0).toString();
    return out;
}

db::ResultSet termsList(db::Connection& conn, const QString& insurer, const QString& mode,
                        const QString& text) {
    // Conditions and parameters are appended in step, so each placeholder meets its own value.
    // With no filter at all the WHERE is left out and the whole table is listed.
    QStringList where;
    QVariantList params;
    if (!insurer.isEmpty()) {
        where << QStringLiteral("BiztKod = ?");
        params << insurer;
    }
    if (!mode.isEmpty()) {
        where << QStringLiteral("ModKod = ?");
        params << mode;
    }
    if (!text.isEmpty()) {
        // The search text is folded like the column below, which is what makes letter case
        // irrelevant.
        QString pattern = db::foldText(text);
        // The backslash has to be doubled first; done later, it would also double the ones put
        // before % and _. The text "50%" becomes "50\%" and, with the wildcards around it,
        // "%50\%%".
        pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        where << conn.dialect().fold(QStringLiteral("FeltMegnevezes")) +
                     QStringLiteral(" LIKE ? ESCAPE '\\'");
        params << QLatin1Char('%') + pattern + QLatin1Char('%');
    }
    QString sql =
        QStringLiteral("SELECT FeltMegnevezes, FeltNyomtSzama, FeltErvKezdet, FileNev FROM T_Feltetelek");
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // FeltErvKezdet is a text column, so it sorts by its characters; FeltKod gives terms with
    // equal dates a fixed order.
    sql += QStringLiteral(" ORDER BY FeltErvKezdet DESC, FeltKod DESC");
    return conn.query(sql, params);
}

// Encoding turns "/" into %2F, so "a b/c.pdf" becomes "a%20b%2Fc.pdf" and stays one segment. Dots
// are not encoded, which is why "." and ".." are refused by name. No slash is inserted, so the
// base has to end with its own.
QString termsDocumentAddress(const QString& base, const QString& fileName) {
    const QString name = fileName.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || base.isEmpty())
        return {};
    return base + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

}  // namespace kelvora::documents

/*
 * Reads and writes the rows of allomany_param, which hold an insurer's import settings under a
 * type name. Reading goes by field number: the SELECT lists the columns in inForceFields() order,
 * and a profile's texts are later found by that same number. Saving goes by box index instead,
 * through savedColumns(). To have concurrent changes refused, a caller takes readProfileVersion
 * when it reads the boxes and passes it back in the ProfileTarget; the save compares it inside its
 * own transaction.
 */
#include "insurerlists/inforceprofile.h"

#include "db/connection.h"
#include "db/repeatable.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "insurerlists/inforcefields.h"

namespace kelvora::insurerlists {

// Depends on f->number being the position in values. An unknown column, or a profile whose values
// were never filled, gives the empty text instead of an error.
QString InForceProfile::value(const QString& column) const {
    const InForceField* f = inForceField(column);
    return f ? values.value(f->number) : QString();
}

// COALESCE lets a NULL tipus count as 0 and keeps insurers without a short name, which a plain
// comparison with NULL would drop. The IN subquery lists an insurer once however many type rows it
// has, where a join would repeat it.
db::ResultSet insurersWithProfiles(db::Connection& conn) {
    return conn.query(
        QStringLiteral(
            "SELECT F.ID AS id, F.\"BiztosítóNeve\" AS \"biztosítóneve\" FROM \"főbiztosító\" F WHERE "
            "COALESCE(F.tipus, 0) = 0 AND COALESCE(F.\"RövidNév\", '') <> 'PRAE' AND F.ID IN (SELECT "
            "P.fobiztkod "
            "FROM allomany_param P) ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("F.\"BiztosítóNeve\"")));
}

// The tipus and short name conditions must stay the same as in insurersWithProfiles; otherwise an
// insurer could get its first profile here and then not be offered there.
db::ResultSet profileCandidates(db::Connection& conn) {
    return conn.query(
        QStringLiteral(
            "SELECT F.ID AS id, F.\"BiztosítóNeve\" AS \"biztosítóneve\" FROM \"főbiztosító\" F WHERE "
            "COALESCE(F.tipus, 0) = 0 AND COALESCE(F.\"RövidNév\", '') <> 'PRAE' ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("F.\"BiztosítóNeve\"")));
}

QStringList newProfileBoxes() {
    QStringList boxes;
    // One empty box for each field, so the list is as long as inForceFields() and every box index
    // used below must lie within that length.
    for (int b = 0; b < inForceFields().size(); ++b) boxes << QString();
    const auto set = [&](const char* column, const char* value) {
        if (const InForceField* f = inForceField(QString::fromLatin1(column)))
            boxes[f->box] = QString::fromLatin1(value);
    };
    set("FajlTipus_rsz", "txt");
    set("Elvalaszto_rsz", "tab");
    set("elsosor_rsz", "1");
    return boxes;
}

QStringList profileTypeNames(db::Connection& conn, int insurer) {
    // COALESCE before DISTINCT folds NULL and empty type names into a single "" entry, which
    // readInForceProfile then matches against both kinds of row.
    const auto rs = conn.query(
        QStringLiteral("SELECT DISTINCT COALESCE(fobiztkod_rsz, '') FROM allomany_param WHERE fobiztkod = ?"),
        {insurer});
    QStringList out;
    for (int i = 0; i < rs.recordCount(); ++i) out << rs.at(i, 0).toString();
    return out;
}

// No type name and an empty one differ: std::nullopt takes the insurer's first row by type name,
// while "" takes only a row whose type name is empty or NULL.
std::optional<InForceProfile> readInForceProfile(db::Connection& conn, int insurer,
                                                 const std::optional<QString>& typeName) {
    QStringList cols;
    for (const InForceField& f : inForceFields()) cols << db::Schema::quoteIdent(f.column);
    QString sql = QStringLiteral("SELECT fobiztkod_rsz, %1 FROM allomany_param WHERE fobiztkod = ?")
                      .arg(cols.join(QStringLiteral(", ")));
    QVariantList params{insurer};
    if (typeName) {
        sql += QStringLiteral(" AND COALESCE(fobiztkod_rsz, '') = ?");
        params << *typeName;
    }
    const auto rs = conn.query(sql + QStringLiteral(" ORDER BY fobiztkod_rsz"), params);
    if (rs.recordCount() == 0) return std::nullopt;
    InForceProfile p;
    p.insurer = insurer;
    p.typeName = rs.at(0, 0).toString();
    // Result column 0 is the type name, so field 0 is read from column 1, field 1 from column 2
    // and so on.
    for (int i = 0; i < inForceFields().size(); ++i) p.values << rs.at(0, i + 1).toString();
    return p;
}

namespace {
// A box's text as it is stored: an empty box is the empty text, never NULL (a null QString would
// reach the database as NULL).
QString storedBoxText(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}
}  // namespace

int saveInForceProfile(db::Connection& conn, const ProfileTarget& target, const QStringList& boxes) {
    if (target.insurer < 0) return 0;
    QStringList cols;
    QVariantList values;
    for (const SavedColumn& c : savedColumns()) {
        cols << db::Schema::quoteIdent(c.column);
        // A box index beyond the list gives a null QString, which storedBoxText turns into the
        // empty text, so a short list blanks those columns.
        values << storedBoxText(boxes.value(c.box));
    }
    // whether the profile is there decides between its insert and its update: read and written in
    // one repeatable transaction, so that two workstations saving one new profile store it once
    return db::repeatable(conn, [&] {
        // readProfileVersion builds the same condition and key. The two must select the same rows,
        // or the version check below would compare different sets.
        QString where = QStringLiteral(" WHERE fobiztkod = ?");
        QVariantList key{target.insurer};
        if (target.typeShown) {
            where += QStringLiteral(" AND COALESCE(fobiztkod_rsz, '') = ?");
            key << target.typeName;
        }
        const int held =
            conn.scalar(QStringLiteral("SELECT COUNT(*) FROM allomany_param") + where, key).toInt();
        int written = 0;
        if (held == 0) {
            QStringList marks;
            // The two extra marks are for the type name and the insurer, which are appended to the
            // values in the order the INSERT names them.
            for (int i = 0; i < cols.size() + 2; ++i) marks << QStringLiteral("?");
            written = conn.execute(
                QStringLiteral("INSERT INTO allomany_param (%1, fobiztkod_rsz, fobiztkod) VALUES (%2)")
                    .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values + QVariantList{storedBoxText(target.typeShown ? target.typeName : QString()),
                                      target.insurer});
        } else {
            // Parameters are bound by position: the SET values come first and the key last,
            // because the WHERE clause ends the statement.
            QStringList set;
            for (const QString& c : cols) set << c + QStringLiteral(" = ?");
            written = conn.execute(QStringLiteral("UPDATE allomany_param SET %1, %2")
                                           .arg(set.join(QStringLiteral(", ")), db::rowVersionBump()) +
                                       where,
                                   values + key);
        }
        if (target.readVersion) {
            // every row written moved on by one from the versions read, and no row came or went since
            const ProfileVersion now = readProfileVersion(conn, target);
            const ProfileVersion& read = *target.readVersion;
            const bool added = held == 0;
            // Example: 2 rows read with sum 7 must now be 2 rows with sum 9, one step for each
            // row. Another save in between would make it 11 and refuse this one. After an insert
            // the editor must have read no rows; rows that were read and have since vanished are
            // not quietly created again.
            if (added ? read.rows != 0 : now.rows != read.rows || now.sum != read.sum + now.rows)
                throw db::RowChanged(profileRecord(target));
        }
        return written;
    });
}

// SUM over no rows is NULL, so COALESCE makes a target without a profile read as sum 0, rows 0.
ProfileVersion readProfileVersion(db::Connection& conn, const ProfileTarget& target) {
    QString where = QStringLiteral(" WHERE fobiztkod = ?");
    QVariantList key{target.insurer};
    if (target.typeShown) {
        where += QStringLiteral(" AND COALESCE(fobiztkod_rsz, '') = ?");
        key << target.typeName;
    }
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT COALESCE(SUM(%1), 0), COUNT(*) FROM allomany_param")
                           .arg(db::rowVersionSelected()) +
                       where,
                   key);
    return {rs.at(0, 0).toLongLong(), rs.at(0, 1).toInt()};
}

QString profileRecord(const ProfileTarget& target) {
    const QString insurer =
        target.insurerName.isEmpty() ? QString::number(target.insurer) : target.insurerName;
    return target.typeShown && !target.typeName.isEmpty()
               ? QStringLiteral("„%1” biztosító „%2” állományparaméterei").arg(insurer, target.typeName)
               : QStringLiteral("„%1” biztosító állományparaméterei").arg(insurer);
}

}  // namespace kelvora::insurerlists

/*
 * Reads the sales groups, their members and the main insurers, and stores either a group's own
 * fields or its payment parameters. A change of an existing group goes through csoportVerzioSor,
 * which identifies the row and words its label, and then db::updateOverVersion, which stores over
 * the version read earlier. The caller therefore reads csoportSor first and hands that version
 * back when saving; inserting a new group uses no version.
 */
#include "commission/structures/salesgroups.h"

#include "commission/structures/salesgroupsfields.h"
#include "common/rules/recordeditor.h"

#include "common/rules/legacy.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/rowversion.h"
#include "db/transaction.h"

namespace kelvora::commission::structures {

namespace {
// A rate box: leading blanks ignored, a comma read as the decimal point.
QVariant rata(const QString& szoveg, bool uresNulla, const char* mezo) {
    // A point becomes a comma before parsing, so " 12.5 " and "12,5" both reach numericValue as
    // "12,5". Empty text gives 0 only where uresNulla allows it; otherwise it goes to the parser
    // like other text.
    const QString t = szoveg.trimmed();
    if (t.isEmpty() && uresNulla) return 0.0;
    QString pontos = t;
    pontos.replace(QLatin1Char('.'), QLatin1Char(','));
    const auto d = legacy::numericValue(pontos);
    if (!d)
        throw db::DbError(
            QStringLiteral("Nem szám érték a(z) %1 mezőben: %2").arg(QString::fromUtf8(mezo), t));
    return *d;
}

}  // namespace

db::VersionedRow csoportVerzioSor(db::Connection& conn, qint32 id, const QString& nev) {
    // Only a null name costs a query; an empty but non-null one is used as it is. The name serves
    // the label alone, while the id finds the row.
    const QString megnevezes =
        nev.isNull() ? conn.scalar(QStringLiteral("SELECT nev FROM d_csoport WHERE id = ?"), {id}).toString()
                     : nev;
    return {QStringLiteral("d_csoport"),
            {QStringLiteral("id")},
            {id},
            QStringLiteral("„%1” csoport").arg(megnevezes.trimmed())};
}

qint64 csoportVerzio(db::Connection& conn, qint32 id) {
    return db::readRowVersion(conn, csoportVerzioSor(conn, id));
}

db::ResultSet aktivCsoportok(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT id, nev, tipus, aktiv FROM d_csoport WHERE aktiv = 1 ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("nev")));
}

db::ResultSet csoportSor(db::Connection& conn, qint32 id) {
    // The version is selected in the same statement as the values, so both describe the same state
    // of the row.
    return conn.query(QStringLiteral("SELECT id, nev, tipus, aktiv, juttipus, ErvTol, KotesiRegi, KotesiUj, "
                                     "FenntRegi, FenntUj, ") +
                          db::rowVersionSelected() + QStringLiteral(" FROM d_csoport WHERE id = ?"),
                      {id});
}

db::ResultSet csoportTagok(db::Connection& conn, qint32 id) {
    // UKKOD settles the order of members who share a name, so the list stays the same from one
    // read to the next.
    return conn.query(
        QStringLiteral("SELECT UKNEV AS uknev, UKISZAM AS ukiszam, UKVAROS AS ukvaros, UKUTCA AS ukutca, "
                       "UKTELSZAM AS uktelszam, UKRTEL AS ukrtel FROM Uzkot WHERE ukhiercim = ? "
                       "ORDER BY ") +
            conn.dialect().orderByText(QStringLiteral("UKNEV")) + QStringLiteral(", UKKOD"),
        {id});
}

db::ResultSet foBiztositok(db::Connection& conn) {
    return conn.query(QStringLiteral("SELECT ID, \"BiztosítóNeve\" FROM \"főbiztosító\" ORDER BY ") +
                      conn.dialect().orderByText(QStringLiteral("\"BiztosítóNeve\"")));
}

QStringList csoportOszlopok() {
    return fieldColumns(salesGroupStoredFields(), storedFieldKeys(salesGroupStoredFields()));
}

void csoportMentes(db::Connection& conn, int muvelet, qint32 id, const QString& nev, bool elsoOpcio,
                   bool aktiv, qint64 rowVersion, const db::LoadedValues& alap) {
    const int tipus = elsoOpcio ? 1 : 2;
    // Every operation other than Uj takes the update branch, Mentve and Megsem included, and a
    // negative id there stores nothing and raises no error. The label passed on carries the name
    // being saved, not the stored one, unless nev is null.
    if (muvelet == Uj)
        conn.execute(
            QStringLiteral("INSERT INTO d_csoport (nev, tipus, aktiv, juttipus) VALUES (?, ?, ?, 1)"),
            {nev, tipus, aktiv ? 1 : 0});
    else if (id >= 0)
        // over the version read: another workstation's change since is never stored over
        db::updateOverVersion(conn, csoportVerzioSor(conn, id, nev),
                              QStringLiteral("nev = ?, tipus = ?, aktiv = ?"), {nev, tipus, aktiv ? 1 : 0},
                              rowVersion, alap);
}

qint64 csoportParameterMentes(db::Connection& conn, qint32 id, const db::Versioned<CsoportParameterek>& adat,
                              const db::LoadedValues& alap) {
    const CsoportParameterek& p = adat.record;
    // The rates and the date are converted before the transaction opens, so a bad value throws
    // with nothing written.
    const QVariant kr = rata(p.kotesiRegi, false, "régi kötési");
    const QVariant ku = rata(p.kotesiUj, true, "új kötési");
    const QVariant fr = rata(p.fenntRegi, true, "régi fenntartási");
    const QVariant fu = rata(p.fenntUj, true, "új fenntartási");
    // This typed null remains when the date field is empty, and ErvTol is then stored as NULL. The
    // text is cut to ten characters before trimming, so "2024.01.15 00:00" is parsed as
    // "2024.01.15".
    QVariant tol(QMetaType::fromType<QDate>());
    const QString datum = p.ervTol.left(10).trimmed();
    if (!datum.isEmpty()) {
        const auto d = legacy::parseDate(datum, legacy::DateForms::AllowCompact);
        if (!d) throw db::DbError(QStringLiteral("Nem jó dátumot adott meg"));
        tol = *d;
    }
    // the group's name, for a refusal, read before the store: its claim is the store's first statement
    const db::VersionedRow csoport = csoportVerzioSor(conn, id);
    db::Transaction t(conn);
    const qint64 verzio = db::updateOverVersion(
        conn, csoport,
        QStringLiteral("ErvTol = ?, KotesiRegi = ?, KotesiUj = ?, FenntRegi = ?, FenntUj = ?, juttipus = ?"),
        {tol, kr, ku, fr, fu, p.juttipus}, adat.version, alap);
    t.commit();
    return verzio;
}

}  // namespace kelvora::commission::structures

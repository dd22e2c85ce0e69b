/*
 * Turns the values of the list parameters window into the arguments of four stored procedures and
 * into the named values a report reads, and queries the insurers, modes and agents the window
 * offers. The conversion functions work on a ListaMezok and touch neither widgets nor the
 * database; the query functions take an open connection. listaLekerdez joins the two: it builds
 * the values for a list code, gets the procedure name from listaEljaras and makes the call.
 * Arguments are passed by position, so their order is part of the contract with each procedure.
 */
#include "commission/entry/listparameters.h"

#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "common/rules/valuetext.h"
#include "db/connection.h"
#include "db/dialect.h"
#include "db/procedures.h"

namespace kelvora::commission {

namespace {
// Blank values and text that legacy::val refuses both become 0, which ugynokValasztva then reads
// as no agent chosen.
double parameterNumber(const QVariant& v) {
    if (isBlankValue(v)) return 0;
    try {
        return legacy::val(v.toString());
    } catch (const legacy::RuntimeError&) {
        return 0;
    }
}
// A text that is not a date stops the list with a RuntimeError, so no empty date reaches the
// procedure.
QVariant parameterDate(const QString& szoveg) {
    const std::optional<QDate> d = legacy::parseDate(szoveg);
    if (!d)
        throw legacy::RuntimeError(legacy::RuntimeError::TypeMismatch,
                                   QStringLiteral("Nem jó dátumot adott meg"));
    return *d;
}
}  // namespace

bool ugynokValasztva(const QVariant& v) {
    return parameterNumber(v) != 0;
}

// Not interchangeable with ugynokValasztva: -1 means no agent here, but counts as chosen there
// because it is not 0.
bool ugynokValasztvaUgyfellistahoz(const QVariant& v) {
    return !isBlankValue(v) && v.toString().trimmed() != QLatin1String("-1");
}

// Odd codes leave deleted contracts out, even ones include them: kind 2 gives 5, or 6 with torolt.
int datumFajtaKod(int rdatra, bool torolt) {
    return 2 * rdatra + 1 + (torolt ? 1 : 0);
}

// The index is clamped to the table, so -1 gives "É" and 7 gives "H".
QString idoszakBetu(int i) {
    static const char* betuk[] = {"É", "F", "N", "H"};
    return QString::fromUtf8(betuk[qBound(0, i, 3)]);
}

QString datumFajtaFelirat(int rdatra) {
    switch (rdatra) {
        case 1:
            return QStringLiteral("Rögzítés dátuma:");
        case 2:
            return QStringLiteral("Lízing lejárata:");
        default:
            return QStringLiteral("Szerződés kezdete:");
    }
}

// With no agent chosen the first value carries a group instead of a key: 2 for agents, 1 for car
// dealers. Without datumkent the two texts go through unchecked.
QVariantList allomanyListaParameterek(const ListaMezok& m, bool datumkent) {
    const QVariant uk = ugynokValasztva(m.uk1Ertek) ? QVariant(qlonglong(parameterNumber(m.uk1Ertek)))
                                                    : QVariant(m.allListTul == 0 ? 2 : 1);
    return {uk,
            datumkent ? parameterDate(m.text1) : QVariant(m.text1),
            datumkent ? parameterDate(m.text2) : QVariant(m.text2),
            datumFajtaKod(m.rdatra, m.torolt),
            m.foBiztosito,
            m.foModozat};
}

QVariantList ugyfelListaParameterek(const ListaMezok& m, const QDate& ma) {
    const QVariant uk = ugynokValasztvaUgyfellistahoz(m.uk1Ertek)
                            ? QVariant(qlonglong(parameterNumber(m.uk1Ertek)))
                            : QVariant(m.allListTul == 0 ? -1 : -2);
    if (m.rdatra == 1) return {uk, m.text1, m.text2};
    return {uk, QStringLiteral("1990.01.01"), ma};
}

QVariantList jutalekOsszesitoParameterek(const ListaMezok& m) {
    return {m.text1, m.text2, m.uk1Szoveg, m.foBiztositoSzoveg, m.foModozatSzoveg, idoszakBetu(m.jutIdoszak)};
}

QString listaEljaras(int kod) {
    switch (kod) {
        case AllomanyListaKod:
            return QStringLiteral("Állománylista");
        case EvfordulosListaKod:
            return QStringLiteral("D_Évfordulóslista");
        case UgyfelListaKod:
            return QStringLiteral("d_UgyfelLista");
        case JutalekOsszesitoKod:
            return QStringLiteral("D_JutalekBevEsKiad");
        default:
            return {};
    }
}

// A filter with nothing chosen has no entry at all, so a reader must test for the key; its ".text"
// entry is present even when empty.
QVariantMap jelentesMezok(const ListaMezok& m) {
    QVariantMap f;
    if (!isBlankValue(m.uk1Ertek)) f.insert(QStringLiteral("ÜK1"), m.uk1Ertek);
    f.insert(QStringLiteral("ÜK1.text"), m.uk1Szoveg);
    f.insert(QStringLiteral("ÁllListTul"), m.allListTul);
    f.insert(QStringLiteral("Text1"), m.text1);
    f.insert(QStringLiteral("Text2"), m.text2);
    f.insert(QStringLiteral("RDatra"), m.rdatra);
    f.insert(QStringLiteral("Törölt"), m.torolt ? 1 : 0);
    if (m.foBiztosito != 0) f.insert(QStringLiteral("BiztositoCB"), m.foBiztosito);
    f.insert(QStringLiteral("BiztositoCB.text"), m.foBiztositoSzoveg);
    if (m.foModozat != 0) f.insert(QStringLiteral("ModozatCB"), m.foModozat);
    f.insert(QStringLiteral("ModozatCB.text"), m.foModozatSzoveg);
    f.insert(QStringLiteral("optJutOsszesites"), m.jutIdoszak);
    return f;
}

db::ResultSet listaLekerdez(db::Connection& conn, int kod, const ListaMezok& m, const QDate& ma) {
    // The values are built before the time-out is touched, so a wrong date leaves the connection
    // as it was.
    const QVariantList ertekek =
        kod == UgyfelListaKod ? ugyfelListaParameterek(m, ma) : allomanyListaParameterek(m, true);
    // The time-out belongs to the connection, not to this call, so the old value is put back on
    // success and also before rethrowing; otherwise later commands would run without a limit.
    const int idokorlat = conn.commandTimeout();
    conn.setCommandTimeout(0);
    db::ResultSet rs;
    try {
        rs = db::Procedures::call(conn, listaEljaras(kod), ertekek);
    } catch (...) {
        conn.setCommandTimeout(idokorlat);
        throw;
    }
    conn.setCommandTimeout(idokorlat);
    return rs;
}

db::ResultSet foBiztositok(db::Connection& conn) {
    return conn.query(QStringLiteral("SELECT ID, \"BiztosítóNeve\" FROM \"főbiztosító\" ORDER BY %1")
                          .arg(conn.dialect().orderByText(QStringLiteral("\"BiztosítóNeve\""))));
}

db::ResultSet foModozatok(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT \"FőModKod\", \"Megnevezés\", Id, Ervdattol, Ervdatig FROM \"Főmódozatok\""));
}

// A row with an empty Ertek gives an empty text, which stays distinct from a missing row.
std::optional<QString> telepitesiBeallitas(db::Connection& conn, int id) {
    const db::ResultSet rs = conn.query(QStringLiteral("SELECT Ertek FROM D_Set WHERE ID = ?"), {id});
    if (rs.recordCount() == 0) return std::nullopt;
    return rs.at(0, 0).toString().trimmed();
}

db::ResultSet ugynokKereses(db::Connection& conn, const QString& t, bool nevSzerint, bool csakAktiv,
                            bool kereskedok) {
    const db::Dialect& d = conn.dialect();
    const QString mezo = nevSzerint ? QStringLiteral("UKNEV") : QStringLiteral("\"ÜkKódRégi\"");
    QString sql =
        QStringLiteral("SELECT * FROM Uzkot WHERE ") +
        d.textPrefix(db::IndexedColumn{nevSzerint ? QStringLiteral("UKNEV") : QStringLiteral("ÜkKódRégi")});
    QVariantList p = db::Dialect::prefixBounds(t);
    if (csakAktiv) sql += QStringLiteral(" AND UKKILEP IS NULL");
    // NULL in UKJUTTAB counts as an agent. Without COALESCE the comparison with NULL would not be
    // true and those rows would vanish from both searches.
    sql +=
        kereskedok ? QStringLiteral(" AND UKJUTTAB = 4") : QStringLiteral(" AND COALESCE(UKJUTTAB, 0) <> 4");
    sql += QStringLiteral(" ORDER BY ") + d.orderByText(mezo);
    return conn.query(sql, p);
}

db::ResultSet ugynokKulccsal(db::Connection& conn, const QVariant& ukkod) {
    return conn.query(QStringLiteral("SELECT * FROM Uzkot WHERE UKKOD = ?"),
                      {qlonglong(parameterNumber(ukkod))});
}

QVector<QVector<QVariant>> ugynokSorok(const db::ResultSet& rs, bool nevSzerint) {
    QVector<QVector<QVariant>> out;
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QString nev = trimmedText(rs.at(i, QStringLiteral("UKNEV")));
        const QString kod = trimmedText(rs.at(i, QStringLiteral("ÜkKódRégi")));
        const QString titulus = trimmedText(rs.at(i, QStringLiteral("UKTITULUS")));
        const QString teljes = (nev + QLatin1Char(' ') + titulus).trimmed();
        const QString elso = nevSzerint ? nev : kod;
        if (elso.isEmpty()) continue;
        // The position is the count of rows kept so far, not the record number: if the second of
        // three records is skipped, the third gets position 1.
        out.append({elso, nevSzerint ? kod : teljes, rs.at(i, QStringLiteral("UKKOD")), teljes,
                    qlonglong(out.size())});
    }
    return out;
}

}  // namespace kelvora::commission

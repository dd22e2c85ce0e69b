/*
 * Builds and runs the queries behind the code table and insurance mode lists. Both functions grow
 * the SQL text and its parameter list side by side, so a condition and its value must be added
 * together and in the same order. Each sort ends with the row's key, which keeps the order fixed
 * when names are equal.
 */
#include "common/procedures/combosources.h"

#include "common/rules/installationsettings.h"
#include "common/rules/legacy.h"
#include "db/connection.h"

namespace kelvora {

QString codeTableOrderColumn(const QString& rendezes) {
    const QString oszlop = rendezes.trimmed().toUpper();
    // The column goes into ORDER BY as text and cannot be bound, so this check limits it to two
    // known names: " nev " passes as NEV.
    if (oszlop != QLatin1String("NEV") && oszlop != QLatin1String("KOD"))
        throw legacy::RuntimeError(legacy::RuntimeError::InvalidArgument,
                                   QStringLiteral("Ismeretlen rendezési oszlop: %1").arg(rendezes));
    return oszlop;
}

db::ResultSet codeTableRows(db::Connection& c, const QString& tipus, const QString& rendezes,
                            const QString& feltetel, const QVariantList& feltetelParameterek) {
    const QString oszlop = codeTableOrderColumn(rendezes);
    QString sql = QStringLiteral("SELECT AZON, NEV, ERTEK, SZOVEG, KOD FROM szotar WHERE (TKOD = ?");
    QVariantList params{tipus};
    // The type is bound first, so the values of the extra condition must follow in the order of
    // its question marks.
    if (!feltetel.isEmpty()) {
        sql += QStringLiteral(" AND ") + feltetel;
        params += feltetelParameterek;
    }
    // In Hungarian order, alike on both backends.
    sql += QStringLiteral(") ORDER BY ") + c.dialect().orderByText(oszlop) + QStringLiteral(", AZON");
    return c.query(sql, params);
}

db::ResultSet modeChoices(db::Connection& c, qint32 biztKod, std::optional<int> fomodozat, qint32 csakModKod,
                          bool osszesModozat) {
    const db::ResultSet biztosito =
        c.query(QStringLiteral("SELECT BiztKod FROM Biztosit WHERE BiztKod = ?"), {biztKod});
    if (biztosito.recordCount() == 0) return {};
    // With osszesModozat set, setting 11 is not read at all.
    const bool csakRogzitheto = !osszesModozat && InstallationSettings(c).isOn(11);
    QString sql = QStringLiteral("SELECT ModKod, MODNEVE, MODROVNEV FROM Modozat WHERE MODBIZT = ?");
    QVariantList params{biztKod};
    // Main mode 0 is a real filter here, unlike csakModKod, where 0 means no filter.
    if (fomodozat) {
        sql += QStringLiteral(" AND MODTIP = ?");
        params << *fomodozat;
    }
    if (csakModKod != 0) {
        sql += QStringLiteral(" AND ModKod = ?");
        params << csakModKod;
    }
    if (csakRogzitheto) sql += QStringLiteral(" AND COALESCE(MODJKP2, 1) = 1");
    sql += QStringLiteral(" ORDER BY ") + c.dialect().orderByText(QStringLiteral("MODNEVE")) +
           QStringLiteral(", ModKod");
    return c.query(sql, params);
}

}  // namespace kelvora

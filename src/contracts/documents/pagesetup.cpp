/*
 * Answers the documents page's questions about the installation, the users and the document types,
 * each with its own read over the caller's connection. Nothing is kept between calls.
 */
#include "contracts/documents/pagesetup.h"

#include "common/rules/installationsettings.h"
#include "common/rules/samekey.h"
#include "db/connection.h"

namespace kelvora::contracts {

bool offersNewLoan(db::Connection& conn) {
    const auto row = InstallationSettings(conn).singleRow(33);
    return row && row->value.toString().trimmed() == QLatin1String("1");
}

bool filingAsks(db::Connection& conn) {
    const InstallationSettings settings(conn);
    return !settings.row(39) || settings.wholeNumber(39) == 1;
}

UploadLogSetting uploadLogSetting(db::Connection& conn) {
    const InstallationSettings settings(conn);
    // The switch is compared as text after trimming: " 1 " turns the log on, "01" does not.
    return {settings.text(40).trimmed() == QLatin1String("1"), settings.note(40)};
}

QList<FaxUser> faxUsers(db::Connection& conn) {
    const auto rs =
        conn.query(QStringLiteral("SELECT FNeve, FKODJA FROM felhaszn WHERE FKODJA IS NOT NULL ORDER BY ") +
                   conn.dialect().orderByText(QStringLiteral("FNeve")));
    QList<FaxUser> out;
    // Names are trimmed after the database has sorted them; the code stays in the type the query
    // gave.
    for (int r = 0; r < rs.recordCount(); ++r) out.append({rs.at(r, 0).toString().trimmed(), rs.at(r, 1)});
    return out;
}

db::ResultSet documentTypeChoices(db::Connection& conn, const QString& cegKulcs) {
    // With Tipus 3 and TipusKod 7 the item code is 3007, but 2007 on "brisel".
    const bool brisel = sameKey(cegKulcs.trimmed(), QStringLiteral("brisel"));
    return conn.query(
        QStringLiteral("SELECT Leiras, ") +
        (brisel ? QStringLiteral("2000 + TipusKod") : QStringLiteral("Tipus * 1000 + TipusKod")) +
        QStringLiteral(" AS tipuskod FROM D_DokumentumTipusok WHERE Aktiv = 1 ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("Leiras")));
}

// A null code gives false, since an SQL comparison with NULL matches no row.
bool isProgramUser(db::Connection& conn, const QVariant& userCode) {
    return conn.query(QStringLiteral("SELECT FKODJA FROM felhaszn WHERE FKODJA = ?"), {userCode})
               .recordCount() > 0;
}

}  // namespace kelvora::contracts

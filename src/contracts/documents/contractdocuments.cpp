/*
 * Finds a contract document in the data folder and deletes it together with its register rows; an
 * empty optional means success and a text is the message to show.
 */
#include "contracts/documents/contractdocuments.h"

#include "common/procedures/documentstore.h"
#include "db/connection.h"
#include "db/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelvora::contracts {

QString dokumentumUtvonal(const QString& adatMappa, const QString& fajlSzoveg) {
    QDir d(adatMappa);
    // For "1001234567.pdf" the folder is "2345".
    return d.filePath(QStringLiteral("Dokumentumok/") + fajlSzoveg.mid(4, 4) + QLatin1Char('/') +
                      QFileInfo(fajlSzoveg).fileName());
}

std::optional<QString> dokumentumTorles(db::Connection& conn, const QString& adatMappa,
                                        const QString& fajlSzoveg) {
    const QString ut = dokumentumUtvonal(adatMappa, fajlSzoveg);
    if (fajlSzoveg.isEmpty() || !QFileInfo::exists(ut))
        return QStringLiteral("Állományt nem találom! \n") + fajlSzoveg;
    const QFileInfo fi(ut);
    db::Transaction tx(conn);
    docstore::removeRegisterRows(conn, fi.absoluteFilePath());
    // The rows go first, inside the transaction, so a file that can't be removed returns before
    // the commit.
    if (!QFile::remove(ut)) return QStringLiteral("Az állomány nem törölhető: ") + fajlSzoveg;
    tx.commit();
    return std::nullopt;
}

}  // namespace kelvora::contracts

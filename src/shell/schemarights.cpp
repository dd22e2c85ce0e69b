/*
 * Brings a schema up to date on two paths. At a login only db::Schema::ensure runs, and its
 * notices are shown in a box. The set-up path runs the version script, the numbered rows and then
 * ensure, and returns the notices to its caller; a stage that fails there throws, so the later
 * ones do not start.
 */
#include "shell/schemarights.h"

#include "common/rules/installationsettings.h"
#include "common/rules/prompt.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/paths.h"
#include "db/schema.h"
#include "shell/rowupdate.h"
#include "shell/schemaversion.h"
#include "shell/scriptupdate.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace kelvora {

QString administratorUpdateText() {
    return QStringLiteral(
        "Az adatbázis szerkezetét frissíteni kell, de a bejelentkezett SQL felhasználó nem módosíthatja. "
        "A frissítést a rendszergazda futtatja a kelvora-setup programmal.");
}

void ensureSchemaAtLogin(db::Connection& conn) {
    try {
        const QStringList notices = db::Schema::ensure(conn);
        if (!notices.isEmpty()) showMessage(schemaNoticesText(notices), programTitle(), Icon::Warning);
    } catch (const db::DbError& e) {
        // 42501 is the SQLSTATE for insufficient privilege; other failures pass on unchanged.
        if (e.nativeCode().trimmed() != QLatin1String("42501")) throw;
        throw db::DbError(administratorUpdateText() + QLatin1Char('\n') + e.description(), e.nativeCode());
    }
}

QString schemaNoticesText(const QStringList& notices) {
    return QStringLiteral("Az adatbázis szerkezetének frissítése nem fejeződhetett be:\n\n") +
           notices.join(QStringLiteral("\n\n"));
}

QStringList updateExistingSchema(db::Connection& conn) {
    const QVariant dbver = conn.scalar(QStringLiteral("SELECT DBVER FROM alap"));
    const std::optional<int> version = DbverSzam(dbver);
    if (!version)
        throw Error(
            QStringLiteral("Az adatbázis verziója (DBVER: „%1”) nem értelmezhető.").arg(dbver.toString()));
    if (*version < db::kScriptVersion) {
        const QString path = QDir(installFolder()).filePath(QLatin1String(kFrissitoSzkriptFajl));
        if (!QFileInfo(path).isFile()) throw Error(QStringLiteral("Adatbázis upgrade fájl nem található!"));
        SzkriptFrissito script(conn);
        // SzkriptBlokkokFuttat does not read DBVER itself, so the first block is set here: 226
        // stored gives 227.
        script.VartVerzio = *version + 1;
        QString text = SzkriptFrissito::SzkriptFajlBeolvas(path);
        // The stream reads text through a pointer, so text must outlive it.
        QTextStream file(&text, QIODevice::ReadOnly);
        script.SzkriptBlokkokFuttat(file);
    }
    // the row-based update's statements come from the shared database of the first online-sales
    // connection (setting 14), as at a login
    const QVariant level = conn.scalar(QStringLiteral("SELECT dbver2 FROM alap"));
    const QString source = InstallationSettings(conn).note(14).trimmed();
    // A null level or an empty source skips the rows without an error, and ensure still runs.
    if (!level.isNull() && level.toInt() < db::kUpdateLevel && !source.isEmpty()) {
        SorFrissito rows(conn, source);
        // The run has already shown the cause, so this error carries only the outcome.
        if (rows.FrissitoSorokFuttat() == SorFrissito::Eredmeny::Hiba)
            throw Error(QStringLiteral("Az adatbázis sor alapú frissítése nem sikerült."));
    }
    return db::Schema::ensure(conn);
}

}  // namespace kelvora

/*
 * Builds the names and folders for downloaded files and keeps downloads from overlapping. Both
 * downloadFileName forms join their parts and pass them to stampedName, which adds the time and
 * extension before cleaning the whole text. DownloadRun objects share one process-wide flag: the
 * first one takes it, and its destructor gives it back.
 */
#include "services/uploadedfiles.h"

#include "db/paths.h"

#include <QDir>

namespace kelvora::companydownload {

namespace {
bool running = false;

QString stampedName(QString name, const QDateTime& when, const QString& extension) {
    QString stamp = when.toString(QStringLiteral("yyyy.MM.dd. H:mm:ss"));
    // With 5 March 2024, 9:07:02 the stamp becomes "2024030590702"; the hour has no leading zero,
    // so the length varies.
    stamp.remove(QLatin1Char('.')).remove(QLatin1Char(':')).remove(QLatin1Char(' '));
    name += stamp + extension;
    name.remove(QLatin1Char('"'));
    name.replace(QLatin1Char('*'), QLatin1Char('x'));
    name.replace(QStringLiteral("M:R:G:"), QStringLiteral("MRG"));
    return safeFileName(name);
}
}  // namespace

UploadName splitUploadName(const QString& name) {
    UploadName out;
    const int dot = name.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    out.extension = dot < 0 ? QString() : name.mid(dot);
    // Without an underscore lastIndexOf gives -1, so the whole base is the id. "a_b_17.tar.gz"
    // gives the id "17" and the extension ".tar.gz".
    out.fileId = base.mid(base.lastIndexOf(QLatin1Char('_')) + 1);
    return out;
}

QString downloadFileName(const QString& nev, const QString& rendszam, const QString& modozat,
                         const QString& biztosito, const QDateTime& when, const QString& extension) {
    return stampedName(nev + QLatin1Char('_') + rendszam + QLatin1Char('_') + modozat + QLatin1Char('_') +
                           biztosito + QLatin1Char('_'),
                       when, extension);
}

QString downloadFileName(const QString& nev, const QString& rendszam, const QString& modozat,
                         const QDateTime& when, const QString& extension) {
    return stampedName(nev + QLatin1Char('_') + rendszam + QLatin1Char('_') + modozat + QLatin1Char('_'),
                       when, extension);
}

QString faxFolderPath(const QString& faxMappa) {
    if (faxMappa.trimmed().isEmpty()) return {};
    if (faxMappa.startsWith(QLatin1Char('/'))) {
        QString path = faxMappa;
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return QDir::cleanPath(path);
    }
    return dataPath(faxMappa);
}

DownloadRun::DownloadRun() {
    // A refused run keeps started_ false, so its destructor leaves the flag of the living run
    // alone.
    if (running) return;
    running = true;
    started_ = true;
}

DownloadRun::~DownloadRun() {
    if (started_) running = false;
}

}  // namespace kelvora::companydownload

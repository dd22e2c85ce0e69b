/*
 * Works out where the program's files live and turns names from outside into names that fit one
 * path component. Both base folders are read again from the environment at each call, so nothing
 * is cached here. dataPath and uniqueFilePath send names through safeFileName, while installPath
 * joins its argument as given.
 */
#include "db/paths.h"

#include "db/privatefiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kelvora {

QString dataFolder() {
    QString folder = qEnvironmentVariable("KELVORA_DATA");
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/Kelvora");
    }
    // the client register lives here: the folder is its owner's only, also one made before
    makePrivateFolder(folder);
    return QDir(folder).absolutePath();
}

QString installFolder() {
    QString folder = qEnvironmentVariable("KELVORA_INSTALL");
    if (!folder.isEmpty()) return QDir(folder).absolutePath();
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString share = QDir(appDir).absoluteFilePath(QStringLiteral("../share/kelvora"));
    if (QFileInfo(share).isDir()) return QDir(share).absolutePath();
    return appDir;
}

QString installPath(const QString& relative) {
    const QString installed = QDir(installFolder()).absoluteFilePath(relative);
#ifdef KELVORA_SOURCE_SHARE
    // The source tree steps in only for a file absent from the installation folder, and not when
    // KELVORA_INSTALL names that folder explicitly.
    if (!QFileInfo::exists(installed) && qEnvironmentVariableIsEmpty("KELVORA_INSTALL"))
        return QDir(QStringLiteral(KELVORA_SOURCE_SHARE)).absoluteFilePath(relative);
#endif
    return installed;
}

QString dataPath(const QString& relative) {
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parts;
    // Cleaning each part separately keeps the slashes between them, and a ".." part becomes "_",
    // so it cannot climb out of the data folder.
    for (const QString& p : rel.split(QLatin1Char('/'), Qt::SkipEmptyParts)) parts << safeFileName(p);
    return QDir(dataFolder()).absoluteFilePath(parts.join(QLatin1Char('/')));
}

QString safeFileName(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) continue;
        if (QStringLiteral("/\\:*?\"<>|").contains(c)) {
            out += QLatin1Char('_');
            continue;
        }
        out += c;
    }
    // Trimming comes first so that dots behind blanks are found: " ..a. " becomes "..a.", then
    // "a.", then "a".
    out = out.trimmed();
    while (out.startsWith(QLatin1Char('.'))) out.remove(0, 1);  // no "..", no hidden or parent names
    while (out.endsWith(QLatin1Char('.')) || out.endsWith(QLatin1Char(' '))) out.chop(1);
    if (out.isEmpty()) out = QStringLiteral("_");
    return out;
}

QString safeBaseName(const QString& base) {
    qsizetype blanks = 0;
    while (blanks < base.size() && base.at(base.size() - 1 - blanks) == QLatin1Char(' ')) ++blanks;
    const QString front = base.left(base.size() - blanks);
    // A name made of blanks alone takes the plain route and ends as "_".
    if (blanks == 0 || front.trimmed().isEmpty()) return safeFileName(base);
    return safeFileName(front) + QString(blanks, QLatin1Char(' '));
}

QString uniqueFilePath(const QString& folder, const QString& fileName) {
    const QString safe = safeFileName(fileName);
    QDir dir(folder);
    QString candidate = dir.absoluteFilePath(safe);
    if (!QFileInfo::exists(candidate)) return candidate;
    const QFileInfo info(safe);
    // The cut is at the first dot, so a taken "a.tar.gz" gives "a (2).tar.gz". Without a dot,
    // indexOf gives -1, left(-1) keeps the whole name and ext is empty.
    const QString base = info.completeBaseName().isEmpty() ? safe : safe.left(safe.indexOf(QLatin1Char('.')));
    const QString ext = safe.mid(base.size());
    for (int n = 2;; ++n) {
        candidate = dir.absoluteFilePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(ext));
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

}  // namespace kelvora

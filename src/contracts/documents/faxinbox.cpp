/*
 * Works straight on the files of the fax folders and keeps no state between calls.
 * faxFolderSetting gives the common folder, folderOfEntry turns a chosen entry into a folder, and
 * the functions that list, move, rename and delete faxes take such a folder with a bare file name.
 * Their checks come before the change on disk, so a refused action leaves the fax where it was.
 */
#include "contracts/documents/faxinbox.h"

#include "common/rules/session.h"
#include "db/paths.h"
#include "db/privatefiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelvora::contracts {

std::optional<QString> faxFolderSetting(const std::optional<InstallationSetting>& row) {
    if (!row) return std::nullopt;
    // a null, empty or 0 value switches fax handling off
    if (row->value.isNull() || row->value.toString().trimmed().isEmpty() || untypedEquals(row->value, 0))
        return QString();
    QString folder = row->note;
    // The added separator follows the style of the note: one that holds a "/" gets "/", any other
    // gets "\". An empty note stays empty and so reads like fax handling switched off.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/')))
        folder += folder.contains(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('\\');
    return folder;
}

bool onExemptServer(const QString& folder, const QStringList& servers) {
    for (const QString& s : servers)
        if (!s.trimmed().isEmpty() && folder.contains(s.trimmed(), Qt::CaseInsensitive)) return true;
    return false;
}

QString userFolderName(const QString& userName) {
    return safeFileName(userName.trimmed());
}

QString folderOfEntry(const QString& faxFolder, const QString& entry) {
    if (entry.isEmpty() || entry == QLatin1String(kCommonFaxEntry)) return faxFolder;
    return QDir(faxFolder).filePath(userFolderName(entry));
}

QStringList dispatcherEntries(const QString& faxFolder) {
    QStringList out{QString::fromLatin1(kCommonFaxEntry)};
    // QDir takes an empty path as the working directory, whose sub-folders would then show up as
    // users.
    if (faxFolder.isEmpty()) return out;
    for (const QString& d : QDir(faxFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (!d.isEmpty() && !d.at(0).isDigit()) out << d;
    return out;
}

namespace {
QString timeText(const QDateTime& t) {
    return t.isValid() ? t.toString(QStringLiteral("yyyy.MM.dd. HH:mm:ss")) : QString();
}

bool isFaxFile(const QString& name) {
    // Only the text after the last dot counts: "a.b.tif" is a fax, a name without a dot is not.
    const QString ext = QFileInfo(name).suffix().toUpper();
    return ext == QLatin1String("TIF") || ext == QLatin1String("JPG") || ext == QLatin1String("PDF");
}

QString pathIn(const QString& folder, const QString& fileName) {
    return QDir(folder).filePath(fileName);
}
}  // namespace

QList<FaxRow> faxRows(const QString& folder) {
    QList<FaxRow> out;
    if (folder.isEmpty()) return out;
    const QDir dir(folder);
    if (!dir.exists()) return out;
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files, QDir::Name)) {
        if (!isFaxFile(fi.fileName())) continue;
        // The created column is filled with the last change too, so the second and third columns
        // are equal.
        out.append({{fi.fileName(), timeText(fi.lastModified()), timeText(fi.lastModified()),
                     timeText(fi.lastRead()), fi.fileName()}});
    }
    return out;
}

void moveFax(const QString& fromFolder, const QString& toFolder, const QString& fileName) {
    if (fileName.isEmpty()) throw FaxError(QStringLiteral("Nincs kiválasztott fax."));
    const QString from = pathIn(fromFolder, fileName);
    const QString to = pathIn(toFolder, fileName);
    if (!QFileInfo::exists(from)) throw FaxError(QStringLiteral("A fájl nem található: %1").arg(fileName));
    if (QFileInfo::exists(to)) throw FaxError(QStringLiteral("A fájl már létezik: %1").arg(to));
    // The target folder is made only after both checks, so a refused move creates no folder.
    if (!makePrivateFolder(toFolder) || !QFile::rename(from, to))
        throw FaxError(QStringLiteral("A fájl nem helyezhető át: %1").arg(fileName));
}

void checkNewFaxName(const QString& typed) {
    bool bad = typed.trimmed().isEmpty() || typed.contains(QLatin1Char('/')) ||
               typed.contains(QLatin1Char('\\')) || typed.contains(QStringLiteral(".."));
    for (const QChar c : typed)
        if (c.category() == QChar::Other_Control) bad = true;
    if (bad) throw FaxError(QStringLiteral("Érvénytelen fájlnév!"));
}

QString renameFax(const QString& folder, const QString& fileName, const QString& typed) {
    checkNewFaxName(typed);
    // The typed text is the name without extension: "level" typed for "fax01.TIF" gives
    // "level.TIF", while "level.tif" would give "level.tif.TIF".
    const QString target = pathIn(folder, typed + QLatin1Char('.') + QFileInfo(fileName).suffix());
    if (QFileInfo::exists(target)) throw FaxError(QStringLiteral("Van ilyen nevű fájl a fax mappában!"));
    if (!QFile::rename(pathIn(folder, fileName), target))
        throw FaxError(QStringLiteral("A fájl nem nevezhető át: %1").arg(fileName));
    return target;
}

void deleteFax(const QString& folder, const QString& fileName) {
    const QString path = pathIn(folder, fileName);
    const QFileInfo fi(path);
    if (!fi.exists()) throw FaxError(QStringLiteral("A fájl nem található: %1").arg(fileName));
    // On Unix the folder's permissions decide whether a file can be removed, so a read-only file
    // has to be refused here.
    if (!fi.isWritable()) throw FaxError(QStringLiteral("A fájl csak olvasható: %1").arg(fileName));
    QFile f(path);
    if (!f.remove()) throw FaxError(f.errorString());
}

}  // namespace kelvora::contracts

#include "services/documentfiles.h"

#include "db/paths.h"
#include "services/serviceerror.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace kelvora {

std::optional<QByteArray> Base64Dekodol(const QString& szoveg) {
    if (szoveg.isEmpty()) return QByteArray();
    QByteArray compact;
    compact.reserve(szoveg.size());
    for (QChar c : szoveg) {
        if (c.isSpace()) continue;
        if (c.unicode() > 127) return std::nullopt;
        compact += char(c.unicode());
    }
    if (compact.size() % 4 == 1) return std::nullopt;  // a single character cannot end a group
    auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return *decoded;
}

QString DokumentumUtvonalKepez(QString& tipusKod, qint32 tulajdonosSzam, const QString& kiterjesztes) {
    if (tipusKod.size() < 4) tipusKod.prepend(QLatin1Char('2'));
    const QString owner =
        tulajdonosSzam < 0 ? QStringLiteral("-%1").arg(qint64(tulajdonosSzam) * -1, 7, 10, QLatin1Char('0'))
                           : QStringLiteral("%1").arg(tulajdonosSzam, 7, 10, QLatin1Char('0'));
    const QString group = owner.left(4);
    const QString store = dataPath(QStringLiteral("Dokumentumok"));
    if (!QFileInfo(store).isDir())
        throw services::ServiceError(QStringLiteral("A dokumentumtár mappája nem létezik: %1").arg(store));
    const QString folder = QDir(store).absoluteFilePath(safeFileName(group));
    if (!QFileInfo(folder).isDir() && !QDir(store).mkdir(safeFileName(group)))
        throw services::ServiceError(QStringLiteral("Nem sikerült létrehozni a mappát: %1").arg(folder));
    const QString stem = safeFileName(tipusKod + owner);
    const QString extra = kiterjesztes.isEmpty() ? QString() : QLatin1Char('.') + kiterjesztes;
    for (int n = 1; n <= 32767; ++n) {
        const QString candidate =
            QDir(folder).absoluteFilePath(stem + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        const bool taken = QFileInfo::exists(candidate + QStringLiteral(".jpg")) ||
                           QFileInfo::exists(candidate + QStringLiteral(".tif")) ||
                           QFileInfo::exists(candidate + QStringLiteral(".pdf")) ||
                           (!extra.isEmpty() && QFileInfo::exists(candidate + extra));
        if (!taken) return candidate;
    }
    throw services::ServiceError(
        QStringLiteral("Nincs szabad sorszám a dokumentum fájlnevéhez (%1).").arg(stem));
}

namespace services {

QString writeNewFile(const QString& folder, const QString& fileName, const QByteArray& bytes) {
    if (!QFileInfo(folder).isDir())
        throw ServiceError(QStringLiteral("A célmappa nem létezik: %1").arg(folder));
    const QString path = uniqueFilePath(folder, fileName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ServiceError(QStringLiteral("A fájl nem írható: %1 (%2)").arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        throw ServiceError(QStringLiteral("A fájl nem írható: %1 (%2)").arg(path, why));
    }
    // Another file may have taken the name meanwhile: never replace it.
    if (QFileInfo::exists(path)) {
        file.cancelWriting();
        throw ServiceError(QStringLiteral("A fájl már létezik: %1").arg(path));
    }
    if (!file.commit())
        throw ServiceError(QStringLiteral("A fájl nem írható: %1 (%2)").arg(path, file.errorString()));
    return path;
}

}  // namespace services
}  // namespace kelvora

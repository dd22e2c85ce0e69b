/*
 * Turns downloaded Base64 text into bytes, finds a free name in the document store and writes the
 * bytes there as a new file. DokumentumUtvonalKepez only proposes a name and reserves nothing, so
 * writeNewFile checks again when it writes. Failures of the store and of the writing both reach
 * the caller as ServiceError.
 */
#include "services/documentfiles.h"

#include "common/procedures/documentstore.h"
#include "db/paths.h"
#include "db/privatefiles.h"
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
        // Has to come before the narrowing to char: U+0141 would otherwise lose its high byte and
        // pass as the valid letter "A".
        if (c.unicode() > 127) return std::nullopt;
        compact += char(c.unicode());
    }
    if (compact.size() % 4 == 1) return std::nullopt;  // a single character cannot end a group
    auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return *decoded;
}

QString DokumentumUtvonalKepez(QString& tipusKod, qint32 tulajdonosSzam, const QString& kiterjesztes) {
    // "027" becomes "2027". One character is added whatever the length, so "27" becomes "227".
    if (tipusKod.size() < 4) tipusKod.prepend(QLatin1Char('2'));
    QStringList extensions = docstore::filingExtensions();
    if (!kiterjesztes.isEmpty()) extensions << QLatin1Char('.') + kiterjesztes;
    try {
        const QString folder = docstore::ensureBucket(tulajdonosSzam);
        const QString stem = safeFileName(tipusKod + docstore::ownerDigits(tulajdonosSzam));
        const int page = docstore::nextFreePage(folder, stem, extensions);
        // Two digits are a minimum, not a limit: 7 gives "07" and 120 gives "120".
        return QDir(folder).absoluteFilePath(stem + QStringLiteral("%1").arg(page, 2, 10, QLatin1Char('0')));
    } catch (const docstore::StoreError& e) {
        throw services::ServiceError(e.description());
    }
}

namespace services {

QString writeNewFile(const QString& folder, const QString& fileName, const QByteArray& bytes) {
    if (!QFileInfo(folder).isDir())
        throw ServiceError(QStringLiteral("A célmappa nem létezik: %1").arg(folder));
    // The path may differ from `fileName`, so callers have to go on with the returned one.
    const QString path = uniqueFilePath(folder, fileName);
    // QSaveFile collects the bytes in a temporary file and puts it under the final name at commit,
    // so a half-written document is not seen there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ServiceError(QStringLiteral("A fájl nem írható: %1 (%2)").arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        // The text is saved first because cancelling may change the file's error state.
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
    makeFilePrivate(path);
    return path;
}

}  // namespace services
}  // namespace kelvora

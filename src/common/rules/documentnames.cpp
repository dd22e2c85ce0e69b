/*
 * Builds and takes apart the names of stored documents from fixed-width digit groups: main type,
 * type code, owner and page. baseName and parseStoreName must agree on the widths. Type 2, code
 * 15, owner 1234, page 3 give "2015000123403", which parses back to the same four numbers.
 */
#include "common/rules/documentnames.h"

#include "db/paths.h"

#include <QDir>

namespace kelvora::docstore {

QString storeRoot() {
    return QDir::cleanPath(dataPath(QStringLiteral("Dokumentumok")));
}

QString ownerDigits(qint64 owner) {
    // The sign stands outside the seven digits: -5 becomes "-0000005", and its bucket is "-000".
    if (owner < 0) return QStringLiteral("-%1").arg(-owner, 7, 10, QLatin1Char('0'));
    return QStringLiteral("%1").arg(owner, 7, 10, QLatin1Char('0'));
}

QString bucketName(qint64 owner) {
    // For owners of up to seven digits a bucket covers a thousand of them: 1234000 to 1234999
    // share "1234".
    return ownerDigits(owner).left(4);
}

QString bucketFolder(qint64 owner) {
    return storeRoot() + QLatin1Char('/') + safeFileName(bucketName(owner));
}

QString pageStem(int mainType, int typeCode, qint64 owner) {
    return QString::number(mainType) + QStringLiteral("%1").arg(typeCode, 3, 10, QLatin1Char('0')) +
           ownerDigits(owner);
}

QString baseName(int mainType, int typeCode, qint64 owner, int page) {
    return pageStem(mainType, typeCode, owner) + QStringLiteral("%1").arg(page, 2, 10, QLatin1Char('0'));
}

bool nameFits(int typeCode, qint64 owner, int page) {
    return typeCode >= 0 && typeCode <= kMaxTypeCode && owner >= 0 && owner <= kMaxOwner && page >= 1 &&
           page <= kMaxPage;
}

std::optional<StoreName> parseStoreName(const QString& fileName) {
    if (fileName.size() < 13) return std::nullopt;
    for (int i = 0; i < 12; ++i)
        if (fileName[i] < QLatin1Char('0') || fileName[i] > QLatin1Char('9')) return std::nullopt;
    int end = 11;
    // The page takes at most five digits; a sixth stays in the rest and the name is refused there,
    // since the rest must be empty or start with a point.
    while (end < fileName.size() && fileName[end] >= QLatin1Char('0') && fileName[end] <= QLatin1Char('9') &&
           end - 11 < 5)
        ++end;
    if (end < 13) return std::nullopt;  // the page has at least two digits
    const QString rest = fileName.mid(end);
    if (!rest.isEmpty() && !rest.startsWith(QLatin1Char('.'))) return std::nullopt;
    StoreName n;
    n.mainType = fileName.mid(0, 1).toInt();
    n.typeCode = fileName.mid(1, 3).toInt();
    n.owner = fileName.mid(4, 7).toLongLong();
    n.page = fileName.mid(11, end - 11).toInt();
    // The extension keeps its point and is empty when the name has none.
    n.extension = rest;
    return n;
}

QString registerFullPath(const QString& folder, const QString& fileName) {
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}

}  // namespace kelvora::docstore

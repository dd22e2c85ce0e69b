/*
 * Turns a contract's file identifier into the proposal PDFs that exist for it. The folder comes
 * from the database or, failing that, from the workstation setting; the candidates are then probed
 * on disk one after another. Both the identifier and the folder are checked before the first
 * probe, so a refused one gives an empty list and no error.
 */
#include "documents/companions/proposalfiles.h"

#include "common/rules/workstation.h"
#include "db/connection.h"

#include <QDir>
#include <QFileInfo>

namespace kelvora::documents {

namespace {
bool safeName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String(".."))) return false;
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32)
            return false;
    return true;
}

bool safeFolder(const QString& folder) {
    if (folder.trimmed().isEmpty()) return false;
    const QStringList parts =
        QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    // Only a whole part ".." is refused here, so a folder such as "a..b" passes, while safeName
    // refuses ".." anywhere.
    for (const QString& p : parts)
        if (p == QLatin1String("..")) return false;
    for (QChar c : folder)
        if (c.unicode() < 32) return false;
    return true;
}
}  // namespace

QString proposalFolder(db::Connection& conn, const QString& fileId) {
    const auto rs =
        conn.query(QStringLiteral("SELECT Mappa FROM D_FajlMappak WHERE FajlnevEleje = ?"), {fileId.left(4)});
    // No row and several rows for the prefix both fall through to the setting.
    if (rs.recordCount() == 1) return rs.at(0, 0).toString();
    return Workstation::value(kProposalFolderSetting);
}

QString proposalPath(const QString& folder, const QString& candidate) {
    return QDir(QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/')))
        .filePath(candidate + QStringLiteral(".pdf"));
}

QStringList proposalCandidates(const QString& folder, const QString& fileId) {
    QStringList found;
    if (!safeName(fileId) || !safeFolder(folder)) return found;
    for (int n = 0;; ++n) {
        const QString candidate = n == 0 ? fileId : QStringLiteral("%1-%2").arg(fileId).arg(n);
        if (!QFileInfo(proposalPath(folder, candidate)).isFile()) break;
        found << candidate;
    }
    return found;
}

}  // namespace kelvora::documents

#include "db/privatefiles.h"

#include <QDir>
#include <QFileInfo>

namespace kelvora {

namespace {
// The owner's, the group's and the others' modes (the "user" flags only repeat the owner's).
QFileDevice::Permissions modes(QFileDevice::Permissions p) {
    constexpr QFileDevice::Permissions all =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
        QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
        QFileDevice::ExeOther;
    return p & all;
}
}  // namespace

bool openPrivateFile(QFile& file, QIODevice::OpenMode mode) {
    if (!file.open(mode, kPrivateFile)) return false;
    if (modes(file.permissions()) != kPrivateFile) file.setPermissions(kPrivateFile);
    return true;
}

void makeFilePrivate(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;
    if (modes(QFile::permissions(path)) != kPrivateFile) QFile::setPermissions(path, kPrivateFile);
}

bool makePrivateFolder(const QString& path) {
    const QFileInfo info(path);
    if (!info.isDir() && !QDir().mkpath(path)) return false;
    if (modes(QFile::permissions(path)) != kPrivateFolder) QFile::setPermissions(path, kPrivateFolder);
    return true;
}

}  // namespace kelvora

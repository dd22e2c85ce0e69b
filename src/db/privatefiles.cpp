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
    if (path.isEmpty()) return false;
    const QString folder = QDir::cleanPath(QDir(path).absolutePath());
    // The levels still missing, each made the owner's only as it is made: a plain mkpath would
    // give them the mode of the process's umask. A level another workstation made meanwhile counts.
    QStringList missing;
    for (QString level = folder; !QFileInfo::exists(level);) {
        missing.prepend(level);
        const QString parent = QFileInfo(level).path();
        if (parent == level) break;
        level = parent;
    }
    for (const QString& level : missing)
        if (!QDir().mkdir(level, kPrivateFolder) && !QFileInfo(level).isDir()) return false;
    if (!QFileInfo(folder).isDir()) return false;
    if (modes(QFile::permissions(folder)) != kPrivateFolder) QFile::setPermissions(folder, kPrivateFolder);
    return true;
}

}  // namespace kelvora

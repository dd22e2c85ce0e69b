#pragma once

#include <QFile>
#include <QString>

namespace kelvora {

// What the program writes holds client data (the client register, password hashes, policies,
// lists of them), so it is its owner's only: a file 0600, a folder 0700, wherever it is written
// (the data folder, a folder the user chose). Every writer of a file goes through these.
inline constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Opens the file for writing, the owner's only from its first byte (a file that exists already
// is made so as well).
bool openPrivateFile(QFile& file, QIODevice::OpenMode mode);
// Makes a written file the owner's only: after a writer that created it itself (a save file, a
// PDF writer, the database's own copy, a backup tool), a copy or a move. Nothing for no file.
void makeFilePrivate(const QString& path);
// Creates the folder with its parents, each the owner's only from its making; the folder (new or
// not) becomes the owner's only. False when it cannot be created. Every folder the program makes
// is made here.
bool makePrivateFolder(const QString& path);

}  // namespace kelvora

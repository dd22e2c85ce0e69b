#pragma once

#include <QString>

namespace kelvora {

// The writable data folder: KELVORA_DATA when set, else the per-user application data folder.
// Created on first use, for its owner only (0700).
QString dataFolder();
// The read-only installation folder (report definitions, icons, the shipped update script):
// KELVORA_INSTALL when set, else the share folder beside the program, else the program's own folder.
QString installFolder();
// A file or folder shipped with the program: under the installation folder, or, for a program run
// from its build tree (where nothing is installed yet), under the source tree's "share" folder.
QString installPath(const QString& relative);
// A path under the data folder; a Windows-style relative path ("Dokumentumok\0012\") is accepted.
QString dataPath(const QString& relative);
// Reduces a name that came from outside to a safe file name: no separators, no "..", no control
// characters, no characters that Windows forbids. An empty result becomes "_".
QString safeFileName(const QString& name);
// The same for the front part of a name that a suffix follows (a running number, an extension):
// blanks at its end stay, since the suffix comes after them ("Kiss Anna " + "0.xls").
QString safeBaseName(const QString& base);
// A path in `folder` for `fileName` (made safe) that is not taken yet: "a.pdf", "a (2).pdf", ...
QString uniqueFilePath(const QString& folder, const QString& fileName);

}  // namespace kelvora

#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace kelvora {

// The file and folder dialogs the program opens: Qt's own dialog (in the program's language),
// shown modal through execModal. Each kind of file ("pek", "pdf", an import's name…) starts in
// the folder last chosen for that kind (kept per user), else in the data folder. Each gives the
// chosen path, or an empty text when the user cancels.
QString chooseFileToOpen(QWidget* parent, const QString& title, const QString& filter, const QString& kind);
// A save dialog offers `suggestedName` (a bare name goes into the start folder of its kind; a
// path keeps its own folder) and adds the filter's suffix to a name typed without one.
QString chooseFileToSave(QWidget* parent, const QString& title, const QString& filter, const QString& kind,
                         const QString& suggestedName);
// A folder dialog starts in `start` when it exists, else where the last folder of `kind` was.
QString chooseFolderOf(QWidget* parent, const QString& title, const QString& start, const QString& kind);

// Makes a file dialog the program's: Qt's own dialog (not the desktop's), in the program's language,
// its list showing file sizes and times as the program writes them ("12 bájt",
// "2026.03.05 14:20") whatever the machine's locale. Every file dialog the program makes goes
// through it.
void prepareFileDialog(QFileDialog& dialog);

// The folder a dialog of the kind starts in, and the keeping of the folder chosen.
QString startFolderOf(const QString& kind);
void rememberFolderOf(const QString& kind, const QString& fileOrFolder);

}  // namespace kelvora

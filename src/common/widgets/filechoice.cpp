/*
 * Asks for a file or folder and remembers the last folder used for each kind of file in the user
 * settings. Each chooser creates a dialog at its start folder, sends it through prepare, sets its
 * mode and ends in chosen, which runs it and stores the folder of an accepted path. An empty text
 * comes back when nothing was chosen. A proxy model over the dialog's file list rewrites the size
 * and time columns.
 */
#include "common/widgets/filechoice.h"

#include "common/rules/legacy.h"
#include "common/rules/workstation.h"
#include "common/widgets/modal.h"
#include "db/paths.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QRegularExpression>

namespace kelvora {

namespace {

// Callers that pass an empty kind share one remembered folder, under "FileFolders/default".
QString settingKey(const QString& kind) {
    return QStringLiteral("FileFolders/") + (kind.isEmpty() ? QStringLiteral("default") : kind);
}

// The first suffix the filter names: "PDF-fájl (*.pdf)" gives "pdf".
QString filterSuffix(const QString& filter) {
    // With several patterns the first one counts: "(*.png *.jpg)" gives "png". "(*.*)" gives an
    // empty text, as no letter or digit follows the dot.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString chosen(QFileDialog& d, const QString& kind) {
    // A cancelled dialog returns before the folder is stored, so the remembered one stays.
    if (execModal(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    const QString path = d.selectedFiles().first();
    rememberFolderOf(kind, path);
    return path;
}

void prepare(QFileDialog& d, const QString& filter) {
    prepareFileDialog(d);
    if (!filter.isEmpty()) d.setNameFilter(filter);
}

// The dialog's list of files as the program writes sizes and times: Qt's file model writes them
// in the machine's own locale (a machine set to English shows "3 bytes" and "25 Dec 2026").
class FileDetails final : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // the model's columns: name, size, kind, time of the last change
    static constexpr int kSize = 1;
    static constexpr int kTime = 3;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != kSize && index.column() != kTime))
            return QIdentityProxyModel::data(index, role);
        // The index belongs to this proxy, while the file model's own functions need one of
        // theirs.
        const QModelIndex source = mapToSource(index);
        if (index.column() == kTime) return legacy::dateTimeText(files->lastModified(source));
        // a folder shows no size
        if (files->isDir(source)) return QIdentityProxyModel::data(index, role);
        return QLocale(QLocale::Hungarian, QLocale::Hungary).formattedDataSize(files->size(source));
    }
};

}  // namespace

void prepareFileDialog(QFileDialog& dialog) {
    // Qt's own dialog: it speaks the program's language and the tests answer it like any dialog
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Has to follow the option above: QFileDialog ignores a proxy model while it uses the native
    // dialog. The dialog is the proxy's parent and deletes it.
    dialog.setProxyModel(new FileDetails(&dialog));
}

QString startFolderOf(const QString& kind) {
    const QString kept = userSettings().value(settingKey(kind)).toString();
    // A remembered folder may have been deleted or be on a drive that is no longer connected; the
    // data folder is used then.
    if (!kept.isEmpty() && QFileInfo(kept).isDir()) return kept;
    return dataFolder();
}

void rememberFolderOf(const QString& kind, const QString& fileOrFolder) {
    if (fileOrFolder.isEmpty()) return;
    const QFileInfo f(fileOrFolder);
    // A folder is stored as it is, anything else by its parent: "C:/out/a.pdf" stores "C:/out",
    // even when the file does not exist yet.
    userSettings().setValue(settingKey(kind), f.isDir() ? f.absoluteFilePath() : f.absolutePath());
}

QString chooseFileToOpen(QWidget* parent, const QString& title, const QString& filter, const QString& kind) {
    QFileDialog d(parent, title, startFolderOf(kind));
    prepare(d, filter);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    return chosen(d, kind);
}

QString chooseFileToSave(QWidget* parent, const QString& title, const QString& filter, const QString& kind,
                         const QString& suggestedName) {
    const QFileInfo suggested(suggestedName);
    // True when the suggested name carries a path: "a.pdf" equals its own file name and opens in
    // the remembered folder, while "C:/out/a.pdf" differs from "a.pdf" and opens in "C:/out".
    const bool hasFolder = !suggestedName.isEmpty() && suggested.fileName() != suggestedName;
    QFileDialog d(parent, title, hasFolder ? suggested.absolutePath() : startFolderOf(kind));
    prepare(d, filter);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    const QString suffix = filterSuffix(filter);
    // Completes a name typed without an extension: with a "*.pdf" filter, "a" comes back as
    // "a.pdf".
    if (!suffix.isEmpty()) d.setDefaultSuffix(suffix);
    if (!suggestedName.isEmpty()) d.selectFile(suggested.fileName());
    return chosen(d, kind);
}

QString chooseFolderOf(QWidget* parent, const QString& title, const QString& start, const QString& kind) {
    // The caller's start folder wins over the remembered one if it exists; the folder chosen is
    // remembered under the kind in both cases.
    const QString from = !start.isEmpty() && QFileInfo(start).isDir() ? start : startFolderOf(kind);
    QFileDialog d(parent, title, from);
    prepare(d, QString());
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly);
    return chosen(d, kind);
}

}  // namespace kelvora

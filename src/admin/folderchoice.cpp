/*
 * Asks for a folder through a replaceable function and falls back to the shared folder dialog when
 * none is set.
 */
#include "admin/folderchoice.h"

#include "common/widgets/filechoice.h"

namespace kelvora::admin {

namespace {
// Built at the first call, so setting a chooser does not depend on initialisation order.
std::function<QString(QWidget*, const QString&)>& chooser() {
    static std::function<QString(QWidget*, const QString&)> c;
    return c;
}
}  // namespace

QString chooseFolder(QWidget* parent, const QString& start) {
    if (chooser()) return chooser()(parent, start);
    return chooseFolderOf(parent, QStringLiteral("Mappa kiválasztása"), start, QStringLiteral("frmBackup"));
}

void setFolderChooser(std::function<QString(QWidget*, const QString&)> c) {
    chooser() = std::move(c);
}

}  // namespace kelvora::admin

#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace kelvora::admin {

// The folder a backup or an export goes into, as the user chooses it (QFileDialog's folder
// dialog); empty when the user cancels. Tests put their own chooser in place; nullptr restores it.
QString chooseFolder(QWidget* parent, const QString& start);
void setFolderChooser(std::function<QString(QWidget*, const QString&)> chooser);

}  // namespace kelvora::admin

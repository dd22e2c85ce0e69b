#pragma once

// frmBackup: the current database backed up into a folder the user chooses (the data folder's
// backup folder until another is chosen or typed), and, where the installation names a target
// database, moved into it.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvora::admin {

class FrmBackup : public QWidget {
    Q_OBJECT

  public:
    explicit FrmBackup(QWidget* parent = nullptr);
    // Leaving the folder box never runs on a window that goes (closed, or the program ending, while
    // the box has the focus).
    ~FrmBackup() override;

    QLabel* Label2 = nullptr;
    QLineEdit* Dir1 = nullptr;
    QPushButton* cmdDir = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* cmbAttetel = nullptr;
    QPushButton* CancelButton = nullptr;

    // The folder of the backup (as the folder dialog gave it).
    void setFolder(const QString& folder);

  private:
    void Form_Load();
    void chooseDir();
    void showFileName();
    // The file name's label asks no width while the clerk types the folder (`typing`).
    void fileNameRoom(bool typing);
    void OKButton_Click();
    void cmbAttetel_Click();

    QString folder_;
};

}  // namespace kelvora::admin

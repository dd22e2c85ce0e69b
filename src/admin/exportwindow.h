#pragma once

// frmAdatbazisExport: every table of the database that has rows, as a list file each, into a folder
// the user chooses (the data folder's export folder until another is chosen).

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kelvora::admin {

class FrmAdatbazisExport : public QWidget {
    Q_OBJECT

  public:
    explicit FrmAdatbazisExport(QWidget* parent = nullptr);

    QLineEdit* Dir1 = nullptr;
    QPushButton* cmdDir = nullptr;
    QPushButton* cmdExport = nullptr;
    QProgressBar* progress = nullptr;
    QLabel* status = nullptr;

    void setFolder(const QString& folder);
    bool isRunning() const { return running_; }

  private:
    void chooseDir();
    void cmdExport_Click();

    QString folder_;
    bool running_ = false;
};

}  // namespace kelvora::admin

#pragma once

// The window that asks for the address a contract's documents are mailed to (mailqueue.h queues them).

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvora::documents {

// "E-mail cím bekérése": the address proposed from the policyholder, confirmed or typed.
class frmEmailCim : public QWidget {
    Q_OBJECT
  public:
    frmEmailCim(const QString& proposedAddress, const QString& fileId, QWidget* parent = nullptr);
    static QString formName() { return QStringLiteral("frmEmailCim"); }

    QLabel* Label1 = nullptr;
    QLineEdit* txtEmailCim = nullptr;
    QPushButton* cmdRogzit = nullptr;  // "Mehet"
    QPushButton* cmdMegsem = nullptr;  // "Mégsem"

  private:
    QString fileId_;
};

}  // namespace kelvora::documents

#pragma once

// The mail queue D_Emailezni: a request to send a contract's documents to an address, written for
// the sending process outside the program.

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvora {
namespace db {
class Connection;
}
namespace documents {

// Queues one request (not yet sent).
void queueMail(db::Connection& conn, const QString& address, const QString& fileId);
// The policyholder's e-mail address (Ugyfel.email), empty when there is none.
QString clientEmail(db::Connection& conn, const QVariant& clientCode);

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

}  // namespace documents
}  // namespace kelvora

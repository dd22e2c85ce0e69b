#pragma once

#include <QDialog>
#include <QVariant>

class QLabel;
class QPushButton;

namespace kelvora {

// "Üzenet": one broadcast message, with "Elolvastam" and "Később olvasom el".
class frmUzenet : public QDialog {
    Q_OBJECT
  public:
    explicit frmUzenet(QVariant* maxUzId, QWidget* parent = nullptr);
    void mutat(const QString& uzenet, const QVariant& uzId);

    QLabel* lblUzenet;
    QPushButton* cmbGomb[2];
    QVariant UzID;

  private:
    QVariant* maxUzId_;
};

}  // namespace kelvora

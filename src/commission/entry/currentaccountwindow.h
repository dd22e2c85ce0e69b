#pragma once

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvora {
class FieldForm;
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::commission {

// "Folyószámla megtekintés/könyvelés számlára" (Folyószámlamegtekintő): one agent's current
// account of one type with its sum, and the booking of a payout or a manual entry on it.
class Folyoszamlamegtekinto : public QWidget {
    Q_OBJECT

  public:
    explicit Folyoszamlamegtekinto(QWidget* parent = nullptr);
    ~Folyoszamlamegtekinto() override;

    static QString caption() { return QStringLiteral("Folyószámla megtekintés/könyvelés számlára"); }
    const FieldForm& mezok() const { return *mezok_; }

    void UkValaszt_Click();
    void cmdSzamlaTipus_Click();
    bool NegativOsszegSzabaly();
    void KonyvelesSzlara_Click();
    void cmbFolyoszlaegyenlegek_Click();

    TobboszlopKombo* ÜkVálaszt = nullptr;
    QComboBox* cmdSzamlaTipus = nullptr;
    Racs* FSzlaLista = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Össz = nullptr;
    QGroupBox* Könyvelés = nullptr;
    QCheckBox* Jogcím = nullptr;
    QLineEdit* Összeg = nullptr;
    QLineEdit* Megj = nullptr;
    QPushButton* KönyvelésSzlara = nullptr;
    QPushButton* cmbFolyoszlaegyenlegek = nullptr;

  private:
    void racsFejlec(bool fejleccel);
    void billentyu(qint16 kod);

    qint16 elozoBillentyu_ = 0;
    qint16 utolsoBillentyu_ = 0;
    bool toltes_ = false;
    std::unique_ptr<FieldForm> mezok_;
};

}  // namespace kelvora::commission

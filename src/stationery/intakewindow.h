#pragma once

#include <QWidget>
#include <memory>

class QLineEdit;
class QPushButton;

namespace kelvora {
class FieldForm;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::stationery {

struct IntakeRequest;

// "Nyomtatvány bevételezés": serial ranges received into the register, one frame per group of
// kinds (proposal forms of a type, green cards, first-premium cheques, receipt books).
class NyomtBevet : public QWidget {
    Q_OBJECT

  public:
    explicit NyomtBevet(QWidget* parent = nullptr);
    ~NyomtBevet() override;
    static QString caption() { return QStringLiteral("Nyomtatvány bevételezés"); }

    void FoBizt_LostFocus();
    void Rogzit_Click();
    void cmdZoldKartya_Click();
    void cmdEdCsekk_Click();
    void cmdNyugta_Click();

    TobboszlopKombo* FőBizt = nullptr;
    TobboszlopKombo* NyomtTip = nullptr;
    QLineEdit* Sorszám1 = nullptr;
    QLineEdit* Sorszám2 = nullptr;
    TobboszlopKombo* cmbFobiztZK = nullptr;
    QLineEdit* txtZoldkTol = nullptr;
    QLineEdit* txtZoldkIg = nullptr;
    TobboszlopKombo* cmbFobiztEdCsekk = nullptr;
    QLineEdit* txtEdCsekkTol = nullptr;
    QLineEdit* txtEdCsekkIg = nullptr;
    QLineEdit* txtNyugtaTol = nullptr;
    QLineEdit* txtNyugtaIg = nullptr;
    QPushButton* Kilep = nullptr;

  private:
    void receiveRange(const IntakeRequest& r);

    std::unique_ptr<FieldForm> form_;
};

}  // namespace kelvora::stationery

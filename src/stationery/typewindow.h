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

// "Nyomtatványtípusok definiálása": adds a proposal-form type of a main insurer and main mode.
class NyomtTip : public QWidget {
    Q_OBJECT

  public:
    explicit NyomtTip(QWidget* parent = nullptr);
    ~NyomtTip() override;
    static QString caption() { return QStringLiteral("Nyomtatványtípusok definiálása"); }

    void Rogzit_Click();

    TobboszlopKombo* FőBizt = nullptr;
    TobboszlopKombo* Módozat = nullptr;
    QLineEdit* NyomtNév = nullptr;
    QPushButton* Rögzít = nullptr;
    QPushButton* Kilep = nullptr;

  private:
    std::unique_ptr<FieldForm> form_;
};

}  // namespace kelvora::stationery

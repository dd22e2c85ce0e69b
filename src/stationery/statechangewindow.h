/*
 * Declares the window that moves a serial range from one state to another. Its slots depend on the
 * widget pointers, which the constructor fills from form_.
 */
#pragma once

#include <QWidget>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kelvora {
class FieldForm;
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::stationery {

// "Nyomtatvány állapotának módosítása": the serials of a range in one state moved to another.
class NyomtAllModosit : public QWidget {
    Q_OBJECT

  public:
    explicit NyomtAllModosit(QWidget* parent = nullptr);
    // Declared here and defined in the source file, because FieldForm is incomplete at this point
    // and unique_ptr cannot delete an incomplete type.
    ~NyomtAllModosit() override;
    static QString caption() { return QStringLiteral("Nyomtatvány állapotának módosítása"); }

    void FoBizt_Click();
    void RegiAllapot_LostFocus();
    void Rogzit_Click();

    // These pointers are null until the constructor has looked the controls up by name.
    TobboszlopKombo* FőBizt = nullptr;
    TobboszlopKombo* NyomtTip = nullptr;
    QLineEdit* Sorszám1 = nullptr;
    QLineEdit* Sorszám2 = nullptr;
    QComboBox* RegiAllapot = nullptr;
    QComboBox* UjAllapot = nullptr;
    Racs* Nyomt = nullptr;
    QPushButton* Rögzít = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::unique_ptr<FieldForm> form_;
};

}  // namespace kelvora::stationery

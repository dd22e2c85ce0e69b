#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace kelvora {
class ContractSearch;
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::commission {

// "Jutalékkeresés kötvényszám alapján" (JutKerKtv): one contract's received commission or its
// agents' commission, row by row. It only reads.
class JutKerKtv : public QWidget {
    Q_OBJECT

  public:
    explicit JutKerKtv(QWidget* parent = nullptr);

    static QString caption() { return QStringLiteral("Jutalékkeresés kötvényszám alapján"); }

    void KeresettUgyfel_Click();
    void Keresendo_Click();

    QComboBox* KerAdat = nullptr;
    TobboszlopKombo* Keresendő = nullptr;
    TobboszlopKombo* KeresettÜgyfél = nullptr;
    QLabel* lblKeresettUgyfel = nullptr;
    QCheckBox* Céges = nullptr;
    QLabel* ÜgyfélNeve = nullptr;
    QLabel* SzerzKezd = nullptr;
    QLabel* Módozat = nullptr;
    Racs* Lista = nullptr;
    QPushButton* Kilépés = nullptr;

  private:
    void fejlec();

    ContractSearch* kereso_ = nullptr;
};

}  // namespace kelvora::commission

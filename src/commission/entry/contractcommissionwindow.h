#pragma once

#include "common/widgets/contractsearch.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace kelvora {
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::commission {

// "Jutalékkeresés kötvényszám alapján" (JutKerKtv): one contract's received commission or its
// agents' commission, row by row. It only reads.
class JutKerKtv : public QWidget, public ContractSearchControls {
    Q_OBJECT

  public:
    explicit JutKerKtv(QWidget* parent = nullptr);

    static QString caption() { return QStringLiteral("Jutalékkeresés kötvényszám alapján"); }

    void Keresendo_Click();

    QCheckBox* Céges = nullptr;
    QLabel* ÜgyfélNeve = nullptr;
    QLabel* SzerzKezd = nullptr;
    QLabel* Módozat = nullptr;
    Racs* Lista = nullptr;
    QPushButton* Kilépés = nullptr;

  private:
    void fejlec();
};

}  // namespace kelvora::commission

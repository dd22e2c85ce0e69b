#pragma once

#include "common/widgets/contractsearch.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;

namespace kelvora {
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::masterdata {

// "Jutalékkeresés kötvényre (új)" (JutKerKtvUj): every commission event of one contract, the
// received and the paid parts side by side with their totals. It only reads.
class JutKerKtvUj : public QWidget, public ContractSearchControls {
    Q_OBJECT

  public:
    explicit JutKerKtvUj(QWidget* parent = nullptr);

    static QString caption() { return QStringLiteral("Jutalékkeresés kötvényre (új)"); }

    void JutalekRacsBeallit();
    void Keresendo_Click();

    QLabel* lblÜgyfélNeve = nullptr;
    QLabel* lblMódozat = nullptr;
    QLabel* lblSzerzKezd = nullptr;
    Racs* grdJutalékok = nullptr;
    QGroupBox* fraBevétel = nullptr;
    QGroupBox* fraKiadas = nullptr;
    QLabel* lblBevSzam = nullptr;
    QLabel* lblKiadSzam = nullptr;
};

}  // namespace kelvora::masterdata

#pragma once

#include "common/widgets/formbuilder.h"

#include <QWidget>
#include <memory>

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
class JutKerKtvUj : public QWidget {
    Q_OBJECT

  public:
    explicit JutKerKtvUj(QWidget* parent = nullptr);

    static QString caption() { return QStringLiteral("Jutalékkeresés kötvényre (új)"); }

    void JutalekRacsBeallit();
    void KerAdat_Click();
    void KeresettUgyfel_Click();
    void Keresendo_Click();

    QComboBox* KerAdat = nullptr;
    TobboszlopKombo* Keresendő = nullptr;
    TobboszlopKombo* KeresettÜgyfél = nullptr;
    QLabel* lblKeresettUgyfel = nullptr;  // "Az ügyfél neve:"
    QLabel* lblÜgyfélNeve = nullptr;
    QLabel* lblMódozat = nullptr;
    QLabel* lblSzerzKezd = nullptr;
    Racs* grdJutalékok = nullptr;
    QGroupBox* fraBevétel = nullptr;
    QGroupBox* fraKiadas = nullptr;
    QLabel* lblBevSzam = nullptr;
    QLabel* lblKiadSzam = nullptr;

    const FieldForm& mezok() const { return *mezok_; }

  private:
    std::unique_ptr<FieldForm> mezok_;  // the search fields, made from the window's field table
};

}  // namespace kelvora::masterdata

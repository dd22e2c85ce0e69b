#pragma once

#include "common/widgets/formbuilder.h"

#include <QWidget>
#include <memory>

class QLineEdit;
class QPushButton;

namespace kelvora {
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::masterdata {

// "Márkakereskedős felüljutalékok" (frmFelüljutalék): the override commissions of one entitled
// agent, a new setting recorded, and the list file of every setting.
class FrmFeluljutalek : public QWidget {
    Q_OBJECT

  public:
    explicit FrmFeluljutalek(QWidget* parent = nullptr);

    static QString caption() { return QStringLiteral("Márkakereskedős felüljutalékok"); }

    // The key code of the last key pressed in either agent box, and of the key before it.
    int Bill = 0;
    int Bill2 = 0;

    void FeluljutalekRacsToltes();
    void cmbRogzites_Click();
    void cmdLista_Click();
    void cmbBezar_Click();

    TobboszlopKombo* Kiválasztott = nullptr;
    TobboszlopKombo* cmbMarkakereskedes = nullptr;
    QLineEdit* txtJutSzazalek = nullptr;
    QLineEdit* txtErvTol = nullptr;
    QPushButton* cmbRogzites = nullptr;
    QPushButton* cmbBezar = nullptr;
    QPushButton* cmdLista = nullptr;
    Racs* grdKereskedesek = nullptr;

    const FieldForm& mezok() const { return *mezok_; }

  private:
    void billentyu(TobboszlopKombo* doboz, qint16& kod);
    void rogzites();

    std::unique_ptr<FieldForm> mezok_;  // the fields, made from the window's field table
};

}  // namespace kelvora::masterdata

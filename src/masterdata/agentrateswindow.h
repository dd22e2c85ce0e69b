#pragma once

#include "common/widgets/formbuilder.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kelvora {
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::masterdata {

// "Biztosítónkénti jutalékok rögzítése": the rates of the agent KivalasztottUkKod() per main
// insurer, listed by validity, and a new row recorded. Opened modally by the agent editor.
class FrmBiztJutRogz : public QDialog {
    Q_OBJECT

  public:
    explicit FrmBiztJutRogz(QWidget* parent = nullptr);

    static QString caption() { return QStringLiteral("Biztosítónkénti jutalékok rögzítése"); }

    // Reloads the grid of the agent (after load and after every save).
    void BiztJutSzazalekRacsToltes();
    void cmbRogzites_Click();

    TobboszlopKombo* cmbFoBiztositok = nullptr;
    QLineEdit* txtCascoJut = nullptr;
    QLineEdit* txtGFBjut = nullptr;
    QLineEdit* txtLAKjut = nullptr;
    QLineEdit* txtEGYEBjut = nullptr;
    QLineEdit* txtCascFennt = nullptr;
    QLineEdit* txtGFBfennt = nullptr;
    QLineEdit* txtLAKfennt = nullptr;
    QLineEdit* txtEGYEBfennt = nullptr;
    QCheckBox* chkBefolyt = nullptr;
    QComboBox* cmbJutalap = nullptr;
    QLineEdit* txtErvTol = nullptr;
    QPushButton* cmbRogzites = nullptr;
    QPushButton* cmbKilep = nullptr;
    Racs* grdJutSzazalekok = nullptr;
    QGroupBox* fraUjJutalek = nullptr;

    const FieldForm& mezok() const { return *mezok_; }

  private:
    void betoltes();
    void rogzites();

    std::unique_ptr<FieldForm> mezok_;  // the fields, made from the window's field table
    qint64 uzletkotoVerzio_ = -1;       // the agent's version as the rates were listed
};

}  // namespace kelvora::masterdata

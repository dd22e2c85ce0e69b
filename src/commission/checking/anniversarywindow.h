#pragma once

#include <QWidget>
#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kelvora {
class DatumMezo;
class FieldForm;
class OsszegMezo;
class Racs;
}  // namespace kelvora

namespace kelvora::commission::checking {

// "Jutalék ellenőrző" (frmJutEllTavrin): the contracts of one mode whose anniversary falls in a
// month, with the acquisition and maintenance commission expected of them against what the closings
// of a period range brought in; complaints recorded about them, and their list.
class JutEllTavrin : public QWidget {
    Q_OBJECT

  public:
    explicit JutEllTavrin(QWidget* parent = nullptr);
    ~JutEllTavrin() override;

    static QString caption() { return QStringLiteral("Jutalék ellenőrző"); }
    const FieldForm& mezok() const { return *mezok_; }

    void cmbBiztosito_Click();
    void cmbZarasID_Click();
    void cmdSzures_Click();
    void grdKotesiJutalek_DblClick();
    void grdFenntJutalek_DblClick();
    void grdKotesiJutalek_Click();
    void grdTetelesJutalek_DblClick();
    void cmbEvesDij_Click();
    void grdEvesDijak_KeyDown(int keyCode);
    void cmdRosszJut_Click();
    void cmbValtas_Click();
    void cmdListaNyomtat_Click();

    QPushButton* cmbValtas = nullptr;
    QGroupBox* fraJutEll = nullptr;
    QComboBox* cmbEvfordulo = nullptr;
    QComboBox* cmbBiztosito = nullptr;
    QComboBox* cmbModozat = nullptr;
    QComboBox* cmbZarasID1 = nullptr;  // cmbZarasID(1), the first period
    QComboBox* cmbZarasID2 = nullptr;  // cmbZarasID(2), the last period
    QPushButton* cmdSzures = nullptr;
    QLineEdit* Text1 = nullptr;
    Racs* grdKotesiJutalek = nullptr;
    Racs* grdFenntJutalek = nullptr;
    Racs* grdTetelesJutalek = nullptr;
    Racs* grdEvesDijak = nullptr;
    QPushButton* cmdRosszJut = nullptr;
    QGroupBox* Frame5 = nullptr;
    OsszegMezo* ÉvesDíj = nullptr;
    DatumMezo* txtEvesDijErv = nullptr;
    QPushButton* cmbEvesDij = nullptr;
    QGroupBox* fraReklamacio = nullptr;
    QPushButton* cmdListaNyomtat = nullptr;
    Racs* grdReklamacio = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Form_Load();
    void evesDijak(qint64 szerzodes);
    void tetelesJutalek(Racs& lista);
    void listaFejlec(Racs& g, const QStringList& fejlec, const QList<int>& rejtett);

    // The contract of the result row last double-clicked, whose policy number went into Text1: the
    // premium is recorded for it while Text1 holds that number.
    qint64 sourceContract_ = -1;
    QString sourcePolicy_;
    qint64 historyContract_ = -1;  // the contract whose premium history is shown
    std::unique_ptr<FieldForm> mezok_;
};

}  // namespace kelvora::commission::checking

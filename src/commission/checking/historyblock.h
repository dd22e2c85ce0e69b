#pragma once

// The contract commission block of the check windows: the contract's commission history beside
// what its recorded premium and rates give, the received rows of one expected period, the totals,
// the corrections (annual premium, commission rates, termination) and the two lists of suspicious
// contracts. The loaded-commission window shows the history in its own grid; the per-contract
// window hands its received grid over for the period detail. Decisions and statements live in
// commissionhistory, historycorrections and historylists.

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvora {
class DatumMezo;
class Racs;
}  // namespace kelvora

namespace kelvora::commission::checking {

class CommissionHistoryBlock : public QWidget {
    Q_OBJECT

  public:
    enum class Host { LoadedCheck, ContractCheck };
    explicit CommissionHistoryBlock(Host host, QWidget* parent = nullptr);

    // The contracts in view: the loaded-commission window gives those of its policy number, the
    // per-contract window the one chosen. Corrections need exactly one.
    std::function<QList<QVariant>()> contractsInView;
    // The per-contract window's received grid, where the period detail goes there.
    void setReceivedGrid(Racs* grid) { receivedGrid_ = grid; }

    Racs* grdKapottJutalek = nullptr;  // only with Host::LoadedCheck
    Racs* grdJutEloiras = nullptr;
    QLabel* lblKiadSzam = nullptr;
    QLabel* lblBevSzam = nullptr;
    QGroupBox* Frame5 = nullptr;
    QLineEdit* ÉvesDíj = nullptr;
    DatumMezo* txtEvesDijErv = nullptr;
    QPushButton* cmbEvesDij = nullptr;
    QGroupBox* Frame4 = nullptr;
    QLineEdit* KotesiSzazalek = nullptr;
    QLineEdit* FenntartasiSzazalek = nullptr;
    DatumMezo* txtJutSzazErv = nullptr;
    QPushButton* cmbJutSzazal = nullptr;
    QGroupBox* fraSzerzodesMegszunt = nullptr;
    DatumMezo* txtSztornoDatum = nullptr;
    QComboBox* cmbTorlesOka = nullptr;
    QPushButton* cmbTorles = nullptr;
    QGroupBox* fraRosszTetelek = nullptr;
    QComboBox* BiztositoCB = nullptr;
    DatumMezo* txtSzerzKezdTol = nullptr;
    DatumMezo* txtSzerzKezdIg = nullptr;
    QPushButton* cmbNegativVagyNemjott = nullptr;
    QGroupBox* fraRosszTetelek2 = nullptr;
    QComboBox* BiztositoCB2 = nullptr;
    DatumMezo* txtSzerzKezdTol2 = nullptr;
    DatumMezo* txtSzerzKezdIg2 = nullptr;
    QPushButton* cmbLyukasIdoszak = nullptr;

    // Fills the insurer lists and the cancellation reasons.
    void fillLists();
    void SzerzJutalekTortenet(const QString& policyNumber);
    void grdJutEloiras_DblClick();
    void JutalekOsszesitoFrissit();
    void cmbEvesDij_Click();
    void cmbJutSzazal_Click();
    void cmbTorles_Click();
    void cmbLyukasIdoszak_Click();
    void cmbNegativVagyNemjott_Click();
    void fraRosszTetelek_DblClick();
    void fraRosszTetelek2_DblClick();
    bool rosszTetelekExpanded() const { return expanded1_; }
    bool rosszTetelek2Expanded() const { return expanded2_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QString caption() const;
    std::optional<QVariant> oneContract();
    Racs* periodGrid() const;
    void setExpanded(QGroupBox* frame, QWidget* body, bool expanded);
    void exportList(const std::function<void(QString&)>& run);

    Host host_;
    Racs* receivedGrid_ = nullptr;
    QWidget* body1_ = nullptr;
    QWidget* body2_ = nullptr;
    bool expanded1_ = false;
    bool expanded2_ = false;
};

}  // namespace kelvora::commission::checking

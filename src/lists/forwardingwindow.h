#pragma once

#include <QIcon>
#include <QWidget>
#include <memory>

class QComboBox;
class QPushButton;

namespace kelvora {
class FieldForm;
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::lists {

// "Ajánlattovábbítóra kerülő szerződések": the contracts of an insurer to put on the proposal
// forwarding sheet, ticked in the grid, printed through the report window.
class FrmAjTovLista : public QWidget {
    Q_OBJECT

  public:
    explicit FrmAjTovLista(QWidget* parent = nullptr);
    ~FrmAjTovLista() override;
    static QString caption() { return QStringLiteral("Ajánlattovábbítóra kerülő szerződések"); }

    void BiztositoCB_Change();
    void cmbIdoszak_Change();
    void FGData_DblClick();
    void CmdB_Click(int index);
    void cmbAjTovNyomt_Click();
    bool ticked(int row) const;
    // The period chosen in the open list (0 "Új leadás"); -1 when none is chosen or no list is open.
    static int openPeriodChoice();

    TobboszlopKombo* BiztositoCB = nullptr;
    QComboBox* cmbIdoszak = nullptr;
    Racs* FGData = nullptr;
    QPushButton* CmdB29 = nullptr;
    QPushButton* CmdB30 = nullptr;
    QPushButton* cmbAjTovNyomt = nullptr;

  private:
    void setTick(int row, bool on);
    void setUpGrid();

    std::unique_ptr<FieldForm> form_;
    QIcon yes_;
    QIcon no_;
};

}  // namespace kelvora::lists

#pragma once

#include "common/widgets/contractsearch.h"
#include "stationery/greencard.h"

#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvora {
class FieldForm;
}

namespace kelvora::stationery {

// "Zöldkártya kiadás": a green card from the stock recorded for a motor liability contract.
class FrmZoldKartyaKiad : public QWidget, public ContractSearchControls {
    Q_OBJECT

  public:
    explicit FrmZoldKartyaKiad(QWidget* parent = nullptr);
    ~FrmZoldKartyaKiad() override;
    static QString caption() { return QStringLiteral("Zöldkártya kiadás"); }

    void ClientChosen();
    void ContractChosen();
    void cmdRogzit_Click();

    QLabel* lblBiztNeve = nullptr;
    QLineEdit* txtKtvSzam = nullptr;
    QLineEdit* txtUgyfelNeve = nullptr;
    QLineEdit* txtUgyfelCimeIrSzam = nullptr;
    QLineEdit* txtUgyfelCimeVaros = nullptr;
    QLineEdit* txtUgyfelCimeUtca = nullptr;
    QLineEdit* txtRendszam = nullptr;
    QLineEdit* txtZoldkartyaSorszama = nullptr;
    QLineEdit* txtErvenyesTol = nullptr;
    QLineEdit* txtErvenyesIg = nullptr;
    QLabel* lblUtolsoKiadottErv = nullptr;
    QPushButton* cmdRogzit = nullptr;

    // The contract whose details the window shows; nothing before a motor liability contract is loaded.
    const std::optional<GreenCardContract>& loaded() const { return loaded_; }

  private:
    void clearDetails();

    std::unique_ptr<FieldForm> form_;
    ContractSearch* search_ = nullptr;
    std::optional<GreenCardContract> loaded_;
};

}  // namespace kelvora::stationery

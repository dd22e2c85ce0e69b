#pragma once

#include "commission/booking/manualbooking.h"
#include "common/widgets/contractsearch.h"
#include "common/widgets/optiongroup.h"

#include <QWidget>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvora {
class FieldForm;
}

namespace kelvora::commission::booking {

// "Jutalékkönyvelés kötvényre": one commission correction booked by hand onto one contract. The
// contract is found by a chosen key; its choice proposes the agent, the period and the base; the
// recalculation follows what is typed; the save books the item and the account entry together.
class JutKtvreTeljes : public QWidget, public ContractSearchControls {
    Q_OBJECT

  public:
    explicit JutKtvreTeljes(QWidget* parent = nullptr);
    ~JutKtvreTeljes() override;

    static QString caption() { return QStringLiteral("Jutalékkönyvelés kötvényre"); }

    void Keresendo_Click();
    void UK1_Kereses();
    void JutalekAlapIdoszakSzamol();
    void Rogzit_Click();

    QLabel* Kötvényszám = nullptr;
    QLabel* ÉvesDíj = nullptr;
    TobboszlopKombo* ÜK1 = nullptr;
    QLineEdit* TerhKezd = nullptr;
    QLineEdit* TerhVege = nullptr;
    QLineEdit* txtJutAlap = nullptr;
    QLineEdit* txtJutSzaz = nullptr;
    QLineEdit* JutalékÖsszeg = nullptr;
    QCheckBox* ChkKotesi = nullptr;
    OptionGroup optZaras;
    QPushButton* Rögzít = nullptr;

    const FieldForm& form() const { return *mezok_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::unique_ptr<FieldForm> mezok_;
    ContractSearch* kereso_ = nullptr;
    std::optional<KonyvelendoSzerzodes> szerzodes_;
    qint16 elozoBillentyu_ = 0;
};

}  // namespace kelvora::commission::booking

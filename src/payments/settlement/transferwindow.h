#pragma once

// "Befolyt pénzek feldolgozása": the settled payments of a main insurer or a client, passed on as
// one transfer; the transfer list is printed and, for an insurer, the kept commission booked.

#include "payments/settlement/forwarding.h"

#include <QWidget>
#include <memory>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelvora {
class FieldForm;
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::payments {

class TransferWindow : public QWidget {
    Q_OBJECT
  public:
    explicit TransferWindow(QWidget* parent = nullptr);
    ~TransferWindow() override;
    static QString formName() { return QStringLiteral("frmUtalas"); }
    static QString caption() { return QStringLiteral("Befolyt pénzek feldolgozása"); }

    void Option1_Click(int index);
    void cmbPartner_Click();
    void grdBefizetesek_DblClick();
    void cmdRogzit_Click();

    double UtalandoOsszeg() const { return total_; }
    TransferPartner kind() const { return kind_; }
    const FieldForm& mezok() const { return *mezok_; }

  private:
    void loadPartners(int index);
    void showTotal();
    void fillGrid();
    void markRow(int row, bool selected);

    std::unique_ptr<FieldForm> mezok_;
    QLineEdit* txtUtalasDatum_ = nullptr;
    QRadioButton* option_[3] = {};
    TobboszlopKombo* cmbPartner_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLineEdit* txtOsszeg_ = nullptr;
    QLineEdit* txtAzon_ = nullptr;
    Racs* grid_ = nullptr;
    QPushButton* cmdRogzit_ = nullptr;
    TransferPartner kind_ = TransferPartner::Insurer;
    bool kindMarked_ = false;
    bool PartnerSzovegAtvitel_ = false;
    double total_ = 0;
    QVector<ForwardedPayment> rows_;
};

void registerTransferWindow();

}  // namespace kelvora::payments

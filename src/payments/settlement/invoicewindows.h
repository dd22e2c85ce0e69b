#pragma once

// The two windows the invoice windows open modally: the settlement of an invoice of premium
// notices (the invoice handed over in VisszautalasAzon) and the commission items gathered onto an
// insurer's invoice (the invoice in SzamlaErtek4, its currency in SzamlaUgyfelAzon).

#include "db/resultset.h"
#include "payments/settlement/invoicesettlement.h"

#include <QDialog>
#include <QSet>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvora {
class FieldForm;
class Racs;
}  // namespace kelvora

namespace kelvora::payments {

class SettlementWindow : public QDialog {
    Q_OBJECT
  public:
    explicit SettlementWindow(QWidget* parent = nullptr);
    ~SettlementWindow() override;
    static QString formName() { return QStringLiteral("frmSzamlaKiegy"); }

    void Form_Load();
    void Label34_Click();
    void cmdKiegyenlitMind_Click(int index);
    double MegFizetendo() const { return stillToPay_; }
    const FieldForm& mezok() const { return *mezok_; }

  private:
    void buttons();

    std::unique_ptr<FieldForm> mezok_;
    qint64 invoice_ = 0;
    QVector<SettlementLine> lines_;
    double stillToPay_ = 0;
    Racs* grid_ = nullptr;
    QLabel* remaining_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* settle_[2] = {};
    QLineEdit* txtBefizDatum_ = nullptr;
    QLineEdit* txtBizonylatszam_ = nullptr;
    QLineEdit* txtBefizOsszeg_ = nullptr;
};

class CollectiveItemsWindow : public QDialog {
    Q_OBJECT
  public:
    explicit CollectiveItemsWindow(QWidget* parent = nullptr);
    static QString formName() { return QStringLiteral("FrmGyujto"); }
    static QString caption() { return QStringLiteral("Választható számlatételek"); }

    void FGData_DblClick(int index);
    void CmdB_Click();
    Racs* grid(int index) const { return grids_[index]; }

  private:
    void showRows();

    qint64 invoice_ = 0, currency_ = 0;
    db::ResultSet items_;
    QSet<int> chosen_;  // item rows (from 1) in the lower grid
    Racs* grids_[2] = {};
    QPushButton* cmdB_ = nullptr;
};

void registerInvoiceWindows();

}  // namespace kelvora::payments

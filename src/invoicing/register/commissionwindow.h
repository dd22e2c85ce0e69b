#pragma once

// "Számlák kiegyenlítése, feldolgozása": the commission invoice lines waiting for their loaded
// commission and those booked already.

#include "db/resultset.h"
#include "invoicing/register/commissioninvoicing.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTabWidget;

namespace kelvora {
class Racs;
}

namespace kelvora::invoicing {

class frmSzlaFeldolg : public QWidget {
    Q_OBJECT

  public:
    explicit frmSzlaFeldolg(QWidget* parent = nullptr);
    static QString formName() { return QStringLiteral("frmSzlaFeldolg"); }

    void listakTolt();
    // A click on a line of the waiting (0) or the processed (1) list.
    void grdSzamlak_Click(int row);
    void grdRegiSzamlak_Click(int row);
    void cmdBetoltes_Click();

    QTabWidget* SSTab1 = nullptr;
    Racs *grdSzamlak = nullptr, *grdJutalekTetelek = nullptr, *grdRegiSzamlak = nullptr,
         *grdFeldolgozottJutalekTetelek = nullptr;
    QLabel *lblOsszesenOsszeg = nullptr, *lblOsszesenOsszegBetoltott = nullptr;
    QPushButton* cmdBetoltes = nullptr;

  private:
    db::ResultSet waiting_, processed_;
    CommissionCheck check_;
    int checkedLine_ = 0, checkedInvoice_ = 0;  // the line whose check enabled the load
};

void registerCommissionInvoiceWindow();

}  // namespace kelvora::invoicing

#pragma once

// "Nyomtatási paraméterek": the fulfilment-date range and the insurer of the register's invoice
// lists and VAT reports (500 to 503); "OK" starts the report chosen last on the register's menu.

#include <QWidget>

class QComboBox;
class QPushButton;

namespace kelvora {
class DatumMezo;
}

namespace kelvora::invoicing {

class FrmNymtPar : public QWidget {
    Q_OBJECT

  public:
    explicit FrmNymtPar(QWidget* parent = nullptr);
    static QString formName() { return QStringLiteral("FrmNymtPar"); }

    QComboBox* cmbPartner = nullptr;
    DatumMezo* TxtD[2] = {};
    QPushButton* CmdB[2] = {};
    int reportCode = 0;  // the report the next "OK" starts: the one the menu chose last

    void CmdB_Click(int index);
};

}  // namespace kelvora::invoicing

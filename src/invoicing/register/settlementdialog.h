#pragma once

// "Kiegyenlítés Dátuma": whether an invoice is settled, on which date and for what amount. It reads
// the invoice's settlement from the session (KiegyenlitesDatum, KiegyenlitesSzoveg: the stored paid
// amount, KiegyenlitesAlapOsszeg: the gross amount) and hands the answer back there
// (KiegyenlitesDatum, KiegyenlitesOsszeg; SzamlaAzonAtadas 44 when cancelled).

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kelvora {
class DatumMezo;
}

namespace kelvora::invoicing {

class FrmDatumbe : public QDialog {
    Q_OBJECT

  public:
    explicit FrmDatumbe(QWidget* parent = nullptr);
    static QString formName() { return QStringLiteral("FrmDatumbe"); }

    QComboBox* CmbTelj = nullptr;
    DatumMezo* TxtD = nullptr;
    QLineEdit* txtOsszeg = nullptr;
    QPushButton* CmdB[2] = {};

    void CmdB_Click(int index);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

  private:
    void showDate();
};

}  // namespace kelvora::invoicing

#pragma once

#include "documents/scanning/sanescanner.h"
#include "documents/scanning/singlepagescan.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelvora {
class FieldForm;
class TobboszlopKombo;
namespace documents {

// "Scannelés": one page at a time into the document store, for a chosen client or contract and
// document type.
class frmScan : public QWidget {
    Q_OBJECT
  public:
    explicit frmScan(QWidget* parent = nullptr);
    ~frmScan() override;
    const FieldForm& mezok() const { return *mezok_; }
    static QString formName() { return QStringLiteral("frmScan"); }

    QGroupBox* fraDokumetumFoTipus = nullptr;
    QRadioButton* optClient = nullptr;    // optDokumentumFoTipus(1)
    QRadioButton* optContract = nullptr;  // optDokumentumFoTipus(2)
    QLabel* lblKtvSzam = nullptr;
    TobboszlopKombo* cmbKtvSzam = nullptr;
    QLabel* lblUgyfel = nullptr;
    TobboszlopKombo* cmbSzerzodo = nullptr;
    QLabel* lblDokumentimTipus = nullptr;
    QComboBox* cmbDokumentumTipus = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;  // "Scan - Start"
    QPushButton* Command2 = nullptr;  // "Stop - Scan"

    const SinglePageScan& state() const { return scan_; }

  protected:
    // A window whose page is being read stays open: the close stops the scan first.
    void closeEvent(QCloseEvent* event) override;

  private:
    void chooseMainType(int mainType);
    void selectionChanged();
    void scanOnePage();
    void showTarget();

    SinglePageScan scan_;
    SaneScanner scanner_;
    std::unique_ptr<FieldForm> mezok_;
};

void registerScanWindows();

}  // namespace documents
}  // namespace kelvora

#pragma once

#include "documents/scanning/multipagerun.h"
#include "documents/scanning/sanescanner.h"

#include <QVector>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelvora {
class ContractSearch;
class FieldForm;
namespace documents {

// "Scannelés" of several documents of one contract in one run: up to ten documents, each with
// its type and page count.
class frmScanTobbOldal : public QWidget {
    Q_OBJECT
  public:
    explicit frmScanTobbOldal(QWidget* parent = nullptr);
    ~frmScanTobbOldal() override;
    const FieldForm& mezok() const { return *mezok_; }
    static QString formName() { return QStringLiteral("frmScanTobbOldal"); }

    ContractSearch* search = nullptr;  // KerAdat, KeresettÜgyfél, Keresendő
    QLabel* lblUgyfelNeve = nullptr;
    QRadioButton* optClient = nullptr;
    QRadioButton* optContract = nullptr;
    QVector<QComboBox*> cmbDokumentumTipus;
    QVector<QLineEdit*> Oldalak;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;  // "Szkennelés indítása"
    QPushButton* Command2 = nullptr;  // "Stop - Scan"
    QPushButton* Command3 = nullptr;  // "Kép "
    QPushButton* Command4 = nullptr;  // "Kilépés"

    const MultiPageRun& lastRun() const { return run_; }

  protected:
    // A window whose page is being read stays open: the close stops the scan first.
    void closeEvent(QCloseEvent* event) override;

  private:
    void startRun();
    void showRows();
    void readRows();
    void showPolicyholder();
    // The contract the picker holds as the run starts (its serial number; null for none).
    QVariant heldContract();

    MultiPageRun run_;
    SaneScanner scanner_;
    bool running_ = false;
    std::unique_ptr<FieldForm> mezok_;
};

}  // namespace documents
}  // namespace kelvora

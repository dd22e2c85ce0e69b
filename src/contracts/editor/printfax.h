#pragma once

// "Print Fax": prints the viewer's document, all pages or one, in copies, on a chosen printer.

#include "contracts/documents/pagestate.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace kelvora {
class FieldForm;
}

namespace kelvora::contracts {

class PrintFax : public QDialog {
    Q_OBJECT
  public:
    // `printers` replaces the workstation's printers (tests); empty: the installed ones.
    explicit PrintFax(const PageState& pages, QWidget* parent = nullptr, const QStringList& printers = {});
    ~PrintFax() override;
    const FieldForm& mezok() const { return *mezok_; }
    // False after "No Printers Found" was shown.
    bool hasPrinters() const { return hasPrinters_; }
    // Prints into `target` instead of the chosen printer (tests print to a PDF file).
    void setTarget(QPrinter* target) { target_ = target; }
    void print();

    QComboBox* coPrinter = nullptr;
    QLineEdit* txtCopies = nullptr;
    QRadioButton* optAllPages = nullptr;
    QRadioButton* optIndividualPage = nullptr;
    QLineEdit* txtPage = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* lblStatus = nullptr;

  private:
    const PageState& pages_;
    bool hasPrinters_ = false;
    QPrinter* target_ = nullptr;
    std::unique_ptr<FieldForm> mezok_;
};

}  // namespace kelvora::contracts

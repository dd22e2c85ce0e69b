#pragma once

#include "shell/rowupdate.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace kelvora {

// The window of the row-based update ("Adatbázis aktualizálás"): nothing for the user to operate;
// it runs the update as soon as it is first shown and closes itself.
class frmDBUPDTsajat : public QDialog {
    Q_OBJECT
  public:
    explicit frmDBUPDTsajat(QWidget* parent = nullptr);

    // The update itself (called once, on the first showing); closes the window at its end.
    void futtat();
    SorFrissito::Eredmeny eredmeny() const { return eredmeny_; }

    QLabel* Label1 = nullptr;
    QProgressBar* prbJelzo = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    bool elinditva_ = false;
    bool fut_ = false;
    SorFrissito::Eredmeny eredmeny_ = SorFrissito::Eredmeny::NincsSor;
};

}  // namespace kelvora

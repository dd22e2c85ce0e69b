#pragma once

#include "shell/scriptupdate.h"

#include <QDialog>
#include <array>

class QLabel;
class QProgressBar;
class QPlainTextEdit;
class QPushButton;

namespace kelvora {

// The window of the script update ("Update Database"). With call kind 0 it runs the update as
// soon as it is first shown, writes its captions into the first label and closes itself.
class FrmDBUpd : public QDialog {
    Q_OBJECT
  public:
    explicit FrmDBUpd(QWidget* parent = nullptr);

    long FrmHívásTípus = 0;  // call kind: the update runs only for 0

    // The update itself (called once, on the first showing); closes the window at its end.
    void futtat();
    // The outcome of the run; NemKellett until it has run.
    SzkriptFrissito::Eredmeny eredmeny() const { return eredmeny_; }

    std::array<QLabel*, 3> Lbl{};
    std::array<QProgressBar*, 2> PrgsB{};
    QPlainTextEdit* TxtSzöveg = nullptr;
    QPushButton* CmdB = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    bool elinditva_ = false;
    bool fut_ = false;
    SzkriptFrissito::Eredmeny eredmeny_ = SzkriptFrissito::Eredmeny::NemKellett;
};

}  // namespace kelvora

#pragma once

// The frame "Utalásra kész tételek" of the first-premium window's second tab: the waiting premium
// and commission rows, their forward lists with the batch that follows a confirmed hand-over, the
// list without proposal numbers, and a past batch listed again.

#include <QWidget>
#include <memory>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kelvora {
class FieldForm;
class Racs;
}  // namespace kelvora

namespace kelvora::payments {

enum class ForwardList;

class ForwardPanel : public QWidget {
    Q_OBJECT
  public:
    explicit ForwardPanel(QWidget* parent = nullptr);
    ~ForwardPanel() override;

    void UtalandoRacsTolt();
    void cmbFeldolgozasExcelbe_Click(int index);
    void Command1_Click();
    void cmbFeldolgoz_Click();
    void cmdBeNemFizetettek_Click();

    Racs* premiums() const { return grdUtalando_; }
    Racs* commission() const { return grdJutalek_; }
    QLineEdit* batchBox() const { return txtDatum_; }
    const FieldForm& mezok() const { return *mezok_; }

  private:
    std::unique_ptr<FieldForm> mezok_;
    Racs* grdUtalando_ = nullptr;
    Racs* grdJutalek_ = nullptr;
    QLineEdit* txtDatum_ = nullptr;
    QPushButton* cmbFeldolgoz_ = nullptr;
    QProgressBar* prbJelzo_ = nullptr;
    bool running_ = false;
};

}  // namespace kelvora::payments

#pragma once

// The window "Kötési jutalékok" (fraKotesiJutalekok): loaded maintenance items that look like
// binding commission, the chosen item's contract, and turning items into binding ones. A thin
// shell over bindingreview.h.

#include <QDate>
#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;

namespace kelvora {
class DatumMezo;
class FieldForm;
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::commission::structures {

class fraKotesiJutalekok : public QWidget {
    Q_OBJECT
  public:
    explicit fraKotesiJutalekok(QWidget* parent = nullptr);
    ~fraKotesiJutalekok() override;
    const FieldForm& mezok() const { return *mezok_; }

    TobboszlopKombo* FőBizt = nullptr;
    DatumMezo* Kezdete = nullptr;
    QPushButton* cmdLekerdez = nullptr;
    Racs* FGData0 = nullptr;  // FGData(0): the items
    QPushButton* cmdAtallit = nullptr;
    QPushButton* cmdExcelÁtadás = nullptr;
    Racs* FGData1 = nullptr;  // FGData(1): the chosen contract's received commission
    QLabel* Label1_3 = nullptr;
    QLabel* Label1_4 = nullptr;

    void Form_Load();
    void cmdLekerdez_Click();
    void FGData_Click();
    void FGData_DblClick();
    void cmdAtallit_Click();
    void cmdExcelÁtadás_Click();

  private:
    void showList();
    QString insurer() const;
    QDate after() const;

    QString listedDateText_;  // the date the shown list was made for
    bool filling_ = false;    // the list is being filled: its first row chosen is no click
    std::unique_ptr<FieldForm> mezok_;
};

void registerBindingReviewWindow();

}  // namespace kelvora::commission::structures

#pragma once

// "Banki listák feldolgozása": the premium-collection account's statements and items walked in
// three grids, an item recorded by hand with the payer rows it refunds or forwards.

#include "common/rules/recordeditor.h"
#include "db/resultset.h"
#include "payments/settlement/refunditem.h"
#include "payments/settlement/refundwindowfields.h"

#include <QHash>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvora {
class FieldForm;
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::payments {

class StatementPanel;

class RefundWindow : public QWidget {
    Q_OBJECT
  public:
    explicit RefundWindow(QWidget* parent = nullptr);
    ~RefundWindow() override;
    static QString formName() { return QStringLiteral("frmVisszautalas"); }
    static QString caption() { return QStringLiteral("Banki listák feldolgozása"); }

    void CmdB_Click(int index);
    void FGData_RowColChange(int index);
    void FGData_DblClick(int index);
    // 0 browse, 1 an item edited, 3 a statement edited.
    int Allapot() const { return state_; }
    double KijeloltOsszeg() const { return ticked_; }
    Racs* grid(int index) const;
    StatementPanel& statementPanel() const { return *statementPanel_; }
    const FieldForm& mezok() const { return *mezok_; }

  private:
    void KivonatokTolt();
    void KivonatMezokbeTolt();
    void statementNew();
    void statementChange();
    void statementCancel();
    void statementSave();
    void statementDelete();
    void tickAll(bool on);
    void takeTickedTotal();
    void rewriteRowAmount();
    void showTick(int row, bool on);
    void KivonatTetelekTolt();
    void TetelMezokbeTolt();
    void NyitottEgyenlegekTolt();
    void KijeloltOsszegSzamol();
    void buttons();
    void BankTetelMent();
    // The item's editor loaded from its listed row (cleared for a new item).
    void loadItemEditor();
    // The item as the window holds it.
    RefundItem itemEntry() const;
    int chosenTitle() const;
    int titleKind(int title) const;
    qint64 currentId(const db::ResultSet& rs, int gridIndex) const;

    std::unique_ptr<FieldForm> mezok_;
    Racs* accounts_ = nullptr;
    Racs* statements_ = nullptr;
    Racs* items_ = nullptr;
    Racs* candidates_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* tickedLabel_ = nullptr;
    QLineEdit* txtKivonatszam_ = nullptr;
    QLineEdit* txtErteknap_ = nullptr;
    QLineEdit* txtOsszeg_ = nullptr;
    QComboBox* cmbJogcim_ = nullptr;
    TobboszlopKombo* cmbUgyf_ = nullptr;
    QComboBox* cmbPTipus_ = nullptr;  // the payee's kind, offered while editing
    QLineEdit* payee_[4] = {};
    StatementPanel* statementPanel_ = nullptr;
    QLineEdit* txtKimeno_ = nullptr;
    QPushButton* buttons_[19] = {};
    db::ResultSet accountRows_, statementRows_, itemRows_;
    QHash<int, int> kinds_;
    int state_ = 0;
    bool newItem_ = false;
    double ticked_ = 0;
    // The item as a change of it began: its version, its stored values, its fields.
    RecordEditor itemEditor_{refundItemFields()};
};

void registerRefundWindow();

}  // namespace kelvora::payments

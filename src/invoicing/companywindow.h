#pragma once

#include "common/invoicing/companydata.h"
#include "common/rules/recordeditor.h"
#include "db/resultset.h"

#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kelvora {
class FieldForm;
class Racs;
}  // namespace kelvora

namespace kelvora::invoicing {

// "Cég adatok": the brokerage's company row on the first tab, its bank accounts by bank on the
// second; one edit at a time.
class FrmCeg : public QWidget {
    Q_OBJECT

  public:
    explicit FrmCeg(QWidget* parent = nullptr);
    ~FrmCeg() override;
    static QString formName() { return QStringLiteral("FrmCeg"); }

    int uzemmod() const { return Uzemmod; }
    // The commands of the buttons CmdB(0) to CmdB(5).
    void parancs(int index);
    const FieldForm& mezok() const { return *mezok_; }

    QTabWidget* Lapok = nullptr;
    QLineEdit* TxtNév = nullptr;
    QLineEdit* TxtIrsz = nullptr;
    QLineEdit* TxtVaros = nullptr;
    QLineEdit* TxtCim = nullptr;
    QLineEdit* TxtAdosz = nullptr;
    QLineEdit* TxtEUAdosz = nullptr;
    QLineEdit* TxtCegj = nullptr;
    QCheckBox* Chck0 = nullptr;
    QLineEdit* TxtSzlaPld = nullptr;
    QLineEdit* TxtKSorszám = nullptr;
    QComboBox* CmbME = nullptr;
    QComboBox* CmbÁFA = nullptr;
    QComboBox* CmbValuta = nullptr;
    QLineEdit* TxtPénznem = nullptr;
    QComboBox* CmbBankszla = nullptr;
    QLineEdit* TxtFizhat = nullptr;
    QComboBox* CmbNyelv = nullptr;
    QPlainTextEdit* txtSzlaMegyj = nullptr;
    QCheckBox* chkTovabbertekesit = nullptr;
    QCheckBox* chkAFAtovabb = nullptr;
    QCheckBox* chkPenzforg = nullptr;
    std::array<Racs*, 2> FGAdat{};
    QLineEdit* TxtBszla = nullptr;
    QLineEdit* TxtHitel = nullptr;
    QLabel* LblNincsBank = nullptr;  // shown while the code table has no bank
    std::array<QPushButton*, 6> CmdB{};

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CegAdatokLekerdez();
    void CegAdatokMutat();
    void BankListaTolt();
    void SzamlaszamListaTolt();
    void BankszamlaMutat();
    void KotelezoMezokJelol(bool kotelezo);
    void GombokAllit();
    void sorValtas(int index);
    void cegMentes();
    void szamlaMentes();
    void megjegyzesJelolo(MegjegyzesMondat melyik, bool bejelolve);
    CegAdat mezokbol() const;
    // The editors loaded from the rows as shown (cleared for a new row).
    void cegSzerkesztoTolt();
    void szamlaSzerkesztoTolt();
    // The company data or the account list read again and shown; false when it is not there.
    bool cegUjraMutat();
    bool szamlaUjraMutat(qint32 azon);

    std::unique_ptr<FieldForm> mezok_;
    // The company row and the account as their change began: version, stored values, fields.
    RecordEditor cegSzerkeszto_;
    RecordEditor szamlaSzerkeszto_;
    int Uzemmod = 0;
    bool UjRekord = false;
    db::ResultSet ceg_;
    db::ResultSet bankok_;
    db::ResultSet szamlak_;
};

void registerCompanyWindow();

}  // namespace kelvora::invoicing

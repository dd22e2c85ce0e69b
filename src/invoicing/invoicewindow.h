#pragma once

// "Számlázás": the invoice editor window. It shows the editor's state (InvoiceEditor) and forwards
// its twelve command buttons to it; the print goes through the report window.

#include "common/rules/recordeditor.h"
#include "common/widgets/editorturn.h"
#include "invoicing/invoiceeditor.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kelvora {
class FieldForm;
class Racs;
}  // namespace kelvora

namespace kelvora::invoicing {

class FrmInvoice : public QWidget {
    Q_OBJECT

  public:
    explicit FrmInvoice(QWidget* parent = nullptr);
    ~FrmInvoice() override;
    static QString formName() { return QStringLiteral("FrmInvoice"); }
    const FieldForm& mezok() const { return *mezok_; }

    // CmdB_Click: the command of button `index`.
    void parancs(int index);
    // The report window was closed after a print or copy: re-read the invoice.
    void nyomtatasVege();
    InvoiceEditor& editor() { return *editor_; }
    // F2 in the article box: the article master as a picker; its choice fills the line fields.
    void cikkValaszt();
    // "Folyamatos számlák generálása": the monthly invoices from their templates, printed together.
    void folyamatosGeneral();

    QComboBox *CmbTípus = nullptr, *cmbPartner = nullptr, *CmbFizmód = nullptr, *CmbNap = nullptr,
              *CmbValuta = nullptr, *CmbBankSzla = nullptr, *CmbTételtípus = nullptr, *CmbME = nullptr,
              *CmbÁFA = nullptr;
    QLineEdit *txtPartner = nullptr, *TxtVáros = nullptr, *TxtCím = nullptr, *TxtNap = nullptr,
              *TxtÁrfolyam = nullptr, *TxtBank = nullptr, *TxtCikkszám = nullptr, *TxtTétel = nullptr,
              *TxtMenny = nullptr, *TxtÁr = nullptr, *TxtVTSZ = nullptr, *TxtMell = nullptr,
              *TxtNért = nullptr, *TxtÁért = nullptr, *TxtBért = nullptr, *TxtNért1 = nullptr,
              *TxtÁért1 = nullptr, *TxtBért1 = nullptr;
    QDateEdit *DTPKelt = nullptr, *DTPTelj = nullptr, *DTPFizHat = nullptr;
    QCheckBox *chkFolyamatos = nullptr, *chkAFAtovabb = nullptr, *chkPenzforg = nullptr,
              *chkTovabbertekesit = nullptr;
    QPlainTextEdit* TxtMegj = nullptr;
    QTabWidget* SSTab = nullptr;
    Racs* FGSped = nullptr;
    std::array<QPushButton*, 12> CmdB{};
    QPushButton* cmbFolyamatos = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void betolt();
    void partnerListaTolt();
    void partnerValasztas();
    void fejMezokTolt();
    void tetelekTolt();
    void tetelMezokTolt();
    // A line kind chosen: the kind's defaults and its fields (once per choice of another kind).
    void CmbTetelTipus_Click();
    void osszesenMutat();
    void modAlkalmaz();
    void hiba(const EditorCheck& c);
    // Stores a header field the clerk left, as its control holds it now. When another workstation
    // changed the field (or gave the invoice its number) since the window read it, the turn
    // (common/widgets/editorturn.h) asks; Yes reads the invoice again keeping what she typed
    // (fejUjraOlvas), asks where both changed a field, and stores again; No leaves it typed,
    // unstored. Gives whether it is stored.
    bool fejTarol(HeaderField mezo);
    QVariant fejMezoErtek(HeaderField mezo) const;
    // The turn of any store of the header (`store` reads what it stores from the controls), its
    // editor loaded with the header as the window showed or stored it last.
    EditorTurn fejFordulo(std::function<void()> store);
    // Runs a store of the editor; when another workstation changed the invoice since the window
    // read it, offers to read it again (ujraOlvas). Gives whether the store ran to its end.
    bool tarol(const std::function<void()>& store);
    void ujraOlvas();
    // The line's "OK": the line as typed, checked and stored over the invoice as the window read
    // it. When another workstation stored the invoice since, the turn (common/widgets/editorturn.h)
    // asks; Yes reads the invoice again keeping her line (sorUjraOlvas), asks where both changed a
    // field of a changed line, and stores at once; No leaves her line typed, unstored.
    void sorTarol();
    // The line fields as the line editor's store takes them.
    LineInput sorBevitel() const;
    // The line editor loaded with the line as the fields show it now (the line under the grid's
    // cursor, or a new line as its entry began): the base of her typing.
    void sorSzerkesztoTolt();
    // The reload of a refused line store: the invoice read again and the line being typed again,
    // a new line (`sor` 0) from the fields as its entry began, a changed line `sor` as stored now
    // (false when it is gone: nothing of hers put back).
    bool sorUjraOlvas(int sor);
    // The line of that key, read again, shown as the current one wherever it stands now; false
    // (and she is told) when another workstation deleted it meanwhile.
    bool sorMutatUjra(int azon);
    // The reload of a refused header store: the invoice read again (false when another workstation
    // numbered it meanwhile: said so, nothing of hers put back). A new line she was typing stays
    // being typed.
    bool fejUjraOlvas();
    // The header editor loaded with the header as the window showed or stored it last.
    void fejSzerkesztoTolt();
    // Puts header values into their controls without storing them.
    void fejErtekekBe(const EditValues& ertekek);
    // The note as it is stored; and, while the note shown is not the one stored, its editing.
    QString jegyzet() const;
    void jegyzetFolyamatban();
    void bankNevMutat();
    void hataridoLeptet(int napok);
    void nyomtat(bool masolat);
    void cikkAtvesz();
    // Leaving the issue date: its rule, the due date's move, the store.
    void keltElhagyva();
    // "Gyűjtő": the open commission items picker, then the invoice shown again.
    void gyujto();
    int aktualisSor() const;

    std::unique_ptr<InvoiceEditor> editor_;
    // The header as the window showed or stored it last: its version, stored values and fields.
    RecordEditor fej_;
    // The line being typed as the window showed it when its entry began.
    RecordEditor sor_;
    std::unique_ptr<FieldForm> mezok_;
    // The invoice's lines as the grid shows them (the current line is the grid's row in them).
    db::ResultSet tetelek_;
    int elozoPartner_ = -1;
    int ElozoTetelTipus = -1;  // the line kind last handled; -1 none
    bool toltes_ = false;
};

void registerInvoiceWindow();

}  // namespace kelvora::invoicing

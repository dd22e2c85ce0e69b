#pragma once

// "Számla karbantartás": the invoice register. It lists the invoices through its filters, shows
// the lines, the note and the turnover summary of the chosen one, and runs the register's
// commands: new invoice and credit note in the editor, copy prints, settlement, the invoice lists,
// the ledger export and, in one installation, the settlement from bank statement lines.

#include "db/resultset.h"
#include "invoicing/register/registerfilter.h"
#include "reports/invoicerequests.h"

#include <QPointF>
#include <QWidget>
#include <array>
#include <memory>

class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QAction;

namespace kelvora {
namespace db {
class RowCursor;
}
class DatumMezo;
class FieldForm;
class Racs;
}  // namespace kelvora

namespace kelvora::invoicing {

class FrmSzla : public QWidget {
    Q_OBJECT

  public:
    explicit FrmSzla(QWidget* parent = nullptr);
    ~FrmSzla() override;
    static QString formName() { return QStringLiteral("FrmSzla"); }
    const FieldForm& mezok() const { return *mezok_; }

    // The commands, by button index (0 new, 1 credit note, 4 partners, 14 copy print).
    void CmdB_Click(int index);
    // The invoice popup's entries (0 settlement, 2 to 5 prints).
    void mnuPr1_Click(int index);
    // The report menu's entries: 0, 4, 7, 8 (reports 500 to 503).
    void mnuSzla_Click(int index);
    void cmbFokonyvFelad_Click();
    void cmbFSzlaTetFeldolg_Click();
    void SzamlaListaTolt();
    void SzamlaTetelekTolt();
    // The invoice popup's entries prepared for the current row (the popup itself is not opened).
    void popupPrepare();
    // Enter in the search box.
    void keresEnter();

    const db::ResultSet& szamlak() const { return *rows_; }
    int mod() const { return mod_; }

    std::array<QRadioButton*, 2> Option1{};
    std::array<DatumMezo*, 4> TxtD{};
    QComboBox *CmbSzlatipus = nullptr, *CmbFmod = nullptr, *cmbPartner = nullptr;
    QLineEdit *txtPartner = nullptr, *MskKeres = nullptr;
    std::array<Racs*, 3> FGSped{};
    QPlainTextEdit* TxtMegj = nullptr;
    QTabWidget* SSTab = nullptr;
    std::array<QLineEdit*, 6> osszesito{};  // TxtSzDb, TxtÁFAÉrték, TxtSZÉrték, TxtStDb, TxtStÁFA, TxtStÉrték
    QPushButton* CmdB[15] = {};
    QPushButton *cmbFokonyvFelad = nullptr, *cmbFSzlaTetFeldolg = nullptr;
    QMenu *mnuPrint1 = nullptr, *mnuPrint2 = nullptr;
    QAction* mnuPr1[9] = {};

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    RegisterFilter filter() const;
    void forgalomStatisztikaTolt();
    // A step of the list's fill is in the grid: `list` is the list read so far; over the grid's
    // limit the grid gets back `shown`, the list it showed, with its row `shownRow`.
    void listAdded(const std::shared_ptr<db::ResultSet>& list, const std::shared_ptr<db::ResultSet>& shown,
                   int shownRow);
    void gombokFrissit();
    void partnerListaFrissit();
    void masolatNyomtat();
    // The copy print's numbering and hand-over values; the invoice to print, 0 when nothing is to
    // be printed.
    int masolatElokeszit();
    // The kind of the copy print that masolatElokeszit made ready.
    reports::InvoicePrintKind printKind() const;
    // "Számla -> Pdf": the copy written as a PDF named by the invoice number in the output folder.
    void pdfFajl();
    // "-> Stornó számla", "-> Stornózott számla": the paired invoice brought into the list and chosen.
    void parMutat();
    void kiegyenlites();
    void sorValtozott();
    void rendez(int column);
    // The right button released over the invoice grid at the hit test's position: a heading sorts
    // by its column; a data row becomes the current invoice and the popup is to open (true).
    bool jobbKattintas(const QPointF& hely);
    int currentInvoice() const;
    void installationSwitch();

    std::unique_ptr<FieldForm> mezok_;
    // The list the invoice grid shows: its first screen until the rest is read.
    std::shared_ptr<db::ResultSet> rows_ = std::make_shared<db::ResultSet>();
    // The rest of the list being read; the lines of the chosen invoice wait for it (linesWanted_).
    std::weak_ptr<db::RowCursor> listRest_;
    bool linesWanted_ = false;
    int mod_ = -1;
    bool loading_ = true;
    bool reprint_ = false;
    int sortColumn_ = 0;
    QString wanted_;
    int prevPartner_ = 0, prevType_ = 0, prevFmod_ = 0;
};

void registerInvoiceRegisterWindows();

}  // namespace kelvora::invoicing

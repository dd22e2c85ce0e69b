#pragma once

// The documents page of the contract window: the fax inbox (folders, hand-over, rename, delete,
// filing under the open contract, bulk registration), the contract's document list, the viewer
// with its toolbar, page printing and the document e-mail. A thin layer over contracts/documents.

#include "contracts/documents/documentlist.h"
#include "contracts/documents/faxinbox.h"

#include "common/widgets/emailrecipient.h"

#include <QObject>
#include <QVariant>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace kelvora::db {
class Connection;
}

namespace kelvora {
class PageView;
class Racs;
}  // namespace kelvora

namespace kelvora::contracts {

class frmSzerzModosito;

class DocumentsPage : public QObject {
    Q_OBJECT
  public:
    explicit DocumentsPage(frmSzerzModosito& editor);

    // FaxBeallitas: the fax folder and the controls by the user's rights.
    void setUp();
    // Installation setting 33 (one row, value 1) offers the new-loan button.
    bool offersNewLoan() const { return newLoan_; }
    void FaxMappaLista();
    void DokumentumTipusTolt();
    void DokumentumListaTolt();
    void openRow(int grid);
    void command(const QString& tag);
    void LoadPage();
    // The new-contract question on the fax tab; sets both flags of the state.
    void askRecordFromFax();
    // The save's filing of the fax a new contract was recorded from.
    void fileRecordedFax(qint32 key);
    void file();       // Cmm(4)
    void takeBack();   // Cmm(5)
    void rename();     // Cmm(6)
    void deleteFax();  // Cmm(12)
    // The Delete key on the fax list: asks, deletes the fax of the row, refreshes.
    void deleteFaxByKey();
    void bulkRegister();  // Cmm(2)
    void deleteFiled();   // CmdB(0)
    // SendEMail: the selected filed document sent at once through the workstation's sendmail, to the
    // recipient the e-mail dialog asks for (`ask` replaces the dialog in tests).
    void SendEMail(const std::function<void(EmailAtadas&)>& ask = {});
    void handOver();  // cmbKioszt
    // The contract just shown: its seven digits and policyholder for the list.
    void contractShown();
    // The tab in front lists itself: the fax folders (tab 0) or the contract's documents (tab 1).
    // Run when a tab comes to the front, and when the page does with a tab already in front.
    void listFrontTab();

    QString AktualisFaxMappa;
    QString FelhasznaloFaxMappa;
    QString KijeloltDokumentumUtvonal;
    QString DokSzerzodesAzon;
    QVariant DokUgyfelKod;
    QString CimzettEmailCim, EmailTargy, EmailSzoveg;
    int EmailKuldheto = 0;

    PageView* view() const { return view_; }
    // Where the contract's documents come from while fax handling is off (shown only then).
    QLabel* sourceNote() const { return sourceNote_; }
    Racs* grid(int i) const { return grids_[i]; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showRow(int grid);  // openRow's steps, unguarded
    bool registerMode() const;
    QString faxFolder() const;
    QString selectedFax() const;

    frmSzerzModosito& editor_;
    QTabWidget* tabs_ = nullptr;
    Racs* grids_[2] = {nullptr, nullptr};
    QList<DocumentRow> docRows_;
    PageView* view_ = nullptr;
    QWidget* toolbar_ = nullptr;
    QComboBox* folders_ = nullptr;
    QComboBox* users_ = nullptr;
    QComboBox* types_ = nullptr;
    QLineEdit* newName_ = nullptr;
    QPushButton* handOver_ = nullptr;
    QProgressBar* bulkProgress_ = nullptr;  // the bulk registration's
    bool busy_ = false;
    bool newLoan_ = false;
    QLabel* sourceNote_ = nullptr;
    QLabel* folderPlace_ = nullptr;  // the path of the fax folder in view
};

}  // namespace kelvora::contracts

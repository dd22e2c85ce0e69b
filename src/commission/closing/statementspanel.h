#pragma once

// The statement and list buttons of the closing window's tab "Jutaléklista készítés" (and the
// multi-level list button of its tab "MLM zárás"), as a panel the closing window hosts. The panel
// reads the window's closing boxes and agent box; the hidden fields the statements read (the
// header text, the period, the second agent box, the agent/dealer choice) are the panel's own.
// Every handler is a thin call into statements.h, commissionlists.h and loyaltyfile.h.

#include "commission/closing/statements.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace kelvora {
class TobboszlopKombo;
}

namespace kelvora::commission::closing {

// The closing window's controls the buttons read. A null control is made by the panel itself (so
// that the panel also stands alone); the window lays out the ones it hands over.
struct StatementControls {
    QComboBox* cmbZarasIdMKER = nullptr;   // the closings of the lists tab
    TobboszlopKombo* ÜK2 = nullptr;        // the agent box of the lists tab
    QComboBox* cmbZarasID = nullptr;       // the closings of the multi-level tab
    TobboszlopKombo* MLM_uzkot = nullptr;  // the multi-level tab's agent
    QLineEdit* Text1 = nullptr;            // the period and the heading
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QGroupBox* Fra1 = nullptr;  // the hidden frame of the second agent box and the agent/dealer choice
    TobboszlopKombo* ÜK1 = nullptr;
    QRadioButton* JutListaTul0 = nullptr;
    QRadioButton* JutListaTul1 = nullptr;
    QPushButton* cmdLyoness = nullptr;  // the loyalty file's button
};

class StatementsPanel : public QWidget {
    Q_OBJECT
  public:
    explicit StatementsPanel(StatementControls controls = {}, QWidget* parent = nullptr);

    // The window's (or the panel's own) controls.
    QComboBox* cmbZarasIdMKER = nullptr;
    TobboszlopKombo* ÜK2 = nullptr;
    QComboBox* cmbZarasID = nullptr;
    TobboszlopKombo* MLM_uzkot = nullptr;
    // Hidden fields of the statements.
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QGroupBox* Fra1 = nullptr;
    TobboszlopKombo* ÜK1 = nullptr;
    QRadioButton* JutListaTul0 = nullptr;  // "&Üzletkötői"
    QRadioButton* JutListaTul1 = nullptr;  // "&Márkakereskedői"
    // The buttons.
    QPushButton* cmbJutListExcelbe = nullptr;
    QPushButton* cmdTeljesJutListNyomtIDVEL0 = nullptr;
    QPushButton* cmdTeljesJutListNyomtIDVEL1 = nullptr;
    QPushButton* cmdCsoportJutalek = nullptr;
    QPushButton* cmdBerogzitettLista = nullptr;  // for the tab "Kiosztásra váró jutalékok"
    QPushButton* cmdJutListXLS_id = nullptr;
    QPushButton* cmdJutListPDF1 = nullptr;
    QPushButton* cmdJutListPDF2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command2 = nullptr;  // for the tab "MLM zárás"
    QPushButton* cmdLyoness = nullptr;

    // The printer of "Összes lista nyomtatása" (tests print to a file); nullptr: the default printer.
    void setPrinter(QPrinter* printer) { printer_ = printer; }

    // What the statements read of the window now.
    StatementChoice choice() const;

    void cmbZarasIdMKER_Click();
    void cmbJutListExcelbe_Click();
    void cmdTeljesJutListNyomtIDVEL_Click(int index);
    void cmdCsoportJutalek_Click();
    void cmdBerogzitettLista_Click();
    void cmdJutListXLS_id_Click();
    void cmdJutListPDF_Click(int index);
    void Command3_Click();
    void Command2_Click();
    void cmdLyoness_Click();
    void JutaleklistakUzletkotonkentExcelbe();

  private:
    void makeHiddenFields(const StatementControls& c);
    void fillAgentBox(TobboszlopKombo& box, const StatementAgent& agent, int n);
    void openList(const QString& path);

    QPrinter* printer_ = nullptr;
};

// Installs the panel into every closing window (its statement buttons' place, the awaiting tab's
// list button and the multi-level tab's list button).
void registerStatementButtons();

}  // namespace kelvora::commission::closing

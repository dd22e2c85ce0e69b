#pragma once

// The cheque windows: the postal payment file picker (frmFileKivalaszt) and the cheque-form issue
// (frmCsekkKiadas). Both are thin: the work is pekload.h and chequeissue.h.

#include <QString>
#include <QWidget>
#include <memory>

class QComboBox;
class QFileDialog;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kelvora {
class FieldForm;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::payments {

void registerChequeWindows();

class PekFilePicker : public QWidget {
    Q_OBJECT
  public:
    explicit PekFilePicker(QWidget* parent = nullptr);
    static QString formName() { return QStringLiteral("frmFileKivalaszt"); }
    static QString caption() { return QStringLiteral("PEK fájl kiválasztása"); }

    // The load of the chosen file (the button and a double click on a file).
    void cmdKivalaszt_Click();
    // Chooses a file as the user would in the file list.
    void selectFile(const QString& path);
    QFileDialog* files() const { return files_; }

  private:
    void load(const QString& path);
    QFileDialog* files_ = nullptr;
    QString chosen_;    // the file last chosen in the list
    QString accepted_;  // the file the list's own Open named
    QPushButton* cmdKivalaszt_ = nullptr;
    QProgressBar* prbJelzo_ = nullptr;
    bool running_ = false;
};

class ChequeFormIssue : public QWidget {
    Q_OBJECT
  public:
    explicit ChequeFormIssue(QWidget* parent = nullptr);
    ~ChequeFormIssue() override;
    static QString formName() { return QStringLiteral("frmCsekkKiadas"); }
    static QString caption() { return QStringLiteral("Csekk kiadás"); }

    void Form_Load();
    void cmbNyomtat_Click();
    void agentSearch();

    QComboBox* insurer() const { return cmbBiztosito_; }
    QComboBox* mode() const { return modozat_; }
    TobboszlopKombo* agent() const { return kivalasztott_; }
    QLineEdit* count() const { return txtDarab_; }
    const FieldForm& mezok() const { return *mezok_; }

  private:
    std::unique_ptr<FieldForm> mezok_;
    QComboBox* cmbBiztosito_ = nullptr;
    QComboBox* modozat_ = nullptr;
    TobboszlopKombo* kivalasztott_ = nullptr;
    QLineEdit* txtDarab_ = nullptr;
    QPushButton* cmbNyomtat_ = nullptr;
    bool running_ = false;
};

}  // namespace kelvora::payments

#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelvora {

class FieldForm;

// What the contract editor hands to the e-mail dialog and reads back.
struct EmailAtadas {
    QString EmailTargy;       // in: the proposed subject; out: the subject
    QString CimzettEmailCim;  // out: the recipient's address
    QString EmailSzoveg;      // out: the mail's text
    int EmailKuldheto = 0;    // out: 1 send, 0 do not send
};

// "E-mail küldés": the recipient, subject and text of a mail with a document attached. The
// addresses offered are the clients' (on the main connection, in the order of the clients' names);
// one may be typed as well. "E-mail küldése" writes the answer into the hand-over and sets
// EmailKuldheto to 1; "Kilép" sets it to 0; the close box writes nothing.
class frmEmailCimzettje : public QDialog {
    Q_OBJECT
  public:
    // Loads the addresses; a failing query throws db::DbError to the caller.
    explicit frmEmailCimzettje(EmailAtadas& atadas, QWidget* parent = nullptr);
    ~frmEmailCimzettje() override;
    const FieldForm& mezok() const { return *mezok_; }

    QLabel* lblCimzett = nullptr;
    QComboBox* cmbEmailCim = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtTargy = nullptr;
    QLabel* lblUzenet = nullptr;
    QPlainTextEdit* txtUzenet = nullptr;
    QPushButton* cmdKuldes = nullptr;
    QPushButton* cmdMegsem = nullptr;

    void cmdKuldes_Click();
    void cmdMegsem_Click();

  private:
    EmailAtadas& atadas_;
    std::unique_ptr<FieldForm> mezok_;  // the fields, made from the dialog's field table
};

}  // namespace kelvora

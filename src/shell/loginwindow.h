#pragma once

#include <QDialog>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kelvora {

class FieldForm;

// "Felhasználó azonosítás": the login window with the saved profile of the start mode. A dialog,
// so that Enter in any field presses its default button OK.
class frmLogin : public QDialog {
    Q_OBJECT
  public:
    explicit frmLogin(const QString& inditasiMod, QWidget* parent = nullptr);
    ~frmLogin() override;
    const FieldForm& mezok() const { return *mezok_; }

    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QLineEdit* txtSzerver;
    QComboBox* Szerver;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    int RegisztDB = 0;
    QVariant MaxUzId;

    // The login; true when the main window has been opened.
    bool cmdOK_Click();
    // The maker's what-is-my-address page, answered with a plain GET.
    QString IPAddress();

    // The what-is-my-address look-up of the login (the program wires the web-service call in).
    static void setAddressLookup(std::function<QString(const QString&)> lookup);
    // Ends the program when the user cancels (replaceable in tests).
    static void setCancelHook(std::function<void()> hook);

  protected:
    void showEvent(QShowEvent* e) override;
    // Esc does not close the login (the program would go on without a window).
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void loadProfile();
    void pickServer(int index);
    void saveProfile();
    void applyProfile(const struct BejelentkezesiProfil& p, bool serverToCombo);

    QString mod_;
    // Start mode 3: the server of the profile picked from the list; a server typed afterwards is
    // another server and is saved as a new profile.
    std::optional<QString> pickedServer_;
    std::unique_ptr<FieldForm> mezok_;
};

}  // namespace kelvora

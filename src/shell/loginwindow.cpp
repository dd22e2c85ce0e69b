/*
 * Shows the login dialog, fills it from the saved profile of the start mode and passes what the
 * user typed to Bejelentkezes::belep. The constructor loads the profile last, when the fields
 * exist and the signals are connected. OK hands saveProfile over as a callback, and a successful
 * login goes on to BejelentkezesUtan. Start mode "3" replaces the typed server field with the list
 * of numbered profiles, so loading, saving and login read the server from a different widget
 * there. The address look-up and the cancel hook are static and shared by all instances.
 */
#include "shell/loginwindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "common/widgets/formbuilder.h"
#include "shell/afterlogin.h"
#include "shell/loginfields.h"
#include "shell/loginflow.h"
#include "shell/loginprofile.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvora {

namespace {
std::function<QString(const QString&)>& addressLookup() {
    static std::function<QString(const QString&)> f;
    return f;
}
std::function<void()>& cancelHook() {
    // Until another hook is set, cancelling ends the event loop with code 0.
    static std::function<void()> f = [] { QApplication::exit(0); };
    return f;
}
}  // namespace

void frmLogin::setAddressLookup(std::function<QString(const QString&)> lookup) {
    addressLookup() = std::move(lookup);
}
void frmLogin::setCancelHook(std::function<void()> hook) {
    cancelHook() = std::move(hook);
}

frmLogin::frmLogin(const QString& inditasiMod, QWidget* parent) : QDialog(parent), mod_(inditasiMod) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Felhasználó azonosítás"));
    // The field form must exist before the pointers below are looked up in it.
    mezok_ = std::make_unique<FieldForm>(this, loginWindowFields());
    const FieldForm& f = *mezok_;
    const auto mezo = [&f](const char* nev) { return f.as<QLineEdit>(QString::fromUtf8(nev)); };
    txtUserName = mezo("txtUserName");
    txtPassword = mezo("txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    txtSzerver = mezo("txtSzerver");
    Szerver = f.as<QComboBox>(QStringLiteral("Szerver"));
    Szerver->setEditable(true);
    Text1 = mezo("Text1");
    Text1->setText(QStringLiteral("Kelvora"));
    Text2 = mezo("Text2");
    Text2->setEchoMode(QLineEdit::Password);
    cmdOK = f.as<QPushButton>(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = f.as<QPushButton>(QStringLiteral("cmdCancel"));
    // the typed server and the profiles' list share one place: one of them shows
    auto* form = new QGridLayout;
    mezok_->layOutCells(form, 0, QStringLiteral("azonositas"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Mirrors the typed server into the list's edit text, also when code sets it, as applyProfile
    // does.
    connect(txtSzerver, &QLineEdit::textChanged, this, [this](const QString& t) { Szerver->setEditText(t); });
    // The activated signal comes from a user's choice, not from setCurrentIndex, so filling the
    // list in loadProfile does not load a profile.
    connect(Szerver, qOverload<int>(&QComboBox::activated), this, [this](int i) { pickServer(i); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // The hook is fetched at the click, so one set after the window was built still counts.
    connect(cmdCancel, &QPushButton::clicked, this, [] { cancelHook()(); });
    txtUserName->installEventFilter(this);
    Text1->installEventFilter(this);
    Szerver->installEventFilter(this);
    loadProfile();
}

// Defined here because deleting through the unique_ptr needs the full FieldForm type, which the
// header only forward-declares.
frmLogin::~frmLogin() = default;

// An unset field leaves the widget's text, but a stored empty text overwrites it: an unset
// database keeps the starting text in Text1, an empty one clears it.
void frmLogin::applyProfile(const BejelentkezesiProfil& p, bool serverToCombo) {
    if (p.felhasznalo) txtUserName->setText(*p.felhasznalo);
    if (p.szerver) {
        if (serverToCombo)
            Szerver->setEditText(*p.szerver);
        else
            txtSzerver->setText(*p.szerver);
    }
    if (p.adatbazis) Text1->setText(*p.adatbazis);
    if (p.jelszo) Text2->setText(*p.jelszo);
}

void frmLogin::loadProfile() {
    // A profile that cannot be read is most often an update's first run without the rights it needs.
    guardAction(
        [&] {
            if (mod_ == QLatin1String("3")) {
                txtSzerver->hide();
                Szerver->show();
                txtUserName->clear();
                Szerver->clear();
                const QStringList servers = ProfilTar::szamozottSzerverek();
                Szerver->addItems(servers);
                // Adding items to an empty combo box selects the first one; this takes the
                // selection back, so the window starts without a chosen server.
                Szerver->setCurrentIndex(-1);
                Szerver->setEditText(QString());
                // The number of the next free section: with two servers in "Felh1" and "Felh2" a
                // new profile goes to number 3.
                RegisztDB = int(servers.size()) + 1;
                return;
            }
            Szerver->hide();
            txtSzerver->show();
            applyProfile(ProfilTar::kezdoProfil(mod_), false);
        },
        [](std::exception_ptr failure) -> QList<FailureMessage> {
            return {
                {QStringLiteral("Frissítés után első alkalommal rendszergazdaként kell futtatni a programot. "
                                "(jobb egér az indító ikonon, majd a menüből válaszd a futtatás "
                                "rendszergazdaként opciót)") +
                 QStringLiteral("\n0\n") + describeFailure(failure)}};
        });
}

void frmLogin::pickServer(int index) {
    if (index < 0) return;
    // List positions start at 0 and section numbers at 1, so the first item reads "Felh1".
    const BejelentkezesiProfil p = ProfilTar::szamozottOlvas(index + 1);
    applyProfile(p, true);
    txtSzerver->setText(Szerver->currentText());
    // Taken after applyProfile, which may have replaced the edit text; saveProfile compares this
    // value with the text at login.
    pickedServer_ = Szerver->currentText();
}

void frmLogin::saveProfile() {
    const QString server = mod_ == QLatin1String("3") ? Szerver->currentText() : txtSzerver->text();
    if (mod_.isEmpty()) {
        ProfilTar::fajlIr(txtUserName->text(), server, Text1->text(), Text2->text());
    } else if (mod_ == QLatin1String("2")) {
        // In mode "3" a profile is written when no server was picked or its text has changed
        // since. Picking one and changing just the user name writes nothing. RegisztDB does not
        // move on after a save, so a repeated save writes the same section. Other modes save
        // nothing.
        ProfilTar::startupIr(txtUserName->text(), server, Text1->text(), Text2->text());
    } else if (mod_ == QLatin1String("3") && (!pickedServer_ || *pickedServer_ != server)) {
        ProfilTar::szamozottIr(RegisztDB, txtUserName->text(), server, Text1->text(), Text2->text());
    }
}

bool frmLogin::cmdOK_Click() {
    BejelentkezesiAdatok a;
    a.felhasznalo = txtUserName->text();
    a.jelszo = txtPassword->text();
    a.szerver = mod_ == QLatin1String("3") ? Szerver->currentText() : txtSzerver->text();
    a.adatbazis = Text1->text();
    a.adatbazisJelszo = Text2->text();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Saving is passed in as a callback, so the login flow and not this method decides when it
    // runs.
    const BelepesEredmeny r = Bejelentkezes::belep(a, {addressLookup(), [this] { saveProfile(); }});
    // Override cursors are stacked in Qt, so the one set before the login is taken off before
    // anything else is shown.
    QApplication::restoreOverrideCursor();
    switch (r) {
        case BelepesEredmeny::NemLetezoFelhasznalo:
            // An unknown user makes the password useless, so it is cleared and the name is
            // selected; a wrong password keeps the name and selects the password for retyping.
            txtPassword->clear();
            txtUserName->setFocus();
            txtUserName->selectAll();
            return false;
        case BelepesEredmeny::RosszJelszo:
            txtPassword->setFocus();
            txtPassword->selectAll();
            return false;
        case BelepesEredmeny::Hiba:
            return false;
        case BelepesEredmeny::Sikeres:
            break;
    }
    return BejelentkezesUtan(this, MaxUzId);
}

QString frmLogin::IPAddress() {
    const QString base = Workstation::value(QStringLiteral("KeszitoCimOldal"));
    if (base.isEmpty()) return {};
    QNetworkAccessManager nam;
    // The page name is appended directly, so the configured base must end with its slash.
    QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(base + QStringLiteral("ip.php"))));
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The local event loop makes the asynchronous request wait here. After 15 seconds it gives up,
    // and the answer is whatever has arrived by then, possibly nothing.
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    loop.exec();
    QString answer = QString::fromUtf8(reply->readAll());
    reply->deleteLater();
    if (answer == QLatin1String("<h1>Service Unavailable</h1>"))
        answer = QStringLiteral("A kiszolgáló nem működik, próbálja később");
    showMessage(answer);
    return answer;
}

void frmLogin::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The zero timer sets the focus from the event loop, after the show event has been handled.
    QTimer::singleShot(0, txtPassword, [this] { txtPassword->setFocus(); });
}

void frmLogin::keyPressEvent(QKeyEvent* e) {
    // QDialog would reject the dialog on a plain Esc. Other keys go on to it, so Enter still
    // reaches the default button.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtUserName && event->type() == QEvent::FocusIn) {
        // Selecting waits for the event loop, since the mouse press that brought the focus would
        // otherwise place the cursor and drop the selection.
        QTimer::singleShot(0, txtUserName, &QLineEdit::selectAll);
    } else if (watched == Text1 && event->type() == QEvent::FocusIn) {
        // Selects from the cursor to the end; a length past the end is cut. With the cursor at 3
        // in "Kelvora" this selects "vora".
        QTimer::singleShot(
            0, Text1, [this] { Text1->setSelection(Text1->cursorPosition(), int(Text1->text().size())); });
    } else if (watched == Text1 && event->type() == QEvent::MouseButtonDblClick) {
        Text1->setText(QStringLiteral("fwioea"));
        // Stops the double click here, so the line edit does not select a word in the new text.
        return true;
    } else if (watched == Szerver && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Matches when Alt goes down while Shift is already held, with the focus in the server
        // list.
        if (k->key() == Qt::Key_Alt && (k->modifiers() & Qt::ShiftModifier)) {
            const QString user = Workstation::value(QStringLiteral("GyorsKitoltesFelhasznalo"));
            const QString server = Workstation::value(QStringLiteral("GyorsKitoltesSzerver"));
            const QString pass = Workstation::value(QStringLiteral("GyorsKitoltesJelszo"));
            // One configured value is enough to fill the form, and the unset ones then empty their
            // fields. With none set, the form stays as it is.
            if (!user.isEmpty() || !server.isEmpty() || !pass.isEmpty()) {
                txtUserName->setText(user);
                Szerver->setEditText(server);
                Text2->setText(pass);
                Text1->clear();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace kelvora

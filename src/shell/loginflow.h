#pragma once

#include <QString>
#include <functional>

namespace kelvora {

// What the login window holds when OK is pressed.
struct BejelentkezesiAdatok {
    QString felhasznalo;      // txtUserName
    QString jelszo;           // txtPassword
    QString szerver;          // Szerver (mirrors the visible server field)
    QString adatbazis;        // Text1
    QString adatbazisJelszo;  // Text2
};

// The main connection text by the workstation's login rules: the shared login when the database
// password is the shared-login word, the service login for a listed server, else the
// administrator login. An empty server means the embedded database.
QString foKapcsolatiSzoveg(const BejelentkezesiAdatok& adatok);

// The office substitutions of the online-sales connection texts.
QString irodaiCsere(const QString& szoveg, bool irodan);
QString kibovitettIrodaiCsere(const QString& szoveg, bool irodan);
QString ujraprobaSzoveg(const QString& szoveg);

enum class BelepesEredmeny { Sikeres, NemLetezoFelhasznalo, RosszJelszo, Hiba };

// The OK button's connecting and authenticating phases: builds and opens the main connection,
// asks the public address, sets up the online-sales connections from D_Set rows 14 and 140, saves
// the profile, looks the user up and checks the password, writing the event-log line. Messages go
// through the prompt layer; on Hiba the connection-failure message has been shown.
class Bejelentkezes {
  public:
    struct Kapcsolok {
        std::function<QString(const QString& cim)> cimLekeres;  // the what-is-my-address page
        std::function<void()> profilMentes;                     // saves the login profile (may throw)
    };
    static BelepesEredmeny belep(const BejelentkezesiAdatok& adatok, const Kapcsolok& kapcsolok);

    // The connection-failure message's first line.
    static QString kapcsolodasiHibaSzoveg() {
        return QStringLiteral("Hiba történt az adatbázishoz kapcsolódáskor.");
    }

    // The pieces, for tests.
    static void onlineKapcsolatok(const BejelentkezesiAdatok& adatok, bool irodan);
    static BelepesEredmeny felhasznaloEllenoriz(const BejelentkezesiAdatok& adatok);
};

}  // namespace kelvora

#pragma once

#include "common/rules/emptyvalue.h"
#include "db/connection.h"
#include "db/resultset.h"

#include <QString>
#include <QVariant>
#include <memory>

class QWidget;

namespace kelvora {

// The one process-wide record of the session: filled by the start-up, the login and the settings
// step, read by every window. "Untyped" values are QVariant: an invalid QVariant is the empty
// value (equal to 0 and to ""), a null QVariant of a type is a database null.
struct Munkamenet {
    // Group 1: connections and the facts of the login
    std::unique_ptr<db::Connection> FoKapcsolat;
    QString KapcsolatiSzoveg;
    std::unique_ptr<db::Connection> MasodikKapcsolat;
    std::unique_ptr<db::Connection> HarmadikKapcsolat;
    QString MasodlagosKapcsolatiSzoveg;
    QString MasodlagosForras;
    int TarifaSzorzo = 0;
    QString AktAdatbazis;
    QString SzerverNev;  // the server as typed in the login window (status bar, backups)

    // Group 2: the current user
    db::ResultSet FelhasznaloRekord;
    QVariant FelhasznaloKod;
    QString FelhasznaloNev;
    int JogSzint = 0;
    db::ResultSet JogLista;
    QString EmailNev;
    QString EmailCim;
    int DokTarolas = 0;
    QVariant CsakSajatAdat;
    QVariant SajatUkKod;

    // Group 3: per-user settings
    int Beallitas1 = 0;
    int Beallitas2 = 0;
    int Beallitas3 = 0;
    QVariant Beallitas4;

    // Group 4: installation settings read at login
    QString CegKulcs;
    QString FaxMappa;
    int SetErtek12 = 0;
    int SetErtek16 = 0;
    QVariant SzkennelesMod;
    QVariant AjanlatTovabbitasMod;
    int SetErtek22 = 0;
    int SetErtek25 = 0;
    int SetErtek26 = 0;
    int SetErtek28 = 0;
    QString SetErtek31;
    QVariant SetErtek32;

    // Group 5: start values
    QVariant InditasiMod;
    QString InditasiSzam;
    QString TarifaOldalUrl;
    int ListaAlapErtek = 0;

    // Group 6: broadcast messages
    QVariant UzenetMaxAzon;

    // Group 7: shared result sets
    db::ResultSet MegosztottRekordhalmaz;
    db::ResultSet MunkaRekordhalmaz1, MunkaRekordhalmaz2, MunkaRekordhalmaz3, MunkaRekordhalmaz4,
        MunkaRekordhalmaz5, MunkaRekordhalmaz6, MunkaRekordhalmaz7, MunkaRekordhalmaz8, MunkaRekordhalmaz9,
        MunkaRekordhalmaz10;

    // Group 8: hand-over slots between windows
    int NyomtatasTipus = 0;
    QString ExportFajlNev;
    QString KivalasztottFajl;
    int ValasztottGomb = 0;
    int BetoltesFolyamatban = 0;
    QString JelentesSzuro;
    int ValasztottUkKod = 0;
    int UzletkotoKodAtadas = 0;
    int NagyitasErtek = 0;
    int DokumentumLapSzam = 0;
    QStringList DokumentumLapok;
    int DokumentumLapIndex = 0;
    QVariant KiegyenlitesDatum, KiegyenlitesOsszeg, KiegyenlitesSzoveg, KiegyenlitesAlapOsszeg;
    int SzamlaAzonAtadas = 0;
    int SzamlaAzonAtadas2 = 0;
    QString SzamlaSzuroSzoveg;
    QString SzamlaMegjegyzes;
    QString SzamlaSzoveg2;
    int SzamlaModJelzo = 0;
    int SzamlaUgyfelAzon = 0;
    QString SzamlaSzoveg3;
    int SzamlaErtek2 = 0;
    QString SzamlaErtek3;
    int SzamlaErtek4 = 0;
    int SzamlaErtek5 = 0;
    int SzamlaErtek6 = 0;
    int SzamlaPeldany = 0;
    int BankTetelAzon = 0;
    int BankTetelAzon2 = 0;
    QVariant VisszautalasAzon;

    // The main window's single instance (for the hourglass, status bar and progress bar).
    QWidget* FoAblakPeldany = nullptr;

    // The main connection, created on first use; throws when it is not open.
    db::Connection& fo();
};

Munkamenet& munkamenet();
// Starts the session afresh (tests): every value back to its initial state, connections closed.
void resetMunkamenet();

// The untyped comparison of the old runtime: empty equals 0 and "", null equals nothing.
bool untypedEquals(const QVariant& v, double number);

}  // namespace kelvora

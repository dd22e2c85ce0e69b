#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kelvora {

// A login profile: user name, server, database and database password. A field that the store did
// not give stays unset, so the login window keeps its starting text there.
struct BejelentkezesiProfil {
    std::optional<QString> felhasznalo;
    std::optional<QString> szerver;
    std::optional<QString> adatbazis;
    std::optional<QString> jelszo;
};

// The three stores of the login profiles: the one-line file "dbkelvora.ini" in the data folder
// (Windows-1250, fields each followed by "¤"), the per-user section "STARTUP", and the numbered
// per-user sections "Felh1", "Felh2", ... The database password lives in the protected store;
// the legacy places are written empty and still read when the protected store has nothing.
class ProfilTar {
  public:
    static QString profilFajl();
    static bool profilFajlLetezik();
    // Throws std::runtime_error with a description when the file cannot be read.
    static BejelentkezesiProfil fajlOlvas();
    static void fajlIr(const QString& felhasznalo, const QString& szerver, const QString& adatbazis,
                       const QString& jelszo);
    static BejelentkezesiProfil startupOlvas();
    static void startupIr(const QString& felhasznalo, const QString& szerver, const QString& adatbazis,
                          const QString& jelszo);
    // The servers of the numbered sections, in order, up to the first missing one.
    static QStringList szamozottSzerverek();
    static BejelentkezesiProfil szamozottOlvas(int n);
    static void szamozottIr(int n, const QString& felhasznalo, const QString& szerver,
                            const QString& adatbazis, const QString& jelszo);

    // Splits one line of the profile file.
    static BejelentkezesiProfil fajlSorErtelmez(const QString& sor);

    // The profile the login window starts from in start mode `mod` ("", "2"): the profile file
    // when the mode is "" and the file exists, else the STARTUP section. (Mode "3" offers the
    // numbered sections' servers instead.)
    static BejelentkezesiProfil kezdoProfil(const QString& mod);
    // Whether the store kezdoProfil reads holds a profile at all (a missing section reads as "0"s).
    static bool kezdoProfilVan(const QString& mod);
};

}  // namespace kelvora

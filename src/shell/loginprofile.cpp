/*
 * Keeps the login window's last entries in three places: a one-line file in the data folder, a
 * STARTUP section of the user settings and numbered sections for several servers. The password
 * takes a separate path: writers leave its place in the file or section empty and hand it to
 * SecretStore under a key for that profile, and readers let a stored secret override what they
 * found in the text. kezdoProfil chooses between file and STARTUP section by the start mode.
 */
#include "shell/loginprofile.h"

#include "common/rules/workstation.h"
#include "db/paths.h"
#include "db/privatefiles.h"
#include "shell/secretstore.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <stdexcept>

namespace kelvora {

namespace {
const QChar kSep(0x00A4);  // "¤"
const QString kFileSecret = QStringLiteral("profil/dbkelvora.ini");
const QString kStartupSecret = QStringLiteral("profil/STARTUP");
QString numberedSection(int n) {
    return QStringLiteral("Felh%1").arg(n);
}

BejelentkezesiProfil readSection(const QString& section, const QString& secretKey) {
    // The sync picks up changes that another process has made to the settings. A missing entry
    // reads as "0", which szamozottSzerverek relies on to find the end of its list.
    QSettings& s = userSettings();
    s.sync();
    s.beginGroup(section);
    BejelentkezesiProfil p;
    p.felhasznalo = s.value(QStringLiteral("felh"), QStringLiteral("0")).toString();
    p.szerver = s.value(QStringLiteral("szerver"), QStringLiteral("0")).toString();
    p.adatbazis = s.value(QStringLiteral("adatbázis"), QStringLiteral("0")).toString();
    p.jelszo = s.value(QStringLiteral("jelszó"), QStringLiteral("0")).toString();
    s.endGroup();
    // A stored secret wins over the section's own entry, which counts only when SecretStore has
    // none, as with a section written with its password in it.
    if (const auto secret = SecretStore::read(secretKey)) p.jelszo = *secret;
    return p;
}

void writeSection(const QString& section, const QString& secretKey, const QString& felhasznalo,
                  const QString& szerver, const QString& adatbazis, const QString& jelszo) {
    QSettings& s = userSettings();
    s.beginGroup(section);
    s.setValue(QStringLiteral("felh"), felhasznalo);
    s.setValue(QStringLiteral("szerver"), szerver);
    s.setValue(QStringLiteral("adatbázis"), adatbazis);
    // Writing an empty text also overwrites a password that the section held before.
    s.setValue(QStringLiteral("jelszó"), QString());
    s.endGroup();
    s.sync();
    // Checked before the secret is written, so a settings failure leaves the stored secret as it
    // was.
    if (s.status() != QSettings::NoError) throw std::runtime_error("A bejelentkezési profil nem írható.");
    SecretStore::write(secretKey, jelszo);
}
}  // namespace

QString ProfilTar::profilFajl() {
    return QDir(dataFolder()).absoluteFilePath(QStringLiteral("dbkelvora.ini"));
}

bool ProfilTar::profilFajlLetezik() {
    return QFile::exists(profilFajl());
}

BejelentkezesiProfil ProfilTar::fajlSorErtelmez(const QString& sor) {
    BejelentkezesiProfil p;
    // Fields are taken as far as the separators reach. "a¤b" has one separator and sets user and
    // server; "a¤b¤c¤¤" has four, sets the database to c and leaves the password empty. A line
    // without a separator sets nothing.
    const QStringList parts = sor.split(kSep);
    const int separators = int(parts.size()) - 1;
    if (separators >= 1) {
        p.felhasznalo = parts[0];
        p.szerver = parts[1];
    }
    if (separators >= 2) p.adatbazis = parts[2];
    if (separators >= 3) p.jelszo = parts[3];
    return p;
}

BejelentkezesiProfil ProfilTar::fajlOlvas() {
    QFile f(profilFajl());
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(f.errorString().toStdString());
    const QByteArray raw = f.readAll();
    QStringDecoder decode("Windows-1250");
    QString text = decode(raw);
    const int nl = text.indexOf(QLatin1Char('\n'));
    QString line = nl < 0 ? text : text.left(nl);
    // Only the first line counts. Its carriage return has to go, or it would become part of the
    // last field.
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    BejelentkezesiProfil p = fajlSorErtelmez(line);
    if (const auto secret = SecretStore::read(kFileSecret)) p.jelszo = *secret;
    return p;
}

void ProfilTar::fajlIr(const QString& felhasznalo, const QString& szerver, const QString& adatbazis,
                       const QString& jelszo) {
    // The two separators in a row hold the empty password field, so the line keeps the layout that
    // fajlSorErtelmez expects.
    const QString line =
        felhasznalo + kSep + szerver + kSep + adatbazis + kSep + kSep + QStringLiteral("\r\n");
    QStringEncoder encode("Windows-1250");
    const QByteArray bytes = encode(line);
    QFile f(profilFajl());
    // A short write counts as a failure too, and the exception comes before the secret is touched.
    if (!openPrivateFile(f, QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error(f.errorString().toStdString());
    f.close();
    SecretStore::write(kFileSecret, jelszo);
}

BejelentkezesiProfil ProfilTar::startupOlvas() {
    return readSection(QStringLiteral("STARTUP"), kStartupSecret);
}

void ProfilTar::startupIr(const QString& felhasznalo, const QString& szerver, const QString& adatbazis,
                          const QString& jelszo) {
    writeSection(QStringLiteral("STARTUP"), kStartupSecret, felhasznalo, szerver, adatbazis, jelszo);
}

QStringList ProfilTar::szamozottSzerverek() {
    QSettings& s = userSettings();
    s.sync();
    QStringList out;
    // Counting starts at 1 and stops at the first section without a server, so with Felh1, Felh2
    // and Felh4 the list has two entries. The entry at list position 0 belongs to section 1.
    for (int n = 1;; ++n) {
        const QString server =
            s.value(numberedSection(n) + QStringLiteral("/szerver"), QStringLiteral("0")).toString();
        if (server == QLatin1String("0")) break;
        out << server;
    }
    return out;
}

BejelentkezesiProfil ProfilTar::szamozottOlvas(int n) {
    return readSection(numberedSection(n), QStringLiteral("profil/") + numberedSection(n));
}

void ProfilTar::szamozottIr(int n, const QString& felhasznalo, const QString& szerver,
                            const QString& adatbazis, const QString& jelszo) {
    writeSection(numberedSection(n), QStringLiteral("profil/") + numberedSection(n), felhasznalo, szerver,
                 adatbazis, jelszo);
}

BejelentkezesiProfil ProfilTar::kezdoProfil(const QString& mod) {
    // The file is used only in the empty start mode; other modes read STARTUP even when the file
    // exists.
    if (mod.isEmpty() && profilFajlLetezik()) return fajlOlvas();
    return startupOlvas();
}

bool ProfilTar::kezdoProfilVan(const QString& mod) {
    // Follows the same choice as kezdoProfil, so the two have to change together. The section
    // itself is looked for, because startupOlvas would return "0" texts for a missing one.
    if (mod.isEmpty() && profilFajlLetezik()) return true;
    QSettings& s = userSettings();
    s.sync();
    return s.childGroups().contains(QStringLiteral("STARTUP"));
}

}  // namespace kelvora

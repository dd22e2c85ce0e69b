#include "shell/firststart.h"

#include "admin/adminschema.h"
#include "common/rules/passwords.h"
#include "common/rules/rights.h"
#include "common/rules/workstation.h"
#include "db/connection.h"
#include "db/connectiontext.h"
#include "db/dberror.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "shell/loginprofile.h"
#include "shell/menutable.h"

#include <QFileInfo>
#include <QSet>
#include <cstdio>

namespace kelvora {

QStringList osszesJogKod() {
    QStringList codes;
    QSet<QString> seen;
    auto add = [&](int code) {
        const QString c = QString::number(code);
        if (code != 0 && !seen.contains(c)) {
            seen.insert(c);
            codes << c;
        }
    };
    for (const MenuDef& menu : foMenuk()) {
        add(menu.jogKod);
        for (const MenuBejegyzes& e : menu.bejegyzesek) add(e.jogKod);
    }
    for (const MenuBejegyzes& e : savParancsok()) add(e.jogKod);
    for (const EszkoztarGomb& g : eszkoztarGombok()) add(g.jogKod);
    for (const QString& c : regisztraltJogKodok())
        if (!seen.contains(c)) {
            seen.insert(c);
            codes << c;
        }
    return codes;
}

// The first administrator's rights group, with every rights code of the program granted to it.
constexpr int kFirstAdministratorGroup = admin::kAdministratorGroup;

QString ujAdatbazisLetrehoz(db::Connection& conn, const QString& jelszo) {
    const QString password = jelszo.isEmpty() ? veletlenJelszo() : jelszo;
    const QString user = Workstation::value(QStringLiteral("ElsoFelhasznalo"), QStringLiteral("admin"));
    db::Transaction tx(conn);
    db::Schema::createNew(conn);
    if (conn.scalar(
                QStringLiteral("SELECT COUNT(*) FROM felhaszn WHERE UkJogSzint IS NULL OR UkJogSzint >= 0"))
            .toInt() == 0) {
        conn.execute(
            QStringLiteral("INSERT INTO felhaszn (FKODJA, UkUserID, UkPSW, FNEVE, UkJogSzint, Dok_tarol, "
                           "\"CsakSaját\") VALUES (1, ?, ?, ?, ?, 1, 0)"),
            {user, JelszoTaroltForma(password), QStringLiteral("Rendszergazda"), kFirstAdministratorGroup});
        for (const QString& code : osszesJogKod())
            conn.execute(QStringLiteral("INSERT INTO JOGALAP (CSOPORT, JOG) VALUES (?, ?)"),
                         {-kFirstAdministratorGroup, code});
    }
    tx.commit();
    return password;
}

namespace {
// Whether the embedded database's file holds a database already: a file without a table (an
// empty file another program or a failed set-up left) is made as a missing one is. A file that
// cannot be read is left for the login to report.
bool vanBeagyazottAdatbazis(const QString& path, const QString& connectionText) {
    const QFileInfo info(path);
    if (!info.exists()) return false;
    if (info.size() == 0) return false;
    try {
        db::Connection conn;
        conn.open(connectionText);
        return !conn.tables().isEmpty();
    } catch (const db::DbError&) {
        return true;  // the login opens it again and tells what is wrong with it
    }
}
}  // namespace

std::optional<QString> elsoInditasBeagyazott(const QString& mod) {
    const auto kitoltott = [](const std::optional<QString>& v) { return v && !v->trimmed().isEmpty(); };
    // a workstation of a shared office: its clerks log in to the office's server with the shared
    // login its settings name, from its first start on (no profile names the server before that)
    if (Workstation::has(QStringLiteral("KozosSqlBelepes"))) return std::nullopt;
    if (mod == QLatin1String("3"))
        for (const QString& szerver : ProfilTar::szamozottSzerverek())
            if (!szerver.trimmed().isEmpty()) return std::nullopt;  // the login offers these servers
    const QString kezdo = mod == QLatin1String("3") ? QString() : mod;
    // no profile yet: the one this first start writes leads to the embedded database
    if (!ProfilTar::kezdoProfilVan(kezdo)) return QStringLiteral("Kelvora");
    const BejelentkezesiProfil p = ProfilTar::kezdoProfil(kezdo);
    if (kitoltott(p.szerver)) return std::nullopt;
    return kitoltott(p.adatbazis) ? p.adatbazis->trimmed() : QStringLiteral("Kelvora");
}

void elsoInditasEllenoriz(const QString& mod) {
    const std::optional<QString> beagyazott = elsoInditasBeagyazott(mod);
    if (!beagyazott) return;  // the login leads to a server: nothing to make here
    const QString name = *beagyazott;
    const QString path = db::Connection::embeddedPath(name);
    db::ConnectionText ct;
    ct.set(QStringLiteral("Provider"), QStringLiteral("QSQLITE"));
    ct.set(QStringLiteral("Initial Catalog"), name);
    if (vanBeagyazottAdatbazis(path, ct.toString())) return;
    db::Connection conn;
    conn.open(ct.toString(), true);
    const QString password = ujAdatbazisLetrehoz(conn, qEnvironmentVariable("KELVORA_ADMIN_PASSWORD"));
    conn.close();
    const QString user = Workstation::value(QStringLiteral("ElsoFelhasznalo"), QStringLiteral("admin"));
    if (!ProfilTar::profilFajlLetezik()) ProfilTar::fajlIr(user, QString(), name, QString());
    std::printf("Kelvora: elkészült a beágyazott adatbázis: %s\n", qPrintable(path));
    std::printf("Első bejelentkezés: felhasználó \"%s\", egyszeri jelszó: %s\n", qPrintable(user),
                qPrintable(qEnvironmentVariable("KELVORA_ADMIN_PASSWORD").isEmpty()
                               ? password
                               : QStringLiteral("(a megadott)")));
    std::printf(
        "A jelszót az első bejelentkezés után az Egyebek / Jelszó változtatás menüben cserélje le.\n");
    std::fflush(stdout);
}

}  // namespace kelvora

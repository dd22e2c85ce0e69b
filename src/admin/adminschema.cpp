#include "admin/adminschema.h"

#include "admin/rightscatalogue.h"
#include "db/connection.h"
#include "db/schema.h"
#include "db/utf8list.h"

#include <QSet>

namespace kelvora::admin {

namespace {

// Adds the entries of the registered codes that the catalogue lacks. The codes the rights window's
// controls gained later go, when their entries are added, to every group that holds the window's
// own code, so that whoever managed users and groups still may.
void completeCatalogue(db::Connection& conn) {
    const db::ResultSet have = conn.query(QStringLiteral("SELECT AZON FROM JOG"));
    QSet<QString> known;
    for (int r = 0; r < have.recordCount(); ++r) known.insert(have.at(r, 0).toString().trimmed());
    const QStringList grantedWithWindow = codesGrantedWithRightsWindow();
    for (const CatalogueEntry& e : catalogueFromRegistered(regisztraltJogBejegyzesek())) {
        if (known.contains(e.azon)) continue;
        conn.execute(
            QStringLiteral("INSERT INTO JOG (AZON, TIPUS, HELY, NYELV1, ENG) VALUES (?, ?, ?, ?, '+')"),
            {e.azon, e.tipus, e.hely, e.nyelv1});
        known.insert(e.azon);
        if (grantedWithWindow.contains(e.azon))
            conn.execute(QStringLiteral(
                             "INSERT INTO JOGALAP (CSOPORT, JOG) SELECT DISTINCT CSOPORT, ? FROM JOGALAP "
                             "WHERE JOG = ? AND CSOPORT NOT IN (SELECT CSOPORT FROM JOGALAP WHERE JOG = ?)"),
                         {e.azon, QString::fromLatin1(kRightsWindowCode), e.azon});
    }
}

}  // namespace

void registerAdminSchema() {
    using db::Schema;
    Schema::addTable({QStringLiteral("JOG"),
                      {QStringLiteral("AZON VARCHAR(50) NOT NULL"), QStringLiteral("TIPUS VARCHAR(1)"),
                       QStringLiteral("HELY VARCHAR(50)"), QStringLiteral("NYELV1 VARCHAR(255)"),
                       QStringLiteral("ENG VARCHAR(1)")}});
    Schema::addIndex({QStringLiteral("ix_jog_azon"), QStringLiteral("JOG"), {QStringLiteral("AZON")}});
    Schema::addTable({QStringLiteral("felhaszn"), db::utf8List({"EMAILBENKÜLD INTEGER"})});
    Schema::readsColumns(QStringLiteral("Uzkot"),
                         db::utf8List({"UKKOD", "UKNEV", "UKTITULUS", "ÜKKódRégi", "UKKILEP"}));
    Schema::addRowMend(QStringLiteral("JOG entries of the registered codes"), completeCatalogue);
    Schema::addStartingRows(QStringLiteral("administrator group"), [](db::Connection& conn) {
        // A group row's key is its number: the key column takes no empty value, and the negative
        // numbers never meet an agent's code.
        conn.execute(QStringLiteral("INSERT INTO felhaszn (FKODJA, FNEVE, UkJogSzint) VALUES (?, ?, ?)"),
                     {-kAdministratorGroup, QStringLiteral("Rendszergazdák"), -kAdministratorGroup});
    });
}

}  // namespace kelvora::admin
